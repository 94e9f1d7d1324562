#pragma once
// The plain rules behind the report window's settings: the "reportInfo.dat" defaults, the
// layer-option texts of the named settings, the head-length filter, the report header's
// values, the screen DPI of the report pictures and the page set.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "platform/image_decode.h"

// What "reportInfo.dat" supplies: the odd lines 1 to 15; a flag is set only by exactly "1".
struct t_reportInfo {
  std::string designer;
  std::string company;
  std::string logoPath;
  bool oneLineForOnePatchGroup = false;
  bool displayPatchesNumbers = false;
  bool displayPatchesAliasPanelLayout = false;
  bool displayPatchesAliasPatchLayout = false;
};
// The file's bytes (any of the encodings a text file may have), lines counted from 0.
t_reportInfo LireReportInfo(const std::string& p_octets);
inline constexpr const char* kNomFichierReportInfo = "reportInfo.dat";

// CV_Options: one character per layer position, "1" for a checked layer.
inline constexpr int32_t kLongueurCV_Options = 51;
inline constexpr int32_t kLongueurOptionsAppliquees = 50;
std::string OptionsDepuisPositions(const std::vector<int32_t>& p_positionsCochees);
// The text padded on the right with "0" to p_longueur characters (a longer text stays).
std::string CompleterOptions(const std::string& p_options, int32_t p_longueur);
// Whether position p_position of a padded option text is not "0".
bool OptionCochee(const std::string& p_options, int32_t p_position);
// One character per item, "1" for checked.
std::string OptionsDepuisCoches(const std::vector<bool>& p_coches);

// The characters "0" to "9", "," and "." of the text, in order.
std::string FiltrerLongueurTetiere(const std::string& p_texte);

// The customer value of the header: the customer, then " / " and the trimmed end user
// when that is not empty.
std::string ValeurClientEntete(const std::string& p_client, const std::string& p_utilisateurFinal);

// The screen DPI the report pictures are sized for: the scale factor x 96 when positive,
// else the registry's "AppliedDPI" when it can be read, else the screen's own value.
int32_t DpiEcranRapport(float p_facteurEchelle, int32_t p_pixelsParPouceEcran);
// Round(dpi x size / screen pixels per inch x drawing scale), half to even.
int32_t TailleImageRapport(int32_t p_dpi, int32_t p_taille, int32_t p_pixelsParPouceEcran, float p_echelle);

// The values the report header and footer print.
struct t_enteteRapport {
  std::string titrePied;
  std::string versionPied;
  t_Bitmap32 logo;
  std::string date;
  std::string designer;
  std::string company;
  std::string fileName;
  std::string sail;
  std::string boat;
  std::string customer;
  std::string orderRef;
};

// The report's pages in print order, four parallel lists. The order is never stored: every
// window starts with the order of the constructor.
class t_GestionPagesReport {
 public:
  // The eight pages of the full form, or the six of the viewer form.
  explicit t_GestionPagesReport(bool p_formeComplete);
  void AjouterPage(const std::string& p_cle, const std::string& p_titre, bool p_selection, int32_t p_numeroPage);
  int32_t Count() const { return int32_t(f_cles.size()); }
  // The position of the page of that caption; -1 when none.
  int32_t IndexDeTitre(const std::string& p_titre) const;
  // The selected flag of the page of that caption (false when none); setting one of a
  // caption the set lacks does nothing.
  bool SelectionDeTitre(const std::string& p_titre) const;
  void SetSelectionDeTitre(const std::string& p_titre, bool p_selection);
  // Swaps two positions in the four lists.
  void EchangerPages(int32_t p_i, int32_t p_j);
  // False when the page is already first (last) or the set holds fewer than two pages.
  bool MonterPage(int32_t p_i);
  bool DescendrePage(int32_t p_i);
  void SelectionnerTout(bool p_selection);
  // The check list's texts: "Page n: caption" for a selected page, n counting selected
  // pages only, else "------- caption".
  std::vector<std::string> TextesListe() const;
  // The selected flags as the settings keep them, "PanelLayout=1;PatchLayout=0;...", the
  // page of key p_sauf left out.
  std::string TexteSelection(const std::string& p_sauf = {}) const;
  // Applies such a text to the pages of the same keys (others, and unknown keys, keep their
  // flag); the keys it set.
  std::vector<std::string> AppliquerTexteSelection(const std::string& p_texte);

  std::vector<std::string> f_cles;
  std::vector<int32_t> f_numerosPages;
  std::vector<std::string> f_titres;
  std::vector<bool> f_selection;
};

// Page captions the named settings refer to.
inline constexpr const char* kPagePanelLayout = "Panel Layout";
inline constexpr const char* kClePageProdDetails = "PageProdDetails";
inline constexpr const char* kPagePatchLayout = "Patch Layout";
inline constexpr const char* kPageMeasurementCheckList = "Measurement Check List";
inline constexpr const char* kPageDesigner2 = "Designer Check list";
inline constexpr const char* kPagePanelsNumber = "Panel geometry";
inline constexpr const char* kPageStringSail = "String sail";
inline constexpr const char* kPageCustom = "Custom";
inline constexpr const char* kPageProdDetails = "Production details";

// What the "Save" command does with the answer of its input box (p_confirme false:
// cancelled): Ecraser when the answer equals the stored name after trimming both (letter
// case counting), else DemanderEcrasement.
enum class t_actionSauvegarde { Annuler, Ecraser, DemanderEcrasement };
t_actionSauvegarde ActionSauvegarde(bool p_confirme, const std::string& p_reponse, const std::string& p_nomStocke);
// With no current setting (-1) or one past the list, "Save" acts as "Add".
inline bool SauvegardeAgitCommeAjout(int32_t p_courant, int32_t p_nombre) {
  return p_courant < 0 || p_courant >= p_nombre;
}
