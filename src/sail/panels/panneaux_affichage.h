#pragma once
// Panel display elements of a zone: the edge cuts shared by neighbouring facets while a
// panel mesh is refined onto the mould, and the fixed display colours.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "foundation/ke_decla.h"

// The cuts made on the edges of one mesh, keyed by the edge's two nodes as first cut;
// each holds the inner nodes from the first node to the second.
struct t_decoupagesAretes {
  std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> f_decoupes;
};

// A panel whose fabric group is missing from the sail's list.
inline constexpr t_coulRGB kCouleurPanneauSansGroupe{89, 89, 127};
inline constexpr uint8_t kAlphaPanneauSansGroupe = 204;
inline constexpr uint8_t kSpecPanneauSansGroupe = 242;
// An internal patch whose fabric group is missing.
inline constexpr t_coulRGB kCouleurPatchSansGroupe{89, 89, 89};
