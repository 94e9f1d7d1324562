/*
 * Triangulates points and segments with CGAL's constrained Delaunay triangulation and, on request,
 * refines the triangles to a minimum angle and a maximum area. BuildMesh runs one Mesher, which
 * inserts vertices, then segments, marks the domain, refines it, numbers the new vertices and
 * collects the output. The triangles from before refinement are kept in a TriangleLocator, which
 * supplies interpolated attributes and local area limits. The id in each CGAL vertex links it to
 * nodes_ and attrs_, where the input vertices come first, in input order. With Y, a separate
 * refiner keeps the segments whole.
 */
#include "mesher.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesher_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Mesh_2/Refine_edges.h>
#include <CGAL/Mesh_2/Refine_faces.h>
#include <CGAL/Triangulation_conformer_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <numbers>
#include <queue>
#include <set>
#include <sstream>
#include <unordered_map>

namespace meshvane {

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
// CGAL makes vertices of its own at crossings and during refinement. The -1 they start with is how
// the later steps find those still to be numbered.
struct VertexInfo {
  int id = -1;  // our node number; -1 until the vertex is known
};
using Vb = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, K>;
using Fb = CGAL::Delaunay_mesh_face_base_2<K>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
// Exact predicates: crossing segments get a vertex at their crossing.
using CDT = CGAL::Constrained_Delaunay_triangulation_2<K, Tds, CGAL::Exact_predicates_tag>;
using VH = CDT::Vertex_handle;
using FH = CDT::Face_handle;

// An input vertex this close to a segment lies on it: the viewer writes coordinates back
// with eight decimals, so a vertex once put on a segment comes back up to 7e-9 off it.
constexpr double kOnSegmentTolerance = 1e-7;
// A refinement that needs more points than this will not end (angle or area out of reach).
constexpr size_t kMaxSteinerPoints = 2'000'000;
// Barycentric weight below which a point counts as outside a triangle.
constexpr double kInsideTolerance = 1e-9;

// Twice the signed area of o, a, b, positive when they turn counter-clockwise: (0,0), (2,0), (0,1)
// gives 2 for an area of 1.
double Cross(Point2 o, Point2 a, Point2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Finds the triangle of a fixed mesh that holds a point, through a uniform grid.
class TriangleLocator {
public:
  // triangle stays -1 when there are no triangles or only flat ones. For a point outside the mesh
  // it names the triangle that comes closest by its smallest weight, with inside false.
  struct Hit {
    int triangle = -1;
    std::array<double, 3> weights{};  // clamped to the triangle, summing to 1
    bool inside = false;
  };

  // The order of adding gives the number used by Hit.triangle, CornersOf and LimitOf. A limit of 0
  // means none.
  void Add(Point2 a, Point2 b, Point2 c, Corners corners, double limit) {
    tris_.push_back({{a, b, c}, corners, limit});
  }

  bool Empty() const { return tris_.empty(); }
  const Corners& CornersOf(int t) const { return tris_[size_t(t)].corners; }
  double LimitOf(int t) const { return tris_[size_t(t)].limit; }
  size_t Count() const { return tris_.size(); }
  double AreaOf(int t) const {
    const Tri& tri = tris_[size_t(t)];
    return std::abs(Cross(tri.p[0], tri.p[1], tri.p[2])) / 2;
  }
  // Allowed after Build, because the grid depends on positions only; DomainAsBase relies on this.
  void SetLimit(int t, double limit) { tris_[size_t(t)].limit = limit; }

  // Lays a grid of roughly one square cell per triangle and lists, for each cell, the triangles
  // whose bounding box touches it. The lists lie end to end in cellTris_, cell c owning the
  // entries from start_[c] up to start_[c + 1].
  void Build() {
    if (tris_.empty()) return;
    double maxX = -std::numeric_limits<double>::infinity(), maxY = maxX;
    minX_ = minY_ = std::numeric_limits<double>::infinity();
    for (const Tri& t : tris_) {
      for (const Point2& p : t.p) {
        minX_ = std::min(minX_, p.x);
        minY_ = std::min(minY_, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
      }
    }
    double w = maxX - minX_, h = maxY - minY_;
    double n = double(tris_.size());
    cell_ = std::sqrt(std::max(w * h, 0.0) / n);
    // A box without area falls back to its longer side over the count, and a single position to 1,
    // so that the divisions below never meet a zero cell.
    if (!(cell_ > 0)) cell_ = std::max(w, h) / n;
    if (!(cell_ > 0)) cell_ = 1;
    nx_ = int(std::clamp(std::ceil(w / cell_), 1.0, 2048.0));
    ny_ = int(std::clamp(std::ceil(h / cell_), 1.0, 2048.0));
    // Widens the cells when the cap of 2048 cut their number, so that the grid still spans the
    // box: a width of 10000 with cells of 1 ends with cells of about 4.88.
    cell_ = std::max({cell_, w / nx_, h / ny_});
    std::vector<int> count(size_t(nx_) * size_t(ny_) + 1, 0);
    auto forCells = [&](const Tri& t, auto&& visit) {
      double x0 = std::min({t.p[0].x, t.p[1].x, t.p[2].x}), x1 = std::max({t.p[0].x, t.p[1].x, t.p[2].x});
      double y0 = std::min({t.p[0].y, t.p[1].y, t.p[2].y}), y1 = std::max({t.p[0].y, t.p[1].y, t.p[2].y});
      for (int j = CellY(y0); j <= CellY(y1); ++j)
        for (int i = CellX(x0); i <= CellX(x1); ++i) visit(size_t(j) * size_t(nx_) + size_t(i));
    };
    // Counting one place further on lets the running sum yield the starts: counts 2, 0, 3 are
    // stored as 0, 2, 0, 3 and add up to 0, 2, 2, 5.
    for (const Tri& t : tris_) forCells(t, [&](size_t c) { ++count[c + 1]; });
    for (size_t c = 1; c < count.size(); ++c) count[c] += count[c - 1];
    // Copied before the fill below, which uses count[c] as the write position of cell c and moves
    // it on.
    start_ = count;
    cellTris_.assign(size_t(count.back()), 0);
    for (size_t k = 0; k < tris_.size(); ++k) forCells(tris_[k], [&](size_t c) { cellTris_[size_t(count[c]++)] = int(k); });
  }

  // Tries the triangles of the point's cell and stops at the first that holds it. If none does, it
  // scans them all and keeps the one with the largest smallest weight, so a point outside costs a
  // full scan but still gets a triangle. Build has to follow the last Add.
  Hit Locate(Point2 p) const {
    Hit best;
    double bestMin = -std::numeric_limits<double>::infinity();
    auto test = [&](int k) {
      std::array<double, 3> w;
      double m = Weights(tris_[size_t(k)], p, w);
      if (m > bestMin) {
        bestMin = m;
        best.triangle = k;
        best.weights = w;
      }
    };
    if (tris_.empty()) return best;
    size_t c = size_t(CellY(p.y)) * size_t(nx_) + size_t(CellX(p.x));
    for (int i = start_[c]; i < start_[c + 1] && bestMin < -kInsideTolerance; ++i) test(cellTris_[size_t(i)]);
    if (bestMin < -kInsideTolerance) {
      for (size_t k = 0; k < tris_.size(); ++k) test(int(k));
    }
    if (best.triangle < 0) return best;
    best.inside = bestMin >= -kInsideTolerance;
    double sum = 0;
    // Negative weights are cut to 0 and the others rescaled, so (1.2, -0.2, 0) becomes (1, 0, 0).
    // A point outside thus takes a value between those of the corners instead of an extrapolated
    // one.
    for (double& w : best.weights) sum += (w = std::max(w, 0.0));
    for (double& w : best.weights) w = sum > 0 ? w / sum : 1.0 / 3;
    return best;
  }

private:
  struct Tri {
    Point2 p[3];
    Corners corners;
    double limit;
  };

  // The clamp sends points outside the box to a border cell, and a point on the far edge to the
  // last cell, so the index stays within the grid.
  int CellX(double x) const { return int(std::clamp(std::floor((x - minX_) / cell_), 0.0, double(nx_ - 1))); }
  int CellY(double y) const { return int(std::clamp(std::floor((y - minY_) / cell_), 0.0, double(ny_ - 1))); }

  // The smallest barycentric weight of p; -inf for a flat triangle.
  static double Weights(const Tri& t, Point2 p, std::array<double, 3>& w) {
    // Dividing by the signed area makes the weights positive inside for either orientation. The
    // third weight is the remainder, so the three sum to 1.
    double d = Cross(t.p[0], t.p[1], t.p[2]);
    if (d == 0) return -std::numeric_limits<double>::infinity();
    w[0] = Cross(p, t.p[1], t.p[2]) / d;
    w[1] = Cross(p, t.p[2], t.p[0]) / d;
    w[2] = 1 - w[0] - w[1];
    return std::min({w[0], w[1], w[2]});
  }

  std::vector<Tri> tris_;
  double minX_ = 0, minY_ = 0, cell_ = 1;
  int nx_ = 1, ny_ = 1;
  std::vector<int> start_, cellTris_;
};

// Minimum angle and maximum area, the area either fixed or looked up where the face lies.
class Criteria {
public:
  // first: squared sine of the smallest angle; second: area over its limit.
  struct Quality : std::pair<double, double> {
    Quality() = default;
    Quality(double sine, double size) : std::pair<double, double>(sine, size) {}
    double sine() const { return first; }
    double size() const { return second; }
    // Oversized faces first, the largest first; then the worst shaped.
    bool operator<(const Quality& q) const {
      // The lesser quality is refined first, hence the reversed comparison of sizes: a ratio of 3
      // is less than a ratio of 2.
      if (size() > 1) return q.size() > 1 ? size() > q.size() : true;
      if (q.size() > 1) return false;
      return sine() < q.sine();
    }
  };

  class Is_bad {
  public:
    Is_bad(double minSine2, double fixedArea, const TriangleLocator* limits)
        : minSine2_(minSine2), fixedArea_(fixedArea), limits_(limits) {}

    // Judges a quality measured earlier, and so has to agree with the overload below, which
    // measures the face.
    CGAL::Mesh_2::Face_badness operator()(const Quality q) const {
      if (q.size() > 1) return CGAL::Mesh_2::IMPERATIVELY_BAD;
      return q.sine() < minSine2_ ? CGAL::Mesh_2::BAD : CGAL::Mesh_2::NOT_BAD;
    }

    // The area comes first: an oversized face is imperatively bad whatever its angles, and its
    // sine is set to 1 unmeasured. The smallest angle decides only for a face within its limit.
    CGAL::Mesh_2::Face_badness operator()(const FH& fh, Quality& q) const {
      Point2 a{fh->vertex(0)->point().x(), fh->vertex(0)->point().y()};
      Point2 b{fh->vertex(1)->point().x(), fh->vertex(1)->point().y()};
      Point2 c{fh->vertex(2)->point().x(), fh->vertex(2)->point().y()};
      double area = std::abs(Cross(a, b, c)) / 2;
      q.second = 0;
      double limit = fixedArea_;
      if (limits_ != nullptr) {
        // The local limit is the one at the face's centroid in the mesh before refinement, and the
        // smaller positive limit counts. With 2 fixed and 0.5 local, a face of area 1 has a ratio
        // of 2 and is refined.
        TriangleLocator::Hit hit = limits_->Locate({(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3});
        double local = hit.triangle >= 0 ? limits_->LimitOf(hit.triangle) : 0;
        if (local > 0 && (limit <= 0 || local < limit)) limit = local;
      }
      if (limit > 0) {
        q.second = area / limit;
        if (q.size() > 1) {
          q.first = 1;
          return CGAL::Mesh_2::IMPERATIVELY_BAD;
        }
      }
      auto sq = [](Point2 u, Point2 v) { return (u.x - v.x) * (u.x - v.x) + (u.y - v.y) * (u.y - v.y); };
      // The two longest sides enclose the smallest angle, so only they are needed after the sort.
      // A 3-4-5 triangle of area 6 gives 4 * 36 / (25 * 16) = 0.36, the square of 3/5.
      double e[3] = {sq(b, c), sq(c, a), sq(a, b)};
      std::sort(e, e + 3);
      // (2A)^2 / (longest^2 * second^2) is the squared sine of the smallest angle.
      q.first = e[1] > 0 ? (4 * area * area) / (e[2] * e[1]) : 0;
      return q.sine() < minSine2_ ? CGAL::Mesh_2::BAD : CGAL::Mesh_2::NOT_BAD;
    }

  private:
    double minSine2_;
    double fixedArea_;
    const TriangleLocator* limits_;
  };

  Criteria(double minSine2, double fixedArea, const TriangleLocator* limits)
      : minSine2_(minSine2), fixedArea_(fixedArea), limits_(limits) {}

  Is_bad is_bad_object() const { return Is_bad(minSine2_, fixedArea_, limits_); }

private:
  double minSine2_;
  double fixedArea_;
  // Not owned, and null when there are no local limits. The locator has to outlive the refinement,
  // since the copies made of the criteria share it.
  const TriangleLocator* limits_;
};

// Under Y no segment is ever split: no edge counts as encroached, and a refinement point
// is only inserted where it lies inside the domain and its insertion removes the face it
// refines (a point beyond a segment would have to split it). An oversized face whose
// circumcenter cannot be used is split at its centroid instead, so that area limits hold.
struct NeverEncroached {
  template <class... Args>
  bool operator()(const Args&...) const {
    // CGAL asks this functor whether an edge conforms, so true means that the edge needs no split.
    return true;
  }
};

// The cavity is the set of faces that inserting the point would replace. If the face to refine is
// not among them, it would survive the insertion and nothing would be gained.
bool RefinesFace(const CDT& tr, const FH& face, CDT::Locate_type lt, const FH& located, int li,
                 const std::list<FH>& cavity) {
  // A point on an existing vertex or outside the hull has another locate type and is refused
  // before the face handle is read.
  bool inside = (lt == CDT::FACE && located->is_in_domain()) ||
                (lt == CDT::EDGE && !located->is_constrained(li) && located->is_in_domain() &&
                 located->neighbor(li)->is_in_domain());
  return inside && !tr.is_infinite(located) && std::find(cavity.begin(), cavity.end(), face) != cavity.end();
}

class KeepSegmentsEdges : public CGAL::Mesh_2::Refine_edges_base<CDT, NeverEncroached> {
  using Super = CGAL::Mesh_2::Refine_edges_base<CDT, NeverEncroached>;

public:
  explicit KeepSegmentsEdges(CDT& tr) : Super(tr) {}

  // Queues nothing, since no segment is to be split.
  void scan_triangulation_impl() {}

  // The face level asks here before inserting its point. On refusal the face is dropped from the
  // queue instead of being tried again, so a badly shaped face near a segment can remain while the
  // refinement still comes to an end.
  CGAL::Mesher_level_conflict_status test_point_conflict_from_superior_impl(const CDT::Point&, Zone& z) {
    return RefinesFace(this->tr, z.parent_face, z.locate_type, z.fh, z.i, z.faces)
               ? CGAL::NO_CONFLICT
               : CGAL::CONFLICT_AND_ELEMENT_SHOULD_BE_DROPPED;
  }
};

using KeepSegmentsEdgeLevel = CGAL::Mesh_2::Refine_edges<CDT, NeverEncroached, KeepSegmentsEdges>;

class KeepSegmentsFaces : public CGAL::Mesh_2::Refine_faces_base<CDT, Criteria, KeepSegmentsEdgeLevel> {
  using Super = CGAL::Mesh_2::Refine_faces_base<CDT, Criteria, KeepSegmentsEdgeLevel>;

public:
  KeepSegmentsFaces(CDT& tr, Criteria& criteria, KeepSegmentsEdgeLevel& edges) : Super(tr, criteria, edges) {}

  // Only an oversized face gets the centroid as a way out; a merely badly shaped one returns its
  // circumcenter, which the edge level may then refuse. Both places use RefinesFace, so that a
  // circumcenter accepted here is not dropped there.
  CDT::Point refinement_point_impl(const FH& f) const {
    const CDT& tr = this->triangulation_ref_impl();
    CDT::Point c = tr.circumcenter(f);
    if (this->is_bad(f) != CGAL::Mesh_2::IMPERATIVELY_BAD) return c;
    CDT::Locate_type lt;
    int li = 0;
    FH located = tr.locate(c, lt, li, f);
    // Stays empty when the point is in no face or edge, and RefinesFace then says no.
    std::list<FH> cavity;
    if (lt == CDT::FACE || lt == CDT::EDGE) tr.get_conflicts(c, std::back_inserter(cavity), located);
    if (RefinesFace(tr, f, lt, located, li, cavity)) return c;
    // The centroid lies within the face itself, so it is in the domain and its insertion replaces
    // the face.
    return CGAL::centroid(f->vertex(0)->point(), f->vertex(1)->point(), f->vertex(2)->point());
  }
};

// CGAL's face refinement over the two levels above.
class SegmentKeepingMesher {
  using Faces = CGAL::Mesh_2::Refine_faces<CDT, Criteria, KeepSegmentsEdgeLevel, KeepSegmentsFaces>;

public:
  SegmentKeepingMesher(CDT& tr, const Criteria& criteria)
      : criteria_(criteria), edges_(tr, nullLevel_), faces_(tr, criteria_, edges_) {}

  // init and step_by_step_refine_mesh bear the names used by CGAL::Delaunay_mesher_2, which lets
  // RunMesher drive either mesher.
  void init(bool) {
    edges_.scan_triangulation();
    faces_.scan_triangulation();
  }

  // Passes over refused faces within one call; false means that no face is left to refine.
  bool step_by_step_refine_mesh() { return faces_.try_to_insert_one_point(nullVisitor_); }

private:
  // The levels keep references to the members above them, so the order of declaration, which is
  // also the order of construction, has to stay.
  CGAL::Null_mesher_level nullLevel_;
  CGAL::Null_mesh_visitor nullVisitor_;
  Criteria criteria_;
  KeepSegmentsEdgeLevel edges_;
  Faces faces_;
};

// Keeps references to the input and the switches, which must outlive it. nodes_ has one entry per
// input vertex, repeated positions included, followed by the vertices CGAL made, as AddNode
// registers them.
class Mesher {
public:
  Mesher(const MeshInput& in, const Switches& sw) : in_(in), sw_(sw), nattr_(size_t(in.attributeCount)) {}

  // The order of the steps matters. The first WalkSegments numbers the vertices made at crossings
  // before the base triangles are copied, the second those that refinement put on segments.
  // PlaceInteriorVertices can then treat what is still unnumbered as interior.
  MeshResult Run() {
    InsertVertices();
    CollectSegments();
    InsertSegments();
    // Too few points, or points all on one line, form no face; the result then holds the vertices
    // alone.
    if (cdt_.dimension() < 2) return Collect();
    if (!sw_.poly && !sw_.refine) ConstrainHull();
    // A segment may not be split under Y, so it cannot be made Delaunay either.
    if (sw_.conforming && sw_.noSteiner == 0) CGAL::make_conforming_Delaunay_2(cdt_);
    WalkSegments();
    if (sw_.refine) {
      // With r the old triangles go into base_ first, because marking looks each region up there.
      // Without r the domain is marked first and then copied into base_.
      PreviousMeshAsBase();
      MarkDomainFromBase();
    } else {
      MarkDomainFromHoles();
      DomainAsBase();
    }
    if (sw_.quality || sw_.fixedArea || sw_.varArea) Refine();
    WalkSegments();
    PlaceInteriorVertices();
    return Collect();
  }

private:
  // The two markers are kept apart so that Collect can prefer the vertex's own marker to that of a
  // segment through it.
  struct Node {
    Point2 p;
    VH handle;
    int inputMarker = 0;
    int segmentMarker = 0;
  };

  // One inserted constraint: a segment, or the piece of it between two input vertices on it.
  struct Piece {
    VH from;
    VH to;
    int segment;
    // Empty when Walk found no way, in which case Collect writes no segment for the piece.
    std::vector<VH> chain;  // the mesh vertices along it, from..to
  };

  static Point2 P(const VH& v) { return {v->point().x(), v->point().y()}; }

  // Gives a vertex made by CGAL its number. attrs_ grows along with nodes_, so the values of node
  // id start at id * nattr_; they are 0 until the caller fills them.
  int AddNode(VH v) {
    Node n;
    n.p = P(v);
    n.handle = v;
    nodes_.push_back(n);
    attrs_.resize(nodes_.size() * nattr_, 0.0);
    v->info().id = int(nodes_.size() - 1);
    return v->info().id;
  }

  void InsertVertices() {
    VH hint;
    for (size_t i = 0; i < in_.vertices.size(); ++i) {
      const Vertex& v = in_.vertices[i];
      // The search for the new position starts at the last vertex, which is quick when neighbours
      // follow each other in the input.
      FH near = hint == VH() ? FH() : hint->face();
      VH h = cdt_.insert(K::Point_2(v.x, v.y), near);
      // A repeated position keeps the first vertex's number in the triangles.
      if (h->info().id < 0) h->info().id = int(i);
      // Added for a repeated position too, so that the index in nodes_ equals the input number;
      // the repeated nodes share one handle.
      Node n;
      n.p = {v.x, v.y};
      n.handle = h;
      n.inputMarker = v.marker;
      nodes_.push_back(n);
      hint = h;
    }
    attrs_ = in_.attributes;
    attrs_.resize(nodes_.size() * nattr_, 0.0);
  }

  void CollectSegments() {
    if (sw_.poly) segments_ = in_.segments;
    if (!sw_.refine) return;
    // The boundary of the mesh being refined stays, whether the .poly lists it or not.
    std::set<std::pair<int, int>> known;
    for (const Segment& s : segments_) known.insert(std::minmax(s.a, s.b));
    std::vector<std::pair<int, int>> edges;
    for (const Corners& t : in_.triangles) {
      // The lower number goes first, so the two triangles at an edge give the same pair.
      for (int k = 0; k < 3; ++k) edges.push_back(std::minmax(t[size_t(k)], t[size_t((k + 1) % 3)]));
    }
    std::sort(edges.begin(), edges.end());
    for (size_t i = 0; i < edges.size();) {
      size_t j = i;
      while (j < edges.size() && edges[j] == edges[i]) ++j;
      // An edge found once has a triangle on one side only. Triangles (0,1,2) and (0,2,3) give 0-2
      // twice and their other four edges once, and those four are the boundary.
      if (j - i == 1 && !known.count(edges[i])) segments_.push_back({edges[i].first, edges[i].second, 0});
      i = j;
    }
  }

  void InsertSegments() {
    // Sorted by x, so that each segment is tested only against the vertices in its own x range.
    std::vector<int> byX(in_.vertices.size());
    for (size_t i = 0; i < byX.size(); ++i) byX[i] = int(i);
    std::sort(byX.begin(), byX.end(), [&](int a, int b) { return nodes_[size_t(a)].p.x < nodes_[size_t(b)].p.x; });
    for (size_t k = 0; k < segments_.size(); ++k) {
      const Segment& s = segments_[k];
      VH ha = nodes_[size_t(s.a)].handle, hb = nodes_[size_t(s.b)].handle;
      // Ends at one position make no segment, and skipping them keeps len2 from being zero below.
      if (ha == hb) continue;
      Point2 a = nodes_[size_t(s.a)].p, b = nodes_[size_t(s.b)].p;
      double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      // Input vertices lying on the segment split it there.
      std::vector<std::pair<double, VH>> on;
      auto lo = std::lower_bound(byX.begin(), byX.end(), std::min(a.x, b.x) - kOnSegmentTolerance,
                                 [&](int i, double x) { return nodes_[size_t(i)].p.x < x; });
      for (auto it = lo; it != byX.end() && nodes_[size_t(*it)].p.x <= std::max(a.x, b.x) + kOnSegmentTolerance; ++it) {
        const Node& c = nodes_[size_t(*it)];
        if (c.handle == ha || c.handle == hb) continue;
        // t runs from 0 at a to 1 at b, and only vertices strictly between count. For (0,0)-(4,0)
        // and a vertex at (1, 5e-8), t is 0.25 and the distance 5e-8, so the segment is split
        // there.
        double t = ((c.p.x - a.x) * dx + (c.p.y - a.y) * dy) / len2;
        if (!(t > 0 && t < 1)) continue;
        if (std::abs(Cross(a, b, c.p)) / std::sqrt(len2) <= kOnSegmentTolerance) on.emplace_back(t, c.handle);
      }
      std::sort(on.begin(), on.end(), [](const auto& u, const auto& v) { return u.first < v.first; });
      VH from = ha;
      // The far end closes the list as the last target. Repeated input positions share a handle,
      // and the loop skips a target equal to its start.
      on.emplace_back(1.0, hb);
      for (const auto& [t, to] : on) {
        if (to == from) continue;
        // CGAL may cut the constraint further where it meets others, so the piece records only its
        // ends and Walk finds the vertices between.
        cdt_.insert_constraint(from, to);
        pieces_.push_back({from, to, int(k), {}});
        from = to;
      }
    }
  }

  // Without p the convex hull bounds the mesh.
  void ConstrainHull() {
    std::vector<std::pair<VH, VH>> hull;
    // Each face around the infinite vertex holds one hull edge. They are gathered first, so that
    // the circulator does not run over a triangulation being changed.
    auto fc = cdt_.incident_faces(cdt_.infinite_vertex()), done = fc;
    do {
      int i = fc->index(cdt_.infinite_vertex());
      hull.emplace_back(fc->vertex(cdt_.ccw(i)), fc->vertex(cdt_.cw(i)));
    } while (++fc != done);
    for (const auto& [u, v] : hull) {
      cdt_.insert_constraint(u, v);
      // Without p and r there are no other segments, so the hull vertices are input vertices and
      // their ids are valid.
      segments_.push_back({u->info().id, v->info().id, 0});
      pieces_.push_back({u, v, int(segments_.size() - 1), {}});
    }
  }

  // Follows the constrained edges from piece.from to piece.to.
  bool Walk(Piece& piece) {
    // Each step takes the constrained edge closest in direction to the piece, or the one that
    // reaches piece.to directly. Edges 60 degrees or more off are refused, which keeps the walk
    // from turning into a crossing segment; with no edge left it fails.
    piece.chain.assign(1, piece.from);
    Point2 a = P(piece.from), b = P(piece.to);
    double len = std::hypot(b.x - a.x, b.y - a.y);
    if (!(len > 0)) return false;
    double dx = (b.x - a.x) / len, dy = (b.y - a.y) / len;
    VH cur = piece.from;
    // No direct walk needs more steps than there are vertices, so the guard ends one that goes in
    // circles.
    for (size_t guard = cdt_.number_of_vertices(); cur != piece.to; --guard) {
      if (guard == 0) return false;
      VH best;
      double bestCos = 0.5;
      auto ec = cdt_.incident_edges(cur), done = ec;
      do {
        // continue still advances the circulator, because the step is in the loop condition.
        if (cdt_.is_infinite(*ec) || !cdt_.is_constrained(*ec)) continue;
        VH w = ec->first->vertex(cdt_.cw(ec->second));
        if (w == cur) w = ec->first->vertex(cdt_.ccw(ec->second));
        if (w == piece.to) {
          best = w;
          break;
        }
        Point2 c = P(cur), q = P(w);
        double el = std::hypot(q.x - c.x, q.y - c.y);
        double cosine = el > 0 ? ((q.x - c.x) * dx + (q.y - c.y) * dy) / el : 0;
        if (cosine > bestCos) {
          bestCos = cosine;
          best = w;
        }
      } while (++ec != done);
      if (best == VH()) return false;
      piece.chain.push_back(best);
      cur = best;
    }
    return true;
  }

  // New vertices on segments take the segment's marker and an attribute interpolated
  // between its ends.
  void WalkSegments() {
    // Runs before and after refinement, rebuilding each chain, since refinement may have put new
    // vertices between the old ones.
    for (Piece& piece : pieces_) {
      if (!Walk(piece)) {
        piece.chain.clear();
        continue;
      }
      const Segment& s = segments_[size_t(piece.segment)];
      Point2 a = nodes_[size_t(s.a)].p, b = nodes_[size_t(s.b)].p;
      double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      for (VH v : piece.chain) {
        if (v->info().id < 0) {
          int id = AddNode(v);
          // The position is taken along the whole segment, not the piece: with 10 and 20 at the
          // ends, a vertex a quarter of the way along gets 12.5.
          double t = len2 > 0 ? std::clamp(((nodes_[size_t(id)].p.x - a.x) * dx + (nodes_[size_t(id)].p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
          for (size_t k = 0; k < nattr_; ++k) {
            double fa = attrs_[size_t(s.a) * nattr_ + k], fb = attrs_[size_t(s.b) * nattr_ + k];
            attrs_[size_t(id) * nattr_ + k] = fa + t * (fb - fa);
          }
        }
        Node& n = nodes_[size_t(v->info().id)];
        // Where several segments meet, the first nonzero marker stays.
        if (n.segmentMarker == 0) n.segmentMarker = s.marker;
      }
    }
  }

  // Spreads a mark from face to face until it meets constrained edges or faces already marked. The
  // mark is set when a face joins the queue, so no face is queued twice.
  static void Propagate(FH start, bool mark) {
    std::queue<FH> queue;
    start->set_in_domain(mark);
    queue.push(start);
    while (!queue.empty()) {
      FH f = queue.front();
      queue.pop();
      for (int i = 0; i < 3; ++i) {
        FH n = f->neighbor(i);
        if (!f->is_constrained(i) && n->is_in_domain() != mark) {
          n->set_in_domain(mark);
          queue.push(n);
        }
      }
    }
  }

  // Outside the outline and inside the holes is out; the segments stop the spread.
  void MarkDomainFromHoles() {
    // Everything starts as inside, then the spread from the infinite face removes what no closed
    // outline shuts off. A gap in the outline therefore lets the area behind it go as well.
    for (auto f = cdt_.all_faces_begin(); f != cdt_.all_faces_end(); ++f) f->set_in_domain(true);
    Propagate(cdt_.infinite_face(), false);
    for (const Point2& h : in_.holes) {
      FH f = cdt_.locate(K::Point_2(h.x, h.y));
      // A hole point outside the hull, or in a part already removed, changes nothing.
      if (f != FH() && !cdt_.is_infinite(f) && f->is_in_domain()) Propagate(f, false);
    }
  }

  // A refined mesh covers what the previous one covered: each region between segments
  // is in when its largest face lies in a previous triangle.
  void MarkDomainFromBase() {
    for (auto f = cdt_.all_faces_begin(); f != cdt_.all_faces_end(); ++f) f->set_in_domain(true);
    Propagate(cdt_.infinite_face(), false);
    std::set<FH> seen;
    for (FH f : cdt_.finite_face_handles()) {
      if (!f->is_in_domain() || seen.count(f)) continue;
      std::vector<FH> region{f};
      seen.insert(f);
      // One face decides for the whole region. In the largest one, small shifts of the borders
      // matter least to where the centroid falls.
      FH largest = f;
      double largestArea = -1;
      for (size_t k = 0; k < region.size(); ++k) {
        FH g = region[k];
        double area = std::abs(Cross(P(g->vertex(0)), P(g->vertex(1)), P(g->vertex(2))));
        if (area > largestArea) {
          largestArea = area;
          largest = g;
        }
        for (int i = 0; i < 3; ++i) {
          FH n = g->neighbor(i);
          if (!g->is_constrained(i) && n->is_in_domain() && seen.insert(n).second) region.push_back(n);
        }
      }
      Point2 a = P(largest->vertex(0)), b = P(largest->vertex(1)), c = P(largest->vertex(2));
      if (!base_.Locate({(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3}).inside) {
        for (FH g : region) g->set_in_domain(false);
      }
    }
  }

  void PreviousMeshAsBase() {
    for (size_t k = 0; k < in_.triangles.size(); ++k) {
      const Corners& t = in_.triangles[k];
      // A triangle without an entry in the list has no limit. The limits are stored in any case
      // but take effect only with varArea.
      double limit = k < in_.triangleAreas.size() ? in_.triangleAreas[k] : 0;
      base_.Add(nodes_[size_t(t[0])].p, nodes_[size_t(t[1])].p, nodes_[size_t(t[2])].p, t, limit);
    }
    base_.Build();
    useLimits_ = sw_.varArea;
  }

  // The first triangulation carries the attributes (and the regional area limits) inside.
  void DomainAsBase() {
    // Leads from a CGAL face to its number in base_, for SetLimit. The addresses serve only within
    // this method, before refinement changes the faces.
    std::unordered_map<const void*, int> index;
    std::vector<FH> faces;
    for (FH f : cdt_.finite_face_handles()) {
      if (!f->is_in_domain()) continue;
      Corners c;
      for (int i = 0; i < 3; ++i) {
        // A vertex that no walk has reached is numbered here, with attributes of 0, because each
        // corner needs a valid id.
        if (f->vertex(i)->info().id < 0) AddNode(f->vertex(i));
        c[size_t(i)] = f->vertex(i)->info().id;
      }
      index[&*f] = int(faces.size());
      faces.push_back(f);
      base_.Add(P(f->vertex(0)), P(f->vertex(1)), P(f->vertex(2)), c, 0);
    }
    base_.Build();
    if (!sw_.varArea || in_.regions.empty()) return;
    for (const Region& r : in_.regions) {
      FH f = cdt_.locate(K::Point_2(r.x, r.y));
      if (f == FH() || cdt_.is_infinite(f) || !f->is_in_domain()) continue;
      std::vector<FH> region{f};
      std::set<FH> seen{f};
      for (size_t k = 0; k < region.size(); ++k) {
        FH g = region[k];
        // The limit spreads up to the segments around the region's point. If two points lie in the
        // same part, the later one wins.
        base_.SetLimit(index[&*g], r.maxArea);
        for (int i = 0; i < 3; ++i) {
          FH n = g->neighbor(i);
          if (!g->is_constrained(i) && n->is_in_domain() && seen.insert(n).second) region.push_back(n);
        }
      }
    }
    useLimits_ = true;
  }

  template <class M>
  void RunMesher(M& mesher) {
    mesher.init(true);
    size_t start = cdt_.number_of_vertices();
    while (mesher.step_by_step_refine_mesh()) {
      // Checked after each point, counting only the vertices added since the start.
      if (cdt_.number_of_vertices() - start > kMaxSteinerPoints) {
        throw std::runtime_error("the refinement does not end: more than " + std::to_string(kMaxSteinerPoints) +
                                 " new vertices (lower the minimum angle or raise the area)");
      }
    }
  }

  // Meeting an area limit takes at least (area covered / limit) triangles, about half as
  // many new vertices: a limit that needs more than the refinement may add is refused
  // before it runs for minutes into the vertex guard.
  void CheckAreaLimitsReachable() const {
    // A domain of area 100 with a limit of 0.00001 needs ten million triangles, so about five
    // million new vertices, and is refused. Triangles already within their limit add nothing to
    // the sum.
    double triangles = 0, smallest = std::numeric_limits<double>::infinity();
    for (size_t k = 0; k < base_.Count(); ++k) {
      const double area = base_.AreaOf(int(k));
      double limit = sw_.fixedArea ? sw_.maxArea : 0;
      if (useLimits_ && base_.LimitOf(int(k)) > 0 && (limit <= 0 || base_.LimitOf(int(k)) < limit))
        limit = base_.LimitOf(int(k));
      if (!(limit > 0) || area <= limit) continue;
      triangles += area / limit;
      smallest = std::min(smallest, limit);
    }
    if (triangles / 2 > double(kMaxSteinerPoints)) {
      std::ostringstream text;
      // Keeps the number's format independent of the global locale.
      text.imbue(std::locale::classic());
      text << "the area limit " << smallest << " needs more than " << kMaxSteinerPoints
           << " new vertices (raise the area)";
      throw std::runtime_error(text.str());
    }
  }

  void Refine() {
    CheckAreaLimitsReachable();
    double minSine2 = 0;
    if (sw_.quality) {
      // The criteria compare squared sines: 30 degrees gives 0.25. Without q the bound stays 0,
      // and no face falls below it.
      double s = std::sin(sw_.minAngle * std::numbers::pi / 180);
      minSine2 = s * s;
    }
    Criteria criteria(minSine2, sw_.fixedArea ? sw_.maxArea : 0, useLimits_ ? &base_ : nullptr);
    if (sw_.noSteiner > 0) {
      SegmentKeepingMesher mesher(cdt_, criteria);
      RunMesher(mesher);
    } else {
      CGAL::Delaunay_mesher_2<CDT, Criteria> mesher(cdt_, criteria);
      RunMesher(mesher);
    }
  }

  // Interior vertices of the refinement: attributes interpolated in the triangle they fell in.
  void PlaceInteriorVertices() {
    for (VH v : cdt_.finite_vertex_handles()) {
      if (v->info().id >= 0) continue;
      int id = AddNode(v);
      TriangleLocator::Hit hit = base_.Locate(nodes_[size_t(id)].p);
      // With no usable triangle the attributes keep the 0 from AddNode.
      if (hit.triangle < 0) continue;
      const Corners& c = base_.CornersOf(hit.triangle);
      for (size_t k = 0; k < nattr_; ++k) {
        double value = 0;
        // Weights 0.5, 0.25, 0.25 with corner values 4, 8, 0 give 4.
        for (size_t j = 0; j < 3; ++j) value += hit.weights[j] * attrs_[size_t(c[j]) * nattr_ + k];
        attrs_[size_t(id) * nattr_ + k] = value;
      }
    }
  }

  MeshResult Collect() {
    const size_t inputCount = in_.vertices.size();
    std::vector<FH> faces;
    if (cdt_.dimension() == 2) {
      for (FH f : cdt_.finite_face_handles()) {
        if (f->is_in_domain()) faces.push_back(f);
      }
    }
    // Numbers in the output: every input vertex, then the new vertices of the mesh.
    std::vector<int> number(nodes_.size(), -1);
    std::vector<char> used(nodes_.size(), 0), boundary(nodes_.size(), 0);
    std::set<std::pair<int, int>> boundaryEdges;
    for (size_t i = 0; i < inputCount; ++i) number[i] = int(i);
    for (FH f : faces) {
      for (int i = 0; i < 3; ++i) {
        used[size_t(f->vertex(i)->info().id)] = 1;
        FH n = f->neighbor(i);
        // An edge is on the boundary when the face across it is infinite or outside the domain, so
        // hole borders count too.
        if (cdt_.is_infinite(n) || !n->is_in_domain()) {
          int u = f->vertex(cdt_.cw(i))->info().id, v = f->vertex(cdt_.ccw(i))->info().id;
          boundary[size_t(u)] = boundary[size_t(v)] = 1;
          boundaryEdges.insert(std::minmax(u, v));
        }
      }
    }
    MeshResult out;
    for (size_t i = 0; i < nodes_.size(); ++i) {
      // Input vertices keep their numbers even when no triangle uses them, while unused new ones
      // are left out. With four input vertices, node 4 unused and node 5 used, node 5 is written
      // as 4.
      if (i >= inputCount) {
        if (!used[i]) continue;
        number[i] = int(out.vertices.size());
      }
      const Node& n = nodes_[i];
      Vertex v;
      v.x = n.p.x;
      v.y = n.p.y;
      // The vertex's own marker comes first, then the segment's, then 1 on the boundary and 0
      // inside.
      v.marker = n.inputMarker != 0 ? n.inputMarker : n.segmentMarker != 0 ? n.segmentMarker : boundary[i] ? 1 : 0;
      out.vertices.push_back(v);
      out.attributes.insert(out.attributes.end(), attrs_.begin() + long(i * nattr_), attrs_.begin() + long((i + 1) * nattr_));
    }
    for (FH f : faces) {
      out.triangles.push_back({number[size_t(f->vertex(0)->info().id)], number[size_t(f->vertex(1)->info().id)],
                               number[size_t(f->vertex(2)->info().id)]});
    }
    // Only the segment pieces that still border a triangle are kept.
    std::set<std::pair<int, int>> written;
    for (const Piece& piece : pieces_) {
      int marker = segments_[size_t(piece.segment)].marker;
      for (size_t k = 1; k < piece.chain.size(); ++k) {
        FH f;
        int i = 0;
        if (!cdt_.is_edge(piece.chain[k - 1], piece.chain[k], f, i)) continue;
        FH g = f->neighbor(i);
        if (!(f->is_in_domain() && !cdt_.is_infinite(f)) && !(g->is_in_domain() && !cdt_.is_infinite(g))) continue;
        int u = piece.chain[k - 1]->info().id, v = piece.chain[k]->info().id;
        // Overlapping segments share mesh edges; each edge is written once, with the marker of the
        // first piece that reaches it.
        if (!written.insert(std::minmax(u, v)).second) continue;
        int m = marker != 0 ? marker : boundaryEdges.count(std::minmax(u, v)) ? 1 : 0;
        out.segments.push_back({number[size_t(u)], number[size_t(v)], m});
      }
    }
    return out;
  }

  const MeshInput& in_;
  const Switches& sw_;
  const size_t nattr_;
  CDT cdt_;
  std::vector<Node> nodes_;
  std::vector<double> attrs_;
  std::vector<Segment> segments_;
  std::vector<Piece> pieces_;
  TriangleLocator base_;
  bool useLimits_ = false;
};

}  // namespace

// Throws std::runtime_error when the area limits or the refinement itself would need more than
// kMaxSteinerPoints new vertices. Nothing is kept between calls.
MeshResult BuildMesh(const MeshInput& in, const Switches& sw) {
  Mesher mesher(in, sw);
  return mesher.Run();
}

}  // namespace meshvane
