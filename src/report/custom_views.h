#pragma once
// The "Custom view" tab's gallery of rendered pictures, the layer list a custom view is
// drawn with, and the view-point kinds of its combo.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPicture;
class t_liste_affichage_info;

// The pictures rendered in this window, not stored; -1 before the first.
class t_galerieVues {
 public:
  t_galerieVues();
  ~t_galerieVues();
  int32_t Count() const { return int32_t(f_vues.size()); }
  int32_t Indice() const { return f_indice; }
  const QPicture* VueCourante() const;
  // Appended and shown.
  void Ajouter(std::unique_ptr<QPicture> p_vue);
  // Replaces the shown picture; false with an empty gallery.
  bool Remplacer(std::unique_ptr<QPicture> p_vue);
  // Removes the shown picture; the next one shows, or the previous one when it was last.
  bool Supprimer();
  // Each only when it changes the shown index.
  bool Premier();
  bool Precedent();
  bool Suivant();
  bool Dernier();
  // "" for an empty gallery, else "2/5".
  std::string TextePosition() const;

 private:
  std::vector<std::unique_ptr<QPicture>> f_vues;
  int32_t f_indice = -1;
};

// The predefined view points of the combo, in its order.
inline constexpr int32_t kNombreVuesPredefinies = 5;
inline constexpr const char* kNomsVuesPredefinies[kNombreVuesPredefinies] = {"Front view", "Luff view", "Leech view",
                                                                             "Head view", "Bottom view"};
// The 3D view's kind of predefined view for combo index 0 to 4: front 0, luff 3, leech 2,
// head 5, bottom 4; -1 otherwise.
int32_t GenreVuePredefinie(int32_t p_indiceCombo);
// A saved view point's item: its name, a blank and "[Ortho]" or "[persp]".
std::string TexteVueEnregistree(const std::string& p_nom, bool p_ortho);

// One item of a check list: its text and check.
struct t_elementCoche {
  std::string texte;
  bool coche = false;
};
// The checked layers of p_calques by name, their numbers and material flags from the two
// lists (true for a name a list lacks), then Details, Patches and Battens & Slides moved
// last so that they cover the rest.
std::unique_ptr<t_liste_affichage_info> CalculerAffichagesVueCustom(const t_liste_affichage_info& p_calques,
                                                                    const std::vector<t_elementCoche>& p_elements,
                                                                    const std::vector<t_elementCoche>& p_numeros,
                                                                    const std::vector<t_elementCoche>& p_matieres);
