#pragma once
// The measure between named points of a boat, apart from any window: the points a name
// offers, their positions, the angles of two segments, the projected 2D distance and the
// texts of lengths and angles as the measure panels show them.

#include <string>

#include "foundation/ke_decla.h"

class t_bateau;
class TStringList;

// The internal points offered for a named element or sail of the boat.
void RemplirPointsInternes(t_bateau* p_bateau, const std::string& p_nom, TStringList& pv_liste);
// The absolute position of a named point; the origin when it cannot be found.
t_vect3 GetPositionPointMesure(t_bateau* p_bateau, const std::string& p_nom, const std::string& p_interne);

// The angles of U = P2 - P1 and V = P4 - P3, in degrees: the unsigned 3D angle, then the
// signed angles projected on the planes normal to X (axes Y, Z), Y (Z, X) and Z (X, Y).
struct t_anglesMesure {
  double angle3D = 0, aX = 0, aY = 0, aZ = 0;
};
t_anglesMesure CalculerAnglesMesure(const t_vect3& p_P1, const t_vect3& p_P2, const t_vect3& p_P3,
                                    const t_vect3& p_P4);
// Degrees with two decimals and "°", whatever the locale.
std::string TexteAngleMesure(double p_degres);
// A length in metres as the panels show it: the settings' large unit with its digits, a
// blank and the unit's symbol (metres with 3 digits without settings).
std::string TexteLongueurMesure(double p_metres);

// The second click of a 2D measurement: the first point moved along the ray's direction
// onto the plane through the ray's origin normal to it (pv_premier), and the distance from
// there to the origin.
double DistanceProjetee2D(t_vect3& pv_premier, const t_vect3& p_origine, const t_vect3& p_direction);
