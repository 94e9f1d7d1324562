#pragma once
// Two services on top of the development: the flat outline of the strip between two 3D
// polylines, and the canvas panels made from a list of flat panels.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"

class t_liste_vect3;
class t_polygone_3d;
class t_polygone_2d;
class t_3dAdevelopper;
class t_liste_Infopoint;
class t_liste_ImageBase;
class t_ListeImageBaseCanvas;

// Appends to resultat the flat outline of the strip whose rows are polyA and polyB, from
// the first grain-line point down to the second; with inverserY every y of resultat is
// negated afterwards (points already there included). An empty polyB, or a development
// giving other than one panel, leaves resultat as it was.
void DevelopperBandeEntrePolylignes(const t_liste_vect3& polyB, const t_polygone_3d& polyA,
                                    t_polygone_2d& resultat, bool inverserY);
// A copy of the point as a seam node of the mesh, and its record (pv_compteur, tipePt,
// modePt, no fibre gaps, seam node) in the row; pv_compteur then counts it.
void AjouterNoeudCoutureBande(t_3dAdevelopper& maillage, const t_vect3& point, t_liste_Infopoint& rangee,
                              int32_t& pv_compteur, int32_t modePt, int32_t tipePt);
// The indices from p_id1 down to p_id2 on p_nbPoints points, going from 0 to the last;
// empty when either index lies outside.
std::vector<int32_t> IndicesDescendantsEntre(int32_t p_nbPoints, int32_t p_id1, int32_t p_id2);
// One canvas panel per flat panel, in order; the flat panels stay as they were.
std::unique_ptr<t_ListeImageBaseCanvas> ConvertirListeLaizesEnCanvas(const t_liste_ImageBase& laizes);
