// The report window's outputs: print, preview and the exports to files.

#include <QAction>
#include <QApplication>
#include <QProgressDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/window_layouts.h"
#include "platform/desktop_integration.h"
#include "platform/dialogs.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report/window/UnitFormRBReportPreview.h"
#include "report_engine/report_devices.h"
#include "report_engine/report_engine.h"
#include "report/report_document.h"
#include "report/window/report_viewer.h"
#include "sail/element/ke_voileSk.h"

namespace {

constexpr const char* kPlacementApercuSorties = "confFormFabricSheetPreview";
constexpr int kHautApercuSorties = 53;
constexpr int kGaucheApercuSorties = 390;
constexpr const char* kTitreEnregistrerSorties = "Save As";
constexpr const char* kTitreProgressionPages = "Export the report's pages";

// Replaces whatever follows the last dot of the file name, or appends when there is none: "genoa"
// and "genoa.v2" both become "genoa.pdf" with ".pdf".
std::string avecExtensionSorties(const std::string& p_nom, const char* p_extension) {
  return std::filesystem::path(p_nom).replace_extension(p_extension).string();
}

// "Pdf file (*.pdf)|*.pdf" as a file dialog's filter: the description.
QString filtreQtSorties(const std::string& p_filtre) {
  // "Gif file (*.gif)|*.gif" gives "Gif file (*.gif)", whose parentheses hold the pattern Qt
  // reads. Without a bar the whole text is kept.
  return QString::fromStdString(p_filtre.substr(0, p_filtre.find('|')));
}

// A command with no sail to work on (the sail shown was closed) says so and does nothing.
bool sansVoileSorties(const t_VoileSk* p_voile) {
  if (p_voile) return false;
  ShowMessage("No sail is shown in the report: choose a sail in the \"Vizad\" menu first.");
  return true;
}

// Formats drawn as pictures of pages. They go through the worker and its progress window; the
// other file formats are written directly by ImprimerSurPeripherique.
bool estDevicePagesSorties(t_reportDeviceType p_device) {
  return p_device == t_reportDeviceType::GIF || p_device == t_reportDeviceType::JPEG ||
         p_device == t_reportDeviceType::BMP || p_device == t_reportDeviceType::Metafile;
}

// How often the window answers while the pages are drawn.
constexpr std::chrono::milliseconds kPasProgressionSorties{25};

}  // namespace

// One table drives the export menu, the file dialog and the device. The caption is the key
// ExporterRapport looks up, so captions must differ from one another, and the extension carries
// its dot because it is compared with the extension of a path. The row order is also the order of
// TBXItemsExport.
const std::vector<TFormFabricSheet::t_ligneExport>& TFormFabricSheet::LignesExport() {
  // The legacy .xls workbook is not written here: the XLS row writes an .xlsx one, and
  // metafiles become SVG pages.
  static const std::vector<t_ligneExport> lignes = {
      {"PDF", ".pdf", "Pdf file (*.pdf)|*.pdf", t_reportDeviceType::PDF},
      {"RTF", ".rtf", "Rtf file (*.rtf)|*.rtf", t_reportDeviceType::RTF},
      {"XLS", ".xlsx", "Excel file (*.xlsx)|*.xlsx", t_reportDeviceType::XLSReport},
      {"GIF", ".gif", "Gif file (*.gif)|*.gif", t_reportDeviceType::GIF},
      {"JPEG", ".jpg", "Jpeg file (*.jpg)|*.jpg", t_reportDeviceType::JPEG},
      {"BMP", ".bmp", "Bmp file (*.bmp)|*.bmp", t_reportDeviceType::BMP},
      {"WMF", ".svg", "Svg file (*.svg)|*.svg", t_reportDeviceType::Metafile},
  };
  return lignes;
}

void TFormFabricSheet::construireActionsSortie(QMenu& pv_menuActions) {
  TBXItemPreview = pv_menuActions.addAction("Preview");
  TBXItemPreview->setObjectName("TBXItemPreview");
  TBXItemPrint = pv_menuActions.addAction("Print");
  TBXItemPrint->setObjectName("TBXItemPrint");
  TBXSubmenuItemExport = pv_menuActions.addMenu("Export");
  TBXSubmenuItemExport->setObjectName("TBXSubmenuItemExport");
  for (const t_ligneExport& ligne : LignesExport()) {
    QAction* a = TBXSubmenuItemExport->addAction(ligne.caption);
    a->setObjectName(QString("TBXItemExport") + ligne.caption);
    TBXItemsExport.push_back(a);
  }
  TBXSubmenuItemCopyPatchMetafile = pv_menuActions.addMenu("Copy patch metafile");
  TBXSubmenuItemCopyPatchMetafile->setObjectName("TBXSubmenuItemCopyPatchMetafile");
  // The submenu's handler runs each time it is about to open, so its content can follow the sail
  // shown at that moment.
  connect(TBXSubmenuItemCopyPatchMetafile, &QMenu::aboutToShow, this, [this] { TBXSubmenuItemCopyPatchMetafilePopup(); });
  pv_menuActions.addAction("Clean sail's information, notes and production details");
  TBXItemClose = pv_menuActions.addAction("Close");
  TBXItemClose->setObjectName("TBXItemClose");
}

// Runs after construireActionsSortie, which creates the menu actions and fills TBXItemsExport. The
// commands that produce output run inside proteger; closing the window does not.
void TFormFabricSheet::brancherSorties() {
  connect(TBXItemPreview, &QAction::triggered, this, [this] { proteger([this] { Previsualiser(); }); });
  connect(TBXItemPreviewShortcut, &QAction::triggered, this, [this] { proteger([this] { Previsualiser(); }); });
  connect(TBXItemPrint, &QAction::triggered, this, [this] { proteger([this] { Imprimer(); }); });
  connect(TBXItemPrintShortcut, &QAction::triggered, this, [this] { proteger([this] { Imprimer(); }); });
  connect(TBXItemClose, &QAction::triggered, this, [this] { close(); });
  for (size_t i = 0; i < TBXItemsExport.size(); ++i) {
    // The caption is looked up by position, which holds as long as the actions were added in table
    // order. Each connection keeps its own copy, since this variable ends with the loop turn.
    const std::string caption = LignesExport()[i].caption;
    connect(TBXItemsExport[i], &QAction::triggered, this,
            [this, caption] { proteger([this, caption] { ExporterRapport(caption); }); });
  }
}

// Sends the document to the device chosen in its output settings, which the caller must have
// filled after preparing the report. False comes from a refused print dialog or from PrintReport.
bool TFormFabricSheet::ImprimerSurPeripherique() {
  // The preview keeps its pages while the document prints elsewhere.
  t_reportViewer* viewer = f_preview ? &f_preview->Viewer() : nullptr;
  // The publisher is detached only if it was attached, and the local object below attaches it
  // again on each way out, exceptions included. With a null viewer its destructor does nothing.
  const bool detache = viewer && viewer->PublisherAttached();
  if (detache) viewer->DetachPublisher();
  struct t_rattacher {
    t_reportViewer* viewer;
    ~t_rattacher() {
      if (viewer) viewer->AttachPublisher();
    }
  } rattacher{detache ? viewer : nullptr};

  t_reportDocument& document = f_document->Document();
  const t_reportOutputSettings& sortie = document.output;
  switch (sortie.deviceType) {
    case t_reportDeviceType::Screen:
      return true;  // the preview generates its own pages
    case t_reportDeviceType::Printer: {
      QPrinter imprimante(QPrinter::HighResolution);
      // One title for the printed and the saved report: the print job's, and the title of
      // a PDF the printer writes.
      majProprietesPdf();
      // Read after majProprietesPdf has run, as that call brings the title and creator up to date.
      imprimante.setDocName(QString::fromStdString(f_pdfTitle));
      imprimante.setCreator(QString::fromStdString(f_pdfCreator));
      if (sortie.showPrintDialog) {
        // When f_dialogueImpression is set it stands in for the print dialog and its result counts
        // as the user's answer.
        const bool ok = f_dialogueImpression ? f_dialogueImpression(imprimante, sortie.allowPrintToFile) : [&] {
          QPrintDialog dialogue(&imprimante, this);
          dialogue.setOption(QAbstractPrintDialog::PrintToFile, sortie.allowPrintToFile);
          return dialogue.exec() == QDialog::Accepted;
        }();
        if (!ok) return false;
      }
      // "All pages" keeps no range a former dialog left on the printer.
      if (imprimante.printRange() != QPrinter::PageRange) imprimante.setPageRanges({});
      // The layout is computed after the dialog, so a cancelled print does not pay for it.
      return PrintReport(LayoutReport(document), imprimante);
    }
    default: {
      majProprietesPdf();
      t_reportPdfInfo info;
      info.title = f_pdfTitle;
      info.creator = f_pdfCreator;
      info.author = f_pdfAuthor;
      info.subject = f_pdfSubject;
      // The layout is made once, and the same pages serve both ways of writing below.
      const t_reportLayout mise = LayoutReport(document);
      if (estDevicePagesSorties(sortie.deviceType)) {
        ecrirePagesAvecProgression(mise, sortie.deviceType, sortie.textFileName, info);
        return true;
      }
      WriteReportFiles(mise, sortie.deviceType, sortie.textFileName, info, GetPrintResolution());
      if (sortie.deviceType == t_reportDeviceType::PDF && sortie.openPdfAfterExport) {
        // The desktop's program for the file, started without a shell; when there is none
        // the user is told where the file is.
        const bool ouvert = f_ouvrirFichier ? f_ouvrirFichier(sortie.textFileName) : OuvrirAvecBureau(sortie.textFileName);
        if (!ouvert) ShowMessage(TexteEchecOuvertureBureau(sortie.textFileName));
      }
      return true;
    }
  }
}

bool TFormFabricSheet::ecrirePagesAvecProgression(const t_reportLayout& p_mise, t_reportDeviceType p_device,
                                                  const std::string& p_fichier, const t_reportPdfInfo& p_info) {
  // A page at the print resolution takes seconds to draw and encode: the pages are written
  // by a worker while this window shows which one and offers to stop; the program keeps
  // answering meanwhile.
  const size_t nombre = p_mise.pages.size();
  // The two threads share just these atomics: the worker writes the page number and reads the stop
  // request, and this thread does the reverse. Shared ownership keeps them alive for whichever
  // side ends last.
  auto page = std::make_shared<std::atomic<size_t>>(0);
  auto arret = std::make_shared<std::atomic<bool>>(false);
  const int32_t dpi = GetPrintResolution();
  // The worker gets its own copy of the layout and of the other arguments, because events are
  // handled while it runs and could reach the caller's data. The explicit launch policy gives it a
  // thread at once; a deferred task would never become ready in the loop below.
  std::future<std::vector<std::string>> travail =
      std::async(std::launch::async, [mise = CopyReportLayout(p_mise), p_device, p_fichier, p_info, dpi, page, arret] {
        return WriteReportFiles(mise, p_device, p_fichier, p_info, dpi, [page, arret](size_t p_page, size_t) {
          page->store(p_page);
          // Returning false asks the writer to stop, which is why a cancel takes effect between
          // pages and not in the middle of one.
          return !arret->load();
        });
      });
  // An export started from the modal preview needs the preview as parent, so the progress window
  // opens over it and can be used.
  QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
  QProgressDialog progression(parent);
  progression.setObjectName("ProgressExportPages");
  progression.setWindowTitle(kTitreProgressionPages);
  progression.setWindowModality(Qt::WindowModal);
  progression.setCancelButtonText("Cancel");
  progression.setRange(0, int(nombre));
  progression.setMinimumDuration(0);
  // Otherwise the window would reset and close on reaching the last value, while the worker may
  // still be finishing its file.
  progression.setAutoClose(false);
  progression.setAutoReset(false);
  // Cancelling just raises the flag. The loop goes on until the worker has ended, so no thread is
  // left writing after the return.
  connect(&progression, &QProgressDialog::canceled, &progression, [arret] { arret->store(true); });
  progression.show();
  while (travail.wait_for(kPasProgressionSorties) != std::future_status::ready) {
    // Limited to the page count, so a larger number from the worker cannot push the bar or the
    // label past the end.
    const size_t n = std::min(page->load(), nombre);
    // The text first: a modal window's new value lets the program answer at once.
    progression.setLabelText(arret->load() ? QString("Stopping after the page being drawn...")
                                           : QString("Drawing page %1 of %2").arg(std::min(n + 1, nombre)).arg(nombre));
    progression.setValue(int(n));
    QApplication::processEvents(QEventLoop::AllEvents, int(kPasProgressionSorties.count()));
  }
  progression.hide();
  // A write error is raised here, on this thread, for the command to show.
  return !travail.get().empty();
}

void TFormFabricSheet::Imprimer() {
  if (sansVoileSorties(f_voile)) return;
  // The device is changed only after a successful preparation, so a refusal leaves the output
  // settings as they were.
  if (!PrepareReport()) return;
  t_reportOutputSettings& sortie = f_document->Document().output;
  sortie.deviceType = t_reportDeviceType::Printer;
  sortie.showPrintDialog = true;
  sortie.allowPrintToFile = true;
  ImprimerSurPeripherique();
}

// Creates the preview, places it, shows it modally and frees it before returning. f_preview is
// non-null just for that time, which is how ImprimerSurPeripherique knows there is a publisher to
// detach.
void TFormFabricSheet::Previsualiser() {
  if (sansVoileSorties(f_voile)) return;
  if (!f_preview) f_preview = new TFormRBReportPreview(this);
  TFormRBReportPreview& apercu = *f_preview;
  const t_configRecord* reglages = SoftwareSettings();
  const t_configWindow* w = reglages ? &reglages->confWindows.confFormFabricSheetPreview : nullptr;
  // A negative width marks a placement that was never stored; the designed size then applies.
  if (!w || w->width < 0) {
    // As large as designed, or as fits right and below the place on the work area.
    apercu.move(kGaucheApercuSorties, kHautApercuSorties);
    const QScreen* ecran = apercu.screen();
    if (ecran) {
      const QRect zone = ecran->availableGeometry();
      // With a work area ending at x 1919, a window placed at 390 has 1530 pixels left, so a
      // 1600-pixel design shrinks to 1530. The minimum size wins over the work area if the two
      // conflict.
      apercu.resize(std::max(apercu.minimumWidth(), std::min(apercu.width(), zone.right() + 1 - kGaucheApercuSorties)),
                    std::max(apercu.minimumHeight(), std::min(apercu.height(), zone.bottom() + 1 - kHautApercuSorties)));
    }
  } else {
    apercu.move(w->left, w->top);
    apercu.resize(w->width, w->height);
  }
  apercu.MenuSave->clear();
  // The preview's save menu shows the report window's own export actions, so a choice there runs
  // the same handlers. The actions still belong to the export submenu and outlive the preview.
  apercu.MenuSave->addActions(TBXSubmenuItemExport->actions());
  // The connection ends with the preview, so opening a new one does not add up handlers.
  connect(apercu.TBXItemPrint, &QAction::triggered, this, [this] { proteger([this] { Imprimer(); }); });

  // Whatever happens, the placement is stored, the preview freed and the screen the device.
  struct t_fermerApercu {
    TFormFabricSheet* fiche;
    ~t_fermerApercu() {
      TFormRBReportPreview* a = fiche->f_preview;
      // Cleared before the window is deleted, so the member does not point at a window on its way
      // out.
      fiche->f_preview = nullptr;
      if (TrimoraSoftware && TrimoraSoftware->f_settings) {
        // This runs in a destructor, where an escaping exception would end the program.
        try {
          TrimoraSoftware->f_settings->SetConfigWindow(kPlacementApercuSorties, a->width(), a->height(), a->y(), a->x(),
                                                       a->isVisible());
        } catch (const std::exception&) {
          // The settings keep what they held.
        }
      }
      delete a;
      // Back to the screen device, because a print or export started from the preview leaves its
      // own device in the settings.
      fiche->f_document->Document().output.deviceType = t_reportDeviceType::Screen;
    }
  } fermer{this};
  // The closing object already exists here, so a failed preparation also stores the placement and
  // frees the preview.
  if (!PrepareReport()) return;
  apercu.ShowModalCustom(f_document->Document());
}

// Asks for a file name and exports in the format whose caption is given. An unknown caption or a
// cancelled dialog ends the command without touching the report.
void TFormFabricSheet::ExporterRapport(const std::string& p_caption) {
  if (sansVoileSorties(f_voile)) return;
  const t_ligneExport* ligne = nullptr;
  for (const t_ligneExport& l : LignesExport())
    if (p_caption == l.caption) ligne = &l;
  if (!ligne) return;
  t_demandeEnregistrement demande;
  demande.titre = kTitreEnregistrerSorties;
  // The open project's folder and name; a report of a sail alone, the sail's file.
  if (const std::filesystem::path propose = HoteLogiciel().SaveProposal(ligne->extension); !propose.empty()) {
    // A proposal is read as a file when it has the wanted extension, else as a folder. For PDF,
    // "/work/genoa.pdf" gives the folder "/work" and the name "genoa.pdf", while "/work" gives the
    // folder alone.
    const bool avecNom = propose.extension() == ligne->extension;
    demande.dossier = avecNom ? propose.parent_path().string() : propose.string();
    demande.nom = avecNom ? propose.filename().string() : std::string();
  } else {
    const std::filesystem::path fichierVoile(CheminFichierRapport());
    demande.dossier = fichierVoile.parent_path().string();
    // A sail without a file gives no name, and the test keeps the extension from becoming a name
    // by itself.
    demande.nom = fichierVoile.filename().empty()
                      ? std::string()
                      : avecExtensionSorties(fichierVoile.filename().string(), ligne->extension);
  }
  demande.filtre = ligne->filtre;
  std::string nom;
  if (f_dialogueEnregistrer) {
    // A set f_dialogueEnregistrer replaces the file dialog; an empty name from it means cancelled,
    // as below.
    nom = f_dialogueEnregistrer(demande);
  } else {
    QFileDialog dialogue(this, QString::fromStdString(demande.titre), QString::fromStdString(demande.dossier),
                         filtreQtSorties(demande.filtre));
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setOption(QFileDialog::ReadOnly, false);
    dialogue.selectFile(QString::fromStdString(demande.nom));
    if (dialogue.exec() == QDialog::Accepted && !dialogue.selectedFiles().isEmpty())
      nom = dialogue.selectedFiles().front().toStdString();
  }
  if (nom.empty()) return;
  // The format comes from the menu and not from the typed name: "plan.txt" chosen under PDF is
  // written as "plan.pdf".
  nom = avecExtensionSorties(nom, ligne->extension);
  if (ligne->device == t_reportDeviceType::PDF) {
    // PDF has its own path because it opens the file afterwards and remembers its name.
    ExporterPDF(nom, true);
    return;
  }
  if (!PrepareReport()) return;
  t_reportOutputSettings& sortie = f_document->Document().output;
  sortie.allowPrintToFile = true;
  sortie.deviceType = ligne->device;
  // Set explicitly, since an earlier Imprimer leaves it true in the same settings.
  sortie.showPrintDialog = false;
  sortie.textFileName = nom;
  ImprimerSurPeripherique();
}

// Can be called without any dialog, so it forces the extension itself; for a name from
// ExporterRapport this changes nothing.
void TFormFabricSheet::ExporterPDF(const std::string& p_nomFichier, bool p_ouvrirApres) {
  const std::string nom = avecExtensionSorties(p_nomFichier, ".pdf");
  if (!PrepareReport()) return;
  t_reportOutputSettings& sortie = f_document->Document().output;
  sortie.allowPrintToFile = true;
  sortie.deviceType = t_reportDeviceType::PDF;
  sortie.showPrintDialog = false;
  sortie.textFileName = nom;
  struct t_restaurer {
    bool& reglage;
    bool valeur;
    ~t_restaurer() { reglage = valeur; }
  } restaurer{sortie.openPdfAfterExport, sortie.openPdfAfterExport};
  sortie.openPdfAfterExport = p_ouvrirApres;
  ImprimerSurPeripherique();
  // Reached once the output call has returned; an exception from the writing skips it, and the
  // previously remembered name stays.
  if (TrimoraSoftware && TrimoraSoftware->f_settings) TrimoraSoftware->f_settings->SaveLastExportedPDFReportFile(nom);
}
