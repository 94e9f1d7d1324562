#pragma once
// What the vizad menus and the measure tools compute, apart from their windows: the
// "Project details" text, the rig configurators' test and application, a sail's
// attachment modes, the positions of named points, the measure angles and the projected
// 2D distance.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"

class t_bateau;
class t_RigConfigurator;
class t_VoileSk;
class TStringList;

// The "Project details" text, lines ended by CR LF; "" without a boat.
std::string TexteDetailsProjet(const t_bateau* p_bateau);

// The attachment modes of a sail: the two fixed texts, then one per reef.
void RemplirModesAttache(t_VoileSk* p_voile, TStringList& pv_liste);

// Every rig element and sail the configurator names is as it asks, and every sail it
// assigns sits on its geometry with its attachment.
bool EstConfigurationRigActive(t_bateau& p_bateau, const t_RigConfigurator& p_config);
// Applies the configurator; true when something changed. pv_texteHint receives the hint
// text (the configurator's hint, CR LF, its description lines).
bool AppliquerConfigurationRig(t_bateau& p_bateau, const t_RigConfigurator& p_config, std::string& pv_texteHint);
// The configurator's description lines as one text, a trailing empty line removed.
std::string DescriptionConfigurationRig(const t_RigConfigurator& p_config);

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

// The second click of a 2D measurement: the first point moved along the ray's direction
// onto the plane through the ray's origin normal to it (pv_premier), and the distance from
// there to the origin.
double DistanceProjetee2D(t_vect3& pv_premier, const t_vect3& p_origine, const t_vect3& p_direction);
