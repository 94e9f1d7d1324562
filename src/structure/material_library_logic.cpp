/*
 * Keeps the state behind a material table and carries out its commands. Records live in one of
 * three source lists; filtrer() picks the matching ones into the filtered list, and
 * RefreshMaterialListView() turns that into sorted rows, restores a selection, fills the edits and
 * notifies the window. Rows and selection are plain pointers to records of the current source, so
 * they have to be dropped before those records are destroyed. The edits are a separate copy, which
 * reaches a record only through ModifyClick() or AddClick(). Changes to a source set its modified
 * flag, which decides whether the save question appears on closing or on switching source.
 */
#include "structure/material_library_logic.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/settings_helpers.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_TOOLS.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/text_case.h"
#include "platform/dialog_helpers.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/text_basics.h"

namespace {

using M = t_material;

// The fields the edit controls show, besides the colour code and the archive mark.
constexpr std::string M::*kChampsEdites[] = {
    &M::f_FullName,       &M::f_Company,        &M::f_material,       &M::f_category,     &M::f_width,
    &M::f_color,          &M::f_description,    &M::f_surfaceWeightGrM2, &M::f_thickness, &M::f_SM11,
    &M::f_SM21,           &M::f_SM31,           &M::f_SM12,           &M::f_SM22,         &M::f_SM32,
    &M::f_SM13,           &M::f_SM23,           &M::f_SM33,           &M::f_YoungGpa,     &M::f_Poisson,
    &M::f_ShearStiffness, &M::f_StiffnessYarn1, &M::f_DirYarn1,       &M::f_DensityYarn1, &M::f_StiffnessYarn2,
    &M::f_DirYarn2,       &M::f_DensityYarn2,
};

// The stiffness fields in the calculator's order: row by row.
constexpr std::string M::*kMatriceLigneParLigne[9] = {
    &M::f_SM11, &M::f_SM12, &M::f_SM13, &M::f_SM21, &M::f_SM22, &M::f_SM23, &M::f_SM31, &M::f_SM32, &M::f_SM33,
};

// The index is the column number used everywhere else: the order has to match the cases of
// TexteColonne() and, for 0 to 8, the masks of masqueColonne(). Index 10 is kColonneArchive.
constexpr const char* kTitresColonnes[kMaterialLibraryColumnCount] = {
    "Full name", "Company", "Material", "Category", "Width", "Color ref.", "Description",
    "Surface weight (g/m²)", "Thickness (mm)", "Stiffness", "A"};

// A "contains" match further in the caption than this does not count.
constexpr int32_t kPositionMaxRecherche = 100;

// The platform's case-insensitive ASCII comparison of the sorting.
int comparerTexteAscii(const std::string& a, const std::string& b) {
  // The common length is compared first, as text even for numbers: "100" comes before "90" because
  // '1' is below '9'.
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Unsigned, so that bytes above 127, as in accented letters, sort after the ASCII ones whether
    // or not char is signed on the platform.
    const unsigned char ca = static_cast<unsigned char>(UpperChar(a[i]));
    const unsigned char cb = static_cast<unsigned char>(UpperChar(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // With equal beginnings the shorter text comes first: "abc" against "ABCD" gives -1.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// 1-based position of p_motif in p_texte (case counts); 0 when absent or empty.
int32_t positionDans(const std::string& p_motif, const std::string& p_texte) {
  // std::string::find reports an empty text at offset 0, which would become position 1, the best
  // possible match in SelectMaterial().
  if (p_motif.empty()) return 0;
  const size_t p = p_texte.find(p_motif);
  // Shifted by one so that 0 can mean "absent": "Silk" in "Raw Silk" is found at offset 4 and
  // gives 5.
  return p == std::string::npos ? 0 : int32_t(p) + 1;
}

// The swatch's colour code as the window shows it: "#RRGGBB", white for a text that is
// not a colour; empty stays empty (no colour).
std::string codeCouleurAffiche(const std::string& p_code) {
  if (p_code.empty()) return {};
  try {
    // The round trip through a colour value brings different spellings of a code to the one form
    // the edits hold.
    return CouleurToStrHex(StrHexToCouleur(p_code));
  } catch (const EConvertError&) {
    return CouleurToStrHex(StrHexToCouleur(""));
  }
}

// The file label of the project source; a project without a library file says so rather
// than showing "Filename: " and nothing.
std::string libelleFichierProjet(const std::string& p_fichier) {
  return Trim(p_fichier).empty() ? "No project material library file" : "Filename: " + p_fichier;
}

// A bare file name or an empty text has no parent, and gives an empty folder.
std::string dossierDe(const std::string& p_fichier) {
  return std::filesystem::path(p_fichier).parent_path().string();
}

// The getter sits in a function-local static, built on first use, so it can be registered even
// while other files' globals are still being initialised. The reference lets the reader and the
// setter share the same object.
std::function<t_materialLibraryLogic*()>& getterBibliotheque() {
  static std::function<t_materialLibraryLogic*()> g;
  return g;
}

}  // namespace

// The stored function is tested before the call because calling an empty std::function throws. A
// registered getter may itself return nullptr, so callers have to check the result in both cases.
t_materialLibraryLogic* MaterialLibrary() { return getterBibliotheque() ? getterBibliotheque()() : nullptr; }

void SetMaterialLibraryGetter(std::function<t_materialLibraryLogic*()> p_getter) {
  getterBibliotheque() = std::move(p_getter);
}

// The current-list pointer is initialised from the main library's unique_ptr, which works because
// members are built in declaration order and the sources are declared first. The filtered list is
// created with the opposite flag from the sources, as it refers to their records instead of having
// its own.
t_materialLibraryLogic::t_materialLibraryLogic()
    : f_materialListSourceMainLibrary(t_materialList::create(false)),
      f_materialListSourceProject(t_materialList::create(false)),
      f_materialListSourceOnline(t_materialList::create(false)),
      f_materialList(f_materialListSourceMainLibrary.get()),
      f_materialListFiltered(t_materialList::create(true)) {
  // Plain titles until the first refresh, when UpdateColumnCaptions() adds the filter and sort
  // marks.
  for (int32_t c = 0; c < kMaterialLibraryColumnCount; ++c) f_titresColonnes[size_t(c)] = GetColumnTitle(c);
}

t_materialLibraryLogic::~t_materialLibraryLogic() = default;

// An empty result means no main file: loading then finds nothing, saving reports the lack of a
// file, and ReloadClick() stops with a message.
std::string t_materialLibraryLogic::fichierPrincipal() const {
  return TrimoraSoftware ? TrimoraSoftware->GetMaterialsFile() : std::string();
}

void t_materialLibraryLogic::changer() {
  if (f_OnChange) f_OnChange();
}

// Puts sources, separators and flags in their starting state before loading, because the load
// reads the main separator and checks which list is current.
void t_materialLibraryLogic::Creer() {
  ResetFiltersAndSort();
  f_FilenameProjectMaterialLibrary.clear();
  f_materialList = f_materialListSourceMainLibrary.get();
  f_indexSource = 0;
  f_modeSelectionTissu = true;
  f_separateurColonnesFichierSourceMainLibrary = f_separateurColonnesFichierSourceProject =
      f_separateurColonnesFichierSourceOnline = ";";
  f_libraryModifiedSourceMainLibrary = f_libraryModifiedSourceProject = f_libraryModifiedSourceOnline = false;
  // Without refresh, this load empties the rows and notifies the window once; the filtering and
  // refresh below then fill the table and notify it again.
  ChargerMaterialList(fichierPrincipal(), /*p_refresh=*/false);
  // The table shows the library from the first opening on.
  filtrer();
  RefreshMaterialListView(nullptr);
}

// ---- Sources ------------------------------------------------------------------------

bool t_materialLibraryLogic::ChargerMaterialList(const std::string& p_filename, bool p_refresh) {
  // Both the main and the online lists are emptied below, so a table showing either one is
  // affected. A table showing the project source keeps its rows and selection.
  const bool courantConcerne =
      f_materialList == f_materialListSourceMainLibrary.get() || f_materialList == f_materialListSourceOnline.get();
  if (courantConcerne) {
    // The rows point at records about to go.
    f_materialListFiltered->vider();
    // Only pointers are dropped here. It has to happen before the source lists are emptied, or the
    // rows would refer to destroyed records.
    f_lignes.clear();
    f_selection.clear();
    f_ligneVisible = nullptr;
  }
  f_materialListSourceMainLibrary->vider();
  f_materialListSourceOnline->vider();
  // The error_code overload makes a path that cannot be examined count as missing instead of
  // throwing.
  std::error_code erreur;
  const bool existe = !p_filename.empty() && std::filesystem::exists(p_filename, erreur);
  if (existe)
    f_materialListSourceMainLibrary->LoadMaterialListFromFile(p_filename, f_separateurColonnesFichierSourceMainLibrary);
  // The flags are cleared even when no file was found, since the edited records they stood for are
  // gone from the lists.
  f_libraryModifiedSourceMainLibrary = false;
  f_libraryModifiedSourceOnline = false;
  // Three outcomes: a full refresh; only a notification, with the table left empty for the caller
  // to fill; or nothing when the project source is on display.
  if (p_refresh && courantConcerne) {
    filtrer();
    f_labelFichier.clear();
    f_hintReload = p_filename;
    RefreshMaterialListView(nullptr);
  } else if (courantConcerne) {
    changer();
  }
  // Tells whether the file existed, not how many materials were read. On false the lists have
  // already been emptied.
  return existe;
}

// Same sequence as ChargerMaterialList(), but only the project list is replaced, and the table is
// touched only when it shows that source.
bool t_materialLibraryLogic::ChargerMaterialListProject(const std::string& p_filename, bool p_refresh) {
  const bool courantConcerne = f_materialList == f_materialListSourceProject.get();
  if (courantConcerne) {
    f_materialListFiltered->vider();
    f_lignes.clear();
    f_selection.clear();
    f_ligneVisible = nullptr;
  }
  f_materialListSourceProject->vider();
  // Kept even when the file does not exist yet, so SaveProjectLibrary() can create it under that
  // name.
  f_FilenameProjectMaterialLibrary = p_filename;
  std::error_code erreur;
  const bool existe = !p_filename.empty() && std::filesystem::exists(p_filename, erreur);
  if (existe)
    f_materialListSourceProject->LoadMaterialListFromFile(p_filename, f_separateurColonnesFichierSourceProject);
  f_libraryModifiedSourceProject = false;
  if (p_refresh && courantConcerne) {
    filtrer();
    f_labelFichier = libelleFichierProjet(p_filename);
    RefreshMaterialListView(nullptr);
  } else if (courantConcerne) {
    changer();
  }
  return existe;
}

// Searches all three sources, whichever one the table shows and whatever its filters are. Success
// is read from the index, preset to -1; on failure the caller gets a blank material and p_found
// false.
t_material t_materialLibraryLogic::GetMaterial(const std::string& p_Name, const std::string& p_colorName,
                                               bool& p_found, bool p_ignoreColor) const {
  int32_t indice = -1;
  t_material m;
  FindMaterialInLists(p_Name, p_colorName, indice, m, p_ignoreColor, /*p_ExcludeArchiveMat=*/true,
                      f_materialListSourceProject.get(), f_materialListSourceMainLibrary.get(),
                      f_materialListSourceOnline.get());
  p_found = indice >= 0;
  return p_found ? m : t_material{};
}

// Tries the exact colour first, then the same name in whatever colour. An empty result can mean
// either an unknown material or a known one whose weight is blank.
std::string t_materialLibraryLogic::GetMaterialSurfaceWeightGrM2(const std::string& p_Name,
                                                                 const std::string& p_colorName) const {
  bool trouve = false;
  t_material m = GetMaterial(p_Name, p_colorName, trouve, /*p_ignoreColor=*/false);
  if (!trouve) m = GetMaterial(p_Name, "", trouve, /*p_ignoreColor=*/true);
  return trouve ? m.f_surfaceWeightGrM2 : std::string();
}

// The main library is the fallback when the current list is neither the project nor the online
// one; SetCurrentLibraryModified() uses the same order.
std::string t_materialLibraryLogic::GetCurrentSeparator() const {
  if (f_materialList == f_materialListSourceProject.get()) return f_separateurColonnesFichierSourceProject;
  if (f_materialList == f_materialListSourceOnline.get()) return f_separateurColonnesFichierSourceOnline;
  return f_separateurColonnesFichierSourceMainLibrary;
}

void t_materialLibraryLogic::SetCurrentLibraryModified() {
  if (f_materialList == f_materialListSourceProject.get()) f_libraryModifiedSourceProject = true;
  else if (f_materialList == f_materialListSourceOnline.get()) f_libraryModifiedSourceOnline = true;
  else f_libraryModifiedSourceMainLibrary = true;
}

namespace {

// Writes the list, its folder created when missing; the reason when it could not be.
bool enregistrerListe(const t_materialList& p_liste, const std::string& p_fichier, const std::string& p_separateur) {
  try {
    // Thrown inside the try so that a missing file name reaches the user through the same message
    // as a write error.
    if (p_fichier.empty()) throw std::runtime_error("No file is set for this library.");
    std::error_code ec;
    const std::filesystem::path dossier = std::filesystem::path(p_fichier).parent_path();
    // A bare file name has no folder to create. An error goes into ec and is not reported here;
    // the save below is attempted in either case.
    if (!dossier.empty()) std::filesystem::create_directories(dossier, ec);
    p_liste.SaveMaterialListToFile(p_fichier, p_separateur);
    return true;
  } catch (const std::exception& e) {
    HoteLogiciel().Informer(e.what());
    return false;
  }
}

}  // namespace

// The modified flag is cleared only after a successful write, so after a failure the save question
// comes up again.
void t_materialLibraryLogic::SaveMainLibrary() {
  if (!enregistrerListe(*f_materialListSourceMainLibrary, fichierPrincipal(),
                        f_separateurColonnesFichierSourceMainLibrary))
    return;
  HoteLogiciel().Demander("Trimora main material library saved.", mtInformation, boutons(mbOK));
  f_libraryModifiedSourceMainLibrary = false;
}

void t_materialLibraryLogic::SaveProjectLibrary() {
  if (!enregistrerListe(*f_materialListSourceProject, f_FilenameProjectMaterialLibrary,
                        f_separateurColonnesFichierSourceProject))
    return;
  HoteLogiciel().Demander("Project material library saved.", mtInformation, boutons(mbOK));
  f_libraryModifiedSourceProject = false;
}

// Looks only at the source on display, so it has to run before f_materialList changes. Answering
// no leaves the flag set, and the question returns the next time that source is left or the window
// closes.
void t_materialLibraryLogic::demanderSauvegarde() {
  if (f_materialList == f_materialListSourceMainLibrary.get() && f_libraryModifiedSourceMainLibrary) {
    if (HoteLogiciel().Demander("Your main material library has changed. Do you want to save it?", mtConfirmation,
                                mbYesNo) == mrYes)
      SaveMainLibrary();
  } else if (f_materialList == f_materialListSourceProject.get() && f_libraryModifiedSourceProject) {
    if (HoteLogiciel().Demander("Your project material library has changed. Do you want to save it?",
                                mtConfirmation, mbYesNo) == mrYes)
      SaveProjectLibrary();
  }
}

void t_materialLibraryLogic::FormClose() { demanderSauvegarde(); }

void t_materialLibraryLogic::SourceChange(int32_t p_index) {
  // Asked first, while the list being left is still the current one.
  demanderSauvegarde();
  f_materialListFiltered->vider();
  f_lignes.clear();
  f_selection.clear();
  f_ligneVisible = nullptr;
  f_indexSource = p_index;
  switch (p_index) {
    case 1:
      f_materialList = f_materialListSourceProject.get();
      f_labelFichier = libelleFichierProjet(f_FilenameProjectMaterialLibrary);
      break;
    case 2:
      f_materialList = f_materialListSourceOnline.get();
      f_labelFichier.clear();
      break;
    // Any index other than 1 or 2 falls back to the main library, and the stored index is
    // corrected to match: 7 becomes 0.
    default:
      f_materialList = f_materialListSourceMainLibrary.get();
      f_labelFichier.clear();
      f_indexSource = 0;
      break;
  }
  filtrer();
  RefreshMaterialListView(nullptr);
}

// The file name is copied before the load, because ChargerMaterialListProject() takes it by
// reference and assigns the stored name from it.
void t_materialLibraryLogic::ReloadClick() {
  const bool projet = f_materialList == f_materialListSourceProject.get();
  const std::string fichier = projet ? f_FilenameProjectMaterialLibrary : fichierPrincipal();
  // Without a file there is nothing to reload, and no empty brackets to show.
  if (Trim(fichier).empty()) {
    HoteLogiciel().Informer(projet ? "No project material library file is open."
                                   : "No main material library file is set.");
    return;
  }
  const std::string question = projet ? "Do you want to reload the project material library file?"
                                      : "Do you want to reload the main material library file?";
  // The confirmation matters because a reload empties the list and clears its modified flag, so
  // unsaved changes are dropped without the save question.
  if (HoteLogiciel().Demander(question + "\r\n(" + fichier + ")", mtConfirmation, mbYesNo) != mrYes) return;
  const bool charge = projet ? ChargerMaterialListProject(fichier, /*p_refresh=*/true)
                             : ChargerMaterialList(fichier, /*p_refresh=*/true);
  if (!charge) HoteLogiciel().Informer("File not found: " + fichier);
}

void t_materialLibraryLogic::ImportClick() {
  if (TrimoraSoftware) TrimoraSoftware->PrepareFileDialogs();
  std::string fichier;
  const bool choisi = f_choisirFichierOuverture &&
                      f_choisirFichierOuverture("Import material library csv file", "csv file (*.csv)|*.csv",
                                                dossierDe(fichierPrincipal()), fichier);
  // Undone before the cancel test, so that the dialog preparation is reversed whether or not a
  // file was chosen.
  if (TrimoraSoftware) TrimoraSoftware->UnprepareFileDialogs();
  if (!choisi) return;

  // The file is read into a separate list, so the company can be renamed, or an empty file
  // rejected, before the current library is touched.
  t_materialList importes(/*p_onlyReferenceToMaterial=*/false);
  std::string separateur;
  importes.LoadMaterialListFromFile(fichier, separateur);
  if (importes.Count() == 0) return;

  // Element 0 exists here because an empty import has already returned. The comparison with the
  // others ignores case and outer spaces and stops at the first different company.
  const std::string societe = Trim(importes.get_element(0)->f_Company);
  bool memeSociete = true;
  for (int32_t i = 1; i < importes.Count() && memeSociete; ++i)
    memeSociete = AnsiSameText(Trim(importes.get_element(i)->f_Company), societe);
  // Cloths that name no company have none to rename: no question about "".
  if (memeSociete && !societe.empty() &&
      HoteLogiciel().Demander("All the imported material references are from the same company \"" + societe +
                                  "\".\r\n\r\nDo you want to modify this company name?\r\n(for example, you can "
                                  "add a suffix for the year)",
                              mtConfirmation, mbYesNo) == mrYes) {
    std::string nouvelle = societe;
    if (saisir("Company name", "Enter the new company name", nouvelle))
      for (int32_t i = 0; i < importes.Count(); ++i) importes.get_element(i)->f_Company = nouvelle;
  }

  // Counts only what is really added: from 10 rows of which 2 have neither full name nor material,
  // 8 are imported and reported.
  int32_t ajoutes = 0;
  for (int32_t i = 0; i < importes.Count(); ++i) {
    const t_material& m = *importes.get_element(i);
    if (Trim(m.f_FullName).empty() && Trim(m.f_material).empty()) continue;
    f_materialList->ajouter(m);
    ++ajoutes;
  }
  filtrer();
  SetCurrentLibraryModified();
  // The rows still date from before the import, so the selected record can be read after filtrer()
  // and shown selected again.
  RefreshMaterialListView(RecordSelectionne());
  HoteLogiciel().Informer(std::to_string(ajoutes) + " material references imported from file \"" + fichier + "\"");
}

// ---- Table --------------------------------------------------------------------------

bool t_materialLibraryLogic::saisir(const std::string& p_titre, const std::string& p_invite, std::string& pv_texte) {
  return f_saisirTexte && f_saisirTexte(p_titre, p_invite, pv_texte);
}

// Rebuilds only the filtered list; the rows and selection stay as they were until
// RefreshMaterialListView(), which each caller runs afterwards.
void t_materialLibraryLogic::filtrer() {
  f_materialListFiltered->Filtrer(*f_materialList, f_nameFilter, f_companyFilter, f_materialFilter,
                                  f_categoryFilter, f_widthFilter, f_colorFilter, f_descriptionFilter,
                                  f_surfaceWeightFilter, f_thicknessFilter, f_archiveFilter);
}

// Changes state only; the caller filters and refreshes. Archive filter 0 is the default "Not
// archive", while -1 lifts the restriction.
void t_materialLibraryLogic::ResetFiltersAndSort() {
  for (int32_t c = 0; c <= 8; ++c) masqueColonne(c).clear();
  f_archiveFilter = 0;
  f_ColumnToSort = -1;
  f_SortOrderAsc = true;
}

void t_materialLibraryLogic::ResetFiltersClick() {
  // Taken as a pointer before the refresh clears the selection, so the same record is selected
  // again in the longer list.
  const t_material* garde = RecordSelectionne();
  ResetFiltersAndSort();
  filtrer();
  RefreshMaterialListView(garde);
}

std::string& t_materialLibraryLogic::masqueColonne(int32_t p_col) {
  std::string* masques[] = {&f_nameFilter,         &f_companyFilter,        &f_materialFilter,
                            &f_categoryFilter,     &f_widthFilter,          &f_colorFilter,
                            &f_descriptionFilter,  &f_surfaceWeightFilter,  &f_thicknessFilter};
  // The clamp keeps the access inside the nine masks, so -1 would give the name mask and 10 the
  // thickness mask. Callers therefore check the column first, or they would change the wrong
  // filter.
  return *masques[std::clamp(p_col, 0, 8)];
}

std::string t_materialLibraryLogic::GetColumnTitle(int32_t p_col) const {
  return p_col >= 0 && p_col < kMaterialLibraryColumnCount ? kTitresColonnes[p_col] : std::string();
}

// The one source of column text for sorting, for the filter menu's values and for its matching, so
// a change here affects all three.
std::string t_materialLibraryLogic::TexteColonne(const t_material& p_m, int32_t p_col) {
  switch (p_col) {
    case 0: return p_m.f_FullName;
    case 1: return p_m.f_Company;
    case 2: return p_m.f_material;
    case 3: return p_m.f_category;
    case 4: return p_m.f_width;
    case 5: return p_m.f_color;
    case 6: return p_m.f_description;
    case 7: return p_m.f_surfaceWeightGrM2;
    case 8: return p_m.f_thickness;
    // A complete matrix is required: a single blank among the nine stiffness fields leaves the
    // column empty.
    case 9: {
      for (auto champ : kMatriceLigneParLigne)
        if (Trim(p_m.*champ).empty()) return {};
      return "yes";
    }
    case 10: return Trim(p_m.f_Archive) == "1" ? "X" : "";
    default: return {};
  }
}

// Rebuilds everything shown from the filtered list, so filtrer() has to come first when records or
// filters changed. p_select is only compared with the rows, and a record that was filtered out
// simply leaves nothing selected.
void t_materialLibraryLogic::RefreshMaterialListView(const t_material* p_select) {
  f_lignes.clear();
  f_selection.clear();
  f_ligneVisible = nullptr;
  for (int32_t i = 0; i < f_materialListFiltered->Count(); ++i)
    if (t_material* m = f_materialListFiltered->get_element(i)) f_lignes.push_back(m);
  if (p_select) {
    auto it = std::find(f_lignes.begin(), f_lignes.end(), p_select);
    if (it != f_lignes.end()) {
      f_selection.push_back(*it);
      f_ligneVisible = *it;
    }
  }
  // With -1 no sort runs, and the rows stay in the filtered list's order.
  if (f_ColumnToSort >= 0) {
    const int32_t col = f_ColumnToSort;
    const bool asc = f_SortOrderAsc;
    std::stable_sort(f_lignes.begin(), f_lignes.end(), [col, asc](const t_material* a, const t_material* b) {
      const int c = comparerTexteAscii(TexteColonne(*a, col), TexteColonne(*b, col));
      // Descending reverses the comparison rather than the finished list, so rows with equal texts
      // keep their source order in both directions.
      return asc ? c < 0 : c > 0;
    });
  }
  UpdateColumnCaptions();
  // The reset command shows as soon as a mask is set or the archive filter leaves its default. A
  // sort alone does not show it, though resetting clears the sort too.
  f_resetFiltersVisible = f_archiveFilter != 0;
  for (int32_t c = 0; c <= 8; ++c) f_resetFiltersVisible = f_resetFiltersVisible || !masqueColonne(c).empty();
  // Overwrites the edits from the selected record, so values typed but not yet applied are lost at
  // each refresh.
  remplirEdits();
  changer();
}

// Adds the active mask, the archive state and the sort arrow to the plain title. A width mask of
// 150 sorted ascending gives "Width [150] ▲"; the archive column reads "A-" by default and "A*▼"
// when showing archives sorted descending.
void t_materialLibraryLogic::UpdateColumnCaptions() {
  for (int32_t c = 0; c < kMaterialLibraryColumnCount; ++c) {
    std::string titre = GetColumnTitle(c);
    if (c <= 8 && !masqueColonne(c).empty()) titre += " [" + masqueColonne(c) + "]";
    if (c == kColonneArchive) titre += f_archiveFilter == -1 ? "+" : (f_archiveFilter == 0 ? "-" : "*");
    if (c == f_ColumnToSort) {
      if (c != kColonneArchive) titre += " ";
      titre += f_SortOrderAsc ? "▲" : "▼";
    }
    f_titresColonnes[size_t(c)] = titre;
  }
}

// Another column starts ascending; the same column goes to descending, then to -1, which means
// unsorted.
void t_materialLibraryLogic::ColumnClick(int32_t p_col) {
  if (p_col != f_ColumnToSort) {
    f_ColumnToSort = p_col;
    f_SortOrderAsc = true;
  } else if (f_SortOrderAsc) {
    f_SortOrderAsc = false;
  } else {
    f_ColumnToSort = -1;
    f_SortOrderAsc = true;
  }
  // The rows are sorted again (or put back in source order) with the selection kept.
  const std::vector<t_material*> garde = f_selection;
  // The refresh can restore only one record, so the full selection is copied first and put back
  // below in the new row order. The former first row stays the one to scroll to.
  t_material* premier = RecordSelectionne();
  RefreshMaterialListView(premier);
  f_selection.clear();
  for (t_material* m : f_lignes)
    if (std::find(garde.begin(), garde.end(), m) != garde.end()) f_selection.push_back(m);
  f_ligneVisible = premier;
  remplirEdits();
  changer();
}

std::vector<t_itemMenuFiltre> t_materialLibraryLogic::ConstruireMenuFiltre(int32_t p_col) {
  // Remembered because ApplyFilterMenuItem() receives only the tag and caption of the chosen item,
  // not its column.
  f_ColumnFilter = p_col;
  std::vector<t_itemMenuFiltre> items = {{"All", -1}};
  if (p_col != kColonneArchive) items.push_back({"Filter...", -2});
  if (p_col >= 1 && p_col <= 5) {
    std::vector<std::string> valeurs;
    for (int32_t i = 0; i < f_materialList->Count(); ++i) {
      const t_material* m = f_materialList->get_element(i);
      if (!m || !MatchesArchiveFilter(m->f_Archive, f_archiveFilter)) continue;
      bool passe = true;
      // The other columns' masks apply but not this column's own, so the menu offers each value
      // that could replace the current one. With a company mask set, the category menu lists only
      // that company's categories.
      for (int32_t c = 0; c <= 8 && passe; ++c)
        if (c != p_col) passe = MatchesMaskFilter(TexteColonne(*m, c), masqueColonne(c));
      if (!passe) continue;
      const std::string v = TexteColonne(*m, p_col);
      // A blank value would be an item with no caption, whose choice clears the filter.
      if (Trim(v).empty()) continue;
      // Values differing only in case are listed once, in the first spelling met: "Silk" then
      // "SILK" gives "Silk".
      if (std::none_of(valeurs.begin(), valeurs.end(), [&v](const std::string& w) { return AnsiSameText(v, w); }))
        valeurs.push_back(v);
    }
    std::stable_sort(valeurs.begin(), valeurs.end(),
                     [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
    // The tag is only a position in the sorted values; for these columns the caption is what
    // becomes the mask.
    for (size_t k = 0; k < valeurs.size(); ++k) items.push_back({valeurs[k], int32_t(k)});
  } else if (p_col == kColonneArchive) {
    items.push_back({"Not archive", 0});
    items.push_back({"Archive", 1});
  }
  return items;
}

void t_materialLibraryLogic::ApplyFilterMenuItem(int32_t p_tag, const std::string& p_caption) {
  const int32_t col = f_ColumnFilter;
  if (p_tag >= 0) {
    // Columns 1 to 5 filter by the item's text, while the archive column uses the tag itself as
    // the filter value.
    if (col >= 1 && col <= 5) masqueColonne(col) = p_caption;
    else if (col == kColonneArchive) f_archiveFilter = p_tag;
  } else if (p_tag == -1) {
    if (col >= 0 && col <= 8) masqueColonne(col).clear();
    else if (col == kColonneArchive) f_archiveFilter = -1;
  } else if (p_tag == -2 && col >= 0 && col <= 8) {
    // The box starts on the present mask, edited in a copy, so cancelling leaves the filter as it
    // was.
    std::string texte = masqueColonne(col);
    if (saisir("Filter", "Enter the filter (you can use ? and *)", texte))
      masqueColonne(col) = texte;
  }
  const t_material* garde = RecordSelectionne();
  filtrer();
  RefreshMaterialListView(garde);
}

// ---- Selection ----------------------------------------------------------------------

t_material* t_materialLibraryLogic::RecordSelectionne() const {
  for (t_material* m : f_lignes)
    if (std::find(f_selection.begin(), f_selection.end(), m) != f_selection.end()) return m;
  return nullptr;
}

// Keeps only records that are currently rows and puts them in table order. It does not notify the
// window, so commands that use it call changer() afterwards.
void t_materialLibraryLogic::SetSelection(const std::vector<t_material*>& p_records) {
  f_selection.clear();
  for (t_material* m : f_lignes)
    if (std::find(p_records.begin(), p_records.end(), m) != p_records.end()) f_selection.push_back(m);
  remplirEdits();
}

void t_materialLibraryLogic::SelectAll() {
  f_selection = f_lignes;
  remplirEdits();
  changer();
}

// Expects a record from the current rows; RecordSelectionne() would not find another one, and the
// edits would be blank.
void t_materialLibraryLogic::selectionnerLigne(t_material* p_record) {
  f_selection.clear();
  if (p_record) f_selection.push_back(p_record);
  f_ligneVisible = p_record;
  remplirEdits();
  changer();
}

namespace {

// A text of the selected material; empty without a selection.
std::string texteDe(const t_material* p_material, std::string t_material::* p_champ) {
  return p_material ? p_material->*p_champ : std::string();
}

}  // namespace

std::string t_materialLibraryLogic::SelectedMaterial() const {
  return texteDe(RecordSelectionne(), &t_material::f_FullName);
}
std::string t_materialLibraryLogic::SelectedMaterialColorCode() const {
  return texteDe(RecordSelectionne(), &t_material::f_colorCode);
}
std::string t_materialLibraryLogic::SelectedMaterialColorName() const {
  return texteDe(RecordSelectionne(), &t_material::f_color);
}
std::string t_materialLibraryLogic::SelectedMaterialSurfaceWeightGrM2() const {
  return texteDe(RecordSelectionne(), &t_material::f_surfaceWeightGrM2);
}
std::string t_materialLibraryLogic::SelectedMaterialThickness() const {
  return texteDe(RecordSelectionne(), &t_material::f_thickness);
}

// Searches only the rows shown, from the strictest match to the loosest: name and colour, name
// alone, name inside a caption, caption inside the name. When nothing matches, the current
// selection is left alone.
bool t_materialLibraryLogic::SelectMaterial(const std::string& p_Name, const std::string& p_colorName) {
  const std::string nom = Trim(p_Name);
  const std::string couleur = Trim(p_colorName);
  t_material* choisi = nullptr;
  t_material* premierNom = nullptr;
  for (t_material* m : f_lignes) {
    if (!AnsiSameText(Trim(m->f_FullName), nom)) continue;
    // Kept as the fallback when no row with this name has the requested colour.
    if (!premierNom) premierNom = m;
    if (AnsiSameText(Trim(m->f_color), couleur)) {
      choisi = m;
      break;
    }
  }
  if (!choisi) choisi = premierNom;
  // Then the caption holding the name nearest its start, then the caption found in the name.
  for (bool nomDansLibelle : {true, false}) {
    if (choisi) break;
    // The limit itself is excluded, so positions 1 to 99 are accepted.
    int32_t meilleure = kPositionMaxRecherche;
    for (t_material* m : f_lignes) {
      const int32_t p = nomDansLibelle ? positionDans(nom, m->f_FullName) : positionDans(m->f_FullName, nom);
      // The strict comparison keeps the first row on a tie. For "Silk", the row "Raw Silk" scores
      // 5 and "Silk 90" scores 1, so the second wins.
      if (p > 0 && p < meilleure) {
        meilleure = p;
        choisi = m;
      }
    }
  }
  if (!choisi) return false;
  selectionnerLigne(choisi);
  return true;
}

// ---- Edits and commands -------------------------------------------------------------

void t_materialLibraryLogic::remplirEdits() {
  const t_material* m = RecordSelectionne();
  // A copy, so typing in the edits does not touch the record; without a selection all fields
  // become blank.
  f_edits = m ? *m : t_material{};
  f_edits.f_colorCode = codeCouleurAffiche(f_edits.f_colorCode);
  f_edits.f_Archive = Trim(f_edits.f_Archive) == "1" ? "1" : "";
}

// Builds a complete record from the edits. ModifyClick() overwrites the whole record with it, so a
// new t_material field has to be added to kChampsEdites or copied here, otherwise modifying a
// material would reset it.
t_material t_materialLibraryLogic::materialDesEdits() const {
  const std::string separateur = GetCurrentSeparator();
  t_material m;
  // The separator is that of the source on display, because the record will be stored in that list
  // and saved with that separator.
  for (auto champ : kChampsEdites) m.*champ = PermuterSeparateur(f_edits.*champ, separateur);
  m.f_colorCode = f_edits.f_colorCode;
  m.f_Archive = f_edits.f_Archive == "1" ? "1" : "";
  return m;
}

void t_materialLibraryLogic::ModifyClick() {
  if (f_selection.size() > 1) {
    HoteLogiciel().Informer("Error! Only one material reference has to be selected");
    return;
  }
  t_material* m = RecordSelectionne();
  if (!m) return;
  *m = materialDesEdits();
  SetCurrentLibraryModified();
  // The record was overwritten in place, so its pointer is still valid and finds the same row. The
  // filtered list is not rebuilt, so the row stays visible.
  RefreshMaterialListView(m);
}

void t_materialLibraryLogic::AddClick() {
  const t_material nouveau = materialDesEdits();
  const t_material* selection = RecordSelectionne();
  int32_t position = f_materialList->Count();
  if (selection) {
    const auto it = std::find(f_lignes.begin(), f_lignes.end(), selection);
    position = std::min(int32_t(it - f_lignes.begin()) + 1, f_materialList->Count());
  }
  const int32_t indice = f_materialList->inserer(position, nouveau);
  t_material* ajoute = f_materialList->get_element(indice);
  filtrer();
  SetCurrentLibraryModified();
  // If the filters exclude the new record it gets no row, and the table is left without a
  // selection.
  RefreshMaterialListView(ajoute);
}

void t_materialLibraryLogic::ColorClick() {
  std::string couleur = f_edits.f_colorCode.empty() ? codeCouleurAffiche("#FFFFFF") : f_edits.f_colorCode;
  // Without a connected dialog, or when it is cancelled, the swatch keeps its colour. A chosen
  // colour changes only the edits until Modify or Add is used.
  if (!f_choisirCouleur || !f_choisirCouleur(couleur)) return;
  f_edits.f_colorCode = codeCouleurAffiche(couleur.empty() ? "#FFFFFF" : couleur);
  changer();
}

void t_materialLibraryLogic::ClearColorClick() {
  f_edits.f_colorCode.clear();
  changer();
}

void t_materialLibraryLogic::RemoveClick() {
  // Copied because the selection is cleared before the deletions that walk through it.
  const std::vector<t_material*> records = f_selection;
  if (records.empty()) return;
  const std::string quoi =
      records.size() == 1 ? "this material" : "these " + std::to_string(records.size()) + " materials";
  if (HoteLogiciel().Demander("Do you want to remove " + quoi + " from the library?", mtConfirmation, mbYesNo) !=
      mrYes)
    return;
  bool retire = false;
  // Rows, selection and filtered list let go of the records before these are deleted from the
  // source.
  f_lignes.clear();
  f_selection.clear();
  f_materialListFiltered->vider();
  for (t_material* m : records) {
    // The index is looked up anew for each record because deletions shift the later ones: after
    // removing index 2, the record at 5 is at 4.
    const int32_t i = f_materialList->IndexOf(m);
    if (i < 0) continue;
    f_materialList->supprimer(i);
    retire = true;
  }
  filtrer();
  if (retire) SetCurrentLibraryModified();
  RefreshMaterialListView(nullptr);
}

void t_materialLibraryLogic::SetArchiveOfSelected(bool p_archive) {
  t_material* premier = RecordSelectionne();
  const std::string marque = p_archive ? "1" : "";
  std::vector<t_material*> changes;
  for (t_material* m : f_selection) {
    // Records already carrying the requested mark are passed over, so a command that changes
    // nothing neither sets the modified flag nor refreshes.
    if (f_materialList->IndexOf(m) < 0 || m->f_Archive == marque) continue;
    m->f_Archive = marque;
    changes.push_back(m);
  }
  if (changes.empty()) return;
  filtrer();
  SetCurrentLibraryModified();
  RefreshMaterialListView(premier);
  // The first selected record is added back even when its mark was already right, so it does not
  // drop out of the selection.
  if (premier && std::find(changes.begin(), changes.end(), premier) == changes.end()) changes.push_back(premier);
  // Records that the archive filter now hides are left out, as SetSelection() accepts only rows.
  SetSelection(changes);
  changer();
}

void t_materialLibraryLogic::ChangeCompanyOfSelected() {
  t_material* premier = RecordSelectionne();
  if (!premier) return;
  std::string societe = premier->f_Company;
  if (!saisir("Company name", "Enter the new company name", societe)) return;
  // Copied because RefreshMaterialListView() reduces the selection to the first record; the full
  // one is restored after it.
  const std::vector<t_material*> selection = f_selection;
  bool change = false;
  for (t_material* m : selection) {
    if (f_materialList->IndexOf(m) < 0) continue;
    m->f_Company = societe;
    change = true;
  }
  if (!change) return;
  SetCurrentLibraryModified();
  RefreshMaterialListView(premier);
  SetSelection(selection);
  changer();
}

void t_materialLibraryLogic::OkClick() {
  // Stored as texts, not as a pointer, so the remembered material outlives a reload of the
  // library. With nothing selected the texts are empty and there is no last material to find.
  f_LastMaterialSelected_Name = SelectedMaterial();
  f_LastMaterialSelected_ColorName = SelectedMaterialColorName();
  f_LastMaterialSelected_ColorCode = SelectedMaterialColorCode();
  // Set before f_OnFermer runs, so that the code closing the window can already read SortieOk() as
  // true.
  f_SortieOk = true;
  changer();
  if (f_OnFermer) f_OnFermer();
}

void t_materialLibraryLogic::DoubleClick() {
  if (f_modeSelectionTissu) OkClick();
}

// Works on the rows shown: a remembered material hidden by a filter or held in another source is
// not found, and the selection then stays as it is.
void t_materialLibraryLogic::FindLastSelectedClick() {
  if (!DernierMateriauConnu()) return;
  SelectMaterial(f_LastMaterialSelected_Name, f_LastMaterialSelected_ColorName);
}

bool t_materialLibraryLogic::DernierMateriauConnu() const { return !Trim(f_LastMaterialSelected_Name).empty(); }

// For a remembered "Satin" in "Ivory" the caption ends with "(Satin, Ivory)"; without a colour it
// ends with "(Satin)".
std::string t_materialLibraryLogic::TexteLienDernierMateriau() const {
  std::string texte = "Find last selected material";
  if (!DernierMateriauConnu()) return texte;
  texte += " (" + Trim(f_LastMaterialSelected_Name);
  if (const std::string couleur = Trim(f_LastMaterialSelected_ColorName); !couleur.empty()) texte += ", " + couleur;
  return texte + ")";
}

void t_materialLibraryLogic::MatrixCalculatorClick() {
  if (!f_OnMatrixCalculator) return;
  // Filled row by row through kMatriceLigneParLigne, so index 5 is f_SM23. The result is read back
  // in the same order, and both sides have to keep it.
  std::array<float, 9> initiale{};
  for (size_t k = 0; k < 9; ++k)
    initiale[k] = StrToValeurUnite(f_edits.*kMatriceLigneParLigne[k], TU_NOUNIT, TU_NOUNIT, TM_SANSUNITE, 0);
  t_resultatMatriceRaideur resultat;
  // Cancelling leaves the edits untouched, including texts that were only converted for the
  // calculator.
  if (!f_OnMatrixCalculator(initiale, resultat)) return;
  auto texte = [](float v, int32_t decimales) {
    return ValeurToStrUnite(TU_NOUNIT, TU_NOUNIT, TM_SANSUNITE, v, decimales, /*p_echelleLongue=*/false);
  };
  // The matrix is written with 2 decimals and Young's modulus with 5. These go to the edits only;
  // the record changes when Modify or Add is used.
  for (size_t k = 0; k < 9; ++k) f_edits.*kMatriceLigneParLigne[k] = texte(resultat.matrice[k], 2);
  f_edits.f_YoungGpa = texte(resultat.youngGpa, 5);
  f_edits.f_Poisson = texte(resultat.poisson, 2);
  changer();
}
