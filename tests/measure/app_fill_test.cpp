#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "online/apprecords/UnitAppProjects.h"
#include "platform/string_list.h"

namespace app_fill_test {

// A project with forms by data key, each answer a question of its own with an optional
// unit ("Boat_P", "mm").
struct ProjetApp {
  t_AppProject p;

  t_AppForm* Forme(const std::string& p_cle) {
    auto f = std::make_unique<t_AppForm>();
    f->f_BrevixData = p_cle;
    f->f_formId = p.f_AppFormList.Count() + 1;
    t_AppForm* brut = f.get();
    p.f_AppFormList.ajouterForm(std::move(f));
    return brut;
  }
  t_AppReponse* Reponse(t_AppForm* p_form, const std::string& p_cle, const std::string& p_valeur,
                        const std::string& p_unite = "") {
    auto q = std::make_unique<t_AppQuestion>();
    q->f_questionName = p_cle;
    q->f_brevixDataSansUnite = p_cle;
    q->f_brevixDataUnite = p_unite;
    t_AppQuestion* question = q.get();
    p_form->f_listeQuestions.ajouterQuestion(std::move(q));
    auto r = std::make_unique<t_AppReponse>();
    r->f_value = p_valeur;
    r->f_appForm = p_form;
    r->f_appQuestion = question;
    t_AppReponse* brut = r.get();
    p.f_AppReponseList.ajouterReponse(std::move(r));
    return brut;
  }
  std::vector<std::string> NonUtilisees(const t_AppForm* p_form) const {
    TStringList l;
    p.f_AppReponseList.FillListReponsesNotUsedInBrevix(l, p_form);
    return l.Lines();
  }
};

// Every stored value of a sheet, as its XML text.
std::string TexteXML(const t_PriseCotesOD& p_feuille) {
  pugi::xml_document doc;
  pugi::xml_node racine = doc.append_child("r");
  p_feuille.SaveToNodeXML(racine);
  std::ostringstream texte;
  doc.save(texte);
  return texte.str();
}

// ---- Mainsail

TEST(MainsailAppFill, LuffFallsBackFromPToMaxLuffToTheBoatForm) {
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
  pr.Reponse(gv, "Mainsail_MaxFoot", "4,85", "m");
  pr.Reponse(boat, "Boat_E", "5", "m");
  pr.Reponse(gv, "Mainsail_MaxLeech", "15100", "mm");
  pr.Reponse(gv, "Mainsail_BoomAngle", "88", "\xC2\xB0");
  pr.Reponse(gv, "Mainsail_LuffSlidesOffset", "30", "mm");
  pr.Reponse(gv, "Mainsail_CraneLength", "0,35", "m");
  pr.Reponse(gv, "Mainsail_TackToBackstay", "5200", "mm");
  pr.Reponse(gv, "Mainsail_MaxLuffToTopMast", "450", "mm");
  pr.Reponse(gv, "Mainsail_HeadLength", "180", "mm");
  pr.Reponse(gv, "Mainsail_Battens", "4");
  t_GvKwoOD g;
  g.f_ISBOATMEASUREMENT = 0;
  g.f_ISMEASUREDSAIL = 1;
  g.f_ModeIJPE = 1;
  g.f_B_MAXLUFF = 3;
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
  TStringList l;
  l.Add("Mainsail_Battens: 4");
  g.AjouteAuCommentaire(l);
  EXPECT_EQ(g.f_COMMENT, "Two reefs\r\nMainsail_Battens: 4");
}

TEST(MainsailAppFill, MissingAnswersKeepTheFields) {
  ProjetApp pr;
  t_AppForm* gv = pr.Forme("Mainsail");
  pr.Reponse(gv, "Mainsail_BoomAngle", "wide", "\xC2\xB0");
  t_GvKwoOD g;
  g.f_COMMENT = "kept";
  g.f_B_BOOMANGLE = 85;
  g.f_B_CRANE = 0.2f;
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
  const std::string avant = TexteXML(g);
  g.FillWithAppProject(nullptr, nullptr, nullptr);
  EXPECT_EQ(TexteXML(g), avant);
  EXPECT_EQ(g.f_B_ForestayDeckAttachmentHeight, 0.3f);
}

TEST(GenoaAppFill, FillsTheTrackMeasurementsThenResetsWhatTheAppDoesNotMeasure) {
  ProjetApp pr;
  t_AppForm* ge = pr.Forme("Genoa");
  t_AppForm* boat = pr.Forme("Boat");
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
  g.FillWithAppProject(&pr.p, ge, boat);

  EXPECT_EQ(g.f_ISBOATMEASUREMENT, 1);
  EXPECT_EQ(g.f_ISMEASUREDSAIL, 0);
  EXPECT_EQ(g.f_ModeIJPE, 0);
  EXPECT_EQ(g.f_COMMENT, "Furler");
  for (const auto& c : cas) EXPECT_FLOAT_EQ(g.*c.champ, c.attendu) << c.cle;
  EXPECT_FALSE(g.f_B_BarberAndInHauler);
  EXPECT_EQ(g.f_B_ClewDefMode, 0);
  EXPECT_EQ(g.f_B_HEAD, 0.03f);
  EXPECT_EQ(g.f_B_ClewDefFoot, 0);
  EXPECT_EQ(g.f_B_ClewDefLP, 0);
  EXPECT_EQ(g.f_B_ClewDefClewHeight, 0);
  EXPECT_EQ(g.f_B_ClewDefSheetDir, 0.4f);
  EXPECT_EQ(g.f_B_ClewDefSheetDirLatDeg, 15);
  EXPECT_EQ(g.f_B_SHEETINGANGLE, 0);
  EXPECT_EQ(g.f_B_ForestayDeckAttachmentHeight, 0);
  EXPECT_EQ(g.f_B_TACKMARGIN, 0);
  EXPECT_EQ(g.f_B_HEADMARGIN, 0);
  for (float v : {g.f_B_BarberBlockPosL, g.f_B_BarberBlockPosV, g.f_B_BarberBlockPosS, g.f_B_InhaulerAncPosL,
                  g.f_B_InhaulerAncPosV, g.f_B_InhaulerAncPosS, g.f_B_WinchPosL, g.f_B_WinchPosV, g.f_B_WinchPosS,
                  g.f_B_BarberCarPos})
    EXPECT_EQ(v, -999);
  EXPECT_FALSE(g.f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline);
  EXPECT_EQ(g.f_B_BarberRingMeasurementMethod, 0);
  EXPECT_EQ(g.f_B_TOPMASTSTEPROOF, -1);
  EXPECT_EQ(g.f_GenoaAttachments, 0);
  for (float v : {g.f_S_LUFF, g.f_S_LEECH, g.f_S_FOOT, g.f_S_LPSAIL, g.f_S_OVERLAP, g.f_S_TACKSET, g.f_S_FOOTANGLE,
                  g.f_S_HEAD, g.f_BS_LEECHROACHCAMBER, g.f_BS_LEECHROACHCAMBERPOS, g.f_M_LUFF, g.f_M_LP,
                  g.f_M_HEAD_88, g.f_M_78, g.f_M_34, g.f_M_12, g.f_M_14})
    EXPECT_EQ(v, 0);
  // Not among what the app fills or resets.
  EXPECT_EQ(g.f_B_TACKREFMODE, 1);
  EXPECT_EQ(pr.NonUtilisees(ge), std::vector<std::string>{});
  EXPECT_EQ(pr.NonUtilisees(boat), std::vector<std::string>{"Genoa_TackToMastFwd: 1"});
}

}  // namespace app_fill_test
