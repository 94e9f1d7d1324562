#pragma once
// The small text routines the program's text formats are parsed with: token readers,
// "name=value" readers, splitting at list separators, colours and colour scales, path
// helpers, a line reader for text files and the UTF-16 string record of streams.
//
// Texts are UTF-8; positions and lengths count characters (code points) and are
// 1-based. A "blank" is the space character only; "trim" removes leading and trailing
// characters up to the space, control characters included. Numbers are read with "."
// as the decimal separator whatever the process locale. Nothing here raises except
// where a routine says so.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ke_decla.h"
#include "platform/rect.h"
#include "platform/system_colors.h"

class TStream;
class TStringList;
class t_liste_reels;
class t_liste_indice;

// ---- Token readers -------------------------------------------------------------------
// Each takes the next token off the front of the text and leaves in the text what
// follows the token (the delimiter that ended it stays at the front).

// Drops blanks, then one of TAB, LF, "#", "(", ")", ",", ":", "[", "{" (and ";" with
// p_sauterPointVirgule), then blanks. The token ends before ";", ",", ")", TAB, the
// blank (with p_couperAuBlanc), "(" (with p_couperParenthese), CR or LF.
std::string LireJeton(std::string& p_texte, bool p_couperAuBlanc, bool p_couperParenthese,
                      bool p_sauterPointVirgule);
// Drops blanks, then every leading TAB, LF, "#", "(", ")", ",", ":", "[", "{", then blanks.
// The token ends before ";", ",", ")", TAB, the blank, CR or LF.
std::string LireValeur(std::string& p_texte);
// Drops blanks, then one of "#", "(", ")", ",", "/", ":", "[", "{", TAB, then blanks.
// The token ends before ";", then ",", then the first ")" that closes no "(" opened
// inside it, then TAB: f(a)x)y gives f(a)x, f(a,b) gives f(a.
std::string LireJetonParentheses(std::string& p_texte);
// Drops blanks; the token is what precedes the first "(" (the whole rest without one).
std::string LireNomAvantParenthese(std::string& p_texte);

// ---- "name=value" readers ------------------------------------------------------------
// "Dropping the name" makes the text what follows its first "="; a text without "=" is
// left whole. The value is then taken off the text by a token reader.

float LireReelApresEgal(std::string& p_texte, bool p_enleverNom, float p_defaut);
float LireReelApresEgalPoint(std::string& p_texte, bool p_enleverNom, bool p_point, float p_defaut);
double LireDoubleApresEgal(std::string& p_texte, bool p_enleverNom, bool p_point, double p_defaut);
// "1" is true, any other token false, an empty token the default.
bool LireBoolApresEgal(std::string& p_texte, bool p_defaut, bool p_enleverNom);
// The name is always dropped. The default is a byte, whatever the caller expects.
int32_t LireEntierApresEgal(std::string& p_texte, uint8_t p_defaut);
// With p_trim the text left after the name is trimmed before the value is read.
int32_t LireEntierApresEgalOption(std::string& p_texte, bool p_trim, int32_t p_defaut,
                                  bool p_enleverNom);
// A LireJeton token (no bracket cut, no semicolon skip).
std::string LireMotApresEgal(std::string& p_texte, bool p_couperAuBlanc, bool p_majuscules,
                             bool p_enleverNom);
// The name is always dropped; the value is the whole rest, trimmed, and the text is emptied.
std::string LireTexteApresEgal(std::string& p_texte, bool p_majuscules);

// ---- Cutting and splitting -----------------------------------------------------------

// The trimmed part before the first occurrence of the separator goes out; the text keeps
// the trimmed rest after the separator's first character. Without the separator the
// whole trimmed text goes out and the text becomes empty.
void ExtraireJetonAvantSeparateur(std::string& p_texte, const std::string& p_separateur,
                                  std::string& pv_jeton);
// The token of ExtraireJetonAvantSeparateur as a number. A final "%" divides by 100.
// Blanks are removed, and with the separator ";" commas too (they are thousands marks
// there). An empty token or one that does not read gives the default.
float ExtraireReelAvantSeparateur(std::string& p_texte, const std::string& p_separateur,
                                  float p_defaut);
// The text before the first occurrence of the sub-text; "" when it is absent.
std::string TexteAvant(const std::string& p_sousTexte, const std::string& p_texte);
// The text after the first character of the separator's first occurrence; the whole text
// when it is absent.
std::string TexteApresSeparateur(const std::string& p_separateur, const std::string& p_texte);
// Drops what precedes the first "(" (the "(" stays); false when there is none.
bool CouperAvantParenthese(std::string& p_texte);
// Parts between separators, trimmed, empty ones kept; the last part is added untrimmed
// when it is not empty.
void StrToStringList(const std::string& p_texte, const std::string& p_separateur,
                     TStringList& p_liste);
// The parts of StrToStringList as numbers; a part that does not read counts 0.
void StrToListeReels(const std::string& p_texte, const std::string& p_separateur,
                     t_liste_reels& p_liste);
// The parts of StrToStringList as integers; a part that does not read counts 0. With an
// empty separator every character that is not a digit separates, and parts that do not
// read are skipped.
void StrToListeIndices(const std::string& p_texte, const std::string& p_separateur,
                       t_liste_indice& p_liste);

// ---- Separators ----------------------------------------------------------------------

int32_t CompterCaractere(const std::string& p_texte, char32_t p_caractere);
int32_t CompterParentheses(const std::string& p_texte);
// "," when the text holds more commas than semicolons, else ";"; the default for "".
std::string SeparateurDeTexte(const std::string& p_texte, const std::string& p_defaut);
// The separator of line i, or of line j when line i is missing or blank.
std::string SeparateurDeLigneListe(const TStringList& p_liste, int32_t p_i, int32_t p_j,
                                   const std::string& p_defaut);
// ";" and "," swapped for the separator ";" or ","; any other leaves the text unchanged.
std::string PermuterSeparateur(const std::string& p_texte, const std::string& p_separateur);

// ---- Characters ----------------------------------------------------------------------

// 1-based position of the last occurrence; 0 when absent.
int32_t PosDernierCaractere(const std::string& p_texte, char32_t p_caractere);
bool CaractereDansTexte(char32_t p_caractere, const std::string& p_texte);
// False for an empty text.
bool FinitPar(char32_t p_caractere, const std::string& p_texte);
// A blank when the text has no other character.
char32_t PremierCaractereNonBlanc(const std::string& p_texte);
char32_t DernierCaractereNonBlanc(const std::string& p_texte);
// 1 when there is no other character than blanks.
int32_t PosPremierNonBlanc(const std::string& p_texte);
// The digit and letter classes of the fixed "C.UTF-8" locale, never the process locale.
bool EstChiffre(char32_t p_caractere);
bool EstLettre(char32_t p_caractere);

// ---- Colours (red in the lowest byte, then green, then blue) --------------------------

t_coulRGB EntierToCoulRGB(TColor p_couleur);
TColor MasqueCouleur24(TColor p_couleur);
// "#RRGGBB" (the first character is not looked at); any other length gives white.
// A pair that is not hexadecimal raises EConvertError.
TColor StrHexToCouleur(const std::string& p_texte);
// "#RRGGBB" in upper-case digits.
std::string CouleurToStrHex(TColor p_couleur);
// red | green << 8 | blue << 16 | alpha << 24.
int32_t CouleurRGBA(uint8_t p_rouge, uint8_t p_vert, uint8_t p_bleu, uint8_t p_alpha);
// Each colour byte moved 50 towards the middle; the top byte 255.
TColor CouleurContrastee(TColor p_couleur);
// The colour of v (0..1) on the scale p_type (0 to 4; black for any other); with
// p_nbPas > 0 the scale shows p_nbPas + 1 distinct colours.
t_coulRGB CouleurEchelleValeur(int32_t p_type, bool p_inverse, int32_t p_nbPas, float p_valeur);

// ---- Paths ---------------------------------------------------------------------------
// Paths compose with "/"; "\" (from stored Windows names) and "/" both separate.

// The folder part, the sub-folder, then the file name. With p_url "/" joins them,
// otherwise the platform's delimiter; an empty folder part gets no separator.
std::string CheminAvecSousDossier(const std::string& p_chemin, const std::string& p_sousDossier,
                                  bool p_url);
// A relative path (no ":" and no leading "/") loses one leading "\" and gets the base
// folder in front; any other path is returned unchanged.
std::string CheminAbsoluDepuis(const std::string& p_chemin, const std::string& p_dossierBase);
// The path cut at its separators into lines of at most 60 characters where it can be,
// joined by CR LF and three blanks; a path of 60 characters or fewer is unchanged.
std::string CouperCheminLong(const std::string& p_chemin);

// ---- Files, streams and lists --------------------------------------------------------

// Loads the list from the file, leaving it open to others. EFOpenError when the file
// cannot be opened.
void LireStringListDeFichier(TStringList& p_liste, const std::string& p_nomFichier);
// One line of a text file (Windows-1252) whose lines end with CR, LF or CR LF, read from
// the stream's position; the line keeps its closing CR or LF. The caller checks for the
// end of the stream before each call.
void LireLigneFichierTexte(TStream& p_fichier, std::string& pv_ligne);
// Int32 count of UTF-16 code units, then the code units little-endian.
void EcrireChaineDansStream(TStream& p_stream, const std::string& p_texte);
// EReadError for a negative count or one the stream cannot hold.
std::string LireChaineDeStream(TStream& p_stream);

template <typename T>
void InverserListe(std::vector<T>& p_liste) {
  for (size_t i = 0, j = p_liste.size(); i + 1 < j; ++i, --j) std::swap(p_liste[i], p_liste[j - 1]);
}
inline void Init4Entiers(TRect& p_rect, int32_t p_a, int32_t p_b, int32_t p_c, int32_t p_d) {
  p_rect = TRect{p_a, p_b, p_c, p_d};
}
// n characters, each an upper-case letter, a lower-case letter or a digit.
std::string ChaineAleatoire(int32_t p_n);

// ---- Spreadsheet columns -------------------------------------------------------------

// "A" for 0 up to "Z" for 25; "" otherwise.
std::string LettreAlphabet(int32_t p_indice);
// 1 → "A", 27 → "AA", 703 → "AAA"; "" for 0 or less.
std::string NumeroToLettresColonne(int32_t p_n);
// Case-insensitive; a character other than a letter counts 255.
int32_t LettresColonneToNumero(const std::string& p_texte);
