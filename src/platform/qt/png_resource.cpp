/*
 * Reads a PNG resource whole, checks and decodes it, then converts it to ARGB32, letting the
 * colour type in the file's header decide whether alpha is kept.
 */
#include "platform/qt/png_resource.h"

#include <QFile>
#include <QImage>

namespace {

constexpr int kOctetTypeCouleur = 25;  // signature (8), chunk length (4), "IHDR" (4), size (8), depth (1)
constexpr unsigned char kGrisAlpha = 4;
constexpr unsigned char kCouleurAlpha = 6;

}  // namespace

void ChargerPngRessourceBitmap32(const std::string& nomRessource, QImage& bitmap) {
  const QString chemin = QString::fromStdString(nomRessource.starts_with(':') ? nomRessource : ":/" + nomRessource);
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) throw EResNotFound("Resource " + nomRessource + " not found");
  const QByteArray octets = fichier.readAll();
  QImage image;
  // The size test protects the read of byte 25 below. The bitmap is assigned only after these
  // checks, so a failure leaves it unchanged.
  if (!octets.startsWith("\x89PNG\r\n\x1a\n") || octets.size() <= kOctetTypeCouleur ||
      !image.loadFromData(octets, "PNG"))
    throw EInvalidGraphic("Invalid PNG resource " + nomRessource);
  const auto typeCouleur = static_cast<unsigned char>(octets[kOctetTypeCouleur]);
  // A palette picture has type 3 and takes the other branch, where passing through RGB32 drops its
  // alpha.
  if (typeCouleur == kGrisAlpha || typeCouleur == kCouleurAlpha) {
    bitmap = image.convertToFormat(QImage::Format_ARGB32);
  } else {
    // Transparency chunks of the other kinds are not honoured: the picture is opaque.
    bitmap = image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
  }
}
