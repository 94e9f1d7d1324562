#pragma once
// The 4×4 homogeneous matrices that place every 3D object, and unit quaternions.
// Matrices are row-major singles acting on column vectors: (x, y, z) maps to
// M·(x, y, z, 1), the translation is the last column (elements 3, 7, 11). Angles are
// radians; an angle triple is (about X, about Y, about Z); a quaternion is (w, x, y, z).
// Out-parameters may be one of the inputs.

#include <cstdint>

#include "foundation/ke_decla.h"

inline constexpr int32_t taille_mat44 = 4;
inline constexpr t_mat44 mat44_identite{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// p_flagY 1 turns about Y the standard way; any other value by the opposite angle.
// T·Rx·Ry·Rz.
void MatriceTransformation44(const t_vect3& p_angles, const t_vect3& p_translation,
                             uint8_t p_flagY, t_mat44& out);
// Rx·Ry·Rz.
void MatriceRotation44(const t_vect3& p_angles, uint8_t p_flagY, t_mat44& out);
// Rotation by theta about the unit axis through the origin.
void MatriceRotationAxe44(const t_vect3& p_axe, t_mat44& out, float theta);
void MatriceTranslation44(const t_vect3& p_translation, t_mat44& out);
// Columns V×W, W×U, U×V and the origin as translation: for an orthonormal right-handed
// frame, local coordinates to the frame placed at the origin.
void MatriceRepere44(const t_vect3& p_origine, const t_vect3& U, const t_vect3& V,
                     const t_vect3& W, t_mat44& out);
// out = A·B.
void ProduitMatrices44(const t_mat44& A, const t_mat44& B, t_mat44& out);
void MultiplierMatrice44(const t_mat44& M, t_mat44& out, float k);
// The matrix without its translation.
void CopierRotation44(const t_mat44& M, t_mat44& out);
// The inverse of M. False only when M is found singular; out is written all the same.
bool InverserMatrice44(const t_mat44& M, t_mat44& out);
// Rows 0..2 of M·(P, 1) divided by its row 3.
void TransformerPoint44(const t_mat44& M, const t_vect3& P, t_vect3& out);
// The same for (x, y, 0), keeping x and y.
void TransformerPoint2dMat44(const t_mat44& M, const t_vect2& P, t_vect2& out);
// The angles (a, b, c) of M = Rx(a)·Ry(b)·Rz(c); near b = ±π/2, a = 0.
void AnglesDepuisMatrice44(const t_mat44& M, bool p_flagY, t_vect3& out);
void TranslationDeMatrice44(const t_mat44& M, t_vect3& out);
void Matrice33DepuisMatrice44(const t_mat44& M, t_mat33& out);

// The quaternion of the 3×3 matrix whose columns are U, V, W.
void QuaternionDepuisAxes(const t_vect3& U, const t_vect3& V, const t_vect3& W, int32_t p_methode,
                          t_vect4& out);
// The quaternion of a rotation matrix by one of seven formulas. 6 is the one in use;
// 0, 2, 3 and 5 agree with it up to sign; 1 and 4 give the inverse rotation's; any
// other method gives (0, 0, 0, 0).
void QuaternionDepuisMatrice33(const t_mat33& M, int32_t p_methode, t_vect4& out);
// The rotation of a unit quaternion.
void MatriceDepuisQuaternion44(const t_vect4& q, t_mat44& out);
// (√(1 − |v|²), v); |v| must not exceed 1.
void QuaternionDepuisPartieVectorielle(const t_vect3& v, t_vect4& out);
// (λ, e0, e1, e2, e3): the first of the largest real eigenvalues of M, in the solver's
// order, and its eigenvector (unit length). With p_absolu the largest in magnitude.
// A matrix whose entries are all within 1e-8 of 0 gives zeros.
void vecteur_propre_max_4x4(const t_mat44& M, bool p_absolu, t_vect5& out);
// |b| when a ≥ 0, else −|b|.
float CopierSigne(float a, float b);
