#pragma once
// The display layers of a sail view: what each draws, its flags and pen, and the report
// window's three layer lists.

#include <cstdint>
#include <string>
#include <vector>

// Layer kinds; the numbers are stored in no file but fixed by the drawing code's tables.
enum t_genreAffichage : uint8_t {
  GA_SailOutline = 0,
  GA_Axis = 1,
  GA_Triangle = 2,
  GA_Skeleton = 3,
  GA_Mould = 4,
  GA_Mast = 5,
  GA_BattensSlides = 8,
  GA_Seams = 9,
  GA_ZoneSeams = 10,
  GA_Panels = 11,
  GA_Patches = 12,
  GA_Details = 13,
  GA_Yarns = 14,
  GA_ZoneSeamWidth = 18,
  GA_SeamWidth = 19,
  GA_ZoneId = 20,
  GA_MouldOutline = 21,
  GA_OutlineModifications = 22,
  GA_Broadseams = 23,
};

// The name a layer kind carries in the lists; empty for an unknown kind.
const char* NomGenreAffichage(uint8_t p_genre);
// The kinds drawn from a mesh's lines.
bool EstCalqueMaillage(uint8_t p_genre);

struct t_affichage_info {
  uint8_t genre = 0;
  bool visible = true;
  std::string nom;
  bool afficherNumeros = false;
  int32_t epaisseurTrait = -1;  // -1: the report pen width
  bool afficherMatieres = false;
  int32_t indiceOption = -1;  // position in the custom-view option text; -1: none

  bool operator==(const t_affichage_info&) const = default;
};

class t_liste_affichage_info {
 public:
  int32_t Count() const { return int32_t(f_elements.size()); }
  int32_t ajouter(const t_affichage_info& p_info);
  int32_t ajouterAffichage(uint8_t p_genre, bool p_visible, const std::string& p_nom, bool p_afficherNumeros,
                           int32_t p_epaisseurTrait, bool p_afficherMatieres, int32_t p_indiceOption);
  t_affichage_info get_element(int32_t p_indice) const;
  // Past the end appends.
  void set_element(int32_t p_indice, const t_affichage_info& p_info);
  void supprimer_element(int32_t p_indice);
  void vider();
  int32_t IndexOfGenre(uint8_t p_genre) const;
  // The first layer of that name; -1 when none.
  int32_t IndexOfNom(const std::string& p_nom) const;
  // Direct access for the flag updates.
  t_affichage_info& operator[](int32_t p_indice) { return f_elements[size_t(p_indice)]; }
  const t_affichage_info& operator[](int32_t p_indice) const { return f_elements[size_t(p_indice)]; }

 private:
  std::vector<t_affichage_info> f_elements;
};

// Round(pen width x 3 / 2): battens and slides stand out of the seams.
int32_t EpaisseurTraitLattes(int32_t p_epaisseurRapport);
// The custom views' layers, in the order of "Select elements to print".
void RemplirAffichagesVueCustom(t_liste_affichage_info& pv_liste, int32_t p_epaisseurRapport);
// The panel-layout page's layers.
void RemplirAffichagesPanelLayout(t_liste_affichage_info& pv_liste, int32_t p_epaisseurRapport);
// The string-sail page's layers.
void RemplirAffichagesStringSail(t_liste_affichage_info& pv_liste);
