// Rebuilding a zone after a change of geometry, seam or setting: its seams, curves and
// scripts go back on its outline, then it is cut again and its branches and layers follow.

#include <memory>
#include <string>
#include <utility>

#include "config/hote_logiciel.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/ke_coutureOrvane.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/voile_zones.h"
#include "sail/zones/zone_delimitation.h"

namespace {

// The seams, the internal patches and the StringSail curves go through this one choice, so the
// three lists of a zone follow the same rule: plain rebuild after a modification, rebuild from the
// constraints otherwise.
void ReconstruireListeSelonModif(t_liste_coutures& p_liste, bool p_modifiee, t_contour_zone* p_contour) {
  if (p_modifiee) p_liste.reconstruireListeCoutures(p_contour);
  else p_liste.reconstruireListeCouturesSelonContraintes(p_contour);
}

// The cast gives null for a null pointer and for seams of another kind, so callers pass whatever
// seam they hold without testing it.
void HautePrecisionSiGeodesique(t_couture* p_couture, bool p_valeur) {
  if (auto* geo = dynamic_cast<t_couture_Geo*>(p_couture)) geo->SetCoutureHautePrecision(p_valeur);
}

}  // namespace

// The order of the steps carries the result: the outline is settled first, then the seams, patches
// and curves laid on it, then the adjustments that start from their positions, then the cut along
// f_couture_fille. The layers come last, because they copy the outline of this zone before going
// through this same method.
void zone_reconstruction::reconstruireZone(t_arbre_zones& p_zone, t_type_invalidation p_typeInvalidation,
                                           bool p_IsZoneModified, t_mode_reconstruction p_ModeReconstruction,
                                           const t_couture* /*p_elementModifie*/,
                                           bool p_rebuildChildElemsInZoneRefendueRecurse, bool p_moveUpperSlides,
                                           t_couture* p_slideModifieForUpperSlidesMove) {
  // Without a sail there is no surface to put anything back on.
  t_voile_zones* voile = VoileDeZone(p_zone);
  if (!voile) return;
  const bool modifiee = p_IsZoneModified;
  // May replace the outline, so it has to run before the rebuilds below read it.
  zone_reconstruction::ReinitialiserContourLayer(p_zone);

  if (!p_zone.f_couture_mailleur) zone_delimitation::creerCoutureMailleurDefaut(p_zone);
  // Scripts outside custom mode start from an empty seam list; in custom mode the seams are kept.
  // Removal goes from the last index down, and the loop ends because each removal lowers
  // NbCoutures.
  if (p_zone.f_donneesFibres.f_ListeScriptStringSail->Count() > 0 &&
      !p_zone.f_donneesFibres.f_ListeScriptStringSail->CustomMode())
    while (p_zone.NbCoutures() > 0) p_zone.retirer_couture(p_zone.NbCoutures() - 1, /*p_DestroyCouture=*/true);
  // With INVALIDE_PATCHES_INTERNES the mesh seam, the seams and the later cut are left alone,
  // while patches, curves and adjustments still run.
  if (p_typeInvalidation != INVALIDE_PATCHES_INTERNES) {
    if (p_zone.f_couture_mailleur) {
      // An unmodified zone puts its mesh seam back from the constraints whatever its plan type. A
      // modified one rebuilds it for plan types 0 to 3; with another type the mesh seam stays as
      // it was.
      if (!modifiee)
        p_zone.f_couture_mailleur->reconstruireCoutureSelonContraintes(p_zone.f_donneesContour.f_contour_zone.get());
      else if (zone_delimitation::Get_Type_Plan(p_zone) >= 0 && zone_delimitation::Get_Type_Plan(p_zone) <= 3)
        p_zone.f_couture_mailleur->reconstruireCouture(p_zone.f_donneesContour.f_contour_zone.get());
    } else {
      HoteLogiciel().Informer("Be careful, can not create mesh seam (Err code: MSE_Z " + p_zone.f_identificateurZone +
                              ")");
    }
    // A zone that is split, or lies inside a split one, keeps its seams as they are unless the
    // caller asks for them; other zones have theirs rebuilt.
    if (p_rebuildChildElemsInZoneRefendueRecurse || (!p_zone.f_ZoneRefendue && !p_zone.f_ParentZoneRefendue)) {
      // A cutting script takes precedence over the seam list, which is rebuilt directly when the
      // script is empty.
      if (p_zone.f_donneesCoutures.f_scriptDecoupe->Count() == 0)
        ReconstruireListeSelonModif(*p_zone.f_donneesCoutures.f_coutures, modifiee, p_zone.contour());
      else zone_coutures::Script_reconstruire_selon_script(p_zone, /*p_recupManual_GroupTissu=*/true, nullptr);
    }
  }
  ReconstruireListeSelonModif(*p_zone.f_donneesCoutures.f_patchesInternes, modifiee, p_zone.contour());
  if (p_zone.f_donneesCoutures.f_couturesOrvane)
    p_zone.f_donneesCoutures.f_couturesOrvane->reconstruire(p_zone.contour());
  if (zone_coutures::NbCouturesOrvane(p_zone) > 0) zone_coutures::OLD_reconstruire_Orvane(p_zone);
  ReconstruireListeSelonModif(*p_zone.f_donneesFibres.f_courbesStringSail, modifiee, p_zone.contour());
  if (p_moveUpperSlides)
    zone_coutures::AjusterPositionSlidesSuperieurs(p_zone, p_slideModifieForUpperSlidesMove, p_zone.contour());
  zone_coutures::AjusterShapeCurvesControlPointsWithVariables(p_zone, !modifiee, p_zone.contour());
  zone_coutures::AjusterShapeCurvesAvecLienCourbes(p_zone, !modifiee, p_zone.contour(),
                                                   /*p_SeulementCoutureFille=*/false);
  // With no script left, the tapes of an earlier one must not survive, hence the emptying.
  if (p_zone.f_donneesFibres.f_ListeScriptStringSail->Count() == 0) p_zone.f_donneesFibres.f_liste_tape->vider();
  else voile->Reconstruire_StringSail(p_zone, false);
  if (p_zone.f_donneesCoutures.f_scriptSlidesActifs) zone_coutures::Script_reconstruire_Slides(p_zone);

  // Comes after the seams and their adjustments because the cut needs the zone seam already back
  // on the outline.
  if (p_zone.f_couture_fille && p_typeInvalidation != INVALIDE_PATCHES_INTERNES) {
    if (modifiee) {
      p_zone.f_couture_fille->reconstruireCouture(p_zone.contour());
      couture_ops::SetPositionForUV(*p_zone.f_couture_fille);
    } else {
      p_zone.f_couture_fille->reconstruireCoutureSelonContraintes(p_zone.contour());
    }
    // No new seam is handed over (nullptr): the zone is cut again with the overlap of the
    // f_couture_fille just rebuilt.
    zone_reconstruction::Couper_Zone(p_zone, nullptr, p_zone.f_couture_fille->f_recouvrement,
                                     p_rebuildChildElemsInZoneRefendueRecurse);
  }
  if (p_ModeReconstruction == MR_CURRENTLAYER) return;

  // Two passes: each layer first receives its split state and outline, then the second loop
  // rebuilds them from that state.
  for (int32_t i = 0; i < p_zone.f_layers->Count(); ++i) {
    t_arbre_zones& layer = *p_zone.f_layers->get_element(i);
    layer.SetParentZoneRefendue(p_zone.f_ParentZoneRefendue || p_zone.f_ZoneRefendue);
    // The reference stays on the outermost split zone. If Z is split, its layer L refers to Z, and
    // a layer of L refers to Z too, not to L.
    if (p_zone.f_ParentZoneRefendue) layer.SetRefParentZoneRefendue(p_zone.f_RefParentZoneRefendue);
    else if (p_zone.f_ZoneRefendue) layer.SetRefParentZoneRefendue(&p_zone);
    zone_reconstruction::RecopierContourDepuisZone(layer, p_zone);
  }
  // MR_ALL makes the recursion go down to the layers of the layers, even though the mode given to
  // this call could have stopped it.
  for (int32_t i = 0; i < p_zone.f_layers->Count(); ++i)
    zone_reconstruction::reconstruireZone(*p_zone.f_layers->get_element(i), p_typeInvalidation, modifiee, MR_ALL,
                                          nullptr, true, false, nullptr);
}

// Applies to a zone that is its own top layer reference without being the root of its plan; other
// zones return with their outline untouched.
void zone_reconstruction::ReinitialiserContourLayer(t_arbre_zones& p_zone) {
  if (!p_zone.f_parent || p_zone.GetTopLayerReference() != &p_zone || p_zone.f_parent->arbre_zones() == &p_zone) return;
  t_plan_zones& plan = *p_zone.f_parent;
  const bool manchon = p_zone.f_reglages.f_useOutlineWithMastSleeve;
  // The mast sleeve wins over the negatives when both settings are on. The corner indices below
  // must be chosen by the same test, since they point into this polygon.
  const t_polygone_3d* polygone = manchon ? plan.PolygoneContourAvecFourreauSansNegatifLatte()
                                  : p_zone.f_reglages.f_useOutlineWithNegatives
                                      ? plan.PolygoneContourAvecNegatifLatte()
                                      : plan.PolygoneContourSansNegatifLatte();
  const t_liste_indice* indices = manchon ? plan.IndicesCoinsContourAvecFourreauSansNegatifLatte()
                                  : p_zone.f_reglages.f_useOutlineWithNegatives
                                      ? plan.IndicesCoinsContourAvecNegatifLatte()
                                      : plan.IndicesCoinsContourSansNegatifLatte();
  // A plan whose outline cannot be built leaves the layer's own.
  if (!polygone || !indices) return;
  t_contour_zone& C = *p_zone.f_donneesContour.f_contour_zone;
  C.FreeAndNilPolyAndIndices();
  C.f_polygone = std::make_unique<t_polygone_3d>(*polygone);
  C.f_indices_coins = t_liste_indice::copie(*indices);
  C.f_coins = std::make_unique<t_polygone_3d>();
  // With a sleeve the corners are read from the new polygon: indices 0 and 12 give its points 0
  // and 12. Otherwise they come from the root zone, and stay empty if it has none.
  if (manchon) {
    for (int32_t i = 0; i < indices->Count(); ++i) C.f_coins->ajouter(polygone->get_element(indices->get_valeur(i)));
  } else if (const t_arbre_zones* racine = plan.arbre_zones();
             racine && racine->f_donneesContour.f_contour_zone->coins()) {
    C.f_coins->transfererFrom(*racine->f_donneesContour.f_contour_zone->coins());
  }
  // The corners with overlap start out equal to the plain ones.
  C.f_coinsAvecRecou = std::make_unique<t_polygone_3d>(*C.f_coins);
  C.f_indices_coinsAvecRecou = t_liste_indice::copie(*C.f_indices_coins);
  p_zone.invaliderZone(INVALIDE_ALL, nullptr, PI_ALL);
}

// The flag goes down through branches and layers, but branches are reached only when the zone has
// a zone seam.
void zone_reconstruction::SetCouturesHautePrecision(t_arbre_zones& p_zone, bool p_valeur) {
  p_zone.f_couturesHautePrecision = p_valeur;
  if (p_zone.f_couture_fille) {
    HautePrecisionSiGeodesique(p_zone.f_couture_fille.get(), p_valeur);
    for (t_arbre_zones* branche : {p_zone.f_branche_a.get(), p_zone.f_branche_b.get()})
      if (branche) zone_reconstruction::SetCouturesHautePrecision(*branche, p_valeur);
  }
  for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) HautePrecisionSiGeodesique(p_zone.get_couture(i), p_valeur);
  for (int32_t i = 0; i < p_zone.f_layers->Count(); ++i)
    zone_reconstruction::SetCouturesHautePrecision(*p_zone.f_layers->get_element(i), p_valeur);
  p_zone.invaliderZone(INVALIDE_ALL, nullptr, PI_ALL);
}
