#pragma once
// What the content-service calls share: the transport settings, the request over libcurl,
// the worker pool and the queue back to the main thread. Used by UnitKCmsCore and
// UnitKSoftwareRepository only.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

struct HttpResponse;

// Process-wide; the defaults are the production ones (https only, the system's certificates).
struct t_transportServiceContenu {
  // Plain http is refused unless this is set: for a local test server only.
  bool AutoriserHttpTestLocal = false;
  std::string FichierCertificats;  // PEM file of the only trusted certificates; empty: the system's
};
void DefinirTransportServiceContenu(const t_transportServiceContenu& p_transport);
t_transportServiceContenu TransportServiceContenu();

inline constexpr const char* kMessageAdresseHttpsContenu = "The server address must start with https://.";

namespace servicecontenu {

// An error reported as "Error " + message + " from " + classe.
class ErreurNommee : public std::runtime_error {
public:
  ErreurNommee(const std::string& p_message, std::string p_classe)
      : std::runtime_error(p_message), f_classe(std::move(p_classe)) {}
  const std::string& Classe() const { return f_classe; }

private:
  std::string f_classe;
};

struct t_requeteContenu {
  std::string url;
  bool post = false;
  std::string corps;  // UTF-8, POST only
  std::string login, password;
  int32_t delaiConnexionMs = 0;
  int32_t delaiReponseMs = 0;
  // When set, the body goes here block by block (status, bytes); false aborts.
  std::function<bool(int32_t, const char*, size_t)> destination;
};

// Sends the request; the answer comes back whatever its status. Transport failures raise
// EHttpError (status 0), a refused plain-http address an EHttpError too.
HttpResponse EnvoyerRequeteContenu(const t_requeteContenu& p_requete);

// "Authorization: Basic <base64(login:password)>" on one line.
std::string EnteteAutorisationBasic(const std::string& p_login, const std::string& p_password);

// ErreurNommee("HTTP <status> : <reason>", "Exception") for a status the call does not handle.
[[noreturn]] void StatutNonTraite(const HttpResponse& p_reponse);

// The text the error callback gets for an error raised while a call runs.
std::string MessageErreurContenu(const std::exception_ptr& p_erreur);

// Runs p_tache on the shared thread pool.
void LancerSurPool(std::function<void()> p_tache);
// Queues p_procedure onto the main thread's event loop; the caller does not wait.
void PosterSurFilPrincipal(std::function<void()> p_procedure);

// Where and as whom a call goes, and how long it waits (milliseconds).
struct t_connexionContenu {
  std::string host, login, password;
  int32_t delaiConnexion = 0, delaiReponse = 0;
};

// A GET of p_chemin on the call's host, with its credentials and delays.
t_requeteContenu RequeteContenu(const t_connexionContenu& p_connexion, const std::string& p_chemin);

// Runs p_traiter on the pool; then, on the main thread, p_reussite, or p_echec with the text
// of the error p_traiter raised.
void LancerAppelContenu(std::function<void()> p_traiter, std::function<void()> p_reussite,
                        std::function<void(const std::string&)> p_echec);

// One asynchronous call: its connection, its two callbacks and the reply the worker fills.
template <class Reponse, class OnReply>
struct t_appelContenu : t_connexionContenu {
  OnReply onReply;
  std::function<void(const std::string&)> onError;
  Reponse reponse;
};

template <class Appel>
std::shared_ptr<Appel> NouvelAppel(t_connexionContenu p_connexion, decltype(Appel::onReply) p_onReply,
                                   std::function<void(const std::string&)> p_onError) {
  auto appel = std::make_shared<Appel>();
  static_cast<t_connexionContenu&>(*appel) = std::move(p_connexion);
  appel->onReply = std::move(p_onReply);
  appel->onError = std::move(p_onError);
  return appel;
}

// Runs p_traiter(*p_appel) on the pool, then exactly one of the call's callbacks (when set)
// on the main thread.
template <class Appel, class Traiter>
void LancerAppel(const std::shared_ptr<Appel>& p_appel, Traiter p_traiter) {
  LancerAppelContenu([p_appel, p_traiter] { p_traiter(*p_appel); },
                     [p_appel] {
                       if (p_appel->onReply) p_appel->onReply(p_appel->reponse);
                     },
                     [p_appel](const std::string& p_erreur) {
                       if (p_appel->onError) p_appel->onError(p_erreur);
                     });
}

}  // namespace servicecontenu
