// Symmetric zones: the flag and its rule, the mirror plane between sibling branches, the
// mirror reproduction of a branch and the constraint reset of every seam of a tree.

#include <algorithm>
#include <memory>

#include "foundation/ke_math_double.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/seams/zone_symetrie.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_reglages.h"

namespace {

// The parent search has to start from this root, because a zone's parent() is its plan and not the
// zone that encloses it.
t_arbre_zones* RacineDuPlanSymetrie(const t_arbre_zones& p_zone) {
  return p_zone.parent() ? p_zone.parent()->arbre_zones() : nullptr;
}

// The mirror image of X across the plane through O with normal n.
t_vect3 ImageMiroir(const t_vect3& p_X, const t_vect3& p_O, const t_vect3& p_n) {
  // The normal is brought to unit length here, so callers may give one of another length; a null
  // vector has no direction to offer.
  const dbl::V3 n = dbl::unit(dbl::of(p_n));
  const dbl::V3 X = dbl::of(p_X);
  // Signed distance to the plane; taking it away twice lands on the other side. With O at x = 1, n
  // along x and X at x = 3, d is 2 and the image is at x = -1.
  const double d = dbl::dot(X - dbl::of(p_O), n);
  return dbl::single(X - (2 * d) * n);
}

}  // namespace

// Keeps at most one symmetric zone on a path through the branches: a symmetric ancestor blocks the
// setting, and accepting it clears the flag below. An unchanged value returns early, without
// invalidating the zone.
void zone_symetrie::SetIsZoneSymmetric(t_arbre_zones& p_zone, bool p_valeur) {
  if (p_valeur == p_zone.f_IsZoneSymmetric) return;
  if (p_valeur) {
    // The refusal is silent: the flag stays false, so a caller that needs to know must read it
    // back.
    if (zone_symetrie::isParentSymmetricRecurse(p_zone)) return;
    zone_symetrie::SetChildsNotSymmetricRecurse(p_zone);
  }
  p_zone.f_IsZoneSymmetric = p_valeur;
  p_zone.invaliderZone(INVALIDE_ALL, nullptr, PI_ALL);
}

// Climbs one enclosing zone at a time, each found by a search from the root of the plan. The
// zone's own flag is not looked at, only those of its ancestors, the root included.
bool zone_symetrie::isParentSymmetricRecurse(const t_arbre_zones& p_zone) {
  t_arbre_zones* racine = p_zone.f_parent ? p_zone.f_parent->arbre_zones() : nullptr;
  if (!racine) return false;
  const t_arbre_zones* z = &p_zone;
  // The bound makes the climb end even if the search never reached the root; running out of steps
  // answers false.
  for (int32_t garde = 0; garde < 10000; ++garde) {
    t_arbre_zones *parent = nullptr, *layer = nullptr;
    if (!racine->rechercher_parent_arbre(z, parent, layer) || !parent) return false;
    if (parent->f_IsZoneSymmetric) return true;
    if (parent == racine) return false;
    z = parent;
  }
  return false;
}

void zone_symetrie::SetChildsNotSymmetricRecurse(t_arbre_zones& p_zone) {
  for (t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()}) {
    if (!branche) continue;
    zone_symetrie::SetIsZoneSymmetric(*branche, false);
    // Needed besides the call above, which does not go down when clearing a flag and returns at
    // once if the flag is already false.
    zone_symetrie::SetChildsNotSymmetricRecurse(*branche);
  }
}

// Rebuilds this zone as the mirror of its sibling across their common zone seam. Returns the zone
// when that was done, and null when it is not symmetric or has no sibling to copy.
t_arbre_zones* zone_symetrie::RebuildZoneSymmetric(t_arbre_zones& p_zone, bool /*p_forced*/,
                                                   t_arbre_zones* /*p_arbreRef*/) {
  if (!p_zone.f_IsZoneSymmetric) return nullptr;
  t_arbre_zones* racine = RacineDuPlanSymetrie(p_zone);
  if (!racine) return nullptr;
  t_arbre_zones *parent = nullptr, *layer = nullptr;
  if (!racine->rechercher_parent_arbre(&p_zone, parent, layer) || !parent || !parent->couture_fille()) return nullptr;
  // The sibling is the source and p_zone the one overwritten; they must differ, since the
  // reproduction starts by clearing its target.
  t_arbre_zones* opposee = parent->branche_a() == &p_zone ? parent->branche_b() : parent->branche_a();
  if (!opposee || opposee == &p_zone) return nullptr;
  t_couture& coutureFille = *parent->couture_fille();
  const t_vect3 O = couture_ops::PDebut(coutureFille);
  const dbl::V3 d = dbl::unit(dbl::of(couture_ops::PFin(coutureFille)) - dbl::of(O));
  const dbl::V3 n = dbl::unit(dbl::of(parent->contour()->Normale_Moyenne()));
  // The mirror plane holds the chord of the zone seam and the mean normal of the parent's outline,
  // so its own normal is their cross product. A chord along y and a mean normal along z give a
  // plane normal along x.
  zone_symetrie::ReproduireSymetriquement(p_zone, *opposee, O, dbl::single(dbl::unit(dbl::cross(d, n))));
  return &p_zone;
}

// The zone comes before its branches because its reproduction may replace them; they are read
// again afterwards.
t_arbre_zones* zone_symetrie::RebuildZoneSymmetricRecurse(t_arbre_zones& p_zone, bool p_forced,
                                                          t_arbre_zones* p_arbreRef) {
  t_arbre_zones* premier = zone_symetrie::RebuildZoneSymmetric(p_zone, p_forced, p_arbreRef);
  // Keeps the first zone rebuilt, in the order zone, branch a, branch b, layers. The walk still
  // goes on to the end, as the result is only a report.
  auto retenir = [&premier](t_arbre_zones* p_resultat) {
    if (!premier) premier = p_resultat;
  };
  if (p_zone.couture_fille()) {
    if (p_zone.branche_a())
      retenir(zone_symetrie::RebuildZoneSymmetricRecurse(*p_zone.branche_a(), p_forced, p_arbreRef));
    if (p_zone.branche_b())
      retenir(zone_symetrie::RebuildZoneSymmetricRecurse(*p_zone.branche_b(), p_forced, p_arbreRef));
  }
  for (int32_t i = 0; i < p_zone.Layers()->Count(); ++i)
    retenir(zone_symetrie::RebuildZoneSymmetricRecurse(*p_zone.Layers()->get_element(i), p_forced, p_arbreRef));
  return premier;
}

// Clears p_zone, then gives it the settings, cut, seams and patches of B seen in the mirror. The
// order counts: the zone is joined back before it is cut like B, and each seam is laid on this
// zone's own outline, not on the mirrored outline of B.
void zone_symetrie::ReproduireSymetriquement(t_arbre_zones& p_zone, t_arbre_zones& p_brancheOpposee,
                                             const t_vect3& p_PtAxeSym, const t_vect3& p_normalePlanSym) {
  t_arbre_zones& B = p_brancheOpposee;
  auto miroir = [&](const t_vect3& X) { return ImageMiroir(X, p_PtAxeSym, p_normalePlanSym); };

  // Clear the zone.
  for (int32_t i = p_zone.NbCoutures() - 1; i >= 0; --i) p_zone.retirer_couture(i, true);
  for (int32_t i = p_zone.NbPatchesInternes() - 1; i >= 0; --i) p_zone.retirer_couture_patchInterne(i);
  if (p_zone.f_donneesCoutures.f_scriptDecoupe) p_zone.f_donneesCoutures.f_scriptDecoupe->Vider();
  p_zone.f_donneesPanneaux.f_TypeDelimitationPanneauPourPose = 0;
  p_zone.f_donneesPanneaux.f_OptionDelimitationPanneauPourPose = 0;
  zone_reconstruction::Coller_Zones(p_zone);

  // Settings of the opposite branch.
  p_zone.SetZoneRefendueChecked(B.ZoneRefendueChecked());
  p_zone.SetZoneRefendue(B.ZoneRefendue());
  p_zone.SetShowMaillageZoneRefendue(B.ShowMaillageZoneRefendue());
  zone_reglages::SetRemoveNegativeBroadseams(p_zone, B.f_reglages.f_RemoveNegativeBroadseams);
  zone_reglages::SetSmoothBroadseamsStart(p_zone, B.f_reglages.f_SmoothBroadseamsStart);
  zone_reglages::SetSmoothBroadseamsEnd(p_zone, B.f_reglages.f_SmoothBroadseamsEnd);
  zone_reglages::SetMethodeMailleur(p_zone, B.MethodeMailleur());
  zone_reglages::Setfacteur_precision_maillage(p_zone, B.f_reglages.f_facteur_precision_maillage);
  zone_reglages::SetSeamToSeamCornerAngleThresholdRad(p_zone, B.f_reglages.f_SeamToSeamCornerAngleThresholdRad);

  // Mesh-control seam, kept only when it still crosses this zone once mirrored.
  if (t_couture* mailleurB = B.couture_mailleur(); mailleurB && p_zone.f_donneesContour.f_contour_zone) {
    t_contour_zone& propre = *p_zone.f_donneesContour.f_contour_zone;
    // The mirrored ends give a line in this zone's reference plane; its crossings with the
    // outline, not the mirrored ends themselves, become the ends of the mesh seam.
    const t_vect2 P1 = propre.Projeter_Point3d_Sur_PlanRef(miroir(couture_ops::PDebut(*mailleurB)));
    const t_vect2 P2 = propre.Projeter_Point3d_Sur_PlanRef(miroir(couture_ops::PFin(*mailleurB)));
    t_res_idpoly res;
    if (t_polygone_2d* projete = propre.polygone_projete())
      IntersectionDroitePolyOrientee(*projete, P1, {P2[0] - P1[0], P2[1] - P1[1]}, res);
    // Two distinct crossings are required: a line that misses the outline, or meets it at a single
    // position, gives no seam to lay.
    if (res.inter_Ok && res.point[0] != res.point[1]) {
      std::unique_ptr<t_couture> copie = mailleurB->get_copie();
      if (copie->f_courbe) copie->f_courbe->SymAxis();
      // The copy comes from B, so its parent has to be changed to this zone before it is placed.
      copie->f_parent = &p_zone;
      copie->SetDispoContraintesSansMAJPosition(DispoContraintesParDefaut());
      copie->set_p1_p2(res.point[0], res.point[1], res.indice[0], res.indice[1]);
      // Ownership passes to the zone on the next line and leaves copie empty, hence the plain
      // pointer kept for the rebuild.
      t_couture* vue = copie.get();
      zone_delimitation::Set_couture_mailleur(p_zone, std::move(copie));
      vue->reconstruireCouture(p_zone.contour());
    }
  }

  // Where the panel numbers stand.
  zone_reglages::SetInvertNumberPos(p_zone, B.f_reglages.f_InvertNumberPos);
  zone_reglages::SetNumberPosOnSeamLineSide(p_zone, B.f_reglages.f_NumberPosOnSeamLineSide);

  // One mirrored seam of B, laid on this zone's outline.
  auto copieMiroir = [&](t_couture& S) -> std::unique_ptr<t_couture> {
    // Without an outline there is no plane to project on; null tells the callers to leave this
    // seam out.
    t_contour_zone* c = p_zone.contour();
    if (!c) return nullptr;
    const t_vect2 P1 = c->Projeter_Point3d_Sur_PlanRef(miroir(couture_ops::PDebut(S)));
    const t_vect2 P2 = c->Projeter_Point3d_Sur_PlanRef(miroir(couture_ops::PFin(S)));
    // The seam is described by a start point and a direction, P2 - P1, and S is passed along as
    // its model.
    return zone_coutures::CreerCouture(p_zone, S.f_recouvrement, polyline, P1, {P2[0] - P1[0], P2[1] - P1[1]}, &S,
                                       false, true, 0, false);
  };

  if (B.couture_fille() && B.branche_a() && B.branche_b()) {
    // Split like B, the branches swapped.
    std::unique_ptr<t_couture> fille = copieMiroir(*B.couture_fille());
    if (fille) {
      // Read before the move: inside the call, the order in which the arguments are evaluated
      // would not guarantee that fille still holds the seam.
      const float recou = fille->f_recouvrement;
      zone_reconstruction::Couper_Zone(p_zone, std::move(fille), recou, true);
      p_zone.invaliderZone(INVALIDE_ALL, p_zone.couture_fille(), PI_ALL);
      // The branches must have their outlines before the recursion lays seams on them.
      // MR_CURRENTLAYER leaves the layers out of this rebuild.
      zone_reconstruction::reconstruireZone(p_zone, INVALIDE_ALL, true, MR_CURRENTLAYER, p_zone.couture_fille(), true,
                                            false, nullptr);
      if (p_zone.branche_a() && p_zone.branche_b()) {
        // A mirror exchanges the two sides, so branch a takes its content from B's branch b and
        // the other way round. The plane stays the same at each level.
        zone_symetrie::ReproduireSymetriquement(*p_zone.branche_a(), *B.branche_b(), p_PtAxeSym, p_normalePlanSym);
        zone_symetrie::ReproduireSymetriquement(*p_zone.branche_b(), *B.branche_a(), p_PtAxeSym, p_normalePlanSym);
      }
    }
  } else {
    // Final: its seams and panel infos.
    for (int32_t i = 0; i < B.NbCoutures(); ++i) {
      std::unique_ptr<t_couture> c = copieMiroir(*B.get_couture(i));
      if (!c) continue;
      // Kept because the zone owns the seam after the next line, and the rebuild comes once it is
      // in the list.
      t_couture* vue = c.get();
      p_zone.ajouter_couture(std::move(c));
      vue->reconstruireCouture(p_zone.contour());
    }
    if (p_zone.liste_infosPanneaux() && B.liste_infosPanneaux()) {
      // Panels are paired by index as far as both lists go: with 5 here and 3 in B, the first 3
      // are copied and the last 2 keep their infos.
      const int32_t n = std::min(p_zone.liste_infosPanneaux()->Count(), B.liste_infosPanneaux()->Count());
      for (int32_t i = 0; i < n; ++i)
        p_zone.liste_infosPanneaux()->get_InfoPanneau(i)->CopyFromPartiel(*B.liste_infosPanneaux()->get_InfoPanneau(i),
                                                                          true);
    }
  }

  // Internal patches, reversed by the mirror.
  for (int32_t i = 0; i < B.NbPatchesInternes(); ++i) {
    t_couture& S = *B.get_PatchInterne(i);
    std::unique_ptr<t_couture> c = copieMiroir(S);
    if (!c) continue;
    // The patch type is set apart, before the patch joins the zone, because the seam was created
    // as a plain polyline.
    c->SetType_Couture_Patch_Interne(S.Type_Couture_Patch_Interne());
    t_couture* vue = c.get();
    const int32_t indice = p_zone.ajouter_couture_patchInterne(std::move(c));
    vue->reconstruireCouture(p_zone.contour());
    // A mirror turns the direction of travel around, so the patch is reversed. The second rebuild
    // brings its geometry in line with the new direction before its contour is computed.
    vue->inverser();
    vue->reconstruireCouture(p_zone.contour());
    p_zone.f_parent->CalculerContourPatchInterne(p_zone, indice);
  }
  if (p_zone.liste_infosPatchesInternes() && B.liste_infosPatchesInternes()) {
    const int32_t n = std::min(p_zone.liste_infosPatchesInternes()->Count(), B.liste_infosPatchesInternes()->Count());
    for (int32_t i = 0; i < n; ++i)
      p_zone.liste_infosPatchesInternes()->get_InfoPanneau(i)->CopyFromPartiel(
          *B.liste_infosPatchesInternes()->get_InfoPanneau(i), true);
  }

  // How the seams' ends are adjusted.
  p_zone.f_reglages.f_adjustSeamStart = B.f_reglages.f_adjustSeamStart;
  p_zone.f_reglages.f_adjustSeamEnd = B.f_reglages.f_adjustSeamEnd;
  p_zone.f_reglages.f_SeamAdjustementThreshold = B.f_reglages.f_SeamAdjustementThreshold;
  // A plain pointer to B, not a copy. As the recursion passes here too, each branch refers to the
  // opposite branch it was copied from.
  p_zone.f_RefZoneSymmetricReference = &B;
}

// Covers the mesh seam, the seams, the StringSail curves and the zone seam; internal patches are
// not visited. No rebuild is started, so the seams keep their shape until a later one.
void zone_symetrie::ResetDispoContraintesAllSeamsSansReconstruire(t_arbre_zones& p_zone, bool p_recurse,
                                                                  const t_dispoContraintes& p_dispoContraintes,
                                                                  bool p_MAJDispoContraintesSelonPositionCourante) {
  auto donner = [&](t_couture* c) {
    // The mesh seam and the zone seam may be absent, so null is accepted here rather than tested
    // at each call.
    if (!c) return;
    c->SetDispoContraintesSansMAJPosition(p_dispoContraintes);
    // Comes after the new constraints are set, since it updates them from where the seam stands
    // now; the other order would overwrite that update.
    if (p_MAJDispoContraintesSelonPositionCourante) couture_ops::MAJDispoContraintesSelonPositionCourante(*c);
  };
  donner(p_zone.couture_mailleur());
  for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) donner(p_zone.get_couture(i));
  for (int32_t i = 0; i < p_zone.NbCourbeStringSail(); ++i) donner(p_zone.get_courbeStringSail(i));
  donner(p_zone.couture_fille());
  if (!p_recurse) return;
  // Branches are followed only under a zone seam, whereas the layers below are visited in both
  // cases.
  if (p_zone.couture_fille()) {
    for (t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
      if (branche)
        zone_symetrie::ResetDispoContraintesAllSeamsSansReconstruire(*branche, true, p_dispoContraintes,
                                                                     p_MAJDispoContraintesSelonPositionCourante);
  }
  for (int32_t i = 0; i < p_zone.Layers()->Count(); ++i)
    zone_symetrie::ResetDispoContraintesAllSeamsSansReconstruire(
        *p_zone.Layers()->get_element(i), true, p_dispoContraintes, p_MAJDispoContraintesSelonPositionCourante);
}
