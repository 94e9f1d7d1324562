#pragma once
// The segments of a discretised camber line (a curve's Gauss mesh) and the list that
// holds them. The list computes nothing: whoever adds a segment fills all its fields.

#include <cstdint>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

struct t_Segment {
  t_vect2 Pt1{};
  t_vect2 Pt2{};
  t_vect2 milieu{};
  t_vect2 Normale{};  // unit
  float Longueur = 0;
};

class t_liste_segments : public t_valueList<t_Segment> {
public:
  int32_t ajouter(const t_Segment& p_segment) { return add(p_segment); }
  // A copy: changing it leaves the list alone. EListError outside the list.
  t_Segment get_element(int32_t p_indice) const { return get(p_indice); }
  t_Segment element(int32_t p_indice) const { return get(p_indice); }
  void vider() { clear(); }
};
