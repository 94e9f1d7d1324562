// The support curves of a fibre script in the zone's reference plane: built from its
// reference points and curves, and pulled apart where the first and the last one touch
// or cross.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/fibres/passes_fibres.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_disposition.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"

namespace {

// A reference point resolved on the outline must lie this close to the stretch, and this
// far from the copied end, to become the end of the copy.
constexpr float kSeuilPointSurContourSupport = 0.0001f;
// Below this an extension or a developed length counts as none.
constexpr float kLongueurNulleSupport = 1e-6f;
// Shift of the support curves off the zone outline.
constexpr double kDecalageSupportHorsContour = 0.001;
// Middle points closer than this are taken as one.
constexpr double kMilieuxSupportsConfondus = 0.0001;

// Control-point identifier of position i on a curve of n control points.
int32_t IdPointSupport(int32_t i, int32_t n) {
  if (i == 0) return 0;
  if (i == n - 1) return 2;
  return 10 * i;
}

t_vect2 PointReferenceSupport(t_arbre_zones& p_zone, const t_RefPointStringSailScript& p_ref) {
  t_vect2 P{};
  zone_disposition::PointReferenceFibre(p_zone, p_ref.RefObjetType != 0, p_ref.RefObjectId, p_ref.PointIdOnRefObject,
                                        P);
  return P;
}

// The shape curve's projection, oriented from the A side to the B side. pv_arriere tells
// whether it was read backwards.
void CopierCourbeForme(t_arbre_zones& p_zone, int32_t p_idCourbe, const t_vect2 p_refs[4], t_polygone_2d& pv_copie,
                       bool& pv_arriere) {
  pv_copie.vider();
  pv_arriere = false;
  const int32_t nb = p_zone.NbCourbeStringSail();
  t_contour_zone* contour = p_zone.contour();
  if (nb == 0 || !contour) return;
  t_couture* courbe = p_zone.get_courbeStringSail(std::clamp(p_idCourbe, 0, nb - 1));
  const t_polygone_3d& poly3d = courbe->polygone3d();
  const int32_t n = poly3d.Count();
  if (n == 0) return;
  const t_vect2 P0 = contour->Projeter_Point3d_Sur_PlanRef(poly3d.get_element(0));
  const t_vect2 P1 = contour->Projeter_Point3d_Sur_PlanRef(poly3d.get_element(n - 1));
  // Start A, start B, end A, end B, seen from P0 then from P1.
  const t_vect2 ordre[4] = {p_refs[0], p_refs[2], p_refs[1], p_refs[3]};
  double meilleure = 0;
  int32_t gagnant = -1;
  for (int32_t k = 0; k < 8; ++k) {
    const t_vect2& extremite = k < 4 ? P0 : P1;
    const double d = dbl::norm(dbl::of(extremite) - dbl::of(ordre[k % 4]));
    if (gagnant < 0 || d < meilleure) meilleure = d, gagnant = k;
  }
  // P0 nearest an A point, or P1 nearest a B point: the curve already runs from A to B.
  pv_arriere = !(gagnant == 0 || gagnant == 2 || gagnant == 5 || gagnant == 7);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = pv_arriere ? n - 1 - i : i;
    pv_copie.ajouter(contour->Projeter_Point3d_Sur_PlanRef(poly3d.get_element(j)));
  }
}

// Index of the outline point nearest p_point among p_debut .. p_fin; the first of equals.
int32_t PlusProcheSurTroncon(const t_polygone_2d& p_contour, int32_t p_debut, int32_t p_fin, const t_vect2& p_point) {
  double meilleure = 1e20;
  int32_t indice = p_debut;
  for (int32_t i = p_debut; i <= p_fin; ++i) {
    const double d = dbl::norm2(dbl::of(p_contour.get_element(i)) - dbl::of(p_point));
    if (d < meilleure) meilleure = d, indice = i;
  }
  return indice;
}

// Puts the reference point at one end of the copy when it lies on the stretch: the end
// point it passed goes, the reference point comes in.
void AccrocherExtremiteSupport(t_polygone_2d& p_copie, const t_polygone_2d& p_troncon, const t_vect2& p_point, bool p_debut) {
  const int32_t n = p_copie.Count();
  const int32_t iExt = p_debut ? 0 : n - 1, iVoisin = p_debut ? 1 : n - 2;
  const t_vect2 extremite = p_copie.get_element(iExt);
  if (!p_troncon.PointIsOnPolygone(p_point, kSeuilPointSurContourSupport)) return;
  if (dbl::norm(dbl::of(extremite) - dbl::of(p_point)) <= kSeuilPointSurContourSupport) return;
  // The end segment is taken from the end inwards on both sides.
  const dbl::V2 segment = dbl::of(p_copie.get_element(iVoisin)) - dbl::of(extremite);
  if (dbl::dot(dbl::of(extremite) - dbl::of(p_point), segment) < 0) p_copie.supprimer_element(iExt);
  if (p_debut) p_copie.inserer(p_point, 0);
  else p_copie.ajouter(p_point);
}

// The outline stretch from corner p_idCoin to the next, from the reference A to B.
void CopierTronconContour(t_arbre_zones& p_zone, int32_t p_idCoin, const t_vect2& A, const t_vect2& B,
                          t_polygone_2d& pv_copie) {
  pv_copie.vider();
  t_contour_zone* contour = p_zone.contour();
  t_polygone_2d* projete = contour ? contour->polygone_projete() : nullptr;
  const t_liste_indice* coins = contour ? contour->indices_coins() : nullptr;
  if (!projete || !coins || coins->Count() == 0 || projete->Count() == 0) return;
  const int32_t dernierCoin = coins->Count() - 1, dernierPoint = projete->Count() - 1;
  const int32_t i1 = std::clamp(coins->get_valeur(std::clamp(p_idCoin, 0, dernierCoin)), 0, dernierPoint);
  const int32_t i2 = std::clamp(coins->get_valeur(std::clamp(p_idCoin + 1, 0, dernierCoin)), 0, dernierPoint);
  // Corners out of order leave no stretch to search.
  if (i2 < i1) return;
  int32_t iA = PlusProcheSurTroncon(*projete, i1, i2, A);
  int32_t iB = PlusProcheSurTroncon(*projete, i1, i2, B);
  if (iA < iB) {
    for (int32_t i = iA; i <= iB; ++i) pv_copie.ajouter(projete->get_element(i));
  } else {
    if (iA == iB) {
      if (iB > 0) --iB;
      else iA = std::min(iA + 1, dernierPoint);
    }
    for (int32_t i = iA; i >= iB; --i) pv_copie.ajouter(projete->get_element(i));
  }
  if (pv_copie.Count() > 2) {
    t_polygone_2d troncon;
    for (int32_t i = i1; i <= i2; ++i) troncon.ajouter(projete->get_element(i));
    AccrocherExtremiteSupport(pv_copie, troncon, A, /*p_debut=*/true);
    AccrocherExtremiteSupport(pv_copie, troncon, B, /*p_debut=*/false);
  }
  if (pv_copie.Count() == 1) pv_copie.ajouter(pv_copie.get_element(0));
}

void ProlongerCopieSupport(t_polygone_2d& p_copie, const t_RefCurveStringSailScript& p_ref) {
  if (p_copie.Count() < 2) return;
  if (std::fabs(p_ref.CurveExtStart) <= kLongueurNulleSupport && std::fabs(p_ref.CurveExtEnd) <= kLongueurNulleSupport)
    return;
  // Both fractions are of the length before any extension.
  const float L = p_copie.longueur_dev();
  const float debut = p_ref.CurveExtStartUnit != 0 ? p_ref.CurveExtStart * L : p_ref.CurveExtStart;
  const float fin = p_ref.CurveExtEndUnit != 0 ? p_ref.CurveExtEnd * L : p_ref.CurveExtEnd;
  if (std::fabs(p_ref.CurveExtStart) > kLongueurNulleSupport) p_copie.prolongerDe(debut, true, false);
  if (std::fabs(p_ref.CurveExtEnd) > kLongueurNulleSupport) p_copie.prolongerDe(fin, false, true);
}

// The copy resampled into equal sections of developed length, its ends kept exactly.
void ReechantillonnerSupport(const t_polygone_2d& p_copie, t_polygone_2d& pv_poly, t_vect2& pv_milieu) {
  const int32_t nbSections = g_NbSectionsCourbesSupport;
  const t_vect2 F = p_copie.premier(), E = p_copie.dernier();
  const float L = p_copie.longueur_dev();
  pv_poly.vider();
  pv_poly.ajouter(F);
  for (int32_t k = 1; k < nbSections; ++k)
    pv_poly.ajouter(L < kLongueurNulleSupport ? F : p_copie.PointaRel(float(k) / float(nbSections), L, false));
  pv_poly.ajouter(E);
  pv_milieu = L < kLongueurNulleSupport ? dbl::single(0.5 * (dbl::of(F) + dbl::of(E)))
                                        : p_copie.PointaRel(0.5f, L, false);
}

std::unique_ptr<t_courbe_spolaire> CreerCourbeSupport(const t_polygone_2d& p_poly) {
  const t_vect2 F = p_poly.premier(), E = p_poly.dernier();
  const t_vect3 F3{F[0], F[1], 0}, E3{E[0], E[1], 0};
  const t_vect3 dir{-(E[1] - F[1]), E[0] - F[0], 0};
  auto courbe = std::make_unique<t_courbe_spolaire>(F3, E3, dir);
  courbe->SetCourbeParametree(true);
  const int32_t nbSections = p_poly.Count() - 1;
  for (int32_t k = 1; k < nbSections; ++k) courbe->diviser(float(k) / float(nbSections));
  // Knots are kept relative to the chord: a chord without length leaves them on F.
  if (dbl::norm(dbl::of(E) - dbl::of(F)) > 0)
    for (int32_t k = 1; k < nbSections; ++k) courbe->set_point_controle(10 * k, p_poly.get_element(k));
  return courbe;
}

// The control points of a curve by position.
void LirePointsSupport(t_courbe& p_courbe, int32_t p_n, t_polygone_2d& pv_points) {
  pv_points.vider();
  const int32_t nb = p_courbe.NbPointsControle();
  for (int32_t i = 0; i < p_n; ++i) pv_points.ajouter(p_courbe.get_point_controle(IdPointSupport(i, nb)));
}

// Ends first: interior knots are stored relative to the chord.
void EcrirePointsSupport(t_courbe& p_courbe, const t_polygone_2d& p_points) {
  const int32_t nb = p_courbe.NbPointsControle(), n = p_points.Count();
  const int32_t ordre[2] = {0, n - 1};
  for (int32_t i : ordre) {
    const int32_t id = IdPointSupport(i, nb);
    if (id == 0 || id == 2) p_courbe.set_point_controle(id, p_points.get_element(i));
  }
  for (int32_t i = 0; i < n; ++i) {
    const int32_t id = IdPointSupport(i, nb);
    if (id != 0 && id != 2) p_courbe.set_point_controle(id, p_points.get_element(i));
  }
}

// The unit perpendicular, turned left, of the control polygon's local tangent at i.
dbl::V2 PerpLocaleSupport(const t_polygone_2d& p_points, int32_t i) {
  const int32_t n = p_points.Count();
  const int32_t a = std::max(i - 1, 0), b = std::min(i + 1, n - 1);
  return dbl::perpendicular(dbl::unit(dbl::of(p_points.get_element(b)) - dbl::of(p_points.get_element(a))), true);
}

void DecalerSupportsHorsContour(t_arbre_zones& p_zone, t_polygone_2d& A, t_polygone_2d& B) {
  const int32_t mA = A.IndiceMilieu(), mB = B.IndiceMilieu();
  const dbl::V2 milieuA = dbl::of(A.get_element(mA)), milieuB = dbl::of(B.get_element(mB));
  double sensA, sensB;
  if (dbl::norm(milieuB - milieuA) < kMilieuxSupportsConfondus) {
    t_contour_zone* contour = p_zone.contour();
    t_polygone_2d* projete = contour ? contour->polygone_projete() : nullptr;
    const dbl::V2 essai = milieuA + kDecalageSupportHorsContour * PerpLocaleSupport(A, mA);
    sensA = !projete || projete->est_interieur(dbl::single(essai)) ? 1 : -1;
    sensB = sensA;
  } else {
    sensA = dbl::dot(PerpLocaleSupport(A, mA), milieuB - milieuA) >= 0 ? 1 : -1;
    sensB = dbl::dot(PerpLocaleSupport(B, mB), milieuA - milieuB) >= 0 ? 1 : -1;
  }
  t_polygone_2d nouveauxA, nouveauxB;
  for (int32_t i = 0; i < A.Count(); ++i)
    nouveauxA.ajouter(dbl::single(dbl::of(A.get_element(i)) + (sensA * kDecalageSupportHorsContour) * PerpLocaleSupport(A, i)));
  for (int32_t i = 0; i < B.Count(); ++i)
    nouveauxB.ajouter(dbl::single(dbl::of(B.get_element(i)) + (sensB * kDecalageSupportHorsContour) * PerpLocaleSupport(B, i)));
  A.transfererFrom(nouveauxA);
  B.transfererFrom(nouveauxB);
}

// Direction of the midpoint line at i (from M(i-1), or from M0 to M1 at 0).
dbl::V2 DirectionMilieuxSupports(const std::vector<dbl::V2>& M, int32_t i) {
  return i == 0 ? dbl::unit(M[1] - M[0]) : dbl::unit(M[size_t(i)] - M[size_t(i - 1)]);
}

void EcarterSupports(t_polygone_2d& A, t_polygone_2d& B, float p_distMin) {
  const int32_t n = std::min(A.Count(), B.Count());
  std::vector<dbl::V2> M(static_cast<size_t>(n));
  std::vector<double> d(static_cast<size_t>(n));
  int32_t j = 0;
  for (int32_t i = 0; i < n; ++i) {
    const dbl::V2 a = dbl::of(A.get_element(i)), b = dbl::of(B.get_element(i));
    M[size_t(i)] = 0.5 * (a + b);
    d[size_t(i)] = dbl::norm(b - a);
    if (d[size_t(i)] > d[size_t(j)]) j = i;
  }
  const dbl::V2 ecartJ = dbl::of(B.get_element(j)) - dbl::of(A.get_element(j));
  const double orientation = dbl::dot(dbl::perpendicular(DirectionMilieuxSupports(M, j), true), ecartJ) < 0 ? -1 : 1;
  for (int32_t i = 0; i < n; ++i) {
    const dbl::V2 u = orientation * dbl::perpendicular(DirectionMilieuxSupports(M, i), true);
    const double w = std::max(double(p_distMin), d[size_t(i)]);
    const dbl::V2 ecart = dbl::of(B.get_element(i)) - dbl::of(A.get_element(i));
    if (d[size_t(i)] < p_distMin || dbl::dot(ecart, u) < 0) {
      A.set_element(i, dbl::single(M[size_t(i)] - (w / 2) * u));
      B.set_element(i, dbl::single(M[size_t(i)] + (w / 2) * u));
    }
  }
}

}  // namespace

void zone_fibres::RecupereCourbesSupport_StringSail(t_arbre_zones& p_zone, const t_ScriptStringSail& p_script,
                                                    t_ListeCourbes& p_liste_courbesSupport,
                                                    t_liste_Boolean& p_liste_courbesSupport_is_outline,
                                                    t_liste_vect2& p_liste_milieu_courbesSupport,
                                                    t_liste_polygone_2d* p_listePolyCourbeSupport) {
  // Start A, end A, start B, end B.
  const t_vect2 refs[4] = {
      PointReferenceSupport(p_zone, p_script.f_StartPointA), PointReferenceSupport(p_zone, p_script.f_EndPointA),
      PointReferenceSupport(p_zone, p_script.f_StartPointB), PointReferenceSupport(p_zone, p_script.f_EndPointB)};
  const t_liste_RefCurveStringSailScript* refCourbes = p_script.f_liste_RefCurveStringSailScript.get();
  const int32_t nbRef = refCourbes ? refCourbes->Count() : 0;
  if (nbRef == 0) return;
  const int32_t nbCourbes = std::max(nbRef, 2);
  for (int32_t i = 0; i < nbCourbes; ++i) {
    const t_RefCurveStringSailScript ref = refCourbes->get_RefCurve(std::min(i, nbRef - 1));
    t_polygone_2d copie;
    bool surContour = false;
    if (ref.RefObjectType != 0) {
      bool arriere = false;
      CopierCourbeForme(p_zone, ref.RefObjectId, refs, copie, arriere);
      if (p_script.f_UseShapeCurvesLimitedToZoneOutline)
        zone_disposition::LimitShapeCurvePolyToZoneOutline(p_zone, copie);
    } else {
      surContour = true;
      const t_vect2& A = i == 0 ? refs[0] : refs[1];
      const t_vect2& B = i == 0 ? refs[2] : refs[3];
      CopierTronconContour(p_zone, ref.RefObjectId, A, B, copie);
    }
    ProlongerCopieSupport(copie, ref);
    if (copie.Count() < 2) continue;
    auto poly = std::make_unique<t_polygone_2d>();
    t_vect2 milieu{};
    ReechantillonnerSupport(copie, *poly, milieu);
    p_liste_courbesSupport.ajouter(CreerCourbeSupport(*poly));
    p_liste_courbesSupport_is_outline.ajouter(surContour);
    p_liste_milieu_courbesSupport.ajouter(milieu);
    if (p_listePolyCourbeSupport) p_listePolyCourbeSupport->Ajouter(std::move(poly));
  }
}

void zone_fibres::AdjustCourbesSupportTropProchesOuCroises_StringSail(
    t_arbre_zones& p_zone, t_ListeCourbes& p_liste_courbesSupport,
    const t_liste_Boolean& p_liste_courbesSupport_is_outline, float p_distMin, bool p_decalleCourbesSupportOutline) {
  const int32_t nbCourbes = p_liste_courbesSupport.Count();
  if (nbCourbes == 0) return;
  t_courbe& courbeA = *p_liste_courbesSupport.get_Courbe(0);
  t_courbe& courbeB = *p_liste_courbesSupport.get_Courbe(nbCourbes - 1);
  const int32_t n = std::min(courbeA.NbPointsControle(), courbeB.NbPointsControle());
  if (n < 2) return;
  t_polygone_2d A, B;
  LirePointsSupport(courbeA, n, A);
  LirePointsSupport(courbeB, n, B);
  const int32_t nbDrapeaux = p_liste_courbesSupport_is_outline.Count();
  const bool surContour = nbDrapeaux > 0 && (p_liste_courbesSupport_is_outline.GET_valeur(0) ||
                                             p_liste_courbesSupport_is_outline.GET_valeur(nbDrapeaux - 1));
  if (p_decalleCourbesSupportOutline && surContour) DecalerSupportsHorsContour(p_zone, A, B);
  if (p_distMin >= 0) EcarterSupports(A, B, p_distMin);
  EcrirePointsSupport(courbeA, A);
  EcrirePointsSupport(courbeB, B);
}
