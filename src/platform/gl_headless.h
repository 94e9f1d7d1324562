#pragma once
// An OpenGL context that needs no display: Mesa's surfaceless EGL platform, drawing into a
// framebuffer object (RGBA8, depth 24, stencil 8) of a size that can change. Batch pictures
// and tests draw through it with the same GL calls as the on-screen view.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HeadlessGlContext {
public:
  // Creates the context and its framebuffer and leaves them current. Check ok() (and
  // error()) before use.
  HeadlessGlContext(int32_t p_width, int32_t p_height);
  ~HeadlessGlContext();
  HeadlessGlContext(const HeadlessGlContext&) = delete;
  HeadlessGlContext& operator=(const HeadlessGlContext&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

  // Binds the context and its framebuffer to this thread; false when it cannot.
  bool makeCurrent();
  // Leaves no EGL context current on this thread.
  void doneCurrent();
  // New framebuffer storage of that size, with the context current afterwards. A size of
  // 0 keeps a 1 × 1 storage, so that a clear of an empty control is still harmless.
  bool resize(int32_t p_width, int32_t p_height);

  // The EGL context, for callers that hand it on as an opaque handle.
  void* nativeContext() const;

  // With the context current: RGBA bytes, bottom row first (as glReadPixels gives them).
  std::vector<uint8_t> readPixels() const;
  // With the context current: RGBA of one pixel packed as 0xRRGGBBAA, x from the left,
  // y from the bottom.
  uint32_t pixel(int32_t x, int32_t y) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int32_t width_, height_;
  bool ok_ = false;
  std::string error_;

  bool allocateStorage();
};
