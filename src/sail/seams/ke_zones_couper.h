#pragma once
// The outline walk that gives a branch of a cut zone its outline.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"

class t_polygone_3d;
class t_liste_indice;

struct t_contourBranche {
  std::unique_ptr<t_polygone_3d> polygone;
  std::unique_ptr<t_liste_indice> indices_coins;
  std::unique_ptr<t_liste_indice> indices_coinsAvecRecou;
  // The polygon's points at the corner indices.
  std::unique_ptr<t_polygone_3d> coins() const;
  std::unique_ptr<t_polygone_3d> coinsAvecRecou() const;
};

// Walks the closed outline p_V backwards from p_S on segment p_s to p_E on segment p_t.
// The result is closed, with corners at both ends and at its closing point. A logic
// error when a segment index is not a segment of p_V.
t_contourBranche ParcourirContourBranche(const t_vect3& p_S, int32_t p_s, const t_vect3& p_E, int32_t p_t,
                                         const t_polygone_3d& p_V, const t_liste_indice& p_C,
                                         const t_liste_indice* p_R);
