#include "geometry/ke_polygones_routines_3d.h"

#include <cmath>

#include "foundation/ke_math.h"

namespace {

// One piece per degree of sweep (the radian value of a degree, as the files were drawn
// with).
constexpr double kPasUnDegre = 0.017453;
// Too few pieces would show as a straight chord.
constexpr int32_t kPiecesMin = 4;
// A sweep of a hundred turns at one piece per degree: parameters read from a damaged
// file cannot ask for billions of points.
constexpr int32_t kPiecesMax = 360 * 100;
// The full turn as a single.
constexpr float kTourComplet = 6.2831855f;

int32_t nombrePieces(double p_balayage) {
  if (!std::isfinite(p_balayage)) return kPiecesMin;
  const double n = std::nearbyint(p_balayage / kPasUnDegre);
  if (n <= 1) return kPiecesMin;
  if (n > kPiecesMax) return kPiecesMax;
  return int32_t(n);
}

t_vect3 unitaireRoutines3d(t_vect3 v) {
  normer_3d(v);
  return v;
}

// p_S, then p_S turned about the axis through p_C by k·(p_balayage / p_n) for
// k = 1 .. p_n − 1, then p_fin.
std::unique_ptr<t_polygone_3d> arcTourne(const t_vect3& p_C, const t_vect3& p_S, const t_vect3& p_fin,
                                         const t_vect3& p_N, float p_balayage, int32_t p_n) {
  auto poly = std::make_unique<t_polygone_3d>();
  std::vector<t_vect3> points;
  points.reserve(size_t(p_n) + 1);
  const t_vect3 axe = unitaireRoutines3d(p_N);
  const float pas = p_balayage / float(p_n);
  points.push_back(p_S);
  for (int32_t k = 1; k < p_n; ++k) {
    t_vect3 p;
    rotation_autour_axe_3d(p_C, axe, p_S, float(k) * pas, p);
    points.push_back(p);
  }
  points.push_back(p_fin);
  poly->AssignValues(std::move(points));
  return poly;
}

t_vect3 moins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

}  // namespace

std::unique_ptr<t_polygone_3d> ArcDepuisBulge3d(const t_vect3& p_A, const t_vect3& p_B, const t_vect3& p_N,
                                                float p_bulge) {
  // A bulge of 0 is a straight piece: its centre would lie at infinity.
  if (p_bulge == 0) return CreerPolySegment3d(p_A, p_B);
  const float demiAngle = 2.0f * std::atan(p_bulge);
  const float corde = distance_3d(p_A, p_B);
  const float rayon = std::fabs(corde / 2.0f / std::sin(demiAngle));
  const float fleche = std::cos(demiAngle) * rayon;
  const t_vect3 d = unitaireRoutines3d(moins(p_B, p_A));
  t_vect3 n;
  produit_vectoriel_oriente_3d(p_N, d, p_bulge <= 0, n);
  t_vect3 centre;
  point_plus_vecteur_3d(p_A, d, centre, corde / 2.0f);
  point_plus_vecteur_3d(centre, n, centre, fleche);
  if (p_bulge > 0) return ArcCentreDebutFin3d(centre, p_A, p_B, p_N);
  auto arc = ArcCentreDebutFin3d(centre, p_B, p_A, p_N);
  arc->inverser();
  return arc;
}

std::unique_ptr<t_polygone_3d> ArcCentreDebutFin3d(const t_vect3& p_C, const t_vect3& p_S, const t_vect3& p_E,
                                                   const t_vect3& p_N) {
  float balayage = angle_signe_vecteurs_3d(moins(p_S, p_C), moins(p_E, p_C), p_N);
  if (balayage < 0) balayage += kTourComplet;
  return arcTourne(p_C, p_S, p_E, p_N, balayage, nombrePieces(balayage));
}

std::unique_ptr<t_polygone_3d> Cercle3dCentrePoint(const t_vect3& p_C, const t_vect3& p_S, const t_vect3& p_N) {
  return arcTourne(p_C, p_S, p_S, p_N, kTourComplet, nombrePieces(kTourComplet));
}

std::unique_ptr<t_polygone_3d> Ellipse3dDxf(const t_vect3& p_C, const t_vect3& p_P, const t_vect3& p_N,
                                            float p_rapport, float p_debut, float p_fin) {
  const t_vect3 grandAxe = moins(p_P, p_C);
  const float rayon = norme_3d(grandAxe);
  const t_vect3 u = unitaireRoutines3d(grandAxe);
  t_vect3 v;
  produit_vectoriel_3d(unitaireRoutines3d(p_N), u, v);
  v = unitaireRoutines3d(v);
  const float balayage = p_fin - p_debut;
  const int32_t n = nombrePieces(balayage);
  auto poly = std::make_unique<t_polygone_3d>();
  std::vector<t_vect3> points;
  points.reserve(size_t(n) + 1);
  for (int32_t k = 0; k <= n; ++k) {
    const double t = double(p_debut) + double(k) * double(balayage) / double(n);
    const double a = std::cos(t) * rayon, b = std::sin(t) * double(p_rapport) * rayon;
    points.push_back({float(p_C[0] + a * u[0] + b * v[0]), float(p_C[1] + a * u[1] + b * v[1]),
                      float(p_C[2] + a * u[2] + b * v[2])});
  }
  poly->AssignValues(std::move(points));

  return poly;
}
