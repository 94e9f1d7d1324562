// The owning list of chains: stream form and the joining of touching neighbours.

#include <gtest/gtest.h>

#include "bezier_chain_fixtures.h"
#include "geometry/rw_liste_bezier.h"
#include "platform/streams.h"

namespace {

// Passed to both writing and reading; its eight characters are looked up in the bytes at the start
// of each chain.
const t_chaine8 kStamp("02052024");

// Each inner vector becomes one chain of straight elements, one element fewer than its points. The
// list takes ownership of the chains.
std::unique_ptr<t_liste_bezier> Liste(std::initializer_list<std::vector<t_vect2>> chaines) {
  auto liste = std::make_unique<t_liste_bezier>();
  for (const auto& points : chaines) {
    auto chain = std::make_unique<t_bezier>();
    t_liste_vect2 poly;
    for (const t_vect2& p : points) poly.Ajouter(p);
    chain->initialise_from_poly(poly);
    liste->ajouter_element(std::move(chain));
  }
  return liste;
}

// Reduces a chain to its joints, n + 1 points for n elements, so that whole chains can be compared
// with a literal list.
std::vector<t_vect2> JointsChainList(const t_bezier& chain) {
  t_liste_vect2 poly;
  chain.FillPolyWithControlPoints(poly);
  return poly.Items();
}

// A to D are the corners of a unit square. E and F lie well away from them, so they touch a corner
// only where a chain links them explicitly.
const t_vect2 A{0, 0}, B{1, 0}, C{1, 1}, D{0, 1}, E{5, 5}, F{6, 5};

}  // namespace

TEST(BezierChainList, EmptyListIsItsCountAlone) {
  t_liste_bezier vide;
  TMemoryStream s;
  vide.ecrire_sur_stream(s, kStamp, rtExtended);
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0}));
  // Writing leaves the position at the end, so the stream is rewound before being read.
  s.SetPosition(0);
  // The list starts with one chain, to show that reading a count of zero empties it and does not
  // merely add nothing.
  auto liste = Liste({{A, B}});
  liste->Lire_Stream(s, kStamp, rtExtended);
  EXPECT_EQ(liste->Count(), 0);
  EXPECT_EQ(liste->get_element(0), nullptr);
}

TEST(BezierChainList, EveryChainCarriesItsOwnStampAndRoundTrips) {
  auto liste = Liste({{A, B, C}, {E, F}});
  liste->get_element(1)->SetBezierLayerIdent("TRACE");
  TMemoryStream s;
  liste->ecrire_sur_stream(s, kStamp, rtSingle);
  // The first chain has two elements and the second one. After the 4 bytes of the count, the
  // second stamp therefore begins at 4 + premiere.
  const int64_t premiere = kTailleMinBezierStream + 2 * kTailleElementBezierStream;
  ASSERT_EQ(s.Size(), 4 + premiere + kTailleMinBezierStream + kTailleElementBezierStream);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory() + 4), 8), "02052024");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory() + 4 + premiere), 8), "02052024");

  s.SetPosition(0);
  t_liste_bezier lu;
  // This chain must be gone after the read: two chains are expected, not three.
  lu.ajouter_element(std::make_unique<t_bezier>());
  lu.Lire_Stream(s, kStamp, rtSingle);
  ASSERT_EQ(lu.Count(), 2);
  EXPECT_EQ(JointsChainList(*lu.get_element(0)), (std::vector<t_vect2>{A, B, C}));
  EXPECT_EQ(JointsChainList(*lu.get_element(1)), (std::vector<t_vect2>{E, F}));
  EXPECT_EQ(lu.get_element(1)->BezierLayerIdent(), "TRACE");
}

// The stream ends right after the count, so even 1 promises more than the stream can hold. The
// count has to be refused before the existing chains are released, since both must still be there.
TEST(BezierChainList, ImpossibleCountsRaiseReadErrorAndKeepTheOldChains) {
  for (int32_t compte : {-1, 1, 1000}) {
    SCOPED_TRACE(compte);
    TMemoryStream s;
    // The count is laid out by hand, least significant byte first.
    const uint8_t octets[4] = {uint8_t(compte), uint8_t(compte >> 8), uint8_t(compte >> 16), uint8_t(compte >> 24)};
    s.WriteBuffer(octets, 4);
    s.SetPosition(0);
    auto liste = Liste({{A, B}, {C, D}});
    EXPECT_THROW(liste->Lire_Stream(s, kStamp, rtExtended), EReadError);
    EXPECT_EQ(liste->Count(), 2);
  }
}

TEST(BezierChainList, ChainCutShortRaisesReadError) {
  auto liste = Liste({{A, B, C}, {E, F}});
  TMemoryStream s;
  liste->ecrire_sur_stream(s, kStamp, rtExtended);
  // One missing byte damages only the second chain; the first is complete and is read normally.
  s.SetSize(s.Size() - 1);
  s.SetPosition(0);
  t_liste_bezier lu;
  EXPECT_THROW(lu.Lire_Stream(s, kStamp, rtExtended), EReadError);
  // Unlike a refused count, a failure part way leaves the list partly filled, so a caller that
  // catches the error must not assume it is unchanged.
  EXPECT_EQ(lu.Count(), 1);  // the chain read before the damage stays
}

// A join is tried again with its own result: A-B takes B-C, and the end C of that longer chain
// then meets the end of D-C. Only direct neighbours are compared, and a closed chain joins nothing
// on either side.
TEST(BezierChainList, TouchingNeighboursJoinInOrderOrReversed) {
  struct Cas {
    const char* nom;
    std::unique_ptr<t_liste_bezier> liste;
    std::vector<std::vector<t_vect2>> attendu;
  };
  Cas cas[] = {
      // End on start, then end on end: appended, then appended reversed.
      {"A-B, B-C, D-C", Liste({{A, B}, {B, C}, {D, C}}), {{A, B, C, D}}},
      // Start on start: put in front reversed.
      {"B-A, B-C", Liste({{B, A}, {B, C}}), {{C, B, A}}},
      // Start on end: put in front in order.
      {"B-C, A-B", Liste({{B, C}, {A, B}}), {{A, B, C}}},
      {"closed, then touching", Liste({{A, B, C, A}, {A, E}}), {{A, B, C, A}, {A, E}}},
      {"touching, then closed", Liste({{E, A}, {A, B, C, A}}), {{E, A}, {A, B, C, A}}},
      {"separated by a third", Liste({{A, B}, {E, F}, {B, C}}), {{A, B}, {E, F}, {B, C}}},
      // Closed by the join: the next chain is not joined to it.
      {"closing join", Liste({{A, B, C}, {C, A}, {A, E}}), {{A, B, C, A}, {A, E}}},
      // No point moves: the joint is the second chain's start.
      {"within 1e-8", Liste({{A, B}, {{1, 5e-9f}, C}}), {{A, {1, 5e-9f}, C}}},
      {"beyond 1e-8", Liste({{A, B}, {{1, 2e-8f}, C}}), {{A, B}, {{1, 2e-8f}, C}}},
  };
  // Taken by non-const reference because joining alters the list held in the row.
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
    c.liste->FusionnerElementsJointifsConsecutifs();
    // Stops here on a wrong count, as the loop below uses the same index for the expected chains.
    ASSERT_EQ(c.liste->Count(), int32_t(c.attendu.size()));
    for (int32_t i = 0; i < c.liste->Count(); ++i) EXPECT_EQ(JointsChainList(*c.liste->get_element(i)), c.attendu[size_t(i)]);
  }
}

TEST(BezierChainList, JoinedChainKeepsTheFirstChainsProperties) {
  auto liste = Liste({{A, B}, {B, C}});
  t_bezier& a = *liste->get_element(0);
  a.SetBezierLayerIdent("A");
  a.SetWidth(2);
  a.SetCouleur({1, 2, 3});
  // The two chains select different ids, so a merged selection would show both 1 and 0. Only the
  // first chain's 1 may remain.
  a.ind_pt_select().ajouter(1);
  t_bezier& b = *liste->get_element(1);
  b.SetBezierLayerIdent("B");
  b.SetWidth(7);
  b.SetCouleur({9, 9, 9});
  b.ind_pt_select().ajouter(0);
  liste->FusionnerElementsJointifsConsecutifs();
  ASSERT_EQ(liste->Count(), 1);
  // Read from the list again after the join; the second chain is no longer an element of it.
  const t_bezier& joint = *liste->get_element(0);
  EXPECT_EQ(joint.BezierLayerIdent(), "A");
  EXPECT_EQ(joint.Width(), 2);
  EXPECT_EQ(joint.Couleur(), (t_coulRGB{1, 2, 3}));
  EXPECT_EQ(joint.f_ind_pt_select->Items(), std::vector<int32_t>{1});
}

// An empty chain has no ends to compare. It is neither removed nor looked past, so A-B and B-C
// stay apart although they share B.
TEST(BezierChainList, EmptyChainsAreSkippedWhenJoining) {
  auto liste = Liste({{A, B}});
  liste->ajouter_element(std::make_unique<t_bezier>());
  liste->ajouter_element(Polyligne({B, C}));
  liste->FusionnerElementsJointifsConsecutifs();
  EXPECT_EQ(liste->Count(), 3);
}

TEST(BezierChainList, ListVerbsCopiesAndCleaning) {
  // The repeated B gives the first chain three elements, the middle one of zero length.
  auto liste = Liste({{A, B, B, C}, {E, F}});
  liste->get_element(0)->ind_pt_select().ajouter(10);
  auto copie = t_liste_bezier::copie(*liste, true);
  ASSERT_EQ(copie->Count(), 2);
  // Different addresses with equal points: the elements are copied, not shared. The flag decides
  // whether the selection comes along.
  EXPECT_NE(copie->get_element(0), liste->get_element(0));
  EXPECT_EQ(PointsControle(*copie->get_element(0)), PointsControle(*liste->get_element(0)));
  EXPECT_EQ(copie->get_element(0)->ind_pt_select().Count(), 1);
  // The temporary list lives until the end of the full expression, so the selection can be read
  // through it here, but a pointer kept from it would dangle.
  EXPECT_EQ(t_liste_bezier::copie(*liste, false)->get_element(0)->ind_pt_select().Count(), 0);

  liste->SupprimerDoublons();
  // The zero-length element is absorbed, leaving A-B and B-C.
  EXPECT_EQ(liste->get_element(0)->Count(), 2);

  EXPECT_THROW(liste->get_element(2), EListError);
  EXPECT_THROW(liste->supprimer_element(2), EListError);
  // The second chain moves down to index 0.
  liste->supprimer_element(0);
  EXPECT_EQ(JointsChainList(*liste->get_element(0)), (std::vector<t_vect2>{E, F}));
  liste->vider();
  EXPECT_EQ(liste->Count(), 0);
}
