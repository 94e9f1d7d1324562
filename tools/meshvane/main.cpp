// Meshvane: a mesher that reads and writes the Triangle program's files.
//   Meshvane -<switches> <input>[.node|.poly]
// Switches: p (segments, holes), r (refine the previous generation), D (conforming
// Delaunay), q[angle] (minimum angle, 20 degrees alone), Y/YY (no new vertex on segments),
// a<area> (maximum area), a (limits from the .area file or the regions).
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "mesher.h"
#include "triangle_files.h"

int main(int argc, char** argv) {
  using namespace meshvane;
  try {
    std::vector<std::string> switches;
    std::string file;
    for (int i = 1; i < argc; ++i) {
      std::string arg = argv[i];
      if (!arg.empty() && arg[0] == '-') {
        switches.push_back(arg);
      } else if (file.empty()) {
        file = arg;
      } else {
        throw InputError("more than one input file: " + file + ", " + arg);
      }
    }
    if (file.empty()) throw InputError("no input file (usage: Meshvane -pq input.poly)");
    Switches sw = ParseSwitches(switches);
    std::string base = InputBase(file);
    MeshInput in = ReadInput(base, sw);
    MeshResult mesh = BuildMesh(in, sw);
    WriteOutput(OutputBase(base, sw.refine), in, mesh, sw);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Meshvane: %s\n", e.what());
    return 1;
  }
}
