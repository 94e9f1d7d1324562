#pragma once
// The sections window: how the current sail's shape shows in the 3D view (sections along
// parallel lines at an angle, verticals, principal and Gaussian curvatures). It plots the
// batten plan's outline and the section lines in the plan's reference plane and hands
// lines, counts and display factors to the sail's skeleton and surfaces.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"
#include "sail/shape/ke_skeleton.h"
#include "view3d/visu_section_interface.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolBar;
class TGraphicEditor32;
class t_VoileSk;
class t_liste_voiles;
class t_liste_reels;
class t_liste_vect2;
class t_polygone_2d;

class TFormVisuSection : public QWidget, public t_interfaceVisuSection {
public:
  explicit TFormVisuSection(QWidget* p_parent = nullptr);
  // Writes the settings back (FormDestroy).
  ~TFormVisuSection() override;

  // ---- Interface
  void SetVoileSk(t_VoileSk* p_voile);
  t_VoileSk* VoileSk() const { return f_voileSk; }
  void SetlisteVoileSk(t_liste_voiles* p_liste) override { f_listeVoileSk = p_liste; }
  t_liste_voiles* listeVoileSk() const { return f_listeVoileSk; }
  bool invalide() const { return f_invalide; }
  void Setinvalide(bool p_valeur) override { f_invalide = p_valeur; }
  void SetRefreshGlobalDemande(bool p_valeur) override { f_RefreshGlobalDemande = p_valeur; }
  bool RefreshGlobalDemande() const override { return f_RefreshGlobalDemande; }
  bool Visible() const override { return isVisible(); }
  void Afficher() override { show(); }
  void MAJ() override;
  void CocherMode(t_modeVisuSection p_mode) override;
  void RendreVisibleModeCourburesCouleurs() override;
  void TBXItemModeClick() override;
  // Asks the 3D view window to rebuild its scene; set by the main window.
  std::function<void()> f_OnReconstruireScene;

  // ---- Handlers as plain methods
  void FormShow();
  void FormResize();
  // Writes the placement and the seven positions; runs once.
  void FormDestroy();
  void BitBtnRefreshCoupeClick();
  void SpeedButtonAngle0Click();
  void SpeedButtonAngle90Click();
  void TrackBarAngleChange();
  void TrackBarAmplificationCoupesChange();
  void TrackBarOffsetVerticalesChange();
  void TrackBarVerticalIntervalChange();
  void CheckBoxConstBandClick();
  void RadioButtonVolumeCurvesClick();
  // TrackBarNbVert, TrackBarAmplificationVerticales, "Fwd" and "Aft".
  void VerticalesChange();
  void TrackBarAmplMaxCurbureChange();
  void TrackBarGaussChange(QSlider* p_barre);
  void ShapeGaussSetMin0Click();
  void ShapeGaussSetMax0Click();
  void CheckBoxGaussSmallRangeClick();
  void CheckBoxGaussSmoothClick();
  void LabelCurvaturesAdvancedParamsClick();

  // ---- Fields
  bool f_invalide = true;
  t_VoileSk* f_voileSk = nullptr;          // not owned
  t_liste_voiles* f_listeVoileSk = nullptr;  // not owned
  t_skeleton* f_skeleton = nullptr;        // not owned
  t_proprietes_coupes f_proprietes_coupes;
  std::unique_ptr<t_polygone_2d> f_polyContourProjete;
  t_listeDroitesSections f_listeDroitesSections;  // lines owned through f_droitesSections
  int32_t f_nbSectionsADroite = 0, f_nbSectionsAGauche = 0;
  t_vect3 f_OriginePlan{}, f_uPlan{1, 0, 0}, f_vPlan{0, 1, 0}, f_NormPlan{0, 0, 1};
  std::unique_ptr<t_liste_reels> f_repartitionVerticales;
  int32_t f_sizeBandVerticales = -1;
  bool f_RefreshGlobalDemande = false;
  bool f_sectionsModifiees = true, f_verticalesModifiees = true;
  bool f_interfaceConnected = false;
  bool f_modeGaussMinMax = true;

  // ---- Controls
  QToolBar* TBXToolbarMode = nullptr;
  QAction *TBXItemSections = nullptr, *TBXItemVerticals = nullptr, *TBXItemCurvatures = nullptr,
          *TBXItemCurvaturesGauss = nullptr;
  QWidget *PanelSections = nullptr, *PanelVerticals = nullptr, *PanelCurvatures = nullptr,
          *PanelCurvaturesGauss = nullptr, *PanelControl = nullptr;
  QSlider *TrackBarAngle = nullptr, *TrackBarPas = nullptr, *TrackBarAmplificationCoupes = nullptr;
  QLabel *LabelAngle = nullptr, *LabelPas = nullptr, *LabelAmplCoupes = nullptr;
  QPushButton *SpeedButtonAngle0 = nullptr, *SpeedButtonAngle90 = nullptr;
  TGraphicEditor32* GraphicEditorCoupe = nullptr;
  QPushButton* BitBtnDisposerVisionneuse2Defaut = nullptr;
  QSlider *TrackBarOffsetVerticales = nullptr, *TrackBarVerticalInterval = nullptr,
          *TrackBarAmplificationVerticales = nullptr, *TrackBarNbVert = nullptr;
  QLabel *LabelOffsetVerticales = nullptr, *LabelInterval = nullptr, *LabelAmplVert = nullptr,
         *LabelNbVert = nullptr;
  QCheckBox* CheckBoxConstBand = nullptr;
  QRadioButton *RadioButtonFore = nullptr, *RadioButtonAft = nullptr, *RadioButtonVolume = nullptr,
               *RadioButtonCurves = nullptr;
  QSlider* TrackBarAmplMaxCurbure = nullptr;
  QLabel* LabelCurvatureAmpl = nullptr;
  QSlider *TrackBarGaussRangeOrMin = nullptr, *TrackBarGaussOffsetOrMax = nullptr;
  QLabel *LabelGaussRangeOrMin = nullptr, *LabelGaussOffsetOrMax = nullptr, *LabelGaussTitleRangeOrMin = nullptr,
         *LabelGaussTitleOffsetOrMax = nullptr;
  QCheckBox* CheckBoxGaussSmallRange = nullptr;
  QWidget *TBXAlignmentPanelGaussMinMax0 = nullptr, *TBXAlignmentPanelGaussOffsetSet0 = nullptr;
  QLabel *ShapeGaussSetMin0 = nullptr, *ShapeGaussSetMax0 = nullptr, *ShapeGaussOffsetSet0 = nullptr;
  QCheckBox* CheckBoxGaussSmooth = nullptr;
  QLabel* LabelCurvaturesAdvancedParams = nullptr;
  QCheckBox* CheckBoxAutoRefresh = nullptr;
  QPushButton* BitBtnRefreshCoupe = nullptr;

protected:
  void showEvent(QShowEvent* p_event) override;
  void resizeEvent(QResizeEvent* p_event) override;

private:
  std::vector<std::unique_ptr<t_liste_vect2>> f_droitesSections;
  bool f_reglageGauss = false;  // the Gaussian handlers wait while their bars are set up
  bool f_detruite = false;

  void creerControles();
  void FormCreate();
  void calculerSections();
  void colorerSections();
  void transmettreNombreSections();
  void transmettreVerticales();
  void autoRefresh();
  void demanderReconstruction();
  void reglerCourburesGauss(bool p_garderPositions);
  void empilerPanneaux();
};
