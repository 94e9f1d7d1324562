/*
 * Checks when the GL control creates, binds, swaps and drops its context, how it passes on paint,
 * size and mouse calls, and which GL states its light and smoothing switches change. The tests
 * that count calls give the control a factory whose fake contexts add to a shared Compteurs. The
 * tests that read GL states or pixels set no factory and draw into the default headless surface. A
 * first Resize or Paint must come before them, because it is what creates the context, and GL
 * queries are made only while the context is current.
 */
#include "view3d/opengl_control.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "view3d_fixture.h"

namespace opengl_control_test {

using namespace view3dtest;

namespace {

// A context that only counts what the control asks of it.
struct Compteurs {
  int32_t binds = 0, releases = 0, swaps = 0, creations = 0;
};

// The counts live outside the fake because the control owns it and may destroy it and ask for
// another. The reference lets the totals run on across contexts.
class FauxContexte : public GlContextBackend {
public:
  FauxContexte(Compteurs& c, bool p_double) : f_c(c), f_double(p_double) {}
  void bind() override { ++f_c.binds; }
  void release() override { ++f_c.releases; }
  bool doubleBuffered() const override { return f_double; }
  void swapBuffers() override { ++f_c.swaps; }
  void resize(int32_t, int32_t) override {}
  void* surfaceHandle() const override { return nullptr; }
  void* contextHandle() const override { return nullptr; }

private:
  Compteurs& f_c;
  bool f_double;
};

// The returned factory keeps a reference to c, so the counters must outlive the control that holds
// it. The tests declare them before the control for this reason.
GlContextFactory FabriqueFausse(Compteurs& c, bool p_double = true) {
  return [&c, p_double](TOpenGLControl&) {
    ++c.creations;
    return std::make_unique<FauxContexte>(c, p_double);
  };
}

}  // namespace

TEST(TOpenGLControl, NestedMakeCurrentBindsAndReleasesOnce) {
  Compteurs c;
  TOpenGLControl control;
  control.SetContextFactory(FabriqueFausse(c));
  control.Resize(50, 40);
  ASSERT_TRUE(control.initialise());
  // Initialising already bound and released the context once. Clearing the counters leaves only
  // the nested pairs below to count.
  c = Compteurs{};

  control.makeCurrent(true);
  control.makeCurrent(true);
  EXPECT_TRUE(control.get_isCurrent());
  // Two calls with true need two with false: the first only lowers the depth from 2 to 1, and the
  // context stays current until the second.
  control.makeCurrent(false);
  EXPECT_TRUE(control.get_isCurrent());
  control.makeCurrent(false);
  EXPECT_FALSE(control.get_isCurrent());
  EXPECT_EQ(c.binds, 1);
  EXPECT_EQ(c.releases, 1);
}

TEST(TOpenGLControl, StartsUninitialisedWithItsDefaults) {
  Compteurs c;
  TOpenGLControl control;
  control.SetContextFactory(FabriqueFausse(c));
  EXPECT_EQ(control.Width(), 100);
  EXPECT_EQ(control.Height(), 100);
  EXPECT_FALSE(control.initialise());
  EXPECT_EQ(control.Smooth(), 0);
  // The factory would give a double-buffered context, but none exists yet, so the control reports
  // false.
  EXPECT_FALSE(control.double_buffer());
  EXPECT_FALSE(control.SmoothOn());
  EXPECT_FALSE(control.LightOn());
  EXPECT_EQ(c.creations, 0);  // nothing until the first paint or size
}

TEST(TOpenGLControl, PaintsWithinOnePairAndSwapsOnlyADoubleBufferedContext) {
  for (const bool doubleTampon : {true, false}) {
    SCOPED_TRACE(doubleTampon);
    Compteurs c;
    TOpenGLControl control;
    control.SetContextFactory(FabriqueFausse(c, doubleTampon));
    int32_t peintures = 0;
    control.onOpenGLPaint = [&](TOpenGLControl*, void*, void*) {
      ++peintures;
      EXPECT_TRUE(control.get_isCurrent());
    };
    control.Paint();
    control.Paint();
    EXPECT_EQ(c.creations, 1);
    EXPECT_EQ(control.double_buffer(), doubleTampon);
    EXPECT_EQ(peintures, 2);
    // Two paints give two swaps, or none when the context has a single buffer.
    EXPECT_EQ(c.swaps, doubleTampon ? 2 : 0);
    EXPECT_EQ(c.binds, 3);  // the init, then each paint
    EXPECT_EQ(c.releases, 3);
  }
}

TEST(TOpenGLControl, ASurfaceWithoutContextLeavesItUninitialisedUntilTheNextPaint) {
  Compteurs c;
  bool pret = false;
  int32_t inits = 0;
  TOpenGLControl control;
  control.SetContextFactory([&](TOpenGLControl& ctl) -> std::unique_ptr<GlContextBackend> {
    // Returning null means "not ready yet" and is no error: the control stays uninitialised, calls
    // no init handler, and asks the factory again at the next paint.
    if (!pret) return nullptr;
    return FabriqueFausse(c)(ctl);
  });
  control.onOpenGLInit = [&](TOpenGLControl*, void*, void*) { ++inits; };
  control.Paint();
  EXPECT_FALSE(control.initialise());
  EXPECT_EQ(inits, 0);
  pret = true;
  control.Paint();
  EXPECT_TRUE(control.initialise());
  EXPECT_EQ(inits, 1);
}

TEST(TOpenGLControl, AFailingContextCreationRaisesToThePaintCaller) {
  TOpenGLControl control;
  control.SetContextFactory(
      [](TOpenGLControl&) -> std::unique_ptr<GlContextBackend> { throw std::runtime_error("no GL"); });
  // The exception passes through the control to the caller. It leaves the control uninitialised,
  // so the Resize below tries to create a context again and throws in its turn.
  EXPECT_THROW(control.Paint(), std::runtime_error);
  EXPECT_FALSE(control.initialise());
  EXPECT_THROW(control.Resize(10, 10), std::runtime_error);
}

TEST(TOpenGLControl, SizeSetsTheViewportAndCallsTheSizeHandler) {
  TOpenGLControl control;
  int32_t largeur = 0, hauteur = 0;
  GLint viewport[4] = {0, 0, 0, 0};
  control.onOpenGLSize = [&](TOpenGLControl*, void*, void*, int32_t w, int32_t h) {
    largeur = w;
    hauteur = h;
    // Read inside the handler, where the context is current. It also shows that the viewport is
    // set before the handler runs, so a handler may replace it.
    glGetIntegerv(GL_VIEWPORT, viewport);
  };
  control.Resize(64, 30);
  ASSERT_TRUE(control.initialise());
  EXPECT_EQ(largeur, 64);
  EXPECT_EQ(hauteur, 30);
  EXPECT_EQ(viewport[2], 64);
  EXPECT_EQ(viewport[3], 30);
  EXPECT_FALSE(control.double_buffer());  // the headless surface has no back buffer
}

TEST(TOpenGLControl, LightOnSwitchesLightingDepthTestAndCulling) {
  TOpenGLControl control;
  control.Resize(16, 16);
  ASSERT_TRUE(control.initialise());
  // Reads the three switches within its own makeCurrent pair, since glIsEnabled needs a current
  // context and the control holds none between calls.
  auto etats = [&] {
    control.makeCurrent(true);
    const bool r[3] = {glIsEnabled(GL_LIGHTING) == GL_TRUE, glIsEnabled(GL_DEPTH_TEST) == GL_TRUE,
                       glIsEnabled(GL_CULL_FACE) == GL_TRUE};
    control.makeCurrent(false);
    return std::array<bool, 3>{r[0], r[1], r[2]};
  };
  control.SetLightOn(true);
  EXPECT_EQ(etats(), (std::array<bool, 3>{true, true, true}));
  control.SetLightOn(false);
  EXPECT_EQ(etats(), (std::array<bool, 3>{false, false, false}));
}

TEST(TOpenGLControl, SmoothLinesEnableLineSmoothingAndBlendingOnly) {
  TOpenGLControl control;
  control.Resize(16, 16);
  ASSERT_TRUE(control.initialise());
  // SetSmooth chooses what is smoothed and SetSmoothOn applies it. The polygon check below shows
  // that choosing lines leaves the rest alone.
  control.SetSmooth(smLine);
  control.SetSmoothOn(true);
  control.makeCurrent(true);
  EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_SMOOTH));
  control.makeCurrent(false);
  control.SetSmoothOn(false);
  control.makeCurrent(true);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  control.makeCurrent(false);
}

TEST(TOpenGLControl, AChangeOfDoubleBufferRecreatesTheContext) {
  Compteurs c;
  int32_t liberations = 0;
  TOpenGLControl control;
  control.SetContextFactory(FabriqueFausse(c, /*p_double=*/false));
  control.onOpenGLFree = [&](TOpenGLControl*, void*, void*) { ++liberations; };
  control.Paint();
  // The new setting drops the old context, with one call of the free handler, and creates another
  // at once without waiting for a paint: 2 creations in all.
  control.Setdouble_buffer(true);
  EXPECT_EQ(liberations, 1);
  EXPECT_EQ(c.creations, 2);
  EXPECT_TRUE(control.initialise());
  EXPECT_FALSE(control.double_buffer());  // the context decides
}

TEST(TOpenGLControl, HeadlessRendersItsClearColourIntoTheSurface) {
  TOpenGLControl control;
  control.Resize(32, 24);
  control.onOpenGLPaint = [](TOpenGLControl*, void*, void*) {
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  };
  control.Paint();
  // The last column and row of the 32 × 24 surface, so the clear reached its far corner. The value
  // is read as RGBA: green and alpha full, red and blue zero.
  EXPECT_EQ(PixelControle(control, 31, 23), 0x00FF00FFu);
  EXPECT_FALSE(control.get_isCurrent());
  // Released after the frame, so that another context (Qt's) is bound again by its owner.
  EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

TEST(TOpenGLControl, MouseEntryPointsReachTheEvents) {
  TOpenGLControl control;
  std::vector<std::string> vus;
  control.onMouseDown = [&](TOpenGLControl*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
    vus.push_back("down " + std::to_string(b) + " " + std::to_string(s) + " " +
                  std::to_string(x) + "," + std::to_string(y));
  };
  control.onMouseMove = [&](TOpenGLControl*, TShiftState, int32_t x, int32_t y) {
    vus.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  };
  control.onMouseUp = [&](TOpenGLControl*, TMouseButton, TShiftState, int32_t, int32_t) {
    vus.push_back("up");
  };
  control.OnDblClick = [&](TOpenGLControl*) { vus.push_back("double"); };
  control.MouseDown(mbRight, ssRight | ssCtrl, 3, 4);
  control.MouseMove(ssRight, 5, 6);
  control.MouseUp(mbRight, 0, 5, 6);
  control.DblClick();
  // The button and the shift state print as numbers: mbRight is 1 and ssRight with ssCtrl is 20.
  // Renumbering those constants changes this string.
  EXPECT_EQ(vus, (std::vector<std::string>{"down 1 20 3,4", "move 5,6", "up", "double"}));
}

}  // namespace opengl_control_test
