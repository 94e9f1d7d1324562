// The Triangle program's text formats (.node, .poly, .ele, .area) and its switches,
// as far as Meshvane reads and writes them.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace meshvane {

// Anything wrong with the command line or the input files: reported, nothing written.
struct InputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Vertex {
  double x = 0;
  double y = 0;
  int marker = 0;
};

// Endpoints are zero-based vertex positions.
struct Segment {
  int a = 0;
  int b = 0;
  int marker = 0;
};

struct Point2 {
  double x = 0;
  double y = 0;
};

struct Region {
  double x = 0;
  double y = 0;
  double attribute = 0;
  double maxArea = 0;
};

using Corners = std::array<int, 3>;

struct Switches {
  bool poly = false;        // p
  bool refine = false;      // r
  bool conforming = false;  // D
  bool quality = false;     // q
  double minAngle = 20;     // degrees, q alone
  int noSteiner = 0;        // number of Y
  bool fixedArea = false;   // a<area>
  double maxArea = 0;
  bool varArea = false;     // a without a number: .area file or regional limits
};

// Everything one run reads.
struct MeshInput {
  int firstNumber = 1;      // number of the first vertex, triangle and segment in every file
  int attributeCount = 0;
  std::vector<Vertex> vertices;
  std::vector<double> attributes;  // attributeCount per vertex
  std::vector<Segment> segments;
  std::vector<Point2> holes;
  std::vector<Region> regions;
  std::vector<Corners> triangles;  // the mesh being refined (r)
  std::vector<double> triangleAreas;  // its per-triangle limits (r with an .area file)
};

// What one run writes: the input vertices first, in their order.
struct MeshResult {
  std::vector<Vertex> vertices;
  std::vector<double> attributes;
  std::vector<Corners> triangles;  // counterclockwise
  std::vector<Segment> segments;   // the pieces of the input segments that bound the mesh
};

// Parses the switch arguments (each starting with "-"); throws InputError.
Switches ParseSwitches(const std::vector<std::string>& args);

// The input file name without its .node/.poly/.ele/.area extension.
std::string InputBase(const std::string& fileName);

// B -> B.1; with refinement, B.r -> B.(r+1).
std::string OutputBase(const std::string& inputBase, bool refine);

// Reads what the switches ask for from base.node/.poly/.ele/.area; throws InputError.
MeshInput ReadInput(const std::string& base, const Switches& sw);

// Writes outBase.node, .ele and (with p) .poly, lines ended by CR LF. Throws
// std::runtime_error and removes what it wrote when a file cannot be written.
void WriteOutput(const std::string& outBase, const MeshInput& in, const MeshResult& mesh,
                 const Switches& sw);

// Shortest text that reads back as the same double, never in exponent form.
std::string FormatReal(double v);

}  // namespace meshvane
