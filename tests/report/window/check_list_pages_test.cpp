/*
 * Checks the measurement and designer check list pages, first by filling t_fichesControle directly
 * and then through the report window. Rows and text structures go into the pages, ChainerPages
 * picks the pages to print, and LayoutReport turns the document into draw operations whose texts
 * are compared in drawing order. One test goes further, writing a PDF and reading it back with
 * outside programs. The rows and texts are filled in before the document is laid out.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "report/check_list_pages.h"
#include "report/report_document.h"
#include "report/report_settings.h"
#include "report/report_test_app.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report_engine/report_engine.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/couture_proprietes.h"
#include "support/scripted_dialogs.h"

namespace check_list_pages_test {

// Runs at the start of each test, because Qt needs its application object before fonts or widgets
// are used.
void Application() {
  report_test_app::Ensure();
}

// The texts of the laid-out pages in drawing order.
std::vector<std::string> Textes(const t_reportLayout& p_layout) {
  std::vector<std::string> textes;
  for (const t_reportPage& page : p_layout.pages)
    for (const t_reportDrawOp& op : page.ops)
      if (op.kind == t_reportDrawOp::t_kind::Text) textes.push_back(op.text);
  return textes;
}

// Each expected text found after the one before it.
::testing::AssertionResult DansLOrdre(const std::vector<std::string>& p_textes, const std::vector<std::string>& p_attendus) {
  // Other texts may stand between the expected ones. The position moves past each hit, so a text
  // listed twice, such as "Reef", needs two separate occurrences.
  size_t at = 0;
  for (const std::string& a : p_attendus) {
    size_t i = at;
    while (i < p_textes.size() && p_textes[i] != a) ++i;
    if (i == p_textes.size()) return ::testing::AssertionFailure() << "\"" << a << "\" missing or out of order";
    at = i + 1;
  }
  return ::testing::AssertionSuccess();
}

bool Present(const std::vector<std::string>& p_textes, const std::string& p_texte) {
  return std::find(p_textes.begin(), p_textes.end(), p_texte) != p_textes.end();
}

// The captions are in print order, and the PDF test inserts table texts by position, so adding or
// moving a caption here shifts that insertion too.
const std::vector<std::string> kLegendesMesures = {
    "Measurement Check List", "Measurement rules", "Angles", "Roach", "Reef, Battens, Shape stripes",
    "Area & Weight", "Materials", "Seam width", "Sail outline finishings", "Notes"};

struct t_fiches {
  // Declared before fiches, which is built on it; members are initialised in this order.
  t_documentRapport document;
  t_fichesControle fiches{document};

  // A mainsail's measurement page: two reefs, a batten, a shape stripe, two materials.
  void Remplir() {
    t_infoLatte r;
    r.PosGuindant = 1.1f;
    r.PosChuteGlob = 1.3f;
    r.longueur = 2.5f;
    r.largeur = 0.05f;
    t_liste_infosLatte ris, lattes, bandes;
    ris.set_InfoLatte(0, r);
    // The same record is reused, so the second reef, the batten and the stripe keep the length 2.5
    // unless a line changes a field. Only the stripe gets a second length, hence "2.500 + 0.300".
    r.PosGuindant = 2.2f;
    ris.set_InfoLatte(1, r);
    r.largeur = -1;
    lattes.set_InfoLatte(0, r);
    r.longueur2 = 0.3f;
    bandes.set_InfoLatte(0, r);
    RemplirLignesLattesRis(fiches.lignesLattes, &ris, &lattes, &bandes);
    fiches.lignesMatieres = {{"[1]", "Dacron (White)", "12.000", "1-5", "3.00"}, {"[2]", "Laminate", "4.000", "6 7", "???"}};
    // Equal widths share one record: Z1 and Z2, 3 m each at 0.02, become "Zones: Z1...Z2; TOTAL:
    // 6.0m" under 20.0 mm. The third entry has its own width and is labelled as a zone-seam, which
    // makes two records in all.
    fiches.recouvrements.Ajouter("Z1", false, 3, 0.02);
    fiches.recouvrements.Ajouter("Z2", false, 3, 0.02);
    fiches.recouvrements.Ajouter("1", true, 4, 0.03);
    t_textesFicheMesures t;
    t.angles.clew = "90.00 °";
    t.angles.etiquetteTete1 = "Head :";
    t.notes = "Check the battens\nSecond line";
    t.surfacesRisees = "No reef";
    t.poids.avertissementResine = true;
    fiches.RemplirMesures(t);
  }
};

TEST(CheckListPages, RegionsPrintInOrderWithTheirTables) {
  Application();
  t_fiches f;
  f.Remplir();
  f.document.ChainerPages({2}, nullptr);
  // Two reefs, one batten and one stripe share this table, which gives four records.
  EXPECT_EQ(f.fiches.NombreEnregistrements("JITPipelineReefs"), 4);
  EXPECT_EQ(f.fiches.NombreEnregistrements("JITPipelineMaterials"), 2);
  EXPECT_EQ(f.fiches.NombreEnregistrements("JITPipelineSeamWidth"), 2);
  EXPECT_EQ(f.fiches.ValeurChamp("JITPipelineReefsRef", 0), "Reef");
  EXPECT_EQ(f.fiches.ValeurChamp("JITPipelineMaterialsWeight", 1), "???");
  EXPECT_EQ(f.fiches.ValeurChamp("JITPipelineSeamWidthZone", 1), "Zone-seams: 1; TOTAL: 4.0m");
  // An unknown field name gives an empty text, not a failure.
  EXPECT_EQ(f.fiches.ValeurChamp("JITPipelineUnknown", 0), "");
  const std::vector<std::string> textes = Textes(LayoutReport(f.document.Document()));
  EXPECT_TRUE(DansLOrdre(textes, kLegendesMesures));
  // Rows from record 0, each once, in row order.
  EXPECT_TRUE(DansLOrdre(textes, {"Luff (m)  (ref: tack)", "Reef", "1.100", "2.500", "0.050", "Reef", "2.200", "Batten",
                                  "Shape Stripe", "2.500 + 0.300"}));
  EXPECT_TRUE(DansLOrdre(textes, {"Material's ID", "Area (m²)", "Mass (kg)", "[1]", "Dacron (White)", "[2]", "???"}));
  EXPECT_TRUE(DansLOrdre(textes, {"Seam width (mm)", "20.0", "Zones: Z1...Z2; TOTAL: 6.0m", "30.0"}));
  EXPECT_TRUE(Present(textes, "No measurement rules defined."));
  EXPECT_TRUE(Present(textes, "(Warning, no resin info.)"));
  EXPECT_TRUE(Present(textes, "Check the battens\nSecond line"));
  // The designer page is not chained.
  EXPECT_FALSE(Present(textes, "Designer Check List"));
}

TEST(CheckListPages, NoReefBattenOrStripeHidesTheTableButNotItsRegion) {
  Application();
  t_fiches f;
  // No rows and no texts are given. The table and the resin warning disappear, yet all ten
  // captions must still print.
  f.fiches.RemplirMesures({});
  f.document.ChainerPages({2}, nullptr);
  EXPECT_FALSE(f.fiches.SousRapport("ppSRReefs")->visible);
  EXPECT_FALSE(f.fiches.Etiquette("ppLabelTotalWeightWithoutResin")->visible);
  const std::vector<std::string> textes = Textes(LayoutReport(f.document.Document()));
  EXPECT_TRUE(DansLOrdre(textes, kLegendesMesures));
  EXPECT_FALSE(Present(textes, "Luff (m)  (ref: tack)"));
  EXPECT_FALSE(Present(textes, "(Warning, no resin info.)"));
}

TEST(CheckListPages, DesignerPageHoldsItsFiveRegions) {
  Application();
  t_fiches f;
  f.fiches.lignesContour = {LigneContour("Luff Roach", {}, f.fiches.format)};
  f.fiches.lignesProfils = {{"Head (100.0%)", "1", "2", "3", "4", "5", "6", "7", "8"}};
  t_sourceLuffRoach s;
  f.fiches.lignesLuffRoach = LignesLuffRoach(s, f.fiches.format);
  t_textesFicheDesigner t;
  t.uniteVa = "(m)";
  t.titreLuffRoach = "2D miter curve & virtual broadseams";
  f.fiches.RemplirDesigner(t);
  f.document.ChainerPages({3}, nullptr);
  // The source is left at its defaults and still gives seven rows, which fits steps of 12.5 from
  // 87.50 % down to 12.50 %.
  EXPECT_EQ(f.fiches.NombreEnregistrements("JITPipelineLuffRoach"), 7);
  const std::vector<std::string> textes = Textes(LayoutReport(f.document.Document()));
  EXPECT_TRUE(DansLOrdre(textes, {"Designer Check List", "Measurement rules", "No measurement rules defined.", "Angles",
                                  "Outline", "(m)", "Luff Roach", "Profiles", "Head (100.0%)",
                                  "2D miter curve & virtual broadseams", "87.50 %", "12.50 %"}));
}

// Only standard output is returned. A program that crashes gives the code -1, so it cannot pass
// for the success value 0; with a null pv_code the exit code is dropped.
std::string Lancer(const QString& p_programme, const QStringList& p_arguments, int* pv_code = nullptr) {
  QProcess process;
  process.start(p_programme, p_arguments);
  process.waitForFinished(60000);
  if (pv_code) *pv_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return process.readAllStandardOutput().toStdString();
}

TEST(CheckListPages, MeasurementPagePdfIsReadByTheRealReaders) {
  Application();
  // The tools are looked for before the folder is created, so a skipped test leaves nothing
  // behind.
  for (const char* outil : {"qpdf", "pdftotext"})
    if (QStandardPaths::findExecutable(outil).isEmpty()) GTEST_SKIP() << outil << " is not installed";
  // mkdtemp writes the final name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char modele[] = "/tmp/check_list_pagesXXXXXX";
  ASSERT_TRUE(mkdtemp(modele));
  const std::filesystem::path dossier = modele;
  const QString pdf = QString::fromStdString((dossier / "m.pdf").string());
  t_fiches f;
  f.Remplir();
  f.document.ChainerPages({2}, nullptr);
  ASSERT_TRUE(WriteReportPdf(LayoutReport(f.document.Document()), pdf.toStdString()));
  int code = -1;
  // qpdf exits with 0 only when its check reports neither errors nor warnings.
  Lancer("qpdf", {"--check", pdf}, &code);
  EXPECT_EQ(code, 0);
  std::string texte = Lancer("pdftotext", {pdf, "-"});
  // The text shaper draws "fi", "fl" and "ff" as ligatures; read them back as letters.
  for (const auto& [ligature, lettres] : {std::pair<std::string, std::string>{"\uFB01", "fi"}, {"\uFB02", "fl"}, {"\uFB00", "ff"}})
    for (size_t p = texte.find(ligature); p != std::string::npos; p = texte.find(ligature, p))
      texte.replace(p, ligature.size(), lettres);
  size_t at = 0;
  std::vector<std::string> attendus = kLegendesMesures;
  // The reef caption is the fifth one, so its table texts go in at position 5, just before "Area &
  // Weight".
  attendus.insert(attendus.begin() + 5, {"Reef", "1.100", "2.500", "2.200", "Shape Stripe", "2.500 + 0.300"});
  for (const std::string& a : attendus) {
    const size_t trouve = texte.find(a, at);
    EXPECT_NE(trouve, std::string::npos) << a << "\n" << texte;
    // The search resumes after the whole match, so the "Reef" inside the caption cannot stand in
    // for the table's. On a miss the position stays, and the later texts are still looked for.
    if (trouve != std::string::npos) at = trouve + a.size();
  }
  std::filesystem::remove_all(dossier);
}

// ---- Through the report window

class FenetreFiches : public ::testing::Test {
 protected:
  // The global software object is replaced and its configuration set before the window is created,
  // so the window starts without settings from an earlier test.
  void SetUp() override {
    Application();
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    t_configRecord& c = TrimoraSoftware->Config();
    c.confWindows.confFormFabricSheet.width = -1;
    c.FabrikSheet.FabrikSheetConfigEnCours = -1;
    voile.f_identificateur = "MAIN-01";
    voile.f_ProprietesVoile = std::make_unique<t_proprietesVoile>();
    voile.f_ProprietesVoile->f_commentaireDesign = "  Light air sail  ";
    fenetre = std::make_unique<TFormFabricSheet>(false);
    fenetre->FormCreate();
  }
  void TearDown() override {
    // The window goes first, while the software object it was created under and the sail it was
    // shown still exist.
    fenetre.reset();
    DiscardTrimoraSoftware();
  }
  std::vector<std::string> Preparer() {
    // Everything is deselected before the one page is chosen, so the result does not depend on the
    // initial selection. PrepareReport works from that selection and must run before the layout.
    t_GestionPagesReport& pages = fenetre->Pages();
    pages.SelectionnerTout(false);
    pages.SetSelectionDeTitre(kPageMeasurementCheckList, true);
    fenetre->PrepareReport();
    return Textes(LayoutReport(fenetre->DocumentRapport().Document()));
  }

  testsupport::ScriptedDialogs dialogues;
  t_VoileSk voile;
  std::unique_ptr<TFormFabricSheet> fenetre;
};

TEST_F(FenetreFiches, ASailWithoutPlansGivesEmptyRegionsAndItsNotes) {
  fenetre->AfficherVoile(&voile);
  // Drops whatever showing the sail recorded, so the later check for no dialogs covers the
  // preparation alone, including the "abc" typed as a minimum length.
  dialogues.clear();
  fenetre->MemoMeasurementCheckListNotes->setPlainText("Notes of the loft");
  fenetre->CheckBoxInsertSailCommentsBeforeNotes->setChecked(true);
  fenetre->EditHeadMinLength->setText("abc");
  const std::vector<std::string> textes = Preparer();
  EXPECT_TRUE(DansLOrdre(textes, kLegendesMesures));
  EXPECT_TRUE(dialogues.texts().empty());
  // The sail's comment loses its outer blanks and goes ahead of the notes, joined by a line break
  // into one text.
  EXPECT_TRUE(Present(textes, "Light air sail\nNotes of the loft"));
  EXPECT_TRUE(Present(textes, "No reef"));
  EXPECT_TRUE(Present(textes, "Head :"));
  EXPECT_TRUE(Present(textes, "None"));
  EXPECT_FALSE(fenetre->FichesControle().SousRapport("ppSRReefs")->visible);
  EXPECT_EQ(fenetre->FichesControle().NombreEnregistrements("JITPipelineSeamWidth"), 0);
  // Both check lists are filled at every preparation, the designer page too.
  EXPECT_EQ(fenetre->FichesControle().NombreEnregistrements("JITPipelineLuffRoach"), 7);

  // Present compares whole texts, so this fails if the sail's comment is still joined to the notes
  // after the second preparation.
  fenetre->CheckBoxInsertSailCommentsBeforeNotes->setChecked(false);
  EXPECT_TRUE(Present(Preparer(), "Notes of the loft"));
}

}  // namespace check_list_pages_test
