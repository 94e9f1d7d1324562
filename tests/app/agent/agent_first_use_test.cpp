// The agent build as a user first meets it: the library shipped beside the program turns
// agent mode on at start-up; with clicks and typing, a project made from the boat library
// gets a mainsail from its measurement sheet, and the sail is in the rig.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "document/sail_spec_library_file.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/window/UnitBaseBateau.h"
#include "measure/window/UnitFormGeometryBoatKwo.h"
#include "measure/window/UnitFormGeometryGeKwo.h"
#include "measure/window/UnitFormGeometryGvKwo.h"
#include "measure/window/UnitGestionPrisesCotesAgent.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_3d.h"
#include "rig/mat.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/geometry_adjustment.h"
#include "sail/element/sail_edges_measurements.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "sail/shape/ke_skeleton.h"
#include "scene/elt3d_complexe.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "platform/registry.h"
#include "platform/system_folders.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "support/agent_library_fixture.h"
#include "support/project_fixture.h"
#include "viewer_app.h"

namespace agent_first_use_test {

namespace fs = std::filesystem;

// Drives the viewer with mouse and key events, starting from a program folder laid out under the
// fixture's folder. SetUp stops before the viewer starts, so a test writes the library files it
// wants and then calls demarrer(), which has to come before p(). From there the helpers chain:
// choisirBateauBibliotheque opens a boat's project through choisirDansMenu, and voileEstimee adds
// a sail to it. Dialog hooks and scripted answers are installed ahead of the click that needs
// them, because the dialog comes up while that click is being handled. A failed ASSERT in a helper
// leaves just that helper, hence the ASSERT_NO_FATAL_FAILURE around several calls.
class PremierUsageAgent : public viewer_app::ViewerFixture {
protected:
  // Leaves the viewer unstarted, so that a test can still choose which library files lie in the
  // program folder.
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    programme_ = folder / "program";
    documents_ = folder / "documents";
    fs::create_directories(programme_);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // folder is announced as the program's. The documents folder is named here, not created.
    std::ofstream(programme_ / "DocFolder.txt") << documents_.string() << "\n";
    SetDossierProgramme(programme_.string());
  }
  // The viewer is checked before p() is used, since p() dereferences it without a test. The
  // measurement windows close while the viewer still exists, and the program folder is reset last
  // so that the next test does not inherit this one's.
  void TearDown() override {
    if (FormTrimoraProjectViewer() && p().f_fenetreCotesBateau) p().f_fenetreCotesBateau->close();
    ViewerFixture::TearDown();
    SetDossierProgramme("");
  }
  // Asks for the viewer on each call instead of keeping a reference, as one test frees the windows
  // and starts the viewer a second time. It must not be called before demarrer().
  TFormTrimoraProjectViewer& p() { return *FormTrimoraProjectViewer(); }

  // A click on the toolbar button of p_menu, then on the item named p_item of the menu it opens.
  void choisirDansMenu(QMenu* p_menu, const char* p_item) {
    // The button is reached through the menu's own action. A menu that is not on this toolbar
    // gives null, and the helper stops here.
    auto* bouton = qobject_cast<QToolButton*>(p().TBXToolbarFiles->widgetForAction(p_menu->menuAction()));
    ASSERT_NE(bouton, nullptr);
    bool clique = false;
    // Queued before the click, because a tool button that pops up its menu does not return until
    // the menu has closed. The zero timer fires inside that wait and picks the item; code placed
    // after the click would run too late.
    QTimer::singleShot(0, [&] {
      QMenu* ouvert = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!ouvert) return;
      // Items are matched by object name, so a changed caption does not break the tests.
      for (QAction* a : ouvert->actions())
        if (a->objectName() == p_item) {
          // Set before the click: it records that the item was found, not that its action
          // succeeded. The action may run a whole dialog before the click returns.
          clique = true;
          QTest::mouseClick(ouvert, Qt::LeftButton, {}, ouvert->actionGeometry(a).center());
          return;
        }
      // Without a matching item the menu has to be closed by hand, or the click that opened it
      // would go on waiting and the test would hang instead of failing.
      ouvert->close();
    });
    QTest::mouseClick(bouton, Qt::LeftButton);
    EXPECT_TRUE(clique) << p_item;
  }
  // Selects the field's text and types p_texte over it.
  static void taper(QLineEdit* p_champ, const char* p_texte) {
    ASSERT_NE(p_champ, nullptr);
    p_champ->setFocus();
    // Selecting everything first makes the first typed character replace the old value instead of
    // being inserted into it.
    QTest::keyClick(p_champ, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(p_champ, p_texte);
    // Leaving the field matters as much as the typing: a QLineEdit emits editingFinished when it
    // loses the focus, which is when a form can take the value over.
    QTest::keyClick(p_champ, Qt::Key_Tab);
  }

  // "New sail" > "Create new project from boat library": the boat searched by a word of its
  // name, clicked, "Select this boat", and "Yes" to load its project.
  void choisirBateauBibliotheque() {
    // Turned true by the last statement of the hook. It stays false both when the window never
    // came up and when an ASSERT left the hook early, as that ASSERT returns from the lambda
    // alone.
    bool modale = false;
    // Stands in for the modal run: the dialog is shown without blocking, worked through, and
    // control goes back to the viewer as if the user had finished with it.
    p().f_services.f_afficherModal = [&](QDialog& d) {
      // A cast to a reference throws std::bad_cast if some other dialog arrives, so the steps
      // below cannot run on the wrong window.
      auto& base = dynamic_cast<TFormBaseBateau&>(d);
      d.show();
      // Lets the window be shown and laid out before events are sent to its widgets.
      QApplication::processEvents();
      EXPECT_EQ(base.labelNbBoat->text().toStdString(), "0/1") << "the boats held, none listed yet";
      QTest::keyClicks(base.JvComboBoxNomBateau, "sample");
      QTest::mouseClick(base.ButtonLoad, Qt::LeftButton);
      QApplication::processEvents();
      QTreeWidget* liste = base.JvListViewBateau;
      ASSERT_EQ(liste->topLevelItemCount(), 1);
      EXPECT_EQ(base.labelNbBoat->text().toStdString(), "1/1");
      QTreeWidgetItem* bateau = liste->topLevelItem(0);
      EXPECT_EQ(bateau->text(0).toStdString(), testsupport::kAgentBoatName);
      // Item rectangles are in the coordinates of the tree's viewport, so the click goes to the
      // viewport and not to the tree itself.
      QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(bateau).center());
      EXPECT_TRUE(base.ButtonSelectBoat->isEnabled()) << "the clicked boat is selected";
      QTest::mouseClick(base.ButtonSelectBoat, Qt::LeftButton);
      modale = true;
    };
    // The answer has to be waiting before the menu item is picked, because the question is asked
    // while that click is still being handled.
    dialogs.scriptAnswer(mrYes);
    choisirDansMenu(p().TBXSubmenuItemNewSail, "TBXItemNewFromLibrary");
    EXPECT_TRUE(modale) << "the boat library window was shown";
    ASSERT_TRUE(p().f_document.Projet()) << "the boat project is open: " << testing::PrintToString(dialogs.texts());
    // Callers use the project and the current boat without testing them again, so both are
    // required here.
    ASSERT_TRUE(p().f_document.GetBateauCourant());
  }

  // A new sail of the "New sail" item p_item from the boat's values, as the README tells it:
  // "Sail measurements", "Estimate measurements", then "Next" up to "OK" and "OK".
  void voileEstimee(const char* p_item) {
    choisirDansMenu(p().TBXSubmenuItemNewSail, p_item);
    TFormGeometryBoatKwo* fb = p().f_fenetreCotesBateau;
    ASSERT_TRUE(fb && fb->isVisible());
    // The mainsail and genoa forms share this base, which carries the measurement radio button.
    // That lets one helper serve both sails.
    auto* fv = dynamic_cast<TFormGeometryVoile*>(fb->FormGeometryVoile());
    ASSERT_TRUE(fv);
    EXPECT_EQ(fb->TabControlTop->currentIndex(), kNbPagesBateau) << "the pair opens on the sail's page";
    QApplication::processEvents();
    ASSERT_TRUE(fv->RadioButtonSailMeasurements->isVisible());
    QTest::mouseClick(fv->RadioButtonSailMeasurements, Qt::LeftButton, {},
                      QPoint(8, fv->RadioButtonSailMeasurements->height() / 2));
    QApplication::processEvents();
    // The estimate button belongs to the two concrete forms and not to their base, so it is found
    // by trying each type. For any other form it stays null and the next ASSERT stops the helper.
    QPushButton* estimer = nullptr;
    if (auto* gv = dynamic_cast<TFormGeometryGvKwo*>(fv)) estimer = gv->SpeedButtonEstimateMeasurement;
    if (auto* ge = dynamic_cast<TFormGeometryGeKwo*>(fv)) estimer = ge->SpeedButtonEstimateMeasurement;
    ASSERT_TRUE(estimer && estimer->isVisible() && estimer->isEnabled());
    QTest::mouseClick(estimer, Qt::LeftButton);
    // The same button means "Next" on the earlier pages and "OK" on the last, so it is clicked
    // until the window goes. The limit of 8 clicks ends the loop if validation is refused and the
    // window stays open.
    for (int pages = 0; pages < 8 && fb->isVisible(); ++pages) QTest::mouseClick(fb->TBXItemOk, Qt::LeftButton);
    EXPECT_FALSE(fb->isVisible()) << "OK closes the pair";
  }

  // The library files go into programme_. The viewer learns of documents_ through DocFolder.txt.
  fs::path programme_, documents_;
};

// The counterpart of the other tests: the program folder holds nothing but DocFolder.txt, so
// neither the availability nor the mode itself may come on.
TEST_F(PremierUsageAgent, WithoutALibraryFileAgentModeStaysOff) {
  demarrer();
  EXPECT_FALSE(p().ModeAgentDisponible());
  EXPECT_FALSE(p().f_modeAgent);
}

// Starts the viewer twice on the same registry setting, first with a whole library file and then
// with a shortened one.
TEST_F(PremierUsageAgent, TheSettingNamesTheLibraryFileAndADamagedOneIsLeftOut) {
  testsupport::WriteAgentLibraryFiles(programme_);
  const fs::path autre = folder / "libraries/other.tsl";
  fs::create_directories(autre.parent_path());
  fs::copy_file(programme_ / kNomFichierBibliothequeSailSpec, autre);
  // With the file gone from the program folder, the setting is the one way left to reach a
  // library, so a success below cannot come from the default place.
  fs::remove(programme_ / kNomFichierBibliothequeSailSpec);
  {
    // The braces end the key's life before demarrer(), so the value is written and the key
    // released when the viewer starts.
    TRegistry reg(KEY_WRITE);
    ASSERT_TRUE(reg.OpenKey(std::string(kViewerRegistryPath) + kCleReglageAgent, true));
    reg.WriteString(kValeurFichierBibliothequeSailSpec, autre.string());
  }
  demarrer();
  EXPECT_EQ(p().FichierBibliothequeSailSpec(), autre.string());
  EXPECT_TRUE(p().ModeAgentDisponible());
  EXPECT_EQ(p().f_document.ListeSailSpec()->Count(), 3);
  // The first viewer is freed before the second starts. The setting is left alone, so the second
  // start meets the same path.
  LibererFenetres();

  // A file cut inside its entries: no library, no agent mode, and the program starts.
  const uintmax_t taille = fs::file_size(autre);
  // Cutting 100 bytes off the end keeps the file present and its beginning intact, so this is the
  // damaged case and not the missing one.
  fs::resize_file(autre, taille - 100);
  demarrer();
  EXPECT_FALSE(p().ModeAgentDisponible());
  // Both the definitions and the raw stream must be empty: nothing read before the damage was met
  // may remain.
  EXPECT_EQ(p().f_document.ListeSailSpec()->Count(), 0);
  EXPECT_EQ(p().f_document.StreamBibliotheque()->Size(), 0);
}

// Types P and E into the boat window and walks the tabs, where the README test below relies on the
// values from the library.
TEST_F(PremierUsageAgent, ANewProjectFromTheBoatLibraryGetsAMainsailFromItsSheet) {
  testsupport::WriteAgentLibraryFiles(programme_);
  demarrer();
  ASSERT_TRUE(p().ModeAgentDisponible()) << "the shipped library turns agent mode on";
  ASSERT_TRUE(p().f_modeAgent);
  EXPECT_EQ(p().f_document.ListeSailSpec()->f_LibraryName, "Trimora sample library");
  EXPECT_TRUE(fs::is_regular_file(fs::path(p().GetDossierBibliotheque()) / testsupport::kAgentBoatProject))
      << "the shipped boat project seeds the boat library";
  p().show();
  QApplication::processEvents();

  ASSERT_NO_FATAL_FAILURE(choisirBateauBibliotheque());
  // Counted once the boat's project is open, so this number is also the index the new sail will
  // get: with no sail before, the count becomes 1 and the sail stands at index 0.
  const int32_t voilesAvant = p().f_document.GetBateauCourant()->liste_voiles().Count();

  // "New sail" > "Mainsail": type the boat's P and E, estimate the sail from them, validate.
  choisirDansMenu(p().TBXSubmenuItemNewSail, "TBXItemNew0");
  TFormGeometryBoatKwo* fb = p().f_fenetreCotesBateau;
  ASSERT_TRUE(fb);
  ASSERT_TRUE(fb->isVisible());
  // 11 and 4 are also the values the library gives this boat, as the README test reads from its
  // boat sheet.
  taper(fb->Edit("LabeledEditP"), "11");
  taper(fb->Edit("LabeledEditE"), "4");
  EXPECT_EQ(fb->Edit("LabeledEditP")->text().toStdString(), "11");
  EXPECT_EQ(fb->Edit("LabeledEditE")->text().toStdString(), "4");
  QTabBar* onglets = fb->TabControlTop;
  // The sail's page follows the boat's pages (the library's parameter pages come after it).
  ASSERT_GT(onglets->count(), kNbPagesBateau);
  // The strict comparison above guarantees that this tab exists; tabRect gives a null rectangle
  // for an index out of range, and the click would then miss.
  QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(kNbPagesBateau).center());
  EXPECT_EQ(onglets->currentIndex(), kNbPagesBateau);
  auto* gv = dynamic_cast<TFormGeometryGvKwo*>(fb->FormGeometryVoile());
  ASSERT_TRUE(gv);
  QApplication::processEvents();
  ASSERT_TRUE(gv->RadioButtonSailMeasurements->isVisible());
  // On its round mark: the button is wider than its mark and caption.
  QTest::mouseClick(gv->RadioButtonSailMeasurements, Qt::LeftButton, {},
                    QPoint(8, gv->RadioButtonSailMeasurements->height() / 2));
  EXPECT_TRUE(gv->RadioButtonSailMeasurements->isChecked());
  QApplication::processEvents();
  ASSERT_TRUE(gv->SpeedButtonEstimateMeasurement->isVisible());
  ASSERT_TRUE(gv->SpeedButtonEstimateMeasurement->isEnabled());
  QTest::mouseClick(gv->SpeedButtonEstimateMeasurement, Qt::LeftButton);
  // "OK" walks a new sheet's remaining pages (the library's "Cloth" choice) before it
  // validates.
  for (int pages = 0; pages < 8 && onglets->currentIndex() < onglets->count() - 1; ++pages)
    QTest::mouseClick(fb->TBXItemOk, Qt::LeftButton);
  // The loop stops on the last tab without leaving it, so the validation comes from the single
  // click that follows.
  EXPECT_EQ(onglets->tabText(onglets->currentIndex()).toStdString(), "Misc.") << "the page of the cloth choice";
  QTest::mouseClick(fb->TBXItemOk, Qt::LeftButton);

  // The mainsail is in the rig, made from the library's mould, and current.
  t_bateau* bateau = p().f_document.GetBateauCourant();
  // Fetched after the validation instead of being kept from before it, so the checks look at the
  // boat as it is now.
  ASSERT_TRUE(bateau);
  ASSERT_EQ(bateau->liste_voiles().Count(), voilesAvant + 1)
      << testing::PrintToString(dialogs.texts());
  t_VoileSk* voile = bateau->liste_voiles().get_voileSk(voilesAvant);
  ASSERT_TRUE(voile);
  EXPECT_EQ(voile->f_identificateur, "Mainsail");
  EXPECT_EQ(voile->f_filename, testsupport::kAgentMainsailMould);
  EXPECT_EQ(p().f_document.GetVoileCourante(), voile);
  t_TrimoraViewerProject& projet = *p().f_document.Projet();
  // Sheets and sails are numbered separately, so the sail's index has to be turned into a sheet
  // index. It is required to be 0 or more because it then indexes the sheet list.
  const int32_t indiceFiche = projet.GetIndicePriseCotesDeVoile(voilesAvant);
  ASSERT_GE(indiceFiche, 0) << "the sheet is bound to the sail";
  EXPECT_EQ(projet.f_listePriseCotes->get_PriseCotesOD(indiceFiche)->typeVoile(), "Mainsail");
  EXPECT_TRUE(p().f_document.ProjetMarqueModifie());
}

// The sail's four corners in the boat's frame.
std::vector<t_vect3> coinsVoile(t_VoileSk& p_voile) {
  // The skeleton gives the corners in the sail's own frame, and the matrix carries them into the
  // boat's. The position is read as it stands, without being recomputed, so the result shows where
  // the viewer has put the sail.
  const t_triangle t = p_voile.skeleton()->GetTriangle();
  const t_mat44 position = p_voile.GetPositionMaillage3dSansReCalcul();
  std::vector<t_vect3> coins;
  // The order is relied on: the last check of the README test takes element 0 as the tack.
  for (const t_vect3& c : {t.amure, t.drisse, t.ecoute, t.corne}) {
    t_vect3 w{};
    TransformerPoint44(position, c, w);
    coins.push_back(w);
  }
  return coins;
}

TEST_F(PremierUsageAgent, TheReadmeStepsGiveTheLibraryBoatsRigAMainsailAndAGenoaWithoutAMessage) {
  testsupport::WriteAgentLibraryFiles(programme_);
  demarrer();
  ASSERT_TRUE(p().f_modeAgent);
  p().show();
  QApplication::processEvents();
  ASSERT_NO_FATAL_FAILURE(choisirBateauBibliotheque());

  // The library's row is in the project's boat sheet, and its rig stands in the view.
  t_TrimoraViewerProject& projet = *p().f_document.Projet();
  // Null both when the project has no boat sheet and when the sheet is of another type, so the one
  // ASSERT covers the two cases.
  const auto* feuille = dynamic_cast<const t_BoatGenOD*>(GetPriseCotesBateauProjet(&projet));
  ASSERT_TRUE(feuille) << "the boat sheet is made from the library";
  EXPECT_FLOAT_EQ(feuille->f_P, 11);
  EXPECT_FLOAT_EQ(feuille->f_E, 4);
  EXPECT_FLOAT_EQ(feuille->f_I, 12.5f);
  EXPECT_FLOAT_EQ(feuille->f_J, 4.2f);
  EXPECT_FLOAT_EQ(feuille->f_LP, 6.3f);
  EXPECT_EQ(feuille->f_type, testsupport::kAgentBoatName);
  t_bateau* bateau = p().f_document.GetBateauCourant();
  ASSERT_TRUE(bateau);
  EXPECT_EQ(p().FormVisu()->GetBateau(), bateau) << "the view shows the project's boat";
  auto* mat = dynamic_cast<t_Mat*>(bateau->Rig()->trouve_element("Mast", true));
  ASSERT_TRUE(mat) << "the mast is built";
  EXPECT_TRUE(mat->IsVisibleRecurse());
  const t_polygone_3d& face = mat->Getpoly3dFaceAvant();
  ASSERT_GT(face.Count(), 1);
  // Measures from one end of the mast's front line to the other; it must exceed the hoist of 11.
  EXPECT_GT(distance_3d(face.Items().front(), face.Items().back()), feuille->f_P)
      << "the mast stands above the mainsail's hoist";
  // Adds up the sheet's heights from the waterline to the top of the mast. It serves below as the
  // upper limit for the sails' corners.
  const float hauteurMat = feuille->f_WaterlineToDeckAtMastPos + feuille->f_RoofToDeckAtMastPos + feuille->f_BASRoof +
                           feuille->f_P + feuille->f_MainMaxLuffToTopMast;

  // The order counts: the checks below expect the mainsail at index 0 and the genoa at index 1.
  ASSERT_NO_FATAL_FAILURE(voileEstimee("TBXItemNew0"));
  ASSERT_NO_FATAL_FAILURE(voileEstimee("TBXItemNew1"));

  // Nothing to tell the user: the only message was the library's question.
  EXPECT_EQ(dialogs.texts().size(), 1u) << testing::PrintToString(dialogs.texts());
  // Looks at the windows themselves as well, to catch a message box that did not go through the
  // recorded dialogs.
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<QMessageBox*>(w) && w->isVisible()) << "no message window";
  // Both sails are drawn on their geometries, every corner above the deck and inside the rig.
  ASSERT_EQ(bateau->liste_voiles().Count(), 2);
  // The highest of the three deck heights, so a corner above it clears the deck at the mast, the
  // forestay and the stern alike.
  const float pont = std::max({feuille->f_WaterlineToDeckAtMastPos, feuille->f_WaterlineToDeckAtForestayPos,
                               feuille->f_WaterlineToDeckAtStern});
  for (int32_t i = 0; i < 2; ++i) {
    t_elt_listeVoiles& e = *bateau->liste_voiles().get_element(i);
    ASSERT_TRUE(e.VoileSk);
    const std::string nom = e.VoileSk->f_identificateur;
    EXPECT_EQ(nom, i == 0 ? "Mainsail" : "Genoa");
    // Required before the next line, which uses it as an index into the boat's geometries.
    ASSERT_GE(e.indiceTriBateau, 0) << nom << " stands on its sheet's geometry";
    EXPECT_TRUE(bateau->liste_triangu().get_element(e.indiceTriBateau)->f_aDessiner) << nom;
    for (const t_vect3& c : coinsVoile(*e.VoileSk)) {
      SCOPED_TRACE(nom + " corner " + testing::PrintToString(std::vector<float>{c[0], c[1], c[2]}));
      // Component 0 runs fore and aft from the mast, positive towards the bow, 1 is the height and
      // 2 the sideways offset. With J 4.2 and E 4, a corner must lie between -6 and 4.201 along
      // the boat and less than 2 from the centre line.
      EXPECT_GE(c[1], pont - 0.001f) << "above the deck line";
      EXPECT_LE(c[1], hauteurMat + 0.001f) << "below the masthead";
      EXPECT_LE(c[0], feuille->f_J + 0.001f) << "aft of the forestay's foot";
      EXPECT_GE(c[0], -1.5f * feuille->f_E) << "forward of the stern";
      EXPECT_LT(std::fabs(c[2]), 0.5f * feuille->f_E) << "near the centre line";
    }
  }
  // Each sail meets its sheet's estimated edges, measured as the sheet asks them (2 mm).
  for (int32_t i = 0; i < 2; ++i) {
    t_VoileSk* v = bateau->liste_voiles().get_voileSk(i);
    const t_PriseCotesOD* pc = projet.f_listePriseCotes->get_PriseCotesOD(projet.GetIndicePriseCotesDeVoile(i));
    ASSERT_TRUE(pc);
    const t_sailEdgesMeasurements e = pc->getSailEdgesMeasurements();
    // The rules are prepared first and then handed to the measurement with the same luff, leech,
    // foot and head settings. Measuring with other settings would compare lengths that are not
    // taken the same way.
    t_gaugeParameters regles(v);
    t_geometryAdjustment::BuildSailEdgeMeasurementRules(v, &regles, e.luffGeo, e.Mesures_iLt, 0, e.leechMode,
                                                        e.footMode, e.headGeo);
    const t_mesuresAretesVoile m = t_geometryAdjustment::GetSailEdgeMeasurements(
        v, &regles, e.luffGeo, e.Mesures_iLt, 0, e.leechMode, e.footMode, e.headGeo);
    SCOPED_TRACE(v->f_identificateur);
    EXPECT_NEAR(m.guindant, e.luffLength, 0.002f);
    EXPECT_NEAR(m.chute, e.leechLength, 0.002f);
    EXPECT_NEAR(m.bordure, e.footLength, 0.002f);
    EXPECT_NEAR(m.tetiere, e.headLength, 0.002f);
  }
  // The genoa stands forward of the mast, the mainsail aft of it.
  for (const t_vect3& c : coinsVoile(*bateau->liste_voiles().get_voileSk(0))) EXPECT_LE(c[0], 0.001f);
  EXPECT_GT(coinsVoile(*bateau->liste_voiles().get_voileSk(1))[0][0], 1.0f) << "the genoa's tack on the bow";
}

// The boat window's own library link, in the pair shown without waiting: "Yes" closes the
// window, and the boat's project opens with the library's values in its boat sheet.
TEST_F(PremierUsageAgent, TheBoatWindowsLibraryLinkOpensTheBoatsProjectWithItsValues) {
  testsupport::WriteAgentLibraryFiles(programme_);
  demarrer();
  ASSERT_TRUE(p().f_modeAgent);
  p().show();
  QApplication::processEvents();
  choisirDansMenu(p().TBXSubmenuItemNewSail, "TBXItemNew0");
  TFormGeometryBoatKwo* fb = p().f_fenetreCotesBateau;
  ASSERT_TRUE(fb && fb->isVisible());
  // No project is open yet, so the one found at the end can only come from the library link.
  ASSERT_FALSE(p().f_document.Projet());
  // Works the library window without blocking, as the modal hook does in
  // choisirBateauBibliotheque, but through the boat window's own hook.
  fb->f_montrerBibliotheque = [](TFormBaseBateau& base) {
    base.show();
    QApplication::processEvents();
    QTest::keyClicks(base.JvComboBoxNomBateau, "sample");
    QTest::mouseClick(base.ButtonLoad, Qt::LeftButton);
    QTreeWidget* liste = base.JvListViewBateau;
    ASSERT_EQ(liste->topLevelItemCount(), 1);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->topLevelItem(0)).center());
    QTest::mouseClick(base.ButtonSelectBoat, Qt::LeftButton);
  };
  // Queued before the link is clicked, since the question comes up during that click.
  dialogs.scriptAnswer(mrYes);
  QTest::mouseClick(fb->TBXLinkOpenBoatDialog, Qt::LeftButton);
  EXPECT_FALSE(fb->isVisible()) << "Yes closes the pair";
  // The project opens after the window has gone, not during the click, so pending events must run
  // before the project is looked for.
  QApplication::processEvents();
  ASSERT_TRUE(p().f_document.Projet()) << "the boat's project opens once the window is gone";
  EXPECT_TRUE(p().f_document.NomFichierProjet().empty()) << "a new project, named when saved";
  const auto* feuille = dynamic_cast<const t_BoatGenOD*>(GetPriseCotesBateauProjet(p().f_document.Projet()));
  ASSERT_TRUE(feuille);
  EXPECT_FLOAT_EQ(feuille->f_P, 11);
  EXPECT_FLOAT_EQ(feuille->f_I, 12.5f);
  ASSERT_TRUE(p().f_document.GetBateauCourant());
  EXPECT_NE(p().f_document.GetBateauCourant()->Rig()->trouve_element("Mast", true), nullptr);
}

}  // namespace agent_first_use_test
