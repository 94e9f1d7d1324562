/*
 * Forwards picture decoding and JPEG encoding to one installed service, and converts the 32-bit
 * bitmap to and from a BMP file image. Picture bytes pass through the service into a bitmap, which
 * the texture loaders then write as BMP into a memory stream. The writer and the reader share the
 * header constants and mirror each other's field offsets, so a change of layout has to be made on
 * both sides. The service pointer is a plain global, neither owned nor locked here: whoever
 * installs a service keeps it alive while it is in use.
 */
#include "platform/image_decode.h"

#include <array>
#include <cstring>
#include <stdexcept>

#include "platform/exceptions.h"
#include "platform/streams.h"

namespace {

ImageDecoderService* g_decoder = nullptr;

constexpr int64_t kTailleEnteteFichier = 14;
constexpr int64_t kTailleEnteteInfo = 40;
// 14 + 40 = 54 bytes: where the pixels start in a written image, and the smallest pixel offset the
// reader accepts.
constexpr int64_t kDebutPixels = kTailleEnteteFichier + kTailleEnteteInfo;
constexpr uint16_t kBitsParPixel = 32;
constexpr uint32_t kSansCompression = 0;  // BI_RGB
// 72 dots per inch, in dots per metre.
constexpr int32_t kResolution = 2835;

// Stores the low byte first whatever the host's byte order, as BMP requires: 0x1234 becomes 34 12.
void poser16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

void poser32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

uint16_t lire16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Each byte is widened to 32 unsigned bits before its shift; as a plain int, a high byte shifted
// by 24 could run into the sign bit.
uint32_t lire32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

ImageDecoderService* imageDecoder() { return g_decoder; }

ImageDecoderService* setImageDecoder(ImageDecoderService* p_service) {
  ImageDecoderService* precedent = g_decoder;
  g_decoder = p_service;
  return precedent;
}

bool DecodePicture(const uint8_t* p_octets, size_t p_taille, t_Bitmap32& pv_bitmap) {
  if (g_decoder == nullptr || p_octets == nullptr || p_taille == 0) return false;
  return g_decoder->decode(p_octets, p_taille, pv_bitmap);
}

// The default for a service that only decodes: it reports failure and leaves the output untouched.
bool ImageDecoderService::encodeJpeg(const t_Bitmap32&, int32_t, std::vector<uint8_t>&) {
  return false;
}

bool EncodePictureJpeg(const t_Bitmap32& p_bitmap, int32_t p_qualite, std::vector<uint8_t>& pv_octets) {
  if (g_decoder == nullptr) return false;
  return g_decoder->encodeJpeg(p_bitmap, p_qualite, pv_octets);
}

bool DecodePictureFile(const std::string& p_chemin, t_Bitmap32& pv_bitmap) {
  TMemoryStream contenu;
  try {
    contenu.LoadFromFile(p_chemin);
  } catch (const Exception&) {
    // An exception of a type outside Exception is not turned into false and reaches the caller.
    return false;
  }
  return DecodePicture(contenu.Memory(), size_t(contenu.Size()), pv_bitmap);
}

void WriteBitmap32AsBmp(const t_Bitmap32& p_bitmap, TStream& p_stream) {
  const int64_t largeur = p_bitmap.Width;
  const int64_t hauteur = p_bitmap.Height;
  // Worked out in 64 bits: a picture of 30000 by 30000 takes 3.6 billion bytes, more than an
  // int32_t holds.
  const int64_t taillePixels = largeur * hauteur * 4;
  // The file-size field has 32 bits, so header and pixels together must fit in it. The check comes
  // before the first write, so a refused bitmap adds nothing to the stream.
  if (largeur < 0 || hauteur < 0 || int64_t(p_bitmap.Pixels.size()) != taillePixels ||
      kDebutPixels + taillePixels > int64_t(UINT32_MAX))
    throw std::invalid_argument("bitmap size does not match its pixels");

  std::array<uint8_t, kDebutPixels> entete{};
  uint8_t* f = entete.data();
  f[0] = 'B';
  f[1] = 'M';
  // The size of the whole image: 54 + 16 = 70 for 2 by 2 pixels. The reserved bytes 6 to 9 keep
  // the zeros of the array's initialisation.
  poser32(f + 2, uint32_t(kDebutPixels + taillePixels));
  poser32(f + 10, uint32_t(kDebutPixels));
  uint8_t* i = f + kTailleEnteteFichier;
  poser32(i, uint32_t(kTailleEnteteInfo));
  poser32(i + 4, uint32_t(largeur));
  poser32(i + 8, uint32_t(hauteur));  // positive: rows bottom-up
  poser16(i + 12, 1);
  poser16(i + 14, kBitsParPixel);
  poser32(i + 16, kSansCompression);
  poser32(i + 20, uint32_t(taillePixels));
  poser32(i + 24, uint32_t(kResolution));
  poser32(i + 28, uint32_t(kResolution));
  p_stream.WriteBuffer(entete.data(), kDebutPixels);

  // BMP rows are padded to a multiple of four bytes; at four bytes per pixel they already are one,
  // so no padding is written or skipped.
  const size_t ligne = size_t(largeur) * 4;
  for (int64_t y = hauteur - 1; y >= 0; --y)
    p_stream.WriteBuffer(p_bitmap.Pixels.data() + size_t(y) * ligne, int64_t(ligne));
}

bool ReadBmpAsBitmap32(TStream& p_stream, t_Bitmap32& pv_bitmap) {
  // The pixel offset in the header counts from the start of the image, which need not be the start
  // of the stream.
  const int64_t debut = p_stream.Position();
  if (p_stream.Remaining() < kDebutPixels) return false;
  std::array<uint8_t, kDebutPixels> entete{};
  // A refusal after this read leaves the stream past the header; the position is not put back.
  p_stream.ReadBuffer(entete.data(), kDebutPixels);
  const uint8_t* f = entete.data();
  const uint8_t* i = f + kTailleEnteteFichier;
  if (f[0] != 'B' || f[1] != 'M') return false;
  // A longer information header is accepted too: the fields used here lie in its first 40 bytes,
  // and the pixels are found through the offset field.
  if (lire32(i) < kTailleEnteteInfo || lire16(i + 14) != kBitsParPixel ||
      lire32(i + 16) != kSansCompression)
    return false;
  const int64_t largeur = int32_t(lire32(i + 4));
  // The cast brings back the sign: 0xFFFFFFFE reads as -2, two rows stored from the top down.
  const int64_t hauteurSignee = int32_t(lire32(i + 8));
  const bool basEnHaut = hauteurSignee > 0;
  const int64_t hauteur = basEnHaut ? hauteurSignee : -hauteurSignee;
  // The size is checked against the bytes there before any allocation or row loop: a
  // side of zero with the other one huge would read billions of empty rows. Zero by zero
  // is the empty picture the writer writes.
  const int64_t offset = lire32(f + 10);
  const int64_t octetsPixels = p_stream.Size() - debut - offset;
  if (largeur < 0 || offset < kDebutPixels || octetsPixels < 0) return false;
  if ((largeur == 0) != (hauteur == 0)) return false;
  // Divides rather than multiplies, so that huge sides cannot overflow the test: with 100 bytes
  // left and a width of 5, 100 / 4 / 5 allows 5 rows.
  if (largeur > 0 && hauteur > octetsPixels / 4 / largeur) return false;
  const int64_t taillePixels = largeur * hauteur * 4;

  p_stream.SetPosition(debut + offset);
  t_Bitmap32 bitmap;
  bitmap.Width = int32_t(largeur);
  bitmap.Height = int32_t(hauteur);
  bitmap.Pixels.resize(size_t(taillePixels));
  const size_t ligne = size_t(largeur) * 4;
  for (int64_t k = 0; k < hauteur; ++k) {
    // In a bottom-up image of three rows, the first row read lands in row 2 of the bitmap.
    const int64_t y = basEnHaut ? hauteur - 1 - k : k;
    p_stream.ReadBuffer(bitmap.Pixels.data() + size_t(y) * ligne, int64_t(ligne));
  }
  // Handed over only once all rows are read, so a refusal or a read that raises leaves the
  // caller's bitmap as it was.
  pv_bitmap = std::move(bitmap);
  return true;
}

namespace {

bool stockerBitmap(bool p_decode, const t_Bitmap32& p_bitmap, TMemoryStream& pv_stream) {
  // Cleared before the test, so that a failed decode cannot leave an earlier picture in the
  // stream.
  pv_stream.Clear();
  if (!p_decode) return false;
  WriteBitmap32AsBmp(p_bitmap, pv_stream);
  pv_stream.SetPosition(0);
  return true;
}

}  // namespace

bool LoadPictureAsBmpStream(const uint8_t* p_octets, size_t p_taille, TMemoryStream& pv_stream) {
  t_Bitmap32 bitmap;
  const bool decode = DecodePicture(p_octets, p_taille, bitmap);
  return stockerBitmap(decode, bitmap, pv_stream);
}

bool LoadPictureFileAsBmpStream(const std::string& p_chemin, TMemoryStream& pv_stream) {
  t_Bitmap32 bitmap;
  const bool decode = DecodePictureFile(p_chemin, bitmap);
  return stockerBitmap(decode, bitmap, pv_stream);
}
