#pragma once
// Pictures for the decoding tests: small images encoded in memory by Qt, and Qt's
// decoder installed for the life of a test.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <string>

#include "platform/image_decode.h"
#include "platform/qt/qt_image_decode.h"

namespace testsupport {

// The image in the format ("PNG", "JPEG", "BMP", "GIF", "ICO"...) as file bytes.
inline std::string EncodePicture(const QImage& p_image, const char* p_format) {
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  p_image.save(&tampon, p_format);
  return octets.toStdString();
}

// A width × height opaque picture whose pixel (x, y) is (40·x, 60·y, 200, 255).
inline QImage GradientPicture(int p_width, int p_height) {
  QImage image(p_width, p_height, QImage::Format_ARGB32);
  for (int y = 0; y < p_height; ++y)
    for (int x = 0; x < p_width; ++x) image.setPixel(x, y, qRgba(40 * x, 60 * y, 200, 255));
  return image;
}

class QtPictureDecoder {
public:
  QtPictureDecoder() : previous_(setImageDecoder(&decoder_)) {}
  ~QtPictureDecoder() { setImageDecoder(previous_); }
  QtPictureDecoder(const QtPictureDecoder&) = delete;
  QtPictureDecoder& operator=(const QtPictureDecoder&) = delete;

private:
  QtImageDecoder decoder_;
  ImageDecoderService* previous_;
};

}  // namespace testsupport
