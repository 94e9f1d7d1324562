// Dart curves between the flat edges on either side of a seam.

#include "sail/panels/panneaux_pinces.h"

#include <cmath>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"

namespace {

float ProduitScalairePince(const t_vect2& a, const t_vect2& b) { return a[0] * b[0] + a[1] * b[1]; }

t_vect2 MoinsPince(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }

// The destination is emptied before the source is read, so the two must be different polylines;
// passing the same one twice would leave it empty.
void CopierPolyPince(const t_polygone_2d& p_source, t_polygone_2d& pv_dest) {
  pv_dest.vider();
  for (int32_t i = 0; i < p_source.Count(); ++i) pv_dest.Ajouter(p_source.get_element(i));
}

// The line turned into its chord frame: first point at the origin, last on +x; its x
// scaled by p_echelleX.
void RepereCordePince(t_polygone_2d& pv_poly, float p_echelleX) {
  // The origin is copied before the loop, so overwriting point 0 does not shift the points after
  // it. The polyline must not be empty.
  const t_vect2 O = pv_poly.get_element(0);
  const t_vect2 corde = MoinsPince(pv_poly.get_element(pv_poly.Count() - 1), O);
  const float L = std::hypot(corde[0], corde[1]);
  // Cosine and sine of the chord's angle; a closed or zero-length line keeps its orientation
  // instead of dividing by zero. With a chord of (3, 4), c is 0.6 and s is 0.8, and the last point
  // lands on (5, 0).
  const float c = L > 0 ? corde[0] / L : 1, s = L > 0 ? corde[1] / L : 0;
  for (int32_t i = 0; i < pv_poly.Count(); ++i) {
    const t_vect2 p = MoinsPince(pv_poly.get_element(i), O);
    pv_poly.set_element(i, {(c * p[0] + s * p[1]) * p_echelleX, -s * p[0] + c * p[1]});
  }
}

float LongueurCordePince(const t_polygone_2d& p_poly) {
  if (p_poly.Count() < 2) return 0;
  const t_vect2 d = MoinsPince(p_poly.get_element(p_poly.Count() - 1), p_poly.get_element(0));
  return std::hypot(d[0], d[1]);
}

// The line's height at x; 0 unless the vertical line cuts it exactly once.
bool HauteurPince(const t_polygone_2d& p_poly, float p_x, t_vect2& pv_point) {
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(p_poly, {p_x, 0}, {0, 1}, res);
  if (res.nombre != 1) {
    // The point is still filled in on failure, because the dart calculation ignores the return
    // value and reads the height regardless.
    pv_point = {p_x, 0};
    return false;
  }
  pv_point = res.point[0];
  return true;
}

// The overlap line of one edge at half the overlap, cleaned and cut by its panel's outline.
void LigneRecouvrementPince(const t_polygone_2d& p_bord, const t_polygone_2d& p_contour, float p_demiRecou,
                            bool p_aGauche, t_polygone_2d& pv_ligne) {
  p_bord.RecupererPolyRecouvrement(p_demiRecou, p_aGauche, &pv_ligne);
  bool couper = true;
  NettoyerExtremitesPolyRecouvrement(pv_ligne, p_bord, couper);
  // The line is then either a copy of the edge itself or a bare two-point segment, and is kept at
  // full length.
  if (!couper) return;
  int32_t ip1 = 0, ip2 = 0;
  pv_ligne.LimiterAuContour(p_contour, ip1, ip2, true, false, false, false);
}

}  // namespace

void NettoyerExtremitesPolyRecouvrement(t_polygone_2d& pv_poly, const t_polygone_2d& p_bord, bool& pv_couper) {
  const int32_t n = pv_poly.Count();
  pv_couper = true;
  if (n < 5) {
    if (n == 3 || n == 4) {
      const t_vect2 corde = MoinsPince(pv_poly.get_element(n - 1), pv_poly.get_element(0));
      const bool finArriere = ProduitScalairePince(MoinsPince(pv_poly.get_element(n - 1), pv_poly.get_element(n - 2)),
                                                   corde) < 0;
      const bool debutArriere =
          ProduitScalairePince(MoinsPince(pv_poly.get_element(1), pv_poly.get_element(0)), corde) < 0;
      // With so few points there is nothing to trim, so one end segment running against the chord
      // is enough to fall back on the edge itself.
      if (finArriere || debutArriere) {
        CopierPolyPince(p_bord, pv_poly);
        pv_couper = false;
      }
    } else if (n == 2) {
      pv_couper = false;
    }
    return;
  }
  int32_t iM = int32_t(std::lround((n - 1) / 2.0));
  // M is held by value and stays the fixed reference while points are removed around it.
  const t_vect2 M = pv_poly.get_element(iM);
  auto finRevient = [&]() {
    const int32_t k = pv_poly.Count() - 1;
    return ProduitScalairePince(MoinsPince(pv_poly.get_element(k), M),
                                MoinsPince(pv_poly.get_element(k), pv_poly.get_element(k - 1))) < 0;
  };
  while (finRevient() && iM < pv_poly.Count() - 2) pv_poly.supprimer_element(pv_poly.Count() - 2);
  auto debutRevient = [&]() {
    return ProduitScalairePince(MoinsPince(pv_poly.get_element(0), M),
                                MoinsPince(pv_poly.get_element(0), pv_poly.get_element(1))) < 0;
  };
  while (debutRevient() && iM > 1) {
    pv_poly.supprimer_element(1);
    // Removing point 1 shifts the rest down, so the index must follow M.
    --iM;
  }
}

void CalculerCourbePince(const t_polygone_2d& p_bordA, const t_polygone_2d& p_contourA, const t_polygone_2d& p_bordB,
                         const t_polygone_2d& p_contourB, const t_vect2& p_R, float p_recouvrement,
                         t_liste_vect2& pv_courbe) {
  pv_courbe.vider();
  t_polygone_2d A, B;
  // The huge chord for an edge of fewer than 2 points makes the overlap ratio negligible, which
  // leads to the plain copy below.
  const float c = p_bordA.Count() < 2 ? 1e10f : LongueurCordePince(p_bordA);
  if (c > 1e-10f && p_recouvrement / c > 1e-4f && p_bordB.Count() >= 2) {
    const t_vect2 cordeA = MoinsPince(p_bordA.get_element(p_bordA.Count() - 1), p_bordA.get_element(0));
    const t_vect2 cordeB = MoinsPince(p_bordB.get_element(p_bordB.Count() - 1), p_bordB.get_element(0));
    // The two tests are opposite, so chords running the same way get opposite sides. With both
    // chords along (1, 0) and p_R = (0, 1), gaucheA is false and gaucheB is true.
    const bool gaucheA = ProduitScalairePince({-cordeA[1], cordeA[0]}, p_R) < 0;
    const bool gaucheB = ProduitScalairePince({-cordeB[1], cordeB[0]}, p_R) >= 0;
    LigneRecouvrementPince(p_bordA, p_contourA, p_recouvrement / 2, gaucheA, A);
    LigneRecouvrementPince(p_bordB, p_contourB, p_recouvrement / 2, gaucheB, B);
  } else {
    CopierPolyPince(p_bordA, A);
    CopierPolyPince(p_bordB, B);
  }
  if (A.Count() < 2 || B.Count() < 2) {
    // A single zero point still counts as a result for a caller that tests for a non-empty curve.
    pv_courbe.Ajouter({0, 0});
    return;
  }
  const float L = LongueurCordePince(A), LB = LongueurCordePince(B);
  RepereCordePince(A, 1);
  // B is stretched along x only, so both lines end at L and can be compared at the same x; heights
  // are untouched. With L = 2 and LB = 1.6 the factor is 1.25.
  RepereCordePince(B, LB > 0 ? L / LB : 1);
  pv_courbe.Ajouter({0, 0});
  // Only inner stations are measured; both ends are set to zero width, giving kNbPointsCourbePince
  // points in total.
  for (int32_t k = 1; k <= kNbPointsCourbePince - 2; ++k) {
    const float x = float(k) * L / float(kNbPointsCourbePince - 1);
    t_vect2 pA, pB;
    HauteurPince(A, x, pA);
    HauteurPince(B, x, pB);
    float w = std::fabs(pB[1] - pA[1]);
    // The width is positive where A's line lies beyond B's in the direction of p_R. Heights 0.03
    // for A and 0.01 for B with p_R = (0, -1) give -0.02.
    if (ProduitScalairePince(MoinsPince(pA, pB), p_R) < 0) w = -w;
    pv_courbe.Ajouter({x, w});
  }
  pv_courbe.Ajouter({L, 0});
}
