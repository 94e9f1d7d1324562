// The current sail, its measurement rules, the display refresh and the list of projects
// loaded into the scene.

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include <exception>
#include <filesystem>
#include <system_error>
#include <typeinfo>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure/commandes/sail_spec_container.h"
#include "report/window/UnitFormFabricSheet.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "config/UnitTrimoraSoftware.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/window/UnitTrianguCorrectionFromMRU.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "scene/elt3d_complexe.h"
#include "chart/UnitSailChart.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/form_visu_section.h"

void TFormTrimoraProjectViewer::RafraichirAffichage() {
  ++f_nbRafraichissements;
  // In materials mode only the current sail is drawn.
  if (TBXItemMaterials->isChecked())
    if (t_bateau* b = f_document.GetBateauCourant())
      for (int32_t i = 0; i < b->liste_voiles().Count(); ++i)
        if (t_VoileSk* v = b->liste_voiles().get_voileSk(i)) v->f_aDessiner = v == f_document.GetVoileCourante();
  // The sections and the 3D scene follow the current sail.
  if (f_visu) {
    if (f_visu->f_visuSection) {
      f_visu->f_visuSection->Setinvalide(true);
      if (f_visu->f_visuSection->Visible()) f_visu->f_visuSection->MAJ();
    }
    f_visu->ReconstruireScene();
  }
  // The report window lets go of a sail before it can be closed or replaced.
  if (auto* rapport = dynamic_cast<TFormFabricSheet*>(FenetreExistante("TFormFabricSheet")))
    rapport->SuivreVoileCourante(f_document.GetVoileCourante());
  // The side panels follow too.
  RemplirListeMateriaux();
  MajCaptionVizad();
  RemplirArbreStructure();
}

void TFormTrimoraProjectViewer::MajCaptionVizad() {
  const t_bateau* bateau = f_document.GetBateauCourant();
  QAction* vizad = TBXSubmenuItemSailSelected->menuAction();
  if (!bateau || bateau->liste_voiles().Count() == 0) {
    vizad->setEnabled(false);
    TBXItemEditCurrentSail->setEnabled(false);
    TBXSubmenuItemSailSelected->setTitle("No sail");
    return;
  }
  vizad->setEnabled(true);
  if (f_document.GetVoileCourante()) {
    TBXSubmenuItemSailSelected->setTitle(QString::fromStdString(f_document.GetVoileCourante()->f_identificateur));
    TBXItemEditCurrentSail->setEnabled(true);
  } else {
    TBXSubmenuItemSailSelected->setTitle("Select sail");
    TBXItemEditCurrentSail->setEnabled(false);
  }
}

void TFormTrimoraProjectViewer::SetVoileCourante(t_VoileSk* p_voile, bool p_garderPointDeVue) {
  f_document.SetVoileCourante(p_voile, p_garderPointDeVue);
}

void TFormTrimoraProjectViewer::voileCouranteAffichee(t_VoileSk* p_voile, bool p_garderPointDeVue) {
  // The view frames the new sail unless the point of view is to be kept.
  if (f_visu) {
    const bool sansCadrage = f_visu->f_sansCadrage;
    f_visu->f_sansCadrage = sansCadrage || p_garderPointDeVue;
    f_visu->SetVoileSk(p_voile);
    f_visu->f_sansCadrage = sansCadrage;
  }
  if (TFormVisuSection* sections = FormVisuSection()) sections->SetVoileSk(p_voile);
  // The sail's measurement rules, which the document loaded.
  if (f_visu && p_voile && p_voile->skeleton() && !p_voile->skeleton()->MRulesFilename().empty())
    f_visu->RemplirPanneauMRules();
  RafraichirAffichage();
  remettreAjustementSurVoileCourante();
}

void TFormTrimoraProjectViewer::remettreAjustementSurVoileCourante() {
  // The adjustment works on the current sail of its boat; the index tells it whether the
  // sail's corners are held by a boat geometry.
  t_bateau* bateau = f_document.GetBateauCourant();
  const int32_t indice = f_document.GetCurrentSailIndex();
  if (TrimoraSoftware) TrimoraSoftware->f_currentSailIndex = indice;
  auto* ajustement = dynamic_cast<TFormTrianguCorrectionFromMRU*>(FormTrianguCorrectionFromMRU());
  if (!ajustement) return;
  ajustement->f_voileSk = f_document.GetVoileCourante();
  ajustement->f_Bateau = indice >= 0 ? bateau : nullptr;
  ajustement->f_invalide = true;
  if (ajustement->isVisible()) ajustement->MAJFormMRulesAjustement();
}

void TFormTrimoraProjectViewer::ChargerMRules(const std::string& p_fichier) {
  f_document.ChargerMRules(p_fichier);
  if (f_visu) f_visu->RemplirPanneauMRules();
}

void TFormTrimoraProjectViewer::AjouterProjetCharge(bool p_ajoute, const std::string& p_fichier) {
  f_document.AjouterProjetCharge(p_ajoute, p_fichier);
  majMenusProjetsCharges();
}

void TFormTrimoraProjectViewer::majMenusProjetsCharges() {
  // The commands show only when some loaded project has what they show.
  TBXItemSailChart->setVisible(!f_document.AucunDiagramme());
  TBXItemShowAssociatedPicture->setVisible(!f_document.AucuneImage());
  TBXItemShowAssociatedText->setVisible(!f_document.AucunTexte());
  TBXItemRigStructure->setVisible(!f_document.AucuneStructure());
  // The selected loaded project by its file's name.
  std::string caption = NomProjetCharge(f_document.IndiceProjetCharge());
  if (caption.empty()) caption = "Projects";
  TBXSubmenuItemProjectSelected->setTitle(QString::fromStdString(caption));
  TBXSubmenuItemRigConfigPopup();
  MajTitreFenetre();
}
