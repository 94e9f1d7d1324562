// The panel mesher's driver, its number of stations, the panel's mean plane and the
// rows of a webbing strip.

#include "sail/panels/panneau_maillage.h"

#include <cmath>
#include <memory>

#include "foundation/checked_integers.h"
#include "foundation/ke_math.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

namespace {

// Drives the meshing of one panel: a frame is fixed first, the seam rows are then laid in it, and
// the rows are finally closed at both ends. The frame travels as a t_planMaillage, handed to both
// steps. The mesh and the two running node counters go by reference through the steps, so the
// order of calls decides the node numbers. The end step runs only once the rows have succeeded. A
// webbing strip needs no frame: its two rows are computed straight from its seam.
float ScalaireMaillage3(const t_vect3& a, const t_vect3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
t_vect3 MoinsMaillage3(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

}  // namespace

// Without the mean plane the outline does the projection, and without an outline x and y are taken
// as they are. With it, the offset from P0 is measured along U and V, which keeps distances only
// while U and V are perpendicular unit vectors.
t_vect2 t_planMaillage::projeter(const t_vect3& p_point) const {
  if (!planMoyen) return contour != nullptr ? contour->Projeter_Point3d_Sur_PlanRef(p_point) : t_vect2{p_point[0], p_point[1]};
  // The orthogonal projection on the plane leaves the in-plane coordinates unchanged.
  const t_vect3 d = MoinsMaillage3(p_point, P0);
  return {ScalaireMaillage3(d, U), ScalaireMaillage3(d, V)};
}

// The sign of the factor is ignored. A factor of 0.325 gives 13, made even as 14; 0.1 gives 4,
// raised to 10. Evening up cannot pass the maximum, since 2000 is itself even.
int32_t NombreStationsMaillage(float p_facteurPrecision) {
  // Halves go to the even neighbour (the default rounding mode).
  const int32_t r = ClampedRealToInt(40.0 * std::fabs(double(p_facteurPrecision)), 0, kNbStationsMaillageMax,
                                     /*p_siNaN=*/0);
  int32_t n = r > 10 ? r : 10;
  if (n % 2 != 0) ++n;
  return n;
}

// The four outputs stay untouched for a method other than the two seam ones, and for a degenerate
// outline in a zone without contour, so the caller must give them starting values.
void zone_panneaux::CalculerPlanMoyenPanneau(t_arbre_zones& p_zone, t_methode_maillage p_methode,
                                             const t_polygone_3d& p_contour3d, t_vect3& pv_P0, t_vect3& pv_N0,
                                             t_vect3& pv_U, t_vect3& pv_V) {
  if (p_methode != MAILLAGE_COUTURE && p_methode != MAILLAGE_COUTURE_PLUS) return;
  t_skeleton* skel = p_zone.SkeletonDeLaZone();
  t_contour_zone* cz = p_zone.contour();
  // A point or an outline of no length has no plane of its own: the zone's is used.
  if (p_contour3d.Count() < 2 || p_contour3d.longueur_dev() <= 0) {
    if (cz != nullptr) {
      pv_P0 = cz->Barycentre_coins();
      pv_N0 = cz->PlanRef_Normale();
      pv_U = cz->PlanRef_U();
      pv_V = cz->PlanRef_V();
    }
    return;
  }
  pv_P0 = p_contour3d.BaryCentrePolyOuvert();
  // Without a skeleton the choice falls back to 1. Method 2 sums local normals only where there is
  // a surface; without one it goes through the else branch.
  const int32_t m = skel != nullptr ? skel->MethodForNormaleMoyenneZone() : 1;
  const bool surface = p_zone.SurfaceDeLaZone() != nullptr;
  if (m == 2 && skel != nullptr && surface) {
    t_vect3 somme{0, 0, 0};
    for (int32_t i = 0; i < p_contour3d.Count(); ++i) {
      const t_vect3 n = p_zone.CalculNormaleLocaleApprox(p_contour3d.get_element(i));
      somme = {somme[0] + n[0], somme[1] + n[1], somme[2] + n[2]};
    }
    normer_3d(somme);
    pv_N0 = somme;
  } else {
    t_vect3 ref = cz != nullptr ? cz->Normale_Moyenne() : t_vect3{0, 0, 1};
    // The surface normal at P0 replaces the reference whenever a surface exists; the contour's
    // mean normal, or the z axis, serves only zones without one.
    if (surface) ref = p_zone.CalculNormaleLocaleApprox(pv_P0);
    pv_N0 = p_contour3d.GetNormaleMoyenne(m == 1 || m == 2, ref);
  }
  if (skel != nullptr) {
    const t_triangle tri = skel->GetTriangle();
    t_vect3 n;
    // The order of the two edges fixes the side this normal points to, and N0 is turned to agree
    // with it.
    produit_vectoriel_3d(MoinsMaillage3(tri.drisse, tri.amure), MoinsMaillage3(tri.ecoute, tri.amure), n);
    if (ScalaireMaillage3(pv_N0, n) < 0) pv_N0 = {-pv_N0[0], -pv_N0[1], -pv_N0[2]};
  }
  // This test comes after the triangle's, so where the two disagree the surface decides the side.
  if (surface && ScalaireMaillage3(pv_N0, p_zone.CalculNormaleLocaleApprox(pv_P0)) < 0)
    pv_N0 = {-pv_N0[0], -pv_N0[1], -pv_N0[2]};
  // V is passed before U here. The call stays last because it takes N0 with its final sign.
  CalculerRepereSurTriangleVoile(skel, pv_P0, pv_N0, pv_V, pv_U);
}

bool zone_panneaux::MaillerPanneauADevelopper(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage, int32_t& pv_iExt,
                                              int32_t& pv_iNoeud, const t_polygone_2d& p_contour2d,
                                              t_polygone_2d& p_coins2d, const t_polygone_3d& p_contour3d,
                                              t_polygone_3d& p_coins3d, const t_liste_entiers& p_positions,
                                              const t_liste_entiers& p_positionsVirtuelles,
                                              t_polygone_3d* p_extremitesLattes, int32_t /*p_panneau*/,
                                              bool /*p_option*/) {
  t_planMaillage plan;
  plan.contour = p_zone.contour();
  plan.planMoyen = p_zone.f_reglages.f_methodeMailleur == MAILLAGE_COUTURE ||
                   p_zone.f_reglages.f_methodeMailleur == MAILLAGE_COUTURE_PLUS;
  zone_panneaux::CalculerPlanMoyenPanneau(p_zone, p_zone.f_reglages.f_methodeMailleur, p_contour3d, plan.P0, plan.N0,
                                          plan.U, plan.V);
  // Both counters are copied before the rows advance them, because the end step passes the
  // starting values to its nearest-node search.
  const int32_t iExtAvant = pv_iExt;
  const int32_t iNoeudAvant = pv_iNoeud;
  const bool rangees = zone_panneaux::CalculerRangeesCouturesPanneau(p_zone, p_maillage, pv_iNoeud, plan, p_contour2d,
                                                                     p_coins2d, p_contour3d, p_coins3d, p_positions,
                                                                     p_positionsVirtuelles, p_extremitesLattes);
  if (!rangees) {
    // The far points laid on the corner polygons must not outlive a failed panel.
    while (p_coins2d.Count() > 1) {
      const t_vect2 a = p_coins2d.premier(), b = p_coins2d.dernier();
      if (std::fabs(a[0] - b[0]) <= 1e-5f && std::fabs(a[1] - b[1]) <= 1e-5f) break;
      // Corners A B C A followed by X lose X and stop at the closing A. The 3D polygon loses a
      // point at each turn too, so both must have been lengthened together.
      p_coins2d.supprimer_element(p_coins2d.Count() - 1);
      if (p_coins3d.Count() > 0) p_coins3d.supprimer_element(p_coins3d.Count() - 1);
    }
    return false;
  }
  return zone_panneaux::CalculerMaillesExtremitesPanneau(p_zone, p_maillage, pv_iExt, pv_iNoeud, iExtAvant, iNoeudAvant,
                                                         plan, p_contour3d, p_coins2d, p_coins3d, p_extremitesLattes);
}

// The strip is straight: the seam's developed length is laid along its chord direction, so a
// curved seam keeps its length but not its shape. pv_iNoeud must equal the number of seam nodes
// already in the mesh.
bool AjouterMailleCoutureADevelopper(t_3dAdevelopper& p_maillage, int32_t& pv_iNoeud, t_couture& p_couture) {
  auto rangeeA = std::make_unique<t_liste_Infopoint>();
  auto rangeeB = std::make_unique<t_liste_Infopoint>();
  const t_polygone_3d& poly = p_couture.polygone3d();
  if (poly.Count() >= 1) {
    const float L = poly.longueur_dev();
    const float w = p_couture.f_recouvrement;
    const t_vect3 premier = poly.get_element(0);
    t_vect3 D = MoinsMaillage3(poly.get_element(poly.Count() - 1), premier);
    normer_3d(D);
    const t_vect3 Nn = couture_ops::GetNormalePt(p_couture, 0);
    t_vect3 W;
    produit_vectoriel_3d(Nn, D, W);
    normer_3d(W);
    for (const float s : {0.0f, 0.5f, 1.0f}) {
      // The nodes alternate between the sides: starting at 10, the rows get 10, 12, 14 and 11, 13,
      // 15. An overlap of 0.04 puts them 0.02 either side of the chord.
      for (const float cote : {0.5f, -0.5f}) {
        const t_vect3 p{premier[0] + s * L * D[0] + cote * w * W[0], premier[1] + s * L * D[1] + cote * w * W[1],
                        premier[2] + s * L * D[2] + cote * w * W[2]};
        p_maillage.Ajouter_Noeud_coutures(p);
        (cote > 0 ? rangeeA : rangeeB)->Ajouter_element_Infopoint(pv_iNoeud, 1, 1, 0, 0, -1);
        ++pv_iNoeud;
      }
    }
  }
  // An empty polyline still adds two rows, both empty, and one overlap record, so the lists grow
  // by the same amount for each strip.
  p_maillage.Ajouter_Maille_coutures(std::move(rangeeA));
  p_maillage.Ajouter_Maille_coutures(std::move(rangeeB));
  p_maillage.ajout_infozones(2);
  auto recou = std::make_unique<t_liste_reels>();
  recou->Ajouter(0);
  recou->Ajouter(0);
  p_maillage.ajout_infoRecou(std::move(recou));
  return true;
}
