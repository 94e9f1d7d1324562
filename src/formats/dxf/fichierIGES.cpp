/*
 * Writes polylines as an IGES text of 80-column lines in five sections: start, global, directory,
 * parameters and terminate. Each non-empty polyline becomes one entity 126, a rational B-spline
 * curve of degree 1 that has the points as its control points. The directory and terminate
 * sections announce line numbers and counts that the parameter section must then meet, so they
 * share nbLignesParametres and the same filtered list of curves. The text is built in memory and
 * sent to the stream in one write.
 */
#include "formats/dxf/fichierIGES.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/file_numbers.h"
#include "foundation/number_format.h"
#include "foundation/vector_lists.h"
#include "platform/streams.h"
#include "platform/text_encoding.h"

namespace {

// Columns 1 to 72 hold the data, 73 the section letter, 74 to 80 the sequence number.
constexpr size_t kColonnesDonnees = 72;
constexpr int kLargeurSequence = 7;
// Directory Entry lines are nine fields of eight columns.
constexpr int kLargeurChampDirectory = 8;
// The Parameter Data numbers: single-precision points, so 7 significant digits.
constexpr int kChiffresSignificatifs = 7;
constexpr int kDecimales = 7;

constexpr const char* kTexteStart = "Trimora viewer IGES export";  // 26 characters
constexpr const char* kSystemeNatif = "TRMV";
constexpr int kLignesGlobales = 22;

// The entity line, n + 2 knots, n weights, n points, the parameter range and the normal.
int64_t nbLignesParametres(int32_t p_nbPoints) { return 3 * int64_t(p_nbPoints) + 5; }

class t_texteIGES {
public:
  // Shorter data is filled with blanks to column 72 so that the section letter lands in column 73;
  // longer data is written as it is.
  void ligne(const std::string& p_donnees, char p_section, int64_t p_sequence) {
    f_texte += p_donnees;
    if (p_donnees.size() < kColonnesDonnees)
      f_texte.append(kColonnesDonnees - p_donnees.size(), ' ');
    f_texte += p_section;
    f_texte += FormatInt(p_sequence, kLargeurSequence);
    f_texte += "\r\n";
  }
  const std::string& texte() const { return f_texte; }

private:
  std::string f_texte;
};

// A string is preceded by its length in bytes, so "METER" becomes "5HMETER". Text must already be
// in its final encoding, which is why the name is converted to Windows-1252 before it comes here.
std::string hollerith(const std::string& p_texte) {
  return std::to_string(p_texte.size()) + "H" + p_texte;
}

// Rounded to 7 significant digits, then written with 7 decimals and ".".
std::string nombreIGES(double p_valeur) {
  // The rounding goes through text: 1234.56789 becomes 1.234568e+03, is read back as 1234.568 and
  // written as 1234.5680000. Zero and non-finite values skip it.
  double arrondi = p_valeur;
  if (std::isfinite(p_valeur) && p_valeur != 0) {
    char tampon[40];
    auto fin = std::to_chars(tampon, tampon + sizeof tampon, p_valeur,
                             std::chars_format::scientific, kChiffresSignificatifs - 1);
    std::from_chars(tampon, fin.ptr, arrondi);
  }
  return FormatFixedFile(arrondi, kDecimales);
}

// Fields are aligned right in eight columns; nine of them fill the 72 data columns exactly.
std::string champ(const std::string& p_valeur) { return PadLeft(p_valeur, kLargeurChampDirectory); }
std::string champ(int64_t p_valeur) { return champ(std::to_string(p_valeur)); }

void EcrireSectionStartIGES(t_texteIGES& p_texte) { p_texte.ligne(kTexteStart, 'S', 1); }

void EcrireSectionGlobaleIGES(t_texteIGES& p_texte, const std::string& p_nom) {
  const std::string parametres[kLignesGlobales] = {
      ",",                                   // parameter delimiter: default
      ",",                                   // record delimiter: default
      hollerith("DESIGNCAD") + ",",          // sender's product
      hollerith("\\" + Utf8ToCp1252(p_nom)) + ",",
      hollerith(kSystemeNatif) + ",",
      hollerith("3") + ",",                  // preprocessor version
      "16,",                                 // bits of an integer
      "8,",                                  // single precision: magnitude
      "24,",                                 //   and significance
      "8,",                                  // double precision: magnitude
      "56,",                                 //   and significance
      hollerith("DESIGNCAD") + ",",          // receiver's product
      "1.0,",                                // model space scale
      "6,",                                  // unit flag: meters
      hollerith("METER") + ",",
      "1,",                                  // line weight gradations
      "1,",                                  // maximum line weight
      hollerith("020120.000000") + ",",      // generation date, fixed
      "0.00001,",                            // minimum resolution
      "1.0E5,",                              // maximum coordinate
      hollerith(" ") + ",",                  // author
      hollerith(" ") + ";",                  // organisation
  };
  // One parameter per line, so the section's length is kLignesGlobales, the count the terminate
  // line repeats.
  for (int i = 0; i < kLignesGlobales; ++i) p_texte.ligne(parametres[i], 'G', i + 1);
}

void EcrireSectionDirectoryIGES(t_texteIGES& p_texte,
                                const std::vector<const t_liste_vect3*>& p_polylignes) {
  // The number of the curve's first parameter line. For curves of 3 and 2 points the pointers are
  // 1 and 15, as the first takes 14 lines.
  int64_t pointeur = 1;
  int64_t sequence = 1;
  for (const t_liste_vect3* poly : p_polylignes) {
    const int64_t nbLignes = nbLignesParametres(poly->Count());
    std::string ligne1 = champ("126") + champ(pointeur);
    for (int k = 0; k < 6; ++k) ligne1 += champ("0");
    ligne1 += champ("00000000");
    p_texte.ligne(ligne1, 'D', sequence++);
    // Eight blanks keep the fields after an empty one in their columns.
    const std::string vide = champ("");
    p_texte.ligne(champ("126") + champ("0") + champ("0") + champ(nbLignes) + champ("0") + vide +
                      vide + vide + champ("0"),
                  'D', sequence++);
    pointeur += nbLignes;
  }
}

void EcrireSectionParametresIGES(t_texteIGES& p_texte,
                                 const std::vector<const t_liste_vect3*>& p_polylignes) {
  int64_t sequence = 1;
  int64_t entree = 1;  // the entity's first Directory Entry line
  for (const t_liste_vect3* poly : p_polylignes) {
    const std::string renvoi = std::to_string(entree);
    auto ligne = [&](std::string p_donnees) {
      // The entity's directory number ends in column 72: for entry 3 the data is padded to 71
      // columns. Data that already fills the space still gets one blank before the number.
      const size_t largeur = kColonnesDonnees - renvoi.size();
      p_donnees.append(p_donnees.size() < largeur ? largeur - p_donnees.size() : 1, ' ');
      p_texte.ligne(p_donnees + renvoi, 'P', sequence++);
    };
    const int32_t n = poly->Count();
    // The highest control point index, the degree 1, then four property flags at 0; three points
    // give "126,2,1,0,0,0,0,".
    ligne("126," + std::to_string(n - 1) + ",1,0,0,0,0,");
    ligne(nombreIGES(0) + ",");
    ligne(nombreIGES(0) + ",");
    // The inner knots are evenly spaced, whatever the distances between points: three points give
    // 0, 0, 0.5, 1, 1. For a single point the loop does not run, so there is no division by zero.
    for (int32_t k = 1; k <= n - 1; ++k) ligne(nombreIGES(double(k) / double(n - 1)) + ",");
    ligne(nombreIGES(1) + ",");
    for (int32_t k = 0; k < n; ++k) ligne(nombreIGES(1) + ",");
    for (const t_vect3& p : poly->Items())
      ligne(nombreIGES(p[0]) + "," + nombreIGES(p[1]) + "," + nombreIGES(p[2]) + ",");
    // The parameter range matches the first and last knots.
    ligne("0.0,1.0,");
    ligne("0.0,0.0,1.0;");
    // Each curve has two directory lines, so the entries are numbered 1, 3, 5 and so on.
    entree += 2;
  }
}

void EcrireSectionTerminateIGES(t_texteIGES& p_texte,
                                const std::vector<const t_liste_vect3*>& p_polylignes) {
  int64_t nbParametres = 0;
  for (const t_liste_vect3* poly : p_polylignes) nbParametres += nbLignesParametres(poly->Count());
  const int64_t nbDirectory = 2 * int64_t(p_polylignes.size());
  // Each count follows its section's letter. Curves of 3 and 2 points give 1 start line, 22
  // global, 4 directory and 25 parameter lines.
  p_texte.ligne("S" + FormatInt(1, kLargeurSequence) + "G" +
                    FormatInt(kLignesGlobales, kLargeurSequence) + "D" +
                    FormatInt(nbDirectory, kLargeurSequence) + "P" +
                    FormatInt(nbParametres, kLargeurSequence),
                'T', 1);
}

}  // namespace

void EcrireFichierIGES(TStream& p_stream, const std::vector<t_liste_vect3>& p_polylignes,
                       const std::string& p_nom) {
  std::vector<const t_liste_vect3*> courbes;
  // Empty polylines are dropped once, here, so that the sections number the same curves. With none
  // left, the start, global and terminate lines are still written.
  for (const t_liste_vect3& poly : p_polylignes)
    if (poly.Count() > 0) courbes.push_back(&poly);

  t_texteIGES texte;
  EcrireSectionStartIGES(texte);
  EcrireSectionGlobaleIGES(texte, p_nom);
  EcrireSectionDirectoryIGES(texte, courbes);
  EcrireSectionParametresIGES(texte, courbes);
  EcrireSectionTerminateIGES(texte, courbes);
  p_stream.WriteBuffer(texte.texte().data(), int64_t(texte.texte().size()));
}
