// The sail's panel descriptions: one per flat panel of the cutting, patches and fibres
// plans, with its panel info, its area and size and the corners of its produced outline;
// then one per additional panel.

#include <memory>
#include <string>

#include "geometry/ke_polygones_2d.h"
#include "geometry/rw_bezier.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/plans_a_plat.h"
#include "sail/flat/developpement_aides.h"
#include "sail/flat/image_base.h"
#include "sail/flat/image_base_canvas.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_identification.h"

namespace {

// Shown where an ordinary panel gives the alias or global identifier of its source zone.
constexpr const char* kZoneAdditionalPanels = "Additional panels";

// The flat panels of a plan, developed without internal elements.
void ajouterPanneauxDescriptions(t_plan_de_coupe* p_plan, t_liste_ImageBase& pv_panneaux) {
  if (!p_plan) return;
  // The switch is on just for the call that develops the panels. It goes back to false before the
  // null test below, so a plan that returns no list does not keep it raised.
  p_plan->SetcalculPanneauSansElementsInternes(true);
  const t_liste_ImageBase* liste = p_plan->liste_panneaux_developpes();
  p_plan->SetcalculPanneauSansElementsInternes(false);
  if (!liste) return;
  // Null entries are dropped, so an index in the collected list need not match the index in the
  // plan's own list.
  for (int32_t i = 0; i < liste->Count(); ++i)
    if (const t_ImageBase* p = liste->get_element(i)) pv_panneaux.ajouter(t_ImageBase::copie(*p, false));
}

// The sleeve answers only for its own panel: "Socket", or one of the names it gives.
bool estPanneauFourreau(const t_fourreau& p_fourreau, const std::string& p_nom) {
  if (p_nom == "Socket") return true;
  for (int32_t i = 0; i < p_fourreau.NbPanneauxFourreau(); ++i)
    if (p_fourreau.GetNomPanneau(i) == p_nom) return true;
  return false;
}

// Plans are asked in a fixed order and the first hit wins: cutting plan, patches, sleeve, then
// fibres. A name present in both the cutting plan and the fibres plan therefore gets the cutting
// plan's info. Null comes back when none of them knows the name.
t_infoPanneau* rechercherInfoDescription(t_VoileSk& v, const std::string& p_nom) {
  int32_t id = -1;
  const auto dansPlan = [&](t_plan_de_coupe* p_plan) -> t_infoPanneau* {
    t_arbre_zones* racine = p_plan ? p_plan->arbre_zones() : nullptr;
    return racine ? zone_identification::RechercheInfoPanneauOuPatchInterne(*racine, p_nom, id) : nullptr;
  };
  if (t_infoPanneau* info = dansPlan(v.PlanDeCoupe())) return info;
  if (t_infoPanneau* info = dansPlan(v.PlanDePatches())) return info;
  t_fourreau* fourreau = v.fourreau();
  // The sleeve is asked only if it generates panels and the name is one of its own. When it still
  // has no info for that name, the search goes on to the fibres plan.
  if (fourreau && fourreau->GeneratePanneauxFourreau() && estPanneauFourreau(*fourreau, p_nom))
    if (t_infoPanneau* info = fourreau->RechercheInfoPanneauOuPatchInterne(p_nom)) return info;
  return dansPlan(v.PlanFibres());
}

void remplirDepuisInfo(const t_infoPanneau* p_info, t_descriptionPanneau& d) {
  // A panel without info still gets a description: the caller fills in its name, area, size and
  // corners, and the fields below keep their initial values.
  if (!p_info) return;
  // The user's alias takes precedence over the global identifier. Without a source zone the text
  // keeps its initial value.
  if (const t_arbre_zones* zone = p_info->f_zoneSource)
    d.infoZonePanneau = zone->f_alias_utilisateur.empty() ? zone_identification::identificateurZoneGlobal(*zone)
                                                          : zone->f_alias_utilisateur;
  d.groupTissu = p_info->f_GroupeTissu;
  d.flipPanneau = p_info->f_FlipPanel;
  d.rotationPanneau = p_info->f_RotatePanel;
  d.quantitePanneau = p_info->f_QtyPanel;
  // The recut parameters exist only for a panel that has a source script block.
  if (const T_BlocScriptDecoupe* bloc = p_info->f_scriptSource) {
    d.postProcessInfo_RecutParamsRecouvrement = bloc->f_RecutParamsRecouvrement;
    d.postProcessInfo_RecutParamsLargeurPanneau = bloc->f_RecutParamsLargeurPanneau;
    d.postProcessInfo_RecutParamsRef = bloc->f_RecutParamsRef;
  }
}

// The outline closed on its first point, as the corner search wants it.
t_polygone_2d contourFermeDescription(const t_polygone_2d& p_poly) {
  t_polygone_2d ferme;
  for (int32_t i = 0; i < p_poly.Count(); ++i) ferme.Ajouter(p_poly.get_element(i));
  // A outline A B C becomes A B C A, while A B C A is left as it is. The count test keeps an empty
  // outline from being indexed and a single point from being doubled.
  if (ferme.Count() > 1 && ferme.get_element(0) != ferme.get_element(ferme.Count() - 1))
    ferme.Ajouter(ferme.get_element(0));
  return ferme;
}

}  // namespace

float AppliquerTakeUpEtDoublesRecousDescriptions(t_ListeImageBaseCanvas& pv_panneaux) {
  // One take-up counter runs over every panel, from 0.
  float compteurTakeUp = 0;
  for (int32_t i = 0; i < pv_panneaux.Count(); ++i)
    if (t_ImageBase_canvas* p = pv_panneaux.get_element(i))
      p->AppliquerTakeUp(/*p_limiter=*/false, compteurTakeUp, /*p_forceExtension=*/false);
  // A separate loop, so that the take-up of the last panel is done before the first double seam is
  // applied.
  for (int32_t i = 0; i < pv_panneaux.Count(); ++i)
    if (t_ImageBase_canvas* p = pv_panneaux.get_element(i)) p->AppliquerDoublesRecous();
  return compteurTakeUp;
}

t_ListeDescriptionsPanneaux* t_VoileSk::ListeDescriptionsPanneaux() {
  // Rebuilt in place: callers keep the list (a report's materials table) across later requests.
  if (f_listeDescriptionsPanneaux)
    f_listeDescriptionsPanneaux->vider();
  else
    f_listeDescriptionsPanneaux = std::make_unique<t_ListeDescriptionsPanneaux>();
  t_liste_ImageBase panneaux;
  // The order of the plans here sets the order of the descriptions in the list, and it must stay
  // ahead of the additional panels appended at the end.
  for (t_plan_de_coupe* plan : {PlanDeCoupe(), PlanDePatches(), PlanFibres()}) ajouterPanneauxDescriptions(plan, panneaux);

  // The canvas list runs parallel to the collected panels: entry i of one belongs to entry i of
  // the other. The loop below relies on this, so neither list may be filtered or sorted in
  // between.
  std::unique_ptr<t_ListeImageBaseCanvas> canvas = ConvertirListeLaizesEnCanvas(panneaux);
  AppliquerTakeUpEtDoublesRecousDescriptions(*canvas);

  for (int32_t i = 0; i < panneaux.Count(); ++i) {
    const t_ImageBase& p = *panneaux.get_element(i);
    auto d = std::make_unique<t_descriptionPanneau>();
    d->nomPanneau = p.f_identificateur;
    remplirDepuisInfo(rechercherInfoDescription(*this, p.f_identificateur), *d);
    // Area and size come from the collected panel, whereas the corners below come from its canvas
    // counterpart, after take-up and double seams have been applied to it.
    d->Surface = p.Surface();
    const t_cadre cadre = p.cadre();
    d->Hauteur = cadre.hauteur;
    d->Largeur = cadre.largeur;
    t_ImageBase_canvas* c = canvas->get_element(i);
    // A panel with no canvas or no contour stays in the list, only without corners.
    if (c && c->contour()) d->DefinirGeometrie(c->contour()->Polygone());
    f_listeDescriptionsPanneaux->ajouter(std::move(d));
  }

  // Additional panels are read from the root zone of the patches plan. If the plan, its tree or
  // the list is absent, the result simply ends with the flat panels.
  t_arbre_zones* racinePatchs = PlanDePatches() ? PlanDePatches()->arbre_zones() : nullptr;
  if (const t_additionalPanelList* additionnels = racinePatchs ? racinePatchs->AdditionalPanelList() : nullptr)
    for (int32_t i = 0; i < additionnels->Count(); ++i) {
      t_additionalPanel* a = additionnels->get_element(i);
      if (!a) continue;
      auto d = std::make_unique<t_descriptionPanneau>();
      d->nomPanneau = a->Ident();
      d->infoZonePanneau = kZoneAdditionalPanels;
      d->groupTissu = a->f_materialID;
      d->flipPanneau = a->f_ExportFlipped;
      d->rotationPanneau = 0;
      d->quantitePanneau = a->f_Qty;
      t_polygone_2d contour = contourFermeDescription(a->PolyContour());
      // The area is computed from the closed outline, but height and width are the sizes stored on
      // the additional panel.
      d->Surface = contour.GetSurface();
      d->Hauteur = a->f_sizeY;
      d->Largeur = a->f_sizeX;
      d->DefinirGeometrie(contour);
      f_listeDescriptionsPanneaux->ajouter(std::move(d));
    }
  // The sail keeps ownership. The next call empties and refills this same list, so a caller should
  // not hold on to single descriptions across calls.
  return f_listeDescriptionsPanneaux.get();
}
