// Builders that append ready-made elements to a Bézier chain.

#include "geometry/rw_bezier_constructeurs.h"

#include <cmath>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "geometry/rw_bezier.h"

namespace {

constexpr double kPiBezierConstructeurs = 3.14159265358979323846;
// The handle length of a quarter circle of radius 1.
const double kPoigneeQuartDeCercle = (4.0 / 3.0) * (std::sqrt(2.0) - 1);
// With fine division, an arc is cut in pieces of at most 2π / kPiecesFines.
constexpr int32_t kPiecesFines = 32;
// Below these, the three points of an arc are taken as aligned.
constexpr double kCordeMin = 1e-10;
// Compared with the height of M over the chord, divided by the chord's length.
constexpr double kFlecheRelativeMin = 1e-5;
// Compared with the height of M divided by the distance from its foot to B.
constexpr double kPenteMin = 1e-8;

t_vect2 PlusBezierConstructeurs(const t_vect2& A, const t_vect2& V, double k = 1) {
  return {float(A[0] + k * V[0]), float(A[1] + k * V[1])};
}

t_vect2 MoinsBezierConstructeurs(const t_vect2& A, const t_vect2& B) { return {A[0] - B[0], A[1] - B[1]}; }

// Works on a copy, so the caller's vector keeps its length.
t_vect2 Unitaire(t_vect2 V) {
  normer_2d(V);
  return V;
}

// The unit radius direction at Q turned a quarter turn left or right.
t_vect2 Tangente(const t_vect2& centre, const t_vect2& Q, bool gauche) {
  t_vect2 t;
  perpendiculaire_2d(Unitaire(MoinsBezierConstructeurs(Q, centre)), gauche, t);
  return t;
}

t_vect2 Tourne(const t_vect2& centre, const t_vect2& P, double angle) {
  t_vect2 v;
  rotation_2d(MoinsBezierConstructeurs(P, centre), v, float(angle));
  return PlusBezierConstructeurs(centre, v);
}

std::unique_ptr<t_element_bezier> ElementCourbe(const t_vect2& P0, const t_vect2& P1, const t_vect2& P2,
                                                const t_vect2& P3) {
  auto e = std::make_unique<t_element_bezier>();
  e->set_point_controle(0, P0);
  e->set_point_controle(1, P1);
  e->set_point_controle(2, P2);
  e->set_point_controle(3, P3);
  return e;
}

// The number of cubic pieces of an arc of sweep c in [0, 2π).
int32_t NombrePiecesArc(double c, bool divisionFine) {
  // The smallest count whose pieces stay under 11.25°: a sweep of 30° gives 3, as 30 is under
  // 33.75.
  if (divisionFine) {
    for (int32_t u = 1; u < kPiecesFines; ++u)
      if (c < u * 2 * kPiBezierConstructeurs / kPiecesFines) return u;
    return kPiecesFines;
  }
  // The bounds are strict, so a sweep that reaches a quarter turn is already cut in two.
  if (c < kPiBezierConstructeurs / 2) return 1;
  if (c < kPiBezierConstructeurs) return 2;
  if (c < 3 * kPiBezierConstructeurs / 2) return 3;
  return 4;
}

}  // namespace

void AjouterSegmentDroitBezier(const t_vect2& P0, const t_vect2& P3, t_bezier& p_bezier, float p_densiteP0Av,
                               float p_densiteP0Ap, float p_densiteP3Av, float p_densiteP3Ap) {
  auto nouveau = std::make_unique<t_element_bezier>();
  // This reference stays usable after the move below, as the chain then owns the same object.
  t_element_bezier& e = *nouveau;
  e.SetSegment(true);
  p_bezier.ajoute(std::move(nouveau));
  e.set_point_controle(0, P0);
  e.set_point_controle(3, P3);
  e.SetDensiteP0Av(p_densiteP0Av);
  e.SetDensiteP0Ap(p_densiteP0Ap);
  e.SetDensiteP3Av(p_densiteP3Av);
  e.SetDensiteP3Ap(p_densiteP3Ap);
  // The points were written on the element directly, after ajoute had invalidated the caches, so
  // they are invalidated again.
  p_bezier.invalider_courbe();
}

void AjouterPolyligneBezier(const t_liste_vect2& p_poly, t_bezier& p_bezier) {
  // No closing edge is added: a closed outline must repeat its first point at the end.
  for (int32_t i = 0; i + 1 < p_poly.Count(); ++i)
    AjouterSegmentDroitBezier(p_poly.get_element(i), p_poly.get_element(i + 1), p_bezier, 0, 0, 0, 0);
}

void AjouterArcCercleBezier(const t_vect2& p_centre, const t_vect2& p_debut, const t_vect2& p_fin, bool p_antiHoraire,
                            bool p_ajouter, t_bezier& p_bezier, bool p_divisionFine) {
  const t_vect2 rayonDebut = MoinsBezierConstructeurs(p_debut, p_centre), rayonFin = MoinsBezierConstructeurs(p_fin, p_centre);
  float c = angle_signe_vecteurs_2d(rayonDebut, rayonFin);
  // Brings the sweep into one counter-clockwise turn: -90° becomes 270°. Equal start and end
  // directions give 0, hence a single piece without length and not a full circle.
  if (c < 0) c = float(c + 2 * kPiBezierConstructeurs);
  const double r = norme_2d(rayonDebut);
  const int32_t v = NombrePiecesArc(c, p_divisionFine);
  const double h = double(c) / v;
  // The quarter-circle handle, scaled with the piece's angle.
  const double lambda = kPoigneeQuartDeCercle * r * h / (kPiBezierConstructeurs / 2);

  for (int32_t k = 0; k < v; ++k) {
    t_vect2 Q0, Q3;
    if (p_antiHoraire) {
      // Starts are turned from p_debut and ends from p_fin, so the chain's outer ends take no
      // rotation, but both points must be at the same distance from the centre for the pieces to
      // meet. For 100° in 2 pieces, the first runs from p_debut to p_fin turned back by 50°.
      Q0 = Tourne(p_centre, p_debut, k * h);
      Q3 = Tourne(p_centre, p_fin, -(v - k - 1) * h);
    } else {
      // The clockwise run swaps the roles: it leaves p_fin and goes back to p_debut.
      Q0 = Tourne(p_centre, p_fin, -k * h);
      Q3 = Tourne(p_centre, p_debut, (v - k - 1) * h);
    }
    // Each handle points into its piece: along the travel at Q0, against it at Q3.
    const t_vect2 P1 = PlusBezierConstructeurs(Q0, Tangente(p_centre, Q0, p_antiHoraire), lambda);
    const t_vect2 P2 = PlusBezierConstructeurs(Q3, Tangente(p_centre, Q3, !p_antiHoraire), lambda);
    auto nouveau = std::make_unique<t_element_bezier>();
    t_element_bezier& e = *nouveau;
    // Inserting at k, not at 0, keeps the pieces in order ahead of the old elements.
    if (p_ajouter) p_bezier.ajoute(std::move(nouveau));
    else p_bezier.insere(k, std::move(nouveau));
    // Written only now because insere moves both ends onto the neighbouring joint.
    e.set_point_controle(0, Q0);
    e.set_point_controle(1, P1);
    e.set_point_controle(2, P2);
    e.set_point_controle(3, Q3);
  }
  p_bezier.invalider_courbe();
}

void AjouterCercleBezier(const t_vect2& p_centre, const t_vect2& p_point, t_bezier& p_bezier) {
  const float r = distance_2d(p_point, p_centre);
  const float kappa = float(kPoigneeQuartDeCercle * r);
  const float cx = p_centre[0], cy = p_centre[1];
  // With y upwards the quarters run clockwise. Neighbours share the same end expressions, so the
  // joints match exactly and the last quarter closes on the first point.
  p_bezier.ajoute(ElementCourbe({cx - r, cy}, {cx - r, cy + kappa}, {cx - kappa, cy + r}, {cx, cy + r}));
  p_bezier.ajoute(ElementCourbe({cx, cy + r}, {cx + kappa, cy + r}, {cx + r, cy + kappa}, {cx + r, cy}));
  p_bezier.ajoute(ElementCourbe({cx + r, cy}, {cx + r, cy - kappa}, {cx + kappa, cy - r}, {cx, cy - r}));
  p_bezier.ajoute(ElementCourbe({cx, cy - r}, {cx - kappa, cy - r}, {cx - r, cy - kappa}, {cx - r, cy}));
}

void AjouterEllipseBezier(const t_vect2& p_centre, const t_vect2& p_finGrandAxe, const t_vect3& p_normale,
                          float p_rapport, float p_debut, float p_fin, t_bezier& p_bezier) {
  const t_vect3 C{p_centre[0], p_centre[1], 0}, P{p_finGrandAxe[0], p_finGrandAxe[1], 0};
  const auto arc = Ellipse3dDxf(C, P, p_normale, p_rapport, p_debut, p_fin);
  // Projecting along z means a tilted normal shows the ellipse foreshortened.
  const auto vueDeDessus = ProjeterPoly3dSurPlan2d(*arc, origine_3d, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  AjouterPolyligneBezier(*vueDeDessus, p_bezier);
}

void AjouterArcTroisPointsBezier(const t_vect2& A, const t_vect2& B, const t_vect2& M, t_bezier& p_bezier) {
  const double a = distance_2d(A, B);
  const double c = abscisse_point_droite_2d(M, A, B);
  const double beta = distance_signee_point_droite_2d(M, A, B);
  const double e = a - c;
  // Tested before the division by a below.
  if (a <= kCordeMin) {
    AjouterSegmentDroitBezier(A, B, p_bezier, 0, 0, 0, 0);
    return;
  }
  const t_vect2 F = PlusBezierConstructeurs(A, MoinsBezierConstructeurs(B, A), c / a);
  const double f = distance_2d(F, M);
  // The height test comes first: when M is on B both f and e are 0, and it settles the case before
  // beta / e is used.
  if (f / a < kFlecheRelativeMin || std::abs(beta / e) < kPenteMin) {
    AjouterSegmentDroitBezier(A, B, p_bezier, 0, 0, 0, 0);
    return;
  }
  // Both centres lie on the perpendicular to the chord through M.
  const t_vect2 w = Unitaire(MoinsBezierConstructeurs(F, M));
  // The centre lies at distance ρ from M with c² + (f - ρ)² = ρ². For A (0,0), B (10,0), M (4,2):
  // c = 4, f = 2 gives 20 / 4 = 5, centre (4,-3); e = 6 gives 40 / 4 = 10, centre (4,-8).
  const t_vect2 C1 = PlusBezierConstructeurs(M, w, (c * c + f * f) / (2 * f));
  const t_vect2 C2 = PlusBezierConstructeurs(M, w, (f * f + e * e) / (2 * f));
  if (beta >= 0) {
    AjouterArcCercleBezier(C1, A, M, true, true, p_bezier, true);
    AjouterArcCercleBezier(C2, M, B, true, true, p_bezier, true);
  } else {
    // The ends are swapped because a clockwise arc runs from its p_fin, so the chain still goes
    // from A to M, then from M to B.
    AjouterArcCercleBezier(C1, M, A, false, true, p_bezier, true);
    AjouterArcCercleBezier(C2, B, M, false, true, p_bezier, true);
  }
}

void AjouterElementTangentBezier(const t_vect2& p_point, t_bezier& p_bezier) {
  const t_vect2 E = p_bezier.get_point_controle(1);
  const t_vect2 H = p_bezier.get_point_controle(4);
  // Direction from the last handle to the chain's end. The chain needs an element whose last
  // handle is apart from its end, or there is no direction to continue.
  const t_vect2 delta = Unitaire(MoinsBezierConstructeurs(E, H));
  const t_vect2 s = MoinsBezierConstructeurs(p_point, E);
  // The handle is a third of the chord: 3 for a point 9 away.
  const t_vect2 P1 = PlusBezierConstructeurs(E, delta, double(norme_2d(s)) / 3);
  t_vect2 pied;
  projection_point_droite_pente_2d(P1, E, p_point, pied);
  // Both handles at the same distance from the chord.
  const t_vect2 P2 = PlusBezierConstructeurs(PlusBezierConstructeurs(E, s, 2.0 / 3), MoinsBezierConstructeurs(P1, pied));
  p_bezier.ajoute(ElementCourbe(E, P1, P2, p_point));
}

float LoiProgressionQuadratique(bool p_progressif, float D1, float D0, float t) {
  if (!p_progressif) return D1;
  // Gives D0 at t = 0 and D1 at t = 1, changing slowly near D0: from 2 to 10, t = 0.5 gives 2 +
  // 0.25 · 8 = 4.
  return float(D0 + double(t) * t * (double(D1) - D0));
}
