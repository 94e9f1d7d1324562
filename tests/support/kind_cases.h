#pragma once
// A table of block kinds for the stream tests of a folder: each kind's block written at a
// stamp and a width, its own fields after the base block, read back to the same bytes. A row
// states only its kind's sizes, the fields it reads in order and what it checks on the block
// read back; a folder's test defines BlockStream's test with VerifierFlux.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"

class t_element3D;

namespace kindcases {

// An element row's source and check for a kind TElement: the read element must be of the
// kind, then p_verifier (may be empty) sees it and the written one.
template <class TElement>
std::function<std::unique_ptr<t_element3D>()> SourceElement(std::function<std::unique_ptr<TElement>()> p_source) {
  return [s = std::move(p_source)]() -> std::unique_ptr<t_element3D> { return s(); };
}

template <class TElement>
std::function<bool(t_element3D& lu, t_element3D& source)> VerifierElement(
    std::function<void(TElement& lu, TElement& source)> p_verifier) {
  return [v = std::move(p_verifier)](t_element3D& lu, t_element3D& source) {
    auto* l = dynamic_cast<TElement*>(&lu);
    auto* s = dynamic_cast<TElement*>(&source);
    if (!l || !s) return false;
    if (v) v(*l, *s);
    return true;
  };
}

inline const char* NomLargeur(t_ReelTypeEnum p_largeur) {
  static const char* const noms[] = {"Single", "Double", "Extended"};
  return noms[int(p_largeur)];
}

struct CasFlux {
  std::string genre;
  std::vector<t_chaine8> versions;
  // Writes the whole block into p_tout and its base block into p_base.
  std::function<void(TStream& p_tout, TStream& p_base, const t_chaine8&, t_ReelTypeEnum)> ecrire;
  // The bytes of the kind's own fields.
  std::function<int64_t(int64_t p_reel)> propres;
  // Reads some own fields in order; p_base is where they start. May be empty.
  std::function<void(TStream& p_s, int64_t p_base, t_ReelTypeEnum)> champs;
  // Reads a block from p_s, checks what the kind keeps and writes it again into p_encore.
  std::function<void(TStream& p_s, TStream& p_encore, const t_chaine8&, t_ReelTypeEnum)> relire;
};

struct ParamFlux {
  CasFlux cas;
  t_ReelTypeEnum largeur;
  t_chaine8 version;
};

class BlockStream : public ::testing::TestWithParam<ParamFlux> {};

// p_source at each of p_versions and the three widths; p_verifier (may be empty) sees the read
// block and p_source.
template <class TBloc>
auto Flux(std::string p_genre, std::shared_ptr<const TBloc> p_source, std::vector<t_chaine8> p_versions,
          std::function<int64_t(int64_t p_reel)> p_propres,
          std::function<void(TStream& p_s, int64_t p_base, t_ReelTypeEnum)> p_champs,
          std::function<void(const TBloc& lu, const TBloc& source)> p_verifier) {
  CasFlux c;
  c.genre = std::move(p_genre);
  c.versions = std::move(p_versions);
  c.ecrire = [p_source](TStream& p_tout, TStream& p_base, const t_chaine8& p_version, t_ReelTypeEnum p_largeur) {
    p_source->WriteToStream(p_tout, p_version, p_largeur);
    p_source->t_pElt::WriteToStream(p_base, p_version, p_largeur);
  };
  c.propres = std::move(p_propres);
  c.champs = std::move(p_champs);
  c.relire = [p_source, v = std::move(p_verifier)](TStream& p_s, TStream& p_encore, const t_chaine8& p_version,
                                                   t_ReelTypeEnum p_largeur) {
    const TBloc lu(p_s, p_version, p_largeur);
    if (v) v(lu, *p_source);
    lu.WriteToStream(p_encore, p_version, p_largeur);
  };
  std::vector<ParamFlux> r;
  for (const t_chaine8& version : c.versions)
    for (t_ReelTypeEnum largeur : {rtSingle, rtDouble, rtExtended}) r.push_back({c, largeur, version});
  return ::testing::ValuesIn(r);
}

inline std::string NomFlux(const ::testing::TestParamInfo<ParamFlux>& p_info) {
  return NomLargeur(p_info.param.largeur) + p_info.param.version.Text();
}

inline void PrintTo(const ParamFlux& p_param, std::ostream* p_os) {
  *p_os << p_param.cas.genre << " " << NomLargeur(p_param.largeur) << " " << p_param.version.Text();
}

// The whole block, its own fields' size and the fields read in order; read back, the block
// takes every byte and writes the same bytes again.
inline void VerifierFlux(const ParamFlux& p_param) {
  const auto& [cas, largeur, version] = p_param;
  TMemoryStream s;
  TMemoryStream base;
  cas.ecrire(s, base, version, largeur);
  EXPECT_EQ(s.Size() - base.Size(), cas.propres(int64_t(ReelSize(largeur))));
  if (cas.champs) cas.champs(s, base.Size(), largeur);
  s.Seek(0, soBeginning);
  TMemoryStream encore;
  cas.relire(s, encore, version, largeur);
  EXPECT_EQ(s.Position(), s.Size());
  EXPECT_EQ(encore.Bytes(), s.Bytes());
}

}  // namespace kindcases
