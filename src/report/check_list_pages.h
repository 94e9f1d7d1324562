#pragma once
// The measurement and designer check-list pages laid out in the report document: their
// captioned regions (each kept on one page), their tables on pipelines, and the texts the
// preparation puts into them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "report/check_lists.h"
#include "report/report_data.h"

class t_documentRapport;
class t_reportLabel;
class t_reportSubReport;
struct t_reportPipeline;

// The measurement page's texts outside its tables.
struct t_textesFicheMesures {
  std::string fichierRegles, regles;  // empty rules: "No measurement rules defined."
  t_textesAngles angles;
  std::string enteteRoach = "Luff";
  std::string roachLuff[7], roachLeech[7];
  std::string surfaceMatiere, surfaceVoile, surfacesRisees;
  t_textesPoids poids;
  std::string ourlets = "None", traces = "None", notes;
};

struct t_textesFicheDesigner {
  std::string fichierRegles, regles;
  t_textesAngles angles;
  std::string uniteVa;  // "(m)"
  std::string titreLuffRoach = "2D Luff roach & virtual broadseams";
  std::string enteteAvant = "Before broadseaming";
};

class t_fichesControle {
 public:
  // Builds both pages' regions into the document's sub-reports of ids 2 and 3.
  explicit t_fichesControle(t_documentRapport& pv_document);
  ~t_fichesControle();

  // ---- Measurement check list
  t_formatFiche format;
  t_ListeInfoLatteRisBV lignesLattes;
  std::vector<t_ligneMatiere> lignesMatieres;
  t_listeValeurRecou recouvrements;
  // Texts, column heads and visibility of the reef table after the rows are set.
  void RemplirMesures(const t_textesFicheMesures& p_textes);

  // ---- Designer check list
  std::vector<std::vector<std::string>> lignesContour, lignesProfils, lignesLuffRoach;
  void RemplirDesigner(const t_textesFicheDesigner& p_textes);

  // Pipeline field values of the current record, by field name; unknown names give "".
  std::string ValeurChamp(const std::string& p_champ, int32_t p_enregistrement) const;
  int32_t NombreEnregistrements(const std::string& p_pipeline) const;
  // A label of either page by name; null when none.
  t_reportLabel* Etiquette(const std::string& p_nom) const;
  t_reportSubReport* SousRapport(const std::string& p_nom) const;

 private:
  struct t_interne;
  std::unique_ptr<t_interne> f;
};
