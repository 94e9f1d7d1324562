// The logic of the show/hide fibre scripts window: captions in tree order, swatches, the
// header, item and header clicks with the invalidation and the sail-modified event, stale
// items and refreshes that never write the scripts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/afficher_scripts.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/ke_zones.h"
#include "support/arbre_chemins_fibres_fixture.h"

namespace afficher_scripts_test {

using testsupport::ArbreCheminsFibres;

// The software object with the main window's two hooks: the current sail and a count of
// sail-modified events.
class AfficherScripts : public ::testing::Test {
protected:
  // The software object must exist before its hooks are assigned. The window logic gets the same
  // sail that courante names, so by default the listed sail and the main window's current sail
  // coincide.
  void SetUp() override {
    CreateTrimoraSoftware();
    // The lambda reads courante at each call, so a test can change or clear the current sail later
    // without installing the hook again.
    HoteLogiciel().f_OnGetCurrentVoileSk = [this] { return courante; };
    HoteLogiciel().f_OnSailModified = [this](int32_t p_flag) { drapeaux.push_back(p_flag); };
    courante = &arbre.voile;
    logique.SetVoileSk(&arbre.voile);
  }
  // Both hooks capture this fixture, so the software object that holds them is discarded while the
  // fixture still exists.
  void TearDown() override { DiscardTrimoraSoftware(); }
  std::vector<t_ScriptStringSail*> Scripts() { return t_ShowHideStringScripts::Scripts(&arbre.voile); }

  // Declared before logique and so destroyed after it, since logique has been given a pointer to
  // this tree's sail.
  ArbreCheminsFibres arbre;
  t_VoileSk* courante = nullptr;
  std::vector<int32_t> drapeaux;
  t_ShowHideStringScripts logique;
};

// The number is 1001 plus the position in the list. An empty identifier still gets its number and
// separator, hence the trailing space in "1002 - ".
TEST_F(AfficherScripts, CaptionsStartAt1001InTreeOrderWithTheScriptAsData) {
  ArbreCheminsFibres::Script(arbre.A)->f_Identificateur = "";
  logique.MAJ();
  ASSERT_EQ(logique.f_items.size(), 4u);
  const std::vector<std::string> attendu{"1001 - R", "1002 - ", "1003 - B", "1004 - L"};
  const std::vector<t_arbre_zones*> zones{arbre.racine, arbre.A, arbre.B, arbre.L};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(logique.f_items[i].caption, attendu[i]);
    EXPECT_EQ(logique.f_items[i].script, ArbreCheminsFibres::Script(zones[i]));
    EXPECT_TRUE(logique.f_items[i].coche);
  }
}

TEST_F(AfficherScripts, ThirtyScriptsAreNumbered1001To1030) {
  // The tree already holds four scripts, so 4 + 26 = 30 and the last number is 1001 + 29 = 1030.
  // Adding to the last zone keeps the unnamed scripts at the end.
  for (int32_t i = 0; i < 26; ++i) arbre.L->ListeScriptStringSail()->ajouter(std::make_unique<t_ScriptStringSail>());
  logique.MAJ();
  ASSERT_EQ(logique.f_items.size(), 30u);
  EXPECT_EQ(logique.f_items.back().caption, "1030 - ");
}

TEST_F(AfficherScripts, TheSwatchIsWhiteWithTheColourFramedInBlack) {
  // 0x00BBGGRR: red 0x12, green 0x34, blue 0x56.
  const t_ShowHideStringScripts::t_vignette v = t_ShowHideStringScripts::Vignette(0x563412);
  // Pixels are stored row by row. They hold red in the high byte, the reverse of the colour
  // argument, so 0x563412 comes out as 0x123456.
  auto pixel = [&](int32_t x, int32_t y) { return v[size_t(y * t_ShowHideStringScripts::kCoteVignette + x)]; };
  EXPECT_EQ(pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(pixel(1, 5), 0xFFFFFFu);
  EXPECT_EQ(pixel(5, 0), 0xFFFFFFu);
  // The frame passes through (2, 1) and (13, 13). One pixel inward, at (3, 2) and (12, 12), the
  // colour has already begun.
  EXPECT_EQ(pixel(2, 1), 0x000000u);
  EXPECT_EQ(pixel(13, 13), 0x000000u);
  EXPECT_EQ(pixel(3, 2), 0x123456u);
  EXPECT_EQ(pixel(12, 12), 0x123456u);
}

// The header offers to hide only when no box is unticked. An empty list therefore reads "Hide all
// scripts", and a single hidden script is enough to turn it to "Display all scripts".
TEST_F(AfficherScripts, TheHeaderFollowsTheCheckBoxes) {
  t_ShowHideStringScripts vide;
  EXPECT_EQ(vide.CaptionEntete(), "Hide all scripts");
  EXPECT_EQ(vide.ImageEntete(), 1);
  ArbreCheminsFibres::Script(arbre.B)->f_scriptVisible3D = false;
  logique.MAJ();
  EXPECT_FALSE(logique.f_items[2].coche);
  EXPECT_EQ(logique.CaptionEntete(), "Display all scripts");
  EXPECT_EQ(logique.ImageEntete(), 0);
}

TEST_F(AfficherScripts, UntickingOneBoxHidesItsScriptAndSignalsOnce) {
  logique.MAJ();
  // Set by hand as a probe: invalidating the sail clears it, so its value afterwards tells whether
  // the invalidation took place.
  arbre.voile.f_maillage_clew2d_ok = true;
  logique.f_items[3].coche = false;
  EXPECT_TRUE(logique.ItemClick());
  EXPECT_FALSE(ArbreCheminsFibres::Script(arbre.L)->f_scriptVisible3D);
  EXPECT_TRUE(ArbreCheminsFibres::Script(arbre.racine)->f_scriptVisible3D);
  EXPECT_FALSE(arbre.voile.f_maillage_clew2d_ok);  // the 3D representation was invalidated
  EXPECT_EQ(drapeaux, std::vector<int32_t>{1});
  // The same state again changes nothing and fires nothing.
  arbre.voile.f_maillage_clew2d_ok = true;
  // ItemClick compares the boxes with the scripts, so a repeated click finds no difference and
  // returns false.
  EXPECT_FALSE(logique.ItemClick());
  EXPECT_TRUE(arbre.voile.f_maillage_clew2d_ok);
  EXPECT_EQ(drapeaux.size(), 1u);
}

TEST_F(AfficherScripts, ClicksWhileNotConnectedAreIgnoredAndARefreshNeverWritesTheScripts) {
  logique.MAJ();
  // While this flag is off, a change of a box is not taken for a user's click, so the script keeps
  // its state.
  logique.f_interfaceConnected = false;
  logique.f_items[0].coche = false;
  EXPECT_FALSE(logique.ItemClick());
  EXPECT_TRUE(ArbreCheminsFibres::Script(arbre.racine)->f_scriptVisible3D);
  logique.f_interfaceConnected = true;
  // A refresh copies from the scripts to the boxes, so the tick removed above comes back.
  logique.MAJ();
  EXPECT_TRUE(logique.f_items[0].coche);
  EXPECT_TRUE(drapeaux.empty());
}

// With one script hidden the header reads "Display all scripts", so the first click shows all. The
// header has then turned over and the second click hides all. Each click fires one event, however
// many scripts it changes.
TEST_F(AfficherScripts, HeaderClicksShowAllThenHideAllAndRefreshAtOnce) {
  ArbreCheminsFibres::Script(arbre.A)->f_scriptVisible3D = false;
  logique.MAJ();
  logique.ColumnClick();
  for (t_ScriptStringSail* s : Scripts()) EXPECT_TRUE(s->f_scriptVisible3D);
  EXPECT_EQ(logique.CaptionEntete(), "Hide all scripts");
  EXPECT_EQ(drapeaux.size(), 1u);
  logique.ColumnClick();
  for (t_ScriptStringSail* s : Scripts()) EXPECT_FALSE(s->f_scriptVisible3D);
  for (const auto& i : logique.f_items) EXPECT_FALSE(i.coche);
  EXPECT_EQ(logique.CaptionEntete(), "Display all scripts");
  EXPECT_EQ(logique.ImageEntete(), 0);
  EXPECT_EQ(drapeaux.size(), 2u);
  // ColumnClick has to leave the flag on after its own refresh, or the item clicks that follow
  // would be ignored.
  EXPECT_TRUE(logique.f_interfaceConnected);
}

TEST_F(AfficherScripts, WithoutASailNothingChangesAndNothingFires) {
  logique.MAJ();
  logique.SetVoileSk(nullptr);
  logique.MAJ();
  // A refresh without a sail keeps the old items instead of emptying the list.
  EXPECT_EQ(logique.f_items.size(), 4u);
  logique.ColumnClick();
  logique.f_items[0].coche = false;
  EXPECT_FALSE(logique.ItemClick());
  EXPECT_TRUE(drapeaux.empty());
}

TEST_F(AfficherScripts, WithoutACurrentSailAClickChangesTheScriptsButFiresNothing) {
  logique.MAJ();
  courante = nullptr;
  logique.f_items[1].coche = false;
  // The result reports that a script changed, not that an event was fired.
  EXPECT_TRUE(logique.ItemClick());
  EXPECT_FALSE(ArbreCheminsFibres::Script(arbre.A)->f_scriptVisible3D);
  EXPECT_TRUE(drapeaux.empty());
}

TEST_F(AfficherScripts, TheEventGoesThroughTheMainWindowsCurrentSail) {
  // The window lists one sail while the main window shows another.
  ArbreCheminsFibres autre;
  courante = &autre.voile;
  autre.voile.f_maillage_clew2d_ok = true;
  arbre.voile.f_maillage_clew2d_ok = true;
  logique.MAJ();
  logique.f_items[0].coche = false;
  EXPECT_TRUE(logique.ItemClick());
  // The script belongs to the listed sail, yet the invalidation reaches the main window's sail.
  // The listed sail's flag stays as it was set.
  EXPECT_FALSE(autre.voile.f_maillage_clew2d_ok);
  EXPECT_TRUE(arbre.voile.f_maillage_clew2d_ok);
  EXPECT_EQ(drapeaux.size(), 1u);
}

TEST_F(AfficherScripts, StaleItemsAreComparedWithTheScriptsGatheredAgain) {
  logique.MAJ();
  // The layer's script goes; the list still shows four items.
  arbre.L->ListeScriptStringSail()->vider();
  logique.f_items[3].coche = false;
  // The fourth item has no counterpart among the scripts gathered again, so its box counts for
  // nothing. The third still matches B, and the next click takes effect although the stale item
  // remains unticked.
  EXPECT_FALSE(logique.ItemClick());
  logique.f_items[2].coche = false;
  EXPECT_TRUE(logique.ItemClick());
  EXPECT_FALSE(ArbreCheminsFibres::Script(arbre.B)->f_scriptVisible3D);
  // A refresh leaves three items.
  logique.MAJ();
  ASSERT_EQ(logique.f_items.size(), 3u);
  EXPECT_EQ(logique.f_items[2].caption, "1003 - B");
}

}  // namespace afficher_scripts_test
