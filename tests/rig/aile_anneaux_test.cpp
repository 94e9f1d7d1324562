// The wing's skin: section helpers, the rings up the axis (linear, smooth, transition),
// parts hanging from each other, named points, the mesh and the picture texture.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/image_decode.h"
#include "platform/streams.h"
#include "rig/aile.h"
#include "rig/aile_anneaux.h"
#include "rig/aile_params.h"
#include "support/pictures.h"
#include "support/temp_folder.h"

namespace aile_anneaux_test {

// A closed profile with its back at x = 0 and its nose at x = p_corde; a flat back of
// half height p_culot when positive. Clockwise, first point repeated.
t_polygone_2d profil(float p_corde = 1, float p_epaisseur = 0.12f, float p_culot = 0, int32_t p_m = 40) {
  // u runs from the back (0) to the nose (1), so x is the distance from the nose as a fraction of
  // the chord. At x = 1 the coefficients cancel (0.2969 - 0.1260 - 0.3516 + 0.2843 - 0.1036 = 0),
  // so the back closes to a point unless p_culot opens it. The p_culot term falls linearly to 0 at
  // the nose and, unlike the thickness, is not scaled by p_corde.
  auto demi = [&](float u) {
    const float x = 1 - u;  // nose at u = 1
    const float yt = 5 * p_epaisseur *
                     (0.2969f * std::sqrt(x) - 0.1260f * x - 0.3516f * x * x + 0.2843f * x * x * x -
                      0.1036f * x * x * x * x);
    return p_culot * (1 - u) + yt * p_corde;
  };
  t_polygone_2d p;
  for (int32_t i = 0; i <= p_m; ++i) {
    // Cosine spacing packs points at both ends, where the outline turns fastest. With p_m = 40 the
    // first step in u is about 0.0015, while the steps near the middle are about 0.04.
    const float u = 0.5f - 0.5f * std::cos(float(std::numbers::pi) * float(i) / float(p_m));
    p.ajouter({u * p_corde, demi(u)});
  }
  // Starts at p_m - 1 so the nose point is not stored twice. With p_m = 40 the two passes give 41
  // + 40 = 81 points.
  for (int32_t i = p_m - 1; i >= 0; --i) {
    const float u = 0.5f - 0.5f * std::cos(float(std::numbers::pi) * float(i) / float(p_m));
    p.ajouter({u * p_corde, -demi(u)});
  }
  // A blunt outline ends at (0, -p_culot), so closing it takes one more point, which adds the
  // vertical back edge. A pointed one already ends at the back, and overwriting that last point
  // makes it exactly equal to the first despite rounding.
  if (p_culot > 0) p.ajouter(p.premier());
  else p.set_element(p.Count() - 1, p.premier());
  return p;
}

std::unique_ptr<t_WingSection> section(int32_t p_niveau, int32_t p_part, const t_polygone_2d& p_poly,
                                       t_vect2 p_offset = {0, 0}) {
  // The connection point and its name go into two parallel lists, so they must be added together
  // and in the same order. Tests hang other parts from this one through the name "C".
  auto s = std::make_unique<t_WingSection>();
  s->f_idLevel = p_niveau;
  s->f_idPart = p_part;
  s->f_PolySection.transfererFrom(p_poly);
  s->f_Offset = p_offset;
  s->f_listeConnexions.ajouter({0.5f, 0});
  s->f_listeConnexionsNames.Add("C");
  return s;
}

// One part, one section per level; the axis straight unless bent.
std::unique_ptr<t_pWing> bloc(const std::vector<float>& p_niveaux, const std::vector<t_polygone_2d>& p_profils,
                              bool p_sym, int32_t p_nbMaillage = 30, float p_va = 0) {
  auto b = std::make_unique<t_pWing>();
  b->nom = "W1";
  b->f_vaCintre = p_va;
  b->f_poCintre = 0.4f;
  b->SectionsSym = p_sym;
  b->SmoothSections = false;
  b->f_WingNPtsPerSec = 72;
  b->f_WingNbMeshSections = p_nbMaillage;
  for (size_t i = 0; i < p_niveaux.size(); ++i) {
    b->f_sections.f_LevelHeights.Ajouter(p_niveaux[i]);
    // The last profile serves all the remaining levels, so {profil()} alone gives a constant
    // section. p_profils must hold at least one entry, since size() - 1 wraps on an empty vector.
    // Offsets are subtracted from the outline: (-0.5, 0) moves it by +0.5 along the section x.
    b->f_sections.ajouterSection(section(int32_t(i), 0, p_profils[std::min(i, p_profils.size() - 1)], {-0.5f, 0}));
  }
  return b;
}

struct Anneaux {
  t_sectionPointsArrays a;
  // Not a total or a maximum over the parts: with parts of 31 and 5 rings the expected value is 5.
  // Loops over a part's rings must take their bound from parPartie.
  int32_t R = 0;
  std::vector<int32_t> parPartie;
  t_liste_reels hauteurs;
};

Anneaux anneaux(t_Wing& w) {
  Anneaux r;
  // The 0.001 is the same value the tests pass to RepereLocalWing, so the frames they rebuild can
  // be compared with the rings point by point.
  w.CalculerPointsSections(r.a, r.R, 0.001f, &r.hauteurs, &r.parPartie);
  return r;
}

float distance3(const t_vect3& a, const t_vect3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Every ring of every part: 73 finite points, the last equal to the first.
void verifierAnneauxFermes(const Anneaux& r, int32_t p_nbPoints, const std::string& p_cas) {
  // Only the rings counted in parPartie are visited. A failing ASSERT here returns from this
  // helper alone, and the calling test goes on.
  for (size_t p = 0; p < r.parPartie.size(); ++p)
    for (int32_t k = 0; k < r.parPartie[p]; ++k) {
      const std::vector<t_vect3>& a = r.a.Anneau(k, int32_t(p));
      // The stored array may be longer than the ring, which is why closure is tested at index
      // p_nbPoints - 1 and not on the last element of the array.
      ASSERT_GE(int32_t(a.size()), p_nbPoints) << p_cas;
      for (int32_t i = 0; i < p_nbPoints; ++i)
        for (float c : a[size_t(i)]) ASSERT_TRUE(std::isfinite(c)) << p_cas << " ring " << k;
      EXPECT_LT(distance3(a[0], a[size_t(p_nbPoints - 1)]), 1e-5f) << p_cas << " ring " << k;
    }
}

// ---- Helpers

TEST(WingSectionHelpers, SpacingLawEndsWithEqualIntervalsAfterGrowingOnes) {
  t_liste_reels loi;
  CalculerLoiRepartition(10, loi);
  // The two ratio loops below fix the whole law together with the sum. For 10 intervals the last
  // three are equal to some a and each earlier one is 0.85 times the next, so the sum is a × (3 +
  // 0.85 + ... + 0.85^7), about 6.85 a. That gives a ≈ 0.146 and a first interval of about 0.047.
  ASSERT_EQ(loi.Count(), 10);
  double somme = 0;
  for (float v : loi.Items()) somme += v;
  EXPECT_NEAR(somme, 1.0, 1e-6);
  for (int32_t i = 7; i < 10; ++i) EXPECT_FLOAT_EQ(loi.GET_valeur(i), loi.GET_valeur(7));
  for (int32_t i = 0; i < 7; ++i) EXPECT_NEAR(loi.GET_valeur(i + 1) / loi.GET_valeur(i), 1 / 0.85f, 1e-5f) << i;
}

TEST(WingSectionHelpers, LagrangeRoundsEachTermToSingle) {
  const float x1 = 0.1f, y1 = 1.0f / 3, x2 = 0.37f, y2 = 2.0f / 7, x3 = 0.93f, y3 = 5.0f / 11, x = 0.61f;
  // Each product is evaluated in double, left to right, and rounded once to float; the three
  // floats are then added. The order of the factors belongs to the expected result, because the
  // comparison below is exact.
  const float t1 = float(double(y1) * (double(x) - x2) / (double(x1) - x2) * (double(x) - x3) / (double(x1) - x3));
  const float t2 = float(double(y2) * (double(x) - x1) / (double(x2) - x1) * (double(x) - x3) / (double(x2) - x3));
  const float t3 = float(double(y3) * (double(x) - x1) / (double(x3) - x1) * (double(x) - x2) / (double(x3) - x2));
  // EXPECT_EQ, not a tolerance: rounding only the final sum, or regrouping the factors, can change
  // the last bit and break this.
  EXPECT_EQ(InterpolationLagrange3(x1, y1, x2, y2, x3, y3, x), t1 + t2 + t3);
  // Through its three points it is exact.
  EXPECT_FLOAT_EQ(InterpolationLagrange3(x1, y1, x2, y2, x3, y3, x2), y2);
}

TEST(WingSectionHelpers, InterpolationBetweenLevelsFollowsAParabola) {
  auto f = [](float t) { return 2 * t * t - 0.7f * t + 0.3f; };
  const float t[4] = {0, 0.5f, 1, 1.5f};
  const float v[4] = {f(0), f(0.5f), f(1), f(1.5f)};
  for (float q : {0.0f, 0.25f, 0.6f, 1.0f}) {
    // q is the fraction between the two middle levels, t[1] = 0.5 and t[2] = 1, while tq is the
    // same place on the t scale.
    const float tq = 0.5f + 0.5f * q;
    EXPECT_NEAR(InterpolerEntreNiveaux(q, tq, t, v, true, true), f(tq), 1e-5f);
    EXPECT_NEAR(InterpolerEntreNiveaux(q, tq, t, v, true, false), f(tq), 1e-5f);
    EXPECT_NEAR(InterpolerEntreNiveaux(q, tq, t, v, false, true), f(tq), 1e-5f);
    EXPECT_NEAR(InterpolerEntreNiveaux(q, tq, t, v, false, false), v[1] + (v[2] - v[1]) * q, 1e-6f);
  }
}

TEST(WingSectionHelpers, FlatBackIsBluntPointedBackIsNot) {
  t_polygone_2d plat = profil(1, 0.12f, 0.02f);
  t_vect2 M, C;
  bool tronquee = false;
  // The outline is changed by the call, so the test keeps its own copy. M receives the middle of
  // the back and C the opposite end of the chord, here near the nose at x = 1.
  DetecterExtremiteTronquee(plat, M, C, tronquee);
  EXPECT_TRUE(tronquee);
  EXPECT_NEAR(M[0], 0, 1e-6f);
  EXPECT_NEAR(M[1], 0, 1e-6f);
  EXPECT_GT(C[0], 0.99f);
  // The middle is inserted into the outline.
  EXPECT_GE(plat.trouveIndicePointPlusProche({0, 0}), 0);
  // The back corners are at (0, 0.02) and (0, -0.02), so only an added vertex can lie this close
  // to the origin.
  EXPECT_LT(distance_2d(plat.get_element(plat.trouveIndicePointPlusProche({0, 0})), {0, 0}), 1e-6f);

  // With no flat back, M is the back tip itself, and the flag left true by the first call has to
  // be reset.
  t_polygone_2d pointu = profil();
  DetecterExtremiteTronquee(pointu, M, C, tronquee);
  EXPECT_FALSE(tronquee);
  EXPECT_NEAR(M[0], 0, 1e-6f);
  EXPECT_NEAR(M[1], 0, 1e-6f);
}

TEST(WingSectionHelpers, MastSectionTakesAbsoluteSpacingsFromTheReferenceLength) {
  t_liste_reels loi, adaptee;
  CalculerLoiRepartition(20, loi);
  const float x = 0.8f, L = 1.5f;
  // Keeping the lengths law × x / 2 on an outline of length L means scaling the fractions by 0.8 /
  // 2 / 1.5 ≈ 0.267. Scaling all twenty would leave a sum of 0.267 and an open outline, so the
  // last intervals have to take up the remaining length.
  AdapterLoiLongueurAbsolue(loi, L, x, adaptee);
  ASSERT_EQ(adaptee.Count(), 20);
  double somme = 0;
  for (float v : adaptee.Items()) somme += v;
  EXPECT_NEAR(somme, 1.0, 1e-5);
  // The intervals keep their absolute lengths law × x / 2 until near the end.
  for (int32_t i = 0; i < 15; ++i) EXPECT_NEAR(adaptee.GET_valeur(i) * L, loi.GET_valeur(i) * x / 2, 1e-5f) << i;

  // The reference length is the first non-mast section's developed length.
  t_WingSectionList liste;
  liste.f_LevelHeights.Ajouter(0);
  liste.f_LevelHeights.Ajouter(1);
  // The mast section comes first in the list and the largest profile last, so a lookup that took
  // the first section, the last one or the longest one would give a length other than that of
  // profil(2).
  auto mat = section(0, 0, profil(0.3f));
  mat->f_RefSection = "Mast1";
  liste.ajouterSection(std::move(mat));
  liste.ajouterSection(section(0, 1, profil(2)));
  liste.ajouterSection(section(1, 0, profil(5)));
  EXPECT_NEAR(LongueurSectionReference(liste), profil(2).longueur_dev(), 1e-5f);
  EXPECT_TRUE(EstSectionMatWing(*liste.get_element(0)));
  EXPECT_FALSE(EstSectionMatWing(*liste.get_element(1)));
}

// ---- Rings

TEST(WingRings, EveryRingHas73PointsClosed) {
  struct Cas {
    const char* nom;
    bool sym;
    float culot;
  };
  // The symmetric flag selects between two ways of resampling an outline, and the blunt back is
  // tried on the one that follows a spacing law. The slight bend of 0.05 makes the frames vary
  // along the axis.
  for (const Cas& c : {Cas{"symmetric", true, 0}, Cas{"resampled", false, 0}, Cas{"resampled blunt", false, 0.02f}}) {
    t_Wing w(bloc({0, 1, 2.5f}, {profil(1, 0.12f, c.culot), profil(0.8f, 0.12f, c.culot)}, c.sym, 30, 0.05f));
    const Anneaux r = anneaux(w);
    ASSERT_EQ(r.parPartie.size(), 1u) << c.nom;
    EXPECT_EQ(r.R, r.parPartie[0]);
    EXPECT_GT(r.R, 10) << c.nom;
    verifierAnneauxFermes(r, 73, c.nom);
    // No ring collapsed to the origin.
    for (int32_t k = 0; k < r.R; ++k) EXPECT_GT(distance3(r.a.Anneau(k, 0)[10], {0, 0, 0}), 0.01f) << c.nom << k;
  }
}

TEST(WingRings, RingCountsPerInterval) {
  // Two levels 0.0005 apart: their two sections.
  {
    t_Wing w(bloc({0, 0.0005f}, {profil()}, true));
    EXPECT_EQ(anneaux(w).R, 2);
  }
  // 1/30 of the height with 30 mesh sections: 2 rings, then 30 for the rest.
  {
    t_Wing w(bloc({0, 0.1f, 3}, {profil()}, true, 30));
    const Anneaux r = anneaux(w);
    // Steps are shared out by height: 30 × 0.1 / 3 = 1 step, hence 2 rings, then 30 × 2.9 / 3 = 29
    // steps, hence 30 rings. The ring at 0.1 belongs to both intervals and is stored once, which
    // leaves 31.
    EXPECT_EQ(r.R, 2 + 29);
    ASSERT_EQ(r.hauteurs.Count(), r.R);
    EXPECT_FLOAT_EQ(r.hauteurs.GET_valeur(0), 0);
    EXPECT_FLOAT_EQ(r.hauteurs.GET_valeur(1), 0.1f);
  }
  // Levels 0, 1, 2 with 3 rings per interval: the common ring once.
  {
    // Each interval is half of the height and takes 4 / 2 = 2 steps, hence 3 rings; 3 + 3 less the
    // shared one is 5.
    t_Wing w(bloc({0, 1, 2}, {profil()}, true, 4));
    const Anneaux r = anneaux(w);
    EXPECT_EQ(r.R, 5);
    EXPECT_EQ(std::vector<float>(r.hauteurs.Items()), (std::vector<float>{0, 0.5f, 1, 1.5f, 2}));
  }
}

// Width of a ring along the frame's e2 direction.
float largeurAnneau(const std::vector<t_vect3>& p_anneau, const t_vect3& e2, int32_t p_n) {
  // Only differences of projections matter, so the axis point need not be subtracted first. p_n
  // must be at least 1 and no more than the ring's size; with 0 the result would be a meaningless
  // negative number.
  float mn = 1e9f, mx = -1e9f;
  for (int32_t i = 0; i < p_n; ++i) {
    const float v = produit_scalaire_3d(p_anneau[size_t(i)], e2);
    mn = std::min(mn, v);
    mx = std::max(mx, v);
  }
  return mx - mn;
}

TEST(WingRings, TransitionRingsEndOnTheUpperSectionAndShrinkTowardsTheSmallerOne) {
  // Small below, large above.
  {
    t_Wing w(bloc({0, 0.3f}, {profil(1), profil(2.5f)}, false, 30));
    const Anneaux r = anneaux(w);
    // The height alone would give 30 steps and so 31 rings. The jump in width from 1 to 2.5 over a
    // height of 0.3 selects the transition rings instead, five of them with both ends included.
    ASSERT_EQ(r.R, 5);
    verifierAnneauxFermes(r, 73, "growing");
    // The fifth ring is the upper section itself, laid on its frame.
    t_vect3 A, e1, e2, e3;
    // Frames are located by the axis parameter, not by height, so the level's height has to be
    // converted first.
    const float t1 = w.HauteurVersParametreCintreWing(0.3f);
    w.RepereLocalWing(t1, 0.001f, A, e1, e2, e3);
    t_liste_reels loi;
    // The expected section is rebuilt with the library's own helpers, in the order they depend on
    // each other: blunt flags, then the laws that use them, then the resampling. Index 0 is the
    // part, and the reference length comes from the whole section list.
    const std::vector<bool> tronquees = RemplirExtremitesTronquees(w.pWing());
    const std::vector<t_liste_reels> lois = RemplirLoisRepartition(w.pWing(), tronquees);
    t_polygone_2d haut;
    RediscretiserSection(profil(2.5f), lois[0], tronquees[0], LongueurSectionReference(w.pWing().f_sections), false,
                         haut);
    ASSERT_EQ(haut.Count(), 73);
    for (int32_t i = 0; i < 73; ++i) {
      // Adding 0.5 applies the section's offset of (-0.5, 0), which is subtracted from the
      // outline.
      const t_vect2 p{haut.get_element(i)[0] + 0.5f, haut.get_element(i)[1]};
      // The section's x goes along e2 and its y along e1. Swapping the two would turn and mirror
      // the expected ring.
      const t_vect3 attendu{A[0] + p[0] * e2[0] + p[1] * e1[0], A[1] + p[0] * e2[1] + p[1] * e1[1],
                            A[2] + p[0] * e2[2] + p[1] * e1[2]};
      EXPECT_LT(distance3(r.a.Anneau(4, 0)[size_t(i)], attendu), 1e-5f) << i;
    }
  }
  // Large below: the rings shrink towards the small one.
  {
    t_Wing w(bloc({0, 0.3f}, {profil(2.5f), profil(1)}, false, 30));
    const Anneaux r = anneaux(w);
    ASSERT_EQ(r.R, 5);
    t_vect3 A, e1, e2, e3;
    // One direction, taken at the foot, measures all five rings. That works because this block
    // leaves the axis unbent.
    w.RepereLocalWing(0, 0.001f, A, e1, e2, e3);
    std::vector<float> largeurs;
    for (int32_t k = 0; k < 5; ++k) largeurs.push_back(largeurAnneau(r.a.Anneau(k, 0), e2, 73));
    // The widths are the two chords. The tolerance of 0.02 leaves room for resampled points that
    // do not fall exactly on the tips.
    EXPECT_NEAR(largeurs.front(), 2.5f, 0.02f);
    EXPECT_NEAR(largeurs.back(), 1.0f, 0.02f);
    // The small margin accepts two neighbouring rings of equal width but not a real growth.
    for (int32_t k = 1; k < 5; ++k) EXPECT_LT(largeurs[size_t(k)], largeurs[size_t(k - 1)] + 1e-4f) << k;
  }
}

TEST(WingRings, SmoothCarryingPointsFollowAParabolaInTheAxisParameter) {
  // Part 1 hangs from part 0's connection, pushed along the section x by t² per level.
  auto b = bloc({0, 1, 2}, {profil()}, true, 8);
  b->SmoothSections = true;
  b->f_sections.f_LevelHeights.vider();
  for (float h : {0.0f, 1.0f, 2.0f}) b->f_sections.f_LevelHeights.Ajouter(h);
  // The offsets set below need the axis parameters of the levels, which only a t_Wing can give. As
  // t_Wing takes ownership of its block, a copy goes into this temporary wing and b remains
  // editable.
  t_Wing w0(std::make_unique<t_pWing>(*b));
  std::vector<float> t;
  for (float h : {0.0f, 1.0f, 2.0f}) t.push_back(w0.HauteurVersParametreCintreWing(h));
  for (int32_t j = 0; j < 3; ++j) {
    t_WingSection& s0 = *b->f_sections.FindWingSection(j, 0);
    // With its connection at (0, 0) and this offset subtracted, part 0 presents its connection at
    // (t², 0) on each level, a curve that a parabola through the three levels reproduces exactly.
    s0.f_Offset = {-t[size_t(j)] * t[size_t(j)], 0};
    s0.f_listeConnexions.set_element(0, {0, 0});
    auto s1 = section(j, 1, profil(0.5f));
    s1->f_ConnectedToPart = 0;
    s1->f_ConnectedToConnexion = "C";
    b->f_sections.ajouterSection(std::move(s1));
  }
  t_Wing w(std::move(b));
  const Anneaux r = anneaux(w);
  // 8 mesh sections over a height of 2 give 4 steps per interval, so 4 + 4 + 1 = 9 rings for each
  // part.
  ASSERT_EQ(r.parPartie, (std::vector<int32_t>{9, 9}));
  t_polygone_2d contour;
  RediscretiserSectionSymetrique(profil(0.5f), 72, contour);
  for (int32_t k = 0; k < 9; ++k) {
    // Rings 0 to 3 fall in the first interval and 4 to 8 in the second. Ring 4 is taken as q = 0
    // of the second, ring 6 as q = 0.5 and ring 8 as q = 1, the top level.
    const int32_t j = k < 4 ? 0 : 1;
    const float q = float(k - 4 * j) / 4;
    const float tq = t[size_t(j)] + (t[size_t(j + 1)] - t[size_t(j)]) * q;
    t_vect3 A, e1, e2, e3;
    w.RepereLocalWing(tq, 0.001f, A, e1, e2, e3);
    // The carrying point must be at tq², not on the chord between two levels, which would miss by
    // far more than the tolerance. Part 1 keeps the same outline on all three levels, so its first
    // point adds a constant.
    const float x = tq * tq + contour.get_element(0)[0];
    const float y = contour.get_element(0)[1];
    const t_vect3 attendu{A[0] + x * e2[0] + y * e1[0], A[1] + x * e2[1] + y * e1[1], A[2] + x * e2[2] + y * e1[2]};
    EXPECT_LT(distance3(r.a.Anneau(k, 1)[0], attendu), 1e-5f) << k;
  }
}

TEST(WingRings, RandomOutlinesGiveClosedFiniteRings) {
  // A fixed seed repeats the same shapes from run to run, so the trial number in a failure message
  // is enough to find the case again.
  std::mt19937 alea(9731);
  std::uniform_real_distribution<float> rayon(0.5f, 1.5f), unif(0, 1);
  for (int32_t essai = 0; essai < 12; ++essai) {
    const int32_t nbNiveaux = 2 + int32_t(alea() % 3);
    std::vector<float> niveaux;
    std::vector<t_polygone_2d> profils;
    for (int32_t j = 0; j < nbNiveaux; ++j) {
      // The gap between levels is at least 0.05, so heights strictly increase here. Levels out of
      // order are tried separately after the loop.
      niveaux.push_back(j == 0 ? 0 : niveaux.back() + 0.05f + 2 * unif(alea));
      // A star-shaped outline around its centre, so never self-crossing.
      t_polygone_2d p;
      const int32_t n = 6 + int32_t(alea() % 30);
      for (int32_t i = 0; i < n; ++i) {
        // The negative angle runs clockwise, the direction profil also uses.
        const float a = -2 * float(std::numbers::pi) * float(i) / float(n);
        const float rr = rayon(alea);
        p.ajouter({1.5f * rr * std::cos(a), 0.4f * rr * std::sin(a)});
      }
      p.ajouter(p.premier());
      profils.push_back(std::move(p));
    }
    auto b = bloc(niveaux, profils, essai % 2 == 0, 30, 0.05f);
    // Symmetry changes every trial and smoothing is off every third one, so trials 0 to 3 already
    // cover the four combinations.
    b->SmoothSections = essai % 3 != 0;
    t_Wing w(std::move(b));
    Anneaux r;
    ASSERT_NO_THROW(r = anneaux(w)) << essai;
    verifierAnneauxFermes(r, 73, "random " + std::to_string(essai));
  }
  // Heights out of order put two levels at one axis parameter: still finite rings.
  auto b = bloc({0, 2, 1, 1.5f}, {profil()}, true, 30);
  b->SmoothSections = true;
  t_Wing w(std::move(b));
  verifierAnneauxFermes(anneaux(w), 73, "levels out of order");
}

// ---- Parts

TEST(WingParts, PartHangsFromItsCarryingConnectionTurnedAndMoved) {
  auto b = bloc({0, 1}, {profil()}, true);
  for (int32_t j = 0; j < 2; ++j) {
    t_WingSection& s0 = *b->f_sections.FindWingSection(j, 0);
    s0.f_OrientationAngle = 0.2f;
    s0.f_inclinaison = 0.05f;
    auto s1 = section(j, 1, profil(0.4f), {0.1f, 0.02f});
    s1->f_ConnectedToPart = 0;
    s1->f_ConnectedToConnexion = "C";
    s1->f_OrientationAngle = 0.3f;
    s1->f_inclinaison = 0.01f;
    b->f_sections.ajouterSection(std::move(s1));
  }
  t_WingSectionList non, places;
  // The laws are empty because the symmetric path does not need them; its outlines come out as
  // RediscretiserSectionSymetrique gives them. The vector still needs one entry per part.
  const std::vector<t_liste_reels> lois(2);
  // The two calls differ only in their last two flags. The first result is resampled and offset
  // but not turned or hung, and serves as the base from which the placed result is recomputed.
  PlacerSectionsNiveaux(b->f_sections, non, 72, 0, lois, {false, false}, true, false, false);
  PlacerSectionsNiveaux(b->f_sections, places, 72, 0, lois, {false, false}, true, true, true);
  const t_WingSection& q0 = *places.FindWingSection(0, 0);
  const t_WingSection& q1 = *places.FindWingSection(0, 1);
  const t_WingSection& u1 = *non.FindWingSection(0, 1);
  // Part 0's connection (0.5, 0) moved by its offset (−0.5, 0) then turned by 0.2.
  t_vect2 C;
  // 0.5 - (-0.5) = 1 gives the connection after part 0's offset. The offset has to come before the
  // turn, otherwise it would not turn with the section.
  rotation_2d({1.0f, 0}, C, 0.2f);
  EXPECT_NEAR(q1.f_ConnectedToConnexionCalculated[0], C[0], 1e-6f);
  EXPECT_NEAR(q1.f_ConnectedToConnexionCalculated[1], C[1], 1e-6f);
  // Angles and inclinations add up along the chain: 0.2 + 0.3 = 0.5 and 0.05 + 0.01 = 0.06. Part 0
  // hangs from nothing and keeps its own.
  EXPECT_FLOAT_EQ(q1.f_OrientationAngle, 0.5f);
  EXPECT_FLOAT_EQ(q1.f_inclinaison, 0.06f);
  EXPECT_FLOAT_EQ(q0.f_inclinaison, 0.05f);
  ASSERT_EQ(q1.f_PolySection.Count(), u1.f_PolySection.Count());
  for (int32_t i = 0; i < u1.f_PolySection.Count(); i += 9) {
    t_vect2 tourne;
    // The base outline already contains part 1's own offset, so that offset turns by the full 0.5
    // as well. The carrying point is added last and is not turned again.
    rotation_2d(u1.f_PolySection.get_element(i), tourne, 0.5f);
    EXPECT_NEAR(q1.f_PolySection.get_element(i)[0], tourne[0] + C[0], 1e-5f) << i;
    EXPECT_NEAR(q1.f_PolySection.get_element(i)[1], tourne[1] + C[1], 1e-5f) << i;
  }
  // The unplaced copy is only moved by its offset.
  t_polygone_2d attendu;
  RediscretiserSectionSymetrique(profil(0.4f), 72, attendu);
  EXPECT_NEAR(u1.f_PolySection.get_element(5)[0], attendu.get_element(5)[0] - 0.1f, 1e-6f);
  EXPECT_NEAR(u1.f_PolySection.get_element(5)[1], attendu.get_element(5)[1] - 0.02f, 1e-6f);

  // Orientation mode 1: the direction from the carrying to the orienting connection.
  for (int32_t j = 0; j < 2; ++j) {
    t_WingSection& s0 = *b->f_sections.FindWingSection(j, 0);
    s0.f_listeConnexions.ajouter({0.5f, 0.5f});
    s0.f_listeConnexionsNames.Add("O");
    t_WingSection& s1 = *b->f_sections.FindWingSection(j, 1);
    s1.f_OrientationMode = 1;
    s1.f_OrientationPart = 0;
    s1.f_OrientationConnexion = "O";
  }
  t_WingSectionList places2;
  PlacerSectionsNiveaux(b->f_sections, places2, 72, 0, lois, {false, false}, true, true, true);
  const t_WingSection& r1 = *places2.FindWingSection(0, 1);
  t_vect2 O;
  rotation_2d({1.0f, 0.5f}, O, 0.2f);
  // Here the angle replaces the sum checked above: neither part 1's own 0.3 nor part 0's 0.2 is
  // added. Part 0's turn is already contained in the direction from C to O, since both points were
  // turned with it.
  EXPECT_NEAR(r1.f_OrientationAngle, angle_signe_vecteurs_2d({-1, 0}, {O[0] - C[0], O[1] - C[1]}), 1e-6f);
  EXPECT_NEAR(r1.f_OrientationConnexionCalculated[0], O[0], 1e-6f);
}

TEST(WingParts, EachPartKeepsItsOwnRingCount) {
  // Part 1 alone triples its width between close levels: 5 transition rings, while
  // part 0 gets its ordinary count.
  auto b = bloc({0, 0.3f}, {profil()}, false, 30);
  for (int32_t j = 0; j < 2; ++j) {
    auto s1 = section(j, 1, profil(j == 0 ? 0.4f : 1.3f), {2, 0});
    s1->f_ConnectedToPart = 0;
    s1->f_ConnectedToConnexion = "C";
    b->f_sections.ajouterSection(std::move(s1));
  }
  t_Wing w(std::move(b));
  const Anneaux r = anneaux(w);
  ASSERT_EQ(r.parPartie, (std::vector<int32_t>{31, 5}));
  // The common count is 5 although part 0 has 31 rings, so node totals have to be summed from the
  // counts per part: 31 + 5 = 36.
  EXPECT_EQ(r.R, 5);
  verifierAnneauxFermes(r, 73, "two parts");
  w.ConstruireMaillage();
  EXPECT_EQ(w.f_NbSecGlob, 5);
  // 36 rings' nodes, then the two anchorage markers.
  ASSERT_EQ(w.f_Noeuds.Count(), 36 * 73 + 2 * 7);
  // A node that was allocated but not filled would remain at the origin. This catches a mesh that
  // runs past a part's own ring count.
  for (int32_t i = 0; i < 36 * 73; ++i) ASSERT_GT(distance3(w.f_Noeuds.get_element(i), {0, 0, 0}), 0.1f) << i;
}

// ---- Named points

TEST(WingNamedPoints, BeyondTheAxisOnItsEndTangentsAndAnglesByHeight) {
  auto b = bloc({0, 1, 3}, {profil()}, true, 30, 0.08f);
  b->f_sections.FindWingSection(1, 0)->f_OrientationAngle = 0.4f;
  b->f_sections.FindWingSection(2, 0)->f_OrientationAngle = 0.8f;
  t_Wing w(std::move(b));
  // The length of the axis is handed in with each call. The third coordinate of a named point is
  // its height, and one below 0 or above L lies beyond the axis.
  const float L = w.f_cintre->Polygone3d().longueur_dev();
  t_vect3 P;
  t_mat44 R;
  const t_vect3 debut = w.f_cintre->Point_a(0), fin = w.f_cintre->Point_a(1);
  w.CalculerPointNommeWing({0, 0, -0.5f}, true, 0.001f, L, P, R);
  // The end tangent is a finite difference over 0.001 of the axis parameter. Its third component
  // is set to zero before normalising, so the prolongation moves the point in x and y only and its
  // z stays that of the axis end.
  t_vect3 u = {w.f_cintre->Point_a(0.001f)[0] - debut[0], w.f_cintre->Point_a(0.001f)[1] - debut[1], 0};
  normer_3d(u);
  EXPECT_LT(distance3(P, {debut[0] - 0.5f * u[0], debut[1] - 0.5f * u[1], debut[2]}), 1e-5f);
  w.CalculerPointNommeWing({0, 0, L + 0.7f}, true, 0.001f, L, P, R);
  u = {fin[0] - w.f_cintre->Point_a(0.999f)[0], fin[1] - w.f_cintre->Point_a(0.999f)[1], 0};
  normer_3d(u);
  EXPECT_LT(distance3(P, {fin[0] + 0.7f * u[0], fin[1] + 0.7f * u[1], fin[2]}), 1e-5f);
  // Without prolongation the ends themselves.
  w.CalculerPointNommeWing({0, 0, -0.5f}, false, 0.001f, L, P, R);
  EXPECT_LT(distance3(P, debut), 1e-6f);

  // Half way between levels 1 and 3 the angle is 0.6: a point (1, 0) turns by −0.6.
  t_vect3 A, e1, e2, e3;
  w.CalculerPointNommeWing({1, 0, 2}, true, 0.001f, L, P, R);
  const float t2 = w.HauteurVersParametreCintreWing(2);
  w.RepereLocalWing(t2, 0.001f, A, e1, e2, e3);
  // The point turns by the opposite of the interpolated angle, (0.4 + 0.8) / 2 = 0.6, while the
  // matrix checked below is built with +0.6.
  const float c = std::cos(-0.6f), s = std::sin(-0.6f);
  const t_vect3 attendu{A[0] + c * e2[0] + s * e1[0], A[1] + c * e2[1] + s * e1[1], A[2] + c * e2[2] + s * e1[2]};
  EXPECT_LT(distance3(P, attendu), 2e-4f);
  t_mat44 repere, rot, R0;
  // The columns or rows are given in the order e2, e3, e1, so the section's x, the axis direction
  // and the section's y become x, y and z. The turn is then about the second axis, and swapping
  // the factors of the product would give a different matrix.
  MatriceRepere44({0, 0, 0}, e2, e3, e1, repere);
  MatriceRotationAxe44({0, 1, 0}, rot, 0.6f);
  ProduitMatrices44(repere, rot, R0);
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(R[i], R0[i], 2e-3f) << i;
}

// ---- Mesh

TEST(WingMesh, RingsBecomeNodesLinesAndFacetsWithAnchorages) {
  auto b = bloc({0, 1, 2}, {profil()}, true, 4, 0.05f);
  // Points and names are parallel lists. Together with the two ends of the axis this one makes
  // three anchorages, the ends coming first in the results.
  b->listePoints.ajouter({0.2f, 0.1f, 1.5f});
  b->listeNoms.Add("P1");
  b->diago = 0.03f;
  t_Wing w(std::move(b));
  w.ConstruireMaillage();
  EXPECT_TRUE(w.f_maillage_Ok);
  EXPECT_EQ(w.f_NbSecGlob, 5);
  // 5 rings of 73 nodes, three markers of 7.
  ASSERT_EQ(w.f_Noeuds.Count(), 5 * 73 + 3 * 7);
  ASSERT_GE(w.f_Mailles.Count(), 5);
  for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(w.f_Mailles.GET_count(k), 73);
  // 4 strips of 2 × 72 facets, then 12 per marker.
  EXPECT_EQ(w.f_facettes.Count(), 4 * 144 + 3 * 12);
  const TStringList& noms = w.GetNomAncragesInduits();
  ASSERT_EQ(noms.Count(), 3);
  EXPECT_EQ(noms[0], "Anc_0");
  EXPECT_EQ(noms[1], "Anc_1");
  EXPECT_EQ(noms[2], "P1");
  const t_liste_vect3& anc = w.GetAncragesInduits();
  EXPECT_LT(distance3(anc.get_element(0), w.f_cintre->Point_a(0)), 1e-6f);
  EXPECT_LT(distance3(anc.get_element(1), w.f_cintre->Point_a(1)), 1e-6f);
  // A marker's tips lie diago from its centre.
  for (int32_t m = 0; m < 3; ++m) {
    EXPECT_LT(distance3(w.f_PointsInt.get_element(m), anc.get_element(m)), 1e-6f);
    EXPECT_NEAR(distance3(w.f_Noeuds.get_element(5 * 73 + 7 * m + 1), anc.get_element(m)), 0.03f, 1e-5f);
  }
  // The first projected polygons are the rings as (y, z).
  ASSERT_GE(w.f_listePolySectionProjete->Count(), 5);
  for (int32_t k = 0; k < 5; ++k) {
    const t_polygone_2d& p = *w.f_listePolySectionProjete->get_element(k);
    ASSERT_EQ(p.Count(), 73);
    for (int32_t i = 0; i < 73; i += 12) {
      // Nodes are stored ring after ring, so point i of ring k is at k × 73 + i. The step of 12
      // samples seven points, the closing one included.
      const t_vect3 n = w.f_Noeuds.get_element(k * 73 + i);
      EXPECT_NEAR(p.get_element(i)[0], n[1], 1e-6f);
      EXPECT_NEAR(p.get_element(i)[1], n[2], 1e-6f);
    }
  }
}

TEST(WingMesh, FewerThanTwoLevelsGiveOnlyTheAnchorages) {
  t_Wing w(bloc({0}, {profil()}, true));
  Anneaux r = anneaux(w);
  // One level leaves no interval to fill, so there are no rings. The two ends of the axis still
  // get their markers of 7 nodes.
  EXPECT_EQ(r.R, 0);
  w.ConstruireMaillage();
  EXPECT_EQ(w.f_NbSecGlob, 0);
  EXPECT_EQ(w.f_Noeuds.Count(), 2 * 7);
  EXPECT_EQ(w.GetAncragesInduits().Count(), 2);
}

TEST(WingMesh, LongRingsBuildBeyond504Points) {
  // p_m = 300 gives an outline of 601 points, as fine as the 600 intervals requested below. A ring
  // holds one point more than that setting because it repeats its first point.
  auto b = bloc({0, 1}, {profil(1, 0.12f, 0, 300)}, true);
  b->f_WingNPtsPerSec = 600;
  t_Wing w(std::move(b));
  const Anneaux r = anneaux(w);
  verifierAnneauxFermes(r, 601, "600 points");
  w.ConstruireMaillage();
  EXPECT_EQ(w.f_Mailles.GET_count(0), 601);
  // Counts read from outside text are capped before anything is sized.
  t_pWing enorme;
  enorme.f_WingNPtsPerSec = 2000000000;
  enorme.f_WingNbMeshSections = -5;
  // An excessive count is brought down to the maximum, and a negative one is raised to 1, so that
  // there is still a step to build.
  EXPECT_EQ(NPtsParSectionWing(enorme), kWingNPtsPerSecMax);
  EXPECT_EQ(NbSectionsMaillageWing(enorme), 1);
}

// ---- Bad input

TEST(WingBadInput, MissingSectionsAndForwardReferences) {
  // Part 1 has no level-0 section: not blunt, an ordinary law.
  auto b = bloc({0, 1}, {profil(1, 0.12f, 0.02f)}, false);
  b->f_sections.ajouterSection(section(1, 1, profil(1, 0.12f, 0.02f)));
  const std::vector<bool> tronquees = RemplirExtremitesTronquees(*b);
  // Part 1 has the same blunt profile as part 0 and still counts as not blunt, because only a
  // level-0 section can set the flag.
  EXPECT_EQ(tronquees, (std::vector<bool>{true, false}));
  // A part carried by a part not placed yet hangs from the axis.
  auto s = section(0, 1, profil(0.5f), {0, 0});
  s->f_ConnectedToPart = 2;
  s->f_ConnectedToConnexion = "C";
  s->f_OrientationMode = 1;
  s->f_OrientationPart = 3;
  b->f_sections.ajouterSection(std::move(s));
  // The flags and laws passed here were computed before part 1 received its level-0 section; the
  // wing built further down starts again from the completed block.
  t_WingSectionList places;
  PlacerSectionsNiveaux(b->f_sections, places, 72, 0, RemplirLoisRepartition(*b, tronquees), tronquees, false, true,
                        true);
  const t_WingSection& q = *places.FindWingSection(0, 1);
  // The link that cannot be resolved is cleared to -1 in the placed copy, and both computed points
  // fall back to (0, 0), the axis itself.
  EXPECT_EQ(q.f_ConnectedToPart, -1);
  EXPECT_EQ(q.f_ConnectedToConnexionCalculated, (t_vect2{0, 0}));
  EXPECT_EQ(q.f_OrientationConnexionCalculated, (t_vect2{0, 0}));
  t_Wing w(std::move(b));
  Anneaux r;
  ASSERT_NO_THROW(r = anneaux(w));
  EXPECT_EQ(r.parPartie.size(), 2u);

  // A named point between levels without part-0 sections takes angle 0.
  auto b2 = bloc({0, 1}, {profil()}, true);
  // Only a part 1 section is put back, so there is no angle to interpolate for the named point.
  // The expected position is then A plus one unit along e2, with no turn.
  b2->f_sections.Vider(false);
  b2->f_sections.ajouterSection(section(0, 1, profil()));
  t_Wing w2(std::move(b2));
  t_vect3 P;
  t_mat44 R;
  w2.CalculerPointNommeWing({1, 0, 0.5f}, true, 0.001f, 1, P, R);
  t_vect3 A, e1, e2, e3;
  w2.RepereLocalWing(w2.HauteurVersParametreCintreWing(0.5f), 0.001f, A, e1, e2, e3);
  EXPECT_LT(distance3(P, {A[0] + e2[0], A[1] + e2[1], A[2] + e2[2]}), 1e-4f);
}

TEST(WingBadInput, OutsideCountsAreBounded) {
  // A part number read from outside does not size the ring array.
  {
    auto b = bloc({0, 1}, {profil()}, true, 2);
    b->f_sections.ajouterSection(section(0, 1000000000, profil()));
    t_Wing w(std::move(b));
    const Anneaux r = anneaux(w);
    // The huge part number brings the number of parts to the limit and no further, and part 0
    // still gets its 2 + 1 = 3 rings.
    EXPECT_EQ(int32_t(r.parPartie.size()), kWingNbPartsMax);
    EXPECT_EQ(r.parPartie[0], 3);
  }
  // Heights out of order never ask for more rings per interval than the whole height.
  {
    t_Wing w(bloc({0, 100, 0.0001f}, {profil()}, true, 30));
    const Anneaux r = anneaux(w);
    // Both intervals are held to 30 steps: 31 rings for the first, then 30 new ones after the
    // shared ring, 61 in all. The second interval goes downwards, from 100 to 0.0001.
    EXPECT_EQ(r.R, 31 + 30);
    verifierAnneauxFermes(r, 73, "out of order");
  }
}

TEST(WingBadInput, OutlineNotCutTwiceByItsChordGivesARingAtTheOrigin) {
  // A circle away from the x axis: no blunt end found, and the default chord misses it.
  t_polygone_2d cercle;
  cercle.RemplirEllipse(72, 1, 1);
  cercle.TranslaterDe({0, 5});
  t_Wing w(bloc({0, 1}, {cercle}, false));
  const Anneaux r = anneaux(w);
  // The ring count does not depend on the outline being usable: 30 steps still give 31 rings, so
  // the array keeps its shape.
  ASSERT_EQ(r.R, 31);
  for (int32_t k = 0; k < r.R; ++k)
    for (int32_t i = 0; i < 73; ++i) EXPECT_EQ(r.a.Anneau(k, 0)[size_t(i)], (t_vect3{0, 0, 0}));
}

// ---- Texture

TEST(WingTexture, PictureLoadsOnceIntoA32BitBitmapAndTheRecordIsSet) {
  testsupport::TempFolder dossier;
  testsupport::QtPictureDecoder decodeur;
  const std::string chemin = (dossier.path() / "skin.png").string();
  {
    // The inner block closes the file, which flushes it to disk before the wing opens it.
    std::ofstream f(chemin, std::ios::binary);
    f << testsupport::EncodePicture(testsupport::GradientPicture(5, 3), "PNG");
  }
  auto b = bloc({0, 1}, {profil()}, true);
  b->PictureFilename = chemin;
  // Set here so that the later check can show that the build clears it.
  b->PictureChanged = true;
  t_Wing w(std::move(b));
  w.ConstruireMaillage();
  TMemoryStream& flux = *w.f_TextureMemoryStream;
  // The stream must be rewound after it has been written, since the reader below starts at the
  // current position.
  EXPECT_EQ(flux.Position(), 0);
  t_Bitmap32 image;
  ASSERT_TRUE(ReadBmpAsBitmap32(flux, image));
  EXPECT_EQ(image.Width, 5);
  EXPECT_EQ(image.Height, 3);
  // The 14-byte file header and the first 14 bytes of the info header come before this field, and
  // 32 fits in its low byte.
  EXPECT_EQ(flux.Bytes()[28], 32);  // bits per pixel
  EXPECT_FALSE(w.pWing().PictureChanged);

  const t_projectionTexture& t = w.f_projectionTexture;
  EXPECT_EQ(t.idTexture, -1);
  EXPECT_EQ(t.textureRef, 3);
  EXPECT_EQ(t.projection3DVector, (t_vect3{-1, 0, 0}));
  EXPECT_EQ(t.projection3DRefU, (t_vect3{1, 0, 0}));
  EXPECT_EQ(t.projection3DRefV, (t_vect3{0, 1, 0}));
  // The source rectangle has to cover all the projected sections, not just the first. The
  // comparison below is exact, so the union is built in list order with the same function and
  // flag.
  t_cadre cadre = w.f_listePolySectionProjete->get_element(0)->Cadre(true);
  for (int32_t i = 1; i < w.f_listePolySectionProjete->Count(); ++i)
    UnionCadres(cadre, w.f_listePolySectionProjete->get_element(i)->Cadre(true));
  EXPECT_EQ(t.ProjectiveDef_SrcRef, (t_vect2{cadre.minX, cadre.minY}));
  EXPECT_EQ(t.ProjectiveDef_SrcSize, (t_vect2{cadre.largeur, cadre.hauteur}));
  const t_polygone_2d& coins = w.pWing().CadreMappedOnPicture;
  ASSERT_GE(coins.Count(), 4);
  EXPECT_EQ(t.ProjectiveDef_DstPt0, coins.get_element(0));
  EXPECT_EQ(t.ProjectiveDef_DstPt1, coins.get_element(1));
  EXPECT_EQ(t.ProjectiveDef_DstPt2, coins.get_element(2));
  EXPECT_EQ(t.ProjectiveDef_DstPt3, coins.get_element(3));

  // A second build does not reload: the file is gone but the stream stays.
  const std::vector<uint8_t> avant = flux.Bytes();
  std::filesystem::remove(chemin);
  // 7 stands for an id assigned after the first build. Filling the record again would put back -1,
  // so finding 7 afterwards shows that it was left alone.
  w.f_projectionTexture.idTexture = 7;
  w.ConstruireMaillage();
  EXPECT_EQ(w.f_TextureMemoryStream->Bytes(), avant);
  EXPECT_EQ(w.f_projectionTexture.idTexture, 7);
}

TEST(WingTexture, MissingOrUndecodablePictureLeavesTheStreamEmpty) {
  testsupport::TempFolder dossier;
  testsupport::QtPictureDecoder decodeur;
  const std::string abime = (dossier.path() / "bad.png").string();
  {
    // The right signature followed by plain text makes the decoding itself fail, not just the
    // recognition of the format.
    std::ofstream f(abime, std::ios::binary);
    f << "\x89PNG\r\n\x1a\nnot a picture";
  }
  // A 50000 × 50000 picture header: beyond what the decoding layer agrees to hold.
  const std::string enorme = (dossier.path() / "huge.png").string();
  {
    static const unsigned char octets[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\xc3\x50\x00\x00\xc3"
        "\x50\x08\x06\x00\x00\x00\x4b\xaf\x3d\xca\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63\x60\x40"
        "\x05\x00\x00\x10\x00\x01\x39\xbd\x8f\x65\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    std::ofstream f(enorme, std::ios::binary);
    // The array holds zero bytes, so it is written with an explicit length; the - 1 drops the
    // terminator that the string literal adds.
    f.write(reinterpret_cast<const char*>(octets), sizeof(octets) - 1);
  }
  for (const std::string& chemin : {(dossier.path() / "absent.png").string(), abime, enorme}) {
    auto b = bloc({0, 1}, {profil()}, true);
    b->PictureFilename = chemin;
    t_Wing w(std::move(b));
    // Old content is put in first, so an empty stream at the end proves that a failed load clears
    // it and does not merely add nothing.
    w.f_TextureMemoryStream->Write("old", 3);
    w.ConstruireMaillage();
    EXPECT_EQ(w.f_TextureMemoryStream->Size(), 0) << chemin;
    // The projection record is filled in even without a picture, and the changed flag ends up
    // false after a failure just as after a success.
    EXPECT_EQ(w.f_projectionTexture.textureRef, 3) << chemin;
    EXPECT_EQ(w.f_projectionTexture.idTexture, -1) << chemin;
    EXPECT_FALSE(w.pWing().PictureChanged) << chemin;
  }
}

}  // namespace aile_anneaux_test
