#pragma once
// The design and production report window: the sail's information, the designer box and
// logo, every setting of the report with the named settings, and the group templates'
// update bar. Its pages, drawings and document come with the report's later pieces.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "config/settings_paths.h"
#include "foundation/ke_decla.h"
#include "platform/image_decode.h"
#include "report/report_settings.h"

class QAction;
class t_arbre_zones;
class t_ElemSailProductionDetails;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QScrollArea;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolBar;
class QToolButton;
class t_VoileSk;
class t_listeConfigFabrikSheet;
class t_miseAJourTemplatesGroupe;
class t_liste_affichage_info;
class t_tableMatieres;
class t_dessinArbreZonesRapport;
struct t_groupeEtiquettes;
struct t_parametresVueVoile;
struct t_mesuresVoile;
class t_galerieVues;
class QImage;
class QPicture;
class QPrinter;
class TFormRBReportPreview;
class t_documentRapport;
enum class t_reportDeviceType;
class t_reportPageBreak;
struct t_reportPipeline;
class t_reportSubReport;
struct t_visuViewPoint;
struct t_reportLayout;
struct t_reportPdfInfo;
class t_fichesControle;
class t_pageDetailsProduction;
class TStringList;
class t_liste_reels;
class t_listeTypeMesure;
class t_ListeDescriptionsPanneaux;
struct t_formatFiche;
struct t_textesPoids;

// A custom-view layer given by its name and its position in CV_Options (-1: none).
struct t_calqueRapport {
  std::string nom;
  int32_t indiceOption = -1;
};

class TFormFabricSheet : public QWidget {
 public:
  // p_formeComplete: the full form (toolbar, template bar, editable fields, logo
  // buttons, eight pages); the program always builds the viewer form.
  explicit TFormFabricSheet(bool p_formeComplete = false, QWidget* p_parent = nullptr);
  // Stores the placement, the named settings and the report section.
  ~TFormFabricSheet() override;

  // The creation code, once, after the window's reference is set.
  void FormCreate();

  // ---- Called by the main window
  t_VoileSk* GetVoile() const { return f_voile; }
  void AfficherVoile(t_VoileSk* p_voile);
  void RafraichirFenetre();
  // The main window's current sail changed (or a sail is about to be closed): a hidden window
  // lets go of its sail, a shown one shows the current sail under its title.
  void SuivreVoileCourante(t_VoileSk* p_courante);
  // A copy of the bitmap, or no logo.
  void AfficherLogo(const t_Bitmap32* p_bitmap);
  // The file the report is about: the sail's own, else the open project's; empty without
  // a sail.
  std::string CheminFichierRapport() const;

  void RemplirEnteteRapport(t_enteteRapport& pv_entete) const;

  // ---- The report document
  // Fills every page from the sail and chains the selected ones; run before every output.
  // False when a page filler failed: its message is shown and nothing should be output.
  bool PrepareReport();
  t_documentRapport& DocumentRapport() { return *f_document; }
  std::pair<t_reportSubReport*, t_reportSubReport*> GetPageSubReports(int32_t p_id) const;
  t_reportPageBreak* GetPageBreak(int32_t p_numero) const;
  void SetReportYarnsMode(bool p_vueCustom);
  void SaveReportYarnsMode();
  void RestoreReportYarnsMode();
  int32_t GetPrintPageWidth() const;
  int32_t GetPrintPageHeight() const;
  int32_t GetPrintResolution() const;
  // The default printer, under the same setting as the page metrics; null without one.
  std::unique_ptr<QPrinter> GetPrinterHandle() const;
  int32_t GetDrawingFontSize() const;
  int32_t GetDrawingPenWidth() const;
  double GetDrawingScale() const;
  // (design height, design width) -> (height, width) in page pixels.
  std::pair<int32_t, int32_t> GetPictureSizePixels(int32_t p_hauteur, int32_t p_largeur) const;

  // ---- The check-list pages
  // Built on the document at first use.
  t_fichesControle& FichesControle();
  // The display units and digits of the software's settings.
  t_formatFiche FormatFicheControle() const;
  // The cutting plan's seam overlaps into the seam-width table.
  void CollecterRecouvrements();
  void FillMeasurementCheckList();
  // The materials rows of these panel descriptions (the material table is built again on
  // them); the material and total weight texts come back.
  void FillMaterialsTable(t_textesPoids& pv_poids, const t_ListeDescriptionsPanneaux* p_descriptions);
  void FillDesignerCheckList();
  // ---- The production-details page, built on the document at first use
  t_pageDetailsProduction& PageDetails();
  void FillProductionDetailsPage();
  // ---- The production-details tab's templates and formulas
  // Evaluates the sail's formulas (the variables taken again unless reused); errors in one
  // message.
  void EvaluerDetailsProduction(bool p_reutiliser);
  // The combo's template copied to the sail, the values entered carried over unless asked
  // and answered Yes.
  void AppliquerModele(bool p_demander);
  // The combo's text for the shown sail's list.
  void AfficherModeleVoile();
  std::string PrefixeModeleGroupe() const;
  // Builds the entry form of the sail's items, one line panel per line; in place reuses the
  // panels while the lines hold the same items, keeps the scroll position and leaves the
  // triggering control's own state alone.
  void ConstruireSaisieDetails(bool p_enPlace, QWidget* p_declencheur);
  // Stores the value of a generated edit or list into its item.
  void ValiderSaisie(QWidget* p_controle);
  // After Yes: the sail's information, the notes and its production details emptied.
  void TBXItemCleanClick();
  QScrollArea* ScrollBoxItems = nullptr;
  // The generated line panels, in line order.
  std::vector<QWidget*> LignesSaisie() const;
  QMenu* TBXSubmenuItemLoadProductionDetails = nullptr;
  QAction *TBXItemRefreshProductionDetailsList = nullptr, *TBXItemOpenTemplateEditor = nullptr;
  // The surface weight text (g/m2) of a fabric and colour; unset: the material library's.
  std::function<std::string(const std::string& p_tissu, const std::string& p_couleur)> f_poidsSurfacique;
  // ---- Printing, preview and exports
  // One row of the "Export" submenu.
  struct t_ligneExport {
    const char* caption;
    const char* extension;
    const char* filtre;  // description "|" pattern
    t_reportDeviceType device;
  };
  static const std::vector<t_ligneExport>& LignesExport();
  void Imprimer();
  void Previsualiser();
  // The row of that caption; nothing for another caption.
  void ExporterRapport(const std::string& p_caption);
  void ExporterPDF(const std::string& p_nomFichier, bool p_ouvrirApres);
  // The prepared document on the current device; false when the print dialog is cancelled.
  bool ImprimerSurPeripherique();
  TFormRBReportPreview* Preview() const { return f_preview; }
  // The save dialog of the exports: title, initial folder, proposed name, filter; the chosen
  // file or "" when cancelled. A file dialog unless replaced.
  struct t_demandeEnregistrement {
    std::string titre, dossier, nom, filtre;
  };
  std::function<std::string(const t_demandeEnregistrement&)> f_dialogueEnregistrer;
  // The print dialog on the printer; false when cancelled. The platform's unless replaced.
  std::function<bool(QPrinter&, bool p_fichierPermis)> f_dialogueImpression;
  // Opens an exported file with the desktop's program; false when nothing started.
  std::function<bool(const std::string&)> f_ouvrirFichier;
  QAction *TBXItemPreview, *TBXItemPrint, *TBXItemClose;
  QMenu* TBXSubmenuItemExport;
  std::vector<QAction*> TBXItemsExport;  // in the rows' order

  // ---- Drawing pages
  // The flags of the value layers of a layer list from the check boxes of the "Report" tab.
  void ApplyLayerSettings(t_liste_affichage_info& pv_liste) const;
  // The panel-layout list: patches without texts, panels' numbers and materials, yarns.
  void ApplyPanelLayoutLayerSettings();
  // One record per flat panel description of the sail.
  void FillPanelGeometry();
  int32_t PanelGeometryCount() const { return f_nombrePanelGeo; }
  // The patch groups the panel-layout drawing gathered, each zone with its label and alias;
  // replaced by every panel-layout drawing.
  struct t_zoneGroupePatch {
    t_arbre_zones* zone = nullptr;
    std::string label, alias;
  };
  std::vector<std::vector<t_zoneGroupePatch>> f_groupesPatchs;
  // One row of the patch layout: three pictures and their names.
  struct t_rangeePatchs {
    std::vector<std::shared_ptr<const QPicture>> images;
    std::vector<std::string> noms;
  };
  void FillPatchLayout();
  void ClearPatchRows();
  const std::vector<t_rangeePatchs>& PatchRows() const { return f_rangeesPatchs; }
  // "Copy patch metafile": one item per non-empty patch name, in row order.
  void TBXSubmenuItemCopyPatchMetafilePopup();
  // The patch picture of that item on the clipboard, as PNG and as SVG.
  void CopierPatch(int32_t p_item);
  QMenu* TBXSubmenuItemCopyPatchMetafile = nullptr;
  std::string PanelGeoName(int32_t p_record) const;
  std::string PanelGeoNumbers(int32_t p_record) const;
  std::unique_ptr<QPicture> PanelGeoDrawing(int32_t p_record) const;
  // The numbering radio buttons and the length units of the report tab on a zone-tree drawer.
  void ReglerDessinArbre(t_dessinArbreZonesRapport& pv_arbre) const;
  // The sail drawn with the report tab's pen, colours, materials and font, through the
  // zone-tree drawer; its patch-label groups handed back when asked.
  std::unique_ptr<QPicture> DessinerVueFiche(t_parametresVueVoile& pv_parametres,
                                             std::vector<t_groupeEtiquettes>* pv_groupes = nullptr);
  // Page-high picture size keeping the proportions of picture p_indice of the design.
  void TaillePageImage(size_t p_indice, t_parametresVueVoile& pv_parametres) const;
  // The yarn layout: the fibre-group, fibre-mix and DPI rows of the fibre plan and the
  // yarn view picture.
  void FillYarnLayout();
  std::unique_ptr<QPicture> DessinerVueFils();
  using t_lignesTextes = std::vector<std::vector<std::string>>;
  const t_lignesTextes& FibreGroupRows() const { return f_lignesGroupesFibres; }
  const t_lignesTextes& FibreMixRows() const { return f_lignesMelangesFibres; }
  const t_lignesTextes& DPIRows() const { return f_lignesDPI; }
  // True when the fibre-group table holds a fibre-script row, not only its totals.
  bool YarnLayoutHasScripts() const { return f_nombreScriptsFibres > 0; }
  // The pipelines' texts of a record by field name; empty for an unknown field or record.
  std::string ppJITPipelineFibreGroupsGetFieldValue(const std::string& p_champ, int32_t p_record) const;
  std::string ppJITPipelineFibreMixGetFieldValue(const std::string& p_champ, int32_t p_record) const;
  std::string ppJITPipelineDPIMeasurementsGetFieldValue(const std::string& p_champ, int32_t p_record) const;

  // ---- Settings
  void RestaurerSectionRapport();
  void EnregistrerSectionRapport();
  void CollecterConfigRapport(t_configFabrikSheet& pv_config) const;
  void AppliquerConfigRapport(const t_configFabrikSheet& p_config);
  void ComboBoxConfigChange(int p_index);
  void TBXItemSaveConfigClick();
  void TBXItemAddConfigClick();
  void TBXItemDeleteConfigClick();
  t_listeConfigFabrikSheet& ListeConfigs() { return *f_listeConfigs; }
  int32_t ConfigCourante() const { return f_configCourante; }

  // ---- Group templates
  void CheckOnlineForNewGroupeTemplate();
  void DownloadNewGroupeTemplate();
  t_miseAJourTemplatesGroupe& MiseAJourTemplates() { return *f_miseAJour; }

  // ---- Roach unit: 1 percent, 2 the small length unit
  int32_t RoachUnit() const { return f_roachUnit; }
  void SetRoachUnit(int32_t p_unite);

  // Replaces the custom-view layers (the kind found by name) and refills "Select elements
  // to print", one item per layer, in order.
  void RemplirCalquesVueCustom(const std::vector<t_calqueRapport>& p_calques);
  const t_GestionPagesReport& Pages() const { return *f_pages; }
  t_GestionPagesReport& Pages() { return *f_pages; }

  // ---- Pages and custom views
  void RemplirListePages();
  void PageUpClick();
  void PageDownClick();
  void SelectAllPagesClick(bool p_selection);
  void RemplirVuesVoile();
  std::unique_ptr<t_liste_affichage_info> CalculerAffichagesVueCustom();
  std::unique_ptr<QPicture> CreerVueCustom(int32_t p_largeur, int32_t p_hauteur, bool p_pourEcran);
  std::unique_ptr<QPicture> DessinerVueGlobale();
  void AddViewClick();
  void UpdateViewClick();
  void DeleteViewClick();
  void FirstViewClick();
  void PreviousViewClick();
  void NextViewClick();
  void LastViewClick();
  // The shown picture as PNG image data on the clipboard.
  void CopyToClipboardClick();
  void AfficherPositionVue();
  const t_galerieVues& Galerie() const { return *f_vuesCustom; }
  // Rendered from the shown picture, white under it, at its own size.
  QImage ImageVueCourante() const;
  void ConstruireTableMatieres();
  // The sail's corner measurements and the measurement-rules text.
  void CalculerMesuresVoile();
  const t_mesuresVoile& MesuresVoile() const { return *f_mesures; }
  // The program's re-evaluation of the current sail's measurement rules by the 3D view, and
  // the sail's default measurement lines; either may be unset.
  std::function<void()> f_reevaluerRegles;
  std::function<std::vector<std::string>(t_VoileSk*)> f_lignesMesuresDefaut;
  const t_tableMatieres& TableMatieres() const { return *f_tableMatieres; }
  const t_liste_affichage_info& AffichagesVueCustom() const { return *f_affichagesVueCustom; }
  const t_liste_affichage_info& AffichagesPanelLayout() const { return *f_affichagesPanelLayout; }
  const t_liste_affichage_info& AffichagesStringSail() const { return *f_affichagesStringSail; }
  // The 3D view window's saved view points and its predefined view of a kind framed on the
  // sail; the program sets them (that window sits above the report). Without the first the
  // stored settings' view points are listed; without the second predefined views draw
  // nothing.
  std::function<std::vector<t_visuViewPoint>()> f_vuesEnregistrees;
  std::function<bool(int32_t p_genre, t_VoileSk* p_voile, t_viewPoint& pv_vue)> f_vuePredefinie;
  // Sets the broadseaming window's edge division count and, when not negative, its
  // before-broadseaming panel count, then runs its "Apply" on the sail; false when there is
  // no such window. Without it (no main window) the counts are set on the sail itself.
  std::function<bool(t_VoileSk& p_voile, int32_t p_divisions, int32_t p_panneaux)> f_reglerVoileAPlat;
  void ReglerVoileAPlat(int32_t p_divisions, int32_t p_panneaux);
  bool FormeComplete() const { return f_formeComplete; }
  const std::string& LogoFilePath() const { return f_logoFilePath; }
  const t_Bitmap32& Logo() const { return f_logo; }
  // The full form's "Load picture" and its size check; the picture file comes from the
  // chooser (a file dialog unless replaced).
  void BitBtnLoadIconClick();
  void BitBtnClearBitmapClick();
  std::function<std::string()> f_choisirImage;

  // Designed placement when none is stored.
  static constexpr int kHautDefaut = 53;
  static constexpr int kGaucheDefaut = 390;
  static constexpr int kLargeurDefaut = 900;
  static constexpr int kHauteurDefaut = 680;  // below top 53, within a 768-pixel screen
  static constexpr int kTailleLogoMax = 1000;

  // ---- Controls
  QToolBar *TBXToolbarActions, *TBXToolbarPrintShortcuts, *TBXToolbarSettings, *TBXToolbarNewVersion;
  QAction *TBXItemPreviewShortcut, *TBXItemPrintShortcut;
  QComboBox* ComboBoxConfig;
  QAction *TBXItemSaveConfig, *TBXItemAddConfig, *TBXItemDeleteConfig;
  QAction* TBXItemNewGroupTemplate;
  QTabWidget* PageControl;
  QWidget *TabSheetReport, *TabSheetCustomView, *TabSheetProductionDetails;

  QLineEdit *EditOrderRef, *EditCustomerName, *EditFileName, *EditSailName, *EditBoatName, *EditEndUserName;
  QDateEdit* DateTimePicker1;
  QPlainTextEdit* MemoMeasurementCheckListNotes;
  QLineEdit *EditDesignerName, *EditSailFabricName;
  QLabel* ImageLogo;
  QPushButton *BitBtnLoadIcon, *BitBtnClearBitmap, *ImagePictureSizeTooLarge, *LinkToday;

  QComboBox *ComboBoxProjection, *ComboBoxColorMode;
  QSpinBox *SpinEditPenWidth, *SpinEditPanelGeometryNbPointParPince;
  QRadioButton *RadioPanelsAlias, *RadioPanelsGlobalID, *RadioPanelsZoneID;
  QRadioButton *RadioPatchesAlias, *RadioPatchesGlobalID, *RadioPatchesZoneID;
  QCheckBox *CheckBoxNoIdNumbers, *CheckBoxFlipGlobalView, *CheckBoxFlipPatchesView, *CheckBoxUseMaterialName;
  QCheckBox *CheckBoxDisplayZoneID, *CheckBoxDisplayOutlineModifications, *CheckBoxDrawSeamWidth,
      *CheckBoxDrawZoneSeamWidth;
  QCheckBox *CheckBoxDisplayPatchesNumber, *CheckBoxDispPanelMat, *CheckBoxDisplayPatchesAlias,
      *CheckBoxFillPanelsWithMaterialColors, *CheckBoxShowYarnsInPanelView, *CheckBoxFillTextBackgroundPanelLayout;
  QCheckBox *CheckBoxOneLineForOnePatchGroup, *CheckBoxDispPatchMat, *CheckBoxDisplayPatchesAliasInPatchLayoutView;
  QToolButton* TBXSubmenuItemRoachUnit;
  QAction *TBXItemRoachPercent, *TBXItemRoachLength;
  QLineEdit* EditHeadMinLength;
  QLabel* LabelHeadMinLengthUnit;
  QCheckBox *CheckBoxHideLuffLeechRoach, *CheckBoxInsertSailCommentsBeforeNotes, *CheckBoxUseRealLayoutForLuff;
  QListWidget* CheckListBoxPages;

  QPushButton *BitBtnPageUp, *BitBtnPageDown, *BitBtnSelectAllPages, *BitBtnUnselectAllPages;

  QComboBox* ComboBoxViewPoint;
  QPushButton *BitBtnAddView, *BitBtnUpdateView, *BitBtnDeleteView, *BitBtnFirstView, *BitBtnPreviousView,
      *BitBtnNextView, *BitBtnLastView, *BitBtnCopyToClipboard;
  QLabel* LabelViewPosition;
  QWidget* PaintBoxRender;
  QListWidget* CheckListBoxElements;
  QCheckBox *CheckBoxCVDisplayAllYarns, *CheckBoxCVFillPanels, *CheckBoxCVFillTextBackground;
  QListWidget *CheckListBoxTextOut, *CheckListBoxMaterialNamesOut;

  QToolBar* TBXToolbarTemplates;
  QComboBox* ComboBoxTemplates;
  QListWidget* ListProductionDetails;

  // The window, frame included, inside its screen's work area: smaller when it is larger,
  // moved in when it stands out.
  void GarderDansEcran();

 protected:
  bool eventFilter(QObject* p_objet, QEvent* p_evenement) override;
  void showEvent(QShowEvent* p_evenement) override;

 private:
  void construireControles();
  void construireActionsSortie(QMenu& pv_menuActions);
  void brancherSorties();
  QWidget* construireOngletRapport();
  QWidget* construireOngletVueCustom();
  QWidget* construireOngletDetails();
  void brancher();
  void appliquerFormeViewer();
  void dimensionnerImages();
  void appliquerPlacement();
  void rattacherFenetrePrincipale();
  // The page devices' files written with a progress window that can stop them; false when
  // stopped (nothing written).
  bool ecrirePagesAvecProgression(const t_reportLayout& p_mise, t_reportDeviceType p_device,
                                  const std::string& p_fichier, const t_reportPdfInfo& p_info);
  void chargerConfigs();
  void chargerTemplates();
  void remplirComboConfigs();
  bool vuePourIndice(int32_t p_indice, t_viewPoint& pv_vue);
  std::unique_ptr<QPicture> rendreVueGalerie();
  void remplirListeTemplates();
  void sailModifiee();
  void majCaptionRoachUnit();
  void majTitre();
  void majProprietesPdf();
  bool logoDepuisFichier() const;
  void appliquerRegleLogo();
  void chargerLogoDepuisChemin();
  void afficherImageLogo();
  void majAvertissementTaille();
  void avertirTailleLogo();
  void appliquerReportInfo();
  void majBarreNouvelleVersion();
  // A generated element panel with its controls and handlers, to be filled by the form.
  QWidget* creerPanneauSaisie(QWidget* p_ligne, int32_t p_indice, const t_ElemSailProductionDetails& p_e);
  // Runs a handler, showing instead of raising what it throws.
  void proteger(const std::function<void()>& p_action);
  int32_t indiceCombo(int32_t p_valeur, int32_t p_nombre) const;

  bool f_formeComplete;
  bool f_cree = false;
  // The user picked the production-details page or not (in this run or a former one).
  bool f_pageDetailsChoisie = false;
  t_VoileSk* f_voile = nullptr;
  bool f_evenementsActifs = true;
  int32_t f_roachUnit = 2;
  std::string f_logoFilePath;
  bool f_logoGroupe = false;
  t_Bitmap32 f_logo;
  int32_t f_configCourante = -1;
  std::unique_ptr<t_listeConfigFabrikSheet> f_listeConfigs;
  std::unique_ptr<t_GestionPagesReport> f_pages;
  std::unique_ptr<t_liste_affichage_info> f_affichagesVueCustom;
  std::unique_ptr<t_liste_affichage_info> f_affichagesPanelLayout;
  std::unique_ptr<t_liste_affichage_info> f_affichagesStringSail;
  std::unique_ptr<t_tableMatieres> f_tableMatieres;
  std::unique_ptr<t_mesuresVoile> f_mesures;
  std::unique_ptr<t_galerieVues> f_vuesCustom;
  std::unique_ptr<t_miseAJourTemplatesGroupe> f_miseAJour;
  std::unique_ptr<t_documentRapport> f_document;
  int32_t f_modeFilsSauve = 0;  // the sail's yarn display mode kept by a preparation
  std::unique_ptr<t_fichesControle> f_fiches;
  std::unique_ptr<t_pageDetailsProduction> f_pageDetails;
  std::unique_ptr<TStringList> f_nomsVariables, f_textesVariables;
  std::unique_ptr<t_liste_reels> f_valeursVariables;
  std::unique_ptr<t_listeTypeMesure> f_typesVariables;
  TFormRBReportPreview* f_preview = nullptr;  // while the preview is shown
  std::unique_ptr<t_reportPipeline> f_pipelinePanelGeo, f_pipelinePatchs;
  std::vector<t_rangeePatchs> f_rangeesPatchs;
  int32_t f_nombrePanelGeo = 0;
  std::unique_ptr<t_reportPipeline> f_pipelineGroupesFibres, f_pipelineMelangesFibres, f_pipelineDPI;
  t_lignesTextes f_lignesGroupesFibres, f_lignesMelangesFibres, f_lignesDPI;
  int32_t f_nombreScriptsFibres = 0;
  // The answers to "print this empty page anyway?" by page id, asked once per sail shown.
  std::map<int32_t, bool> f_reponsesPagesVides;

 public:
  // The report pictures' sizes after the screen rule: global view, string-sail view,
  // custom picture, panel geometry, the three patch pictures.
  struct t_tailleImage {
    int32_t largeur = 0;
    int32_t hauteur = 0;
  };
  std::vector<t_tailleImage> f_taillesImages;
  // The report document's PDF properties.
  std::string f_pdfAuthor, f_pdfCreator, f_pdfSubject, f_pdfTitle;
};
