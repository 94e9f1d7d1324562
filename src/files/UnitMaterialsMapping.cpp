/*
 * Stores the cloth name chosen for each panel of each sail as one enciphered block. Saving builds
 * the plain bytes in memory (stamp, width byte, count, then the mappings) and enciphers them
 * before anything reaches the caller's stream; loading deciphers a private copy and parses that. A
 * mapping keeps panel and cloth names in two parallel lists, and the list owns its mappings. A
 * load gathers new mappings aside and takes them over only once the last one has been read.
 */
#include "files/UnitMaterialsMapping.h"

#include <algorithm>

#include "formats/container/format_keys.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/text_encoding.h"

namespace {

// Stamps after this one carry the real-width byte.
constexpr const char* kVersionMaterialMapReel = "22092024";
constexpr int64_t kTailleShortString = 256;

// A short string holds 255 Windows-1252 characters: longer names are cut.
void ecrireNomCourtMaterialMap(TStream& p_stream, const std::string& p_nom) {
  // The length is measured in Windows-1252 bytes, not UTF-8: 200 letters "é" take 400 bytes in
  // UTF-8 but 200 here, so they are not cut.
  const std::string octets = Utf8ToCp1252(p_nom);
  if (octets.size() <= 255) {
    WriteShortStringToStream(p_stream, p_nom);
  } else {
    // Cutting the single-byte form cannot split a character, as cutting UTF-8 could.
    WriteShortStringToStream(p_stream, Cp1252ToUtf8(std::string_view(octets).substr(0, 255)));
  }
}

bool aOctetReelMaterialMap(const t_chaine8& p_version) {
  try {
    return VersionPosterieureA(kVersionMaterialMapReel, p_version);
  } catch (const EConvertError&) {
    return false;  // not a date: a foreign file, read as its bytes give
  }
}

}  // namespace

// ---- One mapping ----

void t_MaterialMapping::ajouterMapping(const std::string& p_nomPanneau, const std::string& p_nomTissu) {
  f_listeNomPanneau.Add(p_nomPanneau);
  f_listeNomTissu.Add(p_nomTissu);
}

void t_MaterialMapping::getMappingInfo(int32_t p_indice, std::string& pv_nomPanneau,
                                       std::string& pv_nomTissu) const {
  // Both lists are public and may differ in length, so the index is tested against each.
  if (p_indice < 0 || p_indice >= GetNbMapping() || p_indice >= f_listeNomTissu.Count()) return;
  pv_nomPanneau = f_listeNomPanneau[p_indice];
  pv_nomTissu = f_listeNomTissu[p_indice];
}

void t_MaterialMapping::LoadFromStream(TStream& p_stream, const t_chaine8&, t_ReelTypeEnum) {
  f_nomVoile = ReadShortStringAsStringFromStream(p_stream);
  f_listeNomPanneau.Clear();
  f_listeNomTissu.Clear();
  const int32_t nb = ReadIntegerFromStream(p_stream);
  // A pair takes two short strings, so a count of 3 needs 1536 bytes.
  CheckStreamCount(p_stream, nb, 2 * kTailleShortString);
  for (int32_t i = 0; i < nb; ++i) {
    // Two separate statements fix the reading order; as arguments of one call, the two reads could
    // run in either order and swap panel and cloth.
    std::string panneau = ReadShortStringAsStringFromStream(p_stream);
    std::string tissu = ReadShortStringAsStringFromStream(p_stream);
    ajouterMapping(panneau, tissu);
  }
}

void t_MaterialMapping::SaveToStream(TStream& p_stream, const t_chaine8&, t_ReelTypeEnum) const {
  ecrireNomCourtMaterialMap(p_stream, f_nomVoile);
  // Only complete pairs are written, so the count matches the loop.
  const int32_t nb = std::min(f_listeNomPanneau.Count(), f_listeNomTissu.Count());
  WriteIntegerToStream(p_stream, nb);
  for (int32_t i = 0; i < nb; ++i) {
    ecrireNomCourtMaterialMap(p_stream, f_listeNomPanneau[i]);
    ecrireNomCourtMaterialMap(p_stream, f_listeNomTissu[i]);
  }
}

// ---- The list ----

t_MaterialsMappingList::~t_MaterialsMappingList() { vider(); }

// Takes ownership. The pointer must not be null, since SaveToStream calls each item untested.
int32_t t_MaterialsMappingList::ajouter(std::unique_ptr<t_MaterialMapping> p_mapping) {
  f_items.push_back(std::move(p_mapping));
  return Count() - 1;
}

t_MaterialMapping* t_MaterialsMappingList::get_MaterialMapping(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  return f_items[size_t(p_indice)].get();
}

void t_MaterialsMappingList::supprimer(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= Count()) return;
  // Later mappings move down one index.
  f_items.erase(f_items.begin() + p_indice);
}

void t_MaterialsMappingList::vider() {
  while (!f_items.empty()) f_items.pop_back();
}

void t_MaterialsMappingList::SaveToStream(TStream& p_stream) const {
  const t_chaine8 version(kVersionMaterialMap);
  TMemoryStream m;
  m.WriteBuffer(version.chars.data(), 9);
  WriteByteToStream(m, uint8_t(rtSingle));
  WriteIntegerToStream(m, Count());
  for (const auto& mapping : f_items) mapping->SaveToStream(m, version, rtSingle);
  m.SetPosition(0);
  ChiffrerStream(ClesMaterialMap(), m);
  if (m.Size() > 0) p_stream.WriteBuffer(m.Memory(), m.Size());
}

void t_MaterialsMappingList::LoadFromStream(TStream& p_stream) {
  vider();
  TMemoryStream m;
  // The cipher covers the whole file, so reading ignores the caller's position.
  p_stream.SetPosition(0);
  m.SetSize(p_stream.Size());
  if (m.Size() > 0) p_stream.ReadBuffer(m.Memory(), m.Size());
  m.SetPosition(0);
  DechiffrerStream(ClesMaterialMap(), m);
  m.SetPosition(0);
  t_chaine8 version;
  m.ReadBuffer(version.chars.data(), 9);
  // The byte must be consumed although its value is unused, or the count would start one byte
  // early.
  if (aOctetReelMaterialMap(version)) ReadByteFromStream(m);  // no real in the mappings
  const int32_t nb = ReadIntegerFromStream(m);
  // The least a mapping takes is its sail name and pair count, 260 bytes.
  CheckStreamCount(m, nb, kTailleShortString + 4);
  std::vector<std::unique_ptr<t_MaterialMapping>> lus;
  lus.reserve(size_t(nb));
  for (int32_t i = 0; i < nb; ++i) {
    auto mapping = std::make_unique<t_MaterialMapping>();
    mapping->LoadFromStream(m, version, rtSingle);
    lus.push_back(std::move(mapping));
  }
  f_items = std::move(lus);
}
