#include "sail/element/ke_PlanDeCoupe.h"

#include <utility>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "scene/elt3d_complexe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/image_base.h"
#include "sail/flat/infos_panneaux_old.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

t_plan_de_coupe::t_plan_de_coupe(t_VoileSk* p_parent, int32_t p_type) : f_parent(p_parent), f_type(p_type) {
  f_liste_infoPanneauxOld = std::make_unique<t_liste_InfopanneauxOld>();
  std::unique_ptr<t_polygone_3d> coins, polygone;
  std::unique_ptr<t_liste_indice> indices;
  calculerContourRacine(coins, indices, polygone);
  f_arbre_zones = std::make_unique<t_arbre_zones>(std::move(coins), std::move(indices), std::move(polygone), this,
                                                  nullptr, nullptr);
  f_arbre_zones->f_identificateurZone = "A";
}

t_plan_de_coupe::~t_plan_de_coupe() {
  f_arbre_zones.reset();
  f_liste_panneaux_aplat.reset();
  f_liste_infoPanneauxOld.reset();
}

// ---- Root outline

// Until the batten plan's modified outline and the luff sleeve take part, every variant
// is the mould's outline with its corner indices (empty without a mould).
void t_plan_de_coupe::calculerContoursMoule() {
  t_surface_trimora* moule = SurfaceMouleDeVoile(f_parent);
  t_polygone_3d* contour = moule ? moule->GetContour3D() : nullptr;
  t_liste_indice* indices = moule ? moule->GetIndices_coins() : nullptr;
  auto copiePoly = [&] { return contour ? t_polygone_3d::copie(*contour) : std::make_unique<t_polygone_3d>(); };
  auto copieIndices = [&] { return indices ? t_liste_indice::copie(*indices) : std::make_unique<t_liste_indice>(); };
  f_PolygoneContourAvecNegatifLatte = copiePoly();
  f_IndicesCoinsContourAvecNegatifLatte = copieIndices();
  f_PolygoneContourSansNegatifLatte = copiePoly();
  f_IndicesCoinsContourSansNegatifLatte = copieIndices();
  f_PolygoneContourAvecFourreauSansNegatifLatte = copiePoly();
  f_IndicesCoinsContourAvecFourreauSansNegatifLatte = copieIndices();
}

t_polygone_3d* t_plan_de_coupe::PolygoneContourAvecNegatifLatte() {
  if (!f_PolygoneContourAvecNegatifLatte || !f_IndicesCoinsContourAvecNegatifLatte) calculerContoursMoule();
  return f_PolygoneContourAvecNegatifLatte.get();
}
t_liste_indice* t_plan_de_coupe::IndicesCoinsContourAvecNegatifLatte() {
  if (!f_PolygoneContourAvecNegatifLatte || !f_IndicesCoinsContourAvecNegatifLatte) calculerContoursMoule();
  return f_IndicesCoinsContourAvecNegatifLatte.get();
}
t_polygone_3d* t_plan_de_coupe::PolygoneContourSansNegatifLatte() {
  if (!f_PolygoneContourSansNegatifLatte || !f_IndicesCoinsContourSansNegatifLatte) calculerContoursMoule();
  return f_PolygoneContourSansNegatifLatte.get();
}
t_liste_indice* t_plan_de_coupe::IndicesCoinsContourSansNegatifLatte() {
  if (!f_PolygoneContourSansNegatifLatte || !f_IndicesCoinsContourSansNegatifLatte) calculerContoursMoule();
  return f_IndicesCoinsContourSansNegatifLatte.get();
}
t_polygone_3d* t_plan_de_coupe::PolygoneContourAvecFourreauSansNegatifLatte() {
  if (!f_PolygoneContourAvecFourreauSansNegatifLatte || !f_IndicesCoinsContourAvecFourreauSansNegatifLatte)
    calculerContoursMoule();
  return f_PolygoneContourAvecFourreauSansNegatifLatte.get();
}
t_liste_indice* t_plan_de_coupe::IndicesCoinsContourAvecFourreauSansNegatifLatte() {
  if (!f_PolygoneContourAvecFourreauSansNegatifLatte || !f_IndicesCoinsContourAvecFourreauSansNegatifLatte)
    calculerContoursMoule();
  return f_IndicesCoinsContourAvecFourreauSansNegatifLatte.get();
}

void t_plan_de_coupe::calculerContourRacine(std::unique_ptr<t_polygone_3d>& pv_coins,
                                            std::unique_ptr<t_liste_indice>& pv_indices,
                                            std::unique_ptr<t_polygone_3d>& pv_polygone) {
  const bool avecFourreau = f_useOutlineWithMastSleeve;
  t_polygone_3d* variante;
  t_liste_indice* indices;
  if (avecFourreau) {
    variante = PolygoneContourAvecFourreauSansNegatifLatte();
    indices = IndicesCoinsContourAvecFourreauSansNegatifLatte();
  } else if (f_type != 1 && f_useOutlineWithNegatives) {
    variante = PolygoneContourAvecNegatifLatte();
    indices = IndicesCoinsContourAvecNegatifLatte();
  } else {
    variante = PolygoneContourSansNegatifLatte();
    indices = IndicesCoinsContourSansNegatifLatte();
  }
  pv_polygone = t_polygone_3d::copie(*variante);
  pv_indices = t_liste_indice::copie(*indices);
  pv_coins = std::make_unique<t_polygone_3d>();

  if (avecFourreau) {
    for (int32_t i = 0; i < pv_indices->Count(); ++i) {
      const int32_t k = pv_indices->get_valeur(i);
      if (k >= 0 && k < pv_polygone->Count()) pv_coins->ajouter(pv_polygone->get_element(k));
    }
    return;
  }
  const t_skeleton* skeleton = f_parent ? f_parent->skeleton() : nullptr;
  if (!skeleton) return;
  const t_triangle t = skeleton->GetTriangle();
  if (skeleton->Mode_Profil_Sur_Bordure()) {
    for (const t_vect3& p : {t.amure, t.ecoute, t.corne, t.drisse, t.amure}) pv_coins->ajouter(p);
  } else {
    for (const t_vect3& p : {t.ecoute, t.corne, t.drisse, t.amure, t.ecoute}) pv_coins->ajouter(p);
  }
}

// ---- Invalidation

void t_plan_de_coupe::invalider() {
  f_IndicesCoinsContourAvecNegatifLatte.reset();
  f_IndicesCoinsContourSansNegatifLatte.reset();
  f_IndicesCoinsContourAvecFourreauSansNegatifLatte.reset();
  f_PolygoneContourAvecNegatifLatte.reset();
  f_PolygoneContourSansNegatifLatte.reset();
  f_PolygoneContourAvecFourreauSansNegatifLatte.reset();
  if (f_arbre_zones) f_arbre_zones->invaliderZone(INVALIDE_ALL, nullptr, PI_ALL);
  invaliderCommun();
}

void t_plan_de_coupe::invaliderRepresentation3d(bool p_invalider_childs) {
  if (p_invalider_childs && f_arbre_zones) f_arbre_zones->invaliderRepresentation3d();
  invaliderCommun();
}

void t_plan_de_coupe::invaliderCommun() {
  f_liste_panneaux_aplat.reset();
  f_maillage_panneaux.reset();
  f_maillage_panneaux_tri.reset();
  f_maillage_patchesInternes.reset();
  f_maillage_patchesInternes_tri.reset();
  f_maillage_normales.reset();
  f_maillage_coutures.reset();
  f_maillage_tapes.reset();
  f_maillage_couturesFilles.reset();
  f_maillage_outline.reset();
  f_maillage_courbesStringSail.reset();
  f_maillage_lattesAPlat.reset();
  f_maillage_check_panel.reset();
  f_maillage_AdditionalPanels.reset();
  f_liste_panneaux_3d_calculee = false;
  f_liste_panneaux_3d_tri_calculee = false;
  f_liste_panneaux_aplat_ok = false;
  f_renumerotation_ok = false;
  f_maillage_check_panel_calcule = false;
  f_maillage_AdditionalPanels_calcule = false;
  f_maillage_coutures_ok = false;
  f_maillage_tapes_ok = false;
  f_maillage_couturesFilles_ok = false;
  f_maillage_outline_ok = false;
  f_maillage_courbesStringSail_ok = false;
  f_maillage_lattesAPlat_ok = false;
}

void t_plan_de_coupe::invaliderCouleurMaillageCheckPanel() {
  f_maillage_check_panel.reset();
  f_maillage_check_panel_calcule = false;
}
