#pragma once
// The material map file (".trx"): per sail, the cloth chosen for each panel. The whole
// file is enciphered under the material-map key pair; it carries no check value.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "platform/string_list.h"

class TStream;

inline constexpr const char* kVersionMaterialMap = "23092024";

class t_MaterialMapping {
public:
  std::string f_nomVoile;
  TStringList f_listeNomPanneau;
  TStringList f_listeNomTissu;

  void ajouterMapping(const std::string& p_nomPanneau, const std::string& p_nomTissu);
  int32_t GetNbMapping() const { return f_listeNomPanneau.Count(); }
  // Pair p_indice; both texts are left as they are outside the list.
  void getMappingInfo(int32_t p_indice, std::string& pv_nomPanneau, std::string& pv_nomTissu) const;

  // One mapping; the stamp and real width are not used. Names are cut to 255 characters.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void SaveToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

class t_MaterialsMappingList {
public:
  t_MaterialsMappingList() = default;
  ~t_MaterialsMappingList();
  t_MaterialsMappingList(const t_MaterialsMappingList&) = delete;
  t_MaterialsMappingList& operator=(const t_MaterialsMappingList&) = delete;

  int32_t ajouter(std::unique_ptr<t_MaterialMapping> p_mapping);
  // Nil outside the list.
  t_MaterialMapping* get_MaterialMapping(int32_t p_indice) const;
  int32_t Count() const { return int32_t(f_items.size()); }
  void supprimer(int32_t p_indice);
  // Frees all, last first.
  void vider();

  // Appends the enciphered file at the stream's position.
  void SaveToStream(TStream& p_stream) const;
  // The whole stream from position 0. Counts the bytes cannot hold raise EReadError and
  // leave the list empty.
  void LoadFromStream(TStream& p_stream);

private:
  std::vector<std::unique_ptr<t_MaterialMapping>> f_items;
};
