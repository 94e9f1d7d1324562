/*
 * Checks the app records without any JSON: looking up answers and converting them by unit, the
 * flags for used answers, the lists, the sort by date and the deep copies. Projet builds a project
 * in memory, from form to question to answer, because an answer only points at the other two while
 * the project's lists own the records. The lookup tests then query the answer list with a form
 * key, a question key and up to two forms to search. The copy tests compare addresses, to see that
 * a copied project's answers point into its own forms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Unit_Logger.h"
#include "app_records/UnitAppProjects.h"
#include "platform/streams.h"
#include "platform/string_list.h"

namespace app_records_test {

// A project built by hand: forms with a data key and questions "key (unit)", answers
// appended to them.
struct Projet {
  t_AppProject p;

  // The list takes ownership, so the plain pointer is taken before the move, which empties f. It
  // holds as long as the project keeps the form. An id of -1 is the reset value, for tests where
  // ids play no part.
  t_AppForm* Forme(const std::string& p_cle, int32_t p_formId = -1, int32_t p_projectFormId = -1) {
    auto f = std::make_unique<t_AppForm>();
    f->f_BrevixData = p_cle;
    f->f_formId = p_formId;
    f->f_projectFormId = p_projectFormId;
    t_AppForm* brut = f.get();
    p.f_AppFormList.ajouterForm(std::move(f));
    return brut;
  }
  // Fills the key, the unit and the joined text directly, as a reader would have done:
  // "Mainsail_P" and "mm" also give "Mainsail_P (mm)". The lookup tests thus do not depend on the
  // splitting of keys.
  t_AppQuestion* Question(t_AppForm* p_form, const std::string& p_cle, const std::string& p_unite = "",
                          int32_t p_id = -1) {
    auto q = std::make_unique<t_AppQuestion>();
    q->f_questionId = p_id;
    q->f_questionName = "Q " + p_cle;
    q->f_brevixDataSansUnite = p_cle;
    q->f_brevixDataUnite = p_unite;
    q->f_brevixData = p_unite.empty() ? p_cle : p_cle + " (" + p_unite + ")";
    t_AppQuestion* brut = q.get();
    p_form->f_listeQuestions.ajouterQuestion(std::move(q));
    return brut;
  }
  // Both pointers may be null, which is how the tests make answers without a form or a question.
  // Nothing checks that the question belongs to the form.
  t_AppReponse* Reponse(t_AppForm* p_form, t_AppQuestion* p_question, const std::string& p_valeur) {
    auto r = std::make_unique<t_AppReponse>();
    r->f_value = p_valeur;
    r->f_appForm = p_form;
    r->f_appQuestion = p_question;
    t_AppReponse* brut = r.get();
    p.f_AppReponseList.ajouterReponse(std::move(r));
    return brut;
  }
  // One form "Mainsail" holding one answer to the question "Mainsail_X" in that unit.
  t_AppReponse* Seule(const std::string& p_valeur, const std::string& p_unite) {
    // With a single answer in the project, a lookup gives either this one or nothing.
    t_AppForm* f = Forme("Mainsail");
    return Reponse(f, Question(f, "Mainsail_X", p_unite), p_valeur);
  }
  // Each line is the question's name, a colon and the value. A null form asks for the answers that
  // have no form.
  std::vector<std::string> NonUtilisees(const t_AppForm* p_form) const {
    TStringList l;
    p.f_AppReponseList.FillListReponsesNotUsedInBrevix(l, p_form);
    return l.Lines();
  }
};

// ---- Numbers

struct CasNombre {
  // One answer as typed, the unit of its question, and what the lookup must give: a code and a
  // value, the value being 0 when the text is refused.
  const char* valeur;
  const char* unite;
  int32_t code;  // -2: any positive code
  float attendu;
};

TEST(AppReponseLookups, ReadsNumbersAndConvertsByUnit) {
  // Divided in long double and rounded once to float, because the results are compared exactly
  // below. It is what 90 degrees gives in radians.
  const float demiPi = static_cast<float>(3.141592653589793238462643383279502884L / 2);
  const CasNombre cas[] = {
      {"12,5", "mm", 0, 0.0125f},
      {"12.5 mm", "mm", 5, 0},
      {"", "mm", -2, 0},
      {"90", "\xC2\xB0", 0, demiPi},
      {"50", "%", 0, 0.5f},
      {"12,5", "MM", 0, 0.0125f},
      {" -1.5e1", "", 0, -15},
      {"+2.", "m", 0, 2},
      {".5", "", 0, 0.5f},
      {"1e", "", 3, 0},
      {"-", "", 2, 0},
      {"3.4.5", "", 4, 0},
      {"1e999", "", 1, 0},
      {"1e-999", "", 0, 0},
  };
  // Code 0 means the number was read; otherwise it is the position, from 1, where reading stopped.
  // "12.5 mm" stops at its space, the 5th character; "3.4.5" at the second point, the 4th; "1e" at
  // 3, just past its end. "1e999" is too large and gives 1, while "1e-999" is merely 0. A decimal
  // comma is accepted, and the letter case of the unit does not matter.
  for (const CasNombre& c : cas) {
    SCOPED_TRACE(std::string("\"") + c.valeur + "\" in \"" + c.unite + "\"");
    Projet pr;
    pr.Seule(c.valeur, c.unite);
    // 99 is no expected code, so the value checked below must have been written by the call.
    int32_t code = 99;
    const float v = pr.p.f_AppReponseList.FindReponseAsFloat("Mainsail", "Mainsail_X", code, nullptr, nullptr);
    // For an empty text only the failure is fixed, not the position.
    if (c.code == -2) {
      EXPECT_GT(code, 0);
    } else {
      EXPECT_EQ(code, c.code);
    }
    EXPECT_EQ(v, c.attendu);
    // 7 is no expected result: it must survive when the code is not 0 and be replaced when it is.
    float cible = 7;
    pr.p.f_AppReponseList.FillWithReponseAsFloat("Mainsail", "Mainsail_X", code, nullptr, nullptr, cible);
    EXPECT_EQ(cible, code == 0 ? c.attendu : 7.0f);
  }
}

TEST(AppReponseLookups, MissingAnswerGivesMinusOneAndKeepsTheTarget) {
  Projet pr;
  pr.Seule("3", "");
  int32_t code = 0;
  float cible = 7;
  // The form exists but has no such question; the integer call further down has a known question
  // under a form that does not exist. Both must give -1, which sets a missing answer apart from
  // one that cannot be read.
  pr.p.f_AppReponseList.FillWithReponseAsFloat("Mainsail", "Mainsail_Y", code, nullptr, nullptr, cible);
  EXPECT_EQ(code, -1);
  EXPECT_EQ(cible, 7);
  int32_t entier = 9;
  pr.p.f_AppReponseList.FillWithReponseAsInt("Genoa", "Mainsail_X", code, nullptr, nullptr, entier);
  EXPECT_EQ(code, -1);
  EXPECT_EQ(entier, 9);
  EXPECT_EQ(pr.p.f_AppReponseList.FindReponseAsText("Mainsail", "Mainsail_Y", code, nullptr, nullptr), "");
  EXPECT_EQ(code, -1);
}

TEST(AppReponseLookups, IntegersRoundHalfToEven) {
  const struct {
    const char* valeur;
    // The halves show the rule: 2.5 goes down to 2 and 3.5 up to 4, both even. "2,6" is no half
    // and goes to the nearest, 3.
    int32_t attendu;
  } cas[] = {{"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"2,6", 3}, {"7", 7}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.valeur);
    Projet pr;
    pr.Seule(c.valeur, "");
    int32_t code = 99, cible = 100;
    // The empty form key accepts any form, so only the question key selects the answer.
    pr.p.f_AppReponseList.FillWithReponseAsInt("", "Mainsail_X", code, nullptr, nullptr, cible);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(cible, c.attendu);
  }
  // Beyond 32 bits the target stays.
  Projet pr;
  // 3e10 is a valid number but exceeds 2147483647, the largest 32-bit integer.
  pr.Seule("3e10", "");
  int32_t code = 99, cible = 100;
  pr.p.f_AppReponseList.FillWithReponseAsInt("", "Mainsail_X", code, nullptr, nullptr, cible);
  EXPECT_EQ(cible, 100);
}

// ---- Form matching

TEST(AppReponseLookups, FormKeyIgnoresLetterCaseAndEmptyKeyTakesAnyForm) {
  Projet pr;
  t_AppForm* gv = pr.Forme("Mainsail");
  t_AppForm* boat = pr.Forme("Boat");
  t_AppReponse* rBoat = pr.Reponse(boat, pr.Question(boat, "Boat_P"), "11");
  t_AppReponse* rGv = pr.Reponse(gv, pr.Question(gv, "Mainsail_P"), "12");
  t_AppReponseList& l = pr.p.f_AppReponseList;
  int32_t code = 99;
  // Both keys are written in lower case here, while the records have capitals.
  EXPECT_EQ(l.FindReponse("mainsail", "mainsail_p", code, nullptr, nullptr), rGv);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(l.FindReponse("", "Boat_P", code, nullptr, nullptr), rBoat);
  // The question exists, but in the other form: a form key that is given must match too.
  EXPECT_EQ(l.FindReponse("Boat", "Mainsail_P", code, nullptr, nullptr), nullptr);
  EXPECT_EQ(code, -1);
  // FindReponse alone marks nothing.
  EXPECT_FALSE(rGv->f_UsedInBrevix);
  // An answer without a form or question is never a candidate.
  t_AppReponse* orpheline = pr.Reponse(nullptr, gv->f_listeQuestions.GetQuestion(0), "13");
  (void)orpheline;
  EXPECT_EQ(l.FindReponse("", "Mainsail_P", code, nullptr, nullptr), rGv);
}

TEST(AppReponseLookups, SecondFormAnswersOnlyWhenTheFirstGivesNothing) {
  Projet pr;
  t_AppForm* gv = pr.Forme("Mainsail");
  t_AppForm* boat = pr.Forme("Boat");
  t_AppForm* ge = pr.Forme("Genoa");
  t_AppReponse* pBoat = pr.Reponse(boat, pr.Question(boat, "Boat_P"), "11");
  // The same key is answered in two forms, 15 in the genoa's and 16 in the boat's, so the value
  // shows which form was searched.
  t_AppReponse* iGe = pr.Reponse(ge, pr.Question(ge, "Boat_I"), "15");
  t_AppReponse* iBoat = pr.Reponse(boat, pr.Question(boat, "Boat_I"), "16");
  t_AppReponseList& l = pr.p.f_AppReponseList;
  int32_t code = 99;
  // Not in the sail's own form: the boat form answers.
  EXPECT_EQ(l.FindReponse("Boat", "Boat_P", code, gv, boat), pBoat);
  EXPECT_EQ(code, 0);
  // In the first form: the second is not looked at.
  EXPECT_EQ(l.FindReponse("", "Boat_I", code, ge, boat), iGe);
  // The mainsail form has no such question, so the boat form is asked. The genoa's answer comes
  // earlier in the list but is passed over, as its form is neither of the two given.
  EXPECT_EQ(l.FindReponse("", "Boat_I", code, gv, boat), iBoat);
  // Without a first form every form is searched, so the second adds nothing.
  for (const char* cle : {"Boat_P", "Boat_I", "Boat_J"}) {
    // Only "Boat_I" is answered in the genoa form; the other two keys must find nothing with or
    // without the second form. The codes have to agree as well.
    int32_t codeSeul = 0;
    EXPECT_EQ(l.FindReponse("Genoa", cle, code, nullptr, boat), l.FindReponse("Genoa", cle, codeSeul, nullptr, nullptr))
        << cle;
    EXPECT_EQ(code, codeSeul);
  }
  // The boat form does answer this key, but it is not consulted as a second form when there is no
  // first one, and the key "Genoa" rules it out.
  EXPECT_EQ(l.FindReponse("Genoa", "Boat_P", code, nullptr, boat), nullptr);
}

// ---- Used flags

TEST(AppReponseLookups, UsedAnswersLeaveTheListOfUnusedOnes) {
  Projet pr;
  t_AppForm* gv = pr.Forme("Mainsail");
  t_AppForm* boat = pr.Forme("Boat");
  pr.Reponse(gv, pr.Question(gv, "Mainsail_Comments"), "Two reefs");
  pr.Reponse(gv, pr.Question(gv, "Mainsail_P", "mm"), "12.5 mm");
  pr.Reponse(gv, pr.Question(gv, "Mainsail_E", "mm"), "4200");
  // An answer without a question is listed with an empty name, hence ": loose" below.
  pr.Reponse(gv, nullptr, "loose");
  pr.Reponse(boat, pr.Question(boat, "Boat_I"), "14");
  t_AppReponseList& l = pr.p.f_AppReponseList;
  EXPECT_EQ(pr.NonUtilisees(gv), (std::vector<std::string>{"Q Mainsail_Comments: Two reefs", "Q Mainsail_P: 12.5 mm",
                                                          "Q Mainsail_E: 4200", ": loose"}));
  int32_t code = 99;
  EXPECT_EQ(l.FindReponseAsText("Mainsail", "Mainsail_Comments", code, gv, nullptr), "Two reefs");
  // The text has its unit typed in, so it is refused as a number at character 5. A failed reading
  // does not mark the answer, which therefore stays in the list of unused ones.
  EXPECT_EQ(l.FindReponseAsFloat("Mainsail", "Mainsail_P", code, gv, nullptr), 0);
  EXPECT_EQ(code, 5);
  // 4200 mm is read as 4.2 m, and this success marks the answer as used.
  EXPECT_EQ(l.FindReponseAsFloat("Mainsail", "Mainsail_E", code, gv, nullptr), 4.2f);
  EXPECT_EQ(pr.NonUtilisees(gv), (std::vector<std::string>{"Q Mainsail_P: 12.5 mm", ": loose"}));
  // Reading answers of the mainsail form leaves those of the boat form unmarked.
  EXPECT_EQ(pr.NonUtilisees(boat), (std::vector<std::string>{"Q Boat_I: 14"}));
  // Answers without a form are listed for no form.
  pr.Reponse(nullptr, nullptr, "nowhere");
  EXPECT_EQ(pr.NonUtilisees(nullptr), (std::vector<std::string>{": nowhere"}));
}

// ---- Lists

TEST(AppRecordLists, AddDeleteGetAndFind) {
  t_AppFormList l;
  for (int32_t i = 0; i < 3; ++i) {
    auto f = std::make_unique<t_AppForm>();
    // The form ids run 10, 11, 10, so the first and third forms share one and the search must
    // return the first. The project form ids 100, 101, 102 are all different.
    f->f_formId = 10 + i % 2;
    f->f_projectFormId = 100 + i;
    auto q = std::make_unique<t_AppQuestion>();
    q->f_questionId = 7;
    // The first form gets no question, so the search for question 7 has to pass over an empty list
    // and stop at the second form, although the third has a 7 too.
    if (i > 0) f->f_listeQuestions.ajouterQuestion(std::move(q));
    // Adding returns the index of the new form.
    EXPECT_EQ(l.ajouterForm(std::move(f)), i);
  }
  EXPECT_EQ(l.FindFormByFormId(10), l.GetForm(0));
  EXPECT_EQ(l.FindFormByFormId(11), l.GetForm(1));
  EXPECT_EQ(l.FindFormByProjectFormId(102), l.GetForm(2));
  EXPECT_EQ(l.FindFormByProjectFormId(5), nullptr);
  EXPECT_EQ(l.FindQuestionByQuestionId(7), l.GetForm(1)->f_listeQuestions.GetQuestion(0));
  EXPECT_EQ(l.FindQuestionByQuestionId(8), nullptr);
  EXPECT_EQ(l.GetForm(3), nullptr);
  EXPECT_EQ(l.GetForm(-1), nullptr);
  // Deleting outside the list is ignored, just as reading outside it gives null.
  l.supprimerForm(3);
  l.supprimerForm(-1);
  EXPECT_EQ(l.Count(), 3);
  l.supprimerForm(0);
  EXPECT_EQ(l.Count(), 2);
  // The forms after a deleted one move down: index 0 now holds the form that was at 1.
  EXPECT_EQ(l.GetForm(0)->f_projectFormId, 101);
  l.vider();
  EXPECT_EQ(l.Count(), 0);
}

TEST(AppRecordLists, ResetGivesTheResetValues) {
  t_AppProject p;
  p.f_projectId = 3;
  p.f_boatName = "x";
  auto f = std::make_unique<t_AppForm>();
  f->f_icon.f_MediaMemoryStream = std::make_unique<TMemoryStream>();
  f->f_icon.f_mediaId = 4;
  // Kept to reach the form once the list owns it; it must not be used after p.Reset(), which
  // deletes the form.
  t_AppForm* forme = f.get();
  p.f_AppFormList.ajouterForm(std::move(f));
  auto r = std::make_unique<t_AppReponse>();
  r->f_appForm = forme;
  r->f_UsedInBrevix = true;
  p.f_AppReponseList.ajouterReponse(std::move(r));
  // The form is reset while still in the project. Its icon goes back to id -1 and gives up its
  // stream.
  forme->Reset();
  EXPECT_EQ(forme->f_icon.f_mediaId, -1);
  EXPECT_EQ(forme->f_icon.f_MediaMemoryStream, nullptr);
  EXPECT_EQ(forme->f_formId, -1);
  EXPECT_EQ(forme->f_sailmakerFormId, -1);
  p.Reset();
  EXPECT_EQ(p.f_projectId, -1);
  EXPECT_EQ(p.f_boatName, "");
  EXPECT_EQ(p.f_AppFormList.Count(), 0);
  EXPECT_EQ(p.f_AppReponseList.Count(), 0);
  // A new user has the reset values without a call to Reset.
  t_AppUser u;
  EXPECT_EQ(u.f_UserId, -1);
  EXPECT_EQ(u.f_nbProjects, 0);
}

// ---- Sorting by date

struct Journal : IAppender {
  std::vector<std::string> lignes;
  TLogLevel getMinLogLevel() override { return DEBUG_LEVEL; }
  // Ignored: the level stays the one that getMinLogLevel returns.
  void setMinLogLevel(TLogLevel) override {}
  // Only warnings are kept, so messages of other levels cannot upset the count made after the
  // sort.
  void append(TLogLevel p_niveau, const std::string&, const std::string& p_log) override {
    if (p_niveau == WARN_LEVEL) lignes.push_back(p_log);
  }
};

// The project ids in list order, so that a whole order can be compared at once.
std::vector<int32_t> Ordre(const t_AppProjectList& l) {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < l.Count(); ++i) ids.push_back(l.GetProject(i)->f_projectId);
  return ids;
}

TEST(AppProjectSort, NewestFirstUndatedAndMalformedCountAsNow) {
  t_AppProjectList l;
  const struct {
    int32_t id;
    const char* date;
  } projets[] = {{1, "1000000000000"}, {2, "  1700000000000\t"}, {3, ""}, {4, "soon"}, {5, "1600000000000"}};
  // The projects are added out of date order. The date of project 2 has spaces and a tab around
  // it, which must neither spoil the number nor cause a warning.
  for (const auto& p : projets) {
    auto pr = std::make_unique<t_AppProject>();
    pr->f_projectId = p.id;
    pr->f_updatedDate = p.date;
    l.ajouterProject(std::move(pr));
  }
  // The test keeps its own share of the journal, so the lines can still be read after the logger
  // is released.
  auto journal = std::make_shared<Journal>();
  TSingletonLogger* logger = GetSingletonLogger();
  // Added before the sort, since the warning is given while sorting.
  logger->AddAppender(journal);
  l.SortByDate();
  logger->Free();
  const std::vector<int32_t> ordre = Ordre(l);
  ASSERT_EQ(ordre.size(), 5u);
  // 3 and 4 both count as now: their order is left open.
  EXPECT_EQ(std::vector<int32_t>(ordre.begin(), ordre.begin() + 2) == (std::vector<int32_t>{3, 4}) ||
                std::vector<int32_t>(ordre.begin(), ordre.begin() + 2) == (std::vector<int32_t>{4, 3}),
            true);
  // The dated ones follow from newest to oldest: 1700000000000, 1600000000000, 1000000000000.
  EXPECT_EQ(std::vector<int32_t>(ordre.begin() + 2, ordre.end()), (std::vector<int32_t>{2, 5, 1}));
  // One line in all: an empty date is no error and stays silent, and the bad one is reported once
  // even though a sort may compare a project several times.
  ASSERT_EQ(journal->lignes.size(), 1u);
  EXPECT_EQ(journal->lignes[0], "Project 4: updated date 'soon' is not an integer; sorted as undated");
}

TEST(AppProjectSort, DatesRoundToTheNearestSecondHalvesToEven) {
  // The texts count milliseconds. "1500" is 1.5 seconds and goes to 2, "2500" is 2.5 and also goes
  // to 2, while "2501" is past the half and goes to 3. Negative values, before the starting point,
  // follow the same rule.
  const struct {
    const char* date;
    double secondes;
  } cas[] = {{"1500", 2}, {"2500", 2}, {"2501", 3}, {"-1500", -2}, {"0", 0}};
  for (const auto& c : cas) {
    t_AppProject p;
    p.f_updatedDate = c.date;
    double date = 0;
    ASSERT_TRUE(DateAppProject(p, 1000, date)) << c.date;
    // Dates are counted in days: "0" falls on day 25569, and each second adds 1 / 86400 of a day.
    EXPECT_DOUBLE_EQ(date, 25569.0 + c.secondes / 86400.0) << c.date;
  }
  t_AppProject p;
  double date = 0;
  // An empty date succeeds and gives back the moment passed in, which is how undated projects come
  // to sort as now.
  EXPECT_TRUE(DateAppProject(p, 1234.5, date));
  EXPECT_EQ(date, 1234.5);
  p.f_updatedDate = "12e3";
  // Only whole digits are accepted: an exponent makes the date malformed, even though the text is
  // a number.
  EXPECT_FALSE(DateAppProject(p, 1234.5, date));
}

// ---- Deep copies

TEST(AppProjectCopy, AnswersAreRelinkedIntoTheCopysForms) {
  Projet pr;
  pr.p.f_projectId = 8;
  pr.p.f_projectName = "Name";
  pr.p.f_boatName = "Boat";
  pr.p.f_boatType = "Type";
  pr.p.f_creationDate = "1";
  pr.p.f_updatedDate = "2";
  pr.p.f_BrevixData = "Data";
  t_AppForm* a = pr.Forme("Boat", 10, 100);
  t_AppForm* b = pr.Forme("Mainsail", 20, 200);
  t_AppQuestion* qa = pr.Question(a, "Boat_I", "m", 1);
  t_AppQuestion* qb = pr.Question(b, "Mainsail_P", "mm", 2);
  // Just one answer is marked as used, so the copy has to carry the flag answer by answer.
  pr.Reponse(a, qa, "14")->f_UsedInBrevix = true;
  pr.Reponse(b, qb, "12000");
  // This answer and the next each lack one of the two links, so the copy must relink form and
  // question separately.
  pr.Reponse(nullptr, qb, "no form");
  pr.Reponse(b, nullptr, "no question");

  t_AppProject copie;
  copie.TransfererFrom(pr.p);
  EXPECT_EQ(copie.f_projectId, 8);
  EXPECT_EQ(copie.f_projectName, "Name");
  EXPECT_EQ(copie.f_boatName, "Boat");
  EXPECT_EQ(copie.f_boatType, "Type");
  EXPECT_EQ(copie.f_creationDate, "1");
  EXPECT_EQ(copie.f_updatedDate, "2");
  EXPECT_EQ(copie.f_BrevixData, "Data");
  ASSERT_EQ(copie.f_AppFormList.Count(), 2);
  ASSERT_EQ(copie.f_AppReponseList.Count(), 4);
  t_AppForm* ca = copie.f_AppFormList.GetForm(0);
  t_AppForm* cb = copie.f_AppFormList.GetForm(1);
  // A different address shows that the form itself was copied, not shared.
  EXPECT_NE(ca, a);
  EXPECT_EQ(cb->f_listeQuestions.GetQuestion(0)->f_brevixData, "Mainsail_P (mm)");
  const t_AppReponseList& l = copie.f_AppReponseList;
  EXPECT_EQ(l.GetReponse(0)->f_appForm, ca);
  EXPECT_EQ(l.GetReponse(0)->f_appQuestion, ca->f_listeQuestions.GetQuestion(0));
  EXPECT_TRUE(l.GetReponse(0)->f_UsedInBrevix);
  EXPECT_EQ(l.GetReponse(1)->f_appForm, cb);
  EXPECT_EQ(l.GetReponse(1)->f_appQuestion, cb->f_listeQuestions.GetQuestion(0));
  EXPECT_FALSE(l.GetReponse(1)->f_UsedInBrevix);
  // Without a form, the question is the first of that id in any form.
  EXPECT_EQ(l.GetReponse(2)->f_appForm, nullptr);
  EXPECT_EQ(l.GetReponse(2)->f_appQuestion, cb->f_listeQuestions.GetQuestion(0));
  EXPECT_EQ(l.GetReponse(3)->f_appForm, cb);
  EXPECT_EQ(l.GetReponse(3)->f_appQuestion, nullptr);

  // The single-answer copy agrees with the list copy; without a list it keeps the links.
  for (int32_t i = 0; i < 4; ++i) {
    t_AppReponse r;
    // With the copy's forms given, the links are looked up there, as the list copy does.
    r.TransfererFrom(*pr.p.f_AppReponseList.GetReponse(i), &copie.f_AppFormList);
    EXPECT_EQ(r.f_appForm, l.GetReponse(i)->f_appForm) << i;
    EXPECT_EQ(r.f_appQuestion, l.GetReponse(i)->f_appQuestion) << i;
    // r is used again, and without a list it takes the source's own pointers. Such a copy points
    // into the source project and must not outlive it.
    r.TransfererFrom(*pr.p.f_AppReponseList.GetReponse(i), nullptr);
    EXPECT_EQ(r.f_appForm, pr.p.f_AppReponseList.GetReponse(i)->f_appForm) << i;
  }
}

TEST(AppProjectCopy, FormsSharingAFormIdBothLinkToTheFirst) {
  Projet pr;
  // The two forms differ only in their project form id, 301 and 302; they share form id 30, and
  // their questions share id 5.
  t_AppForm* a = pr.Forme("Genoa", 30, 301);
  t_AppForm* b = pr.Forme("Genoa", 30, 302);
  pr.Reponse(a, pr.Question(a, "Genoa_TackSet", "", 5), "1");
  pr.Reponse(b, pr.Question(b, "Genoa_TackSet", "", 5), "2");
  t_AppProject copie;
  copie.TransfererFrom(pr.p);
  t_AppForm* premiere = copie.f_AppFormList.GetForm(0);
  for (int32_t i = 0; i < 2; ++i) {
    // The form is found again by its form id and the first match wins. The answer "2" came from
    // the second form, yet in the copy it points at the first, like "1".
    EXPECT_EQ(copie.f_AppReponseList.GetReponse(i)->f_appForm, premiere) << i;
    EXPECT_EQ(copie.f_AppReponseList.GetReponse(i)->f_appQuestion, premiere->f_listeQuestions.GetQuestion(0)) << i;
  }
}

TEST(AppProjectCopy, MediaStreamsAreCopiedByteForByte) {
  t_AppMedia source;
  source.f_mediaId = 3;
  source.f_mediaName = "photo.jpg";
  source.f_path = "medias/3";
  source.f_mediaType = "image";
  source.f_thumbnail = "medias/3/thumb";
  source.f_LocalFilename = "/tmp/a.jpg";
  source.f_LocalThumbnail = "/tmp/a_t.jpg";
  source.f_MediaMemoryStream = std::make_unique<TMemoryStream>();
  // Over two blocks of the copy, ending in a partial one.
  std::vector<uint8_t> octets(2 * 1048576 + 517);
  // i * 131 alone would repeat every 256 bytes; the shifted part changes the pattern every 2048
  // bytes, so neighbouring stretches differ and misplaced data shows more easily.
  for (size_t i = 0; i < octets.size(); ++i) octets[i] = uint8_t((i * 131) ^ (i >> 11));
  source.f_MediaMemoryStream->WriteBuffer(octets.data(), int64_t(octets.size()));

  t_AppMedia copie;
  copie.f_MediaMemoryStream = std::make_unique<TMemoryStream>();
  // Earlier contents of the target, which must be replaced and not added to.
  copie.f_MediaMemoryStream->WriteBuffer("old", 3);
  copie.TransfererFrom(source);
  ASSERT_NE(copie.f_MediaMemoryStream, nullptr);
  // Each record has a stream of its own; with a shared one, a change to either would reach the
  // other.
  EXPECT_NE(copie.f_MediaMemoryStream.get(), source.f_MediaMemoryStream.get());
  EXPECT_EQ(copie.f_MediaMemoryStream->Bytes(), octets);
  EXPECT_EQ(copie.f_mediaId, 3);
  EXPECT_EQ(copie.f_mediaName, "photo.jpg");
  EXPECT_EQ(copie.f_path, "medias/3");
  EXPECT_EQ(copie.f_mediaType, "image");
  EXPECT_EQ(copie.f_thumbnail, "medias/3/thumb");
  EXPECT_EQ(copie.f_LocalFilename, "/tmp/a.jpg");
  EXPECT_EQ(copie.f_LocalThumbnail, "/tmp/a_t.jpg");

  // A source without a stream frees the target's.
  t_AppMedia vide;
  copie.TransfererFrom(vide);
  EXPECT_EQ(copie.f_MediaMemoryStream, nullptr);
  // An empty stream copies as an empty stream.
  vide.f_MediaMemoryStream = std::make_unique<TMemoryStream>();
  // The target has no stream at this point, so the copy must create one even though there are no
  // bytes to put in it.
  copie.TransfererFrom(vide);
  // No stream and an empty stream are different states, and a copy keeps them apart.
  ASSERT_NE(copie.f_MediaMemoryStream, nullptr);
  EXPECT_EQ(copie.f_MediaMemoryStream->Size(), 0);
}

}  // namespace app_records_test
