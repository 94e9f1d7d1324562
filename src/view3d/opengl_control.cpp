/*
 * Runs the life of a rendering context and routes paints, sizes and mouse events to the handlers.
 * Paint and Resize both pass through initOpenGL, so whichever comes first creates the context. GL
 * work is bracketed by makeCurrent(true) and makeCurrent(false), which must balance because they
 * are counted. Property setters store their value even without a context. Paint requests go to the
 * host if there is one, unless they are being held.
 */
#include "view3d/opengl_control.h"

#include <GL/gl.h>

#include <stdexcept>

#include "platform/gl_headless.h"
#include "scene/gl_utils.h"

namespace {

// The surfaceless EGL context and its framebuffer. It has no front buffer, so nothing is
// swapped; release leaves no EGL context current, so that a Qt context is bound again by
// Qt itself before it draws.
class HeadlessGlBackend : public GlContextBackend {
public:
  explicit HeadlessGlBackend(std::unique_ptr<HeadlessGlContext> p_context)
      : f_context(std::move(p_context)) {}
  void bind() override { f_context->makeCurrent(); }
  void release() override { f_context->doneCurrent(); }
  bool doubleBuffered() const override { return false; }
  void swapBuffers() override {}
  void resize(int32_t p_width, int32_t p_height) override {
    if (p_width != f_context->width() || p_height != f_context->height())
      f_context->resize(p_width, p_height);
  }
  void* surfaceHandle() const override { return f_context.get(); }
  void* contextHandle() const override { return f_context->nativeContext(); }

private:
  std::unique_ptr<HeadlessGlContext> f_context;
};

}  // namespace

std::unique_ptr<GlContextBackend> CreateHeadlessGlBackend(TOpenGLControl& p_control) {
  auto context = std::make_unique<HeadlessGlContext>(p_control.Width(), p_control.Height());
  if (!context->ok()) throw std::runtime_error("OpenGL context: " + context->error());
  // Leaves nothing current, so that the first bind comes from the control's own count.
  context->doneCurrent();
  return std::make_unique<HeadlessGlBackend>(std::move(context));
}

TOpenGLControl::TOpenGLControl() : f_contextFactory(CreateHeadlessGlBackend) {}

// A derived class's members are already destroyed at this point, so an onOpenGLFree handler still
// set must not use them.
TOpenGLControl::~TOpenGLControl() { freeOpenGL(); }

void* TOpenGLControl::hdc() const { return f_hrc ? f_hrc->surfaceHandle() : nullptr; }
void* TOpenGLControl::hrc() const { return f_hrc ? f_hrc->contextHandle() : nullptr; }

// Only a crossing between 0 and 1 touches the backend. When Paint binds (0 to 1) and its handler
// calls SetLightOn, the count goes to 2 and back to 1 without a release, and the context stays
// current for the rest of the paint.
void TOpenGLControl::set_isCurrent(bool p_current) {
  const int32_t avant = f_current;
  f_current += p_current ? 1 : -1;
  if (!f_hrc) return;
  if (avant <= 0 && f_current > 0)
    f_hrc->bind();
  else if (avant > 0 && f_current <= 0)
    f_hrc->release();
}

void TOpenGLControl::initOpenGL() {
  if (f_initialise) return;
  if (!f_hrc) {
    f_hrc = f_contextFactory ? f_contextFactory(*this) : nullptr;
    if (!f_hrc) return;  // no context now; the next paint or size tries again
  }
  f_double_buffer = f_hrc->doubleBuffered();
  makeCurrent(true);
  // Lets a fragment at equal depth pass, so that something drawn later on the same surface shows;
  // GL's default, GL_LESS, would reject it.
  glDepthFunc(GL_LEQUAL);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glActiverLissage(f_SmoothOn, (f_smooth & smLine) != 0, (f_smooth & smPolygon) != 0);
  // Makes glColor set the material, so that drawing code can keep using plain colours under
  // lighting.
  glEnable(GL_COLOR_MATERIAL);
  if (f_LightOn)
    glEnable(GL_LIGHTING);
  else
    glDisable(GL_LIGHTING);
  glViewport(0, 0, f_width, f_height);
  glClearColor(0, 0, 0, 1);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (onOpenGLInit) onOpenGLInit(this, hdc(), hrc());
  makeCurrent(false);
  // Set after the handler: without a host, a Repaint made from onOpenGLInit is counted but does
  // not start a paint on a half-prepared context.
  f_initialise = true;
}

// The handler runs while the context is still bound, since GL objects can only be deleted there. A
// second call finds no context and does not run the handler again; a later Paint or Resize starts
// over with initOpenGL.
void TOpenGLControl::freeOpenGL() {
  if (f_hrc) {
    makeCurrent(true);
    if (onOpenGLFree) onOpenGLFree(this, hdc(), hrc());
    makeCurrent(false);
  }
  f_hrc.reset();
  f_initialise = false;
}

void TOpenGLControl::Paint() {
  if (onAvantPeindre) onAvantPeindre(this);
  initOpenGL();
  if (!f_initialise) return;
  // Counted only past the check above, so a paint that found no context leaves PaintCount
  // unchanged.
  ++f_paintCount;
  makeCurrent(true);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (onOpenGLPaint) onOpenGLPaint(this, hdc(), hrc());
  glFlush();
  if (f_double_buffer) f_hrc->swapBuffers();
  makeCurrent(false);
}

void TOpenGLControl::Resize(int32_t p_width, int32_t p_height) {
  // Stored before initOpenGL, because a context created there takes its size and viewport from
  // these fields. If none can be made yet, the size waits here for the next attempt.
  f_width = p_width;
  f_height = p_height;
  initOpenGL();
  if (!f_initialise) return;
  f_hrc->resize(p_width, p_height);
  makeCurrent(true);
  glViewport(0, 0, f_width, f_height);
  if (onOpenGLSize) onOpenGLSize(this, hdc(), hrc(), p_width, p_height);
  makeCurrent(false);
}

void TOpenGLControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (onMouseDown) onMouseDown(this, Button, Shift, X, Y);
}

void TOpenGLControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (onMouseMove) onMouseMove(this, Shift, X, Y);
}

void TOpenGLControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (onMouseUp) onMouseUp(this, Button, Shift, X, Y);
}

void TOpenGLControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TOpenGLControl::Invalidate() {
  ++f_demandesPeinture;
  if (f_peinturesSuspendues > 0) {
    f_peintureDemandee = true;
    return;
  }
  if (f_host)
    f_host->invalidate();
  else
    ++f_paintRequests;
}

// Headless, a repaint draws at once so that the matrices the next mouse step reads follow
// the camera.
void TOpenGLControl::Repaint() {
  ++f_demandesPeinture;
  if (f_peinturesSuspendues > 0) {
    f_peintureDemandee = true;
    return;
  }
  if (f_host) {
    f_host->repaint();
    return;
  }
  ++f_paintRequests;
  // Before the first paint or size there is nothing to redraw, and a repaint does not create the
  // context.
  if (f_initialise) Paint();
}

// Two holds and one Invalidate: the first release takes the count from 2 to 1 and answers false,
// the second reaches 0, answers true and clears the note. A call without a hold answers false and
// leaves the count at 0.
bool TOpenGLControl::ReprendrePeintures() {
  if (f_peinturesSuspendues <= 0 || --f_peinturesSuspendues > 0) return false;
  const bool demandee = f_peintureDemandee;
  f_peintureDemandee = false;
  return demandee;
}

// Rebuilding the context runs onOpenGLFree and then onOpenGLInit, so handlers must be able to make
// their GL objects again.
void TOpenGLControl::Setdouble_buffer(bool p_value) {
  if (p_value == f_double_buffer) return;
  f_double_buffer = p_value;
  if (!f_hrc) return;
  // The backend decides whether its surface has a back buffer; a new context reads it again.
  freeOpenGL();
  initOpenGL();
}

// Needs the context current; both callers bind it first.
void TOpenGLControl::appliquerSmooth() {
  if ((f_smooth & smLine) != 0)
    glEnable(GL_LINE_SMOOTH);
  else
    glDisable(GL_LINE_SMOOTH);
  if ((f_smooth & smPolygon) != 0)
    glEnable(GL_POLYGON_SMOOTH);
  else
    glDisable(GL_POLYGON_SMOOTH);
}

void TOpenGLControl::SetSmooth(TSmoothDefinition p_value) {
  f_smooth = p_value;
  if (!f_hrc || !f_SmoothOn) return;
  makeCurrent(true);
  appliquerSmooth();
  makeCurrent(false);
  Repaint();
}

// Smoothing writes edge coverage into alpha, which shows only with blending. Switching off
// therefore just disables GL_BLEND and leaves the line and polygon flags as they were.
void TOpenGLControl::SetSmoothOn(bool p_value) {
  f_SmoothOn = p_value;
  if (!f_hrc) return;
  makeCurrent(true);
  if (f_SmoothOn) appliquerSmooth();  // as the Smooth setter, which acts only while on
  if (f_SmoothOn)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
  makeCurrent(false);
  Repaint();
}

// Depth testing and face culling follow the lighting here: once it is switched off, drawing order
// decides what is on top and back faces show.
void TOpenGLControl::SetLightOn(bool p_value) {
  if (p_value == f_LightOn) return;
  f_LightOn = p_value;
  if (!f_hrc) return;
  makeCurrent(true);
  if (f_LightOn) {
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
  }
  makeCurrent(false);
  Repaint();
}
