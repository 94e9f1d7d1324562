#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "foundation/date_time.h"
#include "online/UnitKCmsCore.h"
#include "online/UnitKSoftwareRepository.h"
#include "online/content_service.h"
#include "online_qt_app.h"
#include "platform/exceptions.h"
#include "support/loopback_http_server.h"
#include "support/temp_folder.h"

namespace content_service_test {

using testsupport::LoopbackHttpServer;
using Answer = LoopbackHttpServer::Answer;
using Request = LoopbackHttpServer::Request;

// What reached one call's callbacks.
template <class Reponse>
struct t_issue {
  std::optional<Reponse> reponse;
  std::optional<std::string> erreur;
  int appels = 0;
  bool surFilPrincipal = true;
  bool fini() const { return appels > 0; }
};

template <class Reponse>
std::function<void(const Reponse&)> surReponse(std::shared_ptr<t_issue<Reponse>> p_issue) {
  const std::thread::id principal = std::this_thread::get_id();
  return [p_issue, principal](const Reponse& p_r) {
    p_issue->reponse = p_r;
    ++p_issue->appels;
    p_issue->surFilPrincipal = p_issue->surFilPrincipal && std::this_thread::get_id() == principal;
  };
}

template <class Reponse>
std::function<void(const std::string&)> surErreur(std::shared_ptr<t_issue<Reponse>> p_issue) {
  const std::thread::id principal = std::this_thread::get_id();
  return [p_issue, principal](const std::string& p_m) {
    p_issue->erreur = p_m;
    ++p_issue->appels;
    p_issue->surFilPrincipal = p_issue->surFilPrincipal && std::this_thread::get_id() == principal;
  };
}

// Runs the main thread's queue until p_fini, then a little longer so that a second
// callback would show.
void attendre(const std::function<bool()>& p_fini, int p_ms = 8000) {
  QElapsedTimer t;
  t.start();
  // Sleeps between events instead of spinning; the timer wakes the wait to look at the time
  // and at what other threads changed without an event.
  QTimer reveil;
  reveil.start(5);
  while (!p_fini() && t.elapsed() < p_ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  reveil.stop();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

Answer json(int p_status, const std::string& p_body, const std::string& p_reason = "X") {
  Answer a;
  a.status = p_status;
  a.body = p_body;
  a.contentType = "application/json";
  a.reason = p_reason;
  return a;
}

t_AskFileSerializer demandeGroupe() {
  t_AskFileSerializer d;
  d.f_fileType = t_SoftwareRepositoryFileType::PRODUCTION_DETAILS_TEMPLATE_GROUP;
  d.f_lastUpdated = EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
  d.f_isGroupeId = true;
  d.f_groupeId = 3;
  return d;
}

class ContentService : public ::testing::Test {
protected:
  void SetUp() override {
    online_qt_app::onlineApplication();
    ancienTZ_ = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
    setenv("TZ", "Europe/Paris", 1);
    tzset();
  }
  void TearDown() override {
    DefinirTransportServiceContenu({});
    if (ancienTZ_) setenv("TZ", ancienTZ_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  // A TLS stub on 127.0.0.1 whose certificate is the only one the client trusts.
  std::unique_ptr<LoopbackHttpServer> stub(LoopbackHttpServer::Handler p_handler) {
    std::filesystem::create_directories(dossier_ / "tls");
    auto s = std::make_unique<LoopbackHttpServer>(std::move(p_handler), dossier_ / "tls");
    t_transportServiceContenu transport;
    transport.FichierCertificats = s->certificateFile();
    DefinirTransportServiceContenu(transport);
    return s;
  }
  std::unique_ptr<LoopbackHttpServer> stub(const Answer& p_answer) {
    return stub([p_answer](const Request&) { return p_answer; });
  }
  std::string base(const LoopbackHttpServer& p_s) const { return p_s.url(""); }

  std::shared_ptr<t_issue<t_onlineUser>> userDetail(const LoopbackHttpServer& p_s, const std::string& p_login = "u",
                                                     const std::string& p_password = "p") {
    auto issue = std::make_shared<t_issue<t_onlineUser>>();
    CmsCoreCallUserDetailFromConnexionAsync(base(p_s), p_login, p_password, 2000, 3000, surReponse(issue),
                                            surErreur(issue));
    attendre([&] { return issue->fini(); });
    return issue;
  }
  std::shared_ptr<t_issue<t_IsNewerFileReply>> isNewer(const std::string& p_host,
                                                       const t_AskFileSerializer& p_d = demandeGroupe(),
                                                       int32_t p_reponseMs = 3000) {
    auto issue = std::make_shared<t_issue<t_IsNewerFileReply>>();
    SoftwareRepositoryCallIsNewerFileAsync(p_d, p_host, "u", "p", 2000, p_reponseMs, surReponse(issue),
                                           surErreur(issue));
    attendre([&] { return issue->fini(); });
    return issue;
  }
  std::shared_ptr<t_issue<t_GetFileReply>> getFile(const LoopbackHttpServer& p_s, const std::string& p_destination) {
    auto issue = std::make_shared<t_issue<t_GetFileReply>>();
    SoftwareRepositoryCallGetFileAsync(demandeGroupe(), p_destination, base(p_s), "u", "p", 2000, 3000,
                                       surReponse(issue), surErreur(issue));
    attendre([&] { return issue->fini(); });
    return issue;
  }

  testsupport::TempFolder dossier_;
  std::optional<std::string> ancienTZ_;
};

std::string lireFichier(const std::string& p_chemin) {
  std::ifstream f(p_chemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// ---- Records and helpers

TEST(SoftwareRepositoryFileTypeToString, Table) {
  const struct {
    t_SoftwareRepositoryFileType type;
    const char* texte;
  } cas[] = {
      {t_SoftwareRepositoryFileType::UNKNOWN, "UNKNOWN"},
      {t_SoftwareRepositoryFileType::PANEL_EDITOR, "PANEL EDITOR"},
      {t_SoftwareRepositoryFileType::PLEXARO, "PLEXARO"},
      {t_SoftwareRepositoryFileType::MATERIALS, "MATERIALS"},
      {t_SoftwareRepositoryFileType::BATTEN_LENGTH, "BATTEN_LENGTH"},
      {t_SoftwareRepositoryFileType::PRODUCTION_DETAILS_TEMPLATE, "PRODUCTION_DETAILS_TEMPLATE"},
      {t_SoftwareRepositoryFileType::PRODUCTION_DETAILS_TEMPLATE_GROUP, "PRODUCTION_DETAILS_TEMPLATE_GROUP"},
      {t_SoftwareRepositoryFileType::MEASUREMENT_RULE, "MEASUREMENT_RULE"},
      {t_SoftwareRepositoryFileType::EVOLUTION_RULE, "EVOLUTION_RULE"},
      {t_SoftwareRepositoryFileType(9), "UNKNOWN"},
      {t_SoftwareRepositoryFileType(-1), "UNKNOWN"},
  };
  for (const auto& c : cas) EXPECT_EQ(SoftwareRepositoryFileTypeToString(c.type), c.texte) << int(c.type);
}

TEST(AskFileSerializer, WritesTheBodyLayoutExactly) {
  t_AskFileSerializer d = demandeGroupe();
  d.f_isGroupeId = false;
  EXPECT_EQ(d.ToJSONString(),
            "{ \"file_type\": \"PRODUCTION_DETAILS_TEMPLATE_GROUP\", \"last_updated\": \"2024-03-05T14:07:09\"  }");
  d.f_isGroupeId = true;
  EXPECT_EQ(d.ToJSONString(), "{ \"file_type\": \"PRODUCTION_DETAILS_TEMPLATE_GROUP\", \"last_updated\": "
                              "\"2024-03-05T14:07:09\" , \"groupe_id\": 3  }");
  d.f_groupeId = -1;
  EXPECT_NE(d.ToJSONString().find("\"groupe_id\": -1  }"), std::string::npos);
}

TEST(IsoDate, FormatWritesLocalTimeWithoutZone) {
  setenv("TZ", "America/New_York", 1);
  tzset();
  EXPECT_EQ(FormatIsoDate(EncodeDateTime(2024, 3, 5, 14, 7, 9, 0)), "2024-03-05T14:07:09");
  EXPECT_EQ(FormatIsoDate(EncodeDate(2024, 3, 5)), "2024-03-05T00:00:00");
  unsetenv("TZ");
  tzset();
}

TEST(IsoDate, ParseTable) {
  const struct {
    const char* texte;
    double attendu;
  } cas[] = {
      {"2024-03-05T14:07:09", EncodeDateTime(2024, 3, 5, 14, 7, 9, 0)},
      {"2024-03-05 14:07:09", 0},   // no "T"
      {"2024-03-05T14:07", 0},      // two time parts
      {"2024-03T14:07:09", 0},      // two date parts
      {"2024-03-05T14:07:09T1", 0}, // three parts
  };
  for (const auto& c : cas) EXPECT_DOUBLE_EQ(ParseIsoDate(c.texte), c.attendu) << c.texte;
  for (const char* faux : {"2024-13-01T00:00:00", "2024-03-05T14:07:xx", "2024-03-05T14:07:09Z",
                           "2024-03-05T14:07:09.5", "2024-02-30T00:00:00", "2024-03-05T24:00:00"})
    EXPECT_THROW(ParseIsoDate(faux), EConvertError) << faux;
}

TEST(ContentDisposition, FileNameTable) {
  const struct {
    const char* entete;
    const char* nom;
  } cas[] = {
      {"attachment; filename=\"my file.kvt\"", "my file.kvt"},
      {"FILENAME=a.kvt", "a.kvt"},
      {"attachment; filename= \"b.kvt\" ", "b.kvt"},
      {"attachment", ""},
      {"", ""},
  };
  for (const auto& c : cas) EXPECT_EQ(GetFileNameFromContentDisposition(c.entete), c.nom) << c.entete;
}

TEST(AuthorizationHeader, LongCredentialsStayOnOneLine) {
  EXPECT_EQ(servicecontenu::EnteteAutorisationBasic("Aladdin", "open sesame"),
            "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
  const std::string entete = servicecontenu::EnteteAutorisationBasic(std::string(60, 'l'), std::string(60, 'p'));
  EXPECT_EQ(entete.find('\n'), std::string::npos);
  EXPECT_EQ(entete.find('\r'), std::string::npos);
  EXPECT_EQ(entete.size(), std::string("Authorization: Basic ").size() + 164);
}

// ---- User detail

TEST_F(ContentService, UserDetailRepliesAsTheStatusAndBodySay) {
  const struct {
    Answer answer;
    int32_t id;
    t_KEOnlineUserType type;
  } cas[] = {
      {json(200, R"({"username": "jo"})"), 0, t_KEOnlineUserType::Staff},
      {json(200, R"({"id": 12, "user_type": 0})"), 12, t_KEOnlineUserType::Staff},
      {json(200, R"({"id": 12, "user_type": 5})"), 12, t_KEOnlineUserType::Customer},
      {json(200, R"({"id": 12, "user_type": -3})"), 12, t_KEOnlineUserType::Customer},
      {json(200, "not json"), 0, t_KEOnlineUserType::Staff},
      {json(401, R"({"detail": "no"})"), -1, t_KEOnlineUserType::Customer},
      {json(403, ""), -1, t_KEOnlineUserType::Customer},
  };
  for (const auto& c : cas) {
    auto s = stub(c.answer);
    auto issue = userDetail(*s);
    ASSERT_TRUE(issue->reponse) << c.answer.body << " " << issue->erreur.value_or("");
    EXPECT_EQ(issue->reponse->f_id, c.id) << c.answer.body;
    EXPECT_EQ(issue->reponse->f_userType, c.type) << c.answer.body;
  }
}

TEST_F(ContentService, UserDetailReadsTheNames) {
  auto s = stub(json(200, R"({"id": "7", "user_type": 1, "username": "jdoe", "last_name": "Doe",
                              "first_name": "Jo\u00e9"})"));
  auto issue = userDetail(*s);
  ASSERT_TRUE(issue->reponse);
  EXPECT_EQ(issue->reponse->f_id, 7);
  EXPECT_EQ(issue->reponse->f_userType, t_KEOnlineUserType::Customer);
  EXPECT_EQ(issue->reponse->f_username, "jdoe");
  EXPECT_EQ(issue->reponse->f_lastName, "Doe");
  EXPECT_EQ(issue->reponse->f_firstName, "Jo\xC3\xA9");
  const Request r = s->requests().at(0);
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.path, "/cms/api/user_detail_from_connection/");
  EXPECT_EQ(r.header("Accept"), "application/json");
  EXPECT_EQ(r.header("Content-Type"), "application/json");
}

TEST_F(ContentService, UserDetailErrorsReachTheErrorCallback) {
  const struct {
    Answer answer;
    const char* message;
  } cas[] = {
      {json(200, R"({"id": 12})"), "Error Value 'user_type' not found from EJSONException"},
      {json(200, R"([{"id": 12}])"), "Error Invalid class typecast from EInvalidCast"},
      {json(500, "", "Internal Server Error"), "Error HTTP 500 : Internal Server Error from Exception"},
      {json(404, R"({"error": "x"})", "Not Found"), "Error HTTP 404 : Not Found from Exception"},
  };
  for (const auto& c : cas) {
    auto s = stub(c.answer);
    auto issue = userDetail(*s);
    EXPECT_FALSE(issue->reponse) << c.answer.body;
    EXPECT_EQ(issue->erreur.value_or(""), c.message);
    EXPECT_EQ(issue->appels, 1);
  }
}

TEST_F(ContentService, OversizedJsonReplyEndsInTheErrorCallback) {
  auto s = stub(json(200, "[" + std::string(17 * 1048576, ' ') + "]"));
  auto issue = userDetail(*s);
  EXPECT_FALSE(issue->reponse);
  EXPECT_EQ(issue->erreur.value_or(""), "Error The reply is larger than 16777216 bytes.");
}

TEST_F(ContentService, AuthorizationHeaderAsTheStubSeesIt) {
  const struct {
    std::string login, password;
    std::string attendu;
  } cas[] = {
      {"Aladdin", "open sesame", "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
      {"", "ignored", ""},
      {std::string(60, 'l'), std::string(60, 'p'), ""},  // checked below
  };
  for (const auto& c : cas) {
    auto s = stub(json(200, "{}"));
    userDetail(*s, c.login, c.password);
    const Request r = s->requests().at(0);
    if (c.login.size() == 60) {
      const std::string valeur = r.header("Authorization");
      EXPECT_EQ(valeur.rfind("Basic ", 0), 0u);
      EXPECT_EQ(valeur.size(), 6u + 164u);  // one line, no folding
    } else {
      EXPECT_EQ(r.header("Authorization"), c.attendu);
    }
    if (c.login.empty()) { EXPECT_EQ(r.headers.find("Authorization"), std::string::npos); }
  }
}

// ---- Is newer file

TEST_F(ContentService, IsNewerFileReadsTheReply) {
  const struct {
    Answer answer;
    bool newer;
    double lastUpdated;
  } cas[] = {
      {json(200, R"({"is_newer_file": true, "last_updated": "2024-03-05T14:07:09"})"), true,
       EncodeDateTime(2024, 3, 5, 14, 7, 9, 0)},
      {json(200, R"({"is_newer_file": true, "last_updated": "2024-03-05 14:07:09"})"), true, 0},
      {json(200, R"({"is_newer_file": "yes", "last_updated": "2024-03-05T14:07:09"})"), false, -1},
      {json(200, R"({"is_newer_file": false, "last_updated": "2024-03-05T14:07:09"})"), false, -1},
      {json(200, "no json at all"), false, -1},
  };
  for (const auto& c : cas) {
    auto s = stub(c.answer);
    auto issue = isNewer(base(*s));
    ASSERT_TRUE(issue->reponse) << c.answer.body << issue->erreur.value_or("");
    EXPECT_EQ(issue->reponse->IsNewerFile, c.newer) << c.answer.body;
    EXPECT_DOUBLE_EQ(issue->reponse->LastUpdated, c.lastUpdated) << c.answer.body;
    EXPECT_FALSE(issue->reponse->Error);
    EXPECT_EQ(issue->reponse->Status, 200);
  }
}

TEST_F(ContentService, IsNewerFileSendsTheJsonBody) {
  auto s = stub(json(200, "{}"));
  isNewer(base(*s));
  const Request r = s->requests().at(0);
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/cms/software-repository/api/is-newer-file/");
  EXPECT_EQ(r.body, demandeGroupe().ToJSONString());
  EXPECT_EQ(r.header("Content-Type"), "application/json");
  EXPECT_EQ(r.header("Accept"), "application/json");
  EXPECT_EQ(r.header("Authorization"), "Basic dTpw");
}

TEST_F(ContentService, IsNewerFileRefusalsAndErrors) {
  {
    auto s = stub(json(422, R"({"error": "bad"})"));
    auto issue = isNewer(base(*s));
    ASSERT_TRUE(issue->reponse);
    EXPECT_TRUE(issue->reponse->Error);
    EXPECT_FALSE(issue->reponse->IsNewerFile);
    EXPECT_EQ(issue->reponse->Status, 422);
    EXPECT_EQ(issue->reponse->Msg, "bad");
  }
  const struct {
    Answer answer;
    const char* message;
  } cas[] = {
      {json(200, R"({"is_newer_file": true, "last_updated": "2024-03-05T14:07:09Z"})"),
       "Error '09Z' is not a valid integer value from EConvertError"},
      {json(200, R"([1, 2])"), "Error Invalid class typecast from EInvalidCast"},
      {json(403, "{}", "Forbidden"), "Error HTTP 403 : Forbidden from Exception"},
  };
  for (const auto& c : cas) {
    auto s = stub(c.answer);
    auto issue = isNewer(base(*s));
    EXPECT_FALSE(issue->reponse);
    EXPECT_EQ(issue->erreur.value_or(""), c.message);
  }
}

// ---- Get file

TEST_F(ContentService, GetFileWritesALargeBodyAndReadsTheName) {
  std::string corps(5 * 1048576 + 17, '\0');
  for (size_t i = 0; i < corps.size(); ++i) corps[i] = char((i * 131 + i / 7) & 0xFF);
  Answer a;
  a.body = corps;
  a.contentType = "application/octet-stream";
  a.extraHeaders = "Content-Disposition: FILENAME=a.kvt\r\n";
  auto s = stub(a);
  const std::string destination = dossier_.write("groupe.kvt", "old");
  auto issue = getFile(*s, destination);
  ASSERT_TRUE(issue->reponse) << issue->erreur.value_or("");
  EXPECT_TRUE(issue->reponse->IsFile);
  EXPECT_FALSE(issue->reponse->Error);
  EXPECT_EQ(issue->reponse->Status, 200);
  EXPECT_EQ(issue->reponse->FileName, "a.kvt");
  EXPECT_TRUE(lireFichier(destination) == corps);
  EXPECT_FALSE(std::filesystem::exists(destination + ".part"));
  EXPECT_EQ(s->requests().at(0).path, "/cms/software-repository/api/get-file/");
}

TEST_F(ContentService, GetFileRefusalsLeaveTheDestinationUntouched) {
  const struct {
    Answer answer;
    int32_t status;
    const char* msg;
  } cas[] = {
      {json(404, R"({"error": "no such file"})"), 404, "no such file"},
      {json(204, ""), 204, ""},
      {json(401, "<html>denied</html>"), 401, ""},
  };
  for (const auto& c : cas) {
    auto s = stub(c.answer);
    const std::string destination = dossier_.write("garde.kvt", "keep");
    auto issue = getFile(*s, destination);
    ASSERT_TRUE(issue->reponse) << issue->erreur.value_or("");
    EXPECT_FALSE(issue->reponse->IsFile);
    EXPECT_TRUE(issue->reponse->Error);
    EXPECT_EQ(issue->reponse->Status, c.status);
    EXPECT_EQ(issue->reponse->Msg, c.msg);
    EXPECT_EQ(lireFichier(destination), "keep");
  }
}

TEST_F(ContentService, GetFileEmptyBodyGivesAnEmptyFile) {
  auto s = stub(json(200, ""));
  const std::string destination = dossier_ / "vide.kvt";
  auto issue = getFile(*s, destination);
  ASSERT_TRUE(issue->reponse) << issue->erreur.value_or("");
  EXPECT_TRUE(issue->reponse->IsFile);
  EXPECT_EQ(issue->reponse->FileName, "");
  EXPECT_TRUE(std::filesystem::exists(destination));
  EXPECT_EQ(std::filesystem::file_size(destination), 0u);
}

TEST_F(ContentService, GetFileIntoAMissingFolderEndsInTheErrorCallback) {
  for (const std::string& corps : {std::string("data"), std::string()}) {
    Answer a;
    a.body = corps;
    auto s = stub(a);
    const std::string destination = dossier_ / "absent/f.kvt";
    auto issue = getFile(*s, destination);
    EXPECT_FALSE(issue->reponse);
    EXPECT_EQ(issue->erreur.value_or(""), (corps.empty() ? "Error Cannot create " : "Error Cannot write ") +
                                              destination + " from EInOutError");
    EXPECT_FALSE(std::filesystem::exists(dossier_ / "absent"));
  }
}

// ---- Transport

TEST_F(ContentService, PlainHttpOnlyWithTheLocalTestSetting) {
  LoopbackHttpServer plain([](const Request&) { return json(200, R"({"is_newer_file": true})"); });
  auto refuse = isNewer(plain.url(""));
  EXPECT_EQ(refuse->erreur.value_or(""), "Error The server address must start with https://.");
  EXPECT_TRUE(plain.requests().empty());

  t_transportServiceContenu local;
  local.AutoriserHttpTestLocal = true;
  DefinirTransportServiceContenu(local);
  auto accepte = isNewer(plain.url(""));
  ASSERT_TRUE(accepte->reponse) << accepte->erreur.value_or("");
  EXPECT_TRUE(accepte->reponse->IsNewerFile);
}

TEST_F(ContentService, TransportFailuresReachTheErrorCallback) {
  {  // the system's store does not know the throwaway certificate
    auto s = stub(json(200, "{}"));
    DefinirTransportServiceContenu({});
    auto issue = isNewer(base(*s));
    ASSERT_TRUE(issue->erreur);
    EXPECT_EQ(issue->erreur->rfind("Error ", 0), 0u);
    EXPECT_EQ(issue->erreur->find(" from "), std::string::npos) << *issue->erreur;
  }
  {  // nobody listens on the port
    auto issue = isNewer("https://127.0.0.1:1");
    ASSERT_TRUE(issue->erreur);
    EXPECT_EQ(issue->erreur->rfind("Error ", 0), 0u);
  }
  {  // the server reads the request and never answers
    Answer silencieux;
    silencieux.silent = true;
    auto s = stub(silencieux);
    QElapsedTimer t;
    t.start();
    auto issue = isNewer(base(*s), demandeGroupe(), 300);
    EXPECT_EQ(issue->erreur.value_or("no time-out"), "Error No answer from the server within 300 ms.");
    EXPECT_LT(t.elapsed(), 5000);
  }
}

// ---- Threading

TEST_F(ContentService, CallbacksRunOnceOnTheMainThreadAfterTheCallReturns) {
  auto s = stub([](const Request& p_r) {
    if (p_r.path.find("user_detail") != std::string::npos) return json(200, R"({"id": 1, "user_type": 0})");
    if (p_r.path.find("is-newer") != std::string::npos) return json(200, R"({"is_newer_file": true})");
    Answer a;
    a.body = "file";
    return a;
  });
  auto u = std::make_shared<t_issue<t_onlineUser>>();
  auto n = std::make_shared<t_issue<t_IsNewerFileReply>>();
  auto g = std::make_shared<t_issue<t_GetFileReply>>();
  const std::string destination = dossier_ / "f.kvt";
  {
    // The caller's copies go away at once; the call record keeps them.
    auto onU = surReponse(u);
    auto onN = surReponse(n);
    auto onG = surReponse(g);
    CmsCoreCallUserDetailFromConnexionAsync(base(*s), "u", "p", 2000, 3000, std::move(onU), surErreur(u));
    SoftwareRepositoryCallIsNewerFileAsync(demandeGroupe(), base(*s), "u", "p", 2000, 3000, std::move(onN),
                                           surErreur(n));
    SoftwareRepositoryCallGetFileAsync(demandeGroupe(), destination, base(*s), "u", "p", 2000, 3000, std::move(onG),
                                       surErreur(g));
    // Nothing runs before the event loop does.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(u->appels + n->appels + g->appels, 0);
  }
  attendre([&] { return u->fini() && n->fini() && g->fini(); });
  EXPECT_EQ(u->appels, 1);
  EXPECT_EQ(n->appels, 1);
  EXPECT_EQ(g->appels, 1);
  EXPECT_TRUE(u->surFilPrincipal && n->surFilPrincipal && g->surFilPrincipal);
  ASSERT_TRUE(u->reponse && n->reponse && g->reponse);
  EXPECT_EQ(u->reponse->f_id, 1);
  EXPECT_TRUE(n->reponse->IsNewerFile);
  EXPECT_TRUE(g->reponse->IsFile);
  EXPECT_EQ(lireFichier(destination), "file");
}

}  // namespace content_service_test
