// Drawing a polar spline curve's control points: the ends and the interior knots only.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "courbe_points_gl.h"
#include "geometry/ke_courbe_spolaire.h"

using namespace courbe_gl;

namespace {

// Base added to each control point id to form its GL name: 100 and 102 for the ends, 110 and 120
// for the interior knots.
constexpr int32_t kNomSpolaireDessin = 100;

// Chord from pixel (8.5, 8.5) to (56.5, 8.5), 48 pixels a unit of depth. Knots at
// pixels (20, 20) and (44, 32); their other nodes lie elsewhere and are not drawn.
std::unique_ptr<t_courbe_spolaire> CourbePixelsSpolaireDessin() {
  // The half-pixel offsets put the points on pixel centres. Knot (0.25, 0.25) falls at 8.5 + 0.25
  // × 48 = 20.5 on both axes, inside pixel (20, 20).
  auto c = std::make_unique<t_courbe_spolaire>(t_vect3{8.5f, 8.5f, 0}, t_vect3{56.5f, 8.5f, 0}, t_vect3{0, 48, 0});
  *c->Insert_pole(1) = t_pole{{t_vect2{0.25f, 0.5f}, t_vect2{0.25f, 0.25f}, t_vect2{0.5f, 0.25f}}};
  *c->Insert_pole(2) = t_pole{{t_vect2{0.75f, 0.75f}, t_vect2{0.75f, 0.5f}, t_vect2{0.875f, 0.5f}}};
  // The poles are filled through the returned pointers after insertion, so the curve has to be
  // told that its shape changed.
  c->invalider_courbe();
  return c;
}

const std::vector<Attendu> kNoeuds{{8, 8, kBlanc}, {56, 8, kBleu}, {20, 20, kBleu}, {44, 32, kBleu}};
// Where the handle nodes would show if they were drawn: (0.25, 0.5) gives pixel (20, 32), and
// (0.875, 0.5) gives (50, 32).
const std::vector<Attendu> kAutresNoeuds{{20, 32, kFond}, {32, 20, kFond}, {44, 44, kFond}, {50, 32, kFond}};

}  // namespace

TEST(SpolaireDessin, KnotsOnlyInBlueWithTheirIds) {
  testsupport::GlContext gl(kTaille, kTaille);
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto c = CourbePixelsSpolaireDessin();
  VuePixels();
  c->glDessinerPoints_vuePlan(kIdentite, kNomSpolaireDessin, tout, -1);
  VerifierPixels(gl, kNoeuds);
  VerifierPixels(gl, kAutresNoeuds);
  // This view clears the frame as well, so the checks below see only the dimensionless draw. Its
  // offset and scale bring the knots back to the same pixels.
  VueAdim(8.5f, 8.5f, 48);
  c->glDessinerPoints_vuePlan_adim(kNomSpolaireDessin, tout, -1);
  VerifierPixels(gl, kNoeuds);
  VerifierPixels(gl, kAutresNoeuds);

  // Both ends come first, then the interior knots from the start onwards.
  const std::vector<GLuint> ordre{kNomSpolaireDessin, kNomSpolaireDessin + 2, kNomSpolaireDessin + 10, kNomSpolaireDessin + 20};
  VuePixels();
  EXPECT_EQ(NomsTouches([&] { c->glDessinerPoints_vuePlan(kIdentite, kNomSpolaireDessin, tout, -1); }), ordre);
  EXPECT_EQ(NomsAuPixel(44, 32, [&] { c->glDessinerPoints_vuePlan(kIdentite, kNomSpolaireDessin, tout, -1); }),
            (std::vector<GLuint>{kNomSpolaireDessin + 20}));
  VueAdim(8.5f, 8.5f, 48);
  EXPECT_EQ(NomsTouches([&] { c->glDessinerPoints_vuePlan_adim(kNomSpolaireDessin, tout, -1); }), ordre);
}

TEST(SpolaireDessin, SelectedKnotIsCyanAndChoicesLeaveOutEnds) {
  testsupport::GlContext gl(kTaille, kTaille);
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto c = CourbePixelsSpolaireDessin();
  VuePixels();
  // The selected point is passed as its full GL name, base included, not as the bare id 10.
  c->glDessinerPoints_vuePlan(kIdentite, kNomSpolaireDessin, tout, kNomSpolaireDessin + 10);
  VerifierPixels(gl, {{20, 20, kCyan}, {44, 32, kBleu}, {8, 8, kBlanc}});
  VuePixels();
  c->glDessinerPoints_vuePlan(kIdentite, kNomSpolaireDessin, pas_ext, -1);
  VerifierPixels(gl, {{8, 8, kFond}, {56, 8, kFond}, {20, 20, kBleu}});
  VuePixels();
  c->glDessinerPoints_vuePlan(kIdentite, kNomSpolaireDessin, pas_points, -1);
  for (const Attendu& p : kNoeuds) VerifierPixels(gl, {{p.x, p.y, kFond}});

  t_mat44 translation = kIdentite;
  // Elements 3 and 7 carry the x and y translation, so pixel (8, 8) becomes (10, 11) and (44, 32)
  // becomes (46, 35).
  translation[3] = 2;
  translation[7] = 3;
  VuePixels();
  c->glDessinerPoints_vuePlan(translation, kNomSpolaireDessin, tout, -1);
  VerifierPixels(gl, {{10, 11, kBlanc}, {22, 23, kBleu}, {46, 35, kBleu}, {20, 20, kFond}});
}
