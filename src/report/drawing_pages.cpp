/*
 * Turns patch groups, panel outlines and density results into the rows and texts of the report
 * pages; nothing is drawn here. The functions keep no state between calls, so a result depends on
 * the arguments alone. Labels are parsed first, and their numbers decide what each cell of the
 * patch layout becomes. The broadseam values computed from an edge have the form that the panel
 * memo prints, and that memo also relies on the corner letters.
 */
#include "report/drawing_pages.h"

#include <cmath>
#include <cctype>
#include <cstdlib>

#include "foundation/number_format.h"

namespace {

constexpr const char* kMotPanneauAdditionnel = "AdditionalPanel_";
constexpr size_t kCellulesParRangee = 3;

// Reads the integer at the start of the text and ignores what follows it, so "12_left" gives 12.
// pv_ok tells a real number from the -1 returned when there is none.
int32_t entierDebut(const std::string& p_texte, bool& pv_ok) {
  size_t i = 0;
  while (i < p_texte.size() && (std::isdigit(uint8_t(p_texte[i])) || (i == 0 && p_texte[i] == '-'))) ++i;
  pv_ok = i > 0 && p_texte != "-";
  return pv_ok ? std::atoi(p_texte.substr(0, i).c_str()) : -1;
}

}  // namespace

int32_t IdentifiantZonePatch(const std::string& p_label) {
  // The "Z" may stand anywhere in the label, but the number must come directly after the first
  // "_": "Z_12" gives 12, while "Z_a" gives -1.
  if (p_label.find('Z') == std::string::npos) return -1;
  const size_t souligne = p_label.find('_');
  if (souligne == std::string::npos) return -1;
  bool ok = false;
  const int32_t id = entierDebut(p_label.substr(souligne + 1), ok);
  return ok ? id : -1;
}

int32_t PanneauAdditionnelPatch(const std::string& p_label, std::string& pv_nom) {
  const size_t mot = p_label.find(kMotPanneauAdditionnel);
  if (mot == std::string::npos) return -1;
  // For "AdditionalPanel_2_Left" the rest is "2_Left", which gives k = 2 and the name "Left".
  // Without a second "_" the name is empty. pv_nom is left untouched on each return of -1.
  const std::string suite = p_label.substr(mot + std::string(kMotPanneauAdditionnel).size());
  const size_t second = suite.find('_');
  bool ok = false;
  const int32_t k = entierDebut(suite.substr(0, second), ok);
  if (!ok) return -1;
  pv_nom = second == std::string::npos ? std::string() : suite.substr(second + 1);
  return k;
}

std::vector<std::vector<t_cellulePatch>> RangerPatchs(const std::vector<std::vector<t_zonePatchGroupe>>& p_groupes,
                                                      bool p_uneLigneParGroupe, bool p_afficherAlias) {
  std::vector<std::vector<t_cellulePatch>> rangees;
  std::vector<t_cellulePatch> ouverte;
  bool aOuverte = false;
  // Ends the open row, padding it with blank cells when asked. An empty row is never stored, so a
  // group whose zones are all skipped adds nothing.
  auto fermer = [&](bool p_completer) {
    if (p_completer && !ouverte.empty())
      while (ouverte.size() < kCellulesParRangee) ouverte.push_back({});
    if (!ouverte.empty()) rangees.push_back(std::move(ouverte));
    ouverte.clear();
    aOuverte = false;
  };
  for (size_t g = 0; g < p_groupes.size(); ++g) {
    // With one row per group each group starts afresh; otherwise only the first group opens a row
    // and the later ones continue it. Groups of 4 and 1 zones give three rows in the first case
    // (3, 1 and 1 cells before padding) and two in the second (3 and 2).
    if (p_uneLigneParGroupe || !aOuverte) {
      fermer(true);
      aOuverte = true;
    }
    for (size_t z = 0; z < p_groupes[g].size(); ++z) {
      const t_zonePatchGroupe& zone = p_groupes[g][z];
      t_cellulePatch cellule;
      cellule.groupe = int32_t(g);
      cellule.zone = int32_t(z);
      const std::string label = zone.label;
      std::string nomPanneau;
      cellule.panneauAdditionnel = PanneauAdditionnelPatch(label, nomPanneau);
      if (cellule.panneauAdditionnel >= 0) {
        cellule.genre = t_cellulePatch::t_genre::PanneauAdditionnel;
        cellule.nom = nomPanneau;
      } else {
        cellule.identifiantZone = IdentifiantZonePatch(label);
        // The additional-panel test comes first, so only other labels can be skipped here.
        // cellule.zone is the index in the group, so skipped zones leave gaps in the numbering and
        // the caller can still find the entry.
        if (cellule.identifiantZone < 0 && !zone.aProduitPanneaux) continue;
        cellule.genre = t_cellulePatch::t_genre::Zone;
        cellule.nom = (p_afficherAlias && !zone.alias.empty() ? zone.alias + " " : std::string()) + label + zone.suffixe;
      }
      // A full row is stored only when a further cell arrives, so exactly three zones do not leave
      // an empty row behind. The clear makes the moved-from vector usable again.
      if (ouverte.size() >= kCellulesParRangee) {
        rangees.push_back(std::move(ouverte));
        ouverte.clear();
      }
      ouverte.push_back(std::move(cellule));
    }
    if (p_uneLigneParGroupe || g + 1 == p_groupes.size()) fermer(true);
  }
  return rangees;
}

std::string NomPanelGeometry(int32_t p_numero, const std::string& p_nom, bool p_retourne) {
  return "Panel " + std::to_string(p_numero) + " (" + p_nom + ")" + (p_retourne ? " [Flipped]" : "");
}

std::vector<t_valeurPince> ValeursPincesArete(const std::vector<t_pointPanneau>& p_arete,
                                              const std::vector<t_pointPanneau>& p_autresAretes, int32_t p_nombre) {
  std::vector<t_valeurPince> valeurs;
  if (p_arete.size() < 2) return valeurs;
  const t_pointPanneau p0 = p_arete.front(), p1 = p_arete.back();
  const double cx = p1.x - p0.x, cy = p1.y - p0.y;
  const double corde = std::hypot(cx, cy);
  // A closed or collapsed edge has no chord direction, and the division by corde below needs a
  // positive length.
  if (corde <= 0) return valeurs;
  // Signed distance from the chord's line, positive on its left.
  auto cote = [&](const t_pointPanneau& p_p) { return (cx * (p_p.y - p0.y) - cy * (p_p.x - p0.x)) / corde; };
  // Keeps the signed distance of the farthest point, as only its sign matters later. It stays 0
  // when there are no other points or all lie on the chord, and then no offset is negated.
  double interieur = 0;
  for (const t_pointPanneau& p : p_autresAretes)
    if (std::fabs(cote(p)) > std::fabs(interieur)) interieur = cote(p);
  std::vector<double> cumul(1, 0.0);
  for (size_t i = 1; i < p_arete.size(); ++i)
    cumul.push_back(cumul.back() + std::hypot(p_arete[i].x - p_arete[i - 1].x, p_arete[i].y - p_arete[i - 1].y));
  const double longueur = cumul.back();
  for (int32_t i = 1; i <= p_nombre; ++i) {
    const double t = double(i) / (p_nombre + 1);
    const t_pointPanneau c{p0.x + t * cx, p0.y + t * cy};
    // The last point is the fallback if rounding leaves the target just above the total length.
    t_pointPanneau e = p_arete.back();
    const double cible = t * longueur;
    for (size_t k = 1; k < p_arete.size(); ++k) {
      if (cumul[k] < cible) continue;
      const double pas = cumul[k] - cumul[k - 1];
      // Interpolates inside the segment that reaches the target length; a segment of repeated
      // points has no length, and u = 0 avoids dividing by it.
      const double u = pas > 0 ? (cible - cumul[k - 1]) / pas : 0;
      e = {p_arete[k - 1].x + u * (p_arete[k].x - p_arete[k - 1].x), p_arete[k - 1].y + u * (p_arete[k].y - p_arete[k - 1].y)};
      break;
    }
    double d = std::hypot(e.x - c.x, e.y - c.y);
    const double s = cote(e);
    if (s != 0 && interieur != 0 && (s > 0) == (interieur > 0)) d = -d;
    // The position is measured on the chord, not along the curve: with three values on a chord of
    // 2 m they are at 0.5, 1 and 1.5.
    valeurs.push_back({d, t * corde});
  }
  return valeurs;
}

std::string LettreCoin(int32_t p_indice) {
  std::string lettres;
  int32_t n = p_indice;
  do {
    lettres.insert(lettres.begin(), char('A' + n % 26));
    // The -1 is there because the letters have no zero digit: 25 gives "Z", 26 gives "A" then n =
    // 0 and another "A", so "AA", and 701 gives "ZZ".
    n = n / 26 - 1;
  } while (n >= 0);
  return lettres;
}

std::string TexteNombresPanneau(int32_t p_nombreCoins, const std::vector<double>& p_distances,
                                const std::vector<std::vector<t_valeurPince>>& p_pinces,
                                const t_formatsPanelGeometry& p_formats) {
  std::string t = std::string("Corner to corner distance") + kSautLigneMemo;
  size_t distance = 0;
  for (int32_t q = 0; q + 1 < p_nombreCoins; ++q) {
    t += "  * ";
    // The distances are consumed in sequence, so p_distances must follow this pair order: four
    // corners take six values, A->B, A->C, A->D, B->C, B->D, C->D.
    for (int32_t j = q + 1; j < p_nombreCoins && distance < p_distances.size(); ++j) {
      if (j > q + 1) t += "  /  ";
      t += LettreCoin(q) + "->" + LettreCoin(j) + "=" + p_formats.grande(p_distances[distance++]) + p_formats.symboleGrand;
    }
    // Beyond five corners the last two lines are joined.
    t += p_nombreCoins > 5 && q == p_nombreCoins - 3 ? "  /  " : kSautLigneMemo;
  }
  if (p_nombreCoins <= 5) t += kSautLigneMemo;
  t += "Broadseam values   [ value (" + p_formats.symbolePetit + ") at position (" + p_formats.symboleGrand + ")]";
  const size_t aretes = p_pinces.size();
  if (aretes > 1) {
    for (size_t q = 0; q < aretes; ++q) {
      if (p_pinces[q].empty()) continue;
      // The modulo closes the outline: with four edges the last one is written D->A.
      t += std::string(kSautLigneMemo) + "  * " + LettreCoin(int32_t(q)) + "->" + LettreCoin(int32_t((q + 1) % aretes)) + "  ";
      for (size_t i = 0; i < p_pinces[q].size(); ++i) {
        if (i > 0) t += "  /  ";
        t += p_formats.petite(p_pinces[q][i].decalage) + " at " + p_formats.grande(p_pinces[q][i].position);
      }
    }
  }
  return t;
}

std::vector<std::vector<std::string>> LignesDPI(const std::vector<t_resultatDPI>& p_resultats) {
  std::vector<std::vector<std::string>> lignes;
  double somme = 0;
  int32_t nombre = 0;
  for (const t_resultatDPI& r : p_resultats) {
    lignes.push_back({std::to_string(r.outil), r.titreOutil + ", " + r.nomResultat, FormatFixed(r.valeur, 0)});
    if (r.simple) {
      somme += r.valeur;
      ++nombre;
    }
  }
  // Only the simple results enter the average; with none of them the cell is empty rather than a
  // division by zero.
  lignes.push_back({"-------", "-----------------  AVERAGE DPI --------------", nombre > 0 ? FormatFixed(somme / nombre, 0) : ""});
  return lignes;
}

std::string DetailsMelangeFibres(const std::string& p_details) {
  std::string t;
  for (char c : p_details) {
    if (c == '|')
      t += kSautLigneMemo;
    else
      t += c;
  }
  return t;
}
