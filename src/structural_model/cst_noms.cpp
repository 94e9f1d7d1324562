/*
 * Composes object names by model type, joins two names and strips the first bracketed comment from
 * a name.
 */
#include "structural_model/cst_noms.h"

#include "foundation/text_case.h"
#include "platform/text_basics.h"

std::string ConstruireNomCST(const std::string& p_ident, const std::string& p_suffixe,
                             t_modelType p_modelType) {
  switch (p_modelType) {
    case MT_SINVEL:
    case MT_EF:
      return AnsiUpperCase(p_ident) + " - " + AnsiUpperCase(p_suffixe);
    case MT_NASTRAN:
      return std::string();
    case MT_QEL:
      return p_suffixe.empty() ? p_ident : p_ident + "|" + p_suffixe;
    default:
      return p_ident + " - " + p_suffixe;
  }
}

std::string JoindreNomsCST(const std::string& p_a, const std::string& p_b) {
  return p_a + " // " + p_b;
}

std::string RetirerCommentaireNomCST(const std::string& p_nom) {
  const size_t debut = p_nom.find("[!--");
  if (debut == std::string::npos) return p_nom;
  // The search starts after the four marker characters. "A [!--x] B" gives "A" and " B", so "A B";
  // with no closing bracket, everything from the marker on is dropped.
  const size_t fin = p_nom.find(']', debut + 4);
  std::string resultat = Trim(std::string_view(p_nom).substr(0, debut));
  if (fin != std::string::npos) resultat += p_nom.substr(fin + 1);
  return resultat;
}
