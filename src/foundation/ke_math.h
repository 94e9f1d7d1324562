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
#include <functional>
#include <string>
#include <string_view>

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

// ---- Intersections, circles and arcs ---------------------------------------------------------
// Each routine reports its degenerate cases in its own sense, stated with it.

// The line (P, D) against segment AB. code 3: parallel (D × AB exactly 0), nothing else
// written. Otherwise X is the crossing, tD its parameter along D and tAB along AB (0 at A,
// 1 at B); code 1 when −1e-5 ≤ tAB ≤ 1.00001, 2 beyond B, 0 before A.
void intersection_droite_segment_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B,
                                    const t_vect2& D, t_vect2& X, int32_t& code, float& tD,
                                    float& tAB);
// Two lines (point, direction). False when u and v are equal within 1e-5; parallel lines
// (|u × v| ≤ 1e-8) meet only at a shared end of A→A+u and B→B+v.
bool intersection_droites_vect_2d(const t_vect2& A, const t_vect2& u, const t_vect2& B,
                                  const t_vect2& v, t_vect2& X);
// Two segments A→A+u and B→B+v, ends included; parallel ones meet only at a shared end.
bool intersection_segments_vect_2d(const t_vect2& A, const t_vect2& u, const t_vect2& B,
                                   const t_vect2& v, t_vect2& X);
// Segments AB and CD by slopes (vertical below 1e-8), ranges inclusive; collinear
// overlapping segments give the middle of the overlap.
bool intersection_segments_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C,
                              const t_vect2& D, t_vect2& X);
// The same cases for the lines through AB and CD (two vertical segments keep their test).
bool intersection_segments_2dV2(const t_vect2& A, const t_vect2& B, const t_vect2& C,
                                const t_vect2& D, t_vect2& X);
// The line (A, u) against a circle; X1 has the smaller parameter along u.
bool intersection_droite_cercle_2d(const t_vect2& centre, const t_vect2& A, const t_vect2& u,
                                   float r, t_vect2& X1, t_vect2& X2);
// Two circles: XL left of C1→C2, XR right; touching circles count, a circle inside the
// other gives the foot twice.
bool intersection_cercles_2d(const t_vect2& C1, const t_vect2& C2, t_vect2& XL, float r1, float r2,
                             t_vect2& XR);
// Whether segment AB comes within the circle (P, r), keeping a margin m.
bool cercle_atteint_segment_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B, float r,
                               float m);
// Line L1→L2 against the plane through Q spanned by U and V. found is false (t = 0,
// X = 0) when the line is parallel; t is 0 at L1 and 1 at L2.
void intersection_droite_plan_3d(const t_vect3& Q, const t_vect3& U, const t_vect3& V,
                                 const t_vect3& L1, const t_vect3& L2, bool& found, t_vect3& X,
                                 float& t);
// Line (P, d) against A·x + B·y + C·z + D = 0: parallel (and X = origine_3d) when the
// denominator is exactly 0.
void intersection_droite_plan_coefs(const t_vect3& P, const t_vect3& d, bool& parallel, float A,
                                    float B, float C, float D, t_vect3& X);
void intersection_2pts_plan_coefs(const t_vect3& L1, const t_vect3& L2, bool& parallel, float A,
                                  float B, float C, float D, t_vect3& X);
// Line L1→L2 against the plane through Q spanned by U and V: failed, with nothing else
// written, when U and V are shorter than eps_points or their angle's sine is below it.
void intersection_droite_plan_2_vecteurs(const t_vect3& L1, const t_vect3& L2, const t_vect3& Q,
                                         const t_vect3& U, const t_vect3& V, bool& failed,
                                         t_vect3& X);
void intersection_droite_plan_normale(const t_vect3& L1, const t_vect3& L2, const t_vect3& Q,
                                      const t_vect3& n, bool& parallel, t_vect3& X);
// The line common to the planes (P1, N1) and (P2, N2): a point X0 and the direction N1 × N2.
void intersection_plans(const t_vect3& P1, const t_vect3& N1, const t_vect3& P2, const t_vect3& N2,
                        t_vect3& X0, t_vect3& d);
// The circle where two spheres meet: its centre, unit axis C1→C2 and radius.
bool intersection_spheres(const t_vect3& C1, const t_vect3& C2, t_vect3& centre, float r1, float r2,
                          t_vect3& axis, float& radius);
// The circle (centre C, plane normal n, radius r) against the plane (Q, m).
bool intersection_cercle_plan_3d(const t_vect3& C, const t_vect3& n, const t_vect3& Q, float r,
                                 const t_vect3& m, t_vect3& X1, t_vect3& X2);
// Closest points of segments AB and CD with their parameters s (on AB) and t (on CD).
// False for parallel segments (nothing written) or, with the points still written, when a
// parameter falls outside [0, 1]. A segment shorter than 1e-10 reduces to its first end.
bool perpendiculaire_commune_segments_3d(const t_vect3& A, const t_vect3& B, const t_vect3& C,
                                         const t_vect3& D, t_vect3& PAB, t_vect3& PCD, float& s,
                                         float& t);
// The same with AB taken as a whole line: only t is range-tested.
bool perpendiculaire_commune_segments_3dV2(const t_vect3& A, const t_vect3& B, const t_vect3& C,
                                           const t_vect3& D, t_vect3& PAB, t_vect3& PCD,
                                           float& s, float& t);
// The circle through three points. When P1P2 and P2P3 are both horizontal the centre is
// left as it was.
void cercle_3_points_2d(const t_vect2& P1, const t_vect2& P2, const t_vect2& P3, t_vect2& centre,
                        float& radius);
// failed, with nothing else written, when AB or BC is shorter than 1e-10. Collinear points
// are not detected.
void cercle_3_points_3d(const t_vect3& A, const t_vect3& B, const t_vect3& C, t_vect3& centre,
                        float& radius, t_vect3& normal, bool& failed);
// Point i of n along the arc of radius |R| from P to Q, the centre right of P→Q for R > 0
// and left for R < 0; ccw set sweeps counterclockwise, clear clockwise. A radius not larger
// than half the chord gives the half circle, swept +π (ccw) or −π.
void point_arc_2_points_rayon(const t_vect2& P, const t_vect2& Q, int32_t n, float R, int32_t i,
                              bool ccw, t_vect2& X);
// The point at polar angle theta of the origin-centred ellipse of semi-axes a (x) and b (y).
void point_ellipse_angle(t_vect2& X, float a, float b, float theta);
// −1 when x < 0, else +1.
float signe_reel(float x);

// ---- Expression evaluator, equation solver, rectangle clipping and scalar helpers ----------

// The value of an arithmetic expression typed by a user: + − * / with the usual
// precedence, parentheses, unary signs and unsigned decimal numbers ("." separator,
// whatever the locale or the number format settings); blanks are skipped everywhere. There
// are no errors: evaluation stops at the first character that continues nothing and
// returns what was computed so far ("2x3" gives 2, "abc" 0, a missing ")" is accepted).
// A division by zero gives an infinity.
float EvaluerExpression(std::string_view text);

// Finds x with f(x) = target. With bracketGiven, x0 and step are the two ends of the
// bracket (not checked); otherwise the bracket is searched from x0 by steps of `step`,
// turning back when the first step moves away from the target (at most maxIter steps;
// with slopeStop, a change of slope ends the search). The bracket is then refined by
// halving or regula falsi until |f(x) − target| < tolerance, an exact hit, maxIter
// iterations or a bracket that no longer shrinks. With processMessages set the platform's
// messages are processed between evaluations; *pStop (when given) set to 1 stops the run.
// Returns the last x evaluated (x0 when no bracket was found); failed is 0 or 1,
// iterations the number of refinements and reached = f(result).
float resoudre_equation_fonction(bool bracketGiven, bool regulaFalsi, int32_t maxIter,
                                 const std::function<float(float)>& f, float target,
                                 float tolerance, float x0, float step, int32_t& failed,
                                 int32_t& iterations, float& reached, int32_t* pStop,
                                 bool processMessages, bool slopeStop);
float resoudre_equation(bool bracketGiven, bool regulaFalsi, int32_t maxIter,
                        const std::function<float(float)>& f, float target, float tolerance,
                        float x0, float step, int32_t& failed, int32_t& iterations, int32_t* pStop,
                        bool processMessages, bool slopeStop);

// 1 and the roots of A·t² + B·t + C = 0 (r1 ≤ r2 for A > 0), or 0 when they are complex.
int32_t racines_trinome(float& r1, float& r2, float A, float B, float C);
// 1 left of min.x, else 2 right of max.x; plus 4 below min.y, else 8 above max.y. The
// border counts as inside.
int32_t code_region_rectangle(const t_vect2& min, const t_vect2& max, float x, float y);
bool point_dans_rectangle(const t_vect2& P, const t_vect2& min, const t_vect2& max);
// Clips segment P1P2 to the rectangle in place, a moved end being set `margin` inside the
// crossed edge; inside1 and inside2 tell whether each end was inside before. 1 when a part
// of the segment is kept, 0 when it lies outside.
int32_t clipper_segment_rectangle(t_vect2& P1, t_vect2& P2, const t_vect2& min, const t_vect2& max,
                                  float margin, bool& inside1, bool& inside2);
// The integer part toward zero, except that a value within 1e-10 of an integer gives that
// integer. NaN gives 0; values beyond the 64-bit range saturate.
int64_t partie_entiere_tolerante(double x);
float cosh_reel(float x);
// ln(x + √(x² − 1)) when x > 1, else 0.
float acosh_reel(float x);
// e^(exponent·ln base) when base > 0, else 0.
float puissance_reel(float base, float exponent);
