// Seam ends of a zone's subtree, seam replacement, the checked-split-zone query and the
// angle adjustment of a newly laid seam, used by the seam layout and the zone seam's dart.

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <memory>

#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/flat/image_base.h"
#include "sail/panels/panneau_developpe.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"

// Tests whether a seam end found in p_branche's subtree meets the zone's own seam away from its
// two ends. Each collected end must lie within the tolerance band of the seam and have an inner
// vertex as its nearest one. A seam of two points therefore always gives false, having no inner
// vertex.
bool zone_panneaux::CoutureFilleAvecExtremitesInternes(t_arbre_zones& p_zone, t_arbre_zones& p_branche) {
  if (!p_zone.f_couture_fille) return false;
  const t_polygone_3d& poly = p_zone.f_couture_fille->polygone3d();
  if (poly.Count() < 2) return false;
  const t_vect3 a = poly.get_element(0), b = poly.get_element(poly.Count() - 1);
  const float corde = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                (b[2] - a[2]) * (b[2] - a[2]));
  // The band is the seam's overlap, but at least 0.5 % of the straight distance between its ends:
  // with a chord of 4 and an overlap of 0.01, the band is 0.02.
  const float bande = std::max(p_zone.f_couture_fille->f_recouvrement, 0.005f * corde);
  t_polygone_3d extremites;
  zone_coutures::FillListeExtremitesCoutures(p_branche, extremites, true, true, true);
  for (int32_t i = 0; i < extremites.Count(); ++i) {
    const t_vect3 P = extremites.get_element(i);
    float distance = 1e10f;
    if (poly.trouveIndiceDepSegmentPlusProche(P, distance) < 0 || distance > bande) continue;
    // Nearness to the seam is not enough. An end whose nearest vertex is the first or last one
    // counts as meeting the seam's extremity and is passed over.
    const int32_t proche = poly.trouveIndicePointPlusProche(P, 0);
    if (proche > 0 && proche < poly.Count() - 1) return true;
  }
  return false;
}

// Depth-first search that stops at the first checked zone. The two branches are visited only when
// the zone has a seam, while the layers are searched in either case.
bool zone_panneaux::ContainsZoneRefendueChecked(const t_arbre_zones& p_zone) {
  if (p_zone.f_ZoneRefendueChecked) return true;
  if (p_zone.f_couture_fille) {
    for (const t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
      if (branche && zone_panneaux::ContainsZoneRefendueChecked(*branche)) return true;
  }
  if (p_zone.Layers())
    for (int32_t i = 0; i < p_zone.Layers()->Count(); ++i)
      if (zone_panneaux::ContainsZoneRefendueChecked(*p_zone.Layers()->get_element(i))) return true;
  return false;
}

namespace {

// Vector from the first image point to the second, not normalised. The indices are not checked
// here, so IndicesValidesAngle has to accept them first.
t_vect2 CordeTroisPointsAngle(const t_ImageBase& p_image, int32_t p_i1, int32_t p_i2) {
  const t_vect2 a = p_image.get_pointXY(p_i1), b = p_image.get_pointXY(p_i2);
  return {b[0] - a[0], b[1] - a[1]};
}

bool IndicesValidesAngle(const t_ImageBase& p_image, std::initializer_list<int32_t> p_ids) {
  for (int32_t i : p_ids)
    if (i < 0 || i >= p_image.Count()) return false;
  return true;
}

}  // namespace

// Turns a newly laid seam until the lower and upper chords of its flattened panel make the angle
// set by the script's offset. Each lap flattens the panel, measures the remaining angle, rotates
// the seam's line, cuts it with the projected outline and rebuilds the seam for the next
// measurement. pv_nbTours counts the laps whose angle was still above the threshold, including
// those that left the seam unmoved.
void zone_panneaux::AjusterAngleCouture(t_arbre_zones& p_zone, int32_t p_indiceCouture, t_couture& p_couture,
                                        const T_BlocScriptDecoupe& p_BlocScript, t_reference_decoupe* p_reference,
                                        int32_t p_NbCouturesPoseesDansBloc, int32_t& pv_nbTours) {
  pv_nbTours = 0;
  // The block's first seam is left alone, and a seam without a curve has no control points to
  // move.
  if (p_NbCouturesPoseesDansBloc <= 1 || !p_couture.f_courbe) return;
  for (int32_t tour = 0; tour < 5; ++tour) {
    t_optionsPanneauDeveloppe options;
    options.p_indicePanneau = p_indiceCouture;
    options.p_suiviExtremitesCoutures = true;
    options.p_avecRecouvrementCouture = false;
    options.p_avecOurlets = true;
    options.p_reference = p_reference;
    options.p_seuilAngleRechercheExtCoutures = 0.0349f;
    std::unique_ptr<t_ImageBase> image;
    try {
      image = zone_panneaux::PanneauDeveloppe(p_zone, options, nullptr, nullptr);
    } catch (const std::exception&) {
      image.reset();
    }
    // A failed flattening leaves the seam as it is.
    if (!image) break;
    const t_indice_points_coutures& pc = image->f_points_coutures;
    if (!IndicesValidesAngle(*image, {pc.point1_bas, pc.point2_bas, pc.point1_haut, pc.point2_haut})) break;
    t_vect2 bas = CordeTroisPointsAngle(*image, pc.point1_bas, pc.point2_bas);
    const t_vect2 haut = CordeTroisPointsAngle(*image, pc.point1_haut, pc.point2_haut);
    // The two chords may run in opposite directions. Flipping one keeps the measured angle within
    // a quarter turn: bas (1, 0) and haut (-1, 0.1) would read as nearly pi, but after the flip
    // give about -0.1.
    if (bas[0] * haut[0] + bas[1] * haut[1] < 0) bas = {-bas[0], -bas[1]};
    // Signed angle from bas to haut, counterclockwise positive, plus the script's offset. Zero
    // means that the wanted angle is reached.
    float x = std::atan2(bas[0] * haut[1] - bas[1] * haut[0], bas[0] * haut[0] + bas[1] * haut[1]) +
              p_BlocScript.f_decallageAngulaireEntreCoutures;
    if (std::fabs(x) < 1e-5f) break;
    ++pv_nbTours;
    // Corrections after the first lap are damped to three quarters, so 0.02 becomes 0.015. The
    // stop test above uses the undamped angle.
    if (tour > 0) x *= 0.75f;
    bool valideA = false, valideB = false;
    t_vect2 A{}, B{};
    p_couture.f_courbe->get_point_controle_valide(0, valideA, A);
    p_couture.f_courbe->get_point_controle_valide(2, valideB, B);
    if (!valideA || !valideB) continue;
    const t_vect2 d{B[0] - A[0], B[1] - A[1]};
    // The rotation is by -x, against the measured error: with x = 0.1, a direction (1, 0) becomes
    // about (0.995, -0.1).
    const float c = std::cos(-x), s = std::sin(-x);
    const t_vect2 dt{c * d[0] - s * d[1], s * d[0] + c * d[1]};
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(*p_zone.contour()->Get_polygone_projete(), A, dt, res);
    // Both new ends must come from the outline, and they must be at least 0.001 apart (1e-6 is a
    // squared length). Otherwise the control points stay as they were.
    if (res.nombre < 2) continue;
    const float dx = res.point[1][0] - res.point[0][0], dy = res.point[1][1] - res.point[0][1];
    if (dx * dx + dy * dy < 1e-6f) continue;
    p_couture.f_courbe->set_point_controle(0, res.point[0]);
    p_couture.f_courbe->set_point_controle(2, res.point[1]);
    // The seam is rebuilt from its moved control points before the zone is invalidated, so that
    // the next lap flattens a panel bounded by the new seam.
    p_couture.invaliderCouture();
    p_couture.reconstruireCouture(p_zone.contour());
    p_zone.invaliderZone(INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr, PI_ALL);
  }
}
