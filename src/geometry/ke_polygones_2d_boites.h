#pragma once
// Boxes of runs of consecutive vertices of a 2D polygon, for the searches that pass over
// the vertices far from a position a box at a time. Built on the polygon as it stands:
// they hold only while its vertices do not change.

#include <cstddef>
#include <cstdint>
#include <vector>

class t_polygone_2d;

class t_boitesSommets2d {
public:
  // Vertices per box.
  static constexpr int32_t kTaille = 16;

  struct t_boite {
    float xMin, yMin, xMax, yMax;
  };

  // The boxes of vertices 0 to p_nb − 1 (at most the polygon's count). A box whose first
  // vertex has a NaN coordinate has NaN bounds on that axis; a NaN vertex further on is
  // left out of its box.
  void construire(const t_polygone_2d& p, int32_t p_nb);

  int32_t nbSommets() const { return f_nbSommets; }
  const std::vector<t_boite>& boites() const { return f_boites; }

  // The squared gap from (px, py) to box k, gx² + gy² with each gap the difference in
  // double to the nearer bound (0 inside): no larger than the same sum for any vertex of
  // the box, each rounding keeping the order. A NaN bound or position gives a gap of 0.
  double ecartCarre(size_t k, double px, double py) const {
    const t_boite& b = f_boites[k];
    const double gx = double(b.xMin) - px > 0 ? double(b.xMin) - px : px - double(b.xMax) > 0 ? px - double(b.xMax) : 0;
    const double gy = double(b.yMin) - py > 0 ? double(b.yMin) - py : py - double(b.yMax) > 0 ? py - double(b.yMax) : 0;
    return gx * gx + gy * gy;
  }

private:
  std::vector<t_boite> f_boites;
  int32_t f_nbSommets = 0;
};

// FindPositionPointAnguleuxPlusProche_methode_comparative of p, with boxes built on p as it
// stands (or none): the same result, the runs of vertices farther than the distance
// passed over a box at a time.
int32_t PointAnguleuxComparatifBoites(const t_polygone_2d& p, const t_boitesSommets2d* p_boites, int32_t p_idIni,
                                      float p_angleSeuilRd, float p_SeuilDistanceMax, int32_t p_NbIncr,
                                      bool p_SensEnSeRapprochant, bool p_testAvant, bool p_testApres,
                                      float p_angleSeuilMinRd);
