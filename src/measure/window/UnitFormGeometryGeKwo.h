#pragma once
// The genoa input window, hosted by the boat and rig window: tape measurements from the
// maximum hoist and the tack reference to the sheet track, chain plates and mast, the
// clew given by car position, tack-reference distance, LP or foot, an optional barber,
// in-hauler and winch; or the edges of an existing sail with foot, LP or overlap. The luff
// is estimated from the boat's I and J, the leech from the luff and the clew.

#include <cstdint>
#include <memory>

#include "measure/window/UnitFormGeometry.h"
#include "measure/forms/ge_form_model.h"

class QCheckBox;
class QPushButton;
class t_GeKwoOD;

inline constexpr const char* kTexteOverlapInvalide = "Overlap is not valid.\r(between 20 and 400%)";
inline constexpr const char* kTexteLPInvalide = "LP is not valid.";

class TFormGeometryGeKwo : public TFormGeometryVoile {
public:
  explicit TFormGeometryGeKwo(QWidget* p_parent = nullptr, double p_dpiLogique = 0);

  void ApplyHints() override;
  void GetDefaultValuesFromBoatPC(t_BoatGenOD* p_BoatPC) override;
  void LaunchActionsModeAuto(int32_t p_param) override;
  void InitFromInfosTrmParamValues(const TStringList& p_infosTrmListeParamName,
                                   const TStringList& p_infosTrmListeParamValue,
                                   const t_listeTypeMesure& p_infosTrmListeParamValueTypeMesure,
                                   const t_listeUniteMesure& p_infosTrmListeParamValueUniteMesure) override;

  t_GeKwoOD* GetGeSheet() const;
  // The controls into the given sheet; nothing for nil.
  void FillGeometryObjWithInterface(t_GeKwoOD* p_geometry);
  void EstimateMeasurementsFromIJ(bool p_messages);
  // The stay of the checked attachment (the forestay when none is): length and inclination.
  t_etaiGe ForestayLengthAndAngle() const;
  void EstimateLeech(bool p_messages, float p_luff);
  double ComputeLeechLength(float p_luff, t_formeEcouteGe p_forme, double p_valeur) const;
  void UpdateAttachmentFieldColours();
  void UpdateFootLPOverlapUnit();
  void UpdateLayout();
  void UpdateUnitCaptions() override;
  // Clew track, barber and tip pictures.
  void UpdateClewAttachmentLabels();
  void UpdateClewDefinitionLayout();
  void DisplayTipMeasurements();
  void TackRefChanged() {}
  // The preview while the mouse is over a tack-reference or clew-definition radio.
  void SurvolRadio(t_survolGe p_survol);
  // The pictures shown now, from the widgets.
  t_imagesGe ImagesVisibles() const;

  // Handlers.
  void ButtonEstimateLeechClick();
  void ButtonEstimateMeasurementClick();
  void CheckBoxModeIJPEClick();
  void CheckBoxCustomLeechRoachClick();
  void ComboBoxClewAttachmentTypeChange();
  void CheckBoxBarberAndInHaulerClick();
  void SpeedButtonUseLPBoatClick();
  void CompMouseEnter() { DisplayTipMeasurements(); }
  // A mouse press on the sail luff; on max-hoist to tack or to the front track.
  void LabeledEditLuffMouseDown(int p_modifiers);
  void LabeledEditFillSampleDataMouseDown(int p_modifiers);

  // The caption of an edit.
  // Whether an edit's row (caption, edit and mark) is hidden.
  static bool LigneMasquee(QLineEdit* p_edit);


  QScrollArea* JvScrollBoxGenoa = nullptr;
  QLabel* Images[kNbImagesGe] = {};
  QWidget* TBXAlignmentPanelBoatMeasurements3 = nullptr;
  QLineEdit* LabeledEditTackRollerFwd = nullptr;
  QLineEdit* LabeledEditTackRollerAft = nullptr;
  QLineEdit* LabeledEditTackChainplates = nullptr;
  QLineEdit* LabeledEditTackToMastFwd = nullptr;
  QLineEdit* LabeledEditCenterLineRollerFwd = nullptr;
  QLineEdit* LabeledEditCenterLineRollerAft = nullptr;
  QLineEdit* LabeledEditTackSetOrDrumHeight = nullptr;
  QLineEdit* LabeledEditHeadMargin = nullptr;
  QLineEdit* LabeledEditTopHoundDistance = nullptr;
  QLineEdit* LabeledEditHead_b = nullptr;
  QLabel* LabelForestayDeckAttachmentHeight = nullptr;
  QLineEdit* EditForestayDeckAttachmentHeight = nullptr;
  QWidget* TBXAlignmentPanelClewDef = nullptr;
  QRadioButton* RadioButtonClewDefCarPosition = nullptr;
  QRadioButton* RadioButtonClewDefTackRefDist = nullptr;
  QRadioButton* RadioButtonClewDefLP = nullptr;
  QRadioButton* RadioButtonClewDefFoot = nullptr;
  QWidget* SousPanneaux[kNbSousPanneauxGe] = {};
  QLineEdit* LabeledEditClewDefDistRollerRollerFwd = nullptr;
  QLineEdit* LabeledEditClewDefClewMargin = nullptr;
  QLineEdit* LabeledEditClewDefFootOrLP = nullptr;
  QPushButton* SpeedButtonUseLPBoat = nullptr;
  QLineEdit* LabeledEditClewDefClewHeight = nullptr;
  QLineEdit* LabeledEditClewDefSheetDir = nullptr;
  QLineEdit* LabeledEditClewDefSheetDirLat = nullptr;
  QLabel* LabelBarberCar = nullptr;
  QLineEdit* EditBarberCarPos = nullptr;
  QLabel* LabelLongi0 = nullptr;
  QLabel* LabelVerti0 = nullptr;
  QLabel* LabelSideways0 = nullptr;
  QLabel* LabelBarberRing = nullptr;
  QLineEdit* EditBarberBlockPosL = nullptr;
  QLineEdit* EditBarberBlockPosV = nullptr;
  QLineEdit* EditBarberBlockPosS = nullptr;
  QLabel* LabelLongi2 = nullptr;
  QLabel* LabelVerti2 = nullptr;
  QLabel* LabelSideways2 = nullptr;
  QLabel* LabelInhaulerAnc = nullptr;
  QLabel* LabelWinch = nullptr;
  QLineEdit* EditInhaulerAncPosL = nullptr;
  QLineEdit* EditInhaulerAncPosV = nullptr;
  QLineEdit* EditInhaulerAncPosS = nullptr;
  QLineEdit* EditWinchPosL = nullptr;
  QLineEdit* EditWinchPosV = nullptr;
  QLineEdit* EditWinchPosS = nullptr;
  QWidget* TBXAlignmentPanelSailMeasurements = nullptr;
  QLineEdit* LabeledEditFootOrLP = nullptr;
  QLabel* LabelUnitFootLPOverlap = nullptr;
  QWidget* TBXAlignmentPanel2 = nullptr;
  QRadioButton* RadioButtonFoot = nullptr;
  QRadioButton* RadioButtonLP = nullptr;
  QRadioButton* RadioButtonRecouvrement = nullptr;
  QLineEdit* LabeledEditLuff = nullptr;
  QLineEdit* LabeledEditLeech = nullptr;
  QPushButton* ButtonEstimateLeech = nullptr;
  QLineEdit* LabeledEditHead_s = nullptr;
  QLineEdit* LabeledEditSailMesTackSet = nullptr;
  QLabel* LabelSailMesTackSetUnit = nullptr;
  QLineEdit* LabeledEditSailMesFootAngle = nullptr;
  QWidget* TBXAlignmentPanelEstimateMeasurement = nullptr;
  QLabel* TBXLabelSailMeasurements = nullptr;
  QPushButton* SpeedButtonEstimateMeasurement = nullptr;
  QWidget* TBXAlignmentPanelSailAttachments = nullptr;
  QRadioButton* RadioButtonUseIJGenoa = nullptr;
  QRadioButton* RadioButtonUseIJStaysail = nullptr;
  QRadioButton* RadioButtonUseIJAsy = nullptr;
  QWidget* TBXAlignmentPanelCustomLeechRoachGenoa = nullptr;
  QWidget* TBXAlignmentPanelCustomLeechRoachTop = nullptr;
  QCheckBox* CheckBoxCustomLeechRoach = nullptr;
  QWidget* TBXAlignmentPanelCustomLeechRoach = nullptr;
  QLineEdit* LabeledEditLeechRoachMaxCamberValue = nullptr;
  QLineEdit* LabeledEditLeechRoachMaxCamberPosition = nullptr;
  QWidget* TBXAlignmentPanelUseBoatMeasurementsForSailAttachmentsPosition = nullptr;
  QCheckBox* CheckBoxUseBoatMeasurementsForSailAttachmentsPosition = nullptr;
  QWidget* TBXAlignmentPanelClewAttachmentType = nullptr;
  QComboBox* ComboBoxClewAttachmentType = nullptr;
  QCheckBox* CheckBoxBarberAndInHauler = nullptr;
  QWidget* TBXAlignmentPanelBoatMeasurements1 = nullptr;
  QLabel* TBXLabelRigMeasurements = nullptr;
  QLineEdit* LabeledEditTopRollerFwd = nullptr;
  QLineEdit* LabeledEditTopRollerAft = nullptr;
  QLineEdit* LabeledEditTopChainplates = nullptr;
  QLineEdit* LabeledEditTopMastStepRoof = nullptr;
  QLineEdit* LabeledEditTopToTackRef = nullptr;
  QWidget* TBXAlignmentPanelBoatMeasurements2 = nullptr;
  QWidget* TBXAlignmentPanelTackRef = nullptr;
  QRadioButton* RadioButtonTackRefIsTack = nullptr;
  QRadioButton* RadioButtonTackRefIsForestayDeckAttachment = nullptr;

protected:
  bool eventFilter(QObject* p_objet, QEvent* p_event) override;
  void AjusterPanneaux() override;

private:
  std::unique_ptr<t_PriseCotesOD> NouveauBrouillon() const override;
  t_PriseCotesChamps* FeuilleDuGenre(t_PriseCotesOD* p_feuille) const override;
  void EcrireControles(const t_PriseCotesChamps& p_feuille) override;
  void LireControles(t_PriseCotesChamps& p_feuille) override;
  void ApresEcriture() override { UpdateLayout(); }
  void construireControles();
  void construirePanneauEcoute();
  void construireImages(QWidget* p_contenu);
  // The genoa sheet's flags: barber ring method, sideways from the boat's axis, tack
  // reference offered (0, true and true without a sheet).
  bool MethodeRing() const;
  bool DepuisAxe() const;
  bool ChoixRefAmure() const;
  int32_t ChoixEcoute() const;
  t_etatImagesGe EtatImages() const;
  void AppliquerImages(const t_imagesGe& p_images);
  void NommerTetesColonnes();

  QButtonGroup* f_groupeMode = nullptr;
  QButtonGroup* f_groupeBordure = nullptr;
  QButtonGroup* f_groupeAttache = nullptr;
  QButtonGroup* f_groupeRefAmure = nullptr;
  QButtonGroup* f_groupeEcoute = nullptr;
};
