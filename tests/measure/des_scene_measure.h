#pragma once
// Reads a sheet's DES text back with the rig's own reader, so the tests check the scene
// it builds (anchors, tubes, placement element) and not only the lines.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>

#include "des_compiler/ke_compiDes.h"
#include "platform/string_list.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "sail_placement/placement_registration.h"
#include "sail_placement/tri_ancrages.h"
#include "rig/rig_registration.h"
#include "scene/ancrage.h"
#include "scene/element_factory.h"
#include "scene/elt3d_complexe.h"
#include "scene/resolution_ancrage.h"

namespace des_scene_measure {

inline void EnregistrerGenresMesure() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    ElementFactory& f = TheElementFactory();
    RegisterSceneElementClasses(f);
    RegisterRigElementClasses(f);
    RegisterPlacementElementClasses(f);
  });
}

inline std::unique_ptr<t_elt3d_complexe> Compiler(const TStringList& p_lignes) {
  EnregistrerGenresMesure();
  auto racine = std::make_unique<t_elt3d_complexe>();
  racine->reassigne_scene(racine.get());
  compiler_lignes_DES(p_lignes, "", racine.get(), nullptr);
  return racine;
}

inline t_element3D* Chercher(t_elt3d_complexe& p_groupe, const std::string& p_nom) {
  for (int32_t i = 0; i < p_groupe.NbEnfants(); ++i) {
    t_element3D* e = p_groupe.Enfant(i);
    if (e->GetIdentificateur() == p_nom) return e;
    if (auto* g = dynamic_cast<t_elt3d_complexe*>(e))
      if (t_element3D* trouve = Chercher(*g, p_nom)) return trouve;
  }
  return nullptr;
}

inline ::testing::AssertionResult Proches(const t_vect3& a, const t_vect3& b, double p_tol) {
  for (int k = 0; k < 3; ++k)
    if (!(std::fabs(double(a[k]) - b[k]) <= p_tol))
      return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") vs (" << b[0]
                                           << ", " << b[1] << ", " << b[2] << ")";
  return ::testing::AssertionSuccess();
}

// The anchor of that name in the compiled scene, at the given place (1e-5).
inline ::testing::AssertionResult AncrageEn(t_elt3d_complexe& p_scene, const std::string& p_nom,
                                            const t_vect3& p_position) {
  auto* a = dynamic_cast<t_Ancrage*>(Chercher(p_scene, p_nom));
  if (!a) return ::testing::AssertionFailure() << "no anchor " << p_nom;
  return Proches(a->pAncrage().posi, p_position, 1e-5) << " for " << p_nom;
}

inline t_Mat* Tube(t_elt3d_complexe& p_scene, const std::string& p_nom) {
  return dynamic_cast<t_Mat*>(Chercher(p_scene, p_nom));
}

// An induced point of an element, in scene coordinates.
inline t_vect3 PointInduit(t_elt3d_complexe& p_scene, t_element3D* p_element, const std::string& p_nom) {
  bool resolu = false;
  return ResoudrePointAncrage(&p_scene, p_element, p_nom, resolu);
}

inline t_tri_ancrages* Placement(t_elt3d_complexe& p_scene, const std::string& p_nom) {
  return dynamic_cast<t_tri_ancrages*>(Chercher(p_scene, p_nom));
}

// No "nan" or "inf" anywhere in the text.
inline bool SansNaN(const TStringList& p_lignes) {
  for (const std::string& l : p_lignes.Lines())
    if (l.find("nan") != std::string::npos || l.find("inf") != std::string::npos) return false;
  return true;
}

// The description line of the placement element.
inline std::string LigneDescription(const TStringList& p_lignes) {
  std::string derniere;
  for (const std::string& l : p_lignes.Lines())
    if (l.rfind("description=(", 0) == 0) derniere = l;
  return derniere;
}

}  // namespace des_scene_measure
