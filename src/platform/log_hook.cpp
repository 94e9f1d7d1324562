/*
 * Swaps and loads one atomic sink pointer; each warning tests and calls the same loaded copy, if
 * any.
 */
#include "platform/log_hook.h"

#include <atomic>

namespace {
std::atomic<PlatformWarningSink> g_sink{nullptr};
}

PlatformWarningSink SetPlatformWarningSink(PlatformWarningSink sink) { return g_sink.exchange(sink); }

void LogPlatformWarning(const std::string& sender, const std::string& message) {
  if (PlatformWarningSink sink = g_sink.load()) sink(sender, message);
}
