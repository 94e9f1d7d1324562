// Dates and times of files and reports. Every format here is fixed ("/" between date
// parts, ":" in times, "." before milliseconds): the user's locale never enters.

#include <cmath>
#include <string_view>

#include "foundation/UnitConversionUnite.h"
#include "platform/text_basics.h"
#include "foundation/number_format.h"
#include "platform/exceptions.h"

namespace {


// The calendar the formats cover: 0001-01-01 to 9999-12-31 inclusive.
constexpr double kPremierJour = -693593.0;
// Exclusive bound, the first day of year 10000, so that 9999-12-31 passes with any time of day.
constexpr double kApresDernierJour = 2958466.0;

// A two-digit year falls within 50 years before the current year and 49 after it.
constexpr int kFenetreSiecle = 50;

// Characters after this 1-based position keep their ".": a milliseconds point.
constexpr size_t kPositionPointsHeure = 18;

// NaN and the infinities are refused along with days outside the calendar. The formatters that
// call this put 0 in place of a refused value before decoding it.
bool dansCalendrier(TDateTime v) {
  return std::isfinite(v) && v >= kPremierJour && v < kApresDernierJour;
}

std::string deuxChiffres(int v) { return FormatInt(v, 0, 2); }

std::string texteDate(const t_dateTimeParts& p, bool iso) {
  if (iso) return FormatInt(p.year, 0, 4) + "-" + deuxChiffres(p.month) + "-" + deuxChiffres(p.day);
  return deuxChiffres(p.day) + "/" + deuxChiffres(p.month) + "/" + FormatInt(p.year, 0, 4);
}

std::string texteHeure(const t_dateTimeParts& p, bool millisecondes) {
  std::string texte =
      deuxChiffres(p.hour) + ":" + deuxChiffres(p.minute) + ":" + deuxChiffres(p.second);
  if (millisecondes) texte += "." + FormatInt(p.millisecond, 0, 3);
  return texte;
}

// Milliseconds count too: one millisecond past midnight is a time, and is written even when the
// milliseconds themselves are not shown.
bool estMinuit(const t_dateTimeParts& p) {
  return p.hour == 0 && p.minute == 0 && p.second == 0 && p.millisecond == 0;
}

// Common path of the coded date and time texts. A value outside the calendar still gives a text,
// that of day 0 (30/12/1899), so only the code tells the caller that the value was refused.
std::string texteDateHeure(int32_t& code, bool millisecondes, bool iso, bool dateSeule,
                           TDateTime valeur) {
  code = 0;
  if (!dansCalendrier(valeur)) {
    code = -1;
    valeur = 0;
  }
  t_dateTimeParts p = DecodeDateTime(valeur);
  std::string texte = texteDate(p, iso);
  // Midnight is written as a date alone. lireDateHeure accepts such a text and gives the time 0
  // back.
  if (!dateSeule && !estMinuit(p)) texte += " " + texteHeure(p, millisecondes);
  return texte;
}

// A date and a time of day make one value; before day 0 the time still counts forwards.
TDateTime combiner(TDateTime date, TDateTime heure) {
  // Below day 0 the whole part carries the day and the size of the fraction the time. Day -1 at
  // 06:00 is therefore -1 - 0.25 = -1.25; adding would give -0.75, which belongs to day 0.
  return date >= 0 ? date + heure : date - heure;
}

// Reads the date and time texts of the fixed formats (already lower-cased).
class LecteurDate {
public:
  // Only a view is kept, so the text must outlive the reader.
  explicit LecteurDate(std::string_view texte) : f_texte(texte) {}

  size_t position() const { return f_pos; }
  // A failed read leaves the position wherever it stopped; the caller must come back here before
  // it tries another format.
  void revenir(size_t pos) { f_pos = pos; }
  bool fin() {
    blancs();
    return f_pos == f_texte.size();
  }

  // day/month/year or month/day/year.
  bool date(bool jourEnPremier, TDateTime& resultat) {
    // Each part skips the blanks before it, so "1 / 2 / 2024" reads like "1/2/2024".
    int n1 = 0, n2 = 0, annee = 0, chiffresAnnee = 0, ignore = 0;
    if (!nombre(n1, ignore) || !car('/') || !nombre(n2, ignore) || !car('/') ||
        !nombre(annee, chiffresAnnee))
      return false;
    // The number of digits typed decides, not the value alone: "05" is moved into the current
    // window of a hundred years, while "0005" stays year 5.
    if (annee <= 99 && chiffresAnnee <= 2) annee = anneeDeuxChiffres(annee);
    return jourEnPremier ? TryEncodeDate(annee, n2, n1, resultat)
                         : TryEncodeDate(annee, n1, n2, resultat);
  }

  // h:n[:s[.z]] with an optional "am" or "pm" after it.
  bool heure(TDateTime& resultat) {
    // Seconds and milliseconds keep 0 when absent. The digits after the point are a count of
    // milliseconds, not a fraction: ".5" means 5.
    int h = 0, n = 0, s = 0, z = 0, ignore = 0;
    if (!nombre(h, ignore) || !car(':') || !nombre(n, ignore)) return false;
    if (car(':')) {
      if (!nombre(s, ignore)) return false;
      if (car('.') && !nombre(z, ignore)) return false;
    }
    bool am = mot("am"), pm = !am && mot("pm");
    if (am || pm) {
      if (h > 12) return false;
      // 12 becomes 0 before the afternoon shift, so 12 am gives 0, 12 pm gives 12 and 1 pm gives
      // 13. Without this step 12 pm would become 24.
      if (h == 12) h = 0;
      if (pm) h += 12;
    }
    return TryEncodeTime(h, n, s, z, resultat);
  }

private:
  void blancs() {
    while (f_pos < f_texte.size() && f_texte[f_pos] == ' ') ++f_pos;
  }
  // On a mismatch only blanks have been passed, so optional separators can be tested without
  // losing any text.
  bool car(char c) {
    blancs();
    if (f_pos >= f_texte.size() || f_texte[f_pos] != c) return false;
    ++f_pos;
    return true;
  }
  // Matches a prefix in lower case only. Letters that follow the word stay unread and make the
  // later call of fin() fail.
  bool mot(std::string_view m) {
    blancs();
    if (f_texte.substr(f_pos, m.size()) != m) return false;
    f_pos += m.size();
    return true;
  }
  // At most nine digits, so that no value overflows.
  bool nombre(int& valeur, int& chiffres) {
    constexpr int kChiffresMax = 9;
    blancs();
    valeur = 0;
    chiffres = 0;
    while (f_pos < f_texte.size() && f_texte[f_pos] >= '0' && f_texte[f_pos] <= '9') {
      // A tenth digit fails the whole number instead of leaving the rest for the next part. The
      // largest value accepted, 999999999, fits an int. Leading zeros count as digits.
      if (++chiffres > kChiffresMax) return false;
      valeur = valeur * 10 + (f_texte[f_pos++] - '0');
    }
    return chiffres > 0;
  }
  static int anneeDeuxChiffres(int annee) {
    // With 2024 as current year the pivot is 1974 and its century 1900: 74 gives 1974, while 73
    // gives 1973, below the pivot, and so becomes 2073. The result depends on the clock of the
    // machine.
    int pivot = DecodeDateTime(Now()).year - kFenetreSiecle;
    annee += pivot / 100 * 100;
    if (annee < pivot) annee += 100;
    return annee;
  }

  std::string_view f_texte;
  size_t f_pos = 0;
};

// A date, a date and a time, or a time alone, and nothing else.
bool lireDateHeure(const std::string& texte, bool jourEnPremier, TDateTime& resultat) {
  LecteurDate lecteur(texte);
  TDateTime date = 0, heure = 0;
  // The date is tried first. "10:30" fails at the missing "/" after 10 has been consumed, hence
  // the return to 0 before the text is read as a time. Once a date has been read, whatever follows
  // must be a valid time. The result is written on success only.
  if (lecteur.date(jourEnPremier, date)) {
    if (lecteur.fin()) {
      resultat = date;
      return true;
    }
    if (!lecteur.heure(heure) || !lecteur.fin()) return false;
    resultat = combiner(date, heure);
    return true;
  }
  lecteur.revenir(0);
  if (!lecteur.heure(heure) || !lecteur.fin()) return false;
  resultat = heure;
  return true;
}

// The run-time library's Copy: `n` characters from the 1-based `debut`, fewer at the end.
std::string copie(const std::string& texte, size_t debut, size_t n) {
  // A start of 0 wraps to the largest size_t and also ends here. The test keeps substr from
  // throwing on a start beyond the text.
  if (debut - 1 >= texte.size()) return "";
  return texte.substr(debut - 1, n);
}

}  // namespace

// Day first, and strict: a time after the date raises the exception too, though blanks at the end
// are accepted.
TDateTime StrToDateJMA(const std::string& p_texte) {
  LecteurDate lecteur(p_texte);
  TDateTime date = 0;
  if (!lecteur.date(true, date) || !lecteur.fin())
    throw EConvertError("'" + p_texte + "' is not a valid date");
  return date;
}

std::string DateToStrJMA(TDateTime p_date) {
  return texteDate(DecodeDateTime(dansCalendrier(p_date) ? p_date : 0), false);
}

// Writes the year first and pads each part, so 7 March 2024 at 09:05:00 with "_" gives
// "20240307_090500". The value is decoded as it stands, without the fallback to day 0.
std::string DateHeureToStrCompacte(const std::string& p_separateur, TDateTime p_dateHeure) {
  t_dateTimeParts p = DecodeDateTime(p_dateHeure);
  return FormatInt(p.year, 0, 4) + deuxChiffres(p.month) + deuxChiffres(p.day) + p_separateur +
         deuxChiffres(p.hour) + deuxChiffres(p.minute) + deuxChiffres(p.second);
}

// Reads by fixed columns: year in 1 to 4, month in 5 and 6, day in 7 and 8. Anything after the
// eighth character is ignored.
TDateTime StrCompacteToDate(const std::string& p_texte) {
  int annee = StrToInt(copie(p_texte, 1, 4));
  int mois = StrToInt(copie(p_texte, 5, 2));
  int jour = StrToInt(copie(p_texte, 7, 2));
  return EncodeDate(annee, mois, jour);
}

TDateTime StrCompacteToHeure(const std::string& p_texte) {
  constexpr size_t kLongueur = 6;
  std::string texte = p_texte;
  // Zeros lost on the left are put back: "93000" becomes "093000", read as 09:30:00, and an empty
  // text becomes midnight.
  if (texte.size() < kLongueur) texte.insert(0, kLongueur - texte.size(), '0');
  return EncodeTime(StrToInt(copie(texte, 1, 2)), StrToInt(copie(texte, 3, 2)),
                    StrToInt(copie(texte, 5, 2)), 0);
}

TDateTime StrToDateHeureCompacte(const std::string& p_texte, const std::string& p_separateur) {
  // An empty separator would be found at position 0 and leave an empty date, so it is treated as
  // absent and the text read as a date alone.
  size_t p = p_separateur.empty() ? std::string::npos : p_texte.find(p_separateur);
  if (p == std::string::npos) return StrCompacteToDate(Trim(p_texte));
  TDateTime date = StrCompacteToDate(Trim(p_texte.substr(0, p)));
  TDateTime heure = StrCompacteToHeure(Trim(p_texte.substr(p + p_separateur.size())));
  return combiner(date, heure);
}

std::string HeureToStr(bool p_millisecondes, TDateTime p_heure) {
  return texteHeure(DecodeDateTime(dansCalendrier(p_heure) ? p_heure : 0), p_millisecondes);
}

TDateTime StrToDateHeureCode(const std::string& p_texte, int32_t& p_code) {
  // Set to failure first, so that each early return reports it. The value -1 is also the day
  // 29/12/1899, so only the code tells a failure apart; StrToDateHeure drops that code.
  p_code = -1;
  if (p_texte.empty()) return -1;
  std::string texte = LowerCase(p_texte);
  for (size_t p = texte.find('.'); p != std::string::npos && p + 1 < kPositionPointsHeure;
       p = texte.find('.'))
    texte[p] = ':';
  // An "am" or "pm" anywhere switches the date to month first: "03/04/2024 2:00 pm" is 4 March,
  // and without the mark 3/4 is 3 April.
  bool amPm = texte.find("am") != std::string::npos || texte.find("pm") != std::string::npos;
  TDateTime valeur = 0;
  if (!lireDateHeure(texte, !amPm, valeur)) return -1;
  p_code = 0;
  return valeur;
}

TDateTime StrToDateHeure(const std::string& p_texte) {
  int32_t code = 0;
  return StrToDateHeureCode(p_texte, code);
}

std::string DateHeureToStrCode(int32_t& p_code, bool p_millisecondes, TDateTime p_dateHeure) {
  return texteDateHeure(p_code, p_millisecondes, false, false, p_dateHeure);
}

std::string DateHeureToStr(bool p_millisecondes, TDateTime p_dateHeure) {
  int32_t code = 0;
  return DateHeureToStrCode(code, p_millisecondes, p_dateHeure);
}

// Date and time are joined by a blank, not by "T". As in the other formats the time is left out at
// midnight, or whenever p_dateSeule is set.
std::string DateHeureToStrISO(int32_t& p_code, bool p_millisecondes, bool p_dateSeule,
                              TDateTime p_dateHeure) {
  return texteDateHeure(p_code, p_millisecondes, true, p_dateSeule, p_dateHeure);
}

std::string NomMoisAnglais(int32_t p_mois) {
  static const char* const kMois[12] = {"January", "February", "March",     "April",
                                        "May",     "June",     "July",      "August",
                                        "September", "October", "November", "December"};
  // Months count from 1; a number outside 1 to 12 gives an empty text.
  return p_mois >= 1 && p_mois <= 12 ? kMois[p_mois - 1] : "";
}
