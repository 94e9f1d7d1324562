/*
 * Builds an e-mail and hands it to an SMTP server through libcurl, blocking until the exchange
 * ends. The send first checks the TLS rule and the host, then gathers the recipients, the headers
 * and the MIME parts, and lets libcurl carry out the dialogue. While that runs, libcurl calls back
 * into a journal object that belongs to this one send and writes a status log and a protocol log,
 * with the authentication lines masked. Failures go to the caller's error list or to a dialog. The
 * only state shared between sends is the transport settings, which are copied under a mutex.
 */
#include "online/directSMTP_sendmail.h"

#include <curl/curl.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "config/hote_logiciel.h"
#include "platform/curseur_attente.h"
#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "platform/os_files.h"
#include "platform/string_list.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kPortSMTPParDefaut = 25;
constexpr const char* kJournalProtocoleParDefaut = "logSMTP.txt";
constexpr const char* kJournalStatutParDefaut = "logSMTP2.txt";
constexpr const char* kTexteMasque = "<redacted>";

std::mutex g_mutexTransportSMTP;
t_transportSMTP g_transportSMTP;

// Appends p_text to the file, which is created readable by the user only.
void ajouterAuFichierPrive(const std::string& p_file, std::string_view p_text) {
  t_fichierOs fichier = OuvrirAjoutPrive(p_file, /*p_suivreLien=*/false);
  if (!fichier.ok()) return;  // a log that cannot be written does not stop the mail
  fichier.EcrireTout(p_text.data(), p_text.size());
}

// Whether the line starts with "AUTH", whatever the case.
bool commenceParAuth(const std::string& p_ligne) {
  static constexpr char kAuth[] = "AUTH";
  // Reads four characters without looking at the length, so the caller must have made sure that
  // the line has at least four.
  for (size_t i = 0; i < 4; ++i)
    if (std::toupper(static_cast<unsigned char>(p_ligne[i])) != kAuth[i]) return false;
  return true;
}

// The folder set in the transport settings wins, then XDG_STATE_HOME when it is set and not empty,
// then .local/state under HOME. The program's own subfolder is added only in the last two cases.
std::string dossierJournaux() {
  const t_transportSMTP t = TransportSMTP();
  if (!t.DossierJournaux.empty()) return t.DossierJournaux;
  const char* etat = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  const fs::path base = etat && *etat ? fs::path(etat) : fs::path(home ? home : "") / ".local" / "state";
  return (base / "trimora-viewer").string();
}

std::string base64(std::string_view p_data) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < p_data.size(); i += 3) {
    // Missing bytes of the last group count as zero bits and their characters become "=". The two
    // bytes of "é" in UTF-8, C3 A9, give 0xC3A900 and so "w6k=".
    uint32_t v = uint32_t(uint8_t(p_data[i])) << 16;
    if (i + 1 < p_data.size()) v |= uint32_t(uint8_t(p_data[i + 1])) << 8;
    if (i + 2 < p_data.size()) v |= uint32_t(uint8_t(p_data[i + 2]));
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < p_data.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < p_data.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

// Line breaks in a header value would start a header of the caller's choosing.
std::string surUneLigne(std::string p_text) {
  for (char& c : p_text)
    if (c == '\r' || c == '\n') c = ' ';
  return p_text;
}

// Control characters, tabs included, and bytes above 0x7e make this false. An empty text is true,
// so an empty subject is not encoded.
bool asciiImprimable(std::string_view p_text) {
  for (const char c : p_text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) return false;
  return true;
}

// A header text: as it stands in ASCII, else a UTF-8 encoded word.
std::string texteEntete(const std::string& p_text) {
  const std::string t = surUneLigne(p_text);
  return asciiImprimable(t) ? t : "=?UTF-8?B?" + base64(t) + "?=";
}

std::string adresseNette(const std::string& p_address) {
  std::string a = surUneLigne(p_address);
  const size_t debut = a.find_first_not_of(' '), fin = a.find_last_not_of(' ');
  return debut == std::string::npos ? "" : a.substr(debut, fin - debut + 1);
}

// The text must not be empty, because front() is read at once. An address already in angle
// brackets is kept, so it does not get a second pair.
std::string adresseEnveloppe(const std::string& p_address) {
  return p_address.front() == '<' ? p_address : "<" + p_address + ">";
}

// Three forms are possible: the bare address when there is no name, an encoded word for a name
// outside printable ASCII, and a quoted string otherwise. An encoded word must not stand inside
// quotes, or mail readers would show it undecoded.
std::string enteteFrom(const std::string& p_name, const std::string& p_address) {
  const std::string nom = surUneLigne(p_name);
  if (nom.empty()) return "From: <" + p_address + ">";
  if (!asciiImprimable(nom)) return "From: " + texteEntete(nom) + " <" + p_address + ">";
  std::string cite;
  for (const char c : nom) {
    // Inside a quoted string a quote or a backslash needs a backslash before it, or the name would
    // end early.
    if (c == '"' || c == '\\') cite += '\\';
    cite += c;
  }
  return "From: \"" + cite + "\" <" + p_address + ">";
}

// The date header, in English whatever the locale.
std::string enteteDate() {
  static const std::array<const char*, 7> kJours{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const std::array<const char*, 12> kMois{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t maintenant = std::time(nullptr);
  // The time is taken in UTC, which is why the offset in the text is a fixed +0000. The indexes of
  // both tables follow tm_wday, where 0 is Sunday, and tm_mon, where 0 is January.
  std::tm t{};
  ::gmtime_r(&maintenant, &t);
  char texte[64];
  std::snprintf(texte, sizeof texte, "Date: %s, %02d %s %04d %02d:%02d:%02d +0000", kJours[size_t(t.tm_wday)],
                t.tm_mday, kMois[size_t(t.tm_mon)], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  return texte;
}

// A host name, an IPv4 address or a bracketed IPv6 address; nothing that changes the URL.
bool hoteValide(const std::string& p_host) {
  if (p_host.empty()) return false;
  for (const char c : p_host)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == '[' ||
          c == ']' || c == ':'))
      return false;
  // A colon is accepted only when brackets enclose the whole host, because the port is appended
  // after another colon. "[::1]" passes; "::1" and "mail.example.org:25" do not.
  return p_host.find(':') == std::string::npos || (p_host.front() == '[' && p_host.back() == ']');
}

// What the libcurl callbacks write to, for one send.
struct t_journalEnvoi {
  bool actif = false;
  std::string hote;
  std::string fichierProtocole;
  t_SMTPLogger statut;
  bool connecte = false;
  // Kept from one callback to the next, since the credentials may follow the AUTH command in lines
  // of their own.
  bool dansAuthentification = false;  // between an AUTH command and the server's final answer

  void evenement(TIdStatus p_status, const std::string& p_text) {
    if (actif) statut.SMTPStatus(nullptr, p_status, p_text);
  }
  // Splits a block into lines, masks what belongs to a login and appends the result in one write.
  // With "AUTH LOGIN", the command is masked and the flag set; a "334" reply asks for more, so the
  // client's next line is masked as well; a "235" reply, or any other code, clears the flag, and
  // later commands are logged as they are.
  void protocole(const char* p_sens, std::string_view p_data, bool p_client) {
    std::string lignes;
    size_t debut = 0;
    while (debut < p_data.size()) {
      size_t fin = p_data.find('\n', debut);
      // A last line without a line feed is still logged, and a block that ends with one gives no
      // extra empty line.
      if (fin == std::string_view::npos) fin = p_data.size();
      std::string ligne(p_data.substr(debut, fin - debut));
      if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
      debut = fin + 1;
      if (p_client) {
        // The length test must come first, as commenceParAuth relies on it. The character after
        // the word must be a space, so that a longer word beginning with AUTH does not count as
        // the command.
        const bool commandeAuth = ligne.size() >= 4 && commenceParAuth(ligne) &&
                                  (ligne.size() == 4 || ligne[4] == ' ');
        if (commandeAuth) dansAuthentification = true;
        if (commandeAuth || dansAuthentification) ligne = kTexteMasque;
      } else if (dansAuthentification && ligne.size() >= 3 && ligne.compare(0, 3, "334") != 0) {
        dansAuthentification = false;
      }
      lignes += p_sens + ligne + "\r\n";
    }
    ajouterAuFichierPrive(fichierProtocole, lignes);
  }
};

int traceCurl(CURL*, curl_infotype p_type, char* p_data, size_t p_size, void* p_journal) {
  auto& j = *static_cast<t_journalEnvoi*>(p_journal);
  const std::string_view data(p_data, p_size);
  // The first line received from the server serves as the sign of a connection. The flag is set
  // even when logging is off, as it is tracked apart from the logs.
  if (p_type == CURLINFO_HEADER_IN && !j.connecte) {
    j.connecte = true;
    j.evenement(hsConnected, "Connected.");
  }
  if (!j.actif) return 0;
  switch (p_type) {
    case CURLINFO_HEADER_IN: j.protocole("Recv: ", data, false); break;
    case CURLINFO_HEADER_OUT: j.protocole("Sent: ", data, true); break;
    // Message content is passed as not being from the client, so that a body line beginning with
    // "AUTH " does not start the masking.
    case CURLINFO_DATA_OUT: j.protocole("Sent: ", data, false); break;
    default: break;
  }
  return 0;
}

// libcurl calls this for each socket it opens, before connecting it, so a host with several
// addresses can log the event more than once.
int surSocket(void* p_journal, curl_socket_t, curlsocktype) {
  auto& j = *static_cast<t_journalEnvoi*>(p_journal);
  j.evenement(hsConnecting, "Connecting to " + j.hote + ".");
  return CURL_SOCKOPT_OK;
}

void signalerErreur(TStringList* p_errors, const std::string& p_cause) {
  const std::string texte = kPrefixeErreurSMTP + p_cause;
  if (p_errors)
    p_errors->Add(texte);
  else
    HoteLogiciel().Demander(texte, mtError, boutons(mbOK));
}

void ajouterListe(std::vector<std::string>& p_to, const TStringList* p_list) {
  if (!p_list) return;
  for (const std::string& a : p_list->Lines())
    if (const std::string s = adresseNette(a); !s.empty()) p_to.push_back(s);
}

std::string joindre(const std::vector<std::string>& p_list) {
  std::string s;
  for (const std::string& a : p_list) s += (s.empty() ? "" : ", ") + a;
  return s;
}

struct LibererCurl {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct LibererMime {
  void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct LibererListe {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using t_listeCurl = std::unique_ptr<curl_slist, LibererListe>;

void ajouterA(t_listeCurl& p_list, const std::string& p_text) {
  // Appending to a list that is not empty returns the same head. Ownership is therefore released
  // before the reset, which would otherwise free the list just extended. On failure the result is
  // null and the old list stays owned.
  curl_slist* l = curl_slist_append(p_list.get(), p_text.c_str());
  if (l) {
    (void)p_list.release();
    p_list.reset(l);
  }
}

}  // namespace

std::string SMTPStatusName(int32_t p_status) {
  // The order must match TIdStatus, whose values are used as indexes: 2 gives "hsConnected", and 9
  // is past the end and gives "".
  static const std::array<const char*, 9> kNoms{"hsResolving", "hsConnecting", "hsConnected",
                                                "hsDisconnecting", "hsDisconnected", "hsStatusText",
                                                "ftpTransfer", "ftpReady", "ftpAborted"};
  return p_status >= 0 && p_status < int32_t(kNoms.size()) ? kNoms[size_t(p_status)] : "";
}

void t_SMTPLogger::SMTPStatus(void* p_sender, int32_t p_status, const std::string& p_statusText) {
  (void)p_sender;
  ajouterAuFichierPrive(f_logFilename, SMTPStatusName(p_status) + " // " + p_statusText + "\r\n");
}

void DefinirTransportSMTP(const t_transportSMTP& p_transport) {
  std::lock_guard<std::mutex> verrou(g_mutexTransportSMTP);
  g_transportSMTP = p_transport;
}

t_transportSMTP TransportSMTP() {
  std::lock_guard<std::mutex> verrou(g_mutexTransportSMTP);
  return g_transportSMTP;
}

int32_t PortSMTP(const std::string& p_portText) {
  int32_t port = 0;
  const char* fin = p_portText.data() + p_portText.size();
  // The whole text must be a number: "587" gives 587, while "587x", " 587" and a number too large
  // for 32 bits fall back to the default.
  const auto r = std::from_chars(p_portText.data(), fin, port);
  return r.ec == std::errc() && r.ptr == fin && !p_portText.empty() ? port : kPortSMTPParDefaut;
}

std::string AdresseServeurSMTP(const std::string& p_host, const std::string& p_portText, bool p_useTls) {
  const int32_t port = PortSMTP(p_portText);
  const bool implicite = p_useTls && port == TransportSMTP().PortTlsImplicite;
  return (implicite ? "smtps://" : "smtp://") + p_host + ":" + std::to_string(port);
}

int32_t SMTPSendMail(const std::string& p_host, const std::string& p_portText, const std::string& p_username,
                     const std::string& p_password, const std::string& p_senderName,
                     const std::string& p_senderAddress, const std::string& p_recipient,
                     const TStringList* p_recipients, const TStringList* p_cc, const TStringList* p_bcc,
                     const TStringList* p_attachments, const std::string& p_subject, const std::string& p_body,
                     TStringList* p_errors, bool p_log, const std::string& p_protocolLogFile,
                     const std::string& p_statusLogFile, bool p_useTls) {
  BusyCursor sablier;
  const t_transportSMTP transport = TransportSMTP();
  if (!p_useTls && !transport.AutoriserSansTlsTestLocal) {
    signalerErreur(p_errors, kErreurSansTlsSMTP);
    return 1;
  }
  if (!hoteValide(p_host)) {
    signalerErreur(p_errors, curl_easy_strerror(CURLE_URL_MALFORMAT));
    return 1;
  }

  // Must outlive the curl handle, which holds a pointer to it and still calls back while it is
  // being closed.
  t_journalEnvoi journal;
  journal.actif = p_log;
  journal.hote = p_host;
  if (p_log) {
    const std::string dossier = dossierJournaux();
    // The default folder is created only when at least one log falls back to it; a path given by
    // the caller is used as it stands.
    if (p_protocolLogFile.empty() || p_statusLogFile.empty()) {
      std::error_code ec;
      fs::create_directories(dossier, ec);
    }
    journal.fichierProtocole = p_protocolLogFile.empty() ? dossier + "/" + kJournalProtocoleParDefaut : p_protocolLogFile;
    journal.statut.f_logFilename = p_statusLogFile.empty() ? dossier + "/" + kJournalStatutParDefaut : p_statusLogFile;
  }

  const std::string url = AdresseServeurSMTP(p_host, p_portText, p_useTls);

  std::vector<std::string> a, cc, bcc;
  if (const std::string s = adresseNette(p_recipient); !s.empty()) a.push_back(s);
  ajouterListe(a, p_recipients);
  ajouterListe(cc, p_cc);
  ajouterListe(bcc, p_bcc);
  const std::string expediteur = adresseNette(p_senderAddress);

  HttpGlobalInit();
  std::unique_ptr<CURL, LibererCurl> curl(curl_easy_init());
  if (!curl) {
    signalerErreur(p_errors, curl_easy_strerror(CURLE_FAILED_INIT));
    return 1;
  }
  CURL* c = curl.get();
  t_listeCurl enveloppe, entetes;
  // The envelope decides who receives the message, so it takes all three lists. The headers below
  // name only the first two, which keeps the blind copies hidden from the other recipients.
  for (const auto* liste : {&a, &cc, &bcc})
    for (const std::string& d : *liste) ajouterA(enveloppe, adresseEnveloppe(d));
  ajouterA(entetes, enteteDate());
  ajouterA(entetes, enteteFrom(p_senderName, expediteur));
  if (!a.empty()) ajouterA(entetes, "To: " + joindre(a));
  if (!cc.empty()) ajouterA(entetes, "Cc: " + joindre(cc));
  ajouterA(entetes, "Subject: " + texteEntete(p_subject));

  std::unique_ptr<curl_mime, LibererMime> mime(curl_mime_init(c));
  curl_mimepart* texte = curl_mime_addpart(mime.get());
  curl_mime_data(texte, p_body.data(), p_body.size());
  curl_mime_type(texte, "text/plain; charset=UTF-8");
  // Quoted-printable keeps the body in short ASCII lines, which servers without 8-bit support
  // accept too.
  curl_mime_encoder(texte, "quoted-printable");
  if (p_attachments) {
    for (const std::string& chemin : p_attachments->Lines()) {
      std::error_code ec;
      // The overload with an error code does not throw, so a path that cannot be examined is
      // skipped like a missing one. Folders are skipped too.
      if (!fs::is_regular_file(chemin, ec)) continue;
      curl_mimepart* piece = curl_mime_addpart(mime.get());
      // Only the path is stored here: libcurl reads the file during the transfer and sends its
      // base name as the attachment's name.
      curl_mime_filedata(piece, chemin.c_str());
      curl_mime_type(piece, "application/octet-stream");
      curl_mime_encoder(piece, "base64");
    }
  }

  char tamponErreur[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // Keeps libcurl from using signals for its time-outs, which would be unsuitable in a program
  // with several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, tamponErreur);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(transport.DelaiConnexionMs));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(transport.DelaiMs));
  // CURLUSESSL_ALL makes the send fail when the server offers no STARTTLS, rather than go on in
  // plain text.
  curl_easy_setopt(c, CURLOPT_USE_SSL, long(p_useTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!transport.FichierCertificats.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, transport.FichierCertificats.c_str());
  if (!p_username.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, p_username.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, p_password.c_str());
  }
  // Without a sender the envelope carries "<>", SMTP's empty return path.
  const std::string from = adresseEnveloppe(expediteur.empty() ? std::string("<>") : expediteur);
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
  // libcurl keeps pointers to the recipients, the headers and the MIME tree without copying them,
  // so their owners must live until the transfer is over.
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, enveloppe.get());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, entetes.get());
  curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
  // The debug callback is called only in verbose mode, so this stays on even without logs; the
  // callback also replaces libcurl's own output to stderr.
  curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, traceCurl);
  curl_easy_setopt(c, CURLOPT_DEBUGDATA, &journal);
  curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, surSocket);
  curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, &journal);

  journal.evenement(hsResolving, "Resolving hostname " + p_host + ".");
  const CURLcode rc = curl_easy_perform(c);
  if (journal.connecte) journal.evenement(hsDisconnecting, "Disconnecting.");
  curl.reset();  // QUIT goes out here, still logged
  if (journal.connecte) journal.evenement(hsDisconnected, "Disconnected.");
  if (rc == CURLE_OK) return 0;
  if (rc == CURLE_LOGIN_DENIED || rc == CURLE_AUTH_ERROR)
    signalerErreur(p_errors, kErreurAuthentificationSMTP);
  else
    signalerErreur(p_errors, tamponErreur[0] ? std::string(tamponErreur) : std::string(curl_easy_strerror(rc)));
  return 1;
}
