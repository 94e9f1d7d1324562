/*
 * Checks how the 3D view turns pictures into OpenGL textures, keeps a list of them, draws one as
 * its background and reads its frames back into bitmaps. Most tests on the fixture generate a
 * bitmap, write it as a BMP in a temporary folder, load it through the view, then compare the
 * returned values, the list entry and the texels or pixels read back. Test patterns encode a
 * pixel's position in its colour, so a wrong row, column or channel order shows up as a wrong
 * value. GL queries need the view's context current, so the helpers bind it and release it around
 * each query.
 */
#include "view3d/textures_vue.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image_decode.h"
#include "platform/streams.h"
#include "scene_test_support.h"
#include "support/scripted_dialogs.h"

namespace textures_vue_test {

using namespace view3dtest;

namespace {

// Decodes the 32-bit BMP images the tests write, for the life of a test.
class DecodeurBmp : public ImageDecoderService {
public:
  // Installing the decoder returns the one it replaces, which the destructor puts back. Instances
  // that overlap in time must therefore be destroyed in reverse order of creation.
  DecodeurBmp() : precedent_(setImageDecoder(this)) {}
  ~DecodeurBmp() override { setImageDecoder(precedent_); }
  bool decode(const uint8_t* p_octets, size_t p_taille, t_Bitmap32& pv_bitmap) override {
    TMemoryStream s;
    // The bytes are copied into a stream because the BMP reader takes a stream, not a pointer and
    // a size.
    s.SetBytes(std::vector<uint8_t>(p_octets, p_octets + p_taille));
    return ReadBmpAsBitmap32(s, pv_bitmap);
  }

private:
  ImageDecoderService* precedent_;
};

// A picture whose pixel (x, y) is red x mod 256, green y mod 256, blue 7, opaque.
t_Bitmap32 Motif(int32_t W, int32_t H) {
  t_Bitmap32 b;
  b.Width = W, b.Height = H;
  // The size_t cast comes first so that the product is not computed in 32 bits.
  b.Pixels.resize(size_t(W) * H * 4);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      // Rows run from the top, with four bytes per pixel stored as B, G, R, A. In a 400-wide
      // picture, pixel (200, 150) starts at byte (150 * 400 + 200) * 4 = 240800 and holds 7, 150,
      // 200, 255.
      uint8_t* p = &b.Pixels[(size_t(y) * W + x) * 4];
      p[0] = 7, p[1] = uint8_t(y), p[2] = uint8_t(x), p[3] = 255;
    }
  return b;
}

t_Bitmap32 Uni(int32_t W, int32_t H, uint8_t r, uint8_t g, uint8_t b) {
  t_Bitmap32 bm;
  // The dimensions must be set before the fill, which receives nothing but the bitmap and the
  // colour.
  bm.Width = W, bm.Height = H;
  remplirBitmap(bm, {r, g, b, 255});
  return bm;
}

// RGBA of a bitmap pixel (rows from the top).
std::array<int, 4> Px(const t_Bitmap32& b, int32_t x, int32_t y) {
  // Swaps bytes 0 and 2 on the way out, so expected values can be written as R, G, B, A although
  // the bitmap stores blue first. The position is not range-checked.
  const uint8_t* p = &b.Pixels[(size_t(y) * b.Width + x) * 4];
  return {p[2], p[1], p[0], p[3]};
}

// Gives each test a view, a temporary folder and a BMP decoder. Members are built in declaration
// order and destroyed in reverse, so the decoder is in place before the view exists and is
// withdrawn only after the view is gone.
class Textures : public ::testing::Test {
protected:
  DecodeurBmp decodeur;
  VuePublique v;
  std::filesystem::path dossier;

  void SetUp() override {
    std::string modele = (std::filesystem::temp_directory_path() / "texturesXXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs a writable buffer, and modele holds the
    // real folder name afterwards. A failed assertion here makes the test body be skipped.
    ASSERT_NE(mkdtemp(modele.data()), nullptr);
    dossier = modele;
    v.Resize(320, 240);
    // The trihedron and the light are hidden so that they cannot cover pixels that the tests
    // compare or count.
    v.SetTriedreVisible(false);
    v.SetLumiereVisible(false);
  }
  void TearDown() override {
    // Checked after the test body and before the view is destroyed, while there is still a view to
    // ask.
    EXPECT_EQ(ErreurGL(v), GLenum(GL_NO_ERROR));
    std::filesystem::remove_all(dossier);
  }
  // Writes the bitmap as a BMP into the test's folder and returns its full path, ready to be given
  // to a load. TearDown deletes the folder with everything in it.
  std::string Fichier(const t_Bitmap32& b, const std::string& nom) {
    TMemoryStream s;
    WriteBitmap32AsBmp(b, s);
    const std::string chemin = (dossier / nom).string();
    s.SaveToFile(chemin);
    return chemin;
  }
  // The RGBA texels of a texture, bottom row first.
  std::vector<uint8_t> Texels(uint32_t p_nom, int32_t W, int32_t H) {
    // glGetTexImage writes the whole of level 0 without knowing the buffer's size, so W and H must
    // be the texture's real dimensions, not those of the picture. Smaller values would let it
    // write past the end.
    std::vector<uint8_t> t(size_t(W) * H * 4);
    v.makeCurrent(true);
    glBindTexture(GL_TEXTURE_2D, p_nom);
    // An RGBA row is always a multiple of 4 bytes, so this alignment adds no padding and texel (x,
    // y) stays at (y * W + x) * 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    v.makeCurrent(false);
    return t;
  }
  // glIsTexture answers for the current context only, and is false for a deleted name. That is how
  // the tests observe that a texture was released.
  bool EstTexture(uint32_t p_nom) {
    v.makeCurrent(true);
    const bool r = glIsTexture(p_nom);
    v.makeCurrent(false);
    return r;
  }
  // Loads a picture as the background: the third argument of the load asks for that role, the
  // fourth is the crop flag and the fifth the mirror. The returned id stays at -1 unless the load
  // writes another.
  int32_t ChargerFond(const t_Bitmap32& b, bool p_crop) {
    int32_t id = -1;
    v.LoadTextureFromBitmap(Fichier(b, "fond.bmp"), nullptr, true, p_crop, false, id);
    return id;
  }
};

}  // namespace

// ---- Pure helpers ---------------------------------------------------------------------------

TEST(TexturesVue, PowerOfTwoNotBelow) {
  // Exact powers must map to themselves, and the values on either side of 512 catch an off-by-one
  // in the rounding.
  const std::pair<int32_t, int32_t> cas[] = {{1, 1}, {2, 2}, {3, 4}, {511, 512}, {512, 512}, {513, 1024}};
  for (const auto& [v, attendu] : cas) EXPECT_EQ(puissanceDeDeuxSuperieure(v), attendu) << v;
}

TEST(TexturesVue, APictureIsCentredOnItsLongSide) {
  // Scaled to the full width of 512, the picture is 300 * 512 / 400 = 384 rows high. The 128 rows
  // left over are split evenly, so it covers rows 64 up to, but not including, 448, and the offset
  // is 64 / 512 = 0.125.
  const t_placementImage large = placerImageDansTexture(400, 300, 512, 512);
  EXPECT_EQ(large.gauche, 0);
  EXPECT_EQ(large.droite, 512);
  EXPECT_EQ(large.haut, 64);
  EXPECT_EQ(large.bas, 448);
  EXPECT_FLOAT_EQ(large.offset[0], 0);
  EXPECT_FLOAT_EQ(large.offset[1], 0.125f);
  const t_placementImage haute = placerImageDansTexture(300, 400, 512, 512);
  EXPECT_EQ(haute.gauche, 64);
  EXPECT_EQ(haute.droite, 448);
  EXPECT_EQ(haute.haut, 0);
  EXPECT_EQ(haute.bas, 512);
  EXPECT_FLOAT_EQ(haute.offset[0], 0.125f);
}

TEST(TexturesVue, HalfWidthOfTheBackgroundViewInItsEightCases) {
  // Picture 400 × 300 (rp 0.75) in a 512 × 512 (rt 1) or 512 × 256 (rt 0.5) texture.
  struct Cas {
    bool crop;
    int32_t texH;
    double rv, attendu;
  };
  // Worked in texture units. In the 512 × 512 texture the picture has half sides 256 and 192.
  // Cropping keeps the view inside the picture: at rv 1 the height limits it, giving 192 = 256 *
  // 0.75. Without cropping the view must contain the picture: at rv 0.5 it needs 192 / 0.5 = 384 =
  // 256 * 1.5. In the 512 × 256 texture the half height is 128 and the half width 128 / 0.75.
  const Cas cas[] = {
      {true, 512, 0.5, 256},         {true, 256, 0.5, 128 / 0.75},  // rp > rv
      {true, 512, 1.0, 256 * 0.75},  {true, 256, 1.0, 128},         // rp ≤ rv
      {false, 512, 0.5, 256 * 1.5},  {false, 256, 0.5, 256},        // rp > rv
      {false, 512, 1.0, 256},        {false, 256, 1.0, 128 / 0.75},  // rp ≤ rv
  };
  for (const Cas& c : cas) {
    const t_textureInfo info{1, 512, c.texH, 400, 300, c.crop};
    EXPECT_NEAR(demiLargeurVueFond(info, c.rv), c.attendu, 1e-9)
        << c.crop << " " << c.texH << " " << c.rv;
  }
}

TEST(TexturesVue, TheListCopiesAddsAndRemoves) {
  t_liste_textureInfo l;
  // The arguments are the texture name, the texture's width and height, the original picture's
  // width and height, then the crop flag.
  l.ajouter(5, 64, 32, 60, 30, true);
  l.ajouter(6, 8, 8, 8, 8, false);
  EXPECT_EQ(l.get_Element(0).idTexture, 5u);
  EXPECT_EQ(l.get_Element(0).OriginalTexWidth, 60);
  EXPECT_TRUE(l.get_Element(0).Crop);
  // Removal closes the gap: texture 6 moves from index 1 to index 0, so index 1 is then out of
  // range. Indices held across a removal have to be adjusted.
  l.supprimer(0);
  EXPECT_EQ(l.Count(), 1);
  EXPECT_EQ(l.get_Element(0).idTexture, 6u);
  EXPECT_THROW(l.get_Element(1), std::out_of_range);
  l.vider();
  EXPECT_EQ(l.Count(), 0);
}

// ---- Loading --------------------------------------------------------------------------------

TEST_F(Textures, A400By300PictureFillsA512TextureFromRow64To448) {
  v.SetCouleurFond(TCouleurVisu(1, 0.5f, 0.25f));
  for (const bool crop : {false, true}) {
    SCOPED_TRACE(crop);
    // Starts at a value no load should return, so the later check for a positive id proves that it
    // was written.
    int32_t id = -7;
    t_vect2 offset{};
    TPoint taille{};
    t_Bitmap32 texture;
    const TPoint r = v.LoadTextureFromBitmapAndReturnBitmap32(
        Fichier(Motif(400, 300), "motif.bmp"), nullptr, false, crop, false, id, offset, taille,
        texture, true);
    // The returned size depends on the crop flag: the texture's size when cropping, the picture's
    // otherwise. The separate size output gives the picture's dimensions in both cases.
    EXPECT_EQ(r, crop ? (TPoint{512, 512}) : (TPoint{400, 300}));
    EXPECT_EQ(taille, (TPoint{400, 300}));
    EXPECT_FLOAT_EQ(offset[0], 0);
    EXPECT_FLOAT_EQ(offset[1], 0.125f);
    ASSERT_EQ(texture.Width, 512);
    ASSERT_EQ(texture.Height, 512);
    // The background colour in bytes, with 0.5 * 255 = 127.5 rounded up to 128 and 0.25 * 255 =
    // 63.75 to 64. Alpha is 0 here, whereas picture pixels have 255.
    const std::array<int, 4> fill{255, 128, 64, 0};
    // Rows 63 and 448 are the last one above the picture and the first one below it.
    EXPECT_EQ(Px(texture, 200, 63), fill);
    EXPECT_EQ(Px(texture, 200, 448), fill);
    // Nearest neighbour: texture (256, 256) takes the picture's (200, 150).
    EXPECT_EQ(Px(texture, 256, 256), (std::array<int, 4>{200, 150, 7, 255}));
    EXPECT_EQ(Px(texture, 256, 64), (std::array<int, 4>{200, 0, 7, 255}));
    // The last picture row: (447 - 64) * 300 / 384 is 299.2, which takes source row 299, stored as
    // 299 - 256 = 43.
    EXPECT_EQ(Px(texture, 256, 447), (std::array<int, 4>{200, 299 % 256, 7, 255}));
    // The outermost texels carry the fill colour on all four sides. The picture spans the full
    // width, so columns 0 and 511 would show it on rows 64 to 447 if the border were not painted
    // over it. Steps of 37 sample both the margins and those rows.
    for (int32_t k = 0; k < 512; k += 37) {
      EXPECT_EQ(Px(texture, k, 0), fill);
      EXPECT_EQ(Px(texture, k, 511), fill);
      EXPECT_EQ(Px(texture, 0, k), fill);
      EXPECT_EQ(Px(texture, 511, k), fill);
    }

    ASSERT_GT(id, 0);
    EXPECT_TRUE(EstTexture(uint32_t(id)));
    // New textures go to the end of the list, so the last entry belongs to this load.
    const t_textureInfo info = v.ListTextures().get_Element(v.ListTextures().Count() - 1);
    EXPECT_EQ(info.idTexture, uint32_t(id));
    EXPECT_EQ(info.TexWidth, 512);
    EXPECT_EQ(info.TexHeight, 512);
    EXPECT_EQ(info.OriginalTexWidth, 400);
    EXPECT_EQ(info.OriginalTexHeight, 300);
    EXPECT_EQ(info.Crop, crop);
    // The texture was not loaded as a background, so none is recorded.
    EXPECT_EQ(v.indiceTextureFond(), -1);
    // GL rows start at the bottom: the texel row 255 is the bitmap's row 256, as R, G, B, A.
    const std::vector<uint8_t> texels = Texels(uint32_t(id), 512, 512);
    const uint8_t* t = &texels[(size_t(255) * 512 + 256) * 4];
    EXPECT_EQ((std::array<int, 4>{t[0], t[1], t[2], t[3]}), (std::array<int, 4>{200, 150, 7, 255}));
  }
  // Loading the same path twice makes two entries; the first texture is not reused.
  EXPECT_EQ(v.ListTextures().Count(), 2);
}

TEST_F(Textures, APowerOfTwoPictureKeepsItsSizeAndAFlipMirrorsIt) {
  int32_t id = -1;
  t_vect2 offset{};
  TPoint taille{};
  t_Bitmap32 texture;
  // With the last argument false only the bitmap is produced, and nothing is added to the list.
  // The fifth argument asks for the mirror.
  v.LoadTextureFromBitmapAndReturnBitmap32(Fichier(Motif(512, 512), "carre.bmp"), nullptr, false,
                                           false, true, id, offset, taille, texture, false);
  ASSERT_EQ(texture.Width, 512);
  ASSERT_EQ(texture.Height, 512);
  EXPECT_EQ(id, -1) << "no GL texture asked";
  EXPECT_EQ(v.ListTextures().Count(), 0);
  EXPECT_FLOAT_EQ(offset[0], 0);
  EXPECT_FLOAT_EQ(offset[1], 0);
  // Mirrored: column x shows the picture's column 511 - x.
  EXPECT_EQ(Px(texture, 10, 20), (std::array<int, 4>{(511 - 10) % 256, 20, 7, 255}));
  EXPECT_EQ(Px(texture, 400, 300), (std::array<int, 4>{111, 300 % 256, 7, 255}));
}

TEST_F(Textures, APictureFromAStreamNeedsNoFile) {
  TMemoryStream s;
  WriteBitmap32AsBmp(Motif(16, 8), s);
  // Writing leaves the stream at its end, so it is rewound for the load to read the picture from
  // its start.
  s.SetPosition(0);
  int32_t id = -1;
  // No file has this name, so success shows that a supplied stream is used in place of the path.
  const TPoint r = v.LoadTextureFromBitmap("absent.png", &s, false, false, false, id);
  EXPECT_EQ(r, (TPoint{16, 8}));
  EXPECT_GT(id, 0);
}

TEST_F(Textures, AMissingOrUndecodableFileLoadsNothingAndKeepsTheBackground) {
  const int32_t fond = ChargerFond(Uni(8, 8, 0, 255, 0), true);
  ASSERT_GT(fond, 0);
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // load opens the file.
  std::ofstream((dossier / "abime.bmp").string()) << "not a picture";
  for (const std::string nom : {"absent.bmp", "abime.bmp"}) {
    SCOPED_TRACE(nom);
    // The outputs start with values that differ from the expected ones, so the checks prove that a
    // failed load resets each of them.
    int32_t id = 5;
    t_vect2 offset{0.5f, 0.5f};
    TPoint taille{3, 3};
    const TPoint r = v.LoadTextureFromBitmap((dossier / nom).string(), nullptr, true, true, false,
                                             id, offset, taille);
    // A size of (1, -1) is how a failed load is reported.
    EXPECT_EQ(r, (TPoint{1, -1}));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(offset, (t_vect2{0, 0}));
    EXPECT_EQ(taille, (TPoint{0, 0}));
    // The load asked for a background, yet the old one survives: the failure is found before
    // anything is released.
    EXPECT_EQ(v.indiceTextureFond(), 0);
    EXPECT_EQ(v.ListTextures().Count(), 1);
    EXPECT_TRUE(EstTexture(uint32_t(fond)));
  }
}

TEST_F(Textures, ASecondBackgroundReleasesTheFirstAndOtherPicturesLeaveIt) {
  v.RemoveTextureFond();  // nothing to remove
  EXPECT_EQ(v.ListTextures().Count(), 0);
  const int32_t premier = ChargerFond(Uni(8, 8, 0, 255, 0), true);
  const int32_t second = ChargerFond(Uni(8, 8, 0, 0, 255), false);
  EXPECT_FALSE(EstTexture(uint32_t(premier)));
  EXPECT_TRUE(EstTexture(uint32_t(second)));
  // The first background leaves the list as well as GL, so the second again takes index 0.
  ASSERT_EQ(v.ListTextures().Count(), 1);
  EXPECT_EQ(v.indiceTextureFond(), 0);
  EXPECT_TRUE(v.HasBackGroundBitmap());

  const std::string image = Fichier(Motif(20, 10), "autre.bmp");
  // Ordinary pictures are appended after the background and leave its index alone.
  for (int i = 0; i < 3; ++i) v.LoadTextureFromBitmap(image, nullptr, false, false, false);
  EXPECT_EQ(v.ListTextures().Count(), 4);
  EXPECT_EQ(v.indiceTextureFond(), 0);

  v.RemoveTextureFond();
  EXPECT_FALSE(EstTexture(uint32_t(second)));
  EXPECT_EQ(v.ListTextures().Count(), 3);
  EXPECT_EQ(v.indiceTextureFond(), -1);
  // With the index at -1 a further removal does nothing; in particular it must not take one of the
  // three ordinary pictures.
  v.RemoveTextureFond();
  EXPECT_EQ(v.ListTextures().Count(), 3);
}

TEST_F(Textures, TheGradientRunsFromTheGradientColourAtTheBottomToTheBackgroundColour) {
  const int32_t ancien = ChargerFond(Uni(8, 8, 0, 255, 0), true);
  v.SetCouleurFond(TCouleurVisu(1, 0.5f, 0.25f));
  v.SetCouleurFondDegrade(TCouleurVisu(0, 0.25f, 1));
  // The gradient is itself a background texture, so making it releases the picture loaded before.
  v.LoadTextureDegrade();
  EXPECT_FALSE(EstTexture(uint32_t(ancien)));
  ASSERT_EQ(v.ListTextures().Count(), 1);
  EXPECT_EQ(v.indiceTextureFond(), 0);
  const t_textureInfo info = v.ListTextures().get_Element(0);
  EXPECT_EQ(info.TexWidth, 64);
  EXPECT_EQ(info.TexHeight, 64);
  EXPECT_EQ(info.OriginalTexWidth, 64);
  EXPECT_EQ(info.OriginalTexHeight, 64);
  EXPECT_TRUE(info.Crop);
  const std::vector<uint8_t> t = Texels(info.idTexture, 64, 64);
  for (int x : {0, 31, 63}) {
    // Texel row 0 is the bottom and row 63 the top. The bottom must be the gradient colour, (0,
    // 0.25, 1) as bytes 0, 64, 255, and the top the background colour. Three columns are sampled
    // because the colour must not vary along a row.
    const uint8_t* bas = &t[size_t(x) * 4];
    const uint8_t* haut = &t[(size_t(63) * 64 + x) * 4];
    EXPECT_EQ((std::array<int, 4>{bas[0], bas[1], bas[2], bas[3]}), (std::array<int, 4>{0, 64, 255, 255}));
    EXPECT_EQ((std::array<int, 4>{haut[0], haut[1], haut[2], haut[3]}),
              (std::array<int, 4>{255, 128, 64, 255}));
  }
}

TEST_F(Textures, OutOfMemoryShowsTheMessageMakesNoTextureAndHasReleasedTheBackground) {
  testsupport::ScriptedDialogs dialogues;
  const int32_t fond = ChargerFond(Uni(8, 8, 0, 255, 0), true);
  // Set only after the first background has loaded, so that the failure hits the second load
  // alone.
  v.f_memoireEpuisee = true;
  int32_t id = 3;
  v.LoadTextureFromBitmap(Fichier(Motif(40, 30), "grande.bmp"), nullptr, true, true, false, id);
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{
                                   "Error loading texture in memory (Out of memory error).\n"
                                   "The texture graphic file is probably too large."}));
  EXPECT_EQ(id, -1);
  // Unlike a file that cannot be decoded, this failure comes after the old background was
  // released, so the list ends up empty.
  EXPECT_EQ(v.ListTextures().Count(), 0);
  EXPECT_EQ(v.indiceTextureFond(), -1);
  EXPECT_FALSE(EstTexture(uint32_t(fond)));
}

// ---- Background drawing ---------------------------------------------------------------------

TEST_F(Textures, ACroppedBackgroundFillsTheViewAndAnUncroppedOneIsSeenWhole) {
  v.SetCouleurFond(TCouleurVisu(0, 0, 1));
  const auto vert = [](RGBA p) { return p.g > 200 && p.r < 40 && p.b < 40; };
  ChargerFond(Uni(400, 300, 0, 255, 0), true);
  // The view's ratio is 120 / 320 = 0.375, below the picture's 0.75. Cropping therefore shows the
  // full width and cuts the top and bottom.
  v.Resize(320, 120);
  v.Paint();
  {
    // The texture's border columns (background colour) fall on the view's edges.
    const Image img(v);
    int n = 0;
    // Columns 0 and 319 are left out, and every one of the remaining 318 * 120 pixels must be
    // green.
    for (int y = 0; y < 120; ++y)
      for (int x = 1; x < 319; ++x) n += vert(img.at(x, y));
    EXPECT_EQ(n, 318 * 120);
  }

  ChargerFond(Uni(400, 300, 0, 255, 0), false);
  v.Paint();
  const Image img(v);
  // The picture, 160 pixels wide at the view's height, is centred; blue beside it.
  EXPECT_TRUE(vert(img.at(160, 60)));
  EXPECT_TRUE(vert(img.at(90, 60)));
  EXPECT_TRUE(vert(img.at(230, 60)));
  // A picture of 120 rows is 120 / 0.75 = 160 pixels wide, so it covers about columns 80 to 239.
  // These samples lie on both sides of it.
  for (const int x : {2, 60, 260, 317}) EXPECT_TRUE(Egal(img.at(x, 60), RGBA{0, 0, 255, 255}, 2)) << x;
  const int n = img.compter(vert);
  // The tolerance of four columns allows for the border texels and for blending at the picture's
  // edges.
  EXPECT_NEAR(n, 160 * 120, 4 * 120);
}

// ---- Frame capture --------------------------------------------------------------------------

namespace {

// Clears a rectangle of the frame (GL window coordinates) to a colour.
void Peindre(TOpenGLControl& c, int x, int y, int w, int h, float r, float g, float b) {
  // Scissoring is needed because glClear ignores the viewport and would otherwise fill the whole
  // frame. The clear colour stays changed afterwards, and callers paint the view first because a
  // later Paint would draw over the rectangle.
  c.makeCurrent(true);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  c.makeCurrent(false);
}

}  // namespace

TEST_F(Textures, RenderToBmpReadsTheWholeFrameBottomRowLastInTheBitmapFirstInTheBmp) {
  v.SetCouleurFond(TCouleurVisu(0, 0, 1));
  v.Paint();
  // GL's row 0 is the bottom of the frame, so it must come out as row 239 of the bitmap, whose
  // rows start at the top.
  Peindre(v, 0, 0, 320, 1, 1, 0, 0);  // the bottom row red
  t_Bitmap32 bmp;
  v.RenderToBMP(bmp);
  ASSERT_EQ(bmp.Width, 320);
  ASSERT_EQ(bmp.Height, 240);
  EXPECT_EQ(Px(bmp, 5, 0), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(Px(bmp, 5, 238), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(Px(bmp, 5, 239), (std::array<int, 4>{255, 0, 0, 255}));

  TMemoryStream s;
  WriteBitmap32AsBmp(bmp, s);
  int32_t hauteur = 0;
  // The BMP height field lies at byte 22, which is not aligned for a 32-bit read, hence the
  // memcpy. A positive height means that rows are stored from the bottom up.
  std::memcpy(&hauteur, s.Memory() + 22, 4);
  EXPECT_EQ(hauteur, 240);
  // Pixels start after the 14-byte file header and the 40-byte info header.
  const uint8_t* premier = s.Memory() + 54;
  EXPECT_EQ((std::array<int, 4>{premier[0], premier[1], premier[2], premier[3]}),
            (std::array<int, 4>{0, 0, 255, 255}))
      << "B, G, R, A of the bottom row";
}

TEST_F(Textures, RenderPortionToBmpStaysInsideTheViewport) {
  v.Paint();
  Peindre(v, 310, 0, 10, 240, 0, 0, 1);  // the ten right columns blue
  Peindre(v, 0, 0, 5, 240, 0, 1, 0);     // the five left columns green
  t_Bitmap32 bmp;
  const std::array<int, 4> bleu{0, 0, 255, 255}, vert{0, 255, 0, 255};

  // Columns 300 to 349 would pass the right edge, so the rectangle slides left to 270 and keeps
  // its size. Bitmap column 40 is then view column 310, the first blue one.
  v.RenderPortionToBMP(bmp, 300, 10, 50, 20);
  ASSERT_EQ(bmp.Width, 50);
  ASSERT_EQ(bmp.Height, 20);
  EXPECT_EQ(Px(bmp, 40, 5), bleu);  // x 310
  EXPECT_EQ(Px(bmp, 49, 5), bleu);
  EXPECT_NE(Px(bmp, 39, 5), bleu);

  // A negative x moves to 0, which puts the green stripe in columns 0 to 4. The height stays 20
  // although 230 + 20 exceeds 240.
  v.RenderPortionToBMP(bmp, -5, 230, 30, 20);
  ASSERT_EQ(bmp.Width, 30);
  ASSERT_EQ(bmp.Height, 20);
  EXPECT_EQ(Px(bmp, 4, 0), vert);
  EXPECT_NE(Px(bmp, 5, 0), vert);

  // Larger than the viewport: cut to it.
  v.RenderPortionToBMP(bmp, 0, 0, 1000, 300);
  EXPECT_EQ(bmp.Width, 320);
  EXPECT_EQ(bmp.Height, 240);
  EXPECT_EQ(Px(bmp, 319, 0), bleu);
  EXPECT_EQ(Px(bmp, 0, 0), vert);
}

TEST_F(Textures, AZeroSizedViewCapturesAnEmptyBitmap) {
  v.Paint();
  v.Resize(0, 0);
  v.Paint();
  // Starts with a 2 × 2 picture so that the capture has old contents to clear.
  t_Bitmap32 bmp = Motif(2, 2);
  v.RenderToBMP(bmp);
  EXPECT_EQ(bmp.Width, 0);
  EXPECT_EQ(bmp.Height, 0);
  EXPECT_TRUE(bmp.Pixels.empty());
}

namespace {

// A headless backend whose context outlives the control, to look at it afterwards.
class BackendPartage : public GlContextBackend {
public:
  // Holding a share of the context keeps it alive for the test after the view has destroyed this
  // backend.
  explicit BackendPartage(std::shared_ptr<HeadlessGlContext> p_context) : f_context(std::move(p_context)) {}
  void bind() override { f_context->makeCurrent(); }
  void release() override { f_context->doneCurrent(); }
  // Reports a single buffer, which is why swapBuffers has nothing to do.
  bool doubleBuffered() const override { return false; }
  void swapBuffers() override {}
  void resize(int32_t w, int32_t h) override { f_context->resize(w, h); }
  void* surfaceHandle() const override { return f_context.get(); }
  void* contextHandle() const override { return f_context->nativeContext(); }

private:
  std::shared_ptr<HeadlessGlContext> f_context;
};

}  // namespace

TEST(TexturesVueDestruction, TheViewDeletesEveryTextureItMade) {
  DecodeurBmp decodeur;
  auto contexte = std::make_shared<HeadlessGlContext>(64, 48);
  ASSERT_TRUE(contexte->ok()) << contexte->error();
  // Released here so that the view can bind the context through its own backend.
  contexte->doneCurrent();
  std::vector<uint32_t> noms;
  {
    TVisionneuse3D v;
    // The factory is set before Resize so that the view builds its GL context from the shared one.
    v.SetContextFactory([&](TOpenGLControl&) { return std::make_unique<BackendPartage>(contexte); });
    v.Resize(64, 48);
    v.LoadTextureDegrade();
    TMemoryStream s;
    WriteBitmap32AsBmp(Uni(4, 4, 1, 2, 3), s);
    s.SetPosition(0);
    v.LoadTextureFromBitmap("", &s, false, false, false);
    // The names are collected while the view exists, since its list goes away with it.
    for (int32_t i = 0; i < v.ListTextures().Count(); ++i)
      noms.push_back(v.ListTextures().get_Element(i).idTexture);
  }
  ASSERT_EQ(noms.size(), 2u);
  // The view is gone by now, so the test binds the context itself before asking about the names.
  ASSERT_TRUE(contexte->makeCurrent());
  for (const uint32_t n : noms) EXPECT_FALSE(glIsTexture(n)) << n;
  contexte->doneCurrent();
}

}  // namespace textures_vue_test
