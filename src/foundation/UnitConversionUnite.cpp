#include "foundation/UnitConversionUnite.h"

#include <cmath>

#include "platform/text_basics.h"

namespace {


// The two constants the imperial and nautical factors are built from.
constexpr long double kPouceMm = 25.4L;          // millimetres per inch
constexpr long double kMilleNautiqueKm = 1.852L;  // kilometres per nautical mile

// Factors of the length, angle and speed units: to the family's base unit (metre,
// radian, metre per second) and back. Units without one (no unit, percent, masses,
// forces) carry 1 so that any two table units combine. Kept in extended precision, as
// the factors written as formulas were first evaluated.
struct Facteurs {
  long double versBase;
  long double depuisBase;
};

constexpr Facteurs kFacteurs[kUniteCount] = {
    {0.001L, 1000.0L},                                                      // TU_MM
    {1.0L, 1.0L},                                                           // TU_M
    {kPouceMm / 1000, 1 / kPouceMm * 1000},                                 // TU_INCH
    {kPouceMm / 1000 * 12, 1 / kPouceMm * 1000 / 12},                       // TU_FOOT
    {kPouceMm / 1000 * 12 * 3, 1 / kPouceMm * 1000 / 12 / 3},               // TU_YARD
    {1.0L, 1.0L},                                                           // TU_NOUNIT
    {1.0L, 1.0L},                                                           // TU_RADIAN
    {0.017453292519943295L, 57.29577951308232L},                            // TU_DEGRE
    {kPouceMm / 1000 * 12, 1 / kPouceMm * 1000 / 12},                       // TU_FOOT_IMPERIAL
    {kPouceMm / 1000, 1 / kPouceMm * 1000},                                 // TU_INCH_IMPERIAL
    {1.0L, 1.0L},                                                           // TU_PERCENT
    {kMilleNautiqueKm * 1000 / 3600, 1 / kMilleNautiqueKm / 1000 * 3600},   // TU_KNOT
    {0.2777777777777778L, 3.6L},                                            // TU_KMH
    {1.0L, 1.0L},                                                           // TU_MS
    {0.01L, 100.0L},                                                        // TU_CM
    {1.0L, 1.0L},                                                           // TU_MASS_GR
    {1.0L, 1.0L},                                                           // TU_MASS_KG
    {1.0L, 1.0L},                                                           // TU_MASS_OZ
    {1.0L, 1.0L},                                                           // TU_MASS_LBS
    {1.0L, 1.0L},                                                           // TU_FORCE_NEWTON
    {1.0L, 1.0L},                                                           // TU_FORCE_LBF
};

// The mass factors from base are stored as they always were, not as reciprocals
// (1 / 0.02835 is not 35.273962): a value shown in ounces and read back drifts slightly.
Facteurs facteursMasse(t_Unite u) {
  switch (u) {
    case TU_MASS_GR: return {0.001L, 1000.0L};
    case TU_MASS_KG: return {1.0L, 1.0L};
    case TU_MASS_OZ: return {0.02835L, 35.273962L};
    case TU_MASS_LBS: return {0.453592L, 2.204623L};
    default: return {1.0L, 1.0L};
  }
}

constexpr long double kLivreForceNewton = 4.4482216L;

Facteurs facteurs(t_Unite u) { return u < kUniteCount ? kFacteurs[u] : Facteurs{1.0L, 1.0L}; }

struct UniteTextes {
  const char* identifiant;
  const char* symbole;
};

constexpr UniteTextes kUniteTextes[kUniteCount] = {
    {"TU_MM", "mm"},
    {"TU_M", "m"},
    {"TU_INCH", "inch"},
    {"TU_FOOT", "ft"},
    {"TU_YARD", "yd"},
    {"", ""},
    {"TU_RADIAN", "rd"},
    {"TU_DEGRE", "\u00B0"},
    {"TU_FOOT_IMPERIAL", "ft"},
    {"TU_INCH_IMPERIAL", "inch"},
    {"TU_PERCENT", "%"},
    {"TU_KNOT", "knt"},
    {"TU_KMH", "km/h"},
    {"TU_MS", "m/s"},
    {"TU_CM", "cm"},
    {"TU_MASS_GR", "gr"},
    {"TU_MASS_KG", "kg"},
    {"TU_MASS_OZ", "oz"},
    {"TU_MASS_LBS", "lbs"},
    {"TU_FORCE_NEWTON", "N"},
    {"TU_FORCE_LBF", "lbf"},
};

constexpr const char* kTypeMesureTextes[kTypeMesureCount] = {
    "NOUNIT", "LENGTH", "AREA", "ANGLE", "SPEED", "TEXT", "UNDEFINED", "MASS", "FORCE",
};

// The standard units of each kind: SI, large, small.
struct UnitesStandard {
  t_Unite si, grande, petite;
};

constexpr UnitesStandard kUnitesStandard[kTypeMesureCount] = {
    {TU_NOUNIT, TU_NOUNIT, TU_NOUNIT},                    // TM_SANSUNITE
    {TU_M, TU_M, TU_MM},                                  // TM_LONGUEUR
    {TU_M, TU_M, TU_MM},                                  // TM_SURFACE
    {TU_RADIAN, TU_DEGRE, TU_RADIAN},                     // TM_ANGLE
    {TU_MS, TU_KMH, TU_MS},                               // TM_SPEED
    {TU_NOUNIT, TU_NOUNIT, TU_NOUNIT},                    // TM_TEXT
    {TU_M, TU_M, TU_M},                                   // TM_UNDEFINED
    {TU_MASS_KG, TU_MASS_KG, TU_MASS_GR},                 // TM_MASS
    {TU_FORCE_NEWTON, TU_FORCE_NEWTON, TU_FORCE_NEWTON},  // TM_FORCE
};

bool estMasse(t_Unite u) { return u >= TU_MASS_GR && u <= TU_MASS_LBS; }

// A value of unit `source` in unit `dest`; `sourceAffichee` tells which of the two is
// the display unit.
double convertir(t_Unite source, t_Unite dest, bool sourceAffichee, t_TypeMesure type,
                 double valeur) {
  long double v = valeur;
  switch (type) {
    case TM_MASS:
      if (estMasse(source)) v *= facteursMasse(source).versBase;
      if (estMasse(dest)) v *= facteursMasse(dest).depuisBase;
      return double(v);
    case TM_FORCE:
      if (source == TU_FORCE_LBF) v *= kLivreForceNewton;
      if (dest == TU_FORCE_LBF) v /= kLivreForceNewton;
      return double(v);
    case TM_SANSUNITE:
    case TM_TEXT:
      if (source == TU_NOUNIT && dest == TU_PERCENT) return double(v * 100);
      if (source == TU_PERCENT && dest == TU_NOUNIT) return double(v / 100);
      return valeur;
    case TM_LONGUEUR:
    case TM_ANGLE:
    case TM_SPEED:
    case TM_UNDEFINED:
      return double(v * facteurs(source).versBase * facteurs(dest).depuisBase);
    case TM_SURFACE: {
      // Areas are shown in square metres when the length unit is mm or cm.
      t_Unite& affichage = sourceAffichee ? source : dest;
      if (affichage == TU_MM || affichage == TU_CM) affichage = TU_M;
      long double cote = std::sqrt(std::fabs(v)) * facteurs(source).versBase *
                         facteurs(dest).depuisBase;
      long double carre = cote * cote;
      return double(v < 0 ? -carre : carre);
    }
  }
  return valeur;
}

}  // namespace

std::string UniteToStr(t_Unite p_unite) {
  return p_unite < kUniteCount ? kUniteTextes[p_unite].identifiant : "";
}

bool StrToUnite(const std::string& p_texte, t_Unite& p_unite) {
  if (p_texte.empty()) return false;
  for (int u = 0; u < kUniteCount; ++u) {
    if (p_texte == kUniteTextes[u].identifiant) {
      p_unite = t_Unite(u);
      return true;
    }
  }
  return false;
}

std::string TypeMesureToStr(t_TypeMesure p_type) {
  return p_type < kTypeMesureCount ? kTypeMesureTextes[p_type] : "";
}

t_TypeMesure StrToTypeMesure(const std::string& p_texte) {
  std::string texte = UpperCase(Trim(p_texte));
  for (int t = 0; t < kTypeMesureCount; ++t)
    if (texte == kTypeMesureTextes[t]) return t_TypeMesure(t);
  return TM_UNDEFINED;
}

std::string SymboleUnite(t_Unite p_unite, t_TypeMesure p_type, bool p_pouceCourt,
                         bool p_suffixeImperial) {
  t_Unite unite = p_unite;
  if (p_type == TM_SURFACE && (unite == TU_MM || unite == TU_CM)) unite = TU_M;
  if (p_type == TM_SANSUNITE && unite != TU_PERCENT) return "";
  if (unite >= kUniteCount) return "";
  std::string symbole = kUniteTextes[unite].symbole;
  if ((unite == TU_INCH || unite == TU_INCH_IMPERIAL) && p_pouceCourt) symbole = "in";
  if ((unite == TU_FOOT_IMPERIAL || unite == TU_INCH_IMPERIAL) && p_suffixeImperial)
    symbole += "(imp)";
  if (p_type == TM_SURFACE) symbole += "\u00B2";
  return symbole;
}

int32_t NbDecimalesUnite(t_Unite p_unite, int32_t p_decimales, t_TypeMesure p_type) {
  if (p_type == TM_SURFACE && (p_unite == TU_MM || p_unite == TU_CM)) return 3;
  return p_decimales;
}

t_Unite UniteStandardTypeMesure(t_TypeMesure p_type, bool p_taille, bool p_grand) {
  if (p_type >= kTypeMesureCount) return TU_M;
  const UnitesStandard& u = kUnitesStandard[p_type];
  if (!p_taille) return u.si;
  return p_grand ? u.grande : u.petite;
}

std::string TailleToStr(bool p_taille, bool p_grand, bool p_court) {
  if (!p_taille) return p_grand ? "%" : "";
  if (p_court) return p_grand ? "L" : "S";
  return p_grand ? "Large" : "Small";
}

bool StrToTailleLarge(const std::string& p_texte) {
  std::string texte = UpperCase(Trim(p_texte));
  return texte == "LARGE" || texte == "%" || texte == "L";
}

double ConvertirUnite(t_Unite p_unite1, t_Unite p_unite2, t_TypeMesure p_type,
                      double p_valeur) {
  return convertir(p_unite1, p_unite2, false, p_type, p_valeur);
}

double ConvertirVersUnite(t_Unite p_unite1, t_Unite p_unite2, t_TypeMesure p_type,
                          double p_valeur) {
  return convertir(p_unite2, p_unite1, true, p_type, p_valeur);
}
