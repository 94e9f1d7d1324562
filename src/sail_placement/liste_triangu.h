#pragma once
// The boat's list of sail geometries. It owns what it holds, except that a slot may be
// emptied, or the whole list forgotten, without freeing: the boat does so when the rig
// tree owns those geometries and frees them itself.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class t_triangulation;

class t_liste_triangu {
public:
  t_liste_triangu();
  t_liste_triangu(const t_liste_triangu&) = delete;
  t_liste_triangu& operator=(const t_liste_triangu&) = delete;
  // Runs vider.
  virtual ~t_liste_triangu();

  int32_t Count() const { return int32_t(f_items.size()); }
  // Appends; returns the index.
  int32_t ajouter(std::unique_ptr<t_triangulation> p_triangu);

  // The geometry at i (none for an emptied slot); EListError outside the list.
  const t_triangulation* get_element(int32_t i) const;
  t_triangulation* get_element(int32_t i);
  // Appends past the last index, else frees the geometry at i and stores the new one.
  void set_element(int32_t i, std::unique_ptr<t_triangulation> p_triangu);
  // Frees the geometry at i and removes the slot; EListError outside the list.
  void supprimer_element(int32_t i);
  // Removes and frees the slots from the last down to the first.
  virtual void vider();
  // Removes every slot, last first, without freeing: another owner frees them.
  void vider_sans_detruire();
  // Empties slot i without freeing its geometry (another owner frees it); nothing
  // outside the list.
  void SetElemToNil(int32_t i);
  // The first slot whose geometry's identifier equals p_nomTriangu ignoring case;
  // emptied slots are skipped. -1 when none.
  int32_t IndexNomTriangu(const std::string& p_nomTriangu) const;

private:
  std::vector<std::unique_ptr<t_triangulation>> f_items;
};
