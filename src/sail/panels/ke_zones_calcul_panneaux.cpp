// The meshes to develop a plan asks of a final zone: its panels (cutting, fibre and patch
// plans) and its internal patches, each panel with its grain line, seam ends, infos,
// overlaps and hems.

#include <cstdint>
#include <memory>
#include <string>

#include "config/hote_logiciel.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/unit_spline.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/developpement_maillage_listes.h"
#include "sail/panels/panneau_maillage.h"
#include "sail/panels/panneaux_bords.h"
#include "sail/panels/panneaux_droit_fil.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_identification.h"

namespace {

// Below this width a seam gives no overlap on an internal patch.
constexpr float kRecouvrementMinPatch = 1e-4f;
// Seams clipped to a sub-patch are trimmed with this tolerance, then run on by as much.
constexpr float kToleranceDecoupePatch = 0.001f;

// The hem and edge passes of a cutting-plan panel, in their order: long edges only
// (outline drawings, then hems), then every edge (hems, then yarn extensions).
struct t_passeOurletPanneau {
  bool seulementBordsLongs;
  int32_t type;
};
constexpr t_passeOurletPanneau kPassesOurletsPanneau[] = {{true, 1}, {true, 0}, {false, 0}, {false, 2}};
// Yarn extensions over the seam overlaps.
constexpr int32_t kTypePostModifRecouvrements = 3;

// Seam polylines with the overlap flags that go with them.
struct t_bordsCoutures {
  // These are parallel lists: index s describes the same seam in all five, so an entry must be
  // added to all of them or left out of all of them.
  t_liste_polygone_2d polys;
  t_liste_reels recous;
  t_liste_Boolean recouADroite, recou2Cotes, traceRecous;
};

// Meshes panel i while every panel before it succeeded, then adds its grain line, seam-end
// nodes and infos with the counters saved before it. False when its mesh failed.
bool MaillerPanneauEtInfosZone(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage, int32_t p_panneau,
                               int32_t& pv_iNoeud, int32_t& pv_iExt, bool p_mailler) {
  // The mesher takes both counters by reference, so their values are saved first: they tell the
  // later steps where this panel begins in the mesh.
  const int32_t noeudAvant = pv_iNoeud, extAvant = pv_iExt;
  bool ok = true;
  // When meshing is skipped, ok stays true. A caller must therefore remember an earlier failure
  // itself and not overwrite it with this result.
  if (p_mailler) {
    // Owned by this block because the mesher gets just the raw pointer, so it has to outlive that
    // call.
    std::unique_ptr<t_polygone_3d> lattes = zone_panneaux::ExtremitesLattesSurContourPanneau(p_zone, p_panneau);
    // The mesher may add corners: it works on copies.
    t_polygone_2d coins2d;
    t_polygone_3d coins3d;
    coins2d.transfererFrom(zone_contours_panneaux::get_coins_interne_avec_recou(p_zone, p_panneau));
    coins3d.transfererFrom(zone_contours_panneaux::get_coins_interne3D_avec_recou(p_zone, p_panneau));
    ok = zone_panneaux::MaillerPanneauADevelopper(
        p_zone, pv_maillage, pv_iExt, pv_iNoeud,
        zone_contours_panneaux::get_contour_interne(p_zone, p_panneau), coins2d,
        zone_contours_panneaux::get_contour_interne3D(p_zone, p_panneau), coins3d,
        zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(p_zone, p_panneau),
        zone_contours_panneaux::Get_indicesPositionCoutureVirtuelleSurContourInterne(p_zone, p_panneau),
        lattes.get(), p_panneau, false);
  }
  // From here on the steps run also after a failed or skipped mesh, with the counters from before
  // it, since pv_iNoeud and pv_iExt may have moved on.
  zone_panneaux::AjouterDroitFilMaillage(p_zone, pv_maillage, p_panneau, noeudAvant, extAvant, nullptr);
  zone_panneaux::RechercherNoeudsExtremitesCouturesPanneau(p_zone, pv_maillage, p_panneau, noeudAvant, extAvant,
                                                           nullptr, nullptr);
  // The -1 stands for no sub-patch; internal patches with a type pass their contour number in this
  // place.
  zone_panneaux::AjouterInfosPanneauMaillage(p_zone, pv_maillage, p_panneau, -1, false);
  return ok;
}

// The overlaps of panel i: against the zone seams F when given, then against its own
// bounding seams (returned in pv_propres), all in one list added to the mesh.
void AjouterRecouvrementsPanneauZone(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage, int32_t p_panneau,
                                     int32_t p_noeudAvant, int32_t p_extAvant, const t_bordsCoutures* p_F,
                                     t_bordsCoutures& pv_propres) {
  // Both calculations fill this one list, zone seams first, and it goes to the mesh in a single
  // call at the end.
  t_liste_recouvrement recouvrements;
  if (p_F)
    zone_panneaux::CalculerRecouvrementsPanneau(p_zone, p_panneau, p_F->polys, p_F->recous, &p_F->recouADroite,
                                                &p_F->recou2Cotes, &p_F->traceRecous, recouvrements, -1, true);
  // The caller still has pv_propres after the call: the cutting plan uses these same seams again
  // for its yarn extensions.
  zone_panneaux::RemplirCouturesBordsPanneau(p_zone, p_panneau, pv_propres.polys, pv_propres.recous,
                                             &pv_propres.recouADroite, &pv_propres.recou2Cotes, &pv_propres.traceRecous,
                                             false);
  zone_panneaux::CalculerRecouvrementsPanneau(p_zone, p_panneau, pv_propres.polys, pv_propres.recous,
                                              &pv_propres.recouADroite, &pv_propres.recou2Cotes,
                                              &pv_propres.traceRecous, recouvrements, -1, false);
  zone_panneaux::AjouterRecouvrementsPanneauMaillage(p_zone, pv_maillage, p_panneau, recouvrements, p_noeudAvant,
                                                     p_extAvant, false, -1, -1);
}

// One hem pass of panel i on the sail edges, added to the mesh at once.
void PasseOurletsPanneauZone(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage, int32_t p_panneau,
                             const t_liste_polygone_2d& p_bords, const t_passeOurletPanneau& p_passe,
                             int32_t p_noeudAvant, int32_t p_extAvant, bool p_vider) {
  // The list lives for one pass. What has to last is handed to the mesh before the method returns,
  // and p_vider tells that step whether this is the first pass of the panel.
  t_liste_postModifPanneau modifs;
  zone_panneaux::CalculerPostModifsOurletsPanneau(p_zone, p_panneau, p_bords, modifs, p_passe.type,
                                                  p_passe.seulementBordsLongs);
  zone_panneaux::AjouterPostModifsPanneauMaillage(p_zone, pv_maillage, p_panneau, modifs, p_noeudAvant, p_extAvant,
                                                  false, p_vider);
}

// Computes the yarn extensions for one set of seams. It runs after the hem passes and hands over
// false where the first of them hands over true, like the other later passes of the panel.
void PasseRecouvrementsPostModifZone(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage, int32_t p_panneau,
                                     const t_bordsCoutures& p_coutures, int32_t p_noeudAvant, int32_t p_extAvant) {
  t_liste_postModifPanneau modifs;
  zone_panneaux::AppliquerPostModifPanneaux(p_zone, p_panneau, p_coutures.polys, p_coutures.recous, modifs,
                                            kTypePostModifRecouvrements);
  zone_panneaux::AjouterPostModifsPanneauMaillage(p_zone, pv_maillage, p_panneau, modifs, p_noeudAvant, p_extAvant,
                                                  false, false);
}

void CopierChampsZoneRefendueMaillage(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage) {
  // The mesh is marked when the zone itself or its parent is refendue. Calling this again for the
  // same zone and mesh just writes the same values, as the fibre plan does after each H_Sangle
  // seam.
  pv_maillage.f_ZoneRefendue = p_zone.f_ZoneRefendue || p_zone.f_ParentZoneRefendue;
  pv_maillage.f_RefZoneRefendue = p_zone.GetRefZoneRefendue();
  pv_maillage.f_RemoveBroadseams = p_zone.f_reglages.f_RemoveBroadseams;
  pv_maillage.f_RemoveNegativeBroadseams = p_zone.f_reglages.f_RemoveNegativeBroadseams;
  pv_maillage.f_SmoothBroadseamsStart = p_zone.f_reglages.f_SmoothBroadseamsStart;
  pv_maillage.f_SmoothBroadseamsEnd = p_zone.f_reglages.f_SmoothBroadseamsEnd;
}

std::string SuffixeMessageCalculZone(const t_arbre_zones& p_zone) {
  return p_zone.f_identificateurZone + " / " + zone_identification::identificateurZoneGlobal(p_zone);
}

// A panel of a patch plan, or the panel of a fibre plan plotted on patches: its own
// bounding seams only, and the long-edge hems.
bool MaillerPanneauPatchsZone(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage, int32_t p_panneau,
                              const t_liste_polygone_2d& p_bords, int32_t& pv_iNoeud, int32_t& pv_iExt,
                              bool p_mailler) {
  // Saved here as well, since the call below moves the counters and its own saved copies are gone
  // when it returns.
  const int32_t noeudAvant = pv_iNoeud, extAvant = pv_iExt;
  const bool ok = MaillerPanneauEtInfosZone(p_zone, pv_maillage, p_panneau, pv_iNoeud, pv_iExt, p_mailler);
  t_bordsCoutures propres;
  // Null stands for no zone seams. The list propres is filled by the call but not read afterwards,
  // as there are no yarn extensions here.
  AjouterRecouvrementsPanneauZone(p_zone, pv_maillage, p_panneau, noeudAvant, extAvant, nullptr, propres);
  // Type 0 on long edges is the hem pass. It is the single pass of this panel, hence the true at
  // the end.
  PasseOurletsPanneauZone(p_zone, pv_maillage, p_panneau, p_bords, {true, 0}, noeudAvant, extAvant, true);
  return ok;
}

bool ZoneTraceSurPatchs(const t_arbre_zones& p_zone) {
  const t_liste_ScriptStringSail* scripts = p_zone.ListeScriptStringSail();
  // A zone without scripts gives false; the first script with the flag set settles the answer,
  // whatever the others say.
  for (int32_t i = 0; scripts && i < scripts->Count(); ++i)
    if (scripts->get_ScriptStringSail(i)->f_PlotOnPatches) return true;
  return false;
}

}  // namespace

void zone_panneaux::calculer_panneaux(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud,
                                      int32_t& pv_iExt, int32_t& pv_NumPano, bool p_calculs2d,
                                      bool p_forceCreationPanneauPourAffichageMaillageZoneRefenduePatch) {
  // Done ahead of the early returns, so that seam indices from an earlier use of the mesh do not
  // survive when this zone adds none.
  pv_maillage.f_liste_pinces_negatives.vider();
  if (!p_zone.contour()) return;
  t_liste_polygone_2d L;
  // These projected edges feed the hem passes of the fibre, patch and cutting plans; the one-piece
  // mesh below does without them.
  zone_panneaux::ContourProjeteSurPlanRef(p_zone, L);

  // This case comes before the plan type is asked, so a zone shown in one piece does not reach the
  // plan branches, whatever its type. It is also the one path that uses pv_NumPano and
  // p_calculs2d.
  if (p_zone.f_ZoneRefendue && p_zone.f_ShowMaillageZoneRefendue) {
    zone_panneaux::CalculerPanneauxZoneRefendueUnePiece(p_zone, pv_maillage, pv_iNoeud, pv_iExt, pv_NumPano,
                                                        p_calculs2d);
    return;
  }
  const int32_t typePlan = zone_delimitation::Get_Type_Plan(p_zone);
  if (typePlan == 3) {
    zone_panneaux::CalculerPanneauxPlanFibres(p_zone, pv_maillage, pv_iNoeud, pv_iExt, L);
    return;
  }
  if (typePlan == 2) {
    zone_panneaux::CalculerPanneauxPlanPatchs(p_zone, pv_maillage, pv_iNoeud, pv_iExt, L,
                                              p_forceCreationPanneauPourAffichageMaillageZoneRefenduePatch);
    return;
  }
  // Tested after the fibre and patch plans, which therefore also handle split zones. In a cutting
  // plan a split zone adds no panel of its own.
  if (p_zone.f_couture_fille) return;

  const int32_t n = zone_delimitation::Get_NbPanneaux(p_zone);
  if (p_zone.f_reglages.f_SmoothBroadseamsStart || p_zone.f_reglages.f_SmoothBroadseamsEnd) {
    pv_maillage.f_liste_type_couture_par_panneaux.vider();
    for (int32_t i = 0; i < n; ++i) {
      // One pair per panel: the first value is for the side of panel i - 1, the second for the
      // side of panel i + 1, with -1 where there is no such neighbour. With n = 3 the pairs are
      // (-1, 0), (0, 0) and (0, -1); with n = 1 both values stay -1.
      t_couple_entier paire{-1, -1};
      if (n > 1) {
        if (i > 0) paire[0] = 0;
        if (i < n - 1) paire[1] = 0;
      }
      pv_maillage.f_liste_type_couture_par_panneaux.ajouter(paire);
    }
  }
  if (p_zone.f_reglages.f_RemoveNegativeBroadseams) {
    for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) {
      t_Spline* pince = zone_panneaux::get_SplinePince(p_zone, i);
      // A seam with no spline, or whose values cannot be read, is left out, and so is one with a
      // camber of exactly 0. The list holds seam indices: cambers of 0.02, -0.01 and 0 give the
      // single entry 1.
      float front = 0, draft = 0, camber = 0, back = 0, entree = 0, sortie = 0, c50 = 0;
      if (pince && pince->SortirValeur(front, draft, camber, back, entree, sortie, c50, 0) && camber < 0)
        pv_maillage.f_liste_pinces_negatives.ajouter(i);
    }
  }

  // Collected once for the whole zone, before the loop, because all its panels are measured
  // against the same F.
  t_bordsCoutures F;
  // When the parent is refendue its reference is taken, even if the zone is refendue too; a zone
  // that is just refendue itself gives its own address; any other gives null.
  t_arbre_zones* refendue =
      p_zone.f_ParentZoneRefendue ? p_zone.f_RefParentZoneRefendue : (p_zone.f_ZoneRefendue ? &p_zone : nullptr);
  zone_panneaux::CollecterCouturesZonesArbre(p_zone, F.polys, F.recous, &F.recouADroite, &F.recou2Cotes, &F.traceRecous,
                                             *p_zone.contour(), refendue, nullptr);

  bool tousOk = true;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t noeudAvant = pv_iNoeud, extAvant = pv_iExt;
    // The result is tested, not assigned: once a panel has failed, later ones are not meshed and
    // return true, which would hide the failure. If panel 1 of 4 fails, panels 2 and 3 still go
    // through the info, overlap and hem steps.
    if (!MaillerPanneauEtInfosZone(p_zone, pv_maillage, i, pv_iNoeud, pv_iExt, tousOk)) tousOk = false;
    // Fresh for each panel, since the overlap step fills it with the seams that bound panel i.
    t_bordsCoutures propres;
    AjouterRecouvrementsPanneauZone(p_zone, pv_maillage, i, noeudAvant, extAvant, &F, propres);
    // Of the four passes just the first gets true, so the three after it add to what it left.
    bool vider = true;
    for (const t_passeOurletPanneau& passe : kPassesOurletsPanneau) {
      PasseOurletsPanneauZone(p_zone, pv_maillage, i, L, passe, noeudAvant, extAvant, vider);
      vider = false;
    }
    // Yarn extensions come last, first over the zone seams and then over the panel's own, which is
    // the order in which the overlaps were made.
    PasseRecouvrementsPostModifZone(p_zone, pv_maillage, i, F, noeudAvant, extAvant);
    PasseRecouvrementsPostModifZone(p_zone, pv_maillage, i, propres, noeudAvant, extAvant);
  }
  CopierChampsZoneRefendueMaillage(p_zone, pv_maillage);
  // There is one message for the zone, given after the loop, so a failure does not stop the work
  // on the remaining panels.
  if (!tousOk) HoteLogiciel().Informer("Panel/Patch calc. error. (-0) - " + SuffixeMessageCalculZone(p_zone));
}

void zone_panneaux::CalculerPanneauxPlanFibres(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud,
                                               int32_t& pv_iExt, const t_liste_polygone_2d& p_bords) {
  const int32_t nbScripts =
      p_zone.f_donneesFibres.f_ListeScriptStringSail ? p_zone.f_donneesFibres.f_ListeScriptStringSail->Count() : 0;
  // With neither scripts nor seams there is nothing to make, and this step leaves the mesh
  // untouched.
  if (nbScripts == 0 && p_zone.NbCoutures() == 0) return;
  bool tousOk = true;
  // Builds panel 0 alone, with the patch treatment, when at least one script asks for it. Its
  // result also decides whether the seams below are meshed at all.
  if (ZoneTraceSurPatchs(p_zone)) {
    tousOk = MaillerPanneauPatchsZone(p_zone, pv_maillage, 0, p_bords, pv_iNoeud, pv_iExt, true);
    CopierChampsZoneRefendueMaillage(p_zone, pv_maillage);
  }
  // Numbers the H_Sangle seams alone: with four seams of which the second and fourth are H_Sangle,
  // the infos go to panels 0 and 1, not 1 and 3.
  int32_t panneau = 0;
  for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) {
    t_couture* sangle = p_zone.get_couture(i);
    if (sangle->TypeCouture() != H_Sangle) continue;
    const int32_t noeudAvant = pv_iNoeud;
    // After a first failure no further seam is meshed, but each still goes through the steps
    // below, with the node counter saved just before it.
    if (tousOk) tousOk = AjouterMailleCoutureADevelopper(pv_maillage, pv_iNoeud, *sangle);
    RenseignerDroitFilBande(pv_maillage, noeudAvant);
    RenseignerInfosCoutures(pv_maillage, noeudAvant);
    zone_panneaux::AjouterInfosPanneauMaillage(p_zone, pv_maillage, panneau++, -1, false);
    CopierChampsZoneRefendueMaillage(p_zone, pv_maillage);
  }
  if (!tousOk) HoteLogiciel().Informer("Panel/Patch calc. error. (-0) - " + SuffixeMessageCalculZone(p_zone));
}

void zone_panneaux::CalculerPanneauxPlanPatchs(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud,
                                               int32_t& pv_iExt, const t_liste_polygone_2d& p_bords, bool p_force) {
  const int32_t n = zone_delimitation::Get_NbPanneaux(p_zone);
  // A zone of one panel is built if this holds or if the caller forces it. With n = 1, a
  // delimitation type of 2 and a cutting script of 4 entries it is built; with type 3 it is not,
  // unless p_force is set.
  const bool blocDecoupe = zone_delimitation::Get_TypeDelimitationPanneau(p_zone) < 3 &&
                           p_zone.f_donneesCoutures.f_scriptDecoupe &&
                           p_zone.f_donneesCoutures.f_scriptDecoupe->Count() > 0;
  if (n <= 1 && !blocDecoupe && !p_force) return;
  bool tousOk = true;
  // The flag goes in as the permission to mesh and is lowered on failure, so the first failing
  // panel is the last one tried.
  for (int32_t i = 0; i < n; ++i)
    if (!MaillerPanneauPatchsZone(p_zone, pv_maillage, i, p_bords, pv_iNoeud, pv_iExt, tousOk)) tousOk = false;
  CopierChampsZoneRefendueMaillage(p_zone, pv_maillage);
  if (!tousOk) HoteLogiciel().Informer("Panel/Patch calc. error. (-0) - " + SuffixeMessageCalculZone(p_zone));
}

void zone_panneaux::calculer_patchInterne(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage, int32_t& pv_inoeud,
                                          int32_t& pv_iExt, int32_t& /*pv_NumPano*/, bool /*p_calculs2d*/) {
  bool tousOk = true;
  // Counts contours over all patches. If patch 0 has 2 contours and patch 1 has 3, the middle one
  // of patch 1 is j = 1, m = 1 and number 3. The overlaps use this as their panel number.
  int32_t sousPatchs = 0;
  const int32_t nbPatchs = p_zone.f_donneesPanneaux.f_contoursPatchesInternes
                               ? p_zone.f_donneesPanneaux.f_contoursPatchesInternes->Count()
                               : 0;
  // The outline list and the patch list are counted separately; the loop stops at the end of the
  // shorter one.
  for (int32_t j = 0; j < nbPatchs && j < p_zone.NbPatchesInternes(); ++j) {
    t_couture* patch = p_zone.get_PatchInterne(j);
    // False for a null patch or for type 0. The infos then get -1 in place of the contour number,
    // and no overlaps are added.
    const bool typePatch = patch && patch->f_type_couture_patch_interne != 0;
    for (int32_t m = 0; m < zone_panneaux::get_NbContourPatchInterne(p_zone, j); ++m) {
      // Saved for each contour, because the corner, seam and overlap steps below need the counters
      // as they were before its mesh.
      const int32_t noeudAvant = pv_inoeud, extAvant = pv_iExt;
      if (tousOk) {
        std::unique_ptr<t_polygone_3d> extremites = zone_panneaux::PointsExtremitesCouturesPatchInterne(p_zone, j, m);
        t_polygone_2d coins2d;
        t_polygone_3d coins3d;
        coins2d.transfererFrom(zone_panneaux::get_coins_patchInterne(p_zone, j, m));
        coins3d.transfererFrom(zone_panneaux::get_coins_patchInterne3D(p_zone, j, m));
        // Plain assignment works here because the call sits under the test of tousOk: it can lower
        // the flag but not raise it again.
        tousOk = zone_panneaux::MaillerPanneauADevelopper(
            p_zone, pv_maillage, pv_iExt, pv_inoeud, zone_panneaux::get_contour_patchInterne(p_zone, j, m), coins2d,
            zone_panneaux::get_contour_patchInterne3D(p_zone, j, m), coins3d,
            zone_panneaux::get_indicesPositionCoutureSurPatchInterne(p_zone, j, m),
            zone_panneaux::get_indicesPositionCoutureVirtuelleSurPatchInterne(p_zone, j, m), extremites.get(), j,
            typePatch);
      }
      zone_panneaux::IndicesCoinsPatchInterne(p_zone, pv_maillage, j, m, noeudAvant, extAvant);
      zone_panneaux::InfosCouturesPatchInterne(p_zone, pv_maillage, j, m, noeudAvant, extAvant);
      zone_panneaux::AjouterInfosPanneauMaillage(p_zone, pv_maillage, j, typePatch ? m : -1, true);
      if (typePatch)
        zone_panneaux::AjouterRecouvrementsSousPatch(p_zone, pv_maillage, j, m, sousPatchs, noeudAvant, extAvant);
      // Raised also for contours without overlaps and for those not meshed; otherwise the numbers
      // of the later contours would slip.
      ++sousPatchs;
    }
  }
  if (!tousOk) HoteLogiciel().Informer("Internal patch calc. error. (-1) - " + SuffixeMessageCalculZone(p_zone));
}

// Gathers the seams of the whole zone, keeps those that are wide enough and cross the sub-patch,
// and makes overlaps from the clipped pieces. Two numberings meet here: p_patch with p_sousPatch
// names the contour, while p_numeroPanneau is its running number across all patches.
void zone_panneaux::AjouterRecouvrementsSousPatch(t_arbre_zones& p_zone, t_3dAdevelopper& pv_maillage, int32_t p_patch,
                                                  int32_t p_sousPatch, int32_t p_numeroPanneau, int32_t p_noeudAvant,
                                                  int32_t p_extAvant) {
  t_bordsCoutures toutes;
  // The panel code passes a panel index and false; here the index runs over the seams of the zone
  // and the last argument is true.
  for (int32_t k = 0; k < p_zone.NbCoutures(); ++k)
    zone_panneaux::RemplirCouturesBordsPanneau(p_zone, k, toutes.polys, toutes.recous, &toutes.recouADroite,
                                               &toutes.recou2Cotes, &toutes.traceRecous, true);
  const t_polygone_2d& contourPatch = zone_panneaux::get_contour_patchInterne(p_zone, p_patch, p_sousPatch);
  t_bordsCoutures gardees;
  // Bounded by both counts, so a polyline without a width is not read.
  for (int32_t s = 0; s < toutes.polys.Count() && s < toutes.recous.Count(); ++s) {
    // With the limit at 0.0001, a width of 0.00005 is dropped and one of 0.01 is kept; zero and
    // negative widths are dropped too.
    if (toutes.recous.GET_valeur(s) < kRecouvrementMinPatch) continue;
    auto poly = std::make_unique<t_polygone_2d>();
    poly->transfererFrom(*toutes.polys.get_element(s));
    poly->LimiterAuContourSansProlonger(contourPatch, kToleranceDecoupePatch, true, true);
    // Nothing is left of a seam that lies wholly outside the outline. It is dropped before the
    // lengthening, which needs a line to start from.
    if (poly->Count() == 0) continue;
    // Lengthening has to follow the clip: done before it, the added 0.001 at the ends would be cut
    // away again.
    poly->prolongerDe(kToleranceDecoupePatch, true, true);
    // The five lists grow together, and only after both tests, so a skipped seam leaves no gap: if
    // seams 0 and 2 are kept, they become entries 0 and 1 in each list.
    gardees.polys.Ajouter(std::move(poly));
    gardees.recous.Ajouter(toutes.recous.GET_valeur(s));
    gardees.recouADroite.ajouter(toutes.recouADroite.GET_valeur(s));
    gardees.recou2Cotes.ajouter(toutes.recou2Cotes.GET_valeur(s));
    gardees.traceRecous.ajouter(toutes.traceRecous.GET_valeur(s));
  }
  t_liste_recouvrement recouvrements;
  // The sub-patch number replaces the -1 that panels pass, and p_patch takes the place of the
  // panel index.
  zone_panneaux::CalculerRecouvrementsPanneau(p_zone, p_patch, gardees.polys, gardees.recous, &gardees.recouADroite,
                                              &gardees.recou2Cotes, &gardees.traceRecous, recouvrements, p_sousPatch,
                                              false);
  zone_panneaux::AjouterRecouvrementsPanneauMaillage(p_zone, pv_maillage, p_numeroPanneau, recouvrements, p_noeudAvant,
                                                     p_extAvant, false, p_patch, p_sousPatch);
}
