#pragma once
// Stream helpers the fibre-script and fibre-mix records share.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/ke_decla.h"
#include "foundation/stream_primitives.h"

// Texts that a user may lengthen at will became long texts in the 13022025 format;
// before, they were short texts (255 characters at most).
inline constexpr const char* kVersionTextesLongsFibres = "13022025";

inline std::string LireTexteFibres(TStream& p_stream, const t_chaine8& p_version) {
  return VersionPosterieureA(kVersionTextesLongsFibres, p_version) ? Lire_chaine_stream(p_stream)
                                                                   : ReadShortStringAsStringFromStream(p_stream);
}

inline void EcrireTexteFibres(TStream& p_stream, const t_chaine8& p_version, std::string_view p_texte) {
  if (VersionPosterieureA(kVersionTextesLongsFibres, p_version)) Ecrire_chaine_sur_stream(p_stream, p_texte);
  else WriteStringAsShortStringToStream(p_stream, p_texte);
}

// Before a count of records of p_octetsMin bytes each is used; a zero size still asks
// for a byte per record, so a damaged count never loops on nothing.
inline void VerifierCompteFibres(TStream& p_stream, int32_t p_compte, int64_t p_octetsMin) {
  CheckStreamCount(p_stream, p_compte, std::max<int64_t>(1, p_octetsMin));
}
