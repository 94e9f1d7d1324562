/*
 * Keeps seams in an order that carries meaning, and finds, replaces, sorts or rebuilds them in
 * place. Entries may be null, and the methods that call into a seam skip those. Since a batten can
 * be looked up by its position, sorting the list or removing an entry can change which seam a
 * number finds.
 */
#include "sail/zones/liste_coutures.h"

#include <algorithm>
#include <string_view>

#include "geometry/ke_polygones_2d.h"

#include "foundation/text_case.h"
#include "platform/exceptions.h"

std::unique_ptr<t_couture> t_liste_coutures::set_element(int32_t p_indice, std::unique_ptr<t_couture> p_couture) {
  // A negative index throws before anything moves; the seam passed in is then freed with the
  // parameter.
  if (p_indice < 0) throw EListError(ListIndexErrorText(p_indice));
  if (p_indice >= Count()) {
    add(std::move(p_couture));
    return nullptr;
  }
  std::unique_ptr<t_couture> ancienne = std::move(f_items[size_t(p_indice)]);
  f_items[size_t(p_indice)] = std::move(p_couture);
  return ancienne;
}

int32_t t_liste_coutures::GetIndiceCouture(const t_couture* p_couture) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (f_items[size_t(i)].get() == p_couture) return i;
  return -1;
}

std::vector<std::unique_ptr<t_couture>> t_liste_coutures::viderSansDetruire() {
  std::vector<std::unique_ptr<t_couture>> coutures = std::move(f_items);
  f_items.clear();
  return coutures;
}

void t_liste_coutures::invalider(const t_couture* p_couture) {
  for (const auto& c : f_items) {
    if (!c) continue;
    if (p_couture == nullptr || c.get() == p_couture) c->invaliderCouture();
  }
}

t_couture* t_liste_coutures::RechercherCoutureParID(const std::string& p_identifiant, const std::string& p_prefixe,
                                                    bool p_useNumeroLatte) const {
  std::string_view id = p_identifiant;
  if (!p_prefixe.empty() && id.substr(0, p_prefixe.size()) == p_prefixe) id.remove_prefix(p_prefixe.size());
  for (int32_t i = 0; i < Count(); ++i) {
    t_couture* c = f_items[size_t(i)].get();
    if (!c) continue;
    const bool parNumero = p_useNumeroLatte && DansSetTypeCouture(kTypesLattes, c->f_TypeCouture);
    // A batten at index 4 answers to "5" here and its own f_CurveID is ignored; with the prefix
    // "L", the text "L5" finds it.
    const std::string idCouture = parNumero ? std::to_string(i + 1) : c->f_CurveID;
    if (AnsiSameText(id, idCouture)) return c;
  }
  return nullptr;
}

void t_liste_coutures::reconstruireListeCoutures(t_contour_zone* p_contour_zone) {
  for (const auto& c : f_items)
    if (c) c->reconstruireCouture(p_contour_zone);
}

// Heights are paired with their index, so each seam is measured once and moved only after the
// sort. Ends at heights 2 and 6 give 4; null seams and empty polylines sort as 0.
void t_liste_coutures::trierParHauteurMilieuCoutureDansVoileBottomToTop() {
  std::vector<std::pair<float, size_t>> hauteurs;
  hauteurs.reserve(f_items.size());
  for (size_t i = 0; i < f_items.size(); ++i) {
    float h = 0;
    if (f_items[i]) {
      const t_polygone_2d& P = f_items[i]->polygone2d_projection();
      if (P.Count() > 0) h = (P.Items().front()[1] + P.Items().back()[1]) / 2;
    }
    hauteurs.emplace_back(h, i);
  }
  // Stable, so seams of equal height keep their former order.
  std::stable_sort(hauteurs.begin(), hauteurs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::unique_ptr<t_couture>> tries;
  tries.reserve(f_items.size());
  // Each index occurs once, so no seam is moved twice or lost.
  for (const auto& [h, i] : hauteurs) tries.push_back(std::move(f_items[i]));
  f_items = std::move(tries);
}

void t_liste_coutures::reconstruireListeCouturesSelonContraintes(t_contour_zone* p_contour_zone) {
  for (int32_t i = 0; i < Count(); ++i)
    if (t_couture* c = get_element(i)) c->reconstruireCoutureSelonContraintes(p_contour_zone);
}
