// The rig structure panel: the first boat's rig as a tree, and the position and angles of
// the selected element, edited and applied with " Update  ". A thin splitter on the
// panel's left edge resizes it.

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/number_format.h"
#include "rig/bateau.h"
#include "rig/bdf.h"
#include "rig/mat.h"
#include "sail_placement/triangulation.h"
#include "rig/repere_mat.h"
#include "scene/ancrage.h"
#include "scene/cable.h"
#include "scene/element_rig.h"
#include "scene/elt3d_complexe.h"
#include "scene/elt_note.h"
#include "scene/param_block.h"
#include "view3d/UnitFormVisuSkeleton.h"

namespace {

// The node's element is kept in the item's data.
constexpr int kRoleElement = Qt::UserRole;
// Keeps the image number itself, since it cannot be read back from the icon. It may be -1, for an
// element with no image.
constexpr int kRoleImage = Qt::UserRole + 1;

// The item holds the bare address and does not own the element. A null node or an item without
// data gives null, so callers test the result.
t_element3D* elementDuNoeud(const QTreeWidgetItem* p_noeud) {
  return p_noeud ? reinterpret_cast<t_element3D*>(p_noeud->data(0, kRoleElement).value<quintptr>()) : nullptr;
}

// Every node, in tree order.
template <class F>
bool parcourirNoeuds(QTreeWidgetItem* p_noeud, F&& p_f) {
  // The parent is visited before its children. A callback that returns true ends the walk, and the
  // true is handed up through every level so that no sibling is visited either.
  if (p_f(p_noeud)) return true;
  for (int i = 0; i < p_noeud->childCount(); ++i)
    if (parcourirNoeuds(p_noeud->child(i), p_f)) return true;
  return false;
}

// A tree can have several top-level nodes; a true from the callback skips the remaining ones as
// well.
template <class F>
void pourChaqueNoeud(QTreeWidget& p_arbre, F&& p_f) {
  for (int i = 0; i < p_arbre.topLevelItemCount(); ++i)
    if (parcourirNoeuds(p_arbre.topLevelItem(i), p_f)) return;
}

void developperTout(QTreeWidgetItem* p_noeud) {
  parcourirNoeuds(p_noeud, [](QTreeWidgetItem* n) {
    n->setExpanded(true);
    return false;
  });
}

// Without TrimoraSoftware lengths are in metres, with three digits.
t_Unite uniteGrande() { return TrimoraSoftware ? TrimoraSoftware->GetUnitLarge() : TU_M; }
int32_t chiffresGrande() { return TrimoraSoftware ? TrimoraSoftware->GetDigitsLarge() : 3; }

std::string texteLongueur(double p_metres) {
  return ValeurToStrUnite(TU_M, uniteGrande(), TM_LONGUEUR, p_metres, chiffresGrande(), /*p_echelleLongue=*/false);
}

// Degrees with three decimals, fewer as the value passes 10, 100 and 1000.
std::string texteAngle(double p_radians) {
  return ReelToStrChiffres(3, /*p_garderDecimales=*/false, 4, p_radians * 180.0 / std::numbers::pi, 0, 0,
                           /*p_echelleLongue=*/false, /*p_supprimerZeros=*/false);
}

float lireLongueur(const QLineEdit* p_edit, float p_ancienne) {
  return StrToValeurUnite(p_edit->text().toStdString(), TU_M, uniteGrande(), TM_LONGUEUR, p_ancienne);
}

// Text that is no number, or not a finite one, leaves the old angle in place. "90" gives about
// 1.5708 radians.
float lireAngle(const QLineEdit* p_edit, float p_ancienRadians) {
  double degres = 0;
  if (!TryStrToFloat(p_edit->text().trimmed().toStdString(), degres) || !std::isfinite(degres))
    return p_ancienRadians;
  return float(degres * std::numbers::pi / 180.0);
}

// Drags of the splitter; while dragging the splitter is hidden, so the moves and the
// release are taken wherever they go.
class t_filtreSeparateur : public QObject {
public:
  t_filtreSeparateur(TFormTrimoraProjectViewer& p_fenetre, QObject* p_parent)
      : QObject(p_parent), fenetre_(p_fenetre) {}
  // The filter sits on the whole application and so sees every event of every widget. Anything
  // that is not part of a splitter drag must return false, or the rest of the interface would stop
  // receiving it.
  bool eventFilter(QObject* p_objet, QEvent* p_event) override {
    QWidget* separateur = fenetre_.PanelStructureResize;
    const QEvent::Type t = p_event->type();
    if (t == QEvent::MouseButtonPress && p_objet == separateur &&
        static_cast<QMouseEvent*>(p_event)->button() == Qt::LeftButton) {
      fenetre_.PanelStructureResizeMouseDown();
      return true;
    }
    // The type is checked before the cast below, because only these events are known to be
    // QMouseEvent objects. The value 1 is set by PanelStructureResizeMouseDown and marks a drag
    // under way.
    if (fenetre_.f_redimStructure != 1 || (t != QEvent::MouseMove && t != QEvent::MouseButtonRelease)) return false;
    const auto* souris = static_cast<QMouseEvent*>(p_event);
    // The hidden splitter stays where it was at the press until the button is released, so x
    // measures the whole displacement since then and not the step from the last move.
    const int32_t x = separateur->mapFromGlobal(souris->globalPosition().toPoint()).x();
    if (t == QEvent::MouseMove)
      fenetre_.PanelStructureResizeMouseMove(x);
    else
      fenetre_.PanelStructureResizeMouseUp(x);
    return true;
  }

private:
  TFormTrimoraProjectViewer& fenetre_;
};

}  // namespace

// The first cast that succeeds decides, so a type derived from another one in this list has to be
// tested before its base. The root gets its image whatever its type, and -1 means that no image
// applies.
int32_t TFormTrimoraProjectViewer::ImageNoeudStructure(const t_element3D& p_element, bool p_racine) {
  if (p_racine) return 25;
  const t_element3D* e = &p_element;
  if (dynamic_cast<const t_Ancrage*>(e)) return 13;
  if (dynamic_cast<const t_Cable*>(e)) return 10;
  if (dynamic_cast<const t_Bdf*>(e)) return 17;
  if (dynamic_cast<const t_Mat*>(e)) return 14;
  if (dynamic_cast<const t_repere_mat*>(e)) return 9;
  if (dynamic_cast<const t_triangulation*>(e)) return 19;
  if (dynamic_cast<const t_elt3d_complexe*>(e)) return 8;
  if (dynamic_cast<const t_EltNote*>(e)) return 53;
  return -1;
}

void TFormTrimoraProjectViewer::creerPanneauStructure() {
  // The panel and its splitter must already exist. Widgets created here are children of the panel,
  // so Qt deletes them with it.
  QWidget* p = TBXAlignmentPanelStructure;
  auto* disposition = new QVBoxLayout(p);
  disposition->setContentsMargins(2, 2, 2, 2);
  disposition->setSpacing(2);
  SpeedButtonClosePanelStructure = new QToolButton(p);
  SpeedButtonClosePanelStructure->setObjectName("SpeedButtonClosePanelStructure");
  SpeedButtonClosePanelStructure->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  SpeedButtonClosePanelStructure->setAutoRaise(true);
  disposition->addWidget(SpeedButtonClosePanelStructure, 0, Qt::AlignRight);
  TreeViewRig = new QTreeWidget(p);
  TreeViewRig->setObjectName("TreeViewRig");
  TreeViewRig->setHeaderHidden(true);
  // The stretch of 1 gives the tree all the spare height, while the other rows keep their natural
  // size.
  disposition->addWidget(TreeViewRig, 1);

  auto* grille = new QGridLayout();
  auto edit = [p](const char* p_nom) {
    auto* e = new QLineEdit(p);
    e->setObjectName(p_nom);
    return e;
  };
  EditPosX = edit("EditPosX");
  EditPosY = edit("EditPosY");
  EditPosZ = edit("EditPosZ");
  EditAngleX = edit("EditAngleX");
  EditAngleY = edit("EditAngleY");
  EditAngleZ = edit("EditAngleZ");
  LabelUnitPosition = new QLabel("(m)", p);
  LabelUnitPosition->setObjectName("LabelUnitPosition");
  grille->addWidget(new QLabel("Position", p), 0, 0);
  grille->addWidget(EditPosX, 0, 1);
  grille->addWidget(EditPosY, 0, 2);
  grille->addWidget(EditPosZ, 0, 3);
  grille->addWidget(LabelUnitPosition, 0, 4);
  grille->addWidget(new QLabel("Angle", p), 1, 0);
  grille->addWidget(EditAngleX, 1, 1);
  grille->addWidget(EditAngleY, 1, 2);
  grille->addWidget(EditAngleZ, 1, 3);
  grille->addWidget(new QLabel("(°)", p), 1, 4);
  disposition->addLayout(grille);
  TBXItemUpdateElem = new QPushButton(" Update  ", p);
  TBXItemUpdateElem->setObjectName("TBXItemUpdateElem");
  QFont gras = TBXItemUpdateElem->font();
  gras.setBold(true);
  TBXItemUpdateElem->setFont(gras);
  // Stays hidden until TreeViewRigClick finds an element with a position and angles to edit.
  TBXItemUpdateElem->hide();
  disposition->addWidget(TBXItemUpdateElem, 0, Qt::AlignLeft);

  // Without automatic filling the Window colour set below would not be painted.
  PanelStructureResize->setAutoFillBackground(true);
  QPalette gris = PanelStructureResize->palette();
  gris.setColor(QPalette::Window, Qt::gray);
  PanelStructureResize->setPalette(gris);
  f_filtreSeparateur = new t_filtreSeparateur(*this, PanelStructureResize);
  // Installed on the application because a hidden splitter receives no mouse events itself. The
  // filter is a child of the splitter, and Qt drops a filter when its object is destroyed.
  qApp->installEventFilter(f_filtreSeparateur);

  // itemClicked comes only from the user's mouse. A node selected by SelectionnerElementStructure
  // does not refill the edit fields through this connection.
  connect(TreeViewRig, &QTreeWidget::itemClicked, this, [this] { TreeViewRigClick(); });
  connect(TBXItemUpdateElem, &QPushButton::clicked, this, [this] { TBXItemUpdateElemClick(); });
  connect(SpeedButtonClosePanelStructure, &QToolButton::clicked, this, [this] { AfficherStructure(false); });
}

void TFormTrimoraProjectViewer::TBXItemRigStructureClick() { AfficherStructure(TBXItemRigStructure->isChecked()); }

void TFormTrimoraProjectViewer::MajElementStructure() { TBXItemUpdateElemClick(); }

// Shows or hides the panel together with its splitter, and keeps the menu item's check mark in
// step, so the close button and the other side windows can call it as well as the menu.
void TFormTrimoraProjectViewer::AfficherStructure(bool p_afficher) {
  QWidget* p = TBXAlignmentPanelStructure;
  if (!p_afficher) {
    p->hide();
    PanelStructureResize->hide();
    TBXItemRigStructure->setChecked(false);
    return;
  }
  // The other side panels make room.
  for (QWidget* w : {FormSailChart(), FormTrmViewerAssociatedInformationPanel()})
    if (w) w->hide();
  const int32_t largeur = p->width();
  // The panel stands left of the view buttons and the pan/rotate panel, when shown.
  int32_t borne = PanelContent->width();
  bool aGauche = false;
  // isHidden() tells whether the panel itself was hidden, so the answer holds even before the main
  // window is on screen, when isVisible() would be false.
  if (!TBXAlignmentPanelViews->isHidden()) {
    borne = TBXAlignmentPanelViews->x();
    aGauche = true;
  }
  if (f_visu && f_visu->TBXAlignmentPanelPanRotate && !f_visu->TBXAlignmentPanelPanRotate->isHidden()) {
    const int32_t x = f_visu->TBXAlignmentPanelPanRotate->x();
    borne = aGauche ? std::min(borne, x) : x;
  }
  // The bound is the leftmost of the panels shown. With the views at 1150, pan/rotate at 1100 and
  // a width of 300, the panel starts at 1100 - 300 - 1 = 799 and leaves one pixel between them.
  const int32_t gauche = borne - largeur - 1;
  const int32_t haut = p->y();
  p->setGeometry(gauche, haut, largeur, PanelContent->height() - haut - 1);
  p->show();
  PanelStructureResize->setGeometry(gauche - PanelStructureResize->width(), haut, PanelStructureResize->width(),
                                    p->height());
  PanelStructureResize->show();
  PanelStructureResize->raise();
  TBXItemRigStructure->setChecked(true);
  // Has to follow show(), because RemplirArbreStructure returns at once while the panel is hidden.
  RemplirArbreStructure();
  // With the focus in the tree, the wheel scrolls the tree instead of reaching the 3D view; see
  // arbreRigActif.
  TreeViewRig->setFocus();
}

void TFormTrimoraProjectViewer::RemplirArbreStructure() {
  t_bateau* bateau = f_document.GetBateauCourant();
  // Without a project, a boat with a rig and a panel on show, the tree is left as it stands.
  if (!f_document.Projet() || !bateau || !bateau->Rig() || TBXAlignmentPanelStructure->isHidden()) return;
  // The earlier value is put back at the end instead of a plain true, so a caller that had already
  // switched refreshing off finds it still off.
  const bool rafraichir = f_rafraichissementActif;
  f_rafraichissementActif = false;
  // The selection and the expanded branches survive the rebuild.
  t_element3D* selection = elementDuNoeud(TreeViewRig->currentItem());
  // A selection is remembered beyond this rebuild; when no node is current, the last remembered
  // element stays.
  if (selection) f_elementSelectionne = selection;
  f_elementsDeveloppes.clear();
  pourChaqueNoeud(*TreeViewRig, [this](QTreeWidgetItem* n) {
    if (n->isExpanded()) f_elementsDeveloppes.push_back(elementDuNoeud(n));
    return false;
  });
  // Deletes all the items, so the selection and the expanded branches had to be noted before it,
  // as element addresses and not as nodes.
  TreeViewRig->clear();
  AjouterNoeudStructure(bateau->Rig(), nullptr);
  // There is no root when the rig is not to be drawn. The root shows the rig's plain name, in
  // place of the bracketed one that AjouterNoeudStructure gives a group.
  if (QTreeWidgetItem* racine = TreeViewRig->topLevelItem(0)) {
    racine->setText(0, QString::fromStdString(bateau->Rig()->f_identificateur));
    racine->setExpanded(true);
    developperTout(racine);
  }
  if (selection) {
    // The nodes are new, so the selection is found again by its element. If that element is no
    // longer listed, nothing is selected.
    SelectionnerElementStructure(selection);
    if (TreeViewRig->currentItem()) TreeViewRig->scrollToItem(TreeViewRig->currentItem());
  } else if (QTreeWidgetItem* n = TrouverNoeudElement(f_elementSelectionne)) {
    // Without a current node before the rebuild, the last chosen element is only brought into
    // view, not selected.
    TreeViewRig->scrollToItem(n);
  }
  f_rafraichissementActif = rafraichir;
}

// Adds the node and then, by recursion, its children. The result tells the caller whether this
// branch is expanded, so that its ancestors open too; an element left out returns false, and its
// children are left out with it.
bool TFormTrimoraProjectViewer::AjouterNoeudStructure(t_element3D* p_element, QTreeWidgetItem* p_parent) {
  // Only drawn groups, mast frames, anchorages and masts are listed.
  if (!p_element || !p_element->f_aDessiner) return false;
  auto* groupe = dynamic_cast<t_elt3d_complexe*>(p_element);
  if (!groupe && !dynamic_cast<t_repere_mat*>(p_element) && !dynamic_cast<t_Ancrage*>(p_element) &&
      !dynamic_cast<t_Mat*>(p_element))
    return false;
  // A group's name stands in brackets.
  const std::string texte = groupe ? "[" + p_element->f_identificateur + "]" : p_element->f_identificateur;
  // Both constructors attach the node at once, and the tree then owns it.
  auto* noeud = p_parent ? new QTreeWidgetItem(p_parent) : new QTreeWidgetItem(TreeViewRig);
  noeud->setText(0, QString::fromStdString(texte));
  noeud->setData(0, kRoleElement, QVariant::fromValue(reinterpret_cast<quintptr>(p_element)));
  const int32_t image = ImageNoeudStructure(*p_element, p_parent == nullptr);
  noeud->setData(0, kRoleImage, image);
  noeud->setIcon(0, TFormVisuSkeleton::IconeListeRig(image));
  // A locked group shows no children.
  bool enfantDeveloppe = false;
  // The recursive call stands on the left of the || on purpose. The other way round, the first
  // expanded child would cut the evaluation short and its later siblings would never be added.
  if (groupe && !groupe->f_locked)
    for (int32_t i = 0; i < groupe->NbEnfants(); ++i)
      enfantDeveloppe = AjouterNoeudStructure(groupe->Enfant(i), noeud) || enfantDeveloppe;
  // A branch stays expanded when it was, or when a child of it is.
  const bool developpe = enfantDeveloppe || std::find(f_elementsDeveloppes.begin(), f_elementsDeveloppes.end(),
                                                      p_element) != f_elementsDeveloppes.end();
  if (developpe) noeud->setExpanded(true);
  return developpe;
}

// Compares addresses only and never reads through p_element, so an element that is no longer in
// the tree is just not found.
QTreeWidgetItem* TFormTrimoraProjectViewer::TrouverNoeudElement(const t_element3D* p_element) const {
  if (!p_element) return nullptr;
  QTreeWidgetItem* trouve = nullptr;
  pourChaqueNoeud(*TreeViewRig, [&](QTreeWidgetItem* n) {
    if (elementDuNoeud(n) == p_element) trouve = n;
    return trouve != nullptr;
  });
  return trouve;
}

void TFormTrimoraProjectViewer::SelectionnerElementStructure(t_element3D* p_element) {
  // Selecting a node emits signals, and the flag stops a handler that comes back here from
  // starting a second selection inside the first.
  if (f_selectionEnCours) return;
  f_selectionEnCours = true;
  if (QTreeWidgetItem* n = TrouverNoeudElement(p_element)) {
    TreeViewRig->setCurrentItem(n);
    // The element is examined only once its node has been found. Groups and triangulations also
    // open, to show what they contain.
    if (dynamic_cast<t_elt3d_complexe*>(p_element) || dynamic_cast<t_triangulation*>(p_element))
      n->setExpanded(true);
  }
  f_selectionEnCours = false;
}

// Remembers the clicked element and shows its position in the user's unit and its angles in
// degrees. An element with neither parameters nor a frame gets empty fields and no update button.
void TFormTrimoraProjectViewer::TreeViewRigClick() {
  QTreeWidgetItem* noeud = TreeViewRig->currentItem();
  if (!noeud) return;
  t_element3D* e = elementDuNoeud(noeud);
  f_elementSelectionne = e;
  auto afficher = [this](const t_vect3& p_position, const t_vect3& p_angles) {
    EditPosX->setText(QString::fromStdString(texteLongueur(p_position[0])));
    EditPosY->setText(QString::fromStdString(texteLongueur(p_position[1])));
    EditPosZ->setText(QString::fromStdString(texteLongueur(p_position[2])));
    const std::string symbole = SymboleUnite(uniteGrande(), TM_LONGUEUR, true, false);
    LabelUnitPosition->setText(QString::fromStdString("(" + symbole + ")"));
    EditAngleX->setText(QString::fromStdString(texteAngle(p_angles[0])));
    EditAngleY->setText(QString::fromStdString(texteAngle(p_angles[1])));
    EditAngleZ->setText(QString::fromStdString(texteAngle(p_angles[2])));
  };
  bool affiche = false;
  // An element placed by its own parameters.
  if (e)
    if (const t_pElt* p = std::as_const(*e).GetPElt()) {
      afficher(p->posi, p->angles);
      affiche = true;
    }
  // A frame, by its translation and rotation.
  if (const auto* r = dynamic_cast<const t_repere_cplx*>(e)) {
    // Runs second, so for an element that has both, the frame's values are the ones left on
    // display.
    afficher(r->f_translation, r->f_rotation);
    affiche = true;
  }
  if (!affiche) {
    for (QLineEdit* ed : {EditPosX, EditPosY, EditPosZ, EditAngleX, EditAngleY, EditAngleZ}) ed->clear();
    LabelUnitPosition->clear();
  }
  TBXItemUpdateElem->setVisible(affiche);
}

// Counterpart of TreeViewRigClick: writes the edit fields back to the current node's element,
// rebuilds the element from them and then announces the change to the rig.
void TFormTrimoraProjectViewer::TBXItemUpdateElemClick() {
  t_bateau* bateau = f_document.GetBateauCourant();
  QTreeWidgetItem* noeud = TreeViewRig->currentItem();
  if (!f_document.Projet() || !bateau || !noeud) return;
  t_element3D* e = elementDuNoeud(noeud);
  if (!e) return;
  auto lire = [this](t_vect3& pv_position, t_vect3& pv_angles) {
    // Each old component is handed to its reader before the vector is assigned, since the braces
    // are evaluated first. For the angles, a field that cannot be read thus keeps its old value.
    pv_position = {lireLongueur(EditPosX, pv_position[0]), lireLongueur(EditPosY, pv_position[1]),
                   lireLongueur(EditPosZ, pv_position[2])};
    pv_angles = {lireAngle(EditAngleX, pv_angles[0]), lireAngle(EditAngleY, pv_angles[1]),
                 lireAngle(EditAngleZ, pv_angles[2])};
  };
  bool applique = false;
  if (t_pElt* p = e->GetPElt()) {
    lire(p->posi, p->angles);
    if (auto* rig = dynamic_cast<t_ElementRig*>(e)) {
      rig->BeginUpdate();
      rig->EndUpdate();
    }
    // Must come after the new values are stored, as the element is rebuilt from its parameters.
    e->ReInitFromParams(true);
    applique = true;
  }
  // Not an alternative to the block above: an element that has parameters and is also a frame gets
  // the same fields written to both.
  if (auto* r = dynamic_cast<t_repere_cplx*>(e)) {
    lire(r->f_translation, r->f_rotation);
    r->ReInitFromParams(true);
    applique = true;
  }
  // An element with nothing to edit leaves the rig untouched, so no change is announced.
  if (!applique) return;
  rigModifie();
  TreeViewRig->setFocus();
}

void TFormTrimoraProjectViewer::PanelStructureResizeMouseDown() {
  // Marks the drag as under way; the event filter and PanelStructureResizeMouseMove act only while
  // this is 1.
  f_redimStructure = 1;
  QWidget* p = TBXAlignmentPanelStructure;
  f_largeurStructureDepart = p->width();
  // The gap to the right of the panel is kept for the whole drag, so the right edge stays put and
  // only the left one moves.
  f_margeDroiteStructure = PanelContent->width() - p->x() - p->width();
  PanelStructureResize->hide();
}

void TFormTrimoraProjectViewer::PanelStructureResizeMouseMove(int32_t x) {
  if (f_redimStructure != 1) return;
  // x is negative to the left of the starting point, which widens the panel: from 300, an x of -40
  // gives 340 and an x of 40 gives 260. The width never falls below kLargeurMinStructure. The
  // starting width is used each time, so rounding or limits do not add up over the moves.
  const int32_t largeur = std::max(f_largeurStructureDepart - x, kLargeurMinStructure);
  QWidget* p = TBXAlignmentPanelStructure;
  // With a content of 1200, a right gap of 101 and a width of 340, the left edge comes to 1200 -
  // 340 - 101 = 759.
  p->setGeometry(PanelContent->width() - largeur - f_margeDroiteStructure, p->y(), largeur, p->height());
}

void TFormTrimoraProjectViewer::PanelStructureResizeMouseUp(int32_t x) {
  if (f_redimStructure == 1) {
    // The release position is applied first, because the splitter is then placed against the
    // panel's final left edge.
    PanelStructureResizeMouseMove(x);
    QWidget* p = TBXAlignmentPanelStructure;
    PanelStructureResize->move(p->x() - PanelStructureResize->width(), p->y());
    PanelStructureResize->show();
    PanelStructureResize->raise();
  }
  // Set even when no drag was under way, so that later mouse moves pass through the filter
  // untouched.
  f_redimStructure = -1;
}
