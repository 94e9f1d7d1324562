// The main window's agent flow: the "New sail" submenu, opening the boat and sail
// measurement windows, and what the sheet validation (measure/agent/sheet_validation.h)
// asks of this window. Compiled in every build; with the agent switch off each handler
// returns at once.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "app/UnitTrimoraProjectViewer.h"
#include "measure/agent/library_data.h"
#include "config/UnitTypeTrimora2004.h"
#include "platform/streams.h"
#include "config/UnitTrimoraSoftware.h"
#include "files/UnitTrimoraViewerProject.h"
#include "app/viewer_windows.h"
#include "measure/window/UnitGestionPrisesCotesAgent.h"
#include "rules/window/UnitTrianguCorrectionFromMRU.h"
#include "measure/agent/sheet_validation.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/window/UnitBaseBateau.h"
#include "measure/window/UnitFormGeometryBoatKwo.h"
#include "measure/forms/boat_library_file.h"
#include "platform/dialogs.h"
#include "platform/qt/enabled_states.h"
#include "platform/text_basics.h"
#include "rig/bateau.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "sail/element/ke_voileSk.h"

namespace {

// Two conditions hold together: the build must contain the agent (kModeAgentCompile) and the
// window's own switch, passed in, must be on. The handlers below test this first, so a call that
// arrives with the switch off leaves the window and the document untouched.
bool agentActif(bool p_modeAgent) { return kModeAgentCompile && p_modeAgent; }

// The small geometry pictures of the "New sail" submenu, by sail type (5: the library):
// drawn silhouettes of our own, a mast and the sail's outline.
QIcon imageGeometriePetite(int32_t p_indice) {
  QPixmap image(16, 16);
  image.fill(Qt::transparent);
  QPainter peintre(&image);
  peintre.setRenderHint(QPainter::Antialiasing);
  peintre.setPen(QPen(QColor(40, 40, 40), 1));
  // Index 5 is dealt with before the sail outlines because kVoiles holds only indices 0 to 4. Its
  // picture is a box with a small tab on top instead of a sail.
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
  // An index outside the table gives an empty icon, so a longer list of type names still builds
  // its menu, merely without a picture for the extra entries.
  if (p_indice < 0 || p_indice > 4) return QIcon();
  // The hue moves 30 degrees per type: 200 for index 0, 230 for index 1, up to 320 for index 4.
  // That stays under the 359 limit of QColor::fromHsv; a table grown to seven types or more would
  // need a smaller step.
  peintre.setBrush(QColor::fromHsv(200 + p_indice * 30, 90, 235));
  peintre.drawPolygon(kVoiles[p_indice]);
  // Only types 0 and 4 get the vertical mast line at x = 6, just in front of their straight luff.
  if (p_indice == 0 || p_indice == 4) peintre.drawLine(QPointF(6, 0.5), QPointF(6, 15.5));
  return QIcon(image);
}

// A library project opens as the window opens any project, without the file remembered.
t_documentProjet::t_servicesProjetBibliotheque servicesProjetBibliotheque(TFormTrimoraProjectViewer& p_fenetre) {
  // Only the opening service is set here. The confirmation service stays empty unless the caller
  // adds one, as NouveauProjetDepuisBibliotheque does. The lambda keeps a reference to the window,
  // so these services must not outlive it.
  t_documentProjet::t_servicesProjetBibliotheque s;
  s.f_ouvrir = [&p_fenetre](const std::string& p_fichier) {
    return p_fenetre.OuvrirProjet(p_fichier, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/false);
  };
  return s;
}

}  // namespace

// Rebuilds the submenu from the type names at each opening, so changes in the names, in the
// enabled types or in the library folder show the next time it is opened. The position of a name
// in f_nomsTypesVoiles is the type index handed to TBXItemNewClick, so the order of that list
// matters.
void TFormTrimoraProjectViewer::TBXSubmenuItemNewSailPopup() {
  if (!agentActif(f_modeAgent)) return;
  QMenu* menu = TBXSubmenuItemNewSail;
  menu->clear();
  for (int32_t i = 0; i < f_nomsTypesVoiles.Count(); ++i) {
    QAction* item = menu->addAction(QString::fromStdString(f_nomsTypesVoiles[i]));
    item->setObjectName(QStringLiteral("TBXItemNew%1").arg(i));
    // The short names may be fewer than the full names; an entry without one simply keeps the
    // default tooltip.
    if (i < f_nomsCourtsTypesVoiles.Count()) item->setToolTip(QString::fromStdString(f_nomsCourtsTypesVoiles[i]));
    item->setData(i);
    item->setIcon(imageGeometriePetite(i));
    // A type is greyed only when f_typesVoilesAgent has an entry for it and that entry is false.
    // With a vector of three entries, types 3 and 4 stay enabled.
    item->setEnabled(i >= int32_t(f_typesVoilesAgent.size()) || f_typesVoilesAgent[size_t(i)]);
    // The index is captured by value: the loop variable is gone by the time the entry is clicked.
    connect(item, &QAction::triggered, this, [this, i] { TBXItemNewClick(i); });
  }
  menu->addSeparator();
  const std::string dossier = GetDossierBibliotheque();
  std::error_code e;
  // A configured folder that is missing is created here. The error code form is used so that a
  // failure does not throw out of the menu opening; the folder is tested again below and the entry
  // is greyed if it is still absent.
  if (!dossier.empty() && !std::filesystem::is_directory(dossier, e)) std::filesystem::create_directories(dossier, e);
  QAction* bibliotheque = menu->addAction("Create new project from boat library");
  bibliotheque->setObjectName(QStringLiteral("TBXItemNewFromLibrary"));
  bibliotheque->setData(5);
  bibliotheque->setIcon(imageGeometriePetite(5));
  const bool existe = !dossier.empty() && std::filesystem::is_directory(dossier, e);
  bibliotheque->setEnabled(existe);
  std::string hint = "Create a new project from a project saved in the boat library";
  if (!existe) {
    // The hint names the folder when one is configured, which tells a wrong path apart from an
    // empty setting.
    hint = "TRJA library folder not found";
    if (!dossier.empty()) hint += " (" + dossier + ")";
  }
  bibliotheque->setToolTip(QString::fromStdString(hint));
  connect(bibliotheque, &QAction::triggered, this, [this] { NouveauProjetDepuisBibliotheque(); });
}

// Lets the user pick a boat in the library window, then has the document build a new project from
// it. The folder is tested again because it may have disappeared since the menu was built.
void TFormTrimoraProjectViewer::NouveauProjetDepuisBibliotheque() {
  if (!agentActif(f_modeAgent)) return;
  const std::string dossier = GetDossierBibliotheque();
  std::error_code e;
  if (dossier.empty() || !std::filesystem::is_directory(dossier, e)) return;
  // The library window is made once and kept, with the main window as its parent; the wait cursor
  // covers its construction only.
  if (!f_fenetreBaseBateau) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    f_fenetreBaseBateau = new TFormBaseBateau(this);
    QApplication::restoreOverrideCursor();
  }
  f_fenetreBaseBateau->SetTRJALibraryFolder(dossier);
  // The window is reused, so the result of the previous visit must be cleared first. Without this,
  // closing it without a choice could be read as an acceptance.
  f_fenetreBaseBateau->f_sortieOK = false;
  // A host may supply its own way of running a modal window; otherwise the dialog runs its own
  // loop. In both cases the code below expects the call to return only once the choice is made.
  if (f_services.f_afficherModal) f_services.f_afficherModal(*f_fenetreBaseBateau);
  else f_fenetreBaseBateau->exec();
  if (!f_fenetreBaseBateau->f_sortieOK) return;
  t_documentProjet::t_servicesProjetBibliotheque services = servicesProjetBibliotheque(*this);
  // The question is asked only on this route. OuvrirProjetBibliotheque passes the services without
  // it.
  services.f_confirmer = [] {
    return MessageDlg(
               "Load the associated data from the library?\r\n(Warning, this will reset all the data of this project!)",
               mtConfirmation, mbYesNo) == mrYes;
  };
  const t_documentProjet::t_resultatProjetBibliotheque r = f_document.NouveauProjetDepuisBibliotheque(
      dossier, f_fenetreBaseBateau->f_boatSelected, services, hoteValidationPriseCotes(nullptr, nullptr));
  // The error and the outcome are read separately: a message is shown whatever the outcome, and
  // the title changes only when a project was really created.
  if (!r.f_erreur.empty()) {
    t_DemandeDialogue d;
    d.message = r.f_erreur;
    d.type = mtError;
    d.caption = "Error";
    dialogs().messageDlg(d);
  }
  if (r.f_issue == t_documentProjet::t_issueProjetBibliotheque::Cree) MajTitreFenetre();
}

namespace {

// The pair of measurement windows for a sheet of type p_type (nil: a new sheet), with the
// main window's callbacks; the boat window is made on first use.
OpenSheetPairArgs argumentsPaireCotes(TFormTrimoraProjectViewer& p_fenetre, int32_t p_type, t_PriseCotesOD* p_PC) {
  if (!p_fenetre.f_fenetreCotesBateau) {
    p_fenetre.f_fenetreCotesBateau = new TFormGeometryBoatKwo(&p_fenetre);
    p_fenetre.f_fenetreCotesBateau->setWindowFlag(Qt::Window);
  }
  // The callbacks below capture this pointer, so the main window must outlive the measurement
  // windows that hold them.
  TFormTrimoraProjectViewer* f = &p_fenetre;
  OpenSheetPairArgs a;
  // The same type index drives the names, the labels and the kind of sheet, so it must be a
  // position in f_nomsTypesVoiles and f_nomsCourtsTypesVoiles.
  a.typeIndex = p_type;
  a.pcVoile = p_PC;
  a.pcBateau = GetPriseCotesBateauProjet(f->f_document.Projet());
  a.projet = f->f_document.Projet();
  a.formBateau = f->f_fenetreCotesBateau;
  a.nomsTypes = &f->f_nomsCourtsTypesVoiles;
  a.libellesTypes = &f->f_nomsTypesVoiles;
  a.listeSailSpec = f->f_document.ListeSailSpec();
  a.surValidation = [f](TFormGeometry* b, TFormGeometry* v, bool nb, bool nv, t_PriseCotesOD* pc,
                        const std::string& id) { f->ValiderPriseCotes(b, v, nb, nv, pc, id); };
  // These two callbacks work as a pair: the opening one saves and disables the toolbars, the
  // closing one restores them.
  a.surOuverture = [f](QObject*) { f->AvantOuvertureCotes(); };
  a.surFermeture = [f](QObject*) { f->ApresFermetureCotes(); };
  a.logiciel = TrimoraSoftware;
  a.edition = true;
  a.dossierBibliotheque = f->GetDossierBibliotheque();
  // This field goes both ways. The opening may leave another library window in it, which is why
  // callers copy it back into f_fenetreBaseBateau afterwards.
  a.formBaseBateau = f->f_fenetreBaseBateau;
  return a;
}

}  // namespace

// Opens a library project already chosen elsewhere, from the new-sail entry or after the
// measurement window has closed. No sheet window takes part, hence the null forms given to the
// host, and the title follows only if a project was created.
void TFormTrimoraProjectViewer::OuvrirProjetBibliotheque(const std::string& p_fichier, const t_BoatGenOD* p_bateau) {
  if (!agentActif(f_modeAgent)) return;
  if (f_document.OuvrirProjetBibliotheque(p_fichier, p_bateau, servicesProjetBibliotheque(*this),
                                          hoteValidationPriseCotes(nullptr, nullptr)) ==
      t_documentProjet::t_issueProjetBibliotheque::Cree)
    MajTitreFenetre();
}

// Opens the pair of windows on a new sheet of type p_tag. A null sheet in the arguments is what
// asks for a new one.
void TFormTrimoraProjectViewer::TBXItemNewClick(int32_t p_tag) {
  if (!agentActif(f_modeAgent) || p_tag < 0) return;
  OpenSheetPairArgs a = argumentsPaireCotes(*this, p_tag, nullptr);
  if (OuvrirPriseCotesVoile(a)) f_document.MarquerModifie();
  f_fenetreBaseBateau = a.formBaseBateau;
  // The user may have picked a library boat with a project to load instead of measuring a sail.
  // That project is opened only after the window call has returned and the library window has been
  // copied back, since the selected boat is read from it.
  if (!a.fichierACharger.empty())
    OuvrirProjetBibliotheque(a.fichierACharger, f_fenetreBaseBateau ? f_fenetreBaseBateau->f_boatSelected : nullptr);
}

// Turns the current sail into its position in the current boat's list, the form of reference that
// OuvrirPriseCotesVoileCourante expects.
void TFormTrimoraProjectViewer::TBXItemEditCurrentSailClick() {
  if (!agentActif(f_modeAgent)) return;
  const t_bateau* bateau = f_document.GetBateauCourant();
  if (!bateau || !f_document.GetVoileCourante()) return;
  OuvrirPriseCotesVoileCourante(bateau->liste_voiles().getIndiceVoile(f_document.GetVoileCourante()));
}

// Opens the existing sheet of a sail for editing. A sail without a sheet, or a sheet whose type is
// outside 0 to kNbTypesVoileAgent - 1, is ignored without a message.
void TFormTrimoraProjectViewer::OuvrirPriseCotesVoileCourante(int32_t p_indiceVoile) {
  if (!agentActif(f_modeAgent)) return;
  t_PriseCotesOD* pc = f_document.PriseCotesDeVoile(p_indiceVoile);
  if (!pc) return;
  const int32_t type = GetTypeIndexPriseCotes(pc);
  if (type < 0 || type >= kNbTypesVoileAgent) return;
  OpenSheetPairArgs a = argumentsPaireCotes(*this, type, pc);
  if (OuvrirPriseCotesVoile(a)) f_document.MarquerModifie();
  f_fenetreBaseBateau = a.formBaseBateau;
}

// Opens the windows on a fresh sheet, then copies the source's values into it. The copy has to
// come after the opening, because the new sheet does not exist before.
void TFormTrimoraProjectViewer::DupliquerPriseCotesVoile(int32_t p_indiceVoile) {
  if (!agentActif(f_modeAgent)) return;
  const t_PriseCotesOD* source = f_document.PriseCotesDeVoile(p_indiceVoile);
  if (!source) return;
  const int32_t type = GetTypeIndexPriseCotes(source);
  if (type < 0 || type >= kNbTypesVoileAgent) return;
  // A new sheet of the same type, so that it gets a free identifier and stays with the
  // windows until validated; it then takes the source's values.
  OpenSheetPairArgs a = argumentsPaireCotes(*this, type, nullptr);
  if (OuvrirPriseCotesVoile(a)) f_document.MarquerModifie();
  f_fenetreBaseBateau = a.formBaseBateau;
  // f_fenetreCotesBateau is set at this point even on first use, since argumentsPaireCotes creates
  // it.
  TFormGeometry* fenetreVoile = f_fenetreCotesBateau->FormGeometryVoile();
  // The values are copied only into a sheet that the sail window reports as new, so an existing
  // sheet is not overwritten by the source.
  if (fenetreVoile && fenetreVoile->NewPC() && fenetreVoile->Geometry()) {
    f_document.CopierPriseCotes(*fenetreVoile->Geometry(), *source);
    std::string messages;
    // The copy changed the sheet behind the window, so the fields are filled again from it. Left
    // as they were, they would be written back over the copied values at validation.
    fenetreVoile->FillInterfaceWithGeometry(messages);
  } else {
    f_document.MarquerModifie();
  }
}

// Freezes the four toolbars while the measurement windows are open. It must be matched by
// ApresFermetureCotes before it runs again: a second call in a row would record the disabled
// states as the ones to restore.
void TFormTrimoraProjectViewer::AvantOuvertureCotes() {
  if (!agentActif(f_modeAgent)) return;
  f_nomsEtatsBarresOutils.Clear();
  f_etatsBarresOutils.clear();
  for (QToolBar* b : {TBXToolbarFiles, TBXToolbarVizad, TBXToolbarMisc, TBXToolbarRight}) {
    if (!b) continue;
    // Save first, disable after. The four bars share the same two lists, which is why these are
    // cleared once before the loop and not for each bar.
    SauverEtatsEnabled(b, f_nomsEtatsBarresOutils, f_etatsBarresOutils);
    ActiverItemsEtEnfants(b->actions(), false, /*recursif=*/true, /*nommesSeulement=*/false);
    ActiverEnfantsControle(b, false, /*recursif=*/true, /*nommesSeulement=*/false);
  }
  f_fenetresCotesOuvertes = true;
}

// Undoes AvantOuvertureCotes, then lets go of sheets nobody validated and starts the loading of a
// library project if one was chosen. The mobile import also calls it directly when its windows
// were opened without being shown.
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
    // A new sheet belongs to its window until validation takes it. One left over from a cancelled
    // entry is released here, for the sail and for the boat alike.
    FreeUntakenSheet(f_fenetreCotesBateau->FormGeometryVoile());
    FreeUntakenSheet(f_fenetreCotesBateau);
    // The window closed on a library boat whose project the agent chose to load (shown
    // without waiting, nobody else reads it): it opens once the window is gone.
    if (std::string fichier = std::exchange(f_fenetreCotesBateau->f_TRJAFileToLoad, std::string()); !fichier.empty()) {
      if (f_fenetreCotesBateau->f_formBaseBateau) f_fenetreBaseBateau = f_fenetreCotesBateau->f_formBaseBateau;
      // The zero delay puts the opening off until the event loop runs again, after this closing
      // callback has returned. The file name is copied into the lambda, and passing this as
      // context drops the call if the main window is destroyed first.
      QTimer::singleShot(0, this, [this, fichier] {
        OuvrirProjetBibliotheque(fichier, f_fenetreBaseBateau ? f_fenetreBaseBateau->f_boatSelected : nullptr);
      });
    }
  }
}

// Gathers what the document needs from the interface during a validation. With null forms the
// sheet callbacks stay empty, which suits the library and recalculation routes, where no window is
// open. The lambdas hold raw pointers, so the result must not outlive this window or the forms.
t_hoteValidationPriseCotes TFormTrimoraProjectViewer::hoteValidationPriseCotes(TFormGeometryBoatKwo* p_formBateau,
                                                                              TFormGeometry* p_formVoile) {
  t_hoteValidationPriseCotes h;
  h.setVoileCourante = [this](t_VoileSk* v) { SetVoileCourante(v, false); };
  if (p_formVoile) {
    h.ecrireFeuilleVoile = [p_formVoile] { p_formVoile->FillGeometryWithInterface(); };
    h.prendreFeuilleVoile = [p_formVoile] { return TakeNewSheet(p_formVoile); };
    h.libererFeuilleVoile = [p_formVoile] { FreeUntakenSheet(p_formVoile); };
  }
  if (p_formBateau) {
    // The window's fields in a scratch copy, compared with the sheet it opened with.
    h.bateauModifie = [p_formBateau] {
      // The comparison works on a copy so that asking whether the boat changed does not itself
      // write into the boat sheet. The copy is freed when the lambda returns. The cast below
      // relies on the boat window's sheet being a t_BoatGenOD.
      std::unique_ptr<t_PriseCotesOD> brouillon = p_formBateau->GetBoatKwoGeometry()->GetCopie();
      auto* temp = static_cast<t_BoatGenOD*>(brouillon.get());
      p_formBateau->FillGeometryObjWithInterface(temp);
      return !temp->isIdentique(p_formBateau->GeometryIni());
    };
    h.ecrireFeuilleBateau = [p_formBateau] { p_formBateau->FillGeometryWithInterface(); };
    // Taking a sheet moves its ownership out of the window; a sheet taken here is no longer for
    // ApresFermetureCotes to release.
    h.prendreFeuilleBateau = [p_formBateau] { return TakeNewSheet(p_formBateau); };
  }
  h.rigReconstruit = [this] { RemplirArbreStructure(); };
  h.preparerVoiles = [this](t_bateau& b) { f_document.PreparerVoiles(b); };
  // The sheet is fitted by the adjustment window's engine, which holds the rules.
  h.moteurAjustement = []() -> t_geometryAdjustment* {
    // The cast gives null when the adjustment window is of another class, and the engine is then
    // null as well. The pointer returned refers to a part of that window, so the receiver must not
    // free it.
    auto* fenetre = dynamic_cast<TFormTrianguCorrectionFromMRU*>(FormTrianguCorrectionFromMRU());
    return fenetre ? &fenetre->Moteur() : nullptr;
  };
  h.afficherBateau = [this](t_bateau& b) {
    if (f_visu) f_visu->SetBateau(&b);
  };
  return h;
}

// Called back by the measurement windows when the user validates. The window only checks its
// arguments and supplies the host; the document does the work, and the lists of measurement points
// are refreshed only if it reports success.
void TFormTrimoraProjectViewer::ValiderPriseCotes(TFormGeometry* p_formBateau, TFormGeometry* p_formVoile,
                                                  bool p_newPCBateau, bool p_newPCVoile, t_PriseCotesOD* p_PC,
                                                  const std::string& /*p_identVoile*/) {
  if (!agentActif(f_modeAgent)) return;
  auto* fb = dynamic_cast<TFormGeometryBoatKwo*>(p_formBateau);
  // The boat geometry must exist here because the host's bateauModifie copies it without a further
  // test.
  if (!fb || !p_formVoile || !p_PC || !fb->GetBoatKwoGeometry()) return;
  if (!f_document.ValiderPriseCotes(fb->Geometry(), p_PC, p_newPCBateau, p_newPCVoile,
                                    hoteValidationPriseCotes(fb, p_formVoile)))
    return;
  RafraichirListesPointsMesure(true);
}

// Passes the boat sheet, the two faces and the excluded sail to the document. The recalculation
// goes without windows, so the host carries no sheet callbacks.
void TFormTrimoraProjectViewer::RecalculerAutresVoiles(t_PriseCotesOD* p_PCBateau, const t_polygone_3d* p_faceAvant,
                                                       const t_polygone_3d* p_faceArriere, t_VoileSk* p_voileExclue) {
  if (!agentActif(f_modeAgent) || !f_document.Projet()) return;
  f_document.RecalculerAutresVoiles(p_PCBateau, p_faceAvant, p_faceArriere, p_voileExclue,
                                    hoteValidationPriseCotes(nullptr, nullptr));
}

// The document fills the error text when the export fails; a successful export shows nothing.
void TFormTrimoraProjectViewer::TBXItemExcelExportClick() {
  if (!agentActif(f_modeAgent)) return;
  std::string erreur;
  if (!f_document.ExporterPriseCotesTableur(erreur)) ShowMessage(erreur);
}
