#pragma once
// The asymmetric spinnaker (gennaker, code 0) input window, hosted by the boat and rig
// window: where the clew block, head and tack points are and how the clew is defined, or
// the edges of an existing sail estimated from the boat's I and J.

#include <cstdint>
#include <memory>

#include "measure/window/UnitFormGeometry.h"

class QPushButton;
class t_AsyKwoOD;

// The factors of luff and leech on sqrt(I² + J²) of each estimate.
struct t_facteursAsy {
  float luff;
  float leech;
};
inline constexpr t_facteursAsy kFacteursAsy{1.05f, 0.85f};
inline constexpr t_facteursAsy kFacteursGennak{1.0f, 0.85f};
inline constexpr t_facteursAsy kFacteursCode0{1.0f, 0.95f};

class TFormGeometryAsyKwo : public TFormGeometryVoile {
public:
  explicit TFormGeometryAsyKwo(QWidget* p_parent = nullptr, double p_dpiLogique = 0);

  void ApplyHints() override;
  void LaunchActionsModeAuto(int32_t p_param) override;
  void InitFromInfosTrmParamValues(const TStringList& p_infosTrmListeParamName,
                                   const TStringList& p_infosTrmListeParamValue,
                                   const t_listeTypeMesure& p_infosTrmListeParamValueTypeMesure,
                                   const t_listeUniteMesure& p_infosTrmListeParamValueUniteMesure) override;

  t_AsyKwoOD* GetAsySheet() const;
  // The controls into the given sheet; nothing for nil.
  void FillGeometryObjWithInterface(t_AsyKwoOD* p_geometry);
  void UpdateLayout();
  void UpdateUnitCaptions() override;
  // The sail edges from the boat's stays of the checked attachments.
  void EstimerMesures(const t_facteursAsy& p_facteurs);

  // Handlers.
  void ButtonEstimateAsyMeasurementClick() { boutonEstimation(kFacteursAsy); }
  void ButtonEstimateGennakMeasurementClick() { boutonEstimation(kFacteursGennak); }
  void ButtonEstimateCode0MeasurementClick() { boutonEstimation(kFacteursCode0); }
  void CheckBoxModeIJPEClick();
  void TBXLinkEditSailAttachmentsClick();
  void LabeledEditMaxLuffChordMouseDown(int p_modifiers);
  void LabeledEditLuffMouseDown(int p_modifiers);



  QScrollArea* JvScrollBoxAsy = nullptr;
  QLabel* ImageAsyMeasurementBoat = nullptr;
  QWidget* TBXAlignmentPanelBoatMeasurements = nullptr;
  QLineEdit* LabeledEditHeadRefToMastBase = nullptr;
  QLineEdit* LabeledEditTackRefToMastBase = nullptr;
  QLineEdit* LabeledEditMaxLuffChord = nullptr;
  QLineEdit* LabeledEditPulleyHead = nullptr;
  QLineEdit* LabeledEditPulleyTack = nullptr;
  QLineEdit* LabeledEditPulleyCenterLine = nullptr;
  QLineEdit* LabeledEditHeadMargin = nullptr;
  QLineEdit* LabeledEditTackMargin = nullptr;
  QLineEdit* LabeledEditDirectionEcoute = nullptr;
  QLineEdit* LabeledEditAngleEcoute = nullptr;
  QLineEdit* LabeledEditTackRefOffset = nullptr;
  QLineEdit* LabeledEditHeadRefOffset = nullptr;
  QWidget* TBXAlignmentPanelClewDef = nullptr;
  QRadioButton* RadioButtonClewDefSurface = nullptr;
  QRadioButton* RadioButtonClewDefFootLength = nullptr;
  QLineEdit* EditClewDefSurface = nullptr;
  QLineEdit* EditClewDefFootLength = nullptr;
  QWidget* TBXAlignmentPanelSailMeasurements = nullptr;
  QLineEdit* LabeledEditLuff = nullptr;
  QLineEdit* LabeledEditLeech = nullptr;
  QLineEdit* LabeledEditFoot = nullptr;
  QLineEdit* LabeledEditSheetingAngle = nullptr;
  QWidget* TBXAlignmentPanelEstimateMeasurement = nullptr;
  QPushButton* ButtonEstimateAsyMeasurement = nullptr;
  QPushButton* ButtonEstimateGennakMeasurement = nullptr;
  QPushButton* ButtonEstimateCode0Measurement = nullptr;
  QWidget* TBXAlignmentPanelSailAttachments = nullptr;
  QLabel* LabelSailAttachmentsDefaults = nullptr;
  QPushButton* TBXLinkEditSailAttachments = nullptr;
  QWidget* TBXAlignmentPanelTackAttachments = nullptr;
  QRadioButton* RadioButtonUseJGenoa = nullptr;
  QRadioButton* RadioButtonUseJ2ndStay = nullptr;
  QRadioButton* RadioButtonUseJAsy = nullptr;
  QWidget* TBXAlignmentPanelHeadAttachments = nullptr;
  QRadioButton* RadioButtonUseIGenoa = nullptr;
  QRadioButton* RadioButtonUseI2ndStay = nullptr;
  QRadioButton* RadioButtonUseIAsy = nullptr;

protected:
  bool eventFilter(QObject* p_objet, QEvent* p_event) override;
  void AjusterPanneaux() override;

private:
  std::unique_ptr<t_PriseCotesOD> NouveauBrouillon() const override;
  t_PriseCotesChamps* FeuilleDuGenre(t_PriseCotesOD* p_feuille) const override;
  void EcrireControles(const t_PriseCotesChamps& p_feuille) override;
  void LireControles(t_PriseCotesChamps& p_feuille) override;
  // The radios of the method lay the window out as they change.
  void ApresEcriture() override {}
  void construireControles();
  void boutonEstimation(const t_facteursAsy& p_facteurs);

  QButtonGroup* f_groupeMode = nullptr;
  QButtonGroup* f_groupeEcoute = nullptr;
  QButtonGroup* f_groupeAmure = nullptr;
  QButtonGroup* f_groupeTete = nullptr;
};
