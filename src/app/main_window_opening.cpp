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
#include "app/FormCloseDialog.h"
#include "app/FormPasswordDlg.h"
#include "app/FormSetupTrimora.h"
#include "app/command_line.h"
#include "app/opening_services.h"
#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/placeholder_addresses.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/Unit_Logger.h"
#include "foundation/ke_TOOLS.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "app_records/UnitAppProjects.h"
#include "platform/atomic_write.h"
#include "platform/dialog_helpers.h"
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
#include "config/settings_folder.h"

namespace {

// The pointer leads into the settings of the global TrimoraSoftware object, not to a copy, so a
// write through it changes them for the whole program. It is null while that object does not
// exist, and callers test it before use.
t_configRecord* configOuverture() { return TrimoraSoftware ? &TrimoraSoftware->Config() : nullptr; }

// The dot is part of the result and ASCII capitals are lowered: "Plan.TRJ" gives ".trj", and a
// name without an extension gives an empty string.
std::string extensionMinuscule(const std::string& p_fichier) {
  std::string e = std::filesystem::path(p_fichier).extension().string();
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // accented bytes in a file name would give as plain char.
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return e;
}

// Only a regular file counts: a folder or an empty name gives false. The error_code overload turns
// a failed query, such as an unreachable drive, into false instead of an exception.
bool fichierExiste(const std::string& p_fichier) {
  std::error_code e;
  return !p_fichier.empty() && std::filesystem::is_regular_file(p_fichier, e);
}

std::string sansBlancs(const std::string& p_texte) {
  // When a first non-blank character exists, the search for the last one must succeed too, so the
  // length below cannot underflow. "  12 \r\n" gives a start of 2 and a last position of 3, hence
  // a length of 2 and the text "12".
  const size_t debut = p_texte.find_first_not_of(" \t\r\n");
  if (debut == std::string::npos) return "";
  return p_texte.substr(debut, p_texte.find_last_not_of(" \t\r\n") - debut + 1);
}

// The comparison is exact, so callers pass an extension already lowered by extensionMinuscule.
bool estProjet(const std::string& p_extension) { return p_extension == ".trj" || p_extension == ".trja"; }

// The viewer's own folder: its settings folder (config/settings_folder.h).
std::string dossierDocumentsViewer() { return DossierReglages() + "/"; }

// Vertical position, in pixels, of the rules panel in an emptied display. The boat number panel
// also uses it when there is no view to measure from.
constexpr int32_t kHautPanneauMRules = 3;
// Option 100 tells whether the project stores view options; options 0 to 39 are those options
// themselves, copied in appliquerOptionsProjet.
constexpr int32_t kOptionConfigStockee = 100, kNbOptionsAffichage = 40;

}  // namespace

// ---------------------------------------------------------------------------------------
// What the document's flows ask of the user and tell the views

void TFormTrimoraProjectViewer::brancherDocument() {
  // The document reaches the window only through these functions. Most of them capture this, so
  // they must not be called once the window is destroyed.
  t_documentProjet& d = f_document;
  d.f_demanderMotDePasse = [](std::string& pv_motDePasse) { return DemanderMotDePasse(pv_motDePasse); };
  // A local event loop makes the caller wait while the window keeps painting and reacting. User
  // actions and timers can therefore run before this function returns, and code that waits here
  // must allow for that.
  d.f_attendre = [](int32_t p_ms) {
    QEventLoop boucle;
    QTimer::singleShot(p_ms, &boucle, &QEventLoop::quit);
    boucle.exec();
  };
  // The lock's duration comes from the document, but its end is here: TimerWrongPassTimer lifts
  // the lock when this timer fires.
  d.f_verrouArme = [this](int64_t p_ms) {
    TimerWrongPass->setInterval(int(p_ms));
    TimerWrongPass->start();
  };
  d.f_demanderAjout = [this](const std::string& p_question, const std::string& p_bouton) {
    return ajouterAuProjetOuvert(p_question, p_bouton);
  };
  d.f_signalerEchecOuverture = [this](int32_t p_resultat, const std::string& p_version, const std::string& p_fichier) {
    afficherEchecLecture(p_resultat, p_version, p_fichier);
  };
  d.f_avantMiseEnPlace = [this] { viderAffichageAvantLecture(); };
  d.f_projetMisEnPlace = [this](bool p_ajoute) { afficherProjetMisEnPlace(p_ajoute); };
  d.f_surVoileCourante = [this](t_VoileSk* p_voile, bool p_garder) { voileCouranteAffichee(p_voile, p_garder); };
  d.f_rafraichir = [this] { RafraichirAffichage(); };
  d.f_demanderEnregistrement = [this] { return demanderEnregistrement(); };
  d.f_enregistrer = [this] { return EnregistrerProjetLocal(); };
}

// The answer decides what happens to unsaved work: save it first, drop it, or give up the action
// that asked.
t_documentProjet::t_reponseEnregistrement TFormTrimoraProjectViewer::demanderEnregistrement() {
  using t_reponse = t_documentProjet::t_reponseEnregistrement;
  // A polling batch process edits nothing and has nobody to answer.
  if (f_modeBatch == 0) return t_reponse::SansEnregistrer;
  // The dialogue needs this variable for its "close all" choice, which is not offered here, so its
  // value is not read afterwards.
  bool fermerTout = false;
  const TModalResult reponse =
      AfficherDialogueFermeture("File not saved", "The project is not saved. Do you want to close it without saving?",
                                kImageFermetureAucune, fermerTout, /*p_afficherFermerTout=*/false);
  if (reponse == kFermetureEnregistrer) return t_reponse::Enregistrer;
  if (reponse == kFermetureSansEnregistrer) return t_reponse::SansEnregistrer;
  // Every other result, such as closing the dialogue without choosing, counts as a cancel, so
  // unsaved work is not lost by accident.
  return t_reponse::Annuler;
}

// ---------------------------------------------------------------------------------------
// OuvrirProjet

int32_t TFormTrimoraProjectViewer::OuvrirProjet(const std::string& p_fichier, TMemoryStream* p_flux,
                                                bool p_demanderTqv, bool p_memoriserFichier) {
  // While the lock is armed, an attempt ends with the same result as a wrong password. It leaves
  // before any change: neither the last opened file nor "ftl.dat" is touched.
  if (f_document.VerrouMotDePasse()) return t_documentProjet::kOuvertureMotDePasse;
  // Every step below may ask the view for a rebuild or a repaint: it rebuilds and paints
  // once, when the project is in place.
  t_rafraichissementDiffere rafraichissement(f_visu);
  // The name is kept before the read, so a file that is then refused still becomes the last opened
  // one. With a stream, the name does not have to exist on disk.
  if (t_configRecord* c = configOuverture(); c && p_memoriserFichier && (fichierExiste(p_fichier) || p_flux))
    c->Paths.LastOpenedFile = p_fichier;
  // Only the address is kept, to see afterwards whether the project was replaced. The object may
  // be gone after the opening, so this pointer must be compared and not followed.
  const t_TrimoraViewerProject* avant = f_document.Projet();
  const int32_t resultat = f_document.OuvrirProjet(p_fichier, p_flux);
  // A refused file changed nothing: the panels keep showing the open project.
  if (resultat == t_documentProjet::kOuvertureOk || f_document.Projet() != avant) {
    if (TBXSubmenuItemAppPictures) TBXSubmenuItemAppPictures->menuAction()->setEnabled(false);
    afficherMessageEtNumero();
    RafraichirListesPointsMesure(true);
  }
  // Released by hand before the wait below, so that the view catches up at once instead of staying
  // stale until the password lock has ended.
  rafraichissement.Liberer();
  f_document.AttendreFinVerrou();
  // A file that is too recent is left in "ftl.dat" before the update is launched, so the next
  // start without arguments finds it through LireFichierFtl and tries it again. Every other
  // outcome, success or failure, writes an empty name so that nothing is reopened.
  if (resultat == t_documentProjet::kOuvertureTropRecent) {
    EcrireFichierFtl(p_fichier);
    if (f_services.f_lancerMiseAJour) f_services.f_lancerMiseAJour();
  } else {
    EcrireFichierFtl("");
  }
  // The rig configuration menu is rebuilt when it opens (its own handler).
  if (resultat == t_documentProjet::kOuvertureOk && p_demanderTqv && f_document.GetBateauCourant() &&
      !p_fichier.empty())
    demanderTqvAssocie(p_fichier);
  return resultat;
}

// The opened project is shown: its comment, its boat, its options, the loaded projects'
// menus, the title, and its saved view point and shadows (the document then makes its
// first sail current).
void TFormTrimoraProjectViewer::afficherProjetMisEnPlace(bool p_ajoute) {
  // A project must be in place before this is called: the pointer is followed without a test.
  const t_TrimoraViewerProject& p = *f_document.Projet();
  if (p_ajoute) TBXSubmenuItemProjectSelected->menuAction()->setVisible(true);
  TBXLabelItemComment->setText(QString::fromStdString(p.f_commentaire));
  // The view only borrows the boat, which belongs to the document. That is why
  // viderAffichageAvantLecture gives it a null boat before the next read.
  if (t_bateau* bateau = f_document.GetBateauCourant(); bateau && f_visu) f_visu->SetBateau(bateau);
  appliquerOptionsProjet();
  majMenusProjetsCharges();
  // Without a boat, the view point and the shadows have nothing to apply to, and the sun position
  // entry stays as it was.
  if (!f_document.GetBateauCourant()) return;
  // Two flags are needed: one says that the file holds a view point, the other that it is to be
  // applied on opening.
  const bool pointDeVue = p.f_pointDeVueEnregistre && p.f_appliquerPointDeVue;
  if (pointDeVue && f_visu) f_visu->Visionneuse3DSkeleton().SetViewPoint(p.f_pointDeVue);
  TBXItemSunPosParams->setVisible(p.f_ombresActives);
  // The handler is called as if the user had chosen the entry. Without shadows, a window still
  // open from the previous project is closed.
  if (p.f_ombresActives)
    TBXItemSunPosParamsClick();
  else if (f_formSunPosParams)
    f_formSunPosParams->close();
}

// True means add to the open project, false means replace it. The question is asked only when the
// open project has a rig to which something can be added.
bool TFormTrimoraProjectViewer::ajouterAuProjetOuvert(const std::string& p_question, const std::string& p_boutonAjout) {
  // A polling batch process replaces without asking: nobody is there to answer.
  if (!f_document.ProjetAvecRig() || f_modeBatch == 0) return false;
  // The usual Yes and No buttons carry other captions: mrYes is the answer of the button that
  // adds, and any other answer gives false.
  return MessageDlgBoutons(p_question, mtConfirmation, mbYesNo, "", mrNone, {}, {p_boutonAjout, "Replace"}) == mrYes;
}

// Everything that belongs to the old project is taken off the screen, so that nothing stale
// remains if the new one does not provide it.
void TFormTrimoraProjectViewer::viderAffichageAvantLecture() {
  TBXLabelItemComment->clear();
  if (f_visu) {
    f_visu->SetBateau(nullptr);
    f_visu->TBXAlignmentPanelLogo->hide();
    // Only the height is reset; the panel keeps its horizontal position.
    f_visu->TBXAlignmentPanelMRules->move(f_visu->TBXAlignmentPanelMRules->x(), kHautPanneauMRules);
  }
  SetMateriauxActifs(/*p_actifs=*/false, /*p_memeMateriauPatchesInternes=*/true);
  // These entries start hidden and must be shown again for the new project, as
  // afficherProjetMisEnPlace does for the sun position. afficherMessageEtNumero later relies on
  // the visibility of three of them to choose a side window.
  for (QAction* a : {TBXItemSunPosParams, TBXItemSailChart, TBXItemShowAssociatedPicture, TBXItemShowAssociatedText,
                     TBXItemRigStructure})
    a->setVisible(false);
}

void TFormTrimoraProjectViewer::afficherEchecLecture(int32_t p_resultat, const std::string& p_version,
                                                    const std::string& p_fichier) {
  // Only a fault of the reader on an addition gets here with the project gone.
  if (!f_document.Projet()) TBXSubmenuItemProjectSelected->menuAction()->setVisible(false);
  MessageSimple("Error", TexteEchecOuverture(p_resultat, p_version, p_fichier));
}

// ---------------------------------------------------------------------------------------
// Display set-up of an opened project

void TFormTrimoraProjectViewer::AppliquerReglages() {
  auto* setup = dynamic_cast<TFormSetupTrimora*>(FormSetupTrimora());
  // The form's copy replaces the shared settings as a whole, and only when the form was validated.
  // This comes first because the menus, the sails and the view below are then set up again from
  // the settings. When the form is not of this type, the current settings are simply applied
  // again.
  if (setup && setup->f_valide && TrimoraSoftware) TrimoraSoftware->Config() = setup->f_config;
  configurerMenusOuvrirEnregistrer();
  if (f_document.Projet())
    for (int32_t i = 0; i < f_document.Projet()->f_bateaux->Count(); ++i)
      if (t_bateau* b = f_document.Projet()->f_bateaux->get_bateau(i)) f_document.PreparerVoiles(*b);
  if (f_visu) {
    f_visu->AppliquerConfigView3D();
    if (f_document.SailSpecUtiliseFondProjet()) {
      const t_configRecord* c = configOuverture();
      // The project's own picture comes before the settings. The branch below is reached only
      // without one, and acts only if the settings name no background picture.
      if (f_document.Projet() && f_document.Projet()->f_afficherImageFond && f_document.Projet()->f_imageFond.Width > 0) {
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
  // A measurement already on screen is computed again only while its tool is switched on.
  if (TBXItemMesure3D->isChecked()) CalculerMesure3D();
}

void TFormTrimoraProjectViewer::appliquerOptionsProjet() {
  // As in afficherProjetMisEnPlace, the caller guarantees that a project is open.
  const t_TrimoraViewerProject& p = *f_document.Projet();
  // The project decides whether the measurement rules, tools and report are offered.
  if (f_visu) {
    f_visu->TBXItemMRules->setVisible(p.f_afficherReglesMesure);
    if (p.f_afficherReglesMesure) {
      if (!f_visu->f_MRulesMasquees) f_visu->RemplirPanneauMRules();
    } else {
      // The flag is set before the panel is updated from it. It also outlasts this project: a
      // later one that allows the rules shows the menu entry again, but does not clear the flag
      // here.
      f_visu->f_MRulesMasquees = true;
      f_visu->MajVisibilitePanneauMRules();
    }
  }
  for (QAction* a : {TBXItemMesure3D, TBXItemMesure2D}) {
    a->setVisible(p.f_afficherOutilsMesure);
    if (!p.f_afficherOutilsMesure && a->isChecked()) {
      // setChecked does not emit the triggered signal, so the click handler is called by hand. The
      // action is unchecked first so that the handler finds the tool switched off and ends the
      // measurement.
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
    // These values go into the shared settings and replace the ones in memory there, not only for
    // this view. They must be written before AppliquerConfigView3D below, or the view would keep
    // the previous colours.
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
    // Any non-zero byte switches an option on. The second loop bound protects a flag array shorter
    // than 40: with 32 flags, the copy stops after index 31. Flags from 40 upwards keep the
    // default of a new t_configVisu.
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
  const t_TrimoraViewerProject& p = *f_document.Projet();
  // When the library leaves the logo to the project and the project shows none, nothing is
  // displayed here; viderAffichageAvantLecture has already hidden the panel. Otherwise the
  // library's logo is used, whatever the project holds.
  if (f_document.SailSpecUtiliseLogoProjet()) {
    if (p.f_afficherLogo) f_visu->AfficherLogo(p.f_logo);
  } else {
    afficherLogoBibliotheque();
  }
  TVisionneuse3D& v = f_visu->Visionneuse3DSkeleton();
  // Both dimensions must be positive, which also keeps the ratio below from dividing by zero.
  if (f_document.SailSpecUtiliseFondProjet() && p.f_afficherImageFond && p.f_imageFond.Width > 0 && p.f_imageFond.Height > 0) {
    TMemoryStream bmp;
    WriteBitmap32AsBmp(p.f_imageFond, bmp);
    // Writing leaves the position at the end of the stream; without going back to the start, the
    // loader would find nothing to read.
    bmp.SetPosition(0);
    v.LoadTextureFromBitmap("", &bmp, /*p_fond=*/true, /*p_crop=*/true, /*p_FlipVertAxis=*/false);
    // The window takes the proportions of the picture. The casts matter: 1600 by 900 gives about
    // 1.78, where an integer division would give 1.
    SetRatioFenetre(this, double(p.f_imageFond.Width) / double(p.f_imageFond.Height));
  } else {
    // The old texture goes before ChargerImageFond is called; in the other order, a picture just
    // loaded would be removed.
    if (f_document.SailSpecUtiliseFondProjet()) v.RemoveTextureFond();
    f_visu->ChargerImageFond();
  }
}

// Works without a project too: the message and the number are then empty and their panels are
// hidden.
void TFormTrimoraProjectViewer::afficherMessageEtNumero() {
  // The displayed message of the project's library.
  std::string message;
  if (f_document.Projet() && f_document.Projet()->f_sailSpecs) message = f_document.Projet()->f_sailSpecs->f_DisplayedMessage;
  if (!message.empty()) {
    LabelDisplayedMessage->setText(QString::fromStdString("  " + message + "  "));
    LabelDisplayedMessage->adjustSize();
    // The panel copies the label's size, so the label must be adjusted to its new text first.
    TBXAlignmentPanelDisplayedMessage->resize(LabelDisplayedMessage->size());
    TBXAlignmentPanelDisplayedMessage->show();
    FormResize();
  } else {
    TBXAlignmentPanelDisplayedMessage->hide();
  }
  // The boat number of the boat sheet.
  std::string numero;
  if (f_document.Projet())
    if (const auto* feuille = dynamic_cast<const t_BoatGenOD*>(f_document.Projet()->GetPriseCotesBateau()))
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
      // QRect::bottom() is the last row inside the panel, so 1 gives the first row below it and 4
      // leaves a gap. A panel at 3 with a height of 100 ends at row 102, and the number goes to
      // 107. When the rules panel is hidden, the number takes its place.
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
  // An open chart takes precedence over an open information window, so only one of the two is
  // refreshed. When a second project is added and neither is open, none opens by itself.
  if (chart && chart->isVisible()) {
    TBXItemSailChartClick();
  } else if (information && information->isVisible()) {
    // Page 0 is the picture page; the other one shows the text.
    if (information->PageActive() == 0)
      TBXItemShowAssociatedPictureClick();
    else
      TBXItemShowAssociatedTextClick();
  } else if (f_document.NomsProjetsCharges().Count() == 1) {
    if (TBXItemSailChart->isVisible())
      TBXItemSailChartClick();
    else if (TBXItemShowAssociatedPicture->isVisible())
      TBXItemShowAssociatedPictureClick();
    else if (TBXItemShowAssociatedText->isVisible())
      TBXItemShowAssociatedTextClick();
  }
}

void TFormTrimoraProjectViewer::TimerWrongPassTimer() {
  f_document.LeverVerrouMotDePasse();
  // A Qt timer repeats unless told otherwise, so it is stopped here; the document starts it again
  // with the next lock.
  TimerWrongPass->stop();
}

void TFormTrimoraProjectViewer::demanderTqvAssocie(const std::string& p_fichier) {
  // The details file is looked for beside the project under the same name: "boat.trj" leads to
  // "boat.tqv" in the same folder. When it does not exist, the user is not asked.
  const std::filesystem::path tqv = std::filesystem::path(p_fichier).replace_extension(".tqv");
  if (!fichierExiste(tqv.string())) return;
  const std::string question = "A production details file (\"" + tqv.filename().string() +
                               "\") associated to this project has been found.\rDo you want to load it?";
  if (MessageDlg(question, mtConfirmation, mbYesNo) == mrYes) ChargerFichierTQV(tqv.string());
}

// ---------------------------------------------------------------------------------------
// Start-up list and the file-loading timer

std::string TexteEchecOuverture(int32_t p_resultat, const std::string& p_version, const std::string& p_fichier) {
  // Only the name with its extension is shown, without the folder.
  const std::string nom = "\"" + std::filesystem::path(p_fichier).filename().string() + "\"";
  if (p_resultat == t_documentProjet::kOuvertureMotDePasse)
    return "Invalid password. Please contact your designer.";
  if (p_resultat == t_documentProjet::kOuvertureTropRecent)
    return "Your version of Trimora-Viewer is too old to read this file " + nom + "... (File:" + p_version +
           "; TrmViewer:" + kVersionProjetProgramme +
           ").\r\nPlease, update your version of Trimora-Viewer and reload your file.";
  // Every result not handled above ends here, so a new result code that needs its own wording must
  // be tested before this line.
  return "Invalid file " + nom + ". Please contact your designer and send this file to " +
         std::string(kDefaultSupportEmail) + ".";
}

std::string TFormTrimoraProjectViewer::LireFichierFtl() const {
  try {
    std::string chemin = dossierDocumentsViewer() + "ftl.dat";
    // The program's folder is read only when the user's folder has no "ftl.dat". A file there with
    // an empty name therefore hides the program's copy.
    if (!fichierExiste(chemin)) chemin = DossierProgramme() + "/ftl.dat";
    if (!fichierExiste(chemin)) return "";
    // Binary mode keeps the carriage return on every platform, and it is removed by hand below.
    std::ifstream f(chemin, std::ios::binary);
    if (!f) return "";
    std::string ligne;
    if (!std::getline(f, ligne)) return "";
    // Lines end with CR LF; the name itself is taken untrimmed.
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    // The file may have been moved or deleted since it was noted, so it is checked again. An empty
    // name, or one that is not a project, also gives an empty result.
    if (!fichierExiste(ligne) || !estProjet(extensionMinuscule(ligne))) return "";
    return ligne;
  } catch (const std::exception&) {
    return "";
  }
}

// A failure is ignored: it costs only the automatic reopening, and must not disturb the opening
// that has just ended.
void TFormTrimoraProjectViewer::EcrireFichierFtl(const std::string& p_fichier) const {
  try {
    const std::string dossier = dossierDocumentsViewer();
    std::error_code e;
    std::filesystem::create_directories(dossier, e);
    // An empty name still writes a line end, so the file exists and LireFichierFtl does not fall
    // back to the program's folder.
    const std::string contenu = p_fichier + "\r\n";
    SaveBytesAtomically(dossier + "ftl.dat", contenu);
  } catch (const std::exception&) {
  }
}

void TFormTrimoraProjectViewer::TimerFileLoadingTimer() {
  // Stopped before anything else, because the dialogues below run their own event loop, in which
  // the timer could fire again and start a second load.
  TimerFileLoading->stop();
  std::string fichier;
  if (f_arguments.empty()) {
    // No argument: the file the previous run left to load.
    fichier = LireFichierFtl();
  } else {
    // An argument: a project or an order file that exists; the one "batch" names none.
    fichier = f_arguments.front();
    // This comes before the check of the argument, which would otherwise report "batch" as a
    // missing file.
    if (f_modeBatch == 0) return;
    if (const std::string probleme = ProblemeFichierLigneCommande(fichier); !probleme.empty()) {
      LogToAttachedAppenders(WARN_LEVEL, "FormTrimoraProjectViewer", probleme);
      MessageSimple("Error", probleme);
      return;
    }
  }
  if (fichier.empty()) return;
  const std::string e = extensionMinuscule(fichier);
  // The extension alone decides: ".trj" and ".trja" are opened as projects, anything else is
  // treated as an order file. A name from "ftl.dat" is always a project, since LireFichierFtl
  // accepts nothing else.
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
