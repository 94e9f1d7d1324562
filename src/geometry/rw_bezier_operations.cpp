// Transforms of a chain, joining chains, closing, building from points, removing
// degenerate elements and reordering.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "foundation/ke_math.h"
#include "geometry/rw_bezier.h"

namespace {

// A gap this small is already closed.
constexpr double kSeuilFermeture = 1e-9;
// isFerme compares the gap with this fraction of the frame's larger side...
constexpr double kFractionCadreFerme = 1.0 / 1000;
// ...taken as at least this.
constexpr double kCoteCadreMin = 1e-8;
// Elements shorter than this fraction of the developed length are points.
constexpr double kFractionLdevPoint = 1.0 / 100000;

// Every control point once, each through its single-point id, so that straight elements
// keep their handles on the midpoint of their moved ends.
void PourChaquePoint(t_bezier& p_chaine, const std::function<t_vect2(const t_vect2&)>& p_transforme) {
  // Reading and writing go through the same id, so each transform sees the point as it stood
  // before the move, and the setter can keep an element's other points consistent.
  auto appliquer = [&](int32_t id) { p_chaine.set_point_controle(id, p_transforme(p_chaine.get_point_controle(id))); };
  // The ids of the first element are used unconditionally below, so an empty chain has to leave
  // here.
  if (p_chaine.Count() == 0) return;
  // The first element takes four ids and each later one three, because its start is the end of the
  // element before it and has already been moved. For j = 2 the ids are 25, 26 and 27.
  for (int32_t id : {5, 8, 3, 4}) appliquer(id);
  for (int32_t j = 1; j < p_chaine.Count(); ++j)
    for (int32_t r : {5, 6, 7}) appliquer(10 * j + r);
}

// Turns P about C by θ through its polar form, so that a point on C stays on it.
t_vect2 TournerPolaire(const t_vect2& C, const t_vect2& P, double theta) {
  // Works in double and rounds to float only at the end. With C = (1, 0), P = (3, 0) and θ = π/2,
  // r is 2 and alpha 0, which gives (1, 2). When P is C, r is 0 and the angle no longer matters.
  t_vect2 v;
  vecteur_2pts_2d(C, P, v);
  const double r = norme_2d(v);
  const double alpha = angle_signe_vecteurs_2d(t_vect2{1, 0}, v);
  return {float(C[0] + r * std::cos(alpha + theta)), float(C[1] + r * std::sin(alpha + theta))};
}

}  // namespace

// ---- Transforms

void t_bezier::Translation(float X, float Y) {
  // The offsets are subtracted: with X = 2 and Y = 3 the point (5, 7) becomes (3, 4), so the point
  // (X, Y) lands on the origin.
  PourChaquePoint(*this, [X, Y](const t_vect2& P) { return t_vect2{P[0] - X, P[1] - Y}; });
}

// Turns about the origin by an angle in radians; π/2 takes (1, 0) to (0, 1). The cosine and sine
// are computed once for the whole chain.
void t_bezier::Pivote(float p_Angle) {
  const double c = std::cos(double(p_Angle)), s = std::sin(double(p_Angle));
  PourChaquePoint(*this, [c, s](const t_vect2& P) {
    return t_vect2{float(P[0] * c - P[1] * s), float(P[0] * s + P[1] * c)};
  });
}

// Reflects in the horizontal line y = p_y: with p_y = 3, y = 5 becomes 1. The 2.0 keeps the sum in
// double until the final rounding.
void t_bezier::SymetrieAxeX(float p_y) {
  PourChaquePoint(*this, [p_y](const t_vect2& P) { return t_vect2{P[0], float(2.0 * p_y - P[1])}; });
}

void t_bezier::SymetrieAxeY(float p_x) {
  PourChaquePoint(*this, [p_x](const t_vect2& P) { return t_vect2{float(2.0 * p_x - P[0]), P[1]}; });
}

// Scales from the origin. Only an upper-case 'X' selects the horizontal axis; every other
// character scales y.
void t_bezier::ChangeEchelle(char p_Axe, float p_Coeff) {
  if (p_Axe == 'X')
    PourChaquePoint(*this, [p_Coeff](const t_vect2& P) { return t_vect2{P[0] * p_Coeff, P[1]}; });
  else
    PourChaquePoint(*this, [p_Coeff](const t_vect2& P) { return t_vect2{P[0], P[1] * p_Coeff}; });
  // The line width takes the whole coefficient even though only one axis was stretched.
  f_width *= p_Coeff;
}

void t_bezier::ChangeEchelleXY(float p_Coeff) {
  PourChaquePoint(*this, [p_Coeff](const t_vect2& P) { return t_vect2{P[0] * p_Coeff, P[1] * p_Coeff}; });
  f_width *= p_Coeff;
}

// Turns the chain about p1 until the direction from p1 to p2 points along +X. With p1 = (0, 0) and
// p2 = (0, 2), theta is −π/2 and a point at p2 lands on (2, 0).
void t_bezier::RotationHoriz(const t_vect2& p1, const t_vect2& p2) {
  t_vect2 v;
  vecteur_2pts_2d(p1, p2, v);
  const double theta = angle_signe_vecteurs_2d(v, t_vect2{norme_2d(v), 0});
  PourChaquePoint(*this, [&p1, theta](const t_vect2& P) { return TournerPolaire(p1, P, theta); });
}

// Turns about p1 by the angle from p1p2 to p1p3. Distances to p1 are kept, so p2 ends on the ray
// towards p3 and not necessarily on p3: with p1 at the origin, p2 = (2, 0) and p3 = (0, 5), it
// goes to (0, 2).
void t_bezier::Rotation3pts(const t_vect2& p1, const t_vect2& p2, const t_vect2& p3) {
  t_vect2 u, v;
  vecteur_2pts_2d(p1, p2, u);
  vecteur_2pts_2d(p1, p3, v);
  const double theta = angle_signe_vecteurs_2d(u, v);
  PourChaquePoint(*this, [&p1, theta](const t_vect2& P) { return TournerPolaire(p1, P, theta); });
}

// ---- Joining

void t_bezier::InsereBezierAuDebut(const t_bezier& p_bezier, bool p_SensInverse) {
  // Copies first: p_bezier may be this chain.
  std::vector<std::unique_ptr<t_element_bezier>> copies;
  for (int32_t i = 0; i < p_bezier.Count(); ++i) {
    copies.push_back(t_element_bezier::copie(p_bezier.elem(i)));
    if (p_SensInverse) copies.back()->inverser();
  }
  // Running a chain backwards takes both steps: each element is inverted and their order is
  // reversed, so e0, e1, e2 become e2, e1, e0, each inverted.
  if (p_SensInverse) std::reverse(copies.begin(), copies.end());
  f_items.insert(f_items.begin(), std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
  // f_items was changed directly, so whatever was sampled from the old elements has to be dropped.
  invalider_courbe();
}

// The count is taken and the copies are made before the first push_back, so a chain can be
// appended to itself. The reversed order comes from the index: with n = 3 it picks 2, 1, 0. No
// point is moved to close a gap at the junction; that the ends meet is up to the caller.
void t_bezier::AjouteBezier(const t_bezier& p_bezier, bool p_SensInverse) {
  const int32_t n = p_bezier.Count();
  std::vector<std::unique_ptr<t_element_bezier>> copies;
  for (int32_t k = 0; k < n; ++k) {
    copies.push_back(t_element_bezier::copie(p_bezier.elem(p_SensInverse ? n - 1 - k : k)));
    if (p_SensInverse) copies.back()->inverser();
  }
  for (auto& copie : copies) f_items.push_back(std::move(copie));
  invalider_courbe();
}

// ---- Closing

void t_bezier::fermer() {
  // Both ends are copied before the closing element is added, since adding it changes what id 1
  // refers to.
  const t_vect2 debut = get_point_controle(0), fin = get_point_controle(1);
  if (distance_2d(debut, fin) > kSeuilFermeture) {
    auto retour = std::make_unique<t_element_bezier>();
    retour->SetSegment(true);
    retour->set_point_controle(0, fin);
    retour->set_point_controle(3, debut);
    ajoute(std::move(retour));
  }
  // Set whether or not an element was needed. isFerme does not read this flag; it measures the
  // gap.
  f_ferme = true;
}

// The tolerance follows the size of the chain: a frame of 200 by 50 accepts a gap below 0.2. The
// floor on the side keeps the tolerance above 0, so a chain shrunk to one point still passes the
// strict comparison.
bool t_bezier::isFerme() {
  const t_cadre cadre = Polygone().Cadre(true);
  const double cote = std::max({double(cadre.largeur), double(cadre.hauteur), kCoteCadreMin});
  return distance_2d(get_point_controle(0), get_point_controle(1)) < cote * kFractionCadreFerme;
}

// ---- Building from points

void t_bezier::FillPolyWithControlPoints(t_liste_vect2& p_polyDest) const {
  // Appends to p_polyDest without emptying it. Only the joints are taken, not the handles: three
  // elements give ids 0, 10, 20 and then the chain's end, id 1, so n + 1 points.
  for (int32_t k = 0; k < Count(); ++k) p_polyDest.Ajouter(get_point_controle(10 * k));
  p_polyDest.Ajouter(get_point_controle(1));
}

void t_bezier::initialise_from_poly(const t_liste_vect2& p_source) {
  clear();
  invalider_courbe();
  const int32_t m = p_source.Count();
  auto segment = [this](const t_vect2& A, const t_vect2& B) {
    auto element = std::make_unique<t_element_bezier>();
    element->set_point_controle(0, A);
    element->set_point_controle(3, B);
    element->SetSegment(true);
    ajoute(std::move(element));
  };
  // A single point becomes a segment of no length, so that its position is kept. No point leaves
  // the chain empty, and m points give m − 1 segments.
  if (m == 1) segment(p_source.get_element(0), p_source.get_element(0));
  for (int32_t i = 0; i + 1 < m; ++i) segment(p_source.get_element(i), p_source.get_element(i + 1));
}

// ---- Cleaning and reordering

void t_bezier::SupprimerDoublons() {
  // The length is read once, so the threshold does not drift as elements go. It is squared for
  // IsPoint: a length of 1000 gives eps = 0.01 and a squared threshold of 0.0001.
  const double eps = double(Ldev()) * kFractionLdevPoint;
  const float seuilCarre = float(eps * eps);
  int32_t k = 0;
  while (Count() > 1 && k < Count() - 1) {
    // After a removal k stays, because the following element now has that index. The loop relies
    // on supprimer_point lowering the count.
    if (elem(k).IsPoint(seuilCarre)) supprimer_point(10 * k + 10);
    else ++k;
  }
  // The last element has no following joint to remove, so it goes through its own start point. The
  // tests on Count() keep at least one element in the chain.
  if (Count() > 1 && elem(Count() - 1).IsPoint(seuilCarre)) supprimer_point(10 * (Count() - 1));
}

void t_bezier::StartBezierWithElem(int32_t p_idElem) {
  const int32_t n = Count();
  // Element p_idElem becomes the first, counted modulo n: with 4 elements, 6 starts at element 2.
  // No point moves, so in an open chain the old end and the old start become neighbours with their
  // gap intact.
  if (n > 0 && p_idElem > 0) std::rotate(f_items.begin(), f_items.begin() + p_idElem % n, f_items.end());
  invalider_courbe();
}
