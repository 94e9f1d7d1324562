/*
 * Keeps one process-wide callback, which ProcessMessages runs when it is set, and an atomic
 * shutdown flag that waiting loops can poll.
 */
#include "platform/process_messages.h"

#include <atomic>
#include <utility>

namespace {

std::function<void()>& hook() {
  static std::function<void()> h;
  return h;
}

std::atomic<bool> terminee{false};

}  // namespace

void ProcessMessages() {
  if (hook()) hook()();
}

std::function<void()> SetProcessMessagesHook(std::function<void()> h) {
  return std::exchange(hook(), std::move(h));
}

bool ApplicationTerminee() { return terminee.load(); }

void SetApplicationTerminee(bool t) { terminee.store(t); }
