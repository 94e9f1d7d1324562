// The picture mapping's block and element: defaults, records, DES text, copies, scaling.
#include <gtest/gtest.h>

#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "picture_mapping_fixtures.h"
#include "platform/exceptions.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"

using namespace picturetest;

namespace {

// With this stamp the shapes follow one another without a flag before each.
const t_chaine8 kAvantDrapeaux("01012015");

// Sets the compared fields away from their defaults, so that one lost in a record, a copy or a
// text shows up. The fractions (0.25, 0.5, 1.5, 2.5, 480.25) are exact in binary, which lets the
// tests compare with == even after a pass through single precision.
std::unique_ptr<t_pPictureMapping> blocComplet() {
  std::vector<std::unique_ptr<t_polygone_2d>> f;
  f.push_back(Polyligne({{0, 0}, {1, 0}, {0, 1}}));
  f.push_back(Carre(2, 2, 0.5f));
  auto b = BlocAvecFormes(std::move(f));
  b->diago = 0.25f;
  // A new block already holds the four default corners; without this the frame would have eight
  // points.
  b->CadreMappedOnPicture.vider();
  for (t_vect2 p : {t_vect2{1.5f, 2}, t_vect2{600, 3}, t_vect2{4, 470}, t_vect2{620, 480.25f}})
    b->CadreMappedOnPicture.ajouter(p);
  // Not zero, so that a record dropping the criterion is noticed. The DES text does not carry it,
  // and the text test resets it for that reason.
  b->CadreMappedOnPicture.SetCritereTri(7);
  b->PictureFilename = "/pics/a.png";
  b->chemin = "/pics";
  b->PressureFileGeneratorMaxColor = {1, 2, 3};
  b->PressureFileGeneratorMinColor = {4, 5, 6};
  b->PressureFileGeneratorMaxValue = 2.5f;
  b->PressureFileGeneratorMinValue = -1;
  b->PressureFileGeneratorDefHoriz = 30;
  b->PressureFileGeneratorDefVert = 50;
  b->posi = {1, 2, 3};
  return b;
}

// Copies the shapes into plain vectors that gtest can compare and print. A null entry becomes an
// empty vector, so it looks the same as a shape without points.
std::vector<std::vector<t_vect2>> points(const t_liste_polygone_2d& l) {
  std::vector<std::vector<t_vect2>> out;
  for (const auto& p : l.Items()) out.push_back(p ? p->Items() : std::vector<t_vect2>{});
  return out;
}

// Uses EXPECT throughout, so one run lists all the fields that differ. The tint, the angles and
// flags such as Symetrique lie outside this comparison.
void expectBlocsEgaux(const t_pPictureMapping& a, const t_pPictureMapping& b) {
  EXPECT_EQ(a.nom, b.nom);
  EXPECT_EQ(a.posi, b.posi);
  EXPECT_EQ(a.diago, b.diago);
  EXPECT_EQ(points(a.ListPolyShape), points(b.ListPolyShape));
  EXPECT_EQ(a.CadreMappedOnPicture.Items(), b.CadreMappedOnPicture.Items());
  EXPECT_EQ(a.CadreMappedOnPicture.CritereTri(), b.CadreMappedOnPicture.CritereTri());
  EXPECT_EQ(a.PictureFilename, b.PictureFilename);
  EXPECT_EQ(a.chemin, b.chemin);
  EXPECT_EQ(a.PressureFileGeneratorMaxColor, b.PressureFileGeneratorMaxColor);
  EXPECT_EQ(a.PressureFileGeneratorMinColor, b.PressureFileGeneratorMinColor);
  EXPECT_EQ(a.PressureFileGeneratorMaxValue, b.PressureFileGeneratorMaxValue);
  EXPECT_EQ(a.PressureFileGeneratorMinValue, b.PressureFileGeneratorMinValue);
  EXPECT_EQ(a.PressureFileGeneratorDefHoriz, b.PressureFileGeneratorDefHoriz);
  EXPECT_EQ(a.PressureFileGeneratorDefVert, b.PressureFileGeneratorDefVert);
}

// Reads DES parameter lines into the block as the DES reader does, continuation included.
void lireLignes(t_pPictureMapping& b, const std::vector<std::string>& lignes) {
  bool suite = false;
  t_parametre param = pa_rien;
  for (std::string ligne : lignes) {
    // A continuation line has no keyword, so it is read under the parameter of the line before it.
    if (!suite) param = ParametreFromMotCleDES(ligne);
    // Cleared before each read, because the block raises it for a line ending in "/". Left set, it
    // would make the next keyword line pass for a continuation as well.
    suite = false;
    b.LireParamValueFromLigneFichierDES(param, ligne, suite);
  }
}

}  // namespace

TEST(PictureMappingBloc, Defaults) {
  t_pPictureMapping b;
  EXPECT_EQ(b.teinte, (t_coulRGB{180, 180, 180}));
  EXPECT_FLOAT_EQ(b.diago, 0.01f);
  // The corners run row by row, not around the rectangle: (0,0), (640,0), then (0,480), (640,480).
  // The texture projection takes its four destination points in this same order.
  EXPECT_EQ(b.CadreMappedOnPicture.Items(),
            (std::vector<t_vect2>{{0, 0}, {640, 0}, {0, 480}, {640, 480}}));
  EXPECT_EQ(b.PressureFileGeneratorMaxColor, (t_coulRGB{255, 0, 0}));
  EXPECT_EQ(b.PressureFileGeneratorMinColor, (t_coulRGB{0, 0, 255}));
  EXPECT_EQ(b.PressureFileGeneratorMaxValue, 1);
  EXPECT_EQ(b.PressureFileGeneratorMinValue, 0);
  EXPECT_EQ(b.PressureFileGeneratorDefHoriz, 20);
  EXPECT_EQ(b.PressureFileGeneratorDefVert, 40);

  t_PictureMapping e;
  EXPECT_EQ(e.GetGenreElt(), PICTUREMAPPING);
  EXPECT_EQ(e.f_genre, "PICTUREMAPPING");
  EXPECT_TRUE(e.HasTexture());
  // Starts true so that the first build looks for the picture.
  EXPECT_TRUE(e.f_pictureChanged);
  // The element hands out its own stream, not a copy: moving the position through one pointer is
  // seen through the other.
  EXPECT_EQ(e.GetStreamTexture(), e.f_TextureMemoryStream.get());
  EXPECT_EQ(e.f_couleur, (t_coulRGB{180, 180, 180}));
}

TEST(PictureMappingBloc, RecordRoundTripsAtEachRealWidth) {
  const auto source = blocComplet();
  for (t_ReelTypeEnum r : {rtSingle, rtDouble, rtExtended}) {
    TMemoryStream s;
    source->WriteToStream(s, kVersion, r);
    s.SetPosition(0);
    t_pPictureMapping lu(s, kVersion, r);
    // Catches a reader that stops short of what was written, which equal fields alone might not
    // reveal.
    EXPECT_EQ(s.Remaining(), 0) << int(r);
    expectBlocsEgaux(lu, *source);
  }
}

TEST(PictureMappingBloc, FrameIsAlwaysExtendedAndShapeFlagsFollowTheStamp) {
  const auto source = blocComplet();
  for (const auto& [version, drapeaux] : {std::pair{kVersion, true}, std::pair{kAvantDrapeaux, false}}) {
    TMemoryStream s;
    source->WriteToStream(s, version, rtSingle);
    s.SetPosition(0);
    // Reads the base block's part and leaves the stream at the first field that belongs to the
    // picture mapping.
    t_pElt base(s, version, rtSingle);
    // Only this value follows the requested width; the shapes and the frame below are read as
    // extended although the record was written with rtSingle.
    EXPECT_EQ(ReadReelFromStream(s, rtSingle), 0.25f);
    EXPECT_EQ(ReadIntegerFromStream(s), 2);
    for (int i = 0; i < 2; ++i) {
      if (drapeaux) {
        // The flag is inverted: false announces a shape, true would mean a null entry.
        EXPECT_FALSE(ReadBooleanFromStream(s)) << "entry present";
      }
      t_polygone_2d forme;
      forme.Lire_Stream_Extended(s, version);
    }
    EXPECT_EQ(ReadIntegerFromStream(s), 4);
    EXPECT_EQ(ReadExtendedFromStream(s), 1.5);
    EXPECT_EQ(ReadExtendedFromStream(s), 2);
    // Skips 600, 3, 4, 470 and 620. With the two values read before and the one read after, that
    // makes the eight coordinates of four points.
    for (int i = 0; i < 5; ++i) ReadExtendedFromStream(s);
    EXPECT_EQ(ReadExtendedFromStream(s), 480.25);
    // The criterion is stored as an extended real too, right behind the points.
    EXPECT_EQ(ReadExtendedFromStream(s), 7) << "the sort criterion";
    EXPECT_EQ(ReadStringFromStream(s), "/pics/a.png");
    EXPECT_EQ(ReadStringFromStream(s), "/pics");
  }
}

TEST(PictureMappingBloc, RecordsCutShortOrWithImpossibleCountsRaiseTheReadError) {
  TMemoryStream s;
  blocComplet()->WriteToStream(s, kVersion, rtDouble);
  const std::vector<uint8_t> octets = s.Bytes();
  // The cuts fall one byte before the end, a little earlier, and halfway, so that the record
  // breaks off in different fields.
  for (size_t longueur : {octets.size() - 1, octets.size() - 20, octets.size() / 2}) {
    TMemoryStream coupe;
    coupe.SetBytes(std::vector<uint8_t>(octets.begin(), octets.begin() + long(longueur)));
    EXPECT_THROW(t_pPictureMapping(coupe, kVersion, rtDouble), EReadError) << longueur;
  }
  // The shape count, right after the base block and diago, claims two billion shapes.
  TMemoryStream base;
  // Copies just the base part of the block and writes it alone, to learn how many bytes come
  // before diago.
  t_pElt(*blocComplet()).WriteToStream(base, kVersion, rtDouble);
  std::vector<uint8_t> gonfle = octets;
  // diago takes 8 bytes at rtDouble, so the shape count starts 8 bytes after the base part.
  const size_t at = size_t(base.Size()) + 8;
  // The bytes 00 94 35 77, lowest first, make 0x77359400, which is 2,000,000,000. It is still
  // positive as a signed 32-bit integer, so a test for negative counts would not catch it.
  gonfle[at] = 0x00;
  gonfle[at + 1] = 0x94;
  gonfle[at + 2] = 0x35;
  gonfle[at + 3] = 0x77;
  TMemoryStream s2;
  s2.SetBytes(std::move(gonfle));
  EXPECT_THROW(t_pPictureMapping(s2, kVersion, rtDouble), EReadError);
}

TEST(PictureMappingElement, StreamRecordBringsTheBlockBackAndAFreshTexture) {
  t_PictureMapping source(blocComplet());
  // Bytes that must not travel: the record holds the block, and the element read back starts with
  // an empty texture and asks for its picture again.
  source.f_TextureMemoryStream->Write("xyz", 3);
  TMemoryStream s;
  source.WriteElt3dToStream(&s, kVersion, rtExtended, {}, nullptr, false);
  s.SetPosition(0);
  ElementFactory factory;
  // The factory has to know the classes before CreateNewElement can turn the kind into an object.
  RegisterSceneElementClasses(factory);
  auto lu = factory.CreateNewElement(PICTUREMAPPING, &s, kVersion, rtExtended);
  auto* pm = dynamic_cast<t_PictureMapping*>(lu.get());
  ASSERT_NE(pm, nullptr);
  EXPECT_EQ(s.Remaining(), 0);
  expectBlocsEgaux(pm->pPictureMapping(), source.pPictureMapping());
  EXPECT_EQ(pm->GetIdentificateur(), "Photo");
  EXPECT_EQ(pm->GetStreamTexture()->Size(), 0);
  EXPECT_TRUE(pm->f_pictureChanged);
  // The same kind also has to give the matching parameter block when no element is wanted.
  EXPECT_NE(dynamic_cast<t_pPictureMapping*>(factory.CreateParamBlock(PICTUREMAPPING).get()), nullptr);
}

TEST(PictureMappingElement, ACopyHasItsOwnBlockAndTextureBytes) {
  t_PictureMapping source(blocComplet());
  source.f_TextureMemoryStream->Write("BM-picture", 10);
  // Set to false so that the copy can be seen to take the flag over; with it true, a rebuild of
  // the copy would look for the picture again.
  source.f_pictureChanged = false;
  auto copie = source.get_copy();
  auto* c = dynamic_cast<t_PictureMapping*>(copie.get());
  ASSERT_NE(c, nullptr);
  EXPECT_NE(&c->pPictureMapping(), &source.pPictureMapping());
  expectBlocsEgaux(c->pPictureMapping(), source.pPictureMapping());
  EXPECT_FALSE(c->f_pictureChanged);
  // Emptying the source afterwards is the proof: if both shared one stream, the copy would now be
  // empty as well.
  source.f_TextureMemoryStream->Clear();
  ASSERT_EQ(c->f_TextureMemoryStream->Size(), 10);
  // The source's write left its position at 10, yet the copy must start at 0, ready to be read.
  EXPECT_EQ(c->f_TextureMemoryStream->Position(), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c->f_TextureMemoryStream->Memory()), 10),
            "BM-picture");
}

TEST(PictureMappingElement, ScaleDoublesSizeShapesAndPositionButNotTheFrame) {
  t_PictureMapping e(blocComplet());
  e.ScaleElem(2, nullptr);
  // A reference to the live block, so the checks after the second scaling see the new values
  // without fetching it again.
  const t_pPictureMapping& b = e.pPictureMapping();
  EXPECT_FLOAT_EQ(b.diago, 0.5f);
  EXPECT_EQ(b.ListPolyShape.get_element(0)->Items(), (std::vector<t_vect2>{{0, 0}, {2, 0}, {0, 2}}));
  EXPECT_EQ(b.ListPolyShape.get_element(1)->get_element(0), (t_vect2{4, 4}));
  EXPECT_EQ(b.posi, (t_vect3{2, 4, 6}));
  t_mat44 placement;
  // Works out the expected matrix from the block's angles and new position, with a scale of 1
  // because the size is already in the shapes.
  MatriceTransformation44(b.angles, b.posi, 1, placement);
  EXPECT_EQ(e.f_position, placement) << "the placement follows the block";
  // The frame is measured on the picture, which does not grow with the element.
  EXPECT_EQ(b.CadreMappedOnPicture.Items(), blocComplet()->CadreMappedOnPicture.Items());

  // Passing the element as its own fixed point: diago doubles once more, from 0.5 to 1, while the
  // position stays.
  e.ScaleElem(2, &e);
  EXPECT_EQ(b.posi, (t_vect3{2, 4, 6})) << "the fixed element keeps its place";
  EXPECT_FLOAT_EQ(b.diago, 1);
}

TEST(PictureMappingTexte, WritesEveryLineAndReadsThemBack) {
  t_PictureMapping e(blocComplet());
  TStringList texte;
  e.Ecrire_DansStringList(texte, "/pics", nullptr, false, false);
  // Each shape is written as its point count, then its coordinates. The description gives the
  // frame in the same way, then the bare picture name, the maximum's colour and value, the
  // minimum's colour and value, and the two definitions.
  const std::vector<std::string> attendu = {
      "[PICTUREMAPPING",
      "nom=Photo",
      "visible=1",
      "chemin=",
      "couleur=(180,180,180,255)",
      "position=(1,2,3)",
      AnglesToTexteDES({0, 0, 0}),
      "longueur=0.25",
      "sectionscustom=(3,0,0,1,0,0,1)(5,2,2,2.5,2,2.5,2.5,2,2.5,2,2)",
      "description=(4,1.5,2,600,3,4,470,620,480.25,a.png,1,2,3,2.5,4,5,6,-1,30,50)",
      "]"};
  EXPECT_EQ(texte.Lines(), attendu);

  // Read back as the DES reader does: chemin is the text's own folder.
  t_pPictureMapping lu;
  // Must be set before the lines are read: the description holds only a.png and completes it with
  // chemin at that moment.
  lu.chemin = "/pics";
  // Leaves out the first four lines (opening, nom, visible, chemin) and the closing bracket, and
  // starts at couleur.
  lireLignes(lu, std::vector<std::string>(attendu.begin() + 4, attendu.end() - 1));
  auto source = blocComplet();
  // The text has no place for the criterion, so the block read back keeps 0.
  source->CadreMappedOnPicture.SetCritereTri(0);
  // The nom line was not read, so both names are emptied to keep them out of the comparison.
  source->nom.clear();
  lu.nom.clear();
  expectBlocsEgaux(lu, *source);
}

TEST(PictureMappingTexte, CheminNamesThePicturesFolderUnlessTheTextIsBesideIt) {
  struct Cas {
    std::string fichier, destination, ligne;
  };
  // The line stays empty when the picture's folder is the destination, whatever the case or a
  // trailing slash, and also when the picture has no folder. Otherwise the folder is written with
  // its own kind of separator, kept at the end.
  const Cas cas[] = {
      {"/pics/a.png", "/pics", "chemin="},
      {"/Pics/a.png", "/pics/", "chemin="},  // case ignored
      {"/pics/a.png", "/rigs", "chemin=/pics/"},
      {"C:\\Pics\\a.png", "/rigs", "chemin=C:\\Pics\\"},
      {"a.png", "/rigs", "chemin="},
  };
  for (const Cas& c : cas) {
    auto b = blocComplet();
    b->PictureFilename = c.fichier;
    t_PictureMapping e(std::move(b));
    TStringList texte;
    e.Ecrire_DansStringList(texte, c.destination, nullptr, false, false);
    EXPECT_EQ(texte[3], c.ligne) << c.fichier << " into " << c.destination;
  }
}

TEST(PictureMappingTexte, CodeLineTakesTheFirstFlagAndNeverSymetrique) {
  auto b = blocComplet();
  b->Symetrique = true;
  b->Ecrire3DP = true;
  t_PictureMapping e(std::move(b));
  TStringList texte;
  e.Ecrire_DansStringList(texte, "/pics", nullptr, false, false);
  // The code line comes between the angles and longueur, and pushes longueur from index 7 to 8.
  EXPECT_EQ(texte[7], "code=Ecrire3DP");
  EXPECT_EQ(texte[8], "longueur=0.25");

  auto s = blocComplet();
  s->Symetrique = true;
  t_PictureMapping sym(std::move(s));
  TStringList t2;
  sym.Ecrire_DansStringList(t2, "/pics", nullptr, false, false);
  // With Symetrique alone there is no code line at all, so longueur keeps index 7.
  EXPECT_EQ(t2[7], "longueur=0.25");
}

TEST(PictureMappingTexte, DescriptionCompletesThePictureNameWithChemin) {
  struct Cas {
    std::string chemin, ligne, fichier;
  };
  // A separator is added only where chemin lacks one, and a final backslash counts as one. An
  // empty name gives chemin as it stands, with nothing added.
  const Cas cas[] = {
      {"/rigs", "description=(0,a.jpg)", "/rigs/a.jpg"},
      {"C:\\Rigs\\", "description=(0,a.jpg)", "C:\\Rigs\\a.jpg"},
      {"", "description=(0,a.jpg)", "a.jpg"},
      {"/rigs", "description=(0,)", "/rigs"},
  };
  for (const Cas& c : cas) {
    t_pPictureMapping b;
    b.chemin = c.chemin;
    std::string ligne = c.ligne;
    b.DES_InitFromLigneDescription(ligne);
    EXPECT_EQ(b.PictureFilename, c.fichier) << c.ligne;
    // A count of 0 still replaces the frame: the four default corners are gone.
    EXPECT_EQ(b.CadreMappedOnPicture.Count(), 0);
  }
}

TEST(PictureMappingTexte, DescriptionColoursAndDefinitionsAreBytes) {
  t_pPictureMapping b;
  // The two values of 300 do not fit a byte and wrap to 300 - 256 = 44. The real values 1.5 and -1
  // are not bytes and come through unchanged.
  std::string ligne = "description=(2,1,2,3,4,b.png,300,2,3,1.5,4,5,6,-1,300,2)";
  b.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(b.CadreMappedOnPicture.Items(), (std::vector<t_vect2>{{1, 2}, {3, 4}}));
  EXPECT_EQ(b.PressureFileGeneratorMaxColor, (t_coulRGB{44, 2, 3}));
  EXPECT_EQ(b.PressureFileGeneratorMaxValue, 1.5f);
  EXPECT_EQ(b.PressureFileGeneratorMinColor, (t_coulRGB{4, 5, 6}));
  EXPECT_EQ(b.PressureFileGeneratorMinValue, -1);
  EXPECT_EQ(b.PressureFileGeneratorDefHoriz, 44);
  EXPECT_EQ(b.PressureFileGeneratorDefVert, 2);

  t_pPictureMapping d;
  // The line ends after the picture name. The missing colours and maximum value are read as 0,
  // replacing the defaults, whereas the two missing definitions leave 20 and 40 as they were.
  ligne = "description=(0,b.png)";
  d.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(d.PressureFileGeneratorMaxColor, (t_coulRGB{0, 0, 0}));
  EXPECT_EQ(d.PressureFileGeneratorMinColor, (t_coulRGB{0, 0, 0}));
  EXPECT_EQ(d.PressureFileGeneratorMaxValue, 0);
  EXPECT_EQ(d.PressureFileGeneratorDefHoriz, 20);
  EXPECT_EQ(d.PressureFileGeneratorDefVert, 40);
}

TEST(PictureMappingTexte, SizeAndShapeLines) {
  t_pPictureMapping b;
  lireLignes(b, {"longueur=0.5"});
  EXPECT_EQ(b.diago, 0.5f);
  // Two keywords lead to the same field; the later line wins.
  lireLignes(b, {"TailleAncragesInduits=0.75"});
  EXPECT_EQ(b.diago, 0.75f);

  // Shapes append, and a line ending with "/" goes on over the next one.
  lireLignes(b, {"sectionscustom=(2,0,0,1,1)(1,5,5)/", "(2,x,y,3)", "sectionscustom=(1,9,9)"});
  EXPECT_EQ(points(b.ListPolyShape), (std::vector<std::vector<t_vect2>>{
                                         {{0, 0}, {1, 1}}, {{5, 5}}, {{0, 0}, {3, 0}}, {{9, 9}}}));

  // A count far beyond the line only asks for zeros, up to what the line could hold.
  t_pPictureMapping c;
  std::string ligne = "description=(2000000000,1,2)";
  c.DES_InitFromLigneDescription(ligne);
  // The line is 28 characters long, so the limit of 30 ties the number of points to the text and
  // not to the two billion announced.
  EXPECT_LE(c.CadreMappedOnPicture.Count(), 30);
  EXPECT_EQ(c.CadreMappedOnPicture.get_element(0), (t_vect2{1, 2}));
}
