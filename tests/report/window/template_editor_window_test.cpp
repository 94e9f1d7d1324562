/*
 * Drives the production-details template editor and the two style windows as a user would, and
 * checks their widgets, the working copy and the saved file. These windows are modal: the call
 * that opens one returns only when it closes, so each test first queues its actions with WhenOpen
 * and the last action closes the window. Answers to the questions a window asks are scripted
 * before the action that raises them. The fixture writes a templates file with one template,
 * "Main", and gives the sail details of the same name. Edits reach a working copy, and the file
 * only on saving.
 */
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "report/report_test_app.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report/window/UnitFormProductionDetailsTemplateEditor.h"
#include "report/window/UnitKEditReportStyle.h"
#include "report/window/UnitKEditStyle.h"
#include "production_details/production_details.h"
#include "production_details/production_details_templates.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/production_details_link.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace template_editor_window_test {

// The style window tests have no fixture, so they call this themselves before building a widget.
void Application() {
  report_test_app::Ensure();
}

using T = t_ProductionDetailDataType;

// The list takes over the new item, which goes to its end; fields not given here keep their
// default values.
void AddItem(t_ListeElemSailProductionDetails& liste, T type, const std::string& title, const std::string& id) {
  auto e = std::make_unique<t_ElemSailProductionDetails>();
  e->f_datatype = type;
  e->f_title = title;
  e->f_ID = id;
  liste.ajouter(std::move(e));
}

// The tests count on this order: row 0 is a category without an ID, row 1 a text item with the ID
// "L".
std::unique_ptr<t_ListeElemSailProductionDetails> MainTemplate() {
  auto l = std::make_unique<t_ListeElemSailProductionDetails>();
  l->f_ident = "Main";
  AddItem(*l, T::CategoryTitle, "Cloth", "");
  AddItem(*l, T::Text, "Length", "L");
  return l;
}

// Runs p_action once the next modal window has opened.
void WhenOpen(std::function<void()> p_action) { QTimer::singleShot(0, std::move(p_action)); }

// The templates exist both in memory and on disk, in a folder of the test's own, so a save can be
// compared with what was there before.
class TemplateEditorWindow : public ::testing::Test {
protected:
  void SetUp() override {
    Application();
    RegisterProductionDetailsTemplates();
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    t_configRecord& c = TrimoraSoftware->Config();
    c.confWindows.confFormFabricSheet.width = -1;
    c.confWindows.confFormProductionDetailsTemplateEditor.width = -1;
    c.FabrikSheet.FabrikSheetConfigEnCours = -1;
    c.Paths.ProductionDetailsTemplatesFile = folder / "ProdDetailsTemplates.kvt";
    // This file is never written, so the editor starts without default variables unless a test
    // gives another path.
    c.Paths.DefaultVariablesListFile = folder / "missing.csv";
    TrimoraSoftware->ProdDetailsTemplates()->ajouter(MainTemplate());
    TrimoraSoftware->SaveProdDetailsTemplates(c.Paths.ProductionDetailsTemplatesFile, -1);
    // Kept to be compared with the backup that a later save makes.
    formerBytes = testsupport::TempFolder::read(c.Paths.ProductionDetailsTemplatesFile);
    voile.f_ProprietesVoile = std::make_unique<t_proprietesVoile>();
    voile.f_ProprietesVoile->f_SailProductionDetails = NewProductionDetails();
    // The sail names the template that the editor is to open on.
    voile.f_ProprietesVoile->f_SailProductionDetails->f_ident = "Main";
  }
  void TearDown() override { DiscardTrimoraSoftware(); }

  testsupport::TempFolder folder;
  testsupport::ScriptedDialogs dialogues;
  t_VoileSk voile;
  std::string formerBytes;
};

TEST_F(TemplateEditorWindow, OpenAddItemSaveCloseWritesTheTemplatesFile) {
  auto fenetre = std::make_unique<TFormFabricSheet>(true);
  fenetre->FormCreate();
  fenetre->AfficherVoile(&voile);
  ASSERT_TRUE(fenetre->TBXItemOpenTemplateEditor->isVisible());
  bool vu = false;
  // The flag set in here shows that these steps really ran; without it, an editor that never
  // opened would leave the checks inside unnoticed.
  WhenOpen([&] {
    auto* editeur = fenetre->findChild<TFormProductionDetailsTemplateEditor*>();
    ASSERT_NE(editeur, nullptr);
    vu = editeur->isVisible();
    EXPECT_EQ(editeur->ComboBoxTemplate->currentText().toStdString(), "Main");
    EXPECT_EQ(editeur->ListViewItems->topLevelItemCount(), 2);
    // The type is chosen first because the new item takes it from this box.
    editeur->ComboBoxType->setCurrentIndex(int(T::Numeric));
    editeur->NewItem();
    editeur->EditTitle->setText("Battens");
    // Setting a text from code does not send editingFinished, so it is sent by hand for the title
    // to reach the item.
    emit editeur->EditTitle->editingFinished();
    // Saving asks for the template's name, so the answer must be waiting before the command is
    // triggered.
    dialogues.scriptInput("Main");
    editeur->TBXItemSave->trigger();
    editeur->close();
  });
  fenetre->TBXItemOpenTemplateEditor->trigger();
  EXPECT_TRUE(vu);

  const std::string fichier = TrimoraSoftware->GetProdDetailsTemplatesFile();
  // The save keeps the previous file, byte for byte, under the same name with "bak" added.
  EXPECT_EQ(testsupport::TempFolder::read(folder / "ProdDetailsTemplates.kvtbak"), formerBytes);
  // The list in memory is emptied so that what is checked next can only come from the file.
  TrimoraSoftware->ProdDetailsTemplates()->vider();
  ASSERT_TRUE(TrimoraSoftware->LoadProdDetailsTemplates(fichier, false));
  const auto* main = TrimoraSoftware->ProdDetailsTemplates()->get_ListeElemSailProductionDetails(0);
  ASSERT_NE(main, nullptr);
  // Two items from the fixture and the added one, which stands last, at index 2.
  ASSERT_EQ(main->Count(), 3);
  EXPECT_EQ(main->get_ElemSailProductionDetails(2)->f_title, "Battens");
  EXPECT_EQ(main->get_ElemSailProductionDetails(2)->f_datatype, T::Numeric);
}

TEST_F(TemplateEditorWindow, ItemsTableCommandsAndInsertions) {
  TFormProductionDetailsTemplateEditor editeur;
  bool verifie = false;
  WhenOpen([&] {
    // No default-variables file: only the sail's own group, still offered.
    ASSERT_EQ(editeur.MenuInsertSailVar->actions().size(), 1);
    EXPECT_EQ(editeur.MenuInsertSailVar->actions()[0]->text().toStdString(), "User-defined variables");

    QTreeWidget* table = editeur.ListViewItems;
    EXPECT_EQ(table->topLevelItem(0)->text(0).toStdString(), "Cloth");
    EXPECT_TRUE(table->topLevelItem(0)->font(0).bold());
    EXPECT_EQ(table->topLevelItem(0)->foreground(0).color(), QColor(Qt::blue));
    // Items under a category are set in by two spaces in the table only.
    EXPECT_EQ(table->topLevelItem(1)->text(0).toStdString(), "  Length");

    // A print size that is not a number is stored as -1.
    table->setCurrentItem(table->topLevelItem(1));
    editeur.EditWidth->setText("wide");
    emit editeur.EditWidth->editingFinished();
    EXPECT_EQ(editeur.WorkingCopy().get_ElemSailProductionDetails(1)->f_picturePrintWidth, -1.0f);

    // The template-variable menu, and an insertion replacing the selection of the focused edit.
    emit editeur.MenuInsertTemplateVar->aboutToShow();
    const auto entrees = editeur.MenuInsertTemplateVar->actions();
    // One entry for the item's current value and one for "L"; the category has no ID and so is not
    // offered.
    ASSERT_EQ(entrees.size(), 2);
    EXPECT_EQ(entrees[0]->text().toStdString(), "Item current value");
    EXPECT_EQ(entrees[1]->text().toStdString(), "L");
    // A field can only take the focus in an active window, and the insertion goes to the focused
    // field.
    editeur.activateWindow();
    editeur.EditValueFormula->setText("a+b");
    editeur.EditValueFormula->setFocus();
    QApplication::processEvents();
    // Selects one character from position 2, the "b" of "a+b", which the insertion then replaces
    // to give "a+[PDT:L]".
    editeur.EditValueFormula->setSelection(2, 1);
    entrees[1]->trigger();
    EXPECT_EQ(editeur.EditValueFormula->text().toStdString(), "a+[PDT:L]");
    // With the focus on a box that is not a text field, the insertion must change nothing.
    editeur.ComboBoxTemplate->setFocus();
    QApplication::processEvents();
    entrees[0]->trigger();
    EXPECT_EQ(editeur.EditValueFormula->text().toStdString(), "a+[PDT:L]");

    // "New column" on the first item: the problem shows on every refresh.
    table->setCurrentItem(table->topLevelItem(0));
    dialogues.clear();
    editeur.CheckBoxNewColumn->click();
    editeur.RefreshItems();
    // The click brings the message once and the refresh brings it again.
    ASSERT_EQ(dialogues.texts().size(), 2u);
    EXPECT_EQ(dialogues.texts()[1],
              "Problem with item \"Cloth\" (Line 1/2): \"new column\" option incompatible with this element!");
    // A second click takes the option off, so that the refreshes that follow show no further
    // message.
    editeur.CheckBoxNewColumn->click();

    // Delete selected asks with the title and the ID.
    table->setCurrentItem(table->topLevelItem(1));
    dialogues.clear();
    dialogues.scriptAnswer(mrNo);
    editeur.TBXItemDeleteSelected->trigger();
    ASSERT_EQ(dialogues.texts().size(), 1u);
    EXPECT_EQ(dialogues.texts()[0], "Delete the selected item \"Length / L\"?");
    // After the answer "no", both items are still there.
    EXPECT_EQ(editeur.WorkingCopy().Count(), 2);

    // Group ID only while forced.
    editeur.EditGroupID->setText("12");
    // A number typed in the field has no effect while the command is unticked: -1 stands for no
    // group.
    EXPECT_EQ(editeur.AdminGetGroupIDForPDTFile(), -1);
    editeur.TBXItemForceGroupID->setChecked(true);
    EXPECT_EQ(editeur.AdminGetGroupIDForPDTFile(), 12);
    // Set after the last check, so a failed ASSERT above, which leaves only this function, also
    // keeps it false.
    verifie = true;
    dialogues.scriptAnswer(mrOk);  // close without saving
    editeur.close();
  });
  // The name differs from "Main" in its case and still finds the template, as the rows checked
  // above show.
  editeur.Execute("main");
  EXPECT_TRUE(verifie);
}

TEST_F(TemplateEditorWindow, ListsPageAddsAndDragsChoices) {
  TFormProductionDetailsTemplateEditor editeur;
  WhenOpen([&] {
    editeur.PageControl->setCurrentIndex(1);
    dialogues.scriptInput("  Sizes  ");
    editeur.ButtonAddList->click();
    ASSERT_EQ(editeur.ListBoxLists->count(), 1);
    // The spaces around the typed name are removed.
    EXPECT_EQ(editeur.ListBoxLists->item(0)->text().toStdString(), "Sizes");
    t_comboElems* liste = editeur.WorkingCopy().f_listeComboElems.get_comboElems(0);
    // The choices go straight into the data behind the window, so the list on screen must be
    // refreshed before it is read.
    liste->AjouterElem("S", "/pictures/s.jpg", nullptr);
    liste->AjouterElem("M", "", nullptr);
    liste->AjouterElem("L", "", nullptr);
    editeur.RefreshLists();
    // The picture is shown by its file name without the folder, while the data keep the full path.
    EXPECT_EQ(editeur.ListBoxListContent->item(0)->text().toStdString(), "S [s.jpg]");
    // Moves as a drag does: one row from 0 to the place before row 3, which is the end, so S, M, L
    // becomes M, L, S.
    editeur.ListBoxListContent->model()->moveRows(QModelIndex(), 0, 1, QModelIndex(), 3);
    QApplication::processEvents();
    EXPECT_EQ(liste->f_ElemIDs[2], "S");
    ASSERT_GE(liste->f_PictureFilenames.Count(), 3);
    // The picture must travel with its choice; the two are kept in parallel lists under the same
    // index.
    EXPECT_EQ(liste->f_PictureFilenames[2], "/pictures/s.jpg");
    EXPECT_EQ(editeur.ListBoxListContent->item(2)->text().toStdString(), "S [s.jpg]");
    dialogues.scriptAnswer(mrOk);
    editeur.close();
  });
  editeur.Execute("Main");
}

TEST_F(TemplateEditorWindow, UnknownTemplateNameKeepsTheWorkingCopy) {
  TFormProductionDetailsTemplateEditor editeur;
  WhenOpen([&] { editeur.close(); });
  editeur.Execute("Genoa");
  ASSERT_FALSE(dialogues.texts().empty());
  EXPECT_EQ(dialogues.texts()[0], "The template \"Genoa\" of the active sail does not exist in your templates list!");
  // The editor is new and nothing was loaded, so the copy is still empty.
  EXPECT_EQ(editeur.WorkingCopy().Count(), 0);
}

TEST_F(TemplateEditorWindow, HoveringThePictureEditShowsTheFile) {
  const std::string image = folder / "sail.bmp";
  QImage(8, 6, QImage::Format_RGB32).save(QString::fromStdString(image), "BMP");
  TFormProductionDetailsTemplateEditor editeur;
  WhenOpen([&] {
    auto* apercu = editeur.findChild<QLabel*>("ImagePreview");
    ASSERT_NE(apercu, nullptr);
    // Enter and leave events are sent directly to the field, so the test needs no real mouse
    // pointer.
    QEvent entree(QEvent::Enter), sortie(QEvent::Leave);
    editeur.EditPicture->setText(QString::fromStdString(folder / "none.bmp"));
    QApplication::sendEvent(editeur.EditPicture, &entree);
    // A name without a file behind it shows no preview.
    EXPECT_FALSE(apercu->isVisible());
    editeur.EditPicture->setText(QString::fromStdString(image));
    QApplication::sendEvent(editeur.EditPicture, &entree);
    EXPECT_TRUE(apercu->isVisible());
    QApplication::sendEvent(editeur.EditPicture, &sortie);
    EXPECT_FALSE(apercu->isVisible());
    editeur.close();
  });
  editeur.Execute("Main");
}

TEST_F(TemplateEditorWindow, StylesOnSelectedRowsAndCopyPaste) {
  // The items are added to the stored template before the editor opens, as it takes its copy then.
  // The rows are Cloth, Length, Remark and Count, from 0 to 3.
  t_ListeElemSailProductionDetails& main = *TrimoraSoftware->ProdDetailsTemplates()->get_ListeElemSailProductionDetails(0);
  AddItem(main, T::Note, "Remark", "");
  AddItem(main, T::Numeric, "Count", "C");
  TFormProductionDetailsTemplateEditor editeur;
  WhenOpen([&] {
    QTreeWidget* table = editeur.ListViewItems;
    // Two rows, one of them a note: the title style goes to the other only.
    table->setCurrentItem(table->topLevelItem(1));
    // Adds the note to the selection while row 1 stays the current one.
    table->topLevelItem(2)->setSelected(true);
    // Queued from within the first action, because EditTitleStyle below does not return until the
    // style window is closed.
    WhenOpen([&] {
      auto* style = editeur.findChild<TFormEditStyle*>();
      ASSERT_NE(style, nullptr);
      style->CheckBoxFontItalic->click();
      style->findChild<QAction*>("TBXItemSave")->trigger();
    });
    editeur.EditTitleStyle();
    const auto& copie = editeur.WorkingCopy();
    EXPECT_TRUE(copie.get_ElemSailProductionDetails(1)->f_titleFontStyle.IsEnabled(kfst_Italic));
    EXPECT_FALSE(copie.get_ElemSailProductionDetails(2)->f_titleFontStyle.Enabled());
    // Column 8 marks with a star an item that has a title style of its own.
    EXPECT_EQ(table->topLevelItem(1)->text(8).toStdString(), "*");

    // Copy the title style from row 1 and paste it on row 3; a second click on the source cancels.
    table->clearSelection();
    table->setCurrentItem(table->topLevelItem(1));
    editeur.ButtonCopyTitleStyle->click();
    // The copy remembers the row of the source and no style yet; the button stays down until the
    // paste.
    EXPECT_EQ(editeur.f_copyPaste_titleStyleItemIndex, 1);
    EXPECT_TRUE(editeur.ButtonCopyTitleStyle->isChecked());
    table->clearSelection();
    table->setCurrentItem(table->topLevelItem(3));
    editeur.CopyPasteStyle(true);
    // Once pasted, the source is forgotten: -1 means that no copy is waiting.
    EXPECT_EQ(editeur.f_copyPaste_titleStyleItemIndex, -1);
    EXPECT_TRUE(copie.get_ElemSailProductionDetails(3)->f_titleFontStyle.IsEnabled(kfst_Italic));
    dialogues.scriptAnswer(mrOk);
    editeur.close();
  });
  editeur.Execute("Main");
}

TEST_F(TemplateEditorWindow, DefaultVariablesFillTheSailMenu) {
  // The first line is a header. A line beginning with a semicolon is a variable of the category
  // named above it, so "Weight" falls under "Cloth", while "Loose" comes before any category and
  // goes to "Uncategorized".
  TrimoraSoftware->Config().Paths.DefaultVariablesListFile =
      folder.write("vars.csv", "a;b\r\n;Loose;TEXT\r\nCloth\r\n;Weight;MASS\r\n");
  TFormProductionDetailsTemplateEditor editeur;
  WhenOpen([&] {
    const auto menus = editeur.MenuInsertSailVar->actions();
    // Two menus and no more: the "User-defined variables" group seen with a missing file is not
    // added here.
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text().toStdString(), "Cloth");
    EXPECT_EQ(menus[1]->text().toStdString(), "Uncategorized");
    ASSERT_EQ(menus[0]->menu()->actions().size(), 1);
    EXPECT_EQ(menus[0]->menu()->actions()[0]->text().toStdString(), "Weight");
    EXPECT_EQ(menus[1]->menu()->actions()[0]->text().toStdString(), "Loose");
    editeur.close();
  });
  editeur.Execute("Main");
}

TEST(StyleWindows, ItemStyleCheckBoxCycleAndSave) {
  Application();
  TFormEditStyle fenetre;
  t_fontStyle gras;
  // Bold is set in the style passed first to Execute, the default; the second, the item's own, is
  // empty.
  gras.ElementEnabled = FontStyleSet(kfst_Bold);
  gras.Bold = true;
  WhenOpen([&] {
    // Gray means that the item follows the default, and the label is not bold because nothing has
    // been set on the item itself.
    EXPECT_EQ(fenetre.CheckBoxFontBold->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(fenetre.CheckBoxFontBold->font().bold());
    fenetre.CheckBoxFontBold->click();
    EXPECT_EQ(fenetre.CheckBoxFontBold->checkState(), Qt::Checked);
    EXPECT_TRUE(fenetre.CheckBoxFontBold->font().bold());
    fenetre.CheckBoxFontBold->click();
    EXPECT_EQ(fenetre.CheckBoxFontBold->checkState(), Qt::Unchecked);
    // Unticked is a choice too: the item now says "not bold" against a bold default, so the
    // element stays enabled.
    EXPECT_TRUE(fenetre.FontStyle().IsEnabled(kfst_Bold));
    // Not bold by default: the grayed state is skipped.
    fenetre.CheckBoxFontItalic->click();
    EXPECT_EQ(fenetre.CheckBoxFontItalic->checkState(), Qt::Checked);
    // Takes the place of the colour dialog and answers as if black had been chosen.
    fenetre.f_colorDialog = [](t_coulRGB& c) {
      c = CoulRGB(0, 0, 0);
      return true;
    };
    fenetre.PanelFontColor->click();
    EXPECT_TRUE(fenetre.LabelFontColor->font().bold());
    fenetre.findChild<QAction*>("TBXItemSave")->trigger();
  });
  fenetre.Execute(gras, t_fontStyle());
  EXPECT_EQ(fenetre.CloseStatus(), csSave);
  EXPECT_TRUE(fenetre.FontStyle().IsEnabled(kfst_Italic));
  EXPECT_TRUE(fenetre.FontStyle().IsEnabled(kfst_Color));

  WhenOpen([&] { fenetre.close(); });
  fenetre.Execute(gras, t_fontStyle());
  // The status belongs to the latest run; the csSave of the first does not remain.
  EXPECT_EQ(fenetre.CloseStatus(), csClose);
}

TEST(StyleWindows, ReportStyleDefaultValuesClearAndCloseLeavesUnknown) {
  Application();
  TFormEditReportStyle fenetre;
  t_fontStyle grand;
  // Given below as the second style, the one of the text titles, with a size and a family that the
  // lists do not offer.
  grand.ElementEnabled = FontStyleSet(kfst_FontSize) | FontStyleSet(kfst_FontName);
  grand.FontSize = 17;
  grand.FontName = "No Such Font Family";
  WhenOpen([&] {
    auto& g = fenetre.f_groupes[1];
    // Size 17 is not in the list, so 10 is shown and the label is not marked as changed.
    EXPECT_EQ(g.sizeList->currentData().toInt(), 10);
    EXPECT_FALSE(g.labelSize->font().bold());
    EXPECT_EQ(g.fontList->currentText().toStdString(), "Arial");
    EXPECT_FALSE(g.labelFamily->font().bold());
    auto& c = fenetre.f_groupes[0];
    c.sizeList->setCurrentIndex(c.sizeList->findData(14));
    // Selecting an entry from code does not send activated, the signal of a user's choice, so it
    // is sent by hand.
    emit c.sizeList->activated(c.sizeList->currentIndex());
    EXPECT_TRUE(c.labelSize->font().bold());
    c.sizeList->setCurrentIndex(c.sizeList->findData(10));
    emit c.sizeList->activated(c.sizeList->currentIndex());
    // Going back to 10, the default size, removes the element instead of storing 10.
    EXPECT_FALSE(c.labelSize->font().bold());
    fenetre.close();
  });
  fenetre.Execute(t_fontStyle(), grand, {}, {}, {}, {}, {}, {});
  // Unlike the item style window, this one reports csUnknown when it is closed without saving.
  EXPECT_EQ(fenetre.CloseStatus(), csUnknown);
  // An uninstalled family keeps its element until chosen again.
  EXPECT_TRUE(fenetre.TextTitleFontStyle().IsEnabled(kfst_FontName));
  EXPECT_FALSE(fenetre.CategoryTitleFontStyle().IsEnabled(kfst_FontSize));
}

}  // namespace template_editor_window_test
