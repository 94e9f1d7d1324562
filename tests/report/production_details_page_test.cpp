/*
 * Tests how a list of production details becomes printed output, first as a table and then as a
 * page. The table tests build a t_liste, lay it out through Table with a fixed text measure, and
 * check line breaks, column texts, widths and picture sizes without starting the application. The
 * last test takes the same kind of list through the page, the document chain and the report layout
 * to a PDF, which external tools then read back. Column widths in the expectations come from
 * Mesure, at 10 pixels a character, while picture sizes use the 8 passed to Construire.
 */
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "report_test_app.h"
#include "platform/image_decode.h"
#include "production_details/production_details.h"
#include "report_engine/report_engine.h"
#include "report/production_details_page.h"
#include "report/report_document.h"

namespace production_details_page_test {

void Application() {
  report_test_app::Ensure();
}

using T = t_ProductionDetailDataType;

// Items in a few lines: type, title, value, options.
struct t_liste {
  t_ListeElemSailProductionDetails liste;
  t_ElemSailProductionDetails& Ajouter(T p_type, const std::string& p_titre, const std::string& p_valeur,
                                       bool p_memeLigne = false) {
    auto e = std::make_unique<t_ElemSailProductionDetails>();
    e->f_datatype = p_type;
    e->f_title = p_titre;
    e->f_value = p_valeur;
    e->SetOption_MemeLigne(p_memeLigne);
    // The reference is taken before the move; moving the unique_ptr leaves the item where it is,
    // so callers can go on setting options, formulas or pictures through it.
    t_ElemSailProductionDetails& r = *e;
    liste.ajouter(std::move(e));
    return r;
  }
};

// Every text 10 pixels a character: widths are easy to read.
double Mesure(const std::string& p_texte, bool) { return 10.0 * double(p_texte.size()); }

t_tableDetailsProduction Table(const t_liste& p_l) {
  t_tableDetailsProduction t;
  // The 8 is the pixel size of one character for picture dimensions; it plays no part in the text
  // widths, which come from Mesure.
  t.Construire(&p_l.liste, Mesure, 8);
  return t;
}

TEST(ProductionDetailsTable, MemeLigneItemsShareALineAndTheLastCellTakesTheRest) {
  t_liste l;
  l.Ajouter(T::Text, "A", "va");
  l.Ajouter(T::Text, "B", "vb", true);
  l.Ajouter(T::Text, "C", "vcc");
  const t_tableDetailsProduction t = Table(l);
  ASSERT_EQ(t.NbLignes(), 2);
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemTitle0", 0), "A");
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemTitle1", 0), "B");
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemValue1", 0), "vb");
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemTitle0", 1), "C");
  // A column number beyond the line's cells reads as an empty text instead of failing.
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemTitle5", 1), "");
  // A's value counts for the block (B follows on its line), C's does not.
  EXPECT_EQ(t.Largeurs(0)[1], 40);  // "va  "
  EXPECT_EQ(t.Largeurs(0)[0], 30);  // "A  " and "C  "
  // Quantities are numbered three to a column: title, value, picture. Quantity 1 is thus the value
  // of column 0 and quantity 4 the value of column 1. The line comes first in this call, whereas
  // Image takes the column first.
  EXPECT_EQ(t.LargeurQuantite(1, 1), 600);
  EXPECT_EQ(t.LargeurQuantite(0, 1), 40);
  EXPECT_EQ(t.LargeurQuantite(0, 4), 600);  // B's value: nothing after it
  // Column 1's title after A's title, value and picture quantities with their gaps.
  EXPECT_DOUBLE_EQ(t.GaucheQuantite(0, 3, 2), 30 + 2 + 40 + 2 + 0 + 4);
}

// A line holds five columns, 0 to 4. T5 asks to stay on the line but is the sixth item, so it goes
// to column 0 of the next one.
TEST(ProductionDetailsTable, ASixthItemStartsANewLine) {
  t_liste l;
  l.Ajouter(T::Text, "T0", "0");
  for (int i = 1; i <= 5; ++i) l.Ajouter(T::Text, "T" + std::to_string(i), std::to_string(i), true);
  const t_tableDetailsProduction t = Table(l);
  ASSERT_EQ(t.NbLignes(), 2);
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemTitle4", 0), "T4");
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemTitle0", 1), "T5");
}

TEST(ProductionDetailsTable, HiddenItemsAreSkippedAndForceANewLine) {
  t_liste l;
  l.Ajouter(T::Text, "A", "1");
  // This item has no same-line flag, so although it is not shown it still ends A's line.
  l.Ajouter(T::Text, "Hidden", "2").SetOption_Hidden(true);
  l.Ajouter(T::Text, "B", "3", true);
  l.Ajouter(T::Text, "NotByCondition", "4", true).f_elemVisibleFromFormula = false;
  l.Ajouter(T::Text, "C", "5", true);
  // This one breaks the line too, but the item after it is also skipped, so no empty third line
  // appears.
  l.Ajouter(T::Text, "FromTemplate", "6").SetOption_HiddenFromTemplate(true);
  l.Ajouter(T::Text, "NotPrinted", "7", true).SetOption_NotPrintedFromTemplate(true);
  const t_tableDetailsProduction t = Table(l);
  ASSERT_EQ(t.NbLignes(), 2);
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemTitle0", 0), "A");
  // B has MemeLigne but the hidden item before it broke the line; a hidden MemeLigne item does not.
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemTitle0", 1), "B");
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemTitle1", 1), "C");
}

TEST(ProductionDetailsTable, FirstLineTitlesWithoutValuesHeadTheirColumns) {
  t_liste l;
  l.Ajouter(T::CategoryTitle, "Hardware", "");
  // Ring and Size have titles and no values, while the next line has values and no titles. With
  // the category line that makes three lines, and the titles serve as column heads.
  l.Ajouter(T::Text, "Ring", "");
  l.Ajouter(T::Text, "Size", "", true);
  l.Ajouter(T::Text, "", "Stainless");
  l.Ajouter(T::Text, "", "12 mm", true);
  const t_tableDetailsProduction t = Table(l);
  ASSERT_EQ(t.NbLignes(), 3);
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemCatTitle2", 0), "Hardware");
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemCatTitle", 0), std::string(126, '_'));
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemTitle0", 0), "");
  // The category line and the line under it belong to one block, and widths are looked up by
  // block, not by line.
  EXPECT_EQ(t.Bloc(1), t.Bloc(0));
  const auto& w = t.Largeurs(t.Bloc(1));
  // The title quantity turns negative: the title sits above the value, both as wide.
  EXPECT_LT(w[0], 0);
  EXPECT_EQ(-w[0], w[1]);
  EXPECT_EQ(w[1], std::max(60.0, 110.0));  // "Ring  " and "Stainless  "
  EXPECT_EQ(t.GaucheQuantite(1, 1, 1), 1);  // the value starts where the title does (+u)
}

// Covers items that do not follow the plain title-and-value pattern. A note goes to its own field,
// joined as "title: value", or as the value alone when the title is empty, and leaves the title
// column blank.
TEST(ProductionDetailsTable, NotesCategoriesAndPictureSizes) {
  t_liste l;
  l.Ajouter(T::CategoryTitle, "  ", "");
  l.Ajouter(T::Note, "Note", "check");
  l.Ajouter(T::Note, "", "alone");
  t_ElemSailProductionDetails& p = l.Ajouter(T::Text, "Pic", "x");
  // Four by two pixels at four bytes each make the 32 bytes. The width is twice the height, so a
  // 400-pixel print width gives a height of 200, and a print height of 10 characters gives 80 by
  // 160.
  p.f_picture = std::make_unique<t_Bitmap32>(t_Bitmap32{4, 2, std::vector<uint8_t>(32, 255)});
  p.f_picturePrintWidth = 80;
  t_ElemSailProductionDetails& h = l.Ajouter(T::Text, "H", "y");
  h.f_picture = std::make_unique<t_Bitmap32>(t_Bitmap32{4, 2, std::vector<uint8_t>(32, 255)});
  h.f_picturePrintHeight = 10;
  const t_tableDetailsProduction t = Table(l);
  ASSERT_EQ(t.NbLignes(), 5);
  // A category without title: a one-pixel rule and no title.
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemCatTitle", 0), " " + std::string(125, '_'));
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemCatTitle2", 0), "  ");
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemNote", 1), "Note: check");
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemTitle0", 1), "");
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemNote", 2), "alone");
  // 80 character widths are capped at 50; the height keeps the picture's proportions.
  EXPECT_DOUBLE_EQ(t.Ligne(3)[0].largeurImage, 8 * 50);
  EXPECT_DOUBLE_EQ(t.Ligne(3)[0].hauteurImage, 8 * 50 / 2);
  EXPECT_DOUBLE_EQ(t.Ligne(4)[0].hauteurImage, 80);
  EXPECT_DOUBLE_EQ(t.Ligne(4)[0].largeurImage, 160);
  EXPECT_NE(t.Image(0, 3), nullptr);
  EXPECT_EQ(t.Image(1, 3), nullptr);
}

TEST(ProductionDetailsTable, AChoiceShowsThePictureOfItsEntryAndValuesBeforeACategoryBreak) {
  t_liste l;
  auto choix = std::make_unique<t_comboElems>();
  choix->f_ComboElemsName = "Colours";
  choix->AjouterElem("Red", "", std::make_unique<t_Bitmap32>(t_Bitmap32{1, 1, {0, 0, 255, 255}}));
  choix->AjouterElem("Blue", "", nullptr);
  l.liste.f_listeComboElems.ajouter(std::move(choix));
  // The reference differs from the list's name in case and still finds it. The picture then comes
  // from the entry whose text equals the item's value.
  l.Ajouter(T::List, "Colour", "Red").f_comboRef = "colours";
  l.Ajouter(T::List, "Other", "Blue").f_comboRef = "Colours";
  // The reference names no list, so there is no picture, but the value "Red" is printed all the
  // same.
  l.Ajouter(T::List, "None", "Red").f_comboRef = "Nothing";
  l.Ajouter(T::CategoryTitle, "Next", "");
  const t_tableDetailsProduction t = Table(l);
  EXPECT_NE(t.Image(0, 0), nullptr);
  EXPECT_EQ(t.Image(0, 1), nullptr);
  EXPECT_EQ(t.Image(0, 2), nullptr);
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemValue0", 2), "Red\n ");
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemValue0", 1), "Blue");
}

TEST(ProductionDetailsTable, NoListGivesNoLine) {
  t_tableDetailsProduction t;
  t.Construire(nullptr, Mesure, 8);
  EXPECT_EQ(t.NbLignes(), 0);
  EXPECT_EQ(t.ValeurChamp("JITPipelineProdDetailsElemTitle0", 0), "");
}

// Runs a program, waits up to 60 seconds and returns what it wrote to standard output. The exit
// code goes to pv_code when one is given, as -1 if the process did not end normally, so a crash
// cannot pass for code 0.
std::string Lancer(const QString& p_programme, const QStringList& p_arguments, int* pv_code = nullptr) {
  QProcess process;
  process.start(p_programme, p_arguments);
  process.waitForFinished(60000);
  if (pv_code) *pv_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return process.readAllStandardOutput().toStdString();
}

TEST(ProductionDetailsPage, PrintsTitlesAndValuesInLineOrderToPdf) {
  Application();
  t_liste l;
  l.Ajouter(T::CategoryTitle, "Cloth", "");
  l.Ajouter(T::Text, "Fabric", "Dacron 8oz");
  l.Ajouter(T::Numeric, "Panels", "12", true);
  l.Ajouter(T::Note, "Remark", "double stitch the leech");
  l.Ajouter(T::Text, "Hidden item", "secret").SetOption_Hidden(true);
  l.Ajouter(T::Text, "Batten pockets", "4");
  t_documentRapport document;
  t_pageDetailsProduction page(document);
  page.Remplir(&l.liste);
  // The page has to be filled before it is chained into the document, as the layout below works
  // from the chained document.
  document.ChainerPages({kPageProdDetailsRapport}, nullptr);
  const t_reportLayout layout = LayoutReport(document.Document());
  ASSERT_EQ(layout.pages.size(), 1u);
  std::vector<std::string> textes;
  for (const t_reportDrawOp& op : layout.pages[0].ops)
    if (op.kind == t_reportDrawOp::t_kind::Text) textes.push_back(op.text);
  // Each search starts just after the previous match, so the loop checks the order of the texts as
  // well as their presence.
  size_t at = 0;
  for (const char* a : {"Production and additional details", "Cloth", "Fabric", "Dacron 8oz", "Panels", "12",
                               "Remark: double stitch the leech", "Batten pockets", "4"}) {
    const auto it = std::find(textes.begin() + long(at), textes.end(), a);
    ASSERT_NE(it, textes.end()) << a;
    at = size_t(it - textes.begin()) + 1;
  }
  EXPECT_EQ(std::find(textes.begin(), textes.end(), "secret"), textes.end());
  // The cells of a line stand side by side, C's value cell 600 pixels wide.
  double xFabric = -1, xPanels = -1, wPockets = -1;
  for (const t_reportDrawOp& op : layout.pages[0].ops) {
    if (op.text == "Fabric") xFabric = op.x;
    if (op.text == "Panels") xPanels = op.x;
    if (op.text == "4") wPockets = op.w;
  }
  EXPECT_GT(xPanels, xFabric);
  // "4" is the last value on its line, so it takes the 600 pixels seen in the table tests, here
  // converted to millimetres.
  EXPECT_NEAR(wPockets, 600 * kMmParPixelDetails, 1e-9);

  // The layout has been checked by this point; without the tools just the PDF part is skipped.
  for (const char* outil : {"qpdf", "pdftotext"})
    if (QStandardPaths::findExecutable(outil).isEmpty()) GTEST_SKIP() << outil << " is not installed";
  // mkdtemp writes the generated name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char modele[] = "/tmp/prod_details_pageXXXXXX";
  ASSERT_TRUE(mkdtemp(modele));
  const std::filesystem::path dossier = modele;
  const QString pdf = QString::fromStdString((dossier / "d.pdf").string());
  ASSERT_TRUE(WriteReportPdf(layout, pdf.toStdString()));
  int code = -1;
  Lancer("qpdf", {"--check", pdf}, &code);
  EXPECT_EQ(code, 0);
  const std::string texte = Lancer("pdftotext", {pdf, "-"});
  size_t pos = 0;
  for (const char* a : {"Cloth", "Fabric", "Dacron 8oz", "Batten pockets"}) {
    const size_t trouve = texte.find(a, pos);
    EXPECT_NE(trouve, std::string::npos) << a << "\n" << texte;
    // The position moves on a match alone; taking npos as the next start would make the remaining
    // searches fail as well.
    if (trouve != std::string::npos) pos = trouve;
  }
  std::filesystem::remove_all(dossier);
}

}  // namespace production_details_page_test
