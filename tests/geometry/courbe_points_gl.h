#pragma once
// Reading back the control points a curve draws: a view of one unit per pixel, the
// colours of pixels and the names a draw leaves in the GL selection buffer.

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/ke_decla.h"
#include "support/gl_context.h"

namespace courbe_gl {

inline constexpr int kTaille = 64;
inline constexpr uint32_t kFond = 0x000000FFu;
inline constexpr uint32_t kBlanc = 0xFFFFFFFFu;
inline constexpr uint32_t kBleu = 0x0000FFFFu;
inline constexpr uint32_t kCyan = 0x00FFFFFFu;

inline const t_mat44 kIdentite{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// One pixel per unit over the whole frame, cleared to black, points of p_taillePoint pixels.
inline void VuePixels(float p_taillePoint = 3) {
  glViewport(0, 0, kTaille, kTaille);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kTaille, 0, kTaille, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glPointSize(p_taillePoint);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The dimensionless view: (0, 0) at pixel (p_x0, p_y0), p_echelle pixels a unit.
inline void VueAdim(float p_x0, float p_y0, float p_echelle, float p_taillePoint = 3) {
  VuePixels(p_taillePoint);
  glTranslatef(p_x0, p_y0, 0);
  glScalef(p_echelle, p_echelle, 1);
}

struct Attendu {
  int x, y;
  uint32_t couleur;
};

inline void VerifierPixels(const testsupport::GlContext& gl, const std::vector<Attendu>& points) {
  for (const Attendu& p : points)
    EXPECT_EQ(gl.pixel(p.x, p.y), p.couleur) << std::hex << "at " << std::dec << p.x << ", " << p.y;
}

// The names hit by a draw in selection mode, in drawing order.
template <class Dessin>
std::vector<GLuint> NomsTouches(Dessin dessiner) {
  std::array<GLuint, 256> tampon{};
  glSelectBuffer(GLsizei(tampon.size()), tampon.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);
  dessiner();
  const GLint hits = glRenderMode(GL_RENDER);
  std::vector<GLuint> noms;
  size_t i = 0;
  for (GLint h = 0; h < hits; ++h) {
    const GLuint n = tampon[i];
    for (GLuint k = 0; k < n; ++k) noms.push_back(tampon[i + 3 + k]);
    i += 3 + n;
  }
  return noms;
}

// The names drawn at pixel (x, y), through a pick region of 3 pixels.
template <class Dessin>
std::vector<GLuint> NomsAuPixel(int x, int y, Dessin dessiner) {
  return NomsTouches([&] {
    GLint vue[4] = {0, 0, kTaille, kTaille};
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPickMatrix(x + 0.5, y + 0.5, 3, 3, vue);
    glMultMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    dessiner();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
  });
}

}  // namespace courbe_gl
