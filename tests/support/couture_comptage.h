#pragma once
// A seam kind for the tests of the rebuilds: it counts its re-fits (slot 5) and its
// rebuilds from constraints (slot 6) and does nothing else there. Its polyline on the
// surface is the one given, when one is given; it has no curve, so its ends are the
// stored ones.

#include <initializer_list>
#include <memory>
#include <vector>

#include "geometry/ke_polygones_3d.h"
#include "sail/seams/couture.h"

namespace testsupport {

class CoutureComptage : public t_couture {
public:
  explicit CoutureComptage(t_arbre_zones* p_parent = nullptr, t_TypeCouture p_type = H_Null) {
    f_parent = p_parent;
    f_TypeCouture = p_type;
  }
  bool reconstruireCouture(t_contour_zone*) override {
    ++nbReconstruire;
    return true;
  }
  bool reconstruireCoutureSelonContraintes(t_contour_zone*) override {
    ++nbSelonContraintes;
    return true;
  }
  void CalculerPolygone3d() override {
    f_polygone3d = std::make_unique<t_polygone_3d>();
    for (const t_vect3& p : polyligne) f_polygone3d->ajouter(p);
    f_polygone3d_Ok = true;
  }
  // A zone seam from p_debut on outline segment p_ip1 to p_fin on segment p_ip2 along
  // the given polyline.
  void Poser(const t_vect3& p_debut, int32_t p_ip1, const t_vect3& p_fin, int32_t p_ip2,
             std::initializer_list<t_vect3> p_polyligne) {
    f_pointDeb = p_debut;
    f_pointFin = p_fin;
    f_ip1 = p_ip1;
    f_ip2 = p_ip2;
    polyligne.assign(p_polyligne.begin(), p_polyligne.end());
    invaliderCouture();
  }

  int nbReconstruire = 0;
  int nbSelonContraintes = 0;
  std::vector<t_vect3> polyligne;
};

}  // namespace testsupport
