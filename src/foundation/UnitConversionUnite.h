#pragma once
// The vocabulary of measurement: kinds of quantity, units, the conversion between the
// unit a model stores a value in and the unit a user sees it in, and the texts values
// are shown and typed in. Which display unit a user chose is passed in by the callers.

#include <cstdint>
#include <string>

#include "foundation/date_time.h"
#include "foundation/ke_decla.h"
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

// ---- Display and entry of values ----

// A value of the storage unit shown in the display unit, without symbol. Imperial feet
// and inches are written feet'inches<sep>sixteenths" (5.5 ft: 5'6.00"), the digits after
// the separator counting sixteenths; any other unit goes through ReelToStrChiffres with
// exponent decimals 4 and no limits.
std::string ValeurToStrUnite(t_Unite p_uniteStockage, t_Unite p_uniteAffichage,
                             t_TypeMesure p_type, double p_valeur, int32_t p_decimales,
                             bool p_echelleLongue);
// A typed value of the display unit in the storage unit. Imperial feet are typed 5'6.08"
// (feet, inches and sixteenths; a blank text is 0). On failure the default and the
// non-zero code of the failed parse; 0 on success.
float StrToValeurUniteCode(const std::string& p_texte, t_Unite p_uniteStockage,
                           t_Unite p_uniteAffichage, t_TypeMesure p_type, float p_defaut,
                           int32_t& p_code);
float StrToValeurUnite(const std::string& p_texte, t_Unite p_uniteStockage,
                       t_Unite p_uniteAffichage, t_TypeMesure p_type, float p_defaut);

// A number whose decimals drop as its magnitude grows (unless kept), in scientific form
// beyond the limits that are positive, in fixed notation otherwise. Exponent decimals
// outside 0..15 count 4. Stripping removes the trailing zeros after a ".", not the point.
std::string ReelToStrChiffres(int32_t p_decimales, bool p_garderDecimales,
                              int32_t p_decimalesExposant, double p_valeur, float p_limiteHaute,
                              float p_limiteBasse, bool p_echelleLongue, bool p_supprimerZeros);
// x, unit, separator, y, unit (and z for the 3D form); no lower limit, short ladder.
std::string Vect2ToStrUnite(const t_vect2& p_v, int32_t p_decimales, bool p_garderDecimales,
                            float p_limiteHaute, int32_t p_decimalesExposant,
                            const std::string& p_separateur, const std::string& p_unite);
std::string Vect3ToStrUnite(const t_vect3& p_v, int32_t p_decimales, bool p_garderDecimales,
                            float p_limiteHaute, int32_t p_decimalesExposant,
                            const std::string& p_separateur, const std::string& p_unite);

// ---- Angles in degrees, minutes and seconds ----

// 45.5 degrees of latitude: 45°30'0.000''N. Longitudes end with E or W.
std::string AngleToStrDMS(bool p_latitude, float p_angleDegres);
// The reverse; missing or unreadable parts count 0, and W, O or S make the angle negative.
void StrDMSToAngle(const std::string& p_texte, float& p_angleDegres);
void AngleVersDMS(bool p_latitude, float p_angle, int32_t& p_degres, int32_t& p_minutes,
                  char& p_lettre, float& p_secondes);
void AngleDepuisDMS(char p_lettre, float& p_angle, float p_degres, float p_minutes,
                    float p_secondes);

// ---- Dates and times in fixed formats, never the user's locale ----

// "dd/MM/yyyy". The reader raises EConvertError on a malformed or impossible date.
TDateTime StrToDateJMA(const std::string& p_texte);
std::string DateToStrJMA(TDateTime p_date);

// yyyymmdd, the separator, hhnnss ("20240512-143000" with "-"). The readers raise
// EConvertError on unreadable parts or an impossible date or time.
std::string DateHeureToStrCompacte(const std::string& p_separateur, TDateTime p_dateHeure);
TDateTime StrToDateHeureCompacte(const std::string& p_texte, const std::string& p_separateur);
TDateTime StrCompacteToDate(const std::string& p_texte);
// Left-padded with "0" to six characters first: "93000" is 09:30:00.
TDateTime StrCompacteToHeure(const std::string& p_texte);

// "hh:nn:ss", or "hh:nn:ss.zzz" with the milliseconds flag.
std::string HeureToStr(bool p_millisecondes, TDateTime p_heure);

// "dd/MM/yyyy hh:nn:ss" (dots of the time may stand for colons), or "MM/dd/yyyy" when the
// text holds "am" or "pm". A text that does not read gives -1 with code -1.
TDateTime StrToDateHeureCode(const std::string& p_texte, int32_t& p_code);
TDateTime StrToDateHeure(const std::string& p_texte);

// "dd/MM/yyyy hh:nn:ss[.zzz]", the time left out at exactly midnight. A value outside
// the calendar gives the text of day 0 with code -1.
std::string DateHeureToStrCode(int32_t& p_code, bool p_millisecondes, TDateTime p_dateHeure);
std::string DateHeureToStr(bool p_millisecondes, TDateTime p_dateHeure);
// The same with the date as "yyyy-MM-dd"; only the date with the date-only flag.
std::string DateHeureToStrISO(int32_t& p_code, bool p_millisecondes, bool p_dateSeule,
                              TDateTime p_dateHeure);

// "January" ... "December"; "" for any other number.
std::string NomMoisAnglais(int32_t p_mois);

// ---- Plain values as text ----

// Never NaN nor an infinity: such texts and overflows give the default with code -1.
// With the point flag blanks may surround the number; without it, the numeric parse of
// typed values (leading blanks only).
double StrToDoubleCode(const std::string& p_texte, int32_t& p_code, bool p_point,
                       double p_defaut);
float StrToReelCode(const std::string& p_texte, int32_t& p_code, bool p_point, float p_defaut);
float StrToReel(const std::string& p_texte, bool p_point, float p_defaut);
// The general format of files ("." always); "-1" with code -1 for NaN and infinities,
// which no reader would take back.
std::string ReelToStrPointCode(int32_t& p_code, double p_valeur);
std::string ReelToStrPoint(double p_valeur);
// A single-precision field as text: the shortest fixed-notation text with "." that
// reads back as the same single (0.05 stays "0.05"); "-1" for NaN and infinities.
std::string ReelSimpleToStrPoint(float p_valeur);

// 7 with width 3: "007".
std::string IntToStrZeros(int32_t p_valeur, int32_t p_largeur);
std::string BoolToStr01(bool p_valeur);
// Trimmed "1" is true, any other text false, a blank text the default.
bool Str01ToBool(const std::string& p_texte, bool p_defaut);
// Leading blanks, an optional sign and digits, nothing after; else the default.
int32_t StrToIntDefaut(const std::string& p_texte, int32_t p_defaut);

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
