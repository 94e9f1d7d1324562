// Tapes: their centre lines on the sail surface (their display strips and marks are
// sail/zones/ke_fibres_listes.cpp), and the named marking node of a zone.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/ke_math_double.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "platform/text_basics.h"
#include "sail/fibres/tapes.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/developpement_maillage_listes.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/voile_zones.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

using namespace dbl;

namespace {

// Centre lines: the geodesic's precision and iteration cap, the slice's cleaning angle.
constexpr float kPrecisionGeodesiqueTape = 0.0002f;
constexpr int32_t kIterationsGeodesiqueTape = 100;
constexpr float kSeuilAngleSliceTape = 0.001f;
// End clean-up: a point nearer an end than |Pt1 - Pt2| / 50 that turns by more than 10
// degrees is a stray of the surface walk.
constexpr double kFractionNettoyageExtremites = 50;
constexpr double kAngleNettoyageExtremites = 0.17453292;
// Named marking node: a tracing point, black, not prolonged.
constexpr int32_t kTypePtMarquageTape = 3;
const t_coulRGB kNoirNoeudMarquage{0, 0, 0};
constexpr float kProlongationNoeudMarquage = -10;

// ---- Centre lines

// One normal per point from the crossed triangles; a missing one takes the last found
// before it, leading points the first found. Without any triangle, the fallback.
void normalesDesTriangles(const t_polygone_3d& p_ligne, const std::vector<ptr_triangleSurface>& p_triangles,
                          const t_vect3& p_repli, t_polygone_3d& pv_normales) {
  pv_normales.vider();
  const t_vect3* premier = nullptr;
  for (ptr_triangleSurface t : p_triangles)
    if (t) {
      premier = &t->normal;
      break;
    }
  const t_vect3* courant = premier ? premier : &p_repli;
  for (int32_t i = 0; i < p_ligne.Count(); ++i) {
    const size_t k = size_t(i);
    if (k < p_triangles.size() && p_triangles[k]) courant = &p_triangles[k]->normal;
    pv_normales.ajouter(*courant);
  }
}

// The line on the surface between the tape's ends, with the triangles it crosses.
std::unique_ptr<t_polygone_3d> ligneSurSurface(const t_tape& p_tape, t_surface_trimora& p_surface,
                                               t_arbre_zones& p_zone, std::vector<ptr_triangleSurface>& pv_triangles) {
  pv_triangles.clear();
  if (p_tape.f_Pt1IniOnMould && p_tape.f_Pt2IniOnMould) {
    int32_t methode = 0;
    std::string debug;
    return p_surface.geodesic_M1(p_tape.f_Pt1, p_tape.f_Pt2, p_zone, pv_triangles, kPrecisionGeodesiqueTape,
                                 kIterationsGeodesiqueTape, methode, debug, /*p_useLocalNormalVect=*/false, 0,
                                 /*p_AllowSliceLimitsOutOfMould=*/false, false, false);
  }
  if (!p_tape.f_Pt1IniOnMould && !p_tape.f_Pt2IniOnMould) return nullptr;
  // One end on the surface: the slice from it, in the plane through both ends holding its normal.
  const bool depuisPt1 = p_tape.f_Pt1IniOnMould;
  const t_vect3& depart = depuisPt1 ? p_tape.f_Pt1 : p_tape.f_Pt2;
  const t_vect3& arrivee = depuisPt1 ? p_tape.f_Pt2 : p_tape.f_Pt1;
  const t_vect3& normale = depuisPt1 ? p_tape.f_NormalePt1 : p_tape.f_NormalePt2;
  bool out = true;
  ptr_triangleSurface triangle = nullptr;
  p_zone.Point3d_To_Surface_WithLocalNormalVect(depart, out, triangle);
  auto ligne = p_surface.getSlice(depart, arrivee, normale, triangle, nullptr, pv_triangles,
                                  /*p_AllowSliceLimitsOutOfMould=*/false, kSeuilAngleSliceTape);
  if (!depuisPt1) {
    if (ligne) ligne->inverser();
    std::reverse(pv_triangles.begin(), pv_triangles.end());
  }
  return ligne;
}

// The turn of the line at point i, in radians.
double angleAuPoint(const t_polygone_3d& p_ligne, int32_t i) {
  const V3 a = of(p_ligne.get_element(i)) - of(p_ligne.get_element(i - 1));
  const V3 b = of(p_ligne.get_element(i + 1)) - of(p_ligne.get_element(i));
  const double na = norm(a), nb = norm(b);
  if (na <= 0 || nb <= 0) return 0;
  return std::acos(std::clamp(dot(a, b) / (na * nb), -1.0, 1.0));
}

// Removes the second point (p_debut) or the second-to-last one while it lies within p_limite
// of its end and the line turns there by more than the angle.
void nettoyerExtremite(t_polygone_3d& pv_ligne, t_polygone_3d& pv_normales, double p_limite, bool p_debut) {
  while (pv_ligne.Count() > 2) {
    const int32_t n = pv_ligne.Count();
    const int32_t i = p_debut ? 1 : n - 2;
    const int32_t bout = p_debut ? 0 : n - 1;
    const double d = norm(of(pv_ligne.get_element(i)) - of(pv_ligne.get_element(bout)));
    if (!(d < p_limite && angleAuPoint(pv_ligne, i) > kAngleNettoyageExtremites)) return;
    pv_ligne.supprimer_element(i);
    if (i < pv_normales.Count()) pv_normales.supprimer_element(i);
  }
}

void calculerLigneCentrale(t_tape& p_tape, bool p_voilePlate, t_surface_trimora* p_surface, t_arbre_zones& p_zone) {
  p_tape.f_polyPointsLigneCentrale = std::make_unique<t_polygone_3d>();
  t_polygone_3d& normales = *p_tape.f_polyNormalesPointsLigneCentrale;
  normales.vider();
  if (!p_voilePlate && p_surface) {
    std::vector<ptr_triangleSurface> triangles;
    if (auto ligne = ligneSurSurface(p_tape, *p_surface, p_zone, triangles)) {
      p_tape.f_polyPointsLigneCentrale = std::move(ligne);
      t_contour_zone* contour = p_zone.contour();
      const t_vect3 repli = contour ? contour->PlanRef_Normale() : t_vect3{0, 0, 1};
      normalesDesTriangles(*p_tape.f_polyPointsLigneCentrale, triangles, repli, normales);
    }
  }
  t_polygone_3d& ligne = *p_tape.f_polyPointsLigneCentrale;
  while (ligne.Count() < 2) ligne.ajouter({0, 0, 0});
  while (normales.Count() < ligne.Count()) normales.ajouter({0, 0, 0});
  ligne.set_element(0, p_tape.f_Pt1);
  normales.set_element(0, p_tape.f_NormalePt1);
  ligne.set_element(ligne.Count() - 1, p_tape.f_Pt2);
  normales.set_element(ligne.Count() - 1, p_tape.f_NormalePt2);

  NettoyerExtremitesLigneCentrale(ligne, normales, p_tape.f_Pt1, p_tape.f_Pt2);
}

}  // namespace

void CalculerLignesCentralesTapes(t_liste_tape& p_liste, bool p_voilePlate, t_voile_zones* p_voile, t_arbre_zones& p_zone) {
  t_surface_trimora* surface =
      p_voile ? p_voile->GetSurfaceSuivantType(p_zone.f_reglages.f_SurfaceReferenceType) : nullptr;
  for (const auto& tape : p_liste.Items())
    if (tape) calculerLigneCentrale(*tape, p_voilePlate, surface, p_zone);
}

void NettoyerExtremitesLigneCentrale(t_polygone_3d& pv_ligne, t_polygone_3d& pv_normales, const t_vect3& p_Pt1,
                                     const t_vect3& p_Pt2) {
  const double limite = norm(of(p_Pt1) - of(p_Pt2)) / kFractionNettoyageExtremites;
  nettoyerExtremite(pv_ligne, pv_normales, limite, /*p_debut=*/true);
  nettoyerExtremite(pv_ligne, pv_normales, limite, /*p_debut=*/false);
}

// ---- Named marking node

void zone_fibres::AjouterNoeudMarquageSurface(t_arbre_zones& p_zone, t_liste_3dAdevelopper& pv_liste,
                                              int32_t /*p_type*/, const std::string& p_nom, const t_vect3& p_point) {
  bool out = true;
  ptr_triangleSurface triangle = nullptr;
  const t_vect3 S = p_zone.Point3d_To_Surface_WithLocalNormalVect(p_point, out, triangle);
  t_vect3 X = p_point;
  t_vect3 n = p_zone.contour()->PlanRef_Normale();
  if (!out) {
    X = S;
    if (triangle) n = triangle->normal;
  }
  pv_liste.Ajouter_Noeud_interne(X, n, 0);
  auto ligne = std::make_unique<t_liste_Infopoint>();
  ligne->Ajouter_element_Infopoint(0, kTypePtMarquageTape, 0, 0, 0, 0);
  pv_liste.Ajouter_Maille_interne(std::move(ligne), kProlongationNoeudMarquage, p_nom, 0, kNoirNoeudMarquage, -1, "");
}
