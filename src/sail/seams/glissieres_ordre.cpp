#include "sail/seams/glissieres_ordre.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>

#include "foundation/ke_math_double.h"

namespace {

constexpr int32_t kTailleFeuilleSlides = 8;
constexpr int32_t kAucunSlide = std::numeric_limits<int32_t>::max();
constexpr uint32_t kGraineMelangeSlides = 12345;

bool estFiniSlide(const t_vect3& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// A k-d tree over the finite points, halved by count (never by value, so that equal points
// still split), each node with its box, its count of points not laid yet and the smallest
// index among them (the tie rule). The points are kept in tree order, so that building and
// leaf scans run over contiguous memory.
class t_arbreSlides {
public:
  explicit t_arbreSlides(const std::vector<t_vect3>& p_points) {
    feuilleDe_.assign(p_points.size(), -1);
    rangDe_.assign(p_points.size(), -1);
    elements_.reserve(p_points.size());
    for (int32_t i = 0; i < int32_t(p_points.size()); ++i)
      if (estFiniSlide(p_points[size_t(i)])) elements_.push_back({p_points[size_t(i)], i});
    // Slides come sorted along their edge, the worst input of the median selection: a
    // fixed shuffle keeps each split linear. The order laid does not depend on the tree.
    std::shuffle(elements_.begin(), elements_.end(), std::minstd_rand(kGraineMelangeSlides));
    noeuds_.reserve(4 * elements_.size() / kTailleFeuilleSlides + 1);
    if (!elements_.empty()) construire(0, int32_t(elements_.size()), -1);
    vivant_.assign(elements_.size(), 1);
    for (size_t j = 0; j < elements_.size(); ++j) rangDe_[size_t(elements_[j].indice)] = int32_t(j);
  }

  bool vide() const { return noeuds_.empty() || noeuds_[0].vivants == 0; }

  // The remaining point nearest to q (smallest index among equals); kAucunSlide when no
  // distance compares (q not finite).
  int32_t plusProche(const dbl::V3& q) const {
    double meilleurD = std::numeric_limits<double>::infinity();
    int32_t meilleurI = kAucunSlide;
    chercher(0, q, meilleurD, meilleurI);
    return meilleurI;
  }

  int32_t plusPetitRestant() const { return vide() ? kAucunSlide : noeuds_[0].plusPetitVivant; }

  void retirer(int32_t p_i) {
    vivant_[size_t(rangDe_[size_t(p_i)])] = 0;
    for (int32_t k = feuilleDe_[size_t(p_i)]; k >= 0; k = noeuds_[size_t(k)].parent) {
      Noeud& n = noeuds_[size_t(k)];
      --n.vivants;
      if (n.gauche < 0) {
        n.plusPetitVivant = kAucunSlide;
        for (int32_t j = n.debut; j < n.fin; ++j)
          if (vivant_[size_t(j)]) n.plusPetitVivant = std::min(n.plusPetitVivant, elements_[size_t(j)].indice);
      } else {
        n.plusPetitVivant = std::min(noeuds_[size_t(n.gauche)].plusPetitVivant, noeuds_[size_t(n.droite)].plusPetitVivant);
      }
    }
  }

private:
  struct Element {
    t_vect3 point;
    int32_t indice;
  };
  // Boxes in single: the bounds of single coordinates are singles themselves.
  struct Noeud {
    int32_t debut = 0, fin = 0;
    int32_t gauche = -1, droite = -1, parent = -1;
    int32_t vivants = 0;
    int32_t plusPetitVivant = kAucunSlide;
    t_vect3 min{}, max{};
  };

  void boite(int32_t p_debut, int32_t p_fin, Noeud& pv_n) const {
    pv_n.min = pv_n.max = elements_[size_t(p_debut)].point;
    for (int32_t j = p_debut; j < p_fin; ++j) {
      const Element& e = elements_[size_t(j)];
      for (size_t a = 0; a < 3; ++a) {
        pv_n.min[a] = std::min(pv_n.min[a], e.point[a]);
        pv_n.max[a] = std::max(pv_n.max[a], e.point[a]);
      }
      pv_n.plusPetitVivant = std::min(pv_n.plusPetitVivant, e.indice);
    }
  }

  int32_t construire(int32_t p_debut, int32_t p_fin, int32_t p_parent) {
    const int32_t k = int32_t(noeuds_.size());
    noeuds_.emplace_back();
    noeuds_.back().debut = p_debut;
    noeuds_.back().fin = p_fin;
    noeuds_.back().parent = p_parent;
    noeuds_.back().vivants = p_fin - p_debut;
    if (p_fin - p_debut <= kTailleFeuilleSlides) {
      boite(p_debut, p_fin, noeuds_.back());
      for (int32_t j = p_debut; j < p_fin; ++j) feuilleDe_[size_t(elements_[size_t(j)].indice)] = k;
      return k;
    }
    // The split axis: the widest spread of a sample of at most 64 points of the range.
    const int32_t pas = std::max<int32_t>(1, (p_fin - p_debut) / 64);
    t_vect3 mini = elements_[size_t(p_debut)].point, maxi = mini;
    for (int32_t j = p_debut; j < p_fin; j += pas)
      for (size_t a = 0; a < 3; ++a) {
        mini[a] = std::min(mini[a], elements_[size_t(j)].point[a]);
        maxi[a] = std::max(maxi[a], elements_[size_t(j)].point[a]);
      }
    size_t axe = 0;
    for (size_t a = 1; a < 3; ++a)
      if (double(maxi[a]) - mini[a] > double(maxi[axe]) - mini[axe]) axe = a;
    const int32_t milieu = p_debut + (p_fin - p_debut) / 2;
    std::nth_element(elements_.begin() + p_debut, elements_.begin() + milieu, elements_.begin() + p_fin,
                     [axe](const Element& a, const Element& b) {
                       return a.point[axe] < b.point[axe] || (a.point[axe] == b.point[axe] && a.indice < b.indice);
                     });
    const int32_t g = construire(p_debut, milieu, k);
    const int32_t d = construire(milieu, p_fin, k);
    Noeud& n = noeuds_[size_t(k)];
    const Noeud& G = noeuds_[size_t(g)];
    const Noeud& D = noeuds_[size_t(d)];
    n.gauche = g;
    n.droite = d;
    for (size_t a = 0; a < 3; ++a) {
      n.min[a] = std::min(G.min[a], D.min[a]);
      n.max[a] = std::max(G.max[a], D.max[a]);
    }
    n.plusPetitVivant = std::min(G.plusPetitVivant, D.plusPetitVivant);
    return k;
  }

  // Never above the distance of a point of the box as the laying computes it: the same
  // sum in the same order of terms that are each no larger (rounding is monotonic).
  static double borne(const Noeud& n, const dbl::V3& q) {
    const double c[3] = {q.x, q.y, q.z};
    double e[3];
    for (size_t a = 0; a < 3; ++a) {
      e[a] = 0;
      if (c[a] < double(n.min[a])) e[a] = double(n.min[a]) - c[a];
      else if (c[a] > double(n.max[a])) e[a] = c[a] - double(n.max[a]);
    }
    return e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
  }

  // A box can still hold the answer when it is not farther, or as near with a smaller index.
  static bool peutContenir(const Noeud& n, double p_borne, double p_meilleurD, int32_t p_meilleurI) {
    if (n.vivants == 0) return false;
    return !(p_borne > p_meilleurD) && !(p_borne == p_meilleurD && n.plusPetitVivant > p_meilleurI);
  }

  void chercher(int32_t k, const dbl::V3& q, double& pv_meilleurD, int32_t& pv_meilleurI) const {
    const Noeud& n = noeuds_[size_t(k)];
    if (!peutContenir(n, borne(n, q), pv_meilleurD, pv_meilleurI)) return;
    if (n.gauche < 0) {
      for (int32_t j = n.debut; j < n.fin; ++j) {
        if (!vivant_[size_t(j)]) continue;
        const Element& e = elements_[size_t(j)];
        const double d = dbl::norm2(dbl::of(e.point) - q);
        if (d < pv_meilleurD || (d == pv_meilleurD && e.indice < pv_meilleurI)) {
          pv_meilleurD = d;
          pv_meilleurI = e.indice;
        }
      }
      return;
    }
    const Noeud& G = noeuds_[size_t(n.gauche)];
    const Noeud& D = noeuds_[size_t(n.droite)];
    const double bG = borne(G, q), bD = borne(D, q);
    const bool gaucheDabord = bG < bD || (bG == bD && G.plusPetitVivant < D.plusPetitVivant);
    chercher(gaucheDabord ? n.gauche : n.droite, q, pv_meilleurD, pv_meilleurI);
    chercher(gaucheDabord ? n.droite : n.gauche, q, pv_meilleurD, pv_meilleurI);
  }

  std::vector<Element> elements_;  // in tree order
  std::vector<Noeud> noeuds_;
  std::vector<int32_t> feuilleDe_;  // point index -> its leaf
  std::vector<int32_t> rangDe_;     // point index -> its place in elements_
  std::vector<char> vivant_;        // by place in elements_
};

}  // namespace

std::vector<int32_t> OrdreSlidesPlusProcheDabord(const std::vector<t_vect3>& p_points, const t_vect3& p_depart) {
  t_arbreSlides arbre(p_points);
  std::vector<int32_t> nonFinis;
  for (int32_t i = 0; i < int32_t(p_points.size()); ++i)
    if (!estFiniSlide(p_points[size_t(i)])) nonFinis.push_back(i);
  size_t prochainNonFini = 0;

  std::vector<int32_t> ordre;
  ordre.reserve(p_points.size());
  dbl::V3 dernier = dbl::of(p_depart);
  while (!arbre.vide()) {
    int32_t i = arbre.plusProche(dernier);
    if (i == kAucunSlide) {
      // No distance compares from a non-finite point: the first slide left is taken.
      const int32_t n = prochainNonFini < nonFinis.size() ? nonFinis[prochainNonFini] : kAucunSlide;
      if (n < arbre.plusPetitRestant()) {
        ordre.push_back(n);
        ++prochainNonFini;
        dernier = dbl::of(p_points[size_t(n)]);
        continue;
      }
      i = arbre.plusPetitRestant();
    }
    ordre.push_back(i);
    arbre.retirer(i);
    dernier = dbl::of(p_points[size_t(i)]);
  }
  for (; prochainNonFini < nonFinis.size(); ++prochainNonFini) ordre.push_back(nonFinis[prochainNonFini]);
  return ordre;
}
