#pragma once
// The flat description of one produced piece that the production report and the
// material summary read: names, fabric group, area and size, corner geometry and
// cutting settings; and the sail's list of them with its per-fabric totals.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/list_base.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"

// Turns sharper than this (11.25 degrees) make a corner of a piece's outline.
inline constexpr float kSeuilCoinsDescriptionPanneau = 0.19635f;

class t_descriptionPanneau {
public:
  std::string nomPanneau;
  std::string infoZonePanneau;  // the producing zone: its alias, else its sail-wide name
  std::string groupTissu;       // empty: no fabric group
  float Surface = 0;            // area of one piece
  float Largeur = 0;
  float Hauteur = 0;
  t_polygone_2d coins;                    // in outline order, not closed
  t_liste_reels distancesCoins;           // corner pairs (0,1), (0,2) … (n-2,n-1)
  t_liste_polygone_2d rondsEntreCoins;    // the outline from each corner to the next
  bool flipPanneau = false;
  int32_t quantitePanneau = 1;
  float rotationPanneau = 0;  // radians
  float postProcessInfo_RecutParamsRecouvrement = 0;
  float postProcessInfo_RecutParamsLargeurPanneau = 0;
  int32_t postProcessInfo_RecutParamsRef = 0;

  // Corners, corner distances and runs of a closed flat outline (last point = first).
  void DefinirGeometrie(const t_polygone_2d& p_contour);
};

// Owns its descriptions.
class t_ListeDescriptionsPanneaux : public t_ownedList<t_descriptionPanneau> {
public:
  t_descriptionPanneau* get_descriptionPanneau(int32_t p_indice) const { return get(p_indice); }
  // Past the last appends; otherwise the old description is freed and replaced.
  void set_descriptionPanneau(int32_t p_indice, std::unique_ptr<t_descriptionPanneau> p_valeur);
  int32_t ajouter(std::unique_ptr<t_descriptionPanneau> p_valeur) { return add(std::move(p_valeur)); }
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }

  // Σ quantity × area, only over the pieces with a fabric group when p_SiGroup.
  float SurfaceTotale(bool p_SiGroup) const;
  // Over the pieces of fabric group p_nomTissu (letter case ignored): their number of
  // copies and their area, copies counted; 0 and 0 when none matches.
  void getNbAndAreaTissu(const std::string& p_nomTissu, int32_t& p_nb, float& p_area) const;
};
