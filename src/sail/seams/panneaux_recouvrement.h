#pragma once
// Seam overlap strips: the outline along a seam replaced by the outline along its overlap
// edge, half the seam's overlap away from the region, fitted to the zone outline.

#include <cstdint>

#include "foundation/ke_decla.h"

class t_arbre_zones;
class t_liste_indice;
class t_polygone_2d;
class t_polygone_3d;

namespace contours_panneaux {

struct t_travailContour;

// A crossing of a line with an outline: the outline segment and the point (segBord: the
// edge segment where one is tracked).
struct t_croisement {
  int32_t segContour = -1;
  t_vect2 point{};
  int32_t segBord = -1;
};

// The crossing of the line from p_extremite along p_direction ahead of it, on Cp.
bool CroisementDroitDevant(const t_polygone_2d& Cp, const t_vect2& p_extremite, const t_vect2& p_direction,
                           t_croisement& pv_croisement);

// Applies the overlap of every bounding seam of T to W2, W3, Q, Q', B and E, on the
// outline and surface of p_zone.
void AppliquerRecouvrementsCoutures(t_travailContour& T, bool p_side, t_arbre_zones& p_zone);

// What the fitting of one overlap edge gives back.
struct t_ajustementRecouvrement {
  int32_t premierCroisement = 0, dernierCroisement = 0;
  t_liste_indice* coins = nullptr;       // receives corner positions of the fitted edge
  t_liste_indice* coinsRecou = nullptr;  // receives corner-with-overlap positions
  bool debutProlonge = false, finProlonge = false;
};

// Fits the raw edge (E2, E3, replaced in place) to the zone outline between the seam's
// outline start a and end b.
void AjusterRecouvrementAuContour(t_arbre_zones& p_zone, const t_liste_indice& Kc, const t_liste_indice& Kpc,
                                  bool p_side, int32_t a, int32_t b, float p_longueurCouture, float h,
                                  t_polygone_2d& E2, t_polygone_3d& E3, t_ajustementRecouvrement& pv_res);

// The fitting without its two retouches (no fold-back trimming before, no corner smoothing
// after): the crossings with the outline, the extended ends, and the fitted edge assembled
// from outline arcs and edge stretches.
void AssemblerBordRecouvrement(t_arbre_zones& p_zone, const t_liste_indice& Kc, const t_liste_indice& Kpc, bool p_side,
                               int32_t a, int32_t b, float h, t_polygone_2d& E2, t_polygone_3d& E3,
                               t_ajustementRecouvrement& pv_res);

// Drops the points of a fold-back near either end of the edge (E2, E3 alike): in the first
// third, every point before the last fold; in the last third, every point from the first
// fold on. A fold is a point whose two segments make an angle below a right angle.
void SupprimerRepliementsExtremites(t_polygone_2d& E2, t_polygone_3d& E3);

// Straightens the corner of a fitted edge at P1 (index i1) between the crossing P0 (i0) and
// P2 (i2): a point on P0 or a sharp turn close to P0 is moved onto the segment P0-P2, by
// less than h/10 for the sharp turn.
void AdoucirCoinRecouvrement(t_polygone_2d& F2, t_polygone_3d& F3, int32_t i0, int32_t i1, int32_t i2, float h);

}  // namespace contours_panneaux
