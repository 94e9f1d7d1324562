// Panel display elements of a zone: panel meshes, panels triangulated on the surface and
// internal patches, coloured by fabric group, gathered over the zone tree; the mould
// refinement of the panel meshes and the check display of the internal outlines.

#include "sail/panels/panneaux_affichage.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/exceptions.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/voile_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

namespace {

// Returns a borrowed pointer: the sail keeps ownership of the list. Null comes back when the zone
// has no sail or the sail holds no list, and the colour lookup accepts that null.
t_listeGroupTissu* GroupesTissuAffichage(const t_arbre_zones& p_zone) {
  // The list as stored: its getter would rescan every zone of the sail on each build.
  t_voile_zones* voile = VoileDeZone(p_zone);
  return voile ? voile->f_listeGroupeTissu.get() : nullptr;
}

// Sets both the plain colour and the material, so the two agree. Bytes are scaled to 0..1 by
// dividing by 255: a component of 51 becomes 0.2 and 255 becomes 1. The alpha byte goes into the
// fourth component of the first two material colours.
void AppliquerMatiereAffichage(t_element3D& p_elt, const t_coulRGB& p_couleur, uint8_t p_alpha, uint8_t p_speculaire) {
  p_elt.SetCouleur(p_couleur);
  const t_coul4 couleur{p_couleur.R / 255.f, p_couleur.G / 255.f, p_couleur.B / 255.f, p_alpha / 255.f};
  const float speculaire = p_speculaire / 255.f;
  p_elt.SetMatiere(couleur, couleur, {speculaire, speculaire, speculaire, 0.99f}, {0, 0, 0, 0});
}

// Child k takes the colour of panel (or patch) info k.
void ColorerEnfantsAffichage(const t_arbre_zones& p_zone, t_elt3d_complexe& p_elt, bool p_patches) {
  const t_listeGroupTissu* groupes = GroupesTissuAffichage(p_zone);
  const t_listeInfoPanneau* infos = p_patches ? p_zone.f_donneesPanneaux.f_liste_infosPatchesInternes.get()
                                              : p_zone.f_donneesPanneaux.f_liste_infosPanneaux.get();
  // The loop follows the children, not the infos. A missing list, a list shorter than the children
  // or a null entry gives an empty group name instead of an out-of-range read.
  for (int32_t k = 0; k < p_elt.NbEnfants(); ++k) {
    const std::string groupe =
        infos && k < infos->Count() && infos->get_InfoPanneau(k) ? infos->get_InfoPanneau(k)->f_GroupeTissu : "";
    t_coulRGB couleur;
    uint8_t alpha = 0, speculaire = 0;
    const bool trouve = zone_panneaux::CouleurSelonGroupeTissu(groupe, groupes, couleur, alpha, speculaire);
    t_element3D& enfant = *p_elt.Enfant(k);
    // A patch without a known group gets its own fixed look here. A panel in the same case goes on
    // with the default values that the lookup has already written into couleur, alpha and
    // speculaire.
    if (!trouve && p_patches) {
      enfant.SetCouleur(kCouleurPatchSansGroupe);
      enfant.SetMatiere({0.35f, 0.35f, 0.5f, 1.0f}, {0.35f, 0.35f, 0.5f, 1.0f}, {0.95f, 0.95f, 0.95f, 0.99f},
                        {0, 0, 0, 0});
      continue;
    }
    AppliquerMatiereAffichage(enfant, couleur, alpha, speculaire);
  }
}

// Patch plan -30; fibre and finishing plans -20; the others none.
void DecalerProfondeurAffichage(int32_t p_typePlan, t_elt3d_complexe& p_elt) {
  // The other plan types keep whatever offset the element already has, since nothing is reset
  // here.
  if (p_typePlan == 2) p_elt.SetZOffset(-30);
  else if (p_typePlan == 3 || p_typePlan == 7) p_elt.SetZOffset(-20);
}

float DistanceAffichage(const t_vect3& a, const t_vect3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Squared length, for comparisons that need no square root. The mould refinement works in squared
// lengths throughout, including its threshold p_x.
float Distance2Affichage(const t_vect3& a, const t_vect3& b) {
  return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

// The composite's own children as copies added to p_dest.
void AjouterCopieAffichage(const t_elt3d_complexe* p_source, t_elt3d_complexe& p_dest) {
  // The source belongs to the display cache of a zone, so the destination receives a copy it can
  // own and destroy. The copy goes in as one child, not as its children one by one.
  if (p_source) p_dest.ajouter_element(p_source->get_copy());
}

// Detaches the children before destroying the composite, because they still belong to the caches
// of the zones they came from. A plain reset would free them there too. Removal goes from the last
// index down, so the remaining indices stay valid.
void LibererSansEnfantsAffichage(std::unique_ptr<t_elt3d_complexe>& p_elt) {
  if (!p_elt) return;
  while (p_elt->NbEnfants() > 0) p_elt->retirer_element_at_indice(p_elt->NbEnfants() - 1).release();
  p_elt.reset();
}

}  // namespace

// ---- Colours

bool zone_panneaux::CouleurSelonGroupeTissu(const std::string& p_nomGroupe, const t_listeGroupTissu* p_liste,
                                            t_coulRGB& pv_couleur, uint8_t& pv_alpha, uint8_t& pv_spec) {
  // A null list is treated like an unknown name. The three outputs are filled in both cases, so a
  // caller may ignore the result; false just tells it that the defaults were used.
  const int32_t i = p_liste ? p_liste->indexGroupe(p_nomGroupe) : -1;
  if (i < 0) {
    pv_couleur = kCouleurPanneauSansGroupe;
    pv_alpha = kAlphaPanneauSansGroupe;
    pv_spec = kSpecPanneauSansGroupe;
    return false;
  }
  const t_groupTissu groupe = p_liste->get_GroupTissu(i);
  // The colour is packed with red in the low byte, then green, then blue. For example 0x804020
  // gives R = 0x20 = 32, G = 0x40 = 64 and B = 0x80 = 128.
  pv_couleur = {uint8_t(groupe.couleur & 0xFF), uint8_t((groupe.couleur >> 8) & 0xFF),
                uint8_t((groupe.couleur >> 16) & 0xFF)};
  pv_alpha = groupe.couleurAlpha;
  pv_spec = groupe.couleurSpec;
  return true;
}

// Same lookup, starting from a panel number. A number outside the info list, negative ones
// included, leads to an empty group name rather than an error.
bool zone_panneaux::CouleurPanneauSelonGroupeTissu(const t_arbre_zones& p_zone, int32_t p_panneau,
                                                   const t_listeGroupTissu* p_liste, t_coulRGB& pv_couleur,
                                                   uint8_t& pv_alpha, uint8_t& pv_spec) {
  const t_listeInfoPanneau* infos = p_zone.f_donneesPanneaux.f_liste_infosPanneaux.get();
  const std::string groupe = infos && p_panneau >= 0 && p_panneau < infos->Count() && infos->get_InfoPanneau(p_panneau)
                                 ? infos->get_InfoPanneau(p_panneau)->f_GroupeTissu
                                 : "";
  return CouleurSelonGroupeTissu(groupe, p_liste, pv_couleur, pv_alpha, pv_spec);
}

// ---- Cached elements

t_elt3d_complexe* zone_panneaux::Get_elt3d_complexe_panneaux_finaux(t_arbre_zones& p_zone) {
  // Both tests matter: the rebuild drops the old element first and sets the flag last, so an
  // exception in between can leave the flag true with a null pointer. The returned element stays
  // owned by the cache and dies at the next rebuild, so callers that keep it must copy it.
  if (!p_zone.f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_ok ||
      !p_zone.f_cacheAffichage.f_elt3d_complexe_panneaux_finaux)
    zone_panneaux::Calculer_elt3d_complexe_panneaux_finaux(p_zone);
  return p_zone.f_cacheAffichage.f_elt3d_complexe_panneaux_finaux.get();
}

t_elt3d_complexe* zone_panneaux::Get_elt3d_complexe_panneaux_finaux_tri(t_arbre_zones& p_zone) {
  if (!p_zone.f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_tri_ok ||
      !p_zone.f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_tri)
    zone_panneaux::Calculer_elt3d_complexe_panneaux_finaux_tri(p_zone);
  return p_zone.f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_tri.get();
}

// Same caching rule as for the panels: rebuilt when the flag is down or the pointer is null, and
// the result remains the property of the zone.
t_elt3d_complexe* zone_panneaux::Get_elt3d_complexe_patchesInternes_finaux(t_arbre_zones& p_zone) {
  if (!p_zone.f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux_ok ||
      !p_zone.f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux)
    zone_panneaux::Calculer_elt3d_complexe_patchesInternes_finaux(p_zone);
  return p_zone.f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux.get();
}

t_elt3d_complexe* zone_panneaux::Get_elt3d_complexe_patchesInternes_finaux_tri(t_arbre_zones& p_zone) {
  if (!p_zone.f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux_tri_ok ||
      !p_zone.f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux_tri)
    zone_panneaux::Calculer_elt3d_complexe_patchesInternes_finaux_tri(p_zone);
  return p_zone.f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux_tri.get();
}

void zone_panneaux::Calculer_elt3d_complexe_panneaux_finaux(t_arbre_zones& p_zone) {
  p_zone.f_cacheAffichage.f_elt3d_complexe_panneaux_finaux.reset();
  t_voile_zones* voile = VoileDeZone(p_zone);
  t_3dAdevelopper* maillage = zone_panneaux::Get_3dAdevelopperCoutures(p_zone);
  std::unique_ptr<t_elt3d_complexe> elt =
      maillage ? maillage->export_3dComplexe(voile && voile->visu_maillage_panneaux_with_outline)
               : std::make_unique<t_elt3d_complexe>();
  // An empty composite stands in for a missing mesh or a null export. The steps below can then
  // dereference it, and the cache holds a valid result that is not rebuilt at each call.
  if (!elt) elt = std::make_unique<t_elt3d_complexe>();
  if (voile && voile->projeteMaillagePanneauxSurMoule) {
    if (t_skeleton* sk = p_zone.SkeletonDeLaZone()) {
      const t_triangle tr = sk->GetTriangle();
      // The target edge length is the mean of the four sides amure-drisse, ecoute-corne,
      // amure-ecoute and corne-drisse, divided by 500. Sides of 20, 18, 8 and 2 give a mean of 12
      // and a length of 0.024.
      const float s = (DistanceAffichage(tr.amure, tr.drisse) + DistanceAffichage(tr.ecoute, tr.corne) +
                       DistanceAffichage(tr.amure, tr.ecoute) + DistanceAffichage(tr.corne, tr.drisse)) /
                      4 / 500;
      // The threshold is passed squared, as the refinement compares squared lengths. A zero
      // length, when the corners coincide, would set no lower bound on the cutting, so the
      // projection is skipped.
      if (s > 0) zone_panneaux::ProjeterElementSurMoule(p_zone, *elt, s * s);
    }
  }
  elt->SetIdentificateur("Panel_" + p_zone.f_identificateurZone);
  DecalerProfondeurAffichage(zone_delimitation::Get_Type_Plan(p_zone), *elt);
  ColorerEnfantsAffichage(p_zone, *elt, false);
  p_zone.f_cacheAffichage.f_elt3d_complexe_panneaux_finaux = std::move(elt);
  p_zone.f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_ok = true;
}

void zone_panneaux::Calculer_elt3d_complexe_panneaux_finaux_tri(t_arbre_zones& p_zone) {
  p_zone.f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_tri.reset();
  auto elt = std::make_unique<t_elt3d_complexe>();
  // A zone with both flags set skips the triangulation but still stores a named, empty composite,
  // so the getter has something to return.
  if (!(p_zone.f_ZoneRefendue && p_zone.f_ShowMaillageZoneRefendue)) {
    const int32_t typePlan = zone_delimitation::Get_Type_Plan(p_zone);
    const int32_t nbContours =
        p_zone.f_donneesPanneaux.f_contoursInternes ? p_zone.f_donneesPanneaux.f_contoursInternes->Count() : 0;
    // True with two outlines or more, or when the delimitation type is below 3 and the cutting
    // script has at least one entry. It matters for plan type 2 alone, in the choice below.
    const bool conditionPatch =
        nbContours > 1 ||
        (zone_delimitation::Get_TypeDelimitationPanneau(p_zone) < 3 &&
         p_zone.f_donneesCoutures.f_scriptDecoupe && p_zone.f_donneesCoutures.f_scriptDecoupe->Count() > 0);
    // A zone without f_couture_fille is triangulated unless its plan type is 3, or is 2 without
    // conditionPatch. With f_couture_fille the panels come from the branches during the tree walk,
    // except for a type 2 zone with f_ZoneRefendue and conditionPatch. So a type 2 leaf with one
    // outline and an empty script stays empty.
    bool trianguler = false;
    if (!p_zone.f_couture_fille)
      trianguler = typePlan != 3 && (typePlan != 2 || conditionPatch);
    else if (p_zone.f_ZoneRefendue)
      trianguler = typePlan == 2 && conditionPatch;
    if (trianguler) {
      // Counted from the outline cache, filled on first use.
      const int32_t nb = std::max(nbContours, zone_delimitation::Get_NbPanneaux(p_zone));
      // The larger of the two counts is used because the outline list may not be filled yet: with
      // 0 outlines stored and 4 panels reported, the loop still visits 4 panels.
      for (int32_t p = 0; p < nb; ++p) {
        std::unique_ptr<t_3dFilaire> tri;
        try {
          tri = zone_fibres::TriangulerPolygoneSurSurface(
              p_zone, zone_contours_panneaux::get_contour_interne(p_zone, p));
        } catch (const Exception&) {
          // One panel off the surface must not stop the display of the others.
          tri.reset();
        }
        if (tri) elt->ajouter_element(std::move(tri));
      }
    }
  }
  elt->SetIdentificateur("Panel_" + p_zone.f_identificateurZone);
  DecalerProfondeurAffichage(zone_delimitation::Get_Type_Plan(p_zone), *elt);
  ColorerEnfantsAffichage(p_zone, *elt, false);
  p_zone.f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_tri = std::move(elt);
  p_zone.f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_tri_ok = true;
}

void zone_panneaux::Calculer_elt3d_complexe_patchesInternes_finaux(t_arbre_zones& p_zone) {
  p_zone.f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux.reset();
  t_3dAdevelopper* maillage = zone_panneaux::Get_M3dAdevelopperPatchesInternes(p_zone);
  // Patches are exported with the outline switched on in every case, whereas the panel mesh
  // follows a setting of the sail.
  std::unique_ptr<t_elt3d_complexe> elt = maillage ? maillage->export_3dComplexe(true) : nullptr;
  if (!elt) elt = std::make_unique<t_elt3d_complexe>();
  elt->SetIdentificateur("Patch_" + p_zone.f_identificateurZone);
  ColorerEnfantsAffichage(p_zone, *elt, true);
  p_zone.f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux = std::move(elt);
  p_zone.f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux_ok = true;
}

void zone_panneaux::Calculer_elt3d_complexe_patchesInternes_finaux_tri(t_arbre_zones& p_zone) {
  p_zone.f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux_tri = std::make_unique<t_elt3d_complexe>();
  p_zone.f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux_tri->SetIdentificateur("Patch_" +
                                                                                         p_zone.f_identificateurZone);
  p_zone.f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux_tri_ok = true;
}

// ---- Walks over the tree

namespace {

using t_getterAffichage = t_elt3d_complexe* (*)(t_arbre_zones&);

// The destination mirrors the tree: first a copy of the zone's own element, then one nested
// composite per branch, then one per layer. A zone with two branches and one layer gives 4
// children. The getter chooses which cached element is copied, and may build it on the way.
void RemplirPanneauxAffichage(t_arbre_zones& p_zone, t_elt3d_complexe& p_dest, t_getterAffichage p_getter) {
  // Emptied first so that filling the same destination again replaces its content instead of
  // doubling it.
  p_dest.f_elements.vider();
  AjouterCopieAffichage(p_getter(p_zone), p_dest);
  // When f_ZoneRefendue and f_ShowMaillageZoneRefendue are both set, the zone's own element stands
  // for the whole and the branches are not walked. Layers are visited in both cases.
  if (!(p_zone.f_ZoneRefendue && p_zone.f_ShowMaillageZoneRefendue) && p_zone.f_couture_fille) {
    for (t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()}) {
      if (!branche) continue;
      auto sous = std::make_unique<t_elt3d_complexe>();
      RemplirPanneauxAffichage(*branche, *sous, p_getter);
      p_dest.ajouter_element(std::move(sous));
    }
  }
  if (p_zone.Layers()) {
    for (int32_t i = 0; i < p_zone.Layers()->Count(); ++i) {
      auto sous = std::make_unique<t_elt3d_complexe>();
      RemplirPanneauxAffichage(*p_zone.Layers()->get_element(i), *sous, p_getter);
      p_dest.ajouter_element(std::move(sous));
    }
  }
}

// Simpler walk than for the panels: layers are not visited, the branches depend on f_couture_fille
// alone, and the zone's element is added after whatever p_dest already contains.
void RemplirPatchesAffichage(t_arbre_zones& p_zone, t_elt3d_complexe& p_dest, t_getterAffichage p_getter) {
  AjouterCopieAffichage(p_getter(p_zone), p_dest);
  if (!p_zone.f_couture_fille) return;
  for (t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()}) {
    if (!branche) continue;
    auto sous = std::make_unique<t_elt3d_complexe>();
    RemplirPatchesAffichage(*branche, *sous, p_getter);
    p_dest.ajouter_element(std::move(sous));
  }
}

}  // namespace

void zone_panneaux::Fill_elt3d_complexe_with_panneaux(t_arbre_zones& p_zone, t_elt3d_complexe& p_elt3d_complexe) {
  RemplirPanneauxAffichage(p_zone, p_elt3d_complexe, &zone_panneaux::Get_elt3d_complexe_panneaux_finaux);
}

void zone_panneaux::Fill_elt3d_complexe_with_panneaux_tri(t_arbre_zones& p_zone, t_elt3d_complexe& p_elt3d_complexe) {
  RemplirPanneauxAffichage(p_zone, p_elt3d_complexe, &zone_panneaux::Get_elt3d_complexe_panneaux_finaux_tri);
}

void zone_panneaux::Fill_elt3d_complexe_with_patchesInternes(t_arbre_zones& p_zone,
                                                             t_elt3d_complexe& p_elt3d_complexe) {
  RemplirPatchesAffichage(p_zone, p_elt3d_complexe, &zone_panneaux::Get_elt3d_complexe_patchesInternes_finaux);
}

void zone_panneaux::Fill_elt3d_complexe_with_patchesInternes_tri(t_arbre_zones& p_zone,
                                                                 t_elt3d_complexe& p_elt3d_complexe) {
  RemplirPatchesAffichage(p_zone, p_elt3d_complexe, &zone_panneaux::Get_elt3d_complexe_patchesInternes_finaux_tri);
}

// ---- Internal outline check display

namespace {

// Makes one node per polygon point and a single line through them in order. No closing segment is
// added here, so the drawn line ends on the last point of the polygon.
std::unique_ptr<t_3dFilaire> FilaireContourAffichage(const t_polygone_3d& p_poly) {
  auto filaire = std::make_unique<t_3dFilaire>();
  std::vector<int32_t> ligne;
  for (int32_t i = 0; i < p_poly.Count(); ++i) ligne.push_back(filaire->Allouer_Noeud(p_poly.get_element(i)));
  filaire->Allouer_maille(ligne);
  return filaire;
}

void VisiterContoursInternesAffichage(t_arbre_zones& p_zone, t_elt3d_complexe& p_dest, bool p_recursivite,
                                      int32_t p_numPanneau, bool p_contours, bool p_coins) {
  // With recursion on, a zone that has branches draws nothing itself and passes the request down
  // to them. With recursion off, the zone is drawn even if it has branches.
  if (p_zone.f_couture_fille && p_recursivite) {
    for (t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
      if (branche) VisiterContoursInternesAffichage(*branche, p_dest, p_recursivite, p_numPanneau, p_contours, p_coins);
    return;
  }
  if (!p_zone.f_cacheAffichage.f_elt3d_complexe_ContoursInternesLoc_ok ||
      !p_zone.f_cacheAffichage.f_elt3d_complexe_ContoursInternesLoc) {
    auto loc = std::make_unique<t_elt3d_complexe>();
    const t_listeGroupTissu* groupes = GroupesTissuAffichage(p_zone);
    const int32_t nb = zone_delimitation::Get_NbPanneaux(p_zone);
    for (int32_t p = 0; p < nb; ++p) {
      // -1 stands for all panels; another value keeps just the panel with that number.
      if (p_numPanneau != -1 && p != p_numPanneau) continue;
      t_coulRGB couleur;
      uint8_t alpha = 0, speculaire = 0;
      // The result can be ignored, since the default panel colour is filled in when the group is
      // unknown.
      zone_panneaux::CouleurPanneauSelonGroupeTissu(p_zone, p, groupes, couleur, alpha, speculaire);
      if (p_contours) {
        std::unique_ptr<t_3dFilaire> f =
            FilaireContourAffichage(zone_contours_panneaux::get_contour_interne3D(p_zone, p));
        AppliquerMatiereAffichage(*f, couleur, alpha, speculaire);
        loc->ajouter_element(std::move(f));
      }
      if (p_coins) {
        std::unique_ptr<t_3dFilaire> f =
            FilaireContourAffichage(zone_contours_panneaux::get_coins_interne3D(p_zone, p));
        AppliquerMatiereAffichage(*f, couleur, alpha, speculaire);
        loc->ajouter_element(std::move(f));
      }
    }
    p_zone.f_cacheAffichage.f_elt3d_complexe_ContoursInternesLoc = std::move(loc);
    p_zone.f_cacheAffichage.f_elt3d_complexe_ContoursInternesLoc_ok = true;
  }
  // Shared: the composite never frees it.
  p_dest.ajouter_element(
      std::unique_ptr<t_element3D>(p_zone.f_cacheAffichage.f_elt3d_complexe_ContoursInternesLoc.get()));
}

}  // namespace

// p_zone holds the resulting composite while p_arbreZone is the tree being walked; the two may
// differ. The returned pointer belongs to p_zone and is replaced at the next call.
t_elt3d_complexe* zone_panneaux::TestContoursInternes(t_arbre_zones& p_zone, t_arbre_zones& p_arbreZone,
                                                      bool p_recursivite, int32_t p_numPanneau,
                                                      bool p_dessinerContoursInternes, bool p_dessinerCoinsInternes) {
  // Has to come before the new composite is stored below: the assignment destroys the old one,
  // which must have given up its shared children by then.
  LibererSansEnfantsAffichage(p_zone.f_cacheAffichage.f_elt3d_complexe_ContoursInternes);
  auto elt = std::make_unique<t_elt3d_complexe>();
  elt->SetIdentificateur("ee");
  elt->f_genre = "tt";
  elt->SetPosition(mat44_identite);
  elt->SetCentre_local({0, 0, 0});
  elt->f_ensemble_a_dessiner = DrawSet(DMAILLAGE);
  // Stored before the walk, not after. If the walk throws, the partly filled composite is still in
  // the cache, where the next call detaches its shared children; a local one would destroy them
  // while unwinding.
  p_zone.f_cacheAffichage.f_elt3d_complexe_ContoursInternes = std::move(elt);
  VisiterContoursInternesAffichage(p_arbreZone, *p_zone.f_cacheAffichage.f_elt3d_complexe_ContoursInternes,
                                   p_recursivite, p_numPanneau, p_dessinerContoursInternes, p_dessinerCoinsInternes);
  return p_zone.f_cacheAffichage.f_elt3d_complexe_ContoursInternes.get();
}

// ---- Mould refinement

void zone_panneaux::ProjeterElementSurMoule(t_arbre_zones& p_zone, t_element3D& p_element, float p_x) {
  if (auto* composite = dynamic_cast<t_elt3d_complexe*>(&p_element)) {
    for (int32_t i = 0; i < composite->NbEnfants(); ++i)
      zone_panneaux::ProjeterElementSurMoule(p_zone, *composite->Enfant(i), p_x);
  } else if (auto* maillage = dynamic_cast<t_3dFilaire*>(&p_element)) {
    zone_panneaux::ProjeterMaillageSurMoule(p_zone, *maillage, p_x);
  }
}

// An edge shared by two triangles may be met in either direction. If 5 to 9 was cut with nodes
// {20, 21}, asking for 9 to 5 gives {21, 20}. Reusing these nodes keeps the neighbours joined.
// When nothing is found, pv_noeuds is left untouched.
bool zone_panneaux::RechercherDecoupageArete(const t_decoupagesAretes& p_decoupages, int32_t p_n1, int32_t p_n2,
                                             std::vector<int32_t>& pv_noeuds) {
  auto it = p_decoupages.f_decoupes.find({p_n1, p_n2});
  if (it != p_decoupages.f_decoupes.end()) {
    pv_noeuds = it->second;
    return true;
  }
  it = p_decoupages.f_decoupes.find({p_n2, p_n1});
  if (it == p_decoupages.f_decoupes.end()) return false;
  pv_noeuds.assign(it->second.rbegin(), it->second.rend());
  return true;
}

// Cuts the edge into p_m equal parts and returns the p_m - 1 inner nodes, from p_n1 towards p_n2.
// With p_m = 4 they start at t = 0.25, 0.5 and 0.75. The two end nodes are neither moved nor
// returned.
void zone_panneaux::DecouperAreteSurSurface(t_arbre_zones& p_zone, t_3dFilaire& p_maillage, int32_t p_n1, int32_t p_n2,
                                            int32_t p_m, t_decoupagesAretes& pv_decoupages,
                                            std::vector<int32_t>& pv_noeuds) {
  pv_noeuds.clear();
  // The end points are taken as copies, because the loop adds nodes to the same list while still
  // reading them.
  const t_vect3 A = p_maillage.f_Noeuds.get_element(p_n1);
  const t_vect3 B = p_maillage.f_Noeuds.get_element(p_n2);
  const bool avecSurface = p_zone.SurfaceDeLaZone() != nullptr;
  for (int32_t k = 1; k < p_m; ++k) {
    const float t = float(k) / float(p_m);
    t_vect3 P{A[0] + t * (B[0] - A[0]), A[1] + t * (B[1] - A[1]), A[2] + t * (B[2] - A[2])};
    bool out = true;
    t_triangleSurface* triangle = nullptr;
    const t_vect3 Q = p_zone.Point3d_To_Surface_WithLocalNormalVect(P, out, triangle);
    // The point is replaced by its image on the surface just when the search reports it as inside.
    // Otherwise it keeps its place on the straight edge.
    if (!out) P = Q;
    const t_vect3 N = avecSurface ? p_zone.CalculNormaleLocaleApprox(P) : t_vect3{0, 0, 1};
    // Each new node gets its normal straight away, so both lists grow in step. Without a surface
    // the normal is (0, 0, 1).
    pv_noeuds.push_back(p_maillage.Allouer_Noeud(P));
    p_maillage.Allouer_Normale(N);
  }
  // Recorded in the direction it was cut; the lookup handles the reverse one.
  pv_decoupages.f_decoupes[{p_n1, p_n2}] = pv_noeuds;
}

void zone_panneaux::ProjeterMaillageSurMoule(t_arbre_zones& p_zone, t_3dFilaire& p_maillage, float p_x) {
  t_decoupagesAretes decoupages;
  // The count is fixed before the loop. Pieces appended during the refinement lie beyond it and
  // are not cut a second time.
  const int32_t nbFacettes = p_maillage.f_facettes.Count();
  for (int32_t f = 0; f < nbFacettes; ++f) {
    // A triangle is stored as six values, three pairs of attribute and node index. Facets of
    // another size are left unchanged. The attribute of the first pair is given to all the pieces.
    if (p_maillage.f_facettes.GET_count(f) != 6) continue;
    const int32_t attribut = p_maillage.f_facettes.GET_valeur(f, 0);
    const int32_t n[3] = {p_maillage.f_facettes.GET_valeur(f, 1), p_maillage.f_facettes.GET_valeur(f, 3),
                          p_maillage.f_facettes.GET_valeur(f, 5)};
    bool valide = true;
    for (int32_t k : n) valide = valide && k >= 0 && k < p_maillage.f_Noeuds.Count();
    if (!valide) continue;
    // Edge k is opposite node k.
    float l2[3];
    for (int32_t k = 0; k < 3; ++k)
      l2[k] = Distance2Affichage(p_maillage.f_Noeuds.get_element(n[(k + 1) % 3]),
                                 p_maillage.f_Noeuds.get_element(n[(k + 2) % 3]));
    // The apex is the node facing the shortest edge, so the two edges leaving it are the longer
    // ones, and these are the ones to cut.
    const int32_t sommet = int32_t(std::min_element(l2, l2 + 3) - l2);
    // r is the squared target length: the shortest side, but not less than p_x. With squared sides
    // 16, 16 and 1 and p_x = 0.25, r is 1 and each long edge is cut into sqrt(16 / 1) = 4 parts.
    const float r = std::max(l2[sommet], p_x);
    // r is a divisor below, so a triangle with a zero side is skipped when p_x gives no positive
    // bound.
    if (r <= 0) continue;
    // The nodes are taken in cyclic order from the apex, which keeps the winding of the original
    // triangle.
    const int32_t a = n[sommet], b = n[(sommet + 1) % 3], c = n[(sommet + 2) % 3];
    // The two edges from the apex, as node chains from the apex.
    auto chaine = [&](int32_t p_fin, float p_l2) {
      std::vector<int32_t> resultat{a};
      // The number of parts is rounded to the nearest integer: a ratio of 2 gives 1.41, hence 1
      // part and no cut, while 2.25 gives 1.5, hence 2 parts.
      const int32_t m = int32_t(std::lround(std::sqrt(p_l2 / r)));
      if (p_l2 > r && m > 1) {
        std::vector<int32_t> internes;
        // A cut already recorded for this edge wins over m, which depends on the triangle at hand.
        // The chain may therefore have a different number of parts, and the code below counts them
        // from the chain itself.
        if (!RechercherDecoupageArete(decoupages, a, p_fin, internes))
          zone_panneaux::DecouperAreteSurSurface(p_zone, p_maillage, a, p_fin, m, decoupages, internes);
        resultat.insert(resultat.end(), internes.begin(), internes.end());
      }
      resultat.push_back(p_fin);
      return resultat;
    };
    // Edge a-b faces node c, so its squared length is at index sommet + 2; for a-c it is at sommet
    // + 1.
    const std::vector<int32_t> P = chaine(b, l2[(sommet + 2) % 3]);
    const std::vector<int32_t> Q = chaine(c, l2[(sommet + 1) % 3]);
    // Neither edge was cut, so the facet stays as it is.
    if (P.size() == 2 && Q.size() == 2) continue;
    // A strip from the apex, alternating between the two cut edges.
    std::vector<std::vector<int32_t>> bande;
    // The tip of the triangle, closed by the first node of each chain. When one edge is not cut,
    // that first node is simply its far end.
    bande.push_back({a, P[1], Q[1]});
    size_t i = 1, j = 1;
    const size_t mP = P.size() - 1, mQ = Q.size() - 1;
    while (i < mP || j < mQ) {
      // Advances on the edge that is less far along, which keeps the pieces even, and on P when
      // level. With 4 parts on P and 2 on Q the steps are P, P, Q, P. Together with the tip that
      // makes 5 triangles, or mP + mQ - 1 in general.
      const bool avancerP = j >= mQ || (i < mP && double(i) / mP <= double(j) / mQ);
      if (avancerP) {
        bande.push_back({P[i], P[i + 1], Q[j]});
        ++i;
      } else {
        // Q[j + 1] comes before Q[j] so that this piece turns the same way as those advancing on
        // P.
        bande.push_back({P[i], Q[j + 1], Q[j]});
        ++j;
      }
    }
    for (size_t k = 0; k < bande.size(); ++k) {
      const std::vector<int32_t> facette{attribut, bande[k][0], attribut, bande[k][1], attribut, bande[k][2]};
      // The first piece overwrites the original facet, so the uncut triangle does not remain under
      // its pieces and the indices of the facets still to visit do not shift. The others are
      // appended: 5 pieces add 4 facets.
      if (k == 0) {
        t_liste_entiers* ligne = p_maillage.f_facettes.Get_liste(f);
        for (int32_t e = 0; e < 6; ++e) ligne->SET_valeur(e, facette[e]);
      } else {
        p_maillage.Allouer_facette(facette);
      }
    }
  }
}
