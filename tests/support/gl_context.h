#pragma once
// A current OpenGL context for tests, on Mesa's surfaceless EGL platform (no display),
// drawing into a framebuffer object of the requested size.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class GlContext {
public:
  // Makes the context current. Check ok() (and error()) before drawing.
  GlContext(int width, int height);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // RGBA bytes, bottom row first (as glReadPixels gives them).
  std::vector<uint8_t> readPixels() const;
  // RGBA of one pixel, x from the left, y from the bottom.
  uint32_t pixel(int x, int y) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int width_, height_;
  bool ok_ = false;
  std::string error_;
};

}  // namespace testsupport
