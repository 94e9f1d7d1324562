// The Orvane pairs of a zone and the seams laid between their guides.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/ke_coutureOrvane.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_zones.h"

namespace {

// Control point identifiers: the ends are 0 and 2, the active point is 1, and inner pole f has 10
// * f, so the third inner pole is 30.
constexpr int32_t kIdDebutOrvane = 0, kIdActifOrvane = 1, kIdFinOrvane = 2, kPasPolesOrvane = 10;

// Inner poles of a guide; a guide of another curve kind has none.
int32_t NbPolesInternesOrvane(const t_couture& p_guide) {
  const auto* spolaire = dynamic_cast<const t_courbe_spolaire*>(p_guide.f_courbe.get());
  // The pole list counts the two ends as well, hence the minus 2; the lower bound of 0 covers a
  // list shorter than that.
  return spolaire ? std::max(0, spolaire->ListePoles().Count() - 2) : 0;
}

// Divides the gap between matching points of the two guides into p_N equal steps. From x = 0 to x
// = 6 with p_N = 3 the step is 2, which puts points at 0, 2, 4 and 6.
t_vect2 PasOrvane(const t_vect2& p_P, const t_vect2& p_Q, int32_t p_N) {
  // With no seam between, every step is nil: the single seam lies on guide 1.
  if (p_N == 0) return {0, 0};
  return {(p_Q[0] - p_P[0]) / float(p_N), (p_Q[1] - p_P[1]) / float(p_N)};
}

// Multiplies from the start point instead of adding step after step, so rounding errors do not
// build up from seam to seam.
t_vect2 PointOrvane(const t_vect2& p_P, const t_vect2& p_pas, int32_t p_j) {
  return {p_P[0] + float(p_j) * p_pas[0], p_P[1] + float(p_j) * p_pas[1]};
}

}  // namespace

int32_t zone_coutures::NbCouturesOrvane(const t_arbre_zones& p_zone) {
  return p_zone.f_donneesCoutures.f_couturesOrvane ? p_zone.f_donneesCoutures.f_couturesOrvane->Count() : 0;
}

// A zone that has had no pair added has no list at all; that case is reported as an index error,
// not as a null result.
t_coutureOrvane* zone_coutures::get_coutureOrvane(const t_arbre_zones& p_zone, int32_t p_indice) {
  if (!p_zone.f_donneesCoutures.f_couturesOrvane)
    throw std::out_of_range("List index out of bounds (" + std::to_string(p_indice) + ")");
  return p_zone.f_donneesCoutures.f_couturesOrvane->get_element(p_indice);
}

// The list is created with the first pair and carries its own deleter, which must be set together
// with the pointer. Ownership of the pair passes to the list.
void zone_coutures::ajouter_coutureOrvane(t_arbre_zones& p_zone, std::unique_ptr<t_coutureOrvane> p_coutureOrvane) {
  if (!p_zone.f_donneesCoutures.f_couturesOrvane)
    p_zone.f_donneesCoutures.f_couturesOrvane = {
        new t_liste_couturesOrvane(), t_liberateurCouturesOrvane{[](t_liste_couturesOrvane* p) { delete p; }}};
  p_zone.f_donneesCoutures.f_couturesOrvane->ajouter(std::move(p_coutureOrvane));
}

void zone_coutures::retirer_coutureOrvane(t_arbre_zones& p_zone, int32_t p_indexCoutureOrvane) {
  // A negative index means nothing to remove; an index past the end is left to the list to handle.
  if (p_indexCoutureOrvane < 0 || !p_zone.f_donneesCoutures.f_couturesOrvane) return;
  p_zone.f_donneesCoutures.f_couturesOrvane->Supprimer(p_indexCoutureOrvane);
}

// Rebuilds the zone's seams from its pairs by interpolating between the guides. Every seam of the
// zone is destroyed first, including those that came from elsewhere, so the test for pairs has to
// precede the removal.
void zone_coutures::OLD_reconstruire_Orvane(t_arbre_zones& p_zone) {
  if (zone_coutures::NbCouturesOrvane(p_zone) == 0) return;
  while (p_zone.NbCoutures() > 0) p_zone.retirer_couture(p_zone.NbCoutures() - 1, /*p_DestroyCouture=*/true);
  for (int32_t k = 0; k < p_zone.f_donneesCoutures.f_couturesOrvane->Count(); ++k) {
    t_coutureOrvane* paire = p_zone.f_donneesCoutures.f_couturesOrvane->get_element(k);
    if (!paire || !paire->f_couture1 || !paire->f_couture2) continue;
    t_courbe& g1 = *paire->f_couture1->f_courbe;
    t_courbe& g2 = *paire->f_couture2->f_courbe;
    const int32_t N = paire->f_NbCouturesEntre;
    const t_vect2 P0 = g1.get_point_controle(kIdDebutOrvane), P2 = g1.get_point_controle(kIdFinOrvane);
    const t_vect2 pas0 = PasOrvane(P0, g2.get_point_controle(kIdDebutOrvane), N);
    const t_vect2 pas2 = PasOrvane(P2, g2.get_point_controle(kIdFinOrvane), N);
    // Inner poles are matched by rank, so only those present on both guides count: with 4 and 2
    // poles, c is 2 and the other two are ignored.
    const int32_t c = std::min(NbPolesInternesOrvane(*paire->f_couture1), NbPolesInternesOrvane(*paire->f_couture2));
    std::vector<t_vect2> Pf, pasf;
    for (int32_t f = 1; f <= c; ++f) {
      Pf.push_back(g1.get_point_controle(kPasPolesOrvane * f));
      pasf.push_back(PasOrvane(Pf.back(), g2.get_point_controle(kPasPolesOrvane * f), N));
    }
    // N steps give N + 1 seams: the first lies on guide 1 and the last on guide 2. With N = 0 the
    // loop still runs once.
    for (int32_t j = 0; j <= std::max(N, 0); ++j) {
      // A provisional anchor that gives the constructor two distinct points; both ends of the
      // curve are replaced just below.
      t_res_idpoly ancrage;
      ancrage.point = {t_vect2{0, 0}, t_vect2{0, 1}};
      ancrage.indice = {0, 0};
      ancrage.nombre = 2;
      ancrage.inter_Ok = true;
      auto couture = std::make_unique<t_couture>(&p_zone, ancrage, /*p_recou=*/0.0f, /*p_type_courbe=*/3,
                                                 DispoContraintesParDefaut(), /*p_creeFromScript=*/false,
                                                 /*p_ContourNonFlatZone=*/false,
                                                 /*p_ancragePossibleSurContourEtendu=*/false,
                                                 /*p_precision_polygone_specifique=*/0);
      t_courbe& courbe = *couture->f_courbe;
      courbe.set_point_controle(kIdDebutOrvane, PointOrvane(P0, pas0, j));
      courbe.set_point_controle(kIdFinOrvane, PointOrvane(P2, pas2, j));
      // The active point is moved to the wanted place, the curve is divided there, and the
      // resulting pole is then set exactly through its own identifier. Rising f keeps the poles in
      // step with the identifiers 10, 20 and so on.
      for (int32_t f = 1; f <= c; ++f) {
        const t_vect2 point = PointOrvane(Pf[size_t(f - 1)], pasf[size_t(f - 1)], j);
        courbe.set_point_controle(kIdActifOrvane, point);
        courbe.diviser(courbe.temps_actif());
        courbe.set_point_controle(kPasPolesOrvane * f, point);
      }
      // Kept because couture is empty after the move. The zone owns the seam from then on, and the
      // rebuild is done once it is in place.
      t_couture* posee = couture.get();
      p_zone.ajouter_couture(std::move(couture));
      posee->reconstruireCouture(p_zone.contour());
    }
  }
}
