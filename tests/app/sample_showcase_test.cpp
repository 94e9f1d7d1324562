// The sample project as a newcomer opens it: the written file read back into the real main
// window shows the whole boat framed with no other window, offers "Report" with a full
// report, "Materials" with the shipped cloths, the rules with their values, developed
// flat panels for both sails and a sail chart naming them.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "chart/UnitSailChart.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/gl_headless.h"
#include "report/window/UnitFormFabricSheet.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/image_base.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_identification.h"
#include "scene/elt3d_complexe.h"
#include "support/pictures.h"
#include "support/project_fixture.h"
#include "view2d/UnitFormSailChart.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/form_sun_pos_params.h"
#include "view3d/visionneuse3d.h"
#include "viewer_app.h"

namespace sample_showcase_test {

// Checks what a newcomer meets after opening the sample project. The fixture writes the project,
// passes its path as a command-line argument, starts the loading timer and runs the event loop, so
// each test begins with a current boat and two sails. The picture tests draw the 3D view at a
// fixed 320 by 240 and compare pixels with the background or with an earlier frame, while the
// others trigger actions and read the windows and the document behind them. The exported report is
// examined with external command-line tools, and the test that needs them is skipped when one is
// absent.
constexpr int kLargeur = 320, kHauteur = 240;

// A frame of the 3D view, bottom row first.
struct Image3D {
  // Four bytes a pixel and no padding between rows: a frame is 320 * 240 * 4 = 307200 bytes.
  // rendre() forces that size, which keeps pixel() inside the buffer for every position of the
  // frame.
  std::vector<uint8_t> octets;
  // Pixel (10, 2) starts at byte (2 * 320 + 10) * 4 = 2600. Neither coordinate is checked, and a
  // mouse position, counted from the top, has to be flipped before it is passed here.
  const uint8_t* pixel(int x, int y) const { return &octets[(size_t(y) * kLargeur + size_t(x)) * 4]; }
  // Sum of the differences of the first three bytes, from 0 to 765; the fourth byte is ignored.
  // (10, 20, 30) against (12, 20, 25) gives 2 + 0 + 5 = 7, just enough for dessine().
  static int ecart(const uint8_t* a, const uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
  }
  // The background is a vertical gradient: a pixel unlike its row's first one is drawn.
  bool dessine(int x, int y) const { return ecart(pixel(x, y), pixel(0, y)) > 6; }
  // Rows holding more than two drawn pixels, from the lowest to the highest.
  std::pair<int, int> rangeesDessinees() const {
    // Both stay at -1 for an empty picture, which the caller's check that the lowest row is above
    // 0 turns into a failure.
    int bas = -1, haut = -1;
    for (int y = 0; y < kHauteur; ++y) {
      int n = 0;
      for (int x = 0; x < kLargeur; ++x) n += dessine(x, y) ? 1 : 0;
      if (n > 2) {
        // Rows are read upwards: the first hit fixes the bottom and each later one moves the top.
        // Gaps are not reported, so hits in rows 20, 21 and 200 give {20, 200}.
        if (bas < 0) bas = y;
        haut = y;
      }
    }
    return {bas, haut};
  }
};

// Runs a program to its end, for at most a minute, and returns what it wrote to standard output.
// The exit code is handed back only when the caller passes a place for it.
std::string lancer(const QString& p_programme, const QStringList& p_arguments, int* pv_code = nullptr) {
  QProcess process;
  process.start(p_programme, p_arguments);
  process.waitForFinished(60000);
  // After a crash the exit code means nothing, so -1 stands in for it and a caller expecting 0
  // fails.
  if (pv_code) *pv_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return process.readAllStandardOutput().toStdString();
}

// A failed ASSERT in SetUp keeps the test body from running, so the tests use the project, the
// boat and the sails without checking them again.
class ExempleOuvert : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    // Registered under the name with which the report test later looks the window up.
    EnregistrerFabriqueFenetre("TFormFabricSheet", FabriqueFormFabricSheet());
    demarrer();
    // Opened as the command line opens it.
    const std::string chemin = folder / "exemple/sample.trj";
    ASSERT_TRUE(testsupport::WriteSampleProject(chemin));
    fenetre().f_arguments = {chemin};
    fenetre().TimerFileLoading->start();
    // The loading timer can fire only while an event loop runs; without this wait the assertions
    // below would find no project.
    tourner(600);
    ASSERT_NE(fenetre().f_document.Projet(), nullptr);
    ASSERT_NE(fenetre().f_document.GetBateauCourant(), nullptr);
    // The tests take voiles()[0] without a check of their own, so the count is settled here.
    ASSERT_EQ(voiles().size(), 2u);
  }
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  TFormVisuSkeleton& visu() { return *fenetre().FormVisu(); }
  // Gathers the sails in the order of the boat's list; the mainsail test relies on the first place
  // and the chart test on the whole order.
  std::vector<t_VoileSk*> voiles() {
    std::vector<t_VoileSk*> v;
    t_liste_voiles& l = fenetre().f_document.GetBateauCourant()->liste_voiles();
    for (int32_t i = 0; i < l.Count(); ++i) v.push_back(l.get_voileSk(i));
    return v;
  }
  // Paints one frame at the fixed size, then makes the context current just for reading the pixels
  // back.
  Image3D rendre() {
    visu().SetTailleVue(kLargeur, kHauteur);
    TVisionneuse3D& v = visu().Visionneuse3DSkeleton();
    v.Paint();
    v.makeCurrent(true);
    Image3D r;
    // The cast is unchecked, so the view has to be running on the headless context. With no
    // context the buffer stays empty and the resize below fills it with zeros: nothing then counts
    // as drawn, and no read leaves the buffer.
    if (auto* contexte = static_cast<HeadlessGlContext*>(v.hdc())) r.octets = contexte->readPixels();
    v.makeCurrent(false);
    r.octets.resize(size_t(kLargeur) * kHauteur * 4);
    return r;
  }
  // Runs a nested event loop for the given time, so timers and queued events are handled; a plain
  // sleep would hold them up.
  static void tourner(int p_ms) {
    QEventLoop boucle;
    QTimer::singleShot(p_ms, &boucle, &QEventLoop::quit);
    boucle.exec();
  }
  // Looks the panel up by name in the zones of the sail's cutting plan and returns its cloth
  // group, or "?" when there is no such panel. The search demands the index argument, but its
  // value is not used.
  static std::string groupe(t_VoileSk& p_voile, const std::string& p_panneau) {
    int32_t i = -1;
    t_infoPanneau* info =
        zone_identification::RechercheInfoPanneauOuPatchInterne(*p_voile.PlanDeCoupe()->arbre_zones(), p_panneau, i);
    return info ? info->f_GroupeTissu : "?";
  }

  // As a member it exists before SetUp runs and until TearDown has finished.
  testsupport::QtPictureDecoder images;
};

TEST_F(ExempleOuvert, TheWholeBoatIsFramedAndNoOtherWindowOpens) {
  EXPECT_FALSE(fenetre().f_document.Projet()->f_ombresActives);
  EXPECT_FALSE(fenetre().TBXItemSunPosParams->isVisible());
  // A window that was never created counts as closed, just like one that was created and is
  // hidden.
  EXPECT_TRUE(fenetre().f_formSunPosParams == nullptr || !fenetre().f_formSunPosParams->isVisible());
  // The start-up's splash closes on its own timer; nothing else stands beside the main window.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &fenetre() && w->windowType() != Qt::SplashScreen) {
      EXPECT_FALSE(w->isVisible()) << w->metaObject()->className() << " " << w->windowTitle().toStdString();
    }
  const Image3D r = rendre();
  const auto [bas, haut] = r.rangeesDessinees();
  // The mast top and the keel line both show, and they span at least half the height.
  EXPECT_GT(bas, 0);
  // Rows 0 and 239 must stay free, so the boat is cut off neither below nor above. Rows 60 to 179
  // make 179 - 60 + 1 = 120, the least height the next check accepts.
  EXPECT_LT(haut, kHauteur - 1);
  EXPECT_GE(haut - bas + 1, kHauteur / 2) << bas << " " << haut;
  EXPECT_TRUE(dialogs.entries().empty());
}

TEST_F(ExempleOuvert, ClosingRightAfterOpeningAsksNothing) {
  EXPECT_FALSE(fenetre().f_document.ProjetModifie());
  // Forgets what opening may have recorded, so the last check sees only what closing asks.
  dialogs.clear();
  EXPECT_TRUE(fenetre().FormCloseQuery());
  EXPECT_TRUE(dialogs.entries().empty());
}

TEST_F(ExempleOuvert, TheRigHasAHullBoomSpreadersAndStaysAndTheMainsailBattensAndAReef) {
  t_bateau& b = *fenetre().f_document.GetBateauCourant();
  for (const char* e : {"HULL", "MAST", "BOOM", "SPREADER_STBD", "SPREADER_PORT", "SHROUD_STBD", "SHROUD_PORT",
                        "FORESTAY", "BACKSTAY"})
    EXPECT_NE(b.Rig()->trouve_element(e, false), nullptr) << e;
  t_VoileSk& gv = *voiles()[0];
  // Battens are counted as the seams of the batten plan's own zone tree, apart from the panels of
  // the cutting plan.
  EXPECT_EQ(gv.PlanDeLattes()->arbre_zones()->NbCoutures(), 4);
  EXPECT_EQ(gv.NbRisPourTriangle(), 1);
}

TEST_F(ExempleOuvert, ReportIsOfferedAndExportsTheSailItsViewAndItsProductionDetails) {
  QAction* rapport = fenetre().TBXSubmenuItemFabricSheet->menuAction();
  ASSERT_TRUE(rapport->isVisible());
  ASSERT_TRUE(rapport->isEnabled());
  rapport->trigger();
  // The cast gives null both when no such window is open and when the name belongs to a window of
  // another type.
  auto* fiche = dynamic_cast<TFormFabricSheet*>(FenetreExistante("TFormFabricSheet"));
  ASSERT_NE(fiche, nullptr);
  // The production details are filled: the entry form shows their lines.
  EXPECT_GE(fiche->LignesSaisie().size(), 6u);
  // Looked for only now, so the checks on the menu item and the entry form still run on a machine
  // without the tools.
  for (const char* outil : {"qpdf", "pdftotext"})
    if (QStandardPaths::findExecutable(outil).isEmpty()) GTEST_SKIP() << outil << " is not installed";
  // The panel layout and measurement check list are ticked already; the user adds the
  // production details.
  std::vector<std::string> pages;
  for (int i = 0; i < fiche->CheckListBoxPages->count(); ++i) {
    QListWidgetItem* item = fiche->CheckListBoxPages->item(i);
    if (item->text().endsWith("Production details")) item->setCheckState(Qt::Checked);
  }
  // The ticks are read back from the list, so the pages ticked by default are collected along with
  // the one just added.
  for (int i = 0; i < fiche->CheckListBoxPages->count(); ++i)
    if (fiche->CheckListBoxPages->item(i)->checkState() == Qt::Checked)
      pages.push_back(fiche->CheckListBoxPages->item(i)->text().toStdString());
  for (const char* page : {"Panel Layout", "Measurement Check List", "Production details"})
    EXPECT_NE(std::find_if(pages.begin(), pages.end(),
                           [&](const std::string& p) { return p.find(page) != std::string::npos; }),
              pages.end())
        << page;
  const std::string pdf = folder / "rapport.pdf";
  fiche->ExporterPDF(pdf, /*p_ouvrirApres=*/false);
  // If no file was written, the first message shown to the user is printed with the failure.
  ASSERT_TRUE(std::filesystem::exists(pdf)) << (dialogs.texts().empty() ? "" : dialogs.texts().front());
  int code = -1;
  lancer("qpdf", {"--check", QString::fromStdString(pdf)}, &code);
  EXPECT_EQ(code, 0);
  int nbPages = 0;
  const std::string nb = lancer("qpdf", {"--show-npages", QString::fromStdString(pdf)});
  // atoi stops at the line end, so "3\n" gives 3, and empty output gives 0, which fails the check
  // below without ending the test.
  nbPages = std::atoi(nb.c_str());
  EXPECT_GE(nbPages, 3);
  // The final "-" makes pdftotext write to standard output, where lancer() picks the text up.
  const std::string texte = lancer("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  for (const char* attendu : {"MAIN", "Luff", "Foot", "Body cloth", "Polyester Woven 340", "Slides", "Battens"})
    EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
  fiche->close();
}

TEST_F(ExempleOuvert, MaterialsListsTheShippedClothsAndAClickRecoloursThePanel) {
  TFormTrimoraProjectViewer& f = fenetre();
  ASSERT_TRUE(f.TBXItemMaterials->isEnabled());
  f.TBXItemMaterials->trigger();
  ASSERT_TRUE(f.TBXItemMaterials->isChecked());
  std::vector<std::string> lignes;
  for (int i = 0; i < f.ListBoxMaterial->count(); ++i) lignes.push_back(f.ListBoxMaterial->item(i)->text().toStdString());
  ASSERT_EQ(f.ListBoxMaterial->count(), 2) << testing::PrintToString(lignes);
  EXPECT_EQ(f.ListBoxMaterial->item(0)->text().toStdString(), testsupport::kSampleBodyGroup);
  EXPECT_EQ(f.ListBoxMaterial->item(1)->text().toStdString(), testsupport::kSampleHeadGroup);
  // Row 1 is the head cloth: the one a pick should now give to a panel.
  f.ListBoxMaterial->setCurrentRow(1);
  t_VoileSk& gv = *f.f_document.GetVoileCourante();
  TVisionneuse3D& v = visu().Visionneuse3DSkeleton();
  ASSERT_TRUE(v.Selection3DActive());
  // Taken before the first click, it serves both as the map of places worth clicking and as the
  // earlier state for the colour comparison.
  const Image3D avant = rendre();
  // The view hands each pick to the window; clicks go across the view until one lands on a
  // panel of the body cloth alone.
  std::vector<std::pair<std::string, std::string>> choisis;  // panel, its group before the pick
  // The window's own handler is kept and called from the replacement, since it does the
  // recolouring. It is put back after the loop because the replacement refers to local variables
  // of this test.
  auto suite = HoteLogiciel().f_OnElementPopup;
  HoteLogiciel().f_OnElementPopup = [&](const std::string& id, const std::string& genre, t_element3D* e,
                                          int32_t x, int32_t y, bool r, const std::string& c) {
    // The group is read before the handler runs, as the pick itself may change it.
    choisis.emplace_back(id, groupe(gv, id));
    suite(id, genre, e, x, y, r, c);
  };
  std::string panneau;
  int xClic = -1, yClic = -1;
  for (int y = 6; y < kHauteur && panneau.empty(); y += 6)
    for (int x = 6; x < kLargeur && panneau.empty(); x += 6) {
      // Mouse positions count from the top and image rows from the bottom: y = 6 is row 240 - 1 -
      // 6 = 233. Background points are skipped.
      if (!avant.dessine(x, kHauteur - 1 - y)) continue;
      const size_t n = choisis.size();
      v.MouseDown(mbLeft, 0, x, y);
      v.MouseUp(mbLeft, 0, x, y);
      // Hidden after each click, so that a menu left open cannot come between the view and the
      // next click.
      visu().TBXPopupMenuAmbiguite->hide();
      // One new entry exactly means the click gave a single pick. A panel that already had the
      // head cloth would show no change of colour, so the search goes on.
      if (choisis.size() == n + 1 && choisis.back().second == testsupport::kSampleBodyGroup) {
        panneau = choisis.back().first;
        xClic = x, yClic = y;
      }
    }
  HoteLogiciel().f_OnElementPopup = suite;
  ASSERT_FALSE(panneau.empty()) << choisis.size();
  EXPECT_EQ(groupe(gv, panneau), testsupport::kSampleHeadGroup);
  const Image3D apres = rendre();
  // The clicked point of the panel now shows the head cloth's grey, not the body's cream.
  const uint8_t* p0 = avant.pixel(xClic, kHauteur - 1 - yClic);
  const uint8_t* p1 = apres.pixel(xClic, kHauteur - 1 - yClic);
  // The limit of 30 is well above the 6 that tells drawing from background, so slight shading
  // differences do not pass for a new cloth.
  EXPECT_GT(Image3D::ecart(p0, p1), 30) << panneau << " (" << int(p0[0]) << "," << int(p0[1]) << "," << int(p0[2])
                                        << ") -> (" << int(p1[0]) << "," << int(p1[1]) << "," << int(p1[2]) << ")";
}

TEST_F(ExempleOuvert, TheRulesPanelListsEveryRuleWithAValue) {
  if (visu().f_MRulesMasquees) visu().TBXItemMRules->trigger();
  QListWidget& liste = *visu().ListBoxGaugeVS;
  std::vector<std::string> lignes;
  for (int i = 0; i < liste.count(); ++i) lignes.push_back(liste.item(i)->text().toStdString());
  SCOPED_TRACE(testing::PrintToString(lignes));
  for (const char* nom : {"[Luff]", "Foot", "Twice", "[Luff geodesic]", "[Leech geodesic]", "[SMW]"}) {
    // rfind at position 0 matches only the start of a line, and the " = " after the name keeps a
    // longer name with the same beginning from being taken for it.
    const auto l = std::find_if(lignes.begin(), lignes.end(),
                                [&](const std::string& t) { return t.rfind(std::string(nom) + " = ", 0) == 0; });
    ASSERT_NE(l, lignes.end()) << nom;
    EXPECT_EQ(l->find(" = Error"), std::string::npos) << *l;
    // The 3 skips " = ": in "Foot = 3.2 m" reading starts at 4 + 3 = 7 and stops at the unit,
    // giving 3.2. Text that is not a number gives 0 and fails.
    EXPECT_GT(std::atof(l->c_str() + std::string(nom).size() + 3), 0.0) << *l;
  }
}

TEST_F(ExempleOuvert, BothSailsHaveDevelopedFlatPanelsWithPositiveAreas) {
  for (t_VoileSk* v : voiles()) {
    SCOPED_TRACE(v->f_identificateur);
    const int32_t developpes = v->PlanDeCoupe()->liste_panneaux_developpes()->Count();
    EXPECT_GE(developpes, 5);
    const t_ListeDescriptionsPanneaux* d = v->ListeDescriptionsPanneaux();
    ASSERT_NE(d, nullptr);
    // One description for each developed panel; a panel left undescribed would otherwise go
    // unnoticed in the loop.
    ASSERT_EQ(d->Count(), developpes);
    for (int32_t k = 0; k < d->Count(); ++k) {
      EXPECT_GT(d->get_descriptionPanneau(k)->Surface, 0.0f) << d->get_descriptionPanneau(k)->nomPanneau;
      EXPECT_FALSE(d->get_descriptionPanneau(k)->groupTissu.empty()) << d->get_descriptionPanneau(k)->nomPanneau;
    }
  }
}

TEST_F(ExempleOuvert, TheSailChartZonesAreTheSailsNames) {
  fenetre().show();
  ASSERT_TRUE(fenetre().TBXItemSailChart->isVisible());
  fenetre().TBXItemSailChart->trigger();
  auto* chart = dynamic_cast<TFormSailChart*>(FormSailChart());
  ASSERT_NE(chart, nullptr);
  std::vector<std::string> zones, noms;
  for (int32_t i = 0; i < chart->SailChart().Count(); ++i) zones.push_back(chart->SailChart().get_element(i)->f_nomZone);
  for (t_VoileSk* v : voiles()) noms.push_back(v->f_identificateur);
  // Comparing the whole lists requires the same names in the same order, with no zone missing or
  // added.
  EXPECT_EQ(zones, noms);
}

}  // namespace sample_showcase_test
