#pragma once
// The Coons definition of a sail's mould, filled from its skeleton: horizontals (foot,
// induced sections, head), verticals (luff, five inner curves, leech), the outline
// precision and the overlap values of the mould's margins.

#include <memory>

class t_courbe;
class t_skeleton;
class t_definition_surface_coons;

// Number of inner verticals between the luff and the leech, plus one.
inline constexpr int32_t kDivisionsVerticales = 6;

// The largest distance of the curve's points at i/30 (i = 1..29) from its end chord line.
float EcartMaxCorde(t_courbe& p_courbe);

// A new definition owned by the caller; curves made here are owned by it, the skeleton's
// own curves are only referenced.
std::unique_ptr<t_definition_surface_coons> ConstruireDefinitionSurfaceCoons(t_skeleton& p_skeleton);
