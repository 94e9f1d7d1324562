#pragma once
// The on-screen window of a view control: a QOpenGLWidget with a compatibility-profile
// context (24 depth bits, 8 stencil bits, double-buffered, Qt swaps). It hands its
// context, size, paints and mouse to the control and turns the control's paint and cursor
// requests into Qt calls. Exceptions of the control stop here and are shown.

#include <QOpenGLWidget>

#include "view3d/opengl_control.h"

class TOpenGLWidgetHost : public QOpenGLWidget, private ControlHost {
public:
  // The control is not owned and must outlive the widget.
  explicit TOpenGLWidgetHost(TOpenGLControl& p_control, QWidget* p_parent = nullptr);
  ~TOpenGLWidgetHost() override;

  TOpenGLControl& control() { return f_control; }
  // The surface format the control asks for.
  static QSurfaceFormat formatVue();

protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  TOpenGLControl& f_control;
  bool f_dansRendu = false;  // inside initializeGL, resizeGL or paintGL

  void invalidate() override;
  void repaint() override;
  void hideCursor() override;
  void restoreCursor() override;
  void moveCursor(int32_t x, int32_t y) override;

  friend class QtWidgetGlBackend;
  template <typename F>
  void auBordDeLaFenetre(F&& p_action);
};
