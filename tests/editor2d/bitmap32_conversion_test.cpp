/*
 * Checks the conversions between a plain 32-bit bitmap, a QImage and the drawing surface. One
 * small bitmap with known bytes goes through the conversions, is compared with pixel values worked
 * out by hand, and is converted back. Incomplete bitmaps and null pictures have to come out as
 * empty results.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "editor2d/Bitmap32.h"
#include "platform/image_decode.h"

namespace {

// Two by one: a half-transparent orange and an opaque blue, as blue, green, red, alpha bytes.
t_Bitmap32 deuxPixels() {
  t_Bitmap32 b;
  b.Width = 2;
  b.Height = 1;
  b.Pixels = {0x20, 0x80, 0xF0, 0x80, 0xC0, 0x10, 0x00, 0xFF};
  return b;
}

}  // namespace

TEST(Bitmap32Conversion, BitmapAndPictureKeepTheBytesBothWays) {
  const t_Bitmap32 b = deuxPixels();
  const QImage image = ImageDepuisBitmap32(b);
  ASSERT_EQ(image.size(), QSize(2, 1));
  // Straight alpha: the colour of a half-transparent pixel is not scaled by it.
  EXPECT_EQ(image.pixel(0, 0), 0x80F08020u);
  // The bytes C0 10 00 FF are blue, green, red, alpha; put in the order alpha, red, green, blue
  // they give FF0010C0.
  EXPECT_EQ(image.pixel(1, 0), 0xFF0010C0u);
  EXPECT_EQ(Bitmap32DepuisImage(image), b);
  // The picture is a copy: the bitmap may go.
  t_Bitmap32 passager = deuxPixels();
  const QImage copie = ImageDepuisBitmap32(passager);
  passager.Pixels.assign(passager.Pixels.size(), 0);
  EXPECT_EQ(copie.pixel(1, 0), 0xFF0010C0u);
}

TEST(Bitmap32Conversion, IncompleteBitmapsAndNullPicturesGiveNothing) {
  t_Bitmap32 court = deuxPixels();
  // Two pixels need 2 * 1 * 4 = 8 bytes; this leaves 7.
  court.Pixels.pop_back();
  t_Bitmap32 sansLargeur = deuxPixels();
  sansLargeur.Width = 0;
  for (const t_Bitmap32& b : {court, sansLargeur, t_Bitmap32{}}) {
    EXPECT_FALSE(Bitmap32Complet(b));
    EXPECT_TRUE(ImageDepuisBitmap32(b).isNull());
  }
  EXPECT_TRUE(Bitmap32Complet(deuxPixels()));
  EXPECT_EQ(Bitmap32DepuisImage(QImage()), t_Bitmap32{});
}

TEST(Bitmap32Conversion, PictureWithoutAlphaBecomesOpaque) {
  QImage rgb(1, 2, QImage::Format_RGB888);
  rgb.setPixelColor(0, 0, QColor(10, 20, 30));
  rgb.setPixelColor(0, 1, QColor(200, 100, 0));
  const t_Bitmap32 b = Bitmap32DepuisImage(rgb);
  EXPECT_EQ(b.Width, 1);
  EXPECT_EQ(b.Height, 2);
  // Colour (10, 20, 30) is stored as 30, 20, 10 with an added alpha of 0xFF, and the upper row
  // comes first.
  EXPECT_EQ(b.Pixels, (std::vector<uint8_t>{30, 20, 10, 0xFF, 0, 100, 200, 0xFF}));
}

TEST(Bitmap32Conversion, DrawingSurfaceRoundTripsAnOpaqueBitmap) {
  t_Bitmap32 b = deuxPixels();
  b.Pixels[3] = 0xFF;
  TBitmap32 surface;
  surface.FromBitmap32(b);
  EXPECT_EQ(surface.Pixel(0, 0), 0xFFF08020u);
  t_Bitmap32 relu;
  surface.ToBitmap32(relu);
  EXPECT_EQ(relu, b);
  t_Bitmap32 court = b;
  // Four bytes for two pixels: the surface must drop its earlier picture instead of keeping it.
  court.Pixels.resize(4);
  surface.FromBitmap32(court);
  EXPECT_TRUE(surface.Empty());
  // relu still holds the earlier bitmap, so reading an empty surface has to reset it.
  surface.ToBitmap32(relu);
  EXPECT_EQ(relu, t_Bitmap32{});
}
