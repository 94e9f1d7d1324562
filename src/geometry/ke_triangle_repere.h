#pragma once
// Locating a point relative to a triangle ABC (a sail's corner triangle, a reference
// plane through three rig points) by a distance and two angles, and back; the
// construction points of a corner; and the comparison of segments and point sets.
//
// The frame of a triangle A, B, C: u = unit(B − A) along AB, n = unit(u × unit(C − A))
// its normal, w = unit(n × u) in its plane, perpendicular to AB, on C's side. Angles are
// radians.

#include <array>
#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"

using t_quatre_points3d = std::array<t_vect3, 4>;

// (α, β) of P, Q being a point of the line AB: α is how far P is turned out of the
// triangle's plane about AB (from w, positive counterclockwise about u); β the
// direction of P, once turned back into the plane, seen from B (from w, positive
// counterclockwise about n).
t_vect2 AnglesPointDansTriangle3d(const t_vect3& A, const t_vect3& B, const t_vect3& C, const t_vect3& P,
                                  const t_vect3& Q);
// The α of AnglesPointDansTriangle3d(p1, p3, p2, p5, p4): the second and third points
// and the last two come in swapped order.
float AnglePointDansTriangle3d(const t_vect3& p1, const t_vect3& p2, const t_vect3& p3, const t_vect3& p4,
                               const t_vect3& p5);
// The point at distance d from B, turned from w by γ about n and by δ out of the plane:
// mode 2 turns by −γ, any other non-zero mode by γ, both then about u by δ; mode 0
// turns by −γ, then by δ about the axis perpendicular to the turned direction and to n.
t_vect3 PointParAnglesDansTriangle3d(const t_vect3& A, const t_vect3& B, const t_vect3& C, float d, float gamma,
                                     float delta, int32_t mode);
// The (α, β) of the point that mode 2 (mode 0) places, seen from B.
t_vect2 AnglesPointDansTriangle3dMode2(const t_vect3& A, const t_vect3& B, const t_vect3& C, float d, float gamma,
                                       float delta);
t_vect2 AnglesPointDansTriangle3dMode0(const t_vect3& A, const t_vect3& B, const t_vect3& C, float d, float gamma,
                                       float delta);
// The point placed from the corner P3 at distance b: with withMidpoint, toward P2 from
// the midpoint of P1 and P3, turned by c about P1→P3 and by a about their normal;
// otherwise toward X + (|W − X|·c)·V, turned by −a about V (V a direction).
t_vect3 PointParAnglesDansTriangle3dRef(const t_vect3& P1, const t_vect3& P2, const t_vect3& P3, bool withMidpoint,
                                        float a, float b, float c, const t_vect3& V, const t_vect3& W,
                                        const t_vect3& X);

// Moves the edge AB of triangle A, B, C by dist along w. With mode 1, B moves
// perpendicular to AB toward D when an alternative is named, or is tilted about AB
// by tilt otherwise. |dist| up to 1e-6 leaves both ends.
void DecalerAreteTriangle3d(const t_vect3& A, const t_vect3& B, const t_vect3& C, const t_vect3& D, int32_t mode,
                            float dist, float tilt, const std::string& alternative, t_vect3& pv_A, t_vect3& pv_B);

// The construction points of a corner from P and Q and the reference point R: X1 at t
// from P toward Q, X2 at o back from Q, each turned by its two angles; without the
// midpoint they are then moved as an edge by DecalerAreteTriangle3d. pv_X1Initial and
// pv_X2Initial receive the points before that move, pv_Z the second point as a free
// end and pv_q the unit direction they were laid along.
void CalculerPointsTriangle3d(const t_vect3& P, const t_vect3& Q, const t_vect3& R, const t_vect3& D,
                              bool withMidpoint, const std::string& alternative, int32_t mode, float dist, float t,
                              float o, float thetaP1, float thetaP2, float thetaQ1, float thetaQ2, float m,
                              float tilt, t_vect3& pv_X1Initial, t_vect3& pv_X2Initial, t_vect3& pv_X1,
                              t_vect3& pv_X2, t_vect3& pv_Z, t_vect3& pv_q);

// Whether P2P3 is P0P1 moved straight across itself: same lengths within
// |P1 − P0|/4000, P0→P2 and P1→P3 within a degree of each other, and the midpoint of
// P0P2 abreast of the midpoint of P1P3 on the line P1P3.
bool SegmentsConfondus3d(const t_vect3& P0, const t_vect3& P1, const t_vect3& P2, const t_vect3& P3);
// Every point of R1 within p_dist (inclusive) of the point at the same place in R2.
bool QuatrePointsProches3d(const t_quatre_points3d& R1, const t_quatre_points3d& R2, float p_dist);
