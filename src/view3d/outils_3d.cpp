/*
 * Keeps a point in polar and cartesian form at once, and supplies the small vector, matrix, line,
 * sphere and plane calculations built on singles. Reads and writes of a point go through one
 * index-based pair of methods, which first bring the wanted form up to date and, on a write, mark
 * the other as stale. A rotation of points chains the other helpers: centre subtracted,
 * homogeneous vector built, 4×4 matrix applied, centre added back. Inputs and results are singles,
 * while sums and products in between are mostly done in double.
 */
#include "view3d/outils_3d.h"

#include <algorithm>
#include <cmath>

#include "foundation/ke_math.h"

namespace {

constexpr double kRadiansVersDegres = 57.295779513082320877;
constexpr double kDegresVersRadians = 1.0 / kRadiansVersDegres;

t_vect3 moins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// Each factor is widened to double before multiplying, so the products are not rounded to single
// before they are summed.
double scalaire(const t_vect3& a, const t_vect3& b) {
  return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}

}  // namespace

// ---- t_position3d ----------------------------------------------------------------------

t_position3d::t_position3d()
    : f_ro(0), f_theta(0), f_r(0), f_x(0), f_y(0), f_z(0), f_polaireCalculee(false),
      f_cartesienneCalculee(true), f_anglesEnDegres(true) {}

// At least one form is current at any time, so when this one is stale the polar fields can be
// relied on. The polar flag stays set: after the conversion both forms are current.
void t_position3d::calculerCartesiennes() {
  if (f_cartesienneCalculee) return;
  const double r = f_r, ro = f_ro, theta = f_theta;
  f_x = float(r * std::cos(theta) * std::cos(ro));
  f_y = float(r * std::cos(theta) * std::sin(ro));
  f_z = float(r * std::sin(theta));
  f_cartesienneCalculee = true;
}

void t_position3d::calculerPolaires() {
  if (f_polaireCalculee) return;
  const double x = f_x, y = f_y, z = f_z;
  f_ro = float(std::atan2(y, x));
  // Elevation is taken against the horizontal distance, which is not negative, so theta stays
  // between −90 and +90 degrees. atan2 also copes with a point on the z axis, where a plain
  // division would be by zero.
  f_theta = float(std::atan2(z, std::sqrt(x * x + y * y)));
  f_r = float(std::sqrt(x * x + y * y + z * z));
  f_polaireCalculee = true;
}

float t_position3d::get_valeur(int32_t p_indice) {
  if (p_indice <= iR)
    calculerPolaires();
  else
    calculerCartesiennes();
  switch (p_indice) {
    case iRo: return f_anglesEnDegres ? float(f_ro * kRadiansVersDegres) : f_ro;
    case iTheta: return f_anglesEnDegres ? float(f_theta * kRadiansVersDegres) : f_theta;
    case iR: return f_r;
    case iX: return f_x;
    case iY: return f_y;
    default: return f_z;
  }
}

// The form being written is made current before one of its values changes, since the other two
// must be kept. From a new point at the origin, set_ro(90) then set_r(2) gives about (0, 2, 0):
// the azimuth survives although r was still 0 when it was set.
void t_position3d::set_valeur(int32_t p_indice, float p_valeur) {
  const bool polaire = p_indice <= iR;
  if (polaire)
    calculerPolaires();
  else
    calculerCartesiennes();
  // Worked out for every index but used only for ro and theta; r, x, y and z take the value
  // unconverted.
  const float angle = f_anglesEnDegres ? float(p_valeur * kDegresVersRadians) : p_valeur;
  switch (p_indice) {
    case iRo: f_ro = angle; break;
    case iTheta: f_theta = angle; break;
    case iR: f_r = p_valeur; break;
    case iX: f_x = p_valeur; break;
    case iY: f_y = p_valeur; break;
    default: f_z = p_valeur; break;
  }
  if (polaire)
    f_cartesienneCalculee = false;
  else
    f_polaireCalculee = false;
}

t_vect3 t_position3d::xyz() { return {x(), y(), z()}; }

void t_position3d::set_xyz(const t_vect3& p_value) {
  // All three values are replaced, yet the call matters: it sets the cartesian flag. If the flag
  // stayed down, the next read of x would rebuild x, y and z from the old polar values and lose
  // the ones stored here.
  calculerCartesiennes();
  f_x = p_value[0];
  f_y = p_value[1];
  f_z = p_value[2];
  f_polaireCalculee = false;
}

// ---- Vectors and matrices ------------------------------------------------------------

t_vecteur_reel::t_vecteur_reel(int32_t p_taille)
    : f_elements(size_t(std::max(p_taille, 0)), 0.0f), f_taille(p_taille) {}

t_matrice_reel::t_matrice_reel(int32_t p_largeur, int32_t p_hauteur)
    : f_largeur(p_largeur), f_hauteur(p_hauteur), f_taille(p_largeur * p_hauteur) {
  // A negative size gives empty storage, and the bounds test in the accessors then rejects every
  // index.
  f_elements.assign(size_t(std::max(f_taille, 0)), 0.0f);
}

float t_matrice_reel::get_element(int32_t p_ligne, int32_t p_colonne) const {
  const int32_t i = indice(p_ligne, p_colonne);
  // The test is on the linear index, not on row and column apart: in a 4×4 matrix (0, 4) is index
  // 4, the same element as (1, 0).
  if (i < 0 || i >= f_taille) return 0.0f;
  return f_elements[size_t(i)];
}

void t_matrice_reel::set_element(int32_t p_ligne, int32_t p_colonne, float p_valeur) {
  const int32_t i = indice(p_ligne, p_colonne);
  if (i < 0 || i >= f_taille) return;
  f_elements[size_t(i)] = p_valeur;
}

std::unique_ptr<t_vecteur_reel> t_matrice_reel::produitVecteur(const t_vecteur_reel& v) const {
  auto resultat = std::make_unique<t_vecteur_reel>(v.taille());
  // Both loops stop at the shorter of matrix and vector, because the vector's accessors do not
  // check their index. Result elements beyond the last matrix row keep the 0 they were created
  // with.
  for (int32_t i = 0; i < f_hauteur && i < v.taille(); ++i) {
    double somme = 0;
    for (int32_t j = 0; j < f_largeur && j < v.taille(); ++j)
      somme += double(get_element(i, j)) * v.get_element(j);
    resultat->set_element(i, float(somme));
  }
  return resultat;
}

// ---- Routines ----------------------------------------------------------------------------

std::unique_ptr<t_matrice_reel> matrice_rotation_axe(const t_vect3& p_axe, float p_angle) {
  const double x = p_axe[0], y = p_axe[1], z = p_axe[2];
  const double c = std::cos(double(p_angle)), s = std::sin(double(p_angle));
  // For the axis (0, 0, 1) and a quarter turn, c is 0 and s is 1: the first rows become (0, −1, 0,
  // 0) and (1, 0, 0, 0), so (1, 0, 0) turns to (0, 1, 0), counter-clockwise seen from the tip of
  // the axis.
  const double lignes[4][4] = {
      {x * x + (1 - x * x) * c, (1 - c) * x * y - z * s, (1 - c) * z * x + y * s, 0},
      {(1 - c) * x * y + z * s, y * y + c * (1 - y * y), (1 - c) * z * y - x * s, 0},
      {(1 - c) * z * x - y * s, (1 - c) * z * y + x * s, z * z + c * (1 - z * z), 0},
      {0, 0, 0, 1}};
  auto m = std::make_unique<t_matrice_reel>(4, 4);
  for (int32_t i = 0; i < 4; ++i)
    for (int32_t j = 0; j < 4; ++j) m->set_element(i, j, float(lignes[i][j]));
  return m;
}

std::unique_ptr<t_vecteur_reel> vecteur_homogene(const t_vect3& p) {
  auto v = std::make_unique<t_vecteur_reel>(4);
  v->set_element(0, p[0]);
  v->set_element(1, p[1]);
  v->set_element(2, p[2]);
  // The last component is 1 so that the vector fits a 4×4 product; a rotation's last row (0, 0, 0,
  // 1) hands it through unchanged.
  v->set_element(3, 1.0f);
  return v;
}

t_vect3 projete_point_droite(const t_vect3& P, const t_vect3& L0, const t_vect3& d) {
  t_vect3 unitaire = d;
  normer_3d(unitaire);
  // With a unit direction, t is the signed distance from L0 to the foot. For P = (3, 4, 0), L0 at
  // the origin and d = (2, 0, 0), t is 3 and the foot is (3, 0, 0).
  const double t = scalaire(moins(P, L0), unitaire);
  return {float(L0[0] + t * unitaire[0]), float(L0[1] + t * unitaire[1]),
          float(L0[2] + t * unitaire[2])};
}

t_resultat_contact_sphere_droite contact_sphere_droite(const t_vect3& C, const t_vect3& L0,
                                                       const t_vect3& d, float R) {
  t_resultat_contact_sphere_droite resultat;
  const t_vect3 F = projete_point_droite(C, L0, d);
  const t_vect3 CF = moins(F, C);
  const double dist = std::sqrt(scalaire(CF, CF));
  // The comparison is exact, without tolerance, so a line that all but touches the sphere counts
  // as 0 or 2 contacts according to rounding.
  if (dist > R)
    resultat.nombre = 0;
  else if (dist < R)
    resultat.nombre = 2;
  else
    resultat.nombre = 1;
  if (resultat.nombre == 2) {
    // Half the chord, by Pythagoras: a radius of 5 and a distance of 3 give 4 on each side of the
    // foot F.
    const double h = std::sqrt(double(R) * R - dist * dist);
    // d comes in with any length, so the half chord is divided by that length before it multiplies
    // d.
    const double k = h / std::sqrt(scalaire(d, d));
    for (int32_t c = 0; c < 3; ++c) {
      resultat.point[0][size_t(c)] = float(F[size_t(c)] - k * d[size_t(c)]);
      resultat.point[1][size_t(c)] = float(F[size_t(c)] + k * d[size_t(c)]);
    }
  } else if (dist == 0) {
    // A sphere of radius 0 on the line: its centre is the one contact.
    resultat.point[0] = resultat.point[1] = C;
  } else {
    // Stretches or shrinks the vector from the centre to the foot until it is R long. With R = 2
    // and a foot 4 away, k is 0.5. The branch above has already taken the zero distance, which
    // could not be divided by.
    const double k = double(R) / dist;
    for (int32_t c = 0; c < 3; ++c)
      resultat.point[0][size_t(c)] = float(C[size_t(c)] + CF[size_t(c)] * k);
    resultat.point[1] = resultat.point[0];
  }
  return resultat;
}

void tourner_points_axe(const t_vect3& p_axe, const t_vect3& p_centre, t_vect3* p_points,
                        int32_t p_dernier, float p_angle) {
  // Works on a copy, as the matrix needs a unit axis and the caller's must not change.
  t_vect3 axe = p_axe;
  normer_3d(axe);
  const auto M = matrice_rotation_axe(axe, p_angle);
  // p_dernier is the index of the last point, not a count: 3 turns four points and −1 turns none.
  for (int32_t i = 0; i <= p_dernier; ++i) {
    const auto v = vecteur_homogene(moins(p_points[i], p_centre));
    const auto tourne = M->produitVecteur(*v);
    const double w = tourne->get_element(3);
    for (int32_t c = 0; c < 3; ++c)
      p_points[i][size_t(c)] = float(tourne->get_element(c) / w + p_centre[size_t(c)]);
  }
}

void intersection_droite_plan_pn(const t_vect3& L0, const t_vect3& d, const t_vect3& P0,
                                 const t_vect3& n, t_vect3& p_resultat) {
  const double nd = scalaire(n, d);
  if (nd == 0) return;
  // Solves n · (L0 + t·d − P0) = 0, so neither n nor d has to be of unit length. From (0, 0, 5)
  // along (0, 0, −1) to the plane z = 0 with n = (0, 0, 1): −5 / −1 gives t = 5 and the point (0,
  // 0, 0).
  const double t = scalaire(n, moins(P0, L0)) / nd;
  for (int32_t c = 0; c < 3; ++c) p_resultat[size_t(c)] = float(L0[size_t(c)] + d[size_t(c)] * t);
}

void angle_normale_3_points(const t_vect3& A, const t_vect3& B, const t_vect3& C, float& p_angle,
                            t_vect3& p_normale) {
  // The order of the two edges fixes the side the normal points to: exchanging B and C reverses
  // it.
  const t_vect3 AB = moins(B, A), AC = moins(C, A);
  p_angle = angle_vecteurs_3d(AB, AC);
  produit_vectoriel_3d(AB, AC, p_normale);
  normer_3d(p_normale);
}
