#pragma once
// The 3D view window: it hosts the view control, holds the boat and the current sail the
// main window sets, rebuilds the scene through one entry point and offers the "Options"
// menu of display switches, view points, configurations and tools. Every menu action is a
// plain method, so tests drive the window without showing it.

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "view3d/opengl_control.h"
#include "view3d/visu_section_interface.h"

class QAction;
class QCursor;
class QIcon;
class QActionGroup;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSlider;
class t_interfaceToolTipGauge;
class QStatusBar;
class QTimer;
class QToolBar;
class QWidget;
class TOpenGLWidgetHost;
class TVisionneuse3D;
class t_bateau;
class t_VoileSk;
class t_element3D;
class t_elt3d_complexe;
class t_polygone_3d;
class t_liste_polygone_3d;
class t_liste_indice;
class t_listeVisuViewPoint;
class t_Camera;
class t_peripheriqueSouris3D;
class t_capteurSouris3D;
struct t_entreeSouris3D;
struct t_visuViewPoint;
struct TPoint;
class t_listeConfigVisu;
struct t_configVisu;
struct t_configRecord;
struct t_Bitmap32;
class t_imageGif;

// The free view remembered while a camera is followed.
struct t_vueLibreMemorisee {
  bool memorisee = false;
  t_modeProjection modeProjection = MPPerspective;
  double anglePerspectiveY = 45;
  double largeurChampOrtho = 10;
  int32_t largeurVue = 800;
  int32_t hauteurVue = 600;
};

using t_OnRatioChange = std::function<void(void* p_sender, double p_ratio)>;
using t_OnNotifyVisu = std::function<void(void* p_sender)>;

// The largest width and height of the window, and the range typed sizes must fall in.
inline constexpr int32_t kTailleMaxFenetreVisu = 10000;

class TFormVisuSkeleton : public QMainWindow {
public:
  // p_hoteOpenGL: the view draws in an on-screen GL widget; without it (tests, batch) the
  // control stays headless and its paint requests are only counted.
  explicit TFormVisuSkeleton(bool p_hoteOpenGL = true, QWidget* p_parent = nullptr);
  // Writes the settings (FormDestroy) when that has not been done.
  ~TFormVisuSkeleton() override;

  // ---- Interface
  // Empties the scene and fills it again, then repaints; during a hold, empties it and
  // leaves the filling and the paint to the release.
  void ReconstruireScene();
  // ---- Deferred refresh
  // Nested holds. While one is on, rebuilds and repaints asked of the view are merged; the
  // last release rebuilds once if asked, then asks for one paint if one was asked and the
  // window is shown (a paint later on screen, at once headless).
  enum class t_reprise {
    peindre,
    // The caller draws the picture itself: the rebuild, no paint.
    sansPeindre,
    // The view shows nobody (batch): a rebuild asked waits for the next paint or showing.
    differer
  };
  void SuspendreRafraichissement();
  void ReprendreRafraichissement(t_reprise p_reprise = t_reprise::peindre);
  bool RafraichissementSuspendu() const { return f_suspensionsRafraichissement > 0; }
  // A rebuild noted by the hold, done now; the hold stays on.
  void ReconstruireSiDemande();
  // Scene fillings since the window was made.
  int32_t NbReconstructions() const { return f_nbReconstructions; }
  t_bateau* GetBateau() const { return f_bateau; }
  // Also hands the boat's sails to the sections window.
  void SetBateau(t_bateau* p_bateau);
  t_VoileSk* GetVoileSk() const { return f_voileSk; }
  void SetVoileSk(t_VoileSk* p_voile);
  void AppliquerVuePredefinie(int32_t p_type, int32_t p_mode);
  bool RemplirPanneauMRules();
  void AppliquerConfigView3D();
  void InitMesure(int32_t p_mode);
  void SetTabletMode(bool p_actif);
  bool GetTabletMode() const;
  void ChargerConfigsVisu();
  void RemplirMenuConfigurations();
  void RemplirMenuViewPoints();
  t_configVisu GetConfigVisu() const;
  void SetConfigVisu(const t_configVisu& p_config);
  void RafraichirVisuSection(bool p_toutRafraichir, bool p_ouvrirParametres);
  void RechargerFondDegrade();
  void ChargerImageFond();
  void AnnulerImageFond();
  void TBXItemShowHideMRulesClick(void* p_sender);
  void TBXItemShowQuickBarClick(void* p_sender);
  // The view area: client width, and client height less the status bar. Sizes outside
  // 1..10000 are ignored.
  void SetTailleVue(int32_t p_largeur, int32_t p_hauteur);
  void GetTailleVue(int32_t& pv_largeur, int32_t& pv_hauteur) const;
  void SetRatioFenetre(void* p_sender, double p_ratio);
  void SetTailleClientRatio(void* p_sender, int32_t p_largeur, int32_t p_hauteur);
  // The saved placement moved onto the first monitor when its centre lies on none.
  void VerifierPlacement();
  // Frames the current sail, or the rig, or the origin when there is neither.
  void CadrerVue(bool p_autreCote, bool p_cadrerRig);
  void CadrerVoileVueLaterale();
  void PasModeVeille();
  void TournerVueVerticale(double p_angle);

  // ---- Window events as plain methods
  // Showing: background, panel-check scale, and the rebuild when one is pending.
  void FormShow();
  // Closing: the settings are written back in order; runs once.
  void FormDestroy();
  void FormActivate();
  void FormDeactivate();
  // A key press; every key but "+" and "-" goes to the main window.
  void FormKeyPress(char32_t p_key);
  // A dropped file list, handed to the main window.
  void DeposerFichiers(const std::vector<std::string>& p_fichiers);
  // The mouse was released in the view.
  void SourisRelacheeVue();

  // ---- Menu actions
  void SwitchClick(QAction* p_item);
  void TBXItemTapeSpreadingClick();
  void TBXItemTapeSpreadingParamClick();
  void TBXItemShowCoordinatesPanelClick();
  void TBXItemZoomPanelClick();
  void TBXItemRatio43Click();
  void TBXItemRatioCustomClick();
  void TBXItemRatioBitmapClick();
  void TBXItemSetWidthHeightClick();
  void TBXSubmenuWindowRatioPopup();
  void TBXSubmenuProjectionPopup();
  void TBXSubmenuViewModePopup();
  void TBXItemViewModeClick(QAction* p_item);
  void TimerToolTipGaugeTimer();
  void TimerMRulesFileNotFoundTimer();
  void TimerDebugMessageTimer();
  void TimerConfirmationLoadBackgroundTimer();

  // ---- Layout helpers
  void PlacerQuickBar();
  // The "Options" button at the top right of a view of the given width.
  void PlacerPanneauOptions(int32_t p_largeurVue);
  int32_t LargeurPanneauOptions() const;
  // Shows the camera toolbar when the scene holds a camera.
  void MajQuickCam();
  void MajAvertissementVoileMasquee();
  // Stacks the visible warnings under the quick bar.
  void PlacerAvertissements();
  void PlacerPanneauCheck();
  void PlacerControles();
  int32_t HauteurBarreEtat() const;

  // ---- Scene assembly (visu_skeleton_scene_assemblage.cpp, visu_mesures.cpp)
  void ConstruireScene();
  // Reloads the reference-scale model from the settings; no model when the file is
  // missing or unreadable.
  virtual void ChargerModeleEchelle();
  void AjouterVoileAScene(t_VoileSk* p_voile, bool p_voileCourante, t_elt3d_complexe& p_conteneur);
  // Moves the container's elements under the parent of the sail geometry's copy in the
  // scene, or to the scene root when that copy is not there.
  void RattacherVoileAuRig(t_VoileSk* p_voile, t_elt3d_complexe& p_scene,
                           std::unique_ptr<t_elt3d_complexe> p_conteneur);
  void AjouterRigAScene();
  void AjouterReferencesAScene();
  void AjouterMesureAScene();
  // A "Parameters" item of the mould control: the sections window in that mode, shown.
  void ParametresVisuSectionClick(t_modeVisuSection p_mode);
  // Set by the main window; not owned.
  t_interfaceVisuSection* f_visuSection = nullptr;
  // The string-scripts window once opened from this window; not owned, cleared when it goes.
  QPointer<QWidget> FormShowHideStringScripts;
  // Shows the string-scripts window (created on first use) for this window's sail.
  void OuvrirFenetreScriptsFibres();

  // ---- Picking and mouse feedback (visu_skeleton_selection.cpp)
  void Visionneuse3DMouseDown(TOpenGLControl* p_sender, TMouseButton p_bouton, TShiftState p_shift,
                              int32_t x, int32_t y);
  void Visionneuse3DMouseMove(TOpenGLControl* p_sender, TShiftState p_shift, int32_t x, int32_t y);
  // Hands the view's selection to the main window: one element, or the ambiguity menu.
  void Visionneuse3DMouseUp(TOpenGLControl* p_sender, TMouseButton p_bouton, TShiftState p_shift,
                            int32_t x, int32_t y);
  // Panels 0 to 2 and the view's cursor for the mouse at (x, y).
  void MajBarreEtat(int32_t x, int32_t y);
  // The magnifier around (x, y), when its panel is shown.
  void MajLoupe(int32_t x, int32_t y);
  // An item or sub-item of the ambiguity menu was clicked.
  void ActionAmbiguite(QAction* p_item);
  // The element's picture in TBImageListRig; -1 for none.
  static int32_t IconeAmbiguite(const t_element3D& p_element);
  // The picture at that index of TBImageListRig; a null icon outside it.
  static QIcon IconeListeRig(int32_t p_indice);
  // The view's cursor: 0 the arrow, else 1030 or 1031.
  int32_t CurseurVue() const { return f_curseurVue; }
  bool f_clicEnAttente = false;
  TShiftState f_shiftEnfonce = 0;
  int32_t f_xEnfonce = 0, f_yEnfonce = 0, f_xDernier = -1, f_yDernier = -1;
  int32_t f_xMenuAmbiguite = 0, f_yMenuAmbiguite = 0;  // screen position of the last pop-up
  int32_t f_curseurVue = 1030;

  // ---- View points, cameras and coordinates (visu_skeleton_vues.cpp)
  t_visuViewPoint CalculerViewPointVoile(int32_t p_type, int32_t p_mode);
  t_visuViewPoint CalculerViewPointScene(int32_t p_type);
  using t_RappelPasVue = std::function<void()>;
  // p_nbPas <= 0: from the settings. A move already running ignores the request.
  void DeplacerVueProgressivement(const t_viewPoint& p_cible, int32_t p_nbPas, const t_RappelPasVue& p_rappel);
  bool DeplacementEnCours() const { return f_deplacementEnCours; }
  void VoirParCamera(t_Camera* p_camera);
  void QuitterCamera();
  void MajVueCamera();
  void SynchroniserCamera();
  void TBXSubmenuSelectCameraPopup();
  // An item of "Select camera": "No cam." or a camera's identifier.
  void SelectCameraClick(const std::string& p_caption);
  void ViewPointClick(int32_t p_indice);
  void TBXSubmenuCoordinatesPopup();
  // "Eye" 0, "Target" 1, "Up dir." 2, "Camera angle" 3, "Orthographic field of view width" 4.
  void CoordonneeClick(int32_t p_quoi);
  // The five captions of "Coordinates".
  std::array<std::string, 5> TextesCoordonnees();
  void MajPanneauCoordonnees();
  // The three-coordinate entry: which vector (0 eye, 1 target, 2 up); false when cancelled.
  // Tests replace it; by default a modal dialog.
  std::function<bool(int32_t p_quel, t_vect3& pv_vecteur)> f_saisieVecteur;
  bool f_deplacementEnCours = false;

  // ---- Navigation input (visu_skeleton_navigation.cpp)
  // Wheel handlers; the mouse position is in screen coordinates.
  void FormMouseWheel(TShiftState p_shift, int32_t p_wheelDelta, TPoint p_mousePos, bool& pv_handled);
  void FormMouseWheelDown(TShiftState p_shift, TPoint p_mousePos, bool& pv_handled);
  void FormMouseWheelUp(TShiftState p_shift, TPoint p_mousePos, bool& pv_handled);
  // p_point in view coordinates, p_angle in radians.
  void TournerAutourAxe(bool p_rayonSouris, TPoint p_point, double p_angle);
  // "+" and "-": false for any other key.
  bool ToucheNavigation(char32_t p_key);
  // One gesture event: id 259 zoom, 260 pan, 261 rotate; location in view coordinates,
  // finger distance in pixels, angle in radians. False when not handled.
  bool GesteVue(int32_t p_geste, bool p_debut, TPoint p_position, double p_distance, double p_angle);
  void ImageRotateClick();
  void ImagePanClick();
  // The pictures of ImageListRotatePan on the two buttons.
  void DessinerBoutonsPanRotate();
  int32_t f_imageBoutonRotate = 2, f_imageBoutonPan = 1;
  int32_t f_gesteX = 0, f_gesteY = 0;
  double f_gesteDistance = 0, f_gesteAngle = 0;
  void ConnecterSouris3D();
  void DeconnecterSouris3D();
  void SurEntreeSouris3D(const t_entreeSouris3D& p_entree);
  // After a move: a followed camera, the status bar and the coordinates strip.
  void ApresMouvementVue();
  // Pan, pinch and its rotation on PanelGesture go to GesteVue.
  void InstallerGestes();

  // ---- Measurement-rules panel and panel check (visu_skeleton_mrules.cpp,
  // visu_skeleton_controle_panneaux.cpp)
  void MajVisibilitePanneauMRules();
  void MajSeuilControlePanneaux();
  // The unit label of the panel-check scale (each rebuild).
  void MajUniteControlePanneaux();
  // A press on the list at that screen position, and its release.
  void ListBoxGaugeVSMouseDown(int32_t p_xEcran, int32_t p_yEcran);
  void ListBoxGaugeVSMouseUp();
  // "Edit measurement rules" of the label's pop-up menu.
  void TBXItemEditMRulesClick();
  // The "Measurement rules file(s) not found:" notice, hidden again by its timer.
  void AfficherMRulesFichierNonTrouve(const std::string& p_fichiers);
  // The logo at the top left, the rules panel moved below it; an incomplete bitmap changes
  // nothing.
  void AfficherLogo(const t_Bitmap32& p_logo);
  // The text colour of a line: -1 for the list's font colour, else a colour value.
  int32_t CouleurTexteMRules(int32_t p_ligne) const;
  static constexpr int32_t kCouleurRegleHorsBornes = 255, kCouleurRegleDansBornes = 32768,
                           kCouleurFondRegleSelectionnee = 16444360;
  // The floating rules window; set by the main window, not owned.
  t_interfaceToolTipGauge* f_toolTipGauge = nullptr;
  QListWidget* f_listeToolTipGauge = nullptr;  // the list pressed last
  QSlider* JvTrackBarMaxDistThreshold = nullptr;
  QLabel *ImageColorMap = nullptr, *LabelValueDistThreshold = nullptr, *LabelMax = nullptr,
         *LabelMiddle = nullptr, *LabelMin = nullptr, *LabelUnitDistThreshold = nullptr;
  QAction* TBXItemEditMRules = nullptr;
  // Children, images and handlers of both panels (creation).
  void creerPanneauxMRulesEtCheck();
  void creerPanneauControlePanneaux();

  // ---- Screenshots and screenshot series (visu_skeleton_captures.cpp)
  // The smallest rotation step of a turning series, degrees: a smaller one never ends.
  static constexpr float kPasRotationCaptureMin = 0.1f;
  // Mode 0 one picture, 1 a full turn about the vertical axis, 2 the options window's
  // view points. Returns the frame count; a second series during one is refused (0).
  int32_t SaveScreenShots(const std::string& p_filename, const std::string& p_ext, bool p_setSize,
                          int32_t p_width, int32_t p_height, uint8_t p_red, uint8_t p_green, uint8_t p_blue,
                          float p_rotationStep, int32_t p_duration, int32_t p_framesPerSwitch, int32_t p_mode,
                          bool p_jpg, bool p_gif, bool p_animatedGif, int32_t p_jpegQuality,
                          int32_t& pv_frameCount, int32_t& pv_viewWidth, int32_t& pv_viewHeight,
                          bool& pv_singleDone);
  // Writes frame p_n; false when a file could not be written (the message is shown).
  bool SauverCapture(int32_t p_n, const std::string& p_filename, const std::string& p_ext, int32_t p_jpegQuality,
                     bool p_gif, bool p_jpg, int32_t p_mode, int32_t p_delay, t_imageGif* p_animatedGif);
  static void AjouterImageGIF(t_imageGif& p_gif, const t_Bitmap32& p_image, bool p_transparent, int32_t p_delay);
  // The settling pauses before the first frame (milliseconds); tests replace them.
  std::function<void(int32_t p_ms)> f_pauseCapture;
  bool CaptureEnCours() const { return f_captureEnCours; }
  bool f_captureEnCours = false;
  bool f_reconstructionDifferee = false;  // a rebuild asked during a series
  // How the main window docks the window; a series undocks it for its frames.
  TAlign Align = alNone;

  TVisionneuse3D& Visionneuse3DSkeleton() { return *f_visionneuse; }
  // The cursors loaded at set-up: 1030 the crosshair, 1031 its large form; nullptr for
  // another number or a cursor that did not load.
  const QCursor* CurseurVisu(int32_t p_numero) const;

  // ---- Fields
  t_bateau* f_bateau = nullptr;
  t_VoileSk* f_voileSk = nullptr;
  bool f_sceneAReconstruire = true;
  bool f_MRulesMasquees = true;
  bool f_sansCadrage = false;
  std::unique_ptr<t_listeVisuViewPoint> f_listeViewPoints;
  int32_t f_indiceViewPointCourant = -1;
  int32_t f_indiceViewPointMenu = -1;
  std::unique_ptr<t_listeConfigVisu> f_listeConfigsVisu;
  int32_t f_indiceConfigCourante = -1;
  int32_t f_indiceConfigMenu = -1;
  std::unique_ptr<t_polygone_3d> f_pointsMesure1, f_pointsMesure2;
  std::unique_ptr<t_liste_polygone_3d> f_polylignesMesure;
  int32_t f_modeMesure = 0;
  t_elt3d_complexe* f_rigAffiche = nullptr;  // owned by the scene
  std::unique_ptr<t_elt3d_complexe> f_modeleEchelle;
  std::string f_cameraSuivie;
  std::array<t_vect3, 2> f_rayonClic{}, f_rayonSouris{};
  float f_facteurEclatementTapes = 1.0f;
  bool f_eclatementTapes = false;
  int32_t f_seuilDistanceMm = 15;
  std::vector<std::string> f_avertissementsMRules;
  std::unique_ptr<t_liste_indice> f_etatsMRules;
  std::vector<t_element3D*> f_candidatsAmbiguite, f_elementsCliques;  // elements not owned
  bool f_menuAmbiguiteLimite = false;
  int32_t f_hauteurItemGauge = 13;  // item height of the measurement-rules list
  bool f_gesteRotation = true;
  t_vueLibreMemorisee f_vueLibreMemorisee;
  bool f_desactivee = true;
  std::unique_ptr<t_peripheriqueSouris3D> f_device3D;
  t_capteurSouris3D* f_sensor3D = nullptr;  // owned by the device
  t_OnRatioChange f_OnRatioChange;
  TMouseEvent f_OnMouseUpVue;
  TMouseMoveEvent f_OnMouseMoveVue;
  t_OnNotifyVisu f_OnConfirmerMesures, f_OnReajusterMesures;

  // ---- Controls
  QWidget* PanelGesture = nullptr;
  TOpenGLWidgetHost* HoteVisionneuse = nullptr;
  QWidget* TBXAlignmentPanelPanRotate = nullptr;
  QLabel* ImageRotate = nullptr;
  QLabel* ImagePan = nullptr;
  QStatusBar* StatusBarVisuSkeleton = nullptr;
  std::array<QLabel*, 3> PanneauxStatusBar{};
  QWidget* TBXAlignmentPanelOptions = nullptr;
  QToolBar* TBXToolbarOptions = nullptr;
  QWidget* TBXAlignmentPanelQuickBar = nullptr;
  QToolBar* TBXToolbarQuick = nullptr;
  QToolBar* TBXToolbarQuickCam = nullptr;
  QWidget* EspaceQuickCam1 = nullptr;
  QWidget* EspaceQuickCam2 = nullptr;
  QWidget* TBXAlignmentPanelMRules = nullptr;
  QLabel* TBXLabelMRules = nullptr;
  QListWidget* ListBoxGaugeVS = nullptr;
  QWidget* PanelCheckPanels = nullptr;
  QWidget* PanelViewPointCoordinates = nullptr;
  QLabel* LabelViewPointCoordinates = nullptr;
  QWidget* TBXAlignmentPanelZoom = nullptr;
  QLabel* ImageZoom = nullptr;
  QWidget* PanelWarningYarnScriptHidden = nullptr;
  QWidget* PanelWarningSailEdgeMeasurements = nullptr;
  QPushButton* BoutonConfirmerMesures = nullptr;
  QPushButton* BoutonReajusterMesures = nullptr;
  QWidget* PanelWarningActiveSailIsNotVisible = nullptr;
  QWidget* TBXAlignmentPanelMRulesFileNotFound = nullptr;
  QLabel* LabelMRulesFileNotFound = nullptr;
  QWidget* PanelDebugMessage = nullptr;
  QWidget* PanelConfirmationLoadBackground = nullptr;
  QPushButton* BoutonAnnulerFond = nullptr;
  QWidget* PanelQFSI = nullptr;
  QWidget* TBXAlignmentPanelLogo = nullptr;
  QLabel* ImageLogo = nullptr;
  QMenu* TBXPopupMenuAmbiguite = nullptr;
  QMenu* TBXPopupMenuMRules = nullptr;
  QMenu* PopupMenuOptions = nullptr;
  QWidget* TBXToolWindowShortcut = nullptr;
  std::array<QToolBar*, 7> ToolbarsShortcut{};

  QTimer* TimerToolTipGauge = nullptr;
  QTimer* TimerMRulesFileNotFound = nullptr;
  QTimer* TimerDebugMessage = nullptr;
  QTimer* TimerConfirmationLoadBackground = nullptr;

  // ---- The "   Options" menu
  QMenu* TBXSubmenuOptions = nullptr;
  QMenu* TBXSubmenuViewPoint = nullptr;
  QAction *TBXItemSideView = nullptr, *TBXItemLeech = nullptr, *TBXItemLuff = nullptr,
          *TBXItemBottom = nullptr, *TBXItemTop = nullptr;
  QMenu* TBXSubmenuCoordinates = nullptr;
  QAction *TBXItemCoordEye = nullptr, *TBXItemCoordTarget = nullptr, *TBXItemCoordUp = nullptr,
          *TBXItemCoordAngle = nullptr, *TBXItemCoordOrthoWidth = nullptr,
          *TBXItemShowCoordinatesPanel = nullptr;
  QMenu* TBXSubmenuSelectCamera = nullptr;
  QAction* TBXItemSaveViewPoint = nullptr;
  QMenu* TBXSubmenuViewPoints = nullptr;
  QMenu* TBXSubmenuOptionsViewPoint = nullptr;
  QMenu* TBXSubmenuViewMode = nullptr;
  QAction *TBXItemMoveEye = nullptr, *TBXItemRotateView = nullptr;
  QMenu* TBXSubmenuWindowRatio = nullptr;
  QAction *TBXItemRatio43 = nullptr, *TBXItemRatioCustom = nullptr, *TBXItemRatioBitmap = nullptr,
          *TBXItemSetWidthHeight = nullptr;
  QMenu* TBXSubmenuProjection = nullptr;
  QAction *TBXItemPerspective = nullptr, *TBXItemOrthographic = nullptr;
  QMenu* TBXSubmenuDrawingOptions = nullptr;
  QAction *TBXItemVolume = nullptr, *TBXItem3DOutline = nullptr, *TBXItemMailles = nullptr,
          *TBXItemNet = nullptr, *TBXItemTransparency = nullptr, *TBXItemDepthTest = nullptr,
          *TBXItemAdaptativeDT = nullptr, *TBXItemDrawTwice = nullptr, *TBXItemRigOrder = nullptr,
          *TBXItemNodesIDs = nullptr, *TBXItemFacesIDs = nullptr, *TBXItemColorMaterial = nullptr,
          *TBXItemProjectOnMould = nullptr, *TBXItemNormales = nullptr,
          *TBXItemSailAsImage = nullptr;
  QMenu* TBXSubmenuLighting = nullptr;
  QAction *TBXItemPhong = nullptr, *TBXItemBlinnPhong = nullptr;
  QMenu* TBXSubmenuControls = nullptr;
  QAction *TBXItemTrihedron = nullptr, *TBXItemAxis = nullptr, *TBXItemRefPlan = nullptr,
          *TBXItemRefScale = nullptr, *TBXItemZoomPanel = nullptr;
  QMenu* TBXSubmenuVizad = nullptr;
  QAction *TBXItemChords = nullptr, *TBXItemSkeleton = nullptr, *TBXItemOutline = nullptr,
          *TBXItemMould = nullptr, *TBXItemMouldPanels = nullptr, *TBXItemBattens = nullptr,
          *TBXItemSeams = nullptr, *TBXItemPanels = nullptr;
  QMenu* TBXSubmenuPanels = nullptr;
  QAction *TBXItemWithOutlines = nullptr, *TBXItemPatches = nullptr;
  QMenu* TBXSubmenuYarns = nullptr;
  QAction *TBXItemDisplayHideScripts = nullptr, *TBXItemDisplayYarnPasses = nullptr,
          *TBXItemDisplayYarns = nullptr, *TBXItemDrawAllBlack = nullptr;
  QMenu* TBXSubmenuTapeSpreading = nullptr;
  QAction *TBXItemTapeSpreadingParam = nullptr, *TBXItemYarns = nullptr, *TBXItemDetails = nullptr,
          *TBXItemMast = nullptr, *TBXItemSocket = nullptr, *TBXItemCamLine = nullptr,
          *TBXItemMiscControls = nullptr;
  QMenu* TBXSubmenuMouldControl = nullptr;
  QMenu *TBXSubmenuVerticals = nullptr, *TBXSubmenuSections = nullptr,
        *TBXSubmenuCurvaturesPolars = nullptr, *TBXSubmenuCurvaturesColours = nullptr;
  QMenu* TBXSubmenuPanelControl = nullptr;
  QAction* TBXItemPanelCheck = nullptr;
  QAction *TBXItemAllVizad = nullptr, *TBXItemBoatMast = nullptr, *TBXItemSaveConfig = nullptr;
  QMenu* TBXSubmenuConfigurations = nullptr;
  QMenu* TBXSubmenuOptionsConfig = nullptr;
  QAction *TBXItemQuickConfigMenu = nullptr, *TBXItemMRules = nullptr,
          *TBXSeparatorDebug = nullptr, *TBXItemDebugOpenGL = nullptr;

  // The forty display switches in the order of a display configuration's flags.
  std::array<QAction*, 40> SwitchesConfig() const;

protected:
  // Fills the emptied scene (ConstruireScene). It sets f_voileCouranteDessinee when it
  // draws the current sail.
  virtual void AssemblerScene();
  bool f_voileCouranteDessinee = false;

  void showEvent(QShowEvent* p_event) override;
  void resizeEvent(QResizeEvent* p_event) override;
  void changeEvent(QEvent* p_event) override;
  void keyPressEvent(QKeyEvent* p_event) override;
  void dragEnterEvent(QDragEnterEvent* p_event) override;
  void dropEvent(QDropEvent* p_event) override;

private:
  std::unique_ptr<TVisionneuse3D> f_visionneuse;
  // The filters on the children, deleted before them.
  QObject* f_filtreMRules = nullptr;
  QObject* f_filtreGestes = nullptr;
  QObject* f_filtreSeuilControle = nullptr;
  std::unique_ptr<QCursor> f_curseurCroix, f_curseurCroixLarge;
  bool f_fermee = false;
  bool f_synchroProjection = false;  // the projection checks follow the view, nothing applied
  QActionGroup* f_groupeYarns = nullptr;
  QActionGroup* f_groupeProjection = nullptr;
  QActionGroup* f_groupeViewMode = nullptr;
  QActionGroup* f_groupeViewPoints = nullptr;
  QActionGroup* f_groupeConfigs = nullptr;

  void creerControles();
  void creerMenuOptions();
  void initialiserVisionneuse();
  void FormCreate();
  void chargerCurseurs();
  void cocherDesign();
  void masquerDesign();
  void brancherSwitches();
  QAction* item(QMenu* p_menu, const char* p_nom, const char* p_caption, bool p_coche = false);
  QMenu* sousMenu(QMenu* p_parent, const char* p_nom, const char* p_caption);
  void appliquerPlacement();
  void chargerBarresOutils();
  void sauverBarresOutils();
  std::string cleBarresOutils() const;
  void rafraichirEtReconstruire();
  void invaliderVoileEtReconstruire();
  void afficherBarreRapide(bool p_visible);
  void brancherParametresSection();
  void suivreCamera();
  void majAvertissementScriptsFibres();

  int32_t f_suspensionsRafraichissement = 0;
  bool f_reconstructionSuspendue = false;     // a rebuild asked during the hold
  bool f_reconstructionAvantPeinture = false;  // a rebuild left for the next paint
  int32_t f_nbReconstructions = 0;
  void viderScene();
  void remplirScene();
};

// Holds the view's rebuilds and repaints for a scope (see SuspendreRafraichissement); no
// view, no hold. Liberer releases before the end of the scope and may raise; the
// destructor releases when that was not done and never raises.
class t_rafraichissementDiffere {
public:
  explicit t_rafraichissementDiffere(TFormVisuSkeleton* p_visu);
  ~t_rafraichissementDiffere();
  void Liberer(TFormVisuSkeleton::t_reprise p_reprise = TFormVisuSkeleton::t_reprise::peindre);
  t_rafraichissementDiffere(const t_rafraichissementDiffere&) = delete;
  t_rafraichissementDiffere& operator=(const t_rafraichissementDiffere&) = delete;

private:
  QPointer<TFormVisuSkeleton> f_visu;
};

// The settings record of the software object.
t_configRecord& ConfigVisu3D();
