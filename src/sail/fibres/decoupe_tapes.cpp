// Cutting a tape line into straight tapes: scarf sections, trim to the outline limit,
// prolongations past the zone outline and the vertices of the straight tapes.

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/fibres/decoupe_tapes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"

using namespace dbl;

namespace {

// A scarf overlap at or below this means the scarf joints are not cut.
constexpr float kRecouvrementScarfMin = 0.001f;
// Tolerance of the limiting of scarf sub-pieces to the outline limit.
constexpr float kToleranceLimiteScarf = 0.001f;
// Consecutive points closer than this are one vertex.
constexpr float kSeuilDoublonsSommets = 0.001f;
// The strip developed to judge turns, and the corner angle of its simplification (corners
// are not kept, so the angle only completes the call).
constexpr float kLargeurBandeSommets = 0.01f;
constexpr float kAngleCoinsDouglasPeuckerSommets = 0.01f;
// Two crossings of a scarf centre line this close (squared) are one crossing.
constexpr double kCroisementsConfondusCarre = 1e-12;

using t_morceauxDecoupe = std::vector<t_morceauTape>;
using t_polyDecoupe = std::unique_ptr<t_polygone_2d>;

bool aDroiteDeScarf(const t_polygone_2d& p_ligne, const t_vect2& p_point) {
  return p_ligne.est_a_droite_par_projection(p_point);
}

bool polyAvecPoints(const t_polygone_2d* p_poly) { return p_poly && p_poly->Count() > 0; }

void ajouterMorceau(t_morceauxDecoupe& pv_morceaux, t_polyDecoupe p_points, int32_t p_section) {
  t_morceauTape m;
  m.points = std::move(p_points);
  m.idSection = p_section;
  pv_morceaux.push_back(std::move(m));
}

// ---- Scarf sections

// The crossings of the piece with the centre line, in order along the piece: the segment
// of the piece that holds each, and the point.
std::vector<std::pair<int32_t, t_vect2>> croisementsEnOrdre(const t_polygone_2d& p_morceau,
                                                            const t_polygone_2d& p_centre) {
  std::unique_ptr<t_liste_indice> indicesCentre, indicesMorceau;
  std::unique_ptr<t_liste_vect2> points;
  ListerIntersectionsPolyPoly(p_centre, p_morceau, indicesCentre, indicesMorceau, points);
  std::vector<std::pair<int32_t, t_vect2>> res;
  for (int32_t i = 0; i < points->Count(); ++i) {
    const t_vect2 X = points->get_element(i);
    // A crossing at a vertex of the piece is found on both segments that meet there.
    if (!res.empty() && distance_carre_2d(res.back().second, X) < kCroisementsConfondusCarre) continue;
    res.emplace_back(indicesMorceau->get_valeur(i), X);
  }
  return res;
}

// The m + 1 sub-pieces between the m crossings.
std::vector<t_polyDecoupe> couperAuxCroisements(const t_polygone_2d& p_morceau,
                                            const std::vector<std::pair<int32_t, t_vect2>>& p_croisements) {
  std::vector<t_polyDecoupe> res;
  auto courant = std::make_unique<t_polygone_2d>();
  int32_t suivant = 0;  // the first point of the piece not yet taken
  for (const auto& [segment, X] : p_croisements) {
    for (; suivant <= segment; ++suivant) courant->Ajouter(p_morceau.get_element(suivant));
    courant->Ajouter(X);
    res.push_back(std::move(courant));
    courant = std::make_unique<t_polygone_2d>();
    courant->Ajouter(X);
  }
  for (; suivant < p_morceau.Count(); ++suivant) courant->Ajouter(p_morceau.get_element(suivant));
  res.push_back(std::move(courant));
  return res;
}

// One piece against scarf k: output pieces of section k go to pv_sortie, the others stay
// in pv_restants for the next scarf.
void traiterMorceauAuScarf(t_polyDecoupe p_morceau, int32_t k, const t_contexteDecoupeTapes& p_ctx,
                           t_morceauxDecoupe& pv_sortie, std::vector<t_polyDecoupe>& pv_restants) {
  static const t_polygone_2d kSansLigne;
  const t_scarfTape& scarf = p_ctx.scarfs[size_t(k)];
  const t_polygone_2d& C = scarf.centre ? *scarf.centre : kSansLigne;
  std::vector<std::pair<int32_t, t_vect2>> croisements;
  if (p_ctx.script->f_tapeScarfMode == 0) croisements = croisementsEnOrdre(*p_morceau, C);
  if (croisements.empty()) {
    if (aDroiteDeScarf(C, p_morceau->PointIndiceMilieu()))
      ajouterMorceau(pv_sortie, std::move(p_morceau), k);
    else
      pv_restants.push_back(std::move(p_morceau));
    return;
  }
  std::vector<t_polyDecoupe> sousMorceaux = couperAuxCroisements(*p_morceau, croisements);
  const size_t m = croisements.size();
  for (size_t j = 0; j <= m; ++j) {
    t_polyDecoupe& S = sousMorceaux[j];
    // The middle point: the midpoint of the two middle points of an even count, so that a
    // sub-piece of two points is not judged by its cut end on the centre line.
    const bool sortie = aDroiteDeScarf(C, S->PointIndiceMilieu());
    const t_polygone_2d* limite = sortie ? scarf.limite1 : scarf.limite0;
    if (polyAvecPoints(limite)) {
      if (j > 0) S->ProlongerJusquAuContour(/*p_debut=*/true, *limite, /*p_useInterExtremes=*/false);
      if (j < m) S->ProlongerJusquAuContour(/*p_debut=*/false, *limite, /*p_useInterExtremes=*/false);
    }
    if (polyAvecPoints(p_ctx.limiteContour))
      S->LimiterAuContourSansProlonger(*p_ctx.limiteContour, kToleranceLimiteScarf, true, true);
    if (sortie)
      ajouterMorceau(pv_sortie, std::move(S), k);
    else
      pv_restants.push_back(std::move(S));
  }
}

void sectionsDeScarf(const t_polygone_2d& p_ligne, const t_contexteDecoupeTapes& p_ctx,
                     t_morceauxDecoupe& pv_morceaux) {
  const int32_t nbScarfs = int32_t(p_ctx.scarfs.size());
  if (nbScarfs == 0) {
    auto P = std::make_unique<t_polygone_2d>(p_ligne);
    if (polyAvecPoints(p_ctx.limiteContour))
      P->LimiterAuContourSansProlonger(*p_ctx.limiteContour, kToleranceLimiteScarf, true, true);
    ajouterMorceau(pv_morceaux, std::move(P), 0);
    return;
  }
  if (p_ctx.script->f_tapeScarfOverlap <= kRecouvrementScarfMin) {
    ajouterMorceau(pv_morceaux, std::make_unique<t_polygone_2d>(p_ligne), nbScarfs);
    return;
  }
  std::vector<t_polyDecoupe> travail;
  travail.push_back(std::make_unique<t_polygone_2d>(p_ligne));
  for (int32_t k = 0; k < nbScarfs; ++k) {
    std::vector<t_polyDecoupe> restants;
    for (t_polyDecoupe& P : travail) traiterMorceauAuScarf(std::move(P), k, p_ctx, pv_morceaux, restants);
    travail = std::move(restants);
  }
  for (t_polyDecoupe& P : travail) ajouterMorceau(pv_morceaux, std::move(P), nbScarfs);
}

// ---- Trim

// The points before the first point inside the limit go, except the last of them; the
// same after the last point inside. A piece with no point inside is emptied.
void rognerALimite(t_polygone_2d& pv_morceau, const t_polygone_2d& p_limite) {
  const int32_t n = pv_morceau.Count();
  int32_t premier = -1, dernier = -1;
  for (int32_t i = 0; i < n && premier < 0; ++i)
    if (p_limite.est_interieur(pv_morceau.get_element(i))) premier = i;
  if (premier < 0) {
    pv_morceau.vider();
    return;
  }
  for (int32_t i = n - 1; i >= 0 && dernier < 0; --i)
    if (p_limite.est_interieur(pv_morceau.get_element(i))) dernier = i;
  const int32_t debut = std::max(premier - 1, 0), fin = std::min(dernier + 1, n - 1);
  if (debut == 0 && fin == n - 1) return;
  std::vector<t_vect2> garde(pv_morceau.Items().begin() + debut, pv_morceau.Items().begin() + fin + 1);
  pv_morceau.AssignValues(garde);
}

// ---- Prolongations

// The crossing of segment S -> E with the polyline nearest to S.
bool croisementLePlusProche(const V2& S, const V2& E, const t_polygone_2d& p_poly, V2& pv_X) {
  bool trouve = false;
  double meilleur = 0;
  const t_vect2 s = single(S), u = single(E - S);
  for (int32_t i = 0; i + 1 < p_poly.Count(); ++i) {
    const t_vect2 A = p_poly.get_element(i);
    const t_vect2 v = single(of(p_poly.get_element(i + 1)) - of(A));
    t_vect2 X;
    if (!intersection_segments_vect_2d(s, u, A, v, X)) continue;
    const double d = norm2(of(X) - S);
    if (!trouve || d < meilleur) {
      trouve = true;
      meilleur = d;
      pv_X = of(X);
    }
  }
  return trouve;
}

// Any point farther from a point inside the outline than this lies outside it: a
// prolongation that long (a tape end running along the outline) is shortened to it
// before its crossings are sought.
double porteeMax(const t_polygone_2d& p_marge) {
  if (p_marge.Count() == 0) return 0;
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const t_vect2& P : p_marge.Items()) {
    minX = std::min(minX, double(P[0])), maxX = std::max(maxX, double(P[0]));
    minY = std::min(minY, double(P[1])), maxY = std::max(maxY, double(P[1]));
  }
  return 2 * std::hypot(maxX - minX, maxY - minY) + 1;
}

// How far the tape at one end of the piece runs past it: w tan(phi) / 2 for an end on
// the zone outline met at phi from its perpendicular, cut back at the neighbouring scarf
// limits and at the zone margin.
float prolongationExtremite(const t_polygone_2d& p_morceau, bool p_debut, int32_t p_section,
                            const t_contexteDecoupeTapes& p_ctx, bool p_scarfsActifs) {
  const t_polygone_2d* Oz = p_ctx.contourZone;
  const int32_t n = p_morceau.Count();
  if (!Oz || Oz->Count() < 2 || n < 2) return 0;
  const t_vect2 s = p_debut ? p_morceau.premier() : p_morceau.dernier();
  int32_t segment = -1;
  if (!Oz->PointIsOnPolygone(s, p_ctx.toleranceSplit, segment) || segment < 0 || segment + 1 >= Oz->Count()) return 0;
  const V2 S = of(s);
  const V2 voisin = of(p_debut ? p_morceau.PointSuivantNonConfondu(0, false, false)
                                : p_morceau.PointPrecedentNonConfondu(n - 1, false, false));
  const V2 u = unit(S - voisin);
  V2 N = unit(perpendicular(of(Oz->get_element(segment + 1)) - of(Oz->get_element(segment)), /*left=*/false));
  if (norm2(u) == 0 || norm2(N) == 0) return 0;
  if (dot(N, u) < 0) N = -N;
  const double phi = std::acos(std::clamp(dot(N, u), -1.0, 1.0));
  double a = double(p_ctx.script->f_tapeWidth) * std::tan(phi) / 2;
  a = std::min(a, porteeMax(polyAvecPoints(p_ctx.margeZone) ? *p_ctx.margeZone : *Oz));
  V2 E = S + a * u;
  if (p_scarfsActifs) {
    V2 X;
    const int32_t nbScarfs = int32_t(p_ctx.scarfs.size());
    if (p_section > 0 && p_section - 1 < nbScarfs) {
      const t_polygone_2d* A = p_ctx.scarfs[size_t(p_section - 1)].limite0;
      if (polyAvecPoints(A)) {
        if (croisementLePlusProche(S, E, *A, X))
          E = X;
        else if (aDroiteDeScarf(*A, single(E)))
          E = S;
      }
    }
    if (p_section < nbScarfs) {
      const t_polygone_2d* B = p_ctx.scarfs[size_t(p_section)].limite1;
      if (polyAvecPoints(B)) {
        if (croisementLePlusProche(S, E, *B, X))
          E = X;
        else if (!aDroiteDeScarf(*B, single(E)))
          E = S;
      }
    }
  }
  const t_polygone_2d* Mz = p_ctx.margeZone;
  if (!polyAvecPoints(Mz) || Mz->est_interieur(single(E))) return float(norm(E - S));
  V2 X;
  return croisementLePlusProche(S, E, *Mz, X) ? float(norm(X - S)) : 0.0f;
}

// ---- Vertices

void retirerDoublonsConsecutifs(t_polygone_2d& pv_morceau) {
  const int32_t n = pv_morceau.Count();
  if (n < 2) return;
  std::vector<t_vect2> garde;
  garde.reserve(size_t(n));
  const double seuilCarre = double(kSeuilDoublonsSommets) * kSeuilDoublonsSommets;
  for (const t_vect2& P : pv_morceau.Items())
    if (garde.empty() || distance_carre_2d(garde.back(), P) >= seuilCarre) garde.push_back(P);
  // The last point stays the piece's end; a piece whose points all lie within the
  // threshold of its first is left with one point.
  const t_vect2 fin = pv_morceau.dernier();
  if (garde.size() > 1) garde.back() = fin;
  if (int32_t(garde.size()) != n) pv_morceau.AssignValues(garde);
}

// The piece's points on the surface with their normals.
void morceauSurSurface(const t_polygone_2d& p_morceau, const t_contexteDecoupeTapes& p_ctx, t_polygone_3d& pv_points,
                       t_polygone_3d& pv_normales) {
  pv_points.vider();
  pv_normales.vider();
  t_arbre_zones* Z = p_ctx.zone;
  t_triangleSurface* dernier = nullptr;
  for (const t_vect2& p : p_morceau.Items()) {
    if (!Z) {
      pv_points.ajouter({p[0], p[1], 0});
      pv_normales.ajouter({0, 0, 1});
      continue;
    }
    bool out = true, surMoule = false;
    t_triangleSurface* T = nullptr;
    t_vect3 N{0, 0, 1};
    t_vect3 X = Z->Point_PlanRef_To_Surface(p, out, T, surMoule, N, /*p_UseNearestTriangleIfNoInterFound=*/true,
                                            p_ctx.voileEstPlate, /*p_forceCalculNonFlatZone=*/false, {},
                                            /*p_UseRefPlanOriginReplacementPoint=*/false,
                                            /*p_ExcludeSurfaceMargin=*/false, /*p_modeMultiThread=*/false, dernier);
    if (out) {
      X = Z->contour()->Coord3D_PointProjete(p);
      N = Z->contour()->PlanRef_Normale();
    } else if (!T && !p_ctx.voileEstPlate && !Z->ZonePlane()) {
      N = Z->CalculNormaleLocaleApprox(X);
    }
    pv_points.ajouter(X);
    pv_normales.ajouter(N);
  }
}

double distanceSommets(const t_vect2& a, const t_vect2& b) { return norm(of(a) - of(b)); }

// The vertices kept by the simplification of the developed line, then the walk over their
// segments: short end segments lengthen the prolongations, a short middle segment loses
// the vertex on the side of its shorter neighbour.
std::vector<t_vect2> sommetsSimplifies(const t_polygone_2d& p_morceau, const t_polygone_2d& p_developpe,
                                       float p_seuil, float p_longueurMin, float& pv_a, float& pv_b) {
  t_polygone_2d D(p_developpe);
  t_liste_indice gardes;
  D.OptimiserNombrePtsMethodeDouglasPeuckers(p_seuil, kAngleCoinsDouglasPeuckerSommets, /*p_keepCorners=*/false,
                                             &gardes);
  std::vector<t_vect2> V;
  for (int32_t i = 0; i < gardes.Count(); ++i) V.push_back(p_morceau.get_element(gardes.get_valeur(i)));
  if (V.size() < 2) return V;
  // res holds the vertices up to the start of the current segment, V[j] ends it; dropping
  // a vertex keeps the walk at the same position.
  std::vector<t_vect2> res{V[0]};
  size_t j = 1;
  const double l = p_longueurMin;
  while (j < V.size()) {
    const size_t nb = res.size() + (V.size() - j);
    const double L = distanceSommets(res.back(), V[j]);
    if (nb == 2) {
      const double manque = l - (L + pv_a + pv_b);
      if (manque > 0) pv_a = float(pv_a + manque / 2), pv_b = float(pv_b + manque / 2);
    } else if (res.size() == 1) {
      if (L + pv_a < l) pv_a = float(l - L);
    } else if (j == V.size() - 1) {
      if (L + pv_b < l) pv_b = float(l - L);
    } else if (L < l) {
      const double precedent = distanceSommets(res[res.size() - 2], res.back());
      const double suivant = distanceSommets(V[j], V[j + 1]);
      if (suivant > precedent) {
        res.back() = V[j];
        ++j;
      } else {
        ++j;
      }
      continue;
    }
    res.push_back(V[j]);
    ++j;
  }
  return res;
}

// The vertices where the developed line turns by more than the end angle at least the
// minimum length from the last vertex; a last tape too short is merged into the one before.
std::vector<t_vect2> sommetsParAngle(const t_polygone_2d& p_morceau, const t_polygone_2d& p_developpe, float p_angle,
                                     float p_longueurMin, float p_b) {
  const int32_t n = p_morceau.Count();
  std::vector<t_vect2> V{p_morceau.premier()};
  std::vector<V2> DV{of(p_developpe.get_element(0))};
  V2 direction = of(p_developpe.get_element(1)) - of(p_developpe.get_element(0));
  for (int32_t i = 1; i <= n - 2; ++i) {
    if (i == n - 2) {
      V.push_back(p_morceau.dernier());
      DV.push_back(of(p_developpe.dernier()));
      break;
    }
    const V2 Di = of(p_developpe.get_element(i));
    const V2 segment = of(p_developpe.get_element(i + 1)) - Di;
    const double phi = std::fabs(signed_angle(direction, segment));
    if (phi > p_angle && norm(Di - DV.back()) >= p_longueurMin) {
      direction = Di - DV.back();
      V.push_back(p_morceau.get_element(i));
      DV.push_back(Di);
    }
  }
  if (V.size() > 2 && norm(DV.back() - DV[DV.size() - 2]) + p_b < p_longueurMin) V.erase(V.end() - 2);
  return V;
}

void choisirSommets(t_morceauTape& pv_morceau, const t_contexteDecoupeTapes& p_ctx) {
  t_polygone_2d& P = *pv_morceau.points;
  if (P.Count() <= 2) return;
  t_polygone_3d points, normales;
  morceauSurSurface(P, p_ctx, points, normales);
  const std::unique_ptr<t_polygone_2d> D = DevelopperBandeSurPlan(points, normales, kLargeurBandeSommets);
  const t_ScriptStringSail& s = *p_ctx.script;
  const std::vector<t_vect2> V =
      s.f_tapeEndSeuilFlecheDouglasPeucker > 0
          ? sommetsSimplifies(P, *D, s.f_tapeEndSeuilFlecheDouglasPeucker, s.f_tapeMinLength,
                              pv_morceau.prolongationDebut, pv_morceau.prolongationFin)
          : sommetsParAngle(P, *D, s.f_tapeEndAngle, s.f_tapeMinLength, pv_morceau.prolongationFin);
  P.AssignValues(V);
}

}  // namespace

void DecouperLigneEnTapes(const t_polygone_2d& p_ligne, int32_t p_codeLigne, const t_contexteDecoupeTapes& p_contexte,
                          std::vector<t_morceauTape>& pv_morceaux) {
  pv_morceaux.clear();
  if (!p_contexte.script || p_ligne.Count() < 2) return;
  const t_ScriptStringSail& s = *p_contexte.script;
  t_morceauxDecoupe morceaux;
  sectionsDeScarf(p_ligne, p_contexte, morceaux);

  const bool scarfsActifs = !p_contexte.scarfs.empty() && s.f_tapeScarfOverlap > kRecouvrementScarfMin;
  const bool limite = polyAvecPoints(p_contexte.limiteContour);
  for (t_morceauTape& m : morceaux) {
    if (limite) rognerALimite(*m.points, *p_contexte.limiteContour);
    if (m.points->Count() < 2) continue;
    if (!s.f_tapeLightSkin || p_codeLigne == 0)
      m.prolongationDebut = prolongationExtremite(*m.points, /*p_debut=*/true, m.idSection, p_contexte, scarfsActifs);
    if (!s.f_tapeLightSkin || p_codeLigne == 1)
      m.prolongationFin = prolongationExtremite(*m.points, /*p_debut=*/false, m.idSection, p_contexte, scarfsActifs);
    retirerDoublonsConsecutifs(*m.points);
    if (m.points->Count() < 2) continue;
    choisirSommets(m, p_contexte);
    pv_morceaux.push_back(std::move(m));
  }
}
