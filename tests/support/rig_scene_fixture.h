#pragma once
// A small rig scene for the tests of the spar elements: a fixed reference element "REF"
// offering the anchorage "HOUNDS" at (0, 0, 5) with a quarter turn about z, and masts
// built from straight blocks (elliptic sections at given heights), optionally inside a
// translated group.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "scene/element_rig.h"
#include "scene/elt3d_complexe.h"

namespace testrig {

// The two points agree within tol on every coordinate; both are shown when they do not.
inline ::testing::AssertionResult Proches(const t_vect3& a, const t_vect3& b, float tol) {
  for (size_t k = 0; k < 3; ++k)
    if (!(std::fabs(a[k] - b[k]) <= tol))
      return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") vs (" << b[0]
                                           << ", " << b[1] << ", " << b[2] << "), tolerance " << tol;
  return ::testing::AssertionSuccess();
}

// p_p placed by the matrix p_m.
inline t_vect3 placer(const t_mat44& p_m, const t_vect3& p_p) {
  t_vect3 r;
  TransformerPoint44(p_m, p_p, r);
  return r;
}

// A rig element whose anchorages are given points and orientations in its own frame.
class t_RigReference : public t_ElementRig {
public:
  struct Ancrage {
    std::string nom;
    t_vect3 point;
    t_mat44 rotation;
  };
  std::vector<Ancrage> f_points;

  void ConstruireMaillage() override {
    invalider3D();
    ViderAncragesInduits();
    for (const Ancrage& a : f_points) AjouterAncrageInduit(a.nom, a.point, a.rotation);
    f_maillage_Ok = true;
  }
};

// The orientation of "HOUNDS": a quarter turn about z.
inline t_mat44 RotationHounds() {
  t_mat44 r;
  MatriceRotationAxe44({0, 0, 1}, r, float(std::numbers::pi / 2));
  return r;
}

// A straight mast block: elliptic sections of half-sizes (0.1, 0.05) at the heights.
inline std::unique_ptr<t_pMat> BlocMatDroit(const std::vector<float>& p_hauteurs, int32_t p_sousElements = 50,
                                            const std::string& p_nom = "M1") {
  auto b = std::make_unique<t_pMat>();
  b->nom = p_nom;
  for (float h : p_hauteurs) {
    b->f_sectionsTube.ajouter({0.1f, 0.05f, h});
    b->f_OffsetSectionsTube.ajouter({0, 0});
    b->f_listeRefSections.Add("");
    b->f_listePolySections.Ajouter(std::make_unique<t_polygone_2d>());  // empty: elliptic
    b->f_listeRediscretiseSections.ajouter(true);
  }
  b->f_StructureSubElemsNumber = p_sousElements;
  b->SynchroniserProprietesSections();
  return b;
}

// A scene root with "REF" placed by a translation (and a turn about z).
class SceneRig {
public:
  t_elt3d_complexe racine;
  t_RigReference* ref = nullptr;

  explicit SceneRig(const t_vect3& p_translationRef = {1, 2, 0}, float p_rotationRefZ = 0) {
    auto r = std::make_unique<t_RigReference>();
    r->f_identificateur = "REF";
    r->f_points.push_back({"HOUNDS", {0, 0, 5}, RotationHounds()});
    MatriceTransformation44({0, 0, p_rotationRefZ}, p_translationRef, 1, r->f_position);
    ref = Ajouter(std::move(r));
  }

  // A frame group translated by p_translation.
  t_repere_cplx* AjouterGroupe(const std::string& p_nom, const t_vect3& p_translation) {
    auto groupe = std::make_unique<t_repere_cplx>();
    groupe->f_identificateur = p_nom;
    groupe->SetTranslation(p_translation);
    groupe->ReInitFromParams(false);
    return Ajouter(std::move(groupe));
  }

  // A mast on the reference p_ref / p_refInterne (none when empty); named points given
  // by name and straight-mast position.
  t_Mat* AjouterMat(std::unique_ptr<t_pMat> p_bloc, const std::string& p_ref = "",
                    const std::string& p_refInterne = "",
                    const std::vector<std::pair<std::string, t_vect3>>& p_points = {},
                    t_elt3d_complexe* p_groupe = nullptr) {
    p_bloc->f_RefPt1 = p_ref;
    p_bloc->f_RefInternePt1 = p_refInterne;
    for (const auto& [nom, point] : p_points) {
      p_bloc->listeNoms.Add(nom);
      p_bloc->listePoints.ajouter(point);
    }
    auto mat = std::make_unique<t_Mat>(std::move(p_bloc));
    t_Mat* m = Ajouter(std::move(mat), p_groupe);
    m->ReInitFromParams(true);
    return m;
  }

  // The usual pair: "M1" on REF's "HOUNDS" with the named points "SPR1" (h 4) and
  // "TOP" (h 9.5); "M2" on M1's "SPR1" with "SPR2" (h 3).
  std::pair<t_Mat*, t_Mat*> AjouterM1M2() {
    t_Mat* m1 = AjouterMat(BlocMatDroit({0, 10}, 20, "M1"), "REF", "HOUNDS",
                           {{"SPR1", {0, 0, 4}}, {"TOP", {0, 0, 9.5f}}});
    t_Mat* m2 = AjouterMat(BlocMatDroit({0, 6}, 20, "M2"), "M1", "SPR1", {{"SPR2", {0, 0, 3}}});
    return {m1, m2};
  }

  template <class T>
  T* Ajouter(std::unique_ptr<T> p_element, t_elt3d_complexe* p_groupe = nullptr) {
    T* e = p_element.get();
    (p_groupe != nullptr ? *p_groupe : racine).ajouter_element(std::move(p_element));
    racine.reassigne_scene(&racine);
    return e;
  }
};

}  // namespace testrig
