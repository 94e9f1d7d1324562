/*
 * Fills, empties and copies a group of CST objects and sub-lists, with topliste as the link every
 * list keeps to the top of its tree. A list created or added here takes this list's topliste as it
 * stands at that moment, so the parent's must be set first.
 */
#include "structural_model/cst_liste_objet.h"

t_CST_listeObject::t_CST_listeObject() { t_CST_listeObject::InitDefaults(); }

t_CST_listeObject::~t_CST_listeObject() = default;

void t_CST_listeObject::InitDefaults() {
  t_elt3d_complexe::InitDefaults();
  source.clear();
  nomCST.clear();
  topliste = nullptr;
}

t_element3D* t_CST_listeObject::AjouterCST(std::unique_ptr<t_element3D> p_objet) {
  if (!p_objet) return nullptr;
  // Only the added list itself is updated; lists already nested in it keep their own topliste.
  if (auto* liste = dynamic_cast<t_CST_listeObject*>(p_objet.get())) liste->topliste = topliste;
  t_element3D* objet = p_objet.get();
  ajouter_element(std::move(p_objet));
  return objet;
}

void t_CST_listeObject::AjouterReference(t_element3D* p_objet) {
  ajouter_element(std::unique_ptr<t_element3D>(p_objet));
}

void t_CST_listeObject::vider() { f_elements.vider(); }

void t_CST_listeObject::viderSansDetruire() {
  // Letting go of each pointer keeps the returned owners from deleting the objects when they are
  // destroyed.
  for (auto& objet : f_elements.vider_sans_detruire()) (void)objet.release();
}

void t_CST_listeObject::copie(const t_element3D& p_elt) {
  copierGroupe(p_elt);
  source.clear();
  nomCST.clear();
  topliste = nullptr;
}

std::unique_ptr<t_element3D> t_CST_listeObject::get_copy() const { return CopieElement(*this); }

t_CST_listeObject* t_CST_listeObject::Create_CST_listeObject(const std::string& p_nomCST) {
  auto* liste = new t_CST_listeObject();
  liste->nomCST = p_nomCST;
  liste->f_scene = f_scene;
  liste->topliste = topliste;
  return liste;
}

void RegisterStructureModel() {
  SetCSTListAsGroup([](t_CST_listeObject* p_liste) -> t_elt3d_complexe* { return p_liste; });
}
