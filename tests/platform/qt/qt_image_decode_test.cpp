/*
 * Feeds encoded pictures held in memory to QtImageDecoder and compares the resulting t_Bitmap32
 * with known pixels. The bytes come from EncodePicture or are written by hand, go through decode,
 * and single pixels are read back with pixel. Refusals are provoked by a format outside the
 * accepted ones, by cut or altered bytes and by empty input. The bitmap stores B, G, R, A while
 * the Qt helpers take red first, so expected values appear in reversed order.
 */
#include "platform/qt/qt_image_decode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/streams.h"
#include "support/pictures.h"

using testsupport::EncodePicture;
using testsupport::GradientPicture;

namespace {

// The string serves as a plain byte container and may hold zero bytes, as its size is passed
// along.
bool decode(const std::string& octets, t_Bitmap32& b) {
  QtImageDecoder decoder;
  return decoder.decode(reinterpret_cast<const uint8_t*>(octets.data()), octets.size(), b);
}

// B, G, R, A of pixel (x, y).
std::array<int, 4> pixel(const t_Bitmap32& b, int x, int y) {
  // Rows follow one another without padding: in a picture 3 wide, pixel (2, 1) starts at byte (1 *
  // 3 + 2) * 4 = 20.
  const uint8_t* p = b.Pixels.data() + (size_t(y) * size_t(b.Width) + size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace

// No application object is made here: decoding needs none.
TEST(QtImageDecoder, DecodesLosslessFormatsPixelForPixelInBgraOrder) {
  const QImage image = GradientPicture(3, 2);
  for (const char* format : {"PNG", "BMP"}) {
    t_Bitmap32 b;
    ASSERT_TRUE(decode(EncodePicture(image, format), b)) << format;
    EXPECT_EQ(b.Width, 3) << format;
    EXPECT_EQ(b.Height, 2) << format;
    ASSERT_EQ(b.Pixels.size(), 3u * 2u * 4u) << format;
    // Green grows with y and red with x, so swapped channels or flipped rows would show. Pixel (2,
    // 1) must read 200, 60, 80, 255.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(pixel(b, x, y), (std::array<int, 4>{200, 60 * y, 40 * x, 255}))
            << format << " pixel " << x << "," << y;
  }
}

TEST(QtImageDecoder, DecodesGif) {
  // Qt writes no GIF: one red pixel, palette (red, black), LZW codes clear, 0, end.
  const std::string gif("GIF87a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                        ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                        35);
  t_Bitmap32 b;
  ASSERT_TRUE(decode(gif, b));
  EXPECT_EQ(b.Width, 1);
  EXPECT_EQ(b.Height, 1);
  EXPECT_EQ(pixel(b, 0, 0), (std::array<int, 4>{0, 0, 255, 255}));
}

TEST(QtImageDecoder, DecodesJpegWithinItsLoss) {
  QImage image(16, 8, QImage::Format_RGB32);
  image.fill(qRgb(30, 120, 220));
  t_Bitmap32 b;
  ASSERT_TRUE(decode(EncodePicture(image, "JPEG"), b));
  EXPECT_EQ(b.Width, 16);
  EXPECT_EQ(b.Height, 8);
  const auto p = pixel(b, 5, 5);
  EXPECT_NEAR(p[0], 220, 6);
  EXPECT_NEAR(p[1], 120, 6);
  EXPECT_NEAR(p[2], 30, 6);
  // JPEG stores no alpha, so the pixel must be exactly opaque, while the colours may be off by 6.
  EXPECT_EQ(p[3], 255);
}

TEST(QtImageDecoder, KeepsTheAlphaOfPng) {
  QImage image(1, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(10, 20, 30, 40));
  t_Bitmap32 b;
  ASSERT_TRUE(decode(EncodePicture(image, "PNG"), b));
  // The colours come back as stored, not multiplied by the alpha of 40.
  EXPECT_EQ(pixel(b, 0, 0), (std::array<int, 4>{30, 20, 10, 40}));
}

TEST(QtImageDecoder, RefusesOtherFormatsAndDamagedPictures) {
  const QImage image = GradientPicture(4, 4);
  t_Bitmap32 b;
  const std::string ico = EncodePicture(image, "ICO");
  // With an empty encoding, the refusal below would pass for the wrong reason.
  ASSERT_FALSE(ico.empty()) << "Qt writes icons";
  EXPECT_FALSE(decode(ico, b)) << "icons are not among the texture formats";
  EXPECT_FALSE(decode("not a picture at all", b));
  const std::string png = EncodePicture(image, "PNG");
  // The signature takes 8 bytes, the chunk's length and type 8 more and the width 4, so the cut
  // falls just before the height.
  EXPECT_FALSE(decode(png.substr(0, 20), b)) << "PNG cut inside its header";
  QtImageDecoder decoder;
  EXPECT_FALSE(decoder.decode(nullptr, 0, b));
}

// A BMP header saying 0 x 2^31 (or 2^31 x 0) pixels ends at once, with no picture.
TEST(QtImageDecoder, RefusesBmpSizesWithAZeroSide) {
  const std::string bmp = EncodePicture(GradientPicture(4, 4), "BMP");
  ASSERT_GT(bmp.size(), 26u);
  for (const auto& [largeur, hauteur] : {std::pair<uint32_t, uint32_t>{0, 0x80000000u}, {0, 0x7FFFFFFFu},
                                         {0x7FFFFFFFu, 0}}) {
    std::string abime = bmp;
    for (int k = 0; k < 4; ++k) {
      // A BMP keeps its width at bytes 18 to 21 and its height at 22 to 25, low byte first. The
      // height 0x80000000 is thus written as 00 00 00 80.
      abime[size_t(18 + k)] = char(uint8_t(largeur >> (8 * k)));
      abime[size_t(22 + k)] = char(uint8_t(hauteur >> (8 * k)));
    }
    t_Bitmap32 b;
    EXPECT_FALSE(decode(abime, b)) << largeur << " x " << hauteur;
  }
}

TEST(QtImageDecoder, FeedsTheTextureStream) {
  testsupport::QtPictureDecoder installe;
  const std::string png = EncodePicture(GradientPicture(5, 3), "PNG");
  TMemoryStream texture;
  ASSERT_TRUE(LoadPictureAsBmpStream(reinterpret_cast<const uint8_t*>(png.data()), png.size(), texture));
  // The stream has to be left at its start, as it is read below with no seek in between.
  EXPECT_EQ(texture.Position(), 0);
  t_Bitmap32 b;
  ASSERT_TRUE(ReadBmpAsBitmap32(texture, b));
  EXPECT_EQ(b.Width, 5);
  EXPECT_EQ(b.Height, 3);
  EXPECT_EQ(pixel(b, 4, 2), (std::array<int, 4>{200, 120, 160, 255}));
}
