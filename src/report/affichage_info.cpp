/*
 * Keeps the list of drawing layers a sail view shows and fills it for three kinds of page. Each
 * RemplirAffichages function empties the list it is given and adds its layers in a fixed order
 * through ajouterCalque, which takes the layer's name from NomGenreAffichage. Layers are then
 * reached by index, kind or name; an index holds only until a layer is removed or the list is
 * refilled.
 */
#include "report/affichage_info.h"

#include <cmath>

const char* NomGenreAffichage(uint8_t p_genre) {
  switch (p_genre) {
    case GA_SailOutline: return "Sail outline";
    case GA_Axis: return "Axis";
    case GA_Triangle: return "Triangle";
    case GA_Skeleton: return "Skeleton";
    case GA_Mould: return "Mould";
    case GA_Mast: return "Mast";
    case GA_BattensSlides: return "Battens & Slides";
    case GA_Seams: return "Seams";
    case GA_ZoneSeams: return "Zone seams";
    case GA_Panels: return "Panels";
    case GA_Patches: return "Patches";
    case GA_Details: return "Details";
    case GA_Yarns: return "Yarns";
    case GA_ZoneSeamWidth: return "Zone seam width";
    case GA_SeamWidth: return "Seam width";
    case GA_ZoneId: return "Zone id";
    case GA_MouldOutline: return "Mould outline";
    case GA_OutlineModifications: return "Outline modifications";
    case GA_Broadseams: return "Broadseams";
    default: return "";
  }
}

// A kind added to the enum counts as no mesh layer until it is listed here.
bool EstCalqueMaillage(uint8_t p_genre) {
  switch (p_genre) {
    case GA_SailOutline: case GA_Axis: case GA_Triangle: case GA_Skeleton: case GA_Mould: case GA_Mast:
    case GA_Seams: case GA_ZoneSeams: case GA_Details: case GA_Yarns: case GA_MouldOutline:
      return true;
    default:
      return false;
  }
}

int32_t t_liste_affichage_info::ajouter(const t_affichage_info& p_info) {
  f_elements.push_back(p_info);
  return Count() - 1;
}

int32_t t_liste_affichage_info::ajouterAffichage(uint8_t p_genre, bool p_visible, const std::string& p_nom,
                                                 bool p_afficherNumeros, int32_t p_epaisseurTrait,
                                                 bool p_afficherMatieres, int32_t p_indiceOption) {
  return ajouter({p_genre, p_visible, p_nom, p_afficherNumeros, p_epaisseurTrait, p_afficherMatieres, p_indiceOption});
}

// An index out of range gives a default layer, not an error. Its kind is 0, the same number as
// GA_SailOutline, so test the index or the empty name rather than the kind.
t_affichage_info t_liste_affichage_info::get_element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return {};
  return f_elements[size_t(p_indice)];
}

void t_liste_affichage_info::set_element(int32_t p_indice, const t_affichage_info& p_info) {
  // A negative index is ignored, and an index past the end appends at the next free place: index 9
  // on a list of 3 writes element 3.
  if (p_indice < 0) return;
  if (p_indice >= Count())
    f_elements.push_back(p_info);
  else
    f_elements[size_t(p_indice)] = p_info;
}

void t_liste_affichage_info::supprimer_element(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= Count()) return;
  // Later layers move down by one, so an index kept from before may name another layer.
  f_elements.erase(f_elements.begin() + p_indice);
}

void t_liste_affichage_info::vider() {
  while (!f_elements.empty()) f_elements.pop_back();
}

int32_t t_liste_affichage_info::IndexOfGenre(uint8_t p_genre) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (f_elements[size_t(i)].genre == p_genre) return i;
  return -1;
}

int32_t t_liste_affichage_info::IndexOfNom(const std::string& p_nom) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (f_elements[size_t(i)].nom == p_nom) return i;
  return -1;
}

int32_t EpaisseurTraitLattes(int32_t p_epaisseurRapport) {
  // nearbyint follows the current rounding mode, by default half to even: 1 gives 1.5 and so 2, 3
  // gives 4.5 and so 4, 5 gives 7.5 and so 8.
  return int32_t(std::nearbyint(p_epaisseurRapport * 3.0 / 2.0));
}

namespace {

void ajouterCalque(t_liste_affichage_info& pv_liste, uint8_t p_genre, int32_t p_option, bool p_numeros = false,
                   bool p_matieres = false, int32_t p_epaisseur = -1, bool p_visible = true) {
  pv_liste.ajouterAffichage(p_genre, p_visible, NomGenreAffichage(p_genre), p_numeros, p_epaisseur, p_matieres,
                            p_option);
}

}  // namespace

void RemplirAffichagesVueCustom(t_liste_affichage_info& pv_liste, int32_t p_epaisseurRapport) {
  pv_liste.vider();
  // The last number is the layer's place in the option text, not in this list: the mould outline
  // comes first here but takes option 16. The numbers 0 to 18 are each used once; a repeat would
  // tie two layers to one option.
  ajouterCalque(pv_liste, GA_MouldOutline, 16);
  ajouterCalque(pv_liste, GA_SailOutline, 0);
  ajouterCalque(pv_liste, GA_Axis, 1);
  ajouterCalque(pv_liste, GA_Triangle, 2);
  ajouterCalque(pv_liste, GA_Skeleton, 3);
  ajouterCalque(pv_liste, GA_Mould, 4);
  ajouterCalque(pv_liste, GA_Mast, 5);
  ajouterCalque(pv_liste, GA_Panels, 9, /*p_numeros=*/true, /*p_matieres=*/true);
  ajouterCalque(pv_liste, GA_Seams, 7);
  ajouterCalque(pv_liste, GA_ZoneSeams, 8);
  ajouterCalque(pv_liste, GA_Yarns, 12);
  ajouterCalque(pv_liste, GA_Details, 11);
  ajouterCalque(pv_liste, GA_Patches, 10, /*p_numeros=*/false, /*p_matieres=*/true);
  ajouterCalque(pv_liste, GA_BattensSlides, 6, false, false, EpaisseurTraitLattes(p_epaisseurRapport));
  ajouterCalque(pv_liste, GA_SeamWidth, 13, true);
  ajouterCalque(pv_liste, GA_ZoneSeamWidth, 14, true);
  ajouterCalque(pv_liste, GA_ZoneId, 15, true);
  ajouterCalque(pv_liste, GA_OutlineModifications, 17, true);
  ajouterCalque(pv_liste, GA_Broadseams, 18, true);
}

void RemplirAffichagesPanelLayout(t_liste_affichage_info& pv_liste, int32_t p_epaisseurRapport) {
  pv_liste.vider();
  ajouterCalque(pv_liste, GA_Seams, -1);
  ajouterCalque(pv_liste, GA_Panels, -1, true);
  // Starts hidden but in the list, so it can be shown later through its flag.
  ajouterCalque(pv_liste, GA_Yarns, -1, false, false, -1, /*p_visible=*/false);
  ajouterCalque(pv_liste, GA_Patches, -1, true);
  ajouterCalque(pv_liste, GA_SeamWidth, -1, true);
  ajouterCalque(pv_liste, GA_ZoneSeamWidth, -1, true);
  ajouterCalque(pv_liste, GA_ZoneId, -1, true);
  ajouterCalque(pv_liste, GA_BattensSlides, -1, false, false, EpaisseurTraitLattes(p_epaisseurRapport));
  ajouterCalque(pv_liste, GA_Details, -1);
  ajouterCalque(pv_liste, GA_OutlineModifications, -1, true);
}

void RemplirAffichagesStringSail(t_liste_affichage_info& pv_liste) {
  pv_liste.vider();
  ajouterCalque(pv_liste, GA_SailOutline, -1);
  ajouterCalque(pv_liste, GA_Yarns, -1);
}
