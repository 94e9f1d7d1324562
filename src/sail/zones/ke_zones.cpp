/*
 * Builds a zone tree node and keeps its per-panel, per-pince and per-patch lists in step with the
 * seams that cut the zone. Adding or removing a seam first changes the seam list, then adds, drops
 * or invalidates the rows sharing its index. Which rows move depends on the plan type, asked of
 * the parent plan, and on the panel delimitation, worked out from the cutting script or the seams
 * present. A false flag marks a panel or patch whose contours are out of date. The rest of the
 * code manages the layer list and the mesh-control seam, which is laid across the projected
 * contour.
 */
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_modifs_contour.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/unit_spline.h"
#include "platform/string_list.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/zones/liste_coutures.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/formula_intermediate_var.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/liens_points_courbes.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/rw_modifContour.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/script_slides.h"
#include "sail/zones/voile_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

namespace {

// Degrees here, whereas f_orientation holds radians: the constructor turns 30 into 30 * pi / 180,
// about 0.5236.
constexpr float kOrientationZoneDefautDeg = 30;
constexpr float kPiZone = 3.14159265358979323846f;

// Gives panel rows and internal patch rows the same starting values, so both kinds of list begin
// from an identical state.
std::unique_ptr<t_infoPanneau> NouvelleInfoPanneauZone() {
  auto info = std::make_unique<t_infoPanneau>();
  info->f_positionDroitFil = PDF_DEBUT;
  info->f_offsetAngleDroitFil = 0;
  return info;
}

}  // namespace

// ---- Construction and destruction

t_arbre_zones::t_arbre_zones(std::unique_ptr<t_polygone_3d> p_coins, std::unique_ptr<t_liste_indice> p_indices_coins,
                             std::unique_ptr<t_polygone_3d> p_poly_contour, t_plan_zones* p_parent,
                             std::unique_ptr<t_polygone_3d> p_coinsAvecRecou,
                             std::unique_ptr<t_liste_indice> p_indices_coinsAvecRecou) {
  // Checked before anything is allocated, because the rest of the constructor dereferences the
  // plan without testing it again. The sail above the plan may be null, and then the contour gets
  // a null skeleton.
  if (!p_parent) throw std::logic_error("A zone tree node needs a plan");
  f_parent = p_parent;
  f_donneesPanneaux.f_nbPanneauxProduits = 0;
  f_donneesPanneaux.f_nbPatchesInternesProduits = 0;
  f_reglages.f_SurfaceReferenceType = 0;
  f_reglages.f_calculer_polygone3d_couture_en_multithread = false;

  t_voile_zones* voile = p_parent->parent();
  t_skeleton* skeleton = voile ? voile->skeleton() : nullptr;
  // The contour zone takes ownership of the polygons and index lists, so the constructor's
  // parameters are empty after this statement. It has to exist before the default mesh-control
  // seam is created further down, which reads its projected polygon.
  f_donneesContour.f_contour_zone =
      std::make_unique<t_contour_zone>(std::move(p_coins), std::move(p_poly_contour), std::move(p_indices_coins),
                                       std::move(p_coinsAvecRecou), std::move(p_indices_coinsAvecRecou), skeleton);

  f_donneesCoutures.f_coutures = std::make_unique<t_liste_coutures>();
  f_donneesCoutures.f_patchesInternes = std::make_unique<t_liste_coutures>();
  f_donneesContour.f_coutures_modifs_contour = std::make_unique<t_liste_modifContour>();
  f_layers = std::make_unique<t_Liste_arbre_zones>();
  f_donneesCoutures.f_scriptDecoupe = std::make_unique<T_ScriptDecoupe>();
  f_donneesFibres.f_listeDPITools = std::make_unique<t_listeTools>();
  // Both outline options are copied from the plan at construction; this code does not refresh them
  // if the plan changes later.
  f_reglages.f_useOutlineWithNegatives = p_parent->useOutlineWithNegatives();
  f_reglages.f_useOutlineWithMastSleeve = p_parent->useOutlineWithMastSleeve();
  f_orientation = kOrientationZoneDefautDeg * kPiZone / 180;

  f_donneesPanneaux.f_contoursInternes = std::make_unique<t_liste_polygone_2d>();
  f_donneesPanneaux.f_contoursInternesSansRecou = std::make_unique<t_liste_polygone_2d>();
  f_donneesPanneaux.f_coinsInternes = std::make_unique<t_liste_polygone_2d>();
  f_donneesPanneaux.f_coinsInternesAvecRecou = std::make_unique<t_liste_polygone_2d>();
  f_donneesPanneaux.f_contoursInternes3D = std::make_unique<t_liste_polygone_3d>();
  f_donneesPanneaux.f_contoursInternes3DSansRecou = std::make_unique<t_liste_polygone_3d>();
  f_donneesPanneaux.f_coinsInternes3D = std::make_unique<t_liste_polygone_3d>();
  f_donneesPanneaux.f_coinsInternes3DAvecRecou = std::make_unique<t_liste_polygone_3d>();
  f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterne = std::make_unique<t_Mat_entiers>();
  f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterneSansRecou = std::make_unique<t_Mat_entiers>();
  f_donneesPanneaux.f_indicesPositionCoutureVirtuelleSurContourInterne = std::make_unique<t_Mat_entiers>();
  f_donneesPanneaux.f_contoursEtCoinsInternes_ok = std::make_unique<t_liste_Boolean>();
  f_donneesPanneaux.f_liste_infosPanneaux = std::make_unique<t_listeInfoPanneau>();
  // A zone without seams is still one panel, so row 0 is created straight away. The call writes to
  // the panel lists and to f_liste_infosPanneaux, which must all be allocated by now. The pince
  // lists start empty, since a pince row comes only with a seam.
  ajouterEntreesPanneau();
  f_donneesPanneaux.f_liste_infosPatchesInternes = std::make_unique<t_listeInfoPanneau>();
  f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne = std::make_unique<t_liste_indice>();
  f_donneesPanneaux.f_contoursPatchesInternes = std::make_unique<t_liste_liste_polygone_2d>();
  f_donneesPanneaux.f_coinsPatchesInternes = std::make_unique<t_liste_liste_polygone_2d>();
  f_donneesPanneaux.f_contoursPatchesInternes3D = std::make_unique<t_liste_liste_polygone_3d>();
  f_donneesPanneaux.f_coinsPatchesInternes3D = std::make_unique<t_liste_liste_polygone_3d>();
  f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok = std::make_unique<t_liste_liste_Boolean>();
  f_donneesPanneaux.f_indicesPositionsCoutureSurPatchInterne = std::make_unique<t_liste_Mat_entiers>();
  f_donneesPanneaux.f_indicesPositionCoutureVirtuelleSurPatchInterne = std::make_unique<t_liste_Mat_entiers>();
  f_donneesPanneaux.f_indicesPanneauxSupport = std::make_unique<t_liste_liste_indice>();
  f_donneesCoutures.f_listeSplinePinceAvant = std::make_unique<T_ListeSpline>();
  f_donneesCoutures.f_listeSplinePinceApres = std::make_unique<T_ListeSpline>();
  f_donneesCoutures.f_listeSplinePince = std::make_unique<T_ListeSpline>();
  f_donneesCoutures.f_pince_ok = std::make_unique<t_liste_Boolean>();

  // Plans of type 1 start with four parabolik contour modifications. ajouter_couture and
  // retirer_couture adjust this list later as seams come and go.
  if (zone_delimitation::Get_Type_Plan(*this) == 1) {
    for (int i = 0; i < 4; ++i)
      f_donneesContour.f_coutures_modifs_contour->ajouter(std::make_unique<t_modifContour>(p_parent, parabolik));
  }

  // Needs the plan pointer and the contour zone set above. It may leave f_couture_mailleur null
  // when no suitable line crosses the contour.
  zone_delimitation::creerCoutureMailleurDefaut(*this);

  f_donneesContour.f_ListeNoeudPourModifContour = std::make_unique<t_liste_NoeudModifContour>();
  f_donneesFibres.f_courbesStringSail = std::make_unique<t_liste_coutures>();
  f_donneesFibres.f_ListeScriptStringSail = std::make_unique<t_liste_ScriptStringSail>();
  f_donneesCoutures.f_ListeInfosLatte = std::make_unique<t_liste_infosLatte>();
  f_donneesCoutures.f_ListeInfosRis = std::make_unique<t_liste_infosLatte>();
  f_donneesCoutures.f_ListeInfosBandeVisu = std::make_unique<t_liste_infosLatte>();
  f_donneesCoutures.f_ListeInfosPenons = std::make_unique<t_liste_infosLatte>();
  f_donneesCoutures.f_ListeInfosSlides = std::make_unique<t_liste_infosLatte>();
  f_donneesCoutures.f_splinePinceCoutureFille = std::make_unique<T_Spolaire>();
  f_donneesCoutures.f_scriptSlidesHead = std::make_unique<T_ScriptSlides>();
  f_donneesCoutures.f_scriptSlidesLuff = std::make_unique<T_ScriptSlides>();
  f_donneesCoutures.f_scriptSlidesFoot = std::make_unique<T_ScriptSlides>();
  f_donneesCoutures.f_scriptSlidesLeech = std::make_unique<T_ScriptSlides>();
  f_donneesFibres.f_liste_tape = std::make_unique<t_liste_tape>();
  f_ListeLienPointsCourbes_NOTUSEDANYMORE = std::make_unique<t_ListeLienPointsCourbes>();
}

// The resets spell out the destruction order instead of leaving it to the reverse order of member
// declaration. Child branches and the child seam go first, while this zone's contour, seams and
// lists still exist.
t_arbre_zones::~t_arbre_zones() {
  f_branche_a.reset();
  f_branche_b.reset();
  f_couture_fille.reset();
  f_donneesContour.f_contour_zone.reset();
  f_donneesContour.f_contour_zone_refendue.reset();
  f_donneesContour.f_polyChuteVirtuelleZoneRefendue.reset();
  f_donneesContour.f_polyCorneVirtuelleZoneRefendue.reset();
  f_donneesContour.f_polyGuindantVirtuelleZoneRefendue.reset();
  f_donneesContour.f_polyBordureVirtuelleZoneRefendue.reset();
  f_donneesCoutures.f_coutures.reset();
  f_donneesCoutures.f_patchesInternes.reset();
  f_donneesContour.f_coutures_modifs_contour.reset();
  f_layers.reset();
  f_donneesContour.f_polygone_contour_modifie.reset();
  f_donneesCoutures.f_scriptDecoupe.reset();
  f_couture_mailleur.reset();
  f_donneesPanneaux.f_contoursInternes.reset();
  f_donneesPanneaux.f_contoursInternesSansRecou.reset();
  f_donneesPanneaux.f_coinsInternes.reset();
  f_donneesPanneaux.f_coinsInternesAvecRecou.reset();
  f_donneesPanneaux.f_contoursInternes3D.reset();
  f_donneesPanneaux.f_contoursInternes3DSansRecou.reset();
  f_donneesPanneaux.f_coinsInternes3D.reset();
  f_donneesPanneaux.f_coinsInternes3DAvecRecou.reset();
  f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterne.reset();
  f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterneSansRecou.reset();
  f_donneesPanneaux.f_indicesPositionCoutureVirtuelleSurContourInterne.reset();
  f_donneesPanneaux.f_contoursEtCoinsInternes_ok.reset();
  f_donneesPanneaux.f_contoursPatchesInternes.reset();
  f_donneesPanneaux.f_coinsPatchesInternes.reset();
  f_donneesPanneaux.f_contoursPatchesInternes3D.reset();
  f_donneesPanneaux.f_coinsPatchesInternes3D.reset();
  f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok.reset();
  f_donneesPanneaux.f_indicesPositionsCoutureSurPatchInterne.reset();
  f_donneesPanneaux.f_indicesPositionCoutureVirtuelleSurPatchInterne.reset();
  f_donneesPanneaux.f_indicesPanneauxSupport.reset();
  f_donneesPanneaux.f_liste_infosPanneaux.reset();
  f_donneesPanneaux.f_liste_infosPatchesInternes.reset();
  f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne.reset();
  f_cacheAffichage.f_liste_3dAdevelopperCoutures.reset();
  f_cacheAffichage.f_3dAdevelopperCoutures.reset();
  f_cacheAffichage.f_liste_3dAdevelopperPatchesInternes.reset();
  f_cacheAffichage.f_3dAdevelopperPatchesInternes.reset();
  f_cacheAffichage.f_elt3d_complexe_panneaux_finaux.reset();
  f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_tri.reset();
  f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux.reset();
  f_cacheAffichage.f_elt3d_complexe_patchesInternes_finaux_tri.reset();
  f_cacheAffichage.f_elt3d_complexe_diff_moule_panneaux_finaux.reset();
  f_cacheAffichage.f_elt3d_complexe_AdditionalPanels_finaux.reset();
  f_cacheAffichage.f_elt3d_complexe_coutures.reset();
  // Each child is taken out from the end and its unique_ptr released, which gives up ownership
  // without deleting. Resetting the container while it still held them would delete objects that
  // it does not own.
  if (f_cacheAffichage.f_elt3d_complexe_ContoursInternes) {
    // Its children belong to the panel elements.
    while (f_cacheAffichage.f_elt3d_complexe_ContoursInternes->NbEnfants() > 0)
      f_cacheAffichage.f_elt3d_complexe_ContoursInternes
          ->retirer_element_at_indice(f_cacheAffichage.f_elt3d_complexe_ContoursInternes->NbEnfants() - 1)
          .release();
    f_cacheAffichage.f_elt3d_complexe_ContoursInternes.reset();
  }
  f_cacheAffichage.f_elt3d_complexe_ContoursInternesLoc.reset();
  f_donneesContour.f_ListeNoeudPourModifContour.reset();
  f_donneesFibres.f_courbesStringSail.reset();
  f_donneesFibres.f_ListeScriptStringSail.reset();
  f_donneesCoutures.f_listeSplinePinceAvant.reset();
  f_donneesCoutures.f_listeSplinePinceApres.reset();
  f_donneesCoutures.f_listeSplinePince.reset();
  f_donneesCoutures.f_pince_ok.reset();
  f_donneesCoutures.f_ListeInfosLatte.reset();
  f_donneesCoutures.f_ListeInfosRis.reset();
  f_donneesCoutures.f_ListeInfosBandeVisu.reset();
  f_donneesCoutures.f_ListeInfosPenons.reset();
  f_donneesCoutures.f_ListeInfosSlides.reset();
  f_donneesCoutures.f_splinePinceCoutureFille.reset();
  f_cacheAffichage.f_visuMailles_shift.reset();
  f_donneesFibres.f_RealStringVizadPaths.reset();
  f_donneesFibres.f_RealStringVizadPathsNormales.reset();
  f_donneesFibres.f_RealStringVizadPathsProjeteZoneMere.reset();
  f_donneesFibres.f_RealStringVizadId.reset();
  f_donneesFibres.f_RealStringVizadRefScript.reset();
  f_donneesFibres.f_RealStringSailIdSection.reset();
  f_donneesFibres.f_RealStringSailIdPass.reset();
  f_donneesFibres.f_RecurseRealStringVizadPaths.reset();
  f_donneesFibres.f_RecurseRealStringVizadPathsNormales.reset();
  f_donneesFibres.f_RecurseRealStringVizadPathsProjeteZoneMere.reset();
  f_donneesFibres.f_RecurseRealStringVizadId.reset();
  f_donneesFibres.f_RecurseRealStringVizadRefScript.reset();
  f_donneesCoutures.f_scriptSlidesHead.reset();
  f_donneesCoutures.f_scriptSlidesLuff.reset();
  f_donneesCoutures.f_scriptSlidesFoot.reset();
  f_donneesCoutures.f_scriptSlidesLeech.reset();
  f_donneesFibres.f_listeDPITools.reset();
  f_donneesCoutures.f_listepolyProjetePourRechercheCoutureParallele.reset();
  f_donneesFibres.f_liste_tape.reset();
  f_ListeLienPointsCourbes_NOTUSEDANYMORE.reset();
}

// ---- Per-panel bookkeeping

void t_arbre_zones::ajouterEntreesPanneau() {
  // Panel data is spread over parallel lists where index k means the same panel in each. This
  // method appends one row to every one of them, and supprimerEntreesPanneau must cover exactly
  // the same lists, or later indices would point at different panels. The new flag is false
  // because the polygons added below are still empty.
  f_donneesPanneaux.f_contoursEtCoinsInternes_ok->ajouter(false);
  for (t_liste_polygone_2d* l :
       {f_donneesPanneaux.f_contoursInternes.get(), f_donneesPanneaux.f_contoursInternesSansRecou.get(),
        f_donneesPanneaux.f_coinsInternes.get(), f_donneesPanneaux.f_coinsInternesAvecRecou.get()})
    l->Ajouter(std::make_unique<t_polygone_2d>());
  for (t_liste_polygone_3d* l :
       {f_donneesPanneaux.f_contoursInternes3D.get(), f_donneesPanneaux.f_contoursInternes3DSansRecou.get(),
        f_donneesPanneaux.f_coinsInternes3D.get(), f_donneesPanneaux.f_coinsInternes3DAvecRecou.get()})
    l->ajouter(std::make_unique<t_polygone_3d>());
  // Each index matrix gets an empty line, so line k exists for panel k even before any seam
  // position is known.
  for (t_Mat_entiers* m : {f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterne.get(),
                           f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterneSansRecou.get(),
                           f_donneesPanneaux.f_indicesPositionCoutureVirtuelleSurContourInterne.get()})
    m->Ajouter_liste(std::make_unique<t_liste_entiers>());
  f_donneesPanneaux.f_liste_infosPanneaux->ajouter(NouvelleInfoPanneauZone());
}

// Removes row k from the same lists that ajouterEntreesPanneau extends, shifting later panels down
// by one. There is no range check here: callers compare the index with the flag count first.
void t_arbre_zones::supprimerEntreesPanneau(int32_t p_k) {
  f_donneesPanneaux.f_contoursEtCoinsInternes_ok->supprime(p_k);
  for (t_liste_polygone_2d* l :
       {f_donneesPanneaux.f_contoursInternes.get(), f_donneesPanneaux.f_contoursInternesSansRecou.get(),
        f_donneesPanneaux.f_coinsInternes.get(), f_donneesPanneaux.f_coinsInternesAvecRecou.get()})
    l->supprimer(p_k);
  for (t_liste_polygone_3d* l :
       {f_donneesPanneaux.f_contoursInternes3D.get(), f_donneesPanneaux.f_contoursInternes3DSansRecou.get(),
        f_donneesPanneaux.f_coinsInternes3D.get(), f_donneesPanneaux.f_coinsInternes3DAvecRecou.get()})
    l->supprimer(p_k);
  for (t_Mat_entiers* m : {f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterne.get(),
                           f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterneSansRecou.get(),
                           f_donneesPanneaux.f_indicesPositionCoutureVirtuelleSurContourInterne.get()})
    m->supprimerLigne(p_k);
  f_donneesPanneaux.f_liste_infosPanneaux->supprimer(p_k);
}

// Appends one row to the three spline lists and to f_pince_ok, which share an index. The row that
// was last until now is invalidated too, because it gains a new neighbour.
void t_arbre_zones::ajouterEntreePince() {
  f_donneesCoutures.f_listeSplinePinceAvant->Ajouter(std::make_unique<T_Spolaire>());
  f_donneesCoutures.f_listeSplinePinceApres->Ajouter(std::make_unique<T_Spolaire>());
  f_donneesCoutures.f_listeSplinePince->Ajouter(std::make_unique<T_Spolaire>());
  // Must run before the new flag is appended, so that Count() - 1 still designates the previous
  // last row. With no row yet there is nothing to invalidate.
  if (f_donneesCoutures.f_pince_ok->Count() > 0)
    f_donneesCoutures.f_pince_ok->SET_valeur(f_donneesCoutures.f_pince_ok->Count() - 1, false);
  f_donneesCoutures.f_pince_ok->ajouter(false);
}

// Drops the row from the four parallel lists, then invalidates the rows that have become
// neighbours. Removing row 2 of 5 clears the flag of row 1 and of the new row 2, formerly row 3.
void t_arbre_zones::supprimerEntreePince(int32_t p_index) {
  f_donneesCoutures.f_listeSplinePinceAvant->SupprimeElement(p_index);
  f_donneesCoutures.f_listeSplinePinceApres->SupprimeElement(p_index);
  f_donneesCoutures.f_listeSplinePince->SupprimeElement(p_index);
  f_donneesCoutures.f_pince_ok->supprime(p_index);
  if (p_index > 0) f_donneesCoutures.f_pince_ok->SET_valeur(p_index - 1, false);
  // Count() is already reduced at this point, so the test fails when the last row was the one
  // removed and no row follows.
  if (p_index < f_donneesCoutures.f_pince_ok->Count()) f_donneesCoutures.f_pince_ok->SET_valeur(p_index, false);
}

// Clears only the flags; the stored polygons and index lines stay in place, and the number of rows
// does not change.
void t_arbre_zones::invaliderTousPanneaux() {
  for (int32_t i = 0; i < f_donneesPanneaux.f_contoursEtCoinsInternes_ok->Count(); ++i)
    f_donneesPanneaux.f_contoursEtCoinsInternes_ok->SET_valeur(i, false);
}

// ---- Seams

int32_t t_arbre_zones::NbCoutures() const { return f_donneesCoutures.f_coutures->Count(); }

// The pointer is borrowed: the list keeps ownership, and the pointer dies with the seam when it is
// removed and destroyed.
t_couture* t_arbre_zones::get_couture(int32_t i_couture) const {
  return f_donneesCoutures.f_coutures->get_element(i_couture);
}

// A negative result means the seam is not in the list; the removal by pointer relies on this.
int32_t t_arbre_zones::GetIndiceCouture(const t_couture* p_couture) const {
  return f_donneesCoutures.f_coutures->GetIndiceCouture(p_couture);
}

// Takes ownership of the seam and returns its index. The seam goes into the list before the plan
// type and delimitation are read, so NbCoutures() and the count of H_Sangle seams below already
// include it.
int32_t t_arbre_zones::ajouter_couture(std::unique_ptr<t_couture> p_couture) {
  // The reference nodes have to be captured while the seam list is unchanged, since
  // InsererModifsContourApresAjout compares against the state before the addition. A null result
  // skips that last step.
  const std::unique_ptr<t_liste_NoeudModifContour> referenceNoeuds =
      zone_modifs_contour::ReferenceNoeudsModifContourAvantAjout(*this);
  f_donneesContour.f_ListeNoeudPourModifContour_ok = false;
  const int32_t indice = f_donneesCoutures.f_coutures->ajouter(std::move(p_couture));
  const int32_t typePlan = zone_delimitation::Get_Type_Plan(*this);
  // For plan types 0 to 2 the new seam is treated as cutting the last panel, so that panel's flag
  // is cleared before a row is added for the other part.
  if (typePlan >= 0 && typePlan <= 2) {
    const int32_t nbOk = f_donneesPanneaux.f_contoursEtCoinsInternes_ok->Count();
    if (nbOk > 0) f_donneesPanneaux.f_contoursEtCoinsInternes_ok->SET_valeur(nbOk - 1, false);
    const int32_t delimitation = zone_delimitation::Get_TypeDelimitationPanneau(*this);
    // With delimitation 1 a panel is bounded by a pair of seams, so only every second seam brings
    // a row. The third seam adds none (3 % 2 = 1); the fourth adds one, matching Get_NbPanneaux,
    // which gives 4 / 2 + 1 = 3. Other delimitations add a row for each seam.
    if (delimitation != 1 || NbCoutures() % 2 == 0) ajouterEntreesPanneau();
    if (delimitation != 1) ajouterEntreePince();
  } else if (typePlan == 3) {
    // In plan type 3 a seam may affect panels anywhere, so every flag is cleared. Rows are added
    // only under delimitation 3, that is, once at least one H_Sangle seam is present.
    invaliderTousPanneaux();
    if (zone_delimitation::Get_TypeDelimitationPanneau(*this) == 3) {
      ajouterEntreesPanneau();
      ajouterEntreePince();
    }
  }
  // Runs last, when the seam and its panel and pince rows are already in place.
  if (referenceNoeuds) zone_modifs_contour::InsererModifsContourApresAjout(*this, *referenceNoeuds);
  return indice;
}

// Removes by pointer. With p_DestroyCouture true the pointer is dead on return, even if the seam
// was not in this zone's list. With false the seam survives and the caller becomes responsible for
// deleting it.
void t_arbre_zones::retirer_couture(t_couture* p_couture, bool p_DestroyCouture) {
  const int32_t indice = GetIndiceCouture(p_couture);
  if (indice < 0) {
    if (p_DestroyCouture) delete p_couture;
    return;
  }
  std::unique_ptr<t_couture> gardee = retirer_couture(indice, p_DestroyCouture);
  // The caller keeps its seam: the list no longer owns it.
  if (gardee) gardee.release();
}

// Returns the seam to the caller, or null when it was destroyed or the index is negative. A
// negative index changes nothing, while an index past the end raises the list's error before any
// row is touched.
std::unique_ptr<t_couture> t_arbre_zones::retirer_couture(int32_t p_indexCouture, bool p_DestroyCouture) {
  if (p_indexCouture < 0) return nullptr;
  // Read before the removal because taking out the last H_Sangle seam turns delimitation 3 into 2.
  // The type 3 branch below needs the old value to know that this seam had rows of its own.
  const int32_t delimitationAvant = zone_delimitation::Get_TypeDelimitationPanneau(*this);
  f_donneesCoutures.f_coutures->get_element(p_indexCouture);  // the list's index error outside it
  // Ownership is moved out first, so erasing the emptied slot closes the gap without deleting the
  // seam.
  std::unique_ptr<t_couture> retiree = std::move(f_donneesCoutures.f_coutures->Items()[size_t(p_indexCouture)]);
  f_donneesCoutures.f_coutures->Items().erase(f_donneesCoutures.f_coutures->Items().begin() + p_indexCouture);
  if (p_DestroyCouture) retiree.reset();

  const int32_t typePlan = zone_delimitation::Get_Type_Plan(*this);
  if (typePlan >= 0 && typePlan <= 2) {
    const int32_t delimitation = zone_delimitation::Get_TypeDelimitationPanneau(*this);
    // The count already excludes the removed seam. With delimitation 1, going from 4 seams to 3
    // leaves an odd count and takes the panels from 3 to 2, so a row goes; going from 3 to 2 keeps
    // 2 panels and all rows.
    if (delimitation != 1 || NbCoutures() % 2 == 1) {
      // Finds the panel row to drop. With paired seams, seams 1 and 2 both give row 1, and seams 3
      // and 4 give row 2. Otherwise the seam index is the row index.
      const int32_t k = delimitation == 1 ? (p_indexCouture + 1) / 2 : p_indexCouture;
      const int32_t nbPanneaux = f_donneesPanneaux.f_contoursEtCoinsInternes_ok->Count();
      if (k < nbPanneaux) f_donneesPanneaux.f_contoursEtCoinsInternes_ok->SET_valeur(k, false);
      // Removing seam 2 merges panels 2 and 3. Row 2 is about to be dropped and row 3 will slide
      // into its place, so its flag must be cleared now for the merged panel to count as out of
      // date.
      if (delimitation != 1 && k + 1 < nbPanneaux)
        f_donneesPanneaux.f_contoursEtCoinsInternes_ok->SET_valeur(k + 1, false);
      if (k < nbPanneaux) supprimerEntreesPanneau(k);
    }
    if (delimitation != 1 && p_indexCouture < f_donneesCoutures.f_pince_ok->Count())
      supprimerEntreePince(p_indexCouture);
  } else if (typePlan == 3) {
    // All flags are cleared whatever seam was removed; rows are dropped only if the zone was in
    // delimitation 3 before the removal. Both index tests guard against lists that are shorter
    // than the seam list.
    invaliderTousPanneaux();
    if (delimitationAvant == 3) {
      if (p_indexCouture < f_donneesPanneaux.f_contoursEtCoinsInternes_ok->Count())
        supprimerEntreesPanneau(p_indexCouture);
      if (p_indexCouture < f_donneesCoutures.f_pince_ok->Count()) supprimerEntreePince(p_indexCouture);
    }
  }
  // Contour modifications are seam-dependent only in type 1 plans here. The former index is passed
  // because the seam itself may already be destroyed.
  if (typePlan == 1) zone_modifs_contour::RetirerModifsContourApresRetrait(*this, p_indexCouture);
  return retiree;
}

// ---- Internal patches

int32_t t_arbre_zones::NbPatchesInternes() const { return f_donneesCoutures.f_patchesInternes->Count(); }

// One internal patch seam can yield several contours, each counted as an induced patch. The plan
// supplies the number per seam, so the total can differ from NbPatchesInternes().
int32_t t_arbre_zones::NbPatchesInternesInduits() const {
  int32_t total = 0;
  for (int32_t i = 0; i < NbPatchesInternes(); ++i) total += f_parent->get_NbContourPatchInterne(*this, i);
  return total;
}

t_couture* t_arbre_zones::get_PatchInterne(int32_t i_Patch) const {
  return f_donneesCoutures.f_patchesInternes->get_element(i_Patch);
}

// Flattens a pair (seam, sub-patch) into one index by summing the contours of the preceding seams.
// With 2, 1 and 3 contours, seam 2 and sub-patch 1 give 2 + 1 + 1 = 4. Neither argument is checked
// against the real counts.
int32_t t_arbre_zones::Get_IndicePatchInterneInduit_With_IndiceCoutPatch_IndiceSousPatch(
    int32_t p_indiceCoutPatch, int32_t p_indiceSousPatch) const {
  int32_t total = 0;
  for (int32_t i = 0; i < p_indiceCoutPatch; ++i) total += f_parent->get_NbContourPatchInterne(*this, i);
  return total + p_indiceSousPatch;
}

// Inverse of the flattening above. Both outputs are set to -1 first and stay so when the index is
// negative or beyond the last induced patch.
void t_arbre_zones::IndicesCorrespondantPatchInterneInduit(int32_t p_idPatchInterneInduit,
                                                           int32_t& p_idCouturePatchInterne,
                                                           int32_t& p_idSousPatch) const {
  p_idCouturePatchInterne = -1;
  p_idSousPatch = -1;
  // Holds the last flat index used by the seams already passed, hence the start at -1. With 2, 1
  // and 3 contours, index 4 is tested against 0 to 1, 2 to 2, then 3 to 5, and gives seam 2,
  // sub-patch 4 - 2 - 1 = 1. A seam without contours has an empty range and is passed over.
  int32_t total = -1;
  for (int32_t i = 0; i < NbPatchesInternes(); ++i) {
    const int32_t n = f_parent->get_NbContourPatchInterne(*this, i);
    if (p_idPatchInterneInduit >= total + 1 && p_idPatchInterneInduit <= total + n) {
      p_idCouturePatchInterne = i;
      p_idSousPatch = p_idPatchInterneInduit - total - 1;
      return;
    }
    total += n;
  }
}

// Takes ownership of the seam and gives it one row in every patch list. These lists have two
// levels, seam then sub-patch, and each row starts with a single sub-patch that is empty and
// flagged out of date.
int32_t t_arbre_zones::ajouter_couture_patchInterne(std::unique_ptr<t_couture> p_couture) {
  const int32_t indice = f_donneesCoutures.f_patchesInternes->ajouter(std::move(p_couture));
  auto drapeaux = std::make_unique<t_liste_Boolean>();
  drapeaux->ajouter(false);
  f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok->ajouter(std::move(drapeaux));
  for (t_liste_liste_polygone_2d* l :
       {f_donneesPanneaux.f_contoursPatchesInternes.get(), f_donneesPanneaux.f_coinsPatchesInternes.get()}) {
    auto sousPatchs = std::make_unique<t_liste_polygone_2d>();
    sousPatchs->Ajouter(std::make_unique<t_polygone_2d>());
    l->ajouter(std::move(sousPatchs));
  }
  for (t_liste_liste_polygone_3d* l :
       {f_donneesPanneaux.f_contoursPatchesInternes3D.get(), f_donneesPanneaux.f_coinsPatchesInternes3D.get()}) {
    auto sousPatchs = std::make_unique<t_liste_polygone_3d>();
    sousPatchs->ajouter(std::make_unique<t_polygone_3d>());
    l->ajouter(std::move(sousPatchs));
  }
  for (t_liste_Mat_entiers* l : {f_donneesPanneaux.f_indicesPositionsCoutureSurPatchInterne.get(),
                                 f_donneesPanneaux.f_indicesPositionCoutureVirtuelleSurPatchInterne.get()}) {
    auto mat = std::make_unique<t_Mat_entiers>();
    mat->Ajouter_liste(std::make_unique<t_liste_entiers>());
    l->ajouter(std::move(mat));
  }
  auto support = std::make_unique<t_liste_indice>();
  // The support panel index starts at -1, which cannot be a panel's index.
  support->ajouter(-1);
  f_donneesPanneaux.f_indicesPanneauxSupport->ajouter(std::move(support));
  // Unlike the lists above, this one is flat, with one entry per induced patch across all seams.
  // Appending fits because the new seam comes last. The count of 1 recorded on the next line
  // describes this single entry.
  f_donneesPanneaux.f_liste_infosPatchesInternes->ajouter(NouvelleInfoPanneauZone());
  f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->ajouter(1);
  return indice;
}

// The seam is destroyed in both cases, whether it belongs to this zone or not, so the caller must
// not use the pointer afterwards.
void t_arbre_zones::retirer_couture_patchInterne(t_couture* p_couture) {
  const int32_t indice = f_donneesCoutures.f_patchesInternes->GetIndiceCouture(p_couture);
  if (indice < 0) {
    delete p_couture;
    return;
  }
  retirer_couture_patchInterne(indice);
}

void t_arbre_zones::retirer_couture_patchInterne(int32_t p_indexCouture) {
  f_donneesCoutures.f_patchesInternes->get_element(p_indexCouture);  // the list's index error outside it
  // The contour count and the first flat index depend on the seam still being in the list, so both
  // are computed before anything is removed.
  const int32_t n = f_parent->get_NbContourPatchInterne(*this, p_indexCouture);
  const int32_t premierInduit = Get_IndicePatchInterneInduit_With_IndiceCoutPatch_IndiceSousPatch(p_indexCouture, 0);
  f_donneesCoutures.f_patchesInternes->supprimerCouture(p_indexCouture);
  f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok->supprime(p_indexCouture);
  f_donneesPanneaux.f_contoursPatchesInternes->supprimer(p_indexCouture);
  f_donneesPanneaux.f_coinsPatchesInternes->supprimer(p_indexCouture);
  f_donneesPanneaux.f_contoursPatchesInternes3D->supprimer(p_indexCouture);
  f_donneesPanneaux.f_coinsPatchesInternes3D->supprimer(p_indexCouture);
  f_donneesPanneaux.f_indicesPositionsCoutureSurPatchInterne->supprimer(p_indexCouture);
  f_donneesPanneaux.f_indicesPositionCoutureVirtuelleSurPatchInterne->supprimer(p_indexCouture);
  f_donneesPanneaux.f_indicesPanneauxSupport->supprimer_liste(p_indexCouture);
  f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->supprimer_element(p_indexCouture);
  // Entries slide down after each deletion, so the same index is deleted n times. With 2, 1 and 3
  // contours, removing seam 2 deletes index 3 three times. The bound is tested again on each pass
  // and stops the loop if the flat list holds fewer entries than the plan reports.
  for (int32_t i = 0; i < n && premierInduit < f_donneesPanneaux.f_liste_infosPatchesInternes->Count(); ++i)
    f_donneesPanneaux.f_liste_infosPatchesInternes->supprimer(premierInduit);
}

// ---- Fibre-layout curves

int32_t t_arbre_zones::NbCourbeStringSail() const { return f_donneesFibres.f_courbesStringSail->Count(); }

t_couture* t_arbre_zones::get_courbeStringSail(int32_t p_indice) const {
  return f_donneesFibres.f_courbesStringSail->get_element(p_indice);
}

// These curves use the same list type as seams but cut no panels, so no panel or pince row has to
// follow.
int32_t t_arbre_zones::ajouter_courbeStringSail(std::unique_ptr<t_couture> p_courbeStringSail) {
  return f_donneesFibres.f_courbesStringSail->ajouter(std::move(p_courbeStringSail));
}

// A negative index is ignored, which lets the overload below pass on the result of a failed
// search.
void t_arbre_zones::retirer_courbeStringSail(int32_t p_indexCourbeStringSail) {
  if (p_indexCourbeStringSail >= 0) f_donneesFibres.f_courbesStringSail->supprimerCouture(p_indexCourbeStringSail);
}

// Destroys the curve in either case: directly when it is not in the list, otherwise through the
// removal by index.
void t_arbre_zones::retirer_courbeStringSail(t_couture* p_courbeStringSail) {
  const int32_t indice = f_donneesFibres.f_courbesStringSail->GetIndiceCouture(p_courbeStringSail);
  if (indice < 0) delete p_courbeStringSail;
  retirer_courbeStringSail(indice);
}

// ---- Script helpers

void t_arbre_zones::Script_PreparerPoseCoutureScript() {
  f_donneesCoutures.f_listepolyProjetePourRechercheCoutureParallele.reset();
}

// Affects only the panel rows that exist at the time of the call; a row added by a later seam does
// not receive this value.
void t_arbre_zones::SetGroupeTissuFromScript(bool p_value) {
  for (int32_t i = 0; i < f_donneesPanneaux.f_liste_infosPanneaux->Count(); ++i)
    f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(i)->f_GroupeTissuFromScript = p_value;
}

// ---- Layer list

void t_Liste_arbre_zones::set_element(int32_t p_indice, std::unique_ptr<t_arbre_zones> p_layer) {
  // An index in range replaces the layer there and destroys the old one. Any other index, negative
  // included, appends: asking for 7 in a list of 3 puts the layer at index 3.
  if (p_indice >= 0 && p_indice < Count()) Items()[size_t(p_indice)] = std::move(p_layer);
  else add(std::move(p_layer));
}

// Inserts before the layer at p_index and shifts the following ones up. An index equal to Count(),
// beyond it or negative appends instead of failing.
void t_Liste_arbre_zones::inserer(std::unique_ptr<t_arbre_zones> p_layer, int32_t p_index) {
  if (p_index >= 0 && p_index < Count()) Items().insert(Items().begin() + p_index, std::move(p_layer));
  else add(std::move(p_layer));
}

// Hands the layer to the caller alive. The get() call is there only for its range check, since the
// direct access to Items() that follows has none.
std::unique_ptr<t_arbre_zones> t_Liste_arbre_zones::supprimerSansDetruire(int32_t p_indice) {
  get(p_indice);  // the list's index error outside it
  std::unique_ptr<t_arbre_zones> layer = std::move(Items()[size_t(p_indice)]);
  Items().erase(Items().begin() + p_indice);
  return layer;
}

// Transfers all layers to the caller in their existing order; the list is left empty and can be
// filled again.
std::vector<std::unique_ptr<t_arbre_zones>> t_Liste_arbre_zones::viderSansDetruire() {
  std::vector<std::unique_ptr<t_arbre_zones>> layers = std::move(Items());
  Items().clear();
  return layers;
}

// Defined here, where the list type's header is included, because deleting an object needs its
// complete type for the destructor to run.
void t_liberateurFormulaIntermediateVarList::operator()(t_FormulaIntermediateVarList* p_liste) const { delete p_liste; }

void t_arbre_zones::SetFormulaIntermediateVarList(std::unique_ptr<t_FormulaIntermediateVarList> p_liste) {
  // The member uses its own deleter type, so ownership passes through a raw pointer. The previous
  // list is deleted, and a null argument simply clears the member.
  f_FormulaIntermediateVarList.reset(p_liste.release());
}

// ---- Panel delimitation and the mesh-control seam (zone_delimitation.h)

namespace {

// The first test is a range over enumerators, so it depends on the star types staying contiguous
// in T_TypeDecoupe. A type inserted between the two bounds would be treated as a star.
bool EstBlocEtoileOuDoigts(T_TypeDecoupe p_type) {
  return (p_type >= TD_PatchEtoileBG && p_type <= TD_PatchEtoileHD) || EstPatchDoigts(p_type);
}

// A negative overlap below this makes the star or finger layout's option 1.
constexpr float kRecouvrementNegatifDelimitation = -0.000001f;

int32_t NbCouturesSangle(const t_liste_coutures& p_coutures) {
  int32_t n = 0;
  for (int32_t i = 0; i < p_coutures.Count(); ++i)
    if (p_coutures.get_element(i)->TypeCouture() == H_Sangle) ++n;
  return n;
}

// The mesh-control line qualifies when it crosses two different outline segments.
bool DroiteMailleurCoupeContour(const t_polygone_2d& p_contour, float p_angle, t_res_idpoly& pv_res) {
  // Cleared on entry because the caller passes the same result object to a second attempt when the
  // first one fails.
  pv_res = t_res_idpoly{};
  // The line passes through the origin of the contour's plane at p_angle; angle 0 gives the
  // direction (1, 0).
  IntersectionDroitePolyOrientee(p_contour, t_vect2{0, 0}, t_vect2{std::cos(p_angle), std::sin(p_angle)}, pv_res);
  // Two hits on the same segment are refused, since the seam needs its ends on distinct segments.
  // Only the first two hits are compared.
  return pv_res.nombre >= 2 && pv_res.indice[0] != pv_res.indice[1];
}

// 45 degrees in radians, tried when the requested angle gives no usable crossing.
constexpr float kAngleSecoursMailleur = 3.14159265358979323846f / 4;

}  // namespace

// Gives -1 for a zone without a plan, a value that matches none of the plan types tested in this
// code.
int32_t zone_delimitation::Get_Type_Plan(const t_arbre_zones& p_zone) {
  return p_zone.f_parent ? p_zone.f_parent->Type_Plan() : -1;
}

// In plan type 3 the answer comes from the seams alone, so adding the first H_Sangle seam or
// removing the last one switches it between 2 and 3. Other plans use the script, or the stored
// setting when the script is empty.
int32_t zone_delimitation::Get_TypeDelimitationPanneau(const t_arbre_zones& p_zone) {
  if (zone_delimitation::Get_Type_Plan(p_zone) == 3)
    return NbCouturesSangle(*p_zone.f_donneesCoutures.f_coutures) > 0 ? 3 : 2;
  if (p_zone.f_donneesCoutures.f_scriptDecoupe->Count() == 0)
    return p_zone.f_donneesPanneaux.f_TypeDelimitationPanneauPourPose;
  // The last star, finger or bloc entry in the script decides: a star followed by a bloc gives 2,
  // the reverse gives 1. Entries of other kinds leave the value alone, and a script with none of
  // these gives 0.
  int32_t type = 0;
  for (int32_t i = 0; i < p_zone.f_donneesCoutures.f_scriptDecoupe->Count(); ++i) {
    const T_TypeDecoupe t = p_zone.f_donneesCoutures.f_scriptDecoupe->get_element(i)->f_typeDecoupe;
    if (EstBlocEtoileOuDoigts(t)) type = 1;
    else if (EstPatchBloc(t)) type = 2;
  }
  return type;
}

// Returns 1 as soon as one star or finger block has an overlap below the small negative threshold:
// -0.01 qualifies, whereas 0 or a tiny rounding residue does not. An empty script falls back on
// the stored option.
int32_t zone_delimitation::Get_OptionDelimitationPanneau(const t_arbre_zones& p_zone) {
  if (zone_delimitation::Get_Type_Plan(p_zone) == 3) return 0;
  if (p_zone.f_donneesCoutures.f_scriptDecoupe->Count() == 0)
    return p_zone.f_donneesPanneaux.f_OptionDelimitationPanneauPourPose;
  for (int32_t i = 0; i < p_zone.f_donneesCoutures.f_scriptDecoupe->Count(); ++i) {
    const T_BlocScriptDecoupe* bloc = p_zone.f_donneesCoutures.f_scriptDecoupe->get_element(i);
    if (EstBlocEtoileOuDoigts(bloc->f_typeDecoupe) && bloc->f_recouvrement < kRecouvrementNegatifDelimitation) return 1;
  }
  return 0;
}

// Derived from the seams on each call, not from the panel rows. Five seams give 5 / 2 + 1 = 3
// panels under delimitation 1, and 6 under the others.
int32_t zone_delimitation::Get_NbPanneaux(const t_arbre_zones& p_zone) {
  const int32_t n = p_zone.NbCoutures();
  if (zone_delimitation::Get_Type_Plan(p_zone) != 3)
    return zone_delimitation::Get_TypeDelimitationPanneau(p_zone) == 1 ? n / 2 + 1 : n + 1;
  // In plan type 3 each H_Sangle seam counts as a panel. Without any, the zone counts as one panel
  // if at least one script has f_PlotOnPatches set, and as none otherwise.
  const int32_t sangles = NbCouturesSangle(*p_zone.f_donneesCoutures.f_coutures);
  if (sangles > 0) return sangles;
  for (int32_t i = 0; i < p_zone.f_donneesFibres.f_ListeScriptStringSail->Count(); ++i)
    if (p_zone.f_donneesFibres.f_ListeScriptStringSail->get_ScriptStringSail(i)->f_PlotOnPatches) return 1;
  return 0;
}

// Destroys the previous mesh-control seam; passing null leaves the zone without one.
void zone_delimitation::Set_couture_mailleur(t_arbre_zones& p_zone, std::unique_ptr<t_couture> p_couture) {
  p_zone.f_couture_mailleur = std::move(p_couture);
}

// Chooses the meshing method from the plan type, lets the sail's own defaults replace it when
// there is a sail, then lays a line at angle 0. The generatrix offset is reset along with it.
void zone_delimitation::creerCoutureMailleurDefaut(t_arbre_zones& p_zone) {
  const int32_t typePlan = zone_delimitation::Get_Type_Plan(p_zone);
  const bool planPatchs = typePlan == 2 || typePlan == 3;
  p_zone.f_reglages.f_methodeMailleur = planPatchs ? MAILLAGE_AUTO : MAILLAGE_COUTURE;
  if (const t_voile_zones* voile = VoileDeZone(p_zone)) {
    p_zone.f_reglages.f_methodeMailleur =
        planPatchs ? voile->f_MethodeMailleurDefaultPatchLayout : voile->f_MethodeMailleurDefaultSeamLayout;
  }
  zone_delimitation::creerCoutureMailleurDroite(p_zone, 0);
  p_zone.f_reglages.f_angle_decalage_generatrice = 0;
}

void zone_delimitation::creerCoutureMailleurDroite(t_arbre_zones& p_zone, float p_angleRad) {
  // The old seam is dropped before any test, so an early return leaves the zone with no
  // mesh-control seam instead of an outdated one.
  p_zone.f_couture_mailleur.reset();
  const t_polygone_2d* contour = p_zone.f_donneesContour.f_contour_zone->Get_polygone_projete();
  if (!contour) return;
  t_res_idpoly res;
  // The second attempt runs only if the first fails, and then overwrites res. The resulting seam
  // may therefore lie at 45 degrees and not at the requested angle. If both attempts fail, no seam
  // is created.
  if (!DroiteMailleurCoupeContour(*contour, p_angleRad, res) &&
      !DroiteMailleurCoupeContour(*contour, kAngleSecoursMailleur, res))
    return;
  // Starts from the default constraints, then sets both ends alike: mode 0, no imposed angle,
  // ratio 0.5 and zero lengths, so that neither end of the seam is favoured.
  t_dispoContraintes dispo = DispoContraintesParDefaut();
  dispo.modeP1 = dispo.modeP2 = 0;
  dispo.AngleCstP1 = dispo.AngleCstP2 = false;
  dispo.ratioP1 = dispo.ratioP2 = 0.5f;
  dispo.longDevToP1 = dispo.longDevToP2 = 0;
  dispo.AngleP1 = dispo.AngleP2 = 0;
  // The two crossings in res place the ends of the seam on the contour. The overlap is zero, and
  // the seam receives a pointer to this zone, which owns it.
  p_zone.f_couture_mailleur = std::make_unique<t_couture>(&p_zone, res, /*p_recou=*/0.0f, cubik, dispo,
                                                          /*p_creeFromScript=*/false, /*p_ContourNonFlatZone=*/true,
                                                          /*p_ancragePossibleSurContourEtendu=*/false,
                                                          /*p_precision_polygone_specifique=*/0);
}
