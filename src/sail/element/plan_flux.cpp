// A plan's section of the sail's design stream: four outline and display options, the zone
// tree and the panel infos of old files.

#include <memory>

#include "foundation/ke_decla.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/flat/infos_panneaux_old.h"
#include "sail/panels/zone_flux.h"
#include "sail/zones/ke_zones.h"

namespace {

constexpr const char* kVersionPlanDisplayOnTop = "19092013";
constexpr const char* kVersionPlanNegatifs = "09042007";
constexpr const char* kVersionPlanFourreau = "26112020";
constexpr const char* kVersionPlanSeuilStraightEdge = "28062015";

}  // namespace

std::unique_ptr<t_plan_de_coupe> t_plan_de_coupe::LoadPlanFromStream(t_VoileSk* p_parent, int32_t p_type,
                                                                     TStream& p_stream, const t_chaine8& p_version,
                                                                     t_ReelTypeEnum p_reelType,
                                                                     bool p_optimisation_NoYarnScriptCalculation) {
  auto plan = std::make_unique<t_plan_de_coupe>(p_parent, p_type);
  bool negatifs = plan->f_useOutlineWithNegatives, fourreau = plan->f_useOutlineWithMastSleeve;
  if (VersionPosterieureA(kVersionPlanDisplayOnTop, p_version)) plan->f_DisplayOnTop = ReadBooleanFromStream(p_stream);
  if (VersionPosterieureA(kVersionPlanNegatifs, p_version)) negatifs = ReadBooleanFromStream(p_stream);
  if (VersionPosterieureA(kVersionPlanFourreau, p_version)) fourreau = ReadBooleanFromStream(p_stream);
  if (VersionPosterieureA(kVersionPlanSeuilStraightEdge, p_version))
    plan->f_seuilStraightEdge = ReadReelFromStream(p_stream, p_reelType);
  // The root outline must match the stored options before the tree is read onto it.
  if (negatifs != plan->f_useOutlineWithNegatives || fourreau != plan->f_useOutlineWithMastSleeve) {
    plan->f_useOutlineWithNegatives = negatifs;
    plan->f_useOutlineWithMastSleeve = fourreau;
    plan->reconstruire();
  }
  zone_flux::LireZoneFromStream((*plan->f_arbre_zones), p_stream, p_version, p_reelType, nullptr, true,
                                p_optimisation_NoYarnScriptCalculation, true, false);
  plan->f_liste_infoPanneauxOld->Lire_stream(p_stream, p_version, p_reelType);
  return plan;
}

void t_plan_de_coupe::EcrirePlanToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                                         bool p_allManual) const {
  // A plan never rebuilt has no mesher seam on its root yet, and the zone record needs one.
  if (!f_arbre_zones->couture_mailleur()) {
    t_plan_de_coupe* plan = const_cast<t_plan_de_coupe*>(this);
    plan->invalider();
    plan->reconstruire();
  }
  if (!f_arbre_zones->couture_mailleur()) throw EWriteError("Plan without a mesher seam");
  if (VersionPosterieureA(kVersionPlanDisplayOnTop, p_version)) WriteBooleanToStream(p_stream, f_DisplayOnTop);
  if (VersionPosterieureA(kVersionPlanNegatifs, p_version)) WriteBooleanToStream(p_stream, f_useOutlineWithNegatives);
  if (VersionPosterieureA(kVersionPlanFourreau, p_version)) WriteBooleanToStream(p_stream, f_useOutlineWithMastSleeve);
  if (VersionPosterieureA(kVersionPlanSeuilStraightEdge, p_version))
    WriteReelToStream(p_stream, p_reelType, f_seuilStraightEdge);
  zone_flux::EcrireZoneToStream(*f_arbre_zones, p_stream, p_version, p_reelType, p_allManual, nullptr, nullptr);
  f_liste_infoPanneauxOld->ecrire_sur_stream(p_stream, p_version, p_reelType);
}

t_liste_InfopanneauxOld* t_plan_de_coupe::liste_infoPanneauxOld() {
  // The old infos are read against the panels as they now are, developed with their
  // internal elements.
  if (!f_liste_panneaux_aplat_ok) {
    const bool sansInternes = f_calculPanneauSansElementsInternes;
    f_calculPanneauSansElementsInternes = false;
    liste_panneaux_developpes();
    f_calculPanneauSansElementsInternes = sansInternes;
  }
  maillage_panneaux();
  return f_liste_infoPanneauxOld.get();
}
