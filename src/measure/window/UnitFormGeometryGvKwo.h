#pragma once
// The mainsail input window, hosted by the boat and rig window: rig measurements (max
// luff and foot, max leech or boom angle, margins) or sail measurements (the edges of an
// existing sail), with estimates from the boat's P and E and a leech roach that clears
// the backstay.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"
#include "measure/window/UnitFormGeometry.h"

class QCheckBox;
class QPushButton;
class t_GvKwoOD;

// The largest leech roach the backstay leaves, as the window proposes it.
struct t_estimationCreuxChute {
  float longueurCorde = 0;  // L, clew to aft head corner
  float va = 0;             // relative depth, just below the first that clears
  float position = 0;       // r·L
  float creux = 0;          // va·L
};
// From a mainsail sheet's values and the boat's rig (P, rake, crane, mast top, backstay).
t_estimationCreuxChute EstimerCreuxChute(const t_GvKwoOD& p_voile, const t_BoatGenOD& p_bateau);
// Whether the backstay line (Bs, K) crosses the leech curve of relative depth p_va,
// built as the estimate builds it; a helper of the estimate open to checks.
bool PatarasCoupeChute(const t_vect2& p_clew, const t_vect2& p_head, float p_va, float p_po, const t_vect2& p_bs,
                       const t_vect2& p_k);

inline constexpr const char* kTexteRappelEstimations = "Please check that you don't leave some estimated measurements.";

class TFormGeometryGvKwo : public TFormGeometryVoile {
public:
  explicit TFormGeometryGvKwo(QWidget* p_parent = nullptr, double p_dpiLogique = 0);

  void ApplyHints() override;
  void GetDefaultValuesFromBoatPC(t_BoatGenOD* p_BoatPC) override;
  void LaunchActionsModeAuto(int32_t p_param) override;
  void InitFromInfosTrmParamValues(const TStringList& p_infosTrmListeParamName,
                                   const TStringList& p_infosTrmListeParamValue,
                                   const t_listeTypeMesure& p_infosTrmListeParamValueTypeMesure,
                                   const t_listeUniteMesure& p_infosTrmListeParamValueUniteMesure) override;

  t_GvKwoOD* GetGvSheet() const;
  // The controls into the given sheet; nothing for nil.
  void FillGeometryObjWithInterface(t_GvKwoOD* p_geometry);
  void UpdateMaxLeechBoomAngle();
  void EstimateMeasurementsFromPE();
  void EstimateMeasurementsGVCorne();
  void UpdateLayout();
  void UpdateUnitCaptions() override;
  void DisplayTipMeasurements();

  // Handlers.
  void ButtonEstimateMeasurementClick();
  void SpeedButtonEstimateMeasurementGVCorneClick();
  void CheckBoxModeIJPEClick();
  void CheckBoxCustomLeechRoachClick();
  void SpeedButtonEstimateLeechRoachClick();
  void ButtonUsePClick();
  void ButtonUseEClick();
  void ComboBoxJaugeChange();
  // A mouse press on max luff, sail ID, final luff or final foot; on the sail luff.
  void LabeledEditMaxLuffMouseDown(int p_modifiers);
  void LabeledEditLuffMouseDown(int p_modifiers);



  QScrollArea* JvScrollBoxMainsail = nullptr;
  QLabel* ImageMainsailMeasurementBoat = nullptr;
  QLabel* ImageMainsailMeasurementFloor = nullptr;
  QWidget* TBXAlignmentPanelMRulesRequired = nullptr;
  QCheckBox* CheckBoxMeasurementRules = nullptr;
  QWidget* TBXAlignmentPanelBoatMeasurements1 = nullptr;
  QLineEdit* LabeledEditMaxLuff = nullptr;
  QLineEdit* LabeledEditMaxFoot = nullptr;
  QLineEdit* LabeledEditMaxLeech = nullptr;
  QRadioButton* RadioButtonMaxLeech = nullptr;
  QLineEdit* LabeledEditBoomAngle = nullptr;
  QRadioButton* RadioButtonBoomAngle = nullptr;
  QLineEdit* LabeledEditHead_b = nullptr;
  QComboBox* ComboBoxMeasurementMethod = nullptr;
  QWidget* TBXAlignmentPanelCraneAndBackstay = nullptr;
  QLineEdit* LabeledEditCrane = nullptr;
  QLineEdit* LabeledEditTackToBackstay = nullptr;
  QLineEdit* LabeledEditMaxLuffTopMast = nullptr;
  QWidget* TBXAlignmentPanelSailMeasurements = nullptr;
  QLineEdit* LabeledEditLuff = nullptr;
  QLineEdit* LabeledEditLeech = nullptr;
  QLineEdit* LabeledEditFoot = nullptr;
  QLineEdit* LabeledEditHead = nullptr;
  QWidget* TBXAlignmentPanelMeasurementRules = nullptr;
  QComboBox* ComboBoxJauge = nullptr;
  QLineEdit* LabeledEditM_P = nullptr;
  QLineEdit* LabeledEditM_E = nullptr;
  QLineEdit* LabeledEditM_78 = nullptr;
  QLineEdit* LabeledEditM_34 = nullptr;
  QLineEdit* LabeledEditM_12 = nullptr;
  QLineEdit* LabeledEditM_14 = nullptr;
  QWidget* TBXAlignmentPanelEstimateMeasurement = nullptr;
  QPushButton* SpeedButtonEstimateMeasurement = nullptr;
  QPushButton* SpeedButtonEstimateMeasurementGVCorne = nullptr;
  QWidget* TBXAlignmentPanelCustomLeechRoachMain = nullptr;
  QWidget* TBXAlignmentPanelCustomLeechRoachTop = nullptr;
  QCheckBox* CheckBoxCustomLeechRoach = nullptr;
  QPushButton* SpeedButtonEstimateLeechRoach = nullptr;
  QWidget* TBXAlignmentPanelCustomLeechRoach = nullptr;
  QLineEdit* LabeledEditLeechRoachMaxCamberValue = nullptr;
  QLineEdit* LabeledEditLeechRoachMaxCamberPosition = nullptr;
  QWidget* TBXAlignmentPanelBoatMeasurements2 = nullptr;
  QLineEdit* LabeledEditFinalLuff = nullptr;
  QLineEdit* LabeledEditFinalFoot = nullptr;
  QPushButton* ButtonUseP = nullptr;
  QPushButton* ButtonUseE = nullptr;
  QWidget* TBXAlignmentPanelBoatMeasurements3 = nullptr;
  QLineEdit* LabeledEditHeadMargin = nullptr;
  QLineEdit* LabeledEditClewMargin = nullptr;
  QWidget* TBXAlignmentPanelBoatMeasurements4 = nullptr;
  QLineEdit* LabeledEditSheetingAngle = nullptr;
  QLineEdit* LabeledEditSlidesOffset = nullptr;

protected:
  bool eventFilter(QObject* p_objet, QEvent* p_event) override;

private:
  std::unique_ptr<t_PriseCotesOD> NouveauBrouillon() const override;
  t_PriseCotesChamps* FeuilleDuGenre(t_PriseCotesOD* p_feuille) const override;
  void EcrireControles(const t_PriseCotesChamps& p_feuille) override;
  void LireControles(t_PriseCotesChamps& p_feuille) override;
  void ApresEcriture() override { UpdateLayout(); }
  void construireControles();

  QButtonGroup* f_groupeChute = nullptr;
  QButtonGroup* f_groupeMode = nullptr;
};
