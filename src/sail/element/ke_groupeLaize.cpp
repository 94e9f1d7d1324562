// Panel groups and their stream: Int32 count, then per name Int32 k and k UTF-16 units.

#include "sail/element/ke_groupeLaize.h"

#include <vector>

#include "foundation/stream_primitives.h"
#include "platform/streams.h"
#include "platform/text_encoding.h"

std::unique_ptr<t_liste_GroupeLaize> t_liste_GroupeLaize::LoadFromStream(TStream& p_stream,
                                                                         const t_chaine8& p_version,
                                                                         t_ReelTypeEnum p_reelType) {
  auto liste = std::make_unique<t_liste_GroupeLaize>();
  liste->Lire_stream(p_stream, p_version, p_reelType);
  return liste;
}

// Appending ignores the exact index: with two groups, index 7 creates the group at index 2. A
// negative index throws.
void t_liste_GroupeLaize::set_element(int32_t p_indice, const std::string& p_valeur) {
  if (p_indice < 0) throw EListError(ListIndexErrorText(p_indice));
  if (p_indice >= Count()) {
    add(std::make_unique<t_GroupeLaize>(t_GroupeLaize{p_valeur}));
    return;
  }
  // A slot may hold a null pointer, so it is filled before being renamed.
  if (!f_items[size_t(p_indice)]) f_items[size_t(p_indice)] = std::make_unique<t_GroupeLaize>();
  f_items[size_t(p_indice)]->nom = p_valeur;
}

void t_liste_GroupeLaize::Lire_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum) {
  if (!VersionPosterieureA("31022002", p_version)) return;
  vider();
  const int32_t n = ReadIntegerFromStream(p_stream);
  if (n <= 0) return;
  // Each name occupies at least its 4-byte length, hence the unit size given for checking the
  // count before the loop.
  CheckStreamCount(p_stream, n, 4);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t k = ReadIntegerFromStream(p_stream);
    std::u16string nom;
    // A length of zero or less still adds a group with an empty name, which keeps later groups at
    // their positions.
    if (k > 0) {
      CheckStreamCount(p_stream, k, 2);
      std::vector<uint8_t> octets(size_t(k) * 2);
      p_stream.ReadBuffer(octets.data(), int64_t(octets.size()));
      nom.resize(size_t(k));
      // The low byte comes first: E9 00 gives the unit 0x00E9.
      for (size_t j = 0; j < size_t(k); ++j) nom[j] = char16_t(octets[2 * j] | (octets[2 * j + 1] << 8));
    }
    add(std::make_unique<t_GroupeLaize>(t_GroupeLaize{Utf16ToUtf8(nom)}));
  }
}

void t_liste_GroupeLaize::ecrire_sur_stream(TStream& p_stream, const t_chaine8&, t_ReelTypeEnum) const {
  WriteIntegerToStream(p_stream, Count());
  for (const auto& groupe : f_items) {
    const std::u16string nom = groupe ? Utf8ToUtf16(groupe->nom) : std::u16string();
    // The length counts UTF-16 units, not UTF-8 bytes: "é" is two bytes in nom but is written as
    // 1. A null slot is written as length 0 so that the names still match the count.
    WriteIntegerToStream(p_stream, int32_t(nom.size()));
    for (char16_t c : nom) WriteCharToStream(p_stream, c);
  }
}
