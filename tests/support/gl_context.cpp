/*
 * Forwards each call to the HeadlessGlContext the constructor creates, keeping the platform header
 * out of the tests' own includes.
 */
#include "support/gl_context.h"

#include "platform/gl_headless.h"

namespace testsupport {

GlContext::GlContext(int width, int height)
    : context_(std::make_unique<HeadlessGlContext>(width, height)) {}

// Defaulted here because unique_ptr needs the complete type to delete it, and the header only
// forward-declares it.
GlContext::~GlContext() = default;

bool GlContext::ok() const { return context_->ok(); }
const std::string& GlContext::error() const { return context_->error(); }
int GlContext::width() const { return context_->width(); }
int GlContext::height() const { return context_->height(); }

std::vector<uint8_t> GlContext::readPixels() const { return context_->readPixels(); }
uint32_t GlContext::pixel(int x, int y) const { return context_->pixel(x, y); }

}  // namespace testsupport
