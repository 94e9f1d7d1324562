// The main window's services: about box, online page and update hand-off, the library
// folder, wheel routing, keeping the 3D view's ratio, the server address check, the sleep
// mode and the tablet item.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QToolBar>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "app/FormAbout.h"
#include "app/UnitTrimoraProjectViewer.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/Unit_Logger.h"
#include "foundation/ke_TOOLS.h"
#include "foundation/text_helpers.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/dialogs.h"
#include "platform/os_files.h"
#include "platform/streams.h"
#include "platform/image_decode.h"
#include "platform/string_list.h"
#include "platform/system_folders.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"

namespace {

// Handles the main window's commands that reach beyond the document: dialogs, the updater, the
// wheel, the window's proportions and the sleep mode. Several actions go through an optional
// callback in f_services and use the built-in behaviour when it is not set. The resizing methods
// share the height over width ratio in f_rapportAspect and the borders that MesurerBordures takes
// once, and f_redimensionnementEnCours keeps a resize they make themselves from being corrected
// again.
const char* const kEmetteurServices = "FormTrimoraProjectViewer";
// The file version stamp shown by the about box, day first.
const char* const kVersionFichierAPropos = "25112025";
// The updater installed beside the program, and the hand-off file it reads.
const char* const kNomUpdater = "TrimoraViewerUpdater";
const char* const kFichierDonneesMiseAJour = "data.dat";
const char* const kTexteNewsSansConnexion =
    "The news page cannot be shown: this computer is not connected to the internet.";

// Null as long as TrimoraSoftware is, so callers test the result before they read a setting.
t_configRecord* configServices() { return TrimoraSoftware ? &TrimoraSoftware->Config() : nullptr; }

// The about box's date: day, month and year in digits, " / " between them.
std::string dateChiffres(int32_t p_date) {
  int32_t annee = 0, mois = 0, jour = 0;
  SplitDateInteger(p_date, annee, mois, jour);
  char texte[32];
  // Zero padding keeps the width steady: day 7, month 3 and year 2025 give "07 / 03 / 2025".
  std::snprintf(texte, sizeof texte, "%02d / %02d / %04d", int(jour), int(mois), int(annee));
  return texte;
}

// Without a configuration the hints count as switched off.
bool hint3DActif() {
  const t_configRecord* c = configServices();
  return c && c->View3D.Hint3DActive;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// About, online page, update hand-off, library folder

void TFormTrimoraProjectViewer::TBXItemAboutClick() {
  TFormTrmViewerAPropos apropos(this);
  apropos.SetModeAgent(f_modeAgent);
  std::string texte = "Version: " + dateChiffres(kVersionViewer) + "\r\n" +
                      "File version: " + DateTexteToJJMMAAAA(kVersionFichierAPropos, false);
  // In agent mode, the version to install and the library.
  if (f_modeAgent) {
    // The newest version is a yyyymmdd number (it is compared with the viewer's own).
    texte += "\r\nInstall version: " + DateTexteToJJMMAAAA(f_nouvelleVersion, true);
    // A missing library leaves the name empty, but the line itself still appears.
    texte += "\r\nLibrary: " + (f_document.ListeSailSpec() ? f_document.ListeSailSpec()->f_LibraryName : std::string());
  }
  apropos.LabelVersion->setText(QString::fromStdString(texte));
  // The callback takes the place of exec() and receives the dialog already filled. The dialog is a
  // local object, so the callback must be done with it when it returns.
  if (f_services.f_afficherModal)
    f_services.f_afficherModal(apropos);
  else
    apropos.exec();
}

void TFormTrimoraProjectViewer::TBXItemNewsClick() { AfficherPageOnline(true); }

// With p_afficher false the call still reaches the online form when there is a connection, but
// stays silent when there is none.
void TFormTrimoraProjectViewer::AfficherPageOnline(bool p_afficher) {
  const bool connecte = f_services.f_internetConnecte ? f_services.f_internetConnecte() : [] {
    uint32_t drapeaux = 0;
    return InternetConnecte(drapeaux);
  }();
  // The user asked for the page: without a connection nothing would open, so say why.
  if (!connecte && p_afficher) ShowMessage(kTexteNewsSansConnexion);
  if (!connecte || !f_formOnline) return;
  f_formOnline->Afficher(p_afficher, windowTitle().toStdString(), f_scriptOnline, /*p_ForAsianCountries=*/false);
}

void TFormTrimoraProjectViewer::AnnoncerNouvelleVersion(const std::string& p_texte) {
  f_texteNouvelleVersion = p_texte;
  TBXItemNewVersionAvailable->setToolTip(QString::fromStdString(p_texte));
  TBXItemNewVersionAvailable->setVisible(true);
}

std::string TFormTrimoraProjectViewer::GetDossierBibliotheque() const {
  // The suffix is joined to the folder name without a separator, so "_B" gives a folder named
  // "Library_B".
  return DossierSpecial(CSIDL_PERSONAL) + "/TrimoraViewer/Library" + f_suffixeBibliotheque;
}

// An empty result covers every refusal, and TBXItemNewVersionAvailableClick takes it to mean that
// no updater is installed.
std::string TFormTrimoraProjectViewer::UpdaterInstalle() const {
  // Only a program installed with the viewer may be started: a regular, executable file
  // in the program's folder that nobody but its installer can change.
  const std::string chemin = DossierProgramme() + "/" + kNomUpdater;
  // Octal permission bits: 0100 is execution by the owner, 0222 is writing by owner, group or
  // others. Mode 0555 passes both tests below, while 0755 is refused because 0755 & 0222 leaves
  // 0200, the owner's write bit.
  constexpr uint32_t kExecutionUtilisateur = 0100, kEcritureTous = 0222;
  t_etatFichierOs etat;
  if (!EtatFichier(chemin, etat) || !etat.regulier) return {};
  if ((etat.permissions & kExecutionUtilisateur) == 0 || (etat.permissions & kEcritureTous) != 0) return {};
  return chemin;
}

void TFormTrimoraProjectViewer::TBXItemNewVersionAvailableClick() {
  namespace fs = std::filesystem;
  // With an error code the file calls below report failure without throwing. The code is not
  // examined, so a data file that does not exist is no obstacle.
  std::error_code ec;
  // No update data left from an earlier run.
  fs::remove(fs::path(DossierProgramme()) / kFichierDonneesMiseAJour, ec);
  // The package manager updates the viewer when no updater came with it.
  const std::string updater = UpdaterInstalle();
  if (updater.empty()) {
    AfficherPageOnline(true);
    return;
  }
  // The data the updater reads, in the user's documents.
  const std::string dossier = DossierSpecial(CSIDL_PERSONAL) + "/KwoUpdate/";
  fs::create_directories(dossier, ec);
  const fs::path programme = fs::path(QCoreApplication::applicationFilePath().toStdString());
  TStringList donnees;
  // The entries carry no labels, so their order alone tells them apart. For a program at
  // /opt/trm/viewer the second entry is "viewer" and the third is "/opt/trm/", with its closing
  // slash.
  donnees.Add("0");
  donnees.Add(programme.filename().string());
  donnees.Add(programme.parent_path().string() + "/");
  donnees.Add(f_adresseInstallateur);
  donnees.Add(f_nouvelleVersion);
  donnees.Add(f_versionTexte);
  // When the data cannot be written the failure is logged and the updater is not started, since it
  // would have nothing new to read.
  try {
    donnees.SaveToFile(dossier + kFichierDonneesMiseAJour);
  } catch (const std::exception& e) {
    LogToAttachedAppenders(WARN_LEVEL, kEmetteurServices, std::string("The update data could not be written: ") + e.what());
    return;
  }
  // The updater gets no arguments. startDetached lets it live on after the viewer closes, and its
  // result tells only whether the process started, not whether the update succeeded.
  const bool lance = f_services.f_lancerProgramme ? f_services.f_lancerProgramme(updater, {})
                                       : QProcess::startDetached(QString::fromStdString(updater), {});
  if (!lance) LogToAttachedAppenders(WARN_LEVEL, kEmetteurServices, "The updater could not be started: " + updater);
}

// ---------------------------------------------------------------------------------------
// Mouse wheel

namespace {

// True when the keyboard focus is on the tree or on a widget inside it. Both tests are needed
// because isAncestorOf does not count the tree as its own ancestor.
bool arbreRigActif(const QTreeWidget* p_arbre) {
  const QWidget* focus = QApplication::focusWidget();
  return p_arbre && focus && (focus == p_arbre || p_arbre->isAncestorOf(focus));
}

}  // namespace

void TFormTrimoraProjectViewer::FormMouseWheel(TShiftState p_shift, int32_t p_wheelDelta, TPoint p_mousePos,
                                               bool& pv_handled) {
  // While the rig tree has the focus the wheel is kept from the 3D view. pv_handled is left as it
  // was, so wheelEvent goes on to the base class.
  if (!f_visu || arbreRigActif(TreeViewRig)) return;
  f_visu->FormMouseWheel(p_shift, p_wheelDelta, p_mousePos, pv_handled);
}

void TFormTrimoraProjectViewer::FormMouseWheelDown(TShiftState p_shift, TPoint p_mousePos, bool& pv_handled) {
  if (!f_visu || arbreRigActif(TreeViewRig)) return;
  f_visu->FormMouseWheelDown(p_shift, p_mousePos, pv_handled);
}

void TFormTrimoraProjectViewer::FormMouseWheelUp(TShiftState p_shift, TPoint p_mousePos, bool& pv_handled) {
  if (!f_visu || arbreRigActif(TreeViewRig)) return;
  f_visu->FormMouseWheelUp(p_shift, p_mousePos, pv_handled);
}

// Offers the turn to the general handler first, then to the handler for its direction, and only as
// long as nobody has taken it. A purely horizontal turn has a vertical delta of 0 and so reaches
// the general handler alone.
void TFormTrimoraProjectViewer::wheelEvent(QWheelEvent* p_event) {
  TShiftState shift = 0;
  const Qt::KeyboardModifiers m = p_event->modifiers();
  if (m & Qt::ShiftModifier) shift |= ssShift;
  if (m & Qt::ControlModifier) shift |= ssCtrl;
  if (m & Qt::AltModifier) shift |= ssAlt;
  // The view's handlers get the pointer in screen coordinates, not relative to this window.
  const QPoint g = p_event->globalPosition().toPoint();
  const TPoint point{g.x(), g.y()};
  const int32_t delta = p_event->angleDelta().y();
  bool traite = false;
  FormMouseWheel(shift, delta, point, traite);
  if (!traite && delta < 0) FormMouseWheelDown(shift, point, traite);
  if (!traite && delta > 0) FormMouseWheelUp(shift, point, traite);
  p_event->setAccepted(traite);
  if (!traite) QMainWindow::wheelEvent(p_event);
}

// ---------------------------------------------------------------------------------------
// The 3D view's aspect ratio

void TFormTrimoraProjectViewer::MesurerBordures() {
  // The borders are taken once and then reused by each ratio computation. A window of 1000 by 800
  // around a view of 980 by 720 gives borders of 20 and 80.
  if (f_borduresMesurees) return;
  f_borduresMesurees = true;
  if (f_visu) {
    int32_t largeur = 0, hauteur = 0;
    f_visu->GetTailleVue(largeur, hauteur);
    f_bordureLargeur = width() - largeur;
    f_bordureHauteur = height() - hauteur;
  } else {
    // With no 3D view to measure, the files toolbar is the only border counted.
    f_bordureLargeur = 0;
    f_bordureHauteur = TBXToolbarFiles ? TBXToolbarFiles->height() : 0;
  }
}

t_rectFenetre TFormTrimoraProjectViewer::RedimensionnementParBord(int32_t p_bord, const t_rectFenetre& p_rect) {
  // Written as a negation so that NaN is caught along with zero and negative values; in all these
  // cases the proportions are free and the rectangle comes back unchanged.
  if (!(f_rapportAspect > 0.0)) return p_rect;
  MesurerBordures();
  const QRect cadre = frameGeometry();
  // Everything in the frame's width that is not 3D view: the window frame plus the inner border. A
  // frame of 1016 around a window of 1000 with a border of 20 gives 36. The ratio applies to what
  // remains.
  const int32_t EW = cadre.width() + f_bordureLargeur - width();
  const int32_t EH = cadre.height() + f_bordureHauteur - height();
  return RectangleRedimensionne(p_bord, p_rect, EW, EH, f_rapportAspect);
}

// Takes the wanted frame size, brings it to the ratio within the screen's available area, and
// resizes the window if the result differs.
void TFormTrimoraProjectViewer::AjusterTailleFenetre(int32_t p_largeur, int32_t p_hauteur) {
  if (!(f_rapportAspect > 0.0)) return;
  MesurerBordures();
  const QRect cadre = frameGeometry();
  const int32_t EW = cadre.width() + f_bordureLargeur - width();
  const int32_t EH = cadre.height() + f_bordureHauteur - height();
  const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
  // With no screen known, a square of 32768 pixels stands for the available area, so that it
  // hardly limits the size.
  const QRect zone = ecran ? ecran->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
  const t_tailleFenetre t = TailleAjustee(p_largeur, p_hauteur, EW, EH, f_rapportAspect, zone.width(), zone.height());
  // Sizes are of the frame; the window takes them less its frame.
  f_redimensionnementEnCours = true;
  // One dimension is set per call, and the width is looked at first. A target frame of 916 with 16
  // pixels of frame gives a window width of 900; the floor of 1 keeps the size positive when the
  // frame takes up everything.
  if (t.largeur != p_largeur) resize(std::max(1, t.largeur - (cadre.width() - width())), height());
  else if (t.hauteur != p_hauteur) resize(width(), std::max(1, t.hauteur - (cadre.height() - height())));
  f_redimensionnementEnCours = false;
}

// Expects height over width, the inverse of what SetRatioFenetre and SurAspectVue3D take, and does
// not resize the window.
void TFormTrimoraProjectViewer::SetRapportAspect(double p_rapport) { f_rapportAspect = p_rapport; }

void TFormTrimoraProjectViewer::SurAspectVue3D(void*, double p_ratio) {
  // The view gives width over height and the field holds the inverse: 1.6 becomes 0.625. A ratio
  // of zero or less stores 0, which frees the proportions.
  f_rapportAspect = p_ratio > 0.0 ? 1.0 / p_ratio : 0.0;
  const QRect cadre = frameGeometry();
  AjusterTailleFenetre(cadre.width(), cadre.height());
}

void TFormTrimoraProjectViewer::SetRatioFenetre(void* p_sender, double p_ratio) {
  // Kept as received, width over height, next to the inverse that SurAspectVue3D derives from it.
  f_ratioFenetre = p_ratio;
  SurAspectVue3D(p_sender, p_ratio);
}

void TFormTrimoraProjectViewer::redimensionnerAuRapport(const QSize& p_ancienne, const QSize& p_nouvelle) {
  // The first test stops a correction from correcting itself. An old size that is not valid, as in
  // a widget's first resize event, gives no edge to compare.
  if (f_redimensionnementEnCours || !(f_rapportAspect > 0.0) || !p_ancienne.isValid()) return;
  // A maximised window has no dragged edge, so it is fitted to the screen's area instead.
  if (isMaximized()) {
    const QRect cadre = frameGeometry();
    AjusterTailleFenetre(cadre.width(), cadre.height());
    return;
  }
  // Qt tells no dragged edge: the one that moved stands for it.
  const bool largeurChange = p_ancienne.width() != p_nouvelle.width();
  const bool hauteurChange = p_ancienne.height() != p_nouvelle.height();
  if (!largeurChange && !hauteurChange) return;
  const int32_t bord = largeurChange && hauteurChange ? WMSZ_BOTTOMRIGHT : largeurChange ? WMSZ_RIGHT : WMSZ_BOTTOM;
  const QRect g = frameGeometry();
  // Right and Bottom lie one past the last pixel: left 100 and width 800 give 900, where
  // QRect::right() would give 899. The differences taken below are then true widths and heights.
  const t_rectFenetre avant{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  const t_rectFenetre apres = RedimensionnementParBord(bord, avant);
  if (apres == avant) return;
  f_redimensionnementEnCours = true;
  // Frame and window change by the same amount, so only the difference is applied: a frame
  // corrected from 1016 to 966 takes a window of 1000 to 950.
  resize(std::max(1, width() + (apres.Right - apres.Left) - g.width()),
         std::max(1, height() + (apres.Bottom - apres.Top) - g.height()));
  f_redimensionnementEnCours = false;
}

void TFormTrimoraProjectViewer::AppliquerFondProjet() {
  // Both the project and the view are needed. A project whose picture has no area leaves the
  // present background and ratio alone.
  if (!f_document.Projet() || !f_visu) return;
  const t_Bitmap32& image = f_document.Projet()->f_imageFond;
  if (image.Width <= 0 || image.Height <= 0) return;
  TMemoryStream bmp;
  WriteBitmap32AsBmp(image, bmp);
  // Writing leaves the position after the last byte, so the stream is rewound for the loader to
  // read it from the start.
  bmp.SetPosition(0);
  const TPoint taille = f_visu->Visionneuse3DSkeleton().LoadTextureFromBitmap("", &bmp, /*p_fond=*/true,
                                                                             /*p_crop=*/true, /*p_FlipVertAxis=*/false);
  // The size the loader reports is preferred, and the picture's own size replaces a missing one.
  // Both are above zero here, so the division holds: 1600 by 1200 gives a ratio of 0.75.
  const double largeur = taille.X > 0 ? taille.X : image.Width;
  const double hauteur = taille.Y > 0 ? taille.Y : image.Height;
  f_rapportAspect = hauteur / largeur;
  const QRect cadre = frameGeometry();
  AjusterTailleFenetre(cadre.width(), cadre.height());
}

void TFormTrimoraProjectViewer::RechargerFond() {
  if (!f_visu) return;
  const std::string fond = f_document.ListeSailSpec() ? f_document.ListeSailSpec()->f_BackgroundFileName : std::string();
  // No library, no file name or a file that has gone all lead to the gradient background. Unlike
  // AppliquerFondProjet, this method leaves the window's ratio as it is.
  if (!fond.empty() && std::filesystem::exists(fond)) {
    f_visu->Visionneuse3DSkeleton().LoadTextureFromBitmap(fond, nullptr, /*p_fond=*/true, /*p_crop=*/true,
                                                          /*p_FlipVertAxis=*/false);
    return;
  }
  f_visu->RechargerFondDegrade();
}

// ---------------------------------------------------------------------------------------
// Server address

bool TFormTrimoraProjectViewer::EstURLValide(const std::string& p_url) {
  std::string debut = p_url.substr(0, 8);
  // The unsigned char parameter matters because std::tolower is undefined for the negative values
  // a plain char can hold.
  std::transform(debut.begin(), debut.end(), debut.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return debut.rfind("http://", 0) == 0 || debut.rfind("https://", 0) == 0;
}

bool TFormTrimoraProjectViewer::VerifierURLServeur() {
  // Reads the setting anew at each call, because the settings dialog may change it between the two
  // checks.
  auto adresse = [] {
    const t_configRecord* c = configServices();
    return c ? c->BrevixConnection.ServerURL : std::string();
  };
  // Offer to set the server's address first.
  if (!EstURLValide(adresse()) &&
      MessageDlg("Your server URL is not defined in the setup or is not valid.\rDo you want to define it now?",
                 mtConfirmation, mbYesNo) == mrYes) {
    if (f_services.f_ouvrirReglagesConnexion)
      f_services.f_ouvrirReglagesConnexion();
    else
      OuvrirReglagesConnexion();
  }
  // The address is judged again whatever the user answered, so declining the offer or leaving a
  // bad address in the dialog both end in the error message and false.
  const bool valide = EstURLValide(adresse());
  if (!valide) ShowMessage("Error: your server URL is not valid.");
  return valide;
}

// ---------------------------------------------------------------------------------------
// Sleep mode and tablet

void TFormTrimoraProjectViewer::TBXItemSleepModeClick() { BasculerSleepMode(); }

void TFormTrimoraProjectViewer::BasculerSleepMode() {
  // Without the thread there is nothing to switch, and the view's selection mode stays as it is.
  if (!f_threadSleepMode) return;
  if (f_threadSleepMode->Suspended())
    f_threadSleepMode->Demarre();
  else
    f_threadSleepMode->Arrete();
  // The state is asked for again because the switch above has just changed it. Continuous
  // selection runs only while the sleep mode is suspended and the 3D hints are on.
  if (f_visu)
    f_visu->Visionneuse3DSkeleton().SetSelectionContinue(f_threadSleepMode->Suspended() && hint3DActif());
}

// Leaves the sleep mode suspended whatever its state was, where BasculerSleepMode would switch it.
// The selection mode is set even when there is no thread.
void TFormTrimoraProjectViewer::ArreterSleepMode() {
  if (f_threadSleepMode && !f_threadSleepMode->Suspended()) f_threadSleepMode->Arrete();
  if (f_visu) f_visu->Visionneuse3DSkeleton().SetSelectionContinue(hint3DActif());
}

void TFormTrimoraProjectViewer::TBXItemTabletModeClick() {
  if (f_visu) f_visu->SetTabletMode(!f_visu->GetTabletMode());
}
