#pragma once
// Steps shared by the builders of the flat plans before broadseaming: chaining flat panels
// seam to seam, walking their free sides and measuring an edge against its chord. The
// plain builder works on the outline points of a flat panel, the true-size one on the
// control points of a canvas panel's Bézier outline; both reach them through
// t_chainePanneau.

#include <cstdint>

#include "foundation/ke_decla.h"
#include "geometry/ke_polygones_2d.h"
#include "sail/flat/image_base.h"

class t_liste_polygone_2d;

namespace plans_a_plat_detail {

// A flat panel seen as a closed chain of points named by ids.
class t_chainePanneau {
public:
  explicit t_chainePanneau(t_ImageBase& p_panneau) : f_panneau(p_panneau) {}
  virtual ~t_chainePanneau() = default;
  virtual t_vect2 Point(int32_t p_id) const = 0;
  virtual int32_t Suivant(int32_t p_id) const = 0;
  virtual int32_t Precedent(int32_t p_id) const = 0;
  // The bottom seam's middle lies on the way of increasing ids from point1_bas to point2_bas.
  virtual bool Orientation() const = 0;
  // An upper bound of the steps of a walk round the whole chain.
  virtual int32_t NbPasMax() const = 0;
  t_ImageBase& Panneau() const { return f_panneau; }
  const t_indice_points_coutures& Coutures() const { return f_panneau.f_points_coutures; }

private:
  t_ImageBase& f_panneau;
};

// One side polyline of the chained panels and its walk state: e, the last walk ended on
// point1_haut; E, the point it ended on.
struct t_coteChaine {
  t_polygone_2d poly;
  bool e = false;
  t_vect2 E{};
};

// The previous panel's top seam as placed.
struct t_haut_precedent {
  t_vect2 p1{}, p2{}, milieu{};
};

inline t_vect2 Milieu(const t_vect2& a, const t_vect2& b) {
  return {float((double(a[0]) + b[0]) / 2), float((double(a[1]) + b[1]) / 2)};
}

// Panel 0 turned about point1_haut so that point2_haut lies in direction p_direction;
// a later panel laid with its bottom seam on the previous top seam, centred on it.
void PlacerPanneau(t_chainePanneau& p_panneau, bool p_premier, const t_vect2& p_direction,
                   const t_haut_precedent& p_precedent);
t_haut_precedent HautPlace(const t_chainePanneau& p_panneau);
// Walks the panel's free side from its bottom seam up to its top seam, appending the points
// to the side polyline; with p_recaler the panel is first moved so that the walk starts on
// the side's end point.
void MarcherCote(t_chainePanneau& p_panneau, t_coteChaine& pv_cote, bool p_recaler);
// Removes the second of two consecutive points whose squared distance is below p_seuilCarre.
void RetirerPointsProches(t_polygone_2d& pv_poly, double p_seuilCarre);
// Moves the polyline so that its first point is at the origin and turns it about the origin
// so that its last point lies along p_direction.
void AlignerSurAxe(t_polygone_2d& pv_poly, const t_vect2& p_direction);
// Appends, for each station X, the two-point polygon from X to the polyline's first crossing
// along p_direction, or (X, X) when the line through X misses it.
void AjouterCreux(const t_polygone_2d& p_bord, const t_liste_vect2& p_stations, const t_vect2& p_direction,
                  t_liste_polygone_2d& pv_liste);
// The stations k/n of the chord, k = 1..n-1 (none for n <= 1).
void StationsRegulieres(const t_polygone_2d& p_bord, int32_t p_n, t_liste_vect2& pv_stations);

}  // namespace plans_a_plat_detail
