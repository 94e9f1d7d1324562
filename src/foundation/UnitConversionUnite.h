#pragma once
// The vocabulary of measurement: kinds of quantity, units, the conversion between the
// unit a model stores a value in and the unit a user sees it in, and the texts values
// are shown and typed in. Which display unit a user chose is passed in by the callers.

#include <cstdint>
#include <string>

#include "foundation/list_base.h"

// The kind of a quantity (one byte in files).
enum t_TypeMesure : uint8_t {
  TM_SANSUNITE = 0,
  TM_LONGUEUR = 1,
  TM_SURFACE = 2,  // measured with a length unit, converted with its square
  TM_ANGLE = 3,
  TM_SPEED = 4,
  TM_TEXT = 5,
  TM_UNDEFINED = 6,
  TM_MASS = 7,
  TM_FORCE = 8,
};
constexpr int kTypeMesureCount = 9;

// A unit (one byte in files). The two imperial units convert as plain feet and inches
// and differ only in being written as feet, inches and sixteenths.
enum t_Unite : uint8_t {
  TU_MM = 0,
  TU_M = 1,
  TU_INCH = 2,
  TU_FOOT = 3,
  TU_YARD = 4,
  TU_NOUNIT = 5,
  TU_RADIAN = 6,
  TU_DEGRE = 7,
  TU_FOOT_IMPERIAL = 8,
  TU_INCH_IMPERIAL = 9,
  TU_PERCENT = 10,
  TU_KNOT = 11,
  TU_KMH = 12,
  TU_MS = 13,
  TU_CM = 14,
  TU_MASS_GR = 15,
  TU_MASS_KG = 16,
  TU_MASS_OZ = 17,
  TU_MASS_LBS = 18,
  TU_FORCE_NEWTON = 19,
  TU_FORCE_LBF = 20,
};
constexpr int kUniteCount = 21;

// ---- Names and symbols ----

// "TU_MM" ... "TU_FORCE_LBF"; TU_NOUNIT (and an unknown ordinal) gives "".
std::string UniteToStr(t_Unite p_unite);
// Exact, case-sensitive match of an identifier text; "" matches nothing.
bool StrToUnite(const std::string& p_texte, t_Unite& p_unite);
// "NOUNIT", "LENGTH", "AREA", "ANGLE", "SPEED", "TEXT", "UNDEFINED", "MASS", "FORCE".
std::string TypeMesureToStr(t_TypeMesure p_type);
// Trimmed and upper-cased first; any other text gives TM_UNDEFINED.
t_TypeMesure StrToTypeMesure(const std::string& p_texte);

// "in" with the short flag, "inch" without; "(imp)" after the imperial units when asked.
// An area shows mm and cm as m and appends "²"; TM_SANSUNITE shows only "%".
std::string SymboleUnite(t_Unite p_unite, t_TypeMesure p_type, bool p_pouceCourt,
                         bool p_suffixeImperial);
// The decimals given, except 3 for an area shown in mm or cm (shown in square metres).
int32_t NbDecimalesUnite(t_Unite p_unite, int32_t p_decimales, t_TypeMesure p_type);
// The SI unit without the size flag; with it, the large or small unit of the kind.
t_Unite UniteStandardTypeMesure(t_TypeMesure p_type, bool p_taille, bool p_grand);

// The size word of a value: "L"/"S" or "Large"/"Small" with the size flag, else "%" or "".
std::string TailleToStr(bool p_taille, bool p_grand, bool p_court);
// True for "LARGE", "%" and "L" (trimmed, any case).
bool StrToTailleLarge(const std::string& p_texte);

// ---- Conversion ----

// The value given in the first unit, expressed in the second.
double ConvertirUnite(t_Unite p_unite1, t_Unite p_unite2, t_TypeMesure p_type, double p_valeur);
// The value given in the second unit, expressed in the first. In both routines the second
// unit is the display unit, which an area shows in m when it is mm or cm.
double ConvertirVersUnite(t_Unite p_unite1, t_Unite p_unite2, t_TypeMesure p_type,
                          double p_valeur);

// ---- Lists ----

class t_listeTypeMesure : public t_valueList<t_TypeMesure> {
public:
  int32_t ajouter(t_TypeMesure p_type) { return add(p_type); }
  t_TypeMesure get_element(int32_t i) const { return get(i); }
  // An index past the last appends.
  void set_element(int32_t i, t_TypeMesure p_type) { setOrAppend(i, p_type); }
  void supprimer(int32_t i) { remove(i); }
  void vider() { clear(); }
  void copyFrom(const t_listeTypeMesure& p_source) { assignFrom(p_source); }
};

class t_listeUniteMesure : public t_valueList<t_Unite> {
public:
  int32_t ajouter(t_Unite p_unite) { return add(p_unite); }
  t_Unite get_element(int32_t i) const { return get(i); }
  // An index past the last appends.
  void set_element(int32_t i, t_Unite p_unite) { setOrAppend(i, p_unite); }
  void supprimer(int32_t i) { remove(i); }
  void vider() { clear(); }
};
