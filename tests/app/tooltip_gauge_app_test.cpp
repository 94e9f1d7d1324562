// The measurement tool-tip window reached from the main window: the sample project opened,
// a real mouse press on a line of the docked 3D view's rules list shows the window with
// that measurement drawn, the release hides it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>

#include <string>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "rules/window/UnitTooltipGauge.h"
#include "sail/element/ke_voileSk.h"
#include "support/project_fixture.h"
#include "editor2d/GraphicEditor.h"
#include "editor2d/window/graphic_editor32.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "viewer_app.h"

namespace tooltip_gauge_app_test {

class ToolTipDepuisFenetrePrincipale : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    demarrer();
    fenetre().TimerFileLoading->stop();
  }

  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  TFormVisuSkeleton& visu() { return *fenetre().FormVisu(); }

  // A press or a release of the left button at the middle of the list's line.
  void souris(QEvent::Type p_type, int p_ligne) {
    QListWidget& liste = *visu().ListBoxGaugeVS;
    const QPoint local = liste.visualItemRect(liste.item(p_ligne)).center();
    const QPoint global = liste.viewport()->mapToGlobal(local);
    QMouseEvent e(p_type, QPointF(local), QPointF(global), Qt::LeftButton,
                  p_type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(liste.viewport(), &e);
  }
  static void tourner(int p_ms) {
    QEventLoop boucle;
    QTimer::singleShot(p_ms, &boucle, &QEventLoop::quit);
    boucle.exec();
  }
};

TEST_F(ToolTipDepuisFenetrePrincipale, PressingTheTwiceLineShowsTheLuffDrawnTwiceAndReleaseHides) {
  const std::string chemin = folder / "exemples/sample.trj";
  ASSERT_TRUE(testsupport::WriteSampleProject(chemin));
  ASSERT_EQ(fenetre().OuvrirProjet(chemin, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/true), 0);
  ASSERT_NE(fenetre().f_document.GetVoileCourante(), nullptr);
  auto* tip = dynamic_cast<TFormToolTipGauge*>(FormToolTipGauge());
  ASSERT_NE(tip, nullptr);
  ASSERT_EQ(visu().f_toolTipGauge, tip);
  EXPECT_FALSE(tip->isVisible());

  ASSERT_TRUE(visu().TBXItemMRules->isVisible());
  if (visu().f_MRulesMasquees) visu().TBXItemMRules->trigger();
  ASSERT_FALSE(visu().f_MRulesMasquees);
  QListWidget& liste = *visu().ListBoxGaugeVS;
  int ligne = -1;
  for (int i = 0; i < liste.count(); ++i)
    if (liste.item(i)->text().startsWith("Twice = ")) ligne = i;
  ASSERT_GE(ligne, 0);

  souris(QEvent::MouseButtonPress, ligne);
  EXPECT_EQ(liste.currentRow(), ligne);
  // The panel's timer shows the window a moment after the press.
  tourner(300);
  ASSERT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->PanelGaugeName->text().toStdString(), "Sample rules");
  // The luff (curve 0): green with the outline, then blue as the measurement's curve.
  const t_liste_GraphicElement& elements = tip->GraphicEditorGaugeToolTip->ListeElements();
  ASSERT_GE(elements.Count(), 5);
  int vertsLuff = 0, bleusLuff = 0;
  for (int32_t i = 0; i < elements.Count(); ++i) {
    if (elements.element(i)->Tag1 != 0 || elements.element(i)->Tag2 != 0) continue;
    if (i < 4 && elements.element(i)->CouleurCourbe == 0x008000) ++vertsLuff;
    if (i >= 4 && elements.element(i)->CouleurCourbe == 0xFF0000) ++bleusLuff;
  }
  EXPECT_EQ(vertsLuff, 1);
  EXPECT_EQ(bleusLuff, 1);

  souris(QEvent::MouseButtonRelease, ligne);
  EXPECT_FALSE(tip->isVisible());
}

}  // namespace tooltip_gauge_app_test
