#pragma once
// The design and production report: its fixed document (header, footer, eight page
// sub-reports and their breaks), the chaining of the selected pages, the preparation
// sequence and the page metrics of the report drawings.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class t_reportDocument;
class t_reportImage;
class t_reportLabel;
class t_reportPageBreak;
class t_reportPrintable;
class t_reportSubReport;
struct t_enteteRapport;

inline constexpr int32_t kNombrePagesRapport = 8;
inline constexpr int32_t kPageStringSailRapport = 5;
inline constexpr int32_t kPageProdDetailsRapport = 7;
inline constexpr const char* kPatchLayoutVide = "This sail has no patches to lay out.";
inline constexpr const char* kCustomVide =
    "No custom view: choose a view point and the elements to print in the \"Custom view\" tab.";

class t_documentRapport {
 public:
  t_documentRapport();
  ~t_documentRapport();
  t_reportDocument& Document() { return *f_document; }

  // The page's sub-reports by the page table; none outside 0 to 7.
  std::pair<t_reportSubReport*, t_reportSubReport*> GetPageSubReports(int32_t p_id) const;
  // Breaks 1 to 8; none otherwise.
  t_reportPageBreak* GetPageBreak(int32_t p_numero) const;
  void RemplirEntete(const t_enteteRapport& p_entete);
  // The page pictures: "ppImageGlobalView", "ppImageStringSailView", "ppImageCustom"; none otherwise.
  t_reportImage* Image(const std::string& p_nom) const;
  // The header's logo (the window's) and the footer's program logo.
  t_reportImage* LogoEntete() const { return f_logo; }
  t_reportImage* LogoPied() const { return f_logoPied; }
  // A line under the page's title saying why the page has nothing to show; empty: none.
  void NommerPageVide(int32_t p_id, const std::string& p_texte);
  // Hides every page and break, then chains the ids in order; p_imprimer(id) false skips a page.
  void ChainerPages(const std::vector<int32_t>& p_ids, const std::function<bool(int32_t)>& p_imprimer);

 private:
  std::unique_ptr<t_reportDocument> f_document;
  std::vector<std::pair<t_reportSubReport*, t_reportSubReport*>> f_pages;
  std::vector<t_reportPageBreak*> f_sauts;
  std::vector<t_reportImage*> f_images;
  std::vector<t_reportLabel*> f_pagesVides;  // per page id, under its title
  std::vector<t_reportLabel*> f_valeurs;  // date, designer, company, file, sail, boat, customer, order ref.
  t_reportImage* f_logo = nullptr;  // the window's logo, top left of the header
  t_reportImage* f_logoPied = nullptr;
  t_reportLabel* f_titrePied = nullptr;
  t_reportLabel* f_versionPied = nullptr;
};

// What a preparation runs; any hook may be empty.
struct t_etapesPreparation {
  std::function<void()> sauverModeFils;
  std::function<void()> restaurerModeFils;
  std::function<void(bool p_vueCustom)> modeFilsRapport;
  std::function<void()> preliminaires;  // material table, seam overlaps, measurements, header
  std::function<void(int32_t p_page)> remplirPage;  // the page fillers, ids 0 to 7 in order
  std::function<bool(int32_t p_id)> imprimerPage;  // the empty-page questions
};

// Runs the fillers with a progress window when a page is selected, then chains the pages.
// The yarn mode is put back whatever happens; a filler's exception leaves after that.
void PreparerRapport(t_documentRapport& pv_document, const std::vector<int32_t>& p_ids,
                     const t_etapesPreparation& p_etapes);

struct t_metriquesPage {
  int32_t largeur = 4760;
  int32_t hauteur = 6814;
  int32_t resolution = 600;
};
// The fixed metrics, or the printer's when asked and it answers; any failure gives the fixed.
// The printer is asked through p_imprimante: printing lives with the windows
// (report/window/printer_metrics.h).
t_metriquesPage MetriquesPage(bool p_imprimanteParDefaut, const std::function<t_metriquesPage()>& p_imprimante);
int32_t GetDrawingFontSize(float p_echellePolice);
double GetDrawingScale(const t_metriquesPage& p_metriques);
// (design height, design width) -> (height, width) in page pixels.
std::pair<int32_t, int32_t> GetPictureSizePixels(const t_metriquesPage& p_metriques, int32_t p_hauteur,
                                                 int32_t p_largeur);
