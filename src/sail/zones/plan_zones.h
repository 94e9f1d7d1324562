#pragma once
// What the zone tree and the folders built on it (seams, fibres, panels) ask of the plan
// that owns a tree (t_plan_de_coupe implements it), so they never include the sail
// element's headers.

#include <cstdint>

class t_arbre_zones;
class t_liste_indice;
class t_polygone_3d;
class t_voile_zones;

// A plan of the sail (t_plan_de_coupe), as its zone tree sees it.
class t_plan_zones {
public:
  virtual ~t_plan_zones() = default;

  // The sail of the plan, nil without one. t_plan_de_coupe::parent gives the full sail.
  t_voile_zones* parent() const { return voile_zones(); }
  virtual t_voile_zones* voile_zones() const = 0;
  virtual t_arbre_zones* arbre_zones() const = 0;
  virtual int32_t Type_Plan() const = 0;
  virtual float SeuilStraightEdge() const = 0;
  virtual bool useOutlineWithNegatives() const = 0;
  virtual bool useOutlineWithMastSleeve() const = 0;
  virtual float distMouldPanelMax() const = 0;
  // How far the yarns run past each edge and past the seams.
  virtual float YarnsExtLeech() const = 0;
  virtual float YarnsExtHead() const = 0;
  virtual float YarnsExtLuff() const = 0;
  virtual float YarnsExtFoot() const = 0;
  virtual float YarnsExtSeams() const = 0;

  // The outline variants of the plan's root.
  virtual t_polygone_3d* PolygoneContourAvecNegatifLatte() = 0;
  virtual t_liste_indice* IndicesCoinsContourAvecNegatifLatte() = 0;
  virtual t_polygone_3d* PolygoneContourSansNegatifLatte() = 0;
  virtual t_liste_indice* IndicesCoinsContourSansNegatifLatte() = 0;
  virtual t_polygone_3d* PolygoneContourAvecFourreauSansNegatifLatte() = 0;
  virtual t_liste_indice* IndicesCoinsContourAvecFourreauSansNegatifLatte() = 0;

  virtual void invaliderRepresentation3d(bool p_invalider_childs) = 0;
};
