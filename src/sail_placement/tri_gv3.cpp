// The mainsail geometry: its parameter block (record, DES description) and the element
// (corners, crane, backstay and mast curve from the sail's edges, placement on a
// support, wire figure).

#include "sail_placement/tri_gv3.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/string_list.h"
#include "sail_placement/champs_indexes.h"
#include "sail_placement/champs_des.h"
#include "sail_placement/champs_flux.h"
#include "sail_placement/des_description.h"
#include "sail_placement/support_triangu.h"

namespace {

// Turns edge lengths, rake, margins and offsets into a mainsail's corners, anchorages and rig
// points, and draws them as a wire figure. The tables bind the parameter block's fields to the
// stream, the description line and the property indexes, so these routes all fill one block.
// calculer_triangulation reads that block and writes the result fields; the methods that use the
// results call GetTriangle first so the fields are current. PositionnerSurSupport stores the
// matrix that ConstruireMaillage applies to its nodes. f_polyEstimatedMast has to exist before a
// reset, a computation or a copy, since these dereference it without a test.
constexpr const char* kGv3Message = "Mainsail(3) geometry calculation error; invalid input.";

// How far aft of the head the P mark is drawn.
constexpr float kGv3DecalagePMark = 0.02f;
// The mast curve is sampled at this many steps (one point more).
constexpr int32_t kGv3PasMat = 100;
// Below this the clearance is not drawn.
constexpr float kGv3PourcentVisible = 1e-4f;

// The sum is formed in double and narrowed once per component, so chained offsets lose less than
// they would in float steps. A negative k moves against v.
t_vect2 gv3Plus(const t_vect2& a, const t_vect2& v, double k) {
  return {float(a[0] + k * v[0]), float(a[1] + k * v[1])};
}
t_vect3 gv3Plus3(const t_vect3& a, const t_vect3& v, double k) {
  return {float(a[0] + k * v[0]), float(a[1] + k * v[1]), float(a[2] + k * v[2])};
}
t_vect3 gv3Moins3(const t_vect3& a, const t_vect3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
// A null vector gives NaN on purpose: the computation then ends as invalid input.
t_vect3 gv3Unitaire3(const t_vect3& v) {
  // The squares are taken in double: a component of 1e30 squares to 1e60, which a float could not
  // hold.
  const double l = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
  return {float(v[0] / l), float(v[1] / l), float(v[2] / l)};
}
t_vect3 gv3En3d(const t_vect2& v) { return {v[0], v[1], 0}; }
bool gv3Fini2(const t_vect2& p) { return std::isfinite(p[0]) && std::isfinite(p[1]); }
bool gv3Fini3(const t_vect3& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

}  // namespace

// ---- t_ptri_gV3

t_ptri_gV3::t_ptri_gV3() { nom = "NewMainsailGeometry"; }

namespace {

// The stream record, field by field in its order.
const champs_flux::Membre<t_ptri_gV3> kFluxGv3[] = {
    &t_ptri_gV3::f_longueur_corne, &t_ptri_gV3::f_angle_corne, &t_ptri_gV3::f_twist_corne,
    &t_ptri_gV3::f_P, &t_ptri_gV3::f_E, &t_ptri_gV3::f_Dist_Amu_Pata,
    &t_ptri_gV3::f_Dist_PtoTopMast, &t_ptri_gV3::f_Long_potence, &t_ptri_gV3::f_haut_potence,
    &t_ptri_gV3::f_long_chute, &t_ptri_gV3::f_marge_Ecoute, &t_ptri_gV3::f_marge_Drisse,
    &t_ptri_gV3::f_quete, &t_ptri_gV3::f_bome90deg, &t_ptri_gV3::f_incidence,
    &t_ptri_gV3::f_SlidesOffset, &t_ptri_gV3::f_TackVertOffset, &t_ptri_gV3::f_SlidesOffsetMode,
    &t_ptri_gV3::f_NbLattes, &t_ptri_gV3::f_RefSupport, &t_ptri_gV3::f_ModeCalculCorne,
    &t_ptri_gV3::f_LuffBackStayEval_LuffPercent, &t_ptri_gV3::f_LuffBackStayEval_BackstayPercent,
    &t_ptri_gV3::f_EstimatedMastBend, &t_ptri_gV3::f_EstimatedMastBendPosRelative,
};

}  // namespace

// The base class reads its own block first, and LireChamps then continues at the point where that
// left the stream; the two cannot be swapped.
t_ptri_gV3::t_ptri_gV3(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pEltChamps(p_stream, p_version, p_reelType) {
  LireChamps(p_stream, p_reelType);
}

// The table's order is the record's layout. Moving or inserting an entry shifts the fields after
// it, so existing records would load into the wrong members.
std::span<const champs_flux::Membre<t_ptri_gV3>> t_ptri_gV3::ChampsFlux() { return kFluxGv3; }

namespace {

// The description line, field by field in its order.
const champs_des::Champ<t_ptri_gV3> kDesGv3[] = {
    champs_des::Reel(&t_ptri_gV3::f_P, champs_des::kNomme),
    champs_des::Reel(&t_ptri_gV3::f_E, champs_des::kNomme),
    champs_des::Reel(&t_ptri_gV3::f_Dist_Amu_Pata, champs_des::kNomme),
    champs_des::Reel(&t_ptri_gV3::f_Long_potence, champs_des::kNomme),
    champs_des::Reel(&t_ptri_gV3::f_haut_potence, champs_des::kNomme),
    champs_des::Reel(&t_ptri_gV3::f_long_chute, champs_des::kNomme),
    champs_des::Reel(&t_ptri_gV3::f_marge_Ecoute, champs_des::kNomme),
    champs_des::Reel(&t_ptri_gV3::f_marge_Drisse, champs_des::kNomme),
    champs_des::Angle(&t_ptri_gV3::f_quete, champs_des::kNomme),
    champs_des::Entier(&t_ptri_gV3::f_NbLattes),
    champs_des::Reel(&t_ptri_gV3::f_longueur_corne, champs_des::kNomme),
    champs_des::Angle(&t_ptri_gV3::f_angle_corne, champs_des::kNomme),
    champs_des::Angle(&t_ptri_gV3::f_twist_corne, champs_des::kNomme),
    champs_des::Reel(&t_ptri_gV3::f_bome90deg, champs_des::kNomme | champs_des::kArrondi),
    champs_des::Angle(&t_ptri_gV3::f_incidence, champs_des::kNomme),
    champs_des::Texte(&t_ptri_gV3::f_RefSupport),
    champs_des::Entier(&t_ptri_gV3::f_ModeCalculCorne),
    champs_des::Reel(&t_ptri_gV3::f_LuffBackStayEval_LuffPercent, champs_des::kNomme),
    champs_des::Reel(&t_ptri_gV3::f_LuffBackStayEval_BackstayPercent, champs_des::kNomme),
    champs_des::Reel(&t_ptri_gV3::f_Dist_PtoTopMast, champs_des::kNomme),
    champs_des::Reel(&t_ptri_gV3::f_SlidesOffset, champs_des::kNomme),
    champs_des::Reel(&t_ptri_gV3::f_TackVertOffset, champs_des::kNomme),
    champs_des::Entier(&t_ptri_gV3::f_SlidesOffsetMode, 0, 1),
    champs_des::Reel(&t_ptri_gV3::f_EstimatedMastBend, champs_des::kNomme),
    champs_des::Reel(&t_ptri_gV3::f_EstimatedMastBendPosRelative, champs_des::kNomme, 0.5f),
};

}  // namespace

// These are the same 25 fields as in the record but in another order: f_P comes first here and
// fourth there. A value is matched by its place, so the two tables cannot be merged.
std::span<const champs_des::Champ<t_ptri_gV3>> t_ptri_gV3::ChampsDES() { return kDesGv3; }

// ---- t_tri_gv3: construction

t_tri_gv3::t_tri_gv3(std::unique_ptr<t_ptri_gV3> p_bloc) : t_triangulationDe(std::move(p_bloc)) {
  // Init is called from this constructor because PreparerInit assigns members declared in this
  // class, and those do not exist yet while the base constructor runs.
  Init();
}

// Defaulted here and not in the header, which only forward-declares t_polygone_2d: destroying the
// unique_ptr needs the complete type.
t_tri_gv3::~t_tri_gv3() = default;

// Leaves an empty polygon, never a null pointer, which ViderResultats and ResultatsFinis depend
// on.
void t_tri_gv3::PreparerInit() {
  f_positionnementGlobal = false;
  f_polyEstimatedMast = std::make_unique<t_polygone_2d>();
}

// A null source leaves this element's fields as they are. The mast curve is duplicated into a
// polygon of its own, so clearing or recomputing one element cannot alter the other.
void t_tri_gv3::CopierPropre(const t_tri_gv3* p_source) {
  if (p_source == nullptr) return;
  f_positionnementGlobal = p_source->f_positionnementGlobal;
  f_basePotence = p_source->f_basePotence;
  f_extPotence = p_source->f_extPotence;
  f_basePataras2d = p_source->f_basePataras2d;
  f_LuffPt = p_source->f_LuffPt;
  f_BackPt = p_source->f_BackPt;
  f_PMark = p_source->f_PMark;
  f_extBome3D = p_source->f_extBome3D;
  f_AmureAvOffset = p_source->f_AmureAvOffset;
  f_DrisseAvOffset = p_source->f_DrisseAvOffset;
  f_polyEstimatedMast = std::make_unique<t_polygone_2d>(*p_source->f_polyEstimatedMast);
}

// ---- Parameters

namespace {

// The block's parameters by index.
const t_champIndexe<t_ptri_gV3> kChampsGv3[] = {
    {1, &t_ptri_gV3::f_P},
    {2, &t_ptri_gV3::f_E},
    {3, &t_ptri_gV3::f_Dist_Amu_Pata},
    {4, &t_ptri_gV3::f_Long_potence},
    {5, &t_ptri_gV3::f_haut_potence},
    {6, &t_ptri_gV3::f_long_chute},
    {7, &t_ptri_gV3::f_marge_Ecoute},
    {8, &t_ptri_gV3::f_marge_Drisse},
    {9, &t_ptri_gV3::f_quete},
    {10, &t_ptri_gV3::f_longueur_corne},
    {11, &t_ptri_gV3::f_angle_corne},
    {12, &t_ptri_gV3::f_twist_corne},
    {13, &t_ptri_gV3::f_bome90deg},
    {14, &t_ptri_gV3::f_incidence},
    {15, &t_ptri_gV3::f_LuffBackStayEval_LuffPercent},
    {16, &t_ptri_gV3::f_LuffBackStayEval_BackstayPercent},
    {17, &t_ptri_gV3::f_Dist_PtoTopMast},
    {18, &t_ptri_gV3::f_SlidesOffset},
    {19, &t_ptri_gV3::f_TackVertOffset},
    {20, nullptr, &t_ptri_gV3::f_SlidesOffsetMode},
    {21, &t_ptri_gV3::f_EstimatedMastBend},
    {22, &t_ptri_gV3::f_EstimatedMastBendPosRelative}};

}  // namespace

// Index 20 fills the integer slot and leaves the real slot null, as the slides mode is an int32_t.
// Batten count, support name and gaff convention have no index and cannot be reached this way.
std::span<const t_champIndexe<t_ptri_gV3>> t_tri_gv3::Champs() { return kChampsGv3; }

// The value is stored unchecked; the computation tests for exactly 1, so any other number acts
// like 0. Writing through pTriGV3() directly skips the invalidation done here.
void t_tri_gv3::SetSlidesOffsetMode(int32_t p_value) {
  pTriGV3().f_SlidesOffsetMode = p_value;
  invalider3D();
}

// GetTriangle is called for its effect on the result fields, not for its value. Both points lie in
// the unturned sail plane, so the boom angle does not change the distance. With both fractions at
// 0 and the default block it is 4.3, tack to backstay base.
float t_tri_gv3::DistLuffBackStay() {
  GetTriangle();
  return distance_2d(f_LuffPt, f_BackPt);
}

float t_tri_gv3::PosMaxCamberMast() {
  GetTriangle();
  // A 10 m chord with the depth at 0.5 gives 5 m from the tack.
  return f_polyEstimatedMast->longueur_corde() * pTriGV3().f_EstimatedMastBendPosRelative;
}

// ---- Element operations

void t_tri_gv3::ReInitFromParams(bool p_updateMatiereRecurse) {
  // Clears the angle that CompleterInit had copied from the boom angle. Both fields are set before
  // the base method takes over, so it already works with the new values.
  f_angleBo = 0;
  f_positionnementGlobal = !pTriGV3().f_RefSupport.empty();
  t_triangulation::ReInitFromParams(p_updateMatiereRecurse);
}

// The bend depth keeps its value, so the curve flattens in proportion: doubling a 10 m luff with a
// 0.2 m bend takes the ratio given to the curve from 0.02 to 0.01. Nothing is marked stale here.
void t_tri_gv3::MettreLongueursAEchelle(float p_facteur) {
  t_ptri_gV3& p = pTriGV3();
  for (float* longueur : {&p.f_longueur_corne, &p.f_P, &p.f_E, &p.f_Dist_Amu_Pata,
                          &p.f_Dist_PtoTopMast, &p.f_Long_potence, &p.f_haut_potence,
                          &p.f_long_chute, &p.f_marge_Ecoute, &p.f_marge_Drisse,
                          &p.f_SlidesOffset, &p.f_TackVertOffset})
    *longueur *= p_facteur;
}

// ---- The computation

t_vect3 t_tri_gv3::PlacerCorne(const t_vect3& p_amure, const t_vect3& p_drisse,
                               const t_vect3& p_ecoute) {
  // The computation calls this last, with tack, head and clew in their final places, so an
  // override in a derived class moves the peak and its anchorage but no other corner.
  return CorneDuBloc(p_amure, p_drisse, p_ecoute, Bloc().f_ModeCalculCorne);
}

// The polygon is emptied in place. Without this a recomputation would append 101 points to the
// previous curve.
void t_tri_gv3::ViderResultats() {
  f_basePotence = f_extPotence = f_basePataras2d = f_LuffPt = f_BackPt = f_PMark = {0, 0};
  f_extBome3D = f_AmureAvOffset = f_DrisseAvOffset = {0, 0, 0};
  f_polyEstimatedMast->vider();
}

// Checks the rig points as well as the curve because a bad value may miss the corners: a NaN in
// f_Dist_Amu_Pata reaches the backstay points but none of the four corners.
bool t_tri_gv3::ResultatsFinis() const {
  for (const t_vect2* q : {&f_basePotence, &f_extPotence, &f_basePataras2d, &f_LuffPt, &f_BackPt,
                           &f_PMark})
    if (!gv3Fini2(*q)) return false;
  for (const t_vect3* q : {&f_extBome3D, &f_AmureAvOffset, &f_DrisseAvOffset})
    if (!gv3Fini3(*q)) return false;
  for (int32_t i = 0; i < f_polyEstimatedMast->Count(); ++i)
    if (!gv3Fini2(f_polyEstimatedMast->get_element(i))) return false;
  return true;
}

void t_tri_gv3::calculer_triangulation() {
  // Results are kept until marked stale, so repeated GetTriangle calls cost little.
  if (f_calcul_ok) return;
  t_ptri_gV3& p = pTriGV3();
  // The fallback points are loaded before anything can fail, so SetTriangle and SetAncragesTri
  // receive defined values on every path.
  auto [tack, head, clew, peak] = kTriSecours;
  t_vect3 AT = kAncragesSecours.amure;
  t_vect3 AH = kAncragesSecours.drisse;
  t_vect3 AC = kAncragesSecours.ecoute;
  ViderResultats();
  bool ok = true;
  try {
    // Heron's rule: edges that break the triangle inequality give a negative square.
    const double s = (double(p.f_P) + p.f_E + p.f_long_chute) / 2;
    // With the default edges 10, 3.8 and 10.7, s is 12.25 and the product about 361, an area of
    // 19. A flat triangle gives exactly 0 and is accepted.
    const double aire2 = s * (s - p.f_P) * (s - p.f_E) * (s - p.f_long_chute);
    ok = !(aire2 < 0);
    // A luff of no length (or less) puts no clew anywhere.
    if (ok && !(p.f_P > 0)) ok = false;
    double m = 0, l2 = 0;
    if (ok) {
      // Area is half of luff times distance, so 2 × 19 / 10 puts the clew 3.8 from the luff line.
      // The test on f_P above must come first, as it guards this division.
      m = 2 * std::sqrt(aire2) / p.f_P;  // the clew's distance from the luff line
      l2 = double(p.f_long_chute) * p.f_long_chute - m * m;
      // In exact arithmetic l2 is the square of (P² + leech² - E²) / 2P, so it can drop below zero
      // only through rounding, when the clew is level with the head.
      ok = !(l2 < 0);
    }
    if (ok) {
      const double l = std::sqrt(l2);  // from the head down to the clew's foot on the luff
      // Mast and aft directions; a positive rake leans the mast toward positive x.
      const double dn = std::hypot(std::sin(double(p.f_quete)), std::cos(double(p.f_quete)));
      const t_vect2 d{float(std::sin(double(p.f_quete)) / dn), float(std::cos(double(p.f_quete)) / dn)};
      // Aft is the mast direction turned a quarter turn: with no rake d is (0, 1) and a is (-1,
      // 0).
      const t_vect2 a{-d[1], d[0]};

      const t_vect2 T{0, 0};
      const t_vect2 H = gv3Plus(T, d, p.f_P);
      f_PMark = gv3Plus(H, a, kGv3DecalagePMark);
      f_basePotence = gv3Plus(T, d, double(p.f_P) + p.f_Dist_PtoTopMast);
      const t_vect2 Hd = gv3Plus(H, d, -p.f_marge_Drisse);
      f_extPotence = gv3Plus(f_basePotence, a, p.f_Long_potence);
      // Going down l from the head, not up from the tack, makes the leech length exact. The
      // default edges give l ≈ 10.0025, so the clew lies 0.0025 below the tack's level.
      const t_vect2 C = gv3Plus(gv3Plus(H, d, -l), a, m);
      f_basePataras2d = gv3Plus(T, {-1, 0}, p.f_Dist_Amu_Pata);
      // Interpolates from the deck base (0) to the crane end (1); 0.5 is the middle of the
      // backstay. f_extPotence must already be set.
      f_BackPt = gv3Plus(f_basePataras2d,
                         {f_extPotence[0] - f_basePataras2d[0], f_extPotence[1] - f_basePataras2d[1]},
                         p.f_LuffBackStayEval_BackstayPercent);

      // The estimated mast, bent forward of the luff line.
      {
        const t_vect3 luff{H[0] - T[0], H[1] - T[1], 0};
        t_vect3 creux{0, 0, 0};
        rotation_axe_z(luff, creux, float(-std::numbers::pi / 2));
        t_courbe_cubik mat(gv3En3d(T), gv3En3d(H), creux);
        // The curve takes its depth as a ratio of the chord: a 0.1 bend on a 10 m luff is 0.01.
        mat.SetVa(float(p.f_EstimatedMastBend / distance_2d(H, T)));
        mat.SetPo(p.f_EstimatedMastBendPosRelative);
        // The bound is inclusive, so i = 100 gives parameter 1 and the curve ends on the head.
        for (int32_t i = 0; i <= kGv3PasMat; ++i) {
          const t_vect3 q = mat.Point_a(float(i) / kGv3PasMat);
          f_polyEstimatedMast->ajouter({q[0], q[1]});
        }
      }
      // The fraction is measured along the developed length of the bent curve, so the point sits
      // on the curve and not on the straight luff.
      f_LuffPt = f_polyEstimatedMast->PointaRel(p.f_LuffBackStayEval_LuffPercent,
                                                f_polyEstimatedMast->longueur_dev(),
                                                /*p_prolongeFin=*/false);

      // The anchorages; the boom angle turns the clew about the luff.
      AT = gv3En3d(T);
      AH = gv3En3d(H);
      const t_vect3 u = gv3Unitaire3(gv3Moins3(AH, AT));
      const auto tournerAutourGuindant = [&](const t_vect3& q, float angle) {
        t_vect3 r;
        rotation_autour_axe_3d(AT, u, q, angle, r);
        return r;
      };
      AC = tournerAutourGuindant(gv3En3d(C), p.f_incidence);
      f_extBome3D = AC;

      tack = gv3En3d(T);
      head = gv3En3d(Hd);
      // The margin is taken toward the tack, which here must still be the plain mast-foot point;
      // the slide offset below would tilt this direction.
      clew = gv3Plus3(AC, gv3Unitaire3(gv3Moins3(AC, tack)), -p.f_marge_Ecoute);
      f_AmureAvOffset = tack;
      f_DrisseAvOffset = head;

      // The luff slides stand aft of the mast line.
      tack = gv3En3d(gv3Plus(T, a, p.f_SlidesOffset));
      if (p.f_SlidesOffsetMode == 1) tack = tournerAutourGuindant(tack, p.f_incidence);
      head = gv3En3d(gv3Plus(Hd, a, p.f_SlidesOffset));
      // The head turns by the gaff twist on top of the boom angle, while the tack turns by the
      // boom angle alone.
      if (p.f_SlidesOffsetMode == 1)
        head = tournerAutourGuindant(head, p.f_incidence + p.f_twist_corne);
      // The direction comes from the slid tack to the slid head, so both have to be final first.
      // The head itself does not move.
      tack = gv3Plus3(tack, gv3Unitaire3(gv3Moins3(head, tack)), p.f_TackVertOffset);

      // Older files measured the gaff angle the other way: restate it once.
      ReprendreCorneAncienne(tack, head, clew);
      peak = PlacerCorne(tack, head, clew);
    }
  } catch (...) {
    // An exception from a curve or rotation helper ends as invalid input, like impossible edges,
    // and does not escape to the caller.
    ok = false;
  }
  // The peak goes third and the clew fourth, unlike the order of the local variables. The peak
  // also serves as its own anchorage, having no margin.
  SetTriangle(tack, head, peak, clew);
  SetAncragesTri(AT, AH, peak, AC);
  ConclureCalcul(ok, kTriSecours, kAncragesSecours, kGv3Message);
}

// ---- Placement on a support

bool t_tri_gv3::PositionnerSurSupport() {
  const t_ptri_gV3& p = pTriGV3();
  f_positionnementGlobal = !p.f_RefSupport.empty();
  if (p.f_RefSupport.empty()) return false;
  // The computation has to be current before the luff is laid on the support, since its length
  // sets how far the placement reaches.
  GetTriangle();
  t_mat44 repereSupport;
  t_SupportTriangu* support = SupportDePlacement(repereSupport);
  // With a name but no usable support the method ends before it writes f_position, although
  // f_positionnementGlobal stays true.
  if (support == nullptr) return false;

  const t_vect3 guindant = GuindantSurSupport(*support, repereSupport);

  // Behind the mast, the luff reaching the head anchorage's distance.
  f_position = RepereDerriereMat(*support, repereSupport, guindant, norme_3d(guindant));
  return true;
}

// ---- Wire figure

void t_tri_gv3::ConstruireMaillage() {
  ViderMaillage();
  f_positionnementGlobal = !pTriGV3().f_RefSupport.empty();
  // Called before the other fields are read, because it is what refreshes them.
  const t_triangle tri = GetTriangle();
  const t_vect3 av = f_AmureAvOffset;
  const t_vect3 dv = f_DrisseAvOffset;
  const t_vect3 points[18] = {
      tri.ecoute,
      tri.drisse,
      gv3En3d(f_basePotence),
      gv3En3d(f_extPotence),
      gv3En3d(f_basePataras2d),
      f_extBome3D,
      tri.amure,
      gv3Plus3(tri.amure, gv3Moins3(tri.ecoute, tri.amure), 0.1),
      gv3Plus3(tri.amure, gv3Moins3(tri.drisse, tri.amure), 0.1),
      gv3En3d(f_LuffPt),
      gv3En3d(f_BackPt),
      f_ancragesTri.drisse,
      gv3En3d(f_PMark),
      av,
      dv,
      gv3Plus3(av, gv3Moins3(dv, av), 0.1),
      gv3Plus3(dv, gv3Moins3(av, dv), 0.1),
      gv3Plus3(tri.drisse, gv3Moins3(tri.ecoute, tri.amure), 0.01),
  };
  // Every node passes through here, the mast curve included, so the whole figure moves together.
  // The result fields stay in the local frame.
  const auto allouer = [this](const t_vect3& q) {
    if (!f_positionnementGlobal) return Allouer_Noeud(q);
    t_vect3 place;
    TransformerPoint44(f_position, q, place);
    return Allouer_Noeud(place);
  };
  for (const t_vect3& q : points) allouer(q);
  const int32_t n = f_polyEstimatedMast->Count();
  for (int32_t i = 0; i < n; ++i) allouer(gv3En3d(f_polyEstimatedMast->get_element(i)));

  // The numbers are positions in the points array above. An entry inserted in the middle would
  // silently redirect the lines after it and shift the mast's first node, 18.
  Allouer_maille({0, 5});
  Allouer_maille({16, 14, 2, 3, 4});
  Allouer_maille({1, 14});
  Allouer_maille({7, 6, 8});
  Allouer_maille({6, 13, 15});
  Allouer_maille({11, 12});
  Allouer_maille({1, 17});
  const t_ptri_gV3& p = pTriGV3();
  if (p.f_LuffBackStayEval_LuffPercent > kGv3PourcentVisible ||
      p.f_LuffBackStayEval_BackstayPercent > kGv3PourcentVisible)
    Allouer_maille({9, 10});
  // After a reset the curve may be empty, and then no strand is made. A full curve takes nodes 18
  // to 118.
  if (n > 0) {
    std::vector<int32_t> mat(size_t(n), 0);
    for (int32_t i = 0; i < n; ++i) mat[size_t(i)] = 18 + i;
    Allouer_maille(mat);
  }

  ViderAncragesInduits();
  // The old anchorages go in either case, so an invalid sail publishes none.
  if (f_trianguValide) {
    PublierCoins(tri);
    AjouterAncrageInduit("BackStayPt", gv3En3d(f_BackPt), mat44_identite);
    AjouterAncrageInduit("LuffPt", gv3En3d(f_LuffPt), mat44_identite);
  }
  f_maillage_Ok = true;
}
