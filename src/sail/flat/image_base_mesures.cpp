// Normalisation, measures and frames of a flat panel.

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/ke_math.h"
#include "sail/flat/editeur_2d.h"
#include "sail/flat/image_base.h"

namespace {

// Repairs the point list of a flat panel and derives its measures and frames. The methods share
// f_points, where Tipe and Mode tell outline points from internal tracing. Verifi rewrites those
// two fields, so code that edits points by hand should run it before relying on outline results.
// DerPtContour bounds the outline for the centre and the area, while InitCadre supplies the box
// behind the frames, the view and the storage unit. The area is kept between calls under
// f_surface_ok.
constexpr float kCadreVide = 1e10f;
// The view shows the panel with a margin.
constexpr float kFacteurCadreVue = 1.1f;
// A coordinate of c / 10000 units must fit a signed 16-bit word: 32767 / 10000.
constexpr double kEtendueParUnite = 3.276;
// Points closer than this to the grain origin take no part in a radial width.
constexpr float kDistanceMinRadial = 0.001f;

// Tipe 5 belongs to the outline here, although Verifi leaves it out of f_NpointsContour.
bool estContour(const t_pointSordi& p) { return p.Tipe == 1 || p.Tipe == 2 || p.Tipe == 5; }
t_vect2 xy(const t_pointSordi& p) { return {p.X, p.Y}; }
t_vect2 moins(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }

}  // namespace

// ---- Types and modes ----

void t_ImageBase::Verifi() {
  // The passes below run in a fixed order, because each one reads the Tipe and Mode values left by
  // those before it.
  auto& p = f_points;
  const int32_t n = Count();
  if (n > 0) {
    for (int32_t i = 0; i <= n - 2; ++i)
      if (p[i].Mode == 5 && p[i].Tipe == 1) p[i].Mode = 1;
    // Mode 4 survives only in front of a Tipe 5 point. This also strips it in front of Tipe 6,
    // where a later pass puts it back, so the two must not be swapped.
    for (int32_t i = 0; i <= n - 2; ++i)
      if (p[i].Mode == 4 && p[i + 1].Tipe != 5) p[i].Mode = 1;
    if (p[n - 1].Mode == 4) p[n - 1].Mode = 1;
    for (int32_t i = 1; i <= n - 1; ++i)
      if (p[i].Tipe == 5 && p[i - 1].Mode != 4) p[i - 1].Mode = 4;
    // The first point has no predecessor to carry Mode 4, so it cannot stay Tipe 5.
    if (p[0].Tipe == 5) p[0].Tipe = 4;
    // Runs after the predecessors were marked: of two Tipe 5 points in a row, the first was just
    // given Mode 4 and returns to 1 here.
    for (int32_t i = 1; i <= n - 1; ++i)
      if (p[i].Tipe == 5) p[i].Mode = 1;
    for (int32_t i = 1; i <= n - 1; ++i)
      if (p[i].Tipe == 6 && p[i - 1].Mode != 4) p[i - 1].Mode = 4;
    for (int32_t i = 1; i <= n - 1; ++i)
      if (p[i].Tipe == 6) p[i].Mode = 1;
    // A tracing that the next point does not continue ends there.
    auto estTrace = [](const t_pointSordi& q) { return q.Tipe == 3 || q.Tipe == 6; };
    for (int32_t i = 0; i <= n - 2; ++i)
      if (estTrace(p[i]) && !estTrace(p[i + 1])) {
        p[i].Tipe = 3;
        p[i].Mode = 5;
      }
    // Two line ends in a row: the first one is a tracing point of its own.
    for (int32_t i = 0; i <= n - 2; ++i)
      if (p[i].Mode == 5 && p[i + 1].Mode == 5) {
        p[i].Tipe = 3;
        p[i].Mode = 1;
      }
    if (estTrace(p[n - 1])) {
      p[n - 1].Tipe = 3;
      p[n - 1].Mode = 5;
    }
    // The types decide where the outline run ends.
    pointsChanges();
  }
  // The counts are redone even for an empty panel, which then gets zeros.
  f_NpointsContour = 0;
  f_NpointsInterne = 0;
  for (const t_pointSordi& q : p) {
    if (q.Tipe == 1 || q.Tipe == 2) ++f_NpointsContour;
    if (q.Tipe == 3 || q.Tipe == 4 || q.Tipe == 7 || q.Tipe == 8) ++f_NpointsInterne;
  }
}

// ---- Outline ----

int32_t t_ImageBase::DerPtContour() const {
  // Stops at the first outline point followed by another kind: Tipe 1, 2, 1, 3, 3 gives 2. Without
  // such a change it gives the last index, and 0 for an empty panel, so callers must check the
  // count themselves.
  const int32_t n = Count();
  int32_t i = 0;
  while (!(i > n - 2 || (estContour(f_points[i]) && !estContour(f_points[i + 1])))) ++i;
  return i;
}

t_vect2 t_ImageBase::Get_centre() const {
  // The clamp turns the 0 of an empty panel into -1, so the loop reads nothing.
  const int32_t der = std::min(DerPtContour(), Count() - 1);
  t_vect2 somme{0, 0};
  int32_t nombre = 0;
  for (int32_t i = 0; i <= der; ++i)
    if (estContour(f_points[i])) {
      somme[0] += f_points[i].X;
      somme[1] += f_points[i].Y;
      ++nombre;
    }
  if (nombre == 0) return {0, 0};
  return {somme[0] / float(nombre), somme[1] / float(nombre)};
}

// Half the sum of cross products of successive points: (0,0), (2,0), (2,1), (0,1) gives (0 + 2 +
// 2) / 2 = 2. The absolute value makes the result independent of the outline's sense.
float t_ImageBase::CalcSurface() const {
  if (Count() < 2 || !estContour(f_points[0])) return 0;
  const int32_t der = DerPtContour();
  float somme = 0;
  for (int32_t k = 0; k < der; ++k)
    somme += f_points[k].X * f_points[k + 1].Y - f_points[k + 1].X * f_points[k].Y;
  return std::fabs(somme / 2);
}

float t_ImageBase::Get_Surface() const {
  // The stored area is reused while the flag holds, so whatever moves points must clear
  // f_surface_ok.
  if (!f_surface_ok) {
    f_Surface = CalcSurface();
    f_surface_ok = true;
  }
  return f_Surface;
}

float t_ImageBase::Get_Ldev() const {
  f_Ldev = 0;
  return f_Ldev;
}

t_vect2 t_ImageBase::Barycentre() const {
  const int32_t n = Count();
  if (n < 3) return {0, 0};
  const t_vect2 P0 = xy(f_points[0]);
  double sommeW = 0, gx = 0, gy = 0;
  // Fans triangles out from point 0 and weights each centroid by its signed doubled area.
  // Triangles outside a concave outline count negatively and cancel, and the division removes the
  // sign of the sense.
  for (int32_t s = 1; s <= n - 2; ++s) {
    if (!estContour(f_points[s])) continue;
    const t_vect2 Ps = xy(f_points[s]), Pt = xy(f_points[s + 1]);
    const double w = produit_vectoriel_2d(moins(Ps, P0), moins(Pt, P0));
    sommeW += w;
    gx += w * (P0[0] + Ps[0] + Pt[0]) / 3;
    gy += w * (P0[1] + Ps[1] + Pt[1]) / 3;
  }
  // A degenerate outline has no centroid.
  if (sommeW == 0) return {0, 0};
  return {float(gx / sommeW), float(gy / sommeW)};
}

std::unique_ptr<t_polygone_2d> t_ImageBase::GetPolyContourType1Mode1(
    t_liste_indice* p_liste_indice_corresp) const {
  auto poly = std::make_unique<t_polygone_2d>();
  std::vector<t_vect2> points;
  points.reserve(f_points.size() + 1);
  int32_t i = 0;
  // The run starts at index 0 without gaps, so polygon and panel indices agree up to the closing
  // copy. PoserOurlet writes vertices back by that same index.
  while (i < Count() && estType1Mode1(f_points[i])) {
    points.push_back(xy(f_points[i]));
    if (p_liste_indice_corresp) p_liste_indice_corresp->ajouter(i);
    ++i;
  }
  if (i > 0) {
    points.push_back(xy(f_points[0]));
    if (p_liste_indice_corresp) p_liste_indice_corresp->ajouter(0);
  }
  poly->AssignValues(std::move(points));

  return poly;
}

int32_t t_ImageBase::GetIdPtContourPrecedent(int32_t p_idPt) const {
  const int32_t n = Count();
  if (n == 0 || p_idPt < 0 || p_idPt >= n) return p_idPt;
  // Walks backwards round the whole list, skipping internal points. Adding n keeps the remainder
  // positive: from 0 with n = 5 it goes to 4. With no other match the index itself comes back.
  for (int32_t k = (p_idPt - 1 + n) % n; k != p_idPt; k = (k - 1 + n) % n)
    if (estType1Mode1(f_points[k])) return k;
  return p_idPt;
}

int32_t t_ImageBase::GetIdPtContourSuivant(int32_t p_idPt) const {
  const int32_t n = Count();
  if (n == 0 || p_idPt < 0 || p_idPt >= n) return p_idPt;
  for (int32_t k = (p_idPt + 1) % n; k != p_idPt; k = (k + 1) % n)
    if (estType1Mode1(f_points[k])) return k;
  return p_idPt;
}

// ---- Frames ----

void t_ImageBase::InitCadre(float& MinX, float& MaxX, float& MinY, float& MaxY) const {
  // Every point counts, internal ones included. An empty panel keeps these starting values, which
  // leaves minimum above maximum.
  MinX = kCadreVide;
  MinY = kCadreVide;
  MaxX = -kCadreVide;
  MaxY = -kCadreVide;
  for (const t_pointSordi& p : f_points) {
    MinX = std::min(MinX, p.X);
    MaxX = std::max(MaxX, p.X);
    MinY = std::min(MinY, p.Y);
    MaxY = std::max(MaxY, p.Y);
  }
}

t_cadre t_ImageBase::Get_cadre() const {
  t_cadre c;
  InitCadre(c.minX, c.MaxX, c.minY, c.MaxY);
  c.largeur = c.MaxX - c.minX;
  c.hauteur = c.MaxY - c.minY;
  return c;
}

t_cadre t_ImageBase::Get_cadreAvecElemsInternes() const { return Get_cadre(); }

void t_ImageBase::CadreVue(float& pv_minX, float& pv_maxX, float& pv_minY, float& pv_maxY) const {
  float minX, maxX, minY, maxY;
  InitCadre(minX, maxX, minY, maxY);
  const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  // An extent from 0 to 10 has its centre at 5 and a half-width of 5.5, so the view runs from -0.5
  // to 10.5.
  const float demiL = (maxX - minX) / 2 * kFacteurCadreVue;
  const float demiH = (maxY - minY) / 2 * kFacteurCadreVue;
  pv_minX = cx - demiL;
  pv_maxX = cx + demiL;
  pv_minY = cy - demiH;
  pv_maxY = cy + demiH;
}

void t_ImageBase::InitCadreVue() {
  float minX, maxX, minY, maxY;
  CadreVue(minX, maxX, minY, maxY);
  if (!f_editeur || !f_editeur->vue()) return;
  t_vue_RW& vue = *f_editeur->vue();
  vue.set_cadre({minX, maxX, minY, maxY});
  vue.definir_vue();
  vue.ajouter_vue();
}

void t_ImageBase::initialiseLaize() {
  Ajoute(1, 1, 0, 1);
  Ajoute(1, 1, 1, -0.5f);
  Ajoute(1, 1, -1, -0.5f);
  InitDessin();
}

// ---- Grain line and widths ----

t_vect2 t_ImageBase::GetVecDroitFil_WithIndices(int32_t p_i1, int32_t p_i2) const {
  if (p_i1 < 0 || p_i1 >= Count() || p_i2 < 0 || p_i2 >= Count()) return {0, 0};
  t_vect2 v = moins(xy(f_points[p_i2]), xy(f_points[p_i1]));
  normer_2d(v);
  t_vect2 tourne;
  rotation_2d(v, tourne, f_OffsetAngleDroitFil);
  return tourne;
}

float t_ImageBase::LargeurDroitFil_WithIndices(int32_t p_i1, int32_t p_i2) const {
  if (p_i1 < 0 || p_i1 >= Count() || p_i2 < 0 || p_i2 >= Count()) return 0;
  const t_vect2 O = xy(f_points[p_i1]);
  const t_vect2 v = GetVecDroitFil_WithIndices(p_i1, p_i2);
  // With a unit grain vector, each cross product is a signed distance to the grain line. Starting
  // at 0 includes the line itself: distances 3 and -2 give 5, but 3 and 1 give 3.
  float cMax = 0, cMin = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    if (i == p_i1 || i == p_i2) continue;
    const float c = produit_vectoriel_2d(moins(xy(f_points[i]), O), v);
    cMax = std::max(cMax, c);
    cMin = std::min(cMin, c);
  }
  return std::fabs(cMax - cMin);
}

float t_ImageBase::MaxLargeur() const {
  // Squared distances postpone the root to the end. The starting value means that coincident
  // points, or none, give 1e-5 rather than 0.
  float d2Max = 1e-10f;
  for (size_t i = 0; i < f_points.size(); ++i)
    for (size_t j = i + 1; j < f_points.size(); ++j)
      d2Max = std::max(d2Max, distance_carre_2d(xy(f_points[i]), xy(f_points[j])));
  return std::sqrt(d2Max);
}

float t_ImageBase::LargeurPourRadial() const {
  if (Count() < 2 || f_idDroitFil1 < 0 || f_idDroitFil1 >= Count()) return 0;
  const t_vect2 O = xy(f_points[f_idDroitFil1]);
  float somme = 0;
  // Each pair adds the sine of its angle seen from the grain origin times its mean radius: radii 2
  // and 4 at 30° add 0.5 * 3 = 1.5. Signs are kept until the end, so stretches that turn back
  // subtract.
  for (int32_t k = 0; k + 1 < Count(); ++k) {
    const t_vect2 a = moins(xy(f_points[k]), O), b = moins(xy(f_points[k + 1]), O);
    const float na = norme_2d(a), nb = norme_2d(b);
    if (na > kDistanceMinRadial && nb > kDistanceMinRadial)
      somme += std::sin(angle_signe_vecteurs_2d(a, b)) * (na + nb) / 2;
  }
  return std::fabs(somme);
}

t_vect2 t_ImageBase::RepereLaizeToRepereVoile(const t_vect2& p_point) const {
  t_vect2 tourne;
  // Rotation comes before the shift, since the origin is already expressed in the target frame.
  rotation_2d(p_point, tourne, f_angle_RepVoile);
  return {tourne[0] + f_origine_RepVoile[0], tourne[1] + f_origine_RepVoile[1]};
}

void t_ImageBase::Calcul_Unite() {
  // Without points there are no extents to fit.
  if (Count() == 0) return;
  float minX, maxX, minY, maxY;
  InitCadre(minX, maxX, minY, maxY);
  const double M = std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minY), std::fabs(maxY)});
  // The extent can exceed the largest coordinate when the panel straddles zero: from -10 to 10, M
  // is 10 but W is 20. Then 20 / 3.276 is about 6.1, the unit becomes 7, and 20 * 10000 / 7 =
  // 28571 fits the word.
  const double W = std::max(std::fabs(double(maxX) - minX), std::fabs(double(maxY) - minY));
  const int64_t unite = partie_entiere_tolerante(std::max(M, W) / kEtendueParUnite) + 1;
  // The unit is computed in 64 bits and capped before it is narrowed, so a huge panel cannot
  // overflow it.
  f_unite = int32_t(std::min<int64_t>(unite, INT32_MAX));
}
