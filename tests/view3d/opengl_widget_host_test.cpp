/*
 * Checks the surface format that the Qt host requests. No widget is created, as formatVue is
 * static, and the context Qt finally gives may differ from the request.
 */
#include "view3d/opengl_widget_host.h"

#include <QSurfaceFormat>
#include <gtest/gtest.h>

namespace opengl_widget_host_test {

TEST(TOpenGLWidgetHost, AsksForACompatibilityContextWithDepthAndStencil) {
  const QSurfaceFormat f = TOpenGLWidgetHost::formatVue();
  EXPECT_EQ(f.profile(), QSurfaceFormat::CompatibilityProfile);
  EXPECT_EQ(f.renderableType(), QSurfaceFormat::OpenGL);
  EXPECT_EQ(f.depthBufferSize(), 24);
  EXPECT_EQ(f.stencilBufferSize(), 8);
  EXPECT_EQ(f.swapBehavior(), QSurfaceFormat::DoubleBuffer);
}

}  // namespace opengl_widget_host_test
