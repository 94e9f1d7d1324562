#pragma once
// The symmetrical spinnaker input window, hosted by the boat and rig window: the boat's I
// and J, the spinnaker's luff, foot and size (mid-girth or area), margins and pole set-up.
// Every sheet it writes is a sail measurement.

#include <cstdint>
#include <memory>

#include "measure/window/UnitFormGeometry.h"

class QPushButton;
class t_SpiKwoOD;

// What the standard measurements give for I and J (metres, m²).
struct t_mesuresStandardSpi {
  float SL = 0, SF = 0, SMG = 0, surface = 0;
};
t_mesuresStandardSpi MesuresStandardSpi(float p_I, float p_J);

class TFormGeometrySpiKwo : public TFormGeometryVoile {
public:
  explicit TFormGeometrySpiKwo(QWidget* p_parent = nullptr, double p_dpiLogique = 0);

  void ApplyHints() override;
  void GetDefaultValuesFromBoatPC(t_BoatGenOD* p_BoatPC) override;
  void LaunchActionsModeAuto(int32_t) override { ButtonCalculateStandardMeasurementsClick(); }
  void InitFromInfosTrmParamValues(const TStringList& p_infosTrmListeParamName,
                                   const TStringList& p_infosTrmListeParamValue,
                                   const t_listeTypeMesure& p_infosTrmListeParamValueTypeMesure,
                                   const t_listeUniteMesure& p_infosTrmListeParamValueUniteMesure) override;

  t_SpiKwoOD* GetSpiSheet() const;
  // The controls into the given sheet; nothing for nil.
  void FillGeometryObjWithInterface(t_SpiKwoOD* p_geometry);
  void UpdateUnitCaptions() override;

  // Handlers.
  void ButtonCalculateStandardMeasurementsClick();
  // The tip pictures for the tag of the control the mouse entered.
  void CompMouseEnter(QWidget* p_controle);
  void LabeledEditISpiMouseDown(int p_modifiers);



  QScrollArea* JvScrollBox1 = nullptr;
  QLabel* ImageSpiMeasurementBoat = nullptr;
  QLabel* Image32SpiMeasurementFormulas = nullptr;
  QWidget* TBXAlignmentPanel4 = nullptr;
  QLineEdit* LabeledEditISpi = nullptr;
  QLineEdit* LabeledEditJSpi = nullptr;
  QPushButton* ButtonCalculateStandardMeasurements = nullptr;
  QLineEdit* LabeledEditSL = nullptr;
  QLineEdit* LabeledEditSF = nullptr;
  QWidget* TBXAlignmentPanelClewDef = nullptr;
  QRadioButton* RadioButtonSMG = nullptr;
  QRadioButton* RadioButtonSurface = nullptr;
  QLineEdit* EditSMG = nullptr;
  QLineEdit* EditSurface = nullptr;
  QLineEdit* LabeledEditHeadMargin = nullptr;
  QLineEdit* LabeledEditTackMargin = nullptr;
  QLineEdit* LabeledEditPoleLength = nullptr;
  QLineEdit* LabeledEditPoleHeight = nullptr;
  QLineEdit* LabeledEditPoleAngle = nullptr;

protected:
  bool eventFilter(QObject* p_objet, QEvent* p_event) override;

private:
  std::unique_ptr<t_PriseCotesOD> NouveauBrouillon() const override;
  t_PriseCotesChamps* FeuilleDuGenre(t_PriseCotesOD* p_feuille) const override;
  void EcrireControles(const t_PriseCotesChamps& p_feuille) override;
  void LireControles(t_PriseCotesChamps& p_feuille) override;
  void construireControles();

  QButtonGroup* f_groupeTaille = nullptr;
};
