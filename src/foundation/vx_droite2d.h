#pragma once
// The value family of the basic 2D/3D maths: vectors taken by value, results returned.
// Same mathematics as the out-parameter routines of ke_math.h, except where noted.

#include <cstdint>

#include "foundation/ke_decla.h"
#include "platform/exceptions.h"

// The first argument wins a tie.
float MinReel(float a, float b);
float MaxReel(float a, float b);
int32_t MinEntier(int32_t a, int32_t b);
int32_t MaxEntier(int32_t a, int32_t b);

// B − A.
t_vect2 VecteurEntrePoints2d(const t_vect2& A, const t_vect2& B);
t_vect3 VecteurEntrePoints3d(const t_vect3& A, const t_vect3& B);
// A − B.
t_vect2 SoustractionVecteurs2d(const t_vect2& A, const t_vect2& B);
t_vect3 SoustractionVecteurs3d(const t_vect3& A, const t_vect3& B);
t_vect3 AdditionVecteurs3d(const t_vect3& A, const t_vect3& B);
// k·V.
t_vect3 MultiplierVecteur3d(const t_vect3& V, float k);
t_vect3 InitVecteur3d(float x, float y, float z);

float ProduitScalaireVect2d(const t_vect2& a, const t_vect2& b);
float ProduitScalaireVect3d(const t_vect3& a, const t_vect3& b);
// a.x·b.y − a.y·b.x rounded to single; the Ext form returns it unrounded.
float ProduitVectorielVect2d(const t_vect2& a, const t_vect2& b);
long double ProduitVectorielVect2dExt(const t_vect2& a, const t_vect2& b);
t_vect3 ProduitVectorielVect3d(const t_vect3& a, const t_vect3& b);

float NormeCarreeVect2d(const t_vect2& V);
float NormeVect2d(const t_vect2& V);
float NormeCarreeVect3d(const t_vect3& V);
float NormeVect3d(const t_vect3& V);
float DistancePoints2d(const t_vect2& A, const t_vect2& B);
float DistanceCarreePoints2d(const t_vect2& A, const t_vect2& B);

// V / |V|; a vector of length exactly 0 is returned unchanged.
t_vect2 NormaliserVect2d(const t_vect2& V);
// Normalises in place when the length is > 0.
void NormaliserVect3d(t_vect3& V);

// A + k·u.
t_vect2 PointSurDroite(const t_vect2& A, const t_vect2& u, float k);
t_vect3 PointSurDroite(const t_vect3& A, const t_vect3& u, float k);
// A + ((P − A)·u)·u: the foot of P when u is unit (u is not normalised here, unlike
// projection_point_droite_2d).
t_vect2 ProjeterPointSurDroite(const t_vect2& A, const t_vect2& u, const t_vect2& P);
t_vect3 ProjeterPointSurDroite(const t_vect3& A, const t_vect3& u, const t_vect3& P);

// Signed angle from a to b through AngleDepuisComposantes(a·b, a × b): unlike
// angle_signe_vecteurs_2d, opposite vectors give −π.
float AngleVecteurs2d(const t_vect2& a, const t_vect2& b);
// The angle of cosine part c and sine part s; 0 when both are below 1e-30.
float AngleDepuisComposantes(float c, float s);
// |x| < 1e-30.
bool EstQuasiNul(float x);
// Unsigned angle in [0, π]; the single 3.14 (not π) when either vector has zero length.
float AngleVecteurs3d(const t_vect3& a, const t_vect3& b);

// Raised by IntersectionDroites for parallel lines.
class Eintersection_droites_paralleles : public Exception {
public:
  explicit Eintersection_droites_paralleles(const std::string& message) : Exception(message) {}
};

// The crossing of the line through A with direction u and the line through B with
// direction v. Lines whose directions have an exactly zero cross product raise
// Eintersection_droites_paralleles "droite : intersection de droites paralleles".
t_vect2 IntersectionDroites(const t_vect2& A, const t_vect2& u, const t_vect2& B, const t_vect2& v);
