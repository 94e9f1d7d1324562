#pragma once
// The plain maths routines of the geometry: vectors are passed by reference and results
// written to out-parameters (an out-parameter may be one of the inputs). Every value is
// a single; intermediates are evaluated in double and rounded once when stored.
// Conventions: the vector from A to B is B − A; the 2D cross product of a and b is
// a.x·b.y − a.y·b.x; a tolerance t accepts a difference d only when t > |d|. No routine
// raises: degenerate input gives the value documented with the routine, or a non-finite
// result. The routines are pure functions and may run on any thread.

#include <array>
#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"

// The shared point tolerance: the single nearest 1e-5, never changed at run time.
inline constexpr float eps_points = 1e-5f;
inline constexpr t_vect3 origine_3d{0.0f, 0.0f, 0.0f};
inline constexpr t_vect2 origine_2d{0.0f, 0.0f};

// ---- Vector arithmetic -------------------------------------------------------------

void somme_2d(const t_vect2& A, const t_vect2& B, t_vect2& out);
void addition_2d(const t_vect2& A, const t_vect2& B, t_vect2& out);
void somme_3d(const t_vect3& A, const t_vect3& B, t_vect3& out);
// out = B − A.
void vecteur_2pts_2d(const t_vect2& A, const t_vect2& B, t_vect2& out);
void vecteur_2pts_3d(const t_vect3& A, const t_vect3& B, t_vect3& out);
// unit(B − A) through normer_2d: (0, 0) when A = B.
void vecteur_unitaire_2pts_2d(const t_vect2& A, const t_vect2& B, t_vect2& out);
// out = k·V.
void multiplier_2d(const t_vect2& V, t_vect2& out, float k);
void mult_scalaire_2d(const t_vect2& V, t_vect2& out, float k);
void multiplier_3d(const t_vect3& V, t_vect3& out, float k);
void produit_composantes_3d(const t_vect3& A, const t_vect3& B, t_vect3& out);
// out = A + k·V.
void point_plus_vecteur_2d(const t_vect2& A, const t_vect2& V, t_vect2& out, float k);
void point_plus_vecteur_3d(const t_vect3& A, const t_vect3& V, t_vect3& out, float k);
// A := A + B.
void ajouter_a_2d(t_vect2& A, const t_vect2& B);
// (A + B)·0.5 per coordinate.
void milieu_2d(const t_vect2& A, const t_vect2& B, t_vect2& out);
void milieu_3d(const t_vect3& A, const t_vect3& B, t_vect3& out);
// The sum rounded to single, then halved through the scale routine.
void demi_somme_2d(const t_vect2& A, const t_vect2& B, t_vect2& out);
void demi_somme_3d(const t_vect3& A, const t_vect3& B, t_vect3& out);
// C + k·(milieu(A, B) − C) with k the single 0.6666667.
void centre_gravite_triangle_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C, t_vect2& out);
// P moved toward the origin by d: P − d·unit(P); P = 0 gives 0.
void raccourcir_2d(const t_vect2& P, t_vect2& out, float d);
// A quarter turn: (−y, x) counterclockwise when `gauche` is set, (y, −x) otherwise.
void perpendiculaire_2d(const t_vect2& V, bool gauche, t_vect2& out);
void produit_vectoriel_3d(const t_vect3& p, const t_vect3& q, t_vect3& out);
// p × q, or q × p when `inverse` is set.
void produit_vectoriel_oriente_3d(const t_vect3& p, const t_vect3& q, bool inverse, t_vect3& out);
float produit_scalaire_2d(const t_vect2& a, const t_vect2& b);
float produit_scalaire_3d(const t_vect3& a, const t_vect3& b);
float produit_vectoriel_2d(const t_vect2& a, const t_vect2& b);
void copier_2d(const t_vect2& src, t_vect2& out);
void vect2_vers_vect3(const t_vect2& V, t_vect3& out, float z);
// (−x, z, y): the change between the program's two 3D axis conventions.
void permuter_axes_3d(const t_vect3& V, t_vect3& out);
void echanger_entiers(int32_t& a, int32_t& b);
void echanger_octets(uint8_t& a, uint8_t& b);
void echanger_chaines(std::string& a, std::string& b);
void echanger_2d(t_vect2& a, t_vect2& b);
void echanger_3d(t_vect3& a, t_vect3& b);
// a when a > b, else b.
float max_2_reels(float a, float b);
float max_4_reels(float a, float b, float c, float d);

// ---- Lengths and distances -----------------------------------------------------------

float norme_2d(const t_vect2& V);
float norme_3d(const t_vect3& V);
float norme_carre_2d(const t_vect2& V);
float norme_carre_3d(const t_vect3& V);
// Returns the length L and, when L > 0, scales V in place by 1/L (the reciprocal rounded
// to single first); a zero vector is left unchanged.
float normer_2d(t_vect2& V);
float normer_3d(t_vect3& V);
float distance_2d(const t_vect2& A, const t_vect2& B);
float distance_3d(const t_vect3& A, const t_vect3& B);
float distance_carre_2d(const t_vect2& A, const t_vect2& B);
float distance_carre_3d(const t_vect3& A, const t_vect3& B);
// (P − A) × unit(B − A): positive when P lies right of A→B; 0 when A = B.
float distance_signee_point_droite_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B);
// (P − A)·unit(B − A): the abscissa of P's foot from A; 0 when A = B.
float abscisse_point_droite_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B);
// |unit(B − A) × (P − A)|.
float distance_point_droite_3d(const t_vect3& P, const t_vect3& A, const t_vect3& B);
// |(P − A) × d|²: the squared distance to the line (A, d) when d is unit (d is not normalised).
float distance_carre_point_droite_3d(const t_vect3& P, const t_vect3& A, const t_vect3& d);
// A + ((P − A)·d / |d|²)·d; d need not be unit but must not be zero.
void projection_point_droite_2d(const t_vect2& P, const t_vect2& A, const t_vect2& d, t_vect2& out);
void projection_point_droite_3d(const t_vect3& P, const t_vect3& A, const t_vect3& d, t_vect3& out);
// The point of segment AB nearest to P. A segment shorter than 1e-10 on every axis gives A;
// in 2D a foot outside the segment gives the nearer end, B on a tie.
void point_proche_segment_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B, t_vect2& out);
void point_proche_segment_3d(const t_vect3& P, const t_vect3& A, const t_vect3& B, t_vect3& out);
float distance_carre_point_segment_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B);
float distance_carre_point_segment_3d(const t_vect3& P, const t_vect3& A, const t_vect3& B);
// Distance between the lines (A, u) and (B, v); parallel lines give their separation.
float distance_droites_3d(const t_vect3& A, const t_vect3& u, const t_vect3& B, const t_vect3& v);
float distance_carre_droites_3d(const t_vect3& A, const t_vect3& u, const t_vect3& B,
                                const t_vect3& v);

// ---- Tolerance tests (strict) ------------------------------------------------------------

bool egaux_a_pres(float x, float y, float t);
bool reels_egaux_eps(float x, float y);
bool points_confondus_2d(const t_vect2& A, const t_vect2& B, float t);
bool points_confondus_3d(const t_vect3& A, const t_vect3& B, float t);
bool points_confondus_3d_eps(const t_vect3& A, const t_vect3& B);
bool vecteur_nul_2d(const t_vect2& V, float t);
bool vecteur_nul_3d(const t_vect3& V, float t);
bool vecteur_nul_3d_eps(const t_vect3& V);

// ---- Angles, plane rotations and projections ---------------------------------------------
// Angles are radians; signed angles are counterclockwise positive.

// Unsigned angle in [0, π]; exactly the single π/2 when the dot product is exactly 0.
float angle_vecteurs_3d(const t_vect3& p, const t_vect3& q);
// The same from a cross product c = p × q already at hand.
float angle_depuis_produit_vectoriel(const t_vect3& p, const t_vect3& q, const t_vect3& c);
// The angle of p and q, negated when (p × q)·r < 0.
float angle_signe_vecteurs_3d(const t_vect3& p, const t_vect3& q, const t_vect3& r);
// Signed angle from a to b in (−π, π]: opposite vectors give +π; 0 when either vector is
// below 1e-12 on both coordinates.
float angle_signe_vecteurs_2d(const t_vect2& a, const t_vect2& b);
// The turn at Q: the signed angle from Q − P to R − Q.
float angle_deviation_2d(const t_vect2& P, const t_vect2& Q, const t_vect2& R);
// Polar angle in [0, 2π); (0, 0) gives π.
float angle_polaire_2pi(float x, float y);
// C right of the line A→B or on it: (C − A) × (B − A) ≥ 0.
bool est_a_droite_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C);
// Signed 2D angles after projecting on the plane through the origin with unit normal n and
// taking coordinates along its unit axes e1, e2: from u to v; at P1 from P1→P2 to P1→P3;
// from AB to CD.
float angle_vecteurs_projetes(const t_vect3& n, const t_vect3& e1, const t_vect3& e2,
                              const t_vect3& u, const t_vect3& v);
float angle_sommet_projete(const t_vect3& n, const t_vect3& e1, const t_vect3& e2,
                           const t_vect3& P1, const t_vect3& P2, const t_vect3& P3);
float angle_segments_projetes(const t_vect3& n, const t_vect3& e1, const t_vect3& e2,
                              const t_vect3& A, const t_vect3& B, const t_vect3& C,
                              const t_vect3& D);
// V turned counterclockwise by θ.
void rotation_2d(const t_vect2& V, t_vect2& out, float theta);
void rotation_vect2(const t_vect2& V, t_vect2& out, float theta);
// By −θ when `inverse` is set.
void rotation_2d_sens(const t_vect2& V, bool inverse, t_vect2& out, float theta);
void rotation_autour_point_2d(const t_vect2& C, const t_vect2& P, t_vect2& out, float theta);
// x and y of V turned about the Z axis; out.z is not written.
void rotation_axe_z(const t_vect3& V, t_vect3& out, float theta);
// P turned by θ about the axis through C with unit direction a.
void rotation_autour_axe_3d(const t_vect3& C, const t_vect3& a, const t_vect3& P, float theta,
                            t_vect3& out);
// Foot of P on the plane through O with unit normal n.
void projeter_point_sur_plan(const t_vect3& O, const t_vect3& n, const t_vect3& P, t_vect3& out);
// Coordinates of P (projected on the plane) in the frame (O; u, v) of unit normal n.
void coord_plan_locale(const t_vect3& P, const t_vect3& O, const t_vect3& u, const t_vect3& v,
                       const t_vect3& n, t_vect2& out);
// Foot of P on the line AB by its slope; a vertical line (B.x = A.x) gives (A.x, P.y).
void projection_point_droite_pente_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B,
                                      t_vect2& out);
// Mirror image of P about the line through A with unit direction u.
void symetrique_point_droite_2d(const t_vect2& P, const t_vect2& A, const t_vect2& u, t_vect2& out);
// (R − O)·n ≥ 0: on the plane counts.
bool du_cote_normale_3d(const t_vect3& O, const t_vect3& n, const t_vect3& R);
// The point of A3B3 at the parameter of P2 along A2B2 (taken on x when d.x > d.y, signed,
// else on y; 0 for a zero-length A2B2).
void interpoler_segment_2d_vers_3d(const t_vect2& A2, const t_vect2& B2, const t_vect2& P2,
                                   const t_vect3& A3, const t_vect3& B3, t_vect3& out);
// Bilinear interpolation of Q00, Q10, Q01, Q11 at P in the square of origin O and size S.
void interpolation_bilineaire_2d(const t_vect2& P, const t_vect2& O, const t_vect2& S,
                                 const t_vect2& Q00, const t_vect2& Q10, const t_vect2& Q01,
                                 const t_vect2& Q11, t_vect2& out);
// Vertex B of the polyline A, B, C offset by d (left when `gauche` is set): an end vertex
// moves along the normal of its segment, an inner one to the mitre of the two offsets.
// A U-turn at B makes the mitre unbounded.
void decaler_sommet_polyligne_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C, bool gauche,
                                 bool premier, bool dernier, float d, t_vect2& out);

// ---- Triangle development, triangle solving and profile laws ------------------------------

// A 7×7 matrix of singles, row-major.
using t_mat77 = std::array<float, 49>;

// The 2D image of the 3D point R developed against the edge P→Q whose image is P′→Q′: the
// abscissa along the edge and the distance from it (written to `distance`) are kept; the
// image lies right of P′→Q′, or left when `gauche` is set.
void developper_point_sur_arete(const t_vect3& P, const t_vect3& Q, const t_vect3& R,
                                const t_vect2& P2, const t_vect2& Q2, t_vect2& image,
                                float& distance, bool gauche);
// The image of R against the edge A→B (image A′→B′), on C′'s side when R is on C's side.
void developper_point_sur_arete_oriente(const t_vect3& A, const t_vect3& B, const t_vect3& C,
                                        const t_vect3& R, const t_vect2& A2, const t_vect2& B2,
                                        const t_vect2& C2, t_vect2& image);
// The image of X developed against the strictly longest edge of P0P1P2 (P2→P0 when no edge
// is strictly longest), whose vertices have the images I0, I1, I2.
void developper_triangle(const t_vect3& P0, const t_vect3& P1, const t_vect3& P2, const t_vect3& X,
                         const t_vect2& I0, const t_vect2& I1, const t_vect2& I2, t_vect2& image);
// Area from the side lengths; 0 when the Heron product is not positive.
float aire_heron(float a, float b, float c);
float aire_triangle_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C);
float aire_triangle_3d(const t_vect3& A, const t_vect3& B, const t_vect3& C);
// The height on `base`, the distance of its foot from the end shared with side s1, and
// base − foot; a zero base gives zeros.
void hauteur_et_pied_triangle(float& h, float& foot, float& rest, float base, float s1, float s2);
// 2·aire_heron(s1, s2, s3)/base; 0 when base = 0.
float hauteur_triangle_cotes(float s1, float s2, float s3, float base);
// The third side of the triangle with sides c and b around the angle alpha, and the
// signed angles at its other two vertices.
float resoudre_triangle_2_cotes_angle(float& angleB, float& angleC, float c, float b, float alpha);
// √(b² − a²) when b > a, else 0.
float cathete(float a, float b);
// P inside ABC or on an edge; false when an edge is shorter than 1e-10 on both axes.
// When `calculer` is set, dmin receives the smallest squared distance from P to the edges,
// unless P is inside and `sauter` is set.
bool point_dans_triangle_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B, const t_vect2& C,
                            float& dmin, bool sauter, bool calculer);
// Depth at chord fraction x of the two-parabola law of maximum d at position p (0 unless
// 0 < p < 1).
float creux_parabolique_a(float x, float d, float p);
// The step between successive sampling stations at chord fraction x.
float loi_profil_pic(float x);
// The seven coefficients of the cubic curve's profile. Po is clamped to [0.001, 0.999] and
// written back.
void coefs_profil_spline_7x7(float& pv_Po, t_vect7& coefficients, t_vect5& stations, float Va,
                             float c1, float c2, float tav, float tar);
// Gaussian elimination with partial pivoting; a zero pivot gives non-finite values.
void resoudre_gauss_7x7(const t_mat77& matrix, const t_vect7& rhs, t_vect7& solution);
