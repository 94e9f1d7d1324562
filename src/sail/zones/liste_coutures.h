#pragma once
// The owning list of seams a zone holds (its seams, its internal patches, its fibre-sail
// curves), also built for a while by other parts of the program. Its marks and display
// meshes are the seams folder's (couture_ops, sail/seams/liste_coutures.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/list_base.h"
#include "sail/zones/couture.h"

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
