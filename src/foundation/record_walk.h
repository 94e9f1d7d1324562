#pragma once
// The two directions of a versioned record's walk: the record lists its fields once, in
// stream order, each passed by reference, and the same list runs through the reader or
// the writer, so a field cannot be written under one gate and read under another.
//
// A gate is a date that the stream's stamp must be strictly later than. With the gate
// closed the reader sets the field's absent value and the writer writes nothing:
//   if (f.present("12052015")) f.R(s.f_Largeur); else f.absent(s.f_Largeur, 0.02f);
//   f.B("18122013", s.f_Scrim, false);  // the same, for one field
// A walk that needs a direction of its own tests Flux::kLecture.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/stream_primitives.h"

struct t_LectureEnregistrement {
  static constexpr bool kLecture = true;
  TStream& stream;
  const t_chaine8& version;
  t_ReelTypeEnum reelType;

  bool present(const char* p_date) const { return VersionPosterieureA(p_date, version); }
  template <class T, class V>
  void absent(T& p_champ, const V& p_valeur) const {
    p_champ = p_valeur;
  }

  void I(int32_t& v) { v = ReadIntegerFromStream(stream); }
  // An Int32 that a larger value would make a huge allocation of: refused above p_max.
  void IMax(int32_t& v, int32_t p_max) { v = ReadIntegerAtMostFromStream(stream, p_max); }
  void B(bool& v) { v = ReadBooleanFromStream(stream); }
  void Y(uint8_t& v) { v = ReadByteFromStream(stream); }
  void R(float& v) { v = ReadReelFromStream(stream, reelType); }
  void D(double& v) { v = ReadDoubleFromStream(stream); }
  void P(t_vect2& v) { ReadVect2FromStream(stream, reelType, v); }
  void V3(t_vect3& v) { ReadVect3FromStream(stream, reelType, v); }
  void V4(t_vect4& v) { ReadVect4FromStream(stream, reelType, v); }
  // A short-string buffer (255 characters at most).
  void S(std::string& v) { v = ReadShortStringAsStringFromStream(stream); }
  // A counted long text.
  void L(std::string& v) { v = ReadStringFromStream(stream); }

  void I(const char* p_date, int32_t& v, int32_t p_absent) { present(p_date) ? I(v) : absent(v, p_absent); }
  void B(const char* p_date, bool& v, bool p_absent) { present(p_date) ? B(v) : absent(v, p_absent); }
  void R(const char* p_date, float& v, float p_absent) { present(p_date) ? R(v) : absent(v, p_absent); }

  // Members that read themselves: lists of points, values and records (stream, real
  // type, stamp), polygon lists in extended reals (stream, stamp), flag lists (stream).
  template <class M>
  void liste(M& m) { m.ReadFromStream(stream, reelType, version); }
  template <class M>
  void etendu(M& m) { m.Lire_Stream_Extended(stream, version); }
  template <class M>
  void drapeaux(M& m) { m.Lire_Stream(stream); }
  // A list of reals in the stream's width (stream, real type).
  template <class M>
  void reels(M& m) { m.Lire_Stream(stream, reelType); }

  // A count read from the stream, refused before anything is allocated when the bytes
  // left cannot hold it.
  void verifierNombre(int64_t p_nombre, int64_t p_octetsMin) { CheckStreamCount(stream, p_nombre, p_octetsMin); }
};

struct t_EcritureEnregistrement {
  static constexpr bool kLecture = false;
  TStream& stream;
  const t_chaine8& version;
  t_ReelTypeEnum reelType;

  bool present(const char* p_date) const { return VersionPosterieureA(p_date, version); }
  template <class T, class V>
  void absent(const T&, const V&) const {}

  void I(const int32_t& v) { WriteIntegerToStream(stream, v); }
  void IMax(const int32_t& v, int32_t) { WriteIntegerToStream(stream, v); }
  void B(const bool& v) { WriteBooleanToStream(stream, v); }
  void Y(const uint8_t& v) { WriteByteToStream(stream, v); }
  void R(const float& v) { WriteReelToStream(stream, reelType, v); }
  void D(const double& v) { WriteDoubleToStream(stream, v); }
  void P(const t_vect2& v) { WriteVect2ToStream(stream, reelType, v); }
  void V3(const t_vect3& v) { WriteVect3ToStream(stream, reelType, v); }
  void V4(const t_vect4& v) { WriteVect4ToStream(stream, reelType, v); }
  void S(const std::string& v) { WriteStringAsShortStringToStream(stream, v); }
  void L(const std::string& v) { WriteStringToStream(stream, v); }

  void I(const char* p_date, const int32_t& v, int32_t) {
    if (present(p_date)) I(v);
  }
  void B(const char* p_date, const bool& v, bool) {
    if (present(p_date)) B(v);
  }
  void R(const char* p_date, const float& v, float) {
    if (present(p_date)) R(v);
  }

  template <class M>
  void liste(const M& m) { m.WriteToStream(stream, reelType, version); }
  template <class M>
  void etendu(const M& m) { m.Ecrire_sur_stream_Extended(stream, version); }
  template <class M>
  void drapeaux(const M& m) { m.Ecrire_sur_stream(stream); }
  template <class M>
  void reels(const M& m) { m.Ecrire_sur_stream(stream, reelType); }

  void verifierNombre(int64_t, int64_t) {}
};
