#pragma once
// The spoke family shared by the jellyfish fibre passes and the tape rosette: an egg-shaped
// outline around a centre, its radius in a direction, the angular step and the lists of
// spoke angles (fan, full star, excentric full star, automatic density), and the spokes
// themselves laid on a zone. Angle 0 runs along the shape's y axis (semi-axis R1), π/2
// along its x axis (semi-axis R2); on the sail, y is the frame's in-plane direction and x
// its side vector.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"

class t_arbre_zones;
class t_polygone_2d;
class t_liste_polygone_2d;
struct t_triangleSurface;

namespace famillerayons {

constexpr double kUnDegre = 0.017453292;
constexpr double kDixiemeDeDegre = 0.0017453292;
// A range this close to a full turn lays a full star of diameters.
constexpr double kToleranceEtoile = 0.01;
// Above this excentricity the shape is an egg, read from its polygon.
constexpr double kSeuilExcentricite = 1e-4;
constexpr int32_t kNbPointsForme = 201;

struct t_formeRayons {
  double R1 = 0;            // along the angle 0
  double R2 = 0;            // across it
  double excentricite = 0;  // h: the top at R1 (1 + h), the bottom at -R1 (1 - h)
};

// What sets the angular step: a constant step (the range over nbPas), or with pasCorde
// the angle whose chord at the local radius is espacement, divided by densite and by
// the factor the automatic density search adjusts.
struct t_pasRayons {
  bool pasCorde = false;
  int32_t nbPas = 0;
  double espacement = 0;
  double densite = 1;
  // Step rounding; for the chord step also the automatic density search.
  bool ajustementAuto = false;
};

// The radius from a reference batten length: factor × length when the factor exceeds
// 0.001, unless that product is below 0.001 or above p_rayon; p_rayon otherwise.
double RayonSelonLongueurLatte(double p_facteur, double p_longueurRef, double p_rayon);

// The closed egg of 201 points (first and last equal).
void PolygoneForme(const t_formeRayons& p_forme, t_polygone_2d& pv_poly);

// With the adjustment, the step that divides the range into whole steps no longer than
// p_pas; p_pas otherwise (and whenever the range holds no whole step).
double ArrondirPas(double p_plage, double p_pas, bool p_ajustement);

bool EstEtoileComplete(double p_plage);

// One spoke family, built once with its caller's parameters.
class t_familleRayons {
public:
  t_familleRayons(const t_formeRayons& p_forme, const t_pasRayons& p_pas, double p_angleIni, double p_angleFin);
  ~t_familleRayons();

  bool Etoile() const { return f_etoile; }
  bool Excentrique() const { return f_forme.excentricite > kSeuilExcentricite; }
  // The shape polygon (built on first use).
  const t_polygone_2d& Forme();
  // The distance from the centre to the shape in the direction p_angle; 0 where the
  // ellipse formula divides by 0 or the ray misses the egg twice.
  double Rayon(double p_angle);
  // The angular step at p_angle with the density factor p_facteur, rounded when asked.
  double Pas(double p_angle, double p_facteur = 1);
  // The angles of the spokes in order: the fan, the full star or the excentric full
  // star, with the automatic density search for a chord step when asked.
  std::vector<double> Angles();
  // The remaining gap of the last density search (end of the list minus its last angle).
  double EcartFinal() const { return f_ecartFinal; }
  int32_t IterationsDensite() const { return f_iterationsDensite; }
  double FacteurDensite() const { return f_facteur; }

  // The nested steps, open for the tests.
  std::vector<double> AnglesEventailOuEtoile(double p_facteur);
  std::vector<double> AnglesEtoileExcentrique();
  std::vector<double> AnglesNombreFixe(int32_t p_nombre, double p_facteur);
  std::vector<double> AjusterDensite(std::vector<double> p_premiere);

private:
  // The end the list aims at: start + π for a full star.
  double FinListe() const;
  double Plage() const;

  t_formeRayons f_forme;
  t_pasRayons f_pas;
  double f_angleIni, f_angleFin;
  bool f_etoile;
  std::unique_ptr<t_polygone_2d> f_polyForme;
  double f_ecartFinal = 0;
  int32_t f_iterationsDensite = 0;
  double f_facteur = 1;
};

// The centre of a spoke family on a zone and its frame: N the surface normal (the
// reference plane's off the surface), S = N × T and Y = S × N, both unit.
struct t_repereRayons {
  t_vect3 P{};  // the centre as found
  t_vect3 C{};  // its surface point (P off the surface)
  t_vect3 N{}, S{}, Y{};
  t_triangleSurface* triangle = nullptr;
  bool surSurface = false;
};

// The guide polyline put onto the zone's surface, the point at the developed distance
// p_distance along it (p_distance × its 3D length with p_relatif) and the tangent there;
// false below two mapped points. pv_longueur receives the 3D developed length.
bool PointSurCourbeGuide(t_arbre_zones& p_zone, const t_polygone_2d& p_guide, double p_distance, bool p_relatif,
                         t_vect3& pv_point, t_vect3& pv_tangente, double& pv_longueur);
t_repereRayons RepereRayons(t_arbre_zones& p_zone, const t_vect3& p_point, const t_vect3& p_tangente);
// The family's first and last angles turned onto the root outline: each gains the angle
// from the frame's in-plane direction to the outline at the distance p_distance before
// (first) or after (last) the outline vertex nearest to the centre; none without a root
// outline.
void AnglesAlignementContour(t_arbre_zones& p_zone, const t_repereRayons& p_repere, double p_distance,
                             double& pv_angleIni, double& pv_angleFin);
// The spoke at p_angle, from p_interieur behind the centre to p_exterieur beyond it, by
// two surface geodesics, or straight off the surface or when one is missing; projected
// on the zone's reference plane and appended.
void PoserRayon(t_arbre_zones& p_zone, const t_repereRayons& p_repere, double p_angle, double p_interieur,
                double p_exterieur, t_liste_polygone_2d& pv_rayons);

}  // namespace famillerayons
