// Runs Meshvane on files written by a test and reads back what it wrote.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace meshrun {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // exit status, -1 when the program did not exit normally
  std::string err;  // what it wrote on stderr
};

// Starts the program with these arguments, no shell; stderr goes to errFile.
inline Outcome Run(const std::vector<std::string>& args, const fs::path& errFile) {
  std::vector<std::string> all{MESHVANE_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  Outcome o;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return o;
  int status = 0;
  waitpid(pid, &status, 0);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  std::ostringstream text;
  text << in.rdbuf();
  o.err = text.str();
  return o;
}

// Writes lines ended by CR LF, as the viewer does.
inline void WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& l : lines) out << l << "\r\n";
}

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The mesher's files carry reals with ".", whatever the locale: they are written and
// read here without it.
inline std::string Fixed(double v, int decimals) {
  char buf[400];
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, end.ptr);
}

// The real of a whole field; throws (the case fails with the field) when it is none.
inline double Real(const std::string& field) {
  double v = 0;
  const char* begin = field.data() + (field.starts_with('+') ? 1 : 0);
  const char* end = field.data() + field.size();
  const auto r = std::from_chars(begin, end, v);
  if (r.ec != std::errc() || r.ptr != end) throw std::invalid_argument("not a real: \"" + field + "\"");
  return v;
}

// The lines of a file that hold fields, comments removed, split at blanks.
inline std::vector<std::vector<std::string>> Records(const fs::path& path) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(ReadAll(path));
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::vector<std::string> row;
    for (std::string f; fields >> f;) row.push_back(f);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

struct P {
  double x = 0;
  double y = 0;
};

struct Node {
  int number = 0;
  P p;
  std::vector<double> attributes;
  int marker = 0;
};

struct Mesh {
  std::vector<Node> nodes;
  std::map<int, size_t> byNumber;
  std::vector<std::array<int, 3>> triangles;  // vertex numbers
  std::vector<std::array<int, 3>> segments;   // endpoints and marker

  const Node& N(int number) const { return nodes.at(byNumber.at(number)); }
  std::array<P, 3> Corners(const std::array<int, 3>& t) const { return {N(t[0]).p, N(t[1]).p, N(t[2]).p}; }
};

// Reads base.node, base.ele and, when present, base.poly.
inline Mesh ReadMesh(const std::string& base) {
  Mesh m;
  auto node = Records(base + ".node");
  if (node.empty()) return m;
  size_t nattr = size_t(std::stoi(node[0].at(2)));
  for (size_t i = 1; i < node.size(); ++i) {
    Node n;
    n.number = std::stoi(node[i].at(0));
    n.p = {Real(node[i].at(1)), Real(node[i].at(2))};
    for (size_t a = 0; a < nattr; ++a) n.attributes.push_back(Real(node[i].at(3 + a)));
    n.marker = std::stoi(node[i].at(3 + nattr));
    m.byNumber[n.number] = m.nodes.size();
    m.nodes.push_back(n);
  }
  auto ele = Records(base + ".ele");
  for (size_t i = 1; i < ele.size(); ++i) {
    m.triangles.push_back({std::stoi(ele[i].at(1)), std::stoi(ele[i].at(2)), std::stoi(ele[i].at(3))});
  }
  if (fs::exists(base + ".poly")) {
    auto poly = Records(base + ".poly");
    int count = std::stoi(poly.at(1).at(0));
    for (int k = 0; k < count; ++k) {
      const auto& r = poly.at(2 + size_t(k));
      m.segments.push_back({std::stoi(r.at(1)), std::stoi(r.at(2)), std::stoi(r.at(3))});
    }
  }
  return m;
}

inline double Area(const std::array<P, 3>& c) {
  return ((c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x)) / 2;
}

inline P Centroid(const std::array<P, 3>& c) {
  return {(c[0].x + c[1].x + c[2].x) / 3, (c[0].y + c[1].y + c[2].y) / 3};
}

inline double SmallestAngleDeg(const std::array<P, 3>& c) {
  double smallest = 180;
  for (int i = 0; i < 3; ++i) {
    P a = c[size_t(i)], b = c[size_t((i + 1) % 3)], d = c[size_t((i + 2) % 3)];
    double ux = b.x - a.x, uy = b.y - a.y, vx = d.x - a.x, vy = d.y - a.y;
    double cosine = (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
    smallest = std::min(smallest, std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / std::numbers::pi);
  }
  return smallest;
}

// Distance from p to the segment ab, and the position of p's foot along it.
inline double DistanceToSegment(P p, P a, P b, double* along = nullptr) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  if (along) *along = t;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace meshrun
