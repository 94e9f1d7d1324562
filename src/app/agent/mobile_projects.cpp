// The main window's mobile-app commands: a project measured with the app becomes the
// measurement sheets of a new viewer project, and its pictures and comments are listed in
// the pictures menu. Compiled in every build; with the agent switch off each handler
// returns at once.

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QStyle>
#include <QUrl>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/agent/mobile_projects.h"
#include "config/UnitTrimoraSoftware.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure/window/UnitGestionPrisesCotesAgent.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/window/UnitFormGeometryBoatKwo.h"
#include "online/window/UnitFormAppProjects.h"
#include "app_records/UnitAppProjects.h"
#include "platform/dialogs.h"
#include "platform/simple_message.h"
#include "platform/string_list.h"
#include "platform/system_folders.h"
#include "platform/text_basics.h"
#include "rig/bateau.h"
#include "view3d/UnitFormVisuSkeleton.h"

namespace {

// The counterpart of agentActif for the mobile-app commands: the build and the window's switch
// must both allow them.
bool agentMobileActif(bool p_modeAgent) { return kModeAgentCompile && p_modeAgent; }

// Decides both whether an answer gets a submenu and whether the pictures menu is enabled, so the
// two stay in agreement.
bool aMediasOuCommentaires(const t_AppReponse& p_reponse) {
  return p_reponse.f_listeMedias.Count() > 0 || !p_reponse.f_comments.empty();
}

bool projetAvecMediasOuCommentaires(const t_AppProject* p_projet) {
  if (!p_projet) return false;
  for (int32_t k = 0; k < p_projet->f_AppReponseList.Count(); ++k)
    if (const t_AppReponse* r = p_projet->f_AppReponseList.GetReponse(k); r && aMediasOuCommentaires(*r)) return true;
  return false;
}

// The sail-type index of an app form type among the type names, letter case ignored; -1.
int32_t indiceTypeVoileApp(const TStringList& p_noms, const std::string& p_type) {
  // p_type must already be in lower case and trimmed, since only the viewer's names are normalised
  // here. The search stops at kNbTypesVoileAgent, so later names do not match.
  for (int32_t c = 0; c < p_noms.Count() && c < kNbTypesVoileAgent; ++c)
    if (MinusculeTrim(p_noms[c]) == p_type) return c;
  return -1;
}

// Tells whether a file lies below a folder, comparing resolved paths one component at a time. With
// folder /d/tmp, /d/tmp/12/a.jpg is inside, while /d/tmp2/a.jpg is not, although its text starts
// the same way. A path that cannot be resolved counts as outside.
bool dansDossier(const std::string& p_fichier, const std::string& p_dossier) {
  std::error_code e;
  const std::filesystem::path f = std::filesystem::weakly_canonical(p_fichier, e);
  if (e) return false;
  const std::filesystem::path d = std::filesystem::weakly_canonical(p_dossier, e);
  if (e || d.empty()) return false;
  auto id = d.begin(), iff = f.begin();
  // A folder written with a final slash can end in an empty component; stopping there keeps it
  // from being compared with the file's next one.
  for (; id != d.end() && !id->empty(); ++id, ++iff)
    if (iff == f.end() || *iff != *id) return false;
  // Something must remain after the folder's components, so the folder itself does not count as a
  // file inside it.
  return iff != f.end();
}

// Takes the address from the projects window when there is one, otherwise from the transport.
// Final slashes are removed so that a caller can add "/" and a path without doubling it.
std::string adresseServiceApp(const TFormBrevixAppProjects* p_fenetre) {
  std::string adresse = p_fenetre ? p_fenetre->f_URL : TransportAppProjects().AdresseService;
  while (!adresse.empty() && adresse.back() == '/') adresse.pop_back();
  return adresse;
}

}  // namespace

// Gives an empty string when the documents folder is unknown; OuvrirMediaApp then skips the
// download. Otherwise the result ends with a slash.
std::string TFormTrimoraProjectViewer::DossierMediasApp() const {
  const std::string documents = DossierSpecial(CSIDL_PERSONAL);
  if (documents.empty()) return std::string();
  return documents + "/Brevix/tmp/";
}

// Fills the specification values from the app's answers, by parameter name. pv_valeurs runs
// parallel to p_params: value i belongs to parameter i. With no parameters it returns before
// clearing, so the old values stay.
void TFormTrimoraProjectViewer::RemplirValeursSpecDepuisReponses(const t_ListeSailSpecParam* p_params,
                                                                 TStringList& pv_valeurs, bool p_vider,
                                                                 const t_AppForm* p_form, const t_AppForm* p_form2,
                                                                 t_AppProject* p_projet) {
  if (!p_params) return;
  if (p_vider) {
    pv_valeurs.Clear();
    // One empty entry per parameter fixes the length first, since the loop below replaces entries
    // and adds none.
    for (int32_t i = 0; i < p_params->Count(); ++i) pv_valeurs.Add("");
  }
  if (!p_projet) return;
  for (int32_t i = 0; i < p_params->Count() && i < pv_valeurs.Count(); ++i) {
    const t_SailSpecParam* param = p_params->GetParam(i);
    if (!param) continue;
    int32_t code = -1;
    const std::string valeur = p_projet->f_AppReponseList.FindReponseAsText("", param->f_Name, code, p_form, p_form2);
    // Only a code of 0 lets the text in. Any other result leaves the entry as it was: empty after
    // a clearing, or the earlier value without one.
    if (code == 0) pv_valeurs.SetStrings(i, Trim(valeur));
  }
}

// Imports a mobile project in stages: choice, emptied viewer project, boat sheet, sail sheets,
// leftover answers, then sails and optional downloads. The order matters, because the sheets must
// exist and be filled before the windows run on them.
void TFormTrimoraProjectViewer::TBXItemOpenBrevixAppProjectClick() {
  if (!agentMobileActif(f_modeAgent) || !f_appProjetsActifs) return;
  if (!f_document.AppProjet()) f_document.RemplacerAppProjet(std::make_unique<t_AppProject>());
  // The selection is a member created once, so what the user last chose in the projects window is
  // there again at the next opening.
  if (!f_selectionApp) f_selectionApp = std::make_unique<t_selectionAppProjets>();
  bool importe = false;
  // The user picks a project of the mobile app.
  bool choisi = false;
  try {
    // A host can replace the projects window with its own choice function; it fills the same
    // project object.
    if (f_services.f_choisirAppProjet) {
      choisi = f_services.f_choisirAppProjet(*f_document.AppProjet());
    } else {
      if (!f_fenetreAppProjets) f_fenetreAppProjets = new TFormBrevixAppProjects(this);
      t_selectionAppProjets& s = *f_selectionApp;
      choisi = f_fenetreAppProjets->Execute(s.UserId, s.FirstName, s.LastName, s.Role, s.SelectedUserId, *f_document.AppProjet(),
                                            s.LastLogin, /*p_DisplayCheckBoxOnlyLoadPicturesAndComments=*/false,
                                            s.OnlyLoadPicturesAndComments, /*p_admin=*/false);
    }
  } catch (const std::exception& e) {
    ShowMessage(e.what());
    // An error during the choice counts as no choice. The code still runs to its last line, where
    // the pictures menu is greyed.
    choisi = false;
  }
  t_AppProject& app = *f_document.AppProjet();
  if (choisi && app.f_AppFormList.Count() == 0) {
    ShowMessage("Empty project!");
  } else if (choisi) {
    try {
      // Set before the work begins, so the pictures of a chosen project remain reachable even if
      // an exception stops the import later.
      importe = true;
      // The project starts again from the library, without boats or sails.
      SetVoileCourante(nullptr, false);
      // The 3D view must let go of its boat, as the window just did of its sail, before the reset
      // below frees the boats they point to.
      if (FormVisu()) FormVisu()->SetBateau(nullptr);
      if (f_document.Projet())
        f_document.Projet()->Reinitialiser(/*p_libererBateaux=*/true, /*p_viderBateaux=*/false);
      else
        f_document.RemplacerProjet(std::make_unique<t_TrimoraViewerProject>());
      // The new content has no file of its own yet, so the name of the project open before is
      // dropped.
      f_document.OublierNomFichierProjet();
      f_document.AppliquerSailSpecsAuProjet(*f_document.Projet());
      // The form that describes the boat.
      t_AppForm* formBateau = nullptr;
      // The first form marked "boat" is used. Without one, formBateau stays null and is passed on
      // as such to the fills below.
      for (int32_t i = 0; i < app.f_AppFormList.Count() && !formBateau; ++i)
        if (t_AppForm* f = app.f_AppFormList.GetForm(i); f && MinusculeTrim(f->f_BrevixData) == "boat") formBateau = f;
      // A new boat sheet, filled from the boat form.
      std::unique_ptr<t_PriseCotesOD> neuve = CreerPriseCotesParType(kIndexTypeBateau);
      // The plain pointer is taken before ownership moves to the project. From then on the project
      // owns the sheet and PCBateau only refers to it.
      t_PriseCotesOD* PCBateau = neuve.get();
      PCBateau->InitWithListeSailSpec(f_document.ListeSailSpec(), /*p_newPC=*/true);
      f_document.Projet()->AjouterPriseCotes(std::move(neuve), -1);
      if (dynamic_cast<t_BoatGenOD*>(PCBateau)) PCBateau->FillWithAppProject(&app, formBateau, nullptr);
      // Per form, its sheet and, for a sail form, its sail-type index.
      const int32_t nbForms = app.f_AppFormList.Count();
      // Both vectors are indexed by form number, so a skipped form leaves a null sheet and type -1
      // and the later loops stay aligned with the form list.
      std::vector<t_PriseCotesOD*> feuilles(size_t(nbForms), nullptr);
      std::vector<int32_t> types(size_t(nbForms), -1);
      for (int32_t i = 0; i < nbForms; ++i) {
        t_AppForm* form = app.f_AppFormList.GetForm(i);
        if (!form) continue;
        const std::string type = MinusculeTrim(form->f_BrevixData);
        if (type == "boat") {
          // The boat form has a sheet but keeps type -1: its leftover answers are collected, yet
          // no sail is made for it.
          feuilles[size_t(i)] = PCBateau;
          continue;
        }
        if (!EstTypeFormVoileApp(type)) continue;
        const int32_t c = indiceTypeVoileApp(f_nomsCourtsTypesVoiles, type);
        // A sail form whose type is not among the viewer's short names gets no sheet; the import
        // goes on with the next form.
        std::unique_ptr<t_PriseCotesOD> feuille = c >= 0 ? CreerPriseCotesParType(c) : nullptr;
        if (!feuille) continue;
        t_PriseCotesOD* pc = feuille.get();
        pc->InitWithListeSailSpec(f_document.ListeSailSpec(), /*p_newPC=*/true);
        // The identifier comes from the form's position, so it is unique within this import. It
        // can skip numbers: with the boat at position 0 and sails at 1 and 3, the sheets are
        // Sail_1 and Sail_3.
        pc->f_identificateur = "Sail_" + std::to_string(i);
        f_document.Projet()->AjouterPriseCotes(std::move(feuille), -1);
        // The boat form is given as the second source for the answers. A sheet without a
        // specification passes null, and the function then returns without touching its values.
        RemplirValeursSpecDepuisReponses(pc->f_SailSpec ? &pc->f_SailSpec->f_ListeParams : nullptr,
                                         pc->f_SailSpecValues, /*p_vider=*/true, form, formBateau, &app);
        pc->FillWithAppProject(&app, form, formBateau);
        feuilles[size_t(i)] = pc;
        types[size_t(i)] = c;
      }
      f_document.Projet()->SetPriseCotesRefs(PCBateau, nullptr);
      // The boat is filled a second time, now that the sail sheets exist and the sheets'
      // references have been set.
      PCBateau->FillWithAppProject(&app, formBateau, nullptr);
      // Answers that no field of a sheet took go into its comment.
      for (int32_t i = 0; i < nbForms; ++i) {
        if (!feuilles[size_t(i)]) continue;
        TStringList orphelines;
        // This has to follow the fills above, because only then is it settled which answers found
        // a field.
        app.f_AppReponseList.FillListReponsesNotUsedInBrevix(orphelines, app.f_AppFormList.GetForm(i));
        if (orphelines.Count() > 0) feuilles[size_t(i)]->AjouteAuCommentaire(orphelines);
      }
      // A sail per sail form, fitted to its sheet.
      bool voile = false;
      for (int32_t i = 0; i < nbForms; ++i) {
        if (types[size_t(i)] < 0) continue;
        voile = true;
        if (!f_fenetreCotesBateau) {
          f_fenetreCotesBateau = new TFormGeometryBoatKwo(this);
          f_fenetreCotesBateau->setWindowFlag(Qt::Window);
        }
        // The same arguments as argumentsPaireCotes sets, built anew for each sail, with the
        // automatic mode added.
        OpenSheetPairArgs a;
        a.typeIndex = types[size_t(i)];
        a.pcVoile = feuilles[size_t(i)];
        a.pcBateau = GetPriseCotesBateauProjet(f_document.Projet());
        a.projet = f_document.Projet();
        a.formBateau = f_fenetreCotesBateau;
        a.nomsTypes = &f_nomsCourtsTypesVoiles;
        a.libellesTypes = &f_nomsTypesVoiles;
        a.listeSailSpec = f_document.ListeSailSpec();
        a.surValidation = [this](TFormGeometry* b, TFormGeometry* v, bool nb, bool nv, t_PriseCotesOD* p,
                                 const std::string& id) { ValiderPriseCotes(b, v, nb, nv, p, id); };
        a.surOuverture = [this](QObject*) { AvantOuvertureCotes(); };
        a.surFermeture = [this](QObject*) { ApresFermetureCotes(); };
        a.logiciel = TrimoraSoftware;
        a.edition = true;
        // The automatic mode carries the sheet through to its sail without the user: the windows'
        // opening runs and surValidation hands the result to ValiderPriseCotes.
        a.modeAuto = 1;
        a.dossierBibliotheque = GetDossierBibliotheque();
        a.formBaseBateau = f_fenetreBaseBateau;
        if (OuvrirPriseCotesVoile(a)) f_document.MarquerModifie();
        // Copied back on each turn, so the next sail reuses a library window made during this one.
        f_fenetreBaseBateau = a.formBaseBateau;
        // The automatic mode runs the windows' opening but never shows them, so no close
        // gives the toolbars back: give them back here, before the next sheet saves them.
        if (f_fenetresCotesOuvertes && !f_fenetreCotesBateau->isVisible()) ApresFermetureCotes();
      }
      // The validations built the boat anew: the 3D view shows it.
      if (t_bateau* b = f_document.GetBateauCourant(); b && FormVisu() && FormVisu()->GetBateau() != b) FormVisu()->SetBateau(b);
      if (!voile) ShowMessage("This project does not contain any sail form!");
      // The pictures and videos of the answers, when the user wants them.
      const int32_t n = TFormBrevixAppProjects::GetMediaCount(app);
      // The question is left out when there is nothing to fetch. The plural follows the count: "(1
      // file)", "(3 files)".
      if (n > 0 &&
          MessageDlg("Download all the pictures/videos associated to this project? (" + std::to_string(n) + " file" +
                         (n > 1 ? "s" : "") + ")",
                     mtConfirmation, mbYesNo) == mrYes) {
        // The download has its own handler, so a failure is reported while the imported sheets and
        // sails stay and the display below is still refreshed.
        try {
          if (!f_fenetreAppProjets) f_fenetreAppProjets = new TFormBrevixAppProjects(this);
          f_fenetreAppProjets->DownloadAllReponseMedia(adresseServiceApp(f_fenetreAppProjets), DossierMediasApp(), app);
        } catch (const std::exception& e) {
          ShowMessage(e.what());
        }
      }
      RafraichirAffichage();
    } catch (const std::exception& e) {
      // Nothing is rolled back: the sheets and sails made before the error remain in the project.
      ShowMessage(e.what());
    }
  }
  // Reached on all outcomes, cancellation included. The menu is enabled only after an import has
  // begun and when some answer has a picture, a video or a comment.
  TBXSubmenuItemAppPictures->menuAction()->setEnabled(importe && projetAvecMediasOuCommentaires(f_document.AppProjet()));
}

// Lists the pictures, videos and comments of the app project, one submenu per answer that has
// some. The entries hold index numbers, and the objects are looked up again on a click.
void TFormTrimoraProjectViewer::TBXSubmenuItemAppPicturesPopup() {
  if (!agentMobileActif(f_modeAgent)) return;
  QMenu* menu = TBXSubmenuItemAppPictures;
  // Rebuilt from nothing at each opening.
  menu->clear();
  // QMenu::clear removes the entries but does not delete the submenus, which are children of this
  // menu. Left alone, they would pile up with each opening.
  for (QMenu* sous : menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) delete sous;
  menu->setToolTipsVisible(true);
  if (!f_document.AppProjet()) return;
  const QIcon iconeCommentaire = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
  const QIcon iconeMedia = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  const t_AppReponseList& reponses = f_document.AppProjet()->f_AppReponseList;
  // One submenu per answer with pictures, videos or comments.
  for (int32_t k = 0; k < reponses.Count(); ++k) {
    const t_AppReponse* r = reponses.GetReponse(k);
    if (!r || !aMediasOuCommentaires(*r)) continue;
    // The title reads "form > question: value". A missing form or question leaves its part empty.
    const std::string titre = (r->f_appForm ? r->f_appForm->f_formName : std::string()) + " > " +
                              (r->f_appQuestion ? r->f_appQuestion->f_questionName : std::string()) + ": " +
                              r->f_value;
    auto* sous = new QMenu(QString::fromStdString(titre), menu);
    sous->setToolTipsVisible(true);
    // k is the position in the full answer list, not in the menu, because answers without media or
    // comments are skipped.
    sous->menuAction()->setData(k);
    if (!r->f_comments.empty()) {
      QAction* item = sous->addAction(iconeCommentaire, QString::fromStdString("Comment: " + r->f_comments));
      item->setToolTip(QString::fromStdString(r->f_comments));
      item->setData(qlonglong(k) * 10000);
      connect(item, &QAction::triggered, this, [this, k] { AfficherCommentaireApp(k); });
    }
    for (int32_t j = 0; j < r->f_listeMedias.Count(); ++j) {
      const t_AppMedia* m = r->f_listeMedias.GetMedia(j);
      if (!m) continue;
      QAction* item = sous->addAction(iconeMedia, QString::fromStdString(LibelleMediaApp(j)));
      item->setToolTip(QString::fromStdString(m->f_mediaName));
      // The number combines both indices: picture 2 of answer 3 gives 30002. Widening k first
      // keeps the product from overflowing 32 bits.
      item->setData(qlonglong(k) * 10000 + j);
      std::error_code e;
      // A thumbnail needs a file already downloaded that Qt can read as a picture. Others, videos
      // among them, keep the general file icon.
      if (!m->f_LocalFilename.empty() && std::filesystem::is_regular_file(m->f_LocalFilename, e)) {
        const QImage image(QString::fromStdString(m->f_LocalFilename));
        if (!image.isNull())
          item->setIcon(QIcon(QPixmap::fromImage(VignetteMediaApp(image, kLargeurApercuApp, kHauteurApercuApp))));
      }
      connect(item, &QAction::triggered, this, [this, k, j] { OuvrirMediaApp(k, j); });
    }
    menu->addMenu(sous);
  }
}

// The answer is looked up by index at the time of the click, so an entry whose answer is gone
// shows nothing.
void TFormTrimoraProjectViewer::AfficherCommentaireApp(int32_t p_reponse) {
  if (!agentMobileActif(f_modeAgent) || !f_document.AppProjet()) return;
  if (const t_AppReponse* r = f_document.AppProjet()->f_AppReponseList.GetReponse(p_reponse))
    MessageSimple("Comment", r->f_comments);
}

// Opens one picture or video of an answer, downloading it first if it has no local file yet.
// Whatever its origin, the file goes through the same tests below before it is opened.
void TFormTrimoraProjectViewer::OuvrirMediaApp(int32_t p_reponse, int32_t p_media) {
  if (!agentMobileActif(f_modeAgent) || !f_document.AppProjet()) return;
  t_AppReponse* r = f_document.AppProjet()->f_AppReponseList.GetReponse(p_reponse);
  t_AppMedia* m = r ? r->f_listeMedias.GetMedia(p_media) : nullptr;
  if (!m) return;
  const std::string dossier = DossierMediasApp();
  std::string fichier = m->f_LocalFilename;
  // The service's path only makes the address; the local name is ours.
  if (fichier.empty() && !dossier.empty() && CheminMediaAppValide(m->f_path)) {
    if (!f_fenetreAppProjets) f_fenetreAppProjets = new TFormBrevixAppProjects(this);
    const std::string url = adresseServiceApp(f_fenetreAppProjets) + "/" + m->f_path;
    // The file name is built from the project, answer and media numbers, with the address given to
    // the naming function; a path sent by the service does not choose the folder.
    fichier = FichierMediaApp(dossier, f_document.AppProjet()->f_projectId, p_reponse, p_media, url);
    std::error_code e;
    std::filesystem::create_directories(std::filesystem::path(fichier).parent_path(), e);
    try {
      f_fenetreAppProjets->DownloadMedia(url, fichier, /*p_singleDownload=*/true);
      // Recorded only when the download raised no error. After a failure the field stays empty, so
      // the next click tries again.
      m->f_LocalFilename = fichier;
    } catch (const std::exception& ex) {
      ShowMessage(ex.what());
    }
  }
  // Only pictures and videos of the download folder go to the desktop.
  std::error_code e;
  // Also catches what the steps above left undone: no documents folder, a refused path, a failed
  // download, or a recorded file deleted since.
  if (fichier.empty() || !std::filesystem::is_regular_file(fichier, e)) {
    ShowMessage("Error! File not found: " + fichier);
  } else if (!dansDossier(fichier, dossier) || !MediaAppOuvrable(fichier)) {
    ShowMessage("Error! File type not allowed: " + fichier);
  } else if (f_services.f_ouvrirFichierMedia) {
    // A host can take over the opening; without one the desktop's default program for the file is
    // used.
    f_services.f_ouvrirFichierMedia(fichier);
  } else {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(fichier)));
  }
}
