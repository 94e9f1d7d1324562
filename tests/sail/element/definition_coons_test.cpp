// The mould's Coons definition filled from a skeleton.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/ke_math_double.h"
#include "geometry/unit_natural_spline_3d.h"
#include "sail/element/courbes_jointes.h"
#include "sail/element/definition_coons.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_definition.h"
#include "support/sail_fixtures.h"

namespace definition_coons_test {

using namespace testsupport;
using dbl::of;

void expectNear3(const t_vect3& a, const t_vect3& b, float tol) {
  EXPECT_NEAR(a[0], b[0], tol);
  EXPECT_NEAR(a[1], b[1], tol);
  EXPECT_NEAR(a[2], b[2], tol);
}

// The mean is taken in double and rounded to single once, at the end.
t_vect3 milieu(const t_vect3& a, const t_vect3& b) { return dbl::single(0.5 * (of(a) + of(b))); }

// No section and no induced profile, so only the edges shape the surface. The luff round gives the
// luff a deviation from its chord, which the luff overlap test needs.
SailDesign sansSection() {
  SailDesign d = FlatSailDesign();
  d.ajouteProfilesInduits = false;
  d.luffRound.Va = 0.05f;
  return d;
}

// The section at height -0.1 goes in front of the others. It makes the lowest profile lie below
// the foot, the case in which the prolonged luff and leech are used.
SailDesign sectionSousBordure() {
  SailDesign d = CamberedSailDesign();
  d.sections.insert(d.sections.begin(), SectionDesign{-0.1f, -0.1f, 0, CurveDesign{1, 0.08f, 0.45f}});
  return d;
}

TEST(DefinitionCoons, EdgeDeviationFromTheChord) {
  auto droite = std::make_unique<T_NaturalSpline3d>(BT_FREE);
  auto arc = std::make_unique<T_NaturalSpline3d>(BT_FREE);
  t_liste_vect3 l;
  l.ajouter({0, 0, 0});
  l.ajouter({2, 0, 0});
  droite->RemplirAvec(l);
  // The same list grows from two points to three between the two fills. The straight spline must
  // keep its two points, which the zero deviation checked next confirms.
  l.inserer({1, 1, 0}, 1);
  arc->RemplirAvec(l);
  EXPECT_NEAR(EcartMaxCorde(*droite), 0, 1e-6);
  // The spline's middle point (1, 1) is a station: deviation 1 from the chord.
  EXPECT_NEAR(EcartMaxCorde(*arc), 1, 1e-5);
}

// With nothing between foot and head, the definition has two horizontal rows and seven verticals:
// the luff, five built splines at k/6 and the leech. Comparing addresses proves that the edges are
// the contour's own curves and not copies.
TEST(DefinitionCoons, NoSectionNoModeUsesTheEdges) {
  auto sk = LoadSkeleton(sansSection());
  ASSERT_EQ(sk->NbSectionsInduite(), 0);
  auto def = ConstruireDefinitionSurfaceCoons(*sk);
  t_Contour& C = sk->contour();
  ASSERT_EQ(def->nbProfile_horizontaux(), 2);
  EXPECT_EQ(def->get_valeurHoriz(0), &C.bordure());
  EXPECT_EQ(def->get_valeurHoriz(1), &C.corne());
  // The foot and head belong to the contour, so the definition must not destroy them. The inner
  // verticals below are built for it and carry the opposite flag.
  EXPECT_FALSE(def->f_horiz_courbe_patch_list_destroy.GET_valeur(0));
  EXPECT_FALSE(def->f_horiz_courbe_patch_list_destroy.GET_valeur(1));
  ASSERT_EQ(def->nbProfile_verticaux(), 7);
  EXPECT_EQ(def->get_valeurVert(0), &C.guindant());
  EXPECT_EQ(def->get_valeurVert(6), &C.chute());
  for (int32_t k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    const float t = float(k) / 6;
    auto* s = dynamic_cast<T_NaturalSpline3d*>(def->get_valeurVert(k));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(def->f_vert_courbe_patch_list_destroy.GET_valeur(k));
    expectNear3(s->Point_a(0), C.Pt_Bordure_a(t), 1e-5f);
    expectNear3(s->Point_a(1), C.Pt_Corne_a(t), 1e-5f);
    // With no section to pass through, the vertical is straight, so its middle is the mean of its
    // ends. For k = 3 it joins the middles of foot and head.
    expectNear3(s->Point_a(0.5f), milieu(C.Pt_Bordure_a(t), C.Pt_Corne_a(t)), 1e-5f);
  }
  EXPECT_EQ(def->f_precisionContour3d, 150);
  EXPECT_FALSE(def->f_Mode_Profil_Sur_Bordure);
  EXPECT_FALSE(def->f_Mode_Profil_Sur_Corne);
  // Luff overlap from the luff's deviation; head overlap half the head chord.
  EXPECT_NEAR(def->f_ValeurRecouvrementGuindantVariable, 1.5f * EcartMaxCorde(C.guindant()) + 0.05f, 1e-6);
  // 1.5 times the deviation plus 0.05 exceeds 0.1 only when the deviation is above 1/30, so this
  // shows that the luff round was really counted.
  EXPECT_GT(def->f_ValeurRecouvrementGuindantVariable, 0.1f);
  // The leech of this sail is straight: its deviation is 0 and only the constant 0.05 remains.
  EXPECT_NEAR(def->f_ValeurRecouvrementChute, 0.05f, 1e-5);
  EXPECT_NEAR(def->f_ValeurRecouvrementTetiere, 0.25f, 1e-6);
}

// Checks common to all designs come first, then a branch chosen by the case's name. The last
// branch has no test of its own, so a case added under a new name would be checked as head mode.
TEST(DefinitionCoons, TableOfSkeletons) {
  struct Cas {
    const char* nom;
    SailDesign design;
  };
  SailDesign piedSans = sansSection();
  piedSans.modeProfilSurBordure = true;
  SailDesign piedAvec = CamberedSailDesign();
  piedAvec.modeProfilSurBordure = true;
  SailDesign tete = CamberedSailDesign();
  tete.modeProfilSurCorne = true;
  // An explicit offset, so that the fixed luff overlap is compared with a value given by the
  // design.
  tete.luffTapeOffset = 0.02f;
  const Cas cas[] = {{"cambered", CamberedSailDesign()},
                     {"below the foot", sectionSousBordure()},
                     {"foot mode, no section", piedSans},
                     {"foot mode, sections", piedAvec},
                     {"head mode", tete}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto sk = LoadSkeleton(c.design);
    auto def = ConstruireDefinitionSurfaceCoons(*sk);
    t_Contour& C = sk->contour();
    const int32_t nI = sk->NbSectionsInduite();
    const int32_t nH = def->nbProfile_horizontaux(), nV = def->nbProfile_verticaux();
    ASSERT_EQ(nV, 7);
    const t_triangle tr = sk->GetTriangle();
    // Overlaps are never below 0.05; the head one is 0 in head mode.
    EXPECT_GE(def->f_ValeurRecouvrementGuindantVariable, 0.05f);
    EXPECT_GE(def->f_ValeurRecouvrementChute, 0.05f);
    EXPECT_EQ(def->f_ValeurRecouvrementGuindantFixe, sk->LuffTapeOffset());
    if (sk->Mode_Profil_Sur_Corne())
      EXPECT_EQ(def->f_ValeurRecouvrementTetiere, 0);
    else
      EXPECT_NEAR(def->f_ValeurRecouvrementTetiere, 0.5 * dbl::norm(of(tr.drisse) - of(tr.corne)), 1e-6);

    if (std::string(c.nom) == "cambered") {
      ASSERT_GT(nI, 0);
      // The foot and head rows enclose the sections, so section i is row i + 1.
      EXPECT_EQ(nH, nI + 2);
      for (int32_t i = 0; i < nI; ++i) EXPECT_EQ(def->get_valeurHoriz(i + 1), sk->get_sectionInduite(i));
      // The inner verticals pass through every section at k/6.
      auto* s = def->get_valeurVert(3);
      expectNear3(s->Point_a(0), C.Pt_Bordure_a(0.5f), 1e-5f);
      expectNear3(s->Point_a(1), C.Pt_Corne_a(0.5f), 1e-5f);
      EXPECT_EQ(def->get_valeurVert(0), &C.guindant());
    } else if (std::string(c.nom) == "below the foot") {
      ASSERT_TRUE(sk->ProfileBasEnDessousBordure());
      // The lowest section takes the foot's place as row 0, which leaves nI + 1 rows. The inner
      // verticals start on it at k/6, and the outer ones are the prolonged luff and leech.
      EXPECT_EQ(nH, nI + 1);  // no foot profile
      EXPECT_EQ(def->get_valeurHoriz(0), sk->get_sectionInduite(0));
      for (int32_t k = 1; k <= 5; ++k)
        expectNear3(def->get_valeurVert(k)->Point_a(0), sk->get_sectionInduite(0)->Point_a(float(k) / 6), 1e-5f);
      EXPECT_EQ(def->get_valeurVert(0), &C.guindant_prolonge());
      EXPECT_EQ(def->get_valeurVert(6), &C.chute_prolonge());
    } else if (std::string(c.nom) == "foot mode, no section") {
      // The foot profile runs from the luff's start to the foot's start: on these sails
      // both are the tack, and the bottom row fans out from it.
      ASSERT_EQ(nI, 0);
      EXPECT_TRUE(def->f_Mode_Profil_Sur_Bordure);
      ASSERT_EQ(nH, 2);
      // This foot profile is made for the definition, which must destroy it, unlike the contour's
      // foot that serves as row 0 outside this mode.
      EXPECT_TRUE(def->f_horiz_courbe_patch_list_destroy.GET_valeur(0));
      t_courbe& pied = *def->get_valeurHoriz(0);
      expectNear3(pied.Point_a(0), C.guindant().Point1(), 1e-5f);
      expectNear3(pied.Point_a(1), C.bordure().Point1(), 1e-5f);
      expectNear3(pied.Point_a(0.5f), milieu(C.guindant().Point1(), C.bordure().Point1()), 1e-5f);
      // Foot and leech together form the last vertical. The contour holds this joined curve, so
      // the flag checked next is false.
      EXPECT_EQ(def->get_valeurVert(6), &C.bordure_chute_jointe());
      EXPECT_FALSE(def->f_vert_courbe_patch_list_destroy.GET_valeur(6));
      // Leech overlap from the larger of the leech and foot deviations.
      EXPECT_NEAR(def->f_ValeurRecouvrementChute,
                  1.5f * std::max(EcartMaxCorde(C.chute()), EcartMaxCorde(C.bordure())) + 0.05f, 1e-6);
    } else if (std::string(c.nom) == "foot mode, sections") {
      ASSERT_GT(nI, 0);
      // The section nearest the clew.
      int32_t p = 0;
      // Squared distances from each section's aft end, at parameter 1, to the clew. The strict
      // comparison keeps the lower section on a tie.
      for (int32_t i = 1; i < nI; ++i)
        if (dbl::norm2(of(sk->get_sectionInduite(i)->Point_a(1)) - of(tr.ecoute)) <
            dbl::norm2(of(sk->get_sectionInduite(p)->Point_a(1)) - of(tr.ecoute)))
          p = i;
      // The section's height on the luff becomes the parameter at which the two pieces of each
      // joined vertical meet. At hc, vertical k must therefore stand on this section at k/6.
      const float hc = sk->get_sectionInduite(p)->hauteurGu();
      for (int32_t k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        auto* J = dynamic_cast<T_CourbesJointes*>(def->get_valeurVert(k));
        ASSERT_NE(J, nullptr);
        EXPECT_EQ(J->tempsSeparation(), hc);
        // The first piece is freed with the join for verticals 1 to 5. For the sixth it is the
        // contour's foot, which must survive.
        EXPECT_EQ(J->freeCourbe1OnDestroy(), k < 6);
        if (k < 6) expectNear3(J->Point_a(hc), sk->get_sectionInduite(p)->Point_a(float(k) / 6), 1e-4f);
      }
      auto* dernier = static_cast<T_CourbesJointes*>(def->get_valeurVert(6));
      EXPECT_EQ(dernier->courbe1(), &C.bordure());
      EXPECT_EQ(dernier->courbe2(), &C.chute());
      // The definition destroys the joined curve itself, even though the pieces it links are the
      // contour's edges.
      EXPECT_TRUE(def->f_vert_courbe_patch_list_destroy.GET_valeur(6));
    } else {
      EXPECT_TRUE(def->f_Mode_Profil_Sur_Corne);
      // Head mode mirrors foot mode: the luff is joined with the head edge, and the top row
      // becomes a profile from the end of the head to the end of the leech.
      EXPECT_EQ(def->get_valeurVert(0), &C.guindant_corne_jointe());
      t_courbe& tete = *def->get_valeurHoriz(nH - 1);
      expectNear3(tete.Point_a(0), C.corne().Point2(), 1e-5f);
      expectNear3(tete.Point_a(1), C.chute().Point2(), 1e-5f);
      // Inner verticals end on the head chord, at k/6.
      const dbl::V3 E1 = of(C.corne().Point2()), E2 = of(C.chute().Point2());
      // For k = 2 the vertical ends one third of the way from E1 to E2.
      expectNear3(def->get_valeurVert(2)->Point_a(1), dbl::single(E1 + (2.0 / 6) * (E2 - E1)), 1e-5f);
      EXPECT_NEAR(def->f_ValeurRecouvrementGuindantVariable,
                  1.5f * std::max(EcartMaxCorde(C.guindant()), EcartMaxCorde(C.corne())) + 0.05f, 1e-6);
    }
  }
}

}  // namespace definition_coons_test
