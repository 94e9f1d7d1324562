/*
 * Checks the helpers that build HTML reports as lines in string lists. Cells are first gathered in
 * a row list, with optional lists of column spans and extra texts kept in step with it by index,
 * and the row is then written out as a table line. Several tests look at the lists afterwards,
 * because they are reused from row to row and must be emptied at the right time. The escaping of
 * markup characters is checked at the end.
 */
#include <gtest/gtest.h>

#include "foundation/html_escape.h"
#include "formats/dxf/ke_KwoReportOutput.h"
#include "foundation/scalar_lists.h"
#include "platform/string_list.h"

namespace {

std::vector<std::string> lines(const TStringList& l) { return l.Lines(); }

// Surplus blanks between tag names are ignored. Closing in reverse keeps the tags properly nested.
TEST(ReportOutput, TaggedTextOpensInOrderAndClosesInReverse) {
  TStringList out;
  AjouterTexteBaliseHTML(out, "Mast", " b  i ", true);
  AjouterTexteBaliseHTML(out, "plain", "", false);
  EXPECT_EQ(lines(out), (std::vector<std::string>{"  <b><i>Mast</i></b><br />", "  plain"}));
}

TEST(ReportOutput, RowSpansFollowTheCellsTheyWereGivenWith) {
  TStringList row;
  t_liste_entiers spans;
  AjouterLigneRapportHTML(row, "a", &spans);
  // The span belongs at index 1, so "a", added without one, must have a 1 filled in before it. "c"
  // comes after the last span and is written with no colspan at all.
  AjouterLigneRapportHTML(row, "b", &spans, nullptr, nullptr, 2);
  AjouterLigneRapportHTML(row, "c", &spans);
  EXPECT_EQ(spans.Items(), (std::vector<int32_t>{1, 2}));

  TStringList out;
  AjouterLigneTableauHTML(out, row, true, &spans);
  EXPECT_EQ(lines(out), (std::vector<std::string>{
                            "    <tr>",
                            "      <td colspan=\"1\">a</td>",
                            "      <td colspan=\"2\">b</td>",
                            "      <td>c</td>",
                            "    </tr>"}));
  // The row and its spans are emptied together. A span left behind would be applied to a cell of
  // the next row.
  EXPECT_EQ(row.Count(), 0);
  EXPECT_EQ(spans.Count(), 0);
}

TEST(ReportOutput, ExtrasAreBroughtToTheRowLength) {
  TStringList row, extras;
  const std::string extra = "x";
  AjouterLigneRapportHTML(row, "a", nullptr);
  AjouterLigneRapportHTML(row, "b", nullptr);
  AjouterLigneRapportHTML(row, "c", nullptr, &extra, &extras);
  EXPECT_EQ(lines(extras), (std::vector<std::string>{"", "", "x"}));
  // A longer span list is cut back to the row.
  t_liste_entiers spans;
  for (int i = 0; i < 5; ++i) spans.ajouter(7);
  // The row has 3 cells before this one, so the five spans are cut to 3 and the new one lands at
  // index 3, beside its cell "d".
  AjouterLigneRapportHTML(row, "d", &spans, nullptr, nullptr, 3);
  EXPECT_EQ(spans.Items(), (std::vector<int32_t>{7, 7, 7, 3}));
  ViderLigneRapportHTML(&row, &spans, &extras);
  EXPECT_EQ(row.Count() + spans.Count() + extras.Count(), 0);
}

TEST(ReportOutput, HeaderRowAndTable) {
  TStringList out;
  // Without headings not even the opening table tag is written.
  AjouterEnteteTableauHTML(out, nullptr, false, nullptr, true);
  EXPECT_EQ(out.Count(), 0);

  TStringList heads;
  heads.Add("Name");
  heads.Add("Length");
  t_liste_entiers spans;
  // One span for two headings, so the second gets no colspan.
  spans.ajouter(2);
  AjouterEnteteTableauHTML(out, &heads, true, &spans, false);
  FermerTableauHTML(out);
  EXPECT_EQ(lines(out), (std::vector<std::string>{
                            "  <table border=\"1\" cellspacing=\"0\">",
                            "    <tr bgcolor=\"#DDDDDD\">",
                            "      <th colspan=\"2\">Name</th>",
                            "      <th>Length</th>",
                            "    </tr>",
                            "  </table>"}));
  // The call ending in false leaves the headings for another table, and the one ending in true
  // empties both lists.
  EXPECT_EQ(heads.Count(), 2);
  AjouterEnteteTableauHTML(out, &heads, false, &spans, true);
  EXPECT_EQ(heads.Count() + spans.Count(), 0);
}

TEST(ReportOutput, BorderlessTable) {
  TStringList out;
  AjouterTableauSansBordureHTML(out, nullptr, true);
  EXPECT_EQ(lines(out), std::vector<std::string>{"  <br />"});

  out.Clear();
  TStringList texts, tags;
  texts.Add("one");
  texts.Add("two");
  // Tags are matched to texts by index, so the second text, with no entry here, is written plain.
  tags.Add("b i");
  AjouterTableauSansBordureHTML(out, &texts, true, &tags);
  EXPECT_EQ(lines(out), (std::vector<std::string>{"  <table border=\"0\">", "    <tr>",
                                                  "    <td><b><i>one</i></b></td>",
                                                  "    <td>two</td>", "    </tr>", "  </table>"}));
  EXPECT_EQ(texts.Count(), 0);
  EXPECT_EQ(RetourLigneHTML(), "<br />");
}

// The ampersand must not be replaced after the others, or &lt; would turn into &amp;lt;. The
// apostrophe stays as it is.
TEST(HtmlEscape, ReplacesTheFourMarkupCharacters) {
  EXPECT_EQ(HtmlEscape("A&B <x> \"q\" 'k'"), "A&amp;B &lt;x&gt; &quot;q&quot; 'k'");
  EXPECT_EQ(HtmlEscape(""), "");
}

}  // namespace
