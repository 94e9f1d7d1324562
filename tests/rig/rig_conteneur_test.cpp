// The rig container: its name list in DES text and streams, its "[RIG" block, its
// identifier, copies and the element record with children.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "element_kind_cases.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail_placement/liste_triangu.h"
#include "rig/rig_conteneur.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"

namespace rig_conteneur_test {

using rigcases::BlockCutShort;
using rigcases::BlockStream;
using rigcases::ElementRecord;

// Checks the rig block and its element three ways: the block alone, the element's DES text, and
// the binary records run by the parameterised suites at the end. blocRig builds the source blocks,
// blocDES turns an element into its lines, and compilerBloc feeds lines to a factory, so a text
// round trip is blocDES, compilerBloc, then blocDES again. The stamp below is the one version the
// stream suites are given. The tests share no mutable state.
const t_chaine8 kVersionRig("11122025");

using Lignes = std::vector<std::string>;

// Fills the block directly, without the DES reader, so names keep the case given here, while names
// read from a description line come back in capitals. The caller owns the block and hands it to
// t_Rig by move.
std::unique_ptr<t_pRig> blocRig(const Lignes& p_noms, const std::string& p_nom = "RIG1") {
  auto b = std::make_unique<t_pRig>();
  b->nom = p_nom;
  for (const std::string& n : p_noms) b->f_listeRefElts.Add(n);
  return b;
}

// The result holds the whole block, from "[RIG" at index 0 and the name at index 1 to "]" at the
// end; the tests index the lines on that basis.
Lignes blocDES(t_element3D& p_element) {
  TStringList l;
  p_element.Ecrire_DansStringList(l, "", nullptr, false, false);
  return l.Lines();
}

// The block as the DES reader fills it, line by line, then the element it builds.
std::unique_ptr<t_element3D> compilerBloc(const ElementFactory& p_fabrique, const Lignes& p_lignes) {
  // The block comes from the factory's own table, so the rig classes must be registered in
  // p_fabrique before this call.
  std::unique_ptr<t_pElt> bloc = p_fabrique.CreateParamBlock(RIG);
  for (std::string ligne : p_lignes) {
    // Starts false again for each line, and what the reader leaves in it is not looked at, so each
    // entry of p_lignes has to hold a whole parameter.
    bool suite = false;
    bloc->LireParamValueFromLigneFichierDES(ParametreFromMotCleDES(ligne), ligne, suite);
  }
  // Ownership of the block passes to the element being built; bloc must not be used after this.
  return p_fabrique.BuildFromParams(RIG, std::move(bloc));
}

TEST(RigBlock, DefaultsAndCopy) {
  const t_pRig b;
  EXPECT_EQ(b.nom, "NewRig");
  EXPECT_EQ(b.f_listeRefElts.Count(), 0);
  auto a = blocRig({"MAST", "BOOM"});
  auto copie = a->get_copy();
  // The cast fails if the copy is only a parent block and not a full rig block.
  auto* c = dynamic_cast<t_pRig*>(copie.get());
  ASSERT_NE(c, nullptr);
  // Emptying the source first shows that the copy has its own list: with a shared one, the next
  // check would find no names.
  a->f_listeRefElts.Clear();
  EXPECT_EQ(c->f_listeRefElts.Lines(), (Lignes{"MAST", "BOOM"}));
  EXPECT_EQ(c->nom, "RIG1");
}

// The closing parenthesis depends on the list: {"A", "B", "C"} ends in ")", while an empty list
// stops at "description=(". The reader has to accept that open form, which the next test covers.
TEST(RigBlock, DescriptionLineWritesNamesWithBlankAfterComma) {
  struct Cas {
    Lignes noms;
    std::string ligne;
  };
  const std::vector<Cas> cas = {
      {{}, "description=("},
      {{"MAST"}, "description=(MAST)"},
      {{"MAST", "BOOM"}, "description=(MAST, BOOM)"},
      {{"A", "B", "C"}, "description=(A, B, C)"},
  };
  for (const Cas& c : cas) EXPECT_EQ(blocRig(c.noms)->LigneDescriptionDES(), c.ligne);
}

// A blank token ends the list: in "(mast, , boom)" MAST is kept, the second token is empty and
// BOOM is dropped. Capitals also apply to accented letters, so "été" gives "ÉTÉ".
TEST(RigBlock, DescriptionLineReadsUpperCasedNamesUpToTheFirstEmptyToken) {
  struct Cas {
    std::string ligne;
    Lignes noms;
  };
  const std::vector<Cas> cas = {
      {"description=(mast, boom)", {"MAST", "BOOM"}},
      {"description=(MAST)", {"MAST"}},
      {"description=(", {}},
      {"description=()", {}},
      {"description=(mast, , boom)", {"MAST"}},
      {"description=(été)", {"ÉTÉ"}},
  };
  for (const Cas& c : cas) {
    t_pRig b;
    std::string ligne = c.ligne;
    bool suite = false;
    // The answer is true for an empty list as well, with or without its closing parenthesis.
    EXPECT_TRUE(b.LireParamValueFromLigneFichierDES(ParametreFromMotCleDES(ligne), ligne, suite)) << c.ligne;
    EXPECT_EQ(b.f_listeRefElts.Lines(), c.noms) << c.ligne;
  }
}

TEST(RigElement, KindCentreAndEmptyTriangulations) {
  t_Rig r(blocRig({"MAST"}));
  EXPECT_EQ(r.GetGenreElt(), RIG);
  EXPECT_EQ(r.f_genre, "RIG");
  EXPECT_EQ(r.GetIdentificateur(), "RIG1");
  // Null although the rig does hold a block; the block is reached through pRig().
  EXPECT_EQ(r.GetPElt(), nullptr);
  // Tells an empty list from an absent one. The list is there from construction, before any mesh
  // is built.
  ASSERT_NE(r.liste_triangu(), nullptr);
  EXPECT_EQ(r.liste_triangu()->Count(), 0);
}

// Sets a distinct value in each field, so a line in the wrong place or with swapped values shows
// up. The tint and the alpha come out together in one couleur line.
TEST(RigElement, BlockHasNoVisibleLineAndNamesTheIdentifier) {
  auto b = blocRig({"MAST", "BOOM"});
  b->teinte = {10, 20, 30};
  b->alpha = 40;
  b->posi = {1, 2.5f, -3};
  b->Ecrire3DP = true;
  // The expected code line names Ecrire3DP only, so this flag must leave no trace in the text.
  b->Symetrique = true;
  t_Rig r(std::move(b));
  const Lignes lignes = blocDES(r);
  ASSERT_EQ(lignes.size(), 8u);
  EXPECT_EQ(lignes[0], "[RIG");
  EXPECT_EQ(lignes[1], "nom=RIG1");
  EXPECT_EQ(lignes[2], "couleur=(10,20,30,40)");
  EXPECT_EQ(lignes[3], "position=(1,2.5,-3)");
  // With position 0, rfind can match only at the start of the line, so this is a prefix test and
  // any angle values pass.
  EXPECT_EQ(lignes[4].rfind("angles=", 0), 0u) << lignes[4];
  EXPECT_EQ(lignes[5], "code=Ecrire3DP");
  EXPECT_EQ(lignes[6], "description=(MAST, BOOM)");
  EXPECT_EQ(lignes[7], "]");
  // The closing line follows the description; no visibility line anywhere.
  t_Rig r2(blocRig({}));
  const Lignes l2 = blocDES(r2);
  EXPECT_EQ(l2.back(), "]");
  // Counted from the end, as the description is the last line before the closing one. Its
  // parenthesis stays open when there are no names.
  EXPECT_EQ(l2[l2.size() - 2], "description=(");
  for (const std::string& l : l2) EXPECT_NE(l.rfind("visible=", 0), 0u) << l;
}

// The name line is kept even when empty, so the lines after it hold the same places as for a named
// rig.
TEST(RigElement, EmptyIdentifierStillWritesTheNameLine) {
  t_Rig r(blocRig({}, ""));
  const Lignes lignes = blocDES(r);
  ASSERT_GE(lignes.size(), 2u);
  EXPECT_EQ(lignes[1], "nom=");
}

TEST(RigElement, CompiledBlockKeepsItsNameThroughADesRoundTrip) {
  ElementFactory fabrique;
  // Has to come before compilerBloc, which asks this factory for the RIG classes.
  RegisterRigElementClasses(fabrique);
  std::unique_ptr<t_element3D> e =
      compilerBloc(fabrique, {"nom=RIG1", "couleur=(1,2,3,255)", "description=(mast, boom)"});
  auto* r = dynamic_cast<t_Rig*>(e.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetIdentificateur(), "RIG1");
  const Lignes premier = blocDES(*r);
  EXPECT_EQ(premier[1], "nom=RIG1");
  EXPECT_EQ(premier[premier.size() - 2], "description=(MAST, BOOM)");
  // Read back (without the opening and closing lines), it writes the same block.
  Lignes corps(premier.begin() + 1, premier.end() - 1);
  std::unique_ptr<t_element3D> relu = compilerBloc(fabrique, corps);
  // Compared with the first writing and not with the input lines, because the first pass already
  // put the names in capitals and added the opening and closing lines. From there on the text must
  // be stable.
  EXPECT_EQ(blocDES(*relu), premier);
}

TEST(RigElement, CopyHasItsOwnBlockChildrenAndTriangulations) {
  t_Rig r(blocRig({"MAST"}));
  auto enfant = std::make_unique<t_Rig>(blocRig({}, "CHILD"));
  // The child now belongs to r; enfant is empty after the move.
  r.ajouter_element(std::move(enfant));
  std::unique_ptr<t_element3D> c = r.get_copy();
  auto* copie = dynamic_cast<t_Rig*>(c.get());
  ASSERT_NE(copie, nullptr);
  // Changes the original after the copy, so the names found next can come only from the copy's own
  // block.
  r.pRig().f_listeRefElts.Clear();
  EXPECT_EQ(copie->pRig().f_listeRefElts.Lines(), Lignes{"MAST"});
  EXPECT_EQ(copie->NbEnfants(), 1);
  EXPECT_EQ(copie->GetIdentificateur(), "RIG1");
  ASSERT_NE(copie->liste_triangu(), nullptr);
  // Both lists exist but must differ, or a change to one rig's triangulations would show in the
  // other.
  EXPECT_NE(copie->liste_triangu(), r.liste_triangu());
}

// ---- Streams

// A 4-byte count, then two texts of 4 bytes with their 8-byte lengths.
INSTANTIATE_TEST_SUITE_P(Rig, BlockStream,
                         rigcases::Flux<t_pRig>(
                             "RIG",
                             [] {
                               auto a = blocRig({"MAST", "BOOM"});
                               // These three values are exact in binary, so they can come back
                               // unchanged at any real width.
                               a->posi = {0.125f, -2, 3};
                               return std::shared_ptr<const t_pRig>(std::move(a));
                             }(),
                             {kVersionRig}, [](int64_t) { return 4 + 2 * (8 + 4); },
                             [](TStream& s, int64_t base, t_ReelTypeEnum) {
                               // The rig's own data starts at base: a 4-byte count and two texts
                               // of 8 + 4 bytes, 28 bytes in all. After the count and "MAST", 16
                               // are read and the 12 of "BOOM" remain.
                               s.Seek(base, soBeginning);
                               EXPECT_EQ(ReadIntegerFromStream(s), 2);
                               EXPECT_EQ(ReadStringFromStream(s), "MAST");
                             },
                             [](const t_pRig& b, const t_pRig&) {
                               EXPECT_EQ(b.f_listeRefElts.Lines(), (Lignes{"MAST", "BOOM"}));
                               EXPECT_EQ(b.nom, "RIG1");
                             }),
                         rigcases::NomFlux);

// A rig with a rig inside.
INSTANTIATE_TEST_SUITE_P(Rig, ElementRecord,
                         rigcases::AuxLargeurs(rigcases::Cas<t_Rig>(
                                                   RIG, "RIG", "RIG1",
                                                   [] {
                                                     auto r = std::make_unique<t_Rig>(blocRig({"MAST"}));
                                                     // The inner rig has its own name and reference, so a
                                                     // reader that mixed up parent and child would be
                                                     // caught.
                                                     r->ajouter_element(
                                                         std::make_unique<t_Rig>(blocRig({"BOOM"}, "INNER")));
                                                     return r;
                                                   },
                                                   [](t_Rig& lu, t_Rig&) {
                                                     EXPECT_EQ(lu.pRig().f_listeRefElts.Lines(), Lignes{"MAST"});
                                                     // ASSERT guards the access to child 0 below. It
                                                     // leaves only this lambda, which must therefore
                                                     // return void.
                                                     ASSERT_EQ(lu.NbEnfants(), 1);
                                                     // The cast shows that the child's kind was restored
                                                     // from the record, not just an element in its place.
                                                     auto* interieur = dynamic_cast<t_Rig*>(lu.Enfant(0));
                                                     ASSERT_NE(interieur, nullptr);
                                                     EXPECT_EQ(interieur->GetIdentificateur(), "INNER");
                                                     ASSERT_NE(lu.liste_triangu(), nullptr);
                                                   }),
                                               {kVersionRig}),
                         rigcases::NomRecord);

// With two names, a cut can fall inside the count, a length or a text. One stamp and one real
// width are used.
INSTANTIATE_TEST_SUITE_P(Rig, BlockCutShort,
                         ::testing::Values(rigcases::Coupe("Rig",
                                                           std::shared_ptr<const t_pRig>(blocRig({"MAST", "BOOM"})),
                                                           kVersionRig, rtDouble)));

}  // namespace rig_conteneur_test
