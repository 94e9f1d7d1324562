// The show/hide fibre scripts window through its widgets: placement and style, the list
// and its swatches, item and header clicks, refreshes that reuse items and never write the
// scripts, and the 3D view window's menu items and yarn-script warning.

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/ke_fibres_listes.h"
#include "sail/fibres/rw_StringSail.h"
#include "sail/zones/ke_zones.h"
#include "support/arbre_chemins_fibres_fixture.h"
#include "support/registry_fixture.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/UnitShowHideStringScripts.h"
#include "visu_qt_app.h"

namespace show_hide_scripts_test {

using testsupport::ArbreCheminsFibres;

class ShowHideScripts : public testsupport::RegistryFixture {
protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    visu_qt_app::visuApplication();
    CreateTrimoraSoftware();
    config().confWindows.confFormShowHideStringScripts.width = -1;
    config().confWindows.confFormVisuSkeleton.width = -1;
    config().Misc.FibreScriptsToolbarAlwaysOnTop = false;
    TrimoraSoftware->f_OnGetCurrentVoileSk = [this] { return &arbre.voile; };
    TrimoraSoftware->f_OnSailModified = [this](int32_t) { ++evenements; };
  }
  void TearDown() override {
    delete FormShowHideStringScripts;
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  static t_configRecord& config() { return TrimoraSoftware->Config(); }
  // The window shown for the fixture's sail.
  TFormShowHideStringScripts& ouvrir() {
    TFormShowHideStringScripts& f = *GetFormShowHideStringScripts();
    f.SetVoileSk(&arbre.voile);
    f.show();
    return f;
  }
  static std::vector<std::string> captions(TFormShowHideStringScripts& f) {
    std::vector<std::string> c;
    for (int i = 0; i < f.ListViewScripts->topLevelItemCount(); ++i)
      c.push_back(f.ListViewScripts->topLevelItem(i)->text(0).toStdString());
    return c;
  }
  static std::string entete(TFormShowHideStringScripts& f) {
    return f.ListViewScripts->headerItem()->text(0).toStdString();
  }

  ArbreCheminsFibres arbre;
  int evenements = 0;
};

TEST_F(ShowHideScripts, FirstOpeningIsAResizableToolWindowAt500By100AndReopeningIsWhereItClosed) {
  TFormShowHideStringScripts* f = GetFormShowHideStringScripts();
  EXPECT_EQ(GetFormShowHideStringScripts(), f);
  EXPECT_EQ(f->windowTitle().toStdString(), "Display / Hide scripts");
  EXPECT_EQ(f->windowType(), Qt::Tool);
  EXPECT_FALSE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(f->pos(), QPoint(500, 100));
  EXPECT_EQ(f->size(), QSize(153, 256));
  EXPECT_NE(f->minimumSize(), f->maximumSize());
  f->move(620, 140);
  f->resize(200, 300);
  delete f;
  EXPECT_EQ(FormShowHideStringScripts, nullptr);
  const t_configWindow& w = config().confWindows.confFormShowHideStringScripts;
  EXPECT_EQ(w.width, 200);
  EXPECT_EQ(w.height, 300);
  EXPECT_EQ(w.left, 620);
  EXPECT_EQ(w.top, 140);
  EXPECT_FALSE(w.visible);
  TFormShowHideStringScripts* g = GetFormShowHideStringScripts();
  EXPECT_EQ(g->pos(), QPoint(620, 140));
  EXPECT_EQ(g->size(), QSize(200, 300));
}

TEST_F(ShowHideScripts, TheStayOnTopOptionGivesTheFlag) {
  config().Misc.FibreScriptsToolbarAlwaysOnTop = true;
  EXPECT_TRUE(GetFormShowHideStringScripts()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(ShowHideScripts, SettingTheSailWaitsForTheNextShowing) {
  TFormShowHideStringScripts& f = *GetFormShowHideStringScripts();
  f.SetVoileSk(&arbre.voile);
  EXPECT_EQ(f.ListViewScripts->topLevelItemCount(), 0);
  EXPECT_EQ(entete(f), "Hide all scripts");
  f.show();
  EXPECT_EQ(captions(f), (std::vector<std::string>{"1001 - R", "1002 - A", "1003 - B", "1004 - L"}));
  EXPECT_EQ(f.ListViewScripts->topLevelItem(1)->data(0, Qt::UserRole).value<void*>(),
            static_cast<void*>(ArbreCheminsFibres::Script(arbre.A)));
  // Two header images, then one swatch per script.
  ASSERT_EQ(f.ImageList.size(), 6u);
  ArbreCheminsFibres::Script(arbre.B)->f_FiberColor = 0x0000FF;  // red
  f.MAJ();
  ASSERT_EQ(f.ImageList.size(), 6u);
  const QImage& v = f.ImageList[4];
  EXPECT_EQ(v.size(), QSize(14, 14));
  EXPECT_EQ(v.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(v.pixel(2, 1), qRgb(0, 0, 0));
  EXPECT_EQ(v.pixel(3, 2), qRgb(255, 0, 0));
}

TEST_F(ShowHideScripts, UntickingABoxHidesTheScriptAndFiresOnce) {
  TFormShowHideStringScripts& f = ouvrir();
  f.ListViewScripts->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(ArbreCheminsFibres::Script(arbre.L)->f_scriptVisible3D);
  EXPECT_TRUE(ArbreCheminsFibres::Script(arbre.B)->f_scriptVisible3D);
  EXPECT_EQ(evenements, 1);
  f.ListViewScripts->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(evenements, 1);
  // Closing and reopening keeps the states, which live in the scripts.
  f.close();
  f.show();
  EXPECT_EQ(f.ListViewScripts->topLevelItem(3)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(f.ListViewScripts->topLevelItem(0)->checkState(0), Qt::Checked);
}

TEST_F(ShowHideScripts, HeaderClicksShowAllThenHideAllAndTheListFollowsAtOnce) {
  ArbreCheminsFibres::Script(arbre.A)->f_scriptVisible3D = false;
  TFormShowHideStringScripts& f = ouvrir();
  EXPECT_EQ(entete(f), "Display all scripts");
  emit f.ListViewScripts->header()->sectionClicked(0);
  for (t_arbre_zones* z : arbre.Zones()) EXPECT_TRUE(ArbreCheminsFibres::Script(z)->f_scriptVisible3D);
  EXPECT_EQ(entete(f), "Hide all scripts");
  EXPECT_EQ(f.ListViewScripts->topLevelItem(1)->checkState(0), Qt::Checked);
  EXPECT_EQ(evenements, 1);
  emit f.ListViewScripts->header()->sectionClicked(0);
  for (t_arbre_zones* z : arbre.Zones()) EXPECT_FALSE(ArbreCheminsFibres::Script(z)->f_scriptVisible3D);
  EXPECT_EQ(entete(f), "Display all scripts");
  EXPECT_EQ(f.Logique().ImageEntete(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.ListViewScripts->topLevelItem(i)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(evenements, 2);
}

TEST_F(ShowHideScripts, ARefreshReusesItemsDeletesTheExtraOnesAndNeverWritesTheScripts) {
  TFormShowHideStringScripts& f = ouvrir();
  QTreeWidgetItem* premier = f.ListViewScripts->topLevelItem(0);
  arbre.L->ListeScriptStringSail()->vider();
  ArbreCheminsFibres::Script(arbre.A)->f_scriptVisible3D = false;
  f.MAJ();
  EXPECT_EQ(captions(f), (std::vector<std::string>{"1001 - R", "1002 - A", "1003 - B"}));
  EXPECT_EQ(f.ListViewScripts->topLevelItem(0), premier);
  EXPECT_EQ(f.ListViewScripts->topLevelItem(1)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(f.ImageList.size(), 5u);
  EXPECT_FALSE(ArbreCheminsFibres::Script(arbre.A)->f_scriptVisible3D);
  EXPECT_TRUE(ArbreCheminsFibres::Script(arbre.racine)->f_scriptVisible3D);
  EXPECT_EQ(evenements, 0);
}

TEST_F(ShowHideScripts, TheViewWindowsMenuItemsOpenTheWindowAndTheWarningCoversLayers) {
  TFormVisuSkeleton visu(/*p_hoteOpenGL=*/false);
  visu.SetVoileSk(&arbre.voile);
  visu.ReconstruireScene();
  EXPECT_TRUE(visu.PanelWarningYarnScriptHidden->isHidden());
  visu.TBXItemDisplayHideScripts->trigger();
  ASSERT_NE(FormShowHideStringScripts, nullptr);
  EXPECT_EQ(visu.FormShowHideStringScripts, FormShowHideStringScripts);
  EXPECT_TRUE(FormShowHideStringScripts->isVisible());
  EXPECT_EQ(captions(*FormShowHideStringScripts).size(), 4u);
  // The layer's script hidden: the warning shows once the scene is rebuilt.
  FormShowHideStringScripts->ListViewScripts->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
  visu.ReconstruireScene();
  EXPECT_FALSE(visu.PanelWarningYarnScriptHidden->isHidden());
  FormShowHideStringScripts->ListViewScripts->topLevelItem(3)->setCheckState(0, Qt::Checked);
  visu.ReconstruireScene();
  EXPECT_TRUE(visu.PanelWarningYarnScriptHidden->isHidden());

  // "Yarns" opens it again when it becomes checked.
  FormShowHideStringScripts->hide();
  visu.TBXItemYarns->setChecked(false);
  visu.TBXItemYarns->trigger();
  ASSERT_TRUE(visu.TBXItemYarns->isChecked());
  EXPECT_TRUE(FormShowHideStringScripts->isVisible());
  FormShowHideStringScripts->hide();
  visu.TBXItemYarns->trigger();
  EXPECT_FALSE(FormShowHideStringScripts->isVisible());
}

}  // namespace show_hide_scripts_test
