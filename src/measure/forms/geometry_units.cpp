/*
 * Converts geometry values held in metres, degrees and square metres to text in the display units
 * and back. The converters take their units as a parameter, so a caller fetches them once with
 * UnitesGeometrie and hands the same set to reading, writing and captions. That function picks
 * between an override, the state SetUnitesGeometrie and OublierUnitesGeometrie change, and the
 * software settings. Reading ends in lireValeurUnite, which leaves its target alone on failure;
 * LireLongueur and LireAngle build their default on that.
 */
#include "measure/forms/geometry_units.h"

#include <optional>

#include "config/UnitTrimoraSoftware.h"
#include "config/settings_general.h"
#include "platform/text_basics.h"

namespace {

// An empty optional means that the settings decide.
std::optional<t_unitesGeometrie>& unitesImposees() {
  static std::optional<t_unitesGeometrie> u;
  return u;
}

// Everything but an angle is asked for in TU_M, areas included: the measure type tells the
// converter which dimension is meant.
bool lireValeurUnite(const std::string& p_texte, t_Unite p_affichage, t_TypeMesure p_type, float& pv_valeur) {
  if (Trim(p_texte).empty()) return false;
  int32_t code = 0;
  const float v = StrToValeurUniteCode(p_texte, p_type == TM_ANGLE ? TU_DEGRE : TU_M, p_affichage, p_type, 0, code);
  if (code != 0) return false;
  pv_valeur = v;
  return true;
}

}  // namespace

t_unitesGeometrie t_unitesGeometrie::DuLogiciel() {
  t_unitesGeometrie u;
  const t_configRecord_Units* unites = DisplayUnits();
  if (!unites) return u;
  u.large = unites->Large;
  u.petite = unites->Small;
  u.angle = unites->Angle;
  u.decimalesLarge = unites->DigitsLarge;
  u.decimalesPetite = unites->DigitsSmall;
  u.decimalesAngle = unites->DigitsAngle;
  return u;
}

// The static is refilled at each call, so a change of settings shows at the next one. The
// reference stays bound to that object; copy it to keep a set of units.
const t_unitesGeometrie& UnitesGeometrie() {
  static t_unitesGeometrie courantes;
  courantes = unitesImposees() ? *unitesImposees() : t_unitesGeometrie::DuLogiciel();
  return courantes;
}

// The old units are copied before the override is replaced. Handing them back later imposes them
// as fixed values; OublierUnitesGeometrie is what follows the settings again.
t_unitesGeometrie SetUnitesGeometrie(const t_unitesGeometrie& p_unites) {
  const t_unitesGeometrie ancien = UnitesGeometrie();
  unitesImposees() = p_unites;
  return ancien;
}

void OublierUnitesGeometrie() { unitesImposees().reset(); }

std::string LongueurVersTexte(double p_metres, const t_unitesGeometrie& p_u, bool p_petite) {
  return ValeurToStrUnite(TU_M, p_petite ? p_u.petite : p_u.large, TM_LONGUEUR, p_metres,
                          p_petite ? p_u.decimalesPetite : p_u.decimalesLarge, false);
}

bool TexteVersLongueur(const std::string& p_texte, const t_unitesGeometrie& p_u, float& pv_metres, bool p_petite) {
  return lireValeurUnite(p_texte, p_petite ? p_u.petite : p_u.large, TM_LONGUEUR, pv_metres);
}

// The result of the read is ignored because v still holds the default when it fails.
float LireLongueur(const std::string& p_texte, const t_unitesGeometrie& p_u, float p_defaut, bool p_petite) {
  float v = p_defaut;
  TexteVersLongueur(p_texte, p_u, v, p_petite);
  return v;
}

std::string AngleVersTexte(double p_degres, const t_unitesGeometrie& p_u) {
  return ValeurToStrUnite(TU_DEGRE, p_u.angle, TM_ANGLE, p_degres, p_u.decimalesAngle, false);
}

bool TexteVersAngle(const std::string& p_texte, const t_unitesGeometrie& p_u, float& pv_degres) {
  return lireValeurUnite(p_texte, p_u.angle, TM_ANGLE, pv_degres);
}

float LireAngle(const std::string& p_texte, const t_unitesGeometrie& p_u, float p_defaut) {
  float v = p_defaut;
  TexteVersAngle(p_texte, p_u, v);
  return v;
}

std::string SymboleLongueur(const t_unitesGeometrie& p_u, bool p_petite) {
  return SymboleUnite(p_petite ? p_u.petite : p_u.large, TM_LONGUEUR, /*p_pouceCourt=*/true,
                      /*p_suffixeImperial=*/false);
}

std::string SymboleAngle(const t_unitesGeometrie& p_u) {
  return SymboleUnite(p_u.angle, TM_ANGLE, /*p_pouceCourt=*/true, /*p_suffixeImperial=*/false);
}

std::string LegendeAvecUnite(const std::string& p_prefixe, const std::string& p_symbole) {
  return p_prefixe + p_symbole + ")";
}

std::string NombreVersTexte(double p_valeur, int32_t p_decimales) {
  return ReelToStrChiffres(p_decimales, /*p_garderDecimales=*/true, 4, p_valeur, -1, -1, false, false);
}

float LireNombre(const std::string& p_texte, float p_defaut) { return StrToReel(p_texte, /*p_point=*/true, p_defaut); }

std::string SurfaceVersTexte(double p_m2, const t_unitesGeometrie& p_u) {
  return ValeurToStrUnite(TU_M, p_u.large, TM_SURFACE, p_m2, p_u.decimalesLarge, false);
}

bool TexteVersSurface(const std::string& p_texte, const t_unitesGeometrie& p_u, float& pv_m2) {
  return lireValeurUnite(p_texte, p_u.large, TM_SURFACE, pv_m2);
}

std::string SymboleSurface(const t_unitesGeometrie& p_u) {
  return SymboleUnite(p_u.large, TM_SURFACE, /*p_pouceCourt=*/true, /*p_suffixeImperial=*/false);
}
