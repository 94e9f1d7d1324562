#pragma once
// The centre lines of laid tapes on a zone's surface.

#include "foundation/ke_decla.h"

class t_arbre_zones;
class t_liste_tape;
class t_polygone_3d;
class t_voile_zones;

// The centre line of every tape of the list on the zone's surface: the geodesic between
// two ends on the surface, the slice from the one end on it, else the straight segment
// (always on a flat sail); ends forced to the tape's ends and their normals.
void CalculerLignesCentralesTapes(t_liste_tape& p_liste, bool p_voilePlate, t_voile_zones* p_voile, t_arbre_zones& p_zone);
// The last step of a centre line: while it has more than two points, the second point
// (then the second-to-last) goes with its normal when it lies within |Pt1 - Pt2| / 50 of
// its end and the line turns there by more than 10 degrees.
void NettoyerExtremitesLigneCentrale(t_polygone_3d& pv_ligne, t_polygone_3d& pv_normales, const t_vect3& p_Pt1,
                                     const t_vect3& p_Pt2);
