#pragma once
// The "Before / After broadseaming" window: holds the broadseaming parameters the sails
// compute their flat plans with (edited, stored in the settings and written into every
// sail of the boat by "Apply"), keeps a cache of each sail's seams that carry a dart, draws
// the edge curves before or after broadseaming, exports the broadseam values to CSV,
// prints and takes screenshots. Every handler is a plain method, so tests and the report
// drive the window without showing it.

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "platform/system_colors.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QFrame;
class QGroupBox;
class QImage;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QRadioButton;
class QRect;
class QSlider;
class QTabBar;
class QToolBar;
class QToolButton;
class TBitmap32;
class TGraphicEditor32;
class t_Spline;
class t_VoileSk;
class t_arbre_zones;
class t_liste_vect2;
class t_couture;
class t_liste_polygone_2d;
class t_liste_voiles;
class t_polygone_2d;
struct t_configRecord_BroadseamsWindow;
struct t_GraphicElement;

class TFormVoileAPlat : public QMainWindow {
public:
  // Edge kinds of the edge-curve views.
  enum t_typeBord : int32_t { BordGuindant = 0, BordTetiere = 1, BordChute = 2, BordBordure = 3, BordMiter = 4 };
  static constexpr int32_t kLargeurMin = 430;
  // Points of the smoothed edge curves.
  static constexpr int32_t kNbPointsCourbeLissee = 1000;
  // Intermediate positions of the exported curves.
  static constexpr int32_t kNbValeursIntermediaires = 7;
  static constexpr const char* kCaption = "Before / After broadseaming";
  static constexpr const char* kTitreImpression = "Trimora - Broadseaming";
  static constexpr const char* kTexteAvertissementReprises =
      "Warning! \r\nSeams take-ups are not taken into account in the calculation of the luff and leech after "
      "broadseaming!";

  explicit TFormVoileAPlat(QWidget* p_parent = nullptr);
  ~TFormVoileAPlat() override;

  // ---- Model
  bool f_invalide = true;
  t_VoileSk* f_voileSk = nullptr;           // not owned
  t_liste_voiles* f_listeVoileSk = nullptr;  // not owned
  bool f_interfaceConnected = false;
  int32_t f_idediteurSelect = -1;
  int32_t f_idPinceSelected = -1;
  std::unique_ptr<t_liste_polygone_2d> f_liste_polyTempProjection;
  std::unique_ptr<t_liste_polygone_2d> f_liste_polyTempContour;
  bool f_ElementsPretsPourAffichage = false;
  // Seam cache, one entry per sail of the list; the seams and splines belong to the zone trees.
  std::vector<std::vector<t_couture*>> f_listeCouturesReellesPourToutesVoiles;
  std::vector<std::vector<t_Spline*>> f_listePincesReellesPourToutesVoiles;
  std::vector<std::vector<t_Spline*>> f_listePincesAvantReellesPourToutesVoiles;
  std::vector<std::vector<t_Spline*>> f_listePincesApresReellesPourToutesVoiles;
  std::unique_ptr<TBitmap32> f_Bitmap32Croix, f_Bitmap32FlecheHaut, f_Bitmap32FlecheGauche;
  std::function<void(int32_t p_tag)> OnSelectedProfileChanged;

  // ---- Hooks: the dialogs (Qt's unless a test installs its own)
  // The save dialog; true with the chosen file.
  std::function<bool(const std::string& p_titre, const std::string& p_filtre, const std::string& p_ext,
                     const std::string& p_dossier, std::string& pv_fichier)>
      f_choisirFichierEnregistrement;
  // The print dialog on the printer; true when confirmed.
  std::function<bool(class QPrinter& p_imprimante)> f_confirmerImpression;
  // The clock of the screenshot names (days since 1899-12-30); Now() unless set.
  std::function<double()> f_maintenant;

  // ---- Interface
  void InitAfterCreate();
  t_VoileSk* voileSk() const { return f_voileSk; }
  void SetvoileSk(t_VoileSk* p_voile);
  t_liste_voiles* listeVoileSk() const { return f_listeVoileSk; }
  void SetlisteVoileSk(t_liste_voiles* p_liste);
  bool invalide() const { return f_invalide; }
  void MAJ();
  void TBXItemModifyParamsClick();
  void AppliquerParametres(t_VoileSk* p_voile, bool p_lireEdits);
  void AppliquerParametresListeVoiles(t_liste_voiles* p_liste);
  void RafraichirVues();
  void PreparerCouturesReelles();
  // Before broadseaming: tab 0.
  bool EtatAvant() const;
  // Selects a tab without its change handler (the caller redraws).
  void ChoisirOnglet(int32_t p_index);
  bool LayoutVirtuel() const;
  // The current sail's index in the list, -1 when absent.
  int32_t IndiceVoileCourante() const;

  // ---- Handlers
  void ApplyEditKeyPress(char32_t& pv_touche);
  void TBXCheckBoxDisplayAllVizadClick();
  void UniteClick();
  void RadioGroupBeforeBroadseamingLayoutClick();
  void TabControlAfterBeforeChange();
  void OptionMAJClick();
  void CheckBoxBeforeBroadseamingReelEdgeDivisionAtEachSeamClick();
  void ComboBoxAdvancedChange();
  void CheckBoxDisplaySelectedBroadseamLengthsClick();
  void TBXItemAdvancedSettingsClick();
  void BitBtnShowAssemClick();
  void ImageWarningAfterBroadseamingClick();
  void PanelLeechLuff2Resize();
  void FormResize();
  // The window-level key rules (key preview); true when the key was swallowed.
  bool FormKeyPress(char32_t p_touche);
  // Wheel over the selected editor; true when handled. p_versLeBas: wheel down.
  bool FormMouseWheel(bool p_versLeBas, int32_t p_xGlobal, int32_t p_yGlobal);
  void PlacerPanneauLongueursCordes();
  // The reset mark of the details scale under position 50 of its track bar.
  void PlacerMarqueReset();

  // ---- Edge-curve views
  void DessinerBords();
  // The edge polygon smoothed (before broadseaming) or turned (after) into p_resultat, in
  // the turned frame of the kind.
  void CalculerCourbeBordLissee(const t_polygone_2d& p_poly, const t_liste_polygone_2d* p_listeCreux, int32_t p_type,
                                int32_t p_nbPoints, bool p_virtuel, bool p_avant, t_polygone_2d& p_resultat);
  void DessinerCourbeBord(TGraphicEditor32& p_editeur, t_liste_polygone_2d* p_listeCreux, t_polygone_2d* p_poly,
                          const t_vect2& p_ref, int32_t p_type);
  // Frees the point lists the window made (Tag1 0 or more, or all of them) and empties the editor.
  void ViderEditeur(TGraphicEditor32& p_editeur, bool p_tousLesPoints);
  // The labels of the three columns for the current sail and state.
  void TextesColonnes(std::string& pv_chute, std::string& pv_miter, std::string& pv_guindant) const;

  // ---- Export, printing and screenshots
  std::vector<double> ValeursExportCourbeBord(t_VoileSk& p_voile, int32_t p_type, bool p_avant, bool p_virtuel,
                                              bool p_negatif) const;
  std::vector<double> ValeursExportPince(t_Spline& p_pince, t_couture& p_couture, t_VoileSk& p_voile,
                                         int32_t p_indice, int32_t p_nb) const;
  // The CSV lines of the current sail (without line ends).
  std::vector<std::string> LignesExport();
  void TBXItemExportBroadseamValuesClick();
  void TBXItemPrintClick();
  void TBXItemScreenshotClipboardClick();
  void TBXItemScreenshotFileClick();
  // The screenshot file of a design file at a time: "<name>_yyyymmdd_hh-nn-ss.jpg".
  static std::string NomFichierCapture(const std::string& p_fichierDesign, double p_dateHeure);
  // The printed size of a bitmap on a page with a top margin.
  static void TailleImpressionAjustee(int32_t p_largeurBitmap, int32_t p_hauteurBitmap, int32_t p_largeurPage,
                                      int32_t p_hauteurPage, int32_t p_marge, double p_pourcentage,
                                      int32_t& pv_largeur, int32_t& pv_hauteur);
  void ImprimerBitmapAjuste(QPainter& p_peintre, int32_t p_largeurPage, int32_t p_hauteurPage, const QImage& p_image,
                            double p_pourcentage, int32_t p_marge);
  void DessinerBitmapImprimante(QPainter& p_peintre, const QRect& p_cible, const QImage& p_image);
  // The window's client area as a picture (also when it is not on screen).
  virtual QImage CaptureFenetre();

  // ---- Broadseam views (UnitFormVoileAPlat_pinces.cpp, UnitFormVoileAPlat_details.cpp)
  // One broadseam's values for the details view: relative camber c, maximum position d and
  // chord length Lc.
  struct t_valeurPince {
    double c = 0, d = 0, Lc = 0;
  };
  // Layout of the details view: intermediate positions, drawn chord length, vertical pitch.
  static constexpr int32_t kNbPositionsDetails = 7;
  static constexpr double kLongueurCordeDetails = 8;
  static constexpr double kPasVerticalDetails = 2;
  // Tag of the details view's bounds, maximum lines and verticals.
  static constexpr int32_t kTagLignesDetails = 99999;
  // Points of the smoothed vertical curve.
  static constexpr int32_t kNbPointsVerticale = 41;
  // Counts LireValeursPince calls (tests only).
  inline static int32_t s_compteurLireValeursPince = 0;

  // The broadseams, selected-broadseam, vertical representation, flat and details views.
  void DessinerVuesPinces();
  void DessinerVueProjection();
  // Mouse up in the broadseams view at pixel (p_x, p_y).
  void GraphicEditorProjectionMouseUp(int32_t p_x, int32_t p_y);
  void SignalerProfilSelectionne(int32_t p_tag);
  void DessinerPinceSelectionnee();
  // The vertical side of a mark's title in the selected-broadseam view.
  static void PlacerTitrePince(double p_y, double p_max, bool p_second, bool p_maximum, t_GraphicElement& pv_e);
  void DessinerVueVerticale();
  // (c, h) and (c × Lc, h) per seam, lowest first; false when the sail has no plan.
  bool ValeursVerticalesVirtuelles(t_VoileSk& p_voile, t_liste_vect2& pv_pourcent, t_liste_vect2& pv_longueur);
  bool ValeursVerticalesReelles(t_VoileSk& p_voile, int32_t p_indiceVoile, t_liste_vect2& pv_pourcent,
                                t_liste_vect2& pv_longueur);
  void DessinerValeursVerticalesAutreVoile(t_VoileSk& p_voile, const t_liste_vect2& p_pourcent,
                                           const t_liste_vect2& p_longueur);
  void DessinerValeursVerticales(const t_liste_vect2& p_pourcent, const t_liste_vect2& p_longueur);
  // The 41 points of a polar spline through the values, x scaled to at most 0.25 during the fit.
  static void LisserValeursVerticales(const t_liste_vect2& p_valeurs, t_liste_vect2& pv_resultat);
  void DessinerVueAuSol();
  void DessinerVueDetails();
  // Reads seam p_i's broadseam; the spline is nil when there is none.
  void LireValeursPince(t_arbre_zones* p_zone, int32_t p_i, const std::vector<t_couture*>& p_coutures,
                        const std::vector<t_Spline*>& p_splines, bool p_virtuel, t_Spline*& pv_spline,
                        bool& pv_inverse, double& pv_Lc, double& pv_c, double& pv_d);
  // Relative height of each seam on the sail (the mean of its luff and leech positions).
  static std::vector<double> CalculerHauteursCoutures(t_VoileSk* p_voile, const std::vector<t_couture*>& p_coutures,
                                                      int32_t p_m);
  std::vector<t_valeurPince> CollecterValeursPinces(t_VoileSk& p_voile, int32_t p_indiceVoile);
  // The maximum line of a sail as pv_ligne (added by the caller once the curves are drawn);
  // the seam heights go to pv_hauteurs.
  void DessinerLigneMaxPinces(t_VoileSk& p_voile, int32_t p_indiceVoile, bool p_courante,
                              const std::vector<t_valeurPince>& p_valeurs, std::vector<double>& pv_hauteurs,
                              t_GraphicElement& pv_ligne);
  void DessinerCourbesPinces(t_VoileSk& p_voile, int32_t p_indiceVoile, bool p_courante,
                             const std::vector<double>& p_hauteurs);
  // The depth scale k of the details view (for tests).
  double EchelleDetails() const { return f_echelleDetails; }

  // ---- Controls
  QDockWidget *DockLeechLuff = nullptr, *DockBroadseams = nullptr, *DockAPlat = nullptr, *DockDetails = nullptr,
              *DockVertical = nullptr;
  TGraphicEditor32 *GraphicEditorProjection = nullptr, *GraphicEditorOneBroadseam = nullptr,
                   *GraphicEditorLuff = nullptr, *GraphicEditorLeech = nullptr, *GraphicEditorMiter = nullptr,
                   *GraphicEditorFoot = nullptr, *GraphicEditorHead = nullptr, *GraphicEditorDetails = nullptr,
                   *GraphicEditorVerticalValues = nullptr, *GraphicEditorAPlat = nullptr;
  QWidget *PanelFenetres = nullptr, *PanelLeechLuff2 = nullptr, *TBXAlignmentPanelMiter = nullptr,
          *TBXAlignmentPanelLuff = nullptr, *TBXAlignmentPanelLeech = nullptr;
  QLabel *LabelLuff = nullptr, *LabelMiter = nullptr, *LabelLeech = nullptr, *LabelFoot = nullptr,
         *LabelHead = nullptr, *ImageWarningAfterBroadseaming = nullptr, *LabelUnit = nullptr,
         *LabelTotalBroadseam = nullptr, *LabelSeamLength = nullptr;
  QTabBar* TabControlAfterBefore = nullptr;
  QWidget* PanelParameters = nullptr;
  QLineEdit *EditBeforeBroadseamingPanelsNumber = nullptr, *EditEdgesDivisionCount = nullptr,
            *EditLeechPanelSize = nullptr, *EditLuffPanelSize = nullptr, *EditFootPanelSize = nullptr,
            *EditHeadPanelSize = nullptr;
  QRadioButton *TBXRadioButtonPercentage = nullptr, *TBXRadioButtonMillimeter = nullptr;
  QGroupBox* RadioGroupBeforeBroadseamingLayout = nullptr;
  QRadioButton *RadioLayoutVirtual = nullptr, *RadioLayoutReal = nullptr;
  QToolBar *TBXToolbarMoreDetails = nullptr, *TBXToolbarApply = nullptr;
  QAction *TBXItemAdv = nullptr, *TBXItemExport = nullptr, *TBXItemScreenshotClipboard = nullptr,
          *TBXItemScreenshotFile = nullptr, *TBXItemPrint = nullptr, *TBXSubmenuItemViews = nullptr,
          *TBXItemViewDetails = nullptr, *TBXItemViewVertical = nullptr, *TBXItemViewBroadseams = nullptr,
          *TBXItemViewLeechLuff = nullptr, *TBXItemAdvancedSettings = nullptr, *TBXItemModifyParams = nullptr;
  QMenu* MenuViews = nullptr;
  QCheckBox* TBXCheckBoxDisplayAllVizad = nullptr;
  QToolButton* BitBtnShowAssem = nullptr;
  QCheckBox* CheckBoxParallelBand = nullptr;
  // The tool window "Advanced settings" and its controls.
  QWidget* FormAdvancedSettings = nullptr;
  QGroupBox *GroupBoxGeneral = nullptr, *GroupBoxBroadseams = nullptr, *GroupBoxDetails = nullptr,
            *GroupBoxLuffLeech = nullptr;
  QCheckBox *CheckBoxUseSkeletonColor = nullptr, *CheckBoxDisplayValuesInAllUnits = nullptr,
            *CheckBoxDisplaySelectedBroadseamLengths = nullptr, *CheckBoxDetailsInPercentage = nullptr,
            *CheckBoxDetailsInPercentageOfMid = nullptr, *CheckBoxDetailsInMM = nullptr,
            *CheckBoxDetailsSums = nullptr, *CheckBoxDetailsShowVerticals = nullptr,
            *CheckBoxShowSmoothVirtual = nullptr, *CheckBoxShowSmoothReal = nullptr,
            *CheckBoxSmoothCalcVirtual = nullptr, *CheckBoxSmoothCalcReal = nullptr,
            *CheckBoxBeforeBroadseamingReelEdgeDivisionAtEachSeam = nullptr;
  QRadioButton *RadioOneBroadseamMax = nullptr, *RadioOneBroadseamMidQuarter = nullptr,
               *RadioOneBroadseamDeciles = nullptr;
  QComboBox *ComboBoxIntermediateValuesPercentCalculationMethod = nullptr,
            *ComboBoxDetailsIntermediateValuesPercentCalculationMethod = nullptr,
            *ComboBoxMiterCalculationFootRoach = nullptr, *ComboBoxMiterCalculationMethod = nullptr;
  QWidget *TBXAlignmentPanelSelectedBroadseamParams = nullptr,
          *TBXAlignmentPanelSelectedBroadseamChordLengths = nullptr;
  QSlider *TrackBarScaleHoriz = nullptr, *TrackBarScalePince = nullptr, *TrackBarScaleVerticalBroadseam = nullptr;
  QFrame* ShapeResetScaleHoriz = nullptr;

protected:
  void showEvent(QShowEvent* p_event) override;
  void resizeEvent(QResizeEvent* p_event) override;
  void wheelEvent(QWheelEvent* p_event) override;
  bool eventFilter(QObject* p_objet, QEvent* p_event) override;

private:
  void creerControles();
  void creerOutilsAvances();
  void FormCreate();
  void FormDestroy();
  void remplirDepuisReglages();
  void chargerMarqueurs();
  std::string cleBarresOutils() const;
  void chargerBarresOutils();
  void sauverBarresOutils();
  void viderCache();
  // Empties every view and the seam cache before the sails' plans are freed, so a repaint
  // before the next redraw finds nothing to read.
  void oublierDonneesVoiles();
  void dessinerBord(int32_t p_type);
  // Point lists of the selected-broadseam, vertical and details views (the editors hold
  // raw pointers into them).
  std::unique_ptr<t_liste_polygone_2d> f_liste_polyTempPince, f_liste_polyTempVerticale, f_liste_polyTempDetails;
  double f_echelleDetails = 1;
  bool f_detruite = false;
};

// The window's settings: the settings object's sub-record, or a record of this unit
// when there is none.
t_configRecord_BroadseamsWindow& ReglagesFenetreBroadseams();
