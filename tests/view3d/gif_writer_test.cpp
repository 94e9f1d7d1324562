/*
 * Checks a GIF encoder by writing small synthetic pictures and reading the bytes back in two ways.
 * A block parser exposes the file's structure, such as palettes, delays, disposal and the loop
 * block, while Qt decodes the actual pixels. Pictures come from colour functions of x and y, so
 * the same function supplies both the input and the expected result. The cases run from a few flat
 * colours to gradients, noise, animation and the limits of size and delay.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "support/gif_blocs_test.h"
#include "platform/gif_writer.h"
#include "visu_qt_app.h"

namespace gif_writer_test {

using namespace gif_blocs_test;

struct Rgb {
  uint8_t r, g, b;
};

// Calls the colour function once per pixel, row by row from y = 0, and stores blue, green, red and
// an opaque alpha. In a 64-pixel-wide picture, (2, 1) starts at byte (64 + 2) * 4 = 264.
t_Bitmap32 Image(int w, int h, const std::function<Rgb(int, int)>& p_couleur) {
  t_Bitmap32 b;
  b.Width = w;
  b.Height = h;
  b.Pixels.resize(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = p_couleur(x, y);
      uint8_t* p = &b.Pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
      p[3] = 255;
    }
  return b;
}

Rgb PixelBitmap(const t_Bitmap32& b, int x, int y) {
  const uint8_t* p = &b.Pixels[(size_t(y) * size_t(b.Width) + size_t(x)) * 4];
  return {p[2], p[1], p[0]};
}

// Four colour quarters on a background border.
Rgb Quartiers(int x, int y) {
  // The border covers only the first row and column, which makes pixel (0, 0) the background
  // colour. With the quarters that is five colours, few enough for an exact palette.
  if (x == 0 || y == 0) return {10, 20, 30};
  if (x < 32) return y < 24 ? Rgb{255, 0, 0} : Rgb{0, 255, 0};
  return y < 24 ? Rgb{0, 0, 255} : Rgb{250, 250, 250};
}

class GifWriter : public ::testing::Test {
protected:
  // The Qt application is set up before a test decodes anything through Qt.
  void SetUp() override { visu_qt_app::visuApplication(); }
};

TEST_F(GifWriter, FewColoursDecodeToTheSamePixelsInQt) {
  const t_Bitmap32 b = Image(64, 48, Quartiers);
  t_imageGif gif;
  // Default options give an opaque frame, and the default image carries no loop block, as checked
  // below.
  ASSERT_TRUE(gif.AjouterTrame(b, {}));
  const std::vector<uint8_t> octets = gif.Octets();
  const FichierGif f = AnalyserGif(octets);
  ASSERT_TRUE(f.valide);
  EXPECT_EQ(f.signature, "GIF89a");
  EXPECT_EQ(f.largeur, 64);
  EXPECT_EQ(f.hauteur, 48);
  ASSERT_EQ(f.trames.size(), 1u);
  EXPECT_FALSE(f.trames[0].boucleNetscape);
  EXPECT_FALSE(f.trames[0].controle.transparent);
  const std::vector<QImage> images = DecoderParQt(octets);
  ASSERT_EQ(images.size(), 1u);
  ASSERT_EQ(images[0].size(), QSize(64, 48));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const Rgb c = Quartiers(x, y);
      // Equality is exact here because no colour has to be merged; the assertion stops at the
      // first differing pixel and names it.
      ASSERT_EQ(images[0].pixel(x, y), qRgb(c.r, c.g, c.b)) << x << "," << y;
    }
}

TEST_F(GifWriter, TransparentIndexIsTheColourOfTheFirstPixel) {
  const t_Bitmap32 b = Image(64, 48, Quartiers);
  t_imageGif gif;
  t_optionsTrameGif options;
  options.transparent = true;
  ASSERT_TRUE(gif.AjouterTrame(b, options));
  const std::vector<uint8_t> octets = gif.Octets();
  const FichierGif f = AnalyserGif(octets);
  ASSERT_EQ(f.trames.size(), 1u);
  const TrameGif& t = f.trames[0];
  ASSERT_TRUE(t.controle.present);
  ASSERT_TRUE(t.controle.transparent);
  // The palette is a flat list of three bytes per colour, so index 4 would start at byte 12. The
  // bound is asserted before the three reads.
  const size_t k = size_t(t.controle.indiceTransparent) * 3;
  ASSERT_LT(k + 2, t.palette.size());
  EXPECT_EQ(t.palette[k], 10);
  EXPECT_EQ(t.palette[k + 1], 20);
  EXPECT_EQ(t.palette[k + 2], 30);
  const std::vector<QImage> images = DecoderParQt(octets);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(qAlpha(images[0].pixel(0, 0)), 0);
  // Another border pixel is tested because transparency belongs to the palette entry, so it
  // reaches the pixels that share it.
  EXPECT_EQ(qAlpha(images[0].pixel(5, 0)), 0);
  EXPECT_EQ(images[0].pixel(10, 10), qRgb(255, 0, 0));
}

TEST_F(GifWriter, AGradientKeepsTheBackgroundExactAndDecodesClose) {
  // 64 × 48 distinct colours, more than a palette holds.
  auto gradient = [](int x, int y) {
    // No other pixel has this colour: the gradient's red is a multiple of 4, and 7 is not. The
    // encoder must therefore keep a palette entry for a single pixel.
    if (x == 0 && y == 0) return Rgb{7, 200, 99};
    // The largest values are 252, 235 and 220, so the casts to a byte don't wrap and the gradient
    // stays smooth.
    return Rgb{uint8_t(x * 4), uint8_t(y * 5), uint8_t((x + y) * 2)};
  };
  const t_Bitmap32 b = Image(64, 48, gradient);
  t_imageGif gif;
  t_optionsTrameGif options;
  options.transparent = true;
  ASSERT_TRUE(gif.AjouterTrame(b, options));
  const std::vector<uint8_t> octets = gif.Octets();
  const FichierGif f = AnalyserGif(octets);
  ASSERT_EQ(f.trames.size(), 1u);
  const TrameGif& t = f.trames[0];
  EXPECT_EQ(t.palette.size(), 256u * 3);
  const size_t k = size_t(t.controle.indiceTransparent) * 3;
  EXPECT_EQ((std::vector<uint8_t>(t.palette.begin() + std::ptrdiff_t(k), t.palette.begin() + std::ptrdiff_t(k + 3))),
            (std::vector<uint8_t>{7, 200, 99}));
  // Without transparency every pixel is compared: mean channel difference within 8.
  t_imageGif opaque;
  ASSERT_TRUE(opaque.AjouterTrame(b, {}));
  const std::vector<QImage> images = DecoderParQt(opaque.Octets());
  ASSERT_EQ(images.size(), 1u);
  // Sums the absolute differences of three channels over 3,072 pixels, then divides by 9,216
  // values. Single pixels may be further off than 8 as long as the mean is not.
  double somme = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const Rgb c = gradient(x, y);
      const QRgb q = images[0].pixel(x, y);
      somme += std::abs(qRed(q) - c.r) + std::abs(qGreen(q) - c.g) + std::abs(qBlue(q) - c.b);
    }
  EXPECT_LE(somme / (64.0 * 48 * 3), 8.0);
  EXPECT_EQ(images[0].pixel(0, 0), qRgb(7, 200, 99));
}

TEST_F(GifWriter, LargeNoisyFramesSurviveTheCodeTableResets) {
  // Many distinct runs fill the 4096-code table several times.
  uint32_t graine = 12345;
  std::vector<Rgb> palette;
  // The 200 entries differ at least in red, even where i * 7 wraps past 255, and they fit in one
  // palette. A wrong pixel therefore points to the coding, not to colour reduction.
  for (int i = 0; i < 200; ++i) palette.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
  // The choices are stored rather than drawn on demand, because the colour function is called once
  // to encode and again to compare.
  std::vector<int> choix(size_t(300) * 200);
  for (int& c : choix) {
    // The multiplication wraps in unsigned arithmetic, which is well defined; the index uses the
    // upper bits, which vary better than the low ones in such a generator.
    graine = graine * 1103515245u + 12345u;
    c = int((graine >> 16) % 200);
  }
  auto bruit = [&](int x, int y) { return palette[size_t(choix[size_t(y) * 300 + size_t(x)])]; };
  t_imageGif gif;
  ASSERT_TRUE(gif.AjouterTrame(Image(300, 200, bruit), {}));
  const std::vector<QImage> images = DecoderParQt(gif.Octets());
  ASSERT_EQ(images.size(), 1u);
  int differents = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      const Rgb c = bruit(x, y);
      differents += images[0].pixel(x, y) != qRgb(c.r, c.g, c.b);
    }
  EXPECT_EQ(differents, 0);
}

TEST_F(GifWriter, AnimationLoopsFromItsFirstFrameWithDelayAndDisposal) {
  t_imageGif gif(/*p_boucle=*/true);
  t_optionsTrameGif options;
  options.transparent = true;
  options.delaiCs = 10;
  options.disposal = kDisposalGifFond;
  // The first two columns keep one background colour while the rest changes with n (red 0, 60,
  // 120), so each frame has the same transparent colour but different content.
  for (int n = 0; n < 3; ++n)
    ASSERT_TRUE(gif.AjouterTrame(Image(16, 8, [n](int x, int) { return x < 2 ? Rgb{1, 2, 3} : Rgb{uint8_t(n * 60), 0, 0}; }),
                                 options));
  EXPECT_EQ(gif.NbTrames(), 3);
  const std::vector<uint8_t> octets = gif.Octets();
  const FichierGif f = AnalyserGif(octets);
  ASSERT_TRUE(f.valide);
  ASSERT_EQ(f.trames.size(), 3u);
  for (size_t n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    // The loop block belongs to the file as a whole and must appear once, ahead of the first
    // frame.
    EXPECT_EQ(f.trames[n].boucleNetscape, n == 0);
    EXPECT_EQ(f.trames[n].controle.delaiCs, 10);
    EXPECT_EQ(f.trames[n].controle.disposal, 2);
    EXPECT_TRUE(f.trames[n].controle.transparent);
    EXPECT_EQ(f.trames[n].largeur, 16);
    EXPECT_EQ(f.trames[n].hauteur, 8);
  }
  // In the Netscape extension a count of 0 means repeat without end.
  EXPECT_EQ(f.trames[0].nbBoucles, 0);
  EXPECT_EQ(DecoderParQt(octets).size(), 3u);
}

TEST_F(GifWriter, OnePixelIsAValidFileAndAnEmptyPictureIsRefused) {
  t_imageGif gif(/*p_boucle=*/true);
  // A refused picture must leave no trace: the output stays empty, and the same object then
  // accepts a valid frame.
  EXPECT_FALSE(gif.AjouterTrame(t_Bitmap32{}, {}));
  EXPECT_TRUE(gif.Octets().empty());
  ASSERT_TRUE(gif.AjouterTrame(Image(1, 1, [](int, int) { return Rgb{9, 8, 7}; }), {}));
  const std::vector<uint8_t> octets = gif.Octets();
  const FichierGif f = AnalyserGif(octets);
  ASSERT_TRUE(f.valide);
  EXPECT_EQ(f.signature, "GIF89a");
  ASSERT_EQ(f.trames.size(), 1u);
  const std::vector<QImage> images = DecoderParQt(octets);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].pixel(0, 0), qRgb(9, 8, 7));
}

TEST_F(GifWriter, DelaysAreLimitedToTheFieldWidth) {
  t_imageGif gif;
  t_optionsTrameGif options;
  // The GIF delay field has 16 bits. The value must stop at 65535 rather than wrap, which would
  // give 100000 - 65536 = 34464.
  options.delaiCs = 100000;
  ASSERT_TRUE(gif.AjouterTrame(Image(2, 2, Quartiers), options));
  EXPECT_EQ(AnalyserGif(gif.Octets()).trames.at(0).controle.delaiCs, 65535);
}

}  // namespace gif_writer_test
