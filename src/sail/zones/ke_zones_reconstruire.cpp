// Rebuilding a zone after a change of geometry, seam or setting: its seams, curves and
// scripts go back on its outline, then it is cut again and its branches and layers follow.

#include <memory>
#include <string>
#include <utility>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/dialogs.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_coutureOrvane.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/voile_zones.h"
#include "sail/zones/zone_delimitation.h"

namespace {

// Rebuilds a zone from the outline inwards: everything laid on the outline is redone before the
// daughter seam cuts the zone, and the layers come last because they copy the finished outline.
// One flag, whether the zone was modified, runs through the whole sequence and chooses at each
// step between a full reconstruction and one from the constraints. Layers go through the same
// sequence recursively. The outline reset and the precision switch change a zone's data and end
// with invaliderZone instead of rebuilding it themselves.
void ReconstruireListeSelonModif(t_liste_coutures& p_liste, bool p_modifiee, t_contour_zone* p_contour) {
  if (p_modifiee) p_liste.reconstruireListeCoutures(p_contour);
  else p_liste.reconstruireListeCouturesSelonContraintes(p_contour);
}

// Seams of another type, and a null pointer, fail the cast and are left alone.
void HautePrecisionSiGeodesique(t_couture* p_couture, bool p_valeur) {
  if (auto* geo = dynamic_cast<t_couture_Geo*>(p_couture)) geo->SetCoutureHautePrecision(p_valeur);
}

}  // namespace

void t_arbre_zones::reconstruireZone(t_type_invalidation p_typeInvalidation, bool p_IsZoneModified,
                                     t_mode_reconstruction p_ModeReconstruction,
                                     const t_couture* /*p_elementModifie*/,
                                     bool p_rebuildChildElemsInZoneRefendueRecurse, bool p_moveUpperSlides,
                                     t_couture* p_slideModifieForUpperSlidesMove) {
  // Without a sail there is no surface to put anything back on.
  if (!f_parent || !f_parent->parent()) return;
  const bool modifiee = p_IsZoneModified;
  // This comes before any seam work because the steps below lay their elements on contour(), which
  // this call may replace.
  ReinitialiserContourLayer();

  if (!f_couture_mailleur) zone_delimitation::creerCoutureMailleurDefaut(*this);
  // Outside custom mode, a zone with string scripts keeps no ordinary seams. Removal starts from
  // the last index, so three seams go as 2, 1, 0.
  if (f_donneesFibres.f_ListeScriptStringSail->Count() > 0 && !f_donneesFibres.f_ListeScriptStringSail->CustomMode())
    while (NbCoutures() > 0) retirer_couture(NbCoutures() - 1, /*p_DestroyCouture=*/true);
  // An INVALIDE_PATCHES_INTERNES request skips the mesh seam, the ordinary seams and the later
  // cut; patches, curves and scripts are still redone.
  if (p_typeInvalidation != INVALIDE_PATCHES_INTERNES) {
    if (f_couture_mailleur) {
      // A modified zone rebuilds its mesh seam only for plan types 0 to 3; with any other type the
      // seam stays as it is.
      if (!modifiee)
        f_couture_mailleur->reconstruireCoutureSelonContraintes(f_donneesContour.f_contour_zone.get());
      else if (zone_delimitation::Get_Type_Plan(*this) >= 0 && zone_delimitation::Get_Type_Plan(*this) <= 3)
        f_couture_mailleur->reconstruireCouture(f_donneesContour.f_contour_zone.get());
    } else {
      ShowMessage("Be careful, can not create mesh seam (Err code: MSE_Z " + f_identificateurZone + ")");
    }
    // In a zone that is split, or lies under a split one, the seams are redone only when the
    // caller asks for it.
    if (p_rebuildChildElemsInZoneRefendueRecurse || (!f_ZoneRefendue && !f_ParentZoneRefendue)) {
      // A cutting script with at least one entry takes over from the plain list rebuild.
      if (f_donneesCoutures.f_scriptDecoupe->Count() == 0)
        ReconstruireListeSelonModif(*f_donneesCoutures.f_coutures, modifiee, contour());
      else
        zone_coutures::Script_reconstruire_selon_script(*this, /*p_recupManual_GroupTissu=*/true, nullptr);
    }
  }
  ReconstruireListeSelonModif(*f_donneesCoutures.f_patchesInternes, modifiee, contour());
  if (f_donneesCoutures.f_couturesOrvane) f_donneesCoutures.f_couturesOrvane->reconstruire(contour());
  if (zone_coutures::NbCouturesOrvane(*this) > 0) zone_coutures::OLD_reconstruire_Orvane(*this);
  ReconstruireListeSelonModif(*f_donneesFibres.f_courbesStringSail, modifiee, contour());
  if (p_moveUpperSlides)
    zone_coutures::AjusterPositionSlidesSuperieurs(*this, p_slideModifieForUpperSlidesMove, contour());
  // The shape curve adjustments follow the rebuilding of the lists, so that they work on elements
  // already laid on the current outline.
  zone_coutures::AjusterShapeCurvesControlPointsWithVariables(*this, !modifiee, contour());
  zone_coutures::AjusterShapeCurvesAvecLienCourbes(*this, !modifiee, contour(), /*p_SeulementCoutureFille=*/false);
  // Without scripts the tape list is emptied, so no tapes from an earlier script remain.
  if (f_donneesFibres.f_ListeScriptStringSail->Count() == 0)
    f_donneesFibres.f_liste_tape->vider();
  else
    f_parent->parent()->Reconstruire_StringSail(*this, false);
  if (f_donneesCoutures.f_scriptSlidesActifs) zone_coutures::Script_reconstruire_Slides(*this);

  if (f_couture_fille && p_typeInvalidation != INVALIDE_PATCHES_INTERNES) {
    if (modifiee) {
      f_couture_fille->reconstruireCouture(contour());
      f_couture_fille->SetPositionForUV();
    } else {
      f_couture_fille->reconstruireCoutureSelonContraintes(contour());
    }
    // The cut needs the daughter seam in its new position, hence its place after both forms of
    // rebuild; the overlap is read from that same seam.
    Couper_Zone(nullptr, f_couture_fille->f_recouvrement, p_rebuildChildElemsInZoneRefendueRecurse);
  }
  if (p_ModeReconstruction == MR_CURRENTLAYER) return;

  for (int32_t i = 0; i < f_layers->Count(); ++i) {
    t_arbre_zones& layer = *f_layers->get_element(i);
    layer.SetParentZoneRefendue(f_ParentZoneRefendue || f_ZoneRefendue);
    // The outermost split zone wins: a zone already under a split parent hands on the reference it
    // received, even if it is split itself. Only a split zone without such a parent names itself.
    if (f_ParentZoneRefendue) layer.SetRefParentZoneRefendue(f_RefParentZoneRefendue);
    else if (f_ZoneRefendue) layer.SetRefParentZoneRefendue(this);
    layer.RecopierContourDepuisZone(*this);
  }
  // This second loop starts once every layer has its flags and outline. Passing true makes layers
  // under a split zone redo their seams too, and MR_ALL carries the rebuild on to their own
  // layers.
  for (int32_t i = 0; i < f_layers->Count(); ++i)
    f_layers->get_element(i)->reconstruireZone(p_typeInvalidation, modifiee, MR_ALL, nullptr, true, false, nullptr);
}

// Applies only to a zone that is its own top layer reference and is not the root of the plan's
// tree; others return with their outline untouched.
void t_arbre_zones::ReinitialiserContourLayer() {
  if (!f_parent || GetTopLayerReference() != this || f_parent->arbre_zones() == this) return;
  t_plan_zones& plan = *f_parent;
  // The mast sleeve setting takes precedence: when it is on, f_useOutlineWithNegatives is not
  // consulted.
  const bool manchon = f_reglages.f_useOutlineWithMastSleeve;
  const t_polygone_3d* polygone = manchon ? plan.PolygoneContourAvecFourreauSansNegatifLatte()
                                  : f_reglages.f_useOutlineWithNegatives ? plan.PolygoneContourAvecNegatifLatte()
                                                                         : plan.PolygoneContourSansNegatifLatte();
  const t_liste_indice* indices = manchon ? plan.IndicesCoinsContourAvecFourreauSansNegatifLatte()
                                  : f_reglages.f_useOutlineWithNegatives ? plan.IndicesCoinsContourAvecNegatifLatte()
                                                                         : plan.IndicesCoinsContourSansNegatifLatte();
  // A plan whose outline cannot be built leaves the layer's own.
  if (!polygone || !indices) return;
  t_contour_zone& C = *f_donneesContour.f_contour_zone;
  C.FreeAndNilPolyAndIndices();
  // The polygon and indices are copied, so the layer's outline can change later without touching
  // the plan's.
  C.f_polygone = std::make_unique<t_polygone_3d>(*polygone);
  C.f_indices_coins = t_liste_indice::copie(*indices);
  C.f_coins = std::make_unique<t_polygone_3d>();
  // With the sleeve, the corners are read from the chosen polygon at its corner indices. Otherwise
  // they come from the plan's root zone, and the list stays empty if that has none.
  if (manchon) {
    for (int32_t i = 0; i < indices->Count(); ++i) C.f_coins->ajouter(polygone->get_element(indices->get_valeur(i)));
  } else if (const t_arbre_zones* racine = plan.arbre_zones();
             racine && racine->f_donneesContour.f_contour_zone->coins()) {
    C.f_coins->transfererFrom(*racine->f_donneesContour.f_contour_zone->coins());
  }
  C.f_coinsAvecRecou = std::make_unique<t_polygone_3d>(*C.f_coins);
  C.f_indices_coinsAvecRecou = t_liste_indice::copie(*C.f_indices_coins);
  invaliderZone(INVALIDE_ALL, nullptr, PI_ALL);
}

void t_arbre_zones::SetCouturesHautePrecision(bool p_valeur) {
  f_couturesHautePrecision = p_valeur;
  // Branches are reached only through a zone that has a daughter seam, whereas layers are always
  // visited. Each zone visited invalidates itself at the end of its own call.
  if (f_couture_fille) {
    HautePrecisionSiGeodesique(f_couture_fille.get(), p_valeur);
    for (t_arbre_zones* branche : {f_branche_a.get(), f_branche_b.get()})
      if (branche) branche->SetCouturesHautePrecision(p_valeur);
  }
  for (int32_t i = 0; i < NbCoutures(); ++i) HautePrecisionSiGeodesique(get_couture(i), p_valeur);
  for (int32_t i = 0; i < f_layers->Count(); ++i) f_layers->get_element(i)->SetCouturesHautePrecision(p_valeur);
  invaliderZone(INVALIDE_ALL, nullptr, PI_ALL);
}
