#pragma once
// A view control whose pipeline steps and picks are recorded, and helpers to read the
// headless surface and compare vectors.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "platform/gl_headless.h"
#include "view3d/visionneuse3d.h"

namespace view3dtest {

// Exposes the navigation state and records the steps that other parts of the view fill.
class ProbeVisionneuse : public TVisionneuse3D {
public:
  std::vector<std::string> etapes;  // pipeline steps, with the matrix mode they ran in
  int32_t picksPoint = 0, picksFenetre = 0, picksSurvol = 0;
  bool dernierPickVerrouilles = false;

  using TVisionneuse3D::f_depart;
  using TVisionneuse3D::f_desactiveMouvement;
  using TVisionneuse3D::f_DrawFenSelect;

  static std::string mode() {
    GLint m = 0;
    glGetIntegerv(GL_MATRIX_MODE, &m);
    return m == GL_PROJECTION ? "projection" : m == GL_MODELVIEW ? "modelview" : "other";
  }

protected:
  void dessinerFond() override { etapes.push_back("fond/" + mode()); }
  void dessinerScene(bool a, bool b, bool c, int32_t d) override {
    etapes.push_back("scene/" + mode());
    TVisionneuse3D::dessinerScene(a, b, c, d);
  }
  void dessinerAvecOmbres() override { etapes.push_back("ombres/" + mode()); }
  void dessinerFenetreSelection() override { etapes.push_back("fenetre/" + mode()); }
  void selectionnerPoint(int32_t, int32_t, bool p_verrouilles, bool) override {
    ++picksPoint;
    dernierPickVerrouilles = p_verrouilles;
  }
  void selectionnerFenetre(int32_t, int32_t, int32_t, int32_t, bool) override { ++picksFenetre; }
  void selectionSurvol(int32_t, int32_t, bool, bool) override { ++picksSurvol; }
};

// The RGBA of one pixel of a headless control (x from the left, y from the bottom).
inline uint32_t PixelControle(TOpenGLControl& p_control, int32_t x, int32_t y) {
  p_control.makeCurrent(true);
  const uint32_t p = static_cast<HeadlessGlContext*>(p_control.hdc())->pixel(x, y);
  p_control.makeCurrent(false);
  return p;
}

inline double Distance(const t_vect3& a, const t_vect3& b) {
  return std::sqrt(double(a[0] - b[0]) * (a[0] - b[0]) + double(a[1] - b[1]) * (a[1] - b[1]) +
                   double(a[2] - b[2]) * (a[2] - b[2]));
}

inline t_vect3 Moins(const t_vect3& a, const t_vect3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

inline t_vect3 Unitaire(const t_vect3& v) {
  const double n = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
  return {float(v[0] / n), float(v[1] / n), float(v[2] / n)};
}

// The angle between two vectors, radians.
inline double Angle(const t_vect3& a, const t_vect3& b) {
  const t_vect3 ua = Unitaire(a), ub = Unitaire(b);
  const double c = double(ua[0]) * ub[0] + double(ua[1]) * ub[1] + double(ua[2]) * ub[2];
  const double cx = double(ua[1]) * ub[2] - double(ua[2]) * ub[1];
  const double cy = double(ua[2]) * ub[0] - double(ua[0]) * ub[2];
  const double cz = double(ua[0]) * ub[1] - double(ua[1]) * ub[0];
  return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), c);
}

#define EXPECT_VECT3_NEAR(a, b, tol)              \
  do {                                            \
    const t_vect3 va_ = (a), vb_ = (b);           \
    EXPECT_NEAR(va_[0], vb_[0], tol) << "x";      \
    EXPECT_NEAR(va_[1], vb_[1], tol) << "y";      \
    EXPECT_NEAR(va_[2], vb_[2], tol) << "z";      \
  } while (0)

}  // namespace view3dtest
