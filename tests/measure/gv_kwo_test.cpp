/*
 * Checks the mainsail measurement sheet t_GvKwoOD from storage to drawing: XML, validation,
 * spreadsheet cells, information lines, attachment points, DES text and copies. The flag
 * f_ISBOATMEASUREMENT decides which fields count: the f_B_ values of a boat sheet, which is the
 * default, or the f_S_ values of a sail sheet. Points depend on the rig as well, so the tests hand
 * a RigPlacementInfo to MAJInfoPositionnementGeometry before they call CalculateAncPoints, mostly
 * through Exemple and Points. The fixture registers the sheet classes once, ahead of the test that
 * creates a sheet by class name. Two outputs are compared with golden files in the data directory.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace gv_kwo_test {

// Absolute tolerance on coordinates. Near 12, neighbouring floats lie about 1e-6 apart, so this
// leaves room for some ten rounding steps.
constexpr float kTol = 1e-5f;

// The file is read in binary so that the stream leaves line ends alone, and TStringList splits it
// just as it splits the text under test. A file that cannot be opened gives an empty text, which
// makes the comparison fail.
std::vector<std::string> LignesFichier(const std::string& p_nom) {
  std::ifstream f(std::string(TRIMORA_TEST_SOURCE_DIR) + "/data/" + p_nom, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  TStringList l;
  l.SetText(s.str());
  return l.Lines();
}

// Every stored field set to a value of its own.
void ToutRemplir(t_GvKwoOD& g) {
  // The text holds what storage can damage: characters that XML must escape, accented letters in
  // UTF-8 and a line break.
  g.f_COMMENT = "Reefs & battens < 3 \xC3\xA9t\xC3\xA9\r\nsecond line";
  // The flags take values other than those of a new sheet, so a key that is not read back shows up
  // as a difference.
  g.f_ISBOATMEASUREMENT = 0;
  g.f_ISMEASUREDSAIL = 1;
  g.f_ModeIJPE = 1;
  g.f_identificateur = "Mainsail2";
  // Each pass derives the next value, 1.25, 2.225, 3.8825 and so on, so no two of the 25 fields
  // are equal and two swapped keys cannot go unnoticed.
  float v = 1.25f;
  for (float* f : {&g.f_B_MAXLUFF, &g.f_B_MAXFOOT, &g.f_B_MAXLEECH, &g.f_B_BOOMANGLE, &g.f_B_CLEWMARGIN,
                   &g.f_B_HEADMARGIN, &g.f_B_SLIDESOFFSET, &g.f_B_CRANE, &g.f_B_TACKBACKSTAY,
                   &g.f_B_MAXLUFFTOTOPMAST, &g.f_B_HEAD, &g.f_B_SHEETINGANGLE, &g.f_S_LUFF, &g.f_S_LEECH,
                   &g.f_S_FOOT, &g.f_S_HEAD, &g.f_BS_LEECHROACHCAMBER, &g.f_BS_LEECHROACHCAMBERPOS, &g.f_M_88,
                   &g.f_M_78, &g.f_M_34, &g.f_M_12, &g.f_M_14, &g.f_M_P, &g.f_M_E}) {
    *f = v;
    v = v * 1.7f + 0.1f;
  }
  g.f_B_MeasurementMethod = 1;
  g.f_NomJauge = "ORC";
  g.f_SailSpecValues.Add("Full battens");
  // An empty value between two filled ones has to keep its place, because specification values are
  // matched to parameters by index.
  g.f_SailSpecValues.Add("");
  g.f_SailSpecValues.Add("2 reefs");
}

// Floats are compared exactly, so the text written must give back the same float. Rig placement
// and head angles are not compared here; the copy test checks some of them itself.
void ExpectMemesValeursStockees(const t_GvKwoOD& a, const t_GvKwoOD& b) {
  EXPECT_EQ(a.f_COMMENT, b.f_COMMENT);
  EXPECT_EQ(a.f_ISBOATMEASUREMENT, b.f_ISBOATMEASUREMENT);
  EXPECT_EQ(a.f_ISMEASUREDSAIL, b.f_ISMEASUREDSAIL);
  EXPECT_EQ(a.f_ModeIJPE, b.f_ModeIJPE);
  EXPECT_EQ(a.f_identificateur, b.f_identificateur);
  EXPECT_EQ(a.f_B_MAXLUFF, b.f_B_MAXLUFF);
  EXPECT_EQ(a.f_B_MAXFOOT, b.f_B_MAXFOOT);
  EXPECT_EQ(a.f_B_MAXLEECH, b.f_B_MAXLEECH);
  EXPECT_EQ(a.f_B_BOOMANGLE, b.f_B_BOOMANGLE);
  EXPECT_EQ(a.f_B_MeasurementMethod, b.f_B_MeasurementMethod);
  EXPECT_EQ(a.f_B_CLEWMARGIN, b.f_B_CLEWMARGIN);
  EXPECT_EQ(a.f_B_HEADMARGIN, b.f_B_HEADMARGIN);
  EXPECT_EQ(a.f_B_SLIDESOFFSET, b.f_B_SLIDESOFFSET);
  EXPECT_EQ(a.f_B_CRANE, b.f_B_CRANE);
  EXPECT_EQ(a.f_B_TACKBACKSTAY, b.f_B_TACKBACKSTAY);
  EXPECT_EQ(a.f_B_MAXLUFFTOTOPMAST, b.f_B_MAXLUFFTOTOPMAST);
  EXPECT_EQ(a.f_B_HEAD, b.f_B_HEAD);
  EXPECT_EQ(a.f_B_SHEETINGANGLE, b.f_B_SHEETINGANGLE);
  EXPECT_EQ(a.f_S_LUFF, b.f_S_LUFF);
  EXPECT_EQ(a.f_S_LEECH, b.f_S_LEECH);
  EXPECT_EQ(a.f_S_FOOT, b.f_S_FOOT);
  EXPECT_EQ(a.f_S_HEAD, b.f_S_HEAD);
  EXPECT_EQ(a.f_BS_LEECHROACHCAMBER, b.f_BS_LEECHROACHCAMBER);
  EXPECT_EQ(a.f_BS_LEECHROACHCAMBERPOS, b.f_BS_LEECHROACHCAMBERPOS);
  EXPECT_EQ(a.f_NomJauge, b.f_NomJauge);
  EXPECT_EQ(a.f_M_88, b.f_M_88);
  EXPECT_EQ(a.f_M_78, b.f_M_78);
  EXPECT_EQ(a.f_M_34, b.f_M_34);
  EXPECT_EQ(a.f_M_12, b.f_M_12);
  EXPECT_EQ(a.f_M_14, b.f_M_14);
  EXPECT_EQ(a.f_M_P, b.f_M_P);
  EXPECT_EQ(a.f_M_E, b.f_M_E);
  EXPECT_EQ(a.f_SailSpecValues.Lines(), b.f_SailSpecValues.Lines());
}

// The boat of the worked example: rake 0, mast width 0.2, roof 0.5, deck at the mast 1.0,
// tack 0.8 above the roof, P 10, E 4, no leech and a boom at 90 degrees.
void Exemple(t_GvKwoOD& g) {
  g.f_B_MAXLUFF = 10;
  g.f_B_MAXFOOT = 4;
  g.f_B_HEAD = 0.15f;
  RigPlacementInfo rig;
  rig.MastWidth = 0.2f;
  rig.RoofHeight = 0.5f;
  rig.WaterlineToDeckAtMastPos = 1.0f;
  rig.BASRoof = 0.8f;
  // Passes the rig to the sheet, which the point calculation reads later. The tack height follows
  // from it: 1.0 deck + 0.5 roof + 0.8 = 2.3. The leech is left as it is, so "no leech" holds only
  // if g comes in as a new sheet.
  g.MAJInfoPositionnementGeometry(rig);
}

// Holds the six output points of CalculateAncPoints, set to zero first.
struct t_points {
  t_vect3 amure{}, drisse{}, ecoute{}, basePotence{}, extPotence{}, basePataras{};
};

// p_avecAngle decides whether the clew is turned by the sheeting angle. It makes no difference
// while that angle is 0.
t_points Points(const t_GvKwoOD& g, bool p_avecAngle) {
  t_points p;
  g.CalculateAncPoints(p.amure, p.drisse, p.ecoute, p.basePotence, p.extPotence, p.basePataras, p_avecAngle);
  return p;
}

// quoi names the point in the failure message, since the three coordinates are checked one by one.
void ExpectPoint(const t_vect3& p, float x, float y, float z, const char* quoi) {
  EXPECT_NEAR(p[0], x, kTol) << quoi;
  EXPECT_NEAR(p[1], y, kTol) << quoi;
  EXPECT_NEAR(p[2], z, kTol) << quoi;
}

std::unique_ptr<t_polygone_3d> Face(std::initializer_list<t_vect3> p_points) {
  auto poly = std::make_unique<t_polygone_3d>();
  for (const t_vect3& p : p_points) poly->ajouter(p);
  return poly;
}

class GvKwo : public ::testing::Test {
protected:
  // Runs once before the first test of the suite, so that CreerPriseCotesDeClasse can find the
  // sheet by its class name.
  static void SetUpTestSuite() { RegisterMeasurementSheetClasses(); }
};

// ---- XML

TEST_F(GvKwo, EveryKeyRoundTripsThroughTheBlock) {
  t_GvKwoOD source;
  ToutRemplir(source);
  TMemoryStream flux;
  source.SaveToStream(flux);
  const std::string octets(flux.Bytes().begin(), flux.Bytes().end());
  EXPECT_NE(octets.find("\xE9t\xE9"), std::string::npos);  // CP1252 on disk
  EXPECT_NE(octets.find("&amp;"), std::string::npos);
  // Writing leaves the position at the end of the stream, so it must go back to 0 before the load.
  flux.SetPosition(0);
  // The sheet is created by name, as a loader would do it, and the cast checks that the name gives
  // this very class.
  auto lue = CreerPriseCotesDeClasse("t_GvKwoOD");
  auto* g = dynamic_cast<t_GvKwoOD*>(lue.get());
  ASSERT_NE(g, nullptr);
  g->LoadFromStream(flux);
  ExpectMemesValeursStockees(*g, source);
}

TEST_F(GvKwo, NewSheetTextMatchesGolden) {
  // Key order and the values of a new sheet: leech -1, boom angle 90.
  t_GvKwoOD g;
  g.f_SailSpecValues.Add("x");
  TMemoryStream flux;
  g.SaveToStream(flux);
  // The first 8 bytes of the stream come before the text and are left out of the comparison.
  const std::string octets(flux.Bytes().begin() + 8, flux.Bytes().end());
  TStringList l;
  l.SetText(octets);
  EXPECT_EQ(l.Lines(), LignesFichier("gv_kwo_new_sheet.xml"));
}

TEST_F(GvKwo, KeysAreMatchedCaseSensitively) {
  pugi::xml_document doc;
  // "b_p" differs from the real key only in case, so the luff stays 0 while "B_E" is read. The
  // number in SailSpecValue_1_Colour is the index of the value, so the list is filled up with an
  // empty entry at 0.
  ASSERT_TRUE(doc.load_string("<r><info name=\"b_p\" data=\"5\"/><info name=\"B_E\" data=\"4.5\"/>"
                              "<info name=\"SailSpecValue_1_Colour\" data=\"red\"/>"
                              "<info name=\"ISBOATMEASUREMENT\" data=\"x\"/></r>"));
  t_GvKwoOD g;
  g.LoadFromNodeXML(doc.document_element());
  EXPECT_EQ(g.f_B_MAXLUFF, 0);
  EXPECT_EQ(g.f_B_MAXFOOT, 4.5f);
  EXPECT_EQ(g.f_ISBOATMEASUREMENT, 0);  // does not parse: 0
  EXPECT_EQ(g.f_SailSpecValues.Lines(), (std::vector<std::string>{"", "red"}));
}

// ---- Validation

TEST_F(GvKwo, ValidationTable) {
  // One case: regler alters the prepared sheet, and erreurs is the exact expected text, with
  // labels joined by "; ". An empty text means that the sheet must be valid. The lambdas capture
  // nothing, which lets them convert to a plain function pointer.
  struct Cas {
    const char* nom;
    void (*regler)(t_GvKwoOD&);
    const char* erreurs;
  } cas[] = {
      {"new boat sheet", [](t_GvKwoOD&) {}, "P; E; Head"},
      {"leech -0.5", [](t_GvKwoOD& g) { g.f_B_MAXLEECH = -0.5f; }, ""},
      {"leech -0.4", [](t_GvKwoOD& g) { g.f_B_MAXLEECH = -0.4f; }, "Max leech"},
      {"leech 0.05", [](t_GvKwoOD& g) { g.f_B_MAXLEECH = 0.05f; }, "Max leech"},
      {"method 1, head margin P",
       [](t_GvKwoOD& g) {
         // Under method 1 the margins are taken off. A head margin of 10 on a P of 10 leaves a
         // final luff of 0, and a clew margin of 4 on an E of 4 leaves a final foot of 0, so both
         // are reported.
         g.f_B_MeasurementMethod = 1;
         g.f_B_HEADMARGIN = 10;
         g.f_B_CLEWMARGIN = 4;
       },
       "Final luff; Final foot"},
      {"method 0 ignores the margins",
       [](t_GvKwoOD& g) {
         // The same margins as in the case before, but under the default method 0 they are not
         // checked.
         g.f_B_HEADMARGIN = 10;
         g.f_B_CLEWMARGIN = 4;
       },
       ""},
      {"sail sheet, nothing given",
       [](t_GvKwoOD& g) {
         g.f_ISBOATMEASUREMENT = 0;
         // A sail sheet is checked on its four sides. The boat values stay filled in, and the
         // messages name the f_S_ fields only.
         g.f_S_LUFF = g.f_S_LEECH = g.f_S_FOOT = g.f_S_HEAD = 0;
       },
       "Luff; Leech; Foot; Head"},
      {"sail sheet, camber 5.5", [](t_GvKwoOD& g) {
         g.f_ISBOATMEASUREMENT = 0;
         g.f_BS_LEECHROACHCAMBER = 5.5f;
       },
       "Leech roach camber"},
      {"sail sheet, camber -5.5", [](t_GvKwoOD& g) {
         // The camber is limited in both directions, so -5.5 fails like 5.5 does.
         g.f_ISBOATMEASUREMENT = 0;
         g.f_BS_LEECHROACHCAMBER = -5.5f;
       },
       "Leech roach camber"},
      {"sail sheet, camber position 10.5", [](t_GvKwoOD& g) {
         g.f_ISBOATMEASUREMENT = 0;
         g.f_BS_LEECHROACHCAMBERPOS = 10.5f;
       },
       "Leech roach camber pos."},
  };
  for (const Cas& c : cas) {
    t_GvKwoOD g;
    // The first case is picked out by its name and keeps the bare defaults. Its leech of -1 means
    // "not given" and passes, so only P, E and Head are reported. The other cases start from a
    // valid sheet, so the change they make is the only cause of an error.
    if (std::string(c.nom) != "new boat sheet") {
      g.f_B_MAXLUFF = 10;
      g.f_B_MAXFOOT = 4;
      g.f_B_HEAD = 0.1f;
      g.f_S_LUFF = 10;
      g.f_S_LEECH = 10;
      g.f_S_FOOT = 4;
      g.f_S_HEAD = 0.1f;
    }
    // The change comes after the valid values, otherwise they would overwrite it.
    c.regler(g);
    std::string erreurs = "";
    EXPECT_EQ(g.IsValid(erreurs), std::string(c.erreurs).empty()) << c.nom;
    EXPECT_EQ(erreurs, c.erreurs) << c.nom;
  }
}

TEST_F(GvKwo, SpecificationCheckRunsOnlyAfterTheOwnChecks) {
  // Declared before the sheet, and so destroyed after it: the sheet is given a pointer to this
  // list.
  t_ListeSailSpec specs;
  auto spec = std::make_unique<t_SailSpec>();
  // The same name that typeVoile() returns for this sheet.
  spec->f_Name = "Mainsail";
  auto param = std::make_unique<t_SailSpecParam>();
  param->f_Name = "Battens";
  param->f_Mandatory = true;
  spec->f_ListeParams.Add(std::move(param));
  specs.Add(std::move(spec));
  t_GvKwoOD g;
  g.InitWithListeSailSpec(&specs, false);
  // Value and visibility flag go in as a pair, both at the index of the one parameter.
  g.f_SailSpecValues.Add("");
  g.f_SailSpecParamsVisible.ajouter(true);
  std::string erreurs;
  EXPECT_FALSE(g.IsValid(erreurs));
  // Battens is mandatory and empty already, but it is not mentioned while the sheet's own checks
  // fail.
  EXPECT_EQ(erreurs, "P; E; Head");
  g.f_B_MAXLUFF = 10;
  g.f_B_MAXFOOT = 4;
  g.f_B_HEAD = 0.1f;
  // Emptied so that the text shows the result of the next call alone.
  erreurs.clear();
  EXPECT_FALSE(g.IsValid(erreurs));
  EXPECT_EQ(erreurs, "Battens");
  g.f_SailSpecValues.SetStrings(0, "3");
  erreurs.clear();
  EXPECT_TRUE(g.IsValid(erreurs));
}

// ---- Spreadsheet, information, edges

TEST_F(GvKwo, SpreadsheetRows) {
  t_GvKwoOD g;
  TStringList noms;
  g.FillListeExcelVarsPriseCotes(noms);
  // The rows of this sheet run from 0 to 31, which is why asking for row 32 further down gives an
  // empty text.
  ASSERT_EQ(noms.Count(), 32);
  EXPECT_EQ(noms[0], "Comment");
  EXPECT_EQ(noms[26], "MeasurementRules_Girth7/8");
  EXPECT_EQ(noms[31], "MeasurementRules_E");
  g.f_COMMENT = "note";
  // GetExcelVarsValue counts four rows ahead of the sheet's own, so its row 4 is the sheet's row
  // 0, the comment.
  EXPECT_EQ(g.GetExcelVarsValue(4), t_ExcelVar(std::string("note")));
  // A new sheet: leech not given, so row 7 is empty and row 8 holds the boom angle.
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(7), t_ExcelVar(std::string()));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(8), t_ExcelVar(90.0));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(2), t_ExcelVar(int32_t(1)));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(9), t_ExcelVar(int32_t(0)));
  // Rows 18 and 24 belong to sail sheets and stay empty on a boat sheet. Both are filled further
  // down, once the flags are changed.
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(18), t_ExcelVar(std::string()));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(24), t_ExcelVar(std::string()));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(32), t_ExcelVar(std::string()));
  g.f_B_MAXLEECH = 0.1f;
  // The expected value is the float 0.1 widened to double, about 0.100000001, which is not equal
  // to the double 0.1.
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(7), t_ExcelVar(double(0.1f)));
  // Leech and boom angle exclude each other: as soon as a leech is given, the row of the angle is
  // empty.
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(8), t_ExcelVar(std::string()));
  // From here on the sheet describes a measured sail, so the boat rows such as 5 turn empty and
  // the f_S_ rows fill up.
  g.f_ISBOATMEASUREMENT = 0;
  g.f_ISMEASUREDSAIL = 1;
  g.f_S_LUFF = 9.5f;
  g.f_NomJauge = "ORC";
  g.f_BS_LEECHROACHCAMBERPOS = 0.001f;  // the camber rows need more than 0.001
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(5), t_ExcelVar(std::string()));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(18), t_ExcelVar(9.5));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(23), t_ExcelVar(std::string()));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(24), t_ExcelVar(std::string("ORC")));
  g.f_BS_LEECHROACHCAMBERPOS = 2;
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(23), t_ExcelVar(2.0));
  // The specification values follow the 32 rows.
  g.f_SailSpecValues.Add("v");
  // 4 leading rows + 32 rows of the sheet = 36 for the first specification value. Row 37 lies past
  // the last one and is empty.
  EXPECT_EQ(g.GetExcelVarsValue(36), t_ExcelVar(std::string("v")));
  EXPECT_EQ(g.GetExcelVarsValue(37), t_ExcelVar(std::string()));
}

TEST_F(GvKwo, InformationLines) {
  t_GvKwoOD g;
  g.f_COMMENT = "c";
  g.f_identificateur = "Main";
  TStringList l;
  // A leftover line, to show that the list is emptied before it is written. AjouteAuCommentaire
  // and SaveToDES, by contrast, append.
  l.Add("stale");
  g.SaveInfoComplementaires(l);
  EXPECT_EQ(l.Lines(), (std::vector<std::string>{"Comment: c", "ModeIJPE: 0", "identificateur: Main"}));
  g.f_ISBOATMEASUREMENT = 0;
  g.f_ISMEASUREDSAIL = 1;
  g.f_S_LUFF = 12.3456f;
  g.f_S_LEECH = 150.5f;
  g.f_S_FOOT = 2000;
  g.f_S_HEAD = 12345;
  g.f_M_88 = 0.1f;
  g.SaveInfoComplementaires(l);
  // 3 general lines + 4 for the sides of the sail + 7 for the measurement rules = 14.
  ASSERT_EQ(l.Count(), 14);
  // From 10 upwards the numbers keep five digits in all: 12.346, 150.50, 2000.0, 12345. Smaller
  // values stop at three decimals, as in 0.100.
  EXPECT_EQ(l[3], "Vizad measurements - Luff: 12.346");
  EXPECT_EQ(l[4], "Vizad measurements - Leech: 150.50");
  EXPECT_EQ(l[5], "Vizad measurements - Foot: 2000.0");
  EXPECT_EQ(l[6], "Vizad measurements - Head: 12345");
  EXPECT_EQ(l[7], "Measurement rules - Head width: 0.100");
  EXPECT_EQ(l[13], "Measurement rules - E: 0.000");
}

TEST_F(GvKwo, SailEdgesOfASailSheet) {
  t_GvKwoOD g;
  g.f_ISBOATMEASUREMENT = 0;
  g.f_S_LUFF = 11;
  g.f_S_LEECH = 11.5f;
  g.f_S_FOOT = 4.2f;
  g.f_S_HEAD = 0.2f;
  g.f_BS_LEECHROACHCAMBER = 0.3f;
  // Just below the limit of 0.001. The camber of 0.3 is still copied, but it is marked as not
  // defined.
  g.f_BS_LEECHROACHCAMBERPOS = 0.0009f;
  t_sailEdgesMeasurements m = g.getSailEdgesMeasurements();
  EXPECT_EQ(m.mode, 0);
  EXPECT_FALSE(m.luffGeo);
  EXPECT_FALSE(m.headGeo);
  EXPECT_EQ(m.footMode, 1);
  EXPECT_EQ(m.leechMode, 2);
  EXPECT_EQ(m.luffLength, 11);
  EXPECT_EQ(m.leechLength, 11.5f);
  EXPECT_EQ(m.footLength, 4.2f);
  EXPECT_EQ(m.headLength, 0.2f);
  EXPECT_EQ(m.clewThroatLength, 0);
  EXPECT_EQ(m.headTwist, 18);
  EXPECT_FALSE(m.leechRoachCamberDefined);
  EXPECT_EQ(m.leechRoachCamber, 0.3f);
  // The limit itself is enough here, whereas the spreadsheet rows need more than 0.001.
  g.f_BS_LEECHROACHCAMBERPOS = 0.001f;
  EXPECT_TRUE(g.getSailEdgesMeasurements().leechRoachCamberDefined);

  // A boat sheet keeps the default outline record.
  g.f_ISBOATMEASUREMENT = 1;
  // The f_S_ values are still set, but a boat sheet ignores them: the luff is the record's own 10,
  // not the 11 entered above.
  m = g.getSailEdgesMeasurements();
  EXPECT_EQ(m.mode, 1);
  EXPECT_EQ(m.luffLength, 10.0f);
  EXPECT_TRUE(m.leechRoachCamberDefined);
}

// ---- Attachment points (tolerance 1e-5)

TEST_F(GvKwo, AttachmentPointsWithoutAftFace) {
  t_GvKwoOD g;
  Exemple(g);
  const t_points p = Points(g, true);
  // The aft side of the mast is one mast width behind the origin, at x = -0.2, and aft is
  // negative. The head is 2.3 + 10 = 12.3 up. With the boom at 90 degrees the clew is level with
  // the tack, at -0.2 - 4 = -4.2. Crane lengths of 0 put both crane points on the head.
  ExpectPoint(p.amure, -0.2f, 2.3f, 0, "tack");
  ExpectPoint(p.drisse, -0.2f, 12.3f, 0, "head");
  ExpectPoint(p.ecoute, -4.2f, 2.3f, 0, "clew");
  ExpectPoint(p.basePotence, -0.2f, 12.3f, 0, "crane base");
  ExpectPoint(p.extPotence, -0.2f, 12.3f, 0, "crane end");
}

TEST_F(GvKwo, AttachmentPointsGivenLeechAndRake) {
  t_GvKwoOD g;
  Exemple(g);
  g.f_B_MAXLEECH = 10.5f;
  // Set after Exemple, whose boat has a rake of 0.
  g.f_MastRakeDegre = 3;
  const t_points p = Points(g, false);
  const float r = 3 * 3.14159265f / 180;
  // The rake moves the tack aft by 0.8 sin 3° = 0.042 to about -0.242, while its height stays 2.3
  // and is not shortened by the cosine. The head then lies 10 along the raked luff, at about
  // (-0.765, 12.286).
  ExpectPoint(p.amure, -0.8f * std::sin(r) - 0.2f, 2.3f, 0, "tack");
  ExpectPoint(p.drisse, p.amure[0] - 10 * std::sin(r), 2.3f + 10 * std::cos(r), 0, "head");
  const auto dist = [](const t_vect3& a, const t_vect3& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
  };
  // With a given leech the clew is found from its distances to head and tack, not from the boom
  // angle.
  EXPECT_NEAR(dist(p.ecoute, p.drisse), 10.5f, kTol);
  EXPECT_NEAR(dist(p.ecoute, p.amure), 4, kTol);
  // Two points satisfy both distances, one on each side of the luff, so the side has to be checked
  // separately.
  EXPECT_LT(p.ecoute[0], p.amure[0]);  // aft of the luff
}

TEST_F(GvKwo, TackOnTheAftFace) {
  // A straight vertical face from the roof gives the fall-back points.
  t_GvKwoOD g;
  Exemple(g);
  // The face starts at roof level, 1.0 + 0.5 = 1.5, and the tack 0.8 further up it is again at
  // 2.3.
  auto droite = Face({{-0.2f, 1.5f, 0}, {-0.2f, 20, 0}});
  RigPlacementInfo rig;
  rig.MastWidth = 0.2f;
  rig.RoofHeight = 0.5f;
  rig.WaterlineToDeckAtMastPos = 1.0f;
  rig.BASRoof = 0.8f;
  rig.poly3dFaceArriereMat = droite.get();
  g.MAJInfoPositionnementGeometry(rig);
  t_points p = Points(g, false);
  ExpectPoint(p.amure, -0.2f, 2.3f, 0, "tack");
  ExpectPoint(p.drisse, -0.2f, 12.3f, 0, "head");
  ExpectPoint(p.ecoute, -4.2f, 2.3f, 0, "clew");

  // A face bent aft at 7.3: the head lies 10 along the face from the tack.
  auto pliee = Face({{-0.2f, 1.5f, 0}, {-0.2f, 7.3f, 0}, {-0.8f, 15.3f, 0}});
  rig.poly3dFaceArriereMat = pliee.get();
  g.MAJInfoPositionnementGeometry(rig);
  p = Points(g, false);
  ExpectPoint(p.amure, -0.2f, 2.3f, 0, "tack");
  // The tack is 5 below the bend at 7.3, which leaves 5 of the luff of 10 for the upper segment.
  // That segment is about 8.022 long, so k is about 0.623 and the head lies near (-0.574, 12.286).
  const float k = 5.0f / std::hypot(0.6f, 8.0f);
  ExpectPoint(p.drisse, -0.2f - 0.6f * k, 7.3f + 8 * k, 0, "head");
  // The luff is the chord from tack to head; the clew makes the right angle there.
  const float L = std::hypot(p.drisse[0] - p.amure[0], p.drisse[1] - p.amure[1]);
  // The straight line across the bend is shorter than the 10 measured along the face, about 9.993.
  EXPECT_LT(L, 10.0f);
  EXPECT_NEAR(std::hypot(p.ecoute[0] - p.amure[0], p.ecoute[1] - p.amure[1]), 4, kTol);
  // The dot product of foot and luff is 0 when they meet at a right angle. Its tolerance is wider
  // because it sums products of lengths up to about 10.
  EXPECT_NEAR((p.ecoute[0] - p.amure[0]) * (p.drisse[0] - p.amure[0]) +
                  (p.ecoute[1] - p.amure[1]) * (p.drisse[1] - p.amure[1]),
              0, 1e-4f);

  // The polyline is a copy: the caller's may go, and the sheet's own may be handed back.
  pliee.reset();
  EXPECT_EQ(g.f_poly3dFaceArriereMat->Count(), 3);
  // The rig now points at the polyline that the sheet itself owns. The update has to copy it
  // before letting the old one go, otherwise it would read freed memory.
  rig.poly3dFaceArriereMat = g.f_poly3dFaceArriereMat.get();
  g.MAJInfoPositionnementGeometry(rig);
  ASSERT_NE(g.f_poly3dFaceArriereMat, nullptr);
  EXPECT_EQ(g.f_poly3dFaceArriereMat->Count(), 3);
  // A null pointer means that there is no face, and the sheet drops the copy it holds.
  rig.poly3dFaceArriereMat = nullptr;
  g.MAJInfoPositionnementGeometry(rig);
  EXPECT_EQ(g.f_poly3dFaceArriereMat, nullptr);
}

TEST_F(GvKwo, SheetingAngleTurnsTheClewAboutTheLuff) {
  t_GvKwoOD g;
  Exemple(g);
  g.f_B_SHEETINGANGLE = 10;
  const float a = 10 * 3.14159265f / 180;
  ExpectPoint(Points(g, false).ecoute, -4.2f, 2.3f, 0, "without");
  // Turning by 10 degrees about the vertical luff keeps the height and the foot of 4: x = -0.2 -
  // 3.939 = -4.139 and z = 0.695, on the positive side.
  ExpectPoint(Points(g, true).ecoute, -0.2f - 4 * std::cos(a), 2.3f, 4 * std::sin(a), "with");
}

TEST_F(GvKwo, CraneAndBackstayBase) {
  t_GvKwoOD g;
  Exemple(g);
  g.f_B_MAXLUFFTOTOPMAST = 0.5f;
  g.f_B_CRANE = 0.3f;
  g.f_B_TACKBACKSTAY = 1.5f;
  RigPlacementInfo rig;
  rig.MastWidth = 0.2f;
  rig.RoofHeight = 0.5f;
  rig.WaterlineToDeckAtMastPos = 1.0f;
  rig.BASRoof = 0.8f;
  rig.WaterlineToDeckAtStern = 0.9f;
  g.MAJInfoPositionnementGeometry(rig);
  const t_points p = Points(g, true);
  // The crane sits 0.5 above the head, at 12.3 + 0.5 = 12.8, and reaches 0.3 aft, from -0.2 to
  // -0.5.
  ExpectPoint(p.basePotence, -0.2f, 12.8f, 0, "crane base");
  ExpectPoint(p.extPotence, -0.5f, 12.8f, 0, "crane end");
  // From (-1.7, 2.3) along the line from the crane end, down to the stern's deck.
  ExpectPoint(p.basePataras, -1.7f - 1.2f * 1.4f / 10.5f, 0.9f, 0, "backstay base");
}

TEST_F(GvKwo, SailMeasurementPoints) {
  t_GvKwoOD g;
  Exemple(g);
  g.f_ISBOATMEASUREMENT = 0;
  g.f_S_LUFF = 9;
  g.f_S_FOOT = 3;
  // 15 is longer than 9 + 3, so the three sides cannot close.
  g.f_S_LEECH = 15;  // no triangle: the clew stays finite
  t_points p = Points(g, true);
  ExpectPoint(p.amure, -0.2f, 2.3f, 0, "tack");
  // A sail sheet uses its own luff: 2.3 + 9 = 11.3, although Exemple also set a boat luff of 10.
  // The crane points fall on this head.
  ExpectPoint(p.drisse, -0.2f, 11.3f, 0, "head");
  ExpectPoint(p.basePotence, -0.2f, 11.3f, 0, "crane base");
  ExpectPoint(p.extPotence, -0.2f, 11.3f, 0, "crane end");
  EXPECT_TRUE(std::isfinite(p.ecoute[0]) && std::isfinite(p.ecoute[1]));
  // The square root of 9² + 3² makes the angle at the tack a right one, so the clew is level with
  // it, at -0.2 - 3 = -3.2.
  g.f_S_LEECH = std::sqrt(81.0f + 9.0f);
  p = Points(g, true);
  ExpectPoint(p.ecoute, -3.2f, 2.3f, 0, "clew");
}

TEST_F(GvKwo, TriangleRoutines) {
  // The angle returned lies opposite the third side, hence 90 for 3, 4, 5.
  EXPECT_NEAR(angle_triangle_3_cotes_deg(3, 4, 5), 90, 1e-4);
  EXPECT_NEAR(angle_triangle_3_cotes_deg(1, 1, 1), 60, 1e-4);
  EXPECT_EQ(angle_triangle_3_cotes_deg(0.001f, 4, 5), 90);
  // The cosine rule would give (1 + 1 - 9) / 2 = -3.5, which is no cosine. Sides that do not
  // close, like a side of only 0.001, give 90 instead, so the result stays finite.
  EXPECT_EQ(angle_triangle_3_cotes_deg(1, 1, 3), 90);
  // The cosine rule for the third side: 9 + 16 - 24 cos 90° = 25, so 5.
  EXPECT_NEAR(cote_triangle_2_cotes_angle_deg(3, 4, 90), 5, 1e-5);
  EXPECT_NEAR(cote_triangle_2_cotes_angle_deg(1, 1, 60), 1, 1e-5);
  EXPECT_EQ(cote_triangle_2_cotes_angle_deg(2, 2, 0), 0);
  EXPECT_EQ(cote_triangle_2_cotes_angle_deg(0, 0, 90), 0);
}

// ---- DES text

TEST_F(GvKwo, DesTextMatchesGolden) {
  t_GvKwoOD g;
  Exemple(g);
  g.f_B_HEADMARGIN = 0.25f;
  g.f_B_CLEWMARGIN = 0.125f;
  g.f_B_SLIDESOFFSET = 0.05f;
  g.SetAnglesTetiere(12.5f, 18);
  TStringList l;
  // SaveToDES appends, so this line has to survive in front of the golden text.
  l.Add("before");
  g.SaveToDES("Main", &l);
  std::vector<std::string> attendu = LignesFichier("gv_kwo_des.txt");
  attendu.insert(attendu.begin(), "before");
  attendu.push_back("");  // the text ends with an empty line
  EXPECT_EQ(l.Lines(), attendu);
  // A null list is accepted and nothing is written.
  g.SaveToDES("Main", nullptr);
}

TEST_F(GvKwo, SailSheetWritesNoMarginsInDes) {
  t_GvKwoOD g;
  Exemple(g);
  // The margins are filled in on purpose: only the sheet type keeps them out of the text.
  g.f_B_HEADMARGIN = 0.25f;
  g.f_B_CLEWMARGIN = 0.125f;
  g.f_B_SLIDESOFFSET = 0.05f;
  g.f_ISBOATMEASUREMENT = 0;
  g.f_S_LUFF = 9;
  g.f_S_FOOT = 3;
  g.f_S_LEECH = 9.5f;
  g.f_S_HEAD = 0.2f;
  TStringList l;
  g.SaveToDES("M", &l);
  ASSERT_EQ(l.Count(), 38);
  EXPECT_EQ(l[36], "}");
  // The long number is the head width, the float 0.2 widened to double and written with 15 digits.
  EXPECT_EQ(l[34], "description=(MAST_TackAnc, MAST_HeadAnc, BOOM_ClewAnc,0.200000002980232,0,0,0,0,0,0,0, , , ,0, ,"
                   "0,0,0,0, , ,0,0,0,0,1)");
}

// ---- Rig values, comments, copies

TEST_F(GvKwo, CommentsAndResets) {
  t_GvKwoOD g;
  TStringList l;
  l.Add("Q1: a");
  l.Add("Q2: b");
  g.AjouteAuCommentaire(l);
  // The first text goes in without a leading line break. The second call puts one between the old
  // comment and the new lines, and repeated lines are kept.
  EXPECT_EQ(g.f_COMMENT, "Q1: a\r\nQ2: b");
  g.AjouteAuCommentaire(l);
  EXPECT_EQ(g.f_COMMENT, "Q1: a\r\nQ2: b\r\nQ1: a\r\nQ2: b");

  g.f_identificateur = "Main";
  g.f_GeneralVar_UserName = "kept";
  g.f_B_MAXLEECH = 3;
  // Puts the sheet's values back to those of a new sheet, which for the leech is -1 and for the
  // boom angle 90, not 0. The user name is left alone.
  g.raz();
  EXPECT_EQ(g.f_identificateur, "");
  EXPECT_EQ(g.f_COMMENT, "");
  EXPECT_EQ(g.f_B_MAXLEECH, -1);
  EXPECT_EQ(g.f_B_BOOMANGLE, 90);
  EXPECT_EQ(g.f_GeneralVar_UserName, "kept");
  EXPECT_EQ(g.typeVoile(), "Mainsail");
  EXPECT_EQ(g.StrTypePC(), "Gv kwo");
  EXPECT_TRUE(g.getIsBoatMeasurement());
  EXPECT_FALSE(g.GetEstimatedMeasurements());
  g.f_ModeIJPE = 1;
  EXPECT_TRUE(g.GetEstimatedMeasurements());
}

TEST_F(GvKwo, CopiesAndOtherKinds) {
  t_GvKwoOD source;
  Exemple(source);
  // Called after Exemple because it overwrites the boat values set there.
  ToutRemplir(source);
  auto face = Face({{0, 0, 0}, {0, 5, 0}});
  RigPlacementInfo rig;
  rig.poly3dFaceArriereMat = face.get();
  // ExpectMemesValeursStockees does not look at rig values, head angles or the polyline, so these
  // are checked one by one below.
  rig.MastBend = 0.3f;
  source.MAJInfoPositionnementGeometry(rig);
  source.SetAnglesTetiere(5, 6);

  auto copie = source.GetCopie();
  auto* g = dynamic_cast<t_GvKwoOD*>(copie.get());
  ASSERT_NE(g, nullptr);
  ExpectMemesValeursStockees(*g, source);
  EXPECT_EQ(g->f_MastBend, 0.3f);
  EXPECT_EQ(g->f_TetiereTwist, 6);
  ASSERT_NE(g->f_poly3dFaceArriereMat, nullptr);
  EXPECT_NE(g->f_poly3dFaceArriereMat.get(), source.f_poly3dFaceArriereMat.get());
  // Adding a point to the source must not reach the copy, which keeps its own two points.
  source.f_poly3dFaceArriereMat->ajouter({1, 1, 1});
  EXPECT_EQ(g->f_poly3dFaceArriereMat->Count(), 2);

  // A source without polyline frees the copy's.
  t_GvKwoOD sans;
  g->TransfererFrom(sans);
  EXPECT_EQ(g->f_poly3dFaceArriereMat, nullptr);

  // From another kind, the base fields only.
  t_GvKwoOD cible;
  cible.f_B_MAXLUFF = 7;
  // A sheet of another class. Only the fields of the common base can be taken over, so the luff of
  // 7 stays.
  t_PriseCotesODOpaque autre("t_GeKwoOD");
  autre.f_identificateur = "Genoa";
  autre.f_idVoile = 3;
  cible.TransfererFrom(autre);
  EXPECT_EQ(cible.f_identificateur, "Genoa");
  EXPECT_EQ(cible.f_idVoile, 3);
  EXPECT_EQ(cible.f_B_MAXLUFF, 7);
}

TEST_F(GvKwo, NewSheetTakesTheLibraryMeasurementMethod) {
  t_ListeSailSpec specs;
  specs.f_DefaultMeasurementMethod = 1;
  t_GvKwoOD g;
  // The last argument tells whether the sheet is new. An existing sheet keeps its method, whatever
  // the library's default is.
  g.InitWithListeSailSpec(&specs, false);
  EXPECT_EQ(g.f_B_MeasurementMethod, 0);
  g.InitWithListeSailSpec(&specs, true);
  EXPECT_EQ(g.f_B_MeasurementMethod, 1);
  // -1 means that the library sets no default, so even a new sheet keeps the method it has.
  specs.f_DefaultMeasurementMethod = -1;
  g.f_B_MeasurementMethod = 0;
  g.InitWithListeSailSpec(&specs, true);
  EXPECT_EQ(g.f_B_MeasurementMethod, 0);
}

TEST_F(GvKwo, OlderFilesTakeTheMastheadValues) {
  t_GvKwoOD g;
  // Three different values, so that a mix-up between the fields of the result would show.
  g.f_B_MAXLUFFTOTOPMAST = 1;
  g.f_B_TACKBACKSTAY = 2;
  g.f_B_CRANE = 3;
  t_cotesGvDuBateau c;
  ASSERT_TRUE(g.GetCotesGvDuBateau(c));
  EXPECT_EQ(c.MaxLuffToTopMast, 1);
  EXPECT_EQ(c.TackToBackStay, 2);
  EXPECT_EQ(c.CraneLength, 3);
}

}  // namespace gv_kwo_test
