// The "Options" button at the top right of the 3D view, clicked as a user clicks it: its
// menu opens from a click anywhere on the button, at any window size, and going
// orthographic from it keeps the framing.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "platform/screens.h"
#include "support/registry_fixture.h"
#include "support/scripted_dialogs.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"
#include "visu_qt_app.h"

namespace options_button_test {

class BoutonOptions : public testsupport::RegistryFixture {
protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    visu_qt_app::visuApplication();
    CreateTrimoraSoftware();
    TrimoraSoftware->f_registryPath = "Software\\qlm\\Trimora2KViewer\\";
    t_configRecord& c = TrimoraSoftware->Config();
    c.View3D.ShowQuickBar = true;
    c.View3D.FactMouvement = 1;
    c.View3D.FactRotation = 1;
    c.View3D.MRulesPanelFontSize = 8;
    c.confWindows.confFormVisuSkeleton.width = -1;
    c.confVisu.visuConfigEnCours = -1;
    previousScreens = setScreenService(&ecrans);
    fenetre = std::make_unique<TFormVisuSkeleton>(/*p_hoteOpenGL=*/false);
    fenetre->resize(640, 480);
    fenetre->show();
  }
  void TearDown() override {
    fenetre.reset();
    setScreenService(previousScreens);
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  QToolButton* bouton() { return fenetre->findChild<QToolButton*>("TBXButtonOptions"); }
  // The menu that a click at p_point of the button opens, closed again; null when none.
  QMenu* menuOuvertPar(QPoint p_point) {
    QMenu* ouvert = nullptr;
    QTimer::singleShot(100, [&ouvert] {
      ouvert = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (ouvert) ouvert->close();
    });
    QTimer garde;
    garde.setSingleShot(true);
    QEventLoop boucle;
    QObject::connect(&garde, &QTimer::timeout, &boucle, &QEventLoop::quit);
    garde.start(300);
    QTest::mouseClick(bouton(), Qt::LeftButton, Qt::NoModifier, p_point);
    boucle.exec();
    return ouvert;
  }

  FixedScreens ecrans{{Bounds(0, 0, 1280, 800)}};
  ScreenService* previousScreens = nullptr;
  testsupport::ScriptedDialogs dialogs;
  std::unique_ptr<TFormVisuSkeleton> fenetre;
};

TEST_F(BoutonOptions, AClickAnywhereOnTheButtonOpensTheOptionsMenu) {
  QToolButton* b = bouton();
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->isVisible());
  EXPECT_EQ(b->popupMode(), QToolButton::InstantPopup);
  for (const QPoint p : {b->rect().center(), QPoint(3, 3), QPoint(b->width() - 3, b->height() - 3)}) {
    SCOPED_TRACE(std::to_string(p.x()) + "," + std::to_string(p.y()));
    EXPECT_EQ(menuOuvertPar(p), fenetre->TBXSubmenuOptions);
  }
}

TEST_F(BoutonOptions, TheButtonStaysWholeAtTheTopRightWhateverTheWindowSize) {
  for (const QSize taille : {QSize(640, 480), QSize(300, 200), QSize(1200, 700)}) {
    SCOPED_TRACE(std::to_string(taille.width()));
    fenetre->resize(taille);
    QApplication::processEvents();
    QWidget* panneau = fenetre->TBXAlignmentPanelOptions;
    int32_t largeurVue = 0, hauteurVue = 0;
    fenetre->GetTailleVue(largeurVue, hauteurVue);
    EXPECT_EQ(panneau->geometry().right(), largeurVue - 1);
    EXPECT_EQ(panneau->y(), 0);
    // The button, caption included, lies inside its panel and above the view.
    const QRect dansPanneau(bouton()->mapTo(panneau, QPoint(0, 0)), bouton()->size());
    EXPECT_TRUE(panneau->rect().contains(dansPanneau));
    EXPECT_GE(bouton()->width(), bouton()->sizeHint().width());
  }
}

TEST_F(BoutonOptions, OrthographicFromTheMenuKeepsTheFraming) {
  TVisionneuse3D& v = fenetre->Visionneuse3DSkeleton();
  v.Resize(400, 300);
  ASSERT_EQ(v.ModeProjection(), MPPerspective);
  const double attendue = v.LargeurOrthoEquivalente();
  ASSERT_GT(attendue, 0);
  fenetre->TBXItemOrthographic->trigger();
  EXPECT_EQ(v.ModeProjection(), MPOrtho);
  EXPECT_NEAR(v.LargeurChampOrtho(), attendue, attendue * 1e-6);
  // Back to perspective and to orthographic again: the same width, nothing drifts.
  fenetre->TBXItemPerspective->trigger();
  fenetre->TBXItemOrthographic->trigger();
  EXPECT_NEAR(v.LargeurChampOrtho(), attendue, attendue * 1e-6);
}

TEST_F(BoutonOptions, TheOrthographicWidthMatchesThePerspectiveAtTheTarget) {
  TVisionneuse3D& v = fenetre->Visionneuse3DSkeleton();
  // Eye 10 from the target, 90 degrees, a 2:1 view: half height 10, half width 20.
  struct t_cas {
    int largeur, hauteur;
    double angle, attendue;
  };
  for (const t_cas& c : {t_cas{400, 200, 90.0, 40.0}, t_cas{200, 200, 90.0, 20.0}, t_cas{0, 200, 90.0, 0.0}}) {
    v.Resize(c.largeur, c.hauteur);
    t_viewPoint vp = v.GetViewPoint();
    vp.modeProjection = MPPerspective;
    vp.posVisee = t_vect3{0, 0, 0};
    vp.posOeil = t_vect3{10, 0, 0};
    vp.posHaut = t_vect3{0, 1, 0};
    vp.anglePerspectiveY = float(c.angle);
    v.SetViewPoint(vp);
    EXPECT_NEAR(v.LargeurOrthoEquivalente(), c.attendue, 1e-4) << c.largeur << "x" << c.hauteur;
  }
}

}  // namespace options_button_test
