#pragma once
// The field visitors every result record's walk runs through (the result sets, the
// VTK and Tecplot meshes, the numbers an FSI solver hands back): a record lists its
// fields once, in stream order, and calls the visitor with each (reading, writing) or
// with each and the matching field of a source (copying). A new field type is one
// entry here, for every record at once.
//
// A nested record (one with LoadFromStream/WriteToStream taking the stream, the version
// and the real width, or TransfererFrom) reads, writes and copies itself.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"

class TStringList;
class t_Mat_entiers;
class t_liste_Boolean;
class t_liste_entiers;
class t_liste_liste_polygone_2d;
class t_liste_liste_polygone_3d;
class t_liste_liste_reels;
class t_liste_polygone_2d;
class t_liste_reels;
class t_liste_shortInt;
class t_liste_vect2;
class t_liste_vect3;
class t_liste_vect4;
class t_liste_vect5;
class t_matrice;
class t_CST_Trimming;
template <class R>
class t_resultsList;

struct t_LecteurChampsResultat {
  TStream& s;
  const t_chaine8& v;
  t_ReelTypeEnum w;

  void operator()(float& x) const;
  void operator()(int32_t& x) const;
  void operator()(bool& x) const;
  void operator()(std::string& x) const;
  void operator()(t_vect2& x) const;
  void operator()(t_vect3& x) const;
  void operator()(t_vect4& x) const;
  void operator()(t_coulRGB& x) const;
  void operator()(TStringList& x) const;
  void operator()(t_liste_entiers& x) const;
  void operator()(t_liste_shortInt& x) const;
  // The matrix is emptied first.
  void operator()(t_Mat_entiers& x) const;
  void operator()(t_liste_vect2& x) const;
  void operator()(t_liste_vect3& x) const;
  void operator()(t_liste_vect4& x) const;
  void operator()(t_liste_vect5& x) const;
  void operator()(t_liste_Boolean& x) const;
  void operator()(t_liste_reels& x) const;
  void operator()(t_liste_liste_reels& x) const;
  void operator()(t_matrice& x) const;
  void operator()(t_liste_polygone_2d& x) const;
  void operator()(t_liste_liste_polygone_2d& x) const;
  void operator()(t_liste_liste_polygone_3d& x) const;
  template <class R>
    requires requires(R& r, TStream& s, const t_chaine8& v, t_ReelTypeEnum w) { r.LoadFromStream(s, v, w); }
  void operator()(R& x) const {
    x.LoadFromStream(s, v, w);
  }
};

struct t_EcrivainChampsResultat {
  TStream& s;
  const t_chaine8& v;
  t_ReelTypeEnum w;

  void operator()(float x) const;
  void operator()(int32_t x) const;
  void operator()(bool x) const;
  void operator()(const std::string& x) const;
  void operator()(const t_vect2& x) const;
  void operator()(const t_vect3& x) const;
  void operator()(const t_vect4& x) const;
  void operator()(const t_coulRGB& x) const;
  void operator()(const TStringList& x) const;
  void operator()(const t_liste_entiers& x) const;
  void operator()(const t_liste_shortInt& x) const;
  void operator()(const t_Mat_entiers& x) const;
  void operator()(const t_liste_vect2& x) const;
  void operator()(const t_liste_vect3& x) const;
  void operator()(const t_liste_vect4& x) const;
  void operator()(const t_liste_vect5& x) const;
  void operator()(const t_liste_Boolean& x) const;
  void operator()(const t_liste_reels& x) const;
  void operator()(const t_liste_liste_reels& x) const;
  void operator()(const t_matrice& x) const;
  void operator()(const t_liste_polygone_2d& x) const;
  void operator()(const t_liste_liste_polygone_2d& x) const;
  void operator()(const t_liste_liste_polygone_3d& x) const;
  template <class R>
    requires requires(const R& r, TStream& s, const t_chaine8& v, t_ReelTypeEnum w) { r.WriteToStream(s, v, w); }
  void operator()(const R& x) const {
    x.WriteToStream(s, v, w);
  }
};

// Sets each field to zero, false or empty; a matrix keeps its size with every value 0.
struct t_RazeurChampsResultat {
  void operator()(float& x) const { x = 0; }
  void operator()(int32_t& x) const { x = 0; }
  void operator()(bool& x) const { x = false; }
  void operator()(std::string& x) const { x.clear(); }
  void operator()(t_vect3& x) const { x = {}; }
  void operator()(TStringList& x) const;
  void operator()(t_liste_entiers& x) const;
  void operator()(t_liste_vect2& x) const;
  void operator()(t_liste_vect3& x) const;
  void operator()(t_liste_vect4& x) const;
  void operator()(t_liste_vect5& x) const;
  void operator()(t_liste_Boolean& x) const;
  void operator()(t_liste_reels& x) const;
  void operator()(t_liste_liste_reels& x) const;
  void operator()(t_matrice& x) const;
  void operator()(t_liste_polygone_2d& x) const;
  void operator()(t_liste_liste_polygone_2d& x) const;
  void operator()(t_liste_liste_polygone_3d& x) const;
  void operator()(t_CST_Trimming& x) const;
  template <class R>
  void operator()(t_resultsList<R>& x) const {
    x.vider();
  }
};

// Makes each field of the target equal to the source's: values assigned, owned lists
// refilled with copies (transfererFrom), nested records by their TransfererFrom.
struct t_CopieurChampsResultat {
  template <class T>
  void operator()(T& x, const T& p_source) const {
    if constexpr (requires { x.TransfererFrom(p_source); }) x.TransfererFrom(p_source);
    else if constexpr (requires { x.transfererFrom(p_source); }) x.transfererFrom(p_source);
    else x = p_source;
  }
};
