/*
 * Two independent parts: a picture gallery steered by a single index, and plain functions that
 * turn combo and check-list choices into view kinds, texts and a layer list. The gallery owns its
 * pictures; its index is -1 while it is empty and a valid position otherwise, and adding, removing
 * and moving all keep it so. The layer list is built anew from copies matched by name, and the
 * caller owns it.
 */
#include "report/custom_views.h"

#include <QPicture>

#include "report/affichage_info.h"

t_galerieVues::t_galerieVues() = default;
t_galerieVues::~t_galerieVues() = default;

// The picture stays owned by the gallery, so the pointer dangles once that picture is replaced or
// removed.
const QPicture* t_galerieVues::VueCourante() const {
  return f_indice >= 0 && f_indice < Count() ? f_vues[size_t(f_indice)].get() : nullptr;
}

void t_galerieVues::Ajouter(std::unique_ptr<QPicture> p_vue) {
  f_vues.push_back(std::move(p_vue));
  f_indice = Count() - 1;
}

bool t_galerieVues::Remplacer(std::unique_ptr<QPicture> p_vue) {
  if (!VueCourante()) return false;
  f_vues[size_t(f_indice)] = std::move(p_vue);
  return true;
}

bool t_galerieVues::Supprimer() {
  if (!VueCourante()) return false;
  // After the erase the same index already designates the next picture. Only removing the last one
  // needs the step back, and removing the sole picture gives 0 - 1 = -1, the empty state.
  f_vues.erase(f_vues.begin() + f_indice);
  if (f_indice >= Count()) f_indice = Count() - 1;
  return true;
}

bool t_galerieVues::Premier() {
  if (Count() == 0 || f_indice == 0) return false;
  f_indice = 0;
  return true;
}

bool t_galerieVues::Precedent() {
  if (f_indice - 1 < 0 || f_indice - 1 >= Count()) return false;
  --f_indice;
  return true;
}

bool t_galerieVues::Suivant() {
  if (f_indice + 1 >= Count()) return false;
  ++f_indice;
  return true;
}

bool t_galerieVues::Dernier() {
  if (Count() == 0 || f_indice == Count() - 1) return false;
  f_indice = Count() - 1;
  return true;
}

std::string t_galerieVues::TextePosition() const {
  if (Count() == 0) return {};
  return std::to_string(f_indice + 1) + "/" + std::to_string(Count());
}

int32_t GenreVuePredefinie(int32_t p_indiceCombo) {
  static constexpr int32_t kGenres[kNombreVuesPredefinies] = {0, 3, 2, 5, 4};
  return p_indiceCombo >= 0 && p_indiceCombo < kNombreVuesPredefinies ? kGenres[p_indiceCombo] : -1;
}

std::string TexteVueEnregistree(const std::string& p_nom, bool p_ortho) {
  return p_nom + (p_ortho ? " [Ortho]" : " [persp]");
}

namespace {

// The check of the item of that text; true when the list has none.
bool cocheParTexte(const std::vector<t_elementCoche>& p_liste, const std::string& p_texte) {
  for (const t_elementCoche& e : p_liste)
    if (e.texte == p_texte) return e.coche;
  return true;
}

}  // namespace

std::unique_ptr<t_liste_affichage_info> CalculerAffichagesVueCustom(const t_liste_affichage_info& p_calques,
                                                                    const std::vector<t_elementCoche>& p_elements,
                                                                    const std::vector<t_elementCoche>& p_numeros,
                                                                    const std::vector<t_elementCoche>& p_matieres) {
  auto liste = std::make_unique<t_liste_affichage_info>();
  for (const t_elementCoche& e : p_elements) {
    if (!e.coche) continue;
    const int32_t i = p_calques.IndexOfNom(e.texte);
    if (i < 0) continue;
    t_affichage_info calque = p_calques.get_element(i);
    calque.afficherNumeros = cocheParTexte(p_numeros, e.texte);
    calque.afficherMatieres = cocheParTexte(p_matieres, e.texte);
    liste->ajouter(calque);
  }
  // Each kind found is taken out and appended again, so the order of this loop becomes the order
  // at the end of the list: A, Patches, X, Details becomes A, X, Details, Patches. The copy is
  // taken first because the removal drops the element.
  for (uint8_t genre : {GA_Details, GA_Patches, GA_BattensSlides}) {
    const int32_t i = liste->IndexOfGenre(genre);
    if (i < 0) continue;
    const t_affichage_info calque = liste->get_element(i);
    liste->supprimer_element(i);
    liste->ajouter(calque);
  }
  return liste;
}
