#pragma once
// The base of the rig elements: a mesh element that offers named attachment points
// (induced anchorages, each with an orientation) to the elements that hang on it, shows
// each of them as a small star, and can defer its own work inside an update bracket.
//
// The anchorages follow the geometry: the builder (ConstruireMaillage) empties and
// refills them, the getters build first, and neither streams nor invalidation keep them.

#include <cstdint>
#include <string>

#include "foundation/vector_lists.h"
#include "platform/string_list.h"
#include "scene/filaire3d.h"

class t_ElementRig : public t_3dFilaire {
public:
  t_ElementRig();
  ~t_ElementRig() override;

  // ---- Fields
  int32_t f_inUpdate;                       // depth of the update bracket, never below 0
  t_liste_vect3 f_ancragesInduits;          // local frame
  t_liste_mat44 f_rotAncragesInduits;       // one orientation per anchorage
  TStringList f_NomAncragesInduits;         // one name per anchorage

  // ---- Property writers: the three lists are replaced as they are.
  void SetAncragesInduits(const t_liste_vect3& p_value) {
    f_ancragesInduits.transfererFrom(p_value);
  }
  void SetRotAncragesInduits(const t_liste_mat44& p_value) { f_rotAncragesInduits = p_value; }
  void SetNomAncragesInduits(const TStringList& p_value) { f_NomAncragesInduits = p_value; }
  bool IsInUpdate() const { return f_inUpdate > 0; }

  // ---- Non-virtual operations
  void ViderAncragesInduits();
  // The display star of one anchorage: its centre as an interior point, seven nodes
  // (centre and six tips at p_taille), three mesh lines and twelve fan facets. With
  // p_UseSpecificColor the star takes p_SpecificColor while the facets and lines that
  // had no colour yet take the element colour.
  void AjouterMaillageAncrage(const t_vect3& p_ancrage, float p_taille,
                              const t_coul4Byte& p_SpecificColor, bool p_UseSpecificColor);

  // ---- New virtual operations, in slot order
  // The three lists, the geometry built first.
  virtual t_liste_vect3& GetAncragesInduits();
  virtual t_liste_mat44& GetRotAncragesInduits();
  virtual TStringList& GetNomAncragesInduits();
  // Appends the point, its orientation and its name; returns the point.
  virtual t_vect3 AjouterAncrageInduit(const std::string& p_nom, const t_vect3& p_ancrage,
                                       const t_mat44& p_rotAncrage);
  // Nothing but the depth changes: derived elements read IsInUpdate to defer work.
  virtual void BeginUpdate();
  // An unmatched call leaves the depth at 0.
  virtual void EndUpdate();

  // ---- Overrides
  // The mesh copy, then copies of the source's three lists; the bracket is closed.
  void copie(const t_element3D& p_elt) override;
  // The element record; the anchorages come back with the geometry, not from the stream.
  void createFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                        const t_CreateNewElement& p_createElement) override;
  // The mesh entities, then one named point per anchorage in the frame
  // p_repere × position (as stored when globally positioned).
  void CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005* p_liste,
                                    bool p_onlyVisibleElems, bool p_doubleFacettes) override;

protected:
  // While true the getters answer empty lists without building: an element that is
  // building or placing itself offers no anchorage (a reference cycle would recurse).
  virtual bool AncragesInduitsMasques() const { return false; }

private:
  t_liste_vect3 f_aucunAncrage;
  t_liste_mat44 f_aucuneRotation;
  TStringList f_aucunNom;
};
