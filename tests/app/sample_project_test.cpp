// The sample project opened through the main window: the command line's road and its
// render, a boat lying far from the origin framed, the sail chart window, the web
// presentation window and a rotating series set in the screenshot options window.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QEventLoop>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "config/hote_logiciel.h"
#include "app/viewer_windows.h"
#include "document/mesure_3d.h"
#include "config/settings_view.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/ke_rotations.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/gl_headless.h"
#include "platform/dialogs.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "rig/rig_configurateur.h"
#include "sail/element/ke_voileSk.h"
#include "scene/cable.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_block.h"
#include "support/pictures.h"
#include "support/project_fixture.h"
#include "view2d/UnitFormSailChart.h"
#include "chart/UnitSailChart.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/form_3d_screenshot_options.h"
#include "view3d/form_web_presentation.h"
#include "view3d/visionneuse3d.h"
#include "viewer_app.h"

namespace sample_project_test {

// Rendu's indexing and rendre() both rely on this size: one frame is 320 x 240 pixels of 4 bytes,
// 307200 bytes. A view painted at another size would be read with the wrong row stride.
constexpr int kLargeurRendu = 320, kHauteurRendu = 240;

// A frame read back from the 3D view, bottom row first.
struct Rendu {
  // Four bytes per pixel, rows one after the other without padding. pixel(10, 2) therefore points
  // at byte (2 * 320 + 10) * 4 = 2600. There is no bounds check, so x must stay under 320 and y
  // under 240.
  std::vector<uint8_t> octets;
  const uint8_t* pixel(int x, int y) const { return &octets[(size_t(y) * kLargeurRendu + size_t(x)) * 4]; }
  // The background is a vertical gradient: a pixel unlike its row's first one is drawn.
  bool dessine(int x, int y) const {
    // The reference is column 0 of the same row, so that column has to show background for the row
    // to be judged correctly. Alpha is left out. The tolerance absorbs small colour differences:
    // channels off by 2, 1 and 3 add up to 6 and still count as background, 7 counts as drawn.
    const uint8_t *p = pixel(x, y), *bord = pixel(0, y);
    return std::abs(p[0] - bord[0]) + std::abs(p[1] - bord[1]) + std::abs(p[2] - bord[2]) > 6;
  }
  // Both corners are included, which is why whole-frame callers pass the width and height minus
  // one.
  int dessines(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (dessine(x, y)) ++n;
    return n;
  }
  void sauver(const std::string& p_nom) const {
    QImage image(kLargeurRendu, kHauteurRendu, QImage::Format_RGBA8888);
    for (int y = 0; y < kHauteurRendu; ++y)
      for (int x = 0; x < kLargeurRendu; ++x) {
        const uint8_t* p = pixel(x, y);
        // OpenGL rows start at the bottom and QImage rows at the top, so row 0 of the frame goes
        // to image row 239. Alpha is forced to 255 so that the picture is opaque whatever the
        // frame buffer held.
        image.setPixel(x, kHauteurRendu - 1 - y, qRgba(p[0], p[1], p[2], 255));
      }
    std::filesystem::create_directories(TRIMORA_TEST_WORK_DIR);
    image.save(QString::fromStdString(std::string(TRIMORA_TEST_WORK_DIR) + "/" + p_nom), "PNG");
  }
};

class ProjetExemple : public viewer_app::ViewerFixture {
protected:
  // The element kinds are registered before the application starts and before any project is read.
  // The loading timer is stopped so that tests calling ouvrir() do not also get an opening from it
  // when they run the event loop; the command line test starts it again itself.
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    demarrer();
    fenetre().TimerFileLoading->stop();
  }

  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  TFormVisuSkeleton& visu() { return *fenetre().FormVisu(); }
  // Writes the sample under the fixture's folder and returns its path. The check is not fatal:
  // after a failed write the path is still returned, and the caller's own assertion on the opening
  // decides whether the test goes on.
  std::string exemple(const std::string& p_nom, const testsupport::SampleProjectOptions& p_options = {}) {
    const std::string chemin = folder / ("exemples/" + p_nom);
    EXPECT_TRUE(testsupport::WriteSampleProject(chemin, p_options));
    return chemin;
  }
  // Returns the document's opening code, which the callers compare with kOuvertureOk or 0. With a
  // project already loaded, a test that needs a given outcome scripts the dialog's answer first:
  // mrYes adds the new project, mrNo replaces the old one.
  int32_t ouvrir(const std::string& p_chemin) {
    return fenetre().OuvrirProjet(p_chemin, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/true);
  }
  // The docked view drawn headless at the render size, as it stands.
  Rendu rendre() {
    // The size is set before painting so that the frame read back has the dimensions Rendu indexes
    // with. Paint() is called directly, so no visible window or event loop is needed.
    visu().SetTailleVue(kLargeurRendu, kHauteurRendu);
    TVisionneuse3D& v = visu().Visionneuse3DSkeleton();
    v.Paint();
    v.makeCurrent(true);
    Rendu r;
    // The cast is unchecked: the view's device handle must be the headless context. The pixels are
    // read while the context is current, between the two makeCurrent calls.
    if (auto* contexte = static_cast<HeadlessGlContext*>(v.hdc())) r.octets = contexte->readPixels();
    v.makeCurrent(false);
    EXPECT_EQ(r.octets.size(), size_t(kLargeurRendu) * kHauteurRendu * 4);
    // After a short or missing read the failure is already recorded above. Resizing keeps every
    // later pixel() call inside the buffer, so the test ends with a failed check instead of an
    // out-of-range access.
    r.octets.resize(size_t(kLargeurRendu) * kHauteurRendu * 4);
    return r;
  }
  // Runs a real event loop for the given time, so timers and queued events are handled. A plain
  // sleep would block them.
  static void tourner(int p_ms) {
    QEventLoop boucle;
    QTimer::singleShot(p_ms, &boucle, &QEventLoop::quit);
    boucle.exec();
  }

  testsupport::QtPictureDecoder images;
};

TEST_F(ProjetExemple, TheCommandLineOpensTheSampleWithItsFirstSailCurrentAndDrawsBothSails) {
  const std::string chemin = exemple("sample.trj");
  // The arguments are put in place before the timer starts, because the opening happens when it
  // fires. The 600 ms wait has to cover both the timer's delay and the loading itself.
  fenetre().f_arguments = {chemin};
  fenetre().TimerFileLoading->start();
  tourner(600);
  ASSERT_NE(fenetre().f_document.Projet(), nullptr);
  t_bateau* bateau = fenetre().f_document.GetBateauCourant();
  ASSERT_NE(bateau, nullptr);
  ASSERT_EQ(bateau->liste_voiles().Count(), 2);
  ASSERT_NE(fenetre().f_document.GetVoileCourante(), nullptr);
  EXPECT_EQ(fenetre().f_document.GetVoileCourante()->f_identificateur, "MAIN");
  EXPECT_EQ(visu().GetBateau(), bateau);
  const Rendu r = rendre();
  r.sauver("sample_project_main_window.png");
  // The threshold is 76800 / 200 = 384 pixels: enough to tell a drawn scene from an empty
  // background without depending on its exact shape.
  EXPECT_GT(r.dessines(0, 0, kLargeurRendu - 1, kHauteurRendu - 1), kLargeurRendu * kHauteurRendu / 200);
  // An opening from the command line, with nothing loaded before it, must ask and report nothing.
  EXPECT_TRUE(dialogs.entries().empty());
}

// The window's document is the program host: the libraries see its current boat, sail and
// rules, and the sail the user makes current.
TEST_F(ProjetExemple, TheLibrariesAskTheWindowsDocumentWhatIsCurrent) {
  ASSERT_EQ(ouvrir(exemple("sample.trj")), t_documentProjet::kOuvertureOk);
  t_documentProjet& document = fenetre().f_document;
  // Addresses are compared, not contents: the host has to be this very document object, so that a
  // change made through the window is seen at once by the libraries.
  EXPECT_EQ(&HoteLogiciel(), &document);
  // The current list of sails is the boat itself, handed out under another type.
  EXPECT_EQ(HoteLogiciel().GetCurrentListeVoiles(), document.GetBateauCourant());
  EXPECT_EQ(HoteLogiciel().GetCurrentGaugeParameters(), document.GetCurrentGaugeParameters());
  ASSERT_NE(HoteLogiciel().GetCurrentVoileSk(), nullptr);
  EXPECT_EQ(HoteLogiciel().GetCurrentVoileSk()->f_identificateur, "MAIN");
  // The sample's sails keep their file order: index 0 is MAIN, index 1 is GENOA. Other tests below
  // rely on the same indices.
  t_VoileSk* genoa = document.GetBateauCourant()->liste_voiles().get_voileSk(1);
  fenetre().SetVoileCourante(genoa, false);
  EXPECT_EQ(HoteLogiciel().GetCurrentVoileSk(), genoa);
  EXPECT_EQ(visu().GetVoileSk(), genoa) << "the view follows the document";
}

// The steps of an opening ask the view for rebuilds and repaints many times over (the
// emptied display, the boat, the options, the sun window, the current sail and its
// framing): the view rebuilds once and paints once when it shows, never while hidden.
TEST_F(ProjetExemple, OpeningRebuildsTheSceneOnceAndPaintsOnceOnlyWhenTheViewShows) {
  // Each case opens a new file in the same window and compares counters before and after, so the
  // cases run in sequence on one shared view. One rebuild is expected even when the window is
  // hidden; the number of paints is what depends on visibility.
  struct Cas {
    const char* nom;
    bool montree;
    bool ombres;
    int peintures;
  };
  const Cas cas[] = {
      {"hidden", false, false, 0},
      {"shown", true, false, 1},
      {"shown_shadows", true, true, 1},
      // The second opening replaces a project that is drawn.
      {"shown_again", true, false, 1},
  };
  TVisionneuse3D& v = visu().Visionneuse3DSkeleton();
  // Done before any counter is read, so that nothing the resize triggers is charged to an opening.
  visu().SetTailleVue(kLargeurRendu, kHauteurRendu);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    testsupport::SampleProjectOptions options;
    options.shadows = c.ombres;
    const std::string chemin = exemple(std::string(c.nom) + ".trj", options);
    fenetre().setVisible(c.montree);
    // Lets the show or hide take full effect first. A paint still pending from setVisible would
    // otherwise be counted as part of the opening.
    QCoreApplication::processEvents();
    ASSERT_EQ(visu().isVisible(), c.montree);
    // Both counters keep running for the life of the view, so only their differences mean
    // something.
    const int32_t reconstructions = visu().NbReconstructions(), peintures = v.PaintCount();
    int32_t peinturesOmbrees = 0;
    const TNotifyEvent avantPeindre = v.onAvantPeindre;
    // The view's own handler is wrapped, not replaced: shadowed paints are counted, then the
    // earlier handler runs as usual.
    v.onAvantPeindre = [&](TOpenGLControl* p_vue) {
      peinturesOmbrees += v.DrawShadows() ? 1 : 0;
      if (avantPeindre) avantPeindre(p_vue);
    };
    const int32_t resultat = ouvrir(chemin);
    // A requested repaint may still be waiting in the event queue when ouvrir() returns, so the
    // queue is emptied before the counters are compared.
    QCoreApplication::processEvents();
    // Restored before the fatal assertion below. The lambda holds a reference to peinturesOmbrees,
    // a local of this loop pass, and an early return would leave the view calling it after that
    // variable is gone.
    v.onAvantPeindre = avantPeindre;
    ASSERT_EQ(resultat, t_documentProjet::kOuvertureOk);
    EXPECT_EQ(visu().NbReconstructions() - reconstructions, 1);
    EXPECT_EQ(v.PaintCount() - peintures, c.peintures);
    // With shadows requested, the single paint must already have them on: a first paint without
    // shadows followed by a second one with them would fail here and on the paint count.
    EXPECT_EQ(peinturesOmbrees, c.ombres ? c.peintures : 0);
    EXPECT_EQ(visu().GetVoileSk(), fenetre().f_document.GetVoileCourante());
    ASSERT_NE(fenetre().f_document.GetVoileCourante(), nullptr);
  }
  // The scene is the opened project's: showing the window draws it without a rebuild.
  const int32_t reconstructions = visu().NbReconstructions();
  const Rendu r = rendre();
  EXPECT_EQ(visu().NbReconstructions(), reconstructions);
  EXPECT_GT(r.dessines(0, 0, kLargeurRendu - 1, kHauteurRendu - 1), kLargeurRendu * kHauteurRendu / 200);
}

TEST_F(ProjetExemple, ABoatFiftyMetresFromTheOriginIsFramedWhenOpened) {
  // Without a saved view point the sail is framed when the settings ask for it.
  config().View3D.AutoScaleOnSailInDesign = true;
  testsupport::SampleProjectOptions options;
  // The horizontal distance is sqrt(30² + 40²) = 50. The check further down asks for more than 45,
  // since the middle of the boat's box need not fall exactly on the offset.
  options.boatOffset = t_vect3{30, 0, -40};
  ASSERT_EQ(ouvrir(exemple("far.trj", options)), 0);
  t_bateau* bateau = fenetre().f_document.GetBateauCourant();
  ASSERT_NE(bateau, nullptr);
  t_liste_vect3 points;
  // Hidden elements are included and the identity matrix adds no placement of its own, so the box
  // covers the whole rig where it stands.
  bateau->Rig()->FillListePoints(points, mat44_identite, /*p_onlyVisibleElements=*/false);
  ASSERT_GT(points.Count(), 0);
  // The box starts inside out, so the first point sets both its minimum and its maximum.
  t_vect3 mini{1e30f, 1e30f, 1e30f}, maxi{-1e30f, -1e30f, -1e30f};
  for (const t_vect3& p : points.Items())
    for (size_t k = 0; k < 3; ++k) mini[k] = std::min(mini[k], p[k]), maxi[k] = std::max(maxi[k], p[k]);
  ASSERT_GT(std::hypot((mini[0] + maxi[0]) / 2, (mini[2] + maxi[2]) / 2), 45.0f);
  const Rendu r = rendre();
  r.sauver("sample_project_far_boat.png");
  // The view's target must lie within the boat's box on all three axes. The 1e-3 margin is for
  // float rounding.
  const t_vect3 cible = visu().Visionneuse3DSkeleton().GetViewPoint().posVisee;
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_GE(cible[k], mini[k] - 1e-3f) << k;
    EXPECT_LE(cible[k], maxi[k] + 1e-3f) << k;
  }
  // The 31 x 31 block at the centre shows the boat.
  const int cx = kLargeurRendu / 2, cy = kHauteurRendu / 2;
  // The block has 961 pixels, and the integer division gives 96, so at least 97 must be drawn.
  // Together with the target check this catches a view that aims at the boat but does not show it
  // in the middle.
  EXPECT_GT(r.dessines(cx - 15, cy - 15, cx + 15, cy + 15), 31 * 31 / 10);
}

TEST_F(ProjetExemple, TheSailChartItemShowsTheProjectChartReadOnly) {
  // The chart window docks in the main window: it shows with it.
  fenetre().show();
  ASSERT_EQ(ouvrir(exemple("chart.trj")), 0);
  ASSERT_NE(fenetre().f_document.Projet()->f_sailChart, nullptr);
  ASSERT_GT(fenetre().f_document.Projet()->f_sailChart->Count(), 0);
  ASSERT_TRUE(fenetre().TBXItemSailChart->isVisible());
  fenetre().TBXItemSailChart->trigger();
  // The accessor returns a more general type, so the cast also checks that the real chart window
  // is installed there.
  auto* chart = dynamic_cast<TFormSailChart*>(FormSailChart());
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->isVisible());
  EXPECT_EQ(chart->SailChart().Count(), fenetre().f_document.Projet()->f_sailChart->Count());
  // The web presentation window reaches the same window.
  t_sailChartWebAccess* acces = AccesSailChartWeb();
  ASSERT_NE(acces, nullptr);
  EXPECT_TRUE(acces->Visible());
  acces->Hide();
  EXPECT_FALSE(chart->isVisible());
}

TEST_F(ProjetExemple, ExportWebPresentationShowsItsWindowWithTheSailChartButton) {
  ASSERT_EQ(ouvrir(exemple("web.trj")), 0);
  fenetre().TBXItemSaveWebPresentation->trigger();
  TFormWebPresentation* web = GetFormWebPresentation();
  EXPECT_TRUE(web->isVisible());
  // The presentation window takes its pictures through the screenshot options, which must
  // therefore point at the main window's view.
  EXPECT_EQ(GetForm3DScreenshotOptions()->FormVisu, fenetre().FormVisu());
  EXPECT_TRUE(web->ButtonUseSailChart->isVisible());
  web->hide();
}

TEST_F(ProjetExemple, TheStoredDisplayConfigurationAppliesOnlyWhenTheProjectSaysSo) {
  // Taken before any opening: this is the configuration that must survive a project whose flag is
  // off.
  const t_configVisu avant = visu().GetConfigVisu();
  // One sample, written once with each value of the flag.
  t_TrimoraViewerProject source;
  testsupport::FillSampleProject(source, {});
  ASSERT_NE(source.GetOption(100), 0);
  // The order matters. The project with the flag off goes first, while the view still has its
  // initial configuration; after the other one, the kept values would no longer equal avant.
  for (bool appliquer : {false, true}) {
    SCOPED_TRACE(appliquer);
    source.f_appliquerConfigVisu = appliquer;
    TMemoryStream flux;
    source.SaveToStream(flux, kVersionProjetProgramme, /*p_includeHiddenMeshes=*/true, testsupport::kSampleTrdStamp,
                        "", rtSingle);
    const std::string chemin = folder / (appliquer ? "exemples/applied.trj" : "exemples/kept.trj");
    std::filesystem::create_directories(std::filesystem::path(chemin).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before it is opened below.
    std::ofstream(chemin, std::ios::binary)
        .write(reinterpret_cast<const char*>(flux.Bytes().data()), std::streamsize(flux.Bytes().size()));
    // The first pass finds no project loaded and scripts no answer. The second must replace the
    // first one's project, not add to it.
    if (fenetre().f_document.Projet()) dialogs.scriptAnswer(mrNo);  // replace
    ASSERT_EQ(ouvrir(chemin), 0);
    const t_configVisu apres = visu().GetConfigVisu();
    for (size_t i = 0; i < 40 && i < apres.configFlags.size(); ++i)
      EXPECT_EQ(apres.configFlags[i], appliquer ? source.GetOption(int32_t(i)) != 0 : avant.configFlags[i]) << i;
  }
}

// ---- The vizad toolbar's menus on the sample project

// The sail items of the "Vizad" menu, as it opens.
std::vector<QAction*> itemsVizad(TFormTrimoraProjectViewer& p_fenetre) {
  // The menu's content is built in answer to this signal, so emitting it is enough and no popup is
  // shown. Sail entries are recognised by their submenu, which leaves out plain items such as
  // "Edit...". Callers fetch the entries again after another emission instead of keeping old
  // pointers.
  emit p_fenetre.TBXSubmenuItemSailSelected->aboutToShow();
  std::vector<QAction*> r;
  for (QAction* a : p_fenetre.TBXSubmenuItemSailSelected->actions())
    if (a->menu()) r.push_back(a);
  return r;
}
// The caption must match exactly, and p_item must have a submenu. Null means there is no such
// entry, which is how the absence of "Duplicate" is checked.
QAction* sousItem(QAction* p_item, const char* p_caption) {
  for (QAction* a : p_item->menu()->actions())
    if (a->text() == p_caption) return a;
  return nullptr;
}

TEST_F(ProjetExemple, TheVizadMenuListsTheSailsWithTheCurrentOneChecked) {
  ASSERT_EQ(ouvrir(exemple("vizad.trj")), 0);
  std::vector<QAction*> items = itemsVizad(fenetre());
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->text().toStdString(), "MAIN");
  EXPECT_EQ(items[1]->text().toStdString(), "GENOA");
  EXPECT_TRUE(items[0]->isChecked());
  EXPECT_FALSE(items[1]->isChecked());
  ASSERT_NE(sousItem(items[0], "Save"), nullptr);
  // "Save" is in the submenu but hidden, whereas "Duplicate" is not there at all. The two cases
  // need different checks.
  EXPECT_FALSE(sousItem(items[0], "Save")->isVisible());
  EXPECT_EQ(sousItem(items[0], "Duplicate"), nullptr);
  // The "Edit..." item stays; opening again builds the same list.
  EXPECT_TRUE(fenetre().TBXSubmenuItemSailSelected->actions().contains(fenetre().TBXItemEditCurrentSail));
  EXPECT_EQ(itemsVizad(fenetre()).size(), 2u);
  // Choosing the genoa makes it current.
  items = itemsVizad(fenetre());
  items[1]->trigger();
  ASSERT_NE(fenetre().f_document.GetVoileCourante(), nullptr);
  EXPECT_EQ(fenetre().f_document.GetVoileCourante()->f_identificateur, "GENOA");
  // Read without emitting aboutToShow again: the trigger itself has to update the check marks of
  // the entries already built.
  EXPECT_TRUE(items[1]->isChecked());
  EXPECT_FALSE(items[0]->isChecked());
}

TEST_F(ProjetExemple, HidingTheCurrentSailLeavesNoneAndShowingASailMakesItCurrent) {
  ASSERT_EQ(ouvrir(exemple("visible.trj")), 0);
  t_VoileSk* voileMain = fenetre().f_document.GetVoileCourante();
  ASSERT_NE(voileMain, nullptr);
  sousItem(itemsVizad(fenetre())[0], "Visible")->trigger();
  EXPECT_FALSE(voileMain->f_aDessiner);
  EXPECT_EQ(fenetre().f_document.GetVoileCourante(), nullptr);
  // The menu is built again for the second toggle. voileMain was kept from before, since by now
  // the document has no current sail to ask.
  sousItem(itemsVizad(fenetre())[0], "Visible")->trigger();
  EXPECT_TRUE(voileMain->f_aDessiner);
  EXPECT_EQ(fenetre().f_document.GetVoileCourante(), voileMain);
}

TEST_F(ProjetExemple, ClosingASailRemovesItAndLeavesNoCurrentSail) {
  ASSERT_EQ(ouvrir(exemple("close.trj")), 0);
  sousItem(itemsVizad(fenetre())[0], "Close")->trigger();
  EXPECT_EQ(fenetre().f_document.GetVoileCourante(), nullptr);
  t_bateau* bateau = fenetre().f_document.GetBateauCourant();
  // Only the genoa is left, and it moves from index 1 to index 0.
  ASSERT_EQ(bateau->liste_voiles().Count(), 1);
  EXPECT_EQ(bateau->liste_voiles().get_voileSk(0)->f_identificateur, "GENOA");
  EXPECT_EQ(itemsVizad(fenetre()).size(), 1u);
}

TEST_F(ProjetExemple, ProjectDetailsListTheSampleSailsAndGeometries) {
  // With no project loaded the item must stay silent, which the empty dialog list confirms.
  fenetre().TBXItemShowProjectDetails->trigger();
  EXPECT_TRUE(dialogs.entries().empty());
  ASSERT_EQ(ouvrir(exemple("details.trj")), 0);
  fenetre().TBXItemShowProjectDetails->trigger();
  ASSERT_EQ(dialogs.entries().size(), 1u);
  const std::string& texte = dialogs.entries()[0].text;
  // rfind with start position 0 can match only at the beginning of the text, so this tests a
  // prefix and does not search the whole message.
  EXPECT_EQ(texte.rfind("Project details:\r\n\r\nVizad:\r\n - MAIN  (Associated to geometry ", 0), 0u) << texte;
  EXPECT_NE(texte.find(std::string(testsupport::kSampleGenoaGeometry) + ")\r\n\r\nGeometries:\r\n"), std::string::npos)
      << texte;
}

TEST_F(ProjetExemple, TheRigConfigurationMenuOffersTheConfiguratorsAndAppliesThem) {
  ASSERT_EQ(ouvrir(exemple("config.trj")), 0);
  t_bateau* bateau = fenetre().f_document.GetBateauCourant();
  // Without a configurator the menu is hidden.
  emit fenetre().TBXSubmenuItemRigConfig->aboutToShow();
  EXPECT_TRUE(fenetre().TBXSubmenuItemRigConfig->actions().isEmpty());
  EXPECT_FALSE(fenetre().TBXSubmenuItemRigConfig->menuAction()->isVisible());
  auto bloc = std::make_unique<t_pRigConfigurator>();
  auto entree = std::make_unique<t_RigConfiguratorElem>();
  entree->f_nameElemToModify = "GENOA";
  // In this mode, applying the configurator stops the named element from being drawn, as the check
  // on the genoa after the trigger shows.
  entree->f_ElemToModifyMode = 0;
  bloc->f_RigConfiguratorElemList.AjouterElement(std::move(entree));
  bloc->f_texte.Add("Main only");
  bloc->f_texte.Add("");
  // Ownership passes from the block to the configurator, then to the rig. Neither local pointer
  // may be used after its move, so the test goes on through the menu entry.
  auto config = std::make_unique<t_RigConfigurator>(std::move(bloc));
  config->f_identificateur = "MAIN ONLY";
  bateau->Rig()->ajouter_element(std::move(config));
  // Needed because the element was added by hand to a rig that was already loaded: the scene links
  // are set again before the menu looks for configurators.
  bateau->Rig()->reassigne_scene(bateau->Rig());
  emit fenetre().TBXSubmenuItemRigConfig->aboutToShow();
  ASSERT_EQ(fenetre().TBXSubmenuItemRigConfig->actions().size(), 1);
  QAction* item = fenetre().TBXSubmenuItemRigConfig->actions()[0];
  EXPECT_TRUE(fenetre().TBXSubmenuItemRigConfig->menuAction()->isVisible());
  EXPECT_EQ(item->text().toStdString(), "MAIN ONLY");
  EXPECT_EQ(item->toolTip().toStdString(), "Main only");
  EXPECT_FALSE(item->isChecked());
  item->trigger();
  EXPECT_FALSE(bateau->liste_voiles().get_voileSk(1)->f_aDessiner);
  // The tooltip on the menu's own button is updated by the trigger itself, whereas the entry's
  // check mark is read after the menu has been built again.
  EXPECT_EQ(fenetre().TBXSubmenuItemRigConfig->menuAction()->toolTip().toStdString(), "Rig configuration:\r\nMain only");
  emit fenetre().TBXSubmenuItemRigConfig->aboutToShow();
  EXPECT_TRUE(fenetre().TBXSubmenuItemRigConfig->actions()[0]->isChecked());
}

TEST_F(ProjetExemple, TheProjectsMenuMovesHidesAndRecoloursAnAddedProject) {
  ASSERT_EQ(ouvrir(exemple("first.trj")), 0);
  dialogs.scriptAnswer(mrYes);  // add
  ASSERT_EQ(ouvrir(exemple("second.trj")), 0);
  emit fenetre().TBXSubmenuItemProjectSelected->aboutToShow();
  std::vector<QAction*> items;
  for (QAction* a : fenetre().TBXSubmenuItemProjectSelected->actions())
    if (a->menu()) items.push_back(a);
  ASSERT_GE(items.size(), 1u);
  // Projects are listed in loading order, so the last entry is the one just added.
  QAction* ajoute = items.back();
  EXPECT_TRUE(ajoute->isChecked());
  // The added project's group, the last one directly under the rig.
  t_elt3d_complexe* rig = fenetre().f_document.GetBateauCourant()->Rig();
  t_element3D* groupe = nullptr;
  // Goes through the children backwards and stops at the first composite element, skipping any
  // simple elements that follow it.
  for (int32_t i = rig->NbEnfants() - 1; i >= 0 && !groupe; --i)
    if (dynamic_cast<t_elt3d_complexe*>(rig->Enfant(i))) groupe = rig->Enfant(i);
  ASSERT_NE(groupe, nullptr);
  EXPECT_EQ(ajoute->text(), "second.trj");
  EXPECT_TRUE(sousItem(ajoute, "Vizad color")->isVisible());
  QAction* position = nullptr;
  // sousItem() cannot find this entry, as its caption contains the current Z value; the fixed
  // beginning is compared instead.
  for (QAction* a : ajoute->menu()->actions())
    if (a->text().startsWith("Set position (Z=")) position = a;
  ASSERT_NE(position, nullptr);
  // The added project's root group is placed by its matrix.
  auto origine = [groupe] {
    t_vect3 o;
    TransformerPoint44(groupe->f_position, {0, 0, 0}, o);
    return o;
  };
  // X and Y start away from zero on purpose. Entering 1.5 must give (0, 0, 1.5), not (2, 3, 1.5):
  // the command sets the whole position, not just its height.
  MatriceTransformation44({0, 0, 0}, {2, 3, 4}, 1, groupe->f_position);
  // Cancelled, or not a number: nothing moves.
  position->trigger();
  dialogs.scriptInput("abc");
  position->trigger();
  EXPECT_EQ(origine(), (t_vect3{2, 3, 4}));
  dialogs.scriptInput("1.5");
  position->trigger();
  EXPECT_EQ(origine(), (t_vect3{0, 0, 1.5f}));
  // "Visible" toggles the group's draw flag.
  const bool avant = groupe->f_aDessiner;
  sousItem(ajoute, "Visible")->trigger();
  EXPECT_NE(groupe->f_aDessiner, avant);
  // A cancelled colour dialog changes nothing; a chosen colour is the group's.
  const t_coulRGB teinte = groupe->f_couleur;
  // The colour dialog is replaced by a function whose result plays the part of the user's answer:
  // false for cancel, true for a colour written to its argument.
  fenetre().f_services.f_choisirCouleur = [](TColor&) { return false; };
  sousItem(ajoute, "Rig color")->trigger();
  EXPECT_EQ(groupe->f_couleur, teinte);
  fenetre().f_services.f_choisirCouleur = [](TColor& c) {
    // TColor keeps red in the low byte, so 0x30201A reads as red 0x1A, green 0x20, blue 0x30.
    // Three different values reveal a swap of red and blue.
    c = 0x30201A;
    return true;
  };
  sousItem(ajoute, "Rig color")->trigger();
  EXPECT_EQ(groupe->f_couleur, (t_coulRGB{0x1A, 0x20, 0x30}));
}

TEST_F(ProjetExemple, TheProjectsMenuNamesEachLoadedProjectAndAClickSelectsIt) {
  ASSERT_EQ(ouvrir(exemple("first.trj")), 0);
  dialogs.scriptAnswer(mrYes);  // add
  ASSERT_EQ(ouvrir(exemple("second.trj")), 0);
  QMenu& menu = *fenetre().TBXSubmenuItemProjectSelected;
  EXPECT_TRUE(menu.menuAction()->isVisible());
  EXPECT_EQ(menu.title(), "second.trj");
  // A real popup is needed here: actionGeometry() gives a usable click position only once the menu
  // is laid out on screen.
  menu.popup(QPoint(10, 10));
  ASSERT_TRUE(dialogs_qt_app::attendreQue([&] { return menu.isVisible(); }, 2000));
  QStringList noms;
  QAction* premier = nullptr;
  for (QAction* a : menu.actions()) {
    // Project entries are the checkable ones; other items and separators are skipped.
    if (!a->isCheckable()) continue;
    noms << a->text();
    if (a->text() == "first.trj") premier = a;
  }
  EXPECT_EQ(noms, QStringList({"first.trj", "second.trj"}));
  ASSERT_NE(premier, nullptr);
  EXPECT_FALSE(premier->isChecked());
  // A click on the name selects the project.
  QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(premier).center());
  EXPECT_EQ(fenetre().f_document.IndiceProjetCharge(), 0);
  EXPECT_EQ(menu.title(), "first.trj");
  EXPECT_FALSE(menu.isVisible());
  emit menu.aboutToShow();
  for (QAction* a : menu.actions()) {
    if (a->isCheckable()) {
      EXPECT_EQ(a->isChecked(), a->text() == "first.trj") << a->text().toStdString();
    }
  }
}

TEST_F(ProjetExemple, AppliedSettingsReachEverySailAndRefreshTheDisplay) {
  ASSERT_EQ(ouvrir(exemple("settings.trj")), 0);
  config().Paths.TempFolder = folder / "other tmp";
  // Changing the settings in memory does not reach the sails by itself: this notification, which
  // the host offers, passes the new folder on to each of them.
  HoteLogiciel().f_OnSettingsApplied();
  t_bateau* bateau = fenetre().f_document.GetBateauCourant();
  for (int32_t i = 0; i < bateau->liste_voiles().Count(); ++i)
    EXPECT_EQ(bateau->liste_voiles().get_voileSk(i)->f_TempFolder, folder / "other tmp") << i;
  EXPECT_EQ(fenetre().TBXSubmenuItemSailSelected->title().toStdString(), "MAIN");
}

// ---- The measure tools on the sample project

class MesureExemple : public ProjetExemple {
protected:
  // A fatal failure here makes GoogleTest skip the test body, so the measure tests can rely on a
  // loaded project.
  void SetUp() override {
    ProjetExemple::SetUp();
    ASSERT_EQ(ouvrir(exemple("measure.trj")), 0);
  }
  // Picks p_nom in point combo p_n as the user does ("" clears it).
  void choisir(int p_n, const std::string& p_nom) {
    QComboBox& c = *fenetre().CbPoint[size_t(p_n)];
    // A name that is not in the list gives index -1, which empties the combo. The assertion then
    // leaves this helper before the change handler runs, though the calling test goes on.
    c.setCurrentIndex(c.findText(QString::fromStdString(p_nom)));
    ASSERT_EQ(c.currentText().toStdString(), p_nom);
    fenetre().CbPointChange(p_n);
  }
  std::string texte(const QComboBox* c) { return c->currentText().toStdString(); }
  std::string texte(const QLabel* l) { return l->text().toStdString(); }
  // Two rig names of the sample, in the combo's order.
  std::string nom(int i) { return fenetre().CbPoint[0]->itemText(i).toStdString(); }
};

TEST_F(MesureExemple, OnePointGivesEveryComboItsNameANullDistanceAndTheNullSegmentAngles) {
  TFormTrimoraProjectViewer& f = fenetre();
  f.TBXItemMesure3D->trigger();
  // isVisibleTo() ignores whether the main window is shown, which these tests do not require.
  EXPECT_TRUE(f.TBXAlignmentPanelMesure->isVisibleTo(f.PanelContent));
  ASSERT_GE(f.CbPoint[0]->count(), 3);
  f.SetModeMesure(1);
  // The first choice is copied to the three other points. Both segments are then null: the
  // distance and its components are zero, the angle between them is shown as 90 and the angles to
  // the axes as 0.
  choisir(0, nom(0));
  for (QComboBox* c : f.CbPoint) EXPECT_EQ(texte(c), nom(0));
  const std::string zero = TexteLongueurMesure(0);
  for (QLabel* l : {f.DistP1P2, f.dX, f.dY, f.dZ}) EXPECT_EQ(texte(l), zero);
  EXPECT_EQ(texte(f.LabelAngle), "90.00\u00B0");
  for (QLabel* l : {f.aX, f.aY, f.aZ}) EXPECT_EQ(texte(l), "0.00\u00B0");
  // The points are drawn, then cleared when the timer fires.
  EXPECT_EQ(f.FormVisu()->f_pointsMesure1->Count(), 2);
  EXPECT_EQ(f.FormVisu()->f_pointsMesure2->Count(), 2);
  EXPECT_TRUE(f.TimerDisplayMesure->isActive());
  EXPECT_EQ(f.TimerDisplayMesure->interval(), 5000);
  // The handler is called directly, to avoid waiting the five seconds.
  f.TimerDisplayMesure->stop();
  f.TimerDisplayMesureTimer();
  EXPECT_EQ(f.FormVisu()->f_pointsMesure1->Count(), 0);
  // P3 emptied: the distance stays, the angles go.
  choisir(1, nom(1));
  f.CbPoint[2]->setCurrentIndex(-1);
  // Changing the index from code does not go through CbPointChange here, so the calculation is
  // asked for explicitly.
  f.CalculerMesure3D();
  EXPECT_FALSE(texte(f.DistP1P2).empty());
  EXPECT_NE(texte(f.DistP1P2), zero);
  for (QLabel* l : {f.LabelAngle, f.aX, f.aY, f.aZ}) EXPECT_EQ(texte(l), "");
  // Distance mode, its captions and height.
  f.SetModeMesure(0);
  EXPECT_EQ(f.LabelP[0]->text().toStdString(), "Between");
  // At least the mode's height, more when the rows need it.
  EXPECT_GE(f.TBXAlignmentPanelMesure->height(), 65);
  EXPECT_FALSE(f.CbPoint[2]->isVisibleTo(f.TBXAlignmentPanelMesure));
  f.SetModeMesure(1);
  EXPECT_EQ(f.LabelP[2]->text().toStdString(), "V1");
  EXPECT_GE(f.TBXAlignmentPanelMesure->height(), 120);
  EXPECT_TRUE(f.CbPoint[2]->isVisibleTo(f.TBXAlignmentPanelMesure));
}

TEST_F(MesureExemple, ChangingTheFirstPointMovesTheThirdOnlyWhenItFollowedIt) {
  TFormTrimoraProjectViewer& f = fenetre();
  f.TBXItemMesure3D->trigger();
  choisir(0, nom(0));
  // P3 still has the same name as P1, so it follows from nom(0) to nom(1). Once P3 is set to
  // nom(2) the names differ, and moving P1 back to nom(0) leaves it alone.
  choisir(0, nom(1));
  EXPECT_EQ(texte(f.CbPoint[2]), nom(1));
  choisir(2, nom(2));
  choisir(0, nom(0));
  EXPECT_EQ(texte(f.CbPoint[2]), nom(2));
}

TEST_F(MesureExemple, AProjectChangeClearsTheNamesThatAreGone) {
  TFormTrimoraProjectViewer& f = fenetre();
  f.TBXItemMesure3D->trigger();
  choisir(0, "MAIN");
  choisir(1, "GENOA");
  testsupport::SampleProjectOptions options;
  // Without the genoa, its name leaves the lists and P2 must be emptied, while MAIN still exists
  // and stays chosen in P1.
  options.sailCount = 1;
  dialogs.scriptAnswer(mrNo);  // replace
  ASSERT_EQ(ouvrir(exemple("one sail.trj", options)), 0);
  EXPECT_EQ(texte(f.CbPoint[0]), "MAIN");
  EXPECT_EQ(texte(f.CbPoint[1]), "");
}

TEST_F(MesureExemple, TwoClicksInOrthographicGiveTheProjectedDistance) {
  TFormTrimoraProjectViewer& f = fenetre();
  TFormVisuSkeleton& v = visu();
  TVisionneuse3D& vue = v.Visionneuse3DSkeleton();
  // The starting projection is fixed to perspective so that both the switch to orthographic and
  // the later return can be observed.
  vue.SetModeProjection(MPPerspective);
  auto cliquer = [&](t_vect3 p_origine, TMouseButton p_bouton = mbLeft) {
    // The picking ray is given directly in scene coordinates, so the result depends on neither the
    // window size nor the framing. The mouse coordinates passed to the handler are simply zero.
    v.f_rayonClic = {p_origine, t_vect3{0, 0, -1}};
    f.OnMouseUpMesure2D(nullptr, p_bouton, 0, 0, 0);
  };
  // Not switched on: nothing.
  cliquer({0, 0, 5});
  EXPECT_EQ(v.f_pointsMesure1->Count(), 0);
  f.TBXItemMesure3D->trigger();
  f.TBXItemMesure2D->trigger();
  EXPECT_FALSE(f.TBXItemMesure3D->isChecked());
  EXPECT_EQ(vue.ModeProjection(), MPOrtho);
  EXPECT_TRUE(v.TBXItemOrthographic->isChecked());
  EXPECT_FALSE(vue.RotationAllowed());
  cliquer({0, 0, 5}, mbRight);
  EXPECT_EQ(v.f_pointsMesure1->Count(), 0);
  cliquer({0, 0, 5});
  EXPECT_EQ(v.f_pointsMesure1->Count(), 1);
  // The rubber band follows the mouse only with no button or key held.
  v.f_rayonSouris = {t_vect3{1, 0, 7}, t_vect3{0, 0, -1}};
  f.OnMouseMoveMesure2D(nullptr, ssLeft, 0, 0);
  EXPECT_EQ(v.f_pointsMesure1->Count(), 1);
  f.OnMouseMoveMesure2D(nullptr, 0, 0, 0);
  EXPECT_EQ(v.f_pointsMesure1->Count(), 2);
  // The second click takes the place of the rubber band's end, so the count stays at 2. Depth
  // along the viewing direction is ignored: from (0, 0, 5) to (3, 4, 9) the result is sqrt(9 + 16)
  // = 5, not the spatial 6.40.
  cliquer({3, 4, 9});
  ASSERT_EQ(v.f_pointsMesure1->Count(), 2);
  EXPECT_NEAR(v.f_pointsMesure1->longueur_dev(), 5.0, 1e-5);
  // The expected text comes from the program's own formatter, so the test does not depend on the
  // display unit.
  const std::string L = TexteLongueurMesure(5.0);
  ASSERT_EQ(dialogs.entries().size(), 1u);
  EXPECT_EQ(dialogs.entries()[0].caption, "2D Distance");
  EXPECT_EQ(dialogs.entries()[0].text,
            "<br><center><b>2D Distance:   " + L + "<br></b></center><br><i>Warning! This is a projected distance."
            "<br>Please select the correct view point/projection axis before any measurement!</i>");
  EXPECT_EQ(f.TBXItemMesure2D->toolTip().toStdString(), "Measure 2D distances\r\nLast measured distance: " + L);
  // A third click starts over.
  cliquer({1, 1, 1});
  EXPECT_EQ(v.f_pointsMesure1->Count(), 1);
  // Switching 3D on switches 2D off, which restores the projection.
  f.TBXItemMesure3D->trigger();
  EXPECT_FALSE(f.TBXItemMesure2D->isChecked());
  EXPECT_EQ(vue.ModeProjection(), MPPerspective);
  EXPECT_TRUE(v.TBXItemPerspective->isChecked());
  EXPECT_TRUE(vue.RotationAllowed());
}

TEST_F(MesureExemple, ARigOfTenThousandElementsFillsThePointListsAndTheConfigurationMenu) {
  t_bateau* bateau = fenetre().f_document.GetBateauCourant();
  for (int i = 0; i < 10000; ++i) {
    auto e = std::make_unique<t_Cable>();
    e->f_identificateur = "E" + std::to_string(i);
    bateau->Rig()->ajouter_element(std::move(e));
  }
  auto config = std::make_unique<t_RigConfigurator>();
  config->f_identificateur = "ALL";
  bateau->Rig()->ajouter_element(std::move(config));
  // Called once after all the additions, not for each element. The lists and the menu are read
  // only after it.
  bateau->Rig()->reassigne_scene(bateau->Rig());
  fenetre().RafraichirListesPointsMesure(true);
  // A lower bound, because the list also holds the sample's own names. The menu below must have
  // exactly one entry: the cables must not show up there.
  EXPECT_GE(fenetre().CbPoint[3]->count(), 10000);
  emit fenetre().TBXSubmenuItemRigConfig->aboutToShow();
  EXPECT_EQ(fenetre().TBXSubmenuItemRigConfig->actions().size(), 1);
}

// The options window edits the settings; its save event (which the batch mode gives)
// takes the series the settings describe.
TEST_F(ProjetExemple, ARotatingSeriesSetInTheScreenshotOptionsWritesAnAnimatedGifOfTheProject) {
  config().View3D.AutoScaleOnSailInDesign = true;
  ASSERT_EQ(ouvrir(exemple("gif.trj")), 0);
  // The pause between captures is replaced by nothing, so the series does not wait.
  visu().f_pauseCapture = [](int32_t) {};
  visu().SetTailleVue(160, 120);
  const std::filesystem::path dossier = std::filesystem::path(TRIMORA_TEST_WORK_DIR) / "sample_project_gif";
  // Removes what an earlier run left, so that the file found at the end was written by this one.
  std::filesystem::remove_all(dossier);
  TForm3DScreenshotOptions* options = GetForm3DScreenshotOptions();
  options->FormVisu = fenetre().FormVisu();
  options->show();
  options->TBXRadioButtonMultipleScreenshots->setChecked(true);
  // A 90 degree step makes 360 / 90 = 4 views for a full turn, the frame count checked at the end.
  options->EditRotationStep->setText("90");
  options->EditAnimationDuration->setText("400");
  options->TBXCheckBoxSetScreenshotSize->setChecked(false);
  options->TBXCheckBoxExportJPG->setChecked(false);
  options->TBXCheckBoxExportGIF->setChecked(false);
  options->TBXCheckBoxExportAnimatedGIF->setChecked(true);
  // Stays at -1 if the save event is never raised, which the check for more than zero images then
  // reports.
  int32_t images = -1;
  options->OnSave3DViewScreenshots = [&](void*) {
    // The series is read from the settings, not from the window's controls, so it is correct only
    // if the window stores its values before raising the event.
    const t_configRecord_Param3DScreenShotOptions& p = config().Param3DScreenShotOptions;
    int32_t nb = 0, l = 0, h = 0;
    bool simple = false;
    images = visu().SaveScreenShots((dossier / "sample.gif").string(), "gif", p.SetScreenshotSize, p.ImageWidth,
                                    p.ImageHeight, p.BackgroundColorR, p.BackgroundColorG, p.BackgroundColorB,
                                    p.RotationStepDegree, p.AnimationDuration, p.NbFramesPerViewPointSwitch,
                                    p.ScreenShotMode, p.ExportJPG, p.ExportGIF, p.ExportAnimatedGIF, p.JpegQuality,
                                    nb, l, h, simple);
  };
  options->TBXItemOK->trigger();
  // The handler refers to locals of this test, and the window comes from an accessor, so it is
  // detached before the test ends.
  options->OnSave3DViewScreenshots = nullptr;
  EXPECT_TRUE(options->SortieOk());
  EXPECT_FALSE(options->isVisible());
  EXPECT_EQ(config().Param3DScreenShotOptions.ScreenShotMode, 1);
  EXPECT_TRUE(config().Param3DScreenShotOptions.ExportAnimatedGIF);
  EXPECT_GT(images, 0);
  // The animated file is named after the requested one with "_loop" before the extension.
  const std::string boucle = (dossier / "sample_loop.gif").string();
  ASSERT_TRUE(std::filesystem::is_regular_file(boucle));
  QImageReader lecteur(QString::fromStdString(boucle));
  ASSERT_TRUE(lecteur.canRead());
  int n = 0;
  // Each frame is the boat turned one step further: as many distinct frames as steps.
  std::vector<QImage> distinctes;
  // The reader returns a null image once no frame is left, which ends the loop; n counts the
  // frames read.
  for (QImage image = lecteur.read(); !image.isNull(); image = lecteur.read(), ++n) {
    // Images are compared by content. A series that did not turn the boat would still have four
    // frames but fewer than four distinct ones.
    if (std::find(distinctes.begin(), distinctes.end(), image) == distinctes.end()) distinctes.push_back(image);
    const QRgb fond = image.pixel(0, 0);
    int differents = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != fond) ++differents;
    EXPECT_GT(differents, image.width() * image.height() / 200) << "frame " << n;
  }
  EXPECT_EQ(n, 4);
  EXPECT_EQ(distinctes.size(), 4u);
}

}  // namespace sample_project_test
