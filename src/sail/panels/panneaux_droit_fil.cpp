// The grain line of a panel: its two lines chosen from the grain position, the zone's
// delimitation and its seams, and their nodes appended to the panel's mesh to develop.

#include "sail/panels/panneaux_droit_fil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/panneaux_travail.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_symetrie.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/position_droit_fil.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"

namespace {

using contours_panneaux::DistCarree;
using contours_panneaux::DistCarree3;
using contours_panneaux::Moins;
using contours_panneaux::Moins3;

// Turn of 30 degrees above which ExtremiteBlocPatchDF accepts an outline point as a corner.
constexpr float kAngleCoinBlocDroitFil = 0.5235987756f;  // pi/6
// Upper bound on the walk around a patch block's outline, which also stops after one full turn.
constexpr int32_t kPasMaxBlocDroitFil = 2000;
// About 5 degrees: the smallest turn, exclusive, that EpinglerCoteDF takes for a corner.
constexpr float kAngleCoinEpinglageDroitFil = 0.087f;
// Number of outline points examined at most from each seam end, the starting point included.
constexpr int32_t kPasEpinglageDroitFil = 6;

float Norme3DF(const t_vect3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
float Scal3DF(const t_vect3& a, const t_vect3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
float Norme2DF(const t_vect2& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1]); }

// Unsigned angle between two vectors; 0 when either is null.
float AngleVecteurs2DF(const t_vect2& a, const t_vect2& b) {
  const float na = Norme2DF(a), nb = Norme2DF(b);
  if (na <= 0 || nb <= 0) return 0;
  // Rounding can push the cosine slightly past 1 for parallel vectors, and acos would then return
  // NaN.
  return std::acos(std::clamp((a[0] * b[0] + a[1] * b[1]) / (na * nb), -1.0f, 1.0f));
}
// Same convention in space: the result lies between 0 and pi, and a null vector gives 0, which
// callers looking for the smallest angle read as perfectly parallel.
float AngleVecteurs3DF(const t_vect3& a, const t_vect3& b) {
  const float na = Norme3DF(a), nb = Norme3DF(b);
  if (na <= 0 || nb <= 0) return 0;
  return std::acos(std::clamp(Scal3DF(a, b) / (na * nb), -1.0f, 1.0f));
}

// Lifts a point of the reference plane to 3D. When the zone's surface reports the point as
// outside, the contour's own 3D coordinates are used instead, and without a contour the point
// stays in the plane with a zero height.
t_vect3 PlanVersSurfaceDF(t_arbre_zones& p_zone, const t_vect2& p) {
  bool out = false, interMoule = false;
  const t_vect3 X = p_zone.Point_PlanRef_To_Surface(p, out, interMoule, true, false, false, false);
  if (!out) return X;
  t_contour_zone* c = p_zone.contour();
  return c ? c->Coord3D_PointProjete(p) : t_vect3{p[0], p[1], 0};
}

// Number of distinct vertices of a polygon closed by repeating its first point.
template <class P>
int32_t NbSommetsFermeDF(const P& p) {
  const int32_t n = p.Count();
  // The comparison is exact, so a last point that is merely close to the first still counts as a
  // vertex. A, B, C, A gives 3.
  if (n > 1 && p.get_element(0) == p.get_element(n - 1)) return n - 1;
  return n;
}

// The seams below and above a panel, as the seam end nodes see them.
void CouturesDessousDessusDF(t_arbre_zones& z, int32_t p_panneau, t_couture*& pv_dessous, t_couture*& pv_dessus) {
  const int32_t nb = z.f_donneesCoutures.f_coutures ? z.f_donneesCoutures.f_coutures->Count() : 0;
  // An index outside the list gives null, which callers read as a side without a seam.
  auto couture = [&](int32_t k) { return k >= 0 && k < nb ? z.f_donneesCoutures.f_coutures->get_element(k) : nullptr; };
  pv_dessous = pv_dessus = nullptr;
  // With this delimitation, each boundary between panels has two seams, one for each panel. With
  // three panels, panel 0 has seam 0 above, panel 1 has seams 1 and 2, and panel 2 has seam 3
  // below.
  if (zone_delimitation::Get_TypeDelimitationPanneau(z) == 1) {
    if (p_panneau == 0) {
      pv_dessus = couture(0);
    } else {
      pv_dessous = couture(2 * p_panneau - 1);
      if (p_panneau < zone_delimitation::Get_NbPanneaux(z) - 1) pv_dessus = couture(2 * p_panneau);
    }
  } else if (nb > 0) {
    // Here neighbouring panels share one seam: panel 1 lies between seams 0 and 1. The first panel
    // has none below, and the panel numbered nb has none above.
    if (p_panneau > 0) pv_dessous = couture(p_panneau - 1);
    if (p_panneau < nb) pv_dessus = couture(p_panneau);
  }
}

// Reads the seam's curve at t, 0 for its start and 1 for its end, and keeps the first two
// coordinates as a point of the plane. A seam without a curve gives the origin.
t_vect2 ExtremiteCourbeDF(t_couture& S, float t) {
  if (S.f_courbe) {
    const t_vect3 p = S.f_courbe->Point_a(t);
    return {p[0], p[1]};
  }
  return {0, 0};
}

// Only the first n points are compared, which lets callers leave out the closing point. The first
// of several equally near points wins, and n equal to 0 gives 0.
int32_t IndicePlusProche2DF(const t_polygone_2d& p, int32_t n, const t_vect2& X) {
  int32_t best = 0;
  float dmin = 1e30f;
  for (int32_t i = 0; i < n; ++i) {
    const float d = DistCarree(p.get_element(i), X);
    if (d < dmin) dmin = d, best = i;
  }
  return best;
}

// Moves a seam side's ends onto the outline corners where the outline leaves along the
// seam's own direction.
void EpinglerCoteDF(t_arbre_zones& z, int32_t p_panneau, t_couture& S, t_vect2& pv_debut, t_vect2& pv_fin) {
  t_contour_zone* plan = z.contour();
  const t_polygone_2d& W = zone_contours_panneaux::get_contour_interne(z, p_panneau);
  const int32_t n = NbSommetsFermeDF(W);
  if (!plan || n < 3) return;
  // The seam is brought into the plane of the panel outline so that both can be compared.
  t_polygone_2d seam;
  const t_polygone_3d& s3 = S.polygone3d();
  for (int32_t i = 0; i < s3.Count(); ++i) seam.Ajouter(plan->Projeter_Point3d_Sur_PlanRef(s3.get_element(i)));
  if (seam.Count() < 2) return;
  const int32_t iMid = (seam.Count() - 1) / 2;
  const t_vect2 M = seam.get_element(iMid);
  t_res_idpoly res;
  // A line across the seam at its middle point meets the outline on both sides of the panel; the
  // crossing nearer that point lies on the seam's own side.
  IntersectionDroitePolyDeuxPlusProches(W, M, seam.GetPerpLocale(iMid, false, false), res);
  // Without two usable crossings the seam side cannot be told apart, and the ends stay as they
  // came.
  if (res.nombre < 2 || res.indice[0] < 0 || res.indice[1] < 0) return;
  const int32_t k = DistCarree(res.point[0], M) < DistCarree(res.point[1], M) ? 0 : 1;
  // This index marks the middle of the seam side and stops the walks from both ends, so neither
  // goes past it. The clamp keeps it off the closing point.
  const int32_t milieu = std::clamp(res.indice[k], 0, n - 1);
  int32_t iDeb = IndicePlusProche2DF(W, n, pv_debut), iFin = IndicePlusProche2DF(W, n, pv_fin);
  // Tells whether going from the start to the end through the middle climbs the indices; the walk
  // from the end then goes the other way.
  const bool croissant = W.SensParcoursIsIndicesCroissant(iDeb, milieu, iFin);
  // Steps around the n distinct points. Adding n before the modulo keeps index 0 from stepping
  // back to a negative one.
  auto suivant = [n](int32_t i, bool avant) { return avant ? (i + 1) % n : (i - 1 + n) % n; };
  // Walks from one end towards the middle and keeps, among the points where the outline turns
  // enough, the one whose outgoing direction is closest to the seam's tangent. If none turns
  // enough, the starting index is returned.
  auto affiner = [&](int32_t depart, bool avant, const t_vect2& tangente) {
    int32_t retenu = depart, i = depart;
    float meilleur = 1e10f;
    for (int32_t pas = 0; pas < kPasEpinglageDroitFil; ++pas) {
      // The middle point itself is examined only when the walk starts on it.
      if (pas > 0 && i == milieu) break;
      const t_vect2 P = W.get_element(i);
      const t_vect2 entrant = Moins(P, W.get_element(suivant(i, !avant)));
      int32_t j = suivant(i, avant);
      // Points merged with P are passed over, since they would give a null outgoing direction. The
      // counter limits this to one turn when all points coincide.
      for (int32_t g = 0; g < n && DistCarree(W.get_element(j), P) <= contours_panneaux::kDistanceCarreeNulle;
           ++g)
        j = suivant(j, avant);
      const t_vect2 sortant = Moins(W.get_element(j), P);
      if (AngleVecteurs2DF(entrant, sortant) > kAngleCoinEpinglageDroitFil) {
        const float a = AngleVecteurs2DF(sortant, tangente);
        if (a < meilleur) meilleur = a, retenu = i;
      }
      if (i == milieu) break;
      i = suivant(i, avant);
    }
    return retenu;
  };
  const int32_t nDeb = affiner(iDeb, croissant, seam.GetTangenteExtremite(true));
  const int32_t nFin = affiner(iFin, !croissant, seam.GetTangenteExtremite(false));
  // If both walks end on the same corner the side would have no length, so the original ends are
  // kept.
  if (nDeb != nFin) pv_debut = W.get_element(nDeb), pv_fin = W.get_element(nFin);
}

}  // namespace

// Records the grain of a strip whose nodes were numbered from p_n: the main line joins p_n and p_n
// + 4, the complementary one p_n + 1 and p_n + 5. With p_n equal to 10 these are 10 to 14 and 11
// to 15. No search is made, so those nodes must follow this numbering.
void RenseignerDroitFilBande(t_3dAdevelopper& m, int32_t p_n) {
  m.f_info_indiceNoeudDroitFil.ajouter(p_n);
  m.f_info_indiceNoeudDroitFil.ajouter(p_n + 4);
  m.f_info_typeNoeudDroitFil.ajouter(0);
  m.f_info_typeNoeudDroitFil.ajouter(0);
  m.f_info_indiceNoeudDroitFilComplementaire.ajouter(p_n + 1);
  m.f_info_indiceNoeudDroitFilComplementaire.ajouter(p_n + 5);
  m.f_info_typeNoeudDroitFilComplementaire.ajouter(0);
  m.f_info_typeNoeudDroitFilComplementaire.ajouter(0);
  // Category and direction take the same -1 that AjouterDroitFilMaillage writes for a panel
  // without information.
  m.f_info_categorieDroitFil.ajouter(-1);
  m.f_info_directionDroitFil.ajouter(-1);
  m.f_info_OffsetAngleDroitFil.Ajouter(0);
  m.f_info_flipPanel.ajouter(false);
  m.f_info_SymmetricalPanel.ajouter(false);
}

// True when the side from p_cote to the next corner shares a corner with p_a or p_b. An index at
// or past the count is brought back to 0: with four corners, side 3 joins corners 3 and 0 and so
// touches corner 0.
bool CoteAdjacentAuxIndices(int32_t p_cote, int32_t p_a, int32_t p_b, int32_t p_nbPoints) {
  auto norm = [p_nbPoints](int32_t i) { return i >= p_nbPoints ? 0 : i; };
  const int32_t s0 = norm(p_cote), s1 = norm(p_cote + 1), a = norm(p_a), b = norm(p_b);
  return s0 == a || s1 == a || s0 == b || s1 == b;
}

// Keeps the side with the smallest angle to p_D and returns its ends turned along p_D. The first
// side wins a tie, so a null p_D, at angle 0 to everything, selects the first side. With fewer
// than two corners it returns false and leaves the outputs untouched.
bool CoteLePlusParallele(const t_polygone_3d& p_coins, const t_vect3& p_D, t_vect3& pv_debut, t_vect3& pv_fin) {
  const int32_t n = NbSommetsFermeDF(p_coins);
  if (n < 2) return false;
  float meilleur = 1e10f;
  bool trouve = false;
  for (int32_t i = 0; i < n; ++i) {
    t_vect3 a = p_coins.get_element(i), b = p_coins.get_element((i + 1) % n);
    // Turning the side first makes its sense irrelevant: one drawn at 170 degrees to p_D is
    // measured at 10.
    if (Scal3DF(Moins3(b, a), p_D) < 0) std::swap(a, b);
    const float ang = AngleVecteurs3DF(Moins3(b, a), p_D);
    if (ang < meilleur) meilleur = ang, pv_debut = a, pv_fin = b, trouve = true;
  }
  return trouve;
}

// Compares squared lengths, which rank sides as the lengths do. The first of equal sides wins, and
// the outputs are left untouched when there are fewer than two corners.
bool CoteLePlusLong(const t_polygone_3d& p_coins, t_vect3& pv_debut, t_vect3& pv_fin) {
  const int32_t n = NbSommetsFermeDF(p_coins);
  if (n < 2) return false;
  // Starting below zero lets a side of no length be accepted, so the outputs are set even when all
  // corners coincide.
  float lmax = -1;
  for (int32_t i = 0; i < n; ++i) {
    const t_vect3 a = p_coins.get_element(i), b = p_coins.get_element((i + 1) % n);
    const float l = DistCarree3(a, b);
    if (l > lmax) lmax = l, pv_debut = a, pv_fin = b;
  }
  return true;
}

// Follows the given direction if there is one, else the longest side, and records the mesh nodes
// nearest to that side's ends. Two nodes and one set of attributes are appended per call, with no
// complementary line and no direction entry.
void DroitFilSousPatchMaillage(t_3dAdevelopper& m, const t_polygone_3d& p_coins, const t_vect3* p_direction,
                               int32_t pC, int32_t pE, bool p_symetrique) {
  // Both ends start at the origin and stay there when there are too few corners; nodes are still
  // looked up and appended, so the lists receive their entries all the same.
  t_vect3 a{}, b{};
  if (!(p_direction && CoteLePlusParallele(p_coins, *p_direction, a, b))) CoteLePlusLong(p_coins, a, b);
  for (const t_vect3& X : {a, b}) {
    int32_t indice = 0, type = 0;
    m.RechercheNoeudLePlusProche(X, true, true, false, pC, pE, 0, indice, type, false, {}, {});
    m.f_info_indiceNoeudDroitFil.ajouter(indice);
    m.f_info_typeNoeudDroitFil.ajouter(type);
  }
  m.f_info_categorieDroitFil.ajouter(0);
  m.f_info_OffsetAngleDroitFil.Ajouter(0);
  m.f_info_flipPanel.ajouter(false);
  m.f_info_SymmetricalPanel.ajouter(p_symetrique);
}

// Turns the four points from CalculerPointsDroitFil into mesh nodes. Each line appends two nodes
// and two types to its own lists, and the panel then appends one entry to each attribute list, so
// a reader takes nodes two by two and attributes one by one.
void zone_panneaux::AjouterDroitFilMaillage(t_arbre_zones& p_zone, t_3dAdevelopper& m, int32_t p_panneau, int32_t pC,
                                            int32_t pE, t_reference_decoupe* p_reference) {
  t_vect3 G1{}, G2{}, C1{}, C2{};
  zone_panneaux::CalculerPointsDroitFil(p_zone, p_panneau, p_reference, G1, G2, C1, C2);
  // Each end is searched only on its own side of the line's midpoint.
  auto placer = [&](const t_vect3& A, const t_vect3& B, t_liste_indice& indices, t_liste_indice& types) {
    const t_vect3 milieu = contours_panneaux::Fois3(contours_panneaux::Plus3(A, B), 0.5f);
    int32_t indice = 0, type = 0;
    // The last argument points from the midpoint towards the end sought, hence the reversed
    // difference for B below.
    m.RechercheNoeudLePlusProche(A, true, true, false, pC, pE, 0, indice, type, true, milieu, Moins3(A, B));
    indices.ajouter(indice), types.ajouter(type);
    m.RechercheNoeudLePlusProche(B, true, true, false, pC, pE, 0, indice, type, true, milieu, Moins3(B, A));
    indices.ajouter(indice), types.ajouter(type);
  };
  placer(G1, G2, m.f_info_indiceNoeudDroitFil, m.f_info_typeNoeudDroitFil);
  placer(C1, C2, m.f_info_indiceNoeudDroitFilComplementaire, m.f_info_typeNoeudDroitFilComplementaire);
  // Null when the zone holds no panel information or the index is out of range; the lines below
  // then write neutral values so the attribute lists keep their length.
  const t_infoPanneau* info = p_zone.f_donneesPanneaux.f_liste_infosPanneaux && p_panneau >= 0 &&
                                      p_panneau < p_zone.f_donneesPanneaux.f_liste_infosPanneaux->Count()
                                  ? p_zone.f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(p_panneau)
                                  : nullptr;
  m.f_info_categorieDroitFil.ajouter(info ? int32_t(info->f_positionDroitFil) : -1);
  m.f_info_directionDroitFil.ajouter(info ? info->f_directionDroitFil : -1);
  m.f_info_OffsetAngleDroitFil.Ajouter(info ? info->f_offsetAngleDroitFil : 0.0f);
  m.f_info_flipPanel.ajouter(info ? info->f_FlipPanel : false);
  // A zone also counts as symmetrical when the symmetry is set on a zone above it.
  m.f_info_SymmetricalPanel.ajouter(p_zone.f_IsZoneSymmetric ||
                                    zone_symetrie::isParentSymmetricRecurse(p_zone));
}

namespace {

// A panel's grain line (G1 to G2) and its complementary line (C1 to C2); null points when
// no rule finds them.
struct t_lignesDroitFilDF {
  t_vect3 G1{}, G2{}, C1{}, C2{};
  // For the rules that give a single line: it then serves as grain and as complementary line.
  void lesDeux(const t_vect3& p_debut, const t_vect3& p_fin) {
    G1 = C1 = p_debut;
    G2 = C2 = p_fin;
  }
};

// Leaves out PDF_DEBUT_PUIS_FIN, which LignesSelonReferenceDF tests by itself.
bool PositionEnDebutDF(int32_t p_position) {
  return p_position == PDF_DEBUT || p_position == PDF_DEBUT_OU_EXTREMITE || p_position == PDF_DEBUT_OU_NOEXTREMITE;
}
// Leaves out PDF_FIN_EXCEPT_FIRST_AND_LAST, so a caller that wants it must test it separately.
bool PositionEnFinDF(int32_t p_position) {
  return p_position == PDF_FIN || p_position == PDF_FIN_OU_EXTREMITE || p_position == PDF_FIN_OU_NOEXTREMITE;
}

// Grain along a pair of sail corners: the panel side most parallel to them.
t_lignesDroitFilDF LignesSelonCoinsVoileDF(t_arbre_zones& z, int32_t p_panneau, const t_infoPanneau& p_info,
                                           t_contour_zone& p_plan) {
  t_lignesDroitFilDF l;
  t_skeleton* sk = z.SkeletonDeLaZone();
  if (!sk) return l;
  const t_triangle T = sk->GetTriangle();
  // Ordered pairs of indices into the array of sail corners below, start then end. Code 4 is the
  // pair 1, 2, which runs from drisse to amure, and code 6 onwards starts from amure.
  static constexpr std::array<std::array<int32_t, 2>, 12> kCoinsDirection{
      {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 3}, {3, 0}, {3, 1}, {3, 2}}};
  const std::array<t_vect3, 4> coins{T.ecoute, T.drisse, T.amure, T.corne};
  // An unexpected code falls on the nearest valid one, so that the table is not read out of
  // bounds: -1 acts as 0.
  const int32_t code = std::clamp(p_info.f_directionDroitFil, 0, 11);
  const t_vect2 d = Moins(p_plan.Projeter_Point3d_Sur_PlanRef(coins[kCoinsDirection[code][1]]),
                          p_plan.Projeter_Point3d_Sur_PlanRef(coins[kCoinsDirection[code][0]]));
  t_liste_polygone_2d cotes;
  zone_contours_panneaux::get_contour_interne(z, p_panneau).RetrouveCotesPoly(cotes, 6, 1.0f, false, nullptr);
  // The first point of each side found on the outline becomes a corner, which reduces the panel to
  // a simple polygon; it is then closed by repeating its first point.
  t_polygone_2d poly;
  for (int32_t i = 0; i < cotes.Count(); ++i)
    if (cotes.get_element(i)->Count() > 0) poly.Ajouter(cotes.get_element(i)->get_element(0));
  if (poly.Count() > 0) poly.Ajouter(poly.get_element(0));
  if (poly.Count() > 2) {
    // The corner pair only selects the side. The line's sense is that of the polygon, from corner
    // k to the next.
    const int32_t k = poly.IndiceCoteParallele(d);
    l.lesDeux(PlanVersSurfaceDF(z, poly.get_element(k)),
              PlanVersSurfaceDF(z, poly.get_element(std::min(k + 1, poly.Count() - 1))));
  }
  return l;
}

// A patch block's grain ends away from its reference point S: the far end of the seam
// before the panel, the outline corner next to S towards the first seam, or the first
// marked corner of the outline walked in the grain's direction.
t_vect3 ExtremiteBlocPatchDF(t_arbre_zones& z, int32_t p_panneau, int32_t p_position, const t_polygone_3d& O3,
                             int32_t iRef, const t_vect3& S) {
  const bool finDeCourbe = PositionEnFinDF(p_position);
  const int32_t nbCoutures = z.f_donneesCoutures.f_coutures ? z.f_donneesCoutures.f_coutures->Count() : 0;
  const int32_t nO = O3.Count();
  t_vect3 E = S;
  // One end of a seam's curve, lifted to the surface so it can be compared with S in 3D.
  auto bout = [&](t_couture& c, bool fin) { return PlanVersSurfaceDF(z, ExtremiteCourbeDF(c, fin ? 1.0f : 0.0f)); };
  // Past the first panel the seam before it decides. If the chosen end falls on S, within about
  // 0.0003, the line would have no length and the other end is taken.
  if (p_panneau > 0 && p_panneau - 1 < nbCoutures) {
    t_couture& c = *z.f_donneesCoutures.f_coutures->get_element(p_panneau - 1);
    E = bout(c, finDeCourbe);
    if (DistCarree3(E, S) < 1e-7f) E = bout(c, !finDeCourbe);
    return E;
  }
  // For the first of several panels, the corner nearest S is found and the line goes to whichever
  // of its two neighbours is closer to the first seam. An equal distance favours the following
  // corner.
  if (p_panneau == 0 && zone_delimitation::Get_NbPanneaux(z) >= 2 && nbCoutures > 0) {
    const t_vect3 M = bout(*z.f_donneesCoutures.f_coutures->get_element(0), finDeCourbe);
    const t_polygone_3d* K = z.contour()->coins();
    const int32_t nK = K ? NbSommetsFermeDF(*K) : 0;
    if (nK > 0) {
      int32_t iK = 0;
      float dmin = 1e30f;
      for (int32_t i = 0; i < nK; ++i)
        if (DistCarree3(K->get_element(i), S) < dmin) dmin = DistCarree3(K->get_element(i), S), iK = i;
      const t_vect3 apres = K->get_element((iK + 1) % nK), avant = K->get_element((iK - 1 + nK) % nK);
      E = DistCarree3(apres, M) <= DistCarree3(avant, M) ? apres : avant;
    }
    return E;
  }
  // The farthest outline point from S is the default, kept when the walk below finds no corner;
  // its distance also sets the scale for that walk.
  float dmax = 0;
  for (int32_t i = 0; i < nO; ++i) {
    const float d = std::sqrt(DistCarree3(O3.get_element(i), S));
    if (d > dmax) dmax = d, E = O3.get_element(i);
  }
  const bool enAvant = PositionEnDebutDF(p_position);
  if (enAvant || finDeCourbe) {
    const int32_t nS = NbSommetsFermeDF(O3);
    int32_t i = iRef;
    for (int32_t pas = 0; pas < kPasMaxBlocDroitFil && nS > 2; ++pas) {
      // Start positions walk up the indices and end positions walk down them. The modulo also
      // copes with a reference on the closing point: on a closed square, index 4 steps to 1 or to
      // 3.
      i = enAvant ? (i + 1) % nS : (i - 1 + nS) % nS;
      if (i == iRef % nS) break;
      const t_vect3 P = O3.get_element(i);
      // Both directions are taken in index order whichever way the walk goes; the turn at the
      // point is the same.
      const t_vect3 entrant = Moins3(P, O3.get_element((i - 1 + nS) % nS));
      const t_vect3 sortant = Moins3(O3.get_element((i + 1) % nS), P);
      // Corners too close to S are passed over: if the farthest point is 10 away, a corner must be
      // more than 2 away.
      if (AngleVecteurs3DF(entrant, sortant) > kAngleCoinBlocDroitFil && std::sqrt(DistCarree3(P, S)) > dmax / 5) {
        E = P;
        break;
      }
    }
  }
  return E;
}

// Patch blocks: from the zone's grain reference point.
t_lignesDroitFilDF LignesBlocPatchDF(t_arbre_zones& z, int32_t p_panneau, int32_t p_position, t_contour_zone& p_plan) {
  t_lignesDroitFilDF l;
  const t_polygone_3d* O3 = p_plan.polygone();
  const int32_t nO = O3 ? O3->Count() : 0;
  if (nO == 0) return l;
  // The clamp keeps the reference usable as an index into this outline.
  const int32_t iRef =
      std::clamp(zone_contours_panneaux::Get_IndicePointReferenceDroitFilPanneauPourPose(z), 0, nO - 1);
  const t_vect3 S = O3->get_element(iRef);
  l.lesDeux(S, ExtremiteBlocPatchDF(z, p_panneau, p_position, *O3, iRef, S));
  return l;
}

// The side of a panel with one seam that stands for the missing seam: the longest side off
// the seam's stretch of corners, unless it touches that stretch and a long enough side
// (a fifth of the seam's chord) does not. The ends come out in the seam's direction.
void CoteOpposeCoutureDF(const t_polygone_2d& K, const t_vect2& A, const t_vect2& B, t_vect2& pv_debut,
                         t_vect2& pv_fin) {
  // The seam's own ends are the answer when no other side can be found.
  pv_debut = A, pv_fin = B;
  const int32_t n = NbSommetsFermeDF(K);
  if (n < 2) return;
  // The seam's ends are matched to the nearest corners, and the shorter way round between these
  // two is taken as the seam's stretch.
  const int32_t H = IndicePlusProche2DF(K, n, A), I = IndicePlusProche2DF(K, n, B);
  const bool sens = K.SensParcoursPlusCourtIsIndicesCroissant(H, I);
  // The three longest sides off the seam's stretch, longest first.
  std::array<float, 3> L{-1, -1, -1};
  std::array<int32_t, 3> s{-1, -1, -1};
  for (int32_t k = 0; k < n; ++k) {
    // A side with both corners in that stretch belongs to the seam itself.
    if (K.IsEntreIndice(k, H, I, sens) && K.IsEntreIndice((k + 1) % n, H, I, sens)) continue;
    const float l = DistCarree(K.get_element(k), K.get_element((k + 1) % n));
    // A new entry pushes the smaller ones down: squared lengths 4, 9, 6 give 4, then 9 and 4, then
    // 9, 6 and 4. The value -1 marks a free place.
    if (l > L[0]) {
      L = {l, L[0], L[1]}, s = {k, s[0], s[1]};
    } else if (l > L[1]) {
      L = {L[0], l, L[1]}, s = {s[0], k, s[1]};
    } else if (l > L[2]) {
      L[2] = l, s[2] = k;
    }
  }
  if (s[0] < 0) return;
  int32_t choix = s[0];
  // The longest side is questioned only if it touches the seam's stretch and two other sides of
  // real length exist.
  if (L[0] > 0 && L[1] > 0 && L[2] > 0 && CoteAdjacentAuxIndices(s[0], H, I, n)) {
    // These values are squared, so the fifth applies to squares: a chord of 10 gives R = 100, and
    // a side must be longer than about 4.5, the root of 20. A nearly null chord gives no scale,
    // and the longest side replaces it.
    const float corde = DistCarree(A, B);
    const float R = corde < 1e-4f ? L[0] : std::min(corde, L[0]);
    // A replacement must itself be clear of the stretch. If both candidates touch it, the longest
    // side stays.
    const bool t2 = CoteAdjacentAuxIndices(s[1], H, I, n), t3 = CoteAdjacentAuxIndices(s[2], H, I, n);
    if (t2 && !t3) {
      if (L[2] > R / 5) choix = s[2];
    } else if (t3 && !t2) {
      if (L[1] > R / 5) choix = s[1];
    } else if (!t2 && !t3) {
      // The entries are sorted, so the third side is taken here only when it equals the second.
      const int32_t k = L[2] >= L[1] ? s[2] : s[1];
      if (std::max(L[1], L[2]) > R / 5) choix = k;
    }
  }
  pv_debut = K.get_element(choix), pv_fin = K.get_element((choix + 1) % n);
  // The end nearer the seam's start becomes the start, so both sides of the panel run the same
  // way.
  if (DistCarree(pv_fin, A) < DistCarree(pv_debut, A)) std::swap(pv_debut, pv_fin);
}

// Whether the grain follows the seam above the panel rather than the one below.
bool GrainSurCoutureDessusDF(int32_t p_position, int32_t p_panneau, int32_t p_nbPanneaux) {
  // A single panel is both first and last, which is why some cases below also ask for more than
  // one panel.
  const bool premier = p_panneau == 0, dernier = p_panneau == p_nbPanneaux - 1;
  // With three panels, PDF_DEBUT_OU_EXTREMITE takes the seam above for the last panel only and
  // PDF_FIN_OU_EXTREMITE for all but the first. PDF_DEBUT_OU_NOEXTREMITE takes it for the first
  // only, and PDF_FIN_OU_NOEXTREMITE for all but the last.
  switch (p_position) {
    case PDF_FIN: return true;
    case PDF_DEBUT_OU_EXTREMITE: return dernier;
    case PDF_FIN_OU_EXTREMITE: return !premier;
    case PDF_DEBUT_OU_NOEXTREMITE: return premier;
    case PDF_FIN_OU_NOEXTREMITE: return !(dernier && p_nbPanneaux > 1);
    case PDF_FIN_EXCEPT_FIRST_AND_LAST: return !premier && !(dernier && p_nbPanneaux > 1);
    // The remaining positions, PDF_DEBUT among them, follow the side below.
    default: return false;
  }
}

// Zones with seams: the sides below and above the panel, the complementary line above.
t_lignesDroitFilDF LignesEntreCouturesDF(t_arbre_zones& z, int32_t p_panneau, int32_t p_position) {
  t_couture *dessous = nullptr, *dessus = nullptr;
  CouturesDessousDessusDF(z, p_panneau, dessous, dessus);
  t_vect2 bas0{}, bas1{}, haut0{}, haut1{};
  if (dessous) bas0 = ExtremiteCourbeDF(*dessous, 0), bas1 = ExtremiteCourbeDF(*dessous, 1);
  if (dessus) haut0 = ExtremiteCourbeDF(*dessus, 0), haut1 = ExtremiteCourbeDF(*dessus, 1);
  t_couture* connue = dessous ? dessous : dessus;
  // An end panel has a seam on one side only; the missing side is built from the panel's corners.
  if (connue && !(dessous && dessus)) {
    t_vect2 o0{}, o1{};
    CoteOpposeCoutureDF(zone_contours_panneaux::get_coins_interne(z, p_panneau),
                        ExtremiteCourbeDF(*connue, 0), ExtremiteCourbeDF(*connue, 1), o0, o1);
    if (dessous) haut0 = o0, haut1 = o1;
    else bas0 = o0, bas1 = o1;
  }
  // Pinning comes after the search for the opposite side, which works from the seam's true ends.
  // Only sides that come from a seam are pinned, as a built side already runs between corners.
  if (dessous) EpinglerCoteDF(z, p_panneau, *dessous, bas0, bas1);
  if (dessus) EpinglerCoteDF(z, p_panneau, *dessus, haut0, haut1);

  const bool dessusPourGrain =
      GrainSurCoutureDessusDF(p_position, p_panneau, zone_delimitation::Get_NbPanneaux(z));
  t_lignesDroitFilDF l;
  l.G1 = PlanVersSurfaceDF(z, dessusPourGrain ? haut0 : bas0);
  l.G2 = PlanVersSurfaceDF(z, dessusPourGrain ? haut1 : bas1);
  // When the grain follows the side above, both lines coincide.
  l.C1 = PlanVersSurfaceDF(z, haut0);
  l.C2 = PlanVersSurfaceDF(z, haut1);
  return l;
}

// A cross-cut reference: the chord of the panel through its corners' barycentre along the
// reference. False when the line does not cross the panel twice.
bool LignesCrossCutDF(t_arbre_zones& z, int32_t p_panneau, const t_polygone_2d& K2, int32_t n, const t_vect2& d,
                      t_lignesDroitFilDF& pv_lignes) {
  t_vect2 bary{0, 0};
  for (int32_t i = 0; i < n; ++i) bary = contours_panneaux::Plus(bary, K2.get_element(i));
  // The division needs n above 0, which the caller tests first.
  bary = contours_panneaux::Fois(bary, 1.0f / float(n));
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(zone_contours_panneaux::get_contour_interne(z, p_panneau), bary, d, res);
  // More or fewer than two crossings leave no single chord; the caller then goes on with the side
  // rules.
  if (!(res.inter_Ok && res.nombre == 2)) return false;
  pv_lignes.lesDeux(PlanVersSurfaceDF(z, res.point[0]), PlanVersSurfaceDF(z, res.point[1]));
  return true;
}

// Zones without seams, along the cutting reference: the side most parallel to it (a),
// the next most parallel of at least a quarter of a's length (b), or their middle line.
t_lignesDroitFilDF LignesSelonReferenceDF(t_arbre_zones& z, int32_t p_panneau, int32_t p_position,
                                          const t_reference_decoupe& p_ref, const t_polygone_2d& K2,
                                          const t_polygone_3d& K3, int32_t n) {
  t_lignesDroitFilDF l;
  // Only the reference's first two points give the direction, so it must hold at least two; the
  // caller checks this.
  const t_vect2 d = Moins(p_ref.f_polygone->get_element(1), p_ref.f_polygone->get_element(0));
  // Only the plain cross-cut takes the chord: the advanced and film cross-cuts keep the sides.
  if (p_ref.f_blocScriptCorresp && p_ref.f_blocScriptCorresp->f_typeDecoupe == TD_CrossCut && n > 0 &&
      LignesCrossCutDF(z, p_panneau, K2, n, d, l))
    return l;
  const float nd = Norme2DF(d);
  // Measures how far side k is from the reference: 0 when parallel in either sense, 1 when
  // perpendicular. A null side or reference also gives 1 and so cannot win below.
  auto sinus = [&](int32_t k) {
    const t_vect2 e = Moins(K2.get_element((k + 1) % n), K2.get_element(k));
    const float ne = Norme2DF(e);
    return ne > 0 && nd > 0 ? std::fabs((e[0] * d[1] - e[1] * d[0]) / (ne * nd)) : 1.0f;
  };
  auto longueur = [&](int32_t k) { return Norme2DF(Moins(K2.get_element((k + 1) % n), K2.get_element(k))); };
  int32_t a = -1, b = -1;
  // The comparison is strict, so a perpendicular side is not retained and a stays -1 if there is
  // nothing better.
  float best = 1.0f;
  for (int32_t k = 0; k < n; ++k)
    if (sinus(k) < best) best = sinus(k), a = k;
  const float lA = a >= 0 ? longueur(a) : 1.0f;
  best = 1.0f;
  for (int32_t k = 0; k < n; ++k)
    if (k != a && longueur(k) > lA / 4 && sinus(k) < best) best = sinus(k), b = k;
  // Start and end indices of side k turned to point along d.
  auto oriente = [&](int32_t k) {
    const int32_t i0 = k, i1 = (k + 1) % n;
    return contours_panneaux::Scalaire(Moins(K2.get_element(i1), K2.get_element(i0)), d) < 0
               ? std::array<int32_t, 2>{i1, i0}
               : std::array<int32_t, 2>{i0, i1};
  };
  // The middle line joins the midpoint of the two starts to the midpoint of the two ends. Both
  // sides must first be turned along the reference, otherwise the averages would mix a start with
  // an end. If either side is missing, the points stay null.
  if (p_position == PDF_MILIEU) {
    if (a >= 0 && b >= 0) {
      const auto ia = oriente(a), ib = oriente(b);
      l.lesDeux(PlanVersSurfaceDF(
                    z, contours_panneaux::Fois(
                           contours_panneaux::Plus(K2.get_element(ia[0]), K2.get_element(ib[0])), 0.5f)),
                PlanVersSurfaceDF(
                    z, contours_panneaux::Fois(
                           contours_panneaux::Plus(K2.get_element(ia[1]), K2.get_element(ib[1])), 0.5f)));
    }
    return l;
  }
  int32_t cote = -1;
  if (PositionEnDebutDF(p_position) || p_position == PDF_DEBUT_PUIS_FIN)
    cote = a;
  else if (PositionEnFinDF(p_position) || p_position == PDF_FIN_EXCEPT_FIRST_AND_LAST)
    cote = b;
  // The index found on the plane corners is used directly on the 3D corners, so both lists must
  // follow the same order.
  if (cote >= 0) {
    const auto ic = oriente(cote);
    l.lesDeux(K3.get_element(ic[0]), K3.get_element(ic[1]));
  }
  return l;
}

// Zones without seams nor reference: the longest side, the next longest complementary.
t_lignesDroitFilDF LignesPlusLongsCotesDF(const t_polygone_3d& K3, int32_t n) {
  t_lignesDroitFilDF l;
  float l1 = -1, l2 = -1;
  int32_t k1 = -1, k2 = -1;
  for (int32_t k = 0; k < n; ++k) {
    const float lk = DistCarree3(K3.get_element(k), K3.get_element((k + 1) % n));
    if (lk > l1) {
      // The former longest side becomes the second: lengths 3, 5, 4 end with side 1 first and side
      // 2 second.
      l2 = l1, k2 = k1, l1 = lk, k1 = k;
    } else if (lk > l2) {
      l2 = lk, k2 = k;
    }
  }
  if (k1 >= 0) l.G1 = K3.get_element(k1), l.G2 = K3.get_element((k1 + 1) % n);
  // A panel with a single usable side leaves the complementary points null.
  if (k2 >= 0) l.C1 = K3.get_element(k2), l.C2 = K3.get_element((k2 + 1) % n);
  return l;
}

}  // namespace

// Picks one rule for the panel, in this order: sail corners, patch block, seams, then corners
// alone with or without a cutting reference. The outputs are cleared first, so null points mean
// that there was no contour or that the rule found no line.
void zone_panneaux::CalculerPointsDroitFil(t_arbre_zones& p_zone, int32_t p_panneau, t_reference_decoupe* p_reference,
                                           t_vect3& G1, t_vect3& G2, t_vect3& C1, t_vect3& C2) {
  G1 = G2 = C1 = C2 = t_vect3{0, 0, 0};
  const t_infoPanneau* info = p_zone.f_donneesPanneaux.f_liste_infosPanneaux && p_panneau >= 0 &&
                                      p_panneau < p_zone.f_donneesPanneaux.f_liste_infosPanneaux->Count()
                                  ? p_zone.f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(p_panneau)
                                  : nullptr;
  // A panel without information is treated as PDF_DEBUT. PDF_DIRECTION therefore implies that info
  // exists, which the dereference below relies on.
  const int32_t position = info ? int32_t(info->f_positionDroitFil) : int32_t(PDF_DEBUT);
  t_contour_zone* plan = p_zone.contour();
  if (!plan) return;
  t_lignesDroitFilDF l;
  // A grain set along the sail corners takes precedence over the zone's delimitation and seams.
  if (position == PDF_DIRECTION) {
    l = LignesSelonCoinsVoileDF(p_zone, p_panneau, *info, *plan);
  } else if (zone_delimitation::Get_TypeDelimitationPanneau(p_zone) == 2) {
    l = LignesBlocPatchDF(p_zone, p_panneau, position, *plan);
  } else if (p_zone.f_donneesCoutures.f_coutures && p_zone.f_donneesCoutures.f_coutures->Count() > 0) {
    l = LignesEntreCouturesDF(p_zone, p_panneau, position);
  } else {
    const t_polygone_2d& K2 = zone_contours_panneaux::get_coins_interne(p_zone, p_panneau);
    const t_polygone_3d& K3 = zone_contours_panneaux::get_coins_interne3D(p_zone, p_panneau);
    // The smaller count keeps an index valid in both corner lists.
    const int32_t n = std::min(NbSommetsFermeDF(K2), NbSommetsFermeDF(K3));
    // A zone with a cutting script takes the reference of its last block.
    std::unique_ptr<t_reference_decoupe> referenceScript;
    // A reference passed in wins as soon as it has two points; the script is consulted only
    // otherwise.
    if (!(p_reference && p_reference->f_polygone->Count() > 1) && p_zone.f_donneesCoutures.f_scriptDecoupe &&
        p_zone.f_donneesCoutures.f_scriptDecoupe->Count() > 0) {
      referenceScript = std::make_unique<t_reference_decoupe>();
      zone_coutures::Script_RechercherReference(p_zone, *referenceScript,
                                                *p_zone.f_donneesCoutures.f_scriptDecoupe->get_element(
                                                    p_zone.f_donneesCoutures.f_scriptDecoupe->Count() - 1));
      // Only the local pointer is redirected. The object belongs to referenceScript, declared
      // outside this block so that it lives until the lines are computed.
      p_reference = referenceScript.get();
    }
    // Tested again because the script's reference may also have fewer than two points, in which
    // case the longest sides decide.
    if (p_reference && p_reference->f_polygone->Count() > 1)
      l = LignesSelonReferenceDF(p_zone, p_panneau, position, *p_reference, K2, K3, n);
    else
      l = LignesPlusLongsCotesDF(K3, n);
  }
  G1 = l.G1, G2 = l.G2, C1 = l.C1, C2 = l.C2;
}

// A sub-patch of a split patch follows its supporting panel's grain; a single patch, or a
// sub-patch without a panel, its longest side.
void zone_panneaux::IndicesCoinsPatchInterne(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage,
                                             int32_t p_indiceCouturePatch, int32_t p_indiceSousPatch, int32_t pC,
                                             int32_t pE) {
  // Stays empty when the patch or sub-patch index is invalid. DroitFilSousPatchMaillage is called
  // all the same and appends its entries.
  t_polygone_3d coins;
  t_vect3 direction{};
  bool avecDirection = false;
  const bool existe = p_indiceCouturePatch >= 0 && p_indiceCouturePatch < p_zone.NbPatchesInternes() &&
                      p_indiceSousPatch >= 0 &&
                      p_indiceSousPatch < zone_panneaux::get_NbContourPatchInterne(p_zone, p_indiceCouturePatch);
  if (existe) {
    const t_polygone_3d& c = zone_panneaux::get_coins_patchInterne3D(p_zone, p_indiceCouturePatch, p_indiceSousPatch);
    for (int32_t k = 0; k < c.Count(); ++k) coins.ajouter(c.get_element(k));
    const t_couture* patch = p_zone.get_PatchInterne(p_indiceCouturePatch);
    const int32_t support = zone_panneaux::get_indicesPanneauxSupport(p_zone, p_indiceCouturePatch, p_indiceSousPatch);
    // A type other than 0 marks the split patch; the support index must also name an existing
    // panel.
    if (patch && patch->Type_Couture_Patch_Interne() != 0 && support >= 0 &&
        support < zone_delimitation::Get_NbPanneaux(p_zone)) {
      t_vect3 G1{}, G2{}, C1{}, C2{};
      // No reference is passed, so in a zone without seams the supporting panel's grain can still
      // come from the cutting script.
      zone_panneaux::CalculerPointsDroitFil(p_zone, support, nullptr, G1, G2, C1, C2);
      // Only the direction of the panel's grain is kept; the line itself is placed on a side of
      // the sub-patch.
      direction = Moins3(G2, G1);
      avecDirection = true;
    }
  }
  DroitFilSousPatchMaillage(p_maillage, coins, avecDirection ? &direction : nullptr, pC, pE,
                            p_zone.f_IsZoneSymmetric || zone_symetrie::isParentSymmetricRecurse(p_zone));
}
