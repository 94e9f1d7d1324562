// The picture clipboard helpers on the offscreen clipboard: the image alone or with its
// alpha block under the program's own format, the block's bytes, and the error of a
// clipboard that cannot be opened.

#include "platform/qt/ToolsGR32.h"

#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/image_decode.h"
#include "platform/os_error.h"
#include "qt_app.h"

namespace tools_gr32_test {

// A w × h bitmap whose pixel (x, y) is B = 10·x, G = 20·y, R = 200 and alpha given.
t_Bitmap32 Bitmap(int32_t w, int32_t h, std::vector<uint8_t> p_alpha = {}) {
  t_Bitmap32 b;
  b.Width = w;
  b.Height = h;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // The alpha values are listed row by row, so a list that isn't empty needs w * h entries.
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      // The casts keep the low byte, so 10 * x would wrap from x = 26 on; the bitmaps made here
      // are at most 3 wide.
      b.Pixels.insert(b.Pixels.end(),
                      {uint8_t(10 * x), uint8_t(20 * y), 200, p_alpha.empty() ? uint8_t(255) : p_alpha[i]});
    }
  return b;
}

// The application object has to exist before the clipboard is asked for, so it is made sure of
// first. The clipboard is shared: what one test puts there is still present when the next one
// starts.
QClipboard& Clipboard() {
  testApplication();
  return *QGuiApplication::clipboard();
}

// The sizes are asserted first, so that the loops stay inside both pictures. The bitmap holds B,
// G, R, A and qRgba takes red first, hence the order p[2], p[1], p[0]. A failed size check returns
// from this helper only; the calling test goes on.
void ExpectImageEqualsBitmap(const QImage& p_image, const t_Bitmap32& p_bitmap) {
  ASSERT_EQ(p_image.width(), p_bitmap.Width);
  ASSERT_EQ(p_image.height(), p_bitmap.Height);
  for (int32_t y = 0; y < p_bitmap.Height; ++y)
    for (int32_t x = 0; x < p_bitmap.Width; ++x) {
      const uint8_t* p = p_bitmap.Pixels.data() + (size_t(y) * size_t(p_bitmap.Width) + size_t(x)) * 4;
      EXPECT_EQ(p_image.pixel(x, y), qRgba(p[2], p[1], p[0], p[3])) << x << "," << y;
    }
}

}  // namespace tools_gr32_test

namespace tgt = tools_gr32_test;

TEST(ToolsGR32, AlphaFormatIsOneNamedFormatForTheWholeRun) {
  const QString& premier = GetAlphaChannelClipboardFormat();
  // Comparing addresses asks for the very same string object on both calls, not just for equal
  // text.
  EXPECT_EQ(&premier, &GetAlphaChannelClipboardFormat());
  EXPECT_EQ(premier, GetAlphaChannelClipboardFormat());
  EXPECT_TRUE(premier.contains("G32 Bitmap32 Alpha Channel"));
}

TEST(ToolsGR32, CopyBitmap32ToBitmapKeepsSizeAndPixels) {
  const t_Bitmap32 b = tgt::Bitmap(3, 2, {0, 50, 100, 150, 200, 255});
  // The target starts with another size and format, so the copy has to replace both instead of
  // writing into the existing image.
  QImage image(7, 7, QImage::Format_RGB32);
  CopyBitmap32ToBitmap(image, b);
  EXPECT_EQ(image.format(), QImage::Format_ARGB32);
  EXPECT_EQ(image.depth(), 32);
  tgt::ExpectImageEqualsBitmap(image, b);

  // A bitmap without pixels must give a null image and not leave the former picture in place.
  CopyBitmap32ToBitmap(image, t_Bitmap32{});
  EXPECT_TRUE(image.isNull());
}

TEST(ToolsGR32, AlphaBlockIsTheCountThenTheAlphaOfEveryPixel) {
  // A bitmap with the exact bytes its alpha block must have: a 32-bit count, low byte first, then
  // one byte per pixel. Four pixels with alpha 1 to 4 give 04 00 00 00 01 02 03 04.
  struct Cas {
    t_Bitmap32 bitmap;
    std::string octets;
  };
  const std::vector<Cas> cas = {
      {tgt::Bitmap(2, 2, {1, 2, 3, 4}), std::string("\x04\x00\x00\x00\x01\x02\x03\x04", 8)},
      {tgt::Bitmap(1, 1), std::string("\x01\x00\x00\x00\xFF", 5)},
      {t_Bitmap32{}, std::string("\x00\x00\x00\x00", 4)},
  };
  for (const Cas& c : cas) {
    const QByteArray bloc = AlphaChannelBlock(c.bitmap);
    EXPECT_EQ(bloc.toStdString(), c.octets);
    std::vector<uint8_t> alpha;
    // Reading must accept what writing produced, including the block of the empty bitmap, which is
    // a count of 0 with nothing after it.
    ASSERT_TRUE(ReadAlphaChannelBlock(bloc, alpha));
    EXPECT_EQ(alpha.size(), size_t(c.bitmap.Width) * size_t(c.bitmap.Height));
  }
}

TEST(ToolsGR32, AlphaBlockShorterThanItsCountIsRefused) {
  std::vector<uint8_t> alpha;
  // This block announces 5 values but carries 2. The next one is too short even for the four bytes
  // of the count. Neither may leave anything in alpha.
  EXPECT_FALSE(ReadAlphaChannelBlock(QByteArray("\x05\x00\x00\x00\x01\x02", 6), alpha));
  EXPECT_FALSE(ReadAlphaChannelBlock(QByteArray("\x01\x00", 2), alpha));
  EXPECT_TRUE(alpha.empty());
}

TEST(ToolsGR32, WithAlphaPutsTheImageAndTheAlphaBlock) {
  QClipboard& clipboard = tgt::Clipboard();
  const t_Bitmap32 b = tgt::Bitmap(2, 2, {0, 64, 128, 255});
  CopyBitmap32ToClipboard(b, /*p_withAlpha=*/true, /*p_asPlatformBitmap=*/false);
  const QMimeData* donnees = clipboard.mimeData();
  ASSERT_NE(donnees, nullptr);
  ASSERT_TRUE(donnees->hasImage());
  // The image carries the alpha as well, so the values are on the clipboard twice: inside the
  // image and in the separate block.
  tgt::ExpectImageEqualsBitmap(qvariant_cast<QImage>(donnees->imageData()), b);
  ASSERT_TRUE(donnees->hasFormat(GetAlphaChannelClipboardFormat()));
  const QByteArray bloc = donnees->data(GetAlphaChannelClipboardFormat());
  // Four bytes of count and one for each of the four pixels.
  EXPECT_EQ(bloc.size(), 8);
  std::vector<uint8_t> alpha;
  ASSERT_TRUE(ReadAlphaChannelBlock(bloc, alpha));
  EXPECT_EQ(alpha, (std::vector<uint8_t>{0, 64, 128, 255}));
}

TEST(ToolsGR32, WithoutAlphaOrAsPlatformBitmapPutsTheImageOnly) {
  QClipboard& clipboard = tgt::Clipboard();
  const t_Bitmap32 b = tgt::Bitmap(3, 2);
  for (const bool plateforme : {false, true}) {
    CopyBitmap32ToClipboard(b, /*p_withAlpha=*/true, plateforme);
    // Asking for a platform bitmap wins over asking for alpha: the block is absent although
    // p_withAlpha is true. In the other pass the block belongs there, so nothing is checked at
    // this point.
    if (plateforme) {
      EXPECT_FALSE(clipboard.mimeData()->hasFormat(GetAlphaChannelClipboardFormat()));
      tgt::ExpectImageEqualsBitmap(clipboard.image(), b);
    }
    // In the first pass the copy above has left an alpha block behind, so this also shows that a
    // copy replaces the former content instead of adding to it.
    CopyBitmap32ToClipboard(b, /*p_withAlpha=*/false, plateforme);
    EXPECT_FALSE(clipboard.mimeData()->hasFormat(GetAlphaChannelClipboardFormat())) << plateforme;
    tgt::ExpectImageEqualsBitmap(clipboard.image(), b);
  }
}

TEST(ToolsGR32, EmptyBitmapAsPlatformBitmapGivesAnEmptyImage) {
  QClipboard& clipboard = tgt::Clipboard();
  // A picture is put there first, so that the null image read below comes from the second call and
  // not from a clipboard that was empty anyway.
  CopyBitmap32ToClipboard(tgt::Bitmap(2, 2), false, false);
  CopyBitmap32ToClipboard(t_Bitmap32{}, /*p_withAlpha=*/false, /*p_asPlatformBitmap=*/true);
  EXPECT_TRUE(clipboard.image().isNull());
}

TEST(ToolsGR32, ClipboardImageDecodesThroughAnImageReader) {
  QClipboard& clipboard = tgt::Clipboard();
  // The alpha is 255 throughout, so the comparison at the end doesn't depend on BMP carrying
  // transparency.
  const t_Bitmap32 b = tgt::Bitmap(3, 2, {255, 255, 255, 255, 255, 255});
  CopyBitmap32ToClipboard(b, true, false);
  // As another program would take it: encoded, then read back by a reader.
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  ASSERT_TRUE(clipboard.image().save(&tampon, "BMP"));
  tampon.close();
  // Opening the buffer again puts its position back at the start, where the reader has to begin.
  tampon.open(QIODevice::ReadOnly);
  QImageReader lecteur(&tampon);
  EXPECT_EQ(lecteur.size(), QSize(3, 2));
  tgt::ExpectImageEqualsBitmap(lecteur.read().convertToFormat(QImage::Format_ARGB32), b);
}

TEST(ToolsGR32, ClipboardThatCannotBeOpenedRaisesTheSystemMessage) {
  try {
    // A null clipboard stands for one that can't be opened. The error has to carry EBUSY as its
    // code and the system's text for that code as its message.
    CopyBitmap32ToClipboard(tgt::Bitmap(1, 1), true, false, nullptr);
    FAIL() << "no error raised";
  } catch (const EOSError& e) {
    EXPECT_EQ(e.ErrorCode, EBUSY);
    EXPECT_EQ(std::string(e.what()), SysErrorMessage(EBUSY));
  }
}

TEST(ToolsGR32, CheckLastOSErrorRaisesOnlyForANonZeroCode) {
  // CheckLastOSError takes its code from errno, so errno is set right before the calls; a library
  // call in between could change it.
  errno = 0;
  EXPECT_NO_THROW(CheckLastOSError());
  errno = ENOMEM;
  try {
    CheckLastOSError();
    FAIL() << "no error raised";
  } catch (const EOSError& e) {
    EXPECT_EQ(std::string(e.what()), SysErrorMessage(ENOMEM));
  }
  // Cleared so that the code set here isn't taken for a real error later on.
  errno = 0;
}
