// The mesh element's node-to-facet adjacency and the smoothing of facet normals into
// per-vertex normals that keep the creases.

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/list_base.h"
#include "scene/filaire3d.h"

void t_3dFilaire::FillListeIndicesFacettesConnecteesNoeuds(t_liste_liste_indice& p_listeListeIndices) {
  p_listeListeIndices.vider();
  for (int32_t i = 0; i < f_Noeuds.Count(); ++i)
    p_listeListeIndices.ajouter(std::make_unique<t_liste_indice>());
  for (int32_t f = 0; f < f_facettes.Count(); ++f) {
    const t_liste_entiers* facette = f_facettes.Items()[size_t(f)].get();
    if (facette == nullptr) continue;
    for (int32_t k = 1; k < facette->Count(); k += 2)
      p_listeListeIndices.get_liste(facette->get_valeur(k))->ajouter(f);
  }
}

namespace {

// A facet's node at vertex k, counted cyclically.
int32_t noeudSommet(const t_liste_entiers& p_facette, int32_t k) {
  const int32_t nb = p_facette.Count() / 2;
  return p_facette.get_valeur(2 * (((k % nb) + nb) % nb) + 1);
}

// When facet g has p_arete as a neighbour of p_noeud (after it, then before it), the
// neighbour on the other side of p_noeud; -1 otherwise.
int32_t autreVoisin(const t_liste_entiers& p_g, int32_t p_noeud, int32_t p_arete) {
  const int32_t nb = p_g.Count() / 2;
  for (int32_t i = 0; i < nb; ++i) {
    if (noeudSommet(p_g, i) != p_noeud) continue;
    const int32_t suivant = noeudSommet(p_g, i + 1);
    const int32_t precedent = noeudSommet(p_g, i - 1);
    if (suivant == p_arete) return precedent;
    if (precedent == p_arete) return suivant;
  }
  return -1;
}

// One facet around a node, with the node's neighbours in it worked out once.
struct t_facetteAutourNoeud {
  int32_t facette;
  int32_t suivant;    // at the node's first vertex in the facet
  int32_t precedent;
  bool plusieursFois;  // the facet names the node again: autreVoisin searches them all
};

// Every node's facets in facet order, a facet twice when it names the node twice (the
// order of FillListeIndicesFacettesConnecteesNoeuds), one flat table.
struct t_facettesDesNoeuds {
  std::vector<int32_t> debut;  // the node's entries are [debut[v], debut[v + 1])
  std::vector<t_facetteAutourNoeud> entrees;
};

t_facettesDesNoeuds facettesDesNoeuds(const t_Mat_entiers& p_facettes, int32_t p_nbNoeuds) {
  t_facettesDesNoeuds table;
  table.debut.assign(size_t(p_nbNoeuds) + 1, 0);
  for (const auto& facette : p_facettes.Items()) {
    if (facette == nullptr) continue;
    for (int32_t k = 1; k < facette->Count(); k += 2) {
      const int32_t v = facette->get_valeur(k);
      if (v < 0 || v >= p_nbNoeuds) throw EListError(ListIndexErrorText(v));
      ++table.debut[size_t(v) + 1];
    }
  }
  for (size_t v = 0; v < size_t(p_nbNoeuds); ++v) table.debut[v + 1] += table.debut[v];
  table.entrees.resize(size_t(table.debut.back()));
  std::vector<int32_t> suivante(table.debut.begin(), table.debut.end() - 1);
  for (int32_t f = 0; f < p_facettes.Count(); ++f) {
    const t_liste_entiers* facette = p_facettes.Items()[size_t(f)].get();
    if (facette == nullptr) continue;
    const std::vector<int32_t>& rangee = facette->Items();
    const int32_t nb = facette->Count() / 2;
    auto noeud = [&](int32_t i) { return rangee[size_t(2 * i + 1)]; };
    for (int32_t k = 1; k < facette->Count(); k += 2) {
      const int32_t v = rangee[size_t(k)];
      t_facetteAutourNoeud e{f, -1, -1, false};
      int32_t occurrences = 0;
      for (int32_t i = 0; i < nb; ++i) {
        if (noeud(i) != v) continue;
        if (occurrences++ == 0) {
          e.suivant = noeud(i + 1 < nb ? i + 1 : 0);
          e.precedent = noeud(i > 0 ? i - 1 : nb - 1);
        }
      }
      e.plusieursFois = occurrences > 1;
      table.entrees[size_t(suivante[size_t(v)]++)] = e;
    }
  }
  return table;
}

// What autreVoisin answers for this facet around p_noeud.
int32_t autreVoisinDe(const t_facetteAutourNoeud& p_e, const t_Mat_entiers& p_facettes, int32_t p_noeud,
                      int32_t p_arete) {
  if (p_e.plusieursFois) return autreVoisin(*p_facettes.Items()[size_t(p_e.facette)], p_noeud, p_arete);
  if (p_e.suivant == p_arete) return p_e.precedent;
  if (p_e.precedent == p_arete) return p_e.suivant;
  return -1;
}

// Whether the normal turns by less than the threshold between two facets. The walks around
// both nodes of an edge ask it again and again for the same pair: each facet keeps the
// answers for its first few neighbours. The angle of two vectors does not depend on their
// order, so one answer serves both facets.
class t_anglesEntreFacettes {
public:
  t_anglesEntreFacettes(const std::vector<t_vect3>& p_normales, float p_seuil)
      : normales_(p_normales), seuil_(p_seuil), voisins_(p_normales.size()) {
    for (auto& v : voisins_) v.fill({-1, false});
  }

  bool tourneePeu(int32_t p_facette, int32_t p_autre) {
    for (const t_reponse& r : voisins_[size_t(p_facette)]) {
      if (r.autre == p_autre) return r.accepte;
      if (r.autre < 0) break;
    }
    const bool accepte =
        angle_vecteurs_3d(normales_[size_t(p_facette)], normales_[size_t(p_autre)]) < seuil_;
    retenir(p_facette, p_autre, accepte);
    retenir(p_autre, p_facette, accepte);
    return accepte;
  }

private:
  struct t_reponse {
    int32_t autre;
    bool accepte;
  };
  static constexpr size_t kReponsesParFacette = 4;

  void retenir(int32_t p_facette, int32_t p_autre, bool p_accepte) {
    for (t_reponse& r : voisins_[size_t(p_facette)]) {
      if (r.autre == p_autre) return;
      if (r.autre < 0) {
        r = {p_autre, p_accepte};
        return;
      }
    }
  }

  const std::vector<t_vect3>& normales_;
  float seuil_;
  std::vector<std::array<t_reponse, kReponsesParFacette>> voisins_;
};

// The last group averaged at each node with its normal: around a smooth node every facet
// reaches the same group, summed in the same order, so the sum is done once.
class t_moyennesParNoeud {
public:
  explicit t_moyennesParNoeud(int32_t p_nbNoeuds) : derniere_(size_t(p_nbNoeuds)) {}

  const t_vect3* trouver(int32_t p_noeud, const std::vector<int32_t>& p_groupe) const {
    const t_moyenne& m = derniere_[size_t(p_noeud)];
    if (m.nb != p_groupe.size() || !std::equal(p_groupe.begin(), p_groupe.end(), m.facettes.begin()))
      return nullptr;
    return &m.normale;
  }
  void retenir(int32_t p_noeud, const std::vector<int32_t>& p_groupe, const t_vect3& p_normale) {
    if (p_groupe.size() > kFacettesRetenues) return;
    t_moyenne& m = derniere_[size_t(p_noeud)];
    m.nb = p_groupe.size();
    std::copy(p_groupe.begin(), p_groupe.end(), m.facettes.begin());
    m.normale = p_normale;
  }

private:
  static constexpr size_t kFacettesRetenues = 12;
  struct t_moyenne {
    size_t nb = kFacettesRetenues + 1;  // none yet
    std::array<int32_t, kFacettesRetenues> facettes{};
    t_vect3 normale{};
  };
  std::vector<t_moyenne> derniere_;
};

}  // namespace

void t_3dFilaire::LisserNormalesFacettes(float p_seuilAngulaireDetectionCoinRad) {
  const t_facettesDesNoeuds autour = facettesDesNoeuds(f_facettes, f_Noeuds.Count());

  const int32_t nbFacettes = f_facettes.Count();
  std::vector<t_vect3> normaleFacette(size_t(nbFacettes), t_vect3{1, 0, 0});
  std::vector<float> poids(size_t(nbFacettes), 0);
  int32_t nbSommetsEnTout = 0;
  for (int32_t f = 0; f < nbFacettes; ++f) {
    const t_liste_entiers& facette = *f_facettes.Items()[size_t(f)];
    nbSommetsEnTout += facette.Count() / 2;
    if (facette.Count() == 0) continue;
    const int32_t iNormale = facette.get_valeur(0);
    if (iNormale < f_Normales.Count()) normaleFacette[size_t(f)] = f_Normales.get_element(iNormale);
    poids[size_t(f)] = AireFacette(facette, f_Noeuds);
  }
  const bool toutAccepter = p_seuilAngulaireDetectionCoinRad < 0;
  t_anglesEntreFacettes angles(normaleFacette, p_seuilAngulaireDetectionCoinRad);
  t_moyennesParNoeud moyennes(f_Noeuds.Count());
  f_Normales.SetCapacity(f_Normales.Count() + nbSommetsEnTout);

  std::vector<t_facetteAutourNoeud> candidats;
  std::vector<int32_t> groupe;
  for (int32_t f = 0; f < nbFacettes; ++f) {
    t_liste_entiers& facette = *f_facettes.Items()[size_t(f)];
    const int32_t nbSommets = facette.Count() / 2;
    for (int32_t k = 0; k < nbSommets; ++k) {
      const int32_t v = noeudSommet(facette, k);
      candidats.clear();
      for (int32_t i = autour.debut[size_t(v)]; i < autour.debut[size_t(v) + 1]; ++i)
        if (autour.entrees[size_t(i)].facette != f) candidats.push_back(autour.entrees[size_t(i)]);
      groupe.assign(1, f);

      // Turns around v from f across shared edges while the normal turns little.
      auto marcher = [&](int32_t p_arete) {
        int32_t courante = f;
        while (!candidats.empty()) {
          auto trouve = candidats.end();
          int32_t suivante = -1;
          for (auto it = candidats.begin(); it != candidats.end(); ++it) {
            suivante = autreVoisinDe(*it, f_facettes, v, p_arete);
            if (suivante >= 0) {
              trouve = it;
              break;
            }
          }
          if (trouve == candidats.end()) return;
          const int32_t g = trouve->facette;
          if (!toutAccepter && !angles.tourneePeu(g, courante)) return;
          groupe.push_back(g);
          courante = g;
          candidats.erase(trouve);
          p_arete = suivante;
        }
      };
      marcher(noeudSommet(facette, k + 1));
      if (!candidats.empty()) marcher(noeudSommet(facette, k - 1));

      std::sort(groupe.begin(), groupe.end());
      groupe.erase(std::unique(groupe.begin(), groupe.end()), groupe.end());
      t_vect3 somme{0, 0, 0};
      if (const t_vect3* deja = moyennes.trouver(v, groupe)) {
        somme = *deja;
      } else {
        for (int32_t g : groupe) {
          const t_vect3& n = normaleFacette[size_t(g)];
          const float w = poids[size_t(g)];
          somme = {somme[0] + w * n[0], somme[1] + w * n[1], somme[2] + w * n[2]};
        }
        normer_3d(somme);
        moyennes.retenir(v, groupe, somme);
      }
      facette.SET_valeur(2 * k, Allouer_Normale(somme));
    }
  }
}
