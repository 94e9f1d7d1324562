// Cutting a zone into its two branches along its zone seam, and joining them again.

#include "sail/seams/ke_zones_couper.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/rw_modifContour.h"
#include "scene/filaire3d.h"

namespace {

// Below this distance a seam end and an outline point count as the same point, which keeps a
// branch from holding both.
constexpr float kToleranceExtremiteBranche = 1e-5f;

// The corner list without its closing index, descending, from the first index not above p_s.
t_liste_indice CoinsDescendantsDepuis(const t_liste_indice& p_liste, int32_t p_s) {
  t_liste_indice copie;
  copie.transfererFrom(p_liste);
  // The closing index stands for the same point as index 0 and would list that corner twice. For
  // corners 0, 3, 6, 9 of a 10-point closed outline and p_s = 4, the result is 3, 0, 6, the order
  // in which the walk meets them.
  if (copie.Count() > 0) copie.supprimer_element(copie.Count() - 1);
  TrierListeIndiceAPartirDe(copie, p_s, /*p_ordreCroissant=*/false);
  return copie;
}

// Makes the first and last points of a branch corners, since the seam ends there: 2, 5 with last
// index 7 becomes 0, 2, 5, 7. With p_dernier 0 the list is just 0.
void CompleterCoinsBranche(t_liste_indice& p_coins, int32_t p_dernier) {
  if (p_coins.Count() == 0) p_coins.ajouter(0);
  if (p_coins.premier() != 0) p_coins.inserer(0, 0);
  if (p_coins.dernier() != p_dernier) p_coins.ajouter(p_dernier);
}

std::unique_ptr<t_polygone_3d> PointsAuxIndicesBranche(const t_polygone_3d& p_poly, const t_liste_indice& p_indices) {
  auto coins = std::make_unique<t_polygone_3d>();
  for (int32_t i = 0; i < p_indices.Count(); ++i) coins->ajouter(p_poly.get_element(p_indices.get_valeur(i)));
  return coins;
}

// The index names the segment from that point to the next, so the closing point is excluded: 10
// points allow 0 to 8.
bool ExtremiteSurContour(int32_t p_indice, int32_t p_nbPoints) { return p_indice >= 0 && p_indice < p_nbPoints - 1; }

}  // namespace

std::unique_ptr<t_polygone_3d> t_contourBranche::coins() const {
  return PointsAuxIndicesBranche(*polygone, *indices_coins);
}
std::unique_ptr<t_polygone_3d> t_contourBranche::coinsAvecRecou() const {
  return PointsAuxIndicesBranche(*polygone, *indices_coinsAvecRecou);
}

// Builds one branch by walking the outline in descending order from p_s to p_t, with the seam ends
// S and E around it. On a square with points 0 to 4, s = 2 and t = 0 give S, V2, V1, E; swapping
// the ends gives the other branch with V0 and V3. The two walks share no outline point.
t_contourBranche ParcourirContourBranche(const t_vect3& p_S, int32_t p_s, const t_vect3& p_E, int32_t p_t,
                                         const t_polygone_3d& p_V, const t_liste_indice& p_C,
                                         const t_liste_indice* p_R) {
  const int32_t n = p_V.Count();
  if (!ExtremiteSurContour(p_s, n) || !ExtremiteSurContour(p_t, n))
    throw std::logic_error("Zone seam ends off the zone outline (segments " + std::to_string(p_s) + ", " +
                           std::to_string(p_t) + " of " + std::to_string(n - 1) + ")");
  const t_liste_indice C = CoinsDescendantsDepuis(p_C, p_s);
  const t_liste_indice R = CoinsDescendantsDepuis(p_R ? *p_R : p_C, p_s);

  t_contourBranche res;
  res.polygone = std::make_unique<t_polygone_3d>();
  res.indices_coins = std::make_unique<t_liste_indice>();
  res.indices_coinsAvecRecou = std::make_unique<t_liste_indice>();
  t_polygone_3d& Q = *res.polygone;
  // The walk adds V[p_s] first, so S is left out when it falls on that point.
  if (!points_confondus_3d(p_S, p_V.get_element(p_s), kToleranceExtremiteBranche)) Q.ajouter(p_S);
  // dernier starts at p_t so that E still has a point to be compared with when both ends are on
  // one segment and the loop does not run.
  int32_t e = p_s, dernier = p_t, kC = 0, kR = 0;
  while (e != p_t) {
    Q.ajouter(p_V.get_element(e));
    // One cursor is enough because the corners are sorted in walk order. What is stored is the
    // point's index in the branch, not in the outline.
    if (kC < C.Count() && C.get_valeur(kC) == e) res.indices_coins->ajouter(Q.Count() - 1), ++kC;
    if (kR < R.Count() && R.get_valeur(kR) == e) res.indices_coinsAvecRecou->ajouter(Q.Count() - 1), ++kR;
    dernier = e;
    // Wraps to n - 2 because n - 1 repeats point 0: with 10 points, 8 follows 0.
    if (--e < 0) e = n - 2;
  }
  if (!points_confondus_3d(p_E, p_V.get_element(dernier), kToleranceExtremiteBranche)) Q.ajouter(p_E);
  // Both ends on one outline point: the branch keeps that point rather than none.
  if (Q.Count() == 0) Q.ajouter(p_S);
  // Done before closing, while the last point is still the seam end; the closing index is added
  // separately at the end.
  CompleterCoinsBranche(*res.indices_coins, Q.Count() - 1);
  CompleterCoinsBranche(*res.indices_coinsAvecRecou, Q.Count() - 1);
  Q.fermer();
  if (Q.Count() == 1) {
    // A branch still holding a single point gets a second one, whichever of the two outline points
    // is farther from it. If it sits on V[p_s], that is V[p_t].
    const t_vect3 Vs = p_V.get_element(p_s), Vt = p_V.get_element(p_t), q = Q.premier();
    Q.ajouter(distance_carre_3d(q, Vs) > distance_carre_3d(q, Vt) ? Vs : Vt);
  }
  // The corner lists end on the closing index, the form CoinsDescendantsDepuis expects, so the
  // branch can itself be cut later.
  res.indices_coins->ajouter(Q.Count() - 1);
  res.indices_coinsAvecRecou->ajouter(Q.Count() - 1);
  return res;
}

// Works in a fixed order: check the seam, take it, compute both outlines, fill or create the
// branches, cut them along the seam, then rebuild. A null p_couture cuts again along the zone seam
// already held.
void zone_reconstruction::Couper_Zone(t_arbre_zones& p_zone, std::unique_ptr<t_couture> p_couture, float p_recou,
                                      bool p_rebuildChildElemsInZoneRefendueRecurse) {
  const t_couture* candidate = p_couture ? p_couture.get() : p_zone.f_couture_fille.get();
  if (!candidate) throw std::logic_error("A zone is cut by a zone seam");
  t_contour_zone& C = *p_zone.contour();
  // Checked before the zone takes the seam, so that a refused seam leaves the zone as it was.
  if (!C.polygone() || !C.indices_coins() || !ExtremiteSurContour(candidate->f_ip1, C.polygone()->Count()) ||
      !ExtremiteSurContour(candidate->f_ip2, C.polygone()->Count()))
    throw std::logic_error("Zone seam ends off the zone outline");
  // Moving the pointer frees any earlier zone seam but does not move the seam object itself.
  if (p_couture) p_zone.f_couture_fille = std::move(p_couture);
  t_couture& couture = *p_zone.f_couture_fille;
  p_zone.f_donneesContour.f_contour_zone->f_recou_zone = p_recou;
  couture.f_recouvrement = p_recou;

  const t_vect3 S = couture_ops::PDebut(couture), E = couture_ops::PFin(couture);
  // The same walk with the seam ends exchanged gives the second branch. Both are computed from the
  // zone's outline before any branch is changed.
  t_contourBranche parcours[2] = {
      ParcourirContourBranche(S, couture.f_ip1, E, couture.f_ip2, *C.polygone(), *C.indices_coins(),
                              C.indices_coinsAvecRecou()),
      ParcourirContourBranche(E, couture.f_ip2, S, couture.f_ip1, *C.polygone(), *C.indices_coins(),
                              C.indices_coinsAvecRecou())};
  std::unique_ptr<t_arbre_zones>* branches[2] = {&p_zone.f_branche_a, &p_zone.f_branche_b};
  for (int32_t k = 0; k < 2; ++k) {
    t_contourBranche& w = parcours[k];
    std::unique_ptr<t_arbre_zones>& branche = *branches[k];
    // An existing branch is refilled rather than replaced, so pointers to it and its other
    // settings stay.
    if (branche) {
      t_contour_zone& Cb = *branche->f_donneesContour.f_contour_zone;
      Cb.FreeAndNilPolyAndIndices();
      Cb.FreeAndNilCoinAndIndiceAvecRecou();
      // The corner points are read from the polygon and index lists, so they must be made before
      // those are moved away below.
      Cb.f_coins = w.coins();
      Cb.f_coinsAvecRecou = w.coinsAvecRecou();
      Cb.f_polygone = std::move(w.polygone);
      Cb.f_indices_coins = std::move(w.indices_coins);
      Cb.f_indices_coinsAvecRecou = std::move(w.indices_coinsAvecRecou);
      branche->invaliderZone(INVALIDE_ALL, nullptr, PI_ALL);
    } else {
      // Made as locals first: argument evaluation order is not fixed, and w must not lose its
      // polygon before its corners are read.
      auto coins = w.coins();
      auto coinsAvecRecou = w.coinsAvecRecou();
      branche = std::make_unique<t_arbre_zones>(std::move(coins), std::move(w.indices_coins), std::move(w.polygone),
                                                p_zone.f_parent, std::move(coinsAvecRecou),
                                                std::move(w.indices_coinsAvecRecou));
      branche->f_reglages.f_SurfaceReferenceType = p_zone.f_reglages.f_SurfaceReferenceType;
      branche->f_donneesContour.f_coutures_modifs_contour = std::make_unique<t_liste_modifContour>();
    }
  }
  for (t_arbre_zones* branche : {p_zone.f_branche_a.get(), p_zone.f_branche_b.get()}) {
    branche->SetParentZoneRefendue(p_zone.f_ParentZoneRefendue || p_zone.f_ZoneRefendue);
    // A split-zone reference already held by this zone is passed on unchanged; only without one
    // does the zone name itself. Nested cuts thus keep pointing to the outermost zone.
    if (p_zone.f_ParentZoneRefendue) branche->SetRefParentZoneRefendue(p_zone.f_RefParentZoneRefendue);
    else if (p_zone.f_ZoneRefendue) branche->SetRefParentZoneRefendue(&p_zone);
  }
  // Names grow with each cut: Z gives Z_A and Z_B, and cutting Z_A gives Z_A_A and Z_A_B.
  p_zone.f_branche_a->f_identificateurZone = p_zone.f_identificateurZone + "_A";
  p_zone.f_branche_b->f_identificateurZone = p_zone.f_identificateurZone + "_B";
  // Each branch gets half of the overlap, so 0.04 gives 0.02 per side. Both are cut before either
  // is rebuilt.
  for (t_arbre_zones* branche : {p_zone.f_branche_a.get(), p_zone.f_branche_b.get()})
    p_zone.f_parent->DecouperContourParCouture(*branche, couture, p_recou / 2, p_zone);
  for (t_arbre_zones* branche : {p_zone.f_branche_a.get(), p_zone.f_branche_b.get()}) {
    branche->invaliderZone(INVALIDE_ALL, nullptr, PI_ALL);
    zone_reconstruction::reconstruireZone(*branche, INVALIDE_ALL, false, MR_ALL, nullptr,
                                          p_rebuildChildElemsInZoneRefendueRecurse, false, nullptr);
  }
}

// Merges no outlines: it drops the branches with everything they own, then the zone seam, and
// marks the zone invalid. Rebuilding is left to the caller, and pointers into the branches or the
// seam are dangling afterwards.
void zone_reconstruction::Coller_Zones(t_arbre_zones& p_zone) {
  p_zone.f_branche_a.reset();
  p_zone.f_branche_b.reset();
  p_zone.f_couture_fille.reset();
  p_zone.f_cacheAffichage.f_visuMailles_shift.reset();
  p_zone.invaliderZone(INVALIDE_ALL, nullptr, PI_ALL);
}

// Gives the zone its own deep copy of the source outline; parts that are null in the source become
// null here. The two zones must be different, because the old outline is freed before the source
// is read.
void zone_reconstruction::RecopierContourDepuisZone(t_arbre_zones& p_zone, t_arbre_zones& p_source) {
  t_contour_zone& source = *p_source.contour();
  t_contour_zone& C = *p_zone.f_donneesContour.f_contour_zone;
  C.FreeAndNilPolyAndIndices();
  C.FreeAndNilCoinAndIndiceAvecRecou();
  auto copiePoly = [](const t_polygone_3d* p) { return p ? std::make_unique<t_polygone_3d>(*p) : nullptr; };
  auto copieIndices = [](const t_liste_indice* l) { return l ? t_liste_indice::copie(*l) : nullptr; };
  C.f_coins = copiePoly(source.coins());
  C.f_polygone = copiePoly(source.polygone());
  C.f_indices_coins = copieIndices(source.indices_coins());
  C.f_coinsAvecRecou = copiePoly(source.coinsAvecRecou());
  C.f_indices_coinsAvecRecou = copieIndices(source.indices_coinsAvecRecou());
  p_zone.invaliderZone(INVALIDE_ALL, nullptr, PI_ALL);
}
