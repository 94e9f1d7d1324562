// The wing's parameter block, sections and section list: defaults, DES lines written and
// read back, the description line and the picture file it names, level and section
// searches, scaling and the three stream records.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "element_kind_cases.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/aile_params.h"
#include "scene/element_kinds.h"
#include "support/temp_folder.h"

namespace aile_params_test {

using rigcases::LireSuiteDES;

// Passed to each write and read below, so the layouts checked in the stream tests are those that
// belong to this version text.
const t_chaine8 kVersionWing("11122025");

// A continuation line: the keyword of the line it continues, the flag still set.
bool lireSuiteWing(t_pWing& p_bloc, t_parametre p_param, const std::string& p_ligne) {
  std::string ligne = p_ligne;
  // Goes in as true to mark a continuation and comes out saying whether yet another line follows:
  // "(2)(3)" without a final slash gives false.
  bool suite = true;
  p_bloc.LireParamValueFromLigneFichierDES(p_param, ligne, suite);
  return suite;
}

std::unique_ptr<t_WingSection> section(int32_t p_level, int32_t p_part, float p_taille = 1) {
  auto s = std::make_unique<t_WingSection>();
  s->f_idLevel = p_level;
  s->f_idPart = p_part;
  // Three corners and the first one again, so the polygon is closed and Count() is 4. p_taille
  // stretches the x values only.
  for (t_vect2 p : {t_vect2{0, 0}, t_vect2{p_taille, 0}, t_vect2{p_taille, 0.2f}, t_vect2{0, 0}})
    s->f_PolySection.ajouter(p);
  return s;
}

// A wing of two parts over three levels, with named points, connections and a picture.
std::unique_ptr<t_pWing> blocComplet() {
  // Values are chosen away from the block's defaults, so that a field lost by a copy, by the DES
  // lines or by a stream shows up as a difference.
  auto b = std::make_unique<t_pWing>();
  b->nom = "W1";
  b->posi = {1, 2, 3};
  b->f_vaCintre = 0.05f;
  b->f_poCintre = 0.4f;
  b->diago = 0.02f;
  for (float h : {0.0f, 2.5f, 6.0f}) b->f_sections.f_LevelHeights.Ajouter(h);
  // Two sections per level make six. An even index is part 0 and an odd one part 1; element 4, for
  // instance, is level 2, part 0.
  for (int32_t level = 0; level < 3; ++level) {
    auto s0 = section(level, 0, 2);
    // Holds the three characters that delimit DES values. They come back as underscores,
    // "Mast_1__a", after a write and a read.
    s0->f_RefSection = "Mast(1),a";
    s0->f_listeConnexions.ajouter({1.5f, 0.1f});
    s0->f_listeConnexionsNames.Add("Trail");
    s0->f_Offset = {0.25f, -0.125f};
    s0->f_inclinaison = 0.1f;
    b->f_sections.ajouterSection(std::move(s0));
    auto s1 = section(level, 1);
    // Part 1 hangs on part 0 through the connection "Trail", which the section above defines at
    // the same level.
    s1->f_ConnectedToPart = 0;
    s1->f_ConnectedToConnexion = "Trail";
    s1->f_OrientationMode = 1;
    s1->f_OrientationAngle = -0.5f;
    s1->f_OrientationPart = 0;
    s1->f_OrientationConnexion = "Trail";
    b->f_sections.ajouterSection(std::move(s1));
  }
  b->listePoints.ajouter({0.5f, 0, 3});
  b->listeNoms.Add("HEAD");
  b->f_SpecificLowerConnection = true;
  b->f_LowerConnection = {0.1f, 0.2f, 0.3f};
  b->f_UpperConnection = {0, 0, 6};
  b->f_SpecificUpperConnectionRef = "TOPREF";
  b->f_RefPt1 = "BOAT";
  b->f_RefInternePt1 = "STEP";
  b->SmoothSections = false;
  b->SectionsSym = false;
  // A new block already has the four default corners, so without this the frame would end up with
  // eight.
  b->CadreMappedOnPicture.vider();
  for (t_vect2 p : {t_vect2{10, 20}, t_vect2{600, 20}, t_vect2{10, 400}, t_vect2{600, 400}})
    b->CadreMappedOnPicture.ajouter(p);
  // A folder that differs from the one used for reading, which lets the tests see that the DES
  // line keeps just the base name while the stream keeps the whole path.
  b->PictureFilename = "/elsewhere/pictures/skin.bmp";
  b->f_ExcludedFromTrimmingPreProcess = true;
  b->f_StructureRotationMode = 2;
  b->f_WingNPtsPerSec = 40;
  b->f_WingNbMeshSections = 12;
  return b;
}

// Copies into a plain vector so that a whole list can be compared in one check.
std::vector<t_vect2> points(const t_liste_vect2& p_liste) {
  return std::vector<t_vect2>(p_liste.Items().begin(), p_liste.Items().end());
}

// Comparing these lines stands in for a comparison of whole blocks. What the lines don't carry,
// such as PictureChanged or the calculated 3D connections, needs a check of its own.
TStringList lignesDES(const t_pWing& p_bloc) {
  TStringList l;
  p_bloc.EcrireLignesDES(l);
  return l;
}

// ---- Defaults and copies

TEST(WingParams, DefaultsAndThePictureFrame) {
  t_pWing b;
  EXPECT_EQ(b.f_WingNPtsPerSec, 72);
  EXPECT_EQ(b.f_WingNbMeshSections, 30);
  EXPECT_EQ(b.f_vaCintre, 0);
  EXPECT_EQ(b.f_poCintre, 0);
  EXPECT_FLOAT_EQ(b.diago, 0.01f);
  EXPECT_TRUE(b.SmoothSections);
  EXPECT_TRUE(b.SectionsSym);
  EXPECT_TRUE(b.PictureChanged);
  EXPECT_FALSE(b.Get_ExcludedFromTrimmingPreProcess());
  EXPECT_EQ(b.f_StructureRotationMode, 0);
  EXPECT_EQ(points(b.CadreMappedOnPicture),
            (std::vector<t_vect2>{{0, 0}, {640, 0}, {0, 480}, {640, 480}}));
  b.Set_ExcludedFromTrimmingPreProcess(true);
  EXPECT_TRUE(b.Get_ExcludedFromTrimmingPreProcess());
}

TEST(WingParams, CopyIsDeepAndTransferLeavesTheBaseFields) {
  auto b = blocComplet();
  std::unique_ptr<t_pElt> copie = b->get_copy();
  auto* c = dynamic_cast<t_pWing*>(copie.get());
  ASSERT_NE(c, nullptr);
  // Equal lines show that the values were copied; the pointer and point count checks below show
  // that the sections are separate objects.
  EXPECT_EQ(lignesDES(*c).Lines(), lignesDES(*b).Lines());
  ASSERT_EQ(c->f_sections.Count(), 6);
  EXPECT_NE(c->f_sections.get_element(0), b->f_sections.get_element(0));
  b->f_sections.get_element(0)->f_PolySection.ajouter({9, 9});
  EXPECT_EQ(c->f_sections.get_element(0)->f_PolySection.Count(), 4);

  t_pWing cible;
  cible.nom = "KEEP";
  // Copies the wing's own fields and its reference names but leaves the name and position of the
  // target, which is why posi is still zero below.
  cible.TransfererFrom(*b);
  EXPECT_EQ(cible.nom, "KEEP");
  EXPECT_EQ(cible.posi, (t_vect3{0, 0, 0}));
  EXPECT_EQ(cible.f_RefPt1, "BOAT");
  EXPECT_EQ(cible.PictureFilename, b->PictureFilename);
  EXPECT_TRUE(cible.Get_ExcludedFromTrimmingPreProcess());
  EXPECT_EQ(cible.f_StructureRotationMode, 2);
}

// ---- DES lines

TEST(WingDES, BlockLinesInOrder) {
  // The tail of the expected description, after the four corners, is the empty picture name, the
  // trimming flag 0, the rotation mode 0, SectionsSym 1, 72 points per section and 30 mesh
  // sections.
  t_pWing b;
  const std::vector<std::string> attendu{
      "couleur=(255,0,0,255)",
      "position=(0,0,0)",
      "angles=(0,0,0)",
      "cintre=(0,0)",
      // Singles are written as their exact double value.
      "tailleancragesinduits=0.00999999977648258",
      "longueur=0.00999999977648258",
      "dossier=(,,,,,)",
      "description=(0,0,0,0,0,0,0,0,,,,,1,4,0,0,640,0,0,480,640,480,,0,0,1,72,30)"};
  EXPECT_EQ(lignesDES(b).Lines(), attendu);
}

TEST(WingDES, SectionLinesAndTheReferenceDelimiters) {
  t_pWing b;
  b.f_sections.f_LevelHeights.Ajouter(0);
  b.f_sections.f_LevelHeights.Ajouter(1.5f);
  auto s = std::make_unique<t_WingSection>();
  s->f_PolySection.ajouter({0, 0});
  s->f_PolySection.ajouter({1, 0.5f});
  s->f_listeConnexions.ajouter({0.5f, 0.25f});
  s->f_listeConnexionsNames.Add("Tip");
  s->f_idLevel = 1;
  s->f_idPart = 0;
  // Each delimiter becomes one underscore, so the "),"  in the middle gives two: "a_b__c". Reading
  // doesn't turn them back.
  s->f_RefSection = "a(b),c";
  b.f_sections.ajouterSection(std::move(s));
  b.listePoints.ajouter({1, 2, 3});
  b.listeNoms.Add("P1");
  const auto l = lignesDES(b).Lines();
  auto contient = [&l](const std::string& t) { return std::find(l.begin(), l.end(), t) != l.end(); };
  EXPECT_TRUE(contient("sections=(0)(1.5)"));
  // Traced: 2 points, then 1 connection (Tip, 0.5, 0.25), inclination 0, level 1, part 0, no
  // carrying part (-1 and an empty name), orientation mode 0, angle 0, part -1 and empty name,
  // offset 0,0.
  EXPECT_TRUE(contient("sectionscustom=(2,0,0,1,0.5,1,Tip,0.5,0.25,0,1,0,-1,,0,0,-1,,0,0)"));
  EXPECT_TRUE(contient("sectionsref=(a_b__c)"));
  EXPECT_TRUE(contient("ancragesinduits=(P1,1,2,3)"));
}

TEST(WingDES, WrittenBlockReadsBackWithThePictureFolderFromChemin) {
  testsupport::TempFolder dossier;
  const auto b = blocComplet();
  const TStringList lignes = lignesDES(*b);

  t_pWing relu;
  // Must be set before the lines are read, because the description line joins this folder to the
  // picture's base name as it is parsed.
  relu.chemin = dossier.path().string();
  for (const std::string& ligne : lignes.Lines()) {
    bool pris = false;
    LireSuiteDES(relu, ligne, &pris);
    // rfind with position 0 tests the start of the line. The "longueur=" line is written with the
    // block but is not taken by it on reading, so it alone must come back as not handled.
    EXPECT_EQ(pris, ligne.rfind("longueur=", 0) != 0) << ligne;
  }
  EXPECT_EQ(relu.PictureFilename, (dossier.path() / "skin.bmp").string());
  // The lines still match although the references lost their delimiters, since a name that already
  // has underscores is written unchanged.
  EXPECT_EQ(lignesDES(relu).Lines(), lignes.Lines());
  // The two values travel as percentages, 5 and 40, so they are compared with a small tolerance.
  EXPECT_NEAR(relu.f_vaCintre, 0.05f, 1e-7f);
  EXPECT_NEAR(relu.f_poCintre, 0.4f, 1e-7f);
  ASSERT_EQ(relu.f_sections.Count(), 6);
  const t_WingSection& s1 = *relu.f_sections.get_element(1);
  EXPECT_EQ(s1.f_ConnectedToPart, 0);
  EXPECT_EQ(s1.f_ConnectedToConnexion, "Trail");
  EXPECT_EQ(s1.f_OrientationMode, 1);
  EXPECT_FLOAT_EQ(s1.f_OrientationAngle, -0.5f);
  EXPECT_EQ(relu.f_sections.get_element(0)->f_RefSection, "Mast_1__a");
  EXPECT_EQ(relu.f_sections.get_element(0)->f_listeConnexionsNames[0], "Trail");
  EXPECT_EQ(relu.f_sections.get_element(4)->f_Offset, (t_vect2{0.25f, -0.125f}));
  EXPECT_EQ(relu.f_RefPt1, "BOAT");
  EXPECT_EQ(relu.f_SpecificUpperConnectionRef, "TOPREF");
  EXPECT_EQ(relu.f_WingNPtsPerSec, 40);
  EXPECT_FALSE(relu.SectionsSym);
  EXPECT_FALSE(relu.SmoothSections);
  // The position and the angles come through the common lines.
  EXPECT_EQ(relu.posi, (t_vect3{1, 2, 3}));
}

TEST(WingDES, ShortDescriptionKeepsTheLaterDefaults) {
  // These fields start away from their defaults, so the test shows that values absent from the end
  // of the line are reset and not left as they were.
  t_pWing b;
  b.SectionsSym = false;
  b.f_WingNPtsPerSec = 10;
  b.f_WingNbMeshSections = 5;
  b.f_StructureRotationMode = 2;
  LireSuiteDES(b, "description=(1,0.5,0,0,0,0,0,0,low,up,ref,anc,1,4,1,2,3,4,5,6,7,8,pic.bmp)");
  EXPECT_TRUE(b.SectionsSym);
  EXPECT_EQ(b.f_WingNPtsPerSec, 72);
  EXPECT_EQ(b.f_WingNbMeshSections, 30);
  EXPECT_EQ(b.f_StructureRotationMode, 0);
  EXPECT_TRUE(b.f_SpecificLowerConnection);
  EXPECT_EQ(b.f_LowerConnection, (t_vect3{0.5f, 0, 0}));
  // The reference texts are converted to capitals on reading.
  EXPECT_EQ(b.f_SpecificLowerConnectionRef, "LOW");
  EXPECT_EQ(b.f_RefInternePt1, "ANC");
  EXPECT_EQ(points(b.CadreMappedOnPicture), (std::vector<t_vect2>{{1, 2}, {3, 4}, {5, 6}, {7, 8}}));
  // No folder: no picture.
  EXPECT_EQ(b.PictureFilename, "");
}

TEST(WingDES, FrameCountOtherThanFourRestoresTheDefaultFrame) {
  const std::vector<t_vect2> parDefaut{{0, 0}, {640, 0}, {0, 480}, {640, 480}};
  // The lines announce 3, 0 and 5 corners. The reader has to step over the announced 6, 0 or 10
  // numbers and drop them, otherwise the picture name and the values after it would be read from
  // the wrong places.
  struct Cas {
    const char* ligne;
    int32_t modeRotation;
  } cas[] = {
      {"description=(0,0,0,0,0,0,0,0,,,,,1,3,1,2,3,4,5,6,pic.bmp,1,2,0,40,20)", 2},
      {"description=(0,0,0,0,0,0,0,0,,,,,1,0,pic.bmp,1,1,0,40,20)", 1},
      {"description=(0,0,0,0,0,0,0,0,,,,,1,5,1,2,3,4,5,6,7,8,9,10,pic.bmp,1,2,0,40,20)", 2},
  };
  for (const Cas& c : cas) {
    t_pWing b;
    LireSuiteDES(b, c.ligne);
    EXPECT_EQ(points(b.CadreMappedOnPicture), parDefaut) << c.ligne;
    // The values after the frame stay in step.
    EXPECT_TRUE(b.f_ExcludedFromTrimmingPreProcess) << c.ligne;
    EXPECT_EQ(b.f_StructureRotationMode, c.modeRotation) << c.ligne;
    EXPECT_FALSE(b.SectionsSym) << c.ligne;
    EXPECT_EQ(b.f_WingNPtsPerSec, 40) << c.ligne;
    EXPECT_EQ(b.f_WingNbMeshSections, 20) << c.ligne;
  }
  t_pWing enorme;
  // Two billion corners are announced and two numbers follow. The reader must stop at the end of
  // the line and fall back on the default frame.
  LireSuiteDES(enorme, "description=(0,0,0,0,0,0,0,0,,,,,1,2000000000,1,2)");
  EXPECT_EQ(points(enorme.CadreMappedOnPicture), parDefaut);
}

TEST(WingDES, ListKeysAccumulateOrReplace) {
  t_pWing b;
  // The name is stripped of its spaces and put in capitals, so " head " is stored as "HEAD".
  LireSuiteDES(b, "ancragesinduits=( head ,1,2,3)");
  // The final slash announces a continuation line, hence the true result. Named points add up over
  // lines: one from the first and two from this one make three.
  EXPECT_TRUE(LireSuiteDES(b, "ancragesinduits=(Foot,4,5,6)(x,7,8,9)/"));
  EXPECT_EQ(b.listeNoms.Lines(), (std::vector<std::string>{"HEAD", "FOOT", "X"}));
  EXPECT_EQ(b.listePoints.Count(), 3);
  EXPECT_EQ(b.listePoints.get_element(2), (t_vect3{7, 8, 9}));

  LireSuiteDES(b, "sections=(0)(1)(2)");
  // A new line with this key starts the heights afresh, so two remain and not five.
  LireSuiteDES(b, "sections=(0)(4)");
  EXPECT_EQ(b.f_sections.f_LevelHeights.Count(), 2);
  EXPECT_EQ(b.f_sections.f_LevelHeights.GET_valeur(1), 4);

  LireSuiteDES(
      b, "sectionscustom=(4,0,0,1,0,1,1,0,0,1,C1,0.5,0.5,0.1,0,0,-1,,0,0,-1,,0.25,0.5)(0,0,0,1,1,0,C1,0,0,0,0,0)");
  // Replaces the two sections read just before. The group has 3 points, no connection, inclination
  // 0, then level 1 and part 0.
  LireSuiteDES(b, "sectionscustom=(3,0,0,1,0,0,0,0,0,1,0,-1,,0,0,-1,,0,0)");
  ASSERT_EQ(b.f_sections.Count(), 1);
  EXPECT_EQ(b.f_sections.get_element(0)->f_PolySection.Count(), 3);
  EXPECT_EQ(b.f_sections.get_element(0)->f_idLevel, 1);
  // The heights have their own key and must survive a new list of sections.
  EXPECT_EQ(b.f_sections.f_LevelHeights.Count(), 2);

  // References are matched to sections by position. The second and third have no section to go to
  // and are ignored; they must not create one.
  LireSuiteDES(b, "sectionsref=(MastFoot)(extra)(more)");
  EXPECT_EQ(b.f_sections.get_element(0)->f_RefSection, "MastFoot");
  EXPECT_EQ(b.f_sections.Count(), 1);
}

TEST(WingDES, CustomSectionGroupFields) {
  t_pWing b;
  // Traced: 2 points, 2 connections of a name and two numbers each, inclination 0.2, level 3, part
  // 1, carried by part 0 at "A", orientation mode 1 with angle 0.7 from part 0 at "b", offset
  // (0.25, 0.5). Connection names keep their case here.
  LireSuiteDES(b, "sectionscustom=(2,0,0,1,0.5,2,A,1,2,b,3,4,0.2,3,1,0,A,1,0.7,0,b,0.25,0.5)");
  ASSERT_EQ(b.f_sections.Count(), 1);
  const t_WingSection& s = *b.f_sections.get_element(0);
  EXPECT_EQ(points(s.f_PolySection), (std::vector<t_vect2>{{0, 0}, {1, 0.5f}}));
  EXPECT_EQ(points(s.f_listeConnexions), (std::vector<t_vect2>{{1, 2}, {3, 4}}));
  EXPECT_EQ(s.f_listeConnexionsNames.Lines(), (std::vector<std::string>{"A", "b"}));
  EXPECT_FLOAT_EQ(s.f_inclinaison, 0.2f);
  EXPECT_EQ(s.f_idLevel, 3);
  EXPECT_EQ(s.f_idPart, 1);
  EXPECT_EQ(s.f_ConnectedToPart, 0);
  EXPECT_EQ(s.f_ConnectedToConnexion, "A");
  EXPECT_EQ(s.f_OrientationMode, 1);
  EXPECT_FLOAT_EQ(s.f_OrientationAngle, 0.7f);
  EXPECT_EQ(s.f_OrientationPart, 0);
  EXPECT_EQ(s.f_OrientationConnexion, "b");
  EXPECT_EQ(s.f_Offset, (t_vect2{0.25f, 0.5f}));
}

TEST(WingDES, ContinuationLinesAddToTheFirstLine) {
  t_pWing b;
  EXPECT_TRUE(LireSuiteDES(b, "sections=(0)(1)/"));
  // The same key would replace the list on a line of its own; as a continuation it adds, 2 + 2 = 4
  // heights.
  EXPECT_FALSE(lireSuiteWing(b, pa_sections, "(2)(3)"));
  EXPECT_EQ(b.f_sections.f_LevelHeights.Count(), 4);
  EXPECT_TRUE(LireSuiteDES(b, "sectionscustom=(0,0,0,0,0,0,-1,,0,0,-1,,0,0)/"));
  lireSuiteWing(b, pa_sectionsCustom, "(0,0,0,1,0,0,-1,,0,0,-1,,0,0)");
  EXPECT_EQ(b.f_sections.Count(), 2);
}

TEST(WingDES, OtherKeysAreLeftToTheEnclosingGroup) {
  t_pWing b;
  // Starts as true so that the check proves the call wrote false.
  bool pris = true;
  LireSuiteDES(b, "longueur=3", &pris);
  EXPECT_FALSE(pris);
  LireSuiteDES(b, "tailleancragesinduits=0.5", &pris);
  EXPECT_TRUE(pris);
  EXPECT_FLOAT_EQ(b.diago, 0.5f);
  // The line holds percentages and the block fractions: 5 becomes 0.05 and 40 becomes 0.4.
  LireSuiteDES(b, "cintre=(5,40)", &pris);
  EXPECT_NEAR(b.f_vaCintre, 0.05f, 1e-7f);
  EXPECT_NEAR(b.f_poCintre, 0.4f, 1e-7f);
  LireSuiteDES(b, "nom=W2", &pris);
  EXPECT_TRUE(pris);
  EXPECT_EQ(b.nom, "W2");
}

TEST(WingDES, MissingValuesTakeTheirDefaults) {
  t_pWing b;
  // Two points are announced without any coordinates, and the polygon stays empty instead of
  // receiving two points at zero.
  LireSuiteDES(b, "sectionscustom=(2)");
  ASSERT_EQ(b.f_sections.Count(), 1);
  const t_WingSection& s = *b.f_sections.get_element(0);
  EXPECT_EQ(s.f_PolySection.Count(), 0);
  EXPECT_EQ(s.f_idLevel, 0);
  // A missing part number reads as 0, not as the -1 that stands for no carrying part in a section
  // that has been reset.
  EXPECT_EQ(s.f_ConnectedToPart, 0);
  EXPECT_EQ(s.f_Offset, (t_vect2{0, 0}));
  // "x" is not a number and the other two values are missing; all three coordinates become zero
  // and the point is still added.
  LireSuiteDES(b, "ancragesinduits=(P,x)");
  EXPECT_EQ(b.listePoints.get_element(0), (t_vect3{0, 0, 0}));
  // An empty description doesn't restore each constructor default. The later values return to 72
  // and true, while SmoothSections, which a new block has as true, reads as false.
  LireSuiteDES(b, "description=()");
  EXPECT_EQ(b.f_WingNPtsPerSec, 72);
  EXPECT_TRUE(b.SectionsSym);
  EXPECT_FALSE(b.SmoothSections);
}

// ---- The picture file

TEST(WingPicture, OnlyTheBaseNameIsLookedUpInTheFolder) {
  testsupport::TempFolder dossier;
  const std::filesystem::path images = dossier.path() / "Images";
  std::filesystem::create_directories(images);
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // first lookup.
  std::ofstream(images / "Skin.BMP") << "x";
  const std::string base = dossier.path().string();
  const std::string attendu = (images / "Skin.BMP").string();
  // Folder and file are found whatever their case, and the result has the spelling on disk,
  // "Images/Skin.BMP".
  EXPECT_EQ(CheminImageWing(base + "/images", "skin.bmp"), attendu);
  EXPECT_EQ(CheminImageWing(base + "\\IMAGES\\", "SKIN.bmp"), attendu);
  // Everything up to the last separator is dropped, for both kinds of slash and for a drive
  // prefix, so the lookup stays in the folder given.
  EXPECT_EQ(CheminImageWing(base + "/images", "..\\..\\etc\\skin.bmp"), attendu);
  EXPECT_EQ(CheminImageWing(base + "/images", "/etc/skin.bmp"), attendu);
  EXPECT_EQ(CheminImageWing(base + "/images", "C:skin.bmp"), attendu);
  // Not there: the joined name, for a later load to report.
  EXPECT_EQ(CheminImageWing(base + "/images", "other.bmp"), base + "/images/other.bmp");
  // Names without a usable base name give an empty path instead of the folder itself.
  for (const char* nom : {"", "..", ".", "dir/"})
    EXPECT_EQ(CheminImageWing(base + "/images", nom), "") << nom;
  // An empty folder or a bare root gives an empty path, so nothing is looked up there.
  for (const char* d : {"", "/", "\\", "C:\\"}) EXPECT_EQ(CheminImageWing(d, "passwd"), "") << d;
}

// ---- Levels

TEST(WingLevels, LevelsAroundAHeight) {
  t_WingSectionList l;
  // The height 2 appears twice, at indices 1 and 2, to settle which of two equal levels is
  // returned.
  for (float h : {0.0f, 2.0f, 2.0f, 5.0f}) l.f_LevelHeights.Ajouter(h);
  // On a level both answers are that level, and for the doubled height 2 both are the first one,
  // index 1. Between levels, 3 gives 1 and 3. Heights outside the range are held at the nearest
  // end: 6 gives 3 and 3, -1 gives 0 and 0.
  struct Cas {
    float h;
    int32_t dessous, dessus;
  } cas[] = {{6, 3, 3}, {5, 3, 3}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 1},
             {2, 1, 1}, {3, 1, 3}, {4.99f, 1, 3}};
  for (const Cas& c : cas) {
    // 99 is no valid index here, so an output left unwritten would be noticed.
    int32_t dessous = 99, dessus = 99;
    l.FindSectionLevelsAtHeight(c.h, dessous, dessus);
    EXPECT_EQ(dessous, c.dessous) << c.h;
    EXPECT_EQ(dessus, c.dessus) << c.h;
  }
  t_WingSectionList vide;
  int32_t dessous = 0, dessus = 0;
  vide.FindSectionLevelsAtHeight(1, dessous, dessus);
  EXPECT_EQ(dessous, -1);
  EXPECT_EQ(dessus, -1);
}

// ---- Sections

TEST(WingSections, SearchesByLevelAndPart) {
  t_WingSectionList l;
  EXPECT_EQ(l.FindNbPart(), 0);
  l.ajouterSection(section(1, 2));
  l.ajouterSection(section(0, 0));
  l.ajouterSection(section(0, 2));
  l.ajouterSection(section(0, 0, 5));  // a second (0, 0): never found
  // The number of parts is the highest part number plus one, not a count of those present: parts 0
  // and 2 give 3 even though there is no part 1.
  EXPECT_EQ(l.FindNbPart(), 3);
  // -1 matches any level or any part, and the first match in list order is returned, here the
  // section of level 1 that was added first.
  EXPECT_EQ(l.FindWingSection(-1, 2), l.get_element(0));
  EXPECT_EQ(l.FindWingSection(0, 2), l.get_element(2));
  EXPECT_EQ(l.FindWingSection(0, 0), l.get_element(1));
  EXPECT_EQ(l.FindWingSection(0, -1), l.get_element(1));
  EXPECT_EQ(l.FindWingSection(-1, -1), l.get_element(0));
  EXPECT_EQ(l.FindWingSection(1, 1), nullptr);

  l.supprimerSection(0);
  EXPECT_EQ(l.Count(), 3);
  // Removing element 0 moves the others down by one, so the section of level 0, part 2 is now at
  // index 1.
  EXPECT_EQ(l.FindWingSection(-1, 2), l.get_element(1));
  EXPECT_THROW(l.get_element(3), EListError);
}

TEST(WingSections, ConnectionsByNameIgnoringCase) {
  t_WingSection s;
  // "Aft" and "aft" are equal when case is ignored; the first of them, at index 1, must win.
  for (const char* n : {"Tête", "Aft", "aft"}) s.f_listeConnexionsNames.Add(n);
  s.f_listeConnexions.ajouter({1, 1});
  s.f_listeConnexions.ajouter({2, 2});
  s.f_listeConnexions.ajouter({3, 3});
  EXPECT_EQ(s.FindConnection("AFT"), (t_vect2{2, 2}));
  // Ignoring case has to cover accented letters too, not just ASCII.
  EXPECT_EQ(s.FindConnection("TÊTE"), (t_vect2{1, 1}));
  // An unknown name gives the zero vector, which a caller can't tell from a connection placed at
  // the origin.
  EXPECT_EQ(s.FindConnection("none"), (t_vect2{0, 0}));
  // The 3D list holds only the first two connections.
  s.f_listeConnexions3DCalculated.ajouter({1, 0, 0});
  s.f_listeConnexions3DCalculated.ajouter({2, 0, 0});
  EXPECT_EQ(s.FindConnection3D("aFt"), (t_vect3{2, 0, 0}));
  // After the renaming the first match for "aft" is index 2, which the 3D list doesn't reach. The
  // result must be zero and not a read past the end.
  s.f_listeConnexionsNames.SetStrings(1, "Other");
  EXPECT_EQ(s.FindConnection3D("aft"), (t_vect3{0, 0, 0}));
}

TEST(WingSections, CarryingSectionAndItsConnection) {
  t_WingSectionList l;
  auto porteuse = section(1, 0);
  porteuse->f_listeConnexionsNames.Add("TIP");
  porteuse->f_listeConnexions.ajouter({1, 0});
  porteuse->f_listeConnexions3DCalculated.ajouter({1, 2, 3});
  l.ajouterSection(section(0, 0));
  l.ajouterSection(std::move(porteuse));
  auto portee = section(1, 1);
  // The carrying section is the one on the same level whose part is f_ConnectedToPart, so this
  // leads to (1, 0).
  portee->f_ConnectedToPart = 0;
  portee->f_ConnectedToConnexion = "tip";
  // A value that none of the sections hold, which makes it plain when the default came back.
  const t_vect3 defaut{9, 9, 9};
  EXPECT_EQ(l.FindSectionRef(*portee), l.get_element(1));
  EXPECT_EQ(l.FindConnection3DFromRef(*portee, defaut), (t_vect3{1, 2, 3}));

  // Its f_ConnectedToPart was never set, so it has no carrying section and the default is
  // returned.
  auto axe = section(1, 0);
  EXPECT_EQ(l.FindSectionRef(*axe), nullptr);
  EXPECT_EQ(l.FindConnection3DFromRef(*axe, defaut), defaut);
  // The carrying section exists, but without a connection name there is no point to take from it.
  auto sansNom = section(1, 1);
  sansNom->f_ConnectedToPart = 0;
  EXPECT_EQ(l.FindConnection3DFromRef(*sansNom, defaut), defaut);
  // Level 2 has no section for part 0. The search doesn't fall back on another level, although
  // level 1 has a "TIP".
  auto autreNiveau = section(2, 1);
  autreNiveau->f_ConnectedToPart = 0;
  autreNiveau->f_ConnectedToConnexion = "TIP";
  EXPECT_EQ(l.FindConnection3DFromRef(*autreNiveau, defaut), defaut);
}

TEST(WingSections, RAZCopyAndScale) {
  auto s = section(2, 1);
  s->f_Offset = {1, -2};
  s->f_listeConnexions.ajouter({0.5f, 0.5f});
  s->f_listeConnexionsNames.Add("A");
  s->f_ConnectedToConnexionCalculated = {1, 1};
  s->f_OrientationConnexionCalculated = {2, 2};
  s->f_ConnectedToConnexion3DCalculated = {1, 2, 3};
  s->f_listeConnexions3DCalculated.ajouter({4, 5, 6});
  s->f_inclinaison = 0.3f;
  t_WingSection c(*s);
  // Lengths are doubled, in the given data and in the calculated points alike. The inclination is
  // an angle and must stay at 0.3.
  c.Scale(2);
  EXPECT_EQ(c.f_PolySection.get_element(2), (t_vect2{2, 0.4f}));
  EXPECT_EQ(c.f_Offset, (t_vect2{2, -4}));
  EXPECT_EQ(c.f_listeConnexions.get_element(0), (t_vect2{1, 1}));
  EXPECT_EQ(c.f_ConnectedToConnexionCalculated, (t_vect2{2, 2}));
  EXPECT_EQ(c.f_OrientationConnexionCalculated, (t_vect2{4, 4}));
  EXPECT_EQ(c.f_ConnectedToConnexion3DCalculated, (t_vect3{2, 4, 6}));
  EXPECT_EQ(c.f_listeConnexions3DCalculated.get_element(0), (t_vect3{8, 10, 12}));
  EXPECT_FLOAT_EQ(c.f_inclinaison, 0.3f);
  // The original keeps its offset, so the copy shares no data with it.
  EXPECT_EQ(s->f_Offset, (t_vect2{1, -2}));

  c.RAZ();
  EXPECT_EQ(c.f_PolySection.Count(), 0);
  EXPECT_EQ(c.f_listeConnexionsNames.Count(), 0);
  EXPECT_EQ(c.f_listeConnexions3DCalculated.Count(), 0);
  // After the reset -1 stands for no level and no part. The same value in f_ConnectedToPart means
  // that the section is not carried.
  EXPECT_EQ(c.f_idLevel, -1);
  EXPECT_EQ(c.f_idPart, -1);
  EXPECT_EQ(c.f_ConnectedToPart, -1);
  EXPECT_EQ(c.f_OrientationPart, -1);
  EXPECT_EQ(c.f_OrientationMode, 0);
  EXPECT_EQ(c.f_Offset, (t_vect2{0, 0}));
}

TEST(WingSections, ListEmptyingAndTransfer) {
  t_WingSectionList l;
  l.f_LevelHeights.Ajouter(1);
  l.ajouterSection(section(0, 0));
  l.ajouterSection(section(0, 1));
  t_WingSectionList copie;
  // Old content that the transfer has to discard: two sections are expected afterwards, not three.
  copie.ajouterSection(section(5, 5));
  copie.TransfererFrom(l);
  ASSERT_EQ(copie.Count(), 2);
  EXPECT_EQ(copie.get_element(1)->f_idPart, 1);
  EXPECT_NE(copie.get_element(0), l.get_element(0));
  EXPECT_EQ(copie.f_LevelHeights.Count(), 1);

  // The argument decides about the heights: false removes the sections alone, true clears the
  // heights as well.
  copie.Vider(false);
  EXPECT_EQ(copie.Count(), 0);
  EXPECT_EQ(copie.f_LevelHeights.Count(), 1);
  copie.TransfererFrom(l);
  copie.Vider(true);
  EXPECT_EQ(copie.f_LevelHeights.Count(), 0);

  const t_WingSection* premiere = l.get_element(0);
  // Ownership passes to the caller in list order. The pointer check shows that the sections were
  // moved out, not copied, and the heights are cleared with them.
  std::vector<std::unique_ptr<t_WingSection>> retirees = l.ViderSansDetruire();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(l.f_LevelHeights.Count(), 0);
  ASSERT_EQ(retirees.size(), 2u);
  EXPECT_EQ(retirees[0].get(), premiere);
}

// ---- Stream records

class WingStreams : public ::testing::TestWithParam<t_ReelTypeEnum> {};

TEST_P(WingStreams, BlockListAndSectionRoundTrip) {
  const t_ReelTypeEnum r = GetParam();
  auto b = blocComplet();
  // This and the next lines set fields that the DES comparison below can't see, so each of them is
  // checked separately after reading.
  b->chemin = "/DES/FOLDER";
  b->PictureChanged = false;
  b->f_pt1 = {7, 8, 9};
  b->f_sections.get_element(1)->f_listeConnexions3DCalculated.ajouter({1, 2, 3});
  b->f_sections.get_element(1)->f_ConnectedToConnexion3DCalculated = {4, 5, 6};
  TMemoryStream s;
  b->WriteToStream(s, kVersionWing, r);
  // Writing leaves the position at the end, so the stream has to be rewound before it is read.
  s.SetPosition(0);
  t_pWing lu(s, kVersionWing, r);
  // Reading must use up exactly what was written; a field too many or too few would shift whatever
  // follows in a larger stream.
  EXPECT_EQ(s.Position(), s.Size());
  // Writing the block again and comparing the bytes covers the fields that have no check of their
  // own.
  TMemoryStream encore;
  lu.WriteToStream(encore, kVersionWing, r);
  EXPECT_EQ(encore.Bytes(), s.Bytes());
  // The record ends with the frame as an extended polygon, the two texts, two flags and
  // the rotation mode.
  const int64_t fin = 4 * 20 + 10 + (8 + 28) + (8 + 11) + 2 + 4;
  // Counted from the end: 80 bytes of corners, a 10-byte sort key, texts of 36 and 19 bytes with
  // their 8-byte lengths, 2 flags and 4 bytes of mode make 151. The corner count is in the 4 bytes
  // before that.
  int32_t nbCadre = 0;
  std::memcpy(&nbCadre, s.Memory() + s.Size() - fin - 4, 4);
  EXPECT_EQ(nbCadre, 4);
  EXPECT_EQ(lu.chemin, "/DES/FOLDER");
  EXPECT_EQ(lu.PictureFilename, "/elsewhere/pictures/skin.bmp");
  EXPECT_FALSE(lu.PictureChanged);
  EXPECT_EQ(lu.f_pt1, (t_vect3{7, 8, 9}));
  EXPECT_EQ(lu.listeNoms.Lines(), (std::vector<std::string>{"HEAD"}));
  EXPECT_EQ(lu.f_sections.Count(), 6);
  EXPECT_EQ(lu.f_sections.get_element(1)->f_listeConnexions3DCalculated.get_element(0), (t_vect3{1, 2, 3}));
  EXPECT_EQ(lignesDES(lu).Lines(), lignesDES(*b).Lines());

  TMemoryStream sl;
  b->f_sections.WriteToStream(sl, kVersionWing, r);
  sl.SetPosition(0);
  t_WingSectionList liste;
  // A section that reading must throw away; the search for (9, 9) below confirms it.
  liste.ajouterSection(section(9, 9));
  liste.ReadFromStream(sl, kVersionWing, r);
  EXPECT_EQ(sl.Position(), sl.Size());
  EXPECT_EQ(liste.Count(), 6);
  EXPECT_EQ(liste.FindWingSection(9, 9), nullptr);
  EXPECT_EQ(liste.f_LevelHeights.GET_valeur(2), 6);
}

TEST_P(WingStreams, SectionLayout) {
  const t_ReelTypeEnum r = GetParam();
  // Plain reals follow the chosen width, whereas polygon coordinates don't, so the expected
  // offsets mix w with fixed sizes.
  const int64_t w = int64_t(ReelSize(r));
  t_WingSection s;
  s.f_PolySection.ajouter({1, 2});
  s.f_RefSection = "M";
  s.f_listeConnexions.ajouter({3, 4});
  s.f_listeConnexionsNames.Add("A");
  s.f_idLevel = 5;
  TMemoryStream m;
  s.WriteWingSectionToStream(m, kVersionWing, r);
  // Extended polygons: Int32 count, 10-byte coordinates and sort key, whatever the width.
  const int64_t poly = 4 + 2 * 10 + 10;
  // Worked out for singles, where w is 4: poly is 34 and the sum is 138 + 11 * 4 = 182 bytes. With
  // doubles it is 226.
  EXPECT_EQ(m.Size(), poly + (8 + 1) + 2 * w + poly + 8 + (8 + 1) + w + 12 + 8 + 4 + w + 4 + 8 +
                          7 * w + 8);
  int64_t nbNoms = 0;
  // The name count takes 8 bytes, unlike the 4-byte polygon counts. For singles it starts at 34 +
  // 9 + 8 + 34 = 85, and the level read next is at 106.
  std::memcpy(&nbNoms, m.Memory() + poly + 9 + 2 * w + poly, 8);
  EXPECT_EQ(nbNoms, 1);
  int32_t niveau = 0;
  std::memcpy(&niveau, m.Memory() + poly + 9 + 2 * w + poly + 8 + 9 + w, 4);
  EXPECT_EQ(niveau, 5);
  m.SetPosition(0);
  auto lu = t_WingSection::CreateWingSectionFromStream(m, kVersionWing, r);
  EXPECT_EQ(m.Position(), m.Size());
  EXPECT_EQ(lu->f_RefSection, "M");
  EXPECT_EQ(lu->f_idLevel, 5);
  EXPECT_EQ(points(lu->f_listeConnexions), (std::vector<t_vect2>{{3, 4}}));

  // The list: heights (Int32 count), then an Int32 section count.
  t_WingSectionList l;
  l.f_LevelHeights.Ajouter(2);
  // A copy of s, so that the size of the record in m can be used as it is in the total below.
  l.ajouterSection(std::make_unique<t_WingSection>(s));
  TMemoryStream ml;
  l.WriteToStream(ml, kVersionWing, r);
  int32_t nbSections = 0;
  std::memcpy(&nbSections, ml.Memory() + 4 + w, 4);
  EXPECT_EQ(nbSections, 1);
  EXPECT_EQ(ml.Size(), 4 + w + 4 + m.Size());
}

// Runs both tests for each width, because the offsets and the conversions to and from single
// precision differ between them.
INSTANTIATE_TEST_SUITE_P(Widths, WingStreams, ::testing::Values(rtSingle, rtDouble, rtExtended));

TEST(WingStreamsBadInput, CutShortOrOversizedCountsRaise) {
  auto b = blocComplet();
  TMemoryStream s;
  b->WriteToStream(s, kVersionWing, rtDouble);
  // Cuts near the start, in the middle and one byte before the end; the last one makes sure that
  // even the final field is checked for missing bytes.
  for (int64_t coupe : {int64_t(10), s.Size() / 2, s.Size() - 1}) {
    TMemoryStream court;
    court.SetBytes(std::vector<uint8_t>(s.Bytes().begin(), s.Bytes().begin() + coupe));
    EXPECT_THROW(t_pWing(court, kVersionWing, rtDouble), EReadError) << coupe;
  }

  // A section count far beyond the bytes left.
  TMemoryStream liste;
  // No heights, then a count of a billion sections with nothing behind it. Reading has to raise an
  // error instead of returning a partly filled list.
  WriteIntegerToStream(liste, 0);
  WriteIntegerToStream(liste, 1000000000);
  liste.SetPosition(0);
  t_WingSectionList l;
  EXPECT_THROW(l.ReadFromStream(liste, kVersionWing, rtDouble), EReadError);

  // A name count far beyond the bytes left.
  t_WingSection sec;
  // Written from an empty section in single precision, because the offset used below depends on
  // both.
  TMemoryStream ms;
  sec.WriteWingSectionToStream(ms, kVersionWing, rtSingle);
  std::vector<uint8_t> octets = ms.Bytes();
  const int64_t enorme = int64_t(1) << 40;
  // Offset 44 of the 8-byte name count: an empty polygon of 14 bytes, an empty text of 8, two
  // singles for the offset and the empty connection polygon of 14. A change of layout before this
  // field has to be followed here.
  std::memcpy(octets.data() + 14 + 8 + 8 + 14, &enorme, 8);
  TMemoryStream mauvais;
  mauvais.SetBytes(std::move(octets));
  EXPECT_THROW(t_WingSection::CreateWingSectionFromStream(mauvais, kVersionWing, rtSingle), EReadError);
}

}  // namespace aile_params_test
