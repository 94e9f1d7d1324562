// Drawing a cubic curve's control points: colours read back from the frame, names from
// the GL selection buffer.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "courbe_points_gl.h"
#include "geometry/ke_courbe_cubik.h"

using namespace courbe_gl;

namespace {

// The name of a point is this base plus its id, both in the selection buffer and in the argument
// that says which point is selected.
constexpr int32_t kNomCubikDessin = 100;

// Chord from pixel (8.5, 8.5) to (56.5, 8.5), 48 pixels a unit of depth: start (8, 8),
// end (56, 8), depth (32, 32), shape points (20, 26) and (44, 26), tangent points
// (12, 14) and (52, 14).
std::unique_ptr<t_courbe_cubik> CourbePixels(int32_t mode) {
  auto c = std::make_unique<t_courbe_cubik>(t_vect3{8.5f, 8.5f, 0}, t_vect3{56.5f, 8.5f, 0}, t_vect3{0, 48, 0});
  // In mode 0 the front shape point is (Po / 2, Va · C1) = (0.25, 0.375), which lands on pixel
  // (20, 26). The front tangent point is a third of that, (0.083, 0.125), on pixel (12, 14). The
  // two last values, 0.6, have no effect there but would move the tangent points in mode 3.
  c->set_VaPoC1C2TavTarPotavPotar(0.5f, 0.5f, 0.75f, 0.75f, 1, 1, 0.6f, 0.6f);
  c->SetMode(mode);
  return c;
}

// Listed in drawing order, with the far end before the depth point. The selection test pairs these
// entries with its ids by index, so both lists must keep the same order.
const std::vector<Attendu> kTousBleus{{8, 8, kBlanc},  {56, 8, kBleu},  {32, 32, kBleu}, {20, 26, kBleu},
                                      {44, 26, kBleu}, {12, 14, kBleu}, {52, 14, kBleu}};

}  // namespace

TEST(CubikDessin, PointsAtTheirMode0PlacesWhateverTheMode) {
  testsupport::GlContext gl(kTaille, kTaille);
  ASSERT_TRUE(gl.ok()) << gl.error();
  for (int32_t mode : {0, 3}) {
    auto c = CourbePixels(mode);
    VuePixels();
    c->glDessinerPoints_vuePlan(kIdentite, kNomCubikDessin, tout, -1);
    VerifierPixels(gl, kTousBleus);
    // Mode 3's own front shape point, (0.125, 0.5), is not drawn.
    VerifierPixels(gl, {{14, 32, kFond}, {26, 20, kFond}});
    // This view maps dimensionless coordinates with the same origin and the same 48 pixels a unit,
    // so the second drawing method has to hit the same pixels as the first.
    VueAdim(8.5f, 8.5f, 48);
    c->glDessinerPoints_vuePlan_adim(kNomCubikDessin, tout, -1);
    VerifierPixels(gl, kTousBleus);
  }
}

TEST(CubikDessin, NamesInDrawingOrderAndUnderEachPoint) {
  testsupport::GlContext gl(kTaille, kTaille);
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto c = CourbePixels(0);
  const std::vector<GLuint> ordre{kNomCubikDessin, kNomCubikDessin + 2, kNomCubikDessin + 1, kNomCubikDessin + 3, kNomCubikDessin + 4, kNomCubikDessin + 5, kNomCubikDessin + 6};
  VuePixels();
  EXPECT_EQ(NomsTouches([&] { c->glDessinerPoints_vuePlan(kIdentite, kNomCubikDessin, tout, -1); }), ordre);
  VueAdim(8.5f, 8.5f, 48);
  EXPECT_EQ(NomsTouches([&] { c->glDessinerPoints_vuePlan_adim(kNomCubikDessin, tout, -1); }), ordre);
  VuePixels();
  const std::vector<int32_t> ids{0, 2, 1, 3, 4, 5, 6};
  for (size_t i = 0; i < ids.size(); ++i) {
    const Attendu& p = kTousBleus[i];
    // The points stand far enough apart for a pick at the centre of one to return that single
    // name.
    EXPECT_EQ(NomsAuPixel(p.x, p.y, [&] { c->glDessinerPoints_vuePlan(kIdentite, kNomCubikDessin, tout, -1); }),
              (std::vector<GLuint>{GLuint(kNomCubikDessin + ids[i])}))
        << ids[i];
  }
}

TEST(CubikDessin, SelectionAndDrawingChoice) {
  testsupport::GlContext gl(kTaille, kTaille);
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto c = CourbePixels(0);
  VuePixels();
  c->glDessinerPoints_vuePlan(kIdentite, kNomCubikDessin, tout, kNomCubikDessin + 3);
  VerifierPixels(gl, {{20, 26, kCyan}, {44, 26, kBleu}, {8, 8, kBlanc}});

  VuePixels();
  // The choice pas_ext leaves out both ends, pas_ext_2 leaves out the far end alone, and
  // pas_points leaves out the seven points.
  c->glDessinerPoints_vuePlan(kIdentite, kNomCubikDessin, pas_ext, -1);
  VerifierPixels(gl, {{8, 8, kFond}, {56, 8, kFond}, {32, 32, kBleu}, {52, 14, kBleu}});
  VuePixels();
  c->glDessinerPoints_vuePlan(kIdentite, kNomCubikDessin, pas_ext_2, -1);
  VerifierPixels(gl, {{8, 8, kBlanc}, {56, 8, kFond}, {32, 32, kBleu}});
  VuePixels();
  c->glDessinerPoints_vuePlan(kIdentite, kNomCubikDessin, pas_points, -1);
  for (const Attendu& p : kTousBleus) VerifierPixels(gl, {{p.x, p.y, kFond}});

  // The matrix is stored row by row, so elements 3 and 7 hold the shifts in x and y. The start
  // moves from (8, 8) to (10, 11), and the old place of the depth point has to be background.
  t_mat44 translation = kIdentite;
  translation[3] = 2;
  translation[7] = 3;
  VuePixels();
  c->glDessinerPoints_vuePlan(translation, kNomCubikDessin, tout, -1);
  VerifierPixels(gl, {{10, 11, kBlanc}, {34, 35, kBleu}, {54, 17, kBleu}, {32, 32, kFond}});
}
