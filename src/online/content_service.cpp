/*
 * Runs calls to a JSON web service off the main thread and brings their outcome back to it. A
 * connection and a path become a request, which is sent over HTTP with the process-wide transport
 * settings. The work runs on the global thread pool; an error it raises is turned into text there,
 * and a closure queued on the main thread's event loop then picks the success or the failure
 * callback. The transport settings sit behind a mutex and each request takes its own copy, so a
 * change affects only requests that start later.
 */
#include "online/content_service.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <cctype>
#include <mutex>

#include "platform/exceptions.h"
#include "platform/http_client.h"

namespace {

// A JSON reply is read whole; anything past this is no reply of the service.
constexpr int64_t kTailleMaxReponseJson = 16 * 1048576;

std::mutex g_mutexTransportContenu;
t_transportServiceContenu g_transportContenu;

bool commenceParSansCasse(const std::string& p_texte, const std::string& p_debut) {
  if (p_texte.size() < p_debut.size()) return false;
  for (size_t i = 0; i < p_debut.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(p_texte[i])) != p_debut[i]) return false;
  return true;
}

std::string base64Standard(const std::string& p_octets) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string sortie;
  sortie.reserve((p_octets.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < p_octets.size(); i += 3) {
    // Three bytes make 24 bits, cut into four groups of six: "a:b" is 0x613A62, which gives 24,
    // 19, 41 and 34, hence "YTpi".
    const uint32_t v = uint32_t(uint8_t(p_octets[i])) << 16 | uint32_t(uint8_t(p_octets[i + 1])) << 8 |
                       uint32_t(uint8_t(p_octets[i + 2]));
    sortie += kAlphabet[v >> 18 & 63];
    sortie += kAlphabet[v >> 12 & 63];
    sortie += kAlphabet[v >> 6 & 63];
    sortie += kAlphabet[v & 63];
  }
  // One or two bytes may be left over; "=" then fills the group to four characters. A single "c"
  // gives "Yw==".
  const size_t reste = p_octets.size() - i;
  if (reste > 0) {
    uint32_t v = uint32_t(uint8_t(p_octets[i])) << 16;
    if (reste == 2) v |= uint32_t(uint8_t(p_octets[i + 1])) << 8;
    sortie += kAlphabet[v >> 18 & 63];
    sortie += kAlphabet[v >> 12 & 63];
    sortie += reste == 2 ? kAlphabet[v >> 6 & 63] : '=';
    sortie += '=';
  }
  return sortie;
}

}  // namespace

void DefinirTransportServiceContenu(const t_transportServiceContenu& p_transport) {
  std::lock_guard<std::mutex> verrou(g_mutexTransportContenu);
  g_transportContenu = p_transport;
}

t_transportServiceContenu TransportServiceContenu() {
  std::lock_guard<std::mutex> verrou(g_mutexTransportContenu);
  return g_transportContenu;
}

namespace servicecontenu {

std::string EnteteAutorisationBasic(const std::string& p_login, const std::string& p_password) {
  return "Authorization: Basic " + base64Standard(p_login + ":" + p_password);
}

HttpResponse EnvoyerRequeteContenu(const t_requeteContenu& p_requete) {
  const t_transportServiceContenu transport = TransportServiceContenu();
  // Checked before any option is built, so a refused address causes no network traffic and no
  // credentials leave the program.
  if (commenceParSansCasse(p_requete.url, "http://") && !transport.AutoriserHttpTestLocal)
    throw EHttpError(kMessageAdresseHttpsContenu, 0);
  HttpOptions options;
  options.connectTimeoutMs = p_requete.delaiConnexionMs;
  // The response time-out bounds each wait for data, not a long download as a whole.
  options.timeoutMs = 0;
  options.idleTimeoutMs = p_requete.delaiReponseMs;
  options.verifyTls = true;
  options.caFile = transport.FichierCertificats;
  options.accept = "application/json";
  options.userAgent = "Trimora-Viewer";
  // An error status comes back as an ordinary reply, so each call can handle the codes it knows
  // and pass the others to StatutNonTraite.
  options.raiseHttpStatus = false;
  options.bodySink = p_requete.destination;
  options.maxReplyBytes = kTailleMaxReponseJson;
  options.headers.push_back("Content-Type: application/json");
  if (!p_requete.login.empty())
    options.headers.push_back(EnteteAutorisationBasic(p_requete.login, p_requete.password));
  if (p_requete.post) return HttpPostRaw(p_requete.url, p_requete.corps, {}, options);
  return HttpGet(p_requete.url, options);
}

void StatutNonTraite(const HttpResponse& p_reponse) {
  throw ErreurNommee("HTTP " + std::to_string(p_reponse.status) + " : " + p_reponse.reason, "Exception");
}

// Rethrowing lets the catch clauses sort the error by type. ErreurNommee derives from
// std::runtime_error, so its clause must stay above std::exception or its class name would be
// lost. A 404 raised by StatutNonTraite reads "Error HTTP 404 : Not Found from Exception".
std::string MessageErreurContenu(const std::exception_ptr& p_erreur) {
  try {
    std::rethrow_exception(p_erreur);
  } catch (const EHttpError& e) {
    return std::string("Error ") + e.what();
  } catch (const ErreurNommee& e) {
    return std::string("Error ") + e.what() + " from " + e.Classe();
  } catch (const EConvertError& e) {
    return std::string("Error ") + e.what() + " from EConvertError";
  } catch (const EInOutError& e) {
    return std::string("Error ") + e.what() + " from EInOutError";
  } catch (const std::exception& e) {
    return std::string("Error ") + e.what() + " from Exception";
  } catch (...) {
    return "Error unknown from Exception";
  }
}

void LancerSurPool(std::function<void()> p_tache) {
  QThreadPool::globalInstance()->start(std::move(p_tache));
}

void PosterSurFilPrincipal(std::function<void()> p_procedure) {
  // The application object lives on the main thread; without one there is no loop to run it.
  QCoreApplication* application = QCoreApplication::instance();
  if (!application) return;
  QMetaObject::invokeMethod(application, std::move(p_procedure), Qt::QueuedConnection);
}

t_requeteContenu RequeteContenu(const t_connexionContenu& p_connexion, const std::string& p_chemin) {
  t_requeteContenu requete;
  requete.url = p_connexion.host + p_chemin;
  requete.login = p_connexion.login;
  requete.password = p_connexion.password;
  requete.delaiConnexionMs = p_connexion.delaiConnexion;
  requete.delaiReponseMs = p_connexion.delaiReponse;
  return requete;
}

void LancerAppelContenu(std::function<void()> p_traiter, std::function<void()> p_reussite,
                        std::function<void(const std::string&)> p_echec) {
  HttpGlobalInit();
  LancerSurPool([p_traiter, p_reussite, p_echec] {
    bool enErreur = false;
    std::string erreur;
    try {
      p_traiter();
    } catch (...) {
      // Nothing may escape the pool's thread, so every exception ends here as text that can be
      // copied into the queued closure.
      enErreur = true;
      erreur = MessageErreurContenu(std::current_exception());
    }
    // The callbacks run outside the try block: an exception thrown by p_reussite does not lead to
    // p_echec. Without an application object the closure is dropped and neither callback runs.
    PosterSurFilPrincipal([enErreur, erreur, p_reussite, p_echec] {
      if (enErreur) {
        if (p_echec) p_echec(erreur);
      } else if (p_reussite) {
        p_reussite();
      }
    });
  });
}

}  // namespace servicecontenu
