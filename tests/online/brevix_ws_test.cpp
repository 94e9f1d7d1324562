#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brevix_stub.h"
#include "online/BrevixWS.h"
#include "support/temp_folder.h"

namespace brevix_ws_test {

using namespace brevixws;
using brevix_stub::t_scenario;
using brevix_stub::t_serviceStub;

t_transportBrevix transportLocal() {
  t_transportBrevix t;
  t.AutoriserHttpTestLocal = true;
  t.DelaiMs = 3000;
  t.DelaiConnexionMs = 2000;
  return t;
}

std::unique_ptr<BrevixWSPortType> lier(const t_serviceStub& p_stub, bool p_wsdl = false,
                                       const t_transportBrevix& p_transport = transportLocal()) {
  return GetBrevixWSPortType(p_wsdl, "", std::make_shared<t_clientSoap>(p_transport), p_stub.baseUrl());
}

std::string envelope(const std::string& p_corps) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="
                     "\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>") +
         p_corps + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// ---- Text helper

TEST(DecoderTexteHTML, Table) {
  const struct {
    std::string entree, attendu;
  } cas[] = {
      {"", ""},
      {"a  b", "a b"},
      {"a <b>c</b>", "ac"},
      {"&amp;lt;", "&lt;"},
      {"&ccedil;", "&ccedil;"},
      {"&euro;", "\u20AC"},
      {"l1\r\nl2\n", "l1l2"},
      {"&quot;x&apos; &gt; &lt;i&gt;", "\"x' > <i>"},  // produced brackets are not tags
      {"&egrave;&eacute;&ecirc;&euml;&agrave;", "\u00E8\u00E9\u00EA\u00EB\u00E0"},
      {"a\t\tb c", "a\tb c"},
      {"tail ", "tail "},
  };
  for (const auto& c : cas) EXPECT_EQ(DecoderTexteHTML(c.entree), c.attendu) << c.entree;
}

TEST(BrevixRecords, RazAndCopieFrom) {
  t_commande a;
  a.idCommande = "1";
  a.nomUser = "Ann";
  a.dateLivraisonComfirme = "d";
  t_commande b;
  b.CopieFrom(a);
  EXPECT_EQ(b.idCommande, "1");
  EXPECT_EQ(b.nomUser, "Ann");
  EXPECT_EQ(b.dateLivraisonComfirme, "d");
  b.raz();
  EXPECT_TRUE(b.idCommande.empty() && b.nomUser.empty() && b.dateLivraisonComfirme.empty());
  t_user u;
  u.Cle = "k";
  u.idUser = "3";
  u.raz();
  EXPECT_TRUE(u.Cle.empty() && u.idUser.empty());
}

// ---- Envelopes: what goes on the wire for each call the viewer makes

TEST(BrevixEnvelopes, GoldenBodiesWithActionAndContentType) {
  t_serviceStub stub{t_scenario{}};
  auto ws = lier(stub);
  ws->getFichier("12", "42");
  ws->getCommande("5", "42");
  ws->getListCommandeUser("42", "");
  ws->getUser("key&<1>");
  ws->addCommande("77", "R1", "2026-03-04", "New order", "c\\'", "42", "7;8", "paramfilter UNUSE");
  ws->addFichier("42", "R1.trja", "upload/R1.trja", "");
  ws->CommandeExiste("R1", "42");
  ws->sendMail("a@x", "A", "b@y", "B", "S", "M");
  const std::string ns = std::string(" xmlns:NS1=\"") + kNamespaceBrevixParDefaut + "\">";
  const std::vector<std::string> attendus = {
      envelope("<NS1:getFichier" + ns + "<_paramIdFichier_1>12</_paramIdFichier_1><_paramIdUser_1>42"
               "</_paramIdUser_1></NS1:getFichier>"),
      envelope("<NS1:getCommande" + ns + "<_paramIdCommande_2>5</_paramIdCommande_2><_paramIdUser_2>42"
               "</_paramIdUser_2></NS1:getCommande>"),
      envelope("<NS1:getListCommandeUser" + ns + "<_paramIdUser_6>42</_paramIdUser_6><_paramFilter_6></_paramFilter_6>"
               "</NS1:getListCommandeUser>"),
      envelope("<NS1:getUser" + ns + "<_paramCleUser_11>key&amp;&lt;1&gt;</_paramCleUser_11></NS1:getUser>"),
      envelope("<NS1:addCommande" + ns + "<_paramidFichier_7>77</_paramidFichier_7><_paramCommandeRef_7>R1"
               "</_paramCommandeRef_7><_paramDateLivraison_7>2026-03-04</_paramDateLivraison_7>"
               "<_paramEtatCommande_7>New order</_paramEtatCommande_7><_paramComment_7>c\\'</_paramComment_7>"
               "<_paramidUser_7>42</_paramidUser_7><_paramlisteGroupe_7>7;8</_paramlisteGroupe_7>"
               "<_paramFilter_7>paramfilter UNUSE</_paramFilter_7></NS1:addCommande>"),
      envelope("<NS1:addFichier" + ns + "<_paramIdUser_9>42</_paramIdUser_9><_paramNomFichier_9>R1.trja"
               "</_paramNomFichier_9><_paramCheminFichier_9>upload/R1.trja</_paramCheminFichier_9>"
               "<_paramComment_9></_paramComment_9></NS1:addFichier>"),
      envelope("<NS1:CommandeExiste" + ns + "<_paramCommandeRef_13>R1</_paramCommandeRef_13><_paramIdUser_13>42"
               "</_paramIdUser_13></NS1:CommandeExiste>"),
      envelope("<NS1:sendMail" + ns + "<_paramFromAdr_16>a@x</_paramFromAdr_16><paramFromName_16>A"
               "</paramFromName_16><paramToAdr_16>b@y</paramToAdr_16><paramToName_16>B</paramToName_16>"
               "<paramSubject_16>S</paramSubject_16><paramMessage_16>M</paramMessage_16></NS1:sendMail>"),
  };
  const auto requetes = stub.requetes();
  ASSERT_EQ(requetes.size(), attendus.size());
  for (size_t i = 0; i < attendus.size(); ++i) {
    EXPECT_EQ(requetes[i].body, attendus[i]) << i;
    EXPECT_EQ(requetes[i].path, "/brevix/BrevixWS.php");
    EXPECT_EQ(requetes[i].header("Content-Type"), "text/xml; charset=UTF-8");
  }
  EXPECT_EQ(requetes[0].header("SOAPAction"), "\"getFichier\"");
  EXPECT_EQ(requetes[7].header("SOAPAction"), "\"sendMail\"");
}

TEST(BrevixEnvelopes, EveryOperationSendsItsWireNamesInOrder) {
  t_serviceStub stub{t_scenario{}};
  auto ws = lier(stub);
  using P = std::vector<std::string>;
  struct t_cas {
    std::string operation;
    std::function<void()> appel;
    P noms;
  };
  const auto mauvaisNombre = [&](auto f) {
    try {
      f();
    } catch (const EBrevixError&) {  // the stub's empty reply is no number: only the request counts here
    }
  };
  const std::vector<t_cas> cas = {
      {"canReadFichier", [&] { mauvaisNombre([&] { ws->canReadFichier("1", "2"); }); },
       P{"_paramIdFichier_4", "_paramIdUser_4"}},
      {"canReadCommande", [&] { mauvaisNombre([&] { ws->canReadCommande("1", "2"); }); },
       P{"_paramIdCommande_5", "_paramIdUser_5"}},
      {"getListGroupUser", [&] { ws->getListGroupUser("1"); }, P{"_paramIdUser_10"}},
      {"GetAssociatedFile", [&] { ws->GetAssociatedFile("1"); }, P{"_paramIdFichier_12"}},
      {"editCommande", [&] { ws->editCommande("1", "2", "3", "4", "5", "6", "7", "8", "9"); },
       P{"_paramidCommande_8", "_paramidFichier_8", "_paramCommandeRef_8", "_paramDateLivraison_8",
         "_paramDateLivraisonComfirme_8", "_paramEtatCommande_8", "_paramComment_8", "_paramidUser_8",
         "_paramlisteGroupe_8"}},
      {"getUserFromId", [&] { ws->getUserFromId(14); }, P{"_paramIdUser_14"}},
      {"IsAdmin", [&] { mauvaisNombre([&] { ws->IsAdmin(15); }); }, P{"_paramIdUser_15"}},
  };
  for (const auto& c : cas) {
    c.appel();
    const auto appels = stub.appels(c.operation);
    ASSERT_EQ(appels.size(), 1u) << c.operation;
    P noms;
    for (const auto& [nom, valeur] : brevix_stub::parametres(appels[0].body)) noms.push_back(nom);
    EXPECT_EQ(noms, c.noms) << c.operation;
    EXPECT_EQ(appels[0].header("SOAPAction"), "\"" + c.operation + "\"");
  }
  EXPECT_EQ(brevix_stub::parametres(stub.appels("getUserFromId")[0].body)[0].second, "14");
}

// ---- Replies

TEST(BrevixReplies, RecordsMapByElementName) {
  t_scenario s;
  s.retours["getCommande"] =
      "<nomUser>Ann</nomUser><CommandeRef>R9</CommandeRef><unknown>x</unknown><idCommande>5</idCommande>"
      "<dateLivraisonComfirme xsi:nil=\"true\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/>";
  s.retours["getUser"] = "<Cle>k</Cle><CodeUser>C</CodeUser><idUser>3</idUser><UserType>agent</UserType>";
  s.retours["CommandeExiste"] = " 12 ";
  t_serviceStub stub(s);
  auto ws = lier(stub);
  const auto c = ws->getCommande("5", "3");
  EXPECT_EQ(c->nomUser, "Ann");
  EXPECT_EQ(c->CommandeRef, "R9");
  EXPECT_EQ(c->idCommande, "5");
  EXPECT_EQ(c->dateLivraisonComfirme, "");
  const auto u = ws->getUser("k");
  EXPECT_EQ(u->idUser, "3");
  EXPECT_EQ(u->CodeUser, "C");
  EXPECT_EQ(u->UserType, "agent");
  EXPECT_EQ(ws->CommandeExiste("R9", "3"), 12);
  const auto liste = ws->getListCommandeUser("3", "");
  ASSERT_EQ(liste.size(), 2u);
  EXPECT_EQ(liste[1]->CommandeRef, "B7");
  EXPECT_EQ(liste[1]->nomUser, "Bob");
}

TEST(BrevixReplies, ListWithNoElementIsEmpty) {
  for (const std::string& brut :
       {brevix_stub::reponseSoap("getListCommandeUser", ""),
        std::string("<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                    "<e:Body><getListCommandeUserResponse/></e:Body></e:Envelope>")}) {
    t_scenario s;
    s.brutes["getListCommandeUser"] = {200, brut};
    t_serviceStub stub(s);
    EXPECT_TRUE(lier(stub)->getListCommandeUser("3", "").empty());
  }
}

TEST(BrevixReplies, FaultsAndBadRepliesRaiseOneReadableError) {
  const struct {
    const char* nom;
    testsupport::LoopbackHttpServer::Answer reponse;
    std::string message;
  } cas[] = {
      {"fault", {500, brevix_stub::fauteSoap("Unknown order"), false, "text/xml"},
       "The server reported an error on getCommande: Unknown order"},
      {"fault with 200", {200, brevix_stub::fauteSoap("Denied"), false, "text/xml"},
       "The server reported an error on getCommande: Denied"},
      {"http 500", {500, "Internal Server Error"}, "The order server answered getCommande with HTTP error 500."},
      {"malformed", {200, "<SOAP-ENV:Envelope><oops"}, "The server's reply to getCommande is not valid XML"},
      {"not soap", {200, "<html><body>maintenance</body></html>"},
       "The server's reply to getCommande is not a SOAP message."},
      {"no result", {200, "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body/></e:Envelope>"},
       "The server's reply to getCommande holds no result."},
      {"no record",
       {200, "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><r/></e:Body></e:Envelope>"},
       "The server's reply to getCommande holds no record."},
  };
  for (const auto& c : cas) {
    t_scenario s;
    s.brutes["getCommande"] = c.reponse;
    t_serviceStub stub(s);
    try {
      lier(stub)->getCommande("5", "3");
      ADD_FAILURE() << c.nom << ": no error";
    } catch (const EBrevixError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.nom << ": " << e.what();
    }
  }
}

TEST(BrevixReplies, NumberRepliesAreChecked) {
  t_scenario s;
  s.retours["CommandeExiste"] = "12abc";
  t_serviceStub stub(s);
  EXPECT_THROW(lier(stub)->CommandeExiste("R", "3"), EBrevixError);
}

TEST(BrevixReplies, ReplyOverTheCapIsRefused) {
  t_scenario s;
  s.brutes["getUser"] = {200, std::string(size_t(kTailleMaxReponseBrevix) + 1, 'x')};
  t_serviceStub stub(s);
  EXPECT_EQ(t_transportBrevix().TailleMaxReponse, 64 * 1024 * 1024);
  try {
    lier(stub)->getUser("k");
    ADD_FAILURE() << "no error";
  } catch (const EBrevixError& e) {
    EXPECT_NE(std::string(e.what()).find("larger than 67108864 bytes"), std::string::npos) << e.what();
  }
}

// ---- Binding

TEST(BrevixBinding, WsdlGivesEndpointAndNamespace) {
  // The WSDL sends the calls to a second path, to show that its address is used.
  t_scenario s;
  t_serviceStub stub(s);
  auto client = std::make_shared<t_clientSoap>(transportLocal());
  auto ws = GetBrevixWSPortType(true, "", client, stub.baseUrl());
  EXPECT_EQ(client->AdresseWSDL(), stub.baseUrl() + "BrevixWS.wsdl");
  EXPECT_TRUE(stub.requetes().empty());  // loaded at the first call
  EXPECT_EQ(ws->getUser("k")->idUser, "42");
  const auto requetes = stub.requetes();
  ASSERT_EQ(requetes.size(), 2u);
  EXPECT_EQ(requetes[0].method, "GET");
  EXPECT_EQ(requetes[0].path, "/brevix/BrevixWS.wsdl");
  EXPECT_EQ(requetes[1].path, "/brevix/BrevixWS.php");
  EXPECT_NE(requetes[1].body.find(std::string("xmlns:NS1=\"") + brevix_stub::kNamespaceStub + "\""),
            std::string::npos);
  EXPECT_EQ(client->Adresse(), stub.baseUrl() + "BrevixWS.php");
}

TEST(BrevixBinding, WithoutWsdlCallsGoToTheEndpoint) {
  auto client = std::make_shared<t_clientSoap>();
  GetBrevixWSPortType(false, "", client, "https://h/x/");
  EXPECT_EQ(client->Adresse(), "https://h/x/BrevixWS.php");
  EXPECT_EQ(client->Namespace(), kNamespaceBrevixParDefaut);
  GetBrevixWSPortType(false, "https://other/ws", client, "https://h/x/");
  EXPECT_EQ(client->Adresse(), "https://other/ws");
  EXPECT_NE(GetBrevixWSPortType(true, "", nullptr, "https://h/x/"), nullptr);
}

TEST(BrevixBinding, WsdlWithoutServiceOrPortOrBadXmlFails) {
  const struct {
    const char* nom;
    std::string wsdl;
    std::string message;
  } cas[] = {
      {"service", brevix_stub::wsdlStub("http://127.0.0.1:1/x", "OtherService"),
       "The service description has no port BrevixWSPortType in service BrevixWSService."},
      {"port", brevix_stub::wsdlStub("http://127.0.0.1:1/x", "BrevixWSService", "OtherPort"),
       "The service description has no port BrevixWSPortType in service BrevixWSService."},
      {"xml", "<definitions><service", "The server's service description is not valid XML"},
  };
  for (const auto& c : cas) {
    t_scenario s;
    s.wsdl = c.wsdl;
    t_serviceStub stub(s);
    try {
      lier(stub, true)->getUser("k");
      ADD_FAILURE() << c.nom;
    } catch (const EBrevixError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.nom << ": " << e.what();
    }
    EXPECT_EQ(stub.requetes().size(), 1u) << c.nom;  // no call after a bad WSDL
  }
}

// ---- Transport

TEST(BrevixTransport, PlainHttpOnlyWithTheLocalTestSetting) {
  t_serviceStub stub{t_scenario{}};
  t_transportBrevix strict = transportLocal();
  strict.AutoriserHttpTestLocal = false;
  try {
    lier(stub, true, strict)->getUser("k");
    ADD_FAILURE() << "http accepted";
  } catch (const EBrevixError& e) {
    EXPECT_STREQ(e.what(), "The server address must start with https://.");
  }
  EXPECT_TRUE(stub.requetes().empty());
  EXPECT_THROW(VerifierAdresseBrevix("ftp://h/", transportLocal()), EBrevixError);
  EXPECT_THROW(VerifierAdresseBrevix("", transportLocal()), EBrevixError);
  EXPECT_NO_THROW(VerifierAdresseBrevix("HTTPS://h/", strict));
}

TEST(BrevixTransport, TlsWithTheThrowawayCertificateOnly) {
  testsupport::TempFolder dossier;
  t_serviceStub stub(t_scenario{}, dossier.path().string());
  ASSERT_EQ(stub.baseUrl().rfind("https://127.0.0.1:", 0), 0u);
  t_transportBrevix t;
  t.DelaiMs = 3000;
  t.FichierCertificats = stub.server().certificateFile();
  EXPECT_EQ(lier(stub, true, t)->getUser("k")->idUser, "42");
  // Without trusting it, the certificate is refused before any request is read.
  const size_t avant = stub.requetes().size();
  t.FichierCertificats.clear();
  try {
    lier(stub, true, t)->getUser("k");
    ADD_FAILURE() << "untrusted certificate accepted";
  } catch (const EBrevixError& e) {
    EXPECT_NE(std::string(e.what()).find("certificate"), std::string::npos) << e.what();
  }
  EXPECT_EQ(stub.requetes().size(), avant);
}

TEST(BrevixTransport, RefusedConnectionAndSilentServer) {
  int port = 0;
  {
    testsupport::LoopbackHttpServer ferme({{200, ""}}, 0, 0);
    port = ferme.port();
  }
  auto client = std::make_shared<t_clientSoap>(transportLocal());
  auto ws = GetBrevixWSPortType(false, "", client, "http://127.0.0.1:" + std::to_string(port) + "/");
  try {
    ws->getUser("k");
    ADD_FAILURE() << "refused connection accepted";
  } catch (const EBrevixError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("The order server could not be reached: ", 0), 0u) << e.what();
  }
  t_scenario s;
  s.brutes["getUser"] = {200, "", true};
  t_serviceStub muet(s);
  t_transportBrevix court = transportLocal();
  court.DelaiMs = 300;
  try {
    lier(muet, false, court)->getUser("k");
    ADD_FAILURE() << "no time-out";
  } catch (const EBrevixError& e) {
    EXPECT_NE(std::string(e.what()).find("timed out"), std::string::npos) << e.what();
  }
}

}  // namespace brevix_ws_test
