// Local identifiers, sail-wide numbering and names of the zones, panels and internal
// patches of a zone tree, and the search of a panel's settings by name.

#include <string>

#include "foundation/scalar_lists.h"
#include "foundation/text_case.h"
#include "platform/text_basics.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_decoupe.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_zones.h"

namespace {

// The letter of the zone names of a plan type; empty for plans whose zones have none.
const char* LettrePlanZone(int32_t p_typePlan) {
  switch (p_typePlan) {
    case 0: return "Z";
    case 2: return "P";
    case 3: return "S";
    default: return "";
  }
}

void NumeroterPanneauxZone(t_arbre_zones& p_zone, int32_t p_nbPanneaux, int32_t& pv_indicePanneau) {
  p_zone.f_indicePanneau0DansVoile = pv_indicePanneau;
  p_zone.f_donneesPanneaux.f_nbPanneauxProduits = p_nbPanneaux;
  pv_indicePanneau += p_nbPanneaux;
}

}  // namespace

void t_arbre_zones::MAJIdentificateurs() {
  if (f_branche_a) {
    f_branche_a->f_identificateurZone = f_identificateurZone + "_A";
    f_branche_a->MAJIdentificateurs();
  }
  if (f_branche_b) {
    f_branche_b->f_identificateurZone = f_identificateurZone + "_B";
    f_branche_b->MAJIdentificateurs();
  }
  for (int32_t i = 0; i < f_layers->Count(); ++i) {
    t_arbre_zones* layer = f_layers->get_element(i);
    layer->f_identificateurZone = f_identificateurZone + "-" + std::to_string(i);
    layer->MAJIdentificateurs();
  }
}

void t_arbre_zones::Raffraichir_identification_globale_Coutures(int32_t& pv_indicePanneau, int32_t& pv_indiceZone) {
  f_donneesPanneaux.f_nbPanneauxProduits = 0;
  f_indiceZoneDansVoile = -1;
  const int32_t np = zone_panneaux::NbPanneaux(*this);
  const int32_t nc = NbCoutures();
  const int32_t ns = f_donneesCoutures.f_scriptDecoupe->Count();
  const int32_t ni = NbPatchesInternesInduits();
  const int32_t t = zone_panneaux::Type_Plan(*this);
  const bool fibreAvecPanneaux = t == 3 && np > 0;

  bool numeroZone = false, numeroPanneaux = false;
  if (!f_couture_fille) {
    numeroPanneaux = fibreAvecPanneaux || t != 2 || nc > 0 || ns > 0;
    numeroZone = numeroPanneaux || ni > 0;
  } else if (fibreAvecPanneaux) {
    numeroZone = numeroPanneaux = true;
  } else {
    numeroPanneaux = nc > 0 || ns > 0;
    numeroZone = numeroPanneaux || ni > 0;
  }
  if (numeroZone) f_indiceZoneDansVoile = pv_indiceZone++;
  if (numeroPanneaux) NumeroterPanneauxZone(*this, np, pv_indicePanneau);

  if (f_branche_a) f_branche_a->Raffraichir_identification_globale_Coutures(pv_indicePanneau, pv_indiceZone);
  if (f_branche_b) f_branche_b->Raffraichir_identification_globale_Coutures(pv_indicePanneau, pv_indiceZone);
  for (int32_t i = 0; i < f_layers->Count(); ++i)
    f_layers->get_element(i)->Raffraichir_identification_globale_Coutures(pv_indicePanneau, pv_indiceZone);
}

void t_arbre_zones::Raffraichir_identification_globale_PatchesInternes(int32_t& pv_indicePanneau,
                                                                      int32_t& pv_indiceZone) {
  f_donneesPanneaux.f_nbPatchesInternesProduits = 0;
  const int32_t ni = NbPatchesInternesInduits();
  if (ni > 0) {
    f_indicePatchInterne0DansVoile = pv_indicePanneau;
    f_donneesPanneaux.f_nbPatchesInternesProduits = ni;
    pv_indicePanneau += ni;
  }
  if (f_branche_a) f_branche_a->Raffraichir_identification_globale_PatchesInternes(pv_indicePanneau, pv_indiceZone);
  if (f_branche_b) f_branche_b->Raffraichir_identification_globale_PatchesInternes(pv_indicePanneau, pv_indiceZone);
}

std::string t_arbre_zones::identificateurZoneGlobal() const {
  const std::string lettre = LettrePlanZone(zone_panneaux::Type_Plan(*this));
  if (f_indiceZoneDansVoile < 0 || lettre.empty()) return "-";
  return lettre + std::to_string(f_indiceZoneDansVoile);
}

std::string t_arbre_zones::GetNomPanneau(int32_t p_idPanneauInterne, int32_t p_idSousPatch, bool p_patchInterne,
                                         bool p_UseAlias) const {
  std::string nom;
  if (p_UseAlias && !Trim(f_alias_utilisateur).empty()) nom = f_alias_utilisateur;
  else nom = (p_patchInterne ? "P" : "") + identificateurZoneGlobal();
  nom += "_" + std::to_string(p_idPanneauInterne);
  if (p_idSousPatch >= 0) nom += "_" + std::to_string(p_idSousPatch);
  return nom;
}

t_infoPanneau* t_arbre_zones::RechercheInfoPanneauOuPatchInterne(const std::string& p_nom, int32_t& p_idPanneau) {
  p_idPanneau = -1;
  const std::string zone = identificateurZoneGlobal();
  for (int32_t i = 0; i < f_donneesPanneaux.f_liste_infosPanneaux->Count(); ++i) {
    if (!AnsiSameText(zone + "_" + std::to_string(i), p_nom)) continue;
    t_infoPanneau* info = f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(i);
    info->f_zoneSource = this;
    p_idPanneau = i;
    return info;
  }
  for (int32_t k = 0; k < f_donneesPanneaux.f_liste_infosPatchesInternes->Count(); ++k) {
    int32_t courbe = -1, sousPatch = -1;
    IndicesCorrespondantPatchInterneInduit(k, courbe, sousPatch);
    if (courbe < 0) continue;
    std::string nom = "P" + zone + "_" + std::to_string(courbe);
    if (get_PatchInterne(courbe)->Type_Couture_Patch_Interne() != 0) nom += "_" + std::to_string(sousPatch);
    if (!AnsiSameText(nom, p_nom)) continue;
    t_infoPanneau* info = f_donneesPanneaux.f_liste_infosPatchesInternes->get_InfoPanneau(k);
    info->f_zoneSource = this;
    p_idPanneau = k;
    return info;
  }
  for (t_arbre_zones* branche : {f_branche_a.get(), f_branche_b.get()}) {
    if (!branche) continue;
    if (t_infoPanneau* info = branche->RechercheInfoPanneauOuPatchInterne(p_nom, p_idPanneau)) return info;
  }
  for (int32_t i = 0; i < f_layers->Count(); ++i)
    if (t_infoPanneau* info = f_layers->get_element(i)->RechercheInfoPanneauOuPatchInterne(p_nom, p_idPanneau))
      return info;
  p_idPanneau = -1;
  return nullptr;
}
