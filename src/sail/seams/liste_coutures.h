#pragma once
// The owning list of seams a zone holds (its seams, its internal patches, its fibre-sail
// curves), also built for a while by other parts of the program.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/list_base.h"
#include "sail/seams/couture.h"

class t_liste_coutures : public t_ownedList<t_couture> {
public:
  t_liste_coutures() = default;
  t_liste_coutures(const t_liste_coutures&) = delete;
  t_liste_coutures& operator=(const t_liste_coutures&) = delete;

  int32_t ajouter(std::unique_ptr<t_couture> p_couture) { return add(std::move(p_couture)); }
  // The list's index error outside it.
  t_couture* get_element(int32_t p_indice) const { return get(p_indice); }
  // Puts p_couture at the index and hands back the seam it replaces, for the caller to
  // free; an index past the end appends (and hands back none).
  [[nodiscard]] std::unique_ptr<t_couture> set_element(int32_t p_indice, std::unique_ptr<t_couture> p_couture);
  // -1 when the list does not hold it.
  int32_t GetIndiceCouture(const t_couture* p_couture) const;
  // Frees the seam and removes the entry.
  void supprimerCouture(int32_t p_indice) { remove(p_indice); }
  // Frees the seams from the last to the first.
  void vider() { clear(); }
  // Removes every entry without freeing it: the seams go back to the caller, in list order.
  [[nodiscard]] std::vector<std::unique_ptr<t_couture>> viderSansDetruire();
  // Every seam when p_couture is null, otherwise that seam if the list holds it.
  void invalider(const t_couture* p_couture = nullptr);
  // The first seam whose identifier is p_identifiant, letter case ignored, after cutting
  // p_prefixe off its start (case-sensitive). With p_useNumeroLatte a batten's identifier
  // is its position in the list counted from 1. Null when none matches.
  t_couture* RechercherCoutureParID(const std::string& p_identifiant, const std::string& p_prefixe,
                                    bool p_useNumeroLatte) const;

  // ---- Rebuild and order on the sail
  // Rebuilds every seam in order on the outline; the results are not used.
  void reconstruireListeCoutures(t_contour_zone* p_contour_zone);
  // Rebuilds every seam in order from its disposition.
  void reconstruireListeCouturesSelonContraintes(t_contour_zone* p_contour_zone);
  // By the height of the middle of each projected polyline's ends (0 when empty), lowest first.
  void trierParHauteurMilieuCoutureDansVoileBottomToTop();
};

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
