/*
 * Checks the genoa sheet apart from its DES text: storage, reset, validation, sail edges,
 * spreadsheet rows, library defaults, rig values, the target interface and copying. Helpers fill
 * the stored fields with distinct values and compare two sheets field by field, and the round
 * trip, reset and copy tests rely on them. The tests also separate the stored measurements from
 * working values, which reset and copying treat differently. Small tables of cases pin down the
 * limits and the special values that mean "not given".
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/ke_polygones_3d.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "platform/streams.h"

namespace ge_kwo_test {

// Read in binary and split by TStringList, the same way as the sheet's own text, so both sides get
// their line ends treated alike. A file that cannot be opened gives empty text, and the caller's
// comparison then fails.
std::vector<std::string> LignesFichierGe(const std::string& p_nom) {
  std::ifstream f(std::string(TRIMORA_TEST_SOURCE_DIR) + "/data/" + p_nom, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  TStringList l;
  l.SetText(s.str());
  return l.Lines();
}

// The order is fixed, so the same index means the same field in two sheets. A stored real that is
// missing here is neither filled nor compared by the tests. The pointers are valid only as long as
// the sheet lives.
std::vector<float*> ReelsStockes(t_GeKwoOD& g) {
  return {&g.f_B_TopToTackPtLuffMax, &g.f_B_TackPtToForestayDeckInter, &g.f_B_TOPROLLERFWD, &g.f_B_TOPROLLERAFT,
          &g.f_B_TOPCHAINPLATES, &g.f_B_TOPMASTSTEPROOF, &g.f_B_TACKROLLERFWD, &g.f_B_TACKROLLERAFT,
          &g.f_B_TACKTOMASTFWD, &g.f_B_TACKCHAINPLATES, &g.f_B_CENTERLINEROLLERFWD, &g.f_B_CENTERLINEROLLERAFT,
          &g.f_B_HOUNDTOPDISTANCE, &g.f_B_TACKMARGIN, &g.f_B_HEADMARGIN, &g.f_B_SHEETINGANGLE,
          &g.f_B_ClewDefDistanceRollerToRollerFwd, &g.f_B_ClewDefClewMargin, &g.f_B_ClewDefFoot, &g.f_B_ClewDefLP,
          &g.f_B_ClewDefClewHeight, &g.f_B_ClewDefSheetDir, &g.f_B_ClewDefSheetDirLatDeg, &g.f_B_HEAD,
          &g.f_B_BarberBlockPosL, &g.f_B_BarberBlockPosV, &g.f_B_BarberBlockPosS, &g.f_B_InhaulerAncPosL,
          &g.f_B_InhaulerAncPosV, &g.f_B_InhaulerAncPosS, &g.f_B_WinchPosL, &g.f_B_WinchPosV, &g.f_B_WinchPosS,
          &g.f_B_BarberCarPos, &g.f_S_LUFF, &g.f_S_LEECH, &g.f_S_FOOT, &g.f_S_LPSAIL, &g.f_S_OVERLAP,
          &g.f_S_TACKSET, &g.f_S_FOOTANGLE, &g.f_S_HEAD, &g.f_BS_LEECHROACHCAMBER, &g.f_BS_LEECHROACHCAMBERPOS,
          &g.f_M_LUFF, &g.f_M_LP, &g.f_M_HEAD_88, &g.f_M_78, &g.f_M_34, &g.f_M_12, &g.f_M_14};
}

// Every stored field set to a value of its own.
void ToutRemplirGe(t_GeKwoOD& g) {
  // Holds characters that XML must escape, accented UTF-8 letters and a CRLF, all of which have to
  // survive saving and loading.
  g.f_COMMENT = "Jib & roller < 3 \xC3\xA9t\xC3\xA9\r\nsecond line";
  g.f_ISBOATMEASUREMENT = 0;
  g.f_ISMEASUREDSAIL = 1;
  g.f_ModeIJPE = 1;
  g.f_identificateur = "Genoa2";
  float v = 1.25f;
  for (float* f : ReelsStockes(g)) {
    *f = v;
    // The values rise strictly (1.25, 1.725, 2.3425 and so on), so two swapped keys cannot go
    // unnoticed.
    v = v * 1.3f + 0.1f;
  }
  g.f_B_TACKREFMODE = 1;
  g.f_B_BarberAndInHauler = true;
  g.f_B_ClewDefMode = 2;
  g.f_B_ClewAttachmentType = 3;
  g.f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = true;
  g.f_B_BarberRingMeasurementMethod = 1;
  g.f_GenoaAttachments = 2;
  g.f_UseBoatMeasurementsForSailAttachmentsPosition = true;
  g.f_SailSpecValues.Add("Furler");
  // The empty entry in the middle checks that later values keep their position.
  g.f_SailSpecValues.Add("");
  g.f_SailSpecValues.Add("UV strip");
}

// Compares only what the sheet stores, not its working values. The index in the message is the
// position in ReelsStockes.
void ExpectMemesValeursGe(t_GeKwoOD& a, t_GeKwoOD& b) {
  EXPECT_EQ(a.f_COMMENT, b.f_COMMENT);
  EXPECT_EQ(a.f_ISBOATMEASUREMENT, b.f_ISBOATMEASUREMENT);
  EXPECT_EQ(a.f_ISMEASUREDSAIL, b.f_ISMEASUREDSAIL);
  EXPECT_EQ(a.f_ModeIJPE, b.f_ModeIJPE);
  EXPECT_EQ(a.f_identificateur, b.f_identificateur);
  const auto ra = ReelsStockes(a);
  const auto rb = ReelsStockes(b);
  for (size_t i = 0; i < ra.size(); ++i) EXPECT_EQ(*ra[i], *rb[i]) << "real " << i;
  EXPECT_EQ(a.f_B_TACKREFMODE, b.f_B_TACKREFMODE);
  EXPECT_EQ(a.f_B_BarberAndInHauler, b.f_B_BarberAndInHauler);
  EXPECT_EQ(a.f_B_ClewDefMode, b.f_B_ClewDefMode);
  EXPECT_EQ(a.f_B_ClewAttachmentType, b.f_B_ClewAttachmentType);
  EXPECT_EQ(a.f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline,
            b.f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline);
  EXPECT_EQ(a.f_B_BarberRingMeasurementMethod, b.f_B_BarberRingMeasurementMethod);
  EXPECT_EQ(a.f_GenoaAttachments, b.f_GenoaAttachments);
  EXPECT_EQ(a.f_UseBoatMeasurementsForSailAttachmentsPosition, b.f_UseBoatMeasurementsForSailAttachmentsPosition);
  EXPECT_EQ(a.f_SailSpecValues.Lines(), b.f_SailSpecValues.Lines());
}

std::unique_ptr<t_GeKwoOD> LireXML(const std::string& p_infos) {
  pugi::xml_document doc;
  // A non-fatal check, because GoogleTest's fatal ones cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(doc.load_string(("<r>" + p_infos + "</r>").c_str()));
  auto g = std::make_unique<t_GeKwoOD>();
  g->LoadFromNodeXML(doc.document_element());
  return g;
}

class GeKwo : public ::testing::Test {
protected:
  // Runs once before the first test of the suite; creating a sheet from its class name needs the
  // registration.
  static void SetUpTestSuite() { RegisterMeasurementSheetClasses(); }
};

// ---- Fields, raz, XML

TEST_F(GeKwo, NewSheetTextMatchesGolden) {
  t_GeKwoOD g;
  EXPECT_EQ(g.typeVoile(), "Genoa");
  EXPECT_EQ(g.StrTypePC(), "Ge kwo");
  // One value of the sail specification is added so that the golden text also covers that key.
  g.f_SailSpecValues.Add("x");
  TMemoryStream flux;
  g.SaveToStream(flux);
  // The stream has 8 bytes ahead of the XML text, and the golden file holds only the text.
  const std::string octets(flux.Bytes().begin() + 8, flux.Bytes().end());
  TStringList l;
  l.SetText(octets);
  EXPECT_EQ(l.Lines(), LignesFichierGe("ge_kwo_new_sheet.xml"));
}

TEST_F(GeKwo, EveryKeyRoundTripsThroughTheBlock) {
  t_GeKwoOD source;
  ToutRemplirGe(source);
  TMemoryStream flux;
  source.SaveToStream(flux);
  // The stream is left at its end after writing, so it must be rewound before reading.
  flux.SetPosition(0);
  auto lue = CreerPriseCotesDeClasse("t_GeKwoOD");
  auto* g = dynamic_cast<t_GeKwoOD*>(lue.get());
  ASSERT_NE(g, nullptr);
  g->LoadFromStream(flux);
  ExpectMemesValeursGe(*g, source);
}

TEST_F(GeKwo, RazRestoresTheNewSheetButKeepsTheWorkingValues) {
  t_GeKwoOD g;
  ToutRemplirGe(g);
  // These fields are not part of the stored text. Some of them are reset and some are kept, as the
  // checks below show.
  g.f_AncAmure = {1, 2, 3};
  g.f_B_BarberLength_PourDicho = 4;
  g.f_B_ForestayDeckAttachmentHeight = 0.3f;
  g.f_B_TACKREFMODE_letUserChoose = false;
  g.f_I = 12;
  g.f_TetiereAngle = 5;
  g.raz();
  t_GeKwoOD neuve;
  neuve.f_SailSpecValues = g.f_SailSpecValues;  // the base's values are not the sheet's
  ExpectMemesValeursGe(g, neuve);
  EXPECT_EQ(g.f_identificateur, "");
  EXPECT_TRUE(g.f_B_TACKREFMODE_letUserChoose);
  // The rig height and the headboard angle go back to zero, while the tack anchor, the barber
  // search length and the forestay attachment height further down stay as they were.
  EXPECT_EQ(g.f_I, 0);
  EXPECT_EQ(g.f_TetiereAngle, 0);
  EXPECT_EQ(g.f_AncAmure, (t_vect3{1, 2, 3}));
  EXPECT_EQ(g.f_B_BarberLength_PourDicho, 4);
  EXPECT_EQ(g.f_B_ForestayDeckAttachmentHeight, 0.3f);
}

TEST_F(GeKwo, UnreadableValuesFallBackToTheKeysDefaults) {
  // Each key has its own fallback, used for text that is no number and, as B_WinchPosS shows, for
  // empty text as well.
  auto g = LireXML(
      "<info name=\"B_BarberCarPos\" data=\"abc\"/><info name=\"B_ClewDefSheetDirLat\" data=\"abc\"/>"
      "<info name=\"B_TOPMASTSTEPROOF\" data=\"abc\"/><info name=\"B_TACKMARGIN\" data=\"abc\"/>"
      "<info name=\"B_WinchPosS\" data=\"\"/><info name=\"B_ClewDefFoot\" data=\"abc\"/>"
      "<info name=\"B_HEAD\" data=\"abc\"/><info name=\"B_ClewDefMode\" data=\"abc\"/>");
  EXPECT_EQ(g->f_B_BarberCarPos, -999);
  EXPECT_EQ(g->f_B_ClewDefSheetDirLatDeg, 15);
  EXPECT_EQ(g->f_B_TOPMASTSTEPROOF, -1);
  EXPECT_EQ(g->f_B_TACKMARGIN, 0);
  EXPECT_EQ(g->f_B_WinchPosS, -999);
  // A new sheet holds -1 here, so a sheet read from damaged text differs from a new one.
  EXPECT_EQ(g->f_B_ClewDefFoot, 0);  // its reader's default, not its raz value
  EXPECT_EQ(g->f_B_HEAD, 0);
  EXPECT_EQ(g->f_B_ClewDefMode, 0);
}

TEST_F(GeKwo, BooleansReadOnlyATrimmedOneAsTrue) {
  struct Cas {
    const char* texte;
    bool attendu;
  } cas[] = {{"1", true}, {" 1 ", true}, {"yes", false}, {"0", false}, {"true", false}, {"", false}};
  for (const Cas& c : cas) {
    // Two different flags are read from the same text, to show that both follow the same rule: "1"
    // with or without spaces around it is true, and the other words tried, even "true", are false.
    auto g = LireXML(std::string("<info name=\"B_BarberAndInHauler\" data=\"") + c.texte +
                     "\"/><info name=\"USEBOATMEASUREMENTSFORSAILATTACHMENTS\" data=\"" + c.texte + "\"/>");
    EXPECT_EQ(g->f_B_BarberAndInHauler, c.attendu) << "'" << c.texte << "'";
    EXPECT_EQ(g->f_UseBoatMeasurementsForSailAttachmentsPosition, c.attendu) << "'" << c.texte << "'";
  }
}

TEST_F(GeKwo, SailKeysAreTheSheetsOwn) {
  auto g = LireXML(
      "<info name=\"LUFF\" data=\"9\"/><info name=\"S_HEAD\" data=\"0.05\"/><info name=\"S_FOOTANGLE\" data=\"12\"/>"
      "<info name=\"S_LUFF\" data=\"7\"/><info name=\"SAILATTACHMENTS\" data=\"1\"/>"
      "<info name=\"SailSpecValue_1_Colour\" data=\"red\"/>");
  // The luff is stored under LUFF. S_LUFF comes later in the text with 7 and must be ignored, or
  // the result would not be 9.
  EXPECT_EQ(g->f_S_LUFF, 9);
  EXPECT_EQ(g->f_S_HEAD, 0.05f);
  EXPECT_EQ(g->f_S_FOOTANGLE, 12);
  EXPECT_EQ(g->f_GenoaAttachments, 1);
  // The number in the key is the position, so a lone value 1 leaves an empty entry at position 0.
  EXPECT_EQ(g->f_SailSpecValues.Lines(), (std::vector<std::string>{"", "red"}));
}

// ---- Validation, edges, spreadsheet rows

TEST_F(GeKwo, ValidationTable) {
  // The error texts come in a fixed order, joined by "; ". An empty expected text also means that
  // IsValid returns true.
  struct Cas {
    const char* nom;
    void (*regler)(t_GeKwoOD&);
    const char* erreurs;
  } cas[] = {
      {"new boat sheet", [](t_GeKwoOD&) {}, "Max hoist to tack"},
      {"head 0", [](t_GeKwoOD& g) { g.f_B_TopToTackPtLuffMax = 12; g.f_B_HEAD = 0.0004f; }, "Head"},
      {"definition 0, foot and LP 0",
       [](t_GeKwoOD& g) { g.f_B_TopToTackPtLuffMax = 12; g.f_B_ClewDefFoot = 0; g.f_B_ClewDefLP = 0; }, ""},
      {"definition 1, foot 0",
       [](t_GeKwoOD& g) { g.f_B_TopToTackPtLuffMax = 12; g.f_B_ClewDefMode = 1; g.f_B_ClewDefFoot = 0; },
       "Tack ref to clew"},
      {"definition 2, LP 0", [](t_GeKwoOD& g) { g.f_B_TopToTackPtLuffMax = 12; g.f_B_ClewDefMode = 2; }, "LP"},
      {"definition 2, LP given, foot -1",
       [](t_GeKwoOD& g) { g.f_B_TopToTackPtLuffMax = 12; g.f_B_ClewDefMode = 2; g.f_B_ClewDefLP = 5; }, ""},
      {"definition 3, foot 0",
       [](t_GeKwoOD& g) { g.f_B_TopToTackPtLuffMax = 12; g.f_B_ClewDefMode = 3; g.f_B_ClewDefFoot = 0; }, "Foot"},
      {"boat, all wrong",
       [](t_GeKwoOD& g) { g.f_B_HEAD = 0; g.f_B_ClewDefMode = 3; }, "Max hoist to tack; Head; Foot"},
      {"sail, foot LP and overlap below 0.1",
       [](t_GeKwoOD& g) {
         // Foot, LP and overlap are alternatives. At 0.09 none of them counts as given, and they
         // share a single error.
         g.f_ISBOATMEASUREMENT = 0;
         g.f_S_LUFF = 12;
         g.f_S_LEECH = 11;
         g.f_S_FOOT = 0.09f;
         g.f_S_LPSAIL = 0.09f;
         g.f_S_OVERLAP = 0.09f;
       },
       "Foot/LP/Overlap"},
      {"sail, foot -1, LP 0, overlap 150",
       [](t_GeKwoOD& g) {
         g.f_ISBOATMEASUREMENT = 0;
         g.f_S_LUFF = 12;
         g.f_S_LEECH = 11;
         // -1 means that no foot was given; the overlap alone is then enough.
         g.f_S_FOOT = -1;
         g.f_S_OVERLAP = 150;
       },
       ""},
      {"new sail sheet", [](t_GeKwoOD& g) { g.f_ISBOATMEASUREMENT = 0; }, "Luff; Leech; Foot/LP/Overlap"},
      {"sail, camber over half the leech, position past it",
       [](t_GeKwoOD& g) {
         g.f_ISBOATMEASUREMENT = 0;
         g.f_S_LUFF = 12;
         g.f_S_LEECH = 11;
         g.f_S_FOOT = 5;
         g.f_S_HEAD = 0;
         // The camber is judged by its size whatever its sign: 6 is more than half the leech, 11 /
         // 2 = 5.5. The position 12 lies beyond the leech length of 11.
         g.f_BS_LEECHROACHCAMBER = -6;
         g.f_BS_LEECHROACHCAMBERPOS = 12;
       },
       "Head; Leech roach camber; Leech roach camber pos."},
  };
  for (const Cas& c : cas) {
    t_GeKwoOD g;
    c.regler(g);
    std::string erreurs;
    EXPECT_EQ(g.IsValid(erreurs), std::string(c.erreurs).empty()) << c.nom;
    EXPECT_EQ(erreurs, c.erreurs) << c.nom;
  }
}

TEST_F(GeKwo, SailEdgesTakeFootThenOverlapThenLP) {
  t_GeKwoOD g;
  g.f_ISBOATMEASUREMENT = 0;
  g.f_S_LUFF = 12;
  g.f_S_LEECH = 11;
  g.f_S_HEAD = 0.05f;
  // With no foot, both the overlap and the LP are present, so the result shows which of them is
  // taken first.
  g.f_S_FOOT = -1;
  g.f_S_LPSAIL = 4.5f;
  g.f_S_OVERLAP = 150;
  RigPlacementInfo rig;
  // J reaches the sheet through the rig values; the overlap needs it to become a length.
  rig.J = 4;
  g.MAJInfoPositionnementGeometry(rig);
  t_sailEdgesMeasurements m = g.getSailEdgesMeasurements();
  EXPECT_EQ(m.mode, 0);
  EXPECT_EQ(m.leechMode, 0);
  // An overlap of 150 percent gives 1.5 * 4 = 6, treated as a foot length (mode 1). Taking the LP
  // would have given 4.5 in mode 2.
  EXPECT_FLOAT_EQ(m.footLength, 6);  // 1.5 x J
  EXPECT_EQ(m.footMode, 1);
  EXPECT_EQ(m.luffLength, 12);
  EXPECT_EQ(m.leechLength, 11);
  EXPECT_EQ(m.headLength, 0.05f);
  EXPECT_EQ(m.headTwist, 18);
  // The spreadsheet gets the overlap as a fraction, 1.5, not as the percentage stored in the
  // field.
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(46), t_ExcelVar(1.5));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(44), t_ExcelVar(std::string()));  // foot not given

  g.f_S_OVERLAP = -1;
  m = g.getSailEdgesMeasurements();
  EXPECT_EQ(m.footLength, 4.5f);
  EXPECT_EQ(m.footMode, 2);
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(46), t_ExcelVar(std::string()));

  // A given foot wins over the LP that is still set to 4.5, and the mode goes back to 1.
  g.f_S_FOOT = 5;
  m = g.getSailEdgesMeasurements();
  EXPECT_EQ(m.footLength, 5);
  EXPECT_EQ(m.footMode, 1);
  EXPECT_FALSE(m.leechRoachCamberDefined);
  // The two limits differ: 0.001 is enough for the edges to count the roach as defined, but not
  // for the spreadsheet row to show it.
  g.f_BS_LEECHROACHCAMBERPOS = 0.001f;
  EXPECT_TRUE(g.getSailEdgesMeasurements().leechRoachCamberDefined);
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(51), t_ExcelVar(std::string()));  // counts only above 0.001
}

TEST_F(GeKwo, SpreadsheetRowsFollowTheirConditions) {
  t_GeKwoOD g;
  TStringList noms;
  g.FillListeExcelVarsPriseCotes(noms);
  ASSERT_EQ(noms.Count(), 54);
  EXPECT_EQ(noms.Lines()[23], "BoatMeasurement_ClewDefinition_DistanceRollerToFrontTrack");
  EXPECT_EQ(noms.Lines()[46], "SailMeasurement_OVERLAP");
  EXPECT_EQ(noms.Lines()[53], "UseBoatMeasurementsForSailAttachmentsPosition");
  g.f_B_ClewDefDistanceRollerToRollerFwd = 0.5f;
  g.f_B_ClewDefLP = 4;
  g.f_B_ClewDefClewHeight = 0.7f;
  g.f_UseBoatMeasurementsForSailAttachmentsPosition = true;
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(12), t_ExcelVar(-1.0));
  // The expected values carry their type as well as their number: the modes are integers, the
  // flags booleans and the lengths doubles.
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(13), t_ExcelVar(int32_t(0)));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(21), t_ExcelVar(false));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(23), t_ExcelVar(double(0.5f)));
  // The LP and the clew height are set, but clew definition 0 does not use them, so their rows
  // stay blank.
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(26), t_ExcelVar(std::string()));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(27), t_ExcelVar(std::string()));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(41), t_ExcelVar(-999.0));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(42), t_ExcelVar(std::string()));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(52), t_ExcelVar(int32_t(0)));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(53), t_ExcelVar(true));
  // The last name has index 53; asking one past the end gives an empty text and not an error.
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(54), t_ExcelVar(std::string()));
  g.f_B_ClewDefMode = 2;
  // Under definition 2 the car distance is a result and no longer a measurement, so its row goes
  // blank while the LP and the clew height appear.
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(23), t_ExcelVar(std::string()));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(26), t_ExcelVar(4.0));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(27), t_ExcelVar(double(0.7f)));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(25), t_ExcelVar(std::string()));
  g.f_B_ClewDefMode = 3;
  // Only the clew definition decides whether the foot row is shown: here it gives the unset -1.
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(25), t_ExcelVar(-1.0));
  g.f_ISBOATMEASUREMENT = 0;
  // Row 21 belongs to the boat measurements, so a sail sheet leaves it blank.
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(21), t_ExcelVar(std::string()));
  EXPECT_EQ(g.GetExcelVarsPriseCotesValue(49), t_ExcelVar(15.0));
}

// ---- Binding, rig values, target, copies

TEST_F(GeKwo, NewSheetTakesTheLibrarysDefaults) {
  struct Cas {
    int32_t code;
    bool nouvelle;
    int32_t mode;
    bool choix;
  } cas[] = {{102, true, 2, false}, {99, true, 0, true}, {1, true, 1, true}, {-1, true, 0, true},
             {102, false, 0, true}};
  for (const Cas& c : cas) {
    t_ListeSailSpec liste;
    liste.f_DefaultTackRefMode = c.code;
    // For these two settings 0 turns the sheet's flag on, and 1, tested further down, turns it
    // off.
    liste.f_DefaultAttachmentsMode = 0;
    liste.f_DefaultBarberBlockMode = 0;
    liste.f_DefaultBarberRingMeasurementMethod = 1;
    t_GeKwoOD g;
    g.InitWithListeSailSpec(&liste, c.nouvelle);
    EXPECT_EQ(g.f_B_TACKREFMODE, c.mode) << c.code << " " << c.nouvelle;
    EXPECT_EQ(g.f_B_TACKREFMODE_letUserChoose, c.choix) << c.code << " " << c.nouvelle;
    EXPECT_EQ(g.f_UseBoatMeasurementsForSailAttachmentsPosition, c.nouvelle);
    EXPECT_EQ(g.f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline, c.nouvelle);
    EXPECT_EQ(g.f_B_BarberRingMeasurementMethod, c.nouvelle ? 1 : 0);
  }
  t_ListeSailSpec liste;
  liste.f_DefaultAttachmentsMode = 1;
  liste.f_DefaultBarberBlockMode = 1;
  t_GeKwoOD g;
  // Both flags start as true, so finding them false proves that the library's setting was applied
  // and not just left at its initial value.
  g.f_UseBoatMeasurementsForSailAttachmentsPosition = true;
  g.f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = true;
  g.InitWithListeSailSpec(&liste, true);
  EXPECT_FALSE(g.f_UseBoatMeasurementsForSailAttachmentsPosition);
  EXPECT_FALSE(g.f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline);
}

TEST_F(GeKwo, RigValuesFollowTheChosenStay) {
  // The three stays have different I, J and deck heights, so picking a value from the wrong stay
  // would show.
  RigPlacementInfo rig;
  rig.I = 10;
  rig.J = 3;
  rig.WaterlineToDeckAtForestayPos = 0.9f;
  rig.I1 = 8;
  rig.J1 = 2;
  rig.WaterlineToDeckAtInnerstayPos = 1.0f;
  rig.I2 = 11;
  rig.J2 = 4.5f;
  rig.WaterlineToDeckAtBowspritPos = 0.7f;
  rig.MastRakeDegre = 2;
  rig.ChainPlatesDistance = 1.8f;
  t_polygone_3d face;
  face.ajouter(t_vect3{0, 1, 0});
  rig.poly3dFaceAvantMat = &face;
  struct Cas {
    int32_t etai;
    // 0, 1 and 2 choose the forestay, the inner stay and the bowsprit. The unknown code 7 falls
    // back to the forestay.
    float i, j, pont;
  } cas[] = {{0, 10, 3, 0.9f}, {1, 8, 2, 1.0f}, {2, 11, 4.5f, 0.7f}, {7, 10, 3, 0.9f}};
  for (const Cas& c : cas) {
    t_GeKwoOD g;
    g.f_GenoaAttachments = c.etai;
    g.MAJInfoPositionnementGeometry(rig);
    EXPECT_EQ(g.f_I, c.i) << c.etai;
    EXPECT_EQ(g.f_J, c.j) << c.etai;
    EXPECT_EQ(g.f_WaterlineToDeckAtTackAttachment, c.pont) << c.etai;
    EXPECT_EQ(g.f_MastRakeDegre, 2);
    EXPECT_EQ(g.f_ChainPlatesDistance, 1.8f);
    ASSERT_NE(g.f_poly3dFaceAvantMat, nullptr);
    // The sheet keeps a polyline of its own, so it does not depend on how long the rig's one
    // lives.
    EXPECT_NE(g.f_poly3dFaceAvantMat.get(), &face);
  }
}

TEST_F(GeKwo, TargetOperationsMoveTheCar) {
  struct Cas {
    int32_t mode;
    bool ajuste;
    int32_t type;
    float cible;
  } cas[] = {{0, false, 0, 0}, {1, false, 0, 0}, {2, true, 2, 4.5f}, {3, true, 3, 3.2f}};
  for (const Cas& c : cas) {
    t_GeKwoOD g;
    g.f_B_ClewDefMode = c.mode;
    g.f_B_ClewDefLP = 4.5f;
    g.f_B_ClewDefFoot = 3.2f;
    EXPECT_EQ(g.get_adjustForTargetParameter(), c.ajuste) << c.mode;
    EXPECT_EQ(g.GetTargetType(), c.type) << c.mode;
    EXPECT_EQ(g.GetTargetParameterValue(), c.cible) << c.mode;
    EXPECT_EQ(g.GetTargetSeuil(), 0.001f);
    // The value being adjusted is the distance of the car from the track's front end, whichever
    // clew definition is chosen.
    g.SetTargetVarToModify(1.25f);
    EXPECT_EQ(g.f_B_ClewDefDistanceRollerToRollerFwd, 1.25f);
    EXPECT_EQ(g.GetTargetVarToModify(), 1.25f);
  }
}

TEST_F(GeKwo, CopiesKeepAllButTheBarberSearchValues) {
  t_GeKwoOD source;
  ToutRemplirGe(source);
  // These two belong to the search on the barber hauler and must come back as 0 in the copy,
  // unlike the other working values set below.
  source.f_B_BarberLength_PourDicho = 3;
  source.f_B_BarberBlockPosV_PourDicho = 2;
  source.f_B_TACKREFMODE_letUserChoose = false;
  source.f_I = 9;
  source.SetAnglesTetiere(12, 4);
  TStringList ajout;
  ajout.Add("checked");
  source.AjouteAuCommentaire(ajout);
  // The added line follows a CRLF; 9 is the two line-end characters plus the seven letters of
  // "checked".
  EXPECT_EQ(source.f_COMMENT.substr(source.f_COMMENT.size() - 9), "\r\nchecked");
  auto copie = source.GetCopie();
  auto* g = dynamic_cast<t_GeKwoOD*>(copie.get());
  ASSERT_NE(g, nullptr);
  ExpectMemesValeursGe(*g, source);
  EXPECT_EQ(g->f_B_BarberLength_PourDicho, 0);
  EXPECT_EQ(g->f_B_BarberBlockPosV_PourDicho, 0);
  EXPECT_FALSE(g->f_B_TACKREFMODE_letUserChoose);
  EXPECT_EQ(g->f_I, 9);
  EXPECT_EQ(g->f_TetiereAngle, 12);
  EXPECT_EQ(g->f_TetiereTwist, 4);
  // The source has no mast face, and the copy must cope with that and have none either.
  EXPECT_EQ(g->f_poly3dFaceAvantMat, nullptr);
}

TEST_F(GeKwo, InformationLines) {
  t_GeKwoOD g;
  g.f_COMMENT = "c";
  g.f_identificateur = "Jib";
  TStringList l;
  // An old line is put in first, to check that the list is emptied before it is filled.
  l.Add("stale");
  g.SaveInfoComplementaires(l);
  EXPECT_EQ(l.Lines(), (std::vector<std::string>{"Comment: c", "ModeIJPE: 0", "identificateur: Jib"}));
  g.f_ISBOATMEASUREMENT = 0;
  g.f_ISMEASUREDSAIL = 1;
  g.f_S_LUFF = 12.3456f;
  g.f_S_LPSAIL = 4.5f;
  g.f_S_OVERLAP = 150;
  g.f_M_LUFF = 12;
  g.f_M_LP = 9;
  g.f_M_14 = 2.5f;
  g.SaveInfoComplementaires(l);
  // 3 general lines, 6 for the sail and 6 for the measurement rules. A list that was not emptied
  // would have 18.
  ASSERT_EQ(l.Count(), 15);
  EXPECT_EQ(l[3], "Vizad measurements - Luff: 12.346");
  // Lengths are written with three decimals, so 12.3456 becomes 12.346, but the overlap has only
  // two.
  EXPECT_EQ(l[6], "Vizad measurements - Lp: 4.500");
  EXPECT_EQ(l[7], "Vizad measurements - Overlap: 150.00");
  EXPECT_EQ(l[8], "Vizad measurements - Head: 0.010");
  EXPECT_EQ(l[9], "Measurement rules - Luff: 12.000");
  EXPECT_EQ(l[10], "Measurement rules - Head: 0.000");
  EXPECT_EQ(l[14], "Measurement rules - Width 1/4: 2.500");
}

TEST_F(GeKwo, AnchorSizeRoundsHalfToEven) {
  struct Cas {
    float longueur;
    // The size is the length divided by 5, rounded, in hundredths, and at least 0.01. Ties go to
    // the even number: 12.5 / 5 = 2.5 gives 2 and so 0.02, while 17.5 / 5 = 3.5 gives 4 and so
    // 0.04.
    float taille;
  } cas[] = {{10, 0.02f}, {1, 0.01f}, {12.5f, 0.02f}, {17.5f, 0.04f}, {0, 0.01f}, {40, 0.08f}};
  for (const Cas& c : cas) {
    t_GeKwoOD g;
    g.f_B_TopToTackPtLuffMax = c.longueur;
    EXPECT_NEAR(g.TailleAncrage(), c.taille, 1e-7) << c.longueur;
    g.f_ISBOATMEASUREMENT = 0;
    g.f_S_LUFF = c.longueur;
    // On a sail sheet the luff counts. The hoist is set to 100, which would give 0.20, so using
    // the wrong field would be noticed.
    g.f_B_TopToTackPtLuffMax = 100;
    EXPECT_NEAR(g.TailleAncrage(), c.taille, 1e-7) << "luff " << c.longueur;
  }
}

}  // namespace ge_kwo_test
