// The sail outline: edge points at relative positions, the outline flattened into a
// plane, the cached edge polygons and the two display meshes.

#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/shape/crossing_index.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/shape/voile_forme.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

using namespace dbl;

namespace {

// Steps of each flattened edge.
constexpr int32_t kPasContourDansLePlan = 500;
// Below this the sign of a dot product is unknown.
constexpr double kSeuilSigneFlattening = 1e-6;
// The colour of the outline meshes, as a $00BBGGRR value.
constexpr TColor kCouleurMaillageContour = TColor(0xFF0000);

// Widens a single-precision plane vector to the double-precision type used for the arithmetic
// here; results go back through single().
V2 of2(const t_vect2& v) { return {v[0], v[1]}; }

// The oriented crossings of a flattened edge with the line (P, D), through the edge's
// index (built again when the edge or the direction changed).
void croiserBordParHauteur(std::unique_ptr<PerpendicularCrossingIndex>& p_index, const t_polygone_2d& p_bord,
                           const t_vect2& P, const t_vect2& D, t_res_idpoly& res) {
  // The direction comes from the edge's chord and not from the height, so one index serves each
  // height asked of the same flattened edge. The direction is compared bit for bit, so the callers
  // must derive it the same way every time, or the index is rebuilt at each call.
  if (!p_index || !p_index->Serves(p_bord, D)) p_index = std::make_unique<PerpendicularCrossingIndex>(p_bord, D);
  p_index->Orientee(P, res);
}

}  // namespace

// Takes ownership of the four edges. None may be nil, since re_calculer and the point methods use
// them without a test.
t_Contour::t_Contour(t_skeleton* p_parent, std::unique_ptr<t_bicourbe> p_chute, std::unique_ptr<t_bicourbe> p_guindant,
                     std::unique_ptr<t_bicourbe> p_bordure, std::unique_ptr<t_bicourbe> p_corne)
    : f_parent(p_parent),
      f_chute(std::move(p_chute)),
      f_guindant(std::move(p_guindant)),
      f_bordure(std::move(p_bordure)),
      f_corne(std::move(p_corne)) {
  // The derived curves get plain pointers to the edges. They are read from the members, because
  // the parameters were emptied by the moves above.
  f_chute_prolonge = std::make_unique<t_courbeProlongee>(this, f_chute.get());
  f_guindant_prolonge = std::make_unique<t_courbeProlongee>(this, f_guindant.get());
  f_guindant_corne_jointe = std::make_unique<t_courbe_jointe>(this, f_guindant.get(), f_corne.get());
  // Built on the extended luff, so f_guindant_prolonge must exist by this point.
  f_guindant_prolonge_corne_jointe =
      std::make_unique<t_courbe_jointe>(this, f_guindant_prolonge.get(), f_corne.get());
  f_bordure_chute_jointe = std::make_unique<t_courbe_jointe>(this, f_bordure.get(), f_chute.get());
}

// The derived curves point at the edges: they go first.
t_Contour::~t_Contour() {
  // The indexes hold the address of a flattened edge and own nothing of it, so they are dropped
  // while the edges still exist.
  f_index_chute_DansLePlan.reset();
  f_index_guindant_DansLePlan.reset();
  f_Polygone_chute.reset();
  f_Polygone_guindant.reset();
  f_Polygone_bordure.reset();
  f_Polygone_corne.reset();
  f_Polygone_bordureHD.reset();
  f_chute_prolonge.reset();
  f_guindant_prolonge.reset();
  f_guindant_corne_jointe.reset();
  f_guindant_prolonge_corne_jointe.reset();
  f_bordure_chute_jointe.reset();
}

// Takes ownership and destroys the curve held before. A nil curve is accepted, as re_calculer
// tests for it; the flag is cleared so that the new curve does not count as up to date.
void t_Contour::Setprolongation_bas_guindant(std::unique_ptr<t_bicourbe> p_courbe) {
  f_prolongation_bas_guindant = std::move(p_courbe);
  f_prolongation_bas_guindant_Ok = false;
}

void t_Contour::Setprolongation_bas_chute(std::unique_ptr<t_bicourbe> p_courbe) {
  f_prolongation_bas_chute = std::move(p_courbe);
  f_prolongation_bas_chute_Ok = false;
}

// ---- Edge points

template <class PointRule>
t_vect3 t_Contour::Prolongation(PointRule p_point, float p_h, double p_longueur) {
  // Extends an edge in a straight line along its end tangent. The tangent is taken from the last
  // hundredth of the edge: from 0.01 to 0 at the bottom, from 0.99 to 1 at the top. These heights
  // and the opposite end must lie inside the range that p_point serves directly, or the rule would
  // call this method again without end.
  const bool dessous = p_h < kHauteurMinCourbe;
  const V3 a = of(p_point(dessous ? 0.01f : 0.99f));
  const V3 b = of(p_point(dessous ? 0.0f : 1.0f));
  const V3 c = of(p_point(dessous ? 1.0f : 0.0f));
  const V3 d = unit(b - a);
  // Angle between the whole chord, pointing out of the edge, and the end tangent.
  const double alpha = std::fabs(double(angle_vecteurs_3d(single(b - c), single(d))));
  const double ecart = dessous ? double(p_h) : double(p_h) - 1;
  // Dividing by the cosine makes the advance measured along the chord equal to ecart times the
  // length. With p_h = 1.2, a length of 10 and an angle of 60 degrees, the point goes 0.2 / 0.5 *
  // 10 = 4 along the tangent, which is 2 along the chord.
  return single(b + std::fabs(ecart / std::cos(alpha) * p_longueur) * d);
}

t_vect3 t_Contour::Pt_Guindant_a(float p_hauteur) {
  if (p_hauteur >= kHauteurMinCourbe && double(p_hauteur) <= kHauteurMaxCourbe)
    return f_guindant->PointRondEtDevers(p_hauteur);
  // Heights outside the curve's range are extended over the luff's own chord length, with this
  // same method supplying the end points.
  return Prolongation([this](float h) { return Pt_Guindant_a(h); }, p_hauteur, f_guindant->rond().Lc());
}

t_vect3 t_Contour::Pt_Chute_a(float p_hauteur) {
  // On a symmetric sail the leech is the mirror of the luff at the same height, and the leech
  // curves are not read at all.
  if (f_parent && f_parent->Symetrique() && f_parent->SymRefValid()) {
    const V3 p = of(Pt_Guindant_a(p_hauteur));
    const V3 ref = of(f_parent->SymRef());
    const V3 x = of(f_parent->SymX()), y = of(f_parent->SymY()), z = of(f_parent->SymZ());
    const V3 v = p - ref;
    // Only the component along x changes sign, so v = (2, 3, 1) in these axes becomes (-2, 3, 1).
    // This is a reflection only while x, y and z are unit vectors square to each other.
    return single(ref - dot(x, v) * x + dot(y, v) * y + dot(z, v) * z);
  }
  if (p_hauteur < kHauteurMinCourbe || double(p_hauteur) > kHauteurMaxCourbe) {
    AssurerContourDansLePlan();
    // Extensions are scaled by the leech chord measured in the plane, between the clew and the aft
    // head point, so the flattened outline has to be built first.
    const double l = norm(of2(f_triangu_DansLePlan.corne_DansLePlan) - of2(f_triangu_DansLePlan.ecoute_DansLePlan));
    return Prolongation([this](float h) { return Pt_Chute_a(h); }, p_hauteur, l);
  }
  AssurerContourDansLePlan();
  const t_triangu_DansLePlan& tri = f_triangu_DansLePlan;
  const double h = p_hauteur;
  // The section at height h is first measured in the plane, between the two flattened edges, and
  // then carried back to 3D as a length from the luff point.
  const V2 amure = of2(tri.amure_DansLePlan), drisse = of2(tri.drisse_DansLePlan);
  const V2 ecoute = of2(tri.ecoute_DansLePlan), corne = of2(tri.corne_DansLePlan);
  const V2 cordeGu = drisse - amure, cordeCh = corne - ecoute;
  const V2 pg = amure + h * cordeGu;
  const V2 pc = ecoute + h * cordeCh;

  // The crossings of the perpendiculars through the chord points with the flattened edges.
  t_res_idpoly res;
  croiserBordParHauteur(f_index_chute_DansLePlan, *f_chute_DansLePlan, single(pc), single(V2{-cordeCh.y, cordeCh.x}),
                        res);
  V2 qc;
  // The perpendicular can miss the edge near its ends; the nearer end then stands in. The
  // flattened leech runs from clew to aft head, so its first point is the bottom one.
  if (res.nombre >= 1) qc = of2(res.point[0]);
  else qc = of2(h < 0.5 ? f_chute_DansLePlan->premier() : f_chute_DansLePlan->dernier());
  // The record is emptied so that nothing of the leech crossing can be taken for a luff crossing.
  res = t_res_idpoly{};
  croiserBordParHauteur(f_index_guindant_DansLePlan, *f_guindant_DansLePlan, single(pg),
                        single(V2{cordeGu.y, -cordeGu.x}), res);
  V2 qg;
  // The flattened luff is stored from head to tack, so its bottom end is the last point, the
  // reverse of the leech.
  if (res.nombre >= 1) qg = of2(res.point[0]);
  else qg = of2(h < 0.5 ? f_guindant_DansLePlan->dernier() : f_guindant_DansLePlan->premier());

  const double longueurSection = norm(qc - qg);
  const double nGu = norm2(cordeGu), nCh = norm2(cordeCh);
  // Heights of the two edge points, projected back on their chords. They equal h up to rounding
  // when a crossing was found, and become 0 or 1 when a corner was used instead: with h = 0.98 and
  // no crossing on the luff, u is 1. A chord of no length keeps h.
  const double u = nGu > 0 ? dot(qg - amure, cordeGu) / nGu : h;
  const double v = nCh > 0 ? dot(qc - ecoute, cordeCh) / nCh : h;
  const V3 g = of(Pt_Guindant_a(float(u)));
  const float vf = float(v);
  // This point, the leech round with the hollows of both edges' devers added, gives only the
  // direction of the section as seen from the luff.
  const V3 r = of(f_chute->rond().Point_a(vf)) + double(f_chute->devers().Creux_a(vf)) * of(f_chute->devers().vectdir()) +
               double(f_guindant->devers().Creux_a(vf)) * of(f_guindant->devers().vectdir());
  // The leech point lies at exactly the flattened section length from the luff point, whatever the
  // distance to r was.
  return single(g + longueurSection * unit(r - g));
}

t_vect3 t_Contour::PointBordureOuCorne(t_bicourbe& p_edge, float p_t, bool p_bordure) {
  t_courbe& devers = p_edge.devers();
  t_courbe& rond = p_edge.rond();
  // The two conditions exclude each other by edge: the first can hold only for the foot, the
  // second only for the head.
  const bool sousBordure = p_bordure && f_parent && f_parent->ProfileBasEnDessousBordure();
  const bool surCorne = !p_bordure && f_parent && f_parent->ProfileHautAuDessusCorne();
  t_vect3 point;
  if (devers.CourbeParametree()) {
    const V3 c = of(devers.VectCordeAdim());
    const double lc = devers.Lc();
    const V3 t1 = of(devers.Point1());
    // With a profile below the foot, p is taken straight on the chord, which leaves the devers
    // out; the mould projection at the end places the point.
    const V3 p = sousBordure ? t1 + (double(p_t) * lc) * c : of(devers.Point_a(p_t));
    // Splits p into a position s along the chord and an offset o square to it, c being the unit
    // chord. On a chord of 4, a point 1 along and 0.2 aside gives s = 0.25 and an offset of 0.2.
    // The round is then read at s, not at p_t, because a parametric curve need not advance evenly
    // along its chord. A chord of no length falls back on p_t.
    const double s = lc > 0 ? dot(p - t1, c) / lc : double(p_t);
    const V3 o = p - (t1 + (lc * s) * c);
    const V3 base = of(p_bordure ? rond.Point_a_pos(float(s)) : rond.Point_a(float(s)));
    point = single(base + o);
  } else {
    point = p_edge.PointRondEtDevers(p_t);
  }
  // A section beyond the edge: the edge point is taken on the mould.
  if (sousBordure || surCorne) point = ProjeterSurMoule(p_edge, point);
  return point;
}

t_vect3 t_Contour::ProjeterSurMoule(t_bicourbe& p_edge, const t_vect3& p_point) {
  // Returns the point unchanged when there is no mould to project on, and also when a projection
  // is already running: a mould query that asks this outline for edge points then gets plain ones
  // instead of starting another projection.
  if (f_projectionSurMouleEnCours || !f_parent || !f_parent->parent()) return p_point;
  t_surface_trimora* moule = f_parent->parent()->surfaceMoule();
  if (!moule) return p_point;
  f_projectionSurMouleEnCours = true;
  const t_vect3 direction = single(unit(of(p_edge.devers().vectdir())));
  // A quarter of the edge length bounds the search; it is passed squared.
  const float quart = p_edge.Lc() / 4;
  bool out = true, surMoule = false;
  ptr_triangleSurface triangle = nullptr, dernier = nullptr;
  t_vect3 X{};
  try {
    X = moule->Point_SurfaceLePlusProche(p_point, direction, out, triangle, surMoule, quart * quart,
                                         /*p_UseNearestTriangleIfNoInterFound=*/true,
                                         /*p_ExcludeSurfaceMargin=*/false, /*p_modeMultiThread=*/false, dernier);
  } catch (...) {
    // The flag must fall on failure too, or later calls would return their points unprojected.
    f_projectionSurMouleEnCours = false;
    throw;
  }
  f_projectionSurMouleEnCours = false;
  // out starts as true, so a search that reports no hit leaves the edge point where it was.
  return out ? p_point : X;
}

t_vect3 t_Contour::Pt_Bordure_a(float p_t) { return PointBordureOuCorne(*f_bordure, p_t, true); }

t_vect3 t_Contour::Pt_Corne_a(float p_t) { return PointBordureOuCorne(*f_corne, p_t, false); }

t_vect3 t_Contour::Pt_Guindant_Corne_a(float p_t) {
  // Heights below the luff use its straight extension; the joined curve is asked only from the
  // bottom of the range upwards.
  if (p_t < kHauteurMinCourbe) return Pt_Guindant_a(p_t);
  return f_guindant_corne_jointe->Point_a(p_t);
}

t_vect3 t_Contour::Pt_Bordure_Chute_a(float p_hauteur) {
  // Same rule as for the luff and head: below the range, the leech's own extension answers in
  // place of the joined curve.
  if (p_hauteur < kHauteurMinCourbe) return Pt_Chute_a(p_hauteur);
  return f_bordure_chute_jointe->Point_a(p_hauteur);
}

// ---- Invalidation

void t_Contour::re_calculer(int32_t p_message, void*) {
  // Messages 0, 1, 2 and 3 stand for leech, luff, foot and head. Other values, such as -1 or 4,
  // invalidate all four edges.
  const bool tout = p_message < 0 || p_message > 3;
  if (tout || p_message == 0) {
    f_Polygone_chute.reset();
    f_Polygone_chute_Ok = false;
    f_chute->invalider_courbe();
    f_chute_prolonge->invalider_courbe();
    if (f_prolongation_bas_chute) f_prolongation_bas_chute->invalider_courbe();
    f_prolongation_bas_chute_Ok = false;
  }
  if (tout || p_message == 1) {
    f_Polygone_guindant.reset();
    f_Polygone_guindant_Ok = false;
    f_guindant->invalider_courbe();
    f_guindant_prolonge->invalider_courbe();
    f_guindant_corne_jointe->invalider_courbe();
    f_guindant_prolonge_corne_jointe->invalider_courbe();
    if (f_prolongation_bas_guindant) f_prolongation_bas_guindant->invalider_courbe();
    f_prolongation_bas_guindant_Ok = false;
    f_bordure_chute_jointe->invalider_courbe();
  }
  // The foot has two cached polygons, the normal and the fine one, and both depend on the same
  // curve.
  if (tout || p_message == 2) {
    f_Polygone_bordure.reset();
    f_Polygone_bordure_Ok = false;
    f_Polygone_bordureHD.reset();
    f_Polygone_bordureHD_Ok = false;
    f_bordure->invalider_courbe();
  }
  if (tout || p_message == 3) {
    f_Polygone_corne.reset();
    f_Polygone_corne_Ok = false;
    f_corne->invalider_courbe();
    f_guindant_corne_jointe->invalider_courbe();
    f_guindant_prolonge_corne_jointe->invalider_courbe();
    f_bordure_chute_jointe->invalider_courbe();
  }
  // Cleared for every message, because the plane outline is drawn from all four edges. Only the
  // flag changes here: the old flattened edges and their indexes stay in place together until the
  // next access replaces both.
  f_contour_DansLePlan_ok = false;
}

// ---- Edge polygons

namespace {

template <class PointRule>
std::unique_ptr<t_polygone_3d> PolygoneBord(int32_t p_n, PointRule p_point) {
  auto poly = std::make_unique<t_polygone_3d>();
  // At least one segment, so the division below is valid and both ends are present. n segments
  // give n + 1 points: a precision of 4 samples 0, 0.25, 0.5, 0.75 and 1.
  const int32_t n = p_n < 1 ? 1 : p_n;
  for (int32_t k = 0; k <= n; ++k) poly->ajouter(p_point(float(double(k) / n)));
  return poly;
}

}  // namespace

// The polygon is sampled on first use and kept until re_calculer drops it, which also ends the
// life of any reference returned here. Sampling goes through Pt_Chute_a, so on a sail that is not
// symmetric it also builds the flattened outline.
t_polygone_3d& t_Contour::Polygone_chute() {
  if (!f_Polygone_chute_Ok || !f_Polygone_chute) {
    f_Polygone_chute = PolygoneBord(f_chute->rond().precisionCourbe(), [this](float t) { return Pt_Chute_a(t); });
    f_Polygone_chute_Ok = true;
  }
  return *f_Polygone_chute;
}

t_polygone_3d& t_Contour::Polygone_guindant() {
  if (!f_Polygone_guindant_Ok || !f_Polygone_guindant) {
    f_Polygone_guindant =
        PolygoneBord(f_guindant->rond().precisionCourbe(), [this](float t) { return Pt_Guindant_a(t); });
    f_Polygone_guindant_Ok = true;
  }
  return *f_Polygone_guindant;
}

// The points come from Pt_Bordure_a, so they already lie on the mould when the profile goes below
// the foot and the projection succeeds.
t_polygone_3d& t_Contour::Polygone_bordure() {
  if (!f_Polygone_bordure_Ok || !f_Polygone_bordure) {
    f_Polygone_bordure = PolygoneBord(f_bordure->rond().precisionCourbe(), [this](float t) { return Pt_Bordure_a(t); });
    f_Polygone_bordure_Ok = true;
  }
  return *f_Polygone_bordure;
}

t_polygone_3d& t_Contour::Polygone_corne() {
  if (!f_Polygone_corne_Ok || !f_Polygone_corne) {
    f_Polygone_corne = PolygoneBord(f_corne->rond().precisionCourbe(), [this](float t) { return Pt_Corne_a(t); });
    f_Polygone_corne_Ok = true;
  }
  return *f_Polygone_corne;
}

// Ten times the segments of the normal foot polygon: a precision of 50 gives 501 points instead of
// 51. Maillage_contour draws the foot from this one.
t_polygone_3d& t_Contour::Polygone_bordureHD() {
  if (!f_Polygone_bordureHD_Ok || !f_Polygone_bordureHD) {
    const int64_t n = int64_t(f_bordure->rond().precisionCourbe()) * 10;
    f_Polygone_bordureHD =
        PolygoneBord(n > INT32_MAX ? INT32_MAX : int32_t(n), [this](float t) { return Pt_Bordure_a(t); });
    f_Polygone_bordureHD_Ok = true;
  }
  return *f_Polygone_bordureHD;
}

// ---- Flattened outline

namespace {

// The corners laid into a plane keeping their distances to the clew and to the forward
// head point: clew at the origin, forward head point on +y, tack on +x, aft head point
// on −x.
t_triangu_DansLePlan AplatirCoins(const t_triangle& p_tri) {
  const V3 ecoute = of(p_tri.ecoute), drisse = of(p_tri.drisse);
  const V3 amure = of(p_tri.amure), corne = of(p_tri.corne);
  // The diagonal from clew to forward head point is the common side of the two triangles; it
  // becomes the +y axis, at its true length a.
  const V3 axe = drisse - ecoute;
  const double a = norm(axe);
  auto placer = [&](const V3& p) {
    const V3 v = p - ecoute;
    const double c = norm(v);
    // e is the distance from the diagonal and y the position along it, so e² + y² = c² keeps the
    // distance to the clew. With a diagonal of 10 along y and a corner at (3, 4, 0), c = 5, e = 3
    // and y = 4. A diagonal of no length puts the whole distance in e.
    const double e = a > 0 ? norm(cross(axe, v)) / a : c;
    // Rounding can make e slightly larger than c for a corner square to the clew; the test keeps
    // the square root real.
    double y = c < e ? 0.0 : std::sqrt(c * c - e * e);
    const double produit = dot(axe, v);
    // The root loses the sign, so a corner lying below the clew along the diagonal gets it back
    // here: (3, -4, 0) gives a product of -40 and y = -4. A product too close to zero leaves y
    // positive.
    if (std::fabs(produit) > kSeuilSigneFlattening && produit < 0) y = -y;
    return V2{e, y};
  };
  t_triangu_DansLePlan r;
  r.ecoute_DansLePlan = {0, 0};
  r.drisse_DansLePlan = {0, float(a)};
  const V2 pa = placer(amure);
  r.amure_DansLePlan = single(pa);
  const V2 pc = placer(corne);
  // Tack and aft head point go to opposite sides of the diagonal, so the two triangles unfold
  // without overlapping.
  r.corne_DansLePlan = single(V2{-pc.x, pc.y});
  return r;
}

// One round curve drawn in the plane from P (t = 0) to Q (t = 1), offset along the
// chord turned outwards (left-turned for the leech and the foot).
V2 PointBordAplati(t_courbe& p_rond, const V2& p_p, const V2& p_q, bool p_gauche, double p_t) {
  const V2 c = p_q - p_p;
  const V2 n = perpendicular(c, p_gauche);
  return p_p + p_t * c + double(p_rond.Creux_a(float(p_t))) * n;
}

}  // namespace

void t_Contour::ConstruireContourDansLePlan() {
  // Without a parent the corners come from an empty triangle.
  const t_triangle tri = f_parent ? f_parent->GetTriangle() : t_triangle{};
  f_triangu_DansLePlan = AplatirCoins(tri);
  // The indexes point at the edges replaced here.
  f_index_chute_DansLePlan.reset();
  // Dropping them is not only tidiness: Serves compares address, direction and point count, and
  // each rebuilt edge again has 501 points. A new edge allocated at the old address could
  // otherwise be answered from the old projections.
  f_index_guindant_DansLePlan.reset();
  const t_triangu_DansLePlan& t = f_triangu_DansLePlan;
  const V2 amure = of2(t.amure_DansLePlan), drisse = of2(t.drisse_DansLePlan);
  const V2 ecoute = of2(t.ecoute_DansLePlan), corne = of2(t.corne_DansLePlan);

  f_chute_DansLePlan = std::make_unique<t_polygone_2d>();
  f_corne_DansLePlan = std::make_unique<t_polygone_2d>();
  f_guindant_DansLePlan = std::make_unique<t_polygone_2d>();
  f_bordure_DansLePlan = std::make_unique<t_polygone_2d>();
  f_contour_DansLePlan = std::make_unique<t_polygone_2d>();
  const int32_t n = kPasContourDansLePlan;

  // Leech and foot run forward from their first corner; head and luff backward from
  // their last, so that the outline runs clew, leech, head, luff, foot.
  auto enAvant = [&](t_courbe& rond, const V2& p, const V2& q, t_polygone_2d& poly) {
    // The end point goes to the edge's own polygon but not to the outline, where the next edge
    // begins with it. Each edge thus has 501 points and gives 500 to the outline, without doubled
    // corners.
    for (int32_t k = 0; k < n; ++k) {
      const t_vect2 pt = single(PointBordAplati(rond, p, q, true, double(k) / n));
      poly.Ajouter(pt);
      f_contour_DansLePlan->Ajouter(pt);
    }
    poly.Ajouter(single(q));
  };
  auto enArriere = [&](t_courbe& rond, const V2& p, const V2& q, t_polygone_2d& poly) {
    // Runs t from 1 down to 1/n, so it starts on q and leaves p to the next edge. The offset turns
    // to the right here, which is outwards for head and luff given the direction of their chords.
    for (int32_t k = n; k >= 1; --k) {
      const t_vect2 pt = single(PointBordAplati(rond, p, q, false, double(k) / n));
      poly.Ajouter(pt);
      f_contour_DansLePlan->Ajouter(pt);
    }
    poly.Ajouter(single(p));
  };
  // The order of these four calls is the order of the outline, as each one appends its points to
  // it. Changing it would break the closed path.
  enAvant(f_chute->rond(), ecoute, corne, *f_chute_DansLePlan);
  enArriere(f_corne->rond(), drisse, corne, *f_corne_DansLePlan);
  enArriere(f_guindant->rond(), amure, drisse, *f_guindant_DansLePlan);
  enAvant(f_bordure->rond(), amure, ecoute, *f_bordure_DansLePlan);
  // Repeats the first point to close the outline: 4 * 500 + 1 = 2001 points.
  if (f_contour_DansLePlan->Count() > 0) f_contour_DansLePlan->Ajouter(f_contour_DansLePlan->premier());
  // Set last, so that a build interrupted by an exception is done again at the next access.
  f_contour_DansLePlan_ok = true;
}

void t_Contour::AssurerContourDansLePlan() {
  if (!f_contour_DansLePlan_ok || !f_contour_DansLePlan) ConstruireContourDansLePlan();
}

// This reference and those of the four edges below stay valid until the outline is rebuilt, that
// is until the first access after re_calculer. Copy the points to keep them longer.
t_polygone_2d& t_Contour::Contour_DansLePlan() {
  AssurerContourDansLePlan();
  return *f_contour_DansLePlan;
}
// Callers must not edit this polygon or the luff's: the height indexes keep projections of their
// points and would not notice a moved one.
t_polygone_2d& t_Contour::Chute_DansLePlan() {
  AssurerContourDansLePlan();
  return *f_chute_DansLePlan;
}
t_polygone_2d& t_Contour::Guindant_DansLePlan() {
  AssurerContourDansLePlan();
  return *f_guindant_DansLePlan;
}
t_polygone_2d& t_Contour::Corne_DansLePlan() {
  AssurerContourDansLePlan();
  return *f_corne_DansLePlan;
}
t_polygone_2d& t_Contour::Bordure_DansLePlan() {
  AssurerContourDansLePlan();
  return *f_bordure_DansLePlan;
}
// Returned by value, so unlike the polygons it survives a rebuild.
t_triangu_DansLePlan t_Contour::Triangu_DansLePlan() {
  AssurerContourDansLePlan();
  return f_triangu_DansLePlan;
}

// ---- Display meshes

namespace {

// A mesh element holding one polyline through the points, in order or reversed.
std::unique_ptr<t_3dFilaire> MaillagePolyligne(const std::string& p_nom, const t_liste_vect3& p_points,
                                               bool p_inverse) {
  auto m = std::make_unique<t_3dFilaire>();
  m->SetIdentificateur(p_nom);
  m->f_genre = p_nom;
  m->SetPosition(mat44_identite);
  std::vector<int32_t> indices;
  const int32_t n = p_points.Count();
  indices.reserve(size_t(n));
  // Nodes are created in drawing order, so the polyline's indices simply follow it. Reversed, a
  // list of 5 points is read 4, 3, 2, 1, 0.
  for (int32_t k = 0; k < n; ++k) indices.push_back(m->Allouer_Noeud(p_points.get_element(p_inverse ? n - 1 - k : k)));
  m->Allouer_maille(indices);
  m->f_maillage_Ok = true;
  m->SetCouleur(EntierToCoulRGB(kCouleurMaillageContour));
  return m;
}

}  // namespace

t_elt3d_complexe& t_Contour::Maillage_contour() {
  if (!f_maillage_contour_ok || !f_maillage_contour) {
    auto groupe = std::make_unique<t_elt3d_complexe>();
    groupe->SetIdentificateur("MaillageContour");
    // Leech and foot are drawn forward, head and luff reversed, so the four polylines follow one
    // another around the sail in the same sense as the flattened outline.
    groupe->ajouter_element(MaillagePolyligne("M_Chute", Polygone_chute(), false));
    groupe->ajouter_element(MaillagePolyligne("M_Corne", Polygone_corne(), true));
    groupe->ajouter_element(MaillagePolyligne("M_Guindant", Polygone_guindant(), true));
    groupe->ajouter_element(MaillagePolyligne("M_Bordure", Polygone_bordureHD(), false));
    // The group is complete before it replaces the member, so an exception while sampling an edge
    // leaves the previous mesh in place.
    f_maillage_contour = std::move(groupe);
    f_maillage_contour_ok = true;
  }
  return *f_maillage_contour;
}

t_elt3d_complexe& t_Contour::Maillage_contour_DansLePlan() {
  if (!f_maillage_contour_DansLePlan_ok || !f_maillage_contour_DansLePlan) {
    auto groupe = std::make_unique<t_elt3d_complexe>();
    groupe->SetIdentificateur("MaillageContourAPlat");
    auto m = std::make_unique<t_3dFilaire>();
    m->f_genre = "POINT";
    // The outline already repeats its first point at the end, so the single polyline closes by
    // itself, with two nodes at the clew.
    const t_polygone_2d& contour = Contour_DansLePlan();
    std::vector<int32_t> indices;
    indices.reserve(size_t(contour.Count()));
    for (int32_t k = 0; k < contour.Count(); ++k) {
      const t_vect2 p = contour.get_element(k);
      // The flattened outline is drawn at z = 0.
      indices.push_back(m->Allouer_Noeud({p[0], p[1], 0}));
    }
    m->Allouer_maille(indices);
    m->f_maillage_Ok = true;
    groupe->ajouter_element(std::move(m));
    f_maillage_contour_DansLePlan = std::move(groupe);
    f_maillage_contour_DansLePlan_ok = true;
  }
  return *f_maillage_contour_DansLePlan;
}
