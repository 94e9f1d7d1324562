// Trimming the display meshes of a sail along a reef line: what lies on the removed side
// goes, facets and mesh lines across the line are cut there. Existing nodes are never
// removed or renumbered, so the normals and the other rows stay valid.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/zones/ke_zones_ris_decoupe.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "scene/liste_coul4byte.h"

namespace {

// A point nearer the reef line than this (in the plane) lies on it.
constexpr float kSeuilSurLigneRis = 1e-5f;
// Below this plane length an edge is cut at its middle.
constexpr float kSeuilAreteRisNulle = 1e-6f;

enum t_classeRis : int8_t { RIS_RETIRE = -1, RIS_SUR_LIGNE = 0, RIS_CONSERVE = 1 };

// The reef line in the plane and the rules that say which side goes.
struct t_ligneRisDecoupe {
  t_polygone_2d L2;
  bool coteRetire = true;  // est_a_droite of L2 on the removed side
  bool retireBas = true;   // below the minimum height goes (else above the maximum)
  float yMin = 0;
  float yMax = 0;
};

// A node of a wire element in the sail's frame, with its place against the line.
struct t_noeudRis {
  t_vect3 P{};
  bool surLigne = false;
  bool cote = false;  // on the removed side of the line (whatever its height)
  t_classeRis classe = RIS_CONSERVE;
};

t_vect2 planRis(const t_vect3& p_P) { return {p_P[0], p_P[1]}; }

float distancePlanRis(const t_vect2& p_A, const t_vect2& p_B) {
  return std::hypot(p_B[0] - p_A[0], p_B[1] - p_A[1]);
}

t_noeudRis situerNoeudRis(const t_ligneRisDecoupe& p_ligne, const t_vect3& p_P) {
  t_noeudRis n;
  n.P = p_P;
  const t_vect2 M = planRis(p_P);
  n.surLigne = p_ligne.L2.distanceSegmentLePlusProche(M) < kSeuilSurLigneRis;
  n.cote = !n.surLigne && p_ligne.L2.est_a_droite(M) == p_ligne.coteRetire;
  if (p_P[1] < p_ligne.yMin)
    n.classe = p_ligne.retireBas ? RIS_RETIRE : RIS_CONSERVE;
  else if (p_P[1] > p_ligne.yMax)
    n.classe = p_ligne.retireBas ? RIS_CONSERVE : RIS_RETIRE;
  else if (n.surLigne)
    n.classe = RIS_SUR_LIGNE;
  else
    n.classe = n.cote ? RIS_RETIRE : RIS_CONSERVE;
  return n;
}

// Keeps a per-item list in step with its items: entry j of the new list is the old
// entry p_sources[j]. A list that was not in step is left as it is.
template <typename List>
void suivreListeParallele(List* p_liste, int32_t p_ancienNombre, const std::vector<int32_t>& p_sources) {
  if (p_liste == nullptr || p_liste->Count() != p_ancienNombre) return;
  const auto& items = p_liste->Items();
  std::vector<typename List::value_type> suite;
  suite.reserve(p_sources.size());
  for (int32_t s : p_sources) suite.push_back(items[size_t(s)]);
  p_liste->AssignValues(std::move(suite));
}

// One wire element being trimmed: its nodes placed in the sail's frame, and the nodes
// made at the crossings (mapped back to the element's frame).
class t_decoupeFilaireRis {
public:
  t_decoupeFilaireRis(t_3dFilaire& p_filaire, const t_mat44& p_M, const t_ligneRisDecoupe& p_ligne)
      : f_filaire(p_filaire), f_ligne(p_ligne) {
    InverserMatrice44(p_M, f_Minv);
    const t_liste_vect3& noeuds = f_filaire.Noeuds();
    f_nbNoeuds = noeuds.Count();
    f_noeuds.reserve(size_t(f_nbNoeuds));
    for (const t_vect3& P : noeuds.Items()) {
      t_vect3 Q;
      TransformerPoint44(p_M, P, Q);
      f_noeuds.push_back(situerNoeudRis(f_ligne, Q));
    }
  }

  void executer(const t_mat44& p_M) {
    decouperFacettes();
    decouperMailles();
    retirerPointsIsoles(p_M);
    suivreCouleursNoeuds();
  }

private:
  bool noeudValide(int32_t p_i) const { return p_i >= 0 && p_i < f_nbNoeuds; }

  // Where edge PQ crosses the line, in the plane.
  bool croisementRis(int32_t p_iP, int32_t p_iQ, t_vect2& pv_X) const {
    int32_t indice = 0;
    bool trouve = false;
    IntersectionSegmentPolySimple(f_ligne.L2, planRis(f_noeuds[size_t(p_iP)].P), planRis(f_noeuds[size_t(p_iQ)].P),
                                  indice, pv_X, trouve, false);
    return trouve;
  }

  // A new node on edge PQ at the crossing X, placed by the plane distances from P;
  // p_source gives its colours.
  int32_t creerNoeudCroisement(int32_t p_iP, int32_t p_iQ, const t_vect2& p_X, int32_t p_source) {
    const t_vect3& P = f_noeuds[size_t(p_iP)].P;
    const t_vect3& Q = f_noeuds[size_t(p_iQ)].P;
    const float dPQ = distancePlanRis(planRis(P), planRis(Q));
    const float t = dPQ <= kSeuilAreteRisNulle ? 0.5f : distancePlanRis(planRis(P), p_X) / dPQ;
    const t_vect3 Xs{P[0] + (Q[0] - P[0]) * t, P[1] + (Q[1] - P[1]) * t, P[2] + (Q[2] - P[2]) * t};
    t_vect3 Xl;
    TransformerPoint44(f_Minv, Xs, Xl);
    f_sourcesNouveauxNoeuds.push_back(p_source);
    return f_filaire.f_Noeuds.ajouter(Xl);
  }

  // ---- Facets: rows of (normal, node) pairs

  enum t_sortFacette : uint8_t { FACETTE_GARDEE, FACETTE_RETIREE, FACETTE_COUPEE };

  // Cuts one facet with one or two corners on the removed side; the kept part goes to
  // p_nouvelles. False when the two edges do not both cross the line.
  bool couperFacette(const t_liste_entiers& p_ligne, const std::array<bool, 3>& p_retire,
                     std::vector<std::vector<int32_t>>& p_nouvelles) {
    const auto& v = p_ligne.Items();
    const int nbRetires = int(p_retire[0]) + int(p_retire[1]) + int(p_retire[2]);
    // The corner alone on its side, then the two others in the facet's turning order.
    int seul = 0;
    for (int c = 0; c < 3; ++c)
      if (p_retire[size_t(c)] == (nbRetires == 1)) seul = c;
    const int c1 = (seul + 1) % 3, c2 = (seul + 2) % 3;
    auto noeud = [&](int c) { return v[size_t(2 * c + 1)]; };
    auto normale = [&](int c) { return v[size_t(2 * c)]; };
    const int kept1 = nbRetires == 1 ? c1 : seul;  // the kept corner giving X1's colour
    const int kept2 = nbRetires == 1 ? c2 : seul;
    // X1 on the edge seul-c1, X2 on the edge c2-seul.
    t_vect2 Y1{}, Y2{};
    if (!croisementRis(noeud(seul), noeud(c1), Y1) || !croisementRis(noeud(c2), noeud(seul), Y2)) return false;
    const int32_t X1 = creerNoeudCroisement(noeud(seul), noeud(c1), Y1, noeud(kept1));
    const int32_t X2 = creerNoeudCroisement(noeud(c2), noeud(seul), Y2, noeud(kept2));
    if (nbRetires == 2) {
      // Only the lone corner is kept: it and the two crossings, in the facet's order.
      p_nouvelles.push_back({normale(seul), noeud(seul), normale(seul), X1, normale(seul), X2});
    } else {
      // The quad X1, c1, c2, X2 in two triangles along the diagonal c1-X2.
      p_nouvelles.push_back({normale(c1), X1, normale(c1), noeud(c1), normale(c2), X2});
      p_nouvelles.push_back({normale(c1), noeud(c1), normale(c2), noeud(c2), normale(c2), X2});
    }
    return true;
  }

  t_sortFacette trierFacette(const t_liste_entiers& p_ligne, std::vector<std::vector<int32_t>>& p_nouvelles) {
    const auto& v = p_ligne.Items();
    std::array<const t_noeudRis*, 3> coins{};
    for (size_t c = 0; c < 3; ++c) {
      const int32_t n = v[2 * c + 1];
      if (!noeudValide(n)) return FACETTE_GARDEE;
      coins[c] = &f_noeuds[size_t(n)];
    }
    auto tous = [&](auto&& test) { return test(*coins[0]) && test(*coins[1]) && test(*coins[2]); };
    if (tous([&](const t_noeudRis& n) { return n.P[1] > f_ligne.yMax; }))
      return f_ligne.retireBas ? FACETTE_GARDEE : FACETTE_RETIREE;
    if (tous([&](const t_noeudRis& n) { return n.P[1] < f_ligne.yMin; }))
      return f_ligne.retireBas ? FACETTE_RETIREE : FACETTE_GARDEE;
    const std::array<bool, 3> retire{coins[0]->cote, coins[1]->cote, coins[2]->cote};
    const int nbRetires = int(retire[0]) + int(retire[1]) + int(retire[2]);
    if (nbRetires == 0) return FACETTE_GARDEE;
    if (nbRetires == 3) return FACETTE_RETIREE;
    if (couperFacette(p_ligne, retire, p_nouvelles)) return FACETTE_COUPEE;
    const t_vect2 G{(coins[0]->P[0] + coins[1]->P[0] + coins[2]->P[0]) / 3,
                    (coins[0]->P[1] + coins[1]->P[1] + coins[2]->P[1]) / 3};
    return f_ligne.L2.est_a_droite(G) == f_ligne.coteRetire ? FACETTE_RETIREE : FACETTE_GARDEE;
  }

  void decouperFacettes() {
    auto& lignes = f_filaire.f_facettes.Items();
    const int32_t ancienNombre = int32_t(lignes.size());
    std::vector<std::unique_ptr<t_liste_entiers>> gardees;
    std::vector<int32_t> sources, sourcesNouvelles;
    std::vector<std::vector<int32_t>> nouvelles;
    gardees.reserve(lignes.size());
    for (int32_t i = 0; i < ancienNombre; ++i) {
      std::unique_ptr<t_liste_entiers>& ligne = lignes[size_t(i)];
      t_sortFacette sort = FACETTE_GARDEE;
      if (ligne && ligne->Count() == 6) {
        const size_t avant = nouvelles.size();
        sort = trierFacette(*ligne, nouvelles);
        sourcesNouvelles.insert(sourcesNouvelles.end(), nouvelles.size() - avant, i);
      }
      if (sort != FACETTE_GARDEE) continue;
      gardees.push_back(std::move(ligne));
      sources.push_back(i);
    }
    if (int32_t(gardees.size()) == ancienNombre && nouvelles.empty()) {
      lignes = std::move(gardees);
      return;
    }
    for (const std::vector<int32_t>& n : nouvelles) {
      auto ligne = std::make_unique<t_liste_entiers>();
      ligne->AssignValues(n);
      gardees.push_back(std::move(ligne));
    }
    lignes = std::move(gardees);
    sources.insert(sources.end(), sourcesNouvelles.begin(), sourcesNouvelles.end());
    for (auto* l : {f_filaire.f_ListeCoulAmbiantesFacettes.get(), f_filaire.f_ListeCoulDiffusesFacettes.get(),
                    f_filaire.f_ListeCoulSpeculairesFacettes.get(), f_filaire.f_ListeCoulEmissionsFacettes.get()})
      suivreListeParallele(l, ancienNombre, sources);
  }

  // ---- Mesh lines: rows of node indices

  struct t_paireRis {
    int32_t a, b;
    bool retiree;
  };

  // The pairs of a row with nodes on both sides, cut where a kept and a removed node
  // meet across the line.
  std::vector<t_paireRis> pairesMaille(const std::vector<int32_t>& p_noeuds) {
    std::vector<t_paireRis> paires;
    for (size_t j = 0; j + 1 < p_noeuds.size(); ++j) {
      const int32_t P = p_noeuds[j], Q = p_noeuds[j + 1];
      const t_classeRis cP = f_noeuds[size_t(P)].classe, cQ = f_noeuds[size_t(Q)].classe;
      const bool travers = (cP == RIS_CONSERVE && cQ == RIS_RETIRE) || (cP == RIS_RETIRE && cQ == RIS_CONSERVE);
      if (travers) {
        t_vect2 Y{};
        if (croisementRis(P, Q, Y)) {
          const int32_t X = creerNoeudCroisement(P, Q, Y, cP == RIS_CONSERVE ? P : Q);
          paires.push_back({P, X, cP == RIS_RETIRE});
          paires.push_back({X, Q, cQ == RIS_RETIRE});
        } else {
          paires.push_back({P, Q, false});
        }
      } else {
        paires.push_back({P, Q, cP == RIS_RETIRE || cQ == RIS_RETIRE});
      }
    }
    return paires;
  }

  void decouperMailles() {
    auto& lignes = f_filaire.f_Mailles.Items();
    const int32_t ancienNombre = int32_t(lignes.size());
    std::vector<std::unique_ptr<t_liste_entiers>> gardees, nouvelles;
    std::vector<int32_t> sources, sourcesNouvelles;
    bool change = false;
    for (int32_t i = 0; i < ancienNombre; ++i) {
      std::unique_ptr<t_liste_entiers>& ligne = lignes[size_t(i)];
      bool retire = false, garde = false, valide = true;
      if (ligne) {
        for (int32_t n : ligne->Items()) {
          if (!noeudValide(n)) {
            valide = false;
            break;
          }
          retire = retire || f_noeuds[size_t(n)].classe == RIS_RETIRE;
          garde = garde || f_noeuds[size_t(n)].classe == RIS_CONSERVE;
        }
      }
      if (!ligne || !valide || !retire) {
        gardees.push_back(std::move(ligne));
        sources.push_back(i);
        continue;
      }
      change = true;
      if (!garde) continue;
      const std::vector<t_paireRis> paires = pairesMaille(ligne->Items());
      for (size_t j = 0; j < paires.size();) {
        if (paires[j].retiree) {
          ++j;
          continue;
        }
        auto morceau = std::make_unique<t_liste_entiers>();
        morceau->ajouter(paires[j].a);
        for (; j < paires.size() && !paires[j].retiree; ++j) morceau->ajouter(paires[j].b);
        nouvelles.push_back(std::move(morceau));
        sourcesNouvelles.push_back(i);
      }
    }
    if (!change) {
      lignes = std::move(gardees);
      return;
    }
    for (auto& n : nouvelles) gardees.push_back(std::move(n));
    lignes = std::move(gardees);
    sources.insert(sources.end(), sourcesNouvelles.begin(), sourcesNouvelles.end());
    suivreListeParallele(f_filaire.f_ListeCoulAmbiantesMailles.get(), ancienNombre, sources);
    suivreListeParallele(&f_filaire.f_Mailles_a_dessiner, ancienNombre, sources);
  }

  // ---- Loose points

  void retirerPointsIsoles(const t_mat44& p_M) {
    auto& points = f_filaire.PointsInt().Items();
    const int32_t ancienNombre = int32_t(points.size());
    std::vector<int32_t> sources;
    std::vector<t_vect3> gardes;
    for (int32_t i = 0; i < ancienNombre; ++i) {
      t_vect3 Q;
      TransformerPoint44(p_M, points[size_t(i)], Q);
      if (situerNoeudRis(f_ligne, Q).classe == RIS_RETIRE) continue;
      gardes.push_back(points[size_t(i)]);
      sources.push_back(i);
    }
    if (int32_t(gardes.size()) == ancienNombre) return;
    f_filaire.f_PointsInt.AssignValues(std::move(gardes));

    for (auto* l : {f_filaire.f_ListeCoulAmbiantesPointsInt.get(), f_filaire.f_ListeCoulDiffusesPointsInt.get(),
                    f_filaire.f_ListeCoulSpeculairesPointsInt.get(), f_filaire.f_ListeCoulEmissionsPointsInt.get()})
      suivreListeParallele(l, ancienNombre, sources);
  }

  // New nodes take the colours of the kept node they were cut from.
  void suivreCouleursNoeuds() {
    if (f_sourcesNouveauxNoeuds.empty()) return;
    f_filaire.f_Noeuds.invalider();
    std::vector<int32_t> sources(static_cast<size_t>(f_nbNoeuds));
    for (int32_t i = 0; i < f_nbNoeuds; ++i) sources[size_t(i)] = i;
    sources.insert(sources.end(), f_sourcesNouveauxNoeuds.begin(), f_sourcesNouveauxNoeuds.end());
    for (auto* l : {f_filaire.f_ListeCoulAmbiantesNoeuds.get(), f_filaire.f_ListeCoulDiffusesNoeuds.get(),
                    f_filaire.f_ListeCoulSpeculairesNoeuds.get(), f_filaire.f_ListeCoulEmissionsNoeuds.get()})
      suivreListeParallele(l, f_nbNoeuds, sources);
  }

  t_3dFilaire& f_filaire;
  const t_ligneRisDecoupe& f_ligne;
  t_mat44 f_Minv{};
  int32_t f_nbNoeuds = 0;
  std::vector<t_noeudRis> f_noeuds;
  std::vector<int32_t> f_sourcesNouveauxNoeuds;
};

void parcourirElementsRis(t_elt3d_complexe& p_complexe, const t_mat44& p_position,
                          const t_ligneRisDecoupe& p_ligne) {
  for (int32_t i = 0; i < p_complexe.NbEnfants(); ++i) {
    t_element3D* e = p_complexe.Enfant(i);
    if (e == nullptr) continue;
    t_mat44 M;
    ProduitMatrices44(p_position, e->f_position, M);
    if (auto* c = dynamic_cast<t_elt3d_complexe*>(e)) {
      parcourirElementsRis(*c, M, p_ligne);
    } else if (auto* f = dynamic_cast<t_3dFilaire*>(e)) {
      t_decoupeFilaireRis decoupe(*f, M, p_ligne);
      decoupe.executer(M);
    }
  }
}

}  // namespace

void TraiterElementsSelonPolyligne(t_element3D* p_element, const t_mat44& p_position,
                                   const t_polygone_3d& p_polyligne, const t_vect3& p_axeRef,
                                   bool p_PriseRisSurGuindant, const t_vect3& p_max, const t_vect3& p_min) {
  auto* complexe = dynamic_cast<t_elt3d_complexe*>(p_element);
  if (complexe == nullptr || complexe->NbEnfants() == 0) return;
  t_polygone_3d L(p_polyligne);

  L.prolongerDe(p_polyligne.longueur_corde(), /*p_start=*/true, /*p_end=*/true, /*p_addExtremities=*/false);
  t_ligneRisDecoupe ligne;
  ligne.L2.CopyFromPoly3D(L);
  if (L.Count() > 1) {
    const t_vect3 corde = L.vectCorde();
    ligne.coteRetire = corde[0] * p_axeRef[0] + corde[1] * p_axeRef[1] + corde[2] * p_axeRef[2] >= 0;
  }
  ligne.retireBas = !p_PriseRisSurGuindant;
  ligne.yMin = p_min[1];
  ligne.yMax = p_max[1];
  parcourirElementsRis(*complexe, p_position, ligne);
}
