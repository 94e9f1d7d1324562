#pragma once
// Lengths, angles and areas of the geometry sheets as text in the display units and back,
// the sheet's value kept when a text does not read; the captions that end with a unit
// symbol. The form models and the geometry windows share them.

#include <cstdint>
#include <string>

#include "foundation/UnitConversionUnite.h"

// The display units and decimals a window shows its values in.
struct t_unitesGeometrie {
  t_Unite large = TU_M;
  t_Unite petite = TU_MM;
  t_Unite angle = TU_DEGRE;
  int32_t decimalesLarge = 3;
  int32_t decimalesPetite = 1;
  int32_t decimalesAngle = 1;

  // The settings' units; the defaults above when the software object does not exist.
  static t_unitesGeometrie DuLogiciel();
};

// The units the windows read and write with: the settings' by default. Tests set others;
// returns the previous ones.
const t_unitesGeometrie& UnitesGeometrie();
t_unitesGeometrie SetUnitesGeometrie(const t_unitesGeometrie& p_unites);
// Back to the settings' units.
void OublierUnitesGeometrie();

// A length in metres as text of the large (or small) unit.
std::string LongueurVersTexte(double p_metres, const t_unitesGeometrie& p_u, bool p_petite = false);
// A typed length in metres. A blank text does not read (imperial readers would take it
// as 0). False with pv_metres unchanged when the text does not read.
bool TexteVersLongueur(const std::string& p_texte, const t_unitesGeometrie& p_u, float& pv_metres,
                       bool p_petite = false);
float LireLongueur(const std::string& p_texte, const t_unitesGeometrie& p_u, float p_defaut, bool p_petite = false);
std::string AngleVersTexte(double p_degres, const t_unitesGeometrie& p_u);
bool TexteVersAngle(const std::string& p_texte, const t_unitesGeometrie& p_u, float& pv_degres);
float LireAngle(const std::string& p_texte, const t_unitesGeometrie& p_u, float p_defaut);

std::string SymboleLongueur(const t_unitesGeometrie& p_u, bool p_petite = false);
std::string SymboleAngle(const t_unitesGeometrie& p_u);
// "I (" and "m" give "I (m)".
std::string LegendeAvecUnite(const std::string& p_prefixe, const std::string& p_symbole);

// A plain number ("." decimal, no unit) with fixed decimals, as percentages and sheet
// angles typed in degrees whatever the display unit are shown.
std::string NombreVersTexte(double p_valeur, int32_t p_decimales);
// The reverse; the default when the text does not read.
float LireNombre(const std::string& p_texte, float p_defaut);

// An area in square metres as text of the large unit squared, and back (false with the
// value unchanged when the text does not read).
std::string SurfaceVersTexte(double p_m2, const t_unitesGeometrie& p_u);
bool TexteVersSurface(const std::string& p_texte, const t_unitesGeometrie& p_u, float& pv_m2);
std::string SymboleSurface(const t_unitesGeometrie& p_u);
