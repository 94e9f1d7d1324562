#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace app_fill_test
