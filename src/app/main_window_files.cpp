// The ways a file reaches the viewer besides the command line: the "Open..." items, the
// online opening, dropped files, production-details values and order data.

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/opening_services.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "document/document_import_dessin.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/ke_TOOLS.h"
#include "online/window/UnitBrevixPublisher.h"
#include "platform/dialog_helpers.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/simple_message.h"
#include "platform/streams.h"
#include "platform/system_folders.h"
#include "platform/window_message.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "scene/elt3d_complexe.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"

namespace {

// Null while TrimoraSoftware is not set, so each caller in this file tests the pointer before it
// reads or stores a setting.
t_configRecord* configFichiers() { return TrimoraSoftware ? &TrimoraSoftware->Config() : nullptr; }

// Works on its own copy, byte by byte. The lambda takes unsigned char because std::tolower is
// undefined for the negative values a plain char may hold.
std::string minuscules(std::string p_texte) {
  std::transform(p_texte.begin(), p_texte.end(), p_texte.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return p_texte;
}

// The dot stays in the result: "Plan.TRJ" gives ".trj", and a name without extension gives an
// empty string. The comparisons below rely on both the dot and the lower case.
std::string extensionFichier(const std::string& p_fichier) {
  return minuscules(std::filesystem::path(p_fichier).extension().string());
}

// The error_code form makes a path that can't be examined count as "not a file" instead of
// throwing.
bool fichierRegulier(const std::string& p_fichier) {
  std::error_code e;
  return !p_fichier.empty() && std::filesystem::is_regular_file(p_fichier, e);
}

// Text of a small stream, to look for the server's error.
std::string texteFlux(TMemoryStream& p_flux) {
  // The bytes are copied by their range, so the stream needs no terminating zero.
  const std::vector<uint8_t>& o = p_flux.Bytes();
  return std::string(o.begin(), o.end());
}

// In bytes. Only a reply shorter than this is searched for the server's error text; anything
// longer is taken as a project without looking inside.
constexpr int64_t kTailleMinFichierServeur = 1000;

}  // namespace

bool AdresseServeurValide(const std::string& p_adresse) {
  const std::string a = minuscules(p_adresse);
  return !a.empty() && (a.rfind("http://", 0) == 0 || a.rfind("https://", 0) == 0);
}

// Forwards to the document's own rule, so the window code and the document can't drift apart on
// what a file name may be.
std::string NomFichierSurDansDossier(const std::string& p_nom) {
  return t_documentProjet::NomFichierSurDansDossier(p_nom);
}

// Turns a "label|patterns|label|patterns" filter into Qt's form. "Project|*.trj;*.trja|Map|*.trx"
// is cut into four pieces and becomes "Project (*.trj *.trja);;Map (*.trx)". The pieces are read
// in pairs, so their order matters.
std::string FiltreQt(const std::string& p_filtre) {
  std::vector<std::string> morceaux;
  size_t debut = 0;
  while (true) {
    const size_t fin = p_filtre.find('|', debut);
    morceaux.push_back(p_filtre.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut));
    // The piece after the last bar is already stored at this point, so a text without any bar
    // still yields one piece.
    if (fin == std::string::npos) break;
    debut = fin + 1;
  }
  std::string qt;
  // The i + 1 bound drops a last label that has no patterns; an empty filter therefore gives an
  // empty result.
  for (size_t i = 0; i + 1 < morceaux.size(); i += 2) {
    std::string motifs = morceaux[i + 1];
    std::replace(motifs.begin(), motifs.end(), ';', ' ');
    if (!qt.empty()) qt += ";;";
    qt += morceaux[i] + " (" + motifs + ")";
  }
  return qt;
}

// ---------------------------------------------------------------------------------------
// File dialogs

std::string TFormTrimoraProjectViewer::dossierInitial(const char* p_extension) {
  // Gives the folder in which a file dialog opens: that of the last file used, or the program's
  // folder when there are no settings.
  t_configRecord* c = configFichiers();
  if (!c) return DossierProgramme();
  if (c->Paths.LastOpenedFile.empty()) {
    // With no file remembered yet, the setting itself is filled in with the program's path under
    // the wanted extension: "/opt/app/viewer" and ".trj" store "/opt/app/viewer.trj", so the
    // folder is "/opt/app". Calling this method can thus change the settings.
    const std::filesystem::path programme = QCoreApplication::applicationFilePath().toStdString();
    c->Paths.LastOpenedFile = std::filesystem::path(programme).replace_extension(p_extension).string();
  }
  return std::filesystem::path(c->Paths.LastOpenedFile).parent_path().string();
}

// Start of a save dialog, from the name the document proposes. A proposal with a folder is used as
// it is, a bare "map.trx" is placed in the initial folder, and an empty one leaves the folder
// alone, which PreparerDialogueEnregistrement accepts too.
std::string TFormTrimoraProjectViewer::departEnregistrement(const char* p_extension) {
  const std::string propose = f_document.CheminEnregistrementPropose(p_extension);
  if (std::filesystem::path(propose).has_parent_path()) return propose;
  const std::filesystem::path dossier = dossierInitial(p_extension);
  return propose.empty() ? dossier.string() : (dossier / propose).string();
}

// Builds the save dialog without showing it; the caller owns it and runs it. p_depart may be a
// folder or a complete file path.
std::unique_ptr<QFileDialog> PreparerDialogueEnregistrement(QWidget* p_parent, const std::string& p_titre,
                                                           const std::string& p_depart, const std::string& p_filtre,
                                                           const std::string& p_extensionDefaut) {
  std::error_code e;
  const std::filesystem::path depart = p_depart;
  // "/data/maps/" has an empty file name and counts as a folder, as does "/data/maps" when that
  // folder exists. Otherwise "/data/maps/a.trx" is split into the folder "/data/maps" and the name
  // "a.trx".
  const bool dossierSeul = depart.filename().empty() || std::filesystem::is_directory(depart, e);
  const std::string dossier = dossierSeul ? p_depart : depart.parent_path().string();
  std::unique_ptr<QFileDialog> d = CreateFileDialog(p_parent, QString::fromStdString(p_titre),
                                                    QString::fromStdString(dossier),
                                                    QString::fromStdString(FiltreQt(p_filtre)));
  d->setAcceptMode(QFileDialog::AcceptSave);
  d->setFileMode(QFileDialog::AnyFile);
  // Qt adds this suffix when the typed name has none.
  d->setDefaultSuffix(QString::fromStdString(p_extensionDefaut));
  // The name is typed in once the modes are set: setting them afterwards clears it.
  if (!dossierSeul) d->selectFile(QString::fromStdString(depart.filename().string()));
  return d;
}

// Runs the save dialog and returns the chosen path. An empty string stands for a cancelled dialog
// and also for a dialog service other than Qt's, so callers stop on it without a message.
std::string ChoisirFichierEnregistrementQt(QWidget* p_parent, const std::string& p_titre, const std::string& p_depart,
                                           const std::string& p_filtre, const std::string& p_extensionDefaut) {
  // exec() blocks until someone answers, so no dialog is built when the active service isn't the
  // interactive one.
  if (dynamic_cast<QtDialogs*>(&dialogs()) == nullptr) return "";
  std::unique_ptr<QFileDialog> d = PreparerDialogueEnregistrement(p_parent, p_titre, p_depart, p_filtre, p_extensionDefaut);
  if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty()) return "";
  return d->selectedFiles().front().toStdString();
}

namespace {

// The program's file dialog; under another dialog service (batch runs, tests) nothing is
// chosen, as no one is there to answer.
std::string choisirFichierQt(QWidget* p_parent, const std::string& p_titre, const std::string& p_dossier,
                             const std::string& p_filtre, const std::string& p_extensionDefaut) {
  if (dynamic_cast<QtDialogs*>(&dialogs()) == nullptr) return "";
  std::unique_ptr<QFileDialog> d = CreateFileDialog(p_parent, QString::fromStdString(p_titre),
                                                    QString::fromStdString(p_dossier),
                                                    QString::fromStdString(FiltreQt(p_filtre)));
  d->setAcceptMode(QFileDialog::AcceptOpen);
  // A single file that already exists; a name typed for a new file is not accepted.
  d->setFileMode(QFileDialog::ExistingFile);
  d->setDefaultSuffix(QString::fromStdString(p_extensionDefaut));
  if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty()) return "";
  return d->selectedFiles().front().toStdString();
}

}  // namespace

// Lets the user pick a file, then sends it to the loader that fits its extension. The filter
// chosen in the dialog plays no part in that choice, and an extension that no branch knows is
// ignored.
void TFormTrimoraProjectViewer::TBXItemOpenProjectClick() {
  // While the document is locked by its password, no dialog is even shown.
  if (f_document.VerrouMotDePasse()) return;
  // Material files always; production details only where the project shows the report.
  std::string filtre = f_modeAgent ? "Brevix project (*.TRJ;*.TRJA)|*.trj;*.trja|Material file (*.TRX)|*.trx"
                                   : "Trimora project (*.TRJ)|*.trj|Material file (*.TRX)|*.trx";
  if (f_document.Projet() && f_document.Projet()->f_afficherRapport) filtre += "|Productions details file (*.TQV)|*.tqv";
  const std::string dossier = dossierInitial(".trj");
  // A chooser set in f_services replaces the Qt dialog; both get the same folder, filter and
  // default extension, and both report "nothing chosen" with an empty string.
  const std::string fichier = f_services.f_choisirFichier ? f_services.f_choisirFichier("Load project...", dossier, filtre, "trj")
                                               : choisirFichierQt(this, "Load project...", dossier, filtre, "trj");
  if (fichier.empty()) return;
  // The order data extensions are handled below although the filter doesn't offer them, so such a
  // name still works when it is returned.
  const std::string e = extensionFichier(fichier);
  if (e == ".trj" || e == ".trja")
    OuvrirProjet(fichier, nullptr, /*p_demanderTqv=*/true, /*p_memoriserFichier=*/true);
  else if (e == ".trx") {
    if (f_services.f_chargerCarteMateriaux) f_services.f_chargerCarteMateriaux(fichier);
    else ChargerCarteMateriaux(fichier);
  } else if (e == ".xsc" || e == ".xml" || e == ".xelv")
    ImporterDonneesCommande(fichier);
  else if (e == ".tqv")
    ChargerFichierTQV(fichier);
}

// The values belong to a project's report, so nothing happens without a loaded project.
void TFormTrimoraProjectViewer::TBXItemOpenTqvClick() {
  if (f_document.VerrouMotDePasse() || !f_document.Projet()) return;
  const std::string filtre = "Productions details file (*.TQV)|*.tqv";
  const std::string dossier = dossierInitial(".tqv");
  const std::string fichier =
      f_services.f_choisirFichier ? f_services.f_choisirFichier("Load production details...", dossier, filtre, "tqv")
                       : choisirFichierQt(this, "Load production details...", dossier, filtre, "tqv");
  // The filter doesn't bind the name that comes back, hence the second test on the extension.
  // Another kind of file is dropped without a message.
  if (!fichier.empty() && extensionFichier(fichier) == ".tqv") ChargerFichierTQV(fichier);
}

// ---------------------------------------------------------------------------------------
// Saved under a name

void TFormTrimoraProjectViewer::ProjetEnregistreSous(const std::string& p_fichier) {
  // The document takes the new name first, because MajTitreFenetre reads the name back from it.
  f_document.ProjetEnregistreSous(p_fichier);
  if (t_configRecord* c = configFichiers()) c->Paths.LastOpenedFile = p_fichier;
  MajTitreFenetre();
}

// Builds the caption from the project's file name or, without one, from the selected loaded
// project. With "plan.trj" and three loaded projects it reads "plan.trj (+2) - Trimora-Viewer";
// with no name at all it is just "Trimora-Viewer".
void TFormTrimoraProjectViewer::MajTitreFenetre() {
  std::string titre = "Trimora-Viewer";
  std::string fichier = f_document.Projet() ? f_document.NomFichierProjet() : std::string();
  const int32_t n = f_document.NomsProjetsCharges().Count();
  // The selected index may be negative or beyond the list, so both ends are tested before it is
  // used.
  if (fichier.empty() && f_document.IndiceProjetCharge() >= 0 && f_document.IndiceProjetCharge() < n)
    fichier = f_document.NomsProjetsCharges()[f_document.IndiceProjetCharge()];
  const std::string nom = std::filesystem::path(fichier).filename().string();
  if (!nom.empty()) titre = nom + (n > 1 ? " (+" + std::to_string(n - 1) + ")" : std::string()) + " - " + titre;
  setWindowTitle(QString::fromStdString(titre));
}

// ---------------------------------------------------------------------------------------
// Online opening

namespace {

// The online order window behind the opening's interface.
class t_publisherFenetre : public t_interfacePublisher {
public:
  explicit t_publisherFenetre(QWidget* p_parent) : f_fenetre(p_parent) {}
  void initDialog(const std::string& p_mode, const std::string& p_userKey, const std::string& p_dossierTemp,
                  const std::string& p_adresseServeur) override {
    // The window takes the key before the mode and the server before the folder, unlike the
    // interface. All four are strings, so the compiler would not notice a swap.
    f_fenetre.initDialog(p_userKey, p_mode, p_adresseServeur, p_dossierTemp);
  }
  // The interface returns nothing here, so the window's answer is kept for CommandeOuverte to give
  // later.
  void executeOpen() override { f_ouverte = f_fenetre.executeOpen(); }
  bool CommandeOuverte() const override { return f_ouverte; }
  std::string NomFichier() const override { return f_fenetre.NomFichierCommande(); }
  // Points into f_fenetre: the stream can be used only as long as this object lives.
  TMemoryStream* FluxFichier() override { return &f_fenetre.StreamfichierCommande(); }

private:
  // Held by value, so the window and the stream it received last until the adapter is destroyed.
  TFormPublisher f_fenetre;
  bool f_ouverte = false;
};

}  // namespace

// Checks the server address, runs the order window, then opens what it received straight from
// memory. The publisher must stay alive until OuvrirProjet returns, since it owns the stream.
void TFormTrimoraProjectViewer::TBXItemOpenProjectOnlineClick() {
  t_configRecord* c = configFichiers();
  // No server, no download: offer to set its address first.
  auto adresse = [c] { return c ? c->BrevixConnection.ServerURL : std::string(); };
  // The lambda reads the settings again at each call, so the second test below sees an address the
  // user has just entered.
  if (!AdresseServeurValide(adresse())) {
    if (MessageDlg("Your server URL is not defined in the setup or is not valid.\rDo you want to define it now?",
                   mtConfirmation, mbYesNo) != mrYes)
      return;
    if (f_services.f_ouvrirReglagesConnexion)
      f_services.f_ouvrirReglagesConnexion();
    else
      OuvrirReglagesConnexion();
    if (!AdresseServeurValide(adresse())) {
      ShowMessage("Error: your server URL is not valid.");
      return;
    }
  }
  // The separator is added here, so the publisher gets a folder to which a file name can be
  // appended directly.
  const std::string dossierTemp = DossierTemporaireUtilisateur() + "/";
  std::unique_ptr<t_interfacePublisher> publisher =
      f_services.f_creerPublisher ? f_services.f_creerPublisher() : std::make_unique<t_publisherFenetre>(this);
  if (!publisher) return;
  // initDialog hands over the mode, key, folder and server that executeOpen works with, so it
  // comes first.
  publisher->initDialog("open", LireCleBrevix(), dossierTemp, adresse());
  publisher->executeOpen();
  // The received file opens as a project; the server's short "not found" reply is told instead.
  const std::string nom = publisher->NomFichier();
  // Both are needed: the flag says that the order was opened, the name is what the project is
  // opened under.
  if (publisher->CommandeOuverte() && !nom.empty()) {
    TMemoryStream* flux = publisher->FluxFichier();
    // The size is tested first, so a real project is neither copied into a string nor rejected for
    // containing the same words. A reply of 999 bytes is searched, one of 1000 is not.
    if (flux && flux->Size() < kTailleMinFichierServeur &&
        texteFlux(*flux).find("failed to open stream: No such file or directory") != std::string::npos) {
      MessageSimple("Error", "Error. The file was not found on the server!");
    } else if (flux) {
      OuvrirProjet(nom, flux, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/true);
    }
  } else if (!nom.empty()) {
    // A name without an opened order means that the transfer failed. Without a name nothing was
    // chosen, and nothing is said.
    MessageSimple("Error", "Error opening file from server.");
  }
}

// ---------------------------------------------------------------------------------------
// Drops

void TFormTrimoraProjectViewer::dragEnterEvent(QDragEnterEvent* p_event) {
  // Only the presence of URLs is tested here; which files can be opened is decided at the drop.
  if (acceptDrops() && p_event->mimeData()->hasUrls()) p_event->acceptProposedAction();
}

void TFormTrimoraProjectViewer::dropEvent(QDropEvent* p_event) {
  // Web addresses and other URLs that are not local files are left out.
  std::vector<std::string> fichiers;
  for (const QUrl& url : p_event->mimeData()->urls())
    if (url.isLocalFile()) fichiers.push_back(url.toLocalFile().toStdString());
  p_event->acceptProposedAction();
  DeposerFichiers(fichiers);
}

// Wraps the names in a WM_DROPFILES message, so a Qt drop goes through the same handler, with the
// same lock and checks, as the message itself.
void TFormTrimoraProjectViewer::DeposerFichiers(const std::vector<std::string>& p_fichiers) {
  TMessage message;
  message.Msg = WM_DROPFILES;
  message.fichiers = p_fichiers;
  WMDropFiles(message);
}

// Opens the files in the order they were given, each by its extension. Files with an unknown
// extension are passed over in silence.
void TFormTrimoraProjectViewer::WMDropFiles(TMessage& p_message) {
  if (p_message.Msg != WM_DROPFILES || f_document.VerrouMotDePasse()) return;
  // These three live for one drop: the rank counts the DXF files only, and the shared answer and
  // settings pass from one drawing to the next.
  int32_t rangDxf = 0;
  bool memesReglages = false;
  t_parametresImportDxf parametres;
  for (const std::string& fichier : p_message.fichiers) {
    // Folders and anything that is not a plain file are not opened.
    if (!fichierRegulier(fichier)) continue;
    const std::string e = extensionFichier(fichier);
    try {
      if (e == ".trj" || e == ".trja") {
        try {
          OuvrirProjet(fichier, nullptr, /*p_demanderTqv=*/true, /*p_memoriserFichier=*/true);
        } catch (const std::exception&) {
          MessageSimple("Error", "Error during file loading");
        }
      } else if (e == ".tqv") {
        ChargerFichierTQV(fichier);
      } else if (e == ".bmp" || e == ".jpg" || e == ".jpeg") {
        // A picture is used only as the view's background, and only when the document says that
        // the sail spec takes the project's background.
        if (f_document.SailSpecUtiliseFondProjet() && f_visu) {
          f_visu->Visionneuse3DSkeleton().LoadTextureFromBitmap(fichier, nullptr, /*p_fond=*/true, /*p_crop=*/true,
                                                                /*p_FlipVertAxis=*/false);
          f_visu->Visionneuse3DSkeleton().Repaint();
        }
      } else if (e == ".mru") {
        ChargerMRules(fichier);
        // The adjustment window comes with its own issue.
        if (f_visu && !f_visu->f_MRulesMasquees) f_visu->RemplirPanneauMRules();
      } else if (e == ".trx") {
        if (f_services.f_chargerCarteMateriaux) f_services.f_chargerCarteMateriaux(fichier);
        else ChargerCarteMateriaux(fichier);
      } else if (e == ".xsc" || e == ".xml" || e == ".xelv") {
        ImporterDonneesCommande(fichier);
      } else if (e == ".dxf" && !f_modeAgent) {
        // The rank goes up before the call runs, so a drawing that fails still counts and the next
        // one has its own rank. In agent mode drawings are ignored.
        importerDxfDepose(fichier, rangDxf++, memesReglages, parametres);
      }
    } catch (const std::exception&) {
      // A fault of one file never stops the drop.
      MessageSimple("Error", "Error during file loading");
    }
  }
}

// Imports one drawing of a drop. pv_parametres carries the settings in and brings back those
// really used, which is how one file can pass them to the next.
void TFormTrimoraProjectViewer::importerDxfDepose(const std::string& p_fichier, int32_t p_rang,
                                                  bool& pv_memesReglages, t_parametresImportDxf& pv_parametres) {
  // Asked at the second drawing, as a single one has nothing to share. The answer then holds for
  // all later drawings of the same drop.
  if (p_rang == 1)
    pv_memesReglages = MessageDlg("Use same settings for all the files to load?", mtConfirmation, mbYesNo) == mrYes;
  // A drop imports without questions: no attachment points, simplification as the
  // previous drawing's when the settings are shared; scale and axis change are shared.
  pv_parametres.pointsAttache = false;
  pv_parametres.cables = false;
  pv_parametres.interactif = false;
  // The first drawing, and each one when settings aren't shared, starts with simplification on;
  // otherwise the previous drawing's value stays.
  if (p_rang == 0 || !pv_memesReglages) pv_parametres.simplifier = true;
  t_optionsImportDessin options;
  options.interactif = pv_parametres.interactif;
  options.modeAttaches = pv_parametres.pointsAttache || pv_parametres.cables ? 1 : 0;
  options.modeSimplification = -2;
  options.saisirEchelle = [](const std::string& p_titre, const std::string& p_invite, std::string& pv_texte) {
    return SaisirTexte(p_titre, p_invite, pv_texte);
  };
  // Filled with the current settings before the call and read again after it: the document may
  // replace them with the answers it used.
  t_reponsesImportDessin reponses;
  reponses.pointsAttache = options.modeAttaches == 1;
  reponses.simplifier = pv_parametres.simplifier;
  reponses.changementAxe = pv_parametres.changementAxe != 0;
  reponses.echelle = pv_parametres.echelle;
  // Stays empty unless a replacement reader is set in f_services; the test on it further down
  // tells the two cases apart.
  t_documentProjet::t_lectureDessin lire;
  if (f_services.f_importerDxfDansBateau)
    lire = [this, &pv_parametres](t_bateau& p_bateau, const std::string& p_nom, t_reponsesImportDessin&) {
      f_services.f_importerDxfDansBateau(p_bateau, p_nom, pv_parametres);
      return std::string();
    };
  const t_resultatImportDessin resultat = f_document.ImporterDessin(p_fichier, options, reponses, lire);
  // A replacement reader keeps its answers in pv_parametres itself.
  if (!lire) {
    // Copied back so that the next drawing of the drop starts from these values.
    pv_parametres.simplifier = reponses.simplifier;
    pv_parametres.changementAxe = reponses.changementAxe ? 1 : 0;
    pv_parametres.echelle = reponses.echelle;
  }
  // A message doesn't end the import: the error is told first, and the drawing is still shown if
  // it was placed.
  if (!resultat.erreur.empty()) {
    // A batch run has nobody to click the message away.
    if (f_modeBatch >= 0)
      Notice(resultat.erreur);
    else
      ShowMessage(resultat.erreur);
  }
  // Nothing entered the scene, so the view, menus and display stay as they are.
  if (!resultat.place) return;
  if (resultat.ajoute) TBXSubmenuItemProjectSelected->menuAction()->setVisible(true);
  // The view must hold the boat before the refresh below, which rebuilds the scene from it.
  if (f_visu) f_visu->SetBateau(f_document.GetBateauCourant());
  majMenusProjetsCharges();
  RafraichirAffichage();
}

// ---------------------------------------------------------------------------------------
// Production-details values

void TFormTrimoraProjectViewer::ChargerFichierTQV(const std::string& p_fichier) {
  using t_etat = t_documentProjet::t_etatChargementTQV;
  // The values go to the boat the view shows.
  t_bateau* bateau = f_visu ? f_visu->GetBateau() : nullptr;
  // The boat may be null when there is no view; the state that comes back decides what is said and
  // what is refreshed.
  const t_documentProjet::t_resultatChargementTQV resultat = f_document.ChargerFichierTQV(p_fichier, bateau);
  if (resultat.f_etat == t_etat::SansRapport) return;
  // A missing file is reported but not remembered as the last one opened.
  if (resultat.f_etat == t_etat::FichierAbsent) {
    ShowMessage(resultat.f_message);
    return;
  }
  // From here on the file exists, so its folder serves the next dialog even if its content was
  // refused.
  if (t_configRecord* c = configFichiers()) c->Paths.LastOpenedFile = p_fichier;
  if (resultat.f_etat != t_etat::Charge && !resultat.f_message.empty()) ShowMessage(resultat.f_message);
  // The report window comes with its own issue.
  RafraichirAffichage();
  // The success message waits until after the refresh, so the new values are already displayed
  // while it is open; a failure is told before it.
  if (resultat.f_etat == t_etat::Charge) ShowMessage(resultat.f_message);
}

// ---------------------------------------------------------------------------------------
// Order data

void TFormTrimoraProjectViewer::ImporterDonneesCommande(const std::string& p_fichier) {
  using t_etat = t_documentProjet::t_etatImportCommande;
  // Without settings the document gets an empty folder and an empty agent name.
  const t_configRecord* c = configFichiers();
  const t_documentProjet::t_resultatImportCommande resultat = f_document.ImporterDonneesCommande(
      p_fichier, c ? c->Paths.TempFolder : std::string(), c ? c->PersonalInformation.AgentName : std::string(),
      [this] {
        // Called back by the document during the import, so that the view lets go of its boat.
        if (f_visu) f_visu->SetBateau(nullptr);
      });
  // Only a spreadsheet error is told to the user, and only a completed import refreshes the
  // display; in the remaining states nothing more is done.
  if (resultat.f_etat == t_etat::ErreurTableur) ShowMessage(resultat.f_message);
  if (resultat.f_etat == t_etat::Importe) RafraichirAffichage();
}
