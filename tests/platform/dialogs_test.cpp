/*
 * Exercises the dialog service through ScriptedDialogs, which takes the place of the active
 * service while it lives and puts the former one back when destroyed. The free functions and
 * direct calls on dialogs() both end up as recorded entries. A message box is answered from the
 * script first, then by the request's default, then by its first button. A text query without a
 * script counts as cancelled and leaves the value alone.
 */
#include <gtest/gtest.h>

#include "support/scripted_dialogs.h"

using testsupport::ScriptedDialogs;

TEST(Dialogs, RecordsEveryTextInOrder) {
  ScriptedDialogs script;
  ShowMessage("First");
  MessageDlg("Second?", mtConfirmation, mbYesNo);
  std::string value = "old";
  InputQuery("Name", "Type a name", value);
  // For an input query the recorded text is the prompt, not the caption "Name".
  EXPECT_EQ(script.texts(), (std::vector<std::string>{"First", "Second?", "Type a name"}));
  ASSERT_EQ(script.entries().size(), 3u);
  EXPECT_EQ(script.entries()[1].type, mtConfirmation);
  EXPECT_EQ(script.entries()[1].buttons, mbYesNo);
}

TEST(Dialogs, AnswersFromTheScriptThenFallsBackToTheFirstButton) {
  ScriptedDialogs script;
  script.scriptAnswer(mrNo);
  EXPECT_EQ(MessageDlg("Replace?", mtConfirmation, mbYesNoCancel), mrNo);
  // The single scripted answer was consumed by the call before, so the same question now gets the
  // first button.
  EXPECT_EQ(MessageDlg("Replace?", mtConfirmation, mbYesNoCancel), mrYes);
  EXPECT_EQ(MessageDlg("Stop?", mtWarning, mbOKCancel), mrOk);
  EXPECT_EQ(MessageDlg("Retry?", mtError, mbAbortRetryIgnore), mrAbort);
}

TEST(Dialogs, GivenDefaultWinsOverFirstButton) {
  ScriptedDialogs script;
  t_DemandeDialogue request;
  request.message = "Save changes?";
  request.buttons = mbYesNoCancel;
  // Without this default the answer would be mrYes, the first button of the set.
  request.defaultResult = mrCancel;
  EXPECT_EQ(dialogs().messageDlg(request), mrCancel);
}

TEST(Dialogs, InputIsCancelledUnlessScripted) {
  ScriptedDialogs script;
  std::string value = "kept";
  EXPECT_FALSE(InputQuery("Rename", "New name", value));
  // A cancelled query must not write to its argument, which callers fill with the current value.
  EXPECT_EQ(value, "kept");
  script.scriptInput("Mainsail");
  EXPECT_TRUE(InputQuery("Rename", "New name", value));
  EXPECT_EQ(value, "Mainsail");
}

TEST(Dialogs, ScriptRestoresThePreviousService) {
  DialogService* before = &dialogs();
  {
    ScriptedDialogs script;
    // Comparing addresses proves the script object itself is the active service, not a copy or a
    // wrapper.
    EXPECT_EQ(&dialogs(), &script);
  }
  EXPECT_EQ(&dialogs(), before);
}

TEST(Dialogs, TextQueryWithAListRecordsTheValuesAndRunsTheChoiceHandler) {
  ScriptedDialogs script;
  t_DemandeSaisie request;
  request.caption = "Filter";
  request.prompt = "Enter the filter";
  request.avecListe = true;
  request.valeurs = {"*.trj", "*.dxf"};
  // Joins both fields with "|", so the result shows that the handler ran and what each field held:
  // "old" and "*.dxf" give "old|*.dxf".
  request.surChoix = [](t_champTexte& edit, t_champTexte& liste) { edit.SetText(edit.Text() + "|" + liste.Text()); };
  std::string value = "old";
  EXPECT_FALSE(dialogs().saisirTexte(request, value));
  EXPECT_EQ(value, "old");
  script.scriptChoice("*.dxf");
  EXPECT_TRUE(dialogs().saisirTexte(request, value));
  EXPECT_EQ(value, "old|*.dxf");
  // Typed input replaces the text without running the handler; otherwise a "|" would appear in the
  // result.
  script.scriptInput("typed");
  EXPECT_TRUE(dialogs().saisirTexte(request, value));
  EXPECT_EQ(value, "typed");
  // The cancelled query is recorded too, which makes three entries for two successes.
  ASSERT_EQ(script.entries().size(), 3u);
  EXPECT_EQ(script.entries()[0].kind, RecordingDialogs::Kind::Input);
  EXPECT_EQ(script.entries()[0].caption, "Filter");
  EXPECT_EQ(script.entries()[0].items, request.valeurs);
}

TEST(Dialogs, AServiceWithoutItsOwnTextQueryAsksAPlainInput) {
  // Leaves saisirTexte and messageTemporaire to the base class, whose fallbacks are what this test
  // checks.
  struct PlainOnly : DialogService {
    void showMessage(const std::string&) override {}
    TModalResult messageDlg(const t_DemandeDialogue&) override { return mrNone; }
    bool inputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
      // Packs all three arguments into the result, so "C/P/v" proves that caption, prompt and
      // current value were passed on.
      value = caption + "/" + prompt + "/" + value;
      return true;
    }
  } plain;
  t_DemandeSaisie request;
  request.caption = "C";
  request.prompt = "P";
  std::string value = "v";
  EXPECT_TRUE(plain.saisirTexte(request, value));
  EXPECT_EQ(value, "C/P/v");
  // The base class still returns an object here, so null does not signal a service without
  // temporary windows.
  EXPECT_NE(plain.messageTemporaire("C", "T"), nullptr);
}

TEST(Dialogs, TemporaryMessagesAreRecorded) {
  ScriptedDialogs script;
  auto window = dialogs().messageTemporaire("Trimora software shutdown process", "Saving software settings...");
  EXPECT_NE(window, nullptr);
  ASSERT_EQ(script.entries().size(), 1u);
  EXPECT_EQ(script.entries()[0].kind, RecordingDialogs::Kind::Temporary);
  EXPECT_EQ(script.entries()[0].caption, "Trimora software shutdown process");
  EXPECT_EQ(script.entries()[0].text, "Saving software settings...");
}

TEST(Dialogs, NoticesAreRecordedApartFromMessages) {
  ScriptedDialogs script;
  Notice("Bezier curve error");
  ASSERT_EQ(script.entries().size(), 1u);
  // Notices have their own kind, so a test can tell them from ordinary messages with the same
  // text.
  EXPECT_EQ(script.entries()[0].kind, RecordingDialogs::Kind::Notice);
  EXPECT_EQ(script.entries()[0].text, "Bezier curve error");
}
