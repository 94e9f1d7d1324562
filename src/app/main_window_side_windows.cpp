// The side windows that show what came with the loaded projects (the sail chart, the
// picture, the text), docked read-only on the right of the main window, and the small
// items of the "Tools" and "Help" menus.

#include <QAction>
#include <QMenu>

#include <cmath>

#include "app/FormAssociatedInformation.h"
#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "platform/dialogs.h"
#include "view2d/UnitFormSailChart.h"
#include "chart/UnitSailChart.h"
#include "view3d/UnitFormVisuSkeleton.h"

namespace {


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
  QWidget* fenetre = chart ? static_cast<QWidget*>(chart) : information;
  if (!fenetre) return;
  // The width the user gave it, else a third of the window.
  bool& fixee = chart ? f_largeurDiagrammeFixee : f_largeurInfoFixee;
  const int32_t largeur = fixee ? fenetre->width() : int32_t(std::nearbyint(width() / 3.0));
  fixee = true;
  if (fenetre->parentWidget() != this) fenetre->setParent(this, Qt::Widget);
  const int32_t hauteurOptions = hauteurPanneauOptions();
  fenetre->resize(largeur, hauteurLaterale());
  // Filled from the chosen loaded project.
  const int32_t indice = f_document.f_indiceProjetCharge;
  if (chart) {
    chart->SetModeLectureSeule();
    const t_SailChart* source = indice >= 0 && size_t(indice) < f_document.f_chartsProjetsCharges.size()
                                    ? f_document.f_chartsProjetsCharges[size_t(indice)].get()
                                    : nullptr;
    chart->SailChart().CopierValeursFrom(source);
  } else {
    information->SetModeLectureSeule();
    if (p_type == kTypeImage) {
      const t_Bitmap32* image = indice >= 0 && size_t(indice) < f_document.f_imagesProjetsCharges.size()
                                    ? f_document.f_imagesProjetsCharges[size_t(indice)].get()
                                    : nullptr;
      information->GetBitmap() = image ? *image : t_Bitmap32{};
      information->SetPageActive(kPageImage);
    } else {
      const TStringList* texte = indice >= 0 && size_t(indice) < f_document.f_textesProjetsCharges.size()
                                     ? f_document.f_textesProjetsCharges[size_t(indice)].get()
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
  fenetre->move(width() - largeur, haut);
  // The 2D views column moves out from under the window.
  PlacerPanneauxMesure();
}

void TFormTrimoraProjectViewer::PlacerFenetresLaterales() {
  for (QWidget* w : {FormSailChart(), FormTrmViewerAssociatedInformationPanel()})
    if (w && w->parentWidget() == this && w->isVisible())
      w->setGeometry(width() - w->width(), hauteurPanneauOptions() + PanelContent->y() + 2, w->width(),
                     hauteurLaterale());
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
  TrimoraSoftware->ReloadConfig(cle);
  if (f_visu) {
    f_visu->ChargerConfigsVisu();
    f_visu->RemplirMenuConfigurations();
    f_visu->RemplirMenuViewPoints();
  }
}

void TFormTrimoraProjectViewer::TBXItemdebugClick() { AppliquerFondProjet(); }

void TFormTrimoraProjectViewer::TBXItemUpdateClick() { TBXItemNewVersionAvailableClick(); }
