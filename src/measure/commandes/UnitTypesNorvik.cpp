/*
 * Answers look-ups of an order's design file names and keeps the design inputs in an owning list;
 * an index outside an array or the list gives an empty string, a null pointer or no action.
 */
#include "measure/commandes/UnitTypesNorvik.h"

namespace {
// N is deduced from the array, so the bound follows the array's declared size.
template <size_t N>
std::string texteA(const std::array<std::string, N>& p_textes, int32_t p_index) {
  return p_index >= 0 && size_t(p_index) < N ? p_textes[size_t(p_index)] : std::string();
}
}  // namespace

t_infosTrm::t_infosTrm() : f_adjustParams(SailEdgesMeasurementsDefaut()) {}

std::string t_infosTrm::get_FichierPlanDePatches(int32_t p_index) const { return texteA(f_FichierPlanDePatches, p_index); }
std::string t_infosTrm::get_FichierPlanDeFibres(int32_t p_index) const { return texteA(f_FichierPlanDeFibres, p_index); }
std::string t_infosTrm::get_FichierPlanDeDetails(int32_t p_index) const { return texteA(f_FichierPlanDeDetails, p_index); }

int32_t t_liste_infosTrm::ajouter(std::unique_ptr<t_infosTrm> p_infos) {
  f_items.push_back(std::move(p_infos));
  return int32_t(f_items.size()) - 1;
}

void t_liste_infosTrm::supprimer(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= Count()) return;
  f_items.erase(f_items.begin() + p_indice);
}

void t_liste_infosTrm::vider() {
  while (!f_items.empty()) f_items.erase(f_items.begin());
}

// The list keeps ownership: the pointer dies with supprimer of that item or vider.
t_infosTrm* t_liste_infosTrm::get_element(int32_t p_indice) const {
  return p_indice >= 0 && p_indice < Count() ? f_items[size_t(p_indice)].get() : nullptr;
}
