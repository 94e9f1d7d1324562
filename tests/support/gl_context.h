#pragma once
// A current OpenGL context for tests, on Mesa's surfaceless EGL platform (no display),
// drawing into a framebuffer object of the requested size.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HeadlessGlContext;

namespace testsupport {

class GlContext {
public:
  // Makes the context current. Check ok() (and error()) before drawing.
  GlContext(int width, int height);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool ok() const;
  const std::string& error() const;
  int width() const;
  int height() const;

  // RGBA bytes, bottom row first (as glReadPixels gives them).
  std::vector<uint8_t> readPixels() const;
  // RGBA of one pixel, x from the left, y from the bottom.
  uint32_t pixel(int x, int y) const;

private:
  std::unique_ptr<HeadlessGlContext> context_;
};

}  // namespace testsupport
