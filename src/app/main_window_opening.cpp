// Opening a project: the read with its password and lock, the display set-up, the
// start-up list "ftl.dat" and the file-loading timer.

#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/UnitTrimoraProjectViewer.h"
#include "measure/agent/library_data.h"
#include "app/FormAssociatedInformation.h"
#include "app/FormPasswordDlg.h"
#include "app/FormSetupTrimora.h"
#include "app/opening_services.h"
#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/placeholder_addresses.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/ke_TOOLS.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "app_records/UnitAppProjects.h"
#include "platform/atomic_write.h"
#include "platform/dialogs.h"
#include "platform/image_decode.h"
#include "platform/simple_message.h"
#include "platform/streams.h"
#include "platform/system_folders.h"
#include "rig/bateau.h"
#include "rules/UnitGaugeParameters.h"
#include "sail/element/ke_voileSk.h"
#include "scene/elt3d_complexe.h"
#include "chart/UnitSailChart.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/form_sun_pos_params.h"
#include "view3d/visionneuse3d.h"

namespace {

t_configRecord* configOuverture() { return TrimoraSoftware ? &TrimoraSoftware->Config() : nullptr; }

std::string extensionMinuscule(const std::string& p_fichier) {
  std::string e = std::filesystem::path(p_fichier).extension().string();
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return e;
}

bool fichierExiste(const std::string& p_fichier) {
  std::error_code e;
  return !p_fichier.empty() && std::filesystem::is_regular_file(p_fichier, e);
}

std::string sansBlancs(const std::string& p_texte) {
  const size_t debut = p_texte.find_first_not_of(" \t\r\n");
  if (debut == std::string::npos) return "";
  return p_texte.substr(debut, p_texte.find_last_not_of(" \t\r\n") - debut + 1);
}

bool estProjet(const std::string& p_extension) { return p_extension == ".trj" || p_extension == ".trja"; }
bool estCommande(const std::string& p_extension) {
  return p_extension == ".xsc" || p_extension == ".xml" || p_extension == ".xelv";
}

// The viewer's own folder in the documents folder (which honours "DocFolder.txt").
std::string dossierDocumentsViewer() { return DossierSpecial(CSIDL_PERSONAL) + "/TrimoraViewer/"; }

// Equal texts in a time that does not depend on where they differ.
bool textesEgauxTempsConstant(const std::string& p_a, const std::string& p_b) {
  const size_t n = std::max(p_a.size(), p_b.size());
  unsigned difference = unsigned(p_a.size() != p_b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char a = i < p_a.size() ? static_cast<unsigned char>(p_a[i]) : 0;
    const unsigned char b = i < p_b.size() ? static_cast<unsigned char>(p_b[i]) : 0;
    difference |= unsigned(a ^ b);
  }
  return difference == 0;
}

constexpr int32_t kPasAttenteVerrouMs = 50;
constexpr int32_t kHautPanneauMRules = 3;
constexpr int32_t kOptionConfigStockee = 100, kNbOptionsAffichage = 40;

}  // namespace

// ---------------------------------------------------------------------------------------
// OuvrirProjet

int32_t TFormTrimoraProjectViewer::OuvrirProjet(const std::string& p_fichier, TMemoryStream* p_flux,
                                                bool p_demanderTqv, bool p_memoriserFichier) {
  if (f_verrouMotDePasse) return kOuvertureMotDePasse;
  int32_t resultat = kOuvertureInvalide;
  bool lu = false, refuse = false;
  // Every step below may ask the view for a rebuild or a repaint: it rebuilds and paints
  // once, when the project is in place.
  t_rafraichissementDiffere rafraichissement(f_visu);
  if (fichierExiste(p_fichier) || p_flux) {
    if (t_configRecord* c = configOuverture(); c && p_memoriserFichier) c->Paths.LastOpenedFile = p_fichier;
    // The file is read and checked whole, its password included, before anything of the
    // open project or its display changes: a file that cannot be opened leaves them as
    // they were, and no question is asked about it.
    const std::vector<uint8_t> octets = octetsAOuvrir(p_fichier, p_flux);
    std::unique_ptr<t_TrimoraViewerProject> candidat;
    std::string version;
    resultat = lireProjet(octets, p_fichier, candidat, version);
    refuse = resultat != kOuvertureOk;
    if (refuse)
      afficherEchecLecture(resultat, version, p_fichier);
    else
      lu = (resultat = mettreEnPlaceProjet(std::move(candidat), octets, p_fichier)) == kOuvertureOk;
  }
  // A refused file changed nothing: the panels keep showing the open project.
  if (!refuse) {
    afficherMessageEtNumero();
    RafraichirListesPointsMesure(true);
  }
  rafraichissement.Liberer();
  attendreFinVerrou();
  if (resultat == kOuvertureTropRecent) {
    EcrireFichierFtl(p_fichier);
    if (f_lancerMiseAJour) f_lancerMiseAJour();
  } else {
    EcrireFichierFtl("");
  }
  // The rig configuration menu is rebuilt when it opens (its own handler).
  if (lu && p_demanderTqv && GetBateauCourant() && !p_fichier.empty()) demanderTqvAssocie(p_fichier);
  return resultat;
}

// A checked project joins or replaces the open one and is shown: add or replace, the
// display emptied, the project put in place, its boat prepared, its options applied and
// its first sail made current.
int32_t TFormTrimoraProjectViewer::mettreEnPlaceProjet(std::unique_ptr<t_TrimoraViewerProject> p_candidat,
                                                        const std::vector<uint8_t>& p_octets,
                                                        const std::string& p_fichier) {
  const bool ajouter = ajouterAuProjetOuvert("Add project to current one or replace the current one?", "Add project");
  TBXLabelItemComment->clear();
  viderAffichageAvantLecture();
  f_nomFichierProjet = p_fichier;
  if (f_appProjet) f_appProjet->Reset();
  // Sails just read hold nothing unsaved: closing right away asks nothing about them.
  if (p_candidat && p_candidat->f_bateaux)
    for (int32_t b = 0; b < p_candidat->f_bateaux->Count(); ++b)
      if (t_bateau* bateau = p_candidat->f_bateaux->get_bateau(b))
        for (int32_t i = 0; i < bateau->liste_voiles().Count(); ++i)
          if (t_VoileSk* v = bateau->liste_voiles().get_voileSk(i)) v->SetVoileModified(false);
  const int32_t resultat = installerProjet(std::move(p_candidat), p_octets, p_fichier, ajouter);
  const bool lu = resultat == kOuvertureOk;
  if (!lu) {
    afficherEchecLecture(resultat, "", p_fichier);
  } else {
    TBXLabelItemComment->setText(QString::fromStdString(f_projet->f_commentaire));
    if (t_bateau* bateau = GetBateauCourant()) preparerBateau(*bateau);
    appliquerOptionsProjet();
    AjouterProjetCharge(ajouter, p_fichier);
    if (!ajouter) MarquerVoilesEnregistrees();
    MajTitreFenetre();
    if (f_listeSailSpec) AlignerProjetSurBibliotheque(*f_projet, *f_listeSailSpec);
  }
  afficherPremiereVoile(lu);
  if (TBXSubmenuItemAppPictures) TBXSubmenuItemAppPictures->menuAction()->setEnabled(false);
  return resultat;
}

bool TFormTrimoraProjectViewer::projetAvecRig() const {
  const t_bateau* b = GetBateauCourant();
  return b && b->Rig() && b->Rig()->NbEnfants() > 0;
}

bool TFormTrimoraProjectViewer::ajouterAuProjetOuvert(const std::string& p_question, const std::string& p_boutonAjout) {
  // A polling batch process replaces without asking: nobody is there to answer.
  if (!projetAvecRig() || f_modeBatch == 0) return false;
  return MessageDlgBoutons(p_question, mtConfirmation, mbYesNo, "", mrNone, {}, {p_boutonAjout, "Replace"}) == mrYes;
}

void TFormTrimoraProjectViewer::viderAffichageAvantLecture() {
  SetVoileCourante(nullptr, false);
  // The rules keep their text but let go of the sail, which the read may free.
  if (f_gaugeParameters) f_gaugeParameters->updateWithVoileSk(nullptr);
  if (f_visu) {
    f_visu->SetBateau(nullptr);
    f_visu->TBXAlignmentPanelLogo->hide();
    f_visu->TBXAlignmentPanelMRules->move(f_visu->TBXAlignmentPanelMRules->x(), kHautPanneauMRules);
  }
  SetMateriauxActifs(/*p_actifs=*/false, /*p_memeMateriauPatchesInternes=*/true);
  for (QAction* a : {TBXItemSunPosParams, TBXItemSailChart, TBXItemShowAssociatedPicture, TBXItemShowAssociatedText,
                     TBXItemRigStructure})
    a->setVisible(false);
}

// The given stream from its start, or the file's bytes; nothing when the file cannot be
// read (the reader then refuses it).
std::vector<uint8_t> TFormTrimoraProjectViewer::octetsAOuvrir(const std::string& p_fichier, TMemoryStream* p_flux) {
  TMemoryStream copie;
  try {
    if (p_flux) return p_flux->Bytes();
    copie.LoadFromFile(p_fichier);
  } catch (const std::exception&) {
    return {};
  }
  return copie.Bytes();
}

// Reads the bytes into a project of their own and asks for its password: the result
// code, and on success the project, not yet shown.
int32_t TFormTrimoraProjectViewer::lireProjet(const std::vector<uint8_t>& p_octets, const std::string& p_fichier,
                                               std::unique_ptr<t_TrimoraViewerProject>& pv_candidat,
                                               std::string& pv_version) {
  auto candidat = std::make_unique<t_TrimoraViewerProject>();
  int32_t r = lireDans(*candidat, p_octets, p_fichier, /*p_ajout=*/false, pv_version);
  if (r == kOuvertureOk && candidat->f_protegeParMotDePasse && !verifierMotDePasse(*candidat))
    r = kOuvertureMotDePasse;
  if (r == kOuvertureOk) pv_candidat = std::move(candidat);
  return r;
}

int32_t TFormTrimoraProjectViewer::lireDans(t_TrimoraViewerProject& p_projet, const std::vector<uint8_t>& p_octets,
                                             const std::string& p_fichier, bool p_ajout, std::string& pv_version) {
  TMemoryStream flux;
  std::vector<uint8_t> o = p_octets;
  flux.SetBytes(std::move(o));
  flux.SetPosition(0);
  t_chaine8 version;
  t_ReelTypeEnum reel = rtSingle;
  int32_t r = kOuvertureInvalide;
  try {
    r = p_projet.LoadFromStream(flux, "", /*p_AjouterDansNouveauRepere=*/p_ajout,
                                /*p_AjouterAuBateauExistant=*/p_ajout, p_fichier, version, reel);
    pv_version = version.Text();
  } catch (const std::exception&) {
    r = kOuvertureInvalide;
  }
  if (r != kOuvertureOk && r != kOuvertureTropRecent) r = kOuvertureInvalide;
  return r;
}

// Replaces the open project by the checked one, or reads the same bytes again into the
// open project to add them.
int32_t TFormTrimoraProjectViewer::installerProjet(std::unique_ptr<t_TrimoraViewerProject> p_candidat,
                                                    const std::vector<uint8_t>& p_octets, const std::string& p_fichier,
                                                    bool p_ajouter) {
  if (!p_ajouter || !f_projet) {
    f_projet = std::move(p_candidat);
    return kOuvertureOk;
  }
  std::string version;
  const int32_t r = lireDans(*f_projet, p_octets, p_fichier, /*p_ajout=*/true, version);
  // Bytes that read once fail a second time only on a fault of the reader itself.
  if (r != kOuvertureOk)
    f_projet.reset();
  else
    TBXSubmenuItemProjectSelected->menuAction()->setVisible(true);
  return r;
}

// The first drawn sail becomes current, with the project's saved view point and shadows.
void TFormTrimoraProjectViewer::afficherPremiereVoile(bool p_lu) {
  t_bateau* bateau = GetBateauCourant();
  if (!p_lu || !bateau) {
    RafraichirAffichage();
    return;
  }
  t_VoileSk* premiere = nullptr;
  for (int32_t i = 0; i < bateau->liste_voiles().Count() && !premiere; ++i)
    if (t_VoileSk* v = bateau->liste_voiles().get_voileSk(i); v && v->f_aDessiner) premiere = v;
  const bool pointDeVue = f_projet->f_pointDeVueEnregistre && f_projet->f_appliquerPointDeVue;
  if (pointDeVue && f_visu) f_visu->Visionneuse3DSkeleton().SetViewPoint(f_projet->f_pointDeVue);
  TBXItemSunPosParams->setVisible(f_projet->f_ombresActives);
  if (f_projet->f_ombresActives)
    TBXItemSunPosParamsClick();
  else if (f_formSunPosParams)
    f_formSunPosParams->close();
  if (premiere)
    SetVoileCourante(premiere, /*p_garderPointDeVue=*/pointDeVue);
  else
    RafraichirAffichage();
}

bool TFormTrimoraProjectViewer::verifierMotDePasse(const t_TrimoraViewerProject& p_projet) {
  std::string saisi;
  const bool confirme = f_demanderMotDePasse ? f_demanderMotDePasse(saisi) : DemanderMotDePasse(saisi);
  if (!confirme) return false;
  if (textesEgauxTempsConstant(saisi, p_projet.f_motDePasse)) {
    f_intervalleVerrouMs = kVerrouInitialMs;
    TimerWrongPass->setInterval(int(kVerrouInitialMs));
    return true;
  }
  f_verrouMotDePasse = true;
  f_intervalleVerrouMs = std::min(f_intervalleVerrouMs * 2, kVerrouMaxMs);
  TimerWrongPass->setInterval(int(f_intervalleVerrouMs));
  TimerWrongPass->start();
  return false;
}

void TFormTrimoraProjectViewer::afficherEchecLecture(int32_t p_resultat, const std::string& p_version,
                                                    const std::string& p_fichier) {
  if (!f_projet) {
    // Only a fault of the reader on an addition gets here with the project gone.
    f_nomsProjetsCharges.Clear();
    f_chartsProjetsCharges.clear();
    f_imagesProjetsCharges.clear();
    f_textesProjetsCharges.clear();
    f_editionRigProjetsCharges.clear();
    f_indiceProjetCharge = -1;
    TBXSubmenuItemProjectSelected->menuAction()->setVisible(false);
  }
  MessageSimple("Error", TexteEchecOuverture(p_resultat, p_version, p_fichier));
}

// ---------------------------------------------------------------------------------------
// Display set-up of an opened project

void TFormTrimoraProjectViewer::preparerBateau(t_bateau& p_bateau) {
  preparerVoiles(p_bateau);
  t_elt3d_complexe* rig = p_bateau.Rig();
  std::string ident = rig->f_identificateur;
  for (std::string sans = RetirerEllipse(ident); sans != ident; sans = RetirerEllipse(ident)) ident = sans;
  rig->f_identificateur = AjouterEllipse(ident);
  rig->f_listeRessourcesNames = &f_projet->f_nomsRessources;
  rig->f_listeRessourcesStreams = &f_projet->f_fluxRessources;
  rig->invalider3D();
  rig->Recalculer3DSiNecessaire();
  for (int32_t i = 0; i < p_bateau.liste_voiles().Count(); ++i)
    p_bateau.AjusterVoileSurTriangu(i, false, false, false, false);
  if (f_visu) f_visu->SetBateau(&p_bateau);
}

void TFormTrimoraProjectViewer::preparerVoiles(t_bateau& p_bateau) {
  const t_configRecord* c = configOuverture();
  const std::string dossierTemp = c ? c->Paths.TempFolder : std::string();
  for (int32_t i = 0; i < p_bateau.liste_voiles().Count(); ++i) {
    t_VoileSk* v = p_bateau.liste_voiles().get_voileSk(i);
    if (!v) continue;
    v->f_TempFolder = dossierTemp;
    v->f_OnGetIdReefSelected = [this](void*, t_element3D* p_element, int32_t& pv_ris) {
      pv_ris = -1;
      const t_configRecord* config = configOuverture();
      t_bateau* b = GetBateauCourant();
      if (config && config->View3D.ReefedVizadOnlyShowRemainingArea && b) b->GetIdReefSelected(p_element, pv_ris);
    };
  }
}

void TFormTrimoraProjectViewer::AppliquerReglages() {
  auto* setup = dynamic_cast<TFormSetupTrimora*>(FormSetupTrimora());
  if (setup && setup->f_valide && TrimoraSoftware) TrimoraSoftware->Config() = setup->f_config;
  configurerMenusOuvrirEnregistrer();
  if (f_projet)
    for (int32_t i = 0; i < f_projet->f_bateaux->Count(); ++i)
      if (t_bateau* b = f_projet->f_bateaux->get_bateau(i)) preparerVoiles(*b);
  if (f_visu) {
    f_visu->AppliquerConfigView3D();
    if (f_sailSpecUtiliseFondProjet) {
      const t_configRecord* c = configOuverture();
      if (f_projet && f_projet->f_afficherImageFond && f_projet->f_imageFond.Width > 0) {
        appliquerLogoEtFond();
      } else if (c && c->View3D.BackgroundPicture.empty()) {
        TVisionneuse3D& v = f_visu->Visionneuse3DSkeleton();
        if (c->View3D.BackGroundShadingOff)
          v.LoadTextureDegrade();
        else
          v.RemoveTextureFond();
      }
    }
  }
  RafraichirAffichage();
  // The rules and measure panels write their values in the display units: new units show
  // at once.
  if (f_visu && !f_visu->f_MRulesMasquees) f_visu->RemplirPanneauMRules();
  if (TBXItemMesure3D->isChecked()) CalculerMesure3D();
}

void TFormTrimoraProjectViewer::appliquerOptionsProjet() {
  const t_TrimoraViewerProject& p = *f_projet;
  // The project decides whether the measurement rules, tools and report are offered.
  if (f_visu) {
    f_visu->TBXItemMRules->setVisible(p.f_afficherReglesMesure);
    if (p.f_afficherReglesMesure) {
      if (!f_visu->f_MRulesMasquees) f_visu->RemplirPanneauMRules();
    } else {
      f_visu->f_MRulesMasquees = true;
      f_visu->MajVisibilitePanneauMRules();
    }
  }
  for (QAction* a : {TBXItemMesure3D, TBXItemMesure2D}) {
    a->setVisible(p.f_afficherOutilsMesure);
    if (!p.f_afficherOutilsMesure && a->isChecked()) {
      a->setChecked(false);
      if (a == TBXItemMesure3D)
        TBXItemMesure3DClick();
      else
        TBXItemMesure2DClick();
    }
  }
  TBXSubmenuItemFabricSheet->menuAction()->setVisible(p.f_afficherRapport);
  TBXSubmenuItemFabricSheet->menuAction()->setEnabled(p.f_afficherRapport);
  for (QAction* a : {TBXItemOpenTqv, TBXItemSaveTqv}) {
    a->setVisible(p.f_afficherRapport);
    a->setEnabled(p.f_afficherRapport);
  }
  // The project's background colours become the view's.
  if (t_configRecord* c = configOuverture()) {
    c->View3D.BackGroundColor = TColor(p.f_couleurFond);
    c->View3D.BackGroundShadingOff = p.f_fondSansDegrade;
    c->View3D.BackGroundColorShadingOff = TColor(p.f_couleurFondSansDegrade);
  }
  if (f_visu) f_visu->AppliquerConfigView3D();
  appliquerLogoEtFond();
  // The designer's view options, when the project stores them and says to apply them.
  // The file holds option bytes 0 to 100 only: whether the stored configuration applies is
  // the project's own apply flag, not a byte 101.
  if (f_visu && p.GetOption(kOptionConfigStockee) != 0 && p.f_appliquerConfigVisu) {
    t_configVisu designer;
    designer.nom = "Designer";
    for (int32_t i = 0; i < kNbOptionsAffichage && size_t(i) < designer.configFlags.size(); ++i)
      designer.configFlags[size_t(i)] = p.GetOption(i) != 0;
    f_visu->SetConfigVisu(designer);
  }
  SetMateriauxActifs(p.f_selectionMateriauxActive, p.f_memeMateriauPanneauxPatchs);
}

void TFormTrimoraProjectViewer::appliquerLogoEtFond() {
  if (!f_visu) return;
  const t_TrimoraViewerProject& p = *f_projet;
  if (f_sailSpecUtiliseLogoProjet) {
    if (p.f_afficherLogo) f_visu->AfficherLogo(p.f_logo);
  } else {
    afficherLogoBibliotheque();
  }
  TVisionneuse3D& v = f_visu->Visionneuse3DSkeleton();
  if (f_sailSpecUtiliseFondProjet && p.f_afficherImageFond && p.f_imageFond.Width > 0 && p.f_imageFond.Height > 0) {
    TMemoryStream bmp;
    WriteBitmap32AsBmp(p.f_imageFond, bmp);
    bmp.SetPosition(0);
    v.LoadTextureFromBitmap("", &bmp, /*p_fond=*/true, /*p_crop=*/true, /*p_FlipVertAxis=*/false);
    SetRatioFenetre(this, double(p.f_imageFond.Width) / double(p.f_imageFond.Height));
  } else {
    if (f_sailSpecUtiliseFondProjet) v.RemoveTextureFond();
    f_visu->ChargerImageFond();
  }
}

void TFormTrimoraProjectViewer::afficherMessageEtNumero() {
  // The displayed message of the project's library.
  std::string message;
  if (f_projet && f_projet->f_sailSpecs) message = f_projet->f_sailSpecs->f_DisplayedMessage;
  if (!message.empty()) {
    LabelDisplayedMessage->setText(QString::fromStdString("  " + message + "  "));
    LabelDisplayedMessage->adjustSize();
    TBXAlignmentPanelDisplayedMessage->resize(LabelDisplayedMessage->size());
    TBXAlignmentPanelDisplayedMessage->show();
    FormResize();
  } else {
    TBXAlignmentPanelDisplayedMessage->hide();
  }
  // The boat number of the boat sheet.
  std::string numero;
  if (f_projet)
    if (const auto* feuille = dynamic_cast<const t_BoatGenOD*>(f_projet->GetPriseCotesBateau()))
      numero = sansBlancs(feuille->f_BoatNumber);
  auto* label = TBXAlignmentPanelBoatNumber->findChild<QLabel*>();
  if (!numero.empty()) {
    if (label) {
      label->setText(QString::fromStdString(numero));
      label->adjustSize();
    }
    int32_t haut = kHautPanneauMRules;
    if (f_visu) {
      const QWidget* mrules = f_visu->TBXAlignmentPanelMRules;
      haut = mrules->isVisible() ? mrules->geometry().bottom() + 1 + 4 : mrules->y();
    }
    TBXAlignmentPanelBoatNumber->move(TBXAlignmentPanelBoatNumber->x(), haut);
    TBXAlignmentPanelBoatNumber->show();
  } else {
    TBXAlignmentPanelBoatNumber->hide();
  }
  // Side windows: an open one is refreshed, else exactly one loaded project shows the first
  // visible of them.
  QWidget* chart = FormSailChart();
  auto* information =
      dynamic_cast<TFormTrmViewerAssociatedInformationPanel*>(FormTrmViewerAssociatedInformationPanel());
  if (chart && chart->isVisible()) {
    TBXItemSailChartClick();
  } else if (information && information->isVisible()) {
    if (information->PageActive() == 0)
      TBXItemShowAssociatedPictureClick();
    else
      TBXItemShowAssociatedTextClick();
  } else if (f_nomsProjetsCharges.Count() == 1) {
    if (TBXItemSailChart->isVisible())
      TBXItemSailChartClick();
    else if (TBXItemShowAssociatedPicture->isVisible())
      TBXItemShowAssociatedPictureClick();
    else if (TBXItemShowAssociatedText->isVisible())
      TBXItemShowAssociatedTextClick();
  }
}

void TFormTrimoraProjectViewer::attendreFinVerrou() {
  while (f_verrouMotDePasse && !f_fermeture) {
    if (f_attendre) {
      f_attendre(kPasAttenteVerrouMs);
    } else {
      QEventLoop boucle;
      QTimer::singleShot(kPasAttenteVerrouMs, &boucle, &QEventLoop::quit);
      boucle.exec();
    }
  }
}

void TFormTrimoraProjectViewer::TimerWrongPassTimer() {
  f_verrouMotDePasse = false;
  TimerWrongPass->stop();
}

void TFormTrimoraProjectViewer::demanderTqvAssocie(const std::string& p_fichier) {
  const std::filesystem::path tqv = std::filesystem::path(p_fichier).replace_extension(".tqv");
  if (!fichierExiste(tqv.string())) return;
  const std::string question = "A production details file (\"" + tqv.filename().string() +
                               "\") associated to this project has been found.\rDo you want to load it?";
  if (MessageDlg(question, mtConfirmation, mbYesNo) == mrYes) ChargerFichierTQV(tqv.string());
}

// ---------------------------------------------------------------------------------------
// Start-up list and the file-loading timer

std::string TexteEchecOuverture(int32_t p_resultat, const std::string& p_version, const std::string& p_fichier) {
  const std::string nom = "\"" + std::filesystem::path(p_fichier).filename().string() + "\"";
  if (p_resultat == TFormTrimoraProjectViewer::kOuvertureMotDePasse)
    return "Invalid password. Please contact your designer.";
  if (p_resultat == TFormTrimoraProjectViewer::kOuvertureTropRecent)
    return "Your version of Trimora-Viewer is too old to read this file " + nom + "... (File:" + p_version +
           "; TrmViewer:" + kVersionProjetProgramme +
           ").\r\nPlease, update your version of Trimora-Viewer and reload your file.";
  return "Invalid file " + nom + ". Please contact your designer and send this file to " +
         std::string(kDefaultSupportEmail) + ".";
}

std::string TFormTrimoraProjectViewer::LireFichierFtl() const {
  try {
    std::string chemin = dossierDocumentsViewer() + "ftl.dat";
    if (!fichierExiste(chemin)) chemin = DossierProgramme() + "/ftl.dat";
    if (!fichierExiste(chemin)) return "";
    std::ifstream f(chemin, std::ios::binary);
    if (!f) return "";
    std::string ligne;
    if (!std::getline(f, ligne)) return "";
    // Lines end with CR LF; the name itself is taken untrimmed.
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    if (!fichierExiste(ligne) || !estProjet(extensionMinuscule(ligne))) return "";
    return ligne;
  } catch (const std::exception&) {
    return "";
  }
}

void TFormTrimoraProjectViewer::EcrireFichierFtl(const std::string& p_fichier) const {
  try {
    const std::string dossier = dossierDocumentsViewer();
    std::error_code e;
    std::filesystem::create_directories(dossier, e);
    const std::string contenu = p_fichier + "\r\n";
    SaveBytesAtomically(dossier + "ftl.dat", contenu);
  } catch (const std::exception&) {
  }
}

void TFormTrimoraProjectViewer::TimerFileLoadingTimer() {
  TimerFileLoading->stop();
  std::string fichier;
  if (f_arguments.empty()) {
    // No argument: the file the previous run left to load.
    fichier = LireFichierFtl();
  } else {
    // An argument: a project or an order file that exists.
    fichier = f_arguments.front();
    if (!fichierExiste(fichier)) fichier.clear();
    const std::string e = extensionMinuscule(fichier);
    if (!estProjet(e) && !estCommande(e)) fichier.clear();
  }
  if (fichier.empty()) return;
  const std::string e = extensionMinuscule(fichier);
  if (estProjet(e)) {
    try {
      OuvrirProjet(fichier, nullptr, /*p_demanderTqv=*/true, /*p_memoriserFichier=*/true);
    } catch (const std::exception&) {
      MessageSimple("Error", "Error during file loading");
    }
  } else {
    ImporterDonneesCommande(fichier);
  }
}
