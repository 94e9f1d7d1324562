#pragma once
// The two directions of the script records' walk: the same row list runs through the
// reader or the writer, each field passed by reference. A gate is a date that the
// stream's stamp must be strictly later than; the reader sets a row's absent value
// when the gate is closed, the writer writes nothing.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/stream_primitives.h"

// Variable and formula texts became Int64-counted after this date.
inline constexpr const char* kDateTextesParametresLongs = "13022025";

struct ScriptStreamReader {
  static constexpr bool kLecture = true;
  TStream& stream;
  const t_chaine8& version;
  t_ReelTypeEnum reelType;

  bool present(const char* p_date) const { return VersionPosterieureA(p_date, version); }
  template <class T, class V>
  void absent(T& p_champ, const V& p_valeur) const { p_champ = p_valeur; }

  void I(int32_t& v) { v = ReadIntegerFromStream(stream); }
  void B(bool& v) { v = ReadBooleanFromStream(stream); }
  void Y(uint8_t& v) { v = ReadByteFromStream(stream); }
  void R(float& v) { v = ReadReelFromStream(stream, reelType); }
  void P(t_vect2& v) { ReadVect2FromStream(stream, reelType, v); }
  // A short-string buffer at every stamp (names and groups).
  void S(std::string& v) { v = ReadShortStringAsStringFromStream(stream); }
  // A variable or formula text.
  void T(std::string& v) {
    v = present(kDateTextesParametresLongs) ? ReadStringFromStream(stream) : ReadShortStringAsStringFromStream(stream);
  }
  void verifierNombre(int64_t p_nombre, int64_t p_octetsMin) { CheckStreamCount(stream, p_nombre, p_octetsMin); }
};

struct ScriptStreamWriter {
  static constexpr bool kLecture = false;
  TStream& stream;
  const t_chaine8& version;
  t_ReelTypeEnum reelType;

  bool present(const char* p_date) const { return VersionPosterieureA(p_date, version); }
  template <class T, class V>
  void absent(T&, const V&) const {}

  void I(const int32_t& v) { WriteIntegerToStream(stream, v); }
  void B(const bool& v) { WriteBooleanToStream(stream, v); }
  void Y(const uint8_t& v) { WriteByteToStream(stream, v); }
  void R(const float& v) { WriteReelToStream(stream, reelType, v); }
  void P(const t_vect2& v) { WriteVect2ToStream(stream, reelType, v); }
  void S(const std::string& v) { WriteStringAsShortStringToStream(stream, v); }
  void T(const std::string& v) {
    if (present(kDateTextesParametresLongs)) WriteStringToStream(stream, v);
    else WriteStringAsShortStringToStream(stream, v);
  }
};
