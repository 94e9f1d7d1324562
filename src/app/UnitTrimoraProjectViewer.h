#pragma once
// The viewer's main window: four toolbars over a content panel in which the 3D view
// window is docked, the side panels floating above it. Every handler is a plain method,
// so tests drive the window without showing it; the commands of later issues are empty
// methods already connected to their items.

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/UnitThreadSleepingMode.h"
#include "app/viewer_version.h"
#include "app/window_sizing.h"
#include "document/document_projet.h"
#include "online/window/UnitTrimoraViewerOnline.h"
#include "platform/image_decode.h"
#include "platform/rect.h"
#include "platform/string_list.h"
#include "platform/system_colors.h"
#include "foundation/ke_decla.h"
#include "view3d/opengl_control.h"

class QAction;
class QDialog;
class QWheelEvent;
class QSize;
class QImage;
class QComboBox;
class QToolButton;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QWidget;
class TFormSunPosParams;
class TFormVisuSection;
class TFormVisuSkeleton;
class t_TrimoraViewerProject;
class t_ListeSailSpec;
class t_VoileSk;
class t_bateau;
class t_gaugeParameters;
class t_element3D;
class t_liste_elements_3d;
struct TMessage;
class TMemoryStream;
class t_SailChart;
class TFormBaseBateau;
class t_BoatGenOD;
class TFormGeometry;
class TFormGeometryBoatKwo;
class t_PriseCotesOD;
class t_RigConfigurator;
class t_polygone_3d;
class QDragEnterEvent;
class QListWidget;
class QPainter;
class QRect;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QDropEvent;
class t_interfacePublisher;
class t_interfacePublication;
struct t_parametresImportDxf;

class t_AppProject;
class t_AppForm;
class t_ListeSailSpecParam;
class TFormBrevixAppProjects;
struct t_selectionAppProjets;
struct t_hoteValidationPriseCotes;

// Whether the agent-only branches are built in (the TRIMORA_AGENT_MODE build switch).
#ifdef TRIMORA_AGENT_MODE
inline constexpr bool kModeAgentCompile = true;
#else
inline constexpr bool kModeAgentCompile = false;
#endif

// The designed client size.
inline constexpr int32_t kLargeurClientConception = 932, kHauteurClientConception = 510;
// The key of the main window's placement record and of its toolbar layout.
inline constexpr const char* kNomFenetrePrincipale = "confFormMainTrimora2004";

// The message panel's left: half-to-even rounding of the centred position.
int32_t GaucheMessageAffiche(int32_t p_largeurContenu, int32_t p_largeurPanneau);


// Hands the sections window to the 3D view window and the 3D view's rebuild to the
// sections window; a display configuration with sections or verticals marks the sections
// invalid and refreshes them.
void BrancherVisuSection(TFormVisuSkeleton& p_visu, TFormVisuSection* p_sections);

class TFormTrimoraProjectViewer : public QMainWindow, public t_hoteViewerOnline {
  Q_OBJECT
public:
  // The window and its controls; the creation code is FormCreate.
  explicit TFormTrimoraProjectViewer(QWidget* p_parent = nullptr);
  // Runs FormDestroy when FormCreate ran.
  ~TFormTrimoraProjectViewer() override;

  // ---- Life cycle
  void FormCreate();
  void InitialiserFenetrePrincipale();
  void FormShow();
  // False keeps the window open.
  bool FormCloseQuery();
  void FormDestroy();
  void FormResize();
  // A key pressed (key preview); p_depuisFenetre when the window itself has the focus.
  void FormKeyDown(int p_key, bool p_depuisFenetre);
  void FormKeyPress(char32_t p_key);
  void TimerTabletTimer();

  // ---- Interface
  std::string GetNewVersion() override { return f_nouvelleVersion; }
  int32_t VersionViewer() override { return kVersionViewer; }
  void AnnoncerNouvelleVersion(const std::string& p_texte) override;
  void RafraichirAffichage();

  // ---- Opening (main_window_opening.cpp)
  // Opens p_fichier, or p_flux named p_fichier, through the document and shows it;
  // returns the read's result code (t_documentProjet::kOuverture...).
  int32_t OuvrirProjet(const std::string& p_fichier, TMemoryStream* p_flux, bool p_demanderTqv,
                       bool p_memoriserFichier);
  // The project now lives in p_fichier (saved there): the document's name, the last opened
  // file, and the title.
  void ProjetEnregistreSous(const std::string& p_fichier);
  // The title: the open project's file name (and how many other projects are loaded)
  // and the program's name.
  void MajTitreFenetre();
  // The document's current sail; the views follow it (voileCouranteAffichee).
  void SetVoileCourante(t_VoileSk* p_voile, bool p_garderPointDeVue);
  // The document's rules, then the rules panel.
  void ChargerMRules(const std::string& p_fichier);
  // The document's list of loaded projects, then the menus that show it.
  void AjouterProjetCharge(bool p_ajoute, const std::string& p_fichier);
  void MajCaptionVizad();
  void ChargerFichierTQV(const std::string& p_fichier);
  void ImporterDonneesCommande(const std::string& p_fichier);
  // The project named by the start-up list "ftl.dat", or "".
  std::string LireFichierFtl() const;
  void EcrireFichierFtl(const std::string& p_fichier) const;
  // The files of one drop, in order.
  void DeposerFichiers(const std::vector<std::string>& p_fichiers);
  // Agent mode is offered: the build switch is on and the library holds a specification.
  bool ModeAgentDisponible() const { return f_modeAgentDisponible; }
  // Agent mode from the library's content, set while the window is created (tests give a
  // library that holds a sail specification).
  void ConfigurerModeAgent(bool p_bibliothequeAvecSailSpec);
  // The agent build's library: the file of the setting "Agent\SailSpecLibrary", else the
  // one shipped in the program's folder; the shipped boat projects seed a missing boat
  // library folder. A file that does not read leaves the library empty (logged).
  std::string FichierBibliothequeSailSpec() const;
  void ChargerBibliothequeSailSpec();

  // ---- Start-up readers
  void ChargerFichierSettings();
  void ChargerFichierHints();

  // ---- Window services (tests replace them): what the window asks of the desktop, the
  // dialogs and the program around it. Each has a default set by the window.
  // A mail with one attachment.
  struct t_mailMateriaux {
    std::string destinataire, sujet, corps, pieceJointe;
  };
  struct t_servicesFenetre {
    // The 3D view window to dock (default: the start-up one).
    std::function<TFormVisuSkeleton*()> f_formVisu;
    // Whether the machine is a tablet (default: the platform's answer).
    std::function<bool()> f_estTablette;
    // A file dialog: caption, initial folder, filter in "Name (*.x)|*.x" form; the chosen
    // file, or "" when cancelled (default: the program's file dialog).
    std::function<std::string(const std::string& p_titre, const std::string& p_dossier, const std::string& p_filtre,
                              const std::string& p_extensionDefaut)>
        f_choisirFichier;
    // The update hand-off after a too-new project (default: "New version available...").
    std::function<void()> f_lancerMiseAJour;
    // Reads a dropped drawing into the boat (default: the document's reading).
    std::function<void(t_bateau& p_bateau, const std::string& p_fichier, t_parametresImportDxf& pv_parametres)>
        f_importerDxfDansBateau;
    // Reads an opened or dropped material map (default: ChargerCarteMateriaux).
    std::function<void(const std::string& p_fichier)> f_chargerCarteMateriaux;
    // The online order window of "Open online..." (default: the program's order window).
    std::function<std::unique_ptr<t_interfacePublisher>()> f_creerPublisher;
    // The setup window on its connection page (default: OuvrirReglagesConnexion).
    std::function<void()> f_ouvrirReglagesConnexion;
    // The colour dialog of the "Projects" menu; false when cancelled (default: Qt's).
    std::function<bool(TColor& pv_couleur)> f_choisirCouleur;
    // A save dialog: caption, initial folder, filter, default extension; "" when cancelled
    // (default: the program's file dialog).
    std::function<std::string(const std::string& p_titre, const std::string& p_dossier, const std::string& p_filtre,
                              const std::string& p_extensionDefaut)>
        f_choisirFichierEnregistrement;
    // Each sends a mail with one attachment; 0 when sent (default: SMTPSendMail with the
    // settings, and the desktop mail composer).
    std::function<int32_t(const t_mailMateriaux& p_mail, const std::string& p_motDePasseSMTP)> f_envoyerMailSMTP;
    std::function<int32_t(const t_mailMateriaux& p_mail, std::string& pv_texteErreur)> f_envoyerMailClient;
    // The online order window of "Publish..." (default: the program's order window).
    std::function<std::unique_ptr<t_interfacePublication>()> f_creerPublication;
    // The setup window on its personal information page (default: the setup window).
    std::function<void()> f_ouvrirReglagesPersonnels;
    // Opens the measurement input of a sail (default: OuvrirPriseCotesVoileCourante).
    std::function<void(t_VoileSk* p_voile)> f_ouvrirSaisieCotes;
    // Shows a dialog modally (default: exec; tests record it).
    std::function<void(QDialog& p_dialogue)> f_afficherModal;
    // Starts a program detached with an argument list (default: QProcess); false on failure.
    std::function<bool(const std::string& p_programme, const std::vector<std::string>& p_arguments)>
        f_lancerProgramme;
    // Whether an internet connection is present (default: InternetConnecte).
    std::function<bool()> f_internetConnecte;
    // Runs the browser on the kept selection; true when a project was chosen and read into
    // the project given (default: the browser window; tests answer in its place).
    std::function<bool(t_AppProject& pv_projet)> f_choisirAppProjet;
    // Opens a downloaded media file with the desktop's viewer (default: QDesktopServices).
    std::function<bool(const std::string& p_fichier)> f_ouvrirFichierMedia;
    // Lets the view repaint with a capture's settings (default: refreshes and two waits of a
    // quarter second; tests render once).
    std::function<void()> f_attendreRenduCapture;
  };
  t_servicesFenetre f_services;

  // ---- The program's arguments, less the program itself.
  std::vector<std::string> f_arguments;

  // ---- Command handlers; the empty ones are filled by the work named above each group
  void TBXItemSunPosParamsClick();
  void TBXSubmenuItemToolsPopup();
  void TBXItemSetupClick();
  // The setup window loaded with the current settings and shown on its "Connection" page.
  void OuvrirReglagesConnexion();
  // Opening projects: command line, start-up list, dialogs, drops and the current sail.
  void TBXItemOpenProjectClick();
  void TBXItemOpenProjectOnlineClick();
  void TBXItemOpenTqvClick();
  void TBXLabelItemCommentClick();
  void TimerFileLoadingTimer();
  void TimerWrongPassTimer();
  void WMDropFiles(TMessage& p_message);
  // Batch mode: request folder polling, GIF screenshots and the clipboard copy.
  void TimerBatchTimer();
  void TBXItemCopyToClipboardClick();
  // Projects, Vizad and rig configuration menus, and the 3D and 2D measure tools.
  void TBXSubmenuItemSailSelectedPopup();
  void TBXSubmenuItemRigConfigPopup();
  // Applies the configurator to the current boat; the menu's hint shows its text.
  void AppliquerConfigurationRig(const t_RigConfigurator& p_config);
  void TBXItemMesure3DClick();
  void TBXItemMesure2DClick();
  void TimerDisplayMesureTimer();
  void OnMouseUpMesure2D(TOpenGLControl* p_sender, TMouseButton p_bouton, TShiftState p_shift, int32_t x, int32_t y);
  void OnMouseMoveMesure2D(TOpenGLControl* p_sender, TShiftState p_shift, int32_t x, int32_t y);
  // The measure panel (main_window_mesure.cpp): mode 0 distance, 1 angle.
  void SetModeMesure(int32_t p_mode);
  void RemplirComboPoints(QComboBox* p_combo, bool p_reselectionner);
  // Refills internal combo p_n (0 to 3) for the name in point combo p_n.
  void RemplirComboPointsInternes(int32_t p_n);
  void AfficherCoordonneesPoint(const std::string& p_nom, const t_vect3& p_position, QLabel* p_x, QLabel* p_y,
                                QLabel* p_z);
  void CalculerMesure3D();
  // The points into the 3D view for a while (the display image's click).
  void AfficherPointsMesure();
  void RafraichirListesPointsMesure(bool p_projetChange);
  // A point combo's or an internal combo's new choice (0 to 3).
  void CbPointChange(int32_t p_n);
  void CBPointInterneChange(int32_t p_n);
  int32_t f_modeMesure = 0;
  int32_t f_modeProjectionAvantMesure2D = 0;  // t_modeProjection
  int32_t f_nbPointsMesure2D = 0;
  bool f_mesure2DVue = false;
  std::array<QComboBox*, 4> CbPoint{}, CBPointInterne{};
  std::array<QLabel*, 4> LabelP{}, Xp{}, Yp{}, Zp{};
  // The widgets of each point row of the measure panel (the angle results with row 3).
  std::array<std::vector<QWidget*>, 4> f_lignesMesure;
  // Sizes and places the measure panel and the 2D views column in the content panel.
  void PlacerPanneauxMesure();
  QLabel *DistP1P2 = nullptr, *dX = nullptr, *dY = nullptr, *dZ = nullptr;
  QLabel *LabelAngle = nullptr, *aX = nullptr, *aY = nullptr, *aZ = nullptr;
  QLabel *TBXLinkDistance = nullptr, *TBXLinkAngle = nullptr;
  QWidget* TBXAlignmentPanelShape = nullptr;
  QToolButton* ImageCheckMesure = nullptr;
  QToolButton *ImageViewSide = nullptr, *ImageViewTop = nullptr, *ImageViewBottom = nullptr, *ImageViewLuff = nullptr,
              *ImageViewLeech = nullptr;
  void AppliquerReglages();
  // Materials panel and rig structure panel.
  void TBXItemMaterialsClick();
  void TBXItemRigStructureClick();
  void AppliquerMateriauPanneau(const std::string& p_identifiant, const std::string& p_genre,
                                t_element3D* p_element, int32_t p_x, int32_t p_y, bool p_rafraichir,
                                const std::string& p_caption);
  void AppliquerMateriauPanneaux(TStringList* p_identifiants, TStringList* p_genres,
                                 t_liste_elements_3d* p_elements, int32_t p_x, int32_t p_y, bool p_rafraichir);
  bool ConfirmerNomPanneau(const std::string& p_identifiant);
  void MajElementStructure();
  // The materials panel (main_window_materiaux.cpp).
  void RemplirListeMateriaux();
  void ListBoxMaterialDrawItem(QPainter& p_canvas, int32_t p_ligne, const QRect& p_rect, bool p_selectionnee);
  void SetMateriauxActifs(bool p_actifs, bool p_memeMateriauPatchesInternes);
  bool EstPanneauSelectionnable(const std::string& p_identifiant);
  // False when nothing was written (no boat, or the file could not be made).
  bool EnregistrerCarteMateriaux(const std::string& p_fichier);
  void ChargerCarteMateriaux(const std::string& p_fichier);
  void TBXLinkLoadMaterialSelectionClick();
  void TBXLinkSaveMaterialSelectionClick();
  void TBXItemEmailMaterialClick();
  // Per row of the list, the index of its group in the current sail's groups.
  std::vector<int32_t> f_indicesMateriaux;
  bool f_materiauxAffiches = false;
  bool f_rafraichissementActif = true;
  // Counts the display refreshes (tests read it).
  int32_t f_nbRafraichissements = 0;
  // The row height of the materials list.
  static constexpr int32_t kHauteurLigneMateriau = 16;
  QLabel* TBXLabelMaterials = nullptr;
  QAction *TBXItemEmailMaterial = nullptr, *TBXItemSaveMaterial = nullptr;
  QListWidget* ListBoxMaterial = nullptr;
  QWidget* TBXAlignmentPanelMaterialsActions = nullptr;
  QLabel *LabelMaterialsActions = nullptr, *TBXLinkLoadMaterialSelection = nullptr,
         *TBXLinkSaveMaterialSelection = nullptr;
  // The rig structure panel (main_window_structure.cpp).
  void AfficherStructure(bool p_afficher);
  void RemplirArbreStructure();
  void SelectionnerElementStructure(t_element3D* p_element);
  // The first node, in tree order, whose element is that one; nullptr when none.
  QTreeWidgetItem* TrouverNoeudElement(const t_element3D* p_element) const;
  void TreeViewRigClick();
  void TBXItemUpdateElemClick();
  // The splitter's mouse, x relative to the splitter.
  void PanelStructureResizeMouseDown();
  void PanelStructureResizeMouseMove(int32_t x);
  void PanelStructureResizeMouseUp(int32_t x);
  // The node's picture in TBImageListRig (the root's is its own); -1 for none.
  static int32_t ImageNoeudStructure(const t_element3D& p_element, bool p_racine);
  // Node data: identity only, never read through after a rebuild.
  std::vector<const t_element3D*> f_elementsDeveloppes;
  t_element3D* f_elementSelectionne = nullptr;
  bool f_selectionEnCours = false;
  int32_t f_redimStructure = -1;
  QTreeWidget* TreeViewRig = nullptr;
  QLineEdit *EditPosX = nullptr, *EditPosY = nullptr, *EditPosZ = nullptr;
  QLineEdit *EditAngleX = nullptr, *EditAngleY = nullptr, *EditAngleZ = nullptr;
  QLabel* LabelUnitPosition = nullptr;
  QPushButton* TBXItemUpdateElem = nullptr;
  QToolButton* SpeedButtonClosePanelStructure = nullptr;
  // Publishing, production-details files, presentation properties and the side windows
  // (main_window_publication.cpp, main_window_side_windows.cpp).
  void TBXItemSaveClick();
  void TBXItemSaveOnlineClick();
  void TBXItemSaveTqvClick();
  void TBXItemSailChartClick();
  void TBXItemShowAssociatedPictureClick();
  void TBXItemShowAssociatedTextClick();
  void TBXItemResetSettingsClick();
  void TBXItemUpdateClick();
  void TBXItemdebugClick();
  // Asks for a ".trj" file and writes the open project; true only when it was written.
  bool EnregistrerProjetLocal();
  void PublierProjet();
  bool VerifierAvantPublication() { return true; }
  void PreparerProprietesPresentation(t_bateau* p_bateau, t_TrimoraViewerProject& p_projet);
  // -1 without project.
  int32_t GetIndicePriseCotesVoile(int32_t p_indiceVoile) const;
  // Side windows.
  // p_type 0 chart, 1 picture, 2 text.
  void AfficherFenetreLaterale(int32_t p_type);
  void MettreAJourMenusFichiers();
  // A docked side window follows the main window's right edge and the content's height.
  void PlacerFenetresLaterales();
  // The chart window, respectively the information panel, keeps its own width once shown.
  bool f_largeurDiagrammeFixee = false, f_largeurInfoFixee = false;
  bool f_fenetrePrincipalePrete = false;
  // Window services, sleep mode, about and update hand-off, and drawing import.
  void TBXItemTabletModeClick();
  void TBXItemAboutClick();
  void TBXItemNewsClick();
  void TBXItemNewVersionAvailableClick();
  void ArreterSleepMode();
  void BasculerSleepMode();
  void SetRatioFenetre(void* p_sender, double p_ratio);
  // The library folder: "TrimoraViewer/Library" + the library suffix in the documents folder.
  std::string GetDossierBibliotheque() const;
  // Wheel events handed to the 3D view window unless it is missing or the rig tree has the focus.
  void FormMouseWheel(TShiftState p_shift, int32_t p_wheelDelta, TPoint p_mousePos, bool& pv_handled);
  void FormMouseWheelDown(TShiftState p_shift, TPoint p_mousePos, bool& pv_handled);
  void FormMouseWheelUp(TShiftState p_shift, TPoint p_mousePos, bool& pv_handled);
  static bool EstURLValide(const std::string& p_url);
  bool VerifierURLServeur();
  // The online window (news page and silent version check).
  std::unique_ptr<TFormTrimoraViewerOnline> f_formOnline;
  // Agent-mode commands (new sail, sheet validation, spreadsheet export, mobile app
  // projects) and the "Report" button.
  void TBXSubmenuItemNewSailPopup();
  void TBXItemEditCurrentSailClick();
  void TBXItemExcelExportClick();
  void TBXItemOpenBrevixAppProjectClick();
  void TBXSubmenuItemFabricSheetPopup();
  void TBXSubmenuItemFabricSheetClick();
  // Agent flow (agent/main_window_agent.cpp): every handler returns at once in the viewer build.
  void TBXItemNewClick(int32_t p_tag);
  void NouveauProjetDepuisBibliotheque();
  // Opens a library boat's project as a new one, the library's values of the boat (nil:
  // none) put into its boat sheet and its rig drawn from them.
  void OuvrirProjetBibliotheque(const std::string& p_fichier, const t_BoatGenOD* p_bateau);
  // Opens the sheets bound to the sail of that index in the first boat.
  void OuvrirPriseCotesVoileCourante(int32_t p_indiceVoile);
  // Opens a copy of the sheet bound to the sail of that index as a new sheet.
  void DupliquerPriseCotesVoile(int32_t p_indiceVoile);
  void AvantOuvertureCotes();
  void ApresFermetureCotes();
  // The document's sheet validation with this window's views and the two measurement
  // windows.
  void ValiderPriseCotes(TFormGeometry* p_formBateau, TFormGeometry* p_formVoile, bool p_newPCBateau,
                         bool p_newPCVoile, t_PriseCotesOD* p_PC, const std::string& p_identVoile);
  void RecalculerAutresVoiles(t_PriseCotesOD* p_PCBateau, const t_polygone_3d* p_faceAvant,
                              const t_polygone_3d* p_faceArriere, t_VoileSk* p_voileExclue);
  // The boat measurement window, created on first use; owned by this window.
  TFormGeometryBoatKwo* f_fenetreCotesBateau = nullptr;
  TFormBaseBateau* f_fenetreBaseBateau = nullptr;
  TStringList f_nomsEtatsBarresOutils;
  std::vector<bool> f_etatsBarresOutils;
  bool f_fenetresCotesOuvertes = false;

  // ---- State
  // The project document: the open projects, the current boat and sail, the rules and the
  // library. The window installs it as the program host while it lives.
  t_documentProjet f_document;
  int32_t f_modeBatch = -1;
  bool f_modeAgent = false;
  std::unique_ptr<t_SMThread> f_threadSleepMode;
  // The splash frees itself when its timer fires.
  QPointer<QWidget> f_splash;
  std::string f_adresseInstallateur;
  std::string f_scriptOnline;
  std::string f_suffixeBibliotheque;
  std::string f_nouvelleVersion;
  std::string f_versionTexte;
  // The newest published version as the online check wrote it.
  std::string f_texteNouvelleVersion;
  TStringList f_hintsCles, f_hintsTextes;
  std::unique_ptr<TFormSunPosParams> f_formSunPosParams;
  // Mobile app projects (agent/mobile_projects.cpp): the browser, created on first use and
  // owned by this window; the browser's kept selection and login (the project last opened
  // is the document's).
  void RemplirValeursSpecDepuisReponses(const t_ListeSailSpecParam* p_params, TStringList& pv_valeurs, bool p_vider,
                                        const t_AppForm* p_form, const t_AppForm* p_form2, t_AppProject* p_projet);
  void TBXSubmenuItemAppPicturesPopup();
  // p_reponse and p_media are indexes in f_appProjet; anything outside does nothing.
  void AfficherCommentaireApp(int32_t p_reponse);
  void OuvrirMediaApp(int32_t p_reponse, int32_t p_media);
  // The media download folder: "Brevix/tmp/" in the documents folder.
  std::string DossierMediasApp() const;
  TFormBrevixAppProjects* f_fenetreAppProjets = nullptr;
  std::unique_ptr<t_selectionAppProjets> f_selectionApp;
  bool f_appProjetsActifs = true;
  QMenu* TBXSubmenuItemAppPictures = nullptr;
  TStringList f_nomsTypesVoiles, f_nomsCourtsTypesVoiles;
  std::vector<bool> f_typesVoilesAgent;
  bool f_creee = false, f_detruite = false;

  // ---- Controls
  QToolBar* TBXToolbarFiles = nullptr;
  QToolBar* TBXToolbarVizad = nullptr;
  QToolBar* TBXToolbarMisc = nullptr;
  QToolBar* TBXToolbarRight = nullptr;
  QLabel* ImageLogo = nullptr;
  QWidget* PanelContent = nullptr;
  // Side panels, in their bringing-to-front order.
  QWidget* TBXAlignmentPanelStructure = nullptr;
  QWidget* PanelStructureResize = nullptr;
  QWidget* TBXAlignmentPanelMaterials = nullptr;
  QWidget* TBXAlignmentPanelBoatNumber = nullptr;
  QWidget* TBXAlignmentPanelViews = nullptr;
  QWidget* TBXAlignmentPanelMesure = nullptr;
  QWidget* TBXAlignmentPanelDisplayedMessage = nullptr;

  // Files toolbar.
  QMenu* TBXSubmenuItemOpenProject = nullptr;
  QAction *TBXItemOpenProject = nullptr, *TBXItemOpenProjectOnline = nullptr, *TBXSeparatorOpen = nullptr,
          *TBXItemOpenTqv = nullptr, *TBXItemOpenBrevixAppProject = nullptr;
  QMenu* TBXSubmenuItemSave = nullptr;
  QAction *TBXItemSave = nullptr, *TBXItemSaveOnline = nullptr, *TBXItemSaveWebPresentation = nullptr,
          *TBXItemHalvoExport = nullptr, *TBXItemSaveTqv = nullptr;
  QMenu* TBXSubmenuItemNewSail = nullptr;
  // Vizad toolbar.
  QMenu* TBXSubmenuItemProjectSelected = nullptr;
  QMenu* TBXSubmenuItemSailSelected = nullptr;
  QAction* TBXItemEditCurrentSail = nullptr;
  QMenu* TBXSubmenuItemRigConfig = nullptr;
  QLabel* TBXLabelItemComment = nullptr;
  // Misc toolbar.
  QAction *TBXItemMaterials = nullptr, *TBXItemExcelExport = nullptr, *TBXItemSunPosParams = nullptr,
          *TBXItemCopyToClipboard = nullptr, *TBXItemMesure3D = nullptr, *TBXItemMesure2D = nullptr,
          *TBXItemRigStructure = nullptr, *TBXItemSailChart = nullptr, *TBXItemShowAssociatedPicture = nullptr,
          *TBXItemShowAssociatedText = nullptr;
  QMenu* TBXSubmenuItemFabricSheet = nullptr;
  // Right-hand toolbar.
  QAction* TBXItemNewVersionAvailable = nullptr;
  QAction* TBXSubmenuItem3DViewSettings = nullptr;
  QMenu* TBXSubmenuItemTools = nullptr;
  QAction *TBXItemSetup = nullptr, *TBXItemShowProjectDetails = nullptr, *TBXItemPrintOut = nullptr,
          *TBXItemSleepMode = nullptr, *TBXItemTabletMode = nullptr, *TBXItemdebug = nullptr,
          *TBXItemResetSettings = nullptr, *TBXItemMaterialLibrary = nullptr;
  QMenu* TBXSubmenuItemHelp = nullptr;
  QAction *TBXItemAbout = nullptr, *TBXItemNews = nullptr, *TBXItemUpdate = nullptr;
  QMenu* TBXSubmenuItemAdvanced = nullptr;
  QAction *TBXItemShowAdjustmentProgress = nullptr, *TBXItemRunVNC = nullptr, *TBXItemRunVNCSecondary = nullptr,
          *TBXItemCloseVNC = nullptr;

  QTimer* TimerFileLoading = nullptr;
  QTimer* TimerBatch = nullptr;
  QTimer* TimerTablet = nullptr;
  QTimer* TimerDisplayMesure = nullptr;
  QTimer* TimerWrongPass = nullptr;

  // The 3D view window docked by the start-up routine; nullptr before.
  TFormVisuSkeleton* FormVisu() const;

protected:
  void showEvent(QShowEvent* p_event) override;
  void closeEvent(QCloseEvent* p_event) override;
  void resizeEvent(QResizeEvent* p_event) override;
  // Wheel turns no child took go to the 3D view.
  void wheelEvent(QWheelEvent* p_event) override;
  bool eventFilter(QObject* p_objet, QEvent* p_event) override;
  // Tells the 3D view which of its edges the visible side windows cover
  // (main_window_side_windows.cpp).
  void MajMargesVueCouvertes();
  bool estFenetreLaterale(QObject* p_objet) const;
  void dragEnterEvent(QDragEnterEvent* p_event) override;
  void dropEvent(QDropEvent* p_event) override;

private:
  // What only the window's own code calls or keeps: start-up readers, menu handlers,
  // the structure panel's splitter, the window's ratio and borders.
  void LireLigneDeCommande(const std::vector<std::string>& p_arguments);
  void AppliquerPlacement();
  void SauverPlacement();
  void TBXItemSaveWebPresentationClick();
  void TBXItemPrintOutClick() {}
  void TBXSubmenuItemProjectSelectedPopup();
  // The file name, without its folder, of a loaded project; "" for an index out of range.
  std::string NomProjetCharge(int32_t p_indice) const;
  void TBXItemShowProjectDetailsClick();
  // Adds the element's node under p_parent (the tree's root for nullptr) and its
  // descendants'; true when the node or a descendant was expanded.
  bool AjouterNoeudStructure(t_element3D* p_element, QTreeWidgetItem* p_parent);
  // The splitter's filter on the whole application: deleted first by the destructor.
  QPointer<QObject> f_filtreSeparateur;
  int32_t f_largeurStructureDepart = 0, f_margeDroiteStructure = 0;
  // The panel's design width, its least width.
  static constexpr int32_t kLargeurMinStructure = 379;
  void TBXItemSleepModeClick();
  // The online page: the news with p_afficher, else the silent version check.
  void AfficherPageOnline(bool p_afficher);
  // The updater installed with the program; "" when there is none that may be started.
  std::string UpdaterInstalle() const;
  // Keeping the 3D view's ratio while the window is resized.
  void MesurerBordures();
  void AjusterTailleFenetre(int32_t p_largeur, int32_t p_hauteur);
  void SetRapportAspect(double p_rapport);
  void SurAspectVue3D(void* p_sender, double p_ratio);
  // A drag by p_bord (a WMSZ_ value) to p_rect: the rectangle the window takes.
  t_rectFenetre RedimensionnementParBord(int32_t p_bord, const t_rectFenetre& p_rect);
  void AppliquerFondProjet();
  void RechargerFond();
  double f_rapportAspect = 0.0;
  int32_t f_bordureLargeur = 0, f_bordureHauteur = 0;
  bool f_borduresMesurees = false;
  // The size difference between the client area and the 3D view, recorded at the first show.
  int32_t f_differenceLargeurVue = -1, f_differenceHauteurVue = -1;
  // The aspect ratio imposed on the window; -1 for none.
  double f_ratioFenetre = -1.0;
  QLabel* LabelDisplayedMessage = nullptr;

  // The table frees the 3D view window first: the pointer clears itself then.
  QPointer<TFormVisuSkeleton> f_visu;
  bool f_premierAffichage = true;
  // No placement was saved, or the window closed maximised: maximised once it first shows.
  bool f_maximiserAuPremierAffichage = false;
  // What "3D view settings" shows: the 3D view's configurations.
  QMenu* f_menuReglages3D = nullptr;
  bool f_modeAgentDisponible = false;

  void creerControles();
  // Measure tools (main_window_mesure.cpp).
  void creerPanneauMesure();
  // The materials panel's controls (main_window_materiaux.cpp).
  void creerPanneauMateriaux();
  void creerPanneauStructure();
  // The side windows' top and height follow the 3D view's options panel.
  int32_t hauteurPanneauOptions() const;
  int32_t hauteurLaterale() const;
  // A click on a mode link of the measure panel; false for another object.
  bool clicLienMesure(QObject* p_objet);
  bool mesure2DActive() const;
  // Vizad menus (main_window_vizad.cpp).
  bool choisirCouleur(TColor& pv_couleur);
  // The rig changed: invalidated, recomputed before the next drawing, display refreshed.
  void rigModifie();
  void creerBarreFichiers();
  void creerBarreVizad();
  void creerBarreDivers();
  void creerBarreDroite();
  void creerPanneauxLateraux();
  // Shows the sail-specification library's logo in the 3D view, when it has one.
  void afficherLogoBibliotheque();
  // What the document's flows ask of the user and tell the views (main_window_opening.cpp).
  void brancherDocument();
  // The close dialog about the open project's unsaved edits.
  t_documentProjet::t_reponseEnregistrement demanderEnregistrement();
  void viderAffichageAvantLecture();
  // The opened project shown: comment, boat, options, loaded-project menus, title, saved
  // view point and shadows.
  void afficherProjetMisEnPlace(bool p_ajoute);
  // The views follow the document's current sail.
  void voileCouranteAffichee(t_VoileSk* p_voile, bool p_garderPointDeVue);
  // Whether the new content joins the open project: the user's answer when the open
  // project has a rig; never in a polling batch process, where no one answers.
  bool ajouterAuProjetOuvert(const std::string& p_question, const std::string& p_boutonAjout);
  void afficherEchecLecture(int32_t p_resultat, const std::string& p_version, const std::string& p_fichier);
  // The commands and captions that show the loaded projects.
  void majMenusProjetsCharges();
  // Hands the adjustment window the current sail, its boat and the sail's index.
  void remettreAjustementSurVoileCourante();
  // What the sheet validation flow asks of this window and of the measurement windows
  // (either may be nil: the callbacks on it stay empty).
  t_hoteValidationPriseCotes hoteValidationPriseCotes(TFormGeometryBoatKwo* p_formBateau, TFormGeometry* p_formVoile);
  void appliquerOptionsProjet();
  void appliquerLogoEtFond();
  void afficherMessageEtNumero();
  void demanderTqvAssocie(const std::string& p_fichier);
  void importerDxfDepose(const std::string& p_fichier, int32_t p_rang, bool& pv_memesReglages,
                         t_parametresImportDxf& pv_parametres);
  std::string dossierInitial(const char* p_extension);
  // Where a save or an export dialog starts: the document's proposal (the project's
  // folder, else the projects folder, and its name with p_extension), else the folder of
  // dossierInitial.
  std::string departEnregistrement(const char* p_extension);
  void creerMinuteries();
  void brancherEvenementsLogiciel();
  void configurerMenusOuvrirEnregistrer();
  void installerHintCombos();
  void dockerFormVisu();
  void amenerPanneauxDevant();
  void majVisibiliteAvance();
  void dockerBarresGauche();
  void garderBarreDroite();
  QWidget* ressortBarreDroite = nullptr;
  std::string cleBarresOutils() const;
  void chargerBarresOutils();
  void sauverBarresOutils();
  QAction* item(QWidget* p_conteneur, const char* p_nom, const char* p_caption);
  QMenu* sousMenu(QToolBar* p_barre, const char* p_nom, const char* p_caption);
  QMenu* sousMenu(QMenu* p_parent, const char* p_nom, const char* p_caption);

  // ---- Batch mode and the 3D view captures (main_window_batch.cpp)
public:
  // Renders the 3D view into a picture of the view control's size, the measurement list
  // drawn over it when asked and shown, and puts that picture on the clipboard.
  QImage CopierVue3DDansPressePapiers(bool p_avecMesures);
  // The view framed on the current sail, drawn on the key colour, cropped and written as a
  // GIF with a transparent background: p_nom with the extension ".gif", in the batch folder.
  void EnregistrerCaptureGIF(const std::string& p_nom);
  // The batch folder: f_dossierBatch when set, else the setting "Batch\Folder" of the
  // viewer's key, else a private folder of the user (DossierBatchParDefaut).
  std::string DossierBatch() const;
  std::string f_dossierBatch;

private:
  void attendreRenduCapture();
  // The view framed and drawn as EnregistrerCaptureGIF writes it, put back afterwards:
  // the GIF file's bytes.
  std::vector<uint8_t> captureGIF();
  // The ratio kept after a resize from p_ancienne to p_nouvelle (main_window_services.cpp).
  void redimensionnerAuRapport(const QSize& p_ancienne, const QSize& p_nouvelle);
  bool f_redimensionnementEnCours = false;
};
