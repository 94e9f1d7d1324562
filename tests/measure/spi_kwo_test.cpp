/*
 * Checks t_SpiKwoOD: its starting values, XML, validation, edge record and copies, and above all
 * the rig it writes as DES text. The geometry tests usually fill a sheet with RigSpi, change some
 * values, call SaveToDES and compile the text, so that positions are read from the resulting
 * scene. Without built corners the pole keeps its given direction; CoinsSpi supplies them, and the
 * pole then swings until its end fits the luff. Sheets and lists are local to their test, and a
 * list that is used again is cleared first.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "des_scene_measure.h"
#include "foundation/UnitConversionUnite.h"
#include "geometry/ke_polygones_3d.h"
#include "measure/sheets/UnitSpiKwoOD.h"
#include "measure/sheets/measurement_sheet_classes.h"

namespace spi_kwo_test {

using des_scene_measure::AncrageEn;
using des_scene_measure::Proches;

constexpr double kDegSpi = std::numbers::pi / 180;

// The reference rig: deck 1 at the mast, roof 0.5, pole 5 long, 2 up, hoist 12, J 5.
void RigSpi(t_SpiKwoOD& s) {
  // Heights add up from the waterline: the pole's anchorage is at 1 + 0.5 + 2 = 3.5. The hoist
  // counts from the deck without the roof, so the hound is at 1 + 12 = 13.
  s.f_WaterlineToDeckAtMastPos = 1;
  s.f_RoofHeight = 0.5f;
  s.f_SpiKwo_PoleLength = 5;
  s.f_SpiKwo_PoleHeight = 2;
  s.f_SpiKwo_I = 12;
  s.f_SpiKwo_J = 5;
  s.f_SpiKwo_SL = 13;
  s.f_SpiKwo_SF = 8;
  s.f_SpiKwo_SMG = 7;
}

// The built sail: luff d1 and foot d2 from the tack.
void CoinsSpi(t_SpiKwoOD& s, float p_d1, float p_d2) {
  // The flag makes the sheet work from these corners. The tack is kept away from the origin, while
  // the expected results use the two lengths alone.
  s.f_UseTriangleVoileForCalculation = true;
  s.f_TriangleVoile.amure = {1, 2, 3};
  s.f_TriangleVoile.drisse = {1, 2 + p_d1, 3};
  s.f_TriangleVoile.ecoute = {1 - p_d2, 2, 3};
}

// The scene is compiled again for each call and is gone on return, so the position is handed back
// by value. A missing anchorage gives -999 in each coordinate, which fails the caller's comparison
// instead of dereferencing null.
t_vect3 PositionAncrageSpi(const TStringList& p_l, const std::string& p_nom) {
  auto scene = des_scene_measure::Compiler(p_l);
  auto* a = dynamic_cast<t_Ancrage*>(des_scene_measure::Chercher(*scene, p_nom));
  return a ? a->pAncrage().posi : t_vect3{-999, -999, -999};
}

// The pole's outer end: its tube's far anchorage in the compiled scene.
t_vect3 BoutPole(const TStringList& p_l) {
  // Anc_1 is the anchorage of the pole that the sail's description refers to, so this is the point
  // where the sail meets the pole.
  auto scene = des_scene_measure::Compiler(p_l);
  t_Mat* pole = des_scene_measure::Tube(*scene, "Pole");
  if (!pole) return {-999, -999, -999};
  return des_scene_measure::PointInduit(*scene, pole, "Anc_1");
}

// Takes the text between the last comma and the closing bracket: from ",-50,90)" it gets "90". The
// angle must therefore stay the last field of the description.
double BetaSpi(const TStringList& p_l) {
  const std::string d = des_scene_measure::LigneDescription(p_l);
  const size_t debut = d.rfind(',') + 1;
  return StrToReel(d.substr(debut, d.size() - 1 - debut), true, -1);
}

double DistanceSpi(const t_vect3& a, const t_vect3& b) {
  return std::sqrt(double(a[0] - b[0]) * (a[0] - b[0]) + double(a[1] - b[1]) * (a[1] - b[1]) +
                   double(a[2] - b[2]) * (a[2] - b[2]));
}

TEST(SpiKwo, NewSheet) {
  RegisterMeasurementSheetClasses();
  auto cree = CreerPriseCotesDeClasse("t_SpiKwoOD");
  auto* s = dynamic_cast<t_SpiKwoOD*>(cree.get());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->f_SpiKwo_TackMargin, 0.05f);
  EXPECT_EQ(s->f_SpiKwo_HeadMargin, 0.15f);
  EXPECT_EQ(s->f_SpiKwo_PoleAngle, 40);
  // One sum covers five measurements that start at zero, in contrast to the margins and the pole
  // angle above.
  EXPECT_EQ(s->f_SpiKwo_SL + s->f_SpiKwo_SF + s->f_SpiKwo_I + s->f_SpiKwo_J + s->f_SpiKwo_PoleLength, 0);
  EXPECT_EQ(s->f_SpiKwo_SizeParameter, 0);
  EXPECT_FALSE(s->getIsBoatMeasurement());
  EXPECT_EQ(s->StrTypePC(), "Spi/Gen");
  EXPECT_EQ(s->typeVoile(), "Spi");
}

TEST(SpiKwo, XmlKeysPoleAngleOfOlderProjectsAndDamagedNumbers) {
  t_SpiKwoOD s;
  RigSpi(s);
  s.f_SpiKwo_PoleAngle = 35;
  s.f_SailSpecValues.Add("Kevlar");
  pugi::xml_document doc;
  pugi::xml_node racine = doc.append_child("TrmViewerProject");
  s.SaveToNodeXML(racine);
  std::vector<std::string> cles;
  for (pugi::xml_node n : racine.children()) cles.push_back(n.attribute("name").value());
  // The last of the 18 names is taken off before the comparison, so just its presence is checked.
  // The order of the others is part of the expectation.
  ASSERT_EQ(cles.size(), 18u);
  cles.pop_back();
  EXPECT_EQ(cles, (std::vector<std::string>{"ISBOATMEASUREMENT", "ISMEASUREDSAIL", "COMMENT", "ModeIJPE",
                                            "identificateur", "B_I", "B_J", "B_TACKMARGIN", "B_HEADMARGIN",
                                            "B_POLELENGTH", "B_POLEHEIGHT", "B_POLEANGLE", "SL", "SF", "SMG",
                                            "SURFACE", "SIZEPARAMETER"}));
  t_SpiKwoOD lu;
  lu.LoadFromNodeXML(racine);
  EXPECT_EQ(lu.f_SpiKwo_PoleAngle, 35);
  EXPECT_EQ(lu.f_SpiKwo_SL, 13);
  ASSERT_EQ(lu.f_SailSpecValues.Count(), 1);
  EXPECT_EQ(lu.f_SailSpecValues[0], "Kevlar");

  struct Cas {
    const char* cle;
    const char* valeur;
    float angle, sl;
  };
  // A block with entries but no B_POLEANGLE gives 60, not the 40 of a new sheet. The case of a key
  // matters: b_poleangle is passed over and the angle is still 60. A number that cannot be read
  // gives 0, so "abc" leaves the angle at 0, while "x9" does so for SL and the angle stays 60.
  for (const Cas& c : {Cas{"SL", "9", 60, 9}, Cas{"b_poleangle", "20", 60, 0}, Cas{"B_POLEANGLE", "abc", 0, 0},
                       Cas{"SL", "x9", 60, 0}}) {
    pugi::xml_document d;
    pugi::xml_node r = d.append_child("TrmViewerProject");
    pugi::xml_node n = r.append_child("info");
    n.append_attribute("name") = c.cle;
    n.append_attribute("data") = c.valeur;
    t_SpiKwoOD t;
    t.LoadFromNodeXML(r);
    EXPECT_EQ(t.f_SpiKwo_PoleAngle, c.angle) << c.cle;
    EXPECT_EQ(t.f_SpiKwo_SL, c.sl) << c.cle;
  }
}

// IsValid names the missing measurements, joined by a semicolon. The size parameter picks the
// width measurement that is needed: 0 asks for SMG and 1 for the surface, and the other one may
// then be zero. A length of 0.05 still counts as missing.
TEST(SpiKwo, ValidationTable) {
  struct Cas {
    float SL, SF, SMG, surface;
    int32_t taille;
    const char* erreurs;
  };
  const Cas cas[] = {
      {0.05f, 8, 0, 0, 0, "SL; SMG"},
      {13, 8, 0, 0, 1, "Surface"},
      {13, 0, 7, 0, 0, "SF"},
      {13, 8, 0, 50, 1, ""},
      {13, 8, 7, 0, 0, ""},
  };
  for (const Cas& c : cas) {
    t_SpiKwoOD s;
    s.f_SpiKwo_SL = c.SL;
    s.f_SpiKwo_SF = c.SF;
    s.f_SpiKwo_SMG = c.SMG;
    s.f_SpiKwo_Surface = c.surface;
    s.f_SpiKwo_SizeParameter = c.taille;
    std::string erreurs;
    // The result and the text must agree: true exactly when no measurement is named.
    EXPECT_EQ(s.IsValid(erreurs), std::string(c.erreurs).empty()) << c.erreurs;
    EXPECT_EQ(erreurs, c.erreurs);
  }
}

TEST(SpiKwo, EdgeRecordAndSpreadsheet) {
  t_SpiKwoOD s;
  RigSpi(s);
  s.f_SpiKwo_Surface = 60;
  // The sail is symmetrical, so the leech takes the luff's 13. The width target follows the size
  // parameter: mode 1 aims at the SMG of 7, and mode 2 further down at the surface of 60.
  t_sailEdgesMeasurements m = s.getSailEdgesMeasurements();
  EXPECT_TRUE(m.SymetricalSail);
  EXPECT_EQ(m.luffLength, 13);
  EXPECT_EQ(m.leechLength, 13);
  EXPECT_EQ(m.footLength, 8);
  EXPECT_EQ(m.headTwist, 0);
  EXPECT_EQ(m.headLength, 0.01f);
  EXPECT_EQ(m.WidthAdjustementMode, 1);
  EXPECT_EQ(m.WidthTarget, 7);
  EXPECT_EQ(m.initialized, SailEdgesMeasurementsDefaut().initialized);

  TStringList noms;
  s.FillListeExcelVarsPriseCotes(noms);
  ASSERT_EQ(noms.Count(), 16);
  EXPECT_EQ(noms[11], "BoatMeasurement_PoleAngle");
  EXPECT_EQ(noms[15], "SailMeasurement_SailArea");
  EXPECT_EQ(std::get<double>(s.GetExcelVarsPriseCotesValue(11)), 40);
  EXPECT_EQ(std::get<double>(s.GetExcelVarsPriseCotesValue(14)), 7);
  // The area is blank while SMG is the width in use, and the two change roles below. Index 16 is
  // one past the 16 names and gives an empty text as well.
  EXPECT_EQ(std::get<std::string>(s.GetExcelVarsPriseCotesValue(15)), "");
  EXPECT_EQ(std::get<std::string>(s.GetExcelVarsPriseCotesValue(16)), "");

  s.f_SpiKwo_SizeParameter = 1;
  m = s.getSailEdgesMeasurements();
  EXPECT_EQ(m.WidthAdjustementMode, 2);
  EXPECT_EQ(m.WidthTarget, 60);
  EXPECT_EQ(std::get<std::string>(s.GetExcelVarsPriseCotesValue(14)), "");
  EXPECT_EQ(std::get<double>(s.GetExcelVarsPriseCotesValue(15)), 60);
}

TEST(SpiKwo, InformationCommentsResetAndCopies) {
  t_SpiKwoOD s;
  s.f_identificateur = "Spi";
  TStringList info;
  s.SaveInfoComplementaires(info);
  EXPECT_EQ(info.Lines(), (std::vector<std::string>{"ISBOATMEASUREMENT : 0", "ISMEASUREDSAIL : 0", "ModeIJPE : 0",
                                                     "MeasurementID : Spi"}));
  TStringList ajout;
  ajout.Add("a");
  ajout.Add("b");
  // Added to an empty comment, the lines are joined by a line break, with none in front.
  s.AjouteAuCommentaire(ajout);
  EXPECT_EQ(s.f_COMMENT, "a\r\nb");

  RigSpi(s);
  s.f_ISMEASUREDSAIL = 1;
  s.f_ModeIJPE = 1;
  s.SetAnglesTetiere(3, 4);
  t_polygone_3d face;
  face.ajouter({0.1f, 0, 0});
  face.ajouter({0.1f, 30, 0});
  RigPlacementInfo rig;
  rig.poly3dFaceAvantMat = &face;
  rig.WaterlineToDeckAtMastPos = 1;
  s.MAJInfoPositionnementGeometry(rig);
  auto copie = s.GetCopie();
  auto* c = dynamic_cast<t_SpiKwoOD*>(copie.get());
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->f_poly3dFaceAvantMat, nullptr);
  // The copy must hold a polygon of its own; with a shared one, a change made through one sheet
  // would show in the other.
  EXPECT_NE(c->f_poly3dFaceAvantMat.get(), s.f_poly3dFaceAvantMat.get());
  EXPECT_EQ(c->f_SpiKwo_SL, 13);
  EXPECT_EQ(c->f_TetiereTwist, 4);
  t_SpiKwoOD vide;
  // Taking over a sheet without a front face removes the one held so far instead of keeping it.
  c->TransfererFrom(vide);
  EXPECT_EQ(c->f_poly3dFaceAvantMat, nullptr);

  // A reset puts the measurements back to those of a new sheet, the 40 degrees included, and drops
  // the front face. The comment, the two flags and the identifier survive it.
  s.raz();
  EXPECT_EQ(s.f_COMMENT, "a\r\nb");
  EXPECT_EQ(s.f_ISMEASUREDSAIL, 1);
  EXPECT_EQ(s.f_ModeIJPE, 1);
  EXPECT_EQ(s.f_identificateur, "Spi");
  EXPECT_EQ(s.f_SpiKwo_SL, 0);
  EXPECT_EQ(s.f_SpiKwo_PoleAngle, 40);
  EXPECT_EQ(s.f_poly3dFaceAvantMat, nullptr);
}

TEST(SpiKwo, PoleLengthAndHalyardEstimates) {
  struct Cas {
    float pole, J, I, SL, SF;
    double longueur, hauteur;
  };
  // A given pole length wins; otherwise J is used, and without J the foot: 9 / 1.8 = 5. A missing
  // hoist comes from the luff and J: in the last two rows the luff of 9.5 counts as a diagonal of
  // 10, which gives √(100 − 36) = 8. In the last row the pole's 6 stands in for the missing J.
  const Cas cas[] = {
      {0, 0, 12, 13, 9, 5.0, 12},   // SF / 1.8
      {0, 3, 12, 13, 9, 3.0, 12},   // J
      {4, 3, 12, 13, 9, 4.0, 12},   // given
      {4, 6, 0, 9.5f, 9, 4.0, 8},   // √(10² − 6²)
      {6, 0, 0, 9.5f, 9, 6.0, 8},   // j from the pole
  };
  for (const Cas& c : cas) {
    t_SpiKwoOD s;
    s.f_WaterlineToDeckAtMastPos = 1;
    s.f_SpiKwo_PoleLength = c.pole;
    s.f_SpiKwo_J = c.J;
    s.f_SpiKwo_I = c.I;
    s.f_SpiKwo_SL = c.SL;
    s.f_SpiKwo_SF = c.SF;
    s.f_SpiKwo_PoleHeight = 2;
    s.f_SpiKwo_PoleAngle = 0;
    TStringList l;
    s.SaveToDES("Spi", &l);
    // At angle 0 the pole points straight forward, so its length is the x of its end. No roof is
    // set here, which puts the pole at 1 + 2 = 3.
    EXPECT_TRUE(Proches(BoutPole(l), {float(c.longueur), 3, 0}, 1e-5)) << c.pole << " " << c.J;
    EXPECT_TRUE(Proches(PositionAncrageSpi(l, "MAST_Hound"), {0, float(1 + c.hauteur), 0}, 1e-5)) << c.I;
  }
}

TEST(SpiKwo, WithoutCornersThePoleStaysAndTheClewIsMirrored) {
  t_SpiKwoOD s;
  RigSpi(s);
  s.f_MastRakeDegre = 3;
  TStringList l;
  s.SaveToDES("Spi", &l);
  const double r = 3 * kDegSpi;
  // The rake of 3 degrees moves the pole's anchorage back by 2 sin 3° ≈ 0.105 but leaves its
  // height at 3.5. The hound turns with the mast in height too, to 1 + 12 cos 3° ≈ 12.984.
  const t_vect3 A{float(-std::sin(r) * 2), 3.5f, 0};
  EXPECT_TRUE(Proches(PositionAncrageSpi(l, "MAST_PoleAnc"), A, 1e-5));
  EXPECT_TRUE(Proches(PositionAncrageSpi(l, "MAST_Hound"), {float(-12 * std::sin(r)), float(1 + 12 * std::cos(r)), 0},
                      1e-5));
  // At 40 degrees the pole of 5 reaches 5 cos 40° ≈ 3.83 forward and 5 sin 40° ≈ 3.21 towards
  // negative z. The clew is that same point with the sign of z changed.
  const t_vect3 E{float(A[0] + 5 * std::cos(40 * kDegSpi)), 3.5f, float(-5 * std::sin(40 * kDegSpi))};
  EXPECT_TRUE(Proches(BoutPole(l), E, 1e-4));
  EXPECT_TRUE(Proches(PositionAncrageSpi(l, "Clew"), {E[0], E[1], -E[2]}, 1e-5));
  EXPECT_EQ(BetaSpi(l), 90);
  const std::string d = des_scene_measure::LigneDescription(l);
  // Searching backwards from position 0 can match just at the start of the text, so this is a test
  // of the prefix. The margins lie between it and the 27 characters checked next.
  EXPECT_EQ(d.rfind("description=(Pole, MAST_Hound, Clew,0.01,0,0,", 0), 0u);
  EXPECT_EQ(d.substr(d.size() - 27), "0,0,Anc_1, , ,0.0, ,-50,90)");

  // At 90 degrees the pole points straight across: its end keeps the anchorage's x and y.
  s.f_SpiKwo_PoleAngle = 90;
  l.Clear();
  s.SaveToDES("Spi", &l);
  EXPECT_TRUE(Proches(BoutPole(l), {A[0], A[1], -5}, 1e-4));
}

TEST(SpiKwo, DesTextMatchesGolden) {
  t_SpiKwoOD s;
  RigSpi(s);
  s.f_MastRakeDegre = 3;
  s.SetAnglesTetiere(2, 1);
  TStringList l;
  s.SaveToDES("Spi", &l);
  // Binary mode hands the file's bytes to SetText unchanged. A file that cannot be opened gives an
  // empty text, and the comparison below then fails.
  std::ifstream f(std::string(TRIMORA_TEST_SOURCE_DIR) + "/data/spi_kwo_des.txt", std::ios::binary);
  std::stringstream texte;
  texte << f.rdbuf();
  TStringList attendu;
  attendu.SetText(texte.str());
  std::vector<std::string> lignes = attendu.Lines();
  lignes.push_back("");  // the text ends with an empty line
  EXPECT_EQ(l.Lines(), lignes);
  // The margins are floats written out with 15 significant digits, so 0.05 appears as
  // 0.0500000007450581. The 2 and 1 before them are the values given to SetAnglesTetiere.
  EXPECT_EQ(des_scene_measure::LigneDescription(l),
            "description=(Pole, MAST_Hound, Clew,0.01,2,1,0.0500000007450581,0.150000005960464,0,0,0,Anc_1, , ,0.0, "
            ",-50,90)");
  auto scene = des_scene_measure::Compiler(l);
  auto* placement = des_scene_measure::Placement(*scene, "Spi");
  ASSERT_NE(placement, nullptr);
  EXPECT_EQ(placement->pTriAncrages().f_RefAm, "POLE");
  EXPECT_EQ(placement->pTriAncrages().f_RefInterneAm, "ANC_1");
  EXPECT_EQ(des_scene_measure::Tube(*scene, "Pole")->pMat().f_RefPt1, "MAST_POLEANC");
  s.SaveToDES("Spi", nullptr);
}

TEST(SpiKwo, BuiltCornersSwingThePole) {
  t_SpiKwoOD s;
  RigSpi(s);
  s.f_MastRakeDegre = 3;
  CoinsSpi(s, 12.5f, 0);
  TStringList l;
  s.SaveToDES("Spi", &l);
  const t_vect3 A = PositionAncrageSpi(l, "MAST_PoleAnc");
  const t_vect3 H = PositionAncrageSpi(l, "MAST_Hound");
  const t_vect3 E = BoutPole(l);
  // The luff of 12.5 and the head margin of 0.15 are two sides of a triangle whose corner lies hm
  // ≈ 0.115 off the straight line to the hound. Along that line they cover about 12.4995 and
  // 0.0964; with the tack margin of 0.05 the distance comes to about 12.646.
  const double hm = std::sin(50 * kDegSpi) * 0.15;
  const double luff = std::sqrt(12.5 * 12.5 - hm * hm) + 0.05 + std::sqrt(0.15 * 0.15 - hm * hm);
  // The swung end has to meet two conditions at once: the pole keeps its length of 5 from its
  // anchorage, and the hound is exactly one luff distance away.
  EXPECT_NEAR(DistanceSpi(E, A), 5, 1e-4);
  EXPECT_NEAR(DistanceSpi(E, H), luff, 1e-4);
  EXPECT_LT(E[2], 0);  // still on the pole's side
  const double beta = BetaSpi(l);
  EXPECT_GE(beta, 0);
  EXPECT_LE(beta, 180);
  // An angle of 90 is also what is written when no other is found, so a value away from it shows
  // that the swing was taken into account.
  EXPECT_GT(std::fabs(beta - 90), 0.01);
  EXPECT_TRUE(Proches(PositionAncrageSpi(l, "Clew"), {E[0], E[1], -E[2]}, 1e-4));
  EXPECT_TRUE(des_scene_measure::SansNaN(l));

  // The foot moves the clew from the pole's end towards the other side.
  CoinsSpi(s, 12.5f, 3);
  l.Clear();
  s.SaveToDES("Spi", &l);
  const t_vect3 E2 = BoutPole(l);
  // With a foot of 0 the clew mirrored the pole's end; a foot of 3 places it 3 further along z, at
  // the same x and y.
  EXPECT_TRUE(Proches(PositionAncrageSpi(l, "Clew"), {E2[0], E2[1], E2[2] + 3}, 1e-4));
}

TEST(SpiKwo, SymmetricSwingGivesARightHeadBoardAngle) {
  // Pole straight forward: the swing stays in the centre plane and the two crossings
  // lie square to each other.
  t_SpiKwoOD s;
  RigSpi(s);
  s.f_SpiKwo_PoleAngle = 0;
  CoinsSpi(s, 12.5f, 0);
  TStringList l;
  s.SaveToDES("Spi", &l);
  // This 90 is the result of a calculation and is compared with a tolerance, unlike the exact 90
  // expected where no angle is found.
  EXPECT_NEAR(BetaSpi(l), 90, 1e-6);
  EXPECT_NEAR(BoutPole(l)[2], 0, 1e-5);
  EXPECT_NEAR(DistanceSpi(BoutPole(l), PositionAncrageSpi(l, "MAST_PoleAnc")), 5, 1e-4);
}

TEST(SpiKwo, PlaneNotReachedKeepsNinetyAndTheSwungPole) {
  // Hound just above the pole, pole across: the head-board circle stays off the centre plane.
  t_SpiKwoOD s;
  // Deck and roof stay at zero, so the pole is anchored at height 10 and the hound is at 10.5,
  // just 0.5 above it.
  s.f_SpiKwo_PoleHeight = 10;
  s.f_SpiKwo_I = 10.5f;
  s.f_SpiKwo_PoleLength = 5;
  s.f_SpiKwo_PoleAngle = 90;
  s.f_SpiKwo_SL = 5;
  CoinsSpi(s, 4.85f, 0);
  TStringList l;
  s.SaveToDES("Spi", &l);
  EXPECT_EQ(BetaSpi(l), 90);
  const t_vect3 E = BoutPole(l);
  EXPECT_NEAR(DistanceSpi(E, {0, 10, 0}), 5, 1e-4);
  EXPECT_GT(E[1], 10.01);  // swung up towards the hound
}

TEST(SpiKwo, FrontFaceCrossings) {
  t_SpiKwoOD s;
  RigSpi(s);
  t_polygone_3d face;
  face.ajouter({0.1f, 0, 0});
  face.ajouter({0.1f, 30, 0});
  s.f_poly3dFaceAvantMat = std::make_unique<t_polygone_3d>(face);
  TStringList l;
  s.SaveToDES("Spi", &l);
  // The heights are straight distances from the base, so each point is where a circle crosses the
  // face at x 0.1. The pole's circle has radius 2 around height 1.5 and crosses at about 3.4975;
  // the hound's has radius 12 around height 1 and crosses at about 12.9996.
  EXPECT_TRUE(Proches(PositionAncrageSpi(l, "MAST_PoleAnc"), {0.1f, float(1.5 + std::sqrt(4 - 0.01)), 0}, 1e-5));
  EXPECT_TRUE(Proches(PositionAncrageSpi(l, "MAST_Hound"), {0.1f, float(1 + std::sqrt(144 - 0.01)), 0}, 1e-5));

  face.vider();
  face.ajouter({0.1f, 0, 0});
  face.ajouter({0.1f, 1, 0});  // too short for either circle
  s.f_poly3dFaceAvantMat = std::make_unique<t_polygone_3d>(face);
  l.Clear();
  s.SaveToDES("Spi", &l);
  // Both crossings would lie far above the face's top at 1, so the positions at x 0 are used, as
  // for a sheet without a face.
  EXPECT_TRUE(Proches(PositionAncrageSpi(l, "MAST_PoleAnc"), {0, 3.5f, 0}, 1e-5));
  EXPECT_TRUE(Proches(PositionAncrageSpi(l, "MAST_Hound"), {0, 13, 0}, 1e-5));
}

TEST(SpiKwo, BadMeasurementsStayFinite) {
  struct Cas {
    const char* nom;
    void (*regler)(t_SpiKwoOD&);
  };
  // Each case removes one thing the geometry relies on. A luff of 2 under a J of 5 leaves no
  // height. A rake of 90 puts hound, anchorage and pole on one line, so they span no plane. A
  // hoist of 2.5 puts the hound at 3.5, right on the pole's anchorage. A luff of 40 is more than
  // the 5 + 9.5 that pole and mast can span.
  const Cas cas[] = {
      {"luff shorter than J", [](t_SpiKwoOD& s) { s.f_SpiKwo_I = 0; s.f_SpiKwo_SL = 2; }},
      {"pole along A-H", [](t_SpiKwoOD& s) { s.f_SpiKwo_PoleAngle = 0; s.f_SpiKwo_I = 1; s.f_SpiKwo_PoleHeight = 0;
                                              s.f_RoofHeight = 0; s.f_SpiKwo_PoleLength = 5; CoinsSpi(s, 10, 0);
                                              s.f_MastRakeDegre = 90; }},
      {"hound on the pole", [](t_SpiKwoOD& s) { s.f_SpiKwo_I = 2.5f; s.f_RoofHeight = 0.5f; s.f_SpiKwo_PoleHeight = 2;
                                                 s.f_WaterlineToDeckAtMastPos = 1; CoinsSpi(s, 10, 0); }},
      {"no triangle", [](t_SpiKwoOD& s) { CoinsSpi(s, 40, 0); }},
      {"new sheet", [](t_SpiKwoOD& s) { s.raz(); }},
  };
  for (const Cas& c : cas) {
    t_SpiKwoOD s;
    RigSpi(s);
    c.regler(s);
    TStringList l;
    s.SaveToDES("Spi", &l);
    EXPECT_TRUE(des_scene_measure::SansNaN(l)) << c.nom;
    // The count is checked first because the next line indexes from the end. A closing brace as
    // the last line but one shows that the text was written to its end.
    ASSERT_GE(l.Count(), 2) << c.nom;
    EXPECT_EQ(l[l.Count() - 2], "}") << c.nom;
  }
  // Without a hoist the hound stays at the mast base.
  t_SpiKwoOD s;
  RigSpi(s);
  s.f_SpiKwo_I = 0;
  s.f_SpiKwo_SL = 2;
  TStringList l;
  s.SaveToDES("Spi", &l);
  // The mast base is the top of the roof, 1 + 0.5 = 1.5, and not the deck from which a known hoist
  // is counted.
  EXPECT_TRUE(Proches(PositionAncrageSpi(l, "MAST_Hound"), {0, 1.5f, 0}, 1e-5));
}

}  // namespace spi_kwo_test
