/*
 * Builds and runs the spinnaker measurement tab: it lays out the fields, moves their values to and
 * from a t_SpiKwoOD sheet, and can fill them from boat defaults, imported parameters or standard
 * formulas. Fields bound while the controls are built need no further code here, whereas the area
 * and the choice between SMG and area go through LireControles and EcrireControles. Values cross
 * the line edits as text in the current display units, so each path fetches UnitesGeometrie()
 * before converting. Mouse events pass through eventFilter, which selects the matching radio
 * button, offers sample values or switches the help picture.
 */
#include "measure/window/UnitFormGeometrySpiKwo.h"

#include <algorithm>
#include <cmath>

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

#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitSpiKwoOD.h"
#include "measure/window/sail_window_helpers.h"
#include "platform/text_basics.h"

namespace {

// The tip picture a control of the measurement panel calls for.
constexpr int kTagSpiAutre = 1, kTagSpiFormules = 2, kTagSpiPole = 3;
// Dynamic property holding one of the tags above. construireControles writes it and CompMouseEnter
// reads it, so both must use this same key.
const char* const kProprieteTagSpi = "tagSpi";
// A boat default replaces a typed value at or below this (metres).
constexpr float kValeurSpiMin = 0.01f;

QString texteSpi(const std::string& p_texte) { return QString::fromStdString(p_texte); }
std::string lireSpi(const QLineEdit* e) { return e->text().toStdString(); }

// Placeholder pictures until the artwork exists.
QPixmap esquisseSpi(const QString& p_texte) {
  // The frame below is drawn at 169 by 119 because a one-pixel pen paints a rectangle one pixel
  // wider and higher than its size; 170 by 120 would lose its right and bottom edges.
  QPixmap image(170, 120);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(QPen(Qt::darkBlue, 1));
  p.drawRect(0, 0, 169, 119);
  p.drawText(QRect(4, 4, 162, 112), Qt::AlignCenter | Qt::TextWordWrap, p_texte);
  return image;
}

}  // namespace

// Works in whatever length unit the inputs share, and the area comes out in that unit squared. For
// p_I = 12 and p_J = 4, SL = 0.95 × sqrt(160) ≈ 12.02, SF = SMG = 7.2 and surface = 0.95 × 12 ×
// 7.2 = 82.08. The formula picture built in construireControles repeats these factors as text, so
// change both together.
t_mesuresStandardSpi MesuresStandardSpi(float p_I, float p_J) {
  t_mesuresStandardSpi m;
  m.SL = 0.95f * std::sqrt(p_I * p_I + p_J * p_J);
  m.SF = 1.8f * p_J;
  m.SMG = m.SF;
  m.surface = 0.95f * p_I * m.SF;
  return m;
}

TFormGeometrySpiKwo::TFormGeometrySpiKwo(QWidget* p_parent, double p_dpiLogique)
    : TFormGeometryVoile(p_parent, p_dpiLogique, "FormGeometrySpiKwo", "Spi measurement", 420, 700, "Spi") {
  // The controls must exist before any other method runs, since the handlers and conversions use
  // the field pointers without checking them.
  construireControles();
  initSize(height());
}

// Order matters here: a control has to be created before it is bound, tagged or given the event
// filter, which is why the tagging and filter loops come last.
void TFormGeometrySpiKwo::construireControles() {
  JvScrollBox1 = OngletMesures("JvScrollBox1", "Spinnaker measurements");

  // The two static_casts that follow are unchecked: the content widget must carry a QHBoxLayout
  // and the main container a QVBoxLayout, or the pointers are invalid.
  QWidget* contenu = ContenuMesures();
  auto* h = static_cast<QHBoxLayout*>(contenu->layout());
  auto* colonne = static_cast<QVBoxLayout*>(TBXAlignmentPanelMainContainer->layout());
  auto* images = new QVBoxLayout;
  ImageSpiMeasurementBoat = new QLabel;
  ImageSpiMeasurementBoat->setObjectName(QStringLiteral("ImageSpiMeasurementBoat"));
  ImageSpiMeasurementBoat->setPixmap(esquisseSpi(QStringLiteral("Pole length, height and angle")));
  Image32SpiMeasurementFormulas = new QLabel;
  Image32SpiMeasurementFormulas->setObjectName(QStringLiteral("Image32SpiMeasurementFormulas"));
  Image32SpiMeasurementFormulas->setPixmap(
      esquisseSpi(QStringLiteral("SL = 0.95 sqrt(I\xC2\xB2 + J\xC2\xB2)\nSF = SMG = 1.8 J\nArea = 0.95 I SF")));
  // Both pictures start hidden; CompMouseEnter shows one when the mouse enters a control whose tag
  // calls for it.
  ImageSpiMeasurementBoat->hide();
  Image32SpiMeasurementFormulas->hide();
  images->addWidget(ImageSpiMeasurementBoat);
  images->addWidget(Image32SpiMeasurementFormulas);
  images->addStretch(1);
  h->addLayout(images);
  JvScrollBox1->setWidget(contenu);

  ConstruireCommentaires();

  TBXAlignmentPanel4 = PanneauGeometrie("TBXAlignmentPanel4", "Boat geometry");
  LabeledEditISpi = LigneLegendee(TBXAlignmentPanel4, "LabeledEditISpi", "I ()", &t_SpiKwoOD::f_SpiKwo_I, "(1)");
  LabeledEditJSpi = LigneLegendee(TBXAlignmentPanel4, "LabeledEditJSpi", "J ()", &t_SpiKwoOD::f_SpiKwo_J, "(2)");
  // The doubled ampersand shows as a single one; Qt would take a lone one as a keyboard shortcut
  // marker.
  ButtonCalculateStandardMeasurements = new QPushButton(QStringLiteral("Calculate standard measurements from I && J"));
  AjouterAuPanneau(TBXAlignmentPanel4, ButtonCalculateStandardMeasurements);
  connect(ButtonCalculateStandardMeasurements, &QPushButton::clicked, this,
          [this] { ButtonCalculateStandardMeasurementsClick(); });
  AjouterAuPanneau(TBXAlignmentPanel4, new QLabel(QStringLiteral("Sail measurements")));
  LabeledEditSL = LigneLegendee(TBXAlignmentPanel4, "LabeledEditSL", "SL (Luff) ()", &t_SpiKwoOD::f_SpiKwo_SL);
  LabeledEditSF = LigneLegendee(TBXAlignmentPanel4, "LabeledEditSF", "SF (Foot) ()", &t_SpiKwoOD::f_SpiKwo_SF);
  TBXAlignmentPanelClewDef = PanneauGeometrie("TBXAlignmentPanelClewDef");
  f_groupeTaille = new QButtonGroup(this);
  // Takes the two pointers by reference because it creates the widgets and stores them in the
  // class fields. Adding the radio button to f_groupeTaille makes the choice exclusive, even
  // though each button sits in its own row widget.
  auto ligneRadio = [this](QRadioButton*& pv_radio, const char* p_texte, QLineEdit*& pv_edit, const char* p_nom) {
    pv_radio = new QRadioButton(QString::fromUtf8(p_texte));
    pv_radio->setMinimumWidth(170);
    f_groupeTaille->addButton(pv_radio);
    pv_edit = new QLineEdit;
    pv_edit->setObjectName(QString::fromUtf8(p_nom));
    pv_edit->setFixedWidth(100);
    auto* rangee = new QWidget;
    auto* hr = new QHBoxLayout(rangee);
    hr->setContentsMargins(0, 0, 0, 0);
    hr->addWidget(pv_radio);
    hr->addWidget(pv_edit);
    hr->addStretch(1);
    AjouterAuPanneau(TBXAlignmentPanelClewDef, rangee);
  };
  ligneRadio(RadioButtonSMG, "SMG ()", EditSMG, "EditSMG");
  // Only the SMG edit is bound to a sheet field. EditSurface holds an area, not a length, and is
  // converted by hand in LireControles and EcrireControles.
  Lier(EditSMG, &t_SpiKwoOD::f_SpiKwo_SMG);
  ligneRadio(RadioButtonSurface, "Surface ()", EditSurface, "EditSurface");
  // Matches size parameter 0, so a new window starts with SMG as the chosen size.
  RadioButtonSMG->setChecked(true);
  AjouterAuPanneau(TBXAlignmentPanel4, TBXAlignmentPanelClewDef);
  LabeledEditHeadMargin =
      LigneLegendee(TBXAlignmentPanel4, "LabeledEditHeadMargin", "Head margin ()", &t_SpiKwoOD::f_SpiKwo_HeadMargin);
  LabeledEditTackMargin =
      LigneLegendee(TBXAlignmentPanel4, "LabeledEditTackMargin", "Tack margin ()", &t_SpiKwoOD::f_SpiKwo_TackMargin);
  AjouterAuPanneau(TBXAlignmentPanel4, new QLabel(QStringLiteral("Additional measurements (parameters for rendering)")));
  LabeledEditPoleLength =
      LigneLegendee(TBXAlignmentPanel4, "LabeledEditPoleLength", "Pole length ()", &t_SpiKwoOD::f_SpiKwo_PoleLength);
  LabeledEditPoleHeight = LigneLegendee(TBXAlignmentPanel4, "LabeledEditPoleHeight", "Avg. pole height ()",
                                        &t_SpiKwoOD::f_SpiKwo_PoleHeight);
  LabeledEditPoleAngle = LigneLegendee(TBXAlignmentPanel4, "LabeledEditPoleAngle", "Avg. pole angle ()",
                                       {&t_SpiKwoOD::f_SpiKwo_PoleAngle, /*p_angle=*/true});

  ConstruireIdentifiant("Measurement ID");

  LegendeParBouton(EditSMG, RadioButtonSMG);
  LegendeParBouton(EditSurface, RadioButtonSurface);
  ConstruireEspaceur();
  // Top to bottom order of the column. TBXAlignmentPanelClewDef is absent because it already sits
  // inside TBXAlignmentPanel4.
  for (QWidget* panneau : {TBXAlignmentPanelModeIJPE, TBXAlignmentPanel4, TBXAlignmentPanelComments,
                           TBXAlignmentPanelSpacer})
    colonne->addWidget(panneau);

  // Every descendant first gets the neutral tag, then the formula button and the pole fields get
  // their own. Reversing these steps would overwrite the specific tags, and the pictures would no
  // longer appear.
  for (QWidget* w : TBXAlignmentPanel4->findChildren<QWidget*>()) w->setProperty(kProprieteTagSpi, kTagSpiAutre);
  TBXAlignmentPanel4->setProperty(kProprieteTagSpi, kTagSpiAutre);
  ButtonCalculateStandardMeasurements->setProperty(kProprieteTagSpi, kTagSpiFormules);
  for (QLineEdit* e : {LabeledEditPoleLength, LabeledEditPoleHeight, LabeledEditPoleAngle})
    e->setProperty(kProprieteTagSpi, kTagSpiPole);
  // eventFilter only hears from the widgets listed here. A control that needs a new mouse reaction
  // must be added to this list as well as handled there.
  for (QWidget* w : std::initializer_list<QWidget*>{TBXAlignmentPanel4, LabeledEditPoleLength, LabeledEditPoleHeight,
                                                    LabeledEditPoleAngle, ButtonCalculateStandardMeasurements,
                                                    EditSMG, EditSurface, LabeledEditISpi})
    w->installEventFilter(this);
}

// ---- Sheet and controls

t_SpiKwoOD* TFormGeometrySpiKwo::GetSpiSheet() const { return dynamic_cast<t_SpiKwoOD*>(f_geometry); }

// Gives null when the sheet is of another kind, so the result has to be tested before use.
t_PriseCotesChamps* TFormGeometrySpiKwo::FeuilleDuGenre(t_PriseCotesOD* p_feuille) const {
  return dynamic_cast<t_SpiKwoOD*>(p_feuille);
}

void TFormGeometrySpiKwo::FillGeometryObjWithInterface(t_SpiKwoOD* p_geometry) {
  if (p_geometry) RemplirFeuille(*p_geometry);
}

// The cast is unchecked, so the caller must pass a t_SpiKwoOD. The bound line edits are not read
// here, only the area and the size choice.
void TFormGeometrySpiKwo::LireControles(t_PriseCotesChamps& p_feuille) {
  auto& p = static_cast<t_SpiKwoOD&>(p_feuille);
  TexteVersSurface(lireSpi(EditSurface), UnitesGeometrie(), p.f_SpiKwo_Surface);
  // 0 means the sail is sized by SMG, 1 by its area; EcrireControles uses the same coding.
  p.f_SpiKwo_SizeParameter = RadioButtonSMG->isChecked() ? 0 : 1;
}

// Counterpart of LireControles. A size parameter other than 0 or 1 selects neither button, and
// this goes through the group helper because an exclusive QButtonGroup does not let its checked
// button be cleared with setChecked(false).
void TFormGeometrySpiKwo::EcrireControles(const t_PriseCotesChamps& p_feuille) {
  const auto& g = static_cast<const t_SpiKwoOD&>(p_feuille);
  EditSurface->setText(texteSpi(SurfaceVersTexte(g.f_SpiKwo_Surface, UnitesGeometrie())));
  if (g.f_SpiKwo_SizeParameter == 0) RadioButtonSMG->setChecked(true);
  else if (g.f_SpiKwo_SizeParameter == 1) RadioButtonSurface->setChecked(true);
  else DecocherGroupe(f_groupeTaille);
}

// The draft has to be a t_SpiKwoOD, the type that LireControles and EcrireControles cast to
// without a check.
std::unique_ptr<t_PriseCotesOD> TFormGeometrySpiKwo::NouveauBrouillon() const { return std::make_unique<t_SpiKwoOD>(); }

// Fills only the fields that hold no usable value, so measurements already typed survive. A null
// boat changes nothing.
void TFormGeometrySpiKwo::GetDefaultValuesFromBoatPC(t_BoatGenOD* p_BoatPC) {
  if (!p_BoatPC) return;
  const t_unitesGeometrie& u = UnitesGeometrie();
  // Read in the display unit, so that a value typed in feet and inches is kept.
  const auto defaut = [&u](QLineEdit* e, float p_valeur) {
    float v = 0;
    // Text that does not convert counts as missing. A field reading 0.005 m is replaced while one
    // reading 0.02 m stays; writing the test as !(v > minimum) also replaces a NaN.
    if (!TexteVersLongueur(lireSpi(e), u, v) || !(v > kValeurSpiMin))
      e->setText(texteSpi(LongueurVersTexte(p_valeur, u)));
  };
  defaut(LabeledEditISpi, p_BoatPC->f_I);
  defaut(LabeledEditJSpi, p_BoatPC->f_J);
  // The pole length takes the boat's f_J as its default, the same value as the J field.
  defaut(LabeledEditPoleLength, p_BoatPC->f_J);
  defaut(LabeledEditPoleHeight, p_BoatPC->f_BASRoof);
}

// ---- Standard measurements

void TFormGeometrySpiKwo::ButtonCalculateStandardMeasurementsClick() {
  // The same units serve for reading and writing, so the results appear in the unit the user typed
  // in. Existing SL, SF, SMG and area are overwritten without asking, and the choice between SMG
  // and area is left as it was.
  const t_unitesGeometrie& u = UnitesGeometrie();
  const float I = LireLongueur(lireSpi(LabeledEditISpi), u, -1);
  const float J = LireLongueur(lireSpi(LabeledEditJSpi), u, -1);
  const t_mesuresStandardSpi m = MesuresStandardSpi(I, J);
  LabeledEditSL->setText(texteSpi(LongueurVersTexte(m.SL, u)));
  LabeledEditSF->setText(texteSpi(LongueurVersTexte(m.SF, u)));
  EditSMG->setText(texteSpi(LongueurVersTexte(m.SMG, u)));
  EditSurface->setText(texteSpi(SurfaceVersTexte(m.surface, u)));
}

void TFormGeometrySpiKwo::InitFromInfosTrmParamValues(const TStringList& p_noms, const TStringList& p_valeurs,
                                                      const t_listeTypeMesure& p_types,
                                                      const t_listeUniteMesure& p_unites) {
  const t_unitesGeometrie& u = UnitesGeometrie();
  // Looks one value up under four spellings and accepts it only when the lookup returns 0 and the
  // value exceeds 0.001. The lookup must stay left of the && because it fills v before the
  // comparison reads it.
  auto trouver = [&](float& v, const char* n1, const char* n2, const char* n3, const char* n4) {
    return GetInfosTrmParamValue(v, n1, n2, n3, n4, p_noms, p_valeurs, p_types, p_unites) == 0 && v > 0.001f;
  };
  float v = 0;
  // A parameter that is not found leaves its control untouched, so the three lookups are
  // independent and can share v.
  if (trouver(v, "Bordure", "bordure", "Foot", "foot")) LabeledEditSF->setText(texteSpi(LongueurVersTexte(v, u)));
  if (trouver(v, "Guindant", "guindant", "Luff", "luff")) LabeledEditSL->setText(texteSpi(LongueurVersTexte(v, u)));
  if (trouver(v, "Surface", "surface", "Area", "area")) {
    EditSurface->setText(texteSpi(SurfaceVersTexte(v, u)));
    // An imported area also becomes the size that counts; otherwise the sheet could still be
    // marked as sized by SMG.
    RadioButtonSurface->setChecked(true);
  }
}

// ---- Captions, hints, pictures

void TFormGeometrySpiKwo::UpdateUnitCaptions() {
  const t_unitesGeometrie& u = UnitesGeometrie();
  const std::string s = SymboleLongueur(u);
  LegendesUnite({LabeledEditISpi, LabeledEditJSpi, LabeledEditSL, LabeledEditSF, LabeledEditHeadMargin,
                 LabeledEditTackMargin, LabeledEditPoleLength, LabeledEditPoleHeight},
                s);
  AppliquerLegendesUniteBoutons({{RadioButtonSMG, "SMG ("}}, s);
  // The area button needs the surface symbol, so it cannot share the call above, which passes the
  // length symbol.
  AppliquerLegendesUniteBoutons({{RadioButtonSurface, "Surface ("}}, SymboleSurface(u));
  // The angle stays in degrees whatever the length unit, so its caption is set directly.
  LegendeDe(LabeledEditPoleAngle)->setText(QString::fromUtf8("Avg. pole angle (\xC2\xB0)"));
}

void TFormGeometrySpiKwo::ApplyHints() {
  const std::pair<QWidget*, const char*> cles[] = {
      {LabeledEditISpi, "#Spi_ISpi"},
      {LabeledEditJSpi, "#Spi_JSpi"},
      {ButtonCalculateStandardMeasurements, "#Spi_CalculateStandardMeasurements"},
      {LabeledEditSL, "#Spi_SL"},
      {LabeledEditSF, "#Spi_SF"},
      {EditSMG, "#Spi_SMG"},
      {EditSurface, "#Spi_Surface"},
      {LabeledEditHeadMargin, "#Spi_HeadMargin"},
      {LabeledEditTackMargin, "#Spi_TackMargin"},
      {LabeledEditPoleLength, "#Spi_PoleLength"},
      {LabeledEditPoleHeight, "#Spi_PoleHeight"},
      {LabeledEditPoleAngle, "#Spi_PoleAngle"},
      {MemoComment, "#Spi_Comment"},
  };
  for (const auto& [controle, cle] : cles) SetHintFromKey(controle, cle);
}

// A null control or one without the property gives tag 0, which hides both pictures, as does the
// neutral tag. At most one picture is visible at a time.
void TFormGeometrySpiKwo::CompMouseEnter(QWidget* p_controle) {
  const int tag = p_controle ? p_controle->property(kProprieteTagSpi).toInt() : 0;
  Image32SpiMeasurementFormulas->setVisible(tag == kTagSpiFormules);
  ImageSpiMeasurementBoat->setVisible(tag == kTagSpiPole);
}

// ---- Sample values

void TFormGeometrySpiKwo::LabeledEditISpiMouseDown(int p_modifiers) {
  // Nothing is changed unless the helper accepts the modifier keys held during the click, so an
  // ordinary press can go on to place the cursor.
  if (!DemandeValeursExemple(p_modifiers)) return;
  ButtonCalculateStandardMeasurementsClick();
  RemplirValeursExemple({{LabeledEditPoleLength, "3.1"},
                         {LabeledEditPoleHeight, "1.2"},
                         {LabeledEditTackMargin, "0.05"},
                         {LabeledEditHeadMargin, "0.15"},
                         {LabeledEditPoleAngle, "40.0"}});
}

bool TFormGeometrySpiKwo::eventFilter(QObject* p_objet, QEvent* p_event) {
  const QEvent::Type type = p_event->type();
  if (type == QEvent::MouseButtonPress) {
    const int modificateurs = int(static_cast<QMouseEvent*>(p_event)->modifiers());
    // Clicking into either edit selects its radio button, so the value being typed is also the one
    // marked as the sail's size.
    if (p_objet == EditSMG) RadioButtonSMG->setChecked(true);
    else if (p_objet == EditSurface) RadioButtonSurface->setChecked(true);
    else if (p_objet == LabeledEditISpi) LabeledEditISpiMouseDown(modificateurs);
  } else if (type == QEvent::Enter) {
    for (QWidget* w : std::initializer_list<QWidget*>{TBXAlignmentPanel4, LabeledEditPoleLength, LabeledEditPoleHeight,
                                                      LabeledEditPoleAngle, ButtonCalculateStandardMeasurements})
      if (p_objet == w) CompMouseEnter(w);
  }
  // The event always goes on to the base class, whose answer decides whether it is consumed; the
  // reactions above are side effects and do not block typing or focus.
  return TFormGeometryVoile::eventFilter(p_objet, p_event);
}
