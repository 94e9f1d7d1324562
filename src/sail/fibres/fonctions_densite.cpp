// Density curves of a fibre script turned into relative pass positions, the reference
// line across the support curves, and the section and blend parameter of a position.

#include <algorithm>
#include <cmath>
#include <memory>

#include "config/hote_logiciel.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/unit_spline.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/rw_StringSail.h"

namespace {

// Samples of the density spline and of the reference line for density.
constexpr int32_t kNbIntervallesDensitePasses = 50;
// The density x is stretched by this while the spline is fitted, so that the polar
// spline's chord-relative depth stays small.
constexpr float kEchelleXDensitePasses = 10;
// Smallest density factor: a pass never gets an unbounded step.
constexpr float kDensiteMinPasses = 0.01f;
// Sections shorter than this give blend parameter 0.
constexpr float kSectionDensiteNulle = 1e-6f;

constexpr const char* kMessageDensiteNonLisse = "Error: Density curve not enough smooth (1)!";

// Maps sample i to i / 50, so 25 gives 0.5 and 50 gives exactly 1. An integer division would give
// 0 up to i = 49.
float StationDensitePasses(int32_t i) { return float(i) / float(kNbIntervallesDensitePasses); }

// The density polyline: the fitted samples between two flat arms reaching x = -1 and 2.
void PolyligneDensitePasses(const t_liste_vect2& p_densityCurve, t_polygone_2d& pv_poly) {
  pv_poly.vider();
  const int32_t n = p_densityCurve.Count();
  if (n < 2) {
    // No curve is flat: one point at its density, none at density 1.
    const float y = n == 1 ? p_densityCurve.get_element(0)[1] : 1;
    pv_poly.ajouter({-1, y});
    pv_poly.ajouter({2, y});
    return;
  }
  // The fit sees x ten times wider, so a point (0.3, 2) enters as (3, 2). The samples are divided
  // by the same factor below, and the two must change together.
  t_liste_vect2 etires;
  for (int32_t i = 0; i < n; ++i) {
    const t_vect2 p = p_densityCurve.get_element(i);
    etires.ajouter({p[0] * kEchelleXDensitePasses, p[1]});
  }
  T_Spolaire spline;
  spline.RemplirAvec(etires);
  // The arms hold the first and last densities constant, so a vertical at station 0 or 1 still
  // meets the polyline when the curve starts after 0 or stops before 1.
  pv_poly.ajouter({-1, p_densityCurve.get_element(0)[1]});
  for (int32_t i = 0; i <= kNbIntervallesDensitePasses; ++i) {
    const t_vect2 p = spline.SplinePoint_a(StationDensitePasses(i));
    pv_poly.ajouter({p[0] / kEchelleXDensitePasses, p[1]});
  }
  pv_poly.ajouter({2, p_densityCurve.get_element(n - 1)[1]});
}

}  // namespace

// Appends positions from 0 to 1 whose gaps shrink where the density is high. Station i takes a
// step h = (1 / N) / d, the end stations count for half, and the total rescales the positions.
// With N = 2 and densities 2, 1, 1 the steps are 0.25, 0.5, 0.5: the inner position is 0.375, the
// total 0.875, and the result 0, 0.4286, 1. Entries already in the list are kept.
void zone_fibres::RecupereFonctionDensite(const t_liste_vect2& p_densityCurve, int32_t p_NbCourbes,
                                          t_liste_reels& p_ListePos) {
  const int32_t N = p_NbCourbes;
  const int32_t premier = p_ListePos.Count();
  p_ListePos.Ajouter(0);
  double s = 0;
  if (N > 0) {
    t_polygone_2d poly;
    PolyligneDensitePasses(p_densityCurve, poly);
    for (int32_t i = 0; i <= N; ++i) {
      float d = 1;
      // Without a usable crossing the station counts as density 1 and the host is told, once per
      // failing station; the positions are still completed.
      if (CroisementVerticalUnique(poly, float(i) / float(N), d)) {
        if (d <= kDensiteMinPasses) d = kDensiteMinPasses;
      } else {
        d = 1;
        HoteLogiciel().Informer(kMessageDensiteNonLisse);
      }
      const double h = (1.0 / N) / d;
      if (i == 0) {
        s = h / 2;
      } else if (i < N) {
        p_ListePos.Ajouter(float(s + h / 2));
        s += h;
      } else {
        s += h / 2;
      }
    }
  }
  p_ListePos.Ajouter(1);
  const int32_t dernier = p_ListePos.Count() - 1;
  // The end entries stay exactly 0 and 1, and only the inner ones are divided. With N at 0 or
  // below the total stays 0 and nothing is scaled.
  if (s > 0)
    for (int32_t i = premier + 1; i < dernier; ++i) p_ListePos.SET_valeur(i, float(p_ListePos.GET_valeur(i) / s));
}

// Fills one position list per density curve, in curve order, a null curve giving even spacing.
// p_listeListePos is cleared but p_listePosCourbesDensite is appended to, so the two match index
// for index only if the latter arrives empty.
void zone_fibres::RecupereListeFonctionDensite_StringSail(const t_ScriptStringSail& p_script, int32_t p_NbCourbes,
                                                          t_liste_liste_reels& p_listeListePos,
                                                          t_liste_reels& p_listePosCourbesDensite) {
  p_listeListePos.vider();
  const t_liste_polygone_2d* courbes = p_script.f_densityCurves.get();
  const t_liste_reels* positions = p_script.f_densityCurvesPos.get();
  const int32_t nb = courbes ? courbes->Count() : 0;
  for (int32_t j = 0; j < nb; ++j) {
    auto liste = std::make_unique<t_liste_reels>();
    const t_polygone_2d* courbe = courbes->get_element(j);
    RecupereFonctionDensite(courbe ? static_cast<const t_liste_vect2&>(*courbe) : t_liste_vect2(), p_NbCourbes,
                            *liste);
    p_listeListePos.ajouter(std::move(liste));
    // A curve without a stored position sits at 0.
    p_listePosCourbesDensite.Ajouter(positions && j < positions->Count() ? positions->GET_valeur(j) : 0);
  }
}

// Samples a spline through the support-curve midpoints at 51 points and stores the running length
// at each, then the sample index that stands for each midpoint.
// RechercheSectionEtPositionCourbe_StringSail reads both lists by index from 0, so they need to be
// empty on entry.
void zone_fibres::RecupereFonctionDensite_StringSail(const t_ScriptStringSail& p_script, int32_t p_NbCourbes,
                                                     const t_liste_vect2& p_liste_milieu_courbesSupport,
                                                     t_liste_reels& p_liste_pos_courbes,
                                                     t_liste_reels& p_liste_ldev_poly_ref_densite,
                                                     t_liste_indice& p_liste_indices_poles_ref_densite,
                                                     float& p_ldev_poly_ref_densite) {
  t_polygone_2d echantillons;
  const int32_t nbMilieux = p_liste_milieu_courbesSupport.Count();
  if (nbMilieux > 0) {
    T_Spolaire spline;
    spline.RemplirAvec(p_liste_milieu_courbesSupport);
    for (int32_t i = 0; i <= kNbIntervallesDensitePasses; ++i) echantillons.ajouter(spline.SplinePoint_a(StationDensitePasses(i)));
  } else {
    for (int32_t i = 0; i <= kNbIntervallesDensitePasses; ++i) echantillons.ajouter({0, 0});
  }
  double cumul = 0;
  p_liste_ldev_poly_ref_densite.Ajouter(0);
  for (int32_t i = 1; i <= kNbIntervallesDensitePasses; ++i) {
    const t_vect2 a = echantillons.get_element(i - 1), b = echantillons.get_element(i);
    cumul += std::hypot(double(b[0]) - a[0], double(b[1]) - a[1]);
    p_liste_ldev_poly_ref_densite.Ajouter(float(cumul));
  }
  p_ldev_poly_ref_densite = float(cumul);
  // The first and last midpoints are pinned to samples 0 and 50, and the inner ones take the
  // nearest sample. Four midpoints give four indices; none or one still gives two.
  p_liste_indices_poles_ref_densite.ajouter(0);
  for (int32_t k = 1; k < nbMilieux - 1; ++k)
    p_liste_indices_poles_ref_densite.ajouter(echantillons.Rechercher_indice_point_le_plus_proche(
        p_liste_milieu_courbesSupport.get_element(k), /*p_compareDernierPoint=*/true));
  p_liste_indices_poles_ref_densite.ajouter(kNbIntervallesDensitePasses);
  const t_liste_vect2* densite = p_script.f_densityCurve.get();
  RecupereFonctionDensite(densite ? *densite : t_liste_vect2(), p_NbCourbes, p_liste_pos_courbes);
}

// p_paramGeneral is a length along the reference line, not a fraction. With midpoints at lengths
// 0, 2 and 5, a value of 3 gives section 1 and (3 - 2) / 3 = 0.333. Values outside the line are
// not clamped: 6.5 stays in section 1 with 1.5.
void zone_fibres::RechercheSectionEtPositionCourbe_StringSail(float p_paramGeneral,
                                                              const t_liste_vect2& p_liste_milieu_courbesSupport,
                                                              const t_liste_reels& p_liste_ldev_poly_ref_densite,
                                                              const t_liste_indice& p_liste_indices_poles_ref_densite,
                                                              int32_t& p_indiceSection, float& p_paramLocal) {
  const t_liste_reels& ldev = p_liste_ldev_poly_ref_densite;
  const t_liste_indice& indices = p_liste_indices_poles_ref_densite;
  // The developed length at midpoint k; 0 where the lists hold none.
  auto longueurAuMilieu = [&](int32_t k) -> float {
    if (k < 0 || k >= indices.Count()) return 0;
    const int32_t i = indices.get_valeur(k);
    return i >= 0 && i < ldev.Count() ? ldev.GET_valeur(i) : 0;
  };
  const int32_t dernier = std::min(p_liste_milieu_courbesSupport.Count(), indices.Count()) - 1;
  p_indiceSection = 0;
  if (p_liste_milieu_courbesSupport.Count() >= 2 && dernier >= 1) {
    int32_t k = 1;
    while (true) {
      // The strict comparison puts a value equal to an inner midpoint's length in the section that
      // begins there; at the last midpoint the loop falls back to the final section.
      if (longueurAuMilieu(k) > p_paramGeneral) {
        p_indiceSection = k - 1;
        break;
      }
      if (k < dernier) {
        ++k;
      } else {
        p_indiceSection = dernier - 1;
        break;
      }
    }
  }
  const float debut = longueurAuMilieu(p_indiceSection);
  const float longueur = longueurAuMilieu(p_indiceSection + 1) - debut;
  p_paramLocal = longueur > kSectionDensiteNulle ? (p_paramGeneral - debut) / longueur : 0;
}
