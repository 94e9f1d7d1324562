/*
 * Turns sail measurements, zone trees, panel tables and seam lengths into the texts and table rows
 * of the two check lists. Inputs stay in metres, square metres and grams, and t_formatFiche
 * converts them to the display units when the text is made. Masses use a negative value for
 * "unknown": once a material or resin sum is set to -1 it stays there, and TextesPoids turns that
 * into question marks or a warning. Seam widths take two stages: CollecterRecouvrements walks the
 * zone tree and fills a t_listeValeurRecou, which then writes each width and its zones as text.
 */
#include "report/check_lists.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "foundation/UnitConversionUnite.h"
#include "foundation/number_format.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/text_basics.h"
#include "report/report_data.h"
#include "sail/seams/couture.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/fibre_mix.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/zone_identification.h"

namespace {

constexpr double kMetresParDenierFiche = 9000.0;  // a denier is grams per 9000 m
// In metres, so overlap widths within 0.1 mm of each other count as one width.
constexpr double kEcartLargeursRecou = 1e-4;
// In metres; replaces a minimum corner length that can't be read from its text.
constexpr double kLongueurMinCorneDefaut = 0.05;
constexpr const char* kSeparateurFiche = "  /  ";

// Keeps a group key in one piece, because NomsCompactsPanneaux separates its groups with spaces.
std::string remplacerBlancs(std::string p_texte) {
  std::replace(p_texte.begin(), p_texte.end(), ' ', '_');
  return p_texte;
}

}  // namespace

// ---- Formatting

t_formatFiche::t_formatFiche() : uniteGrande(TU_M), unitePetite(TU_MM), uniteMasse(TU_MASS_KG) {}

// Takes metres and returns the number alone; callers add the symbol, or put it in the column head,
// so the two must come from the same t_formatFiche.
std::string t_formatFiche::LongueurGrande(double p_metres, int32_t p_decimales) const {
  return ValeurToStrUnite(TU_M, uniteGrande, TM_LONGUEUR, p_metres, p_decimales, false);
}

std::string t_formatFiche::LongueurPetite(double p_metres, int32_t p_decimales) const {
  return ValeurToStrUnite(TU_M, unitePetite, TM_LONGUEUR, p_metres, p_decimales, false);
}

// The length unit is passed with the surface measure, so changing uniteGrande changes lengths and
// areas together.
std::string t_formatFiche::SurfaceGrande(double p_metres2, int32_t p_decimales) const {
  return ValeurToStrUnite(TU_M, uniteGrande, TM_SURFACE, p_metres2, p_decimales, false);
}

// Takes grams, whatever unit is displayed; the masses computed below are therefore kept in grams
// until this call.
std::string t_formatFiche::Masse(double p_grammes) const {
  return ValeurToStrUnite(TU_MASS_GR, uniteMasse, TM_MASS, p_grammes, chiffresMasse, false);
}

std::string t_formatFiche::Nombre(double p_valeur, int32_t p_decimales) {
  return ReelToStrChiffres(p_decimales, false, 4, p_valeur, -1, -1, false, false);
}

std::string t_formatFiche::SymboleGrand() const { return SymboleUnite(uniteGrande, TM_LONGUEUR, true, false); }
std::string t_formatFiche::SymbolePetit() const { return SymboleUnite(unitePetite, TM_LONGUEUR, true, false); }
std::string t_formatFiche::SymboleSurface() const { return SymboleUnite(uniteGrande, TM_SURFACE, true, false); }
std::string t_formatFiche::SymboleMasse() const { return SymboleUnite(uniteMasse, TM_MASS, true, false); }

std::string FormatFiche(double p_valeur, int32_t p_decimales, int32_t p_largeur) {
  return FormatFixed(p_valeur, p_decimales, p_largeur);
}

// ---- Angles

t_textesAngles TextesAngles(const t_mesuresVoile& p_mesures, const std::string& p_longueurMinCorne,
                            const t_formatFiche& p_format) {
  auto angle = [](double p_degres) { return t_formatFiche::Nombre(p_degres, 2) + " °"; };
  t_textesAngles t;
  t.clew = angle(p_mesures.angleClew);
  t.tack = angle(p_mesures.angleTack);
  int32_t code = 0;
  // The minimum is text typed in the large display unit and is read back into metres, the unit of
  // longueurCorne. A non-zero code or a non-finite result falls back to 0.05 m.
  double minimum = StrToValeurUniteCode(p_longueurMinCorne, TU_M, p_format.uniteGrande, TM_LONGUEUR,
                                        float(kLongueurMinCorneDefaut), code);
  if (code != 0 || !std::isfinite(minimum)) minimum = kLongueurMinCorneDefaut;
  // With a minimum of 0.05 m, a 0.12 m corner gets separate fore and aft head angles. A corner of
  // exactly 0.05 m gets the single head angle, and the second label and value keep their initial
  // state.
  if (p_mesures.longueurCorne > minimum) {
    t.etiquetteTete1 = "Head Fwd :";
    t.valeurTete1 = angle(p_mesures.angleHeadFwd);
    t.etiquetteTete2 = "Head Aft :";
    t.valeurTete2 = angle(p_mesures.angleHeadAft);
  } else {
    t.etiquetteTete1 = "Head :";
    t.valeurTete1 = angle(p_mesures.angleHead);
  }
  return t;
}

std::string TexteCelluleRoach(const t_vect2* p_point, bool p_cacher, bool p_pourcent, const t_formatFiche& p_format) {
  // Hiding is tested first, so a hidden cell shows "N.A." even when its point is null; a visible
  // cell without a point stays blank.
  if (p_cacher) return "N.A.";
  if (!p_point) return {};
  // The point carries both forms: element 0 is already a percentage, while element 1 is a length
  // in metres that still needs converting.
  if (p_pourcent) return t_formatFiche::Nombre((*p_point)[0], 2) + " %";
  return p_format.LongueurPetite((*p_point)[1], 1) + " " + p_format.SymbolePetit();
}

// ---- Reefs, battens and stripes

void RemplirLignesLattesRis(t_ListeInfoLatteRisBV& pv_lignes, const t_liste_infosLatte* p_ris,
                            const t_liste_infosLatte* p_lattes, const t_liste_infosLatte* p_bandes) {
  // Rebuilds the whole list: reefs first, then battens from last to first, then shape stripes. A
  // null source adds no rows, and earlier rows are dropped even if all three are null.
  pv_lignes.vider();
  auto ajouter = [&pv_lignes](uint8_t p_genre, std::string p_nom, const t_infoLatte& p_info, bool p_second) {
    t_infoLatteRisBV l;
    l.genre = p_genre;
    l.nom = std::move(p_nom);
    l.valeurs[0] = p_info.PosGuindant;
    l.valeurs[1] = p_info.PosChuteGlob;
    l.valeurs[2] = p_info.longueur;
    // Only stripes pass a second length; the zero for reefs and battens makes ChampLatteRis print
    // a single length.
    l.valeurs[3] = p_second ? p_info.longueur2 : 0.0;
    l.valeurs[4] = p_info.largeur;
    // Slots 5 and 6 have a meaning for reefs only (genre 1) and are zeroed for the other kinds.
    l.valeurs[5] = p_genre == 1 ? p_info.NbOeillet : 0;
    l.valeurs[6] = p_genre == 1 ? p_info.Offset : 0.0;
    pv_lignes.set_element(pv_lignes.Count(), l);
  };
  if (p_ris)
    for (int32_t i = 0; i < p_ris->Count(); ++i) ajouter(1, "Reef", p_ris->get_InfoLatte(i), false);
  if (p_lattes)
    for (int32_t i = p_lattes->Count() - 1; i >= 0; --i) {
      const t_infoLatte info = p_lattes->get_InfoLatte(i);
      const std::string extra = Trim(info.infosAdditionnelles);
      ajouter(0, extra.empty() ? "Batten" : "Batten: " + extra, info, false);
    }
  if (p_bandes)
    for (int32_t i = 0; i < p_bandes->Count(); ++i) ajouter(2, "Shape Stripe", p_bandes->get_InfoLatte(i), true);
}

// Maps a column's field name to one of the slots filled by RemplirLignesLattesRis, so the slot
// numbers in both functions must change together. A row out of range or an unknown field gives an
// empty text.
std::string ChampLatteRis(const t_ListeInfoLatteRisBV& p_lignes, int32_t p_ligne, const std::string& p_champ,
                          const t_formatFiche& p_format) {
  if (p_ligne < 0 || p_ligne >= p_lignes.Count()) return {};
  const t_infoLatteRisBV l = p_lignes.get_element(p_ligne);
  if (p_champ == "Ref") return l.nom;
  if (p_champ == "PosLuff") return p_format.LongueurGrande(l.valeurs[0], 3);
  if (p_champ == "PosLeech") return p_format.LongueurGrande(l.valeurs[1], 3);
  if (p_champ == "Length") {
    std::string texte = p_format.LongueurGrande(l.valeurs[2], 3);
    // Two lengths of 1.2 m and 0.8 m appear joined by " + " rather than summed to 2 m.
    if (l.valeurs[3] > 1e-6) texte += " + " + p_format.LongueurGrande(l.valeurs[3], 3);
    return texte;
  }
  // A negative width means there is none to show and leaves the cell blank; zero is still printed.
  if (p_champ == "Width") return l.valeurs[4] >= 0 ? p_format.LongueurGrande(l.valeurs[4], 3) : std::string();
  return {};
}

// The unit goes in the heads because the cells from ChampLatteRis are bare numbers; use the same
// format for both.
t_entetesLattesRis EntetesLattesRis(const t_formatFiche& p_format) {
  const std::string u = p_format.SymboleGrand();
  return {"Luff (" + u + ")  (ref: tack)", "Leech (" + u + ")  (ref: clew)", "Length (" + u + ")",
          "Width (" + u + ")"};
}

std::string TexteSurfacesRisees(double p_surfaceVoile, const std::vector<t_ratioRis>& p_ris,
                                const t_formatFiche& p_format) {
  std::string texte;
  for (size_t i = 0; i < p_ris.size(); ++i) {
    // A skipped reef still uses up its number: if the second of three isn't cut, the text lists R1
    // and R3.
    if (!p_ris[i].coupe) continue;
    if (!texte.empty()) texte += kSeparateurFiche;
    // The ratio is the part of the full sail area that remains: 40 m² with a ratio of 0.85 gives
    // 34 m².
    texte += "R" + std::to_string(i + 1) + ": " + p_format.SurfaceGrande(p_surfaceVoile * p_ris[i].ratio, 2) + " " +
             p_format.SymboleSurface();
    // Percentages are added only for short lists, and the count includes reefs that are not cut.
    if (p_ris.size() <= 3) texte += " (" + t_formatFiche::Nombre(p_ris[i].ratio * 100, 1) + "%)";
  }
  return texte.empty() ? "No reef" : texte;
}

// ---- Materials

std::string NomsCompactsPanneaux(const t_ListeDescriptionsPanneaux& p_descriptions, const std::vector<int32_t>& p_numeros,
                                 bool p_formeAlias) {
  // Shortens panel names by writing a shared prefix once: A_1 and A_2 become "A(1 2)", or "A(1
  // 2)x2" when each has quantity 2, while a lone A_1 stays "A_1".
  struct t_groupe {
    std::string cle, prefixe;
    int32_t quantite = 1, genre = 0;
    std::vector<std::string> restes;
  };
  std::vector<t_groupe> groupes;
  for (const int32_t numero : p_numeros) {
    // Panel numbers start at 1 and the description list at 0; numbers outside the list are dropped
    // without a trace in the text.
    if (numero < 1 || numero > p_descriptions.Count()) continue;
    const t_descriptionPanneau* d = p_descriptions.get_descriptionPanneau(numero - 1);
    if (!d) continue;
    const size_t u = d->nomPanneau.find('_');
    const std::string prefixe = u == std::string::npos ? std::string() : d->nomPanneau.substr(0, u + 1);
    const std::string reste = u == std::string::npos ? d->nomPanneau : d->nomPanneau.substr(u + 1);
    // The zone text replaces only the displayed key in alias form. Grouping still compares the
    // prefix of the panel name, and the group shows the key of its first panel.
    const std::string zone = d->infoZonePanneau.empty() ? prefixe : d->infoZonePanneau;
    const int32_t genre = ClassePanneau(d->nomPanneau);
    // Only the last group is compared, which keeps the panels in the given order: A_1, B_1, A_2
    // give three groups, not two. Quantity and class must match too, since the "x" suffix applies
    // to the whole group.
    if (groupes.empty() || groupes.back().prefixe != prefixe || groupes.back().quantite != d->quantitePanneau ||
        groupes.back().genre != genre)
      groupes.push_back({p_formeAlias ? zone : prefixe, prefixe, d->quantitePanneau, genre, {}});
    groupes.back().restes.push_back(reste);
  }
  std::string texte;
  for (const t_groupe& g : groupes) {
    std::string cle = remplacerBlancs(g.cle);
    // Guarantees a trailing underscore, so the pop_back for the bracketed form below always has
    // one to remove.
    if (cle.empty() || cle.back() != '_') cle += "_";
    std::string morceau;
    if (g.restes.size() > 1) {
      cle.pop_back();
      morceau = cle + "(";
      for (size_t i = 0; i < g.restes.size(); ++i) morceau += (i ? " " : "") + g.restes[i];
      morceau += ")";
    } else {
      morceau = cle + g.restes.front();
    }
    if (g.quantite != 1) morceau += "x" + std::to_string(g.quantite);
    texte += (texte.empty() ? "" : " ") + morceau;
  }
  return texte;
}

t_tableauMatieres ConstruireLignesMatieres(const t_sourceMatieres& p_source, const t_formatFiche& p_format) {
  // Produces one row per fabric group and a running material weight in grams; a null table gives
  // no rows and leaves that weight at its initial value.
  t_tableauMatieres tableau;
  if (!p_source.table) return tableau;
  const t_tableMatieres& table = *p_source.table;
  const int32_t decimalesSurface = NbDecimalesUnite(p_format.uniteGrande, p_format.chiffresGrands, TM_SURFACE);
  auto textePartie = [&](const std::vector<int32_t>& p_numeros, t_numerotationPanneaux p_choix) -> std::string {
    if (p_numeros.empty()) return {};
    // Compact names need the descriptions; without them, or with global numbering, the table's own
    // number text is used.
    if (p_choix != t_numerotationPanneaux::Global && p_source.descriptions)
      return NomsCompactsPanneaux(*p_source.descriptions, p_numeros, p_choix == t_numerotationPanneaux::Alias);
    return table.TexteNumerosPanneaux(p_numeros);
  };
  for (int32_t g = 0; g < table.Count(); ++g) {
    const std::string& nomGroupe = table.f_nomsGroupes[size_t(g)];
    // The group is looked up by name and may be absent. The row is still written, with a blank
    // fabric name and no weight, and the total becomes unknown.
    const int32_t indice = p_source.groupes ? p_source.groupes->indexGroupe(nomGroupe) : -1;
    t_groupTissu copie;
    if (indice >= 0) copie = p_source.groupes->get_GroupTissu(indice);
    const t_groupTissu* groupe = indice >= 0 ? &copie : nullptr;
    std::string nom;
    if (groupe) {
      nom = groupe->tissu;
      if (!groupe->nomCouleur.empty()) nom += " (" + groupe->nomCouleur + ")";
    }

    int32_t nombre = 0;
    float surface = 0;
    // Both outputs are preset to zero because this call is skipped when there are no descriptions.
    if (p_source.descriptions) p_source.descriptions->getNbAndAreaTissu(nomGroupe, nombre, surface);
    const std::string texteSurface = p_format.SurfaceGrande(surface, decimalesSurface);

    std::string textePoids;
    const std::string reponse =
        groupe && p_source.poidsSurfacique ? p_source.poidsSurfacique(groupe->tissu, groupe->nomCouleur) : std::string();
    double w = 0;
    // The weight per area arrives as text; an empty or unreadable answer counts as unknown, not as
    // zero. At 150 g/m², 12 m² gives 1800 g.
    if (groupe && !reponse.empty() && ValReal(Trim(reponse), w) == 0) {
      const double poids = w * double(surface);
      textePoids = p_format.Masse(poids);
      // The test keeps the -1 mark in place: groups of 1800 g, unknown and 900 g end at -1, not at
      // a partial 2700 g.
      if (tableau.poidsMatieres > -0.5) tableau.poidsMatieres += poids;
    } else {
      tableau.poidsMatieres = -1;
    }

    const std::vector<int32_t>& numeros = table.f_numerosPanneaux[size_t(g)];
    std::string panneaux;
    // Panels are listed by class, 0 then 1 then 2. Class 0 follows the panel numbering choice,
    // while classes 1 and 2 share the patch choice.
    const std::string parties[3] = {
        textePartie(table.FiltrerPanneauxParClasse(numeros, 0), p_source.numerotationPanneaux),
        textePartie(table.FiltrerPanneauxParClasse(numeros, 1), p_source.numerotationPatches),
        textePartie(table.FiltrerPanneauxParClasse(numeros, 2), p_source.numerotationPatches)};
    for (const std::string& partie : parties)
      if (!partie.empty()) panneaux += (panneaux.empty() ? "" : " ") + partie;
    // One row per group, its name and panels whole: the page breaks them into lines
    // within their columns, and a workbook or a word processor gets them in one cell.
    t_ligneMatiere l;
    l.id = table.f_nomsAffiches[size_t(g)];
    l.nom = Trim(nom);
    l.surface = texteSurface;
    l.panneaux = Trim(panneaux);
    l.poids = textePoids;
    tableau.lignes.push_back(std::move(l));
  }
  return tableau;
}

t_textesPoids TextesPoids(double p_poidsMatieres, double p_masseFibres, double p_masseFibresResine,
                          const t_formatFiche& p_format) {
  t_textesPoids t;
  // -0.5 separates the -1 mark from real masses without an exact floating-point comparison. With
  // no material weight a total would mislead, so both texts become question marks.
  if (p_poidsMatieres < -0.5) {
    t.matieres = t.total = "???";
    return t;
  }
  const std::string symbole = " " + p_format.SymboleMasse();
  t.matieres = p_format.Masse(p_poidsMatieres) + symbole;
  const bool resineConnue = p_masseFibresResine > -0.5;
  // The resin sum already contains the fibres, so it replaces their mass instead of adding to it.
  // Materials of 5000 g with 400 g of fibres, or 600 g including resin, give 5600 g; if the resin
  // is unknown the total is 5400 g and the warning is set.
  t.total = p_format.Masse(p_poidsMatieres + (resineConnue ? p_masseFibresResine : p_masseFibres)) + symbole;
  t.avertissementResine = !resineConnue;
  return t;
}

// ---- Fibre masses

double MasseFibresScript(const t_ScriptStringSail& p_script, double p_longueur) {
  // Gives grams for a path length in metres: 10 m of 12 fibres at 3000 denier is 10 * 12 * 3000 /
  // 9000 = 40 g. Without a head fibre count the fibre list supplies the weight per metre, and a
  // null list gives 0.
  if (p_script.f_Head_NbFibers > 0)
    return p_longueur * double(p_script.f_Head_NbFibers) * double(p_script.f_FiberDenier) / kMetresParDenierFiche;
  return p_script.f_FibreList ? p_longueur * double(p_script.f_FibreList->GetFibreWeightPerM()) : 0.0;
}

void SommerMasseFibres(const t_arbre_zones& p_zone, const std::vector<const t_ScriptStringSail*>& p_references,
                       const std::vector<const t_polygone_3d*>& p_chemins, double& pv_masseFibres,
                       double& pv_masseFibresResine) {
  // Adds to the two totals without resetting them, so the caller must start both at zero or above.
  if (const t_liste_ScriptStringSail* scripts = p_zone.ListeScriptStringSail())
    for (int32_t i = 0; i < scripts->Count(); ++i) {
      const t_ScriptStringSail* s = scripts->get_ScriptStringSail(i);
      if (!s) continue;
      double L = 0;
      // The two vectors run in parallel: path k belongs to the script at reference k, matched by
      // address, not by content. One script may own several paths, and their developed lengths are
      // added.
      for (size_t k = 0; k < p_references.size() && k < p_chemins.size(); ++k)
        if (p_references[k] == s && p_chemins[k]) L += double(p_chemins[k]->longueur_dev());
      const double m = MasseFibresScript(*s, L);
      pv_masseFibres += m;
      // The resin total includes the fibres: 100 g at a ratio of 0.5 adds 150 g. One script
      // without a usable ratio sets it to -1, and this test then keeps it there through the rest
      // of the recursion.
      if (pv_masseFibresResine > -0.5 && s->f_ResinWeightRatio > 1e-4)
        pv_masseFibresResine += m + m * double(s->f_ResinWeightRatio);
      else
        pv_masseFibresResine = -1;
    }
  // A split zone passes the same totals to both branches; layers are visited as well, whether or
  // not the zone is split.
  if (p_zone.couture_fille()) {
    if (p_zone.branche_a()) SommerMasseFibres(*p_zone.branche_a(), p_references, p_chemins, pv_masseFibres, pv_masseFibresResine);
    if (p_zone.branche_b()) SommerMasseFibres(*p_zone.branche_b(), p_references, p_chemins, pv_masseFibres, pv_masseFibresResine);
  }
  if (const t_Liste_arbre_zones* couches = p_zone.Layers())
    for (int32_t i = 0; i < couches->Count(); ++i)
      if (const t_arbre_zones* c = couches->get_element(i))
        SommerMasseFibres(*c, p_references, p_chemins, pv_masseFibres, pv_masseFibresResine);
}

// ---- Seam widths

void t_listeValeurRecou::Ajouter(const std::string& p_nom, bool p_zoneSeam, double p_longueur, double p_largeur) {
  // Finds the first stored width within the tolerance. The stored value isn't adjusted afterwards,
  // so 0.02005 m joins an existing 0.02 m and is shown as 0.02 m.
  size_t w = 0;
  while (w < f_largeurs.size() && std::fabs(f_largeurs[w] - p_largeur) > kEcartLargeursRecou) ++w;
  if (w == f_largeurs.size()) {
    // The four vectors share the width index and must grow together.
    f_largeurs.push_back(p_largeur);
    f_noms.emplace_back();
    f_zoneSeams.emplace_back();
    f_longueurs.emplace_back();
  }
  // Lengths of the same zone at the same width are merged into one entry; a zone-seam always gets
  // its own.
  if (!p_zoneSeam)
    for (size_t i = 0; i < f_noms[w].size(); ++i)
      if (!f_zoneSeams[w][i] && f_noms[w][i] == p_nom) {
        f_longueurs[w][i] += p_longueur;
        return;
      }
  f_noms[w].push_back(p_nom);
  f_zoneSeams[w].push_back(p_zoneSeam);
  f_longueurs[w].push_back(p_longueur);
}

void t_listeValeurRecou::Vider() {
  f_largeurs.clear();
  f_noms.clear();
  f_zoneSeams.clear();
  f_longueurs.clear();
}

std::string t_listeValeurRecou::TexteValeur(int32_t p_indice, const t_formatFiche& p_format) const {
  if (p_indice < 0 || p_indice >= NbValeurs()) return {};
  return p_format.LongueurPetite(f_largeurs[size_t(p_indice)], 1);
}

std::string t_listeValeurRecou::TexteZones(int32_t p_indice, const t_formatFiche& p_format) const {
  if (p_indice < 0 || p_indice >= NbValeurs()) return {};
  const size_t w = size_t(p_indice);
  std::string texte;
  double total = 0;
  // Two passes put all zones before the zone-seams, whatever order they were added in; the total
  // runs across both.
  for (const bool zoneSeams : {false, true}) {
    struct t_entree {
      std::string tete;
      int32_t numero = -1;
      std::string nom;
    };
    std::vector<t_entree> entrees;
    for (size_t i = 0; i < f_noms[w].size(); ++i) {
      if (f_zoneSeams[w][i] != zoneSeams) continue;
      total += f_longueurs[w][i];
      const std::string& nom = f_noms[w][i];
      size_t k = 0;
      while (k < nom.size() && !std::isdigit(static_cast<unsigned char>(nom[k]))) ++k;
      int32_t numero = -1;
      // The name is split at its first digit: "P12" becomes head "P" and number 12. If what
      // follows isn't wholly a number, as in "P1b", the name is kept as it is and can't join a
      // range.
      if (k == nom.size() || !TryStrToInt(nom.substr(k), numero) || numero < 0) entrees.push_back({nom, -1, nom});
      else entrees.push_back({nom.substr(0, k), numero, nom});
    }
    if (entrees.empty()) continue;
    if (!zoneSeams) texte += "Zones: ";
    else texte += (texte.empty() ? "" : " ") + std::string("Zone-seams: ");
    for (size_t i = 0; i < entrees.size();) {
      const t_entree& e = entrees[i];
      if (e.numero < 0) {
        texte += e.nom + "; ";
        ++i;
        continue;
      }
      size_t j = i;
      // Extends a run while the head is equal and the number rises by exactly one, in order of
      // entry and without sorting: P3, P4, P5, P7 give "P3...P5; P7; ".
      while (j + 1 < entrees.size() && entrees[j + 1].numero >= 0 && entrees[j + 1].tete == e.tete &&
             entrees[j + 1].numero == entrees[j].numero + 1)
        ++j;
      if (j == i) texte += e.tete + std::to_string(e.numero) + "; ";
      else texte += e.tete + std::to_string(e.numero) + "..." + e.tete + std::to_string(entrees[j].numero) + "; ";
      i = j + 1;
    }
  }
  return texte + "TOTAL: " + p_format.LongueurGrande(total, 1) + p_format.SymboleGrand();
}

void CollecterRecouvrements(const t_arbre_zones* p_zone, bool p_reset, int32_t& pv_compteur,
                            t_listeValeurRecou& pv_table) {
  // Only the outer call should ask for a reset; the recursive calls pass false, or each branch
  // would erase what was collected before it. The counter is not reset here, so its starting value
  // is the caller's.
  if (p_reset) pv_table.Vider();
  if (!p_zone) return;
  if (t_couture* fille = p_zone->couture_fille()) {
    // The seam takes its number before the branches are walked, so a parent comes before its
    // children and all of branch a before branch b.
    pv_table.Ajouter(std::to_string(++pv_compteur), true, double(fille->polygone3d().longueur_dev()),
                     double(fille->f_recouvrement));
    CollecterRecouvrements(p_zone->branche_a(), false, pv_compteur, pv_table);
    CollecterRecouvrements(p_zone->branche_b(), false, pv_compteur, pv_table);
    return;
  }
  // Reached only by zones that are not split; their bounding seams are filed under the zone's
  // identifier, and those of equal width are merged by Ajouter.
  const std::string nom = zone_identification::identificateurZoneGlobal(*p_zone);
  for (int32_t i = 0; i < p_zone->NbCoutures(); ++i)
    if (t_couture* c = p_zone->get_couture(i))
      pv_table.Ajouter(nom, false, double(c->polygone3d().longueur_dev()), double(c->f_recouvrement));
}

// ---- Outline finishings and notes

std::string TexteFinitionsBords(const double p_tailles[4], const bool* p_marques, const t_formatFiche& p_format) {
  static const char* const kBords[4] = {"Luff: ", "Leech: ", "Foot: ", "Head: "};
  std::string texte;
  for (int i = 0; i < 4; ++i) {
    // Written as a negation so that NaN is skipped along with zero and negative sizes. The sizes
    // follow the order of kBords, as do the marks.
    if (!(p_tailles[i] > 0)) continue;
    if (!texte.empty()) texte += kSeparateurFiche;
    texte += kBords[i] + p_format.LongueurPetite(p_tailles[i], p_format.chiffresPetits);
    // A null marks array means nothing is known about marks, so no edge gets the remark.
    if (p_marques && !p_marques[i]) texte += " [no mark]";
  }
  return texte.empty() ? "None" : "(" + p_format.SymbolePetit() + ") " + texte;
}

std::string TexteNotes(bool p_commentaireAvant, const std::string& p_commentaire, const std::string& p_notes) {
  // The comment is placed ahead of the notes only on request and when it isn't blank; the notes
  // themselves are passed on untrimmed.
  if (!p_commentaireAvant) return p_notes;
  const std::string commentaire = Trim(p_commentaire);
  return commentaire.empty() ? p_notes : commentaire + "\n" + p_notes;
}

// ---- Designer check list

std::vector<std::string> LigneContour(const std::string& p_nom, const t_valeursCourbeContour& p_v,
                                      const t_formatFiche& p_format) {
  // The row has ten cells even for an absent curve, whose nine value cells stay empty, so the
  // columns still line up.
  std::vector<std::string> ligne(10);
  ligne[0] = p_nom;
  if (!p_v.presente) return ligne;
  // va is a fraction of the chord, shown as a length here and as a percentage in the next cell: a
  // 12 m chord with 0.05 gives 0.6 m and 5 %.
  ligne[1] = p_format.LongueurGrande(p_v.corde * p_v.va, p_format.chiffresGrands);
  ligne[2] = FormatFiche(p_v.va * 100, 2);
  ligne[3] = FormatFiche(p_v.po * 100, 1);
  ligne[4] = FormatFiche(p_v.c1 * 100, 2);
  ligne[5] = FormatFiche(p_v.c2 * 100, 2);
  ligne[6] = FormatFiche(p_v.tav, 2);
  ligne[7] = FormatFiche(p_v.angleEntree, 2);
  ligne[8] = FormatFiche(p_v.tar, 2);
  ligne[9] = FormatFiche(p_v.angleSortie, 2);
  return ligne;
}

std::vector<std::string> LigneProfil(const std::string& p_titre, const double p_valeurs[8]) {
  std::vector<std::string> ligne{p_titre};
  for (int i = 0; i < 8; ++i) {
    // The first four values are fractions turned into percentages and the last four are printed as
    // given. The second has one decimal, the others two: 0.45 there prints as 45.0.
    const double v = i < 4 ? p_valeurs[i] * 100 : p_valeurs[i];
    ligne.push_back(FormatFiche(v, i == 1 ? 1 : 2));
  }
  return ligne;
}

// Both heights are fractions, so 0.25 is printed as 25.0 %.
std::string TitreProfil(int32_t p_numero, double p_hauteurGuindant, double p_hauteurChute) {
  return "Profil " + std::to_string(p_numero) + " at " + FormatFiche(p_hauteurGuindant * 100, 1) + "%Gu, " +
         FormatFiche(p_hauteurChute * 100, 1) + "%Ch";
}

std::vector<std::vector<std::string>> LignesLuffRoach(const t_sourceLuffRoach& p_source, const t_formatFiche& p_format) {
  std::vector<std::vector<std::string>> lignes(7, std::vector<std::string>(4));
  const std::string symboleGrand = " " + p_format.SymboleGrand();
  const std::string symbolePetit = " " + p_format.SymbolePetit();
  for (int32_t i = 0; i <= 6; ++i) {
    // Rows are filled from the bottom up, so the highest station comes first in the table: i = 6
    // goes to row 0 and i = 0 to row 6.
    std::vector<std::string>& l = lignes[size_t(6 - i)];
    // The seven stations lie at eighths of the height, without the ends: i = 0 gives 12.5 %, i = 2
    // gives 37.5 % and i = 6 gives 87.5 %.
    const double p = (i + 1) * 100.0 / 8.0;
    l[0] = FormatFiche(p, 2, 0) + " %";
    const std::string posAvant =
        "  at  " + p_format.LongueurGrande(p * p_source.cordeAvant / 100, p_format.chiffresGrands) + symboleGrand;
    const std::string posApres =
        "  at  " + p_format.LongueurGrande(p * p_source.cordeApres / 100, p_format.chiffresGrands) + symboleGrand;
    auto point = [&](const std::vector<t_vect2>& p_desc, const std::string& p_pos) -> std::string {
      // A side with fewer than seven points shows a dash, without a position, at the stations it
      // lacks.
      if (size_t(i) >= p_desc.size()) return "-";
      if (p_source.pourcent) return FormatFiche(p_desc[size_t(i)][0], 2, 0) + " %" + p_pos;
      return p_format.LongueurPetite(p_desc[size_t(i)][1], 2) + symbolePetit + p_pos;
    };
    l[1] = point(p_source.avant, posAvant);
    l[2] = point(p_source.apres, posApres);
    // The camber and chord vectors may be short too; a missing entry counts as zero.
    const double cambrure = size_t(i) < p_source.cambrures.size() ? p_source.cambrures[size_t(i)] : 0.0;
    const double corde = size_t(i) < p_source.cordesPinces.size() ? p_source.cordesPinces[size_t(i)] : 0.0;
    // The camber is a fraction of the chord, so a percentage means nothing when the chord is
    // practically zero and "0 %" is written. As a length, 0.02 on a 1.5 m chord gives 0.03 m.
    if (p_source.pourcent)
      l[3] = std::fabs(corde) <= 1e-8 ? "0 %" : FormatFiche(cambrure * 100, 3) + " %";
    else
      l[3] = p_format.LongueurPetite(cambrure * corde, p_format.chiffresPetits) + symbolePetit;
  }
  return lignes;
}
