#pragma once
// The window control every 3D view draws on. It owns one rendering context, created lazily
// at the first paint or size and released at destruction; painting, initialisation,
// release and resizing go to handlers. The context comes from a backend: on screen the Qt
// widget hosting the control supplies its own, headless (tests, batch pictures) the
// control makes a surfaceless EGL context with a framebuffer of its size. The window
// system reaches the control through plain methods (Paint, Resize, MouseDown ...), so the
// control runs without any window.

#include <cstdint>
#include <functional>
#include <memory>

class TOpenGLControl;

enum TMouseButton : uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// Keys and buttons held, one bit each.
using TShiftState = uint16_t;
enum TShiftStateBit : TShiftState {
  ssShift = 1u << 0, ssAlt = 1u << 1, ssCtrl = 1u << 2, ssLeft = 1u << 3, ssRight = 1u << 4,
  ssMiddle = 1u << 5, ssDouble = 1u << 6
};

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Which primitives are anti-aliased: a set of bits.
using TSmoothDefinition = uint8_t;
enum TSmoothElement : TSmoothDefinition { smLine = 1u << 0, smPolygon = 1u << 1 };

using TNotifyEvent = std::function<void(TOpenGLControl* Sender)>;
using TMouseEvent = std::function<void(TOpenGLControl* Sender, TMouseButton Button,
                                       TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = std::function<void(TOpenGLControl* Sender, TShiftState Shift, int32_t X,
                                           int32_t Y)>;
// p_dc: the drawing surface, p_hrc: the rendering context (opaque handles).
using TOpenGlPaintEvent = std::function<void(TOpenGLControl* Sender, void* p_dc, void* p_hrc)>;
using TOpenGlSizeEvent = std::function<void(TOpenGLControl* Sender, void* p_dc, void* p_hrc,
                                            int32_t p_width, int32_t p_height)>;

// A rendering context and the surface it draws to.
class GlContextBackend {
public:
  virtual ~GlContextBackend() = default;
  virtual void bind() = 0;     // current on this thread, drawing to the control's surface
  virtual void release() = 0;  // no context current any more
  virtual bool doubleBuffered() const = 0;
  virtual void swapBuffers() = 0;
  // The control's client area changed.
  virtual void resize(int32_t p_width, int32_t p_height) = 0;
  virtual void* surfaceHandle() const = 0;
  virtual void* contextHandle() const = 0;
};

// Makes the backend of a control. None means the surface cannot take a context now (the
// control stays uninitialised and tries again later); an exception means the context
// could not be created.
using GlContextFactory = std::function<std::unique_ptr<GlContextBackend>(TOpenGLControl&)>;

// What the window system does for a control. Without a host (headless) the paint requests
// are only counted and the cursor calls do nothing.
class ControlHost {
public:
  virtual ~ControlHost() = default;
  virtual void invalidate() = 0;  // paint later
  virtual void repaint() = 0;     // paint now
  virtual void hideCursor() = 0;
  virtual void restoreCursor() = 0;
  // Client coordinates of the control.
  virtual void moveCursor(int32_t x, int32_t y) = 0;
};

// Makes the surfaceless EGL backend, of the control's size.
std::unique_ptr<GlContextBackend> CreateHeadlessGlBackend(TOpenGLControl& p_control);

class TOpenGLControl {
public:
  TOpenGLControl();
  virtual ~TOpenGLControl();
  TOpenGLControl(const TOpenGLControl&) = delete;
  TOpenGLControl& operator=(const TOpenGLControl&) = delete;

  // ---- Window system entry points
  // Initialises when needed, clears the colour, depth and stencil buffers and calls
  // onOpenGLPaint with the context current. Raises when the context cannot be created.
  void Paint();
  // The client area's new size (the size message).
  void Resize(int32_t p_width, int32_t p_height);
  // The mouse as the window system reports it, in client coordinates.
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void DblClick();

  void SetContextFactory(GlContextFactory p_factory) { f_contextFactory = std::move(p_factory); }
  void SetHost(ControlHost* p_host) { f_host = p_host; }
  ControlHost* Host() const { return f_host; }

  int32_t Width() const { return f_width; }
  int32_t Height() const { return f_height; }

  // ---- Properties
  TSmoothDefinition Smooth() const { return f_smooth; }
  void SetSmooth(TSmoothDefinition p_value);
  bool double_buffer() const { return f_double_buffer; }
  void Setdouble_buffer(bool p_value);
  bool SmoothOn() const { return f_SmoothOn; }
  void SetSmoothOn(bool p_value);
  bool LightOn() const { return f_LightOn; }
  void SetLightOn(bool p_value);
  TAlign align = alNone;
  bool visible = true;

  void* hdc() const;
  void* hrc() const;
  // Counted: nested pairs bind and release the context once, on the outermost pair.
  void makeCurrent(bool p_current) { set_isCurrent(p_current); }
  bool get_isCurrent() const { return f_current > 0; }
  void set_isCurrent(bool p_current);
  bool initialise() const { return f_initialise; }

  // The inherited mouse events and the GL events.
  TMouseEvent onMouseDown;
  TMouseEvent onMouseUp;
  TMouseMoveEvent onMouseMove;
  TNotifyEvent OnDblClick;
  TOpenGlPaintEvent onOpenGLPaint;
  TOpenGlPaintEvent onOpenGLInit;
  TOpenGlPaintEvent onOpenGLFree;
  TOpenGlSizeEvent onOpenGLSize;

  void Invalidate();
  void Repaint();
  // Paint requests seen without a host.
  int32_t PaintRequests() const { return f_paintRequests; }
  // Paints that drew, context there.
  int32_t PaintCount() const { return f_paintCount; }
  // Every Invalidate and Repaint call, held or not: a drawer tells by it whether anything
  // but its own requests asked for a paint.
  uint64_t DemandesPeinture() const { return f_demandesPeinture; }
  // Nested: while held, Invalidate and Repaint only note that a paint is wanted. The last
  // release answers whether one was; the holder then asks for it once.
  void SuspendrePeintures() { ++f_peinturesSuspendues; }
  bool ReprendrePeintures();
  bool PeinturesSuspendues() const { return f_peinturesSuspendues > 0; }
  // Runs at the start of every paint, before the context is made current.
  TNotifyEvent onAvantPeindre;

  // Creates the context once; does nothing when initialised. Raises when the backend
  // cannot create the context.
  void initOpenGL();
  // Calls onOpenGLFree with the context current, then drops the context. The host calls it
  // when its own context goes away.
  void freeOpenGL();

private:
  std::unique_ptr<GlContextBackend> f_hrc;
  bool f_initialise = false;
  int32_t f_current = 0;
  TSmoothDefinition f_smooth = 0;
  bool f_double_buffer = false;
  bool f_SmoothOn = false;
  bool f_LightOn = false;
  int32_t f_width = 100;
  int32_t f_height = 100;
  GlContextFactory f_contextFactory;
  ControlHost* f_host = nullptr;
  int32_t f_paintRequests = 0;
  int32_t f_paintCount = 0;
  uint64_t f_demandesPeinture = 0;
  int32_t f_peinturesSuspendues = 0;
  bool f_peintureDemandee = false;

  void appliquerSmooth();
};
