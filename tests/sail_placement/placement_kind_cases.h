#pragma once
// What every placement geometry does alike, one table row a kind: its element record (written
// at a width, read back through the factory from its kind tag, the same kind and name, no
// message), its block (its own fields after the base block, read back to the same bytes), its
// block short of its last byte (the read error) and its place in the factory's
// tables (none before registration, its block and element after); and for the geometries
// placed on a support, the support named as their one reference. A row adds only what its
// kind keeps.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/ke_decla.h"
#include "placement_fixtures.h"
#include "support/kind_cases.h"
#include "platform/streams.h"
#include "scene/element3d.h"

namespace placementcases {

struct CasRecord {
  std::string genre;  // f_genre
  std::string identificateur;
  std::function<std::unique_ptr<t_element3D>()> source;
  // The read element is of the kind, then the kind's own checks on it.
  std::function<bool(t_element3D& lu, t_element3D& source)> verifier;
};

// The row of the kind TElement; p_verifier sees the read element and the written one.
template <class TElement>
CasRecord Cas(std::string p_genre, std::string p_identificateur, std::function<std::unique_ptr<TElement>()> p_source,
              std::function<void(TElement& lu, TElement& source)> p_verifier = {}) {
  CasRecord c;
  c.genre = std::move(p_genre);
  c.identificateur = std::move(p_identificateur);
  c.source = kindcases::SourceElement<TElement>(std::move(p_source));
  c.verifier = kindcases::VerifierElement<TElement>(std::move(p_verifier));
  return c;
}

struct ParamRecord {
  CasRecord cas;
  t_ReelTypeEnum largeur;
};

class ElementRecord : public ::testing::TestWithParam<ParamRecord> {};

inline const char* NomLargeur(t_ReelTypeEnum p_largeur) {
  static const char* const noms[] = {"Single", "Double", "Extended"};
  return noms[int(p_largeur)];
}

// The kind's row at the three widths.
inline auto AuxLargeurs(const CasRecord& p_cas) {
  std::vector<ParamRecord> r;
  for (t_ReelTypeEnum largeur : {rtSingle, rtDouble, rtExtended}) r.push_back({p_cas, largeur});
  return ::testing::ValuesIn(r);
}

inline std::string NomRecord(const ::testing::TestParamInfo<ParamRecord>& p_info) {
  return NomLargeur(p_info.param.largeur);
}

inline void PrintTo(const ParamRecord& p_param, std::ostream* p_os) {
  *p_os << p_param.cas.genre << " " << NomLargeur(p_param.largeur);
}

// ---- Block: the shared table of kinds' blocks

using kindcases::BlockStream;
using kindcases::Flux;
using kindcases::NomFlux;

// ---- Block cut short

struct CasCoupe {
  std::string genre;
  t_ReelTypeEnum largeur;
  std::function<void(TStream& p_s)> ecrire;
  std::function<void(TStream& p_s)> lire;
};

class BlockCutShort : public ::testing::TestWithParam<CasCoupe> {};

inline void PrintTo(const CasCoupe& p_cas, std::ostream* p_os) {
  *p_os << p_cas.genre << " " << NomLargeur(p_cas.largeur);
}

inline std::string NomCoupe(const ::testing::TestParamInfo<CasCoupe>& p_info) {
  return NomLargeur(p_info.param.largeur);
}

// The block p_bloc makes, at the three widths, read by TBloc's stream constructor.
template <class TBloc>
auto CoupesAuxLargeurs(const std::string& p_genre, std::function<std::unique_ptr<TBloc>()> p_bloc) {
  std::vector<CasCoupe> r;
  for (t_ReelTypeEnum largeur : {rtSingle, rtDouble, rtExtended})
    r.push_back({p_genre, largeur,
                 [=](TStream& p_s) { p_bloc()->WriteToStream(p_s, placementtest::kVersion, largeur); },
                 [=](TStream& p_s) { static_cast<void>(TBloc(p_s, placementtest::kVersion, largeur)); }});
  return ::testing::ValuesIn(r);
}

// ---- Registration

struct CasEnregistrement {
  std::string nom;
  t_genreElt genreElt;
  std::function<bool(const t_pElt*)> estBloc;
  std::function<bool(const t_element3D*)> estElement;
  // A block of another kind, from which the kind builds nothing.
  std::function<std::unique_ptr<t_pElt>()> blocAutre;
};

class KindRegistration : public ::testing::TestWithParam<CasEnregistrement> {};

inline void PrintTo(const CasEnregistrement& p_cas, std::ostream* p_os) { *p_os << p_cas.nom; }

inline std::string NomEnregistrement(const ::testing::TestParamInfo<CasEnregistrement>& p_info) {
  return p_info.param.nom;
}

// The kind p_genreElt makes TBloc blocks and TElement elements and refuses a TAutre block
// (none tried with void).
template <class TBloc, class TElement, class TAutre = void>
CasEnregistrement Enregistrement(std::string p_nom, t_genreElt p_genreElt) {
  CasEnregistrement c{std::move(p_nom), p_genreElt,
                      [](const t_pElt* b) { return dynamic_cast<const TBloc*>(b) != nullptr; },
                      [](const t_element3D* e) { return dynamic_cast<const TElement*>(e) != nullptr; }, nullptr};
  if constexpr (!std::is_void_v<TAutre>) c.blocAutre = [] { return std::make_unique<TAutre>(); };
  return c;
}

// ---- The support as the one reference

struct CasSupport {
  std::string nom;
  std::function<std::unique_ptr<t_element3D>()> element;  // named, without a support
  std::function<std::string(t_element3D&)> refSupport;
};

class SupportReference : public ::testing::TestWithParam<CasSupport> {};

inline void PrintTo(const CasSupport& p_cas, std::ostream* p_os) { *p_os << p_cas.nom; }

template <class TElement>
CasSupport Support(std::string p_nom, std::function<std::unique_ptr<TElement>()> p_element,
                   std::function<std::string(TElement&)> p_refSupport) {
  return {std::move(p_nom), [e = std::move(p_element)]() -> std::unique_ptr<t_element3D> { return e(); },
          [r = std::move(p_refSupport)](t_element3D& p_e) { return r(dynamic_cast<TElement&>(p_e)); }};
}

}  // namespace placementcases
