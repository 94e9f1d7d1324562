/*
 * Drives the skeleton window's measurement rules panel, its tooltip and its panel-check scale
 * without an OpenGL host. The fixture installs a configuration, a fixed screen and host hooks that
 * hand the window a table-driven rule set and the current sail. Filling the panel updates the
 * rules with that sail, asks for each value and bounds check, and turns the answers into lines,
 * warnings and states that share one index. Tests mostly call the window's handlers directly, so
 * timers need no waiting. The window must be closed before the objects it points to go away.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QSlider>
#include <QTimer>

#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/gauge_parameters.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/scalar_lists.h"
#include "platform/screens.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "support/registry_fixture.h"
#include "support/sail_fixtures.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/tooltip_gauge.h"
#include "visu_qt_app.h"

namespace mrules_panel_test {

// A rule set answering from a table.
class ReglesFactices : public t_interfaceGaugeParameters {
public:
  // The canned answer for one rule. Left at its defaults, it is a length of 0 that evaluates
  // without error, has no warning and is in state 1.
  struct Regle {
    bool ok = true;
    std::string valeurTexte, commentaire, avertissement, uniteFormule;
    t_TypeMesure type = TM_LONGUEUR;
    double valeur = 0;
    int32_t etat = 1;
    std::string avertissementBornes;
  };
  std::map<std::string, Regle> regles;
  std::vector<std::string> controles;  // the rules checked against their bounds
  int mises_a_jour = 0;
  t_VoileSk* voile = nullptr;

  // The name goes into both containers because the panel takes its order from the name list, while
  // the map sorts by name. Rules added as E, T, C therefore show as E, T, C and not as C, E, T.
  void ajouter(const std::string& p_nom, const Regle& p_regle) {
    regles[p_nom] = p_regle;
    f_nomsPolygoneUsedForGauge.Add(p_nom);
  }
  t_vect3 RetournePoint(const std::string&, bool& pv_erreur) override {
    pv_erreur = false;
    return {0, 0, 0};
  }
  void updateWithVoileSk(t_VoileSk* p_voile) override {
    ++mises_a_jour;
    voile = p_voile;
  }
  bool RetourneValeurGauge(const std::string& p_nom, std::string& pv_valeurTexte, std::string& pv_commentaire,
                           std::string& pv_avertissement, std::string& pv_uniteFormule, t_TypeMesure& pv_type,
                           double& pv_valeur) override {
    // at() throws for a name that was not added, so a request for an unknown rule fails the test.
    // The outputs are filled even when ok is false, which lets a test show that the panel ignores
    // the value of a failed rule.
    const Regle& r = regles.at(p_nom);
    pv_valeurTexte = r.valeurTexte, pv_commentaire = r.commentaire, pv_avertissement = r.avertissement;
    pv_uniteFormule = r.uniteFormule, pv_type = r.type, pv_valeur = r.valeur;
    return r.ok;
  }
  // Ignores the type and value it receives and answers from the table, so a test picks the state
  // and warning directly. Each call is logged in order.
  int32_t CheckIfMRuleInBounds(const std::string& p_nom, t_TypeMesure, double, std::string& pv_avertissement) override {
    controles.push_back(p_nom);
    pv_avertissement = regles.at(p_nom).avertissementBornes;
    return regles.at(p_nom).etat;
  }
};

// Records what the window asks of the tooltip.
class ToolTipEnregistre : public t_interfaceToolTipGauge {
public:
  bool visible = false, devant = false;
  int32_t x = -1, y = -1;
  std::string ligne, avertissement;
  int32_t taille = 0;
  void Afficher() override { visible = true; }
  void Masquer() override { visible = false; }
  void Deplacer(int32_t p_x, int32_t p_y) override { x = p_x, y = p_y; }
  // A fixed height gives the placement test a known result on the 1080-pixel screen.
  int32_t Hauteur() const override { return 100; }
  void AmenerDevant() override { devant = true; }
  void redessiner(const std::string& p_ligne, const std::string& p_avertissement, int32_t p_taille) override {
    ligne = p_ligne, avertissement = p_avertissement, taille = p_taille;
  }
};

// Holds everything the window borrows: screens, rules, sail and the current-sail pointer. The
// window is declared last so that, even without TearDown, it would be destroyed before them.
class PanneauMRules : public testsupport::RegistryFixture {
protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    // Qt needs its application object before the first widget is built, so this comes well before
    // ouvrir().
    visu_qt_app::visuApplication();
    CreateTrimoraSoftware();
    // The texts expected below depend on these units: lengths in metres with 3 digits, the check
    // threshold in millimetres with 1 digit.
    t_configRecord& c = TrimoraSoftware->Config();
    c.View3D.MRulesPanelFontSize = 8;
    c.confWindows.confFormVisuSkeleton.width = -1;
    c.confVisu.visuConfigEnCours = -1;
    c.Units.Small = TU_MM;
    c.Units.DigitsSmall = 1;
    c.Units.Large = TU_M;
    c.Units.DigitsLarge = 3;
    c.Paths.MRulesPath = "/rules";
    // The hooks read the fixture's members when they are called, so a test can change the rules or
    // the current sail after the window is open.
    HoteLogiciel().f_OnGetCurrentGaugeParameters = [this] { return &regles; };
    HoteLogiciel().f_OnGetCurrentVoileSk = [this] { return courante; };
    previousScreens = setScreenService(&ecrans);
    voile.f_skeleton = testsupport::LoadSkeleton(testsupport::FlatSailDesign());
    voile.f_filename = "/sails/main.trd";
    regles.f_filePathGauge = "/rules/class/ORC.mrl";
  }
  // The window goes first, while the configuration, screens, rules and sail it may use still
  // exist. The saved screen service is then put back for whichever test runs next.
  void TearDown() override {
    fenetre.reset();
    setScreenService(previousScreens);
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  // The fixture keeps ownership; the returned reference is valid until the next call or TearDown.
  TFormVisuSkeleton& ouvrir() {
    fenetre = std::make_unique<TFormVisuSkeleton>(/*p_hoteOpenGL=*/false);
    return *fenetre;
  }
  // The window with rules on and the sail current.
  TFormVisuSkeleton& ouvrirAvecRegles() {
    TFormVisuSkeleton& f = ouvrir();
    courante = &voile;
    f.SetVoileSk(&voile);
    f.f_MRulesMasquees = false;
    return f;
  }
  static std::vector<std::string> lignes(const TFormVisuSkeleton& f) {
    std::vector<std::string> l;
    for (int i = 0; i < f.ListBoxGaugeVS->count(); ++i) l.push_back(f.ListBoxGaugeVS->item(i)->text().toStdString());
    return l;
  }
  static std::string texte(const QLabel* l) { return l->text().toStdString(); }

  FixedScreens ecrans{{Bounds(0, 0, 1920, 1080)}};
  ScreenService* previousScreens = nullptr;
  ReglesFactices regles;
  t_VoileSk voile;
  t_VoileSk* courante = nullptr;
  std::unique_ptr<TFormVisuSkeleton> fenetre;
};

// ---- The "M.Rules" action and the panel's visibility --------------------------------------

TEST_F(PanneauMRules, RulesOnForASailWithoutRulesFileKeepThePanelHidden) {
  TFormVisuSkeleton& f = ouvrir();
  courante = &voile;
  f.SetVoileSk(&voile);
  // Cleared so that the value checked after the click can only come from the click.
  f.f_sceneAReconstruire = false;
  f.TBXItemShowHideMRulesClick(f.TBXItemMRules);
  EXPECT_FALSE(f.f_MRulesMasquees);
  EXPECT_TRUE(f.TBXItemMRules->isChecked());
  EXPECT_TRUE(f.TBXAlignmentPanelMRules->isHidden());
  EXPECT_EQ(regles.mises_a_jour, 1);
  // The rules use no point: no rebuild.
  EXPECT_FALSE(f.f_sceneAReconstruire);
  // Off again: the check follows and a rebuild is assumed.
  f.TBXItemShowHideMRulesClick(f.TBXItemMRules);
  EXPECT_TRUE(f.f_MRulesMasquees);
  EXPECT_FALSE(f.TBXItemMRules->isChecked());
  EXPECT_TRUE(f.f_sceneAReconstruire);
}

TEST_F(PanneauMRules, RulesUsingPointsAskForARebuild) {
  TFormVisuSkeleton& f = ouvrir();
  courante = &voile;
  // Naming a rules file is what lets the panel show at the end, unlike in the previous test.
  voile.skeleton()->SetMRulesFilename("/rules/class/ORC.mrl");
  f.SetVoileSk(&voile);
  // One used point is enough to require a rebuild, since the flag stays down when the point list
  // is empty.
  regles.f_nomsPointsUsedForGauge.Add("P1");
  f.f_sceneAReconstruire = false;
  // A null sender is accepted: the handler still toggles the rules.
  f.TBXItemShowHideMRulesClick(nullptr);
  EXPECT_TRUE(f.f_sceneAReconstruire);
  EXPECT_FALSE(f.TBXAlignmentPanelMRules->isHidden());
}

TEST_F(PanneauMRules, PanelShowsWhenRulesAreOnAndTheSailNamesARulesFile) {
  struct Cas {
    bool reglesActives, voileCourante;
    std::string fichier;
    bool visible;
  };
  // Each of the last three rows drops one condition of the first: rules on, a sail set, a rules
  // file named. All three are needed for the panel to show.
  const std::vector<Cas> cas = {
      {true, true, "/rules/a.mrl", true},  {false, true, "/rules/a.mrl", false},
      {true, false, "/rules/a.mrl", false}, {true, true, "", false},
  };
  TFormVisuSkeleton& f = ouvrir();
  for (const Cas& c : cas) {
    voile.skeleton()->SetMRulesFilename(c.fichier);
    f.f_MRulesMasquees = !c.reglesActives;
    // The rules flag and file name are set first because the visibility is worked out during this
    // call. The host's current sail stays null throughout, so the result follows the sail passed
    // here.
    f.SetVoileSk(c.voileCourante ? &voile : nullptr);
    EXPECT_EQ(!f.TBXAlignmentPanelMRules->isHidden(), c.visible) << c.reglesActives << c.voileCourante << c.fichier;
  }
}

TEST_F(PanneauMRules, RulesOffFillNothing) {
  TFormVisuSkeleton& f = ouvrir();
  // A rule is available, so the empty list can only come from the rules being off. The filling
  // stops before it even updates the rule set, as the count of 0 shows.
  regles.ajouter("LUFF", {});
  EXPECT_FALSE(f.RemplirPanneauMRules());
  EXPECT_EQ(f.ListBoxGaugeVS->count(), 0);
  EXPECT_EQ(regles.mises_a_jour, 0);
}

// ---- The label ------------------------------------------------------------------------------

TEST_F(PanneauMRules, LabelShowsThePathRelativeToTheRulesOrSailFolder) {
  struct Cas {
    std::string fichier, voile, libelle;
  };
  // Only the last extension is dropped, so ORC.v2.mrl becomes ORC.v2. A file under the rules
  // folder loses that prefix; one under the sail's folder loses its prefix and gains "[#]"; others
  // keep the whole path. In the fourth case the sail has no file name, hence no folder to match,
  // and /sails stays.
  const std::vector<Cas> cas = {
      {"/rules/class/ORC.mrl", "/sails/main.trd", "class/ORC"},
      {"/sails/own/ORC.v2.mrl", "/sails/main.trd", "[#] own/ORC.v2"},
      {"/other/ORC.mrl", "/sails/main.trd", "/other/ORC"},
      {"/sails/ORC.mrl", "", "/sails/ORC"},
      {"C:\\clubs\\a\\ORC.mrl", "", "C:\\clubs\\a\\ORC"},
  };
  TFormVisuSkeleton& f = ouvrirAvecRegles();
  for (const Cas& c : cas) {
    regles.f_filePathGauge = c.fichier;
    voile.f_filename = c.voile;
    f.RemplirPanneauMRules();
    EXPECT_EQ(f.TBXLabelMRules->toolTip().toStdString(), c.libelle) << c.fichier;
  }
  // The caption spaces every backslash so that it may wrap, then gives the time taken.
  const std::string caption = texte(f.TBXLabelMRules);
  // This caption belongs to the last case of the loop. The elapsed time differs from run to run,
  // so the pattern accepts any number of digits.
  EXPECT_TRUE(std::regex_match(caption, std::regex(R"(C:\\ clubs\\ a\\ ORC \(\d+ms\))"))) << caption;
  EXPECT_EQ(f.TBXLabelMRules->height(), 45);
}

// ---- The lines -------------------------------------------------------------------------------

TEST_F(PanneauMRules, LinesFromRuleResults) {
  using R = ReglesFactices::Regle;
  // Each rule below reaches a different form of line. A failed rule shows "Error" in place of its
  // value, and its bounds warning is still kept.
  R erreur;
  erreur.ok = false;
  erreur.etat = 0;
  erreur.avertissementBornes = "Value out of range [1 < 0 < 2]";
  // A text rule with no text gives just its name, without an equals sign.
  R texteVide;
  texteVide.type = TM_TEXT;
  // A comment of "-" hides the value, so the 3 does not appear and the line is just "C".
  R commentaire;
  commentaire.commentaire = "-";
  commentaire.valeur = 3;
  R texte;
  texte.valeurTexte = "OK";
  R attention;
  // This text counts as a warning because of its first word, and the rule also has a bounds
  // warning, so the two must be combined.
  attention.valeurTexte = "WARNING: too long";
  attention.avertissementBornes = "Value out of range [1 < 3 < 2]";
  R attentionSeule;
  attentionSeule.valeurTexte = "Warning";
  R longueur;
  longueur.valeur = 12.3456;
  // A rule with its own unit keeps its number and shows that unit: 2.5 becomes "2.500 m2", with
  // the 3 digits of the large unit.
  R formule;
  formule.valeur = 2.5;
  formule.uniteFormule = "m2";
  R sansUnite;
  sansUnite.type = TM_UNDEFINED;
  sansUnite.valeur = 4;
  regles.ajouter("E", erreur);
  regles.ajouter("T", texteVide);
  regles.ajouter("C", commentaire);
  regles.ajouter("V", texte);
  regles.ajouter("W", attention);
  regles.ajouter("X", attentionSeule);
  regles.ajouter("L", longueur);
  regles.ajouter("F", formule);
  TFormVisuSkeleton& f = ouvrirAvecRegles();
  f.RemplirPanneauMRules();
  // Ties the expected line to the shared conversion routine: 12.3456 m at 3 digits rounds to
  // 12.346, and the panel adds the unit itself.
  const std::string l = ValeurToStrUnite(TU_M, TU_M, TM_LONGUEUR, 12.3456, 3, false);
  EXPECT_EQ(l, "12.346");
  EXPECT_EQ(lignes(f), (std::vector<std::string>{"E = Error", "T", "C", "V = OK", "W = WARNING: too long",
                                                  "X = Warning", "L = 12.346 m", "F = 2.500 m2"}));
  // Every rule is checked, the failed one too.
  EXPECT_EQ(regles.controles, (std::vector<std::string>{"E", "T", "C", "V", "W", "X", "L", "F"}));
  // One entry per line, empty when there is nothing to report. The bounds warning comes first,
  // then " | " and the warning text. "WARNING" and "Warning" are both recognised.
  EXPECT_EQ(f.f_avertissementsMRules,
            (std::vector<std::string>{"Value out of range [1 < 0 < 2]", "", "", "",
                                      "Value out of range [1 < 3 < 2] | WARNING: too long", "Warning", "", ""}));
  EXPECT_EQ(f.f_etatsMRules->get_valeur(0), 0);
  // Warning lines are red, the others green.
  EXPECT_EQ(f.CouleurTexteMRules(4), 255);
  EXPECT_EQ(f.CouleurTexteMRules(5), 255);
  // Red sits in the low byte of these colours, so 255 is full red and 32768 = 128 * 256 is a green
  // of 128.
  EXPECT_EQ(f.CouleurTexteMRules(6), 32768);
}

TEST_F(PanneauMRules, EmptyRuleListShowsTheDashes) {
  TFormVisuSkeleton& f = ouvrirAvecRegles();
  // Returns false because there is no rule to show, yet a placeholder line is added.
  EXPECT_FALSE(f.RemplirPanneauMRules());
  EXPECT_EQ(lignes(f), std::vector<std::string>{"--"});
  // The placeholder gets its own warning and state entries, so a line index stays valid in all
  // three lists. State -1 stands for no result and leads to the default colour below.
  EXPECT_EQ(f.f_avertissementsMRules, std::vector<std::string>{""});
  EXPECT_EQ(f.f_etatsMRules->get_valeur(0), -1);
  EXPECT_EQ(f.CouleurTexteMRules(0), -1);  // the list's font colour
}

TEST_F(PanneauMRules, LayoutFollowsTheLines) {
  ReglesFactices::Regle court, attention;
  court.valeurTexte = "1";
  attention.valeurTexte = "warning: a rather long value text for the panel";
  regles.ajouter("A", court);
  regles.ajouter("B", court);
  regles.ajouter("C", attention);
  TFormVisuSkeleton& f = ouvrirAvecRegles();
  f.RemplirPanneauMRules();
  const int32_t hauteurItem = f.f_hauteurItemGauge;
  // Each line takes one pixel more than the item height, so three lines of 20 would need 63.
  EXPECT_EQ(f.ListBoxGaugeVS->height(), 3 * (hauteurItem + 1));
  // Every line whole inside the list, the last one included.
  for (int i = 0; i < 3; ++i) {
    const QRect ligne = f.ListBoxGaugeVS->visualItemRect(f.ListBoxGaugeVS->item(i));
    EXPECT_GE(ligne.top(), 0) << "line " << i;
    EXPECT_LE(ligne.bottom(), f.ListBoxGaugeVS->viewport()->rect().bottom()) << "line " << i;
  }
  const QFontMetrics m(f.ListBoxGaugeVS->font());
  // Margins grow with the font in whole steps: sizes 8 to 15 give 1 and size 16 gives 2.
  const int32_t k = f.ListBoxGaugeVS->font().pointSize() / 8;
  // The widest line sets the width, with a floor of 50 * k. For k = 1 and a text of 200 pixels, w
  // is 218, the list 226 wide and the panel 231. The third line is the longest here.
  const int32_t w = std::max(50 * k, m.horizontalAdvance(f.ListBoxGaugeVS->item(2)->text()) + 18 * k);
  EXPECT_EQ(f.ListBoxGaugeVS->width(), 8 * k + w);
  EXPECT_EQ(f.TBXAlignmentPanelMRules->minimumWidth(), 13 * k + w);
  EXPECT_EQ(f.TBXAlignmentPanelMRules->maximumWidth(), 13 * k + w);
  EXPECT_EQ(f.ListBoxGaugeVS->y(), f.TBXLabelMRules->y() + f.TBXLabelMRules->height() + 2);
  // A narrower refill lowers both bounds without crossing them.
  regles = ReglesFactices();
  // The assignment above replaced the whole rule set, path included, so the path must be set
  // again. The object stays at the same address, so the pointer given by the hook still holds.
  regles.f_filePathGauge = "/rules/a.mrl";
  regles.ajouter("A", court);
  f.RemplirPanneauMRules();
  // The remaining line "A = 1" is short enough for the 50 * k floor to apply. Minimum and maximum
  // are equal again, which fixes the panel's width.
  EXPECT_EQ(f.TBXAlignmentPanelMRules->minimumWidth(), 13 * k + 50 * k);
  EXPECT_EQ(f.TBXAlignmentPanelMRules->maximumWidth(), 13 * k + 50 * k);
}

// ---- The tooltip -----------------------------------------------------------------------------

TEST_F(PanneauMRules, PressShowsTheTooltipAfterItsTimerAndReleaseHidesIt) {
  ReglesFactices::Regle attention;
  attention.valeurTexte = "Warning";
  regles.ajouter("A", attention);
  TFormVisuSkeleton& f = ouvrirAvecRegles();
  ToolTipEnregistre tip;
  f.f_toolTipGauge = &tip;
  f.RemplirPanneauMRules();
  // At 1050 a tooltip 100 high would end at 1150, beyond the 1080 screen, so it moves up to 1080 -
  // 100 = 980.
  f.ListBoxGaugeVSMouseDown(300, 1050);
  EXPECT_TRUE(f.TimerToolTipGauge->isActive());
  EXPECT_EQ(f.TimerToolTipGauge->interval(), 100);
  EXPECT_EQ(tip.x, 300);
  EXPECT_EQ(tip.y, 980);  // raised so that its bottom stays on the screen
  // No selected line: hidden.
  f.TimerToolTipGaugeTimer();
  EXPECT_FALSE(tip.visible);
  f.ListBoxGaugeVS->setCurrentRow(0);
  f.ListBoxGaugeVSMouseDown(300, 200);
  // Called directly instead of waiting 100 ms. The handler stops the timer itself, so one press
  // shows the tooltip once.
  f.TimerToolTipGaugeTimer();
  EXPECT_FALSE(f.TimerToolTipGauge->isActive());
  EXPECT_TRUE(tip.visible);
  EXPECT_TRUE(tip.devant);
  EXPECT_EQ(tip.ligne, "A = Warning");
  EXPECT_EQ(tip.avertissement, "Warning");
  EXPECT_EQ(tip.taille, 8);
  f.ListBoxGaugeVSMouseUp();
  EXPECT_FALSE(tip.visible);
  EXPECT_FALSE(f.TimerToolTipGauge->isActive());
  // The recorder is a local that ends with this test, while the window lives until TearDown;
  // clearing the pointer keeps the window from using it afterwards.
  f.f_toolTipGauge = nullptr;
}

TEST_F(PanneauMRules, DoubleClickOnEitherLabelRunsTheAction) {
  TFormVisuSkeleton& f = ouvrir();
  // This title is not a member of the window, so it is found by its object name; renaming the
  // label would break the lookup.
  QLabel* titreNonTrouve = f.TBXAlignmentPanelMRulesFileNotFound->findChild<QLabel*>(
      "TBXAlignmentPanelMRulesFileNotFoundLabel");
  ASSERT_NE(titreNonTrouve, nullptr);
  for (QLabel* l : {f.TBXLabelMRules, f.LabelMRulesFileNotFound, titreNonTrouve}) {
    // Each double click flips the flag, so the expected value is taken relative to the state left
    // by the previous label.
    const bool avant = f.f_MRulesMasquees;
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    // sendEvent delivers before it returns, so the flag can be read straight away.
    QApplication::sendEvent(l, &e);
    EXPECT_EQ(f.f_MRulesMasquees, !avant) << l->objectName().toStdString();
  }
}

TEST_F(PanneauMRules, EditItemOnlyUpdatesTheRulesWithTheCurrentSail) {
  TFormVisuSkeleton& f = ouvrirAvecRegles();
  f.TBXItemEditMRules->trigger();
  EXPECT_EQ(regles.mises_a_jour, 1);
  EXPECT_EQ(regles.voile, &voile);
  // The rules were updated, but the panel was not refilled.
  EXPECT_EQ(f.ListBoxGaugeVS->count(), 0);
}

TEST_F(PanneauMRules, NotFoundNoticeHidesAfterFiveSeconds) {
  TFormVisuSkeleton& f = ouvrir();
  f.AfficherMRulesFichierNonTrouve("/rules/a.mrl");
  EXPECT_FALSE(f.TBXAlignmentPanelMRulesFileNotFound->isHidden());
  EXPECT_EQ(f.TimerMRulesFileNotFound->interval(), 5000);
  EXPECT_TRUE(f.TimerMRulesFileNotFound->isActive());
  // Stands in for the five-second wait by calling the timer's handler directly.
  f.TimerMRulesFileNotFoundTimer();
  EXPECT_TRUE(f.TBXAlignmentPanelMRulesFileNotFound->isHidden());
}

// ---- Closing the window -----------------------------------------------------------------------

// Mouse events reach the children while the window frees them, after its own destructor: the
// panel's filters and the children's signals must no longer call into it (the sanitizer build
// reports any call into the destroyed window).
TEST_F(PanneauMRules, ClosingTheFilledWindowLeavesNoFilterOrSignalOnItsChildren) {
  ReglesFactices::Regle attention;
  attention.valeurTexte = "Warning";
  regles.ajouter("A", attention);
  regles.ajouter("B", {});
  TFormVisuSkeleton& f = ouvrirAvecRegles();
  f.RemplirPanneauMRules();
  ASSERT_EQ(f.ListBoxGaugeVS->count(), 2);
  f.ListBoxGaugeVS->setCurrentRow(0);
  f.show();
  QCoreApplication::processEvents();
  // QPointer turns null when its widget is destroyed, which lets the code below tell a live child
  // from a freed one. The list is represented by its viewport because that is where an item view
  // receives mouse events.
  std::vector<QPointer<QWidget>> cibles = {f.ListBoxGaugeVS->viewport(),
                                           f.TBXLabelMRules,
                                           f.LabelMRulesFileNotFound,
                                           f.TBXAlignmentPanelMRulesFileNotFound->findChild<QLabel*>(
                                               "TBXAlignmentPanelMRulesFileNotFoundLabel"),
                                           f.JvTrackBarMaxDistThreshold,
                                           f.PanelGesture,
                                           f.ImageRotate,
                                           f.ImagePan};
  for (const QPointer<QWidget>& c : cibles) ASSERT_FALSE(c.isNull());
  // Returns a raw heap event because postEvent takes ownership of it. sendEvent does not, so the
  // caller there wraps it in a unique_ptr.
  const auto souris = [](QEvent::Type p_type) {
    return new QMouseEvent(p_type, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  };
  // These stay queued until the window is destroyed; Qt discards events still pending for an
  // object that is being deleted.
  for (const QPointer<QWidget>& c : cibles) QCoreApplication::postEvent(c, souris(QEvent::MouseButtonPress));
  // The window's layout goes first in the QWidget part of its destruction, every child still whole.
  int32_t envois = 0;
  // The slot captures locals by reference, which is sound because the window is destroyed further
  // down in this same scope.
  QObject::connect(f.layout(), &QObject::destroyed, [&] {
    for (const QPointer<QWidget>& c : cibles) {
      if (c.isNull()) continue;
      for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        std::unique_ptr<QMouseEvent> e(souris(t));
        QCoreApplication::sendEvent(c, e.get());
      }
      // Counts widgets, not events: each living target receives three events and adds one.
      ++envois;
    }
  });
  fenetre.reset();
  // Runs the event loop once more so that anything still queued after the destruction would show
  // up here.
  QCoreApplication::processEvents();
  // Equality proves that each target was still alive when the layout went; a null pointer would
  // have been skipped and left the count short.
  EXPECT_EQ(envois, int32_t(cibles.size()));
}

// ---- The panel-check scale -------------------------------------------------------------------

TEST_F(PanneauMRules, PanelCheckThresholdInTheSmallUnit) {
  TFormVisuSkeleton& f = ouvrir();
  t_VoileSk sail;
  // The threshold is handed to a cutting plan, so this sail needs one of its own.
  sail.f_PlanDeCoupe = std::make_unique<t_plan_de_coupe>(&sail, 0);
  f.SetVoileSk(&sail);
  EXPECT_EQ(f.JvTrackBarMaxDistThreshold->minimum(), 1);
  EXPECT_EQ(f.JvTrackBarMaxDistThreshold->maximum(), 100);
  // The slider counts whole millimetres, so 15 reads "15.0" with one digit and the middle label
  // shows half of it, 7.5.
  EXPECT_EQ(f.JvTrackBarMaxDistThreshold->value(), 15);
  f.MajSeuilControlePanneaux();
  EXPECT_EQ(f.f_seuilDistanceMm, 15);
  EXPECT_EQ(texte(f.LabelValueDistThreshold), "15.0");
  EXPECT_EQ(texte(f.LabelMax), ">=15.0");
  EXPECT_EQ(texte(f.LabelMiddle), "7.5");
  EXPECT_EQ(texte(f.LabelMin), "0");
  f.PlacerPanneauCheck();
  EXPECT_EQ(texte(f.LabelUnitDistThreshold), "mm");
  f.ConstruireScene();
  // Building the scene passes the threshold on in metres: 15 mm / 1000 = 0.015.
  EXPECT_FLOAT_EQ(sail.PlanDeCoupe()->f_distMouldPanelMax, 0.015f);
  f.JvTrackBarMaxDistThreshold->setValue(40);
  // The labels are refreshed explicitly after the slider moves; 40 then gives a middle of 40 / 2 =
  // 20.0.
  f.MajSeuilControlePanneaux();
  EXPECT_EQ(texte(f.LabelMiddle), "20.0");
  // The sail is local and the window outlives it, so it is detached before it goes out of scope.
  f.SetVoileSk(nullptr);
}

TEST_F(PanneauMRules, ColourMapRunsFromRedToBlue) {
  TFormVisuSkeleton& f = ouvrir();
  const QImage image = f.ImageColorMap->pixmap().toImage();
  ASSERT_GT(image.height(), 0);
  for (int r : {0, 1, image.height() / 2, image.height() - 1}) {
    // Dividing by the height, not by height - 1, keeps the last row just short of pure blue: with
    // 100 rows, row 99 gives 252.45, rounded to 252, and a red of 3.
    const int b = int(std::lrint(r * 255.0 / image.height()));
    EXPECT_EQ(image.pixel(0, r), qRgb(255 - b, 0, b)) << r;
  }
}

TEST_F(PanneauMRules, PanelCheckSitsAtTheBottomAboveTheAttributionStrip) {
  TFormVisuSkeleton& f = ouvrir();
  // Only the check mark is set here; the panel appears when the scene is built.
  f.TBXItemPanelCheck->setChecked(true);
  f.ConstruireScene();
  EXPECT_FALSE(f.PanelCheckPanels->isHidden());
  int32_t largeur = 0, hauteur = 0;
  f.PlacerPanneauCheck();
  f.GetTailleVue(largeur, hauteur);
  // One pixel is left free below the panel: in a view 600 high, a panel of 100 sits at 499.
  EXPECT_EQ(f.PanelCheckPanels->y(), hauteur - f.PanelCheckPanels->height() - 1);
  f.PanelQFSI->show();
  f.PlacerPanneauCheck();
  // The view height read earlier is reused, so showing the strip must move the panel without
  // shrinking the view. A strip of 30 would take the panel from 499 to 469.
  EXPECT_EQ(f.PanelCheckPanels->y(), hauteur - f.PanelCheckPanels->height() - 1 - f.PanelQFSI->height());
}

}  // namespace mrules_panel_test
