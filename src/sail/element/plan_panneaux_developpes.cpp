// The flat panels of a plan: its meshes to develop marked with the sail's other plans and
// flattened, in the order the cutting documents list them.

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "foundation/Unit_Logger.h"
#include "geometry/ke_polygones_2d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/image_base.h"
#include "sail/flat/mizaplat.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

namespace {

// Seam ends are searched within this turn (2 degrees) at the end of each panel's seams.
constexpr float kSeuilAngleExtremitesDeveloppes = 0.0349f;
// Patch and fibre panels lie beside the sail, this many sail widths along x.
constexpr float kDecalagePanneauxPatchs = 1.5f;

// Flattens copies of the meshes and appends a copy of every flat panel produced.
void developperListeDeveloppes(const t_liste_3dAdevelopper& p_liste, bool p_patch, float p_decalageX,
                               t_liste_ImageBase& pv_panneaux) {
  std::unique_ptr<t_liste_mizaplat> aplats = t_liste_mizaplat::create(p_liste);
  aplats->developpe(/*p_useRepereLocalProjection=*/false, kSeuilAngleExtremitesDeveloppes,
                    /*p_forceDoubleMarquage=*/false);
  for (int32_t i = 0; i < aplats->Count(); ++i) {
    const t_mizaplat* aplat = aplats->get_valeur(i);
    if (!aplat) continue;
    for (int32_t j = 0; j < aplat->Nb_laizes(); ++j) {
      const t_ImageBase* laize = aplat->get_element(j);
      if (!laize) continue;
      std::unique_ptr<t_ImageBase> copie = t_ImageBase::copie(*laize, false);
      if (p_patch) copie->f_IsPatch = true;
      copie->f_origine_RepVoile[0] += p_decalageX;
      pv_panneaux.ajouter(std::move(copie));
    }
  }
}

// 1.5 times the x-extent of the root outline's projected corners.
float decalagePanneauxDeveloppes(t_arbre_zones& p_racine) {
  t_contour_zone* contour = p_racine.contour();
  const t_polygone_2d* coins = contour ? contour->coins_projete() : nullptr;
  if (!coins || coins->Count() == 0) return 0;
  float xMin = coins->get_element(0)[0], xMax = xMin;
  for (int32_t i = 1; i < coins->Count(); ++i) {
    xMin = std::min(xMin, coins->get_element(i)[0]);
    xMax = std::max(xMax, coins->get_element(i)[0]);
  }
  return kDecalagePanneauxPatchs * (xMax - xMin);
}

}  // namespace

t_liste_ImageBase* t_plan_de_coupe::liste_panneaux_developpes() {
  if (f_liste_panneaux_aplat_ok) return f_liste_panneaux_aplat.get();
  f_liste_panneaux_aplat = std::make_unique<t_liste_ImageBase>();
  if (f_type != 0 && f_type != 2 && f_type != 3) {
    f_liste_panneaux_aplat_ok = true;
    return f_liste_panneaux_aplat.get();
  }
  const bool internes = !f_calculPanneauSansElementsInternes;
  const auto configurer = [&](t_liste_3dAdevelopper& L) {
    ConfigurerListeMaillagePourTracesInternes(L, internes, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    L.SetProgressEvent(f_ProgressEvent);
  };
  try {
    auto panneaux = std::make_unique<t_liste_ImageBase>();
    std::unique_ptr<t_liste_3dAdevelopper> coutures = zone_panneaux::Get_liste_3dAdevelopperCoutures(*f_arbre_zones);
    t_liste_3dAdevelopper* patchs = zone_panneaux::Get_liste_3dAdevelopperPatchesInternes(*f_arbre_zones);
    if (f_type == 0) {
      if (coutures) {
        configurer(*coutures);
        coutures->ViderElementsInternesPanneauxDansZoneRefendue();
        developperListeDeveloppes(*coutures, /*p_patch=*/false, 0, *panneaux);
      }
      t_fourreau* fourreau = f_parent ? f_parent->fourreau() : nullptr;
      if (fourreau && fourreau->GeneratePanneauxFourreau())
        if (const t_ImageBase* socket = fourreau->carenage().panneau())
          panneaux->ajouter(t_ImageBase::copie(*socket, false));
      if (patchs && patchs->GetTotalNbNoeuds() > 0) {
        configurer(*patchs);
        developperListeDeveloppes(*patchs, /*p_patch=*/true, 0, *panneaux);
      }
    } else {
      t_liste_3dAdevelopper L;
      if (coutures) L.AjouterElementsListe(*coutures);
      if (patchs) L.AjouterElementsListe(*patchs);
      configurer(L);
      L.ViderElementsInternesPanneauxDansZoneRefendue();
      developperListeDeveloppes(L, /*p_patch=*/true, decalagePanneauxDeveloppes(*f_arbre_zones), *panneaux);
    }
    f_liste_panneaux_aplat = std::move(panneaux);
    f_liste_panneaux_aplat_ok = true;
  } catch (const std::exception& e) {
    // The next read tries again.
    LogToAttachedAppenders(ERROR_LEVEL, "t_plan_de_coupe",
                           "Plan type " + std::to_string(f_type) + ": flat panels failed: " + e.what());
  }
  return f_liste_panneaux_aplat.get();
}
