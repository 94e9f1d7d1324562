/*
 * Exercises t_AsyKwoOD, a measurement sheet filled either from distances taken on the boat or from
 * sail dimensions, chosen by f_ISBOATMEASUREMENT. The geometry tests set the sheet's fields, have
 * SaveToDES write scene text into a TStringList, then pass that list to Compiler and look up
 * anchors and tubes by name in the resulting scene. Other tests cover the XML round trip, the
 * spreadsheet rows, the values taken from the rig, and copying. The expected coordinates have x
 * forward from the mast, y up and z sideways.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "des_scene_measure.h"
#include "foundation/UnitConversionUnite.h"
#include "geometry/ke_polygones_3d.h"
#include "measure/sheets/UnitAsyKwoOD.h"
#include "measure/sheets/measurement_sheet_classes.h"

namespace asy_kwo_test {

using des_scene_measure::AncrageEn;
using des_scene_measure::Compiler;

// Saves the sheet under a scratch root and returns the name attributes in document order, so a
// comparison catches reordered keys as well as missing ones.
std::vector<std::string> ClesXML(const t_PriseCotesOD& p_feuille) {
  pugi::xml_document doc;
  pugi::xml_node racine = doc.append_child("TrmViewerProject");
  p_feuille.SaveToNodeXML(racine);
  std::vector<std::string> cles;
  for (pugi::xml_node n : racine.children()) cles.push_back(n.attribute("name").value());
  return cles;
}

// Returns the data of the first entry with this name. The "?" for an absent key keeps it distinct
// from a key saved with empty data.
std::string DonneeXML(const t_PriseCotesOD& p_feuille, const std::string& p_cle) {
  pugi::xml_document doc;
  pugi::xml_node racine = doc.append_child("TrmViewerProject");
  p_feuille.SaveToNodeXML(racine);
  for (pugi::xml_node n : racine.children())
    if (p_cle == n.attribute("name").value()) return n.attribute("data").value();
  return "?";
}

// Builds a project node holding only the given entries, so a test can feed the loader damaged text
// that SaveToNodeXML would not write.
void LireXML(t_PriseCotesOD& p_feuille, std::initializer_list<std::pair<const char*, const char*>> p_entrees) {
  pugi::xml_document doc;
  pugi::xml_node racine = doc.append_child("TrmViewerProject");
  for (const auto& [cle, data] : p_entrees) {
    pugi::xml_node n = racine.append_child("info");
    n.append_attribute("name") = cle;
    n.append_attribute("data") = data;
  }
  p_feuille.LoadFromNodeXML(racine);
}

// The boat-measured example: tack on the bowsprit, head on the mast line.
void ExempleBateau(t_AsyKwoOD& a) {
  a.f_J2 = 2;
  a.f_WaterlineToDeckAtTackAttachment = 1;
  a.f_WaterlineToDeckAtMastPos = 1.2f;
  a.f_RoofHeight = 0.3f;
  a.f_distamuredrisse = 10;
  a.f_distpoulieamure = 8;
  a.f_distpouliedrisse = 7;
}

// Returns the comma-separated field at a zero-based index. Field 0 still carries the
// "description=(" prefix, and the last field runs to the end of the string because substr clamps
// its length. The index must be below the number of fields: past the last comma, npos + 1 wraps to
// 0 and the search starts over.
std::string Champ(const std::string& p_description, size_t p_indice) {
  size_t debut = 0;
  for (size_t i = 0; i < p_indice; ++i) debut = p_description.find(',', debut) + 1;
  return p_description.substr(debut, p_description.find(',', debut) - debut);
}

TEST(AsyKwo, NewSheetDefaults) {
  // The class is registered before it is created by name; the tests that construct t_AsyKwoOD
  // directly skip this step.
  RegisterMeasurementSheetClasses();
  auto cree = CreerPriseCotesDeClasse("t_AsyKwoOD");
  auto* a = dynamic_cast<t_AsyKwoOD*>(cree.get());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->ClassName(), "t_AsyKwoOD");
  EXPECT_EQ(a->typeVoile(), "Asy");
  EXPECT_EQ(a->StrTypePC(), "Asy/Gen");
  EXPECT_EQ(a->f_AsyAttachments, 2);
  EXPECT_EQ(a->f_AsyAttachmentsHead, 2);
  EXPECT_EQ(a->f_MargeEcoute, 3.8f);
  EXPECT_EQ(a->f_directionEcoute, 0.3f);
  // The default angles are held in radians: 0.5235988 is 30 degrees and 0.3490659 is 20 degrees.
  // The spreadsheet and the scene description show them in degrees.
  EXPECT_EQ(a->f_angleEcouteRad, 0.5235988f);
  EXPECT_EQ(a->f_S_SheetingAngleRad, 0.3490659f);
  EXPECT_EQ(a->f_TetiereLongueur, 0.03f);
  EXPECT_TRUE(a->getIsBoatMeasurement());
  EXPECT_EQ(a->f_ISMEASUREDSAIL, 1);
  EXPECT_FALSE(a->GetEstimatedMeasurements());
}

TEST(AsyKwo, XmlKeysInOrderAnglesInRadians) {
  t_AsyKwoOD a;
  const std::vector<std::string> attendu = {
      "ISBOATMEASUREMENT", "ISMEASUREDSAIL", "COMMENT", "ModeIJPE", "identificateur", "B_HEADREFTOMASTBASE",
      "B_TACKREFTOMASTBASE", "B_TACKHEADDIST", "B_CLEWHEADDIST", "B_CLEWTACKDIST", "B_CLEWBOATCENTERLINEDIST",
      "B_HEADLENGTH", "B_HEADANGLE", "B_HEADTWIST", "B_TACKMARGIN", "B_HEADMARGIN", "B_CLEWMARGIN",
      "B_CLEWDEFINITIONMODE", "B_CLEWDEFINITIONSAILAREA", "B_CLEWDEFINITIONFOOTLENGTH", "B_CLEWDIR",
      "B_CLEWANGLE", "B_TACKREFOFFSET", "B_HEADREFOFFSET", "LUFF", "LEECH", "FOOT", "SHEETINGANGLE",
      "SAILATTACHMENTS", "SAILATTACHMENTSHEAD"};
  // Comparing whole vectors pins the order of the keys, not just their presence.
  EXPECT_EQ(ClesXML(a), attendu);
  EXPECT_NEAR(StrToReel(DonneeXML(a, "B_CLEWANGLE"), true, 0), 0.5235988, 1e-7);
  EXPECT_NEAR(StrToReel(DonneeXML(a, "SHEETINGANGLE"), true, 0), 0.3490659, 1e-7);

  // Every stored value comes back; unknown and damaged numbers take their defaults.
  a.f_COMMENT = "one\r\ntwo";
  a.f_identificateur = "Asy1";
  a.f_distpoulieBoatCenterLine = 1.25f;
  a.f_ClewDefinitionMode = 1;
  a.f_AsyAttachmentsHead = 1;
  a.f_S_SheetingAngleRad = 0.25f;
  pugi::xml_document doc;
  pugi::xml_node racine = doc.append_child("TrmViewerProject");
  a.SaveToNodeXML(racine);
  t_AsyKwoOD b;
  // The load reads the node still owned by doc, so doc has to stay alive until b is filled.
  b.LoadFromNodeXML(racine);
  EXPECT_EQ(b.f_COMMENT, a.f_COMMENT);
  EXPECT_EQ(b.f_identificateur, "Asy1");
  EXPECT_EQ(b.f_distpoulieBoatCenterLine, 1.25f);
  EXPECT_EQ(b.f_ClewDefinitionMode, 1);
  EXPECT_EQ(b.f_AsyAttachmentsHead, 1);
  EXPECT_EQ(b.f_S_SheetingAngleRad, 0.25f);

  t_AsyKwoOD c;
  // The fallback for unreadable text is not always the new-sheet default: the head length returns
  // to 0.03, but the clew margin becomes 0 instead of 3.8 and the tack attachment 0 instead of 2.
  LireXML(c, {{"B_HEADLENGTH", "abc"}, {"B_CLEWMARGIN", "abc"}, {"SAILATTACHMENTS", "x"}});
  EXPECT_EQ(c.f_TetiereLongueur, 0.03f);
  EXPECT_EQ(c.f_MargeEcoute, 0);
  EXPECT_EQ(c.f_AsyAttachments, 0);
}

TEST(AsyKwo, SpreadsheetRowsAndConditions) {
  t_AsyKwoOD a;
  TStringList noms;
  a.FillListeExcelVarsPriseCotes(noms);
  ASSERT_EQ(noms.Count(), 30);
  EXPECT_EQ(noms[5], "SailAttachments");
  EXPECT_EQ(noms[11], "BoatMeasurement_DistanceclewBlockTack");
  EXPECT_EQ(noms[23], "BoatMeasurement_ClewLateralAngle");
  EXPECT_EQ(noms[29], "SailMeasurement_SheetingAngle");
  // A row value is a variant, and std::get throws if it holds the other type, so these lines also
  // check that filled rows are numbers and blank rows are empty strings. Row 23 converts 0.5235988
  // rad to 30 degrees.
  EXPECT_NEAR(std::get<double>(a.GetExcelVarsPriseCotesValue(23)), 30, 1e-4);
  EXPECT_EQ(std::get<std::string>(a.GetExcelVarsPriseCotesValue(26)), "");  // luff of a boat sheet
  EXPECT_EQ(std::get<std::string>(a.GetExcelVarsPriseCotesValue(21)), "");  // foot target in area mode
  EXPECT_NEAR(std::get<double>(a.GetExcelVarsPriseCotesValue(13)), 0.03, 1e-7);
  // Valid rows run from 0 to 29; the index just past them gives an empty string.
  EXPECT_EQ(std::get<std::string>(a.GetExcelVarsPriseCotesValue(30)), "");
  // Switching to sail mode swaps which rows are filled: the sheeting angle in row 29 now shows 20,
  // while the boat clew angle in row 23 goes blank.
  a.f_ISBOATMEASUREMENT = 0;
  EXPECT_NEAR(std::get<double>(a.GetExcelVarsPriseCotesValue(29)), 20, 1e-4);
  EXPECT_EQ(std::get<std::string>(a.GetExcelVarsPriseCotesValue(23)), "");
}

TEST(AsyKwo, RigValuesByAttachment) {
  RigPlacementInfo rig;
  rig.I = 12;
  rig.J = 4;
  rig.I1 = 11;
  rig.J1 = 3;
  rig.I2 = 13;
  rig.J2 = 6;
  rig.WaterlineToDeckAtForestayPos = 0.9f;
  rig.WaterlineToDeckAtInnerstayPos = 1.0f;
  rig.WaterlineToDeckAtBowspritPos = 0.8f;
  struct Cas {
    int32_t tack, head;
    float I2, J2;
    float I2attendu, J2attendu, ht;
  };
  // Each row gives tack and head attachment, rig I2 and J2, then the expected I2, J2 and tack
  // height. The two fallbacks are independent: a zero I2 replaces only the head height (13 becomes
  // 12), while a zero J2 replaces both the tack position (6 becomes 4) and its deck height (0.8
  // becomes 0.9).
  const Cas cas[] = {
      {0, 0, 13, 6, 12, 4, 0.9f},  // forestay
      {1, 1, 13, 6, 11, 3, 1.0f},  // second stay
      {2, 2, 13, 6, 13, 6, 0.8f},  // bowsprit and spinnaker halyard
      {2, 2, 0, 6, 12, 6, 0.8f},   // no halyard height: I
      {2, 2, 13, 0, 13, 4, 0.9f},  // no bowsprit: J at the forestay height
  };
  for (const Cas& c : cas) {
    t_AsyKwoOD a;
    a.f_AsyAttachments = c.tack;
    a.f_AsyAttachmentsHead = c.head;
    RigPlacementInfo r = rig;
    r.I2 = c.I2;
    r.J2 = c.J2;
    a.MAJInfoPositionnementGeometry(r);
    EXPECT_EQ(a.f_I2, c.I2attendu) << c.tack << c.head;
    EXPECT_EQ(a.f_J2, c.J2attendu) << c.tack << c.head;
    EXPECT_EQ(a.f_WaterlineToDeckAtTackAttachment, c.ht) << c.tack << c.head;
    EXPECT_EQ(a.f_J, 4);
  }
}

TEST(AsyKwo, BoatBranchPutsTheHeadOnTheMastLine) {
  t_AsyKwoOD a;
  ExempleBateau(a);
  TStringList l;
  a.SaveToDES("Asy", &l);
  auto scene = Compiler(l);
  EXPECT_TRUE(AncrageEn(*scene, "AsyTackAnc", {2, 1, 0}));
  // The head is at x = 0 and 10 from the tack at (2, 1), so it rises sqrt(100 - 4) = 9.80 above
  // the tack, to y = 10.80.
  EXPECT_TRUE(AncrageEn(*scene, "MAST_Hound", {0, float(1 + std::sqrt(96.0)), 0}));
  auto* p = des_scene_measure::Placement(*scene, "Asy");
  ASSERT_NE(p, nullptr);
  // The compiled references are in upper case, although the anchors are looked up here in mixed
  // case.
  EXPECT_EQ(p->pTriAncrages().f_RefAm, "ASYTACKANC");
  EXPECT_EQ(p->pTriAncrages().f_RefDr, "MAST_HOUND");
  EXPECT_EQ(p->pTriAncrages().f_RefEc, "ASYCLEWANC");
  // The clew block lies on the sail's triangle: 8 from the tack, 7 from the head.
  auto* clew = dynamic_cast<t_Ancrage*>(des_scene_measure::Chercher(*scene, "AsyClewAnc"));
  ASSERT_NE(clew, nullptr);
  const t_vect3 C = clew->pAncrage().posi;
  EXPECT_NEAR(std::hypot(C[0] - 2, C[1] - 1), 8, 1e-4);
  // Circles of radius 8 around the tack and 7 around the head meet at about x = -4.6 and x = 6.3.
  // This check demands the point aft of the tack.
  EXPECT_LT(C[0], 2);
  EXPECT_TRUE(des_scene_measure::SansNaN(l));
  EXPECT_EQ(l[l.Count() - 2], "}");
  EXPECT_EQ(l[0], "{REPEREMAT");
  EXPECT_EQ(l[1], "nom=REF_Asy");
}

TEST(AsyKwo, CentreLineOffsetLargerThanTheClewTackDistance) {
  t_AsyKwoOD a;
  ExempleBateau(a);
  // An offset of 3 with a clew-tack distance of 2 would need the root of 4 - 9. The remaining
  // length is taken as 0, so the clew keeps the tack's x and y and the full offset of 3 goes into
  // z.
  a.f_distpoulieBoatCenterLine = 3;
  a.f_distpoulieamure = 2;
  TStringList l;
  a.SaveToDES("Asy", &l);
  auto scene = Compiler(l);
  // No length left in the side plane: the clew block sits abreast of the tack.
  EXPECT_TRUE(AncrageEn(*scene, "AsyClewAnc", {2, 1, 3}));
  EXPECT_TRUE(des_scene_measure::SansNaN(l));
}

TEST(AsyKwo, BowspritTubeOnlyForwardOfJ) {
  struct Cas {
    float J, mastWidth;
    bool tube;
    float rayon;
  };
  // The tack is at J2 = 2, so a tube is expected for J = 1 but not for J = 2 or 3; equality counts
  // as no bowsprit. Both expected radii are an eighth of the mast width: 0.08 gives 0.01 and 0.2
  // gives 0.025.
  for (const Cas& c : {Cas{1, 0.08f, true, 0.01f}, Cas{1, 0.2f, true, 0.025f}, Cas{2, 0.2f, false, 0},
                       Cas{3, 0.2f, false, 0}}) {
    t_AsyKwoOD a;
    ExempleBateau(a);
    a.f_J = c.J;
    a.f_MastWidth = c.mastWidth;
    a.f_WaterlineToDeckAtForestayPos = 0.9f;
    TStringList l;
    a.SaveToDES("Asy", &l);
    auto scene = Compiler(l);
    t_Mat* m = des_scene_measure::Tube(*scene, "BowSprit");
    ASSERT_EQ(m != nullptr, c.tube) << c.J;
    // Rows without a tube stop here, since the checks below dereference m.
    if (!m) continue;
    EXPECT_NEAR(m->pMat().f_sectionsTube.get_element(0)[0], c.rayon, 1e-7);
    EXPECT_TRUE(des_scene_measure::Proches(m->pMat().posi, {c.J, 0.9f, 0}, 1e-5));
    // The tube starts at the forestay deck point (J, 0.9) and its induced end must land on the
    // tack anchor.
    EXPECT_TRUE(des_scene_measure::Proches(des_scene_measure::PointInduit(*scene, m, "Anc_1"), {2, 1, 0}, 1e-4));
  }
}

TEST(AsyKwo, ReferenceOffsetsAndMarginsInTheDescription) {
  t_AsyKwoOD a;
  ExempleBateau(a);
  a.f_TackRefOffset = 0.4f;
  a.f_MargeAmure = 0.1f;
  a.f_HeadRefOffset = 0.3f;
  a.f_MargeDrisse = 0.2f;
  TStringList l;
  a.SaveToDES("Asy", &l);
  const std::string d = des_scene_measure::LigneDescription(l);
  EXPECT_EQ(d.rfind("description=(AsyTackAnc, MAST_Hound, AsyClewAnc, ", 0), 0u);
  EXPECT_EQ(d.substr(d.size() - 7), ", , , )");
  // Field 10 is the sheeting angle in degrees, here the boat clew angle of 30; a sail sheet puts
  // its own 20 in the same place.
  EXPECT_NEAR(StrToReel(Champ(d, 10), true, -1), 30, 1e-5);
  // The tack offset and margin are added: 0.4 + 0.1 = 0.5.
  EXPECT_NEAR(StrToReel(Champ(d, 6), true, -1), 0.5, 1e-6);
  EXPECT_NEAR(StrToReel(Champ(d, 7), true, -1), 0.5, 1e-6);  // (H − HR)·V = the head offset
  EXPECT_NEAR(StrToReel(Champ(d, 8), true, -1), 3.8, 1e-6);
  auto scene = Compiler(l);
  EXPECT_NE(des_scene_measure::Tube(*scene, "TackRefOffset"), nullptr);
  EXPECT_NE(des_scene_measure::Tube(*scene, "HeadRefOffset"), nullptr);
}

TEST(AsyKwo, SailBranch) {
  t_AsyKwoOD a;
  a.f_ISBOATMEASUREMENT = 0;
  a.f_I2 = 12;
  a.f_J2 = 2;
  a.f_J = 2;
  a.f_WaterlineToDeckAtMastPos = 1.2f;
  a.f_WaterlineToDeckAtTackAttachment = 1;
  a.SetAnglesTetiere(5, 7);
  TStringList l;
  a.SaveToDES("Asy", &l);
  auto scene = Compiler(l);
  EXPECT_TRUE(AncrageEn(*scene, "AsyTackAnc", {2, 1, 0}));
  // In sail mode the head height is I2 above the deck at the mast, 12 + 1.2 = 13.2, and the anchor
  // is named MAST_Head instead of MAST_Hound.
  EXPECT_TRUE(AncrageEn(*scene, "MAST_Head", {0, 13.2f, 0}));
  // The clew is at the foot of the mast, moved sideways by 2 * tan(20°), about 0.73.
  EXPECT_TRUE(AncrageEn(*scene, "AsyClewAnc", {0, 1.2f, float(2 * std::tan(0.3490659))}));
  EXPECT_EQ(des_scene_measure::Chercher(*scene, "MAST_Hound"), nullptr);
  // The 5 and 7 come from SetAnglesTetiere. The head length is 0.01 and the margins are 0, so the
  // boat defaults of 0.03 and 3.8 do not reach a sail sheet's description.
  EXPECT_EQ(des_scene_measure::LigneDescription(l),
            "description=(AsyTackAnc, MAST_Head, AsyClewAnc, 0.01,5,7,0,0,0,0,20, , , )");

  // A head height of 0.0009 or a J2 of 0 leaves no sail to draw, and the list must then stay empty
  // rather than hold a partial block.
  for (auto [I2, J2] : {std::pair{0.0009f, 2.0f}, std::pair{12.0f, 0.0f}}) {
    a.f_I2 = I2;
    a.f_J2 = J2;
    TStringList rien;
    a.SaveToDES("Asy", &rien);
    EXPECT_EQ(rien.Count(), 0);
  }
  a.SaveToDES("Asy", nullptr);
}

TEST(AsyKwo, TargetOperations) {
  t_AsyKwoOD a;
  a.f_ClewDefinitionSurface = 80;
  a.f_ClewDefinitionFootLength = 6;
  struct Cas {
    int32_t mode, type;
    float valeur, seuil;
  };
  // The mode selects target type, value and tolerance together: 0 takes the area of 80, 1 the foot
  // length of 6. Mode 2 still asks for adjustment, but with a target value of 0.
  for (const Cas& c : {Cas{0, 0, 80, 0.01f}, Cas{1, 1, 6, 0.001f}, Cas{2, 0, 0, 0.001f}}) {
    a.f_ClewDefinitionMode = c.mode;
    EXPECT_TRUE(a.get_adjustForTargetParameter());
    EXPECT_EQ(a.GetTargetType(), c.type);
    EXPECT_EQ(a.GetTargetParameterValue(), c.valeur);
    EXPECT_EQ(a.GetTargetSeuil(), c.seuil);
  }
  // The variable adjusted to reach the target is the clew margin, so the setter overwrites
  // f_MargeEcoute.
  a.SetTargetVarToModify(4.5f);
  EXPECT_EQ(a.f_MargeEcoute, 4.5f);
  EXPECT_EQ(a.GetTargetVarToModify(), 4.5f);
}

TEST(AsyKwo, ValidationIsTheSpecificationCheckAlone) {
  t_AsyKwoOD a;
  a.f_distamuredrisse = 0;
  std::string erreurs;
  // A zero tack-head distance is still valid; implausible geometry is handled when the scene is
  // written, not here.
  EXPECT_TRUE(a.IsValid(erreurs));
  EXPECT_EQ(erreurs, "");
}

TEST(AsyKwo, InformationLinesCommentsAndEdges) {
  t_AsyKwoOD a;
  a.f_identificateur = "A1";
  TStringList commentaires;
  commentaires.Add("first");
  commentaires.Add("second");
  a.AjouteAuCommentaire(commentaires);
  EXPECT_EQ(a.f_COMMENT, "first\r\nsecond");
  TStringList info;
  info.Add("old");
  // The list is replaced, not extended: "old" disappears. The two-line comment remains a single
  // entry with its line break inside.
  a.SaveInfoComplementaires(info);
  EXPECT_EQ(info.Lines(), (std::vector<std::string>{"Commentaire : first\r\nsecond", "ISBOATMEASUREMENT : 1",
                                                     "ISMEASUREDSAIL : 1", "ModeIJPE : 0", "MeasurementID : A1"}));

  // A boat sheet has no measured edges and reports the default luff length; the sheet's own edge
  // lengths are used once the boat flag is 0.
  EXPECT_EQ(a.getSailEdgesMeasurements().luffLength, SailEdgesMeasurementsDefaut().luffLength);
  a.f_ISBOATMEASUREMENT = 0;
  a.f_S_LUFF = 14;
  a.f_S_LEECH = 13;
  a.f_S_FOOT = 7;
  const t_sailEdgesMeasurements m = a.getSailEdgesMeasurements();
  EXPECT_EQ(m.mode, 0);
  EXPECT_EQ(m.footMode, 1);
  EXPECT_EQ(m.leechMode, 0);
  EXPECT_EQ(m.luffLength, 14);
  EXPECT_EQ(m.leechLength, 13);
  EXPECT_EQ(m.footLength, 7);
  EXPECT_EQ(m.headLength, 0.01f);
  EXPECT_EQ(m.headTwist, 18);
}

TEST(AsyKwo, CopiesTakeTheFrontFaceAsTheirOwn) {
  t_AsyKwoOD a;
  ExempleBateau(a);
  a.f_COMMENT = "c";
  a.f_MargeEcoute = 2.5f;
  t_polygone_3d face;
  face.ajouter({0, 0, 0});
  face.ajouter({-0.5f, 20, 0});
  RigPlacementInfo rig;
  rig.poly3dFaceAvantMat = &face;
  a.MAJInfoPositionnementGeometry(rig);
  ASSERT_NE(a.f_poly3dFaceAvantMat, nullptr);
  // The sheet keeps its own copy of the polygon, so the caller's face, a local here, need not
  // outlive the call.
  EXPECT_NE(a.f_poly3dFaceAvantMat.get(), &face);

  auto copie = a.GetCopie();
  auto* b = dynamic_cast<t_AsyKwoOD*>(copie.get());
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->f_poly3dFaceAvantMat, nullptr);
  EXPECT_NE(b->f_poly3dFaceAvantMat.get(), a.f_poly3dFaceAvantMat.get());
  EXPECT_EQ(b->f_poly3dFaceAvantMat->Count(), 2);
  EXPECT_EQ(b->f_MargeEcoute, 2.5f);
  EXPECT_EQ(b->f_COMMENT, "c");
  EXPECT_EQ(b->f_distpouliedrisse, 7);

  t_AsyKwoOD sansFace;
  // Transferring from a sheet without a face must clear the one b already had, not leave the old
  // polygon in place.
  b->TransfererFrom(sansFace);
  EXPECT_EQ(b->f_poly3dFaceAvantMat, nullptr);
}

TEST(AsyKwo, BadMeasurementsGiveFiniteText) {
  const auto regler = std::vector<void (*)(t_AsyKwoOD&)>{
      [](t_AsyKwoOD& a) { a.f_distpoulieamure = 1; a.f_distpouliedrisse = 1; },  // no triangle
      [](t_AsyKwoOD& a) { a.f_tackRefToMastBase = 0.1f; },                         // shorter than the height
      [](t_AsyKwoOD& a) { a.f_distamuredrisse = 0; a.f_distpoulieamure = 0; a.f_distpouliedrisse = 0; },
      [](t_AsyKwoOD& a) { a.f_headRefToMastBase = 0.5f; },                         // circles apart
      [](t_AsyKwoOD& a) { a.f_J2 = 0; a.f_distamuredrisse = 0; },                  // head on the tack
  };
  // Each case damages a fresh copy of the boat example, so the faults do not add up, and the
  // printed index identifies the case.
  for (size_t i = 0; i < regler.size(); ++i) {
    t_AsyKwoOD a;
    ExempleBateau(a);
    regler[i](a);
    TStringList l;
    a.SaveToDES("Asy", &l);
    EXPECT_TRUE(des_scene_measure::SansNaN(l)) << i;
    // Besides requiring output, this keeps the Count() - 2 index below in range. Unlike a sail
    // sheet with J2 = 0, which writes nothing, a boat sheet with bad distances still writes a
    // closed block.
    ASSERT_GE(l.Count(), 2) << i;
    EXPECT_EQ(l[l.Count() - 2], "}") << i;
  }
}

}  // namespace asy_kwo_test
