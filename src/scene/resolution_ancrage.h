#pragma once
// Resolving a point that hangs on another element of the scene: the element's induced
// anchorage of a given name, or its origin, carried into scene coordinates. Shared by
// the elements whose geometry spans such points.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"

class t_element3D;

// The position of the induced anchorage named p_nom in the element's list of anchorage
// names, case ignored; -1 when the element is not a rig element or has no such name.
// The element's geometry is built first when it is not up to date.
int32_t IndiceAncrageInduit(t_element3D* p_element, const std::string& p_nom);

// The anchorage p_nomInterne of p_element (its origin when the name is blank) in the
// frame of p_scene. Resolved when an element is given and, for a non-blank name, the
// element carries that anchorage. An element the scene does not place (or no scene)
// gives (0, 0, 0) and stays resolved.
t_vect3 ResoudrePointAncrage(t_element3D* p_scene, t_element3D* p_element,
                             const std::string& p_nomInterne, bool& pv_resolu);

// Marks an element as being built for as long as it lives; a build that finds its
// element already marked is a reference cycle (an element hanging on itself, or two on
// each other) and must not start again.
class ConstructionEnCours {
public:
  explicit ConstructionEnCours(bool& p_drapeau) : f_drapeau(p_drapeau), f_dejaEnCours(p_drapeau) {
    f_drapeau = true;
  }
  ~ConstructionEnCours() {
    if (!f_dejaEnCours) f_drapeau = false;
  }
  ConstructionEnCours(const ConstructionEnCours&) = delete;
  ConstructionEnCours& operator=(const ConstructionEnCours&) = delete;
  bool DejaEnCours() const { return f_dejaEnCours; }

private:
  bool& f_drapeau;
  bool f_dejaEnCours;
};
