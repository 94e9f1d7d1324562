// The 3D view window's use of the mouse in the view: the pick handed to the main window
// (one element, or the ambiguity menu with the anchorages near the mouse), the mouse rays,
// the status bar, the cursor and the magnifier.
#include <QAction>
#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/number_format.h"
#include "platform/image_decode.h"
#include "platform/string_list.h"
#include "scene/ancrage.h"
#include "scene/cable.h"
#include "scene/element_rig.h"
#include "scene/elt3d_complexe.h"
#include "scene/liste_elements_3d.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/opengl_widget_host.h"
#include "view3d/visionneuse3d.h"

namespace {

// The arrow is taken straight from Qt in MajBarreEtat; the two cross cursors are looked up with
// CurseurVisu.
constexpr int32_t kCurseurFlecheVue = 0;
constexpr int32_t kCurseurCroixVue = 1030, kCurseurCroixLargeVue = 1031;
// An anchorage closer than this to the mouse, in screen pixels, gets a sub-item.
constexpr double kDistanceAncrageMenu = 10;
// The magnifier takes a third of the view's smaller side and captures at most this square.
constexpr int32_t kCoteCaptureLoupe = 50;
// Marks a sub-item, whose caption is sent with the element.
constexpr const char* kProprieteSousItem = "sousItemAmbiguite";
// Pictures in TBImageListRig.
constexpr int32_t kNbIconesRig = 33;

// Trims both ends of every byte up to the space. The cast to uint8_t matters: with a signed char,
// the bytes of an accented UTF-8 letter would be negative and count as blanks. A text made only of
// blanks gives an empty string.
std::string sansBlancs(const std::string& p_texte) {
  size_t d = 0, f = p_texte.size();
  while (d < f && uint8_t(p_texte[d]) <= ' ') ++d;
  while (f > d && uint8_t(p_texte[f - 1]) <= ' ') --f;
  return p_texte.substr(d, f - d);
}

// The frame that places p_cible's own geometry in the scene, found by walking down from
// p_noeud in the frame p_repere; false when p_cible is not below it.
bool repereDansScene(t_element3D& p_noeud, const t_mat44& p_repere, const t_element3D* p_cible,
                     t_mat44& pv_repere) {
  if (&p_noeud == p_cible) {
    // Such an element ignores the frames of its parents, so the frame accumulated on the way down
    // is dropped.
    if (p_noeud.f_positionnementGlobal)
      pv_repere = mat44_identite;
    else
      ProduitMatrices44(p_repere, p_noeud.f_position, pv_repere);
    return true;
  }
  auto* g = dynamic_cast<t_elt3d_complexe*>(&p_noeud);
  if (!g) return false;
  // The frame is passed down by value of the level, so siblings all start from the same parent
  // frame. The search is depth first and ends at the first match; pv_repere is written only on
  // that match.
  const t_mat44 repere = g->RepereEnfants(p_repere);
  for (int32_t i = 0; i < g->NbEnfants(); ++i) {
    t_element3D* e = g->Enfant(i);
    if (e && repereDansScene(*e, repere, p_cible, pv_repere)) return true;
  }
  return false;
}

// The event's list owns what it holds: the scene's elements are only lent to it.
class t_listeElementsPretee {
public:
  // The list only accepts unique_ptr, so each borrowed pointer is wrapped as if it were owned. The
  // destructor has to undo this.
  explicit t_listeElementsPretee(const std::vector<t_element3D*>& p_elements) {
    for (t_element3D* e : p_elements) f_liste.ajouter(std::unique_ptr<t_element3D>(e));
  }
  // Takes the pointers back out and releases them without deleting. Without this step the list
  // would destroy elements that the scene still uses.
  ~t_listeElementsPretee() {
    for (auto& e : f_liste.vider_sans_detruire()) (void)e.release();
  }
  // The pointer is valid only while this object lives, so the receiver must be done with it before
  // the end of the scope.
  t_liste_elements_3d* liste() { return &f_liste; }

private:
  t_liste_elements_3d f_liste;
};

}  // namespace

// ---- Icons -----------------------------------------------------------------------------

int32_t TFormVisuSkeleton::IconeAmbiguite(const t_element3D& p_element) {
  if (auto* cable = dynamic_cast<const t_Cable*>(&p_element)) {
    // The type is tested before the stiffness: a cable of type 3 with zero stiffness gets 28, not
    // 31.
    const int32_t type = cable->pCable().f_StructureCableType;
    if (type == 1 || type == 3) return 28;
    if (cable->pCable().f_StructureCableStiffnessN < 1e-6f) return 31;
    return 2;
  }
  if (auto* ancrage = dynamic_cast<const t_Ancrage*>(&p_element))
    return ancrage->pAncrage().f_StructureAttachmentMode == 1 ? 30 : 29;
  // Built once, at the first call. The match is on the exact class name, so a class missing here
  // gets -1 even if it derives from a listed one, and IconeListeRig turns -1 into an empty icon.
  static const std::map<std::string, int32_t> kIconesParClasse = {
      {"t_Mat", 5},           {"t_Coque", 7},          {"t_CoqueAdv", 6},
      {"t_Bdf", 8},           {"t_Rail", 9},           {"t_tri_ancrages", 10},
      {"t_Wing", 12},         {"t_tri_Cordes", 16},    {"t_tri_CordesAsy", 16},
      {"t_tri_Asy2", 16},     {"t_tri_genois3", 17},   {"t_tri_genois4", 18},
      {"t_tri_genois5", 19},  {"t_tri_genois6", 27},   {"t_tri_gv3", 20},
      {"t_tri_gv4", 20},      {"t_tri_windsurf", 26},  {"t_WindSensor", 32}};
  const auto it = kIconesParClasse.find(p_element.ClassName());
  return it == kIconesParClasse.end() ? -1 : it->second;
}

// Pictures of our own: a coloured tile per index, its hue from the index.
QIcon TFormVisuSkeleton::IconeListeRig(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= kNbIconesRig) return QIcon();
  QPixmap image(16, 16);
  image.fill(Qt::transparent);
  QPainter peintre(&image);
  peintre.setRenderHint(QPainter::Antialiasing);
  // 47 and 360 share no factor, so the indices in range all get different hues: index 2 gives 94,
  // index 8 gives 376 % 360 = 16.
  peintre.setBrush(QColor::fromHsv((p_indice * 47) % 360, 160, 210));
  peintre.setPen(QColor(40, 40, 40));
  peintre.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
  peintre.end();
  return QIcon(image);
}

// ---- Status bar and cursor --------------------------------------------------------------

void TFormVisuSkeleton::MajBarreEtat(int32_t x, int32_t y) {
  TVisionneuse3D& v = *f_visionneuse;
  std::string texte;
  const bool ortho = v.ModeProjection() == MPOrtho;
  // A position is shown only in orthographic projection, where one pixel covers the same length
  // everywhere. The width test also protects the division below.
  if (ortho && v.Width() > 0) {
    const t_vect3 oeil = v.PositionOeil().xyz(), visee = v.PositionVisee().xyz();
    // f is the line of sight, r points to the right of the screen and s to its top. Only r and s
    // are normalised, since the offsets are measured along them.
    const t_vect3 f = {visee[0] - oeil[0], visee[1] - oeil[1], visee[2] - oeil[2]};
    t_vect3 r, s;
    produit_vectoriel_3d(f, v.PositionHaut().xyz(), r);
    normer_3d(r);
    produit_vectoriel_3d(r, f, s);
    normer_3d(s);
    // Scene length of one pixel: a field 10 wide over 800 pixels gives 0.0125, so a mouse 80
    // pixels right of the centre moves the point by 1 along r. The y difference is reversed
    // because window y grows downwards. The point found lies in the plane through the target,
    // square to the line of sight.
    const double c = v.LargeurChampOrtho() / v.Width();
    const double ks = (v.CentreDegageY() - y) * c, kr = c * (x - v.CentreDegageX());
    std::string point;
    for (int k = 0; k < 3; ++k) {
      if (k > 0) point += ";";
      point += FormatFixed(visee[k] + s[k] * ks + r[k] * kr, 4);
    }
    texte = point + " / ";
  }
  const std::vector<t_element3D*>& selection = v.ElemsSelect();
  for (size_t i = 0; i < selection.size(); ++i) {
    if (i > 0) texte += " | ";
    // A null entry adds no name but keeps its separator.
    if (selection[i]) texte += selection[i]->f_identificateur;
  }
  PanneauxStatusBar[2]->setText(QString::fromStdString(texte));

  // The arrow has priority over both crosses, whatever the configured cursor size.
  if (!selection.empty() && v.SelectionContinue())
    f_curseurVue = kCurseurFlecheVue;
  else if (ConfigVisu3D().View3D.UseLargeMouseCursor)
    f_curseurVue = kCurseurCroixLargeVue;
  else
    f_curseurVue = kCurseurCroixVue;
  QWidget* zone = HoteVisionneuse ? static_cast<QWidget*>(HoteVisionneuse) : PanelGesture;
  if (zone) {
    // CurseurVisu may give null for a cross; the zone then keeps the cursor it had.
    const QCursor* c = CurseurVisu(f_curseurVue);
    if (f_curseurVue == kCurseurFlecheVue)
      zone->setCursor(Qt::ArrowCursor);
    else if (c)
      zone->setCursor(*c);
  }

  PanneauxStatusBar[0]->setText(QString::fromStdString("x" + FormatFixed(v.FactMouvement(), 2)));
  PanneauxStatusBar[1]->setText(
      ortho ? QString::fromStdString(FormatFixed(v.LargeurChampOrtho(), 2) + "m")
            : QString::fromStdString(FormatFixed(v.AnglePerspectiveY(), 2)) + QChar(0x00B0));
}

// ---- Magnifier ---------------------------------------------------------------------------

void TFormVisuSkeleton::MajLoupe(int32_t x, int32_t y) {
  // isVisibleTo asks whether the panel would show with the form, so nothing is captured while the
  // magnifier is switched off.
  if (!TBXAlignmentPanelZoom || !TBXAlignmentPanelZoom->isVisibleTo(this)) return;
  TVisionneuse3D& v = *f_visionneuse;
  const int32_t W = v.Width(), H = v.Height();
  // A view of 900 by 600 gives a square of 200. A view with a side of 0 or 1 pixel rounds to 0 and
  // is left alone.
  const int32_t cote = int32_t(std::nearbyint(std::min(W, H) / 3.0));
  if (cote <= 0) return;
  // The magnifier sits in the corner opposite the mouse so that it never covers the spot it
  // enlarges: in a view 900 wide with a side of 200, x = 700 puts it at 0 and x = 100 puts it at
  // 700.
  const int32_t gauche = x > W / 2.0 ? 0 : W - cote;
  const int32_t haut = y > H / 2.0 ? 0 : H - cote;
  TBXAlignmentPanelZoom->setGeometry(gauche, haut, cote, cote);
  ImageZoom->setGeometry(0, 0, cote, cote);

  // The enlargement is cote / k: 200 / 50 = 4 in a view of 900 by 600. The side is also limited by
  // the view, so a small view never asks for a square larger than itself.
  const int32_t k = std::min({W, H, kCoteCaptureLoupe});
  t_Bitmap32 capture;
  // The capture counts y from the bottom, hence H - y. With H = 600, y = 100 and k = 50 it starts
  // at 475 and is centred on 500.
  v.RenderPortionToBMP(capture, int32_t(std::nearbyint(x - k / 2.0)),
                       int32_t(std::nearbyint(H - y - k / 2.0)), k, k);
  QImage image(cote, cote, QImage::Format_RGB32);
  image.fill(Qt::black);
  if (capture.Width > 0 && capture.Height > 0) {
    // This image only wraps the pixels of capture, which must therefore stay alive until the
    // drawing is done. Converting to RGB32 ignores alpha, so the black background does not show
    // through.
    const QImage source(capture.Pixels.data(), capture.Width, capture.Height, capture.Width * 4,
                        QImage::Format_ARGB32);
    QPainter peintre(&image);
    peintre.drawImage(QRect(0, 0, cote, cote), source.convertToFormat(QImage::Format_RGB32));
    peintre.end();
  }
  // The cross marks the mouse point at the centre. The painter above had to be ended first, as an
  // image takes one painter at a time.
  QPainter peintre(&image);
  peintre.setPen(QPen(Qt::black, 1));
  peintre.drawLine(0, cote / 2, cote, cote / 2);
  peintre.drawLine(cote / 2, 0, cote / 2, cote);
  peintre.end();
  ImageZoom->setPixmap(QPixmap::fromImage(image));
}

// ---- Mouse -----------------------------------------------------------------------------------

void TFormVisuSkeleton::Visionneuse3DMouseDown(TOpenGLControl*, TMouseButton, TShiftState p_shift,
                                               int32_t x, int32_t y) {
  // Pressing only arms the click. MouseMove disarms it if the mouse really moves, and MouseUp acts
  // on what is left.
  f_clicEnAttente = true;
  f_xDernier = f_xEnfonce = x;
  f_yDernier = f_yEnfonce = y;
  f_shiftEnfonce = p_shift;
}

void TFormVisuSkeleton::Visionneuse3DMouseMove(TOpenGLControl* p_sender, TShiftState p_shift,
                                               int32_t x, int32_t y) {
  TVisionneuse3D& v = *f_visionneuse;
  // A move event with unchanged coordinates is not a drag and must not cancel the pending click.
  if (x != f_xDernier || y != f_yDernier) {
    MajBarreEtat(x, y);
    // A click may drift while the selection-window key is held.
    if (!v.ToucheFenetreSelection(p_shift)) f_clicEnAttente = false;
  }
  SynchroniserCamera();
  f_xDernier = x;
  f_yDernier = y;
  // A ray needs a view with a size and a GL context; otherwise the previous ray is kept. It is
  // updated before f_OnMouseMoveVue, so the handler can read the current one.
  if (v.Width() > 0 && v.Height() > 0 && v.hrc())
    v.GetRayonSouris(TPoint{x, y}, f_rayonSouris[0], f_rayonSouris[1]);
  MajLoupe(x, y);
  if (f_OnMouseMoveVue) f_OnMouseMoveVue(p_sender, p_shift, x, y);
  MajPanneauCoordonnees();
}

// Completes a click: offers the elements already selected in the view, then runs the notifications
// that follow every release, whether or not it was a click.
void TFormVisuSkeleton::Visionneuse3DMouseUp(TOpenGLControl* p_sender, TMouseButton p_bouton,
                                             TShiftState p_shift, int32_t x, int32_t y) {
  TVisionneuse3D& v = *f_visionneuse;
  const bool alt = v.ToucheFenetreSelection(p_shift), ctrl = (p_shift & ssCtrl) != 0;
  // The ray under the cursor, for those who measure or pick.
  f_elementsCliques.clear();
  if (v.Width() > 0 && v.Height() > 0 && v.hrc())
    v.GetRayonSouris(TPoint{x, y}, f_rayonClic[0], f_rayonClic[1]);
  MajBarreEtat(x, y);

  // A click on elements: a menu to choose among several, or the element's own menu.
  if (f_clicEnAttente && !v.ElemsSelect().empty()) {
    // Filled only for a real click on a selection; after a drag the list stays empty from the
    // clear above.
    f_elementsCliques = v.ElemsSelect();
    QWidget* zone = HoteVisionneuse ? static_cast<QWidget*>(HoteVisionneuse) : PanelGesture;
    const QPoint ecran = zone ? zone->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
    // The candidates and the menu are emptied together, because the tags stored in the menu items
    // are indices into this list.
    f_candidatsAmbiguite.clear();
    // The sub-menus of the anchorages are the menu's children, not its actions.
    for (QMenu* sousMenu : TBXPopupMenuAmbiguite->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
      delete sousMenu;
    TBXPopupMenuAmbiguite->clear();

    std::vector<t_element3D*> choisissables;
    for (size_t i = 0; i < f_elementsCliques.size(); ++i) {
      // With the limited menu, the loop stops once one element can be chosen, unless the
      // selection-window key is held. Refused elements do not count, so the search goes on past
      // them.
      if (f_menuAmbiguiteLimite && !choisissables.empty() && !alt) break;
      t_element3D* e = f_elementsCliques[i];
      const int32_t tag = int32_t(i);
      QAction* item = TBXPopupMenuAmbiguite->addAction(QString::fromStdString(e->f_identificateur));
      item->setData(tag);
      // Added before the filter below, even for an element that is then hidden, so that the tag
      // remains its index here. If the first element is refused and the second accepted, the
      // second keeps tag 1 and ActionAmbiguite finds it at 1.
      f_candidatsAmbiguite.push_back(e);
      QObject::connect(item, &QAction::triggered, this, [this, item] { ActionAmbiguite(item); });
      const std::string id = sansBlancs(e->f_identificateur);
      // A blank identifier is refused without asking the host, which otherwise has the last word.
      const bool choisissable =
          !id.empty() && HoteLogiciel().DoConfirmation(e->f_identificateur);
      if (!choisissable) {
        item->setVisible(false);
        continue;
      }
      choisissables.push_back(e);
      item->setIcon(IconeListeRig(IconeAmbiguite(*e)));

      auto* rig = dynamic_cast<t_ElementRig*>(e);
      if (!rig) continue;
      t_liste_vect3& ancrages = rig->GetAncragesInduits();
      TStringList& noms = rig->GetNomAncragesInduits();
      if (ancrages.Count() == 0) continue;
      t_mat44 repere = mat44_identite;
      // The induced anchorages are expressed in the rig's own frame and must be brought into the
      // scene before projection. The identity set above remains if the element is not found.
      repereDansScene(v.Scene(), mat44_identite, e, repere);
      std::vector<t_vect3> points(size_t(ancrages.Count()));
      for (int32_t a = 0; a < ancrages.Count(); ++a)
        TransformerPoint44(repere, ancrages.get_element(a), points[size_t(a)]);
      std::vector<t_vect2> ecranAncrages;
      v.GetPositionPtProj(points, ecranAncrages);
      std::vector<std::pair<double, int32_t>> proches;
      for (size_t a = 0; a < ecranAncrages.size(); ++a) {
        // The limit is exclusive: an anchorage 6 pixels across and 8 down is at exactly 10 and is
        // left out, while 6 and 7 give about 9.2 and are kept.
        const double d = std::hypot(double(ecranAncrages[a][0]) - x, double(ecranAncrages[a][1]) - y);
        if (d < kDistanceAncrageMenu) proches.emplace_back(d, int32_t(a));
      }
      // Only the distance is compared; the stable sort keeps anchorages at equal distance in the
      // rig's order.
      std::stable_sort(proches.begin(), proches.end(),
                       [](const auto& p, const auto& q) { return p.first < q.first; });
      if (proches.empty()) continue;
      // The anchorages near the mouse hang under the item, nearest first.
      QMenu* sousMenu = new QMenu(item->text(), TBXPopupMenuAmbiguite);
      sousMenu->setIcon(item->icon());
      item->setMenu(sousMenu);
      for (const auto& [d, a] : proches) {
        // The list of names may be shorter than that of anchorages; the sub-item then has an empty
        // caption.
        const std::string nom = a < noms.Count() ? noms.Strings(a) : std::string();
        QAction* sousItem = sousMenu->addAction(QString::fromStdString(nom));
        // The sub-item carries its element's tag, not the anchorage index. The anchorage is told
        // apart by the caption alone.
        sousItem->setData(tag);
        sousItem->setProperty(kProprieteSousItem, true);
        QObject::connect(sousItem, &QAction::triggered, this,
                         [this, sousItem] { ActionAmbiguite(sousItem); });
      }
    }

    const int32_t n = int32_t(choisissables.size());
    if (!ctrl) {
      // Several choices open a menu with any button. A single one opens it only with the right
      // button; otherwise the element's own menu comes up directly. Ctrl suppresses all of them.
      if (n > 1 || (p_bouton == mbRight && n >= 1)) {
        // popup returns at once and the choice arrives later, so the position is kept for
        // ActionAmbiguite.
        f_xMenuAmbiguite = ecran.x();
        f_yMenuAmbiguite = ecran.y();
        if (alt) {
          TStringList identifiants, genres;
          for (t_element3D* e : choisissables) {
            identifiants.Add(e->f_identificateur);
            genres.Add(e->f_genre);
          }
          // Lends the elements for the duration of the call; they go back to the scene's sole
          // ownership at the end of this block.
          t_listeElementsPretee elements(choisissables);
          HoteLogiciel().DoAmbiguityPopup(&identifiants, &genres, elements.liste(), ecran.x(), ecran.y(),
                                          /*p_rafraichir=*/true);
        } else {
          TBXPopupMenuAmbiguite->popup(ecran);
        }
      } else if (n == 1) {
        t_element3D* e = choisissables.front();
        HoteLogiciel().DoElementPopup(e->f_identificateur, e->f_genre, e, ecran.x(), ecran.y(),
                                      /*p_rafraichir=*/true, "");
      }
    }
  }

  HoteLogiciel().DoViewMouseUp(this);
  f_clicEnAttente = false;
  f_xDernier = x;
  f_yDernier = y;
  if (f_OnMouseUpVue) f_OnMouseUpVue(p_sender, p_bouton, p_shift, x, y);
  // A Ctrl click moves the target to the point clicked.
  if (ctrl) v.UpdatePositionViseeApresClickSouris();
  SourisRelacheeVue();
  // Takes the keyboard focus away from whichever child of the form holds it, except the gesture
  // panel.
  if (QWidget* actif = focusWidget(); actif && actif != PanelGesture) actif->clearFocus();
}

void TFormVisuSkeleton::ActionAmbiguite(QAction* p_item) {
  if (!p_item) return;
  bool ok = false;
  const int32_t tag = p_item->data().toInt(&ok);
  // Rejects an action without a numeric tag, or with one outside the current candidates.
  if (!ok || tag < 0 || tag >= int32_t(f_candidatsAmbiguite.size())) return;
  t_element3D* e = f_candidatsAmbiguite[size_t(tag)];
  if (!e) return;
  const bool sousItem = p_item->property(kProprieteSousItem).toBool();
  // The element's menu opens where the ambiguity menu was, not where the mouse is now. The last
  // argument is the anchorage's caption for a sub-item and empty for a main item.
  HoteLogiciel().DoElementPopup(e->f_identificateur, e->f_genre, e, f_xMenuAmbiguite, f_yMenuAmbiguite,
                                /*p_rafraichir=*/true, sousItem ? p_item->text().toStdString() : std::string());
}
