// The dart of a zone seam: exactly from the flat edges of the panels on either side, or
// approximately from two strips laid flat on either side of the seam's chord.

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <memory>

#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/unit_spline.h"
#include "sail/flat/image_base.h"
#include "sail/flat/image_base_canvas.h"
#include "sail/panels/panneau_developpe.h"
#include "sail/panels/panneaux_bande_developpee.h"
#include "sail/panels/panneaux_pinces.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

namespace {

// Points of the approximate dart: the chord and its 10 tenths.
constexpr int32_t kStationsPinceApprox = 10;
// The three seams of the approximate method are resampled to this many points.
constexpr int32_t kPointsBandePinceApprox = 50;
// Tries at narrowing the strips until their lines cross the outline cleanly.
constexpr int32_t kEssaisDecalagePinceApprox = 11;

t_vect2 MoinsPCF(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }

float NormePCF(const t_vect2& a) { return std::hypot(a[0], a[1]); }

// The final zone of p_branche's subtree whose outline holds p_point (projected on p_plan's
// plane): the point lies on the branch's side of the zone seam, so the search from the top
// of the tree ends in this subtree.
t_arbre_zones* ZoneFinaleContenantPCF(t_arbre_zones& p_branche, t_contour_zone& p_plan, const t_vect3& p_point) {
  t_arbre_zones* zone = &p_branche;
  const t_vect2 u = p_plan.Projeter_Point3d_Sur_PlanRef(p_point);
  while (zone->couture_fille() && zone->branche_a() && zone->branche_b()) {
    t_arbre_zones* suivante = zone->branche_b();
    if (t_contour_zone* ca = zone->branche_a()->contour_Non_Flat_zone(); ca && ca->polygone()) {
      const auto projete = p_plan.Projeter_Poly3d_Sur_PlanRef(*ca->polygone());
      if (projete && projete->est_interieur(u)) suivante = zone->branche_a();
    }
    zone = suivante;
  }
  return zone;
}

// The edge from point 1 to point 2 of a flat panel, read in the chord frame, with the
// panel's outline and barycentre; false when the edge has fewer than 2 points.
bool LireBordPCF(t_ImageBase& pv_image, bool p_haut, t_polygone_2d& pv_bord, t_polygone_2d& pv_contour,
                 t_vect2& pv_barycentre) {
  const t_indice_points_coutures pc = pv_image.f_points_coutures;
  if (p_haut)
    BordPanneauDansRepereCorde(pv_image, pc.point1_haut, pc.point2_haut, pc.pointmid_haut, pv_bord, pv_contour,
                               pv_barycentre);
  else
    BordPanneauDansRepereCorde(pv_image, pc.point1_bas, pc.point2_bas, pc.pointmid_bas, pv_bord, pv_contour,
                               pv_barycentre);
  return pv_bord.Count() >= 2;
}

// The outline of a flat strip between its two grain points, along the side nearer their
// chord (the chord seam's own side), in the chord frame of the two grain points.
bool BordCordeBandePCF(t_ImageBase& pv_image, t_polygone_2d& pv_bord) {
  pv_bord.vider();
  const int32_t n = pv_image.NpointsContour() > 0 ? pv_image.NpointsContour() : pv_image.Count();
  const int32_t i1 = pv_image.f_idDroitFil1, i2 = pv_image.f_idDroitFil2;
  if (n < 3 || i1 < 0 || i2 < 0 || i1 >= n || i2 >= n || i1 == i2) return false;
  const t_vect2 O = pv_image.get_pointXY(i1);
  pv_image.Translation(O[0], O[1]);
  pv_image.RotationHoriz({0, 0}, pv_image.get_pointXY(i2));
  // Read backwards first; the other way round is the far seam's side when it lies nearer.
  auto parcours = [&](int32_t pas, t_polygone_2d& pv_poly) {
    float ecart = 0;
    pv_poly.vider();
    for (int32_t i = i1, k = 0; k <= n; i = (i + pas + n) % n, ++k) {
      const t_vect2 P = pv_image.get_pointXY(i);
      pv_poly.Ajouter(P);
      ecart = std::max(ecart, std::fabs(P[1]));
      if (i == i2) break;
    }
    return ecart;
  };
  t_polygone_2d avant;
  const float ecartArriere = parcours(-1, pv_bord);
  if (parcours(1, avant) < ecartArriere) {
    pv_bord.vider();
    for (int32_t i = 0; i < avant.Count(); ++i) pv_bord.Ajouter(avant.get_element(i));
  }
  return pv_bord.Count() >= 2;
}

// The line's height at x when the vertical line there cuts it exactly once, else 0.
float HauteurPCF(const t_polygone_2d& p_bord, float p_x) {
  t_liste_vect2 points;
  t_liste_indice indices;
  IntersectionDroitePolyTous(p_bord, {p_x, 0}, {0, 1}, points, indices);
  return points.Count() == 1 ? points.get_element(0)[1] : 0.f;
}

}  // namespace

t_Spline* zone_panneaux::Get_SplinePinceCoutureFille(t_arbre_zones& p_zone) {
  if (!p_zone.f_donneesCoutures.f_splinePinceCoutureFille)
    p_zone.f_donneesCoutures.f_splinePinceCoutureFille = std::make_unique<T_Spolaire>();
  p_zone.f_donneesCoutures.f_splinePinceCoutureFille->vider();
  p_zone.f_donneesCoutures.f_splinePinceCoutureFilleIsApprox = true;
  if (!p_zone.f_couture_fille || !p_zone.f_branche_a || !p_zone.f_branche_b)
    return p_zone.f_donneesCoutures.f_splinePinceCoutureFille.get();

  bool separation[2] = {false, false}, extremitesInternes = false;
  t_liste_vect2 courbe;
  try {
    separation[0] = zone_coutures::IsCoutureFilleFlatZoneSeparation(p_zone, true, false);
    separation[1] = zone_coutures::IsCoutureFilleFlatZoneSeparation(p_zone, false, true);
    for (int32_t cote = 0; cote < 2 && !extremitesInternes; ++cote)
      if (!separation[cote])
        extremitesInternes = zone_panneaux::CoutureFilleAvecExtremitesInternes(
            p_zone, cote == 0 ? *p_zone.f_branche_a : *p_zone.f_branche_b);
    if (extremitesInternes) {
      zone_panneaux::CalculerSplinePinceCoutureFilleApprox(p_zone, courbe);
    } else {
      p_zone.f_donneesCoutures.f_splinePinceCoutureFilleIsApprox = false;
      zone_panneaux::CalculerSplinePinceCoutureFille(p_zone, separation[0], separation[1], courbe);
    }
  } catch (const std::exception&) {
    // A failed flattening gives an empty dart: this is read by display code.
    courbe.vider();
  }
  p_zone.f_donneesCoutures.f_splinePinceCoutureFille->RemplirAvec(courbe);
  return p_zone.f_donneesCoutures.f_splinePinceCoutureFille.get();
}

bool zone_panneaux::BordPanneauDeveloppeCoteCouture(t_arbre_zones& p_zone, t_arbre_zones& p_branche,
                                                    t_polygone_2d& pv_bord, t_polygone_2d& pv_contour,
                                                    t_vect2& pv_barycentre) {
  pv_bord.vider();
  pv_contour.vider();
  pv_barycentre = {0, 0};
  t_couture* fille = p_zone.couture_fille();
  t_contour_zone* contourBranche = p_branche.contour_Non_Flat_zone();
  if (!fille || !contourBranche || !p_zone.contour()) return false;
  const t_polygone_3d& poly = fille->polygone3d();
  const int32_t n = poly.Count();
  if (n < 2) return false;
  // A point of the seam's middle, moved a little into the branch.
  t_vect3 P = poly.get_element(std::min(n - 1, int32_t(std::nearbyint(n / 2.0))));
  const t_vect3 G = contourBranche->Barycentre_coins();
  const float pas = fille->f_recouvrement < 1e-5f ? 1e-4f : fille->f_recouvrement / 10;
  const float d = std::sqrt((G[0] - P[0]) * (G[0] - P[0]) + (G[1] - P[1]) * (G[1] - P[1]) + (G[2] - P[2]) * (G[2] - P[2]));
  if (d > 0)
    for (int32_t k = 0; k < 3; ++k) P[k] += pas * (G[k] - P[k]) / d;

  t_arbre_zones* finale = ZoneFinaleContenantPCF(p_branche, *p_zone.contour(), P);
  if (!finale || !finale->contour()) return false;
  const int32_t panneau = zone_contours_panneaux::Get_Id_Panneau(
      *finale, finale->contour()->Projeter_Point3d_Sur_PlanRef(P), nullptr);
  if (panneau < 0) return false;
  t_optionsPanneauDeveloppe options;
  options.p_indicePanneau = panneau;
  options.p_suiviExtremitesCoutures = true;
  options.p_coutureRef = fille;
  std::unique_ptr<t_ImageBase> image = zone_panneaux::PanneauDeveloppe(*finale, options, nullptr, nullptr);
  if (!image) return false;
  // The edge the panel is cut to: on its canvas, take-up applied.
  std::unique_ptr<t_ImageBase_canvas> canvas = CanvasAvecTakeUp(*image);
  const t_indice_points_coutures pc = canvas->f_points_coutures;
  BordCanvasDansRepereCorde(*canvas, pc.point1_bas, pc.point2_bas, pc.pointmid_bas, pv_bord, pv_contour,
                            pv_barycentre);
  return pv_bord.Count() >= 2;
}

bool zone_panneaux::BordZoneRefendueCoteCouture(t_arbre_zones& p_zone, t_arbre_zones& p_branche, t_polygone_2d& pv_bord,
                                                t_polygone_2d& pv_contour, t_vect2& pv_barycentre) {
  pv_bord.vider();
  pv_contour.vider();
  pv_barycentre = {0, 0};
  t_couture* fille = p_zone.couture_fille();
  if (!fille) return false;
  t_arbre_zones* refendue = zone_coutures::FindZoneRefendueAdjacente(p_branche, *fille);
  if (!refendue) return false;
  std::unique_ptr<t_ImageBase> image =
      zone_panneaux::CalculerPanneauZoneRefendue(*refendue,
                                                 /*p_AddElementsInternes=*/false, /*p_suiviCouture=*/true, fille,
                                                 /*p_nouvelleMethodePourOurletsZoneRefendue=*/true);
  if (!image) return false;
  return LireBordPCF(*image, /*p_haut=*/true, pv_bord, pv_contour, pv_barycentre);
}

bool zone_panneaux::CalculerSplinePinceCoutureFille(t_arbre_zones& p_zone, bool p_separationA, bool p_separationB,
                                                    t_liste_vect2& pv_courbe) {
  pv_courbe.vider();
  if (!p_zone.f_couture_fille || !p_zone.f_branche_a || !p_zone.f_branche_b) return false;
  t_polygone_2d bords[2], contours[2];
  t_vect2 barys[2]{};
  for (int32_t cote = 0; cote < 2; ++cote) {
    t_arbre_zones& branche = cote == 0 ? *p_zone.f_branche_a : *p_zone.f_branche_b;
    const bool separation = cote == 0 ? p_separationA : p_separationB;
    const bool ok =
        separation
            ? zone_panneaux::BordZoneRefendueCoteCouture(p_zone, branche, bords[cote], contours[cote], barys[cote])
            : zone_panneaux::BordPanneauDeveloppeCoteCouture(p_zone, branche, bords[cote], contours[cote], barys[cote]);
    if (!ok) return false;
  }
  CalculerCourbePince(bords[0], contours[0], bords[1], contours[1], MoinsPCF(barys[1], barys[0]),
                      p_zone.f_couture_fille->f_recouvrement, pv_courbe);
  return pv_courbe.Count() > 0;
}

bool zone_panneaux::CalculerSplinePinceCoutureFilleApprox(t_arbre_zones& p_zone, t_liste_vect2& pv_courbe) {
  pv_courbe.vider();
  t_couture* fille = p_zone.couture_fille();
  t_contour_zone* C = p_zone.contour();
  if (!fille || !fille->f_courbe || !C || !C->coins() || !C->indices_coins() || !C->polygone()) return false;

  // A bare zone on a copy of the outline takes the three seams.
  auto temporaire =
      std::make_unique<t_arbre_zones>(t_polygone_3d::copie(*C->coins()), t_liste_indice::copie(*C->indices_coins()),
                                      t_polygone_3d::copie(*C->polygone()), p_zone.parent(), nullptr, nullptr);
  temporaire->f_copieTemporaireDe = &p_zone;
  temporaire->f_reglages.f_SurfaceReferenceType = p_zone.f_reglages.f_SurfaceReferenceType;
  const t_polygone_2d& R = *temporaire->contour()->Get_polygone_projete();

  const t_vect3 A03 = fille->f_courbe->Point1(), A13 = fille->f_courbe->Point2();
  const t_vect2 A0{A03[0], A03[1]}, A1{A13[0], A13[1]};
  const t_vect2 corde = MoinsPCF(A1, A0);
  const float Lc = NormePCF(corde);
  if (Lc <= 0) return false;
  const t_vect2 nrm{-corde[1] / Lc, corde[0] / Lc};

  // The +e line, the -e line and the chord line, each narrowed until it crosses the
  // outline exactly twice far enough apart.
  std::array<t_polygone_3d, 3> polys;
  const float sens[3] = {1, -1, 0};
  for (int32_t l = 0; l < 3; ++l) {
    float e = 0.1f * Lc;
    t_res_idpoly res;
    bool trouve = false;
    for (int32_t essai = 0; essai < kEssaisDecalagePinceApprox && !trouve; ++essai) {
      const t_vect2 P{A0[0] + sens[l] * e * nrm[0], A0[1] + sens[l] * e * nrm[1]};
      t_liste_vect2 points;
      t_liste_indice indices;
      IntersectionDroitePolyTous(R, P, corde, points, indices);
      if (points.Count() == 2 && NormePCF(MoinsPCF(points.get_element(1), points.get_element(0))) > 0.75f * Lc) {
        IntersectionDroitePolyOrientee(R, P, corde, res);
        trouve = res.nombre >= 2;
      }
      if (!trouve) e *= 2.f / 3.f;
    }
    if (!trouve) return false;
    auto copie = std::make_unique<t_couture>(temporaire.get(), res, fille->f_recouvrement, cubik,
                                             DispoContraintesParDefaut(), false, false, false, 0);
    t_couture* vue = copie.get();
    temporaire->ajouter_couture(std::move(copie));
    temporaire->invaliderZone(INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr, PI_ALL);
    zone_reconstruction::reconstruireZone(*temporaire, INVALIDE_ALL_EXCEPT_CONTOURZONE, true, MR_ALL, nullptr, false,
                                          false, nullptr);
    vue->polygone3d().ReEchantillonerSuivantLongueurDev(kPointsBandePinceApprox, polys[size_t(l)]);
  }

  std::unique_ptr<t_ImageBase> bandes[2] = {DevelopperBandePanneauEntrePolylignes(polys[0], polys[2]),
                                            DevelopperBandePanneauEntrePolylignes(polys[1], polys[2])};
  if (!bandes[0] || !bandes[1]) return false;
  bandes[1]->SymetrieX();
  t_polygone_2d bords[2];
  for (int32_t b = 0; b < 2; ++b)
    if (!BordCordeBandePCF(*bandes[b], bords[b])) return false;

  const float L = std::max(bords[0].dernier()[0], bords[1].dernier()[0]);
  for (int32_t k = 0; k <= kStationsPinceApprox; ++k) {
    const float x = float(k) * L / float(kStationsPinceApprox);
    pv_courbe.Ajouter({x, HauteurPCF(bords[0], x) - HauteurPCF(bords[1], x)});
  }
  return true;
}
