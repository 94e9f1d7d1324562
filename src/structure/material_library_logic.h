#pragma once
// What the material library window does, without the window: the three library sources,
// the filtered and sorted rows the table shows, the selection, the edit fields, every
// command, and the material look-ups the production report asks. The window only forwards
// its events here and redraws from this state after each change (f_OnChange).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/material_library.h"

inline constexpr int32_t kMaterialLibraryColumnCount = 11;
inline constexpr int32_t kColonneArchive = 10;

// One item of the column filter menu; tag -1 "All", -2 "Filter...", 0.. the values.
struct t_itemMenuFiltre {
  std::string caption;
  int32_t tag = 0;
};

// The calculator's answer: the final matrix row by row (11, 12, 13, 21 ... 33), the Young
// modulus (GPa) and the Poisson ratio.
struct t_resultatMatriceRaideur {
  std::array<float, 9> matrice{};
  float youngGpa = 0;
  float poisson = 0;
};

class t_materialLibraryLogic {
public:
  t_materialLibraryLogic();
  ~t_materialLibraryLogic();
  t_materialLibraryLogic(const t_materialLibraryLogic&) = delete;
  t_materialLibraryLogic& operator=(const t_materialLibraryLogic&) = delete;

  // ---- Sources and look-ups
  // At the window's creation: filters reset, main library loaded (no refresh).
  void Creer();
  bool ChargerMaterialList(const std::string& p_filename, bool p_refresh);
  bool ChargerMaterialListProject(const std::string& p_filename, bool p_refresh);
  bool SelectMaterial(const std::string& p_Name, const std::string& p_colorName);
  t_material GetMaterial(const std::string& p_Name, const std::string& p_colorName, bool& p_found,
                         bool p_ignoreColor) const;
  std::string GetMaterialSurfaceWeightGrM2(const std::string& p_Name, const std::string& p_colorName) const;
  std::string GetCurrentFilenameProjectMaterialLibrary() const { return f_FilenameProjectMaterialLibrary; }

  // From the record of the selected row; empty when none.
  std::string SelectedMaterial() const;
  std::string SelectedMaterialColorCode() const;
  std::string SelectedMaterialColorName() const;
  std::string SelectedMaterialSurfaceWeightGrM2() const;
  std::string SelectedMaterialThickness() const;
  bool SortieOk() const { return f_SortieOk; }

  // ---- Table
  void ResetFiltersAndSort();
  void RefreshMaterialListView(const t_material* p_select);
  void UpdateColumnCaptions();
  std::string GetColumnTitle(int32_t p_col) const;
  // The text of a record in a column of the table.
  static std::string TexteColonne(const t_material& p_material, int32_t p_col);
  // A click on a column title: ascending, descending, then source order.
  void ColumnClick(int32_t p_col);
  // A right click on a column title: the items of its filter menu.
  std::vector<t_itemMenuFiltre> ConstruireMenuFiltre(int32_t p_col);
  void ApplyFilterMenuItem(int32_t p_tag, const std::string& p_caption);
  void ResetFiltersClick();

  // The rows shown, in table order, and the selected ones (records of those rows).
  const std::vector<t_material*>& Lignes() const { return f_lignes; }
  const std::vector<t_material*>& Selection() const { return f_selection; }
  // The first selected row's record; nullptr when none.
  t_material* RecordSelectionne() const;
  // The table's selection changed: the records selected, in any order.
  void SetSelection(const std::vector<t_material*>& p_records);
  void SelectAll();

  // ---- Edits and commands
  void ModifyClick();
  void AddClick();
  // Colour swatch: a left click (colour dialog) and "Clear color".
  void ColorClick();
  void ClearColorClick();
  void RemoveClick();
  void SetArchiveOfSelected(bool p_archive);
  void ChangeCompanyOfSelected();
  void OkClick();
  // A double click on a row: "Ok" while the selection mode is on.
  void DoubleClick();
  void FindLastSelectedClick();
  // The caption of the "Find last selected material" link: the remembered material (and
  // its colour) in brackets, no brackets before the first "Ok" with a material selected.
  std::string TexteLienDernierMateriau() const;
  bool DernierMateriauConnu() const;
  void SourceChange(int32_t p_index);
  void ReloadClick();
  void ImportClick();
  // The "Matrix calculator..." link; shown only when a calculator is connected.
  void MatrixCalculatorClick();
  bool MatrixCalculatorVisible() const { return bool(f_OnMatrixCalculator); }
  // Closing: the save question of the current source. Never refuses.
  void FormClose();
  // Showing: the window was opened again.
  void FormShow() { f_SortieOk = false; }

  void SaveMainLibrary();
  void SaveProjectLibrary();
  std::string GetCurrentSeparator() const;
  void SetCurrentLibraryModified();

  // ---- State (the window's fields)
  std::unique_ptr<t_materialList> f_materialListSourceMainLibrary;
  std::unique_ptr<t_materialList> f_materialListSourceProject;
  std::unique_ptr<t_materialList> f_materialListSourceOnline;
  t_materialList* f_materialList = nullptr;
  std::unique_ptr<t_materialList> f_materialListFiltered;
  int32_t f_ColumnToSort = -1;
  bool f_SortOrderAsc = true;
  int32_t f_ColumnFilter = -1;
  bool f_SortieOk = false;
  std::string f_nameFilter, f_companyFilter, f_materialFilter, f_categoryFilter, f_widthFilter, f_colorFilter,
      f_descriptionFilter, f_surfaceWeightFilter, f_thicknessFilter;
  int32_t f_archiveFilter = 0;
  bool f_modeSelectionTissu = true;
  std::string f_separateurColonnesFichierSourceMainLibrary = ";";
  std::string f_separateurColonnesFichierSourceProject = ";";
  std::string f_separateurColonnesFichierSourceOnline = ";";
  bool f_libraryModifiedSourceMainLibrary = false;
  bool f_libraryModifiedSourceProject = false;
  bool f_libraryModifiedSourceOnline = false;
  std::string f_FilenameProjectMaterialLibrary;
  std::string f_LastMaterialSelected_Name, f_LastMaterialSelected_ColorName, f_LastMaterialSelected_ColorCode;

  // ---- What the window shows
  // The edit controls' texts (f_colorCode is the swatch: empty shows the no-colour mark;
  // f_Archive "1" checks "Archive").
  t_material f_edits;
  std::array<std::string, kMaterialLibraryColumnCount> f_titresColonnes;
  bool f_resetFiltersVisible = false;
  int32_t f_indexSource = 0;
  std::string f_labelFichier = "--";
  std::string f_hintReload;
  // The row to scroll to after a change; nullptr when none.
  t_material* f_ligneVisible = nullptr;

  // ---- Connections (the window sets them; tests script them)
  // The state changed: redraw the table, the captions and the edits.
  std::function<void()> f_OnChange;
  // "Ok", a double click or a closing command: close the window.
  std::function<void()> f_OnFermer;
  // Colour dialog starting on the colour "#RRGGBB" (white when empty); true with the chosen one.
  std::function<bool(std::string& pv_couleurHex)> f_choisirCouleur;
  // Open dialog (title, filter "text|pattern", initial folder); true with the chosen file.
  std::function<bool(const std::string& p_titre, const std::string& p_filtre, const std::string& p_dossier,
                     std::string& pv_fichier)>
      f_choisirFichierOuverture;
  // Text box (caption, prompt) starting on pv_texte; true with the typed text.
  std::function<bool(const std::string& p_titre, const std::string& p_invite, std::string& pv_texte)> f_saisirTexte;
  // The stiffness calculator run modally on the initial matrix (row by row); true after "Ok".
  std::function<bool(const std::array<float, 9>& p_initiale, t_resultatMatriceRaideur& pv_resultat)>
      f_OnMatrixCalculator;

private:
  void filtrer();
  void changer();
  void remplirEdits();
  t_material materialDesEdits() const;
  void demanderSauvegarde();
  // The text box when connected; false (cancelled) when not.
  bool saisir(const std::string& p_titre, const std::string& p_invite, std::string& pv_texte);
  void selectionnerLigne(t_material* p_record);
  std::string& masqueColonne(int32_t p_col);
  std::string fichierPrincipal() const;

  std::vector<t_material*> f_lignes;
  std::vector<t_material*> f_selection;
};

// The logic of the application's one material library window, through the getter the
// main window registers; nullptr when no getter is registered.
t_materialLibraryLogic* MaterialLibrary();
void SetMaterialLibraryGetter(std::function<t_materialLibraryLogic*()> p_getter);
