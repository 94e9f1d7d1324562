/*
 * Connects a Qt widget to the control in both directions. The constructor installs the widget as
 * host and as source of the context; Qt's size and paint callbacks then call the control, which
 * asks the factory for a backend once the widget has a valid context. Calls into the control from
 * Qt events run inside auBordDeLaFenetre. The destructor undoes the installation in a fixed order,
 * leaving the control usable headless.
 */
#include "view3d/opengl_widget_host.h"

#include <QCursor>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <cmath>
#include <exception>

#include "platform/dialogs.h"

// The widget's own context. Inside Qt's GL callbacks Qt binds and releases it itself, so
// the control's release is left to Qt there.
class QtWidgetGlBackend : public GlContextBackend {
public:
  // Holds a plain reference, so the backend must be dropped before the widget; the widget's
  // destructor does so through freeOpenGL.
  explicit QtWidgetGlBackend(TOpenGLWidgetHost& p_widget) : f_widget(p_widget) {}
  void bind() override { f_widget.makeCurrent(); }
  void release() override {
    // Outside the callbacks, for instance when SetLightOn is called from a menu, nobody else would
    // release the context.
    if (!f_widget.f_dansRendu) f_widget.doneCurrent();
  }
  bool doubleBuffered() const override { return true; }
  void swapBuffers() override {}  // Qt composes and swaps after paintGL
  void resize(int32_t, int32_t) override {}
  void* surfaceHandle() const override { return &f_widget; }
  void* contextHandle() const override { return f_widget.context(); }

private:
  TOpenGLWidgetHost& f_widget;
};

namespace {

// Qt's buttons() gives the state after the event: pressing left with Shift yields ssShift and
// ssLeft, 1 + 8 = 9, while releasing it yields 1. The button that changed comes from Bouton
// instead.
TShiftState EtatTouches(const QMouseEvent& e) {
  TShiftState s = 0;
  const Qt::KeyboardModifiers m = e.modifiers();
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  const Qt::MouseButtons b = e.buttons();
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

TMouseButton Bouton(const QMouseEvent& e) {
  switch (e.button()) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
  }
}

// Rounds to the nearest pixel, halves to the even one in the default rounding mode: 10.5 gives 10
// and 11.5 gives 12.
int32_t ArrondiPixel(double v) { return int32_t(std::lrint(v)); }

}  // namespace

TOpenGLWidgetHost::TOpenGLWidgetHost(TOpenGLControl& p_control, QWidget* p_parent)
    : QOpenGLWidget(p_parent), f_control(p_control) {
  // Must be set before Qt creates the widget's context, which happens when it is first shown.
  setFormat(formatVue());
  // Without tracking, Qt reports moves only while a button is down.
  setMouseTracking(true);
  // A context the control made before it was hosted (headless) gives way to the widget's.
  f_control.freeOpenGL();
  f_control.SetContextFactory(
      [this](TOpenGLControl&) -> std::unique_ptr<GlContextBackend> {
        if (!context() || !context()->isValid()) return nullptr;  // not yet: try again later
        return std::make_unique<QtWidgetGlBackend>(*this);
      });
  f_control.SetHost(this);
}

TOpenGLWidgetHost::~TOpenGLWidgetHost() {
  // The base class destroys the context after this destructor: its signal must not reach us.
  if (context()) disconnect(context(), nullptr, this, nullptr);
  // Done while the widget can still make its context current, so that onOpenGLFree can delete GL
  // objects. The wrapper also matters because an exception leaving a destructor ends the program.
  auBordDeLaFenetre([this] { f_control.freeOpenGL(); });
  f_control.SetHost(nullptr);
  // The previous factory captured this widget and would be called on a destroyed object at the
  // control's next paint.
  f_control.SetContextFactory(CreateHeadlessGlBackend);
}

QSurfaceFormat TOpenGLWidgetHost::formatVue() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  // The views draw with glBegin, the matrix stack and GL lights, which a core profile does not
  // have.
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  return format;
}

// Qt's event loop is not made for exceptions passing through it. As the error is shown and
// swallowed here, the callers go on to their next line, which is how f_dansRendu gets reset after
// a failed paint.
template <typename F>
void TOpenGLWidgetHost::auBordDeLaFenetre(F&& p_action) {
  try {
    p_action();
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}

void TOpenGLWidgetHost::initializeGL() {
  // Qt may give the widget a new context: the control's old one is gone with it.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
    auBordDeLaFenetre([this] { f_control.freeOpenGL(); });
  }, Qt::UniqueConnection);
}

void TOpenGLWidgetHost::resizeGL(int w, int h) {
  // Tells the backend to leave the release to Qt, which still needs the context after this
  // callback.
  f_dansRendu = true;
  auBordDeLaFenetre([&] { f_control.Resize(w, h); });
  f_dansRendu = false;
}

void TOpenGLWidgetHost::paintGL() {
  f_dansRendu = true;
  auBordDeLaFenetre([&] { f_control.Paint(); });
  f_dansRendu = false;
}

void TOpenGLWidgetHost::mousePressEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  auBordDeLaFenetre([&] {
    f_control.MouseDown(Bouton(*event), EtatTouches(*event), ArrondiPixel(p.x()), ArrondiPixel(p.y()));
  });
}

void TOpenGLWidgetHost::mouseMoveEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  auBordDeLaFenetre(
      [&] { f_control.MouseMove(EtatTouches(*event), ArrondiPixel(p.x()), ArrondiPixel(p.y())); });
}

void TOpenGLWidgetHost::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  auBordDeLaFenetre([&] {
    f_control.MouseUp(Bouton(*event), EtatTouches(*event), ArrondiPixel(p.x()), ArrondiPixel(p.y()));
  });
}

// Qt sends this in place of the second press, so the control sees MouseDown, MouseUp, DblClick,
// MouseUp. The base version, not called here, would add a press.
void TOpenGLWidgetHost::mouseDoubleClickEvent(QMouseEvent*) {
  auBordDeLaFenetre([&] { f_control.DblClick(); });
}

// Qt merges several updates into one later paintGL.
void TOpenGLWidgetHost::invalidate() { update(); }
// The class name is needed: a bare repaint() would call this same method without end.
void TOpenGLWidgetHost::repaint() { QOpenGLWidget::repaint(); }
void TOpenGLWidgetHost::hideCursor() { setCursor(Qt::BlankCursor); }
void TOpenGLWidgetHost::restoreCursor() { unsetCursor(); }
void TOpenGLWidgetHost::moveCursor(int32_t x, int32_t y) { QCursor::setPos(mapToGlobal(QPoint(x, y))); }
