// What a user meets in the first hour, clicked on the sample project: the 3D view's
// "Options" button and its menu, the two measure tools, the window title, windows that
// fit the screen, and every command of the toolbars and menus doing something visible.

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/FormAssociatedInformation.h"
#include "app/FormSetupTrimora.h"
#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "document/mesure_3d.h"
#include "platform/gl_headless.h"
#include "rig/bateau.h"
#include "scene/elt3d_complexe.h"
#include "support/project_fixture.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "editor2d/window/graphic_editor32.h"
#include "view3d/visionneuse3d.h"
#include "viewer_app.h"

namespace main_window_first_hour_test {

constexpr int kLargeur = 240, kHauteur = 180;

void tourner(int p_ms) {
  QEventLoop boucle;
  QTimer::singleShot(p_ms, &boucle, &QEventLoop::quit);
  boucle.exec();
}

// The centre of an action's entry in an open menu, clicked as a user clicks it.
void cliquerEntree(QMenu& p_menu, QAction* p_action) {
  const QRect r = p_menu.actionGeometry(p_action);
  ASSERT_TRUE(r.isValid()) << p_action->text().toStdString();
  QTest::mouseClick(&p_menu, Qt::LeftButton, Qt::NoModifier, r.center());
}

// The button a toolbar shows for an action.
QToolButton* bouton(QToolBar* p_barre, QAction* p_action) {
  return qobject_cast<QToolButton*>(p_barre->widgetForAction(p_action));
}

class PremiereHeure : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    demarrer();
    fenetre().TimerFileLoading->stop();
    chemin = folder / "exemples/sample.trj";
    ASSERT_TRUE(testsupport::WriteSampleProject(chemin));
    fenetre().show();
    ASSERT_EQ(fenetre().OuvrirProjet(chemin, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/true), 0);
    tourner(20);
  }
  void TearDown() override {
    QApplication::closeAllWindows();
    ViewerFixture::TearDown();
  }
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  TFormVisuSkeleton& visu() { return *fenetre().FormVisu(); }
  QToolButton* boutonOptions() { return visu().findChild<QToolButton*>("TBXButtonOptions"); }

  // The view drawn headless at a small size, RGBA rows bottom first.
  std::vector<uint8_t> rendre() {
    visu().SetTailleVue(kLargeur, kHauteur);
    TVisionneuse3D& v = visu().Visionneuse3DSkeleton();
    v.Paint();
    v.makeCurrent(true);
    std::vector<uint8_t> octets;
    if (auto* contexte = static_cast<HeadlessGlContext*>(v.hdc())) octets = contexte->readPixels();
    v.makeCurrent(false);
    return octets;
  }
  // Pixels that differ between two renders by more than a faint tone.
  static size_t differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size()) / 4;
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
      if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 12) ++n;
    return n;
  }

  std::string chemin;

private:
  // The project's picture is read as the program reads it.
  viewer_app::t_imagesProgramme images_;
};

// ---- The 3D view's "Options" button

TEST_F(PremiereHeure, TheOptionsButtonOpensItsMenuOnAClickAndAViewChosenThereMovesTheCamera) {
  QToolButton* options = boutonOptions();
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(options->isVisible());
  // The whole caption shows: the panel is as wide as the button.
  EXPECT_GE(visu().TBXAlignmentPanelOptions->width(), options->sizeHint().width());
  const t_viewPoint avant = visu().Visionneuse3DSkeleton().GetViewPoint();
  std::vector<std::string> captions;
  bool sousMenuOuvert = false;
  // The menu runs its own loop: what the user does in it is queued before the click.
  QTimer::singleShot(100, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_EQ(menu, visu().TBXSubmenuOptions);
    for (QAction* a : menu->actions())
      if (a->isVisible() && !a->isSeparator()) captions.push_back(a->text().toStdString());
    cliquerEntree(*menu, visu().TBXSubmenuViewPoint->menuAction());
    QTimer::singleShot(100, [&] {
      auto* vues = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_EQ(vues, visu().TBXSubmenuViewPoint);
      sousMenuOuvert = true;
      cliquerEntree(*vues, visu().TBXItemTop);
    });
  });
  QTest::mouseClick(options, Qt::LeftButton);
  tourner(400);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  const std::vector<std::string> attendus = {"View point and target", "Projection", "Drawing options", "Controls",
                                             "Vizad elements", "All vizad", "Boat/Mast..", "Save config",
                                             "Configurations", "Quick config menu", "M.Rules"};
  EXPECT_EQ(captions, attendus);
  EXPECT_TRUE(sousMenuOuvert);
  const t_viewPoint apres = visu().Visionneuse3DSkeleton().GetViewPoint();
  float ecart = 0;
  for (size_t k = 0; k < 3; ++k) ecart += std::abs(apres.posOeil[k] - avant.posOeil[k]);
  EXPECT_GT(ecart, 1e-3f);
}

TEST_F(PremiereHeure, EachDisplaySwitchChangesThePicture) {
  const std::vector<uint8_t> base = rendre();
  ASSERT_FALSE(base.empty());
  for (QAction* a : {visu().TBXItemVolume, visu().TBXItemSkeleton, visu().TBXItemSeams, visu().TBXItemAllVizad,
                     visu().TBXItemBoatMast, visu().TBXItemTrihedron}) {
    SCOPED_TRACE(a->text().toStdString());
    a->trigger();
    const std::vector<uint8_t> change = rendre();
    EXPECT_GT(differences(base, change), size_t(5));
    a->trigger();
    EXPECT_LE(differences(base, rendre()), size_t(4));
  }
}

// "M.Rules" chosen in the Options menu as a user chooses it: its check says whether the
// rules are on, that is whether their panel and their points are drawn.
TEST_F(PremiereHeure, TheMRulesCheckFollowsWhatIsDrawn) {
  QAction* regles = visu().TBXItemMRules;
  ASSERT_TRUE(regles->isVisible());
  auto choisir = [&] {
    QTimer::singleShot(100, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_EQ(menu, visu().TBXSubmenuOptions);
      cliquerEntree(*menu, regles);
    });
    QTest::mouseClick(boutonOptions(), Qt::LeftButton);
    tourner(300);
  };
  // Off at the start: unchecked, no panel.
  EXPECT_TRUE(visu().f_MRulesMasquees);
  EXPECT_FALSE(regles->isChecked());
  EXPECT_TRUE(visu().TBXAlignmentPanelMRules->isHidden());
  const std::vector<uint8_t> sans = rendre();
  ASSERT_FALSE(sans.empty());
  choisir();
  EXPECT_FALSE(visu().f_MRulesMasquees);
  EXPECT_TRUE(regles->isChecked());
  EXPECT_TRUE(visu().TBXAlignmentPanelMRules->isVisible());
  EXPECT_GT(visu().ListBoxGaugeVS->count(), 0);
  // The rules' points are drawn in the view.
  EXPECT_GT(differences(sans, rendre()), size_t(3));
  choisir();
  EXPECT_TRUE(visu().f_MRulesMasquees);
  EXPECT_FALSE(regles->isChecked());
  EXPECT_TRUE(visu().TBXAlignmentPanelMRules->isHidden());
  EXPECT_LE(differences(sans, rendre()), size_t(3));
}

// ---- Measure tools

TEST_F(PremiereHeure, Mesure3DShowsItsPointRowsAndTheDistanceBetweenTwoPickedPoints) {
  QToolButton* b = bouton(fenetre().TBXToolbarMisc, fenetre().TBXItemMesure3D);
  ASSERT_NE(b, nullptr);
  QTest::mouseClick(b, Qt::LeftButton);
  QWidget* panneau = fenetre().TBXAlignmentPanelMesure;
  ASSERT_TRUE(panneau->isVisible());
  // Two full point rows: each combo and its coordinates are inside the panel.
  EXPECT_GE(panneau->height(), 65);
  for (QWidget* w : {static_cast<QWidget*>(fenetre().CbPoint[0]), static_cast<QWidget*>(fenetre().CBPointInterne[1]),
                     static_cast<QWidget*>(fenetre().Zp[1])}) {
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(panneau->rect().contains(w->geometry())) << w->objectName().toStdString();
  }
  EXPECT_FALSE(fenetre().CbPoint[2]->isVisible());
  EXPECT_LE(panneau->geometry().right(), fenetre().PanelContent->width());
  EXPECT_LE(panneau->geometry().bottom(), fenetre().PanelContent->height());
  QComboBox* p1 = fenetre().CbPoint[0];
  QComboBox* p2 = fenetre().CbPoint[1];
  ASSERT_GT(p1->count(), 2);
  // Chosen with the keyboard as a user does: the first and the third name.
  p1->setFocus();
  QTest::keyClick(p1, Qt::Key_Down);
  ASSERT_EQ(p1->currentIndex(), 0);
  // The second combo took the same name (distance 0), then the next names down.
  EXPECT_EQ(p2->currentText(), p1->currentText());
  QTest::keyClick(p2, Qt::Key_Down);
  QTest::keyClick(p2, Qt::Key_Down);
  ASSERT_EQ(p2->currentIndex(), 2);
  const t_vect3 a = fenetre().f_document.PositionPointMesure(p1->currentText().toStdString(), "");
  const t_vect3 c = fenetre().f_document.PositionPointMesure(p2->currentText().toStdString(), "");
  const double d = std::sqrt(double(c[0] - a[0]) * (c[0] - a[0]) + double(c[1] - a[1]) * (c[1] - a[1]) +
                             double(c[2] - a[2]) * (c[2] - a[2]));
  EXPECT_EQ(fenetre().DistP1P2->text().toStdString(), TexteLongueurMesure(d));
  EXPECT_FALSE(fenetre().Xp[0]->text().isEmpty());
  // The angle mode shows the V rows.
  QTest::mouseClick(fenetre().TBXLinkAngle, Qt::LeftButton);
  EXPECT_TRUE(fenetre().CbPoint[3]->isVisible());
  EXPECT_GE(panneau->height(), 120);
  EXPECT_TRUE(panneau->rect().contains(fenetre().CbPoint[3]->geometry()));
}

TEST_F(PremiereHeure, Mesure2DKeepsTheFramingAndShowsItsViewButtonsInFull) {
  TVisionneuse3D& v = visu().Visionneuse3DSkeleton();
  ASSERT_EQ(v.ModeProjection(), MPPerspective);
  QToolButton* b = bouton(fenetre().TBXToolbarMisc, fenetre().TBXItemMesure2D);
  ASSERT_NE(b, nullptr);
  QTest::mouseClick(b, Qt::LeftButton);
  ASSERT_EQ(v.ModeProjection(), MPOrtho);
  // The orthographic field shows at the target what the perspective showed there.
  const double largeurVue = v.LargeurOrthoEquivalente();
  ASSERT_GT(largeurVue, 0);
  EXPECT_NEAR(v.LargeurChampOrtho(), largeurVue, largeurVue * 1e-3);
  QTest::mouseClick(b, Qt::LeftButton);
  ASSERT_EQ(v.ModeProjection(), MPPerspective);
  // Same framing on screen: at one view size, the drawn area keeps its size within a third.
  const std::vector<uint8_t> perspective = rendre();
  visu().TBXItemOrthographic->trigger();
  ASSERT_EQ(v.ModeProjection(), MPOrtho);
  auto dessines = [](const std::vector<uint8_t>& p_image) {
    size_t n = 0;
    for (size_t y = 0; y < size_t(kHauteur); ++y) {
      const uint8_t* bord = &p_image[y * kLargeur * 4];
      for (size_t x = 0; x < size_t(kLargeur); ++x) {
        const uint8_t* p = &p_image[(y * kLargeur + x) * 4];
        if (std::abs(p[0] - bord[0]) + std::abs(p[1] - bord[1]) + std::abs(p[2] - bord[2]) > 6) ++n;
      }
    }
    return double(n);
  };
  const double avant = dessines(perspective), apres = dessines(rendre());
  ASSERT_GT(avant, 50.0);
  EXPECT_GT(apres, avant / 1.5);
  EXPECT_LT(apres, avant * 1.5);
  visu().TBXItemPerspective->trigger();
  QTest::mouseClick(b, Qt::LeftButton);
  QWidget* vues = fenetre().TBXAlignmentPanelViews;
  ASSERT_TRUE(vues->isVisible());
  for (QToolButton* t : {fenetre().ImageViewSide, fenetre().ImageViewTop, fenetre().ImageViewBottom,
                         fenetre().ImageViewLuff, fenetre().ImageViewLeech}) {
    EXPECT_TRUE(vues->rect().contains(t->geometry())) << t->text().toStdString();
    EXPECT_GE(t->width(), t->fontMetrics().horizontalAdvance(t->text())) << t->text().toStdString();
  }
  EXPECT_LE(vues->geometry().right(), fenetre().PanelContent->width());
  // A view button moves the camera; switching off brings the perspective back.
  const t_vect3 oeil = v.GetViewPoint().posOeil;
  QTest::mouseClick(fenetre().ImageViewTop, Qt::LeftButton);
  const t_vect3 dessus = v.GetViewPoint().posOeil;
  EXPECT_GT(std::abs(dessus[0] - oeil[0]) + std::abs(dessus[1] - oeil[1]) + std::abs(dessus[2] - oeil[2]), 1e-3f);
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(v.ModeProjection(), MPPerspective);
  EXPECT_FALSE(vues->isVisible());
}

// ---- The main window

TEST_F(PremiereHeure, TheTitleNamesTheOpenFile) {
  EXPECT_EQ(fenetre().windowTitle().toStdString(), "sample.trj - Trimora-Viewer");
}

TEST_F(PremiereHeure, AgentCommandsAreHiddenAndTheRigMenuShowsOnlyWithConfigurators) {
  EXPECT_FALSE(fenetre().TBXSubmenuItemNewSail->menuAction()->isVisible());
  EXPECT_FALSE(fenetre().TBXItemEditCurrentSail->isVisible());
  EXPECT_FALSE(fenetre().TBXItemExcelExport->isVisible());
  // The menu does not appear and vanish on its first click: it shows what it holds now.
  const bool visible = fenetre().TBXSubmenuItemRigConfig->menuAction()->isVisible();
  emit fenetre().TBXSubmenuItemRigConfig->aboutToShow();
  EXPECT_EQ(fenetre().TBXSubmenuItemRigConfig->menuAction()->isVisible(), visible);
}

// Every top-level window reached from the main window fits the screen's work area.
TEST_F(PremiereHeure, WindowsOpenedFromTheMainWindowFitTheScreen) {
  const QRect zone = fenetre().screen()->availableGeometry();
  auto tient = [&zone](QWidget& w) {
    const QRect g = w.frameGeometry();
    return g.width() <= zone.width() && g.height() <= zone.height() && zone.adjusted(-4, -4, 4, 4).contains(g);
  };
  tourner(20);
  EXPECT_TRUE(tient(fenetre())) << fenetre().frameGeometry().width() << "x" << fenetre().frameGeometry().height();
  // The setup window, from "Setup" and from the route that opens it on its "Connection" page.
  auto* setup = dynamic_cast<TFormSetupTrimora*>(FormSetupTrimora());
  ASSERT_NE(setup, nullptr);
  for (bool connexion : {false, true}) {
    SCOPED_TRACE(connexion);
    bool vu = false;
    std::string onglet;
    QTimer::singleShot(150, [&] {
      vu = setup->isVisible();
      EXPECT_TRUE(tient(*setup)) << setup->frameGeometry().width() << "x" << setup->frameGeometry().height();
      // "Ok" and "Cancel" lie inside the window.
      for (QWidget* b : {static_cast<QWidget*>(setup->TBXItemOK), static_cast<QWidget*>(setup->TBXItemCancel)})
        EXPECT_TRUE(setup->rect().contains(QRect(b->mapTo(setup, QPoint(0, 0)), b->size())));
      onglet = setup->TabBarPages->tabText(setup->TabBarPages->currentIndex()).toStdString();
      QTest::mouseClick(setup->TBXItemCancel, Qt::LeftButton);
    });
    if (connexion)
      fenetre().OuvrirReglagesConnexion();
    else
      fenetre().TBXItemSetupClick();
    EXPECT_TRUE(vu);
    EXPECT_EQ(onglet, connexion ? "Connection" : "3D View");
  }
}

// ---- The associated picture

// The sample's picture in the docked side panel: whole, centred, its corners where the
// picture has them; the close button in the panel's top right corner, on the panel's own
// strip, not over the 3D view.
TEST_F(PremiereHeure, TheAssociatedPictureFitsItsPanelAndTheCloseButtonSitsInItsCorner) {
  // Wide enough for the whole toolbar row.
  fenetre().resize(1600, 900);
  tourner(20);
  QToolButton* b = bouton(fenetre().TBXToolbarMisc, fenetre().TBXItemShowAssociatedPicture);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->isVisible());
  QTest::mouseClick(b, Qt::LeftButton);
  tourner(40);
  auto* panneau = dynamic_cast<TFormTrmViewerAssociatedInformationPanel*>(FormTrmViewerAssociatedInformationPanel());
  ASSERT_NE(panneau, nullptr);
  ASSERT_TRUE(panneau->isVisible());
  const t_Bitmap32& image = panneau->GetBitmap();
  ASSERT_EQ(image.Width, 48);
  ASSERT_EQ(image.Height, 32);
  auto pixel = [&image](int x, int y) {
    const uint8_t* p = &image.Pixels[(size_t(y) * size_t(image.Width) + size_t(x)) * 4];
    return qRgb(p[2], p[1], p[0]);
  };
  auto proche = [](QRgb a, QRgb c) {
    return std::abs(qRed(a) - qRed(c)) + std::abs(qGreen(a) - qGreen(c)) + std::abs(qBlue(a) - qBlue(c)) <= 24;
  };
  for (const QSize taille : {QSize(0, 0), QSize(120, 500), QSize(400, 160)}) {
    SCOPED_TRACE(std::to_string(taille.width()) + "x" + std::to_string(taille.height()));
    if (!taille.isEmpty()) {
      panneau->resize(taille);
      tourner(40);
    }
    TGraphicEditor32* plot = panneau->GraphicEditor32Picture;
    ASSERT_GT(plot->width(), 50);
    ASSERT_TRUE(QRect(QPoint(0, 0), panneau->size()).contains(QRect(plot->mapTo(panneau, QPoint(0, 0)), plot->size())));
    const QImage dessin = plot->grab().toImage();
    // The drawn picture: what is not the white background.
    QRect r;
    for (int y = 0; y < dessin.height(); ++y)
      for (int x = 0; x < dessin.width(); ++x)
        if (!proche(dessin.pixel(x, y), qRgb(255, 255, 255))) r |= QRect(x, y, 1, 1);
    ASSERT_FALSE(r.isEmpty());
    // Whole and centred, its own proportions kept.
    EXPECT_GT(r.left(), 0);
    EXPECT_GT(r.top(), 0);
    EXPECT_LT(r.right(), dessin.width() - 1);
    EXPECT_LT(r.bottom(), dessin.height() - 1);
    EXPECT_NEAR(r.center().x(), dessin.width() / 2.0, 2.0);
    EXPECT_NEAR(r.center().y(), dessin.height() / 2.0, 2.0);
    EXPECT_NEAR(double(r.width()) / r.height(), 48.0 / 32.0, 0.1);
    // Upright: each drawn corner has the colour of the picture's corner.
    EXPECT_TRUE(proche(dessin.pixel(r.topLeft()), pixel(0, 0)));
    EXPECT_TRUE(proche(dessin.pixel(r.topRight()), pixel(47, 0)));
    EXPECT_TRUE(proche(dessin.pixel(r.bottomLeft()), pixel(0, 31)));
    EXPECT_TRUE(proche(dessin.pixel(r.bottomRight()), pixel(47, 31)));
  }
  // The close button in the top right corner, on a strip the panel paints itself.
  QAbstractButton* fermer = panneau->ButtonClose;
  ASSERT_TRUE(fermer->isVisible());
  const QRect bouton(fermer->mapTo(panneau, QPoint(0, 0)), fermer->size());
  EXPECT_GE(bouton.right(), panneau->width() - 4);
  EXPECT_LE(bouton.top(), 4);
  EXPECT_LE(bouton.bottom(), panneau->GraphicEditor32Picture->mapTo(panneau, QPoint(0, 0)).y());
  const QImage vu = fenetre().grab(QRect(panneau->pos(), panneau->size())).toImage();
  EXPECT_EQ(vu.pixel(panneau->width() / 2, bouton.center().y()), panneau->palette().color(QPalette::Window).rgb());
  QTest::mouseClick(fermer, Qt::LeftButton);
  EXPECT_FALSE(panneau->isVisible());
}

// ---- Every command

// Closes whatever modal window or popup a command opened, noting it.
struct t_fermeurModales {
  QTimer minuterie;
  std::vector<std::string> ouvertes;
  t_fermeurModales() {
    minuterie.setInterval(30);
    QObject::connect(&minuterie, &QTimer::timeout, [this] {
      if (QWidget* p = QApplication::activePopupWidget()) {
        ouvertes.push_back(p->objectName().toStdString());
        p->close();
      } else if (QWidget* m = QApplication::activeModalWidget()) {
        ouvertes.push_back(m->objectName().toStdString());
        if (auto* d = qobject_cast<QDialog*>(m))
          d->reject();
        else
          m->close();
      }
    });
    minuterie.start();
  }
};

// Menus built as they open rebuild their entries: an entry gone since is skipped.
void collecterActions(const QList<QAction*>& p_actions, std::vector<QPointer<QAction>>& pv_actions) {
  for (QAction* a : p_actions) {
    // A widget placed in a toolbar (a spacer, a label) is no command.
    if (a->isSeparator() || !a->isVisible() || !a->isEnabled() || qobject_cast<QWidgetAction*>(a)) continue;
    if (QMenu* m = a->menu()) {
      emit m->aboutToShow();
      collecterActions(m->actions(), pv_actions);
    } else {
      pv_actions.emplace_back(a);
    }
  }
}

TEST_F(PremiereHeure, EveryEnabledCommandOfTheToolbarsAndMenusDoesSomethingVisible) {
  // Commands that open a file dialog or reach the network are left to their own tests.
  const std::set<std::string> nonParcourus = {
      "TBXItemOpenProject", "TBXItemOpenProjectOnline", "TBXItemOpenTqv",     "TBXItemSave",
      "TBXItemSaveOnline",  "TBXItemSaveTqv",           "TBXItemHalvoExport", "TBXItemCheckUpdates",
      "TBXItemNews",        "TBXItemUpdate",            "TBXItemImportDrawing",
      // The options of a saved configuration act on the one whose own submenu is open.
      "TBXItemSaveConfigEntry", "TBXItemDeleteConfig", "TBXItemRenameConfig"};
  int presseP = 0;
  QObject contexte;
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &contexte, [&presseP] { ++presseP; });
  // Everything shown: the windows and the panels and side windows inside the main window.
  auto montres = [this] {
    std::set<QWidget*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) r.insert(w);
    for (QWidget* w : fenetre().findChildren<QWidget*>())
      if (w->isVisible()) r.insert(w);
    return r;
  };
  std::vector<QPointer<QAction>> actions;
  for (QToolBar* barre : fenetre().findChildren<QToolBar*>())
    if (barre->isVisible()) collecterActions(barre->actions(), actions);
  for (QToolBar* barre : visu().findChildren<QToolBar*>())
    if (barre->isVisible()) collecterActions(barre->actions(), actions);
  ASSERT_GT(actions.size(), size_t(40));
  t_fermeurModales fermeur;
  std::vector<std::string> muettes;
  for (const QPointer<QAction>& a : actions) {
    if (!a || !a->isVisible() || !a->isEnabled()) continue;
    const std::string nom = a->objectName().toStdString();
    if (nonParcourus.count(nom)) continue;
    // Choosing again the checked choice of a group changes nothing, as a user expects.
    if (a->isChecked() && a->actionGroup() && a->actionGroup()->isExclusive()) continue;
    SCOPED_TRACE(nom + " \"" + a->text().toStdString() + "\"");
    const bool coche = a->isChecked();
    const std::set<QWidget*> visibles = montres();
    const QRect cadre = fenetre().geometry();
    const int pressePapiers = presseP;
    const size_t messages = dialogs.entries().size(), modales = fermeur.ouvertes.size();
    const t_viewPoint vp = visu().Visionneuse3DSkeleton().GetViewPoint();
    const int32_t versionScene = visu().Visionneuse3DSkeleton().Scene().NbEnfants();
    EXPECT_NO_THROW(a->trigger());
    tourner(40);
    bool visible = !a || a->isChecked() != coche || dialogs.entries().size() != messages || fermeur.ouvertes.size() != modales;
    visible = visible || montres() != visibles || fenetre().geometry() != cadre || presseP != pressePapiers;
    const t_viewPoint apres = visu().Visionneuse3DSkeleton().GetViewPoint();
    for (size_t k = 0; k < 3; ++k) visible = visible || apres.posOeil[k] != vp.posOeil[k];
    visible = visible || apres.modeProjection != vp.modeProjection ||
              visu().Visionneuse3DSkeleton().Scene().NbEnfants() != versionScene;
    if (!visible) muettes.push_back(nom.empty() ? "\"" + a->text().toStdString() + "\"" : nom);
    // No command leaves a shown widget of the main window without a size.
    for (QWidget* w : fenetre().findChildren<QWidget*>())
      if (w->isVisible() && !w->isWindow() && w->parentWidget() && w->parentWidget()->isVisible() &&
          qobject_cast<QToolButton*>(w) == nullptr && w->layout() && (w->width() <= 0 || w->height() <= 0))
        ADD_FAILURE() << w->objectName().toStdString() << " has no size";
    // Toggled back, so that the next command starts from the sample as it opened.
    if (a && a->isCheckable() && a->isChecked() != coche) a->trigger();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !visibles.count(w)) w->hide();
    tourner(10);
  }
  // Known to change nothing visible on the sample as it opens: the sail chart and the sun
  // position window are shown already, the 4/3 ratio of the docked view leaves the main
  // window's size to the window system.
  const std::set<std::string> connues = {"TBXItemSailChart", "TBXItemSunPosParams", "TBXItemRatio43"};
  for (const std::string& m : muettes)
    if (!connues.count(m)) ADD_FAILURE() << "No visible effect: " << m;
}

}  // namespace main_window_first_hour_test
