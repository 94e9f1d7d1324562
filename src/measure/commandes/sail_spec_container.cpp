// Reading the library's entry container.

#include "measure/commandes/sail_spec_container.h"

#include <vector>

#include "foundation/stream_primitives.h"
#include "foundation/text_case.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_encoding.h"

namespace {

constexpr const char* kConteneurGateOctetReel = "22092024";
// The fewest bytes an index entry and a text list take: a short string and an Int64.
constexpr int64_t kConteneurMinElement = 256 + 8;

void conteneur_AllerA(TStream& p_stream, int64_t p_position) {
  // Written for positions read from the stream itself. A position equal to the size passes, which
  // is where an empty tail would start.
  if (p_position < 0 || p_position > p_stream.Size()) throw EReadError(SReadError);
  p_stream.SetPosition(p_position);
}

// The name as a short string holds it: Windows-1252, at most 255 characters.
std::string conteneur_NomCourt(const std::string& p_nom) {
  // The cut is made on Windows-1252 bytes, one per character, so it cannot split a UTF-8 sequence.
  // A name of 300 characters is compared by its first 255.
  const std::string octets = Utf8ToCp1252(p_nom);
  return Cp1252ToUtf8(std::string_view(octets).substr(0, 255));
}

t_SailSpecContainerHeader conteneur_LireEntete(TStream& p_stream) {
  // Positions in the header count from the start, so a look-up works wherever an earlier one left
  // the stream.
  p_stream.SetPosition(0);
  return ReadSailSpecContainerHeader(p_stream);
}

}  // namespace

t_SailSpecContainerHeader ReadSailSpecContainerHeader(TStream& p_stream) {
  t_SailSpecContainerHeader entete;
  p_stream.ReadBuffer(entete.version.chars.data(), int64_t(entete.version.chars.size()));
  const std::string date = entete.version.Text();
  // Exactly eight digits are required; anything else is refused before the width byte and
  // positions are read.
  if (date.size() != 8 || date.find_first_not_of("0123456789") != std::string::npos) throw EReadError(SReadError);
  if (VersionPosterieureA(kConteneurGateOctetReel, entete.version)) entete.reelType = ReadByteFromStream(p_stream);
  entete.indexPosition = ReadInt64FromStream(p_stream);
  entete.textListsPosition = ReadInt64FromStream(p_stream);
  return entete;
}

bool ReadSailSpecNamedListFromStream(const std::string& p_name, TStream& p_stream, TStringList& pv_list) {
  try {
    const t_SailSpecContainerHeader entete = conteneur_LireEntete(p_stream);
    conteneur_AllerA(p_stream, entete.textListsPosition);
    const int32_t n = ReadIntegerFromStream(p_stream);
    CheckStreamCount(p_stream, n, kConteneurMinElement);
    const std::string cherche = conteneur_NomCourt(p_name);
    for (int32_t i = 0; i < n; ++i) {
      const std::string nom = ReadShortStringAsStringFromStream(p_stream);
      if (nom == cherche) {
        // Filled locally and moved out only once complete, so an EReadError part way leaves
        // pv_list as it was.
        TStringList lignes;
        LireStringListDeStream(lignes, p_stream);
        pv_list.Lines() = std::move(lignes.Lines());
        return true;
      }
      // The lines of another list are skipped unread.
      const int64_t taille = ReadInt64FromStream(p_stream);
      if (taille > 0) {
        // Keeps the jump inside the stream before the position is moved.
        CheckStreamCount(p_stream, taille, 1);
        p_stream.SetPosition(p_stream.Position() + taille);
      }
    }
  } catch (const EReadError&) {
  }
  return false;
}

std::unique_ptr<TMemoryStream> ExtractSailSpecEntryStream(const std::string& p_name, TStream& p_stream) {
  try {
    const t_SailSpecContainerHeader entete = conteneur_LireEntete(p_stream);
    conteneur_AllerA(p_stream, entete.indexPosition);
    const int32_t n = ReadIntegerFromStream(p_stream);
    CheckStreamCount(p_stream, n, kConteneurMinElement);
    int32_t trouve = -1;
    // The loop goes on after a match because the offsets start behind the last name. Of several
    // equal names the first wins.
    for (int32_t i = 0; i < n; ++i) {
      const std::string nom = ReadShortStringAsStringFromStream(p_stream);
      if (trouve < 0 && AnsiSameText(nom, p_name)) trouve = i;
    }
    // Relies on the check of n above, which counts 264 bytes per entry: 10 entries need 2640.
    std::vector<int64_t> decalages(static_cast<size_t>(n));
    for (int64_t& d : decalages) d = ReadInt64FromStream(p_stream);
    if (trouve < 0) return nullptr;
    const int64_t base = p_stream.Position();
    const int64_t decalage = decalages[size_t(trouve)];
    // Compared by subtraction, as base + decalage could overflow on a damaged offset. With base
    // 1000 and size 5000, offsets up to 4000 pass.
    if (decalage < 0 || decalage > p_stream.Size() - base) throw EReadError(SReadError);
    p_stream.SetPosition(base + decalage);
    const int64_t taille = ReadInt64FromStream(p_stream);
    CheckStreamCount(p_stream, taille, 1);
    auto entree = std::make_unique<TMemoryStream>();
    // An entry of zero bytes skips the copy and comes back as an empty stream, distinct from the
    // null of a missing entry.
    if (taille > 0) entree->CopyFrom(p_stream, taille);
    entree->SetPosition(0);
    return entree;
  } catch (const EReadError&) {
  }
  return nullptr;
}
