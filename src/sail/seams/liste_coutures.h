#pragma once
// What the seams folder does with a whole seam list (the list: sail/zones/liste_coutures.h):
// its marks on the meshes to develop and its display meshes, seam by seam in list order.

#include <cstdint>

#include "sail/zones/liste_coutures.h"

class t_elt3d_complexe;
class t_liste_3dAdevelopper;
struct t_optionsMarquageCouture;

namespace couture_ops {

// ---- Marks on the meshes to develop (couture_marquage.cpp)
// Every seam in order with its index in the list and the grey mark colour.
void Ajouter_points_marquage_listecouture(const t_liste_coutures& p_liste, t_liste_3dAdevelopper& p_liste_maillage,
                                          const t_optionsMarquageCouture& p_options);
void Ajouter_points_marquage_crans_montage_coutures(const t_liste_coutures& p_liste,
                                                    t_liste_3dAdevelopper& p_liste_maillage,
                                                    int32_t p_SeamAssemblingMarks);
// Every seam's display mesh, in order, into the same composite (couture_affichage.cpp).
void calculer_Maillage_coutures(const t_liste_coutures& p_liste, t_elt3d_complexe& pv_maillage, int32_t p_type);

}  // namespace couture_ops
