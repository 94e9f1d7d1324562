// Plane sections of the surface, families of parallel sections, the area, and the walk
// across the surface that places the overlap line of a seam.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_definition.h"
#include "sail/shape/surface_marche.h"
#include "sail/shape/surface_patch.h"
#include "sail/shape/surface_trimora.h"
#include "sail/shape/voile_forme.h"

using namespace dbl;
using namespace marche_surface;

namespace {

// Moves over the triangle mesh from neighbour to neighbour instead of testing a plane against the
// whole surface. getSlices finds where each plane cuts the outline, drops those two points onto
// the surface and passes them with their triangles to getSlice, which crosses triangle after
// triangle and keeps a triangle list in step with its points. PoserRecouvrementCouture shifts
// points sideways through MarcherSurSurface, a similar walk that stops after a given length.
// superficie adds up the patches instead. The searches used here can rebuild the surface and move
// its remembered start triangle, so a triangle pointer is good only until the next rebuild.
constexpr int32_t kPasMaxSection = 2000;
constexpr double kConfonduCroisementsSection = 1e-10;
constexpr double kConfonduExtremitesSection = 1e-10;
constexpr double kTNulSection = 1e11;
// Shorter chords give no dependable direction, so getSlices then falls back on the in-plane axis
// V.
constexpr double kChordeMinTranche = 1e-5;
// In radians, measured from a straight angle: a point where the section bends by 0.0006 is taken
// out, one where it bends by 0.0026 stays.
constexpr float kSeuilAngleTranches = 0.001f;

// Compares axis by axis, so the tolerance is a box and not a sphere: two points may be up to tol
// times the square root of 3 apart and still count as one.
bool confondusParCoordonnee(const V3& a, const V3& b, double tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

// Gives null when the surface has no definition or the definition has no parent; callers have to
// allow for that.
t_skeleton* skeletonDeSurface(const t_surface_trimora& S) {
  const t_definition_surface* def = S.f_definition_surface;
  return def && def->f_parent ? def->f_parent->skeleton() : nullptr;
}

// Crossings of the plane m . X + k = 0 with the edges of T, in edge order (at most two);
// a crossing past the middle of its edge is computed from the edge's end vertex. With
// none, the edge whose parameter is nearest [0, 1] gives one.
Croisements croisementsSection(const t_triangleSurface& T, const V3& m, double k) {
  Croisements r;
  // Crossings at vertices are settled first. When that succeeds, the edges are not looked at, so
  // one vertex cannot come back as two edge crossings.
  if (croisementsAuxSommets(T, m, k, r)) return r;
  double meilleur = kTNulSection;
  Croisement proche;
  for (int32_t i = 0; i < 3 && r.nombre < 2; ++i) {
    const V3 e = areteTriangle(T, i);
    const double den = dot(m, e);
    // An edge parallel to the plane has no single crossing, and dividing by den would fail.
    if (den == 0) continue;
    const double t = -(dot(m, sommetTriangle(T, i)) + k) / den;
    // The range is open at 0 and closed at 1, so a vertex counts for the edge that ends there and
    // not again for the edge that starts there.
    if (t > 0 && t <= 1) {
      Croisement c;
      c.arete = i;
      if (t > 0.5) {
        const V3 fin = sommetTriangle(T, (i + 1) % 3);
        // Here t2 is zero or negative. With t = 0.9 it is -0.1: the point lies a tenth of the edge
        // back from its end, and t2 + 1 restores 0.9. Measuring from the nearer vertex keeps the
        // multiplier at 0.5 or less, and the rounding error with it.
        const double t2 = -(dot(m, fin) + k) / den;
        c.point = fin + t2 * e;
        c.t = t2 + 1;
      } else {
        c.point = sommetTriangle(T, i) + t * e;
        c.t = t;
      }
      r.c[size_t(r.nombre++)] = c;
    } else {
      // How far t misses the edge: 1.0001 gives 0.0001 and -0.2 gives 0.2, so the first is
      // preferred. This matters when rounding puts the plane just outside a triangle the walk has
      // already entered.
      const double ecart = std::min(std::fabs(t), std::fabs(1 - t));
      if (ecart < meilleur) {
        meilleur = ecart;
        proche = {sommetTriangle(T, i) + t * e, i, t};
      }
    }
  }
  if (r.nombre == 2 && confondusParCoordonnee(r.c[0].point, r.c[1].point, kConfonduCroisementsSection)) {
    // The later edge is kept. A single crossing makes getSlice look at the triangles around a
    // vertex instead of stepping over an edge.
    r.c[0] = r.c[1];
    r.nombre = 1;
  }
  if (r.nombre == 0 && proche.arete >= 0) {
    r.c[0] = proche;
    r.nombre = 1;
  }
  return r;
}

// Puts the crossing further along d last, so callers read the way ahead at index nombre - 1. A
// single crossing is left as it is.
void ordonnerSelon(Croisements& r, const V3& d) {
  if (r.nombre == 2 && dot(r.c[1].point - r.c[0].point, d) < 0) std::swap(r.c[0], r.c[1]);
}

// Removes the neighbours of one end that coincide with it (at least three points kept).
void nettoyerPointsConfondus(std::vector<t_vect3>& pts, std::vector<ptr_triangleSurface>& tris, bool p_debut) {
  while (pts.size() >= 3) {
    const size_t bout = p_debut ? 0 : pts.size() - 1, voisin = p_debut ? 1 : pts.size() - 2;
    if (!confondusParCoordonnee(of(pts[bout]), of(pts[voisin]), kConfonduExtremitesSection)) break;
    // The end point itself stays and its neighbour goes, so the section keeps its exact limits.
    // The triangle list loses the same index, or the two lists would drift apart.
    pts.erase(pts.begin() + long(voisin));
    if (voisin < tris.size()) tris.erase(tris.begin() + long(voisin));
  }
}

// Straightens one end of the section: as long as the point next to the end lies almost on a
// straight line, it is removed, and the first real bend stops the work. The middle of the section
// is not touched. A threshold of 0 removes nothing for its angle, since the comparison is strict.
void nettoyerAngles(t_polygone_3d& poly, std::vector<ptr_triangleSurface>& tris, bool p_debut, float p_seuil) {
  // The angle is read from the polygon as its points are taken out.
  poly.EditValues([&](std::vector<t_vect3>& pts) {
    while (pts.size() >= 3) {
      const int32_t voisin = p_debut ? 1 : int32_t(pts.size()) - 2;
      const float angle = poly.AngleAuPoint(voisin, /*p_sautePointsConfondus=*/false, /*p_polyFerme=*/false);
      // Written as a negated "less than" so that an angle that is not a number also ends the loop
      // instead of removing points.
      if (!(std::fabs(angle - std::numbers::pi_v<float>) < p_seuil)) break;
      pts.erase(pts.begin() + voisin);
      if (size_t(voisin) < tris.size()) tris.erase(tris.begin() + voisin);
      // Taking a point out can bring the end next to a point that coincides with it, whose angle
      // would mean nothing, so these go before the next angle is read.
      nettoyerPointsConfondus(pts, tris, p_debut);
    }
  });
}

}  // namespace

// ---- Sections

std::unique_ptr<t_polygone_3d> t_surface_trimora::getSlice(const t_vect3& p_pointDeb, const t_vect3& p_pointFin,
                                                           const t_vect3& p_v, ptr_triangleSurface p_ptr_triangleDeb,
                                                           ptr_triangleSurface p_ptr_triangleFin,
                                                           std::vector<ptr_triangleSurface>& p_trianglesList,
                                                           bool p_AllowSliceLimitsOutOfMould,
                                                           float p_seuilAngleNettoyageRd) {
  // Walks from the start triangle towards the end triangle in the plane that holds the chord and
  // p_v. p_trianglesList receives one triangle per point. Both given ends belong to the result,
  // the start being replaced by a crossing that coincides with it. A chord parallel to p_v defines
  // no plane, so the caller must avoid it.
  const V3 D = of(p_pointDeb), F = of(p_pointFin), corde = F - D;
  // The tolerance follows the size of the section: a chord of 10 gives 0.0001.
  const double tol = norm(corde) / 100000;
  const V3 m = cross(corde, of(p_v));
  // Makes m . X + k zero at D, and at F too, since m is perpendicular to the chord.
  const double k = -dot(m, D);
  auto res = std::make_unique<t_polygone_3d>();
  std::vector<t_vect3> pts;
  p_trianglesList.clear();
  pts.push_back(p_pointDeb);
  p_trianglesList.push_back(p_ptr_triangleDeb);

  // Aim at the surface point of the chord's middle, so that the walk follows the side of
  // the surface the section lies on.
  const V3 milieu = 0.5 * (D + F);
  bool out = true, surMoule = false;
  ptr_triangleSurface triMilieu = nullptr, dernierMT = nullptr;
  // The search direction is p_v without its part along the chord. With a chord (2, 0, 0) and p_v
  // (0, 0, 1), m is (0, -2, 0) and the direction comes out as (0, 0, 1). The nearest-triangle
  // fallback is on, so a middle lying outside the surface can still give an aim.
  const t_vect3 Ms = Point_SurfaceLePlusProche(single(milieu), single(unit(cross(unit(m), corde))), out, triMilieu,
                                               surMoule, f_seuilDistanceCarre, true, false, false, dernierMT);
  const bool vise = !out;
  const V3 M = of(Ms);
  // Up to the middle point M the walk heads from D to M, past it from M to F. On a deep section
  // these two directions follow the curve better than the chord, which serves when no M was found.
  auto directionMarche = [&](const V3& P) {
    if (!vise) return corde;
    return dot(P - M, M - D) > 0 ? F - M : M - D;
  };

  ptr_triangleSurface T = p_ptr_triangleDeb, dernierAtteint = p_ptr_triangleDeb;
  bool sortie = false;
  int32_t entree = -1;
  const V3 uCorde = unit(corde);
  // The bound ends a walk that would otherwise circle among the same triangles.
  for (int32_t pas = 0; pas < kPasMaxSection; ++pas) {
    if (!T) {
      sortie = true;
      break;
    }
    // Once in the end triangle no more crossings are needed: p_pointFin is added after the loop.
    // When start and end share a triangle the section is just its two ends.
    if (T == p_ptr_triangleFin) break;
    dernierAtteint = T;
    const V3 w = directionMarche(of(pts.back()));
    Croisements cr = croisementsSection(*T, m, k);
    if (cr.nombre == 0) {
      sortie = true;
      break;
    }
    ordonnerSelon(cr, w);
    Croisement sortieC;
    ptr_triangleSurface suivant = nullptr;
    int32_t entreeSuivante = -1;
    if (cr.nombre == 2 && (cr.c[0].sommet || cr.c[1].sommet)) {
      // Through a vertex: the one ahead, unless the walk stands on it already.
      sortieC = confondusParCoordonnee(cr.c[1].point, of(pts.back()), tol) ? cr.c[0] : cr.c[1];
    } else if (cr.nombre == 2) {
      // The entry edge can be compared with this triangle's edge numbers because linked triangles
      // share an edge under the same number on both sides. On the first step entree is -1 and the
      // crossing further along w is taken.
      sortieC = cr.c[1].arete == entree ? cr.c[0] : cr.c[1];
    } else {
      sortieC = cr.c[0];
    }
    if (cr.nombre == 2 && !sortieC.sommet) {
      suivant = T->neighbours[size_t(sortieC.arete)];
      entreeSuivante = sortieC.arete;
    } else {
      // At a vertex, or with a single crossing, no one edge tells where to go. The triangles
      // around the vertex are tried, and the one whose furthest crossing gains most along the
      // chord is next. If none qualifies, suivant stays null and the next turn ends the walk as an
      // exit from the surface.
      const VoisinsSommet autour = TrianglesAutourDuSommet(*T, SommetDuCroisement(sortieC));
      // Scores are lengths along the chord, so starting at -1 still admits a triangle that gains
      // nothing or falls back a little.
      double meilleur = -1;
      for (int32_t a = 0; a < autour.nombre; ++a) {
        const Voisin& V = autour.v[size_t(a)];
        Croisements c2 = croisementsSection(*V.triangle, m, k);
        if (c2.nombre == 0) continue;
        ordonnerSelon(c2, w);
        const double score = dot(uCorde, c2.c[size_t(c2.nombre - 1)].point - sortieC.point);
        if (score > meilleur) {
          meilleur = score;
          suivant = V.triangle;
          entreeSuivante = V.arete;
        }
      }
    }
    const V3 W = sortieC.point;
    const t_vect3 Ws = single(W);
    if (pts.size() == 1) {
      if (confondusParCoordonnee(W, of(pts[0]), tol)) {
        // The crossing falls on the start point: it takes its place, which avoids a segment of
        // almost no length.
        pts[0] = Ws;
      } else if (dot(W - of(pts[0]), w) > 0) {
        pts.push_back(Ws);
        p_trianglesList.push_back(T);
      }
    } else {
      const V3 a = of(pts[pts.size() - 2]), b = of(pts.back());
      // A step that turns back by more than a right angle means the walk has passed its goal or
      // reversed. It stops before that point is added.
      if (dot(W - b, b - a) < 0) break;
      if (confondusParCoordonnee(W, b, tol)) {
        pts.back() = Ws;
      } else {
        pts.push_back(Ws);
        p_trianglesList.push_back(T);
      }
    }
    if (confondusParCoordonnee(W, F, tol)) break;
    T = suivant;
    entree = entreeSuivante;
  }
  pts.push_back(p_pointFin);
  ptr_triangleSurface triFin = dernierAtteint;
  if (T == p_ptr_triangleFin && T) triFin = T;
  // After an exit from the surface the last triangle is null unless p_AllowSliceLimitsOutOfMould
  // is set, in which case the last listed triangle is repeated. A null last entry is how the
  // caller learns that the end was not reached over the mesh.
  if (sortie) triFin = p_AllowSliceLimitsOutOfMould ? p_trianglesList.back() : nullptr;
  p_trianglesList.push_back(triFin);

  nettoyerPointsConfondus(pts, p_trianglesList, true);
  nettoyerPointsConfondus(pts, p_trianglesList, false);
  // The points must be in the polygon before nettoyerAngles runs, because it reads its angles
  // there.
  res->AssignValues(std::move(pts));
  nettoyerAngles(*res, p_trianglesList, true, p_seuilAngleNettoyageRd);
  nettoyerAngles(*res, p_trianglesList, false, p_seuilAngleNettoyageRd);
  return res;
}

std::unique_ptr<t_polygone_3d> t_surface_trimora::getSlice(const t_vect3& p_pointDeb, const t_vect3& p_pointFin,
                                                           const t_vect3& p_v, ptr_triangleSurface p_ptr_triangleDeb,
                                                           ptr_triangleSurface p_ptr_triangleFin,
                                                           float p_seuilAngleNettoyageRd) {
  std::vector<ptr_triangleSurface> triangles;
  return getSlice(p_pointDeb, p_pointFin, p_v, p_ptr_triangleDeb, p_ptr_triangleFin, triangles,
                  /*p_AllowSliceLimitsOutOfMould=*/false, p_seuilAngleNettoyageRd);
}

// Returns one section per plane, in order from p_pointMinPlan to p_pointMaxPlan, so an index in
// the result is a plane number. A plane that misses the outline gives an empty section and one
// that touches it once gives a single point. At least one plane is cut, even for a count of 0.
std::unique_ptr<t_liste_polygone_3d> t_surface_trimora::getSlices(const t_vect3& p_pointMinPlan,
                                                                  const t_vect3& p_pointMaxPlan,
                                                                  const t_vect3& p_normalPlan,
                                                                  const t_liste_reels& p_fonctionRepartion,
                                                                  int32_t p_nbTranches) {
  auto res = std::make_unique<t_liste_polygone_3d>();
  const t_skeleton* sk = skeletonDeSurface(*this);
  const t_triangle tri = sk ? sk->GetTriangle() : t_triangle{};
  const V3 n = unit(of(p_normalPlan));
  V3 ct = of(tri.ecoute) - of(tri.amure);
  // The foot direction laid flat in the plane; V below completes the in-plane axes.
  V3 U = unit(ct - dot(ct, n) * n);
  // Without a corner triangle, the X axis (Y when the plane is across X) stands for the foot.
  for (const V3& axe : {V3{1, 0, 0}, V3{0, 1, 0}})
    if (norm2(U) == 0) U = unit(axe - dot(axe, n) * n);
  const V3 V = unit(cross(n, U));
  t_polygone_3d* contour = GetContour3D();
  const int32_t nb = std::max(p_nbTranches, 1);
  for (int32_t k = 0; k < nb; ++k) {
    // Five planes sit at 0, 0.25, 0.5, 0.75 and 1 of the way. With fewer than two, f is 0, which
    // also avoids dividing by zero.
    const double f = p_nbTranches < 2 ? 0 : double(k) / (p_nbTranches - 1);
    const V3 O = of(p_pointMinPlan) + f * (of(p_pointMaxPlan) - of(p_pointMinPlan));
    auto section = std::make_unique<t_polygone_3d>();
    t_res_idpoly3d r;
    if (contour)
      contour->IntersectionPlanEquation(single(U), r, float(n.x), float(n.y), float(n.z), float(-dot(n, O)), 2);
    if (r.nombre == 1) {
      section->ajouter(r.point[0]);
    } else if (r.nombre >= 2) {
      const t_vect3 P1 = r.point[0], P2 = r.point[1];
      V3 c = of(P2) - of(P1);
      if (dot(c, U) < 0) c = -c;
      // V without its part along the chord, so the end points are dropped onto the surface square
      // to the chord while staying in the plane.
      const V3 dir = norm(c) > kChordeMinTranche ? unit(cross(cross(c, V), c)) : V;
      t_vect3 S1, S2;
      ptr_triangleSurface T1 = nullptr, T2 = nullptr;
      // Both ends need a triangle, since getSlice starts from one and looks for the other. If
      // either search fails the section stays empty. The 0 switches off the distance limit.
      if (intersectionSurfaceDroite(P1, single(dir), S1, T1, 0, false) &&
          intersectionSurfaceDroite(P2, single(dir), S2, T2, 0, false)) {
        section = getSlice(S1, S2, single(dir), T1, T2, kSeuilAngleTranches);
        if (section->Count() > 0) {
          // The ends go back to the outline points, so the section closes exactly on the contour
          // and not on their projections.
          section->set_element(0, P1);
          section->set_element(section->Count() - 1, P2);

        }
      }
    }
    if (section->Count() > 1) section->ReEchantillonerSuivantCorde(p_fonctionRepartion, false);
    res->ajouter(std::move(section));
  }
  return res;
}

// ---- Area

float t_surface_trimora::superficie(bool p_avecRecouvrement) {
  // With a foot profile below the edge or a head profile above the head, the patches measure
  // against those polygons and p_avecRecouvrement plays no part; otherwise it is passed on to each
  // patch. The sum is kept in double to limit rounding over many patches.
  t_skeleton* sk = skeletonDeSurface(*this);
  const bool bas = sk && sk->ProfileBasEnDessousBordure(), haut = sk && sk->ProfileHautAuDessusCorne();
  if (!f_surface_is_OK) reconstruireSiInvalide();
  double total = 0;
  if (!bas && !haut) {
    for (const auto& P : f_patch_liste) total += P->superficie(p_avecRecouvrement);
    return float(total);
  }
  // The vectors the patches' side tests read, at each point of the foot or head.
  struct Bord {
    t_polygone_3d tangentes, normales, cotes;
  };
  auto preparer = [&](t_polygone_3d& poly, Bord& b) {
    const auto& pts = poly.Items();
    for (size_t i = 0; i < pts.size(); ++i) {
      const V3 N = of(CalculNormaleLocaleApprox(pts[i]));
      V3 t{};
      // The first point looks forward, the others look back: three points give p1 - p0, p1 - p0
      // and p2 - p1. The vectors are not normalised, and a lone point gets a zero tangent.
      if (pts.size() > 1) t = i == 0 ? of(pts[1]) - of(pts[0]) : of(pts[i]) - of(pts[i - 1]);
      b.normales.ajouter(single(N));
      b.tangentes.ajouter(single(t));
      b.cotes.ajouter(single(cross(N, t)));
    }
  };
  Bord bBas, bHaut;
  t_polygone_3d* polyBas = bas ? &sk->contour().Polygone_bordure() : nullptr;
  t_polygone_3d* polyHaut = haut ? &sk->contour().Polygone_corne() : nullptr;
  if (polyBas) preparer(*polyBas, bBas);
  if (polyHaut) preparer(*polyHaut, bHaut);
  for (const auto& P : f_patch_liste)
    total += P->superficieAuDessusEtAuDessousDe(polyBas, polyBas ? &bBas.tangentes : nullptr,
                                                polyBas ? &bBas.normales : nullptr, polyBas ? &bBas.cotes : nullptr,
                                                polyHaut, polyHaut ? &bHaut.tangentes : nullptr,
                                                polyHaut ? &bHaut.normales : nullptr,
                                                polyHaut ? &bHaut.cotes : nullptr);
  return float(total);
}

// ---- Overlap line and the walk across the surface

namespace {

constexpr double kParalleleMarche = 1e-8;
// A squared distance: an edge parallel to the plane counts as lying in it when closer than
// 0.00001.
constexpr double kDansPlanMarche = 1e-10;
constexpr double kSommetMarcheBas = 1e-8;
constexpr double kSommetMarcheHaut = 0.99999999;
constexpr double kAreteMinMarche = 1e-6;
constexpr int32_t kPasMinMarche = 30;
constexpr int32_t kPasMaxMarche = 1000;
constexpr double kRetraitVersCentre = 0.001;

// The result of one step. avance is the position of the point along D, so exits of different
// triangles can be compared directly.
struct SortieMarche {
  bool trouvee = false;
  V3 point{};
  int32_t arete = -1;
  int32_t sommet = -1;  // the exit is this vertex
  double avance = 0;
};

// The exit of T along D from P in the plane through P with normal m: the crossing
// furthest along D, never behind P.
SortieMarche sortieMarche(const t_triangleSurface& T, const V3& P, const V3& m, const V3& D) {
  SortieMarche best;
  const double avanceP = dot(P, D);
  auto proposer = [&](const V3& X, int32_t arete, int32_t sommetX) {
    const double a = dot(X, D);
    // Equal progress is allowed, so an exit at P itself can be returned; MarcherSurSurface filters
    // those out when it chooses around a vertex.
    if (a < avanceP) return;
    if (!best.trouvee || a > best.avance) best = {true, X, arete, sommetX, a};
  };
  for (int32_t i = 0; i < 3; ++i) {
    const V3 A = sommetTriangle(T, i), e = areteTriangle(T, i);
    const double den = dot(m, e);
    if (std::fabs(den) <= kParalleleMarche) {
      const double dist = dot(m, A - P);
      // m is not a unit vector, hence the division by its squared length.
      if (dist * dist / norm2(m) < kDansPlanMarche) {
        const V3 B = A + e;
        // The edge lies in the plane, so the walk runs along it and leaves at whichever end is
        // further along D, which is a vertex.
        if (dot(B, D) >= dot(A, D))
          proposer(B, i, (i + 1) % 3);
        else
          proposer(A, i, i);
      }
      continue;
    }
    const double t = dot(m, P - A) / den;
    if (t < 0 || t >= 1) continue;
    int32_t s = -1;
    // So close to an end the exit is marked as a vertex, because stepping over the edge alone
    // could lead to a triangle the plane barely touches.
    if (t < kSommetMarcheBas) s = i;
    else if (t > kSommetMarcheHaut) s = (i + 1) % 3;
    proposer(A + t * e, i, s);
  }
  return best;
}

}  // namespace

// Follows the surface from p_depart for a length p_h, in the plane holding p_D and p_N, and gives
// the point and triangle reached. It also returns true when the surface ends first, with the
// border point in pv_fin. When it returns false the outputs are still the start point and start
// triangle.
bool t_surface_trimora::MarcherSurSurface(ptr_triangleSurface p_triangle, const t_vect3& p_depart, const t_vect3& p_N,
                                          const t_vect3& p_D, float p_h, t_vect3& pv_fin,
                                          ptr_triangleSurface& pv_dernier) {
  pv_fin = p_depart;
  pv_dernier = p_triangle;
  if (!p_triangle) return false;
  const V3 D = unit(of(p_D)), N = unit(of(p_N));
  const V3 m = cross(D, N);
  if (norm2(m) == 0) return false;
  double e = std::min({norm(areteTriangle(*p_triangle, 0)), norm(areteTriangle(*p_triangle, 1)), norm(areteTriangle(*p_triangle, 2))});
  e = std::max(e, kAreteMinMarche);
  // Three steps per shortest edge length, within bounds: length 1 over edges of 0.01 allows 300
  // steps, length 0.02 would give 6 and is raised to 30.
  const int32_t limite = std::clamp(int32_t(std::nearbyint(3 * p_h / e)), kPasMinMarche, kPasMaxMarche);
  V3 P = of(p_depart);
  ptr_triangleSurface T = p_triangle;
  double reste = p_h;
  for (int32_t pas = 0; pas < limite; ++pas) {
    SortieMarche s = sortieMarche(*T, P, m, D);
    if (!s.trouvee && pas == 0) {
      // A start just outside the triangle: onto its nearest edge, then slightly inside.
      double dmin = 1e300;
      V3 proche = P;
      for (int32_t i = 0; i < 3; ++i) {
        t_vect3 X;
        ProjeterSurArete(*T, single(P), i, X);
        const double d = norm2(of(X) - P);
        if (d < dmin) {
          dmin = d;
          proche = of(X);
        }
      }
      // On the edge itself rounding could again find no exit, so the point moves a thousandth of
      // the way to the centre.
      P = proche + kRetraitVersCentre * (of(T->centreGravite) - proche);
      s = sortieMarche(*T, P, m, D);
    }
    if (!s.trouvee) return false;
    const double seg = norm(s.point - P);
    if (reste <= seg) {
      // The goal lies inside this triangle: with 0.3 left and an exit 0.5 away, the point is 60
      // percent of the way there. The test on seg avoids dividing by zero.
      pv_fin = single(seg > 0 ? P + (reste / seg) * (s.point - P) : P);
      pv_dernier = T;
      return true;
    }
    reste -= seg;
    P = s.point;
    ptr_triangleSurface suivant = nullptr;
    if (s.sommet >= 0) {
      const VoisinsSommet autour = TrianglesAutourDuSommet(*T, s.sommet);
      double meilleur = -1e300;
      for (int32_t a = 0; a < autour.nombre; ++a) {
        const ptr_triangleSurface W = autour.v[size_t(a)].triangle;
        const SortieMarche sw = sortieMarche(*W, P, m, D);
        // Only a triangle that carries the walk beyond P is accepted; otherwise the walk could
        // turn round the vertex without advancing.
        if (!sw.trouvee || sw.avance <= dot(P, D)) continue;
        if (sw.avance > meilleur) {
          meilleur = sw.avance;
          suivant = W;
        }
      }
      if (!suivant && s.arete >= 0) suivant = T->neighbours[size_t(s.arete)];
    } else {
      suivant = T->neighbours[size_t(s.arete)];
    }
    if (!suivant) {
      pv_fin = single(P);
      pv_dernier = T;
      return true;
    }
    T = suivant;
  }
  return false;
}

// Shifts each point by half the overlap, along the surface and square to the line. An overlap of
// 0.04 moves the points by 0.02. Points without a triangle, or whose walk fails, are left out, so
// the result can be shorter than p_polygone and its indices need not match.
std::unique_ptr<t_polygone_3d> t_surface_trimora::PoserRecouvrementCouture(
    const t_polygone_3d& p_polygone, const std::vector<ptr_triangleSurface>& p_triangles, float p_recouvrement,
    bool p_sensNormal, bool p_sensNormalParcourCoutour) {
  auto res = std::make_unique<t_polygone_3d>();
  std::vector<t_vect3> pts;
  std::vector<ptr_triangleSurface> tris;
  for (int32_t i = 0; i < p_polygone.Count(); ++i) {
    const t_vect3 P = p_polygone.get_element(i);
    // Repeated points would give a zero tangent at the ends. The triangle kept is that of the
    // first point of the run.
    if (!pts.empty() && pts.back() == P) continue;
    pts.push_back(P);
    tris.push_back(size_t(i) < p_triangles.size() ? p_triangles[size_t(i)] : nullptr);
  }
  if (pts.size() < 2) return res;
  const double h = p_recouvrement / 2.0;
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    V3 t;
    // The end points use their single segment; inner points use the chord between both neighbours,
    // which evens out the direction at a bend.
    if (i == 0) t = of(pts[1]) - of(pts[0]);
    else if (i == n - 1) t = of(pts[n - 1]) - of(pts[n - 2]);
    else t = of(pts[i + 1]) - of(pts[i - 1]);
    if (!tris[i]) continue;
    // For a line along X on a triangle whose normal is Z this gives -Y; with p_sensNormal false it
    // becomes +Y.
    V3 cote = unit(cross(t, of(tris[i]->normal)));
    if (!p_sensNormal) cote = -cote;
    t_vect3 fin;
    ptr_triangleSurface dernier = nullptr;
    if (MarcherSurSurface(tris[i], pts[i], tris[i]->normal, single(cote), float(h), fin, dernier)) res->ajouter(fin);
  }
  if (!p_sensNormalParcourCoutour) res->inverser();
  return res;
}
