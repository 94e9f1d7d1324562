#pragma once
// The DES blocks the sail sheets write their attachment points with (groups, anchors,
// tubes, the attachment-point placement element), and the small plane and space geometry
// they place those points with. The geometry works in double and never lets a bad
// measurement turn into NaN: a root of a value not above 0 is 0, a zero-length direction
// keeps its fall-back.

#include <cmath>
#include <string>

#include "foundation/ke_decla.h"

class TStringList;
class t_polygone_3d;

namespace des_prise_cotes {

// The colour of the spars and offsets the sheets draw.
inline constexpr t_coulRGB kGris{50, 50, 50};

// A number of the DES text: the files' general form, "." always.
std::string Nombre(double p_valeur);

// "{REPEREMAT" with "nom=REF_" + p_nom and a neutral placement.
void OuvrirGroupe(TStringList& p_lignes, const std::string& p_nom);
// "}" and an empty line.
void FermerGroupe(TStringList& p_lignes);
void AjouterAncrage(TStringList& p_lignes, const std::string& p_nom, const t_vect3& p_position);
// The same with its size and colour texts ("R,G,B"), "visible=0" when hidden.
void AjouterAncrageTaille(TStringList& p_lignes, const std::string& p_nom, const t_vect3& p_position,
                          const std::string& p_taille, const std::string& p_couleur, bool p_visible = true);

struct t_optionsTube {
  std::string refPt1;       // the element the tube's first end hangs on
  bool sectionsDecalees = false;  // both sections moved by (-radius, 0)
  std::string nomPointBout;       // a named point at the tube's far end
};
// A round tube of two sections from A to B, written by the rig's own tube element.
void AjouterTube(TStringList& p_lignes, const std::string& p_nom, const t_coulRGB& p_couleur,
                 const t_vect3& p_A, const t_vect3& p_B, double p_rayon, const t_optionsTube& p_options = {});
// "[GEOATTACH" … p_description … "]".
void AjouterElementPlacement(TStringList& p_lignes, const std::string& p_nom, const std::string& p_description);

// ---- Geometry

struct P2 {
  double x = 0, y = 0;
};
inline P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
inline P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
inline P2 operator*(double k, P2 a) { return {k * a.x, k * a.y}; }
inline double Scalaire(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
inline double Norme(P2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

struct P3 {
  double x = 0, y = 0, z = 0;
};
inline P3 operator+(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline P3 operator-(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline P3 operator*(double k, P3 a) { return {k * a.x, k * a.y, k * a.z}; }
inline double Scalaire(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline P3 Vectoriel(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Norme(P3 a) { return std::sqrt(Scalaire(a, a)); }

inline P3 En3d(P2 p, double z = 0) { return {p.x, p.y, z}; }
inline t_vect3 Vect3(P3 p) { return {float(p.x), float(p.y), float(p.z)}; }
inline t_vect3 Vect3(P2 p, double z = 0) { return {float(p.x), float(p.y), float(z)}; }
inline P3 DeVect3(const t_vect3& v) { return {v[0], v[1], v[2]}; }

// √v, or 0 when v is not above 0.
inline double Racine(double p_valeur) { return p_valeur > 0 ? std::sqrt(p_valeur) : 0; }
// The unit vector of a, or p_siNul when a has no length.
P2 Unitaire(P2 a, P2 p_siNul);
P3 Unitaire(P3 a, P3 p_siNul);
// The area of the triangle of three sides (Heron), 0 when they form none.
double AireHeron(double a, double b, double c);
// The two meeting points of two circles, p_gauche left of the direction C1 → C2.
bool CroisementCercles(P2 p_C1, double p_r1, P2 p_C2, double p_r2, P2& p_gauche, P2& p_droite);
// The meeting points of the line through A along u with a circle, p_avant further along u.
bool CroisementDroiteCercle(P2 p_A, P2 p_u, P2 p_centre, double p_r, P2& p_arriere, P2& p_avant);
// The first crossing of the polyline, taken in x and y, with the circle, walking from its start.
bool CroisementPolyligneCercle(const t_polygone_3d& p_poly, P2 p_centre, double p_r, P2& p_point);
// The points where the circle shared by two spheres crosses the plane through Q of normal n.
bool CroisementSpheresPlan(P3 p_C1, double p_r1, P3 p_C2, double p_r2, P3 p_Q, P3 p_n, P3& p_X1, P3& p_X2);
// P turned by θ about the axis through the origin along the unit vector a (right-handed).
P3 Tourner(P3 p_P, P3 p_a, double p_theta);

}  // namespace des_prise_cotes
