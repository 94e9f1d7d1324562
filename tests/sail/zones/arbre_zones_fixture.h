#pragma once
// Small zone trees for the sail tests: square zones of side 2 on a sail without skeleton,
// cut into branches, given layers, seams, internal patches and fibre scripts by hand.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"

namespace arbre_zones_fixture {

class CoutureTest : public t_couture {
public:
  explicit CoutureTest(t_TypeCouture p_type) { f_TypeCouture = p_type; }
};

inline std::unique_ptr<t_couture> Couture(t_TypeCouture p_type = H_Null) {
  return std::make_unique<CoutureTest>(p_type);
}

inline std::unique_ptr<t_polygone_3d> Poly(std::initializer_list<t_vect3> p_points) {
  auto p = std::make_unique<t_polygone_3d>();
  for (const t_vect3& v : p_points) p->ajouter(v);
  return p;
}

inline std::unique_ptr<t_liste_indice> Indices(std::initializer_list<int32_t> p_valeurs) {
  auto l = std::make_unique<t_liste_indice>();
  for (int32_t v : p_valeurs) l->ajouter(v);
  return l;
}

// A final zone on the square (0, 0)-(2, 2) in z = 0.
inline std::unique_ptr<t_arbre_zones> ZoneCarree(t_plan_zones* p_plan) {
  auto coins = Poly({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}});
  auto contour = Poly({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}});
  return std::make_unique<t_arbre_zones>(std::move(coins), Indices({0, 1, 2, 3, 4}), std::move(contour), p_plan,
                                         nullptr, nullptr);
}

// A sail without skeleton and one plan whose root is a square zone with an empty identifier.
struct PlanCarre {
  t_VoileSk voile;
  t_plan_de_coupe* plan = nullptr;
  t_arbre_zones* racine = nullptr;

  explicit PlanCarre(int32_t p_type = 0) {
    std::unique_ptr<t_plan_de_coupe>& emplacement = p_type == 0   ? voile.f_PlanDeCoupe
                                                    : p_type == 1 ? voile.f_PlanDeLattes
                                                    : p_type == 2 ? voile.f_PlanDePatches
                                                    : p_type == 3 ? voile.f_PlanFibres
                                                                  : voile.f_PlanHabillage;
    emplacement = std::make_unique<t_plan_de_coupe>(&voile, p_type);
    plan = emplacement.get();
    plan->f_arbre_zones = ZoneCarree(plan);
    racine = plan->arbre_zones();
  }
  std::unique_ptr<t_arbre_zones> Zone() const { return ZoneCarree(plan); }
};

// Cuts a final zone by a zone seam into two square branches.
inline void Couper(t_arbre_zones& p_zone) {
  p_zone.f_couture_fille = Couture();
  p_zone.f_branche_a = ZoneCarree(p_zone.parent());
  p_zone.f_branche_b = ZoneCarree(p_zone.parent());
}

// Appends a square layer to the zone.
inline t_arbre_zones* AjouterLayer(t_arbre_zones& p_zone) {
  auto layer = ZoneCarree(p_zone.parent());
  layer->f_LayerReference = &p_zone;
  t_arbre_zones* vue = layer.get();
  p_zone.Layers()->ajouter(std::move(layer));
  return vue;
}

// Seams until the zone has p_nb panels (cutting and patch plans).
inline void DonnerPanneaux(t_arbre_zones& p_zone, int32_t p_nb) {
  while (zone_delimitation::NbPanneaux(p_zone) < p_nb) p_zone.ajouter_couture(Couture());
}

// Marks p_nb sub-patches of patch seam i as built, so that counting them does not
// rebuild them from the curve.
inline void MarquerSousPatchsValides(t_arbre_zones& p_zone, int32_t i, int32_t p_nb) {
  t_liste_Boolean& drapeaux = *p_zone.f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok->GET_valeur(i);
  drapeaux.vider();
  for (int32_t j = 0; j < p_nb; ++j) drapeaux.ajouter(true);
}

// An internal-patch curve making p_nbSousPatchs sub-patches (a curve of type 0 makes one).
inline void AjouterPatchInterne(t_arbre_zones& p_zone, int32_t p_nbSousPatchs) {
  auto couture = Couture();
  couture->SetType_Couture_Patch_Interne(p_nbSousPatchs > 1 ? 1 : 0);
  const int32_t indice = p_zone.ajouter_couture_patchInterne(std::move(couture));
  p_zone.f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->SET_valeur(indice, p_nbSousPatchs);
  MarquerSousPatchsValides(p_zone, indice, p_nbSousPatchs);
  for (int32_t i = 1; i < p_nbSousPatchs; ++i)
    p_zone.liste_infosPatchesInternes()->ajouter(std::make_unique<t_infoPanneau>());
}

// Every zone below and including p_zone, in the order zone, A, B, layers.
inline void Parcourir(t_arbre_zones* p_zone, std::vector<t_arbre_zones*>& pv_zones) {
  pv_zones.push_back(p_zone);
  for (t_arbre_zones* branche : {p_zone->branche_a(), p_zone->branche_b()})
    if (branche) Parcourir(branche, pv_zones);
  for (int32_t i = 0; i < p_zone->Layers()->Count(); ++i) Parcourir(p_zone->Layers()->get_element(i), pv_zones);
}

inline std::vector<t_arbre_zones*> Zones(t_arbre_zones* p_racine) {
  std::vector<t_arbre_zones*> zones;
  Parcourir(p_racine, zones);
  return zones;
}

}  // namespace arbre_zones_fixture
