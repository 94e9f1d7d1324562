// Where the picture mapping finds its picture, and the texture stream it makes of it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "picture_mapping_fixtures.h"
#include "platform/image_decode.h"
#include "support/pictures.h"
#include "support/temp_folder.h"

using namespace picturetest;
using testsupport::EncodePicture;
using testsupport::GradientPicture;

namespace {

// The width of the picture the texture stream holds; -1 when it holds none.
int32_t largeurTexture(t_PictureMapping& e) {
  TStream* s = e.GetStreamTexture();
  if (s == nullptr || s->Size() == 0) return -1;
  // Rewound before and after reading, so the helper can be called again on the same stream.
  s->SetPosition(0);
  t_Bitmap32 b;
  // A separate code for bytes that are no readable BMP, so a test expecting -1 also fails when
  // junk was left in the stream.
  if (!ReadBmpAsBitmap32(*s, b)) return -2;
  s->SetPosition(0);
  return b.Width;
}

// A picture mapping over a small square, named Photo, with the scene root given.
std::unique_ptr<t_PictureMapping> element(const std::string& p_fichier, const std::string& p_chemin,
                                          t_element3D* p_racine) {
  // Filled by push_back because an initializer list would have to copy the unique_ptr.
  std::vector<std::unique_ptr<t_polygone_2d>> f;
  f.push_back(Carre(0, 0, 1));
  auto bloc = BlocAvecFormes(std::move(f));
  bloc->PictureFilename = p_fichier;
  bloc->chemin = p_chemin;
  auto e = std::make_unique<t_PictureMapping>(std::move(bloc));
  // Set before the first Noeuds() or facettes(), since that first build is what looks for the
  // picture. A null root means no scene folder and no resources.
  e->f_scene = p_racine;
  return e;
}

std::string mailleurReel() {
  SetDossierProgramme("");
  return DossierProgramme() + "/Meshvane";
}

class PictureMappingImage : public ::testing::Test {
protected:
  // The temporary folder becomes the program's folder: the mesher is linked into it.
  PictureMappingImage() {
    std::filesystem::create_symlink(mailleur_, dossier_.path() / "bin" / "Meshvane");
  }

  testsupport::QtPictureDecoder decodeur_;
  // Declared before dossier_ because members are initialised in declaration order: the real
  // mesher's path must be taken while the program's folder is still the real one. The other way
  // round, the link would point at itself.
  std::string mailleur_ = mailleurReel();
  testsupport::TempFolder dossier_;

  // A PNG whose width tells the place it was found in.
  std::string poserImage(const std::string& p_nom, int p_largeur) {
    // Returns the full path. Writing the same name again replaces the picture, which the reload
    // test uses.
    return dossier_.write(p_nom, EncodePicture(GradientPicture(p_largeur, 2), "PNG"));
  }
};

}  // namespace

TEST_F(PictureMappingImage, LooksAsNamedThenInTheScenesFolderThenInChemin) {
  RacineScene scene;
  scene.racine.f_chemin = dossier_ / "scene";
  // All three pictures exist throughout and differ only in width (1, 2, 3), so the width read back
  // proves the order of the search and not just that some file was found.
  const std::string direct = poserImage("direct/a.png", 1);
  poserImage("scene/a.png", 2);
  poserImage("chemin/a.png", 3);

  auto e = element(direct, dossier_ / "chemin", &scene.racine);
  e->Noeuds();
  EXPECT_EQ(largeurTexture(*e), 1) << "the file as named wins";

  // No file lies at this path, which rules out the first place; only its bare name a.png is of use
  // from here on.
  e = element(dossier_ / "elsewhere/a.png", dossier_ / "chemin", &scene.racine);
  e->Noeuds();
  EXPECT_EQ(largeurTexture(*e), 2) << "then the scene's folder with the bare name";

  // With the scene's folder empty, the second place drops out too and width 3 can only come from
  // chemin.
  scene.racine.f_chemin.clear();
  e = element(dossier_ / "elsewhere/a.png", dossier_ / "chemin", &scene.racine);
  e->Noeuds();
  EXPECT_EQ(largeurTexture(*e), 3) << "then chemin with the bare name";
}

TEST_F(PictureMappingImage, AStoredWindowsPathIsFoundByItsBareNameIgnoringCase) {
  RacineScene scene;
  scene.racine.f_chemin = dossier_ / "Scene";
  poserImage("Scene/a.jpg", 4);
  // The bare name has to be cut at the backslashes even where the platform's separator is a slash,
  // and A.JPG then has to match a.jpg.
  auto e = element("C:\\Pics\\A.JPG", "", &scene.racine);
  e->Noeuds();
  EXPECT_EQ(largeurTexture(*e), 4);
}

TEST_F(PictureMappingImage, WithoutAFileTheScenesResourceIsDecodedFromMemory) {
  RacineScene scene;
  // A decoy placed first: taking the first resource, or matching only the end of the name, would
  // give width 2 instead of 5.
  scene.ajouterRessource("Other_a.png", EncodePicture(GradientPicture(2, 2), "PNG"));
  scene.ajouterRessource("photo_a.png", EncodePicture(GradientPicture(5, 2), "PNG"));
  auto e = element("C:\\missing\\a.png", "", &scene.racine);
  e->Noeuds();
  EXPECT_EQ(largeurTexture(*e), 5) << "named <identifier>_<bare name>, case ignored";
  // Adding the resource left its stream at the end, so the decoding worked from all its bytes
  // without relying on the position, and left that position alone.
  EXPECT_EQ(scene.streams[1]->Position(), int64_t(scene.streams[1]->Size()))
      << "the resource itself is not moved back";
}

TEST_F(PictureMappingImage, NoFileNoResourceOrAnEmptyOneLeavesTheTextureEmptyAndStillMeshes) {
  RacineScene vide;
  vide.ajouterRessource("Photo_a.png", "");
  RacineScene autre;
  autre.ajouterRessource("Photo_b.png", EncodePicture(GradientPicture(2, 2), "PNG"));
  RacineScene abime;
  abime.ajouterRessource("Photo_a.png", "not a picture");
  // In turn: a matching resource without bytes, a resource for another picture, a matching one
  // that does not decode, and no scene at all. A missing picture must not cost the element its
  // mesh.
  for (t_element3D* racine : std::vector<t_element3D*>{&vide.racine, &autre.racine, &abime.racine, nullptr}) {
    auto e = element("a.png", "", racine);
    EXPECT_GT(e->facettes().Count(), 0);
    EXPECT_EQ(largeurTexture(*e), -1);
  }
}

TEST_F(PictureMappingImage, EachFormatGivesA32BitBmpOfThePicturesSizeAtPositionZero) {
  for (const char* format : {"PNG", "JPEG", "BMP"}) {
    const std::string fichier = dossier_.write(std::string("p.") + format,
                                               EncodePicture(GradientPicture(6, 3), format));
    auto e = element(fichier, "", nullptr);
    // Any value other than -1 will do: it stands for a texture already loaded, which the new
    // picture has to reset.
    e->f_projectionTexture.idTexture = 12;
    e->Noeuds();
    TStream* s = e->GetStreamTexture();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Position(), 0) << format;
    // A BMP opens with a 14-byte file header and a 40-byte info header. Fewer than 54 bytes would
    // make the reads at offsets 0 and 28 below meaningless, hence the ASSERT.
    ASSERT_GE(s->Size(), 54) << format;
    auto* m = static_cast<TMemoryStream*>(s);
    EXPECT_EQ(std::memcmp(m->Memory(), "BM", 2), 0) << format;
    EXPECT_EQ(m->Memory()[28], 32) << format << ": bits per pixel";
    t_Bitmap32 b;
    ASSERT_TRUE(ReadBmpAsBitmap32(*s, b)) << format;
    // Width and height differ so that a swap would show. Pixels are not compared, as JPEG does not
    // keep them exactly.
    EXPECT_EQ(b.Width, 6) << format;
    EXPECT_EQ(b.Height, 3) << format;
    EXPECT_EQ(e->f_projectionTexture.idTexture, -1) << format;
    EXPECT_FALSE(e->f_pictureChanged) << format;
    EXPECT_TRUE(e->HasTexture());
  }
}

TEST_F(PictureMappingImage, APictureThatDoesNotDecodeLeavesAnEmptyStream) {
  // The PNG signature is whole but no valid chunk follows, so the file is found and it is the
  // decoding that fails.
  const std::string fichier = dossier_.write("broken.png", "\x89PNG\r\n\x1a\n cut");
  auto e = element(fichier, "", nullptr);
  EXPECT_GT(e->facettes().Count(), 0);
  EXPECT_EQ(e->GetStreamTexture()->Size(), 0);
}

TEST_F(PictureMappingImage, ThePictureIsLoadedOnlyWhenChanged) {
  const std::string fichier = poserImage("a.png", 2);
  auto e = element(fichier, "", nullptr);
  e->Noeuds();
  ASSERT_EQ(largeurTexture(*e), 2);
  // Same path, new content: only the width can tell whether the file was read again.
  poserImage("a.png", 7);
  e->invalider3D();
  e->Noeuds();
  EXPECT_EQ(largeurTexture(*e), 2) << "an unchanged picture is not read again";
  // The flag asks for the picture and invalider3D() for a rebuild; the test sets both before
  // Noeuds(), whereas above the rebuild alone left the old texture in place.
  e->f_pictureChanged = true;
  e->invalider3D();
  e->Noeuds();
  EXPECT_EQ(largeurTexture(*e), 7);
}
