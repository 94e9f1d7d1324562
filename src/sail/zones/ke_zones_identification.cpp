// Local identifiers, sail-wide numbering and names of the zones, panels and internal
// patches of a zone tree, and the search of a panel's settings by name.

#include <string>

#include "foundation/scalar_lists.h"
#include "foundation/text_case.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/text_basics.h"
#include "sail/zones/couture.h"
#include "sail/zones/liste_coutures.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_identification.h"

namespace {

// The letter of the zone names of a plan type; empty for plans whose zones have none.
const char* LettrePlanZone(int32_t p_typePlan) {
  // The empty string is a signal: identificateurZoneGlobal answers "-" for it.
  switch (p_typePlan) {
    case 0: return "Z";
    case 2: return "P";
    case 3: return "S";
    default: return "";
  }
}

// Gives the zone a run of consecutive numbers and moves the shared counter past it. With the
// counter at 12 and 5 panels, the zone owns 12 to 16 and the next zone starts at 17.
void NumeroterPanneauxZone(t_arbre_zones& p_zone, int32_t p_nbPanneaux, int32_t& pv_indicePanneau) {
  p_zone.f_indicePanneau0DansVoile = pv_indicePanneau;
  p_zone.f_donneesPanneaux.f_nbPanneauxProduits = p_nbPanneaux;
  pv_indicePanneau += p_nbPanneaux;
}

// State passed by reference through the whole recursive search. The reply is overwritten at each
// zone holding the point, so a deeper zone replaces its parent's identifier.
struct t_rechercheZone {
  t_contour_zone* plan = nullptr;  // the reference plane of the zone asked
  t_vect2 u{};
  bool selectFinale = false;
  std::vector<std::string>* listeIdent = nullptr;
  std::vector<t_arbre_zones*>* listeZones = nullptr;
  std::string reponse;
};

// True when the zone itself has a cutting script, seams or fibre scripts; its branches and layers
// are not looked at.
bool PorteDesElements(const t_arbre_zones& Z) {
  return Z.f_donneesCoutures.f_scriptDecoupe->Count() > 0 || Z.f_donneesCoutures.f_coutures->Count() > 0 ||
         Z.f_donneesFibres.f_ListeScriptStringSail->Count() > 0;
}

// Depth-first search for the zone under the point. The identifier is left in R, while the result
// says whether the search may stop.
bool RechercherZoneContenantPoint(t_arbre_zones* Z, t_rechercheZone& R) {
  // A zone without a contour ends the search here, along with everything below it.
  if (!Z || !Z->f_donneesContour.f_contour_zone || !Z->f_donneesContour.f_contour_zone->f_polygone) return false;
  // Each contour is projected on the plane of the zone asked, so that it and R.u are in the same
  // 2D coordinates.
  const auto projete = R.plan->Projeter_Poly3d_Sur_PlanRef(*Z->f_donneesContour.f_contour_zone->f_polygone);
  bool trouve = false;
  if (projete && projete->est_interieur(R.u)) {
    R.reponse = Z->f_identificateurZone;
    // In a final-zone search a bare zone without child seam or elements still sets the reply but
    // does not stop the search.
    trouve = !R.selectFinale || Z->f_couture_fille || PorteDesElements(*Z);
    // The list is stricter than the reply: it takes zones with elements, or unsplit zones with a
    // user alias.
    if (R.listeIdent && (PorteDesElements(*Z) || (!Z->f_alias_utilisateur.empty() && !Z->f_couture_fille))) {
      R.listeIdent->push_back(Z->f_identificateurZone);
      if (R.listeZones) R.listeZones->push_back(Z);
    }
  }
  const bool avecListe = R.listeIdent != nullptr;
  // Without a list, a zone that misses the point rules out its whole subtree. With a list the
  // descent goes on regardless, but only in a final-zone search.
  if ((!trouve && !avecListe) || !R.selectFinale) return trouve;
  if (Z->f_couture_fille) {
    // Branch a, then branch b, then the layers: the first success ends the walk unless a list is
    // gathered, which needs them all. The children's result replaces this zone's own, yet its
    // identifier stays in R if no child holds the point.
    bool rapport = RechercherZoneContenantPoint(Z->branche_a(), R);
    if (!rapport || avecListe) rapport = RechercherZoneContenantPoint(Z->branche_b(), R);
    for (int32_t i = 0; i < Z->Layers()->Count() && (!rapport || avecListe); ++i)
      rapport = RechercherZoneContenantPoint(Z->Layers()->get_element(i), R);
    return rapport;
  }
  // Layers of an unsplit zone are visited only to fill the list; their results do not change the
  // value returned.
  if (avecListe)
    for (int32_t i = 0; i < Z->Layers()->Count(); ++i) RechercherZoneContenantPoint(Z->Layers()->get_element(i), R);
  return trouve;
}

}  // namespace

// Derives every identifier below p_zone from its own, which must be set beforehand. From "Z" come
// "Z_A" and "Z_B", and the first layer of "Z_A" is "Z_A-0". Each child is named before the
// recursion because its own children build on that name.
void zone_identification::MAJIdentificateurs(t_arbre_zones& p_zone) {
  if (p_zone.f_branche_a) {
    p_zone.f_branche_a->f_identificateurZone = p_zone.f_identificateurZone + "_A";
    zone_identification::MAJIdentificateurs(*p_zone.f_branche_a);
  }
  if (p_zone.f_branche_b) {
    p_zone.f_branche_b->f_identificateurZone = p_zone.f_identificateurZone + "_B";
    zone_identification::MAJIdentificateurs(*p_zone.f_branche_b);
  }
  for (int32_t i = 0; i < p_zone.f_layers->Count(); ++i) {
    t_arbre_zones* layer = p_zone.f_layers->get_element(i);
    layer->f_identificateurZone = p_zone.f_identificateurZone + "-" + std::to_string(i);
    zone_identification::MAJIdentificateurs(*layer);
  }
}

void zone_identification::Raffraichir_identification_globale_Coutures(t_arbre_zones& p_zone, int32_t& pv_indicePanneau,
                                                                      int32_t& pv_indiceZone) {
  // A zone that earns no number keeps these values, and the -1 is what identificateurZoneGlobal
  // tests.
  p_zone.f_donneesPanneaux.f_nbPanneauxProduits = 0;
  p_zone.f_indiceZoneDansVoile = -1;
  const int32_t np = zone_delimitation::NbPanneaux(p_zone);
  const int32_t nc = p_zone.NbCoutures();
  const int32_t ns = p_zone.f_donneesCoutures.f_scriptDecoupe->Count();
  const int32_t ni = p_zone.NbPatchesInternesInduits();
  const int32_t t = zone_delimitation::Type_Plan(p_zone);
  // In a plan of type 3, having panels is enough to be numbered, split or not.
  const bool fibreAvecPanneaux = t == 3 && np > 0;

  bool numeroZone = false, numeroPanneaux = false;
  // An unsplit zone gets panel numbers except in a plan of type 2 without seams or script. There,
  // internal patches alone still earn it a zone number, but no panel numbers.
  if (!p_zone.f_couture_fille) {
    numeroPanneaux = fibreAvecPanneaux || t != 2 || nc > 0 || ns > 0;
    numeroZone = numeroPanneaux || ni > 0;
  } else if (fibreAvecPanneaux) {
    numeroZone = numeroPanneaux = true;
  } else {
    // A split zone needs seams or a script of its own for panel numbers; internal patches again
    // give only the zone number.
    numeroPanneaux = nc > 0 || ns > 0;
    numeroZone = numeroPanneaux || ni > 0;
  }
  // Numbers are taken before descending, so a parent precedes its branches and the branches
  // precede the layers. Both counters run through the whole tree by reference, and the caller
  // chooses their start.
  if (numeroZone) p_zone.f_indiceZoneDansVoile = pv_indiceZone++;
  if (numeroPanneaux) NumeroterPanneauxZone(p_zone, np, pv_indicePanneau);

  if (p_zone.f_branche_a)
    zone_identification::Raffraichir_identification_globale_Coutures(*p_zone.f_branche_a, pv_indicePanneau,
                                                                     pv_indiceZone);
  if (p_zone.f_branche_b)
    zone_identification::Raffraichir_identification_globale_Coutures(*p_zone.f_branche_b, pv_indicePanneau,
                                                                     pv_indiceZone);
  for (int32_t i = 0; i < p_zone.f_layers->Count(); ++i)
    zone_identification::Raffraichir_identification_globale_Coutures(*p_zone.f_layers->get_element(i), pv_indicePanneau,
                                                                     pv_indiceZone);
}

void zone_identification::Raffraichir_identification_globale_PatchesInternes(t_arbre_zones& p_zone,
                                                                             int32_t& pv_indicePanneau,
                                                                             int32_t& pv_indiceZone) {
  p_zone.f_donneesPanneaux.f_nbPatchesInternesProduits = 0;
  const int32_t ni = p_zone.NbPatchesInternesInduits();
  // The run of patch numbers is drawn from the caller's panel counter. Passing on the counter left
  // by the seam numbering makes the patches follow the panels without overlap.
  if (ni > 0) {
    p_zone.f_indicePatchInterne0DansVoile = pv_indicePanneau;
    p_zone.f_donneesPanneaux.f_nbPatchesInternesProduits = ni;
    pv_indicePanneau += ni;
  }
  if (p_zone.f_branche_a)
    zone_identification::Raffraichir_identification_globale_PatchesInternes(*p_zone.f_branche_a, pv_indicePanneau,
                                                                            pv_indiceZone);
  if (p_zone.f_branche_b)
    zone_identification::Raffraichir_identification_globale_PatchesInternes(*p_zone.f_branche_b, pv_indicePanneau,
                                                                            pv_indiceZone);
}

std::string zone_identification::identificateurZoneGlobal(const t_arbre_zones& p_zone) {
  const std::string lettre = LettrePlanZone(zone_delimitation::Type_Plan(p_zone));
  // A plan of type 0 and zone index 7 give "Z7"; an unnumbered zone or a plan without letter gives
  // "-".
  if (p_zone.f_indiceZoneDansVoile < 0 || lettre.empty()) return "-";
  return lettre + std::to_string(p_zone.f_indiceZoneDansVoile);
}

std::string zone_identification::GetNomPanneau(const t_arbre_zones& p_zone, int32_t p_idPanneauInterne,
                                               int32_t p_idSousPatch, bool p_patchInterne, bool p_UseAlias) {
  std::string nom;
  // A blank alias counts as none. A real one replaces the whole zone part, the "P" of internal
  // patches included.
  if (p_UseAlias && !Trim(p_zone.f_alias_utilisateur).empty())
    nom = p_zone.f_alias_utilisateur;
  else
    nom = (p_patchInterne ? "P" : "") + zone_identification::identificateurZoneGlobal(p_zone);
  nom += "_" + std::to_string(p_idPanneauInterne);
  // A negative sub-patch leaves the last part out: zone S4, patch 2 gives "PS4_2", and with
  // sub-patch 1 "PS4_2_1".
  if (p_idSousPatch >= 0) nom += "_" + std::to_string(p_idSousPatch);
  return nom;
}

t_infoPanneau* zone_identification::RechercheInfoPanneauOuPatchInterne(t_arbre_zones& p_zone, const std::string& p_nom,
                                                                       int32_t& p_idPanneau) {
  p_idPanneau = -1;
  // The search compares with numbered names and never with aliases, so the zone numbering must be
  // up to date.
  const std::string zone = zone_identification::identificateurZoneGlobal(p_zone);
  for (int32_t i = 0; i < p_zone.f_donneesPanneaux.f_liste_infosPanneaux->Count(); ++i) {
    // Names are rebuilt and compared rather than parsed: "Z7_3" is found at index 3 of the zone
    // numbered 7, in either letter case.
    if (!AnsiSameText(zone + "_" + std::to_string(i), p_nom)) continue;
    t_infoPanneau* info = p_zone.f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(i);
    // The entry is tied to its zone here, so the caller can get back to the zone from the result
    // alone.
    info->f_zoneSource = &p_zone;
    p_idPanneau = i;
    return info;
  }
  for (int32_t k = 0; k < p_zone.f_donneesPanneaux.f_liste_infosPatchesInternes->Count(); ++k) {
    int32_t courbe = -1, sousPatch = -1;
    // Index k runs over all induced patches; this call turns it into the curve and sub-patch used
    // in the name. A curve left at -1 means no match for k.
    p_zone.IndicesCorrespondantPatchInterneInduit(k, courbe, sousPatch);
    if (courbe < 0) continue;
    std::string nom = "P" + zone + "_" + std::to_string(courbe);
    // The sub-patch is part of the name only for curves whose type is not 0.
    if (p_zone.get_PatchInterne(courbe)->Type_Couture_Patch_Interne() != 0) nom += "_" + std::to_string(sousPatch);
    if (!AnsiSameText(nom, p_nom)) continue;
    t_infoPanneau* info = p_zone.f_donneesPanneaux.f_liste_infosPatchesInternes->get_InfoPanneau(k);
    info->f_zoneSource = &p_zone;
    // This is the index in the patch list, not the curve number shown in the name.
    p_idPanneau = k;
    return info;
  }
  // Branches come before layers, and the first match in that order wins.
  for (t_arbre_zones* branche : {p_zone.f_branche_a.get(), p_zone.f_branche_b.get()}) {
    if (!branche) continue;
    if (t_infoPanneau* info = zone_identification::RechercheInfoPanneauOuPatchInterne(*branche, p_nom, p_idPanneau))
      return info;
  }
  for (int32_t i = 0; i < p_zone.f_layers->Count(); ++i)
    if (t_infoPanneau* info = zone_identification::RechercheInfoPanneauOuPatchInterne(*p_zone.f_layers->get_element(i),
                                                                                      p_nom, p_idPanneau))
      return info;
  p_idPanneau = -1;
  return nullptr;
}

std::string zone_identification::Get_Ident_Zone(t_arbre_zones& p_zone, const t_vect2& p_u, bool p_selectFinalChildZone,
                                                bool p_startFromTopIfNotFound, std::vector<std::string>* p_listeIdent,
                                                std::vector<t_arbre_zones*>* p_listeZones) {
  t_rechercheZone R;
  R.plan = p_zone.contour();
  R.u = p_u;
  R.selectFinale = p_selectFinalChildZone;
  R.listeIdent = p_listeIdent;
  // Zones are gathered only alongside identifiers, so entries added to the two lists correspond
  // one to one.
  R.listeZones = p_listeIdent ? p_listeZones : nullptr;
  bool trouve = false;
  // With a list this first pass is skipped, as the search from the top would meet the same
  // branches again and add them twice.
  if (p_zone.f_couture_fille && !p_listeIdent) {
    trouve = RechercherZoneContenantPoint(p_zone.branche_a(), R);
    if (!trouve) trouve = RechercherZoneContenantPoint(p_zone.branche_b(), R);
  }
  // The restart from the root zone needs the caller's consent and a final-zone search. Its result
  // is not needed, since the reply is already in R; it stays empty if no zone visited holds the
  // point.
  if ((!trouve || p_listeIdent) && p_selectFinalChildZone && p_startFromTopIfNotFound && p_zone.f_parent &&
      p_zone.f_parent->arbre_zones())
    RechercherZoneContenantPoint(p_zone.f_parent->arbre_zones(), R);
  return R.reponse;
}

int32_t zone_identification::GetNumeroPanneauDansVoile(const t_arbre_zones& p_zone, int32_t p_indiceLocal) {
  // Valid only once Raffraichir_identification_globale_Coutures has given the zone its panel
  // numbers: first number 12 and local index 2 give 14.
  return p_zone.f_indicePanneau0DansVoile + p_indiceLocal;
}

int32_t zone_identification::GetNumeroPatchInterneDansVoile(const t_arbre_zones& p_zone, int32_t p_indiceLocal) {
  // Relies in the same way on the numbering of internal patches, which sets the first number only
  // for zones that have some.
  return p_zone.f_indicePatchInterne0DansVoile + p_indiceLocal;
}
