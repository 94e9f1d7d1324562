// The agent commands on the real main window: the "New sail" submenu, the toolbar while
// the measurement windows are open, and the validation of a pair of sheets.

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure/window/UnitGestionPrisesCotesAgent.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/window/UnitBaseBateau.h"
#include "measure/window/UnitFormGeometryGvKwo.h"
#include "platform/streams.h"
#include "platform/system_folders.h"
#include "rig/bateau.h"
#include "sail_placement/tri_cordes.h"
#include "sail/element/ke_voileSk.h"
#include "scene/ancrage.h"
#include "scene/elt3d_complexe.h"
#include "viewer_app.h"

namespace agent_commands_test {

class AgentCommands : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    programme_ = folder / "program";
    documents_ = folder / "documents";
    std::filesystem::create_directories(programme_);
    // DocFolder.txt names the documents folder. It is written, and the program folder set, before
    // demarrer, so that both are in place during start-up.
    std::ofstream(programme_ + "/DocFolder.txt") << documents_ << "\n";
    SetDossierProgramme(programme_);
    demarrer();
    p().f_modeAgent = true;
  }
  void TearDown() override {
    ViewerFixture::TearDown();
    // The program folder is set through a free function and not on the fixture, so it is reset
    // here to keep it from reaching later tests.
    SetDossierProgramme("");
  }
  TFormTrimoraProjectViewer& p() { return *FormTrimoraProjectViewer(); }

  // A library whose mainsail definition names a mould, and a boat one.
  void bibliothequeAvecMoules() {
    for (const char* nom : {"Mainsail", "Boat"}) {
      auto s = std::make_unique<t_SailSpec>();
      s->f_Name = nom;
      // Only the sail definition gets the mould rule. Without this library, validation stops with
      // the "Missing mould data" message, as WithoutMouldRuleNoSheetIsBound expects.
      if (std::string(nom) != "Boat") {
        auto r = std::make_unique<t_SailElemLoadingRule>();
        r->f_ElemKind = kSailElemKindMould;
        s->f_ListeLoadingRules.Add(std::move(r));
      }
      p().f_document.ListeSailSpec()->Add(std::move(s));
    }
  }
  // Stands in for the placement and the adjuster: a new sail is appended to the boat.
  void adjusteurDouble() {
    p().f_document.f_ajusterCotesVoileBateau = [this](t_bateau& b, t_PriseCotesOD& pc, t_PriseCotesOD&, t_VoileSk* existante) {
      // Logs each call, so a test can check which sheets were adjusted and in what order. An
      // existing sail is returned as it is, which keeps a re-adjustment from adding a second one.
      ajustees_.push_back(pc.f_identificateur);
      if (existante) return existante;
      auto v = std::make_unique<t_VoileSk>();
      // The raw pointer is taken before ownership moves into the list element; afterwards v is
      // empty. The -1 leaves the sail without a link to a boat geometry.
      t_VoileSk* r = v.get();
      b.AjouterVoile(std::make_unique<t_elt_listeVoiles>(std::move(v), nullptr, -1, "", 0, 0, 1));
      return r;
    };
  }
  // Types a boat P and E, then validates the sail page from its estimates.
  void saisirEtValider(const char* P, const char* E) {
    // The measurement window must already exist, so TBXItemNewClick, OuvrirPriseCotesVoileCourante
    // or TBXItemEditCurrentSailClick comes first.
    TFormGeometryBoatKwo& fb = *p().f_fenetreCotesBateau;
    fb.Edit("LabeledEditP")->setText(P);
    fb.Edit("LabeledEditE")->setText(E);
    // The sail page is the last tab. The boat values are typed before going there because the
    // estimates requested below are made from them.
    fb.TabControlTop->setCurrentIndex(fb.TabControlTop->count() - 1);
    if (auto* gv = dynamic_cast<TFormGeometryGvKwo*>(fb.FormGeometryVoile())) {
      gv->RadioButtonSailMeasurements->click();
      gv->SpeedButtonEstimateMeasurement->click();
    }
    fb.TBXItemOk->click();
  }

  std::string programme_, documents_;
  std::vector<std::string> ajustees_;
};

TEST_F(AgentCommands, NewSailSubmenuListsTheTypesAndTheLibraryItem) {
  p().TBXSubmenuItemNewSailPopup();
  const QList<QAction*> items = p().TBXSubmenuItemNewSail->actions();
  // Five sail types, a separator and the library item.
  ASSERT_EQ(items.size(), 7);
  const char* legendes[] = {"Mainsail", "Genoa", "Asy / Gennaker / Code", "Symmetrical spinaker", "Gaff sail"};
  const char* hints[] = {"Mainsail", "Genoa", "Asy", "Spi", "Gaff vizad"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(items[i]->text().toStdString(), legendes[i]);
    EXPECT_EQ(items[i]->toolTip().toStdString(), hints[i]);
    EXPECT_EQ(items[i]->data().toInt(), i);
    EXPECT_TRUE(items[i]->isEnabled());
    EXPECT_FALSE(items[i]->icon().isNull()) << "each type has its picture";
  }
  // Pictures follow the tag: no two types look alike.
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 5; ++j)
      EXPECT_NE(items[i]->icon().pixmap(16, 16).toImage(), items[j]->icon().pixmap(16, 16).toImage()) << i << " " << j;
  EXPECT_TRUE(items[5]->isSeparator());
  EXPECT_FALSE(items[6]->icon().isNull());
  EXPECT_EQ(items[6]->text(), "Create new project from boat library");
  EXPECT_TRUE(items[6]->isEnabled());
  EXPECT_TRUE(std::filesystem::is_directory(p().GetDossierBibliotheque())) << "the missing folder is created";

  // A parent that is a file: the library folder cannot be made.
  const std::filesystem::path parent = std::filesystem::path(p().GetDossierBibliotheque()).parent_path();
  // With a plain file where the parent folder was, creating the library folder below it must fail.
  std::filesystem::remove_all(parent);
  std::ofstream(parent) << "x";
  p().TBXSubmenuItemNewSailPopup();
  // The list read earlier is a copy from before this second popup, so the item is fetched from the
  // menu again.
  QAction* bibliotheque = p().TBXSubmenuItemNewSail->actions().back();
  EXPECT_FALSE(bibliotheque->isEnabled());
  EXPECT_EQ(bibliotheque->toolTip().toStdString(),
            "TRJA library folder not found (" + p().GetDossierBibliotheque() + ")");
}

TEST_F(AgentCommands, OpenWindowsDisableTheToolbarsAndGiveEachStateBack) {
  // One action is disabled beforehand, so that closing the windows can be seen to restore each
  // former state rather than enable everything.
  p().TBXItemExcelExport->setEnabled(false);
  QAction* ouvrir = p().findChild<QAction*>("TBXItemOpenProject");
  ASSERT_TRUE(ouvrir);
  const bool ouvrirAvant = ouvrir->isEnabled();
  p().TBXItemNewClick(0);
  ASSERT_TRUE(p().f_fenetreCotesBateau);
  EXPECT_TRUE(p().f_fenetresCotesOuvertes) << "shown: the open callback ran";
  // Actions without an object name, such as separators, are left out of the check.
  for (QToolBar* b : {p().TBXToolbarFiles, p().TBXToolbarMisc})
    for (QAction* a : b->actions())
      if (!a->objectName().isEmpty()) { EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString(); }
  p().f_fenetreCotesBateau->close();
  EXPECT_FALSE(p().f_fenetresCotesOuvertes);
  EXPECT_FALSE(p().TBXItemExcelExport->isEnabled()) << "disabled before, disabled after";
  EXPECT_EQ(ouvrir->isEnabled(), ouvrirAvant);
}

TEST_F(AgentCommands, WithoutMouldRuleNoSheetIsBound) {
  adjusteurDouble();
  p().TBXItemNewClick(0);
  saisirEtValider("11", "4");
  const std::vector<std::string> textes = dialogs.texts();
  EXPECT_NE(std::find(textes.begin(), textes.end(), "Invalid library. Missing mould data. Please contact support."),
            textes.end());
  // The adjuster is not reached and no sail sheet is bound, yet a project exists afterwards and is
  // marked modified.
  EXPECT_TRUE(ajustees_.empty());
  ASSERT_TRUE(p().f_document.Projet());
  EXPECT_EQ(p().f_document.Projet()->GetPriseCotesGv(), nullptr);
  EXPECT_TRUE(p().f_document.ProjetMarqueModifie());
  p().f_fenetreCotesBateau->close();
}

TEST_F(AgentCommands, ValidationBuildsTheRigAndRecalculatesOnlyWhenTheBoatChanged) {
  bibliothequeAvecMoules();
  adjusteurDouble();
  // A rig element "boat" that is not a group gives way to an empty group.
  if (!p().f_document.Projet()) p().f_document.RemplacerProjet(std::make_unique<t_TrimoraViewerProject>());
  if (p().f_document.Projet()->f_bateaux->Count() == 0) p().f_document.Projet()->f_bateaux->ajouter(std::make_unique<t_bateau>());
  t_bateau& bateau = *p().f_document.Projet()->f_bateaux->get_bateau(0);
  // An anchor carrying the name "boat" occupies the place where validation expects a group.
  auto intrus = std::make_unique<t_Ancrage>();
  intrus->f_identificateur = "boat";
  bateau.Rig()->ajouter_element(std::move(intrus));

  p().TBXItemNewClick(0);
  saisirEtValider("11", "4");
  ASSERT_EQ(ajustees_, std::vector<std::string>{"Mainsail"});
  // Counts as well as finds: a second "boat" element would meet a non-null pointer and fail. The
  // cast after the loop then shows that the anchor was replaced by a group.
  t_element3D* repere = nullptr;
  for (int32_t i = 0; i < bateau.Rig()->NbEnfants(); ++i)
    if (bateau.Rig()->Enfant(i)->f_identificateur == "boat") {
      EXPECT_EQ(repere, nullptr) << "one boat element";
      repere = bateau.Rig()->Enfant(i);
    }
  EXPECT_TRUE(dynamic_cast<t_repere_cplx*>(repere));
  t_TrimoraViewerProject& projet = *p().f_document.Projet();
  ASSERT_EQ(projet.f_listePriseCotes->Count(), 2);
  // Sheet 0 belongs to sail 0, while the boat sheet belongs to no sail and gives -1.
  EXPECT_EQ(projet.GetIndiceVoileDePriseCotes(0), 0);
  EXPECT_TRUE(dynamic_cast<t_BoatGenOD*>(projet.f_listePriseCotes->get_PriseCotesOD(1)));
  EXPECT_EQ(projet.GetIndiceVoileDePriseCotes(1), -1);
  t_VoileSk* gv = bateau.liste_voiles().get_voileSk(0);
  EXPECT_EQ(gv->f_identificateur, "Mainsail");
  EXPECT_EQ(p().f_document.GetVoileCourante(), gv);
  EXPECT_TRUE(p().f_document.ProjetMarqueModifie());

  // Editing the only sail with another boat value asks nothing.
  dialogs.clear();
  // Emptied so that the next comparison sees only the calls made by this edit.
  ajustees_.clear();
  p().OuvrirPriseCotesVoileCourante(0);
  // P goes from 11 to 11.5, but there is no other sail to recalculate, so no message appears.
  saisirEtValider("11.5", "4");
  EXPECT_TRUE(dialogs.texts().empty());
  EXPECT_EQ(ajustees_, std::vector<std::string>{"Mainsail"});

  // A second sail, then a changed boat: the first is re-adjusted, the validated stays current.
  p().TBXItemNewClick(0);
  // Same boat values as before, so only the new sail is at stake. Its name is already taken, hence
  // the "Mainsail1" expected below.
  saisirEtValider("11.5", "4");
  ASSERT_EQ(bateau.liste_voiles().Count(), 2);
  t_VoileSk* seconde = bateau.liste_voiles().get_voileSk(1);
  EXPECT_EQ(seconde->f_identificateur, "Mainsail1");
  dialogs.clear();
  ajustees_.clear();
  p().SetVoileCourante(seconde, false);
  // Clears the modified mark, so the check at the end proves that this validation set it again.
  p().f_document.MarquerEnregistre();
  p().TBXItemEditCurrentSailClick();
  // P goes from 11.5 to 12 with two sails present, so the user is told and both are adjusted:
  // first the validated one, then the other.
  saisirEtValider("12", "4");
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{
                                 "You have modified the general boat measurements.\r\nAll the vizad will be "
                                 "recalculated."});
  EXPECT_EQ(ajustees_, (std::vector<std::string>{"Mainsail1", "Mainsail"}));
  EXPECT_EQ(p().f_document.GetVoileCourante(), seconde);
  EXPECT_TRUE(p().f_document.ProjetMarqueModifie());
  // Two sail sheets and one boat sheet, which both sails share.
  EXPECT_EQ(projet.f_listePriseCotes->Count(), 3);
}

TEST_F(AgentCommands, SpreadsheetTemplatesAreWrittenOnlyInsideTheTemporaryFolder) {
  const std::string temp = folder / "temp";
  config().Paths.TempFolder = temp;
  p().f_document.RemplacerProjet(std::make_unique<t_TrimoraViewerProject>());
  for (const char* nom : {"Mainsail", "Boat"}) {
    auto s = std::make_unique<t_SailSpec>();
    s->f_Name = nom;
    auto exp = std::make_unique<t_SailSpecExcelExport>();
    exp->f_Name = "Default";
    // One name is absolute and the other climbs out of its folder. Joined to the temporary folder,
    // "../t.csv" would land on the t.csv written below.
    exp->f_TemplateFileName = std::string(nom) == "Boat" ? "/tmp/boat.csv" : "../t.csv";
    exp->f_TemplateFile = std::make_unique<TMemoryStream>();
    exp->f_TemplateFile->WriteBuffer("a,b\r\n", 5);
    // The variable and the cell are paired by position in their two lists.
    exp->f_VariableNames.Add("v");
    exp->f_CellNames.Add("A1");
    s->f_ListeExcelExports.Add(std::move(exp));
    p().f_document.Projet()->f_sailSpecs->Add(std::move(s));
  }
  auto gv = std::make_unique<t_GvKwoOD>();
  // FindSailSpec searches the project's own list, so the definitions have to be added before the
  // sheets that point to them.
  gv->f_SailSpec = p().f_document.Projet()->f_sailSpecs->FindSailSpec("Mainsail");
  p().f_document.Projet()->AjouterPriseCotes(std::move(gv), -1);
  auto bateau = std::make_unique<t_BoatGenOD>();
  bateau->f_SailSpec = p().f_document.Projet()->f_sailSpecs->FindSailSpec("Boat");
  p().f_document.Projet()->AjouterPriseCotes(std::move(bateau), -1);
  // A witness file: if the export wrote to the path as given, "keep" would be gone.
  std::ofstream(folder / "t.csv") << "keep";
  p().TBXItemExcelExportClick();
  std::ifstream garde(folder / "t.csv");
  std::string contenu;
  garde >> contenu;
  EXPECT_EQ(contenu, "keep") << "nothing outside the temporary folder is replaced";
  // is_empty throws when the path does not exist, so a temporary folder that was never created
  // fails here too.
  EXPECT_TRUE(std::filesystem::is_empty(temp)) << "the copies are deleted";
  for (const std::string& t : dialogs.texts()) EXPECT_EQ(t.find("impossible to create"), std::string::npos) << t;
}

}  // namespace agent_commands_test

namespace agent_commands_test {

TEST_F(AgentCommands, LibraryProjectNeedsAModelFileInsideTheLibraryFolder) {
  const std::string dossier = p().GetDossierBibliotheque();
  std::filesystem::create_directories(dossier);
  t_BoatGenOD choisi;
  // Replaces the modal display: instead of waiting for a user, it fills in the result as if a boat
  // had been chosen and confirmed.
  p().f_services.f_afficherModal = [&choisi](QDialog& d) {
    auto& base = dynamic_cast<TFormBaseBateau&>(d);
    base.f_sortieOK = true;
    base.f_boatSelected = &choisi;
  };
  // The chosen boat has not been given a model file name yet, so the call ends in the error
  // checked below.
  p().NouveauProjetDepuisBibliotheque();
  ASSERT_FALSE(dialogs.entries().empty());
  EXPECT_EQ(dialogs.entries().back().caption, "Error");
  EXPECT_EQ(dialogs.entries().back().text,
            "The library does not contain any Brevix file for this boat.\r\n\r\nSelect another boat from the "
            "library or create a new project from scratch.");
  // A relative name that climbs out of the library folder and an absolute one: both are refused
  // with the file-not-found message, which repeats the name as it was given.
  for (const char* nom : {"../../x.trja", "/etc/x"}) {
    dialogs.clear();
    choisi.f_BrevixModelFilename = nom;
    // Queued before the call, because the answer must be ready when the dialog asks.
    dialogs.scriptAnswer(mrYes);
    p().NouveauProjetDepuisBibliotheque();
    ASSERT_FALSE(dialogs.texts().empty()) << nom;
    EXPECT_EQ(dialogs.texts().back(), std::string("Error! file not found: ") + nom);
  }
  // The window still points at the local boat, so the pointer is cleared before that boat is
  // destroyed.
  p().f_fenetreBaseBateau->f_boatSelected = nullptr;
}

}  // namespace agent_commands_test
