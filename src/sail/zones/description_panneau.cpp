/*
 * Works out the corner geometry of a flat piece outline and adds up fabric quantities over a list
 * of pieces. DefinirGeometrie finds the corners first, then derives the pair distances and the
 * outline runs from them. The totals skip absent entries and weight each area by its piece count.
 */
#include "sail/zones/description_panneau.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"

namespace {

// ASCII letters folded, whatever the process locale says.
char minusculeNomTissu(char p_c) { return p_c >= 'A' && p_c <= 'Z' ? char(p_c - 'A' + 'a') : p_c; }

// The equal-length test comes first, so p_b can be indexed by p_a's positions. Bytes outside A to
// Z must match exactly.
bool memeNomTissu(const std::string& p_a, const std::string& p_b) {
  if (p_a.size() != p_b.size()) return false;
  for (size_t i = 0; i < p_a.size(); ++i)
    if (minusculeNomTissu(p_a[i]) != minusculeNomTissu(p_b[i])) return false;
  return true;
}

}  // namespace

void t_descriptionPanneau::DefinirGeometrie(const t_polygone_2d& p_contour) {
  t_liste_indice indices;
  p_contour.RechercherCoinsPoly(&coins, &indices, kSeuilCoinsDescriptionPanneau, /*p_contourFerme=*/true,
                                /*p_doublonsPossibles=*/false, nullptr);
  distancesCoins.vider();
  const auto& c = coins.Items();
  for (size_t i = 0; i < c.size(); ++i)
    for (size_t j = i + 1; j < c.size(); ++j)
      distancesCoins.Ajouter(std::hypot(c[j][0] - c[i][0], c[j][1] - c[i][1]));
  rondsEntreCoins.vider();
  const int32_t k = indices.Count();
  // With no corner, as on a smooth outline, the whole contour becomes the single run.
  if (k == 0) {
    rondsEntreCoins.Ajouter(std::make_unique<t_polygone_2d>(p_contour));
    return;
  }
  // The closing point repeats point 0: the walk goes from the second-to-last to 0.
  const int32_t dernier = p_contour.Count() - 2;
  for (int32_t i = 0; i < k; ++i) {
    const int32_t debut = indices.get_valeur(i), fin = indices.get_valeur((i + 1) % k);
    auto rond = std::make_unique<t_polygone_2d>();
    int32_t j = debut;
    rond->ajouter(p_contour.get_element(j));
    // Stepping before testing lets a single corner, where fin equals debut, still go round the
    // whole outline. With 5 points and corners at 1 and 3, dernier is 3 and the runs are 1,2,3 and
    // 3,0,1. Corner indices must lie in 0 to dernier for the walk to end.
    do {
      j = j >= dernier ? 0 : j + 1;
      rond->ajouter(p_contour.get_element(j));
    } while (j != fin);
    rondsEntreCoins.Ajouter(std::move(rond));
  }
}

void t_ListeDescriptionsPanneaux::set_descriptionPanneau(int32_t p_indice,
                                                         std::unique_ptr<t_descriptionPanneau> p_valeur) {
  if (p_indice >= Count()) {
    add(std::move(p_valeur));
    return;
  }
  // Only a negative index can still be out of range here.
  checkIndex(p_indice);
  f_items[size_t(p_indice)] = std::move(p_valeur);
}

float t_ListeDescriptionsPanneaux::SurfaceTotale(bool p_SiGroup) const {
  float total = 0;
  for (const auto& d : f_items)
    if (d && (!p_SiGroup || !d->groupTissu.empty())) total += float(d->quantitePanneau) * d->Surface;
  return total;
}

void t_ListeDescriptionsPanneaux::getNbAndAreaTissu(const std::string& p_nomTissu, int32_t& p_nb,
                                                    float& p_area) const {
  p_nb = 0;
  p_area = 0;
  for (const auto& d : f_items) {
    // An empty p_nomTissu matches the pieces without a fabric group.
    if (!d || !memeNomTissu(d->groupTissu, p_nomTissu)) continue;
    p_nb += d->quantitePanneau;
    p_area += float(d->quantitePanneau) * d->Surface;
  }
}
