/*
 * Keeps one light's settings and mirrors them in OpenGL, so that a new context can be given the
 * same light. The colour, attenuation and spot setters store a value and send it at once, which
 * needs a current context; init replays what is stored. GL transforms a light's position by the
 * modelview matrix loaded at the time of the call, so the order of matrix and position calls
 * decides where the light stands. The two free functions at the end convert between window and
 * scene points with the matrices then current.
 */
#include "view3d/lumiere.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "view3d/outils_3d.h"

namespace {
// Same order as f_valeur: one index, 0 to 2, picks both the GL parameter and the stored colour, so
// the two must be reordered together.
constexpr GLenum kParametresCouleur[3] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR};
constexpr GLenum kParametresAttenuation[3] = {GL_CONSTANT_ATTENUATION, GL_LINEAR_ATTENUATION,
                                              GL_QUADRATIC_ATTENUATION};
}  // namespace

// The defaults give a positional light that does not fade with distance (attenuation 1, 0, 0) and
// shines in all directions (cutoff 180). GL knows none of this until init or a setter runs.
t_lumiere::t_lumiere(uint32_t p_nom, bool p_disableLightOnDestroy)
    : f_enabled(false),
      f_disableLightOnDestroy(p_disableLightOnDestroy),
      f_nom(p_nom),
      f_valeur{t_GLFloat4{0.3f, 0.3f, 0.3f, 1}, t_GLFloat4{1, 1, 1, 1}, t_GLFloat4{1, 1, 1, 1}},
      f_directionnelle(false),
      f_position(std::make_unique<t_position3d>()),
      f_direction(std::make_unique<t_position3d>()),
      f_attenuation{1, 0, 0},
      f_spot_cutoff(180),
      f_spot_exponent(0) {
  f_position->set_xyz({0, 0, 1});
  f_direction->set_xyz({0, 0, -1});
}

// With the flag set, the light's context must still be current here.
t_lumiere::~t_lumiere() {
  if (f_disableLightOnDestroy) glDisable(f_nom);
}

// An unchanged value is sent too: init relies on this to pass f_enabled to a new context.
void t_lumiere::set_enabled(bool p_value) {
  f_enabled = p_value;
  if (f_enabled)
    glEnable(f_nom);
  else
    glDisable(f_nom);
}

void t_lumiere::envoyerCouleur(int32_t p_indice) {
  glLightfv(f_nom, kParametresCouleur[p_indice], f_valeur[size_t(p_indice)].data());
}

void t_lumiere::envoyerAttenuation(int32_t p_indice) {
  glLightf(f_nom, kParametresAttenuation[p_indice], f_attenuation[size_t(p_indice)]);
}

void t_lumiere::set_ambient(const t_GLFloat4& p_value) {
  f_valeur[0] = p_value;
  envoyerCouleur(0);
}

void t_lumiere::set_diffuse(const t_GLFloat4& p_value) {
  f_valeur[1] = p_value;
  envoyerCouleur(1);
}

void t_lumiere::set_specular(const t_GLFloat4& p_value) {
  f_valeur[2] = p_value;
  envoyerCouleur(2);
}

void t_lumiere::set_attenuation_constante(float p_value) {
  f_attenuation[0] = p_value;
  envoyerAttenuation(0);
}

void t_lumiere::set_attenuation_lineaire(float p_value) {
  f_attenuation[1] = p_value;
  envoyerAttenuation(1);
}

void t_lumiere::set_attenuation_quadratique(float p_value) {
  f_attenuation[2] = p_value;
  envoyerAttenuation(2);
}

void t_lumiere::set_spot_cutoff(float p_value) {
  f_spot_cutoff = p_value;
  glLightf(f_nom, GL_SPOT_CUTOFF, f_spot_cutoff);
}

void t_lumiere::set_spot_exponent(float p_value) {
  f_spot_exponent = p_value;
  glLightf(f_nom, GL_SPOT_EXPONENT, f_spot_exponent);
}

void t_lumiere::set_directionnelle(bool p_value) {
  if (p_value == f_directionnelle) return;
  f_directionnelle = p_value;
  appliquerPosition();
}

// The fourth coordinate chooses the kind of light: 0 puts it at infinity, where only the direction
// counts, and 1 at a point in the scene. Changes made through position() or direction() reach GL
// only when this runs.
void t_lumiere::appliquerPosition() {
  if (f_directionnelle) {
    const t_vect3 d = f_direction->xyz();
    const GLfloat position[4] = {d[0], d[1], d[2], 0};
    glLightfv(f_nom, GL_POSITION, position);
  } else {
    const t_vect3 p = f_position->xyz();
    const GLfloat position[4] = {p[0], p[1], p[2], 1};
    glLightfv(f_nom, GL_POSITION, position);
    const t_vect3 d = f_direction->xyz();
    glLightfv(f_nom, GL_SPOT_DIRECTION, d.data());
  }
}

void t_lumiere::init() {
  for (int32_t i = 0; i < 3; ++i) envoyerCouleur(i);
  glLightf(f_nom, GL_SPOT_CUTOFF, f_spot_cutoff);
  glLightf(f_nom, GL_SPOT_EXPONENT, f_spot_exponent);
  for (int32_t i = 0; i < 3; ++i) envoyerAttenuation(i);
  set_enabled(f_enabled);
  appliquerPosition();
}

void t_lumiere::glDessiner() {
  const t_vect3 p = f_position->xyz();
  glColor4f(1, 1, 1, 1);
  glPointSize(5);
  glBegin(GL_POINTS);
  glVertex3fv(p.data());
  glEnd();
  if (!f_directionnelle) {
    const t_vect3 d = f_direction->xyz();
    glBegin(GL_LINES);
    glVertex3fv(p.data());
    // With the default position (0, 0, 1) and direction (0, 0, -1), the line ends at the origin.
    glVertex3f(p[0] + d[0], p[1] + d[1], p[2] + d[2]);
    glEnd();
  }
}

namespace {

// The three transforms of the current context. Left at the identity and an empty viewport
// when no context answers, so that nothing reads unset memory.
struct t_transformsFenetre {
  GLdouble modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  GLdouble projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  GLint viewport[4] = {0, 0, 0, 0};

  t_transformsFenetre() {
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
  }
};

}  // namespace

void deprojeterPointFenetre(double x, double y, double& X, double& Y, double& Z) {
  const t_transformsFenetre t;
  X = Y = Z = 0;
  GLdouble ox = 0, oy = 0, oz = 0;
  // Unprojecting divides by the viewport's width and height, so an empty viewport stops here with
  // the zeros already set.
  if (t.viewport[2] <= 0 || t.viewport[3] <= 0) return;
  // GL counts y from the bottom: in a viewport 600 high starting at 0, y = 10 from the top becomes
  // 590. The call fails when the combined matrix cannot be inverted.
  if (gluUnProject(x, t.viewport[3] - y, 0.0, t.modelview, t.projection, t.viewport, &ox, &oy,
                   &oz) == GL_TRUE) {
    X = ox;
    Y = oy;
    Z = oz;
  }
}

void projeterPointFenetre(const t_vect3& P, double& x, double& y) {
  const t_transformsFenetre t;
  GLdouble wx = 0, wy = 0, wz = 0;
  x = y = 0;
  if (gluProject(P[0], P[1], P[2], t.modelview, t.projection, t.viewport, &wx, &wy, &wz) ==
      GL_TRUE) {
    x = wx;
    y = t.viewport[3] - wy;
  }
}
