#pragma once
// PNG files made by the tests, in a temporary folder that goes away with the object.
#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <initializer_list>
#include <string>

namespace testsupport {

class PictureFolder {
 public:
  // A PNG of vertical stripes in the given colours, each stripe `stripe` pixels wide.
  std::string Stripes(const std::string& name, std::initializer_list<QColor> colours, int stripe = 2, int height = 2) {
    QImage image(stripe * static_cast<int>(colours.size()), height, QImage::Format_RGB32);
    int x = 0;
    for (const QColor& colour : colours) {
      for (int dx = 0; dx < stripe; ++dx)
        for (int y = 0; y < height; ++y) image.setPixelColor(x + dx, y, colour);
      x += stripe;
    }
    const std::string path = Path(name);
    image.save(QString::fromStdString(path), "PNG");
    return path;
  }
  std::string Path(const std::string& name) const { return FDir.filePath(QString::fromStdString(name)).toStdString(); }

 private:
  QTemporaryDir FDir;
};

}  // namespace testsupport
