#pragma once
// A parameter block's stream record as one list of member pointers in record order, run
// by the reader and by the writer alike, so that the two cannot drift. Reals that follow
// one another go through the stream as one run of values.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

#include "foundation/ke_decla.h"
#include "foundation/stream_primitives.h"

namespace champs_flux {

template <class Bloc>
using Membre = std::variant<float Bloc::*, int32_t Bloc::*, bool Bloc::*, std::string Bloc::*>;

namespace detail {

constexpr size_t kReelsParLot = 64;

// The index just past the run of reals that starts at p_debut (at most kReelsParLot).
template <class Bloc>
size_t FinDesReels(std::span<const Membre<Bloc>> p_champs, size_t p_debut) {
  size_t fin = p_debut;
  while (fin < p_champs.size() && fin - p_debut < kReelsParLot &&
         std::holds_alternative<float Bloc::*>(p_champs[fin]))
    ++fin;
  return fin;
}

}  // namespace detail

template <class Bloc>
void LireMembre(TStream& p_stream, t_ReelTypeEnum p_reelType, const Membre<Bloc>& p_membre,
                Bloc& p_bloc) {
  std::visit(
      [&](auto membre) {
        using T = std::remove_reference_t<decltype(p_bloc.*membre)>;
        if constexpr (std::is_same_v<T, float>)
          p_bloc.*membre = ReadReelFromStream(p_stream, p_reelType);
        else if constexpr (std::is_same_v<T, int32_t>)
          p_bloc.*membre = ReadIntegerFromStream(p_stream);
        else if constexpr (std::is_same_v<T, bool>)
          p_bloc.*membre = ReadBooleanFromStream(p_stream);
        else
          p_bloc.*membre = ReadStringFromStream(p_stream);
      },
      p_membre);
}

template <class Bloc>
void EcrireMembre(TStream& p_stream, t_ReelTypeEnum p_reelType, const Membre<Bloc>& p_membre,
                  const Bloc& p_bloc) {
  std::visit(
      [&](auto membre) {
        using T = std::remove_cvref_t<decltype(p_bloc.*membre)>;
        if constexpr (std::is_same_v<T, float>)
          WriteReelToStream(p_stream, p_reelType, p_bloc.*membre);
        else if constexpr (std::is_same_v<T, int32_t>)
          WriteIntegerToStream(p_stream, p_bloc.*membre);
        else if constexpr (std::is_same_v<T, bool>)
          WriteBooleanToStream(p_stream, p_bloc.*membre);
        else
          WriteStringToStream(p_stream, p_bloc.*membre);
      },
      p_membre);
}

// One walk for both directions: single fields one by one, reals in runs. TBloc is the
// block for the reader, the const block for the writer.
template <bool Lecture, class Bloc, class TBloc>
void Parcourir(std::span<const Membre<Bloc>> p_champs, TStream& p_stream,
               t_ReelTypeEnum p_reelType, TBloc& p_bloc) {
  size_t i = 0;
  while (i < p_champs.size()) {
    const size_t fin = detail::FinDesReels(p_champs, i);
    if (fin == i) {
      if constexpr (Lecture) LireMembre(p_stream, p_reelType, p_champs[i], p_bloc);
      else EcrireMembre(p_stream, p_reelType, p_champs[i], p_bloc);
      ++i;
      continue;
    }
    float reels[detail::kReelsParLot];
    if constexpr (Lecture) ReadReelsFromStream(p_stream, p_reelType, reels, fin - i);
    for (size_t k = 0; k < fin - i; ++k) {
      auto membre = std::get<float Bloc::*>(p_champs[i + k]);
      if constexpr (Lecture) p_bloc.*membre = reels[k];
      else reels[k] = p_bloc.*membre;
    }
    if constexpr (!Lecture) WriteReelsToStream(p_stream, p_reelType, reels, fin - i);
    i = fin;
  }
}

// A stream cut short raises EReadError.
template <class Bloc>
void Lire(std::span<const Membre<Bloc>> p_champs, TStream& p_stream, t_ReelTypeEnum p_reelType,
          Bloc& p_bloc) {
  Parcourir<true, Bloc>(p_champs, p_stream, p_reelType, p_bloc);
}

template <class Bloc>
void Ecrire(std::span<const Membre<Bloc>> p_champs, TStream& p_stream, t_ReelTypeEnum p_reelType,
            const Bloc& p_bloc) {
  Parcourir<false, Bloc>(p_champs, p_stream, p_reelType, p_bloc);
}

}  // namespace champs_flux
