/*
 * Performs blocking HTTP requests with libcurl, either one at a time on a new handle or through a
 * session that keeps its handle. The request functions set the method and body, then
 * executerRequeteHttp adds the common options, runs the transfer and turns failures into
 * EHttpError. During the transfer libcurl calls the write, header and progress functions, which
 * note why they stopped it in structures local to that call; these are read once the transfer has
 * ended. A session resets its handle before each request and carries its cookies over.
 */
#include "platform/http_client.h"

#include <curl/curl.h>

#include <cctype>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

void initialiserCurlUneFois() {
  static std::once_flag once;
  // Global initialisation must be complete before a handle is used; call_once makes threads that
  // arrive together wait for the one that runs it.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool adresseHttpAcceptee(const std::string& p_url) {
  auto commencePar = [&](const char* p) {
    const std::string s(p);
    if (p_url.size() < s.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
      if (char(std::tolower(static_cast<unsigned char>(p_url[i]))) != s[i]) return false;
    return true;
  };
  return commencePar("http://") || commencePar("https://");
}

// The start of the last answer's header block (after an interim "100 Continue").
size_t debutDerniereReponse(const std::string& p_entetes) {
  // For "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n" the loop finds 0, then the newline at
  // 24, and the result is 25. Followed redirects add header blocks in the same way. Text without a
  // status line gives 0.
  size_t debut = 0;
  for (size_t pos = p_entetes.find("HTTP/"); pos != std::string::npos; pos = p_entetes.find("\nHTTP/", pos + 1))
    debut = p_entetes[pos] == '\n' ? pos + 1 : pos;
  return debut;
}

std::string sansBlancs(const std::string& p_texte) {
  const size_t debut = p_texte.find_first_not_of(" \t\r\n");
  // Text made only of blanks must leave here, since substr throws when it starts at npos.
  if (debut == std::string::npos) return "";
  return p_texte.substr(debut, p_texte.find_last_not_of(" \t\r\n") - debut + 1);
}

// "HTTP/1.1 404 Not Found" gives "Not Found".
std::string texteStatut(const std::string& p_entetes) {
  const size_t debut = debutDerniereReponse(p_entetes);
  const size_t fin = p_entetes.find('\n', debut);
  const std::string ligne = p_entetes.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
  const size_t espace1 = ligne.find(' ');
  if (espace1 == std::string::npos) return "";
  const size_t espace2 = ligne.find(' ', espace1 + 1);
  // A status line without a reason, such as "HTTP/2 200", has no second blank and gives an empty
  // text. sansBlancs also takes off the "\r" that precedes the newline.
  return espace2 == std::string::npos ? "" : sansBlancs(ligne.substr(espace2 + 1));
}

// State of one transfer's body. The pointers are borrowed from executerRequeteHttp and its caller,
// and the two flags record which refusal made the write callback stop.
struct t_receptionHttp {
  std::string* corps;
  int64_t maximum;  // 0: no cap
  CURL* curl;
  const HttpOptions* options;
  bool tropGrand = false;
  bool refuseParDestination = false;
};

size_t ecrireReponseHttp(char* p_data, size_t p_size, size_t p_nb, void* p_user) {
  auto* reception = static_cast<t_receptionHttp*>(p_user);
  const size_t n = p_size * p_nb;
  // With a sink the bytes go there and the body string stays empty. The sink also gets the status,
  // so it can tell an error page from the wanted content. Returning 0 for a block that holds bytes
  // makes libcurl abort the transfer.
  if (reception->options->bodySink) {
    long statut = 0;
    curl_easy_getinfo(reception->curl, CURLINFO_RESPONSE_CODE, &statut);
    if (reception->options->bodySink(int32_t(statut), p_data, n)) return n;
    reception->refuseParDestination = true;
    return 0;
  }
  // With a cap of 100 and 60 bytes held, a block of 40 is accepted and one of 41 is refused.
  if (reception->maximum > 0 && int64_t(reception->corps->size() + n) > reception->maximum) {
    reception->tropGrand = true;
    return 0;  // aborts the transfer before the cap is passed
  }
  reception->corps->append(p_data, n);
  return n;
}

size_t ecrireEnteteHttp(char* p_data, size_t p_size, size_t p_nb, void* p_user) {
  static_cast<std::string*>(p_user)->append(p_data, p_size * p_nb);
  return p_size * p_nb;
}

// State of the idle clock. The counters start at -1, a value no transfer reports, so the first
// comparison sees a change and starts the clock.
struct t_progressionHttp {
  const HttpOptions* options;
  CURL* curl;
  curl_off_t recu = -1, envoye = -1;
  std::chrono::steady_clock::time_point derniereActivite = std::chrono::steady_clock::now();
  bool inactif = false;
};

int progressionHttp(void* p_user, curl_off_t p_attendu, curl_off_t p_recu, curl_off_t, curl_off_t p_envoye) {
  auto* etat = static_cast<t_progressionHttp*>(p_user);
  // Cancellation is tested first, so it works even when no idle time-out is set. A non-zero result
  // makes libcurl abort the transfer.
  if (etat->options->cancelled && etat->options->cancelled()) return 1;
  if (etat->options->onProgress) etat->options->onProgress(int64_t(p_recu), int64_t(p_attendu));
  if (etat->options->idleTimeoutMs <= 0) return 0;
  const auto maintenant = std::chrono::steady_clock::now();
  curl_off_t connecte = 0;
  curl_easy_getinfo(etat->curl, CURLINFO_CONNECT_TIME_T, &connecte);
  // The connection has its own time-out; the idle clock starts once it stands.
  if (connecte == 0 || p_recu != etat->recu || p_envoye != etat->envoye) {
    etat->recu = p_recu;
    etat->envoye = p_envoye;
    etat->derniereActivite = maintenant;
    return 0;
  }
  // Reached only when neither counter has moved since derniereActivite. The flag lets
  // executerRequeteHttp tell this abort from a cancellation, as libcurl reports the same code for
  // both.
  if (maintenant - etat->derniereActivite > std::chrono::milliseconds(etat->options->idleTimeoutMs)) {
    etat->inactif = true;
    return 1;
  }
  return 0;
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

// Runs the prepared request with the settings every request shares; the handle, body and
// header list are freed by their owners, also when the request fails.
HttpResponse executerRequeteHttp(CURL* p_curl, const std::string& p_url, const HttpOptions& p_options,
                                 const std::vector<std::string>& p_entetes = {}) {
  if (!adresseHttpAcceptee(p_url)) throw EHttpError("Unsupported address: " + p_url, 0);
  std::unique_ptr<curl_slist, LibererListe> entetes;
  // curl_slist_append returns the head of the list, usually the one it was given. The owner
  // therefore releases it first; otherwise reset would free the list it is about to hold.
  for (const std::string& ligne : p_entetes)
    entetes.reset(curl_slist_append(entetes.release(), ligne.c_str()));
  for (const std::string& ligne : p_options.headers)
    entetes.reset(curl_slist_append(entetes.release(), ligne.c_str()));
  entetes.reset(curl_slist_append(entetes.release(), ("Accept: " + p_options.accept).c_str()));
  // No "Expect: 100-continue" round trip: the body follows the headers at once.
  entetes.reset(curl_slist_append(entetes.release(), "Expect:"));
  HttpResponse reponse;
  t_receptionHttp reception{&reponse.body, p_options.maxReplyBytes, p_curl, &p_options};
  // libcurl writes its message here during the transfer, so the buffer, like reception and
  // progression, must outlive curl_easy_perform.
  char erreur[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(p_curl, CURLOPT_URL, p_url.c_str());
  curl_easy_setopt(p_curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(p_curl, CURLOPT_HTTPHEADER, entetes.get());
  curl_easy_setopt(p_curl, CURLOPT_USERAGENT, p_options.userAgent.c_str());
  curl_easy_setopt(p_curl, CURLOPT_COOKIEFILE, "");  // cookies kept for the request's redirects
  curl_easy_setopt(p_curl, CURLOPT_FOLLOWLOCATION, p_options.followRedirects ? 1L : 0L);
  curl_easy_setopt(p_curl, CURLOPT_MAXREDIRS, 10L);
  // A redirect never leaves https for plain http.
  const bool chiffre = p_url.size() > 5 && (p_url[4] == 's' || p_url[4] == 'S');
  // The address has already passed the scheme test, so index 4 is the "s" of "https" or the ":" of
  // "http:".
  curl_easy_setopt(p_curl, CURLOPT_REDIR_PROTOCOLS_STR, chiffre ? "https" : "http,https");
  // Keeps libcurl from using signals for its time-outs, which would be a hazard in a process with
  // several threads.
  curl_easy_setopt(p_curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(p_curl, CURLOPT_TIMEOUT_MS, long(p_options.timeoutMs));
  curl_easy_setopt(p_curl, CURLOPT_CONNECTTIMEOUT_MS, long(p_options.connectTimeoutMs));
  curl_easy_setopt(p_curl, CURLOPT_SSL_VERIFYPEER, p_options.verifyTls ? 1L : 0L);
  curl_easy_setopt(p_curl, CURLOPT_SSL_VERIFYHOST, p_options.verifyTls ? 2L : 0L);
  curl_easy_setopt(p_curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(p_curl, CURLOPT_WRITEFUNCTION, ecrireReponseHttp);
  curl_easy_setopt(p_curl, CURLOPT_WRITEDATA, &reception);
  curl_easy_setopt(p_curl, CURLOPT_HEADERFUNCTION, ecrireEnteteHttp);
  curl_easy_setopt(p_curl, CURLOPT_HEADERDATA, &reponse.headers);
  if (!p_options.caFile.empty()) curl_easy_setopt(p_curl, CURLOPT_CAINFO, p_options.caFile.c_str());
  // An announced length over the cap is refused before the body is read.
  if (p_options.maxReplyBytes > 0)
    curl_easy_setopt(p_curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(p_options.maxReplyBytes));
  curl_easy_setopt(p_curl, CURLOPT_ERRORBUFFER, erreur);
  t_progressionHttp progression{&p_options, p_curl};
  // libcurl calls the progress function only when NOPROGRESS is 0, so it is switched on just for
  // the options that depend on it.
  if (p_options.cancelled || p_options.idleTimeoutMs > 0 || p_options.onProgress) {
    curl_easy_setopt(p_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(p_curl, CURLOPT_XFERINFOFUNCTION, progressionHttp);
    curl_easy_setopt(p_curl, CURLOPT_XFERINFODATA, &progression);
  }
  const CURLcode code = curl_easy_perform(p_curl);
  // The flags are tested before the code, because libcurl knows only that a callback stopped the
  // transfer, not why. A cancellation has no flag and ends in the general error below.
  if (progression.inactif)
    throw EHttpError("No answer from the server within " + std::to_string(p_options.idleTimeoutMs) + " ms.", 0);
  if (reception.refuseParDestination) throw EHttpError("The reply could not be stored.", 0);
  if (reception.tropGrand || code == CURLE_FILESIZE_EXCEEDED)
    throw EHttpError("The reply is larger than " + std::to_string(p_options.maxReplyBytes) + " bytes.", 0);
  // The buffer holds the more detailed message but may be empty, in which case the generic text
  // for the code is used.
  if (code != CURLE_OK)
    throw EHttpError(erreur[0] ? std::string(erreur) : std::string(curl_easy_strerror(code)), 0);
  long statut = 0;
  curl_easy_getinfo(p_curl, CURLINFO_RESPONSE_CODE, &statut);
  reponse.status = int32_t(statut);
  reponse.reason = texteStatut(reponse.headers);
  // The exception carries the status here, while the transfer failures above carry 0, so a caller
  // can tell a refusal by the server from a missing answer. A 204 passes; a 304 throws.
  if (p_options.raiseHttpStatus && (statut < 200 || statut > 299)) throw EHttpError("HTTP error " + std::to_string(statut), int32_t(statut));
  return reponse;
}

std::unique_ptr<CURL, LibererCurl> nouveauClientHttp() {
  initialiserCurlUneFois();
  std::unique_ptr<CURL, LibererCurl> curl(curl_easy_init());
  if (!curl) throw EHttpError("Cannot create an HTTP client", 0);
  return curl;
}

}  // namespace

HttpResponse HttpPostMultipart(const std::string& p_url, const std::vector<HttpFormField>& p_fields,
                               const HttpOptions& p_options) {
  auto curl = nouveauClientHttp();
  // Declared after curl, so the form is freed before the handle, also when the request throws.
  std::unique_ptr<curl_mime, LibererMime> corps(curl_mime_init(curl.get()));
  for (const HttpFormField& champ : p_fields) {
    curl_mimepart* partie = curl_mime_addpart(corps.get());
    curl_mime_name(partie, champ.name.c_str());
    // The explicit size lets a value contain zero bytes.
    curl_mime_data(partie, champ.value.data(), champ.value.size());
    // The content type is used only for parts with a file name; for a plain field it is ignored.
    if (!champ.fileName.empty()) {
      curl_mime_filename(partie, champ.fileName.c_str());
      if (!champ.contentType.empty()) curl_mime_type(partie, champ.contentType.c_str());
    }
  }
  curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, corps.get());
  return executerRequeteHttp(curl.get(), p_url, p_options);
}

HttpResponse HttpGet(const std::string& p_url, const HttpOptions& p_options) {
  auto curl = nouveauClientHttp();
  curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L);
  return executerRequeteHttp(curl.get(), p_url, p_options);
}

HttpResponse HttpPostRaw(const std::string& p_url, const std::string& p_body,
                         const std::vector<std::string>& p_headers, const HttpOptions& p_options) {
  auto curl = nouveauClientHttp();
  curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
  // libcurl keeps this pointer without copying the body. That holds because the transfer ends
  // before this function returns; the size is set apart so that zero bytes in the body are sent
  // too.
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, p_body.data());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(p_body.size()));
  return executerRequeteHttp(curl.get(), p_url, p_options, p_headers);
}

HttpSession::HttpSession(const HttpOptions& p_options) : f_curl(nullptr), f_options(p_options) {
  // release hands the handle over to f_curl, which the destructor frees. The handle must not serve
  // two threads at once.
  f_curl = nouveauClientHttp().release();
  curl_easy_setopt(static_cast<CURL*>(f_curl), CURLOPT_COOKIEFILE, "");
}

HttpSession::~HttpSession() { curl_easy_cleanup(static_cast<CURL*>(f_curl)); }

namespace {

// A reset keeps the cookies, the open connections and the TLS session cache. libcurl 7.88
// drops the list of cookie files on a reset without freeing it: the list is emptied first
// (which empties the store too), then the cookies are put back.
void reinitialiserSessionHttp(CURL* p_curl) {
  // The list is a copy that belongs to the caller, so it survives the emptying of the store and
  // the reset, and must be freed at the end.
  curl_slist* cookies = nullptr;
  if (curl_easy_getinfo(p_curl, CURLINFO_COOKIELIST, &cookies) != CURLE_OK) cookies = nullptr;
  curl_easy_setopt(p_curl, CURLOPT_COOKIEFILE, static_cast<const char*>(nullptr));
  curl_easy_reset(p_curl);
  for (const curl_slist* c = cookies; c; c = c->next) curl_easy_setopt(p_curl, CURLOPT_COOKIELIST, c->data);
  curl_slist_free_all(cookies);
}

}  // namespace

HttpResponse HttpSession::Get(const std::string& p_url, const std::vector<std::string>& p_headers) {
  CURL* curl = static_cast<CURL*>(f_curl);
  // The reset has to come before any option: the handle still points to the callback data, headers
  // and error buffer of the previous request, which no longer exist.
  reinitialiserSessionHttp(curl);
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  return executerRequeteHttp(curl, p_url, f_options, p_headers);
}

HttpResponse HttpSession::PostRaw(const std::string& p_url, const std::string& p_body,
                                  const std::vector<std::string>& p_headers) {
  CURL* curl = static_cast<CURL*>(f_curl);
  reinitialiserSessionHttp(curl);
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, p_body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(p_body.size()));
  return executerRequeteHttp(curl, p_url, f_options, p_headers);
}

std::string HttpHeaderValue(const HttpResponse& p_response, const std::string& p_name) {
  std::string bas = p_response.headers.substr(debutDerniereReponse(p_response.headers));
  const std::string original = bas;
  for (char& c : bas) c = char(std::tolower(static_cast<unsigned char>(c)));
  // The leading newline ties the name to the start of a line, so "Type" does not match
  // "Content-Type". The status line cannot match either, and among repeated headers the first one
  // wins.
  std::string cle = "\n" + p_name + ":";
  for (char& c : cle) c = char(std::tolower(static_cast<unsigned char>(c)));
  const size_t pos = bas.find(cle);
  if (pos == std::string::npos) return "";
  const size_t debut = pos + cle.size();
  const size_t fin = bas.find('\n', debut);
  // Lowering the case keeps the length, so positions found in bas are valid in original, from
  // which the value is taken with its case intact. "Content-Type: Text/HTML" gives "Text/HTML"; a
  // missing header and an empty one both give "".
  return sansBlancs(original.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut));
}

// Lets a caller run the initialisation at a moment of its choosing; later requests then find it
// done.
void HttpGlobalInit() { initialiserCurlUneFois(); }

namespace {
std::mutex g_mutexAgentHttp;
std::string g_agentHttp = "Trimora-Viewer";
}  // namespace

std::string HttpDefaultUserAgent() {
  std::lock_guard<std::mutex> verrou(g_mutexAgentHttp);
  // The copy is made while the lock is held, so a later change does not affect a text already
  // returned.
  return g_agentHttp;
}

void SetHttpDefaultUserAgent(const std::string& p_agent) {
  std::lock_guard<std::mutex> verrou(g_mutexAgentHttp);
  g_agentHttp = p_agent;
}
