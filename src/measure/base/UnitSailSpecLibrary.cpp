/*
 * Carries a library record as raw bytes, or composes the record of an empty library when none was
 * loaded. f_lue chooses between the two in SaveToStream: LoadFromStream sets it, Clear resets it.
 * The composed record has no field tags, so the order of the writes and their version gates are
 * the layout itself.
 */
#include "measure/base/UnitSailSpecLibrary.h"

#include "foundation/stream_primitives.h"
#include "platform/streams.h"

namespace {

// Versions that brought each field of the library record.
constexpr const char* kVersionSpecOctetReel = "22092024";
constexpr const char* kVersionSpecGroupe = "03012012";
constexpr const char* kVersionSpecNom = "31082011";
constexpr const char* kVersionSpecOptions = "26102011";
constexpr const char* kVersionSpecImages = "04012012";
constexpr const char* kVersionSpecFormatImage = "23102013";
constexpr const char* kVersionSpecExcel = "23112012";
constexpr const char* kVersionSpecMessage = "09122012";
constexpr const char* kVersionSpecTackRef = "29122016";
constexpr const char* kVersionSpecMethode = "01022017";
constexpr const char* kVersionSpecAttachments = "02112022";
constexpr const char* kVersionSpecBarberBlock = "19062023";
constexpr const char* kVersionSpecBarberRing = "24042024";

// An empty picture record: not JPEG, no bytes.
void ecrireImageVideSpec(TStream& p_stream, const t_chaine8& p_version) {
  // The leading integer exists only in versions after the gate; earlier ones start directly with
  // the byte count.
  if (VersionPosterieureA(kVersionSpecFormatImage, p_version)) WriteIntegerToStream(p_stream, 0);
  WriteInt64ToStream(p_stream, 0);
}

}  // namespace

void t_ListeSailSpec::Clear() {
  f_lue = false;
  f_octets.clear();
}

void t_ListeSailSpec::LoadFromStream(TStream& p_stream) {
  // Clearing first leaves f_lue false if the read throws, so a later save does not pass off a
  // half-read buffer as a record.
  Clear();
  const int64_t taille = p_stream.Remaining();
  f_octets.resize(size_t(taille > 0 ? taille : 0));
  if (taille > 0) p_stream.ReadBuffer(f_octets.data(), taille);
  // Set even when no byte remained: saving then writes nothing, not the record of an empty
  // library.
  f_lue = true;
}

void t_ListeSailSpec::SaveToStream(TStream& p_stream, const t_chaine8& p_version, int32_t p_groupNumber,
                                   const std::string& /*p_baseFolder*/, bool /*p_keepStored*/,
                                   t_ReelTypeEnum p_reelType) const {
  // The stored bytes carry their own stamp and layout, so p_version, p_groupNumber and p_reelType
  // have no effect on this path.
  if (f_lue) {
    if (!f_octets.empty()) p_stream.WriteBuffer(f_octets.data(), int64_t(f_octets.size()));
    return;
  }
  // True when p_version is later than p_date; the gate date goes first in the call.
  auto apres = [&](const char* p_date) { return VersionPosterieureA(p_date, p_version); };
  // The whole fixed-size character array is written, not just the text of the date.
  p_stream.WriteBuffer(p_version.chars.data(), int64_t(p_version.chars.size()));
  if (apres(kVersionSpecOctetReel)) WriteByteToStream(p_stream, uint8_t(p_reelType));
  if (apres(kVersionSpecGroupe)) WriteIntegerToStream(p_stream, p_groupNumber);
  if (apres(kVersionSpecNom)) WriteStringAsShortStringToStream(p_stream, "");
  if (apres(kVersionSpecOptions)) WriteIntegerToStream(p_stream, 0);
  WriteIntegerToStream(p_stream, 0);  // no SailSpec entry
  if (apres(kVersionSpecImages)) {
    // Logo, then background: name, picture, user-changeable flag (cleared library: false).
    for (int i = 0; i < 2; ++i) {
      WriteStringAsShortStringToStream(p_stream, "");
      ecrireImageVideSpec(p_stream, p_version);
      WriteBooleanToStream(p_stream, false);
    }
  }
  if (apres(kVersionSpecExcel)) {
    WriteStringAsShortStringToStream(p_stream, "");
    WriteInt64ToStream(p_stream, 0);
  }
  if (apres(kVersionSpecMessage)) WriteStringAsShortStringToStream(p_stream, "");
  if (apres(kVersionSpecTackRef)) WriteIntegerToStream(p_stream, -1);
  if (apres(kVersionSpecMethode)) WriteIntegerToStream(p_stream, -1);
  if (apres(kVersionSpecAttachments)) WriteIntegerToStream(p_stream, -1);
  if (apres(kVersionSpecBarberBlock)) WriteIntegerToStream(p_stream, 0);
  if (apres(kVersionSpecBarberRing)) WriteIntegerToStream(p_stream, 0);
}
