#pragma once
// The online project service as the viewer sees it: the records its messages carry, its
// SOAP interface, the SOAP client that binds the interface to a server, and the helper
// that turns a text of the service into plain text.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/exceptions.h"

struct HttpOptions;

namespace brevixws {

// Every field is a text, ids and dates included: that is how the service sends them.
class t_fichier {
public:
  std::string idFichier;
  std::string NomFichier;
  std::string CheminFichier;
  std::string DateFichier;
  std::string Comment;
};

class t_user {
public:
  std::string idUser;  // empty: the key given to getUser is unknown
  std::string UserName;
  std::string UserLogin;
  std::string UserPassword;
  std::string UserType;
  std::string Cle;
  std::string CodeUser;

  void raz() { *this = t_user(); }
};

class t_commande {
public:
  std::string idCommande;
  std::string idFichierCommande;
  std::string idUserCommande;
  std::string dateCommande;
  std::string dateLivraison;
  std::string dateLivraisonComfirme;
  std::string EtatCommande;
  std::string CommandeRef;
  std::string Comment;
  std::string nomUser;

  void raz() { *this = t_commande(); }
  void CopieFrom(const t_commande& p_source) { *this = p_source; }
};

using t_listeCommande = std::vector<std::unique_ptr<t_commande>>;

// A failure of the service: the address refused, no connection, an HTTP error status, a
// SOAP fault or a reply that cannot be read. The message is the one shown to the user and
// never holds what was sent (the user's key travels in the requests).
class EBrevixError : public Exception {
public:
  using Exception::Exception;
};

// The largest reply the client accepts, SOAP or download: far above any project file.
inline constexpr int64_t kTailleMaxReponseBrevix = int64_t(64) * 1024 * 1024;

// How the client reaches the server.
struct t_transportBrevix {
  // Plain http is refused unless this is set: for a local test server only.
  bool AutoriserHttpTestLocal = false;
  int32_t DelaiMs = 60000;           // the whole request
  int32_t DelaiConnexionMs = 15000;
  std::string FichierCertificats;    // PEM file of the only trusted certificates; empty: the system's
  int64_t TailleMaxReponse = kTailleMaxReponseBrevix;
};

inline constexpr const char* kMessageAdresseHttps = "The server address must start with https://.";

// The request options of a transfer: the delays, the trusted certificates and the reply cap.
HttpOptions OptionsTransfertBrevix(const t_transportBrevix& p_transport);

// Raises EBrevixError(kMessageAdresseHttps) unless p_url is https, or http with the
// local-test setting on.
void VerifierAdresseBrevix(const std::string& p_url, const t_transportBrevix& p_transport);

// One element of a reply: its name without prefix, its text and its child elements.
struct t_noeudSoap {
  std::string nom;
  std::string texte;
  std::vector<t_noeudSoap> enfants;
  bool present = false;  // false: the reply held no such element
};

using t_parametresSoap = std::vector<std::pair<std::string, std::string>>;

// The SOAP client object: where calls go, in which namespace, over which transport.
// Bound to a WSDL, it reads the endpoint and namespace from it before the first call.
class t_clientSoap {
public:
  explicit t_clientSoap(const t_transportBrevix& p_transport = {});

  // Calls go to p_adresse in the default namespace.
  void LierAdresse(const std::string& p_adresse);
  // The WSDL at p_adresse is loaded at the first call; the endpoint is the address of port
  // p_port of service p_service.
  void LierWSDL(const std::string& p_adresse, const std::string& p_service, const std::string& p_port);

  // One RPC/literal call; the result is the reply's return element (present false when the
  // reply has none). Raises EBrevixError.
  t_noeudSoap Appeler(const std::string& p_operation, const t_parametresSoap& p_parametres);
  // The request document of a call, as sent.
  std::string Enveloppe(const std::string& p_operation, const t_parametresSoap& p_parametres);

  const t_transportBrevix& Transport() const { return f_transport; }
  const std::string& Adresse() const { return f_adresse; }
  const std::string& AdresseWSDL() const { return f_adresseWSDL; }
  // The namespace URI of the interface (loads the WSDL when bound to one).
  const std::string& Namespace();

private:
  void chargerWSDL();

  t_transportBrevix f_transport;
  std::string f_adresse;
  std::string f_adresseWSDL, f_service, f_port;
  bool f_wsdlCharge = true;
  std::string f_namespace;
};

// The interface's namespace when no WSDL names it.
inline constexpr const char* kNamespaceBrevixParDefaut = "http://brevixws/brevix/BrevixWS";

class BrevixWSPortType {
public:
  virtual ~BrevixWSPortType() = default;
  virtual std::unique_ptr<t_fichier> getFichier(const std::string& p_idFichier, const std::string& p_idUser) = 0;
  virtual std::unique_ptr<t_commande> getCommande(const std::string& p_idCommande, const std::string& p_idUser) = 0;
  virtual int64_t canReadFichier(const std::string& p_idFichier, const std::string& p_idUser) = 0;
  virtual int64_t canReadCommande(const std::string& p_idCommande, const std::string& p_idUser) = 0;
  virtual t_listeCommande getListCommandeUser(const std::string& p_idUser, const std::string& p_filter) = 0;
  virtual std::string getListGroupUser(const std::string& p_idUser) = 0;
  virtual std::unique_ptr<t_user> getUser(const std::string& p_cleUser) = 0;
  virtual std::unique_ptr<t_fichier> GetAssociatedFile(const std::string& p_idFichier) = 0;
  virtual std::unique_ptr<t_commande> addCommande(const std::string& p_idFichier, const std::string& p_CommandeRef,
                                                  const std::string& p_DateLivraison,
                                                  const std::string& p_EtatCommande, const std::string& p_Comment,
                                                  const std::string& p_idUser, const std::string& p_listeGroupe,
                                                  const std::string& p_filter) = 0;
  virtual std::unique_ptr<t_commande> editCommande(const std::string& p_idCommande, const std::string& p_idFichier,
                                                   const std::string& p_CommandeRef,
                                                   const std::string& p_DateLivraison,
                                                   const std::string& p_DateLivraisonComfirme,
                                                   const std::string& p_EtatCommande, const std::string& p_Comment,
                                                   const std::string& p_idUser,
                                                   const std::string& p_listeGroupe) = 0;
  virtual std::unique_ptr<t_fichier> addFichier(const std::string& p_idUser, const std::string& p_NomFichier,
                                                const std::string& p_CheminFichier,
                                                const std::string& p_Comment) = 0;
  virtual int32_t CommandeExiste(const std::string& p_CommandeRef, const std::string& p_idUser) = 0;
  virtual std::unique_ptr<t_user> getUserFromId(int32_t p_idUser) = 0;
  virtual int32_t IsAdmin(int32_t p_idUser) = 0;
  virtual int32_t sendMail(const std::string& p_FromAdr, const std::string& p_FromName, const std::string& p_ToAdr,
                           const std::string& p_ToName, const std::string& p_Subject,
                           const std::string& p_Message) = 0;
};

// The interface bound to a server whose base URL p_baseUrl ends with "/". An empty
// p_adresse becomes the WSDL address (base + "BrevixWS.wsdl") with p_useWSDL, else the
// endpoint (base + "BrevixWS.php"). Without a client a new one with the default transport
// is made.
std::unique_ptr<BrevixWSPortType> GetBrevixWSPortType(bool p_useWSDL, const std::string& p_adresse,
                                                      std::shared_ptr<t_clientSoap> p_client,
                                                      const std::string& p_baseUrl);

// The plain form of a text of the service: line breaks and tags dropped, runs of blanks
// shortened, eleven entities decoded.
std::string DecoderTexteHTML(const std::string& p_texte);

}  // namespace brevixws
