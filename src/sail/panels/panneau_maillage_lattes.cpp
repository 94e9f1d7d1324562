// The batten ends that the seam rows of a panel must pass through: the ends of the
// seams of the sail's batten plan that lie on the panel outline.

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/rw_modifContour.h"
#include "sail/zones/voile_zones.h"

namespace {

// The end of a batten moved by an outline modification: the outline point of the zone
// nearest to the modification node of that end; false without such a node.
bool ExtremiteLatteDecalee(t_arbre_zones& p_zoneLattes, t_arbre_zones& p_zoneContour, t_couture* p_latte,
                           int32_t p_extremite, t_vect3& pv_point) {
  const t_liste_NoeudModifContour* noeuds = p_zoneLattes.f_donneesContour.f_ListeNoeudPourModifContour.get();
  t_contour_zone* cz = p_zoneContour.contour();
  if (noeuds == nullptr || cz == nullptr || cz->polygone() == nullptr) return false;
  for (int32_t i = 0; i < noeuds->Count(); ++i) {
    const t_NoeudModifContour nd = noeuds->get_NoeudMC(i);
    if (nd.ElemMC != p_latte || nd.indiceExtremiteElemMC != p_extremite) continue;
    const t_polygone_2d* proj = cz->Get_polygone_projete();
    const t_polygone_3d& c3 = *cz->polygone();
    int32_t best = -1;
    float d = 0;
    for (int32_t k = 0; proj != nullptr && k < proj->Count() && k < c3.Count(); ++k) {
      const float dk = distance_carre_2d(proj->get_element(k), nd.Point2dMC);
      if (best < 0 || dk < d) best = k, d = dk;
    }
    if (best < 0) return false;
    pv_point = c3.get_element(best);
    return true;
  }
  return false;
}

// The batten ends of the sail's batten plan, each seam's start then its end.
std::vector<t_vect3> CandidatsExtremitesLattes(t_arbre_zones& p_zone) {
  std::vector<t_vect3> candidats;
  t_voile_zones* voile = VoileDeZone(p_zone);
  t_plan_zones* planLattes = voile != nullptr ? voile->PlanDeLattes() : nullptr;
  t_arbre_zones* zoneLattes = planLattes != nullptr ? planLattes->arbre_zones() : nullptr;
  t_arbre_zones* zoneContour = p_zone.f_parent != nullptr ? p_zone.f_parent->arbre_zones() : nullptr;
  if (zoneLattes == nullptr || zoneContour == nullptr) return candidats;
  for (int32_t i = 0; i < zoneLattes->NbCoutures(); ++i) {
    t_couture* latte = zoneLattes->get_couture(i);
    if (latte == nullptr) continue;
    for (int32_t e = 0; e < 2; ++e) {
      t_vect3 p{};
      if (std::fabs(latte->f_OffsetCoinModifContour[e]) > 1e-5f) {
        if (ExtremiteLatteDecalee(*zoneLattes, *zoneContour, latte, e, p)) candidats.push_back(p);
      } else {
        const t_polygone_3d& poly = latte->polygone3d();
        if (poly.Count() > 0) candidats.push_back(e == 0 ? poly.get_element(0) : poly.get_element(poly.Count() - 1));
      }
    }
  }
  return candidats;
}

// The candidates met walking the closed outline (its closing point left out), in order;
// each candidate is taken once.
std::unique_ptr<t_polygone_3d> ExtremitesSurContour(std::vector<t_vect3> p_candidats, const t_polygone_3d* p_contour) {
  auto resultat = std::make_unique<t_polygone_3d>();
  if (p_contour == nullptr) return resultat;
  for (int32_t k = 0; k + 1 < p_contour->Count() && !p_candidats.empty(); ++k) {
    const t_vect3 q = p_contour->get_element(k);
    for (size_t c = 0; c < p_candidats.size(); ++c) {
      const t_vect3& p = p_candidats[c];
      if (std::fabs(p[0] - q[0]) <= 1e-5f && std::fabs(p[1] - q[1]) <= 1e-5f && std::fabs(p[2] - q[2]) <= 1e-5f) {
        resultat->ajouter(p);
        p_candidats.erase(p_candidats.begin() + long(c));
        break;
      }
    }
  }
  return resultat;
}

}  // namespace

std::unique_ptr<t_polygone_3d> zone_panneaux::ExtremitesLattesSurContourPanneau(t_arbre_zones& p_zone,
                                                                                int32_t p_panneau) {
  std::vector<t_vect3> candidats = CandidatsExtremitesLattes(p_zone);
  if (candidats.empty()) return std::make_unique<t_polygone_3d>();
  const t_polygone_3d* contourPanneau =
      p_panneau >= 0 ? &zone_contours_panneaux::get_contour_interne3D(p_zone, p_panneau)
                     : (p_zone.contour() != nullptr ? p_zone.contour()->polygone() : nullptr);
  return ExtremitesSurContour(std::move(candidats), contourPanneau);
}

std::unique_ptr<t_polygone_3d> zone_panneaux::PointsExtremitesCouturesPatchInterne(t_arbre_zones& p_zone,
                                                                                   int32_t p_indiceCoutPatch,
                                                                                   int32_t p_sousPatch) {
  // An unknown patch or sub-patch has no outline to hold batten ends.
  if (p_indiceCoutPatch < 0 || p_indiceCoutPatch >= p_zone.NbPatchesInternes() || p_sousPatch < 0 ||
      p_sousPatch >= zone_panneaux::get_NbContourPatchInterne(p_zone, p_indiceCoutPatch))
    return std::make_unique<t_polygone_3d>();
  std::vector<t_vect3> candidats = CandidatsExtremitesLattes(p_zone);
  if (candidats.empty()) return std::make_unique<t_polygone_3d>();
  return ExtremitesSurContour(std::move(candidats),
                              &zone_panneaux::get_contour_patchInterne3D(p_zone, p_indiceCoutPatch, p_sousPatch));
}
