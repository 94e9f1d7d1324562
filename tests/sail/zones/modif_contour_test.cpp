// Outline modifications: creation, copies, the stream record and its gates, the node
// list with its difference walk, and the shortest-path ordering of points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/zones/rw_modifContour.h"

namespace modif_contour_test {

// Tests outline modifications without a real plan: the curve each one owns, its stream record, the
// list that holds them, the nodes that divide the outline, and the ordering of points along a
// shortest path. Plan and seam pointers are made-up addresses that the tests compare but do not
// dereference. Ecrire and Lire pass one record through a memory stream, so a test can compare its
// bytes, alter or cut them, and see how many stay unread. The path tests measure the result
// against an optimum computed separately for up to ten points, and against known shapes beyond
// that.
constexpr const char* kFutur = "01015000";

t_plan_de_coupe* Plan() { return reinterpret_cast<t_plan_de_coupe*>(0x40); }

std::vector<uint8_t> Ecrire(const t_modifContour& m, const t_chaine8& stamp, t_ReelTypeEnum rt) {
  TMemoryStream s;
  m.ecrire_sur_stream(s, stamp, rt);
  return s.Bytes();
}

// Reads one modification from the given bytes. If asked, pv_reste receives the number of bytes
// left after the record; when the reader throws, it is not written.
std::unique_ptr<t_modifContour> Lire(std::vector<uint8_t> octets, const t_chaine8& stamp, t_ReelTypeEnum rt,
                                     int64_t* pv_reste = nullptr) {
  TMemoryStream s;
  s.SetBytes(std::move(octets));
  auto m = t_modifContour::loadfromStream(Plan(), s, stamp, rt);
  if (pv_reste) *pv_reste = s.Size() - s.Position();
  return m;
}

TEST(ModifContour, CreateGivesTheCurveKindOnTheUnitChord) {
  struct {
    int32_t type;
    t_type_courbe attendu;
  } cas[] = {{0, parabolik}, {1, cubik}, {2, bezier}, {3, spolaire}, {4, parabolik}, {-1, parabolik}, {99, parabolik}};
  // Kinds 0 to 3 each pick a curve type, and the other values tried fall back to the parabolic
  // one. The stream reader is stricter and refuses tags such as 4 or -1.
  for (const auto& k : cas) {
    SCOPED_TRACE(k.type);
    t_modifContour m(Plan(), k.type);
    ASSERT_NE(m.courbe(), nullptr);
    EXPECT_EQ(m.courbe()->GetType_courbe(), k.attendu);
    // The chord runs from 0 to 1 with the depth along y, so the curve is relative to the chord
    // length and can be laid on an interval of another size.
    EXPECT_EQ(m.courbe()->Point1(), (t_vect3{0, 0, 0}));
    EXPECT_EQ(m.courbe()->Point2(), (t_vect3{1, 0, 0}));
    EXPECT_EQ(m.courbe()->vectdir(), (t_vect3{0, 1, 0}));
    EXPECT_FALSE(m.Active());
    EXPECT_EQ(m.ModeModifContour(), MODIF_CONTOUR_ENTRE_COUTURES_ZONE);
    EXPECT_EQ(m.Parent(), Plan());
  }
}

TEST(ModifContour, CopiesOwnTheirCurve) {
  t_modifContour m(Plan(), 0);
  static_cast<t_courbe_parabolik*>(m.courbe())->SetVa(0.2f);
  // Flag and mode are both moved off the values a new modification starts with, so a copy that
  // merely built a fresh one would fail.
  m.SetActive(true);
  m.SetModeModifContour(MODIF_CONTOUR_ENTRE_LATTES);
  auto c = m.get_copie();
  // Different curve objects with the same depth: the copy duplicates the curve, so changing one
  // modification leaves the other's curve alone.
  EXPECT_NE(c->courbe(), m.courbe());
  EXPECT_EQ(c->courbe()->Creux_a(0.5f), m.courbe()->Creux_a(0.5f));
  EXPECT_TRUE(c->Active());
  EXPECT_EQ(c->ModeModifContour(), MODIF_CONTOUR_ENTRE_LATTES);
  EXPECT_EQ(c->Parent(), Plan());
}

TEST(ModifContourStream, RoundTripForEachKindAtEachRealWidth) {
  for (int32_t type = 0; type <= 3; ++type) {
    for (t_ReelTypeEnum rt : {rtSingle, rtDouble, rtExtended}) {
      SCOPED_TRACE(testing::Message() << "kind " << type << " width " << int(rt));
      t_modifContour m(Plan(), type);
      if (type == 0) static_cast<t_courbe_parabolik*>(m.courbe())->SetVa(0.15f);
      if (type == 1) static_cast<t_courbe_cubik*>(m.courbe())->SetVa(-0.05f);
      m.f_active = true;
      m.f_modeModifContour = MODIF_CONTOUR_ENTRE_LATTES;
      const std::vector<uint8_t> octets = Ecrire(m, kFutur, rt);
      int32_t tag;
      // Copied byte by byte because the vector gives no typed access to its content; the record
      // opens with the curve kind as a 32-bit integer.
      std::copy_n(octets.begin(), 4, reinterpret_cast<uint8_t*>(&tag));
      EXPECT_EQ(tag, type);
      // Mode and active flag close the record.
      ASSERT_GE(octets.size(), 9u);
      // Four bytes for the mode, 0 meaning between battens, then one byte for the active flag.
      EXPECT_EQ((std::vector<uint8_t>(octets.end() - 5, octets.end())), (std::vector<uint8_t>{0, 0, 0, 0, 1}));
      int64_t reste = -1;
      auto lu = Lire(octets, kFutur, rt, &reste);
      EXPECT_EQ(reste, 0);
      EXPECT_EQ(lu->courbe()->GetType_courbe(), m.courbe()->GetType_courbe());
      // Compared at three positions, one off-centre on each side, so a curve that was mirrored or
      // lost its asymmetry would not pass on its middle depth alone.
      for (float t : {0.25f, 0.5f, 0.8f}) EXPECT_NEAR(lu->courbe()->Creux_a(t), m.courbe()->Creux_a(t), 1e-6);
      EXPECT_TRUE(lu->Active());
      EXPECT_EQ(lu->ModeModifContour(), MODIF_CONTOUR_ENTRE_LATTES);
      EXPECT_EQ(lu->Parent(), Plan());
      // Writing the reloaded object again must give identical bytes, which also catches fields the
      // depth samples do not reveal.
      EXPECT_EQ(Ecrire(*lu, kFutur, rt), octets);
    }
  }
}

TEST(ModifContourStream, OldStampsAndInactiveRecords) {
  // "23062003" has no mode nor flag: between battens, active. The writer still writes
  // them, so the reader leaves five bytes.
  t_modifContour m(Plan(), 0);
  // Flag and mode are set to the opposite of what the old stamp implies, so the values checked
  // below can only come from the reader's defaults.
  m.f_active = false;
  m.f_modeModifContour = MODIF_CONTOUR_ENTRE_COUTURES_ZONE;
  int64_t reste = -1;
  auto ancien = Lire(Ecrire(m, "23062003", rtSingle), "23062003", rtSingle, &reste);
  EXPECT_EQ(reste, 5);
  EXPECT_TRUE(ancien->Active());
  EXPECT_EQ(ancien->ModeModifContour(), MODIF_CONTOUR_ENTRE_LATTES);

  // An inactive record always comes back with the zone-seam mode.
  m.f_modeModifContour = MODIF_CONTOUR_ENTRE_LATTES;
  // The modification is still inactive here and is written with the mode between battens, so the
  // mode seen after reading was replaced on load.
  auto inactif = Lire(Ecrire(m, kFutur, rtSingle), kFutur, rtSingle, &reste);
  EXPECT_EQ(reste, 0);
  EXPECT_FALSE(inactif->Active());
  EXPECT_EQ(inactif->ModeModifContour(), MODIF_CONTOUR_ENTRE_COUTURES_ZONE);
}

TEST(ModifContourStream, BadInput) {
  t_modifContour m(Plan(), 1);
  const std::vector<uint8_t> bon = Ecrire(m, kFutur, rtSingle);
  for (int32_t tag : {4, 7, 12, -1, 1000}) {
    std::vector<uint8_t> o = bon;
    std::copy_n(reinterpret_cast<const uint8_t*>(&tag), 4, o.begin());
    EXPECT_THROW(Lire(o, kFutur, rtSingle), EReadError) << tag;
  }
  // Cut points: nothing at all, inside the 4-byte tag, further into the record, and just before
  // the final flag byte. Each must throw rather than return a half-read modification.
  for (size_t coupe : {size_t(0), size_t(3), size_t(10), bon.size() - 1}) {
    EXPECT_THROW(Lire(std::vector<uint8_t>(bon.begin(), bon.begin() + std::ptrdiff_t(coupe)), kFutur, rtSingle),
                 EReadError)
        << coupe;
  }
}

TEST(ListeModifContour, Verbs) {
  t_liste_modifContour l;
  l.ajouter(std::make_unique<t_modifContour>(Plan(), 0));
  l.ajouter(std::make_unique<t_modifContour>(Plan(), 1));
  l.inserer(1, std::make_unique<t_modifContour>(Plan(), 2));
  // An insertion index past the end appends: 9 on a list of three puts the new element at index 3.
  l.inserer(9, std::make_unique<t_modifContour>(Plan(), 3));
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l.get_element(1)->courbe()->GetType_courbe(), bezier);
  EXPECT_EQ(l.get_element(3)->courbe()->GetType_courbe(), spolaire);
  l.invalider();
  l.supprimer(0);
  EXPECT_EQ(l.get_element(0)->courbe()->GetType_courbe(), bezier);
  // Three elements remain, so index 3 is just past the end. This list throws there, whereas the
  // link list returns null.
  EXPECT_THROW(l.get_element(3), EListError);
  l.vider();
  EXPECT_EQ(l.Count(), 0);
}

// ---- Nodes

t_couture* Couture(intptr_t k) { return reinterpret_cast<t_couture*>(0x1000 + 0x10 * k); }

// A corner node has type 1, no seam and -1 as its end number. Its x equals its outline index,
// which makes the expected points easy to read.
void AjouterCoin(t_liste_NoeudModifContour& l, int32_t indice, int32_t numero) {
  l.AjouterNoeudModifContour(indice, numero, -1, 1, {float(indice), 0}, {float(indice), 0}, nullptr, 1.5707964f, 0,
                             0);
}

// A seam node has type 0 and sits halfway along its segment, at x = indice + 0.5. Only end 0 gets
// a half-width, 0.01, so the two ends of one seam differ in more than their number.
void AjouterLatte(t_liste_NoeudModifContour& l, int32_t indice, int32_t elem, int32_t bout) {
  l.AjouterNoeudModifContour(indice, elem, bout, 0, {float(indice) + 0.5f, 1}, {float(indice) + 0.5f, 1},
                             Couture(elem), 1.2f, bout == 0 ? 0.01f : 0, 0.5f);
}

TEST(NoeudsModifContour, ListVerbs) {
  t_liste_NoeudModifContour l;
  AjouterCoin(l, 0, 0);
  AjouterLatte(l, 3, 2, 0);
  AjouterCoin(l, 3, 1);
  AjouterCoin(l, 3, 2);
  ASSERT_EQ(l.Count(), 4);
  const t_NoeudModifContour n = l.get_NoeudMC(1);
  EXPECT_EQ(n.indicePointAv, 3);
  EXPECT_EQ(n.ElemMC, Couture(2));
  EXPECT_EQ(n.demiLargeurElemMC, 0.01f);
  EXPECT_EQ(n.Point2dMCDecale, n.Point2dMC);
  // These corners carry numbers 1 and 2 but share outline index 3: it is the place on the outline
  // that decides, not the corner number.
  EXPECT_TRUE(l.SameCorner(2, 3));
  EXPECT_FALSE(l.SameCorner(1, 2));  // a seam node is no corner
  EXPECT_FALSE(l.SameCorner(0, 2));
  // The lookup needs element number, end and type to match together. Seam 2 has only its end 0 in
  // the list, so asking for its end 1 gives -1, while corner 2 is told apart from it by end -1 and
  // type 1.
  EXPECT_EQ(l.RetourneIndiceNoeudModifContour(2, 0, 0), 1);
  EXPECT_EQ(l.RetourneIndiceNoeudModifContour(2, -1, 1), 3);
  EXPECT_EQ(l.RetourneIndiceNoeudModifContour(2, 1, 0), -1);

  auto poly = l.ExportPoly2DMC();
  ASSERT_EQ(poly->Count(), 4);
  EXPECT_EQ(poly->get_element(1), (t_vect2{3.5f, 1}));

  auto copie = t_liste_NoeudModifContour::copie(l);
  t_NoeudModifContour m = n;
  m.indicePointAv = 7;
  copie->set_NoeudMC(1, m);
  // The copy holds four nodes, so index 10 appends and the count becomes 5, without filling the
  // gap.
  copie->set_NoeudMC(10, m);  // past the end: appends
  EXPECT_EQ(copie->Count(), 5);
  EXPECT_EQ(l.get_NoeudMC(1).indicePointAv, 3);
  copie->supprimer_Noeud(0);
  EXPECT_EQ(copie->get_NoeudMC(0).indicePointAv, 7);
  // Removing node 0 left four nodes, so the added one lands at index 4, which is the value
  // returned.
  EXPECT_EQ(copie->AjouterNMC(n), 4);
  copie->vider();
  EXPECT_EQ(copie->Count(), 0);
}

TEST(NoeudsModifContour, FindIndicesDifference) {
  t_liste_NoeudModifContour reference;
  for (int32_t k = 0; k < 5; ++k) AjouterCoin(reference, 10 * k, k);
  AjouterLatte(reference, 15, 0, 0);  // a slide already there, last in this made-up list

  // Starting from 7 proves that both results are written even when the lists are equal.
  int32_t i0 = 7, i1 = 7;
  t_liste_NoeudModifContour::copie(reference)->findIndicesDifference(reference, i0, i1);
  EXPECT_EQ(i0, -1);
  EXPECT_EQ(i1, -1);

  // A full batten adds its start node on the leech and its end node on the luff.
  t_liste_NoeudModifContour avecLatte;
  AjouterCoin(avecLatte, 0, 0);
  AjouterLatte(avecLatte, 5, 4, 0);
  AjouterCoin(avecLatte, 10, 1);
  AjouterCoin(avecLatte, 20, 2);
  AjouterLatte(avecLatte, 25, 4, 1);
  AjouterCoin(avecLatte, 30, 3);
  AjouterCoin(avecLatte, 40, 4);
  AjouterLatte(avecLatte, 15, 0, 0);
  avecLatte.findIndicesDifference(reference, i0, i1);
  // At position 1 the batten start (index 5) faces corner 1 of the reference: the first
  // difference.
  EXPECT_EQ(i0, 1);
  // Past the added start node the walk compares the longer list one place ahead. The batten's end,
  // fifth in that list at position 4, then faces corner 3 at position 3 of the reference, and 3 is
  // what is reported.
  EXPECT_EQ(i1, 3);

  // One mismatch only (the last node swapped for another seam's): the second stays -1.
  t_liste_NoeudModifContour uneDiff = *t_liste_NoeudModifContour::copie(reference);
  uneDiff.set_NoeudMC(5, avecLatte.get_NoeudMC(1));
  uneDiff.findIndicesDifference(reference, i0, i1);
  EXPECT_EQ(i0, 5);
  EXPECT_EQ(i1, -1);
}

// ---- Shortest path

std::vector<t_vect3> Points(const t_liste_vect3& l) { return l.Items(); }

// Length of the route from start through the points in the given order to the end; with no points
// it is the straight distance.
double Longueur(const t_vect3& debut, const std::vector<t_vect3>& pts, const t_vect3& fin) {
  double l = 0;
  t_vect3 courant = debut;
  for (const t_vect3& p : pts) {
    l += std::sqrt(double(distance_carre_3d(courant, p)));
    courant = p;
  }
  return l + std::sqrt(double(distance_carre_3d(courant, fin)));
}

double D(const t_vect3& a, const t_vect3& b) { return std::sqrt(double(distance_carre_3d(a, b))); }

// Shortest start -> all points -> end over subsets (Held-Karp).
double OptimumProgrammationDynamique(const t_vect3& debut, const std::vector<t_vect3>& pts, const t_vect3& fin) {
  const size_t n = pts.size();
  const double inf = std::numeric_limits<double>::infinity();
  // best[m][k] is the shortest route from the start through exactly the points whose bits are set
  // in m, ending at point k. For ten points that is 1024 × 10 entries, far fewer than the
  // 3,628,800 orders.
  std::vector<std::vector<double>> best(size_t(1) << n, std::vector<double>(n, inf));
  for (size_t k = 0; k < n; ++k) best[size_t(1) << k][k] = D(debut, pts[k]);
  // Adding a point sets a bit and so gives a larger m. Going through m in rising order therefore
  // finishes each entry before it is extended.
  for (size_t m = 1; m < (size_t(1) << n); ++m)
    for (size_t k = 0; k < n; ++k) {
      // Skips the states where k is not among the visited points, or where no route has reached it
      // yet.
      if (!(m & (size_t(1) << k)) || best[m][k] == inf) continue;
      for (size_t j = 0; j < n; ++j) {
        if (m & (size_t(1) << j)) continue;
        const size_t mj = m | (size_t(1) << j);
        best[mj][j] = std::min(best[mj][j], best[m][k] + D(pts[k], pts[j]));
      }
    }
  double r = inf;
  // The last leg to the end point belongs in the choice: the cheapest route through all points may
  // stop far from it.
  for (size_t k = 0; k < n; ++k) r = std::min(r, best[(size_t(1) << n) - 1][k] + D(pts[k], fin));
  return r;
}

std::vector<t_vect3> Aleatoires(uint32_t graine, int32_t n) {
  std::mt19937 gen(graine);
  std::uniform_real_distribution<float> u(0, 10);
  std::vector<t_vect3> pts;
  // Braced values are evaluated left to right, so x, y and z take successive draws in that order.
  // The factor 0.2 keeps heights under about 2, a rather flat cloud.
  for (int32_t k = 0; k < n; ++k) pts.push_back({u(gen), u(gen), u(gen) * 0.2f});
  return pts;
}

// Takes its arguments by value so that sorting leaves the callers' orders intact. The comparison
// is exact, since ordering may move points but not alter, drop or repeat them.
bool EstPermutation(std::vector<t_vect3> a, std::vector<t_vect3> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

TEST(CheminMinimal, ExactUpToTenPoints) {
  const t_vect3 debut{0, 0, 0}, fin{10, 10, 0};
  for (uint32_t graine : {1u, 2u, 3u}) {
    SCOPED_TRACE(graine);
    // Eight points: every order tried.
    std::vector<t_vect3> huit = Aleatoires(graine, 8);
    std::vector<t_vect3> perm = huit;
    // next_permutation stops after the last order in sorted sequence, so starting from the sorted
    // one is what makes it visit them all: 8! = 40320 routes.
    std::sort(perm.begin(), perm.end());
    double force = std::numeric_limits<double>::infinity();
    do force = std::min(force, Longueur(debut, perm, fin));
    while (std::next_permutation(perm.begin(), perm.end()));
    t_liste_vect3 l8;
    for (const t_vect3& p : huit) l8.ajouter(p);
    EXPECT_TRUE(OrdonnerPointsCheminMinimal(debut, fin, l8, true));
    EXPECT_TRUE(EstPermutation(Points(l8), huit));
    // Lengths are compared instead of orders, because two different orders can be equally short.
    EXPECT_NEAR(Longueur(debut, Points(l8), fin), force, 1e-4);

    std::vector<t_vect3> dix = Aleatoires(graine + 100, 10);
    t_liste_vect3 l10;
    for (const t_vect3& p : dix) l10.ajouter(p);
    OrdonnerPointsCheminMinimal(debut, fin, l10, true);
    EXPECT_TRUE(EstPermutation(Points(l10), dix));
    EXPECT_NEAR(Longueur(debut, Points(l10), fin), OptimumProgrammationDynamique(debut, dix, fin), 1e-4);
  }
}

TEST(CheminMinimal, BackwardsReversesTheOrder) {
  const t_vect3 debut{0, 0, 0}, fin{10, 0, 0};
  // Four points take the exact search and twelve the heuristic, so both paths must honour the
  // direction flag.
  for (int32_t n : {4, 12}) {
    SCOPED_TRACE(n);
    std::vector<t_vect3> pts = Aleatoires(7, n);
    t_liste_vect3 avant, arriere;
    for (const t_vect3& p : pts) {
      avant.ajouter(p);
      arriere.ajouter(p);
    }
    EXPECT_TRUE(OrdonnerPointsCheminMinimal(debut, fin, avant, true));
    EXPECT_TRUE(OrdonnerPointsCheminMinimal(debut, fin, arriere, false));
    std::vector<t_vect3> inverse = Points(arriere);
    std::reverse(inverse.begin(), inverse.end());
    // The backward result is the forward order read from the far end, compared point by point and
    // not just by length.
    EXPECT_EQ(inverse, Points(avant));
  }
  t_liste_vect3 vide;
  // No points to order counts as success and leaves the list empty.
  EXPECT_TRUE(OrdonnerPointsCheminMinimal(debut, fin, vide, true));
  EXPECT_EQ(vide.Count(), 0);
}

TEST(CheminMinimal, HeuristicBeyondTenPoints) {
  const t_vect3 debut{0, 0, 0}, fin{12, 0, 0};
  for (uint32_t graine : {4u, 5u, 6u}) {
    // Eleven is the first size past the exact search. For random points only completeness is
    // checked, as the heuristic does not promise the shortest route.
    std::vector<t_vect3> pts = Aleatoires(graine, 11);
    t_liste_vect3 l;
    for (const t_vect3& p : pts) l.ajouter(p);
    EXPECT_TRUE(OrdonnerPointsCheminMinimal(debut, fin, l, true));
    EXPECT_TRUE(EstPermutation(Points(l), pts)) << graine;
  }
  // Points on the start-end line, shuffled, come back in their order along it.
  std::vector<t_vect3> ligne;
  // With the start at x = 0 and the end at x = 12, going through 1 to 11 in order has length 12;
  // any other order doubles back and is longer, so the result can be compared exactly.
  for (int32_t k = 1; k <= 11; ++k) ligne.push_back({float(k), 0, 0});
  std::vector<t_vect3> melange = ligne;
  std::shuffle(melange.begin(), melange.end(), std::mt19937(3));
  t_liste_vect3 l;
  for (const t_vect3& p : melange) l.ajouter(p);
  OrdonnerPointsCheminMinimal(debut, fin, l, true);
  EXPECT_EQ(Points(l), ligne);
  // A square-ish loop in a tilted plane: the heuristic stays near the optimum route.
  std::vector<t_vect3> boucle;
  for (int32_t k = 0; k < 12; ++k) {
    // The angle runs from 0 to pi over twelve points, tracing half an ellipse. At k = 0 the point
    // is the start itself, and at k = 11 it is the end (12, 0, 0) up to rounding.
    const double a = 3.14159265358979 * k / 11;
    boucle.push_back({float(6 - 6 * std::cos(a)), float(4 * std::sin(a)), float(2 * std::sin(a))});
  }
  // Keeps the order along the arc before shuffling, as the reference route for the length below.
  std::vector<t_vect3> attendu = boucle;
  std::shuffle(boucle.begin(), boucle.end(), std::mt19937(9));
  t_liste_vect3 lb;
  for (const t_vect3& p : boucle) lb.ajouter(p);
  OrdonnerPointsCheminMinimal(debut, fin, lb, true);
  EXPECT_NEAR(Longueur(debut, Points(lb), fin), Longueur(debut, attendu, fin), 1e-4);
}

}  // namespace modif_contour_test
