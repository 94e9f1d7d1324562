#pragma once
// A strip of sail between two 3D polylines laid flat as one panel.

#include <memory>

class t_ImageBase;
class t_polygone_3d;

// The flat panel of the strip between p_poly1 and p_poly2 (both 2 points or more): both
// polylines are seam rows, the grain line runs along p_poly2 from its first point to its
// last. Nil when a polyline is too short or the development does not give one panel.
std::unique_ptr<t_ImageBase> DevelopperBandePanneauEntrePolylignes(const t_polygone_3d& p_poly1,
                                                                   const t_polygone_3d& p_poly2);
