// A polygon of the zone's plane triangulated and laid onto the zone's surface.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "geometry/UnitDelaunay.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/exceptions.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "scene/filaire3d.h"

namespace {

constexpr const char* kIdentFichiersTriangulationSurface = "TempMTri";
constexpr t_coulRGB kCouleurTriangulationSurface{63, 63, 63};

// Outline points lie on the sail's edge, where the search along the normal may just miss:
// the nearest triangle takes them when they lie on the zone's outline, within p_tolerance.
t_vect3 PointSurSurfaceTriangulation(t_arbre_zones& p_zone, const t_vect2& p_point, float p_tolerance) {
  bool out = true, surMoule = false;
  t_vect3 P = p_zone.Point_PlanRef_To_Surface(p_point, out, surMoule, false, false, false, false);
  // The first search clears out when it finds the surface, so most of the work below is only for
  // points it missed.
  if (!out) return P;
  const t_polygone_2d* contour = p_zone.contour() ? p_zone.contour()->Get_polygone_projete() : nullptr;
  // A point beyond the outline by more than the tolerance skips the second search, so out stays
  // true and the throw below ends the whole triangulation.
  if (contour && contour->est_interieur_eps(p_point, p_tolerance))
    P = p_zone.Point_PlanRef_To_Surface(p_point, out, surMoule, true, false, false, false);
  if (out) throw Exception("Error: Projection out of surface.");
  return P;
}

}  // namespace

// Meshes the polygon in the plane first, then lifts each mesh vertex onto the surface. Fewer than
// three points or a mesher failure gives null, but a vertex that cannot be placed throws, so
// callers must handle both. The caller owns the result.
std::unique_ptr<t_3dFilaire> zone_fibres::TriangulerPolygoneSurSurface(t_arbre_zones& p_zone,
                                                                       const t_polygone_2d& p_polygone) {
  const int32_t nb = p_polygone.Count();
  if (nb < 3) return nullptr;
  const t_vect2 premier = p_polygone.get_element(0), dernier = p_polygone.get_element(nb - 1);
  // A closed outline repeats its first point: the mesher wants it once.
  const bool ferme = premier[0] == dernier[0] && premier[1] == dernier[1];
  t_delaunay_ext delaunay;
  if (delaunay.InitialiseListePoint(p_polygone, 0, kListeFermee, !ferme) < 0) return nullptr;
  // With an error code the lookup does not throw; on failure the path is simply empty.
  std::error_code ec;
  const std::string dossierTemp = std::filesystem::temp_directory_path(ec).string();
  std::string erreur;
  if (!delaunay.TriangulerV2(nullptr, dossierTemp, false, -1, true, -1, 1, 0, 0, 0, "", 0, nullptr, false,
                             kIdentFichiersTriangulationSurface, false, true, erreur))
    return nullptr;

  float xmin = 1e30f, xmax = -1e30f, ymin = 1e30f, ymax = -1e30f;
  for (int32_t i = 0; i < nb; ++i) {
    const t_vect2 p = p_polygone.get_element(i);
    xmin = std::min(xmin, p[0]), xmax = std::max(xmax, p[0]), ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]);
  }
  // A thousandth of the bounding box diagonal, so the margin scales with the polygon: a 3 by 4 box
  // has diagonal 5 and tolerance 0.005.
  const float tolerance = 1e-3f * std::hypot(xmax - xmin, ymax - ymin);
  auto maillage = std::make_unique<t_3dFilaire>();
  // The loop reads a negative index as a vertex not yet placed, so indices must be reset before it
  // starts.
  delaunay.ListeListePoints.ResetIndices();
  for (TNoeudTriang* t = delaunay.ListeTriang.LireTete(); t != nullptr; t = t->LireSuivant()) {
    int32_t noeuds[3];
    TNoeudPoint* sommets[3] = {t->TriP1, t->TriP2, t->TriP3};
    for (int32_t k = 0; k < 3; ++k) {
      TNoeudPoint* s = sommets[k];
      // Triangles share their vertices, so each is projected once and its node number kept for the
      // next triangle. A square cut in two gets 4 nodes, not 6, and the facets stay joined along
      // the diagonal.
      if (s->indice < 0) {
        const t_vect3 P = PointSurSurfaceTriangulation(p_zone, *s->PPoint, tolerance);
        s->indice = maillage->Allouer_Noeud(P);
      }
      noeuds[k] = s->indice;
    }
    maillage->faireFacette(noeuds[0], noeuds[1], noeuds[2], kCouleurTriangulationSurface, true, false);
  }
  return maillage;
}
