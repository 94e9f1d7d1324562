// The vizad toolbar's menus on the real main window: closing a sail that has a measurement
// sheet, and the hint window of the rig configuration menu.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>

#include <memory>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/rig_config_hint.h"
#include "app/viewer_windows.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "scene/elt3d_complexe.h"
#include "support/project_fixture.h"
#include "viewer_app.h"

namespace vizad_menus_test {

// Runs each test on the main window that start-up creates, with the settings and folder of
// ViewerFixture.
class MenusVizad : public viewer_app::ViewerFixture {
protected:
  // The base set-up comes first because start-up needs the application object and the loaded
  // settings. The sample element kinds are registered before a test opens a sample project.
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    demarrer();
    // Stopped so that the timer cannot fire while a test handles events.
    fenetre().TimerFileLoading->stop();
  }
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  // Uses EXPECT_TRUE since ASSERT macros cannot be used in a function that returns a value. The
  // result is that of OuvrirProjet, which the caller compares with 0.
  int32_t ouvrirExemple(const std::string& p_nom) {
    const std::string chemin = folder / ("exemples/" + p_nom);
    EXPECT_TRUE(testsupport::WriteSampleProject(chemin));
    return fenetre().OuvrirProjet(chemin, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/true);
  }
  // The sail items of the "Vizad" menu, as it opens.
  std::vector<QAction*> itemsVizad() {
    // Emitting the signal stands in for opening the menu, so its items reflect the current
    // project. Call this again after a change instead of keeping the old pointers.
    emit fenetre().TBXSubmenuItemSailSelected->aboutToShow();
    std::vector<QAction*> r;
    for (QAction* a : fenetre().TBXSubmenuItemSailSelected->actions())
      if (a->menu()) r.push_back(a);
    return r;
  }
  // Compares the whole caption and returns null when nothing matches, which is how a test shows
  // that an item is absent.
  static QAction* sousItem(QAction* p_item, const char* p_caption) {
    for (QAction* a : p_item->menu()->actions())
      if (a->text() == p_caption) return a;
    return nullptr;
  }
};

TEST_F(MenusVizad, ClosingASailWithASheetRemovesTheSheetAndTheSailAndItsGeometry) {
  ASSERT_EQ(ouvrirExemple("sheets.trj"), 0);
  t_TrimoraViewerProject& projet = *fenetre().f_document.Projet();
  projet.AjouterPriseCotes(std::make_unique<t_PriseCotesODOpaque>("main sheet"), 0);
  const int32_t ficheGenois = projet.AjouterPriseCotes(std::make_unique<t_PriseCotesODOpaque>("genoa sheet"), 1);
  // Gives the second sheet a name of its own, so it can be recognised once the removal has moved
  // it to index 0.
  projet.f_listePriseCotes->get_PriseCotesOD(ficheGenois)->f_identificateur = "GENOA SHEET";
  t_bateau* bateau = fenetre().f_document.GetBateauCourant();
  // The geometry must exist beforehand, or its absence at the end would prove nothing.
  ASSERT_NE(bateau->Rig()->trouve_element(testsupport::kSampleMainGeometry, false), nullptr);

  std::vector<QAction*> items = itemsVizad();
  ASSERT_EQ(items.size(), 2u);
  // The agent items stay out of the viewer build, sheet or not.
  EXPECT_EQ(sousItem(items[0], "Duplicate"), nullptr);
  EXPECT_EQ(sousItem(items[0], "Edit"), nullptr);
  // trigger() runs directly connected handlers before it returns, so the result can be checked at
  // once.
  sousItem(items[0], "Close")->trigger();

  EXPECT_EQ(fenetre().f_document.GetVoileCourante(), nullptr);
  ASSERT_EQ(bateau->liste_voiles().Count(), 1);
  EXPECT_EQ(bateau->liste_voiles().get_voileSk(0)->f_identificateur, "GENOA");
  ASSERT_EQ(projet.f_listePriseCotes->Count(), 1);
  EXPECT_EQ(projet.f_listePriseCotes->get_PriseCotesOD(0)->f_identificateur, "GENOA SHEET");
  // The genoa's sheet follows its sail to index 0.
  EXPECT_EQ(projet.GetIndiceVoileDePriseCotes(0), 0);
  EXPECT_EQ(bateau->Rig()->trouve_element(testsupport::kSampleMainGeometry, false), nullptr);
  EXPECT_EQ(itemsVizad().size(), 1u);
}

TEST(BulleConfigurationRig, TheWindowIsNineWiderOnTheLeftThreeNarrowerOnTheRightAndTwoTaller) {
  struct Cas {
    int32_t droite, haut, largeur, hauteur;
    t_rectBulle attendu;
  };
  // Expected values are left, top, right, bottom. For the first case: left 500 - 120 - 9 = 371,
  // right 500 - 3 = 497, bottom 100 + 30 + 2 = 132. The window is thus 6 wider than the text.
  const Cas cas[] = {{500, 100, 120, 30, {371, 100, 497, 132}},
                     {0, 0, 0, 0, {-9, 0, -3, 2}},
                     {40, -20, 200, 15, {-169, -20, 37, -3}}};
  for (const Cas& c : cas)
    EXPECT_EQ(RectangleBulleConfiguration(c.droite, c.haut, c.largeur, c.hauteur), c.attendu) << c.droite;
}

TEST_F(MenusVizad, TheConfigurationHintSitsAgainstTheMenuAndGoesWhenLeftOrClosed) {
  // The main window's menu has one.
  EXPECT_NE(fenetre().TBXSubmenuItemRigConfig->findChild<t_bulleMenuConfiguration*>(), nullptr);

  QMenu menu;
  QAction* a = menu.addAction("Light");
  a->setToolTip("Light wind\r\nFull main and a long line of description that goes on");
  QAction* b = menu.addAction("Strong");
  b->setToolTip("Strong wind");
  // The 30 is a vertical offset: the hint's top is expected that far below the top of the hovered
  // item.
  auto* bulle = new t_bulleMenuConfiguration(menu, [] { return 30; });
  menu.popup(QPoint(400, 300));
  emit menu.hovered(a);
  // QPointer turns null when the label is destroyed, so the later check tells a released window
  // from a merely hidden one.
  QPointer<QLabel> premiere = bulle->fenetre();
  ASSERT_NE(premiere, nullptr);
  // Measures the text again with the label's own font, wrapped at the screen width, so the
  // expected size does not depend on the fonts installed.
  const QRect texte = premiere->fontMetrics().boundingRect(
      QRect(0, 0, menu.screen()->geometry().width(), 0), Qt::TextWordWrap, a->toolTip());
  const QRect g = premiere->geometry();
  // Adds x and width because QRect::right() gives one pixel less than the true edge.
  EXPECT_EQ(g.x() + g.width(), menu.geometry().left() - 3);
  EXPECT_EQ(g.width(), texte.width() + 6);
  EXPECT_EQ(g.height(), texte.height() + 2);
  EXPECT_EQ(g.y(), menu.mapToGlobal(menu.actionGeometry(a).topLeft()).y() + 30);
  EXPECT_EQ(premiere->text(), a->toolTip());

  // Another item: the first window is released before the next shows.
  emit menu.hovered(b);
  EXPECT_TRUE(premiere.isNull());
  ASSERT_NE(bulle->fenetre(), nullptr);
  EXPECT_EQ(bulle->fenetre()->text(), "Strong wind");
  QEvent sortie(QEvent::Leave);
  QApplication::sendEvent(&menu, &sortie);
  EXPECT_EQ(bulle->fenetre(), nullptr);
  // The hint is shown again so that hiding the menu is tested on its own, apart from the Leave
  // event.
  emit menu.hovered(a);
  ASSERT_NE(bulle->fenetre(), nullptr);
  menu.hide();
  EXPECT_EQ(bulle->fenetre(), nullptr);
}

}  // namespace vizad_menus_test
