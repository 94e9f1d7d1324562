#pragma once
// The gaff sail input window, hosted by the boat and rig window: corner-to-corner
// distances and angles of the rig, or the edges of an existing sail. Optional lengths left
// empty are stored as 0 and optional angles as 100000.

#include <memory>

#include "measure/window/UnitFormGeometry.h"

class t_GaffGenOD;

// An optional angle not given.
inline constexpr float kAngleGaffNonDonne = 100000.0f;

class TFormGeometryGaffKwo : public TFormGeometryVoile {
public:
  explicit TFormGeometryGaffKwo(QWidget* p_parent = nullptr, double p_dpiLogique = 0);

  t_GaffGenOD* GetGaffSheet() const;
  // The controls into the given sheet; nothing for nil.
  void FillGeometryObjWithInterface(t_GaffGenOD* p_geometry);
  void UpdateLayout();
  void UpdateUnitCaptions() override;
  void LabeledEditTackToThroatMouseDown(int p_modifiers);
  void LabeledEditSailLuffMouseDown(int p_modifiers);

  QScrollArea* JvScrollBoxGaffsail = nullptr;
  QWidget* TBXAlignmentPanelBoatMeasurements1 = nullptr;
  QLineEdit* LabeledEditTackToThroat = nullptr;
  QLineEdit* LabeledEditTackToClew = nullptr;
  QLineEdit* LabeledEditClewToThroat = nullptr;
  QLineEdit* LabeledEditBoomAngle = nullptr;
  QLineEdit* LabeledEditThroatToPeak = nullptr;
  QLineEdit* LabeledEditGaffTwist = nullptr;
  QLineEdit* LabeledEditTackToPeak = nullptr;
  QLineEdit* LabeledEditClewtoPeak = nullptr;
  QLineEdit* LabeledEditGaffAngle = nullptr;
  QWidget* TBXAlignmentPanelSailMeasurements = nullptr;
  QLineEdit* LabeledEditSailLuff = nullptr;
  QLineEdit* LabeledEditSailLeech = nullptr;
  QLineEdit* LabeledEditSailFoot = nullptr;
  QLineEdit* LabeledEditSailHead = nullptr;
  QLineEdit* LabeledEditSailClewThroat = nullptr;
  QLineEdit* LabeledEditSailHeadTwist = nullptr;

protected:
  bool eventFilter(QObject* p_objet, QEvent* p_event) override;

private:
  std::unique_ptr<t_PriseCotesOD> NouveauBrouillon() const override;
  t_PriseCotesChamps* FeuilleDuGenre(t_PriseCotesOD* p_feuille) const override;
  void EcrireControles(const t_PriseCotesChamps& p_feuille) override;
  void LireControles(t_PriseCotesChamps& p_feuille) override;
  void ApresEcriture() override { UpdateLayout(); }
  void construireControles();

};
