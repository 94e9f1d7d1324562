/*
 * Passes NaN, +infinity and -infinity in turn through the vector, intersection, triangle, clipping
 * and solver routines. Most results are discarded, because coming back at all is what is tested.
 * Values are asserted just for the tolerant integer part and for the solver's failure flag. The
 * trap mask is read after the loop, so it covers all the calls made before it.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "foundation/ke_math.h"
#include "foundation/vx_droite2d.h"

// Degenerate and non-finite inputs give values, never a trap, a hang or undefined
// behaviour (this file is also run under the undefined-behaviour sanitizer).
TEST(NonFiniteInput, NeitherTrapsNorHangs) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (float bad : {nan, inf, -inf}) {
    SCOPED_TRACE(bad);
    const t_vect2 b2{bad, 1}, z2{0, 0};
    const t_vect3 b3{1, bad, 0}, z3{0, 0, 0};
    t_vect2 o2;
    t_vect3 o3, o3b;
    float f1, f2;
    int32_t code;
    bool flag, flag2;

    t_vect2 v2 = b2;
    // Normalisation works in place, so it gets copies and b2 and b3 keep the bad coordinate for
    // the calls below.
    normer_2d(v2);
    t_vect3 v3 = b3;
    normer_3d(v3);
    NormaliserVect3d(v3);
    point_proche_segment_2d(b2, z2, {1, 1}, o2);
    point_proche_segment_3d(b3, z3, {1, 1, 1}, o3);
    distance_droites_3d(b3, b3, z3, {1, 0, 0});
    angle_signe_vecteurs_2d(b2, {1, 0});
    angle_polaire_2pi(bad, bad);
    AngleVecteurs3d(b3, {1, 0, 0});
    decaler_sommet_polyligne_2d(z2, b2, {2, 0}, true, false, false, 1, o2);
    intersection_droite_segment_2d(b2, z2, {1, 0}, {0, 1}, o2, code, f1, f2);
    intersection_segments_2d(b2, z2, {1, 0}, {0, 1}, o2);
    intersection_droite_cercle_2d(z2, b2, {1, 0}, 1, o2, o2);
    intersection_cercles_2d(z2, b2, o2, 1, 1, o2);
    intersection_plans(b3, {0, 0, 1}, z3, {1, 0, 0}, o3, o3b);
    intersection_cercle_plan_3d(z3, {0, 0, 1}, b3, 1, {1, 0, 0}, o3, o3b);
    perpendiculaire_commune_segments_3d(b3, z3, {0, 1, 1}, {1, 1, 1}, o3, o3b, f1, f2);
    cercle_3_points_3d(b3, z3, {0, 1, 1}, o3, f1, o3b, flag);
    point_arc_2_points_rayon(z2, {1, 0}, 0, bad, 1, true, o2);
    point_dans_triangle_2d(b2, z2, {1, 0}, {0, 1}, f1, false, true);
    hauteur_et_pied_triangle(f1, f2, f1, bad, 1, 1);
    creux_parabolique_a(0.5f, 1, bad);
    t_vect7 c7;
    t_vect5 c5;
    float po = bad;
    coefs_profil_spline_7x7(po, c7, c5, 1, 1, 1, 1, 1);

    t_vect2 P1 = b2, P2{5, 5};
    clipper_segment_rectangle(P1, P2, z2, {10, 10}, 0.1f, flag, flag2);
    // The clipper may move both ends, so they are set again. The bad value now sits in y of the
    // second end instead of x of the first.
    P1 = {-5, 5};
    P2 = {5, bad};
    clipper_segment_rectangle(P1, P2, z2, {10, 10}, 0.1f, flag, flag2);
    racines_trinome(f1, f2, bad, 1, 1);
    // NaN maps to 0 and the infinities saturate, since a plain cast of these values to int64_t
    // would be undefined.
    EXPECT_EQ(partie_entiere_tolerante(double(bad)),
              std::isnan(bad) ? 0 : bad > 0 ? INT64_MAX : INT64_MIN);

    int32_t failed, iterations;
    float reached;
    resoudre_equation_fonction(false, false, 50, [bad](float) { return bad; }, 1, 1e-3f, 0, 1,
                               failed, iterations, reached, nullptr, false, false);
    EXPECT_EQ(failed, 1);
    // With an infinite factor f(0) is 0 * inf, which is NaN, while f(1) is infinite, so
    // interpolation has no usable end values.
    resoudre_equation_fonction(true, true, 50, [bad](float x) { return x * bad; }, 1, 1e-3f, 0, 1,
                               failed, iterations, reached, nullptr, false, false);
    EXPECT_EQ(failed, 1);
  }
  // Nothing turned floating-point exceptions into traps.
  EXPECT_EQ(fegetexcept(), 0);
}
