/*
 * Builds the mainsail window, carries its values to and from a mainsail sheet, and estimates the
 * deepest leech roach that clears the backstay. The estimate is plane geometry on a sheet and a
 * boat, independent of the widgets; the window gives it a draft filled from the controls and
 * writes the result back as text. Max leech and boom angle describe one triangle in two ways: the
 * checked radio names the input and the other edit is derived. UpdateLayout decides what shows and
 * returns at once until the spacer panel exists, so handlers may fire while the controls are being
 * made.
 */
#include "measure/window/UnitFormGeometryGvKwo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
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

#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_polygones_routines.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/window/sail_window_helpers.h"
#include "platform/dialogs.h"
#include "platform/text_basics.h"

namespace {

// ---- Leech roach estimate, in the sail's plane (x forward, y up, tack at the origin)

constexpr float kVaInitialChute = 0.3f;
// One step of the search for the depth. From 0.3 down to zero makes about 600 steps, and the step
// sets the resolution: on a chord of 10 the depth moves by 0.005 at a time.
constexpr float kPasVaChute = 0.0005f;
// How far the deck point of the backstay moves forward per unit of clearance, over the
// backstay's height fraction at the depth.
constexpr double kAvanceePataras = 0.033;
// A backstay no longer than this gives no usable direction, so the clearance step is skipped and
// the leech counts as not crossed.
constexpr double kLongueurMinGv = 0.001;

// The plane geometry runs in double precision; versVect2 drops to float where the intersection
// routines take a t_vect2.
struct t_p2 {
  double x = 0, y = 0;
};
t_p2 operator+(t_p2 a, t_p2 b) { return {a.x + b.x, a.y + b.y}; }
t_p2 operator-(t_p2 a, t_p2 b) { return {a.x - b.x, a.y - b.y}; }
t_p2 operator*(t_p2 a, double k) { return {a.x * k, a.y * k}; }
double normeGv(t_p2 a) { return std::hypot(a.x, a.y); }
// A null vector stays null rather than turning into NaN.
t_p2 unitaireGv(t_p2 a) {
  const double n = normeGv(a);
  return n > 0 ? a * (1 / n) : t_p2{};
}
t_vect2 versVect2(t_p2 a) { return {float(a.x), float(a.y)}; }

// The clew of a triangle with the luff along u from the tack, the foot and the leech:
// along u at d, aft at h.
t_p2 pointEcoute(t_p2 u, t_p2 n, double luff, double foot, double leech) {
  // The law of cosines gives the distance up the luff, Heron's area the distance aft. With luff 4,
  // foot 3 and leech 5, d is (16 + 9 - 25) / 8 = 0, the area is 6 and the clew lies 2 * 6 / 4 = 3
  // aft of the tack. A luff of zero or less would be a bad divisor, so the tack itself is
  // returned.
  if (luff <= 0) return {};
  const double d = (luff * luff + foot * foot - leech * leech) / (2 * luff);
  const double s = (luff + foot + leech) / 2;
  // This product is negative when the three lengths cannot close a triangle. The area then counts
  // as zero and the clew lands on the luff line, rather than the square root giving NaN.
  const double carre = s * (s - luff) * (s - foot) * (s - leech);
  const double aire = carre > 0 ? std::sqrt(carre) : 0;
  return u * d + n * (2 * aire / luff);
}

// m is the chord's direction after a quarter turn: for a head straight above the clew it is (-1,
// 0), which is aft. va and po are fractions of the chord, and the caller multiplies them by L to
// get lengths.
std::unique_ptr<t_courbe_cubik> courbeChute(t_p2 clew, t_p2 head, double va, double po) {
  const t_p2 l = unitaireGv(head - clew);
  const double L = normeGv(head - clew);
  const t_p2 m{-l.y, l.x};
  auto courbe = std::make_unique<t_courbe_cubik>(t_vect3{float(clew.x), float(clew.y), 0},
                                                 t_vect3{float(head.x), float(head.y), 0},
                                                 t_vect3{float(m.x * L), float(m.y * L), 0});
  courbe->set_VaPoC1C2TavTarPotavPotar(float(va), float(po), 0.75f, 0.75f, 1.2f, 1.2f, 1.0f, 1.0f);
  return courbe;
}

// The backstay goes in as a point and a direction, the leech as a polygon, and one crossing is
// enough. When both ends of the stay coincide the answer is false, which also stops the search in
// EstimerCreuxChute at its first test.
bool ligneCoupeCourbe(t_courbe_cubik& p_courbe, t_p2 bs, t_p2 k) {
  if (normeGv(k - bs) <= kLongueurMinGv) return false;
  t_liste_vect2 points;
  t_liste_indice indices;
  IntersectionDroitePolyTous(p_courbe.Polygone2d(), versVect2(bs), versVect2(k - bs), points, indices);
  return points.Count() > 0;
}

}  // namespace

// Makes the test that EstimerCreuxChute loops on callable for a single curve, from plain points.
// p_bs is the deck end of the backstay and p_k its top end. p_va and p_po are fractions, not
// lengths: a depth of 0.5 on a chord of 10 is passed as 0.05.
bool PatarasCoupeChute(const t_vect2& p_clew, const t_vect2& p_head, float p_va, float p_po, const t_vect2& p_bs,
                       const t_vect2& p_k) {
  const auto courbe = courbeChute({p_clew[0], p_clew[1]}, {p_head[0], p_head[1]}, p_va, p_po);
  return ligneCoupeCourbe(*courbe, {p_bs[0], p_bs[1]}, {p_k[0], p_k[1]});
}

// Places the masthead, head and clew first, then the deck end of the backstay, and last shrinks
// the roach until the stay no longer crosses it. Neither the sheet nor the boat is changed.
t_estimationCreuxChute EstimerCreuxChute(const t_GvKwoOD& s, const t_BoatGenOD& b) {
  const double rake = double(b.f_MastRakeDegre) * std::numbers::pi / 180;
  // u runs up the mast: (0, 1) without rake, leaning toward negative x, so aft, as the rake grows.
  // Since n is square to u, the offsets below follow the rake too.
  const t_p2 u{-std::sin(rake), std::cos(rake)};
  const t_p2 n{-u.y, u.x};  // aft
  t_p2 T = u * b.f_P + u * b.f_MainMaxLuffToTopMast;
  t_p2 K = T + n * b.f_CraneLength;
  t_p2 H, H2, C, O2;
  if (s.f_ISBOATMEASUREMENT == 1) {
    H = u * s.f_B_MAXLUFF;
    H2 = H + n * s.f_B_HEAD;
    // With rig measurements the masthead is measured from the max-luff point instead of from P.
    // This has to come before the head margin is taken off, because the margin shortens the sail
    // and not the mast.
    T = H + u * b.f_MainMaxLuffToTopMast;
    K = T + n * b.f_CraneLength;
    // LireControles sets whichever of the two was not given to -1, so a boom angle of zero or more
    // means that the angle is the input. Max luff 10.3, max foot 3.2 and 88 degrees give a leech
    // of about 10.68.
    const double leech = s.f_B_BOOMANGLE >= 0
                             ? cote_triangle_2_cotes_angle_deg(s.f_B_MAXLUFF, s.f_B_MAXFOOT, s.f_B_BOOMANGLE)
                             : s.f_B_MAXLEECH;
    C = pointEcoute(u, n, s.f_B_MAXLUFF, s.f_B_MAXFOOT, leech);
    const t_p2 f = unitaireGv(C);
    H = H - u * s.f_B_HEADMARGIN;
    H2 = H2 - u * s.f_B_HEADMARGIN;
    // The margin comes off along the line from tack to clew, so the foot gets shorter without
    // changing direction: 3.2 with a margin of 0.05 leaves 3.15.
    C = C - f * s.f_B_CLEWMARGIN;
    H = H + n * s.f_B_SLIDESOFFSET;
    H2 = H2 + n * s.f_B_SLIDESOFFSET;
    // The lower end of the luff takes the same slides offset as the head, because the point Q
    // below is interpolated between the two.
    O2 = n * s.f_B_SLIDESOFFSET;
  } else {
    H = u * s.f_S_LUFF;
    H2 = H + n * s.f_S_HEAD;
    C = pointEcoute(u, n, s.f_S_LUFF, s.f_S_FOOT, s.f_S_LEECH);
  }
  t_estimationCreuxChute e;
  const double L = normeGv(H2 - C);
  e.longueurCorde = float(L);
  const t_p2 f = unitaireGv(C);
  // The deck end of the backstay is laid off from the tack along the foot's direction, so it
  // follows the slope of the foot.
  t_p2 Bs = f * b.f_TackToBackStay;
  // The position of the depth becomes a fraction of the chord: 6 on a chord of 10 gives 0.6. The
  // 0.000 and -1.0 that CheckBoxCustomLeechRoachClick writes both fall below the limit, and the
  // depth then goes to mid-chord.
  double r = L > 0 ? s.f_BS_LEECHROACHCAMBERPOS / L : 0;
  if (r < 0.001) r = 0.5;
  // The backstay is closer to the leech at the depth than on deck: move its deck point
  // forward by the clearance there.
  const t_p2 Q = O2 + (H - O2) * r;
  t_vect2 X{};
  const double longueurPataras = normeGv(K - Bs);
  // Q lies on the luff at the fraction r, and X is where the line through Q along n, square to the
  // luff, meets the backstay. Without such a point the deck end stays where it was measured.
  if (longueurPataras > kLongueurMinGv &&
      intersection_droites_vect_2d(versVect2(Bs), versVect2(K - Bs), versVect2(Q), versVect2(n), X)) {
    const t_p2 x{X[0], X[1]};
    // t is how far up the stay that point lies. If the stay is 3 aft of the luff at half its
    // height, the deck end moves forward by 0.033 * 3 / 0.5 = 0.198; as the top end stays put, the
    // stay moves by 0.099 at that height.
    const double t = normeGv(x - Bs) / longueurPataras;
    // Near the deck t tends to zero and the quotient would grow without bound, hence the lower
    // limit.
    if (t > 0.001) Bs = Bs - n * (kAvanceePataras * normeGv(x - Q) / t);
  }
  double va = kVaInitialChute;
  // Without a chord there is no curve to test. va keeps its starting value, but the position and
  // depth below still come out as zero because they are multiplied by L.
  if (L > 0) {
    auto courbe = courbeChute(C, H2, va, r);
    // The search goes from the deepest curve to the flattest, so the first one clear of the
    // backstay is the deepest on this grid. The test on va ends the loop even when the stay cuts
    // the straight chord itself. Each step builds a new curve for its va.
    while (ligneCoupeCourbe(*courbe, Bs, K)) {
      va -= kPasVaChute;
      if (va < 0) break;
      courbe = courbeChute(C, H2, va, r);
    }
  }
  e.va = float(va);
  // Back to lengths, the form in which the sheet holds the position. With a chord of 10, r at 0.5
  // and va at 0.05, the position is 5 and the depth 0.5; va itself is returned as a fraction.
  e.position = float(r * L);
  e.creux = float(va * L);
  return e;
}

namespace {

// Draws the triangle in code, with the mast line for the rig version. The letters repeat the marks
// given to the edits when they are built, such as MLu or Lu, so a change to one calls for a change
// to the other.
QPixmap esquisseGv(bool p_surBateau) {
  QPixmap image(160, 220);
  // The pixels of a new QPixmap are undefined, so the fill has to come before any painting.
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  if (p_surBateau) p.drawLine(30, 210, 30, 10);  // the mast
  p.setPen(QPen(Qt::darkRed, 1));
  p.drawPolygon(QPolygon({QPoint(32, 15), QPoint(32, 190), QPoint(140, 190)}));
  p.drawText(QPointF(5, 100), p_surBateau ? QStringLiteral("MLu") : QStringLiteral("Lu"));
  p.drawText(QPointF(70, 205), p_surBateau ? QStringLiteral("MF") : QStringLiteral("Fo"));
  p.drawText(QPointF(90, 100), p_surBateau ? QStringLiteral("MLe") : QStringLiteral("Le"));
  return image;
}

}  // namespace

TFormGeometryGvKwo::TFormGeometryGvKwo(QWidget* p_parent, double p_dpiLogique)
    : TFormGeometryVoile(p_parent, p_dpiLogique, "FormGeometryGvKwo", "Mainsail information", 420, 700, "Mainsail") {
  // The radios checked during construction call UpdateLayout too early to have any effect, so the
  // call after this one makes the first real layout.
  construireControles();
  UpdateLayout();
}

// Panels are created and connected one by one and placed in the column only at the end. An edit
// built with a t_GvKwoOD field is tied to that field; one built without it needs its own line in
// both LireControles and EcrireControles.
void TFormGeometryGvKwo::construireControles() {
  JvScrollBoxMainsail = OngletMesures("JvScrollBoxMainsail", "Mainsail measurements");

  QWidget* contenu = ContenuMesures();
  // These casts are not checked: they rely on the content having a horizontal layout and the main
  // container a vertical one.
  auto* h = static_cast<QHBoxLayout*>(contenu->layout());
  auto* colonne = static_cast<QVBoxLayout*>(TBXAlignmentPanelMainContainer->layout());
  auto* images = new QVBoxLayout;
  ImageMainsailMeasurementBoat = new QLabel;
  ImageMainsailMeasurementBoat->setPixmap(esquisseGv(true));
  ImageMainsailMeasurementFloor = new QLabel;
  ImageMainsailMeasurementFloor->setPixmap(esquisseGv(false));
  ImageMainsailMeasurementBoat->hide();
  ImageMainsailMeasurementFloor->hide();
  images->addWidget(ImageMainsailMeasurementBoat);
  images->addWidget(ImageMainsailMeasurementFloor);
  images->addStretch(1);
  h->addLayout(images);
  JvScrollBoxMainsail->setWidget(contenu);

  QLabel* l = nullptr;

  ConstruireIdentifiant();

  TBXAlignmentPanelMeasurementType = PanneauGeometrie("TBXAlignmentPanelMeasurementType", "Measurement method:");
  RadioButtonBoatMeasurements = new QRadioButton(QStringLiteral("Rig measurements"));
  RadioButtonSailMeasurements = new QRadioButton(QStringLiteral("Sail measurements"));
  f_groupeMethode = new QButtonGroup(this);
  for (QRadioButton* r : {RadioButtonBoatMeasurements, RadioButtonSailMeasurements}) {
    f_groupeMethode->addButton(r);
    AjouterAuPanneau(TBXAlignmentPanelMeasurementType, r);
    // A switch in an exclusive group toggles two radios, one off and one on. Acting on the checked
    // one alone lays the window out once.
    connect(r, &QRadioButton::toggled, this, [this](bool p_coche) {
      if (p_coche) UpdateLayout();
    });
  }
  RadioButtonBoatMeasurements->setChecked(true);

  TBXAlignmentPanelEstimateMeasurement = PanneauGeometrie("TBXAlignmentPanelEstimateMeasurement");
  SpeedButtonEstimateMeasurement = new QPushButton(QStringLiteral("Estimate measurements"));
  SpeedButtonEstimateMeasurement->setToolTip(QStringLiteral("the measurements are estimated from P and E"));
  SpeedButtonEstimateMeasurementGVCorne = new QPushButton(QStringLiteral("EV Corne"));
  // The button is hidden here, but LaunchActionsModeAuto reaches the same handler directly with
  // the parameter 6.
  SpeedButtonEstimateMeasurementGVCorne->hide();
  RadioButtonModeIJPE = new QRadioButton(QStringLiteral("Quotation mode"));
  RadioButtonMeasurementMode = new QRadioButton(QStringLiteral("Measurement mode"));
  f_groupeMode = new QButtonGroup(this);
  f_groupeMode->addButton(RadioButtonModeIJPE);
  f_groupeMode->addButton(RadioButtonMeasurementMode);
  // Checked before the signals are connected below, so the default does not run
  // CheckBoxModeIJPEClick.
  RadioButtonMeasurementMode->setChecked(true);
  for (QWidget* w : std::initializer_list<QWidget*>{SpeedButtonEstimateMeasurement, SpeedButtonEstimateMeasurementGVCorne,
                                                    RadioButtonModeIJPE, RadioButtonMeasurementMode})
    AjouterAuPanneau(TBXAlignmentPanelEstimateMeasurement, w);
  connect(SpeedButtonEstimateMeasurement, &QPushButton::clicked, this, [this] { ButtonEstimateMeasurementClick(); });
  connect(SpeedButtonEstimateMeasurementGVCorne, &QPushButton::clicked, this,
          [this] { SpeedButtonEstimateMeasurementGVCorneClick(); });
  for (QRadioButton* r : {RadioButtonModeIJPE, RadioButtonMeasurementMode})
    connect(r, &QRadioButton::toggled, this, [this](bool p_coche) {
      if (p_coche) CheckBoxModeIJPEClick();
    });

  TBXAlignmentPanelBoatMeasurements1 = PanneauGeometrie("TBXAlignmentPanelBoatMeasurements1", "Luff, Leech, Foot & Head");
  // The list is hidden but still counts: EcrireControles sets it from the sheet, UpdateLayout
  // picks a panel by its index and LireControles stores the index. The order of the items
  // therefore has a meaning: 0 for margins, 1 for final lengths.
  ComboBoxMeasurementMethod = new QComboBox;
  ComboBoxMeasurementMethod->addItems({QStringLiteral("Head and clew margins"), QStringLiteral("Final luff and foot")});
  ComboBoxMeasurementMethod->setCurrentIndex(0);
  ComboBoxMeasurementMethod->hide();
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements1, ComboBoxMeasurementMethod);
  connect(ComboBoxMeasurementMethod, &QComboBox::currentIndexChanged, this, [this] { UpdateLayout(); });
  LabeledEditMaxLuff = LigneLegendee(TBXAlignmentPanelBoatMeasurements1, "LabeledEditMaxLuff", "Max-luff ()", "(MLu)");
  LabeledEditMaxFoot = LigneLegendee(TBXAlignmentPanelBoatMeasurements1, "LabeledEditMaxFoot", "Max-foot ()", "(MF)");
  // The row is made with an empty label, which is then swapped for a radio that serves as both
  // caption and choice. The label supplies the parent and the minimum width that keeps the column
  // aligned, so it can be deleted only after both have been read.
  LabeledEditMaxLeech = LigneEditGeometrie(TBXAlignmentPanelBoatMeasurements1, "LabeledEditMaxLeech", "", "(MLe)", &l);
  RadioButtonMaxLeech = new QRadioButton(QStringLiteral("Max leech ()"), l->parentWidget());
  // The layout hands back the label's item: it is ours to free.
  delete l->parentWidget()->layout()->replaceWidget(l, RadioButtonMaxLeech);
  RadioButtonMaxLeech->setMinimumWidth(l->minimumWidth());
  delete l;
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements1, new QLabel(QStringLiteral("or")));
  LabeledEditBoomAngle = LigneEditGeometrie(TBXAlignmentPanelBoatMeasurements1, "LabeledEditBoomAngle", "", nullptr, &l);
  RadioButtonBoomAngle = new QRadioButton(QStringLiteral("Boom angle ()"), l->parentWidget());
  delete l->parentWidget()->layout()->replaceWidget(l, RadioButtonBoomAngle);
  RadioButtonBoomAngle->setMinimumWidth(l->minimumWidth());
  delete l;
  // The group must stay exclusive: LireControles takes an unchecked max leech to mean that the
  // boom angle was given.
  f_groupeChute = new QButtonGroup(this);
  f_groupeChute->addButton(RadioButtonMaxLeech);
  f_groupeChute->addButton(RadioButtonBoomAngle);
  RadioButtonMaxLeech->setChecked(true);
  LabeledEditHead_b =
      LigneLegendee(TBXAlignmentPanelBoatMeasurements1, "LabeledEditHead_b", "Head ()", &t_GvKwoOD::f_B_HEAD);
  // This panel is hidden, though its edits are tied to the sheet. EstimerCreuxChute takes the
  // crane, the backstay distance and the masthead from the boat, not from these fields.
  TBXAlignmentPanelCraneAndBackstay = PanneauGeometrie("TBXAlignmentPanelCraneAndBackstay", "Backstay");
  LabeledEditCrane =
      LigneLegendee(TBXAlignmentPanelCraneAndBackstay, "LabeledEditCrane", "Crane ()", &t_GvKwoOD::f_B_CRANE, "(4)");
  LabeledEditTackToBackstay = LigneLegendee(TBXAlignmentPanelCraneAndBackstay, "LabeledEditTackToBackstay",
                                            "Tack to Backstay ()", &t_GvKwoOD::f_B_TACKBACKSTAY, "(5)");
  LabeledEditMaxLuffTopMast = LigneLegendee(TBXAlignmentPanelCraneAndBackstay, "LabeledEditMaxLuffTopMast",
                                            "P to Top mast ()", &t_GvKwoOD::f_B_MAXLUFFTOTOPMAST, "(6)");
  TBXAlignmentPanelCraneAndBackstay->hide();
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements1, TBXAlignmentPanelCraneAndBackstay);

  TBXAlignmentPanelBoatMeasurements2 = PanneauGeometrie("TBXAlignmentPanelBoatMeasurements2");
  LabeledEditFinalLuff = LigneLegendee(TBXAlignmentPanelBoatMeasurements2, "LabeledEditFinalLuff", "Final-luff ()");
  ButtonUseP = new QPushButton(QStringLiteral("<<  Use P"));
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements2, ButtonUseP);
  LabeledEditFinalFoot = LigneLegendee(TBXAlignmentPanelBoatMeasurements2, "LabeledEditFinalFoot", "Final-foot ()");
  ButtonUseE = new QPushButton(QStringLiteral("<<  Use E"));
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements2, ButtonUseE);
  connect(ButtonUseP, &QPushButton::clicked, this, [this] { ButtonUsePClick(); });
  connect(ButtonUseE, &QPushButton::clicked, this, [this] { ButtonUseEClick(); });

  TBXAlignmentPanelBoatMeasurements3 = PanneauGeometrie("TBXAlignmentPanelBoatMeasurements3", "Margins");
  LabeledEditHeadMargin = LigneLegendee(TBXAlignmentPanelBoatMeasurements3, "LabeledEditHeadMargin", "Head margin ()",
                                        "(HM)");
  LabeledEditClewMargin = LigneLegendee(TBXAlignmentPanelBoatMeasurements3, "LabeledEditClewMargin", "Clew margin ()",
                                        "(CM)");

  TBXAlignmentPanelBoatMeasurements4 =
      PanneauGeometrie("TBXAlignmentPanelBoatMeasurements4", "Advanced (parameters for rendering)");
  LabeledEditSheetingAngle = LigneLegendee(TBXAlignmentPanelBoatMeasurements4, "LabeledEditSheetingAngle",
                                           "Sheeting angle ()", {&t_GvKwoOD::f_B_SHEETINGANGLE, /*p_angle=*/true});
  AjouterAuPanneau(TBXAlignmentPanelBoatMeasurements4, new QLabel(QStringLiteral("Misc.")));
  LabeledEditSlidesOffset = LigneLegendee(TBXAlignmentPanelBoatMeasurements4, "LabeledEditSlidesOffset",
                                          "Luff slides offset ()", &t_GvKwoOD::f_B_SLIDESOFFSET);

  TBXAlignmentPanelSailMeasurements = PanneauGeometrie("TBXAlignmentPanelSailMeasurements", "Luff, Leech, Foot & Head");
  LabeledEditLuff =
      LigneLegendee(TBXAlignmentPanelSailMeasurements, "LabeledEditLuff", "Luff ()", &t_GvKwoOD::f_S_LUFF, "(Lu)");
  LabeledEditLeech =
      LigneLegendee(TBXAlignmentPanelSailMeasurements, "LabeledEditLeech", "Leech ()", &t_GvKwoOD::f_S_LEECH, "(Le)");
  LabeledEditFoot =
      LigneLegendee(TBXAlignmentPanelSailMeasurements, "LabeledEditFoot", "Foot ()", &t_GvKwoOD::f_S_FOOT, "(Fo)");
  LabeledEditHead =
      LigneLegendee(TBXAlignmentPanelSailMeasurements, "LabeledEditHead", "Head ()", &t_GvKwoOD::f_S_HEAD);

  TBXAlignmentPanelCustomLeechRoachMain = PanneauGeometrie("TBXAlignmentPanelCustomLeechRoachMain");
  TBXAlignmentPanelCustomLeechRoachTop = new QWidget;
  auto* haut = new QHBoxLayout(TBXAlignmentPanelCustomLeechRoachTop);
  haut->setContentsMargins(0, 0, 0, 0);
  haut->addWidget(new QLabel(QStringLiteral("Leech roach")));
  CheckBoxCustomLeechRoach = new QCheckBox(QStringLiteral("custom leech roach"));
  SpeedButtonEstimateLeechRoach = new QPushButton(QStringLiteral("Estimate max camber"));
  SpeedButtonEstimateLeechRoach->setToolTip(QStringLiteral(
      "The estimation is made considering an average profile camber of 11.5% in the upper part of the sail."));
  SpeedButtonEstimateLeechRoach->hide();
  haut->addWidget(CheckBoxCustomLeechRoach);
  haut->addWidget(SpeedButtonEstimateLeechRoach);
  AjouterAuPanneau(TBXAlignmentPanelCustomLeechRoachMain, TBXAlignmentPanelCustomLeechRoachTop);
  // Both edits come into being in this call, which hands them back through its first two
  // arguments.
  TBXAlignmentPanelCustomLeechRoach =
      PanneauCreuxChute(LabeledEditLeechRoachMaxCamberValue, LabeledEditLeechRoachMaxCamberPosition,
                        &t_GvKwoOD::f_BS_LEECHROACHCAMBER, &t_GvKwoOD::f_BS_LEECHROACHCAMBERPOS);
  AjouterAuPanneau(TBXAlignmentPanelCustomLeechRoachMain, TBXAlignmentPanelCustomLeechRoach);
  connect(CheckBoxCustomLeechRoach, &QCheckBox::toggled, this, [this] { CheckBoxCustomLeechRoachClick(); });
  connect(SpeedButtonEstimateLeechRoach, &QPushButton::clicked, this, [this] { SpeedButtonEstimateLeechRoachClick(); });

  TBXAlignmentPanelMRulesRequired = PanneauGeometrie("TBXAlignmentPanelMRulesRequired", "Measurement rules");
  CheckBoxMeasurementRules = new QCheckBox(QStringLiteral("This sail requires specific measurement rules"));
  AjouterAuPanneau(TBXAlignmentPanelMRulesRequired, CheckBoxMeasurementRules);
  connect(CheckBoxMeasurementRules, &QCheckBox::toggled, this, [this] { UpdateLayout(); });

  TBXAlignmentPanelMeasurementRules = PanneauGeometrie("TBXAlignmentPanelMeasurementRules", "Rules (for information)");
  ComboBoxJauge = new QComboBox;
  ComboBoxJauge->setEditable(true);
  ComboBoxJauge->addItems({"IRC", "IMS", "HN", "SRS", "Monotype", ""});
  // Starting blank lets GetDefaultValuesFromBoatPC see that no rule has been chosen and take the
  // boat's. It comes before the connection because the handler sets captions for girth edits that
  // are built further down.
  ComboBoxJauge->setCurrentText(QString());
  AjouterAuPanneau(TBXAlignmentPanelMeasurementRules, ComboBoxJauge);
  connect(ComboBoxJauge, &QComboBox::currentTextChanged, this, [this] { ComboBoxJaugeChange(); });
  // The table holds the address of each member pointer rather than its value, since the edits are
  // created only in the loop that reads it.
  const struct {
    QLineEdit** edit;
    const char* nom;
    const char* legende;
    t_champReel champ;
  } regles[] = {{&LabeledEditM_P, "LabeledEditM_P", "P (rule)", &t_GvKwoOD::f_M_P},
                {&LabeledEditM_E, "LabeledEditM_E", "E (rule)", &t_GvKwoOD::f_M_E},
                {&LabeledEditM_78, "LabeledEditM_78", "Top girth (7/8)", &t_GvKwoOD::f_M_78},
                {&LabeledEditM_34, "LabeledEditM_34", "Upper girth (3/4)", &t_GvKwoOD::f_M_34},
                {&LabeledEditM_12, "LabeledEditM_12", "Middle girth (1/2)", &t_GvKwoOD::f_M_12},
                {&LabeledEditM_14, "LabeledEditM_14", "Bottom girth (1/4)", &t_GvKwoOD::f_M_14}};
  for (const auto& r : regles) *r.edit = LigneLegendee(TBXAlignmentPanelMeasurementRules, r.nom, r.legende, r.champ);

  ConstruireCommentaires();
  LegendeParBouton(LabeledEditMaxLeech, RadioButtonMaxLeech);
  LegendeParBouton(LabeledEditBoomAngle, RadioButtonBoomAngle);
  ConstruireEspaceur();

  // This list fixes the order on screen, from top to bottom, whatever the order in which the
  // panels were created.
  for (QWidget* panneau :
       {TBXAlignmentPanelModeIJPE, TBXAlignmentPanelMeasurementType, TBXAlignmentPanelEstimateMeasurement,
        TBXAlignmentPanelBoatMeasurements1, TBXAlignmentPanelBoatMeasurements2, TBXAlignmentPanelBoatMeasurements3,
        TBXAlignmentPanelBoatMeasurements4, TBXAlignmentPanelSailMeasurements, TBXAlignmentPanelCustomLeechRoachMain,
        TBXAlignmentPanelMRulesRequired, TBXAlignmentPanelMeasurementRules, TBXAlignmentPanelComments,
        TBXAlignmentPanelSpacer})
    colonne->addWidget(panneau);

  // An edit tested in eventFilter must also be listed here, or its mouse and key events do not
  // reach the filter.
  for (QLineEdit* e : {LabeledEditMaxLeech, LabeledEditBoomAngle, LabeledEditMaxLuff, LabeledEditMaxFoot,
                       LabeledEditMeasurementID, LabeledEditFinalLuff, LabeledEditFinalFoot, LabeledEditLuff})
    e->installEventFilter(this);
}

// ---- Sheet and controls

t_GvKwoOD* TFormGeometryGvKwo::GetGvSheet() const { return dynamic_cast<t_GvKwoOD*>(f_geometry); }

// Gives null for a sheet of another kind. The static casts in LireControles and EcrireControles
// make no such test and rely on being handed a t_GvKwoOD.
t_PriseCotesChamps* TFormGeometryGvKwo::FeuilleDuGenre(t_PriseCotesOD* p_feuille) const {
  return dynamic_cast<t_GvKwoOD*>(p_feuille);
}

// Fills the sheet passed in rather than f_geometry, so the roach estimate can use it on a
// temporary draft.
void TFormGeometryGvKwo::FillGeometryObjWithInterface(t_GvKwoOD* p_geometry) {
  if (p_geometry) RemplirFeuille(*p_geometry);
}

void TFormGeometryGvKwo::LireControles(t_PriseCotesChamps& p_feuille) {
  auto* p = static_cast<t_GvKwoOD*>(&p_feuille);
  const t_unitesGeometrie& u = UnitesGeometrie();
  auto longueur = [&u](QLineEdit* e, float& v) { TexteVersLongueur(e->text().toStdString(), u, v); };
  auto angle = [&u](QLineEdit* e, float& v) { TexteVersAngle(e->text().toStdString(), u, v); };
  // The max luff and max foot have to be read before the margins, because the final-length branch
  // below subtracts from them.
  longueur(LabeledEditMaxLuff, p->f_B_MAXLUFF);
  longueur(LabeledEditMaxFoot, p->f_B_MAXFOOT);
  if (RadioButtonMaxLeech->isChecked()) {
    longueur(LabeledEditMaxLeech, p->f_B_MAXLEECH);
    // -1 marks the value that was not given. EcrireControles tests for a leech above zero and
    // EstimerCreuxChute for an angle of zero or more; if an old value stayed here, the window
    // would follow the leech and the estimate the angle.
    p->f_B_BOOMANGLE = -1;
  } else {
    p->f_B_MAXLEECH = -1;
    angle(LabeledEditBoomAngle, p->f_B_BOOMANGLE);
  }
  p->f_B_MeasurementMethod = ComboBoxMeasurementMethod->currentIndex();
  if (p->f_B_MeasurementMethod == 1) {
    // The sheet stores margins, not final lengths: a max luff of 10.3 and a final luff of 10.25
    // give 0.05. The last argument is the final luff implied by the present margin, so falling
    // back on it leaves that margin as it was.
    p->f_B_HEADMARGIN = p->f_B_MAXLUFF - LireLongueur(LabeledEditFinalLuff->text().toStdString(), u,
                                                      p->f_B_MAXLUFF - p->f_B_HEADMARGIN);
    p->f_B_CLEWMARGIN = p->f_B_MAXFOOT - LireLongueur(LabeledEditFinalFoot->text().toStdString(), u,
                                                      p->f_B_MAXFOOT - p->f_B_CLEWMARGIN);
  } else {
    longueur(LabeledEditHeadMargin, p->f_B_HEADMARGIN);
    longueur(LabeledEditClewMargin, p->f_B_CLEWMARGIN);
  }
  p->f_NomJauge = ComboBoxJauge->currentText().toStdString();
  p->f_ISMEASUREDSAIL = CheckBoxMeasurementRules->isChecked() ? 1 : 0;
}

void TFormGeometryGvKwo::EcrireControles(const t_PriseCotesChamps& p_feuille) {
  const auto* g = static_cast<const t_GvKwoOD*>(&p_feuille);
  const t_unitesGeometrie& u = UnitesGeometrie();
  auto longueur = [&u](QLineEdit* e, double v) { e->setText(QString::fromStdString(LongueurVersTexte(v, u))); };
  auto angle = [&u](QLineEdit* e, double v) { e->setText(QString::fromStdString(AngleVersTexte(v, u))); };
  longueur(LabeledEditMaxLuff, g->f_B_MAXLUFF);
  longueur(LabeledEditMaxFoot, g->f_B_MAXFOOT);
  // A positive leech decides the input, and the other edit shows the value computed from it: luff
  // 10.3, foot 3.2 and leech 10.7 give an angle of about 88.4 degrees.
  if (g->f_B_MAXLEECH > 0) {
    RadioButtonMaxLeech->setChecked(true);
    longueur(LabeledEditMaxLeech, g->f_B_MAXLEECH);
    angle(LabeledEditBoomAngle, angle_triangle_3_cotes_deg(g->f_B_MAXLUFF, g->f_B_MAXFOOT, g->f_B_MAXLEECH));
  } else {
    RadioButtonBoomAngle->setChecked(true);
    angle(LabeledEditBoomAngle, g->f_B_BOOMANGLE);
    longueur(LabeledEditMaxLeech, cote_triangle_2_cotes_angle_deg(g->f_B_MAXLUFF, g->f_B_MAXFOOT, g->f_B_BOOMANGLE));
  }
  // The clamp keeps an item selected when the stored method lies outside the list.
  ComboBoxMeasurementMethod->setCurrentIndex(std::clamp(g->f_B_MeasurementMethod, 0, 1));
  if (g->f_B_MeasurementMethod == 1) {
    longueur(LabeledEditFinalLuff, g->f_B_MAXLUFF - g->f_B_HEADMARGIN);
    longueur(LabeledEditFinalFoot, g->f_B_MAXFOOT - g->f_B_CLEWMARGIN);
    // The pair that the method does not use is emptied, so no values from an earlier sheet stay in
    // it.
    LabeledEditHeadMargin->clear();
    LabeledEditClewMargin->clear();
  } else {
    LabeledEditFinalLuff->clear();
    LabeledEditFinalFoot->clear();
    longueur(LabeledEditHeadMargin, g->f_B_HEADMARGIN);
    longueur(LabeledEditClewMargin, g->f_B_CLEWMARGIN);
  }
  ComboBoxJauge->setCurrentText(QString::fromStdString(g->f_NomJauge));
  // The combo box sends no signal when the new text equals the old one, so the girth captions are
  // refreshed by a direct call.
  ComboBoxJaugeChange();
  CheckBoxMeasurementRules->setChecked(g->f_ISMEASUREDSAIL == 1);
  // The tick has no field of its own and is deduced from the position of the depth. A roach stored
  // with its position at zero therefore opens unticked.
  CheckBoxCustomLeechRoach->setChecked(g->f_BS_LEECHROACHCAMBERPOS > 0.001f);
}

void TFormGeometryGvKwo::UpdateMaxLeechBoomAngle() {
  const t_unitesGeometrie& u = UnitesGeometrie();
  // Works from the texts and not from the sheet, so the derived edit follows the typing before
  // anything is stored.
  const float luff = LireLongueur(LabeledEditMaxLuff->text().toStdString(), u, -1);
  const float foot = LireLongueur(LabeledEditMaxFoot->text().toStdString(), u, -1);
  float leech = 0;
  if (RadioButtonBoomAngle->isChecked()) {
    const float angle = LireAngle(LabeledEditBoomAngle->text().toStdString(), u, 0);
    leech = cote_triangle_2_cotes_angle_deg(luff, foot, angle);
    LabeledEditMaxLeech->setText(QString::fromStdString(LongueurVersTexte(leech, u)));
  }
  if (RadioButtonMaxLeech->isChecked()) {
    const float l = LireLongueur(LabeledEditMaxLeech->text().toStdString(), u, leech);
    LabeledEditBoomAngle->setText(QString::fromStdString(AngleVersTexte(angle_triangle_3_cotes_deg(luff, foot, l), u)));
  }
}

// Each call returns a new mainsail sheet that belongs to the caller.
std::unique_ptr<t_PriseCotesOD> TFormGeometryGvKwo::NouveauBrouillon() const { return std::make_unique<t_GvKwoOD>(); }

// ---- Estimates

void TFormGeometryGvKwo::EstimateMeasurementsFromPE() {
  if (!f_PCBoat) return;
  const t_unitesGeometrie& u = UnitesGeometrie();
  const double P = f_PCBoat->f_P, E = f_PCBoat->f_E;
  LabeledEditLuff->setText(QString::fromStdString(LongueurVersTexte(P, u)));
  LabeledEditFoot->setText(QString::fromStdString(LongueurVersTexte(E, u)));
  // P and E are taken as the two sides of a right angle: 12 and 5 give a leech of 13, and the head
  // below is one hundredth of P, 0.12. The edits filled are those of the sail measurements; the
  // rig edits keep their values.
  LabeledEditLeech->setText(QString::fromStdString(LongueurVersTexte(std::sqrt(P * P + E * E), u)));
  LabeledEditHead->setText(QString::fromStdString(LongueurVersTexte(0.01 * P, u)));
  // If the box was ticked and the interface is connected, this also runs
  // CheckBoxCustomLeechRoachClick, which resets the depth and its position.
  CheckBoxCustomLeechRoach->setChecked(false);
}

void TFormGeometryGvKwo::EstimateMeasurementsGVCorne() {
  if (!f_PCBoat) return;
  // Must come first, because it also writes a head of one hundredth of P. The next line replaces
  // that with a third of E, so 4.5 gives 1.5.
  EstimateMeasurementsFromPE();
  LabeledEditHead->setText(QString::fromStdString(LongueurVersTexte(double(f_PCBoat->f_E) / 3, UnitesGeometrie())));
}

void TFormGeometryGvKwo::ButtonEstimateMeasurementClick() {
  if (!f_PCBoat) return;
  EstimateMeasurementsFromPE();
  // This triggers CheckBoxModeIJPEClick, which finds quotation mode checked and shows no message.
  RadioButtonModeIJPE->setChecked(true);
  RadioButtonMeasurementMode->setChecked(false);
}

void TFormGeometryGvKwo::SpeedButtonEstimateMeasurementGVCorneClick() {
  if (!f_PCBoat) return;
  EstimateMeasurementsGVCorne();
  RadioButtonModeIJPE->setChecked(true);
  RadioButtonMeasurementMode->setChecked(false);
}

void TFormGeometryGvKwo::CheckBoxModeIJPEClick() {
  // The reminder is for leaving quotation mode. The first test keeps it quiet while the interface
  // is not connected, when code rather than the user may be setting the radios.
  if (f_interfaceConnected && !RadioButtonModeIJPE->isChecked()) ShowMessage(kTexteRappelEstimations);
}

void TFormGeometryGvKwo::CheckBoxCustomLeechRoachClick() {
  // While the interface is not connected, a tick set by code leaves the depth and position as they
  // are.
  if (!f_interfaceConnected) return;
  UpdateLayout();
  // The depth is cleared whichever way the box goes. The position of -1.0 stands for no custom
  // roach, as EcrireControles ticks the box only above 0.001.
  LabeledEditLeechRoachMaxCamberValue->setText(QStringLiteral("0.000"));
  LabeledEditLeechRoachMaxCamberPosition->setText(CheckBoxCustomLeechRoach->isChecked() ? QStringLiteral("0.000")
                                                                                        : QStringLiteral("-1.0"));
}

void TFormGeometryGvKwo::SpeedButtonEstimateLeechRoachClick() {
  if (!f_PCBoat) return;
  // The estimate uses a draft of what is on screen now. A position already typed comes back the
  // same apart from rounding, since it is divided by the chord and multiplied again, while the
  // depth is replaced.
  t_GvKwoOD brouillon;
  FillGeometryObjWithInterface(&brouillon);
  const t_estimationCreuxChute e = EstimerCreuxChute(brouillon, *f_PCBoat);
  const t_unitesGeometrie& u = UnitesGeometrie();
  LabeledEditLeechRoachMaxCamberPosition->setText(QString::fromStdString(LongueurVersTexte(e.position, u)));
  LabeledEditLeechRoachMaxCamberValue->setText(QString::fromStdString(LongueurVersTexte(e.creux, u)));
}

void TFormGeometryGvKwo::ButtonUsePClick() {
  if (f_PCBoat) LabeledEditFinalLuff->setText(QString::fromStdString(LongueurVersTexte(f_PCBoat->f_P, UnitesGeometrie())));
}

void TFormGeometryGvKwo::ButtonUseEClick() {
  if (f_PCBoat) LabeledEditFinalFoot->setText(QString::fromStdString(LongueurVersTexte(f_PCBoat->f_E, UnitesGeometrie())));
}

void TFormGeometryGvKwo::LaunchActionsModeAuto(int32_t p_param) {
  // The estimates fill the sail-measurement edits, so that method has to be showing. A radio that
  // is already checked sends no toggled signal, hence the direct call to UpdateLayout in that
  // case.
  if (RadioButtonSailMeasurements->isChecked()) UpdateLayout();
  else RadioButtonSailMeasurements->setChecked(true);
  // The parameter 6 selects the estimate with a head of a third of E; other values give the plain
  // one. Without a boat, neither fills in anything.
  if (p_param == 6) SpeedButtonEstimateMeasurementGVCorneClick();
  else ButtonEstimateMeasurementClick();
}

void TFormGeometryGvKwo::GetDefaultValuesFromBoatPC(t_BoatGenOD* p_BoatPC) {
  if (!p_BoatPC) return;
  const t_unitesGeometrie& u = UnitesGeometrie();
  // Read in the display unit, so that a typed imperial value is kept.
  const auto defaut = [&u](QLineEdit* e, float p_valeur) {
    float v = 0;
    // A text that cannot be read, or a length not above 0.01, counts as missing and takes the
    // boat's value; a length already entered stays.
    if (!TexteVersLongueur(e->text().toStdString(), u, v) || !(v > 0.01f))
      e->setText(QString::fromStdString(LongueurVersTexte(p_valeur, u)));
  };
  defaut(LabeledEditMaxLuff, p_BoatPC->f_P);
  defaut(LabeledEditMaxFoot, p_BoatPC->f_E);
  // The boat's rule is taken only when none has been entered, so a rule from the sheet or the user
  // stays.
  if (ComboBoxJauge->currentText().isEmpty()) {
    ComboBoxJauge->setCurrentText(QString::fromStdString(p_BoatPC->f_jauge));
    ComboBoxJaugeChange();
  }
}

void TFormGeometryGvKwo::InitFromInfosTrmParamValues(const TStringList& p_noms, const TStringList& p_valeurs,
                                                     const t_listeTypeMesure& p_types,
                                                     const t_listeUniteMesure& p_unites) {
  const struct {
    QLineEdit* edit;
    const char* noms[4];
  } entrees[] = {{LabeledEditFoot, {"Bordure", "bordure", "Foot", "foot"}},
                 {LabeledEditLuff, {"Guindant", "guindant", "Luff", "luff"}},
                 {LabeledEditLeech, {"Chute", "chute", "Leech", "leech"}}};
  // Each length is looked up under four spellings, French and English, and a return of zero counts
  // as found. If the lookup fails or gives 0.001 or less, the edit keeps its text.
  for (const auto& e : entrees) {
    float v = 0;
    if (GetInfosTrmParamValue(v, e.noms[0], e.noms[1], e.noms[2], e.noms[3], p_noms, p_valeurs, p_types, p_unites) == 0 &&
        v > 0.001f)
      e.edit->setText(QString::fromStdString(LongueurVersTexte(v, UnitesGeometrie())));
  }
}

// ---- Captions, hints, layout

void TFormGeometryGvKwo::ComboBoxJaugeChange() {
  const std::string regle = ComboBoxJauge->currentText().toStdString();
  const char* const* legendes = nullptr;
  static const char* const kIrc[] = {"MUW (7/8)", "MTW (3/4)", "MHW (1/2)", "MLW (1/4)"};
  static const char* const kIms[] = {"MGT (7/8)", "MGU (3/4)", "MGM (1/2)", "MGL (1/4)"};
  static const char* const kAutres[] = {"Top girth (7/8)", "Upper girth (3/4)", "Middle girth (1/2)",
                                        "Bottom girth (1/4)"};
  // The match is exact, so "irc" in lower case gets the general captions, as do the other rules in
  // the list. The three tables and the edits below share one order, from 7/8 down to 1/4, and must
  // keep it.
  legendes = regle == "IRC" ? kIrc : regle == "IMS" ? kIms : kAutres;
  QLineEdit* edits[] = {LabeledEditM_78, LabeledEditM_34, LabeledEditM_12, LabeledEditM_14};
  for (int k = 0; k < 4; ++k)
    if (QLabel* l = f_legendes[edits[k]]) l->setText(QString::fromUtf8(legendes[k]));
}

void TFormGeometryGvKwo::UpdateUnitCaptions() {
  const std::string s = SymboleLongueur(UnitesGeometrie());
  // These captions are created with empty brackets for the unit. A new length edit made that way
  // has to be added to this list.
  LegendesUnite({LabeledEditMaxLuff, LabeledEditMaxFoot, LabeledEditHead_b, LabeledEditFinalLuff, LabeledEditFinalFoot,
                 LabeledEditHeadMargin, LabeledEditClewMargin, LabeledEditSlidesOffset, LabeledEditCrane,
                 LabeledEditTackToBackstay, LabeledEditLuff, LabeledEditLeech, LabeledEditHead, LabeledEditFoot,
                 LabeledEditLeechRoachMaxCamberValue, LabeledEditLeechRoachMaxCamberPosition},
                s);
  LegendesUnite({{LabeledEditMaxLuffTopMast, "Max luff to Top mast ("}}, s);
  AppliquerLegendesUniteBoutons({{RadioButtonMaxLeech, "Max leech ("}}, s);
  // Angles are captioned in degrees whatever the length unit. The two bytes are the UTF-8 form of
  // the degree sign, which is why the text goes through fromUtf8.
  RadioButtonBoomAngle->setText(QString::fromUtf8("Boom angle (\xC2\xB0)"));
  f_legendes[LabeledEditSheetingAngle]->setText(QString::fromUtf8("Sheeting angle (\xC2\xB0)"));
}

void TFormGeometryGvKwo::ApplyHints() {
  const std::pair<QWidget*, const char*> cles[] = {
      {LabeledEditMaxLuff, "#Main_BM_MaxLuff"},
      {LabeledEditMaxFoot, "#Main_BM_MaxFoot"},
      {LabeledEditMaxLeech, "#Main_BM_MaxLeech"},
      {LabeledEditBoomAngle, "#Main_BM_BoomAngle"},
      {LabeledEditHead_b, "#Main_BM_HeadLength"},
      {LabeledEditFinalLuff, "#Main_BM_FinalLuff"},
      {LabeledEditFinalFoot, "#Main_BM_FinalFoot"},
      {LabeledEditHeadMargin, "#Main_BM_HeadMargin"},
      {LabeledEditClewMargin, "#Main_BM_ClewMargin"},
      {LabeledEditSlidesOffset, "#Main_BM_SlidesOffset"},
      {LabeledEditSheetingAngle, "#Main_BM_SheetingAngle"},
      {LabeledEditLuff, "#Main_SM_Luff"},
      {LabeledEditFoot, "#Main_SM_Foot"},
      {LabeledEditLeech, "#Main_SM_Leech"},
      {LabeledEditHead, "#Main_SM_HeadLength"},
      {CheckBoxCustomLeechRoach, "#Main_CustomLeechRoach"},
      {SpeedButtonEstimateLeechRoach, "#Main_EstimateLeechRoach"},
      {LabeledEditLeechRoachMaxCamberValue, "#Main_LeechRoachMaxCamberValue"},
      {LabeledEditLeechRoachMaxCamberPosition, "#Main_LeechRoachMaxCamberPosition"},
      {CheckBoxMeasurementRules, "#Main_MeasurementRules"},
      {ComboBoxJauge, "#Main_MeasurementRulesType"},
      {LabeledEditM_P, "#Main_MeasurementRules_P"},
      {LabeledEditM_E, "#Main_MeasurementRules_E"},
      {LabeledEditM_14, "#Main_MeasurementRules_Girth_25"},
      {LabeledEditM_12, "#Main_MeasurementRules_Girth_50"},
      {LabeledEditM_34, "#Main_MeasurementRules_Girth_75"},
      {LabeledEditM_78, "#Main_MeasurementRules_Girth_875"},
      {MemoComment, "#Main_Comment"},
  };
  for (const auto& [controle, cle] : cles) SetHintFromKey(controle, cle);
}

void TFormGeometryGvKwo::UpdateLayout() {
  if (!TBXAlignmentPanelSpacer) return;  // still being built
  const bool rig = RadioButtonBoatMeasurements->isChecked();
  const bool voile = RadioButtonSailMeasurements->isChecked();
  const int methode = ComboBoxMeasurementMethod->currentIndex();
  for (QWidget* p : {TBXAlignmentPanelBoatMeasurements1, TBXAlignmentPanelBoatMeasurements2,
                     TBXAlignmentPanelBoatMeasurements3, TBXAlignmentPanelBoatMeasurements4})
    p->setEnabled(rig);
  TBXAlignmentPanelSailMeasurements->setEnabled(voile);
  TBXAlignmentPanelBoatMeasurements1->setVisible(rig);
  TBXAlignmentPanelBoatMeasurements4->setVisible(rig);
  // Final lengths and margins are two forms of the same data, so one of the two panels shows at a
  // time, chosen by the method, and neither shows with sail measurements.
  TBXAlignmentPanelBoatMeasurements2->setVisible(rig && methode == 1);
  TBXAlignmentPanelBoatMeasurements3->setVisible(rig && methode == 0);
  TBXAlignmentPanelSailMeasurements->setVisible(voile);
  TBXAlignmentPanelCustomLeechRoachMain->setVisible(true);
  TBXAlignmentPanelMeasurementRules->setVisible(CheckBoxMeasurementRules->isChecked());
  TBXAlignmentPanelCustomLeechRoach->setVisible(CheckBoxCustomLeechRoach->isChecked());
  SpeedButtonEstimateLeechRoach->setVisible(CheckBoxCustomLeechRoach->isChecked());
  // The estimates write to the sail edits, so their panel goes with the sail measurements.
  TBXAlignmentPanelEstimateMeasurement->setVisible(voile);
  RadioButtonModeIJPE->setVisible(voile);
  RadioButtonMeasurementMode->setVisible(voile);
  SpeedButtonEstimateLeechRoach->setVisible(!voile);
  DisplayTipMeasurements();
  initSize(height());
}

void TFormGeometryGvKwo::DisplayTipMeasurements() {
  const bool rig = RadioButtonBoatMeasurements->isChecked();
  ImageMainsailMeasurementBoat->setVisible(rig);
  ImageMainsailMeasurementFloor->setVisible(!rig);
}

// ---- Sample values

void TFormGeometryGvKwo::LabeledEditMaxLuffMouseDown(int p_modifiers) {
  if (!DemandeValeursExemple(p_modifiers)) return;
  // The sample values agree with each other: 10.3 - 0.05 is 10.25 and 3.2 - 0.05 is 3.15, so
  // margins and final lengths describe the same sail.
  RemplirValeursExemple({{LabeledEditMaxLuff, "10.3"},
                         {LabeledEditMaxFoot, "3.2"},
                         {LabeledEditBoomAngle, "88.0"}});
  // The sample gives an angle and no max leech, so the angle has to become the input. The leech is
  // worked out at the next key release in one of the edits that eventFilter tests for it.
  RadioButtonBoomAngle->setChecked(true);
  RemplirValeursExemple({{LabeledEditHead_b, "0.2"},
                         {LabeledEditFinalLuff, "10.25"},
                         {LabeledEditFinalFoot, "3.15"},
                         {LabeledEditClewMargin, "0.05"},
                         {LabeledEditHeadMargin, "0.05"},
                         {LabeledEditSlidesOffset, "0.0"},
                         {LabeledEditCrane, "0.2"},
                         {LabeledEditTackToBackstay, "4.0"},
                         {LabeledEditMaxLuffTopMast, "0.3"},
                         {LabeledEditSheetingAngle, "0.0"},
                         {LabeledEditLeechRoachMaxCamberValue, "0.3"},
                         {LabeledEditLeechRoachMaxCamberPosition, "7.1"}});
}

void TFormGeometryGvKwo::LabeledEditLuffMouseDown(int p_modifiers) {
  if (!DemandeValeursExemple(p_modifiers)) return;
  // Nearly the same triangle as the rig sample, whose 88 degrees give a leech of 10.68 against
  // 10.7 here.
  RemplirValeursExemple({{LabeledEditLuff, "10.3"},
                         {LabeledEditFoot, "3.2"},
                         {LabeledEditLeech, "10.7"},
                         {LabeledEditHead, "0.2"},
                         {LabeledEditLeechRoachMaxCamberValue, "0.3"},
                         {LabeledEditLeechRoachMaxCamberPosition, "7.1"}});
}

bool TFormGeometryGvKwo::eventFilter(QObject* p_objet, QEvent* p_event) {
  const QEvent::Type type = p_event->type();
  if (type == QEvent::MouseButtonPress) {
    const int modificateurs = int(static_cast<QMouseEvent*>(p_event)->modifiers());
    // The radio is checked on the press, before any typing, so the edit being entered becomes the
    // input. Otherwise UpdateMaxLeechBoomAngle would overwrite the typed text with a derived
    // value.
    if (p_objet == LabeledEditMaxLeech) RadioButtonMaxLeech->setChecked(true);
    else if (p_objet == LabeledEditBoomAngle) RadioButtonBoomAngle->setChecked(true);
    else if (p_objet == LabeledEditLuff) LabeledEditLuffMouseDown(modificateurs);
    else if (p_objet == LabeledEditMaxLuff || p_objet == LabeledEditMeasurementID || p_objet == LabeledEditFinalLuff ||
             p_objet == LabeledEditFinalFoot)
      LabeledEditMaxLuffMouseDown(modificateurs);
  } else if (type == QEvent::KeyPress) {
    // Does the same for an edit reached from the keyboard, where no mouse press comes first.
    if (p_objet == LabeledEditMaxLeech) RadioButtonMaxLeech->setChecked(true);
    else if (p_objet == LabeledEditBoomAngle) RadioButtonBoomAngle->setChecked(true);
  } else if (type == QEvent::KeyRelease) {
    // The other value is derived on release because the edit has not yet taken the character when
    // the filter sees the press.
    if (p_objet == LabeledEditMaxLeech || p_objet == LabeledEditBoomAngle || p_objet == LabeledEditMaxLuff ||
        p_objet == LabeledEditMaxFoot || p_objet == LabeledEditMeasurementID || p_objet == LabeledEditFinalLuff ||
        p_objet == LabeledEditFinalFoot)
      UpdateMaxLeechBoomAngle();
  }
  // The events are passed on to the base class, so the edits still receive the clicks and keys
  // observed above unless it holds them back.
  return TFormGeometryVoile::eventFilter(p_objet, p_event);
}
