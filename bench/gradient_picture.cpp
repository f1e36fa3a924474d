/*
 * Fills a square image pixel by pixel, red growing with x and green with y, and saves it as a PNG.
 */
#include "gradient_picture.h"

#include <QDir>
#include <QImage>

std::string WriteGradientAlphaPicture(const std::string& folder, int size) {
  QDir().mkpath(QString::fromStdString(folder));
  QImage image(size, size, QImage::Format_ARGB32);
  // Alpha divides by size - 1 to end at exactly 255; at size 1024 red ends at 254.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      image.setPixel(x, y, qRgba(x * 255 / size, y * 255 / size, 128, x * 255 / (size - 1)));
  const QString path = QDir(QString::fromStdString(folder)).filePath(QStringLiteral("gradient-alpha-%1.png").arg(size));
  image.save(path, "PNG");
  return path.toStdString();
}
