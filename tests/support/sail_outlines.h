#pragma once
// A small corpus of sail-like closed outlines (last point = first, counterclockwise, in
// metres) and seeded random star-shaped outlines, for property tests of the geometry.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"

namespace sail_outlines {

struct t_outline {
  std::string name;
  std::vector<t_vect2> points;  // closed
  bool convex;
};

inline std::vector<t_vect2> closed(std::vector<t_vect2> p) {
  p.push_back(p.front());
  return p;
}

inline std::vector<t_outline> Corpus() {
  std::vector<t_outline> corpus;
  corpus.push_back({"triangle sail", closed({{0, 0}, {4.2f, 0}, {0.3f, 11.5f}}), true});
  corpus.push_back({"square-top main", closed({{0, 0}, {4.8f, 0}, {3.9f, 9.0f}, {2.2f, 12.4f}, {0.1f, 12.8f}}), true});
  // Luff and leech bow out; the foot curls in a little.
  std::vector<t_vect2> spi;
  for (int32_t i = 0; i <= 12; ++i) {
    const double t = i / 12.0;
    spi.push_back({float(5.5 * t), float(0.4 * std::sin(std::numbers::pi * t))});
  }
  for (int32_t i = 1; i < 12; ++i) {
    const double t = i / 12.0;
    spi.push_back({float(5.5 - 2.75 * t + 1.2 * std::sin(std::numbers::pi * t)), float(9.0 * t)});
  }
  for (int32_t i = 0; i < 12; ++i) {
    const double t = i / 12.0;
    spi.push_back({float(2.75 * (1 - t) - 1.2 * std::sin(std::numbers::pi * (1 - t))), float(9.0 * (1 - t))});
  }
  corpus.push_back({"spinnaker-like", closed(spi), false});
  corpus.push_back({"batten pocket", closed({{0, 0}, {1.6f, 0}, {1.62f, 0.05f}, {1.6f, 0.1f}, {0, 0.1f}}), true});
  corpus.push_back({"needle", closed({{0, 0}, {6, 0.02f}, {0, 0.06f}}), true});
  return corpus;
}

// A star-shaped outline about the origin: n corners at random angles (sorted) and radii
// in [rMin, rMax], the same for a given seed.
inline std::vector<t_vect2> RandomStar(uint32_t seed, int32_t n, double rMin, double rMax) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> radius(rMin, rMax);
  std::vector<t_vect2> p;
  for (int32_t i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * (i + 0.5 * std::uniform_real_distribution<double>(0, 1)(random)) / n;
    const double r = radius(random);
    p.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
  }
  return closed(p);
}

}  // namespace sail_outlines
