// Projects measured with the mobile app, on the real main window: the forms become sheets,
// the answers fill the sail definition values, the media are downloaded into the download
// folder only, listed in the pictures menu, and only pictures and videos are opened.

#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QImage>
#include <QMenu>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/agent/mobile_projects.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "online/window/UnitFormAppProjects.h"
#include "app_records/UnitAppProjects.h"
#include "platform/streams.h"
#include "platform/system_folders.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "sail_placement/tri_cordes.h"
#include "support/loopback_http_server.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "viewer_app.h"

namespace agent_mobile_test {

namespace fs = std::filesystem;

// ---- App projects built in code

t_AppForm* ajouterForm(t_AppProject& p_projet, const std::string& p_type, const std::string& p_nom) {
  auto f = std::make_unique<t_AppForm>();
  // The id is the count before insertion plus one, so a project's forms are numbered 1, 2, 3 in
  // the order the test adds them.
  f->f_formId = p_projet.f_AppFormList.Count() + 1;
  f->f_projectFormId = f->f_formId;
  f->f_BrevixData = p_type;
  f->f_formName = p_nom;
  // The pointer is taken before the move, since f is empty once the list owns the form. Callers
  // get a non-owning pointer to the form held by the project.
  t_AppForm* r = f.get();
  p_projet.f_AppFormList.ajouterForm(std::move(f));
  return r;
}

// Builds both halves of an answer: a question stored in the form, and a response stored in the
// project's own list. The response points back to the form and the question, so p_form must belong
// to p_projet and outlive the response.
t_AppReponse* ajouterReponse(t_AppProject& p_projet, t_AppForm* p_form, const std::string& p_cle,
                             const std::string& p_valeur) {
  auto q = std::make_unique<t_AppQuestion>();
  q->f_questionId = p_form->f_listeQuestions.Count() + 1;
  // One key fills the name and both data fields, so a lookup through any of the three finds the
  // same answer.
  q->f_questionName = p_cle;
  q->f_brevixData = p_cle;
  q->f_brevixDataSansUnite = p_cle;
  t_AppQuestion* question = q.get();
  p_form->f_listeQuestions.ajouterQuestion(std::move(q));
  auto r = std::make_unique<t_AppReponse>();
  r->f_reponseId = p_projet.f_AppReponseList.Count() + 1;
  // The value is stored untrimmed, which lets tests pass " 12.5 " and check that the reader does
  // the trimming.
  r->f_value = p_valeur;
  r->f_appForm = p_form;
  r->f_appQuestion = question;
  t_AppReponse* reponse = r.get();
  p_projet.f_AppReponseList.ajouterReponse(std::move(r));
  return reponse;
}

// Returns the stored media so that a test can set its f_LocalFilename, which makes it look already
// downloaded. p_path is kept as given, including unsafe paths.
t_AppMedia* ajouterMedia(t_AppReponse* p_reponse, const std::string& p_path, const std::string& p_nom = "m") {
  auto m = std::make_unique<t_AppMedia>();
  m->f_path = p_path;
  m->f_mediaName = p_nom;
  t_AppMedia* r = m.get();
  p_reponse->f_listeMedias.ajouterMedia(std::move(m));
  return r;
}

// ASSERT_TRUE leaves this helper only, so a failed save marks the test as failed but the caller
// carries on. p_format decides the encoding whatever the extension, which lets a test write PNG
// bytes into a .txt file.
void ecrireImage(const std::string& p_fichier, const char* p_format) {
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(p_fichier), p_format)) << p_fichier;
}

std::string lireOctets(const std::string& p_fichier) {
  // Binary mode keeps the bytes unchanged on every platform. A file that cannot be opened gives an
  // empty string.
  std::ifstream f(p_fichier, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Every regular file under the folder.
std::set<std::string> fichiersSous(const fs::path& p_dossier) {
  std::set<std::string> r;
  std::error_code e;
  // The error_code overloads are used so that a missing folder gives an empty set instead of an
  // exception. An error met on the way stops the walk and keeps the files found so far.
  for (auto it = fs::recursive_directory_iterator(p_dossier, e); !e && it != fs::recursive_directory_iterator();
       it.increment(e))
    if (it->is_regular_file()) r.insert(it->path().string());
  return r;
}

// The service's media for the tests: the bytes of a small PNG picture whatever the path.
class ServiceMedias {
public:
  // Constructing the object redirects the app's transport to the loopback server, and the
  // destructor puts the earlier settings back. A test must therefore create it before the action
  // that downloads, and keep it alive until the downloads are over.
  ServiceMedias()
      : server_([this](const testsupport::LoopbackHttpServer::Request& r) { return repondre(r); }, "",
                /*p_maxRequests=*/50, /*p_timeLimitMs=*/20000),
        previous_(TransportAppProjects()) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const std::string fichier = (fs::temp_directory_path() / "agent_mobile_png.png").string();
    image.save(QString::fromStdString(fichier), "PNG");
    // The picture goes through a temporary file to get its encoded bytes. This is done before the
    // server's address is handed to the transport, so the first download already finds the body
    // filled.
    png_ = lireOctets(fichier);
    fs::remove(fichier);
    t_transportAppProjects t;
    t.AdresseService = server_.url("");
    t.AutoriserHttpTestLocal = true;
    t.DelaiMs = 5000;
    t.DelaiConnexionMs = 5000;
    DefinirTransportAppProjects(t);
  }
  ~ServiceMedias() { DefinirTransportAppProjects(previous_); }
  // Paths in the order the server received them. An empty result proves that no download was
  // attempted, which a check on the files alone could not show.
  std::vector<std::string> chemins() const {
    std::vector<std::string> r;
    for (const auto& q : server_.requests()) r.push_back(q.path);
    return r;
  }

private:
  testsupport::LoopbackHttpServer::Answer repondre(const testsupport::LoopbackHttpServer::Request&) const {
    testsupport::LoopbackHttpServer::Answer a;
    a.body = png_;
    a.contentType = "image/png";
    return a;
  }
  // Declared before server_ because the request handler reads it: members are destroyed in reverse
  // order, so the bytes outlive the server that answers with them.
  std::string png_;
  testsupport::LoopbackHttpServer server_;
  t_transportAppProjects previous_;
};

// Runs the real main window in agent mode inside the fixture's temporary folder. The project
// browser, the sail adjuster and the media opener are replaced by callbacks, so tests choose the
// input and read back what was opened or adjusted.
class AgentMobile : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    programme_ = folder / "program";
    documents_ = folder / "documents";
    fs::create_directories(programme_);
    fs::create_directories(documents_);
    // The documents folder is written and the program folder set before demarrer(), so both are in
    // place when the application starts.
    std::ofstream(programme_ + "/DocFolder.txt") << documents_ << "\n";
    SetDossierProgramme(programme_);
    demarrer();
    p().f_modeAgent = true;
    images()->setVisible(true);  // as the start-up routine shows it in agent mode
    // Replaces the real opener, so no external program is started. Returning true reports success,
    // and ouverts_ keeps the names in order for the tests to compare.
    p().f_services.f_ouvrirFichierMedia = [this](const std::string& f) {
      ouverts_.push_back(f);
      return true;
    };
  }
  void TearDown() override {
    // The window is torn down while the program folder is still set. The folder is a process-wide
    // setting, so it is cleared afterwards to keep it out of the next test.
    ViewerFixture::TearDown();
    SetDossierProgramme("");
  }
  // Dereferences the global window pointer, so it may be used only once demarrer() has created the
  // window.
  TFormTrimoraProjectViewer& p() { return *FormTrimoraProjectViewer(); }

  // The browser chooses the project the builder makes.
  void choisir(std::function<void(t_AppProject&)> p_construire) {
    // The builder is moved into the callback because the callback runs later, when the menu action
    // asks for a project. Reset() drops the content of the previous choice, so the action can be
    // repeated in one test. Returning true means a project was chosen; false stands for a
    // cancelled browser.
    p().f_services.f_choisirAppProjet = [c = std::move(p_construire)](t_AppProject& pv) {
      pv.Reset();
      c(pv);
      return true;
    };
  }
  // Genoa and boat definitions; the genoa's names a mould and has one parameter.
  void bibliotheque() {
    for (const char* nom : {"Genoa", "Boat"}) {
      auto s = std::make_unique<t_SailSpec>();
      s->f_Name = nom;
      // Only the genoa gets the loading rule and the "colour" parameter, so the boat definition
      // has no value to fill and its answers must end up elsewhere.
      if (std::string(nom) == "Genoa") {
        auto r = std::make_unique<t_SailElemLoadingRule>();
        r->f_ElemKind = kSailElemKindMould;
        s->f_ListeLoadingRules.Add(std::move(r));
        auto param = std::make_unique<t_SailSpecParam>();
        param->f_Name = "colour";
        param->f_Kind = kSailSpecKindTexte;
        s->f_ListeParams.Add(std::move(param));
      }
      p().f_document.ListeSailSpec()->Add(std::move(s));
    }
  }
  // Stands in for the placement and the adjuster: a new sail is appended to the boat.
  void ajusteurDouble() {
    p().f_document.f_ajusterCotesVoileBateau = [this](t_bateau& b, t_PriseCotesOD& pc, t_PriseCotesOD&, t_VoileSk* existante) {
      // Recorded before the early return, so validating a sheet whose sail already exists is
      // counted too.
      ajustees_.push_back(pc.f_identificateur);
      if (existante) return existante;
      auto v = std::make_unique<t_VoileSk>();
      // The raw pointer is taken before ownership passes to the boat's sail list, and is what the
      // caller receives as the adjusted sail.
      t_VoileSk* r = v.get();
      b.AjouterVoile(std::make_unique<t_elt_listeVoiles>(std::move(v), nullptr, -1, "", 0, 0, 1));
      return r;
    };
  }
  QAction* images() { return p().TBXSubmenuItemAppPictures->menuAction(); }
  std::string dossierMedias() { return p().DossierMediasApp(); }

  std::string programme_, documents_;
  // Identifiers of the validated sheets go into ajustees_, opened media files into ouverts_, both
  // in call order.
  std::vector<std::string> ouverts_, ajustees_;
};

// ---- Forms into sheets

TEST_F(AgentMobile, ABoatFormAndTwoGenoaFormsGiveThreeSheetsAndTheGaffFormIsIgnored) {
  bibliotheque();
  ajusteurDouble();
  choisir([](t_AppProject& a) {
    t_AppForm* bateau = ajouterForm(a, "Boat", "My boat");
    // This key matches no sheet field and no parameter, so its answer has to survive as text in
    // the boat's comment.
    ajouterReponse(a, bateau, "zz_marina", "North pier");
    // Spaces and capitals are deliberate: the form type must be matched after trimming and without
    // regard to case.
    t_AppForm* g1 = ajouterForm(a, " GENOA ", "Genoa 1");
    ajouterReponse(a, g1, "colour", "  Red ");
    // The second genoa has no answer of its own. Its "colour" must stay empty rather than pick up
    // "Red" from the first genoa or "Green" from the gaff form.
    ajouterForm(a, "genoa", "Genoa 2");
    t_AppForm* gaff = ajouterForm(a, "gaff", "Gaff");
    ajouterReponse(a, gaff, "colour", "Green");
  });
  const QAction* ouvrir = p().findChild<QAction*>("TBXItemOpenProject");
  // The state is saved rather than assumed, because the test checks that opening restores the
  // action to what it was, not that it is enabled.
  const bool ouvrirAvant = ouvrir->isEnabled();
  p().TBXItemOpenBrevixAppProjectClick();

  ASSERT_TRUE(p().f_document.Projet());
  const t_ListePriseCotesOD& feuilles = *p().f_document.Projet()->f_listePriseCotes;
  // Four forms give three sheets. The boat comes first, then the genoas in form order, which the
  // indexes below and the names Sail_1 and Sail_2 rely on.
  ASSERT_EQ(feuilles.Count(), 3);
  auto* bateau = dynamic_cast<t_BoatGenOD*>(feuilles.get_PriseCotesOD(0));
  ASSERT_TRUE(bateau);
  auto* g1 = dynamic_cast<t_GeKwoOD*>(feuilles.get_PriseCotesOD(1));
  auto* g2 = dynamic_cast<t_GeKwoOD*>(feuilles.get_PriseCotesOD(2));
  ASSERT_TRUE(g1 && g2);
  EXPECT_EQ(g1->f_identificateur, "Sail_1");
  EXPECT_EQ(g2->f_identificateur, "Sail_2");
  ASSERT_EQ(g1->f_SailSpecValues.Count(), 1);
  EXPECT_EQ(g1->f_SailSpecValues[0], "Red") << "the genoa's own answer, trimmed";
  ASSERT_EQ(g2->f_SailSpecValues.Count(), 1);
  EXPECT_EQ(g2->f_SailSpecValues[0], "") << "never the gaff form's answer";
  EXPECT_NE(bateau->f_COMMENT.find("zz_marina: North pier"), std::string::npos) << "unused answers go to the comment";
  EXPECT_EQ(ajustees_, (std::vector<std::string>{"Sail_1", "Sail_2"})) << "each sail sheet is validated";
  // Both sails come from the adjuster double, which appends one for a sheet without an existing
  // sail.
  EXPECT_EQ(p().f_document.Projet()->f_bateaux->get_bateau(0)->liste_voiles().Count(), 2);
  ASSERT_TRUE(p().FormVisu());
  EXPECT_EQ(p().FormVisu()->GetBateau(), p().f_document.Projet()->f_bateaux->get_bateau(0)) << "the new boat is shown";
  EXPECT_TRUE(p().f_document.ProjetMarqueModifie());
  for (const std::string& t : dialogs.texts()) EXPECT_EQ(t.find("does not contain any sail form"), std::string::npos);
  EXPECT_FALSE(p().f_fenetresCotesOuvertes);
  EXPECT_EQ(ouvrir->isEnabled(), ouvrirAvant) << "the toolbars are given back";
  EXPECT_FALSE(images()->isEnabled()) << "no answer has media or comments";
}

// One project that yields no sail, with the single message expected for it; nom only labels a
// failure.
struct t_casSansVoile {
  const char* nom;
  std::function<void(t_AppProject&)> construire;
  const char* message;
};

TEST_F(AgentMobile, ProjectsWithoutSailFormsSaySoAndKeepThePicturesMenuOff) {
  const std::vector<t_casSansVoile> cas = {
      {"no form", [](t_AppProject&) {}, "Empty project!"},
      {"boat and gaff",
       [](t_AppProject& a) {
         ajouterForm(a, "boat", "B");
         ajouterForm(a, "Gaff sail", "G");
       },
       "This project does not contain any sail form!"},
  };
  for (const t_casSansVoile& c : cas) {
    // Dialog texts accumulate, so they are cleared for the exact comparison below to see this
    // case's message alone.
    dialogs.clear();
    choisir(c.construire);
    p().TBXItemOpenBrevixAppProjectClick();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.message}) << c.nom;
    EXPECT_FALSE(images()->isEnabled()) << c.nom;
  }
  // A cancelled browser changes nothing.
  p().f_document.RemplacerProjet(nullptr);
  p().f_services.f_choisirAppProjet = [](t_AppProject&) { return false; };
  dialogs.clear();
  p().TBXItemOpenBrevixAppProjectClick();
  EXPECT_TRUE(dialogs.texts().empty());
  EXPECT_FALSE(p().f_document.Projet());
}

TEST_F(AgentMobile, SpecValuesComeFromEitherFormAndTheClearFlagEmptiesTheRest) {
  t_AppProject a;
  t_AppForm* voile = ajouterForm(a, "genoa", "G");
  t_AppForm* bateau = ajouterForm(a, "boat", "B");
  ajouterReponse(a, voile, "luff", " 12.5 ");
  ajouterReponse(a, bateau, "hull", "blue");
  // "luff" is answered in both forms on purpose: the sail form's 12.5 must win over the boat's 99.
  // "hull" exists only in the boat form, so it is found there, and "none" has no answer at all.
  ajouterReponse(a, bateau, "luff", "99");
  t_ListeSailSpecParam params;
  for (const char* nom : {"luff", "hull", "none"}) {
    auto prm = std::make_unique<t_SailSpecParam>();
    prm->f_Name = nom;
    params.Add(std::move(prm));
  }
  struct {
    bool vider;
    // The flag changes only the third value: with true the unanswered "none" becomes empty, with
    // false it keeps "old3". The answered values are replaced either way.
    std::vector<std::string> attendu;
  } cas[] = {{true, {"12.5", "blue", ""}}, {false, {"12.5", "blue", "old3"}}};
  for (const auto& c : cas) {
    // The list is filled in place, so each case starts from a fresh copy of the old values.
    TStringList valeurs;
    for (const char* v : {"old1", "old2", "old3"}) valeurs.Add(v);
    p().RemplirValeursSpecDepuisReponses(&params, valeurs, c.vider, voile, bateau, &a);
    EXPECT_EQ(valeurs.Lines(), c.attendu) << "clear " << c.vider;
  }
  // Three parameters meet a list of zero values: nothing may be written or appended, even though
  // two of the parameters have answers.
  TStringList courte;
  p().RemplirValeursSpecDepuisReponses(&params, courte, /*p_vider=*/false, voile, bateau, &a);
  EXPECT_EQ(courte.Count(), 0) << "a shorter list is never written past its end";
}

// ---- Media download

TEST_F(AgentMobile, TheDownloadQuestionCountsTheMediaAndTheFilesStayInTheDownloadFolder) {
  ServiceMedias service;
  choisir([](t_AppProject& a) {
    // The project id names the subfolder of the media folder, so the files are expected under
    // "42/".
    a.f_projectId = 42;
    t_AppForm* g = ajouterForm(a, "genoa", "Genoa");
    t_AppReponse* r = ajouterReponse(a, g, "luff", "11");
    ajouterMedia(r, "media/a.jpg");
    ajouterMedia(r, "../../../../outside.sh");
    ajouterMedia(r, "/etc/passwd");
    // The explicit length keeps the embedded zero byte; built from the literal alone, the string
    // would stop at "x".
    ajouterMedia(r, std::string("x\0y.png", 7));
  });
  // Files present before the action are set aside, so the loop below judges only those that the
  // download created.
  const std::set<std::string> avant = fichiersSous(folder.path());
  dialogs.scriptAnswer(mrYes);
  p().TBXItemOpenBrevixAppProjectClick();
  const std::vector<std::string> textes = dialogs.texts();
  ASSERT_FALSE(textes.empty());
  // The question counts all four media, including the paths that must not be written where they
  // point. The text is searched for among the dialogs because others may be shown too.
  EXPECT_NE(std::find(textes.begin(), textes.end(),
                      "Download all the pictures/videos associated to this project? (4 files)"),
            textes.end());
  EXPECT_TRUE(images()->isEnabled());
  const std::string dossier = dossierMedias() + "42/";
  for (const std::string& f : fichiersSous(folder.path())) {
    if (!avant.count(f)) {
      // rfind with start position 0 can match only at the beginning, so this is a prefix test:
      // result 0 means that the file lies under the project's folder.
      EXPECT_EQ(f.rfind(dossier, 0), 0u) << f << " is outside " << dossier;
    }
  }
  // First response and first media, both numbered from 1, with the extension taken from
  // "media/a.jpg".
  EXPECT_TRUE(fs::is_regular_file(dossier + "TempMedia_001_001.jpg"));
  EXPECT_FALSE(fs::exists(folder / "outside.sh"));
  const t_AppReponse* r = p().f_document.AppProjet()->f_AppReponseList.GetReponse(0);
  for (int32_t j = 0; j < r->f_listeMedias.Count(); ++j) {
    const std::string local = r->f_listeMedias.GetMedia(j)->f_LocalFilename;
    // An empty local name means the media was not downloaded, so the prefix is required only of
    // names that were filled in.
    if (!local.empty()) {
      EXPECT_EQ(local.rfind(dossier, 0), 0u) << local;
    }
  }
}

TEST_F(AgentMobile, OneMediaIsAskedForOneFileAndANoDownloadsNothing) {
  ServiceMedias service;
  choisir([](t_AppProject& a) {
    t_AppForm* g = ajouterForm(a, "mainsail", "Main");
    ajouterMedia(ajouterReponse(a, g, "luff", "11"), "media/a.jpg");
  });
  // The answer is queued before the click, because the dialog is asked while the action is
  // running.
  dialogs.scriptAnswer(mrNo);
  p().TBXItemOpenBrevixAppProjectClick();
  const std::vector<std::string> textes = dialogs.texts();
  EXPECT_NE(std::find(textes.begin(), textes.end(),
                      "Download all the pictures/videos associated to this project? (1 file)"),
            textes.end());
  EXPECT_TRUE(service.chemins().empty());
  // Refusing the download does not hide the media: the menu stays enabled because the answer still
  // has one to list.
  EXPECT_TRUE(images()->isEnabled());
}

TEST_F(AgentMobile, AMediaClickDownloadsUnderANameOfOursAndRefusesUnsafePaths) {
  ServiceMedias service;
  // The document's app project is filled directly, without the browser, so no download question is
  // asked and the media are fetched only when clicked.
  p().f_document.AppProjet()->f_projectId = 7;
  t_AppForm* g = ajouterForm(*p().f_document.AppProjet(), "genoa", "G");
  t_AppReponse* r = ajouterReponse(*p().f_document.AppProjet(), g, "luff", "1");
  ajouterMedia(r, "up/p.PNG");
  for (const std::string& chemin : {std::string("../x.png"), std::string("/abs/x.png"), std::string("a\0b.png", 7),
                                    std::string("http://elsewhere/x.png"), std::string("a/../../x.png")})
    ajouterMedia(r, chemin);

  p().OuvrirMediaApp(0, 0);
  // Built from the indexes and not from the media's own name; the extension keeps its capitals, as
  // in "up/p.PNG".
  const std::string attendu = dossierMedias() + "7/TempMedia_001_001.PNG";
  EXPECT_EQ(ouverts_, std::vector<std::string>{attendu});
  EXPECT_EQ(r->f_listeMedias.GetMedia(0)->f_LocalFilename, attendu);
  EXPECT_EQ(service.chemins(), std::vector<std::string>{"/up/p.PNG"});

  // Starts at 1 because media 0 is the valid one. The message ends without a name because these
  // media never received a local file.
  for (int32_t j = 1; j < r->f_listeMedias.Count(); ++j) {
    dialogs.clear();
    p().OuvrirMediaApp(0, j);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Error! File not found: "}) << j;
  }
  // The count is still the single request of media 0, so the refusals happened before the network
  // was reached.
  EXPECT_EQ(service.chemins().size(), 1u) << "an unsafe path is never requested";
  EXPECT_EQ(ouverts_.size(), 1u);
  // A response index past the end, a media index past the end and negative indexes must all return
  // without reading outside the lists.
  p().OuvrirMediaApp(3, 0);
  p().OuvrirMediaApp(0, 99);
  p().OuvrirMediaApp(-1, -1);
}

// ---- Opening a downloaded file

TEST_F(AgentMobile, OnlyPicturesAndVideosOfTheDownloadFolderAreOpened) {
  const std::string dossier = dossierMedias();
  fs::create_directories(dossier);
  ecrireImage(dossier + "x.jpg", "JPG");
  std::ofstream(dossier + "x.sh") << "#!/bin/sh\necho hi\n";
  std::ofstream(dossier + "x.desktop") << "[Desktop Entry]\nType=Application\nExec=sh\n";
  std::ofstream(dossier + "x.exe", std::ios::binary) << std::string("MZ\x90\0\3\0\0\0", 8) << std::string(120, '\0');
  // A script under a picture extension: the name alone would pass, so it is the content that must
  // refuse it.
  std::ofstream(dossier + "fake.jpg") << "#!/bin/sh\necho hi\n";
  // A real picture with a good extension, refused only because it lies outside the download
  // folder.
  ecrireImage((folder / "outside.png"), "PNG");

  t_AppForm* g = ajouterForm(*p().f_document.AppProjet(), "genoa", "G");
  t_AppReponse* r = ajouterReponse(*p().f_document.AppProjet(), g, "luff", "1");
  struct {
    std::string fichier;
    bool ouvert;
  } cas[] = {{dossier + "x.jpg", true},     {dossier + "x.sh", false},   {dossier + "x.desktop", false},
             {dossier + "x.exe", false},    {dossier + "fake.jpg", false}, {(folder / "outside.png"), false}};
  // Media are added in the order of the table, so media j belongs to cas[j]. The local name is
  // already set, so the click goes straight to the opening checks.
  for (const auto& c : cas) ajouterMedia(r, "unused.jpg")->f_LocalFilename = c.fichier;
  for (int32_t j = 0; j < int32_t(std::size(cas)); ++j) {
    dialogs.clear();
    ouverts_.clear();
    p().OuvrirMediaApp(0, j);
    if (cas[j].ouvert) {
      EXPECT_EQ(ouverts_, std::vector<std::string>{cas[j].fichier});
      EXPECT_TRUE(dialogs.texts().empty());
    } else {
      EXPECT_TRUE(ouverts_.empty()) << cas[j].fichier;
      EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Error! File type not allowed: " + cas[j].fichier});
    }
  }
  // A file that went away.
  fs::remove(dossier + "x.jpg");
  dialogs.clear();
  p().OuvrirMediaApp(0, 0);
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Error! File not found: " + dossier + "x.jpg"});
}

// Extension and content must both be those of a media file. The files are made so that each
// refusal has one cause: c.txt has the content without the extension, d.gif the extension without
// the content.
TEST(AgentMobileMedia, OpenCheckNeedsAMediaExtensionAndMediaContent) {
  testsupport::TempFolder dossier;
  ecrireImage(dossier / "a.png", "PNG");
  ecrireImage(dossier / "b.JPEG", "JPG");
  ecrireImage(dossier / "c.txt", "PNG");
  std::ofstream(dossier / "d.gif") << "not a picture at all";
  EXPECT_TRUE(MediaAppOuvrable(dossier / "a.png"));
  EXPECT_TRUE(MediaAppOuvrable(dossier / "b.JPEG"));
  EXPECT_FALSE(MediaAppOuvrable(dossier / "c.txt")) << "a picture under another extension";
  EXPECT_FALSE(MediaAppOuvrable(dossier / "d.gif")) << "the extension alone";
  EXPECT_FALSE(MediaAppOuvrable(dossier / "missing.png"));
  // A folder is not a regular file and must be refused too.
  EXPECT_FALSE(MediaAppOuvrable(dossier.path()));
}

TEST(AgentMobileMedia, MediaFilesAreNamedAfterTheirIndexesInsideTheFolder) {
  struct {
    int32_t id;
    std::string url, attendu;
  } cas[] = {
      {7, "https://s/a/b.JPG", "/d/7/TempMedia_001_012.JPG"},
      {-1, "https://s/a/b.mov", "/d/TempMedia_001_012.mov"},
      {0, "https://s/run.sh", "/d/0/TempMedia_001_012.bin"},
      {3, "https://s/../../etc/passwd", "/d/3/TempMedia_001_012.bin"},
      {3, "https://s/x.jpg/../y", "/d/3/TempMedia_001_012.bin"},
  };
  for (const auto& c : cas) EXPECT_EQ(FichierMediaApp("/d", c.id, 0, 11, c.url), c.attendu) << c.url;

  struct {
    std::string chemin;
    bool valide;
  } chemins[] = {{"a/b.jpg", true},      {"a..b/c.jpg", true},   {"", false},
                 {"../a.jpg", false},    {"a/../b.jpg", false},  {"a\\..\\b.jpg", false},
                 {"/a.jpg", false},      {"\\a.jpg", false},     {"http://x/a.jpg", false},
                 {"c:/a.jpg", false},    {std::string("a\0.jpg", 6), false}, {"a/..", false}};
  for (const auto& c : chemins) EXPECT_EQ(CheminMediaAppValide(c.chemin), c.valide) << c.chemin;
}

// ---- Pictures menu

TEST_F(AgentMobile, PicturesMenuListsCommentsAndMediaWithTheirTagsAndThumbnails) {
  const std::string dossier = dossierMedias();
  fs::create_directories(dossier);
  ecrireImage(dossier + "p.png", "PNG");
  t_AppProject& a = *p().f_document.AppProjet();
  t_AppForm* g = ajouterForm(a, "genoa", "Genoa");
  t_AppReponse* r0 = ajouterReponse(a, g, "Luff", "11.2");
  r0->f_comments = "Check the head";
  ajouterMedia(r0, "x.png", "First")->f_LocalFilename = dossier + "p.png";
  ajouterMedia(r0, "y.png", "Second");
  // This answer has index 1 and neither comment nor media, so it gets no submenu, but it still
  // counts in the numbering: the next submenu carries 2, not 1.
  ajouterReponse(a, g, "Foot", "4");  // nothing to show
  t_AppReponse* r2 = ajouterReponse(a, g, "Leech", "10");
  for (int32_t j = 0; j < 12; ++j) ajouterMedia(r2, "z.png");

  p().TBXSubmenuItemAppPicturesPopup();
  p().TBXSubmenuItemAppPicturesPopup();  // rebuilt, not appended
  const QList<QAction*> sous = p().TBXSubmenuItemAppPictures->actions();
  // Two popups must still give two submenus, which proves that the old entries are removed before
  // the new ones are added.
  ASSERT_EQ(sous.size(), 2);
  EXPECT_EQ(sous[0]->text(), "Genoa > Luff: 11.2");
  EXPECT_EQ(sous[0]->data().toInt(), 0);
  EXPECT_EQ(sous[1]->text(), "Genoa > Leech: 10");
  EXPECT_EQ(sous[1]->data().toInt(), 2);
  ASSERT_TRUE(sous[0]->menu() && sous[1]->menu());
  const QList<QAction*> items0 = sous[0]->menu()->actions();
  // The comment comes first, then the two media. A picture's number comes from its place among the
  // media, so the item after the comment is still "Picture 001".
  ASSERT_EQ(items0.size(), 3);
  EXPECT_EQ(items0[0]->text(), "Comment: Check the head");
  EXPECT_EQ(items0[0]->toolTip(), "Check the head");
  EXPECT_EQ(items0[0]->data().toLongLong(), 0);
  EXPECT_EQ(items0[1]->text(), "Picture 001");
  EXPECT_EQ(items0[1]->toolTip(), "First");
  EXPECT_EQ(items0[2]->text(), "Picture 002");
  EXPECT_EQ(items0[2]->data().toLongLong(), 1);
  const QImage vignette = items0[1]->icon().pixmap(kLargeurApercuApp, kHauteurApercuApp).toImage();
  // The centre pixel is read because the borders of a thumbnail may be black; red there shows that
  // the icon comes from p.png.
  ASSERT_FALSE(vignette.isNull());
  EXPECT_EQ(QColor(vignette.pixel(vignette.width() / 2, vignette.height() / 2)), QColor(Qt::red));
  const QList<QAction*> items2 = sous[1]->menu()->actions();
  ASSERT_EQ(items2.size(), 12);
  EXPECT_EQ(items2[11]->text(), "Picture 012");
  // The tag packs both indexes as response * 10000 + media: response 2 and media 11 give 20011.
  // The click needs it to find the media again.
  EXPECT_EQ(items2[11]->data().toLongLong(), 2 * 10000 + 11);

  items0[0]->trigger();
  ASSERT_FALSE(dialogs.entries().empty());
  EXPECT_EQ(dialogs.entries().back().text, "Check the head");
  EXPECT_EQ(dialogs.entries().back().caption, "Comment");
  // The file is already local, so triggering the item opens it with no service set up in this
  // test.
  items0[1]->trigger();
  EXPECT_EQ(ouverts_, std::vector<std::string>{dossier + "p.png"});
}

TEST(AgentMobileMedia, ThumbnailsAreCentredOnBlackAndScaledToFit) {
  QImage large(100, 50, QImage::Format_RGB32);
  large.fill(Qt::red);
  // The width limits the scale: 64 / 100 = 0.64 gives a height of 32, leaving (48 - 32) / 2 = 8
  // black rows above and below. Rows 3 and 44 are in the bands, row 24 in the picture.
  const QImage v1 = VignetteMediaApp(large, 64, 48);  // 64 x 32 from y = 8
  ASSERT_EQ(v1.size(), QSize(64, 48));
  EXPECT_EQ(QColor(v1.pixel(32, 3)), QColor(Qt::black));
  EXPECT_EQ(QColor(v1.pixel(32, 44)), QColor(Qt::black));
  EXPECT_EQ(QColor(v1.pixel(0, 24)), QColor(Qt::red));
  EXPECT_EQ(QColor(v1.pixel(63, 24)), QColor(Qt::red));
  QImage haute(10, 40, QImage::Format_RGB32);
  haute.fill(Qt::red);
  // Here the height limits the scale: 48 / 40 = 1.2 gives a width of 12, and (64 - 12) / 2 = 26.
  // Columns 26 to 37 are red, so 20 and 43 fall on black.
  const QImage v2 = VignetteMediaApp(haute, 64, 48);  // 12 x 48 from x = 26
  EXPECT_EQ(QColor(v2.pixel(20, 24)), QColor(Qt::black));
  EXPECT_EQ(QColor(v2.pixel(43, 24)), QColor(Qt::black));
  EXPECT_EQ(QColor(v2.pixel(32, 0)), QColor(Qt::red));
  EXPECT_EQ(QColor(v2.pixel(32, 47)), QColor(Qt::red));
  // A null picture still gives a full-size black thumbnail, so the caller needs no special case.
  EXPECT_EQ(QColor(VignetteMediaApp(QImage(), 64, 48).pixel(32, 24)), QColor(Qt::black));
}

TEST(AgentMobileMedia, FormTypesAndLabels) {
  EXPECT_EQ(MinusculeTrim("  GeNoa \t"), "genoa");
  for (const char* t : {"mainsail", " Genoa", "ASY", "spi "}) EXPECT_TRUE(EstTypeFormVoileApp(t)) << t;
  // The whole trimmed word must match: "genoas" is refused although it begins with a sail type,
  // and so is the empty type.
  for (const char* t : {"boat", "gaff", "Gaff sail", "", "genoas"}) EXPECT_FALSE(EstTypeFormVoileApp(t)) << t;
  EXPECT_EQ(LibelleMediaApp(0), "Picture 001");
  EXPECT_EQ(LibelleMediaApp(11), "Picture 012");
  // Three digits are a minimum width, not a limit: larger numbers are written in full.
  EXPECT_EQ(LibelleMediaApp(9999), "Picture 10000");
}

// ---- Bad input

TEST_F(AgentMobile, TenThousandMediaOpenAndListWithoutTrouble) {
  choisir([](t_AppProject& a) {
    t_AppForm* g = ajouterForm(a, "spi", "Spi");
    t_AppReponse* r = ajouterReponse(a, g, "luff", "9");
    // With 10000 media in response 0 the tags run from 0 to 9999, the largest range that response
    // * 10000 + media can hold before reaching the tags of response 1.
    for (int32_t j = 0; j < 10000; ++j) ajouterMedia(r, "m/" + std::to_string(j) + ".jpg");
  });
  dialogs.scriptAnswer(mrNo);
  p().TBXItemOpenBrevixAppProjectClick();
  const std::vector<std::string> textes = dialogs.texts();
  EXPECT_NE(std::find(textes.begin(), textes.end(),
                      "Download all the pictures/videos associated to this project? (10000 files)"),
            textes.end());
  ASSERT_TRUE(images()->isEnabled());
  p().TBXSubmenuItemAppPicturesPopup();
  const QList<QAction*> sous = p().TBXSubmenuItemAppPictures->actions();
  ASSERT_EQ(sous.size(), 1);
  const QList<QAction*> items = sous[0]->menu()->actions();
  ASSERT_EQ(items.size(), 10000);
  EXPECT_EQ(items.back()->text(), "Picture 10000");
}

TEST_F(AgentMobile, OpeningAProjectFileResetsTheAppProjectAndDisablesThePicturesMenu) {
  choisir([](t_AppProject& a) {
    t_AppForm* g = ajouterForm(a, "genoa", "G");
    // A comment without any media is enough to enable the menu, and with no media there is no
    // download question to script an answer for.
    ajouterReponse(a, g, "luff", "9")->f_comments = "note";
  });
  p().TBXItemOpenBrevixAppProjectClick();
  ASSERT_TRUE(images()->isEnabled());
  // An unreadable file changes nothing of what is open.
  TMemoryStream illisible;
  illisible.WriteBuffer("not a project", 13);
  p().OuvrirProjet("x.trj", &illisible, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/false);
  EXPECT_TRUE(images()->isEnabled());
  EXPECT_EQ(p().f_document.AppProjet()->f_AppFormList.Count(), 1);
  // A project read takes their place.
  TMemoryStream projet;
  t_TrimoraViewerProject().SaveToStream(projet, kVersionProjetProgramme, /*p_includeHiddenMeshes=*/true, "28082025",
                                        "", rtSingle);
  // Saving leaves the position after the written bytes, so the stream is rewound for the project
  // to be read from its first byte.
  projet.SetPosition(0);
  // A return of 0 means the project was read. Only then is the app project emptied, unlike after
  // the unreadable stream above.
  ASSERT_EQ(p().OuvrirProjet("y.trj", &projet, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/false), 0);
  EXPECT_FALSE(images()->isEnabled());
  EXPECT_EQ(p().f_document.AppProjet()->f_AppFormList.Count(), 0);
}

TEST_F(AgentMobile, TheBrowsersLastLoginComesFromTheSettingsAndGoesBack) {
  // SetUp has already started the program, so its windows are freed and it is started again with
  // the new login in the settings.
  LibererFenetres();
  config().BrevixMobile.LastLoginUsed = "ann";
  demarrer();
  ASSERT_TRUE(p().f_selectionApp);
  EXPECT_EQ(p().f_selectionApp->LastLogin, "ann");
  p().f_selectionApp->LastLogin = "bob";
  // Destroying the form is the step that writes the login back to the settings, so it is called
  // directly before they are checked.
  p().FormDestroy();
  EXPECT_EQ(config().BrevixMobile.LastLoginUsed, "bob");
}

}  // namespace agent_mobile_test
