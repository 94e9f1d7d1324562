#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "app/startup.h"

namespace {

struct Outcome {
  int status;
  std::string output;
};

Outcome runWithoutDisplay() {
  std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '") +
                        TRIMORA_VIEWER_EXE + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 256> buffer{};
  while (pipe && fgets(buffer.data(), int(buffer.size()), pipe)) out += buffer.data();
  int raw = pipe ? pclose(pipe) : -1;
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

}  // namespace

TEST(Startup, WithoutADisplayExplainsAndExitsWithTwo) {
  Outcome o = runWithoutDisplay();
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.output.find("a display is needed"), std::string::npos) << o.output;
  EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 1) << o.output;
}
