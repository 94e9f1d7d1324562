// Drawing a Bézier curve's poles and handles: colours read back from the frame, names
// from the GL selection buffer.

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "bezier_fixtures.h"
#include "courbe_points_gl.h"
#include "foundation/ke_rotations.h"
#include "support/gl_context.h"

namespace {

using namespace courbe_gl;

constexpr int32_t kNom = 100;
constexpr uint32_t kMagenta = 0xFF00FFFFu;

// A node (x, y) at pixel (10.5 + 40·x, 10.5 + 40·y): start (10.5, 10.5), end (50.5,
// 10.5), start handle (20.5, 20.5), end handle (40.5, 20.5), the middle pole's
// handles (20.5, 30.5) and (40.5, 30.5) around its knot (30.5, 30.5).
std::unique_ptr<t_courbe_bezier> CourbePixels() {
  return CourbeBezier({{t_vect2{0, 0}, t_vect2{0, 0}, t_vect2{0.25f, 0.25f}},
                       {t_vect2{0.25f, 0.5f}, t_vect2{0.5f, 0.5f}, t_vect2{0.75f, 0.5f}},
                       {t_vect2{0.75f, 0.25f}, t_vect2{1, 0}, t_vect2{1, 0}}},
                      {10.5f, 10.5f, 0}, {50.5f, 10.5f, 0}, {0, 40, 0});
}

// One pixel per unit, points of 5 pixels, lines of 1.
void VuePlan() {
  VuePixels(5);
  glLineWidth(1);
}

// The dimensionless view placed like the plan: (0, 0) at (10.5, 10.5), 40 pixels a unit.
void VueAdimCourbe() {
  VueAdim(10.5f, 10.5f, 40, 5);
  glLineWidth(1);
}

// Pixels two away from each point's centre, off the handle lines.
std::vector<Attendu> Points(uint32_t debut, uint32_t fin, uint32_t tDebut, uint32_t tFin, uint32_t entrant,
                            uint32_t noeud, uint32_t sortant) {
  return {{10, 12, debut}, {50, 12, fin}, {22, 18, tDebut}, {38, 18, tFin},
          {20, 32, entrant}, {30, 32, noeud}, {40, 32, sortant}};
}

bool CouleurLigne(uint32_t rgba) {
  const uint32_t r = rgba >> 24, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF;
  return (r == 0x7F || r == 0x80) && r == g && b == 0xFF;
}

// The names hit by a draw, or only those at pixel (x, y) when one is given.
template <class Dessin>
std::vector<GLuint> NomsDessines(Dessin dessiner, int x = -1, int y = -1) {
  return x >= 0 ? NomsAuPixel(x, y, dessiner) : NomsTouches(dessiner);
}

}  // namespace

TEST(BezierDessin, HandlesBlueKnotsMagentaSelectionCyanAndLinesUnderName9) {
  testsupport::GlContext gl(kTaille, kTaille);
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto c = CourbePixels();
  auto dessiner = [&](int32_t select) { c->glDessinerPoints_vuePlan(mat44_identite, kNom, tout, select); };

  VuePlan();
  dessiner(-1);
  VerifierPixels(gl, Points(kBlanc, kBleu, kBleu, kBleu, kBleu, kMagenta, kBleu));
  EXPECT_TRUE(CouleurLigne(gl.pixel(15, 15))) << std::hex << gl.pixel(15, 15);  // start to its handle
  EXPECT_TRUE(CouleurLigne(gl.pixel(45, 15))) << std::hex << gl.pixel(45, 15);  // end to its handle
  EXPECT_TRUE(CouleurLigne(gl.pixel(25, 30))) << std::hex << gl.pixel(25, 30);  // through the middle pole
  EXPECT_EQ(gl.pixel(30, 20), kFond);
  GLfloat couleur[4];
  glGetFloatv(GL_CURRENT_COLOR, couleur);
  EXPECT_EQ((std::array<GLfloat, 3>{couleur[0], couleur[1], couleur[2]}), (std::array<GLfloat, 3>{0, 0, 1}));

  for (int32_t id : {10, 11, 12, 3, 4}) {
    VuePlan();
    dessiner(kNom + id);
    VerifierPixels(gl, Points(kBlanc, kBleu, id == 3 ? kCyan : kBleu, id == 4 ? kCyan : kBleu,
                              id == 11 ? kCyan : kBleu, id == 10 ? kCyan : kMagenta, id == 12 ? kCyan : kBleu));
  }

  EXPECT_EQ(NomsDessines([&] { dessiner(-1); }),
            (std::vector<GLuint>{kNom, kNom + 2, kNom + 3, kNom + 4, kNom + 11, kNom + 10, kNom + 12, 9}));
  EXPECT_EQ(NomsDessines([&] { dessiner(-1); }, 40, 20), (std::vector<GLuint>{kNom + 4, 9}));
  EXPECT_EQ(NomsDessines([&] { dessiner(-1); }, 30, 25), (std::vector<GLuint>{}));
}

TEST(BezierDessin, DrawingChoiceAndTheSettingMatrix) {
  testsupport::GlContext gl(kTaille, kTaille);
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto c = CourbePixels();

  VuePlan();
  c->glDessinerPoints_vuePlan(mat44_identite, kNom, pas_points, -1);
  for (int x = 0; x < kTaille; x += 3)
    for (int y = 0; y < kTaille; y += 3) ASSERT_EQ(gl.pixel(x, y), kFond) << x << ", " << y;

  VuePlan();
  c->glDessinerPoints_vuePlan(mat44_identite, kNom, pas_ext, -1);
  VerifierPixels(gl, Points(kFond, kFond, kBleu, kBleu, kBleu, kMagenta, kBleu));
  EXPECT_EQ(NomsDessines([&] { c->glDessinerPoints_vuePlan(mat44_identite, kNom, pas_ext_2, -1); }),
            (std::vector<GLuint>{kNom, kNom + 3, kNom + 4, kNom + 11, kNom + 10, kNom + 12, 9}));

  t_mat44 translation = mat44_identite;
  translation[3] = 4;
  translation[7] = 8;
  VuePlan();
  c->glDessinerPoints_vuePlan(translation, kNom, tout, -1);
  VerifierPixels(gl, {{14, 20, kBlanc}, {34, 40, kMagenta}, {44, 40, kBleu}, {30, 32, kFond}});
}

TEST(BezierDessin, DimensionlessViewDrawsTheNodesThemselves) {
  testsupport::GlContext gl(kTaille, kTaille);
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto c = CourbePixels();
  c->Setvectdir({0, -7, 0});  // the plan changes, the dimensionless view does not

  VueAdimCourbe();
  c->glDessinerPoints_vuePlan_adim(kNom, tout, kNom + 12);
  VerifierPixels(gl, Points(kBlanc, kBleu, kBleu, kBleu, kBleu, kMagenta, kCyan));
  EXPECT_TRUE(CouleurLigne(gl.pixel(25, 30))) << std::hex << gl.pixel(25, 30);
  EXPECT_EQ(NomsDessines([&] { c->glDessinerPoints_vuePlan_adim(kNom, tout, -1); }),
            (std::vector<GLuint>{kNom, kNom + 2, kNom + 3, kNom + 4, kNom + 11, kNom + 10, kNom + 12, 9}));
}
