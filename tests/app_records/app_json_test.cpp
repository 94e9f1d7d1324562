/*
 * Runs JSON texts, from fixture files and literals, through the app record readers and compares
 * the records that come out. Most tests take the same path: Fixture gives a file's bytes, Json
 * parses them into a tree, and a Load function fills a record from that tree. Answers point at
 * forms and questions by plain address, so VerifierLiens checks that these addresses lie in the
 * project that holds the answers. Muter damages a good reply at random, to show that the readers
 * neither throw nor leave a link outside the project.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <random>
#include <vector>
#include <set>
#include <string>

#include "app_records/UnitAppProjects.h"
#include "app_records/UnitAppProjectsJSON.h"

namespace app_json_test {

// A file that cannot be opened gives an empty text, which ParseAppJSON refuses; a test that goes
// through Json then fails there.
std::string Fixture(const std::string& p_nom) {
  // Binary mode leaves the bytes as they are on disk, which the tests on encoded texts depend on.
  std::ifstream f(std::string(TRIMORA_TEST_SOURCE_DIR_ROOT) + "/tests/support/app_projects/" + p_nom,
                  std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The check is not fatal: after a parse error the caller still gets a tree and goes on, with the
// faulty text in the failure message.
t_appJSON Json(const std::string& p_texte) {
  t_appJSON j;
  EXPECT_TRUE(ParseAppJSON(p_texte, j)) << p_texte;
  return j;
}

// Every answer link points into the project's own forms and questions.
void VerifierLiens(const t_AppProject& p) {
  // Addresses are collected, not ids, so a link to an equal record of another project is caught.
  // The links are only looked up in the sets and never followed, so even a pointer to a freed form
  // is reported without being read.
  std::set<const t_AppForm*> formes;
  std::set<const t_AppQuestion*> questions;
  for (int32_t i = 0; i < p.f_AppFormList.Count(); ++i) {
    const t_AppForm* f = p.f_AppFormList.GetForm(i);
    formes.insert(f);
    for (int32_t j = 0; j < f->f_listeQuestions.Count(); ++j) questions.insert(f->f_listeQuestions.GetQuestion(j));
  }
  for (int32_t i = 0; i < p.f_AppReponseList.Count(); ++i) {
    const t_AppReponse* r = p.f_AppReponseList.GetReponse(i);
    // A null link is allowed: it means that no form was found for the answer.
    if (r->f_appForm) { EXPECT_TRUE(formes.count(r->f_appForm)) << "answer " << i; }
    if (r->f_appQuestion) { EXPECT_TRUE(questions.count(r->f_appQuestion)) << "answer " << i; }
  }
}

TEST(AppJson, IdsReadFromNumbersOrDigitTexts) {
  // An id must be a whole number that fits 32 bits, given as a number or as text. Both ends of the
  // range are read; 99999999999 lies beyond it and gives -1, as do a fraction, a Boolean, null and
  // an object. Text may begin with a space but not end in letters: " 5" gives 5 and "12abc" gives
  // -1.
  const struct {
    const char* valeur;
    int32_t attendu;
  } cas[] = {{"12", 12},  {"\"34\"", 34}, {"\"a1\"", -1}, {"\"12abc\"", -1}, {"99999999999", -1},
             {"-7", -7},  {"1.5", -1},    {"true", -1},   {"null", -1},      {"{}", -1},
             {"\" 5\"", 5}, {"2147483647", 2147483647}, {"-2147483648", -2147483648}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.valeur);
    // The value is pasted in unquoted, so the quotes inside the table entry decide whether the
    // reader meets a number or a text. The name shows that a refused id does not spoil the rest of
    // the record.
    const t_appJSON j = Json(std::string("{\"id\": ") + c.valeur + ", \"name\": \"n\"}");
    t_AppMedia m;
    LoadAppMediaFromJSON(&j, m);
    EXPECT_EQ(m.f_mediaId, c.attendu);
    EXPECT_EQ(m.f_mediaName, "n");
  }
}

TEST(AppJson, DataKeySplitsIntoKeyAndUnit) {
  // The unit is what stands between the brackets, and spaces around both parts are dropped. A
  // bracket that is not closed takes the rest of the text, and what follows a closing one is lost:
  // "Genoa_X (mm) extra" gives "Genoa_X" and "mm". The bytes C2 B0 are the degree sign in UTF-8.
  const struct {
    const char* cle;
    const char* sansUnite;
    const char* unite;
  } cas[] = {{"Boat_I(m)", "Boat_I", "m"},
             {"Mainsail_P (mm)", "Mainsail_P", "mm"},
             {"  Boat_J  ", "Boat_J", ""},
             {"Mainsail_BoomAngle ( \xC2\xB0 ", "Mainsail_BoomAngle", "\xC2\xB0"},
             {"Genoa_X (mm) extra", "Genoa_X", "mm"},
             {"(%)", "", "%"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cle);
    std::string sansUnite, unite;
    SplitAppDataKey(c.cle, sansUnite, unite);
    EXPECT_EQ(sansUnite, c.sansUnite);
    EXPECT_EQ(unite, c.unite);
    t_appJSON j = t_appJSON::object();
    // The same key read as part of a question must split in the same way as in the direct call.
    j["id"] = 3;
    j["brevixData"] = c.cle;
    t_AppQuestion q;
    LoadAppQuestionFromJSON(&j, q);
    EXPECT_EQ(q.f_brevixDataSansUnite, c.sansUnite);
    EXPECT_EQ(q.f_brevixDataUnite, c.unite);
  }
}

TEST(AppJson, ProjectFixtureReadsFormsQuestionsAndLinkedAnswers) {
  const t_appJSON j = Json(Fixture("project_boat_sails.json"));
  t_AppProject p;
  LoadAppProjectFromJSON(&j, p);
  EXPECT_EQ(p.f_projectId, 42);
  EXPECT_EQ(p.f_boatName, "Aliz\xC3\xA9");
  EXPECT_EQ(p.f_boatType, "First 35");
  // The date stays the text of the number; it is not converted on reading.
  EXPECT_EQ(p.f_updatedDate, "1767312000000");
  ASSERT_EQ(p.f_AppFormList.Count(), 3);
  const t_AppForm* boat = p.f_AppFormList.GetForm(0);
  // The three ids of a form differ here (101, 11 and 1), so a reader that mixed them up would
  // fail.
  EXPECT_EQ(boat->f_projectFormId, 101);
  EXPECT_EQ(boat->f_sailmakerFormId, 11);
  EXPECT_EQ(boat->f_formId, 1);
  EXPECT_EQ(boat->f_formName, "Boat");
  EXPECT_EQ(boat->f_BrevixData, "Boat");
  EXPECT_EQ(boat->f_icon.f_path, "icons/boat.png");
  // Both categories' questions, in order.
  ASSERT_EQ(boat->f_listeQuestions.Count(), 12);
  EXPECT_EQ(boat->f_listeQuestions.GetQuestion(1)->f_brevixDataSansUnite, "Boat_J");
  EXPECT_EQ(boat->f_listeQuestions.GetQuestion(11)->f_questionName, "Engine");
  EXPECT_EQ(p.f_AppFormList.GetForm(1)->f_listeQuestions.GetQuestion(3)->f_brevixDataUnite, "\xC2\xB0");
  ASSERT_EQ(p.f_AppReponseList.Count(), 23);
  // Index 12 is the thirteenth answer, one that belongs to the second form, so the link cannot be
  // right by merely taking the first form.
  const t_AppReponse* r = p.f_AppReponseList.GetReponse(12);
  EXPECT_EQ(r->f_reponseId, 1021);
  EXPECT_EQ(r->f_value, "New main, same cut");
  // Addresses are compared: the answer must point at the very record held in the project's list,
  // not at a copy.
  EXPECT_EQ(r->f_appForm, p.f_AppFormList.GetForm(1));
  EXPECT_EQ(r->f_appQuestion, p.f_AppFormList.GetForm(1)->f_listeQuestions.GetQuestion(0));
  VerifierLiens(p);
}

TEST(AppJson, LinksFollowMemberOrder) {
  const t_appJSON j = Json(Fixture("links_order.json"));
  t_AppProjectList l;
  LoadAppProjectListFromJSON(&j, l);
  ASSERT_EQ(l.Count(), 2);
  // Answers before "projectForms" find no form.
  const t_AppProject& avant = *l.GetProject(0);
  ASSERT_EQ(avant.f_AppReponseList.Count(), 1);
  EXPECT_EQ(avant.f_AppReponseList.GetReponse(0)->f_appForm, nullptr);
  EXPECT_EQ(avant.f_AppReponseList.GetReponse(0)->f_appQuestion, nullptr);

  const t_AppProject& p = *l.GetProject(1);
  const t_AppForm* boat = p.f_AppFormList.GetForm(0);
  const t_AppForm* gv = p.f_AppFormList.GetForm(1);
  ASSERT_EQ(p.f_AppReponseList.Count(), 3);
  // "question" before "projectForm": looked up in every form, the boat form's comes first.
  EXPECT_EQ(p.f_AppReponseList.GetReponse(0)->f_appForm, gv);
  EXPECT_EQ(p.f_AppReponseList.GetReponse(0)->f_appQuestion, boat->f_listeQuestions.GetQuestion(1));
  // After it: the answer's own form's question.
  EXPECT_EQ(p.f_AppReponseList.GetReponse(1)->f_appQuestion, gv->f_listeQuestions.GetQuestion(0));
  // An unknown project form: no form, the question from any form.
  EXPECT_EQ(p.f_AppReponseList.GetReponse(2)->f_appForm, nullptr);
  EXPECT_EQ(p.f_AppReponseList.GetReponse(2)->f_appQuestion, boat->f_listeQuestions.GetQuestion(0));

  // The answer reader alone links the same way, and ignores the links without a list.
  t_AppReponse r;
  // The first answer of the second project is read again by itself, against the forms already
  // loaded in p.
  const t_appJSON& reponse = j[1]["responses"][0];
  LoadAppReponseFromJSON(&reponse, &p.f_AppFormList, r);
  EXPECT_EQ(r.f_appForm, gv);
  EXPECT_EQ(r.f_appQuestion, boat->f_listeQuestions.GetQuestion(1));
  // r still holds the links of the call before. They must be cleared when there is no form list,
  // while the value is read as usual.
  LoadAppReponseFromJSON(&reponse, nullptr, r);
  EXPECT_EQ(r.f_appForm, nullptr);
  EXPECT_EQ(r.f_appQuestion, nullptr);
  EXPECT_EQ(r.f_value, "2");
}

TEST(AppJson, WrongKindsAreIgnoredAndNonObjectsSkipped) {
  const t_appJSON j = Json(Fixture("bad_kinds.json"));
  t_AppProject p;
  LoadAppProjectFromJSON(&j, p);
  // -1 and the empty text are the reset values, left in place when a member has the wrong kind.
  EXPECT_EQ(p.f_projectId, -1);
  EXPECT_EQ(p.f_projectName, "");
  // A text field accepts a number and keeps it as written.
  EXPECT_EQ(p.f_boatName, "12.5");
  EXPECT_EQ(p.f_updatedDate, "soon");
  // The three non-objects skipped; a missing or wrong "form" leaves the form empty.
  ASSERT_EQ(p.f_AppFormList.Count(), 3);
  EXPECT_EQ(p.f_AppFormList.GetForm(0)->f_projectFormId, -1);
  EXPECT_EQ(p.f_AppFormList.GetForm(0)->f_sailmakerFormId, -3);
  EXPECT_EQ(p.f_AppFormList.GetForm(0)->f_formId, -1);
  EXPECT_EQ(p.f_AppFormList.GetForm(1)->f_projectFormId, 301);
  EXPECT_EQ(p.f_AppFormList.GetForm(1)->f_sailmakerFormId, 4);
  EXPECT_EQ(p.f_AppFormList.GetForm(1)->f_listeQuestions.Count(), 0);
  const t_AppForm* ge = p.f_AppFormList.GetForm(2);
  // "questions" given as an object is ignored; the category's question is read, its
  // "medias" text ignored, the Boolean element skipped.
  ASSERT_EQ(ge->f_listeQuestions.Count(), 1);
  EXPECT_EQ(ge->f_listeQuestions.GetQuestion(0)->f_brevixDataUnite, "mm");
  EXPECT_EQ(ge->f_listeQuestions.GetQuestion(0)->f_listeMedias.Count(), 0);

  ASSERT_EQ(p.f_AppReponseList.Count(), 4);
  const t_AppReponse* r0 = p.f_AppReponseList.GetReponse(0);
  EXPECT_EQ(r0->f_value, "350");
  EXPECT_EQ(r0->f_appForm, ge);
  EXPECT_EQ(r0->f_appQuestion, ge->f_listeQuestions.GetQuestion(0));
  const t_AppReponse* r1 = p.f_AppReponseList.GetReponse(1);
  EXPECT_EQ(r1->f_value, "true");
  EXPECT_EQ(r1->f_appForm, nullptr);
  EXPECT_EQ(r1->f_appQuestion, nullptr);
  EXPECT_EQ(p.f_AppReponseList.GetReponse(2)->f_appForm, p.f_AppFormList.GetForm(1));
  // A form was found for this answer but no question, so the two links can be null independently.
  EXPECT_EQ(p.f_AppReponseList.GetReponse(2)->f_appQuestion, nullptr);
  // A huge id is no id (-1), which the form with no id carries.
  EXPECT_EQ(p.f_AppReponseList.GetReponse(3)->f_appForm, p.f_AppFormList.GetForm(0));
  // The question lies in the third form although the answer's form is the first. The two links
  // need not agree, which is why VerifierLiens checks each against its own set.
  EXPECT_EQ(p.f_AppReponseList.GetReponse(3)->f_appQuestion, ge->f_listeQuestions.GetQuestion(0));
  VerifierLiens(p);

  // The answers still read as numbers where they are.
  int32_t code = 99;
  // The answer is "350" and its question's unit is mm, so the value comes back in metres: 350 /
  // 1000 = 0.35.
  EXPECT_FLOAT_EQ(p.f_AppReponseList.FindReponseAsFloat("Genoa", "Genoa_TackSet", code, nullptr, nullptr), 0.35f);
  EXPECT_EQ(code, 0);
}

TEST(AppJson, ReaderErrorResetsTheRecordWhichIsStillAppended) {
  // A binary value cannot come from a reply's text; its text raises inside the reader.
  t_appJSON question = t_appJSON::object();
  question["id"] = 4;
  question["name"] = t_appJSON::binary({1, 2, 3});
  question["type"] = "number";
  // The second element is a sound question, there to show that an error in the first does not stop
  // the list.
  t_appJSON liste = t_appJSON::array({question, {{"id", 5}, {"type", "text"}}});
  t_AppQuestionList l;
  LoadAppQuestionListFromJSON(&liste, l);
  ASSERT_EQ(l.Count(), 2);
  // The id 4 was there to be read, yet the record shows -1: a record that raises is reset whole,
  // not left half filled.
  EXPECT_EQ(l.GetQuestion(0)->f_questionId, -1);
  EXPECT_EQ(l.GetQuestion(0)->f_questionType, "");
  EXPECT_EQ(l.GetQuestion(1)->f_questionId, 5);

  // An error in a project after its answers drops them with the forms.
  t_appJSON projet = Json(Fixture("links_order.json"))[1];
  projet["name"] = t_appJSON::binary({9});
  t_AppProject p;
  LoadAppProjectFromJSON(&projet, p);
  // Forms and answers have to go together, since an answer left behind would point at a form that
  // has been freed.
  EXPECT_EQ(p.f_projectId, -1);
  EXPECT_EQ(p.f_AppFormList.Count(), 0);
  EXPECT_EQ(p.f_AppReponseList.Count(), 0);
}

TEST(AppJson, NoValueOrMalformedTextReadsNothing) {
  t_appJSON j;
  EXPECT_FALSE(ParseAppJSON(Fixture("malformed.json"), j));
  EXPECT_FALSE(ParseAppJSON("", j));
  t_AppUser u;
  // Set beforehand, so that the -1 below proves the reader resets the record even when it gets no
  // value.
  u.f_UserId = 3;
  LoadAppUserFromJSON(nullptr, u);
  EXPECT_EQ(u.f_UserId, -1);
  t_AppFormList formes;
  LoadAppFormListFromJSON(nullptr, formes);
  const t_appJSON objet = Json("{\"id\": 1}");
  LoadAppFormListFromJSON(&objet, formes);
  EXPECT_EQ(formes.Count(), 0);
  // An array where an object is expected: the record is only reset.
  const t_appJSON tableau = Json("[{\"id\": 1}]");
  t_AppProject p;
  // Any id other than -1 will do here: it has to be gone after the call.
  p.f_projectId = 9;
  LoadAppProjectFromJSON(&tableau, p);
  EXPECT_EQ(p.f_projectId, -1);
}

TEST(AppJson, UsersReadWithTheirProjectCountAndRawDate) {
  const t_appJSON j = Json(
      "[{\"id\": 3, \"firstname\": \"Ana\", \"lastname\": \"Bo\", \"role\": \"Admin\", \"nbProjects\": 12,"
      " \"lastProjectDate\": 1767312000123},"
      " 5, {\"id\": \"4\", \"nbProjects\": \"many\", \"lastProjectDate\": \"x\"}]");
  t_AppUserList l;
  LoadAppUserListFromJSON(&j, l);
  // Three elements give two users: the bare 5 is not an object and is skipped without leaving an
  // empty record.
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.GetUser(0)->f_UserId, 3);
  EXPECT_EQ(l.GetUser(0)->f_firstName, "Ana");
  EXPECT_EQ(l.GetUser(0)->f_LastName, "Bo");
  EXPECT_EQ(l.GetUser(0)->f_role, "Admin");
  EXPECT_EQ(l.GetUser(0)->f_nbProjects, 12);
  EXPECT_EQ(l.GetUser(0)->f_lastProjectDate, "1767312000123");
  EXPECT_EQ(l.GetUser(1)->f_UserId, 4);
  // A count that cannot be read is 0, unlike an id, which becomes -1.
  EXPECT_EQ(l.GetUser(1)->f_nbProjects, 0);
  EXPECT_EQ(l.GetUser(1)->f_lastProjectDate, "x");
}

// Replaces a random value of the tree by a value of another kind, or drops a member.
void Muter(t_appJSON& p_racine, std::mt19937& p_alea) {
  // All nodes are gathered before anything changes, because the stored pointers hold only as long
  // as the tree is left alone. A stack of its own replaces recursion.
  std::vector<t_appJSON*> noeuds;
  std::vector<t_appJSON*> pile{&p_racine};
  while (!pile.empty()) {
    t_appJSON* n = pile.back();
    pile.pop_back();
    noeuds.push_back(n);
    // Needed for the loop to end: in this library a number or a text iterates over itself once, so
    // it would be pushed again and again.
    if (n->is_structured())
      for (auto& enfant : *n) pile.push_back(&enfant);
  }
  // The root is in the list, so the list is never empty and size() - 1 cannot wrap. The root can
  // be drawn too, which turns the whole reply into another kind of value.
  t_appJSON& cible = *noeuds[std::uniform_int_distribution<size_t>(0, noeuds.size() - 1)(p_alea)];
  // Each entry strains a rule of the readers: a number beyond 32 bits, the lowest 32-bit one,
  // digits followed by letters, a fraction. The id 101 is that of a project form in the fixture,
  // so a link can be led to a real form from the wrong place.
  const t_appJSON remplacants[] = {t_appJSON(), t_appJSON(true), t_appJSON(-1), t_appJSON(99999999999LL),
                                   t_appJSON(-2147483648LL), t_appJSON("12abc"), t_appJSON::array({1, "x"}),
                                   t_appJSON::object({{"id", 101}}), t_appJSON(2.5)};
  // Cases 1 and 2 do nothing when the target is empty or of another kind, so a call may leave the
  // reply unchanged.
  switch (std::uniform_int_distribution<int>(0, 2)(p_alea)) {
    case 0:
      cible = remplacants[std::uniform_int_distribution<size_t>(0, std::size(remplacants) - 1)(p_alea)];
      break;
    case 1:
      if (cible.is_object() && !cible.empty()) cible.erase(cible.begin());
      break;
    default:
      if (cible.is_array() && !cible.empty()) cible.erase(cible.begin());
      break;
  }
}

TEST(AppJson, MutatedRepliesKeepEveryLinkInsideTheProject) {
  const t_appJSON original = Json(Fixture("project_boat_sails.json"));
  // The fixed seed repeats the same replies on each run with the same standard library, so a
  // failure can be reproduced. The generator runs on from one reply to the next.
  std::mt19937 alea(20261215);
  for (int essai = 0; essai < 300; ++essai) {
    t_appJSON j = original;
    // One to five changes: reply 0 gets one, reply 4 gets five, reply 5 one again.
    for (int k = 0; k < 1 + essai % 5; ++k) Muter(j, alea);
    t_AppProject p;
    ASSERT_NO_THROW(LoadAppProjectFromJSON(&j, p)) << essai;
    VerifierLiens(p);
    // A copy stays inside its own forms too.
    t_AppProject copie;
    copie.TransfererFrom(p);
    VerifierLiens(copie);
    ASSERT_EQ(copie.f_AppReponseList.Count(), p.f_AppReponseList.Count());
    int32_t code = 0;
    // The result does not matter; the lookup has to get through the copy's answers whatever links
    // they have.
    copie.f_AppReponseList.FindReponseAsFloat("Boat", "Boat_I", code, nullptr, nullptr);
    // VerifierLiens does not stop the test by itself. This ends it at the first bad reply and
    // prints that reply once, instead of going on through the rest.
    if (HasFailure()) {
      ADD_FAILURE() << "reply " << j.dump();
      return;
    }
  }
}

// ---- Texts

TEST(AppJson, CorrectAndDoubleEncodedTextsBothGiveTheName) {
  // Both files must give the same name, whether its accented letter was encoded once or twice.
  for (const char* fixture : {"text_utf8.json", "text_double_encoded.json"}) {
    SCOPED_TRACE(fixture);
    const t_appJSON j = Json(Fixture(fixture));
    t_AppProject p;
    LoadAppProjectFromJSON(&j, p);
    EXPECT_EQ(p.f_projectName, "C\xC3\xB4te Fleurie");
    EXPECT_EQ(p.f_boatName, "C\xC3\xB4te Fleurie");
  }
}

TEST(AppJson, DecodeAppTextUndoesDoubleEncodingOnly) {
  // A text is undone only if its characters, put back as single bytes of the code page, form valid
  // UTF-8. In the third case C3 83 is the character of byte C3 and C2 B4 that of byte B4; together
  // C3 B4 is the letter wanted. In the second case the letter goes back to the single byte F4,
  // which cannot stand before "t", so the text is kept.
  const struct {
    const char* texte;
    const char* attendu;
  } cas[] = {
      {"plain", "plain"},
      {"C\xC3\xB4te", "C\xC3\xB4te"},                          // correct: its bytes are no UTF-8
      {"C\xC3\x83\xC2\xB4te", "C\xC3\xB4te"},                  // twice encoded
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC5\x81\xC3\xB3" "d\xC5\xBA"},  // outside the code page
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},                        // the euro sign, one byte in the code page
      {"\xC3\xA2\xE2\x80\x9A\xC2\xAC", "\xE2\x82\xAC"},        // the euro sign twice encoded
      {"\xC3\x83\xC2\xA9", "\xC3\xA9"},                        // a real "Ã©" is taken for "é"
  };
  for (const auto& c : cas) EXPECT_EQ(decodeAppText(c.texte), c.attendu) << c.texte;
}

}  // namespace app_json_test
