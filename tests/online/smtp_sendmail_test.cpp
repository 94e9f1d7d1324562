/*
 * Runs SMTPSendMail against a stub server on the loopback address and checks what crossed the
 * wire, what the caller was told and what the log files kept. In the fixture, demarrer starts the
 * server and installs transport settings that accept its certificate; envoyer then turns an Envoi
 * into one send. Results come back through the return code, the erreurs_ list and the messages and
 * lines the server recorded. The transport settings and the busy cursor service are process-wide,
 * so they are put back when a test ends. demarrer must run before envoyer, which takes its default
 * port from the server.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "online/directSMTP_sendmail.h"
#include "platform/curseur_attente.h"
#include "platform/string_list.h"
#include "support/loopback_smtp_server.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace smtp_sendmail_test {

using testsupport::LoopbackSmtpServer;
using Tls = LoopbackSmtpServer::Tls;

constexpr const char* kUser = "marie";
constexpr const char* kPassword = "s3cret-Pa55";

// Counts the hourglass shows and restores of the sends.
class CompteurSablier : public BusyCursorService {
public:
  // Installing the counter returns the service it replaces, which the destructor puts back. The
  // counters are declared before precedent_, so they are already zero when the service goes live.
  CompteurSablier() : precedent_(setBusyCursorService(this)) {}
  ~CompteurSablier() override { setBusyCursorService(precedent_); }
  void show() override { ++montres; }
  void restore() override { ++rendus; }
  int montres = 0, rendus = 0;

private:
  BusyCursorService* precedent_;
};

// A stub server, the transport trusting its certificate only, and the folders of one test.
class SmtpSend : public ::testing::Test {
protected:
  // The settings are built after the server because they need its certificate file and its port.
  // The time limits keep a test from hanging when the server stops answering.
  void demarrer(Tls p_tls, bool p_drop = false) {
    LoopbackSmtpServer::Options o;
    o.tls = p_tls;
    o.tlsFolder = dossier_.path().string();
    o.dropAfterGreeting = p_drop;
    serveur_ = std::make_unique<LoopbackSmtpServer>(o);
    t_transportSMTP t;
    t.FichierCertificats = serveur_->certificateFile();
    t.DelaiConnexionMs = 3000;
    t.DelaiMs = 8000;
    t.DossierJournaux = (dossier_.path() / "state").string();
    // Implicit TLS is chosen by port number. The stub does not listen on 465, so its own port has
    // to be named as the implicit one.
    if (p_tls == Tls::Implicit) t.PortTlsImplicite = serveur_->port();
    DefinirTransportSMTP(t);
  }
  // Runs even after a failed ASSERT, so a later test does not inherit a certificate file or a
  // permission to send without TLS.
  void TearDown() override { DefinirTransportSMTP(t_transportSMTP{}); }

  // The defaults describe a complete mail that can be sent, and a test changes just the fields it
  // is about. The lists are plain pointers that are not owned, so they must outlive the call to
  // envoyer.
  struct Envoi {
    std::string host = "127.0.0.1";
    std::string port;
    std::string user = kUser, password = kPassword;
    std::string recipient = "anne@example.org";
    TStringList* recipients = nullptr;
    TStringList* cc = nullptr;
    TStringList* bcc = nullptr;
    TStringList* attachments = nullptr;
    std::string subject = "Material map", body = "Please find the map.";
    bool errorList = true;
    bool log = false;
    std::string protocolLog, statusLog;
    bool tls = true;
  };
  int32_t envoyer(Envoi e) {
    // The parameter is a copy, so filling in the port does not alter the caller's Envoi. A test
    // that sends several times can reuse it.
    if (e.port.empty()) e.port = std::to_string(serveur_->port());
    return SMTPSendMail(e.host, e.port, e.user, e.password, "Marie Dupré", "marie@example.org", e.recipient,
                        e.recipients, e.cc, e.bcc, e.attachments, e.subject, e.body, e.errorList ? &erreurs_ : nullptr,
                        e.log, e.protocolLog, e.statusLog, e.tls);
  }
  // The recorded lines that came in clear after the greeting's EHLO.
  std::vector<std::string> lignesEnClair() const {
    std::vector<std::string> out;
    // The mark "plain: " is seven characters long, so "plain: STARTTLS" becomes "STARTTLS". Lines
    // with another mark are left out.
    for (const std::string& l : serveur_->lines())
      if (l.rfind("plain: ", 0) == 0) out.push_back(l.substr(7));
    return out;
  }

  // Declared before serveur_ and therefore destroyed after it, since the server was given this
  // folder for its TLS files.
  testsupport::TempFolder dossier_;
  std::unique_ptr<LoopbackSmtpServer> serveur_;
  TStringList erreurs_;
};

// Reads one header from the raw message. The line break put in front lets the first header match
// like the others, and "<absent>" tells a missing header from an empty one. A folded header would
// give just its first line.
std::string entete(const std::string& p_data, const std::string& p_name) {
  const std::string cle = "\r\n" + p_name + ": ";
  const std::string data = "\r\n" + p_data;
  const size_t debut = data.find(cle);
  if (debut == std::string::npos) return "<absent>";
  const size_t v = debut + cle.size();
  return data.substr(v, data.find("\r\n", v) - v);
}

TEST(SMTPAddress, PortTextAndImplicitTls) {
  struct Cas {
    const char* port;
    bool tls;
    const char* url;
  };
  // Text that is not a number falls back to port 25. The smtps scheme needs both port 465 and TLS
  // switched on: with TLS off, 465 stays smtp.
  for (const Cas& c : {Cas{"abc", true, "smtp://h:25"}, Cas{"", true, "smtp://h:25"}, Cas{"587", true, "smtp://h:587"},
                       Cas{"465", true, "smtps://h:465"}, Cas{"465", false, "smtp://h:465"}, Cas{"25x", true, "smtp://h:25"}})
    EXPECT_EQ(AdresseServeurSMTP("h", c.port, c.tls), c.url) << c.port;
  EXPECT_EQ(PortSMTP("abc"), 25);
  EXPECT_EQ(PortSMTP("587"), 587);
}

TEST_F(SmtpSend, DeliversHeadersEnvelopeAndExistingAttachmentsOverStartTls) {
  demarrer(Tls::StartTls);
  const std::string present = dossier_.write("voile.trx", "map bytes");
  TStringList pieces, cc, bcc, autres;
  pieces.Add(present);
  // This file does not exist. The send is still expected to succeed without an error entry, and
  // the name must not appear in the mail.
  pieces.Add((dossier_.path() / "absent.trx").string());
  autres.Add("paul@example.org");
  cc.Add("copy@example.org");
  bcc.Add("hidden@example.org");
  Envoi e;
  e.recipients = &autres;
  e.cc = &cc;
  e.bcc = &bcc;
  e.attachments = &pieces;
  CompteurSablier sablier;
  ASSERT_EQ(envoyer(e), 0) << erreurs_.Text();
  EXPECT_EQ(erreurs_.Count(), 0);
  EXPECT_EQ(sablier.montres, 1);
  EXPECT_EQ(sablier.rendus, 1);

  const auto messages = serveur_->messages();
  ASSERT_EQ(messages.size(), 1u);
  const auto& m = messages[0];
  EXPECT_EQ(m.from, "marie@example.org");
  // The envelope follows a fixed order: the single recipient, the further recipients, the copies,
  // then the hidden copies.
  EXPECT_EQ(m.rcpt, (std::vector<std::string>{"anne@example.org", "paul@example.org", "copy@example.org",
                                              "hidden@example.org"}));
  // The sender's name has a letter outside ASCII, so it travels as an encoded word, while the
  // plain subject below stays as it is.
  EXPECT_EQ(entete(m.data, "From"), "=?UTF-8?B?TWFyaWUgRHVwcsOp?= <marie@example.org>");
  EXPECT_EQ(entete(m.data, "To"), "anne@example.org, paul@example.org");
  EXPECT_EQ(entete(m.data, "Cc"), "copy@example.org");
  EXPECT_EQ(entete(m.data, "Subject"), "Material map");
  // A hidden recipient may appear in the envelope alone. The whole message is searched, not just
  // the headers, because a trace anywhere would reveal the address to the others.
  EXPECT_EQ(m.data.find("hidden@example.org"), std::string::npos);
  EXPECT_EQ(entete(m.data, "Bcc"), "<absent>");
  EXPECT_NE(m.data.find("Please find the map."), std::string::npos);
  EXPECT_NE(m.data.find("filename=\"voile.trx\""), std::string::npos);
  EXPECT_NE(m.data.find("bWFwIGJ5dGVz"), std::string::npos);  // the attachment in Base64
  EXPECT_EQ(m.data.find("absent.trx"), std::string::npos);
  // Nothing but the greeting and the switch to TLS went in clear.
  const auto clair = lignesEnClair();
  ASSERT_EQ(clair.size(), 2u);
  EXPECT_EQ(clair[0].rfind("EHLO", 0), 0u);
  EXPECT_EQ(clair[1], "STARTTLS");
}

TEST_F(SmtpSend, ImplicitTlsOnItsPort) {
  demarrer(Tls::Implicit);
  ASSERT_EQ(envoyer(Envoi{}), 0) << erreurs_.Text();
  ASSERT_EQ(serveur_->messages().size(), 1u);
  // TLS starts before the first SMTP line here, so not even an EHLO may be recorded in clear.
  EXPECT_TRUE(lignesEnClair().empty());
}

TEST_F(SmtpSend, ServerWithoutStartTlsGetsNothingInClear) {
  demarrer(Tls::None);
  // The mail asks for TLS and the server does not offer it. The send must fail rather than carry
  // on without encryption.
  EXPECT_EQ(envoyer(Envoi{}), 1);
  ASSERT_EQ(erreurs_.Count(), 1);
  EXPECT_EQ(erreurs_[0].rfind(kPrefixeErreurSMTP, 0), 0u) << erreurs_[0];
  // Longer than the prefix alone, so the caller is given a reason as well.
  EXPECT_GT(erreurs_[0].size(), std::string(kPrefixeErreurSMTP).size());
  EXPECT_TRUE(serveur_->messages().empty());
  for (const std::string& l : lignesEnClair()) {
    EXPECT_EQ(l.find("AUTH"), std::string::npos) << l;
    EXPECT_EQ(l.find("MAIL"), std::string::npos) << l;
  }
}

TEST_F(SmtpSend, TlsOffOnlyWithTheLocalTestSetting) {
  demarrer(Tls::None);
  Envoi e;
  e.tls = false;
  EXPECT_EQ(envoyer(e), 1);
  ASSERT_EQ(erreurs_.Count(), 1);
  EXPECT_EQ(erreurs_[0], std::string(kPrefixeErreurSMTP) + kErreurSansTlsSMTP);
  // No connection was opened at all: the refusal comes before any network traffic.
  EXPECT_EQ(serveur_->connections(), 0);

  // Starts from the settings in force, so the certificate file, the time limits and the log folder
  // stay as demarrer set them.
  t_transportSMTP t = TransportSMTP();
  t.AutoriserSansTlsTestLocal = true;
  DefinirTransportSMTP(t);
  EXPECT_EQ(envoyer(e), 0) << erreurs_.Text();
  EXPECT_EQ(serveur_->messages().size(), 1u);
}

TEST_F(SmtpSend, WrongPasswordCannotAuthenticate) {
  demarrer(Tls::StartTls);
  Envoi e;
  e.password = "wrong";
  EXPECT_EQ(envoyer(e), 1);
  ASSERT_EQ(erreurs_.Count(), 1);
  EXPECT_EQ(erreurs_[0], "An error occurred attempting to send your e-mail. The error was : Unable to authenticate.");
  EXPECT_TRUE(serveur_->messages().empty());

  // Without an error list the text goes to an error dialog.
  testsupport::ScriptedDialogs dialogues;
  e.errorList = false;
  EXPECT_EQ(envoyer(e), 1);
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].text,
            "An error occurred attempting to send your e-mail. The error was : Unable to authenticate.");
  EXPECT_EQ(dialogues.entries()[0].type, mtError);
}

TEST_F(SmtpSend, LogsAreRedactedAndPrivate) {
  demarrer(Tls::StartTls);
  // An older status log, readable by others, keeps its lines and becomes private.
  const std::string ancien = dossier_.write("state/logSMTP2.txt", "earlier\r\n");
  ::chmod(ancien.c_str(), 0644);
  // The status log written above already exists with mode 0644, while the protocol log is new.
  // This covers both the creation of a log and the tightening of an old one.
  Envoi e;
  e.log = true;  // default file names, in the log folder
  ASSERT_EQ(envoyer(e), 0) << erreurs_.Text();
  const std::string protocole = (dossier_.path() / "state" / "logSMTP.txt").string();
  const std::string statut = (dossier_.path() / "state" / "logSMTP2.txt").string();
  const std::string texte = testsupport::TempFolder::read(protocole);
  EXPECT_NE(texte.find("STARTTLS"), std::string::npos);
  EXPECT_NE(texte.find("<redacted>"), std::string::npos);
  EXPECT_NE(texte.find("MAIL FROM:<marie@example.org>"), std::string::npos);
  // The password must be absent in clear, and so must the encoded forms listed with it, since a
  // protocol log would show the login in such a form.
  for (const std::string& secret :
       {std::string(kPassword), std::string("bWFyaWU="), std::string("czBwynU3SFGbURL="),
        std::string("AG1hcmllAHMzY3JldC1QYTU1")})
    EXPECT_EQ(texte.find(secret), std::string::npos) << secret;

  const auto lignes = testsupport::FileLines(statut);
  ASSERT_FALSE(lignes.empty());
  EXPECT_EQ(lignes[0], "earlier");
  auto contient = [&](const std::string& p_debut) {
    return std::any_of(lignes.begin(), lignes.end(), [&](const std::string& l) { return l.rfind(p_debut, 0) == 0; });
  };
  for (const char* nom : {"hsResolving // ", "hsConnecting // ", "hsConnected // ", "hsDisconnected // "})
    EXPECT_TRUE(contient(nom)) << nom;
  // Both files must end up readable and writable by their owner alone, whichever way they came to
  // be.
  for (const std::string& f : {protocole, statut}) {
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
  }
}

TEST(SMTPStatusLogger, NamesAndOneLinePerEvent) {
  const std::vector<std::string> noms{"hsResolving", "hsConnecting", "hsConnected", "hsDisconnecting",
                                      "hsDisconnected", "hsStatusText", "ftpTransfer", "ftpReady", "ftpAborted"};
  // The position in the list is the status code itself, so the order of the names matters.
  for (int32_t i = 0; i < int32_t(noms.size()); ++i) EXPECT_EQ(SMTPStatusName(i), noms[size_t(i)]);
  EXPECT_EQ(SMTPStatusName(9), "");
  EXPECT_EQ(SMTPStatusName(-1), "");

  testsupport::TempFolder dossier;
  const std::string fichier = dossier.write("status.txt", "earlier line\r\n");
  t_SMTPLogger journal;
  journal.f_logFilename = fichier;
  journal.SMTPStatus(nullptr, hsConnecting, "Connecting.");
  // An unknown code has an empty name but still gets its line, which then begins with the
  // separator: " // odd".
  journal.SMTPStatus(nullptr, 42, "odd");
  EXPECT_EQ(testsupport::TempFolder::read(fichier), "earlier line\r\nhsConnecting // Connecting.\r\n // odd\r\n");
}

TEST_F(SmtpSend, BadInputEndsWithAMessageOrASend) {
  demarrer(Tls::StartTls);
  CompteurSablier sablier;
  {  // a log folder that does not exist: the mail still goes
    Envoi e;
    e.log = true;
    e.protocolLog = (dossier_.path() / "no/such/folder/p.txt").string();
    e.statusLog = (dossier_.path() / "no/such/folder/s.txt").string();
    EXPECT_EQ(envoyer(e), 0) << erreurs_.Text();
  }
  {  // an empty attachment travels as an empty part
    TStringList pieces;
    pieces.Add(dossier_.write("vide.trx", ""));
    Envoi e;
    e.attachments = &pieces;
    EXPECT_EQ(envoyer(e), 0) << erreurs_.Text();
    // The count is 2 because the block before this one already delivered a mail through the same
    // server.
    ASSERT_EQ(serveur_->messages().size(), 2u);
    EXPECT_NE(serveur_->messages()[1].data.find("filename=\"vide.trx\""), std::string::npos);
  }
  {  // a subject with line breaks stays one header
    Envoi e;
    // If the line break reached the header block, the second half would become a Bcc header of its
    // own. The checks cover both the headers and the envelope.
    e.subject = "Map\r\nBcc: evil@example.org";
    EXPECT_EQ(envoyer(e), 0) << erreurs_.Text();
    ASSERT_EQ(serveur_->messages().size(), 3u);
    EXPECT_EQ(entete(serveur_->messages()[2].data, "Bcc"), "<absent>");
    EXPECT_EQ(serveur_->messages()[2].rcpt.size(), 1u);
  }
  EXPECT_EQ(erreurs_.Count(), 0);
  // A name in the reserved domain "invalid", which does not resolve, then a text that is no host
  // name, then an empty one. Each must end with one error entry.
  const std::vector<std::string> hotes{"host.invalid", "bad host/x?y", ""};
  for (const std::string& h : hotes) {
    Envoi e;
    e.host = h;
    EXPECT_EQ(envoyer(e), 1) << h;
  }
  EXPECT_EQ(erreurs_.Count(), int32_t(hotes.size()));
  for (const std::string& m : erreurs_.Lines()) EXPECT_EQ(m.rfind(kPrefixeErreurSMTP, 0), 0u) << m;
  EXPECT_EQ(sablier.montres, sablier.rendus);
  // Three delivered mails and three failed ones make six. The cursor is shown even when the host
  // is unusable, and the line above requires as many restores.
  EXPECT_EQ(sablier.montres, 6);
}

TEST_F(SmtpSend, DroppedConnectionIsReported) {
  demarrer(Tls::StartTls, /*p_drop=*/true);
  EXPECT_EQ(envoyer(Envoi{}), 1);
  ASSERT_EQ(erreurs_.Count(), 1);
  EXPECT_EQ(erreurs_[0].rfind(kPrefixeErreurSMTP, 0), 0u);
}

}  // namespace smtp_sendmail_test
