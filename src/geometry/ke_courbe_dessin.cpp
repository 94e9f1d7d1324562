// Drawing a curve's control points with OpenGL 1.x, each a GL point named for picking.

#include <GL/gl.h>

#include "foundation/ke_rotations.h"
#include "geometry/ke_courbe.h"

// pas_ext hides both ends and pas_ext_2 only the last one, while a value not listed here draws
// every point.
bool t_courbe::PointADessiner(t_dessin p_dessin, int32_t p_id) {
  switch (p_dessin) {
    case pas_points:
      return false;
    case pas_ext:
      return p_id != kIdPointDebut && p_id != kIdPointFin;
    case pas_ext_2:
      return p_id != kIdPointFin;
    default:
      return true;
  }
}

// The pick name is the curve's base number plus the point id, and p_pt_select is compared with
// that sum, not with the bare id. With base 100, id 2 is highlighted when p_pt_select is 102. The
// start stays white and the end blue even when selected.
void t_courbe::glDessinerPointControle(int32_t p_indice_dessin, int32_t p_id, const t_vect2& p_position,
                                       int32_t p_pt_select) {
  const int32_t nom = p_indice_dessin + p_id;
  if (p_id == kIdPointDebut) glColor3f(1, 1, 1);
  else if (p_id != kIdPointFin && nom == p_pt_select) glColor3f(0, 1, 1);
  else glColor3f(0, 0, 1);
  // The name has to be loaded before glBegin, as OpenGL does not allow glLoadName between glBegin
  // and glEnd.
  glLoadName(GLuint(nom));
  glBegin(GL_POINTS);
  glVertex2f(p_position[0], p_position[1]);
  glEnd();
}

// Takes the end from the first or last point of the sampled polygon.
void t_courbe::glDessinerExtremitesPlan(const t_mat44& p_MatMiseEnPlace, int32_t p_indice_dessin,
                                        t_dessin p_dessin, int32_t p_pt_select, bool p_fin) {
  const int32_t id = p_fin ? kIdPointFin : kIdPointDebut;
  if (!PointADessiner(p_dessin, id)) return;
  const t_polygone_2d& poly = Polygone2d();
  // A curve sampled with no interval has no end to show.
  if (poly.Count() == 0) return;
  t_vect2 p;
  TransformerPoint2dMat44(p_MatMiseEnPlace, p_fin ? poly.dernier() : poly.premier(), p);
  glDessinerPointControle(p_indice_dessin, id, p, p_pt_select);
}

void t_courbe::glDessinerExtremitesAdim(int32_t p_indice_dessin, t_dessin p_dessin, int32_t p_pt_select,
                                        bool p_fin) {
  const int32_t id = p_fin ? kIdPointFin : kIdPointDebut;
  if (!PointADessiner(p_dessin, id)) return;
  const t_polygone_2d& poly = Polygone2d_adim();
  if (poly.Count() == 0) return;
  glDessinerPointControle(p_indice_dessin, id, p_fin ? poly.dernier() : poly.premier(), p_pt_select);
}
