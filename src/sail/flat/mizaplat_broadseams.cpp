// Broadseam corrections of a developed panel's seam edges: smoothing onto a profile
// curve, straightening of the negative broadseams listed by the mesh, and straightening
// of every real seam between its sharpest end corners.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <utility>
#include <vector>

#include "config/hote_logiciel.h"
#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/flat/mizaplat.h"

namespace {

constexpr float kPiBroadseam = 3.14159265358979f;
constexpr int32_t kPrecisionProfilBroadseam = 200;
constexpr const char* kTexteBroadseamImpossible = "Broadseam correction impossible";
// The components under which a vector has no direction for the angles between vectors.
constexpr double kSansDirectionCoin = 1e-12;
// Relative slack between a ratio of products and a tangent: far above the rounding of the
// products and of the arc tangent, so an angle told not sharper is not once worked out.
constexpr double kMargeTangenteCoin = 1e-9;
// Slack on an angle near pi, far above the rounding of pi minus an arc tangent.
constexpr double kMargeAngleCoin = 1e-13;
// Below this an angle is surely sharper than any obtuse one.
constexpr float kAngleSousDroitCoin = 1.5707f;
// Above this supplement the tangent test is not used.
constexpr double kSupplementMaxCoin = 1.5;
// Far above the error of the cosine test and of the arc tangent (about 1e-15 rad).
constexpr double kMargeCosinusCoin = 1e-9;

enum class t_modeCotes { lissage, redressement };

struct t_coteCouture {
  int32_t i1, m, i2;
};

// The crossing of the line (P, D) with the segment AB, worked out as the crossings of a
// line with a polyline are (an end on the line counts, a segment along it gives its
// middle), without a polyline and its lists for each ask.
bool croisementSegmentBroadseam(const t_vect2& A, const t_vect2& B, const t_vect2& P, const t_vect2& D,
                                t_vect2& pv_X) {
  constexpr float kSegmentCourtCarreCroisement = 1e-12f;
  using dbl::cross;
  using dbl::of;
  using dbl::single;
  // produit_vectoriel_2d, vecteur_2pts_2d and norme_carre_2d, in place: this runs for
  // every point of a smoothed side.
  const dbl::V2 d = of(D);
  const t_vect2 PA = single(of(A) - of(P)), PB = single(of(B) - of(P));
  const float u = float(cross(of(PA), d)), h = float(cross(of(PB), d));
  if (!((u > 0 && h <= 0) || (u < 0 && h >= 0))) return false;
  const t_vect2 s = single(of(B) - of(A));
  if (float(dbl::norm2(of(s))) < kSegmentCourtCarreCroisement) return false;
  const float K = float(cross(of(s), d));
  if (K == 0) {
    if (u != 0) return false;
    milieu_2d(A, B, pv_X);
    return true;
  }
  const double t = double(float(cross(d, of(PA)))) / K;
  if (t < 0) return false;
  pv_X = t > 1 ? B : single(of(A) + t * of(s));
  return true;
}

// The first crossings along n of the lines (P, n) with the profile K. Each segment the
// line may cross is asked on its own: the profile has hundreds of segments and the line
// meets one or two of them, found from the segments' positions across n.
class t_croisementsProfil {
public:
  t_croisementsProfil(const t_polygone_2d& K, const t_vect2& n) : f_K(K.Items()), f_n(n) {
    f_w = {double(n[1]), -double(n[0])};
    f_t.resize(f_K.size());
    for (size_t i = 0; i < f_K.size(); ++i) f_t[i] = double(f_K[i][0]) * f_w[0] + double(f_K[i][1]) * f_w[1];
    if (f_t.empty()) return;
    const auto [mini, maxi] = std::minmax_element(f_t.begin(), f_t.end());
    f_tolerance = 1e-5 * (*maxi - *mini) + 1e-12;
    f_croissant = std::is_sorted(f_t.begin(), f_t.end());
    f_fini = std::all_of(f_t.begin(), f_t.end(), [](double t) { return std::isfinite(t); });
  }

  void premier(const t_vect2& P, t_vect2& pv_point) const {
    if (f_K.size() < 2) return;
    const double tP = double(P[0]) * f_w[0] + double(P[1]) * f_w[1];
    size_t debut = 0, fin = f_K.size() - 1;  // segments debut … fin − 1
    if (f_croissant) {
      const double vBas = tP - f_tolerance, vHaut = tP + f_tolerance;
      size_t bas, haut;
      if (f_fini) {
        // The points of a side move along its chord: each bound is sought from the last.
        bas = f_indiceBas = bornePartition(f_indiceBas, [&](size_t i) { return f_t[i] < vBas; });
        // Every value below bas is below vBas, so below vHaut too: the upper bound lies at
        // or past bas, most often at bas itself, the window being narrow.
        haut = bas;
        while (haut < f_t.size() && !(vHaut < f_t[haut])) ++haut;
      } else {
        bas = size_t(std::lower_bound(f_t.begin(), f_t.end(), vBas) - f_t.begin());
        haut = size_t(std::upper_bound(f_t.begin(), f_t.end(), vHaut) - f_t.begin());
      }
      debut = size_t(std::max<std::ptrdiff_t>(0, std::ptrdiff_t(bas) - 1));
      fin = std::min(f_K.size() - 1, haut);
    }
    bool trouve = false;
    double meilleur = 0;
    t_vect2 point{};
    for (size_t i = debut; i < fin; ++i) {
      const double s0 = f_t[i] - tP, s1 = f_t[i + 1] - tP;
      if (!((s0 <= f_tolerance && s1 >= -f_tolerance) || (s0 >= -f_tolerance && s1 <= f_tolerance))) continue;
      t_vect2 q;
      if (!croisementSegmentBroadseam(f_K[i], f_K[i + 1], P, f_n, q)) continue;
      const double leLong = double(q[0]) * f_n[0] + double(q[1]) * f_n[1];
      if (!trouve || leLong < meilleur) {
        trouve = true;
        meilleur = leLong;
        point = q;
      }
    }
    if (trouve) pv_point = point;
  }

private:
  // The first index where p_avant turns false (it holds on a leading run of f_t), sought
  // outwards from p_indice then halved: the same index as a search over the whole list.
  template <class Avant>
  size_t bornePartition(size_t p_indice, Avant&& p_avant) const {
    const size_t n = f_t.size();
    // The bound seldom moves by more than one from a point to the next: one or two asks
    // tell it then.
    if (p_indice < n) {
      if (p_avant(p_indice)) {
        if (p_indice + 1 == n || !p_avant(p_indice + 1)) return p_indice + 1;
      } else if (p_indice == 0 || p_avant(p_indice - 1)) {
        return p_indice;
      }
    }
    size_t bas = 0, haut = n;  // p_avant holds below bas, fails from haut on
    if (p_indice < n && p_avant(p_indice)) {
      bas = p_indice + 1;
      for (size_t pas = 1; bas < n; pas *= 2) {
        const size_t essai = std::min(n - 1, bas - 1 + pas);
        if (!p_avant(essai)) {
          haut = essai;
          break;
        }
        bas = essai + 1;
      }
    } else {
      haut = std::min(p_indice, n);
      for (size_t pas = 1; haut > 0; pas *= 2) {
        const size_t essai = haut > pas ? haut - pas : 0;
        if (p_avant(essai)) {
          bas = essai + 1;
          break;
        }
        haut = essai;
      }
    }
    while (bas < haut) {
      const size_t milieu = bas + (haut - bas) / 2;
      if (p_avant(milieu)) bas = milieu + 1;
      else haut = milieu;
    }
    return bas;
  }

  const std::vector<t_vect2>& f_K;
  t_vect2 f_n;
  std::array<double, 2> f_w{};
  std::vector<double> f_t;
  double f_tolerance = 0;
  bool f_croissant = false;
  bool f_fini = false;
  mutable size_t f_indiceBas = 0;
};

// DroiteCroiseDeuxFois with the segment at `debut` taken first, then the others from
// halfway round the outline: whether two of them cross does not depend on the order, a
// side's own middle crosses at once and the opposite side lies about halfway round.
bool croiseDeuxFoisDepuis(const std::vector<t_vect2>& p, const t_vect2& P, const t_vect2& D, size_t debut) {
  // Segments shorter than this (squared) do not cross a line.
  constexpr float kSegmentCourtCarreBroadseam = 1e-12f;
  using dbl::cross;
  using dbl::of;
  using dbl::single;
  int32_t nb = 0;
  // The side of the line of each point, worked out once for the two segments it ends.
  auto cote = [&](const t_vect2& Q) { return float(cross(of(single(of(Q) - of(P))), of(D))); };
  const size_t nbSegments = p.size() < 2 ? 0 : p.size() - 1;
  if (debut >= nbSegments) debut = 0;
  const size_t loin = nbSegments > 0 ? (debut + nbSegments / 2) % nbSegments : 0;
  std::array<std::pair<size_t, size_t>, 5> plages{};
  size_t nbPlages = 0;
  auto ajouterPlage = [&](size_t a, size_t b) {
    if (a >= b) return;
    if (debut < a || debut >= b) {
      plages[nbPlages++] = {a, b};
    } else {
      if (a < debut) plages[nbPlages++] = {a, debut};
      if (debut + 1 < b) plages[nbPlages++] = {debut + 1, b};
    }
  };
  plages[nbPlages++] = {debut, std::min(debut + 1, nbSegments)};
  ajouterPlage(loin, nbSegments);
  ajouterPlage(0, loin);
  for (size_t r = 0; r < nbPlages; ++r) {
    const auto [premier, fin] = plages[r];
    float h = premier < fin ? cote(p[premier]) : 0.0f;
    for (size_t k = premier; k < fin; ++k) {
      const t_vect2 &A = p[k], &B = p[k + 1];
      const float u = h;
      h = cote(B);
      if (!((u > 0 && h <= 0) || (u < 0 && h >= 0))) continue;
      const t_vect2 PA = single(of(A) - of(P));
      const t_vect2 s = single(of(B) - of(A));
      if (float(dbl::norm2(of(s))) < kSegmentCourtCarreBroadseam) continue;
      const float K = float(cross(of(s), of(D)));
      if (K == 0) {
        if (u != 0) continue;
      } else {
        const double t = double(float(cross(of(D), of(PA)))) / K;
        if (t < 0) continue;
      }
      if (++nb >= 2) return true;
    }
  }
  return false;
}

// One side replaced, reading every position from the snapshot S.
void corrigerCote(t_ImageBase& laize, const t_polygone_2d& S, const t_coteCouture& cote, t_modeCotes mode,
                  bool debut, bool fin) {
  const int32_t N = S.Count();
  if (cote.i1 < 0 || cote.i1 >= N || cote.i2 < 0 || cote.i2 >= N || cote.m < 0 || cote.m >= N) return;
  const t_vect2 P1 = S.get_element(cote.i1), P2 = S.get_element(cote.i2), Pm = S.get_element(cote.m);
  const t_vect2 u{P2[0] - P1[0], P2[1] - P1[1]};
  const t_vect2 n{-u[1], u[0]};
  // A side without a chord has no line to correct against.
  if (u[0] * u[0] + u[1] * u[1] < 1e-20f) return;
  if (S.Count() < 2 || !croiseDeuxFoisDepuis(S.Items(), Pm, n, size_t(cote.m > 0 ? cote.m - 1 : 0))) return;

  const bool avant = IndiceDansPlageCyclique(cote.i1, cote.i2, cote.m);
  // The walk of Point_suivant or Point_precedent round every point of the snapshot.
  const std::vector<t_vect2>& sommets = S.Items();
  const int32_t pas = avant ? cote.i2 - cote.i1 : cote.i1 - cote.i2;
  const size_t L = size_t(pas < 0 ? pas + N : pas);
  std::vector<t_vect2> q(L + 1);
  std::vector<int32_t> indices(L + 1);
  for (size_t k = 0, j = size_t(cote.i1); k <= L; ++k) {
    q[k] = sommets[j];
    indices[k] = int32_t(j);
    j = avant ? (j + 1 == size_t(N) ? 0 : j + 1) : (j == 0 ? size_t(N) - 1 : j - 1);
  }

  if (mode == t_modeCotes::redressement) {
    // projection_point_droite_2d, in place.
    const dbl::V2 a = dbl::of(P1), d = dbl::of(u);
    for (size_t k = 1; k < L; ++k) q[k] = dbl::single(dbl::project_on_line(dbl::of(q[k]), a, d));
  } else {
    t_polygone_2d profil;
    profil.AssignValues(q);
    float front = 0, draft = 0, camber = 0, back = 0, entree = 0, sortie = 0, c50 = 0;
    profil.SortirValeurPrecise(front, draft, camber, back, entree, sortie, c50, 1);
    const t_formeLissage forme = FormeLissageBroadseam(front, back);
    const t_vect2 c{q[L][0] - q[0][0], q[L][1] - q[0][1]};
    t_courbe_cubik courbe({q[0][0], q[0][1], 0}, {q[L][0], q[L][1], 0}, {-c[1], c[0], 0});
    courbe.SetprecisionCourbe(kPrecisionProfilBroadseam);
    courbe.set_VaPoC1C2TavTarPotavPotar(camber, draft, forme.C1, forme.C2, forme.Tav, forme.Tar, courbe.PoTav(),
                                        courbe.PoTar());
    const t_polygone_2d& K = courbe.Polygone2d();
    const float lc = std::sqrt(c[0] * c[0] + c[1] * c[1]);
    const t_croisementsProfil croisements(K, n);
    for (size_t k = 1; k < L; ++k) {
      bool choisi = debut && fin;
      if (debut != fin) {
        const float t = ((q[k][0] - q[0][0]) * c[0] + (q[k][1] - q[0][1]) * c[1]) / lc / lc;
        choisi = debut ? t < draft : t > draft;
      }
      if (!choisi) continue;
      croisements.premier(q[k], q[k]);
    }
  }
  // The indices come from the snapshot, which has the panel's points.
  laize.ModifierXY([&](std::vector<t_pointSordi>& points) {
    for (size_t k = 0; k <= L; ++k) {
      t_pointSordi& point = points[size_t(indices[k])];
      point.X = q[k][0];
      point.Y = q[k][1];
    }
  });
}

// The top side, then the bottom one, both read from one snapshot of the panel.
void passeCotes(t_ImageBase& laize, bool bas, bool haut, t_modeCotes mode, bool debut, bool fin) {
  t_polygone_2d S;
  S.EditValues([&](std::vector<t_vect2>& points) {
    const std::vector<t_pointSordi>& source = laize.Points();
    points.resize(source.size());
    for (size_t i = 0; i < source.size(); ++i) points[i] = {source[i].X, source[i].Y};
  });

  const t_indice_points_coutures& pc = laize.f_points_coutures;
  const t_coteCouture coteHaut{pc.point1_haut, pc.pointmid_haut, pc.point2_haut};
  const t_coteCouture coteBas{pc.point1_bas, pc.pointmid_bas, pc.point2_bas};
  if (haut) corrigerCote(laize, S, coteHaut, mode, debut, fin);
  if (bas) corrigerCote(laize, S, coteBas, mode, debut, fin);
}

}  // namespace

// By the very tests of the outline crossings, stopping at the second one rather than
// collecting and ordering them all.
bool DroiteCroiseDeuxFois(const std::vector<t_vect2>& p, const t_vect2& P, const t_vect2& D) {
  return croiseDeuxFoisDepuis(p, P, D, 0);
}

bool IndiceDansPlageCyclique(int32_t i1, int32_t i2, int32_t c) {
  if (i1 < i2) return i1 <= c && c <= i2;
  return c < i2 || c > i1;
}

t_formeLissage FormeLissageBroadseam(float p_front, float p_back) {
  t_formeLissage f{};
  f.C1 = std::clamp(p_front, 0.65f, 0.95f);
  f.C2 = std::clamp(p_back, 0.65f, 0.95f);
  f.Tav = 1.1f + (f.C1 - 0.65f);
  f.Tar = 1.1f + (f.C2 - 0.65f);
  return f;
}

void RedresserCoutureEntreCoins(t_ImageBase& p_laize, int32_t i1, int32_t i2, int32_t m) {
  const int32_t N = p_laize.Count();
  if (N < 3 || i1 < 0 || i1 >= N || i2 < 0 || i2 >= N) return;
  const bool avant = IndiceDansPlageCyclique(i1, i2, m);
  const int32_t nbPoints = avant ? (i1 < i2 ? i2 - i1 + 1 : (N - i1) + (i2 + 1))
                                 : (i2 < i1 ? i1 - i2 + 1 : (N - i2) + (i1 + 1));
  const int32_t k = std::max<int32_t>(1, int32_t(partie_entiere_tolerante(double(nbPoints) / 3.0)));
  auto suivant = [N](int32_t j) { return j + 1 < N ? j + 1 : 0; };
  auto precedent = [N](int32_t j) { return j > 0 ? j - 1 : N - 1; };
  // Every index below stays within the points.
  const std::vector<t_pointSordi>& points = p_laize.Points();
  auto xy = [&](int32_t j) { return t_vect2{points[size_t(j)].X, points[size_t(j)].Y}; };
  auto angle = [&](int32_t j) {
    const t_vect2 P = xy(j), A = xy(precedent(j)), B = xy(suivant(j));
    return std::fabs(angle_signe_vecteurs_2d({A[0] - P[0], A[1] - P[1]}, {B[0] - P[0], B[1] - P[1]}));
  };
  // What tells, without the arc tangent, that an angle is surely not below p_angle: the
  // tangent of its supplement (with its slack) where that is well conditioned, otherwise
  // the cosine of an angle just above it; neither when unusable (negative, above 1).
  struct t_borneCoin {
    float angle;
    double tangente, cosinus;
  };
  auto borneCoin = [](float p_angle) {
    t_borneCoin b{p_angle, -1.0, 2.0};
    // The supplement of the smallest angle that rounds to p_angle (halfway from the
    // float below).
    const double plusPetit = (double(std::nextafter(p_angle, -HUGE_VALF)) + double(p_angle)) / 2;
    const double supplement = dbl::pi - plusPetit - kMargeAngleCoin;
    if (supplement > 0 && supplement < kSupplementMaxCoin) {
      b.tangente = std::tan(supplement) * (1 - kMargeTangenteCoin);
    } else {
      // An angle above p_angle by the slack gives an arc tangent that rounds to no less.
      const double audessus = double(p_angle) + kMargeCosinusCoin;
      if (audessus < dbl::pi) b.cosinus = std::cos(audessus);
    }
    return b;
  };
  // True when the angle at j is surely not below the bound's angle: the vectors' products
  // tell it on a flat stretch, where the angles are obtuse.
  auto pasPlusAigu = [&](int32_t j, const t_borneCoin& p_borne) {
    const bool sousDroit = p_borne.angle < kAngleSousDroitCoin;
    if (!sousDroit && p_borne.tangente < 0 && !(p_borne.cosinus < 0)) return false;
    const t_vect2 P = xy(j), A = xy(precedent(j)), B = xy(suivant(j));
    const dbl::V2 a = dbl::of(t_vect2{A[0] - P[0], A[1] - P[1]}), b = dbl::of(t_vect2{B[0] - P[0], B[1] - P[1]});
    // Vectors without direction give an angle of 0: left to the exact angle.
    if (std::fabs(a.x) < kSansDirectionCoin && std::fabs(a.y) < kSansDirectionCoin) return false;
    if (std::fabs(b.x) < kSansDirectionCoin && std::fabs(b.y) < kSansDirectionCoin) return false;
    const double d = dbl::dot(a, b);
    if (!(d < 0 && d > -HUGE_VAL)) return false;
    // An obtuse angle is never below a sharp one.
    if (sousDroit) return true;
    if (p_borne.tangente >= 0) return std::fabs(dbl::cross(a, b)) <= -d * p_borne.tangente;
    return d <= p_borne.cosinus * std::sqrt(dbl::norm2(a) * dbl::norm2(b)) * (1 + kMargeTangenteCoin);
  };
  auto coin = [&](int32_t depart, bool versSuivant) {
    t_borneCoin borne = borneCoin(kPiBroadseam);
    int32_t c = depart, j = depart;
    for (int32_t v = 0; v < k; ++v) {
      if (!pasPlusAigu(j, borne)) {
        const float a = angle(j);
        if (a < borne.angle) {
          c = j;
          borne = borneCoin(a);
        }
      }
      j = versSuivant ? suivant(j) : precedent(j);
    }
    return c;
  };
  const int32_t cA = coin(i1, avant);
  const int32_t cB = coin(i2, !avant);
  if (cA == cB) return;
  const t_vect2 A = p_laize.get_pointXY(cA), B = p_laize.get_pointXY(cB);
  int32_t j = avant ? suivant(cA) : precedent(cA);
  // projection_point_droite_pente_2d, its slope worked out once for the whole stretch.
  const bool verticale = B[0] == A[0];
  const double ax = A[0], ay = A[1];
  const double g = verticale ? 0.0 : (double(B[1]) - ay) / (double(B[0]) - ax), h = g * g + 1;
  p_laize.ModifierXY([&](std::vector<t_pointSordi>& pointsModifies) {
    for (int32_t pas = 0; j != cB && pas < N; ++pas) {
      t_pointSordi& point = pointsModifies[size_t(j)];
      const double px = point.X, py = point.Y;
      const t_vect2 projete = verticale ? t_vect2{A[0], float(py)}
                                        : dbl::single(dbl::V2{(g * (py - ay + ax * g) + px) / h,
                                                              (ay - g * (ax - px - g * py)) / h});
      point.X = projete[0];
      point.Y = projete[1];
      j = avant ? suivant(j) : precedent(j);
    }
  });
}

namespace {

// GetPolyContourType1Mode1 written into the polygon already held, whose buffer is kept:
// the outline is taken again after every correction.
void reprendreContourBroadseams(const t_ImageBase& laize, std::unique_ptr<t_polygone_2d>& contour) {
  if (!contour) {
    contour = laize.GetPolyContourType1Mode1(nullptr);
    return;
  }
  const std::vector<t_pointSordi>& points = laize.Points();
  contour->EditValues([&points](std::vector<t_vect2>& sommets) {
    size_t n = 0;
    while (n < points.size() && estType1Mode1(points[n])) ++n;
    sommets.resize(n > 0 ? n + 1 : 0);
    for (size_t i = 0; i < n; ++i) sommets[i] = {points[i].X, points[i].Y};
    if (n > 0) sommets[n] = sommets[0];
  });
  contour->SetCritereTri(0);
}

}  // namespace

void t_mizaplat::CorrectionBroadseams(t_contexteDeveloppement& ctx) {
  const t_3dAdevelopper& m = *f_maillage;
  t_ImageBase& laize = *ctx.laize;
  const int32_t z = ctx.z;
  bool modifie = false;
  // Each correction finds the seam ends on the outline as the previous one left it.
  auto recalculerExtremites = [&] {
    if (modifie) reprendreContourBroadseams(laize, ctx.contourAPlat);
    CalculerExtremitesCoutures(ctx);
    modifie = true;
  };

  if (m.f_SmoothBroadseamsStart || m.f_SmoothBroadseamsEnd) {
    if (!ctx.avecInfoCoutures) {
      HoteLogiciel().Informer(kTexteBroadseamImpossible);
    } else {
      const t_liste_couple_entiers& types = m.f_liste_type_couture_par_panneaux;
      const bool entree = types.Count() > z && z >= 0;
      const bool bas = entree && types.get_valeur(z)[0] >= 0;
      const bool haut = entree && types.get_valeur(z)[1] >= 0;
      if (bas || haut) {
        recalculerExtremites();
        passeCotes(laize, bas, haut, t_modeCotes::lissage, m.f_SmoothBroadseamsStart, m.f_SmoothBroadseamsEnd);
      }
    }
  }

  if (m.f_RemoveNegativeBroadseams) {
    if (!ctx.avecInfoCoutures) {
      HoteLogiciel().Informer(kTexteBroadseamImpossible);
    } else if (m.f_liste_pinces_negatives.Count() > 0) {
      const bool bas = m.f_liste_pinces_negatives.indice(z - 1) >= 0;
      const bool haut = m.f_liste_pinces_negatives.indice(z) >= 0;
      if (bas || haut) {
        recalculerExtremites();
        passeCotes(laize, bas, haut, t_modeCotes::redressement, false, false);
      }
    }
  }

  if (m.f_RemoveBroadseams) {
    recalculerExtremites();
    if (ctx.avecInfoCoutures) {
      const t_indice_points_coutures pc = laize.f_points_coutures;
      if (ctx.infoCoutures.Couture1IsCouture)
        RedresserCoutureEntreCoins(laize, pc.point1_bas, pc.point2_bas, pc.pointmid_bas);
      if (ctx.infoCoutures.Couture2IsCouture)
        RedresserCoutureEntreCoins(laize, pc.point1_haut, pc.point2_haut, pc.pointmid_haut);
    }
  }

  // The later steps work on the outline as corrected.
  if (modifie) reprendreContourBroadseams(laize, ctx.contourAPlat);
}
