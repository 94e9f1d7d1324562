/*
 * Runs MessageSimple against scripted dialogs and checks that its first argument becomes the
 * caption and its second the text.
 */
#include <gtest/gtest.h>

#include "platform/simple_message.h"
#include "support/scripted_dialogs.h"

TEST(MessageSimple, ShowsCaptionTextAndOkOnly) {
  testsupport::ScriptedDialogs script;
  MessageSimple("Export", "Done.");
  ASSERT_EQ(script.entries().size(), 1u);
  EXPECT_EQ(script.entries()[0].text, "Done.");
  EXPECT_EQ(script.entries()[0].caption, "Export");
  EXPECT_EQ(script.entries()[0].buttons, boutons(mbOK));
}
