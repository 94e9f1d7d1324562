/*
 * Checks how answers from an app project, held as text with a unit, end up in the measurement
 * sheets for mainsail, genoa, boat and asymmetric spinnaker. Each test builds a project in memory,
 * presets the sheet with values that would show a missed write, fills it and compares the fields.
 * Filling also marks the answers it used; the rest are listed per form and can be appended to the
 * sheet's comment. The sheets differ on a null project: mainsail and boat are cleared, genoa and
 * spinnaker stay as they are. The last test goes from a JSON reply through the sheets to a project
 * file and back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "files/UnitTrimoraViewerProject.h"
#include "measure/sheets/UnitAsyKwoOD.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "app_records/UnitAppProjects.h"
#include "app_records/UnitAppProjectsJSON.h"
#include "platform/streams.h"
#include "platform/string_list.h"

namespace app_fill_test {

// A project with forms by data key, each answer a question of its own with an optional
// unit ("Boat_P", "mm").
struct ProjetApp {
  // Receives the forms and answers made below; the raw pointers handed out are used while this
  // object lives.
  t_AppProject p;

  t_AppForm* Forme(const std::string& p_cle) {
    auto f = std::make_unique<t_AppForm>();
    f->f_BrevixData = p_cle;
    // Ids run from 1 in order of creation.
    f->f_formId = p.f_AppFormList.Count() + 1;
    // Taken before the move, because f is empty afterwards.
    t_AppForm* brut = f.get();
    p.f_AppFormList.ajouterForm(std::move(f));
    return brut;
  }
  // The question goes into the form and the answer into the project's own list, with pointers from
  // the answer to both. Those links are what let an answer be found by form key and question key.
  // Calling this twice with one key adds a second question and a second answer.
  t_AppReponse* Reponse(t_AppForm* p_form, const std::string& p_cle, const std::string& p_valeur,
                        const std::string& p_unite = "") {
    auto q = std::make_unique<t_AppQuestion>();
    q->f_questionName = p_cle;
    // The key is kept without its unit, which sits in a field of its own. The question's name is
    // set to the same text here, and it is the name that appears in the list of unused answers.
    q->f_brevixDataSansUnite = p_cle;
    q->f_brevixDataUnite = p_unite;
    t_AppQuestion* question = q.get();
    p_form->f_listeQuestions.ajouterQuestion(std::move(q));
    auto r = std::make_unique<t_AppReponse>();
    // Stored as typed: turning it into a number and converting the unit happen when a sheet is
    // filled.
    r->f_value = p_valeur;
    r->f_appForm = p_form;
    r->f_appQuestion = question;
    t_AppReponse* brut = r.get();
    p.f_AppReponseList.ajouterReponse(std::move(r));
    return brut;
  }
  // Gives "name: value" lines for the answers of one form that no filling has used so far, so the
  // result depends on which sheets were filled before.
  std::vector<std::string> NonUtilisees(const t_AppForm* p_form) const {
    TStringList l;
    p.f_AppReponseList.FillListReponsesNotUsedInBrevix(l, p_form);
    return l.Lines();
  }
};

// Every stored value of a sheet, as its XML text.
std::string TexteXML(const t_PriseCotesOD& p_feuille) {
  // Comparing this text checks all saved fields of a sheet at once, without naming them.
  pugi::xml_document doc;
  pugi::xml_node racine = doc.append_child("r");
  p_feuille.SaveToNodeXML(racine);
  std::ostringstream texte;
  doc.save(texte);
  return texte.str();
}

// ---- Mainsail

TEST(MainsailAppFill, LuffFallsBackFromPToMaxLuffToTheBoatForm) {
  // The luff is searched in order: the sail's P, the sail's maximum luff, the boat's P, and last
  // the value already in the sheet. A text that is no number, such as "twelve", counts as no
  // answer and the search moves on. Values are in mm: 12500 gives 12.5 m.
  const struct {
    std::vector<std::pair<const char*, const char*>> voile;  // key, value in the sail's form
    const char* boatP;                                        // nullptr: no boat answer
    float attendu;
  } cas[] = {
      {{{"Mainsail_P", "12000"}, {"Mainsail_MaxLuff", "12500"}}, "13000", 12.0f},
      {{{"Mainsail_MaxLuff", "12500"}}, "13000", 12.5f},
      {{{"Mainsail_P", "twelve"}, {"Mainsail_MaxLuff", "12500"}}, "13000", 12.5f},
      {{}, "13000", 13.0f},
      {{}, nullptr, 7.0f},
  };
  for (const auto& c : cas) {
    ProjetApp pr;
    t_AppForm* gv = pr.Forme("Mainsail");
    t_AppForm* boat = pr.Forme("Boat");
    for (const auto& [cle, valeur] : c.voile) pr.Reponse(gv, cle, valeur, "mm");
    if (c.boatP) pr.Reponse(boat, "Boat_P", c.boatP, "mm");
    t_GvKwoOD g;
    // Differs from the other expected values, so the last row proves that the field was kept.
    g.f_B_MAXLUFF = 7;
    g.FillWithAppProject(&pr.p, gv, boat);
    EXPECT_FLOAT_EQ(g.f_B_MAXLUFF, c.attendu) << c.voile.size() << " " << (c.boatP ? c.boatP : "-");
  }
}

TEST(MainsailAppFill, FillsTheBoatMeasurementsInMetresAndDegrees) {
  ProjetApp pr;
  t_AppForm* gv = pr.Forme("Mainsail");
  t_AppForm* boat = pr.Forme("Boat");
  pr.Reponse(gv, "Mainsail_Comments", "Two reefs");
  // The decimal sign may be a comma: "4,85" in metres reads as 4.85.
  pr.Reponse(gv, "Mainsail_MaxFoot", "4,85", "m");
  pr.Reponse(boat, "Boat_E", "5", "m");
  pr.Reponse(gv, "Mainsail_MaxLeech", "15100", "mm");
  // The unit is the degree sign in UTF-8.
  pr.Reponse(gv, "Mainsail_BoomAngle", "88", "\xC2\xB0");
  pr.Reponse(gv, "Mainsail_LuffSlidesOffset", "30", "mm");
  pr.Reponse(gv, "Mainsail_CraneLength", "0,35", "m");
  pr.Reponse(gv, "Mainsail_TackToBackstay", "5200", "mm");
  pr.Reponse(gv, "Mainsail_MaxLuffToTopMast", "450", "mm");
  pr.Reponse(gv, "Mainsail_HeadLength", "180", "mm");
  pr.Reponse(gv, "Mainsail_Battens", "4");
  t_GvKwoOD g;
  // The flags are preset to the opposite of what filling must leave: a boat measurement, not a
  // measured sail, mode 0.
  g.f_ISBOATMEASUREMENT = 0;
  g.f_ISMEASUREDSAIL = 1;
  g.f_ModeIJPE = 1;
  g.f_B_MAXLUFF = 3;
  // The sail's own dimensions are no app answers. They must drop to 0, not survive from an earlier
  // use of the sheet.
  g.f_S_LUFF = g.f_S_LEECH = g.f_S_FOOT = g.f_S_HEAD = 9;
  g.FillWithAppProject(&pr.p, gv, boat);
  EXPECT_EQ(g.f_ISBOATMEASUREMENT, 1);
  EXPECT_EQ(g.f_ISMEASUREDSAIL, 0);
  EXPECT_EQ(g.f_ModeIJPE, 0);
  EXPECT_EQ(g.f_COMMENT, "Two reefs");
  EXPECT_EQ(g.f_B_MAXLUFF, 3);  // no answer under any of its keys
  EXPECT_FLOAT_EQ(g.f_B_MAXFOOT, 4.85f);
  EXPECT_FLOAT_EQ(g.f_B_MAXLEECH, 15.1f);
  EXPECT_NEAR(g.f_B_BOOMANGLE, 88.0f, 1e-5f);  // degrees to radians and back, in single precision
  EXPECT_FLOAT_EQ(g.f_B_SLIDESOFFSET, 0.03f);
  EXPECT_FLOAT_EQ(g.f_B_CRANE, 0.35f);
  EXPECT_FLOAT_EQ(g.f_B_TACKBACKSTAY, 5.2f);
  EXPECT_FLOAT_EQ(g.f_B_MAXLUFFTOTOPMAST, 0.45f);
  EXPECT_FLOAT_EQ(g.f_B_HEAD, 0.18f);
  EXPECT_EQ(g.f_S_LUFF, 0);
  EXPECT_EQ(g.f_S_LEECH, 0);
  EXPECT_EQ(g.f_S_FOOT, 0);
  EXPECT_EQ(g.f_S_HEAD, 0);
  // The boat's E was not needed; the batten count no sheet asks for.
  EXPECT_EQ(pr.NonUtilisees(boat), std::vector<std::string>{"Boat_E: 5"});
  EXPECT_EQ(pr.NonUtilisees(gv), std::vector<std::string>{"Mainsail_Battens: 4"});
  // The unused answers join the comment on a new line, separated by CR LF, and do not replace it.
  TStringList l;
  l.Add("Mainsail_Battens: 4");
  g.AjouteAuCommentaire(l);
  EXPECT_EQ(g.f_COMMENT, "Two reefs\r\nMainsail_Battens: 4");
}

TEST(MainsailAppFill, MissingAnswersKeepTheFields) {
  ProjetApp pr;
  t_AppForm* gv = pr.Forme("Mainsail");
  // An answer that is no number is not marked as used, so it still turns up in the list of unused
  // answers and the text is not lost.
  pr.Reponse(gv, "Mainsail_BoomAngle", "wide", "\xC2\xB0");
  t_GvKwoOD g;
  g.f_COMMENT = "kept";
  g.f_B_BOOMANGLE = 85;
  g.f_B_CRANE = 0.2f;
  // A null boat form is accepted. With a project present, a missing answer keeps the field, unlike
  // the null project in the next test.
  g.FillWithAppProject(&pr.p, gv, nullptr);
  EXPECT_EQ(g.f_COMMENT, "kept");
  EXPECT_EQ(g.f_B_BOOMANGLE, 85);
  EXPECT_FLOAT_EQ(g.f_B_CRANE, 0.2f);
  EXPECT_EQ(pr.NonUtilisees(gv), std::vector<std::string>{"Mainsail_BoomAngle: wide"});
}

TEST(MainsailAppFill, WithoutAProjectTheBoatValuesAreCleared) {
  t_GvKwoOD g;
  g.f_COMMENT = "old";
  g.f_ISBOATMEASUREMENT = 0;
  g.f_B_MAXLUFF = g.f_B_MAXFOOT = g.f_B_MAXLEECH = g.f_B_BOOMANGLE = 1;
  g.f_B_SLIDESOFFSET = g.f_B_CRANE = g.f_B_TACKBACKSTAY = g.f_B_MAXLUFFTOTOPMAST = g.f_B_HEAD = 1;
  g.f_S_LUFF = g.f_S_LEECH = g.f_S_FOOT = g.f_S_HEAD = 1;
  g.f_B_CLEWMARGIN = 0.5f;
  // Without a project the mainsail is cleared, including the comment, and it still becomes a boat
  // measurement.
  g.FillWithAppProject(nullptr, nullptr, nullptr);
  EXPECT_EQ(g.f_COMMENT, "");
  EXPECT_EQ(g.f_ISBOATMEASUREMENT, 1);
  for (float v : {g.f_B_MAXLUFF, g.f_B_MAXFOOT, g.f_B_MAXLEECH, g.f_B_BOOMANGLE, g.f_B_SLIDESOFFSET, g.f_B_CRANE,
                  g.f_B_TACKBACKSTAY, g.f_B_MAXLUFFTOTOPMAST, g.f_B_HEAD, g.f_S_LUFF, g.f_S_LEECH, g.f_S_FOOT,
                  g.f_S_HEAD})
    EXPECT_EQ(v, 0);
  // What the app never fills stays.
  EXPECT_EQ(g.f_B_CLEWMARGIN, 0.5f);
}

// ---- Genoa

TEST(GenoaAppFill, WithoutAProjectNothingChanges) {
  t_GeKwoOD g;
  g.f_COMMENT = "old";
  g.f_ISBOATMEASUREMENT = 0;
  g.f_B_TopToTackPtLuffMax = 12;
  g.f_B_HEAD = 0.2f;
  g.f_B_BarberBlockPosL = 1;
  g.f_B_ForestayDeckAttachmentHeight = 0.3f;
  // Taken after the presets, so that it records values a clearing would change.
  const std::string avant = TexteXML(g);
  g.FillWithAppProject(nullptr, nullptr, nullptr);
  EXPECT_EQ(TexteXML(g), avant);
  // Checked by itself, so that the result does not depend on this field being part of the XML
  // text.
  EXPECT_EQ(g.f_B_ForestayDeckAttachmentHeight, 0.3f);
}

TEST(GenoaAppFill, FillsTheTrackMeasurementsThenResetsWhatTheAppDoesNotMeasure) {
  ProjetApp pr;
  t_AppForm* ge = pr.Forme("Genoa");
  t_AppForm* boat = pr.Forme("Boat");
  // The member pointer lets one table drive both the answers put in and the fields checked. All
  // values are in mm and expected in metres.
  const struct {
    const char* cle;
    const char* valeur;
    float t_GeKwoOD::*champ;
    float attendu;
  } cas[] = {
      {"Genoa_MaxHoistToTack", "13900", &t_GeKwoOD::f_B_TopToTackPtLuffMax, 13.9f},
      {"Genoa_MaxHoistToFrontTrack", "12100", &t_GeKwoOD::f_B_TOPROLLERFWD, 12.1f},
      {"Genoa_MaxHoistToAftTrack", "12600", &t_GeKwoOD::f_B_TOPROLLERAFT, 12.6f},
      {"Genoa_MaxHoistToChainplates", "13000", &t_GeKwoOD::f_B_TOPCHAINPLATES, 13.0f},
      {"Genoa_TackToFrontTrack", "4100", &t_GeKwoOD::f_B_TACKROLLERFWD, 4.1f},
      {"Genoa_TackToAftTrack", "5200", &t_GeKwoOD::f_B_TACKROLLERAFT, 5.2f},
      {"Genoa_TackToMastFwd", "3900", &t_GeKwoOD::f_B_TACKTOMASTFWD, 3.9f},
      {"Genoa_TackToChainplates", "4300", &t_GeKwoOD::f_B_TACKCHAINPLATES, 4.3f},
      {"Genoa_BoatAxisToFrontTrack", "800", &t_GeKwoOD::f_B_CENTERLINEROLLERFWD, 0.8f},
      {"Genoa_BoatAxisToAftTrack", "950", &t_GeKwoOD::f_B_CENTERLINEROLLERAFT, 0.95f},
      {"Genoa_TackSet", "350", &t_GeKwoOD::f_B_TackPtToForestayDeckInter, 0.35f},
      {"Genoa_MaxHoistToForestayMastAttachment", "300", &t_GeKwoOD::f_B_HOUNDTOPDISTANCE, 0.3f},
      {"Genoa_DistRollerToFrontTrack", "450", &t_GeKwoOD::f_B_ClewDefDistanceRollerToRollerFwd, 0.45f},
      {"Genoa_DistRollerToClew", "600", &t_GeKwoOD::f_B_ClewDefClewMargin, 0.6f},
  };
  pr.Reponse(ge, "Genoa_Comments", "Furler");
  for (const auto& c : cas) pr.Reponse(ge, c.cle, c.valeur, "mm");
  // Under the genoa's key only: the boat form's answer is no genoa answer.
  pr.Reponse(boat, "Genoa_TackToMastFwd", "1", "m");

  // The presets below differ from the values expected afterwards, so a reset that did not happen
  // would show.
  t_GeKwoOD g;
  g.f_ISBOATMEASUREMENT = 0;
  g.f_ISMEASUREDSAIL = 1;
  g.f_ModeIJPE = 1;
  g.f_B_BarberAndInHauler = true;
  g.f_B_ClewDefMode = 2;
  g.f_B_ClewDefFoot = 3;
  g.f_B_ClewDefLP = 4;
  g.f_B_ClewDefClewHeight = 0.5f;
  g.f_B_ClewDefSheetDir = 0.7f;
  g.f_B_ClewDefSheetDirLatDeg = 10;
  g.f_B_SHEETINGANGLE = 8;
  g.f_B_ForestayDeckAttachmentHeight = 0.2f;
  g.f_B_TACKMARGIN = g.f_B_HEADMARGIN = 0.1f;
  g.f_B_BarberBlockPosL = g.f_B_BarberBlockPosV = g.f_B_BarberBlockPosS = 1;
  g.f_B_InhaulerAncPosL = g.f_B_InhaulerAncPosV = g.f_B_InhaulerAncPosS = 2;
  g.f_B_WinchPosL = g.f_B_WinchPosV = g.f_B_WinchPosS = 3;
  g.f_B_BarberCarPos = 4;
  g.f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = true;
  g.f_B_BarberRingMeasurementMethod = 1;
  g.f_B_TOPMASTSTEPROOF = 14;
  g.f_GenoaAttachments = 2;
  g.f_S_LUFF = g.f_S_LEECH = g.f_S_FOOT = g.f_S_LPSAIL = g.f_S_OVERLAP = g.f_S_TACKSET = g.f_S_FOOTANGLE = 5;
  g.f_S_HEAD = g.f_BS_LEECHROACHCAMBER = g.f_BS_LEECHROACHCAMBERPOS = 5;
  g.f_M_LUFF = g.f_M_LP = g.f_M_HEAD_88 = g.f_M_78 = g.f_M_34 = g.f_M_12 = g.f_M_14 = 5;
  g.f_B_TACKREFMODE = 1;
  // Both forms are passed, yet the mast distance must come out as 3.9 from the genoa form, not as
  // 1 from the boat form.
  g.FillWithAppProject(&pr.p, ge, boat);

  EXPECT_EQ(g.f_ISBOATMEASUREMENT, 1);
  EXPECT_EQ(g.f_ISMEASUREDSAIL, 0);
  EXPECT_EQ(g.f_ModeIJPE, 0);
  EXPECT_EQ(g.f_COMMENT, "Furler");
  // Conversion from mm may round, hence the comparison within a few float steps. The fixed values
  // further down are plain constants and are compared exactly.
  for (const auto& c : cas) EXPECT_FLOAT_EQ(g.*c.champ, c.attendu) << c.cle;
  EXPECT_FALSE(g.f_B_BarberAndInHauler);
  EXPECT_EQ(g.f_B_ClewDefMode, 0);
  // Not preset above; 0.03 is a fixed value of the filling and no answer.
  EXPECT_EQ(g.f_B_HEAD, 0.03f);
  EXPECT_EQ(g.f_B_ClewDefFoot, 0);
  EXPECT_EQ(g.f_B_ClewDefLP, 0);
  EXPECT_EQ(g.f_B_ClewDefClewHeight, 0);
  // The sheet direction and its lateral angle get the fixed values 0.4 and 15, not 0 like their
  // neighbours.
  EXPECT_EQ(g.f_B_ClewDefSheetDir, 0.4f);
  EXPECT_EQ(g.f_B_ClewDefSheetDirLatDeg, 15);
  EXPECT_EQ(g.f_B_SHEETINGANGLE, 0);
  EXPECT_EQ(g.f_B_ForestayDeckAttachmentHeight, 0);
  EXPECT_EQ(g.f_B_TACKMARGIN, 0);
  EXPECT_EQ(g.f_B_HEADMARGIN, 0);
  // Positions along the deck can really be 0, so -999 is what filling leaves in those that were
  // not measured.
  for (float v : {g.f_B_BarberBlockPosL, g.f_B_BarberBlockPosV, g.f_B_BarberBlockPosS, g.f_B_InhaulerAncPosL,
                  g.f_B_InhaulerAncPosV, g.f_B_InhaulerAncPosS, g.f_B_WinchPosL, g.f_B_WinchPosV, g.f_B_WinchPosS,
                  g.f_B_BarberCarPos})
    EXPECT_EQ(v, -999);
  EXPECT_FALSE(g.f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline);
  EXPECT_EQ(g.f_B_BarberRingMeasurementMethod, 0);
  // Here the reset value is -1, neither 0 nor -999.
  EXPECT_EQ(g.f_B_TOPMASTSTEPROOF, -1);
  EXPECT_EQ(g.f_GenoaAttachments, 0);
  for (float v : {g.f_S_LUFF, g.f_S_LEECH, g.f_S_FOOT, g.f_S_LPSAIL, g.f_S_OVERLAP, g.f_S_TACKSET, g.f_S_FOOTANGLE,
                  g.f_S_HEAD, g.f_BS_LEECHROACHCAMBER, g.f_BS_LEECHROACHCAMBERPOS, g.f_M_LUFF, g.f_M_LP,
                  g.f_M_HEAD_88, g.f_M_78, g.f_M_34, g.f_M_12, g.f_M_14})
    EXPECT_EQ(v, 0);
  // Not among what the app fills or resets.
  EXPECT_EQ(g.f_B_TACKREFMODE, 1);
  // An empty list means that the comment and the fourteen distances were all marked as used.
  EXPECT_EQ(pr.NonUtilisees(ge), std::vector<std::string>{});
  EXPECT_EQ(pr.NonUtilisees(boat), std::vector<std::string>{"Genoa_TackToMastFwd: 1"});
}

// ---- Boat

// Values the app never gives, set so that the final clearing shows.
void RemplirHorsApp(t_BoatGenOD& b) {
  // Goes with VerifierFinBoat: a field preset here needs its check there, or a missed clearing
  // would pass unseen. Of the spreaders, numbers 1 and 6 are covered.
  b.f_BoatNumber = "FRA 12";
  b.f_customerName = b.f_customerEmail = b.f_OrderComment = b.f_AgentName = "x";
  b.f_mast_MastStiffness = b.f_mast_MastMounting = b.f_mast_MastStep = b.f_etai_Description = b.f_jauge = "x";
  b.f_LP = b.f_LP1 = 4;
  b.f_etai_CintreMax = b.f_etai_CintreMaxPos = 0.1f;
  b.f_Spreader1height = b.f_Spreader6height = b.f_Spreader1Length = b.f_Spreader6Length = 2;
  b.f_HullType = 2;
  b.f_ModeIJPE = 1;
  b.f_ISBOATMEASUREMENT = 0;
}

// What must hold after filling the boat, with or without a project. The mode becomes -1 here,
// while the sail sheets get 0.
void VerifierFinBoat(const t_BoatGenOD& b) {
  EXPECT_EQ(b.f_BoatNumber, "");
  EXPECT_EQ(b.f_ISBOATMEASUREMENT, 1);
  EXPECT_EQ(b.f_ModeIJPE, -1);
  for (const std::string* t : {&b.f_customerName, &b.f_customerEmail, &b.f_OrderComment, &b.f_AgentName,
                               &b.f_mast_MastStiffness, &b.f_mast_MastMounting, &b.f_mast_MastStep,
                               &b.f_etai_Description, &b.f_jauge})
    EXPECT_EQ(*t, "");
  for (float v : {b.f_LP, b.f_LP1, b.f_etai_CintreMax, b.f_etai_CintreMaxPos, b.f_Spreader1height, b.f_Spreader6height,
                  b.f_Spreader1Length, b.f_Spreader6Length})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(b.f_HullType, 0);
}

TEST(BoatAppFill, FillsTheBoatAnswersAndClearsWhatTheAppNeverGives) {
  ProjetApp pr;
  // The boat's name and type are read from the project itself and not from an answer.
  pr.p.f_boatName = "Aliz\xC3\xA9";
  pr.p.f_boatType = "First 35";
  t_AppForm* boat = pr.Forme("Boat");
  t_AppForm* gv = pr.Forme("Mainsail");
  pr.Reponse(boat, "Boat_Comments", "West pontoon");
  pr.Reponse(boat, "Boat_RigType", "9/10");
  pr.Reponse(boat, "Boat_I", "14,2", "m");
  pr.Reponse(boat, "Boat_J", "4300", "mm");
  pr.Reponse(boat, "Boat_P", "12.8", "m");
  pr.Reponse(boat, "Boat_E", "4.4", "m");
  pr.Reponse(boat, "Boat_MastBendUnloaded", "20", "mm");
  // A percentage becomes a fraction: 50 % gives 0.5.
  pr.Reponse(gv, "Mainsail_MastBendPosUnloaded", "50", "%");
  pr.Reponse(boat, "Boat_WaterlineToDeckAtStern", "700", "mm");
  pr.Reponse(boat, "Boat_RoofMaxWidth", "2100", "mm");
  pr.Reponse(boat, "Boat_HullForestayToBow", "0.4", "m");
  // The number of spreaders is a whole number and 2.5 must give 2. Rounding halves upwards would
  // give 3.
  pr.Reponse(boat, "Boat_MastSpreaderNb", "2.5");
  pr.Reponse(boat, "Boat_MastSpreaderType", "Swept");
  pr.Reponse(boat, "Boat_ChainPlatesDistanceD1", "1.2", "m");
  pr.Reponse(boat, "Boat_Runner", "TRUE");
  pr.Reponse(boat, "Boat_JumperStay", "yes");
  pr.Reponse(boat, "Boat_HullCataFrontBeamHeight", "600", "mm");
  pr.Reponse(boat, "Boat_Engine", "20 hp");
  t_BoatGenOD b;
  RemplirHorsApp(b);
  // I1 has no answer and must keep its 9, while the bend text below is rewritten on each filling.
  b.f_I1 = 9;
  b.f_mast_MastBend = "Bent";
  // The mainsail form is not passed, although the project holds it. Its bend position can thus be
  // found only by searching the whole project.
  b.FillWithAppProject(&pr.p, boat, nullptr);

  EXPECT_EQ(b.f_COMMENT, "West pontoon");
  EXPECT_EQ(b.f_nomBateau, "Aliz\xC3\xA9");
  EXPECT_EQ(b.f_type, "First 35");
  EXPECT_EQ(b.f_greement, "9/10");
  EXPECT_FLOAT_EQ(b.f_I, 14.2f);
  EXPECT_FLOAT_EQ(b.f_J, 4.3f);
  EXPECT_FLOAT_EQ(b.f_P, 12.8f);
  EXPECT_FLOAT_EQ(b.f_E, 4.4f);
  EXPECT_EQ(b.f_I1, 9);  // no answer: kept
  EXPECT_FLOAT_EQ(b.f_mast_CintreMaxUnloadedMast, 0.02f);
  // Not among the boat answers: the mainsail's, found outside the forms passed on.
  EXPECT_FLOAT_EQ(b.f_mast_CintreMaxPosUnloadedMast, 0.5f);
  // No loaded bend was answered, so the preset "Bent" is replaced by an empty text.
  EXPECT_EQ(b.f_mast_MastBend, "");
  EXPECT_FLOAT_EQ(b.f_WaterlineToDeckAtStern, 0.7f);
  EXPECT_FLOAT_EQ(b.f_RoofMaxWidth, 2.1f);
  // This one has no answer and takes the mark for not measured, unlike I1, which keeps its old
  // value.
  EXPECT_EQ(b.f_RoofFrontToMastFront, kBoatNonMesure);
  EXPECT_FLOAT_EQ(b.f_HullForestayToBow, 0.4f);
  EXPECT_EQ(b.f_mast_NbBdf, 2);
  EXPECT_EQ(b.f_mast_TypeBdf, "Swept");
  EXPECT_FLOAT_EQ(b.f_ChainPlatesDistanceD1, 1.2f);
  EXPECT_EQ(b.f_bastaques, "1");
  EXPECT_EQ(b.f_guignol, "0");
  EXPECT_FLOAT_EQ(b.f_HullCataFrontBeamHeight, 0.6f);
  VerifierFinBoat(b);
  // The engine answer has no field on the sheet, so it stays for the comment.
  EXPECT_EQ(pr.NonUtilisees(boat), std::vector<std::string>{"Boat_Engine: 20 hp"});
  // The answer found in the mainsail form is marked as used there, although that form was not the
  // one passed.
  EXPECT_EQ(pr.NonUtilisees(gv), std::vector<std::string>{});
}

TEST(BoatAppFill, YesNoAnswersGiveOneOnlyForTrue) {
  const struct {
    const char* reponse;  // nullptr: no answer
    // Upper and lower case do not matter, but the whole text must be "true": a leading blank,
    // "yes" and "1" give "0". A missing answer gives "0" as well, not an empty text.
    const char* attendu;
  } cas[] = {{"TRUE", "1"}, {"true", "1"}, {"True", "1"}, {"yes", "0"}, {"1", "0"}, {" true", "0"}, {nullptr, "0"}};
  for (const auto& c : cas) {
    ProjetApp pr;
    t_AppForm* boat = pr.Forme("Boat");
    if (c.reponse) pr.Reponse(boat, "Boat_Runner", c.reponse);
    t_BoatGenOD b;
    b.FillWithAppProject(&pr.p, boat, nullptr);
    EXPECT_EQ(b.f_bastaques, c.attendu) << (c.reponse ? c.reponse : "none");
  }
}

TEST(BoatAppFill, LoadedBendMarksTheMastBendMeasured) {
  const struct {
    const char* boat;      // Boat_MastBendLoaded, nullptr: none
    const char* mainsail;  // Mainsail_MastBendLoaded
    const char* attendu;
    // Expected bend in metres; 0.5 is the preset, kept when neither form gives a number. The
    // boat's answer comes first, and an unreadable one falls back to the mainsail's. The text
    // "Measured" is set only when a number was found.
    float valeur;
  } cas[] = {{"80", nullptr, "Measured", 0.08f},
             {nullptr, "90", "Measured", 0.09f},
             {"bent", "90", "Measured", 0.09f},
             {"bent", nullptr, "", 0.5f},
             {nullptr, nullptr, "", 0.5f}};
  for (const auto& c : cas) {
    ProjetApp pr;
    t_AppForm* boat = pr.Forme("Boat");
    t_AppForm* gv = pr.Forme("Mainsail");
    if (c.boat) pr.Reponse(boat, "Boat_MastBendLoaded", c.boat, "mm");
    if (c.mainsail) pr.Reponse(gv, "Mainsail_MastBendLoaded", c.mainsail, "mm");
    t_BoatGenOD b;
    // Neither of the expected texts, so every row proves that the field was rewritten.
    b.f_mast_MastBend = "Straight";
    b.f_mast_CintreMaxLoadedMast = 0.5f;
    b.FillWithAppProject(&pr.p, boat, nullptr);
    SCOPED_TRACE(std::string(c.boat ? c.boat : "-") + " / " + (c.mainsail ? c.mainsail : "-"));
    EXPECT_EQ(b.f_mast_MastBend, c.attendu);
    EXPECT_FLOAT_EQ(b.f_mast_CintreMaxLoadedMast, c.valeur);
  }
}

TEST(BoatAppFill, RakeIsTheDistanceOverPInDegrees) {
  // The rake is the distance divided by P, taken directly as an angle in radians and turned into
  // degrees, with no arctangent. With 0.3 m over 12 m that is 0.025 rad, or about 1.43 degrees.
  const double pi = 3.14159265358979323846;
  const struct {
    const char* boatP;      // the boat's P answer in metres, nullptr: none
    // Goes before the boat's own answer, but only when it is a real length: 0.001 is passed over
    // and the 12 m of the boat form is used.
    float luffGv;           // the linked mainsail sheet's P (negative: no sheet linked)
    const char* distance;   // Boat_MastRakeEvaluationDist in mm
    float attendu;
  } cas[] = {
      {"12", -1, "300", float(0.3 / 12 / pi * 180)},
      {"12", 10, "300", float(0.3 / 10 / pi * 180)},   // the mainsail's P first
      {"12", 0.001f, "300", float(0.3 / 12 / pi * 180)},
      {"0.001", -1, "300", 0},                        // no P: no rake, the answer not used
      {"-0.0005", 0, "300", 0},
      {nullptr, -1, "300", 0},
      {"12", -1, "far", 3},                             // not a number: kept
  };
  for (const auto& c : cas) {
    ProjetApp pr;
    t_AppForm* boat = pr.Forme("Boat");
    if (c.boatP) pr.Reponse(boat, "Boat_P", c.boatP, "m");
    t_AppReponse* rake = pr.Reponse(boat, "Boat_MastRakeEvaluationDist", c.distance, "mm");
    // Declared before the boat sheet and so destroyed after it: the boat sheet is given a pointer
    // to this one.
    t_GvKwoOD gv;
    gv.f_B_MAXLUFF = c.luffGv;
    t_BoatGenOD b;
    // A negative value in the table means that no sheet is linked. Zero is linked but gives no
    // usable length.
    if (c.luffGv >= 0) b.SetPriseCoteGvRef(&gv);
    // Neither 0 nor a computed rake, so keeping the old value on "far" can be told from clearing
    // it.
    b.f_MastRakeDegre = 3;
    b.FillWithAppProject(&pr.p, boat, nullptr);
    SCOPED_TRACE(std::string(c.boatP ? c.boatP : "-") + " / " + std::to_string(c.luffGv) + " / " + c.distance);
    EXPECT_FLOAT_EQ(b.f_MastRakeDegre, c.attendu);
    // A rake of 0 means that no usable P was found. The distance must then stay unused, so that it
    // can still reach the comment.
    if (c.attendu == 0) { EXPECT_FALSE(rake->f_UsedInBrevix); }
  }
}

TEST(BoatAppFill, WithoutAProjectTheBoatIsCleared) {
  t_BoatGenOD b;
  RemplirHorsApp(b);
  for (std::string* t : {&b.f_COMMENT, &b.f_nomBateau, &b.f_type, &b.f_greement, &b.f_mast_MastBend,
                         &b.f_mast_TypeBdf, &b.f_bastaques, &b.f_guignol})
    *t = "x";
  // Pointers to the fields, so that the presets and the checks share one list and cannot drift
  // apart. The index printed on failure is the place in this list.
  float* reels[] = {&b.f_I, &b.f_J, &b.f_P, &b.f_E, &b.f_I1, &b.f_J1, &b.f_I2, &b.f_J2,
                    &b.f_mast_CintreMaxUnloadedMast, &b.f_mast_CintreMaxPosUnloadedMast,
                    &b.f_mast_CintreMaxLoadedMast, &b.f_mast_CintreMaxPosLoadedMast, &b.f_MainMaxLuffToTopMast,
                    &b.f_TackToBackStay, &b.f_CraneLength, &b.f_WaterlineToDeckAtMastPos,
                    &b.f_WaterlineToDeckAtForestayPos, &b.f_WaterlineToDeckAtInnerstayPos,
                    &b.f_WaterlineToDeckAtBowspritPos, &b.f_WaterlineToDeckAtStern, &b.f_BASRoof, &b.f_MastRakeDegre,
                    &b.f_MastWidth, &b.f_MastThickness, &b.f_RoofToDeckAtMastPos, &b.f_HullLengthOverAll,
                    &b.f_HullMaxBeam, &b.f_ChainPlatesDistance, &b.f_ChainPlatesPosVsBackMast,
                    &b.f_HullCataFrontBeamHeight, &b.f_HullCataSeagullStrikerHeight};
  for (float* v : reels) *v = 7;
  b.f_mast_NbBdf = 3;
  // Kept out of the list above because these do not go back to 0: they take marks for not
  // measured, and the distance from hull forestay to bow has one of its own.
  b.f_RoofFrontToMastFront = b.f_RoofBackToMastBack = b.f_RoofMaxWidth = b.f_HullForestayToBow = 7;
  b.f_ChainPlatesDistanceD1 = 7;
  b.FillWithAppProject(nullptr, nullptr, nullptr);
  // The two yes/no fields become empty here, whereas a project without the answer gives "0".
  for (const std::string* t : {&b.f_COMMENT, &b.f_nomBateau, &b.f_type, &b.f_greement, &b.f_mast_MastBend,
                               &b.f_mast_TypeBdf, &b.f_bastaques, &b.f_guignol})
    EXPECT_EQ(*t, "");
  for (size_t i = 0; i < std::size(reels); ++i) EXPECT_EQ(*reels[i], 0) << i;
  EXPECT_EQ(b.f_mast_NbBdf, 0);
  EXPECT_EQ(b.f_RoofFrontToMastFront, kBoatNonMesure);
  EXPECT_EQ(b.f_RoofBackToMastBack, kBoatNonMesure);
  EXPECT_EQ(b.f_RoofMaxWidth, kBoatNonMesure);
  EXPECT_EQ(b.f_HullForestayToBow, kBoatForestayToBowNonMesure);
  EXPECT_EQ(b.f_ChainPlatesDistanceD1, 7);  // not among the cleared values
  VerifierFinBoat(b);
}

// ---- Asymmetric spinnaker

TEST(AsyAppFill, WithoutAProjectNothingChanges) {
  t_AsyKwoOD a;
  a.f_COMMENT = "old";
  // A field that a filling with a project sets to 0, so it would show if the null project were
  // treated like an empty one.
  a.f_MargeEcoute = 2;
  a.f_ISBOATMEASUREMENT = 0;
  const std::string avant = TexteXML(a);
  a.FillWithAppProject(nullptr, nullptr, nullptr);
  EXPECT_EQ(TexteXML(a), avant);
}

TEST(AsyAppFill, FillsTheAttachmentDistancesThenTheFixedValues) {
  ProjetApp pr;
  t_AppForm* asy = pr.Forme("Asy");
  t_AppForm* boat = pr.Forme("Boat");
  // Same scheme as the genoa table: the answers in mm, the field that receives each, and the
  // expected metres.
  const struct {
    const char* cle;
    const char* valeur;
    float t_AsyKwoOD::*champ;
    float attendu;
  } cas[] = {
      {"Asy_HeadRefToMastBase", "15200", &t_AsyKwoOD::f_headRefToMastBase, 15.2f},
      {"Asy_TackRefToMastBase", "5100", &t_AsyKwoOD::f_tackRefToMastBase, 5.1f},
      {"Asy_TackAttachToHeadAttach", "17000", &t_AsyKwoOD::f_distamuredrisse, 17.0f},
      {"Asy_HeadAttachToClewAttach", "16500", &t_AsyKwoOD::f_distpouliedrisse, 16.5f},
      {"Asy_TackAttachToClewAttach", "9000", &t_AsyKwoOD::f_distpoulieamure, 9.0f},
      {"Asy_ClewAttachToCenterLine", "1400", &t_AsyKwoOD::f_distpoulieBoatCenterLine, 1.4f},
      {"Asy_TackRefOffset", "100", &t_AsyKwoOD::f_TackRefOffset, 0.1f},
      {"Asy_HeadRefOffset", "250", &t_AsyKwoOD::f_HeadRefOffset, 0.25f},
  };
  for (const auto& c : cas) pr.Reponse(asy, c.cle, c.valeur, "mm");
  // A second answer to one question is never reached: it is left for the comment.
  pr.Reponse(asy, "Asy_HeadRefOffset", "n/a", "mm");
  pr.Reponse(asy, "Asy_Comments", "Code zero");
  // Under another form key: no "Asy" answer.
  pr.Reponse(boat, "Asy_TackRefOffset", "9", "m");

  t_AsyKwoOD a;
  a.f_COMMENT = "old";
  a.f_ISBOATMEASUREMENT = 0;
  // From here on the presets differ from the fixed values checked below, among them 0.03 for the
  // head and 0.3 for the sheet direction.
  a.f_ISMEASUREDSAIL = 1;
  a.f_ModeIJPE = 1;
  a.f_TetiereLongueur = 0.2f;
  a.f_ClewDefinitionMode = 1;
  a.f_ClewDefinitionSurface = 80;
  a.f_ClewDefinitionFootLength = 6;
  a.f_directionEcoute = 0.5f;
  a.f_angleEcouteRad = 1;
  a.f_MargeAmure = a.f_MargeDrisse = 0.1f;
  a.f_MargeEcoute = 3.8f;
  a.f_AsyAttachments = a.f_AsyAttachmentsHead = 2;
  a.f_S_LUFF = a.f_S_LEECH = a.f_S_FOOT = 14;
  a.FillWithAppProject(&pr.p, asy, boat);

  EXPECT_EQ(a.f_ISBOATMEASUREMENT, 1);
  EXPECT_EQ(a.f_ISMEASUREDSAIL, 0);
  EXPECT_EQ(a.f_ModeIJPE, 0);
  EXPECT_EQ(a.f_COMMENT, "Code zero");
  for (const auto& c : cas) EXPECT_FLOAT_EQ(a.*c.champ, c.attendu) << c.cle;
  EXPECT_EQ(a.f_TetiereLongueur, 0.03f);
  EXPECT_EQ(a.f_ClewDefinitionMode, 0);
  EXPECT_EQ(a.f_ClewDefinitionSurface, 0);
  EXPECT_EQ(a.f_ClewDefinitionFootLength, 0);
  EXPECT_EQ(a.f_directionEcoute, 0.3f);
  // This is π/6, or 30 degrees, in single precision.
  EXPECT_EQ(a.f_angleEcouteRad, 0.5235988f);
  EXPECT_EQ(a.f_MargeAmure, 0);
  EXPECT_EQ(a.f_MargeDrisse, 0);
  EXPECT_EQ(a.f_MargeEcoute, 0);
  EXPECT_EQ(a.f_AsyAttachments, 0);
  EXPECT_EQ(a.f_AsyAttachmentsHead, 0);
  EXPECT_EQ(a.f_S_LUFF, 0);
  EXPECT_EQ(a.f_S_LEECH, 0);
  EXPECT_EQ(a.f_S_FOOT, 0);
  EXPECT_EQ(a.f_S_SheetingAngleRad, 0);
  // The first answer was used and the second was not, although both have the same key: use is
  // recorded per answer.
  EXPECT_EQ(pr.NonUtilisees(asy), std::vector<std::string>{"Asy_HeadRefOffset: n/a"});
  EXPECT_EQ(pr.NonUtilisees(boat), std::vector<std::string>{"Asy_TackRefOffset: 9"});

  // A missing comment answer empties the comment.
  ProjetApp vide;
  t_AppForm* seule = vide.Forme("Asy");
  // The sheet is used again on purpose. The comment is emptied when there is no answer, while the
  // distances keep what the first filling gave them.
  a.FillWithAppProject(&vide.p, seule, nullptr);
  EXPECT_EQ(a.f_COMMENT, "");
  EXPECT_FLOAT_EQ(a.f_headRefToMastBase, 15.2f);
}

// ---- From the app's reply to the project file

std::string FixtureApp(const std::string& p_nom) {
  // Opened as binary so that the bytes arrive unchanged. A file that cannot be opened gives an
  // empty text here, not an error.
  std::ifstream f(std::string(TRIMORA_TEST_SOURCE_DIR_ROOT) + "/tests/support/app_projects/" + p_nom,
                  std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Gives the first form with that key, or nullptr when there is none. The project keeps ownership.
t_AppForm* FormeDeCle(const t_AppProject& p, const char* p_cle) {
  for (int32_t i = 0; i < p.f_AppFormList.Count(); ++i)
    if (p.f_AppFormList.GetForm(i)->f_BrevixData == p_cle) return p.f_AppFormList.GetForm(i);
  return nullptr;
}

std::vector<uint8_t> EcrireProjet(t_TrimoraViewerProject& p) {
  TMemoryStream flux;
  // The arguments are fixed, so two calls can differ only through the project's contents. The byte
  // comparison at the end relies on that.
  p.SaveToStream(flux, "25112025", true, "28082025", "", rtSingle);
  return flux.Bytes();
}

TEST(AppProjectToFile, JsonProjectFillsTheSheetsThatTheProjectFileKeeps) {
  // Done before the project file is read back, where the sheets have to come out as their own
  // classes.
  RegisterMeasurementSheetClasses();
  t_appJSON json;
  ASSERT_TRUE(ParseAppJSON(FixtureApp("project_boat_sails.json"), json));
  t_AppProject app;
  LoadAppProjectFromJSON(&json, app);
  t_AppForm* formeBoat = FormeDeCle(app, "Boat");
  t_AppForm* formeGv = FormeDeCle(app, "Mainsail");
  t_AppForm* formeGe = FormeDeCle(app, "Genoa");
  // Stops the test here, because the forms are used through these pointers below.
  ASSERT_TRUE(formeBoat && formeGv && formeGe);

  // As the main window opens an app project: each sheet from its own form with the boat
  // form behind it, then each form's unused answers appended to its sheet's comment.
  auto boat = std::make_unique<t_BoatGenOD>();
  auto gv = std::make_unique<t_GvKwoOD>();
  auto ge = std::make_unique<t_GeKwoOD>();
  // All three sheets are filled before any unused answers are listed. The mainsail can use an
  // answer of the boat form and the boat one of the mainsail form, so listing earlier could report
  // an answer that is used later.
  boat->FillWithAppProject(&app, formeBoat, nullptr);
  gv->FillWithAppProject(&app, formeGv, formeBoat);
  ge->FillWithAppProject(&app, formeGe, formeBoat);
  const std::pair<t_AppForm*, t_PriseCotesOD*> paires[] = {{formeBoat, boat.get()}, {formeGv, gv.get()}, {formeGe, ge.get()}};
  for (const auto& [forme, feuille] : paires) {
    TStringList orphelines;
    // The list is new for each form, so one sheet's leftovers do not run into the next comment.
    app.f_AppReponseList.FillListReponsesNotUsedInBrevix(orphelines, forme);
    feuille->AjouteAuCommentaire(orphelines);
  }

  EXPECT_EQ(boat->f_nomBateau, "Aliz\xC3\xA9");
  EXPECT_FLOAT_EQ(boat->f_I, 14.2f);
  EXPECT_FLOAT_EQ(boat->f_J, 4.3f);
  EXPECT_FLOAT_EQ(boat->f_P, 12.8f);
  EXPECT_FLOAT_EQ(boat->f_E, 4.4f);
  EXPECT_EQ(boat->f_bastaques, "1");
  EXPECT_EQ(boat->f_guignol, "0");
  EXPECT_EQ(boat->f_mast_MastBend, "Measured");
  EXPECT_FLOAT_EQ(boat->f_mast_CintreMaxLoadedMast, 0.085f);
  EXPECT_EQ(boat->f_mast_NbBdf, 2);
  // 0.32 m over the boat's P of 12.8 m is 0.025 rad, about 1.43 degrees. No mainsail sheet is
  // linked, so the 12.65 m luff plays no part.
  EXPECT_FLOAT_EQ(boat->f_MastRakeDegre, float(0.32 / 12.8 / 3.14159265358979323846 * 180));
  EXPECT_EQ(boat->f_greement, "9/10");
  EXPECT_EQ(boat->f_COMMENT, "Mooring at the west pontoon\r\nEngine: Inboard 20 hp");
  EXPECT_FLOAT_EQ(gv->f_B_MAXLUFF, 12.65f);
  EXPECT_FLOAT_EQ(gv->f_B_MAXFOOT, 4.25f);
  EXPECT_NEAR(gv->f_B_BOOMANGLE, 88.0f, 1e-5f);
  EXPECT_FLOAT_EQ(gv->f_B_HEAD, 0.15f);
  EXPECT_EQ(gv->f_COMMENT, "New main, same cut\r\nColour: Tan");
  EXPECT_FLOAT_EQ(ge->f_B_TopToTackPtLuffMax, 13.9f);
  EXPECT_FLOAT_EQ(ge->f_B_TackPtToForestayDeckInter, 0.35f);
  // The answer was "abc", which is no number: the field stays at 0 and the text is found in the
  // comment checked next.
  EXPECT_EQ(ge->f_B_ClewDefClewMargin, 0);
  EXPECT_EQ(ge->f_COMMENT, "Roller furling\r\nRoller to clew: abc\r\nFurler: Facnor");

  // Taken before the sheets are moved into the project, which leaves the three pointers empty.
  const std::string xmlBoat = TexteXML(*boat), xmlGv = TexteXML(*gv), xmlGe = TexteXML(*ge);
  t_TrimoraViewerProject source;
  source.AjouterPriseCotes(std::move(boat), -1);
  source.AjouterPriseCotes(std::move(gv), 0);
  source.AjouterPriseCotes(std::move(ge), 1);
  const std::vector<uint8_t> octets = EcrireProjet(source);

  t_TrimoraViewerProject lu;
  TMemoryStream flux;
  flux.WriteBuffer(octets.data(), int64_t(octets.size()));
  t_chaine8 version;
  t_ReelTypeEnum reel = rtSingle;
  // Loading returns 0 on success. The checks after it read the sheets, so a failure has to stop
  // the test.
  ASSERT_EQ(lu.LoadFromStream(flux, "01012000", false, false, "app.trja", version, reel), 0);
  ASSERT_EQ(lu.f_listePriseCotes->Count(), 3);
  // The sheets must come back in the order they were added. The cast gives a null pointer if a
  // sheet returned as another class.
  auto* luBoat = dynamic_cast<t_BoatGenOD*>(lu.f_listePriseCotes->get_PriseCotesOD(0));
  auto* luGv = dynamic_cast<t_GvKwoOD*>(lu.f_listePriseCotes->get_PriseCotesOD(1));
  auto* luGe = dynamic_cast<t_GeKwoOD*>(lu.f_listePriseCotes->get_PriseCotesOD(2));
  ASSERT_TRUE(luBoat && luGv && luGe);
  EXPECT_EQ(TexteXML(*luBoat), xmlBoat);
  EXPECT_EQ(TexteXML(*luGv), xmlGv);
  EXPECT_EQ(TexteXML(*luGe), xmlGe);
  EXPECT_EQ(luGe->f_COMMENT, "Roller furling\r\nRoller to clew: abc\r\nFurler: Facnor");
  // Saving the loaded project again must give the same bytes. This also covers what the XML text
  // of single sheets does not show, such as the order of the sheets and the data around them.
  EXPECT_EQ(EcrireProjet(lu), octets);
}

}  // namespace app_fill_test
