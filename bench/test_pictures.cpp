/*
 * Fills an image pixel by pixel with two colour gradients and noise, saves it as a PNG in the
 * given folder and returns the path.
 */
#include "test_pictures.h"

#include <QDir>
#include <QImage>
#include <QRandomGenerator>

std::string WriteTestPicture(const std::string& folder, const char* name, int size, bool transparent) {
  QImage image(size, size, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  auto* random = QRandomGenerator::global();
  // Red grows with x and green with y, while blue is noise from 96 to 159. With transparency,
  // alpha grows along the diagonal: at size 1024 it runs from 0 to 254.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      image.setPixel(x, y, qRgba((x * 255) / size, (y * 255) / size, static_cast<int>(random->bounded(64)) + 96,
                                 transparent ? (x + y) * 255 / (2 * size) : 255));
  const std::string path = QDir(QString::fromStdString(folder)).filePath(QString::fromLatin1(name)).toStdString();
  image.save(QString::fromStdString(path), "PNG");
  return path;
}
