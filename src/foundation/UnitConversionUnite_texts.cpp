// Texts of values: display and entry in a unit, number texts, angles in degrees,
// minutes and seconds, plain numbers and flags.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "foundation/UnitConversionUnite.h"
#include "platform/text_basics.h"
#include "foundation/number_format.h"

namespace {


constexpr int kSeiziemesParPouce = 16;
constexpr int kPoucesParPied = 12;
constexpr int32_t kDecimalesExposantParDefaut = 4;
constexpr int32_t kDecimalesExposantMax = 15;

// Applies to lengths only: with another measure type these two units follow the ordinary decimal
// path.
bool estImperial(t_Unite affichage, t_TypeMesure type) {
  return type == TM_LONGUEUR && (affichage == TU_FOOT_IMPERIAL || affichage == TU_INCH_IMPERIAL);
}

// feet'inches<sep>sixteenths" or inches<sep>sixteenths"; the sixteenths carry into the
// inches and the inches into the feet.
std::string texteImperial(double valeur, bool enPieds) {
  // NaN and the infinities leave here, before the split and the conversion of the sixteenths to an
  // integer, which is undefined for them.
  if (!std::isfinite(valeur)) return FormatFixed(valeur, 0);
  // The split works on the size of the value and the sign is put in front at the end, so -5.5 feet
  // gives 5 feet 6 inches with a minus.
  long double a = std::fabs(static_cast<long double>(valeur));
  long double pieds = 0, pouces = a;
  if (enPieds) {
    pieds = std::trunc(a);
    pouces = (a - pieds) * kPoucesParPied;
  }
  long double entiers = std::trunc(pouces);
  // Rounding can reach 16, so the carry must run from the smallest part upwards. 5.999 feet is 5
  // feet and 11.988 inches; .988 * 16 rounds to 16, the inches become 12, then the feet 6, giving
  // 6 feet 0 inches instead of 5 feet 11 and 16 sixteenths.
  long double seiziemes = std::nearbyint((pouces - entiers) * kSeiziemesParPouce);
  if (seiziemes >= kSeiziemesParPouce) {
    entiers += 1;
    seiziemes = 0;
  }
  if (enPieds && entiers >= kPoucesParPied) {
    pieds += 1;
    entiers = 0;
  }
  std::string texte = valeur < 0 ? "-" : "";
  if (enPieds) texte += FormatFixed(double(pieds), 0) + "'";
  texte += FormatFixed(double(entiers), 0);
  // What follows the separator is a count of sixteenths, not a decimal part: 6.5 inches is written
  // as 6, the separator, then 08.
  texte += GetDecimalSeparator();
  texte += FormatInt(int64_t(seiziemes), 0, 2);
  texte += '"';
  return texte;
}

// Whole inches and sixteenths split at the decimal separator: (sixteenths / 16 + inches).
// Unreadable sixteenths count 0; unreadable inches fail with the parse's code.
int32_t lirePouces(const std::string& texte, long double& pouces) {
  // Reverse of the end of texteImperial. With "." as separator "6.08" is 6 + 8/16 = 6.5 inches,
  // and "6.5" is 6 + 5/16 = 6.3125. The result is left untouched when the inches cannot be read.
  std::string entiers = texte, seiziemes;
  size_t separateur = texte.find(GetDecimalSeparator());
  if (separateur != std::string::npos) {
    entiers = texte.substr(0, separateur);
    seiziemes = texte.substr(separateur + 1);
  }
  double nbPouces = 0, nbSeiziemes = 0;
  int32_t code = ValReal(entiers, nbPouces);
  if (code != 0) return code;
  if (!seiziemes.empty() && ValReal(seiziemes, nbSeiziemes) != 0) nbSeiziemes = 0;
  pouces = static_cast<long double>(nbSeiziemes) / kSeiziemesParPouce + nbPouces;
  return 0;
}

// Without a quote find gives npos and substr keeps the whole text, so the closing mark is
// optional.
std::string avantGuillemet(const std::string& texte) {
  return Trim(texte.substr(0, texte.find('"')));
}

// A typed imperial length in feet (or inches); 0 on success, else the parse's code.
int32_t lireImperial(const std::string& saisie, bool enPieds, long double& valeur) {
  std::string texte = Trim(saisie);
  valeur = 0;
  // A blank entry is a success with value 0, so the callers do not fall back to their default for
  // it.
  if (texte.empty()) return 0;
  // The minus is taken off first so that it covers the inches as well: -5'6 must be -(5 + 0.5) =
  // -5.5, whereas reading the feet with their sign would give -5 + 0.5 = -4.5.
  bool negatif = texte[0] == '-';
  if (negatif) texte.erase(0, 1);
  long double resultat = 0;
  if (enPieds) {
    // With no apostrophe the whole text is taken as decimal feet, and the inches stay empty.
    std::string pieds = texte, pouces;
    size_t apostrophe = texte.find('\'');
    if (apostrophe != std::string::npos) {
      pieds = texte.substr(0, apostrophe);
      pouces = avantGuillemet(Trim(texte.substr(apostrophe + 1)));
    }
    pieds = Trim(pieds);
    double nbPieds = 0;
    // Feet may be left out: '6 reads as 0 feet and 6 inches, that is 0.5 feet.
    if (!pieds.empty()) {
      int32_t code = ValReal(pieds, nbPieds);
      if (code != 0) return code;
    }
    long double nbPouces = 0;
    if (!pouces.empty()) {
      int32_t code = lirePouces(pouces, nbPouces);
      if (code != 0) return code;
    }
    resultat = nbPouces / kPoucesParPied + nbPieds;
  } else {
    int32_t code = lirePouces(avantGuillemet(texte), resultat);
    if (code != 0) return code;
  }
  valeur = negatif ? -resultat : resultat;
  return 0;
}

int32_t versEntier(double v) {
  if (std::isnan(v)) return 0;
  // Clamped before the cast, because converting a double outside the range of int32_t is
  // undefined.
  return int32_t(std::clamp(v, double(std::numeric_limits<int32_t>::min()),
                            double(std::numeric_limits<int32_t>::max())));
}

// A part of an angle text: a number with the process separator, else 0.
float partieAngle(const std::string& texte) {
  // A missing or unreadable part is not an error: it counts 0 and the other parts of the angle are
  // still used.
  double v = 0;
  return TryStrToFloat(Trim(texte), v) ? float(v) : 0.0f;
}

// The text before `marque` (then cut off with it), or "" when the mark is absent.
std::string prendreAvant(std::string& texte, const std::string& marque) {
  size_t p = texte.find(marque);
  // The text stays whole when the mark is absent, so the next mark can still be searched in it.
  if (p == std::string::npos) return "";
  std::string avant = texte.substr(0, p);
  texte.erase(0, p + marque.size());
  return avant;
}

}  // namespace

std::string ValeurToStrUnite(t_Unite p_uniteStockage, t_Unite p_uniteAffichage,
                             t_TypeMesure p_type, double p_valeur, int32_t p_decimales,
                             bool p_echelleLongue) {
  // The imperial form converts to decimal feet or inches first and then splits. It ignores
  // p_decimales and p_echelleLongue, its precision being fixed at a sixteenth of an inch.
  if (estImperial(p_uniteAffichage, p_type)) {
    bool enPieds = p_uniteAffichage == TU_FOOT_IMPERIAL;
    return texteImperial(
        ConvertirUnite(p_uniteStockage, enPieds ? TU_FOOT : TU_INCH, p_type, p_valeur), enPieds);
  }
  double affichee = ConvertirUnite(p_uniteStockage, p_uniteAffichage, p_type, p_valeur);
  // Both limits at -1 turn the scientific form off, so values in a unit are written in fixed
  // notation whatever their size.
  return ReelToStrChiffres(p_decimales, false, kDecimalesExposantParDefaut, affichee, -1, -1,
                           p_echelleLongue, false);
}

// Reads a text typed in the display unit and returns it in the storage unit. On failure p_defaut
// is returned without conversion, so it must already be in the storage unit.
float StrToValeurUniteCode(const std::string& p_texte, t_Unite p_uniteStockage,
                           t_Unite p_uniteAffichage, t_TypeMesure p_type, float p_defaut,
                           int32_t& p_code) {
  if (estImperial(p_uniteAffichage, p_type)) {
    bool enPieds = p_uniteAffichage == TU_FOOT_IMPERIAL;
    long double valeur = 0;
    p_code = lireImperial(p_texte, enPieds, valeur);
    if (p_code != 0) return p_defaut;
    return float(ConvertirVersUnite(p_uniteStockage, enPieds ? TU_FOOT : TU_INCH, p_type,
                                    double(valeur)));
  }
  double valeur = 0;
  p_code = ValReal(p_texte, valeur);
  if (p_code != 0) return p_defaut;
  return float(ConvertirVersUnite(p_uniteStockage, p_uniteAffichage, p_type, valeur));
}

float StrToValeurUnite(const std::string& p_texte, t_Unite p_uniteStockage,
                       t_Unite p_uniteAffichage, t_TypeMesure p_type, float p_defaut) {
  int32_t code = 0;
  return StrToValeurUniteCode(p_texte, p_uniteStockage, p_uniteAffichage, p_type, p_defaut,
                              code);
}

std::string ReelToStrChiffres(int32_t p_decimales, bool p_garderDecimales,
                              int32_t p_decimalesExposant, double p_valeur, float p_limiteHaute,
                              float p_limiteBasse, bool p_echelleLongue,
                              bool p_supprimerZeros) {
  const double a = std::fabs(p_valeur);
  int32_t decimales = p_decimales;
  // Unless the caller insists on its decimals, their number is adapted to the size of the value;
  // the sign plays no part.
  if (!p_garderDecimales) decimales = DecimalsForMagnitude(a, decimales, p_echelleLongue);
  // A limit of 0 or less is switched off. The comparisons are strict, so a value equal to a limit
  // stays in fixed notation, and 0 never counts as too small.
  if ((p_limiteHaute > 0 && a > p_limiteHaute) ||
      (p_limiteBasse > 0 && a < p_limiteBasse && p_valeur != 0)) {
    int32_t n = p_decimalesExposant;
    // A count outside 0 to 15 is replaced by the default of 4, not brought to the nearest bound.
    if (n < 0 || n > kDecimalesExposantMax) n = kDecimalesExposantParDefaut;
    return FormatScientific(p_valeur, n);
  }
  std::string texte = FormatFixed(p_valeur, decimales);
  // The test for a point protects whole numbers, where "100" would shrink to "1". The loop stops
  // at the point at the latest, and the point itself stays: "2.500" gives "2.5" and "2.000" gives
  // "2.".
  if (p_supprimerZeros && texte.find('.') != std::string::npos)
    while (texte.back() == '0') texte.pop_back();
  return texte;
}

namespace {

// Each coordinate with its unit, separated by p_separateur.
std::string CoordonneesToStrUnite(std::initializer_list<float> p_coords, int32_t p_decimales, bool p_garderDecimales,
                                  float p_limiteHaute, int32_t p_decimalesExposant, const std::string& p_separateur,
                                  const std::string& p_unite) {
  std::string texte;
  bool premiere = true;
  for (float c : p_coords) {
    if (!premiere) texte += p_separateur;
    premiere = false;
    // The unit follows each number, not just the last. The lower limit is off here, so only large
    // coordinates can turn scientific.
    texte += ReelToStrChiffres(p_decimales, p_garderDecimales, p_decimalesExposant, c, p_limiteHaute, -1, false,
                               false) +
             p_unite;
  }
  return texte;
}

}  // namespace

std::string Vect2ToStrUnite(const t_vect2& p_v, int32_t p_decimales, bool p_garderDecimales,
                            float p_limiteHaute, int32_t p_decimalesExposant,
                            const std::string& p_separateur, const std::string& p_unite) {
  return CoordonneesToStrUnite({p_v[0], p_v[1]}, p_decimales, p_garderDecimales, p_limiteHaute,
                               p_decimalesExposant, p_separateur, p_unite);
}

std::string Vect3ToStrUnite(const t_vect3& p_v, int32_t p_decimales, bool p_garderDecimales,
                            float p_limiteHaute, int32_t p_decimalesExposant,
                            const std::string& p_separateur, const std::string& p_unite) {
  return CoordonneesToStrUnite({p_v[0], p_v[1], p_v[2]}, p_decimales, p_garderDecimales, p_limiteHaute,
                               p_decimalesExposant, p_separateur, p_unite);
}

void AngleVersDMS(bool p_latitude, float p_angle, int32_t& p_degres, int32_t& p_minutes,
                  char& p_lettre, float& p_secondes) {
  // The sign goes into the letter alone; degrees, minutes and seconds come out without one. NaN
  // fails this comparison, so it gets the S or W letter with a zero angle.
  if (p_angle >= 0) p_lettre = p_latitude ? 'N' : 'E';
  else p_lettre = p_latitude ? 'S' : 'W';
  float a = std::fabs(p_angle);
  if (!std::isfinite(a)) a = 0;
  // Works in double, each remainder times 60 giving the next part: 10.2578125 leaves 0.2578125 *
  // 60 = 15.46875, so 15 minutes, then 0.46875 * 60 = 28.125 seconds.
  double degres = std::trunc(double(a));
  double r = (double(a) - degres) * 60;
  double minutes = std::trunc(r);
  p_degres = versEntier(degres);
  p_minutes = versEntier(minutes);
  p_secondes = float((r - minutes) * 60);
}

std::string AngleToStrDMS(bool p_latitude, float p_angleDegres) {
  int32_t degres = 0, minutes = 0;
  char lettre = ' ';
  float secondes = 0;
  AngleVersDMS(p_latitude, p_angleDegres, degres, minutes, lettre, secondes);
  // The seconds mark is two apostrophes, not a double quote. StrDMSToAngle looks for that pair
  // first, and takes the letter after it.
  return FormatInt(degres) + "\u00B0" + FormatInt(minutes) + "'" + FormatFixed(secondes, 3) +
         "''" + lettre;
}

void AngleDepuisDMS(char p_lettre, float& p_angle, float p_degres, float p_minutes,
                    float p_secondes) {
  char lettre = UpperCase(std::string(1, p_lettre))[0];
  // W, O and S, in either case, negate the angle. Any other character, the blank included, keeps
  // the sign of the numbers given.
  float signe = (lettre == 'W' || lettre == 'O' || lettre == 'S') ? -1.0f : 1.0f;
  // Built from the seconds upwards, the reverse of AngleVersDMS: 28.125 / 60 + 15 = 15.46875, and
  // 15.46875 / 60 + 10 = 10.2578125.
  p_angle = float(signe * ((double(p_secondes) / 60 + p_minutes) / 60 + p_degres));
}

namespace {

bool estLettreHemisphere(char c) {
  // The cast is needed because toupper is undefined for negative values, which the bytes of
  // non-ASCII characters can have where char is signed.
  const char m = char(std::toupper(static_cast<unsigned char>(c)));
  return m == 'N' || m == 'S' || m == 'E' || m == 'W' || m == 'O';
}

// A text without any degree, minute or second mark: decimal degrees with a sign or a
// hemisphere letter before or after the number ("46.15", "-1.15", "1.15 W", "S 33.9"), as
// projects store them and users type them. False when the text holds a mark or does not
// read so (it is then read as degrees, minutes and seconds).
bool lireDegresDecimaux(const std::string& p_texte, float& p_angleDegres) {
  if (p_texte.find("\u00B0") != std::string::npos || p_texte.find_first_of("'\"") != std::string::npos)
    return false;
  std::string nombre = Trim(p_texte);
  char lettre = ' ';
  // At most one letter is removed, the one at the end being tried first. "S 33.9" leaves 33.9 with
  // S and becomes -33.9; without a letter the number keeps its own sign.
  if (!nombre.empty() && estLettreHemisphere(nombre.back())) {
    lettre = nombre.back();
    nombre.pop_back();
  } else if (!nombre.empty() && estLettreHemisphere(nombre.front())) {
    lettre = nombre.front();
    nombre.erase(0, 1);
  }
  double valeur = 0;
  // This form takes "." whatever the process separator is, unlike the parts of a marked angle,
  // which go through partieAngle.
  if (!TryStrToFloat(Trim(nombre), valeur, '.') || !std::isfinite(valeur)) return false;
  AngleDepuisDMS(lettre, p_angleDegres, float(valeur), 0, 0);
  return true;
}

}  // namespace

void StrDMSToAngle(const std::string& p_texte, float& p_angleDegres) {
  // Decimal degrees are tried first; they refuse any text with a mark, and only then is the text
  // cut into parts.
  if (lireDegresDecimaux(p_texte, p_angleDegres)) return;
  std::string reste = p_texte;
  // Each cut removes what it has read, so the order must be degrees, minutes, seconds.
  // "10°15'28.125''N" gives 10, then 15, then 28.125, and leaves "N". A single apostrophe must be
  // taken for the minutes before the pair is searched for the seconds.
  float degres = partieAngle(prendreAvant(reste, "\u00B0"));
  float minutes = partieAngle(prendreAvant(reste, "'"));
  std::string secondes =
      reste.find("''") != std::string::npos ? prendreAvant(reste, "''") : prendreAvant(reste, "\"");
  std::string lettre = Trim(reste);
  // Only the first character of the remainder counts. A text that cannot be read at all raises no
  // error and gives the angle 0.
  AngleDepuisDMS(lettre.empty() ? ' ' : lettre[0], p_angleDegres, degres, minutes,
                 partieAngle(secondes));
}

double StrToDoubleCode(const std::string& p_texte, int32_t& p_code, bool p_point,
                       double p_defaut) {
  p_code = -1;
  if (p_texte.empty()) return p_defaut;
  std::string minuscules = LowerCase(p_texte);
  // These words are refused anywhere in the text and in any case, before the parsers see them.
  if (minuscules.find("nan") != std::string::npos || minuscules.find("inf") != std::string::npos)
    return p_defaut;
  double valeur = 0;
  bool lu = p_point ? TryStrToFloat(p_texte, valeur, '.') : ValReal(p_texte, valeur) == 0;
  // A number that reads as infinite is refused as well, so a code of 0 comes with a finite value.
  if (!lu || !std::isfinite(valeur)) return p_defaut;
  p_code = 0;
  return valeur;
}

float StrToReelCode(const std::string& p_texte, int32_t& p_code, bool p_point, float p_defaut) {
  double valeur = StrToDoubleCode(p_texte, p_code, p_point, p_defaut);
  if (p_code != 0) return p_defaut;
  float simple = float(valeur);
  // A finite double can still be too large here: 1e39 becomes infinite as a single and is reported
  // as a failure.
  if (std::isinf(simple)) {  // beyond the range of a single
    p_code = -1;
    return p_defaut;
  }
  return simple;
}

float StrToReel(const std::string& p_texte, bool p_point, float p_defaut) {
  int32_t code = 0;
  return StrToReelCode(p_texte, code, p_point, p_defaut);
}

std::string ReelToStrPointCode(int32_t& p_code, double p_valeur) {
  if (!std::isfinite(p_valeur)) {
    // "-1" is also the text of the real value -1, so the code alone tells the two apart.
    p_code = -1;
    return "-1";
  }
  p_code = 0;
  return FormatGeneral(p_valeur);
}

std::string ReelToStrPoint(double p_valeur) {
  int32_t code = 0;
  return ReelToStrPointCode(code, p_valeur);
}

std::string ReelSimpleToStrPoint(float p_valeur) {
  if (!std::isfinite(p_valeur)) return "-1";
  char texte[64];
  // Without a precision to_chars writes the fewest digits that read back as the same single: 0.1f
  // gives "0.1". The fixed format rules out an exponent, and the user's locale has no effect.
  const auto r = std::to_chars(texte, texte + sizeof texte, p_valeur, std::chars_format::fixed);
  if (r.ec != std::errc()) return "-1";
  // to_chars writes no terminating zero, so the end must come from r.ptr.
  return std::string(texte, r.ptr);
}

std::string IntToStrZeros(int32_t p_valeur, int32_t p_largeur) {
  return FormatInt(p_valeur, 0, p_largeur);
}

std::string BoolToStr01(bool p_valeur) { return p_valeur ? "1" : "0"; }

bool Str01ToBool(const std::string& p_texte, bool p_defaut) {
  std::string texte = Trim(p_texte);
  if (texte.empty()) return p_defaut;
  // Only a blank text gives the default; any other text than "1", such as "true" or "2", is false.
  return texte == "1";
}

int32_t StrToIntDefaut(const std::string& p_texte, int32_t p_defaut) {
  int32_t valeur = 0;
  return TryStrToInt(p_texte, valeur) ? valeur : p_defaut;
}
