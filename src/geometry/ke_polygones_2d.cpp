// The 2D polygon: construction, copies, stream form, cached values, closing, duplicate
// points and whole-polygon transforms.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/UnitKRectangle.h"
#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

using namespace dbl;

namespace {

// A centroid weight at or below this makes the area zero.
constexpr double kAireNulle = 1e-20;
// Stream bytes of one point (two 10-byte reals) and of the sort key.
constexpr int64_t kOctetsParPoint = 2 * 10;
constexpr int64_t kOctetsCritere = 10;

}  // namespace

// ---- Frames

void UnionCadres(t_cadre& pv_cadre, const t_cadre& p_cadre) {
  // A frame left at its all-zero default counts as the point (0, 0), so uniting with it stretches
  // the result to the origin.
  pv_cadre.minX = std::min(pv_cadre.minX, p_cadre.minX);
  pv_cadre.minY = std::min(pv_cadre.minY, p_cadre.minY);
  pv_cadre.MaxX = std::max(pv_cadre.MaxX, p_cadre.MaxX);
  pv_cadre.MaxY = std::max(pv_cadre.MaxY, p_cadre.MaxY);
  // The sizes come from the merged bounds, not from the two sizes: x from 0 to 2 united with 5 to
  // 6 gives a largeur of 6.
  pv_cadre.hauteur = pv_cadre.MaxY - pv_cadre.minY;
  pv_cadre.largeur = pv_cadre.MaxX - pv_cadre.minX;
}

float DiagonaleCadre(const t_cadre& p_cadre) {
  return float(std::sqrt(double(p_cadre.largeur) * p_cadre.largeur + double(p_cadre.hauteur) * p_cadre.hauteur));
}

// ---- Construction, copy, persistence

t_polygone_2d::t_polygone_2d(const t_RectReel& p_rect) {
  for (const t_vect2& corner : {p_rect.TopLeft(), p_rect.TopRight(), p_rect.BottomRight(), p_rect.BottomLeft(),
                                p_rect.TopLeft()})
    Ajouter(corner);
}

t_polygone_2d::t_polygone_2d(const t_polygone_2d& p_source)
    : t_liste_vect2(p_source), f_critereTri(p_source.f_critereTri) {
  // The list is owned through a unique_ptr, so the copy gets its own; a later change to one
  // polygon leaves the other's lengths in place.
  if (p_source.f_longueursDevAuxPoints)
    f_longueursDevAuxPoints = t_liste_reels::copie(*p_source.f_longueursDevAuxPoints);
}

std::unique_ptr<t_polygone_2d> t_polygone_2d::Copie(const t_polygone_2d& p_source) {
  return std::make_unique<t_polygone_2d>(p_source);
}

// Lowers flags only: the old values stay in their fields until a getter recomputes them. The
// cumulative lengths have no flag, a null pointer marks them as absent.
void t_polygone_2d::invalider() {
  t_liste_vect2::invalider();
  f_Barycentre_ok = false;
  f_BaryIntegrale_ok = false;
  f_surface_ok = false;
  f_integrale_ok = false;
  f_centreInterieur_ok = false;
  f_cadre_ok = false;
  f_longueursDevAuxPoints.reset();
}

void t_polygone_2d::vider() {
  invalider();
  t_liste_vect2::vider();
}

void t_polygone_2d::transfererFrom(const t_liste_vect2& p_source) {
  // Without this test a transfer onto itself would lose the cumulative lengths, reset below before
  // they are read from the source.
  if (&p_source == this) return;
  // The points go first: changing them runs invalider, which would drop caches copied earlier.
  t_liste_vect2::transfererFrom(p_source);
  const auto* source = dynamic_cast<const t_polygone_2d*>(&p_source);
  // A plain point list carries no caches or sort key, so f_critereTri keeps its present value.
  if (!source) return;
  f_Barycentre = source->f_Barycentre;
  f_Barycentre_ok = source->f_Barycentre_ok;
  f_BaryIntegrale = source->f_BaryIntegrale;
  f_BaryIntegrale_ok = source->f_BaryIntegrale_ok;
  f_surface = source->f_surface;
  f_surface_ok = source->f_surface_ok;
  f_integrale = source->f_integrale;
  f_integrale_ok = source->f_integrale_ok;
  f_centreInterieur = source->f_centreInterieur;
  f_centreInterieur_ok = source->f_centreInterieur_ok;
  f_cadre = source->f_cadre;
  f_cadre_ok = source->f_cadre_ok;
  f_critereTri = source->f_critereTri;
  f_longueursDevAuxPoints.reset();
  if (source->f_longueursDevAuxPoints)
    f_longueursDevAuxPoints = t_liste_reels::copie(*source->f_longueursDevAuxPoints);
}

void t_polygone_2d::Lire_Stream_Extended(TStream& p_stream, const t_chaine8&) {
  vider();
  const int32_t n = ReadIntegerFromStream(p_stream);
  // The size is checked in 64 bits before anything is allocated: 3 points need 3 * 20 + 10 = 70
  // bytes. The polygon is already empty here, so a refused stream leaves it without points.
  if (n < 0 || p_stream.Remaining() < int64_t(n) * kOctetsParPoint + kOctetsCritere) throw EReadError(SReadError);
  try {
    if (n > 0) {
      f_items.resize(size_t(n));
      // The points are filled as one flat run of floats, x then y, hence n * 2 reals.
      ReadReelsFromStream(p_stream, rtExtended, f_items.data()->data(), size_t(n) * 2);
    }
    f_critereTri = ReadReelFromStream(p_stream, rtExtended);
  } catch (...) {
    // A read that fails midway must not leave partly filled points behind.
    f_items.clear();
    invalider();
    throw;
  }
  invalider();
}

void t_polygone_2d::Ecrire_sur_stream_Extended(TStream& p_stream, const t_chaine8&) const {
  WriteIntegerToStream(p_stream, Count());
  if (!f_items.empty()) WriteReelsToStream(p_stream, rtExtended, f_items.data()->data(), f_items.size() * 2);
  WriteReelToStream(p_stream, rtExtended, f_critereTri);
}

// ---- Cached and whole-polygon values

float t_polygone_2d::GetSurface() {
  if (!f_surface_ok) {
    double s = 0;
    // Each term is twice the signed area of the triangle from the origin to one side. For the
    // closed unit square the terms are 0, 1, 1, 0, giving 2 / 2 = 1. The sign is dropped only at
    // the end, so loops turning opposite ways cancel.
    for (size_t i = 0; i + 1 < f_items.size(); ++i) s += cross(of(f_items[i]), of(f_items[i + 1]));
    f_surface = float(std::fabs(s / 2));
    f_surface_ok = true;
  }
  return f_surface;
}

float t_polygone_2d::GetIntegrale() {
  if (!f_integrale_ok) {
    double s = 0;
    for (size_t i = 0; i + 1 < f_items.size(); ++i) {
      const t_vect2 &a = f_items[i], &b = f_items[i + 1];
      // Twice the signed trapezoid under one segment: (0, 0) to (2, 2) gives 2 * 2 = 4, halved to
      // 2 below. Stretches below the axis or running back in x subtract.
      s += (double(b[0]) - a[0]) * (double(a[1]) + b[1]);
    }
    f_integrale = float(std::fabs(s / 2));
    f_integrale_ok = true;
  }
  return f_integrale;
}

t_vect2 t_polygone_2d::GetBaryCentre() {
  if (f_Barycentre_ok) return f_Barycentre;
  const size_t n = f_items.size();
  if (n == 0) {
    f_Barycentre = origine_2d;
  } else if (n == 1) {
    f_Barycentre = f_items[0];
  } else if (n == 2) {
    milieu_2d(f_items[0], f_items[1], f_Barycentre);
  } else {
    // Triangles from the origin to each pair, weighted by their signed areas.
    double aire = 0;
    V2 moment{};
    // The closed square from (0, 0) to (2, 2) gives two triangles of area 2, centred at (4/3, 2/3)
    // and (2/3, 4/3): aire is 4, moment (4, 4), and the centroid (1, 1).
    for (size_t i = 0; i + 1 < n; ++i) {
      double a = cross(of(f_items[i]), of(f_items[i + 1])) / 2;
      t_vect2 g;
      centre_gravite_triangle_2d(f_items[i], f_items[i + 1], origine_2d, g);
      aire += a;
      moment = moment + a * of(g);
    }
    f_Barycentre = std::fabs(aire) <= kAireNulle ? f_items[0] : single((1.0 / aire) * moment);
  }
  f_Barycentre_ok = true;
  return f_Barycentre;
}

t_vect2 t_polygone_2d::GetBaryIntegrale() {
  if (!f_BaryIntegrale_ok) {
    // The region under the polyline: the polyline, then back along the x axis.
    t_polygone_2d region;
    region.f_items = f_items;
    for (int32_t i = Count() - 1; i >= 0; --i) region.f_items.push_back({f_items[size_t(i)][0], 0.0f});
    f_BaryIntegrale = region.GetBaryCentre();
    f_BaryIntegrale_ok = true;
  }
  return f_BaryIntegrale;
}

t_vect2 t_polygone_2d::GetBaryPoints() const {
  if (f_items.empty()) return origine_2d;
  // A closing duplicate counts like any other point: (0, 0), (2, 0), (0, 0) has its mean at x =
  // 2/3.
  V2 sum{};
  for (const t_vect2& p : f_items) sum = sum + of(p);
  return single((1.0 / double(f_items.size())) * sum);
}

t_cadre t_polygone_2d::Cadre(bool p_recalc) {
  if (p_recalc || !f_cadre_ok) {
    t_cadre c;
    if (!f_items.empty()) {
      // The scan starts from a real point; from the default zeros, an outline lying between x = 5
      // and 7 would get a minX of 0.
      c.minX = c.MaxX = f_items[0][0];
      c.minY = c.MaxY = f_items[0][1];
      for (const t_vect2& p : f_items) {
        if (p[0] < c.minX) c.minX = p[0];
        if (p[0] > c.MaxX) c.MaxX = p[0];
        if (p[1] < c.minY) c.minY = p[1];
        if (p[1] > c.MaxY) c.MaxY = p[1];
      }
    }
    c.largeur = c.MaxX - c.minX;
    c.hauteur = c.MaxY - c.minY;
    f_cadre = c;
    f_cadre_ok = true;
  }
  return f_cadre;
}

// ---- Closing and duplicate points

void t_polygone_2d::fermer(float p_seuilDeplacementDernierPt) {
  const int32_t n = Count();
  if (n < 2) return;
  // Held by value, since appending can move the storage that a reference would point into.
  const t_vect2 first = f_items[0];
  if (p_seuilDeplacementDernierPt > 0 && distance_2d(f_items[size_t(n - 1)], first) < p_seuilDeplacementDernierPt)
    set_element(n - 1, first);
  else
    Ajouter(first);
  invalider();
}

// Fewer than 2 points count as closed. The comparison is strict, so a threshold of 0 is never met,
// even by coinciding ends; squaring also makes a negative threshold act like its absolute value.
bool t_polygone_2d::IsFerme(float p_seuil) const {
  if (Count() < 2) return true;
  return double(distance_carre_2d(f_items.front(), f_items.back())) < double(p_seuil) * p_seuil;
}

void t_polygone_2d::StartPolyFermeAtIndice(int32_t p_indice) {
  const int32_t n = Count();
  if (n < 2 || p_indice >= n - 1) return;
  // The last point is dropped without a check, so the outline must already be closed. A B C D A
  // restarted at 2 becomes A B C D, then C D A B, and fermer(-1) appends C.
  supprimer_element(n - 1);
  if (p_indice > 0) std::rotate(f_items.begin(), f_items.begin() + p_indice, f_items.end());
  fermer(-1);
}

void t_polygone_2d::retirer_doublons(float p_seuil) {
  // Walking j downward means an erase shifts only points already compared with i. A B A A becomes
  // A B A.
  for (int32_t i = 0; i < Count() - 1; ++i)
    for (int32_t j = Count() - 2; j > i; --j)
      if (points_confondus_2d(f_items[size_t(i)], f_items[size_t(j)], p_seuil)) f_items.erase(f_items.begin() + j);
  invalider();
}

void t_polygone_2d::retirer_doublons_aux_extremites(float p_seuil) {
  // The count is tested again for the second removal: three coinciding points lose one here and
  // keep the other two.
  if (Count() > 2 && points_confondus_2d(f_items[1], f_items[0], p_seuil)) supprimer_element(1);
  if (Count() > 2 && points_confondus_2d(f_items[size_t(Count() - 2)], f_items.back(), p_seuil))
    supprimer_element(Count() - 2);
  invalider();
}

void t_polygone_2d::retirer_doublons_consecutif(float p_seuil, bool p_gardeCoin, bool p_conserveExtremiteEnPriorite) {
  int32_t a = 0;
  // The index advances only past a distinct pair, so after a removal the point meets its new
  // neighbour.
  while (a < Count() - 1) {
    if (!points_confondus_2d(f_items[size_t(a)], f_items[size_t(a + 1)], p_seuil)) {
      ++a;
    } else if (p_gardeCoin && a > 0 && a < Count() - 2) {
      // Keep the point that makes the sharper corner.
      if (std::fabs(AngleAuPoint(a, true, true)) > std::fabs(AngleAuPoint(a + 1, true, true))) {
        supprimer_element(a + 1);
      } else {
        supprimer_element(a);
        // Steps back so that the previous point is compared with the one that moved up; a > 0
        // above keeps the index from going negative.
        --a;
      }
    } else if (p_conserveExtremiteEnPriorite && a + 1 == Count() - 1) {
      // With 5 points and a = 3, the count falls to 4 and the loop ends with the last point kept.
      supprimer_element(a);
    } else {
      supprimer_element(a + 1);
    }
  }
  invalider();
}

// ---- Transforms

void t_polygone_2d::TranslaterDe(const t_vect2& p_vect) {
  Translate(p_vect);
  invalider();
}

void t_polygone_2d::Rotation3pts(const t_vect2& A, const t_vect2& B, const t_vect2& C) {
  const V2 a = of(A);
  // The centre and angle are taken before any point moves, so A, B and C may be points of this
  // polygon.
  const double angle = angle_signe_vecteurs_2d(single(of(B) - a), single(of(C) - a));
  for (int32_t i = 0; i < Count(); ++i) {
    const t_vect2 v = single(of(f_items[size_t(i)]) - a);
    const double r = norme_2d(v);
    // Each point is rebuilt from its distance to A and its angle from the x axis: with A at the
    // origin and a turn of π/2, (2, 0) has r = 2 and phi = π/2 and lands on (0, 2).
    const double phi = double(angle_signe_vecteurs_2d({1.0f, 0.0f}, v)) + angle;
    set_element(i, single(a + r * V2{std::cos(phi), std::sin(phi)}));
  }
}

void t_polygone_2d::RemplirEllipse(int32_t N, float a, float b) {
  vider();
  for (int32_t k = 0; k < N; ++k) {
    // One point alone sits at t = 0 rather than at 0/0.
    const double t = N > 1 ? 2 * std::numbers::pi * k / (N - 1) : 0.0;
    t_vect2 p;
    point_ellipse_angle(p, a, b, float(t));
    Ajouter(p);
  }
}
