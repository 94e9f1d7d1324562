/*
 * Runs the genoa input window: it builds panels for two measuring methods, rig or sail, moves
 * values between their edits and a t_GeKwoOD sheet, and estimates a sail from the boat's I, J and
 * LP. The clew track, the clew definition and the barber box decide which rows show and what they
 * are called; functions such as DispositionEcouteGe and LegendesPisteGe make those choices and the
 * methods here apply them. Handlers already fire during construction, so layout methods return
 * until TBXAlignmentPanelSpacer, the last panel built, exists. Several handlers also wait for
 * f_interfaceConnected, which is why EcrireControles calls the refresh methods itself.
 */
#include "measure/window/UnitFormGeometryGeKwo.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/window/UnitFormGeometryGvKwo.h"
#include "measure/window/sail_window_helpers.h"
#include "platform/dialogs.h"
#include "platform/text_basics.h"

namespace {

// An optional position not measured, and below what it is shown empty.
constexpr float kPositionAbsenteGe = -999.0f;
// One above the marker, so the test needs no exact float match: -999 shows as empty, while -997 or
// 0 is a measured position.
constexpr float kSeuilPositionAbsenteGe = -998.0f;
// Overlaps outside these bounds (percent, exclusive) are refused.
constexpr double kRecouvrementMinGe = 20, kRecouvrementMaxGe = 400;
// Used for the degree and radian conversions of the barber ring angles.
constexpr double kPiGe = std::numbers::pi;

QString texteGe(const std::string& p_texte) { return QString::fromStdString(p_texte); }
std::string lireTexteGe(const QLineEdit* e) { return e->text().toStdString(); }

// Placeholder pictures until the artwork exists: the picture's name on a frame.
QPixmap esquisseTipsGe(const char* p_nom) {
  QPixmap image(170, 120);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(QPen(Qt::darkBlue, 1));
  // The outline of drawRect extends one pixel past the given width and height, so 169 by 119 puts
  // it on the last pixels of the 170 by 120 image.
  p.drawRect(0, 0, 169, 119);
  // The text box leaves 4 pixels on each side: 4 + 162 + 4 = 170 and 4 + 112 + 4 = 120.
  p.drawText(QRect(4, 4, 162, 112), Qt::AlignCenter | Qt::TextWordWrap,
             QString::fromUtf8(p_nom).remove(QStringLiteral("ImageGenoaMeasurementTips")));
  return image;
}

QWidget* ligneHorizontaleGe(std::initializer_list<QWidget*> p_widgets) {
  auto* ligne = new QWidget;
  auto* h = new QHBoxLayout(ligne);
  h->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : p_widgets) h->addWidget(w);
  // The trailing stretch takes the spare width, so the widgets stay packed at the left.
  h->addStretch(1);
  return ligne;
}

QLineEdit* editCourtGe(const char* p_nom) {
  auto* e = new QLineEdit;
  e->setObjectName(QString::fromUtf8(p_nom));
  // One width for all the short edits lets three of them stand in a row beside a caption.
  e->setFixedWidth(70);
  return e;
}

QLabel* labelGe(const char* p_texte, const char* p_nom = nullptr) {
  auto* l = new QLabel(QString::fromUtf8(p_texte));
  // Labels that no other code looks up by name are left unnamed.
  if (p_nom) l->setObjectName(QString::fromUtf8(p_nom));
  return l;
}

}  // namespace

TFormGeometryGeKwo::TFormGeometryGeKwo(QWidget* p_parent, double p_dpiLogique)
    : TFormGeometryVoile(p_parent, p_dpiLogique, "FormGeometryGeKwo", "Genoa geometry", 440, 700, "Genoa") {
  construireControles();
  // The handlers that fired during building returned early, so this call does the first real
  // layout.
  UpdateLayout();
}

// ---- Controls

void TFormGeometryGeKwo::construireImages(QWidget* p_contenu) {
  // Two grids are stacked in a column. Every picture of a group goes into cell (0, 0) of its grid,
  // so pictures that replace one another appear in the same spot.
  auto* images = new QVBoxLayout;
  // Each group shows its one visible picture in one spot.
  auto* tete = new QGridLayout;
  auto* ecoute = new QGridLayout;
  // The loop relies on the order of t_imageGe: pictures up to kImTips1_B go to the upper grid, the
  // later ones to the lower grid. A new picture must be inserted on the right side of that limit.
  for (int32_t k = 0; k < kNbImagesGe; ++k) {
    auto* im = new QLabel;
    im->setObjectName(QString::fromUtf8(NomImageGe(t_imageGe(k))));
    im->setPixmap(esquisseTipsGe(NomImageGe(t_imageGe(k))));
    // The pictures start hidden; AppliquerImages later decides which ones show.
    im->hide();
    (k <= kImTips1_B ? tete : ecoute)->addWidget(im, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    Images[k] = im;
  }
  images->addLayout(tete);
  images->addLayout(ecoute);
  // Keeps both groups at the top when the window is taller than the pictures.
  images->addStretch(1);
  // The unchecked cast requires the content widget to carry a QHBoxLayout, so the pictures stand
  // beside the measurement column.
  static_cast<QHBoxLayout*>(p_contenu->layout())->addLayout(images);
}

// Panels are built in an order that suits the code and placed in the column only at the end. What
// matters inside is whether a default is set before or after its handler is connected, and that
// the spacer comes last.
void TFormGeometryGeKwo::construireControles() {
  JvScrollBoxGenoa = OngletMesures("JvScrollBoxGenoa", "Genoa measurements");

  QWidget* contenu = ContenuMesures();
  // The column that receives the finished panels at the end of this method; the cast requires it
  // to be a QVBoxLayout.
  auto* colonne = static_cast<QVBoxLayout*>(TBXAlignmentPanelMainContainer->layout());
  construireImages(contenu);
  JvScrollBoxGenoa->setWidget(contenu);

  // Creates a named radio button, makes it exclusive within its group and puts it in the panel, so
  // each group needs just its default and its handlers afterwards.
  auto radio = [](QButtonGroup* g, QWidget* p_panneau, const char* p_nom, const char* p_texte) {
    auto* r = new QRadioButton(QString::fromUtf8(p_texte));
    r->setObjectName(QString::fromUtf8(p_nom));
    g->addButton(r);
    AjouterAuPanneau(p_panneau, r);
    return r;
  };

  TBXAlignmentPanelMeasurementType = PanneauGeometrie("TBXAlignmentPanelMeasurementType", "Measurement method:");
  f_groupeMethode = new QButtonGroup(this);
  RadioButtonBoatMeasurements = radio(f_groupeMethode, TBXAlignmentPanelMeasurementType, "RadioButtonBoatMeasurements",
                                      "Rig measurements");
  RadioButtonSailMeasurements = radio(f_groupeMethode, TBXAlignmentPanelMeasurementType, "RadioButtonSailMeasurements",
                                      "Sail measurements");
  // Set before the handlers are connected, so choosing the default triggers no layout.
  RadioButtonBoatMeasurements->setChecked(true);
  for (QRadioButton* r : {RadioButtonBoatMeasurements, RadioButtonSailMeasurements})
    connect(r, &QRadioButton::toggled, this, [this](bool p_coche) {
      // Both buttons toggle on a switch; reacting to the checked one avoids laying out twice.
      if (p_coche) UpdateLayout();
    });

  ConstruireCommentaires();

  TBXAlignmentPanelBoatMeasurements3 = PanneauGeometrie("TBXAlignmentPanelBoatMeasurements3");
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements3, labelGe("Distance from tack ref to..."));
  LabeledEditTackRollerFwd = LigneLegendee(TBXAlignmentPanelBoatMeasurements3, "LabeledEditTackRollerFwd",
                                           "... front track", &t_GeKwoOD::f_B_TACKROLLERFWD, "(T1)");
  LabeledEditTackRollerAft = LigneLegendee(TBXAlignmentPanelBoatMeasurements3, "LabeledEditTackRollerAft",
                                           "... aft track", &t_GeKwoOD::f_B_TACKROLLERAFT, "(T2)");
  // No sheet field is given for the chainplates and the mast: LireControles and EcrireControles
  // handle them, because an empty edit has to become a marker value.
  LabeledEditTackChainplates = LigneLegendee(TBXAlignmentPanelBoatMeasurements3, "LabeledEditTackChainplates",
                                             "... chainplates", "(T3)");
  LabeledEditTackToMastFwd = LigneLegendee(TBXAlignmentPanelBoatMeasurements3, "LabeledEditTackToMastFwd",
                                           "... mast (front side)", "(T4)");
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements3, labelGe("Distance from boat axis to..."));
  LabeledEditCenterLineRollerFwd = LigneLegendee(TBXAlignmentPanelBoatMeasurements3, "LabeledEditCenterLineRollerFwd",
                                                 "... front track", &t_GeKwoOD::f_B_CENTERLINEROLLERFWD, "(B1)");
  LabeledEditCenterLineRollerAft = LigneLegendee(TBXAlignmentPanelBoatMeasurements3, "LabeledEditCenterLineRollerAft",
                                                 "... aft track", &t_GeKwoOD::f_B_CENTERLINEROLLERAFT, "(B2)");
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements3, labelGe("Offsets, margins..."));
  LabeledEditTackSetOrDrumHeight =
      LigneLegendee(TBXAlignmentPanelBoatMeasurements3, "LabeledEditTackSetOrDrumHeight", "Tack-set / Drum height",
                    &t_GeKwoOD::f_B_TackPtToForestayDeckInter, "(MT1)");
  LabeledEditHeadMargin = LigneLegendee(TBXAlignmentPanelBoatMeasurements3, "LabeledEditHeadMargin", "Head margin",
                                        &t_GeKwoOD::f_B_HEADMARGIN, "(MH1)");
  LabeledEditTopHoundDistance = LigneLegendee(TBXAlignmentPanelBoatMeasurements3, "LabeledEditTopHoundDistance",
                                              "Distance between max-hoist and\r\nforestay attachment on the mast",
                                              &t_GeKwoOD::f_B_HOUNDTOPDISTANCE, "(MH2)");
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements3, labelGe("(Estimation)"));
  // The head length exists twice: this edit fills f_B_HEAD for the rig method, while
  // LabeledEditHead_s fills f_S_HEAD for the sail method.
  LabeledEditHead_b =
      LigneLegendee(TBXAlignmentPanelBoatMeasurements3, "LabeledEditHead_b", "Head length", &t_GeKwoOD::f_B_HEAD);
  // Nothing shows or reads the forestay-deck height: kept hidden.
  LabelForestayDeckAttachmentHeight =
      labelGe("Height of the forestay-deck intersection\r\n(reference: sheerline at mast level)");
  EditForestayDeckAttachmentHeight = editCourtGe("EditForestayDeckAttachmentHeight");
  EditForestayDeckAttachmentHeight->setToolTip(
      QStringLiteral(">0 if forestay-deck intersection is higher than the sheerline at mast level,\r\n<0 if lower"));
  // An explicit hide() outlasts the showing of the parent panel, so these two stay out of sight
  // when panel 3 appears.
  LabelForestayDeckAttachmentHeight->hide();
  EditForestayDeckAttachmentHeight->hide();
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements3, LabelForestayDeckAttachmentHeight);
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements3, EditForestayDeckAttachmentHeight);
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements3, labelGe("Clew definition:"));
  // This appends the clew controls to panel 3, so it has to come straight after the caption above
  // it.
  construirePanneauEcoute();

  TBXAlignmentPanelSailMeasurements = PanneauGeometrie("TBXAlignmentPanelSailMeasurements");
  // One edit serves three quantities, foot, LP or overlap, so it has no caption and no fixed sheet
  // field. The radio buttons below say which one it holds, and LireControles picks the field from
  // them.
  LabeledEditFootOrLP = LigneLegendee(TBXAlignmentPanelSailMeasurements, "LabeledEditFootOrLP", "");
  LabelUnitFootLPOverlap = MarqueLigne(LabeledEditFootOrLP);
  LabelUnitFootLPOverlap->setObjectName(QStringLiteral("LabelUnitFootLPOverlap"));
  // A starting text only; UpdateFootLPOverlapUnit replaces it with the current length unit or with
  // a percent sign.
  LabelUnitFootLPOverlap->setText(QStringLiteral("m"));
  TBXAlignmentPanel2 = new QWidget;
  TBXAlignmentPanel2->setObjectName(QStringLiteral("TBXAlignmentPanel2"));
  auto* rangee = new QHBoxLayout(TBXAlignmentPanel2);
  rangee->setContentsMargins(0, 0, 0, 0);
  // A separate group, so that choosing foot, LP or overlap leaves the other radio buttons of the
  // window alone.
  f_groupeBordure = new QButtonGroup(this);
  RadioButtonFoot = new QRadioButton(QStringLiteral("Foot"));
  RadioButtonLP = new QRadioButton(QStringLiteral("LP"));
  RadioButtonRecouvrement = new QRadioButton(QStringLiteral("Overlap"));
  for (QRadioButton* r : {RadioButtonFoot, RadioButtonLP, RadioButtonRecouvrement}) {
    f_groupeBordure->addButton(r);
    rangee->addWidget(r);
    connect(r, &QRadioButton::toggled, this, [this](bool p_coche) {
      if (p_coche) UpdateFootLPOverlapUnit();
    });
  }
  rangee->addStretch(1);
  // The handler is connected by now, but UpdateFootLPOverlapUnit returns because the spacer is
  // still missing.
  RadioButtonFoot->setChecked(true);
  AjouterAuPanneau(TBXAlignmentPanelSailMeasurements, TBXAlignmentPanel2);
  LabeledEditLuff = LigneLegendee(TBXAlignmentPanelSailMeasurements, "LabeledEditLuff", "Luff", &t_GeKwoOD::f_S_LUFF);
  LabeledEditLeech =
      LigneLegendee(TBXAlignmentPanelSailMeasurements, "LabeledEditLeech", "Leech", &t_GeKwoOD::f_S_LEECH);
  ButtonEstimateLeech = new QPushButton(QStringLiteral("Estimate  leech"));
  AjouterAuPanneau(TBXAlignmentPanelSailMeasurements, ButtonEstimateLeech);
  connect(ButtonEstimateLeech, &QPushButton::clicked, this, [this] { ButtonEstimateLeechClick(); });
  LabeledEditHead_s =
      LigneLegendee(TBXAlignmentPanelSailMeasurements, "LabeledEditHead_s", "Head", &t_GeKwoOD::f_S_HEAD);
  AjouterAuPanneau(TBXAlignmentPanelSailMeasurements, labelGe("Advanced (parameters for rendering)"));
  LabeledEditSailMesTackSet = LigneLegendee(TBXAlignmentPanelSailMeasurements, "LabeledEditSailMesTackSet", "Tack-set",
                                            &t_GeKwoOD::f_S_TACKSET);
  LabelSailMesTackSetUnit = MarqueLigne(LabeledEditSailMesTackSet);
  LabelSailMesTackSetUnit->setText(QStringLiteral("m"));
  // The foot angle goes through LireNombre and NombreVersTexte as a plain number, so its degree
  // mark is fixed and does not follow the chosen angle unit.
  LabeledEditSailMesFootAngle = LigneLegendee(TBXAlignmentPanelSailMeasurements, "LabeledEditSailMesFootAngle",
                                              "Foot angle");
  MarqueLigne(LabeledEditSailMesFootAngle)->setText(QString::fromUtf8("\xC2\xB0"));

  ConstruireIdentifiant();

  TBXAlignmentPanelEstimateMeasurement = PanneauGeometrie("TBXAlignmentPanelEstimateMeasurement");
  TBXLabelSailMeasurements = labelGe("Measurements: ()", "TBXLabelSailMeasurements");
  AjouterAuPanneau(TBXAlignmentPanelEstimateMeasurement, TBXLabelSailMeasurements);
  SpeedButtonEstimateMeasurement = new QPushButton(QStringLiteral("Estimate measurements"));
  SpeedButtonEstimateMeasurement->setToolTip(QStringLiteral("the measurements are estimated from I and J "));
  AjouterAuPanneau(TBXAlignmentPanelEstimateMeasurement, SpeedButtonEstimateMeasurement);
  connect(SpeedButtonEstimateMeasurement, &QPushButton::clicked, this, [this] { ButtonEstimateMeasurementClick(); });
  // Quotation or measurement mode. Neither LireControles nor EcrireControles touches these two
  // buttons, so the mode is not carried by them to or from the sheet.
  f_groupeMode = new QButtonGroup(this);
  RadioButtonModeIJPE = radio(f_groupeMode, TBXAlignmentPanelEstimateMeasurement, "RadioButtonModeIJPE", "Quotation mode");
  RadioButtonMeasurementMode =
      radio(f_groupeMode, TBXAlignmentPanelEstimateMeasurement, "RadioButtonMeasurementMode", "Measurement mode");
  // Set ahead of the connection below; otherwise the default would already call
  // CheckBoxModeIJPEClick, whose job is to show a reminder.
  RadioButtonMeasurementMode->setChecked(true);
  for (QRadioButton* r : {RadioButtonModeIJPE, RadioButtonMeasurementMode})
    connect(r, &QRadioButton::toggled, this, [this](bool p_coche) {
      if (p_coche) CheckBoxModeIJPEClick();
    });

  TBXAlignmentPanelSailAttachments = PanneauGeometrie("TBXAlignmentPanelSailAttachments", "Sail attachments:");
  f_groupeAttache = new QButtonGroup(this);
  // The doubled ampersand shows as a single one; a lone one would be taken by Qt as a keyboard
  // shortcut marker.
  RadioButtonUseIJGenoa =
      radio(f_groupeAttache, TBXAlignmentPanelSailAttachments, "RadioButtonUseIJGenoa", "Forestay (use I && J)");
  RadioButtonUseIJStaysail =
      radio(f_groupeAttache, TBXAlignmentPanelSailAttachments, "RadioButtonUseIJStaysail", "2nd stay (use I1 && J1)");
  RadioButtonUseIJAsy =
      radio(f_groupeAttache, TBXAlignmentPanelSailAttachments, "RadioButtonUseIJAsy", "Bowsprit (use I2 && J2)");
  RadioButtonUseIJGenoa->setChecked(true);

  TBXAlignmentPanelCustomLeechRoachGenoa = PanneauGeometrie("TBXAlignmentPanelCustomLeechRoachGenoa");
  CheckBoxCustomLeechRoach = new QCheckBox(QStringLiteral("custom leech roach"));
  TBXAlignmentPanelCustomLeechRoachTop = ligneHorizontaleGe({labelGe("Leech roach"), CheckBoxCustomLeechRoach});
  AjouterAuPanneau(TBXAlignmentPanelCustomLeechRoachGenoa, TBXAlignmentPanelCustomLeechRoachTop);
  // The nested panel holds the two roach edits; UpdateLayout shows it only while the custom box is
  // checked.
  TBXAlignmentPanelCustomLeechRoach =
      PanneauCreuxChute(LabeledEditLeechRoachMaxCamberValue, LabeledEditLeechRoachMaxCamberPosition,
                        &t_GeKwoOD::f_BS_LEECHROACHCAMBER, &t_GeKwoOD::f_BS_LEECHROACHCAMBERPOS);
  AjouterAuPanneau(TBXAlignmentPanelCustomLeechRoachGenoa, TBXAlignmentPanelCustomLeechRoach);
  connect(CheckBoxCustomLeechRoach, &QCheckBox::toggled, this, [this] { CheckBoxCustomLeechRoachClick(); });

  TBXAlignmentPanelUseBoatMeasurementsForSailAttachmentsPosition =
      PanneauGeometrie("TBXAlignmentPanelUseBoatMeasurementsForSailAttachmentsPosition");
  CheckBoxUseBoatMeasurementsForSailAttachmentsPosition = new QCheckBox(
      QStringLiteral("Use I && J (or I1 && J1 or I2 && J2) to define the sail attachments position"));
  // Set before the connection, so no recolouring is attempted at this stage.
  CheckBoxUseBoatMeasurementsForSailAttachmentsPosition->setChecked(true);
  AjouterAuPanneau(TBXAlignmentPanelUseBoatMeasurementsForSailAttachmentsPosition,
                   CheckBoxUseBoatMeasurementsForSailAttachmentsPosition);
  // While the window is not connected nothing is recoloured here; EcrireControles does it
  // explicitly after setting the box.
  connect(CheckBoxUseBoatMeasurementsForSailAttachmentsPosition, &QCheckBox::toggled, this, [this] {
    if (f_interfaceConnected) UpdateAttachmentFieldColours();
  });

  TBXAlignmentPanelClewAttachmentType = PanneauGeometrie("TBXAlignmentPanelClewAttachmentType");
  AjouterAuPanneau(TBXAlignmentPanelClewAttachmentType, labelGe("Clew track/attachment:"));
  ComboBoxClewAttachmentType = new QComboBox;
  ComboBoxClewAttachmentType->setObjectName(QStringLiteral("ComboBoxClewAttachmentType"));
  // The item index is stored unchanged in f_B_ClewAttachmentType and compared with the kPiste
  // constants, so the order of these entries is part of the data. Inserting one in the middle
  // would change the meaning of existing sheets.
  ComboBoxClewAttachmentType->addItems({QStringLiteral("Longitudinal track"), QStringLiteral("Transverse track"),
                                        QStringLiteral("Self-tacking track"), QStringLiteral("Pad eye /  Fixed point")});
  ComboBoxClewAttachmentType->setCurrentIndex(0);
  AjouterAuPanneau(TBXAlignmentPanelClewAttachmentType, ComboBoxClewAttachmentType);
  CheckBoxBarberAndInHauler = new QCheckBox(QStringLiteral("Use barber and inhauler"));
  AjouterAuPanneau(TBXAlignmentPanelClewAttachmentType, CheckBoxBarberAndInHauler);
  // The handler for the track ignores changes until the window is connected, whereas the one for
  // the barber box has no such test.
  connect(ComboBoxClewAttachmentType, &QComboBox::currentIndexChanged, this,
          [this] { ComboBoxClewAttachmentTypeChange(); });
  connect(CheckBoxBarberAndInHauler, &QCheckBox::toggled, this, [this] { CheckBoxBarberAndInHaulerClick(); });

  TBXAlignmentPanelBoatMeasurements1 = PanneauGeometrie("TBXAlignmentPanelBoatMeasurements1");
  TBXLabelRigMeasurements = labelGe("Measurements: ()", "TBXLabelRigMeasurements");
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements1, TBXLabelRigMeasurements);
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements1, labelGe("Distance from max-hoist to..."));
  LabeledEditTopRollerFwd = LigneLegendee(TBXAlignmentPanelBoatMeasurements1, "LabeledEditTopRollerFwd",
                                          "... front track", &t_GeKwoOD::f_B_TOPROLLERFWD, "(H1)");
  LabeledEditTopRollerAft = LigneLegendee(TBXAlignmentPanelBoatMeasurements1, "LabeledEditTopRollerAft",
                                          "... aft track", &t_GeKwoOD::f_B_TOPROLLERAFT, "(H2)");
  // The chainplates and mast-step distances have no sheet field here, since each needs its own
  // value for an empty edit: 0 for the first and -1 for the second.
  LabeledEditTopChainplates = LigneLegendee(TBXAlignmentPanelBoatMeasurements1, "LabeledEditTopChainplates",
                                            "... chainplates", "(H3)");
  LabeledEditTopMastStepRoof = LigneLegendee(TBXAlignmentPanelBoatMeasurements1, "LabeledEditTopMastStepRoof",
                                             "... mast-step (roof)", "(H4)");
  LabeledEditTopMastStepRoof->setToolTip(QStringLiteral("For check"));
  LabeledEditTopToTackRef = LigneLegendee(TBXAlignmentPanelBoatMeasurements1, "LabeledEditTopToTackRef", "... tack",
                                          &t_GeKwoOD::f_B_TopToTackPtLuffMax, "(L)");

  TBXAlignmentPanelBoatMeasurements2 = PanneauGeometrie("TBXAlignmentPanelBoatMeasurements2");
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements2, labelGe("Tack ref.:"));
  // A panel inside panel 2, so hiding panel 2 in UpdateLayout removes the caption and both buttons
  // together.
  TBXAlignmentPanelTackRef = PanneauGeometrie("TBXAlignmentPanelTackRef");
  f_groupeRefAmure = new QButtonGroup(this);
  RadioButtonTackRefIsTack = radio(f_groupeRefAmure, TBXAlignmentPanelTackRef, "RadioButtonTackRefIsTack", "Tack attachment");
  RadioButtonTackRefIsForestayDeckAttachment = radio(f_groupeRefAmure, TBXAlignmentPanelTackRef,
                                                     "RadioButtonTackRefIsForestayDeckAttachment",
                                                     "Forestay deck attachment");
  RadioButtonTackRefIsTack->setChecked(true);
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements2, TBXAlignmentPanelTackRef);
  // clicked is emitted for user clicks and not for setChecked, so loading a sheet does not pass
  // through here; EcrireControles calls TackRefChanged itself.
  for (QRadioButton* r : {RadioButtonTackRefIsTack, RadioButtonTackRefIsForestayDeckAttachment})
    connect(r, &QRadioButton::clicked, this, [this] { TackRefChanged(); });

  // From here on the layout methods no longer return early, so everything they touch must have
  // been created above.
  ConstruireEspaceur();
  // This is the first order in the column. UpdateLayout rearranges the same panels for the chosen
  // method, so a new panel has to be added here and to both of its lists.
  for (QWidget* panneau :
       {TBXAlignmentPanelModeIJPE, TBXAlignmentPanelMeasurementType, TBXAlignmentPanelSailAttachments,
        TBXAlignmentPanelUseBoatMeasurementsForSailAttachmentsPosition, TBXAlignmentPanelClewAttachmentType,
        TBXAlignmentPanelEstimateMeasurement, TBXAlignmentPanelBoatMeasurements1, TBXAlignmentPanelBoatMeasurements2,
        TBXAlignmentPanelBoatMeasurements3, TBXAlignmentPanelSailMeasurements, TBXAlignmentPanelCustomLeechRoachGenoa,
        TBXAlignmentPanelComments, TBXAlignmentPanelSpacer})
    colonne->addWidget(panneau);

  // The element type is spelled out because line edits and radio buttons have no common type the
  // compiler could deduce. The three edits offer sample values on a press; the six buttons change
  // the tip pictures while the mouse is over them.
  for (QWidget* w : std::initializer_list<QWidget*>{LabeledEditLuff, LabeledEditTopToTackRef, LabeledEditTopRollerFwd,
                                                    RadioButtonTackRefIsTack, RadioButtonTackRefIsForestayDeckAttachment,
                                                    RadioButtonClewDefCarPosition, RadioButtonClewDefTackRefDist,
                                                    RadioButtonClewDefLP, RadioButtonClewDefFoot})
    w->installEventFilter(this);
}

// Builds the four ways of defining the clew and the nested panels they need. Each nested panel is
// filed under its t_sousPanneauGe rank, which is how UpdateClewDefinitionLayout later shows or
// hides it.
void TFormGeometryGeKwo::construirePanneauEcoute() {
  // Every rank has to be created through this helper exactly once, since the loops at the end of
  // this method and in UpdateClewDefinitionLayout use the whole SousPanneaux array without testing
  // for null.
  auto sousPanneau = [this](t_sousPanneauGe p_rang, const char* p_nom) {
    QWidget* p = PanneauGeometrie(p_nom);
    SousPanneaux[p_rang] = p;
    return p;
  };

  TBXAlignmentPanelClewDef = PanneauGeometrie("TBXAlignmentPanelClewDef");
  f_groupeEcoute = new QButtonGroup(this);
  // The table holds the addresses of the member pointers, so the loop can create each button and
  // store it in its member.
  const std::pair<QRadioButton**, const char*> radios[] = {{&RadioButtonClewDefCarPosition, "Car position"},
                                                           {&RadioButtonClewDefTackRefDist, "Distance from tack ref."},
                                                           {&RadioButtonClewDefLP, "LP"},
                                                           {&RadioButtonClewDefFoot, "Foot"}};
  for (const auto& [r, texte] : radios) {
    *r = new QRadioButton(QString::fromUtf8(texte));
    // Exclusivity comes from this group, which DecocherGroupe can also clear when a sheet holds an
    // unknown mode.
    f_groupeEcoute->addButton(*r);
    AjouterAuPanneau(TBXAlignmentPanelClewDef, *r);
    connect(*r, &QRadioButton::toggled, this, [this](bool p_coche) {
      if (p_coche) UpdateClewDefinitionLayout();
    });
  }
  // This calls UpdateClewDefinitionLayout, which returns because the spacer is missing; the first
  // real arrangement comes after construction.
  RadioButtonClewDefCarPosition->setChecked(true);
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements3, TBXAlignmentPanelClewDef);

  LabeledEditClewDefDistRollerRollerFwd = LigneLegendee(sousPanneau(kSpRollerToTrack, "TBXAlignmentPanelClewDefRollerPos1"),
                                                        "LabeledEditClewDefDistRollerRollerFwd",
                                                        "Dist. roller to front track", "(C1)");
  LabeledEditClewDefClewMargin = LigneLegendee(sousPanneau(kSpRollerToClew, "TBXAlignmentPanelClewDefRollerPos2"),
                                               "LabeledEditClewDefClewMargin", "Dist. roller to clew", "(C2)");
  QWidget* distance = sousPanneau(kSpClewDistance, "TBXAlignmentPanelClewDefLP");
  // A single edit for the distance from the tack, the LP or the foot. Its caption is changed in
  // UpdateClewDefinitionLayout, and LireControles chooses the sheet field from the selected
  // button.
  LabeledEditClewDefFootOrLP = LigneLegendee(distance, "LabeledEditClewDefFootOrLP", "Dist. tack ref to clew", "(C1)");
  SpeedButtonUseLPBoat = new QPushButton(QStringLiteral("<< Use boat LP"));
  SpeedButtonUseLPBoat->setToolTip(QStringLiteral("Use LP from the general boat information"));
  AjouterAuPanneau(distance, SpeedButtonUseLPBoat);
  connect(SpeedButtonUseLPBoat, &QPushButton::clicked, this, [this] { SpeedButtonUseLPBoatClick(); });
  LabeledEditClewDefClewHeight =
      LigneLegendee(distance, "LabeledEditClewDefClewHeight", "Clew height", &t_GeKwoOD::f_B_ClewDefClewHeight, "(C2)");
  // Hidden to match the default, car position, which does not use this distance.
  distance->hide();
  // The edit shows a percentage of the luff while the sheet holds a fraction, so no sheet field is
  // bound here.
  LabeledEditClewDefSheetDir = LigneLegendee(sousPanneau(kSpSheetDir, "TBXAlignmentPanelSheetDir"),
                                             "LabeledEditClewDefSheetDir", "Sheet direction (% Luff)", "(C3)");
  LabeledEditClewDefSheetDirLat = LigneLegendee(sousPanneau(kSpSheetDirLat, "TBXAlignmentPanelSheetDirLat"),
                                                "LabeledEditClewDefSheetDirLat", "Sheet lateral dir. (\xC2\xB0)");
  // An empty panel whose only use is to leave 6 pixels of space; being a ranked panel, it can be
  // hidden with the others.
  sousPanneau(kSpBarberSpacer, "TBXAlignmentPanelBarberSpacer")->setFixedHeight(6);

  LabelBarberCar = labelGe("Barber car pos. (from front track)", "LabelBarberCar");
  EditBarberCarPos = editCourtGe("EditBarberCarPos");
  AjouterAuPanneau(sousPanneau(kSpBarberCar, "TBXAlignmentPanelBarberAndInhaulerParams4"),
                   ligneHorizontaleGe({LabelBarberCar, EditBarberCarPos}));
  // Builds one row of column headings and hands the three labels back through the reference
  // parameters, because NommerTetesColonnes renames them later. p_noms must hold three names.
  auto tetes = [](QLabel*& pv_l, QLabel*& pv_v, QLabel*& pv_s, const char* p_noms[3]) {
    pv_l = labelGe("Longitudinal", p_noms[0]);
    pv_v = labelGe("Vertical", p_noms[1]);
    pv_s = labelGe("From boat axis", p_noms[2]);
    pv_s->setToolTip(QStringLiteral("From boat axis (centerline)"));
    // The empty first label stands where the rows below have their caption.
    return ligneHorizontaleGe({labelGe(""), pv_l, pv_v, pv_s});
  };
  // The headings appear twice, once for the barber ring and once for the inhauler and winch,
  // because these rows lie in different nested panels that can be shown separately.
  const char* noms0[3] = {"LabelLongi0", "LabelVerti0", "LabelSideways0"};
  const char* noms2[3] = {"LabelLongi2", "LabelVerti2", "LabelSideways2"};
  AjouterAuPanneau(sousPanneau(kSpColumnHeads, "TBXAlignmentPanelBarberAndInhaulerParams0"),
                   tetes(LabelLongi0, LabelVerti0, LabelSideways0, noms0));
  LabelBarberRing = labelGe("Barber block/ring pos. (from aft track)", "LabelBarberRing");
  EditBarberBlockPosL = editCourtGe("EditBarberBlockPosL");
  EditBarberBlockPosV = editCourtGe("EditBarberBlockPosV");
  EditBarberBlockPosS = editCourtGe("EditBarberBlockPosS");
  AjouterAuPanneau(sousPanneau(kSpRing, "TBXAlignmentPanelBarberAndInhaulerParams1"),
                   ligneHorizontaleGe({LabelBarberRing, EditBarberBlockPosL, EditBarberBlockPosV, EditBarberBlockPosS}));
  AjouterAuPanneau(sousPanneau(kSpColumnHeads2, "TBXAlignmentPanelBarberAndInhaulerParams2"),
                   tetes(LabelLongi2, LabelVerti2, LabelSideways2, noms2));
  LabelInhaulerAnc = labelGe("Inhauler anc. pos. (from aft track)", "LabelInhaulerAnc");
  LabelWinch = labelGe("Winch pos. (from aft track)", "LabelWinch");
  EditInhaulerAncPosL = editCourtGe("EditInhaulerAncPosL");
  EditInhaulerAncPosV = editCourtGe("EditInhaulerAncPosV");
  EditInhaulerAncPosS = editCourtGe("EditInhaulerAncPosS");
  EditWinchPosL = editCourtGe("EditWinchPosL");
  EditWinchPosV = editCourtGe("EditWinchPosV");
  EditWinchPosS = editCourtGe("EditWinchPosS");
  // This panel holds two rows, inhauler and winch, so they appear and disappear together.
  QWidget* params3 = sousPanneau(kSpInhaulerWinch, "TBXAlignmentPanelBarberAndInhaulerParams3");
  AjouterAuPanneau(params3,
                   ligneHorizontaleGe({LabelInhaulerAnc, EditInhaulerAncPosL, EditInhaulerAncPosV, EditInhaulerAncPosS}));
  AjouterAuPanneau(params3, ligneHorizontaleGe({LabelWinch, EditWinchPosL, EditWinchPosV, EditWinchPosS}));
  // The barber box starts unchecked, so the panels from kSpBarberCar onwards start hidden. This
  // depends on the order of the enum.
  for (int32_t k = kSpBarberCar; k < kNbSousPanneauxGe; ++k) SousPanneaux[k]->hide();
  // Placing the panels by rank makes the enum order the order on screen, although they were built
  // in a different one.
  for (QWidget* p : SousPanneaux) AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements3, p);
}

// ---- The sheet's flags

t_GeKwoOD* TFormGeometryGeKwo::GetGeSheet() const { return dynamic_cast<t_GeKwoOD*>(f_geometry); }

// Without a genoa sheet the answer is false, so the barber position is labelled as plain lengths
// rather than a length and two angles.
bool TFormGeometryGeKwo::MethodeRing() const {
  const t_GeKwoOD* g = GetGeSheet();
  return g && g->f_B_BarberRingMeasurementMethod != 0;
}

void TFormGeometryGeKwo::FillGeometryObjWithInterface(t_GeKwoOD* p_geometry) {
  if (p_geometry) RemplirFeuille(*p_geometry);
}

// Unlike MethodeRing, this answers true without a sheet: sideways positions are then captioned as
// measured from the boat axis.
bool TFormGeometryGeKwo::DepuisAxe() const {
  const t_GeKwoOD* g = GetGeSheet();
  return !g || g->f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline;
}

// True without a sheet as well, so the tack reference panel stays available until a sheet says
// otherwise.
bool TFormGeometryGeKwo::ChoixRefAmure() const {
  const t_GeKwoOD* g = GetGeSheet();
  return !g || g->f_B_TACKREFMODE_letUserChoose;
}

// Returns -1 when no button is checked, which happens after EcrireControles has met a mode outside
// 0 to 3. LireControles turns that into 0 before storing it.
int32_t TFormGeometryGeKwo::ChoixEcoute() const {
  if (RadioButtonClewDefTackRefDist->isChecked()) return kChoixDistanceAmure;
  if (RadioButtonClewDefLP->isChecked()) return kChoixLP;
  if (RadioButtonClewDefFoot->isChecked()) return kChoixBordure;
  if (RadioButtonClewDefCarPosition->isChecked()) return kChoixChariot;
  return -1;
}

// ---- Sheet and controls

t_PriseCotesChamps* TFormGeometryGeKwo::FeuilleDuGenre(t_PriseCotesOD* p_feuille) const {
  // A sheet of another kind gives null, which makes the unchecked casts in LireControles and
  // EcrireControles acceptable for a sheet that passed this test.
  return dynamic_cast<t_GeKwoOD*>(p_feuille);
}

// Reads the controls whose text needs interpreting: markers for empty edits, choices that decide
// which field is filled, and values whose unit differs between window and sheet. p_feuille must be
// a t_GeKwoOD. Fields belonging to a choice that is not selected get a neutral value, so the sheet
// does not keep two competing definitions.
void TFormGeometryGeKwo::LireControles(t_PriseCotesChamps& p_feuille) {
  auto* p = static_cast<t_GeKwoOD*>(&p_feuille);
  const t_unitesGeometrie& u = UnitesGeometrie();
  auto longueur = [&u](QLineEdit* e, float& v) { TexteVersLongueur(lireTexteGe(e), u, v); };
  // Three outcomes: an empty edit stores the marker, a readable one its length, and an unreadable
  // one leaves the field as it was.
  auto facultative = [&u](QLineEdit* e, float& v, float p_absente) {
    if (Trim(lireTexteGe(e)).empty()) v = p_absente;
    else TexteVersLongueur(lireTexteGe(e), u, v);
  };
  // A combo box without a selection has index -1; it is stored as 0, the longitudinal track.
  p->f_B_ClewAttachmentType = std::max(0, ComboBoxClewAttachmentType->currentIndex());
  // No control of this window holds the tack margin, so every read sets it to 0.
  p->f_B_TACKMARGIN = 0;
  p->f_B_TOPCHAINPLATES = LireLongueur(lireTexteGe(LabeledEditTopChainplates), u, 0);
  // The value for a missing measurement differs from the line above. EcrireControles shows
  // chainplates above 0.001 but the mast step above -0.001, so 0 means empty for the first and is
  // a real distance for the second.
  p->f_B_TOPMASTSTEPROOF = LireLongueur(lireTexteGe(LabeledEditTopMastStepRoof), u, -1);
  p->f_B_TACKREFMODE = RadioButtonTackRefIsForestayDeckAttachment->isChecked() ? 1 : 0;
  // -1 marks a missing mast distance, which leaves 0 usable as a measurement.
  facultative(LabeledEditTackToMastFwd, p->f_B_TACKTOMASTFWD, -1);
  p->f_B_TACKCHAINPLATES = LireLongueur(lireTexteGe(LabeledEditTackChainplates), u, 0);
  // A self-tacking track has its second reference point on the boat axis, so its distance is
  // forced to 0 whatever the edit says. This must precede the comparison below, which uses the
  // value.
  if (ComboBoxClewAttachmentType->currentIndex() == kPisteAutoVireur) p->f_B_CENTERLINEROLLERAFT = 0;
  // A track of no length would leave the car nowhere to run.
  const auto egales = [](float a, float b) { return std::fabs(a - b) < 1e-6f; };
  // The nudge applies only when all three pairs agree within a millionth; one differing pair
  // already gives the track a length. For example, with equal heights, equal axis distances and
  // 3.0 for both tack distances, the aft one becomes 3.001.
  if (egales(p->f_B_TOPROLLERAFT, p->f_B_TOPROLLERFWD) && egales(p->f_B_TACKROLLERAFT, p->f_B_TACKROLLERFWD) &&
      egales(p->f_B_CENTERLINEROLLERAFT, p->f_B_CENTERLINEROLLERFWD))
    p->f_B_TACKROLLERAFT += 0.001f;
  p->f_B_BarberAndInHauler = CheckBoxBarberAndInHauler->isChecked();
  // No selection is stored as 0, which is the car position in the table used by EcrireControles.
  p->f_B_ClewDefMode = std::max(0, ChoixEcoute());
  // The roller distances belong to the car position alone. Under the other definitions they are
  // set to 0 so that old entries do not linger in the sheet.
  if (p->f_B_ClewDefMode == kChoixChariot) {
    longueur(LabeledEditClewDefDistRollerRollerFwd, p->f_B_ClewDefDistanceRollerToRollerFwd);
    longueur(LabeledEditClewDefClewMargin, p->f_B_ClewDefClewMargin);
  } else {
    p->f_B_ClewDefDistanceRollerToRollerFwd = 0;
    p->f_B_ClewDefClewMargin = 0;
  }
  // Distance from the tack and foot share the field f_B_ClewDefFoot; the stored mode tells them
  // apart. The -1 in the other field marks it as unused.
  if (p->f_B_ClewDefMode == kChoixDistanceAmure || p->f_B_ClewDefMode == kChoixBordure) {
    longueur(LabeledEditClewDefFootOrLP, p->f_B_ClewDefFoot);
    p->f_B_ClewDefLP = -1;
  } else {
    // The car position comes through here too, so the text of the shared edit is then kept as the
    // LP.
    p->f_B_ClewDefFoot = -1;
    longueur(LabeledEditClewDefFootOrLP, p->f_B_ClewDefLP);
  }
  // The edit holds a percentage of the luff, the sheet a fraction.
  p->f_B_ClewDefSheetDir = LireNombre(lireTexteGe(LabeledEditClewDefSheetDir), 50) / 100;
  // The fallback is the value already in the sheet, unlike the sheet direction above, which falls
  // back to 50 percent, stored as 0.5.
  p->f_B_ClewDefSheetDirLatDeg = LireNombre(lireTexteGe(LabeledEditClewDefSheetDirLat), p->f_B_ClewDefSheetDirLatDeg);
  // The longitudinal position is a length under both ring methods, so it is read before the case
  // distinction.
  facultative(EditBarberBlockPosL, p->f_B_BarberBlockPosL, kPositionAbsenteGe);
  // The flag in the sheet changes the meaning of the next two edits. When it is set they hold
  // angles, shown in the user's angle unit and stored in radians; otherwise they are lengths.
  if (p->f_B_BarberRingMeasurementMethod != 0) {
    auto angle = [&u](QLineEdit* e, float& v) {
      // Tested before parsing, because 0 is a valid angle and cannot stand for a missing one.
      if (Trim(lireTexteGe(e)).empty()) {
        v = kPositionAbsenteGe;
        return;
      }
      float degres = 0;
      // Written only when the text reads as an angle: 25 degrees become about 0.436, and a typing
      // error leaves the previous radians.
      if (TexteVersAngle(lireTexteGe(e), u, degres)) v = float(degres * kPiGe / 180);
    };
    angle(EditBarberBlockPosV, p->f_B_BarberBlockPosV);
    angle(EditBarberBlockPosS, p->f_B_BarberBlockPosS);
  } else {
    facultative(EditBarberBlockPosV, p->f_B_BarberBlockPosV, kPositionAbsenteGe);
    facultative(EditBarberBlockPosS, p->f_B_BarberBlockPosS, kPositionAbsenteGe);
  }
  // These seven positions are lengths under either ring method and share the marker -999 for an
  // empty edit.
  const std::pair<QLineEdit*, float*> positions[] = {
      {EditInhaulerAncPosL, &p->f_B_InhaulerAncPosL}, {EditInhaulerAncPosV, &p->f_B_InhaulerAncPosV},
      {EditInhaulerAncPosS, &p->f_B_InhaulerAncPosS}, {EditWinchPosL, &p->f_B_WinchPosL},
      {EditWinchPosV, &p->f_B_WinchPosV},             {EditWinchPosS, &p->f_B_WinchPosS},
      {EditBarberCarPos, &p->f_B_BarberCarPos}};
  for (const auto& [edit, champ] : positions) facultative(edit, *champ, kPositionAbsenteGe);
  // The single edit goes to one of three fields and the other two become -1. EcrireControles
  // depends on this: it finds the quantity in use by looking for a value that is not negative.
  if (RadioButtonRecouvrement->isChecked()) {
    // The overlap is a percentage, so it is read as a plain number and not through the length
    // unit.
    p->f_S_OVERLAP = LireNombre(lireTexteGe(LabeledEditFootOrLP), p->f_S_OVERLAP);
    p->f_S_FOOT = p->f_S_LPSAIL = -1;
  } else if (RadioButtonLP->isChecked()) {
    longueur(LabeledEditFootOrLP, p->f_S_LPSAIL);
    p->f_S_FOOT = p->f_S_OVERLAP = -1;
  } else {
    longueur(LabeledEditFootOrLP, p->f_S_FOOT);
    p->f_S_LPSAIL = p->f_S_OVERLAP = -1;
  }
  p->f_S_FOOTANGLE = LireNombre(lireTexteGe(LabeledEditSailMesFootAngle), p->f_S_FOOTANGLE);
  // The codes 0, 1 and 2 stand for forestay, second stay and bowsprit, and have to agree with the
  // selection made in EcrireControles.
  p->f_GenoaAttachments = RadioButtonUseIJStaysail->isChecked() ? 1 : RadioButtonUseIJAsy->isChecked() ? 2 : 0;
  p->f_UseBoatMeasurementsForSailAttachmentsPosition = CheckBoxUseBoatMeasurementsForSailAttachmentsPosition->isChecked();
}

// The reverse of LireControles, with the order of steps chosen so that the layout ends up matching
// the sheet. Setting a control to the state it already has emits no signal, and some handlers
// ignore changes before the window is connected, so the dependent captions and rows are refreshed
// by direct calls.
void TFormGeometryGeKwo::EcrireControles(const t_PriseCotesChamps& p_feuille) {
  const auto* g = static_cast<const t_GeKwoOD*>(&p_feuille);
  const t_unitesGeometrie& u = UnitesGeometrie();
  auto longueur = [&u](QLineEdit* e, double v) { e->setText(texteGe(LongueurVersTexte(v, u))); };
  // A value that only marks a missing measurement clears the edit instead of being displayed.
  auto longueurSi = [&](QLineEdit* e, double v, bool p_montree) {
    if (p_montree) longueur(e, v);
    else e->clear();
  };
  ComboBoxClewAttachmentType->setCurrentIndex(PisteGe(g->f_B_ClewAttachmentType));
  // Called directly because the combo box handler may be inactive. For some tracks it also selects
  // the car position, so it has to run before the stored clew mode is applied further down.
  UpdateClewAttachmentLabels();
  // The limits sit just off the markers to allow for rounding: 0.001 for fields whose marker is 0,
  // and -0.001 for fields whose marker is -1, where 0 must still be shown.
  longueurSi(LabeledEditTopChainplates, g->f_B_TOPCHAINPLATES, g->f_B_TOPCHAINPLATES > 0.001f);
  longueurSi(LabeledEditTopMastStepRoof, g->f_B_TOPMASTSTEPROOF, g->f_B_TOPMASTSTEPROOF > -0.001f);
  (g->f_B_TACKREFMODE == 1 ? RadioButtonTackRefIsForestayDeckAttachment : RadioButtonTackRefIsTack)->setChecked(true);
  longueurSi(LabeledEditTackToMastFwd, g->f_B_TACKTOMASTFWD, g->f_B_TACKTOMASTFWD > -0.001f);
  longueurSi(LabeledEditTackChainplates, g->f_B_TACKCHAINPLATES, g->f_B_TACKCHAINPLATES > 0.001f);
  // The radio buttons listen to clicked, which setChecked does not emit, so the change of
  // reference has to be announced here.
  TackRefChanged();
  CheckBoxBarberAndInHauler->setChecked(g->f_B_BarberAndInHauler);
  // The position in this table is the stored f_B_ClewDefMode, so its order must stay in step with
  // the kChoix values returned by ChoixEcoute.
  QRadioButton* const choix[] = {RadioButtonClewDefCarPosition, RadioButtonClewDefTackRefDist, RadioButtonClewDefLP,
                                 RadioButtonClewDefFoot};
  // A mode outside 0 to 3 leaves all four buttons unchecked. That takes a helper, because an
  // exclusive group does not let its checked button simply be unchecked.
  if (g->f_B_ClewDefMode >= 0 && g->f_B_ClewDefMode <= 3) choix[g->f_B_ClewDefMode]->setChecked(true);
  else DecocherGroupe(f_groupeEcoute);
  longueur(LabeledEditClewDefDistRollerRollerFwd, g->f_B_ClewDefDistanceRollerToRollerFwd);
  longueur(LabeledEditClewDefClewMargin, g->f_B_ClewDefClewMargin);
  // Chooses the field for the shared edit by the same rule LireControles uses when storing it; the
  // two conditions must change together.
  const bool parBordure = g->f_B_ClewDefMode == kChoixDistanceAmure || g->f_B_ClewDefMode == kChoixBordure;
  longueur(LabeledEditClewDefFootOrLP, parBordure ? g->f_B_ClewDefFoot : g->f_B_ClewDefLP);
  // The sheet holds a fraction and the edit a percentage: 0.4 is shown as 40.
  LabeledEditClewDefSheetDir->setText(texteGe(NombreVersTexte(double(g->f_B_ClewDefSheetDir) * 100, 1)));
  LabeledEditClewDefSheetDirLat->setText(texteGe(NombreVersTexte(g->f_B_ClewDefSheetDirLatDeg, 1)));
  // Taken from the sheet being shown rather than from MethodeRing(), which asks f_geometry and
  // could refer to another sheet.
  const bool ring = g->f_B_BarberRingMeasurementMethod != 0;
  // Anything under -998 counts as not measured and clears the edit. With p_angle the stored
  // radians are turned into degrees first, so 0.436 appears as about 25 when the unit is degrees.
  auto position = [&](QLineEdit* e, float v, bool p_angle) {
    if (v < kSeuilPositionAbsenteGe) e->clear();
    else if (p_angle) e->setText(texteGe(AngleVersTexte(double(v) * 180 / kPiGe, u)));
    else longueur(e, v);
  };
  position(EditBarberBlockPosL, g->f_B_BarberBlockPosL, false);
  position(EditBarberBlockPosV, g->f_B_BarberBlockPosV, ring);
  position(EditBarberBlockPosS, g->f_B_BarberBlockPosS, ring);
  position(EditInhaulerAncPosL, g->f_B_InhaulerAncPosL, false);
  position(EditInhaulerAncPosV, g->f_B_InhaulerAncPosV, false);
  position(EditInhaulerAncPosS, g->f_B_InhaulerAncPosS, false);
  position(EditWinchPosL, g->f_B_WinchPosL, false);
  position(EditWinchPosV, g->f_B_WinchPosV, false);
  position(EditWinchPosS, g->f_B_WinchPosS, false);
  position(EditBarberCarPos, g->f_B_BarberCarPos, false);
  // Needed even if no radio button changed state, since the captions and rows also depend on the
  // track and the ring method.
  UpdateClewDefinitionLayout();
  // The first value that is not negative wins, foot before overlap. LP takes the remaining case
  // without a test of its own, so one button is selected whatever the sheet contains.
  if (g->f_S_FOOT >= 0) {
    RadioButtonFoot->setChecked(true);
    longueur(LabeledEditFootOrLP, g->f_S_FOOT);
  } else if (g->f_S_OVERLAP >= 0) {
    RadioButtonRecouvrement->setChecked(true);
    LabeledEditFootOrLP->setText(texteGe(NombreVersTexte(g->f_S_OVERLAP, u.decimalesLarge)));
  } else {
    RadioButtonLP->setChecked(true);
    longueur(LabeledEditFootOrLP, g->f_S_LPSAIL);
  }
  // The radio handler does not run when the right button was already checked, so the unit is
  // refreshed here in any case.
  UpdateFootLPOverlapUnit();
  LabeledEditSailMesFootAngle->setText(texteGe(NombreVersTexte(g->f_S_FOOTANGLE, 1)));
  (g->f_GenoaAttachments == 1   ? RadioButtonUseIJStaysail
   : g->f_GenoaAttachments == 2 ? RadioButtonUseIJAsy
                                : RadioButtonUseIJGenoa)
      ->setChecked(true);
  CheckBoxUseBoatMeasurementsForSailAttachmentsPosition->setChecked(g->f_UseBoatMeasurementsForSailAttachmentsPosition);
  // The handler of the box does nothing until the window is connected, so the colours are set
  // directly.
  UpdateAttachmentFieldColours();
  // The state of the box is derived from the camber position: a position of 0.4 checks it, while
  // the -1.0 written when the box is unchecked leaves it clear.
  CheckBoxCustomLeechRoach->setChecked(g->f_BS_LEECHROACHCAMBERPOS > 0.001f);
}

// Creates a fresh sheet but carries over the flags that steer how controls are read. Without the
// ring method, LireControles would take the angles typed for the barber ring as lengths.
std::unique_ptr<t_PriseCotesOD> TFormGeometryGeKwo::NouveauBrouillon() const {
  auto brouillon = std::make_unique<t_GeKwoOD>();
  if (const t_GeKwoOD* g = GetGeSheet()) {
    // The flags the window reads but never writes.
    brouillon->f_B_BarberRingMeasurementMethod = g->f_B_BarberRingMeasurementMethod;
    brouillon->f_B_TACKREFMODE_letUserChoose = g->f_B_TACKREFMODE_letUserChoose;
    brouillon->f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = g->f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline;
  }
  return brouillon;
}

void TFormGeometryGeKwo::GetDefaultValuesFromBoatPC(t_BoatGenOD* p_BoatPC) {
  if (!p_BoatPC) return;
  // Only an empty edit receives the boat's LP, so a value typed by the user or loaded from a sheet
  // is kept.
  if (Trim(lireTexteGe(LabeledEditClewDefFootOrLP)).empty())
    LabeledEditClewDefFootOrLP->setText(texteGe(LongueurVersTexte(p_BoatPC->f_LP, UnitesGeometrie())));
}

// ---- Estimates

t_etaiGe TFormGeometryGeKwo::ForestayLengthAndAngle() const {
  // Without a boat the result is a value-initialised t_etaiGe.
  if (!f_PCBoat) return {};
  double I = f_PCBoat->f_I, J = f_PCBoat->f_J;
  if (RadioButtonUseIJStaysail->isChecked()) I = f_PCBoat->f_I1, J = f_PCBoat->f_J1;
  else if (RadioButtonUseIJAsy->isChecked()) I = f_PCBoat->f_I2, J = f_PCBoat->f_J2;
  return ForestayLengthAndAngleGe(I, J, f_PCBoat->f_MastRakeDegre);
}

// Returns 0 without a boat. The choice of J repeats the button tests of ForestayLengthAndAngle,
// and both must select the same stay or the forestay and the base length would not belong
// together.
double TFormGeometryGeKwo::ComputeLeechLength(float p_luff, t_formeEcouteGe p_forme, double p_valeur) const {
  if (!f_PCBoat) return 0;
  double J = f_PCBoat->f_J;
  if (RadioButtonUseIJStaysail->isChecked()) J = f_PCBoat->f_J1;
  else if (RadioButtonUseIJAsy->isChecked()) J = f_PCBoat->f_J2;
  return ComputeLeechLengthGe(p_luff, ForestayLengthAndAngle(), J, p_forme, p_valeur);
}

// Works out the leech from the luff passed in and from whichever quantity, foot, LP or overlap, is
// selected. p_messages chooses between telling the user about a refused entry and correcting it
// silently. The luff is a parameter so that EstimateMeasurementsFromIJ can pass its unrounded
// value instead of the text in the edit.
void TFormGeometryGeKwo::EstimateLeech(bool p_messages, float p_luff) {
  if (!f_PCBoat) return;
  const t_unitesGeometrie& u = UnitesGeometrie();
  const std::string texte = lireTexteGe(LabeledEditFootOrLP);
  t_formeEcouteGe forme = kEcouteParBordure;
  float valeur = 0;
  // A refused entry becomes an overlap of 100 %, which always reads.
  auto recommencer = [&](const char* p_message) {
    // A null message keeps the correction silent even when messages are wanted; the foot case uses
    // this.
    if (p_messages && p_message) ShowMessage(p_message);
    // The text, the button and the two local values change together: the user sees 100 with
    // overlap selected, and the calculation below uses the same entry rather than the refused one.
    LabeledEditFootOrLP->setText(QStringLiteral("100"));
    RadioButtonRecouvrement->setChecked(true);
    forme = kEcouteParRecouvrement;
    valeur = 100;
  };
  if (RadioButtonRecouvrement->isChecked()) {
    forme = kEcouteParRecouvrement;
    int32_t code = 0;
    valeur = StrToReelCode(texte, code, /*p_point=*/true, 0);
    // Both bounds are exclusive, so 20 and 400 are refused and 20.5 is accepted. Writing the test
    // as a negated range also refuses a value that is not a number.
    if (code != 0 || !(valeur > kRecouvrementMinGe && valeur < kRecouvrementMaxGe)) recommencer(kTexteOverlapInvalide);
  } else if (RadioButtonLP->isChecked()) {
    forme = kEcouteParLP;
    // The boat's LP is the fallback passed for the reading, so a text without a length can still
    // lead to an estimate.
    valeur = LireLongueur(texte, u, f_PCBoat->f_LP);
    // The negated comparison catches zero, negative values and values that are not numbers.
    if (!(valeur > 1e-5f)) recommencer(kTexteLPInvalide);
  } else {
    forme = kEcouteParBordure;
    // There is no fallback for the foot: an unreadable or non-positive text goes straight to the
    // 100 % overlap, without a message.
    if (!TexteVersLongueur(texte, u, valeur) || !(valeur > 1e-5f)) recommencer(nullptr);
  }
  // Only the edit is changed; the sheet receives the leech when the controls are next read.
  LabeledEditLeech->setText(texteGe(LongueurVersTexte(ComputeLeechLength(p_luff, forme, valeur), u)));
}

// Fills luff, head and leech from the boat, but takes the foot, LP or overlap already in the
// window as given. The luff has to be known before the leech can be estimated.
void TFormGeometryGeKwo::EstimateMeasurementsFromIJ(bool p_messages) {
  if (!f_PCBoat) return;
  const t_unitesGeometrie& u = UnitesGeometrie();
  // The luff is taken as 95 % of the forestay length, so a forestay of 10 m gives 9.5 m.
  const float luff = float(0.95 * ForestayLengthAndAngle().longueur);
  LabeledEditLuff->setText(texteGe(LongueurVersTexte(luff, u)));
  // A near-zero head width, the same 0.01 that InitFromInfosTrmParamValues uses.
  LabeledEditHead_s->setText(texteGe(LongueurVersTexte(0.01, u)));
  EstimateLeech(p_messages, luff);
  // The estimate goes with a standard roach. When the window is connected and the box was checked,
  // this also resets the two roach edits.
  CheckBoxCustomLeechRoach->setChecked(false);
}

void TFormGeometryGeKwo::ButtonEstimateLeechClick() {
  // Uses the luff as it stands in the edit, with 0 as the fallback, since the user asks for the
  // leech alone here.
  EstimateLeech(/*p_messages=*/true, LireLongueur(lireTexteGe(LabeledEditLuff), UnitesGeometrie(), 0));
}

void TFormGeometryGeKwo::ButtonEstimateMeasurementClick() {
  if (!f_PCBoat) return;
  // The mode changes before the estimate. CheckBoxModeIJPEClick then finds quotation mode checked
  // and shows no reminder.
  RadioButtonModeIJPE->setChecked(true);
  RadioButtonMeasurementMode->setChecked(false);
  // Messages are off, so an unusable foot, LP or overlap is replaced by 100 % without interrupting
  // the user.
  EstimateMeasurementsFromIJ(/*p_messages=*/false);
}

void TFormGeometryGeKwo::CheckBoxModeIJPEClick() {
  // The reminder appears when the user leaves quotation mode, not on entering it, and not before
  // the window is connected.
  if (f_interfaceConnected && !RadioButtonModeIJPE->isChecked()) ShowMessage(kTexteRappelEstimations);
}

void TFormGeometryGeKwo::CheckBoxCustomLeechRoachClick() {
  // Lets EcrireControles set the box on an unconnected window without this handler overwriting the
  // roach values of the sheet.
  if (!f_interfaceConnected) return;
  UpdateLayout();
  LabeledEditLeechRoachMaxCamberValue->setText(QStringLiteral("0.000"));
  // The position doubles as the on/off state: -1.0 stands for no custom roach and is below the
  // 0.001 limit that EcrireControles tests.
  LabeledEditLeechRoachMaxCamberPosition->setText(CheckBoxCustomLeechRoach->isChecked() ? QStringLiteral("0.000")
                                                                                        : QStringLiteral("-1.0"));
}

void TFormGeometryGeKwo::SpeedButtonUseLPBoatClick() {
  // A deliberate request by the user, so it overwrites the edit, unlike
  // GetDefaultValuesFromBoatPC, which fills it only when empty.
  if (f_PCBoat) LabeledEditClewDefFootOrLP->setText(texteGe(LongueurVersTexte(f_PCBoat->f_LP, UnitesGeometrie())));
}

// Prepares a complete estimate from the boat alone: sail method, LP as the clew quantity, then the
// estimate button's action. The integer argument is not used.
void TFormGeometryGeKwo::LaunchActionsModeAuto(int32_t) {
  if (!f_PCBoat) return;
  // Checking the button runs UpdateLayout through its handler, but not if it is already checked;
  // the two branches make sure the layout runs once either way.
  if (RadioButtonSailMeasurements->isChecked()) UpdateLayout();
  else RadioButtonSailMeasurements->setChecked(true);
  // The button and the LP text must both be in place before the estimate, because EstimateLeech
  // reads the edit according to the selected button.
  RadioButtonLP->setChecked(true);
  LabeledEditFootOrLP->setText(texteGe(LongueurVersTexte(f_PCBoat->f_LP, UnitesGeometrie())));
  UpdateFootLPOverlapUnit();
  ButtonEstimateMeasurementClick();
}

// Takes sail dimensions from lists of named parameters, trying French and English names for each.
// A parameter that is found replaces the text of its edit; one that is not leaves the edit alone,
// except for the leech, which is estimated first.
void TFormGeometryGeKwo::InitFromInfosTrmParamValues(const TStringList& p_noms, const TStringList& p_valeurs,
                                                     const t_listeTypeMesure& p_types,
                                                     const t_listeUniteMesure& p_unites) {
  const t_unitesGeometrie& u = UnitesGeometrie();
  auto prendre = [&](QLineEdit* e, const char* n1, const char* n2, const char* n3, const char* n4) {
    float v = 0;
    // A return value of 0 means found. Values up to 0.001 are treated as missing, so an empty or
    // zero parameter does not erase an entry.
    if (GetInfosTrmParamValue(v, n1, n2, n3, n4, p_noms, p_valeurs, p_types, p_unites) != 0 || !(v > 0.001f))
      return false;
    e->setText(texteGe(LongueurVersTexte(v, u)));
    return true;
  };
  // LP and foot write to the same edit. The foot is looked up second, so it wins when both
  // parameters are present, and the selected button follows the last one found.
  if (prendre(LabeledEditFootOrLP, "LP", "lp", "Lp", "Lp")) RadioButtonLP->setChecked(true);
  if (prendre(LabeledEditFootOrLP, "Bordure", "bordure", "Foot", "foot")) RadioButtonFoot->setChecked(true);
  prendre(LabeledEditLuff, "Guindant", "guindant", "Luff", "luff");
  UpdateFootLPOverlapUnit();
  // The estimate comes before the lookup of the leech, so a leech given in the parameters replaces
  // the estimated one and the estimate remains when there is none.
  EstimateLeech(/*p_messages=*/true, LireLongueur(lireTexteGe(LabeledEditLuff), u, 0));
  prendre(LabeledEditLeech, "Chute", "chute", "Leech", "leech");
  LabeledEditHead_s->setText(texteGe(LongueurVersTexte(0.01, u)));
}

// ---- Captions, colours, hints, layout

bool TFormGeometryGeKwo::LigneMasquee(QLineEdit* p_edit) { return p_edit->parentWidget()->isHidden(); }

// The unit of the measurement panels is stated once in their headings instead of beside each edit.
// Only the tack-set, the two roach edits and the foot, LP or overlap edit carry a unit of their
// own.
void TFormGeometryGeKwo::UpdateUnitCaptions() {
  const std::string s = SymboleLongueur(UnitesGeometrie());
  AppliquerLegendesUnite({{TBXLabelRigMeasurements, "Measurements: ("}, {TBXLabelSailMeasurements, "Measurements: ("}},
                         s);
  LabelSailMesTackSetUnit->setText(texteGe(s));
  AppliquerLegendesUnite({{f_legendes[LabeledEditLeechRoachMaxCamberValue], "Max camber ("},
                          {f_legendes[LabeledEditLeechRoachMaxCamberPosition], "Max position ("}},
                         s);
  // Kept out of the lists above because this mark shows a percent sign when overlap is selected,
  // whatever the length unit.
  UpdateFootLPOverlapUnit();
}

void TFormGeometryGeKwo::UpdateFootLPOverlapUnit() {
  if (!TBXAlignmentPanelSpacer) return;  // still being built
  LabelUnitFootLPOverlap->setText(RadioButtonRecouvrement->isChecked()
                                      ? QStringLiteral("%")
                                      : texteGe(SymboleLongueur(UnitesGeometrie())));
}

void TFormGeometryGeKwo::UpdateAttachmentFieldColours() {
  const bool gris = CheckBoxUseBoatMeasurementsForSailAttachmentsPosition->isChecked();
  auto couleur = [this](QLineEdit* e, bool p_gris) {
    QPalette p = e->palette();
    // The normal colour comes from the window's own palette, not from the edit's, whose text
    // colour may already be grey from an earlier call.
    p.setColor(QPalette::Text, p_gris ? QColor(Qt::gray) : palette().color(QPalette::WindowText));
    e->setPalette(p);
  };
  for (QLineEdit* e : {LabeledEditTopChainplates, LabeledEditTackChainplates, LabeledEditTackToMastFwd,
                       LabeledEditTopHoundDistance})
    couleur(e, gris);
  // Grey in both cases: its tooltip says that this distance serves as a check.
  couleur(LabeledEditTopMastStepRoof, true);
}

void TFormGeometryGeKwo::ApplyHints() {
  // T is used below as an index into four entries, so it has to lie between 0 and 3; the combo box
  // index goes through PisteGe first, as it can be -1.
  const int32_t T = PisteGe(ComboBoxClewAttachmentType->currentIndex());
  // The four keys follow the order of the combo box: longitudinal, transverse, self-tacking, fixed
  // point. They differ because the same edit measures to another point, front end or outer end for
  // example, on each kind of track.
  auto parPiste = [T](const char* p0, const char* p1, const char* p2, const char* p3) {
    const char* const cles[] = {p0, p1, p2, p3};
    return cles[T];
  };
  // The table is rebuilt on each call, since the keys depend on the current track and on the
  // barber box; a change of either needs a new call for the hints to follow.
  const std::pair<QWidget*, const char*> cles[] = {
      {LabeledEditTopRollerFwd, parPiste("#Genoa_BM_TopRollerFwd", "#Genoa_BM_TopRollerOuter",
                                         "#Genoa_BM_TopRollerOuter", "#Genoa_BM_TopBarberAnc")},
      {LabeledEditTopRollerAft, parPiste("#Genoa_BM_TopRollerAft", "#Genoa_BM_TopRollerInner",
                                         "#Genoa_BM_TopRollerMid", "#Genoa_BM_TopRollerAft")},
      {LabeledEditTopChainplates, "#Genoa_BM_TopChainplates"},
      {LabeledEditTopToTackRef, "#Genoa_BM_TopToTackPt"},
      {LabeledEditTopMastStepRoof, "#Genoa_BM_TopMastStepRoof"},
      {RadioButtonTackRefIsTack, "#Genoa_BM_TackRefIsTack"},
      {RadioButtonTackRefIsForestayDeckAttachment, "#Genoa_BM_TackRefIsForestayDeckAttachment"},
      {LabeledEditTackRollerFwd, parPiste("#Genoa_BM_TackRefRollerFwd", "#Genoa_BM_TackRefRollerOuter",
                                          "#Genoa_BM_TackRefRollerOuter", "#Genoa_BM_TackRefBarberAnc")},
      {LabeledEditTackRollerAft, parPiste("#Genoa_BM_TackRefRollerAft", "#Genoa_BM_TackRefRollerInner",
                                          "#Genoa_BM_TackRefRollerMid", "#Genoa_BM_TackRefRollerAft")},
      {LabeledEditTackChainplates, "#Genoa_BM_TackRefChainplates"},
      {LabeledEditTackToMastFwd, "#Genoa_BM_TackRefToMastFwd"},
      {LabeledEditCenterLineRollerFwd, parPiste("#Genoa_BM_BoatAxisToRollerFwd", "#Genoa_BM_BoatAxisToRollerOuter",
                                                "#Genoa_BM_BoatAxisToRollerOuter", "#Genoa_BM_BoatAxisToBarberAnc")},
      {LabeledEditCenterLineRollerAft, parPiste("#Genoa_BM_BoatAxisToRollerAft", "#Genoa_BM_BoatAxisToRollerInner",
                                                "#Genoa_BM_BoatAxisToRollerMid", "#Genoa_BM_BoatAxisToRollerAft")},
      {LabeledEditTackSetOrDrumHeight, "#Genoa_BM_TackSetOrDrumHeight"},
      {LabeledEditHeadMargin, "#Genoa_BM_HeadMargin"},
      {LabeledEditTopHoundDistance, "#Genoa_BM_TopHoundDistance"},
      {LabeledEditHead_b, "#Genoa_BM_HeadLength"},
      {RadioButtonClewDefCarPosition, CheckBoxBarberAndInHauler->isChecked() ? "#Genoa_BM_ClewDefCarPosition"
                                                                             : "#Genoa_BM_ClewDefFromRing"},
      {RadioButtonClewDefTackRefDist, "#Genoa_BM_ClewDefTackRefDist"},
      {RadioButtonClewDefLP, "#Genoa_BM_ClewDefLP"},
      {RadioButtonClewDefFoot, "#Genoa_BM_ClewDefFoot"},
      {LabeledEditClewDefDistRollerRollerFwd,
       parPiste("#Genoa_BM_ClewDefDistRollerRollerFwd", "#Genoa_BM_ClewDefDistRollerRollerOuter",
                "#Genoa_BM_ClewDefDistRollerRollerOuter", "#Genoa_BM_ClewDefDistRollerRollerFwd")},
      {LabeledEditClewDefClewMargin, "#Genoa_BM_ClewDefClewMargin"},
      {LabeledEditClewDefFootOrLP, "#Genoa_BM_ClewDefFootOrLP"},
      {LabeledEditClewDefClewHeight, "#Genoa_BM_ClewDefClewHeight"},
      {LabeledEditClewDefSheetDir, "#Genoa_BM_ClewDefSheetDir"},
      {LabeledEditClewDefSheetDirLat, "#Genoa_BM_ClewDefSheetDirLat"},
      {LabeledEditFootOrLP, "#Genoa_SM_FootOrLP"},
      {LabeledEditSailMesTackSet, "#Genoa_SM_FootOrLP"},
      {LabeledEditSailMesFootAngle, "#Genoa_SM_FootOrLP"},
      {LabeledEditLuff, "#Genoa_SM_Luff"},
      {LabeledEditLeech, "#Genoa_SM_Leech"},
      {LabeledEditHead_s, "#Genoa_SM_HeadLength"},
      {CheckBoxCustomLeechRoach, "#Genoa_CustomLeechRoach"},
      {LabeledEditLeechRoachMaxCamberValue, "#Genoa_LeechRoachMaxCamberValue"},
      {LabeledEditLeechRoachMaxCamberPosition, "#Genoa_LeechRoachMaxCamberPosition"},
      {MemoComment, "#Genoa_Comment"},
  };
  for (const auto& [controle, cle] : cles) SetHintFromKey(controle, cle);
}

// Both heading rows follow the ring method and the reference axis set in the sheet. Either flag
// can change with the sheet, so UpdateLayout calls this on every pass.
void TFormGeometryGeKwo::NommerTetesColonnes() {
  const bool ring = MethodeRing();
  const bool axe = DepuisAxe();
  for (const auto& [l, v, s] : {std::tuple{LabelLongi0, LabelVerti0, LabelSideways0},
                                std::tuple{LabelLongi2, LabelVerti2, LabelSideways2}}) {
    if (ring) {
      l->setText(QStringLiteral("Length"));
      v->setText(QStringLiteral("Vert. angle"));
      s->setText(QStringLiteral("Lat. angle"));
      // The tooltips are cleared because the one about the boat axis would be wrong for an angle.
      for (QLabel* x : {l, v, s}) x->setToolTip(QString());
    } else {
      l->setText(QStringLiteral("Longitudinal"));
      v->setText(QStringLiteral("Vertical"));
      s->setText(axe ? QStringLiteral("From boat axis") : QStringLiteral("Sideways"));
      // When positions are not measured from the boat axis, the column is simply sideways and the
      // old tooltip has to go.
      s->setToolTip(axe ? QStringLiteral("From boat axis (centerline)") : QString());
    }
  }
}

// Arranges the window for the selected method: it enables and shows the matching panels, reorders
// the column, then refreshes the headings and tip pictures. It reads only the state of the
// controls and the sheet flags, so it can be called again at any time after construction.
void TFormGeometryGeKwo::UpdateLayout() {
  if (!TBXAlignmentPanelSpacer) return;  // still being built
  const bool rig = RadioButtonBoatMeasurements->isChecked();
  const bool voile = RadioButtonSailMeasurements->isChecked();
  for (QWidget* p : {TBXAlignmentPanelBoatMeasurements1, TBXAlignmentPanelBoatMeasurements2,
                     TBXAlignmentPanelBoatMeasurements3})
    p->setEnabled(rig);
  TBXAlignmentPanelSailMeasurements->setEnabled(voile);
  TBXAlignmentPanelCustomLeechRoachGenoa->setVisible(true);
  // Follows the box under both methods; the panel around it, with the box itself, always stays
  // visible.
  TBXAlignmentPanelCustomLeechRoach->setVisible(CheckBoxCustomLeechRoach->isChecked());
  if (voile) {
    for (QWidget* p : {TBXAlignmentPanelBoatMeasurements1, TBXAlignmentPanelBoatMeasurements2,
                       TBXAlignmentPanelBoatMeasurements3, TBXAlignmentPanelUseBoatMeasurementsForSailAttachmentsPosition,
                       TBXAlignmentPanelClewAttachmentType})
      p->hide();
    // The two mode buttons are shown one by one because the other branch hides them explicitly,
    // and showing their panel alone would not bring them back.
    for (QWidget* p : {TBXAlignmentPanelSailMeasurements, TBXAlignmentPanelEstimateMeasurement,
                       TBXAlignmentPanelSailAttachments, static_cast<QWidget*>(RadioButtonModeIJPE),
                       static_cast<QWidget*>(RadioButtonMeasurementMode)})
      p->show();
    // Hidden panels are listed too, so the column keeps a complete order. Compared with the rig
    // method, the estimate panel moves up to stand directly below the sail attachments.
    OrdonnerColonne(TBXAlignmentPanelMainContainer,
                    {TBXAlignmentPanelModeIJPE, TBXAlignmentPanelMeasurementType, TBXAlignmentPanelSailAttachments,
                     TBXAlignmentPanelEstimateMeasurement, TBXAlignmentPanelUseBoatMeasurementsForSailAttachmentsPosition,
                     TBXAlignmentPanelClewAttachmentType, TBXAlignmentPanelBoatMeasurements1,
                     TBXAlignmentPanelBoatMeasurements2, TBXAlignmentPanelBoatMeasurements3,
                     TBXAlignmentPanelSailMeasurements, TBXAlignmentPanelCustomLeechRoachGenoa,
                     TBXAlignmentPanelComments, TBXAlignmentPanelSpacer});
  } else {
    TBXAlignmentPanelBoatMeasurements1->setVisible(rig);
    TBXAlignmentPanelBoatMeasurements3->setVisible(rig);
    // The tack reference can be chosen only when the sheet allows it; otherwise the panel is
    // hidden and the buttons keep their state.
    TBXAlignmentPanelBoatMeasurements2->setVisible(rig && ChoixRefAmure());
    for (QWidget* p : {TBXAlignmentPanelSailMeasurements, TBXAlignmentPanelEstimateMeasurement,
                       static_cast<QWidget*>(RadioButtonModeIJPE), static_cast<QWidget*>(RadioButtonMeasurementMode)})
      p->hide();
    for (QWidget* p : {TBXAlignmentPanelSailAttachments, TBXAlignmentPanelUseBoatMeasurementsForSailAttachmentsPosition,
                       TBXAlignmentPanelClewAttachmentType})
      p->show();
    OrdonnerColonne(TBXAlignmentPanelMainContainer,
                    {TBXAlignmentPanelModeIJPE, TBXAlignmentPanelMeasurementType, TBXAlignmentPanelSailAttachments,
                     TBXAlignmentPanelUseBoatMeasurementsForSailAttachmentsPosition,
                     TBXAlignmentPanelClewAttachmentType, TBXAlignmentPanelEstimateMeasurement,
                     TBXAlignmentPanelBoatMeasurements1, TBXAlignmentPanelBoatMeasurements2,
                     TBXAlignmentPanelBoatMeasurements3, TBXAlignmentPanelSailMeasurements,
                     TBXAlignmentPanelCustomLeechRoachGenoa, TBXAlignmentPanelComments, TBXAlignmentPanelSpacer});
  }
  // Comes after the branches because it applies to both methods and depends on the sheet rather
  // than on the selected button.
  NommerTetesColonnes();
  // The choice of pictures depends on the method, through EtatImages, so it is renewed with each
  // layout.
  DisplayTipMeasurements();
  initSize(height());
}

void TFormGeometryGeKwo::AjusterPanneaux() {
  // Both panels contain nested panels that are shown and hidden at run time, which changes the
  // size they need.
  TBXAlignmentPanelBoatMeasurements3->adjustSize();
  TBXAlignmentPanelCustomLeechRoachGenoa->adjustSize();
}

// ---- Clew track, clew definition and barber

void TFormGeometryGeKwo::ComboBoxClewAttachmentTypeChange() {
  // Inactive until the window is connected; EcrireControles calls UpdateClewAttachmentLabels
  // itself after setting the index.
  if (f_interfaceConnected) UpdateClewAttachmentLabels();
}

void TFormGeometryGeKwo::CheckBoxBarberAndInHaulerClick() {
  // The box decides which barber rows are shown, and the pictures depend on it too, so both have
  // to be renewed.
  UpdateClewDefinitionLayout();
  DisplayTipMeasurements();
}

// Adapts captions and rows to the kind of track. LegendesPisteGe supplies all texts and
// visibilities for the track, and this method distributes them to the controls before renewing the
// clew definition, which depends on the track as well.
void TFormGeometryGeKwo::UpdateClewAttachmentLabels() {
  if (!TBXAlignmentPanelSpacer) return;  // still being built
  const int32_t index = ComboBoxClewAttachmentType->currentIndex();
  const t_legendesPisteGe l = LegendesPisteGe(index);
  for (QLineEdit* e : {LabeledEditTopRollerFwd, LabeledEditTackRollerFwd, LabeledEditCenterLineRollerFwd})
    f_legendes[e]->setText(texteGe(l.avant));
  // The captions are held by reference into l, which outlives the loop, so no strings are copied.
  const std::tuple<QLineEdit*, const std::string&, bool> arrieres[] = {
      {LabeledEditTopRollerAft, l.arriereHaut, l.arriereHautVisible},
      {LabeledEditTackRollerAft, l.arriereAmure, l.arriereAmureVisible},
      {LabeledEditCenterLineRollerAft, l.arriereAxe, l.arriereAxeVisible}};
  for (const auto& [e, legende, visible] : arrieres) {
    f_legendes[e]->setText(texteGe(legende));
    // Hiding the parent removes the whole row, caption and mark included, and not just the edit.
    e->parentWidget()->setVisible(visible);
  }
  for (QRadioButton* r : {RadioButtonClewDefTackRefDist, RadioButtonClewDefLP, RadioButtonClewDefFoot})
    r->setVisible(!l.seulementPositionChariot);
  // With the other three buttons hidden, one of them could still be selected without the user
  // seeing it, so the car position is selected instead.
  if (l.seulementPositionChariot) RadioButtonClewDefCarPosition->setChecked(true);
  LabelBarberRing->setText(texteGe(LegendeRingGe(index, MethodeRing())));
  LabelInhaulerAnc->setText(texteGe(LegendeInhaulerGe(index)));
  LabelWinch->setText(texteGe(LegendeWinchGe(index)));
  LabelBarberCar->setText(texteGe(LegendeChariotGe(index)));
  // Called explicitly because the radio handler stays silent when the car position was already
  // selected.
  UpdateClewDefinitionLayout();
  DisplayTipMeasurements();
}

// Collects the four inputs that matter, barber box, ring method, track and clew choice, and
// applies the arrangement DispositionEcouteGe returns. A change to any of these inputs has to lead
// to a call here.
void TFormGeometryGeKwo::UpdateClewDefinitionLayout() {
  if (!TBXAlignmentPanelSpacer) return;  // still being built
  const t_dispositionEcouteGe d = DispositionEcouteGe(CheckBoxBarberAndInHauler->isChecked(), MethodeRing(),
                                                      ComboBoxClewAttachmentType->currentIndex(), ChoixEcoute());
  RadioButtonClewDefCarPosition->setText(texteGe(d.legendeChariot));
  f_legendes[LabeledEditClewDefClewMargin]->setText(texteGe(d.legendeRollerClew));
  f_legendes[LabeledEditClewDefDistRollerRollerFwd]->setText(texteGe(d.legendeRollerTrack));
  f_legendes[LabeledEditClewDefFootOrLP]->setText(texteGe(d.legendeDistance));
  // visible is indexed by the same ranks as SousPanneaux, so the enum, the array and
  // DispositionEcouteGe must keep the same order.
  for (int32_t k = 0; k < kNbSousPanneauxGe; ++k) SousPanneaux[k]->setVisible(d.visible[size_t(k)]);
  // Acts on a single edit inside the ring row; the rest of that row follows its nested panel.
  EditBarberBlockPosL->setVisible(d.ringLongitudinalVisible);
  SpeedButtonUseLPBoat->setVisible(d.boutonLPVisible);
}

// ---- Tip pictures

t_etatImagesGe TFormGeometryGeKwo::EtatImages() const {
  // A snapshot of the controls that influence the pictures. Passing it as a plain structure keeps
  // ImagesTipsGe and ImagesSurvolGe independent of the widgets.
  t_etatImagesGe e;
  e.mesuresGreement = RadioButtonBoatMeasurements->isChecked();
  e.refEtaiPont = RadioButtonTackRefIsForestayDeckAttachment->isChecked();
  e.choix = ChoixEcoute();
  e.barber = CheckBoxBarberAndInHauler->isChecked();
  return e;
}

void TFormGeometryGeKwo::AppliquerImages(const t_imagesGe& p_images) {
  // Sets each picture, shown or hidden, so nothing remains from the previous state.
  for (int32_t k = 0; k < kNbImagesGe; ++k) Images[k]->setVisible(p_images[size_t(k)]);
}

t_imagesGe TFormGeometryGeKwo::ImagesVisibles() const {
  t_imagesGe im{};
  // isHidden() is used because isVisible() is also false while the window around the picture is
  // not shown, which would make the selection look empty.
  for (int32_t k = 0; k < kNbImagesGe; ++k) im[size_t(k)] = !Images[k]->isHidden();
  return im;
}

void TFormGeometryGeKwo::DisplayTipMeasurements() {
  // Recomputes the pictures from the controls alone, which is why it also serves to undo a hover.
  if (TBXAlignmentPanelSpacer) AppliquerImages(ImagesTipsGe(EtatImages()));
}

void TFormGeometryGeKwo::SurvolRadio(t_survolGe p_survol) {
  // The pictures currently shown are passed along with the state, so the hover selection can take
  // them into account. Nothing is saved: when the mouse leaves, DisplayTipMeasurements works out
  // the normal pictures again.
  AppliquerImages(ImagesSurvolGe(EtatImages(), p_survol, ImagesVisibles()));
}

// ---- Sample values

void TFormGeometryGeKwo::LabeledEditLuffMouseDown(int p_modifiers) {
  // DemandeValeursExemple decides from the modifier keys whether the press asks for sample values;
  // otherwise nothing is changed.
  if (!DemandeValeursExemple(p_modifiers)) return;
  RemplirValeursExemple({{LabeledEditLuff, "10.0"},
                         {LabeledEditLeech, "9.6"},
                         {LabeledEditFootOrLP, "4.0"},
                         {LabeledEditHead_s, "0.01"},
                         {LabeledEditLeechRoachMaxCamberValue, "0.0"},
                         {LabeledEditLeechRoachMaxCamberPosition, "0.0"}});
}

// Fills the rig method in three steps: values common to all tracks, values that depend on the
// track, then the barber values if the box is checked. The track itself and the barber box are
// left as the user set them.
void TFormGeometryGeKwo::LabeledEditFillSampleDataMouseDown(int p_modifiers) {
  if (!DemandeValeursExemple(p_modifiers)) return;
  RemplirValeursExemple({{LabeledEditTopToTackRef, "9.82"},
                         {LabeledEditTackSetOrDrumHeight, "0.3"},
                         {LabeledEditTopChainplates, "9.88"},
                         {LabeledEditHeadMargin, "0.1"},
                         {LabeledEditTackToMastFwd, "2.9"},
                         {LabeledEditTackChainplates, "3.45"},
                         {LabeledEditClewDefClewMargin, "0.3"},
                         {LabeledEditClewDefFootOrLP, "3.7"},
                         {LabeledEditClewDefClewHeight, "0.2"},
                         {LabeledEditClewDefSheetDir, "40.0"},
                         {LabeledEditClewDefSheetDirLat, "15.0"},
                         {LabeledEditTopHoundDistance, "0.20"},
                         {LabeledEditHead_b, "0.01"},
                         {LabeledEditLeechRoachMaxCamberValue, "0.0"},
                         {LabeledEditLeechRoachMaxCamberPosition, "0.0"}});
  // The sample gives no mast-step distance, so an old entry is removed rather than left beside
  // unrelated figures.
  LabeledEditTopMastStepRoof->clear();
  // The sample includes roller distances, which LireControles stores only when the car position is
  // selected; with another choice it would set them to 0.
  RadioButtonClewDefCarPosition->setChecked(true);
  struct t_exemplePiste {
    const char *hautAvant, *hautArriere, *amureAvant, *amureArriere, *axeAvant, *axeArriere, *rollerPiste;
  };
  // One row per track: longitudinal, transverse, self-tacking. The first runs fore and aft, from
  // 3.0 to 4.0 behind the tack at a constant 0.7 from the axis. The second runs across, from 0.75
  // to 0.35. The third ends at 0.0 on the axis, as LireControles requires for that track.
  static const t_exemplePiste kExemples[] = {{"9.78", "9.86", "3.0", "4.0", "0.7", "0.7", "0.4"},
                                             {"9.78", "9.75", "3.0", "2.95", "0.75", "0.35", "0.15"},
                                             {"9.68", "9.66", "2.8", "2.8", "0.6", "0.0", "0.15"}};
  const int32_t T = PisteGe(ComboBoxClewAttachmentType->currentIndex());
  // The fixed point has no row of its own and uses the longitudinal one.
  const t_exemplePiste& x = kExemples[T == kPisteTransversale ? 1 : T == kPisteAutoVireur ? 2 : 0];
  RemplirValeursExemple({{LabeledEditTopRollerFwd, x.hautAvant},
                         {LabeledEditTopRollerAft, x.hautArriere},
                         {LabeledEditTackRollerFwd, x.amureAvant},
                         {LabeledEditTackRollerAft, x.amureArriere},
                         {LabeledEditCenterLineRollerFwd, x.axeAvant},
                         {LabeledEditCenterLineRollerAft, x.axeArriere},
                         {LabeledEditClewDefDistRollerRollerFwd, x.rollerPiste}});
  // All barber, inhauler and winch edits are emptied first, so positions from an earlier entry do
  // not mix with the sample. An empty edit is stored as -999, not measured.
  for (QLineEdit* e : {EditBarberBlockPosL, EditBarberBlockPosV, EditBarberBlockPosS, EditInhaulerAncPosL,
                       EditInhaulerAncPosV, EditInhaulerAncPosS, EditWinchPosL, EditWinchPosV, EditWinchPosS,
                       EditBarberCarPos})
    e->clear();
  if (CheckBoxBarberAndInHauler->isChecked()) {
    // On a longitudinal track the barber car is placed 0.8 from the front end, on the others 0.1.
    RemplirValeursExemple({{EditBarberBlockPosL, "0.1"}, {EditBarberCarPos, T == kPisteLongitudinale ? "0.8" : "0.1"}});
    // The ring method expects two angles, 25 and 10. Otherwise the vertical position is a length,
    // and the sideways position stays empty.
    if (MethodeRing()) RemplirValeursExemple({{EditBarberBlockPosV, "25.0"}, {EditBarberBlockPosS, "10.0"}});
    else RemplirValeursExemple({{EditBarberBlockPosV, "0.1"}});
  }
}

// Serves two purposes: a mouse press on certain edits can fill in sample values, and moving over
// the radio buttons changes the tip pictures. Only objects registered at the end of
// construireControles arrive here through this window's own registration, so a new case needs an
// entry there too.
bool TFormGeometryGeKwo::eventFilter(QObject* p_objet, QEvent* p_event) {
  const QEvent::Type type = p_event->type();
  if (type == QEvent::MouseButtonPress) {
    const int modificateurs = int(static_cast<QMouseEvent*>(p_event)->modifiers());
    // The luff edit belongs to the sail method and the other two to the rig method, so each press
    // fills the panel it was made in.
    if (p_objet == LabeledEditLuff) LabeledEditLuffMouseDown(modificateurs);
    else if (p_objet == LabeledEditTopToTackRef || p_objet == LabeledEditTopRollerFwd)
      LabeledEditFillSampleDataMouseDown(modificateurs);
  } else if (type == QEvent::Enter) {
    // Entering a button previews the pictures for that choice without selecting it.
    const std::pair<QObject*, t_survolGe> survols[] = {{RadioButtonTackRefIsTack, kSurvolAmure},
                                                       {RadioButtonTackRefIsForestayDeckAttachment, kSurvolEtaiPont},
                                                       {RadioButtonClewDefCarPosition, kSurvolChariot},
                                                       {RadioButtonClewDefTackRefDist, kSurvolDistanceAmure},
                                                       {RadioButtonClewDefLP, kSurvolLP},
                                                       {RadioButtonClewDefFoot, kSurvolBordure}};
    for (const auto& [radio, survol] : survols)
      if (p_objet == radio) SurvolRadio(survol);
  } else if (type == QEvent::Leave) {
    // The list must match the buttons in the table above; a button missing here would leave its
    // preview on screen after the mouse has gone.
    for (QObject* r : {RadioButtonTackRefIsTack, RadioButtonTackRefIsForestayDeckAttachment,
                       RadioButtonClewDefCarPosition, RadioButtonClewDefTackRefDist, RadioButtonClewDefLP,
                       RadioButtonClewDefFoot})
      if (p_objet == r) DisplayTipMeasurements();
  }
  // The event is passed on in every case, so handling a press or a hover here does not by itself
  // stop normal processing.
  return TFormGeometryVoile::eventFilter(p_objet, p_event);
}
