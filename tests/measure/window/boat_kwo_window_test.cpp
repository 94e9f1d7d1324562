// The boat and rig window: its page model (controls to boat sheet and back) and the real
// widgets offscreen, hosting a small sail window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "measure/window/UnitBaseBateau.h"
#include "measure/window/UnitFormGeometryBoatKwo.h"
#include "measure/forms/boat_form_model.h"
#include "measure/forms/boat_library_file.h"
#include "measure/window/sail_window_helpers.h"
#include "platform/streams.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "measure_qt_app.h"

namespace boat_kwo_window_test {

// Checks that boat and rig measurements keep their meaning on the way from a t_BoatGenOD sheet to
// control texts, to real widgets and back. The BoatFormModel tests call the text conversions
// directly and pass the units in. The BoatKwoWindow tests click and type through Fenetre, which
// hosts a TFormVoileTest and records validation callbacks as Appel entries. Display units and the
// URL opener are shared by the whole process, so tests that replace them put them back. A Qt
// application must exist before a widget is built, which is why this function runs ahead of window
// construction.
void ApplicationBoatKwo() { measure_qt_app::Application(); }

// The two decimal counts differ on purpose of telling the units apart: a large length typed as
// 3.45 comes back as "3.450", while a mast rake of 0.1745 keeps its four decimals.
t_unitesGeometrie Metres() {
  t_unitesGeometrie u;
  u.large = TU_M;
  u.petite = TU_M;
  u.decimalesLarge = 3;
  u.decimalesPetite = 4;
  return u;
}

// Imposes display units for one test.
struct Unites {
  explicit Unites(const t_unitesGeometrie& p_u) { SetUnitesGeometrie(p_u); }
  ~Unites() { OublierUnitesGeometrie(); }
};

// A hosted sail window: a page control of n pages, a scripted check, and a record of
// the host's calls.
class TFormVoileTest : public TFormGeometry {
public:
  // The tab widget has this form as parent and addTab takes over the pages, so Qt deletes them
  // all. The default of three pages gives the boat window seven tabs, its own four plus these.
  explicit TFormVoileTest(int p_pages = 3) : TFormGeometry(nullptr, 96) {
    setWindowTitle(QStringLiteral("Mainsail information"));
    PageControl = new QTabWidget(this);
    for (int k = 0; k < p_pages; ++k) PageControl->addTab(new QWidget, QString("Sail page %1").arg(k + 1));
  }
  // Both fill methods do nothing, so a test that finds a changed sheet knows that the boat window
  // changed it.
  void FillInterfaceWithGeometry(std::string&) override {}
  void FillGeometryWithInterface() override {}
  // Calls pile up in defauts, while the next method keeps just the latest pointer in bateau.
  // Neither owns the sheet.
  void GetDefaultValuesFromBoatPC(t_BoatGenOD* p) override { defauts.push_back(p); }
  void InitValuesFromBoatPC(t_BoatGenOD* p) override { bateau = p; }
  // The scripted text is appended to p_errors, not assigned, so what the caller already collected
  // survives. The ID is handed out even when the verdict is false, which lets a test combine a bad
  // check with a valid ID.
  bool CheckInputValues(std::string& p_errors, std::string& p_PCIdent) override {
    ++verifications;
    p_errors += erreurs;
    p_PCIdent = ident;
    return valide;
  }
  void LaunchActionsModeAuto(int32_t p) override { modeAuto = p; }

  QTabWidget* PageControl;
  // With these defaults the check passes: a true verdict, a non-empty ID and no error text. Tests
  // change just the part they want to fail.
  bool valide = true;
  std::string ident = "MAIN";
  std::string erreurs;
  int verifications = 0;
  std::vector<t_BoatGenOD*> defauts;
  t_BoatGenOD* bateau = nullptr;
  // Stays at -1 until the host forwards an automatic mode.
  int32_t modeAuto = -1;
};

// One recorded validation call. Fenetre fills it by position, so the fields must keep the order of
// the callback's arguments; swapping the two flags would still compile. The pointers are borrowed.
struct Appel {
  TFormGeometry* bateau;
  TFormGeometry* voile;
  bool nouveauBateau;
  bool nouvelleVoile;
  t_PriseCotesOD* prise;
  std::string ident;
};

// A window bound to a boat sheet and hosting a test sail window with its own sheet.
struct Fenetre {
  // The steps depend on each other: the application comes before the widgets, and the sheet is
  // bound before the interface is filled from it. The fill uses the display units in force at that
  // moment, which the test fixture has already set to metres.
  explicit Fenetre(int p_pages = 3, bool p_voile = true) {
    ApplicationBoatKwo();
    f = std::make_unique<TFormGeometryBoatKwo>(nullptr, 96);
    if (p_voile) {
      auto v = std::make_unique<TFormVoileTest>(p_pages);
      // The raw pointer is taken before the form is moved into the window, which owns it from then
      // on. It stays usable as long as f lives.
      voile = v.get();
      voile->SetGeometry(&gv);
      f->associateFormGeometryVoile(std::move(v));
    }
    f->SetGeometry(&bateau);
    // The lambda captures this, and the window also holds the addresses of bateau and gv, so a
    // Fenetre has to stay where it was built.
    f->f_ValidPriseCotesProc = [this](TFormGeometry* b, TFormGeometry* v, bool nb, bool nv, t_PriseCotesOD* p,
                                      const std::string& id) { appels.push_back({b, v, nb, nv, p, id}); };
    std::string e;
    f->FillInterfaceWithGeometry(e);
  }
  QLineEdit* edit(const char* p_nom) const { return f->Edit(p_nom); }

  // Both sheets are declared ahead of f. Members are destroyed in reverse order, so the window
  // goes first and never outlives the sheets it points to.
  t_BoatGenOD bateau;
  t_GvKwoOD gv;
  std::unique_ptr<TFormGeometryBoatKwo> f;
  // Borrowed from f, and null when the window was built without a sail.
  TFormVoileTest* voile = nullptr;
  std::vector<Appel> appels;
};

// sendEvent delivers the press at once and straight to the widget, so it works while the window is
// not shown. The event stays owned by this function and can live on the stack.
void PresserAvec(QWidget* p_widget, Qt::KeyboardModifiers p_modifiers) {
  QMouseEvent ev(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, p_modifiers);
  QApplication::sendEvent(p_widget, &ev);
}

// ---- Page model

TEST(BoatFormModel, MarkersStoreAndShowEmpty) {
  const t_unitesGeometrie u = Metres();
  // One row per control: the marker stored for a blank or unreadable text, then one value on each
  // side of the limit between shown and hidden.
  struct Cas {
    const char* controle;
    float t_BoatGenOD::*champ;
    float marqueur;
    float visible;  // shown as a number
    float cache;    // shown empty
  };
  // Markers and limits vary by field. Roof width hides -1000000 but shows -999999.5, because
  // negative positions can be real. The forestay distance has marker -100, hides -99.5 and shows
  // -98. Fields with marker 0 hide -1 and 0.00005 but show 0.001.
  const Cas cas[] = {
      {"LabeledEditRoofMaxWidth", &t_BoatGenOD::f_RoofMaxWidth, -1000000, -999999.5f, -1000000},
      {"LabeledEditRoofFrontPos", &t_BoatGenOD::f_RoofFrontToMastFront, -1000000, -999998, -1000001},
      {"LabeledEditMesPtPosOnMast", &t_BoatGenOD::f_BSContactMesPtPosOnMast, -1000000, -2, -999999.5f - 1},
      {"LabeledEditChainPlatesDistanceD1", &t_BoatGenOD::f_ChainPlatesDistanceD1, -1000000, 0, -1000000},
      {"LabeledEditHullForestayToBow", &t_BoatGenOD::f_HullForestayToBow, -100, -98, -99.5f},
      {"LabeledEditHullLOA", &t_BoatGenOD::f_HullLengthOverAll, 0, 0.001f, 0.00005f},
      {"LabeledEditHullMaxBeam", &t_BoatGenOD::f_HullMaxBeam, 0, 3.2f, -1},
      {"LabeledEditMastThickness", &t_BoatGenOD::f_MastThickness, 0, 0.12f, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.controle);
    t_BoatGenOD b;
    // The 7 is neither a marker nor a default, so finding the marker afterwards proves that the
    // conversion wrote it. The same seed is set again before the unreadable text.
    b.*c.champ = 7;
    t_boatFormTexts t;
    t.SetTexte(c.controle, "");
    BoatTextesVersFeuille(t, b, u);
    EXPECT_EQ(b.*c.champ, c.marqueur);
    b.*c.champ = 7;
    t.SetTexte(c.controle, "abc");
    BoatTextesVersFeuille(t, b, u);
    EXPECT_EQ(b.*c.champ, c.marqueur);

    b.*c.champ = c.cache;
    t_boatFormTexts ecrits;
    BoatFeuilleVersTextes(b, ecrits, u, false);
    EXPECT_EQ(ecrits.Texte(c.controle), "");
    b.*c.champ = c.visible;
    BoatFeuilleVersTextes(b, ecrits, u, false);
    EXPECT_NE(ecrits.Texte(c.controle), "");
    // The last argument is true for mast thickness alone, which is read in the small unit. Three
    // decimals round by up to 0.0005, hence the floor of 0.0006; for -999999.5 the relative part
    // widens the tolerance to about 1.
    EXPECT_NEAR(LireLongueur(ecrits.Texte(c.controle), u, 12345, c.controle == std::string("LabeledEditMastThickness")),
                c.visible, std::max(0.0006, std::fabs(c.visible) * 1e-6));  // large values lose their decimals
  }
}

TEST(BoatFormModel, UnreadableLengthsKeepTheFieldAndSpecialControlsFollowTheirRules) {
  const t_unitesGeometrie u = Metres();
  t_BoatGenOD b;
  // These starting values separate the two outcomes of an unreadable text: P and the loaded bend
  // position must keep theirs, while the spreader count must lose its 2.
  b.f_P = 12.5f;
  b.f_HullType = 2;
  b.f_mast_NbBdf = 2;
  b.f_mast_CintreMaxPosLoadedMast = 0.3f;
  t_boatFormTexts t;
  t.SetTexte("LabeledEditP", "twelve");
  // The text is one higher than the stored type. "0" is therefore stored as -1, and a stored 3 is
  // written further down as "4".
  t.SetTexte("ComboBoxHullType", "0");
  // Unlike a length, an unreadable count does not keep the old value but becomes -1.
  t.SetTexte("ComboBoxSpreaderNb2", "two");
  // Bend positions are percentages on screen and fractions in the sheet: 45 is stored as 0.45 and
  // written back as "45.0".
  t.SetTexte("EditMastMaxBendPositionUnloadedMast", "45");
  t.SetTexte("EditMastMaxBendPositionLoadedMast", "x");
  t.SetTexte("CheckBoxRunner", "1");
  t.SetTexte("CheckBoxJumperStay", "0");
  BoatTextesVersFeuille(t, b, u);
  EXPECT_EQ(b.f_P, 12.5f);
  EXPECT_EQ(b.f_HullType, -1);
  EXPECT_EQ(b.f_mast_NbBdf, -1);
  EXPECT_FLOAT_EQ(b.f_mast_CintreMaxPosUnloadedMast, 0.45f);
  EXPECT_FLOAT_EQ(b.f_mast_CintreMaxPosLoadedMast, 0.3f);
  EXPECT_EQ(b.f_bastaques, "1");
  EXPECT_EQ(b.f_guignol, "0");
  // No text asks for this flag; the conversion sets it by itself.
  EXPECT_EQ(b.f_ISBOATMEASUREMENT, 1);

  b.f_HullType = 3;
  t_boatFormTexts ecrits;
  BoatFeuilleVersTextes(b, ecrits, u, false);
  EXPECT_EQ(ecrits.Texte("ComboBoxHullType"), "4");
  EXPECT_EQ(ecrits.Texte("ComboBoxSpreaderNb2"), "-1");
  EXPECT_EQ(ecrits.Texte("EditMastMaxBendPositionUnloadedMast"), "45.0");
  EXPECT_FALSE(ecrits.Contient("ComboBoxOrderState"));  // empty order state: the combo keeps its text
  b.f_OrderState = "cutting";
  BoatFeuilleVersTextes(b, ecrits, u, false);
  EXPECT_EQ(ecrits.Texte("ComboBoxOrderState"), "cutting");

  t_boatFormTexts niveaux;
  BoatFeuilleVersTextes(b, niveaux, u, /*p_onlySpreaderData=*/true);
  EXPECT_EQ(niveaux.textes.size(), 12u);
  EXPECT_TRUE(niveaux.Contient("LabeledEditLevel6Length"));
}

TEST(BoatFormModel, MastRakeIsAnAngleAgainstPOrTheMainsailLuff) {
  const t_unitesGeometrie u = Metres();
  t_BoatGenOD b;
  t_boatFormTexts t;
  t.SetTexte("LabeledEditP", "10");
  t.SetTexte("LabeledEditMastRake", "0.1745");
  BoatTextesVersFeuille(t, b, u);
  // The rake is a distance divided by the luff and taken as radians: 0.1745 / 10 = 0.01745, or
  // about 1.0 degree. Writing multiplies back by the same luff and so restores the text.
  EXPECT_NEAR(b.f_MastRakeDegre, 1.0, 1e-3);
  t_boatFormTexts ecrits;
  BoatFeuilleVersTextes(b, ecrits, u, false);
  EXPECT_EQ(ecrits.Texte("LabeledEditMastRake"), "0.1745");

  t_GvKwoOD gv;
  gv.f_B_MAXLUFF = 12;
  // Once a mainsail sheet is referenced its luff of 12 replaces P: 0.1745 / 12 = 0.01454 radians,
  // or 0.833 degree. The reading and the writing must choose the same luff, or the text would
  // change on a round trip.
  b.SetPriseCoteGvRef(&gv);
  BoatTextesVersFeuille(t, b, u);
  EXPECT_NEAR(b.f_MastRakeDegre, 0.1745 / 12 / std::numbers::pi * 180, 1e-4);
  EXPECT_NEAR(b.f_MastRakeDegre, 0.833, 1e-3);
  BoatFeuilleVersTextes(b, ecrits, u, false);
  EXPECT_EQ(ecrits.Texte("LabeledEditMastRake"), "0.1745");

  // The boat sees this change without a new call to SetPriseCoteGvRef, so it refers to the sheet
  // itself. With P also at 0 there is no length to divide by, and the angle must be 0.
  gv.f_B_MAXLUFF = 0.0005f;  // no reference luff: P again
  t.SetTexte("LabeledEditP", "0");
  BoatTextesVersFeuille(t, b, u);
  EXPECT_EQ(b.f_MastRakeDegre, 0);
}

TEST(BoatFormModel, FeetAndInchesReadToMetresAndWriteBackTheSameText) {
  t_unitesGeometrie u = Metres();
  u.large = TU_FOOT_IMPERIAL;
  t_BoatGenOD b;
  t_boatFormTexts t;
  // 32 feet, 9 inches and 8 sixteenths.
  t.SetTexte("LabeledEditI", "32'9.08\"");
  t.SetTexte("LabeledEditRoofMaxWidth", "");
  BoatTextesVersFeuille(t, b, u);
  // The digits after the point count sixteenths, so 9.08 means 9.5 inches and the length is
  // 32.7917 feet, or 9.9949 m. Read as decimal inches it would be 9.9842 m, far outside the
  // tolerance.
  EXPECT_NEAR(b.f_I, (32 + 9.5 / 12) * 0.3048, 1e-5);
  EXPECT_EQ(b.f_RoofMaxWidth, kBoatNonMesure);  // a blank imperial text is no 0
  t_boatFormTexts ecrits;
  BoatFeuilleVersTextes(b, ecrits, u, false);
  EXPECT_EQ(ecrits.Texte("LabeledEditI"), "32'9.08\"");
}

TEST(BoatFormModel, LibraryLineHoldsMetresOnOneLineAndReadsBackFromTheFile) {
  testsupport::TempFolder dossier;
  t_unitesGeometrie u = Metres();
  u.large = TU_FOOT_IMPERIAL;
  t_boatFormTexts t;
  t.SetTexte("LabeledEditBoatType", "First 40.7");
  // The name contains the separator in use. Left as it is, it would split into two columns and
  // shift all that follow.
  t.SetTexte("LabeledEditBoatName", "Blue; Wind");
  t.SetTexte("ComboBoxRigType", "Fractional rig 7/8");
  t.SetTexte("ComboBoxJauge", "IRC");
  // Mixes both kinds of line break. A carriage return with its line feed must become one space,
  // not two, and the result must fit on a single line of the file.
  t.SetTexte("MemoComment", "Two reefs\r\ncruising\nprogram");
  t.SetTexte("LabeledEditI", "32'9.08\"");
  t.SetTexte("LabeledEditP", "45'0.00\"");
  t.SetTexte("LabeledEditJ2", "");
  const std::string ligne = LigneBibliothequeBateau(t, u, ";");
  EXPECT_EQ(ligne.find('\n'), std::string::npos);
  EXPECT_EQ(ligne.find('\r'), std::string::npos);

  const std::string fichier = dossier / "boat.csv";
  {
    // Binary mode keeps the written line ends exactly as given; text mode on Windows would add a
    // second carriage return.
    std::ofstream f(fichier, std::ios::binary);
    // Two lines precede the data and must not be counted as boats. The first also contains the
    // semicolon from which the separator is found.
    f << "Type;Version\r\nheading\r\n" << ligne << "\r\n";
  }
  TStringList lignes;
  t_encodageFichierBateaux enc = t_encodageFichierBateaux::cp1252;
  ASSERT_TRUE(LireLignesFichierBateaux(fichier, lignes, enc));
  t_ListePriseCoteBoatGenOD bateaux;
  t_liste_indice positions;
  TStringList noms;
  LireBateaux(lignes, SeparateurFichierBateaux(lignes), bateaux, positions, noms);
  ASSERT_EQ(bateaux.Count(), 1);
  const t_BoatGenOD& b = *bateaux.get_PriseCoteBoatGenOD(0);
  EXPECT_EQ(b.f_type, "First 40.7");
  EXPECT_EQ(b.f_nomBateau, "Blue, Wind");  // the separator swapped
  EXPECT_EQ(b.f_greement, "Fractional rig 7/8");
  EXPECT_EQ(b.f_COMMENT, "Two reefs cruising program");
  // The feet texts were converted before writing, so the file can be read without knowing the
  // display units. Half a millimetre is allowed for rounding to three decimals.
  EXPECT_NEAR(b.f_I, (32 + 9.5 / 12) * 0.3048, 0.0005);
  EXPECT_NEAR(b.f_P, 45 * 0.3048, 0.0005);
  // A blank length in the library comes back as 0, not as one of the large negative markers.
  EXPECT_EQ(b.f_J2, 0);
}

TEST(BoatFormModel, WebSearchQueryIsPercentEncoded) {
  // Spaces become plus signs and non-ASCII letters are escaped byte by byte in UTF-8. The
  // characters & / ? = are escaped too, since they would otherwise act as URL syntax, while ~ ! '
  // ( ) * - _ and the point pass unchanged.
  const std::pair<const char*, const char*> cas[] = {
      {"First 40.7", "SailBoatData+First+40.7"},
      {"\xC3\xA9t\xC3\xA9", "SailBoatData+%C3%A9t%C3%A9"},
      {"A&B~C", "SailBoatData+A%26B~C"},
      {"x/y?z=1!'()*-_", "SailBoatData+x%2Fy%3Fz%3D1!'()*-_"},
  };
  for (const auto& [type, requete] : cas)
    EXPECT_EQ(UrlRechercheBateau("https://search.test/search", type), std::string("https://search.test/search?q=") + requete);
}

// ---- Real widgets

class BoatKwoWindow : public ::testing::Test {
protected:
  // Runs before the test body, so a Fenetre built there is already filled in metres. TearDown also
  // drops the units of tests that install their own.
  void SetUp() override { SetUnitesGeometrie(Metres()); }
  void TearDown() override { OublierUnitesGeometrie(); }
  // Each test gets a new fixture object, so scripted answers and recorded messages do not carry
  // over from one test to the next.
  testsupport::ScriptedDialogs dialogues;
};

TEST_F(BoatKwoWindow, ShowChoosesTheTabAndListsTheSailPages) {
  Fenetre w(3);
  // The tab is chosen while the window is being shown, so the flags have to be set beforehand. A
  // new boat starts on the first tab.
  w.f->SetNewPC(true);
  w.f->show();
  EXPECT_EQ(w.f->TabControlTop->count(), 7);
  EXPECT_EQ(w.f->TabControlTop->tabText(0), "Administrative information");
  EXPECT_EQ(w.f->TabControlTop->tabText(4), "Sail page 1");
  EXPECT_EQ(w.f->TabControlTop->currentIndex(), 0);
  // The sail pages already appear among the top tabs; the sail form's own tab bar would repeat
  // them.
  EXPECT_FALSE(w.voile->PageControl->tabBar()->isVisible());

  // Hiding first makes the next show a real one. Calling show on a visible widget would not go
  // through the tab choice again.
  w.f->hide();
  w.f->SetNewPC(false);
  // An existing boat with a new sail skips the four boat tabs and opens on index 4, the first sail
  // page.
  w.voile->SetNewPC(true);
  w.f->show();
  EXPECT_EQ(w.f->TabControlTop->currentIndex(), 4);
  EXPECT_EQ(w.f->PageControlBoatAndSail->currentWidget(), w.f->TabSheetSail);
  ASSERT_FALSE(w.voile->defauts.empty());  // the sail tab hands the boat sheet over
  EXPECT_EQ(w.voile->bateau, &w.bateau);

  w.f->hide();
  w.voile->SetNewPC(false);
  // With nothing new the window keeps the tab it was left on. Top index 5 minus the four boat tabs
  // gives sail page 1.
  w.f->TabControlTop->setCurrentIndex(5);
  w.f->show();
  EXPECT_EQ(w.f->TabControlTop->currentIndex(), 5);
  EXPECT_EQ(w.voile->PageControl->currentIndex(), 1);
  EXPECT_EQ(w.f->TabControlTop->count(), 7);  // rebuilt, not appended again

  w.f->hide();
  // The mode goes on to the sail form unchanged, and the next show rebuilds a shorter bar of five
  // tabs in place of seven.
  w.f->LaunchActionsModeAuto(6);
  EXPECT_EQ(w.voile->modeAuto, 6);
  w.f->show();
  EXPECT_EQ(w.f->TabControlTop->count(), 5);
}

TEST_F(BoatKwoWindow, WizardWalksTheTabsThenValidates) {
  Fenetre w(2);
  w.f->SetNewPC(true);
  w.voile->SetNewPC(true);
  w.f->f_NewPriseCotesMode = true;
  w.f->SetEditMode(true);
  w.f->show();
  // Two sail pages make six tabs, so five clicks lead from index 0 to index 5. Apply stays
  // disabled on the way, which prevents validating before the last tab is reached.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(w.f->TBXItemOk->text(), "   Next   ");
    EXPECT_FALSE(w.f->TBXItemApply->isEnabled());
    w.f->TBXItemOk->click();
    EXPECT_EQ(w.f->TabControlTop->currentIndex(), k + 1);
  }
  EXPECT_EQ(w.f->TBXItemOk->text(), "   &OK   ");
  EXPECT_TRUE(w.f->TBXItemApply->isEnabled());
  EXPECT_TRUE(w.appels.empty());
  // Apply validates but leaves the window open. The first success reports both sheets as new and
  // clears their flags, so the second call reports neither.
  w.f->TBXItemApply->click();
  ASSERT_EQ(w.appels.size(), 1u);
  EXPECT_TRUE(w.appels[0].nouveauBateau);
  EXPECT_TRUE(w.appels[0].nouvelleVoile);
  EXPECT_EQ(w.appels[0].voile, w.voile);
  EXPECT_EQ(w.appels[0].prise, &w.gv);
  // The callback receives the boat's ID here, not the "MAIN" that the sail form returned from its
  // check.
  EXPECT_EQ(w.appels[0].ident, "Boat");
  EXPECT_TRUE(w.f->isVisible());
  w.f->TBXItemApply->click();
  ASSERT_EQ(w.appels.size(), 2u);
  EXPECT_FALSE(w.appels[1].nouveauBateau);
  EXPECT_FALSE(w.appels[1].nouvelleVoile);
  w.f->TBXItemOk->click();
  EXPECT_EQ(w.appels.size(), 3u);
  EXPECT_FALSE(w.f->isVisible());
  EXPECT_TRUE(dialogues.texts().empty());
}

TEST_F(BoatKwoWindow, ModalShowEndsWithOkOrCancel) {
  Fenetre w(1);
  w.f->SetEditMode(false);
  // isHidden reads the button's own state. isVisible would be false for all buttons here, because
  // the window has not been shown yet.
  EXPECT_TRUE(w.f->TBXItemOk->isHidden());
  EXPECT_FALSE(w.f->TBXItemClose->isHidden());
  w.f->SetEditMode(true);
  EXPECT_FALSE(w.f->TBXItemOk->isHidden());
  EXPECT_TRUE(w.f->TBXItemClose->isHidden());

  int ouvertures = 0, fermetures = 0;
  w.f->f_FormPriseCotesOpenProc = [&](QObject* p) { ouvertures += p == w.f.get(); };
  w.f->f_FormPriseCotesCloseProc = [&](QObject* p) { fermetures += p == w.f.get(); };
  // A path left from an earlier use must not survive a new modal run, or the owner could take it
  // for a fresh choice.
  w.f->f_TRJAFileToLoad = "stale.trja";
  // ShowModal blocks, so the click is queued first and runs once the modal event loop starts.
  // Using the window as context drops the timer if the window is destroyed.
  QTimer::singleShot(0, w.f.get(), [&w] { w.f->TBXItemOk->click(); });
  EXPECT_EQ(w.f->ShowModal(), mrOk);
  EXPECT_EQ(w.appels.size(), 1u);
  EXPECT_EQ(w.f->f_TRJAFileToLoad, "");
  EXPECT_EQ(ouvertures, 1);
  QTimer::singleShot(0, w.f.get(), [&w] { w.f->TBXItemCancel->click(); });
  EXPECT_EQ(w.f->ShowModal(), mrCancel);
  EXPECT_EQ(w.appels.size(), 1u);
  // Closing the window directly counts as a cancel and makes no validation call.
  QTimer::singleShot(0, w.f.get(), [&w] { w.f->close(); });
  EXPECT_EQ(w.f->ShowModal(), mrCancel);
  // Three modal runs have ended by now, yet the close notification has come once in total.
  EXPECT_EQ(fermetures, 1);
}

TEST_F(BoatKwoWindow, OrderReferenceNoteShowsWhileTheStoredReferenceIsEmpty) {
  for (const char* reference : {"", "ORD-1"}) {
    Fenetre w(1);
    // The sheet changes after the controls were filled, so the note must follow the stored
    // reference and not the text in the edit box.
    w.bateau.f_OrderRef = reference;
    // Opens the first tab. A label on a tab page that is not current would report itself as not
    // visible, whatever the reference holds.
    w.f->SetNewPC(true);
    w.f->show();
    EXPECT_EQ(w.f->LabelIssetOrderRef->isVisible(), std::string(reference).empty()) << reference;
  }
}

TEST_F(BoatKwoWindow, FailedChecksShowTheirMessageAndNeverCallBack) {
  Fenetre w(1);
  w.voile->SetNewPC(true);
  // The third case returns "GENOA", so reserved IDs have to be compared without regard to case.
  w.f->f_stringListIdentReserves.Add("Genoa");
  struct Cas {
    bool valide;
    const char* ident;
    const char* erreurs;
    std::string message;
  };
  // The sail form's verdict is looked at before the ID. Its error text is added on a line of its
  // own when there is one, and the general sentence stands alone when it is empty.
  const Cas cas[] = {
      {false, "MAIN", "Luff is missing", "Some values are missing or invalid.\r\n  --> Luff is missing"},
      {false, "MAIN", "", "Some values are missing or invalid."},
      {true, "GENOA", "", "The measurement ID is already used. Please choose another one."},
      {true, "", "", "The measurement ID is invalid. Please choose another one."},
  };
  for (const Cas& c : cas) {
    dialogues.clear();
    w.voile->valide = c.valide;
    w.voile->ident = c.ident;
    w.voile->erreurs = c.erreurs;
    w.f->TBXItemApply->click();
    ASSERT_EQ(dialogues.texts().size(), 1u);
    EXPECT_EQ(dialogues.texts()[0], c.message);
  }
  EXPECT_TRUE(w.appels.empty());
  // A refused check must not use up the new-sheet flag, so that a later valid attempt still
  // reports the sail as new.
  EXPECT_TRUE(w.voile->NewPC());

  // Without a hosted sail nobody supplies an ID. It stays empty and gets the same refusal as an
  // empty ID from a sail form.
  Fenetre sansVoile(0, /*p_voile=*/false);
  dialogues.clear();
  sansVoile.f->TBXItemOk->click();
  ASSERT_EQ(dialogues.texts().size(), 1u);
  EXPECT_EQ(dialogues.texts()[0], "The measurement ID is invalid. Please choose another one.");
  EXPECT_TRUE(sansVoile.appels.empty());
}

TEST_F(BoatKwoWindow, ControlsFollowTheirRules) {
  Fenetre w;
  w.bateau.f_HullType = 3;
  w.bateau.f_RoofMaxWidth = -999999.5f;
  w.bateau.f_mast_MastBend = "Measured";
  w.bateau.f_OrderState = "";
  std::string e;
  // Set before the fill to show that an empty order state in the sheet leaves the combo as it is.
  w.f->ComboBoxOrderState->setCurrentText("closed");
  w.f->FillInterfaceWithGeometry(e);
  EXPECT_EQ(w.f->ComboBoxHullType->currentText(), "Cruising catamaran");
  EXPECT_FALSE(w.edit("LabeledEditRoofMaxWidth")->text().isEmpty());
  EXPECT_EQ(w.f->ComboBoxOrderState->currentText(), "closed");
  EXPECT_FALSE(w.f->TBXAlignmentPanelMastBendMeasurement->isHidden());
  // The panel reacts to the combo directly, with no refill from the sheet.
  w.f->ComboBoxMastBend->setCurrentText("Straight");
  EXPECT_TRUE(w.f->TBXAlignmentPanelMastBendMeasurement->isHidden());

  w.f->ComboBoxHullType->setCurrentIndex(0);
  w.edit("LabeledEditRoofMaxWidth")->clear();
  w.edit("EditMastMaxBendPositionLoadedMast")->setText("45");
  // A count that is not a number shows no level at all. It is stored as -1, and the next fill
  // displays that as "-1".
  w.f->ComboBoxSpreaderNb2->setCurrentText("many");
  for (QWidget* niveau : w.f->PanelLevel) EXPECT_TRUE(niveau->isHidden());
  EXPECT_TRUE(w.f->PanelSpreaderType->isHidden());
  w.f->FillGeometryWithInterface();
  EXPECT_EQ(w.bateau.f_HullType, -1);
  EXPECT_EQ(w.bateau.f_RoofMaxWidth, kBoatNonMesure);
  EXPECT_FLOAT_EQ(w.bateau.f_mast_CintreMaxPosLoadedMast, 0.45f);
  EXPECT_EQ(w.bateau.f_mast_NbBdf, -1);
  w.f->FillInterfaceWithGeometry(e);
  EXPECT_EQ(w.edit("LabeledEditRoofMaxWidth")->text(), "");
  EXPECT_EQ(w.edit("EditMastMaxBendPositionLoadedMast")->text(), "45.0");
  EXPECT_EQ(w.f->ComboBoxSpreaderNb2->currentText(), "-1");

  // The tack-reference warning.
  QLineEdit* bas = w.edit("LabeledEditBASRoof");
  // The warning appears for a negative value and goes away for a positive one. An unreadable text
  // leaves it as it was, so "x" is tried in both states.
  bas->setText("-0.5");
  EXPECT_FALSE(w.f->LabelWarningBAS->isHidden());
  bas->setText("x");
  EXPECT_FALSE(w.f->LabelWarningBAS->isHidden());
  bas->setText("0.2");
  EXPECT_TRUE(w.f->LabelWarningBAS->isHidden());
  bas->setText("x");
  EXPECT_TRUE(w.f->LabelWarningBAS->isHidden());

  // The date picker.
  w.f->DateTimePickerDeliveryDate->setDate(QDate(2027, 3, 14));
  w.f->FillGeometryWithInterface();
  // Dates are stored as whole days counted from 30 December 1899, which makes 14 March 2027 day
  // 46460.
  EXPECT_EQ(w.bateau.f_RequiredDeliveryDate, double(QDate(1899, 12, 30).daysTo(QDate(2027, 3, 14))));
}

TEST_F(BoatKwoWindow, SpreaderCountLaysOutLevelsAndEstimatesNewOnes) {
  Fenetre w;
  w.edit("LabeledEditI")->setText("12");
  w.edit("LabeledEditChainPlatesDistance")->setText("1.5");
  // The count is set before the levels are typed, since changing it can fill in levels that have
  // no values yet.
  w.f->ComboBoxSpreaderNb2->setCurrentText("2");
  w.edit("LabeledEditLevel1Height")->setText("3.45");
  w.edit("LabeledEditLevel1Length")->setText("1.0");
  w.edit("LabeledEditLevel2Height")->setText("6.9");
  w.edit("LabeledEditLevel2Length")->setText("0.75");
  // Going from two levels to three must keep the typed ones and estimate just the third. The old
  // texts are rewritten with the unit's decimals, so "3.45" becomes "3.450".
  w.f->ComboBoxSpreaderNb2->setCurrentText("3");
  EXPECT_FALSE(w.f->PanelLevel[2]->isHidden());
  EXPECT_TRUE(w.f->PanelLevel[3]->isHidden());
  EXPECT_EQ(w.f->PanelLevel[0]->x(), 50);
  // Panels stand side by side with a gap of one pixel, starting at x = 50.
  EXPECT_EQ(w.f->PanelLevel[1]->x(), w.f->PanelLevel[0]->x() + w.f->PanelLevel[0]->width() + 1);
  EXPECT_EQ(w.edit("LabeledEditLevel1Height")->text(), "3.450");
  EXPECT_EQ(w.edit("LabeledEditLevel2Length")->text(), "0.750");

  // The expected third level comes from the same estimate, run on a separate sheet holding the
  // typed values. Comparing formatted texts gives both sides the same rounding.
  t_BoatGenOD attendu;
  attendu.f_I = 12;
  attendu.f_ChainPlatesDistance = 1.5f;
  attendu.f_mast_NbBdf = 3;
  attendu.f_Spreader1height = 3.45f;
  attendu.f_Spreader1Length = 1.0f;
  attendu.f_Spreader2height = 6.9f;
  attendu.f_Spreader2Length = 0.75f;
  attendu.EvaluateSpreaderHeightAndLength(false);
  // Guards against an empty success: if the estimate gave nothing, the comparisons below could
  // match without proving anything.
  ASSERT_GT(attendu.f_Spreader3height, 0.1f);
  EXPECT_EQ(w.edit("LabeledEditLevel3Height")->text().toStdString(),
            LongueurVersTexte(attendu.f_Spreader3height, Metres()));
  EXPECT_EQ(w.edit("LabeledEditLevel3Length")->text().toStdString(),
            LongueurVersTexte(attendu.f_Spreader3Length, Metres()));
}

TEST_F(BoatKwoWindow, EstimateBringsEveryEstimatedFieldBack) {
  Fenetre w;
  for (const auto& [nom, texte] : {std::pair{"LabeledEditI", "14"}, {"LabeledEditJ", "4.5"}, {"LabeledEditP", "13"},
                                   {"LabeledEditE", "4.6"}})
    w.edit(nom)->setText(texte);
  w.f->ComboBoxRigType->setCurrentText("Fractional rig 7/8");
  w.f->ComboBoxSpreaderNb2->setCurrentText("2");
  // Read after the inputs are typed, so the expected sheet starts from exactly what the window
  // holds, including controls the test never touched.
  const t_boatFormTexts avant = w.f->LireControles();
  t_BoatGenOD attendu;
  BoatTextesVersFeuille(avant, attendu, Metres());
  attendu.InitValuesFromIJPE();
  t_boatFormTexts textesAttendus;
  BoatFeuilleVersTextes(attendu, textesAttendus, Metres(), false);

  w.f->SpeedButtonEstimateMeasurement->click();
  const t_boatFormTexts apres = w.f->LireControles();
  for (const auto& [nom, texte] : textesAttendus.textes) EXPECT_EQ(apres.Texte(nom), texte) << nom;
  // The loop above would also pass if the estimate changed nothing on either side. This shows that
  // the button had an effect.
  EXPECT_NE(apres.Texte("LabeledEditMastWidth"), avant.Texte("LabeledEditMastWidth"));
}

TEST_F(BoatKwoWindow, SampleValuesNeedCtrlAndShift) {
  Fenetre w;
  const t_boatFormTexts avant = w.f->LireControles();
  // Each modifier alone must leave all controls untouched; an ordinary click with one key held
  // would otherwise overwrite the user's data.
  PresserAvec(w.edit("LabeledEditI"), Qt::ControlModifier);
  PresserAvec(w.edit("LabeledEditP"), Qt::ShiftModifier);
  EXPECT_EQ(w.f->LireControles().textes, avant.textes);
  PresserAvec(w.edit("LabeledEditI"), Qt::ControlModifier | Qt::ShiftModifier);
  for (const auto& [nom, texte] : ValeursExempleBateau()) {
    // A rfind from position 0 acts as a prefix test. Combo boxes are not line edits, so they are
    // left out here and compared through their own members below.
    if (std::string(nom).rfind("ComboBox", 0) == 0) continue;
    EXPECT_EQ(w.edit(nom)->text().toStdString(), texte) << nom;
  }
  EXPECT_EQ(w.f->ComboBoxSpreaderNb2->currentText(), "2");
  EXPECT_EQ(w.f->ComboBoxSpreaderType->currentText(), "Swept");
  EXPECT_EQ(w.f->ComboBoxHullType->currentText(), "Modern");
  EXPECT_FALSE(w.f->PanelLevel[1]->isHidden());
}

TEST_F(BoatKwoWindow, MastRakeEvaluationAsksTheAngle) {
  Fenetre w;
  // With P blank there is no length to turn an angle into a distance, so an error appears and no
  // angle is asked for.
  w.edit("LabeledEditP")->clear();
  w.f->TBXItemEvalMastRake->click();
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].kind, RecordingDialogs::Kind::Message);
  EXPECT_EQ(dialogues.entries()[0].text, "Error: invalid P value: ");

  dialogues.clear();
  w.edit("LabeledEditP")->setText("10");
  w.edit("LabeledEditMastRake")->setText("0.1745");
  // The answer must be ready before the click, because the dialog opens inside it. Two degrees on
  // a P of 10 give 10 * 2 / 180 * pi = 0.349, replacing 0.1745.
  dialogues.scriptInput("2");
  w.f->TBXItemEvalMastRake->click();
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].caption, "Mast rake evaluation");
  EXPECT_EQ(dialogues.entries()[0].text, "Enter the mast rake angle (\xC2\xB0):");
  EXPECT_NEAR(w.edit("LabeledEditMastRake")->text().toDouble(), 10 * 2 / 180.0 * std::numbers::pi, 1e-4);
  // Leaves no scripted answer, which makes the next input dialog end as cancelled.
  dialogues.clear();
  w.f->TBXItemEvalMastRake->click();  // cancelled: nothing changes
  EXPECT_NEAR(w.edit("LabeledEditMastRake")->text().toDouble(), 0.349, 1e-3);
}

TEST_F(BoatKwoWindow, CaptionsCarryTheUnitsAndHintsTheirKeys) {
  Fenetre w;
  t_unitesGeometrie u = Metres();
  u.large = TU_FOOT;
  u.petite = TU_MM;
  SetUnitesGeometrie(u);
  w.f->show();
  EXPECT_EQ(w.f->Legende("LabeledEditI")->text(), "I (ft)");
  EXPECT_EQ(w.f->Legende("LabeledEditMastWidth")->text(), "Mast section (mm) (front to back)");
  EXPECT_EQ(w.f->Legende("LabeledEditMastThickness")->text(), "Mast section (mm) (transversal)");
  EXPECT_EQ(w.f->Legende("LabelLevelHeight")->text(), "Height (ft)");
  // The two lists are read in parallel: the text at an index belongs to the key at the same index.
  // A key with an empty text gives an empty tooltip.
  TStringList cles, textes;
  cles.Add("#Boat_I");
  textes.Add("Measure I from the deck");
  cles.Add("#Boat_P");
  textes.Add("");
  w.f->set_Hints(&cles, &textes);
  EXPECT_EQ(w.edit("LabeledEditI")->toolTip(), "Measure I from the deck");
  EXPECT_EQ(w.edit("LabeledEditP")->toolTip(), "");
}

TEST_F(BoatKwoWindow, LibraryBoatFillsTheDimensionsAndMayNameAProject) {
  testsupport::TempFolder dossier;
  Fenetre w;
  // The file does not exist, so no boat comes from disk and the selection is supplied by the hook
  // below.
  TFormBaseBateau bibliotheque(nullptr, dossier / "none.csv");
  w.f->f_formBaseBateau = &bibliotheque;
  // Drops whatever was recorded during the setup, so the later counts cover the library choice
  // alone.
  dialogues.clear();
  t_BoatGenOD choisi;
  choisi.f_type = "First 40.7";
  choisi.f_greement = "Fractional rig 9/10";
  choisi.f_jauge = "IRC";
  choisi.f_I = 15.5f;
  choisi.f_J = 4.25f;
  choisi.f_P = 14.75f;
  choisi.f_E = 5;
  choisi.f_J2 = 6.125f;
  // Marks the value as not measured. The typed "0.8" must then stay, and without reformatting to
  // "0.800".
  choisi.f_BASRoof = -1000;
  // Stands in for the user's choice in the library window by setting the accepted flag and the
  // selected boat. choisi is captured by reference, so the changes made to it further down reach
  // later calls.
  w.f->f_montrerBibliotheque = [&choisi](TFormBaseBateau& b) {
    b.f_sortieOK = true;
    b.f_boatSelected = &choisi;
  };
  w.edit("LabeledEditBASRoof")->setText("0.8");
  w.edit("LabeledEditBoatType")->setText("First");
  // Pressing Enter in the type box opens the library with the typed text as its starting search.
  emit w.edit("LabeledEditBoatType")->returnPressed();
  EXPECT_EQ(bibliotheque.JvComboBoxNomBateau->currentText(), "First");
  EXPECT_EQ(w.edit("LabeledEditI")->text(), "15.500");
  EXPECT_EQ(w.edit("LabeledEditJ2")->text(), "6.125");
  EXPECT_EQ(w.edit("LabeledEditBASRoof")->text(), "0.8");
  EXPECT_EQ(w.edit("LabeledEditBoatType")->text(), "First 40.7");
  EXPECT_EQ(w.f->ComboBoxRigType->currentText(), "Fractional rig 9/10");
  EXPECT_TRUE(dialogues.entries().empty());  // no project file named

  choisi.f_BASRoof = 1.25f;
  // The folder part of the name is dropped: "first407.trja" alone is joined to the library folder.
  choisi.f_BrevixModelFilename = "../../elsewhere/first407.trja";
  w.f->f_TRJALibraryFolder = (dossier / "library");
  // The project has to exist on disk, because the window checks for it before accepting the path.
  std::filesystem::create_directories(dossier.path() / "library");
  std::ofstream(dossier.path() / "library" / "first407.trja") << "x";
  dialogues.scriptAnswer(mrYes);
  w.f->show();
  w.f->TBXLinkOpenBoatDialog->click();
  EXPECT_EQ(w.edit("LabeledEditBASRoof")->text(), "1.250");
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].text,
            "Load the associated data from the library?\r\n(Warning, this will reset all the data of this project!)");
  // The window does not load the project itself. It leaves the path here and closes, and the owner
  // can pick it up.
  EXPECT_EQ(w.f->f_TRJAFileToLoad, (dossier / "library") + "/first407.trja");
  EXPECT_FALSE(w.f->isVisible());

  dialogues.clear();
  // Accepting a project that cannot be found adds a second message. The path from the previous
  // choice is cleared and the window stays open.
  choisi.f_BrevixModelFilename = "missing.trja";
  dialogues.scriptAnswer(mrYes);
  w.f->show();
  w.f->TBXLinkOpenBoatDialog->click();
  ASSERT_EQ(dialogues.texts().size(), 2u);
  EXPECT_EQ(dialogues.texts()[1], "Error! file not found: " + (dossier / "library") + "/missing.trja");
  EXPECT_EQ(w.f->f_TRJAFileToLoad, "");
  EXPECT_TRUE(w.f->isVisible());
}

TEST_F(BoatKwoWindow, AddToLibraryAppendsToTheRealFile) {
  testsupport::TempFolder dossier;
  Fenetre w;
  w.f->f_fichierBibliotheque = dossier / "boat.csv";
  w.f->TBXLinkAddCurrentBoatMeasurementsToLibrary->click();
  ASSERT_EQ(dialogues.texts().size(), 1u);
  EXPECT_EQ(dialogues.texts()[0], "Boat library file not found in the program folder.");
  // A missing library is reported and must not be created, since a new file would lack the heading
  // lines.
  EXPECT_FALSE(std::filesystem::exists(dossier.path() / "boat.csv"));

  // The headings use commas, so the added record must use commas too, whatever the default
  // separator is.
  dossier.write("boat.csv", "Type,Version,Rig\r\nh,v,r\r\nA,B,C,D,E,1,2,3,4,5,6,7,8,9,\r\n");
  t_unitesGeometrie u = Metres();
  // Display is in feet while the file holds metres: 40 feet must be written as 12.192 and 12.5
  // feet as 3.81.
  u.large = TU_FOOT;
  SetUnitesGeometrie(u);
  w.edit("LabeledEditBoatType")->setText("Dufour 36");
  w.f->MemoComment->setPlainText("line one\nline two");
  w.edit("LabeledEditI")->setText("40");
  w.edit("LabeledEditE")->setText("12.5");
  dialogues.clear();
  w.f->TBXLinkAddCurrentBoatMeasurementsToLibrary->click();
  ASSERT_EQ(dialogues.texts().size(), 1u);
  EXPECT_EQ(dialogues.texts()[0], "The current boat measurements have been added to the library!");
  const std::string fichier = testsupport::TempFolder::read(dossier / "boat.csv");
  EXPECT_NE(fichier.find("Dufour 36,,,,line one line two,12.192,"), std::string::npos) << fichier;
  TFormBaseBateau relue(nullptr, dossier / "boat.csv");
  ASSERT_EQ(relue.f_listBateau.Count(), 2);
  const t_BoatGenOD* b = nullptr;
  // The boat is looked up by type because the library's order is not something this test relies
  // on.
  for (int32_t k = 0; k < 2; ++k)
    if (relue.f_listBateau.get_PriseCoteBoatGenOD(k)->f_type == "Dufour 36") b = relue.f_listBateau.get_PriseCoteBoatGenOD(k);
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(b->f_I, 12.192, 0.0005);
  EXPECT_NEAR(b->f_E, 3.81, 0.0005);
  EXPECT_EQ(b->f_COMMENT, "line one line two");
}

bool UrlEnregistree(const std::string& p_url);
// The static list lives until the program ends and keeps its entries between uses, so the test
// empties it before clicking.
std::vector<std::string>& Urls() {
  static std::vector<std::string> u;
  return u;
}
// Records the address and reports success, so no browser is started.
bool UrlEnregistree(const std::string& p_url) {
  Urls().push_back(p_url);
  return true;
}

TEST_F(BoatKwoWindow, WebSearchOpensTheSecureSearchPage) {
  Fenetre w;
  const t_ouvreurUrl ancien = SetOuvreurUrl(UrlEnregistree);
  Urls().clear();
  w.edit("LabeledEditBoatType")->setText("First 40.7");
  w.f->TBXLinkWebSearch->click();
  w.f->f_pageRecherche = "http://search.test/search";
  w.f->TBXLinkWebSearch->click();
  // Restored before the assertions, because a failing ASSERT leaves the test at once and would
  // leave the recorder installed.
  SetOuvreurUrl(ancien);
  ASSERT_EQ(Urls().size(), 1u);
  EXPECT_EQ(Urls()[0], std::string(kPageRechercheBateauDefaut) + "?q=SailBoatData+First+40.7");
}

TEST_F(BoatKwoWindow, PlacementIsKeptUnderItsWindowRecord) {
  ApplicationBoatKwo();
  CreateTrimoraSoftware();
  SetUnitesGeometrie(Metres());
  // A reference into the live configuration, so it shows what a window saved after that window is
  // gone. It is valid until the software object is discarded.
  t_configWindow& r = TrimoraSoftware->Config().confWindows.confFormBrevixForm;
  // A width of -1 stands for no stored placement. The window then starts at (50, 50) and treats
  // its next show as the first.
  r.width = -1;
  {
    TFormGeometryBoatKwo f(nullptr, 96);
    EXPECT_EQ(f.pos(), QPoint(50, 50));
    EXPECT_TRUE(f.f_firstShow);
    f.show();
    EXPECT_FALSE(f.f_firstShow);
    // The first show computes the height from the rig image, the button panel and the tab bar,
    // plus 10 pixels.
    EXPECT_EQ(f.height(), 10 + f.ImageRig->height() + f.TBXAlignmentPanelValid->sizeHint().height() +
                              f.TabControlTop->sizeHint().height());
    f.move(120, 80);
    // Changes the height away from the computed one, so that 640 in the record can only come from
    // this resize. Leaving the block destroys the window, and the record is read after that.
    f.resize(f.width(), 640);
  }
  EXPECT_EQ(r.height, 640);
  EXPECT_GT(r.width, 0);
  {
    TFormGeometryBoatKwo f(nullptr, 96);
    // A stored placement turns off the first-show sizing; otherwise the show below would replace
    // 640 with the computed height.
    EXPECT_FALSE(f.f_firstShow);
    EXPECT_EQ(f.height(), 640);
    f.show();
    EXPECT_EQ(f.height(), 640);
  }
  // Comes after both windows are destroyed, as they use the configuration.
  DiscardTrimoraSoftware();
}

// The whole pair as the agent uses it: a project's boat sheet, values typed into the
// four pages, the tabs walked with "Next", then OK.
TEST_F(BoatKwoWindow, TypedValuesReachTheCallbackAndTheProject) {
  RegisterMeasurementSheetClasses();
  TMemoryStream flux;
  {
    // The source project ends with this block, so what follows works on sheets rebuilt from the
    // stream and not on the original objects.
    t_TrimoraViewerProject source;
    auto bateau = std::make_unique<t_BoatGenOD>();
    bateau->f_nomBateau = "Old name";
    bateau->f_P = 11;
    source.AjouterPriseCotes(std::move(bateau), -1);
    auto gv = std::make_unique<t_GvKwoOD>();
    gv->f_identificateur = "MAIN";
    source.AjouterPriseCotes(std::move(gv), 0);
    source.SaveToStream(flux, "25112025", true, "28082025", "", rtSingle);
  }
  auto lire = [](TMemoryStream& p_flux, t_TrimoraViewerProject& p) {
    // Saving leaves the stream at its end, so it must be rewound before reading. LoadFromStream
    // returns 0 on success.
    p_flux.SetPosition(0);
    t_chaine8 version;
    t_ReelTypeEnum reel = rtSingle;
    return p.LoadFromStream(p_flux, "01012000", false, false, "project.trja", version, reel);
  };
  // Declared ahead of the window, so it is destroyed after it. The project owns both sheets that
  // the window and the sail form point to.
  t_TrimoraViewerProject projet;
  ASSERT_EQ(lire(flux, projet), 0);
  auto* bateau = dynamic_cast<t_BoatGenOD*>(projet.GetPriseCotesBateau());
  auto* gv = dynamic_cast<t_GvKwoOD*>(projet.GetPriseCotesGv());
  ASSERT_NE(bateau, nullptr);
  ASSERT_NE(gv, nullptr);

  ApplicationBoatKwo();
  TFormGeometryBoatKwo f(nullptr, 96);
  auto voile = std::make_unique<TFormVoileTest>(2);
  voile->SetGeometry(gv);
  voile->SetNewPC(true);
  f.associateFormGeometryVoile(std::move(voile));
  f.SetGeometry(bateau);
  f.SetNewPC(false);
  std::string e;
  f.FillInterfaceWithGeometry(e);
  // Taken after the fill and before any typing; this snapshot is what the later comparison uses to
  // detect that the boat changed.
  f.SaveGeometryInitiale();
  f.f_NewPriseCotesMode = true;
  f.SetEditMode(true);
  t_BoatGenOD* recu = nullptr;
  int appels = 0;
  f.f_ValidPriseCotesProc = [&](TFormGeometry* p_bateau, TFormGeometry*, bool, bool p_nouvelleVoile,
                                t_PriseCotesOD* p_prise, const std::string&) {
    ++appels;
    EXPECT_TRUE(p_nouvelleVoile);
    EXPECT_EQ(p_prise, gv);
    // The callback itself moves the control values into the sheet, so the typed values are in
    // place by the time it returns.
    p_bateau->FillGeometryWithInterface();
    recu = static_cast<TFormGeometryBoatKwo*>(p_bateau)->GetBoatKwoGeometry();
  };
  f.show();
  EXPECT_EQ(f.TabControlTop->currentIndex(), 4);  // existing boat, new sail
  f.TabControlTop->setCurrentIndex(0);
  f.Edit("LabeledEditCustomerName")->setText("J. Marin");
  f.Edit("LabeledEditOrderRef")->setText("ORD-77");
  f.DateTimePickerDeliveryDate->setDate(QDate(2027, 5, 2));
  // The editor uses a plain line feed, but the sheet stores a carriage return and line feed, as
  // the check below expects.
  f.MemoOrderComment->setPlainText("Deliver\nbefore May");
  f.TBXItemOk->click();
  EXPECT_EQ(f.TabControlTop->currentIndex(), 1);
  f.Edit("LabeledEditBoatName")->setText("Blue Wind");
  f.Edit("LabeledEditP")->setText("13.2");
  f.Edit("LabeledEditI")->setText("14.05");
  f.ComboBoxRigType->setCurrentText("Fractional rig 7/8");
  f.TBXItemOk->click();
  f.Edit("LabeledEditMastRake")->setText("0.23");
  f.Edit("LabeledEditChainPlatesDistance")->setText("2.2");
  f.CheckBoxRunner->setChecked(true);
  f.ComboBoxSpreaderNb2->setCurrentText("2");
  f.TBXItemOk->click();
  f.Edit("LabeledEditRoofMaxWidth")->setText("1.6");
  f.Edit("LabeledEditHullLOA")->setText("12.1");
  // Index 3 is stored as type 2, because the first entry stands for an unset type of -1.
  f.ComboBoxHullType->setCurrentIndex(3);
  while (f.TBXItemOk->text() == "   Next   ") f.TBXItemOk->click();
  EXPECT_EQ(f.TabControlTop->currentIndex(), 5);
  f.TBXItemOk->click();
  ASSERT_EQ(appels, 1);
  // The window works on the project's own sheet and not on a copy, so saving the project picks up
  // the changes.
  ASSERT_EQ(recu, bateau);
  EXPECT_FALSE(f.isVisible());

  // Used twice, on the sheet in memory and on the reloaded one, so a field lost in the stream
  // fails just the second time.
  auto verifier = [](const t_BoatGenOD& b) {
    EXPECT_EQ(b.f_customerName, "J. Marin");
    EXPECT_EQ(b.f_OrderRef, "ORD-77");
    EXPECT_EQ(b.f_OrderComment, "Deliver\r\nbefore May");
    EXPECT_EQ(b.f_RequiredDeliveryDate, double(QDate(1899, 12, 30).daysTo(QDate(2027, 5, 2))));
    EXPECT_EQ(b.f_nomBateau, "Blue Wind");
    EXPECT_FLOAT_EQ(b.f_P, 13.2f);
    EXPECT_FLOAT_EQ(b.f_I, 14.05f);
    EXPECT_EQ(b.f_greement, "Fractional rig 7/8");
    // No mainsail luff was entered, so P is the reference: 0.23 / 13.2 = 0.01742 radians, or about
    // 0.998 degree.
    EXPECT_NEAR(b.f_MastRakeDegre, 0.23 / 13.2 / std::numbers::pi * 180, 1e-5);
    EXPECT_FLOAT_EQ(b.f_ChainPlatesDistance, 2.2f);
    EXPECT_EQ(b.f_bastaques, "1");
    EXPECT_EQ(b.f_mast_NbBdf, 2);
    EXPECT_FLOAT_EQ(b.f_RoofMaxWidth, 1.6f);
    EXPECT_FLOAT_EQ(b.f_HullLengthOverAll, 12.1f);
    EXPECT_EQ(b.f_HullType, 2);
  };
  verifier(*bateau);
  EXPECT_FALSE(f.GeometryIni().isIdentique(*bateau));  // the boat changed since the window was filled

  TMemoryStream ecrit;
  projet.SaveToStream(ecrit, "25112025", true, "28082025", "", rtSingle);
  t_TrimoraViewerProject relu;
  ASSERT_EQ(lire(ecrit, relu), 0);
  auto* bateauRelu = dynamic_cast<t_BoatGenOD*>(relu.GetPriseCotesBateau());
  ASSERT_NE(bateauRelu, nullptr);
  verifier(*bateauRelu);
  // Covers the fields the list above does not name, by comparing the reloaded sheet as a whole.
  EXPECT_TRUE(bateauRelu->isIdentique(*bateau));
}

}  // namespace boat_kwo_window_test
