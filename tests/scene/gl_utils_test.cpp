/*
 * Checks the OpenGL helpers for smoothing, the axis trihedron and bitmap text, together with the
 * choice of a font face by height. State is read back from OpenGL, line drawing is captured in
 * feedback mode, and text is judged by counting lit pixels. The fixture gives each of its tests a
 * context and a known view, on which the window positions used here depend.
 */
#include "scene/gl_utils.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/bitmap_font.h"
#include "support/gl_context.h"
#include "scene/gl_capture.h"

namespace {

class GlUtils : public ::testing::Test {
protected:
  void SetUp() override {
    // The assertion comes first because the view set-up issues OpenGL calls, which need a current
    // context.
    ASSERT_TRUE(gl.ok()) << gl.error();
    glcapture::SetUpView();
  }
  testsupport::GlContext gl{100, 100};
};

bool enabled(GLenum cap) { return glIsEnabled(cap) == GL_TRUE; }

TEST_F(GlUtils, SmoothingSwitch) {
  glActiverLissage(true, true, true);
  EXPECT_TRUE(enabled(GL_LINE_SMOOTH) && enabled(GL_POLYGON_SMOOTH) && enabled(GL_BLEND));
  glActiverLissage(false, true, true);
  EXPECT_FALSE(enabled(GL_LINE_SMOOTH) || enabled(GL_POLYGON_SMOOTH) || enabled(GL_BLEND));
  // Without the third flag polygons lose their smoothing, but blending stays on because smoothed
  // lines need it too.
  glActiverLissage(true, true, false);
  EXPECT_TRUE(enabled(GL_LINE_SMOOTH));
  EXPECT_FALSE(enabled(GL_POLYGON_SMOOTH));
  EXPECT_TRUE(enabled(GL_BLEND));
  GLint hint = 0;
  glGetIntegerv(GL_LINE_SMOOTH_HINT, &hint);
  EXPECT_EQ(hint, GL_FASTEST);
}

TEST_F(GlUtils, TrihedronAxesAndArrowHeadsInTheirPlanesAndColours) {
  auto prims = glcapture::Feedback([] { glDessinerTriedre(); });
  // Per axis: the axis segment, then the two segments of the head.
  ASSERT_EQ(prims.size(), 9u);
  const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // For each axis, the index of the coordinate that stays 0 over its arrow head.
  const int zeroCoord[3] = {2, 0, 1};  // X head in XY (z = 0), Y in YZ, Z in XZ
  for (int axe = 0; axe < 3; ++axe) {
    for (int k = 0; k < 3; ++k) {
      const glcapture::Primitive& p = prims[size_t(3 * axe + k)];
      ASSERT_EQ(p.token, GLenum(GL_LINE_TOKEN));
      for (const glcapture::Vertex& v : p.v) {
        EXPECT_FLOAT_EQ(v.r, colours[axe][0]);
        EXPECT_FLOAT_EQ(v.g, colours[axe][1]);
        EXPECT_FLOAT_EQ(v.b, colours[axe][2]);
        if (k > 0) {
          const float c[3] = {v.x, v.y, v.z};
          EXPECT_NEAR(c[zeroCoord[axe]], 0, 1e-4) << "axis " << axe;
        }
      }
    }
    // The axis runs from the origin to the unit point.
    const glcapture::Vertex& fin = prims[size_t(3 * axe)].v[1];
    const float c[3] = {fin.x, fin.y, fin.z};
    EXPECT_NEAR(c[axe], 1, 1e-4);
  }
}

TEST_F(GlUtils, BitmapFontListsTextAndRelease) {
  const int32_t base = glCreerPoliceBitmap(12);
  ASSERT_GT(base, 0);
  // The lists are consecutive, so the base alone is enough to write text and to free them.
  for (int i = 0; i < 96; ++i) EXPECT_TRUE(glIsList(GLuint(base + i))) << i;

  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1, 1, 1);
  auto litAround = [&](int x0, int y0) {
    // Counts the pixels of a 14 x 14 square that differ from the opaque black clear colour.
    int n = 0;
    for (int y = y0; y < y0 + 14; ++y)
      for (int x = x0; x < x0 + 14; ++x) n += gl.pixel(x, y) != 0x000000FFu;
    return n;
  };
  glRasterPos3f(-1, -1, 0);  // window (25, 25)
  glEcrireTexteBitmap("", 0);
  // Base 0 means no font: nothing is drawn.
  glEcrireTexteBitmap("42", 0);
  EXPECT_EQ(litAround(25, 23), 0);
  glEcrireTexteBitmap("42", base);
  EXPECT_GT(litAround(25, 23), 10);
  EXPECT_EQ(litAround(60, 60), 0);

  glLibererPoliceBitmap(base);
  for (int i = 0; i < 96; ++i) EXPECT_FALSE(glIsList(GLuint(base + i))) << i;
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlUtils, FontSourceWithoutFacesReservesNothing) {
  EXPECT_EQ(glCreerPoliceBitmap({}, 12), 0);
  EXPECT_FALSE(glIsList(1));
}

TEST(BitmapFontFaces, NearestHeight) {
  const BitmapFontFace faces[] = {{10, nullptr, nullptr}, {13, nullptr, nullptr}, {18, nullptr, nullptr}};
  // Height 12 is 2 away from 10 and 1 away from 13, so 13 wins. Heights outside the range take the
  // end face, and an empty set gives null.
  EXPECT_EQ(NearestBitmapFontFace(faces, 12)->height, 13);
  EXPECT_EQ(NearestBitmapFontFace(faces, 1)->height, 10);
  EXPECT_EQ(NearestBitmapFontFace(faces, 100)->height, 18);
  EXPECT_EQ(NearestBitmapFontFace({}, 12), nullptr);
  EXPECT_EQ(BitmapFontFaces().size(), 3u);
}

}  // namespace
