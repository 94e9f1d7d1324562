// The car: its description line and DES block, its references to the track and the
// sliding points, copies, the element record and its empty mesh.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "element_kind_cases.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/glissement.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"

namespace glissement_test {

using rigcases::BlocDeLigneDES;

// Passed as the version wherever this file writes or reads a car's block or record.
const t_chaine8 kVersionGlissement("11122025");

using Noms = std::vector<std::string>;
using rigcases::BlockCutShort;
using rigcases::BlockStream;
using rigcases::ElementDES;
using rigcases::ElementRecord;

// A car on track TRK with the points (M1, A) and (M2, B).
std::unique_ptr<t_pGlissement> blocCar() {
  auto b = std::make_unique<t_pGlissement>();
  b->nom = "CAR";
  b->f_RefTrack = "TRK";
  // A new block starts with one empty name in each list, as the defaults test shows, so both are
  // cleared first. Otherwise the car would have three pairs.
  b->f_listeRefPt.Clear();
  b->f_listeRefInternePt.Clear();
  // The lists are parallel: the name at index i in the first goes with the inner name at index i
  // in the second, so they are filled in pairs.
  b->f_listeRefPt.Add("M1");
  b->f_listeRefInternePt.Add("A");
  b->f_listeRefPt.Add("M2");
  b->f_listeRefInternePt.Add("B");
  return b;
}

TEST(CarBlock, DefaultsAndGlobalPlacement) {
  const t_pGlissement b;
  EXPECT_FALSE(b.f_ExcludedFromTrimmingPreProcess);
  EXPECT_EQ(b.f_LinkingCoeff, 1000000.0f);
  EXPECT_EQ(b.f_RefTrack, "");
  // The default is one empty name, which is not the same as an empty list: Count() would be 1.
  EXPECT_EQ(b.f_listeRefPt.Lines(), Noms{""});
  EXPECT_EQ(b.f_listeRefInternePt.Lines(), Noms{""});
  t_Glissement g(blocCar());
  EXPECT_TRUE(g.f_positionnementGlobal);
  EXPECT_EQ(g.GetGenreElt(), GLISSEMENT);
  EXPECT_EQ(g.GetIdentificateur(), "CAR");
}

// ---- DES text

INSTANTIATE_TEST_SUITE_P(Car, ElementDES,
                         ::testing::Values(rigcases::CasDES{
                             [] {
                               auto b = blocCar();
                               b->posi = {1, 2, 3};
                               // This flag appears in the text as the line "code=Ecrire3DP". The
                               // colour is not set, so the expected line shows the block's
                               // default.
                               b->Ecrire3DP = true;
                               return std::make_unique<t_Glissement>(std::move(b));
                             },
                             {"[GLISSEMENT", "nom=CAR", "visible=1", "couleur=(255,0,0,255)", "position=(1,2,3)",
                              "angles=(*", "code=Ecrire3DP", "description=(TRK, 2, M1, A, M2, B, 0,1000000)", "]"},
                             rigcases::RelireEtRecrire<t_Glissement, t_pGlissement>}));

TEST(CarDES, NamesReadUpperCasedAndValues) {
  const t_pGlissement b = BlocDeLigneDES<t_pGlissement>("description=(trk , 2, m1, a , M2, bé, 1,250.5)");
  EXPECT_EQ(b.f_RefTrack, "TRK");
  EXPECT_EQ(b.f_listeRefPt.Lines(), (Noms{"M1", "M2"}));
  // The accented letter stays as it is while the "b" before it is upper-cased. Spaces around names
  // are dropped.
  EXPECT_EQ(b.f_listeRefInternePt.Lines(), (Noms{"A", "Bé"}));
  EXPECT_TRUE(b.f_ExcludedFromTrimmingPreProcess);
  EXPECT_EQ(b.f_LinkingCoeff, 250.5f);
}

TEST(CarDES, ShortAndOversizedDescriptions) {
  // Missing values take their defaults; the lists are emptied first.
  const t_pGlissement court = BlocDeLigneDES<t_pGlissement>("description=(TRK, 0)");
  // A count of 0 leaves the lists truly empty, without the single empty name a new block has.
  EXPECT_EQ(court.f_listeRefPt.Count(), 0);
  EXPECT_EQ(court.f_listeRefInternePt.Count(), 0);
  EXPECT_FALSE(court.f_ExcludedFromTrimmingPreProcess);
  EXPECT_EQ(court.f_LinkingCoeff, 1000000.0f);
  // A count beyond the names on the line reads only the pairs there are.
  const t_pGlissement enorme = BlocDeLigneDES<t_pGlissement>("description=(TRK, 2000000000, M1, A)");
  EXPECT_EQ(enorme.f_listeRefPt.Lines(), Noms{"M1"});
  EXPECT_EQ(enorme.f_listeRefInternePt.Lines(), Noms{"A"});
  // A negative count reads as no pairs.
  const t_pGlissement negatif = BlocDeLigneDES<t_pGlissement>("description=(TRK, -4, 1, 5)");
  EXPECT_EQ(negatif.f_listeRefPt.Count(), 0);
}

// ---- References

TEST(CarReferences, TrackFirstThenThePoints) {
  t_Glissement g(blocCar());
  TStringList refs, noms, internes;
  // The track has index 0 and the points follow from 1. The third list receives the car's own name
  // once for each reference.
  g.GetRefElementDependants(refs, false, true, &noms);
  g.GetRefInterneElementDependants(internes, false, true);
  EXPECT_EQ(refs.Lines(), (Noms{"TRK", "M1", "M2"}));
  EXPECT_EQ(noms.Lines(), (Noms{"CAR", "CAR", "CAR"}));
  // The inner names keep the same indices as the references, so the track, which has none, takes
  // an empty place.
  EXPECT_EQ(internes.Lines(), (Noms{"", "A", "B"}));

  // Hidden: nothing when only visible elements are asked.
  g.f_aDessiner = false;
  // The last flag limits the answer to drawn elements. With it a hidden car adds nothing to either
  // list; without it the three references come back.
  TStringList caches, internesCaches;
  g.GetRefElementDependants(caches, false, true, nullptr);
  g.GetRefInterneElementDependants(internesCaches, false, true);
  EXPECT_EQ(caches.Count() + internesCaches.Count(), 0);
  g.GetRefElementDependants(caches, false, false, nullptr);
  EXPECT_EQ(caches.Count(), 3);
}

TEST(CarReferences, RenamingByIndex) {
  t_Glissement g(blocCar());
  // Index 0 renames the track and index k the point at k − 1, so 2 changes "M2". With two points,
  // 3 and −1 are out of range and must change nothing.
  g.SetNomRefElementDependant(0, "TRK2");
  g.SetNomRefElementDependant(2, "M9");
  g.SetNomRefElementDependant(3, "OUT");
  g.SetNomRefElementDependant(-1, "OUT");
  // The track has no inner name, so index 0 is ignored here. Index 1 is the first point's and 5
  // lies past the end.
  g.SetNomRefInterneElementDependant(0, "X");
  g.SetNomRefInterneElementDependant(1, "A2");
  g.SetNomRefInterneElementDependant(5, "OUT");
  const t_pGlissement& b = g.pGlissement();
  EXPECT_EQ(b.f_RefTrack, "TRK2");
  EXPECT_EQ(b.f_listeRefPt.Lines(), (Noms{"M1", "M9"}));
  EXPECT_EQ(b.f_listeRefInternePt.Lines(), (Noms{"A2", "B"}));
}

TEST(CarMesh, EmptyAndValid) {
  t_Glissement g(blocCar());
  g.ConstruireMaillage();
  // The car draws nothing of its own, yet its mesh counts as built.
  EXPECT_TRUE(g.f_maillage_Ok);
  EXPECT_EQ(g.Noeuds().Count(), 0);
  EXPECT_EQ(g.Mailles().Count(), 0);
  EXPECT_EQ(g.GetNomAncragesInduits().Count(), 0);
}

// ---- Copies

TEST(CarCopy, CopyOwnsItsListsAndStaysGloballyPlaced) {
  auto b = blocCar();
  b->f_ExcludedFromTrimmingPreProcess = true;
  t_Glissement g(std::move(b));
  // Cleared in the source to show that the copy does not take this value over: a copied car is
  // placed globally whatever the source says.
  g.f_positionnementGlobal = false;
  auto copie = g.get_copy();
  auto* c = dynamic_cast<t_Glissement*>(copie.get());
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->f_positionnementGlobal);
  EXPECT_TRUE(c->GetExcludedFromTrimmingPreProcess());
  EXPECT_NE(&c->pGlissement(), &g.pGlissement());
  // The copy is changed in both ways, by overwriting an entry and by adding one, so a list shared
  // with the source would show either change.
  c->pGlissement().f_listeRefPt.Lines()[0] = "Z";
  c->pGlissement().f_listeRefInternePt.Add("C");
  EXPECT_EQ(g.pGlissement().f_listeRefPt.Lines(), (Noms{"M1", "M2"}));
  EXPECT_EQ(g.pGlissement().f_listeRefInternePt.Lines(), (Noms{"A", "B"}));
}

// ---- Streams

// A byte, a real, "TRK", then two lists of two one-letter or two-letter texts.
INSTANTIATE_TEST_SUITE_P(Car, BlockStream,
                         rigcases::Flux<t_pGlissement>(
                             "GLISSEMENT",
                             [] {
                               auto a = blocCar();
                               // The fraction .25 is exact in binary, so the value survives the
                               // narrower real width and prints as 2500.25 at each width tested.
                               a->f_LinkingCoeff = 2500.25f;
                               a->f_ExcludedFromTrimmingPreProcess = true;
                               return std::shared_ptr<const t_pGlissement>(std::move(a));
                             }(),
                             {kVersionGlissement},
                             [](int64_t r) { return 1 + r + (8 + 3) + (4 + 2 * (8 + 2)) + (4 + 2 * (8 + 1)); },
                             [](TStream& s, int64_t base, t_ReelTypeEnum largeur) {
                               // Skips the flag byte, the real and the track name, which takes 8
                               // bytes of length and 3 of text. The next integer is the count of
                               // the first name list, 2.
                               s.Seek(base + 1 + ReelSize(largeur) + 8 + 3, soBeginning);
                               EXPECT_EQ(ReadIntegerFromStream(s), 2);
                             },
                             [](const t_pGlissement& b, const t_pGlissement&) {
                               EXPECT_EQ(b.GetLigneDescription(), "description=(TRK, 2, M1, A, M2, B, 1,2500.25)");
                             }),
                         rigcases::NomFlux);

INSTANTIATE_TEST_SUITE_P(Car, ElementRecord,
                         rigcases::AuxLargeurs(rigcases::Cas<t_Glissement>(
                                                   GLISSEMENT, "GLISSEMENT", "CAR",
                                                   [] { return std::make_unique<t_Glissement>(blocCar()); },
                                                   [](t_Glissement& lu, t_Glissement& source) {
                                                     // The global placement must hold for an element
                                                     // built from a stream as well. The description line
                                                     // then compares the track, the pairs, the flag and
                                                     // the coefficient.
                                                     EXPECT_TRUE(lu.f_positionnementGlobal);
                                                     EXPECT_EQ(lu.pGlissement().GetLigneDescription(),
                                                               source.pGlissement().GetLigneDescription());
                                                   }),
                                               {kVersionGlissement}),
                         rigcases::NomRecord);

INSTANTIATE_TEST_SUITE_P(Car, BlockCutShort,
                         ::testing::Values(rigcases::Coupe("Car", std::shared_ptr<const t_pGlissement>(blocCar()),
                                                           kVersionGlissement, rtExtended)));

TEST(CarStreamErrors, OversizedCountsRaise) {
  auto a = blocCar();
  TMemoryStream grand;
  // The qualified call writes the base part alone; the car's own fields follow by hand, in the
  // order the reader expects.
  a->t_pElt::WriteToStream(grand, kVersionGlissement, rtSingle);
  WriteBooleanToStream(grand, false);
  WriteReelToStream(grand, rtSingle, 1);
  WriteStringToStream(grand, "TRK");
  // The count claims a hundred million names, but only 32 zero bytes follow. At 8 bytes of length
  // per text they hold four empty names at most, so the reader has to raise.
  WriteIntegerToStream(grand, 100000000);
  for (int i = 0; i < 32; ++i) WriteByteToStream(grand, 0);
  grand.Seek(0, soBeginning);
  EXPECT_THROW(t_pGlissement(grand, kVersionGlissement, rtSingle), EReadError);
}

}  // namespace glissement_test
