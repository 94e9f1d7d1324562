#pragma once
// The fabric groups of a sail: named groups of panels cut from one cloth and shown in
// one colour. Names are the key and compare without regard to letter case.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class TStream;

struct t_groupTissu {
  std::string nom;
  std::string tissu;
  std::string nomCouleur;
  int32_t couleur = 0;  // TColor
  uint8_t couleurAlpha = 204;
  uint8_t couleurSpec = 242;
};

class t_listeGroupTissu : public t_ownedList<t_groupTissu> {
public:
  // Names are stored as short strings.
  static constexpr size_t kLongueurMaxNom = 255;

  static std::unique_ptr<t_listeGroupTissu> LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                           t_ReelTypeEnum p_reelType);
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;

  int32_t Ajouter(const t_groupTissu& p_group) { return add(std::make_unique<t_groupTissu>(p_group)); }
  t_groupTissu get_GroupTissu(int32_t p_indice) const { return *get(p_indice); }
  // An index not below the count appends.
  void set_GroupTissu(int32_t p_indice, const t_groupTissu& p_valeur);
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }

  // The first group of that name, letter case ignored (names are not trimmed); -1 when none.
  int32_t indexGroupe(const std::string& p_nomGroup) const;
  // p_root followed by as many "_" (at least one) as make a name no group has. A name that
  // would pass the short-string limit is made from the root shortened at its end.
  std::string TrouveNomGroupUnique(const std::string& p_root) const;
  // Same names, cloth and colour name once trimmed and letter case ignored, same colour values.
  bool IsEqual(int32_t p_index, const t_groupTissu& p_group) const;
};
