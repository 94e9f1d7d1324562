// The parametric hull's wireframe: the hull lines, the cabin roof, the catamaran
// crossbeam, the frame mapping and the induced anchorages.

#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/ke_rotations.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/text_basics.h"
#include "rig/coque.h"
#include "rig/coque_params.h"

namespace {

// Every sampled line has this many segments.
constexpr int32_t kSegmentsLigneCoque = 50;
// A summit closer than this (squared, in x, y) to an end leaves the Bezier as created.
constexpr double kSommetSurExtremite2 = 1e-8;
// The roof profile and footprint need a chord or a width above this.
constexpr float kMinimumRoofCoque = 0.001f;

// The plane direction of a curve in the plane z = 0: (P2 − P1) × (0, 0, 1).
t_vect3 dirPlanCoque(const t_vect3& p_1, const t_vect3& p_2) {
  // The result is not normalised: it is as long as the chord, so (3, 0, 0) gives (0, -3, 0), and
  // two coincident ends give a zero vector.
  return {p_2[1] - p_1[1], -(p_2[0] - p_1[0]), 0};
}

float degresEnRadiansCoque(float p_degres) {
  return float(double(p_degres) * std::numbers::pi / 180.0);
}

// The polyline of the given nodes; returns the node numbers.
std::vector<int32_t> polyligneCoque(t_Coque& p_coque, const std::vector<t_vect3>& p_noeuds) {
  // The numbers come back in the order of the points, which lets callers pick an end by its index
  // and join it to other lines without creating a second node there.
  std::vector<int32_t> indices;
  indices.reserve(p_noeuds.size());
  for (const t_vect3& n : p_noeuds) indices.push_back(p_coque.Allouer_Noeud(n));
  p_coque.Allouer_maille(indices);
  return indices;
}

// The curve with control point 1 at the summit, as parabola or through it as Bezier.
std::unique_ptr<t_courbe> courbeSommetCoque(const t_vect3& p_1, const t_vect3& p_2,
                                            const t_vect2& p_sommet, bool p_parabole) {
  // The summit is only a control point for the parabola, whereas the Bezier is shaped around it.
  const t_vect3 dir = dirPlanCoque(p_1, p_2);
  if (p_parabole) {
    auto parabole = std::make_unique<t_courbe_parabolik>(p_1, p_2, dir);
    parabole->set_point_controle(1, p_sommet);
    return parabole;
  }
  return ConstruireBezierSommet(p_1, p_2, dir, p_sommet);
}

}  // namespace

// ---- Curve services

t_vect3 PointCourbeAbscisse(t_courbe& p_courbe, float p_x) {
  // Cuts the curve's polyline with the plane x = p_x and keeps the first crossing. The returned x
  // can therefore differ from p_x when nothing is crossed, because an end of the curve is returned
  // instead; an empty polyline gives a point on the x axis.
  const t_polygone_3d& poly = p_courbe.Polygone3d();
  t_res_idpoly3d res;
  poly.IntersectionPlanPointDeuxVecteurs({p_x, 0, 0}, {0, 1, 0}, {0, 0, 1}, res, 2);
  if (res.nombre > 0) return res.point[0];
  if (poly.Count() == 0) return {p_x, 0, 0};
  const t_vect3 premier = poly.get_element(0);
  const t_vect3 dernier = poly.get_element(poly.Count() - 1);
  // The distance is measured to (p_x, 0, 0), so y and z count too. For p_x = 10.01 and ends (0,
  // 1.2, 0) and (10, 1, 0), the squares are about 101.6 and 1.0, and the last end wins. On a tie
  // the first end is kept.
  auto distance2 = [p_x](const t_vect3& p) {
    const double dx = double(p[0]) - p_x;
    return dx * dx + double(p[1]) * p[1] + double(p[2]) * p[2];
  };
  return distance2(dernier) < distance2(premier) ? dernier : premier;
}

std::unique_ptr<t_courbe_bezier> ConstruireBezierSommet(const t_vect3& p_A, const t_vect3& p_B,
                                                        const t_vect3& p_dirPlan,
                                                        const t_vect2& p_sommet) {
  auto courbe = std::make_unique<t_courbe_bezier>(p_A, p_B, p_dirPlan);
  const double mx = p_sommet[0], my = p_sommet[1];
  const double ax = mx - p_A[0], ay = my - p_A[1];
  const double bx = mx - p_B[0], by = my - p_B[1];
  const double dA2 = ax * ax + ay * ay, dB2 = bx * bx + by * by;
  // Beyond this test lA and lB are used as divisors, so a summit lying on A or B has to leave
  // here. The limit on the squares amounts to a distance of 0.0001.
  if (dA2 <= kSommetSurExtremite2 || dB2 <= kSommetSurExtremite2) return courbe;

  // The curve is split at its middle first, and the summit then becomes the joint between the two
  // halves.
  courbe->diviser(0.5f);
  courbe->set_point_controle(10, p_sommet);
  // The mirror image of w about the line of u.
  auto miroir = [](double wx, double wy, double ux, double uy, double& rx, double& ry) {
    // This form of the reflection, 2(w·u)u − w, holds only for a unit u, hence the divisions by lA
    // and lB in the calls. With w = (1, 0) and u = (0.6, 0.8), d is 0.6 and the image is (-0.28,
    // 0.96).
    const double d = wx * ux + wy * uy;
    rx = 2 * d * ux - wx;
    ry = 2 * d * uy - wy;
  };
  const double lA = std::sqrt(dA2), lB = std::sqrt(dB2);
  // Handles are a third of the distance from the summit to the end on their side, so a summit
  // close to one end gets short handles there.
  const double s1 = lA / 3, s2 = lB / 3;
  double d1x = 0, d1y = 0, d2x = 0, d2y = 0;
  // The tangent at the summit is horizontal; mirroring it about the line from the end to the
  // summit gives the direction at that end, so each half leaves and arrives at equal angles to its
  // chord.
  miroir(1, 0, ax / lA, ay / lA, d1x, d1y);
  miroir(-1, 0, bx / lB, by / lB, d2x, d2y);
  courbe->set_point_controle(16, {float(mx - s1), float(my)});
  // For A = (0, 0) and a summit at (3, 4), lA is 5 and s1 is 1.667: point 3 goes to (-0.467, 1.6)
  // and point 16 to (1.333, 4).
  courbe->set_point_controle(3, {float(p_A[0] + s1 * d1x), float(p_A[1] + s1 * d1y)});
  courbe->set_point_controle(17, {float(mx + s2), float(my)});
  courbe->set_point_controle(4, {float(p_B[0] + s2 * d2x), float(p_B[1] + s2 * d2y)});
  return courbe;
}

// ---- Wireframe parts

std::unique_ptr<t_courbe> t_Coque::ConstruireMaillageCoque(bool p_ligneCentrale, float p_decalage,
                                                           float p_largeurMax) {
  const t_cotesCoque& c = f_pCoque->cotesCoque;
  const int32_t premierNoeud = f_Noeuds.Count();

  float Lh = c.Long_tot;
  const float e =
      std::tan(degresEnRadiansCoque(c.alpha_Etrave)) * (c.H_haut_Etrave - c.H_bas_Etrave);
  // With the top of the stem above its foot, a negative angle makes e negative and puts the foot
  // ahead of x = 0. Shortening the deck keeps the overall length: 10 long, 1 high at -45° gives e
  // = -1 and Lh = 9, from -1 to 9.
  if (c.alpha_Etrave < 0) Lh += e;
  float Lb = Lh;
  const float g =
      std::tan(degresEnRadiansCoque(c.alpha_Tab)) * (c.H_haut_Tab_arr - c.H_bas_Tab_arr);
  // Lh ends the deck and Lb the bottom. With the transom's top above its foot, the longer of the
  // two keeps the length: from 10 with g = 1 the deck stops at 9 and the bottom at 10, while g =
  // -1 leaves the deck at 10 and the bottom at 9.
  if (c.alpha_Tab > 0)
    Lh -= g;
  else
    Lb += g;

  // Both guide curves lie in the plane z = 0, but their y differs in meaning: height for the
  // sheer, half width for the plan.
  const t_vect3 sheer1{0, c.H_haut_Etrave, 0}, sheer2{Lh, c.H_haut_Tab_arr, 0};
  auto tonture = std::make_unique<t_courbe_parabolik>(sheer1, sheer2, dirPlanCoque(sheer1, sheer2));
  tonture->set_point_controle(1, {c.Pos_Pont_max, c.Pont_max});

  const t_vect3 plan1{0, 0, 0}, plan2{Lh, c.Larg_haut_Tab_arr / 2, 0};
  auto plan = ConstruireBezierSommet(plan1, plan2, dirPlanCoque(plan1, plan2),
                                     {c.Pos_Larg_max, p_largeurMax / 2});

  std::vector<t_vect3> centre, bordPlus, bordMoins;
  for (int32_t i = 0; i <= kSegmentsLigneCoque; ++i) {
    const float x = Lh * float(i) / float(kSegmentsLigneCoque);
    const t_vect3 p = PointCourbeAbscisse(*plan, x);
    const t_vect3 s = PointCourbeAbscisse(*tonture, x);
    centre.push_back(s);
    // The two curves are merged here: the plan's y becomes z, and the height comes from the sheer
    // at the same station.
    bordPlus.push_back({p[0], s[1], p[1]});
    bordMoins.push_back({p[0], s[1], -p[1]});
  }
  if (p_ligneCentrale) polyligneCoque(*this, centre);
  polyligneCoque(*this, bordPlus);
  polyligneCoque(*this, bordMoins);

  polyligneCoque(*this, {{0, c.H_haut_Etrave, 0}, {e, c.H_bas_Etrave, 0}});
  const std::vector<int32_t> bas =
      polyligneCoque(*this, {{Lb, c.H_bas_Tab_arr, c.Larg_bas_Tab_arr / 2},
                             {Lb, c.H_bas_Tab_arr, -c.Larg_bas_Tab_arr / 2}});
  const t_vect3 p = PointCourbeAbscisse(*plan, Lh);
  const t_vect3 s = PointCourbeAbscisse(*tonture, Lh);
  const std::vector<int32_t> haut =
      polyligneCoque(*this, {{p[0], s[1], p[1]}, {p[0], s[1], -p[1]}});
  // Index 0 is the +z end and index 1 the -z end in both lines, so the transom's sides join
  // matching corners.
  Allouer_maille({haut[1], bas[1]});
  Allouer_maille({haut[0], bas[0]});

  // Starting at premierNoeud keeps the shift to this call's nodes; a second hull would otherwise
  // drag the first one along.
  if (std::fabs(p_decalage) > 1e-6f)
    for (int32_t i = premierNoeud; i < f_Noeuds.Count(); ++i) {
      t_vect3 n = f_Noeuds.get_element(i);
      n[2] += p_decalage;
      f_Noeuds.set_element(i, n);
    }
  // The sheer is returned without the shift, so the roof built on it sits on the centre line.
  return tonture;
}

void t_Coque::ConstruireMaillageRoof(t_courbe& p_tonture) {
  const t_cotesRoof& r = f_pCoque->cotesRoof;
  // Roof heights are measured from the deck at their own position, so F0 and B0 are the feet on
  // the deck and F and B the top corners above them.
  const t_vect3 F0 = PointCourbeAbscisse(p_tonture, r.Roof_pos_front);
  const t_vect3 F{F0[0], F0[1] + r.Roof_height_front, F0[2]};
  t_vect3 I = PointCourbeAbscisse(p_tonture, r.Roof_pos_inter);
  I[1] += r.Roof_height_inter;
  const t_vect3 B0 = PointCourbeAbscisse(p_tonture, r.Roof_pos_back);
  const t_vect3 B{B0[0], B0[1] + r.Roof_height_back, B0[2]};

  const t_vect3 dirProfil = dirPlanCoque(F, B);
  // The parabola is built even when the Bezier is drawn, because its GetLc decides below whether
  // the profile is sampled.
  t_courbe_parabolik profilParabole(F, B, dirProfil);
  profilParabole.set_point_controle(1, {I[0], I[1]});
  // An end higher above the deck than the middle selects the parabola: 0.5 at the back against 0.4
  // in the middle is enough.
  const bool parabole =
      r.Roof_height_back > r.Roof_height_inter || r.Roof_height_front > r.Roof_height_inter;
  std::unique_ptr<t_courbe> profilBezier;
  if (!parabole) profilBezier = ConstruireBezierSommet(F, B, dirProfil, {I[0], I[1]});
  t_courbe& profil = parabole ? static_cast<t_courbe&>(profilParabole) : *profilBezier;

  auto station = [&r](int32_t i) {
    return r.Roof_pos_front +
           (r.Roof_pos_back - r.Roof_pos_front) * float(i) / float(kSegmentsLigneCoque);
  };
  std::vector<t_vect3> faitage{F0};
  if (profilParabole.GetLc() > kMinimumRoofCoque) {
    for (int32_t i = 0; i <= kSegmentsLigneCoque; ++i)
      faitage.push_back(PointCourbeAbscisse(profil, station(i)));
  } else {
    // A profile too short to sample is reduced to its three defining points.
    faitage.insert(faitage.end(), {F, I, B});
  }
  faitage.push_back(B0);
  polyligneCoque(*this, faitage);

  // The ridge line is already in the mesh at this point; a roof without width keeps that line and
  // gets no footprint.
  if (r.Roof_width_max <= kMinimumRoofCoque) return;
  const bool planParabole =
      r.Roof_width_back > r.Roof_width_max || r.Roof_width_front > r.Roof_width_max;
  auto planRoof = courbeSommetCoque({r.Roof_pos_front, r.Roof_width_front / 2, 0},
                                    {r.Roof_pos_back, r.Roof_width_back / 2, 0},
                                    {r.Roof_width_max_pos, r.Roof_width_max / 2}, planParabole);
  std::vector<t_vect3> bordPlus, bordMoins;
  for (int32_t i = 0; i <= kSegmentsLigneCoque; ++i) {
    const t_vect3 w = PointCourbeAbscisse(*planRoof, station(i));
    const t_vect3 s = PointCourbeAbscisse(p_tonture, station(i));
    // The footprint follows the deck, not the roof's top: its height is the sheer's.
    bordPlus.push_back({w[0], s[1], w[1]});
    bordMoins.push_back({w[0], s[1], -w[1]});
  }
  polyligneCoque(*this, bordPlus);
  polyligneCoque(*this, bordMoins);
  for (const t_vect3& n : {bordPlus.front(), bordPlus.back()})
    polyligneCoque(*this, {n, {n[0], n[1], -n[2]}});
}

void t_Coque::ConstruireTraverseCata(float p_demiEcart) {
  const t_cotesCata& k = f_pCoque->cotesCata;
  const float c = k.FrontCrossBeamPos, h = k.FrontCrossBeamHeight;
  const std::vector<int32_t> traverse = polyligneCoque(*this, {{c, h, p_demiEcart}, {c, h, -p_demiEcart}});
  const std::vector<int32_t> striker =
      polyligneCoque(*this, {{c, h, 0}, {c, h + k.SeagullStrikerHeight, 0}});
  // Runs from one end of the beam to the other through the striker's free end, reusing the three
  // nodes.
  Allouer_maille({traverse[0], striker[1], traverse[1]});
}

// ---- Mesh builder

void t_Coque::ConstruireMaillage() {
  invalider3D();
  const t_pCoque& b = *f_pCoque;
  const bool catamaran = b.typeBateau == 1;
  float a = 0, largeur = b.cotesCoque.Larg_max;
  if (catamaran) {
    // Half the distance between the hulls' centre planes. An overall beam of 7 with hulls 1.5 wide
    // gives 2.75, so the outer sides reach 3.5.
    a = b.cotesCoque.Larg_max / 2 - b.cotesCata.HullMaxBeam / 2;
    largeur = b.cotesCata.HullMaxBeam;
  }
  std::unique_ptr<t_courbe> tonture =
      ConstruireMaillageCoque(b.cotesGen.DrawCentralLine, a, largeur);
  // The second sheer replaces the first without changing the roof, since neither the side nor the
  // width enters into it.
  if (catamaran) tonture = ConstruireMaillageCoque(b.cotesGen.DrawCentralLine, -a, largeur);
  ConstruireMaillageRoof(*tonture);
  if (catamaran) ConstruireTraverseCata(std::fabs(a));
  tonture.reset();

  const t_vect3 d = b.distorsion;
  const t_cotesGen& g = b.cotesGen;
  for (int32_t i = 0; i < f_Noeuds.Count(); ++i) {
    // Turns the drawing half a turn about y, scales it, then subtracts the reference, which is
    // thus in scaled, turned coordinates. With a scale of 1 and a reference of (-2, 0, 0), (4, 1,
    // 0.5) becomes (-2, 1, -0.5). The pass must run once, after the parts above are drawn.
    const t_vect3 n = f_Noeuds.get_element(i);
    f_Noeuds.set_element(i, {-n[0] * d[0] - g.InternalPointRefX, n[1] * d[1] - g.InternalPointRefY,
                             -n[2] * d[2] - g.InternalPointRefZ});
  }

  // Anchorages come after the pass because their points are already in the final frame; drawn
  // earlier, their marks would be turned and scaled away from them. Clearing first keeps a rebuild
  // from adding the same anchorages again.
  ViderAncragesInduits();
  PourChaqueAncrageInduitCoque(*b.listeParamsAncragesInduits, f_identificateur,
                               [this, &b](const std::string& p_nom, const t_vect3& p_point) {
                                 AjouterMaillageAncrage(p_point, b.diago, {0, 0, 0, 0}, false);
                                 AjouterAncrageInduit(p_nom, p_point, mat44_identite);
                               });
  f_maillage_Ok = true;
}

void PourChaqueAncrageInduitCoque(
    const t_liste_param_ancrage_induit& p_params, const std::string& p_identificateur,
    const std::function<void(const std::string&, const t_vect3&)>& p_ajouter) {
  for (const auto& param : p_params.Items()) {
    if (!param) continue;
    if (param->modeAncrageInduit == 0) {
      // Mode 0 gives a single point under its name as written, with no number added.
      p_ajouter(param->nom, param->PtRail1);
      continue;
    }
    const std::string base = Trim(param->nom).empty() ? p_identificateur : param->nom;
    for (int32_t k = 0; k < param->nb; ++k) {
      // Spreads the points evenly from PtRail1 to PtRail2, both included: three points fall at t =
      // 0, 0.5 and 1 and are numbered 0, 1 and 2. A single point sits on PtRail1, which also
      // avoids dividing by zero, and a count of zero or less gives none.
      const float t = param->nb > 1 ? float(k) / float(param->nb - 1) : 0.0f;
      t_vect3 point;
      for (size_t j = 0; j < 3; ++j)
        point[j] = param->PtRail1[j] + (param->PtRail2[j] - param->PtRail1[j]) * t;
      p_ajouter(base + std::to_string(k), point);
    }
  }
}
