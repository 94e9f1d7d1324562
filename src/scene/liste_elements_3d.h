#pragma once
// The owning list of elements that every group holds.

#include <cstdint>
#include <memory>
#include <vector>

class t_element3D;

// An ordered list of elements, owned: freeing the list frees them. The removing verbs
// (retirer, retirer_at_indice, vider_sans_detruire) hand the elements back instead.
class t_liste_elements_3d {
public:
  t_liste_elements_3d();
  ~t_liste_elements_3d();
  t_liste_elements_3d(const t_liste_elements_3d&) = delete;
  t_liste_elements_3d& operator=(const t_liste_elements_3d&) = delete;

  int32_t Count() const { return int32_t(f_items.size()); }
  // Appends; returns the index.
  int32_t ajouter(std::unique_ptr<t_element3D> p_element);
  // Takes the element out of the list; none when it is not there.
  std::unique_ptr<t_element3D> retirer(const t_element3D* p_element);
  // An index outside the list gives none.
  std::unique_ptr<t_element3D> retirer_at_indice(int32_t p_indice);
  // Frees every element, last first.
  void vider();
  // Takes every element out, in list order.
  std::vector<std::unique_ptr<t_element3D>> vider_sans_detruire();
  void inverser();
  // The index error of lists for an index outside the list.
  const t_element3D* get_element(int32_t p_indice) const;
  t_element3D* get_element(int32_t p_indice);

  // An index past the last appends; otherwise the element there is freed and replaced.
  void set_element(int32_t p_indice, std::unique_ptr<t_element3D> p_element);
  // -1 when absent.
  int32_t IndexOf(const t_element3D* p_element) const;

  const std::vector<std::unique_ptr<t_element3D>>& Items() const { return f_items; }

private:
  std::vector<std::unique_ptr<t_element3D>> f_items;
};
