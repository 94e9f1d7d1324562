/*
 * Turns panel descriptions, material groups and the sail's corner points into the values the
 * report prints. The material table is four vectors sharing one index per group; a look-up goes
 * from panel number to description, to group name, to that index. The description list is
 * borrowed, not copied, so it must outlive the look-ups made after a build. Measurement texts come
 * from the gauge rules, or from the default lines when the rules yield nothing.
 */
#include "report/report_data.h"

#include <algorithm>
#include <cmath>

#include "config/gauge_parameters.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/text_case.h"
#include "sail/shape/triangle_voile.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/ke_zones_groupTissu.h"

namespace {

// The first group of that name wins. The mask keeps the low 24 bits, so 0xFF123456 comes back as
// 0x123456, in the same form as the white used for a null list or an unknown name.
uint32_t couleurGroupe(const t_listeGroupTissu* p_groupes, const std::string& p_nom) {
  if (!p_groupes) return kCouleurBlanche;
  for (int32_t i = 0; i < p_groupes->Count(); ++i) {
    const t_groupTissu g = p_groupes->get_GroupTissu(i);
    if (g.nom == p_nom) return uint32_t(g.couleur) & 0xFFFFFF;
  }
  return kCouleurBlanche;
}

double distanceMesure(const t_vect3& a, const t_vect3& b) {
  // The first operand is widened before each subtraction, so the differences are taken in double.
  const double dx = double(a[0]) - b[0], dy = double(a[1]) - b[1], dz = double(a[2]) - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::string joindre(const std::vector<std::string>& p_textes) {
  std::string texte;
  for (const std::string& t : p_textes) {
    // Skipping empty texts here keeps separators from doubling: "A", "", "B" gives A and B with
    // one separator between them.
    if (t.empty()) continue;
    if (!texte.empty()) texte += kSeparateurMesures;
    texte += t;
  }
  return texte;
}

std::string nomSansDossierNiExtension(const std::string& p_chemin) {
  const size_t barre = p_chemin.find_last_of("/\\");
  std::string nom = barre == std::string::npos ? p_chemin : p_chemin.substr(barre + 1);
  // The folder is already cut off, so a dot in a folder name is not taken for the extension. Only
  // the last dot counts: "a.b.txt" gives "a.b".
  const size_t point = nom.rfind('.');
  if (point != std::string::npos) nom.erase(point);
  return nom;
}

// One rule's text: empty for a kind-5 rule without a value text.
std::string texteRegle(const std::string& p_nom, t_interfaceGaugeParameters& p_parametres, const t_sourceMesures& p_source) {
  // A failed look-up still yields a text, so the rule stays visible in the report. A value text
  // wins over the number, and the formula's unit wins over the symbol of the kind.
  std::string valeurTexte, commentaire, avertissement, uniteFormule;
  t_TypeMesure type = TM_SANSUNITE;
  double valeur = 0;
  if (!p_parametres.RetourneValeurGauge(p_nom, valeurTexte, commentaire, avertissement, uniteFormule, type, valeur))
    return p_nom + "=Error";
  if (!valeurTexte.empty()) return p_nom + " = " + valeurTexte;
  if (type == t_TypeMesure(5)) return {};
  std::string texte = p_nom + " = " + (p_source.formaterValeur ? p_source.formaterValeur(type, valeur) : "");
  if (!uniteFormule.empty()) {
    texte += " " + uniteFormule;
  } else {
    const std::string symbole = p_source.symboleUnite ? p_source.symboleUnite(type) : "";
    if (!symbole.empty()) texte += " " + symbole;
  }
  return texte;
}

}  // namespace

// f_descriptions is left as it is, so panel names and quantities can still be read afterwards,
// while labels come back empty and colours white.
void t_tableMatieres::vider() {
  f_nomsGroupes.clear();
  f_nomsAffiches.clear();
  f_couleurs.clear();
  f_numerosPanneaux.clear();
}

// Panels using B, A, B give, by name, A with panel 2 then B with panels 1 and 3; otherwise "[1]"
// is B with 1 and 3, and "[2]" is A with 2.
void t_tableMatieres::ConstruireTableMatieres(const t_ListeDescriptionsPanneaux* p_descriptions,
                                              const t_listeGroupTissu* p_groupes, bool p_utiliserNomMatiere) {
  // Stored before the null test, so a rebuild with null also drops the earlier list.
  f_descriptions = p_descriptions;
  vider();
  if (!p_descriptions) return;
  for (int32_t i = 0; i < p_descriptions->Count(); ++i) {
    const std::string& g = p_descriptions->get_descriptionPanneau(i)->groupTissu;
    const auto existant = std::find(f_nomsGroupes.begin(), f_nomsGroupes.end(), g);
    if (existant != f_nomsGroupes.end()) {
      f_numerosPanneaux[size_t(existant - f_nomsGroupes.begin())].push_back(i + 1);
      continue;
    }
    const uint32_t couleur = couleurGroupe(p_groupes, g);
    size_t position = f_nomsGroupes.size();
    std::string affiche;
    if (p_utiliserNomMatiere) {
      for (size_t k = 0; k < f_nomsGroupes.size(); ++k) {
        // The strict comparison puts a name after those that rank equal to it. Grouping itself
        // uses exact equality, so such names keep separate entries.
        if (AnsiCompareText(g, f_nomsGroupes[k]) < 0) {
          position = k;
          break;
        }
      }
      affiche = g;
    } else {
      affiche = "[" + std::to_string(f_nomsGroupes.size() + 1) + "]";
    }
    // All four vectors take the insertion at the same position; missing one would shift the
    // labels, colours or panel numbers of the groups behind it.
    f_nomsGroupes.insert(f_nomsGroupes.begin() + long(position), g);
    f_nomsAffiches.insert(f_nomsAffiches.begin() + long(position), affiche);
    f_couleurs.insert(f_couleurs.begin() + long(position), couleur);
    f_numerosPanneaux.insert(f_numerosPanneaux.begin() + long(position), std::vector<int32_t>{i + 1});
  }
}

void t_tableMatieres::EtiquetteMatierePanneau(int32_t p_numero, std::string& pv_texte, uint32_t& pv_couleur) const {
  pv_texte.clear();
  pv_couleur = kCouleurBlanche;
  if (p_numero < 1 || !f_descriptions || p_numero > f_descriptions->Count()) return;
  const std::string& g = f_descriptions->get_descriptionPanneau(p_numero - 1)->groupTissu;
  // The description is read live but the table dates from the last build, so a group name changed
  // since then may not be found.
  const auto trouve = std::find(f_nomsGroupes.begin(), f_nomsGroupes.end(), g);
  if (trouve == f_nomsGroupes.end()) return;
  const size_t k = size_t(trouve - f_nomsGroupes.begin());
  pv_texte = f_nomsAffiches[k];
  pv_couleur = f_couleurs[k];
}

uint32_t t_tableMatieres::CouleurMatiere(const std::string& p_nom) const {
  const auto trouve = std::find(f_nomsGroupes.begin(), f_nomsGroupes.end(), p_nom);
  return trouve == f_nomsGroupes.end() ? kCouleurBlanche : f_couleurs[size_t(trouve - f_nomsGroupes.begin())];
}

std::string t_tableMatieres::nomPanneau(int32_t p_numero) const {
  if (!f_descriptions || p_numero < 1 || p_numero > f_descriptions->Count()) return {};
  return f_descriptions->get_descriptionPanneau(p_numero - 1)->nomPanneau;
}

int32_t t_tableMatieres::quantitePanneau(int32_t p_numero) const {
  // A quantity of 1 for an unknown number makes TexteNumerosPanneaux print it without a
  // multiplier.
  if (!f_descriptions || p_numero < 1 || p_numero > f_descriptions->Count()) return 1;
  return f_descriptions->get_descriptionPanneau(p_numero - 1)->quantitePanneau;
}

int32_t ClassePanneau(const std::string& p_nomPanneau) {
  const size_t souligne = p_nomPanneau.find('_');
  const std::string prefixe = souligne == std::string::npos ? std::string() : p_nomPanneau.substr(0, souligne);
  // "PZ" must be tested before "P", which would match it too. Without an underscore the prefix is
  // empty and the class is 0, so "PZ1_3" gives 1 but "PZ1" gives 0.
  if (prefixe.find("PZ") != std::string::npos) return 1;
  if (prefixe.find('P') != std::string::npos) return 2;
  return 0;
}

// The list is taken by value, so sorting leaves the caller's order alone. A number without a
// description has an empty name and therefore counts as class 0.
std::vector<int32_t> t_tableMatieres::FiltrerPanneauxParClasse(std::vector<int32_t> p_numeros,
                                                              int32_t p_classe) const {
  std::sort(p_numeros.begin(), p_numeros.end());
  std::vector<int32_t> resultat;
  for (int32_t n : p_numeros)
    if (ClassePanneau(nomPanneau(n)) == p_classe) resultat.push_back(n);
  return resultat;
}

std::string t_tableMatieres::TexteNumerosPanneaux(std::vector<int32_t> p_numeros) const {
  std::sort(p_numeros.begin(), p_numeros.end());
  std::string texte;
  size_t debut = 0;
  while (debut < p_numeros.size()) {
    const int32_t quantite = quantitePanneau(p_numeros[debut]);
    size_t fin = debut;
    // A run ends at a gap or at a change of quantity. With 2, 3, 4, 7 and quantity 2 for the first
    // two only, the text is "(2-3)x2 4 7". A repeated number also ends the run and is printed
    // again.
    while (fin + 1 < p_numeros.size() && p_numeros[fin + 1] == p_numeros[fin] + 1 &&
           quantitePanneau(p_numeros[fin + 1]) == quantite)
      ++fin;
    std::string suite = std::to_string(p_numeros[debut]);
    if (fin > debut) suite += "-" + std::to_string(p_numeros[fin]);
    if (quantite != 1) suite = "(" + suite + ")x" + std::to_string(quantite);
    if (!texte.empty()) texte += " ";
    texte += suite;
    debut = fin + 1;
  }
  return texte;
}

t_mesuresVoile CalculerMesuresVoile(const t_triangle& p_triangle, const t_sourceMesures& p_source) {
  t_mesuresVoile m;
  m.luff = distanceMesure(p_triangle.amure, p_triangle.drisse);
  m.leech = distanceMesure(p_triangle.ecoute, p_triangle.drisse);
  m.clewToPeak = distanceMesure(p_triangle.ecoute, p_triangle.corne);
  m.foot = distanceMesure(p_triangle.amure, p_triangle.ecoute);
  m.headToPeak = distanceMesure(p_triangle.drisse, p_triangle.corne);
  // The order must match anglesRadians, since the loop pairs the two by index.
  double* angles[5] = {&m.angleClew, &m.angleTack, &m.angleHeadFwd, &m.angleHeadAft, &m.angleHead};
  for (int i = 0; i < 5; ++i) *angles[i] = p_source.anglesRadians[i] * kRadiansEnDegres;
  m.longueurCorne = p_source.longueurCorne;

  if (p_source.parametres) {
    std::vector<std::string> items;
    const TStringList& noms = p_source.parametres->f_nomsPolygoneUsedForGauge;
    for (int32_t i = 0; i < noms.Count(); ++i) items.push_back(texteRegle(noms[i], *p_source.parametres, p_source));
    m.texteRegles = joindre(items);
    m.texteReference = "Ref.: " + nomSansDossierNiExtension(p_source.parametres->f_filePathGauge);
  }
  // Reached without rules, but also when each rule gave an empty text; the reference set above is
  // then replaced. A rule that failed counts as text and prevents this.
  if (m.texteRegles.empty()) {
    m.texteRegles = std::string("No measurement rules defined. Here are the default measurements:\r\n") +
                    joindre(p_source.lignesDefaut);
    m.texteReference = "Ref.: none.";
  }
  return m;
}

// An index past the end does not leave a gap: setting index 10 in a list of 2 stores the row at
// index 2. Negative indexes are ignored.
void t_ListeInfoLatteRisBV::set_element(int32_t p_indice, const t_infoLatteRisBV& p_info) {
  if (p_indice < 0) return;
  if (p_indice >= Count())
    f_elements.push_back(std::make_unique<t_infoLatteRisBV>(p_info));
  else
    *f_elements[size_t(p_indice)] = p_info;
}

// Returns a copy, so changing it does not alter the list; an index outside the list gives a
// default row.
t_infoLatteRisBV t_ListeInfoLatteRisBV::get_element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return {};
  return *f_elements[size_t(p_indice)];
}

void t_ListeInfoLatteRisBV::vider() {
  while (!f_elements.empty()) f_elements.pop_back();
}
