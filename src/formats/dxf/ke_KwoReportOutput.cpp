/*
 * Builds report HTML line by line into a caller's string list. A row is first gathered as cell
 * texts with an optional parallel list of spans, then turned into a header or body row, and can be
 * emptied for the next one. Cells and spans are matched by position alone, so they must be filled
 * and cleared together. Rows written after a table is opened need FermerTableauHTML to end it,
 * except in the borderless table, which closes itself.
 */
#include "formats/dxf/ke_KwoReportOutput.h"

#include <vector>

#include "foundation/scalar_lists.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"

namespace {

std::vector<std::string> words(const std::string& p_texte) {
  TStringList balises;
  DecouperBalisesHTML(p_texte, balises);
  return balises.Lines();
}

std::string opening(const std::vector<std::string>& tags) {
  std::string s;
  for (const std::string& t : tags) s += "<" + t + ">";
  return s;
}

std::string closing(const std::vector<std::string>& tags) {
  std::string s;
  // Reverse order keeps the tags properly nested: "b i" opens as <b><i> and closes as </i></b>.
  for (auto it = tags.rbegin(); it != tags.rend(); ++it) s += "</" + *it + ">";
  return s;
}

// The span attribute of cell i: present whenever the span list has an entry i, even 1.
std::string span(const t_liste_entiers* p_colspans, int32_t i) {
  // The span list may be shorter than the row; the cells past its end simply get no attribute.
  if (p_colspans == nullptr || i >= p_colspans->Count()) return "";
  return " colspan=\"" + std::to_string(p_colspans->get_valeur(i)) + "\"";
}

void cellLines(TStringList& p_sortie, const TStringList& p_cellules,
               const t_liste_entiers* p_colspans, const char* p_tag) {
  for (int32_t i = 0; i < p_cellules.Count(); ++i)
    p_sortie.Add(std::string("      <") + p_tag + span(p_colspans, i) + ">" + p_cellules[i] + "</" +
                 p_tag + ">");
}

}  // namespace

std::string RetourLigneHTML() { return "<br />"; }

void AjouterLigneRapportHTML(TStringList& p_ligne, const std::string& p_texte,
                             t_liste_entiers* p_colspans, const std::string* p_texteExtra,
                             TStringList* p_extras, int32_t p_colspan) {
  p_ligne.Add(p_texte);
  const int32_t n = p_ligne.Count();
  // Span 1 leaves the list alone, and a later wider cell fills the gap. Two plain cells and a
  // third of span 2 give 1, 1, 2; a fourth plain cell then has no entry, which also reads as a
  // single column.
  if (p_colspan != 1 && p_colspans != nullptr) {
    p_colspans->EditValues([&](std::vector<int32_t>& spans) {
      spans.resize(size_t(n), 1);
      spans.back() = p_colspan;
    });

  }
  if (p_texteExtra != nullptr && p_extras != nullptr) {
    auto& extras = p_extras->Lines();
    extras.resize(size_t(n));
    extras.back() = *p_texteExtra;
  }
}

// Spans left over from one row would be applied by position to the cells of the next, hence the
// joint clearing.
void ViderLigneRapportHTML(TStringList* p_ligne, t_liste_entiers* p_colspans,
                           TStringList* p_extras) {
  if (p_ligne != nullptr) p_ligne->Clear();
  if (p_colspans != nullptr) p_colspans->vider();
  if (p_extras != nullptr) p_extras->Clear();
}

void DecouperBalisesHTML(const std::string& p_texte, TStringList& p_balises) {
  const std::string texte = Trim(p_texte);
  size_t debut = 0;
  while (debut < texte.size()) {
    size_t fin = texte.find(' ', debut);
    if (fin == std::string::npos) fin = texte.size();
    // Consecutive blanks give an empty piece, which is skipped so that no "<>" tag is made. Since
    // the cut is at every blank, a tag must be a bare name: an attribute would become a tag of its
    // own.
    if (fin > debut) p_balises.Add(texte.substr(debut, fin - debut));
    debut = fin + 1;
  }
}

void AjouterTexteBaliseHTML(TStringList& p_sortie, const std::string& p_texte,
                            const std::string& p_balises, bool p_retourLigne) {
  const std::vector<std::string> tags = words(p_balises);
  std::string ligne = "  " + opening(tags) + p_texte + closing(tags);
  if (p_retourLigne) ligne += RetourLigneHTML();
  p_sortie.Add(ligne);
}

void AjouterEnteteTableauHTML(TStringList& p_sortie, TStringList* p_entetes, bool p_ouvrirTableau,
                              t_liste_entiers* p_colspans, bool p_vider) {
  if (p_ouvrirTableau) p_sortie.Add("  <table border=\"1\" cellspacing=\"0\">");
  if (p_entetes != nullptr) {
    p_sortie.Add("    <tr bgcolor=\"#DDDDDD\">");
    cellLines(p_sortie, *p_entetes, p_colspans, "th");
    p_sortie.Add("    </tr>");
  }
  // This runs even when no header row was written, so the spans are emptied with null header texts
  // too.
  if (p_vider) ViderLigneRapportHTML(p_entetes, p_colspans, nullptr);
}

void AjouterLigneTableauHTML(TStringList& p_sortie, TStringList& p_cellules, bool p_vider,
                             t_liste_entiers* p_colspans) {
  p_sortie.Add("    <tr>");
  cellLines(p_sortie, p_cellules, p_colspans, "td");
  p_sortie.Add("    </tr>");
  if (p_vider) ViderLigneRapportHTML(&p_cellules, p_colspans, nullptr);
}

void AjouterTableauSansBordureHTML(TStringList& p_sortie, TStringList* p_textes, bool p_vider,
                                   TStringList* p_balises) {
  // Null texts mean a plain line break, whereas an empty list still gives a table, with a row
  // without cells.
  if (p_textes == nullptr) {
    p_sortie.Add("  " + RetourLigneHTML());
    return;
  }
  p_sortie.Add("  <table border=\"0\">");
  p_sortie.Add("    <tr>");
  for (int32_t i = 0; i < p_textes->Count(); ++i) {
    std::vector<std::string> tags;
    // Cells beyond the end of the tag list are written without tags.
    if (p_balises != nullptr && i < p_balises->Count()) tags = words((*p_balises)[i]);
    p_sortie.Add("    <td>" + opening(tags) + (*p_textes)[i] + closing(tags) + "</td>");
  }
  p_sortie.Add("    </tr>");
  p_sortie.Add("  </table>");
  // Only the texts are emptied; the tag list stays as it is and can serve the next row.
  if (p_vider) p_textes->Clear();
}

void FermerTableauHTML(TStringList& p_sortie) { p_sortie.Add("  </table>"); }
