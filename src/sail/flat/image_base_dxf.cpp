#include <cmath>

#include "formats/dxf/ke_Dxfout.h"
#include "foundation/vector_lists.h"
#include "sail/flat/image_base.h"

namespace {

constexpr double kRayonArcDroit = 1e10;

struct t_pt2d_dxf {
  double x, y;
};

t_pt2d_dxf PointDxfPanneau(const t_pointSordi& p) { return {p.X, p.Y}; }

// Adds the arc S, M, E as two pieces (S to M, M to E) of three points each, without the
// pieces' last points; a piece too flat to have a centre becomes a DXF point instead.
void AjouterArcTroisPointsDxf(const t_pt2d_dxf& S, const t_pt2d_dxf& M, const t_pt2d_dxf& E,
                              t_liste_vect2& pv_points, TDXFwriter& pv_writer) {
  const double cx = E.x - S.x, cy = E.y - S.y;
  const bool mADroite = cx * (M.y - S.y) - cy * (M.x - S.x) <= 0;
  const double lc = std::hypot(cx, cy);
  double nx = lc > 0 ? cx / lc : 0, ny = lc > 0 ? cy / lc : 0;
  if (mADroite) {
    const double t = nx;
    nx = -ny;
    ny = t;
  } else {
    const double t = nx;
    nx = ny;
    ny = -t;
  }
  const t_pt2d_dxf pieces[2][2] = {{S, M}, {M, E}};
  for (const auto& piece : pieces) {
    const t_pt2d_dxf& P0 = piece[0];
    const t_pt2d_dxf& P1 = piece[1];
    const t_pt2d_dxf& X = (&piece == &pieces[0]) ? S : E;
    const double vx = X.x - M.x, vy = X.y - M.y;
    const double lv = std::hypot(vx, vy);
    // Coincident points give no direction: treated as a straight piece.
    const double cosinus = lv > 0 ? (nx * vx + ny * vy) / lv : 0;
    const double R = cosinus == 0 ? 1e15 : (lv / 2) / cosinus;
    if (R > kRayonArcDroit) {
      const t_pt2d_dxf& p = mADroite ? P1 : P0;
      pv_writer.Point(p.x, p.y);
      continue;
    }
    const double ox = M.x + R * nx, oy = M.y + R * ny;
    const double a0 = std::atan2(P0.y - oy, P0.x - ox);
    double balayage = std::atan2(P1.y - oy, P1.x - ox) - a0;
    while (balayage > M_PI) balayage -= 2 * M_PI;
    while (balayage <= -M_PI) balayage += 2 * M_PI;
    const double r = std::fabs(R);
    pv_points.Ajouter({float(P0.x), float(P0.y)});
    for (int k = 1; k <= 2; ++k) {
      const double a = a0 + balayage * k / 3;
      pv_points.Ajouter({float(ox + r * std::cos(a)), float(oy + r * std::sin(a))});
    }
  }
}

}  // namespace

void t_ImageBase::EcrireDXF_(const std::string& p_nomFic) {
  float minX, maxX, minY, maxY;
  InitCadre(minX, maxX, minY, maxY);
  std::unique_ptr<TDXFwriter> writer;
  OpenDXF(p_nomFic, minX, minY, maxX, maxY, writer);
  WriteDXF(*writer);
  CloseDXF(writer);
}

void t_ImageBase::OpenDXF(const std::string& p_FileName, float p_ExtXMin, float p_ExtYMin, float p_ExtXMax,
                          float p_ExtYMax, std::unique_ptr<TDXFwriter>& pv_DXFWriter) {
  pv_DXFWriter = std::make_unique<TDXFwriter>(p_FileName, p_ExtXMin, p_ExtYMin, p_ExtXMax, p_ExtYMax);
  InitDessin();
}

void t_ImageBase::CloseDXF(std::unique_ptr<TDXFwriter>& pv_DXFWriter) {
  if (!pv_DXFWriter) return;
  std::unique_ptr<TDXFwriter> writer = std::move(pv_DXFWriter);
  writer->Destroy();
}

void t_ImageBase::WriteDXF(TDXFwriter& pv_DXFWriter) {
  const int32_t n = Count();
  auto pt = [this](int32_t i) -> const t_pointSordi& { return f_points[size_t(i)]; };
  auto arc = [&](int32_t j, t_liste_vect2& points) {
    AjouterArcTroisPointsDxf(PointDxfPanneau(pt(j)), PointDxfPanneau(pt(j + 1)), PointDxfPanneau(pt(j + 2)), points,
                             pv_DXFWriter);
  };
  // Arcs from j on while the test admits the next one; returns the index of the last end.
  auto chaineArcs = [&](int32_t j, t_liste_vect2& points, auto suite) {
    arc(j, points);
    while (j + 2 + 2 <= n - 1 && suite(j + 2)) {
      j += 2;
      arc(j, points);
    }
    return j + 2;
  };

  // Marks.
  for (int32_t i = 0; i < n; ++i)
    if (pt(i).Tipe == 4) pv_DXFWriter.Point(pt(i).X, pt(i).Y);

  // Arc tracings; every later arc start of a chain begins a further, shorter polyline.
  t_liste_vect2 points;
  for (int32_t i = 0; i + 2 <= n - 1; ++i) {
    if (pt(i).Tipe != 3 || pt(i + 1).Tipe != 6) continue;
    const int32_t fin = chaineArcs(i, points, [&](int32_t j) {
      return pt(j).Mode != 5 && pt(j + 1).Tipe == 6 && (pt(j + 2).Tipe == 3 || pt(j + 2).Tipe == 6);
    });
    points.Ajouter({pt(fin).X, pt(fin).Y});
    pv_DXFWriter.Polygon(points);
    points.vider();
  }

  // Straight tracings.
  for (int32_t i = 0; i + 1 <= n - 1;) {
    if (pt(i).Tipe != 3 || pt(i).Mode == 5 || pt(i + 1).Tipe != 3) {
      ++i;
      continue;
    }
    int32_t j = i;
    points.Ajouter({pt(j).X, pt(j).Y});
    while (j + 1 < n && pt(j).Mode != 5 && pt(j + 1).Tipe == 3) {
      ++j;
      points.Ajouter({pt(j).X, pt(j).Y});
    }
    pv_DXFWriter.Polygon(points);
    points.vider();
    i = j + 1;
  }

  // Outline arcs: only their flat pieces show, as points; the outline below draws the
  // arc as the straight segment between its ends.
  for (int32_t i = 0; i + 2 <= n - 1; ++i) {
    if (pt(i).Tipe != 1 || pt(i + 1).Tipe != 5) continue;
    chaineArcs(i, points, [&](int32_t j) {
      return pt(j).Tipe == 5 && pt(j + 1).Tipe == 5 && (pt(j + 2).Tipe == 1 || pt(j + 2).Tipe == 5);
    });
    points.vider();
  }

  // Outline: every run of points of type 1 or 2, in one polyline.
  auto contour = [&](int32_t i) { return pt(i).Tipe == 1 || pt(i).Tipe == 2; };
  for (int32_t i = 0; i < n;) {
    if (!(contour(i) && i + 1 < n && contour(i + 1))) {
      ++i;
      continue;
    }
    while (i < n && contour(i)) {
      points.Ajouter({pt(i).X, pt(i).Y});
      ++i;
    }
  }
  pv_DXFWriter.Polygon(points);
}
