#pragma once
// The steps the Bézier curve and the polar spline take alike on their poles: three
// nodes of (x, y) each, x the chord fraction and y the depth over the chord. Only their
// sources include this.

#include <cstdint>
#include <random>

#include "geometry/ke_courbe_bezier.h"

// A new pole with its nodes at random places in [0, 1)², appended; each curve kind draws
// from a generator of its own.
ptr_pole AjouterPoleHasard(t_listePoles& p_poles, std::minstd_rand& p_hasard);

// An Integer count, then the poles: the first two into the list's two poles (whatever
// the count says), the others appended. Returns the count; EReadError for a count the
// bytes left cannot hold.
int32_t LirePoles(TStream& p_stream, t_ReelTypeEnum p_reelType, t_listePoles& p_poles);

// The mirror of LirePoles: the count, then every pole's six reals.
void EcrirePoles(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_listePoles& p_poles);

// Every depth divided by p_facteur, the factor a new chord stretches the old one by.
void DiviserProfondeurs(t_listePoles& p_poles, float p_facteur);

// The inner poles in reverse order, each mirrored about the mid-chord and the chord
// (x to 1 − x within [0, 1], y to −y); with p_noeudsPermutes a pole's incoming and
// outgoing nodes trade places, as the run of a curve read backwards needs.
void InverserPolesInterieurs(t_listePoles& p_poles, bool p_noeudsPermutes);

// recopierValeurs of a pole curve of kind C: the source's poles when it is of the same
// kind and another curve.
template <class C>
void RecopierPoles(C& p_courbe, const t_courbe& p_source) {
  auto* source = dynamic_cast<const C*>(&p_source);
  if (!source || source == &p_courbe) return;
  p_courbe.vider();
  p_courbe.remplir(*source);
}
