#include "sail/seams/glissieres_ordre.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "foundation/ke_math_double.h"

namespace {

constexpr int32_t kTailleFeuilleSlides = 8;
constexpr int32_t kAucunSlide = std::numeric_limits<int32_t>::max();

bool estFiniSlide(const t_vect3& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// A k-d tree over the finite points, halved by count (never by value, so that equal points
// still split), each node with its box, its count of points not laid yet and the smallest
// index among them (the tie rule).
class t_arbreSlides {
public:
  explicit t_arbreSlides(const std::vector<t_vect3>& p_points) : points_(p_points) {
    vivant_.assign(p_points.size(), 0);
    feuilleDe_.assign(p_points.size(), -1);
    for (int32_t i = 0; i < int32_t(p_points.size()); ++i)
      if (estFiniSlide(p_points[size_t(i)])) ordre_.push_back(i), vivant_[size_t(i)] = 1;
    if (!ordre_.empty()) construire(0, int32_t(ordre_.size()), -1);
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
    vivant_[size_t(p_i)] = 0;
    for (int32_t k = feuilleDe_[size_t(p_i)]; k >= 0; k = noeuds_[size_t(k)].parent) {
      Noeud& n = noeuds_[size_t(k)];
      --n.vivants;
      if (n.gauche < 0) {
        n.plusPetitVivant = kAucunSlide;
        for (int32_t j = n.debut; j < n.fin; ++j)
          if (vivant_[size_t(ordre_[size_t(j)])]) n.plusPetitVivant = std::min(n.plusPetitVivant, ordre_[size_t(j)]);
      } else {
        n.plusPetitVivant = std::min(noeuds_[size_t(n.gauche)].plusPetitVivant, noeuds_[size_t(n.droite)].plusPetitVivant);
      }
    }
  }

private:
  struct Noeud {
    int32_t debut = 0, fin = 0;
    int32_t gauche = -1, droite = -1, parent = -1;
    std::array<double, 3> min{}, max{};
    int32_t vivants = 0;
    int32_t plusPetitVivant = kAucunSlide;
  };

  static double coord(const t_vect3& p, int a) { return double(p[size_t(a)]); }

  int32_t construire(int32_t p_debut, int32_t p_fin, int32_t p_parent) {
    const int32_t k = int32_t(noeuds_.size());
    noeuds_.emplace_back();
    {
      Noeud& n = noeuds_.back();
      n.debut = p_debut;
      n.fin = p_fin;
      n.parent = p_parent;
      n.vivants = p_fin - p_debut;
      for (int a = 0; a < 3; ++a) {
        n.min[size_t(a)] = std::numeric_limits<double>::infinity();
        n.max[size_t(a)] = -std::numeric_limits<double>::infinity();
      }
      for (int32_t j = p_debut; j < p_fin; ++j) {
        const t_vect3& p = points_[size_t(ordre_[size_t(j)])];
        for (int a = 0; a < 3; ++a) {
          n.min[size_t(a)] = std::min(n.min[size_t(a)], coord(p, a));
          n.max[size_t(a)] = std::max(n.max[size_t(a)], coord(p, a));
        }
        n.plusPetitVivant = std::min(n.plusPetitVivant, ordre_[size_t(j)]);
      }
    }
    if (p_fin - p_debut <= kTailleFeuilleSlides) {
      for (int32_t j = p_debut; j < p_fin; ++j) feuilleDe_[size_t(ordre_[size_t(j)])] = k;
      return k;
    }
    int axe = 0;
    double etendue = -1;
    for (int a = 0; a < 3; ++a) {
      const double e = noeuds_[size_t(k)].max[size_t(a)] - noeuds_[size_t(k)].min[size_t(a)];
      if (e > etendue) etendue = e, axe = a;
    }
    const int32_t milieu = p_debut + (p_fin - p_debut) / 2;
    std::nth_element(ordre_.begin() + p_debut, ordre_.begin() + milieu, ordre_.begin() + p_fin,
                     [&](int32_t a, int32_t b) {
                       const double ca = coord(points_[size_t(a)], axe), cb = coord(points_[size_t(b)], axe);
                       return ca < cb || (ca == cb && a < b);
                     });
    const int32_t g = construire(p_debut, milieu, k);
    const int32_t d = construire(milieu, p_fin, k);
    noeuds_[size_t(k)].gauche = g;
    noeuds_[size_t(k)].droite = d;
    return k;
  }

  // Never above the distance of a point of the box as the laying computes it: the same
  // sum in the same order of terms that are each no larger (rounding is monotonic).
  static double borne(const Noeud& n, const dbl::V3& q) {
    const double c[3] = {q.x, q.y, q.z};
    double e[3];
    for (int a = 0; a < 3; ++a) {
      e[a] = 0;
      if (c[a] < n.min[size_t(a)]) e[a] = n.min[size_t(a)] - c[a];
      else if (c[a] > n.max[size_t(a)]) e[a] = c[a] - n.max[size_t(a)];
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
        const int32_t i = ordre_[size_t(j)];
        if (!vivant_[size_t(i)]) continue;
        const double d = dbl::norm2(dbl::of(points_[size_t(i)]) - q);
        if (d < pv_meilleurD || (d == pv_meilleurD && i < pv_meilleurI)) {
          pv_meilleurD = d;
          pv_meilleurI = i;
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

  const std::vector<t_vect3>& points_;
  std::vector<int32_t> ordre_;
  std::vector<Noeud> noeuds_;
  std::vector<int32_t> feuilleDe_;
  std::vector<char> vivant_;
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
