#include <GL/gl.h>
#include <gtest/gtest.h>

#include "support/gl_context.h"

TEST(GlContext, RendersAKnownColourAndReadsItBack) {
  testsupport::GlContext gl(64, 32);
  ASSERT_TRUE(gl.ok()) << gl.error();

  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A red quad over the left half, drawn with the fixed-function pipeline.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 64, 0, 32, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1.0f, 0.0f, 0.0f);
  glBegin(GL_QUADS);
  glVertex2f(0, 0);
  glVertex2f(32, 0);
  glVertex2f(32, 32);
  glVertex2f(0, 32);
  glEnd();

  EXPECT_EQ(gl.pixel(5, 5), 0xFF0000FFu);
  EXPECT_EQ(gl.pixel(60, 20), 0x0000FFFFu);
  std::vector<uint8_t> all = gl.readPixels();
  ASSERT_EQ(all.size(), 64u * 32u * 4u);
  EXPECT_EQ(all[0], 255);  // bottom-left pixel is red
  EXPECT_EQ(all[2], 0);
}
