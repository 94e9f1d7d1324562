// The tape lines of a density-cut tape script: tapes spaced along each station's cut to
// meet its density, crossings of neighbouring stations linked into lines, lines that
// start or end between stations staggered; or, in light-skin mode, lines from cut to cut.

#include "sail/fibres/lignes_tapes_densite.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/fibres/coupes_densite_tapes.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"

namespace {

using dbl::V2;
using dbl::V3;

// A density of 0 or less at a point of a walk counts as this, the floor of the fibre
// density functions, so that every walk moves forward and ends.
constexpr float kDensiteMinLignesTapes = 0.01f;
// Tapes crossing a cut more obliquely than this are spaced as at this angle.
constexpr double kAngleMinLignesTapes = dbl::pi / 30;
// Below these a cut counts as without length.
constexpr float kLongueurNulleLignesTapes = 1e-8f;
constexpr float kLongueurParametreLignesTapes = 0.01f;
// The nearest-point tolerance of a cut's tangent.
constexpr float kToleranceTangenteLignesTapes = 1e-6f;
// Copied end stations link with this threshold.
constexpr float kSeuilCopieLignesTapes = 0.1f;
// Half the parameter or station step of the direction estimates.
constexpr float kPasDirectionLignesTapes = 0.05f;
// Where staggered lines start and end between two stations, by odd and even count.
constexpr float kDebutImpairLignesTapes = 0.4f, kDebutPairLignesTapes = 0.25f;
constexpr float kFinImpairLignesTapes = 0.75f, kFinPairLignesTapes = 0.6f;
// A safety stop for walks on absurd input (tens of millions of tapes on one cut).
constexpr int32_t kMaxPasMarcheLignesTapes = 10000000;

// A plane point on the zone's surface; off the surface, its place on the reference plane.
t_vect3 SurSurfaceLignesTapes(t_arbre_zones& p_zone, const t_vect2& p) {
  bool out = true, surMoule = false;
  const t_vect3 X = p_zone.Point_PlanRef_To_Surface(p, out, surMoule, /*p_UseNearestTriangleIfNoInterFound=*/false,
                                                    /*p_flatVoileSk=*/false, /*p_forceCalculNonFlatZone=*/false,
                                                    /*p_modeMultiThread=*/false);
  if (!out) return X;
  return p_zone.contour() ? p_zone.contour()->Coord3D_PointProjete(p) : t_vect3{p[0], p[1], 0};
}

// The tangent of a 3D polyline at point i, between the nearest points farther than p_seuil.
V3 TangenteLignesTapes(const t_polygone_3d& p_poly, int32_t i, float p_seuil) {
  const V3 P = dbl::of(p_poly.get_element(i));
  int32_t avant = i, apres = i;
  while (apres < p_poly.Count() - 1 && dbl::norm(dbl::of(p_poly.get_element(apres)) - P) < p_seuil) ++apres;
  while (avant > 0 && dbl::norm(dbl::of(p_poly.get_element(avant)) - P) < p_seuil) --avant;
  return dbl::unit(dbl::of(p_poly.get_element(apres)) - dbl::of(p_poly.get_element(avant)));
}

double SinusEntreLignesTapes(const V3& a, const V3& b) {
  const double n = dbl::norm(a) * dbl::norm(b);
  return n > 0 ? dbl::norm(dbl::cross(a, b)) / n : 0;
}

double SinusEntreLignesTapes(const V2& a, const V2& b) {
  const double n = dbl::norm(a) * dbl::norm(b);
  return n > 0 ? std::fabs(dbl::cross(a, b)) / n : 0;
}

// One density station while its tape lines are drawn.
struct t_stationLignesTapes {
  float s = 0;
  std::vector<float> densites;  // samples equally spaced across the cut
  float moyenne = 1;
  t_polygone_3d K;  // the cut on the surface
  float Lambda = 0, lambda = 0;
  std::vector<float> positions;  // crossings, fractions of Lambda
  std::vector<float> q;          // their reference-plane parameters
};

// The station's density at the fraction u of its cut: the samples linearly interpolated,
// the end segments extended; no sample is density 1.
float DensiteLignesTapes(const t_stationLignesTapes& p_station, float u) {
  const std::vector<float>& v = p_station.densites;
  const int32_t m = int32_t(v.size());
  if (m == 0) return 1;
  if (m == 1) return v[0];
  const double x = double(u) * (m - 1);
  const int32_t k = std::clamp(int32_t(std::floor(x)), 0, m - 2);
  return float(v[size_t(k)] + (x - k) * (double(v[size_t(k) + 1]) - v[size_t(k)]));
}

void LireDensitesLignesTapes(const t_ScriptStringSail& p_script, int32_t t, t_stationLignesTapes& pv_station) {
  const t_liste_liste_reels* listes = p_script.f_tapeDensities.get();
  const t_liste_reels* valeurs = listes && t < listes->Count() ? listes->get_liste_reels(t) : nullptr;
  pv_station.densites.clear();
  if (valeurs)
    for (int32_t i = 0; i < valeurs->Count(); ++i) pv_station.densites.push_back(valeurs->GET_valeur(i));
  double somme = 0;
  for (float d : pv_station.densites) somme += d;
  pv_station.moyenne = pv_station.densites.empty() ? 1 : float(somme / double(pv_station.densites.size()));
}

// Crossings of a cut shorter than two tape widths: the mean density's count, spread evenly.
void CroisementsCoupeCourteLignesTapes(t_stationLignesTapes& st) {
  const int32_t n = std::max(1, int32_t(std::isfinite(st.moyenne) ? std::min(st.moyenne, 1e6f) : 1.0f));
  st.positions.clear();
  if (n == 1)
    st.positions.push_back(0.5f);
  else
    for (int32_t i = 0; i < n; ++i) st.positions.push_back(float(i) / float(n - 1));
}

// The walk along the 3D cut from its start, one tape width over the density at a time,
// corrected for the crossing angle.
void MarcherCoupeLignesTapes(t_arbre_zones& p_zone, const t_familleCoupesTapes& p_famille,
                             const t_ScriptStringSail& p_script, int32_t t, t_stationLignesTapes& st) {
  const float w = p_script.f_tapeWidth;
  const double sinMin = std::sin(kAngleMinLignesTapes);
  const t_polygone_2d& C = *p_famille.coupes.get_element(t);
  st.positions.assign(1, 0.0f);
  double p = 0;
  for (int32_t pas = 0; p < st.Lambda && pas < kMaxPasMarcheLignesTapes; ++pas) {
    const float u = float(p / st.Lambda);
    float rho = DensiteLignesTapes(st, u);
    if (!(rho > 0)) rho = kDensiteMinLignesTapes;
    const t_vect3 P = st.K.PointaDev(float(p), true, true);
    const int32_t proche = std::max(st.K.trouveIndicePointPlusProche(P, 0), 0);
    const V3 T = TangenteLignesTapes(st.K, proche, kToleranceTangenteLignesTapes);
    const float q = ParametreCoupePlan(p_zone, C, st.lambda, st.K, st.Lambda, u);
    const V3 D = dbl::of(DirectionTapeSurCoupe(p_zone, p_famille, t, st.s, q, p_script.f_tapeLightSkin));
    const double sinTheta = std::max(SinusEntreLignesTapes(D, T), sinMin);
    const double avance = (double(w) / sinTheta) / double(rho);
    // A tape without width cannot be spaced.
    if (!(avance > 0) || !std::isfinite(avance)) break;
    p += avance;
    st.positions.push_back(float(p / st.Lambda));
  }
  if (!p_script.f_IncludePathAtBeginningOfGroup && !st.positions.empty()) st.positions.erase(st.positions.begin());
  if (!p_script.f_IncludePathAtEndOfGroup && !st.positions.empty()) st.positions.pop_back();
}

// The cut-direction or cut-tangent term of an end extension: the sine of the angle between
// the line's end segment and p_dir.
double SinusExtremiteLignesTapes(const t_polygone_2d& p_ligne, bool p_debut, const V2& p_dir) {
  const int32_t n = p_ligne.Count();
  if (n < 2) return 0;
  const V2 a = dbl::of(p_ligne.get_element(p_debut ? 0 : n - 2)), b = dbl::of(p_ligne.get_element(p_debut ? 1 : n - 1));
  return SinusEntreLignesTapes(b - a, p_dir);
}

void ProlongerLignesTapes(t_polygone_2d& pv_ligne, bool p_debut, double p_longueur) {
  if (p_longueur > 0 && pv_ligne.Count() >= 2) pv_ligne.prolongerDe(float(p_longueur), p_debut, !p_debut);
}

// The cut direction of the blended family at station position s around parameter m.
V2 DirectionCoupeLignesTapes(const t_familleCoupesTapes& p_famille, float s, float m) {
  return dbl::of(PointFamilleCoupes(p_famille, s, m + kPasDirectionLignesTapes)) -
         dbl::of(PointFamilleCoupes(p_famille, s, m - kPasDirectionLignesTapes));
}

// The unit tangent of a cut at its point nearest to P.
V2 TangenteCoupeLignesTapes(const t_polygone_2d& C, const t_vect2& P) {
  const int32_t i = std::max(C.trouveIndicePointPlusProche(P), 0);
  return dbl::of(C.TrouveTgteAtIndice(i, kToleranceTangenteLignesTapes));
}

}  // namespace

int32_t RechercherPositionLaPlusProche(const std::vector<float>& p_positions, float p_seuil, float p_position) {
  // The positions increase: the scan starts at the first one within the threshold, where a
  // scan from the start would find its first match.
  int32_t j =
      int32_t(std::lower_bound(p_positions.begin(), p_positions.end(), p_position - p_seuil) - p_positions.begin());
  while (j > 0 && std::fabs(p_positions[size_t(j) - 1] - p_position) < p_seuil) --j;
  int32_t trouve = -1;
  float seuil = p_seuil;
  for (; j < int32_t(p_positions.size()); ++j) {
    const float d = std::fabs(p_positions[size_t(j)] - p_position);
    if (d < seuil) {
      trouve = j;
      seuil = d;
    } else if (trouve >= 0 || p_positions[size_t(j)] > p_position) {
      break;
    }
  }
  return trouve;
}

float ParametreCoupePlan(t_arbre_zones& p_zone, const t_polygone_2d& p_coupe, float p_ldevCoupe,
                         const t_polygone_3d& p_coupe3d, float p_ldevCoupe3d, float p_position) {
  if (p_ldevCoupe <= kLongueurNulleLignesTapes || p_coupe3d.Count() == 0 || !p_zone.contour()) return 0;
  const t_vect3 P =
      p_coupe3d.Count() == 1 ? p_coupe3d.get_element(0) : p_coupe3d.PointaDev(p_position * p_ldevCoupe3d, true, true);
  const t_vect2 p = p_zone.contour()->Projeter_Point3d_Sur_PlanRef(P);
  return p_coupe.PositionLongueurDevPoint(p) / p_ldevCoupe;
}

t_vect3 DirectionTapeSurCoupe(t_arbre_zones& p_zone, const t_familleCoupesTapes& p_famille, int32_t p_station,
                              float p_s, float p_q, bool p_lightSkin) {
  t_vect2 A{}, B{};
  if (!p_lightSkin) {
    const bool versLeHaut = p_s < kPasDirectionLignesTapes;
    A = PointFamilleCoupes(p_famille, p_s, p_q);
    B = PointFamilleCoupes(p_famille, versLeHaut ? p_s + kPasDirectionLignesTapes : p_s - kPasDirectionLignesTapes,
                           p_q);
    if (versLeHaut) std::swap(A, B);
  } else {
    const int32_t nb = p_famille.coupes.Count();
    const int32_t t = std::clamp(p_station, 0, nb - 1);
    const auto s = [&](int32_t i) {
      return i < int32_t(p_famille.positions.size()) ? p_famille.positions[size_t(i)] : 0.0f;
    };
    const float b = kPasDirectionLignesTapes;
    if (t == 0) {
      A = PointFamilleCoupes(p_famille, 0, 0, p_q), B = PointFamilleCoupes(p_famille, 0, b, p_q);
    } else if (t == nb - 1) {
      A = PointFamilleCoupes(p_famille, t - 1, 1 - b, p_q), B = PointFamilleCoupes(p_famille, t - 1, 1, p_q);
    } else if (s(t) < s(t - 1)) {
      // Positions falling into t: the pair of cuts before it.
      A = PointFamilleCoupes(p_famille, t - 1, 1 - b, p_q), B = PointFamilleCoupes(p_famille, t - 1, 1, p_q);
    } else if (s(t) < s(t + 1)) {
      A = PointFamilleCoupes(p_famille, t, 0, p_q), B = PointFamilleCoupes(p_famille, t, b, p_q);
    } else {
      // t above both neighbours: one point on either side of it.
      A = PointFamilleCoupes(p_famille, t - 1, 1 - b, p_q), B = PointFamilleCoupes(p_famille, t, b, p_q);
    }
  }
  const V3 a = dbl::of(SurSurfaceLignesTapes(p_zone, A)), c = dbl::of(SurSurfaceLignesTapes(p_zone, B));
  return dbl::single(dbl::unit(c - a));
}

int32_t NbEchantillonsPieceTape(float p_sa, float p_sb) {
  const double h = 100.0 * (double(p_sb) - double(p_sa));
  // Up to the float rounding of the positions themselves (0.05 apart is 5, not 4.99).
  const int32_t H = std::isfinite(h) ? int32_t(std::trunc(std::min(h + 1e-4, 1e7))) : 0;
  return std::max(H, 10);
}

void TracerPieceLigneTape(const t_familleCoupesTapes& p_famille, const t_pieceTape& p_piece, float p_largeur,
                          float p_recouvrement, t_polygone_2d& pv_ligne) {
  const auto position = [&](int32_t i) {
    return i < int32_t(p_famille.positions.size()) ? p_famille.positions[size_t(i)] : 0.0f;
  };
  const float sa = position(p_piece.stationA), sb = position(p_piece.stationB);
  const int32_t H = NbEchantillonsPieceTape(sa, sb);
  int32_t jDebut = 0, jFin = H - 1;
  if (p_piece.type == t_typePieceTape::debut)
    jDebut = int32_t(std::trunc(H * (p_piece.impair ? kDebutImpairLignesTapes : kDebutPairLignesTapes)));
  else if (p_piece.type == t_typePieceTape::fin)
    jFin = std::min(H - 1, int32_t(std::trunc(H * (p_piece.impair ? kFinImpairLignesTapes : kFinPairLignesTapes))));
  const bool ouvre = pv_ligne.Count() == 0;
  // A piece that continues a line repeats its last point with its sample 0.
  if (!ouvre && jDebut == 0) jDebut = 1;
  const auto station = [&](int32_t j) { return sa + (sb - sa) * float(j) / float(H - 1); };
  for (int32_t j = jDebut; j <= jFin; ++j) {
    const float f = float(j) / float(H - 1);
    if (p_piece.type == t_typePieceTape::lightSkin) {
      pv_ligne.ajouter(PointFamilleCoupes(p_famille, p_piece.stationA, f, p_piece.qa));
    } else {
      const V2 a = dbl::of(PointFamilleCoupes(p_famille, station(j), p_piece.qa));
      const V2 b = dbl::of(PointFamilleCoupes(p_famille, station(j), p_piece.qb));
      pv_ligne.ajouter(dbl::single(a + double(f) * (b - a)));
    }
  }

  const double v = p_recouvrement, w = p_largeur;
  const float m = 0.5f * (p_piece.qa + p_piece.qb);
  switch (p_piece.type) {
    case t_typePieceTape::debut:
      if (ouvre)
        ProlongerLignesTapes(pv_ligne, true,
                             v / 2 + w * SinusExtremiteLignesTapes(
                                             pv_ligne, true, DirectionCoupeLignesTapes(p_famille, station(jDebut), m)));
      break;
    case t_typePieceTape::fin:
      ProlongerLignesTapes(pv_ligne, false,
                           v / 2 + w * SinusExtremiteLignesTapes(
                                           pv_ligne, false, DirectionCoupeLignesTapes(p_famille, station(jFin), m)));
      break;
    case t_typePieceTape::lightSkin: {
      const t_polygone_2d& Ca = *p_famille.coupes.get_element(p_piece.stationA);
      const t_polygone_2d& Cb = *p_famille.coupes.get_element(p_piece.stationA + 1);
      const V2 tFin = TangenteCoupeLignesTapes(Cb, pv_ligne.dernier());
      const V2 tDebut = TangenteCoupeLignesTapes(Ca, pv_ligne.premier());
      ProlongerLignesTapes(pv_ligne, false, w / 2 * SinusExtremiteLignesTapes(pv_ligne, false, tFin) + v / 2);
      ProlongerLignesTapes(pv_ligne, true, w / 2 * SinusExtremiteLignesTapes(pv_ligne, true, tDebut) + v / 2);
      break;
    }
    case t_typePieceTape::lien:
      break;
  }
}

void zone_fibres::TracerLignesTapesCoupesDensite_StringSail(t_arbre_zones& p_zone, const t_ScriptStringSail& p_script,
                                                            t_ListeCourbes& p_liste_courbesSupport,
                                                            t_liste_polygone_2d& pv_lignes, t_liste_indice& pv_codes) {
  pv_lignes.vider();
  pv_codes.vider();
  const int32_t nbCourbes = p_liste_courbesSupport.Count();
  if (nbCourbes < 2 || !p_zone.contour()) return;

  // Supports and cuts.
  t_familleCoupesTapes F;
  F.support1.transfererFrom(p_liste_courbesSupport.get_Courbe(0)->Polygone2d());
  F.support2.transfererFrom(p_liste_courbesSupport.get_Courbe(nbCourbes - 1)->Polygone2d());
  if (F.support1.Count() < 2 || F.support2.Count() < 2) return;
  F.ldevSupport1 = F.support1.longueur_dev(), F.ldevSupport2 = F.support2.longueur_dev();
  t_liste_reels positions;
  if (p_script.f_tapeDensitiesPos)
    for (int32_t i = 0; i < p_script.f_tapeDensitiesPos->Count(); ++i) {
      positions.Ajouter(p_script.f_tapeDensitiesPos->GET_valeur(i));
      F.positions.push_back(p_script.f_tapeDensitiesPos->GET_valeur(i));
    }
  zone_fibres::CalculerCourbesCoupeDefinitionDensiteTapes(
      p_zone, F.support1, F.support2, F.ldevSupport1, F.ldevSupport2, F.coupes, kPrecisionCoupesTapes, positions,
      F.adim0, F.adim100, F.ldevAdim0, F.ldevAdim100, p_script.f_tapeZoneOutlineMargins, p_script.f_tapeLightSkin,
      p_script.f_tapeLightSkinFactor1, p_script.f_tapeLightSkinFactor2);
  for (int32_t i = 0; i < F.coupes.Count(); ++i) F.ldevCoupes.push_back(F.coupes.get_element(i)->longueur_dev());
  const int32_t N = int32_t(F.positions.size());
  // Fewer than two stations have nothing to draw between.
  if (N < 2 || F.coupes.Count() != N || !F.adim0 || !F.adim100) return;

  // Each station's cut on the surface and its crossings.
  std::vector<t_stationLignesTapes> stations(static_cast<size_t>(N));
  for (int32_t t = 0; t < N; ++t) {
    t_stationLignesTapes& st = stations[size_t(t)];
    st.s = F.positions[size_t(t)];
    LireDensitesLignesTapes(p_script, t, st);
    const t_polygone_2d& C = *F.coupes.get_element(t);
    for (int32_t i = 0; i < C.Count(); ++i) st.K.ajouter(SurSurfaceLignesTapes(p_zone, C.get_element(i)));
    st.Lambda = st.K.longueur_dev();
    st.lambda = F.ldevCoupes[size_t(t)];
    if (st.Lambda < 2 * p_script.f_tapeWidth)
      CroisementsCoupeCourteLignesTapes(st);
    else if (st.moyenne >= 0)
      MarcherCoupeLignesTapes(p_zone, F, p_script, t, st);
  }

  // End stations of negative mean repeat their neighbour's crossings.
  const bool premiereCopiee = stations[0].moyenne < 0;
  const bool derniereCopiee = stations[size_t(N) - 1].moyenne < 0;
  if (premiereCopiee) stations[0].positions = stations[1].positions;
  if (derniereCopiee) stations[size_t(N) - 1].positions = stations[size_t(N) - 2].positions;

  // Reference-plane parameters.
  for (int32_t t = 0; t < N; ++t) {
    t_stationLignesTapes& st = stations[size_t(t)];
    const t_polygone_2d& C = *F.coupes.get_element(t);
    st.q.clear();
    for (float x : st.positions)
      st.q.push_back(
          st.lambda > kLongueurParametreLignesTapes ? ParametreCoupePlan(p_zone, C, st.lambda, st.K, st.Lambda, x) : x);
  }

  const float w = p_script.f_tapeWidth, v = p_script.f_tapeOverlap;
  const auto sortir = [&](std::unique_ptr<t_polygone_2d> p_ligne, int32_t p_code) {
    if (p_ligne->Count() < 2) return;
    pv_lignes.Ajouter(std::move(p_ligne));
    pv_codes.ajouter(p_code);
  };

  if (p_script.f_tapeLightSkin) {
    for (int32_t t = 0; t + 1 < N; ++t) {
      const t_stationLignesTapes& ref =
          stations[size_t(t)].Lambda < stations[size_t(t) + 1].Lambda ? stations[size_t(t) + 1] : stations[size_t(t)];
      const int32_t code = t == 0 ? 0 : (t == N - 2 ? 1 : -1);
      for (float q : ref.q) {
        auto ligne = std::make_unique<t_polygone_2d>();
        t_pieceTape piece;
        piece.type = t_typePieceTape::lightSkin;
        piece.stationA = t, piece.stationB = t + 1, piece.qa = piece.qb = q;
        TracerPieceLigneTape(F, piece, w, v, *ligne);
        sortir(std::move(ligne), code);
      }
    }
    return;
  }

  // Mutual links between consecutive stations.
  std::vector<std::vector<int32_t>> avant(static_cast<size_t>(N)), arriere(static_cast<size_t>(N));
  for (int32_t t = 0; t < N; ++t) {
    avant[size_t(t)].assign(stations[size_t(t)].positions.size(), -1);
    arriere[size_t(t)].assign(stations[size_t(t)].positions.size(), -1);
  }
  for (int32_t t = 0; t + 1 < N; ++t) {
    float seuil = p_script.f_tapeConnexionThreshold;
    if ((t == 0 && premiereCopiee) || (t == N - 2 && derniereCopiee)) seuil = kSeuilCopieLignesTapes;
    const std::vector<float>& A = stations[size_t(t)].positions;
    const std::vector<float>& B = stations[size_t(t) + 1].positions;
    std::vector<int32_t>& av = avant[size_t(t)];
    std::vector<int32_t>& ar = arriere[size_t(t) + 1];
    for (size_t i = 0; i < A.size(); ++i) av[i] = RechercherPositionLaPlusProche(B, seuil, A[i]);
    for (size_t j = 0; j < B.size(); ++j) ar[j] = RechercherPositionLaPlusProche(A, seuil, B[j]);
    const std::vector<int32_t> av0 = av, ar0 = ar;
    for (size_t i = 0; i < A.size(); ++i)
      if (av0[i] >= 0 && ar0[size_t(av0[i])] != int32_t(i)) av[i] = -1;
    for (size_t j = 0; j < B.size(); ++j)
      if (ar0[j] >= 0 && av0[size_t(ar0[j])] != int32_t(j)) ar[j] = -1;
  }
  // For each station, how many of its crossings up to each one have no forward link.
  std::vector<std::vector<int32_t>> sansSuite(static_cast<size_t>(N));
  for (int32_t t = 0; t < N; ++t) {
    int32_t k = 0;
    for (int32_t j : avant[size_t(t)]) sansSuite[size_t(t)].push_back(k += j < 0 ? 1 : 0);
  }

  // Lines, from each crossing that no line reaches.
  for (int32_t t = 0; t < N; ++t) {
    int32_t k = 0;
    for (size_t i0 = 0; i0 < stations[size_t(t)].positions.size(); ++i0) {
      if (arriere[size_t(t)][i0] >= 0) continue;
      auto ligne = std::make_unique<t_polygone_2d>();
      int32_t code = -1;
      if (t == 0) {
        code = 0;
      } else {
        ++k;
        t_pieceTape piece;
        piece.type = t_typePieceTape::debut;
        piece.stationA = t - 1, piece.stationB = t;
        piece.qa = piece.qb = stations[size_t(t)].q[i0];
        piece.impair = k % 2 == 1;
        TracerPieceLigneTape(F, piece, w, v, *ligne);
        if (t == N - 1) code = 1;
      }
      int32_t i = int32_t(i0);
      for (int32_t a = t; a < N - 1; ++a) {
        const int32_t j = avant[size_t(a)][size_t(i)];
        t_pieceTape piece;
        piece.stationA = a, piece.stationB = a + 1;
        piece.qa = stations[size_t(a)].q[size_t(i)];
        if (j < 0) {
          piece.type = t_typePieceTape::fin;
          piece.qb = piece.qa;
          piece.impair = sansSuite[size_t(a)][size_t(i)] % 2 == 1;
          TracerPieceLigneTape(F, piece, w, v, *ligne);
          break;
        }
        piece.type = t_typePieceTape::lien;
        piece.qb = stations[size_t(a) + 1].q[size_t(j)];
        TracerPieceLigneTape(F, piece, w, v, *ligne);
        i = j;
        if (a + 1 == N - 1) code = code == -1 ? 1 : 2;
      }
      sortir(std::move(ligne), code);
    }
  }
}
