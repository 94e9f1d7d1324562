/*
 * Draws one measurement of the current rules, projected onto the reference cut plane, in a
 * frameless tool window. A line of text comes in through redessiner, which finds the measurement
 * by name, has the rules select its curves and points, and then lets DessinerMesureSelectionnee
 * read that selection back and turn it into editor elements. The elements hold raw pointers into
 * f_liste_poly, so they must be emptied before that list is emptied or freed. A mouse release on
 * the name or the drawing, or Escape, hides the window without destroying it.
 */
#include "rules/window/UnitTooltipGauge.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "editor2d/GraphicEditor.h"
#include "editor2d/window/graphic_editor32.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/text_basics.h"
#include "rules/UnitGaugeParameters.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/seams/zone_requetes.h"
#include "sail/zones/ke_contourzones.h"

namespace {

// Holds only until the first redessiner, which brings its own size; FormCreate stores it without
// touching the labels' fonts.
constexpr int32_t kTaillePoliceCreation = 8;
constexpr int32_t kLargeurFenetre = 320, kHauteurFenetre = 360;
// "[Luff]", "[Leech]", "[Foot]" and "[Head]": the base curves drawn first as the outline.
constexpr int32_t kCourbesContour[] = {0, 1, 4, 7};
// The colour's low byte is red and its high byte is blue, the reverse of the usual RRGGBB order.
constexpr TColor kCouleurContour = 0x008000;          // green
constexpr TColor kCouleurContourSelectionne = 0xFF0000;  // blue: an outline curve the measurement uses
constexpr float kTaillePointMarquage = 2;
// ASCII code of the Escape key, the form FormKeyPress expects.
constexpr char kToucheEchap = 27;
constexpr const char* kSeparateurLigne = " = ";

// The file's name without folder and extension; either separator, as stored paths may
// come from another system.
std::string tooltip_nomSansDossierNiExtension(const std::string& p_chemin) {
  // For "C:\rules\Main.v2.txt" the last separator leaves "Main.v2.txt", and cutting at the last
  // point gives "Main.v2". The folder goes first, so a point in a folder name cannot cut the path.
  const size_t sep = p_chemin.find_last_of("/\\");
  std::string nom = sep == std::string::npos ? p_chemin : p_chemin.substr(sep + 1);
  if (const size_t point = nom.find_last_of('.'); point != std::string::npos) nom.resize(point);
  return nom;
}

// Tells whether a curve index belongs to the outline, which decides the colour of a selected
// curve.
bool tooltip_estCourbeContour(int32_t p_indice) {
  return std::find(std::begin(kCourbesContour), std::end(kCourbesContour), p_indice) != std::end(kCourbesContour);
}

// Pixel height of the name panel for a font size: 2.5 times it, rounded half to even.
int32_t tooltip_hauteurPanneauNom(int32_t p_taillePolice) {
  // With the default rounding mode, size 9 gives 22.5 and so 22, while size 11 gives 27.5 and so
  // 28. A negative size ends at 0, and the upper bound is the largest height Qt accepts for a
  // widget.
  const double h = std::nearbyint(2.5 * double(p_taillePolice));
  return int32_t(std::clamp(h, 0.0, double(QWIDGETSIZE_MAX)));
}

}  // namespace

// Without a frame there is no close button, which is why clicks and Escape are wired to hide the
// window. The controls are built first and FormCreate comes last.
TFormToolTipGauge::TFormToolTipGauge(QWidget* p_parent)
    : QWidget(p_parent, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName("FormToolTipGauge");
  setWindowTitle("Measurement rules");
  resize(kLargeurFenetre, kHauteurFenetre);
  auto* colonne = new QVBoxLayout(this);
  colonne->setContentsMargins(0, 0, 0, 0);
  colonne->setSpacing(0);

  LabelWarning = new QLabel("Warning", this);
  LabelWarning->setObjectName("LabelWarning");
  LabelWarning->setWordWrap(true);
  colonne->addWidget(LabelWarning);

  PanelGaugeName = new QLabel("Measurement rules file's name", this);
  PanelGaugeName->setObjectName("PanelGaugeName");
  PanelGaugeName->setAlignment(Qt::AlignCenter);
  PanelGaugeName->setFrameShape(QFrame::Panel);
  PanelGaugeName->setFrameShadow(QFrame::Raised);
  // A QLabel has no click signal, so its mouse release is caught in eventFilter; the editor below
  // is watched the same way.
  PanelGaugeName->installEventFilter(this);
  colonne->addWidget(PanelGaugeName);

  TBXAlignmentPanelGraph = new QWidget(this);
  TBXAlignmentPanelGraph->setObjectName("TBXAlignmentPanelGraph");
  auto* graphe = new QVBoxLayout(TBXAlignmentPanelGraph);
  graphe->setContentsMargins(0, 0, 0, 0);
  graphe->setSpacing(0);
  GraphicEditorGaugeToolTip = new TGraphicEditor32(TBXAlignmentPanelGraph);
  GraphicEditorGaugeToolTip->setObjectName("GraphicEditorGaugeToolTip");
  // The drawing is in the plane's own coordinates, not relative to a section.
  GraphicEditorGaugeToolTip->SetRepereRelatif(false);
  GraphicEditorGaugeToolTip->installEventFilter(this);
  graphe->addWidget(GraphicEditorGaugeToolTip, 1);
  TBXAlignmentPanelMessage = new QWidget(TBXAlignmentPanelGraph);
  TBXAlignmentPanelMessage->setObjectName("TBXAlignmentPanelMessage");
  auto* message = new QVBoxLayout(TBXAlignmentPanelMessage);
  message->setContentsMargins(2, 2, 2, 2);
  LabelMessage = new QLabel("Message", TBXAlignmentPanelMessage);
  LabelMessage->setObjectName("LabelMessage");
  LabelMessage->setWordWrap(true);
  message->addWidget(LabelMessage);
  graphe->addWidget(TBXAlignmentPanelMessage);
  colonne->addWidget(TBXAlignmentPanelGraph, 1);
  // Nothing is drawn yet: no warning, no comment.
  LabelWarning->hide();
  TBXAlignmentPanelMessage->hide();

  FormCreate();
}

// The child widgets are deleted later, by the QWidget base destructor, so the editor still exists
// when FormDestroy empties its elements.
TFormToolTipGauge::~TFormToolTipGauge() { FormDestroy(); }

void TFormToolTipGauge::FormCreate() {
  f_FontSize = kTaillePoliceCreation;
  f_liste_poly = std::make_unique<t_liste_polygone_2d>();
}

void TFormToolTipGauge::FormDestroy() {
  // The editor's elements point into the polygons.
  if (GraphicEditorGaugeToolTip) GraphicEditorGaugeToolTip->ListeElements().vider();
  // From here on DessinerMesureSelectionnee must not run until FormCreate has made a new list,
  // because it uses the pointer directly.
  f_liste_poly.reset();
}

void TFormToolTipGauge::Afficher() { show(); }
void TFormToolTipGauge::Masquer() { hide(); }
void TFormToolTipGauge::Deplacer(int32_t p_gauche, int32_t p_haut) { move(p_gauche, p_haut); }
int32_t TFormToolTipGauge::Hauteur() const { return height(); }
void TFormToolTipGauge::AmenerDevant() { raise(); }

void TFormToolTipGauge::FormKeyPress(char p_touche) {
  if (p_touche == kToucheEchap) hide();
}

void TFormToolTipGauge::PanelGaugeNameMouseUp() { hide(); }
void TFormToolTipGauge::GraphicEditorGaugeToolTipMouseUp() { hide(); }

// Escape is consumed here; other keys keep Qt's normal handling.
void TFormToolTipGauge::keyPressEvent(QKeyEvent* p_event) {
  if (p_event->key() == Qt::Key_Escape) {
    FormKeyPress(kToucheEchap);
    return;
  }
  QWidget::keyPressEvent(p_event);
}

// The release is only observed: the base filter returns false, so the label or the editor still
// receives the event after the window has been hidden.
bool TFormToolTipGauge::eventFilter(QObject* p_objet, QEvent* p_event) {
  if (p_event->type() == QEvent::MouseButtonRelease) {
    if (p_objet == PanelGaugeName) PanelGaugeNameMouseUp();
    else if (p_objet == GraphicEditorGaugeToolTip) GraphicEditorGaugeToolTipMouseUp();
  }
  return QWidget::eventFilter(p_objet, p_event);
}

// Null when the software object has no current rules or when they are of another type, so callers
// test the result.
t_gaugeParameters* TFormToolTipGauge::GaugeParametersCourant() {
  return dynamic_cast<t_gaugeParameters*>(HoteLogiciel().GetCurrentGaugeParameters());
}

void TFormToolTipGauge::appliquerTaillePolice() {
  // A size Qt cannot take keeps the labels' font; the panel's height follows the number.
  if (f_FontSize > 0) {
    for (QWidget* w : {static_cast<QWidget*>(PanelGaugeName), static_cast<QWidget*>(LabelWarning),
                       static_cast<QWidget*>(LabelMessage)}) {
      // A copy of the widget's own font is changed, so family and style stay and only the size
      // differs.
      QFont police = w->font();
      police.setPointSize(f_FontSize);
      w->setFont(police);
    }
  }
  PanelGaugeName->setFixedHeight(tooltip_hauteurPanneauNom(f_FontSize));
}

// Empties the drawing first, then fills it only if the line names a known measurement; otherwise
// the editor ends up blank.
void TFormToolTipGauge::redessiner(const std::string& p_ligne, const std::string& p_avertissement,
                                   int32_t p_taillePolice) {
  f_Warning = p_avertissement;
  f_FontSize = p_taillePolice;
  appliquerTaillePolice();
  GraphicEditorGaugeToolTip->ListeElements().vider();
  // A line without the separator names nothing.
  const size_t fin = p_ligne.find(kSeparateurLigne);
  // "Luff length = 12.50 m" gives "Luff length". The cut is at the first separator, so the value's
  // text does not matter, but a name must not contain " = " itself.
  const std::string nom = fin == std::string::npos ? std::string() : p_ligne.substr(0, fin);
  t_gaugeParameters* regles = nom.empty() ? nullptr : GaugeParametersCourant();
  if (regles) {
    int32_t indice = -1;
    // The loop stops at the first match, so of two measurements with the same name the earlier one
    // is drawn.
    for (int32_t i = 0; i < regles->f_nomsPolygoneUsedForGauge.Count() && indice < 0; ++i)
      if (SameText(regles->f_nomsPolygoneUsedForGauge[i], nom)) indice = i;
    if (indice >= 0) {
      t_liste_indice indices;
      indices.ajouter(indice);
      // Must come before the drawing call, which takes no argument and reads the selected curves
      // and points from the rules.
      regles->setListIndexJaugeSelectedForView(indices, /*p_avecSousActions=*/true);
      DessinerMesureSelectionnee();
      PanelGaugeName->setText(QString::fromStdString(tooltip_nomSansDossierNiExtension(regles->f_filePathGauge)));
    }
  }
  // Also needed when nothing was found, so that the emptied list replaces the previous picture.
  GraphicEditorGaugeToolTip->Retracer(/*p_updateCadrage=*/true);
}

void TFormToolTipGauge::DessinerMesureSelectionnee() {
  t_liste_GraphicElement& elements = GraphicEditorGaugeToolTip->ListeElements();
  // The elements go before the polygons they point to.
  elements.vider();
  f_liste_poly->vider();
  LabelMessage->clear();
  LabelWarning->clear();
  std::string message;
  t_gaugeParameters* regles = GaugeParametersCourant();
  if (regles) {
    // The outline's curves first, then the selected ones.
    std::vector<int32_t> ordre(std::begin(kCourbesContour), std::end(kCourbesContour));
    // A selected outline curve is thus listed twice. With curve 1 selected the order is 0, 1, 4,
    // 7, 1: it is drawn green in second place, then blue on top of that.
    for (int32_t k = 0; k < regles->f_indicesCourbesSelectionnes.Count(); ++k)
      ordre.push_back(regles->f_indicesCourbesSelectionnes.get_valeur(k));
    // Drawn on the cut plane of reference.
    t_arbre_zones* arbre = regles->f_planDeCoupeTempRef ? regles->f_planDeCoupeTempRef->arbre_zones() : nullptr;
    // Without a reference plane, its zone tree or a contour there is nothing to project onto, so
    // both lists and the message stay empty.
    t_contour_zone* contour = arbre ? zone_requetes::contour(*arbre) : nullptr;
    if (contour) {
      // Keyed by curve index, not by text: a curve listed twice speaks once, while two curves with
      // equal comments both appear.
      std::set<int32_t> commentees;
      const int32_t nbContour = int32_t(std::size(kCourbesContour));
      for (int32_t p = 0; p < int32_t(ordre.size()); ++p) {
        const int32_t i = ordre[size_t(p)];
        // The outline indices are fixed, so rules holding fewer curves make some of them fall
        // outside the list.
        if (i < 0 || i >= regles->f_markagesCourbes.Count()) continue;
        const t_markageCourbe courbe = regles->f_markagesCourbes.GET_valeur(i);
        // Each comment once in the message.
        if (const std::string commentaire = Trim(courbe.Comment);
            !commentaire.empty() && commentees.insert(i).second) {
          if (!message.empty()) message += "\r\n";
          message += commentaire;
        }
        // Tested after the comment was collected, so a curve that is not drawn can still
        // contribute its text.
        if (!courbe.Dessiner || !courbe.Polygone) continue;
        // The list owns the projected polygon and the element below keeps only its address, so the
        // polygon has to stay in place as long as the element exists.
        t_polygone_2d* poly = f_liste_poly->get_element(f_liste_poly->Ajouter(
            contour->Projeter_Poly3d_Sur_PlanRef(*courbe.Polygone)));
        t_GraphicElement e = GraphicElementParDefaut;
        e.ListePoints = poly;
        e.DessinerPointControle = false;
        e.Editer = false;
        e.UtilisePourCadrage = true;
        // Tag1 is 0 for a curve and 1 for a point; Tag2 is the index in the matching list of the
        // rules.
        e.Tag1 = 0;
        e.Tag2 = i;
        if (p < nbContour) e.CouleurCourbe = kCouleurContour;
        else e.CouleurCourbe = tooltip_estCourbeContour(i) ? kCouleurContourSelectionne : courbe.Color;
        // Names appear only in the second pass, so an outline curve is named once if selected and
        // not at all otherwise.
        if (courbe.AfficherNomCourbe && p >= nbContour) {
          e.Titre = courbe.Nom;
          e.PosTitre = poly->PointIndiceMilieu();
          e.TailleTitre = float(f_FontSize);
          e.DessinerTitre = true;
        }
        elements.ajouter(e);
      }
      // The selected points.
      for (int32_t k = 0; k < regles->f_indicesPointsSelectionnes.Count(); ++k) {
        const int32_t i = regles->f_indicesPointsSelectionnes.get_valeur(k);
        // Same guard as for the curves: a selected index outside the list is skipped.
        if (i < 0 || i >= regles->f_markagesPoints.Count()) continue;
        const t_markagePoint point = regles->f_markagesPoints.GET_valeur(i);
        if (!point.Dessiner) continue;
        t_GraphicElement e = GraphicElementParDefaut;
        e.Centre = contour->Projeter_Point3d_Sur_PlanRef(point.Position);
        e.DessinerCentre = true;
        e.DessinerPointControle = false;
        e.TaillePoint = kTaillePointMarquage;
        e.CouleurPoints = point.Color;
        e.CouleurTitre = point.Color;
        e.TitreCouleurCourbe = false;
        e.Editer = false;
        e.Tag1 = 1;
        e.Tag2 = i;
        e.UtilisePourCadrage = true;
        e.Titre = point.Nom;
        e.PosTitre = e.Centre;
        e.TailleTitre = float(f_FontSize);
        e.DessinerTitre = true;
        elements.ajouter(e);
      }
    }
  }
  // Runs after the elements are complete, since the framing depends on them, and also when there
  // were no rules to draw.
  GraphicEditorGaugeToolTip->Recadrer();
  GraphicEditorGaugeToolTip->Retracer(/*p_updateCadrage=*/true);
  // The message and the warning show only when they say something.
  const std::string texte = Trim(message);
  LabelMessage->setText(QString::fromStdString(texte));
  TBXAlignmentPanelMessage->setVisible(!texte.empty());
  LabelWarning->setText(QString::fromStdString(f_Warning));
  LabelWarning->setVisible(!f_Warning.empty());
}
