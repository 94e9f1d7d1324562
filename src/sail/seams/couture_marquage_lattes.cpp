// Batten stripes on the meshes to develop (offset pieces clipped at the plan outline,
// pocket marks) and the window marks (corners, rectangles, custom shapes).

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_marquage.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/voile_zones.h"

using namespace dbl;

namespace {

// Smaller offsets count as zero: CalculerBandeLatte then leaves the stripe on the seam line, and
// MarquerBandeLatteMarquage passes false as the offset flag of the detail mark. Both must use the
// same threshold so that flag and side vector agree.
constexpr float kSeuilDecalageLatte = 0.001f;
constexpr float kPasRatioMarquePoche = 0.01f;
// With steps of 0.01, the 52nd try lies 0.51 of the length from its starting end, so the searches
// from the two ends overlap slightly at the middle.
constexpr int32_t kNbEssaisMarquePoche = 52;
constexpr float kAngleCoinsFenetreMarquage = 20.0f * float(pi) / 180.0f;

// The root zone of the sail's cutting plan (the zone's own plan root when there is none).
t_arbre_zones* ZoneRacineCoupeMarquage(t_arbre_zones* p_zone) {
  // A null zone gives null. Otherwise the cutting plan's tree comes first, then the tree of the
  // zone's own plan, and last the zone itself, so callers need test for null just once.
  if (!p_zone) return nullptr;
  t_plan_zones* plan = p_zone->parent();
  if (plan && plan->parent() && plan->parent()->PlanDeCoupe() && plan->parent()->PlanDeCoupe()->arbre_zones())
    return plan->parent()->PlanDeCoupe()->arbre_zones();
  return plan && plan->arbre_zones() ? plan->arbre_zones() : p_zone;
}

// Even-odd test: a ray towards +x flips the result at each edge it crosses. For the square (0,0)
// (2,0) (2,2) (0,2) and the point (1,1), the right side alone lies beyond x = 1, giving one flip
// and so inside.
bool PointDansContourMarquage(const std::vector<t_vect2>& p_poly, const V2& p_P) {
  bool dedans = false;
  const size_t n = p_poly.size();
  if (n < 3) return false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const V2 a = of(p_poly[i]), b = of(p_poly[j]);
    // The one-sided comparison counts a vertex shared by two edges once when the outline passes
    // through its height, and skips horizontal edges, which would divide by zero.
    if ((a.y > p_P.y) != (b.y > p_P.y) && p_P.x < (b.x - a.x) * (p_P.y - a.y) / (b.y - a.y) + a.x) dedans = !dedans;
  }
  return dedans;
}

// Parameter of the foot of P on segment A-B, held to [0, 1]; its distance in pv_dist.
double ParametreSurSegmentMarquage(const V2& A, const V2& B, const V2& P, double& pv_dist) {
  const V2 d = B - A;
  const double l2 = norm2(d);
  // A zero-length segment gives parameter 0 and the distance to A. With A (0,0), B (10,0) and P
  // (13,4), the raw 1.3 is held to 1 and the distance is 5.
  const double t = l2 > 0 ? std::clamp(dot(P - A, d) / l2, 0.0, 1.0) : 0.0;
  pv_dist = norm(A + t * d - P);
  return t;
}

}  // namespace

// ---- Batten stripes

void couture_ops::CouperBandeLatteAuContour(t_couture& p_couture, t_polygone_3d& pv_bande, t_polygone_3d& pv_normales,
                                            const t_polygone_3d& p_contour, bool p_debut) {
  // Cuts one end of the stripe where it crosses the outline. The crossing is sought in the
  // contour's reference plane, against just the outline piece near that end, then carried back to
  // the 3D stripe. When no usable crossing is found, the stripe and its normals stay as they were.
  const int32_t n = pv_bande.Count();
  t_contour_zone* contour = p_couture.Get_ContourParent();
  if (n <= 2 || p_contour.Count() < 2 || !contour) return;
  const auto& B = pv_bande.Items();
  const t_vect3 E = p_debut ? B.front() : B.back();
  const int32_t k0 = p_contour.trouveIndicePointPlusProche(E, 0);
  const int32_t kLoin = p_contour.trouveIndicePointPlusLoin(E);
  if (k0 < 0 || kLoin < 0) return;
  const auto& O = p_contour.Items();
  const int32_t m = p_contour.Count();
  // The search radius is a fiftieth of the distance between the outline points nearest to and
  // farthest from the stripe end: 10 across gives 0.2.
  const double r = norm(of(O[size_t(k0)]) - of(O[size_t(kLoin)])) / 50;
  // The outline piece around k0, both ways while within r of it.
  // The first point beyond r closes each side, so that a coarse outline still gives a piece.
  std::vector<int32_t> arriere, avant;
  for (int32_t s = 1; s < m; ++s) {
    const int32_t k = (k0 + s) % m;
    avant.push_back(k);
    if (norm(of(O[size_t(k)]) - of(O[size_t(k0)])) > r) break;
  }
  // The bound leaves out points already taken going forward, so none enters the piece twice: with
  // 10 points and 3 taken forward, at most 6 are left going back, plus k0.
  for (int32_t s = 1; s < m - int32_t(avant.size()); ++s) {
    // The remainder of a negative number is negative in C++, hence the added m: k0 = 1, s = 3, m =
    // 10 gives -2, then 8.
    const int32_t k = ((k0 - s) % m + m) % m;
    arriere.push_back(k);
    if (norm(of(O[size_t(k)]) - of(O[size_t(k0)])) > r) break;
  }
  t_liste_vect2 morceau, bande2d;
  // The backward points were gathered moving away from k0; reading them in reverse gives a piece
  // that runs in outline order through k0.
  for (auto it = arriere.rbegin(); it != arriere.rend(); ++it)
    morceau.ajouter(contour->Projeter_Point3d_Sur_PlanRef(O[size_t(*it)]));
  morceau.ajouter(contour->Projeter_Point3d_Sur_PlanRef(O[size_t(k0)]));
  for (int32_t k : avant) morceau.ajouter(contour->Projeter_Point3d_Sur_PlanRef(O[size_t(k)]));
  if (morceau.Count() < 2) return;
  for (const t_vect3& p : B) bande2d.ajouter(contour->Projeter_Point3d_Sur_PlanRef(p));
  t_res_idpoly res;
  PremiereIntersectionPolyPoly(bande2d, morceau, res);
  if (res.nombre <= 0 || res.indice[0] < 0) return;
  const V2 X = of(res.point[0]);
  // The stripe segment nearest to the crossing.
  int32_t k = -1;
  // The parameter found on the projected segment is reused on the 3D segment with the same index,
  // which works because bande2d holds one point for each stripe point, in the same order.
  double dMin = 1e30, tK = 0;
  for (int32_t i = 0; i + 1 < n; ++i) {
    double d = 0;
    const double t = ParametreSurSegmentMarquage(of(bande2d.Items()[size_t(i)]), of(bande2d.Items()[size_t(i + 1)]), X, d);
    if (d < dMin) dMin = d, k = i, tK = t;
  }
  if (k < 0) return;
  const V3 A = of(B[size_t(k)]), C = of(B[size_t(k + 1)]);
  if (norm(C - A) < 1e-6) return;
  const t_vect3 Y = single(A + tK * (C - A));
  if (p_debut) {
    // A crossing this close to the opposite end is ignored, so a cut at the start leaves at least
    // five points. With 20 points and k = 3, three points go, the former point 3 moves to the
    // crossing and 17 remain.
    if (k >= n - 4) return;
    pv_bande.EditValues([&](std::vector<t_vect3>& b) {
      b.erase(b.begin(), b.begin() + k);
      b.front() = Y;
    });
    // Dropping the same number of normals keeps both lists matched by index; the crossing point
    // takes the normal of the point it replaces.
    if (pv_normales.Count() > k)
      pv_normales.EditValues([&](std::vector<t_vect3>& N) { N.erase(N.begin(), N.begin() + k); });
  } else {
    // The mirror of the limit at the start: a cut needs k of at least 4 and keeps k + 2 points,
    // the last one moved onto the crossing.
    if (k <= 3) return;
    pv_bande.EditValues([&](std::vector<t_vect3>& b) {
      b.resize(size_t(k + 2));
      b.back() = Y;
    });
    // The stripe is already shortened here, so its new count is the one the normals are cut to.
    if (pv_normales.Count() > pv_bande.Count())
      pv_normales.EditValues([&](std::vector<t_vect3>& N) { N.resize(B.size()); });
  }
}

// Builds the stripe from the seam's polyline, shifts it sideways in the surface by the signed
// offset, then trims both ends at the outline. pv_cote is the vector from the first shifted point
// back to the unshifted one, taken before trimming, and stays zero without an offset.
void couture_ops::CalculerBandeLatte(t_couture& p_couture, float p_decalage, const t_polygone_3d& p_contour,
                                     t_polygone_3d& pv_bande, t_polygone_3d& pv_normales, t_vect3& pv_cote) {
  pv_bande.vider();
  pv_normales.vider();
  couture_ops::FillPolyLatteOrElemLongueurReelle(p_couture, pv_bande, &pv_normales, 0, 0);
  pv_cote = {0, 0, 0};
  const int32_t n = pv_bande.Count();
  const auto& P = pv_bande.Items();
  if (std::fabs(p_decalage) >= kSeuilDecalageLatte && n >= 2 && pv_bande.longueur_corde() > 1e-6f) {
    // Shifted points go to a separate list because each tangent is taken from the unshifted
    // neighbours.
    std::vector<t_vect3> decales(P.size());
    for (int32_t i = 0; i < n; ++i) {
      // The last point has no successor, so it uses the direction of the segment before it.
      const V3 T = i + 1 < n ? unit(of(P[size_t(i + 1)]) - of(P[size_t(i)])) : unit(of(P[size_t(i)]) - of(P[size_t(i - 1)]));
      const V3 N =
          unit(of(i < pv_normales.Count() ? pv_normales.Items()[size_t(i)] : couture_ops::GetNormalePt(p_couture, i)));
      const V3 s = unit(cross(T, N));
      if (i == 0) pv_cote = single(-double(p_decalage) * s);
      decales[size_t(i)] = single(of(P[size_t(i)]) + double(p_decalage) * s);
    }
    pv_bande.AssignValues(std::move(decales));
  }
  couture_ops::CouperBandeLatteAuContour(p_couture, pv_bande, pv_normales, p_contour, true);
  // The second cut works on the stripe as the first one left it and reads its count afresh.
  couture_ops::CouperBandeLatteAuContour(p_couture, pv_bande, pv_normales, p_contour, false);
}

// Places a mark across the stripe at a ratio of its length. The point is exact along the line, but
// normal and tangent come from the nearest stripe vertex. Returns false, with the outputs
// untouched, when the stripe has fewer than two points.
bool couture_ops::CalculerMarquePoche(t_couture& p_couture, const t_polygone_3d& p_bande,
                                      const t_polygone_3d& p_normales, float p_ratio, int32_t p_cote, float p_largeur,
                                      t_vect3& pv_A, t_vect3& pv_B, t_vect3& pv_normale) {
  if (p_bande.Count() < 2) return false;
  const V3 P = of(p_bande.PointaRel(p_ratio, p_bande.longueur_dev(), false));
  const int32_t k = std::max(0, p_bande.trouveIndicePointPlusProche(single(P), 0));
  const V3 N =
      unit(of(k < p_normales.Count() ? p_normales.Items()[size_t(k)] : couture_ops::GetNormalePt(p_couture, k)));
  const V3 T = of(p_bande.TrouveTgteAtIndice(k, 0.001f));
  const V3 s = unit(cross(T, N));
  const double w = p_largeur;
  // Side 0 centres the mark on the stripe; the others start on the stripe and run across the
  // pocket. For a radius of 0.02, side 1 goes with a stripe at +0.02 and a width of 0.04, so the
  // mark ends at -0.02, on the other edge.
  switch (p_cote) {
    case 0: pv_A = single(P + (w / 2) * s), pv_B = single(P - (w / 2) * s); break;
    case 1: pv_A = single(P), pv_B = single(P - w * s); break;
    default: pv_A = single(P), pv_B = single(P + w * s); break;
  }
  pv_normale = single(N);
  return true;
}

// Slides a pocket mark from one end of the stripe towards the middle until both its ends lie
// inside the root outline, then adds it as a line. Without a root outline no try can pass, and the
// mark lands at the last ratio.
void couture_ops::ChercherPositionMarquePoche(t_couture& p_couture, t_liste_3dAdevelopper& p_liste_maillage,
                                              const t_polygone_3d& p_bande, const t_polygone_3d& p_normales,
                                              bool p_debut, int32_t p_cote, float p_largeur,
                                              const std::string& p_layer) {
  t_arbre_zones* racine = ZoneRacineCoupeMarquage(p_couture.f_parent);
  t_contour_zone* contourRacine = racine ? racine->contour() : nullptr;
  const t_polygone_2d* O = contourRacine ? contourRacine->Get_polygone_projete() : nullptr;
  float ratio = p_debut ? 0.0f : 1.0f;
  const float pas = p_debut ? kPasRatioMarquePoche : -kPasRatioMarquePoche;
  t_vect3 A{}, B{}, N{};
  bool trouve = false;
  for (int32_t essai = 0; essai < kNbEssaisMarquePoche; ++essai) {
    // Failure depends on the stripe's point count, not on the ratio, so further tries would be
    // pointless and no mark is added.
    if (!couture_ops::CalculerMarquePoche(p_couture, p_bande, p_normales, ratio, p_cote, p_largeur, A, B, N)) return;
    trouve = true;
    // The points are projected with the root contour itself, so they share the plane of the
    // outline they are tested against.
    if (O && PointDansContourMarquage(O->Items(), of(contourRacine->Projeter_Point3d_Sur_PlanRef(A))) &&
        PointDansContourMarquage(O->Items(), of(contourRacine->Projeter_Point3d_Sur_PlanRef(B))))
      break;
    // A mark that never fits stays at its last try.
    if (essai + 1 < kNbEssaisMarquePoche) ratio += pas;
  }
  if (!trouve) return;
  t_polygone_3d marque, normales;
  marque.AssignValues({A, B});
  normales.AssignValues({N, N});
  couture_ops::AjouterLigneMarquage(p_couture, p_liste_maillage, marque, &normales, true, -1, false, false, nullptr,
                                    nullptr, p_layer, -10, 0, "");
}

void MarquerBandeLatteMarquage(t_couture& c, t_liste_3dAdevelopper& L, const t_optionsMarquageCouture& o) {
  t_arbre_zones* racine = ZoneRacineCoupeMarquage(c.f_parent);
  // Stands in when there is no root outline: with fewer than two points, CouperBandeLatteAuContour
  // returns at once and the stripe keeps its full length. It must outlive the reference bound
  // below.
  t_polygone_3d vide;
  const t_polygone_3d& O = racine && racine->contour() && racine->contour()->polygone() ? *racine->contour()->polygone()
                                                                                         : vide;
  struct t_morceau {
    // Side code for CalculerMarquePoche; a negative value means that the piece gets no pocket
    // marks.
    int32_t cote;
    // Signed offset of the piece from the seam line, and the length of its pocket marks.
    float b, largeur;
  };
  const float r = c.f_rayonLatte;
  std::vector<t_morceau> morceaux;
  // Side 3 draws both edges of the pocket, but marks are asked for on the first alone, as each
  // already spans the full 2 * r to the other edge. Sides 1 and 2 draw a single edge, and other
  // values draw the centre line.
  switch (o.CoteBattenStripe) {
    case 3: morceaux = {{1, r, 2 * r}, {-1, -r, 0}}; break;
    case 1: morceaux = {{1, r, 2 * r}}; break;
    case 2: morceaux = {{2, -r, 2 * r}}; break;
    default: morceaux = {{0, 0, 2 * r}}; break;
  }
  std::string layer = o.layerIdent;
  if (layer.empty() && o.typePlanSource == 1) layer = "Batten";
  for (const t_morceau& m : morceaux) {
    t_polygone_3d bande, normales;
    t_vect3 cote{};
    couture_ops::CalculerBandeLatte(c, m.b, O, bande, normales, cote);
    if (bande.Count() == 0) continue;
    if (o.PlotOnlyExtremitiesOfBattens) {
      couture_ops::AjouterLigneMarquage(c, L, bande, &normales, true, 0.04f, false, false, nullptr, nullptr, layer, -10,
                                        0, "");
      couture_ops::AjouterLigneMarquage(c, L, bande, &normales, false, 0.04f, false, false, nullptr, nullptr, layer,
                                        -10, 0, "");
    } else {
      couture_ops::AjouterLigneMarquage(c, L, bande, &normales, true, -1, false, false, nullptr, nullptr, layer, -10, 0,
                                        "");
    }
    // One search starts from each end of the trimmed stripe, so this must come after
    // CalculerBandeLatte.
    if (m.cote >= 0 && o.PlotBattenPocketMarks) {
      couture_ops::ChercherPositionMarquePoche(c, L, bande, normales, true, m.cote, m.largeur, layer);
      couture_ops::ChercherPositionMarquePoche(c, L, bande, normales, false, m.cote, m.largeur, layer);
    }
    const t_vect3 n0 = normales.Count() > 0 ? normales.Items()[0] : couture_ops::GetNormalePt(c, 0);
    L.Ajouter_MailleMarquage(bande, n0, o.IncludeDetailMark, "Mark_B", std::fabs(m.b) >= kSeuilDecalageLatte, cote,
                             "");
  }
}

// ---- Window marks

void couture_ops::AjouterFormeFenetreMarquage(t_couture& p_couture, t_liste_3dAdevelopper& p_liste_maillage,
                                              const t_liste_vect2& p_points, const t_repereFenetreMarquage& p_repere,
                                              const std::string& p_filtre, bool p_typePt8) {
  if (!p_couture.f_parent || p_points.Count() == 0) return;
  t_polygone_3d poly, normales;
  // The shape's points are in the window's local 2D frame; the projection lays them on the surface
  // and supplies the normals the line needs. An empty result adds nothing.
  ProjeterPolyLocal2dSurSurface(*p_couture.f_parent, p_couture.f_ContourNonFlatZone, p_points, poly, &normales,
                                p_repere.mode, 0, p_repere.pos3d, p_repere.dir3d, p_repere.norm3d, p_repere.perp3d,
                                p_repere.pos2d, p_repere.dir2d, p_repere.perp2d);
  if (poly.Count() == 0) return;
  couture_ops::AjouterLigneMarquage(p_couture, p_liste_maillage, poly, &normales, true, -1, p_typePt8, false, nullptr,
                                    nullptr, "Window", -10, 0, p_filtre);
}

void couture_ops::AjouterMarquesFenetre(t_couture& p_couture, t_liste_3dAdevelopper& p_liste_maillage,
                                        const std::string& p_filtre, bool p_typePt8, bool p_PlotOnlyCornersOfWindows,
                                        float p_CornersOfWindowsMaxSize) {
  // The frame is worked out once and shared by the shapes below; if it can't be found, the window
  // gets no marks. Custom polygons come first, and the window's width, height and f_NbPenons
  // matter just when there are none.
  t_repereFenetreMarquage R;
  if (!couture_ops::GetPositionEtOrientationFenetre(p_couture, R.pos3d, R.dir3d, R.norm3d, R.perp3d, R.pos2d, R.dir2d,
                                                    R.perp2d, R.mode))
    return;
  auto forme = [&](const std::vector<t_vect2>& pts) {
    t_liste_vect2 l;
    l.AssignValues(pts);

    couture_ops::AjouterFormeFenetreMarquage(p_couture, p_liste_maillage, l, R, p_filtre, p_typePt8);
  };
  if (p_couture.f_listePolygoneFenetre && p_couture.f_listePolygoneFenetre->Count() > 0 &&
      p_couture.f_listePolygoneFenetre->get_element(0)->Count() > 0) {
    for (int32_t ip = 0; ip < p_couture.f_listePolygoneFenetre->Count(); ++ip) {
      const t_polygone_2d& poly = *p_couture.f_listePolygoneFenetre->get_element(ip);
      if (!p_PlotOnlyCornersOfWindows) {
        forme(poly.Items());
        continue;
      }
      const bool ferme = poly.IsFerme(1e-8f);
      t_polygone_2d coins;
      poly.RechercherCoinsPoly(&coins, nullptr, kAngleCoinsFenetreMarquage, ferme, false, nullptr);
      // Repeating the first corner brings in the closing side. Four corners become five entries:
      // the first and last each draw one arm at the same corner, and the three between draw two.
      if (ferme && coins.Count() > 0) coins.ajouter(coins.Items().front());
      // Arm length is a twentieth of the approximate diagonal, capped by the setting: a diagonal
      // of 2 with a cap of 0.3 gives 0.1. Polygons with a single corner or tiny arms are skipped.
      const float s = std::min(p_CornersOfWindowsMaxSize, coins.LongueurDiagonaleApprox() / 20);
      if (coins.Count() <= 1 || s <= 0.001f) continue;
      const auto& C = coins.Items();
      const int32_t nc = coins.Count();
      for (int32_t j = 0; j < nc; ++j) {
        const V2 c = of(C[size_t(j)]);
        std::vector<t_vect2> ligne;
        if (j > 0) {
          const V2 d = of(C[size_t(j - 1)]) - c;
          // An arm also stops at a quarter of its side, so the two arms on one side leave at least
          // half of it bare.
          ligne.push_back(single(c + std::min(double(s), norm(d) / 4) * unit(d)));
        }
        ligne.push_back(C[size_t(j)]);
        if (j + 1 < nc) {
          const V2 d = of(C[size_t(j + 1)]) - c;
          ligne.push_back(single(c + std::min(double(s), norm(d) / 4) * unit(d)));
        }
        forme(ligne);
      }
    }
    return;
  }
  const float W = p_couture.f_LargeurFenetre, H = p_couture.f_HauteurFenetre;
  if (p_couture.f_NbPenons <= 1) {
    const std::vector<V2> coins = {{0, 0}, {W, 0}, {W, H}, {0, H}};
    if (p_PlotOnlyCornersOfWindows) {
      // Here the arm length follows the window's height: a height of 1 gives 0.05 unless the cap
      // is smaller.
      const double s = std::min(double(p_CornersOfWindowsMaxSize), double(H) / 20);
      for (size_t j = 0; j < 4; ++j) {
        const V2 c = coins[j];
        // Adding 3 modulo 4 steps back one corner: for j = 0 the neighbours are corners 3 and 1.
        const V2 a = unit(coins[(j + 3) % 4] - c), b = unit(coins[(j + 1) % 4] - c);
        forme({single(c + s * a), single(c + (s / 2) * a), single(c), single(c + (s / 2) * b), single(c + s * b)});
      }
    } else {
      // Each side is walked in ten steps, which gives the projection intermediate points to follow
      // a curved surface instead of four bare corners.
      const V2 pas[4] = {{W / 10.0, 0}, {0, H / 10.0}, {-W / 10.0, 0}, {0, -H / 10.0}};
      std::vector<t_vect2> tour;
      V2 p{0, 0};
      tour.push_back(single(p));
      for (const V2& d : pas)
        for (int k = 0; k < 10; ++k) {
          p = p + d;
          tour.push_back(single(p));
        }
      // The summed steps may miss the start by rounding, so the first point is repeated to close
      // the outline exactly.
      tour.push_back(tour.front());
      forme(tour);
    }
  } else if (p_couture.f_NbPenons == 2) {
    float a = W / 2, b = H / 2;
    // A missing dimension takes the other's value, giving a circle: width 0.3 and height 0 make
    // both half-axes 0.15.
    if (a < 1e-6f) a = b;
    if (b < 1e-6f) b = a;
    t_polygone_2d e;
    e.RemplirEllipse(101, a, b);
    forme(e.Items());
  } else if (p_couture.f_NbPenons == 3) {
    // The cross is centred on the local origin, unlike the rectangle, which has a corner there.
    // Its bars are separate shapes so that no line joins them.
    forme({{-W / 2, 0}, {W / 2, 0}});
    forme({{0, -H / 2}, {0, H / 2}});
  }
}
