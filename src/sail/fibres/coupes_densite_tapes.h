#pragma once
// The cut family of a density-cut tape script: the two supports (after their margins),
// the normalized shapes of the two end cuts and the cut of each density station. A point
// of the region is placed by a station position s (0 to 1 along the supports) and a cut
// parameter q (0 on support 1, 1 on support 2).

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"

struct t_familleCoupesTapes {
  t_polygone_2d support1, support2;
  float ldevSupport1 = 0, ldevSupport2 = 0;
  // The end cuts made dimensionless in the frame of their chords.
  std::unique_ptr<t_polygone_2d> adim0, adim100;
  float ldevAdim0 = 0, ldevAdim100 = 0;
  // One cut per station, in station order (at least two), and their developed lengths.
  t_liste_polygone_2d coupes;
  std::vector<float> ldevCoupes;
  std::vector<float> positions;  // the stations' positions, in list order
};

// Blended family: the supports' points at s joined by the end shapes' deviations blended
// at s. At an intermediate station's position it gives that station's cut.
t_vect2 PointFamilleCoupes(const t_familleCoupesTapes& p_famille, float p_s, float p_q);
// Cut-to-cut family: the point at q of cut p_coupe moved toward the point at q of the next
// cut by p_b.
t_vect2 PointFamilleCoupes(const t_familleCoupesTapes& p_famille, int32_t p_coupe, float p_b, float p_q);
