// The broadseaming window's parameters: what "Apply" reads, stores and writes into the
// sails, the seam cache, the key rules and the placement.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QAction>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "config/UnitKwoIniFile.h"
#include "config/settings_keys_export.h"
#include "sail/seams/couture.h"
#include "editor2d/window/graphic_editor32.h"
#include "voile_a_plat_fixture.h"

namespace voile_a_plat_parametres_test {

using voile_a_plat_fixture::FenetreVoileAPlat;

// Drives the broadseaming window through its controls (edit texts, key presses, mouse clicks,
// toggled items) and reads back the control texts, the settings record and the values the sails
// received. Starting values go into Reglages() before the window is made, because its constructor
// copies the settings into the controls. Apply then takes the opposite path: edits to settings,
// settings to the sails of the current boat. The settings are loaded again for each test, but the
// sample project is shared by the whole program, so a sail keeps what an earlier test wrote and a
// test must apply its own values before checking them.
void Touche(QWidget* p_cible, int p_touche, const QString& p_texte) {
  // Only the press is sent. sendEvent delivers it before returning and does not take ownership, so
  // an event on the stack is enough.
  QKeyEvent appui(QEvent::KeyPress, p_touche, Qt::NoModifier, p_texte);
  QApplication::sendEvent(p_cible, &appui);
}

// One row of the Apply table. The setting and the sail value differ in scale for the panel sizes:
// a setting of 10.0 percent reaches the sails as the fraction 0.1, while a panel count is passed
// on unchanged.
struct CasApply {
  const char* edit;  // object name of the edit typed into
  const char* tape;
  // The text the edit shows after Apply, which rewrites it from the value it accepted.
  const char* montre;
  double reglage;    // the stored setting
  double dansVoile;  // what every sail receives
};

// Each row runs as a test of its own, with its own SetUp and TearDown, so a setting stored by one
// row is not the starting value of the next.
class ApplyTable : public FenetreVoileAPlat, public ::testing::WithParamInterface<CasApply> {};

// The edit is looked up by object name so that the table can hold plain strings. The null check
// must stop the test here, since the next steps use the pointer.
TEST_P(ApplyTable, ShowsStoresAndWritesTheValue) {
  const CasApply& c = GetParam();
  TFormVoileAPlat& f = Ouvrir();
  QLineEdit* edit = f.findChild<QLineEdit*>(c.edit);
  ASSERT_NE(edit, nullptr);
  // setText bypasses the key rules. Sent as key presses, the "a" and "b" of "abc" would switch the
  // tab instead of entering the edit.
  edit->setText(c.tape);
  // Enter in the edit runs Apply.
  Touche(edit, Qt::Key_Return, "\r");
  EXPECT_EQ(edit->text().toStdString(), c.montre);
  const std::string nom = c.edit;
  // Starts at 0, which no row expects, so an edit name without a matching branch fails the row
  // instead of passing unnoticed.
  double reglage = 0;
  if (nom == "EditBeforeBroadseamingPanelsNumber") reglage = Reglages().BeforeBroadseamingPanelsNumber;
  if (nom == "EditLeechPanelSize") reglage = Reglages().LeechPanelSize;
  if (nom == "EditLuffPanelSize") reglage = Reglages().LuffPanelSize;
  EXPECT_NEAR(reglage, c.reglage, 1e-6);
  // Apply writes to the whole boat, so the sails that are not current are checked too; the index
  // is printed on failure.
  for (int32_t i = 0; i < bateau->liste_voiles().Count(); ++i) {
    t_VoileSk* v = bateau->liste_voiles().get_voileSk(i);
    double valeur = 0;
    if (nom == "EditBeforeBroadseamingPanelsNumber") valeur = v->BeforeBroadseamingPanelsNumber();
    if (nom == "EditLeechPanelSize") valeur = v->scaleCh();
    if (nom == "EditLuffPanelSize") valeur = v->scaleGu();
    EXPECT_NEAR(valeur, c.dansVoile, 1e-6) << i;
  }
}

// A count of 2 and unreadable text both come back as 8, while 5 is kept. An unreadable panel size
// becomes 10.0, and 12.5 is stored as typed but reaches the sails as 12.5 / 100 = 0.125.
INSTANTIATE_TEST_SUITE_P(Edits, ApplyTable,
                         ::testing::Values(CasApply{"EditBeforeBroadseamingPanelsNumber", "2", "8", 8, 8},
                                           CasApply{"EditBeforeBroadseamingPanelsNumber", "abc", "8", 8, 8},
                                           CasApply{"EditBeforeBroadseamingPanelsNumber", "5", "5", 5, 5},
                                           CasApply{"EditLeechPanelSize", "abc", "10.0", 10.0, 0.1},
                                           CasApply{"EditLuffPanelSize", "12.5", "12.5", 12.5, 0.125}));

TEST_F(FenetreVoileAPlat, ApplyWritesEverySailItsSettings) {
  // No control is touched for this ratio in the test: it has to pass from the settings to the
  // sails through Apply.
  Reglages().AfterBroadseamingLimiteLargeurPanneauRatioCorde = 0.33f;
  TFormVoileAPlat& f = Ouvrir();
  f.EditEdgesDivisionCount->setText("6");
  f.EditFootPanelSize->setText("7");
  f.EditHeadPanelSize->setText("9");
  // Checked, the sails get -1 as their division count for the real layout. Unchecked, they get the
  // same count as the edges, here 6.
  f.CheckBoxBeforeBroadseamingReelEdgeDivisionAtEachSeam->setChecked(true);
  f.ComboBoxMiterCalculationFootRoach->setCurrentIndex(1);
  f.ComboBoxMiterCalculationMethod->setCurrentIndex(0);
  f.TBXItemModifyParamsClick();
  for (int32_t i = 0; i < bateau->liste_voiles().Count(); ++i) {
    t_VoileSk* v = bateau->liste_voiles().get_voileSk(i);
    EXPECT_EQ(v->edgesDivisionCount(), 6);
    EXPECT_EQ(v->edgesDivisionCountForBeforeBroadseamingReel(), -1);
    // Percent to fraction: 7 becomes 0.07 and 9 becomes 0.09.
    EXPECT_NEAR(v->scaleBo(), 0.07, 1e-6);
    EXPECT_NEAR(v->scaleTe(), 0.09, 1e-6);
    EXPECT_TRUE(v->calculeMiterAvecRondBordure());
    EXPECT_FALSE(v->calculeMiterAvecMoyenne());
    EXPECT_TRUE(v->modePliBandeParallele());
    EXPECT_NEAR(v->limiteLargeurPanneauRatioCorde(), 0.33, 1e-6);
  }
  f.CheckBoxBeforeBroadseamingReelEdgeDivisionAtEachSeam->setChecked(false);
  f.TBXItemModifyParamsClick();
  // Sail 1 is not the current one, and SetUp has made sure that it exists.
  EXPECT_EQ(bateau->liste_voiles().get_voileSk(1)->edgesDivisionCountForBeforeBroadseamingReel(), 6);
  EXPECT_EQ(f.windowTitle().toStdString(), "Before / After broadseaming - " + voile->f_identificateur);
}

TEST_F(FenetreVoileAPlat, ApplyOnABoatWithoutVizadReadsNoEdit) {
  t_bateau vide;
  // The host callbacks read these two members at each call, so replacing them before Ouvrir()
  // gives the window another boat.
  bateau = &vide;
  voile = nullptr;
  TFormVoileAPlat& f = Ouvrir();
  // Copied after the window is open, so that only what Apply changes can make the final comparison
  // fail.
  const t_configRecord_BroadseamsWindow avant = Reglages();
  f.EditBeforeBroadseamingPanelsNumber->setText("2");
  f.EditLeechPanelSize->setText("abc");
  f.TBXItemModifyParamsClick();
  // The texts stay exactly as typed. With sails on the boat, Apply would have turned them into "8"
  // and "10.0".
  EXPECT_EQ(f.EditBeforeBroadseamingPanelsNumber->text().toStdString(), "2");
  EXPECT_EQ(f.EditLeechPanelSize->text().toStdString(), "abc");
  EXPECT_EQ(Reglages(), avant);
}

TEST_F(FenetreVoileAPlat, WithoutACurrentBoatApplyAndTheViewsDoNothing) {
  bateau = nullptr;
  voile = nullptr;
  TFormVoileAPlat& f = Ouvrir();
  EXPECT_EQ(f.listeVoileSk(), nullptr);
  f.TBXItemModifyParamsClick();
  f.DessinerBords();
  // Changing the index emits currentChanged, so the tab's handler has to cope with a missing boat
  // as well.
  f.TabControlAfterBefore->setCurrentIndex(1);
  EXPECT_EQ(f.GraphicEditorLuff->ListeElements().Count(), 0);
  EXPECT_TRUE(f.f_listeCouturesReellesPourToutesVoiles.empty());
  EXPECT_TRUE(f.LignesExport().empty());
  // Without a sail the title ends before the " - " and the sail's name.
  EXPECT_EQ(f.windowTitle().toStdString(), "Before / After broadseaming");
}

TEST_F(FenetreVoileAPlat, CreationFillsTheControlsFromTheSettings) {
  Reglages().BeforeBroadseamingPanelsNumber = 9;
  Reglages().LeechPanelSize = 12.34f;
  Reglages().UnitIsPercentage = true;
  Reglages().PercentageMode = 4;  // above 1 counts 1
  Reglages().ScaleVisuBroadseamsDetails = 7.0f;
  Reglages().OneBroadseamDisplayMode = 2;
  Reglages().DisplaySelectedBroadseamLengths = true;
  // Built without InitAfterCreate, so the checks below see what the constructor alone has done.
  fenetre = std::make_unique<TFormVoileAPlat>();
  TFormVoileAPlat& f = *fenetre;
  EXPECT_EQ(f.EditBeforeBroadseamingPanelsNumber->text().toStdString(), "9");
  EXPECT_EQ(f.EditLeechPanelSize->text().toStdString(), "12.3");
  EXPECT_TRUE(f.TBXRadioButtonPercentage->isChecked());
  EXPECT_EQ(f.ComboBoxIntermediateValuesPercentCalculationMethod->currentIndex(), 1);
  // The track bar holds integers, ten times the setting: 7.0 gives 70, and position 55 is stored
  // as 5.5.
  EXPECT_EQ(f.TrackBarScaleHoriz->value(), 70);
  EXPECT_TRUE(f.RadioOneBroadseamDeciles->isChecked());
  // isHidden is used because the window itself is not shown: isVisible would be false for its
  // children whatever their own state.
  EXPECT_FALSE(f.TBXAlignmentPanelSelectedBroadseamChordLengths->isHidden());
  EXPECT_TRUE(f.DockAPlat->isHidden());
  EXPECT_TRUE(f.DockDetails->isHidden());
  EXPECT_TRUE(f.FormAdvancedSettings->isHidden());
  EXPECT_TRUE(f.f_interfaceConnected);
  EXPECT_TRUE(f.invalide());
  EXPECT_EQ(f.TabControlAfterBefore->tabText(0).toStdString(), "Before brdsm");
  EXPECT_EQ(f.TabControlAfterBefore->tabText(1).toStdString(), "After brdsm");
  // Applying stores the track bar's position over 10.
  f.TrackBarScaleHoriz->setValue(55);
  // A null sail list still lets the settings be stored; only the sails are left out.
  f.AppliquerParametres(nullptr, true);
  EXPECT_FLOAT_EQ(Reglages().ScaleVisuBroadseamsDetails, 5.5f);
}

TEST_F(FenetreVoileAPlat, TheSettingsFileStoresTheAppliedScaleInMillionths) {
  TFormVoileAPlat& f = Ouvrir();
  f.TrackBarScaleHoriz->setValue(50);
  f.TBXItemModifyParamsClick();
  t_KwoXMLIniFile store("unused.xml");
  // The section has to be opened first, since saving and loading receive just the store and the
  // record, not the section's name.
  ASSERT_TRUE(store.OpenKey("BroadseamsWindow", true));
  SaveBroadseamsWindow(store, TrimoraSoftware->Config());
  // Position 50 is a scale of 5.0, written as 5.0 * 1000000 = 5000000. The indentation and the CR
  // LF line ends belong to the comparison.
  EXPECT_NE(store.SerializedText().find("    <Key Name=\"ScaleVisuBroadseamsDetails\">\r\n"
                                        "      <Value Name=\"Value\" Val=\"5000000\"/>\r\n"),
            std::string::npos);
  t_configRecord lu;
  LoadBroadseamsWindow(store, lu);
  EXPECT_FLOAT_EQ(lu.BroadseamsWindow.ScaleVisuBroadseamsDetails, 5.0f);
}

TEST_F(FenetreVoileAPlat, TheSeamCacheHoldsTheCurrentSailsSeamsLowestFirst) {
  TFormVoileAPlat& f = Ouvrir();
  f.MAJ();
  // A reference to the window's own lists, so the checks after each later click read the refreshed
  // content.
  const auto& cache = f.f_listeCouturesReellesPourToutesVoiles;
  ASSERT_EQ(cache.size(), size_t(bateau->liste_voiles().Count()));
  ASSERT_GE(cache[0].size(), 2u);
  // There is an entry for each sail of the boat, but only the current sail's is filled while the
  // other vizad are not displayed.
  EXPECT_TRUE(cache[1].empty());
  // The four lists run in parallel: index k means the same seam in each of them, so their lengths
  // must agree.
  EXPECT_EQ(f.f_listePincesReellesPourToutesVoiles[0].size(), cache[0].size());
  EXPECT_EQ(f.f_listePincesAvantReellesPourToutesVoiles[0].size(), cache[0].size());
  EXPECT_EQ(f.f_listePincesApresReellesPourToutesVoiles[0].size(), cache[0].size());
  float precedente = -1e30f;
  for (t_couture* c : cache[0]) {
    // A seam's height is the mean y of its two ends. Equal heights are accepted.
    const float h = (couture_ops::PDebut(*c)[1] + couture_ops::PFin(*c)[1]) / 2;
    EXPECT_GE(h, precedente);
    precedente = h;
  }
  // With every vizad shown, the other sail's entry is filled too.
  const size_t courante = cache[0].size();
  // setChecked does not emit clicked, so the click handler is called by hand.
  f.TBXCheckBoxDisplayAllVizad->setChecked(true);
  f.TBXCheckBoxDisplayAllVizadClick();
  EXPECT_EQ(f.f_listeCouturesReellesPourToutesVoiles[0].size(), courante);
  EXPECT_FALSE(f.f_listeCouturesReellesPourToutesVoiles[1].empty());
  EXPECT_TRUE(Reglages().DisplayAllVizad);
  // The real layout with the chord lengths also collects each seam's before and after
  // broadseam objects (nil where they do not match), four lists of one length.
  f.RadioLayoutReal->setChecked(true);
  f.CheckBoxDisplaySelectedBroadseamLengths->setChecked(true);
  f.CheckBoxDisplaySelectedBroadseamLengthsClick();
  for (size_t i = 0; i < cache.size(); ++i) {
    EXPECT_EQ(f.f_listePincesReellesPourToutesVoiles[i].size(), cache[i].size()) << i;
    EXPECT_EQ(f.f_listePincesAvantReellesPourToutesVoiles[i].size(), cache[i].size()) << i;
    EXPECT_EQ(f.f_listePincesApresReellesPourToutesVoiles[i].size(), cache[i].size()) << i;
  }
  // The loop above would also pass on empty lists; this rules that out.
  EXPECT_FALSE(cache[0].empty());
}

TEST_F(FenetreVoileAPlat, KeysSwitchTheUnitAndTheTab) {
  TFormVoileAPlat& f = Ouvrir();
  ASSERT_TRUE(f.TBXRadioButtonMillimeter->isChecked());
  f.EditLeechPanelSize->setText("10.0");
  // Position 4 is the end of "10.0", so the digit typed later is appended and gives "10.05".
  f.EditLeechPanelSize->setCursorPosition(4);
  // The letter M is taken as a command: it switches from millimetres to percent, stores the choice
  // at once and leaves the text alone.
  Touche(f.EditLeechPanelSize, Qt::Key_M, "m");
  EXPECT_EQ(f.EditLeechPanelSize->text().toStdString(), "10.0");
  EXPECT_TRUE(f.TBXRadioButtonPercentage->isChecked());
  EXPECT_TRUE(Reglages().UnitIsPercentage);
  Touche(f.EditLeechPanelSize, Qt::Key_5, "5");
  EXPECT_EQ(f.EditLeechPanelSize->text().toStdString(), "10.05");
  f.TabControlAfterBefore->setCurrentIndex(1);
  // Tab 1 is selected beforehand so that B has something to change. B is sent in lower case and A
  // in upper case, and both must work.
  Touche(f.EditLeechPanelSize, Qt::Key_B, "b");
  EXPECT_EQ(f.TabControlAfterBefore->currentIndex(), 0);
  Touche(f.EditLeechPanelSize, Qt::Key_A, "A");
  EXPECT_EQ(f.TabControlAfterBefore->currentIndex(), 1);
}

TEST_F(FenetreVoileAPlat, WithoutAStoredPlacementTheWindowTakesTheDefaultBounds) {
  TFormVoileAPlat& f = Ouvrir();
  EXPECT_EQ(f.x(), 390);
  EXPECT_EQ(f.y(), 53);
  EXPECT_EQ(f.height(), 350);
  EXPECT_EQ(f.width(), 430);
  EXPECT_TRUE(f.isHidden());
}

TEST_F(FenetreVoileAPlat, ClosingStoresThePlacement) {
  TFormVoileAPlat& f = Ouvrir();
  f.setGeometry(100, 120, 640, 480);
  // Destroying the window is what stores its placement. The reference f is dead from here on.
  fenetre.reset();
  const t_configWindow& w = TrimoraSoftware->Config().confWindows.confFormVoileAPlat;
  EXPECT_EQ(w.left, 100);
  EXPECT_EQ(w.top, 120);
  EXPECT_EQ(w.width, 640);
  EXPECT_EQ(w.height, 480);
  // The next window comes back there.
  TFormVoileAPlat& g = Ouvrir();
  EXPECT_EQ(g.geometry(), QRect(100, 120, 640, 480));
}

TEST_F(FenetreVoileAPlat, ShowingTheWindowRefreshesItOnce) {
  TFormVoileAPlat& f = Ouvrir();
  EXPECT_TRUE(f.invalide());
  f.resize(900, 700);
  // No MAJ() call is made: showing the window and processing the pending events must be enough to
  // refresh it.
  f.show();
  QApplication::processEvents();
  EXPECT_FALSE(f.invalide());
  EXPECT_GT(f.GraphicEditorLeech->ListeElements().Count(), 0);
  EXPECT_EQ(f.TBXRadioButtonMillimeter->text().toStdString(), "mm");
  EXPECT_EQ(f.LabelUnit->text().toStdString(), "Unit");
}

}  // namespace voile_a_plat_parametres_test

namespace voile_a_plat_parametres_test {

// Presses and releases the left button near the top left corner, a point that also lies inside
// small controls. The release reports no button held, because Qt gives the state after the event.
void Clic(QWidget* p_cible) {
  QMouseEvent appui(QEvent::MouseButtonPress, QPointF(2, 2), p_cible->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(p_cible, &appui);
  QMouseEvent relache(QEvent::MouseButtonRelease, QPointF(2, 2), p_cible->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(p_cible, &relache);
}

TEST_F(FenetreVoileAPlat, TheWheelZoomsTheSelectedEditorUnderTheMouse) {
  TFormVoileAPlat& f = Ouvrir();
  f.resize(900, 700);
  // This dock starts hidden; it is shown so that its editor can be clicked further down.
  f.DockAPlat->show();
  f.show();
  QApplication::processEvents();
  TGraphicEditor32& projection = *f.GraphicEditorProjection;
  // FormMouseWheel takes global coordinates, as a wheel message would carry them.
  const QPoint centre = projection.mapToGlobal(projection.rect().center());
  // No editor selected yet.
  EXPECT_FALSE(f.FormMouseWheel(true, centre.x(), centre.y()));
  Clic(&projection);
  EXPECT_EQ(f.f_idediteurSelect, 1);
  EXPECT_TRUE(f.FormMouseWheel(true, centre.x(), centre.y()));
  // Outside the selected editor's client area.
  const QPoint dehors = projection.mapToGlobal(QPoint(projection.width() + 1, 0));
  EXPECT_FALSE(f.FormMouseWheel(true, dehors.x(), dehors.y()));
  Clic(f.GraphicEditorAPlat);
  EXPECT_EQ(f.f_idediteurSelect, 0);
}

TEST_F(FenetreVoileAPlat, TheAdvancedSettingsToolWindowTogglesAboveTheParameters) {
  Reglages().MiterCalculationMode = 7;  // above 1 counts 1
  Reglages().MiterCalculationWithAverage = -2;  // negative counts 0
  TFormVoileAPlat& f = Ouvrir();
  f.resize(900, 700);
  f.show();
  QApplication::processEvents();
  f.TBXItemAdvancedSettings->trigger();
  EXPECT_TRUE(f.FormAdvancedSettings->isVisible());
  EXPECT_EQ(f.ComboBoxMiterCalculationFootRoach->currentIndex(), 1);
  EXPECT_EQ(f.ComboBoxMiterCalculationMethod->currentIndex(), 0);
  // The tool window sits 2 pixels inside the right edge and 32 pixels above the parameters panel.
  // For a window 900 wide and a tool window 200 wide, x is 900 - 200 - 2 = 698 before mapping to
  // the screen.
  const QPoint attendu = f.mapToGlobal(QPoint(f.width() - f.FormAdvancedSettings->width() - 2,
                                              f.PanelParameters->geometry().top() - f.FormAdvancedSettings->height() - 32));
  EXPECT_EQ(f.FormAdvancedSettings->pos(), attendu);
  f.TBXItemAdvancedSettings->trigger();
  EXPECT_FALSE(f.FormAdvancedSettings->isVisible());
}

TEST_F(FenetreVoileAPlat, TheViewsItemsTogglePanelsAndTheSmallControlsAct) {
  TFormVoileAPlat& f = Ouvrir();
  EXPECT_FALSE(f.TBXItemViewDetails->isChecked());
  EXPECT_TRUE(f.TBXItemViewLeechLuff->isChecked());
  // One trigger must change both the dock and the item's check mark, so that the two do not drift
  // apart.
  f.TBXItemViewDetails->trigger();
  EXPECT_FALSE(f.DockDetails->isHidden());
  EXPECT_TRUE(f.TBXItemViewDetails->isChecked());
  f.TBXItemViewLeechLuff->trigger();
  EXPECT_TRUE(f.DockLeechLuff->isHidden());
  EXPECT_FALSE(f.TBXItemViewLeechLuff->isChecked());
  f.BitBtnShowAssem->click();
  EXPECT_FALSE(f.DockAPlat->isHidden());
  // Moved away from 50 first, so that the reset below has a visible effect.
  f.TrackBarScaleHoriz->setValue(120);
  Clic(f.ShapeResetScaleHoriz);
  EXPECT_EQ(f.TrackBarScaleHoriz->value(), 50);
  Clic(f.ImageWarningAfterBroadseaming);
  // Checked with ASSERT because the next line reads entry 0.
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].text,
            "Warning! \r\nSeams take-ups are not taken into account in the calculation of the luff and leech after "
            "broadseaming!");
}

}  // namespace voile_a_plat_parametres_test
