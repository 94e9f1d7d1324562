#include "platform/image_decode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/streams.h"

namespace {

uint32_t u32(const TMemoryStream& s, size_t at) {
  const uint8_t* p = s.Memory() + at;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t u16(const TMemoryStream& s, size_t at) {
  const uint8_t* p = s.Memory() + at;
  return uint16_t(p[0] | p[1] << 8);
}

// 2 × 3 pixels, each distinct: pixel (x, y) = (B x, G y, R 7, A 100 + x + 10 y).
t_Bitmap32 petitBitmap() {
  t_Bitmap32 b;
  b.Width = 2;
  b.Height = 3;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x)
      b.Pixels.insert(b.Pixels.end(), {uint8_t(x), uint8_t(y), 7, uint8_t(100 + x + 10 * y)});
  return b;
}

// Decodes "pic:<w>x<h>" into a grey picture; anything else fails.
class FakeDecoder : public ImageDecoderService {
public:
  bool decode(const uint8_t* p_octets, size_t p_taille, t_Bitmap32& pv_bitmap) override {
    ++calls;
    const std::string texte(reinterpret_cast<const char*>(p_octets), p_taille);
    int w = 0, h = 0;
    if (std::sscanf(texte.c_str(), "pic:%dx%d", &w, &h) != 2) return false;
    pv_bitmap.Width = w;
    pv_bitmap.Height = h;
    pv_bitmap.Pixels.assign(size_t(w * h * 4), 128);
    return true;
  }
  int calls = 0;
};

class InstalledDecoder {
public:
  explicit InstalledDecoder(ImageDecoderService* d) : previous_(setImageDecoder(d)) {}
  ~InstalledDecoder() { setImageDecoder(previous_); }

private:
  ImageDecoderService* previous_;
};

}  // namespace

TEST(Bitmap32Bmp, WritesA32BitBottomUpBmp) {
  TMemoryStream s;
  WriteBitmap32AsBmp(petitBitmap(), s);
  ASSERT_EQ(s.Size(), 54 + 2 * 3 * 4);
  EXPECT_EQ(s.Memory()[0], 'B');
  EXPECT_EQ(s.Memory()[1], 'M');
  EXPECT_EQ(u32(s, 2), 54u + 24u);  // file size
  EXPECT_EQ(u32(s, 10), 54u);       // pixel offset
  EXPECT_EQ(u32(s, 14), 40u);       // information header size
  EXPECT_EQ(u32(s, 18), 2u);        // width
  EXPECT_EQ(u32(s, 22), 3u);        // height, positive: bottom-up
  EXPECT_EQ(u16(s, 26), 1u);        // planes
  EXPECT_EQ(u16(s, 28), 32u);       // bits per pixel
  EXPECT_EQ(u32(s, 30), 0u);        // uncompressed
  EXPECT_EQ(u32(s, 34), 24u);       // pixel bytes
  // The first row stored is the bottom one (y = 2), pixel x = 0 first.
  const uint8_t premier[4] = {0, 2, 7, 120};
  EXPECT_EQ(std::memcmp(s.Memory() + 54, premier, 4), 0);
  const uint8_t dernier[4] = {1, 0, 7, 101};
  EXPECT_EQ(std::memcmp(s.Memory() + 54 + 20, dernier, 4), 0);
}

TEST(Bitmap32Bmp, ReadsBackWhatItWrites) {
  TMemoryStream s;
  const t_Bitmap32 source = petitBitmap();
  WriteBitmap32AsBmp(source, s);
  s.SetPosition(0);
  t_Bitmap32 lu;
  ASSERT_TRUE(ReadBmpAsBitmap32(s, lu));
  EXPECT_EQ(lu, source);

  // An empty picture is a valid bitmap of no pixel.
  TMemoryStream vide;
  WriteBitmap32AsBmp(t_Bitmap32{}, vide);
  vide.SetPosition(0);
  ASSERT_TRUE(ReadBmpAsBitmap32(vide, lu));
  EXPECT_EQ(lu.Width, 0);
  EXPECT_TRUE(lu.Pixels.empty());
}

TEST(Bitmap32Bmp, RefusesOtherContentAndCutOrSwollenImages) {
  TMemoryStream bon;
  WriteBitmap32AsBmp(petitBitmap(), bon);
  auto essai = [](std::vector<uint8_t> octets) {
    TMemoryStream s;
    s.SetBytes(std::move(octets));
    t_Bitmap32 b;
    return ReadBmpAsBitmap32(s, b);
  };
  std::vector<uint8_t> octets = bon.Bytes();
  EXPECT_TRUE(essai(octets));

  auto coupe = octets;
  coupe.pop_back();
  EXPECT_FALSE(essai(coupe)) << "one pixel byte missing";
  EXPECT_FALSE(essai({'B', 'M', 0, 0})) << "header cut short";

  auto pasBmp = octets;
  pasBmp[0] = 'P';
  EXPECT_FALSE(essai(pasBmp));

  auto bits24 = octets;
  bits24[28] = 24;
  EXPECT_FALSE(essai(bits24)) << "only 32-bit pictures are texture streams";

  // A header claiming 65535 × 65535 pixels is refused before any allocation.
  auto enorme = octets;
  for (size_t at : {18u, 22u}) {
    enorme[at] = 0xFF;
    enorme[at + 1] = 0xFF;
  }
  EXPECT_FALSE(essai(enorme));
  auto negatif = octets;
  for (size_t k = 18; k < 22; ++k) negatif[k] = 0xFF;  // width -1
  EXPECT_FALSE(essai(negatif));
}

// A damaged header must be refused before any row is read: a side of zero with the other
// near 2^31 once made the reader loop over two billion empty rows.
TEST(Bitmap32Bmp, RefusesSizesTheBytesCannotHold) {
  TMemoryStream bon;
  WriteBitmap32AsBmp(petitBitmap(), bon);
  struct CasTaille {
    const char* nom;
    uint32_t largeur, hauteur;
  };
  const CasTaille cas[] = {
      {"0 x 2^31 - 1, bottom-up", 0, 0x7FFFFFFFu},
      {"0 x 2^31, top-down", 0, 0x80000000u},
      {"0 x 3", 0, 3},
      {"2^31 - 1 x 0", 0x7FFFFFFFu, 0},
      {"2 x 0", 2, 0},
      {"1 x 2^30 with 24 bytes", 1, 0x40000000u},
      {"2^30 x 1 with 24 bytes", 0x40000000u, 1},
      {"2 x 4 with 24 bytes", 2, 4},
  };
  for (const CasTaille& c : cas) {
    std::vector<uint8_t> octets = bon.Bytes();
    for (int k = 0; k < 4; ++k) {
      octets[18 + k] = uint8_t(c.largeur >> (8 * k));
      octets[22 + k] = uint8_t(c.hauteur >> (8 * k));
    }
    TMemoryStream s;
    s.SetBytes(std::move(octets));
    t_Bitmap32 b;
    b.Width = 9;
    EXPECT_FALSE(ReadBmpAsBitmap32(s, b)) << c.nom;
    EXPECT_EQ(b.Width, 9) << c.nom << ": the picture is left as it was";
  }
}

TEST(DecodePicture, NothingDecodesWithoutAService) {
  InstalledDecoder aucun(nullptr);
  t_Bitmap32 b;
  const std::string octets = "pic:2x2";
  EXPECT_FALSE(DecodePicture(reinterpret_cast<const uint8_t*>(octets.data()), octets.size(), b));
  TMemoryStream texture;
  texture.Write("old", 3);
  EXPECT_FALSE(LoadPictureAsBmpStream(reinterpret_cast<const uint8_t*>(octets.data()),
                                      octets.size(), texture));
  EXPECT_EQ(texture.Size(), 0) << "a picture that does not decode leaves the stream empty";
}

TEST(DecodePicture, StoresTheDecodedPictureAsABmpStreamAtPositionZero) {
  FakeDecoder decoder;
  InstalledDecoder installe(&decoder);
  const std::string octets = "pic:3x2";
  TMemoryStream texture;
  texture.Write("old content", 11);
  ASSERT_TRUE(LoadPictureAsBmpStream(reinterpret_cast<const uint8_t*>(octets.data()),
                                     octets.size(), texture));
  EXPECT_EQ(texture.Position(), 0);
  EXPECT_EQ(texture.Size(), 54 + 3 * 2 * 4);
  t_Bitmap32 lu;
  ASSERT_TRUE(ReadBmpAsBitmap32(texture, lu));
  EXPECT_EQ(lu.Width, 3);
  EXPECT_EQ(lu.Height, 2);

  // An empty buffer never reaches the service.
  EXPECT_FALSE(LoadPictureAsBmpStream(nullptr, 0, texture));
  EXPECT_EQ(decoder.calls, 1);
  EXPECT_EQ(texture.Size(), 0);
}

TEST(DecodePicture, ReadsFilesWholeAndFailsOnMissingOnes) {
  FakeDecoder decoder;
  InstalledDecoder installe(&decoder);
  const std::string chemin = std::string(TRIMORA_TEST_WORK_DIR) + "/fake_picture.bin";
  {
    TFileStream f(chemin, fmCreate);
    f.WriteBuffer("pic:1x4", 7);
  }
  TMemoryStream texture;
  EXPECT_TRUE(LoadPictureFileAsBmpStream(chemin, texture));
  EXPECT_EQ(texture.Size(), 54 + 16);
  EXPECT_FALSE(LoadPictureFileAsBmpStream(chemin + ".missing", texture));
  EXPECT_EQ(texture.Size(), 0);
}
