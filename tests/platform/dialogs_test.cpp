#include <gtest/gtest.h>

#include "support/scripted_dialogs.h"

using testsupport::ScriptedDialogs;

TEST(Dialogs, RecordsEveryTextInOrder) {
  ScriptedDialogs script;
  ShowMessage("First");
  MessageDlg("Second?", mtConfirmation, mbYesNo);
  std::string value = "old";
  InputQuery("Name", "Type a name", value);
  EXPECT_EQ(script.texts(), (std::vector<std::string>{"First", "Second?", "Type a name"}));
  ASSERT_EQ(script.entries().size(), 3u);
  EXPECT_EQ(script.entries()[1].type, mtConfirmation);
  EXPECT_EQ(script.entries()[1].buttons, mbYesNo);
}

TEST(Dialogs, AnswersFromTheScriptThenFallsBackToTheFirstButton) {
  ScriptedDialogs script;
  script.scriptAnswer(mrNo);
  EXPECT_EQ(MessageDlg("Replace?", mtConfirmation, mbYesNoCancel), mrNo);
  EXPECT_EQ(MessageDlg("Replace?", mtConfirmation, mbYesNoCancel), mrYes);
  EXPECT_EQ(MessageDlg("Stop?", mtWarning, mbOKCancel), mrOk);
  EXPECT_EQ(MessageDlg("Retry?", mtError, mbAbortRetryIgnore), mrAbort);
}

TEST(Dialogs, GivenDefaultWinsOverFirstButton) {
  ScriptedDialogs script;
  t_DemandeDialogue request;
  request.message = "Save changes?";
  request.buttons = mbYesNoCancel;
  request.defaultResult = mrCancel;
  EXPECT_EQ(dialogs().messageDlg(request), mrCancel);
}

TEST(Dialogs, InputIsCancelledUnlessScripted) {
  ScriptedDialogs script;
  std::string value = "kept";
  EXPECT_FALSE(InputQuery("Rename", "New name", value));
  EXPECT_EQ(value, "kept");
  script.scriptInput("Mainsail");
  EXPECT_TRUE(InputQuery("Rename", "New name", value));
  EXPECT_EQ(value, "Mainsail");
}

TEST(Dialogs, ScriptRestoresThePreviousService) {
  DialogService* before = &dialogs();
  {
    ScriptedDialogs script;
    EXPECT_EQ(&dialogs(), &script);
  }
  EXPECT_EQ(&dialogs(), before);
}
