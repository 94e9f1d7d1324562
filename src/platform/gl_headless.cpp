#include "platform/gl_headless.h"

#include <algorithm>
#include <mutex>

#define EGL_EGLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

namespace {

// Every context shares the one surfaceless display, initialised on first use and kept for
// the life of the process: terminating it would invalidate the other contexts, and
// initialising it again costs a driver load each time.
std::mutex g_displayMutex;
EGLDisplay g_display = EGL_NO_DISPLAY;

EGLDisplay AcquireDisplay(std::string& p_error) {
  std::lock_guard<std::mutex> lock(g_displayMutex);
  if (g_display != EGL_NO_DISPLAY) return g_display;
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    p_error = "eglGetPlatformDisplayEXT is missing";
    return EGL_NO_DISPLAY;
  }
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    p_error = "no surfaceless EGL display";
    return EGL_NO_DISPLAY;
  }
  g_display = display;
  return g_display;
}

}  // namespace

struct HeadlessGlContext::Impl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint fbo = 0, color = 0, depth = 0;
};

HeadlessGlContext::HeadlessGlContext(int32_t p_width, int32_t p_height)
    : impl_(new Impl), width_(std::max(p_width, 0)), height_(std::max(p_height, 0)) {
  impl_->display = AcquireDisplay(error_);
  if (impl_->display == EGL_NO_DISPLAY) return;
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error_ = "EGL cannot bind the OpenGL API";
    return;
  }
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  eglChooseConfig(impl_->display, configAttribs, &config, 1, &count);
  // The surfaceless platform may offer no config; a config-less context still works.
  impl_->context = eglCreateContext(impl_->display, count > 0 ? config : EGL_NO_CONFIG_KHR,
                                    EGL_NO_CONTEXT, nullptr);
  if (impl_->context == EGL_NO_CONTEXT) {
    error_ = "eglCreateContext failed";
    return;
  }
  if (!eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context)) {
    error_ = "eglMakeCurrent failed";
    return;
  }
  glGenFramebuffers(1, &impl_->fbo);
  glGenRenderbuffers(1, &impl_->color);
  glGenRenderbuffers(1, &impl_->depth);
  ok_ = allocateStorage();
}

HeadlessGlContext::~HeadlessGlContext() {
  if (impl_->context != EGL_NO_CONTEXT) {
    if (eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context) &&
        impl_->fbo) {
      glDeleteFramebuffers(1, &impl_->fbo);
      glDeleteRenderbuffers(1, &impl_->color);
      glDeleteRenderbuffers(1, &impl_->depth);
    }
    eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(impl_->display, impl_->context);
  }
}

bool HeadlessGlContext::allocateStorage() {
  const GLsizei w = std::max(width_, 1), h = std::max(height_, 1);
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
  glBindRenderbuffer(GL_RENDERBUFFER, impl_->color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, impl_->color);
  glBindRenderbuffer(GL_RENDERBUFFER, impl_->depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, impl_->depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error_ = "framebuffer incomplete";
    return false;
  }
  glViewport(0, 0, width_, height_);
  return true;
}

bool HeadlessGlContext::makeCurrent() {
  if (impl_->context == EGL_NO_CONTEXT) return false;
  if (!eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context)) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
  return true;
}

void HeadlessGlContext::doneCurrent() {
  if (impl_->display != EGL_NO_DISPLAY)
    eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool HeadlessGlContext::resize(int32_t p_width, int32_t p_height) {
  if (!makeCurrent()) return false;
  width_ = std::max(p_width, 0);
  height_ = std::max(p_height, 0);
  ok_ = allocateStorage();
  return ok_;
}

void* HeadlessGlContext::nativeContext() const { return impl_->context; }

std::vector<uint8_t> HeadlessGlContext::readPixels() const {
  std::vector<uint8_t> bytes(size_t(width_) * size_t(height_) * 4);
  if (!ok_ || bytes.empty()) return bytes;
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  return bytes;
}

uint32_t HeadlessGlContext::pixel(int32_t x, int32_t y) const {
  uint8_t p[4] = {0, 0, 0, 0};
  if (ok_) {
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  }
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
