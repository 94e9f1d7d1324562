/*
 * Chooses the outline a plan's zone tree is rooted on and keeps the caches that hang from it.
 * Three outline variants, each a polygon with its corner indices, are computed on demand from the
 * mould, the batten plan's root zone and the luff sleeve; calculerContourRacine picks one by the
 * plan's type and switches and hands copies to the tree. Invalidation has two levels: invalider
 * drops the variants and reaches into the tree, then both it and invaliderRepresentation3d end in
 * invaliderCommun, which clears the flat panels and meshes. The panel and seam operations asked
 * for by the zones are passed straight on to zone_panneaux and couture_ops.
 */
#include "sail/element/ke_PlanDeCoupe.h"

#include <utility>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/image_base.h"
#include "sail/flat/infos_panneaux_old.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_modifs_contour.h"
#include "scene/elt3d_complexe.h"

// The parent and type must be stored before the body runs, because calculerContourRacine reads
// both. The switches still have their header defaults at this point, so type 1 starts on the
// outline without negatives and the other types on the one with them. The tree receives this plan
// while f_arbre_zones is still null.
t_plan_de_coupe::t_plan_de_coupe(t_VoileSk* p_parent, int32_t p_type) : f_parent(p_parent), f_type(p_type) {
  f_liste_infoPanneauxOld = std::make_unique<t_liste_InfopanneauxOld>();
  std::unique_ptr<t_polygone_3d> coins, polygone;
  std::unique_ptr<t_liste_indice> indices;
  calculerContourRacine(coins, indices, polygone);
  f_arbre_zones = std::make_unique<t_arbre_zones>(std::move(coins), std::move(indices), std::move(polygone), this,
                                                  nullptr, nullptr);
  f_arbre_zones->f_identificateurZone = "A";
}

// The tree was built with a pointer to this plan, so it is released first, while the other members
// still exist. Left to the implicit order, which runs backwards through the declarations, it would
// go after the meshes and the outline variants.
t_plan_de_coupe::~t_plan_de_coupe() {
  f_arbre_zones.reset();
  f_liste_panneaux_aplat.reset();
  f_liste_infoPanneauxOld.reset();
}

// Defined here because converting t_VoileSk to its base needs the full class, which the header
// only forward-declares. The sail is not owned by the plan.
t_voile_zones* t_plan_de_coupe::voile_zones() const { return f_parent; }

// ---- Root outline

namespace {

// Returns a copy owned by the caller. A missing mould or outline gives an empty polygon instead of
// null, so later code can dereference the cached variant without a test.
std::unique_ptr<t_polygone_3d> copieContourMoulePlan(t_VoileSk* p_voile) {
  t_surface_trimora* moule = SurfaceMouleDeVoile(p_voile);
  t_polygone_3d* contour = moule ? moule->GetContour3D() : nullptr;
  return contour ? t_polygone_3d::copie(*contour) : std::make_unique<t_polygone_3d>();
}

std::unique_ptr<t_liste_indice> copieCoinsMoulePlan(t_VoileSk* p_voile) {
  t_surface_trimora* moule = SurfaceMouleDeVoile(p_voile);
  t_liste_indice* indices = moule ? moule->GetIndices_coins() : nullptr;
  return indices ? t_liste_indice::copie(*indices) : std::make_unique<t_liste_indice>();
}

// The battens' modified root outline (the plain outline without modifications), with the
// root's corners.
bool contourModifieLattesPlan(t_VoileSk* p_voile, std::unique_ptr<t_polygone_3d>& pv_poly,
                              std::unique_ptr<t_liste_indice>& pv_indices) {
  t_plan_de_coupe* lattes = p_voile ? p_voile->PlanDeLattes() : nullptr;
  t_arbre_zones* racine = lattes ? lattes->f_arbre_zones.get() : nullptr;
  t_contour_zone* contour = racine ? racine->f_donneesContour.f_contour_zone.get() : nullptr;
  // Returning false leaves both outputs untouched, so callers can test the result and keep or
  // build their mould-based outline instead.
  if (!contour || !contour->polygone() || !contour->indices_coins()) return false;
  // A modified outline with no points is treated like a missing one. In both cases the corner
  // indices come from the zone's own contour, not from the modification.
  const t_polygone_3d* poly = zone_modifs_contour::Get_Polygone_Contour_modifie(*racine);
  if (!poly || poly->Count() == 0) poly = contour->polygone();
  pv_poly = t_polygone_3d::copie(*poly);
  pv_indices = t_liste_indice::copie(*contour->indices_coins());
  return true;
}

// The corner whose point is nearest to p_point (the later of equals).
int32_t coinLePlusProchePlan(const t_polygone_3d& p_poly, const t_liste_indice& p_indices, const t_vect3& p_point) {
  // The result is a position in p_indices, not an index into the polygon: with indices 0, 40, 95
  // and point 40 the nearest, it returns 1. It is -1 when no index falls inside the polygon.
  // Squared distances are compared, which gives the same order without a square root.
  int32_t meilleur = -1;
  float dMin = 0;
  for (int32_t j = 0; j < p_indices.Count(); ++j) {
    const int32_t k = p_indices.get_valeur(j);
    if (k < 0 || k >= p_poly.Count()) continue;
    const t_vect3 P = p_poly.get_element(k);
    const float d = (P[0] - p_point[0]) * (P[0] - p_point[0]) + (P[1] - p_point[1]) * (P[1] - p_point[1]) +
                    (P[2] - p_point[2]) * (P[2] - p_point[2]);
    // The test on meilleur accepts the first valid corner whatever its distance, since dMin starts
    // at 0 and would otherwise refuse nearly every candidate.
    if (meilleur < 0 || d <= dMin) meilleur = j, dMin = d;
  }
  return meilleur;
}

}  // namespace

// The battens' modified root outline with the root's corners; without a batten plan the
// mould's outline with its corner indices (empty without a mould).
void t_plan_de_coupe::calculerContoursMoule() {
  if (contourModifieLattesPlan(f_parent, f_PolygoneContourAvecNegatifLatte, f_IndicesCoinsContourAvecNegatifLatte))
    return;
  f_PolygoneContourAvecNegatifLatte = copieContourMoulePlan(f_parent);
  f_IndicesCoinsContourAvecNegatifLatte = copieCoinsMoulePlan(f_parent);
}

// The mould copies are stored first and stay as the result on each early return: no sleeve, no cam
// line in use, an empty cam line or outline, or a splice index past the end of the outline.
void t_plan_de_coupe::calculerContourSansNegatif() {
  f_PolygoneContourSansNegatifLatte = copieContourMoulePlan(f_parent);
  f_IndicesCoinsContourSansNegatifLatte = copieCoinsMoulePlan(f_parent);
  t_fourreau* fourreau = f_parent ? f_parent->fourreau() : nullptr;
  if (!fourreau || !fourreau->UseCamLine()) return;
  t_cams& cams = fourreau->cams();
  t_polygone_3d* cam = cams.Polygone3d();
  const t_polygone_3d F = *f_PolygoneContourSansNegatifLatte;
  const t_liste_indice coinsMoule = *f_IndicesCoinsContourSansNegatifLatte;
  const int32_t ip1 = cams.ip1(), ip2 = cams.ip2();
  if (!cam || cam->Count() == 0 || F.Count() == 0 || ip2 >= F.Count() || ip1 >= F.Count()) return;

  auto poly = std::make_unique<t_polygone_3d>();
  // The new outline is F up to ip2, the cam line, then F after ip1. With 100 points in F, ip2 =
  // 60, ip1 = 90 and 10 cam points, it keeps 0 to 60, puts the cam at 61 to 70 and moves F's 91 to
  // 99 to 71 to 79, giving 80 points.
  for (int32_t i = 0; i <= ip2; ++i) poly->ajouter(F.get_element(i));
  const int32_t premierCam = poly->Count();
  // The cam line is walked backwards because its first point is the tack end, as
  // calculerContourRacine uses it, while the outline reaches the head end first.
  for (int32_t i = cam->Count() - 1; i >= 0; --i) poly->ajouter(cam->get_element(i));
  const int32_t dernierCam = poly->Count() - 1;
  for (int32_t i = ip1 + 1; i < F.Count(); ++i) poly->ajouter(F.get_element(i));

  auto indices = std::make_unique<t_liste_indice>();
  indices->ajouter(0);
  // Only points up to ip2 keep their old index, so the mould's second corner is carried over only
  // when it lies before ip2. The list therefore has five corners with it and four without; in the
  // example above they are 0, that corner, 61, 70 and 79.
  if (coinsMoule.Count() > 1 && coinsMoule.get_valeur(1) < ip2) indices->ajouter(coinsMoule.get_valeur(1));
  indices->ajouter(premierCam);
  indices->ajouter(dernierCam);
  indices->ajouter(poly->Count() - 1);
  f_PolygoneContourSansNegatifLatte = std::move(poly);
  f_IndicesCoinsContourSansNegatifLatte = std::move(indices);
}

// The mould copies remain the result unless the fairing is in use, the batten plan supplies an
// outline with corners and the fairing margin has points. Only then is the outline rebuilt from
// the batten one.
void t_plan_de_coupe::calculerContourAvecFourreau() {
  f_PolygoneContourAvecFourreauSansNegatifLatte = copieContourMoulePlan(f_parent);
  f_IndicesCoinsContourAvecFourreauSansNegatifLatte = copieCoinsMoulePlan(f_parent);
  t_fourreau* fourreau = f_parent ? f_parent->fourreau() : nullptr;
  if (!fourreau || !fourreau->carenage().est_utilise()) return;
  std::unique_ptr<t_polygone_3d> B;
  std::unique_ptr<t_liste_indice> K;
  if (!contourModifieLattesPlan(f_parent, B, K)) return;
  t_polygone_3d* marge = fourreau->carenage().Polygone3dMargeFourreauSurMoule();
  if (!marge || marge->Count() == 0 || K->Count() == 0) return;
  // Both are positions in K: a is the corner nearest the margin's first point and b the one
  // nearest its last.
  const int32_t a = coinLePlusProchePlan(*B, *K, marge->get_element(0));
  const int32_t b = coinLePlusProchePlan(*B, *K, marge->get_element(marge->Count() - 1));

  auto poly = std::make_unique<t_polygone_3d>();
  auto indices = std::make_unique<t_liste_indice>();
  // The index is taken before the point is added, so it designates that very point.
  auto ajouterCoin = [&](const t_vect3& P) {
    indices->ajouter(poly->Count());
    poly->ajouter(P);
  };
  const int32_t nK = K->Count();
  int32_t j = 0;
  // Walks the outline edge by edge and, on reaching corner b, follows the margin from its last
  // point to its first, then resumes at corner a. With five corners, b = 2 and a = 3, the edge
  // between corners 2 and 3 is replaced, and the corners become 0, 1, 2, margin last, margin
  // first, 3, 4.
  while (j < nK - 1) {
    if (j == b) {
      ajouterCoin(marge->get_element(marge->Count() - 1));
      for (int32_t i = marge->Count() - 2; i > 0; --i) poly->ajouter(marge->get_element(i));
      if (marge->Count() > 1) ajouterCoin(marge->get_element(0));
      ajouterCoin(B->get_element(K->get_valeur(a)));
      // A corner a at or before b would walk the same corners again.
      if (a <= b) break;
      j = a;
      continue;
    }
    const int32_t deb = K->get_valeur(j), fin = K->get_valeur(j + 1);
    // Only the first edge adds its starting corner; for later edges it was already added as the
    // end of the previous edge or by the splice, and adding it again would duplicate the point.
    if (j == 0) ajouterCoin(B->get_element(deb));
    for (int32_t i = deb + 1; i < fin; ++i) poly->ajouter(B->get_element(i));
    ajouterCoin(B->get_element(fin));
    ++j;
  }
  f_PolygoneContourAvecFourreauSansNegatifLatte = std::move(poly);
  f_IndicesCoinsContourAvecFourreauSansNegatifLatte = std::move(indices);
}

// The plan keeps ownership here and in the five getters below. The pointer dies with invalider(),
// so an outline that must last has to be copied, as calculerContourRacine does.
t_polygone_3d* t_plan_de_coupe::PolygoneContourAvecNegatifLatte() {
  if (!f_PolygoneContourAvecNegatifLatte || !f_IndicesCoinsContourAvecNegatifLatte) calculerContoursMoule();
  return f_PolygoneContourAvecNegatifLatte.get();
}
t_liste_indice* t_plan_de_coupe::IndicesCoinsContourAvecNegatifLatte() {
  if (!f_PolygoneContourAvecNegatifLatte || !f_IndicesCoinsContourAvecNegatifLatte) calculerContoursMoule();
  return f_IndicesCoinsContourAvecNegatifLatte.get();
}
t_polygone_3d* t_plan_de_coupe::PolygoneContourSansNegatifLatte() {
  if (!f_PolygoneContourSansNegatifLatte || !f_IndicesCoinsContourSansNegatifLatte) calculerContourSansNegatif();
  return f_PolygoneContourSansNegatifLatte.get();
}
t_liste_indice* t_plan_de_coupe::IndicesCoinsContourSansNegatifLatte() {
  if (!f_PolygoneContourSansNegatifLatte || !f_IndicesCoinsContourSansNegatifLatte) calculerContourSansNegatif();
  return f_IndicesCoinsContourSansNegatifLatte.get();
}
t_polygone_3d* t_plan_de_coupe::PolygoneContourAvecFourreauSansNegatifLatte() {
  if (!f_PolygoneContourAvecFourreauSansNegatifLatte || !f_IndicesCoinsContourAvecFourreauSansNegatifLatte)
    calculerContourAvecFourreau();
  return f_PolygoneContourAvecFourreauSansNegatifLatte.get();
}
t_liste_indice* t_plan_de_coupe::IndicesCoinsContourAvecFourreauSansNegatifLatte() {
  if (!f_PolygoneContourAvecFourreauSansNegatifLatte || !f_IndicesCoinsContourAvecFourreauSansNegatifLatte)
    calculerContourAvecFourreau();
  return f_IndicesCoinsContourAvecFourreauSansNegatifLatte.get();
}

// The sleeve switch takes precedence over the negatives switch, and type 1 ignores the latter. All
// three outputs are replaced with objects the caller owns.
void t_plan_de_coupe::calculerContourRacine(std::unique_ptr<t_polygone_3d>& pv_coins,
                                            std::unique_ptr<t_liste_indice>& pv_indices,
                                            std::unique_ptr<t_polygone_3d>& pv_polygone) {
  const bool avecFourreau = f_useOutlineWithMastSleeve;
  t_polygone_3d* variante;
  t_liste_indice* indices;
  if (avecFourreau) {
    variante = PolygoneContourAvecFourreauSansNegatifLatte();
    indices = IndicesCoinsContourAvecFourreauSansNegatifLatte();
  } else if (f_type != 1 && f_useOutlineWithNegatives) {
    variante = PolygoneContourAvecNegatifLatte();
    indices = IndicesCoinsContourAvecNegatifLatte();
  } else {
    variante = PolygoneContourSansNegatifLatte();
    indices = IndicesCoinsContourSansNegatifLatte();
  }
  pv_polygone = t_polygone_3d::copie(*variante);
  pv_indices = t_liste_indice::copie(*indices);
  pv_coins = std::make_unique<t_polygone_3d>();

  if (avecFourreau) {
    // Here the corner points are read from the outline itself. An index outside the polygon is
    // skipped, so there can be fewer points than indices.
    for (int32_t i = 0; i < pv_indices->Count(); ++i) {
      const int32_t k = pv_indices->get_valeur(i);
      if (k >= 0 && k < pv_polygone->Count()) pv_coins->ajouter(pv_polygone->get_element(k));
    }
    return;
  }
  const t_skeleton* skeleton = f_parent ? f_parent->skeleton() : nullptr;
  // Without a skeleton the corner points stay empty, although the polygon and its indices are
  // already filled.
  if (!skeleton) return;
  const t_triangle t = skeleton->GetTriangle();
  // A cam line in use takes the place of the tack and the forward head point.
  t_vect3 amure = t.amure, drisse = t.drisse;
  t_fourreau* fourreau = f_parent->fourreau();
  if (fourreau && fourreau->UseCamLine()) {
    t_polygone_3d* cam = fourreau->cams().Polygone3d();
    if (cam && cam->Count() > 0) {
      amure = cam->get_element(0);
      drisse = cam->get_element(cam->Count() - 1);
    }
  }
  // The first corner is repeated at the end to close the loop, giving five points. The mode only
  // decides whether the loop starts at amure or at ecoute; the cyclic order is the same.
  if (skeleton->Mode_Profil_Sur_Bordure()) {
    for (const t_vect3& p : {amure, t.ecoute, t.corne, drisse, amure}) pv_coins->ajouter(p);
  } else {
    for (const t_vect3& p : {t.ecoute, t.corne, drisse, amure, t.ecoute}) pv_coins->ajouter(p);
  }
}

// ---- Invalidation

void t_plan_de_coupe::invalider() {
  f_IndicesCoinsContourAvecNegatifLatte.reset();
  f_IndicesCoinsContourSansNegatifLatte.reset();
  f_IndicesCoinsContourAvecFourreauSansNegatifLatte.reset();
  f_PolygoneContourAvecNegatifLatte.reset();
  f_PolygoneContourSansNegatifLatte.reset();
  f_PolygoneContourAvecFourreauSansNegatifLatte.reset();
  if (f_arbre_zones) f_arbre_zones->invaliderZone(INVALIDE_ALL, nullptr, PI_ALL);
  invaliderCommun();
}

// With false, only the plan's own caches are cleared and the zones keep their 3D representation.
// The outline variants survive either way.
void t_plan_de_coupe::invaliderRepresentation3d(bool p_invalider_childs) {
  if (p_invalider_childs && f_arbre_zones) f_arbre_zones->invaliderRepresentation3d();
  invaliderCommun();
}

int32_t t_plan_de_coupe::get_NbContourPatchInterne(const t_arbre_zones& p_zone, int32_t p_indiceCoutPatch) {
  return zone_panneaux::get_NbContourPatchInterne(p_zone, p_indiceCoutPatch);
}

void t_plan_de_coupe::CalculerContourPatchInterne(t_arbre_zones& p_zone, int32_t i) {
  zone_panneaux::CalculerContourPatchInterne(p_zone, i);
}

void t_plan_de_coupe::DecouperContourParCouture(t_arbre_zones& p_zone, t_couture& p_coutureFille,
                                                float p_demiRecouvrement, t_arbre_zones& p_zoneParent) {
  zone_panneaux::DecouperContourParCouture(p_zone, p_coutureFille, p_demiRecouvrement, p_zoneParent);
}

void t_plan_de_coupe::ConstruireContourZoneRefendue(t_arbre_zones& p_zone) {
  zone_panneaux::ConstruireContourZoneRefendue(p_zone);
}

// The two optional output pointers are passed on unchanged, null included.
std::unique_ptr<t_ImageBase> t_plan_de_coupe::PanneauDeveloppe(t_arbre_zones& p_zone,
                                                               const t_optionsPanneauDeveloppe& p_options,
                                                               std::unique_ptr<t_polygone_2d>* pv_polyDev,
                                                               std::unique_ptr<t_polygone_3d>* pv_polyDev3D) {
  return zone_panneaux::PanneauDeveloppe(p_zone, p_options, pv_polyDev, pv_polyDev3D);
}

float t_plan_de_coupe::LargeurPanneau(t_arbre_zones& p_zone, int32_t p_indicePanneau,
                                      t_reference_decoupe* p_reference, int32_t p_mode,
                                      const std::string& p_debugOutputFile) {
  return zone_panneaux::LargeurPanneau(p_zone, p_indicePanneau, p_reference, p_mode, p_debugOutputFile);
}

void t_plan_de_coupe::AjusterAngleCouture(t_arbre_zones& p_zone, int32_t p_indiceCouture,
                                          t_couture& p_couture, const T_BlocScriptDecoupe& p_BlocScript,
                                          t_reference_decoupe* p_reference,
                                          int32_t p_NbCouturesPoseesDansBloc, int32_t& pv_nbTours) {
  zone_panneaux::AjusterAngleCouture(p_zone, p_indiceCouture, p_couture, p_BlocScript, p_reference,
                                     p_NbCouturesPoseesDansBloc, pv_nbTours);
}

void t_plan_de_coupe::RedresserSPolaire(t_arbre_zones& p_zone, int32_t p_indiceCouture, t_courbe* p_courbe,
                                        t_couture* p_couture,
                                        bool p_panneauAvantPourCoutSimple_Ou_ADroitePourCoutFille,
                                        bool& pv_ok, float p_seuil, int32_t& pv_nbTours,
                                        bool p_rebuildChildElemsInZoneRefendueRecurseIfCoutureFille,
                                        bool& pv_coutureModifiee) {
  zone_panneaux::RedresserSPolaire(
      p_zone, p_indiceCouture, p_courbe, p_couture, p_panneauAvantPourCoutSimple_Ou_ADroitePourCoutFille,
      pv_ok, p_seuil, pv_nbTours, p_rebuildChildElemsInZoneRefendueRecurseIfCoutureFille, pv_coutureModifiee);
}

// This and the two seam rebuilds below go to couture_ops and use no state of the plan; the
// rebuilds return its result as it is.
void t_plan_de_coupe::CalculerPolygone3dCouture(t_couture& p_couture) { couture_ops::CalculerPolygone3d(p_couture); }

bool t_plan_de_coupe::reconstruireCouture(t_couture& p_couture, t_contour_zone* p_contour_zone) {
  return couture_ops::reconstruireCouture(p_couture, p_contour_zone);
}

bool t_plan_de_coupe::reconstruireCoutureSelonContraintes(t_couture& p_couture, t_contour_zone* p_contour_zone) {
  return couture_ops::reconstruireCoutureSelonContraintes(p_couture, p_contour_zone);
}

// Elements and flags are cleared together because a set flag beside a null element is a valid
// state, meaning built with no result. This goes further than ecrireOption, which marks the flat
// panels out of date but keeps the meshes. The outline variants and the old panel infos are not
// touched.
void t_plan_de_coupe::invaliderCommun() {
  f_liste_panneaux_aplat.reset();
  f_maillage_panneaux.reset();
  f_maillage_panneaux_tri.reset();
  f_maillage_patchesInternes.reset();
  f_maillage_patchesInternes_tri.reset();
  f_maillage_normales.reset();
  f_maillage_coutures.reset();
  f_maillage_tapes.reset();
  f_maillage_couturesFilles.reset();
  f_maillage_outline.reset();
  f_maillage_courbesStringSail.reset();
  f_maillage_lattesAPlat.reset();
  f_maillage_check_panel.reset();
  f_maillage_AdditionalPanels.reset();
  f_liste_panneaux_3d_calculee = false;
  f_liste_panneaux_3d_tri_calculee = false;
  f_liste_panneaux_aplat_ok = false;
  f_renumerotation_ok = false;
  f_maillage_check_panel_calcule = false;
  f_maillage_AdditionalPanels_calcule = false;
  f_maillage_coutures_ok = false;
  f_maillage_tapes_ok = false;
  f_maillage_couturesFilles_ok = false;
  f_maillage_outline_ok = false;
  f_maillage_courbesStringSail_ok = false;
  f_maillage_lattesAPlat_ok = false;
}

// The flag, not the pointer, tells whether the work is done. A null result, such as the one for a
// plan without a zone tree, is therefore kept too and not computed again on each read.
t_elt3d_complexe* t_plan_de_coupe::maillage_check_panel() {
  if (!f_maillage_check_panel_calcule) {
    f_maillage_check_panel =
        f_arbre_zones ? zone_panneaux::elt3d_complexe_diff_moule_panneaux(*f_arbre_zones) : nullptr;
    f_maillage_check_panel_calcule = true;
  }
  return f_maillage_check_panel.get();
}

// Drops the deviation mesh alone and leaves the other meshes and flat panels valid. The flag must
// go with it, or the getter would keep returning null. SetdistMouldPanelMax only stores its value
// and does not call this.
void t_plan_de_coupe::invaliderCouleurMaillageCheckPanel() {
  f_maillage_check_panel.reset();
  f_maillage_check_panel_calcule = false;
}
