// Drawing a parabolic curve's control points: colours read back from the frame, names
// from the GL selection buffer.

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "courbe_points_gl.h"
#include "curve_fixtures.h"
#include "support/gl_context.h"

namespace {

using namespace courbe_gl;

// Name of the start point. The depth point answers to this value plus 1 and the end point to plus
// 2, so the expected names are 100, 101 and 102.
constexpr int32_t kNomCourbeDessin = 100;

// Start (10.5, 10.5), depth point (30.5, 30.5), end (50.5, 10.5), in pixels.
std::unique_ptr<t_courbe_parabolik> CourbePixelsCourbeDessin() {
  auto c = std::make_unique<t_courbe_parabolik>(t_vect3{10.5f, 10.5f, 0}, t_vect3{50.5f, 10.5f, 0},
                                                t_vect3{0, 40, 0});
  // Depth first, then position, both as fractions of the 40-pixel chord: 10.5 + 0.5 × 40 = 30.5
  // across and the same up, which puts the depth point at a pixel centre.
  c->set_vapo(0.5f, 0.5f);
  return c;
}

// One pixel per unit, points of 5 pixels.
void VuePlanCourbeDessin() { VuePixels(5); }

// The dimensionless view: t across, depth up, (0, 0) at pixel (8.5, 16.5), 40 pixels a unit.
void VueAdimCourbeCourbeDessin() { VueAdim(8.5f, 16.5f, 40, 5); }

}  // namespace

TEST(CourbeDessin, PlanViewColoursAndNamesThePoints) {
  testsupport::GlContext gl(kTaille, kTaille);
  // Stops the test here when no context could be made, because the drawing and read-back below
  // need one.
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto c = CourbePixelsCourbeDessin();

  VuePlanCourbeDessin();
  c->glDessinerPoints_vuePlan(kIdentite, kNomCourbeDessin, tout, -1);
  // A 5-pixel point centred on 10.5 covers pixels 8 to 12, so (12, 12) checks its far corner. (30,
  // 10) lies on the chord between the ends and stays background, as only points are drawn.
  VerifierPixels(gl, {{10, 10, kBlanc}, {30, 30, kBleu}, {50, 10, kBleu}, {30, 10, kFond}, {12, 12, kBlanc}});

  EXPECT_EQ(NomsTouches([&] { c->glDessinerPoints_vuePlan(kIdentite, kNomCourbeDessin, tout, -1); }),
            (std::vector<GLuint>{kNomCourbeDessin, kNomCourbeDessin + 1, kNomCourbeDessin + 2}));
  // Picking at a single pixel ties a name to its own point, which the full list above cannot show.
  EXPECT_EQ(NomsAuPixel(30, 30, [&] { c->glDessinerPoints_vuePlan(kIdentite, kNomCourbeDessin, tout, -1); }),
            (std::vector<GLuint>{kNomCourbeDessin + 1}));
  EXPECT_EQ(NomsAuPixel(50, 10, [&] { c->glDessinerPoints_vuePlan(kIdentite, kNomCourbeDessin, tout, -1); }),
            (std::vector<GLuint>{kNomCourbeDessin + 2}));
}

TEST(CourbeDessin, SelectedPointIsCyanButTheEndsKeepTheirColours) {
  testsupport::GlContext gl(kTaille, kTaille);
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto c = CourbePixelsCourbeDessin();

  VuePlanCourbeDessin();
  // The selection is given as a GL name, base included, not as an index from 0 to 2.
  c->glDessinerPoints_vuePlan(kIdentite, kNomCourbeDessin, tout, kNomCourbeDessin + 1);
  VerifierPixels(gl, {{10, 10, kBlanc}, {30, 30, kCyan}, {50, 10, kBleu}});

  for (int32_t select : {kNomCourbeDessin, kNomCourbeDessin + 2}) {
    VuePlanCourbeDessin();
    c->glDessinerPoints_vuePlan(kIdentite, kNomCourbeDessin, tout, select);
    VerifierPixels(gl, {{10, 10, kBlanc}, {30, 30, kBleu}, {50, 10, kBleu}});
  }
}

TEST(CourbeDessin, DrawingChoiceLeavesOutEnds) {
  testsupport::GlContext gl(kTaille, kTaille);
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto c = CourbePixelsCourbeDessin();
  struct Cas {
    t_dessin dessin;
    bool debut, creux, fin;
  };
  // pas_ext drops both ends, pas_ext_2 only the last one, and pas_points all three. The two values
  // about the others leave this curve's points unchanged.
  for (const Cas& k : std::vector<Cas>{{tout, true, true, true},
                                       {pas_ext, false, true, false},
                                       {pas_ext_2, true, true, false},
                                       {pas_points, false, false, false},
                                       {que_les_autres, true, true, true},
                                       {pas_les_autres, true, true, true}}) {
    // Each case needs a fresh frame: tout has just painted the ends where pas_ext expects
    // background.
    VuePlanCourbeDessin();
    c->glDessinerPoints_vuePlan(kIdentite, kNomCourbeDessin, k.dessin, -1);
    VerifierPixels(gl, {{10, 10, k.debut ? kBlanc : kFond}, {30, 30, k.creux ? kBleu : kFond},
                        {50, 10, k.fin ? kBleu : kFond}});
    VueAdimCourbeCourbeDessin();
    c->glDessinerPoints_vuePlan_adim(kNomCourbeDessin, k.dessin, -1);
    // The depth point at (0.5, 0.5) lands on 8.5 + 20 = 28.5 and 16.5 + 20 = 36.5, hence pixel
    // (28, 36).
    VerifierPixels(gl, {{8, 16, k.debut ? kBlanc : kFond}, {28, 36, k.creux ? kBleu : kFond},
                        {48, 16, k.fin ? kBleu : kFond}});
    // Expected names follow drawing order, start, depth, end. The list stays empty for pas_points.
    std::vector<GLuint> noms;
    if (k.debut) noms.push_back(kNomCourbeDessin);
    if (k.creux) noms.push_back(kNomCourbeDessin + 1);
    if (k.fin) noms.push_back(kNomCourbeDessin + 2);
    EXPECT_EQ(NomsTouches([&] { c->glDessinerPoints_vuePlan_adim(kNomCourbeDessin, k.dessin, -1); }), noms) << int(k.dessin);
  }
}

TEST(CourbeDessin, DimensionlessViewDrawsDepthAgainstChordPosition) {
  testsupport::GlContext gl(kTaille, kTaille);
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto c = CourbePixelsCourbeDessin();
  c->set_vapo(0.25f, 0.75f);  // depth point at (0.75, 0.25): pixel (38.5, 26.5)

  VueAdimCourbeCourbeDessin();
  c->glDessinerPoints_vuePlan_adim(kNomCourbeDessin, tout, kNomCourbeDessin + 1);
  // Unequal depth and position expose a swap of the axes, which would put the point at pixel (18,
  // 46).
  VerifierPixels(gl, {{8, 16, kBlanc}, {38, 26, kCyan}, {48, 16, kBleu}});
  EXPECT_EQ(NomsTouches([&] { c->glDessinerPoints_vuePlan_adim(kNomCourbeDessin, tout, -1); }),
            (std::vector<GLuint>{kNomCourbeDessin, kNomCourbeDessin + 1, kNomCourbeDessin + 2}));
}

TEST(CourbeDessin, PlanViewMovesEveryPointByTheSettingMatrix) {
  testsupport::GlContext gl(kTaille, kTaille);
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto c = CourbePixelsCourbeDessin();
  t_mat44 translation = kIdentite;
  // Elements 3 and 7 end the first two rows, so the matrix is stored by rows, unlike OpenGL's own
  // column order.
  translation[3] = 5;   // x
  translation[7] = 20;  // y

  VuePlanCourbeDessin();
  c->glDessinerPoints_vuePlan(translation, kNomCourbeDessin, tout, -1);
  // The last two pixels are where the start and depth points sit without the matrix; background
  // there shows that they moved and were not drawn twice.
  VerifierPixels(gl, {{15, 30, kBlanc}, {35, 50, kBleu}, {55, 30, kBleu}, {10, 10, kFond}, {30, 30, kFond}});
}
