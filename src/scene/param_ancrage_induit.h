#pragma once
// What the parameter blocks of rails and hulls keep about an anchorage they induce: its
// name, how it is placed along the support (one point, or several distributed with
// traveller positions and names) and the support's three points; and the owning list of
// such records, stored in project streams.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "foundation/scalar_lists.h"
#include "platform/string_list.h"

class TStream;

class t_param_ancrage_induit {
public:
  t_liste_reels f_listeTravelerPosition;
  TStringList f_listeTravelerNames;  // parallel to the positions
  std::string nom;                   // empty: the owning element's identifier is used
  int32_t modeAncrageInduit;         // 0: one anchorage at PtRail1; else nb distributed
  int32_t nb;
  t_vect3 PtRail1;
  t_vect3 PtRail2;
  t_vect3 PtRailInter;

  // create: the reset state.
  t_param_ancrage_induit();
  // createFromStream: one item of the list record. The stamp gates nothing.
  t_param_ancrage_induit(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // Traveller positions (Int32 count, reals), names (Int32 count, texts), nom, mode and
  // nb as Int32, then the three points.
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const;
  // Empty name, mode 0, nb 1, the points at the origin, one traveller at position 0
  // with an empty name.
  void Reinitialiser();
  void TransfererFrom(const t_param_ancrage_induit& p_param_source);

  // The first traveller position; 0 when there is none.
  float TravelerPosition() const;
  // Sets the first position, or appends it to an empty list.
  void SetTravelerPosition(float p_value);
  t_liste_reels& ListeTravelerPosition() { return f_listeTravelerPosition; }
  TStringList& ListeTravelerNames() { return f_listeTravelerNames; }
};

class t_liste_param_ancrage_induit : public t_ownedList<t_param_ancrage_induit> {
public:
  t_liste_param_ancrage_induit() = default;
  // A new list holding a copy (TransfererFrom) of every source item.
  static std::unique_ptr<t_liste_param_ancrage_induit> copie(
      const t_liste_param_ancrage_induit& p_source);

  int32_t ajouter(std::unique_ptr<t_param_ancrage_induit> p_param) {
    return add(std::move(p_param));
  }
  // Outside the list: the list's index error.
  t_param_ancrage_induit* get_param_ancrage_induit(int32_t p_indice) const { return get(p_indice); }
  void supprimer_param(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }

  // Int64 item count, then the items. The reader appends; a count the stream cannot
  // hold fails before anything is reserved, and an item cut short is not added.
  void ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                     const t_chaine8& p_version) const;

  // The anchorage names these settings publish on an element named p_nomElem: a single
  // anchorage keeps its own name, a series numbers its name (or the element's when empty).
  void AjouterNomsAncrages(const std::string& p_nomElem, TStringList& p_listeNomsAncrages) const;
};
