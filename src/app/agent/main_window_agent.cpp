// The main window's agent flow: the "New sail" submenu, opening the boat and sail
// measurement windows, and the validation that stores a pair of sheets in the project and
// builds the rig from the boat sheet. Compiled in every build; with the agent switch off
// each handler returns at once.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QToolBar>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/agent/export_tableur.h"
#include "measure/agent/library_data.h"
#include "app/agent/placement_tableur.h"
#include "config/UnitTypeTrimora2004.h"
#include "online/UnitTableur.h"
#include "platform/streams.h"
#include "config/UnitTrimoraSoftware.h"
#include "files/UnitTrimoraViewerProject.h"
#include "geometry/ke_polygones_3d.h"
#include "app/viewer_windows.h"
#include "measure/window/UnitGestionPrisesCotesAgent.h"
#include "measure/agent/cotes_voiles_ajusteur.h"
#include "rules/window/UnitTrianguCorrectionFromMRU.h"
#include "measure/agent/rig_scene.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGaffGenOD.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/window/UnitBaseBateau.h"
#include "measure/window/UnitFormGeometryBoatKwo.h"
#include "measure/forms/boat_library_file.h"
#include "platform/dialogs.h"
#include "platform/qt/enabled_states.h"
#include "platform/text_basics.h"
#include "rig/bateau.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "sail/shape/ke_skeleton.h"
#include "sail_placement/tri_cordes.h"
#include "measure/spec/sail_spec_conditions.h"
#include "scene/elt3d_complexe.h"
#include "sail/element/ke_voileSk.h"

namespace {

bool agentActif(bool p_modeAgent) { return kModeAgentCompile && p_modeAgent; }

int32_t indicePriseCotes(const t_TrimoraViewerProject& p_projet, const t_PriseCotesOD* p_PC) {
  const t_ListePriseCotesOD& liste = *p_projet.f_listePriseCotes;
  for (int32_t i = 0; i < liste.Count(); ++i)
    if (liste.get_PriseCotesOD(i) == p_PC) return i;
  return -1;
}

bool aUneRegleMoule(const t_SailSpec* p_spec) {
  return p_spec && FindSailSpecItemByKey(p_spec->f_ListeLoadingRules, kSailElemKindMould);
}

// The rig's "boat" group: an element of that name of another class is dropped, a missing
// group is made.
t_repere_cplx& repereBateau(t_bateau& p_bateau) {
  t_elt3d_complexe* rig = p_bateau.Rig();
  for (int32_t i = rig->NbEnfants() - 1; i >= 0; --i) {
    t_element3D* e = rig->Enfant(i);
    if (!e || e->f_identificateur != "boat") continue;
    if (auto* repere = dynamic_cast<t_repere_cplx*>(e)) return *repere;
    rig->retirer_element_at_indice(i);
  }
  auto repere = std::make_unique<t_repere_cplx>();
  repere->f_identificateur = "boat";
  t_repere_cplx& r = *repere;
  rig->ajouter_element(std::move(repere));
  return r;
}

// The small geometry pictures of the "New sail" submenu, by sail type (5: the library):
// drawn silhouettes of our own, a mast and the sail's outline.
QIcon imageGeometriePetite(int32_t p_indice) {
  QPixmap image(16, 16);
  image.fill(Qt::transparent);
  QPainter peintre(&image);
  peintre.setRenderHint(QPainter::Antialiasing);
  peintre.setPen(QPen(QColor(40, 40, 40), 1));
  if (p_indice == 5) {
    peintre.setBrush(QColor(230, 190, 90));
    peintre.drawRect(QRectF(1.5, 4.5, 13, 9));
    peintre.drawRect(QRectF(1.5, 2.5, 5, 2));
    return QIcon(image);
  }
  static const QPolygonF kVoiles[5] = {
      QPolygonF({QPointF(7, 1), QPointF(7, 14), QPointF(14, 14)}),                   // mainsail
      QPolygonF({QPointF(9, 1), QPointF(2, 14), QPointF(14, 14)}),                   // genoa
      QPolygonF({QPointF(8, 1), QPointF(1, 14), QPointF(10, 14), QPointF(14, 7)}),  // asymmetric
      QPolygonF({QPointF(8, 1), QPointF(1, 8), QPointF(3, 14), QPointF(13, 14), QPointF(15, 8)}),  // spinnaker
      QPolygonF({QPointF(6, 3), QPointF(14, 1), QPointF(14, 14), QPointF(6, 14)}),  // gaff
  };
  if (p_indice < 0 || p_indice > 4) return QIcon();
  peintre.setBrush(QColor::fromHsv(200 + p_indice * 30, 90, 235));
  peintre.drawPolygon(kVoiles[p_indice]);
  if (p_indice == 0 || p_indice == 4) peintre.drawLine(QPointF(6, 0.5), QPointF(6, 15.5));
  return QIcon(image);
}

}  // namespace

void TFormTrimoraProjectViewer::TBXSubmenuItemNewSailPopup() {
  if (!agentActif(f_modeAgent)) return;
  QMenu* menu = TBXSubmenuItemNewSail;
  menu->clear();
  for (int32_t i = 0; i < f_nomsTypesVoiles.Count(); ++i) {
    QAction* item = menu->addAction(QString::fromStdString(f_nomsTypesVoiles[i]));
    item->setObjectName(QStringLiteral("TBXItemNew%1").arg(i));
    if (i < f_nomsCourtsTypesVoiles.Count()) item->setToolTip(QString::fromStdString(f_nomsCourtsTypesVoiles[i]));
    item->setData(i);
    item->setIcon(imageGeometriePetite(i));
    item->setEnabled(i >= int32_t(f_typesVoilesAgent.size()) || f_typesVoilesAgent[size_t(i)]);
    connect(item, &QAction::triggered, this, [this, i] { TBXItemNewClick(i); });
  }
  menu->addSeparator();
  const std::string dossier = GetDossierBibliotheque();
  std::error_code e;
  if (!dossier.empty() && !std::filesystem::is_directory(dossier, e)) std::filesystem::create_directories(dossier, e);
  QAction* bibliotheque = menu->addAction("Create new project from boat library");
  bibliotheque->setObjectName(QStringLiteral("TBXItemNewFromLibrary"));
  bibliotheque->setData(5);
  bibliotheque->setIcon(imageGeometriePetite(5));
  const bool existe = !dossier.empty() && std::filesystem::is_directory(dossier, e);
  bibliotheque->setEnabled(existe);
  std::string hint = "Create a new project from a project saved in the boat library";
  if (!existe) {
    hint = "TRJA library folder not found";
    if (!dossier.empty()) hint += " (" + dossier + ")";
  }
  bibliotheque->setToolTip(QString::fromStdString(hint));
  connect(bibliotheque, &QAction::triggered, this, [this] { NouveauProjetDepuisBibliotheque(); });
}

void TFormTrimoraProjectViewer::NouveauProjetDepuisBibliotheque() {
  if (!agentActif(f_modeAgent)) return;
  const std::string dossier = GetDossierBibliotheque();
  std::error_code e;
  if (dossier.empty() || !std::filesystem::is_directory(dossier, e)) return;
  if (!f_fenetreBaseBateau) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    f_fenetreBaseBateau = new TFormBaseBateau(this);
    QApplication::restoreOverrideCursor();
  }
  f_fenetreBaseBateau->SetTRJALibraryFolder(dossier);
  f_fenetreBaseBateau->f_sortieOK = false;
  if (f_afficherModal) f_afficherModal(*f_fenetreBaseBateau);
  else f_fenetreBaseBateau->exec();
  if (!f_fenetreBaseBateau->f_sortieOK) return;
  auto erreur = [](const std::string& p_texte) {
    t_DemandeDialogue d;
    d.message = p_texte;
    d.type = mtError;
    d.caption = "Error";
    dialogs().messageDlg(d);
  };
  const t_BoatGenOD* choisi = f_fenetreBaseBateau->f_boatSelected;
  if (!choisi || Trim(choisi->f_BrevixModelFilename).empty()) {
    erreur("The library does not contain any Brevix file for this boat.\r\n\r\nSelect another boat from the library "
           "or create a new project from scratch.");
    return;
  }
  if (MessageDlg("Load the associated data from the library?\r\n(Warning, this will reset all the data of this project!)",
                 mtConfirmation, mbYesNo) != mrYes)
    return;
  // Only a base name inside the library folder: the name comes from the library's data.
  const std::string fichier = CheminFichierBrevix(dossier, Trim(choisi->f_BrevixModelFilename));
  if (fichier.empty() || !std::filesystem::is_regular_file(fichier, e)) {
    erreur("Error! file not found: " + (fichier.empty() ? Trim(choisi->f_BrevixModelFilename) : fichier));
    return;
  }
  OuvrirProjet(fichier, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/false);
  f_nomFichierProjet.clear();
}

namespace {

// The pair of measurement windows for a sheet of type p_type (nil: a new sheet), with the
// main window's callbacks; the boat window is made on first use.
OpenSheetPairArgs argumentsPaireCotes(TFormTrimoraProjectViewer& p_fenetre, int32_t p_type, t_PriseCotesOD* p_PC) {
  if (!p_fenetre.f_fenetreCotesBateau) {
    p_fenetre.f_fenetreCotesBateau = new TFormGeometryBoatKwo(&p_fenetre);
    p_fenetre.f_fenetreCotesBateau->setWindowFlag(Qt::Window);
  }
  TFormTrimoraProjectViewer* f = &p_fenetre;
  OpenSheetPairArgs a;
  a.typeIndex = p_type;
  a.pcVoile = p_PC;
  a.pcBateau = GetPriseCotesBateauProjet(f->f_projet.get());
  a.projet = f->f_projet.get();
  a.formBateau = f->f_fenetreCotesBateau;
  a.nomsTypes = &f->f_nomsCourtsTypesVoiles;
  a.libellesTypes = &f->f_nomsTypesVoiles;
  a.listeSailSpec = f->f_listeSailSpec.get();
  a.surValidation = [f](TFormGeometry* b, TFormGeometry* v, bool nb, bool nv, t_PriseCotesOD* pc,
                        const std::string& id) { f->ValiderPriseCotes(b, v, nb, nv, pc, id); };
  a.surOuverture = [f](QObject*) { f->AvantOuvertureCotes(); };
  a.surFermeture = [f](QObject*) { f->ApresFermetureCotes(); };
  a.logiciel = TrimoraSoftware;
  a.edition = true;
  a.dossierBibliotheque = f->GetDossierBibliotheque();
  a.formBaseBateau = f->f_fenetreBaseBateau;
  return a;
}

}  // namespace

void TFormTrimoraProjectViewer::TBXItemNewClick(int32_t p_tag) {
  if (!agentActif(f_modeAgent) || p_tag < 0) return;
  OpenSheetPairArgs a = argumentsPaireCotes(*this, p_tag, nullptr);
  if (OuvrirPriseCotesVoile(a)) f_projetModifie = true;
  f_fenetreBaseBateau = a.formBaseBateau;
  if (!a.fichierACharger.empty()) {
    OuvrirProjet(a.fichierACharger, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/false);
    f_nomFichierProjet.clear();
  }
}

void TFormTrimoraProjectViewer::TBXItemEditCurrentSailClick() {
  if (!agentActif(f_modeAgent)) return;
  const t_bateau* bateau = GetBateauCourant();
  if (!bateau || !f_voileCourante) return;
  OuvrirPriseCotesVoileCourante(bateau->liste_voiles().getIndiceVoile(f_voileCourante));
}

void TFormTrimoraProjectViewer::OuvrirPriseCotesVoileCourante(int32_t p_indiceVoile) {
  if (!agentActif(f_modeAgent) || !f_projet || p_indiceVoile < 0) return;
  t_PriseCotesOD* pc =
      f_projet->f_listePriseCotes->get_PriseCotesOD(f_projet->GetIndicePriseCotesDeVoile(p_indiceVoile));
  const int32_t type = GetTypeIndexPriseCotes(pc);
  if (type < 0 || type >= kNbTypesVoileAgent) return;
  OpenSheetPairArgs a = argumentsPaireCotes(*this, type, pc);
  if (OuvrirPriseCotesVoile(a)) f_projetModifie = true;
  f_fenetreBaseBateau = a.formBaseBateau;
}

void TFormTrimoraProjectViewer::DupliquerPriseCotesVoile(int32_t p_indiceVoile) {
  if (!agentActif(f_modeAgent) || !f_projet || p_indiceVoile < 0) return;
  const t_PriseCotesOD* source =
      f_projet->f_listePriseCotes->get_PriseCotesOD(f_projet->GetIndicePriseCotesDeVoile(p_indiceVoile));
  const int32_t type = GetTypeIndexPriseCotes(source);
  if (type < 0 || type >= kNbTypesVoileAgent) return;
  // A new sheet of the same type, so that it gets a free identifier and stays with the
  // windows until validated; it then takes the source's values.
  OpenSheetPairArgs a = argumentsPaireCotes(*this, type, nullptr);
  if (OuvrirPriseCotesVoile(a)) f_projetModifie = true;
  f_fenetreBaseBateau = a.formBaseBateau;
  TFormGeometry* fenetreVoile = f_fenetreCotesBateau->FormGeometryVoile();
  if (fenetreVoile && fenetreVoile->NewPC() && fenetreVoile->Geometry()) {
    t_PriseCotesOD& copie = *fenetreVoile->Geometry();
    const std::string identificateur = copie.f_identificateur;
    copie.TransfererFrom(*source);
    copie.f_identificateur = identificateur;
    std::string messages;
    fenetreVoile->FillInterfaceWithGeometry(messages);
  }
  f_projetModifie = true;
}

void TFormTrimoraProjectViewer::AvantOuvertureCotes() {
  if (!agentActif(f_modeAgent)) return;
  f_nomsEtatsBarresOutils.Clear();
  f_etatsBarresOutils.clear();
  for (QToolBar* b : {TBXToolbarFiles, TBXToolbarVizad, TBXToolbarMisc, TBXToolbarRight}) {
    if (!b) continue;
    SauverEtatsEnabled(b, f_nomsEtatsBarresOutils, f_etatsBarresOutils);
    ActiverItemsEtEnfants(b->actions(), false, /*recursif=*/true, /*nommesSeulement=*/false);
    ActiverEnfantsControle(b, false, /*recursif=*/true, /*nommesSeulement=*/false);
  }
  f_fenetresCotesOuvertes = true;
}

void TFormTrimoraProjectViewer::ApresFermetureCotes() {
  if (!agentActif(f_modeAgent)) return;
  for (QToolBar* b : {TBXToolbarFiles, TBXToolbarVizad, TBXToolbarMisc, TBXToolbarRight}) {
    if (!b) continue;
    RestaurerEtatsEnabled(b, f_nomsEtatsBarresOutils, f_etatsBarresOutils);
    b->setEnabled(true);
  }
  f_fenetresCotesOuvertes = false;
  MajCaptionVizad();
  if (f_fenetreCotesBateau) {
    FreeUntakenSheet(f_fenetreCotesBateau->FormGeometryVoile());
    FreeUntakenSheet(f_fenetreCotesBateau);
  }
}

void TFormTrimoraProjectViewer::AppliquerSailSpecsAuProjet(t_TrimoraViewerProject& pv_projet) {
  // Without a library (none loaded, as in the viewer) the project keeps its own
  // definitions: an empty copy would unbind every sheet of a published project.
  if (!f_listeSailSpec || f_listeSailSpec->Count() == 0 || !pv_projet.f_sailSpecs) return;
  t_ListeSailSpec& copie = *pv_projet.f_sailSpecs;
  copie.CopieFrom(*f_listeSailSpec);
  std::vector<const t_SailSpec*> notees;
  const t_ListePriseCotesOD& liste = *pv_projet.f_listePriseCotes;
  for (int32_t i = 0; i < liste.Count(); ++i) {
    t_PriseCotesOD* pc = liste.get_PriseCotesOD(i);
    if (!pc) continue;
    pc->InitWithListeSailSpec(&copie, false);
    notees.push_back(pc->f_SailSpec);
    pc->InitWithListeSailSpec(f_listeSailSpec.get(), false);
  }
  for (int32_t i = 0; i < copie.Count(); ++i)
    if (t_SailSpec* s = copie.GetSailSpec(i); s && std::find(notees.begin(), notees.end(), s) == notees.end())
      s->Reset();
}

void TFormTrimoraProjectViewer::ValiderPriseCotes(TFormGeometry* p_formBateau, TFormGeometry* p_formVoile,
                                                  bool p_newPCBateau, bool p_newPCVoile, t_PriseCotesOD* p_PC,
                                                  const std::string& /*p_identVoile*/) {
  if (!agentActif(f_modeAgent)) return;
  auto* fb = dynamic_cast<TFormGeometryBoatKwo*>(p_formBateau);
  if (!fb || !p_formVoile || !p_PC || !fb->GetBoatKwoGeometry()) return;
  // The form's values into the sheet, no sail current meanwhile.
  SetVoileCourante(nullptr, false);
  p_formVoile->FillGeometryWithInterface();
  // The other sails are recalculated for a new boat sheet, or when the boat measurements changed.
  bool recalculer = p_newPCBateau;
  if (!p_newPCBateau) {
    const int32_t nbFiches = f_projet ? f_projet->f_listePriseCotes->Count() : 0;
    if (p_newPCVoile || nbFiches >= 3) {
      std::unique_ptr<t_PriseCotesOD> brouillon = fb->GetBoatKwoGeometry()->GetCopie();
      auto* temp = static_cast<t_BoatGenOD*>(brouillon.get());
      fb->FillGeometryObjWithInterface(temp);
      if (!temp->isIdentique(fb->GeometryIni())) {
        ShowMessage("You have modified the general boat measurements.\r\nAll the vizad will be recalculated.");
        recalculer = true;
      }
    }
  }
  fb->FillGeometryWithInterface();
  t_PriseCotesOD* PCBateau = fb->Geometry();
  if (!f_projet) {
    f_projet = std::make_unique<t_TrimoraViewerProject>();
    AppliquerSailSpecsAuProjet(*f_projet);
  }
  f_projet->SetPriseCotesRefs(PCBateau, p_PC);
  if (f_projet->f_bateaux->Count() == 0) f_projet->f_bateaux->ajouter(std::make_unique<t_bateau>());
  t_bateau& bateau = *f_projet->f_bateaux->get_bateau(0);
  t_repere_cplx& repere = repereBateau(bateau);
  // The sheets of each sail kind, the new one included.
  t_PriseCotesOD* ge = f_projet->GetPriseCotesGenois();
  if (!ge && dynamic_cast<t_GeKwoOD*>(p_PC)) ge = p_PC;
  t_PriseCotesOD* gv = f_projet->GetPriseCotesGv();
  if (!gv && dynamic_cast<t_GvKwoOD*>(p_PC)) gv = p_PC;
  t_PriseCotesOD* gaff = f_projet->GetPriseCotesGaff();
  if (!gaff && dynamic_cast<t_GaffGenOD*>(p_PC)) gaff = p_PC;
  // The boat and its rig from the sheets, with the hull's front and back faces.
  std::unique_ptr<t_polygone_3d> avant, arriere;
  ConstruireScenePriseCotesBateau(bateau, repere, PCBateau, ge, dynamic_cast<t_GvKwoOD*>(gv),
                                  dynamic_cast<t_GaffGenOD*>(gaff), avant, arriere);
  bateau.Rig()->reassigne_scene(bateau.Rig());
  bateau.Rig()->Recalculer3D();
  bateau.SetrecalculerAvantDessin(true);
  RemplirArbreStructure();
  // The sail of the sheet, made or adjusted from the library's mould.
  const int32_t indicePC = indicePriseCotes(*f_projet, p_PC);
  const int32_t indiceVoile = indicePC >= 0 ? f_projet->GetIndiceVoileDePriseCotes(indicePC) : -1;
  t_VoileSk* existante = indiceVoile >= 0 && indiceVoile < bateau.liste_voiles().Count()
                             ? bateau.liste_voiles().get_voileSk(indiceVoile)
                             : nullptr;
  t_VoileSk* voile = nullptr;
  if (!aUneRegleMoule(p_PC->f_SailSpec)) {
    ShowMessage("Invalid library. Missing mould data. Please contact support.");
  } else if (f_ajusterCotesVoileBateau) {
    voile = f_ajusterCotesVoileBateau(bateau, *p_PC, *PCBateau, existante);
  } else if ((voile = voileDepuisBibliotheque(bateau, *p_PC, existante))) {
    placerVoileSurCotes(bateau, *voile, *p_PC, *PCBateau, avant.get(), arriere.get());
  }
  if (voile && !Trim(p_PC->f_identificateur).empty()) voile->f_identificateur = Trim(p_PC->f_identificateur);
  if (voile && f_visu) f_visu->SetBateau(&bateau);
  if (recalculer) RecalculerAutresVoiles(PCBateau, avant.get(), arriere.get(), voile);
  // The new sheets join the project, tied to their sail.
  const int32_t nouvelIndice = voile ? bateau.liste_voiles().getIndiceVoile(voile) : -1;
  if (voile) {
    if (p_newPCVoile) {
      if (std::unique_ptr<t_PriseCotesOD> neuve = TakeNewSheet(p_formVoile))
        f_projet->AjouterPriseCotes(std::move(neuve), nouvelIndice);
    } else {
      f_projet->SetIndiceVoileDePriseCotes(indicePC, nouvelIndice);
    }
    if (p_newPCBateau)
      if (std::unique_ptr<t_PriseCotesOD> neuve = TakeNewSheet(fb)) f_projet->AjouterPriseCotes(std::move(neuve), -1);
  } else if (p_newPCVoile) {
    FreeUntakenSheet(p_formVoile);
  }
  if (voile) SetVoileCourante(voile, false);
  else RafraichirAffichage();
  RafraichirListesPointsMesure(true);
  f_projetModifie = true;
}

t_VoileSk* TFormTrimoraProjectViewer::ajusterVoileSurCotes(t_bateau& p_bateau, t_PriseCotesOD& p_PC,
                                                            t_PriseCotesOD& /*p_PCBateau*/, t_VoileSk* p_existante) {
  if (!p_existante) return nullptr;
  const int32_t indice = p_bateau.liste_voiles().getIndiceVoile(p_existante);
  t_elt_listeVoiles* element = indice >= 0 ? p_bateau.liste_voiles().get_element(indice) : nullptr;
  if (!element) return nullptr;
  // The sheet is fitted by the adjustment window's engine, which holds the rules.
  auto* fenetre = dynamic_cast<TFormTrianguCorrectionFromMRU*>(FormTrianguCorrectionFromMRU());
  AjusterCotesVoileBateau(p_bateau, *element, p_PC, fenetre ? &fenetre->Moteur() : nullptr,
                          /*p_reloadLayouts=*/true);
  const int32_t apres = p_bateau.liste_voiles().getIndiceVoile(p_existante);
  return apres >= 0 ? p_existante : nullptr;
}

bool TFormTrimoraProjectViewer::ChargerDonneesBibliotheque(const std::string& p_nomEntree,
                                                           const std::string& p_identificateur,
                                                           std::unique_ptr<t_VoileSk>& pv_voile, int32_t p_cle) {
  if (!f_streamBibliotheque || f_streamBibliotheque->Size() == 0) {
    if (p_cle == kCleBibliothequeMoule) pv_voile.reset();
    return false;
  }
  const std::string lattes = TrimoraSoftware ? TrimoraSoftware->Config().Paths.BattenLengthsFile : std::string();
  return ChargerEntreeBibliotheque(*f_streamBibliotheque, p_nomEntree, p_identificateur, pv_voile, p_cle, lattes);
}

t_VoileSk* TFormTrimoraProjectViewer::voileDepuisBibliotheque(t_bateau& p_bateau, t_PriseCotesOD& p_PC,
                                                               t_VoileSk* p_existante) {
  const t_SailSpec* spec = p_PC.f_SailSpec;
  const t_SailElemLoadingRule* moule =
      spec ? FindSailSpecItemByKey(spec->f_ListeLoadingRules, kSailElemKindMould) : nullptr;
  if (!moule) return nullptr;
  // The sail from the library's mould, with the sheet's values.
  std::unique_ptr<t_VoileSk> nouvelle;
  ChargerDonneesBibliotheque(ResolveSailSpecRuleText(*moule, spec->f_ListeParams, &p_PC.f_SailSpecValues),
                             Trim(p_PC.f_identificateur), nouvelle, kCleBibliothequeMoule);
  if (!nouvelle || !nouvelle->skeleton()) return nullptr;
  t_VoileSk* voile = nouvelle.get();
  // In place of the former sail, keeping its native triangle, or added with a native one.
  const t_triangle triangle = voile->skeleton()->GetTriangle();
  const int32_t existant = p_existante ? p_bateau.liste_voiles().getIndiceVoile(p_existante) : -1;
  int32_t indice = existant;
  if (t_elt_listeVoiles* element = existant >= 0 ? p_bateau.liste_voiles().get_element(existant) : nullptr) {
    if (f_voileCourante == p_existante) SetVoileCourante(nullptr, false);
    element->VoileSk = std::move(nouvelle);
    voile->f_PointerBateau = &p_bateau;
    if (element->TriNative) {
      element->TriNative->Adapte(triangle);
      element->TriNative->initPosition();
    }
    element->NomModele = voile->f_filename;
  } else {
    auto native = std::make_unique<t_tri_Cordes>();
    native->pTriCordes().nom = "Native";
    native->f_identificateur = "Native";
    native->pTriCordes().f_Symmetrique = voile->skeleton()->Symetrique();
    native->reassigne_scene(p_bateau.Rig());
    native->Adapte(triangle);
    native->initPosition();
    indice = p_bateau.AjouterVoile(std::make_unique<t_elt_listeVoiles>(std::move(nouvelle), std::move(native), -1,
                                                                       voile->f_filename, 0, 0, 1));
  }
  preparerVoiles(p_bateau);
  p_bateau.AjusterVoileSurTriangu(indice, /*p_ForceReloadLayouts=*/false, /*p_ForceReloadBattenLayout=*/false,
                                  /*p_forceInvalidationVoile=*/true, /*p_ForceReloadLayoutsIfGeometryModified=*/false);
  return voile;
}

void TFormTrimoraProjectViewer::placerVoileSurCotes(t_bateau& p_bateau, t_VoileSk& p_voile, t_PriseCotesOD& p_PC,
                                                    t_PriseCotesOD& p_PCBateau, const t_polygone_3d* p_faceAvant,
                                                    const t_polygone_3d* p_faceArriere) {
  // The boat's position into the sheet, then the sail fitted to the sheet's measures.
  if (const auto* b = dynamic_cast<const t_BoatGenOD*>(&p_PCBateau))
    p_PC.MAJInfoPositionnementGeometry(InfoPositionnementBateau(*b, p_faceAvant, p_faceArriere));
  if (!ajusterVoileSurCotes(p_bateau, p_PC, p_PCBateau, &p_voile)) return;
  const t_SailSpec* spec = p_PC.f_SailSpec;
  if (!spec) return;
  const int32_t indice = p_bateau.liste_voiles().getIndiceVoile(&p_voile);
  t_elt_listeVoiles* element = indice >= 0 ? p_bateau.liste_voiles().get_element(indice) : nullptr;
  if (!element || element->VoileSk.get() != &p_voile) return;
  bool appliquee = false;
  for (const t_SailElemLoadingRule* regle : spec->f_ListeLoadingRules.Items()) {
    if (!regle || regle->f_ElemKind == kSailElemKindMould) continue;
    const std::string entree = ResolveSailSpecRuleText(*regle, spec->f_ListeParams, &p_PC.f_SailSpecValues);
    if (entree.empty()) continue;
    // The cutting layout keeps the mould's materials here.
    const int32_t cle = regle->f_ElemKind == kCleBibliothequeCoupe ? kCleBibliothequeCoupeSansPurge : regle->f_ElemKind;
    if (ChargerDonneesBibliotheque(entree, p_voile.f_identificateur, element->VoileSk, cle)) appliquee = true;
  }
  if (appliquee) p_voile.invaliderVSk(/*p_reconstruire=*/false, /*p_ForcerReconstructionPlanLattes=*/true);
  ApplySailSpecToSailVariables(*spec, p_voile, &p_PC.f_SailSpecValues);
}

void TFormTrimoraProjectViewer::RecalculerAutresVoiles(t_PriseCotesOD* p_PCBateau, const t_polygone_3d* p_faceAvant,
                                                       const t_polygone_3d* p_faceArriere, t_VoileSk* p_voileExclue) {
  if (!agentActif(f_modeAgent) || !f_projet || !p_PCBateau || f_projet->f_bateaux->Count() == 0) return;
  t_bateau& bateau = *f_projet->f_bateaux->get_bateau(0);
  const auto* feuilleBateau = dynamic_cast<const t_BoatGenOD*>(p_PCBateau);
  int32_t ajustees = 0;
  for (int32_t i = 0; i < bateau.liste_voiles().Count(); ++i) {
    t_VoileSk* voile = bateau.liste_voiles().get_voileSk(i);
    if (!voile || voile == p_voileExclue) continue;
    t_PriseCotesOD* pc = f_projet->f_listePriseCotes->get_PriseCotesOD(f_projet->GetIndicePriseCotesDeVoile(i));
    if (!pc) continue;
    if (feuilleBateau)
      pc->MAJInfoPositionnementGeometry(InfoPositionnementBateau(*feuilleBateau, p_faceAvant, p_faceArriere));
    if (f_ajusterCotesVoileBateau) f_ajusterCotesVoileBateau(bateau, *pc, *p_PCBateau, voile);
    else ajusterVoileSurCotes(bateau, *pc, *p_PCBateau, voile);
    ++ajustees;
  }
  if (ajustees > 0) SetVoileCourante(p_voileExclue, false);
}

namespace {

const t_SailSpecExcelExport* exportDe(const t_PriseCotesOD* p_PC, const std::string& p_nom) {
  return p_PC && p_PC->f_SailSpec ? p_PC->f_SailSpec->f_ListeExcelExports.FindByName(p_nom) : nullptr;
}

const t_configRecord_PersonalInformation* informationsPersonnelles() {
  return TrimoraSoftware ? &TrimoraSoftware->Config().PersonalInformation : nullptr;
}

// Fills the worksheet of the template (imported on first use) with the sheet's export and
// the boat sheet's linked one.
void remplirFeuilleTableur(t_Tableur& p_tableur, TStringList& pv_importes, const std::string& p_fichierModele,
                           t_PriseCotesOD& p_PC, const std::string& p_nomModele, const std::string& p_nomExport,
                           t_PriseCotesOD* p_PCBateau) {
  const int32_t position = pv_importes.IndexOf(p_nomModele);
  if (position < 0) {
    pv_importes.Add(p_nomModele);
    if (!p_fichierModele.empty()) p_tableur.ImportFirstSheetFromOtherFile(p_fichierModele);
    p_tableur.selectWorksheetByIndex(p_tableur.GetSheetsCount());
  } else {
    p_tableur.selectWorksheetByIndex(position + 2);
  }
  t_cellulesTableur cellules(p_tableur);
  RemplirChampsTableur(cellules, p_PC, p_nomExport, informationsPersonnelles());
  const t_SailSpecExcelExport* exp = exportDe(&p_PC, p_nomExport);
  if (exp && !exp->f_LinkedExportName.empty() && p_PCBateau)
    RemplirChampsTableur(cellules, *p_PCBateau, exp->f_LinkedExportName, informationsPersonnelles());
}

void exporterPriseCotesTableur(t_Tableur& p_tableur, TStringList& pv_importes, t_PriseCotesOD& p_PC,
                               t_PriseCotesOD* p_PCBateau, const std::string& p_nomExport) {
  const t_SailSpecExcelExport* exp = exportDe(&p_PC, p_nomExport);
  if (!exp) return;
  if (exp->f_TemplateFileName.empty()) {
    remplirFeuilleTableur(p_tableur, pv_importes, "", p_PC, "", p_nomExport, p_PCBateau);
    return;
  }
  if (!exp->f_TemplateFile || exp->f_TemplateFile->Size() == 0) return;
  const std::string dossierTemp = TrimoraSoftware ? TrimoraSoftware->Config().Paths.TempFolder : std::string();
  // Only the template's base name, inside the temporary folder.
  const std::string fichier = CheminModeleTemporaire(dossierTemp, exp->f_TemplateFileName);
  std::error_code e;
  if (!fichier.empty()) {
    std::filesystem::create_directories(dossierTemp, e);
    std::filesystem::remove(fichier, e);
    try {
      exp->f_TemplateFile->SaveToFile(fichier);
    } catch (const std::exception&) {
    }
  }
  if (fichier.empty() || !std::filesystem::is_regular_file(fichier, e)) {
    ShowMessage("Error! impossible to create file: " + (fichier.empty() ? exp->f_TemplateFileName : fichier));
    return;
  }
  remplirFeuilleTableur(p_tableur, pv_importes, fichier, p_PC, exp->f_TemplateFileName, p_nomExport, p_PCBateau);
  std::filesystem::remove(fichier, e);
}

}  // namespace

void TFormTrimoraProjectViewer::TBXItemExcelExportClick() {
  if (!agentActif(f_modeAgent) || !f_projet || f_projet->f_listePriseCotes->Count() == 0) return;
  const t_ListePriseCotesOD& liste = *f_projet->f_listePriseCotes;
  // The spreadsheet type of the first sheet's export template.
  int32_t type = t_Tableur::kTypeExcel;
  for (int32_t i = 0; i < liste.Count(); ++i)
    if (const t_SailSpecExcelExport* exp = exportDe(liste.get_PriseCotesOD(i), "Default"))
      type = GetTypeFichierTableur(exp->f_TemplateFileName);
  try {
    t_Tableur tableur;
    tableur.create("", type, false, "", ",");
    tableur.DeleteAllSheetsExceptFirst();
    tableur.selectWorksheetByIndex(1);
    tableur.RenameActiveWorksheet("Temp");
    // The boat sheet first, then the sail sheets measured against it.
    TStringList importes;
    t_PriseCotesOD* bateau = nullptr;
    for (int32_t i = 0; i < liste.Count(); ++i)
      if (t_PriseCotesOD* pc = liste.get_PriseCotesOD(i); dynamic_cast<t_BoatGenOD*>(pc)) {
        exporterPriseCotesTableur(tableur, importes, *pc, nullptr, "Default");
        bateau = pc;
      }
    for (int32_t i = 0; i < liste.Count(); ++i)
      if (t_PriseCotesOD* pc = liste.get_PriseCotesOD(i); pc && !dynamic_cast<t_BoatGenOD*>(pc))
        exporterPriseCotesTableur(tableur, importes, *pc, bateau, "Default");
    // The working sheet goes before the file opens on the desktop.
    if (tableur.GetSheetsCount() > 1) tableur.DeleteSheetByIndex(1);
    tableur.Destroy();
    tableur.OpenWithDesktop();
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}
