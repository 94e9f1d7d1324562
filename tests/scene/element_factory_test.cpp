/*
 * Exercises the table that maps a kind code to a creator of elements or of parameter blocks.
 * Elements are written to a memory stream, rewound and rebuilt through the factory, and the stream
 * position shows how much of the bytes a creator used. Refusals show up in three ways: a null
 * result with a dialog text, a null result alone, or an exception. ScriptedDialogs collects the
 * texts so that they can be compared.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "scene/element_factory.h"
#include "scene/param_block.h"
#include "support/scripted_dialogs.h"
#include "test_elements.h"

using testscene::t_EltTest;

namespace {

const t_chaine8 kVersionElementFactory("01012025");

TEST(ElementFactory, KindWithoutClassIsReportedByItsEnglishKeyword) {
  testsupport::ScriptedDialogs dialogs;
  ElementFactory factory;
  TMemoryStream s;
  WriteByteToStream(s, ELLIPSOIDE);
  s.SetPosition(0);
  EXPECT_EQ(factory.CreateNewElement(ELLIPSOIDE, &s, kVersionElementFactory, rtSingle), nullptr);
  // A kind of the class column that has no creator yet, and a code past the table.
  EXPECT_EQ(factory.CreateNewElement(CABLE, &s, kVersionElementFactory, rtSingle), nullptr);
  // Code 150 lies past the table and is reported under the keyword of the empty element, while the
  // two earlier calls name their own kind.
  EXPECT_EQ(factory.CreateNewElement(t_genreElt(150), &s, kVersionElementFactory, rtSingle), nullptr);
  EXPECT_EQ(dialogs.texts(),
            (std::vector<std::string>{
                "t_elt3d_complexe.createFromStream for ELLIPSOID not yet implemented.",
                "t_elt3d_complexe.createFromStream for CABLE not yet implemented.",
                "t_elt3d_complexe.createFromStream for EMPTY_ELEMENT not yet implemented."}));
  // The texts are cleared so that the next call is judged alone: with a null stream the same
  // unregistered kind gives null and no message.
  dialogs.clear();
  EXPECT_EQ(factory.CreateNewElement(CABLE, nullptr, kVersionElementFactory, rtSingle), nullptr);
  EXPECT_TRUE(dialogs.texts().empty());
}

TEST(ElementFactory, RegisteredKindReadsItsWholeRecord) {
  testsupport::ScriptedDialogs dialogs;
  ElementFactory factory;
  factory.RegisterElement(CABLE, ElementCreatorOf<t_EltTest>());

  t_EltTest premier, second;
  premier.f_bloc->nom = "FORESTAY";
  premier.f_extra = 12;
  second.f_bloc->nom = "BACKSTAY";
  TMemoryStream s;
  for (t_EltTest* e : {&premier, &second})
    e->WriteElt3dToStream(&s, kVersionElementFactory, rtExtended, {}, nullptr, false);
  // The first element is written again, alone, to learn its length: that is the offset where the
  // second record starts in the shared stream.
  const int64_t finPremier = [&] {
    TMemoryStream un;
    premier.WriteElt3dToStream(&un, kVersionElementFactory, rtExtended, {}, nullptr, false);
    return un.Size();
  }();
  s.SetPosition(0);

  const t_CreateNewElement creer = factory.Callback();
  // The kind is peeked, not consumed, because the creator reads the record from its kind byte
  // onward. Landing exactly on finPremier lets the next call find the second record.
  std::unique_ptr<t_element3D> lu = creer(LireGenreSansAvancer(s), &s, kVersionElementFactory, rtExtended);
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(s.Position(), finPremier);
  auto* cable = dynamic_cast<t_EltTest*>(lu.get());
  ASSERT_NE(cable, nullptr);
  EXPECT_EQ(cable->GetIdentificateur(), "FORESTAY");
  EXPECT_EQ(cable->f_extra, 12);
  EXPECT_EQ(creer(LireGenreSansAvancer(s), &s, kVersionElementFactory, rtExtended)->GetIdentificateur(),
            "BACKSTAY");
  EXPECT_EQ(s.Position(), s.Size());
  EXPECT_TRUE(dialogs.texts().empty());
}

TEST(ElementFactory, ARecordCutShortReachesTheCallerWithNothingBuilt) {
  ElementFactory factory;
  factory.RegisterElement(CABLE, ElementCreatorOf<t_EltTest>());
  t_EltTest e;
  e.f_bloc->nom = "FORESTAY";
  TMemoryStream complet;
  e.WriteElt3dToStream(&complet, kVersionElementFactory, rtDouble, {}, nullptr, false);
  TMemoryStream court;
  // Dropping the last three bytes leaves the kind and the start of the record intact, so the
  // failure comes in the middle of reading.
  court.Write(complet.Memory(), complet.Size() - 3);
  court.SetPosition(0);

  std::vector<std::unique_ptr<t_element3D>> enfants;
  // The argument is evaluated before push_back runs, so a throw from the factory leaves the vector
  // without even a null entry.
  EXPECT_THROW(enfants.push_back(factory.CreateNewElement(CABLE, &court, kVersionElementFactory, rtDouble)),
               EReadError);
  EXPECT_TRUE(enfants.empty());
}

TEST(ElementFactory, OnlyTheClassColumnsCanBeRegistered) {
  ElementFactory factory;
  EXPECT_THROW(factory.RegisterElement(ELLIPSOIDE, ElementCreatorOf<t_EltTest>()), std::logic_error);
  EXPECT_THROW(factory.RegisterElement(DEMITUBE, ElementCreatorOf<t_EltTest>()), std::logic_error);
  // The two columns are independent: DEMITUBE is refused as an element yet accepted as a block,
  // and MESHVTK is refused as a block. A kind without a registered block, or a code past the
  // table, gives null.
  EXPECT_THROW(factory.RegisterParamBlock(MESHVTK, [] { return std::make_unique<t_pElt>(); }),
               std::logic_error);
  factory.RegisterParamBlock(DEMITUBE, [] { return std::make_unique<t_pElt>(); });
  EXPECT_NE(factory.CreateParamBlock(DEMITUBE), nullptr);
  EXPECT_EQ(factory.CreateParamBlock(TUBE), nullptr);
  EXPECT_EQ(factory.CreateParamBlock(t_genreElt(200)), nullptr);
}

TEST(ElementFactory, TheProgramTableStartsWithTheSceneRegistration) {
  testsupport::ScriptedDialogs dialogs;
  RegisterSceneElementClasses(TheElementFactory());
  TMemoryStream s;
  // The stream is empty, so the kind argument alone has to decide the answer.
  EXPECT_EQ(CreateNewElement(ELLIPSOIDE, &s, kVersionElementFactory, rtSingle), nullptr);
  EXPECT_EQ(dialogs.texts().size(), 1u);
}

}  // namespace
