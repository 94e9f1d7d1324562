/*
 * Loads small PNG pictures from the program's resources and checks size, format and pixels, then
 * the exceptions for a missing resource and for one that is no PNG.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/qt/png_resource.h"
#include "qt_app.h"

TEST(ChargerPngRessourceBitmap32, KeepsTheAlphaOfPicturesThatHaveOne) {
  testApplication();
  struct Case {
    const char* name;
    QRgb pixels[2];
  };
  // Both forms of name are accepted, with and without the leading ":/". Partly clear pixels keep
  // their colour and alpha, as in (0, 255, 0, 128), and grey is spread over the three channels.
  const Case cases[] = {
      {"test/rgba.png", {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 128)}},
      {"test/grey_alpha.png", {qRgba(255, 255, 255, 0), qRgba(100, 100, 100, 200)}},
      {":/test/rgb_trns.png", {qRgba(0, 0, 255, 255), qRgba(10, 20, 30, 255)}},  // colour type 2: opaque
  };
  for (const Case& c : cases) {
    QImage bitmap;
    ChargerPngRessourceBitmap32(c.name, bitmap);
    // A wrong format or size ends the test before pixels are read.
    ASSERT_EQ(bitmap.format(), QImage::Format_ARGB32) << c.name;
    ASSERT_EQ(bitmap.size(), QSize(2, 1)) << c.name;
    for (int x = 0; x < 2; ++x) EXPECT_EQ(bitmap.pixel(x, 0), c.pixels[x]) << c.name << " pixel " << x;
  }
}

TEST(ChargerPngRessourceBitmap32, MissingOrWrongResourceRaises) {
  testApplication();
  QImage bitmap;
  try {
    ChargerPngRessourceBitmap32("test/missing.png", bitmap);
    ADD_FAILURE() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_STREQ(e.what(), "Resource test/missing.png not found");
  }
  EXPECT_THROW(ChargerPngRessourceBitmap32("test/not_png.png", bitmap), EInvalidGraphic);
}
