// The profile spline of the membrane's contour and the contour segment list.

#include "scene/catenoide_prospline.h"

#include <cmath>

#include "platform/exceptions.h"

namespace {

// The coarse search of Ordo steps the parameter by this much, then halves its bracket.
constexpr float kPasGrossier = 0.01f;
// Bounds of both searches: enough to cross [0, 1] and to halve a step below any single.
constexpr int32_t kNbPasGrossiersMax = 101;
constexpr int32_t kNbBissectionsMax = 40;

}  // namespace

void t_proSpline::Init(const std::string& p_Name, const t_vect3& p_P1, float p_lc, float p_va,
                       float p_po, float p_Cav, float p_Car, const t_vect3& p_P2,
                       const t_vect3& p_vectdir, int32_t p_ProColor) {
  Name = p_Name;
  P1 = p_P1;
  lc = p_lc;
  va = p_va;
  po = p_po;
  Cav = p_Cav;
  Car = p_Car;
  P2 = p_P2;
  vectdir = p_vectdir;
  ProColor = p_ProColor;
  const float profondeur = va / 100;
  Psup = {0,
          0,
          po * Cav / 10000,
          profondeur,
          po / 100,
          profondeur,
          1 - (100 - po) * Car / 10000,
          profondeur,
          1,
          0};
  Tav = std::atan(Psup[3] / Psup[2]);
  Tar = std::atan(Psup[7] / (1 - Psup[6]));
}

void t_proSpline::EquaParam(float t, t_vect2& pv_point) const {
  const float t100 = 100 * t;
  size_t premier;  // index of the arc's first control point
  float u;
  if (t100 < po) {
    premier = 0;
    u = t100 / po;
  } else {
    premier = 2;
    u = (t100 - po) / (100 - po);
  }
  const float a = (1 - u) * (1 - u), b = 2 * u * (1 - u), c = u * u;
  for (size_t k = 0; k < 2; ++k)
    pv_point[k] = lc * (a * Psup[2 * premier + k] + b * Psup[2 * premier + 2 + k] +
                        c * Psup[2 * premier + 4 + k]);
}

float t_proSpline::Ordo(float t) const {
  auto adim = [this](float s) {
    t_vect2 p;
    EquaParam(s, p);
    return t_vect2{p[0] / lc, p[1] / lc};
  };
  t_vect2 point = adim(t);
  if (!(t > 0 && t < 1) || !(std::fabs(point[0] - t) > kToleranceAbscisse)) return point[1];

  // Coarse search: step until the abscissa passes t, keeping the bracket [avant, s].
  const float pas = point[0] > t ? -kPasGrossier : kPasGrossier;
  float avant = t, s = t;
  for (int32_t i = 0; i < kNbPasGrossiersMax; ++i) {
    avant = s;
    s += pas;
    if (s < 0) s = 0;
    if (s > 1) s = 1;
    point = adim(s);
    if ((pas > 0 && point[0] >= t) || (pas < 0 && point[0] <= t) || s == avant) break;
  }
  // Bisection inside the bracket until the abscissa comes within the tolerance.
  float bas = avant, haut = s;  // the abscissa at `haut` is past t
  for (int32_t i = 0; i < kNbBissectionsMax && std::fabs(point[0] - t) > kToleranceAbscisse; ++i) {
    const float milieu = (bas + haut) / 2;
    point = adim(milieu);
    const bool passe = pas > 0 ? point[0] >= t : point[0] <= t;
    (passe ? haut : bas) = milieu;
  }
  return point[1];
}

void t_proSpline::support(t_vect3& pv_point, float t) const {
  const float o = Ordo(t);
  for (size_t k = 0; k < 3; ++k) pv_point[k] = P1[k] + t * (P2[k] - P1[k]) + o * vectdir[k];
}

// ---- t_listeCourbeProSpli

std::unique_ptr<t_listeCourbeProSpli> t_listeCourbeProSpli::copie(
    const t_listeCourbeProSpli& p_source) {
  auto liste = std::make_unique<t_listeCourbeProSpli>();
  liste->copyFrom(p_source);
  return liste;
}

int32_t t_listeCourbeProSpli::ajouterElement(const t_courbeProSpli& p_courbe) {
  return add(std::make_unique<t_courbeProSpli>(p_courbe));
}

t_courbeProSpli t_listeCourbeProSpli::get_element(int32_t p_indice) const {
  const t_courbeProSpli* courbe = get(p_indice);
  return courbe != nullptr ? *courbe : t_courbeProSpli{};
}

void t_listeCourbeProSpli::set_element(int32_t p_indice, const t_courbeProSpli& p_courbe) {
  if (p_indice < 0) throw EListError(ListIndexErrorText(p_indice));
  if (p_indice >= Count())
    add(std::make_unique<t_courbeProSpli>(p_courbe));
  else
    f_items[size_t(p_indice)] = std::make_unique<t_courbeProSpli>(p_courbe);
}
