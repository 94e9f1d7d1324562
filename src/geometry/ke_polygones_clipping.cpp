// Intersection and union of two closed 2D polygons through the polygon clipping library,
// which works on exact integer coordinates.

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

#include "geometry/ke_polygones_routines_3d.h"

namespace {

// About 10⁶ integer units across the larger polygon.
constexpr double kUnitesSurDiagonale = 1e6;
// Vertices closer than this (in integer units) or almost in line are merged first.
constexpr double kDistanceNettoyage = 1.415;

// The diagonal of the points' bounding frame; 0 when empty.
double diagonaleCadre(const t_liste_vect2& p_poly) {
  const auto& p = p_poly.Items();
  if (p.empty()) return 0;
  float minX = p[0][0], maxX = p[0][0], minY = p[0][1], maxY = p[0][1];
  for (const t_vect2& q : p) {
    minX = std::min(minX, q[0]);
    maxX = std::max(maxX, q[0]);
    minY = std::min(minY, q[1]);
    maxY = std::max(maxY, q[1]);
  }
  t_cadre cadre;
  cadre.largeur = maxX - minX;
  cadre.hauteur = maxY - minY;
  return DiagonaleCadre(cadre);
}

// The integer path of the polygon at scale p_echelle, cleaned; false when a coordinate
// is not finite or lies outside the library's range.
bool cheminEntier(const t_liste_vect2& p_poly, double p_echelle, ClipperLib::Path& pv_chemin) {
  const double limite = double(ClipperLib::hiRange);
  ClipperLib::Path brut;
  brut.reserve(p_poly.Items().size());
  for (const t_vect2& q : p_poly.Items()) {
    const double x = std::nearbyint(p_echelle * q[0]), y = std::nearbyint(p_echelle * q[1]);
    if (!(std::fabs(x) <= limite && std::fabs(y) <= limite)) return false;
    brut.emplace_back(ClipperLib::cInt(x), ClipperLib::cInt(y));
  }
  ClipperLib::CleanPolygon(brut, pv_chemin, kDistanceNettoyage);
  return true;
}

void combiner(const t_polygone_2d& p_polyA, const t_polygone_2d& p_polyB, t_polygone_2d& pv_resultat,
              ClipperLib::ClipType p_operation, ClipperLib::PolyFillType p_remplissage) {
  // The paths are read before the result is emptied: it may be one of the polygons.
  const double D = std::max(diagonaleCadre(p_polyA), diagonaleCadre(p_polyB));
  // Beyond 10⁶ units across, a scale of 1 keeps the polygons' own units rather than
  // rounding the scale to 0.
  const double echelle = D > 0 ? std::max(1.0, std::nearbyint(kUnitesSurDiagonale / D)) : 0.0;
  ClipperLib::Path cheminA, cheminB;
  const bool utilisable = std::isfinite(D) && D > 0 && std::isfinite(echelle) &&
                          cheminEntier(p_polyA, echelle, cheminA) && cheminEntier(p_polyB, echelle, cheminB);
  pv_resultat.vider();
  if (!utilisable) return;

  ClipperLib::Clipper clipper;
  clipper.AddPaths(ClipperLib::Paths{cheminB}, ClipperLib::ptSubject, true);
  clipper.AddPaths(ClipperLib::Paths{cheminA}, ClipperLib::ptClip, true);
  ClipperLib::PolyTree arbre;
  clipper.Execute(p_operation, arbre, p_remplissage, p_remplissage);
  if (arbre.Total() <= 0 || arbre.Childs.empty()) return;

  const ClipperLib::Path& contour = arbre.Childs.front()->Contour;
  std::vector<t_vect2> points;
  points.reserve(contour.size() + 1);
  for (const ClipperLib::IntPoint& q : contour) points.push_back({float(q.X / echelle), float(q.Y / echelle)});
  pv_resultat.AssignValues(std::move(points));

  if (!contour.empty() && !(contour.back() == contour.front())) pv_resultat.fermer(-1);
}

}  // namespace

void IntersectionPolygonesClipper(const t_polygone_2d& polyA, const t_polygone_2d& polyB, t_polygone_2d& resultat) {
  combiner(polyA, polyB, resultat, ClipperLib::ctIntersection, ClipperLib::pftEvenOdd);
}

void UnionPolygonesClipper(const t_polygone_2d& polyA, const t_polygone_2d& polyB, t_polygone_2d& resultat) {
  combiner(polyA, polyB, resultat, ClipperLib::ctUnion, ClipperLib::pftNonZero);
}
