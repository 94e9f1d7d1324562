/*
 * Serves canned HTTP answers and lets a test look at what was asked. The handler of t_serviceStub,
 * repondre, chooses by path first and then, for BrevixWS.php, by the SOAP operation found in the
 * body. An entry in brutes replaces the whole answer; otherwise the text in retours is wrapped by
 * reponseSoap. The server keeps the requests it received, and the accessors filter them with the
 * same parsing function as the handler. A scenario must be complete when the stub is built, since
 * it is moved in and then read on the server thread.
 */
#pragma once
// A stand-in project service on 127.0.0.1 for the online tests: its WSDL, recorded SOAP
// replies per operation, the upload page and "SendFile.php". It checks each SOAP request's
// SOAPAction and Content-Type and answers 400 when they are wrong.

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/loopback_http_server.h"

namespace brevix_stub {

using testsupport::LoopbackHttpServer;

// Replies and WSDL share this one value, so a client that compares the two namespaces finds them
// equal.
inline constexpr const char* kNamespaceStub = "http://brevix.test/brevix/BrevixWS";

// What the stub answers; fixed before the server starts (the server thread reads it).
struct t_scenario {
  // The content of the return element per operation (records as field elements).
  std::map<std::string, std::string> retours = {
      {"getUser", "<idUser>42</idUser><UserName>Ann</UserName><Cle>k</Cle>"},
      {"CommandeExiste", "-1"},
      {"addFichier", "<idFichier>77</idFichier><NomFichier>R1.trja</NomFichier>"},
      {"getCommande", "<idCommande>5</idCommande><idFichierCommande>55</idFichierCommande>"},
      {"getFichier", "<idFichier>55</idFichier><NomFichier>R1.trja</NomFichier><CheminFichier>upload/R1.trja"
                     "</CheminFichier>"},
      {"addCommande", "<idCommande>900</idCommande><CommandeRef>R1</CommandeRef><EtatCommande>New order"
                      "</EtatCommande>"},
      {"getListCommandeUser",
       "<item><idCommande>1</idCommande><idFichierCommande>55</idFichierCommande><CommandeRef>R1</CommandeRef>"
       "<nomUser>Ann</nomUser><EtatCommande>New order</EtatCommande><dateCommande>2026-01-02</dateCommande>"
       "<dateLivraison>2026-03-04 10:00:00</dateLivraison></item>"
       "<item><idCommande>2</idCommande><idFichierCommande>56</idFichierCommande><CommandeRef>B7</CommandeRef>"
       "<nomUser>Bob</nomUser><EtatCommande>Draft</EtatCommande><dateCommande>2025-12-30</dateCommande>"
       "<dateLivraison>2026-01-15</dateLivraison></item>"},
      {"sendMail", "1"},
  };
  // Whole answers that replace the SOAP reply of an operation (faults, errors, bad XML).
  std::map<std::string, LoopbackHttpServer::Answer> brutes;
  std::string wsdl;  // empty: a WSDL naming the stub's endpoint
  // Sent as it stands for any request to the upload page; the method and body are not checked, so
  // a test has to look at them through chemins.
  LoopbackHttpServer::Answer upload{200, "File uploaded."};
  LoopbackHttpServer::Answer sendFile{200, "bytes of the file"};
};

// p_retour goes in as raw XML, which lets a record be given as child elements. Text containing "&"
// or "<" must be escaped by the caller.
inline std::string reponseSoap(const std::string& p_operation, const std::string& p_retour) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="
                     "\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ns1=\"") +
         kNamespaceStub + "\"><SOAP-ENV:Body><ns1:" + p_operation + "Response><return>" + p_retour +
         "</return></ns1:" + p_operation + "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Builds only the body. To serve it, put it with a status into brutes under the operation's name;
// p_texte is not escaped either.
inline std::string fauteSoap(const std::string& p_texte) {
  return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>" +
         p_texte + "</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Only the service and port names can vary, for a client that looks them up. The binding keeps its
// fixed type and lists getUser alone, whose body gives the namespace.
inline std::string wsdlStub(const std::string& p_endpoint, const std::string& p_service = "BrevixWSService",
                            const std::string& p_port = "BrevixWSPortType") {
  return std::string("<?xml version=\"1.0\"?><definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" "
                     "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" targetNamespace=\"") +
         kNamespaceStub + "\"><binding name=\"BrevixWSBinding\" type=\"tns:BrevixWSPortType\">"
         "<operation name=\"getUser\"><input><soap:body use=\"literal\" namespace=\"" + kNamespaceStub +
         "\"/></input></operation></binding><service name=\"" + p_service + "\"><port name=\"" + p_port +
         "\" binding=\"tns:BrevixWSBinding\"><soap:address location=\"" + p_endpoint +
         "\"/></port></service></definitions>";
}

// The operation a SOAP request calls: the element under Body.
inline std::string operation(const std::string& p_corps) {
  // Bad XML, or an envelope without an element in its Body, gives an empty name.
  pugi::xml_document doc;
  if (!doc.load_string(p_corps.c_str())) return "";
  // Matching on local names accepts whatever prefix the client chose for the SOAP namespace.
  const pugi::xpath_node n = doc.select_node("/*[local-name()='Envelope']/*[local-name()='Body']/*");
  if (!n) return "";
  std::string nom = n.node().name();
  // Drops the prefix: "ns1:getUser" becomes "getUser".
  const size_t p = nom.find(':');
  return p == std::string::npos ? nom : nom.substr(p + 1);
}

// The parameters of a SOAP request, by wire name, in order.
inline std::vector<std::pair<std::string, std::string>> parametres(const std::string& p_corps) {
  std::vector<std::pair<std::string, std::string>> r;
  pugi::xml_document doc;
  if (!doc.load_string(p_corps.c_str())) return r;
  const pugi::xpath_node n = doc.select_node("/*[local-name()='Envelope']/*[local-name()='Body']/*");
  // When Body holds no element, the node is null and the loop does not run. Names keep any prefix
  // they have, and an element without text gives an empty value.
  for (pugi::xml_node p = n.node().first_child(); p; p = p.next_sibling()) r.emplace_back(p.name(), p.text().get());
  return r;
}

class t_serviceStub {
public:
  // The handler captures this, so the object must stay where it was built while the server runs.
  // It also holds its own reference to the scenario.
  explicit t_serviceStub(t_scenario p_scenario, const std::string& p_dossierTls = "")
      : scenario_(std::make_shared<t_scenario>(std::move(p_scenario))),
        server_([s = scenario_, this](const LoopbackHttpServer::Request& r) { return repondre(*s, r); },
                p_dossierTls, 200, 20000) {}

  std::string baseUrl() const { return server_.url("/brevix/"); }
  LoopbackHttpServer& server() { return server_; }
  std::vector<LoopbackHttpServer::Request> requetes() const { return server_.requests(); }
  // The SOAP operations called, in order.
  std::vector<std::string> operations() const {
    // Requests answered with 400 are listed too, and a body that cannot be parsed shows up as an
    // empty name.
    std::vector<std::string> r;
    for (const auto& q : server_.requests())
      if (q.path.find("BrevixWS.php") != std::string::npos) r.push_back(operation(q.body));
    return r;
  }
  // The SOAP requests of one operation.
  std::vector<LoopbackHttpServer::Request> appels(const std::string& p_operation) const {
    std::vector<LoopbackHttpServer::Request> r;
    for (const auto& q : server_.requests())
      if (q.path.find("BrevixWS.php") != std::string::npos && operation(q.body) == p_operation) r.push_back(q);
    return r;
  }
  // p_fin may occur anywhere in the path, not just at its end.
  std::vector<LoopbackHttpServer::Request> chemins(const std::string& p_fin) const {
    std::vector<LoopbackHttpServer::Request> r;
    for (const auto& q : server_.requests())
      if (q.path.find(p_fin) != std::string::npos) r.push_back(q);
    return r;
  }

private:
  LoopbackHttpServer::Answer repondre(const t_scenario& s, const LoopbackHttpServer::Request& r) const {
    // The default WSDL is built on request, when the server's address is known, so its endpoint
    // leads back to this stub.
    if (r.path.find("BrevixWS.wsdl") != std::string::npos)
      return {200, s.wsdl.empty() ? wsdlStub(server_.url("/brevix/BrevixWS.php")) : s.wsdl, false, "text/xml"};
    if (r.path.find("uploadFormTrm.php") != std::string::npos) return s.upload;
    if (r.path.find("SendFile.php") != std::string::npos) return s.sendFile;
    if (r.path.find("BrevixWS.php") == std::string::npos) return {404, "not found"};
    const std::string op = operation(r.body);
    // The SOAPAction value must carry its quotes, as in "getUser" with the quotation marks
    // included, and Content-Type must match to the letter.
    if (r.method != "POST" || r.header("SOAPAction") != "\"" + op + "\"" ||
        r.header("Content-Type") != "text/xml; charset=UTF-8")
      return {400, "bad request"};
    // Looked up after the header check, so a badly formed call gets 400 even where a replacement
    // answer is set.
    if (auto b = s.brutes.find(op); b != s.brutes.end()) return b->second;
    // An operation with no entry still gets status 200, with an empty return element.
    auto ret = s.retours.find(op);
    return {200, reponseSoap(op, ret == s.retours.end() ? "" : ret->second), false, "text/xml; charset=utf-8"};
  }

  // Declared before server_ because members are built in that order and the handler copies this
  // pointer; on destruction the server goes first.
  std::shared_ptr<t_scenario> scenario_;
  LoopbackHttpServer server_;
};

}  // namespace brevix_stub
