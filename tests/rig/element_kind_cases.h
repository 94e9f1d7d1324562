#pragma once
// What every rig kind does alike, one table row a kind: its element record (written at a width
// and stamp, read back through the factory, the same kind, name and bytes again), its block (its
// own fields after the base block, read back to the same bytes), its block cut short (the read
// error) and its DES block (the lines in order, read back by the keyword reader). A row adds only what
// its kind keeps beyond that.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ke_decla.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "scene/element_kinds.h"
#include "support/kind_cases.h"
#include "scene/element3d.h"

namespace rigcases {

struct CasRecord {
  t_genreElt genreElt;
  std::string genre;  // f_genre
  std::string identificateur;
  std::function<std::unique_ptr<t_element3D>()> source;
  // The read element is of the kind, then the kind's own checks on it.
  std::function<bool(t_element3D& lu, t_element3D& source)> verifier;
};

// The row of the kind TElement; p_verifier sees the read element and the written one.
template <class TElement>
CasRecord Cas(t_genreElt p_genreElt, std::string p_genre, std::string p_identificateur,
              std::function<std::unique_ptr<TElement>()> p_source,
              std::function<void(TElement& lu, TElement& source)> p_verifier = {}) {
  CasRecord c;
  c.genreElt = p_genreElt;
  c.genre = std::move(p_genre);
  c.identificateur = std::move(p_identificateur);
  c.source = kindcases::SourceElement<TElement>(std::move(p_source));
  c.verifier = kindcases::VerifierElement<TElement>(std::move(p_verifier));
  return c;
}

// A row at a real width and a version stamp.
struct ParamRecord {
  CasRecord cas;
  t_ReelTypeEnum largeur;
  t_chaine8 version;
};

class ElementRecord : public ::testing::TestWithParam<ParamRecord> {};

// The kind's row at the three widths and each of the stamps.
inline auto AuxLargeurs(const CasRecord& p_cas, const std::vector<t_chaine8>& p_versions) {
  std::vector<ParamRecord> r;
  for (const t_chaine8& version : p_versions)
    for (t_ReelTypeEnum largeur : {rtSingle, rtDouble, rtExtended}) r.push_back({p_cas, largeur, version});
  return ::testing::ValuesIn(r);
}

using kindcases::NomLargeur;

inline std::string NomRecord(const ::testing::TestParamInfo<ParamRecord>& p_info) {
  return NomLargeur(p_info.param.largeur) + p_info.param.version.Text();
}

inline void PrintTo(const ParamRecord& p_param, std::ostream* p_os) {
  *p_os << p_param.cas.genre << " " << NomLargeur(p_param.largeur) << " " << p_param.version.Text();
}

// ---- Block: the shared table of kinds' blocks

using kindcases::BlockStream;
using kindcases::Flux;
using kindcases::NomFlux;

// ---- Block cut short

// The lengths to cut the whole block at, from its length and its base block's.
using Coupes = std::function<std::vector<int64_t>(int64_t p_tout, int64_t p_base)>;

// Every length from the base block's to the whole's: a cut anywhere in the kind's own fields.
inline std::vector<int64_t> ChaqueCoupe(int64_t p_tout, int64_t p_base) {
  std::vector<int64_t> r;
  for (int64_t t = p_base; t < p_tout; ++t) r.push_back(t);
  return r;
}

struct CasCoupe {
  std::string genre;
  // Writes the whole block into p_tout and its base block into p_base.
  std::function<void(TStream& p_tout, TStream& p_base)> ecrire;
  std::function<void(TStream& p_s)> lire;
  Coupes coupes;
};

class BlockCutShort : public ::testing::TestWithParam<CasCoupe> {};

inline void PrintTo(const CasCoupe& p_cas, std::ostream* p_os) { *p_os << p_cas.genre; }

// p_bloc written at p_version and p_largeur, cut at p_coupes, read by TBloc's stream constructor.
template <class TBloc>
CasCoupe Coupe(std::string p_genre, std::shared_ptr<const TBloc> p_bloc, t_chaine8 p_version, t_ReelTypeEnum p_largeur,
               Coupes p_coupes = ChaqueCoupe) {
  CasCoupe c;
  c.genre = std::move(p_genre);
  c.ecrire = [=](TStream& p_tout, TStream& p_base) {
    p_bloc->WriteToStream(p_tout, p_version, p_largeur);
    p_bloc->t_pElt::WriteToStream(p_base, p_version, p_largeur);
  };
  c.lire = [=](TStream& p_s) { static_cast<void>(TBloc(p_s, p_version, p_largeur)); };
  c.coupes = std::move(p_coupes);
  return c;
}

// ---- DES block

using Lignes = std::vector<std::string>;

// An expected line ending in '*' stands for every line that starts with what comes before it.
inline constexpr char kDebut = '*';

struct CasDES {
  std::function<std::unique_ptr<t_element3D>()> element;
  Lignes lignes;
  // Reads the written lines back as the kind does and checks what it keeps.
  std::function<void(const Lignes& lignes)> relire;
};

class ElementDES : public ::testing::TestWithParam<CasDES> {};

inline void PrintTo(const CasDES& p_cas, std::ostream* p_os) { *p_os << p_cas.lignes.front(); }

inline Lignes LignesDES(t_element3D& p_element) {
  TStringList l;
  p_element.Ecrire_DansStringList(l, "", nullptr, false, false);
  return l.Lines();
}

// One line through p_bloc's keyword reader, as the DES reader hands it; returns the continuation
// flag, and in p_pris whether the line was taken.
template <class TBloc>
bool LireSuiteDES(TBloc& p_bloc, std::string p_ligne, bool* p_pris = nullptr) {
  bool suite = false;
  const bool pris = p_bloc.LireParamValueFromLigneFichierDES(ParametreFromMotCleDES(p_ligne), p_ligne, suite);
  if (p_pris) *p_pris = pris;
  return suite;
}

// A fresh TBloc that takes the one line p_ligne; p_suite gets the continuation flag.
template <class TBloc>
TBloc BlocDeLigneDES(const std::string& p_ligne, bool* p_suite = nullptr) {
  TBloc b;
  bool pris = false;
  const bool suite = LireSuiteDES(b, p_ligne, &pris);
  EXPECT_TRUE(pris) << p_ligne;
  if (p_suite) *p_suite = suite;
  return b;
}

// The block's lines between its brackets through the keyword reader of a fresh TBloc; each is taken.
template <class TBloc>
TBloc LireLignesDES(const Lignes& p_lignes) {
  TBloc relu;
  for (size_t i = 1; i + 1 < p_lignes.size(); ++i) {
    std::string ligne = p_lignes[i];
    bool suite = false;
    EXPECT_TRUE(relu.LireParamValueFromLigneFichierDES(ParametreFromMotCleDES(ligne), ligne, suite)) << ligne;
  }
  return relu;
}

// The block of a TElement made from a copy of p_bloc.
template <class TElement, class TBloc>
Lignes RecrireDES(const TBloc& p_bloc) {
  TElement e(std::make_unique<TBloc>(p_bloc));
  return LignesDES(e);
}

// Reads the block back and writes it again: the same lines.
template <class TElement, class TBloc>
void RelireEtRecrire(const Lignes& p_lignes) {
  EXPECT_EQ((RecrireDES<TElement, TBloc>(LireLignesDES<TBloc>(p_lignes))), p_lignes);
}

}  // namespace rigcases
