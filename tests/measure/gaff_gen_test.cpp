/*
 * Checks the gaff sail measurement sheet from several sides: validation, corner geometry, DES
 * text, spreadsheet rows, XML and copying. Most tests start from one small example boat whose
 * corners can be worked out by hand, change a length or an angle, and ask the sheet for its four
 * corners again. The DES test goes one step further and compiles the written text back into a
 * scene, whose anchors must agree with those same computed corners. The corners are recomputed
 * from the fields at each call, so a test can change one field and simply ask again.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "des_scene_measure.h"
#include "foundation/UnitConversionUnite.h"
#include "geometry/ke_polygones_3d.h"
#include "measure/sheets/UnitGaffGenOD.h"
#include "measure/sheets/measurement_sheet_classes.h"

namespace gaff_gen_test {

using des_scene_measure::Proches;

// The mast of the examples: no rake, 0.2 deep, boom 1 above a roof 0.5 above a deck at 1.
void MatGaff(t_GaffGenOD& g) {
  // With these values the tack sits 0.2 aft of the mast axis at height 1 + 0.5 + 1 = 2.5, the base
  // for the expected points below.
  g.f_MastWidth = 0.2f;
  g.f_BASRoof = 1;
  g.f_RoofHeight = 0.5f;
  g.f_WaterlineToDeckAtMastPos = 1;
}

struct PointsGaff {
  t_vect3 amure{}, gorge{}, ecoute{}, pic{};
};

// The sheet is const and fills the four references, so the result reflects the field values at the
// moment of the call.
PointsGaff Points(const t_GaffGenOD& g) {
  PointsGaff p;
  g.CalculateAncPoints(p.amure, p.gorge, p.ecoute, p.pic, false);
  return p;
}

// Both angles are measured from the upward vertical: the boom at 90 is level, while the gaff at 60
// rises by 3 * cos(60) = 1.5 over its length.
void ExempleBateauGaff(t_GaffGenOD& g) {
  MatGaff(g);
  g.f_B_LuffStraightLength = 5;
  g.f_B_FootStraightLength = 4;
  g.f_B_BoomAngleVsVertDeg = 90;
  g.f_B_HeadStraightLength = 3;
  g.f_B_HeadAngleVsVertDeg = 60;
}

TEST(GaffGen, NewSheetReportsEveryMissingValueInOrder) {
  RegisterMeasurementSheetClasses();
  auto cree = CreerPriseCotesDeClasse("t_GaffGenOD");
  auto* g = dynamic_cast<t_GaffGenOD*>(cree.get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->typeVoile(), "Gaff sail");
  EXPECT_EQ(g->StrTypePC(), "Gaff/Gen");
  // 100000 marks an angle that was not given. A plain 0 could not do that, since it is a valid
  // angle.
  EXPECT_EQ(g->f_B_BoomAngleVsVertDeg, 100000);
  EXPECT_EQ(g->f_B_HeadAngleVsVertDeg, 100000);
  std::string erreurs;
  EXPECT_FALSE(g->IsValid(erreurs));
  EXPECT_EQ(erreurs,
            "Tack to throat; Tack to clew; Clew to throat or boom angle; Throat to peak; Gaff angle or clew to peak "
            "or tack to peak");
}

// Each row adjusts a fresh sheet and gives the exact error text. An empty text also means that
// IsValid must return true.
TEST(GaffGen, ValidationTable) {
  struct Cas {
    void (*regler)(t_GaffGenOD&);
    const char* erreurs;
  };
  const Cas cas[] = {
      {[](t_GaffGenOD& g) {
         // On a sail sheet the S fields are the ones checked. A head of 0.0004 counts as missing
         // although it is not zero.
         g.f_ISBOATMEASUREMENT = 0;
         g.f_S_LUFF = g.f_S_FOOT = g.f_S_CLEWTHROAT = g.f_S_LEECH = 1;
         g.f_S_HEAD = 0.0004f;
       },
       "Head"},
      {[](t_GaffGenOD& g) { ExempleBateauGaff(g); }, ""},
      {[](t_GaffGenOD& g) {
         ExempleBateauGaff(g);
         // The limits themselves are accepted, so both +360 and -360 pass.
         g.f_B_BoomAngleVsVertDeg = 360;
         g.f_B_HeadAngleVsVertDeg = -360;
       },
       ""},
      {[](t_GaffGenOD& g) {
         ExempleBateauGaff(g);
         // Just past the limit in either direction is refused, for the twist as well as for the
         // boom angle.
         g.f_B_BoomAngleVsVertDeg = 360.001f;
         g.f_B_HeadTwistDeg = -360.001f;
       },
       "Clew to throat or boom angle; Gaff twist"},
      {[](t_GaffGenOD& g) {
         // A length can stand in for an angle: clew to throat replaces the boom angle and tack to
         // peak replaces the gaff angle, so both may stay at 100000.
         ExempleBateauGaff(g);
         g.f_B_BoomAngleVsVertDeg = 100000;
         g.f_B_ClewThroatStraightLength = 6;
         g.f_B_HeadAngleVsVertDeg = 100000;
         g.f_B_TackToPeakStraightLength = 7;
       },
       ""},
  };
  for (const Cas& c : cas) {
    t_GaffGenOD g;
    c.regler(g);
    std::string erreurs;
    EXPECT_EQ(g.IsValid(erreurs), std::string(c.erreurs).empty()) << c.erreurs;
    EXPECT_EQ(erreurs, c.erreurs);
  }
}

TEST(GaffGen, TackAndThroatOnTheMastLine) {
  t_GaffGenOD g;
  MatGaff(g);
  g.f_B_LuffStraightLength = 5;
  PointsGaff p = Points(g);
  EXPECT_TRUE(Proches(p.amure, {-0.2f, 2.5f, 0}, 1e-5));
  EXPECT_TRUE(Proches(p.gorge, {-0.2f, 7.5f, 0}, 1e-5));

  // With rake, the tack moves aft by sin(5°) * 1 = 0.087 but keeps its height of 2.5. The throat
  // lies 5 further along the raked line, so its aft shift uses 1 + 5 = 6 and its height is 2.5 + 5
  // * cos(5°) = 7.481.
  g.f_MastRakeDegre = 5;
  p = Points(g);
  const double r = 5 * std::numbers::pi / 180;
  EXPECT_TRUE(Proches(p.amure, {float(-std::sin(r) - 0.2), 2.5f, 0}, 1e-5));
  EXPECT_TRUE(Proches(p.gorge, {float(-std::sin(r) * 6 - 0.2), float(2.5 + 5 * std::cos(r)), 0}, 1e-5));
}

TEST(GaffGen, ClewFromTwoCirclesOrTheBoomAngle) {
  t_GaffGenOD g;
  ExempleBateauGaff(g);
  // Luff 5 and foot 4 at a right angle give a diagonal of sqrt(25 + 16), so the clew must land
  // level with the tack, 4 aft of it.
  g.f_B_ClewThroatStraightLength = float(std::sqrt(41.0));
  EXPECT_TRUE(Proches(Points(g).ecoute, {-4.2f, 2.5f, 0}, 1e-5));  // the aft meeting point
  // A zero length means not given, so the boom angle decides: at 60 degrees the clew rises by 4 *
  // cos(60) = 2, from 2.5 to 4.5.
  g.f_B_ClewThroatStraightLength = 0;
  g.f_B_BoomAngleVsVertDeg = 60;
  EXPECT_TRUE(Proches(Points(g).ecoute, {float(-0.2 - 4 * std::sin(std::numbers::pi / 3)), 4.5f, 0}, 1e-5));
  // 20 is more than 5 + 4 = 9, so no triangle closes.
  g.f_B_ClewThroatStraightLength = 20;  // circles apart: the boom angle again
  EXPECT_TRUE(Proches(Points(g).ecoute, {float(-0.2 - 4 * std::sin(std::numbers::pi / 3)), 4.5f, 0}, 1e-5));

  t_GaffGenOD s;
  MatGaff(s);
  s.f_ISBOATMEASUREMENT = 0;
  s.f_S_LUFF = 5;
  s.f_S_FOOT = 4;
  EXPECT_TRUE(Proches(Points(s).ecoute, {-4.2f, 2.5f, 0}, 1e-5));  // straight aft
}

TEST(GaffGen, PeakFromSpheresOrAlongTheTwistedGaff) {
  t_GaffGenOD g;
  ExempleBateauGaff(g);
  // sqrt(34) is the diagonal of luff 5 and head 3 at a right angle, which puts the peak level with
  // the throat at 7.5, 3 aft of it. The 60 degree gaff angle would give 9.0, so the length clearly
  // takes precedence.
  g.f_B_TackToPeakStraightLength = float(std::sqrt(34.0));
  EXPECT_TRUE(Proches(Points(g).pic, {-3.2f, 7.5f, 0}, 1e-5));
  g.f_B_TackToPeakStraightLength = 0;
  // The same peak reached from the clew: 1 forward and 5 up gives sqrt(1 + 25).
  g.f_B_LeechStraightLength = float(std::sqrt(26.0));  // from the clew (−4.2, 2.5)
  EXPECT_TRUE(Proches(Points(g).pic, {-3.2f, 7.5f, 0}, 1e-5));
  g.f_B_LeechStraightLength = 50;  // spheres apart: the gaff angle
  EXPECT_TRUE(Proches(Points(g).pic, {float(-0.2 - 3 * std::sin(std::numbers::pi / 3)), 9.0f, 0}, 1e-5));

  // A sail sheet has no gaff angle here, so the head runs level. Its twist is in radians and turns
  // the head out of the centre plane: 2 * sin(0.3) = 0.591 sideways.
  t_GaffGenOD s;
  MatGaff(s);
  s.f_ISBOATMEASUREMENT = 0;
  s.f_S_LUFF = 5;
  s.f_S_HEAD = 2;
  s.f_S_HEADTWIST = 0.3f;
  EXPECT_TRUE(Proches(Points(s).pic, {float(-0.2 - 2 * std::cos(0.3)), 7.5f, float(2 * std::sin(0.3))}, 1e-5));
}

TEST(GaffGen, AftFacePolyline) {
  t_GaffGenOD g;
  MatGaff(g);
  g.f_B_LuffStraightLength = 5;
  t_polygone_3d face;
  // The face starts at the roof point, height 1 + 0.5 = 1.5, which is the centre of the circle
  // used for the tack.
  face.ajouter({-0.2f, 1.5f, 0});
  face.ajouter({-0.3f, 4.5f, 0});  // ends below the throat: the luff circle misses it
  RigPlacementInfo rig;
  rig.poly3dFaceArriereMat = &face;
  rig.BASRoof = 1;
  rig.RoofHeight = 0.5f;
  rig.WaterlineToDeckAtMastPos = 1;
  rig.MastWidth = 0.2f;
  g.MAJInfoPositionnementGeometry(rig);
  const PointsGaff p = Points(g);
  // The tack where the face meets the circle of radius 1 about the roof point.
  EXPECT_NEAR(std::hypot(p.amure[0] + 0.2, p.amure[1] - 1.5), 1, 1e-4);
  // Past its last point the face is extended along the line from the tack to that point. The tack
  // is near (-0.233, 2.499), so the throat, 5 further on, comes out near (-0.400, 7.497).
  const double dx = -0.3 - p.amure[0], dy = 4.5 - p.amure[1];
  const double n = std::hypot(dx, dy);
  EXPECT_TRUE(Proches(p.gorge, {float(p.amure[0] + 5 * dx / n), float(p.amure[1] + 5 * dy / n), 0}, 1e-4));
}

TEST(GaffGen, DesTextAndItsScene) {
  t_GaffGenOD g;
  ExempleBateauGaff(g);
  g.f_B_TackToPeakStraightLength = float(std::sqrt(34.0));
  TStringList l;
  g.SaveToDES("Gaff1", &l);
  EXPECT_EQ(des_scene_measure::LigneDescription(l),
            "description=(MAST_TackAnc, MAST_GaffAnc, BOOM_ClewAnc,3,0,0,0,0,0,0,0, , , ,0, ,0,0,0,0, Gaff, "
            "PeakAnc,0,0,0,0,1)");
  EXPECT_EQ(l[0], "{REPEREMAT");
  EXPECT_EQ(l[1], "nom=REF_Gaff1");
  // The closing lines are counted from the end, so the test does not depend on how many elements
  // come before them.
  EXPECT_EQ(l[l.Count() - 3], "]");
  EXPECT_EQ(l[l.Count() - 2], "}");

  // Reading the text back shows that the written numbers and names really rebuild the computed
  // corners, which comparing strings alone would not.
  auto scene = des_scene_measure::Compiler(l);
  const PointsGaff p = Points(g);
  EXPECT_TRUE(des_scene_measure::AncrageEn(*scene, "MAST_TackAnc", p.amure));
  EXPECT_TRUE(des_scene_measure::AncrageEn(*scene, "MAST_GaffAnc", p.gorge));
  EXPECT_TRUE(des_scene_measure::AncrageEn(*scene, "BOOM_ClewAnc", p.ecoute));
  t_Mat* corne = des_scene_measure::Tube(*scene, "Gaff");
  ASSERT_NE(corne, nullptr);
  const t_pMat& b = corne->pMat();
  EXPECT_EQ(b.f_RefPt1, "MAST_GAFFANC");  // the reader upper-cases names
  EXPECT_EQ(b.teinte, (t_coulRGB{50, 50, 50}));
  // The tube's section is the gaff length over 75, here 3 / 75 = 0.04, and its far section is
  // offset by the same amount.
  EXPECT_NEAR(b.f_sectionsTube.get_element(0)[0], 3.0 / 75, 1e-6);
  EXPECT_NEAR(b.f_sectionsTube.get_element(1)[2], 3, 1e-5);
  EXPECT_NEAR(b.f_OffsetSectionsTube.get_element(1)[0], -3.0 / 75, 1e-6);
  ASSERT_EQ(b.listeNoms.Count(), 1);
  EXPECT_EQ(b.listeNoms[0], "PEAKANC");
  // The peak is not an anchor of its own but a point induced by the gaff tube, so it has to be
  // resolved through the tube.
  EXPECT_TRUE(Proches(des_scene_measure::PointInduit(*scene, corne, "Anc_1"), p.pic, 1e-4));
  auto* placement = des_scene_measure::Placement(*scene, "Gaff1");
  ASSERT_NE(placement, nullptr);
  EXPECT_EQ(placement->pTriAncrages().f_RefCo, "GAFF");
  // A null list must be accepted; the test passes if the call returns.
  g.SaveToDES("Gaff1", nullptr);
}

TEST(GaffGen, SailSheetEdgesInformationAndSpreadsheet) {
  t_GaffGenOD g;
  g.f_ISBOATMEASUREMENT = 0;
  g.f_S_LUFF = 5;
  g.f_S_FOOT = 4;
  g.f_S_CLEWTHROAT = 6.5f;
  g.f_S_LEECH = 7;
  g.f_S_HEAD = 3;
  g.f_S_HEADTWIST = 0.2f;
  g.f_COMMENT = "c";
  const t_sailEdgesMeasurements m = g.getSailEdgesMeasurements();
  EXPECT_EQ(m.mode, 1);
  EXPECT_TRUE(m.luffGeo);
  EXPECT_TRUE(m.headGeo);
  EXPECT_EQ(m.clewThroatLength, 6.5f);
  EXPECT_EQ(m.headLength, 3);
  EXPECT_EQ(m.headTwist, 0.2f);
  TStringList info;
  g.SaveInfoComplementaires(info);
  ASSERT_EQ(info.Count(), 6);
  EXPECT_EQ(info[0], "Comment: c");
  EXPECT_EQ(info[3], "Vizad measurements - Clew-Throat: " + ValeurInfoPriseCotes(6.5f));

  TStringList noms;
  g.FillListeExcelVarsPriseCotes(noms);
  ASSERT_EQ(noms.Count(), 20);
  EXPECT_EQ(noms[7], "BoatMeasurement_BoomAngle");
  EXPECT_EQ(noms[19], "SailMeasurement_HeadTwist");
  EXPECT_NEAR(std::get<double>(g.GetExcelVarsPriseCotesValue(19)), 0.2, 1e-7);
  g.f_ISBOATMEASUREMENT = 1;
  // Row 7 shows the boom angle only while no clew to throat length is given, even when the angle
  // is still the 100000 mark. Once the length is set, row 7 turns blank and row 8 carries the
  // length.
  EXPECT_NEAR(std::get<double>(g.GetExcelVarsPriseCotesValue(7)), 100000, 1e-3);
  g.f_B_ClewThroatStraightLength = 6;
  EXPECT_EQ(std::get<std::string>(g.GetExcelVarsPriseCotesValue(7)), "");
  EXPECT_NEAR(std::get<double>(g.GetExcelVarsPriseCotesValue(8)), 6, 1e-7);
  g.f_B_LeechStraightLength = 7;
  EXPECT_EQ(std::get<std::string>(g.GetExcelVarsPriseCotesValue(11)), "");
  info.Clear();
  g.SaveInfoComplementaires(info);
  EXPECT_EQ(info.Count(), 1);
}

TEST(GaffGen, XmlCopiesAndAppFilling) {
  t_GaffGenOD g;
  ExempleBateauGaff(g);
  g.f_identificateur = "G";
  g.f_S_HEADTWIST = 0.25f;
  pugi::xml_document doc;
  pugi::xml_node racine = doc.append_child("TrmViewerProject");
  g.SaveToNodeXML(racine);
  std::vector<std::string> cles;
  for (pugi::xml_node n : racine.children()) cles.push_back(n.attribute("name").value());
  // The order counts as well as the names. Some keys differ from their fields: the boom angle is
  // stored as B_BoomAngleVsHoriz, yet the value goes through unconverted and reads back as 90.
  const std::vector<std::string> attendu = {
      "ISBOATMEASUREMENT", "ISMEASUREDSAIL", "COMMENT", "ModeIJPE", "identificateur", "B_LuffStraightLength",
      "B_FootStraightLength", "B_BoomAngleVsHoriz", "B_ClewThroatStraightLength", "B_HeadTwist",
      "B_HeadStraightLength", "B_HeadAngle", "B_LeechStraightLength", "B_TackToPeakStraightLength", "S_LUFF",
      "S_FOOT", "S_CLEWTHROAT", "S_LEECH", "S_HEAD", "S_HEADTWIST"};
  EXPECT_EQ(cles, attendu);
  t_GaffGenOD lu;
  lu.LoadFromNodeXML(racine);
  EXPECT_EQ(lu.f_B_BoomAngleVsVertDeg, 90);
  EXPECT_EQ(lu.f_B_HeadAngleVsVertDeg, 60);
  EXPECT_EQ(lu.f_S_HEADTWIST, 0.25f);
  EXPECT_EQ(lu.f_identificateur, "G");

  t_polygone_3d face;
  face.ajouter({0, 0, 0});
  face.ajouter({0, 10, 0});
  // The sheet owns its mast face, so a copy must hold a polyline of its own and not share the
  // pointer.
  g.f_poly3dFaceArriereMat = std::make_unique<t_polygone_3d>(face);
  auto copie = g.GetCopie();
  auto* c = dynamic_cast<t_GaffGenOD*>(copie.get());
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->f_poly3dFaceArriereMat, nullptr);
  EXPECT_NE(c->f_poly3dFaceArriereMat.get(), g.f_poly3dFaceArriereMat.get());
  EXPECT_EQ(c->f_B_HeadStraightLength, 3);
  // Transferring from a sheet without a face must also clear the face the target already had.
  t_GaffGenOD vide;
  c->TransfererFrom(vide);
  EXPECT_EQ(c->f_poly3dFaceArriereMat, nullptr);

  g.f_ISBOATMEASUREMENT = 0;
  g.f_ISMEASUREDSAIL = 1;
  g.f_ModeIJPE = 1;
  g.FillWithAppProject(nullptr, nullptr, nullptr);
  EXPECT_EQ(g.f_ISBOATMEASUREMENT, 1);
  EXPECT_EQ(g.f_ISMEASUREDSAIL, 0);
  EXPECT_EQ(g.f_ModeIJPE, 0);
}

TEST(GaffGen, ContradictoryMeasurementsStayFinite) {
  t_GaffGenOD g;
  TStringList l;
  g.SaveToDES("G", &l);  // a new sheet: every length 0
  EXPECT_TRUE(des_scene_measure::SansNaN(l));
  ExempleBateauGaff(g);
  // 0.5 is shorter than the differences 5 - 4 = 1 and 5 - 3 = 2, so these circles lie one inside
  // the other and never meet. The text must still be finite and properly closed.
  g.f_B_ClewThroatStraightLength = 0.5f;
  g.f_B_TackToPeakStraightLength = 0.5f;
  g.f_B_LeechStraightLength = 0.5f;
  l.Clear();
  g.SaveToDES("G", &l);
  EXPECT_TRUE(des_scene_measure::SansNaN(l));
  EXPECT_EQ(l[l.Count() - 2], "}");
}

}  // namespace gaff_gen_test
