#pragma once
// The script records' walk: the record walk of the foundation with the script texts.

#include <cstdint>
#include <string>

#include "foundation/record_walk.h"

// Variable and formula texts became Int64-counted after this date.
inline constexpr const char* kDateTextesParametresLongs = "13022025";

struct ScriptStreamReader : t_LectureEnregistrement {
  ScriptStreamReader(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
      : t_LectureEnregistrement{p_stream, p_version, p_reelType} {}
  // A variable or formula text.
  void T(std::string& v) {
    v = present(kDateTextesParametresLongs) ? ReadStringFromStream(stream) : ReadShortStringAsStringFromStream(stream);
  }
};

struct ScriptStreamWriter : t_EcritureEnregistrement {
  ScriptStreamWriter(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
      : t_EcritureEnregistrement{p_stream, p_version, p_reelType} {}
  void T(const std::string& v) {
    if (present(kDateTextesParametresLongs)) WriteStringToStream(stream, v);
    else WriteStringAsShortStringToStream(stream, v);
  }
};
