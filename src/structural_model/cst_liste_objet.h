#pragma once
// The object list of a structural model: a group of CST objects and of other object
// lists. Every list knows the list at the top of its tree (the model's root list is
// its own top list).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/elt3d_complexe.h"

class t_CST_PT;
class t_CST_PTD;
class t_CST_PTS;
class t_CST_TFL;
class t_CST_TIS;
class t_CST_SCM;
class t_CST_PhysicalBeam;
class t_CST_SFT;
class t_CST_PRL;
class t_CST_RLS;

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

  // ---- Searches (cst_recherches.cpp). With p_depuisTop the search runs on topliste
  // instead. The list's own children come first; with p_recurse the sub-lists follow in
  // order (single-result searches only while nothing is found). Names ignore letter case.

  t_CST_PTD* RecherchePTDByIdent(const std::string& p_nom, bool p_recurse, bool p_depuisTop);
  // A PTD or a position PTS, point-name comments ignored; with the prefix flag the name
  // "qel_" + p_nom matches too.
  t_CST_PT* RecherchePTDPTSByIdent(const std::string& p_nom, bool p_recurse, bool p_depuisTop,
                                   bool p_RechercheAussiAvecPrefixeQel);
  // With p_listeIndexeeSurIndice the child at position p_indice is tried first; that
  // flag holds for this list only.
  t_CST_PT* RecherchePTDPTSByIndice(int32_t p_indice, bool p_recurse, bool p_depuisTop,
                                    bool p_listeIndexeeSurIndice);
  t_CST_PTS* RecherchePTSByIndice(int32_t p_indice, bool p_recurse, bool p_depuisTop);
  t_CST_TFL* RechercheTFLByIndice(int32_t p_indice, bool p_recurse, bool p_depuisTop);
  t_CST_TIS* RechercheTISByIndice(int32_t p_indice, bool p_recurse, bool p_depuisTop);
  t_CST_SCM* RechercheSCMByIndice(int32_t p_indice, bool p_recurse, bool p_depuisTop);
  // The first physical beam at all for an empty name.
  t_CST_PhysicalBeam* RecherchePhysicalBeamByIdent(const std::string& p_nom, bool p_recurse,
                                                   bool p_depuisTop);
  // Names listing others hold them between double quotes: "x" or "qel_x" matches x.
  t_CST_SFT* RechercheSFTByIdent(const std::string& p_nom, bool p_recurse, bool p_depuisTop);
  void RecherchePRLByIdent(const std::string& p_nom, bool p_recurse, bool p_depuisTop,
                           std::vector<t_CST_PRL*>& pv_resultat);
  // Every polyline beam for an empty name.
  void RechercheRLSByIdent(const std::string& p_nom, bool p_recurse, bool p_depuisTop,
                           std::vector<t_CST_RLS*>& pv_resultat);
  t_element3D* RechercheRLSorBLSEGByIdent(const std::string& p_nom, bool p_recurse,
                                          bool p_depuisTop);
  // The point strictly nearer (squared) than pv_distCarreMin, which is lowered to it;
  // pv_PTSRot is its rotation point. Sub-lists keep the distance reached.
  t_CST_PT* RecherchePTDPTSPosPlusProche(const t_vect3& p_position, float& pv_distCarreMin,
                                         bool p_recurse, bool p_depuisTop,
                                         t_CST_PTS*& pv_PTSRot);
};

// Gives the scene the way from an object list to the group it is.
void RegisterStructureModel();
