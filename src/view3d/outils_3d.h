#pragma once
// Small 3D values of the view control: a point kept in polar and cartesian form, dynamic
// vectors and matrices of singles, and the few line, sphere and plane routines the
// camera navigation is built on.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"

// A point (or direction) in both forms: ro the azimuth in the x-y plane, theta the
// elevation above it, r the distance to the origin. Angles are held in radians and
// exchanged in degrees while anglesEnDegres is set. Only one form may be current; the
// other is worked out when first read.
class t_position3d {
public:
  enum t_indice : int32_t { iRo = 0, iTheta = 1, iR = 2, iX = 3, iY = 4, iZ = 5 };

  t_position3d();

  float get_valeur(int32_t p_indice);
  void set_valeur(int32_t p_indice, float p_valeur);

  float ro() { return get_valeur(iRo); }
  float theta() { return get_valeur(iTheta); }
  float r() { return get_valeur(iR); }
  float x() { return get_valeur(iX); }
  float y() { return get_valeur(iY); }
  float z() { return get_valeur(iZ); }
  void set_ro(float v) { set_valeur(iRo, v); }
  void set_theta(float v) { set_valeur(iTheta, v); }
  void set_r(float v) { set_valeur(iR, v); }
  void set_x(float v) { set_valeur(iX, v); }
  void set_y(float v) { set_valeur(iY, v); }
  void set_z(float v) { set_valeur(iZ, v); }

  bool anglesEnDegres() const { return f_anglesEnDegres; }
  void set_anglesEnDegres(bool p_value) { f_anglesEnDegres = p_value; }

  t_vect3 xyz();
  void set_xyz(const t_vect3& p_value);

private:
  float f_ro, f_theta, f_r, f_x, f_y, f_z;
  bool f_polaireCalculee, f_cartesienneCalculee;
  bool f_anglesEnDegres;

  void calculerCartesiennes();
  void calculerPolaires();
};

class t_vecteur_reel {
public:
  explicit t_vecteur_reel(int32_t p_taille);
  int32_t taille() const { return f_taille; }
  // The index is not checked.
  float get_element(int32_t p_indice) const { return f_elements[size_t(p_indice)]; }
  void set_element(int32_t p_indice, float p_valeur) { f_elements[size_t(p_indice)] = p_valeur; }

private:
  std::vector<float> f_elements;
  int32_t f_taille;
};

// Row-major; an element outside the storage reads 0 and is not written.
class t_matrice_reel {
public:
  t_matrice_reel(int32_t p_largeur, int32_t p_hauteur);
  int32_t largeur() const { return f_largeur; }
  int32_t hauteur() const { return f_hauteur; }
  float get_element(int32_t p_ligne, int32_t p_colonne) const;
  void set_element(int32_t p_ligne, int32_t p_colonne, float p_valeur);
  // M·v, a vector of v's size; element i sums over the columns of row i.
  std::unique_ptr<t_vecteur_reel> produitVecteur(const t_vecteur_reel& v) const;

private:
  std::vector<float> f_elements;
  int32_t f_largeur, f_hauteur, f_taille;

  int32_t indice(int32_t p_ligne, int32_t p_colonne) const { return p_ligne * f_largeur + p_colonne; }
};

struct t_resultat_contact_sphere_droite {
  int32_t nombre = 0;  // 0, 1 or 2
  t_vect3 point[2]{};
};

// The 4×4 rotation by p_angle (radians) about the axis through the origin; the axis is
// expected to be of unit length.
std::unique_ptr<t_matrice_reel> matrice_rotation_axe(const t_vect3& p_axe, float p_angle);
std::unique_ptr<t_vecteur_reel> vecteur_homogene(const t_vect3& p);
// The foot of P on the line through L0 along d.
t_vect3 projete_point_droite(const t_vect3& P, const t_vect3& L0, const t_vect3& d);
// Where the line through L0 along d meets the sphere (C, R). Two contacts are ordered
// along d; with fewer, both points are the sphere's point nearest to the line. A sphere of
// radius 0 on the line gives one contact at its centre.
t_resultat_contact_sphere_droite contact_sphere_droite(const t_vect3& C, const t_vect3& L0,
                                                       const t_vect3& d, float R);
// Turns points 0..p_dernier about the axis through p_centre by p_angle (radians).
void tourner_points_axe(const t_vect3& p_axe, const t_vect3& p_centre, t_vect3* p_points,
                        int32_t p_dernier, float p_angle);
// The line (L0, d) against the plane (P0, n); p_resultat is left as it was when they are
// parallel.
void intersection_droite_plan_pn(const t_vect3& L0, const t_vect3& d, const t_vect3& P0,
                                 const t_vect3& n, t_vect3& p_resultat);
// The angle at A between B − A and C − A, and the unit normal of (B − A) × (C − A).
void angle_normale_3_points(const t_vect3& A, const t_vect3& B, const t_vect3& C, float& p_angle,
                            t_vect3& p_normale);
