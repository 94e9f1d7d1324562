/*
 * Checks the light wrapper and the window point conversions against a real GL context by reading
 * the GL state back. A light object keeps its own copy of the parameters; init() sends them all,
 * while some setters reach GL at once. The fixture supplies the context, and each light test uses
 * its own GL light number or restores the state it needs.
 */
#include "view3d/lumiere.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>

#include "support/gl_context.h"
#include "view3d/outils_3d.h"

namespace lumiere_test {

namespace {

// GL writes as many floats as the parameter has: one for a cutoff, three for a spot direction,
// four for a colour or position. The unwritten slots stay at -1.
std::array<float, 4> LireLumiere(GLenum p_lumiere, GLenum p_parametre) {
  std::array<float, 4> v{-1, -1, -1, -1};
  glGetLightfv(p_lumiere, p_parametre, v.data());
  return v;
}

float LireLumiere1(GLenum p_lumiere, GLenum p_parametre) { return LireLumiere(p_lumiere, p_parametre)[0]; }

class LumiereGL : public ::testing::Test {
protected:
  // Built before SetUp runs, so the context exists before the GL calls there and in the tests. GL
  // transforms a light position by the modelview matrix when it is set; the identity makes the
  // values read back equal the values sent.
  testsupport::GlContext gl{64, 48};
  void SetUp() override {
    ASSERT_TRUE(gl.ok()) << gl.error();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
};

}  // namespace

TEST_F(LumiereGL, CreatingSendsNothingAndInitSendsEveryValue) {
  // GL's own defaults for a light other than 0.
  const std::array<float, 4> diffuseGL = LireLumiere(GL_LIGHT1, GL_DIFFUSE);
  t_lumiere lumiere(GL_LIGHT1, false);
  EXPECT_EQ(LireLumiere(GL_LIGHT1, GL_AMBIENT), (std::array<float, 4>{0, 0, 0, 1}));
  EXPECT_EQ(LireLumiere(GL_LIGHT1, GL_DIFFUSE), diffuseGL);
  EXPECT_FALSE(glIsEnabled(GL_LIGHT1));

  lumiere.set_spot_exponent(5);
  lumiere.set_attenuation_lineaire(0.25f);
  // GL loses them; init sends them again.
  glLightf(GL_LIGHT1, GL_SPOT_EXPONENT, 0);
  glLightf(GL_LIGHT1, GL_LINEAR_ATTENUATION, 0);
  // This value was not set through the object, so getting 1 back shows that init() sends untouched
  // defaults too.
  glLightf(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 3);
  lumiere.init();
  EXPECT_EQ(LireLumiere(GL_LIGHT1, GL_AMBIENT), (std::array<float, 4>{0.3f, 0.3f, 0.3f, 1}));
  EXPECT_EQ(LireLumiere(GL_LIGHT1, GL_DIFFUSE), (std::array<float, 4>{1, 1, 1, 1}));
  EXPECT_EQ(LireLumiere(GL_LIGHT1, GL_SPECULAR), (std::array<float, 4>{1, 1, 1, 1}));
  EXPECT_EQ(LireLumiere1(GL_LIGHT1, GL_SPOT_CUTOFF), 180);
  EXPECT_EQ(LireLumiere1(GL_LIGHT1, GL_SPOT_EXPONENT), 5);
  EXPECT_EQ(LireLumiere1(GL_LIGHT1, GL_CONSTANT_ATTENUATION), 1);
  EXPECT_EQ(LireLumiere1(GL_LIGHT1, GL_LINEAR_ATTENUATION), 0.25f);
  EXPECT_EQ(LireLumiere1(GL_LIGHT1, GL_QUADRATIC_ATTENUATION), 0);
  EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
  const auto position = LireLumiere(GL_LIGHT1, GL_POSITION);
  // A w of 1 marks a positional light, the default kind here.
  EXPECT_EQ(position, (std::array<float, 4>{0, 0, 1, 1}));
  const auto direction = LireLumiere(GL_LIGHT1, GL_SPOT_DIRECTION);
  EXPECT_EQ(direction[2], -1);
}

TEST_F(LumiereGL, ADirectionalLightSendsItsDirectionWithWZero) {
  t_lumiere lumiere(GL_LIGHT2, false);
  lumiere.direction().set_xyz({1, 2, 3});
  lumiere.set_directionnelle(true);
  // With w at 0, GL treats x, y, z as a direction towards an infinitely distant light.
  EXPECT_EQ(LireLumiere(GL_LIGHT2, GL_POSITION), (std::array<float, 4>{1, 2, 3, 0}));
  lumiere.set_enabled(true);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
}

TEST_F(LumiereGL, DisablesItsLightOnDestroyOnlyWhenAsked) {
  {
    // The inner scope runs the destructor before the check. The first light leaves GL_LIGHT3 on,
    // which gives the second one something to switch off.
    t_lumiere garde(GL_LIGHT3, false);
    garde.set_enabled(true);
  }
  EXPECT_TRUE(glIsEnabled(GL_LIGHT3));
  {
    t_lumiere eteinte(GL_LIGHT3, true);
  }
  EXPECT_FALSE(glIsEnabled(GL_LIGHT3));
}

// Unprojecting a window point at the near plane and projecting it back gives the point.
TEST_F(LumiereGL, UnprojectionThenProjectionGivesTheWindowPointBack) {
  struct Cas {
    const char* nom;
    bool ortho;
  };
  for (const Cas c : {Cas{"perspective", false}, Cas{"orthographic", true}}) {
    SCOPED_TRACE(c.nom);
    glViewport(0, 0, 64, 48);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (c.ortho)
      glOrtho(-5, 5, -3.75, 3.75, 0.05, 1000);
    else
      gluPerspective(45, 64.0 / 48.0, 0.02, 500);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(20, -7, 7, 0, 0, 0, 0, 0, 2);
    // Both points lie inside the 64 by 48 viewport; the second has fractions, so rounding to whole
    // pixels would fail.
    for (const auto& pt : {std::array<double, 2>{10, 7}, std::array<double, 2>{50.5, 40.25}}) {
      double X, Y, Z, x, y;
      deprojeterPointFenetre(pt[0], pt[1], X, Y, Z);
      // The unprojected point is narrowed from double to float here, hence a tolerance of 0.01
      // pixel instead of equality.
      projeterPointFenetre({float(X), float(Y), float(Z)}, x, y);
      EXPECT_NEAR(x, pt[0], 0.01);
      EXPECT_NEAR(y, pt[1], 0.01);
    }
  }
}

}  // namespace lumiere_test
