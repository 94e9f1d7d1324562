// The zone's requests carried onto the developed panel: overlaps (seam allowances),
// post-modifications (hems, outline drawings) with the grain refit, and the margin and
// augmented outline the internal lines are laid against.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "config/hote_logiciel.h"
#include "foundation/ke_math.h"
#include "geometry/ke_polygones_2d.h"
#include "sail/flat/index_aretes_contour.h"
#include "sail/flat/mizaplat.h"

namespace {

constexpr float kPiSur8Recou = 0.39269909f;
constexpr int32_t kPasMaxElargissement = 8;
constexpr int32_t kPasMaxReajustement = 4;  // the pair itself, then up to 3 points each way
// Up to this many outline point searches pass over the outline instead of sorting it.
constexpr int32_t kPositionsSansTri = 24;

bool positionNonPosee(const t_vect2& p) { return p[0] < -900 || p[1] < -900; }

// The undefined positions of a post-modification, one message each.
void signalerPostModifNonPosee(const t_postModifPanneau& rec) {
  if (!positionNonPosee(rec.vect2Debut) && !positionNonPosee(rec.vect2Mid) && !positionNonPosee(rec.vect2Fin))
    return;
  const std::string texte = "Dev. error - start=" + std::to_string(rec.indiceNoeudDebut) +
                            " - mid=" + std::to_string(rec.indiceNoeudMid) +
                            " - end=" + std::to_string(rec.indiceNoeudFin);
  for (const t_vect2* p : {&rec.vect2Debut, &rec.vect2Mid, &rec.vect2Fin})
    if (positionNonPosee(*p)) HoteLogiciel().Informer(texte);
}

// Sorts distinct keys. An outline's x run up and down in a few long stretches: those are
// merged rather than sorted, and a list without such stretches is sorted outright.
void trierClesParSequences(std::vector<uint64_t>& p_cles) {
  const size_t n = p_cles.size();
  std::vector<size_t> bornes{0};
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    if (j < n && p_cles[j] < p_cles[i]) {
      while (j < n && p_cles[j] < p_cles[j - 1]) ++j;
      std::reverse(p_cles.begin() + std::ptrdiff_t(i), p_cles.begin() + std::ptrdiff_t(j));
    } else {
      while (j < n && p_cles[j] > p_cles[j - 1]) ++j;
    }
    bornes.push_back(j);
    i = j;
    if (bornes.size() > 16) {
      std::sort(p_cles.begin(), p_cles.end());
      return;
    }
  }
  while (bornes.size() > 2) {
    std::vector<size_t> suivantes{0};
    for (size_t k = 0; k + 2 < bornes.size(); k += 2) {
      std::inplace_merge(p_cles.begin() + std::ptrdiff_t(bornes[k]), p_cles.begin() + std::ptrdiff_t(bornes[k + 1]),
                         p_cles.begin() + std::ptrdiff_t(bornes[k + 2]));
      suivantes.push_back(bornes[k + 2]);
    }
    if (bornes.size() % 2 == 0) suivantes.push_back(bornes.back());
    bornes.swap(suivantes);
  }
}

// The nearest of the first p_nbPoints points to each position (first of equal distances
// kept), in one pass over the points for up to eight positions. A position without a
// point keeps its result.
template <typename Point>
void plusProchesParPassage(int32_t p_nbPoints, Point p_point, const t_vect2* p_positions, int32_t* p_resultats,
                           int32_t p_nb) {
  constexpr int32_t kMaxPositions = 8;
  for (int32_t q0 = 0; q0 < p_nb; q0 += kMaxPositions) {
    const int32_t nb = std::min(kMaxPositions, p_nb - q0);
    float meilleur[kMaxPositions];
    int32_t trouve[kMaxPositions];
    std::fill_n(meilleur, kMaxPositions, 1e20f);
    std::fill_n(trouve, kMaxPositions, -1);
    for (int32_t i = 0; i < p_nbPoints; ++i) {
      const t_vect2 P = p_point(i);
      const double x = P[0], y = P[1];
      for (int32_t q = 0; q < nb; ++q) {
        const double dx = x - double(p_positions[q0 + q][0]), dy = y - double(p_positions[q0 + q][1]);
        const float d = float(dx * dx + dy * dy);
        if (d < meilleur[q]) {
          meilleur[q] = d;
          trouve[q] = i;
        }
      }
    }
    for (int32_t q = 0; q < nb; ++q)
      if (trouve[q] >= 0) p_resultats[q0 + q] = trouve[q];
  }
}

// The nearest points of the leading outline run, the same as a pass over the run (first
// of equal distances kept), found from the points sorted by x: a panel carries tens of
// records against hundreds of outline points.
class t_chercheurPointsContour {
public:
  // Built at the first search: a panel whose records ask none sorts nothing.
  explicit t_chercheurPointsContour(const t_ImageBase& p_laize) : f_laize(p_laize) {}

  // After an operation that may move the points, rebuilt outright.
  void reconstruire() { f_construit = false; }

  void chercher(const t_vect2* p_positions, int32_t* p_resultats, int32_t p_nb) {
    // The first few searches pass over the run: cheaper than sorting it for a panel with
    // a record or two.
    if (!f_construit && f_recherchesSansTri + p_nb <= kPositionsSansTri) {
      f_recherchesSansTri += p_nb;
      parcourirRun(p_positions, p_resultats, p_nb);
      return;
    }
    if (!f_construit) construire();
    for (int32_t q = 0; q < p_nb; ++q) chercherUn(p_positions[q], p_resultats[q]);
  }

private:
  struct t_entree {
    double x, y;
    int32_t indice;
  };

  // Sorted on one integer key (x's bits made orderable, then the index): far cheaper to
  // sort than records, and equal x keep the index order.
  void construire() {
    f_construit = true;
    const std::vector<t_pointSordi>& points = f_laize.Points();
    f_cles.clear();
    for (int32_t i = 0; i < int32_t(points.size()) && estType1Mode1(points[size_t(i)]); ++i) {
      uint32_t bits;
      std::memcpy(&bits, &points[size_t(i)].X, sizeof bits);
      bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
      f_cles.push_back((uint64_t(bits) << 32) | uint32_t(i));
    }
    trierClesParSequences(f_cles);
    f_tries.resize(f_cles.size());
    for (size_t k = 0; k < f_cles.size(); ++k) {
      const int32_t i = int32_t(f_cles[k] & 0xffffffffu);
      f_tries[k] = {points[size_t(i)].X, points[size_t(i)].Y, i};
    }
  }

  void parcourirRun(const t_vect2* p_positions, int32_t* p_resultats, int32_t p_nb) const {
    const std::vector<t_pointSordi>& points = f_laize.Points();
    int32_t n = 0;
    while (n < int32_t(points.size()) && estType1Mode1(points[size_t(n)])) ++n;
    plusProchesParPassage(
        n, [&](int32_t i) { return t_vect2{points[size_t(i)].X, points[size_t(i)].Y}; }, p_positions, p_resultats,
        p_nb);
  }

  void chercherUn(const t_vect2& P, int32_t& pv_resultat) const {
    float meilleur = 1e20f;
    int32_t trouve = -1;
    const double px = P[0], py = P[1];
    auto essayer = [&](const t_entree& e) {
      const double dx = e.x - px, dy = e.y - py;
      const float d = float(dx * dx + dy * dy);
      if (d < meilleur || (d == meilleur && trouve >= 0 && e.indice < trouve)) {
        meilleur = d;
        trouve = e.indice;
      }
    };
    const auto depart = std::lower_bound(f_tries.begin(), f_tries.end(), px,
                                         [](const t_entree& e, double x) { return e.x < x; });
    // The squared x gap bounds the squared distance from below: past it nothing ties.
    auto horsPortee = [&](const t_entree& e) {
      const double dx = e.x - px;
      return float(dx * dx) > meilleur;
    };
    for (auto it = depart; it != f_tries.end() && !horsPortee(*it); ++it) essayer(*it);
    for (auto it = depart; it != f_tries.begin();) {
      --it;
      if (horsPortee(*it)) break;
      essayer(*it);
    }
    if (trouve >= 0) pv_resultat = trouve;
  }

  const t_ImageBase& f_laize;
  int32_t f_recherchesSansTri = 0;
  bool f_construit = false;
  std::vector<uint64_t> f_cles;
  std::vector<t_entree> f_tries;
};

}  // namespace

bool TronconSensCroissant(int32_t jD, int32_t jM, int32_t jF, int32_t p_nb) {
  if (jD < jF) {
    if (jD < jM && jM < jF) return true;
    if (jM == jD || jM == jF) return jF - jD < (p_nb - 1) - jF + jD;
    return false;
  }
  if (jF < jM && jM < jD) return false;
  if (jM == jD || jM == jF) return !(jD - jF < (p_nb - 1) - jD + jF);
  return true;
}

void ReajusterPaireDroitFil(const t_ImageBase& p_laize, int32_t& pv_a, int32_t& pv_b, const t_vect2& p_direction) {
  float meilleur = 1e10f;
  int32_t a = pv_a, b = pv_b;
  auto essayer = [&](int32_t x, int32_t y) {
    if (x == y) return;
    const t_vect2 px = p_laize.get_pointXY(x), py = p_laize.get_pointXY(y);
    if (distance_carre_2d(px, py) <= 1e-8f) return;
    const t_vect2 v{py[0] - px[0], py[1] - px[1]};
    const float score = std::fabs(angle_signe_vecteurs_2d(v, p_direction));
    if (score < meilleur) {
      meilleur = score;
      a = x;
      b = y;
    }
  };
  int32_t a1 = pv_a, a2 = pv_a;
  for (int32_t i = 0; i < kPasMaxReajustement; ++i) {
    if (i > 0) {
      a1 = p_laize.GetIdPtContourPrecedent(a1);
      a2 = p_laize.GetIdPtContourSuivant(a2);
    }
    int32_t b1 = pv_b, b2 = pv_b;
    for (int32_t j = 0; j < kPasMaxReajustement; ++j) {
      if (j > 0) {
        b1 = p_laize.GetIdPtContourPrecedent(b1);
        b2 = p_laize.GetIdPtContourSuivant(b2);
      }
      essayer(a1, b1);
      if (j > 0) essayer(a1, b2);
      if (i > 0) essayer(a2, b1);
      if (i > 0 && j > 0) essayer(a2, b2);
    }
  }
  pv_a = a;
  pv_b = b;
}

bool t_mizaplat::RecouvrementPose(const t_recouvrement& p_rec) const {
  const t_3dAdevelopper& m = *f_maillage;
  // A null allowance lays no line: its points would not be read.
  return (p_rec.PourRecouCouturesZone ? m.f_poseRecouvrementZone : m.f_poseRecouvrement) && p_rec.Valeur != 0;
}

int32_t t_mizaplat::NbLignesRecouvrement(const t_contexteDeveloppement& ctx) const {
  if (!ctx.recouvrements) return 0;
  return int32_t(std::count_if(ctx.recouvrementsAPlat.begin(), ctx.recouvrementsAPlat.end(),
                               [this](const t_recouvrement& rec) { return RecouvrementPose(rec); }));
}

void t_mizaplat::PoserRecouvrements(t_contexteDeveloppement& ctx) {
  if (!ctx.recouvrements) return;
  t_ImageBase& laize = *ctx.laize;
  std::vector<const t_recouvrement*> aPoser;
  std::vector<t_vect2> positions;
  for (const t_recouvrement& rec : ctx.recouvrementsAPlat) {
    auto signaler = [&rec](const t_vect2& p_position, const char* p_quoi) {
      if (!positionNonPosee(p_position)) return;
      HoteLogiciel().Informer(std::string("erreur ") + p_quoi + " - deb=" + std::to_string(rec.indiceDebut) +
                              " - mid=" + std::to_string(rec.indiceMilieu) + " - fin=" + std::to_string(rec.indiceFin));
    };
    signaler(rec.Vect2Debut, "debut");
    signaler(rec.Vect2Milieu, "milieu");
    signaler(rec.Vect2Fin, "fin");
    if (!RecouvrementPose(rec)) continue;
    aPoser.push_back(&rec);
    positions.insert(positions.end(), {rec.Vect2Debut, rec.Vect2Milieu, rec.Vect2Fin});
  }
  if (aPoser.empty()) return;
  // Laying a line only appends points after the outline, so every record's points are
  // found on the same outline run, all in one go. The outline polygon is that run closed
  // on its first point: the lines share it.
  const std::unique_ptr<t_polygone_2d> contour = laize.GetPolyContourType1Mode1(nullptr);
  constexpr int32_t kNonTrouve = -1;
  // Its edge index, which the lines use after, finds the nearest points.
  const t_indexAretesContour& index = laize.indexContour(*contour);
  std::vector<int32_t> ind(positions.size(), kNonTrouve);
  for (size_t q = 0; q < positions.size(); ++q) {
    const int32_t i = index.PointPlusProche(positions[q], std::max(0, contour->Count() - 1));
    if (i >= 0) ind[q] = i;
  }
  // A point no search finds (an outline without points, a position that is no number)
  // keeps the record before's, as one search after the other leaves it; (0, 0, 0) first.
  for (size_t q = 0; q < ind.size(); ++q)
    if (ind[q] == kNonTrouve) ind[q] = q >= 3 ? ind[q - 3] : 0;
  // Each line goes after the panel's points and holds at most about as many: room for all
  // of them at once spares moving every point once per line. The outline was built with
  // that room already, and keeps it unless a step before added points.
  laize.Reserver(laize.Count() * (1 + int32_t(aPoser.size())));
  for (size_t r = 0; r < aPoser.size(); ++r)
    laize.PoserTraceRecouSpeciale(aPoser[r]->Valeur, ind[3 * r], ind[3 * r + 2], false, ind[3 * r + 1],
                                  "SeamAllowance", true, *contour);
}

void t_mizaplat::PoserPostModifications(t_contexteDeveloppement& ctx) {
  if (!ctx.postModifs) return;
  t_ImageBase& laize = *ctx.laize;
  // An id past the panel's points (a panel without outline) names no point either.
  auto surPoint = [&](int32_t id) { return id >= 0 && id < laize.Count(); };
  const bool paire12 = surPoint(laize.f_idDroitFil1) && surPoint(laize.f_idDroitFil2);
  const bool paire34 = surPoint(laize.f_idDroitFil3) && surPoint(laize.f_idDroitFil4);
  auto direction = [&](int32_t a, int32_t b) {
    const t_vect2 pa = laize.get_pointXY(a), pb = laize.get_pointXY(b);
    return t_vect2{pb[0] - pa[0], pb[1] - pa[1]};
  };
  const t_vect2 D12 = paire12 ? direction(laize.f_idDroitFil1, laize.f_idDroitFil2) : t_vect2{};
  const t_vect2 D34 = paire34 ? direction(laize.f_idDroitFil3, laize.f_idDroitFil4) : t_vect2{};

  // The grain ids ride in the tracked list through the hems.
  const bool suiviDroitFil = ctx.indicesSuivis.Count() >= 6;
  if (suiviDroitFil) {
    ctx.indicesSuivis.SET_valeur(2, laize.f_idDroitFil1);
    ctx.indicesSuivis.SET_valeur(3, laize.f_idDroitFil2);
    ctx.indicesSuivis.SET_valeur(4, laize.f_idDroitFil3);
    ctx.indicesSuivis.SET_valeur(5, laize.f_idDroitFil4);
  }

  bool ourletPose = false;
  int32_t ind[3] = {0, 0, 0};
  t_chercheurPointsContour chercheur(laize);
  for (const t_postModifPanneau& rec : ctx.postModifsAPlat) {
    signalerPostModifNonPosee(rec);
    // Only the actions below read the points: the outline does not change between the
    // others, so the next search finds what theirs would have.
    if (rec.action != 0 && rec.action != 1 && rec.action != 4) continue;
    const t_vect2 positions[3] = {rec.vect2Debut, rec.vect2Mid, rec.vect2Fin};
    chercheur.chercher(positions, ind, 3);
    switch (rec.action) {
      case 0:
      case 4:
        laize.PoserOurlet(rec.param1, ind[0], ind[2], ind[1], &ctx.indicesSuivis, "Hemming", rec.action == 0,
                          rec.param2);
        ourletPose = true;
        break;
      case 1:
        laize.PoserTraceContour(rec.param1, ind[0], ind[2], ind[1], &ctx.indicesSuivis, "OutlineDrawing");
        break;
      default:
        continue;
    }
    chercheur.reconstruire();
  }

  if (suiviDroitFil) {
    // A pair without a point stays without one.
    auto reprendre = [&](int32_t& id, int32_t pos) {
      if (id >= 0) id = ctx.indicesSuivis.get_valeur(pos);
    };
    reprendre(laize.f_idDroitFil1, 2);
    reprendre(laize.f_idDroitFil2, 3);
    reprendre(laize.f_idDroitFil3, 4);
    reprendre(laize.f_idDroitFil4, 5);
  }
  if (!ourletPose) return;
  if (paire12) ReajusterPaireDroitFil(laize, laize.f_idDroitFil1, laize.f_idDroitFil2, D12);
  if (paire34) ReajusterPaireDroitFil(laize, laize.f_idDroitFil3, laize.f_idDroitFil4, D34);
  if (suiviDroitFil) {
    ctx.indicesSuivis.SET_valeur(2, laize.f_idDroitFil1);
    ctx.indicesSuivis.SET_valeur(3, laize.f_idDroitFil2);
    ctx.indicesSuivis.SET_valeur(4, laize.f_idDroitFil3);
    ctx.indicesSuivis.SET_valeur(5, laize.f_idDroitFil4);
  }
}

float t_mizaplat::CalculerMarge(const t_contexteDeveloppement& ctx) const {
  float marge = 0;
  for (const t_postModifPanneau& rec : ctx.postModifsAPlat)
    if (rec.action == 2 || rec.action == 3) marge = std::max(marge, rec.param1);
  return marge;
}

std::unique_ptr<t_polygone_2d> t_mizaplat::CalculerContourAugmente(const t_contexteDeveloppement& ctx) const {
  std::unique_ptr<t_ImageBase> copie = t_ImageBase::copie(*ctx.laize, false);
  for (const t_postModifPanneau& rec : ctx.postModifsAPlat) {
    if (rec.action != 2 && rec.action != 3) continue;
    signalerPostModifNonPosee(rec);
    t_liste_indice correspondance;
    const std::unique_ptr<t_polygone_2d> C = copie->GetPolyContourType1Mode1(&correspondance);
    if (C->Count() < 2) continue;
    int32_t j[3] = {0, 0, 0};
    float meilleur[3] = {1e20f, 1e20f, 1e20f};
    const t_vect2 positions[3] = {rec.vect2Debut, rec.vect2Mid, rec.vect2Fin};
    for (int32_t i = 0; i + 1 < C->Count(); ++i)
      for (int32_t q = 0; q < 3; ++q) {
        const float d = distance_carre_2d(C->get_element(i), positions[q]);
        if (d < meilleur[q]) {
          meilleur[q] = d;
          j[q] = i;
        }
      }
    int32_t jD = j[0];
    const int32_t jM = j[1];
    int32_t jF = j[2];
    if (jD == jF) continue;
    const bool avant = TronconSensCroissant(jD, jM, jF, C->Count());
    // The stretch reaches out along straight runs to the corners that bound it.
    auto elargir = [&](int32_t depart, bool versPrecedent) {
      int32_t k = depart;
      for (int32_t pas = 0; pas < kPasMaxElargissement && std::fabs(C->AngleAuPoint(k, true, true)) < kPiSur8Recou;
           ++pas)
        k = versPrecedent ? C->IndicePrecedent(k, true, true) : C->IndiceSuivant(k, true, true);
      return std::fabs(C->AngleAuPoint(k, true, true)) < kPiSur8Recou ? depart : k;
    };
    jD = elargir(jD, avant);
    jF = elargir(jF, !avant);
    copie->PoserOurlet(rec.param1, correspondance.get_valeur(jD), correspondance.get_valeur(jF),
                       correspondance.get_valeur(jM), nullptr, "Hemming", true, kPiSur8Recou);
  }
  return copie->GetPolyContourType1Mode1(nullptr);
}

void t_mizaplat::PreparerContourAugmente(t_contexteDeveloppement& ctx) {
  ctx.marge = CalculerMarge(ctx);
  ctx.contourAugmente = CalculerContourAugmente(ctx);
}
