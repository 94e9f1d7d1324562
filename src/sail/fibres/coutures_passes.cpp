// Fibre passes as seams: the pass polyline between two support curves (one density
// curve, or several across the family), the empty seam and its filling, the seam of one
// pass and the rebuild of a script's pass seams.

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "config/hote_logiciel.h"
#include "foundation/ke_math_double.h"
#include "foundation/list_base.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/unit_natural_spline_2d.h"
#include "sail/fibres/passes_fibres.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"

// ---- The pass-seam list

t_listeCouturesPasses::t_listeCouturesPasses(bool p_modeRepresentation) : f_modeRepresentation(p_modeRepresentation) {}

// Destroying the list frees the seams held in f_possedees. Those known only through a raw pointer
// in f_vues are left to their owner.
t_listeCouturesPasses::~t_listeCouturesPasses() = default;

// An index outside the list throws, but a valid index can still give null, for an empty or
// withdrawn slot, so callers must test the result.
t_couture* t_listeCouturesPasses::get_element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) throw EListError(ListIndexErrorText(p_indice));
  return f_vues[size_t(p_indice)];
}

// Holds the place of a pass that has no seam. Both vectors grow together here and in the other two
// adding methods, because one index addresses both.
void t_listeCouturesPasses::ajouterVide() {
  f_vues.push_back(nullptr);
  f_possedees.push_back(nullptr);
}

// The null entry in f_possedees marks the seam as owned elsewhere; retirer then hands back null
// for it.
int32_t t_listeCouturesPasses::ajouterVue(t_couture* p_couture) {
  f_vues.push_back(p_couture);
  f_possedees.push_back(nullptr);
  return Count() - 1;
}

// The raw pointer must be read before the move, which leaves p_couture null.
int32_t t_listeCouturesPasses::ajouter(std::unique_ptr<t_couture> p_couture) {
  f_vues.push_back(p_couture.get());
  f_possedees.push_back(std::move(p_couture));
  return Count() - 1;
}

// The slot is emptied rather than erased, so later seams keep their indices and the list stays
// aligned with the pass order. The result is null when the slot held a view or nothing.
std::unique_ptr<t_couture> t_listeCouturesPasses::retirer(int32_t p_indice) {
  // Called only for its bounds check, which throws before either vector is touched.
  get_element(p_indice);
  f_vues[size_t(p_indice)] = nullptr;
  return std::move(f_possedees[size_t(p_indice)]);
}

namespace {

// Blend parameter of a pass point whose density line is ambiguous: the last support curve.
constexpr float kParamPasseAmbigu = 1;
constexpr int32_t kNbIntervallesMultiDensite = 50;
// Interior points nearer an end than this part of the chord are dropped.
constexpr float kFacteurPassePointsProches = 0.01f;
// Control points of a pass too close to its ends move this part of the way.
constexpr float kFacteurPasseAjustementLimites = 0.4f;
// Polygon precision of the passes that are not drawn.
constexpr int32_t kPrecisionPassesReelles = 150;

constexpr const char* kMessageMultiDensiteNonLisse = "Error: Density curve not enough smooth (2)!\r\nPts: ";

// Identifier of intermediate point k (k = 1 .. m) of a support curve.
int32_t IdIntermediaireSupport(int32_t k) { return 10 * k; }

// Linear blend worked in double and rounded once at the end: p_t = 0 gives p_a, 1 gives p_b, and
// (0,0) to (4,2) at 0.25 gives (1, 0.5). p_t is not clamped, so a value outside 0 to 1
// extrapolates.
t_vect2 MelangePasse(const t_vect2& p_a, const t_vect2& p_b, double p_t) {
  return dbl::single(dbl::of(p_a) + p_t * (dbl::of(p_b) - dbl::of(p_a)));
}

double DistancePasse(const t_vect2& p_a, const t_vect2& p_b) { return dbl::norm(dbl::of(p_b) - dbl::of(p_a)); }

// The pass between C1 and C2, its blend parameter given per point: the first point,
// intermediate point k (1 .. m), the last point.
template <class ParamAuPoint>
std::unique_ptr<t_polygone_2d> PasseEntre(t_courbe& C1, t_courbe& C2, ParamAuPoint p_param, bool& pv_prolongerDebut,
                                          bool& pv_prolongerFin) {
  // On a support curve, control point 0 is the start and 2 is the end; intermediate points go by
  // identifiers 10, 20, 30 and so on.
  const t_vect2 S0 = C1.get_point_controle(0), S1 = C1.get_point_controle(2);
  const t_vect2 T0 = C2.get_point_controle(0), T1 = C2.get_point_controle(2);
  // Points are paired by rank, so the curve with fewer control points sets the count and extra
  // ones on the other are ignored. Curves of 5 and 4 control points give m = 2, hence a pass of 4
  // points.
  const int32_t m = std::max(0, std::min(C1.NbPointsControle(), C2.NbPointsControle()) - 2);
  auto passe = std::make_unique<t_polygone_2d>();
  passe->ajouter(MelangePasse(S0, T0, p_param(0, m)));
  for (int32_t k = 1; k <= m; ++k)
    passe->ajouter(MelangePasse(C1.get_point_controle(IdIntermediaireSupport(k)), C2.get_point_controle(IdIntermediaireSupport(k)),
                           p_param(k, m)));
  passe->ajouter(MelangePasse(S1, T1, p_param(m + 1, m)));
  // Ends far apart: the pass may have to be extended along its curvature to the outline.
  const double seuil = std::min(DistancePasse(S0, S1), DistancePasse(T0, T1));
  // The gap between the two supports at each end is compared with the shorter of their chords.
  // With chords of 10 and 6, a gap of 7 asks for extension at that end, while a gap of 6 or less
  // does not.
  pv_prolongerDebut = DistancePasse(S0, T0) > seuil;
  pv_prolongerFin = DistancePasse(S1, T1) > seuil;
  return passe;
}

}  // namespace

// ---- Pass polylines

std::unique_ptr<t_polygone_2d> zone_fibres::RechercherCouture_StringSail(t_ListeCourbes& p_liste_courbesSupport,
                                                                         int32_t p_indiceSection, float p_paramLocal,
                                                                         bool& p_prolongerDebutEnConservantCourbure,
                                                                         bool& p_prolongerFinEnConservantCourbure) {
  p_prolongerDebutEnConservantCourbure = p_prolongerFinEnConservantCourbure = false;
  const int32_t nb = p_liste_courbesSupport.Count();
  if (nb == 0) return std::make_unique<t_polygone_2d>();
  // An out-of-range section is brought back to the nearest curve. With 3 curves, section 1 blends
  // curves 1 and 2, while section 2 or above blends curve 2 with itself, so the pass follows that
  // curve whatever the local parameter.
  const int32_t i1 = std::clamp(p_indiceSection, 0, nb - 1), i2 = std::min(i1 + 1, nb - 1);
  return PasseEntre(
      *p_liste_courbesSupport.get_Courbe(i1), *p_liste_courbesSupport.get_Courbe(i2),
      [p_paramLocal](int32_t, int32_t) { return double(p_paramLocal); }, p_prolongerDebutEnConservantCourbure,
      p_prolongerFinEnConservantCourbure);
}

std::unique_ptr<t_polygone_2d> zone_fibres::RechercherCoutureMultiDensityCurvesMode_StringSail(
    t_ListeCourbes& p_liste_courbesSupport, int32_t p_idCouture, const t_liste_liste_reels& p_listeListePos,
    const t_liste_reels& p_listePosCourbeDensite, bool& p_prolongerDebutEnConservantCourbure,
    bool& p_prolongerFinEnConservantCourbure) {
  p_prolongerDebutEnConservantCourbure = p_prolongerFinEnConservantCourbure = false;
  const int32_t nb = p_liste_courbesSupport.Count();
  if (nb == 0) return std::make_unique<t_polygone_2d>();

  // The blend parameter across the family: through (curve position, pass position).
  t_liste_vect2 points;
  // The two lists are read in parallel, one entry per density curve, so the shorter one limits the
  // loop.
  const int32_t nbCourbes = std::min(p_listeListePos.Count(), p_listePosCourbeDensite.Count());
  for (int32_t j = 0; j < nbCourbes; ++j) {
    const t_liste_reels* positions = p_listeListePos.get_liste_reels(j);
    if (!positions || positions->Count() == 0) continue;
    // A density curve with fewer positions than the pass number lends its last position instead of
    // being left out.
    const int32_t p = std::clamp(p_idCouture, 0, positions->Count() - 1);
    points.ajouter({p_listePosCourbeDensite.GET_valeur(j), positions->GET_valeur(p)});
  }
  t_polygone_2d loi;
  if (points.Count() > 0) {
    T_NaturalSpline2d spline(BT2_FREE);
    spline.RemplirAvec(points);
    t_polygone_2d echantillons;
    spline.FillPolyCourbe(kNbIntervallesMultiDensite + 1, echantillons);
    // The law is continued flat to x = -1 and x = 2, so that the vertical lines at 0 and 1 still
    // meet it when the curves stop short, for example at 0.2 and 0.8.
    loi.ajouter({-1, echantillons.premier()[1]});
    for (int32_t i = 0; i < echantillons.Count(); ++i) loi.ajouter(echantillons.get_element(i));
    loi.ajouter({2, echantillons.dernier()[1]});
  }

  std::string ambigus;
  auto parametre = [&](int32_t k, int32_t m) {
    // Points are spread evenly over 0 to 1 by rank, not by length along the curve: with m = 3 they
    // fall at 0, 0.25, 0.5, 0.75 and 1.
    const float x = k == 0 ? 0.f : k == m + 1 ? 1.f : float(k) / float(m + 1);
    float t = kParamPasseAmbigu;
    if (!CroisementVerticalUnique(loi, x, t)) {
      // The failed call may have written to t, so the fallback value is set again before use.
      t = kParamPasseAmbigu;
      if (!ambigus.empty()) ambigus += ";";
      ambigus += k == 0 ? "Limit1" : k == m + 1 ? "Limit2" : "Pt" + std::to_string(k);
    }
    return double(t);
  };
  // Both ends first, then the intermediate points, as the message lists them.
  t_courbe& C1 = *p_liste_courbesSupport.get_Courbe(0);
  // The pass is blended straight from the first support to the last. The curves between them lend
  // no points here; variation across the family comes only through the blend parameters.
  t_courbe& C2 = *p_liste_courbesSupport.get_Courbe(nb - 1);
  // Must stay the same formula as in PasseEntre, which indexes t from 0 to its own m + 1; a
  // smaller value here would make it read past the end of t.
  const int32_t m = std::max(0, std::min(C1.NbPointsControle(), C2.NbPointsControle()) - 2);
  std::vector<double> t(size_t(m + 2));
  t[0] = parametre(0, m);
  t[size_t(m + 1)] = parametre(m + 1, m);
  for (int32_t k = 1; k <= m; ++k) t[size_t(k)] = parametre(k, m);
  // One message gathers the ambiguous points of the pass, such as "Limit1;Pt2", and the pass is
  // still built with the fallback parameter at those points.
  if (!ambigus.empty()) HoteLogiciel().Informer(kMessageMultiDensiteNonLisse + ambigus);
  return PasseEntre(
      C1, C2, [&t](int32_t k, int32_t) { return t[size_t(k)]; }, p_prolongerDebutEnConservantCourbure,
      p_prolongerFinEnConservantCourbure);
}

// ---- Pass seams

std::unique_ptr<t_couture> zone_fibres::CreerCoutureVide(t_arbre_zones& p_zone, bool p_geod,
                                                         bool p_AncragePossibleSurContourEtendu,
                                                         bool p_CreeFromScript) {
  // Placeholder ends; the pass polyline sets the real ones.
  t_res_idpoly extremites;
  extremites.point = {t_vect2{0, 0}, t_vect2{1, 0}};
  extremites.indice = {0, 0};
  extremites.nombre = 2;
  extremites.inter_Ok = true;
  const t_dispoContraintes dispo = DispoContraintesParDefaut();
  if (p_geod)
    return std::make_unique<t_couture_Geo>(&p_zone, extremites, /*p_recou=*/0, dispo, p_CreeFromScript,
                                           p_zone.CouturesHautePrecision(), p_AncragePossibleSurContourEtendu,
                                           /*p_precision_polygone_specifique=*/0);
  auto couture = std::make_unique<t_couture>(&p_zone, extremites, /*p_recou=*/0, spolaire, dispo, p_CreeFromScript,
                                             /*p_ContourNonFlatZone=*/false, p_AncragePossibleSurContourEtendu,
                                             /*p_precision_polygone_specifique=*/0);
  // f_courbe is tested for null here and again in InitialiserCoutureAvecListePoints.
  if (couture->f_courbe) couture->f_courbe->SetCourbeParametree(true);
  return couture;
}

void zone_fibres::InitialiserCoutureAvecListePoints(t_couture& p_couture, const t_polygone_2d& p_liste_points) {
  const int32_t n = p_liste_points.Count();
  // With no points the seam keeps the placeholder ends from CreerCoutureVide. A single point
  // passes this test and becomes both ends, with nothing inserted between.
  if (n == 0 || !p_couture.f_courbe) return;
  t_courbe& courbe = *p_couture.f_courbe;
  courbe.set_point_controle(0, p_liste_points.premier());
  courbe.set_point_controle(2, p_liste_points.dernier());
  // A geodesic seam keeps its two ends: its interior is the geodesic.
  if (dynamic_cast<t_couture_Geo*>(&p_couture)) return;
  // Interior points go in by ascending rank, each after those already placed, which keeps the
  // order of the polyline. Five points give insertions at 1, 2 and 3.
  for (int32_t i = 1; i <= n - 2; ++i) courbe.InsererPoint(p_liste_points.get_element(i), i);
}

void zone_fibres::AjouterCouturePasse_StringSail(t_arbre_zones& p_zone, t_ScriptStringSail& p_script,
                                                 t_polygone_2d& p_poly, t_listeCouturesPasses& l_liste_couture) {
  // Edits the caller's polyline in place, and has to come before the seam is filled from it.
  p_poly.RetirerPointsTropProchesLimites(kFacteurPassePointsProches);
  const bool geodesique = p_script.f_GeodesikFibrePasses;
  std::unique_ptr<t_couture> couture = zone_fibres::CreerCoutureVide(
      p_zone, geodesique, /*p_AncragePossibleSurContourEtendu=*/false, /*p_CreeFromScript=*/true);
  // Set before the next call, which receives only the seam and not the script.
  couture->f_ScriptSource = t_refScriptSource(&p_script);
  couture_ops::ReassignPropertiesFromStringSailScriptSource(*couture, /*p_seulementSiCustomMode=*/false);
  zone_fibres::InitialiserCoutureAvecListePoints(*couture, p_poly);
  // A geodesic seam has received no interior points, so it is flagged for an end-angle check,
  // whereas the other kind has its control points near the ends moved.
  if (geodesique) couture->f_NeedCheckAngleExtremiteYarnPassGeo = true;
  else couture->AjusterPointsTropProchesLimites(kFacteurPasseAjustementLimites);

  // Ownership splits here: outside representation mode the list owns the seam and the zone never
  // receives it; in representation mode the zone owns it and the list keeps a view.
  if (!l_liste_couture.ModeRepresentation()) {
    couture->f_precision_polygone_specifique = kPrecisionPassesReelles;
    l_liste_couture.ajouter(std::move(couture));
    return;
  }
  // Taken before the move into the zone, after which couture no longer points to the seam.
  t_couture* vue = couture.get();
  const int32_t indice = p_zone.ajouter_couture(std::move(couture));
  l_liste_couture.ajouterVue(vue);
  t_listeInfoPanneau* infos = p_zone.liste_infosPanneaux();
  // Panel information is addressed by the seam's index in the zone, so that index is checked
  // against the information list before use.
  if (p_script.f_IsScriptSangles && infos && indice >= 0 && indice < infos->Count()) {
    t_infoPanneau& info = *infos->get_InfoPanneau(indice);
    info.f_GroupeTissuFromScript = true;
    info.f_GroupeTissu = p_script.f_SanglesGroupeTissu;
    info.f_QtyPanel = p_script.f_QteExportSangle;
  }
}

void zone_fibres::l_reconstruireCouturesFibres(t_arbre_zones& p_zone, t_listeCouturesPasses& l_liste_couture,
                                               bool p_reconstruire, t_liste_Boolean& ll_liste_reconstOk) {
  const int32_t n = l_liste_couture.Count();
  ll_liste_reconstOk.vider();
  // Every entry starts as a success. Empty slots, and all seams when p_reconstruire is false,
  // therefore count as valid and are not removed below.
  for (int32_t i = 0; i < n; ++i) ll_liste_reconstOk.ajouter(true);
  // One seam after another on this thread, in pass order.
  p_zone.f_reglages.f_calculer_polygone3d_couture_en_multithread = false;
  for (int32_t i = 0; i < n; ++i) {
    t_couture* couture = l_liste_couture.get_element(i);
    if (!couture || !p_reconstruire) continue;
    bool ok = false;
    // A standard exception counts as a failure of this seam alone, and the loop goes on with the
    // next one.
    try {
      ok = couture->reconstruireCouture(p_zone.contour());
    } catch (const std::exception&) {
      ok = false;
    }
    ll_liste_reconstOk.SET_valeur(i, ok);
  }
  p_zone.f_reglages.f_calculer_polygone3d_couture_en_multithread = false;
  for (int32_t i = 0; i < n; ++i) {
    t_couture* couture = l_liste_couture.get_element(i);
    if (!couture) continue;
    if (!ll_liste_reconstOk.GET_valeur(i)) {
      // Clears the list's pointer before the seam is destroyed. A seam owned by the list dies with
      // possedee at the end of this block; in representation mode possedee is null and the zone is
      // asked to destroy its own.
      std::unique_ptr<t_couture> possedee = l_liste_couture.retirer(i);
      if (l_liste_couture.ModeRepresentation() && !possedee) p_zone.retirer_couture(couture, /*p_DestroyCouture=*/true);
    } else if (!l_liste_couture.ModeRepresentation()) {
      // Applied again to each seam kept after the rebuild, with the value given when the pass was
      // added.
      couture->f_precision_polygone_specifique = kPrecisionPassesReelles;
    }
  }
}
