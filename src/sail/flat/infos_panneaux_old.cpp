/*
 * Reads and writes a list of panel records as one binary block in a design stream. Reader and
 * writer share the version test and field order, so a change to one must be matched in the other,
 * or whatever follows the block is misread.
 */
#include "sail/flat/infos_panneaux_old.h"

#include "foundation/stream_primitives.h"
#include "platform/streams.h"
#include "platform/text_encoding.h"

namespace {

// The stamp after which design streams carry the old panel infos.
constexpr const char* kVersionInfosPanneauxOld = "31022002";

// The smallest record: an empty name, the number and the group.
constexpr int64_t kTailleMinRecord = 12;

// The count is in UTF-16 units of two bytes, so 3 means 6 bytes follow; zero or less gives an
// empty name and reads nothing more.
std::string lireNom(TStream& p_stream) {
  const int32_t nb = ReadIntegerFromStream(p_stream);
  if (nb <= 0) return {};
  CheckStreamCount(p_stream, nb, 2);
  std::string octets(size_t(nb) * 2, '\0');
  p_stream.ReadBuffer(octets.data(), int64_t(octets.size()));
  return Utf16LeToUtf8(octets);
}

}  // namespace

void t_liste_InfopanneauxOld::Ajouter_element(int32_t p_num, int32_t p_idGroup, const std::string& p_name) {
  add(std::make_unique<t_infoPanneauOld>(t_infoPanneauOld{p_name, p_num, p_idGroup}));
}

t_infoPanneauOld t_liste_InfopanneauxOld::get_element(int32_t p_indice) const {
  // An empty slot also yields the default record, which keeps the writer's records equal to its
  // count.
  if (p_indice < 0 || p_indice >= Count() || !f_items[size_t(p_indice)]) return t_infoPanneauOld{};
  return *f_items[size_t(p_indice)];
}

void t_liste_InfopanneauxOld::Lire_stream(TStream& p_stream, const t_chaine8& p_version,
                                          t_ReelTypeEnum /*p_reelType*/) {
  // Returning before the list is emptied leaves its present content untouched.
  if (!VersionPosterieureA(kVersionInfosPanneauxOld, p_version)) return;
  vider();
  const int32_t nb = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, nb, kTailleMinRecord);
  for (int32_t i = 0; i < nb; ++i) {
    // Separate statements fix the read order, since C++ leaves the evaluation order of call
    // arguments unspecified.
    std::string nom = lireNom(p_stream);
    const int32_t numero = ReadIntegerFromStream(p_stream);
    const int32_t idGroup = ReadIntegerFromStream(p_stream);
    Ajouter_element(numero, idGroup, nom);
  }
}

void t_liste_InfopanneauxOld::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                                t_ReelTypeEnum /*p_reelType*/) const {
  if (!VersionPosterieureA(kVersionInfosPanneauxOld, p_version)) return;
  WriteIntegerToStream(p_stream, Count());
  for (int32_t i = 0; i < Count(); ++i) {
    const t_infoPanneauOld info = get_element(i);
    const std::string unites = Utf8ToUtf16Le(info.name);
    WriteIntegerToStream(p_stream, int32_t(unites.size() / 2));
    p_stream.WriteBuffer(unites.data(), int64_t(unites.size()));
    WriteIntegerToStream(p_stream, info.numero);
    WriteIntegerToStream(p_stream, info.idGroup);
  }
}
