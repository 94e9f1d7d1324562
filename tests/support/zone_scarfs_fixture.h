#pragma once
// A flat rectangular zone [0, largeur] x [0, hauteur] on its own reference plane, with the
// outline limit and zone margin of the tape laying, and vertical scarf seams across it.
// Each seam runs downward, so the part of the zone before it along +x lies on its right;
// its centre line is the seam moved by the scarf offset to its right (side 0) and its
// limits lie half the scarf overlap on either side of the centre line, as the tape laying
// builds them.

#include <memory>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "sail/fibres/decoupe_tapes.h"
#include "sail/zones/rw_StringSail.h"

namespace testsupport {

// The closed rectangle [x0, x1] x [y0, y1], counterclockwise from (x0, y0).
inline std::unique_ptr<t_polygone_2d> Rectangle(float x0, float y0, float x1, float y1) {
  auto R = std::make_unique<t_polygone_2d>();
  R->AssignValues({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
  return R;
}

// A polyline through the given points.
inline std::unique_ptr<t_polygone_2d> Ligne(const std::vector<t_vect2>& p_points) {
  auto L = std::make_unique<t_polygone_2d>();
  L->AssignValues(p_points);
  return L;
}

// The points from A to B, n segments.
inline std::vector<t_vect2> PointsSegment(const t_vect2& A, const t_vect2& B, int32_t n) {
  std::vector<t_vect2> res;
  for (int32_t i = 0; i <= n; ++i) {
    const float t = float(i) / float(n);
    res.push_back({A[0] + t * (B[0] - A[0]), A[1] + t * (B[1] - A[1])});
  }
  return res;
}

struct ZoneScarfsTest {
  float largeur = 10, hauteur = 4;
  std::unique_ptr<t_polygone_2d> contour, limite, marge;
  std::vector<std::unique_ptr<t_polygone_2d>> coutures, centres, limites0, limites1;
  t_ScriptStringSail script;

  // p_margeLimite grows the outline into the outline limit, p_margeZone into the zone margin.
  ZoneScarfsTest(const std::vector<float>& p_xCoutures, float p_recouvrement, float p_decalage,
                 float p_margeLimite = 0.2f, float p_margeZone = 0.2f) {
    contour = Rectangle(0, 0, largeur, hauteur);
    limite = Rectangle(-p_margeLimite, -p_margeLimite, largeur + p_margeLimite, hauteur + p_margeLimite);
    marge = Rectangle(-p_margeZone, -p_margeZone, largeur + p_margeZone, hauteur + p_margeZone);
    script.f_tapeScriptMode = 1;
    script.f_tapeScarfOverlap = p_recouvrement;
    script.f_tapeScarfOffset = p_decalage;
    script.f_tapeWidth = 0.1f;
    script.f_tapeMinLength = 0.1f;
    script.f_tapeEndAngle = 0.09f;
    script.f_tapeEndSeuilFlecheDouglasPeucker = -1;
    for (float x : p_xCoutures) {
      coutures.push_back(Ligne({{x, hauteur + 1}, {x, hauteur / 2}, {x, -1}}));
      auto C = std::make_unique<t_polygone_2d>(), A = std::make_unique<t_polygone_2d>(),
           B = std::make_unique<t_polygone_2d>();
      coutures.back()->RecupererPolyRecouvrement(p_decalage, /*p_onLeft=*/false, C.get());
      C->RecupererPolyRecouvrement(p_recouvrement / 2, /*p_onLeft=*/false, A.get());
      C->RecupererPolyRecouvrement(p_recouvrement / 2, /*p_onLeft=*/true, B.get());
      centres.push_back(std::move(C));
      limites0.push_back(std::move(A));
      limites1.push_back(std::move(B));
    }
  }

  // The segmentation's context on the plane (no surface).
  t_contexteDecoupeTapes Contexte() {
    t_contexteDecoupeTapes c;
    c.script = &script;
    c.voileEstPlate = true;
    c.toleranceSplit = 0.01f;
    c.limiteContour = limite.get();
    c.contourZone = contour.get();
    c.margeZone = marge.get();
    for (size_t k = 0; k < centres.size(); ++k)
      c.scarfs.push_back({centres[k].get(), limites0[k].get(), limites1[k].get()});
    return c;
  }
};

}  // namespace testsupport
