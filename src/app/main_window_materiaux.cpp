// The materials panel: the material groups the designer offers for the current sail, the
// picks of the 3D view that give panels the selected group, and the material map files.

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/opening_services.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/ke_rotations.h"
#include "online/directSMTP_sendmail.h"
#include "online/mapi_sendmail.h"
#include "platform/curseur_attente.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_file_dialogs.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "scene/liste_elements_3d.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/opengl_widget_host.h"
#include "view3d/visionneuse3d.h"

namespace {

// Width of the whole panel. The height of the help text is computed for it, so changing it also
// changes how that text wraps.
constexpr int32_t kLargeurPanneauMateriaux = 210;
constexpr int32_t kHauteurLabelMateriaux = 18;
// A minimum: the actions area grows beyond it when its text and links need more.
constexpr int32_t kHauteurActionsMateriaux = 150;

// The rows draw themselves through the window, which knows the groups' colours.
class t_delegueMateriaux : public QStyledItemDelegate {
public:
  // p_parent owns the delegate; the window is only referred to and must outlive it.
  t_delegueMateriaux(TFormTrimoraProjectViewer& p_fenetre, QObject* p_parent)
      : QStyledItemDelegate(p_parent), fenetre_(p_fenetre) {}
  // The window changes the pen and brush while drawing a row, so the painter's state is saved
  // around the call and the next row starts from a known one.
  void paint(QPainter* p_canvas, const QStyleOptionViewItem& p_option, const QModelIndex& p_index) const override {
    p_canvas->save();
    fenetre_.ListBoxMaterialDrawItem(*p_canvas, p_index.row(), p_option.rect,
                                     (p_option.state & QStyle::State_Selected) != 0);
    p_canvas->restore();
  }
  // RemplirListeMateriaux computes the list's height from the same row constant. A different
  // height here would leave rows cut off or a gap below them.
  QSize sizeHint(const QStyleOptionViewItem& p_option, const QModelIndex&) const override {
    return {p_option.rect.width(), TFormTrimoraProjectViewer::kHauteurLigneMateriau};
  }

private:
  TFormTrimoraProjectViewer& fenetre_;
};

// Red is in the lowest byte, then green, then blue: 0x00FF8000 gives red 0, green 128, blue 255.
// The top byte is dropped.
QColor couleurTColor(int32_t p_couleur) {
  return QColor(p_couleur & 0xFF, (p_couleur >> 8) & 0xFF, (p_couleur >> 16) & 0xFF);
}

// Null while TrimoraSoftware is not set; the callers test it before using a setting.
t_configRecord* configMateriaux() { return TrimoraSoftware ? &TrimoraSoftware->Config() : nullptr; }

// The current sail's group at the list's selected row; false without one.
bool groupeChoisi(TFormTrimoraProjectViewer& p_fenetre, std::string& pv_groupe) {
  // The row is not the group's number: f_indicesMateriaux translates it. With {0, 2, 5} in that
  // list, row 1 means group 2 of the sail.
  const int32_t ligne = p_fenetre.ListBoxMaterial->currentRow();
  t_VoileSk* voile = p_fenetre.f_document.GetVoileCourante();
  if (!voile || ligne < 0 || size_t(ligne) >= p_fenetre.f_indicesMateriaux.size()) return false;
  const t_listeGroupTissu& groupes = *voile->ListeGroupeTissu();
  const int32_t indice = p_fenetre.f_indicesMateriaux[size_t(ligne)];
  // The stored indices date from the last refill of the list, so they are checked again against
  // the groups the current sail has now. pv_groupe is left as it was whenever the result is false.
  if (indice < 0 || indice >= groupes.Count()) return false;
  pv_groupe = groupes.get_GroupTissu(indice).nom;
  return true;
}

std::string dialogueFichierQt(QWidget* p_parent, bool p_enregistrer, const std::string& p_titre,
                              const std::string& p_dossier, const std::string& p_filtre,
                              const std::string& p_extensionDefaut) {
  // Under another dialog service (batch runs, tests) no one is there to answer.
  if (dynamic_cast<QtDialogs*>(&dialogs()) == nullptr) return "";
  // One dialog serves for opening and saving, as p_enregistrer says. An empty result means that
  // nothing was chosen.
  std::unique_ptr<QFileDialog> d =
      CreateFileDialog(p_parent, QString::fromStdString(p_titre), QString::fromStdString(p_dossier),
                       QString::fromStdString(FiltreQt(p_filtre)));
  d->setAcceptMode(p_enregistrer ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A new name is allowed when saving; opening asks for a file that exists.
  d->setFileMode(p_enregistrer ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  d->setDefaultSuffix(QString::fromStdString(p_extensionDefaut));
  if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty()) return "";
  return d->selectedFiles().front().toStdString();
}

// The frame that places p_cible's geometry in the scene, walking down from p_noeud in the
// frame p_repere; false when p_cible is not below it.
bool repereElementDansScene(t_element3D& p_noeud, const t_mat44& p_repere, const t_element3D* p_cible,
                            t_mat44& pv_repere) {
  // The target is compared by address. One that is positioned globally ignores every frame above
  // it and its own position, hence the identity; otherwise its position is combined with the frame
  // received from its parents.
  if (&p_noeud == p_cible) {
    if (p_noeud.f_positionnementGlobal) pv_repere = mat44_identite;
    else ProduitMatrices44(p_repere, p_noeud.f_position, pv_repere);
    return true;
  }
  // Only a group has children to search, so any other element that isn't the target ends this
  // branch.
  auto* groupe = dynamic_cast<t_elt3d_complexe*>(&p_noeud);
  if (!groupe) return false;
  // The group states the frame its children live in, and that frame is passed down, so the
  // positions accumulate level by level.
  const t_mat44 repere = groupe->RepereEnfants(p_repere);
  // Depth first, stopping at the first match. Empty child slots are skipped.
  for (int32_t i = 0; i < groupe->NbEnfants(); ++i)
    if (t_element3D* e = groupe->Enfant(i); e && repereElementDansScene(*e, repere, p_cible, pv_repere)) return true;
  return false;
}

// The centre of what the element shows on the screen: the centroid of its facets as drawn
// (each weighted by its area on the screen), else of its nodes; false when it shows nothing.
bool centreEcranElement(TVisionneuse3D& p_vue, t_element3D& p_element, QPointF& pv_centre) {
  // Only a mesh has the nodes and facets this calculation needs.
  auto* maillage = dynamic_cast<t_3dFilaire*>(&p_element);
  if (!maillage) return false;
  t_mat44 repere = mat44_identite;
  // An element that can't be reached from the view's scene has no frame, and so no place on the
  // screen.
  if (!repereElementDansScene(p_vue.Scene(), mat44_identite, &p_element, repere)) return false;
  const t_liste_vect3& noeuds = maillage->Noeuds();
  // Without this test the average at the end would divide by zero.
  if (noeuds.Count() == 0) return false;
  std::vector<t_vect3> points(size_t(noeuds.Count()));
  // The nodes are in the element's own frame; they are brought into the scene's before the view
  // projects them.
  for (int32_t i = 0; i < noeuds.Count(); ++i) TransformerPoint44(repere, noeuds.get_element(i), points[size_t(i)]);
  std::vector<t_vect2> ecran;
  // The projected points keep the order of the nodes, and the facet indices below rely on it.
  p_vue.GetPositionPtProj(points, ecran);
  double aire = 0, cx = 0, cy = 0;
  const t_Mat_entiers& facettes = maillage->facettes();
  for (int32_t f = 0; f < facettes.Count(); ++f) {
    // The node numbers are read at positions 1, 3 and 5, so a facet needs at least six values.
    // Only these three corners count.
    if (facettes.GET_count(f) < 6) continue;
    const int32_t a = facettes.GET_valeur(f, 1), b = facettes.GET_valeur(f, 3), c = facettes.GET_valeur(f, 5);
    // A facet that names a node outside the list is skipped instead of reading past the projected
    // points.
    if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= int32_t(ecran.size())) continue;
    const t_vect2 &pa = ecran[size_t(a)], &pb = ecran[size_t(b)], &pc = ecran[size_t(c)];
    // Half the cross product of two sides: corners (0,0), (4,0) and (0,3) give |4 * 3 - 0 * 0| / 2
    // = 6. The absolute value makes facets seen from behind add to the total instead of cancelling
    // the others.
    const double s = std::fabs((double(pb[0]) - pa[0]) * (double(pc[1]) - pa[1]) -
                               (double(pc[0]) - pa[0]) * (double(pb[1]) - pa[1])) / 2;
    aire += s;
    // Each facet's centroid counts by its area. In the same example the x centroid is (0 + 4 + 0)
    // / 3 = 1.33, which adds 8 to cx; dividing by the total area later undoes the weight.
    cx += s * (double(pa[0]) + pb[0] + pc[0]) / 3;
    cy += s * (double(pa[1]) + pb[1] + pc[1]) / 3;
  }
  // The area is zero when no facet was usable or when all are seen edge on. The plain mean of the
  // nodes then takes over, which also avoids a division by zero.
  if (aire > 0) {
    pv_centre = QPointF(cx / aire, cy / aire);
    return true;
  }
  for (const t_vect2& p : ecran) cx += p[0], cy += p[1];
  pv_centre = QPointF(cx / double(ecran.size()), cy / double(ecran.size()));
  return true;
}

// The names of a selection window that stand for what it encloses: an element whose centre
// on the screen lies inside the window, drawn from where the drag started to where it was
// released (p_relache, on the screen). The view names every element the window touches; one
// that only reaches into it stays as it is. Names without an element to place are kept.
TStringList elementsEnfermes(TFormVisuSkeleton* p_visu, const TStringList& p_identifiants,
                             t_liste_elements_3d* p_elements, QPoint p_relache) {
  // The two lists run in parallel, element i being the one named by identifier i. If their lengths
  // differ they can't be matched, and the names are returned unfiltered.
  if (!p_visu || !p_elements || p_elements->Count() != p_identifiants.Count()) return p_identifiants;
  // The start of the drag is in the view widget's coordinates and the release in the screen's, so
  // the release is mapped to the same widget before the two are combined.
  const QWidget* zone = p_visu->HoteVisionneuse ? static_cast<QWidget*>(p_visu->HoteVisionneuse) : p_visu->PanelGesture;
  const QPoint fin = zone ? zone->mapFromGlobal(p_relache) : p_relache;
  // A drag may go up or to the left: from (300,200) to (100,50) is normalised to left 100, top 50,
  // right 300, bottom 200, as the comparisons below require.
  const QRectF fenetre = QRectF(QPointF(p_visu->f_xEnfonce, p_visu->f_yEnfonce), QPointF(fin)).normalized();
  TStringList enfermes;
  for (int32_t i = 0; i < p_identifiants.Count(); ++i) {
    t_element3D* e = p_elements->get_element(i);
    QPointF centre;
    const bool place = e && centreEcranElement(p_visu->Visionneuse3DSkeleton(), *e, centre);
    // A centre exactly on the edge counts as inside.
    if (!place || (centre.x() >= fenetre.left() && centre.x() <= fenetre.right() && centre.y() >= fenetre.top() &&
                   centre.y() <= fenetre.bottom()))
      enfermes.Add(p_identifiants.Strings(i));
  }
  return enfermes;
}

// Keeps the dot and lowers the case, so "map.TRX" gives ".trx". The cast avoids passing a negative
// char to std::tolower.
std::string extensionCarte(const std::string& p_fichier) {
  std::string e = std::filesystem::path(p_fichier).extension().string();
  for (char& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

}  // namespace

// Sets the default mail senders, then builds the panel's widgets from top to bottom and connects
// them. The list height and positions set here are provisional: RemplirListeMateriaux computes
// them again from the number of rows, so it needs these widgets to exist.
void TFormTrimoraProjectViewer::creerPanneauMateriaux() {
  f_services.f_envoyerMailSMTP = [](const t_mailMateriaux& p_mail, const std::string& p_motDePasse) -> int32_t {
    const t_configRecord* c = configMateriaux();
    // Any result other than 0 counts as a failure for the caller; with no settings there is no
    // server to try.
    if (!c) return 1;
    const t_configRecord_EmailSettings& e = c->EmailSettings;
    TStringList piecesJointes;
    piecesJointes.Add(p_mail.pieceJointe);
    // The password comes in as a parameter, apart from the other settings, and logging is off for
    // this call.
    return SMTPSendMail(e.SMTPHost, e.SMTPPort, e.SMTPUsername, p_motDePasse, e.SenderName, e.SenderEmail,
                        p_mail.destinataire, nullptr, nullptr, nullptr, &piecesJointes, p_mail.sujet, p_mail.corps,
                        /*p_errors=*/nullptr, /*p_log=*/false, "", "", /*p_useTls=*/true);
  };
  f_services.f_envoyerMailClient = [](const t_mailMateriaux& p_mail, std::string& pv_texteErreur) -> int32_t {
    TStringList piecesJointes;
    piecesJointes.Add(p_mail.pieceJointe);
    const int32_t r = MAPISendMailMessage(0, p_mail.destinataire, nullptr, &piecesJointes, p_mail.sujet, p_mail.corps);
    // The text is filled in only on failure; the caller shows it next to the code returned here.
    if (r != 0) pv_texteErreur = MAPIErrorText(r);
    return r;
  };
  QWidget* p = TBXAlignmentPanelMaterials;
  p->resize(kLargeurPanneauMateriaux, 200);
  TBXLabelMaterials = new QLabel("Materials:", p);
  TBXLabelMaterials->setObjectName("TBXLabelMaterials");
  TBXLabelMaterials->setGeometry(2, 0, kLargeurPanneauMateriaux - 4, kHauteurLabelMateriaux);
  // Created hidden, as is the Save item below; nothing in this function shows them again.
  TBXItemEmailMaterial = item(p, "TBXItemEmailMaterial", "Email");
  TBXItemEmailMaterial->setVisible(false);
  TBXItemSaveMaterial = item(p, "TBXItemSaveMaterial", "Save");
  TBXItemSaveMaterial->setToolTip("Save the material selection");
  TBXItemSaveMaterial->setVisible(false);

  ListBoxMaterial = new QListWidget(p);
  ListBoxMaterial->setObjectName("ListBoxMaterial");
  ListBoxMaterial->setUniformItemSizes(true);
  ListBoxMaterial->setFrameShape(QFrame::NoFrame);
  // setItemDelegate doesn't take ownership, so the list is also given as parent in order to delete
  // the delegate with itself.
  ListBoxMaterial->setItemDelegate(new t_delegueMateriaux(*this, ListBoxMaterial));
  // Height 5 is what an empty list gets: zero rows plus the margin RemplirListeMateriaux adds.
  ListBoxMaterial->setGeometry(0, kHauteurLabelMateriaux, kLargeurPanneauMateriaux, 5);

  TBXAlignmentPanelMaterialsActions = new QWidget(p);
  TBXAlignmentPanelMaterialsActions->setObjectName("TBXAlignmentPanelMaterialsActions");
  TBXAlignmentPanelMaterialsActions->setGeometry(0, kHauteurLabelMateriaux + 5, kLargeurPanneauMateriaux,
                                                 kHauteurActionsMateriaux);
  auto* disposition = new QVBoxLayout(TBXAlignmentPanelMaterialsActions);
  disposition->setContentsMargins(4, 4, 4, 4);
  LabelMaterialsActions = new QLabel(
      "Select a material in the list and click on a panel to change its material.\r\n\r\nKeep the \"Shift\" or "
      "\"Alt\" key pressed and draw a selection window to change the material of more than one panel.",
      TBXAlignmentPanelMaterialsActions);
  LabelMaterialsActions->setObjectName("LabelMaterialsActions");
  LabelMaterialsActions->setWordWrap(true);
  disposition->addWidget(LabelMaterialsActions);
  // Adds a label that looks and acts as a link. Its "#" address leads nowhere: the click comes
  // back through linkActivated, connected below.
  auto lien = [this, disposition](const char* p_nom, const char* p_texte) {
    auto* l = new QLabel(QString("<a href=\"#\">%1</a>").arg(p_texte), TBXAlignmentPanelMaterialsActions);
    l->setObjectName(p_nom);
    // Only the link reacts to the mouse; the text can't be selected.
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    disposition->addWidget(l);
    return l;
  };
  TBXLinkLoadMaterialSelection = lien("TBXLinkLoadMaterialSelection", "Load your material selection");
  TBXLinkSaveMaterialSelection = lien("TBXLinkSaveMaterialSelection", "Save your material selection");
  // As high as the wrapped help text and the links need: a fixed height cut its first and
  // last lines.
  const int32_t hauteurActions = disposition->hasHeightForWidth()
                                     ? disposition->heightForWidth(kLargeurPanneauMateriaux)
                                     : disposition->sizeHint().height();
  // The computed height is used when it exceeds the minimum, so long wrapped text is not cut.
  TBXAlignmentPanelMaterialsActions->resize(kLargeurPanneauMateriaux, std::max(hauteurActions, kHauteurActionsMateriaux));

  connect(TBXLinkLoadMaterialSelection, &QLabel::linkActivated, this, [this] { TBXLinkLoadMaterialSelectionClick(); });
  connect(TBXLinkSaveMaterialSelection, &QLabel::linkActivated, this, [this] { TBXLinkSaveMaterialSelectionClick(); });
  connect(TBXItemEmailMaterial, &QAction::triggered, this, [this] { TBXItemEmailMaterialClick(); });
  // The Save item and the save link share one handler, so both follow the same steps.
  connect(TBXItemSaveMaterial, &QAction::triggered, this, [this] { TBXLinkSaveMaterialSelectionClick(); });
  // A new selection is drawn at once.
  connect(ListBoxMaterial, &QListWidget::currentRowChanged, ListBoxMaterial, [this] { ListBoxMaterial->update(); });
}

// Rebuilds the rows and then the panel's heights. Row r of the list and entry r of
// f_indicesMateriaux must describe the same group, so the two are always renewed together here.
void TFormTrimoraProjectViewer::RemplirListeMateriaux() {
  // Refilled from nothing; the selected row is kept.
  const int32_t selection = ListBoxMaterial->currentRow();
  // Clearing also loses the current row, which is why it was read just before.
  ListBoxMaterial->clear();
  // The current sail's materials, when its sail spec lets the user choose, limited to those the project offers.
  f_indicesMateriaux = f_document.GroupesMateriauxProposes();
  if (t_VoileSk* voile = f_document.GetVoileCourante()) {
    const t_listeGroupTissu& groupes = *voile->ListeGroupeTissu();
    // The rows are added in the order of the indices, which keeps the row-to-group translation
    // valid for drawing and picking.
    for (int32_t i : f_indicesMateriaux) ListBoxMaterial->addItem(QString::fromStdString(groupes.get_GroupTissu(i).nom));
  }
  // The row number is what is kept, not the group: after a change of sail the same row may stand
  // for another material. If the new list is shorter, no row is selected.
  if (selection >= 0 && selection < ListBoxMaterial->count()) ListBoxMaterial->setCurrentRow(selection);
  // The list is as tall as its rows, the actions just below it.
  const int32_t hauteurListe = ListBoxMaterial->count() * kHauteurLigneMateriau + 5;
  ListBoxMaterial->setGeometry(0, TBXLabelMaterials->height(), TBXAlignmentPanelMaterials->width(), hauteurListe);
  TBXAlignmentPanelMaterialsActions->move(0, TBXLabelMaterials->height() + hauteurListe);
  // The sum of the label, the list and the actions. The actions area keeps the height it got at
  // creation; only the list's part varies.
  TBXAlignmentPanelMaterials->resize(TBXAlignmentPanelMaterials->width(),
                                     hauteurListe + TBXLabelMaterials->height() +
                                         TBXAlignmentPanelMaterialsActions->height());
}

// Draws one whole row, background included, as the delegate draws nothing of its own. A row that
// no longer matches a group of the current sail is left undrawn.
void TFormTrimoraProjectViewer::ListBoxMaterialDrawItem(QPainter& p_canvas, int32_t p_ligne, const QRect& p_rect,
                                                        bool p_selectionnee) {
  t_VoileSk* voile = f_document.GetVoileCourante();
  if (!voile || p_ligne < 0 || size_t(p_ligne) >= f_indicesMateriaux.size()) return;
  const t_listeGroupTissu& groupes = *voile->ListeGroupeTissu();
  const int32_t indice = f_indicesMateriaux[size_t(p_ligne)];
  if (indice < 0 || indice >= groupes.Count()) return;
  const QPalette& pal = ListBoxMaterial->palette();
  p_canvas.fillRect(p_rect, pal.brush(p_selectionnee ? QPalette::Highlight : QPalette::Base));
  // The swatch spans (left + 1, top + 1) to (left + 13, bottom - 1), outline included.
  const QRect echantillon(p_rect.left() + 1, p_rect.top() + 1, 12, p_rect.height() - 2);
  p_canvas.fillRect(echantillon, couleurTColor(groupes.get_GroupTissu(indice).couleur));
  // Width 0 is Qt's cosmetic pen: one pixel wide whatever the painter's scale.
  p_canvas.setPen(QPen(Qt::black, 0));
  p_canvas.setBrush(Qt::NoBrush);
  // drawRect with such a pen reaches one pixel further right and down than the rectangle's size,
  // so one is taken off each to keep the outline on the swatch.
  p_canvas.drawRect(echantillon.adjusted(0, 0, -1, -1));
  p_canvas.setPen(pal.color(p_selectionnee ? QPalette::HighlightedText : QPalette::Text));
  const QListWidgetItem* item = ListBoxMaterial->item(p_ligne);
  // The text starts 14 pixels in, just clear of the swatch, and comes from the list item; a
  // missing item gives an empty text.
  p_canvas.drawText(QRect(p_rect.left() + 14, p_rect.top(), p_rect.width() - 14, p_rect.height()),
                    Qt::AlignLeft | Qt::AlignTop, item ? item->text() : QString());
}

// Brings everything into line with the checked state of the menu item: the panel, the selection
// window of the 3D view and the sails drawn. It reads that state and never sets it, so code that
// calls it directly must set the item first.
void TFormTrimoraProjectViewer::TBXItemMaterialsClick() {
  // Kept to recognise a real change from hidden to shown. Called again while already shown, the
  // document would otherwise record the sails the mode itself has hidden as the state to restore.
  const bool avant = f_materiauxAffiches;
  f_materiauxAffiches = TBXItemMaterials->isChecked();
  TBXAlignmentPanelMaterials->setVisible(f_materiauxAffiches);
  if (f_visu) f_visu->Visionneuse3DSkeleton().SetFenetreSelectionAvecShift(f_materiauxAffiches);
  // On showing: the document keeps which sails were drawn, to restore on hiding and to
  // save in place of the mode's hiding.
  if (!avant && f_materiauxAffiches) f_document.DebutMasquageMode();
  if (f_materiauxAffiches) {
    // Picking in the 3D view needs the selection on; the panel goes below the rules panel.
    if (t_configRecord* c = configMateriaux(); c && !c->View3D.Selection3DActive) {
      c->View3D.Selection3DActive = true;
      if (f_visu) f_visu->AppliquerConfigView3D();
    }
    // Position used without a 3D view: top 0, left 4.
    int32_t haut = 0, gauche = 4;
    if (f_visu) {
      const QWidget* regles = f_visu->TBXAlignmentPanelMRules;
      haut = regles->y();
      gauche = regles->x();
      // A hidden panel takes no room. With the rules panel at y = 10 and 100 high, this one starts
      // at 10 + 100 + 4 = 114; hidden, it starts at 10, before the boat number panel is counted.
      if (!regles->isHidden()) haut += regles->height() + 4;
    }
    if (!TBXAlignmentPanelBoatNumber->isHidden()) haut += TBXAlignmentPanelBoatNumber->height() + 4;
    TBXAlignmentPanelMaterials->move(gauche, haut);
    TBXAlignmentPanelMaterials->raise();
  } else {
    // On hiding: the sails drawn as before.
    f_document.FinMasquageMode();
  }
  // SetMateriauxActifs clears this flag around its call so that no refresh happens in between.
  if (f_rafraichissementActif) RafraichirAffichage();
}

// Leaves the mode in every case; p_actifs only decides whether the user may enter it again. The
// display isn't refreshed here, so the caller does it when needed.
void TFormTrimoraProjectViewer::SetMateriauxActifs(bool p_actifs, bool p_memeMateriauPatchesInternes) {
  // The previous value is restored at the end rather than plain true, so a caller that had already
  // suspended the refresh keeps it suspended.
  const bool rafraichir = f_rafraichissementActif;
  f_rafraichissementActif = false;
  f_document.DefinirMemeMateriauPatchesInternes(p_memeMateriauPatchesInternes);
  TBXItemMaterials->setEnabled(p_actifs);
  TBXItemMaterials->setChecked(false);
  // setChecked doesn't emit triggered, so the handler is called directly, after the item has its
  // new state.
  TBXItemMaterialsClick();
  f_rafraichissementActif = rafraichir;
}

// Gives the clicked panel the group selected in the list. With no row selected no material
// changes, though the refresh asked for by p_rafraichir still takes place.
void TFormTrimoraProjectViewer::AppliquerMateriauPanneau(const std::string& p_identifiant, const std::string&,
                                                         t_element3D*, int32_t, int32_t, bool p_rafraichir,
                                                         const std::string&) {
  t_VoileSk* voile = f_document.GetVoileCourante();
  if (!voile || !TBXItemMaterials->isChecked()) return;
  if (std::string groupe; groupeChoisi(*this, groupe)) f_document.AppliquerMateriauPanneau(p_identifiant, groupe);
  if (p_rafraichir) {
    // The sail's 3D representation is invalidated before the refresh, so that the rebuilt scene is
    // not drawn from the old one.
    voile->invaliderRepresentation3dVSk(/*p_voileModified=*/false);
    RafraichirAffichage();
  }
}

// The same for a selection window, except that panels the window only touches are filtered out
// first. p_x and p_y are where the mouse was released, on the screen.
void TFormTrimoraProjectViewer::AppliquerMateriauPanneaux(TStringList* p_identifiants, TStringList*,
                                                          t_liste_elements_3d* p_elements, int32_t p_x, int32_t p_y,
                                                          bool p_rafraichir) {
  t_VoileSk* voile = f_document.GetVoileCourante();
  if (!voile || !TBXItemMaterials->isChecked()) return;
  // Declared outside the block because p_identifiants is made to point to it and is used after the
  // block ends. The caller's list stays unchanged.
  TStringList enfermes;
  if (p_identifiants) {
    enfermes = elementsEnfermes(f_visu.data(), *p_identifiants, p_elements, {p_x, p_y});
    p_identifiants = &enfermes;
  }
  if (std::string groupe; p_identifiants && groupeChoisi(*this, groupe))
    f_document.AppliquerMateriauPanneaux(*p_identifiants, groupe);
  if (p_rafraichir) {
    voile->invaliderRepresentation3dVSk(/*p_voileModified=*/false);
    RafraichirAffichage();
  }
}

// Outside the materials mode there is no restriction. Within it, only an identifier that names a
// panel of the current sail is accepted, and without a current sail none is.
bool TFormTrimoraProjectViewer::EstPanneauSelectionnable(const std::string& p_identifiant) {
  if (!TBXItemMaterials->isChecked()) return true;
  t_VoileSk* voile = f_document.GetVoileCourante();
  return voile && ChercherPanneauVoile(*voile, p_identifiant) != nullptr;
}

// Same rule as for selecting, so a name is confirmed exactly when its panel can be picked.
bool TFormTrimoraProjectViewer::ConfirmerNomPanneau(const std::string& p_identifiant) {
  return EstPanneauSelectionnable(p_identifiant);
}

// Returns true only when the file was written. Without a boat it fails in silence; a write error
// is shown here, so callers need not report it again.
bool TFormTrimoraProjectViewer::EnregistrerCarteMateriaux(const std::string& p_fichier) {
  if (!f_document.GetBateauCourant()) return false;
  // Remembered before writing, so the next dialog opens in this folder even after a failure.
  if (t_configRecord* c = configMateriaux()) c->Paths.LastOpenedFile = p_fichier;
  std::string erreur;
  if (f_document.EnregistrerCarteMateriaux(p_fichier, erreur)) return true;
  ShowMessage(erreur);
  return false;
}

void TFormTrimoraProjectViewer::ChargerCarteMateriaux(const std::string& p_fichier) {
  std::error_code e;
  // A missing file or a folder is passed over without a message; the error_code form keeps the
  // test from throwing.
  if (!std::filesystem::is_regular_file(p_fichier, e)) return;
  if (t_configRecord* c = configMateriaux()) c->Paths.LastOpenedFile = p_fichier;
  // A damaged file is reported and changes nothing.
  std::string erreur;
  // The display is refreshed only after a successful load. A failure without a text stays silent.
  if (f_document.ChargerCarteMateriaux(p_fichier, erreur)) RafraichirAffichage();
  else if (!erreur.empty()) ShowMessage(erreur);
}

void TFormTrimoraProjectViewer::TBXLinkLoadMaterialSelectionClick() {
  if (f_document.VerrouMotDePasse()) return;
  const std::string filtre = "Material file (*.TRX)|*.trx";
  const std::string dossier = dossierInitial(".trx");
  const std::string fichier = f_services.f_choisirFichier
                                  ? f_services.f_choisirFichier("Load material file...", dossier, filtre, "trx")
                                  : dialogueFichierQt(this, false, "Load material file...", dossier, filtre, "trx");
  // A cancelled dialog and a file of another type end the same way, with nothing loaded.
  if (fichier.empty() || extensionCarte(fichier) != ".trx") return;
  ChargerCarteMateriaux(fichier);
}

// Asks for a name, writes the map and then tells the user to send it to the designer, with the
// address when the project gives one.
void TFormTrimoraProjectViewer::TBXLinkSaveMaterialSelectionClick() {
  const std::string filtre = "trx file (*.trx)|*.trx";
  const std::string depart = departEnregistrement(".trx");
  std::string fichier = f_services.f_choisirFichierEnregistrement
                            ? f_services.f_choisirFichierEnregistrement("Save material map", depart, filtre, "trx")
                            : ChoisirFichierEnregistrementQt(this, "Save material map", depart, filtre, "trx");
  if (fichier.empty()) return;
  // The extension is forced whatever was typed, so "map.dat" is written as "map.trx", which the
  // load command accepts.
  fichier = std::filesystem::path(fichier).replace_extension(".trx").string();
  // A map that could not be written is not announced as sent.
  if (!EnregistrerCarteMateriaux(fichier)) return;
  if (const std::string email = f_document.EmailConcepteur(); !email.empty())
    ShowMessage("Please send this file to your designer (" + email + "):" + "\r\n" + fichier);
  else
    ShowMessage("Please send this file to your designer: \r\n" + fichier);
}

// Writes the map to a temporary file, mails it to the designer as an attachment and deletes it.
// The file must exist until the sender has returned, so it is removed last.
void TFormTrimoraProjectViewer::TBXItemEmailMaterialClick() {
  // The mapping into a temporary file.
  BusyCursor sablier;
  const t_configRecord* c = configMateriaux();
  std::string chemin;
  // Without settings the folder passed is empty. chemin receives the path of the file, which is
  // then used for the attachment and for the removal.
  const t_documentProjet::t_carteTemporaire carte =
      f_document.EcrireCarteMateriauxTemporaire(c ? c->Paths.TempFolder : std::string(), chemin);
  // No project means nothing to send, and nothing is said; any other failure to write the file is
  // reported.
  if (carte == t_documentProjet::t_carteTemporaire::SansProjet) return;
  if (carte != t_documentProjet::t_carteTemporaire::Ecrite) {
    ShowMessage("retry");
    return;
  }
  t_mailMateriaux mail;
  mail.destinataire = f_document.EmailConcepteur();
  mail.sujet = "Trimora viewer material mapping";
  mail.corps = "TRJ file:\r\n" + f_document.GetCurrentProjectFileName() + "\r\n\r\nAdd your comments...";
  // Only the path is stored, not the content.
  mail.pieceJointe = chemin;
  // By SMTP or through the desktop's mail program, as the settings say.
  if (c && c->EmailSettings.EmailSendingMode == 1) {
    // The password is the secret store's, read with the settings; it is never logged.
    const int32_t r = f_services.f_envoyerMailSMTP ? f_services.f_envoyerMailSMTP(mail, c->EmailSettings.SMTPPassword) : 1;
    // A sender that isn't set counts as failure 1, so the user still gets this message.
    if (r != 0) ShowMessage("Error sending email! Please check the SMTP parameters in the Trimora settings.");
  } else {
    std::string texte;
    // The sender fills texte when it fails; its code and this text are shown together.
    const int32_t r = f_services.f_envoyerMailClient ? f_services.f_envoyerMailClient(mail, texte) : 1;
    if (r != 0) ShowMessage("Error sending email (code:" + std::to_string(r) + ")" + "\r\n" + texte);
  }
  // Reached after both ways of sending, whether they succeeded or not, so the temporary file
  // doesn't stay behind after a failed mail.
  std::remove(chemin.c_str());
}
