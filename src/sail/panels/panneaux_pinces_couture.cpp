// The flat edges on either side of each seam of a zone and their dart curves.

#include <cmath>
#include <exception>
#include <memory>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/rw_bezier.h"
#include "geometry/unit_spline.h"
#include "sail/flat/image_base.h"
#include "sail/flat/image_base_canvas.h"
#include "sail/panels/panneau_developpe.h"
#include "sail/panels/panneaux_pinces.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"

namespace {

// The points 0..p_n-1 of a closed outline (p_point(i)) from p_i1 to p_i2 in the direction
// that passes p_iMid, repeated points within 1e-5 dropped.
template <typename PointAt>
void BordEntreBornesPince(int32_t p_n, PointAt p_point, int32_t p_i1, int32_t p_i2, int32_t p_iMid,
                          t_polygone_2d& pv_bord) {
  pv_bord.vider();
  const int32_t n = p_n;
  if (n <= 0 || p_i1 < 0 || p_i2 < 0 || p_i1 >= n || p_i2 >= n) return;
  // Walks the closed outline from p_i1 in steps of pas and returns whether p_iMid was met before
  // stopping at p_i2. With n = 10, p_i1 = 8, p_i2 = 2 and p_iMid = 5, the forward walk reads 8, 9,
  // 0, 1, 2 and returns false, while the backward one reads 8, 7, 6, 5, 4, 3, 2 and returns true.
  auto parcourt = [&](int32_t pas, t_polygone_2d& pv_poly) {
    bool mid = false;
    pv_poly.vider();
    // Adding n before the modulo keeps the index from going negative when pas is -1: from 0 the
    // walk goes on to n - 1. k bounds the walk in any case.
    for (int32_t i = p_i1, k = 0; k <= n; i = (i + pas + n) % n, ++k) {
      const t_vect2 P = p_point(i);
      if (pv_poly.Count() == 0 || std::fabs(P[0] - pv_poly.dernier()[0]) > 1e-5f ||
          std::fabs(P[1] - pv_poly.dernier()[1]) > 1e-5f)
        pv_poly.Ajouter(P);
      if (i == p_iMid) mid = true;
      if (i == p_i2) break;
    }
    return mid;
  };
  if (parcourt(1, pv_bord)) return;
  t_polygone_2d arriere;
  // When the backward walk misses p_iMid too, as it does for an index of -1, pv_bord keeps the
  // forward walk made above.
  if (parcourt(-1, arriere)) {
    pv_bord.vider();
    for (int32_t i = 0; i < arriere.Count(); ++i) pv_bord.Ajouter(arriere.get_element(i));
  }
}

// The joint number of an outline chain point id on a closed chain of p_n joints; -1 for
// a handle or an id off the chain.
int32_t JointCanvasPince(const t_bezier& p_contour, int32_t p_id) {
  const int32_t n = p_contour.Count();
  if (p_id < 0 || n <= 0) return -1;
  int32_t np = -1, ni = -1;
  p_contour.GetIndicePole(p_id, np, ni);
  if (ni != 0 || np < 0 || np > n) return -1;
  // A closed chain may number its closing joint n; it is the same joint as 0, so with n = 12 a
  // result of 12 becomes 0.
  return np % n;
}

}  // namespace

void BordPanneauDansRepereCorde(t_ImageBase& pv_image, int32_t p_i1, int32_t p_i2, int32_t p_iMid,
                                t_polygone_2d& pv_bord, t_polygone_2d& pv_contour, t_vect2& pv_barycentre) {
  pv_bord.vider();
  pv_contour.vider();
  pv_barycentre = {0, 0};
  if (p_i1 < 0 || p_i2 < 0 || p_i1 >= pv_image.Count() || p_i2 >= pv_image.Count()) return;
  const t_vect2 O = pv_image.get_pointXY(p_i1);
  // The panel itself is moved, not a copy. p_i2 is read again after the translation, because the
  // rotation about the origin needs its new position.
  pv_image.Translation(O[0], O[1]);
  pv_image.RotationHoriz({0, 0}, pv_image.get_pointXY(p_i2));
  // Without a separate outline count, all the points are taken as the outline. The edge is then
  // bounded by n, so an index past the outline leaves pv_bord empty although the contour is
  // filled.
  const int32_t n = pv_image.NpointsContour() > 0 ? pv_image.NpointsContour() : pv_image.Count();
  BordEntreBornesPince(n, [&](int32_t i) { return pv_image.get_pointXY(i); }, p_i1, p_i2, p_iMid, pv_bord);
  for (int32_t i = 0; i < n; ++i) pv_contour.Ajouter(pv_image.get_pointXY(i));
  if (n > 0) pv_contour.Ajouter(pv_image.get_pointXY(0));
  pv_barycentre = pv_image.Barycentre();
}

std::unique_ptr<t_ImageBase_canvas> CanvasAvecTakeUp(const t_ImageBase& p_panneau) {
  std::unique_ptr<t_ImageBase_canvas> canvas = t_ImageBase_canvas::copie(p_panneau, false);
  canvas->LireFromTypePoint(/*p_supDoublons=*/false, /*p_fusionneElementsConsecutifs=*/false);
  float maxTakeUp = 0;
  canvas->AppliquerTakeUp(/*p_limiter=*/false, maxTakeUp, /*p_forceExtension=*/false);
  return canvas;
}

void BordCanvasDansRepereCorde(t_ImageBase_canvas& pv_canvas, int32_t p_id1, int32_t p_id2, int32_t p_idMid,
                               t_polygone_2d& pv_bord, t_polygone_2d& pv_contour, t_vect2& pv_barycentre) {
  pv_bord.vider();
  pv_contour.vider();
  pv_barycentre = {0, 0};
  // This pointer is taken before the canvas is moved and read after it, so the move has to act on
  // this same outline object.
  t_bezier* contour = pv_canvas.contour();
  if (!contour || contour->Count() == 0) return;
  const int32_t j1 = JointCanvasPince(*contour, p_id1), j2 = JointCanvasPince(*contour, p_id2);
  const int32_t jMid = JointCanvasPince(*contour, p_idMid);
  // Only the two ends are required. A middle joint of -1 still gives an edge, the one found by
  // walking forward from j1.
  if (j1 < 0 || j2 < 0) return;
  // Control points are asked by point id, and joint j has id 10 * j: joint 3 is point 30.
  const t_vect2 O = contour->get_point_controle(10 * j1);
  pv_canvas.Translation(O[0], O[1]);
  pv_canvas.RotationHoriz({0, 0}, contour->get_point_controle(10 * j2));
  BordEntreBornesPince(contour->Count(), [&](int32_t i) { return contour->get_point_controle(10 * i); }, j1, j2, jMid,
                       pv_bord);
  // The polygon is read after the translation and rotation, so that the contour and its centroid
  // share the frame of the edge.
  t_polygone_2d& poly = contour->Polygone();
  for (int32_t i = 0; i < poly.Count(); ++i) pv_contour.Ajouter(poly.get_element(i));
  pv_barycentre = t_polygone_2d(pv_contour).GetBaryCentre();
}

void zone_panneaux::CalculerSplinesPince(t_arbre_zones& p_zone) {
  // The three lists must already hold a spline for each seam: they are filled here, not created.
  // On an early return neither the splines nor the f_pince_ok flags change.
  if (zone_delimitation::TypeDelimitationPanneau(p_zone) == 1) return;
  const int32_t n = p_zone.NbCoutures();
  if (!p_zone.f_donneesCoutures.f_listeSplinePince || p_zone.f_donneesCoutures.f_listeSplinePince->Count() < n ||
      p_zone.f_donneesCoutures.f_listeSplinePinceAvant->Count() < n ||
      p_zone.f_donneesCoutures.f_listeSplinePinceApres->Count() < n)
    return;
  t_polygone_2d bordA, contourA, bordB, contourB;
  t_vect2 baryA{}, baryB{};
  // n seams separate n + 1 panels, and panel p lies after seam p - 1 and before seam p. Each panel
  // is flattened once and serves both seams. With n = 2, panel 0 gives edge A of seam 0, panel 1
  // gives edge B of seam 0 and then edge A of seam 1, and panel 2 gives edge B of seam 1.
  for (int32_t p = 0; p <= n; ++p) {
    std::unique_ptr<t_ImageBase> image;
    // Counted before the attempt, so a flattening that throws is counted too.
    ++t_arbre_zones::s_compteurDeveloppementsPince;
    try {
      if (p_zone.f_donneesCoutures.f_idMaillageUtilisePourCalculPince == 0) {
        t_optionsPanneauDeveloppe options;
        options.p_indicePanneau = p;
        options.p_suiviExtremitesCoutures = true;
        image = zone_panneaux::PanneauDeveloppe(p_zone, options, nullptr, nullptr);
      } else {
        image = zone_panneaux::PanneauDeveloppeSelonCoutures(p_zone, p, true, nullptr, nullptr);
      }
    } catch (const std::exception&) {
      // A failed panel is treated as absent, so the loop still handles the seams of the other
      // panels.
      image.reset();
    }
    // The edges are read where the panel is cut: on its canvas, take-up applied.
    std::unique_ptr<t_ImageBase_canvas> canvas = image ? CanvasAvecTakeUp(*image) : nullptr;
    // This block must come before the one for p < n: it still needs bordA, contourA and baryA from
    // the previous panel, which the other block overwrites with those of panel p.
    if (p > 0) {
      // An edge of fewer than 2 points (a failed flattening) gives the one-point dart
      // (0, 0); the seam still counts as computed.
      bordB.vider();
      if (canvas) {
        const t_indice_points_coutures pc = canvas->f_points_coutures;
        BordCanvasDansRepereCorde(*canvas, pc.point1_bas, pc.point2_bas, pc.pointmid_bas, bordB, contourB, baryB);
      }
      p_zone.f_donneesCoutures.f_listeSplinePinceApres->get_element(p - 1)->RemplirAvec(bordB);
      t_liste_vect2 courbe;
      CalculerCourbePince(bordA, contourA, bordB, contourB, {baryB[0] - baryA[0], baryB[1] - baryA[1]},
                          p_zone.get_couture(p - 1)->f_recouvrement, courbe);
      p_zone.f_donneesCoutures.f_listeSplinePince->get_element(p - 1)->RemplirAvec(courbe);
      p_zone.f_donneesCoutures.f_pince_ok->SET_valeur(p - 1, true);
    }
    if (p < n) {
      bordA.vider();
      if (canvas) {
        const t_indice_points_coutures pc = canvas->f_points_coutures;
        // The canvas may already stand in the chord frame of its lower edge. That does not matter,
        // since the call sets it again on the chord of the upper edge.
        BordCanvasDansRepereCorde(*canvas, pc.point1_haut, pc.point2_haut, pc.pointmid_haut, bordA, contourA, baryA);
      }
      p_zone.f_donneesCoutures.f_listeSplinePinceAvant->get_element(p)->RemplirAvec(bordA);
    }
  }
}

namespace {

t_Spline* SplinePinceDansListe(t_arbre_zones& p_zone, T_ListeSpline* p_liste, int32_t p_indice) {
  // The zone owns one empty spline, returned for any request that has no seam dart, so callers get
  // a pointer they must not delete.
  if (!p_zone.f_donneesCoutures.f_splinePinceVide)
    p_zone.f_donneesCoutures.f_splinePinceVide = std::make_unique<T_Spolaire>();
  if (zone_delimitation::TypeDelimitationPanneau(p_zone) == 1 || !p_liste || p_indice < 0 ||
      p_indice >= p_liste->Count() || p_indice >= p_zone.NbCoutures()) {
    // Cleared at each use, because callers receive a modifiable pointer to this shared spline and
    // may have filled it.
    p_zone.f_donneesCoutures.f_splinePinceVide->vider();
    return p_zone.f_donneesCoutures.f_splinePinceVide.get();
  }
  // One computation fills the three lists for all the seams of the zone, so the flag of a seam
  // stands for its dart and both its edges. Resetting it makes the next request recompute the
  // whole zone.
  if (p_indice >= p_zone.f_donneesCoutures.f_pince_ok->Count() ||
      !p_zone.f_donneesCoutures.f_pince_ok->GET_valeur(p_indice))
    zone_panneaux::CalculerSplinesPince(p_zone);
  return p_liste->get_element(p_indice);
}

}  // namespace

t_Spline* zone_panneaux::get_SplinePince(t_arbre_zones& p_zone, int32_t p_indice) {
  return SplinePinceDansListe(p_zone, p_zone.f_donneesCoutures.f_listeSplinePince.get(), p_indice);
}

t_Spline* zone_panneaux::get_SplinePinceAvant(t_arbre_zones& p_zone, int32_t p_indice) {
  return SplinePinceDansListe(p_zone, p_zone.f_donneesCoutures.f_listeSplinePinceAvant.get(), p_indice);
}

t_Spline* zone_panneaux::get_SplinePinceApres(t_arbre_zones& p_zone, int32_t p_indice) {
  return SplinePinceDansListe(p_zone, p_zone.f_donneesCoutures.f_listeSplinePinceApres.get(), p_indice);
}
