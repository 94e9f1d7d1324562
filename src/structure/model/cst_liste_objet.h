#pragma once
// The object list of a structural model: a group of CST objects and of other object
// lists. Every list knows the list at the top of its tree (the model's root list is
// its own top list).

#include <memory>
#include <string>

#include "scene/elt3d_complexe.h"

class t_CST_listeObject : public t_elt3d_complexe {
public:
  t_CST_listeObject();
  ~t_CST_listeObject() override;

  std::string source;
  std::string nomCST;
  t_CST_listeObject* topliste = nullptr;  // not owned; may be this list itself

  // Takes the object; a list added here joins this list's tree. Returns the object.
  t_element3D* AjouterCST(std::unique_ptr<t_element3D> p_objet);
  // Puts an object owned elsewhere into the list. The holder of such a list empties it
  // with viderSansDetruire before it is freed.
  void AjouterReference(t_element3D* p_objet);
  // Frees every child.
  void vider();
  // Forgets every child without freeing it.
  void viderSansDetruire();

  void InitDefaults() override;
  // The children are copied; source, nomCST and topliste stay empty.
  void copie(const t_element3D& p_elt) override;
  std::unique_ptr<t_element3D> get_copy() const override;
  // A new list in this list's scene and tree, named p_nomCST; the caller owns it.
  t_CST_listeObject* Create_CST_listeObject(const std::string& p_nomCST) override;
};

// Gives the scene the way from an object list to the group it is.
void RegisterStructureModel();
