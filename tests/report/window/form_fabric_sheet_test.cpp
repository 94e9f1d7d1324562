// The report window offscreen: its first run, the sail it shows, the header values, the
// named settings and their toolbar, the report section and "reportInfo.dat", the logo of
// the full form, the templates it loads, the mouse wheel and what it stores when freed.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "report/report_test_app.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/preset_lists.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/date_time.h"
#include "platform/date_text.h"
#include "platform/image_decode.h"
#include "report/window/UnitFormFabricSheet.h"
#include "production_details/production_details.h"
#include "production_details/production_details_templates.h"
#include "report/group_template_update.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/production_details_link.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace form_fabric_sheet_test {

// Qt widgets cannot be built before a QApplication exists. SetUp calls this ahead of each test, so
// Ensure has to accept being called again and again.
void Application() {
  report_test_app::Ensure();
}

QDate Aujourdhui() { return QDate::currentDate(); }

// Every picture file decodes as a plain picture of the size its name says ("w1200h800").
class DecodeurTaille : public ImageDecoderService {
 public:
  // The size comes from the bytes of the file, not from its path: a file holding "w1200h800" gives
  // Width 1200 and Height 800. The bytes are first copied into a string because sscanf needs a
  // terminating zero, which a buffer with a length does not promise.
  bool decode(const uint8_t* p_octets, size_t p_taille, t_Bitmap32& pv_bitmap) override {
    const std::string texte(reinterpret_cast<const char*>(p_octets), p_taille);
    int l = 0, h = 0;
    // Both numbers must be read. Otherwise decoding fails before pv_bitmap has been touched.
    if (std::sscanf(texte.c_str(), "w%dh%d", &l, &h) != 2) return false;
    pv_bitmap.Width = l;
    pv_bitmap.Height = h;
    // Four bytes per pixel, all 0xFF. The casts make the multiplication run in size_t, so a large
    // size does not overflow an int.
    pv_bitmap.Pixels.assign(size_t(l) * size_t(h) * 4u, 0xFF);
    return true;
  }
};

// Gives each test fresh settings, a filled sail, scripted dialogs and a temporary folder. A test
// changes the settings first and calls Creer afterwards, because FormCreate is where the window
// picks up what is stored.
class FenetreRapport : public ::testing::Test {
 protected:
  // The software object is discarded and created again so that settings left by an earlier test
  // cannot leak into this one. The reference to its configuration is taken after that, since one
  // taken before would refer to the discarded object.
  void SetUp() override {
    Application();
    RegisterProductionDetailsTemplates();
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    t_configRecord& c = TrimoraSoftware->Config();
    // A width of -1 here and a current setting of -1 below stand for nothing stored, the state
    // that FirstRunWithNothingStored relies on.
    c.confWindows.confFormFabricSheet.width = -1;
    c.FabrikSheet.FabrikSheetConfigEnCours = -1;
    c.Misc.PrintoutDrawingScale = 1;
    c.Units.Small = TU_MM;
    c.Units.Large = TU_M;
    // Three decimals for the large unit explain the expected "0.250" when "0.25" is collected in
    // the round trip test.
    c.Units.DigitsLarge = 3;
    // No depot is installed unless a test sets its own. The call returns the one it replaces,
    // which TearDown puts back.
    precedentDepot = SetDepotTemplatesGroupe(nullptr);
    voile.f_identificateur = "MAIN-01";
    voile.f_filename = "/projects/boat/Main 01.sai";
    voile.f_ProprietesVoile = std::make_unique<t_proprietesVoile>();
    t_proprietesVoile& p = *voile.f_ProprietesVoile;
    p.f_FabSheet_OrderRef = "ORD-7";
    p.f_FabSheet_Customer = "ACME";
    p.f_FabSheet_Sail = "Main";
    p.f_FabSheet_Boat = "Blue";
    p.f_FabSheet_EndUser = "Bob";
    p.f_FabSheet_Date = EncodeDate(2025, 3, 2);
    // The notes are stored with CR LF line ends; the memo gives them back with a plain LF, which
    // is what the display test compares.
    p.f_FabSheet_MeasurementNotes = "Check luff\r\nCheck leech";
    // Without production details AfficherVoile raises a notice, so they are filled in here to keep
    // the dialog record empty in the other tests.
    p.f_SailProductionDetails = NewProductionDetails();
  }
  // The window goes first because its destruction writes placement, named settings and the report
  // section into the configuration of TrimoraSoftware. Discarding the software before it would
  // leave the window nothing to write to.
  void TearDown() override {
    fenetre.reset();
    SetDepotTemplatesGroupe(precedentDepot);
    DiscardTrimoraSoftware();
  }
  // Builds the window and runs FormCreate, which the constructor does not do by itself. On a
  // second call the new window is constructed, then the assignment destroys the old one, then
  // FormCreate runs: the old window has stored its settings by the time the new one reads them,
  // and references to the old one are dangling.
  TFormFabricSheet& Creer(bool p_complet = false) {
    fenetre = std::make_unique<TFormFabricSheet>(p_complet);
    fenetre->FormCreate();
    return *fenetre;
  }
  // The values differ from those of a first run, so a test can tell that the setting was applied:
  // pen width 7 instead of 3, zone and alias numbering instead of global, roach unit 1 instead of
  // 2, "0.300" instead of "0.1".
  static t_configFabrikSheet Config(const std::string& p_nom) {
    t_configFabrikSheet c;
    c.nom = p_nom;
    c.PenWidth = 7;
    c.ColorMode = 2;
    c.PanelsNumbering_UseZoneID = true;
    c.PatchesNumbering_UseAlias = true;
    c.MeasurementUnit = 1;
    c.MeasurementSizeMinDefTetiere = "0.300";
    c.DesignerName = "Stored designer";
    c.CompanyName = "Stored loft";
    c.PanelGeometryNbPointParPince = 9;
    return c;
  }

  testsupport::TempFolder dossier;
  // Answers must be scripted before the action that asks for them. A name prompt with no scripted
  // input behaves as cancelled, and each dialog shown is recorded in entries().
  testsupport::ScriptedDialogs dialogues;
  // The window keeps the address it is given, as GetVoile shows, so the sail must outlive it.
  // Declaring it before fenetre ensures that, members being destroyed in reverse order.
  t_VoileSk voile;
  std::unique_ptr<TFormFabricSheet> fenetre;
  std::shared_ptr<t_depotTemplatesGroupe> precedentDepot;
};

TEST_F(FenetreRapport, FirstRunWithNothingStored) {
  TFormFabricSheet& f = Creer();
  EXPECT_EQ(f.geometry().top(), 53);
  EXPECT_EQ(f.geometry().left(), 390);
  EXPECT_EQ(f.ComboBoxProjection->currentText(), "Orthographic");
  EXPECT_EQ(f.SpinEditPenWidth->value(), 3);
  EXPECT_EQ(f.ComboBoxColorMode->currentText(), "Black & White");
  EXPECT_TRUE(f.RadioPanelsGlobalID->isChecked());
  EXPECT_TRUE(f.RadioPatchesGlobalID->isChecked());
  // Roach unit 2 is a length in the small unit, here mm, and 1 is a percentage.
  EXPECT_EQ(f.RoachUnit(), 2);
  EXPECT_EQ(f.TBXSubmenuItemRoachUnit->text(), "mm");
  // This length is in the large unit, hence the m beside it, while the roach unit above uses the
  // small one.
  EXPECT_EQ(f.EditHeadMinLength->text(), "0.1");
  EXPECT_EQ(f.LabelHeadMinLengthUnit->text(), "m");
  EXPECT_EQ(f.windowTitle(), "Design and production report");
  EXPECT_EQ(f.DateTimePicker1->date(), Aujourdhui());
  EXPECT_FALSE(f.CheckBoxUseMaterialName->isChecked());
  EXPECT_EQ(f.ConfigCourante(), -1);
  EXPECT_EQ(f.ComboBoxConfig->count(), 0);
  // The viewer form.
  EXPECT_TRUE(f.TBXToolbarActions->isHidden());
  EXPECT_TRUE(f.TBXToolbarTemplates->isHidden());
  EXPECT_TRUE(f.TBXToolbarNewVersion->isHidden());
  EXPECT_EQ(f.PageControl->currentWidget(), f.TabSheetProductionDetails);
  EXPECT_FALSE(f.EditDesignerName->isEnabled());
  EXPECT_FALSE(f.MemoMeasurementCheckListNotes->isEnabled());
  EXPECT_TRUE(f.BitBtnLoadIcon->isHidden());
  EXPECT_EQ(f.Pages().Count(), 6);
  EXPECT_EQ(f.CheckListBoxPages->item(0)->text(), "Page 1: Panel Layout");
  // Dashes take the place of the page number when a page is not checked.
  EXPECT_EQ(f.CheckListBoxPages->item(3)->text(), "------- String sail");
  // Without a company in the settings or a program version, no placeholder stands in.
  EXPECT_EQ(f.f_pdfCreator, "Trimora");
  EXPECT_EQ(f.f_pdfTitle, "Trimora print out");
  EXPECT_EQ(f.f_pdfAuthor, "");
  // The full form keeps the report tab and everything enabled.
  TFormFabricSheet& complet = Creer(true);
  // Creating the full form destroyed the window that f refers to, so f must not be used from here
  // on.
  EXPECT_EQ(complet.PageControl->currentWidget(), complet.TabSheetReport);
  EXPECT_TRUE(complet.EditDesignerName->isEnabled());
  EXPECT_EQ(complet.Pages().Count(), 8);
}

TEST_F(FenetreRapport, StoredPlacementIsApplied) {
  // The stored record runs width, height, top, left, whereas QRect takes left, top, width, height:
  // 700, 500, 20, 30 becomes QRect(30, 20, 700, 500).
  TrimoraSoftware->Config().confWindows.confFormFabricSheet = {false, 700, 500, 20, 30, 0};
  TFormFabricSheet& f = Creer();
  EXPECT_EQ(f.geometry(), QRect(30, 20, 700, 500));
}

TEST_F(FenetreRapport, ShowsTheSailAndMarksItModifiedOnlyOnUserChanges) {
  TFormFabricSheet& f = Creer();
  // The flag is cleared before the sail is shown, so the check further down proves that filling
  // the widgets is not mistaken for a change by the user.
  voile.SetVoileModified(false);
  f.AfficherVoile(&voile);
  f.RafraichirFenetre();
  EXPECT_EQ(f.windowTitle(), "Design and production report - MAIN-01");
  EXPECT_EQ(f.EditOrderRef->text(), "ORD-7");
  EXPECT_EQ(f.EditCustomerName->text(), "ACME");
  EXPECT_EQ(f.EditFileName->text(), "Main 01.sai");
  EXPECT_EQ(f.EditSailName->text(), "Main");
  EXPECT_EQ(f.EditBoatName->text(), "Blue");
  EXPECT_EQ(f.EditEndUserName->text(), "Bob");
  EXPECT_EQ(f.DateTimePicker1->date(), QDate(2025, 3, 2));
  EXPECT_EQ(f.MemoMeasurementCheckListNotes->toPlainText(), "Check luff\nCheck leech");
  EXPECT_EQ(f.GetVoile(), &voile);
  EXPECT_FALSE(voile.VoileModified());
  EXPECT_TRUE(dialogues.entries().empty());

  // setText emits textChanged, so outside AfficherVoile a change made by code counts like typing
  // and marks the sail.
  f.EditCustomerName->setText("ACME Sails");
  EXPECT_TRUE(voile.VoileModified());
  EXPECT_EQ(voile.ProprietesVoile()->f_FabSheet_Customer, "ACME");  // never written back
}

TEST_F(FenetreRapport, ASailNoLongerCurrentIsNeverTouched) {
  // The window learns which sail is current through this hook. The lambda captures courante by
  // reference, so setting it to null later changes the answer without installing another hook.
  t_VoileSk* courante = &voile;
  HoteLogiciel().f_OnGetCurrentVoileSk = [&] { return courante; };
  TFormFabricSheet& f = Creer();
  f.AfficherVoile(&voile);
  voile.SetVoileModified(false);
  f.DateTimePicker1->setDate(QDate(2024, 1, 1));
  EXPECT_TRUE(voile.VoileModified());
  voile.SetVoileModified(false);
  courante = nullptr;  // the project was closed
  // The date has to differ from the one set before: QDateEdit emits dateChanged only when the
  // value really changes, and the same day again would prove nothing.
  f.DateTimePicker1->setDate(QDate(2024, 1, 2));
  EXPECT_FALSE(voile.VoileModified());
}

TEST_F(FenetreRapport, NoSailEmptiesEveryFieldWithoutMarkingAnySail) {
  TFormFabricSheet& f = Creer();
  f.AfficherVoile(&voile);
  // Cleared after the first display, so that a mark found later could only come from emptying the
  // fields or from the typing that follows.
  voile.SetVoileModified(false);
  f.AfficherVoile(nullptr);
  f.RafraichirFenetre();
  for (QLineEdit* e :
       {f.EditOrderRef, f.EditCustomerName, f.EditFileName, f.EditSailName, f.EditBoatName, f.EditEndUserName})
    EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
  EXPECT_TRUE(f.MemoMeasurementCheckListNotes->toPlainText().isEmpty());
  EXPECT_EQ(f.DateTimePicker1->date(), Aujourdhui());
  EXPECT_FALSE(voile.VoileModified());
  EXPECT_EQ(f.windowTitle(), "Design and production report");
  // With no sail shown there is nothing to mark, and the sail shown earlier must stay untouched as
  // well.
  f.EditCustomerName->setText("typed");
  EXPECT_FALSE(voile.VoileModified());
}

TEST_F(FenetreRapport, PresentDaySettingWinsOverTheStoredDate) {
  // Must be set before the sail is shown. The sail carries 2 March 2025, and today's date replaces
  // it in the field.
  TrimoraSoftware->Config().Misc.PrintoutDateIsPresentDay = true;
  TFormFabricSheet& f = Creer();
  f.AfficherVoile(&voile);
  EXPECT_EQ(f.DateTimePicker1->date(), Aujourdhui());
}

TEST_F(FenetreRapport, ASailWithoutProductionDetailsIsShownWithANotice) {
  // The details are removed before the display because AfficherVoile is what raises the notice.
  // The header fields are still filled, so the missing details do not stop the rest.
  voile.ProprietesVoile()->f_SailProductionDetails.reset();
  TFormFabricSheet& f = Creer();
  f.AfficherVoile(&voile);
  EXPECT_EQ(f.EditCustomerName->text(), "ACME");
  ASSERT_EQ(dialogues.texts().size(), 1u);
  EXPECT_EQ(dialogues.texts()[0], "There is no production details for this sail");
}

// " MyConfig " loses its spaces and is compared without regard to case, which finds "myconfig" at
// index 1. The setting is applied as well as selected, hence the pen width of 7.
TEST_F(FenetreRapport, TheSailsNamedSettingIsSelectedTrimmedIgnoringCase) {
  TrimoraSoftware->Config().FabrikSheet.configArray = {Config("other"), Config("myconfig")};
  TFormFabricSheet& f = Creer();
  // A stored list alone selects nothing; SetUp left the current setting at -1.
  EXPECT_EQ(f.ConfigCourante(), -1);
  voile.ProprietesVoile()->f_FabSheet_Config = " MyConfig ";
  f.AfficherVoile(&voile);
  EXPECT_EQ(f.ConfigCourante(), 1);
  EXPECT_EQ(f.ComboBoxConfig->currentText(), "myconfig");
  EXPECT_EQ(f.SpinEditPenWidth->value(), 7);
}

TEST_F(FenetreRapport, HeadMinimalLengthKeepsOnlyNumberCharacters) {
  TFormFabricSheet& f = Creer();
  f.EditHeadMinLength->clear();
  // The characters go in one at a time, as keystrokes would, so each is accepted or refused on its
  // own. From "0,25 m" the space and the m are dropped, while the comma stays as a decimal sign.
  for (const char c : std::string("0,25 m")) f.EditHeadMinLength->insert(QString(QChar(c)));
  EXPECT_EQ(f.EditHeadMinLength->text(), "0,25");
}

TEST_F(FenetreRapport, RoachUnitSubmenu) {
  TFormFabricSheet& f = Creer();
  // Triggering the action runs the same path as a click in the submenu, and the submenu's caption
  // follows the unit chosen.
  f.TBXItemRoachPercent->trigger();
  EXPECT_EQ(f.RoachUnit(), 1);
  EXPECT_EQ(f.TBXSubmenuItemRoachUnit->text(), "%");
  f.TBXItemRoachLength->trigger();
  EXPECT_EQ(f.RoachUnit(), 2);
  EXPECT_EQ(f.TBXSubmenuItemRoachUnit->text(), "mm");
}

TEST_F(FenetreRapport, HeaderValues) {
  TrimoraSoftware->f_softwareTitle = "Trimora-Viewer";
  TFormFabricSheet& f = Creer(true);
  f.AfficherVoile(&voile);
  f.EditDesignerName->setText("Jane");
  f.EditSailFabricName->setText("Loft");
  t_enteteRapport e;
  f.RemplirEnteteRapport(e);
  EXPECT_EQ(e.titrePied, "Trimora-Viewer");
  // Customer and end user are joined with a slash into one header value.
  EXPECT_EQ(e.customer, "ACME / Bob");
  EXPECT_EQ(e.date, DateCourteTexte(2025, 3, 2));
  EXPECT_EQ(e.designer, "Jane");
  EXPECT_EQ(e.company, "Loft");
  EXPECT_EQ(e.fileName, "Main 01.sai");
  EXPECT_EQ(e.orderRef, "ORD-7");
  EXPECT_EQ(e.sail, "Main");
  EXPECT_EQ(e.boat, "Blue");
  // An end user made of spaces counts as empty, so the separator is left out too and "ACME" stands
  // alone.
  f.EditEndUserName->setText("   ");
  f.RemplirEnteteRapport(e);
  EXPECT_EQ(e.customer, "ACME");
}

// Fills one window with values away from the defaults, collects them, applies the result to a
// second window and collects again. Comparing the two whole records catches a field that is lost
// either in collecting or in applying.
TEST_F(FenetreRapport, CollectThenApplyRoundTripsEveryField) {
  TFormFabricSheet& source = Creer(true);
  // The number beside each layer is the position of its character in CV_Options, not its row in
  // the list. With -1 a layer has no character there.
  source.RemplirCalquesVueCustom({{"Panels", 0}, {"Seams", 4}, {"Title", -1}, {"Battens", 50}});
  t_configFabrikSheet attendu;
  // Collecting leaves the name alone, so it has to be set here and again on relu, or the
  // comparison of the two records would fail.
  attendu.nom = "Full";
  {
    TFormFabricSheet& f = source;
    f.CheckBoxNoIdNumbers->setChecked(true);
    f.RadioPanelsZoneID->setChecked(true);
    f.RadioPatchesAlias->setChecked(true);
    f.SpinEditPenWidth->setValue(11);
    f.ComboBoxColorMode->setCurrentIndex(1);
    f.CheckBoxFillPanelsWithMaterialColors->setChecked(true);
    f.CheckBoxFlipPatchesView->setChecked(true);
    f.CheckBoxOneLineForOnePatchGroup->setChecked(false);
    f.CheckBoxDrawZoneSeamWidth->setChecked(true);
    f.CheckBoxDisplayOutlineModifications->setChecked(false);
    f.SpinEditPanelGeometryNbPointParPince->setValue(17);
    f.CheckBoxUseRealLayoutForLuff->setChecked(true);
    f.EditDesignerName->setText("Jane");
    f.EditSailFabricName->setText("Loft");
    f.SetRoachUnit(1);
    f.CheckBoxHideLuffLeechRoach->setChecked(true);
    f.EditHeadMinLength->setText("0.25");
    f.ComboBoxViewPoint->setCurrentIndex(3);
    f.ComboBoxProjection->setCurrentIndex(0);
    f.CheckListBoxElements->item(1)->setCheckState(Qt::Checked);
    f.CheckListBoxElements->item(3)->setCheckState(Qt::Checked);
    f.CheckBoxCVFillTextBackground->setChecked(true);
    f.CheckListBoxTextOut->item(2)->setCheckState(Qt::Checked);
    f.CheckListBoxMaterialNamesOut->item(0)->setCheckState(Qt::Checked);
    f.CheckListBoxPages->item(0)->setCheckState(Qt::Unchecked);
    f.CheckListBoxPages->item(3)->setCheckState(Qt::Checked);  // Designer Check list
  }
  source.CollecterConfigRapport(attendu);
  EXPECT_EQ(attendu.nom, "Full");
  // Seams sits at position 4 and Battens at 50, both checked: ten characters with a 1 at index 4,
  // forty zeros for 10 to 49, then the 1 at index 50, which makes 51 characters.
  EXPECT_EQ(attendu.CV_Options, "0000100000" + std::string(40, '0') + "1");
  // These two texts go by row instead: row 2 checked gives "001", and row 0 of the material names
  // gives "10".
  EXPECT_EQ(attendu.CV_TextOut, "001");
  EXPECT_EQ(attendu.CV_MaterialNamesOut, "10");
  EXPECT_EQ(attendu.CV_SailView, 3);
  EXPECT_EQ(attendu.CV_SailViewMode, 0);
  EXPECT_EQ(attendu.MeasurementSizeMinDefTetiere, "0.250");  // the large unit's decimals
  EXPECT_EQ(attendu.MeasurementUnit, 1);
  EXPECT_FALSE(attendu.PagePanelLayout);
  EXPECT_TRUE(attendu.PageDesigner2);
  // Unchecking the page replaced its "Page 1:" prefix with dashes.
  EXPECT_EQ(source.CheckListBoxPages->item(0)->text(), "------- Panel Layout");

  // Held outside the fixture so that source stays alive beside it. It is destroyed at the end of
  // the test body, before TearDown discards the software it stores into.
  auto cible = std::make_unique<TFormFabricSheet>(true);
  cible->FormCreate();
  // The layers must be listed before the setting is applied, and with the same positions, or the
  // characters at 4 and 50 would have no row to check.
  cible->RemplirCalquesVueCustom({{"Panels", 0}, {"Seams", 4}, {"Title", -1}, {"Battens", 50}});
  cible->AppliquerConfigRapport(attendu);
  t_configFabrikSheet relu;
  relu.nom = "Full";
  cible->CollecterConfigRapport(relu);
  EXPECT_EQ(relu, attendu);
  EXPECT_EQ(cible->RoachUnit(), 1);
  EXPECT_EQ(cible->TBXSubmenuItemRoachUnit->text(), "%");

  // A lone point is accepted by the field but is not a number, so collecting falls back on 0.05
  // and writes it with the three decimals of the large unit.
  cible->EditHeadMinLength->setText(".");
  cible->CollecterConfigRapport(relu);
  EXPECT_EQ(relu.MeasurementSizeMinDefTetiere, "0.050");  // unreadable
}

TEST_F(FenetreRapport, AShortOptionTextUnchecksTheLayersBeyondIt) {
  TFormFabricSheet& f = Creer();
  f.RemplirCalquesVueCustom({{"Panels", 0}, {"Seams", 4}, {"Title", -1}, {"New layer", 30}});
  // Everything starts checked, so a layer that ends unchecked was changed by the setting.
  for (int i = 0; i < 4; ++i) f.CheckListBoxElements->item(i)->setCheckState(Qt::Checked);
  t_configFabrikSheet c = Config("old");
  // Five characters cover positions 0 to 4: Panels reads 0, Seams reads 1, and New layer at
  // position 30 lies beyond the end and counts as 0.
  c.CV_Options = "00001";
  c.CV_TextOut = "1";
  f.AppliquerConfigRapport(c);
  EXPECT_EQ(f.CheckListBoxElements->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(f.CheckListBoxElements->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(f.CheckListBoxElements->item(2)->checkState(), Qt::Checked);  // no position: kept
  EXPECT_EQ(f.CheckListBoxElements->item(3)->checkState(), Qt::Unchecked);
  EXPECT_EQ(f.CheckListBoxTextOut->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(f.CheckListBoxTextOut->item(2)->checkState(), Qt::Unchecked);
}

TEST_F(FenetreRapport, AQuestionMarkKeepsDesignerAndCompany) {
  TFormFabricSheet& f = Creer();
  f.EditDesignerName->setText("Jane");
  f.EditSailFabricName->setText("Loft");
  t_configFabrikSheet c = Config("q");
  // The question mark is judged for each field separately: the designer stays while the company is
  // replaced by the stored one.
  c.DesignerName = "?";
  f.AppliquerConfigRapport(c);
  EXPECT_EQ(f.EditDesignerName->text(), "Jane");
  EXPECT_EQ(f.EditSailFabricName->text(), "Stored loft");
  // The first call already replaced "Loft", so what the question mark keeps now is "Stored loft".
  c.CompanyName = "?";
  c.DesignerName = "New";
  f.AppliquerConfigRapport(c);
  EXPECT_EQ(f.EditDesignerName->text(), "New");
  EXPECT_EQ(f.EditSailFabricName->text(), "Stored loft");
}

// The typed name is trimmed and compared, case included, with the current setting. The same name
// overwrites silently; another name asks, where No adds a new setting and Yes overwrites the
// current one under the new name.
TEST_F(FenetreRapport, SaveOverwritesTheSameTrimmedNameAndAsksForAnotherCase) {
  TrimoraSoftware->Config().FabrikSheet.configArray = {Config("A")};
  TrimoraSoftware->Config().FabrikSheet.FabrikSheetConfigEnCours = 0;
  TFormFabricSheet& f = Creer();
  ASSERT_EQ(f.ConfigCourante(), 0);
  f.SpinEditPenWidth->setValue(4);
  dialogues.scriptInput(" A ");
  f.TBXItemSaveConfigClick();
  ASSERT_EQ(f.ListeConfigs().Count(), 1);
  EXPECT_EQ(f.ListeConfigs().get_ConfigFabrikSheet(0).PenWidth, 4);
  EXPECT_EQ(f.ListeConfigs().get_ConfigFabrikSheet(0).nom, "A");
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].caption, "Save config");
  EXPECT_EQ(dialogues.entries()[0].text, "Configuration name (if you want to leave it like it is, just press ok)");

  // Clearing the record lets the indexes below count from this save: entry 0 is the name prompt,
  // entry 1 the question.
  dialogues.clear();
  dialogues.scriptInput("a");
  // "a" differs from "A" in case alone, which is enough for the question. No leaves "A" in place
  // and appends "a", which becomes current at index 1.
  dialogues.scriptAnswer(mrNo);
  f.TBXItemSaveConfigClick();
  ASSERT_EQ(dialogues.entries().size(), 2u);
  EXPECT_EQ(dialogues.entries()[1].text,
            "You changed the name of the configuration.\r\nYou can overwrite the previous one or create a new one.\r\n"
            "Overwrite the previous one?");
  ASSERT_EQ(f.ListeConfigs().Count(), 2);
  EXPECT_EQ(f.ListeConfigs().get_ConfigFabrikSheet(1).nom, "a");
  EXPECT_EQ(f.ConfigCourante(), 1);
  EXPECT_EQ(f.ComboBoxConfig->currentText(), "a");

  dialogues.clear();
  dialogues.scriptInput("renamed");
  // Yes replaces the setting at index 1, so the count stays at 2 and only the name moves from "a"
  // to "renamed".
  dialogues.scriptAnswer(mrYes);
  f.TBXItemSaveConfigClick();
  EXPECT_EQ(f.ListeConfigs().Count(), 2);
  EXPECT_EQ(f.ListeConfigs().get_ConfigFabrikSheet(1).nom, "renamed");

  dialogues.clear();  // cancelled: nothing changes
  f.TBXItemSaveConfigClick();
  EXPECT_EQ(f.ListeConfigs().Count(), 2);
}

TEST_F(FenetreRapport, DeletingTheLastSettingEmptiesTheComboAndSaveActsAsAdd) {
  TrimoraSoftware->Config().FabrikSheet.configArray = {Config("only")};
  TrimoraSoftware->Config().FabrikSheet.FabrikSheetConfigEnCours = 0;
  TFormFabricSheet& f = Creer();
  // Deletion asks nothing: the single dialog counted further down is the name prompt of the save
  // that follows.
  f.TBXItemDeleteConfigClick();
  EXPECT_EQ(f.ComboBoxConfig->count(), 0);
  EXPECT_EQ(f.ComboBoxConfig->currentText(), "");
  EXPECT_EQ(f.ConfigCourante(), -1);
  // With no current setting there is nothing to overwrite, so saving shows the prompt for a new
  // setting and skips the question.
  dialogues.scriptInput("Fresh");
  f.TBXItemSaveConfigClick();
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].caption, "New config");
  EXPECT_EQ(dialogues.entries()[0].text, "Enter a name for this new configuration");
  ASSERT_EQ(f.ListeConfigs().Count(), 1);
  EXPECT_EQ(f.ListeConfigs().get_ConfigFabrikSheet(0).nom, "Fresh");
  EXPECT_EQ(f.ComboBoxConfig->currentText(), "Fresh");
}

TEST_F(FenetreRapport, ChoosingASettingAppliesItAndMarksTheSail) {
  TrimoraSoftware->Config().FabrikSheet.configArray = {Config("x"), Config("y")};
  TFormFabricSheet& f = Creer();
  f.AfficherVoile(&voile);
  voile.SetVoileModified(false);
  // Calls the handler with the index as a choice in the combo would. Unlike showing a sail,
  // choosing a setting counts as a change by the user and marks the sail.
  f.ComboBoxConfigChange(1);
  EXPECT_EQ(f.ConfigCourante(), 1);
  EXPECT_EQ(f.ComboBoxColorMode->currentIndex(), 2);
  EXPECT_TRUE(f.RadioPanelsZoneID->isChecked());
  EXPECT_EQ(f.EditHeadMinLength->text(), "0.300");
  EXPECT_TRUE(voile.VoileModified());
}

TEST_F(FenetreRapport, ReportInfoFileGivesFirstDefaults) {
  // A label line is followed by its value on the next line. The labels absent here leave company
  // and logo path empty, and the presence of the file also turns on the material name box, which
  // stays off on a first run without it.
  dossier.write("bin/reportInfo.dat", "Designer\r\nJane\r\n");
  TFormFabricSheet& f = Creer();
  EXPECT_EQ(f.EditDesignerName->text(), "Jane");
  EXPECT_EQ(f.EditSailFabricName->text(), "");
  EXPECT_EQ(f.LogoFilePath(), "");
  EXPECT_FALSE(f.CheckBoxOneLineForOnePatchGroup->isChecked());
  EXPECT_FALSE(f.CheckBoxDisplayPatchesNumber->isChecked());
  EXPECT_TRUE(f.CheckBoxUseMaterialName->isChecked());
}

TEST_F(FenetreRapport, AValidReportSectionWinsOverTheFile) {
  dossier.write("bin/reportInfo.dat", "Designer\r\nFrom file\r\n");
  t_configRecord_FabrikSheet& r = TrimoraSoftware->Config().FabrikSheet;
  // This flag decides the source: when it is set the section is read and the designer in the file
  // is ignored, although both exist here.
  r.RegistrySaveValid = true;
  r.DesignersName = "From settings";
  r.FabricsName = "Loft";
  r.DisplayPatchesNumbersOnDrawing = true;
  r.PanelsNumbering_UseAlias = true;
  r.InsertBrevixmentsBeforeNotes = true;
  TFormFabricSheet& f = Creer();
  EXPECT_EQ(f.EditDesignerName->text(), "From settings");
  EXPECT_EQ(f.EditSailFabricName->text(), "Loft");
  EXPECT_TRUE(f.CheckBoxDisplayPatchesNumber->isChecked());
  EXPECT_TRUE(f.RadioPanelsAlias->isChecked());
  EXPECT_TRUE(f.CheckBoxInsertSailCommentsBeforeNotes->isChecked());
  EXPECT_TRUE(f.CheckBoxUseMaterialName->isChecked());
}

TEST_F(FenetreRapport, FreeingStoresPlacementSettingsAndReportSection) {
  TrimoraSoftware->Config().FabrikSheet.configArray = {Config("kept")};
  TFormFabricSheet& f = Creer();
  f.setGeometry(100, 80, 640, 480);
  f.EditDesignerName->setText("Jane");
  f.CheckBoxFlipGlobalView->setChecked(true);
  dialogues.scriptInput("second");
  // The added setting becomes the current one, which is why index 1 is expected in the
  // configuration afterwards.
  f.TBXItemAddConfigClick();
  // Destroying the window is what stores everything; the checks below read the configuration after
  // this point.
  fenetre.reset();
  const t_configRecord& c = TrimoraSoftware->Config();
  EXPECT_EQ(c.confWindows.confFormFabricSheet.left, 100);
  EXPECT_EQ(c.confWindows.confFormFabricSheet.top, 80);
  EXPECT_EQ(c.confWindows.confFormFabricSheet.width, 640);
  ASSERT_EQ(c.FabrikSheet.configArray.size(), 2u);
  EXPECT_EQ(c.FabrikSheet.configArray[1].nom, "second");
  EXPECT_EQ(c.FabrikSheet.FabrikSheetConfigEnCours, 1);
  EXPECT_EQ(c.FabrikSheet.DesignersName, "Jane");
  EXPECT_TRUE(c.FabrikSheet.FlipGlobalView);
  // Storing the section does not raise its valid flag.
  EXPECT_FALSE(c.FabrikSheet.RegistrySaveValid);
}

TEST_F(FenetreRapport, WheelOverTheDetailsListScrollsItAndNowhereElse) {
  TFormFabricSheet& f = Creer();
  // 200 rows are more than the window can show, so the scroll bar has a range to move in.
  for (int i = 0; i < 200; ++i) f.ListProductionDetails->addItem(QString::number(i));
  f.resize(900, 700);
  f.show();
  // The layout and the scroll range are settled once the show events have been processed; the
  // viewport size read next depends on it.
  QApplication::processEvents();
  QWidget* vue = f.ListProductionDetails->viewport();
  const QPointF centre(vue->width() / 2.0, vue->height() / 2.0);
  // An angle delta of -120 is one notch of a standard wheel, turned downwards. The pixel delta
  // stays empty, as with an ordinary mouse.
  QWheelEvent bas(centre, vue->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
  const int avant = f.ListProductionDetails->verticalScrollBar()->value();
  QApplication::sendEvent(vue, &bas);
  EXPECT_TRUE(bas.isAccepted());
  // One notch moves as many rows as the wheel setting of the application says, so the expected
  // value is taken from there instead of a fixed 3.
  EXPECT_EQ(f.ListProductionDetails->verticalScrollBar()->value(), avant + QApplication::wheelScrollLines());

  // Over the settings the window's own handling applies: the filter does not take it.
  QWheelEvent ailleurs(centre, centre, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                       false);
  // QObject declares eventFilter public, so a call through the base class reaches the window's
  // override whatever access the window gives it.
  EXPECT_FALSE(static_cast<QObject&>(f).eventFilter(f.SpinEditPenWidth, &ailleurs));
  f.hide();
}

TEST_F(FenetreRapport, FullFormLogoSizeWarningAndClear) {
  DecodeurTaille decodeur;
  // The decoder is global and this one lives on the stack, so the previous one has to be put back
  // before the test returns.
  ImageDecoderService* precedent = setImageDecoder(&decodeur);
  const std::string grand = dossier.write("logos/big.png", "w1200h800");
  TFormFabricSheet& f = Creer(true);
  f.show();
  EXPECT_FALSE(f.BitBtnLoadIcon->isHidden());
  // Stands in for the file chooser, so the button runs its normal path without opening a dialog.
  f.f_choisirImage = [&] { return grand; };
  f.BitBtnLoadIconClick();
  EXPECT_EQ(f.LogoFilePath(), grand);
  // The picture is loaded in spite of its size: 1200 exceeds the limit of 1000, which brings a
  // message and the warning picture but no refusal.
  EXPECT_EQ(f.Logo().Width, 1200);
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].text,
            "The logo that you want to include in the report is too large. It can slow down the report generation "
            "process.\r\nPlease use a smaller picture (width && height < 1000px)");
  EXPECT_FALSE(f.ImagePictureSizeTooLarge->isHidden());
  f.BitBtnClearBitmapClick();
  EXPECT_TRUE(f.ImagePictureSizeTooLarge->isHidden());
  EXPECT_EQ(f.ImageLogo->text(), "No bitmap loaded");
  EXPECT_EQ(f.LogoFilePath(), "");
  f.hide();
  setImageDecoder(precedent);
}

TEST_F(FenetreRapport, FullFormLogoFollowsTheGroupAndTheStoredPath) {
  DecodeurTaille decodeur;
  ImageDecoderService* precedent = setImageDecoder(&decodeur);
  const std::string petit = dossier.write("logos/small.png", "w300h100");
  t_configRecord_FabrikSheet& r = TrimoraSoftware->Config().FabrikSheet;
  // The stored logo path is taken from the report section, which is read when this flag is set.
  r.RegistrySaveValid = true;
  r.LogoPath = petit;
  {
    TFormFabricSheet& f = Creer(true);
    EXPECT_EQ(f.Logo().Width, 300);
    EXPECT_FALSE(f.BitBtnLoadIcon->isHidden());
    t_configFabrikSheet c = Config("no logo");
    // A path to a missing file empties the picture, but the path itself is kept, so a later
    // collect does not lose it.
    c.LogoFilePath = dossier / "logos/absent.png";
    f.AppliquerConfigRapport(c);
    EXPECT_EQ(f.Logo().Width, 0);
    EXPECT_EQ(f.ImageLogo->text(), "No bitmap loaded");
    EXPECT_EQ(f.LogoFilePath(), c.LogoFilePath);
    // As for designer and company, a question mark keeps the present value, here the path of the
    // missing file.
    c.LogoFilePath = "?";
    f.AppliquerConfigRapport(c);
    EXPECT_EQ(f.LogoFilePath(), dossier / "logos/absent.png");
  }
  TrimoraSoftware->f_userGroup = 12;  // a group's report shows the group's logo, without buttons
  TFormFabricSheet& g = Creer(true);
  EXPECT_TRUE(g.BitBtnLoadIcon->isHidden());
  EXPECT_TRUE(g.BitBtnClearBitmap->isHidden());
  EXPECT_EQ(g.Logo().Width, 0);
  setImageDecoder(precedent);
}

TEST_F(FenetreRapport, ViewerFormShowsTheLogoItIsGiven) {
  TFormFabricSheet& f = Creer();
  t_Bitmap32 logo;
  // 1500 is above the size that makes the full form warn, yet the viewer form shows no warning.
  logo.Width = 1500;
  logo.Height = 10;
  logo.Pixels.assign(1500u * 10u * 4u, 0x80);
  f.AfficherLogo(&logo);
  EXPECT_EQ(f.Logo(), logo);
  EXPECT_TRUE(f.ImagePictureSizeTooLarge->isHidden());
  f.AfficherLogo(nullptr);
  EXPECT_EQ(f.Logo().Width, 0);
}

TEST_F(FenetreRapport, ACorruptTemplatesFileLeavesTheListEmptyWithTheLoadersMessage) {
  // The path must be set before Creer, since the templates are loaded while the window is created.
  TrimoraSoftware->Config().Paths.ProductionDetailsTemplatesFile = dossier.write("T/ProdDetailsTemplates.kvt", "11122");
  TFormFabricSheet& f = Creer();
  EXPECT_EQ(f.ComboBoxTemplates->count(), 0);
  EXPECT_EQ(TrimoraSoftware->ProdDetailsTemplates()->Count(), 0);
  EXPECT_EQ(dialogues.entries().size(), 1u);

  dialogues.clear();
  // A missing file is not an error: the list is just as empty as with a corrupt one, but no
  // message appears.
  TrimoraSoftware->Config().Paths.ProductionDetailsTemplatesFile = dossier / "T/absent.kvt";
  TFormFabricSheet& sansFichier = Creer();
  EXPECT_EQ(sansFichier.ComboBoxTemplates->count(), 0);
  EXPECT_TRUE(dialogues.entries().empty());
}

TEST_F(FenetreRapport, TheGroupCheckDrivesTheNewVersionToolbar) {
  // Keeps the callbacks instead of answering, so the test decides when a reply arrives and can
  // look at the window before and after it.
  class Depot : public t_depotTemplatesGroupe {
   public:
    void IsNewerFile(const t_demandeTemplatesGroupe&, const t_connexionServiceContenu&,
                     std::function<void(const t_reponseTemplatesPlusRecents&)> p_surReponse,
                     t_surErreurDepot) override {
      surReponse = std::move(p_surReponse);
    }
    void GetFile(const t_demandeTemplatesGroupe&, const std::string&, const t_connexionServiceContenu&,
                 std::function<void(const t_reponseFichierTemplates&)>, t_surErreurDepot p_surErreur) override {
      // The success callback is dropped because this test plays a failed download.
      surErreur = std::move(p_surErreur);
    }
    std::function<void(const t_reponseTemplatesPlusRecents&)> surReponse;
    t_surErreurDepot surErreur;
  };
  auto depot = std::make_shared<Depot>();
  // Depot and user group must both be in place before Creer, because the check for a newer file
  // starts during creation.
  SetDepotTemplatesGroupe(depot);
  TrimoraSoftware->f_userGroup = 12;
  TrimoraSoftware->Config().Paths.ProductionDetailsTemplatesFile = dossier.write("T/none.kvt", "");
  dialogues.clear();
  TFormFabricSheet& f = Creer();
  ASSERT_TRUE(depot->surReponse);
  EXPECT_TRUE(f.TBXToolbarNewVersion->isHidden());
  // The reply announces a newer file; its date and time reappear in the tooltip as "2025-03-02
  // 10:11:12".
  depot->surReponse({true, EncodeDateTime(2025, 3, 2, 10, 11, 12, 0), false, 200, ""});
  EXPECT_FALSE(f.TBXToolbarNewVersion->isHidden());
  EXPECT_EQ(f.TBXItemNewGroupTemplate->toolTip().toStdString(),
            "A new version \"2025-03-02 10:11:12\" of \"Production details templates\" for " +
                TrimoraSoftware->GetGroupName() + " is available");
  dialogues.clear();
  f.TBXItemNewGroupTemplate->trigger();
  // The item is disabled while the download is pending, and a disabled QAction ignores trigger, so
  // a second request cannot start.
  EXPECT_FALSE(f.TBXItemNewGroupTemplate->isEnabled());
  ASSERT_TRUE(depot->surErreur);
  depot->surErreur("down");
  // After the failure the toolbar stays in view but can no longer be used.
  EXPECT_FALSE(f.TBXToolbarNewVersion->isHidden());
  EXPECT_FALSE(f.TBXToolbarNewVersion->isEnabled());
}

}  // namespace form_fabric_sheet_test
