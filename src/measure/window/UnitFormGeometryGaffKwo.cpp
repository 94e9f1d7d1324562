/*
 * Builds and runs the gaff sail input window: two alternative panels, rig distances or sail edges,
 * picked by a pair of radio buttons, and the transfer between their edits and a t_GaffGenOD sheet.
 * Edits that receive a sheet field when their line is built are left out of LireControles and
 * EcrireControles; those two handle the rest, namely optional lengths, optional angles and the
 * head twist. UpdateLayout shows the panel of the chosen method and returns at once while
 * TBXAlignmentPanelSpacer is null, so construction ends with one explicit call to it. A mouse
 * press on the first edit of either panel, caught by the event filter, can fill that panel with
 * sample values.
 */
#include "measure/window/UnitFormGeometryGaffKwo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "measure/sheets/UnitGaffGenOD.h"
#include "measure/window/sail_window_helpers.h"
#include "platform/text_basics.h"

namespace {

// An optional length at or below this is not given.
constexpr float kLongueurGaffVide = 0.000001f;
// An optional angle this large or larger is not given.
constexpr float kAngleGaffVide = 360.0f;

}  // namespace

TFormGeometryGaffKwo::TFormGeometryGaffKwo(QWidget* p_parent, double p_dpiLogique)
    : TFormGeometryVoile(p_parent, p_dpiLogique, "FormGeometryGaffKwo", "Gaff vizad measurement", 420, 600, "Gaff") {
  construireControles();
  // The call triggered while the controls were being built returned early, so the first real
  // layout happens here.
  UpdateLayout();
}

void TFormGeometryGaffKwo::construireControles() {
  JvScrollBoxGaffsail = OngletMesures("JvScrollBoxGaffsail", "Gaff sail measurements");
  TBXAlignmentPanelMainContainer = new QWidget;
  auto* colonne = new QVBoxLayout(TBXAlignmentPanelMainContainer);
  colonne->setContentsMargins(0, 0, 0, 0);
  JvScrollBoxGaffsail->setWidget(TBXAlignmentPanelMainContainer);

  ConstruireIdentifiant();
  TBXAlignmentPanelMeasurementType = PanneauGeometrie("TBXAlignmentPanelMeasurementType", "Measurement method:");
  RadioButtonBoatMeasurements = new QRadioButton(QStringLiteral("Rig measurements"));
  RadioButtonSailMeasurements = new QRadioButton(QStringLiteral("Sail measurements"));
  // The group makes the two buttons exclusive whatever widget each one sits in.
  f_groupeMethode = new QButtonGroup(this);
  for (QRadioButton* r : {RadioButtonBoatMeasurements, RadioButtonSailMeasurements}) {
    f_groupeMethode->addButton(r);
    AjouterAuPanneau(TBXAlignmentPanelMeasurementType, r);
    // A switch toggles both buttons, one off and one on; acting on the checked one alone gives a
    // single layout pass.
    connect(r, &QRadioButton::toggled, this, [this](bool p_coche) {
      if (p_coche) UpdateLayout();
    });
  }
  // The handler is already connected, so this runs UpdateLayout, which returns because the spacer
  // does not exist yet.
  RadioButtonBoatMeasurements->setChecked(true);

  TBXAlignmentPanelBoatMeasurements1 = PanneauGeometrie("TBXAlignmentPanelBoatMeasurements1", "Corner to corner distances");
  QWidget* rig = TBXAlignmentPanelBoatMeasurements1;
  LabeledEditTackToThroat =
      LigneLegendee(rig, "LabeledEditTackToThroat", "Tack to throat ()", &t_GaffGenOD::f_B_LuffStraightLength);
  LabeledEditTackToClew =
      LigneLegendee(rig, "LabeledEditTackToClew", "Tack to clew ()", &t_GaffGenOD::f_B_FootStraightLength);
  // No sheet field is passed here: an empty text has its own meaning for this length, which
  // LireControles and EcrireControles deal with. The same goes for the boom angle, tack to peak,
  // clew to peak and gaff angle below.
  LabeledEditClewToThroat = LigneLegendee(rig, "LabeledEditClewToThroat", "Clew to throat ()");
  AjouterAuPanneau(rig, new QLabel(QStringLiteral("or")));
  LabeledEditBoomAngle = LigneLegendee(rig, "LabeledEditBoomAngle", "Boom angle ()");
  AjouterAuPanneau(rig, new QLabel(QStringLiteral("(angle vs mast)")));
  LabeledEditThroatToPeak =
      LigneLegendee(rig, "LabeledEditThroatToPeak", "Throat to peak ()", &t_GaffGenOD::f_B_HeadStraightLength);
  LabeledEditGaffTwist =
      LigneLegendee(rig, "LabeledEditGaffTwist", "Gaff twist ()", {&t_GaffGenOD::f_B_HeadTwistDeg, /*p_angle=*/true});
  LabeledEditTackToPeak = LigneLegendee(rig, "LabeledEditTackToPeak", "Tack to peak ()");
  LabeledEditClewtoPeak = LigneLegendee(rig, "LabeledEditClewtoPeak", "Clew to peak ()");
  AjouterAuPanneau(rig, new QLabel(QStringLiteral("or")));
  LabeledEditGaffAngle = LigneLegendee(rig, "LabeledEditGaffAngle", "Gaff angle ()");
  AjouterAuPanneau(rig, new QLabel(QStringLiteral("(angle vs vertical axis)")));

  TBXAlignmentPanelSailMeasurements = PanneauGeometrie("TBXAlignmentPanelSailMeasurements", "Luff, Leech, Foot & Head");
  QWidget* voile = TBXAlignmentPanelSailMeasurements;
  LabeledEditSailLuff = LigneLegendee(voile, "LabeledEditSailLuff", "Luff ()", &t_GaffGenOD::f_S_LUFF);
  LabeledEditSailLeech = LigneLegendee(voile, "LabeledEditSailLeech", "Leech ()", &t_GaffGenOD::f_S_LEECH);
  LabeledEditSailFoot = LigneLegendee(voile, "LabeledEditSailFoot", "Foot ()", &t_GaffGenOD::f_S_FOOT);
  LabeledEditSailHead = LigneLegendee(voile, "LabeledEditSailHead", "Head ()", &t_GaffGenOD::f_S_HEAD);
  LabeledEditSailClewThroat =
      LigneLegendee(voile, "LabeledEditSailClewThroat", "Clew-throat ()", &t_GaffGenOD::f_S_CLEWTHROAT);
  // Built without a sheet field because the sheet keeps this twist in radians; the conversion is
  // done by hand in LireControles and EcrireControles.
  LabeledEditSailHeadTwist = LigneLegendee(voile, "LabeledEditSailHeadTwist", "Head twist ()");

  ConstruireCommentaires();
  ConstruireEspaceur();
  // The order of this list is the order from top to bottom on screen, independent of the order in
  // which the panels were built.
  for (QWidget* p : {TBXAlignmentPanelModeIJPE, TBXAlignmentPanelMeasurementType, TBXAlignmentPanelBoatMeasurements1,
                     TBXAlignmentPanelSailMeasurements, TBXAlignmentPanelComments, TBXAlignmentPanelSpacer})
    colonne->addWidget(p);
  // These two edits are the ones eventFilter compares against; without the filter a press on them
  // would not offer the sample values.
  LabeledEditTackToThroat->installEventFilter(this);
  LabeledEditSailLuff->installEventFilter(this);
}

// Null when there is no sheet or when f_geometry is a sheet of another kind, so callers have to
// test the result.
t_GaffGenOD* TFormGeometryGaffKwo::GetGaffSheet() const { return dynamic_cast<t_GaffGenOD*>(f_geometry); }

t_PriseCotesChamps* TFormGeometryGaffKwo::FeuilleDuGenre(t_PriseCotesOD* p_feuille) const {
  return dynamic_cast<t_GaffGenOD*>(p_feuille);
}

void TFormGeometryGaffKwo::FillGeometryObjWithInterface(t_GaffGenOD* p_geometry) {
  if (p_geometry) RemplirFeuille(*p_geometry);
}

// The cast is unchecked: p_feuille must really be a t_GaffGenOD, the kind FeuilleDuGenre tests for
// with its dynamic_cast.
void TFormGeometryGaffKwo::LireControles(t_PriseCotesChamps& p_feuille) {
  auto* p = static_cast<t_GaffGenOD*>(&p_feuille);
  const t_unitesGeometrie& u = UnitesGeometrie();
  // An empty optional edit stores its marker; a text that does not read keeps the value.
  auto optionnelle = [&u](QLineEdit* e, float& v, bool p_angle, float p_marqueur) {
    // The emptiness test comes before parsing, so blanks alone count as not given, while a typing
    // error leaves the old value standing.
    const std::string texte = e->text().toStdString();
    if (Trim(texte).empty()) v = p_marqueur;
    else if (p_angle) TexteVersAngle(texte, u, v);
    else TexteVersLongueur(texte, u, v);
  };
  // 0 marks a missing length. EcrireControles shows lengths above 0.000001 only, so a cleared edit
  // comes back empty.
  optionnelle(LabeledEditClewToThroat, p->f_B_ClewThroatStraightLength, false, 0);
  // 100000 marks a missing angle, since 0 is a real one. It lies beyond the 360 limit used by
  // EcrireControles, so it comes back as an empty edit.
  optionnelle(LabeledEditBoomAngle, p->f_B_BoomAngleVsVertDeg, true, kAngleGaffNonDonne);
  optionnelle(LabeledEditTackToPeak, p->f_B_TackToPeakStraightLength, false, 0);
  optionnelle(LabeledEditClewtoPeak, p->f_B_LeechStraightLength, false, 0);
  optionnelle(LabeledEditGaffAngle, p->f_B_HeadAngleVsVertDeg, true, kAngleGaffNonDonne);
  float twistDeg = float(double(p->f_S_HEADTWIST) * 180 / std::numbers::pi);
  // The field is written only after a successful read, so an unreadable text keeps the stored
  // radians. A twist of 20 degrees is stored as about 0.349.
  if (TexteVersAngle(LabeledEditSailHeadTwist->text().toStdString(), u, twistDeg))
    p->f_S_HEADTWIST = float(double(twistDeg) * std::numbers::pi / 180);
}

void TFormGeometryGaffKwo::EcrireControles(const t_PriseCotesChamps& p_feuille) {
  const auto& g = static_cast<const t_GaffGenOD&>(p_feuille);
  const t_unitesGeometrie& u = UnitesGeometrie();
  // Zero and negative lengths both clear the edit, which keeps the marker 0 from appearing as a
  // measurement.
  auto longueur = [&u](QLineEdit* e, float v) {
    if (v > kLongueurGaffVide) e->setText(QString::fromStdString(LongueurVersTexte(v, u)));
    else e->clear();
  };
  auto angle = [&u](QLineEdit* e, double v) { e->setText(QString::fromStdString(AngleVersTexte(v, u))); };
  // The test is on the magnitude: 359 and -90 are shown, 360 and the marker 100000 clear the edit.
  auto angleOptionnel = [&](QLineEdit* e, float v) {
    if (std::fabs(v) < kAngleGaffVide) angle(e, v);
    else e->clear();
  };
  longueur(LabeledEditClewToThroat, g.f_B_ClewThroatStraightLength);
  longueur(LabeledEditTackToPeak, g.f_B_TackToPeakStraightLength);
  longueur(LabeledEditClewtoPeak, g.f_B_LeechStraightLength);
  angleOptionnel(LabeledEditBoomAngle, g.f_B_BoomAngleVsVertDeg);
  angleOptionnel(LabeledEditGaffAngle, g.f_B_HeadAngleVsVertDeg);
  // This twist has no marker for a missing value, so it is shown even when it is 0.
  angle(LabeledEditSailHeadTwist, double(g.f_S_HEADTWIST) * 180 / std::numbers::pi);
}

std::unique_ptr<t_PriseCotesOD> TFormGeometryGaffKwo::NouveauBrouillon() const { return std::make_unique<t_GaffGenOD>(); }

// The panel of the other method is disabled as well as hidden. Its edits keep their texts, so
// switching back and forth loses nothing.
void TFormGeometryGaffKwo::UpdateLayout() {
  if (!TBXAlignmentPanelSpacer) return;  // still being built
  const bool rig = RadioButtonBoatMeasurements->isChecked();
  const bool voile = RadioButtonSailMeasurements->isChecked();
  TBXAlignmentPanelBoatMeasurements1->setEnabled(rig);
  TBXAlignmentPanelSailMeasurements->setEnabled(voile);
  TBXAlignmentPanelBoatMeasurements1->setVisible(rig);
  TBXAlignmentPanelSailMeasurements->setVisible(voile);
  initSize(height());
}

void TFormGeometryGaffKwo::UpdateUnitCaptions() {
  const t_unitesGeometrie& u = UnitesGeometrie();
  // A new edit has to join the list that matches its quantity, lengths here or angles below, or
  // its caption will not follow a change of units.
  LegendesUnite({LabeledEditTackToThroat, LabeledEditTackToClew, LabeledEditClewToThroat, LabeledEditThroatToPeak,
                 LabeledEditTackToPeak, LabeledEditClewtoPeak, LabeledEditSailLuff, LabeledEditSailFoot,
                 LabeledEditSailClewThroat, LabeledEditSailLeech, LabeledEditSailHead},
                SymboleLongueur(u));
  LegendesUnite({LabeledEditBoomAngle, LabeledEditGaffTwist, LabeledEditGaffAngle, LabeledEditSailHeadTwist},
                SymboleAngle(u));
}

void TFormGeometryGaffKwo::LabeledEditTackToThroatMouseDown(int p_modifiers) {
  if (!DemandeValeursExemple(p_modifiers)) return;
  // The panel offers alternatives, clew to throat or boom angle, and peak distances or gaff angle.
  // The sample gives the angle in both cases and empties the distances, so no leftover length
  // contradicts it.
  RemplirValeursExemple({{LabeledEditTackToThroat, "4.0"},
                         {LabeledEditTackToClew, "4.0"},
                         {LabeledEditClewToThroat, ""},
                         {LabeledEditBoomAngle, "90.0"},
                         {LabeledEditThroatToPeak, "4.0"},
                         {LabeledEditGaffTwist, "10.0"},
                         {LabeledEditTackToPeak, ""},
                         {LabeledEditClewtoPeak, ""},
                         {LabeledEditGaffAngle, "70.0"}});
}

void TFormGeometryGaffKwo::LabeledEditSailLuffMouseDown(int p_modifiers) {
  if (!DemandeValeursExemple(p_modifiers)) return;
  RemplirValeursExemple({{LabeledEditSailLuff, "4.0"},
                         {LabeledEditSailLeech, "6"},
                         {LabeledEditSailFoot, "4.0"},
                         {LabeledEditSailHead, "4.0"},
                         {LabeledEditSailClewThroat, "5.5"},
                         {LabeledEditSailHeadTwist, "20.0"}});
}

bool TFormGeometryGaffKwo::eventFilter(QObject* p_objet, QEvent* p_event) {
  if (p_event->type() == QEvent::MouseButtonPress) {
    const int modificateurs = int(static_cast<QMouseEvent*>(p_event)->modifiers());
    if (p_objet == LabeledEditTackToThroat) LabeledEditTackToThroatMouseDown(modificateurs);
    else if (p_objet == LabeledEditSailLuff) LabeledEditSailLuffMouseDown(modificateurs);
  }
  // The press is handed on after the sample filling, and the base filter decides whether it goes
  // further to the edit.
  return TFormGeometryVoile::eventFilter(p_objet, p_event);
}
