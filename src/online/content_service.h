#pragma once
// What the content-service calls share: the transport settings, the request over libcurl,
// the worker pool and the queue back to the main thread. Used by UnitKCmsCore and
// UnitKSoftwareRepository only.

#include <cstdint>
#include <functional>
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

}  // namespace servicecontenu
