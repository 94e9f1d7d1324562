// Seam ends that stop short of a corner of the plan or of another zone's seam end are
// snapped onto it; crossings of consecutive seams are undone and script seams that
// collapsed or doubled are dropped.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"

namespace {

// Outline corners are found where the outline turns by 20 degrees or more.
constexpr float kAngleCoinsSnap = 0.34906584f;
// Squared distance: corners less than 1e-5 apart are one corner.
constexpr double kDistCarreCoinDouble = 1e-10;
// A seam shorter than 1 mm between its ends has collapsed.
constexpr double kDistCarreCoutureEffondree = 1e-6;
// Start value of the search for the smallest squared distance; a candidate 1000 or more away
// cannot win.
constexpr double kDistCarreInitialeSnap = 1e6;
// A snap may not turn the seam by 45 degrees or more.
constexpr double kAngleMaxSnap = dbl::pi / 4;

// Four parallel lists: plane point, 3D point, seam-end flag, and the plane point in which
// direction the seam leaves its end.
struct t_pointsSnap {
  // Index k means the same candidate in all four lists. The direction point is read only when the
  // seam-end flag is set, so corners store zeros there.
  std::vector<t_vect2> pt2d;
  std::vector<t_vect3> pt3d;
  std::vector<bool> extremite;
  std::vector<t_vect2> ptDirection;

  void ajouter(const t_vect2& p2, const t_vect3& p3, bool p_extremite, const t_vect2& p_dir) {
    pt2d.push_back(p2);
    pt3d.push_back(p3);
    extremite.push_back(p_extremite);
    ptDirection.push_back(p_dir);
  }
  size_t Count() const { return pt2d.size(); }
};

// Adds the corners stored with the overlap, then those found by angle on the node's outline. The
// plane points are projected through p_projection, not through the node's own contour, so that
// candidates from different nodes can be compared in one plane.
void AjouterCoinsSnap(t_arbre_zones& p_noeud, t_contour_zone& p_projection, t_pointsSnap& p_snap) {
  t_contour_zone* contourNoeud = p_noeud.contour_Non_Flat_zone();
  if (!contourNoeud) return;
  const t_polygone_3d* coinsRecou = contourNoeud->coinsAvecRecou();
  if (coinsRecou)
    for (int32_t i = 0; i < coinsRecou->Count(); ++i) {
      const t_vect3 c = coinsRecou->get_element(i);
      p_snap.ajouter(p_projection.Projeter_Point3d_Sur_PlanRef(c), c, false, {0, 0});
    }
  if (!contourNoeud->polygone()) return;
  t_liste_vect3 coins;
  contourNoeud->polygone()->RechercherCoinsPoly(&coins, nullptr, kAngleCoinsSnap, /*p_contourFerme=*/true,
                                                /*p_doublonsPossibles=*/false, nullptr);
  for (int32_t i = 0; i < coins.Count(); ++i) {
    const t_vect3 c = coins.get_element(i);
    bool deja = false;
    // The test covers everything collected so far, seam ends of nodes visited earlier included. A
    // corner lying on such an end is not added, and the point goes on being treated as a seam end.
    for (const t_vect3& q : p_snap.pt3d)
      if (dbl::norm2(dbl::of(c) - dbl::of(q)) < kDistCarreCoinDouble) {
        deja = true;
        break;
      }
    if (!deja) p_snap.ajouter(p_projection.Projeter_Point3d_Sur_PlanRef(c), c, false, {0, 0});
  }
}

void AjouterExtremitesCoutureSnap(t_couture& p_couture, t_contour_zone& p_projection, t_pointsSnap& p_snap) {
  const t_polygone_3d& P = p_couture.polygone3d();
  const int32_t n = P.Count();
  if (n < 2) return;
  const t_vect3 debut = P.get_element(0), fin = P.get_element(n - 1);
  // Coincident points are skipped, since a doubled end point would give a direction of zero
  // length.
  const t_vect3 apresDebut = P.PointSuivantNonConfondu(0, false, false);
  const t_vect3 avantFin = P.PointPrecedentNonConfondu(n - 1, false, false);
  p_snap.ajouter(p_projection.Projeter_Point3d_Sur_PlanRef(debut), debut, true,
                 p_projection.Projeter_Point3d_Sur_PlanRef(apresDebut));
  p_snap.ajouter(p_projection.Projeter_Point3d_Sur_PlanRef(fin), fin, true,
                 p_projection.Projeter_Point3d_Sur_PlanRef(avantFin));
}

// Visits the node, its branches, then its layers.
template <class F>
void ParcourirArbreSnap(t_arbre_zones* p_noeud, F&& p_visite) {
  if (!p_noeud) return;
  p_visite(*p_noeud);
  // The branches are visited only under a splitting seam, while layers are visited with or without
  // one.
  if (p_noeud->couture_fille()) {
    ParcourirArbreSnap(p_noeud->branche_a(), p_visite);
    ParcourirArbreSnap(p_noeud->branche_b(), p_visite);
  }
  if (t_Liste_arbre_zones* layers = p_noeud->Layers())
    for (int32_t i = 0; i < layers->Count(); ++i) ParcourirArbreSnap(layers->get_element(i), p_visite);
}

// Starting from the root of the plan brings in the corners and seams of neighbouring and enclosing
// zones; a zone without a plan starts from itself.
t_arbre_zones* RacinePlan(t_arbre_zones& p_zone) {
  if (p_zone.parent() && p_zone.parent()->arbre_zones()) return p_zone.parent()->arbre_zones();
  return &p_zone;
}

// The nearest snap point inside the box around p_extremite whose use keeps the seam within
// 45 degrees of its direction; -1 when none.
int32_t ChercherPointSnap(const t_pointsSnap& p_snap, const t_vect3& p_extremite, double p_seuil,
                          const dbl::V2& p_directionCouture, const t_vect2& p_autreExtremite, bool p_debut) {
  int32_t meilleur = -1;
  double distMin = kDistCarreInitialeSnap;
  for (size_t k = 0; k < p_snap.Count(); ++k) {
    const t_vect3& S = p_snap.pt3d[k];
    // The box is tested per axis, so its corners reach beyond the threshold: with 0.1, a point off
    // by 0.09 on each axis is accepted although it is 0.156 away.
    if (std::fabs(S[0] - p_extremite[0]) >= p_seuil || std::fabs(S[1] - p_extremite[1]) >= p_seuil ||
        std::fabs(S[2] - p_extremite[2]) >= p_seuil)
      continue;
    const double d2 = dbl::norm2(dbl::of(S) - dbl::of(p_extremite));
    // At equal distance the candidate found first stays.
    if (d2 >= distMin) continue;
    // Both forms run from the start of the seam to its end, like p_directionCouture, whichever end
    // is being moved. Without this swap the angle at one of the ends would be off by half a turn.
    const dbl::V2 dirCandidat = p_debut ? dbl::of(p_autreExtremite) - dbl::of(p_snap.pt2d[k])
                                        : dbl::of(p_snap.pt2d[k]) - dbl::of(p_autreExtremite);
    if (std::fabs(dbl::signed_angle(p_directionCouture, dirCandidat)) >= kAngleMaxSnap) continue;
    meilleur = int32_t(k);
    distMin = d2;
  }
  return meilleur;
}

// A corner lands on its projection on the outline; a seam end half-way between itself and
// where its own line meets this zone's outline.
t_vect2 NouvelleExtremiteSnap(const t_pointsSnap& p_snap, int32_t k, const t_polygone_2d& p_contour) {
  const t_vect2 S = p_snap.pt2d[size_t(k)];
  t_vect2 projete{};
  if (p_snap.extremite[size_t(k)]) {
    // The direction runs from the end of the other seam into that seam, and the line through it is
    // cut with this zone's outline.
    const t_vect2 dir = dbl::single(dbl::of(p_snap.ptDirection[size_t(k)]) - dbl::of(S));
    t_res_idpoly res;
    IntersectionDroitePolyDeuxPlusProches(p_contour, S, dir, res);
    if (res.nombre >= 1) {
      t_vect2 X = res.point[0];
      // Takes the nearer of the two hits, as their order in the result is not relied on.
      if (res.nombre >= 2 &&
          dbl::norm2(dbl::of(res.point[1]) - dbl::of(S)) < dbl::norm2(dbl::of(res.point[0]) - dbl::of(S)))
        X = res.point[1];
      // With S at (1, 0) and the hit at (1.02, 0) the new end is (1.01, 0).
      return dbl::single(0.5 * (dbl::of(S) + dbl::of(X)));
    }
  }
  // Corners come here, and so do seam ends whose line misses the outline.
  ProjeterPointSurPoly(S, p_contour, projete);
  return projete;
}

// Snaps the two ends of one seam; returns whether it moved and the snap points used.
bool SnapperExtremites(t_couture& p_couture, const t_pointsSnap& p_snap, double p_seuil, bool p_debut, bool p_fin,
                       const t_polygone_2d& p_contour, int32_t& pv_kDebut, int32_t& pv_kFin) {
  // An index stays -1 when its end was not asked for or found no snap point, and the caller skips
  // it.
  pv_kDebut = pv_kFin = -1;
  if (!p_couture.f_courbe) return false;
  bool bouge = false;
  t_courbe& C = *p_couture.f_courbe;
  if (p_debut) {
    const t_polygone_3d& P = p_couture.polygone3d();
    if (P.Count() >= 2) {
      const t_vect2 c0 = C.get_point_controle(kIdPointDebut), c2 = C.get_point_controle(kIdPointFin);
      pv_kDebut = ChercherPointSnap(p_snap, P.get_element(0), p_seuil, dbl::of(c2) - dbl::of(c0), c2, true);
      if (pv_kDebut >= 0) {
        C.set_point_controle(kIdPointDebut, NouvelleExtremiteSnap(p_snap, pv_kDebut, p_contour));
        // The polyline still shows the old start; invalidating it matters here because the end is
        // handled next from a fresh call to polygone3d.
        p_couture.invaliderCouture();
        bouge = true;
      }
    }
  }
  if (p_fin) {
    const t_polygone_3d& P = p_couture.polygone3d();
    if (P.Count() >= 2) {
      // Read again because the start may just have moved: the 45 degree limit for the end applies
      // to the already corrected direction.
      const t_vect2 c0 = C.get_point_controle(kIdPointDebut), c2 = C.get_point_controle(kIdPointFin);
      pv_kFin = ChercherPointSnap(p_snap, P.get_element(P.Count() - 1), p_seuil, dbl::of(c2) - dbl::of(c0), c0,
                                  false);
      if (pv_kFin >= 0) {
        C.set_point_controle(kIdPointFin, NouvelleExtremiteSnap(p_snap, pv_kFin, p_contour));
        p_couture.invaliderCouture();
        bouge = true;
      }
    }
  }
  return bouge;
}

// Solves A + t r = C + u s. For A (0, 0), B (2, 0), C (1, -1), D (1, 1) the determinant is 4 and
// both t and u are 0.5, so X is (1, 0).
bool CroisementSegmentsSnap(const dbl::V2& A, const dbl::V2& B, const dbl::V2& C, const dbl::V2& D, dbl::V2& pv_X) {
  const dbl::V2 r = B - A, s = D - C;
  const double den = dbl::cross(r, s);
  // Parallel segments count as not crossing, even when they overlap on one line.
  if (den == 0) return false;
  const double t = dbl::cross(C - A, s) / den, u = dbl::cross(C - A, r) / den;
  // The bounds are included, so segments that merely touch at an end do cross.
  if (t < 0 || t > 1 || u < 0 || u > 1) return false;
  pv_X = A + t * r;
  return true;
}

// Seam i + 1 takes the end of seam i nearest their crossing.
void DefaireCroisementsConsecutifs(t_arbre_zones& p_zone) {
  for (int32_t i = 0; i + 1 < p_zone.NbCoutures(); ++i) {
    t_couture* c1 = p_zone.get_couture(i);
    t_couture* c2 = p_zone.get_couture(i + 1);
    if (!c1 || !c2 || !c1->f_courbe || !c2->f_courbe) continue;
    // The test uses the straight lines between the control points, not the curves of the seams.
    const t_vect2 A = c1->f_courbe->get_point_controle(kIdPointDebut);
    const t_vect2 B = c1->f_courbe->get_point_controle(kIdPointFin);
    const t_vect2 C = c2->f_courbe->get_point_controle(kIdPointDebut);
    const t_vect2 D = c2->f_courbe->get_point_controle(kIdPointFin);
    dbl::V2 X;
    if (!CroisementSegmentsSnap(dbl::of(A), dbl::of(B), dbl::of(C), dbl::of(D), X)) continue;
    // Finds which end of the second seam faces the start of the first, so that two seams drawn in
    // opposite directions are still matched correctly.
    const int32_t idProche = dbl::norm2(dbl::of(A) - dbl::of(C)) <= dbl::norm2(dbl::of(A) - dbl::of(D))
                                 ? kIdPointDebut
                                 : kIdPointFin;
    const int32_t idAutre = idProche == kIdPointDebut ? kIdPointFin : kIdPointDebut;
    // With A (0, 0), B (10, 0), C (0, 1) and D (3, -1) the crossing is at (1.5, 0), nearer to A. C
    // faces A, so the second seam now starts at A and the two meet there. The next round then
    // compares this changed seam with the one after it.
    if (dbl::norm2(dbl::of(A) - X) < dbl::norm2(dbl::of(B) - X))
      c2->f_courbe->set_point_controle(idProche, A);
    else
      c2->f_courbe->set_point_controle(idAutre, B);
    c2->invaliderCouture();
  }
}

// A seam without settings of its own lets both ends move.
bool AjusterExtremitesSelonFSI(const t_couture& p_couture, bool p_fin) {
  const t_additionalSeamFSISettings* fsi = p_couture.f_additionalSeamFSISettings.get();
  return !fsi || (p_fin ? fsi->f_AdjustSeamEndFSI : fsi->f_AdjustSeamStartFSI);
}

}  // namespace

void zone_coutures::AdjustSeamLimits(t_arbre_zones& p_zone, bool p_checkNonCroisement, int32_t p_forced,
                                     float p_forcedThreshold, t_arbre_zones* p_arbreRef) {
  // Any value from 0 up forces the adjustment and brings in p_forcedThreshold; a negative one
  // leaves the decision and the threshold to the zone's settings.
  const bool force = p_forced >= 0;
  if (!p_zone.f_reglages.f_adjustSeamStart && !p_zone.f_reglages.f_adjustSeamEnd && !force) return;
  t_contour_zone* contourZone = p_zone.contour_Non_Flat_zone();
  if (!contourZone || !contourZone->polygone_projete()) return;
  const double seuil = force ? p_forcedThreshold : p_zone.f_reglages.f_SeamAdjustementThreshold;

  // With a reference tree the candidates come from that tree and are projected through its
  // contour, while the ends still land on the outline of p_zone.
  t_arbre_zones& zoneProjection = p_arbreRef ? *p_arbreRef : p_zone;
  t_contour_zone* projection = zoneProjection.contour_Non_Flat_zone();
  if (!projection) return;
  const t_polygone_2d& contour2d = *contourZone->polygone_projete();

  t_pointsSnap snap;
  ParcourirArbreSnap(RacinePlan(zoneProjection), [&](t_arbre_zones& noeud) {
    AjouterCoinsSnap(noeud, *projection, snap);
    // The corners of the zone itself are candidates, but its seams are held back: otherwise each
    // would find its own ends at distance zero. They join the list one at a time in the loop
    // below.
    if (&noeud == &p_zone && !p_arbreRef) return;
    for (int32_t i = 0; i < noeud.NbCoutures(); ++i)
      if (t_couture* c = noeud.get_couture(i)) AjouterExtremitesCoutureSnap(*c, *projection, snap);
  });

  // One flag per snap point, in step with the lists of snap.
  std::vector<bool> snapUtilise(snap.Count(), false);
  std::vector<bool> marquee(size_t(p_zone.NbCoutures()), false);
  for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) {
    t_couture* c = p_zone.get_couture(i);
    if (!c) continue;
    const bool debut = p_zone.f_reglages.f_adjustSeamStart || (force && AjusterExtremitesSelonFSI(*c, false));
    const bool fin = p_zone.f_reglages.f_adjustSeamEnd || (force && AjusterExtremitesSelonFSI(*c, true));
    int32_t kDebut = -1, kFin = -1;
    const bool bouge = SnapperExtremites(*c, snap, seuil, debut, fin, contour2d, kDebut, kFin);
    for (int32_t k : {kDebut, kFin}) {
      if (k < 0) continue;
      // The second use of a snap point marks the seam, be it by a later seam or by the other end
      // of the same one. The mark alone removes nothing; the script condition further down
      // decides.
      if (snapUtilise[size_t(k)]) marquee[size_t(i)] = true;
      snapUtilise[size_t(k)] = true;
    }
    if (c->f_courbe && dbl::norm2(dbl::of(c->f_courbe->get_point_controle(kIdPointDebut)) -
                                  dbl::of(c->f_courbe->get_point_controle(kIdPointFin))) <
                           kDistCarreCoutureEffondree)
      marquee[size_t(i)] = true;
    // With a reference tree the seam is neither rebuilt here nor offered to the seams after it.
    if (p_arbreRef) continue;
    // Rebuilding comes before the ends are recorded, so that later seams snap to the new position.
    // The flags then grow with the list, as the next search may return one of the added indices.
    if (bouge) c->reconstruireCouture(contourZone);
    AjouterExtremitesCoutureSnap(*c, *projection, snap);
    snapUtilise.resize(snap.Count(), false);
  }

  // Runs after the snapping, which moves the control points it compares and may itself cause or
  // undo a crossing.
  if (p_checkNonCroisement) DefaireCroisementsConsecutifs(p_zone);

  // The splitting seam is adjusted last, with a candidate list of its own. Unlike the first list
  // it takes corners from this zone only, but it includes the splitting seams of other nodes.
  if (p_zone.f_couture_fille && (force || p_zone.f_reglages.f_adjustSeamStart || p_zone.f_reglages.f_adjustSeamEnd)) {
    t_pointsSnap snapFille;
    AjouterCoinsSnap(p_zone, *projection, snapFille);
    ParcourirArbreSnap(RacinePlan(p_zone), [&](t_arbre_zones& noeud) {
      // Leaves out the zone's own seams and, with them, the splitting seam being moved, which
      // would otherwise snap to itself.
      if (&noeud == &p_zone) return;
      for (int32_t i = 0; i < noeud.NbCoutures(); ++i)
        if (t_couture* c = noeud.get_couture(i)) AjouterExtremitesCoutureSnap(*c, *projection, snapFille);
      if (noeud.couture_fille()) AjouterExtremitesCoutureSnap(*noeud.couture_fille(), *projection, snapFille);
    });
    int32_t kDebut = -1, kFin = -1;
    // Both ends are tried here even when only one of the two settings is on.
    SnapperExtremites(*p_zone.f_couture_fille, snapFille, seuil, /*p_debut=*/true, /*p_fin=*/true, contour2d, kDebut,
                      kFin);
    if (!p_arbreRef) {
      p_zone.f_couture_fille->reconstruireCouture(contourZone);
      p_zone.invaliderZone(INVALIDE_COUTURES, p_zone.f_couture_fille.get(), PI_ALL);
      // The branches follow the moved splitting seam.
      zone_reconstruction::reconstruireZone(p_zone, INVALIDE_COUTURES, true, MR_ALL, p_zone.f_couture_fille.get(), true,
                                            false, nullptr);
    }
  }

  bool unemarquee = false;
  for (bool m : marquee) unemarquee = unemarquee || m;
  if (unemarquee && p_zone.liste_infosPanneaux()) {
    // The panel infos are copied before seams are removed and written back by index afterwards.
    std::unique_ptr<t_listeInfoPanneau> copieInfos = t_listeInfoPanneau::copie(*p_zone.liste_infosPanneaux());
    // Goes backwards so that a removal does not shift the indices still to be examined. Marked
    // seams that did not come from a script stay.
    for (int32_t i = int32_t(marquee.size()) - 1; i >= 0; --i)
      if (marquee[size_t(i)] && p_zone.get_couture(i) && p_zone.get_couture(i)->f_CreeFromScript)
        p_zone.retirer_couture(i, true);
    // The two lists may differ in length after the removals, so only the common part is restored.
    const int32_t n = std::min(p_zone.liste_infosPanneaux()->Count(), copieInfos->Count());
    for (int32_t p = 0; p < n; ++p)
      if (t_infoPanneau* info = p_zone.liste_infosPanneaux()->get_InfoPanneau(p))
        if (const t_infoPanneau* source = copieInfos->get_InfoPanneau(p)) info->CopyFromPartiel(*source, false);
  }

  // With a reference tree the control points have moved but the seam list is not rebuilt here, nor
  // the zone invalidated.
  if (p_arbreRef) return;
  if (p_zone.f_donneesCoutures.f_coutures) p_zone.f_donneesCoutures.f_coutures->reconstruireListeCoutures(contourZone);
  p_zone.invaliderZone(INVALIDE_COUTURES, nullptr, PI_LOCAL);
}

// Handles the zone before its branches and layers, so that these snap to seams of the parent that
// are already adjusted. The branch pointers are read after the call, since moving the splitting
// seam rebuilds the zone.
void zone_coutures::AdjustSeamLimitsRecurse(t_arbre_zones& p_zone, bool p_checkNonCroisement, int32_t p_forced,
                                            float p_forcedThreshold, t_arbre_zones* p_arbreRef) {
  zone_coutures::AdjustSeamLimits(p_zone, p_checkNonCroisement, p_forced, p_forcedThreshold, p_arbreRef);
  if (p_zone.f_couture_fille) {
    if (p_zone.f_branche_a)
      zone_coutures::AdjustSeamLimitsRecurse(*p_zone.f_branche_a, p_checkNonCroisement, p_forced, p_forcedThreshold,
                                             p_arbreRef);
    if (p_zone.f_branche_b)
      zone_coutures::AdjustSeamLimitsRecurse(*p_zone.f_branche_b, p_checkNonCroisement, p_forced, p_forcedThreshold,
                                             p_arbreRef);
  }
  if (p_zone.f_layers)
    for (int32_t i = 0; i < p_zone.f_layers->Count(); ++i)
      zone_coutures::AdjustSeamLimitsRecurse(*p_zone.f_layers->get_element(i), p_checkNonCroisement, p_forced,
                                             p_forcedThreshold, p_arbreRef);
}
