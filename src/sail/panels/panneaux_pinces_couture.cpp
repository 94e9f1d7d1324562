// The flat edges on either side of each seam of a zone and their dart curves.

#include <cmath>
#include <exception>
#include <memory>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/unit_spline.h"
#include "sail/flat/image_base.h"
#include "sail/panels/panneau_developpe.h"
#include "sail/panels/panneaux_pinces.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_zones.h"

namespace {

// The outline points from p_i1 to p_i2 in the direction that passes p_iMid, repeated
// points within 1e-5 dropped.
void BordEntreBornesPince(const t_ImageBase& p_image, int32_t p_i1, int32_t p_i2, int32_t p_iMid,
                          t_polygone_2d& pv_bord) {
  pv_bord.vider();
  const int32_t n = p_image.NpointsContour() > 0 ? p_image.NpointsContour() : p_image.Count();
  if (n <= 0 || p_i1 < 0 || p_i2 < 0 || p_i1 >= n || p_i2 >= n) return;
  auto parcourt = [&](int32_t pas, t_polygone_2d& pv_poly) {
    bool mid = false;
    pv_poly.vider();
    for (int32_t i = p_i1, k = 0; k <= n; i = (i + pas + n) % n, ++k) {
      const t_vect2 P = p_image.get_pointXY(i);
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
  if (parcourt(-1, arriere)) {
    pv_bord.vider();
    for (int32_t i = 0; i < arriere.Count(); ++i) pv_bord.Ajouter(arriere.get_element(i));
  }
}

}  // namespace

void BordPanneauDansRepereCorde(t_ImageBase& pv_image, int32_t p_i1, int32_t p_i2, int32_t p_iMid,
                                t_polygone_2d& pv_bord, t_polygone_2d& pv_contour, t_vect2& pv_barycentre) {
  pv_bord.vider();
  pv_contour.vider();
  pv_barycentre = {0, 0};
  if (p_i1 < 0 || p_i2 < 0 || p_i1 >= pv_image.Count() || p_i2 >= pv_image.Count()) return;
  const t_vect2 O = pv_image.get_pointXY(p_i1);
  pv_image.Translation(O[0], O[1]);
  pv_image.RotationHoriz({0, 0}, pv_image.get_pointXY(p_i2));
  BordEntreBornesPince(pv_image, p_i1, p_i2, p_iMid, pv_bord);
  const int32_t n = pv_image.NpointsContour() > 0 ? pv_image.NpointsContour() : pv_image.Count();
  for (int32_t i = 0; i < n; ++i) pv_contour.Ajouter(pv_image.get_pointXY(i));
  if (n > 0) pv_contour.Ajouter(pv_image.get_pointXY(0));
  pv_barycentre = pv_image.Barycentre();
}

void t_arbre_zones::CalculerSplinesPince() {
  if (TypeDelimitationPanneau() == 1) return;
  const int32_t n = NbCoutures();
  if (!f_listeSplinePince || f_listeSplinePince->Count() < n || f_listeSplinePinceAvant->Count() < n ||
      f_listeSplinePinceApres->Count() < n)
    return;
  t_polygone_2d bordA, contourA, bordB, contourB;
  t_vect2 baryA{}, baryB{};
  for (int32_t p = 0; p <= n; ++p) {
    std::unique_ptr<t_ImageBase> image;
    ++s_compteurDeveloppementsPince;
    try {
      if (f_idMaillageUtilisePourCalculPince == 0) {
        t_optionsPanneauDeveloppe options;
        options.p_indicePanneau = p;
        options.p_suiviExtremitesCoutures = true;
        image = PanneauDeveloppe(options, nullptr, nullptr);
      } else {
        image = PanneauDeveloppeSelonCoutures(p, true, nullptr, nullptr);
      }
    } catch (const std::exception&) {
      image.reset();
    }
    if (p > 0) {
      // A failed flattening leaves an empty dart; the seam still counts as computed.
      bordB.vider();
      if (image) {
        const t_indice_points_coutures pc = image->f_points_coutures;
        BordPanneauDansRepereCorde(*image, pc.point1_bas, pc.point2_bas, pc.pointmid_bas, bordB, contourB, baryB);
      }
      f_listeSplinePinceApres->get_element(p - 1)->RemplirAvec(bordB);
      t_liste_vect2 courbe;
      if (bordA.Count() >= 2 && bordB.Count() >= 2)
        CalculerCourbePince(bordA, contourA, bordB, contourB, {baryB[0] - baryA[0], baryB[1] - baryA[1]},
                            get_couture(p - 1)->f_recouvrement, courbe);
      f_listeSplinePince->get_element(p - 1)->RemplirAvec(courbe);
      f_pince_ok->SET_valeur(p - 1, true);
    }
    if (p < n) {
      bordA.vider();
      if (image) {
        const t_indice_points_coutures pc = image->f_points_coutures;
        BordPanneauDansRepereCorde(*image, pc.point1_haut, pc.point2_haut, pc.pointmid_haut, bordA, contourA, baryA);
      }
      f_listeSplinePinceAvant->get_element(p)->RemplirAvec(bordA);
    }
  }
}

namespace {

t_Spline* SplinePinceDansListe(t_arbre_zones& p_zone, T_ListeSpline* p_liste, int32_t p_indice) {
  if (!p_zone.f_splinePinceVide) p_zone.f_splinePinceVide = std::make_unique<T_Spolaire>();
  if (p_zone.TypeDelimitationPanneau() == 1 || !p_liste || p_indice < 0 || p_indice >= p_liste->Count() ||
      p_indice >= p_zone.NbCoutures()) {
    p_zone.f_splinePinceVide->vider();
    return p_zone.f_splinePinceVide.get();
  }
  if (p_indice >= p_zone.f_pince_ok->Count() || !p_zone.f_pince_ok->GET_valeur(p_indice)) p_zone.CalculerSplinesPince();
  return p_liste->get_element(p_indice);
}

}  // namespace

t_Spline* t_arbre_zones::get_SplinePince(int32_t p_indice) {
  return SplinePinceDansListe(*this, f_listeSplinePince.get(), p_indice);
}

t_Spline* t_arbre_zones::get_SplinePinceAvant(int32_t p_indice) {
  return SplinePinceDansListe(*this, f_listeSplinePinceAvant.get(), p_indice);
}

t_Spline* t_arbre_zones::get_SplinePinceApres(int32_t p_indice) {
  return SplinePinceDansListe(*this, f_listeSplinePinceApres.get(), p_indice);
}
