// The 3D view's measurement-rules panel driving the real tool-tip window: a press on a line
// places and fills it after the panel's timer, the release hides it.

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/UnitConversionUnite.h"
#include "platform/rect.h"
#include "platform/screens.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/window/UnitTooltipGauge.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "support/moule_fixtures.h"
#include "support/registry_fixture.h"
#include "editor2d/GraphicEditor.h"
#include "editor2d/window/graphic_editor32.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "tooltip_rules_fixture.h"
#include "window_qt_app.h"

namespace tooltip_gauge_panel_test {

// Wires a panel, a tool-tip window and the rules of a small sail together. The members own the
// objects; the panel and the software callbacks see them through plain pointers, so these must
// stay alive as long as either can be called.
class PanneauEtToolTip : public testsupport::RegistryFixture {
protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    window_qt_app::windowApplication();
    CreateTrimoraSoftware();
    t_configRecord& c = TrimoraSoftware->Config();
    c.View3D.MRulesPanelFontSize = 10;
    c.confWindows.confFormVisuSkeleton.width = -1;
    c.confVisu.visuConfigEnCours = -1;
    c.Units.Large = TU_M;
    c.Units.DigitsLarge = 3;
    // A fixed 1920 by 1080 screen makes the placement independent of the machine. The former
    // service is kept for TearDown.
    previousScreens = setScreenService(&ecrans);
    voile = testsupport::VoileAvecMoule(testsupport::CamberedSailDesign());
    voile->skeleton()->SetMRulesFilename("/rules/class/Club.mrl");
    regles = tooltip_rules_fixture::Regles(voile.get(), "/rules/class/Club.mrl");
    HoteLogiciel().f_OnGetCurrentGaugeParameters = [this]() -> t_interfaceGaugeParameters* { return regles.get(); };
    HoteLogiciel().f_OnGetCurrentVoileSk = [this] { return voile.get(); };
    tip = std::make_unique<TFormToolTipGauge>();
    visu = std::make_unique<TFormVisuSkeleton>(/*p_hoteOpenGL=*/false);
    visu->f_toolTipGauge = tip.get();
    visu->SetVoileSk(voile.get());
    visu->f_MRulesMasquees = false;
  }
  void TearDown() override {
    // The panel goes first because it holds a plain pointer to the tool tip. The screen service is
    // put back while ecrans, a member of the fixture, still exists.
    visu.reset();
    tip.reset();
    setScreenService(previousScreens);
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  // Matches the start of a line, since the text after "name = " is a formatted value. Gives -1
  // when no line fits.
  int32_t Ligne(const std::string& p_debut) {
    for (int i = 0; i < visu->ListBoxGaugeVS->count(); ++i)
      if (visu->ListBoxGaugeVS->item(i)->text().toStdString().rfind(p_debut, 0) == 0) return i;
    return -1;
  }

  FixedScreens ecrans{{Bounds(0, 0, 1920, 1080)}};
  ScreenService* previousScreens = nullptr;
  std::unique_ptr<t_VoileSk> voile;
  std::unique_ptr<t_gaugeParameters> regles;
  std::unique_ptr<TFormToolTipGauge> tip;
  std::unique_ptr<TFormVisuSkeleton> visu;
};

TEST_F(PanneauEtToolTip, PressingTheTwiceLineShowsTheLuffDrawnTwiceAndReleaseHides) {
  visu->RemplirPanneauMRules();
  const int32_t ligne = Ligne("Twice = ");
  ASSERT_GE(ligne, 0);
  visu->ListBoxGaugeVS->setCurrentRow(ligne);
  // At y = 1070 only 10 pixels are left below the press, so the window is moved up until its
  // bottom is at 1080; x stays 300.
  visu->ListBoxGaugeVSMouseDown(300, 1070);
  // Kept on the screen: its bottom at the screen's.
  EXPECT_EQ(tip->pos(), QPoint(300, 1080 - tip->height()));
  // The press only places the window. The timer's handler, called directly here instead of waiting
  // for it, fills and shows it.
  EXPECT_FALSE(tip->isVisible());
  visu->TimerToolTipGaugeTimer();
  EXPECT_TRUE(tip->isVisible());
  const t_liste_GraphicElement& elements = tip->GraphicEditorGaugeToolTip->ListeElements();
  // Four outline curves in green, then the luff once more in blue because the formula uses it.
  ASSERT_EQ(elements.Count(), 5);
  EXPECT_EQ(elements.element(0)->Tag2, 0);
  EXPECT_EQ(elements.element(0)->CouleurCourbe, 0x008000);
  EXPECT_EQ(elements.element(4)->Tag2, 0);
  EXPECT_EQ(elements.element(4)->CouleurCourbe, 0xFF0000);
  EXPECT_EQ(tip->PanelGaugeName->text().toStdString(), "Club");
  // Two and a half times the panel's font size of 10.
  EXPECT_EQ(tip->PanelGaugeName->height(), 25);
  EXPECT_EQ(tip->LabelMessage->text().toStdString(), "[Luff]*2");
  visu->ListBoxGaugeVSMouseUp();
  EXPECT_FALSE(tip->isVisible());
}

}  // namespace tooltip_gauge_panel_test
