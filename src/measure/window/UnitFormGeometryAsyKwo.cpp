/*
 * Builds the input window of an asy sheet and moves its values between the controls and the sheet.
 * The sail is described either from the rig or by its own luff, leech and foot, and that radio
 * choice drives which panels show. Plain lengths are bound to fields of the sheet as their rows
 * are built, and the base class carries them; LireControles and EcrireControles handle what needs
 * a conversion, a default or a choice of button. Estimates, imported parameters and sample values
 * write into the controls alone, so the sheet changes only when the controls are read back.
 */
#include "measure/window/UnitFormGeometryAsyKwo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QButtonGroup>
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

#include "measure/sheets/UnitAsyKwoOD.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/window/UnitFormGeometryGvKwo.h"
#include "measure/window/sail_window_helpers.h"
#include "platform/dialogs.h"
#include "platform/text_basics.h"

namespace {

// A stay value of the bowsprit or the asy head at or below this is not given.
constexpr float kValeurEtaiAsyMin = 0.1f;
// The sheet holds its angles in radians and the edits show degrees: readers multiply by this,
// writers divide by it.
constexpr double kRadParDegreAsy = std::numbers::pi / 180;

QString texteAsy(const std::string& p_texte) { return QString::fromStdString(p_texte); }
std::string lireAsy(const QLineEdit* e) { return e->text().toStdString(); }

// Placeholder picture until the artwork exists: the rig marks on a sketch.
QPixmap esquisseAsy() {
  QPixmap image(160, 200);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(30, 190, 30, 10);
  p.setPen(QPen(Qt::darkGreen, 1));
  p.drawPolygon(QPolygon({QPoint(32, 12), QPoint(150, 185), QPoint(60, 150)}));
  // The two labels match the marks given to the head and tack rows of the rig panel, so a change
  // of mark has to be made in both places.
  p.drawText(QPointF(5, 100), QStringLiteral("(Im)"));
  p.drawText(QPointF(90, 198), QStringLiteral("(Jm)"));
  return image;
}

}  // namespace

// The default buttons are checked before their signals are connected, so nothing has laid the
// window out by the end of construireControles; the explicit UpdateLayout shows the panels of the
// default method.
TFormGeometryAsyKwo::TFormGeometryAsyKwo(QWidget* p_parent, double p_dpiLogique)
    : TFormGeometryVoile(p_parent, p_dpiLogique, "FormGeometryAsyKwo", "Asy measurement", 420, 700, "Asy") {
  construireControles();
  UpdateLayout();
}

// Creates the controls panel by panel, then stacks the panels in the main column at the end.
// Several steps rely on this order: edits exist before they are bound, default buttons are checked
// before their handlers are connected, and the spacer comes after everything UpdateLayout touches.
void TFormGeometryAsyKwo::construireControles() {
  JvScrollBoxAsy = OngletMesures("JvScrollBoxAsy", "Asy measurements");

  QWidget* contenu = ContenuMesures();
  // Both casts are unchecked: they rely on ContenuMesures having given the content a horizontal
  // layout and the main column a vertical one.
  auto* h = static_cast<QHBoxLayout*>(contenu->layout());
  auto* colonne = static_cast<QVBoxLayout*>(TBXAlignmentPanelMainContainer->layout());
  ImageAsyMeasurementBoat = new QLabel;
  ImageAsyMeasurementBoat->setObjectName(QStringLiteral("ImageAsyMeasurementBoat"));
  ImageAsyMeasurementBoat->setPixmap(esquisseAsy());
  // Starts hidden; UpdateLayout shows the picture for the rig method only.
  ImageAsyMeasurementBoat->hide();
  h->addWidget(ImageAsyMeasurementBoat, 0, Qt::AlignTop);
  JvScrollBoxAsy->setWidget(contenu);

  // With a null panel the button only joins its group and the caller places it. The group is what
  // keeps the choice exclusive when the buttons end up in different parent widgets, as the two
  // clew buttons do.
  auto radio = [](QButtonGroup* g, QWidget* p_panneau, const char* p_texte) {
    auto* r = new QRadioButton(QString::fromUtf8(p_texte));
    g->addButton(r);
    if (p_panneau) AjouterAuPanneau(p_panneau, r);
    return r;
  };

  TBXAlignmentPanelMeasurementType = PanneauGeometrie("TBXAlignmentPanelMeasurementType", "Measurement method:");
  f_groupeMethode = new QButtonGroup(this);
  RadioButtonBoatMeasurements = radio(f_groupeMethode, TBXAlignmentPanelMeasurementType, "Rig measurements");
  RadioButtonSailMeasurements = radio(f_groupeMethode, TBXAlignmentPanelMeasurementType, "Sail measurements");
  // Checked before the connections below, so this default does not trigger UpdateLayout while
  // later panels are still null.
  RadioButtonBoatMeasurements->setChecked(true);
  // Changing the choice toggles both buttons, one off and one on; reacting only to the one turned
  // on lays the window out once.
  for (QRadioButton* r : {RadioButtonBoatMeasurements, RadioButtonSailMeasurements})
    connect(r, &QRadioButton::toggled, this, [this](bool p_coche) {
      if (p_coche) UpdateLayout();
    });

  ConstruireCommentaires();

  TBXAlignmentPanelBoatMeasurements = PanneauGeometrie("TBXAlignmentPanelBoatMeasurements", "Geometry");
  QWidget* rig = TBXAlignmentPanelBoatMeasurements;
  // This row and the tack row are built without a bound field. A bound edit leaves the sheet's
  // value alone when its text does not read, whereas an emptied optional distance has to go back
  // to 0, which LireControles takes care of.
  LabeledEditHeadRefToMastBase = LigneLegendee(rig, "LabeledEditHeadRefToMastBase", "Head point to mast base ()",
                                               "(Im)");
  AjouterAuPanneau(rig, new QLabel(QStringLiteral("(optional)")));
  LabeledEditTackRefToMastBase = LigneLegendee(rig, "LabeledEditTackRefToMastBase", "Tack point to mast base ()",
                                               "(Jm)");
  AjouterAuPanneau(rig, new QLabel(QStringLiteral("(optional)")));
  // Passing a field of the sheet binds the row: the base then writes and reads it, and neither
  // LireControles nor EcrireControles has to mention it.
  LabeledEditMaxLuffChord =
      LigneLegendee(rig, "LabeledEditMaxLuffChord", "Max luff chord ()", &t_AsyKwoOD::f_distamuredrisse, "(1)");
  AjouterAuPanneau(rig, new QLabel(QStringLiteral("Clew point definition")));
  LabeledEditPulleyHead = LigneLegendee(rig, "LabeledEditPulleyHead", "Clew block to head point ()",
                                        &t_AsyKwoOD::f_distpouliedrisse, "(2)");
  LabeledEditPulleyTack =
      LigneLegendee(rig, "LabeledEditPulleyTack", "Clew block to tack point ()", &t_AsyKwoOD::f_distpoulieamure, "(3)");
  LabeledEditPulleyCenterLine = LigneLegendee(rig, "LabeledEditPulleyCenterLine", "Clew block to boat axis ()",
                                              &t_AsyKwoOD::f_distpoulieBoatCenterLine, "(4)");
  TBXAlignmentPanelClewDef = PanneauGeometrie("TBXAlignmentPanelClewDef");
  f_groupeEcoute = new QButtonGroup(this);
  // Lays a radio button and its edit side by side as one row. The edit is taken by reference to
  // the pointer, so the member itself receives the new widget; the button must already exist.
  auto ligneRadio = [this](QRadioButton* r, QLineEdit*& pv_edit, const char* p_nom) {
    pv_edit = new QLineEdit;
    pv_edit->setObjectName(QString::fromUtf8(p_nom));
    pv_edit->setFixedWidth(100);
    auto* rangee = new QWidget;
    auto* hr = new QHBoxLayout(rangee);
    hr->setContentsMargins(0, 0, 0, 0);
    r->setMinimumWidth(170);
    hr->addWidget(r);
    hr->addWidget(pv_edit);
    hr->addStretch(1);
    AjouterAuPanneau(TBXAlignmentPanelClewDef, rangee);
  };
  RadioButtonClewDefSurface = radio(f_groupeEcoute, nullptr, "by the sail area ()");
  RadioButtonClewDefFootLength = radio(f_groupeEcoute, nullptr, "by the foot length ()");
  ligneRadio(RadioButtonClewDefSurface, EditClewDefSurface, "EditClewDefSurface");
  ligneRadio(RadioButtonClewDefFootLength, EditClewDefFootLength, "EditClewDefFootLength");
  // Only the foot length is bound, since a binding covers lengths and angles. The area needs area
  // units and goes through LireControles and EcrireControles.
  Lier(EditClewDefFootLength, &t_AsyKwoOD::f_ClewDefinitionFootLength);
  RadioButtonClewDefSurface->setChecked(true);
  AjouterAuPanneau(rig, TBXAlignmentPanelClewDef);
  AjouterAuPanneau(rig, new QLabel(QStringLiteral("Margins")));
  LabeledEditHeadMargin =
      LigneLegendee(rig, "LabeledEditHeadMargin", "Head margin ()", &t_AsyKwoOD::f_MargeDrisse, "(5)");
  LabeledEditTackMargin =
      LigneLegendee(rig, "LabeledEditTackMargin", "Tack margin ()", &t_AsyKwoOD::f_MargeAmure, "(6)");
  AjouterAuPanneau(rig, new QLabel(QStringLiteral("Advanced")));
  // Not bound, because the sheet holds a fraction and the edit shows a percentage: 0.3 is shown as
  // 30.
  LabeledEditDirectionEcoute = LigneLegendee(rig, "LabeledEditDirectionEcoute", "Sheet direction (%luff)");
  // Not bound either: a bound angle is held in degrees, and this field is in radians. The sheeting
  // angle further down is left unbound for the same reason.
  LabeledEditAngleEcoute = LigneLegendee(rig, "LabeledEditAngleEcoute", "Sheet angle (\xC2\xB0 lateral)");
  LabeledEditTackRefOffset =
      LigneLegendee(rig, "LabeledEditTackRefOffset", "Tack ref offset ()", &t_AsyKwoOD::f_TackRefOffset);
  LabeledEditHeadRefOffset =
      LigneLegendee(rig, "LabeledEditHeadRefOffset", "Head ref offset ()", &t_AsyKwoOD::f_HeadRefOffset);

  TBXAlignmentPanelSailMeasurements = PanneauGeometrie("TBXAlignmentPanelSailMeasurements");
  LabeledEditLuff =
      LigneLegendee(TBXAlignmentPanelSailMeasurements, "LabeledEditLuff", "Luff ()", &t_AsyKwoOD::f_S_LUFF);
  LabeledEditLeech =
      LigneLegendee(TBXAlignmentPanelSailMeasurements, "LabeledEditLeech", "Leech ()", &t_AsyKwoOD::f_S_LEECH);
  LabeledEditFoot =
      LigneLegendee(TBXAlignmentPanelSailMeasurements, "LabeledEditFoot", "Foot ()", &t_AsyKwoOD::f_S_FOOT);
  AjouterAuPanneau(TBXAlignmentPanelSailMeasurements, new QLabel(QStringLiteral("Trimmings:")));
  LabeledEditSheetingAngle = LigneLegendee(TBXAlignmentPanelSailMeasurements, "LabeledEditSheetingAngle",
                                           "Sheeting angle (\xC2\xB0)");

  ConstruireIdentifiant();

  TBXAlignmentPanelEstimateMeasurement = PanneauGeometrie("TBXAlignmentPanelEstimateMeasurement");
  AjouterAuPanneau(TBXAlignmentPanelEstimateMeasurement, new QLabel(QStringLiteral("Estimate measurements for:")));
  auto* boutons = new QWidget;
  auto* hb = new QHBoxLayout(boutons);
  hb->setContentsMargins(0, 0, 0, 0);
  // The table holds the addresses of the member pointers, so the loop fills the members
  // themselves. It has to run before the connections below, which use those buttons.
  const std::pair<QPushButton**, const char*> estimations[] = {{&ButtonEstimateAsyMeasurement, "Asy"},
                                                                {&ButtonEstimateGennakMeasurement, "Gennak"},
                                                                {&ButtonEstimateCode0Measurement, "Code0"}};
  for (const auto& [b, texte] : estimations) {
    *b = new QPushButton(QString::fromUtf8(texte));
    (*b)->setToolTip(
        QStringLiteral("the measurements are estimated from Iasy and Jasy (I and J if the asy values are null)"));
    hb->addWidget(*b);
  }
  hb->addStretch(1);
  AjouterAuPanneau(TBXAlignmentPanelEstimateMeasurement, boutons);
  connect(ButtonEstimateAsyMeasurement, &QPushButton::clicked, this, [this] { ButtonEstimateAsyMeasurementClick(); });
  connect(ButtonEstimateGennakMeasurement, &QPushButton::clicked, this,
          [this] { ButtonEstimateGennakMeasurementClick(); });
  connect(ButtonEstimateCode0Measurement, &QPushButton::clicked, this,
          [this] { ButtonEstimateCode0MeasurementClick(); });
  AjouterAuPanneau(TBXAlignmentPanelEstimateMeasurement, new QLabel(QStringLiteral("Measurements:")));
  f_groupeMode = new QButtonGroup(this);
  RadioButtonModeIJPE = radio(f_groupeMode, TBXAlignmentPanelEstimateMeasurement, "Quotation mode");
  RadioButtonMeasurementMode = radio(f_groupeMode, TBXAlignmentPanelEstimateMeasurement, "Measurement mode");
  // Checked before the handlers are connected; otherwise opening the window would show the
  // reminder of CheckBoxModeIJPEClick.
  RadioButtonMeasurementMode->setChecked(true);
  for (QRadioButton* r : {RadioButtonModeIJPE, RadioButtonMeasurementMode})
    connect(r, &QRadioButton::toggled, this, [this](bool p_coche) {
      if (p_coche) CheckBoxModeIJPEClick();
    });

  TBXAlignmentPanelSailAttachments = PanneauGeometrie("TBXAlignmentPanelSailAttachments", "Sail attachments:");
  LabelSailAttachmentsDefaults = new QLabel(QStringLiteral("Defaults"));
  TBXLinkEditSailAttachments = new QPushButton(QStringLiteral("Edit..."));
  TBXLinkEditSailAttachments->setFlat(true);
  auto* defauts = new QWidget;
  auto* hd = new QHBoxLayout(defauts);
  hd->setContentsMargins(0, 0, 0, 0);
  hd->addWidget(LabelSailAttachmentsDefaults);
  hd->addWidget(TBXLinkEditSailAttachments);
  hd->addStretch(1);
  AjouterAuPanneau(TBXAlignmentPanelSailAttachments, defauts);
  connect(TBXLinkEditSailAttachments, &QPushButton::clicked, this, [this] { TBXLinkEditSailAttachmentsClick(); });
  TBXAlignmentPanelTackAttachments = PanneauGeometrie("TBXAlignmentPanelTackAttachments");
  AjouterAuPanneau(TBXAlignmentPanelTackAttachments, new QLabel(QStringLiteral("Tack:")));
  f_groupeAmure = new QButtonGroup(this);
  RadioButtonUseJGenoa = radio(f_groupeAmure, TBXAlignmentPanelTackAttachments, "Genoa tack (use J)");
  RadioButtonUseJ2ndStay = radio(f_groupeAmure, TBXAlignmentPanelTackAttachments, "2nd stay (use J1)");
  RadioButtonUseJAsy = radio(f_groupeAmure, TBXAlignmentPanelTackAttachments, "Bowsprit (use J2)");
  TBXAlignmentPanelHeadAttachments = PanneauGeometrie("TBXAlignmentPanelHeadAttachments");
  AjouterAuPanneau(TBXAlignmentPanelHeadAttachments, new QLabel(QStringLiteral("Head:")));
  f_groupeTete = new QButtonGroup(this);
  RadioButtonUseIGenoa = radio(f_groupeTete, TBXAlignmentPanelHeadAttachments, "Genoa head (use I)");
  RadioButtonUseI2ndStay = radio(f_groupeTete, TBXAlignmentPanelHeadAttachments, "2nd stay (use I1)");
  RadioButtonUseIAsy = radio(f_groupeTete, TBXAlignmentPanelHeadAttachments, "Asy head (use I2)");
  // Bowsprit and asy head are value 2 of both attachment fields, the pair EcrireControles treats
  // as the defaults. That is why the two panels below start hidden behind the "Edit..." button.
  RadioButtonUseJAsy->setChecked(true);
  RadioButtonUseIAsy->setChecked(true);
  TBXAlignmentPanelTackAttachments->hide();
  TBXAlignmentPanelHeadAttachments->hide();
  AjouterAuPanneau(TBXAlignmentPanelSailAttachments, TBXAlignmentPanelTackAttachments);
  AjouterAuPanneau(TBXAlignmentPanelSailAttachments, TBXAlignmentPanelHeadAttachments);

  // These two edits have no caption label of their own; registering the button lets Legende return
  // its text for them.
  LegendeParBouton(EditClewDefSurface, RadioButtonClewDefSurface);
  LegendeParBouton(EditClewDefFootLength, RadioButtonClewDefFootLength);
  ConstruireEspaceur();
  // This list fixes the order on screen, which differs from the order of construction: the
  // attachments stand above the estimates although they are built after them. A new panel must be
  // added here to appear in the column.
  for (QWidget* panneau : {TBXAlignmentPanelModeIJPE, TBXAlignmentPanelMeasurementType, TBXAlignmentPanelSailAttachments,
                           TBXAlignmentPanelEstimateMeasurement, TBXAlignmentPanelBoatMeasurements,
                           TBXAlignmentPanelSailMeasurements, TBXAlignmentPanelComments, TBXAlignmentPanelSpacer})
    colonne->addWidget(panneau);

  // Clicks on these four edits have to pass through eventFilter, which offers the sample values;
  // the other edits do not start it.
  for (QLineEdit* e : {LabeledEditMaxLuffChord, LabeledEditHeadRefToMastBase, LabeledEditTackRefToMastBase,
                       LabeledEditLuff})
    e->installEventFilter(this);
}

// ---- Sheet and controls

t_AsyKwoOD* TFormGeometryAsyKwo::GetAsySheet() const { return dynamic_cast<t_AsyKwoOD*>(f_geometry); }

// Gives null for a null sheet as well as for a sheet of another kind.
t_PriseCotesChamps* TFormGeometryAsyKwo::FeuilleDuGenre(t_PriseCotesOD* p_feuille) const {
  return dynamic_cast<t_AsyKwoOD*>(p_feuille);
}

// Fills any asy sheet, not just the window's own, from the controls; a null one is ignored.
void TFormGeometryAsyKwo::FillGeometryObjWithInterface(t_AsyKwoOD* p_geometry) {
  if (p_geometry) RemplirFeuille(*p_geometry);
}

// Reads what the bindings leave out. The cast is unchecked, so the sheet must already be known to
// be of this kind. The clew margin is derived from f_distpoulieamure, a bound length this method
// does not read itself: the bound edits must be read first, or the margin follows the previous
// distance. A distance of 8.0 gives a margin of 1.6.
void TFormGeometryAsyKwo::LireControles(t_PriseCotesChamps& p_feuille) {
  auto* p = static_cast<t_AsyKwoOD*>(&p_feuille);
  const t_unitesGeometrie& u = UnitesGeometrie();
  // A text that does not read as an angle leaves the field as it was; 30 degrees is stored as
  // about 0.524.
  auto angleRad = [&u](QLineEdit* e, float& v) {
    float degres = 0;
    if (TexteVersAngle(lireAsy(e), u, degres)) v = float(degres * kRadParDegreAsy);
  };
  // The fallback of 0 stands for "not given", the value EcrireControles shows as an empty edit.
  p->f_headRefToMastBase = LireLongueur(lireAsy(LabeledEditHeadRefToMastBase), u, 0);
  p->f_tackRefToMastBase = LireLongueur(lireAsy(LabeledEditTackRefToMastBase), u, 0);
  // 0 is the area and 1 the foot length, the numbers EcrireControles tests when it shows the
  // sheet.
  p->f_ClewDefinitionMode = RadioButtonClewDefSurface->isChecked() ? 0 : 1;
  TexteVersSurface(lireAsy(EditClewDefSurface), u, p->f_ClewDefinitionSurface);
  // The current value is passed as a percentage too, so that after the division by 100 a fallback
  // comes out unchanged. A typed 30 is stored as 0.3.
  p->f_directionEcoute = LireNombre(lireAsy(LabeledEditDirectionEcoute), p->f_directionEcoute * 100) / 100;
  angleRad(LabeledEditAngleEcoute, p->f_angleEcouteRad);
  // The adjuster drives the clew margin later when the clew is given by area or foot.
  p->f_MargeEcoute = p->f_distpoulieamure / 5;
  angleRad(LabeledEditSheetingAngle, p->f_S_SheetingAngleRad);
  // 0 is the genoa, 1 the second stay and 2 the bowsprit, which is also the result when no button
  // is checked. The head below follows the same numbering with the asy head as 2.
  p->f_AsyAttachments = RadioButtonUseJGenoa->isChecked() ? 0 : RadioButtonUseJ2ndStay->isChecked() ? 1 : 2;
  p->f_AsyAttachmentsHead = RadioButtonUseIGenoa->isChecked() ? 0 : RadioButtonUseI2ndStay->isChecked() ? 1 : 2;
}

// The counterpart of LireControles: each conversion and each number used for a choice must stay
// the inverse of the one there, or showing a sheet and reading it back would alter it.
void TFormGeometryAsyKwo::EcrireControles(const t_PriseCotesChamps& p_feuille) {
  const auto* g = static_cast<const t_AsyKwoOD*>(&p_feuille);
  const t_unitesGeometrie& u = UnitesGeometrie();
  auto angleRad = [&u](QLineEdit* e, double v) { e->setText(texteAsy(AngleVersTexte(v / kRadParDegreAsy, u))); };
  // A distance of 0.001 or less counts as not given and leaves the edit empty rather than showing
  // a zero; the edit then reads back as 0.
  for (const auto& [e, v] : {std::pair{LabeledEditHeadRefToMastBase, g->f_headRefToMastBase},
                             std::pair{LabeledEditTackRefToMastBase, g->f_tackRefToMastBase}}) {
    if (v > 0.001f) e->setText(texteAsy(LongueurVersTexte(v, u)));
    else e->clear();
  }
  // A mode other than 0 or 1 leaves both buttons off. That takes the helper, because Qt refuses to
  // uncheck the checked button of an exclusive group through setChecked(false).
  if (g->f_ClewDefinitionMode == 0) RadioButtonClewDefSurface->setChecked(true);
  else if (g->f_ClewDefinitionMode == 1) RadioButtonClewDefFootLength->setChecked(true);
  else DecocherGroupe(f_groupeEcoute);
  EditClewDefSurface->setText(texteAsy(SurfaceVersTexte(g->f_ClewDefinitionSurface, u)));
  LabeledEditDirectionEcoute->setText(texteAsy(NombreVersTexte(double(g->f_directionEcoute) * 100, 1)));
  angleRad(LabeledEditAngleEcoute, g->f_angleEcouteRad);
  angleRad(LabeledEditSheetingAngle, g->f_S_SheetingAngleRad);
  (g->f_AsyAttachments == 0   ? RadioButtonUseJGenoa
   : g->f_AsyAttachments == 1 ? RadioButtonUseJ2ndStay
                              : RadioButtonUseJAsy)
      ->setChecked(true);
  (g->f_AsyAttachmentsHead == 0   ? RadioButtonUseIGenoa
   : g->f_AsyAttachmentsHead == 1 ? RadioButtonUseI2ndStay
                                  : RadioButtonUseIAsy)
      ->setChecked(true);
  // The short "Defaults" line is shown only when both choices are 2. With a bowsprit tack and a
  // genoa head, 2 and 0, both panels open so that the unusual choice is visible.
  const bool defauts = g->f_AsyAttachments == 2 && g->f_AsyAttachmentsHead == 2;
  TBXAlignmentPanelTackAttachments->setVisible(!defauts);
  TBXAlignmentPanelHeadAttachments->setVisible(!defauts);
  TBXLinkEditSailAttachments->setVisible(defauts);
  LabelSailAttachmentsDefaults->setVisible(defauts);
}

// The draft is a default-built sheet that takes nothing from the window's own; its contents come
// from the controls.
std::unique_ptr<t_PriseCotesOD> TFormGeometryAsyKwo::NouveauBrouillon() const { return std::make_unique<t_AsyKwoOD>(); }

// ---- Estimates

void TFormGeometryAsyKwo::EstimerMesures(const t_facteursAsy& k) {
  // Without a boat the luff, leech and foot keep their text.
  if (!f_PCBoat) return;
  const t_BoatGenOD& b = *f_PCBoat;
  // The base of the triangle follows the tack choice. Only the bowsprit choice has a fallback: a
  // J2 of 0.1 or less counts as not given and J is used instead, while J1 is taken as it is.
  const float J = RadioButtonUseJGenoa->isChecked()     ? b.f_J
                  : RadioButtonUseJ2ndStay->isChecked() ? b.f_J1
                  : b.f_J2 > kValeurEtaiAsyMin          ? b.f_J2
                                                        : b.f_J;
  // The height follows the head choice in the same way, independently of the tack, so a genoa tack
  // can be combined with an asy head.
  const float I = RadioButtonUseIGenoa->isChecked()     ? b.f_I
                  : RadioButtonUseI2ndStay->isChecked() ? b.f_I1
                  : b.f_I2 > kValeurEtaiAsyMin          ? b.f_I2
                                                        : b.f_I;
  const float d = std::sqrt(I * I + J * J);
  const t_unitesGeometrie& u = UnitesGeometrie();
  LabeledEditLuff->setText(texteAsy(LongueurVersTexte(k.luff * d, u)));
  LabeledEditLeech->setText(texteAsy(LongueurVersTexte(k.leech * d, u)));
  LabeledEditFoot->setText(texteAsy(LongueurVersTexte(1.8f * J, u)));
}

// Estimated values belong to quotation mode, so the mode is switched before the edits are filled.
// Without a boat neither the mode nor the edits change.
void TFormGeometryAsyKwo::boutonEstimation(const t_facteursAsy& p_facteurs) {
  if (!f_PCBoat) return;
  // If this turns the button on, CheckBoxModeIJPEClick runs but finds quotation mode checked and
  // stays silent. The reminder comes when the user goes back to measurement mode.
  RadioButtonModeIJPE->setChecked(true);
  RadioButtonMeasurementMode->setChecked(false);
  EstimerMesures(p_facteurs);
}

// Runs for whichever mode button is turned on, but only the move to measurement mode shows the
// message. Setting f_interfaceConnected to false lets code change the mode without a dialog.
void TFormGeometryAsyKwo::CheckBoxModeIJPEClick() {
  if (f_interfaceConnected && !RadioButtonModeIJPE->isChecked()) ShowMessage(kTexteRappelEstimations);
}

// Opens the choices without altering them. The panels stay open until EcrireControles next shows a
// sheet whose two choices are the defaults.
void TFormGeometryAsyKwo::TBXLinkEditSailAttachmentsClick() {
  TBXAlignmentPanelTackAttachments->show();
  TBXAlignmentPanelHeadAttachments->show();
  TBXLinkEditSailAttachments->hide();
  LabelSailAttachmentsDefaults->hide();
}

// Switches to the sail method, then runs the estimate the parameter selects: 3 for Asy, 4 for
// Gennak, 5 for Code0. With another value only the method changes.
void TFormGeometryAsyKwo::LaunchActionsModeAuto(int32_t p_param) {
  // Checking a button that is already checked emits no signal, so the layout is refreshed directly
  // in that case; otherwise the toggled handler does it.
  if (RadioButtonSailMeasurements->isChecked()) UpdateLayout();
  else RadioButtonSailMeasurements->setChecked(true);
  if (p_param == 3) ButtonEstimateAsyMeasurementClick();
  else if (p_param == 4) ButtonEstimateGennakMeasurementClick();
  else if (p_param == 5) ButtonEstimateCode0MeasurementClick();
}

// Takes luff, leech, foot and sheeting angle from a list of named parameters. The values go into
// the edits in display units, and a parameter that is not obtained leaves its edit untouched.
void TFormGeometryAsyKwo::InitFromInfosTrmParamValues(const TStringList& p_noms, const TStringList& p_valeurs,
                                                      const t_listeTypeMesure& p_types,
                                                      const t_listeUniteMesure& p_unites) {
  const t_unitesGeometrie& u = UnitesGeometrie();
  // Each length is looked up under its French and its English name, capitalised or not.
  const struct {
    QLineEdit* edit;
    const char* noms[4];
  } longueurs[] = {{LabeledEditLuff, {"Guindant", "guindant", "Luff", "luff"}},
                   {LabeledEditLeech, {"Chute", "chute", "Leech", "leech"}},
                   {LabeledEditFoot, {"Bordure", "bordure", "Foot", "foot"}}};
  for (const auto& e : longueurs) {
    float v = 0;
    // A result of 0 means success here; v is used only then.
    if (GetInfosTrmParamValue(v, e.noms[0], e.noms[1], e.noms[2], e.noms[3], p_noms, p_valeurs, p_types, p_unites) == 0)
      e.edit->setText(texteAsy(LongueurVersTexte(v, u)));
  }
  float degres = 0;
  // The word is the same in both languages, so its two spellings are repeated to fill the four
  // names the call takes.
  if (GetInfosTrmParamValue(degres, "Angle", "angle", "Angle", "angle", p_noms, p_valeurs, p_types, p_unites) == 0)
    LabeledEditSheetingAngle->setText(texteAsy(AngleVersTexte(degres, u)));
}

// ---- Captions, hints, layout

void TFormGeometryAsyKwo::UpdateUnitCaptions() {
  const t_unitesGeometrie& u = UnitesGeometrie();
  const std::string s = SymboleLongueur(u);
  // Each row listed here must have been built with a caption ending in "()", since the text before
  // the closing parenthesis is the prefix to which the symbol is added. A length row left out of
  // the list would keep its empty parentheses.
  LegendesUnite(
      {LabeledEditHeadRefToMastBase, LabeledEditTackRefToMastBase, LabeledEditMaxLuffChord, LabeledEditPulleyHead,
       LabeledEditPulleyTack, LabeledEditPulleyCenterLine, LabeledEditTackRefOffset, LabeledEditHeadRefOffset,
       LabeledEditHeadMargin, LabeledEditTackMargin, LabeledEditLuff, LabeledEditLeech, LabeledEditFoot},
      s);
  // These captions are the texts of radio buttons, so the prefixes are written out again, up to
  // the opening parenthesis, and must agree with the texts given when the buttons were built.
  AppliquerLegendesUniteBoutons({{RadioButtonClewDefFootLength, "by the foot length ("}}, s);
  AppliquerLegendesUniteBoutons({{RadioButtonClewDefSurface, "by the sail area ("}}, SymboleSurface(u));
  // The last three captions do not depend on the chosen units. LegendeDe is used without a null
  // test, so these edits must remain rows built with a caption label.
  LegendeDe(LabeledEditDirectionEcoute)->setText(QStringLiteral("Sheet direction (%luff)"));
  // The degree sign is spelled as its two UTF-8 bytes, which fromUtf8 joins into one character;
  // QStringLiteral would turn them into two.
  LegendeDe(LabeledEditAngleEcoute)->setText(QString::fromUtf8("Sheet angle (\xC2\xB0 lateral)"));
  LegendeDe(LabeledEditSheetingAngle)->setText(QString::fromUtf8("Sheeting angle (\xC2\xB0)"));
}

void TFormGeometryAsyKwo::ApplyHints() {
  // The keys are looked up as written, so renaming one here without renaming it among the hints
  // would lose that control's hint. A control whose key has no text is simply left without one.
  const std::pair<QWidget*, const char*> cles[] = {
      {LabeledEditHeadRefToMastBase, "#Asy_BM_HeadRefToMastBase"},
      {LabeledEditTackRefToMastBase, "#Asy_BM_TackRefToMastBase"},
      {LabeledEditMaxLuffChord, "#Asy_BM_MaxLuffChord"},
      {LabeledEditPulleyHead, "#Asy_BM_ClewBlockToHeadPoint"},
      {LabeledEditPulleyTack, "#Asy_BM_ClewBlockToTackPoint"},
      {LabeledEditPulleyCenterLine, "#Asy_BM_ClewBlockToBoaAxis"},
      {LabeledEditTackRefOffset, "#Asy_BM_TackRefOffset"},
      {LabeledEditHeadRefOffset, "#Asy_BM_HeadRefOffset"},
      {EditClewDefSurface, "#Asy_BM_ClewDefSurface"},
      {EditClewDefFootLength, "#Asy_BM_ClewDefFootLength"},
      {LabeledEditHeadMargin, "#Asy_BM_HeadMargin"},
      {LabeledEditTackMargin, "#Asy_BM_TackMargin"},
      {LabeledEditDirectionEcoute, "#Asy_BM_SheetDirVert"},
      {LabeledEditAngleEcoute, "#Asy_BM_SheetAngleLat"},
      {ButtonEstimateAsyMeasurement, "#Asy_SM_EstimateAsyMeasurement"},
      {ButtonEstimateGennakMeasurement, "#Asy_SM_EstimateGennakMeasurement"},
      {ButtonEstimateCode0Measurement, "#Asy_SM_EstimateCode0Measurement"},
      {LabeledEditLuff, "#Asy_SM_Luff"},
      {LabeledEditLeech, "#Asy_SM_Leech"},
      {LabeledEditFoot, "#Asy_SM_Foot"},
      {LabeledEditSheetingAngle, "#Asy_SM_SheetingAngle"},
      {MemoComment, "#Asy_Comment"},
  };
  for (const auto& [controle, cle] : cles) SetHintFromKey(controle, cle);
}

// Runs at the end of construction, at each change of method and from LaunchActionsModeAuto. The
// two methods exclude each other, so one of the measurement panels is shown and enabled while the
// other is hidden and disabled; its edits keep their text.
void TFormGeometryAsyKwo::UpdateLayout() {
  if (!TBXAlignmentPanelSpacer) return;  // still being built
  const bool rig = RadioButtonBoatMeasurements->isChecked();
  const bool voile = RadioButtonSailMeasurements->isChecked();
  TBXAlignmentPanelBoatMeasurements->setEnabled(rig);
  TBXAlignmentPanelSailMeasurements->setEnabled(voile);
  TBXAlignmentPanelBoatMeasurements->setVisible(rig);
  TBXAlignmentPanelSailMeasurements->setVisible(voile);
  TBXAlignmentPanelEstimateMeasurement->setVisible(voile);
  RadioButtonModeIJPE->setVisible(voile);
  RadioButtonMeasurementMode->setVisible(voile);
  TBXAlignmentPanelSailAttachments->setVisible(true);
  ImageAsyMeasurementBoat->setVisible(rig);
  // Showing and hiding panels changes the height of the column, so the spacer is measured again
  // for the unchanged window height. This has to come after the visibility changes.
  initSize(height());
}

// The attachments panel is taller with its two choice panels open than with the "Defaults" line,
// so its size is brought up to date before the spacer is measured.
void TFormGeometryAsyKwo::AjusterPanneaux() {
  TBXAlignmentPanelSailAttachments->adjustSize();
}

// ---- Sample values

void TFormGeometryAsyKwo::LabeledEditMaxLuffChordMouseDown(int p_modifiers) {
  if (!DemandeValeursExemple(p_modifiers)) return;
  // The two optional distances have no sample value; emptying them makes them read back as 0
  // instead of mixing earlier input with the sample.
  LabeledEditHeadRefToMastBase->clear();
  LabeledEditTackRefToMastBase->clear();
  RemplirValeursExemple({{LabeledEditMaxLuffChord, "11.7"},
                         {LabeledEditPulleyHead, "11.65"},
                         {LabeledEditPulleyTack, "8.0"},
                         {LabeledEditPulleyCenterLine, "1.0"},
                         {LabeledEditTackRefOffset, "0.05"},
                         {LabeledEditHeadRefOffset, "0.05"},
                         {EditClewDefSurface, "60.0"},
                         {LabeledEditHeadMargin, "0.1"},
                         {LabeledEditTackMargin, "0.1"},
                         {LabeledEditDirectionEcoute, "30.0"},
                         {LabeledEditAngleEcoute, "30.0"},
                         {LabeledEditSheetingAngle, "20.0"}});
  // The sample gives the clew by an area, 60.0, so the area must be the active definition for that
  // figure to be the one chosen.
  RadioButtonClewDefSurface->setChecked(true);
}

// Fills the three lengths of the sail method only; the sheeting angle of the same panel gets its
// sample from the rig set.
void TFormGeometryAsyKwo::LabeledEditLuffMouseDown(int p_modifiers) {
  if (!DemandeValeursExemple(p_modifiers)) return;
  RemplirValeursExemple({{LabeledEditLuff, "10.6"}, {LabeledEditLeech, "10.1"}, {LabeledEditFoot, "4.8"}});
}

// A press on the luff edit offers the sail sample, and one on the other three watched edits offers
// the rig sample. The modifier keys go along because DemandeValeursExemple decides from them
// whether to fill anything.
bool TFormGeometryAsyKwo::eventFilter(QObject* p_objet, QEvent* p_event) {
  const QEvent::Type type = p_event->type();
  if (type == QEvent::MouseButtonPress) {
    const int modificateurs = int(static_cast<QMouseEvent*>(p_event)->modifiers());
    if (p_objet == LabeledEditLuff) LabeledEditLuffMouseDown(modificateurs);
    else if (p_objet == LabeledEditMaxLuffChord || p_objet == LabeledEditHeadRefToMastBase ||
             p_objet == LabeledEditTackRefToMastBase)
      LabeledEditMaxLuffChordMouseDown(modificateurs);
  }
  // The event always goes on to the base, even after a sample was filled in, so the base's own
  // click and wheel handling still sees it.
  return TFormGeometryVoile::eventFilter(p_objet, p_event);
}
