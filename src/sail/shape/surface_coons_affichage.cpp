// The Coons mould's iso-lines, distribution lists, display meshes (cut lines, profile
// wireframes, patch triangles, lifted verticals, vertical lines with volume and camber
// exaggeration, the skeleton) and the point grids of the sections window.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "config/hote_logiciel.h"
#include "foundation/ke_math_double.h"
#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_coons.h"
#include "sail/shape/surface_definition.h"
#include "scene/element3d.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

using namespace dbl;

namespace {

// Step of the finite differences of the verticals' normals along t.
constexpr double kAffPasT = 0.0001;
// Upper bound of the step along s. The step used is the smaller of this and the sample spacing h,
// so 2 rows and 50 points (h = 0.04) give 0.0001.
constexpr double kAffEpsMax = 0.0001;
// Samples of the profiles in the cut-lines, lifted and vertical-lines meshes.
constexpr int32_t kAffPointsProfil = 50;
// affEchantillons takes a number of intervals, so callers pass this less one: 99 intervals give
// 100 points.
constexpr int32_t kAffPointsFilaire = 100;
// Unlike the profile counts, this is a number of intervals shared out over the patch rows: one row
// gives 50 samples plus the closing one, 51 points.
constexpr int32_t kAffPointsVerticale = 50;
constexpr int32_t kAffPointsVerticaleLignes = 150;
// Inner points only. A resampled vertical also keeps its two ends and so has 102 points.
constexpr int32_t kAffPointsVolume = 100;
// The cut planes' luff tangent is taken over this parameter step.
constexpr double kAffPasTangente = 0.01;
// A segment counts as crossed for λ in (-kAffTolCoupe, 1 + kAffTolCoupe].
constexpr double kAffTolCoupe = 0.0001;
// Tied to the division by 4 in affRangeeIntermediaire: rows 1 to 3 stand at 1/4, 2/4 and 3/4 of
// the way. Changing one means changing the other.
constexpr int32_t kAffRangeesSupplementaires = 3;
// At or below this distance from the tack–clew line the offset is too short to give a dependable
// direction, and the point stays where interpolation put it.
constexpr double kAffDirectionMin = 1e-5;
// The projected point of an extra row is kept only this much nearer the foot line.
constexpr double kAffRatioProjection = 3;
// The search threshold handed to Point_SurfaceLePlusProche is the tack–clew distance divided by
// this, so 5 units of foot give a threshold of 1.
constexpr double kAffDiviseurSeuilProjection = 5;
// The lifted display (mode 4) moves each node by this share of its unit normal.
constexpr double kAffLevee = 1.0 / 3.0;
// Limit of the regular 0.05 steps, set just under the hand-written 0.95 that follows them. The
// steps stop at 0.9 and float rounding cannot produce a near duplicate of 0.95.
constexpr float kAffSeuilHorizontale = 0.948f;

const t_coul4 kAffMatiereSurface{0.2f, 0.2f, 0.8f, 0.5f};
const t_coul4 kAffSpeculaireSurface{0.8f, 0.8f, 0.2f, 0.8f};
const t_coul4 kAffZero{0, 0, 0, 0};

// The parameter is narrowed to float before evaluation, so finite-difference steps taken through
// this function must stay well above float resolution.
V3 affPoint(t_courbe& c, double u) { return of(c.Point_a(float(u))); }

void affMatiereSurface(t_element3D& e) {
  e.SetMatiere(kAffMatiereSurface, kAffMatiereSurface, kAffSpeculaireSurface, kAffZero);
}

// Allocates a new node for each point, in order, so lines made here share no nodes even where they
// meet. The returned index is what faireFacettes_entreMailles needs to join two lines.
int32_t affLigne(t_3dFilaire& m, const t_liste_vect3& p) {
  std::vector<int32_t> indices;
  indices.reserve(size_t(p.Count()));
  for (const t_vect3& P : p.Items()) indices.push_back(m.Allouer_Noeud(P));
  return m.Allouer_maille(indices);
}

// The curve at u = k / p_n, k = 0 … p_n.
t_polygone_3d affEchantillons(t_courbe& c, int32_t p_n) {
  t_polygone_3d p;
  // p_n must be at least 1, because p_n = 0 would divide zero by zero. The ratio is recomputed
  // from k rather than accumulated, so the last sample is exactly 1.
  for (int32_t k = 0; k <= p_n; ++k) p.ajouter(c.Point_a(float(k) / float(p_n)));
  return p;
}

// The plane through P with normal n against the segment A→B: the crossing or nothing.
bool affCouperSegment(const V3& n, const V3& P, const V3& A, const V3& B, V3& pv_X) {
  // n needs no unit length because lambda is a ratio of two dot products. If A lies 1 below the
  // plane and B 3 above, den is 4 and lambda is 1/4.
  const double den = dot(n, B - A);
  if (den == 0) return false;
  const double lambda = -(dot(n, A) - dot(n, P)) / den;
  // The slack makes neighbouring segments overlap at their shared node, so a plane through that
  // node is not lost to rounding. The negated form also rejects a NaN lambda.
  if (!(lambda > -kAffTolCoupe && lambda <= 1 + kAffTolCoupe)) return false;
  pv_X = A + lambda * (B - A);
  return true;
}

// Every column cut by the plane, each search starting at its own index (which stays on
// the crossed segment); false when a column is missed (the others still move on).
bool affCouperColonnes(const std::vector<t_polygone_3d>& p_colonnes, std::vector<int32_t>& pv_index, const V3& n,
                       const V3& P, std::vector<V3>& pv_rangee) {
  // A missed column adds nothing, so after a false return the row is shorter and its positions no
  // longer match the columns. Callers must discard it.
  pv_rangee.clear();
  bool toutes = true;
  for (size_t c = 0; c < p_colonnes.size(); ++c) {
    const t_polygone_3d& col = p_colonnes[c];
    bool coupe = false;
    // The search only goes up the column: a later plane that crosses below the stored segment is
    // not found. Successive planes must therefore rise. A missed column keeps its index for the
    // next plane.
    for (int32_t k = std::max(pv_index[c], 0); k + 1 < col.Count(); ++k) {
      V3 X;
      if (affCouperSegment(n, P, of(col.get_element(k)), of(col.get_element(k + 1)), X)) {
        pv_index[c] = k;
        pv_rangee.push_back(X);
        coupe = true;
        break;
      }
    }
    toutes = toutes && coupe;
  }
  return toutes;
}

// Projects onto the infinite line AB, without clamping to the segment. For A = (0,0,0), B =
// (4,0,0), Q = (1,2,0) the ratio is 4/16 and the foot is (1,0,0). Coincident A and B give A.
V3 affPiedPerpendiculaire(const V3& Q, const V3& A, const V3& B) {
  const V3 u = B - A;
  const double l2 = norm2(u);
  if (l2 <= 0) return A;
  return A + (dot(Q - A, u) / l2) * u;
}

// The row m/4 of the way from the first row to the cut, inner points moved onto the
// mould along their direction from the tack–clew line when that brings them nearer.
std::vector<V3> affRangeeIntermediaire(t_surface_coons& S, const std::vector<V3>& p_premiere,
                                       const std::vector<V3>& p_coupe, int32_t m) {
  // Both rows must hold one point per column in the same order, since they are paired by index.
  std::vector<V3> r(p_premiere.size());
  const V3 amure = of(S.f_AmMoule), ecoute = of(S.f_EcMoule);
  const float seuil = float(norm(ecoute - amure) / kAffDiviseurSeuilProjection);
  for (size_t c = 0; c < p_premiere.size(); ++c) {
    // The luff and leech ends stay on the first row, so the three extra rows share the same two
    // end positions and differ only between them.
    if (c == 0 || c + 1 == p_premiere.size()) {
      r[c] = p_premiere[c];
      continue;
    }
    const V3 Q = p_premiere[c] + (double(m) / 4.0) * (p_coupe[c] - p_premiere[c]);
    r[c] = Q;
    const V3 F = affPiedPerpendiculaire(Q, amure, ecoute);
    const V3 d = Q - F;
    if (norm(d) <= kAffDirectionMin) continue;
    // out starts true, so the straight interpolated point is kept unless the search clears it.
    bool out = true, surMoule = false;
    const t_vect3 X = S.Point_SurfaceLePlusProche(single(Q), single(unit(d)), out, surMoule, seuil, true);
    // The found point may lie up to three times as far from the tack–clew line as Q did: with Q at
    // 0.1, a point at 0.25 is taken and one at 0.35 is refused.
    if (!out && norm(of(X) - F) < kAffRatioProjection * norm(d)) r[c] = of(X);
  }
  return r;
}

// The vertical resampled by arc length: its first point, p_n points at (k + 1) L / (p_n + 1)
// and its last point; each new point takes the normal of its segment's start.
void affReechantillonner(const t_polygone_3d& p_poly, const t_polygone_3d& p_normales, int32_t p_n,
                         t_polygone_3d& pv_poly, t_polygone_3d& pv_normales) {
  // The outputs are emptied before the inputs are read, so they must be different objects from the
  // inputs.
  pv_poly.vider();
  pv_normales.vider();
  const int32_t n = p_poly.Count();
  if (n == 0) return;
  // Missing normals read as zero vectors. This lets get_maillageVerticales resample with an empty
  // normal list when it is not exaggerating the camber.
  auto normale = [&](int32_t i) { return i < p_normales.Count() ? p_normales.get_element(i) : t_vect3{0, 0, 0}; };
  // cumul[i] is the length along the polygon from its first point to point i, so it does not
  // decrease.
  std::vector<double> cumul(size_t(n), 0.0);
  for (int32_t i = 1; i < n; ++i)
    cumul[size_t(i)] = cumul[size_t(i - 1)] + norm(of(p_poly.get_element(i)) - of(p_poly.get_element(i - 1)));
  const double L = cumul.back();
  pv_poly.ajouter(p_poly.get_element(0));
  pv_normales.ajouter(normale(0));
  // Targets grow with k, so the segment is carried over instead of searched again. The bound seg +
  // 2 < n keeps seg + 1 a valid point even if rounding puts the target past the end.
  int32_t seg = 0;
  for (int32_t k = 0; k < p_n; ++k) {
    // With L = 101 and p_n = 100 the targets are 1, 2, … 100. The ends 0 and 101 are added outside
    // the loop, unrounded.
    const double cible = double(k + 1) * L / double(p_n + 1);
    while (seg + 2 < n && cumul[size_t(seg + 1)] < cible) ++seg;
    // A single point has no segment to interpolate. It is repeated so the result still has p_n + 2
    // points, the count that facets between neighbouring lines rely on.
    if (n == 1) {
      pv_poly.ajouter(p_poly.get_element(0));
      pv_normales.ajouter(normale(0));
      continue;
    }
    const double l = cumul[size_t(seg + 1)] - cumul[size_t(seg)];
    // Coincident neighbours make a segment of zero length; its start is used instead of dividing
    // by zero.
    const double r = l > 0 ? (cible - cumul[size_t(seg)]) / l : 0.0;
    const V3 A = of(p_poly.get_element(seg)), B = of(p_poly.get_element(seg + 1));
    pv_poly.ajouter(single(A + r * (B - A)));
    pv_normales.ajouter(normale(seg));
  }
  pv_poly.ajouter(p_poly.get_element(n - 1));
  pv_normales.ajouter(normale(n - 1));
}

// Every point pushed along its normal by (p_fact − 1) × its distance from the end chord.
void affExagererCreux(t_polygone_3d& p_poly, const t_polygone_3d& p_normales, float p_fact) {
  const int32_t n = p_poly.Count();
  if (n < 2) return;
  // The chord is taken before any point moves, so all distances refer to the original shape. The
  // end points are at distance zero from it and stay in place up to rounding.
  const V3 A = of(p_poly.get_element(0)), B = of(p_poly.get_element(n - 1));
  // Points beyond the end of the normal list are left unmoved.
  for (int32_t i = 0; i < n && i < p_normales.Count(); ++i) {
    const V3 P = of(p_poly.get_element(i));
    const double d = norm(P - affPiedPerpendiculaire(P, A, B));
    // With factor 3, a point 0.1 from the chord moves 0.2 along its normal. The distance has no
    // sign, so the direction of the normal alone decides the side it moves to.
    p_poly.set_element(i, single(P + (double(p_fact) - 1.0) * d * unit(of(p_normales.get_element(i)))));
  }
}

void affAvertirGrille(const char* p_message) { HoteLogiciel().Informer(p_message); }

}  // namespace

// Rebuilds when either the display surface or the surface itself is flagged out of date. It has to
// run before patch counts or patches are read, since a rebuild can change them.
void t_surface_coons::construirePourAffichage() {
  if (!f_surface_basic_for_display_is_OK || !f_surface_is_OK) reconstruireSiInvalide();
}

// ---- Iso-lines

std::unique_ptr<t_polygone_3d> t_surface_coons::calculerUneVerticale(int32_t p_nbPoint, float p_t,
                                                                     int32_t& p_idPatch1ereRangee,
                                                                     t_polygone_3d* p_normales,
                                                                     t_liste_reels* p_out_repartition) {
  // The result is non-null, but empty when there are no patches or fewer than one point is asked
  // for. Callers dereference it without a test.
  auto res = std::make_unique<t_polygone_3d>();
  if (p_out_repartition) p_out_repartition->vider();
  if (p_normales) p_normales->vider();
  construirePourAffichage();
  const int32_t nbColonnes = f_nbPatchHorizontaux, nbRangees = f_nbPatchVerticaux;
  if (NbPatchs() == 0 || nbColonnes < 1 || nbRangees < 1 || p_nbPoint < 1) return res;

  // The search starts at the caller's hint and only moves right. Calls sharing a hint must
  // therefore pass increasing t: a t left of the hinted column runs through to the last one. A
  // fresh sweep starts with a hint of 0.
  int32_t id = std::max(p_idPatch1ereRangee, 0);
  while (id < nbColonnes) {
    const t_patch_coons& P = *GetPatchCoons(id);
    // Both bounds are included, so a t on a shared border goes to the first column reached. Only
    // the bottom row is examined; the column found serves the rows above too.
    if (P.f_tDebutBas <= p_t && p_t <= P.f_tFinBas) break;
    ++id;
  }
  // Stored before the clamp, so it may equal the number of columns. The next call then skips the
  // loop and is clamped again.
  p_idPatch1ereRangee = id;
  // A t outside every patch stays on the last column.
  id = std::min(id, nbColonnes - 1);

  // Spacing in each patch's own s. Two rows and 50 points give 0.04, 25 samples per row and 51 in
  // all. Three rows give 0.06, 17 per row and 52 in all, so the count returned can differ from the
  // count asked for.
  const double h = double(nbRangees) / double(p_nbPoint);
  const double eps = std::min(h, kAffEpsMax);
  struct Echantillon {
    t_patch_coons* patch;
    double s;
  };
  std::vector<Echantillon> echantillons;
  for (int32_t r = 0; r < nbRangees; ++r) {
    // Patches are stored row by row, so adding nbColonnes moves one patch up in the same column.
    t_patch_coons* P = GetPatchCoons(id + r * nbColonnes);
    for (int32_t k = 0;; ++k) {
      const double s = double(k) * h;
      // Stopping half a step before the end keeps the border between two rows from being sampled
      // twice: the next row supplies it at s = 0. Only the top row gets an explicit sample at 1.
      if (!(s < 1 - h / 2)) break;
      echantillons.push_back({P, s});
    }
  }
  t_patch_coons* haut = GetPatchCoons(id + (nbRangees - 1) * nbColonnes);
  echantillons.push_back({haut, 1.0});

  for (size_t i = 0; i < echantillons.size(); ++i) {
    const Echantillon& e = echantillons[i];
    const t_vect3 P = e.patch->surfaceSansChangement_t_de_Repere(e.s, p_t);
    res->ajouter(P);
    if (p_out_repartition) {
      const t_patch_coons& Q = *e.patch;
      const double t = p_t;
      // Converts the patch's own s to the surface's s with a scale and a start blended between the
      // two sides by t. With both scales 0.5 and both starts 0.25, s = 0.5 gives 0.5. The last
      // value is set to exactly 1.
      const double v = i + 1 == echantillons.size()
                           ? 1.0
                           : e.s * (t * Q.f_coefSGauche + (1 - t) * Q.f_coefSDroite) +
                                 (t * Q.f_sDebutGauche + (1 - t) * Q.f_sDebutDroite);
      p_out_repartition->Ajouter(float(v));
    }
    if (!p_normales) continue;
    const bool dernier = i + 1 == echantillons.size();
    V3 Sa, Sb;
    // The top sample has no room above it and uses a backward difference. The other samples are
    // centred, or forward where s − eps would be negative. Sa − Sb points toward increasing s in
    // each case.
    if (dernier) {
      Sa = of(P);
      Sb = of(e.patch->surfaceSansChangement_t_de_Repere(1 - eps, p_t));
    } else {
      Sa = of(e.patch->surfaceSansChangement_t_de_Repere(e.s + eps, p_t));
      Sb = e.s - eps < 0 ? of(P) : of(e.patch->surfaceSansChangement_t_de_Repere(e.s - eps, p_t));
    }
    // Forward difference in t, or backward when the step would pass 1. Both are ordered toward
    // increasing t, so the normal does not flip at the edge. Step lengths need no division because
    // the cross product is normalised.
    const V3 vt = p_t + kAffPasT <= 1 ? of(e.patch->surfaceSansChangement_t_de_Repere(e.s, p_t + kAffPasT)) - of(P)
                                      : of(P) - of(e.patch->surfaceSansChangement_t_de_Repere(e.s, p_t - kAffPasT));
    p_normales->ajouter(single(unit(cross(Sa - Sb, vt))));
  }
  return res;
}

std::unique_ptr<t_polygone_3d> t_surface_coons::calculerUneHorizontale(int32_t p_nbPoint, float p_s,
                                                                       int32_t& p_idPatch1ereColonne,
                                                                       t_polygone_3d* p_normales,
                                                                       t_liste_reels* p_out_repartition) {
  auto res = std::make_unique<t_polygone_3d>();
  if (p_out_repartition) p_out_repartition->vider();
  if (p_normales) p_normales->vider();
  construirePourAffichage();
  const int32_t nbColonnes = f_nbPatchHorizontaux;
  if (NbPatchs() == 0 || nbColonnes < 1 || p_nbPoint < 1) return res;

  int32_t id = std::max(p_idPatch1ereColonne, 0);
  // Brings the hint back to the first column of its row: with 5 columns, 7 becomes 5. The loop
  // then climbs a whole row at a time, so s must increase between calls sharing a hint.
  id -= id % nbColonnes;
  while (id < NbPatchs()) {
    const t_patch_coons& P = *GetPatchCoons(id);
    if (P.f_sDebutGauche <= p_s && p_s <= P.f_sFinGauche) break;
    id += nbColonnes;
  }
  // Past the last row: the top row.
  if (id >= NbPatchs()) id -= nbColonnes;
  p_idPatch1ereColonne = id;

  const t_patch_coons& premier = *GetPatchCoons(id);
  // Inverse of the start-plus-scale mapping on the left side of the row's first patch: p_s = 0.6
  // with start 0.5 and scale 0.25 gives 0.4. The same value serves all columns of the row. A zero
  // scale gives 0.
  const double sLocal =
      premier.f_coefSGauche != 0 ? (double(p_s) - premier.f_sDebutGauche) / premier.f_coefSGauche : 0.0;
  const double h = double(nbColonnes) / double(p_nbPoint);
  // Declared outside the loops because the closing point reuses the value at which the last column
  // stopped. With 2 columns and 50 points, h is 0.04 and that value is 1.
  double t = 0;
  for (int32_t c = 0; c < nbColonnes; ++c) {
    t_patch_coons* P = GetPatchCoons(id + c);
    int32_t k = 0;
    for (;; ++k) {
      t = double(k) * h;
      if (!(t < 1 - h / 2)) break;
      res->ajouter(P->Surface(sLocal, t));
    }
  }
  res->ajouter(GetPatchCoons(id + nbColonnes - 1)->Surface(sLocal, t));
  return res;
}

// ---- Distribution lists

void t_surface_coons::calculerRepartitions() {
  // The lists hold fixed values that do not depend on the surface, so they are built once and kept
  // while the flag and all three pointers hold.
  if (f_repartitionIsOk && f_repartitionHorizontale && f_repartitionVerticale && f_repartitionHorizontaleReg) return;
  // Repeats the last spacing until the next value would reach the limit. The list needs at least
  // two values in increasing order, otherwise the read fails or the loop does not end.
  auto prolonger = [](t_liste_reels& l, float p_limite) {
    for (;;) {
      const int32_t n = l.Count();
      const float dernier = l.GET_valeur(n - 1);
      const float suivant = dernier + (dernier - l.GET_valeur(n - 2));
      if (!(suivant < p_limite)) break;
      l.Ajouter(suivant);
    }
  };
  f_repartitionVerticale = std::make_unique<t_liste_reels>();
  t_liste_reels& V = *f_repartitionVerticale;
  V.Ajouter(0);
  V.Ajouter(0.025f);
  prolonger(V, 1);
  V.Ajouter(1);

  f_repartitionHorizontale = std::make_unique<t_liste_reels>();
  t_liste_reels& H = *f_repartitionHorizontale;
  // Spacing doubles away from 0 up to 0.05, continues evenly to 0.9, then halves toward 1. The
  // rows or verticals are thus densest near both ends.
  for (float v : {0.0f, 0.003125f, 0.00625f, 0.0125f, 0.025f, 0.05f, 0.1f}) H.Ajouter(v);
  prolonger(H, kAffSeuilHorizontale);
  for (float v : {0.95f, 0.975f, 0.9875f, 0.99375f, 1.0f}) H.Ajouter(v);

  f_repartitionHorizontaleReg = std::make_unique<t_liste_reels>();
  for (int32_t k = 0; k <= 100; ++k) f_repartitionHorizontaleReg->Ajouter(float(k) / 100.0f);
  f_repartitionIsOk = true;
}

t_liste_reels& t_surface_coons::GetRepartitionHorizontale() {
  calculerRepartitions();
  return *f_repartitionHorizontale;
}

t_liste_reels& t_surface_coons::GetRepartitionHorizontaleReg() {
  calculerRepartitions();
  return *f_repartitionHorizontaleReg;
}

t_liste_reels& t_surface_coons::GetRepartitionVerticale() {
  calculerRepartitions();
  return *f_repartitionVerticale;
}

// ---- Display mesh

namespace {

// Mode 0: rows cut across the columns by planes holding the foot chord direction.
void affMaillageLignesCoupe(t_surface_coons& S, t_definition_surface_coons& def, t_3dFilaire& m) {
  // The first and last vertical profiles close the row of columns on either side and the first
  // horizontal profile serves as the foot; the rest relies on that order.
  t_courbe& guindant = *def.get_valeurVert(0);
  t_courbe& chute = *def.get_valeurVert(def.nbProfile_verticaux() - 1);
  t_courbe& pied = *def.get_valeurHoriz(0);

  std::vector<t_polygone_3d> colonnes;
  colonnes.push_back(affEchantillons(guindant, kAffPointsProfil - 1));
  // One hint serves the whole sweep because the distribution increases from 0 to 1.
  int32_t hint = 0;
  const t_liste_reels& RV = S.GetRepartitionVerticale();
  for (int32_t i = 0; i < RV.Count(); ++i)
    colonnes.push_back(std::move(*S.calculerUneVerticale(kAffPointsVerticale, RV.GET_valeur(i), hint, nullptr, nullptr)));
  colonnes.push_back(affEchantillons(chute, kAffPointsProfil - 1));
  for (const t_polygone_3d& c : colonnes)
    if (c.Count() == 0) return;

  // A foot made of two curves gives its chord through its devers() curve, a plain one directly.
  // The chord only sets the direction of the cut planes.
  auto* bi = dynamic_cast<t_bicourbe*>(&pied);
  const V3 c = of(bi ? bi->devers().VectCordeAdim() : pied.VectCordeAdim());

  std::vector<std::vector<V3>> rangees;
  std::vector<V3> premiere;
  // Each row holds one point per column, in column order. The vertical lines and the facets below
  // depend on this, which is why incomplete cuts are dropped.
  for (const t_polygone_3d& col : colonnes) premiere.push_back(of(col.get_element(0)));
  rangees.push_back(premiere);

  // Shared by both series of cuts, so the planes turning about the luff's top carry on from where
  // the last regular cut left each column.
  std::vector<int32_t> index(colonnes.size(), 0);
  const t_liste_reels& RH = S.GetRepartitionHorizontale();
  const V3 G0 = affPoint(guindant, 0), G1 = affPoint(guindant, 1);
  std::vector<V3> coupe;
  for (int32_t i = 0; i < RH.Count(); ++i) {
    const double s = RH.GET_valeur(i);
    const V3 P = affPoint(guindant, s);
    // The luff tangent is a central difference, one-sided where the step would leave 0 to 1. Only
    // its direction is used.
    V3 d;
    if (s - kAffPasTangente < 0)
      d = affPoint(guindant, s + kAffPasTangente) - G0;
    else if (s + kAffPasTangente > 1)
      d = G1 - affPoint(guindant, s - kAffPasTangente);
    else
      d = affPoint(guindant, s + kAffPasTangente) - affPoint(guindant, s - kAffPasTangente);
    // q is perpendicular to both the luff tangent d and the chord c; n is the part of d
    // perpendicular to c. With d = (0,0,1) and c = (1,0,0), q is (0,1,0) and n is (0,0,1): a level
    // plane holding the chord.
    const V3 q = unit(cross(d, c));
    const V3 n = unit(cross(c, q));
    if (!affCouperColonnes(colonnes, index, n, P, coupe)) continue;
    // The extra rows fill the gap between the foot and the first cut. They must be added before
    // that cut, since facets join rows in list order. If the first cut misses a column they are
    // not made.
    if (i == 0)
      for (int32_t r = 1; r <= kAffRangeesSupplementaires; ++r)
        rangees.push_back(affRangeeIntermediaire(S, premiere, coupe, r));
    rangees.push_back(coupe);
  }

  // Above the last cut, planes through the luff's top turn about it toward the leech points.
  const t_polygone_3d& colChute = colonnes.back();
  const int32_t kChute = index.back(), nChute = colChute.Count();
  if (kChute < nChute - 1) {
    const V3 e = G1 - affPoint(guindant, 1 - kAffPasTangente);
    // The leech's last point is left out because the closing row adds it. With 50 points and the
    // last cut on segment 45, the planes aim at points 46, 47 and 48.
    for (int32_t mm = 1; mm <= nChute - kChute - 2; ++mm) {
      const V3 v = of(colChute.get_element(kChute + mm)) - G1;
      const V3 q = unit(cross(e, v));
      // The plane holds the line from the luff's top to the leech point and faces along the part
      // of the luff tangent perpendicular to that line. n is not normalised, which the segment
      // test allows.
      const V3 n = cross(v, q);
      if (affCouperColonnes(colonnes, index, n, G1, coupe)) rangees.push_back(coupe);
    }
  }

  std::vector<V3> derniere;
  for (const t_polygone_3d& col : colonnes) derniere.push_back(of(col.get_element(col.Count() - 1)));
  rangees.push_back(derniere);

  std::vector<std::vector<int32_t>> noeuds;
  std::vector<int32_t> lignes;
  for (const std::vector<V3>& r : rangees) {
    std::vector<int32_t> ids;
    for (const V3& P : r) ids.push_back(m.Allouer_Noeud(single(P)));
    lignes.push_back(m.Allouer_maille(ids));
    noeuds.push_back(std::move(ids));
  }
  // The vertical lines reuse the nodes of the rows, so rows, columns and facets share one set of
  // points.
  for (size_t col = 0; col < colonnes.size(); ++col) {
    std::vector<int32_t> ids;
    for (const std::vector<int32_t>& r : noeuds) ids.push_back(r[col]);
    m.Allouer_maille(ids);
  }
  for (size_t i = 0; i + 1 < lignes.size(); ++i)
    m.faireFacettes_entreMailles(lignes[i], lignes[i + 1], false, false, false, false, 0);
}

// Mode 3: every horizontal, then every vertical profile at 100 samples.
std::unique_ptr<t_3dFilaire> affFilaireProfils(t_definition_surface_coons& def, bool p_surligne) {
  auto m = std::make_unique<t_3dFilaire>();
  for (int32_t i = 0; i < def.nbProfile_horizontaux(); ++i)
    affLigne(*m, affEchantillons(*def.get_valeurHoriz(i), kAffPointsFilaire - 1));
  for (int32_t i = 0; i < def.nbProfile_verticaux(); ++i)
    affLigne(*m, affEchantillons(*def.get_valeurVert(i), kAffPointsFilaire - 1));
  if (p_surligne) {
    const t_coul4 blanc{1, 1, 1, 1};
    m->SetMatiere(blanc, blanc, blanc, kAffZero);
    m->SetUseTransparency(false);
  } else {
    const t_coul4 gris{0.2f, 0.2f, 0.2f, 1}, speculaire{0.4f, 0.4f, 0.4f, 1};
    m->SetMatiere(gris, gris, speculaire, kAffZero);
  }
  m->f_maillage_Ok = true;
  return m;
}

// The horizontal profiles at 50 samples, one mesh line each (modes 1 and 4).
void affHorizontales(t_definition_surface_coons& def, t_3dFilaire& m) {
  for (int32_t i = 0; i < def.nbProfile_horizontaux(); ++i)
    affLigne(m, affEchantillons(*def.get_valeurHoriz(i), kAffPointsProfil - 1));
}

// Per point of an edge polygon: the local mould normal, the tangent and normal × tangent.
void affVecteursBord(t_surface_trimora& S, const t_polygone_3d& p_poly, t_polygone_3d& pv_tangentes,
                     t_polygone_3d& pv_normales, t_polygone_3d& pv_tangentes2) {
  const int32_t n = p_poly.Count();
  for (int32_t i = 0; i < n; ++i) {
    const t_vect3 P = p_poly.get_element(i);
    const t_vect3 N = S.CalculNormaleLocaleApprox(P);
    V3 T{0, 0, 0};
    // Backward difference, except at the first point, which looks forward. A lone point gets a
    // zero tangent, and tangents keep the length of their segment.
    if (i > 0)
      T = of(P) - of(p_poly.get_element(i - 1));
    else if (n > 1)
      T = of(p_poly.get_element(1)) - of(P);
    pv_tangentes.ajouter(single(T));
    pv_normales.ajouter(N);
    pv_tangentes2.ajouter(single(cross(of(N), T)));
  }
}

// A foot or head edge the patches reach, with its tangents, normals and second tangents.
struct t_bordAffiche {
  // The four pointers stay null until remplir is called. Mode 2 passes them on as they are, so
  // null stands for an edge the patches do not reach.
  std::unique_ptr<t_polygone_3d> P, T, N, T2;

  void remplir(t_surface_trimora& S, const t_polygone_3d& p_bord) {
    P = std::make_unique<t_polygone_3d>(p_bord);
    T = std::make_unique<t_polygone_3d>();
    N = std::make_unique<t_polygone_3d>();
    T2 = std::make_unique<t_polygone_3d>();
    affVecteursBord(S, *P, *T, *N, *T2);
  }
};

}  // namespace

t_elt3d_complexe* t_surface_coons::GetMaillage3D() {
  // The surface owns the mesh and callers get a plain pointer, which stops being valid once the
  // mesh is rebuilt.
  if (f_maillage3D_is_Ok && f_maillage3D) return f_maillage3D.get();
  f_maillage3D.reset();
  auto e = std::make_unique<t_elt3d_complexe>();
  affMatiereSurface(*e);
  e->SetIdentificateur("Surf");
  e->f_genre = "COONS_SURFACE";
  e->SetCouleur({255, 120, 255});
  e->SetPosition(mat44_identite);
  e->SetCentre_local({0, 0, 0});
  construirePourAffichage();
  t_definition_surface_coons* def = GetDefinitionCoons();
  // Without a definition or patches the element stays empty, yet it is still stored and marked
  // valid.
  if (def && NbPatchs() > 0) {
    auto m = std::make_unique<t_3dFilaire>();
    switch (f_SurfaceMode) {
      case 1: {
        int32_t hint = 0;
        const t_liste_reels& RH = GetRepartitionHorizontale();
        for (int32_t i = 0; i < RH.Count(); ++i)
          affLigne(*m, *calculerUneVerticale(kAffPointsVerticale, RH.GET_valeur(i), hint, nullptr, nullptr));
        affHorizontales(*def, *m);
        break;
      }
      case 2: {
        // Declared outside the patch loop because the patches receive raw pointers into these
        // edges while they draw.
        t_bordAffiche pied, tete;
        t_skeleton* sk = squelette();
        if (sk && sk->f_Contour && sk->ProfileBasEnDessousBordure())
          pied.remplir(*this, sk->contour().Polygone_bordure());
        if (sk && sk->f_Contour && sk->ProfileHautAuDessusCorne()) tete.remplir(*this, sk->contour().Polygone_corne());
        for (const auto& P : f_patch_liste)
          P->drawSurface3(*m, /*p_afficherRecouvrement=*/true, pied.P.get(), pied.T.get(), pied.N.get(), pied.T2.get(),
                          tete.P.get(), tete.T.get(), tete.N.get(), tete.T2.get());
        const t_coul4 mauve{0.4f, 0.2f, 0.4f, 0.5f}, speculaire{0.6f, 0.8f, 0.6f, 0.8f};
        m->SetMatiere(mauve, mauve, speculaire, kAffZero);
        m->f_maillage_Ok = true;
        e->ajouter_element(std::move(m));
        if (!f_isSurfaceProjetee) e->ajouter_element(affFilaireProfils(*def, /*p_surligne=*/true));
        break;
      }
      case 3:
        e->ajouter_element(affFilaireProfils(*def, /*p_surligne=*/false));
        // The wireframe replaces m, so m is dropped to keep an empty mesh from being added after
        // the switch.
        m.reset();
        break;
      case 4: {
        int32_t hint = 0;
        const t_liste_reels& RR = GetRepartitionHorizontaleReg();
        t_polygone_3d normales;
        for (int32_t i = 0; i < RR.Count(); ++i) {
          auto v = calculerUneVerticale(kAffPointsVerticale, RR.GET_valeur(i), hint, &normales, nullptr);
          std::vector<int32_t> ids;
          for (int32_t k = 0; k < v->Count(); ++k) {
            const t_vect3 N = normales.get_element(k);
            // Node and normal are added in pairs, so their indices match for the verticals. The
            // horizontals follow afterwards because they add nodes without normals.
            ids.push_back(m->Allouer_Noeud(single(of(v->get_element(k)) + kAffLevee * of(N))));
            m->Allouer_Normale(N);
          }
          m->Allouer_maille(ids);
        }
        affHorizontales(*def, *m);
        m->f_ensemble_a_dessiner |= DrawSet(DNORMALE);
        break;
      }
      default:
        affMaillageLignesCoupe(*this, *def, *m);
        break;
    }
    if (m) {
      // Reached only by modes that left their mesh in m. Mode 2 has already handed its own over
      // with another material, which this call would replace.
      affMatiereSurface(*m);
      m->f_maillage_Ok = true;
      e->ajouter_element(std::move(m));
    }
  }
  f_maillage3D = std::move(e);
  f_maillage3D_is_Ok = true;
  return f_maillage3D.get();
}

// ---- Vertical lines

t_elt3d_complexe* t_surface_coons::get_maillageVerticales() {
  if (f_maillageVerticales_is_Ok && f_maillageVerticales) return f_maillageVerticales.get();
  f_maillageVerticales.reset();
  // The distribution is borrowed from the caller of SetProprietesVerticales and must outlive its
  // use here. Without one the result is null and nothing is marked valid, so a later call tries
  // again.
  if (!f_ptr_repartition) return nullptr;
  construirePourAffichage();
  auto e = std::make_unique<t_elt3d_complexe>();
  auto m = std::make_unique<t_3dFilaire>();
  // Factors of 1 or less leave the lines unchanged, and the costlier normals are then not
  // computed.
  const bool amplifier = f_factAmpl > 1;
  int32_t hint = 0;
  int32_t precedente = -1;
  t_polygone_3d normales, poly2, normales2;
  for (int32_t i = 0; i < f_ptr_repartition->Count(); ++i) {
    auto v = calculerUneVerticale(kAffPointsVerticaleLignes, f_ptr_repartition->GET_valeur(i), hint,
                                  amplifier ? &normales : nullptr, nullptr);
    t_polygone_3d* ligne = v.get();
    t_polygone_3d* nLigne = &normales;
    if (f_WithVolume) {
      // Resampling comes before the exaggeration so that points and normals still correspond when
      // they are moved. It also gives the lines equal counts for the facets between them.
      affReechantillonner(*v, normales, kAffPointsVolume, poly2, normales2);
      ligne = &poly2;
      nLigne = &normales2;
    }
    if (amplifier) affExagererCreux(*ligne, *nLigne, f_factAmpl);
    const int32_t courante = affLigne(*m, *ligne);
    if (f_WithVolume && precedente >= 0) m->faireFacettes_entreMailles(precedente, courante, false, false, false, false, 0);
    precedente = courante;
  }
  m->f_maillage_Ok = true;
  // Both elements are set up through plain pointers, before m is handed over to e.
  for (t_element3D* x : {static_cast<t_element3D*>(e.get()), static_cast<t_element3D*>(m.get())}) {
    x->SetCouleur({255, 255, 255});
    affMatiereSurface(*x);
    x->SetIdentificateur("Surf");
    x->f_genre = "COONS_SURFACE";
  }
  e->ajouter_element(std::move(m));
  f_maillageVerticales = std::move(e);
  f_maillageVerticales_is_Ok = true;
  return f_maillageVerticales.get();
}

// ---- Skeleton

t_elt3d_complexe* t_surface_coons::GetMaillage_skelette() {
  if (f_skelette_is_Ok && f_skelette) return f_skelette.get();
  f_skelette = std::make_unique<t_elt3d_complexe>();
  construirePourAffichage();
  t_definition_surface_coons* def = GetDefinitionCoons();
  auto m = std::make_unique<t_3dFilaire>();
  if (def && NbPatchs() > 0) {
    affLigne(*m, *GetContour3D());
    // Keeps the interval count at 1 or more, as affEchantillons divides by it.
    const int32_t n = std::max(def->f_precisionContour3d, 1);
    for (int32_t i = 0; i < def->nbProfile_horizontaux(); ++i) affLigne(*m, affEchantillons(*def->get_valeurHoriz(i), n));
  }
  m->f_maillage_Ok = true;
  f_skelette->ajouter_element(std::move(m));
  f_skelette_is_Ok = true;
  return f_skelette.get();
}

// ---- Point grids

int32_t RemplirGrillePoints(int32_t p_nb, bool p_progressif, const t_ligneGrille& p_ligne,
                            t_liste_vect3* p_destListePoints, t_liste_polygone_3d* p_destListeListePoints,
                            const char* p_avertissement, int32_t p_nbPointsDefaut) {
  // With no line to produce, the function returns the caller's default count.
  int32_t precedent = -1, dernier = p_nbPointsDefaut;
  for (int32_t i = 0; i < p_nb; ++i) {
    // p_nb must be at least 2, since 1 would divide zero by zero; both callers check this. Five
    // even values are 0, 0.25, 0.5, 0.75, 1; the progressive option turns them into about 0,
    // 0.146, 0.5, 0.854, 1.
    double u = double(i) / double(p_nb - 1);
    // Denser toward both ends.
    if (p_progressif) u = (std::sin((u - 0.5) * pi) + 1) / 2;
    std::unique_ptr<t_polygone_3d> ligne = p_ligne(float(u));
    if (p_destListePoints)
      for (const t_vect3& P : ligne->Items()) p_destListePoints->ajouter(P);
    // Uneven lines only raise a warning and are still stored, so a flat point list cannot then be
    // split by the returned count.
    if (precedent >= 0 && ligne->Count() != precedent) affAvertirGrille(p_avertissement);
    precedent = dernier = ligne->Count();
    // The line is given away here, so its points and count have to be read first.
    if (p_destListeListePoints) p_destListeListePoints->ajouter(std::move(ligne));
  }
  return dernier;
}

void t_surface_coons::FillListPointSurfaceUsingVerticals(int32_t& pv_nbCol, int32_t& pv_nbRow,
                                                         t_liste_vect3* p_destListePoints,
                                                         t_liste_polygone_3d* p_destListeListePoints,
                                                         bool p_progressif) {
  // On a refused size the counts and the lists are left untouched.
  if (pv_nbCol < 2 || pv_nbRow < 1) return;
  construirePourAffichage();
  int32_t hint = 0;
  // pv_nbRow goes in as the number of intervals wanted and comes out as the points on the last
  // line: with one patch row, 50 becomes 51. The request is copied so that the two meanings stay
  // apart.
  const int32_t nbPoints = pv_nbRow;
  pv_nbRow = RemplirGrillePoints(
      pv_nbCol, p_progressif,
      [&](float t) { return calculerUneVerticale(nbPoints, t, hint, nullptr, nullptr); }, p_destListePoints,
      p_destListeListePoints, "Warning: surface_coons.FillListPointSurfaceUsingVerticals", pv_nbRow);
}

void t_surface_coons::FillListPointSurfaceUsingHorizontals(int32_t& pv_nbCol, int32_t& pv_nbRow,
                                                           t_liste_vect3* p_destListePoints,
                                                           t_liste_polygone_3d* p_destListeListePoints,
                                                           bool p_progressif) {
  if (pv_nbRow < 2 || pv_nbCol < 1) return;
  construirePourAffichage();
  int32_t hint = 0;
  // Here the roles are swapped: pv_nbRow is the number of lines and stays as given, while pv_nbCol
  // is replaced by the point count of the last horizontal.
  const int32_t nbPoints = pv_nbCol;
  pv_nbCol = RemplirGrillePoints(
      pv_nbRow, p_progressif,
      [&](float s) { return calculerUneHorizontale(nbPoints, s, hint, nullptr, nullptr); }, p_destListePoints,
      p_destListeListePoints, "Warning: surface_coons.FillListPointSurfaceUsingHorizontals", pv_nbCol);
}
