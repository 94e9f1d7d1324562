// The main window's agent flow: the "New sail" submenu, opening the boat and sail
// measurement windows, and the validation that stores a pair of sheets in the project and
// builds the rig from the boat sheet. Compiled in every build; with the agent switch off
// each handler returns at once.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/agent/export_tableur.h"
#include "app/agent/placement_tableur.h"
#include "config/UnitTypeTrimora2004.h"
#include "online/UnitTableur.h"
#include "platform/streams.h"
#include "config/UnitTrimoraSoftware.h"
#include "files/UnitTrimoraViewerProject.h"
#include "geometry/ke_polygones_3d.h"
#include "app/viewer_windows.h"
#include "measure/agent/UnitGestionPrisesCotesAgent.h"
#include "measure/agent/cotes_voiles_ajusteur.h"
#include "rules/window/UnitTrianguCorrectionFromMRU.h"
#include "measure/agent/rig_scene.h"
#include "measure/base/UnitPriseCotesBase.h"
#include "measure/base/UnitSailSpecLibrary.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGaffGenOD.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/windows/UnitBaseBateau.h"
#include "measure/windows/UnitFormGeometryBoatKwo.h"
#include "measure/windows/boat_library_file.h"
#include "platform/dialogs.h"
#include "platform/qt/enabled_states.h"
#include "platform/text_basics.h"
#include "rig/bateau.h"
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

void TFormTrimoraProjectViewer::TBXItemNewClick(int32_t p_tag) {
  if (!agentActif(f_modeAgent) || p_tag < 0) return;
  if (!f_fenetreCotesBateau) {
    f_fenetreCotesBateau = new TFormGeometryBoatKwo(this);
    f_fenetreCotesBateau->setWindowFlag(Qt::Window);
  }
  OpenSheetPairArgs a;
  a.typeIndex = p_tag;
  a.pcBateau = GetPriseCotesBateauProjet(f_projet.get());
  a.projet = f_projet.get();
  a.formBateau = f_fenetreCotesBateau;
  a.nomsTypes = &f_nomsCourtsTypesVoiles;
  a.libellesTypes = &f_nomsTypesVoiles;
  a.listeSailSpec = f_listeSailSpec.get();
  a.surValidation = [this](TFormGeometry* b, TFormGeometry* v, bool nb, bool nv, t_PriseCotesOD* pc,
                           const std::string& id) { ValiderPriseCotes(b, v, nb, nv, pc, id); };
  a.surOuverture = [this](QObject*) { AvantOuvertureCotes(); };
  a.surFermeture = [this](QObject*) { ApresFermetureCotes(); };
  a.logiciel = TrimoraSoftware;
  a.edition = true;
  a.dossierBibliotheque = GetDossierBibliotheque();
  a.formBaseBateau = f_fenetreBaseBateau;
  if (OuvrirPriseCotesVoile(a)) f_projetModifie = true;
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
  if (!f_fenetreCotesBateau) {
    f_fenetreCotesBateau = new TFormGeometryBoatKwo(this);
    f_fenetreCotesBateau->setWindowFlag(Qt::Window);
  }
  OpenSheetPairArgs a;
  a.typeIndex = type;
  a.pcVoile = pc;
  a.pcBateau = GetPriseCotesBateauProjet(f_projet.get());
  a.projet = f_projet.get();
  a.formBateau = f_fenetreCotesBateau;
  a.nomsTypes = &f_nomsCourtsTypesVoiles;
  a.libellesTypes = &f_nomsTypesVoiles;
  a.listeSailSpec = f_listeSailSpec.get();
  a.surValidation = [this](TFormGeometry* b, TFormGeometry* v, bool nb, bool nv, t_PriseCotesOD* p,
                           const std::string& id) { ValiderPriseCotes(b, v, nb, nv, p, id); };
  a.surOuverture = [this](QObject*) { AvantOuvertureCotes(); };
  a.surFermeture = [this](QObject*) { ApresFermetureCotes(); };
  a.logiciel = TrimoraSoftware;
  a.edition = true;
  a.dossierBibliotheque = GetDossierBibliotheque();
  a.formBaseBateau = f_fenetreBaseBateau;
  if (OuvrirPriseCotesVoile(a)) f_projetModifie = true;
  f_fenetreBaseBateau = a.formBaseBateau;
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
  if (!f_listeSailSpec || !pv_projet.f_sailSpecs) return;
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
  // 1.
  SetVoileCourante(nullptr, false);
  p_formVoile->FillGeometryWithInterface();
  // 2.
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
  // 3.
  if (!f_projet) {
    f_projet = std::make_unique<t_TrimoraViewerProject>();
    AppliquerSailSpecsAuProjet(*f_projet);
  }
  // 4.
  f_projet->SetPriseCotesRefs(PCBateau, p_PC);
  // 5.
  if (f_projet->f_bateaux->Count() == 0) f_projet->f_bateaux->ajouter(std::make_unique<t_bateau>());
  t_bateau& bateau = *f_projet->f_bateaux->get_bateau(0);
  // 6.
  t_repere_cplx& repere = repereBateau(bateau);
  // 7.
  t_PriseCotesOD* ge = f_projet->GetPriseCotesGenois();
  if (!ge && dynamic_cast<t_GeKwoOD*>(p_PC)) ge = p_PC;
  t_PriseCotesOD* gv = f_projet->GetPriseCotesGv();
  if (!gv && dynamic_cast<t_GvKwoOD*>(p_PC)) gv = p_PC;
  t_PriseCotesOD* gaff = f_projet->GetPriseCotesGaff();
  if (!gaff && dynamic_cast<t_GaffGenOD*>(p_PC)) gaff = p_PC;
  // 8.
  {
    std::unique_ptr<t_polygone_3d> avant, arriere;
    ConstruireScenePriseCotesBateau(bateau, repere, PCBateau, ge, dynamic_cast<t_GvKwoOD*>(gv),
                                    dynamic_cast<t_GaffGenOD*>(gaff), avant, arriere);
  }
  bateau.Rig()->reassigne_scene(bateau.Rig());
  bateau.Rig()->Recalculer3D();
  bateau.SetrecalculerAvantDessin(true);
  RemplirArbreStructure();
  // 9. to 11.
  const int32_t indicePC = indicePriseCotes(*f_projet, p_PC);
  const int32_t indiceVoile = indicePC >= 0 ? f_projet->GetIndiceVoileDePriseCotes(indicePC) : -1;
  t_VoileSk* existante = indiceVoile >= 0 && indiceVoile < bateau.liste_voiles().Count()
                             ? bateau.liste_voiles().get_voileSk(indiceVoile)
                             : nullptr;
  t_VoileSk* voile = nullptr;
  if (!aUneRegleMoule(p_PC->f_SailSpec))
    ShowMessage("Invalid library. Missing mould data. Please contact support.");
  else
    voile = ajusterVoileSurCotes(bateau, *p_PC, *PCBateau, existante);
  if (voile && !Trim(p_PC->f_identificateur).empty()) voile->f_identificateur = Trim(p_PC->f_identificateur);
  // 12.
  if (recalculer) RecalculerAutresVoiles(PCBateau, voile);
  // 13.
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
  // 14.
  if (voile) SetVoileCourante(voile, false);
  else RafraichirAffichage();
  RafraichirListesPointsMesure(true);
  f_projetModifie = true;
}

t_VoileSk* TFormTrimoraProjectViewer::ajusterVoileSurCotes(t_bateau& p_bateau, t_PriseCotesOD& p_PC,
                                                            t_PriseCotesOD& p_PCBateau, t_VoileSk* p_existante) {
  if (f_ajusterCotesVoileBateau) return f_ajusterCotesVoileBateau(p_bateau, p_PC, p_PCBateau, p_existante);
  // Stand-in: a new sail is made from the library's mould once "Agent-mode commands (new
  // sail, sheet validation, spreadsheet export, mobile app projects) and the "Report"
  // button" loads the library container; until then only an existing sail is fitted.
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

void TFormTrimoraProjectViewer::RecalculerAutresVoiles(t_PriseCotesOD* p_PCBateau, t_VoileSk* p_voileExclue) {
  if (!agentActif(f_modeAgent) || !f_projet || !p_PCBateau || f_projet->f_bateaux->Count() == 0) return;
  t_bateau& bateau = *f_projet->f_bateaux->get_bateau(0);
  int32_t ajustees = 0;
  for (int32_t i = 0; i < bateau.liste_voiles().Count(); ++i) {
    t_VoileSk* voile = bateau.liste_voiles().get_voileSk(i);
    if (!voile || voile == p_voileExclue) continue;
    t_PriseCotesOD* pc = f_projet->f_listePriseCotes->get_PriseCotesOD(f_projet->GetIndicePriseCotesDeVoile(i));
    if (!pc) continue;
    ajusterVoileSurCotes(bateau, *pc, *p_PCBateau, voile);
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
  // 1.
  int32_t type = t_Tableur::kTypeExcel;
  for (int32_t i = 0; i < liste.Count(); ++i)
    if (const t_SailSpecExcelExport* exp = exportDe(liste.get_PriseCotesOD(i), "Default"))
      type = GetTypeFichierTableur(exp->f_TemplateFileName);
  try {
    // 2.
    t_Tableur tableur;
    tableur.create("", type, false, "", ",");
    tableur.DeleteAllSheetsExceptFirst();
    tableur.selectWorksheetByIndex(1);
    tableur.RenameActiveWorksheet("Temp");
    // 3. and 4.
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
    // 5.
    if (tableur.GetSheetsCount() > 1) tableur.DeleteSheetByIndex(1);
    tableur.Destroy();
    tableur.OpenWithDesktop();
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}
