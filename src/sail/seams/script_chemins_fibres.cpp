// Cutting-script seams along the fibre plan's real paths: the listed paths crossed with a
// zone, and the shape-curve search that lays one seam along each of them.

#include "sail/seams/script_chemins_fibres.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Unit_Logger.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/voile_zones.h"

namespace {

// A path is lengthened by this at both ends so that one ending on the outline crosses it.
constexpr float kProlongationCheminFibre = 0.003f;

t_arbre_zones* RacinePlanFibres(t_arbre_zones& p_zone) {
  t_voile_zones* voile = VoileDeZone(p_zone);
  t_plan_zones* plan = voile ? voile->PlanFibres() : nullptr;
  return plan ? plan->arbre_zones() : nullptr;
}

}  // namespace

bool Script_ParcourirCheminsFibresListes(t_arbre_zones& p_zone, const T_BlocScriptDecoupe& p_BlocScript,
                                         int32_t p_depuis,
                                         const std::function<bool(int32_t, const t_polygone_3d&)>& p_faire) {
  t_arbre_zones* racine = RacinePlanFibres(p_zone);
  if (!racine) return false;
  // The fibre plan's root exists only on a sail.
  t_voile_zones& voile = *VoileDeZone(p_zone);
  const std::vector<t_polygone_3d*>& chemins = voile.RecurseRealStringVizadPaths(*racine);
  const std::vector<t_ScriptStringSail*>& scripts = voile.RecurseRealStringVizadRefScript(*racine);
  for (int32_t i = std::max(p_depuis, 0); i < int32_t(chemins.size()) && i < int32_t(scripts.size()); ++i) {
    const t_ScriptStringSail* s = scripts[size_t(i)];
    if (!s || !chemins[size_t(i)] || p_BlocScript.f_listeScriptStringVizadUsed.IndexOf(s->f_Identificateur) < 0)
      continue;
    if (!p_faire(i, *chemins[size_t(i)])) break;
  }
  return true;
}

std::unique_ptr<t_polygone_2d> Script_CroiserCheminFibreZone(t_arbre_zones& p_zone, const t_polygone_3d& p_chemin,
                                                             t_res_idpoly& pv_croisements) {
  t_contour_zone& C = *p_zone.contour();
  std::unique_ptr<t_polygone_2d> projete = C.Projeter_Poly3d_Sur_PlanRef(p_chemin);
  pv_croisements = t_res_idpoly{};
  if (!projete || projete->Count() < 2) return projete;
  projete->prolongerDe(kProlongationCheminFibre, true, true);
  pv_croisements = IntersectionPolyPoly(*C.Get_polygone_projete(), *projete);
  return projete;
}

std::unique_ptr<t_couture> zone_coutures::Script_RechercherCoutureShapeCurve(
    t_arbre_zones& p_zone, t_reference_decoupe&, t_correction_decoupe&, T_BlocScriptDecoupe& p_BlocScript,
    int32_t p_NbCouturesPoseesDansBloc, const t_polygone_2d&, const t_polygone_2d&) {
  T_BlocScriptDecoupe& b = p_BlocScript;
  if (p_NbCouturesPoseesDansBloc == 0) b.f_idLastShapeCurve = 0;
  std::unique_ptr<t_couture> couture;
  int32_t suivant = -1;
  if (b.f_typeSeparationZone == 0 && b.f_idLastShapeCurve >= 0) {
    try {
      Script_ParcourirCheminsFibresListes(p_zone, b, b.f_idLastShapeCurve, [&](int32_t i, const t_polygone_3d& p) {
        t_res_idpoly res;
        Script_CroiserCheminFibreZone(p_zone, p, res);
        if (!res.inter_Ok ||
            script_recherche::Dist2(res.point[0], res.point[1]) <= kEcartMinCroisementsChemin * kEcartMinCroisementsChemin)
          return true;
        couture = Script_CreerCoutureScript(p_zone, res, b, b.f_recouvrement);
        suivant = i + 1;
        return false;
      });
    } catch (const std::exception& e) {
      // One fibre script that cannot be laid does not stop the cutting run.
      couture.reset();
      LogToAttachedAppenders(ERROR_LEVEL, "t_arbre_zones",
                             "Shape-curve seams of zone " + p_zone.f_identificateurZone + ": " + e.what());
    }
  }
  // Nothing left to follow ends the block.
  b.f_idLastShapeCurve = couture ? suivant : -1;
  return couture;
}
