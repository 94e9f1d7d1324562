#pragma once
// Helpers for the triangulation driver's tests: access to its steps, simple regions,
// mesh measures and fake meshers.

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/vector_lists.h"
#include "geometry/UnitDelaunay.h"
#include "platform/system_folders.h"

namespace delaunaytest {

namespace fs = std::filesystem;

// The driver with its steps callable.
class Driver : public t_delaunay_ext {
public:
  using t_delaunay_ext::AffecterIndicesExportPoints;
  using t_delaunay_ext::AjouterPointsRaffinement;
  using t_delaunay_ext::ConstruireOptionsMailleur;
  using t_delaunay_ext::GenererFichierArea;
  using t_delaunay_ext::GenererFichierEntree;
  using t_delaunay_ext::LireNoeudsResultat;
  using t_delaunay_ext::LireTrianglesResultat;
  using t_delaunay_ext::TrouverMailleur;
};

// The arguments of a triangulation, named; the defaults keep the files.
struct Options {
  TCanvas* canvas = nullptr;
  std::string tempPath;
  bool conforming = false;
  int32_t steiner = -1;
  bool angleFilter = false;
  float angle = -1;
  float scale = 1, offsetX = 0, offsetY = 0;
  float areaMax = -1;
  std::string custom;
  int32_t refineSteps = 0;
  t_getCoefAtPoint2DEvent coef;
  bool postProcess = false;
  std::string ident = "t";
  bool reuse = false;
  bool useTempFolder = false;
};

inline bool Trianguler(t_delaunay_ext& d, const Options& o, std::string& error) {
  return d.TriangulerV2(o.canvas, o.tempPath, o.conforming, o.steiner, o.angleFilter, o.angle, o.scale, o.offsetX,
                        o.offsetY, o.areaMax, o.custom, o.refineSteps, o.coef, o.postProcess, o.ident, o.reuse,
                        o.useTempFolder, error);
}

inline t_liste_vect2 Points(std::initializer_list<t_vect2> pts) {
  t_liste_vect2 l;
  for (const t_vect2& p : pts) l.ajouter(p);
  return l;
}

// An axis-aligned square outline, counterclockwise, its first point repeated last.
inline t_liste_vect2 Square(float x0, float y0, float size) {
  return Points({{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}, {x0, y0}});
}

inline std::vector<const TNoeudTriang*> Triangles(const t_delaunay_ext& d) {
  std::vector<const TNoeudTriang*> out;
  for (const TNoeudTriang* t = d.ListeTriang.TeteListe; t; t = t->NSuivant) out.push_back(t);
  return out;
}

inline std::vector<TNoeudPoint*> Nodes(const TListePoint& l) {
  std::vector<TNoeudPoint*> out;
  for (TNoeudPoint* n = l.TeteListe; n; n = n->NSuivant) out.push_back(n);
  return out;
}

// Twice the signed area: positive counterclockwise.
inline double Cross(const t_vect2& a, const t_vect2& b, const t_vect2& c) {
  return (double(b[0]) - a[0]) * (double(c[1]) - a[1]) - (double(b[1]) - a[1]) * (double(c[0]) - a[0]);
}

inline double SignedArea(const TNoeudTriang& t) { return Cross(*t.TriP1->PPoint, *t.TriP2->PPoint, *t.TriP3->PPoint) / 2; }

inline t_vect2 Centroid(const TNoeudTriang& t) {
  const t_vect2 &a = *t.TriP1->PPoint, &b = *t.TriP2->PPoint, &c = *t.TriP3->PPoint;
  return {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3};
}

// The smallest angle of the triangle, in degrees.
inline double MinAngleDeg(const TNoeudTriang& t) {
  const t_vect2* p[3] = {t.TriP1->PPoint.get(), t.TriP2->PPoint.get(), t.TriP3->PPoint.get()};
  double best = 180;
  for (int i = 0; i < 3; ++i) {
    const t_vect2 &o = *p[i], &a = *p[(i + 1) % 3], &b = *p[(i + 2) % 3];
    const double ux = a[0] - o[0], uy = a[1] - o[1], vx = b[0] - o[0], vy = b[1] - o[1];
    const double ang = std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy) * 180 / std::numbers::pi;
    best = std::min(best, ang);
  }
  return best;
}

inline bool HasEdge(const t_delaunay_ext& d, const TNoeudPoint* a, const TNoeudPoint* b) {
  for (const TNoeudTriang* t : Triangles(d)) {
    std::set<const TNoeudPoint*> c{t->TriP1, t->TriP2, t->TriP3};
    if (c.count(a) && c.count(b)) return true;
  }
  return false;
}

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Lines of a file without their CR LF.
inline std::vector<std::string> Lines(const fs::path& p) {
  std::vector<std::string> out;
  std::istringstream in(ReadFile(p));
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

// Joins lines, each ended by CR LF.
inline std::string CrLf(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// An executable shell script standing in for the mesher.
inline void WriteScript(const fs::path& p, const std::string& body) {
  WriteFile(p, "#!/bin/sh\n" + body);
  ::chmod(p.c_str(), 0755);
}

// A fresh folder for one test under the test's work folder.
inline fs::path FreshFolder(const std::string& name) {
  fs::path p = fs::path(TRIMORA_TEST_WORK_DIR) / "delaunay" / name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

}  // namespace delaunaytest
