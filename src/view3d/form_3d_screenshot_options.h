#pragma once
// The screenshot options window: edits the screenshot settings of the configuration and
// keeps the named view points a custom series moves through. Every handler is a plain
// method, so tests drive the window without showing it.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTableWidget;
class QToolBar;
class QAction;
class QWidget;
class TFormVisuSkeleton;
class t_listeVisuViewPoint;

class TForm3DScreenshotOptions : public QDialog {
public:
  explicit TForm3DScreenshotOptions(QWidget* p_parent = nullptr);
  ~TForm3DScreenshotOptions() override;

  bool SortieOk() const { return f_SortieOk; }
  t_listeVisuViewPoint& ListeViewPoints() { return *f_listeViewPoints; }
  std::function<void(void* p_sender)> OnSave3DViewScreenshots;
  // The 3D view window "Set" resizes and "+" reads the view point of; not owned.
  TFormVisuSkeleton* FormVisu = nullptr;
  // The colour dialog of the swatch; false when cancelled. Tests replace it.
  std::function<bool(TColor& pv_couleur)> f_choisirCouleur;
  bool f_interfaceConnected = false;

  // ---- Handlers
  void FormCreate();
  void FormDestroy();
  void FormShow();
  void InitFromTrmSettings();
  void TBXItemOKClick();
  void TBXItemCancelClick();
  void ButtonSet3DViewFormSizeClick();
  void ShapeBackGroundColorClick();
  void TrackBarJpegQualityChange();
  void TBXCheckBoxSetScreenshotSizeClick();
  void TBXItemAddViewPointClick();
  void TBXItemDeleteViewPointClick();
  void RemplirGrilleViewPoints();
  void BKStringGridViewPointsSetEditText(int32_t p_col, int32_t p_row, const std::string& p_texte);

  TColor CouleurSwatch() const { return f_couleurSwatch; }
  void SetCouleurSwatch(TColor p_couleur);

  // ---- Controls
  QGroupBox* GroupBoxMode = nullptr;
  QRadioButton* TBXRadioButtonSingleScreenshot = nullptr;
  QRadioButton* TBXRadioButtonMultipleScreenshots = nullptr;
  QRadioButton* TBXRadioButtonCustomViewPointsScreenshots = nullptr;
  QWidget* PanelRotatingOptions = nullptr;
  QLineEdit* EditRotationStep = nullptr;
  QWidget* PanelCustomViewPointsOptions = nullptr;
  QLineEdit* EditNbFramesPerViewPointSwitch = nullptr;
  QToolBar* TBXToolbarViewPoints = nullptr;
  QAction* TBXItemAddViewPoint = nullptr;
  QAction* TBXItemDeleteViewPoint = nullptr;
  QTableWidget* BKStringGridViewPoints = nullptr;
  QGroupBox* GroupBoxAnimation = nullptr;
  QLineEdit* EditAnimationDuration = nullptr;
  QGroupBox* GroupBoxBackground = nullptr;
  QFrame* ShapeBackGroundColor = nullptr;
  QGroupBox* GroupBoxSize = nullptr;
  QCheckBox* TBXCheckBoxSetScreenshotSize = nullptr;
  QWidget* PanelScreenshotSize = nullptr;  // the controls the check box enables
  QLabel* LabelWidth = nullptr;
  QLabel* LabelHeight = nullptr;
  QLineEdit* EditWidth = nullptr;
  QLineEdit* EditHeight = nullptr;
  QPushButton* ButtonSet3DViewFormSize = nullptr;
  QGroupBox* GroupBoxFileFormat = nullptr;
  QCheckBox* TBXCheckBoxExportJPG = nullptr;
  QCheckBox* TBXCheckBoxExportGIF = nullptr;
  QCheckBox* TBXCheckBoxExportAnimatedGIF = nullptr;
  QGroupBox* GroupBoxJpeg = nullptr;
  QSlider* TrackBarJpegQuality = nullptr;
  QLabel* LabelImageQuality = nullptr;
  QToolBar* TBXToolbarBottom = nullptr;
  QAction* TBXItemCancel = nullptr;
  QAction* TBXItemOK = nullptr;

protected:
  void showEvent(QShowEvent* p_event) override;

private:
  bool f_SortieOk = false;
  std::unique_ptr<t_listeVisuViewPoint> f_listeViewPoints;
  TColor f_couleurSwatch = 0;
  void creerControles();
  void placerGroupes();
};

// The options window, created on first use and kept until the program ends.
TForm3DScreenshotOptions* GetForm3DScreenshotOptions();
// Frees it (the end of the program, tests).
void LibererForm3DScreenshotOptions();
