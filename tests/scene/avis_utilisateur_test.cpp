/*
 * Checks that AvisUtilisateur hands its text to an AvisCaptures while one is alive and shows it as
 * a notice dialog otherwise. The scope of the captures therefore decides who receives a message,
 * and ScriptedDialogs records what would have been shown. An element factory serves as a real
 * sender of such a message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/streams.h"
#include "scene/avis_utilisateur.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "support/avis_captures.h"
#include "support/scripted_dialogs.h"

using testsupport::AvisCaptures;
using testsupport::ScriptedDialogs;

TEST(AvisUtilisateur, ARouteTakesTheMessageAndNothingIsShown) {
  ScriptedDialogs dialogues;
  {
    AvisCaptures avis;
    AvisUtilisateur("Warning");
    EXPECT_EQ(avis.messages(), std::vector<std::string>{"Warning"});
  }
  EXPECT_TRUE(dialogues.entries().empty());

  AvisUtilisateur("Unrouted");  // the route is back to the notice
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].kind, RecordingDialogs::Kind::Notice);
  EXPECT_EQ(dialogues.entries()[0].text, "Unrouted");
}

TEST(AvisUtilisateur, AKindWithoutClassInTheStreamIsToldAndGivesNoElement) {
  ScriptedDialogs dialogues;
  AvisCaptures avis;
  ElementFactory vide;
  TMemoryStream flux;
  // No class is registered in vide, so the call returns null and sends one message instead of
  // throwing.
  EXPECT_EQ(vide.CreateNewElement(CABLE, &flux, "", rtSingle), nullptr);
  ASSERT_EQ(avis.messages().size(), 1u);
  const std::string& message = avis.messages()[0];
  EXPECT_EQ(message.rfind("t_elt3d_complexe.createFromStream for ", 0), 0u) << message;
  EXPECT_NE(message.find(" not yet implemented."), std::string::npos) << message;
  EXPECT_TRUE(dialogues.entries().empty());
}
