// The measure tools over the docked 3D view: the 3D measure panel (distances and angles
// between named points of the boat) and the 2D measurement by two clicks in an
// orthographic view.

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPalette>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <vector>

#include "app/MessagePersonnalise.h"
#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "document/mesure_3d.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "report/window/ToolsTrm.h"
#include "rig/bateau.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"

namespace {

// Both heights are floors. PlacerPanneauxMesure takes the larger of the mode's value and the
// layout's size hint, so rows that need more room still fit.
constexpr int32_t kHauteurPanneauDistance = 65, kHauteurPanneauAngle = 120;
constexpr int32_t kLignesVisiblesCombo = 30;
// Room for the longest rig names and for a coordinate with its unit.
constexpr int32_t kCaracteresComboMesure = 14, kLargeurValeurMesure = 70;
// The margin is counted on both sides when the measure panel's width is limited. The views width
// is a minimum, applied with expandedTo, so wider buttons still widen the column.
constexpr int32_t kMargePanneauMesure = 8, kLargeurPanneauVues = 64;

// A null combo and a combo with nothing selected both give an empty string, and the code below
// reads that as "no point chosen".
std::string texteCombo(const QComboBox* p_combo) { return p_combo ? p_combo->currentText().toStdString() : ""; }

// findText gives -1 when the text is absent, and setting index -1 deselects. A name missing from
// the list therefore leaves the combo empty instead of on another entry.
void selectionnerTexte(QComboBox& p_combo, const std::string& p_texte) {
  const int i = p_combo.findText(QString::fromStdString(p_texte), Qt::MatchExactly | Qt::MatchCaseSensitive);
  p_combo.setCurrentIndex(i);
}

// Clearing loses the selection, and Qt selects the first entry by itself when an empty combo
// receives it. Callers that care about the choice must read the text beforehand and select it
// again afterwards.
void remplirCombo(QComboBox& p_combo, const TStringList& p_liste) {
  p_combo.clear();
  for (const std::string& s : p_liste.Lines()) p_combo.addItem(QString::fromStdString(s));
}

// Only WindowText is changed. The palette's Link colour stays intact, so it can be read again at
// the next activation.
void styleLien(QLabel& p_lien, bool p_actif) {
  QFont f = p_lien.font();
  f.setBold(p_actif);
  p_lien.setFont(f);
  QPalette p = p_lien.palette();
  p.setColor(QPalette::WindowText, p_actif ? p_lien.palette().color(QPalette::Link) : QColor(Qt::black));
  p_lien.setPalette(p);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Controls

void TFormTrimoraProjectViewer::creerPanneauMesure() {
  // The grid has the links in row 0, the four points in rows 1 to 4 over columns 0 to 8, and the
  // results from column 9 on. Both parent panels must exist before this runs.
  auto* grille = new QGridLayout(TBXAlignmentPanelMesure);
  grille->setContentsMargins(6, 4, 6, 4);
  grille->setHorizontalSpacing(6);
  grille->setVerticalSpacing(2);
  TBXLinkDistance = new QLabel("3D Distance", TBXAlignmentPanelMesure);
  TBXLinkAngle = new QLabel("3D Angle", TBXAlignmentPanelMesure);
  TBXLinkDistance->setObjectName("TBXLinkDistance");
  TBXLinkAngle->setObjectName("TBXLinkAngle");
  for (QLabel* l : {TBXLinkDistance, TBXLinkAngle}) l->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so the form watches the events of both links. clicLienMesure
  // then turns the label concerned into a mode.
  TBXLinkDistance->installEventFilter(this);
  TBXLinkAngle->installEventFilter(this);
  ImageCheckMesure = new QToolButton(TBXAlignmentPanelMesure);
  ImageCheckMesure->setObjectName("ImageCheckMesure");
  ImageCheckMesure->setText("Show");
  ImageCheckMesure->setCursor(Qt::PointingHandCursor);
  ImageCheckMesure->setToolTip("Display distance/angle in the 3D view");
  connect(ImageCheckMesure, &QToolButton::clicked, this, [this] { AfficherPointsMesure(); });
  grille->addWidget(TBXLinkDistance, 0, 0, 1, 2);
  grille->addWidget(TBXLinkAngle, 0, 2);
  grille->addWidget(ImageCheckMesure, 0, 3);
  auto label = [this](const char* p_texte, const QString& p_nom = QString()) {
    auto* l = new QLabel(p_texte, TBXAlignmentPanelMesure);
    if (!p_nom.isEmpty()) l->setObjectName(p_nom);
    return l;
  };
  // Each entry gathers the widgets of one point row, so that SetModeMesure can show or hide the
  // row as a whole.
  f_lignesMesure = {};
  for (int n = 0; n < 4; ++n) {
    const size_t i = size_t(n);
    LabelP[i] = label("", QString("LabelP%1").arg(n + 1));
    CbPoint[i] = new QComboBox(TBXAlignmentPanelMesure);
    CBPointInterne[i] = new QComboBox(TBXAlignmentPanelMesure);
    CbPoint[i]->setObjectName(QString("CbPoint%1").arg(n + 1));
    CBPointInterne[i]->setObjectName(QString("CBPointInterne%1").arg(n + 1));
    for (QComboBox* c : {CbPoint[i], CBPointInterne[i]}) {
      c->setMaxVisibleItems(kLignesVisiblesCombo);
      // With the policy set below, the combo's width follows this character count and not its
      // longest entry, which keeps the panel narrow. The drop-down list is widened separately by
      // AdjustComboDropDownWidth.
      c->setMinimumContentsLength(kCaracteresComboMesure);
      c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    Xp[i] = label("", QString("Xp%1").arg(n + 1));
    Yp[i] = label("", QString("Yp%1").arg(n + 1));
    Zp[i] = label("", QString("Zp%1").arg(n + 1));
    const int ligne = n + 1;
    std::vector<QWidget*>& rang = f_lignesMesure[i];
    // The position in this list is also the grid column: nine widgets fill columns 0 to 8. Adding
    // one here means moving the results, which start at column 9.
    rang = {LabelP[i], CbPoint[i], CBPointInterne[i], label("X:"), Xp[i], label("Y:"), Yp[i], label("Z:"), Zp[i]};
    for (size_t k = 0; k < rang.size(); ++k) grille->addWidget(rang[k], ligne, int(k));
    for (QLabel* valeur : {Xp[i], Yp[i], Zp[i]}) valeur->setMinimumWidth(kLargeurValeurMesure);
    // The activated signal comes from a user's choice, not from setCurrentIndex. The handlers can
    // therefore refill and reselect combos without calling themselves again. The row number is
    // captured by value because the loop variable is gone by then.
    connect(CbPoint[i], &QComboBox::activated, this, [this, n] { CbPointChange(n); });
    connect(CBPointInterne[i], &QComboBox::activated, this, [this, n] { CBPointInterneChange(n); });
  }
  DistP1P2 = label("", "DistP1P2");
  dX = label("", "dX");
  dY = label("", "dY");
  dZ = label("", "dZ");
  LabelAngle = label("", "LabelAngle");
  aX = label("", "aX");
  aY = label("", "aY");
  aZ = label("", "aZ");
  // The results sit right of the point rows: distances beside P1, angles beside P3.
  int colonne = 9;
  // Each pair takes two columns: the titles land in 9, 11, 13 and 15, and the values in 10, 12, 14
  // and 16.
  for (auto [titre, valeur] : {std::pair{"Dist:", DistP1P2}, std::pair{"dX:", dX}, std::pair{"dY:", dY},
                               std::pair{"dZ:", dZ}}) {
    grille->addWidget(label(titre), 1, colonne);
    grille->addWidget(valeur, 1, colonne + 1);
    valeur->setMinimumWidth(kLargeurValeurMesure);
    colonne += 2;
  }
  colonne = 9;
  for (auto [titre, valeur] : {std::pair{"3D Angle", LabelAngle}, std::pair{"aX:", aX}, std::pair{"aY:", aY},
                               std::pair{"aZ:", aZ}}) {
    QLabel* t = label(titre);
    grille->addWidget(t, 3, colonne);
    grille->addWidget(valeur, 3, colonne + 1);
    // Grid row 3 is the third point, index 2. Adding the angle results to that row's list makes
    // them appear and disappear with it.
    f_lignesMesure[2].push_back(t);
    f_lignesMesure[2].push_back(valeur);
    colonne += 2;
  }
  // After four pairs colonne is 17, so the stretch goes to the unused column 18. It absorbs the
  // spare width and keeps the fields packed to the left.
  grille->setColumnStretch(colonne + 1, 1);
  TBXAlignmentPanelShape = new QWidget(TBXAlignmentPanelMesure);
  TBXAlignmentPanelShape->setObjectName("TBXAlignmentPanelShape");
  TBXAlignmentPanelShape->hide();

  auto* vues = new QVBoxLayout(TBXAlignmentPanelViews);
  vues->setContentsMargins(2, 2, 2, 2);
  vues->setSpacing(2);
  // The table holds the addresses of the button members, so the loop can create each button and
  // store it in its member. The integer is the view code handed to AppliquerVuePredefinie.
  const std::pair<QToolButton**, std::pair<const char*, int32_t>> boutons[] = {
      {&ImageViewSide, {"Side", 0}}, {&ImageViewTop, {"Top", 5}},    {&ImageViewBottom, {"Bottom", 4}},
      {&ImageViewLuff, {"Luff", 3}}, {&ImageViewLeech, {"Leech", 2}},
  };
  for (const auto& [bouton, def] : boutons) {
    *bouton = new QToolButton(TBXAlignmentPanelViews);
    (*bouton)->setObjectName(QString("ImageView") + def.first);
    (*bouton)->setText(def.first);
    (*bouton)->setToolButtonStyle(Qt::ToolButtonTextOnly);
    (*bouton)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    vues->addWidget(*bouton);
    // The code is copied because the table is local to this method, while the lambda runs at a
    // later click.
    const int32_t vue = def.second;
    connect(*bouton, &QToolButton::clicked, this, [this, vue] {
      if (f_visu) f_visu->AppliquerVuePredefinie(vue, 0);
    });
  }
  TBXAlignmentPanelViews->resize(TBXAlignmentPanelViews->sizeHint());
  // This comes last because it uses the links, the captions, the row lists and the shape panel
  // created above.
  SetModeMesure(0);
}

// Both geometries are computed afresh from the current sizes and visibility, so this must run
// again after a change to either, as SetModeMesure and the two tool handlers do.
void TFormTrimoraProjectViewer::PlacerPanneauxMesure() {
  // A side window docked at the right covers the content's edge: the measure panel and the
  // views column stay left of it, so that no value is hidden under it.
  int32_t droite = PanelContent->width();
  // A null, hidden or floating window takes no room. Both positions are mapped to the form before
  // subtracting, since the window may have another parent than the content: a window at x 900 with
  // the content at x 40 gives a limit of 860.
  for (QWidget* w : {FormSailChart(), FormTrmViewerAssociatedInformationPanel()})
    if (w && w->isVisible() && !w->isWindow())
      droite = std::min(droite, w->mapTo(this, QPoint(0, 0)).x() - PanelContent->mapTo(this, QPoint(0, 0)).x());
  // The measure panel: at the bottom left of the content, as wide as its rows need and
  // never wider than the content left clear; at least the height its mode gives.
  QWidget* m = TBXAlignmentPanelMesure;
  const int32_t hauteurMode = f_modeMesure == 1 ? kHauteurPanneauAngle : kHauteurPanneauDistance;
  // Hiding or showing rows leaves the layout to be recomputed later. Activating it now makes the
  // size hint match the rows of the current mode.
  m->layout()->activate();
  const QSize besoin = m->layout()->sizeHint();
  // With a limit of 500 and a margin of 8, the panel gets at most 484. The outer max keeps the
  // width from going negative when the content is very narrow.
  const int32_t largeur = std::max(0, std::min(besoin.width(), droite - 2 * kMargePanneauMesure));
  const int32_t hauteur = std::max(hauteurMode, besoin.height());
  // The panel is anchored by its bottom edge: in a content 600 high, a panel of 120 starts at y
  // 472, and a taller one grows upwards.
  m->setGeometry(kMargePanneauMesure, PanelContent->height() - hauteur - 8, largeur, hauteur);
  // The views column at the right edge, under the pan/rotate buttons when they show.
  int haut = 2;
  // When the pan/rotate buttons are hidden, the column moves up to about where they would start,
  // instead of leaving a gap.
  if (f_visu && f_visu->TBXAlignmentPanelPanRotate) {
    QWidget* p = f_visu->TBXAlignmentPanelPanRotate;
    haut = p->isVisible() ? p->y() + p->height() + 2 : p->y() + 2;
  }
  QWidget* v = TBXAlignmentPanelViews;
  const QSize taille = v->sizeHint().expandedTo(QSize(kLargeurPanneauVues, 0));
  // The top is the lower of two limits, the pan/rotate buttons and the options panel, so the
  // column overlaps neither. Its right edge sits on the limit found above.
  v->setGeometry(droite - taille.width(), std::max(haut, hauteurPanneauOptions() + 2), taille.width(),
                 taille.height());
}

// The result tells the caller whether the object was one of the two links. For another object the
// mode is left as it was.
bool TFormTrimoraProjectViewer::clicLienMesure(QObject* p_objet) {
  if (p_objet == TBXLinkDistance) SetModeMesure(0);
  else if (p_objet == TBXLinkAngle) SetModeMesure(1);
  else return false;
  return true;
}

// ---------------------------------------------------------------------------------------
// 3D measure

void TFormTrimoraProjectViewer::SetModeMesure(int32_t p_mode) {
  // The mode is stored first because PlacerPanneauxMesure reads it at the end. A value other than
  // 1 is handled as distance.
  f_modeMesure = p_mode;
  // Distance or angle: the links' style and the fields' captions.
  const bool angle = p_mode == 1;
  styleLien(*TBXLinkDistance, !angle);
  styleLien(*TBXLinkAngle, angle);
  static const char* const kCaptionsDistance[4] = {"Between", "... and", "", ""};
  static const char* const kCaptionsAngle[4] = {"U1", "U2", "V1", "V2"};
  for (size_t n = 0; n < 4; ++n) LabelP[n]->setText(angle ? kCaptionsAngle[n] : kCaptionsDistance[n]);
  // The V rows and the angle results belong to the angle mode only.
  for (size_t n = 2; n < 4; ++n)
    for (QWidget* w : f_lignesMesure[n]) w->setVisible(angle);
  TBXAlignmentPanelShape->setVisible(angle);
  // Placement follows the visibility changes, because the visible rows decide the size the panel
  // needs.
  PlacerPanneauxMesure();
}

// Without p_reselectionner the former choice is not restored, and the caller has to select an
// entry itself, as RafraichirListesPointsMesure does.
void TFormTrimoraProjectViewer::RemplirComboPoints(QComboBox* p_combo, bool p_reselectionner) {
  const std::string texte = texteCombo(p_combo);
  remplirCombo(*p_combo, f_document.NomsPointsMesure());
  if (p_reselectionner) selectionnerTexte(*p_combo, texte);
  AdjustComboDropDownWidth(*p_combo);
}

// The list depends on the element shown in CbPoint for the same row, so this must run after that
// combo has changed.
void TFormTrimoraProjectViewer::RemplirComboPointsInternes(int32_t p_n) {
  QComboBox& interne = *CBPointInterne[size_t(p_n)];
  // Keep the chosen inner point across the refill.
  const std::string texte = texteCombo(&interne);
  remplirCombo(interne, f_document.PointsInternesMesure(texteCombo(CbPoint[size_t(p_n)])));
  // If the new element has no inner point of that name, the combo ends with nothing selected and
  // not on the first entry.
  selectionnerTexte(interne, texte);
  AdjustComboDropDownWidth(interne);
}

// A point without a name has no meaningful position, so its three fields are emptied instead of
// showing coordinates.
void TFormTrimoraProjectViewer::AfficherCoordonneesPoint(const std::string& p_nom, const t_vect3& p_position,
                                                         QLabel* p_x, QLabel* p_y, QLabel* p_z) {
  QLabel* labels[3] = {p_x, p_y, p_z};
  for (size_t k = 0; k < 3; ++k)
    labels[k]->setText(p_nom.empty() ? QString() : QString::fromStdString(TexteLongueurMesure(p_position[k])));
}

void TFormTrimoraProjectViewer::CalculerMesure3D() {
  // The four points, from the chosen elements and inner points.
  std::array<t_documentProjet::t_pointMesure, 4> points;
  // All four points are sent whatever the mode, so the angle figures are already up to date when
  // the user switches to the angle mode.
  for (size_t n = 0; n < 4; ++n) points[n] = {texteCombo(CbPoint[n]), texteCombo(CBPointInterne[n])};
  const t_documentProjet::t_mesure3D m = f_document.CalculerMesure3D(points);
  for (size_t n = 0; n < 4; ++n) AfficherCoordonneesPoint(points[n].nom, m.positions[n], Xp[n], Yp[n], Zp[n]);
  auto longueur = [](double p_valeur) { return QString::fromStdString(TexteLongueurMesure(p_valeur)); };
  auto angle = [](double p_valeur) { return QString::fromStdString(TexteAngleMesure(p_valeur)); };
  // Distance and angles have separate flags, and one can be shown without the other. The fields of
  // a result that is not available are cleared, so that no figure of an earlier choice remains.
  if (m.avecDistance) {
    DistP1P2->setText(longueur(m.distance));
    dX->setText(longueur(m.ecarts[0]));
    dY->setText(longueur(m.ecarts[1]));
    dZ->setText(longueur(m.ecarts[2]));
  } else {
    for (QLabel* l : {DistP1P2, dX, dY, dZ}) l->clear();
  }
  if (m.avecAngles) {
    LabelAngle->setText(angle(m.angles.angle3D));
    aX->setText(angle(m.angles.aX));
    aY->setText(angle(m.angles.aY));
    aZ->setText(angle(m.angles.aZ));
  } else {
    for (QLabel* l : {LabelAngle, aX, aY, aZ}) l->clear();
  }
}

void TFormTrimoraProjectViewer::AfficherPointsMesure() {
  if (!f_visu) return;
  f_visu->InitMesure(0);
  auto rempli = [this](size_t n) { return !texteCombo(CbPoint[n]).empty(); };
  if (!rempli(0) && !rempli(1)) return;
  // The points chosen; the second line only in angle mode.
  for (size_t n = 0; n < 4; ++n) {
    // In distance mode the third and fourth points are skipped even when filled, which is common
    // because CbPointChange fills them along with the first. Points 1 and 2 go to the first line,
    // points 3 and 4 to the second.
    if (!rempli(n) || (n >= 2 && f_modeMesure != 1)) continue;
    const t_vect3 p = f_document.PositionPointMesure(texteCombo(CbPoint[n]), texteCombo(CBPointInterne[n]));
    (n < 2 ? f_visu->f_pointsMesure1 : f_visu->f_pointsMesure2)->ajouter(p);
  }
  // One rebuild, and the timer that hides the points again.
  f_visu->ReconstruireScene();
  // Restarting gives the newly displayed points the full interval, even if an earlier display was
  // about to end.
  TimerDisplayMesure->stop();
  TimerDisplayMesure->start();
}

void TFormTrimoraProjectViewer::TimerDisplayMesureTimer() {
  // Stopping here makes each start count for one hiding, with no rebuild at later intervals.
  TimerDisplayMesure->stop();
  // This runs from the event loop, and Qt does not support exceptions passing through it, so a
  // failure of the rebuild is caught here.
  try {
    if (f_visu) {
      f_visu->InitMesure(0);
      f_visu->ReconstruireScene();
    }
  } catch (const std::exception&) {
    // The display of the points simply ends.
  }
}

// Choosing A for the first point while the others are empty puts A in all four. Changing the first
// to B then moves the third to B, because it still matched the former A, while the second and
// fourth keep A.
void TFormTrimoraProjectViewer::CbPointChange(int32_t p_n) {
  QComboBox& combo = *CbPoint[size_t(p_n)];
  const std::string texte = texteCombo(&combo);
  // The first point's former element, to follow on the third.
  const std::string precedent = p_n == 0 ? CbPoint[0]->toolTip().toStdString() : std::string();
  // The inner points of the former element no longer apply, so this row's list is refilled before
  // the other rows are considered.
  RemplirComboPointsInternes(p_n);
  // The other empty points take the same element.
  for (int32_t k = 0; k < 4; ++k) {
    // A point that already has an element is left alone, so an earlier choice by the user is not
    // overwritten by this step.
    if (k == p_n || !texteCombo(CbPoint[size_t(k)]).empty()) continue;
    selectionnerTexte(*CbPoint[size_t(k)], texte);
    RemplirComboPointsInternes(k);
  }
  // V keeps starting where U starts.
  if (p_n == 0 && texteCombo(CbPoint[2]) == precedent) {
    selectionnerTexte(*CbPoint[2], texte);
    RemplirComboPointsInternes(2);
  }
  // The figures wait until every following combo has moved, so they are computed once, from the
  // final choices.
  CalculerMesure3D();
  if (!texte.empty()) AfficherPointsMesure();
  // The tooltip remembers the choice for the next change.
  combo.setToolTip(QString::fromStdString(texte));
}

// The tooltip holds the previous inner point. If the first and third both showed x on the same
// element, changing the first to y moves the third to y. A third point set to something else stays
// put.
void TFormTrimoraProjectViewer::CBPointInterneChange(int32_t p_n) {
  QComboBox& interne = *CBPointInterne[size_t(p_n)];
  const std::string texte = texteCombo(&interne);
  // The third inner point follows the first while both are on the same element.
  if (p_n == 0 && texteCombo(CBPointInterne[2]) == CBPointInterne[0]->toolTip().toStdString() &&
      texteCombo(CbPoint[2]) == texteCombo(CbPoint[0])) {
    selectionnerTexte(*CBPointInterne[2], texte);
    CBPointInterne[2]->setToolTip(QString::fromStdString(texte));
  }
  CalculerMesure3D();
  AfficherPointsMesure();
  // The new choice is recorded last, because the test above needs the tooltip to hold the old one.
  interne.setToolTip(QString::fromStdString(texte));
}

// The texts are read before any list is cleared, since clearing a combo also loses its choice.
void TFormTrimoraProjectViewer::RafraichirListesPointsMesure(bool) {
  // Keep the chosen elements across the refill.
  std::string textes[4];
  for (size_t n = 0; n < 4; ++n) textes[n] = texteCombo(CbPoint[n]);
  // No reselection is asked for here, because the loop further down restores all four combos in
  // the same way. The other three lists are copied from this one, so the document is asked once.
  RemplirComboPoints(CbPoint[0], false);
  for (size_t n = 1; n < 4; ++n) {
    CbPoint[n]->clear();
    for (int i = 0; i < CbPoint[0]->count(); ++i) CbPoint[n]->addItem(CbPoint[0]->itemText(i));
  }
  // This also undoes Qt's automatic selection of the first entry: a name that is no longer in the
  // list gives index -1.
  for (size_t n = 0; n < 4; ++n) selectionnerTexte(*CbPoint[n], textes[n]);
  // A name that is gone clears its combo.
  for (size_t n = 0; n < 4; ++n)
    if (!textes[n].empty() && CbPoint[n]->currentIndex() < 0) {
      CbPoint[n]->setCurrentIndex(-1);
      // Running the normal change handler with an empty choice refills the inner list to match and
      // forgets the old element in the tooltip. With an empty text it does not display the points.
      CbPointChange(int32_t(n));
    }
  for (QComboBox* interne : CBPointInterne)
    if (interne->currentIndex() < 0) interne->setCurrentIndex(-1);
  // The figures of the former points go.
  for (QLabel* l : {DistP1P2, dX, dY, dZ, LabelAngle, aX, aY, aZ}) l->clear();
  CalculerMesure3D();
}

void TFormTrimoraProjectViewer::TBXItemMesure3DClick() {
  TBXAlignmentPanelMesure->setVisible(TBXItemMesure3D->isChecked());
  PlacerPanneauxMesure();
  TBXAlignmentPanelMesure->raise();
  // The lists are filled at the first show.
  if (!TBXItemMesure3D->isChecked()) return;
  // A combo that already has entries is not refilled here. On a first fill there is no former text
  // to find, so the point does not start on the first entry by default.
  for (size_t n = 0; n < 4; ++n)
    if (CbPoint[n]->count() == 0) RemplirComboPoints(CbPoint[n], true);
  CalculerMesure3D();
  if (TBXItemMesure2D->isChecked()) {
    // The tick is removed before the other handler runs. That handler then sees the 2D tool as
    // inactive, restores the view and does not call back here.
    TBXItemMesure2D->setChecked(false);
    TBXItemMesure2DClick();
  }
}

// ---------------------------------------------------------------------------------------
// 2D measure

void TFormTrimoraProjectViewer::TBXItemMesure2DClick() {
  // The ticked state is read once and drives the whole switch: the views column, the rotation, the
  // projection and the start of a new measure.
  const bool actif = TBXItemMesure2D->isChecked();
  PlacerPanneauxMesure();
  TBXAlignmentPanelViews->setVisible(actif);
  TBXAlignmentPanelViews->raise();
  if (f_visu) {
    TVisionneuse3D& v = f_visu->Visionneuse3DSkeleton();
    // Picking on a fixed view: no rotation while measuring.
    v.SetRotationAllowed(!actif);
    f_mesure2DVue = actif;
    // Measuring on a projection: orthographic while it lasts, the former mode restored after.
    if (actif) {
      // The current projection must be saved before the orthographic one is set, otherwise leaving
      // the tool would restore the measuring mode itself.
      f_modeProjectionAvantMesure2D = v.ModeProjection();
      f_visu->TBXItemOrthographic->setChecked(true);
      f_visu->TBXItemPerspective->setChecked(false);
      v.SetModeProjectionCadree(MPOrtho);
    } else {
      f_visu->TBXItemPerspective->setChecked(f_modeProjectionAvantMesure2D == MPPerspective);
      f_visu->TBXItemOrthographic->setChecked(f_modeProjectionAvantMesure2D == MPOrtho);
      v.SetModeProjection(t_modeProjection(f_modeProjectionAvantMesure2D));
    }
    f_visu->InitMesure(0);
    // The count returns to zero both on entering and on leaving, so a measure left with one point
    // is not continued later.
    f_nbPointsMesure2D = 0;
    f_visu->ReconstruireScene();
  }
  // The 2D and 3D measures exclude each other.
  if (actif && TBXItemMesure3D->isChecked()) {
    // With its tick already removed, the 3D handler hides its panel and returns before its own
    // exclusion step, so the 2D tool stays on.
    TBXItemMesure3D->setChecked(false);
    TBXItemMesure3DClick();
  }
}

// The tick alone is not enough: if the view is switched to another projection while the tool is
// on, clicks and moves no longer measure. The pointer is tested first because the last condition
// uses it.
bool TFormTrimoraProjectViewer::mesure2DActive() const {
  return f_visu && TBXItemMesure2D->isChecked() && f_visu->Visionneuse3DSkeleton().ModeProjection() == MPOrtho;
}

// The count moves from 0 to 1 with the first click and from 1 to 2 with the second. The next click
// resets it to 0 and at once places a new first point, so no click is lost.
void TFormTrimoraProjectViewer::OnMouseUpMesure2D(TOpenGLControl*, TMouseButton p_bouton, TShiftState, int32_t,
                                                  int32_t) {
  if (!f_visu) return;
  if (mesure2DActive() && p_bouton == mbLeft) {
    // The ray under the click.
    const t_vect3 O = f_visu->f_rayonClic[0], D = f_visu->f_rayonClic[1];
    t_polygone_3d& points = *f_visu->f_pointsMesure1;
    // A third click starts a new measure.
    if (f_nbPointsMesure2D > 1) {
      f_visu->InitMesure(0);
      f_nbPointsMesure2D = 0;
    }
    if (f_nbPointsMesure2D == 0) {
      f_visu->InitMesure(0);
      points.ajouter(O);
      f_nbPointsMesure2D = 1;
      f_visu->ReconstruireScene();
    } else {
      // The second point: the distance projected on the view, then the points drawn.
      t_vect3 premier = points.get_element(0);
      DistanceProjetee2D(premier, O, D);
      // The list may hold two points already, left by the mouse moves. It is emptied and rebuilt
      // from the local copy of the first point and the clicked one, so it ends with exactly two.
      points.vider();
      points.ajouter(premier);
      points.ajouter(O);
      f_nbPointsMesure2D = 2;
      f_visu->ReconstruireScene();
      // The length is taken from the same points that are drawn, so the figure and the line in the
      // view agree.
      const std::string L = TexteLongueurMesure(points.longueur_dev());
      AfficherMessagePersonnalise("2D Distance", "<br><center><b>2D Distance:   " + L + "<br></b></center>" +
                                       "<br><i>Warning! This is a projected distance.<br>Please select the correct "
                                       "view point/projection axis before any measurement!</i>",
                                  /*p_largeur=*/0, /*p_hauteur=*/0);
      // The tooltip keeps the last distance readable after the message has been closed.
      TBXItemMesure2D->setToolTip(QString::fromStdString("Measure 2D distances\r\nLast measured distance: " + L));
    }
  }
  // The keys go back to the view.
  if (QWidget* w = focusWidget()) w->clearFocus();
}

// The line follows the mouse between the first and second clicks, while no button or modifier is
// held. The first test also guarantees that f_visu is not null for the lines below.
void TFormTrimoraProjectViewer::OnMouseMoveMesure2D(TOpenGLControl*, TShiftState p_shift, int32_t, int32_t) {
  if (!mesure2DActive() || p_shift != 0 || f_nbPointsMesure2D != 1) return;
  t_polygone_3d& points = *f_visu->f_pointsMesure1;
  // The click count and the list are kept separately, so the list is checked before its first
  // element is read.
  if (points.Count() == 0) return;
  t_vect3 premier = points.get_element(0);
  DistanceProjetee2D(premier, f_visu->f_rayonSouris[0], f_visu->f_rayonSouris[1]);
  // The provisional end point replaces the one from the previous move. The list now holds two
  // points while the count stays at 1, so the next click is still treated as the second one.
  points.vider();
  points.ajouter(premier);
  points.ajouter(f_visu->f_rayonSouris[0]);
  f_visu->ReconstruireScene();
}
