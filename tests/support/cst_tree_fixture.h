#pragma once
// A small structural-model tree for tests: a root list (its own top list) holding one
// sub-list, and helpers that add named, numbered objects to either list.

#include <memory>
#include <string>

#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"

namespace testsupport {

struct CSTTree {
  std::unique_ptr<t_CST_listeObject> racine = std::make_unique<t_CST_listeObject>();
  t_CST_listeObject* sousListe = nullptr;

  CSTTree() {
    racine->topliste = racine.get();
    sousListe = static_cast<t_CST_listeObject*>(
        racine->AjouterCST(std::make_unique<t_CST_listeObject>()));
  }

  // A position (or rotation) point at p_pos.
  static t_CST_PTS* PTS(t_CST_listeObject* p_liste, const std::string& p_nom, t_vect3 p_pos,
                        int32_t p_indice = -1, t_NaturePTS p_nature = NPTS_Pos) {
    auto pts = std::make_unique<t_CST_PTS>();
    if (!p_nom.empty()) pts->SetNomCST(p_nom);
    pts->Pos = p_pos;
    pts->indice = p_indice;
    pts->Nature = p_nature;
    return static_cast<t_CST_PTS*>(p_liste->AjouterCST(std::move(pts)));
  }

  // A dependent point at p_offset from p_lien.
  static t_CST_PTD* PTD(t_CST_listeObject* p_liste, const std::string& p_nom, t_element3D* p_lien,
                        t_vect3 p_offset, int32_t p_indice = -1) {
    auto ptd = std::make_unique<t_CST_PTD>();
    if (!p_nom.empty()) ptd->SetNomCST(p_nom);
    ptd->lienP = p_lien;
    ptd->f_Pos = p_offset;
    ptd->indice = p_indice;
    return static_cast<t_CST_PTD*>(p_liste->AjouterCST(std::move(ptd)));
  }

  // Any object with a nomCST and an indice (cables, beams, sections, ...).
  template <class T>
  static T* Objet(t_CST_listeObject* p_liste, const std::string& p_nom, int32_t p_indice = -1) {
    auto objet = std::make_unique<T>();
    objet->nomCST = p_nom;
    objet->indice = p_indice;
    return static_cast<T*>(p_liste->AjouterCST(std::move(objet)));
  }
};

}  // namespace testsupport
