/*
 * Compares the GIF writer's output byte by byte with hand-built blocks, so a change in field
 * order, palette or code packing shows up. Damier supplies the pixels, and kEntete and kImage hold
 * the parts common to the opaque and the looping file. The LZW encoder is also run alone, and a
 * saved file is read back and compared with Octets().
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gif_writer.h"

namespace gif_writer_bytes_test {

// A 2 × 2 picture: (10, 20, 30) on the diagonal, (200, 100, 50) elsewhere.
t_Bitmap32 Damier() {
  t_Bitmap32 b;
  b.Width = 2;
  b.Height = 2;
  const uint8_t a[4] = {30, 20, 10, 255}, c[4] = {50, 100, 200, 255};  // blue, green, red, alpha
  // Row by row this gives a c, then c a, hence the palette indices 0 1 1 0 encoded in kImage.
  for (const uint8_t* p : {a, c, c, a}) b.Pixels.insert(b.Pixels.end(), p, p + 4);
  return b;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> p_parties) {
  std::vector<uint8_t> r;
  for (const auto& p : p_parties) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// Width and height are 16-bit little-endian. The 0x00 after them announces no global palette, so
// the image brings its own.
const std::vector<uint8_t> kEntete = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x00, 0, 0};
// 0x80 announces a local palette of two colours, written red, green, blue although the bitmap
// stores blue first. Then come the minimum code size 2, a sub-block of 3 bytes and the closing 0.
const std::vector<uint8_t> kImage = {0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0x80, 10, 20, 30, 200, 100, 50,
                                     2,    3, 0x44, 0x02, 0x54, 0};

TEST(GifWriterBytes, OneOpaqueFrameIsWrittenExactly) {
  t_imageGif gif;
  ASSERT_TRUE(gif.AjouterTrame(Damier(), {}));
  EXPECT_EQ(gif.Octets(), Concat({kEntete, {0x21, 0xF9, 4, 0x00, 0, 0, 0, 0}, kImage, {0x3B}}));
}

TEST(GifWriterBytes, ALoopingTransparentFrameCarriesBothExtensions) {
  t_imageGif gif(/*p_boucle=*/true);
  t_optionsTrameGif options;
  options.transparent = true;
  options.delaiCs = 10;
  options.disposal = kDisposalGifFond;
  ASSERT_TRUE(gif.AjouterTrame(Damier(), options));
  // The closing zeros include a loop count of 0, which means repeat without end.
  const std::vector<uint8_t> netscape = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                                         3,    1,    0,  0,   0};
  // 0x09 combines disposal 2 shifted left by two bits (8) with the transparency flag (1); the
  // delay of 10 follows, low byte first.
  EXPECT_EQ(gif.Octets(), Concat({kEntete, netscape, {0x21, 0xF9, 4, 0x09, 10, 0, 0, 0}, kImage, {0x3B}}));
}

// Codes are packed from the low bit up: clear (4) plus the first 1 shifted by 6 (0x40) makes 0x44.
// The leading 3 counts the data bytes and the last 0 ends the chain.
TEST(GifWriterBytes, TheCodeWidthGrowsWhenTheTableCrossesAPowerOfTwo) {
  // Symbols 0 1 1 0 with 2-bit symbols: clear, 0, 1, 1 in 3 bits, then 0, clear in 4, end in 3.
  EXPECT_EQ(EncoderLzwGif({0, 1, 1, 0}, 2), (std::vector<uint8_t>{3, 0x44, 0x02, 0x54, 0}));
  // Nothing to encode: clear, clear, end.
  EXPECT_EQ(EncoderLzwGif({}, 2), (std::vector<uint8_t>{2, 0x64, 0x01, 0}));
}

TEST(GifWriterBytes, LongStreamsAreCutIntoSubBlocksOf255) {
  std::vector<uint8_t> indices(5000);
  // Values run from 0 to 250, so they fit the 8-bit symbols requested below.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t((i * 7919) % 251);
  const std::vector<uint8_t> blocs = EncoderLzwGif(indices, 8);
  size_t i = 0, nbBlocs = 0;
  while (i < blocs.size() && blocs[i] != 0) {
    // Only a block followed by another non-empty one has to be full; the last may be shorter.
    if (i + blocs[i] + 1 < blocs.size() && blocs[i + blocs[i] + 1] != 0) {
      EXPECT_EQ(blocs[i], 255);
    }
    i += size_t(blocs[i]) + 1;
    ++nbBlocs;
  }
  // The walk must stop on the terminator, and that must be the very last byte: truncated or
  // trailing data would break the equality.
  EXPECT_EQ(i, blocs.size() - 1);
  EXPECT_GT(nbBlocs, 1u);
}

TEST(GifWriterBytes, SavingNeedsAFrameAndAWritablePlace) {
  const std::filesystem::path dossier = std::filesystem::path(TRIMORA_TEST_WORK_DIR) / "gif_writer_bytes";
  std::filesystem::remove_all(dossier);
  std::filesystem::create_directories(dossier);
  t_imageGif gif;
  // Without a frame the save must fail before the file is created, so no empty file is left
  // behind.
  EXPECT_FALSE(gif.Enregistrer((dossier / "empty.gif").string()));
  EXPECT_FALSE(std::filesystem::exists(dossier / "empty.gif"));
  ASSERT_TRUE(gif.AjouterTrame(Damier(), {}));
  EXPECT_FALSE(gif.Enregistrer((dossier / "missing" / "x.gif").string()));
  ASSERT_TRUE(gif.Enregistrer((dossier / "x.gif").string()));
  std::ifstream f(dossier / "x.gif", std::ios::binary);
  // Braces keep this from being parsed as a function declaration, as parentheses around the two
  // iterators could be.
  const std::vector<uint8_t> lus{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  EXPECT_EQ(lus, gif.Octets());
}

}  // namespace gif_writer_bytes_test
