#pragma once
// What the two halves of the rig scene builder share: the quantities computed once from
// the boat sheet and the elements built so far.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ke_decla.h"

class t_BoatGenOD;
class t_GvKwoOD;
class t_repere_cplx;
class t_Coque;
class t_Mat;
class t_polygone_3d;

namespace rig_scene_detail {

inline constexpr t_coulRGB kNoir{0, 0, 0};
inline constexpr t_coulRGB kGrisFonce{50, 50, 50};
inline constexpr t_coulRGB kGris{70, 70, 70};
inline constexpr t_coulRGB kGrisClair{100, 100, 100};

struct t_cotesRig {
  const t_BoatGenOD* S = nullptr;
  float M = 0;  // mast width
  float N = 0;  // half width
  float O = 0;  // half thickness
  float Q = 0;  // mast height above the roof
  float R = 0;  // roof above the deck at the mast
  float Hm = 0;  // deck above the waterline at the mast
  float bow = 0;
  float V = 0;  // mast front face to the bow
  float W = 0;  // tack to backstay
  float C = 0;  // crane length
  bool jumper = false;
  bool runners = false;
  int32_t typeCoque = -1;
  bool catamaran = false;
  float sweep = 0;  // raw, before the catamaran factor
  bool longerSecond = false;
  bool separateD1 = false;
};

// The i-th (from 1) spreader length and height; 0 beyond the sixth.
float LongueurSpreader(const t_BoatGenOD& p_S, int32_t p_indice);
float HauteurSpreader(const t_BoatGenOD& p_S, int32_t p_indice);

// The elements the wires hang on, and the aft face in the boat frame.
struct t_sceneRig {
  t_repere_cplx* repere = nullptr;
  t_Coque* coque = nullptr;
  t_Mat* mat = nullptr;
  const t_polygone_3d* faceArriere = nullptr;
  const t_GvKwoOD* gv = nullptr;
};

// A hull anchor at a boat-frame point; the hull is invalidated.
void AjouterAncrageCoque(t_Coque& p_coque, const std::string& p_nom, const t_vect3& p_point);

// Backstay, forestay feet, chain plates, shrouds, jumper wires and runners.
void AjouterCablesEtAncrages(const t_cotesRig& p_c, t_sceneRig& p_scene);

}  // namespace rig_scene_detail
