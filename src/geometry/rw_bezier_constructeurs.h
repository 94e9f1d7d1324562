#pragma once
// Ready-made elements appended to a Bézier chain (segments, polylines, circular arcs,
// circles, DXF ellipses, arcs through three points, tangent continuations) and the
// offset of a portion of a chain. The chain given owns the new elements.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"

class t_bezier;
class t_liste_vect2;

// One straight element P0→P3 carrying the four densities.
void AjouterSegmentDroitBezier(const t_vect2& P0, const t_vect2& P3, t_bezier& p_bezier, float p_densiteP0Av,
                               float p_densiteP0Ap, float p_densiteP3Av, float p_densiteP3Ap);
// One straight element per segment; nothing below two points.
void AjouterPolyligneBezier(const t_liste_vect2& p_poly, t_bezier& p_bezier);
// The arc from p_debut counter-clockwise to p_fin about p_centre, as cubic pieces of at
// most a quarter turn (at most 11.25° with p_divisionFine). p_antiHoraire runs it from
// p_debut; otherwise it runs clockwise from p_fin. Without p_ajouter the pieces are put
// in front of the chain, in their order. The radius is that of p_debut.
void AjouterArcCercleBezier(const t_vect2& p_centre, const t_vect2& p_debut, const t_vect2& p_fin, bool p_antiHoraire,
                            bool p_ajouter, t_bezier& p_bezier, bool p_divisionFine);
// Four quarters from the leftmost point, going up; p_point only sets the radius.
void AjouterCercleBezier(const t_vect2& p_centre, const t_vect2& p_point, t_bezier& p_bezier);
// A DXF ellipse (see Ellipse3dDxf), seen from above, as straight elements.
void AjouterEllipseBezier(const t_vect2& p_centre, const t_vect2& p_finGrandAxe, const t_vect3& p_normale,
                          float p_rapport, float p_debut, float p_fin, t_bezier& p_bezier);
// Two arcs A→M and M→B, their common tangent at M parallel to AB; one straight element
// when M is (nearly) on the chord or the chord has no length.
void AjouterArcTroisPointsBezier(const t_vect2& A, const t_vect2& B, const t_vect2& M, t_bezier& p_bezier);
// A curved element from the chain end to p_point, leaving in the last element's direction.
void AjouterElementTangentBezier(const t_vect2& p_point, t_bezier& p_bezier);

// D0 + t²·(D1 − D0) with p_progressif, else D1.
float LoiProgressionQuadratique(bool p_progressif, float D1, float D0, float t);

// A new chain parallel to the portion of p_source between the point ids p_id1 and p_id2
// (joints 10·j or the ends 0 and 1; both 0 or both 1 is the whole chain). p_type 1 and 2
// offset on the left, 3 and 4 on the right; 2 and 4 take the portion the other way round
// a closed outline; other types act as 1. The distance is p_D1 (at the portion's start,
// or at its end for type 2) moving to p_D0 at the other end when p_progressif. The result
// is straight-handled, then cut at its first and last crossings with p_source (what lies
// beyond them is dropped). An empty source gives an empty chain.
std::unique_ptr<t_bezier> DecalerPortionBezier(t_bezier& p_source, int32_t p_id1, int32_t p_id2, float p_D1,
                                               int32_t p_type, bool p_progressif, float p_D0);
