#pragma once
// Small builders of the HTML fragments that elements add to the report: titled text
// lines, tables with a grey header row, body rows with column spans and borderless
// one-row tables. Every builder appends lines (indentation included) to a string list.
// Texts go in as given: callers pass markup such as "<br />" through them, so a text
// that comes from the user must be escaped first (HtmlEscape).
//
// A row under construction is a string list of cell texts with two optional parallel
// lists: the column span of each cell and an extra text per cell.

#include <cstdint>
#include <string>

class TStringList;
class t_liste_entiers;

// "<br />".
std::string RetourLigneHTML();

// Appends p_texte to the row. With a span other than 1 and a span list, the span list
// is first brought to the row's length (1s appended, or entries dropped from the end)
// and its last entry becomes the span; with an extra text and an extras list, the
// extras list is brought to the row's length the same way (empty texts appended) and
// its last entry becomes the extra text.
void AjouterLigneRapportHTML(TStringList& p_ligne, const std::string& p_texte,
                             t_liste_entiers* p_colspans = nullptr,
                             const std::string* p_texteExtra = nullptr,
                             TStringList* p_extras = nullptr, int32_t p_colspan = 1);
// Empties the lists given.
void ViderLigneRapportHTML(TStringList* p_ligne, t_liste_entiers* p_colspans,
                           TStringList* p_extras);
// Appends each blank-separated word of the trimmed text to p_balises.
void DecouperBalisesHTML(const std::string& p_texte, TStringList& p_balises);

// One line: two blanks, the opening tag of each word of p_balises in order, the text,
// the closing tags in reverse order, and "<br />" when asked.
void AjouterTexteBaliseHTML(TStringList& p_sortie, const std::string& p_texte,
                            const std::string& p_balises, bool p_retourLigne);
// Optionally opens a table (border 1, no cell spacing), then a grey header row of the
// given texts; with p_vider the header texts and spans are emptied afterwards.
void AjouterEnteteTableauHTML(TStringList& p_sortie, TStringList* p_entetes, bool p_ouvrirTableau,
                              t_liste_entiers* p_colspans, bool p_vider);
// One body row of the given cells; with p_vider the cells and spans are emptied afterwards.
void AjouterLigneTableauHTML(TStringList& p_sortie, TStringList& p_cellules, bool p_vider,
                             t_liste_entiers* p_colspans = nullptr);
// A borderless one-row table, each cell wrapped in the tags of the same position of
// p_balises; without texts, a line break.
void AjouterTableauSansBordureHTML(TStringList& p_sortie, TStringList* p_textes, bool p_vider,
                                   TStringList* p_balises = nullptr);
// "  </table>".
void FermerTableauHTML(TStringList& p_sortie);
