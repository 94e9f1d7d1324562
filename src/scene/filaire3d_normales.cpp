// The mesh element's node-to-facet adjacency and the smoothing of facet normals into
// per-vertex normals that keep the creases.

#include <algorithm>
#include <vector>

#include "foundation/ke_math.h"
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

}  // namespace

void t_3dFilaire::LisserNormalesFacettes(float p_seuilAngulaireDetectionCoinRad) {
  t_liste_liste_indice adjacence;
  FillListeIndicesFacettesConnecteesNoeuds(adjacence);

  const int32_t nbFacettes = f_facettes.Count();
  std::vector<t_vect3> normaleFacette(size_t(nbFacettes), t_vect3{1, 0, 0});
  std::vector<float> poids(size_t(nbFacettes), 0);
  for (int32_t f = 0; f < nbFacettes; ++f) {
    const t_liste_entiers& facette = *f_facettes.Items()[size_t(f)];
    if (facette.Count() == 0) continue;
    const int32_t iNormale = facette.get_valeur(0);
    if (iNormale < f_Normales.Count()) normaleFacette[size_t(f)] = f_Normales.get_element(iNormale);
    poids[size_t(f)] = AireFacette(facette, f_Noeuds);
  }
  const bool toutAccepter = p_seuilAngulaireDetectionCoinRad < 0;

  for (int32_t f = 0; f < nbFacettes; ++f) {
    t_liste_entiers& facette = *f_facettes.Items()[size_t(f)];
    const int32_t nbSommets = facette.Count() / 2;
    for (int32_t k = 0; k < nbSommets; ++k) {
      const int32_t v = noeudSommet(facette, k);
      std::vector<int32_t> candidats;
      for (int32_t g : adjacence.get_liste(v)->Items())
        if (g != f) candidats.push_back(g);
      std::vector<int32_t> groupe{f};

      // Turns around v from f across shared edges while the normal turns little.
      auto marcher = [&](int32_t p_arete) {
        t_vect3 courante = normaleFacette[size_t(f)];
        while (!candidats.empty()) {
          auto trouve = candidats.end();
          int32_t suivante = -1;
          for (auto it = candidats.begin(); it != candidats.end(); ++it) {
            suivante = autreVoisin(*f_facettes.Items()[size_t(*it)], v, p_arete);
            if (suivante >= 0) {
              trouve = it;
              break;
            }
          }
          if (trouve == candidats.end()) return;
          const int32_t g = *trouve;
          if (!toutAccepter &&
              !(angle_vecteurs_3d(normaleFacette[size_t(g)], courante) < p_seuilAngulaireDetectionCoinRad))
            return;
          groupe.push_back(g);
          courante = normaleFacette[size_t(g)];
          candidats.erase(trouve);
          p_arete = suivante;
        }
      };
      marcher(noeudSommet(facette, k + 1));
      if (!candidats.empty()) marcher(noeudSommet(facette, k - 1));

      std::sort(groupe.begin(), groupe.end());
      groupe.erase(std::unique(groupe.begin(), groupe.end()), groupe.end());
      t_vect3 somme{0, 0, 0};
      for (int32_t g : groupe) {
        const t_vect3& n = normaleFacette[size_t(g)];
        const float w = poids[size_t(g)];
        somme = {somme[0] + w * n[0], somme[1] + w * n[1], somme[2] + w * n[2]};
      }
      normer_3d(somme);
      facette.SET_valeur(2 * k, Allouer_Normale(somme));
    }
  }
}
