// A small program the process tests start.
//   test_child write <file> [args...]   writes the args to <file>, each followed by a NUL
//   test_child sleep <ms> [file]        sleeps, then creates <file> when given
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  if (std::strcmp(argv[1], "write") == 0) {
    std::ofstream out(argv[2], std::ios::binary);
    for (int i = 3; i < argc; ++i) out.write(argv[i], std::streamsize(std::strlen(argv[i]) + 1));
    return out ? 0 : 1;
  }
  if (std::strcmp(argv[1], "sleep") == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(argv[2])));
    if (argc > 3) std::ofstream(argv[3]) << "done";
    return 0;
  }
  return 2;
}
