/*
 * Builds two check-list pages, one with measurements and one for the designer, and supplies what
 * they print. The constructor lays out regions, labels and tables once and records by name those
 * to be changed later. RemplirMesures and RemplirDesigner then put prepared texts into these
 * labels, while table cells hold closures that ask NombreEnregistrements and ValeurChamp for rows
 * when the report engine calls them. Names tie this together: a field is found by its pipeline
 * name followed by its column name. The batten and reef rows and format are to be set before
 * RemplirMesures, which uses both.
 */
#include "report/check_list_pages.h"

#include <algorithm>
#include <map>

#include "report_engine/report_engine.h"
#include "report/report_document.h"

namespace {

constexpr int32_t kPageMesuresFiche = 2;
constexpr int32_t kPageDesignerFiche = 3;
constexpr double kHautLigneFiche = 5.556;   // table rows
constexpr double kHautLegendeFiche = 7.0;   // region caption with its rule
constexpr double kHautTexteFiche = 4.6;     // one 10 pt text line

t_reportLabel& texteFiche(t_reportBand& pv_bande, const std::string& p_nom, double p_gauche, double p_haut,
                          double p_largeur, double p_points = 10, bool p_gras = false, bool p_italique = false) {
  t_reportLabel& l = pv_bande.add<t_reportLabel>(p_nom);
  l.left = p_gauche;
  l.top = p_haut;
  l.width = p_largeur;
  // Converts points to millimetres and adds a fifth for line spacing: 10 pt is 3.53 mm, so the
  // label is 4.23 mm high and fits in kHautTexteFiche.
  l.height = p_points * 25.4 / 72.0 * 1.2;
  l.font.points = p_points;
  l.font.bold = p_gras;
  l.font.italic = p_italique;
  return l;
}

struct t_colonneFiche {
  const char* entete;  // label name of a head set by the preparation, or the head's text
  bool enteteNommee;
  // The column's name without its pipeline: "Area" under JITPipelineMaterials becomes the field
  // JITPipelineMaterialsArea, the text ValeurChamp compares.
  const char* champ;
  double largeur;
  // A long text breaks into lines within its column and the row grows.
  bool coupe = false;
};

}  // namespace

// The labels and sub-reports belong to the document's bands and are only pointed to here, so they
// must not be used once the document is gone. The pipelines are owned here and the document's
// tables point to them, so neither side can be dropped while the other is still used.
struct t_fichesControle::t_interne {
  std::map<std::string, t_reportLabel*> etiquettes;
  std::map<std::string, t_reportSubReport*> sousRapports;
  std::map<std::string, std::unique_ptr<t_reportPipeline>> pipelines;
  t_reportLabel *memoRegles = nullptr, *memoRegles2 = nullptr, *memoNotes = nullptr;
  t_reportSubReport *regionRegles = nullptr, *regionRegles2 = nullptr, *regionNotes = nullptr;
};

// The closures made below keep this, so the object must stay at its address as long as the
// document can call them.
t_fichesControle::t_fichesControle(t_documentRapport& pv_document) : f(std::make_unique<t_interne>()) {
  t_interne& d = *f;
  // Labels are filed under their name; a second label of the same name takes the first one's place
  // in the map, hence the suffixes on the second page.
  auto garder = [&d](t_reportLabel& l) -> t_reportLabel& {
    d.etiquettes[l.name] = &l;
    return l;
  };
  // A region: a rule, a bold italic caption, kept on one page, below the region before.
  auto regions = [&](t_reportSubReport& p_page) {
    p_page.body.height = 0;
    // dernier lives inside the returned closure and carries from one call to the next. Each call
    // of regions starts with none, so the first region of a page hangs from nothing.
    return [&p_page, &d, dernier = static_cast<t_reportPrintable*>(nullptr)](
               const std::string& p_nom, const char* p_legende, const char* p_sousLegende) mutable -> t_reportSubReport& {
      t_reportSubReport& r = p_page.body.add<t_reportSubReport>(p_nom);
      r.width = p_page.width;
      r.keepTogether = true;
      // Linked before dernier moves on; the other way round a region would be shifted relative to
      // itself.
      r.shiftRelativeTo = dernier;
      dernier = &r;
      r.titleBand.height = kHautLegendeFiche;
      t_reportLine& regle = r.titleBand.add<t_reportLine>();
      regle.top = 1.0;
      regle.width = r.width;
      // Without a caption the title band keeps only its rule, and the caller adds its own title,
      // as for ppRegion13.
      if (p_legende) {
        t_reportLabel& l = texteFiche(r.titleBand, p_nom + "Caption", 0, 1.8, 60, 10, true, true);
        l.text = p_legende;
        d.etiquettes[l.name] = &l;
      }
      if (p_sousLegende) {
        t_reportLabel& l = texteFiche(r.titleBand, p_nom + "SubCaption", 40, 2.4, 60, 8, false, true);
        l.text = p_sousLegende;
      }
      d.sousRapports[p_nom] = &r;
      return r;
    };
  };
  // A ruled table on a pipeline inside a region.
  auto table = [&](t_reportSubReport& p_region, const std::string& p_nom, const std::string& p_pipeline,
                   std::initializer_list<t_colonneFiche> p_colonnes) -> t_reportSubReport& {
    t_reportSubReport& t = p_region.body.add<t_reportSubReport>(p_nom);
    t.width = p_region.width;
    auto& pipeline = d.pipelines[p_pipeline];
    // Putting a new pipeline in the slot destroys the one before, so a pipeline name may serve one
    // table only; otherwise the first table would point to a freed object.
    pipeline = std::make_unique<t_reportPipeline>();
    // The count is asked for at each call, not fixed now, so rows may be filled in after
    // construction. p_pipeline is copied into the closure because the reference may end with this
    // call.
    pipeline->recordCount = [this, p_pipeline] { return NombreEnregistrements(p_pipeline); };
    t.pipeline = pipeline.get();
    t.titleBand.height = kHautLigneFiche;
    t.body.height = kHautLigneFiche;
    double x = 0;
    for (const t_colonneFiche& c : p_colonnes) {
      // A named head gets its text later by that name; the others get a built name, such as
      // ppSRReefsHeadRef, and their fixed text at once. The label is 1 mm narrower than its
      // column, leaving a gap.
      t_reportLabel& tete = texteFiche(t.titleBand, c.enteteNommee ? c.entete : p_nom + "Head" + c.champ, x, 0.6,
                                       c.largeur - 1, 9, true, false);
      if (!c.enteteNommee) tete.text = c.entete;
      garder(tete);
      t_reportLabel& champ = texteFiche(t.body, p_pipeline + c.champ, x, 0.8, c.largeur - 1, 9);
      champ.wordWrap = c.coupe;
      const std::string nomChamp = p_pipeline + c.champ;
      champ.dataField = [this, nomChamp](int32_t p_enregistrement) { return ValeurChamp(nomChamp, p_enregistrement); };
      x += c.largeur;
    }
    t_reportLine& regleTete = t.titleBand.add<t_reportLine>();
    regleTete.top = kHautLigneFiche - 0.3;
    regleTete.width = x;
    t_reportLine& regle = t.body.add<t_reportLine>();
    regle.top = kHautLigneFiche - 0.3;
    regle.width = x;
    regle.thickness = 0.1;
    d.sousRapports[p_nom] = &t;
    return t;
  };
  // The suffix keeps the names apart, as both pages have these labels and share one map: "" on the
  // measurement page, "2" on the designer page.
  auto regles = [&](t_reportSubReport& p_region, const std::string& p_suffixe) -> t_reportLabel& {
    garder(texteFiche(p_region.titleBand, "ppLabelMeasurementRulesFile" + p_suffixe, 45, 1.8, 140, 10, true));
    t_reportLabel& memo = garder(texteFiche(p_region.body, "ppMemoMeasurementRules" + p_suffixe, 0, 0.5, 190, 10, true, true));
    memo.wordWrap = true;
    return memo;
  };
  auto angles = [&](t_reportSubReport& p_region, const std::string& p_suffixe) {
    const char* legendes[4] = {"Clew:", "Tack:", "Head Fwd:", "Head Aft:"};
    const char* valeurs[4] = {"ppLabelAngleClewValue", "ppLabelAngleTackValue", "ppLabelAngleHeadFwdValue",
                              "ppLabelAngleHeadAftValue"};
    const char* noms[4] = {"ppLabelAngleClew", "ppLabelAngleTack", "ppLabelAngleHeadFwd", "ppLabelAngleHeadAft"};
    for (int i = 0; i < 4; ++i) {
      // Fills two columns row by row: i = 3 gives x = 95 and y = 0.5 + 4.6 = 5.1. The value starts
      // 30 mm further right, just past the 28 mm caption.
      const double x = (i % 2) * 95, y = 0.5 + (i / 2) * kHautTexteFiche;
      // The captions are recorded too, because poserAngles replaces the two head ones.
      t_reportLabel& l = garder(texteFiche(p_region.body, noms[i] + p_suffixe, x, y, 28, 10, false, true));
      l.text = legendes[i];
      l.alignment = t_reportAlignment::Right;
      garder(texteFiche(p_region.body, valeurs[i] + p_suffixe, x + 30, y, 60, 10, true));
    }
    p_region.body.height = 2 * kHautTexteFiche + 1.5;
  };

  // ---- Measurement check list
  t_reportSubReport* pageMesures = pv_document.GetPageSubReports(kPageMesuresFiche).first;
  auto regionM = regions(*pageMesures);
  // Regions are placed in the order they are made here, each below the one before, not by the
  // number in the name.
  t_reportSubReport& r2 = regionM("ppRegion2", "Measurement rules", nullptr);
  d.regionRegles = &r2;
  d.memoRegles = &regles(r2, "");
  t_reportSubReport& r1 = regionM("ppRegion1", "Angles", "(Flat on the floor)");
  angles(r1, "");
  t_reportSubReport& r3 = regionM("ppRegion3", "Roach", "(After broadseaming)");
  // Seven columns for 1/8 to 7/8, set 24 mm apart: column 7 starts at 22 + 6 x 24 = 166 and ends
  // at 189.
  for (int i = 1; i <= 7; ++i) {
    t_reportLabel& tete = texteFiche(r3.body, "ppLabelRoachHead" + std::to_string(i), 22 + (i - 1) * 24, 0.5, 23, 9,
                                     false, true);
    tete.text = std::to_string(i) + "/8";
    tete.alignment = t_reportAlignment::Center;
    for (const char* rangee : {"ppLabelRLuff", "ppLabelRLeech"}) {
      // The ninth and tenth characters tell the rows apart: ppLabelRLuff has "Lu" there and goes
      // to row 1, at 6.056; ppLabelRLeech has "Le" and goes to row 2, at 11.612.
      const bool luff = rangee[8] == 'L' && rangee[9] == 'u';
      t_reportLabel& c = garder(texteFiche(r3.body, rangee + std::to_string(i), 22 + (i - 1) * 24,
                                           0.5 + (luff ? 1 : 2) * kHautLigneFiche, 23, 9));
      c.alignment = t_reportAlignment::Center;
    }
  }
  // This head is recorded because RemplirMesures replaces it; the leech head below keeps its fixed
  // text.
  garder(texteFiche(r3.body, "ppLabelLuffAfterBroadseaming", 0, 0.5 + kHautLigneFiche, 21, 9, true)).text = "Luff";
  texteFiche(r3.body, "ppLabelLeechAfterBroadseaming", 0, 0.5 + 2 * kHautLigneFiche, 21, 9, true).text = "Leech";
  r3.body.height = 3 * kHautLigneFiche + 1;
  t_reportSubReport& r4 = regionM("ppRegion4", "Reef, Battens, Shape stripes", nullptr);
  table(r4, "ppSRReefs", "JITPipelineReefs",
        {{"", false, "Ref", 45, true}, {"ppLabelReefLuffPos", true, "PosLuff", 42}, {"ppLabelReefLeechPos", true, "PosLeech", 42},
         {"ppLabelReefLength", true, "Length", 38}, {"ppLabelReefWidth", true, "Width", 30}});
  t_reportSubReport& r5 = regionM("ppRegion5", "Area & Weight", nullptr);
  {
    const char* legendes[5] = {"Material area:", "Sail area:", "Reefed:", "Material weight:", "Total weight:"};
    const char* valeurs[5] = {"ppLabelMaterialArea", "ppLabelMouldArea", "ppLabelSailAreaReefed",
                              "ppLabelMaterialWeight", "ppLabelTotalWeight"};
    for (int i = 0; i < 5; ++i) {
      t_reportLabel& l = texteFiche(r5.body, std::string(valeurs[i]) + "Caption", 0, 0.5 + i * kHautTexteFiche, 34, 10,
                                    false, true);
      l.text = legendes[i];
      l.alignment = t_reportAlignment::Right;
      garder(texteFiche(r5.body, valeurs[i], 36, 0.5 + i * kHautTexteFiche, 150, 10, true));
    }
    t_reportLabel& avertissement =
        garder(texteFiche(r5.body, "ppLabelTotalWeightWithoutResin", 90, 0.5 + 4 * kHautTexteFiche, 90, 10, false, true));
    avertissement.text = "(Warning, no resin info.)";
    r5.body.height = 5 * kHautTexteFiche + 1.5;
  }
  t_reportSubReport& r6 = regionM("ppRegion6", "Materials", nullptr);
  table(r6, "ppSRMaterials", "JITPipelineMaterials",
        {{"Material's ID", false, "MatRef", 28}, {"Material's ref. (&color)", false, "MatName", 48, true},
         {"ppLabelMaterialGroupArea", true, "Area", 24}, {"ppLabelMaterialGroupWeight", true, "Weight", 28},
         {"Panels", false, "Panels", 69, true}});
  t_reportSubReport& r7 = regionM("ppRegion7", "Seam width", nullptr);
  table(r7, "ppSRSeamWidth", "JITPipelineSeamWidth",
        {{"ppLabelSeamWidth", true, "Value", 35}, {"ppLabelZoneLength", true, "Zone", 162, true}})
      .keepTogether = true;
  t_reportSubReport& r19 = regionM("ppRegion19", "Sail outline finishings", nullptr);
  {
    const char* legendes[2] = {"Hemmings:", "Outline drawings:"};
    const char* valeurs[2] = {"ppLabelHemmings", "ppLabelSailOutlineDrawings"};
    for (int i = 0; i < 2; ++i) {
      t_reportLabel& l = texteFiche(r19.body, std::string(valeurs[i]) + "Caption", 0, 0.5 + i * kHautTexteFiche, 34,
                                    10, false, true);
      l.text = legendes[i];
      l.alignment = t_reportAlignment::Right;
      garder(texteFiche(r19.body, valeurs[i], 36, 0.5 + i * kHautTexteFiche, 155, 10, true));
    }
    r19.body.height = 2 * kHautTexteFiche + 1.5;
  }
  t_reportSubReport& r8 = regionM("ppRegion8", "Notes", nullptr);
  d.regionNotes = &r8;
  d.memoNotes = &garder(texteFiche(r8.body, "ppMemoNotes", 0, 0.5, 190, 10, true, true));
  d.memoNotes->wordWrap = true;

  // ---- Designer check list
  t_reportSubReport* pageDesigner = pv_document.GetPageSubReports(kPageDesignerFiche).first;
  // A new call gives a new chain; with regionM, ppRegion10 would hang from ppRegion8 on the other
  // page.
  auto regionD = regions(*pageDesigner);
  t_reportSubReport& r10 = regionD("ppRegion10", "Measurement rules", nullptr);
  d.regionRegles2 = &r10;
  d.memoRegles2 = &regles(r10, "2");
  t_reportSubReport& r9 = regionD("ppRegion9", "Angles", "(Flat on the floor)");
  angles(r9, "2");
  t_reportSubReport& r11 = regionD("ppRegion11", "Outline", nullptr);
  t_reportSubReport& contour = table(r11, "ppSROutline", "JITPipelineOutline",
                                     {{"", false, "CurveName", 27}, {"ppLabelOutlineVaUnit", true, "Va", 17},
                                      {"Va (%Ch)", false, "VaRel", 17}, {"Pos Va (%Ch)", false, "PosVa", 19},
                                      {"Front (%Ch)", false, "Front", 19}, {"Back (%Ch)", false, "Back", 19},
                                      {"Entry (%)", false, "EntryRel", 19}, {"Entry (°)", false, "Entry", 20},
                                      {"Exit (%)", false, "ExitRel", 19}, {"Exit (°)", false, "Exit", 20}});
  (void)contour;
  t_reportSubReport& r12 = regionD("ppRegion12", "Profiles", nullptr);
  table(r12, "ppSRProfiles", "JITPipelineProfiles",
        {{"", false, "Id", 53, true}, {"Va (%Ch)", false, "Va", 18}, {"Po (%Ch)", false, "Po", 18},
         {"C1 (%ca)", false, "C1", 18}, {"C2 (%ca)", false, "C2", 18}, {"Entry (°)", false, "Entry", 18},
         {"Exit (°)", false, "Exit", 18}, {"Twist/Foot (°)", false, "TwistFoot", 18},
         {"Twist inc (°)", false, "TwistInc", 18}});
  t_reportSubReport& r13 = regionD("ppRegion13", nullptr, nullptr);
  t_reportLabel& titreLuff = garder(texteFiche(r13.titleBand, "ppLabelLuffRoach", 0, 1.8, 120, 10, true, true));
  titreLuff.text = "Luff Roach";
  table(r13, "ppSRLuffRoach", "JITPipelineLuffRoach",
        {{"Pos", false, "Pos", 25}, {"ppLabelLuffBeforeBroadseaming", true, "BeforeB", 62, true},
         {"After broadseaming", false, "AfterB", 62, true}, {"Broadseam", false, "Broadseam", 40}});
}

// Stands after the definition of t_interne, which unique_ptr needs complete to delete it.
t_fichesControle::~t_fichesControle() = default;

t_reportLabel* t_fichesControle::Etiquette(const std::string& p_nom) const {
  const auto it = f->etiquettes.find(p_nom);
  return it == f->etiquettes.end() ? nullptr : it->second;
}

t_reportSubReport* t_fichesControle::SousRapport(const std::string& p_nom) const {
  const auto it = f->sousRapports.find(p_nom);
  return it == f->sousRapports.end() ? nullptr : it->second;
}

// These names must match those given to table in the constructor; an unknown one counts as no
// rows, so a misspelt name gives an empty table, not an error.
int32_t t_fichesControle::NombreEnregistrements(const std::string& p_pipeline) const {
  if (p_pipeline == "JITPipelineReefs") return lignesLattes.Count();
  if (p_pipeline == "JITPipelineMaterials") return int32_t(lignesMatieres.size());
  if (p_pipeline == "JITPipelineSeamWidth") return recouvrements.NbValeurs();
  if (p_pipeline == "JITPipelineOutline") return int32_t(lignesContour.size());
  if (p_pipeline == "JITPipelineProfiles") return int32_t(lignesProfils.size());
  if (p_pipeline == "JITPipelineLuffRoach") return int32_t(lignesLuffRoach.size());
  return 0;
}

std::string t_fichesControle::ValeurChamp(const std::string& p_champ, int32_t p_enregistrement) const {
  // Finds the column by comparing the whole field name, then takes the cell at the same place in
  // the row. A row outside the data, a row too short or an unknown name gives an empty text.
  auto colonne = [&](const std::vector<std::vector<std::string>>& p_lignes, const char* const* p_noms,
                     size_t p_nombre, const char* p_prefixe) -> std::string {
    if (p_enregistrement < 0 || size_t(p_enregistrement) >= p_lignes.size()) return {};
    for (size_t c = 0; c < p_nombre; ++c)
      if (p_champ == std::string(p_prefixe) + p_noms[c])
        return c < p_lignes[size_t(p_enregistrement)].size() ? p_lignes[size_t(p_enregistrement)][c] : std::string();
    return {};
  };
  // The order here is the order of the cells in each row of lignesContour: "Front" is at place 4,
  // so it prints cell 4. The same holds for the two lists below.
  static const char* const kContour[] = {"CurveName", "Va", "VaRel", "PosVa", "Front", "Back",
                                         "EntryRel", "Entry", "ExitRel", "Exit"};
  static const char* const kProfils[] = {"Id", "Va", "Po", "C1", "C2", "Entry", "Exit", "TwistFoot", "TwistInc"};
  static const char* const kLuff[] = {"Pos", "BeforeB", "AfterB", "Broadseam"};
  // rfind with position 0 tests only the start of the text. 16 is the length of
  // "JITPipelineReefs", so JITPipelineReefsLength leaves "Length".
  if (p_champ.rfind("JITPipelineReefs", 0) == 0)
    return ChampLatteRis(lignesLattes, p_enregistrement, p_champ.substr(16), format);
  if (p_champ.rfind("JITPipelineMaterials", 0) == 0) {
    if (p_enregistrement < 0 || size_t(p_enregistrement) >= lignesMatieres.size()) return {};
    const t_ligneMatiere& l = lignesMatieres[size_t(p_enregistrement)];
    const std::string champ = p_champ.substr(20);
    if (champ == "MatRef") return l.id;
    if (champ == "MatName") return l.nom;
    if (champ == "Area") return l.surface;
    if (champ == "Panels") return l.panneaux;
    if (champ == "Weight") return l.poids;
    return {};
  }
  if (p_champ == "JITPipelineSeamWidthValue") return recouvrements.TexteValeur(p_enregistrement, format);
  if (p_champ == "JITPipelineSeamWidthZone") return recouvrements.TexteZones(p_enregistrement, format);
  if (p_champ.rfind("JITPipelineOutline", 0) == 0) return colonne(lignesContour, kContour, 10, "JITPipelineOutline");
  if (p_champ.rfind("JITPipelineProfiles", 0) == 0) return colonne(lignesProfils, kProfils, 9, "JITPipelineProfiles");
  if (p_champ.rfind("JITPipelineLuffRoach", 0) == 0) return colonne(lignesLuffRoach, kLuff, 4, "JITPipelineLuffRoach");
  return {};
}

namespace {

// A name not recorded is passed over in silence, so a misspelt name leaves the label as it was.
void poserTexte(const t_fichesControle& p_fiches, const std::string& p_nom, const std::string& p_texte) {
  if (t_reportLabel* l = p_fiches.Etiquette(p_nom)) l->text = p_texte;
}

void poserAngles(const t_fichesControle& p_fiches, const t_textesAngles& p_angles, const std::string& p_suffixe) {
  poserTexte(p_fiches, "ppLabelAngleClewValue" + p_suffixe, p_angles.clew);
  poserTexte(p_fiches, "ppLabelAngleTackValue" + p_suffixe, p_angles.tack);
  poserTexte(p_fiches, "ppLabelAngleHeadFwd" + p_suffixe, p_angles.etiquetteTete1);
  poserTexte(p_fiches, "ppLabelAngleHeadFwdValue" + p_suffixe, p_angles.valeurTete1);
  poserTexte(p_fiches, "ppLabelAngleHeadAft" + p_suffixe, p_angles.etiquetteTete2);
  poserTexte(p_fiches, "ppLabelAngleHeadAftValue" + p_suffixe, p_angles.valeurTete2);
}

// The memo wraps within its width; its region grows with its lines when it prints.
void poserMemo(t_reportLabel& pv_memo, t_reportSubReport& pv_region, const std::string& p_texte) {
  pv_memo.text = p_texte;
  // Back to one line each time, so a long text set earlier does not leave its height: with the
  // memo at 0.5 the region starts at 0.5 + 4.6 + 1.0 = 6.1.
  pv_memo.height = kHautTexteFiche;
  pv_region.body.height = pv_memo.top + pv_memo.height + 1.0;
}

}  // namespace

void t_fichesControle::RemplirMesures(const t_textesFicheMesures& p_t) {
  // Without rules the file name is blanked too, so that no name stands above the kPasDeReglesFiche
  // text.
  poserTexte(*this, "ppLabelMeasurementRulesFile", p_t.regles.empty() ? std::string() : p_t.fichierRegles);
  poserMemo(*f->memoRegles, *f->regionRegles, p_t.regles.empty() ? kPasDeReglesFiche : p_t.regles);
  poserAngles(*this, p_t.angles, "");
  poserTexte(*this, "ppLabelLuffAfterBroadseaming", p_t.enteteRoach);
  for (int i = 0; i < 7; ++i) {
    // The texts count from 0 and the labels from 1: roachLuff[0] goes to ppLabelRLuff1, the 1/8
    // column.
    poserTexte(*this, "ppLabelRLuff" + std::to_string(i + 1), p_t.roachLuff[i]);
    poserTexte(*this, "ppLabelRLeech" + std::to_string(i + 1), p_t.roachLeech[i]);
  }
  const t_entetesLattesRis tetes = EntetesLattesRis(format);
  poserTexte(*this, "ppLabelReefLuffPos", tetes.luff);
  poserTexte(*this, "ppLabelReefLeechPos", tetes.leech);
  poserTexte(*this, "ppLabelReefLength", tetes.longueur);
  poserTexte(*this, "ppLabelReefWidth", tetes.largeur);
  // Decided now, from the rows at this moment, while the cells are read later; rows filled after
  // this call would stay hidden. The pointer is used without a test, so the name must be one the
  // constructor recorded.
  SousRapport("ppSRReefs")->visible = lignesLattes.Count() > 0;
  poserTexte(*this, "ppLabelMaterialArea", p_t.surfaceMatiere);
  poserTexte(*this, "ppLabelMouldArea", p_t.surfaceVoile);
  poserTexte(*this, "ppLabelSailAreaReefed", p_t.surfacesRisees);
  poserTexte(*this, "ppLabelMaterialWeight", p_t.poids.matieres);
  poserTexte(*this, "ppLabelTotalWeight", p_t.poids.total);
  Etiquette("ppLabelTotalWeightWithoutResin")->visible = p_t.poids.avertissementResine;
  poserTexte(*this, "ppLabelMaterialGroupArea", "Area (" + format.SymboleSurface() + ")");
  poserTexte(*this, "ppLabelMaterialGroupWeight", "Mass (" + format.SymboleMasse() + ")");
  poserTexte(*this, "ppLabelSeamWidth", "Seam width (" + format.SymbolePetit() + ")");
  poserTexte(*this, "ppLabelZoneLength", "Zones; Total length (" + format.SymboleGrand() + ")");
  poserTexte(*this, "ppLabelHemmings", p_t.ourlets);
  poserTexte(*this, "ppLabelSailOutlineDrawings", p_t.traces);
  poserMemo(*f->memoNotes, *f->regionNotes, p_t.notes);
}

// The heads that carry units come ready made in p_t, so unlike RemplirMesures this does not read
// format. The suffix "2" picks this page's labels.
void t_fichesControle::RemplirDesigner(const t_textesFicheDesigner& p_t) {
  poserTexte(*this, "ppLabelMeasurementRulesFile2", p_t.regles.empty() ? std::string() : p_t.fichierRegles);
  poserMemo(*f->memoRegles2, *f->regionRegles2, p_t.regles.empty() ? kPasDeReglesFiche : p_t.regles);
  poserAngles(*this, p_t.angles, "2");
  poserTexte(*this, "ppLabelOutlineVaUnit", p_t.uniteVa);
  poserTexte(*this, "ppLabelLuffRoach", p_t.titreLuffRoach);
  poserTexte(*this, "ppLabelLuffBeforeBroadseaming", p_t.enteteAvant);
}
