/*
 * Converts between encoded pictures and t_Bitmap32, whose pixels are four bytes each, blue, green,
 * red, alpha, row after row from the top without padding. Both directions work on local data and
 * assign the output last, so a failure returns false and leaves the caller's object unchanged.
 */
#include "platform/qt/qt_image_decode.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace {

bool formatAccepte(const QByteArray& p_format) {
  const QByteArray f = p_format.toLower();
  return f == "bmp" || f == "png" || f == "jpeg" || f == "jpg" || f == "gif";
}

}  // namespace

bool QtImageDecoder::decode(const uint8_t* p_octets, size_t p_taille, t_Bitmap32& pv_bitmap) {
  if (p_octets == nullptr || p_taille == 0) return false;
  // Wraps the caller's bytes without copying; they need to last only for this call.
  const QByteArray octets =
      QByteArray::fromRawData(reinterpret_cast<const char*>(p_octets), qsizetype(p_taille));
  QBuffer tampon;
  tampon.setData(octets);
  if (!tampon.open(QIODevice::ReadOnly)) return false;
  QImageReader lecteur(&tampon);
  // The content decides the format, never a name.
  lecteur.setDecideFormatFromContent(true);
  // Unrecognised content has an empty format and is refused here too.
  if (!formatAccepte(lecteur.format())) return false;
  const QImage lue = lecteur.read();
  if (lue.isNull()) return false;
  // One known layout for the loop below, with colours not premultiplied by alpha.
  const QImage image = lue.convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) return false;

  t_Bitmap32 bitmap;
  bitmap.Width = image.width();
  bitmap.Height = image.height();
  // Widened before multiplying, so the product does not overflow int.
  bitmap.Pixels.resize(size_t(bitmap.Width) * size_t(bitmap.Height) * 4);
  uint8_t* sortie = bitmap.Pixels.data();
  for (int y = 0; y < image.height(); ++y) {
    const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Opaque red, 0xFFFF0000, is written as 00 00 FF FF.
      const QRgb p = ligne[x];
      *sortie++ = uint8_t(qBlue(p));
      *sortie++ = uint8_t(qGreen(p));
      *sortie++ = uint8_t(qRed(p));
      *sortie++ = uint8_t(qAlpha(p));
    }
  }
  pv_bitmap = std::move(bitmap);
  return true;
}

bool QtImageDecoder::encodeJpeg(const t_Bitmap32& p_bitmap, int32_t p_qualite,
                                std::vector<uint8_t>& pv_octets) {
  const int largeur = p_bitmap.Width;
  const int hauteur = p_bitmap.Height;
  // The exact size is required because the loop reads four bytes per pixel without further checks.
  if (largeur <= 0 || hauteur <= 0 ||
      p_bitmap.Pixels.size() != size_t(largeur) * size_t(hauteur) * 4)
    return false;
  // JPEG has no alpha: the colours are kept as they are, unblended.
  QImage image(largeur, hauteur, QImage::Format_RGB32);
  if (image.isNull()) return false;
  const uint8_t* entree = p_bitmap.Pixels.data();
  for (int y = 0; y < hauteur; ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < largeur; ++x, entree += 4) ligne[x] = qRgb(entree[2], entree[1], entree[0]);
  }
  QByteArray octets;
  QBuffer tampon(&octets);
  if (!tampon.open(QIODevice::WriteOnly)) return false;
  if (!image.save(&tampon, "JPEG", p_qualite)) return false;
  pv_octets.assign(octets.constBegin(), octets.constEnd());
  return true;
}
