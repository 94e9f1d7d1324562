/*
 * Operates the projects window through its widgets and handlers, while loopback HTTP servers
 * return fixed answers. Tests that need replies put up a StubApp, then a Transport with the
 * settings, then a window from fenetre. They call its handlers directly, or queue a lambda that
 * acts inside the modal Execute and ends it with a button. The checks compare widgets and output
 * arguments with the requests recorded by the stub and with captured dialogs and progress steps.
 * Settings, time zone, secrets and progress service belong to the whole process and must be put
 * back. The last tests download media into temporary folders.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <nlohmann/json.hpp>

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "online/BrevixWS.h"
#include "online/window/UnitFormAppProjects.h"
#include "app_records/UnitAppProjects.h"
#include "app_records/UnitAppProjectsJSON.h"
#include "online/online_qt_app.h"
#include "platform/http_client.h"
#include "platform/progress.h"
#include "platform/secrets.h"
#include "support/loopback_http_server.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace app_projects_window_test {

using testsupport::LoopbackHttpServer;
using Answer = LoopbackHttpServer::Answer;
using Request = LoopbackHttpServer::Request;

Answer reponse(int p_status, const std::string& p_corps) {
  Answer a;
  a.status = p_status;
  a.body = p_corps;
  return a;
}

// The service as the tests need it: one answer per "METHOD path", 404 for anything else.
class StubApp {
public:
  // The server's callback captures this, so the object has to stay where it was built. The limits
  // on requests and time let the server end even if a test goes wrong.
  explicit StubApp(std::map<std::string, Answer> p_routes, const std::string& p_tlsFolder = "")
      : routes_(std::move(p_routes)),
        server_([this](const Request& r) { return answer(r); }, p_tlsFolder, /*p_maxRequests=*/50,
                /*p_timeLimitMs=*/20000) {}
  std::string url() const { return server_.url(""); }
  std::string certificateFile() const { return server_.certificateFile(); }
  std::vector<Request> requests() const { return server_.requests(); }
  std::vector<std::string> paths() const {
    std::vector<std::string> p;
    for (const Request& r : requests()) p.push_back(r.method + " " + r.path);
    return p;
  }

private:
  // The key joins method and path with one space, as in "GET /users". A GET therefore does not
  // match a route meant for POST, and a wrong path shows up as a 404.
  Answer answer(const Request& p_r) const {
    const auto it = routes_.find(p_r.method + " " + p_r.path);
    if (it == routes_.end()) return reponse(404, "no such page");
    return it->second;
  }
  // Declared before server_, so the table is complete before the first request can come in and is
  // still there while the server shuts down. Being const, it can be read from whichever thread the
  // server answers on.
  const std::map<std::string, Answer> routes_;
  LoopbackHttpServer server_;
};

// Extra headers go in as raw text, so the caller ends each one with its own line break, as the
// cookie test does.
Answer json(const std::string& p_texte, const std::string& p_extraHeaders = "") {
  Answer a = reponse(200, p_texte);
  a.contentType = "application/json";
  a.extraHeaders = p_extraHeaders;
  return a;
}

// The process-wide settings for one test, put back afterwards.
class Transport {
public:
  // The old settings are copied in the initialiser, before the body replaces them. Nested guards
  // therefore unwind correctly, the innermost first.
  explicit Transport(const t_transportAppProjects& p_t) : previous_(TransportAppProjects()) {
    DefinirTransportAppProjects(p_t);
  }
  ~Transport() { DefinirTransportAppProjects(previous_); }

private:
  t_transportAppProjects previous_;
};

// Allows plain http, which the window otherwise refuses, and uses one limit both for connecting
// and for the whole request. The test with a silent server passes a short one.
t_transportAppProjects localTest(int32_t p_delaiMs = 5000) {
  t_transportAppProjects t;
  t.AutoriserHttpTestLocal = true;
  t.DelaiMs = p_delaiMs;
  t.DelaiConnexionMs = p_delaiMs;
  return t;
}

// A fixed pattern makes the expected dates independent of the language settings of the machine.
std::string formatTest(const QDateTime& p_local) { return p_local.toString("yyyy-MM-dd HH:mm:ss").toStdString(); }

// A local time zone 5 h 30 ahead of UTC for one test, so that a date turned local shows.
class FuseauKolkata {
public:
  FuseauKolkata() {
    // The value is copied at once because setenv may invalidate the pointer from getenv. hadTz_
    // separates an unset variable from an empty one, which mean different things to the C library.
    const char* tz = ::getenv("TZ");
    if (tz) previous_ = tz;
    hadTz_ = tz != nullptr;
    ::setenv("TZ", "Asia/Kolkata", 1);
    ::tzset();
  }
  ~FuseauKolkata() {
    if (hadTz_) ::setenv("TZ", previous_.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

private:
  std::string previous_;
  bool hadTz_ = false;
};

std::unique_ptr<TFormBrevixAppProjects> fenetre(const std::string& p_url) {
  // Qt needs its application object before the first widget is built, so this call must stay ahead
  // of the form.
  online_qt_app::onlineApplication();
  auto f = std::make_unique<TFormBrevixAppProjects>();
  f->f_URL = p_url;
  f->f_formatDate = formatTest;
  f->f_pauseFinMs = 0;
  return f;
}

// Looks a widget up by object name and type. A wrong name is reported here, but the function still
// returns null, so a caller that goes on to use the pointer will crash after the message.
template <class W>
W* enfant(TFormBrevixAppProjects& p_f, const char* p_nom) {
  W* w = p_f.findChild<W*>(p_nom);
  EXPECT_NE(w, nullptr) << p_nom;
  return w;
}

// sendEvent delivers the key directly and returns once it has been handled, so the caller can
// check the effect in the next line. That is also why the event may live on the stack.
void taperEntree(QLineEdit* p_edit) {
  QKeyEvent appui(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(p_edit, &appui);
}

// Reads the rows in the order shown, so a comparison with its result checks the sorting too.
std::vector<std::string> lignesListe(TFormBrevixAppProjects& p_f, int p_colonne) {
  auto* liste = enfant<QTreeWidget>(p_f, "ListViewUserProjects");
  std::vector<std::string> lignes;
  for (int i = 0; i < liste->topLevelItemCount(); ++i)
    lignes.push_back(liste->topLevelItem(i)->text(p_colonne).toStdString());
  return lignes;
}

std::vector<std::string> itemsCombo(QComboBox* p_combo) {
  std::vector<std::string> items;
  for (int i = 0; i < p_combo->count(); ++i) items.push_back(p_combo->itemText(i).toStdString());
  return items;
}

// Opened in binary mode so that the bytes reach the stub unchanged. A file that cannot be opened
// gives an empty text, not an error.
std::string lireFixture(const std::string& p_nom) {
  std::ifstream f(std::string(TRIMORA_TEST_SOURCE_DIR_ROOT) + "/tests/support/app_projects/" + p_nom,
                  std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Every field a reader fills, as one text, so that two projects compare as a whole.
std::string resume(const t_AppProject& p) {
  nlohmann::json j = {{"id", p.f_projectId}, {"name", p.f_projectName}, {"boat", p.f_boatName},
                      {"type", p.f_boatType}, {"created", p.f_creationDate}, {"updated", p.f_updatedDate},
                      {"data", p.f_BrevixData}};
  for (int32_t i = 0; i < p.f_AppFormList.Count(); ++i) {
    const t_AppForm* f = p.f_AppFormList.GetForm(i);
    nlohmann::json jf = {{"id", f->f_formId}, {"pf", f->f_projectFormId}, {"sf", f->f_sailmakerFormId},
                         {"name", f->f_formName}, {"data", f->f_BrevixData}, {"icon", f->f_icon.f_path}};
    // The "questions" entry is created by the first push_back, so a form without questions has no
    // such entry.
    for (int32_t q = 0; q < f->f_listeQuestions.Count(); ++q) {
      const t_AppQuestion* qu = f->f_listeQuestions.GetQuestion(q);
      jf["questions"].push_back({qu->f_questionId, qu->f_questionName, qu->f_brevixData, qu->f_questionType});
    }
    j["forms"].push_back(jf);
  }
  for (int32_t i = 0; i < p.f_AppReponseList.Count(); ++i) {
    const t_AppReponse* r = p.f_AppReponseList.GetReponse(i);
    // An answer refers to its form and question by pointer, so their ids are written out instead.
    // The value -2 marks a missing link and stays distinct from an id of -1.
    nlohmann::json jr = {r->f_reponseId, r->f_value, r->f_comments,
                         r->f_appForm ? r->f_appForm->f_projectFormId : -2,
                         r->f_appQuestion ? r->f_appQuestion->f_questionId : -2};
    for (int32_t m = 0; m < r->f_listeMedias.Count(); ++m) jr.push_back(r->f_listeMedias.GetMedia(m)->f_path);
    j["answers"].push_back(jr);
  }
  // The keys of a JSON object come out sorted, so equal projects give equal texts whatever the
  // order of the fields above.
  return j.dump();
}

// Builds the expected project with the same reader the window's data goes through. A comparison
// made with it therefore tests the transfer, not the reading of single fields.
std::unique_ptr<t_AppProject> lireProjet(const std::string& p_texte) {
  t_appJSON j;
  EXPECT_TRUE(ParseAppJSON(p_texte, j));
  auto p = std::make_unique<t_AppProject>();
  LoadAppProjectFromJSON(&j, *p);
  return p;
}

const char* const kUtilisateurAnn =
    R"({"id":5,"firstname":"Ann","lastname":"Lee","role":"user","nbProjects":2})";
const char* const kAdmin = R"({"id":1,"firstname":"Max","lastname":"Root","role":"Admin"})";
// Two projects, the older first: the window shows the newer first.
const char* const kProjetsAnn =
    R"([{"id":7,"name":"Old","boatName":"B1","boatType":"T1","updatedDate":1700000000000,)"
    R"("projectForms":[{"id":1},{"id":2}],"responses":[{"id":1},{"id":2},{"id":3},{"id":4},{"id":5}]},)"
    R"({"id":42,"name":"Alizé 2026","boatName":"Alizé","boatType":"First 35","updatedDate":1767312000499}])";
// The date of the first user is a string and ends in 600 ms, to be rounded up to the next second.
// The second user has no date and a single project, for the shorter label.
const char* const kDeuxUtilisateurs =
    R"([{"id":2,"firstname":"Bea","lastname":"Ray","nbProjects":3,"lastProjectDate":"1767312000600"},)"
    R"({"id":3,"firstname":"Cid","lastname":"Moe","nbProjects":1}])";

// ---------------------------------------------------------------------------------------

TEST(AppProjectsMedia, FileNamesKeepMediaExtensionsAsGiven) {
  struct Cas {
    int a, m;
    const char* url;
    const char* nom;
  };
  // Both numbers are padded to three digits and grow beyond that when needed, so 1000 stays 1000.
  // A known media extension keeps its case. Other endings become .bin, also when a path or a query
  // follows the extension, as in "x.jpg/evil" and "x.png?v=2".
  const Cas cas[] = {
      {2, 1, "https://h/api/media/p.JPG", "TempMedia_002_001.JPG"},
      {2, 2, "https://h/api/media/v.mp4", "TempMedia_002_002.mp4"},
      {2, 3, "https://h/api/media/v.MP4", "TempMedia_002_003.MP4"},
      {12, 345, "https://h/api/m/x.heic", "TempMedia_012_345.heic"},
      {1000, 1, "https://h/api/m/x.MOV", "TempMedia_1000_001.MOV"},
      {1, 1, "https://h/api/m/run.exe", "TempMedia_001_001.bin"},
      {1, 2, "https://h/api/m/run.sh", "TempMedia_001_002.bin"},
      {1, 3, "https://h/api/m/a.desktop", "TempMedia_001_003.bin"},
      {1, 4, "https://h/api/m/../x", "TempMedia_001_004.bin"},
      {1, 5, "https://h/api/m/x.jpg/evil", "TempMedia_001_005.bin"},
      {1, 6, "https://h/api/m/noext", "TempMedia_001_006"},  // none stays none
      {1, 7, "https://h/api/m/x.png?v=2", "TempMedia_001_007.bin"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TFormBrevixAppProjects::NomFichierMedia(c.a, c.m, c.url), c.nom) << c.url;
}

TEST(AppProjectsMedia, CountsTheMediaOfEveryAnswer) {
  EXPECT_EQ(TFormBrevixAppProjects::GetMediaCount(*lireProjet(R"({"id":1})")), 0);
  // One medium in the first answer, none in the second and two in the third make 3. The answer
  // without a "medias" entry must count as zero.
  EXPECT_EQ(TFormBrevixAppProjects::GetMediaCount(*lireProjet(
                R"({"id":1,"responses":[{"id":1,"medias":[{"path":"a.jpg"}]},{"id":2},)"
                R"({"id":3,"medias":[{"path":"b.jpg"},{"path":"c.mp4"}]}]})")),
            3);
}

// ---------------------------------------------------------------------------------------

TEST(AppProjectsWindow, LoginThroughTheWidgetsReturnsTheProjectReadInFull) {
  testsupport::ScriptedDialogs dialogs;
  FuseauKolkata fuseau;
  const std::string fixture = lireFixture("project_boat_sails.json");
  StubApp stub({{"POST /kwo-login", json(kUtilisateurAnn)},
                {"GET /users/5/projects", json(kProjetsAnn)},
                {"GET /projects/42", json(fixture)}});
  Transport transport(localTest());
  auto f = fenetre(stub.url());
  EXPECT_EQ(f->windowTitle().toStdString(), "Brevix-Mobile projects");

  // The outputs start with values that a successful run must replace. "someone" is also an input:
  // the window shows it as the last login name.
  int32_t id = -1, choisi = -1;
  std::string prenom, nom, role, dernierLogin = "someone";
  bool seulementPhotos = false;
  t_AppProject projet;
  std::vector<std::string> noms, infos, dates;
  // Execute blocks in its own event loop, so the user's actions are queued first and run once that
  // loop turns. The lambda may use the locals by reference because Execute returns before they go
  // out of scope.
  QTimer::singleShot(0, f.get(), [&] {
    EXPECT_FALSE(f->findChild<QWidget*>("PanelLogin")->isHidden());
    auto* user = enfant<QLineEdit>(*f, "EditUsername");
    auto* pass = enfant<QLineEdit>(*f, "EditPassword");
    EXPECT_EQ(user->text().toStdString(), "someone");
    user->setText("ann");
    pass->setText("   ");
    taperEntree(pass);  // a blank password: no login
    EXPECT_TRUE(stub.requests().empty());
    // The space at the end is deliberate. The request body checked below holds the hash of "pw ",
    // so the password must be used as typed, not trimmed.
    pass->setText("pw ");
    taperEntree(pass);
    noms = lignesListe(*f, 0);
    // The first date is 1767312000499 ms, which is 2026-01-02 00:00:00 in UTC with the 499 ms
    // rounded down. Turned into the local zone it would read 05:30:00.
    dates = lignesListe(*f, 3);
    f->ButtonLogClick();  // shows "More infos"
    infos = lignesListe(*f, 4);
    auto* liste = enfant<QTreeWidget>(*f, "ListViewUserProjects");
    EXPECT_EQ(liste->columnWidth(4), 120);
    // The top row is project 42, although the service lists it second, because the newer project
    // comes first.
    liste->setCurrentItem(liste->topLevelItem(0));
    enfant<QPushButton>(*f, "ButtonOK")->click();
  });
  const bool ok = f->Execute(id, prenom, nom, role, choisi, projet, dernierLogin, false, seulementPhotos, false);

  EXPECT_TRUE(ok);
  EXPECT_EQ(noms, (std::vector<std::string>{"Alizé 2026", "Old"}));
  // Shown in UTC, not in the local zone 5 h 30 ahead.
  EXPECT_EQ(dates, (std::vector<std::string>{"2026-01-02 00:00:00", "2023-11-14 22:13:20"}));
  // These counts come from the short entries in the list: project 42 has no forms or answers
  // there, while the full project fetched later has some.
  EXPECT_EQ(infos, (std::vector<std::string>{"id:42, Forms:0, Ans.0", "id:7, Forms:2, Ans.5"}));
  // The project handed back must be the one from /projects/42, not the short entry from the list.
  // Both sides go through resume, so a difference in any of its fields shows.
  EXPECT_EQ(resume(projet), resume(*lireProjet(fixture)));
  EXPECT_GT(projet.f_AppReponseList.Count(), 0);
  EXPECT_EQ(id, 5);
  EXPECT_EQ(prenom, "Ann");
  EXPECT_EQ(nom, "Lee");
  EXPECT_EQ(role, "user");
  EXPECT_EQ(choisi, -1);  // a user without the admin role chooses nobody
  EXPECT_EQ(dernierLogin, "ann");
  const std::vector<Request> requetes = stub.requests();
  ASSERT_EQ(stub.paths(), (std::vector<std::string>{"POST /kwo-login", "GET /users/5/projects", "GET /projects/42"}));
  // The body carries the hash, so the password itself does not travel.
  EXPECT_EQ(requetes[0].body,
            "{\"login\":\"ann\",\"password\":\"" + TFormBrevixAppProjects::GetPasswordHash("pw ") + "\"}");
  EXPECT_EQ(requetes[0].header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(requetes[0].header("kwoAdminAccess"), "");  // no secret kept, and plain http
  EXPECT_TRUE(dialogs.entries().empty());
}

TEST(AppProjectsWindow, CancelWritesBackOnlyTheLoginName) {
  testsupport::ScriptedDialogs dialogs;
  StubApp stub({{"GET /users/5/projects", json(kProjetsAnn)}});
  Transport transport(localTest());
  auto f = fenetre(stub.url());
  int32_t id = 5, choisi = 9;
  std::string prenom = "Ann", nom = "Lee", role = "user", dernierLogin = "ann";
  bool seulementPhotos = true;
  t_AppProject projet;
  // An id that no route returns, which shows later whether Cancel left the caller's project alone.
  projet.f_projectId = 77;
  std::vector<std::string> noms;
  QTimer::singleShot(0, f.get(), [&] {
    // A non-administrator sees his own projects at once, without a login.
    noms = lignesListe(*f, 0);
    EXPECT_TRUE(f->findChild<QWidget*>("PanelLogin")->isHidden());
    // The typed name is handed back even though the window is cancelled; the other arguments keep
    // what the caller passed in.
    enfant<QLineEdit>(*f, "EditUsername")->setText("bob");
    enfant<QPushButton>(*f, "ButtonCancel")->click();
  });
  EXPECT_FALSE(f->Execute(id, prenom, nom, role, choisi, projet, dernierLogin, true, seulementPhotos, false));
  EXPECT_EQ(noms, (std::vector<std::string>{"Alizé 2026", "Old"}));
  // One request and no login: the kept user id was enough to fetch the list.
  EXPECT_EQ(stub.paths(), (std::vector<std::string>{"GET /users/5/projects"}));
  EXPECT_EQ(choisi, 9);
  EXPECT_EQ(projet.f_projectId, 77);
  EXPECT_TRUE(seulementPhotos);
  EXPECT_EQ(dernierLogin, "bob");
}

TEST(AppProjectsWindow, OkWithoutARowGivesAResetProject) {
  testsupport::ScriptedDialogs dialogs;
  StubApp stub({{"GET /users/5/projects", json(kProjetsAnn)}});
  Transport transport(localTest());
  auto f = fenetre(stub.url());
  int32_t id = 5, choisi = 9;
  std::string prenom, nom, role = "user", dernierLogin;
  bool seulementPhotos = true;
  t_AppProject projet;
  // The old id must not survive, or the caller would take its previous project for the one chosen.
  // The expected -1 is the id of a reset project.
  projet.f_projectId = 77;
  QTimer::singleShot(0, f.get(), [&] {
    enfant<QCheckBox>(*f, "CheckBoxOnlyLoadPicturesAndComments")->setChecked(false);
    // No row is selected. OK still counts as a success, and no project is requested.
    enfant<QPushButton>(*f, "ButtonOK")->click();
  });
  EXPECT_TRUE(f->Execute(id, prenom, nom, role, choisi, projet, dernierLogin, true, seulementPhotos, false));
  EXPECT_EQ(projet.f_projectId, -1);
  EXPECT_EQ(projet.f_AppFormList.Count(), 0);
  EXPECT_FALSE(seulementPhotos);
  EXPECT_EQ(id, 5);
  EXPECT_EQ(choisi, 9);
}

TEST(AppProjectsWindow, KeptAdministratorSeesTheKeptUsersProjectsWithoutLogin) {
  testsupport::ScriptedDialogs dialogs;
  FuseauKolkata fuseau;
  StubApp stub({{"GET /users", json(kDeuxUtilisateurs)}, {"GET /users/3/projects", json(kProjetsAnn)}});
  Transport transport(localTest());
  auto f = fenetre(stub.url());
  int32_t id = 1, choisi = 3;
  // The role is in capitals here and "Admin" or "admin" in other tests, and each is expected to be
  // treated as an administrator.
  std::string prenom = "Max", nom = "Root", role = "ADMIN", dernierLogin = "max";
  bool seulementPhotos = false;
  t_AppProject projet;
  std::vector<std::string> items, noms;
  std::string bienvenue;
  int index = -1;
  QTimer::singleShot(0, f.get(), [&] {
    auto* combo = enfant<QComboBox>(*f, "ComboBoxUsers");
    items = itemsCombo(combo);
    index = combo->currentIndex();
    noms = lignesListe(*f, 0);
    bienvenue = enfant<QLabel>(*f, "LabelWelcome")->text().toStdString();
    enfant<QPushButton>(*f, "ButtonCancel")->click();
  });
  f->Execute(id, prenom, nom, role, choisi, projet, dernierLogin, false, seulementPhotos, true);
  // The latest date of 1767312000600 ms rounds up to 00:00:01, again in UTC. With one project the
  // word is singular, and without a date that part of the label is missing.
  EXPECT_EQ(items, (std::vector<std::string>{"Select a user...",
                                             "Bea Ray  [3 projects, latest: 2026-01-02 00:00:01]",
                                             "Cid Moe  [1 project]"}));
  // Entry 0 is the prompt, so user 3, the second in the reply, stands at index 2.
  EXPECT_EQ(index, 2);
  EXPECT_EQ(noms, (std::vector<std::string>{"Alizé 2026", "Old"}));
  EXPECT_EQ(bienvenue, "Welcome Max Root");
  // The users come first because the kept choice has to be found in the box before that user's
  // projects are loaded. There is no login request.
  EXPECT_EQ(stub.paths(), (std::vector<std::string>{"GET /users", "GET /users/3/projects"}));
}

TEST(AppProjectsWindow, AdministratorLoginAndUserChoice) {
  testsupport::ScriptedDialogs dialogs;
  StubApp stub({{"POST /kwo-login", json(kAdmin)},
                {"GET /users", json(kDeuxUtilisateurs)},
                {"GET /users/2/projects", json(kProjetsAnn)}});
  Transport transport(localTest());
  auto f = fenetre(stub.url());
  // Called directly, the handler sends the login although both fields are empty. The check for a
  // blank password seen with the Enter key does not apply on this path.
  f->ButtonLoginClick();
  // Two users: nothing chosen, no project list yet.
  EXPECT_EQ(f->SelectedUserId(), -1);
  EXPECT_TRUE(lignesListe(*f, 0).empty());
  auto* combo = enfant<QComboBox>(*f, "ComboBoxUsers");
  combo->setCurrentIndex(1);
  // Applies the entry set in the box: index 1 is the first user of the reply, whose id is 2. It
  // reloads the list for that user.
  f->ChoisirUtilisateur();
  EXPECT_EQ(f->SelectedUserId(), 2);
  EXPECT_EQ(lignesListe(*f, 0).size(), 2u);
  // "Select a user..." and Refresh: an empty list, no request.
  combo->setCurrentIndex(0);
  // The number of requests is taken just before the call, so the comparison isolates what this one
  // call sends.
  const size_t avant = stub.requests().size();
  f->ChoisirUtilisateur();
  EXPECT_EQ(stub.requests().size(), avant);
  EXPECT_EQ(f->SelectedUserId(), -1);
  EXPECT_TRUE(lignesListe(*f, 0).empty());
}

TEST(AppProjectsWindow, SingleUserIsChosenAtOnce) {
  testsupport::ScriptedDialogs dialogs;
  StubApp stub({{"POST /kwo-login", json(kAdmin)},
                {"GET /users", json(R"([{"id":3,"firstname":"Cid","lastname":"Moe","nbProjects":1}])")},
                {"GET /users/3/projects", json(kProjetsAnn)}});
  Transport transport(localTest());
  auto f = fenetre(stub.url());
  f->ButtonLoginClick();
  EXPECT_EQ(f->SelectedUserId(), 3);
  // The only user is at index 1, behind the prompt, and the projects are loaded without a further
  // action.
  EXPECT_EQ(enfant<QComboBox>(*f, "ComboBoxUsers")->currentIndex(), 1);
  EXPECT_EQ(lignesListe(*f, 0).size(), 2u);
}

TEST(AppProjectsWindow, LoginRepliesWithoutAUserLeaveTheUserLoggedOut) {
  // An array, a text that is not JSON, an object without an id, an id that is not a number and a
  // truncated object. None of them names a user.
  const char* const replies[] = {"[1,2]", "not json", R"({"firstname":"X"})", R"({"id":"seven"})", "{\"id\":"};
  for (const char* reply : replies) {
    // Dialogs, server, settings and window are built anew for each reply, so one case cannot carry
    // a login over into the next.
    testsupport::ScriptedDialogs dialogs;
    StubApp stub({{"POST /kwo-login", json(reply)}});
    Transport transport(localTest());
    auto f = fenetre(stub.url());
    f->ButtonLoginClick();
    // A negative id means that nobody is logged in.
    EXPECT_LT(f->User().f_UserId, 0) << reply;
    EXPECT_FALSE(f->findChild<QWidget*>("PanelLogin")->isHidden()) << reply;
    EXPECT_TRUE(f->findChild<QWidget*>("PanelUser")->isHidden()) << reply;
    // A reply that was accepted by mistake would be followed by a request for projects or users.
    EXPECT_EQ(stub.paths(), (std::vector<std::string>{"POST /kwo-login"})) << reply;
  }
}

TEST(AppProjectsWindow, LoadSelectedProjectKeepsTheListCopyOnAnArrayReply) {
  testsupport::ScriptedDialogs dialogs;
  StubApp stub({{"GET /users/5/projects", json(kProjetsAnn)},
                {"GET /projects/42", json(R"({"id":42,"name":"Full","responses":[{"id":9}]})")},
                {"GET /projects/7", json("[]")}});
  Transport transport(localTest());
  auto f = fenetre(stub.url());
  // The list must be loaded first, because LoadSelectedProject takes a position in it and not a
  // project id.
  f->LoadUserProjects(5);
  t_AppProject projet;
  f->LoadSelectedProject(0, projet);
  EXPECT_EQ(projet.f_projectName, "Full");
  EXPECT_EQ(projet.f_boatName, "");  // the object replaced the copy
  EXPECT_EQ(projet.f_AppReponseList.Count(), 1);
  // Position 1 is project 7. Its detail reply is an array, not an object, so the copy from the
  // list remains, with its five answers.
  f->LoadSelectedProject(1, projet);
  EXPECT_EQ(projet.f_projectName, "Old");
  EXPECT_EQ(projet.f_AppReponseList.Count(), 5);
  // A position past the end of the list resets the project, so nothing of "Old" stays in the
  // variable.
  f->LoadSelectedProject(5, projet);
  EXPECT_EQ(projet.f_projectId, -1);
}

TEST(AppProjectsWindow, LogoutKeepsTheSessionCookies) {
  testsupport::ScriptedDialogs dialogs;
  StubApp stub({{"POST /kwo-login", json(kUtilisateurAnn, "Set-Cookie: sid=abc123; Path=/\r\n")},
                {"GET /users/5/projects", json(kProjetsAnn)}});
  Transport transport(localTest());
  auto f = fenetre(stub.url());
  f->ButtonLoginClick();
  EXPECT_EQ(lignesListe(*f, 0).size(), 2u);
  f->ButtonLogoutClick();
  EXPECT_TRUE(lignesListe(*f, 0).empty());
  EXPECT_EQ(f->AppProjectList().Count(), 0);
  EXPECT_EQ(f->AppUserList().Count(), 0);
  EXPECT_FALSE(f->findChild<QWidget*>("PanelLogin")->isHidden());
  EXPECT_TRUE(f->findChild<QWidget*>("PanelUser")->isHidden());
  // A further request after the logout is needed to see the cookie: the logout itself sends
  // nothing, as the count of three requests shows.
  f->LoadUserProjects(5);
  const std::vector<Request> r = stub.requests();
  ASSERT_EQ(r.size(), 3u);
  // The first request after the login carries the cookie, and so does the one after the logout.
  EXPECT_EQ(r[1].header("Cookie"), "sid=abc123");
  EXPECT_EQ(r[2].header("Cookie"), "sid=abc123");
}

TEST(AppProjectsWindow, DiagnosticsAndLogNeverShowSecrets) {
  testsupport::ScriptedDialogs dialogs;
  StubApp stub({{"POST /kwo-login", json(kUtilisateurAnn)},
                {"GET /users/2", json(R"([{"a":1},"b"])")},
                {"GET /users/5/projects", json("[]")}});
  Transport transport(localTest());
  // The store is shared by the process, so the value is erased below before the checks begin.
  // Otherwise later tests would find an admin value.
  secrets().set(kNomSecretAccesAdminApp, "Adm!n-Phrase");
  auto f = fenetre(stub.url());
  enfant<QLineEdit>(*f, "EditUsername")->setText("ann");
  enfant<QLineEdit>(*f, "EditPassword")->setText("hunter2");
  f->ButtonLogClick();
  EXPECT_FALSE(f->findChild<QWidget*>("PanelLog")->isHidden());
  // This login writes its reply to the log and leaves the user logged out, which separates it from
  // the real one two lines further on.
  f->ButtonDebugLoginClick();
  EXPECT_LT(f->User().f_UserId, 0);  // the diagnostic login changes nothing
  f->ButtonLoginClick();
  enfant<QComboBox>(*f, "ComboBoxQuery")->setEditText("users");
  // The parameter has spaces around it and is trimmed before it is joined to the query: "users"
  // and " 2 " give /users/2.
  enfant<QLineEdit>(*f, "EditParam")->setText(" 2 ");
  f->ButtonGetClick();
  const std::string log = f->LogText();
  secrets().erase(kNomSecretAccesAdminApp);
  // The elements of an array are logged one per line, strings with their quotes, while an object
  // is logged as a whole.
  EXPECT_NE(log.find("JSON Array\n{\"a\":1}\n\"b\""), std::string::npos) << log;
  EXPECT_NE(log.find("JSON Object: \n{\"id\":5"), std::string::npos) << log;
  EXPECT_NE(log.find("<redacted>"), std::string::npos);
  EXPECT_EQ(log.find("hunter2"), std::string::npos);
  // The hash is as sensitive as the password, since it is what the login request sends. The log
  // must hide both.
  EXPECT_EQ(log.find(TFormBrevixAppProjects::GetPasswordHash("hunter2")), std::string::npos);
  EXPECT_EQ(log.find("Adm!n-Phrase"), std::string::npos);
  EXPECT_EQ(stub.paths().back(), "GET /users/2");
  // Plain http: the admin value is never sent.
  for (const Request& r : stub.requests()) EXPECT_EQ(r.header("kwoAdminAccess"), "");
  f->ButtonClearLogClick();
  EXPECT_EQ(f->LogText(), "");
  // The second click hides the log again and with it the extra column, whose width goes back to 0.
  f->ButtonLogClick();
  EXPECT_EQ(enfant<QTreeWidget>(*f, "ListViewUserProjects")->columnWidth(4), 0);
}

TEST(AppProjectsWindow, ControlsHaveTheirCaptionsAndColumns) {
  // Default settings are enough and there is no stub, because building the window sends no
  // request.
  t_transportAppProjects t;
  Transport transport(t);
  auto f = fenetre("https://app.test");
  auto* liste = enfant<QTreeWidget>(*f, "ListViewUserProjects");
  std::vector<std::string> titres;
  std::vector<int> largeurs;
  for (int c = 0; c < liste->columnCount(); ++c) {
    titres.push_back(liste->headerItem()->text(c).toStdString());
    largeurs.push_back(liste->columnWidth(c));
  }
  EXPECT_EQ(titres, (std::vector<std::string>{"Project name", "Boat name", "Boat type", "Date", "More infos"}));
  // The last column exists from the start with width 0. ButtonLogClick widens it, so its texts can
  // be read even while it is hidden.
  EXPECT_EQ(largeurs, (std::vector<int>{200, 160, 160, 130, 0}));
  EXPECT_EQ(enfant<QPushButton>(*f, "ButtonOK")->text().toStdString(), "   &OK   ");
  EXPECT_EQ(enfant<QPushButton>(*f, "ButtonCancel")->text().toStdString(), "   &Cancel   ");
  EXPECT_EQ(itemsCombo(enfant<QComboBox>(*f, "ComboBoxQuery")),
            (std::vector<std::string>{"users/2/projects", "users", "sailmakers"}));
  EXPECT_EQ(enfant<QComboBox>(*f, "ComboBoxLogin")->count(), 0);  // no preset names shipped
  // Ticked and disabled: the box reports that TLS is in use and gives the user no way to turn it
  // off.
  EXPECT_TRUE(enfant<QCheckBox>(*f, "CheckBoxSSL")->isChecked());
  EXPECT_FALSE(enfant<QCheckBox>(*f, "CheckBoxSSL")->isEnabled());
}

TEST(AppProjectsWindow, PresetLoginsComeFromTheSettings) {
  t_transportAppProjects t;
  // The names are set before the window is built, and the test expects the box to be filled
  // without any further call.
  t.LoginsPredefinis = {"test.one", "test.two"};
  Transport transport(t);
  auto f = fenetre("https://app.test");
  auto* edit = enfant<QLineEdit>(*f, "EditUsername");
  auto* presets = enfant<QComboBox>(*f, "ComboBoxLogin");
  EXPECT_EQ(itemsCombo(presets), (std::vector<std::string>{"test.one", "test.two"}));
  // The preset box is opened by releasing the left button on the name field with Ctrl held down.
  QMouseEvent avecCtrl(QEvent::MouseButtonRelease, QPointF(3, 3), edit->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                       Qt::NoButton, Qt::ControlModifier);
  QApplication::sendEvent(edit, &avecCtrl);
  EXPECT_FALSE(presets->isHidden());
  presets->hidePopup();
  // The signal is emitted by hand because Qt sends activated for a choice by the user, not for a
  // change of index in code. Index 1 picks "test.two".
  emit presets->activated(1);
  EXPECT_TRUE(presets->isHidden());
  EXPECT_EQ(edit->text().toStdString(), "test.two");
}

TEST(AppProjectsWindow, RepliesOfTheWrongKindAreIgnored) {
  testsupport::ScriptedDialogs dialogs;
  // An object where a list of users is expected, a truncated text, and a single project where a
  // list is expected. Each leaves its list empty, and none opens a dialog.
  StubApp stub({{"GET /users", json(R"({"id":2})")},
                {"GET /users/1/projects", json("{\"id\":")},
                {"GET /users/2/projects", json(R"({"id":7,"name":"Lone"})")}});
  Transport transport(localTest());
  auto f = fenetre(stub.url());
  int32_t id = 1, choisi = -1;
  std::string prenom, nom, role = "admin", dernierLogin;
  bool seulementPhotos = false;
  t_AppProject projet;
  std::vector<std::string> items;
  QTimer::singleShot(0, f.get(), [&] {
    // The box holds just the prompt: the lone user object must not be taken for a list with one
    // element.
    items = itemsCombo(enfant<QComboBox>(*f, "ComboBoxUsers"));
    f->LoadUserProjects(1);
    EXPECT_TRUE(lignesListe(*f, 0).empty());
    f->LoadUserProjects(2);
    EXPECT_TRUE(lignesListe(*f, 0).empty());
    enfant<QPushButton>(*f, "ButtonCancel")->click();
  });
  f->Execute(id, prenom, nom, role, choisi, projet, dernierLogin, false, seulementPhotos, true);
  EXPECT_EQ(items, (std::vector<std::string>{"Select a user..."}));
  EXPECT_TRUE(dialogs.entries().empty());
}

TEST(AppProjectsWindow, AProjectThatCannotBeReadEndsExecuteWithFalse) {
  testsupport::ScriptedDialogs dialogs;
  // The list loads, but the full project answers with status 500, so the failure comes after the
  // click on OK.
  StubApp stub({{"GET /users/5/projects", json(kProjetsAnn)}, {"GET /projects/42", reponse(500, "down")}});
  Transport transport(localTest());
  auto f = fenetre(stub.url());
  int32_t id = 5, choisi = -1;
  std::string prenom, nom, role = "user", dernierLogin = "ann";
  bool seulementPhotos = false;
  t_AppProject projet;
  QTimer::singleShot(0, f.get(), [&] {
    auto* liste = enfant<QTreeWidget>(*f, "ListViewUserProjects");
    liste->setCurrentItem(liste->topLevelItem(0));
    enfant<QPushButton>(*f, "ButtonOK")->click();
  });
  // The result is false although OK was pressed, so the caller does not go on with a half-filled
  // project. The error appears in one dialog.
  EXPECT_FALSE(f->Execute(id, prenom, nom, role, choisi, projet, dernierLogin, false, seulementPhotos, false));
  EXPECT_EQ(projet.f_projectId, -1);
  EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"HTTP error 500"}));
}

// ---------------------------------------------------------------------------------------
// Transport

TEST(AppProjectsTransport, LoginAndMediaOverVerifiedTls) {
  testsupport::ScriptedDialogs dialogs;
  testsupport::TempFolder dossier;
  // The TLS folder has to exist before the stub is built, since the stub gets its path in the
  // constructor.
  std::filesystem::create_directories(dossier.path() / "tls");
  StubApp stub({{"POST /kwo-login", json(kUtilisateurAnn)},
                {"GET /users/5/projects", json("[]")},
                {"GET /m/a.jpg", reponse(200, "JPEGBYTES")}},
               dossier / "tls");
  t_transportAppProjects t;
  // The stub's certificate is accepted through this file. Plain http stays disallowed, so the test
  // passes over TLS or not at all.
  t.FichierCertificats = stub.certificateFile();
  t.DelaiMs = 5000;
  Transport transport(t);
  secrets().set(kNomSecretAccesAdminApp, "Adm!n-Phrase");
  auto f = fenetre(stub.url());
  enfant<QLineEdit>(*f, "EditUsername")->setText("ann");
  enfant<QLineEdit>(*f, "EditPassword")->setText("pw");
  f->ButtonLoginClick();
  // The login and the project list that follows it have both been requested by now, so the value
  // is no longer needed.
  secrets().erase(kNomSecretAccesAdminApp);
  EXPECT_EQ(f->User().f_UserId, 5);
  EXPECT_TRUE(enfant<QCheckBox>(*f, "CheckBoxSSL")->isChecked());
  EXPECT_FALSE(enfant<QCheckBox>(*f, "CheckBoxSSL")->isEnabled());
  // Media go through a separate client that takes a full address and a target file. It must not
  // carry the admin header, since media may be hosted elsewhere than the service.
  f->DownloadMedia(stub.url() + "/m/a.jpg", dossier / "a.jpg", false);
  EXPECT_EQ(testsupport::TempFolder::read(dossier / "a.jpg"), "JPEGBYTES");
  const std::vector<Request> r = stub.requests();
  ASSERT_EQ(r.size(), 3u);
  // The login and every later request of the window; not the media client.
  EXPECT_EQ(r[0].header("kwoAdminAccess"), "Adm!n-Phrase");
  EXPECT_EQ(r[1].header("kwoAdminAccess"), "Adm!n-Phrase");
  EXPECT_EQ(r[2].header("kwoAdminAccess"), "");
  EXPECT_TRUE(dialogs.entries().empty());
}

TEST(AppProjectsTransport, UntrustedCertificateIsRefused) {
  testsupport::ScriptedDialogs dialogs;
  testsupport::TempFolder dossier;
  std::filesystem::create_directories(dossier.path() / "tls");
  StubApp stub({{"POST /kwo-login", json(kUtilisateurAnn)}}, dossier / "tls");
  t_transportAppProjects t;
  // The file holds no certificate, so the stub's own one cannot be verified and the connection
  // must fail.
  t.FichierCertificats = dossier.write("other.pem", "");  // trusts nothing
  t.DelaiMs = 5000;
  Transport transport(t);
  auto f = fenetre(stub.url());
  // The handler called directly lets its exception through. Proteger catches it and shows it as an
  // error dialog, so the test can go on and count the dialogs.
  f->Proteger([&] { f->ButtonLoginClick(); });
  EXPECT_LT(f->User().f_UserId, 0);
  ASSERT_EQ(dialogs.entries().size(), 1u);
  EXPECT_EQ(dialogs.entries()[0].type, mtError);
}

TEST(AppProjectsTransport, PlainHttpNeedsTheLocalTestSetting) {
  testsupport::ScriptedDialogs dialogs;
  StubApp stub({{"POST /kwo-login", json(kUtilisateurAnn)}});
  t_transportAppProjects t;
  Transport transport(t);
  auto f = fenetre(stub.url());
  // The button is clicked rather than its handler called, so the error passes through the window's
  // own handling and ends in a dialog.
  enfant<QPushButton>(*f, "ButtonLogin")->click();
  // The address is refused before anything is sent, so the name and the hash do not reach the
  // server.
  EXPECT_TRUE(stub.requests().empty());
  EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{brevixws::kMessageAdresseHttps}));
  EXPECT_FALSE(f->findChild<QWidget*>("PanelLogin")->isHidden());
}

TEST(AppProjectsTransport, FailuresAreShownAndTheWindowStaysUsable) {
  struct Cas {
    const char* nom;
    Answer reponse;
  };
  Answer silencieux;
  // A server that accepts the request and sends no reply. The case ends when the limit of 400 ms
  // set below runs out.
  silencieux.silent = true;
  const Cas cas[] = {{"status 500", reponse(500, "boom")}, {"status 404", reponse(404, "?")}, {"silent", silencieux}};
  for (const Cas& c : cas) {
    testsupport::ScriptedDialogs dialogs;
    StubApp stub({{"POST /kwo-login", c.reponse}, {"GET /users/5/projects", json("[]")}});
    Transport transport(localTest(/*p_delaiMs=*/400));
    auto f = fenetre(stub.url());
    enfant<QPushButton>(*f, "ButtonLogin")->click();
    ASSERT_EQ(dialogs.entries().size(), 1u) << c.nom;
    EXPECT_EQ(dialogs.entries()[0].type, mtError) << c.nom;
    EXPECT_LT(f->User().f_UserId, 0) << c.nom;
    EXPECT_FALSE(f->findChild<QWidget*>("PanelLogin")->isHidden()) << c.nom;
    // The window must be usable again after a failure, or the user could not try the login a
    // second time.
    EXPECT_TRUE(f->isEnabled());
  }
  // Nobody listens any more.
  std::string adresse;
  {
    // The server ends with this block, but its address is kept, so the next login meets a port
    // where nobody listens.
    StubApp ferme({});
    adresse = ferme.url();
  }
  testsupport::ScriptedDialogs dialogs;
  Transport transport(localTest());
  auto f = fenetre(adresse);
  enfant<QPushButton>(*f, "ButtonLogin")->click();
  ASSERT_EQ(dialogs.entries().size(), 1u);
  EXPECT_EQ(dialogs.entries()[0].type, mtError);
}

// ---------------------------------------------------------------------------------------
// Media downloads

const char* const kProjetMedias =
    R"({"id":%ID%,"responses":[{"id":1},{"id":2,"medias":[{"path":"m/p.jpg"},{"path":"m/v.mp4"}]},)"
    R"({"id":3,"medias":[{"path":"m/run.exe"},{"path":"m/../x"},{"path":"m/%2E%2E/y"}]}]})";

// The id is put in by replacing the four characters of "%ID%". A printf-style format would not do,
// because the text contains other percent signs.
std::unique_ptr<t_AppProject> projetMedias(int32_t p_id) {
  std::string texte = kProjetMedias;
  texte.replace(texte.find("%ID%"), 4, std::to_string(p_id));
  return lireProjet(texte);
}

// "/x" is served on purpose. If "m/../x" were resolved and requested, the download would succeed
// and the test would see it, where a 404 could hide the mistake.
std::map<std::string, Answer> routesMedias() {
  return {{"GET /m/p.jpg", reponse(200, "JPG")},
          {"GET /m/v.mp4", reponse(200, std::string(3000, 'v'))},
          {"GET /m/run.exe", reponse(200, "MZ")},
          {"GET /x", reponse(200, "X")}};
}

// Lists folders as well as files, relative to the given folder. The names are sorted because the
// order of a directory walk is not defined.
std::vector<std::string> fichiers(const std::filesystem::path& p_dossier) {
  std::vector<std::string> noms;
  for (const auto& e : std::filesystem::recursive_directory_iterator(p_dossier))
    noms.push_back(std::filesystem::relative(e.path(), p_dossier).string());
  std::sort(noms.begin(), noms.end());
  return noms;
}

TEST(AppProjectsMedia, BatchDownloadNamesFilesInsideTheProjectFolder) {
  testsupport::ScriptedDialogs dialogs;
  testsupport::TempFolder dossier;
  RecordingProgress progression;
  ScopedProgressService service(progression);
  StubApp stub(routesMedias());
  Transport transport(localTest());
  // An old file and an old subfolder in the project's own folder, which the download must clear,
  // and a file of another project, which it must leave alone.
  dossier.write("dest/42/old.jpg", "old");
  dossier.write("dest/42/sub/older.jpg", "old");
  dossier.write("dest/43/keep.jpg", "keep");
  auto f = fenetre(stub.url());
  auto projetMedias42 = projetMedias(42);
  t_AppProject& projet = *projetMedias42;
  f->DownloadAllReponseMedia(stub.url(), dossier / "dest", projet);

  const std::filesystem::path p = dossier.path() / "dest" / "42";
  // The listed "m/../x" and "m/%2E%2E/y" would leave the media folder on the server: they
  // are not requested.
  EXPECT_EQ(fichiers(p), (std::vector<std::string>{"TempMedia_002_001.jpg", "TempMedia_002_002.mp4",
                                                   "TempMedia_003_001.bin"}));
  // The files are requested one after the other in the order of the answers, so this comparison
  // can be exact.
  EXPECT_EQ(stub.paths(), (std::vector<std::string>{"GET /m/p.jpg", "GET /m/v.mp4", "GET /m/run.exe"}));
  // Index 2 is the third answer and index 1 its second medium, "m/../x". A skipped medium keeps an
  // empty local name, which tells a reader that there is no file.
  EXPECT_EQ(projet.f_AppReponseList.GetReponse(2)->f_listeMedias.GetMedia(1)->f_LocalFilename, "");
  EXPECT_EQ(testsupport::TempFolder::read((p / "TempMedia_002_001.jpg").string()), "JPG");
  EXPECT_EQ(testsupport::TempFolder::read((p / "TempMedia_002_002.mp4").string()), std::string(3000, 'v'));
  EXPECT_EQ(testsupport::TempFolder::read((p / "TempMedia_003_001.bin").string()), "MZ");
  EXPECT_EQ(testsupport::TempFolder::read(dossier / "dest/43/keep.jpg"), "keep");
  EXPECT_EQ(projet.f_AppReponseList.GetReponse(1)->f_listeMedias.GetMedia(1)->f_LocalFilename,
            (p / "TempMedia_002_002.mp4").string());
  EXPECT_EQ(progression.titles(), (std::vector<std::string>{"Files download..."}));
  // The total is 3 although the project lists five media: the two skipped ones are taken out
  // before the counting begins.
  EXPECT_EQ(progression.texts(),
            (std::vector<std::string>{"Starting file download.", "Download file 1/3", "Download file 2/3",
                                      "Download file 3/3", "Download complete! (3 files)"}));
  EXPECT_EQ(progression.count(RecordingProgress::Kind::Close), 1);
  EXPECT_TRUE(dialogs.entries().empty());
}

TEST(AppProjectsMedia, ProjectWithoutIdUsesItsOwnFolder) {
  testsupport::TempFolder dossier;
  StubApp stub(routesMedias());
  Transport transport(localTest());
  dossier.write("dest/42/keep.jpg", "keep");
  auto f = fenetre(stub.url());
  auto projetMediasNoid = projetMedias(-1);
  t_AppProject& projet = *projetMediasNoid;
  // A blank target folder is refused with an exception, so the files do not land in a folder
  // nobody named.
  EXPECT_THROW(f->DownloadAllReponseMedia(stub.url(), " ", projet), Exception);
  f->DownloadAllReponseMedia(stub.url(), dossier / "dest", projet);
  // Without an id the files go to "noid". Clearing that folder first must not touch the folders of
  // other projects beside it.
  EXPECT_EQ(fichiers(dossier.path() / "dest"),
            (std::vector<std::string>{"42", "42/keep.jpg", "noid", "noid/TempMedia_002_001.jpg",
                                      "noid/TempMedia_002_002.mp4", "noid/TempMedia_003_001.bin"}));
}

TEST(AppProjectsMedia, FailedDownloadKeepsTheFilesBeforeIt) {
  testsupport::TempFolder dossier;
  RecordingProgress progression;
  ScopedProgressService service(progression);
  auto routes = routesMedias();
  // The third file now gets a 404, after two that succeed.
  routes.erase("GET /m/run.exe");
  StubApp stub(routes);
  Transport transport(localTest());
  auto f = fenetre(stub.url());
  auto projetMedias42 = projetMedias(42);
  t_AppProject& projet = *projetMedias42;
  EXPECT_THROW(f->DownloadAllReponseMedia(stub.url(), dossier / "dest", projet), EHttpError);
  const std::filesystem::path p = dossier.path() / "dest" / "42";
  // Files that are already complete stay, and nothing is left under the name of the one that
  // failed.
  EXPECT_EQ(fichiers(p), (std::vector<std::string>{"TempMedia_002_001.jpg", "TempMedia_002_002.mp4"}));
  EXPECT_EQ(projet.f_AppReponseList.GetReponse(1)->f_listeMedias.GetMedia(0)->f_LocalFilename,
            (p / "TempMedia_002_001.jpg").string());
  // The local name is filled in once a file has arrived, so the failed one has none while the
  // first two can be used.
  EXPECT_EQ(projet.f_AppReponseList.GetReponse(2)->f_listeMedias.GetMedia(0)->f_LocalFilename, "");
  // The progress window is closed exactly once even though the download ends with an exception.
  // Otherwise it would stay on the screen.
  EXPECT_EQ(progression.count(RecordingProgress::Kind::Close), 1);
  EXPECT_TRUE(f->isEnabled());
}

TEST(AppProjectsMedia, SingleDownloadDrivesTheProgressWindow) {
  testsupport::TempFolder dossier;
  RecordingProgress progression;
  ScopedProgressService service(progression);
  StubApp stub(routesMedias());
  Transport transport(localTest());
  auto f = fenetre(stub.url());
  // The target already exists with other content, which the download must replace rather than
  // extend.
  dossier.write("v.mp4", "stale");
  f->DownloadMedia(stub.url() + "/m/v.mp4", dossier / "v.mp4", true);
  EXPECT_EQ(testsupport::TempFolder::read(dossier / "v.mp4"), std::string(3000, 'v'));
  // An ASSERT, because the next line reads the second entry and would run past the end of a
  // shorter list.
  ASSERT_GE(progression.entries().size(), 2u);
  const auto& init = progression.entries()[1];
  EXPECT_EQ(init.kind, RecordingProgress::Kind::Initialize);
  // The bar has a fixed scale of 10000 steps, independent of the file size, so a finished download
  // ends at 10000 and not at 3000.
  EXPECT_EQ(init.max, 10000);
  EXPECT_EQ(init.step, 10);
  EXPECT_EQ(init.text, "File download...");
  const std::vector<std::string> textes = progression.texts();
  EXPECT_EQ(textes.front(), "");
  EXPECT_EQ(textes.back(), "Download complete!");
  EXPECT_NE(std::find(textes.begin(), textes.end(), "3000 bytes received."), textes.end());
  EXPECT_EQ(progression.positions().back(), 10000);
  EXPECT_EQ(progression.count(RecordingProgress::Kind::Close), 1);
}

TEST(AppProjectsMedia, OversizedMediaIsRefusedAndRemoved) {
  testsupport::ScriptedDialogs dialogs;
  testsupport::TempFolder dossier;
  StubApp stub(routesMedias());
  t_transportAppProjects t = localTest();
  // The limit is in bytes, and the video has 3000 of them, so the download has to break off.
  t.TailleMaxMedia = 1000;
  Transport transport(t);
  auto f = fenetre(stub.url());
  // Proteger returns false when the action ended with an exception, which it has shown in a
  // dialog.
  EXPECT_FALSE(f->Proteger([&] { f->DownloadMedia(stub.url() + "/m/v.mp4", dossier / "v.mp4", false); }));
  // What had been written before the limit was reached must be gone, or it could be taken for a
  // complete video.
  EXPECT_FALSE(std::filesystem::exists(dossier / "v.mp4"));
  ASSERT_EQ(dialogs.entries().size(), 1u);
  // The message names the limit, so the user can see why the file was refused.
  EXPECT_NE(dialogs.entries()[0].text.find("1000"), std::string::npos) << dialogs.entries()[0].text;
  // A smaller one still goes through.
  f->DownloadMedia(stub.url() + "/m/p.jpg", dossier / "p.jpg", false);
  EXPECT_EQ(testsupport::TempFolder::read(dossier / "p.jpg"), "JPG");
}

}  // namespace app_projects_window_test
