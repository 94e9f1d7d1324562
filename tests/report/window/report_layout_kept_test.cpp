// The report of a mainsail with production details (a formula, a condition, a long value)
// and two cloth groups: every page keeps its ink inside the margins, the RTF export keeps
// the pages (a word processor counts as many) and their lines as table rows, and the
// workbook puts the numbers in numeric cells and the tables' columns in columns.

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "report/production_details_fixture.h"
#include "report/report_test_app.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report/affichage_info.h"
#include "production_details/production_details.h"
#include "report_engine/report_devices.h"
#include "report_engine/report_engine.h"
#include "report/production_details_evaluation.h"
#include "report/report_document.h"
#include "report/report_settings.h"
#include "rig/bateau.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/production_details_link.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "support/project_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace report_layout_kept_test {

namespace fs = std::filesystem;
using T = t_ProductionDetailDataType;

// The project is read on the first call and then shared by every test in the process. Whatever a
// test puts on its first sail therefore outlives that test unless TearDown removes it.
t_TrimoraViewerProject& Projet() {
  static std::unique_ptr<t_TrimoraViewerProject> projet = testsupport::ReadSampleProject();
  return *projet;
}

using production_details_fixture::Ajouter;

// The production details a user meets: reefs and the points they need, an item shown only
// with reefs, a long free text, a note, and a second category.
t_ProductionDetailsPtr Details() {
  // The order of the additions matters: a test reads the items by index, with the category title
  // at 0, the reefs at 1, the reef points at 2 and the rings at 3. An item inserted above these
  // shifts them.
  t_ProductionDetailsPtr l = NewProductionDetails();
  l->f_ident = "Cruising main";
  Ajouter(*l, T::CategoryTitle, "Reefing and finishing", "cat");
  Ajouter(*l, T::Numeric, "Reefs", "REEFS", "2");
  // The starting value "0" differs from the computed one: with REEFS at 2, the formula gives 2*4 =
  // 8. A value that begins with 8 thus proves that the formula ran.
  Ajouter(*l, T::Numeric, "Reef points", "POINTS", "0").f_valueFormula = "[PDT:REEFS]*4";
  t_ElemSailProductionDetails& ris = Ajouter(*l, T::Text, "Reef rings", "RINGS", "Stainless, pressed");
  ris.f_conditionFormula = "[PDT:REEFS]>0";
  ris.SetOption_MemeLigne(true);
  // The margin test searches the laid-out pages for this title, so a new wording has to be made
  // there too.
  Ajouter(*l, T::Text, "Finishing instructions", "FIN",
          "Hand-sewn rings at head, tack and clew, leather chafe patches on every reef point, webbing at the "
          "batten pockets and a tell-tale window at mid chord, all in the customer's colour scheme");
  Ajouter(*l, T::CategoryTitle, "Cloth", "cat2");
  Ajouter(*l, T::Text, "Body cloth", "BODY", "Dacron 8");
  // The workbook test expects this item in the same row as the body cloth, which is what the
  // option on this line asks for.
  Ajouter(*l, T::Text, "Patch cloth", "PATCH", "Kevlar").SetOption_MemeLigne(true);
  Ajouter(*l, T::Note, "Note", "NOTE", "Check the luff tape against the mast track before cutting");
  return l;
}

// Blocks until the program ends, for at most 180000 ms (three minutes). The result is the standard
// output followed by the error output, so callers can print it as a failure message or search it
// for an error.
std::string Lancer(const QString& p_programme, const QStringList& p_arguments, int* pv_code = nullptr) {
  QProcess processus;
  processus.start(p_programme, p_arguments);
  processus.waitForFinished(180000);
  // A crashed process has no meaningful exit code; -1 keeps it from being taken for a success.
  if (pv_code) *pv_code = processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
  return processus.readAllStandardOutput().toStdString() + processus.readAllStandardError().toStdString();
}

std::string Contenu(const fs::path& p_fichier) {
  std::ifstream in(p_fichier, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test gets a new configuration, window and temporary folder, but they all work on the same
// sail of the shared project. SetUp dresses that sail and TearDown has to strip it again.
class RapportMisEnPage : public ::testing::Test {
 protected:
  void SetUp() override {
    report_test_app::Ensure();
    RegisterProductionDetailsEvaluation();
    // Discarding first makes the settings below apply to a newly created configuration, not to one
    // left by an earlier test.
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    t_configRecord& c = TrimoraSoftware->Config();
    c.confWindows.confFormFabricSheet.width = -1;
    c.FabrikSheet.FabrikSheetConfigEnCours = -1;
    c.Misc.PrintoutDrawingScale = 1;
    voile = Projet().f_bateaux->get_bateau(0)->liste_voiles().get_voileSk(0);
    // A failure here leaves SetUp at once. GoogleTest then skips the test body but still runs
    // TearDown, which is why that one checks the pointer again.
    ASSERT_NE(voile, nullptr);
    // The lambda captures the fixture and reads its member at each call, so every SetUp installs
    // it anew for its own fixture.
    HoteLogiciel().f_OnGetCurrentVoileSk = [this] { return voile; };
    voile->f_filename = (fs::path(dossier.path()) / "MAIN.trd").string();
    // The details have to be on the sail before AfficherVoile: the first test expects their
    // formulas to be computed by the end of SetUp, without preparing a report.
    voile->f_ProprietesVoile->f_SailProductionDetails = Details();
    voile->ListeGroupeTissu()->Ajouter({"Body", "Dacron 8", "White"});
    voile->ListeGroupeTissu()->Ajouter({"Patch", "Kevlar", "Yellow"});
    fenetre = std::make_unique<TFormFabricSheet>(true);
    fenetre->f_vuePredefinie = report_test_app::VueLateraleFixe;
    fenetre->FormCreate();
    fenetre->AfficherVoile(voile);
    // The names are entered once the sail is shown. The RTF and workbook tests search the exports
    // for the sail and customer names given here.
    fenetre->EditSailName->setText("Mainsail X1");
    fenetre->EditCustomerName->setText("Blue Customer");
    fenetre->EditDesignerName->setText("Jo Designer");
    fenetre->Pages().SelectionnerTout(true);
    dialogues.clear();
  }
  void TearDown() override {
    // The window goes first, while the sail, its details and the configuration it was built on
    // still exist.
    fenetre.reset();
    if (voile) {
      voile->f_filename.clear();
      voile->f_ProprietesVoile->f_SailProductionDetails.reset();
      // Without this, the next SetUp would add Body and Patch a second time to the groups of the
      // shared sail.
      voile->ListeGroupeTissu()->vider();
    }
    DiscardTrimoraSoftware();
  }
  // Fills the window's document, then lays it out in pages. The rendering and both exports start
  // from such a layout, so the number of its pages is the reference for the RTF and PDF counts.
  t_reportLayout Preparer() {
    fenetre->PrepareReport();
    return LayoutReport(fenetre->DocumentRapport().Document());
  }
  std::string Chemin(const std::string& p_nom) const { return (fs::path(dossier.path()) / p_nom).string(); }

  // Members are destroyed in reverse order, so the folder outlives the window and the dialogs
  // declared after it.
  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  t_VoileSk* voile = nullptr;
  std::unique_ptr<TFormFabricSheet> fenetre;
};

TEST_F(RapportMisEnPage, FormulasAndConditionsAreComputedWhenTheSailIsShown) {
  const t_ListeElemSailProductionDetails& l = *voile->f_ProprietesVoile->f_SailProductionDetails;
  // Searching backwards from position 0 can only match at the start, so this is a "begins with 8"
  // test: it accepts "8" as well as "8.000".
  EXPECT_EQ(l.get_ElemSailProductionDetails(2)->f_value.rfind("8", 0), 0u) << l.get_ElemSailProductionDetails(2)->f_value;
  EXPECT_TRUE(l.get_ElemSailProductionDetails(3)->f_elemVisibleFromFormula);
  EXPECT_TRUE(dialogues.texts().empty());
}

// Every page rendered: no dark pixel outside the margins (one pixel of slack for the
// smoothing of edges that end on them).
TEST_F(RapportMisEnPage, EveryPageKeepsItsInkInsideTheMargins) {
  const t_reportLayout layout = Preparer();
  ASSERT_GE(layout.pages.size(), 5u);
  constexpr double kDpi = 100;
  // Pixels per millimetre: 100 / 25.4 is about 3.94. A 10 mm margin, for example, gives int(39.37)
  // - 1 = 38 as the left limit, and column 38 itself still counts as inside.
  const double f = kDpi / 25.4;
  bool detailsVus = false;
  for (size_t p = 0; p < layout.pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1) + " " + layout.pages[p].outlineTitle);
    for (const t_reportDrawOp& op : layout.pages[p].ops)
      detailsVus = detailsVus || op.text.find("Finishing instructions") != std::string::npos;
    // One byte per pixel lets the loop below index a scan line directly by x. Values run from 0
    // for black to 255 for white, and only those under 160 count as ink, so pale tints may cross
    // the margin.
    const QImage page = RenderReportPage(layout, p, kDpi).convertToFormat(QImage::Format_Grayscale8);
    const int gauche = int(layout.page.margin * f) - 1, haut = gauche;
    const int droite = int((layout.page.pageWidth - layout.page.margin) * f) + 1;
    const int bas = int((layout.page.pageHeight - layout.page.margin) * f) + 1;
    int dehors = 0;
    QPoint premier;
    for (int y = 0; y < page.height(); ++y) {
      const uchar* ligne = page.constScanLine(y);
      for (int x = 0; x < page.width(); ++x)
        if (ligne[x] < 160 && (x < gauche || x > droite || y < haut || y > bas)) {
          // The old count is tested, so only the first stray pixel is kept, the topmost one and
          // leftmost in its line, while the counting goes on.
          if (dehors++ == 0) premier = QPoint(x, y);
        }
    }
    EXPECT_EQ(dehors, 0) << "first at " << premier.x() << ", " << premier.y() << " (margin box " << gauche << ", "
                         << haut << " to " << droite << ", " << bas << ")";
  }
  // Guards the loop above against passing on a report from which the details are absent.
  EXPECT_TRUE(detailsVus) << "the production-details page is printed";
}

// Between \trowd and \row: one row's texts.
std::vector<std::string> RangeesRtf(const std::string& p_rtf) {
  std::vector<std::string> rangees;
  // The search resumes one character further on, or it would find the same row for ever. A row
  // without an end mark runs to the end of the text, since substr clamps the length.
  for (size_t debut = p_rtf.find("\\trowd"); debut != std::string::npos; debut = p_rtf.find("\\trowd", debut + 1))
    rangees.push_back(p_rtf.substr(debut, p_rtf.find("\\row\n", debut) - debut));
  return rangees;
}

TEST_F(RapportMisEnPage, TheRtfKeepsThePagesAndTheirLinesAsTableRows) {
  const t_reportLayout layout = Preparer();
  const std::string rtf = ReportRtfBytes(layout, "Report");
  size_t sauts = 0;
  // Breaks stand between pages, so five pages have four of them.
  for (size_t at = rtf.find("\\page\\par\n"); at != std::string::npos; at = rtf.find("\\page\\par\n", at + 1)) ++sauts;
  EXPECT_EQ(sauts, layout.pages.size() - 1);
  const std::vector<std::string> rangees = RangeesRtf(rtf);
  ASSERT_FALSE(rangees.empty());
  // A caption and its value, the page number and its count, a production-details title and
  // its value: each pair in one row, in two cells.
  auto memeRangee = [&rangees](const std::string& a, const std::string& b) {
    for (const std::string& r : rangees) {
      // If the first text is absent, j becomes npos as well and the row is passed over. The second
      // text is looked for only after the first, and a \cell between them shows that they sit in
      // different cells.
      const size_t i = r.find(a);
      const size_t j = i == std::string::npos ? i : r.find(b, i);
      if (j != std::string::npos && r.find("\\cell", i) < j) return true;
    }
    return false;
  };
  EXPECT_TRUE(memeRangee("Sail:", "Mainsail X1"));
  EXPECT_TRUE(memeRangee("Customer:", "Blue Customer"));
  // The closing brace ends the text run, so a longer title that starts with "Reefs" does not
  // match, and the space before the 2 rules out a value such as 12.
  EXPECT_TRUE(memeRangee("Reefs}", " 2}"));
  EXPECT_TRUE(memeRangee("Body cloth", "Dacron 8"));
  // The page number is the word processor's own field, in the footer's row.
  EXPECT_TRUE(memeRangee("\\fldinst PAGE}{\\fldrslt 1}}}\\cell", "/"));
  EXPECT_NE(rtf.find("{\\footer "), std::string::npos);
  EXPECT_NE(rtf.find("{\\header "), std::string::npos);

  // The checks on the RTF text have already run by now; only the conversion depends on these two
  // programs.
  if (QStandardPaths::findExecutable("soffice").isEmpty() || QStandardPaths::findExecutable("pdfinfo").isEmpty())
    GTEST_SKIP() << "soffice (libreoffice-writer-nogui) or pdfinfo (poppler-utils) is not installed: the page count "
                    "of the converted RTF is not checked";
  const std::string fichier = Chemin("report.rtf");
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // soffice opens it.
  std::ofstream(fichier, std::ios::binary) << rtf;
  int code = -1;
  // A profile inside the test's folder keeps the conversion apart from the user's own LibreOffice
  // settings and from an instance that is already running.
  const std::string sortie =
      Lancer("soffice", {QString("-env:UserInstallation=file://%1").arg(QString::fromStdString(Chemin("lo-profile"))),
                         "--headless", "--convert-to", "pdf", "--outdir", QString::fromStdString(dossier.path().string()),
                         QString::fromStdString(fichier)},
             &code);
  ASSERT_EQ(code, 0) << sortie;
  // The exit code alone does not show that a PDF was written.
  ASSERT_TRUE(fs::exists(Chemin("report.pdf"))) << sortie;
  const std::string info = Lancer("pdfinfo", {QString::fromStdString(Chemin("report.pdf"))});
  const size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  // "Pages:" is 6 characters long; stoul skips the blanks after it and stops at the first
  // character that is not a digit.
  EXPECT_EQ(std::stoul(info.substr(pages + 6)), layout.pages.size()) << info;
}

TEST_F(RapportMisEnPage, TheWorkbookHoldsNumbersAsNumbersAndTablesInColumns) {
  // A failed import reports a ModuleNotFoundError on the error output, which Lancer returns too,
  // so finding "Error" is enough to skip.
  if (!fs::exists("/usr/bin/python3") ||
      Lancer("/usr/bin/python3", {"-c", "import openpyxl"}).find("Error") != std::string::npos)
    GTEST_SKIP() << "python3 with openpyxl is not installed";
  const t_reportLayout layout = Preparer();
  const std::string fichier = Chemin("report.xlsx");
  std::ofstream(fichier, std::ios::binary) << ReportXlsxBytes(layout);
  // Each row as "column:type:value" cells separated by tabs.
  const char* script =
      "import sys, openpyxl\n"
      "ws = openpyxl.load_workbook(sys.argv[1])['Report']\n"
      "for row in ws.iter_rows():\n"
      "  cells = [f'{c.column}:{type(c.value).__name__}:{c.value}' for c in row if c.value is not None]\n"
      "  print('\\t'.join(cells))\n";
  int code = -1;
  // A row comes back as, for instance, "1:str:Reefs", a tab and "2:int:2". Empty cells are left
  // out, while the column number still tells where the others stand.
  const std::string sortie = Lancer("/usr/bin/python3", {"-c", script, QString::fromStdString(fichier)}, &code);
  ASSERT_EQ(code, 0) << sortie;
  std::vector<std::string> lignes;
  std::istringstream flux(sortie);
  for (std::string l; std::getline(flux, l);) lignes.push_back(l);
  // Gives the first row that contains the text, or an empty string, in which the searches below
  // find nothing and so fail.
  auto ligneAvec = [&lignes](const std::string& p_texte) -> std::string {
    for (const std::string& l : lignes)
      if (l.find(p_texte) != std::string::npos) return l;
    return {};
  };
  // A caption and its value in two columns of one row.
  const std::string sail = ligneAvec(":str:Sail:");
  EXPECT_NE(sail.find(":str:Mainsail X1"), std::string::npos) << sail;
  // The computed reef points and the reef count are numbers; their titles sit in the
  // column before them.
  const std::string reefs = ligneAvec(":str:Reefs");
  // A count stored as text would read ":str:2" and fail here.
  EXPECT_NE(reefs.find(":int:2"), std::string::npos) << reefs;
  const std::string points = ligneAvec(":str:Reef points");
  EXPECT_NE(points.find(":int:8"), std::string::npos) << points;
  // The body and the patch cloth: title, value, title, value in four columns.
  const std::string tissus = ligneAvec(":str:Body cloth");
  // The closing tab requires the whole cell to be "Dacron 8" and another cell to follow it in the
  // row.
  EXPECT_NE(tissus.find(":str:Dacron 8\t"), std::string::npos) << tissus;
  EXPECT_NE(tissus.find(":str:Patch cloth\t"), std::string::npos) << tissus;
  // No text holds a number: the page numbers are numbers too.
  for (const std::string& l : lignes) EXPECT_EQ(l.find(":str:8.000"), std::string::npos) << l;
}

}  // namespace report_layout_kept_test
