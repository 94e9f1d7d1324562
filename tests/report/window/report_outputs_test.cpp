// The report window's outputs on the sample project's mainsail: every export read back by
// a real reader, the print dialog, the preview's placement and its pages while exporting,
// and the commands without a sail.

#include <QLabel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QImage>
#include <QImageReader>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPicture>
#include <QCheckBox>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/UnitConversionUnite.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/spreadsheet_reader.h"
#include "platform/streams.h"
#include "platform/zip_package.h"
#include "report/affichage_info.h"
#include "report/report_document.h"
#include "report/report_settings.h"
#include "report/report_test_app.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report/window/UnitFormRBReportPreview.h"
#include "report/window/report_viewer.h"
#include "report_engine/report_devices.h"
#include "report_engine/report_engine.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/zones/ke_zones.h"
#include "support/project_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace report_outputs_test {

namespace fs = std::filesystem;

// Called from SetUp before a test builds its window, because Qt widgets need a running
// application. The image limit is a process-wide setting, so setting it again for a later test
// changes nothing.
void Application() {
  report_test_app::Ensure();
  // Pages at the print resolution are larger than the reader's default limit allows.
  QImageReader::setAllocationLimit(0);
}

// The sample project written by the project writer and read back, once per program.
t_TrimoraViewerProject& ProjetExemple() {
  // The static local is filled on the first call and then shared by the tests that follow.
  // Anything a test changes on the sail therefore stays there, which is why TearDown clears the
  // file name and the patch test puts the patch plan back.
  static std::unique_ptr<t_TrimoraViewerProject> projet = testsupport::ReadSampleProject();
  return *projet;
}

// Runs the program and blocks until it ends, for at most two minutes, then returns what it wrote
// on its standard output; error output is not part of the result. Callers that only need the text
// leave pv_code out.
std::string Lancer(const QString& p_programme, const QStringList& p_arguments, int* pv_code = nullptr) {
  QProcess processus;
  processus.start(p_programme, p_arguments);
  processus.waitForFinished(120000);
  // A crashed program has no meaningful exit code, so it is reported as -1, which the checks
  // against 0 reject.
  if (pv_code) *pv_code = processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
  return processus.readAllStandardOutput().toStdString();
}

// The PDF tests call this first and skip themselves when a tool is not on the path, so a machine
// without them reports a skip and not a failure.
bool OutilsPdf() {
  for (const char* outil : {"qpdf", "pdfinfo", "pdftotext", "pdftoppm"})
    if (QStandardPaths::findExecutable(outil).isEmpty()) return false;
  return true;
}

// Binary mode keeps the bytes as they are on disk, which the signature and RTF checks rely on. A
// file that cannot be opened gives an empty string.
std::string Contenu(const fs::path& p_fichier) {
  std::ifstream in(p_fichier, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Lists the regular files directly in the folder; subfolders and what they hold are left out.
std::vector<std::string> Fichiers(const fs::path& p_dossier) {
  std::vector<std::string> noms;
  for (const auto& e : fs::directory_iterator(p_dossier))
    if (e.is_regular_file()) noms.push_back(e.path().filename().string());
  // The directory iterator promises no order, while the tests compare with literal lists. Sorted
  // by bytes, "r.jpg" comes before "r_2.jpg" because '.' is smaller than '_'.
  std::sort(noms.begin(), noms.end());
  return noms;
}

// Tells whether the image has a dark pixel, meaning a grey level under 128. It returns at the
// first one found. A null image has no rows and gives false.
bool Encre(const QImage& p_image) {
  // Band by band: a page at the print resolution usually shows ink in its first band, and
  // each pixel converts the same on its own.
  constexpr int kBande = 64;
  for (int haut = 0; haut < p_image.height(); haut += kBande) {
    // The last band is cut to the rows that remain: a page of 7016 rows has 109 full bands and
    // then one of 40. Without the cut, copy would fill the rows past the edge with zero, which is
    // black in an RGB image and would count as ink.
    const QImage gris =
        p_image.copy(0, haut, p_image.width(), std::min(kBande, p_image.height() - haut)).convertToFormat(QImage::Format_Grayscale8);
    // Every second row is enough to find text or drawings and halves the work; a mark one pixel
    // high on an odd row of a band is not seen.
    for (int y = 0; y < gris.height(); y += 2) {
      const uchar* ligne = gris.constScanLine(y);
      for (int x = 0; x < gris.width(); ++x)
        if (ligne[x] < 128) return true;
    }
  }
  return false;
}

// Mean absolute difference per colour channel, from 0 for equal images to 255 for black against
// white. Images of different sizes get 255, the worst value, so a size mismatch fails a tolerance
// check as well.
double DifferenceMoyenne(const QImage& p_a, const QImage& p_b) {
  // Both images are brought to RGB32 because the loop reads the scan lines directly as QRgb
  // values.
  const QImage a = p_a.convertToFormat(QImage::Format_RGB32), b = p_b.convertToFormat(QImage::Format_RGB32);
  if (a.size() != b.size()) return 255;
  double somme = 0;
  for (int y = 0; y < a.height(); ++y) {
    const QRgb* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x)
      somme += std::abs(qRed(la[x]) - qRed(lb[x])) + std::abs(qGreen(la[x]) - qGreen(lb[x])) +
               std::abs(qBlue(la[x]) - qBlue(lb[x]));
  }
  return somme / (3.0 * a.width() * a.height());
}

// Runs p_action once the next modal window shows, then closes that window.
void PendantModal(std::function<void(QWidget&)> p_action) {
  // The zero timer fires once an event loop runs, which is the modal window's own loop when the
  // test opens it next. Call this before the trigger that opens the window. The action is captured
  // by value because this function has returned by then. If no modal window is active, the action
  // does not run, so tests must check values it was meant to set.
  QTimer::singleShot(0, [p_action] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    p_action(*modal);
    // Closing the window ends its loop and lets the trigger that opened it return to the test.
    modal->close();
  });
}

// Gives each test a new configuration, temporary folder and window on the shared sample sail. The
// save dialog, print dialog and file opener are replaced by callbacks that record what they were
// asked and answer from the fields below, so a test sets its answer, triggers an action and then
// reads the records.
class SortiesRapport : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    // The configuration is a global object. Dropping it and creating it again keeps the placements
    // and paths stored by one test from reaching the next.
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    t_configRecord& c = TrimoraSoftware->Config();
    // The stored width of -1 goes with the preview's default position; the placement test relies
    // on this to see 390 and 53 on the first opening.
    c.confWindows.confFormFabricSheet.width = -1;
    c.confWindows.confFormFabricSheetPreview.width = -1;
    c.FabrikSheet.FabrikSheetConfigEnCours = -1;
    c.Misc.PrintoutDrawingScale = 1;
    c.Misc.PrintoutFontScale = 1.5f;
    t_TrimoraViewerProject& projet = ProjetExemple();
    ASSERT_GE(projet.f_bateaux->Count(), 1);
    // The sail belongs to the project and the fixture merely borrows the pointer.
    voile = projet.f_bateaux->get_bateau(0)->liste_voiles().get_voileSk(0);
    ASSERT_NE(voile, nullptr);
    // The save dialog's proposals come from this path: folder "designs" and name "MAIN.pdf" for
    // the PDF row. The fixture does not create that folder.
    voile->f_filename = (fs::path(dossier.path()) / "designs" / "MAIN.trd").string();
    Ouvrir(false);
  }
  // The window of that form on the mainsail, its dialogs and opener scripted.
  void Ouvrir(bool p_formeComplete) {
    // Builds the window in a fixed order: the view callback first, then FormCreate, then the sail,
    // then the fields and pages, and the dialog callbacks last. Calling it again replaces the
    // window, as the panel geometry test does to get the full form.
    fenetre = std::make_unique<TFormFabricSheet>(p_formeComplete);
    // The 3D view frames the predefined views in the program: here a side view, the drawing
    // fitted to the picture anyway.
    fenetre->f_vuePredefinie = report_test_app::VueLateraleFixe;
    fenetre->FormCreate();
    fenetre->AfficherVoile(voile);
    // The custom page shows the sail with every element.
    fenetre->ComboBoxViewPoint->setCurrentIndex(0);
    for (int i = 0; i < fenetre->CheckListBoxElements->count(); ++i)
      fenetre->CheckListBoxElements->item(i)->setCheckState(Qt::Checked);
    fenetre->EditSailName->setText("Mainsail X1");
    fenetre->EditCustomerName->setText("Blue Customer");
    fenetre->EditDesignerName->setText("Jo Designer");
    Choisir({kPagePanelLayout, kPageCustom});
    // Messages shown while the window was being set up are dropped, so that a test counts the ones
    // its own actions cause.
    dialogues.clear();
    // The answer is read when the dialog is asked for, not now, so a test may change reponse
    // between two exports. The callbacks capture the fixture, which outlives the window because
    // TearDown destroys the window first.
    fenetre->f_dialogueEnregistrer = [this](const TFormFabricSheet::t_demandeEnregistrement& p_demande) {
      demandes.push_back(p_demande);
      return reponse;
    };
    // Reports success without starting a viewer; the recorded paths let a test count how often a
    // file was opened.
    fenetre->f_ouvrirFichier = [this](const std::string& p_fichier) {
      ouverts.push_back(p_fichier);
      return true;
    };
    fenetre->f_dialogueImpression = [this](QPrinter& p_imprimante, bool p_fichierPermis) {
      ++dialoguesImpression;
      fichierPermis = p_fichierPermis;
      // Sends the output to a file in the temporary folder, so that an accepted print does not
      // reach a real printer.
      p_imprimante.setOutputFileName(QString::fromStdString(Chemin("printed.pdf")));
      return accepterImpression;
    };
  }
  void TearDown() override {
    // The window goes first, while the sail and the configuration it was built on still exist.
    fenetre.reset();
    // The sail outlives this test, so the path into its temporary folder is removed. The pointer
    // is null when SetUp stopped early.
    if (voile) voile->f_filename.clear();
    DiscardTrimoraSoftware();
  }
  // Selects exactly the named pages and puts them at the front in the given order, so that report
  // page k + 1 is title k. The other pages stay in the list, unselected.
  void Choisir(const std::vector<std::string>& p_titres) {
    t_GestionPagesReport& pages = fenetre->Pages();
    pages.SelectionnerTout(false);
    for (size_t k = 0; k < p_titres.size(); ++k) {
      pages.SetSelectionDeTitre(p_titres[k], true);
      // Lifts the page one place at a time until it stands at index k. A page found at index 5 for
      // k = 1 is moved from 5, 4, 3 and 2, and ends at 1; pages placed earlier are not passed. The
      // cast keeps the comparison signed, so a negative index makes no move.
      for (int32_t i = pages.IndexDeTitre(p_titres[k]); i > int32_t(k); --i) pages.MonterPage(i);
    }
  }
  std::string Chemin(const std::string& p_nom) const { return (fs::path(dossier.path()) / p_nom).string(); }
  // Looks an export row up by its exact caption. The result is null when no row has it, and the
  // tests use it without a check, so a renamed caption must be changed here in the tests too.
  QAction* Export(const std::string& p_caption) const {
    for (QAction* a : fenetre->TBXItemsExport)
      if (a->text().toStdString() == p_caption) return a;
    return nullptr;
  }
  // The number of pages the prepared document prints.
  size_t PagesPreparees() { return LayoutReport(fenetre->DocumentRapport().Document()).pages.size(); }

  // Members are destroyed in reverse order, so the folder and the scripted dialogs declared here
  // outlive the window even if TearDown did not reset it.
  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  t_VoileSk* voile = nullptr;
  std::unique_ptr<TFormFabricSheet> fenetre;
  std::vector<TFormFabricSheet::t_demandeEnregistrement> demandes;
  // The path the save dialog hands back; set it before triggering an export.
  std::string reponse;
  std::vector<std::string> ouverts;
  int dialoguesImpression = 0;
  bool fichierPermis = false;
  // False makes the print dialog answer as if cancelled.
  bool accepterImpression = false;
};

TEST_F(SortiesRapport, PdfRowForcesTheExtensionOpensTheFileOnceAndRecordsIt) {
  if (!OutilsPdf()) GTEST_SKIP() << "qpdf or poppler-utils are not installed";
  // The answer carries the wrong extension on purpose: the export has to replace ".txt", not
  // append to it.
  reponse = Chemin("report.txt");
  Export("PDF")->trigger();
  ASSERT_EQ(demandes.size(), 1u);
  EXPECT_EQ(demandes[0].titre, "Save As");
  EXPECT_EQ(demandes[0].dossier, (fs::path(dossier.path()) / "designs").string());
  EXPECT_EQ(demandes[0].nom, "MAIN.pdf");
  EXPECT_EQ(demandes[0].filtre, "Pdf file (*.pdf)|*.pdf");
  const std::string pdf = Chemin("report.pdf");
  EXPECT_EQ(Fichiers(dossier.path()), std::vector<std::string>{"report.pdf"});
  EXPECT_EQ(ouverts, std::vector<std::string>{pdf});
  // The document's own flag for opening the file stays off, since the opening went through the
  // window's callback, which was just seen to run once.
  EXPECT_FALSE(fenetre->DocumentRapport().Document().output.openPdfAfterExport);
  EXPECT_EQ(TrimoraSoftware->Config().Paths.LastExportedPDFReportFile, pdf);
  EXPECT_TRUE(dialogues.texts().empty());

  const size_t pages = PagesPreparees();
  ASSERT_EQ(pages, 2u);
  const QString q = QString::fromStdString(pdf);
  int code = -1;
  Lancer("qpdf", {"--check", q}, &code);
  EXPECT_EQ(code, 0);
  const std::string info = Lancer("pdfinfo", {q});
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+2\\b"))) << info;
  // The final "-" sends the text to standard output, where Lancer collects it; "-layout" keeps the
  // texts placed as they are on the page.
  const std::string texte = Lancer("pdftotext", {"-layout", q, "-"});
  for (const char* attendu : {"Jo Designer", "Mainsail X1", "Blue Customer", "Panel layout", "Custom"})
    EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
  // The page number, "/" and the page count are three labels: the reader may join them.
  for (const char* numero : {"1\\s*/\\s*2", "2\\s*/\\s*2"})
    EXPECT_TRUE(std::regex_search(texte, std::regex(numero))) << numero;
  const std::string json = Lancer("qpdf", {"--json", "--json-key=outlines", q});
  const std::regex noeud("\"title\":\\s*\"Page (\\d+)\"");
  // Counts the outline entries titled "Page n"; there must be one for each printed page.
  EXPECT_EQ(size_t(std::distance(std::sregex_iterator(json.begin(), json.end(), noeud), std::sregex_iterator())), pages)
      << json;
  // Raw PPM: a PNG of the 35-megapixel page takes longer to compress than to draw.
  Lancer("pdftoppm", {"-r", "600", "-f", "1", "-l", "1", q, QString::fromStdString(Chemin("rendu"))}, &code);
  EXPECT_EQ(code, 0);
  QImage page;
  // pdftoppm adds a page number and an extension to the prefix it is given, so the picture is
  // found by the start of its name.
  for (const std::string& nom : Fichiers(dossier.path()))
    if (nom.rfind("rendu", 0) == 0) page.load(QString::fromStdString(Chemin(nom)));
  ASSERT_FALSE(page.isNull());
  // An A4 page at 600 dots per inch: 210 / 25.4 * 600 is about 4960.6 and 297 / 25.4 * 600 about
  // 7015.7. The two pixels of tolerance leave the reader free to round its own way.
  EXPECT_NEAR(page.width(), 4961, 2);
  EXPECT_NEAR(page.height(), 7016, 2);
  EXPECT_TRUE(Encre(page));
}

// The RTF file: braces balanced outside escapes, "\page" between pages, every PNG decodes.
void VerifierRtf(const std::string& p_rtf, size_t p_pages) {
  EXPECT_EQ(p_rtf.rfind("{\\rtf1", 0), 0u);
  // The lowest depth is kept beside the current one, because a text such as "}{" ends at depth 0
  // and is still malformed; its minimum of -1 shows it.
  int profondeur = 0, minimum = 0;
  size_t sauts = 0;
  for (size_t i = 0; i < p_rtf.size(); ++i) {
    // A backslash takes the next character with it, so "\{", "\}" and "\\" do not change the
    // depth. After a control word's backslash only its first letter is skipped, and the remaining
    // letters pass through without effect.
    if (p_rtf[i] == '\\') {
      // The character after "\page" must end the word, otherwise a longer control word starting
      // with the same letters would count as a page break.
      if (p_rtf.compare(i, 6, "\\page\n") == 0 || p_rtf.compare(i, 6, "\\page ") == 0 ||
          p_rtf.compare(i, 9, "\\page\\par") == 0)
        ++sauts;
      ++i;
      continue;
    }
    if (p_rtf[i] == '{') ++profondeur;
    if (p_rtf[i] == '}') minimum = std::min(minimum, --profondeur);
  }
  EXPECT_EQ(profondeur, 0);
  EXPECT_EQ(minimum, 0);
  // Breaks stand between pages and not after the last, so two pages give one break. The page count
  // must be at least 1, as the subtraction is unsigned.
  EXPECT_EQ(sauts, p_pages - 1);
  // Each picture: "\\pngblip", the rest of its line, then hex lines up to the closing brace
  // (scanned by hand: a regular expression recurses once per character of the blob).
  size_t images = 0;
  for (size_t debut = p_rtf.find("\\pngblip"); debut != std::string::npos; debut = p_rtf.find("\\pngblip", debut + 1)) {
    const size_t ligne = p_rtf.find('\n', debut);
    if (ligne == std::string::npos) break;
    const size_t fin = p_rtf.find_first_not_of("0123456789abcdef\n", ligne + 1);
    // A picture counts when its hex data is not empty and runs right up to the closing brace.
    // Anything else is passed over here and shows up as a missing picture in the count below.
    if (fin == std::string::npos || fin == ligne + 1 || p_rtf[fin] != '}') continue;
    QByteArray hex = QByteArray::fromStdString(p_rtf.substr(ligne + 1, fin - ligne - 1));
    // The line breaks inside the hex data are layout, not data, and are removed before decoding.
    hex.replace('\n', "");
    QImage png;
    EXPECT_TRUE(png.loadFromData(QByteArray::fromHex(hex), "PNG"));
    ++images;
  }
  EXPECT_GE(images, p_pages);  // a picture on each page at least
}

// Reads the workbook twice: first through the spreadsheet reader for its cells, then as a zip
// package to check that its parts are well-formed XML. The ASSERT checks leave just this function,
// so the calling test goes on afterwards.
void VerifierClasseur(const std::string& p_fichier) {
  TSpreadsheetReader lecteur;
  ASSERT_TRUE(lecteur.Open(p_fichier)) << lecteur.LastError();
  EXPECT_EQ(lecteur.SheetNames(), std::vector<std::string>{"Report"});
  ASSERT_TRUE(lecteur.SelectSheet(0));
  // Each row's texts, left to right; the page numbers are numbers.
  std::vector<std::string> colonneA;
  // Collects the filled cells row by row over all thirty columns, so a position in the list
  // follows reading order. Rows and columns start at 1, unlike the sheet index above. Texts beyond
  // row 200 or column 30 would not be found.
  for (int32_t l = 1; l <= 200; ++l)
    for (int32_t c = 1; c <= 30; ++c) {
      const TSpreadsheetCell cellule = lecteur.Cell(l, c);
      // Numbers are rounded to whole ones before they become text, because the page number 2 would
      // otherwise read "2.000000" and not match "2".
      if (cellule.kind == TSpreadsheetCell::Number)
        colonneA.push_back(std::to_string(std::lrint(cellule.number)));
      else if (!cellule.text.empty())
        colonneA.push_back(cellule.text);
    }
  for (const char* attendu : {"Jo Designer", "Mainsail X1", "Blue Customer", "Panel layout", "Custom", "1", "/", "2"})
    EXPECT_NE(std::find(colonneA.begin(), colonneA.end(), attendu), colonneA.end()) << attendu;
  // The header's texts in reading order: the sail's line before the designer's.
  const auto sail = std::find(colonneA.begin(), colonneA.end(), "Mainsail X1");
  EXPECT_LT(sail - colonneA.begin(), std::find(colonneA.begin(), colonneA.end(), "Jo Designer") - colonneA.begin());
  TZipPackage paquet;
  std::string erreur;
  ASSERT_TRUE(paquet.Open(p_fichier, erreur)) << erreur;
  for (const std::string& nom : paquet.Names()) {
    // Names ending with a slash are folder entries of the zip and have no content to parse.
    if (nom.back() == '/') continue;
    std::string octets;
    ASSERT_TRUE(paquet.Read(nom, 1 << 24, octets, erreur)) << nom;
    // The check expects XML in each part of the package, so adding a binary part such as a picture
    // to the workbook would fail here.
    pugi::xml_document xml;
    EXPECT_TRUE(xml.load_buffer(octets.data(), octets.size())) << nom;
  }
}

// One window goes through the rows one after the other, so this also shows that an export leaves
// the window fit for the next one with other pages selected.
TEST_F(SortiesRapport, EveryOtherRowWritesItsFilesWithTheForcedExtensionReadBack) {
  struct t_cas {
    const char* ligne;
    std::vector<std::string> pages;
    std::vector<std::string> fichiers;
  };
  // The images at the print resolution take seconds a page: one page is enough for them.
  const t_cas cas[] = {
      {"RTF", {kPagePanelLayout, kPageCustom}, {"r.rtf"}},
      {"XLS", {kPagePanelLayout, kPageCustom}, {"r.xlsx"}},
      {"GIF", {kPageCustom}, {"r.gif"}},
      {"BMP", {kPageCustom}, {"r.bmp"}},
      {"WMF", {kPagePanelLayout, kPageCustom}, {"r.svg", "r_2.svg"}},
  };
  for (const t_cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    // The folder is emptied first so that the exact list below holds this row's files alone. The
    // names were collected before the loop starts, so deleting files does not disturb it.
    for (const std::string& nom : Fichiers(dossier.path())) fs::remove(Chemin(nom));
    Choisir(c.pages);
    reponse = Chemin("r.txt");
    Export(c.ligne)->trigger();
    EXPECT_TRUE(dialogues.texts().empty());
    ASSERT_EQ(Fichiers(dossier.path()), c.fichiers);
    // Laid out again from the document the export has just prepared, to give the page count and
    // the reference pictures.
    const t_reportLayout layout = LayoutReport(fenetre->DocumentRapport().Document());
    ASSERT_EQ(layout.pages.size(), c.pages.size());
    const std::string ligne = c.ligne;
    if (ligne == "RTF") {
      VerifierRtf(Contenu(Chemin("r.rtf")), layout.pages.size());
    } else if (ligne == "XLS") {
      VerifierClasseur(Chemin("r.xlsx"));
    } else if (ligne == "WMF") {
      for (size_t i = 0; i < c.fichiers.size(); ++i) {
        const std::string svg = Contenu(Chemin(c.fichiers[i]));
        pugi::xml_document xml;
        EXPECT_TRUE(xml.load_buffer(svg.data(), svg.size()));
        QSvgRenderer rendu(QByteArray::fromStdString(svg));
        ASSERT_TRUE(rendu.isValid());
        // The reference picture sets the size the SVG is drawn at, since DifferenceMoyenne rejects
        // images of different sizes.
        const QImage attendu = RenderReportPage(layout, i, 100);
        QImage image(attendu.size(), QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the paper is painted white before the SVG is drawn
        // over it.
        image.fill(Qt::white);
        QPainter peintre(&image);
        rendu.render(&peintre);
        // The painter must be finished before the image is read for the comparison.
        peintre.end();
        // Two renderers smooth edges and letters differently, so a mean of 8 out of 255, about 3
        // percent, is allowed; a missing or displaced drawing has to stay within that to pass.
        EXPECT_LT(DifferenceMoyenne(image, attendu), 8.0);
      }
    } else {
      for (const std::string& nom : c.fichiers) {
        QImageReader lecteur(QString::fromStdString(Chemin(nom)));
        const QImage image = lecteur.read();
        ASSERT_FALSE(image.isNull()) << nom << " " << lecteur.errorString().toStdString();
        // No tolerance here, unlike the rasterised PDF: the export chooses this size itself.
        EXPECT_EQ(image.size(), QSize(4961, 7016)) << nom;
        EXPECT_TRUE(Encre(image)) << nom;
      }
    }
  }
  // Checked after all the rows: none of these formats opens its file, which the PDF row does.
  EXPECT_TRUE(ouverts.empty());
}

// The answer has no extension this time, so one has to be added. The first page keeps the plain
// name and the numbering starts with "_2" on the second.
TEST_F(SortiesRapport, AThreePageJpegExportNumbersTheFollowingPages) {
  Choisir({kPagePanelLayout, kPageCustom, kPagePatchLayout});
  reponse = Chemin("r");
  Export("JPEG")->trigger();
  EXPECT_EQ(Fichiers(dossier.path()), (std::vector<std::string>{"r.jpg", "r_2.jpg", "r_3.jpg"}));
  // Size and format are asked of the reader without decoding the page, which keeps this check
  // quick.
  QImageReader lecteur(QString::fromStdString(Chemin("r_3.jpg")));
  EXPECT_EQ(lecteur.size(), QSize(4961, 7016));
  EXPECT_EQ(lecteur.format(), "jpeg");
}

// Pages at the print resolution take seconds each: the export shows the page being drawn,
// the program keeps answering, and "Cancel" after the first page leaves no file at all.
TEST_F(SortiesRapport, APictureExportShowsItsPagesAndCancelLeavesNoFile) {
  Choisir({kPagePanelLayout, kPageCustom, kPageMeasurementCheckList});
  reponse = Chemin("r.jpg");
  int tics = 0;
  bool annule = false;
  std::vector<std::string> libelles;
  QTimer horloge;
  horloge.setInterval(20);
  // Runs on each tick while the export is busy, which is possible only if the export lets events
  // through between its steps. It both observes the progress window and presses its button.
  QObject::connect(&horloge, &QTimer::timeout, [&] {
    ++tics;
    auto* progression = fenetre->findChild<QProgressDialog*>("ProgressExportPages");
    // Before the progress window exists, and after it is hidden, there is nothing to note, but the
    // tick has already been counted.
    if (!progression || !progression->isVisible()) return;
    // Several ticks fall on the same page, so a label is stored only when it differs from the last
    // one.
    if (libelles.empty() || libelles.back() != progression->labelText().toStdString())
      libelles.push_back(progression->labelText().toStdString());
    // Waits until one page is done, so that there is finished work to discard, and the flag keeps
    // the button from being pressed twice.
    if (!annule && progression->value() >= 1) {
      QPushButton* bouton = progression->findChild<QPushButton*>();
      ASSERT_NE(bouton, nullptr);
      QTest::mouseClick(bouton, Qt::LeftButton);
      annule = true;
    }
  });
  horloge.start();
  // Returns once the export has ended or been cancelled; what is checked below was gathered by the
  // timer during this call.
  Export("JPEG")->trigger();
  horloge.stop();
  EXPECT_TRUE(annule);
  // The window answered all along: its timer ran while the pages were drawn.
  EXPECT_GT(tics, 10);
  // At least two labels: the first page's and the one shown when the cancel is pressed. A third
  // may or may not appear.
  ASSERT_GE(libelles.size(), 2u);
  EXPECT_EQ(libelles[0], "Drawing page 1 of 3");
  EXPECT_EQ(libelles[1], "Drawing page 2 of 3");
  EXPECT_TRUE(Fichiers(dossier.path()).empty()) << Fichiers(dossier.path()).size();
  EXPECT_TRUE(dialogues.texts().empty());
}

TEST_F(SortiesRapport, AFolderThatCannotBeWrittenShowsTheWriteErrorOnceAndWritesNothing) {
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // exports run.
  std::ofstream(Chemin("plain")) << "x";
  for (const char* ligne : {"PDF", "JPEG", "XLS"}) {
    SCOPED_TRACE(ligne);
    dialogues.clear();
    reponse = Chemin("plain") + "/r.txt";  // a file stands where the folder should be
    Export(ligne)->trigger();
    ASSERT_EQ(dialogues.texts().size(), 1u);
    // Only the start of the message is compared, as the rest may vary with the path.
    EXPECT_EQ(dialogues.texts()[0].rfind("Cannot create file", 0), 0u) << dialogues.texts()[0];
    EXPECT_EQ(Fichiers(dossier.path()), std::vector<std::string>{"plain"});
  }
  EXPECT_TRUE(ouverts.empty());
  EXPECT_EQ(TrimoraSoftware->Config().Paths.LastExportedPDFReportFile, "");
}

TEST_F(SortiesRapport, ACancelledDialogDoesNothing) {
  reponse = "";
  for (QAction* a : fenetre->TBXItemsExport) a->trigger();
  // One request per row, matching the seven captions used in these tests: PDF, RTF, XLS, GIF,
  // JPEG, BMP and WMF.
  EXPECT_EQ(demandes.size(), 7u);
  EXPECT_TRUE(Fichiers(dossier.path()).empty());
  EXPECT_TRUE(ouverts.empty());
  EXPECT_TRUE(dialogues.texts().empty());
}

TEST_F(SortiesRapport, WithoutASailNothingRuns) {
  fenetre->AfficherVoile(nullptr);
  reponse = Chemin("r.pdf");
  bool modal = false;
  // Guards against a hang: if a command did open a modal window, this closes it and records that
  // it was there.
  QTimer::singleShot(0, [&modal] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      modal = true;
      w->close();
    }
  });
  fenetre->TBXItemPreviewShortcut->trigger();
  fenetre->TBXItemPrintShortcut->trigger();
  for (QAction* a : fenetre->TBXItemsExport) a->trigger();
  // Lets the timer run while the flag it refers to is still alive. When no window opens, this is
  // the first chance it gets.
  QApplication::processEvents();
  EXPECT_FALSE(modal);
  EXPECT_EQ(fenetre->Preview(), nullptr);
  EXPECT_TRUE(demandes.empty());
  EXPECT_EQ(dialoguesImpression, 0);
  EXPECT_TRUE(Fichiers(dossier.path()).empty());
}

TEST_F(SortiesRapport, PrintHonoursThePageRangeOfThePrintDialog) {
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
  Choisir({kPagePanelLayout, kPageCustom, kPageMeasurementCheckList});
  struct t_cas {
    int de, a;
    const char* pages;
  };
  // Two cases: page 3 alone gives a file of one page, and 0 to 0 stands for no range and gives all
  // three. The line end in the patterns keeps "1" from matching a longer number.
  for (const t_cas& c : {t_cas{3, 3, "Pages:\\s+1\n"}, t_cas{0, 0, "Pages:\\s+3\n"}}) {
    SCOPED_TRACE(c.de);
    // The case is copied into the callback, which stays in the window after this turn of the loop.
    fenetre->f_dialogueImpression = [this, c](QPrinter& p_imprimante, bool) {
      p_imprimante.setOutputFileName(QString::fromStdString(Chemin("range.pdf")));
      p_imprimante.setPrintRange(c.de > 0 ? QPrinter::PageRange : QPrinter::AllPages);
      if (c.de > 0) p_imprimante.setFromTo(c.de, c.a);
      return true;
    };
    fenetre->TBXItemPrint->trigger();
    // The prepared document keeps its three pages in both cases; the range applies to what is
    // printed, not to what is prepared.
    ASSERT_EQ(PagesPreparees(), 3u);
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {QString::fromStdString(Chemin("range.pdf"))});
    pdfinfo.waitForFinished(60000);
    const std::string info = pdfinfo.readAllStandardOutput().toStdString();
    EXPECT_TRUE(std::regex_search(info, std::regex(c.pages))) << info;
    // Removed so that a second print that wrote nothing could not pass on the first one's file.
    std::filesystem::remove(Chemin("range.pdf"));
  }
}

TEST_F(SortiesRapport, PrintGoesThroughThePrintDialogAndCancelPrintsNothing) {
  fenetre->TBXItemPrintShortcut->trigger();
  EXPECT_EQ(dialoguesImpression, 1);
  EXPECT_TRUE(fichierPermis);
  EXPECT_FALSE(fs::exists(Chemin("printed.pdf")));
  // The document was prepared for the printer even though the dialog was then refused.
  EXPECT_EQ(fenetre->DocumentRapport().Document().output.deviceType, t_reportDeviceType::Printer);

  // Accepted, to a file: the printer writes the pages there.
  accepterImpression = true;
  fenetre->TBXItemPrint->trigger();
  EXPECT_EQ(dialoguesImpression, 2);
  ASSERT_TRUE(fs::exists(Chemin("printed.pdf")));
  // The output name ends with ".pdf", so Qt's printer writes a PDF, recognised by its first four
  // bytes.
  EXPECT_EQ(Contenu(Chemin("printed.pdf")).rfind("%PDF", 0), 0u);
  EXPECT_TRUE(dialogues.texts().empty());
}

TEST_F(SortiesRapport, ThePreviewOpensAt53And390StoresItsPlacementAndOpensThereNext) {
  QPoint position;
  bool lie = false;
  int32_t pagesVues = 0;
  PendantModal([&](QWidget& p_modal) {
    auto* apercu = dynamic_cast<TFormRBReportPreview*>(&p_modal);
    // A failed ASSERT leaves just this lambda; PendantModal still closes the window afterwards, so
    // the test does not hang.
    ASSERT_NE(apercu, nullptr);
    position = apercu->pos();
    // Compares the actions themselves, not their captions: the preview's "Save" menu must hold the
    // very same export rows as the window.
    lie = apercu->MenuSave->actions() == fenetre->TBXSubmenuItemExport->actions();
    pagesVues = apercu->Viewer().AbsolutePageCount();
    EXPECT_EQ(apercu->TBXLabelItemPageMax->text(), " of 2 ");
    // Moved and resized while open; the close that follows is what stores these values, read back
    // below.
    apercu->move(120, 140);
    apercu->resize(500, 600);
  });
  fenetre->TBXItemPreviewShortcut->trigger();
  // QPoint takes x first, so the left position 390 comes before the top position 53, the reverse
  // of the test's name.
  EXPECT_EQ(position, QPoint(390, 53));
  EXPECT_TRUE(lie);
  EXPECT_EQ(pagesVues, 2);
  EXPECT_EQ(fenetre->Preview(), nullptr);
  EXPECT_EQ(fenetre->DocumentRapport().Document().output.deviceType, t_reportDeviceType::Screen);
  const t_configWindow& w = TrimoraSoftware->Config().confWindows.confFormFabricSheetPreview;
  EXPECT_EQ(w.left, 120);
  EXPECT_EQ(w.top, 140);
  EXPECT_EQ(w.width, 500);
  EXPECT_EQ(w.height, 600);

  QRect geometrie;
  // Reads the second window's place without changing it, to compare with what the first one
  // stored.
  PendantModal([&](QWidget& p_modal) { geometrie = QRect(p_modal.pos(), p_modal.size()); });
  fenetre->TBXItemPreview->trigger();
  EXPECT_EQ(geometrie, QRect(120, 140, 500, 600));
  EXPECT_TRUE(dialogues.texts().empty());
}

TEST_F(SortiesRapport, ExportingFromThePreviewLeavesItsPagesAsTheyWere) {
  reponse = Chemin("pendant.pdf");
  int32_t avant = -1, apres = -1;
  QImage imageAvant, imageApres;
  PendantModal([&](QWidget& p_modal) {
    // The cast to a reference throws if the modal window is not the preview, so nothing below runs
    // on a wrong window.
    auto& apercu = dynamic_cast<TFormRBReportPreview&>(p_modal);
    avant = apercu.Viewer().AbsolutePageCount();
    imageAvant = RenderReportPage(apercu.Viewer().Layout(), 0, 50);
    // The preview's own "Save" submenu: the window's PDF row.
    for (QAction* a : apercu.MenuSave->actions())
      if (a->text() == "PDF") a->trigger();
    apres = apercu.Viewer().AbsolutePageCount();
    imageApres = RenderReportPage(apercu.Viewer().Layout(), 0, 50);
    EXPECT_TRUE(apercu.Viewer().PublisherAttached());
  });
  fenetre->TBXItemPreviewShortcut->trigger();
  EXPECT_TRUE(fs::exists(Chemin("pendant.pdf")));
  // Rules out the case where the action did not run: both counts would then still be -1 and equal.
  EXPECT_EQ(avant, 2);
  EXPECT_EQ(apres, avant);
  EXPECT_FALSE(imageAvant.isNull());
  // QImage compares content, so the first page has to be the same pixel for pixel after the
  // export.
  EXPECT_EQ(imageApres, imageAvant);
  EXPECT_EQ(ouverts.size(), 1u);
}

TEST_F(SortiesRapport, PanelGeometryPagePrintsOneBlockPerPanelReadBackFromThePdf) {
  if (!OutilsPdf()) GTEST_SKIP() << "qpdf or poppler-utils are not installed";
  // The panel-geometry page is one of the full form's pages.
  fenetre.reset();
  // The first window was released beforehand; otherwise the new one would be built while the old
  // one still exists, as Ouvrir assigns over it.
  Ouvrir(true);
  Choisir({kPagePanelsNumber});
  // Prepares the report without exporting, so that the panel count, names, numbers and drawings
  // can be asked for directly.
  fenetre->PrepareReport();
  const int32_t panneaux = fenetre->PanelGeometryCount();
  ASSERT_GT(panneaux, 0);
  EXPECT_EQ(fenetre->PanelGeoName(panneaux), "");
  const std::string nombres = fenetre->PanelGeoNumbers(0);
  // rfind with position 0 tests the start of the text alone. The texts use "\r\n" line ends, so
  // the patterns must too.
  EXPECT_EQ(nombres.rfind("Corner to corner distance\r\n  * A->B=", 0), 0u) << nombres;
  EXPECT_NE(nombres.find("\r\n\r\nBroadseam values   [ value ("), std::string::npos) << nombres;
  EXPECT_NE(nombres.find("\r\n  * A->B  "), std::string::npos) << nombres;
  const std::unique_ptr<QPicture> dessin = fenetre->PanelGeoDrawing(0);
  ASSERT_NE(dessin, nullptr);
  EXPECT_FALSE(dessin->boundingRect().isEmpty());

  reponse = Chemin("geo.pdf");
  Export("PDF")->trigger();
  const QString q = QString::fromStdString(Chemin("geo.pdf"));
  int code = -1;
  Lancer("qpdf", {"--check", q}, &code);
  EXPECT_EQ(code, 0);
  const std::string texte = Lancer("pdftotext", {"-layout", q, "-"});
  // The blocks in panel order, one numbers memo each.
  size_t position = texte.find("Detailed panel geometry");
  ASSERT_NE(position, std::string::npos) << texte;
  // Each search starts from the previous match, which checks the order of the names and not just
  // their presence. After a miss the position stays, so one missing name does not hide the
  // following ones.
  for (int32_t n = 1; n <= panneaux; ++n) {
    const std::string nom = fenetre->PanelGeoName(n - 1);
    const size_t trouve = texte.find(nom, position);
    EXPECT_NE(trouve, std::string::npos) << nom << "\n" << texte;
    if (trouve != std::string::npos) position = trouve;
  }
  // The names alone could match the same place twice; counting the heading that opens each numbers
  // text proves one block per panel.
  size_t memos = 0;
  for (size_t at = texte.find("Corner to corner distance"); at != std::string::npos;
       at = texte.find("Corner to corner distance", at + 1))
    ++memos;
  EXPECT_EQ(memos, size_t(panneaux));
  Lancer("pdftoppm", {"-r", "50", "-png", q, QString::fromStdString(Chemin("geo"))}, &code);
  EXPECT_EQ(code, 0);
  // The dash in "geo-" leaves "geo.pdf" out of the count, so just the page pictures are tested for
  // ink.
  size_t pages = 0;
  for (const std::string& nom : Fichiers(dossier.path()))
    if (nom.rfind("geo-", 0) == 0) {
      ++pages;
      EXPECT_TRUE(Encre(QImage(QString::fromStdString(Chemin(nom))))) << nom;
    }
  EXPECT_EQ(pages, PagesPreparees());
}

TEST_F(SortiesRapport, LayerSettingsFollowTheReportTabsCheckBoxes) {
  fenetre->CheckBoxNoIdNumbers->setChecked(true);
  fenetre->CheckBoxDrawSeamWidth->setChecked(true);
  fenetre->CheckBoxDrawZoneSeamWidth->setChecked(false);
  fenetre->CheckBoxDisplayZoneID->setChecked(true);
  fenetre->CheckBoxDisplayOutlineModifications->setChecked(false);
  fenetre->CheckBoxDispPanelMat->setChecked(true);
  fenetre->CheckBoxShowYarnsInPanelView->setChecked(true);
  t_liste_affichage_info liste;
  for (uint8_t genre : {GA_BattensSlides, GA_SeamWidth, GA_ZoneSeamWidth, GA_ZoneId, GA_OutlineModifications})
    liste.ajouterAffichage(genre, true, NomGenreAffichage(genre), genre == GA_ZoneSeamWidth, -1, false, -1);
  fenetre->ApplyLayerSettings(liste);
  std::vector<bool> numeros;
  for (int32_t i = 0; i < liste.Count(); ++i) numeros.push_back(liste[i].afficherNumeros);
  // In the order the layers were added: GA_BattensSlides is off with "No id/numbers" checked,
  // while GA_SeamWidth and GA_ZoneId are on and GA_ZoneSeamWidth and GA_OutlineModifications off,
  // as their own boxes say.
  EXPECT_EQ(numeros, (std::vector<bool>{false, true, false, true, false}));

  fenetre->ApplyPanelLayoutLayerSettings();
  // A reference to the window's own list, so the second ApplyPanelLayoutLayerSettings below is
  // seen through it. The indexes are reused there, which needs the layers to keep their places.
  const t_liste_affichage_info& panel = fenetre->AffichagesPanelLayout();
  const int32_t panneaux = panel.IndexOfGenre(GA_Panels), patchs = panel.IndexOfGenre(GA_Patches);
  ASSERT_GE(panneaux, 0);
  ASSERT_GE(patchs, 0);
  // "No id/numbers" wins over the material labels.
  EXPECT_FALSE(panel[panneaux].afficherNumeros);
  EXPECT_FALSE(panel[panneaux].afficherMatieres);
  EXPECT_FALSE(panel[patchs].afficherNumeros);
  EXPECT_FALSE(panel[patchs].afficherMatieres);
  fenetre->CheckBoxNoIdNumbers->setChecked(false);
  fenetre->ApplyPanelLayoutLayerSettings();
  EXPECT_TRUE(panel[panneaux].afficherNumeros);
  EXPECT_TRUE(panel[panneaux].afficherMatieres);
  // The yarn layer may be absent from the list, so its visibility is checked only when it is
  // found.
  if (const int32_t fils = panel.IndexOfGenre(GA_Yarns); fils >= 0) { EXPECT_TRUE(panel[fils].visible); }
}

// The overlap texts of every zone's seams and zone-boundary seams of the cutting plan.
void TextesRecouvrements(t_arbre_zones& p_zone, std::vector<std::string>& pv_coutures, std::vector<std::string>& pv_filles) {
  // Formats a length as the program would, from metres to its small unit and number of digits, so
  // that the result can be searched for in the page's text.
  auto texte = [](double v) { return ValeurToStrUnite(TU_M, TrimoraSoftware->GetUnitSmall(), TM_LONGUEUR, v,
                                                      TrimoraSoftware->GetDigitsSmall(), false); };
  // A zone with a couture_fille is divided: the overlap of that boundary seam is noted, then both
  // branches are visited. Either branch may be null. The lists are added to, not cleared.
  if (p_zone.couture_fille()) {
    pv_filles.push_back(texte(p_zone.couture_fille()->f_recouvrement));
    if (p_zone.branche_a()) TextesRecouvrements(*p_zone.branche_a(), pv_coutures, pv_filles);
    if (p_zone.branche_b()) TextesRecouvrements(*p_zone.branche_b(), pv_coutures, pv_filles);
  }
  // Runs for divided zones and leaves alike, since either may carry seams of its own.
  if (p_zone.f_donneesCoutures.f_coutures)
    for (int32_t i = 0; i < p_zone.f_donneesCoutures.f_coutures->Count(); ++i)
      if (t_couture* c = p_zone.f_donneesCoutures.f_coutures->get_element(i))
        pv_coutures.push_back(texte(c->f_recouvrement));
}

TEST_F(SortiesRapport, SeamWidthValuesAreWrittenOnThePanelLayout) {
  if (!OutilsPdf()) GTEST_SKIP() << "qpdf or poppler-utils are not installed";
  ASSERT_NE(voile->PlanDeCoupe(), nullptr);
  std::vector<std::string> coutures, filles;
  TextesRecouvrements(*voile->PlanDeCoupe()->arbre_zones(), coutures, filles);
  // With no seams the final loop would have nothing to compare and the test would pass without
  // proving anything.
  ASSERT_FALSE(coutures.empty());
  Choisir({kPagePanelLayout});
  // Counts plain occurrences, so "12" is also found inside "112". The test therefore compares the
  // counts of two exports and does not expect a fixed number.
  auto nombreDe = [](const std::string& p_texte, const std::string& p_mot) {
    size_t n = 0;
    for (size_t at = p_texte.find(p_mot); at != std::string::npos; at = p_texte.find(p_mot, at + 1)) ++n;
    return n;
  };
  std::string sans, avec;
  // The export without values comes first and the one with them second, each to its own file, with
  // everything but the two boxes left alone.
  for (bool coche : {false, true}) {
    fenetre->CheckBoxDrawSeamWidth->setChecked(coche);
    fenetre->CheckBoxDrawZoneSeamWidth->setChecked(coche);
    reponse = Chemin(coche ? "avec.pdf" : "sans.pdf");
    Export("PDF")->trigger();
    (coche ? avec : sans) = Lancer("pdftotext", {QString::fromStdString(reponse), "-"});
  }
  // Every distinct overlap shows more often once the values are asked for.
  std::vector<std::string> valeurs = coutures;
  valeurs.insert(valeurs.end(), filles.begin(), filles.end());
  for (const std::string& v : valeurs) EXPECT_GT(nombreDe(avec, v), nombreDe(sans, v)) << v << "\n" << avec;
}

// Walks the zone tree depth first, branch a before branch b, and collects the identifiers of the
// undivided zones; zones without one are left out, as an empty word cannot be counted in a text.
void IdentifiantsFeuilles(t_arbre_zones& p_zone, std::vector<std::string>& pv_ids) {
  if (p_zone.couture_fille()) {
    if (p_zone.branche_a()) IdentifiantsFeuilles(*p_zone.branche_a(), pv_ids);
    if (p_zone.branche_b()) IdentifiantsFeuilles(*p_zone.branche_b(), pv_ids);
  } else if (!p_zone.f_identificateurZone.empty()) {
    pv_ids.push_back(p_zone.f_identificateurZone);
  }
}

TEST_F(SortiesRapport, ZoneIdsAreWrittenOnThePanelLayoutWhenAsked) {
  if (!OutilsPdf()) GTEST_SKIP() << "qpdf or poppler-utils are not installed";
  std::vector<std::string> ids;
  IdentifiantsFeuilles(*voile->PlanDeCoupe()->arbre_zones(), ids);
  ASSERT_FALSE(ids.empty());
  Choisir({kPagePanelLayout});
  std::string textes[2];
  for (bool coche : {false, true}) {
    fenetre->CheckBoxDisplayZoneID->setChecked(coche);
    reponse = Chemin(coche ? "ids.pdf" : "sansids.pdf");
    Export("PDF")->trigger();
    // The bool serves as index: 0 holds the text without the identifiers and 1 the text with them.
    textes[coche] = Lancer("pdftotext", {QString::fromStdString(reponse), "-"});
  }
  // An identifier may be a letter found in other texts: it shows more often once asked for.
  auto nombreDe = [](const std::string& p_texte, const std::string& p_mot) {
    size_t n = 0;
    for (size_t at = p_texte.find(p_mot); at != std::string::npos; at = p_texte.find(p_mot, at + 1)) ++n;
    return n;
  };
  for (const std::string& id : ids) EXPECT_GT(nombreDe(textes[1], id), nombreDe(textes[0], id)) << id << "\n" << textes[1];
}

void Feuilles(t_arbre_zones& p_zone, std::vector<t_arbre_zones*>& pv_feuilles) {
  if (p_zone.couture_fille()) {
    if (p_zone.branche_a()) Feuilles(*p_zone.branche_a(), pv_feuilles);
    if (p_zone.branche_b()) Feuilles(*p_zone.branche_b(), pv_feuilles);
  } else {
    pv_feuilles.push_back(&p_zone);
  }
}

TEST_F(SortiesRapport, PatchLayoutRowsThePatchesByThreeReadBackAndCopiesOne) {
  if (!OutilsPdf()) GTEST_SKIP() << "qpdf or poppler-utils are not installed";
  // Seven additional panels on a patch plan of the mainsail's own for the time of the test:
  // the panel-layout drawing gathers one group for each, and the patch layout rows them by
  // three when a group does not start a line.
  struct t_planPatchs {
    t_VoileSk& voile;
    std::unique_ptr<t_plan_de_coupe> avant;
    // Gives the sail its own patch plan back when the test ends, also when an ASSERT returns
    // early. The sail is shared, so later tests would otherwise find the seven made-up patches.
    ~t_planPatchs() { voile.f_PlanDePatches = std::move(avant); }
  } garde{*voile, std::move(voile->f_PlanDePatches)};
  voile->f_PlanDePatches = std::make_unique<t_plan_de_coupe>(voile, 2);
  t_arbre_zones& racine = *voile->PlanDePatches()->arbre_zones();
  // The root zone may come without a list of additional panels, and the loop below needs one to
  // add to.
  if (!racine.AdditionalPanelList())
    zone_panneaux::SetAdditionalPanelList(racine, std::make_unique<t_additionalPanelList>());
  for (int i = 0; i < 7; ++i) {
    auto panneau = std::make_unique<t_additionalPanel>();
    panneau->f_ident = "Patch P" + std::to_string(i + 1);
    panneau->PolyContour().vider();
    // The last point repeats the first, so these five points close a contour of four sides.
    for (const t_vect2& p : {t_vect2{0, 0}, t_vect2{0.4f, 0}, t_vect2{0.3f, 0.3f}, t_vect2{0, 0.2f}, t_vect2{0, 0}})
      panneau->PolyContour().ajouter(p);
    racine.AdditionalPanelList()->ajouter(std::move(panneau));
  }
  fenetre->CheckBoxOneLineForOnePatchGroup->setChecked(false);
  Choisir({kPagePatchLayout});
  reponse = Chemin("patchs.pdf");
  Export("PDF")->trigger();
  const auto& rangees = fenetre->PatchRows();
  // Seven patches by three give rows of 3, 3 and 1, and the last row is filled up with two unnamed
  // cells.
  ASSERT_EQ(rangees.size(), 3u);
  EXPECT_EQ(rangees[2].noms, (std::vector<std::string>{"Patch P7", "", ""}));
  for (const auto& r : rangees) {
    // A row has three pictures even when cells are blank; a blank one is an empty picture and not
    // a null pointer.
    ASSERT_EQ(r.images.size(), 3u);
    for (const auto& image : r.images) ASSERT_NE(image, nullptr);
  }
  EXPECT_TRUE(rangees[2].images[1]->size() == 0);  // a blank cell carries nothing
  EXPECT_EQ(fenetre->f_groupesPatchs.size(), 7u);
  // Every cell at the patch size: a third of the page's width high.
  const int32_t hauteur = int32_t(std::lrint(fenetre->GetPrintPageWidth() / 3.0));
  // The two blank cells are included: they draw nothing but still report the common height, so the
  // row keeps its size.
  for (const auto& r : rangees)
    for (const auto& image : r.images) EXPECT_EQ(image->boundingRect().height(), hauteur);

  const QString q = QString::fromStdString(reponse);
  int code = -1;
  Lancer("qpdf", {"--check", q}, &code);
  EXPECT_EQ(code, 0);
  const std::string texte = Lancer("pdftotext", {"-layout", q, "-"});
  size_t position = texte.find("Patch layout");
  ASSERT_NE(position, std::string::npos) << texte;
  for (int i = 1; i <= 7; ++i) {
    const size_t trouve = texte.find("Patch P" + std::to_string(i), position);
    EXPECT_NE(trouve, std::string::npos) << i << "\n" << texte;
    if (trouve != std::string::npos) position = trouve;
  }
  Lancer("pdftoppm", {"-r", "50", "-png", q, QString::fromStdString(Chemin("patchs"))}, &code);
  for (const std::string& nom : Fichiers(dossier.path()))
    if (nom.rfind("patchs-", 0) == 0) { EXPECT_TRUE(Encre(QImage(QString::fromStdString(Chemin(nom))))) << nom; }

  // "Copy patch metafile": one item per named patch, in row order; the chosen one as PNG and SVG.
  fenetre->TBXSubmenuItemCopyPatchMetafilePopup();
  // Seven items and not nine, because the blank cells of the last row get none.
  QStringList items;
  for (QAction* a : fenetre->TBXSubmenuItemCopyPatchMetafile->actions()) items << a->text();
  EXPECT_EQ(items, (QStringList{"Patch P1", "Patch P2", "Patch P3", "Patch P4", "Patch P5", "Patch P6", "Patch P7"}));
  // Item 3 is "Patch P4", the first cell of the second row: 3 = 1 * 3 + 0. That is why the picture
  // on the clipboard is compared with row 1, image 0.
  fenetre->TBXSubmenuItemCopyPatchMetafile->actions()[3]->trigger();
  const QMimeData* donnees = QApplication::clipboard()->mimeData();
  ASSERT_NE(donnees, nullptr);
  const QImage png = qvariant_cast<QImage>(donnees->imageData());
  EXPECT_EQ(png.size(), rangees[1].images[0]->boundingRect().size());
  const QByteArray svg = donnees->data("image/svg+xml");
  pugi::xml_document xml;
  EXPECT_TRUE(xml.load_buffer(svg.constData(), size_t(svg.size())));
  QSvgRenderer rendu(svg);
  EXPECT_TRUE(rendu.isValid());
}

}  // namespace report_outputs_test
