#pragma once
// The owning list of Bézier chains (the cuttings and tracings of a flat panel, the
// entities of a DXF drawing), with its stream form and the joining of neighbouring
// chains whose ends touch into continuous outlines.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "geometry/rw_bezier.h"

class TStream;

class t_liste_bezier : public t_ownedList<t_bezier> {
public:
  t_liste_bezier() = default;
  t_liste_bezier(const t_liste_bezier&) = delete;
  t_liste_bezier& operator=(const t_liste_bezier&) = delete;
  ~t_liste_bezier();
  // A deep copy of every chain, in order.
  static std::unique_ptr<t_liste_bezier> copie(const t_liste_bezier& p_source, bool p_copieSelection);

  // nullptr at or beyond the end of an empty list; otherwise EListError out of range.
  t_bezier* get_element(int32_t p_indice) const;
  t_bezier* element(int32_t p_indice) const { return get_element(p_indice); }
  int32_t ajouter_element(std::unique_ptr<t_bezier> p_elem) { return add(std::move(p_elem)); }
  void supprimer_element(int32_t p_indice) { remove(p_indice); }
  // Frees the chains last first.
  void vider() { clear(); }
  void SupprimerDoublons();

  // Int32 count, then each chain with its own copy of the stamp.
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  // The old chains are freed once the new count has passed the check; the chains read
  // before a failure stay in the list.
  void Lire_Stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // Joins each chain with the following ones while their ends touch (within 1e-8 on
  // each coordinate), appending or prepending them in order or reversed. Closed chains
  // and chains further down the list are left alone; the joined chain keeps the first
  // chain's layer, width, colour and selection.
  void FusionnerElementsJointifsConsecutifs();
};
