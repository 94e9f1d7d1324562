#pragma once
// Small scenes for the elements that hang on anchorages of other elements: a rig element
// offering named induced anchorages at given local points, placed by a translation, and
// a scene root that holds such elements (and groups of them).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ke_rotations.h"
#include "scene/element_rig.h"
#include "scene/elt3d_complexe.h"

namespace testscene {

class t_RigAncrages : public t_ElementRig {
public:
  std::vector<std::pair<std::string, t_vect3>> f_points;  // local frame
  int32_t f_constructions = 0;

  void ConstruireMaillage() override {
    ++f_constructions;
    invalider3D();
    ViderAncragesInduits();
    for (const auto& [nom, point] : f_points) AjouterAncrageInduit(nom, point, mat44_identite);
  }
  void Deplacer(const t_vect3& p_translation) {
    MatriceTranslation44(p_translation, f_position);
    invalider3D();
  }
};

// A scene root; elements added through it are in the scene once Relier has run.
class SceneAncrages {
public:
  t_elt3d_complexe racine;

  t_RigAncrages* AjouterRig(const std::string& p_nom, const t_vect3& p_translation,
                            std::vector<std::pair<std::string, t_vect3>> p_points = {},
                            t_elt3d_complexe* p_groupe = nullptr) {
    auto rig = std::make_unique<t_RigAncrages>();
    rig->f_identificateur = p_nom;
    rig->f_points = std::move(p_points);
    rig->Deplacer(p_translation);
    return Ajouter(std::move(rig), p_groupe);
  }
  // A frame group translated by p_translation.
  t_repere_cplx* AjouterGroupe(const std::string& p_nom, const t_vect3& p_translation) {
    auto groupe = std::make_unique<t_repere_cplx>();
    groupe->f_identificateur = p_nom;
    groupe->SetTranslation(p_translation);
    groupe->ReInitFromParams(false);
    return Ajouter(std::move(groupe), nullptr);
  }
  template <class T>
  T* Ajouter(std::unique_ptr<T> p_element, t_elt3d_complexe* p_groupe = nullptr) {
    T* e = p_element.get();
    (p_groupe != nullptr ? *p_groupe : racine).ajouter_element(std::move(p_element));
    Relier();
    return e;
  }
  void Relier() { racine.reassigne_scene(&racine); }
};

}  // namespace testscene
