#pragma once
// "Presentation properties": how a published project presents itself to whoever opens it
// (author, password, materials per sail, logo, background, tools shown, picture, HTML,
// JPEG quality). The publishing route fills it from the project, shows it modally and on
// Ok writes it back into the project.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/image_decode.h"
#include "platform/string_list.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class t_TrimoraViewerProject;
class t_VoileSk;
class t_bateau;

class TFormPresentationProperties : public QDialog {
public:
  // The side under which a preview shows a picture at its natural size.
  static constexpr int32_t kTaillePreview = 105;
  // Short texts of the project file.
  static constexpr int32_t kLongueurTexteMax = 255;
  // Qt's cap on one decoded picture, in megabytes.
  static constexpr int kLimiteAllocationMo = 256;

  explicit TFormPresentationProperties(QWidget* p_parent = nullptr);
  ~TFormPresentationProperties() override;

  void FormCreate();
  void FormDestroy();

  bool f_sortieOk = false;
  bool f_inputMode = true;
  t_Bitmap32 f_BitmapLogo, f_BitmapBackground, f_BitmapPicture;
  TStringList f_StringListHTML;

  void SetInputMode(bool p_inputMode);
  void InitMaterials(const std::vector<t_VoileSk*>& p_voiles);
  void FillInterfaceFromTrmProjet(const t_TrimoraViewerProject& p_projet, const t_bateau* p_bateau);
  void FillTrmProjetFromInterface(t_TrimoraViewerProject& pv_projet, const t_bateau* p_bateau);
  // A file: ".jpg" and ".jpeg" (any case) as JPEG, anything else as BMP. A stream: a BMP
  // image. A picture that cannot be read leaves an empty one, without a message.
  void LoadLogoImage(const std::string& p_fichier);
  void LoadLogoImage(TStream& p_flux);
  void LoadBackgroundImage(const std::string& p_fichier);
  void LoadBackgroundImage(TStream& p_flux);
  // nullptr: the preview stays white (and the picture kept).
  void SetBitmapLogo(const t_Bitmap32* p_bitmap);
  void SetBitmapBackground(const t_Bitmap32* p_bitmap);
  // nullptr: an empty picture.
  void SetBitmapPicture(const t_Bitmap32* p_bitmap);
  // nullptr: the lines kept.
  void SetStringListHTML(const TStringList* p_lignes);

  // ---- Materials tree
  void ToggleTreeNodeState(QTreeWidgetItem* p_noeud);
  void CheckSailMaterials(const t_TrimoraViewerProject& p_projet, const t_bateau* p_bateau);
  void GetCheckedSailMaterials(t_TrimoraViewerProject& pv_projet, const t_bateau* p_bateau);

  // ---- Handlers
  void TBXItemOkClick();
  void TBXItemCancelClick();
  void ButtonSelectLogoClick();
  void ButtonSelectBackgroundClick();
  void ButtonEditPictureClick();
  void ButtonEditHTMLClick();
  void ButtonEditSailChartClick();
  void MajBoutonsImages();
  void MajSelectionMateriaux();

  // ---- Hooks (tests replace them)
  // The picture dialog: title, folder, filter; "" when cancelled (default: Qt's).
  std::function<std::string(const std::string& p_titre, const std::string& p_dossier, const std::string& p_filtre)>
      f_choisirImage;
  // The picture and HTML import windows: true when they report OK, the picture or lines
  // then replaced (default: the program's import windows).
  std::function<bool(t_Bitmap32& pv_image)> f_editerImage;
  std::function<bool(TStringList& pv_lignes)> f_editerHTML;

  // ---- Controls
  QToolBar* TBXToolbar = nullptr;
  QAction *TBXItemOk = nullptr, *TBXItemCancel = nullptr;
  QLineEdit *EditAuthor = nullptr, *EditDesignerEmail = nullptr, *EditComment = nullptr, *EditPassword = nullptr;
  QCheckBox* CheckBoxPasswordProtected = nullptr;
  QCheckBox *CheckBoxEnableMaterialSelection = nullptr, *CheckBoxSameMaterial = nullptr;
  QTreeWidget* TreeViewMaterials = nullptr;
  QCheckBox *CheckBoxDisplayLogo = nullptr, *CheckBoxDisplayBackground = nullptr;
  QPushButton *ButtonSelectLogo = nullptr, *ButtonSelectBackground = nullptr;
  QLabel *ImageLogo = nullptr, *ImageBackground = nullptr, *ImagePicture = nullptr;
  QCheckBox *CheckBoxShowMeasurementRules = nullptr, *CheckBoxShowMeasurementTools = nullptr,
            *CheckBoxShowReport = nullptr, *CheckBoxAllowRigEdition = nullptr;
  QLabel *LabelCompression = nullptr, *LabelCompressionHint = nullptr;
  QSpinBox* SpinEditJPEGQuality = nullptr;
  QCheckBox* CheckBoxShowSailChart = nullptr;
  QPushButton* ButtonEditSailChart = nullptr;
  QCheckBox* CheckBoxIncludeShadows = nullptr;
  QCheckBox *CheckBoxShowPicture = nullptr, *CheckBoxShowHTML = nullptr;
  QWidget *PanelPicture = nullptr, *PanelHTML = nullptr;
  QPushButton *ButtonEditPicture = nullptr, *ButtonEditHTML = nullptr;

protected:
  void showEvent(QShowEvent* p_event) override;
  void keyPressEvent(QKeyEvent* p_event) override;

private:
  void creerControles();
  // Loads into the bitmap and shows it in the preview (the 105-pixel rule).
  void LoadImageInto(t_Bitmap32& pv_bitmap, QLabel* p_preview, const std::string* p_fichier, TStream* p_flux);
  void choisirImage(bool p_logo);
  bool f_detruite = false;
};
