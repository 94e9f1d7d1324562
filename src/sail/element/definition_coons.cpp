// The mould's Coons definition from the skeleton.

#include "sail/element/definition_coons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/vector_lists.h"
#include "geometry/unit_natural_spline_3d.h"
#include "sail/element/courbes_jointes.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_definition.h"

using namespace dbl;

namespace {

constexpr int32_t kStationsEcart = 30;
constexpr int32_t kPrecisionCreuxMax = 100;
constexpr int32_t kPrecisionContour3d = 150;
// Overlap = this factor times the edge deviation plus the base value.
constexpr double kFacteurEcart = 1.5;
constexpr double kRecouvrementBase = 0.05;
// Compared with squared distances, so a section end counts only when it lies less than 1e5 from
// the clew.
constexpr double kDistanceInitialeEcoute = 1e10;
constexpr float kHauteurEcouteSansSection = 0.5f;

// The points must come in order along the curve, since the spline is filled in list order. The
// caller receives ownership.
std::unique_ptr<T_NaturalSpline3d> splinePar(const std::vector<t_vect3>& p_points) {
  auto spline = std::make_unique<T_NaturalSpline3d>(BT_FREE);
  t_liste_vect3 liste;
  for (const t_vect3& P : p_points) liste.ajouter(P);
  spline->RemplirAvec(liste);
  liste.vider();
  return spline;
}

t_vect3 surCorde(const t_vect3& E1, const t_vect3& E2, double t) { return single(of(E1) + t * (of(E2) - of(E1))); }

// The end profile through E1, a middle point and E2: the chord's midpoint without induced
// sections, else the reference section's deepest point carried onto the chord.
std::unique_ptr<T_NaturalSpline3d> profilExtremite(t_skeleton& sk, const t_vect3& E1, const t_vect3& E2,
                                                   t_Profil* p_reference, float p_hauteur) {
  t_vect3 milieu = surCorde(E1, E2, 0.5);
  if (sk.NbSectionsInduite() > 0 && p_reference) {
    const t_vect2 creux = p_reference->Creux_max(kPrecisionCreuxMax);
    const float longueur = float(norm(of(E2) - of(E1)));
    const t_vect3 d = sk.calculerVectDirCourbe_Orthogonal_DeversGuindant(p_hauteur, E1, E2, longueur, 0);
    // The deepest point's first value is a fraction of the chord, its second a depth that is
    // halved here: (0.4, 0.1) gives the point 40% along from E1, moved by 0.05 times d.
    milieu = single(of(E1) + double(creux[0]) * (of(E2) - of(E1)) + (double(creux[1]) / 2) * of(d));
  }
  return splinePar({E1, milieu, E2});
}

// A deviation of 0.1 gives 1.5 × 0.1 + 0.05 = 0.2; a straight edge still keeps the base overlap of
// 0.05.
float recouvrement(double p_ecart) { return float(kFacteurEcart * p_ecart + kRecouvrementBase); }

}  // namespace

// Measures the largest distance from the line through the curve's ends, at the 29 inner stations
// 1/30 to 29/30; the ends lie on that line by construction. The result is a sampled maximum, so a
// narrow peak between stations can be missed.
float EcartMaxCorde(t_courbe& p_courbe) {
  const V3 A = of(p_courbe.Point_a(0)), B = of(p_courbe.Point_a(1));
  const V3 d = B - A;
  const double l2 = norm2(d);
  double ecart = 0;
  for (int32_t i = 1; i < kStationsEcart; ++i) {
    const V3 P = of(p_courbe.Point_a(float(i) / kStationsEcart));
    // The foot of the perpendicular on the chord's line. When both ends coincide there is no
    // direction to project on, and the distance is taken from A instead of dividing by zero.
    const V3 H = l2 > 0 ? A + (dot(P - A, d) / l2) * d : A;
    const double e = norm(P - H);
    if (e > ecart) ecart = e;
  }
  return float(ecart);
}

// Adds the horizontals from foot to head, then the verticals from luff to leech, and last derives
// the overlaps from the edges. That order matters: the end of the function reads vertical 0 as the
// luff and the last one as the leech. Curves built here are released to the definition with true;
// those of the contour and the skeleton are passed with false and stay theirs.
std::unique_ptr<t_definition_surface_coons> ConstruireDefinitionSurfaceCoons(t_skeleton& sk) {
  auto def = std::make_unique<t_definition_surface_coons>();
  t_Contour& C = sk.contour();
  const bool modePied = sk.Mode_Profil_Sur_Bordure(), modeTete = sk.Mode_Profil_Sur_Corne();
  const bool dessous = sk.ProfileBasEnDessousBordure(), dessus = sk.ProfileHautAuDessusCorne();
  const int32_t nbInduites = sk.NbSectionsInduite();
  def->f_Mode_Profil_Sur_Corne = modeTete;
  def->f_Mode_Profil_Sur_Bordure = modePied;
  def->f_FacteurPrecisionPolyChute = sk.FacteurPrecisionPolyChute();
  def->f_FacteurPrecisionPolyGuindant = sk.FacteurPrecisionPolyGuindant();
  def->f_FacteurPrecisionPolyBordure = sk.FacteurPrecisionPolyBordure();
  def->f_FacteurPrecisionPolyCorne = sk.FacteurPrecisionPolyCorne();

  // Horizontals.
  const t_vect3 piedE1 = C.guindant().Point1(), piedE2 = C.bordure().Point1();
  // Section 0 is asked for even when there are no induced sections; profilExtremite checks their
  // number first and then uses the chord's midpoint. Without this mode, a profile bottom below the
  // foot means that no foot horizontal is added.
  if (modePied)
    def->Ajouter_element_horiz(profilExtremite(sk, piedE1, piedE2, sk.get_sectionInduite(0), 0).release(), true);
  else if (!dessous)
    def->Ajouter_element_horiz(&C.bordure(), false);
  for (int32_t k = 0; k < nbInduites; ++k) def->Ajouter_element_horiz(sk.get_sectionInduite(k), false);
  const t_vect3 teteE1 = C.corne().Point2(), teteE2 = C.chute().Point2();
  if (modeTete)
    def->Ajouter_element_horiz(
        profilExtremite(sk, teteE1, teteE2, sk.get_sectionInduite(nbInduites - 1), 1).release(), true);
  else if (!dessus)
    def->Ajouter_element_horiz(&C.corne(), false);

  // Verticals.
  if (modePied) {
    // Finds the induced section whose end at t = 1 is nearest the clew. On a tie the lower index
    // stays; -1 means there are no sections or none near enough.
    int32_t sectionEcoute = -1;
    double meilleure = kDistanceInitialeEcoute;
    const V3 ecoute = of(sk.GetTriangle().ecoute);
    for (int32_t k = 0; k < nbInduites; ++k) {
      const double d = norm2(of(sk.get_sectionInduite(k)->Point_a(1)) - ecoute);
      if (d < meilleure) {
        meilleure = d;
        sectionEcoute = k;
      }
    }
    // This luff height becomes the separation of the joined verticals, so they all change piece at
    // the same parameter, that of the clew section.
    const float hc = sectionEcoute >= 0 ? sk.get_sectionInduite(sectionEcoute)->hauteurGu() : kHauteurEcouteSansSection;
    def->Ajouter_element_vert(&C.guindant(), false);
    // Only the inner divisions are built here; the two outer verticals are edge curves of the
    // contour.
    for (int32_t k = 1; k < kDivisionsVerticales; ++k) {
      const float t = float(k) / kDivisionsVerticales;
      const t_vect3 F = surCorde(piedE1, piedE2, t);
      if (sectionEcoute < 0) {
        def->Ajouter_element_vert(splinePar({F, C.Pt_Corne_a(t)}).release(), true);
        continue;
      }
      // The clew section's point ends the lower spline and starts the upper one, so the two pieces
      // meet. With three sections and the clew at index 1, bas holds F, S0, S1 and haut holds S1,
      // S2 and the head point.
      std::vector<t_vect3> bas{F}, haut;
      for (int32_t i = 0; i <= sectionEcoute; ++i) bas.push_back(sk.get_sectionInduite(i)->Point_a(t));
      for (int32_t i = sectionEcoute; i < nbInduites; ++i) haut.push_back(sk.get_sectionInduite(i)->Point_a(t));
      haut.push_back(C.Pt_Corne_a(t));
      auto jointe = std::make_unique<T_CourbesJointes>();
      jointe->RemplirAvec(splinePar(bas).release(), true, splinePar(haut).release(), true, hc);
      def->Ajouter_element_vert(jointe.release(), true);
    }
    if (sectionEcoute < 0) {
      def->Ajouter_element_vert(&C.bordure_chute_jointe(), false);
    } else {
      auto jointe = std::make_unique<T_CourbesJointes>();
      // The leech side runs along the foot, then up the leech, turning at the clew at hc like its
      // neighbours. The definition owns the joined curve, which only borrows the two contour
      // edges.
      jointe->RemplirAvec(&C.bordure(), false, &C.chute(), false, hc);
      def->Ajouter_element_vert(jointe.release(), true);
    }
  } else {
    // In head profile mode the head profile starts at the far end of the corne edge, so the luff
    // vertical must follow that edge too. Otherwise the extended luff serves as soon as the
    // profiles pass either the foot or the head.
    t_courbe* guindant;
    if (modeTete)
      guindant = dessous ? static_cast<t_courbe*>(&C.guindant_prolonge_corne_jointe()) : &C.guindant_corne_jointe();
    else
      guindant = dessous || dessus ? static_cast<t_courbe*>(&C.guindant_prolonge()) : &C.guindant();
    def->Ajouter_element_vert(guindant, false);
    for (int32_t k = 1; k < kDivisionsVerticales; ++k) {
      const float t = float(k) / kDivisionsVerticales;
      std::vector<t_vect3> points;
      // Points go from bottom to top. The foot and head points are left out under the same
      // conditions as their horizontals above, so both families cover the same span.
      if (!dessous) points.push_back(C.Pt_Bordure_a(t));
      for (int32_t i = 0; i < nbInduites; ++i) points.push_back(sk.get_sectionInduite(i)->Point_a(t));
      if (modeTete)
        points.push_back(surCorde(teteE1, teteE2, t));
      else if (!dessus)
        points.push_back(C.Pt_Corne_a(t));
      def->Ajouter_element_vert(splinePar(points).release(), true);
    }
    def->Ajouter_element_vert(dessous || dessus ? static_cast<t_courbe*>(&C.chute_prolonge()) : &C.chute(), false);
  }

  def->f_precisionContour3d = kPrecisionContour3d;
  const int32_t nV = def->nbProfile_verticaux();
  // In head mode vertical 0 turns a corner, and a single chord would count that corner as
  // curvature. Each edge is measured against its own chord and the larger deviation is kept.
  const double ecartGuindant = modeTete ? std::max(EcartMaxCorde(C.guindant()), EcartMaxCorde(C.corne()))
                                        : EcartMaxCorde(*def->get_valeurVert(0));
  def->f_ValeurRecouvrementGuindantVariable = recouvrement(ecartGuindant);
  def->f_ValeurRecouvrementGuindantFixe = sk.LuffTapeOffset();
  // The same applies to the last vertical in foot mode, where it joins the foot and the leech.
  const double ecartChute = modePied ? std::max(EcartMaxCorde(C.chute()), EcartMaxCorde(C.bordure()))
                                     : EcartMaxCorde(*def->get_valeurVert(nV - 1));
  def->f_ValeurRecouvrementChute = recouvrement(ecartChute);
  const t_triangle tr = sk.GetTriangle();
  // Half the distance between the triangle's drisse and corne points: 0.3 apart gives 0.15. In
  // head mode it is zero.
  def->f_ValeurRecouvrementTetiere = modeTete ? 0 : float(0.5 * norm(of(tr.drisse) - of(tr.corne)));
  return def;
}
