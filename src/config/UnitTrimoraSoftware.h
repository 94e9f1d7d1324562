#pragma once
// The application-wide software object: owns the settings (loaded at start-up, saved at
// exit) and answers the display units and decimals. Its firing operations and current-sail
// questions are kept as forwards to the program host (config/hote_logiciel.h), where the
// hooks live; new code asks HoteLogiciel() directly.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/hote_logiciel.h"
#include "foundation/ke_decla.h"
#include "platform/registry.h"

// The host's header declares the sail, boat, element and message classes it names.
class t_configTrimora2004;
struct t_configRecord;
struct t_configRecord_Units;
class t_CatalogueTape;
class t_ListeListeElemSailProductionDetails;
class t_ListeElemSailProductionDetails;
class t_liste_reels;
class t_listeTypeMesure;
class t_listeUniteMesure;
class t_liste_Boolean;
enum t_Unite : uint8_t;
enum t_TypeMesure : uint8_t;

// The tape catalogue is a class of the sail library, above this one: the sail library
// registers how one is made, loaded from a file and freed (RegisterTapeCatalogue) before
// the software object loads it. Unset entries leave the catalogue unloaded.
struct t_TapeCatalogueServices {
  t_CatalogueTape* (*creer)() = nullptr;
  void (*liberer)(t_CatalogueTape* p_catalogue) = nullptr;
  bool (*charger)(t_CatalogueTape& p_catalogue, const std::string& p_fichier) = nullptr;
};
void SetTapeCatalogueServices(const t_TapeCatalogueServices& p_services);
struct t_TapeCatalogueDeleter {
  void operator()(t_CatalogueTape* p_catalogue) const;
};

class t_TrimoraSoftware;

// The value of a production-details variable: nothing, a text, an integer, a real, or the
// zero of the currency kind (reads "0").
struct t_ProdDetailValue {
  enum class Kind : uint8_t { None, Text, Integer, Real, Zero };
  Kind kind = Kind::None;
  std::string text;
  int64_t entier = 0;
  double reel = 0;

  static t_ProdDetailValue Texte(std::string p_texte) {
    t_ProdDetailValue v;
    v.kind = Kind::Text;
    v.text = std::move(p_texte);
    return v;
  }
  static t_ProdDetailValue Entier(int64_t p_valeur) {
    t_ProdDetailValue v;
    v.kind = Kind::Integer;
    v.entier = p_valeur;
    return v;
  }
  static t_ProdDetailValue Reel(double p_valeur) {
    t_ProdDetailValue v;
    v.kind = Kind::Real;
    v.reel = p_valeur;
    return v;
  }
  static t_ProdDetailValue Zero() {
    t_ProdDetailValue v;
    v.kind = Kind::Zero;
    return v;
  }
  bool IsNone() const { return kind == Kind::None; }
  // Integer digits, reals in the general format with ".", "0" for the zero, "" for none.
  std::string AsText() const;
};

// The production-details template lists and their evaluation live in the report folders,
// above this one; they register these entries before the software object is created
// (RegisterProductionDetailsTemplates, RegisterProductionDetailsEvaluation). Unset
// entries make the operations do nothing.
struct t_ProdDetailsServices {
  // The template set (production_details).
  std::function<t_ListeListeElemSailProductionDetails*()> creerTemplates;
  std::function<void(t_ListeListeElemSailProductionDetails*)> libererTemplates;
  std::function<bool(const t_ListeListeElemSailProductionDetails&)> templatesVides;
  // Empties the set, then reads it (sorted by identifier); the reader's error text, or ""
  // on success. A damaged file raises, the set left empty.
  std::function<std::string(t_ListeListeElemSailProductionDetails&, const std::string& p_octets)> lireTemplates;
  // The file's bytes: stamp, single reals, pictures, the group number.
  std::function<std::string(t_ListeListeElemSailProductionDetails&, int32_t p_groupe)> ecrireTemplates;
  // The values and the evaluation (report).
  std::function<t_ProdDetailValue(t_TrimoraSoftware&, int32_t p_position, const std::string& p_fichierMateriauxProjet)>
      valeurVariable;
  std::function<void(t_TrimoraSoftware&, t_ListeElemSailProductionDetails& p_items, const TStringList& p_noms, const t_liste_reels& p_valeurs,
                     const TStringList& p_textes, const t_listeTypeMesure& p_types,
                     const std::string& p_fichierMateriauxProjet, TStringList& pv_erreurs)>
      evaluer;
};
const t_ProdDetailsServices& ProdDetailsServices();
void SetProdDetailsServices(const t_ProdDetailsServices& p_services);
struct t_ProdDetailsTemplatesDeleter {
  void operator()(t_ListeListeElemSailProductionDetails* p_liste) const;
};

// The work data some production-details variables read. Nothing in this program fills
// it, so the variables that read it give no value.
struct t_ProdDetailsWorkData {
  std::vector<std::vector<double>> f_broadseamsParPanneau;
  std::vector<std::string> f_dpiToolIds;
  std::vector<double> f_dpiToolValues;
  std::vector<std::string> f_sailVariableNames;
  std::vector<std::string> f_sailVariableValues;
  std::vector<std::string> f_sailVariableUnits;
  std::vector<std::array<double, 5>> f_battenStiffness;
  std::vector<std::array<double, 4>> f_battenOutlineAngles;
  std::array<float, 3> f_mouldCenter{0, 0, 0};
};

// The registry path of the viewer's settings.
inline constexpr const char* kViewerRegistryPath = "Software\\qlm\\Trimora2KViewer\\";

class t_TrimoraSoftware {
public:
  t_TrimoraSoftware();
  // Frees what the object owns; saves nothing.
  ~t_TrimoraSoftware();
  t_TrimoraSoftware(const t_TrimoraSoftware&) = delete;
  t_TrimoraSoftware& operator=(const t_TrimoraSoftware&) = delete;

  static std::unique_ptr<t_TrimoraSoftware> Create();
  static void Destroy(std::unique_ptr<t_TrimoraSoftware>& p_instance);

  // ---- Settings ----

  // The start-up load: the flavour's settings file (the user's settings folder, where an
  // earlier version's folder is copied once, else beside the program) with its monthly
  // backup, else the registry; then the derived paths and, in a new month, the clean-up of
  // the temporary folder.
  void LoadConfiguration(const std::string& p_registryPath);
  // The save at exit: the registry copy (when kept) and the settings-folder file, each on
  // its own, so a failure of one never loses the other.
  void SaveConfiguration(const std::string& p_registryPath);
  // Every setting back to its default.
  void ReloadConfig(const std::string& p_registryPath);
  // Whether the FSI solver lies in the "QuelvoTools" subfolder of the FSI tools folder.
  void LocateFSISolver();

  // The flavour's settings file in the user's settings folder (config/settings_folder.h),
  // and its plain name.
  std::string UserSettingsFile() const;
  std::string SettingsFileName() const;

  t_configRecord& Config();
  const t_configRecord& Config() const;

  // ---- Firing operations and questions: forwards to HoteLogiciel() ----

  void DoStatusText(const std::string& p_texte);
  void DoElementPopup(const std::string& p_identifiant, const std::string& p_genre, t_element3D* p_element,
                      int32_t p_x, int32_t p_y, bool p_rafraichir, const std::string& p_caption);
  void DoViewMouseUp(t_emetteur p_sender);
  void DoAmbiguityPopup(TStringList* p_identifiants, TStringList* p_genres, t_liste_elements_3d* p_elements,
                        int32_t p_x, int32_t p_y, bool p_rafraichir);
  void DoMainMessage(TMessage& p_message);
  t_VoileSk* GetCurrentVoileSk();
  t_bateau* GetCurrentListeVoiles();
  t_interfaceGaugeParameters* GetCurrentGaugeParameters();
  void DoKeyPress(t_emetteur p_sender, char32_t& p_key);
  void DoSettingsApplied();
  // True when no handler is registered.
  bool DoConfirmation(const std::string& p_identifiant);
  void DoSailModified(int32_t p_flag);
  void DoViewActivate(t_emetteur p_sender);

  // ---- Display units and decimals ----

  t_Unite GetUnitLarge() const;
  t_Unite GetUnitSmall() const;
  t_Unite GetUnitAngle() const;
  t_Unite GetUnitMassLarge() const;
  t_Unite GetUnitMassSmall() const;
  int32_t GetDigitsLarge() const;
  int32_t GetDigitsSmall() const;
  int32_t GetDigitsAngle() const;
  int32_t GetDigitsMassLarge() const;
  int32_t GetDigitsMassSmall() const;
  t_Unite GetUnitOfTypeMesure(t_TypeMesure p_type, bool p_large) const;
  int32_t GetDigitsOfTypeMesure(t_TypeMesure p_type, bool p_large) const;
  int32_t GetDigitsOfUnit(t_TypeMesure p_type, t_Unite p_unite) const;

  // ---- Other answers ----

  std::string GetGroupName() const;
  // The main material library file (Paths.MaterialsFile).
  std::string GetMaterialsFile() const;
  // The real width of a stream with the given eight-character version stamp.
  t_ReelTypeEnum GetReelTypeFile(const std::string& p_version) const;
  bool IsYarnDisplayEnabled() const { return true; }
  bool IsDesignChecksEnabled() const { return true; }
  bool IsListFilesEnabled() const { return true; }
  bool IsQuickCameraEnabled() const { return true; }
  bool IsReefsEnabled() const { return false; }

  // ---- Library and template files ----

  std::string GetTapesFile() const;
  // The file the catalogue was loaded from by this first call; "" on later calls and on
  // failure (the catalogue is not read again in this run).
  std::string LoadTapeCatalogue();
  t_CatalogueTape* TapeCatalogue() const { return f_tapeCatalogue.get(); }
  std::string GetProdDetailsTemplatesFile() const;
  std::string GetGroupProdDetailsTemplateFile() const;
  // Writes the main template lists; a group below 0 writes f_userGroup.
  void SaveProdDetailsTemplates(const std::string& p_fichier, int32_t p_groupe);
  // Into the group lists when p_secondaire, else the main lists. A file the reader refuses
  // gives false and the reader's text in pv_erreur (when given) for the caller to show.
  bool LoadProdDetailsTemplates(const std::string& p_fichier, bool p_secondaire, std::string* pv_erreur = nullptr);
  t_ListeListeElemSailProductionDetails* ProdDetailsTemplates() const { return f_prodDetailsTemplates.get(); }
  t_ListeListeElemSailProductionDetails* GroupProdDetailsTemplates() const {
    return f_groupProdDetailsTemplates.get();
  }

  // ---- Production-details variables ----

  void BuildProdDetailVariableCatalogue();
  void AddProdDetailVariable(const std::string& p_nom, int32_t p_categorie, int32_t p_sousIndice);
  const TStringList& GetProdDetailVariableCategories();
  int32_t GetProdDetailVariableCount();
  // -1 out of range.
  int32_t GetProdDetailVariableCategory(int32_t p_position) const;
  int32_t GetProdDetailVariableSubIndex(int32_t p_position) const;
  // "" out of range.
  std::string GetProdDetailVariableName(int32_t p_position) const;
  // Ignoring case, the first match; -1 when absent.
  int32_t FindProdDetailVariable(const std::string& p_nom) const;
  // No value without the registered evaluation.
  t_ProdDetailValue GetProdDetailVariableValue(int32_t p_position, const std::string& p_fichierMateriauxProjet);
  // The units and flags are not consulted.
  void EvaluateProductionDetails(t_ListeElemSailProductionDetails* p_items, const TStringList& p_noms,
                                 const t_liste_reels& p_valeurs, const TStringList& p_textes,
                                 const t_listeTypeMesure& p_types, const t_listeUniteMesure* p_unites,
                                 const t_liste_Boolean* p_flags, const std::string& p_fichierMateriauxProjet,
                                 TStringList& pv_erreurs);

  // ---- State; the host sets the project, sail, title, build date and user group ----

  int32_t f_userGroup = 0;
  std::unique_ptr<t_configTrimora2004> f_settings;
  std::string f_registryPath;
  bool f_saveSettingsOnExit = true;
  std::string f_softwareTitle;
  std::string f_compileDate;
  bool f_isViewer = false;
  bool f_isTrmScan = false;
  std::string f_currentProjectPath;
  bool f_projectActive = false;
  std::string f_projectName;
  int32_t f_currentSailIndex = -1;
  HKEY f_placesBarKey = 0;
  bool f_fsiSolverInSubfolder = false;
  std::string f_quickAccessFolder;
  // Sidebar places of the next file dialogs while prepared: the chosen folder, the
  // desktop and the file-system root; empty otherwise.
  std::vector<std::string> f_placesBar;
  // The last pin added the bookmark (an unpin removes only what the pin added).
  bool f_quickAccessAdded = false;
  std::unique_ptr<t_CatalogueTape, t_TapeCatalogueDeleter> f_tapeCatalogue;
  std::unique_ptr<t_ListeListeElemSailProductionDetails, t_ProdDetailsTemplatesDeleter> f_prodDetailsTemplates;
  std::unique_ptr<t_ListeListeElemSailProductionDetails, t_ProdDetailsTemplatesDeleter> f_groupProdDetailsTemplates;
  std::string f_prodDetailsTemplatesFile;
  t_ProdDetailsWorkData f_prodDetailsWorkData;

  // ---- File dialogs ----

  // Around a file dialog: with old-style dialogs fill or clear the sidebar places,
  // otherwise pin or unpin the folder as a bookmark.
  void PrepareFileDialogs();
  void UnprepareFileDialogs();
  void SetPlacesBar();
  void RestorePlacesBar();
  void PinFolderToQuickAccess();
  void UnpinFolderFromQuickAccess();
  // The folder to offer: the current project folder, else the folder of the last opened
  // or saved file when it exists, else the projects folder; no trailing "/".
  std::string FileDialogFolder() const;

private:
  std::unique_ptr<TStringList> f_prodDetailVariableCategories;
  std::unique_ptr<TStringList> f_prodDetailVariableNames;
  std::vector<int32_t> f_prodDetailVariableCategoryOf;
  std::vector<int32_t> f_prodDetailVariableSubIndexOf;

  // The end of a load: the export path and the remembered paths.
  void afterLoad(const std::string& p_registryPath);
  // Loads from an empty store: every setting takes its default. Never raises.
  void loadDefaults(const std::string& p_registryPath);
  void cleanTempFolder();
};

// The single instance, from CreateTrimoraSoftware to FinishTrimoraSoftware; nullptr
// outside. A view: the instance is owned inside this unit, never delete it.
extern t_TrimoraSoftware* TrimoraSoftware;
// Called first by the program (and by tests); keeps an instance that already exists.
void CreateTrimoraSoftware();
// Frees the instance without any exit save (tests, and the end of FinishTrimoraSoftware),
// and unsets the hooks of the plain host (an installed host keeps its own).
void DiscardTrimoraSoftware();
// Called last: shows the exit-save window, saves the settings when the registry path is
// set and saving on exit is on, frees the instance and closes the window. A failing save
// never stops the program from ending.
void FinishTrimoraSoftware();

// ---- Narrow answers for the libraries that only read settings ----

// The running program's settings, read-only; nil while no software object exists.
const t_configRecord* SoftwareSettings();
// Their display units and decimals; nil likewise.
const t_configRecord_Units* DisplayUnits();
// The display unit and decimals of a kind of measure in the given units: the answers of
// GetUnitOfTypeMesure, GetDigitsOfTypeMesure and GetDigitsOfUnit.
t_Unite UnitOfTypeMesure(const t_configRecord_Units& p_unites, t_TypeMesure p_type, bool p_large);
int32_t DigitsOfTypeMesure(const t_configRecord_Units& p_unites, t_TypeMesure p_type, bool p_large);
int32_t DigitsOfUnit(const t_configRecord_Units& p_unites, t_TypeMesure p_type, t_Unite p_unite);

// The group name of a user-group number: "" for 0, "ADMIN" for 999 with the admin flag,
// the loft's name for a number of the group table, else "TE" and the number.
std::string GroupNumberToName(int32_t p_number, bool p_admin);

// The backup name of a settings file: its name without extension, a blank, the local date
// "yyyy-mm" (or "yyyy-mm-dd hh-mm-ss" with the time) and ".xmlbak".
std::string ConfigBackupFileName(const std::string& p_file, bool p_withTime);
// Deletes the files prefix + "*" + extension of the folder (not of its subfolders) whose
// date part, the eight characters after the prefix up to the next "_", is a yyyymmdd date
// earlier than one calendar month ago. A name whose date part does not read is kept.
void DeleteOldAutoSaves(const std::string& p_folder, const std::string& p_prefix, const std::string& p_extension);
// Deletes the files "*" + extension of the folder, not of its subfolders.
void DeleteFilesWithExtension(const std::string& p_folder, const std::string& p_extension);
