/*
 * Reads the placement marks of a field tag, finds the target cell and writes the value there,
 * alone or joined to the text already present. PlacerValeurTableur strips the marks first,
 * translates the remaining name into a cell reference, then walks along the filled cells if a
 * prefix asks for it. It reaches the worksheet through t_cellulesPlacement, so the same steps work
 * on a spreadsheet or on cells in memory.
 */
#include "document/placement_tableur.h"

#include <exception>

#include "config/hote_logiciel.h"
#include "online/UnitTableur.h"
#include "platform/text_basics.h"

namespace {

// A run of filled cells never goes further than a worksheet's rows.
constexpr int kPasMax = 1048576;

enum class t_sens { Aucun, Vide, Dernier };

// Searching backwards from position 0 can match only at the start of the text, so the rest is not
// scanned.
bool commencePar(const std::string& p_texte, const char* p_prefixe) { return p_texte.rfind(p_prefixe, 0) == 0; }

}  // namespace

std::string t_cellulesTableur::Lire(const std::string& p_ref) { return f_tableur.getValue(p_ref, ""); }

void t_cellulesTableur::Ecrire(const std::string& p_ref, const std::string& p_valeur) {
  f_tableur.setValue(p_ref, p_valeur, "", "", false, 0);
}

std::string t_cellulesTableur::Champ(const std::string& p_champ) { return f_tableur.FindCorrespondingField(p_champ); }

// A failed lookup and an empty answer are treated alike: the text may already be a plain reference
// such as "B12", so it is returned for use as one.
std::string TraduireChampTableur(t_cellulesPlacement& p_cellules, const std::string& p_champ) {
  try {
    const std::string ref = p_cellules.Champ(p_champ);
    return ref.empty() ? p_champ : ref;
  } catch (const std::exception&) {
    return p_champ;
  }
}

bool PlacerValeurTableur(t_cellulesPlacement& p_cellules, const std::string& p_tag, const std::string& p_valeur) {
  std::string champ = Trim(p_tag);
  if (champ.empty()) return true;
  bool valeurAvant = false, valeurApres = false;
  // The outer "+" marks go before the prefixes are tested, as the prefixes are looked for at the
  // very start of what remains.
  if (champ.front() == '+') {
    valeurAvant = true;
    champ.erase(0, 1);
  }
  if (!champ.empty() && champ.back() == '+') {
    valeurApres = true;
    champ.pop_back();
  }
  t_sens sens = t_sens::Aucun;
  bool ligne = true;
  struct t_prefixe {
    const char* texte;
    t_sens sens;
    bool ligne, apres;
  };
  // No prefix here begins another, so at most one can match and their order does not matter.
  // "R+>Total" leaves "Total", with the value joined after the last filled cell of the run.
  for (const t_prefixe& p : {t_prefixe{"R>", t_sens::Vide, true, false}, {"C>", t_sens::Vide, false, false},
                             {"R->", t_sens::Dernier, true, false}, {"C->", t_sens::Dernier, false, false},
                             {"R+>", t_sens::Dernier, true, true}, {"C+>", t_sens::Dernier, false, true}}) {
    if (!commencePar(champ, p.texte)) continue;
    champ.erase(0, std::char_traits<char>::length(p.texte));
    sens = p.sens;
    ligne = p.ligne;
    valeurApres = valeurApres || p.apres;
    break;
  }
  // Kept for the error message, which names the field without its marks.
  const std::string nomChamp = champ;
  try {
    std::string cellule = TraduireChampTableur(p_cellules, champ);
    // Exactly one of the two flags is true, so each step follows a single direction, by row or by
    // column.
    auto suivante = [ligne](const std::string& c) { return ParseCellReference(c, ligne, !ligne); };
    if (sens == t_sens::Vide) {
      // Stops at the first empty cell: with three filled cells in a row from the start, the value
      // goes to the fourth. The count bounds the walk.
      for (int n = 0; n < kPasMax && !p_cellules.Lire(cellule).empty(); ++n) cellule = suivante(cellule);
    } else if (sens == t_sens::Dernier && !p_cellules.Lire(cellule).empty()) {
      // Looks one cell ahead and stays on the last filled one: with three filled cells the value
      // goes to the third. When the starting cell is empty this loop is not entered and the start
      // itself is used.
      for (int n = 0; n < kPasMax; ++n) {
        const std::string apres = suivante(cellule);
        if (p_cellules.Lire(apres).empty()) break;
        cellule = apres;
      }
    }
    std::string texte = p_valeur;
    if (valeurAvant || valeurApres) {
      const std::string ancien = p_cellules.Lire(cellule);
      // The mark before wins when both are given. With "old" in the cell and "new" as value, it
      // writes "new old"; the mark after writes "old new".
      if (valeurAvant) texte = p_valeur + " " + ancien;
      else texte = ancien + " " + p_valeur;
    }
    p_cellules.Ecrire(cellule, texte);
    return true;
  } catch (const std::exception&) {
    HoteLogiciel().Informer("Error: field \"" + nomChamp + "\" not found.");
    return false;
  }
}
