#include "platform/gl_headless.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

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

// Contexts of closed views wait here for the next view: a new context makes the software
// driver build its shader programs again, which costs more than a paint of a small scene.
// Guarded by g_displayMutex; kept, like the display, for the life of the process.
constexpr size_t kContextesEnReserve = 4;
std::vector<EGLContext> g_reserve;
// Names of textures, display lists and buffers a view may have left behind, freed before
// the context waits (a new context has none).
constexpr GLuint kNomsLiberes = 4096;

EGLContext PrendreContexteEnReserve() {
  std::lock_guard<std::mutex> lock(g_displayMutex);
  if (g_reserve.empty()) return EGL_NO_CONTEXT;
  EGLContext c = g_reserve.back();
  g_reserve.pop_back();
  return c;
}

// The state of a new context, saved on the attribute stacks when the context is made;
// restoring it gives back a context as new.
void GarderEtatInitial() {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
}

// A sample of the state that views change most, as a new context has it: a context whose
// restored state differs (its view unbalanced the attribute stacks) is not kept.
std::vector<float> EtatTemoin() {
  std::vector<float> v;
  for (GLenum e : {GL_LIGHTING, GL_LIGHT0, GL_LIGHT1, GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_TEXTURE_2D,
                   GL_COLOR_MATERIAL, GL_NORMALIZE, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_POLYGON_OFFSET_FILL,
                   GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_FOG, GL_ALPHA_TEST, GL_LINE_STIPPLE, GL_CLIP_PLANE0})
    v.push_back(glIsEnabled(e) ? 1.0f : 0.0f);
  for (GLenum q : {GL_COLOR_CLEAR_VALUE, GL_DEPTH_FUNC, GL_BLEND_SRC, GL_BLEND_DST, GL_SHADE_MODEL, GL_LINE_WIDTH,
                   GL_POINT_SIZE, GL_POLYGON_MODE, GL_MATRIX_MODE, GL_LIST_BASE, GL_UNPACK_ALIGNMENT,
                   GL_PACK_ALIGNMENT, GL_TEXTURE_BINDING_2D}) {
    float f[4] = {};
    glGetFloatv(q, f);
    v.insert(v.end(), f, f + 4);
  }
  return v;
}
std::vector<float> g_etatNeuf;  // guarded by g_displayMutex, taken from the first new context

// With the context current: puts it back as new, or false when the view unbalanced the
// attribute stacks below the saved state (the context is then dropped).
bool RemettreEtatInitial() {
  glRenderMode(GL_RENDER);
  GLint unites = 1;
  glGetIntegerv(GL_MAX_TEXTURE_COORDS, &unites);
  auto viderPile = [](GLenum p_mode, GLenum p_profondeur) {
    glMatrixMode(p_mode);
    GLint profondeur = 1;
    glGetIntegerv(p_profondeur, &profondeur);
    for (; profondeur > 1; --profondeur) glPopMatrix();
    glLoadIdentity();
  };
  for (GLint u = 0; u < std::max(unites, 1); ++u) {
    glActiveTexture(GLenum(GL_TEXTURE0 + u));
    viderPile(GL_TEXTURE, GL_TEXTURE_STACK_DEPTH);
  }
  glActiveTexture(GL_TEXTURE0);
  viderPile(GL_PROJECTION, GL_PROJECTION_STACK_DEPTH);
  viderPile(GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH);
  glUseProgram(0);
  glBindVertexArray(0);
  for (GLenum cible : {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER, GL_PIXEL_PACK_BUFFER, GL_PIXEL_UNPACK_BUFFER})
    glBindBuffer(cible, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  std::vector<GLuint> noms(kNomsLiberes);
  for (GLuint i = 0; i < kNomsLiberes; ++i) noms[i] = i + 1;
  glDeleteTextures(GLsizei(kNomsLiberes), noms.data());
  glDeleteBuffers(GLsizei(kNomsLiberes), noms.data());
  glDeleteLists(1, GLsizei(kNomsLiberes));
  GLint attributs = 0, attributsClient = 0;
  glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attributs);
  glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &attributsClient);
  if (attributs < 1 || attributsClient < 1) return false;
  for (; attributs > 0; --attributs) glPopAttrib();
  for (; attributsClient > 0; --attributsClient) glPopClientAttrib();
  // The current values are set again by hand: the software driver keeps its own copy of
  // them beside the one the attribute stack restores.
  glColor4f(1, 1, 1, 1);
  glNormal3f(0, 0, 1);
  for (GLint u = 0; u < std::max(unites, 1); ++u) glMultiTexCoord4f(GLenum(GL_TEXTURE0 + u), 0, 0, 0, 1);
  glEdgeFlag(GL_TRUE);
  glWindowPos2f(0, 0);
  const std::vector<float> etat = EtatTemoin();
  {
    std::lock_guard<std::mutex> lock(g_displayMutex);
    if (etat != g_etatNeuf) return false;
  }
  GarderEtatInitial();
  glFinish();
  for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
  }
  return true;
}

// At exit: the reserved contexts go, so that the software driver's worker threads for them
// end before the process does (a leak checker stopping the process at exit must not find
// them running). The display stays: terminating it unloads the driver, whose own
// allocations a leak checker could then no longer name.
void LibererContextesEnReserve() {
  std::lock_guard<std::mutex> lock(g_displayMutex);
  if (g_display == EGL_NO_DISPLAY) return;
  eglMakeCurrent(g_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  for (EGLContext c : g_reserve) eglDestroyContext(g_display, c);
  g_reserve.clear();
  eglReleaseThread();
}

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
  static const bool s_liberationPrevue = (std::atexit(LibererContextesEnReserve), true);
  (void)s_liberationPrevue;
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
  impl_->context = PrendreContexteEnReserve();
  const bool nouveau = impl_->context == EGL_NO_CONTEXT;
  // The surfaceless platform may offer no config; a config-less context still works.
  if (nouveau)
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
  if (nouveau) {
    std::vector<float> etat = EtatTemoin();
    std::lock_guard<std::mutex> lock(g_displayMutex);
    if (g_etatNeuf.empty()) g_etatNeuf = std::move(etat);
    GarderEtatInitial();
  }
  glGenFramebuffers(1, &impl_->fbo);
  glGenRenderbuffers(1, &impl_->color);
  glGenRenderbuffers(1, &impl_->depth);
  ok_ = allocateStorage();
}

HeadlessGlContext::~HeadlessGlContext() {
  if (impl_->context == EGL_NO_CONTEXT) return;
  bool garder = false;
  if (eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context)) {
    if (impl_->fbo) {
      glDeleteFramebuffers(1, &impl_->fbo);
      glDeleteRenderbuffers(1, &impl_->color);
      glDeleteRenderbuffers(1, &impl_->depth);
    }
    garder = ok_ && RemettreEtatInitial();
  }
  eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (garder) {
    std::lock_guard<std::mutex> lock(g_displayMutex);
    if (g_reserve.size() < kContextesEnReserve) {
      g_reserve.push_back(impl_->context);
      return;
    }
  }
  eglDestroyContext(impl_->display, impl_->context);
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
