// The report as its readers get it, on the sample project's mainsail and on a richer one
// (long cloth names, production details with a formula and a condition, long notes and a
// long measurement line): every page keeps its ink inside the margins in the PDF a reader
// opens, and every text of the pages, rules values included, reads back from it whole.

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QString>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/hote_logiciel.h"
#include "files/UnitTrimoraViewerProject.h"
#include "production_details/production_details.h"
#include "report/production_details_evaluation.h"
#include "report/report_document.h"
#include "report/report_settings.h"
#include "report/production_details_fixture.h"
#include "report/report_test_app.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report_engine/report_devices.h"
#include "report_engine/report_engine.h"
#include "rig/bateau.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/production_details_link.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "support/project_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace report_readers_test {

namespace fs = std::filesystem;
using T = t_ProductionDetailDataType;

t_TrimoraViewerProject& Projet() {
  static std::unique_ptr<t_TrimoraViewerProject> projet = testsupport::ReadSampleProject();
  return *projet;
}

std::string Lancer(const QString& p_programme, const QStringList& p_arguments, int* pv_code = nullptr) {
  QProcess processus;
  processus.start(p_programme, p_arguments);
  processus.waitForFinished(180000);
  if (pv_code) *pv_code = processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
  return processus.readAllStandardOutput().toStdString();
}

bool Outils(std::initializer_list<const char*> p_outils) {
  for (const char* outil : p_outils)
    if (QStandardPaths::findExecutable(outil).isEmpty()) return false;
  return true;
}

// The words of a text, as a reader's search finds them.
std::set<std::string> Mots(const std::string& p_texte) {
  std::set<std::string> mots;
  std::istringstream flux(p_texte);
  for (std::string mot; flux >> mot;) mots.insert(mot);
  return mots;
}

std::string SansBlancs(const std::string& p_texte) { return std::regex_replace(p_texte, std::regex("\\s+"), ""); }

// The pages of pdftotext's text (form feeds between them).
std::vector<std::string> PagesTexte(const std::string& p_texte) {
  std::vector<std::string> pages;
  std::string page;
  for (const char c : p_texte) {
    if (c == '\f') {
      pages.push_back(page);
      page.clear();
    } else {
      page += c;
    }
  }
  if (!page.empty() && page.find_first_not_of(" \n") != std::string::npos) pages.push_back(page);
  return pages;
}

using production_details_fixture::Ajouter;

t_ProductionDetailsPtr DetailsRiches() {
  t_ProductionDetailsPtr l = NewProductionDetails();
  l->f_ident = "Offshore main";
  Ajouter(*l, T::CategoryTitle, "Reefing", "cat");
  Ajouter(*l, T::Numeric, "Reefs", "REEFS", "3");
  Ajouter(*l, T::Numeric, "Reef points", "POINTS", "0").f_valueFormula = "[PDT:REEFS]*4";
  Ajouter(*l, T::Text, "Reef rings", "RINGS", "Stainless, pressed").f_conditionFormula = "[PDT:REEFS]>0";
  Ajouter(*l, T::Text, "Finishing instructions", "FIN",
          "Hand-sewn rings at head, tack and clew, leather chafe patches on every reef point, webbing at the batten "
          "pockets, a tell-tale window at mid chord and a sail number on both sides in the customer's colours");
  Ajouter(*l, T::CategoryTitle, "Cloths", "cat2");
  Ajouter(*l, T::Text, "Body cloth", "BODY", "Polyester Woven 340 (White)");
  Ajouter(*l, T::Text, "Head cloth", "HEAD", "Laminate Taffeta Carbon 12 (Black)").SetOption_MemeLigne(true);
  Ajouter(*l, T::Note, "Note", "NOTE", "Check the luff tape against the mast track before cutting the first panel");
  return l;
}

// The measurement line a rules file gives: one long line of values, [SMW] last.
std::vector<std::string> LigneMesures() {
  return {"Luff = 12.345 m", "Leech = 13.021 m", "Foot = 4.512 m", "Twice = 24.690 m", "[Luff geodesic] = 12.402 m",
          "[Leech geodesic] = 13.110 m", "HeadFwd = 0.120 m", "HeadAft = 0.135 m", "[SMW] = 3.707 m"};
}

class RapportLecteurs : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    report_test_app::Ensure();
    RegisterProductionDetailsEvaluation();
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    t_configRecord& c = TrimoraSoftware->Config();
    c.confWindows.confFormFabricSheet.width = -1;
    c.FabrikSheet.FabrikSheetConfigEnCours = -1;
    c.Misc.PrintoutDrawingScale = 1;
    voile = Projet().f_bateaux->get_bateau(0)->liste_voiles().get_voileSk(0);
    ASSERT_NE(voile, nullptr);
    HoteLogiciel().f_OnGetCurrentVoileSk = [this] { return voile; };
    voile->f_filename = (fs::path(dossier.path()) / "MAIN.trd").string();
    riche = GetParam();
    if (riche) {
      detailsAvant = std::move(voile->f_ProprietesVoile->f_SailProductionDetails);
      voile->f_ProprietesVoile->f_SailProductionDetails = DetailsRiches();
      // The sail's cloth groups get long fabric names with their colours.
      t_listeGroupTissu& groupes = *voile->ListeGroupeTissu();
      for (int32_t i = 0; i < groupes.Count(); ++i) {
        t_groupTissu g = groupes.get_GroupTissu(i);
        groupesAvant.push_back(g);
        g.tissu = i % 2 == 0 ? "Polyester Woven 340" : "Laminate Taffeta Carbon 12";
        g.nomCouleur = i % 2 == 0 ? "White" : "Black";
        groupes.set_GroupTissu(i, g);
      }
    }
    fenetre = std::make_unique<TFormFabricSheet>(false);
    fenetre->f_vuePredefinie = report_test_app::VueLateraleFixe;
    fenetre->f_lignesMesuresDefaut = [](t_VoileSk*) { return LigneMesures(); };
    fenetre->f_poidsSurfacique = [](const std::string&, const std::string&) { return std::string("340"); };
    fenetre->FormCreate();
    fenetre->AfficherVoile(voile);
    fenetre->EditSailName->setText("Mainsail X1");
    fenetre->EditCustomerName->setText(riche ? "Northern Offshore Sailing Association of the Western Isles" : "Blue");
    fenetre->EditEndUserName->setText(riche ? "Crew of the yacht Long Name Of A Boat" : "");
    fenetre->EditDesignerName->setText("Jo Designer");
    if (riche)
      fenetre->MemoMeasurementCheckListNotes->setPlainText(
          "Sew the leech line channel with a double row of stitches all along the leech, and check the batten "
          "pocket lengths against the battens delivered with the boat before the final finishing of the sail.");
    fenetre->Pages().SelectionnerTout(true);
    dialogues.clear();
  }
  void TearDown() override {
    fenetre.reset();
    if (voile) {
      voile->f_filename.clear();
      if (riche) {
        voile->f_ProprietesVoile->f_SailProductionDetails = std::move(detailsAvant);
        for (size_t i = 0; i < groupesAvant.size(); ++i) voile->ListeGroupeTissu()->set_GroupTissu(int32_t(i), groupesAvant[i]);
      }
    }
    HoteLogiciel().f_OnGetCurrentVoileSk = nullptr;
    DiscardTrimoraSoftware();
  }
  t_reportLayout Preparer() {
    EXPECT_TRUE(fenetre->PrepareReport());
    return LayoutReport(fenetre->DocumentRapport().Document());
  }
  std::string Chemin(const std::string& p_nom) const { return (fs::path(dossier.path()) / p_nom).string(); }

  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  t_VoileSk* voile = nullptr;
  bool riche = false;
  t_ProductionDetailsPtr detailsAvant;
  std::vector<t_groupTissu> groupesAvant;
  std::unique_ptr<TFormFabricSheet> fenetre;
};

// Every page of the exported PDF, rendered by the reader's own renderer: no dark pixel
// outside the margins (one pixel of slack for the smoothing of edges that end on them);
// every text of the pages in the reader's text, word for word, and the rules line whole.
TEST_P(RapportLecteurs, EveryPageKeepsItsTextsWholeInsideTheMarginsOfThePdf) {
  if (!Outils({"pdftotext", "pdftoppm"})) GTEST_SKIP() << "poppler-utils are not installed";
  const t_reportLayout layout = Preparer();
  ASSERT_EQ(layout.pages.size(), 7u);
  const std::string pdf = Chemin("report.pdf");
  ASSERT_TRUE(WriteReportPdf(layout, pdf));
  const std::vector<std::string> textes = PagesTexte(Lancer("pdftotext", {QString::fromStdString(pdf), "-"}));
  ASSERT_EQ(textes.size(), layout.pages.size());
  constexpr int kDpi = 60;
  int code = -1;
  Lancer("pdftoppm", {"-r", QString::number(kDpi), "-gray", QString::fromStdString(pdf), QString::fromStdString(Chemin("p"))},
         &code);
  ASSERT_EQ(code, 0);
  const double f = kDpi / 25.4;
  for (size_t p = 0; p < layout.pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    QImage page;
    for (const auto& e : fs::directory_iterator(dossier.path()))
      if (e.path().filename().string().rfind("p-", 0) == 0 &&
          std::stoi(e.path().stem().string().substr(e.path().stem().string().rfind('-') + 1)) == int(p + 1))
        page.load(QString::fromStdString(e.path().string()));
    ASSERT_FALSE(page.isNull());
    page = page.convertToFormat(QImage::Format_Grayscale8);
    const int gauche = int(layout.page.margin * f) - 1, haut = gauche;
    const int droite = int((layout.page.pageWidth - layout.page.margin) * f) + 1;
    const int bas = int((layout.page.pageHeight - layout.page.margin) * f) + 1;
    int dehors = 0;
    QPoint premier;
    for (int y = 0; y < page.height(); ++y) {
      const uchar* ligne = page.constScanLine(y);
      for (int x = 0; x < page.width(); ++x)
        if (ligne[x] < 160 && (x < gauche || x > droite || y < haut || y > bas) && dehors++ == 0) premier = QPoint(x, y);
    }
    EXPECT_EQ(dehors, 0) << "first at " << premier.x() << ", " << premier.y();
    // Each word a reader's search finds; a page number and its count may read as one.
    const std::set<std::string> lus = Mots(textes[p]);
    const std::string compact = SansBlancs(textes[p]);
    for (const t_reportDrawOp& op : layout.pages[p].ops) {
      // A rule drawn with characters ends at its box by design.
      if (op.kind != t_reportDrawOp::t_kind::Text || op.clipToWidth) continue;
      for (const std::string& mot : Mots(op.text)) {
        EXPECT_TRUE(lus.count(mot) || compact.find(mot) != std::string::npos) << mot << " of \"" << op.text << "\"";
      }
    }
  }
  const std::string tout = Lancer("pdftotext", {QString::fromStdString(pdf), "-"});
  for (const std::string& mesure : LigneMesures()) EXPECT_NE(tout.find(mesure), std::string::npos) << mesure;
  if (riche) {
    // The materials table names each cloth whole, in one cell of its row.
    std::set<std::string> noms;
    for (const t_reportPage& page : layout.pages)
      for (const t_reportDrawOp& op : page.ops)
        if (op.field == "JITPipelineMaterialsMatName") noms.insert(op.text);
    EXPECT_TRUE(noms.count("Polyester Woven 340 (White)"));
    EXPECT_TRUE(noms.count("Laminate Taffeta Carbon 12 (Black)"));
  }
}

// The RTF through a word processor (LibreOffice, converted to PDF): as many pages as the
// report, and on each page the texts the report's own PDF shows there, words whole, the
// header and footer included. One conversion is slow: the rich report only.
TEST_P(RapportLecteurs, TheRtfReadsPageByPageAsThePdf) {
  if (!riche) return;
  if (!Outils({"soffice", "pdftotext"})) GTEST_SKIP() << "soffice (libreoffice-writer-nogui) or poppler-utils missing";
  const t_reportLayout layout = Preparer();
  const std::string pdf = Chemin("report.pdf"), rtf = Chemin("lu.rtf");
  ASSERT_TRUE(WriteReportPdf(layout, pdf));
  WriteReportFiles(layout, t_reportDeviceType::RTF, rtf, {}, 150);
  int code = -1;
  const fs::path sortie = fs::path(dossier.path()) / "lo";
  Lancer("soffice", {QString("-env:UserInstallation=file://%1").arg(QString::fromStdString(Chemin("lo-profile"))),
                     "--headless", "--convert-to", "pdf", "--outdir", QString::fromStdString(sortie.string()),
                     QString::fromStdString(rtf)},
         &code);
  ASSERT_EQ(code, 0);
  ASSERT_TRUE(fs::exists(sortie / "lu.pdf"));
  const std::vector<std::string> nos = PagesTexte(Lancer("pdftotext", {QString::fromStdString(pdf), "-"}));
  const std::vector<std::string> lus = PagesTexte(Lancer("pdftotext", {QString::fromStdString((sortie / "lu.pdf").string()), "-"}));
  ASSERT_EQ(lus.size(), layout.pages.size());
  ASSERT_EQ(nos.size(), layout.pages.size());
  for (size_t p = 0; p < layout.pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const std::set<std::string> motsLus = Mots(lus[p]), motsNotres = Mots(nos[p]);
    const std::string compactLu = SansBlancs(lus[p]), compactNotre = SansBlancs(nos[p]);
    // Every text of the page, whole.
    for (const t_reportDrawOp& op : layout.pages[p].ops) {
      if (op.kind != t_reportDrawOp::t_kind::Text || op.clipToWidth) continue;
      for (const std::string& mot : Mots(op.text)) {
        EXPECT_TRUE(motsLus.count(mot) || compactLu.find(mot) != std::string::npos) << mot << " of \"" << op.text << "\"";
      }
    }
    // Nothing the PDF does not show: no word cut in two.
    for (const std::string& mot : motsLus) {
      EXPECT_TRUE(motsNotres.count(mot) || compactNotre.find(mot) != std::string::npos) << mot;
    }
  }
}

// The workbook through openpyxl: each field in its one column on every page, numbers as
// numbers with their unit in the number format, texts as texts, no blank cell.
TEST_P(RapportLecteurs, TheWorkbookKeepsEachFieldInItsColumnWithItsType) {
  if (!fs::exists("/usr/bin/python3") ||
      Lancer("/usr/bin/python3", {"-c", "import openpyxl; print('ok')"}).find("ok") == std::string::npos)
    GTEST_SKIP() << "python3 with openpyxl is not installed";
  const t_reportLayout layout = Preparer();
  const std::string classeur = Chemin("report.xlsx");
  WriteReportFiles(layout, t_reportDeviceType::XLSReport, classeur, {}, 150);
  // Each cell as "column<TAB>type<TAB>number format<TAB>value" on its own line.
  const char* script =
      "import sys, openpyxl\n"
      "ws = openpyxl.load_workbook(sys.argv[1])['Report']\n"
      "for row in ws.iter_rows():\n"
      "  for c in row:\n"
      "    if c.value is not None:\n"
      "      v = str(c.value).replace('\\n', ' ')\n"
      "      print(f'{c.column_letter}\\t{type(c.value).__name__}\\t{c.number_format}\\t{v}')\n";
  int code = -1;
  const std::string sortie = Lancer("/usr/bin/python3", {"-c", script, QString::fromStdString(classeur)}, &code);
  ASSERT_EQ(code, 0) << sortie;
  struct t_cellule {
    std::string colonne, type, format, valeur;
  };
  std::vector<t_cellule> cellules;
  std::istringstream flux(sortie);
  for (std::string l; std::getline(flux, l);) {
    std::istringstream champs(l);
    t_cellule c;
    std::getline(champs, c.colonne, '\t');
    std::getline(champs, c.type, '\t');
    std::getline(champs, c.format, '\t');
    std::getline(champs, c.valeur);
    EXPECT_FALSE(SansBlancs(c.valeur).empty()) << l;
    cellules.push_back(c);
  }
  // Where each field of the layout printed, by its text: the column and type of its cell.
  struct t_attendu {
    const char* champ;
    const char* type;    // "float", "int" or "str"
    const char* unite;   // in the number format of a number
  };
  const t_attendu attendus[] = {
      {"ppLabelSailValue", "str", ""},          {"ppLabelFilenameValue", "str", ""},
      {"ppLabelMaterialArea", "float", "m²"},   {"ppLabelMouldArea", "float", "m²"},
      {"ppLabelAngleClewValue", "float", "°"},  {"ppLabelRLuff1", "float", "mm"},
      {"JITPipelineMaterialsArea", "float", ""}, {"JITPipelineMaterialsPanels", "str", ""},
      {"JITPipelineMaterialsMatName", "str", ""},
  };
  for (const t_attendu& a : attendus) {
    SCOPED_TRACE(a.champ);
    std::set<std::string> colonnes;
    size_t vus = 0;
    for (const t_reportPage& page : layout.pages)
      for (const t_reportDrawOp& op : page.ops) {
        if (op.field != a.champ || SansBlancs(op.text).empty()) continue;
        // Its cell: the first of that text not yet matched.
        const std::string texte = std::regex_replace(op.text, std::regex("\\s+"), " ");
        for (t_cellule& c : cellules) {
          if (c.colonne.empty()) continue;
          const bool memeTexte = c.valeur == texte;
          std::smatch nombre;
          const bool memeNombre = c.type != "str" && std::regex_match(texte, nombre, std::regex("(-?[0-9.]+) ?[^0-9 ]*")) &&
                                  std::fabs(QString::fromStdString(c.valeur).toDouble() -
                                            QString::fromStdString(nombre[1].str()).toDouble()) < 1e-9;
          if (!memeTexte && !memeNombre) continue;
          EXPECT_EQ(c.type, a.type) << c.valeur;
          if (std::string(a.unite).size()) {
            EXPECT_NE(c.format.find(a.unite), std::string::npos) << c.format;
          }
          colonnes.insert(c.colonne);
          c.colonne.clear();  // matched
          ++vus;
          break;
        }
      }
    EXPECT_GT(vus, 0u);
    EXPECT_EQ(colonnes.size(), 1u) << "one column for the field";
  }
}

INSTANTIATE_TEST_SUITE_P(SampleAndRich, RapportLecteurs, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p_info) { return p_info.param ? "Rich" : "Sample"; });

}  // namespace report_readers_test
