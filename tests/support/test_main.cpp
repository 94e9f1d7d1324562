// main() of every test program. ctest runs a program's cases in one process with the
// brief output (failures only), which does not show the cases that start: a case that
// crashes the process names itself on the way out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/vector_state.h"

namespace test_main {

// Written before each case, read by the signal handler: no allocation there.
char g_currentCase[512] = "";

void writeText(const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

extern "C" void onFatalSignal(int sig) {
  if (g_currentCase[0] != '\0') {
    writeText("\n[ CRASHED  ] ");
    writeText(g_currentCase);
    writeText("\n");
  }
  // SA_RESETHAND restored the default action: the process ends as it would have.
  ::raise(sig);
}

class CurrentCase : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& info) override {
    std::snprintf(g_currentCase, sizeof g_currentCase, "%s.%s", info.test_suite_name(), info.name());
    // The widget tests leave the AVX registers' upper halves in use: the cases after them
    // would run their scalar maths about three times slower.
    ClearUpperVectorState();
  }
  void OnTestEnd(const ::testing::TestInfo&) override { g_currentCase[0] = '\0'; }
};

void nameCrashingCases() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CurrentCase);
  struct sigaction action {};
  action.sa_handler = onFatalSignal;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  sigemptyset(&action.sa_mask);
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's own report of a fault names the case in its stack: its handler stays.
  for (int sig : {SIGABRT, SIGILL}) ::sigaction(sig, &action, nullptr);
#else
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) ::sigaction(sig, &action, nullptr);
#endif
}

}  // namespace test_main

int main(int argc, char** argv) {
  // The C library follows LANG and LC_ALL, as in the program once its Qt application
  // exists: the runs under a decimal-comma locale then show any number that follows it.
  std::setlocale(LC_ALL, "");
  ::testing::InitGoogleMock(&argc, argv);
  test_main::nameCrashingCases();
  return RUN_ALL_TESTS();
}
