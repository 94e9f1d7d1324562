// The element record and the block cut short, once for every placement geometry: each kind's file instantiates its row.

#include <gtest/gtest.h>

#include "placement_kind_cases.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail_placement/placement_registration.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "support/scripted_dialogs.h"

namespace placementcases {

const t_chaine8& kVersion = kVersionCas;

TEST_P(ElementRecord, ReadsBackThroughTheFactory) {
  const auto& [cas, largeur] = GetParam();
  testsupport::ScriptedDialogs dialogues;
  ElementFactory fabrique;
  RegisterPlacementElementClasses(fabrique);
  std::unique_ptr<t_element3D> source = cas.source();
  TMemoryStream s;
  source->WriteElt3dToStream(&s, kVersion, largeur, t_SetOfGenreElt{}, nullptr, false);
  s.SetPosition(0);
  std::unique_ptr<t_element3D> lu = fabrique.CreateNewElement(LireGenreSansAvancer(s), &s, kVersion, largeur);
  EXPECT_EQ(s.Position(), s.Size());
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(lu->f_genre, cas.genre);
  EXPECT_EQ(lu->GetIdentificateur(), cas.identificateur);
  EXPECT_TRUE(cas.verifier(*lu, *source)) << "the read element is of another kind";
  EXPECT_TRUE(dialogues.entries().empty());
}

TEST_P(BlockCutShort, ByItsLastByteRaisesTheReadError) {
  const CasCoupe& cas = GetParam();
  TMemoryStream s;
  cas.ecrire(s);
  s.SetSize(s.Size() - 1);
  s.SetPosition(0);
  EXPECT_THROW(cas.lire(s), EReadError);
}

}  // namespace placementcases
