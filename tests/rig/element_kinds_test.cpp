// The element record, the block, the block cut short and the DES block, once for every rig kind: each kind's file
// instantiates its row.

#include <gtest/gtest.h>

#include "element_kind_cases.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "support/scripted_dialogs.h"

namespace rigcases {

// One record goes through write, read and write again. The final byte comparison also catches a
// field that the reader drops and cas.verifier does not look at, because the second record would
// then differ from the first.
TEST_P(ElementRecord, RoundTripsThroughTheFactory) {
  const auto& [cas, largeur, version] = GetParam();
  testsupport::ScriptedDialogs dialogues;
  ElementFactory fabrique;
  RegisterSceneElementClasses(fabrique);
  RegisterRigElementClasses(fabrique);
  std::unique_ptr<t_element3D> source = cas.source();
  TMemoryStream s;
  source->WriteElt3dToStream(&s, version, largeur, t_SetOfGenreElt{}, nullptr, false);
  // The kind is the record's first byte. It is peeked here and the stream rewound, since
  // CreateNewElement takes the record from its start, kind byte included.
  s.Seek(0, soBeginning);
  EXPECT_EQ(ReadByteFromStream(s), cas.genreElt);
  s.Seek(0, soBeginning);
  std::unique_ptr<t_element3D> lu = fabrique.CreateNewElement(cas.genreElt, &s, version, largeur);
  // A reader that stops early leaves the position short of the size, even if the element looks
  // right.
  EXPECT_EQ(s.Position(), s.Size());
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(lu->GetGenreElt(), cas.genreElt);
  EXPECT_EQ(lu->f_genre, cas.genre);
  EXPECT_EQ(lu->GetIdentificateur(), cas.identificateur);
  EXPECT_TRUE(cas.verifier(*lu, *source)) << "the read element is of another kind";
  TMemoryStream encore;
  lu->WriteElt3dToStream(&encore, version, largeur, t_SetOfGenreElt{}, nullptr, false);
  EXPECT_EQ(encore.Bytes(), s.Bytes());
}

TEST_P(BlockStream, OwnFieldsAfterTheBaseBlockReadBackToTheSameBytes) { kindcases::VerifierFlux(GetParam()); }

TEST_P(BlockCutShort, RaisesTheReadError) {
  const CasCoupe& cas = GetParam();
  TMemoryStream s;
  TMemoryStream base;
  cas.ecrire(s, base);
  // The cut lengths come from both the whole size and the base block's size, so a case can place
  // cuts relative to where its own fields start.
  for (int64_t taille : cas.coupes(s.Size(), base.Size())) {
    TMemoryStream court;
    court.Write(s.Memory(), taille);
    court.Seek(0, soBeginning);
    EXPECT_THROW(cas.lire(court), EReadError) << taille;
  }
}

TEST_P(ElementDES, BlockLinesInOrderAndReadBack) {
  const CasDES& cas = GetParam();
  std::unique_ptr<t_element3D> e = cas.element();
  const Lignes lignes = LignesDES(*e);
  // The sizes must agree before the loop, which indexes both lists with the same i.
  ASSERT_EQ(lignes.size(), cas.lignes.size());
  for (size_t i = 0; i < lignes.size(); ++i) {
    // An expected line ending in kDebut is a prefix: that last character is dropped and the rest
    // must match at position 0. The empty test guards back().
    const std::string& attendu = cas.lignes[i];
    if (!attendu.empty() && attendu.back() == kDebut)
      EXPECT_EQ(lignes[i].rfind(attendu.substr(0, attendu.size() - 1), 0), 0u) << lignes[i];
    else
      EXPECT_EQ(lignes[i], attendu);
  }
  if (cas.relire) cas.relire(lignes);
}

}  // namespace rigcases
