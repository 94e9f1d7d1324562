/*
 * Calls a remote order service over SOAP and turns its XML replies into typed records, numbers and
 * text. A call made on the interface object goes through a shared client, which builds the
 * envelope, checks the address, posts it, parses the reply and hands back a tree of nodes detached
 * from the XML document. Field tables then map the element names of that tree onto record members.
 * The client must be bound to a service address or to a service description before its first call;
 * a description is fetched lazily, by that call. Failures of transport, XML, SOAP or conversion
 * are reported as EBrevixError. A separate helper at the end reduces HTML to plain text.
 */
#include "online/BrevixWS.h"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cstring>
#include <span>
#include <sstream>

#include "platform/http_client.h"

namespace brevixws {

namespace {

// The SOAP 1.1 envelope namespace, written into requests only. Replies are matched by local
// element name, so this value is not compared with what the server sends.
constexpr const char* kNamespaceEnveloppe = "http://schemas.xmlsoap.org/soap/envelope/";

bool commencePar(const std::string& p_texte, const char* p_debut) {
  const size_t n = std::strlen(p_debut);
  if (p_texte.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (char(std::tolower(static_cast<unsigned char>(p_texte[i]))) != p_debut[i]) return false;
  return true;
}

// Strips the prefix, so "SOAP-ENV:Body" and "soap:Body" both give "Body" and the server is free to
// choose its prefixes. The pointer leads into the node's own name and must not be used once the
// document is gone.
const char* nomLocal(const pugi::xml_node& p_noeud) {
  const char* nom = p_noeud.name();
  const char* deuxPoints = std::strchr(nom, ':');
  return deuxPoints ? deuxPoints + 1 : nom;
}

// A null parent has no children and gives a null node back, so lookups can be chained and tested
// once at the end.
pugi::xml_node enfantLocal(const pugi::xml_node& p_parent, const char* p_nom) {
  for (pugi::xml_node n = p_parent.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element && std::strcmp(nomLocal(n), p_nom) == 0) return n;
  return {};
}

// Skips text, comments and the whitespace between tags, which a plain first_child() could return
// instead of an element.
pugi::xml_node premierElement(const pugi::xml_node& p_parent) {
  for (pugi::xml_node n = p_parent.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element) return n;
  return {};
}

// Copies an element and its descendants recursively, so the caller can drop the XML document
// afterwards. Attributes are not carried over, and child order is kept. Setting present is what
// tells an empty element from no element at all.
t_noeudSoap versNoeud(const pugi::xml_node& p_noeud) {
  t_noeudSoap r;
  r.present = true;
  r.nom = nomLocal(p_noeud);
  r.texte = p_noeud.text().get();
  for (pugi::xml_node n = p_noeud.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element) r.enfants.push_back(versNoeud(n));
  return r;
}

HttpOptions optionsHttp(const t_transportBrevix& p_transport) {
  HttpOptions o = OptionsTransfertBrevix(p_transport);
  o.accept = "text/xml, */*";
  o.userAgent = "Trimora Viewer";
  return o;
}

// An empty body is refused as well, since it has no document element. The returned document owns
// its nodes: keep it alive for as long as a node taken from it is in use.
pugi::xml_document lireXml(const std::string& p_texte, const std::string& p_quoi) {
  pugi::xml_document doc;
  const pugi::xml_parse_result r = doc.load_buffer(p_texte.data(), p_texte.size());
  if (!r) throw EBrevixError("The server's " + p_quoi + " is not valid XML (" + r.description() + ").");
  return doc;
}

// The Body of a SOAP reply; a fault is raised with its own text.
pugi::xml_node corpsReponse(const pugi::xml_document& p_doc, const std::string& p_operation) {
  // A missing Envelope gives a null node, and looking up Body in it gives null again, so the one
  // test below covers both cases.
  const pugi::xml_node enveloppe = enfantLocal(p_doc, "Envelope");
  const pugi::xml_node corps = enfantLocal(enveloppe, "Body");
  if (!corps) throw EBrevixError("The server's reply to " + p_operation + " is not a SOAP message.");
  // Looked for before the body is handed out, so no caller can take a fault for the result of its
  // operation.
  if (const pugi::xml_node faute = enfantLocal(corps, "Fault")) {
    std::string texte = enfantLocal(faute, "faultstring").text().get();
    if (texte.empty()) texte = "no detail given";
    throw EBrevixError("The server reported an error on " + p_operation + ": " + texte);
  }
  return corps;
}

}  // namespace

// Returns quietly or throws. Plain http passes only when the transport sets
// AutoriserHttpTestLocal; any other scheme, a relative path or an empty address is refused. It has
// to run before each request that uses an address from a caller or a service description.
void VerifierAdresseBrevix(const std::string& p_url, const t_transportBrevix& p_transport) {
  if (commencePar(p_url, "https://")) return;
  if (p_transport.AutoriserHttpTestLocal && commencePar(p_url, "http://")) return;
  throw EBrevixError(kMessageAdresseHttps);
}

// The limits shared by transfers: delays, certificate file and largest reply. optionsHttp starts
// from these and adds the headers of the SOAP exchange, so a limit changed here also applies to
// the SOAP calls.
HttpOptions OptionsTransfertBrevix(const t_transportBrevix& p_transport) {
  HttpOptions o;
  o.timeoutMs = p_transport.DelaiMs;
  o.connectTimeoutMs = p_transport.DelaiConnexionMs;
  o.caFile = p_transport.FichierCertificats;
  o.maxReplyBytes = p_transport.TailleMaxReponse;
  return o;
}

// ---- SOAP client

t_clientSoap::t_clientSoap(const t_transportBrevix& p_transport)
    : f_transport(p_transport), f_namespace(kNamespaceBrevixParDefaut) {}

// Marking the description as loaded makes chargerWSDL return at once, so calls go straight to this
// address without a fetch.
void t_clientSoap::LierAdresse(const std::string& p_adresse) {
  f_adresse = p_adresse;
  f_adresseWSDL.clear();
  f_wsdlCharge = true;
}

// Nothing is fetched here. The service address stays empty until chargerWSDL fills it, so a wrong
// address, service or port name shows up at the first call and not at binding.
void t_clientSoap::LierWSDL(const std::string& p_adresse, const std::string& p_service, const std::string& p_port) {
  f_adresseWSDL = p_adresse;
  f_service = p_service;
  f_port = p_port;
  f_adresse.clear();
  f_wsdlCharge = false;
}

// May go to the network and throw, since the namespace can depend on the description. The
// reference is to the member and follows any later change of it.
const std::string& t_clientSoap::Namespace() {
  chargerWSDL();
  return f_namespace;
}

// Runs once per binding. The members are assigned only after every check has passed, so a failed
// load leaves f_wsdlCharge false and the next call tries again from the start.
void t_clientSoap::chargerWSDL() {
  if (f_wsdlCharge) return;
  VerifierAdresseBrevix(f_adresseWSDL, f_transport);
  HttpResponse reponse;
  try {
    reponse = HttpGet(f_adresseWSDL, optionsHttp(f_transport));
  } catch (const EHttpError& e) {
    throw EBrevixError("The service description could not be loaded: " + std::string(e.what()));
  }
  const pugi::xml_document doc = lireXml(reponse.body, "service description");
  const pugi::xml_node definitions = enfantLocal(doc, "definitions");
  pugi::xml_node port;
  // Both loops stop as soon as port is set. Service and port names must match exactly, case
  // included; with several services in the description, the others are passed over.
  for (pugi::xml_node s = definitions.first_child(); s && !port; s = s.next_sibling())
    if (std::strcmp(nomLocal(s), "service") == 0 && f_service == s.attribute("name").value())
      for (pugi::xml_node p = s.first_child(); p && !port; p = p.next_sibling())
        if (std::strcmp(nomLocal(p), "port") == 0 && f_port == p.attribute("name").value()) port = p;
  if (!port)
    throw EBrevixError("The service description has no port " + f_port + " in service " + f_service + ".");
  const std::string adresse = enfantLocal(port, "address").attribute("location").value();
  if (adresse.empty()) throw EBrevixError("The service description gives no address for port " + f_port + ".");
  // The operations' namespace is the one their binding names, else the target namespace.
  std::string ns;
  // local-name() matches the body element under any prefix, without having to register a namespace
  // for the query.
  for (pugi::xpath_node b : definitions.select_nodes(".//*[local-name()='body'][@namespace]")) {
    ns = b.node().attribute("namespace").value();
    break;
  }
  if (ns.empty()) ns = definitions.attribute("targetNamespace").value();
  if (ns.empty()) throw EBrevixError("The service description names no namespace.");
  // Stored unchecked: Appeler tests this address before posting, because it comes from the
  // description and may have another scheme than the description's own address.
  f_adresse = adresse;
  f_namespace = ns;
  f_wsdlCharge = true;
}

// Builds the request text: a Body holding one element named after the operation, with one child
// per parameter. Only the operation element carries the NS1 prefix; the parameters are left
// unqualified. Operation and parameter names become element names as they are, so they must be
// valid XML names.
std::string t_clientSoap::Enveloppe(const std::string& p_operation, const t_parametresSoap& p_parametres) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node enveloppe = doc.append_child("SOAP-ENV:Envelope");
  enveloppe.append_attribute("xmlns:SOAP-ENV") = kNamespaceEnveloppe;
  pugi::xml_node appel = enveloppe.append_child("SOAP-ENV:Body").append_child(("NS1:" + p_operation).c_str());
  // Namespace() loads the description if that is still to be done, which is how f_adresse gets
  // filled before Appeler reads it.
  appel.append_attribute("xmlns:NS1") = Namespace().c_str();
  // Values are set as text, so the writer escapes them: "A&B" travels as "A&amp;B" and cannot
  // break the envelope.
  for (const auto& [nom, valeur] : p_parametres)
    appel.append_child(nom.c_str()).text().set(valeur.c_str());
  std::ostringstream flux;
  doc.save(flux, "", pugi::format_raw, pugi::encoding_utf8);
  return flux.str();
}

// Sends one operation and returns its result element, or a node with present false when the
// operation's reply element is empty. Callers decide what an absent result means: the record and
// number readers throw, while the list and text operations give an empty value.
t_noeudSoap t_clientSoap::Appeler(const std::string& p_operation, const t_parametresSoap& p_parametres) {
  // Must come before the address check: with a description still to load, f_adresse is empty until
  // Enveloppe has run.
  const std::string corps = Enveloppe(p_operation, p_parametres);
  VerifierAdresseBrevix(f_adresse, f_transport);
  HttpOptions options = optionsHttp(f_transport);
  options.raiseHttpStatus = false;  // a fault comes with status 500
  HttpResponse reponse;
  try {
    reponse = HttpPostRaw(f_adresse, corps,
                          {"Content-Type: text/xml; charset=UTF-8", "SOAPAction: \"" + p_operation + "\""}, options);
  } catch (const EHttpError& e) {
    throw EBrevixError("The order server could not be reached: " + std::string(e.what()));
  }
  const bool succes = reponse.status >= 200 && reponse.status <= 299;
  // A cheap text search separates an ordinary HTTP error page, which need not be XML, from a reply
  // that may carry a SOAP fault worth reporting in the server's own words.
  if (!succes && reponse.body.find("Fault") == std::string::npos)
    throw EBrevixError("The order server answered " + p_operation + " with HTTP error " +
                       std::to_string(reponse.status) + ".");
  const pugi::xml_document doc = lireXml(reponse.body, "reply to " + p_operation);
  const pugi::xml_node reponseOperation = premierElement(corpsReponse(doc, p_operation));
  // Reached when a failed status came with a well-formed SOAP body that merely contained the word
  // "Fault" somewhere: corpsReponse found no fault element to raise, yet the call still failed.
  if (!succes) throw EBrevixError("The order server answered " + p_operation + " with HTTP error " +
                                  std::to_string(reponse.status) + ".");
  if (!reponseOperation) throw EBrevixError("The server's reply to " + p_operation + " holds no result.");
  // Body holds the operation's reply element, and that one holds the result. Only its first child
  // element is read. versNoeud copies it before doc is destroyed on return.
  const pugi::xml_node retour = premierElement(reponseOperation);
  return retour ? versNoeud(retour) : t_noeudSoap{};
}

// ---- The interface over the client

namespace {

// A record's fields by the name of their element in a reply.
template <class T>
struct t_champSoap {
  // Compared with the local name of the reply element, case included.
  const char* nom;
  // A pointer to member, so one generic loop can fill any record type; the target must be a
  // std::string.
  std::string T::*champ;
};

// A field without a row in its table is left at its default with no error, so a new field needs a
// row here as well as a member in the record.
constexpr t_champSoap<t_fichier> kChampsFichier[] = {
    {"idFichier", &t_fichier::idFichier},         {"NomFichier", &t_fichier::NomFichier},
    {"CheminFichier", &t_fichier::CheminFichier}, {"DateFichier", &t_fichier::DateFichier},
    {"Comment", &t_fichier::Comment},
};

constexpr t_champSoap<t_user> kChampsUser[] = {
    {"idUser", &t_user::idUser},       {"UserName", &t_user::UserName},
    {"UserLogin", &t_user::UserLogin}, {"UserPassword", &t_user::UserPassword},
    {"UserType", &t_user::UserType},   {"Cle", &t_user::Cle},
    {"CodeUser", &t_user::CodeUser},
};

constexpr t_champSoap<t_commande> kChampsCommande[] = {
    {"idCommande", &t_commande::idCommande},         {"idFichierCommande", &t_commande::idFichierCommande},
    {"idUserCommande", &t_commande::idUserCommande}, {"dateCommande", &t_commande::dateCommande},
    {"dateLivraison", &t_commande::dateLivraison},   {"dateLivraisonComfirme", &t_commande::dateLivraisonComfirme},
    {"EtatCommande", &t_commande::EtatCommande},     {"CommandeRef", &t_commande::CommandeRef},
    {"Comment", &t_commande::Comment},               {"nomUser", &t_commande::nomUser},
};

// The argument serves only to choose the overload by type. A new record type needs its own table
// and an overload here before enregistrement can build it. The spans stay valid because the tables
// have static storage.
std::span<const t_champSoap<t_fichier>> champsSoap(const t_fichier&) { return kChampsFichier; }
std::span<const t_champSoap<t_user>> champsSoap(const t_user&) { return kChampsUser; }
std::span<const t_champSoap<t_commande>> champsSoap(const t_commande&) { return kChampsCommande; }

// An element of a name the record does not know is passed over.
template <class T>
void affecterChamp(T& p_enregistrement, const t_noeudSoap& p_champ) {
  // Each call overwrites, so if an element is repeated in the reply the last one wins.
  for (const t_champSoap<T>& c : champsSoap(p_enregistrement)) {
    if (p_champ.nom == c.nom) {
      p_enregistrement.*c.champ = p_champ.texte;
      return;
    }
  }
}

// Throws when there is no result at all, but a result element without children gives a record
// whose fields keep their defaults. The caller owns the record.
template <class T>
std::unique_ptr<T> enregistrement(const t_noeudSoap& p_retour, const std::string& p_operation) {
  if (!p_retour.present) throw EBrevixError("The server's reply to " + p_operation + " holds no record.");
  auto r = std::make_unique<T>();
  for (const t_noeudSoap& champ : p_retour.enfants) affecterChamp(*r, champ);
  return r;
}

// Accepts a whole decimal integer with optional whitespace around it: " 42\n" is trimmed to "42"
// and gives 42. Empty text, "42abc" and a value too large for 64 bits all end in the same
// exception.
int64_t entier(const t_noeudSoap& p_retour, const std::string& p_operation) {
  std::string t = p_retour.texte;
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
  // from_chars does not skip leading whitespace itself, so the start is moved past it.
  size_t debut = 0;
  while (debut < t.size() && std::isspace(static_cast<unsigned char>(t[debut]))) ++debut;
  int64_t v = 0;
  const char* fin = t.data() + t.size();
  const auto r = std::from_chars(t.data() + debut, fin, v);
  // r.ptr must have reached the end, otherwise "42abc" would pass as 42.
  if (!p_retour.present || debut == t.size() || r.ec != std::errc() || r.ptr != fin)
    throw EBrevixError("The server's reply to " + p_operation + " is not a number.");
  return v;
}

// Parses in 64 bits first, so that 3000000000 is refused as out of range and not silently cut down
// by the cast.
int32_t entier32(const t_noeudSoap& p_retour, const std::string& p_operation) {
  const int64_t v = entier(p_retour, p_operation);
  if (v < INT32_MIN || v > INT32_MAX) throw EBrevixError("The server's reply to " + p_operation + " is out of range.");
  return int32_t(v);
}

// Each method names its operation twice, once for the request and once for error messages. The
// parameter keys become element names in the envelope, numeric suffix included, so they are part
// of what the server receives and cannot be renamed on this side alone.
class t_BrevixWSSoap : public BrevixWSPortType {
public:
  explicit t_BrevixWSSoap(std::shared_ptr<t_clientSoap> p_client) : f_client(std::move(p_client)) {}

  std::unique_ptr<t_fichier> getFichier(const std::string& a, const std::string& b) override {
    return enregistrement<t_fichier>(appel("getFichier", {{"_paramIdFichier_1", a}, {"_paramIdUser_1", b}}),
                                     "getFichier");
  }
  std::unique_ptr<t_commande> getCommande(const std::string& a, const std::string& b) override {
    return enregistrement<t_commande>(appel("getCommande", {{"_paramIdCommande_2", a}, {"_paramIdUser_2", b}}),
                                      "getCommande");
  }
  int64_t canReadFichier(const std::string& a, const std::string& b) override {
    return entier(appel("canReadFichier", {{"_paramIdFichier_4", a}, {"_paramIdUser_4", b}}), "canReadFichier");
  }
  int64_t canReadCommande(const std::string& a, const std::string& b) override {
    return entier(appel("canReadCommande", {{"_paramIdCommande_5", a}, {"_paramIdUser_5", b}}), "canReadCommande");
  }
  // Every child of the result is read as an order, whatever its element name. An absent or
  // childless result gives an empty list, and an exception on one element discards the whole list.
  t_listeCommande getListCommandeUser(const std::string& a, const std::string& b) override {
    const t_noeudSoap retour = appel("getListCommandeUser", {{"_paramIdUser_6", a}, {"_paramFilter_6", b}});
    t_listeCommande liste;
    for (const t_noeudSoap& element : retour.enfants)
      liste.push_back(enregistrement<t_commande>(element, "getListCommandeUser"));
    return liste;
  }
  // The text is returned as received. An absent result and an empty one both give an empty string
  // here.
  std::string getListGroupUser(const std::string& a) override {
    return appel("getListGroupUser", {{"_paramIdUser_10", a}}).texte;
  }
  std::unique_ptr<t_user> getUser(const std::string& a) override {
    return enregistrement<t_user>(appel("getUser", {{"_paramCleUser_11", a}}), "getUser");
  }
  std::unique_ptr<t_fichier> GetAssociatedFile(const std::string& a) override {
    return enregistrement<t_fichier>(appel("GetAssociatedFile", {{"_paramIdFichier_12", a}}), "GetAssociatedFile");
  }
  std::unique_ptr<t_commande> addCommande(const std::string& a, const std::string& b, const std::string& c,
                                          const std::string& d, const std::string& e, const std::string& f,
                                          const std::string& g, const std::string& h) override {
    return enregistrement<t_commande>(
        appel("addCommande", {{"_paramidFichier_7", a}, {"_paramCommandeRef_7", b}, {"_paramDateLivraison_7", c},
                              {"_paramEtatCommande_7", d}, {"_paramComment_7", e}, {"_paramidUser_7", f},
                              {"_paramlisteGroupe_7", g}, {"_paramFilter_7", h}}),
        "addCommande");
  }
  // All nine arguments are strings matched by position, so the compiler will not notice two that
  // are swapped. The list differs from addCommande: it starts with the order's id, has a confirmed
  // delivery date after the delivery date, and has no filter.
  std::unique_ptr<t_commande> editCommande(const std::string& a, const std::string& b, const std::string& c,
                                           const std::string& d, const std::string& e, const std::string& f,
                                           const std::string& g, const std::string& h,
                                           const std::string& i) override {
    return enregistrement<t_commande>(
        appel("editCommande", {{"_paramidCommande_8", a}, {"_paramidFichier_8", b}, {"_paramCommandeRef_8", c},
                               {"_paramDateLivraison_8", d}, {"_paramDateLivraisonComfirme_8", e},
                               {"_paramEtatCommande_8", f}, {"_paramComment_8", g}, {"_paramidUser_8", h},
                               {"_paramlisteGroupe_8", i}}),
        "editCommande");
  }
  std::unique_ptr<t_fichier> addFichier(const std::string& a, const std::string& b, const std::string& c,
                                        const std::string& d) override {
    return enregistrement<t_fichier>(appel("addFichier", {{"_paramIdUser_9", a}, {"_paramNomFichier_9", b},
                                                          {"_paramCheminFichier_9", c}, {"_paramComment_9", d}}),
                                     "addFichier");
  }
  int32_t CommandeExiste(const std::string& a, const std::string& b) override {
    return entier32(appel("CommandeExiste", {{"_paramCommandeRef_13", a}, {"_paramIdUser_13", b}}),
                    "CommandeExiste");
  }
  std::unique_ptr<t_user> getUserFromId(int32_t a) override {
    return enregistrement<t_user>(appel("getUserFromId", {{"_paramIdUser_14", std::to_string(a)}}),
                                  "getUserFromId");
  }
  int32_t IsAdmin(int32_t a) override {
    return entier32(appel("IsAdmin", {{"_paramIdUser_15", std::to_string(a)}}), "IsAdmin");
  }
  int32_t sendMail(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                   const std::string& e, const std::string& f) override {
    return entier32(appel("sendMail", {{"_paramFromAdr_16", a}, {"paramFromName_16", b}, {"paramToAdr_16", c},
                                       {"paramToName_16", d}, {"paramSubject_16", e}, {"paramMessage_16", f}}),
                    "sendMail");
  }

private:
  // The single way from the interface to the client; errors raised by Appeler pass through
  // unchanged.
  t_noeudSoap appel(const std::string& p_operation, const t_parametresSoap& p_parametres) {
    return f_client->Appeler(p_operation, p_parametres);
  }

  // Shared with whoever supplied the client, so binding it again elsewhere redirects the calls of
  // this object too.
  std::shared_ptr<t_clientSoap> f_client;
};

}  // namespace

// Binds the client and wraps it, without any network access. A non-empty p_adresse replaces the
// default; with p_useWSDL it is taken as the address of the description, not of the service. A
// client passed in is bound again, which affects other holders of it.
std::unique_ptr<BrevixWSPortType> GetBrevixWSPortType(bool p_useWSDL, const std::string& p_adresse,
                                                      std::shared_ptr<t_clientSoap> p_client,
                                                      const std::string& p_baseUrl) {
  // Joined without a separator, so p_baseUrl must end with its own slash.
  const std::string adresseWSDL = p_baseUrl + "BrevixWS.wsdl";
  const std::string adresseService = p_baseUrl + "BrevixWS.php";
  std::string adresse = p_adresse;
  if (adresse.empty()) adresse = p_useWSDL ? adresseWSDL : adresseService;
  if (!p_client) p_client = std::make_shared<t_clientSoap>();
  if (p_useWSDL) p_client->LierWSDL(adresse, "BrevixWSService", "BrevixWSPortType");
  else p_client->LierAdresse(adresse);
  return std::make_unique<t_BrevixWSSoap>(std::move(p_client));
}

// ---- Text

namespace {

// p_de must not be empty: find would then match at every position and the loop would not end.
void remplacerTout(std::string& p_texte, const std::string& p_de, const std::string& p_par) {
  size_t pos = 0;
  while ((pos = p_texte.find(p_de, pos)) != std::string::npos) {
    p_texte.replace(pos, p_de.size(), p_par);
    pos += p_par.size();  // what was put in is not read again
  }
}

}  // namespace

// Works in two passes: tags and surplus blanks go first, entities are decoded after. In the other
// order, an escaped "&lt;" would turn into a bracket and the text behind it would be removed as a
// tag.
std::string DecoderTexteHTML(const std::string& p_texte) {
  std::string r;
  r.reserve(p_texte.size());
  bool dansBalise = false;
  for (size_t i = 0; i < p_texte.size(); ++i) {
    const char c = p_texte[i];
    if (c == '\r' || c == '\n') continue;
    if (c == '<') {
      // Stays set until a closing bracket, so a tag left open drops the rest of the text.
      dansBalise = true;
      continue;
    }
    if (c == '>') {
      dansBalise = false;
      continue;
    }
    if (dansBalise) continue;
    if ((c == ' ' || c == '\t') && i + 1 < p_texte.size()) {
      const char suivant = p_texte[i + 1];
      // Keeps only the last blank of a run and drops one standing before a tag or line break. For
      // "a", space, tab, space, "b", the first two blanks are skipped and the third is kept,
      // giving "a b". A blank at the very end of the input has no successor and stays.
      if (suivant == '\t' || suivant == '\n' || suivant == '\r' || suivant == ' ' || suivant == '<') continue;
    }
    r += c;
  }
  // One entity after the other: "&amp;" after "&lt;", so "&amp;lt;" ends as "&lt;".
  static const char* const kEntites[][2] = {
      {"&quot;", "\""},       {"&apos;", "'"},        {"&gt;", ">"},          {"&lt;", "<"},
      {"&amp;", "&"},         {"&euro;", "\u20AC"},   {"&egrave;", "\u00E8"}, {"&eacute;", "\u00E9"},
      {"&ecirc;", "\u00EA"},  {"&euml;", "\u00EB"},   {"&agrave;", "\u00E0"}};
  // Names are matched with their case, and entities outside the table stay as written. Within one
  // pass the replacement is not read again, so "&amp;amp;" gives "&amp;".
  for (const auto& e : kEntites) remplacerTout(r, e[0], e[1]);
  return r;
}

}  // namespace brevixws
