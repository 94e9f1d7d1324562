// The side windows that show what came with the loaded projects (the sail chart, the
// picture, the text), docked read-only on the right of the main window, and the small
// items of the "Tools" and "Help" menus.

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <cmath>

#include "app/FormAssociatedInformation.h"
#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "platform/dialogs.h"
#include "view2d/UnitFormSailChart.h"
#include "chart/UnitSailChart.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"

namespace {


// Docks the sail chart or the information panel at the right of the main window and fills it from
// the chosen loaded project. The menu items differ only in the type they give
// AfficherFenetreLaterale, and picture and text share the information panel on two pages.
// PlacerFenetresLaterales puts visible windows back at the edge, and MajMargesVueCouvertes tells
// the 3D view how much of its sides is covered.
constexpr int32_t kTypeDiagramme = 0, kTypeImage = 1, kTypeTexte = 2;
constexpr int32_t kPageImage = 0, kPageTexte = 1;

}  // namespace

// ---------------------------------------------------------------------------------------
// Predicates and lists

// ---------------------------------------------------------------------------------------
// Side windows

int32_t TFormTrimoraProjectViewer::hauteurPanneauOptions() const {
  return f_visu ? f_visu->TBXAlignmentPanelOptions->height() : 0;
}

int32_t TFormTrimoraProjectViewer::hauteurLaterale() const {
  // The height of the options panel is taken off twice, and 4 more pixels for the gaps: a content
  // of 700 with options of 30 leaves 636.
  return PanelContent->height() - 2 * hauteurPanneauOptions() - 4;
}

void TFormTrimoraProjectViewer::AfficherFenetreLaterale(int32_t p_type) {
  // One side window at a time.
  AfficherStructure(false);
  for (QWidget* w : {FormSailChart(), FormTrmViewerAssociatedInformationPanel()})
    if (w) w->hide();
  auto* chart = p_type == kTypeDiagramme ? dynamic_cast<TFormSailChart*>(GetFormSailChart()) : nullptr;
  auto* information = p_type == kTypeDiagramme ? nullptr
                                                : dynamic_cast<TFormTrmViewerAssociatedInformationPanel*>(
                                                      FormTrmViewerAssociatedInformationPanel());
  // Exactly one of the two pointers can be set, according to the type. If it is null the method
  // ends here, with the other side windows already hidden.
  QWidget* fenetre = chart ? static_cast<QWidget*>(chart) : information;
  if (!fenetre) return;
  // The width the user gave it, else a third of the window.
  bool& fixee = chart ? f_largeurDiagrammeFixee : f_largeurInfoFixee;
  const int32_t largeur = fixee ? fenetre->width() : int32_t(std::nearbyint(width() / 3.0));
  // From now on the window's present width counts, so a change made by the user survives the next
  // opening. The chart and the information panel have a flag each. At the first opening a main
  // window of 1000 gives 333.
  fixee = true;
  // Changing the parent hides a widget in Qt, so it is done only when needed, and show() below
  // brings the window back.
  if (fenetre->parentWidget() != this) fenetre->setParent(this, Qt::Widget);
  const int32_t hauteurOptions = hauteurPanneauOptions();
  fenetre->resize(largeur, hauteurLaterale());
  // Filled from the chosen loaded project.
  const int32_t indice = f_document.IndiceProjetCharge();
  if (chart) {
    chart->SetModeLectureSeule();
    // A negative index, one past the end of the list and an empty entry all give a null source.
    // The sign is tested before the conversion to size_t, which would turn -1 into a huge number.
    const t_SailChart* source = indice >= 0 && size_t(indice) < f_document.ChartsProjetsCharges().size()
                                    ? f_document.ChartsProjetsCharges()[size_t(indice)].get()
                                    : nullptr;
    chart->SailChart().CopierValeursFrom(source);
  } else {
    information->SetModeLectureSeule();
    if (p_type == kTypeImage) {
      const t_Bitmap32* image = indice >= 0 && size_t(indice) < f_document.ImagesProjetsCharges().size()
                                    ? f_document.ImagesProjetsCharges()[size_t(indice)].get()
                                    : nullptr;
      // An empty bitmap is stored when the project has none, so that the picture of the project
      // shown before does not remain.
      information->GetBitmap() = image ? *image : t_Bitmap32{};
      information->SetPageActive(kPageImage);
    } else {
      const TStringList* texte = indice >= 0 && size_t(indice) < f_document.TextesProjetsCharges().size()
                                     ? f_document.TextesProjetsCharges()[size_t(indice)].get()
                                     : nullptr;
      information->GetHTMLStringList() = texte ? *texte : TStringList();
      information->SetPageActive(kPageTexte);
    }
  }
  // At the right edge, below the options panel.
  const int32_t haut = hauteurOptions + PanelContent->y() + 2;
  fenetre->move(width() - largeur, haut);
  fenetre->show();
  fenetre->raise();
  if (chart)
    chart->Dessiner();
  else
    information->MettreAJourInformation(/*p_recadrer=*/true);
  // The position is set again after the content was drawn, so the window ends at the right edge
  // even if that step moved it.
  fenetre->move(width() - largeur, haut);
  // The 2D views column moves out from under the window.
  PlacerPanneauxMesure();
}

// Places again the visible windows docked in this one. Each keeps its width, while its left edge,
// top and height follow the main window.
void TFormTrimoraProjectViewer::PlacerFenetresLaterales() {
  for (QWidget* w : {FormSailChart(), FormTrmViewerAssociatedInformationPanel()})
    if (w && w->parentWidget() == this && w->isVisible())
      w->setGeometry(width() - w->width(), hauteurPanneauOptions() + PanelContent->y() + 2, w->width(),
                     hauteurLaterale());
}

void TFormTrimoraProjectViewer::MajMargesVueCouvertes() {
  if (!f_visu || !f_visu->PanelGesture) return;
  QWidget* zone = f_visu->PanelGesture;
  // The view and the columns are all expressed in this window's coordinates; otherwise their
  // rectangles could not be intersected.
  const QRect vue(zone->mapTo(this, QPoint(0, 0)), zone->size());
  if (vue.width() <= 0 || vue.height() <= 0) return;
  int32_t gauche = 0, droite = 0;
  // A batch picture shows the view alone: nothing covers it.
  if (f_modeBatch == 0) {
    f_visu->Visionneuse3DSkeleton().SetMargesCouvertes(0, 0);
    return;
  }
  // A column docked at an edge and standing over most of the view's height covers it.
  for (QWidget* w : {FormSailChart(), FormTrmViewerAssociatedInformationPanel(),
                     static_cast<QWidget*>(TBXAlignmentPanelStructure)}) {
    if (!w || w->isWindow() || !w->isVisible()) continue;
    const QRect r = QRect(w->mapTo(this, QPoint(0, 0)), w->size()).intersected(vue);
    if (r.height() < vue.height() / 2) continue;
    // Near an edge means within a tenth of the view's width. QRect's right() is the last pixel
    // inside, hence the + 1: in a view from 0 to 999, a column from 700 to 999 covers 999 + 1 -
    // 700 = 300 pixels on the right. The widest column on a side decides its margin.
    if (r.left() - vue.left() <= vue.width() / 10)
      gauche = std::max(gauche, r.right() + 1 - vue.left());
    else if (vue.right() - r.right() <= vue.width() / 10)
      droite = std::max(droite, vue.right() + 1 - r.left());
  }
  f_visu->Visionneuse3DSkeleton().SetMargesCouvertes(gauche, droite);
}

// The null test comes first because the window getters can return null too, and a null object
// would then match.
bool TFormTrimoraProjectViewer::estFenetreLaterale(QObject* p_objet) const {
  return p_objet && (p_objet == FormSailChart() || p_objet == FormTrmViewerAssociatedInformationPanel() ||
                     p_objet == TBXAlignmentPanelStructure);
}

void TFormTrimoraProjectViewer::TBXItemSailChartClick() { AfficherFenetreLaterale(kTypeDiagramme); }
void TFormTrimoraProjectViewer::TBXItemShowAssociatedPictureClick() { AfficherFenetreLaterale(kTypeImage); }
void TFormTrimoraProjectViewer::TBXItemShowAssociatedTextClick() { AfficherFenetreLaterale(kTypeTexte); }

void TFormTrimoraProjectViewer::MettreAJourMenusFichiers() { configurerMenusOuvrirEnregistrer(); }

// ---------------------------------------------------------------------------------------
// Tools and help items

void TFormTrimoraProjectViewer::TBXItemResetSettingsClick() {
  if (MessageDlg("Reset all software settings?", mtConfirmation, mbYesNo) != mrYes || !TrimoraSoftware) return;
  const std::string cle =
      TrimoraSoftware->f_registryPath.empty() ? std::string(kViewerRegistryPath) : TrimoraSoftware->f_registryPath;
  // The configuration has to be reloaded before the view reads its own settings and refills both
  // menus from them; otherwise they would still show the old values.
  TrimoraSoftware->ReloadConfig(cle);
  if (f_visu) {
    f_visu->ChargerConfigsVisu();
    f_visu->RemplirMenuConfigurations();
    f_visu->RemplirMenuViewPoints();
  }
}

void TFormTrimoraProjectViewer::TBXItemdebugClick() { AppliquerFondProjet(); }

void TFormTrimoraProjectViewer::TBXItemUpdateClick() { TBXItemNewVersionAvailableClick(); }
