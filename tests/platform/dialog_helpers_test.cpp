#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog_helpers.h"
#include "platform/string_list.h"
#include "support/scripted_dialogs.h"

using testsupport::ScriptedDialogs;

namespace {

// Holds its text in a string, so the companion can be run without any widget.
class Champ : public t_champTexte {
public:
  explicit Champ(std::string t) : t_(std::move(t)) {}
  std::string Text() const override { return t_; }
  void SetText(const std::string& t) override { t_ = t; }

private:
  std::string t_;
};

}  // namespace

TEST(InputQueryTempClass, ChoosingAValueReplacesOrExtendsTheTypedText) {
  // When extending, the separator goes in only if something was typed: "" and "B" give "B". An
  // empty choice still adds it, so "x" with ", " gives "x, ".
  const struct {
    bool remplacer;
    const char* separateur;
    const char* tape;
    const char* choisi;
    const char* resultat;
  } cases[] = {
      {false, ";", "A", "B", "A;B"}, {false, ";", "", "B", "B"},     {true, ";", "A", "B", "B"},
      {false, ", ", "x", "", "x, "}, {false, "", "A", "B", "AB"},
  };
  for (const auto& c : cases) {
    Champ edit(c.tape), liste(c.choisi);
    t_InputQueryTempClass compagnon;
    compagnon.f_Edit = &edit;
    compagnon.f_Combo = &liste;
    compagnon.f_ReplaceValueWithComboValue = c.remplacer;
    compagnon.f_valuesSeparator = c.separateur;
    compagnon.SelectObject();
    EXPECT_EQ(edit.Text(), c.resultat) << c.tape << " + " << c.choisi;
  }
  // With f_Combo left unset, SelectObject must return without touching the edit field.
  t_InputQueryTempClass sansListe;  // no combo box: nothing to choose
  Champ edit("kept");
  sansListe.f_Edit = &edit;
  sansListe.SelectObject();
  EXPECT_EQ(edit.Text(), "kept");
}

TEST(SaisirTexte, ConfirmedChoiceGoesThroughTheCompanion) {
  ScriptedDialogs script;
  TStringList valeurs;
  valeurs.Add("B");
  valeurs.Add("C");
  std::string texte = "A";
  // The choice is merged by the companion's rule: "A", then ";", then "B".
  script.scriptChoice("B");
  EXPECT_TRUE(SaisirTexte("Title", "Prompt", texte, 180, &valeurs, false, ";"));
  EXPECT_EQ(texte, "A;B");
  ASSERT_EQ(script.entries().size(), 1u);
  EXPECT_EQ(script.entries()[0].items, valeurs.Lines());

  // The scripted choice is used up, so this query counts as cancelled: it returns false and leaves
  // texte as it was.
  EXPECT_FALSE(SaisirTexte("Title", "Prompt", texte, 180, &valeurs, false, ";"));
  EXPECT_EQ(texte, "A;B");
  EXPECT_EQ(SaisirTexteOuDefaut("Title", "Prompt", "default"), "default");
  script.scriptInput("typed");
  EXPECT_EQ(SaisirTexteOuDefaut("Title", "Prompt", "default"), "typed");
}

TEST(MessageDlgBoutons, HandsCaptionsWidthsAndDefaultToTheDialog) {
  ScriptedDialogs script;
  // Nothing is scripted and the default is mrNone, so the first button answers. Custom captions
  // change the labels only: "Open" still returns mrYes.
  EXPECT_EQ(MessageDlgBoutons("Open file or import file?", mtConfirmation, mbYesNoCancel, "", mrNone, {},
                              {"Open", "Import", "Cancel"}),
            mrYes);
  script.scriptAnswer(mrNo);
  EXPECT_EQ(MessageDlgBoutons("Add?", mtConfirmation, mbYesNo, "Project", mrNo, {120}, {"Add project", "Replace"}),
            mrNo);
  EXPECT_EQ(MessageDlgBoutons("Add?", mtConfirmation, mbYesNo, "Project", mrNo), mrNo);  // the given default
  ASSERT_EQ(script.entries().size(), 3u);
  EXPECT_EQ(script.entries()[0].items, (std::vector<std::string>{"Open", "Import", "Cancel"}));
  EXPECT_EQ(script.entries()[1].caption, "Project");
  EXPECT_EQ(script.entries()[1].type, mtConfirmation);
}

TEST(FormeMessageTemporaire, WithADelayTheWindowIsClosedBeforeReturning) {
  ScriptedDialogs script;
  // A delay of 0 hands the open window to the caller; with a delay it is already closed, so null
  // comes back.
  EXPECT_NE(FormeMessageTemporaire("Shutdown", "Saving software settings...", 0), nullptr);
  EXPECT_EQ(FormeMessageTemporaire("Shutdown", "Done", 1), nullptr);
  EXPECT_EQ(script.texts(), (std::vector<std::string>{"Saving software settings...", "Done"}));
}
