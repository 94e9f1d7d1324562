/*
 * Computes the weight and head layout of a fibre mix, and gives access to a fibre catalogue with
 * its display lines. A mix keeps deniers and spacings in separate lists, and its totals are summed
 * again on each call, so nothing needs refreshing after an edit.
 */
#include "sail/zones/fibre_mix.h"

#include <algorithm>
#include <utility>

#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "platform/string_list.h"

namespace {

// A denier is the mass in grams of 9000 m of fibre.
constexpr float kMetresParDenier = 9000.0f;
// Mechanical values at or below this are taken as not given.
constexpr float kSeuilValeurCatalogue = 0.001f;

float sommeValeurs(const t_liste_reels& p_liste, int32_t p_nombre) {
  float somme = 0;
  for (int32_t i = 0; i < p_nombre; ++i) somme += p_liste.GET_valeur(i);
  return somme;
}

}  // namespace

// ---- t_FibreList ----

t_FibreList::t_FibreList()
    : f_listeFibreName(std::make_unique<TStringList>()),
      f_listeFibreDenier(std::make_unique<t_liste_reels>()),
      f_listeSpaceBetweenFibre(std::make_unique<t_liste_reels>()) {}

t_FibreList::~t_FibreList() = default;

// Empties the lists but keeps the list objects, so the mix can be refilled at once.
void t_FibreList::Reset() {
  f_identMix.clear();
  f_commentMix.clear();
  f_listeFibreName->Clear();
  f_listeFibreDenier->vider();
  f_listeSpaceBetweenFibre->vider();
}

float t_FibreList::TotalDenier() const { return sommeValeurs(*f_listeFibreDenier, f_listeFibreDenier->Count()); }

float t_FibreList::GetTotalWidthHead() const {
  return sommeValeurs(*f_listeSpaceBetweenFibre, f_listeSpaceBetweenFibre->Count());
}

// Positions are centred on the head: spacings 2, 4, 2 put fibres 0 to 3 at -4, -2, 2 and 4. An
// index past the last spacing is held at the right edge, +4 here.
float t_FibreList::GetPosFibreOnHead(int32_t p_idFibre) const {
  const int32_t espaces = std::min(p_idFibre, f_listeSpaceBetweenFibre->Count());
  return -GetTotalWidthHead() / 2 + sommeValeurs(*f_listeSpaceBetweenFibre, espaces);
}

// In grams per metre: 1800 denier gives 0.2.
float t_FibreList::GetFibreWeightPerM() const { return TotalDenier() / kMetresParDenier; }

// ---- t_itemCatalogueFibre ----

t_itemCatalogueFibre::t_itemCatalogueFibre() : f_ListDenierAndResinRatioAvailable(std::make_unique<t_liste_vect2>()) {}

t_itemCatalogueFibre::~t_itemCatalogueFibre() = default;

std::string t_itemCatalogueFibre::RetourneLigneCombo() const {
  std::string ligne = f_FibreName;
  // One value above the threshold is enough to print all four, so those not given then show as
  // 0.0.
  if (f_Density > kSeuilValeurCatalogue || f_Modulus1 > kSeuilValeurCatalogue || f_Modulus2 > kSeuilValeurCatalogue ||
      f_Tenacity > kSeuilValeurCatalogue) {
    ligne += " ";
    ligne += " - " + FormatFixed(f_Density, 1) + "gr/cm3 ";
    ligne += " - " + FormatFixed(f_Modulus1, 1) + "gr/den ";
    ligne += " - " + FormatFixed(f_Modulus2, 1) + "Gpa ";
    ligne += " - " + FormatFixed(f_Tenacity, 1) + "grF/den ";
  }
  return ligne;
}

// ---- t_CatalogueFibre ----

t_CatalogueFibre::t_CatalogueFibre() : f_listeFibreAffichage(std::make_unique<TStringList>()) {}

t_CatalogueFibre::~t_CatalogueFibre() { clear(); }

// Null means either an index out of range or an absent item.
const t_itemCatalogueFibre* t_CatalogueFibre::get_element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  return f_items[size_t(p_indice)].get();
}

t_itemCatalogueFibre* t_CatalogueFibre::get_element(int32_t p_indice) {
  return const_cast<t_itemCatalogueFibre*>(std::as_const(*this).get_element(p_indice));
}

void t_CatalogueFibre::supprimer(int32_t p_indice) {
  if (p_indice >= 0 && p_indice < Count()) remove(p_indice);
}

// Rebuilt on each call into the same list, so a reference kept from an earlier call sees the new
// content. Absent items give an empty line, which keeps line numbers equal to catalogue indices.
const TStringList& t_CatalogueFibre::ListeFibreAffichage() {
  f_listeFibreAffichage->Clear();
  for (const auto& item : f_items) f_listeFibreAffichage->Add(item ? item->RetourneLigneCombo() : std::string());
  return *f_listeFibreAffichage;
}
