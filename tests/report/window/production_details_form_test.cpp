/*
 * Checks the production details of a sail, from the template functions on plain lists to the entry
 * form inside the fabric sheet window. The form tests fill the sail's list directly, call
 * AfficherVoile to build the lines of panels, then send key, mouse and focus events and compare
 * the list with the widgets. Formulas and conditions need RegisterProductionDetailsEvaluation to
 * be called first. Part of the form's refresh is queued, so tests run processEvents before looking
 * again. Widgets are found by the title shown in their panel, and scripted dialogs answer or
 * record the messages.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "report/production_details_fixture.h"
#include "report/report_test_app.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/date_time.h"
#include "platform/image_decode.h"
#include "platform/string_list.h"
#include "report/window/UnitFormFabricSheet.h"
#include "production_details/production_details.h"
#include "production_details/production_details_templates.h"
#include "report/production_details_evaluation.h"
#include "report/production_details_form.h"
#include "report/production_details_page.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/production_details_link.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace production_details_form_test {

void Application() {
  report_test_app::Ensure();
}

using T = t_ProductionDetailDataType;

using production_details_fixture::Ajouter;

// A template of four items, each given as type, title, identifier and default value. The first
// title and identifier are in lower case on purpose, so that tests can show that case is ignored.
std::unique_ptr<t_ListeElemSailProductionDetails> Modele(const std::string& p_ident) {
  auto l = std::make_unique<t_ListeElemSailProductionDetails>();
  l->f_ident = p_ident;
  Ajouter(*l, T::Text, "length", "l", "default");
  Ajouter(*l, T::Text, "Width", "W2", "w0");
  Ajouter(*l, T::Numeric, "Count", "C", "1");
  Ajouter(*l, T::Text, "Colour", "new", "none");
  return l;
}

TEST(ProductionDetailsTemplates, ValuesCarryOverInThreePasses) {
  auto nouvelle = Modele("Main");
  t_ListeElemSailProductionDetails ancienne;
  Ajouter(ancienne, T::Text, "Length", "L", "12.5").SetOption_Hidden(true);  // title and id
  Ajouter(ancienne, T::Text, "Old width", "w2", "3");                      // id only
  Ajouter(ancienne, T::Text, "colour", "c9", "red");                       // title only
  Ajouter(ancienne, T::Text, "Count", "C", "7");                           // another type
  // Values are matched by title and identifier, then by identifier alone, then by title alone,
  // ignoring case. "Old width" with "w2" therefore gives its 3 to "Width" with "W2". The Hidden
  // option moves along with the value.
  ReporterValeursModele(*nouvelle, ancienne);
  EXPECT_EQ(nouvelle->get_ElemSailProductionDetails(0)->f_value, "12.5");
  EXPECT_TRUE(nouvelle->get_ElemSailProductionDetails(0)->Option_Hidden());
  EXPECT_EQ(nouvelle->get_ElemSailProductionDetails(1)->f_value, "3");
  EXPECT_EQ(nouvelle->get_ElemSailProductionDetails(2)->f_value, "1");
  EXPECT_EQ(nouvelle->get_ElemSailProductionDetails(3)->f_value, "red");
  // Items that found a match are taken out of the old list. "Count" stays because its type is Text
  // while the template wants Numeric, so the new item keeps its default 1.
  ASSERT_EQ(ancienne.Count(), 1);
  EXPECT_EQ(ancienne.get_ElemSailProductionDetails(0)->f_title, "Count");
}

TEST(ProductionDetailsTemplates, ComboListsMainSortedThenGroupWithItsPrefix) {
  t_ListeListeElemSailProductionDetails principal, groupe;
  principal.ajouter(Modele("Zeta"));
  principal.ajouter(Modele("Alpha"));
  groupe.ajouter(Modele("Loft B"));
  groupe.ajouter(Modele("Loft A"));
  EXPECT_EQ(PrefixeModeleGroupe(&groupe, "North"), "<Group template> ");
  // Only once the group has an identifier does its name enter the prefix; before that the general
  // word "Group" is used.
  groupe.f_groupID = 3;
  const std::string prefixe = PrefixeModeleGroupe(&groupe, "North");
  EXPECT_EQ(prefixe, "<North template> ");
  // The main templates are sorted by name, while those of the group keep the order in which they
  // were added, B before A.
  EXPECT_EQ(ListeModeles(&principal, &groupe, prefixe),
            (std::vector<std::string>{"Alpha", "Zeta", "<North template> Loft B", "<North template> Loft A"}));
  // The prefix sends the look-up to the group's list; a text without it is looked up in the main
  // list, ignoring case. An unknown name gives null.
  EXPECT_EQ(ModeleDuCombo("<North template> Loft A", &principal, &groupe, prefixe)->f_ident, "Loft A");
  EXPECT_EQ(ModeleDuCombo("zeta", &principal, &groupe, prefixe)->f_ident, "Zeta");
  EXPECT_EQ(ModeleDuCombo("Nothing", &principal, &groupe, prefixe), nullptr);
}

TEST(ProductionDetailsTemplates, TheSailsListShowsFoundModifiedOrNotFound) {
  t_ListeListeElemSailProductionDetails principal, groupe;
  principal.ajouter(Modele("Main"));
  // The date counts in days, so adding 0.5 means noon, as the expected texts show.
  principal.f_lastUpdate = EncodeDate(2025, 6, 1) + 0.5;
  groupe.ajouter(Modele("Group one"));
  auto voile = Modele("Main");
  voile->get_ElemSailProductionDetails(0)->f_value = "typed";  // values do not count
  t_texteModeleVoile t = TexteModeleVoile(voile.get(), &principal, &groupe, "<Group template> ");
  EXPECT_EQ(t.combo, "Main");
  EXPECT_TRUE(t.dateVisible);
  EXPECT_EQ(TexteDateModeles(t.date), "Templates file date: 01/06/2025 12:00");
  EXPECT_EQ(BulleDateModeles(t.date), "01/06/2025 12:00:00");
  // A title belongs to the template's structure, so changing it marks the list as modified, unlike
  // the typed value above.
  voile->get_ElemSailProductionDetails(1)->f_title = "Changed";
  EXPECT_EQ(TexteModeleVoile(voile.get(), &principal, &groupe, "<Group template> ").combo, "Main <modified!>");
  auto deGroupe = Modele("Group one");
  EXPECT_EQ(TexteModeleVoile(deGroupe.get(), &principal, &groupe, "<Group template> ").combo,
            "<Group template> Group one");
  // When the name is in neither list, the combo text says so and there is no templates date to
  // show.
  voile->f_ident = "Gone";
  t = TexteModeleVoile(voile.get(), &principal, &groupe, "<Group template> ");
  EXPECT_EQ(t.combo, "<Template \"Gone\" not found>");
  EXPECT_FALSE(t.dateVisible);
  EXPECT_EQ(TexteModeleVoile(nullptr, &principal, &groupe, "").combo, "");
  // A negative date gives an empty text.
  EXPECT_EQ(TexteDateModeles(-1), "");
}

TEST(ProductionDetailsForm, ColumnsColoursAndErrorMessage) {
  t_ListeElemSailProductionDetails l;
  Ajouter(l, T::Text, "A", "a");
  Ajouter(l, T::Text, "B", "b").SetOption_MemeLigne(true);
  t_ElemSailProductionDetails& cache = Ajouter(l, T::Text, "H", "h");
  cache.SetOption_MemeLigne(true);
  cache.SetOption_HiddenFromTemplate(true);
  Ajouter(l, T::Text, "C", "c").SetOption_MemeLigne(true);
  Ajouter(l, T::CategoryTitle, "Cat", "k").SetOption_MemeLigne(true);
  // A follows the start of a line at 0 and B takes column 1. H, hidden by the template, repeats
  // that 1 without using up a column, so C gets 2. A category title goes back to 0 even when it
  // asks to stay on the same line.
  EXPECT_EQ(ColonnesSaisie(l), (std::vector<int32_t>{0, 1, 1, 2, 0}));

  struct t_cas {
    bool visible, cache, nonImprime;
    uint32_t couleur;
    bool actif;
  };
  // The table crosses the two options with the formula's verdict. Once the formula hides an item,
  // its panel becomes inactive; the Hidden and not-printed options change only the colour.
  for (const t_cas& c : {t_cas{true, false, true, 0x00EDF8E8, true}, t_cas{true, false, false, 0x00F0F2F3, true},
                         t_cas{true, true, true, 0x00C2D7C3, true}, t_cas{true, true, false, 0x00D0D2D3, true},
                         t_cas{false, true, true, 0x00ACBCAB, false}, t_cas{false, false, false, 0x00C0C0C0, false}}) {
    t_ElemSailProductionDetails e;
    e.f_elemVisibleFromFormula = c.visible;
    e.SetOption_Hidden(c.cache);
    e.SetOption_NotPrintedFromTemplate(c.nonImprime);
    // Starts as the opposite of the expected answer, so the check fails if the function does not
    // write it.
    bool actif = !c.actif;
    EXPECT_EQ(CouleurPanneauDetails(e, actif), c.couleur);
    EXPECT_EQ(actif, c.actif);
  }
  TStringList erreurs;
  EXPECT_EQ(MessageErreursFormules(erreurs), "");
  erreurs.Add("Unknown variable [X]");
  erreurs.Add("Division by zero");
  EXPECT_EQ(MessageErreursFormules(erreurs), "Errors in formulas:\r\n - Unknown variable [X]\r\n - Division by zero");
}

class OngletDetails : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    // Registered before the software object is created; the assertion further down checks that
    // this object then has a template list.
    RegisterProductionDetailsTemplates();
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    t_configRecord& c = TrimoraSoftware->Config();
    c.confWindows.confFormFabricSheet.width = -1;
    c.FabrikSheet.FabrikSheetConfigEnCours = -1;
    voile.f_ProprietesVoile = std::make_unique<t_proprietesVoile>();
    voile.f_ProprietesVoile->f_SailProductionDetails = NewProductionDetails();
    t_ListeElemSailProductionDetails& l = *voile.f_ProprietesVoile->f_SailProductionDetails;
    // No template has this name, so the sail starts in the "not found" state that the first test
    // expects.
    l.f_ident = "Old";
    Ajouter(l, T::Text, "Length", "L", "12.5");
    fenetre = std::make_unique<TFormFabricSheet>(false);
    fenetre->FormCreate();
    ASSERT_NE(TrimoraSoftware->ProdDetailsTemplates(), nullptr);
    TrimoraSoftware->ProdDetailsTemplates()->ajouter(Modele("Main"));
  }
  void TearDown() override {
    fenetre.reset();
    DiscardTrimoraSoftware();
  }
  testsupport::ScriptedDialogs dialogues;
  // The window holds the address of this sail, so the sail must stay declared before fenetre in
  // order to be destroyed after it.
  t_VoileSk voile;
  std::unique_ptr<TFormFabricSheet> fenetre;
};

TEST_F(OngletDetails, ApplyingATemplateKeepsTheValuesUnlessAskedToReset) {
  fenetre->AfficherVoile(&voile);
  EXPECT_EQ(fenetre->ComboBoxTemplates->currentText().toStdString(), "<Template \"Old\" not found>");
  // Only types the name into the box; the template is applied by the call to AppliquerModele
  // below.
  fenetre->ComboBoxTemplates->setEditText("Main");
  dialogues.clear();
  // No to "set default values" means that the old values carry over. "Length" with "L" matches the
  // template's "length" with "l", so 12.5 survives while the list grows from one item to four.
  dialogues.scriptAnswer(mrNo);
  fenetre->AppliquerModele(true);
  const t_ListeElemSailProductionDetails* l = voile.f_ProprietesVoile->f_SailProductionDetails.get();
  ASSERT_EQ(l->Count(), 4);
  EXPECT_EQ(l->f_ident, "Main");
  EXPECT_EQ(l->get_ElemSailProductionDetails(0)->f_value, "12.5");
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Set values to the template default values?"}));
  EXPECT_TRUE(voile.VoileModified());
  EXPECT_EQ(fenetre->ComboBoxTemplates->currentText().toStdString(), "Main");

  // A changed list shows it; Yes takes the template's defaults.
  voile.f_ProprietesVoile->f_SailProductionDetails->get_ElemSailProductionDetails(2)->SetOption_MemeLigne(true);
  fenetre->AfficherVoile(&voile);
  EXPECT_EQ(fenetre->ComboBoxTemplates->currentText().toStdString(), "Main <modified!>");
  fenetre->ComboBoxTemplates->setEditText("Main");
  dialogues.clear();
  dialogues.scriptAnswer(mrYes);
  fenetre->AppliquerModele(true);
  EXPECT_EQ(voile.f_ProprietesVoile->f_SailProductionDetails->get_ElemSailProductionDetails(0)->f_value, "default");

  // Without asking the values always carry over.
  voile.f_ProprietesVoile->f_SailProductionDetails->get_ElemSailProductionDetails(0)->f_value = "9";
  fenetre->ComboBoxTemplates->setEditText("Main");
  dialogues.clear();
  fenetre->AppliquerModele(false);
  EXPECT_TRUE(dialogues.texts().empty());
  EXPECT_EQ(voile.f_ProprietesVoile->f_SailProductionDetails->get_ElemSailProductionDetails(0)->f_value, "9");
}

TEST_F(OngletDetails, TheLibrarySubmenuListsTheLayoutFolder) {
  // The viewer form hides the template bar, and the template editor with it.
  EXPECT_TRUE(fenetre->TBXToolbarTemplates->isHidden());
  TrimoraSoftware->Config().Paths.ProductionDetailsLayoutPath = "/nonexistent-folder-for-the-test";
  emit fenetre->TBXSubmenuItemLoadProductionDetails->aboutToShow();
  // The menu is filled when it is about to open. Doing this twice checks that the second filling
  // replaces the first instead of adding to it.
  emit fenetre->TBXSubmenuItemLoadProductionDetails->aboutToShow();
  // An unreadable folder still offers its parent, once.
  EXPECT_EQ(fenetre->TBXSubmenuItemLoadProductionDetails->actions().size(), 1);
}

// Typed as the keyboard would.
void Taper(QWidget* p_controle, const std::string& p_texte) {
  for (char c : p_texte) {
    // A line edit inserts the text carried by the event, not the key code. One event is sent per
    // byte, so the text passed in must be plain ASCII.
    QKeyEvent appui(QEvent::KeyPress, Qt::Key(c), Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(p_controle, &appui);
  }
}

void Entree(QWidget* p_controle) {
  QKeyEvent appui(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(p_controle, &appui);
}

void Quitter(QWidget* p_controle) {
  // The event alone is sent; the real focus does not move. That is enough for the handler that
  // stores a value on leaving the field.
  QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(p_controle, &sortie);
}

// The element panels of a line, left to right, by their items' titles.
std::vector<std::string> Titres(QWidget* p_ligne) {
  std::vector<std::string> t;
  // Children are returned in the order they were added to their parent, so this gives the screen
  // order as long as the panels are created from left to right. The name filter leaves out the
  // other labels of a panel, such as its picture box.
  for (QLabel* l : p_ligne->findChildren<QLabel*>())
    if (l->objectName() == "LabelSaisieTitle") t.push_back(l->text().toStdString());
  return t;
}

// Searches the current lines for the first panel with this title. Gives null when the item has no
// panel or the panel has no text field. The pointer is good only until the lines are built anew,
// so tests look it up again after such a change.
QLineEdit* Edit(TFormFabricSheet& p_fenetre, const std::string& p_titre) {
  for (QWidget* ligne : p_fenetre.LignesSaisie())
    for (QWidget* panneau : ligne->findChildren<QWidget*>("ElemPanel")) {
      QLabel* titre = panneau->findChild<QLabel*>("LabelSaisieTitle");
      if (titre && titre->text().toStdString() == p_titre) return panneau->findChild<QLineEdit*>("EditSaisie");
    }
  return nullptr;
}

class FormulaireDetails : public OngletDetails {
 protected:
  void Remplir() {
    t_ListeElemSailProductionDetails& l = *voile.f_ProprietesVoile->f_SailProductionDetails;
    l.vider();
    Ajouter(l, T::CategoryTitle, "Cloth", "cat");
    Ajouter(l, T::Text, "A", "a", "1");
    t_ElemSailProductionDetails& h = Ajouter(l, T::Text, "H", "h", "2");
    h.SetOption_MemeLigne(true);
    h.SetOption_HiddenFromTemplate(true);
    Ajouter(l, T::Text, "B", "b", "3").SetOption_MemeLigne(true);
    // These take indexes 4 to 8 of the list, after Cloth 0, A 1, H 2 and B 3; "Other" is 9 and the
    // note 10. All five ask to stay on the line, so the form itself has to break it.
    for (int i = 1; i <= 5; ++i) Ajouter(l, T::Text, "M" + std::to_string(i), "m", "x").SetOption_MemeLigne(true);
    Ajouter(l, T::CategoryTitle, "Other", "cat2");
    Ajouter(l, T::Note, "Note", "n", "check");
    fenetre->AfficherVoile(&voile);
  }
};

TEST_F(FormulaireDetails, LinesFollowMemeLigneWithoutTheTemplatesHiddenItems) {
  Remplir();
  const std::vector<QWidget*> lignes = fenetre->LignesSaisie();
  ASSERT_EQ(lignes.size(), 5u);  // Cloth; A B M1 M2 M3; M4 M5; Other; Note
  // A line holds at most five panels here, and H uses none of the places because the template
  // hides it. M4 and M5 therefore move to a second line.
  EXPECT_EQ(Titres(lignes[1]), (std::vector<std::string>{"A", "B", "M1", "M2", "M3"}));
  EXPECT_EQ(Titres(lignes[2]), (std::vector<std::string>{"M4", "M5"}));
  EXPECT_EQ(Edit(*fenetre, "H"), nullptr);
  EXPECT_EQ(Edit(*fenetre, "A")->text().toStdString(), "1");
}

TEST_F(FormulaireDetails, UncheckingACategoryHidesItsItems) {
  Remplir();
  QCheckBox* categorie = fenetre->LignesSaisie()[0]->findChild<QCheckBox*>("CheckBoxVisible");
  ASSERT_NE(categorie, nullptr);
  categorie->setChecked(false);
  const t_ListeElemSailProductionDetails& l = *voile.f_ProprietesVoile->f_SailProductionDetails;
  for (int32_t i = 0; i < l.Count(); ++i) {
    const t_ElemSailProductionDetails* e = l.get_ElemSailProductionDetails(i);
    // The first category runs from its title at index 0 to M5 at index 8.
    const bool premiereCategorie = i < 9;
    // H is the exception inside the category: hidden by the template, it has no check box and its
    // own Hidden option stays off.
    EXPECT_EQ(e->Option_Hidden(), premiereCategorie && !e->Option_HiddenFromTemplate()) << e->f_title;
  }
  for (QCheckBox* b : fenetre->LignesSaisie()[1]->findChildren<QCheckBox*>("CheckBoxVisible")) EXPECT_FALSE(b->isChecked());
  EXPECT_TRUE(voile.VoileModified());
}

TEST_F(FormulaireDetails, TypedValuesAreStoredOnEnterAndOnLeaving) {
  Remplir();
  QLineEdit* a = Edit(*fenetre, "A");
  ASSERT_NE(a, nullptr);
  a->selectAll();
  Taper(a, "42");
  // Red marks text that has been typed but not yet stored; pressing Enter stores it and removes
  // the mark.
  EXPECT_EQ(a->palette().color(QPalette::Text), QColor(255, 0, 0));
  Entree(a);
  const t_ListeElemSailProductionDetails& l = *voile.f_ProprietesVoile->f_SailProductionDetails;
  EXPECT_EQ(l.get_ElemSailProductionDetails(1)->f_value, "42");
  EXPECT_NE(a->palette().color(QPalette::Text), QColor(255, 0, 0));
  // Storing queues a refresh of the form, so it has to run before the fields are looked up again.
  QCoreApplication::processEvents();
  QLineEdit* b = Edit(*fenetre, "B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Edit(*fenetre, "A")->text().toStdString(), "42");
  b->selectAll();
  Taper(b, "7");
  Quitter(b);  // leaving the field stores it too
  QCoreApplication::processEvents();
  // B is at index 3 of the list although it is the second field on screen, because the hidden H
  // takes index 2.
  EXPECT_EQ(l.get_ElemSailProductionDetails(3)->f_value, "7");
}

TEST_F(FormulaireDetails, StoringAValueRefreshesTheSamePanelsInPlace) {
  RegisterProductionDetailsEvaluation();
  t_ListeElemSailProductionDetails& l = *voile.f_ProprietesVoile->f_SailProductionDetails;
  l.vider();
  Ajouter(l, T::Text, "A", "a", "1");
  // The formula reads the item whose identifier is "a" and doubles it, so the value depends on
  // another field of the form.
  Ajouter(l, T::Numeric, "Twice", "t", "2").f_valueFormula = "[PDT:a]*2";
  Ajouter(l, T::Text, "B", "b", "x").SetOption_MemeLigne(true);
  fenetre->AfficherVoile(&voile);
  // Kept to show later that the form updates these widgets and does not replace them, which would
  // take the cursor away from the person typing.
  const std::vector<QWidget*> avant = fenetre->LignesSaisie();
  ASSERT_EQ(avant.size(), 2u);
  QLineEdit* a = Edit(*fenetre, "A");
  // A numeric item is a plain field: no drop-down that would open on nothing.
  EXPECT_EQ(avant[1]->findChild<QComboBox*>("ComboBoxSaisie"), nullptr);
  QLineEdit* double_ = Edit(*fenetre, "Twice");
  QToolButton* verrou = avant[1]->findChild<QToolButton*>("SpeedButtonAllowManual");
  ASSERT_TRUE(a && double_ && verrou);
  EXPECT_FALSE(double_->isEnabled()) << "the formula holds the value";

  a->selectAll();
  Taper(a, "21");
  Entree(a);
  QCoreApplication::processEvents();
  // The typing control and its neighbours are the same widgets, showing the new values.
  EXPECT_EQ(fenetre->LignesSaisie(), avant);
  EXPECT_EQ(Edit(*fenetre, "A"), a);
  EXPECT_EQ(a->text().toStdString(), "21");
  EXPECT_EQ(Edit(*fenetre, "Twice"), double_);
  // Searching backwards from position 0 asks whether the text starts with "42", so any decimals
  // after it are accepted.
  EXPECT_EQ(double_->text().toStdString().rfind("42", 0), 0u) << double_->text().toStdString();

  // Unlocking keeps the button and opens the value to typing.
  verrou->click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(l.get_ElemSailProductionDetails(1)->f_ManualOverride);
  EXPECT_EQ(avant[1]->findChild<QToolButton*>("SpeedButtonAllowManual"), verrou);
  EXPECT_FALSE(verrou->isChecked());
  EXPECT_TRUE(double_->isEnabled());

  // A list whose lines changed is built anew.
  l.get_ElemSailProductionDetails(2)->SetOption_MemeLigne(false);
  Entree(a);
  QCoreApplication::processEvents();
  const std::vector<QWidget*> apres = fenetre->LignesSaisie();
  ASSERT_EQ(apres.size(), 3u);
  EXPECT_EQ(Titres(apres[2]), std::vector<std::string>{"B"});
  // Looked up again instead of reusing a, since the old field may have gone with the old lines.
  EXPECT_EQ(Edit(*fenetre, "A")->text().toStdString(), "21");
}

TEST_F(FormulaireDetails, StoringAValueKeepsTheScrollPosition) {
  t_ListeElemSailProductionDetails& l = *voile.f_ProprietesVoile->f_SailProductionDetails;
  l.vider();
  // No item asks to share a line, so this makes 80 lines, far more than a window 500 pixels high
  // can show.
  for (int i = 0; i < 80; ++i) Ajouter(l, T::Text, "T" + std::to_string(i), "t" + std::to_string(i), "v");
  fenetre->resize(900, 500);
  fenetre->show();
  fenetre->AfficherVoile(&voile);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();  // the layouts settle
  QScrollBar* barre = fenetre->ScrollBoxItems->verticalScrollBar();
  // Without this much room the bar would cut the 200 set below down to its maximum, and the test
  // would no longer check the intended position.
  ASSERT_GT(barre->maximum(), 200) << "the lines overflow the box";
  barre->setValue(200);
  QLineEdit* edit = Edit(*fenetre, "T40");
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  Taper(edit, "9");
  Entree(edit);
  QCoreApplication::processEvents();
  EXPECT_EQ(l.get_ElemSailProductionDetails(40)->f_value, "9");
  EXPECT_EQ(barre->value(), 200);
  fenetre->hide();
}

// The element panel of the item titled p_titre.
QWidget* PanneauDe(TFormFabricSheet& p_fenetre, const std::string& p_titre) {
  for (QWidget* ligne : p_fenetre.LignesSaisie())
    for (QWidget* panneau : ligne->findChildren<QWidget*>("ElemPanel")) {
      QLabel* titre = panneau->findChild<QLabel*>("LabelSaisieTitle");
      if (titre && titre->text().toStdString() == p_titre) return panneau;
    }
  return nullptr;
}

// Reefs, the points they need (a formula) and rings shown only with reefs (a condition).
class FormulaireRis : public OngletDetails {
 protected:
  void Remplir(const std::string& p_ris) {
    // Must come before AfficherVoile, because the tests expect the computed results as soon as the
    // sail is shown.
    RegisterProductionDetailsEvaluation();
    t_ListeElemSailProductionDetails& l = *voile.f_ProprietesVoile->f_SailProductionDetails;
    l.vider();
    Ajouter(l, T::Numeric, "Reefs", "REEFS", p_ris);
    // The value starts empty, so a number found in this field can only come from the formula.
    Ajouter(l, T::Numeric, "Reef points", "POINTS", "").f_valueFormula = "[PDT:REEFS]*4";
    Ajouter(l, T::Text, "Reef rings", "RINGS", "pressed").f_conditionFormula = "[PDT:REEFS]>0";
    fenetre->resize(900, 500);
    // The window is really shown, because isVisible is true for a child only when its window is on
    // screen.
    fenetre->show();
    fenetre->AfficherVoile(&voile);
    QCoreApplication::processEvents();
  }
  // Goes through the sail on each call, so the result is the item as stored now and not a copy
  // kept from before an edit.
  const t_ElemSailProductionDetails& Item(int32_t i) {
    return *voile.f_ProprietesVoile->f_SailProductionDetails->get_ElemSailProductionDetails(i);
  }
};

TEST_F(FormulaireRis, FormulasAndConditionsShowTheirResultsAsSoonAsTheSailIsShown) {
  Remplir("2");
  QLineEdit* points = Edit(*fenetre, "Reef points");
  ASSERT_NE(points, nullptr);
  // 2 reefs * 4 = 8; only the start of the text is compared, so decimals may follow.
  EXPECT_EQ(points->text().toStdString().rfind("8", 0), 0u) << points->text().toStdString();
  EXPECT_TRUE(PanneauDe(*fenetre, "Reef rings")->isEnabled());
  EXPECT_TRUE(dialogues.texts().empty());
  fenetre->hide();
}

TEST_F(FormulaireRis, AnItemItsConditionHidesIsGreyedWithItsTitle) {
  Remplir("0");
  QWidget* anneaux = PanneauDe(*fenetre, "Reef rings");
  ASSERT_NE(anneaux, nullptr);
  // With 0 reefs the condition 0 > 0 is false. The panel is disabled and its field hidden, but the
  // title stays in view so that the user can see the item exists.
  EXPECT_FALSE(anneaux->isEnabled());
  QLabel* titre = anneaux->findChild<QLabel*>("LabelSaisieTitle");
  EXPECT_TRUE(titre->isVisible());
  // The colour is read from the disabled group of the palette, the one Qt paints with while the
  // panel is disabled.
  EXPECT_EQ(titre->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(96, 96, 96));
  EXPECT_FALSE(anneaux->findChild<QLineEdit*>("EditSaisie")->isVisible());
  // Typing a reef brings the rings back.
  QLineEdit* ris = Edit(*fenetre, "Reefs");
  ris->selectAll();
  Taper(ris, "1");
  Entree(ris);
  QCoreApplication::processEvents();
  // With 1 reef the condition holds again, and the formula gives 1 * 4 = 4 in the same refresh.
  EXPECT_TRUE(PanneauDe(*fenetre, "Reef rings")->isEnabled());
  EXPECT_EQ(Edit(*fenetre, "Reef points")->text().toStdString().rfind("4", 0), 0u);
  fenetre->hide();
}

TEST_F(FormulaireRis, AWordInANumericItemIsRefusedAndMarked) {
  Remplir("2");
  QLineEdit* ris = Edit(*fenetre, "Reefs");
  ASSERT_NE(ris, nullptr);
  // Taken before the mistake is typed, so that the end of the test can check that the mark has
  // gone.
  const QColor fondNormal = ris->palette().color(QPalette::Base);
  ris->selectAll();
  Taper(ris, "two");
  Entree(ris);
  QCoreApplication::processEvents();
  // The refused word reaches neither the stored value nor the formula, which still shows 2 * 4 =
  // 8. The field alone keeps what was typed.
  EXPECT_EQ(Item(0).f_value, "2") << "the sail keeps its number";
  EXPECT_EQ(Item(1).f_value.rfind("8", 0), 0u) << Item(1).f_value;
  ris = Edit(*fenetre, "Reefs");
  EXPECT_EQ(ris->text().toStdString(), "two") << "the user sees what was refused";
  EXPECT_NE(ris->palette().color(QPalette::Base), fondNormal);
  EXPECT_EQ(ris->toolTip().toStdString(), "Not a number: the value is not stored");
  // A number, with blanks around it, is taken and the mark goes.
  ris->selectAll();
  Taper(ris, " 3 ");
  Entree(ris);
  QCoreApplication::processEvents();
  // The blanks are removed before storing, and the dependent formula follows with 3 * 4 = 12.
  EXPECT_EQ(Item(0).f_value, "3");
  EXPECT_EQ(Item(1).f_value.rfind("12", 0), 0u) << Item(1).f_value;
  EXPECT_EQ(Edit(*fenetre, "Reefs")->palette().color(QPalette::Base), fondNormal);
  EXPECT_TRUE(Edit(*fenetre, "Reefs")->toolTip().isEmpty());
  fenetre->hide();
}

TEST_F(FormulaireRis, AFormulaThatCannotBeComputedIsReportedNotZero) {
  Remplir("2");
  t_ListeElemSailProductionDetails& l = *voile.f_ProprietesVoile->f_SailProductionDetails;
  // Writing straight into the list goes around the check that the field makes on typed text.
  l.get_ElemSailProductionDetails(0)->f_value = "two";  // as a file may hold it
  dialogues.clear();
  fenetre->EvaluerDetailsProduction(false);
  // The earlier result is kept when the formula fails; a 0 written here would look like a real
  // answer.
  EXPECT_EQ(Item(1).f_value.rfind("8", 0), 0u) << Item(1).f_value;
  ASSERT_EQ(dialogues.texts().size(), 1u);
  EXPECT_EQ(dialogues.texts()[0], "Errors in formulas:\r\n - [PDT:REEFS]*4 (Formula cannot be computed)");
  fenetre->hide();
}

TEST_F(FormulaireRis, TheLockButtonShowsAShutOrOpenPadlock) {
  Remplir("2");
  QToolButton* verrou = PanneauDe(*fenetre, "Reef points")->findChild<QToolButton*>("SpeedButtonAllowManual");
  ASSERT_NE(verrou, nullptr);
  ASSERT_FALSE(verrou->icon().isNull());
  // The checked state of the button, On, stands for a value held by its formula and carries the
  // shut padlock. Off carries the open one.
  const QImage ferme = verrou->icon().pixmap(16, QIcon::Normal, QIcon::On).toImage();
  const QImage ouvert = verrou->icon().pixmap(16, QIcon::Normal, QIcon::Off).toImage();
  EXPECT_NE(ferme, ouvert);
  int encre = 0;
  // Counts the pixels that are more than half opaque, so an empty or fully transparent icon fails.
  for (int y = 0; y < ferme.height(); ++y)
    for (int x = 0; x < ferme.width(); ++x) encre += qAlpha(ferme.pixel(x, y)) > 128;
  EXPECT_GT(encre, 40) << "a drawn padlock, not a blank square";
  EXPECT_TRUE(verrou->isChecked());
  const QPointF centre = QRectF(verrou->rect()).center();
  // A press and a release at the centre go through the button's own mouse handling, which a direct
  // call to click would bypass. The release lists no button as still held down.
  QMouseEvent appui(QEvent::MouseButtonPress, centre, verrou->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent relache(QEvent::MouseButtonRelease, centre, verrou->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(verrou, &appui);
  QApplication::sendEvent(verrou, &relache);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Item(1).f_ManualOverride);
  EXPECT_TRUE(Edit(*fenetre, "Reef points")->isEnabled());
  fenetre->hide();
}

// The picture box of the panel whose title is p_titre.
QLabel* ImageDe(TFormFabricSheet& p_fenetre, const std::string& p_titre) {
  for (QWidget* ligne : p_fenetre.LignesSaisie())
    for (QWidget* panneau : ligne->findChildren<QWidget*>("ElemPanel")) {
      QLabel* titre = panneau->findChild<QLabel*>("LabelSaisieTitle");
      if (titre && titre->text().toStdString() == p_titre) return panneau->findChild<QLabel*>("ImageSaisie");
    }
  return nullptr;
}

TEST_F(FormulaireDetails, PicturesAndChoiceListsFromWhatTheItemsName) {
  testsupport::TempFolder dossier;
  const std::string illisible = (dossier.path() / "broken.png").string();
  std::ofstream(illisible, std::ios::binary) << "not a picture at all";
  // Each call makes a separate 2 x 2 picture of 16 bytes, since each one is handed over to a
  // different owner.
  auto image = [] {
    auto b = std::make_unique<t_Bitmap32>();
    b->Width = 2;
    b->Height = 2;
    b->Pixels.assign(16, 200);
    return b;
  };
  t_ListeElemSailProductionDetails& l = *voile.f_ProprietesVoile->f_SailProductionDetails;
  l.vider();
  auto couleurs = std::make_unique<t_comboElems>();
  couleurs->f_ComboElemsName = "Colours";
  couleurs->AjouterElem("Red", "", image());
  couleurs->AjouterElem("Blue", "", nullptr);
  l.f_listeComboElems.ajouter(std::move(couleurs));
  // The reference is in lower case while the list is named "Colours"; the two entries expected in
  // the drop-down show that case is ignored.
  Ajouter(l, T::List, "Colour", "c", "Red").f_comboRef = "colours";
  Ajouter(l, T::List, "Hook", "h", "x").f_comboRef = "NoSuchList";
  Ajouter(l, T::Text, "Good", "g", "1").f_picture = image();
  t_ElemSailProductionDetails& casse = Ajouter(l, T::Text, "Broken", "b", "2");
  casse.f_pictureFilename = illisible;
  // The file exists but cannot be decoded. The load must not stop the test, and the item simply
  // ends up without a picture to show.
  casse.LoadPictureFromFile();
  fenetre->AfficherVoile(&voile);

  EXPECT_FALSE(ImageDe(*fenetre, "Good")->isHidden());
  EXPECT_TRUE(ImageDe(*fenetre, "Broken")->isHidden()) << "an undecodable picture leaves the box hidden";
  // A choice shows its chosen entry's picture; an entry without one hides the box.
  EXPECT_FALSE(ImageDe(*fenetre, "Colour")->isHidden());
  QComboBox* couleur = ImageDe(*fenetre, "Colour")->parentWidget()->findChild<QComboBox*>("ComboBoxSaisie");
  ASSERT_EQ(couleur->count(), 2);
  couleur->setCurrentIndex(1);
  // Changing the index from code does not emit activated, which Qt keeps for a choice made by the
  // user, so the signal is sent by hand to store the value.
  emit couleur->activated(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(l.get_ElemSailProductionDetails(0)->f_value, "Blue");
  EXPECT_TRUE(ImageDe(*fenetre, "Colour")->isHidden());
  // A list name that matches nothing gives an empty drop-down.
  QComboBox* crochet = ImageDe(*fenetre, "Hook")->parentWidget()->findChild<QComboBox*>("ComboBoxSaisie");
  EXPECT_EQ(crochet->count(), 0);
  // The stored value stays in view even though the drop-down has nothing to offer, so it is not
  // lost.
  EXPECT_EQ(crochet->currentText().toStdString(), "x");
}

TEST_F(FormulaireDetails, CleaningEmptiesTheInformationAndTheDetailsAfterYes) {
  Remplir();
  fenetre->EditOrderRef->setText("ORD-1");
  dialogues.clear();
  // No must leave both the order reference and the details in place; the same command is then
  // answered with Yes.
  dialogues.scriptAnswer(mrNo);
  fenetre->TBXItemCleanClick();
  EXPECT_EQ(fenetre->EditOrderRef->text().toStdString(), "ORD-1");
  ASSERT_NE(voile.f_ProprietesVoile->f_SailProductionDetails, nullptr);
  dialogues.scriptAnswer(mrYes);
  fenetre->TBXItemCleanClick();
  EXPECT_EQ(dialogues.texts().back(), "Clean sail's information, notes and production details?");
  EXPECT_TRUE(fenetre->EditOrderRef->text().isEmpty());
  // Cleaning removes the list object itself and not only its items, so references into it are no
  // longer usable and the form has no lines left.
  EXPECT_EQ(voile.f_ProprietesVoile->f_SailProductionDetails, nullptr);
  EXPECT_TRUE(fenetre->LignesSaisie().empty());
  EXPECT_TRUE(fenetre->ComboBoxTemplates->currentText().isEmpty());
}

TEST_F(FormulaireDetails, TheActionsMenuCleanItemAsksOnce) {
  Remplir();
  int items = 0;
  for (QAction* a : fenetre->findChildren<QAction*>()) {
    if (a->text() != "Clean sail's information, notes and production details") continue;
    ++items;
    dialogues.clear();
    dialogues.scriptAnswer(mrNo);
    a->trigger();
    // Exactly one text after the trigger shows that the action is connected once; a second
    // connection would ask again.
    EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"Clean sail's information, notes and production details?"});
  }
  // Guards the loop above, which would pass without checking anything if no action had this text.
  EXPECT_EQ(items, 1);
}

TEST_F(OngletDetails, FormulasComputeValuesAndConditionsWithErrorsInOneMessage) {
  RegisterProductionDetailsEvaluation();
  t_ListeElemSailProductionDetails& l = *voile.f_ProprietesVoile->f_SailProductionDetails;
  l.vider();
  Ajouter(l, T::Numeric, "Sum", "s", "0").f_valueFormula = "1+2";
  t_ElemSailProductionDetails& manuel = Ajouter(l, T::Numeric, "Manual", "m", "7");
  manuel.f_valueFormula = "1+2";
  // The override makes the typed 7 win over the formula's 3.
  manuel.f_ManualOverride = true;
  Ajouter(l, T::Text, "Shown", "c", "x").f_conditionFormula = "1>2";
  Ajouter(l, T::Text, "Third", "t", "x").f_conditionFormula = "0.1+0.2 > 0.5";
  Ajouter(l, T::Text, "Number", "nb", "x").f_conditionFormula = "0.1+0.2";
  Ajouter(l, T::Numeric, "Broken", "b", "5").f_valueFormula = "[NoSuchVariable]*2";
  Ajouter(l, T::Numeric, "Broken too", "b2", "5").f_valueFormula = "[PDT:nothing]+1";
  fenetre->AfficherVoile(&voile);
  // Showing the sail may already have reported errors, so they are dropped and the count below
  // covers the explicit evaluation only.
  dialogues.clear();
  fenetre->EvaluerDetailsProduction(false);
  EXPECT_EQ(l.get_ElemSailProductionDetails(0)->f_value.rfind("3", 0), 0u) << l.get_ElemSailProductionDetails(0)->f_value;
  EXPECT_EQ(l.get_ElemSailProductionDetails(1)->f_value, "7");
  EXPECT_FALSE(l.get_ElemSailProductionDetails(2)->f_elemVisibleFromFormula);
  ASSERT_EQ(dialogues.texts().size(), 1u);
  EXPECT_EQ(dialogues.texts()[0].rfind("Errors in formulas:\r\n - ", 0), 0u) << dialogues.texts()[0];
  // The first separator starts at position 19, right after the heading. Searching from 25
  // therefore finds one only if a second error is listed in the same message.
  EXPECT_NE(dialogues.texts()[0].find("\r\n - ", 25), std::string::npos) << dialogues.texts()[0];
  // The hidden item is left off the page.
  t_tableDetailsProduction table;
  // Text width is taken as the number of bytes, so the table can be built without a font.
  table.Construire(&l, [](const std::string& t, bool) { return double(t.size()); }, 8);
  // A false test on 0.3 hides its item; a bare number is no test, so it cannot be
  // computed as a condition and its item stays shown.
  EXPECT_FALSE(l.get_ElemSailProductionDetails(3)->f_elemVisibleFromFormula);
  EXPECT_TRUE(l.get_ElemSailProductionDetails(4)->f_elemVisibleFromFormula);
  std::vector<std::string> titres;
  // Collects the titles found in the first column of the table; the counts below show which items
  // reached the page.
  for (int32_t r = 0; r < table.NbLignes(); ++r) titres.push_back(table.ValeurChamp("JITPipelineProdDetailsElemTitle0", r));
  EXPECT_EQ(std::count(titres.begin(), titres.end(), "Shown"), 0);
  EXPECT_EQ(std::count(titres.begin(), titres.end(), "Third"), 0);
  EXPECT_EQ(std::count(titres.begin(), titres.end(), "Number"), 1);
}

}  // namespace production_details_form_test
