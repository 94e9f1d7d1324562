// Seam ends, marking indices and the seam-to-seam adjustment of a developed panel.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_2d.h"
#include "sail/flat/mizaplat.h"
#include "mizaplat_fixtures.h"

namespace mizaplat_coutures_test {

using namespace mizaplat_test;

namespace {

constexpr float kTol = 1e-5f;

// Compares each component on its own, so the error allowed along a diagonal is slightly larger
// than tol. A tol of 0 demands exact equality, which the tests use for points that must not have
// moved at all.
void expectProche(const t_vect2& obtenu, const t_vect2& attendu, float tol = kTol) {
  EXPECT_NEAR(obtenu[0], attendu[0], tol);
  EXPECT_NEAR(obtenu[1], attendu[1], tol);
}

// ---- Seam ends ----

// A closed outline whose seam 1 runs along +x from vertex 0 to vertex m + 1, turning by
// 30 degrees at vertex `coude` (0: nowhere), then back along a top edge of more vertices,
// so that the seam is the shorter way round.
std::unique_ptr<t_polygone_2d> contourCouture(int32_t m, int32_t coude) {
  // With m = 3 the seam takes vertices 0 to 4 and the top edge vertices 5 to 12, followed by a
  // closing copy of vertex 0. The seam's ends are then 4 edges apart one way and 9 the other.
  auto C = std::make_unique<t_polygone_2d>();
  t_vect2 p{0, 0}, d{1, 0};
  for (int32_t i = 0; i <= m + 1; ++i) {
    C->Ajouter(p);
    // The turn applies after vertex i is added, so the bend sits at `coude` itself and the next
    // edge is the first to slope. With 0 the whole seam slopes from its first edge and stays
    // straight, hence no corner along it.
    if (i == coude) d = {std::cos(-0.5236f), std::sin(-0.5236f)};
    p = {p[0] + d[0], p[1] + d[1]};
  }
  const t_vect2 dernier = C->dernier();
  // Evenly spaced from above the seam's end (j = 0) back to x = 0 (j = m + 4). Dividing by the
  // last j makes the final vertex land above the start.
  for (int32_t j = 0; j <= m + 4; ++j) C->Ajouter({dernier[0] * (1 - float(j) / float(m + 4)), 20});
  C->Ajouter(C->premier());
  return C;
}

// A context ready for CalculerExtremitesCoutures alone: the outline and the seam positions are
// written by hand instead of being developed from the mesh, so a test knows the index of every
// vertex in advance.
struct Extremites {
  t_mizaplat miz{maillageDeRangees(bandePlane(2), {2, 2, 2})};
  t_contexteDeveloppement ctx;

  // The seam-1 start at vertex 0, its middle at iM, its end at m + 1; seam 2 along the
  // top edge. Zone 1 of 3 keeps the edge snap out.
  Extremites(int32_t m, int32_t coude, int32_t iM) {
    ctx.z = 1;
    ctx.avecInfoCoutures = true;
    ctx.infoCoutures.RecouCouture1 = 100;  // every vertex within reach
    ctx.laize = t_ImageBase::create();
    ctx.contourAPlat = contourCouture(m, coude);
    const t_polygone_2d& C = *ctx.contourAPlat;
    // Order: start, middle and end of seam 1, then the same for seam 2, matching iD1, iM1, iF1,
    // iD2, iM2, iF2. Seam 2's start and middle share vertex m + 2.
    ctx.posCoutures = {C.get_element(0), C.get_element(iM), C.get_element(m + 1),
                       C.get_element(m + 2), C.get_element(m + 2), C.get_element(m + 3)};
  }
};

TEST(MizaplatExtremites, TheSearchReachGrowsWithThePointsBetweenTheEnds) {
  struct Cas {
    int32_t m, coude, debutAttendu;
  };
  const Cas cas[] = {
      {3, 2, 2},   // 3 points between the ends: 2 steps
      {3, 3, 0},   // … not 3
      {10, 3, 3},  // 10 points between: 3 steps
      {10, 4, 0},
  };
  for (const Cas& c : cas) {
    Extremites e(c.m, c.coude, 1);
    e.miz.CalculerExtremitesCoutures(e.ctx);
    // A corner within reach pulls the seam's start from vertex 0 onto it; one step too far and the
    // start stays at 0. Each pair of cases brackets the reach from both sides.
    EXPECT_EQ(e.ctx.laize->f_points_coutures.point1_bas, c.debutAttendu) << c.m << " " << c.coude;
  }
}

// Same outline as the first case above, where the corner at vertex 2 attracts the start. Here the
// ends must stay on their nearest vertices, 0 and m + 1 = 4.
TEST(MizaplatExtremites, DelimitationTypeOneSkipsTheCornerSearch) {
  Extremites e(3, 2, 1);
  e.ctx.typeDelimitation = 1;
  e.miz.CalculerExtremitesCoutures(e.ctx);
  EXPECT_EQ(e.ctx.laize->f_points_coutures.point1_bas, 0);
  EXPECT_EQ(e.ctx.laize->f_points_coutures.point2_bas, 4);
  EXPECT_EQ(e.ctx.laize->f_points_coutures.pointmid_bas, 1);
}

// A middle may not share a vertex with an end of its seam. With m = 6 the seam covers vertices 0
// to 7, so a middle at 0 becomes 1 and a middle at 7 becomes 6. The seam is straight, so no corner
// shifts the ends.
TEST(MizaplatExtremites, AMiddleLaidAtTheStartMovesOneVertexTowardsTheEnd) {
  Extremites e(6, 0, 0);
  e.miz.CalculerExtremitesCoutures(e.ctx);
  EXPECT_EQ(e.ctx.laize->f_points_coutures.pointmid_bas, 1);
  Extremites f(6, 0, 7);  // laid at the end: one back
  f.miz.CalculerExtremitesCoutures(f.ctx);
  EXPECT_EQ(f.ctx.laize->f_points_coutures.pointmid_bas, 6);
}

TEST(MizaplatExtremites, WithoutSeamInfoThePanelKeepsItsIndices) {
  Extremites e(3, 2, 1);
  e.ctx.avecInfoCoutures = false;
  // Arbitrary distinct values: a write to any one of the six would show in the comparison below.
  e.ctx.laize->f_points_coutures = {5, 6, 7, 8, 9, 10};
  e.miz.CalculerExtremitesCoutures(e.ctx);
  EXPECT_EQ(e.ctx.laize->f_points_coutures, (t_indice_points_coutures{5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(e.ctx.laize->f_indicePosMarquage, -1);
}

TEST(MizaplatExtremites, NearestVerticesMatchAFullPass) {
  // The seam ends start on the first outline vertex nearest each position (the closing
  // vertex left out), as a full pass finds it: outlines of a few boxes of vertices and
  // their odd remainders, with repeated vertices (the first one wins), NaN vertices at a
  // box start and inside one, positions on vertices, between them, far away and NaN, and
  // every kind of previous result. Type 1 keeps the corner search out.
  uint32_t graine = 4242;
  // A congruential generator with a fixed seed, so each run sees the same cases. The unsigned
  // product wraps modulo 2^32, and the upper 24 bits divided by 2^24 fit a float exactly, giving
  // values from 0 up to but not including 1.
  auto aleatoire = [&graine] {
    graine = graine * 1664525u + 1013904223u;
    return float(graine >> 8) / float(1u << 24);
  };
  const float nan = std::nanf("");
  int32_t cas = 0;
  for (const int32_t nb : {1, 2, 15, 16, 17, 31, 33, 50, 129}) {
    for (int32_t forme = 0; forme < 3; ++forme) {
      std::vector<t_vect2> sommets;
      for (int32_t i = 0; i < nb; ++i) {
        const double t = 6.283 * i / nb;
        // A wavy radius between 4.2 and 6.1 with some noise, so that two different vertices are
        // unlikely to be equally near a position.
        const double r = 5 + 0.8 * std::sin(5 * t + forme) + 0.3 * aleatoire();
        sommets.push_back({float(r * std::cos(t)), float(r * std::sin(t))});
      }
      // For nb = 17, vertex 15 becomes a copy of vertex 1: a position there is equally near both,
      // and the lower index must win.
      if (nb > 3) sommets[size_t(nb - 2)] = sommets[1];  // the same vertex twice
      if (nb > 5) sommets[3] = sommets[2];               // a repeated neighbour
      if (forme == 1 && nb > 16) sommets[16] = {nan, sommets[16][1]};
      // With nb = 1 this wipes out the only vertex, so no distance compares as smaller and the
      // previous indices must survive.
      if (forme == 2) sommets[size_t(nb / 2)] = {nan, nan};
      for (int32_t essai = 0; essai < 6; ++essai) {
        // Only the surrounding context is wanted here; the outline and the six positions are
        // replaced below.
        Extremites e(3, 0, 1);
        e.ctx.typeDelimitation = 1;
        auto C = std::make_unique<t_polygone_2d>();
        for (const t_vect2& p : sommets) C->Ajouter(p);
        C->Ajouter(sommets[0]);
        for (t_vect2& pos : e.ctx.posCoutures) {
          const float choix = aleatoire();
          const t_vect2& s = sommets[size_t(aleatoire() * float(nb)) % size_t(nb)];
          // Four in ten positions sit on a vertex, four in ten within 0.25 of one on each axis,
          // one in ten far off and one in ten has a NaN coordinate.
          if (choix < 0.4f)
            pos = s;
          else if (choix < 0.8f)
            pos = {s[0] + 0.5f * (aleatoire() - 0.5f), s[1] + 0.5f * (aleatoire() - 0.5f)};
          else if (choix < 0.9f)
            pos = {1e3f * aleatoire(), -1e3f};
          else
            pos = {nan, 0};
        }
        int32_t* indices[6] = {&e.ctx.iD1, &e.ctx.iM1, &e.ctx.iF1, &e.ctx.iD2, &e.ctx.iM2, &e.ctx.iF2};
        int32_t attendus[6];
        for (int32_t j = 0; j < 6; ++j) {
          const float choix = aleatoire();
          *indices[j] = choix < 0.2f ? -1 : choix < 0.3f ? nb : int32_t(aleatoire() * float(nb)) % nb;
          // The expected index starts as the previous one, be it -1, nb (the closing vertex) or an
          // ordinary vertex, because a search that finds nothing must leave it alone.
          attendus[j] = *indices[j];
          float meilleur = 1e20f;
          for (int32_t i = 0; i < nb; ++i) {
            const float d = distance_carre_2d(C->get_element(i), e.ctx.posCoutures[size_t(j)]);
            // The strict comparison keeps the first of equally near vertices and is false for NaN,
            // which rules out NaN vertices and NaN positions without a separate test.
            if (d < meilleur) {
              meilleur = d;
              attendus[j] = i;
            }
          }
        }
        // The outline is handed over only now, since the reference pass above still reads it
        // through C, which is null after the move.
        e.ctx.contourAPlat = std::move(C);
        e.miz.CalculerExtremitesCoutures(e.ctx);
        for (int32_t j = 0; j < 6; ++j) EXPECT_EQ(*indices[j], attendus[j]) << nb << " " << forme << " " << j;
        ++cas;
      }
    }
  }
  // 9 sizes × 3 shapes × 6 tries; guards against a loop that silently runs fewer cases.
  EXPECT_EQ(cas, 162);
}

// ---- Markings ----

std::unique_ptr<t_3dAdevelopper> maillageAvecCoutures(const std::vector<int32_t>& zones) {
  std::vector<Rangee> rangees = bandePlane(4);
  int32_t nbRangees = 0;
  for (int32_t z : zones) nbRangees += z;
  // bandePlane gives two rows; further ones copy the last row 1 lower in y. Zones {2, 2} thus need
  // two more rows, {2} none.
  while (int32_t(rangees.size()) < nbRangees) {
    Rangee suivante;
    for (const t_vect3& p : rangees.back()) suivante.push_back({p[0], p[1] - 1.0f, 0});
    rangees.push_back(suivante);
  }
  auto m = maillageDeRangees(rangees, zones);
  // A zone of n rows bounds n - 1 panels, so each zone takes one off the row count: {2, 2} gives 4
  // - 2 = 2 panels.
  const int32_t nbPanneaux = nbRangees - int32_t(zones.size());
  for (int32_t p = 0, r = 0; p < nbPanneaux; ++p, ++r) {
    // With {2, 2}, panel 0 uses rows 0 and 1, and panel 1 skips to rows 2 and 3. Only the boundary
    // after the first zone is skipped, so `zones` must hold one or two entries.
    if (p == zones[0] - 1) ++r;  // the first zone's last row bounds no panel
    t_info_coutures ic;
    // Seam 1 along row r + 1 (B), seam 2 along row r (A).
    ic.indiceNoeudDebutCouture1 = numeroNoeud(*m, r + 1, 3);
    ic.indiceNoeudMidCouture1 = numeroNoeud(*m, r + 1, 2);
    ic.indiceNoeudFinCouture1 = numeroNoeud(*m, r + 1, 1);
    ic.indiceNoeudDebutCouture2 = numeroNoeud(*m, r, 0);
    ic.indiceNoeudMidCouture2 = numeroNoeud(*m, r, 1);
    ic.indiceNoeudFinCouture2 = numeroNoeud(*m, r, 3);
    m->f_info_coutures.ajouter(ic);
  }
  return m;
}

TEST(MizaplatMarquage, OneZoneMarksAlongSeamTwo) {
  auto miz = t_mizaplat::create(maillageAvecCoutures({2}));
  miz->Developpe(false, 0.0349f, false);
  const t_ImageBase& l = *miz->get_element(0);
  const t_indice_points_coutures& pc = l.f_points_coutures;
  // Distinct ends first: if both fell on one vertex, the two checks below could not tell position
  // from direction.
  EXPECT_NE(pc.point1_haut, pc.point2_haut);
  EXPECT_EQ(l.f_indicePosMarquage, pc.point1_haut);
  EXPECT_EQ(l.f_indiceDirMarquage, pc.point2_haut);
  EXPECT_TRUE(l.f_MarquageOk);
  EXPECT_FALSE(l.f_Marquage2Ok);
}

// Here the first marking takes the seam 1 indices (bas) and the second those of seam 2 (haut),
// whereas a single unforced zone puts seam 2 in the first marking and leaves the second unset.
TEST(MizaplatMarquage, ForcedOrTwoZonesSetBothMarkings) {
  struct Cas {
    std::vector<int32_t> zones;
    bool force;
  };
  for (const Cas& c : {Cas{{2}, true}, Cas{{2, 2}, false}}) {
    auto miz = t_mizaplat::create(maillageAvecCoutures(c.zones));
    miz->Developpe(false, 0.0349f, c.force);
    // Each zone has two rows, hence one panel. The check stops the test before the loop if the
    // count is wrong.
    ASSERT_EQ(miz->Nb_laizes(), int32_t(c.zones.size()));
    for (int32_t i = 0; i < miz->Nb_laizes(); ++i) {
      const t_ImageBase& l = *miz->get_element(i);
      const t_indice_points_coutures& pc = l.f_points_coutures;
      EXPECT_EQ(l.f_indicePosMarquage, pc.point1_bas);
      EXPECT_EQ(l.f_indiceDirMarquage, pc.point2_bas);
      EXPECT_EQ(l.f_indicePosMarquage2, pc.point1_haut);
      EXPECT_EQ(l.f_indiceDirMarquage2, pc.point2_haut);
      EXPECT_TRUE(l.f_MarquageOk);
      EXPECT_TRUE(l.f_Marquage2Ok);
    }
  }
}

TEST(MizaplatMarquage, SeamEndsLieOnTheSeamsRows) {
  auto miz = t_mizaplat::create(maillageAvecCoutures({2}));
  miz->Developpe(false, 0.0349f, false);
  const t_indice_points_coutures& pc = miz->get_element(0)->f_points_coutures;
  // Outline: B′0, A′0 … A′3 (1 … 4), B′3 … B′0 (5 … 8).
  EXPECT_EQ(pc.pointmid_haut, 2);
  EXPECT_EQ(pc.pointmid_bas, 6);
  for (int32_t i : {pc.point1_haut, pc.point2_haut}) EXPECT_TRUE(i >= 1 && i <= 4) << i;
  for (int32_t i : {pc.point1_bas, pc.point2_bas}) EXPECT_TRUE(i >= 5 && i <= 8) << i;
}

// ---- Seam-to-seam adjustment ----

// Outline (0,0) (1,0) (2,0) (3,0) (4,0) (4,1) (0,1).
std::unique_ptr<t_ImageBase> rectangleDecoupe() {
  // Seven points of type 1 and mode 1, without a closing copy of the first; indices in the tests
  // below refer to this order.
  auto l = t_ImageBase::create();
  for (t_vect2 p : {t_vect2{0, 0}, t_vect2{1, 0}, t_vect2{2, 0}, t_vect2{3, 0}, t_vect2{4, 0}, t_vect2{4, 1},
                    t_vect2{0, 1}})
    l->Ajoute(1, 1, p[0], p[1]);
  return l;
}

// A hump on a chord of length 2 along x, 0.3 high at mid-chord. The chord is as long as the
// stretch between vertices 1 and 3 of rectangleDecoupe, so the shape applies there without
// scaling.
t_polygone_2d modeleBosse() {
  t_polygone_2d M;
  for (t_vect2 p : {t_vect2{0, 0}, t_vect2{0.5f, 0.2f}, t_vect2{1, 0.3f}, t_vect2{1.5f, 0.2f}, t_vect2{2, 0}})
    M.Ajouter(p);
  return M;
}

std::vector<t_vect2> points(const t_liste_vect2& l) { return l.Items(); }

TEST(MizaplatSeamToSeam, ATwoPointModelChangesNothing) {
  auto l = rectangleDecoupe();
  t_polygone_2d M;
  M.Ajouter({0, 0});
  M.Ajouter({2, 0.5f});
  t_liste_vect2 avant, apres;
  l->AjustementContourSeamToSeamPlus({1, 0}, {3, 0}, {4, 1}, {4, 1}, M, avant, apres);
  EXPECT_EQ(avant.Count(), 0);
  EXPECT_EQ(apres.Count(), 0);
  expectProche(l->get_pointXY(2), {2, 0}, 0);
}

TEST(MizaplatSeamToSeam, TheStretchBetweenTheExtVerticesTakesTheModelsShape) {
  auto l = rectangleDecoupe();
  t_liste_vect2 avant, apres;
  // The reference (4, 1) lies outside the range 1 → 3: the stretch runs forward.
  l->AjustementContourSeamToSeamPlus({1.1f, 0.05f}, {2.95f, 0}, {4, 1}, {4, 1}, modeleBosse(), avant, apres);
  // The positions passed in are slightly off, yet the stretch starts and ends on the nearest
  // outline vertices, (1, 0) and (3, 0).
  EXPECT_EQ(points(avant), (std::vector<t_vect2>{{1, 0}, {2, 0}, {3, 0}}));
  ASSERT_EQ(apres.Count(), 3);
  expectProche(l->get_pointXY(1), {1, 0});
  // Vertex 2 lies halfway along the stretch, so it takes the height of the model's middle point,
  // (1, 0.3), while the two ends stay put.
  expectProche(l->get_pointXY(2), {2, 0.3f});
  expectProche(l->get_pointXY(3), {3, 0});
  for (int32_t i = 0; i < 3; ++i) expectProche(apres.get_element(i), l->get_pointXY(1 + i));
  for (int32_t i : {0, 4, 5, 6}) EXPECT_EQ(l->get_element(i).Tipe, 1);
  expectProche(l->get_pointXY(5), {4, 1}, 0);
}

TEST(MizaplatSeamToSeam, AReferenceInsideTheRangeGivesTheBackwardStretch) {
  auto l = rectangleDecoupe();
  t_liste_vect2 avant, apres;
  // r0 is e0, so r1 = (2, 0), inside the range 1 → 3.
  l->AjustementContourSeamToSeamPlus({1, 0}, {3, 0}, {1, 0}, {2, 0}, modeleBosse(), avant, apres);
  // Vertices 1, 0, 6, 5, 4, 3: the walk goes down through index 0 and wraps to the last point of
  // the outline.
  EXPECT_EQ(points(avant), (std::vector<t_vect2>{{1, 0}, {0, 0}, {0, 1}, {4, 1}, {4, 0}, {3, 0}}));
  EXPECT_EQ(apres.Count(), 6);
  expectProche(l->get_pointXY(2), {2, 0}, 0);  // off the stretch
}

TEST(MizaplatSeamToSeam, KeptPositionsFollowTheMovedPoints) {
  t_mizaplat miz(maillageDeRangees(bandePlane(2), {2}));
  t_contexteDeveloppement ctx;
  ctx.laize = rectangleDecoupe();
  t_info_seamToSeamPlus info0, info1;
  info0.PolyAPlat = std::make_unique<t_polygone_2d>(modeleBosse());
  // The second info must still be present, since the adjustment needs both; its empty model leaves
  // the first one's result as it is.
  info1.PolyAPlat = std::make_unique<t_polygone_2d>();  // empty: nothing from it
  ctx.seamToSeam[0] = &info0;
  ctx.seamToSeam[1] = &info1;
  ctx.posSeamToSeam[0] = {t_vect2{1, 0}, t_vect2{3, 0}, t_vect2{4, 1}, t_vect2{4, 1}};
  ctx.posSeamToSeam[1] = {t_vect2{1, 0}, t_vect2{3, 0}, t_vect2{4, 1}, t_vect2{4, 1}};
  // The adjustment moves outline vertex 2 from (2, 0) to (2, 0.3), and stored positions that
  // coincide with its old place must follow. An offset of 0.000005 still counts as the same point,
  // 0.00002 does not, and (4, 1) is a vertex off the stretch.
  ctx.Aprime = {{2, 0}, {2, 0.00002f}, {4, 1}};
  ctx.Bprime = {{2.000005f, 0}};
  ctx.droitFilAPlat = {t_vect2{2, 0}, t_vect2{0, 1}, t_vect2{2, 0}, t_vect2{0, 1}};
  ctx.posCoutures.fill({2, 0.000005f});
  t_recouvrement rec;
  rec.Vect2Debut = {2, 0};
  // The marker for a position that was not developed must come through unchanged, as it stands for
  // no point on the panel.
  rec.Vect2Milieu = kPositionNonDeveloppee;
  ctx.recouvrementsAPlat.push_back(rec);
  t_postModifPanneau pm;
  pm.vect2Fin = {2, 0};
  ctx.postModifsAPlat.push_back(pm);

  miz.AjusterSeamToSeam(ctx);
  EXPECT_TRUE(ctx.ajustementSeamToSeam);
  const t_vect2 bosse{2, 0.3f};
  expectProche(ctx.Aprime[0], bosse);
  expectProche(ctx.Aprime[1], {2, 0.00002f}, 0);  // 2e-5 away: not the same point
  expectProche(ctx.Aprime[2], {4, 1}, 0);
  expectProche(ctx.Bprime[0], bosse);
  expectProche(ctx.droitFilAPlat[0], bosse);
  expectProche(ctx.droitFilAPlat[1], {0, 1}, 0);
  for (const t_vect2& p : ctx.posCoutures) expectProche(p, bosse);
  expectProche(ctx.recouvrementsAPlat[0].Vect2Debut, bosse);
  EXPECT_EQ(ctx.recouvrementsAPlat[0].Vect2Milieu, kPositionNonDeveloppee);
  expectProche(ctx.postModifsAPlat[0].vect2Fin, bosse);
}

TEST(MizaplatSeamToSeam, WithoutBothInfosOrWithFlatModelsTheFlagStaysDown) {
  t_mizaplat miz(maillageDeRangees(bandePlane(2), {2}));
  t_contexteDeveloppement ctx;
  ctx.laize = rectangleDecoupe();
  t_info_seamToSeamPlus info0;
  info0.PolyAPlat = std::make_unique<t_polygone_2d>(modeleBosse());
  // The model and positions are those that raise the hump in the test above, but the second info
  // is not set, so the outline must stay exactly as it was.
  ctx.seamToSeam[0] = &info0;
  ctx.posSeamToSeam[0] = {t_vect2{1, 0}, t_vect2{3, 0}, t_vect2{4, 1}, t_vect2{4, 1}};
  miz.AjusterSeamToSeam(ctx);
  EXPECT_FALSE(ctx.ajustementSeamToSeam);
  expectProche(ctx.laize->get_pointXY(2), {2, 0}, 0);
}

}  // namespace

}  // namespace mizaplat_coutures_test
