// Saving the open project, publishing it as an order of the online project service, and
// writing the production-details values of the shown boat.

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include <exception>
#include <filesystem>

#include "app/FormPresentationProperties.h"
#include "app/FormSetupTrimora.h"
#include "app/UnitTrimoraProjectViewer.h"
#include "app/opening_services.h"
#include "app/publication_services.h"
#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitKTqvStream.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "online/BrevixWS.h"
#include "online/window/UnitBrevixPublisher.h"
#include "platform/curseur_attente.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/streams.h"
#include "platform/system_folders.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"

namespace {

// Null while TrimoraSoftware does not exist. The callers then work without settings: the server
// address is empty and the author fields are not completed.
t_configRecord* configPublication() { return TrimoraSoftware ? &TrimoraSoftware->Config() : nullptr; }

constexpr const char* kFiltreProjetLocal = "Trimora project (*.TRJ)|*.trj";
constexpr const char* kTitreEnregistrerProjet = "Save project";
constexpr const char* kTitreEnregistrerTqv = "Save production details file";

// A text made only of blanks gives an empty string, so a form field holding just spaces counts as
// not filled in.
std::string sansBlancsPublication(const std::string& p_texte) {
  const size_t debut = p_texte.find_first_not_of(" \t\r\n");
  if (debut == std::string::npos) return "";
  return p_texte.substr(debut, p_texte.find_last_not_of(" \t\r\n") - debut + 1);
}

// The online order window behind the publishing interface.
class t_publicationFenetre : public t_interfacePublication {
public:
  // The window is a member, so it outlives its SaveOnline call and can still be asked for the
  // resulting order.
  explicit t_publicationFenetre(QWidget* p_parent) : f_fenetre(p_parent) {}
  bool SaveOnline(TStream& p_flux, const std::string& p_nomFichier, const brevixws::t_commande& p_commande,
                  const std::string& p_cleUser, const std::string& p_adresseServeur,
                  const std::string& p_dossierTemp) override {
    // Success is read from the window's selected order, so the call must come first. PublierProjet
    // asks for a new object at each sending, which keeps the id of an earlier order from passing
    // for a success.
    f_fenetre.SaveOnline(p_flux, p_nomFichier, p_commande, p_cleUser, p_adresseServeur, p_dossierTemp);
    // The window shows its own errors; an order the service stored comes back with its id.
    return !f_fenetre.commandeSelected().idCommande.empty();
  }

private:
  TFormPublisher f_fenetre;
};

}  // namespace

// The default used when the services provide no publishing interface of their own; the caller owns
// the result.
std::unique_ptr<t_interfacePublication> CreerPublicationFenetre(QWidget* p_parent) {
  return std::make_unique<t_publicationFenetre>(p_parent);
}

// ---------------------------------------------------------------------------------------
// Local save

void TFormTrimoraProjectViewer::TBXItemSaveClick() { EnregistrerProjetLocal(); }

// True only when the file has been written. A cancelled choice gives false like a failed save, so
// a caller that saves before closing knows that the work is still unsaved.
bool TFormTrimoraProjectViewer::EnregistrerProjetLocal() {
  if (!f_document.Projet()) return false;
  const std::string depart = departEnregistrement(".trj");
  // A chooser supplied by the services replaces the system dialogue; both return an empty name
  // when nothing was chosen.
  const std::string choisi =
      f_services.f_choisirFichierEnregistrement
          ? f_services.f_choisirFichierEnregistrement(kTitreEnregistrerProjet, depart, kFiltreProjetLocal, "trj")
          : ChoisirFichierEnregistrementQt(this, kTitreEnregistrerProjet, depart, kFiltreProjetLocal, "trj");
  if (choisi.empty()) return false;
  // The user may type a name without an extension, so the choice is not used as it stands.
  const std::string fichier = t_documentProjet::FichierAvecExtension(choisi, ".trj");
  std::string erreur;
  bool enregistre = false;
  {
    // The block ends the busy cursor before an error message can appear.
    BusyCursor attente;
    enregistre = f_document.EnregistrerProjetLocal(fichier, erreur);
  }
  if (!enregistre) {
    ShowMessage(erreur);
    return false;
  }
  // Reached only after a successful save, so a failed one does not change the name under which the
  // project is known.
  ProjetEnregistreSous(fichier);
  return true;
}

// ---------------------------------------------------------------------------------------
// Publishing

void TFormTrimoraProjectViewer::TBXItemSaveOnlineClick() { PublierProjet(); }

void TFormTrimoraProjectViewer::PublierProjet() {
  // The tests run from left to right, so VerifierAvantPublication is called only with an open
  // project.
  if (!f_document.Projet() || !VerifierAvantPublication()) return;
  if (!VerifierURLServeur()) return;
  // The order as the boat's sheet holds it, and the user's key.
  brevixws::t_commande commande;
  std::string cleUser;
  // This pointer and the current sail below are borrowed from the document; nothing here frees
  // them.
  t_bateau* bateau = nullptr;
  {
    BusyCursor attente;
    commande = f_document.CommandePublication();
    cleUser = LireCleBrevix();
    bateau = f_document.GetBateauCourant();
  }
  t_VoileSk* voileCourante = f_document.GetVoileCourante();
  // No order without its reference: the sheet opens to type it.
  if (commande.CommandeRef.empty()) {
    ShowMessage("An order ref is required.");
    // Publishing stops here even if the reference is then typed: the user has to start it again,
    // and the order is read afresh from the sheet.
    if (f_services.f_ouvrirSaisieCotes) {
      f_services.f_ouvrirSaisieCotes(voileCourante);
    } else if (bateau && voileCourante) {
      // The sheet is opened by the sail's index in its boat, so both a boat and a current sail are
      // needed.
      OuvrirPriseCotesVoileCourante(bateau->liste_voiles().getIndiceVoile(voileCourante));
    }
    return;
  }
  // The presentation properties, confirmed by the user.
  auto* presentation = dynamic_cast<TFormPresentationProperties*>(FormPresentationProperties());
  if (!presentation) return;
  PreparerProprietesPresentation(bateau, *f_document.Projet());
  // The same form object serves every time. Without this reset, an earlier confirmation would
  // still count after the user cancels.
  presentation->f_sortieOk = false;
  if (f_services.f_afficherModal)
    f_services.f_afficherModal(*presentation);
  else
    presentation->exec();
  if (!presentation->f_sortieOk) return;
  t_documentProjet::t_publication publication;
  // The form is not copied into the open project here. The document calls this during
  // PublierProjet and passes the project to fill.
  publication.f_remplirPresentation = [presentation, bateau](t_TrimoraViewerProject& pv_projet) {
    presentation->FillTrmProjetFromInterface(pv_projet, bateau);
  };
  if (f_visu) {
    const t_configVisu config = f_visu->GetConfigVisu();
    publication.f_optionsVue.assign(config.configFlags.begin(), config.configFlags.end());
    publication.f_pointDeVue = f_visu->Visionneuse3DSkeleton().GetViewPoint();
    // Tells the document that the options and the view point were filled in; without a view, they
    // keep their defaults.
    publication.f_avecVue = true;
  }
  // The lambda captures local variables by reference, so it is valid only until this function
  // returns. The document must call it during PublierProjet and not keep it for later.
  publication.f_envoyer = [&](TStream& p_flux, const std::string& p_nomFichier) {
    const t_configRecord* c = configPublication();
    const std::string adresse = c ? c->BrevixConnection.ServerURL : std::string();
    const std::string dossierTemp = DossierTemporaireUtilisateur() + "/";
    std::unique_ptr<t_interfacePublication> envoi =
        f_services.f_creerPublication ? f_services.f_creerPublication() : CreerPublicationFenetre(this);
    // A missing interface counts as a failed sending.
    return envoi && envoi->SaveOnline(p_flux, p_nomFichier, commande, cleUser, adresse, dossierTemp);
  };
  std::string erreur;
  {
    BusyCursor attente;
    f_document.PublierProjet(commande, publication, erreur);
  }
  // An empty text means there is nothing to add: the publishing window shows its own errors.
  if (!erreur.empty()) ShowMessage(erreur);
}

// The boat may be null: the form then gets an empty list of sails. The form is filled but not
// shown, which is left to the caller.
void TFormTrimoraProjectViewer::PreparerProprietesPresentation(t_bateau* p_bateau, t_TrimoraViewerProject& p_projet) {
  auto* presentation = dynamic_cast<TFormPresentationProperties*>(FormPresentationProperties());
  if (!presentation) return;
  t_configRecord* c = configPublication();
  // Offer to fill in the personal information first.
  if (c && c->PersonalInformation.AgentName.empty() && c->PersonalInformation.AgentEmail.empty() &&
      MessageDlg("Your personal information is not defined in the setup.\rDo you want to define it now?",
                 mtConfirmation, mbYesNo) == mrYes) {
    if (f_services.f_ouvrirReglagesPersonnels) {
      f_services.f_ouvrirReglagesPersonnels();
    } else if (auto* setup = dynamic_cast<TFormSetupTrimora*>(FormSetupTrimora())) {
      setup->Initialise(TrimoraSoftware->Config(), nullptr);
      setup->SetActivePage(setup->TabSheetPersonalinformation);
      setup->ShowModal();
    }
  }
  // A form already open is closed first, because PublierProjet then shows it as a modal dialogue.
  if (presentation->isVisible()) presentation->close();
  presentation->SetInputMode(true);
  std::vector<t_VoileSk*> voiles;
  if (p_bateau)
    for (int32_t i = 0; i < p_bateau->liste_voiles().Count(); ++i)
      voiles.push_back(p_bateau->liste_voiles().get_voileSk(i));
  presentation->InitMaterials(voiles);
  presentation->FillInterfaceFromTrmProjet(p_projet, p_bateau);
  // An empty author or designer e-mail takes the user's.
  if (c) {
    // This must follow the filling from the project: only then is it known which fields the
    // project leaves blank. A name of "Ann" gives "Viewer: Ann".
    if (sansBlancsPublication(presentation->EditAuthor->text().toStdString()).empty())
      presentation->EditAuthor->setText(QString::fromStdString("Viewer: " + c->PersonalInformation.AgentName));
    if (sansBlancsPublication(presentation->EditDesignerEmail->text().toStdString()).empty())
      presentation->EditDesignerEmail->setText(QString::fromStdString(c->PersonalInformation.AgentEmail));
  }
  // The library's own logo and background are fixed; otherwise the user chooses.
  auto verrouiller = [&](bool p_choixLibre, QCheckBox* p_case, QPushButton* p_bouton, const std::string& p_nomImage,
                         const t_Bitmap32& p_image, bool p_logo) {
    // When the choice is free, the selection button follows the box, so a picture can be chosen
    // only if it is to be displayed.
    if (p_choixLibre) {
      p_case->setEnabled(true);
      p_bouton->setEnabled(p_case->isChecked());
      return;
    }
    p_case->setEnabled(false);
    // The box is locked but still informative: it is ticked when the library names an image.
    p_case->setChecked(!p_nomImage.empty());
    p_bouton->setEnabled(false);
    TMemoryStream flux;
    WriteBitmap32AsBmp(p_image, flux);
    // Back to the start, since the form reads the stream from its current position.
    flux.SetPosition(0);
    if (p_logo)
      presentation->LoadLogoImage(flux);
    else
      presentation->LoadBackgroundImage(flux);
  };
  const t_ListeSailSpec* bibliotheque = f_document.ListeSailSpec();
  // Only fills the argument when there is no library. The choice is then free and verrouiller
  // returns before it reads the image.
  static const t_Bitmap32 kAucuneImage;
  // The choice is free when the library leaves the logo to the project, or when there is no
  // library at all. The background below follows the same rule.
  verrouiller(f_document.SailSpecUtiliseLogoProjet() || !bibliotheque, presentation->CheckBoxDisplayLogo,
              presentation->ButtonSelectLogo, bibliotheque ? bibliotheque->f_LogoFileName : "",
              bibliotheque ? bibliotheque->f_Logo : kAucuneImage, /*p_logo=*/true);
  verrouiller(f_document.SailSpecUtiliseFondProjet() || !bibliotheque, presentation->CheckBoxDisplayBackground,
              presentation->ButtonSelectBackground, bibliotheque ? bibliotheque->f_BackgroundFileName : "",
              bibliotheque ? bibliotheque->f_Background : kAucuneImage, /*p_logo=*/false);
}

// Gives -1 when no project is open, so callers must test the index before using it.
int32_t TFormTrimoraProjectViewer::GetIndicePriseCotesVoile(int32_t p_indiceVoile) const {
  return f_document.Projet() ? f_document.Projet()->GetIndicePriseCotesDeVoile(p_indiceVoile) : -1;
}

// ---------------------------------------------------------------------------------------
// Production-details values

void TFormTrimoraProjectViewer::TBXItemSaveTqvClick() {
  // The file, in the project's folder under the project's name.
  const std::string filtre = t_TQVStreamPrivate::GetTQVFilterList(/*p_SaveTqvBinaryOldVersionsAllowed=*/false);
  const std::string depart = departEnregistrement(".tqv");
  const std::string choisi = f_services.f_choisirFichierEnregistrement
                                 ? f_services.f_choisirFichierEnregistrement(kTitreEnregistrerTqv, depart, filtre, "tqv")
                                 : ChoisirFichierEnregistrementQt(this, kTitreEnregistrerTqv, depart, filtre, "tqv");
  if (choisi.empty()) return;
  const std::string fichier = t_documentProjet::FichierAvecExtension(choisi, ".tqv");
  // The flag must match the one given to GetTQVFilterList, so that the index refers to the same
  // list. The index is fixed because the file choosers return only a name, not the filter that was
  // selected.
  const t_chaine8 version =
      t_TQVStreamPrivate::GetTQVVersionFromFilter(/*p_filterIndex=*/1, /*p_SaveTqvBinaryOldVersionsAllowed=*/false);
  // The values of the boat the view shows.
  const t_bateau* bateau = f_visu ? f_visu->GetBateau() : nullptr;
  std::string erreur;
  if (!f_document.EnregistrerFichierTQV(fichier, version, erreur, bateau)) ShowMessage(erreur);
}
