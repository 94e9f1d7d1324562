// A wire mesh marked to draw over the scene (a measure's lines and dots) shows where an
// opaque face nearer the eye was drawn before it; unmarked, the face hides it.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/ke_rotations.h"
#include "platform/gl_headless.h"
#include "scene/filaire3d.h"

namespace premier_plan_test {

constexpr int32_t kCote = 32;

// The pixel at the middle once a grey face at depth 0.5 and then, behind it at depth -0.5,
// a green line and a green dot across the middle are drawn with the depth test on.
uint32_t milieu(bool p_auPremierPlan) {
  HeadlessGlContext contexte(kCote, kCote);
  EXPECT_TRUE(contexte.ok()) << contexte.error();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1, 1, -1, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_LIGHTING);
  glColor3f(0.5f, 0.5f, 0.5f);
  glBegin(GL_QUADS);
  glVertex3f(-1, -1, 0.5f);
  glVertex3f(1, -1, 0.5f);
  glVertex3f(1, 1, 0.5f);
  glVertex3f(-1, 1, 0.5f);
  glEnd();

  t_3dFilaire mesure;
  mesure.SetCouleur({0, 255, 0});
  mesure.SetMatiere({0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1});
  mesure.f_useLighting = false;
  mesure.SetLineWidth(4);
  mesure.SetPointSize(6);
  mesure.f_auPremierPlan = p_auPremierPlan;
  const int32_t a = mesure.Allouer_Noeud({-1, 0, -0.5f}), b = mesure.Allouer_Noeud({1, 0, -0.5f});
  mesure.Allouer_maille({a, b});
  mesure.Allouer_PointInt({0, 0, -0.5f});
  mesure.glDessiner3d_Mailles(mat44_identite, false, false, false, nullptr, false);
  mesure.glDessiner3d_Points(mat44_identite, false, false, false);
  const uint32_t pixel = contexte.pixel(kCote / 2, kCote / 2);
  // The state the element found is the state it leaves.
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  return pixel;
}

bool vert(uint32_t p_rgba) {
  const uint32_t r = p_rgba >> 24, g = (p_rgba >> 16) & 0xFF, b = (p_rgba >> 8) & 0xFF;
  return g > 150 && r < 100 && b < 100;
}

TEST(PremierPlan, AMeasureShowsOverAFaceNearerTheEyeAndAPlainMeshDoesNot) {
  EXPECT_TRUE(vert(milieu(true)));
  EXPECT_FALSE(vert(milieu(false)));
}

}  // namespace premier_plan_test
