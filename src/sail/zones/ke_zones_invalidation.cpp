// Invalidation of a zone tree, the split-zone flags and the zone settings: every write
// ends in the invalidation of what depends on it.

#include <string>

#include "foundation/scalar_lists.h"
#include "sail/zones/couture.h"
#include "sail/zones/liste_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/rw_modifContour.h"
#include "sail/zones/zone_reglages.h"

namespace {

// Lowers the flags in place; the list keeps its length.
void EffacerDrapeauxListe(t_liste_Boolean& p_liste) {
  for (int32_t i = 0; i < p_liste.Count(); ++i) p_liste.SET_valeur(i, false);
}

// The gathered fibre-path flag of a zone, its branches and its layers.
void EffacerCheminsFibresArbre(t_arbre_zones* p_zone) {
  // An absent branch is passed in as null and ends the recursion here.
  if (!p_zone) return;
  p_zone->f_donneesFibres.f_RecurseRealStringVizadPathsValid = false;
  EffacerCheminsFibresArbre(p_zone->branche_a());
  EffacerCheminsFibresArbre(p_zone->branche_b());
  for (int32_t i = 0; i < p_zone->Layers()->Count(); ++i) EffacerCheminsFibresArbre(p_zone->Layers()->get_element(i));
}

// Stores the value; with p_siChange a write of the current value does nothing. Then
// the invalidation the caller names.
template <class T, class U>
bool EcrireReglageZone(T& p_champ, const U& p_valeur, bool p_siChange) {
  // The comparison is made in the type of the field, so a value counts as unchanged when storing
  // it would change nothing. The false result lets the caller skip its invalidation.
  if (p_siChange && p_champ == T(p_valeur)) return false;
  p_champ = T(p_valeur);
  return true;
}

}  // namespace

// ---- Invalidation

void t_arbre_zones::invaliderZone(t_type_invalidation p_typeInvalidation, const t_couture* p_elementModifie,
                                  t_propagation_invalidation p_propagationInvalidation) {
  // The narrow type spares panels, seams and fibres. The internal patches, the contour and its
  // modifications are invalidated even then.
  const bool patchesSeuls = p_typeInvalidation == INVALIDE_PATCHES_INTERNES;
  if (!patchesSeuls) {
    f_cacheAffichage.f_liste_3dAdevelopperCoutures_ok = false;
    f_cacheAffichage.f_3dAdevelopperCoutures_ok = false;
    f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_ok = false;
    f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_tri_ok = false;
    f_cacheAffichage.f_elt3d_complexe_diff_moule_panneaux_finaux_ok = false;
    f_cacheAffichage.f_elt3d_complexe_AdditionalPanels_finaux_ok = false;
    f_cacheAffichage.f_elt3d_complexe_coutures_ok = false;
    // The modified seam is passed on to the seam list, while the fibre curves below get null, as
    // no single element is named for them.
    f_donneesCoutures.f_coutures->invalider(p_elementModifie);
    f_donneesFibres.f_courbesStringSail->invalider(nullptr);
    f_donneesFibres.f_RealStringVizadPathsValid = false;
    // Reaches beyond this zone: the gathered paths of the entire tree of the plan are marked
    // stale.
    InvaliderRecurseRealStringVizadPaths();
  }

  // From here on the work is done for every type, since the internal patches depend on all that
  // can change.
  f_cacheAffichage.f_elt3d_complexe_ContoursInternesLoc_ok = false;
  f_cacheAffichage.f_liste_3dAdevelopperPatchesInternes_ok = false;
  f_cacheAffichage.f_3dAdevelopperPatchesInternes_ok = false;
  f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux_ok = false;
  f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux_tri_ok = false;
  f_donneesCoutures.f_patchesInternes->invalider(nullptr);

  // Only INVALIDE_ALL_EXCEPT_CONTOURZONE keeps the contour. Otherwise the split contour is
  // destroyed, so a pointer got earlier from contour() on a split zone must not be kept across
  // this call.
  if (p_typeInvalidation != INVALIDE_ALL_EXCEPT_CONTOURZONE) {
    f_donneesContour.f_contour_zone->invaliderContourZone();
    f_donneesContour.f_contour_zone_refendue.reset();
  }

  // Contour modifications go stale even when the contour itself is kept.
  f_donneesContour.f_coutures_modifs_contour->invalider();
  f_donneesContour.f_Polygone_Contour_modifie_ok = false;
  f_donneesContour.f_ListeNoeudPourModifContour_ok = false;

  if (!patchesSeuls) {
    // Either seam may be absent: an unsplit zone has no child seam.
    if (f_couture_mailleur) f_couture_mailleur->invaliderCouture();
    if (f_couture_fille) f_couture_fille->invaliderCouture();
  }

  // Both modes reach the branches and hand them PI_ALL, so the layers of the branches are included
  // even when the caller asked for PI_RECURSE.
  if (p_propagationInvalidation == PI_RECURSE || p_propagationInvalidation == PI_ALL) {
    // The exemption of the contour holds for this zone alone: INVALIDE_ALL_EXCEPT_CONTOURZONE
    // becomes INVALIDE_ALL for the branches, whose contours are dropped too.
    const t_type_invalidation typeBranches = patchesSeuls ? INVALIDE_PATCHES_INTERNES : INVALIDE_ALL;
    if (f_branche_a) f_branche_a->invaliderZone(typeBranches, nullptr, PI_ALL);
    if (f_branche_b) f_branche_b->invaliderZone(typeBranches, nullptr, PI_ALL);
  }

  if (!patchesSeuls) {
    // The flags of the panels' inner contours and corners are lowered one by one, so their number
    // stays as it was.
    EffacerDrapeauxListe(*f_donneesPanneaux.f_contoursEtCoinsInternes_ok);
    invaliderPinces();
  }

  // A list of flag lists here: the outer entries stay and only the flags inside them are lowered.
  for (int32_t i = 0; i < f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok->Count(); ++i)
    EffacerDrapeauxListe(*f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok->GET_valeur(i));

  // The plan is told whatever the type or propagation, as its own 3D representation includes this
  // zone's. A zone not attached to a plan skips this.
  if (f_parent) f_parent->invaliderRepresentation3d(false);

  // These lists of derived information are marked stale in all cases, even for internal patches
  // alone.
  f_donneesCoutures.f_ListeInfosLatte_ok = false;
  f_donneesCoutures.f_ListeInfosRis_ok = false;
  f_donneesCoutures.f_ListeInfosBandeVisu_ok = false;
  f_donneesCoutures.f_ListeInfosPenons_ok = false;
  f_donneesCoutures.f_ListeInfosSlides_ok = false;

  // The zone's own layers are reached only with PI_ALL, and unlike the branches they receive the
  // caller's type unchanged, so an exempted contour stays exempted in them.
  if (p_propagationInvalidation == PI_ALL) {
    for (int32_t i = 0; i < f_layers->Count(); ++i)
      f_layers->get_element(i)->invaliderZone(p_typeInvalidation, nullptr, PI_ALL);
  }
}

// Lighter than invaliderZone: only what is built for display goes stale, while contours, fibres
// and dart flags stay valid. It has no propagation choice and always covers the branches and
// layers.
void t_arbre_zones::invaliderRepresentation3d() {
  f_cacheAffichage.f_liste_3dAdevelopperCoutures_ok = false;
  f_cacheAffichage.f_3dAdevelopperCoutures_ok = false;
  f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_ok = false;
  f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_tri_ok = false;
  f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux_ok = false;
  f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux_tri_ok = false;
  f_cacheAffichage.f_elt3d_complexe_diff_moule_panneaux_finaux_ok = false;
  f_cacheAffichage.f_elt3d_complexe_AdditionalPanels_finaux_ok = false;
  f_cacheAffichage.f_elt3d_complexe_coutures_ok = false;
  f_cacheAffichage.f_elt3d_complexe_ContoursInternesLoc_ok = false;
  f_cacheAffichage.f_liste_3dAdevelopperPatchesInternes_ok = false;
  f_cacheAffichage.f_3dAdevelopperPatchesInternes_ok = false;
  // The seams hold a 3D representation of their own, so lowering the flags of the zone alone would
  // leave old seams on display.
  for (int32_t i = 0; i < f_donneesCoutures.f_coutures->Count(); ++i)
    f_donneesCoutures.f_coutures->get_element(i)->invaliderRepresentation3dCouture();
  // The child seam is invalidated separately from the list of seams above.
  if (f_couture_fille) f_couture_fille->invaliderRepresentation3dCouture();
  if (f_branche_a) f_branche_a->invaliderRepresentation3d();
  if (f_branche_b) f_branche_b->invaliderRepresentation3d();
  for (int32_t i = 0; i < f_layers->Count(); ++i) f_layers->get_element(i)->invaliderRepresentation3d();
}

// Lowers the dart flags of this zone only; invaliderZone calls it for each zone it visits, except
// for internal patches alone.
void t_arbre_zones::invaliderPinces() { EffacerDrapeauxListe(*f_donneesCoutures.f_pince_ok); }

void t_arbre_zones::InvaliderRecurseRealStringVizadPaths() {
  // The zone's own flag is lowered first, so that it goes stale even without a plan. With a plan
  // the walk restarts from the root, because zones above gather the paths of those below.
  f_donneesFibres.f_RecurseRealStringVizadPathsValid = false;
  if (f_parent) EffacerCheminsFibresArbre(f_parent->arbre_zones());
}

// ---- Split zones

t_contour_zone* t_arbre_zones::contour() {
  // An ordinary zone answers with its own contour. A split zone has a second one, built by its
  // plan at the first request after an invalidation, which is why this method is not const.
  if (!f_ZoneRefendue) return f_donneesContour.f_contour_zone.get();
  // A split zone must have a plan by now, as f_parent is used without a test. The plan stores its
  // result in the zone, which keeps ownership; the caller gets a plain pointer.
  if (!f_donneesContour.f_contour_zone_refendue) f_parent->ConstruireContourZoneRefendue(*this);
  return f_donneesContour.f_contour_zone_refendue.get();
}

// The reference plane is the contour itself, so calling this on a split zone can also trigger the
// construction.
t_plan_zone* t_arbre_zones::PlanDeReference() { return contour(); }

// When f_ParentZoneRefendue is set, the stored reference is returned as it is, null included;
// otherwise the zone is its own reference.
t_arbre_zones* t_arbre_zones::GetRefZoneRefendue() { return f_ParentZoneRefendue ? f_RefParentZoneRefendue : this; }

// The threshold belongs to the plan, and the constant serves a zone not attached to one.
float t_arbre_zones::GetSeuilStraightEdge() const {
  return f_parent ? f_parent->SeuilStraightEdge() : kSeuilStraightEdgeSansPlan;
}

// ---- Settings: store, then the seams of the tree below
#define TRIMORA_REGLAGE_COUTURES(Nom, Champ, Type) \
  void t_arbre_zones::Set##Nom(Type p_valeur) {    \
    EcrireReglageZone(Champ, p_valeur, false);     \
    invaliderCouturesArbre();                      \
  }
// The field name is made from the setter name: SetLuffHemming writes f_LuffHemming in f_reglages.
// The value is stored and the seams are invalidated at each call, even when it is the one already
// there.
#define TRIMORA_REGLAGE_ZONE_COUTURES(Nom, Type)                       \
  void zone_reglages::Set##Nom(t_arbre_zones& p_zone, Type p_valeur) { \
    EcrireReglageZone(p_zone.f_reglages.f_##Nom, p_valeur, false);     \
    p_zone.invaliderCouturesArbre();                                   \
  }
// ---- Settings: when changed, store, then everything below
#define TRIMORA_REGLAGE_TOUT(Nom, Champ, Type)                                                   \
  void zone_reglages::Set##Nom(t_arbre_zones& p_zone, Type p_valeur) {                           \
    if (EcrireReglageZone(p_zone.f_reglages.Champ, p_valeur, true)) p_zone.invaliderToutArbre(); \
  }

// These five write members of the zone itself, not of f_reglages. The flag ZoneRefendue decides
// which contour contour() returns, and RefParentZoneRefendue is a plain pointer that gives the
// zone no ownership.
TRIMORA_REGLAGE_COUTURES(ZoneRefendue, f_ZoneRefendue, bool)
TRIMORA_REGLAGE_COUTURES(ZoneRefendueChecked, f_ZoneRefendueChecked, bool)
TRIMORA_REGLAGE_COUTURES(ParentZoneRefendue, f_ParentZoneRefendue, bool)
TRIMORA_REGLAGE_COUTURES(RefParentZoneRefendue, f_RefParentZoneRefendue, t_arbre_zones*)
TRIMORA_REGLAGE_COUTURES(ShowMaillageZoneRefendue, f_ShowMaillageZoneRefendue, bool)
TRIMORA_REGLAGE_ZONE_COUTURES(StraightEdgeOnLeftPanelOfZoneSeams, bool)
TRIMORA_REGLAGE_ZONE_COUTURES(StraightEdgeOnRightPanelOfZoneSeams, bool)
TRIMORA_REGLAGE_ZONE_COUTURES(StraightEdgeOnTopSeam, bool)
TRIMORA_REGLAGE_ZONE_COUTURES(StraightEdgeOnBottomSeam, bool)

TRIMORA_REGLAGE_ZONE_COUTURES(LeechCordEA, float)
TRIMORA_REGLAGE_ZONE_COUTURES(HeadCordEA, float)
TRIMORA_REGLAGE_ZONE_COUTURES(LuffCordEA, float)
TRIMORA_REGLAGE_ZONE_COUTURES(FootCordEA, float)
TRIMORA_REGLAGE_ZONE_COUTURES(LeechCordSplitAt, const std::string&)
TRIMORA_REGLAGE_ZONE_COUTURES(HeadCordSplitAt, const std::string&)
TRIMORA_REGLAGE_ZONE_COUTURES(LuffCordSplitAt, const std::string&)
TRIMORA_REGLAGE_ZONE_COUTURES(FootCordSplitAt, const std::string&)
TRIMORA_REGLAGE_ZONE_COUTURES(LeechHemming, float)
TRIMORA_REGLAGE_ZONE_COUTURES(HeadHemming, float)
TRIMORA_REGLAGE_ZONE_COUTURES(LuffHemming, float)
TRIMORA_REGLAGE_ZONE_COUTURES(FootHemming, float)
TRIMORA_REGLAGE_ZONE_COUTURES(MarkLeechHemming, bool)
TRIMORA_REGLAGE_ZONE_COUTURES(MarkHeadHemming, bool)
TRIMORA_REGLAGE_ZONE_COUTURES(MarkLuffHemming, bool)
TRIMORA_REGLAGE_ZONE_COUTURES(MarkFootHemming, bool)
TRIMORA_REGLAGE_ZONE_COUTURES(HemmingsMinimumPanelEdgeLength, float)
TRIMORA_REGLAGE_ZONE_COUTURES(HemmingsMinimumPanelEdgeLengthUnit, int32_t)
TRIMORA_REGLAGE_ZONE_COUTURES(HemmingsSeamAngleThresholdLuff, float)
TRIMORA_REGLAGE_ZONE_COUTURES(HemmingsSeamAngleThresholdLeech, float)
TRIMORA_REGLAGE_ZONE_COUTURES(HemmingsSeamAngleThresholdHead, float)
TRIMORA_REGLAGE_ZONE_COUTURES(HemmingsSeamAngleThresholdFoot, float)
TRIMORA_REGLAGE_ZONE_COUTURES(SlideMinDistanceFromReef, float)
TRIMORA_REGLAGE_ZONE_COUTURES(SlideMinDistanceFromFullBatten, float)
TRIMORA_REGLAGE_ZONE_COUTURES(RemoveBroadseams, bool)
TRIMORA_REGLAGE_ZONE_COUTURES(RemoveNegativeBroadseams, bool)
TRIMORA_REGLAGE_ZONE_COUTURES(SmoothBroadseamsStart, bool)
TRIMORA_REGLAGE_ZONE_COUTURES(SmoothBroadseamsEnd, bool)

TRIMORA_REGLAGE_TOUT(MethodeMailleur, f_methodeMailleur, t_methode_maillage)
TRIMORA_REGLAGE_TOUT(facteur_precision_maillage, f_facteur_precision_maillage, float)
TRIMORA_REGLAGE_TOUT(SeamToSeamCornerAngleThresholdRad, f_SeamToSeamCornerAngleThresholdRad, float)
TRIMORA_REGLAGE_TOUT(useOutlineWithNegatives, f_useOutlineWithNegatives, bool)
TRIMORA_REGLAGE_TOUT(useOutlineWithMastSleeve, f_useOutlineWithMastSleeve, bool)
TRIMORA_REGLAGE_TOUT(InvertNumberPos, f_InvertNumberPos, bool)
TRIMORA_REGLAGE_TOUT(NumberPosOnSeamLineSide, f_NumberPosOnSeamLineSide, bool)
TRIMORA_REGLAGE_TOUT(UVParamsFurlingMode, f_UVParamsFurlingMode, int32_t)
TRIMORA_REGLAGE_TOUT(UVParamsDiametreTubeEnroulement, f_UVParamsDiametreTubeEnroulement, float)
TRIMORA_REGLAGE_TOUT(UVParamsDeltaDiametrePremierTour, f_UVParamsDeltaDiametrePremierTour, float)
TRIMORA_REGLAGE_TOUT(UVParamsDeltaDiametreMoyen, f_UVParamsDeltaDiametreMoyen, float)
TRIMORA_REGLAGE_TOUT(UVParamsCoeffMargeFixeLeech, f_UVParamsCoeffMargeFixeLeech, float)
TRIMORA_REGLAGE_TOUT(UVParamsCoeffMargeFixeExtraTopLeech, f_UVParamsCoeffMargeFixeExtraTopLeech, float)
TRIMORA_REGLAGE_TOUT(UVParamsCoeffMargeLeech, f_UVParamsCoeffMargeLeech, float)
TRIMORA_REGLAGE_TOUT(UVParamsCoeffMargeFixeFoot, f_UVParamsCoeffMargeFixeFoot, float)
TRIMORA_REGLAGE_TOUT(UVParamsCoeffMargeFoot, f_UVParamsCoeffMargeFoot, float)

#undef TRIMORA_REGLAGE_COUTURES
#undef TRIMORA_REGLAGE_ZONE_COUTURES
#undef TRIMORA_REGLAGE_TOUT

void zone_reglages::CopyUVParamsFrom(t_arbre_zones& p_zone, const t_arbre_zones& p_source) {
  // The fields are assigned directly and not through the setters, so the copy itself invalidates
  // nothing. A UV setting added to the group needs its line here as well, or it would keep the
  // target's old value.
  p_zone.f_reglages.f_UVParamsFurlingMode = p_source.f_reglages.f_UVParamsFurlingMode;
  p_zone.f_reglages.f_UVParamsDiametreTubeEnroulement = p_source.f_reglages.f_UVParamsDiametreTubeEnroulement;
  p_zone.f_reglages.f_UVParamsDeltaDiametrePremierTour = p_source.f_reglages.f_UVParamsDeltaDiametrePremierTour;
  p_zone.f_reglages.f_UVParamsDeltaDiametreMoyen = p_source.f_reglages.f_UVParamsDeltaDiametreMoyen;
  p_zone.f_reglages.f_UVParamsCoeffMargeFixeLeech = p_source.f_reglages.f_UVParamsCoeffMargeFixeLeech;
  p_zone.f_reglages.f_UVParamsCoeffMargeFixeExtraTopLeech = p_source.f_reglages.f_UVParamsCoeffMargeFixeExtraTopLeech;
  p_zone.f_reglages.f_UVParamsCoeffMargeLeech = p_source.f_reglages.f_UVParamsCoeffMargeLeech;
  p_zone.f_reglages.f_UVParamsCoeffMargeFixeFoot = p_source.f_reglages.f_UVParamsCoeffMargeFixeFoot;
  p_zone.f_reglages.f_UVParamsCoeffMargeFoot = p_source.f_reglages.f_UVParamsCoeffMargeFoot;
  // Each number is copied with its f_Variable counterpart, so that the two stay in step. The
  // furling mode has no counterpart in this copy.
  p_zone.f_reglages.f_VariableUVParamsDiametreTubeEnroulement =
      p_source.f_reglages.f_VariableUVParamsDiametreTubeEnroulement;
  p_zone.f_reglages.f_VariableUVParamsDeltaDiametrePremierTour =
      p_source.f_reglages.f_VariableUVParamsDeltaDiametrePremierTour;
  p_zone.f_reglages.f_VariableUVParamsDeltaDiametreMoyen = p_source.f_reglages.f_VariableUVParamsDeltaDiametreMoyen;
  p_zone.f_reglages.f_VariableUVParamsCoeffMargeFixeLeech = p_source.f_reglages.f_VariableUVParamsCoeffMargeFixeLeech;
  p_zone.f_reglages.f_VariableUVParamsCoeffMargeFixeExtraTopLeech =
      p_source.f_reglages.f_VariableUVParamsCoeffMargeFixeExtraTopLeech;
  p_zone.f_reglages.f_VariableUVParamsCoeffMargeLeech = p_source.f_reglages.f_VariableUVParamsCoeffMargeLeech;
  p_zone.f_reglages.f_VariableUVParamsCoeffMargeFixeFoot = p_source.f_reglages.f_VariableUVParamsCoeffMargeFixeFoot;
  p_zone.f_reglages.f_VariableUVParamsCoeffMargeFoot = p_source.f_reglages.f_VariableUVParamsCoeffMargeFoot;
}

bool zone_reglages::isCurveUsingUVParamsFound(const t_arbre_zones& p_zone) {
  // A negative curve type means that the seam does not use the UV parameters; 0 already counts as
  // a use. The child seam is tested apart because it is not reached through the list of seams.
  if (p_zone.f_couture_fille && p_zone.f_couture_fille->f_UVOutlineCurveType >= 0) return true;
  for (int32_t i = 0; i < p_zone.f_donneesCoutures.f_coutures->Count(); ++i)
    if (p_zone.f_donneesCoutures.f_coutures->get_element(i)->f_UVOutlineCurveType >= 0) return true;
  // The search covers the layers, then branch a, then branch b, and stops at the first curve
  // found. It changes nothing in the tree.
  for (int32_t i = 0; i < p_zone.f_layers->Count(); ++i)
    if (zone_reglages::isCurveUsingUVParamsFound(*p_zone.f_layers->get_element(i))) return true;
  if (p_zone.f_branche_a && zone_reglages::isCurveUsingUVParamsFound(*p_zone.f_branche_a)) return true;
  // Reached only when all the rest has failed, so branch b alone decides; without it the answer is
  // false.
  return p_zone.f_branche_b && zone_reglages::isCurveUsingUVParamsFound(*p_zone.f_branche_b);
}

void zone_reglages::SetLeechEdgeDrawingSize(t_arbre_zones& p_zone, float p_valeur) {
  // The four edge drawing sizes are plain stores: unlike the settings made by the macros, they
  // leave the seams and caches as they are.
  p_zone.f_reglages.f_LeechEdgeDrawingSize = p_valeur;
}

void zone_reglages::SetHeadEdgeDrawingSize(t_arbre_zones& p_zone, float p_valeur) {
  p_zone.f_reglages.f_HeadEdgeDrawingSize = p_valeur;
}

void zone_reglages::SetLuffEdgeDrawingSize(t_arbre_zones& p_zone, float p_valeur) {
  p_zone.f_reglages.f_LuffEdgeDrawingSize = p_valeur;
}

void zone_reglages::SetFootEdgeDrawingSize(t_arbre_zones& p_zone, float p_valeur) {
  p_zone.f_reglages.f_FootEdgeDrawingSize = p_valeur;
}

// The getters from here to the end return a reference to the zone's own field, without a copy. It
// must not outlive the zone, and it shows any later write to the setting.
const std::string& zone_reglages::VariableLeechHemming(const t_arbre_zones& p_zone) {
  return p_zone.f_reglages.f_VariableLeechHemming;
}

const std::string& zone_reglages::VariableHeadHemming(const t_arbre_zones& p_zone) {
  return p_zone.f_reglages.f_VariableHeadHemming;
}

const std::string& zone_reglages::VariableLuffHemming(const t_arbre_zones& p_zone) {
  return p_zone.f_reglages.f_VariableLuffHemming;
}

const std::string& zone_reglages::VariableFootHemming(const t_arbre_zones& p_zone) {
  return p_zone.f_reglages.f_VariableFootHemming;
}

// The outline variables are fields separate from the hemming ones above, with one for each of the
// four edges.
const std::string& zone_reglages::VariableLeechOutline(const t_arbre_zones& p_zone) {
  return p_zone.f_reglages.f_VariableLeechOutline;
}

const std::string& zone_reglages::VariableHeadOutline(const t_arbre_zones& p_zone) {
  return p_zone.f_reglages.f_VariableHeadOutline;
}

const std::string& zone_reglages::VariableLuffOutline(const t_arbre_zones& p_zone) {
  return p_zone.f_reglages.f_VariableLuffOutline;
}

const std::string& zone_reglages::VariableFootOutline(const t_arbre_zones& p_zone) {
  return p_zone.f_reglages.f_VariableFootOutline;
}
