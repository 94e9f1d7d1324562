#pragma once
// The fibre plan's real paths as the cutting-script searches see them: the paths of the
// scripts a block lists, projected on a zone's plane and crossed with its outline.

#include <functional>
#include <memory>

#include "geometry/ke_polygones_routines.h"

class t_arbre_zones;
class t_polygone_2d;
class t_polygone_3d;
class T_BlocScriptDecoupe;

// Each real path of the sail's fibre plan whose script the block lists, in the plan's
// order, with its index there; p_faire returns false to stop. False without a fibre plan.
// A laying that raises reaches the caller.
bool Script_ParcourirCheminsFibresListes(t_arbre_zones& p_zone, const T_BlocScriptDecoupe& p_BlocScript,
                                         int32_t p_depuis,
                                         const std::function<bool(int32_t, const t_polygone_3d&)>& p_faire);
// The path projected on the zone's plane (returned) and lengthened at both ends, and its
// crossings with the zone's projected outline (outline segment indices).
std::unique_ptr<t_polygone_2d> Script_CroiserCheminFibreZone(t_arbre_zones& p_zone, const t_polygone_3d& p_chemin,
                                                             t_res_idpoly& pv_croisements);
// Two crossings farther apart than this make a seam or a fibre segment.
inline constexpr float kEcartMinCroisementsChemin = 0.005f;
