#pragma once
// The steps of the density-cut tape lines that the tape laying shares: the search of a
// linked crossing, the reference-plane parameter of a point of a 3D cut, the tape
// direction across a cut and one piece of a tape line.

#include <cstdint>
#include <vector>

#include "foundation/ke_decla.h"

class t_arbre_zones;
class t_polygone_2d;
class t_polygone_3d;
struct t_familleCoupesTapes;

// Fixed by the laying: every cut has this many segments.
inline constexpr int32_t kPrecisionCoupesTapes = 50;

// The index, in p_positions (increasing), of the position nearest to p_position among
// those strictly closer than p_seuil; the first of equals; -1 when none.
int32_t RechercherPositionLaPlusProche(const std::vector<float>& p_positions, float p_seuil, float p_position);

// The developed position, along the 2D cut, of the reference-plane projection of the point
// at p_position (a fraction of its length) of the 3D cut, over the 2D cut's length; 0 when
// that length is 1e-8 or less.
float ParametreCoupePlan(t_arbre_zones& p_zone, const t_polygone_2d& p_coupe, float p_ldevCoupe,
                         const t_polygone_3d& p_coupe3d, float p_ldevCoupe3d, float p_position);

// The unit tape direction on the surface at station p_station, station position p_s and
// cut parameter p_q: along the blended family toward decreasing station positions, or in
// light-skin mode along the cut-to-cut family.
t_vect3 DirectionTapeSurCoupe(t_arbre_zones& p_zone, const t_familleCoupesTapes& p_famille, int32_t p_station,
                              float p_s, float p_q, bool p_lightSkin);

enum class t_typePieceTape { debut, lien, fin, lightSkin };

// One piece of a tape line from station stationA to stationB, at the cut parameters qa
// and qb. impair: the count of lines starting (debut) or ending (fin) at that station so
// far is odd, which staggers them.
struct t_pieceTape {
  t_typePieceTape type = t_typePieceTape::lien;
  int32_t stationA = 0, stationB = 1;
  float qa = 0, qb = 0;
  bool impair = true;
};

// Appends the piece's samples to pv_ligne (without its first sample when the line has
// points already) and extends the ends it opens or closes by the overlap and width terms.
void TracerPieceLigneTape(const t_familleCoupesTapes& p_famille, const t_pieceTape& p_piece, float p_largeur,
                          float p_recouvrement, t_polygone_2d& pv_ligne);

// The number of samples of a piece between stations at s_a and s_b.
int32_t NbEchantillonsPieceTape(float p_sa, float p_sb);
