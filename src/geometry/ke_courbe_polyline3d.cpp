// A free 3D polyline standing in for a curve.

#include "geometry/ke_courbe.h"

// Holds a curve as a list of 3D points and evaluates it along that list with a cached developed
// length, instead of from a depth over the chord. The list and the length have to change together:
// invalider_courbe measures the list again before it runs the base invalidation, so code that
// edits the points must end with that call.
t_courbe_polyline3dNonPlane::t_courbe_polyline3dNonPlane(const t_vect3& p_pt1, const t_vect3& p_pt2,
                                                         const t_vect3& p_vecDir)
    : t_courbe(p_pt1, p_pt2, p_vecDir) {
  f_type_courbe = polyline3dNonPlane;
}

void t_courbe_polyline3dNonPlane::InitListePts3d(const t_polygone_3d& p_liste) {
  f_listePts3d.transfererFrom(p_liste);
  invalider_courbe();
}

void t_courbe_polyline3dNonPlane::copie(const t_courbe& p_source) {
  t_courbe::copie(p_source);
  // A source of another kind passes on only the base values; the list and its length stay as they
  // were.
  if (auto* source = dynamic_cast<const t_courbe_polyline3dNonPlane*>(&p_source)) {
    f_listePts3d.transfererFrom(source->f_listePts3d);
    f_longueurDevListePts3d = source->f_longueurDevListePts3d;
  }
}

t_type_courbe t_courbe_polyline3dNonPlane::GetType_courbe() const { return f_type_courbe; }

int32_t t_courbe_polyline3dNonPlane::GetNbPointsControle() const { return f_listePts3d.Count(); }

std::unique_ptr<t_courbe> t_courbe_polyline3dNonPlane::get_copy() const {
  auto courbe = std::make_unique<t_courbe_polyline3dNonPlane>(f_point1, f_point2, f_vectdir);
  courbe->copie(*this);
  return courbe;
}

bool t_courbe_polyline3dNonPlane::suppression_point(int32_t p_indice) {
  const int32_t k = p_indice / 10;
  // Ids are 10 times the rank and both ends are refused. With 5 points, id 30 removes point 3,
  // while 0, 40 and 32 return false.
  if (p_indice % 10 != 0 || k == 0 || k == f_listePts3d.Count() - 1) return false;
  f_listePts3d.supprimer_element(k);
  invalider_courbe();
  return true;
}

int32_t t_courbe_polyline3dNonPlane::diviser(float) { return -1; }

void t_courbe_polyline3dNonPlane::invalider_courbe() {
  f_longueurDevListePts3d = f_listePts3d.longueur_dev();
  t_courbe::invalider_courbe();
}

t_vect3 t_courbe_polyline3dNonPlane::Point_a(float t) {
  return f_listePts3d.PointaRel(t, f_longueurDevListePts3d, false);
}

void t_courbe_polyline3dNonPlane::recopierValeurs(const t_courbe& p_courbe) {
  t_courbe::recopierValeurs(p_courbe);
  if (auto* source = dynamic_cast<const t_courbe_polyline3dNonPlane*>(&p_courbe)) {
    f_listePts3d.transfererFrom(source->f_listePts3d);
    // The polylines sampled from the old points must go.
    invalider_courbe();
    // Must follow invalider_courbe, which has just overwritten the length with one measured on the
    // list.
    f_longueurDevListePts3d = source->f_longueurDevListePts3d;
  }
}
