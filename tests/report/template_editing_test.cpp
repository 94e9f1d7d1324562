/*
 * Checks the editing of production-details templates, first the texts and list operations on a
 * plain list of items, then the editor that works on a copy of one template from a set. Choosing a
 * template fills the copy, the tests alter it directly, and Save puts it back into the set or
 * appends it as a new template. ScriptedDialogs supplies answers and records prompts, so an answer
 * has to be scripted before the call that asks for it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "report/production_details_template_editing.h"
#include "support/scripted_dialogs.h"

namespace template_editing_test {

using Type = t_ProductionDetailDataType;

std::unique_ptr<t_ElemSailProductionDetails> Item(const std::string& title, Type type,
                                                  const std::string& id = "") {
  auto elem = std::make_unique<t_ElemSailProductionDetails>();
  elem->f_title = title;
  elem->f_datatype = type;
  elem->f_ID = id;
  return elem;
}

std::unique_ptr<t_ListeElemSailProductionDetails> Template(const std::string& name, int items) {
  auto liste = std::make_unique<t_ListeElemSailProductionDetails>();
  liste->f_ident = name;
  for (int i = 0; i < items; ++i) liste->ajouter(Item("item" + std::to_string(i), Type::Text));
  return liste;
}

TEST(TemplateEditingTexts, CaptionsPrefixInOrder) {
  auto elem = Item("Luff", Type::Text);
  EXPECT_EQ(template_editing::ItemCaption(*elem), "  Luff");
  // The marks come out in a fixed order, not in the order the options are set: this one is set
  // first but its dash is printed last. A category title also lacks the two-space indent of an
  // ordinary item.
  elem->SetOption_MemeLigne(true);
  elem->SetOption_HiddenFromTemplate(true);
  elem->SetOption_NotPrintedFromTemplate(true);
  EXPECT_EQ(template_editing::ItemCaption(*elem), "  [NP] [H] - Luff");
  auto category = Item("Cloth", Type::CategoryTitle);
  category->SetOption_HiddenFromTemplate(true);
  EXPECT_EQ(template_editing::ItemCaption(*category), "[H] Cloth");
}

TEST(TemplateEditingTexts, SameLineProblems) {
  t_ListeElemSailProductionDetails liste;
  liste.ajouter(Item("First", Type::Text));
  liste.ajouter(Item("Cat", Type::CategoryTitle));
  liste.ajouter(Item("AfterCat", Type::Text));
  liste.ajouter(Item("Fine", Type::Numeric));
  EXPECT_TRUE(template_editing::SameLineProblems(liste).empty());
  for (int i = 0; i < 4; ++i) liste.get_ElemSailProductionDetails(i)->SetOption_MemeLigne(true);
  const auto lines = template_editing::SameLineProblems(liste);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Problem with item \"First\" (Line 1/4): \"new column\" option incompatible with this element!");
  EXPECT_EQ(lines[1], "Problem with item \"Cat\" (Line 2/4): \"new column\" option incompatible with this element!");
  EXPECT_EQ(lines[2], "Problem with item \"AfterCat\" (Line 3/4): \"new column\" option incompatible with this element!");
}

TEST(TemplateEditingTexts, DeleteQuestionAndDeletion) {
  t_ListeElemSailProductionDetails liste;
  liste.ajouter(Item(" Luff ", Type::Text, " L1 "));
  liste.ajouter(Item("", Type::Text, "ID2"));
  liste.ajouter(Item("Leech", Type::Text));
  EXPECT_EQ(template_editing::DeleteSelectedQuestion(liste), "");
  liste.get_ElemSailProductionDetails(0)->f_checked = true;
  // Title and ID are trimmed for the question only; the stored ID keeps its blanks, as the last
  // check shows. With an empty title the ID stands alone, without the slash.
  EXPECT_EQ(template_editing::DeleteSelectedQuestion(liste), "Delete the selected item \"Luff / L1\"?");
  liste.get_ElemSailProductionDetails(0)->f_checked = false;
  liste.get_ElemSailProductionDetails(1)->f_checked = true;
  EXPECT_EQ(template_editing::DeleteSelectedQuestion(liste), "Delete the selected item \"ID2\"?");
  liste.get_ElemSailProductionDetails(2)->f_checked = true;
  // From two checked rows on, the question gives their number instead of a name.
  EXPECT_EQ(template_editing::DeleteSelectedQuestion(liste), "Delete selected items? (2 items selected)");
  // Two rows are deleted yet the result is 1, so it is not the number of deleted rows. Here it
  // matches both the index of the first deleted row and the number of rows left.
  EXPECT_EQ(template_editing::DeleteChecked(liste), 1);
  ASSERT_EQ(liste.Count(), 1);
  EXPECT_EQ(liste.get_ElemSailProductionDetails(0)->f_ID, " L1 ");
}

TEST(TemplateEditingTexts, MovingSelectedRowsAtTheEnds) {
  t_ListeElemSailProductionDetails liste;
  for (const char* t : {"a", "b", "c", "d"}) liste.ajouter(Item(t, Type::Text));
  liste.get_ElemSailProductionDetails(0)->f_checked = true;
  liste.get_ElemSailProductionDetails(1)->f_checked = true;
  // A checked block at the top is not held in place: "a" cannot rise, but "b" still moves above
  // it, so a, b becomes b, a. Moving down mirrors this at the other end, where "d" stays last
  // until "c" passes it.
  template_editing::MoveCheckedUp(liste);
  EXPECT_EQ(liste.get_ElemSailProductionDetails(0)->f_title, "b");
  EXPECT_EQ(liste.get_ElemSailProductionDetails(1)->f_title, "a");
  for (int i = 0; i < 4; ++i) liste.get_ElemSailProductionDetails(i)->f_checked = i >= 2;
  template_editing::MoveCheckedDown(liste);
  EXPECT_EQ(liste.get_ElemSailProductionDetails(2)->f_title, "d");
  EXPECT_EQ(liste.get_ElemSailProductionDetails(3)->f_title, "c");
}

TEST(TemplateEditingTexts, TemplateVarsGroupIDAndPrintSizes) {
  t_ListeElemSailProductionDetails liste;
  liste.ajouter(Item("a", Type::Text, "Len"));
  liste.ajouter(Item("b", Type::Text));
  // The row without an ID yields no entry, so the two entries are the general one for the current
  // value and "Len".
  const auto entries = template_editing::TemplateVarEntries(liste);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].first, "Item current value");
  EXPECT_EQ(entries[0].second, "[PDT:*]");
  EXPECT_EQ(entries[1].first, "Len");
  EXPECT_EQ(entries[1].second, "[PDT:Len]");

  // Blanks around the number are ignored. The result is -1 when the flag is off, the text is empty
  // or it is not wholly a number.
  EXPECT_EQ(template_editing::AdminGroupID(true, " 42 "), 42);
  EXPECT_EQ(template_editing::AdminGroupID(false, "42"), -1);
  EXPECT_EQ(template_editing::AdminGroupID(true, "4x"), -1);
  EXPECT_EQ(template_editing::AdminGroupID(true, ""), -1);

  EXPECT_EQ(template_editing::PrintSizeFromText(" 2.5 "), 2.5f);
  // -1 stands for no size in both directions: unreadable text gives -1, and -1 is shown as an
  // empty text. The float 2.5 is exact, so plain equality is enough here.
  EXPECT_EQ(template_editing::PrintSizeFromText("wide"), -1.0f);
  EXPECT_EQ(template_editing::PrintSizeText(2.5f), "2.500");
  EXPECT_EQ(template_editing::PrintSizeText(-1.0f), "");
}

// The set starts with "Main" at index 0 holding two items and "Jib" at index 1 holding one; the
// counts and indices in the tests below build on this. The editor is given this same set, so what
// it saves is checked here.
struct EditorFixture : ::testing::Test {
  testsupport::ScriptedDialogs dialogs;
  t_ListeListeElemSailProductionDetails set;
  EditorFixture() {
    set.ajouter(Template("Main", 2));
    set.ajouter(Template("Jib", 1));
  }
};

TEST_F(EditorFixture, ClosingAsksOnlyWhenUnsaved) {
  t_ProductionDetailsTemplateEditing editing(set);
  editing.f_saisirTexte = &InputQuery;  // the name box as the window connects it
  // No template is chosen and the working list is empty, so there is nothing to lose and no
  // question.
  EXPECT_TRUE(editing.CanClose());
  EXPECT_TRUE(dialogs.entries().empty());
  editing.f_ListeElemSailProductionDetails.ajouter(Item("x", Type::Text));
  dialogs.scriptAnswer(mrCancel);
  EXPECT_FALSE(editing.CanClose());
  ASSERT_EQ(dialogs.entries().size(), 1u);
  EXPECT_EQ(dialogs.entries()[0].text, "The template is not saved.");
  EXPECT_EQ(dialogs.entries()[0].items, (std::vector<std::string>{"Close without saving", "Cancel"}));

  dialogs.clear();
  editing.ChangeTemplate(1);
  EXPECT_TRUE(editing.CanClose());
  // The title is changed straight in the copy without telling the editor, so the unsaved state has
  // to be found from the contents. mrOk is the answer for closing without saving.
  editing.f_ListeElemSailProductionDetails.get_ElemSailProductionDetails(0)->f_title = "changed";
  dialogs.scriptAnswer(mrOk);
  EXPECT_TRUE(editing.CanClose());
  EXPECT_EQ(dialogs.entries().size(), 1u);
}

TEST_F(EditorFixture, SaveReplacesOrAppends) {
  t_ProductionDetailsTemplateEditing editing(set);
  editing.f_saisirTexte = &InputQuery;  // the name box as the window connects it
  editing.ChangeTemplate(0);
  editing.f_ListeElemSailProductionDetails.ajouter(Item("new", Type::Numeric));
  // Keeping the same name replaces the template without an overwrite question, and "Main" grows
  // from two items to three.
  dialogs.scriptInput("Main");
  editing.Save();
  EXPECT_EQ(dialogs.entries().size(), 1u);  // the name prompt only
  EXPECT_EQ(set.Count(), 2);
  EXPECT_EQ(set.get_ListeElemSailProductionDetails(0)->Count(), 3);

  dialogs.clear();
  editing.f_ListeElemSailProductionDetails.ajouter(Item("more", Type::Numeric));
  // The name is trimmed before use. Because it differs from the current one, a second prompt
  // follows, and mrNo appends a new template: "Main" stays at three items, the new one gets four,
  // and the selection moves to it.
  dialogs.scriptInput(" Main2 ");
  dialogs.scriptAnswer(mrNo);
  editing.Save();
  ASSERT_EQ(set.Count(), 3);
  EXPECT_EQ(set.get_ListeElemSailProductionDetails(0)->Count(), 3);
  EXPECT_EQ(set.get_ListeElemSailProductionDetails(2)->f_ident, "Main2");
  EXPECT_EQ(set.get_ListeElemSailProductionDetails(2)->Count(), 4);
  EXPECT_EQ(editing.f_selected, 2);
  ASSERT_EQ(dialogs.entries().size(), 2u);
  EXPECT_EQ(dialogs.entries()[1].text,
            "You changed the name of the template.\r\nYou can overwrite the previous one or create a new "
            "one.\r\nOverwrite the previous one?");
}

TEST_F(EditorFixture, SharedListSavedInOneTemplateReachesTheOthers) {
  auto shared = std::make_unique<t_comboElems>();
  shared->f_ComboElemsName = "Sizes";
  shared->f_SharedList = true;
  shared->AjouterElem("S", "", nullptr);
  shared->AjouterElem("M", "", nullptr);
  auto old = std::make_unique<t_comboElems>();
  // Differs from "Sizes" in case and outer blanks on purpose, as shared lists are matched without
  // regard to either. It holds one element against two, so the final count tells a replacement
  // from a merge.
  old->f_ComboElemsName = " sizes ";
  old->f_SharedList = true;
  old->AjouterElem("old", "", nullptr);
  set.get_ListeElemSailProductionDetails(1)->f_listeComboElems.ajouter(std::move(old));
  set.ajouter(Template("Spi", 0));

  t_ProductionDetailsTemplateEditing editing(set);
  editing.f_saisirTexte = &InputQuery;  // the name box as the window connects it
  editing.ChangeTemplate(0);
  editing.f_ListeElemSailProductionDetails.f_listeComboElems.ajouter(std::move(shared));
  dialogs.scriptInput("Main");
  editing.Save();
  // Template 1 had an old list, which is replaced and not doubled; template 2 had none and
  // receives one.
  for (int t = 1; t <= 2; ++t) {
    const auto& combos = set.get_ListeElemSailProductionDetails(t)->f_listeComboElems;
    ASSERT_EQ(combos.Count(), 1) << t;
    EXPECT_EQ(combos.get_comboElems(0)->f_ElemIDs.Count(), 2) << t;
  }
}

TEST_F(EditorFixture, UnsavedTemplateAskedWhenChangingAndUnknownNameReturnedKeepsTheCopy) {
  t_ProductionDetailsTemplateEditing editing(set);
  editing.f_saisirTexte = &InputQuery;  // the name box as the window connects it
  std::string erreur;
  EXPECT_TRUE(editing.SelectTemplateByName("jib", erreur));
  EXPECT_EQ(erreur, "");
  EXPECT_EQ(editing.f_selected, 1);
  editing.f_ListeElemSailProductionDetails.ajouter(Item("extra", Type::Text));
  // mrYes saves "Jib" under its own name before the switch, without a name prompt, so a single
  // dialog is recorded and the set's copy goes from one item to two.
  dialogs.scriptAnswer(mrYes);
  editing.ChangeTemplate(0);
  ASSERT_EQ(dialogs.entries().size(), 1u);
  EXPECT_EQ(dialogs.entries()[0].text, "The template \"Jib\" is not saved. Save it now?");
  EXPECT_EQ(set.get_ListeElemSailProductionDetails(1)->Count(), 2);
  EXPECT_EQ(editing.f_ListeElemSailProductionDetails.f_ident, "Main");

  dialogs.clear();
  editing.f_ListeElemSailProductionDetails.ajouter(Item("kept", Type::Text));
  // The error comes back to the window; nothing is shown here.
  EXPECT_FALSE(editing.SelectTemplateByName("Genoa", erreur));
  // The unknown name is refused before the unsaved question is reached, so the copy keeps its
  // three items: the two of "Main" and "kept".
  EXPECT_TRUE(dialogs.entries().empty());
  EXPECT_EQ(erreur, "The template \"Genoa\" of the active sail does not exist in your templates list!");
  EXPECT_EQ(editing.f_ListeElemSailProductionDetails.Count(), 3);
}

TEST_F(EditorFixture, AddAndDelete) {
  t_ProductionDetailsTemplateEditing editing(set);
  editing.f_saisirTexte = &InputQuery;  // the name box as the window connects it
  editing.ChangeTemplate(1);
  dialogs.scriptInput("Spi");
  // Add puts the new template into the set at once, without a Save, and selects it.
  editing.Add();
  ASSERT_EQ(set.Count(), 3);
  EXPECT_EQ(editing.f_selected, 2);
  EXPECT_EQ(editing.f_ListeElemSailProductionDetails.f_ident, "Spi");
  dialogs.scriptAnswer(mrYes);
  editing.Delete();
  EXPECT_EQ(set.Count(), 2);
  // After a deletion no template is selected, which -1 expresses; the neighbour does not take its
  // place. The name prompt from Add is still recorded, so the question is read from the back.
  EXPECT_EQ(editing.f_selected, -1);
  EXPECT_EQ(dialogs.entries().back().text, "Delete template \"Spi\"?");
}

}  // namespace template_editing_test
