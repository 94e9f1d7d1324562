// The element record, the block, the block cut short, the registration and the support
// reference, once for every placement geometry: each kind's file instantiates its row.

#include <gtest/gtest.h>

#include "placement_kind_cases.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail_placement/placement_registration.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "support/scripted_dialogs.h"

namespace placementcases {

using placementtest::kVersion;

// The scripted dialogs are declared first and so outlive the factory and both elements; a message
// raised at any step before the last check is seen there.
TEST_P(ElementRecord, ReadsBackThroughTheFactory) {
  const auto& [cas, largeur] = GetParam();
  testsupport::ScriptedDialogs dialogues;
  ElementFactory fabrique;
  RegisterPlacementElementClasses(fabrique);
  std::unique_ptr<t_element3D> source = cas.source();
  TMemoryStream s;
  source->WriteElt3dToStream(&s, kVersion, largeur, t_SetOfGenreElt{}, nullptr, false);
  s.SetPosition(0);
  // The kind is taken from the tag in the stream and not from the row, so the tag written is
  // tested along with the record.
  std::unique_ptr<t_element3D> lu = fabrique.CreateNewElement(LireGenreSansAvancer(s), &s, kVersion, largeur);
  // Checked before the null test, which ends the run, so a wrong final position is reported even
  // when no element comes back.
  EXPECT_EQ(s.Position(), s.Size());
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(lu->f_genre, cas.genre);
  EXPECT_EQ(lu->GetIdentificateur(), cas.identificateur);
  EXPECT_TRUE(cas.verifier(*lu, *source)) << "the read element is of another kind";
  EXPECT_TRUE(dialogues.entries().empty());
}

TEST_P(BlockStream, OwnFieldsAfterTheBaseBlockReadBackToTheSameBytes) {
  testsupport::ScriptedDialogs dialogues;
  kindcases::VerifierFlux(GetParam());
}

// The cut is made on the stream after writing, so one body serves any kind and width; the row only
// supplies the writer and the reader.
TEST_P(BlockCutShort, ByItsLastByteRaisesTheReadError) {
  const CasCoupe& cas = GetParam();
  TMemoryStream s;
  cas.ecrire(s);
  s.SetSize(s.Size() - 1);
  s.SetPosition(0);
  EXPECT_THROW(cas.lire(s), EReadError);
}

TEST_P(KindRegistration, BlockAndElementOnlyAfterRegistration) {
  const CasEnregistrement& cas = GetParam();
  testsupport::ScriptedDialogs dialogues;
  ElementFactory fabrique;
  // Asked of a new factory, so the null shows that the kind comes from the registration call below
  // and is not built in.
  EXPECT_EQ(fabrique.CreateParamBlock(cas.genreElt), nullptr);
  RegisterPlacementElementClasses(fabrique);
  std::unique_ptr<t_pElt> bloc = fabrique.CreateParamBlock(cas.genreElt);
  // The dynamic_cast behind estBloc yields false for a null block too, so this one check covers
  // both no block and a block of the wrong type.
  ASSERT_TRUE(cas.estBloc(bloc.get()));
  // The block is handed over here, so bloc must not be used after this line.
  EXPECT_TRUE(cas.estElement(fabrique.BuildFromParams(cas.genreElt, std::move(bloc)).get()));
  // A row without another block leaves this function empty, and calling an empty std::function
  // would throw.
  if (cas.blocAutre) {
    EXPECT_EQ(fabrique.BuildFromParams(cas.genreElt, cas.blocAutre()), nullptr);
  }
  EXPECT_TRUE(dialogues.entries().empty());
}

TEST_P(SupportReference, DependsOnItsSupportByName) {
  const CasSupport& cas = GetParam();
  std::unique_ptr<t_element3D> geo = cas.element();
  TStringList refs, noms, internes;
  geo->GetRefElementDependants(refs, false, false, &noms);
  geo->GetRefInterneElementDependants(internes, false, false);
  // One empty line, not an empty list: the reference exists although no support is named yet. The
  // names list gives the element's own name, which the row must therefore repeat.
  EXPECT_EQ(refs.Lines(), std::vector<std::string>{""});
  EXPECT_EQ(noms.Lines(), std::vector<std::string>{cas.nom});
  EXPECT_EQ(internes.Lines(), std::vector<std::string>{""});

  // There is a single reference, so index 1 is past the end and index 0 is the support.
  geo->SetNomRefElementDependant(1, "AUTRE");
  geo->SetNomRefElementDependant(0, "MAT2");
  EXPECT_EQ(cas.refSupport(*geo), "MAT2");

  geo->f_aDessiner = false;
  TStringList cachees, internesCachees;
  geo->GetRefElementDependants(cachees, false, true, nullptr);
  geo->GetRefInterneElementDependants(internesCachees, false, true);
  // With the last flag true a hidden element reports nothing; with it false the reference returns.
  // The same list serves both calls, so it must still be empty before the second one.
  EXPECT_EQ(cachees.Count(), 0);
  EXPECT_EQ(internesCachees.Count(), 0);
  geo->GetRefElementDependants(cachees, false, false, nullptr);
  EXPECT_EQ(cachees.Lines(), std::vector<std::string>{"MAT2"});
}

}  // namespace placementcases
