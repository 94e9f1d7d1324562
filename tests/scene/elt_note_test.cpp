/*
 * Takes a text-note element through each of its stored and displayed forms: DES text, the plain
 * .des file, the HTML report and the binary record. One helper builds an element around a filled
 * block, and the other cuts the description entry out of the DES text so that it can be compared
 * or fed to the block's reader. Literal line lists pin the formats, and the round trips feed the
 * element's own output back in.
 */
#include <gtest/gtest.h>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/text_file.h"
#include "scene/elt_note.h"
#include "solides_fixtures.h"
#include "support/temp_folder.h"

using namespace testscene;

namespace {

using Lignes = std::vector<std::string>;

std::unique_ptr<t_EltNote> note(const std::string& p_nom, const Lignes& p_texte) {
  auto bloc = std::make_unique<t_pEltNote>();
  bloc->nom = p_nom;
  bloc->texte.Lines() = p_texte;
  return std::make_unique<t_EltNote>(std::move(bloc));
}

// Continuation lines carry no key, so everything after the first "description=" line is kept
// except the closing "]". This relies on the description being the last entry.
Lignes descriptions(const Lignes& p_texte) {
  Lignes lignes;
  bool dans = false;
  for (const std::string& l : p_texte) {
    if (l.rfind("description=", 0) == 0) dans = true;
    if (dans && l != "]") lignes.push_back(l);
  }
  return lignes;
}

TEST(EltNote, DESTextOfTwoLinesReadsBack) {
  auto n = note("N1", {"First", "Second"});
  EXPECT_EQ(n->GetGenreElt(), ELTNOTE);
  EXPECT_EQ(n->f_genre, "ELTNOTE");
  EXPECT_EQ(TexteListe(*n),
            (Lignes{"[ELTNOTE", "nom=N1", "visible=1", "couleur=(255,0,0,255)", "position=(0,0,0)",
                    "angles=(0,0,0)", "description=(0,{First})/", "({Second})", "]"}));
  t_pEltNote lu;
  // The reader returns the lines it did not take, so an empty result means that every parameter
  // was recognised.
  EXPECT_TRUE(LireLignesDES(lu, LignesParametres(TexteListe(*n))).empty());
  EXPECT_EQ(lu.texte.Lines(), (Lignes{"First", "Second"}));
  EXPECT_EQ(lu.nom, "N1");
}

TEST(EltNote, LinesAreTrimmedAndBracesSurvive) {
  auto n = note("N", {"  padded  ", "a}b{c}", "", "x/"});
  // Inner braces are written unescaped. "({a}b{c}})/" still reads back as "a}b{c}", so the last
  // closing brace on the line is the one that ends the text.
  EXPECT_EQ(descriptions(TexteListe(*n)),
            (Lignes{"description=(0,{padded})/", "({a}b{c}})/", "({})/", "({x/})"}));
  t_pEltNote lu;
  EXPECT_TRUE(LireLignesDES(lu, descriptions(TexteListe(*n))).empty());
  EXPECT_EQ(lu.texte.Lines(), (Lignes{"padded", "a}b{c}", "", "x/"}));
  // Without lines, no description entry.
  EXPECT_TRUE(descriptions(TexteListe(*note("N", {}))).empty());
}

TEST(EltNote, DescriptionLinesWithoutBracesAddAnEmptyLine) {
  t_pEltNote bloc;
  // No braces, a closing brace before the opening one, and an unclosed brace each still add an
  // empty line, so the line count is kept.
  LireLignesDES(bloc, {"description=(0,plain)/", "(}{)/", "text {open)/", "{only}"});
  EXPECT_EQ(bloc.texte.Lines(), (Lignes{"", "", "", "only"}));
}

TEST(EltNote, KeepsTheBaseFileFormAndNoGeometry) {
  auto n = note("N1", {"First"});
  const std::string chemin = std::string(TRIMORA_TEST_WORK_DIR) + "/note.des";
  {
    TTextFileWriter fichier(chemin);
    n->Ecrire_DansfichierDes(fichier);
    fichier.Close();
  }
  // This form holds only the name and the visibility; the text "First" is not in it.
  EXPECT_EQ(testsupport::FileLines(chemin), (Lignes{"nom=N1", "visible=1"}));
  EXPECT_EQ(n->Noeuds().Count(), 0);
  EXPECT_EQ(n->Mailles().Count(), 0);
}

TEST(EltNote, ReportEscapesTheText) {
  TStringList rapport;
  note("N<1>", {"<i>x</i> & y", "plain"})->ExportToReport(rapport, true);
  EXPECT_EQ(rapport.Lines(), (Lignes{"  <b>N&lt;1&gt;</b><br />",
                                     "  &lt;i&gt;x&lt;/i&gt; &amp; y<br />", "  plain<br />"}));
  TStringList seul;
  note("N1", {})->ExportToReport(seul, false);
  EXPECT_EQ(seul.Lines(), Lignes{"  <b>N1</b><br />"});
}

TEST(EltNote, RecordReadsBackAtEachRealWidth) {
  auto n = note("N1", {"First", "d\xC3\xA9j\xC3\xA0", ""});
  RemplirBase(n->pEltNote(), "N1");
  for (t_ReelTypeEnum reel : {rtSingle, rtDouble, rtExtended}) {
    std::unique_ptr<t_element3D> lu = Relire(*n, reel);
    auto& e = dynamic_cast<t_EltNote&>(*lu);
    EXPECT_EQ(e.pEltNote().texte.Lines(), n->pEltNote().texte.Lines());
    // Both blocks are serialised at the same width, so digits lost to a narrow real type are lost
    // on both sides.
    EXPECT_EQ(OctetsBloc(e.pEltNote(), reel), OctetsBloc(n->pEltNote(), reel));
  }
  auto copie = n->get_copy();
  EXPECT_EQ(dynamic_cast<t_EltNote&>(*copie).pEltNote().texte.Lines(), n->pEltNote().texte.Lines());

  // A text block cut short: the read error, and the element keeps its block.
  TMemoryStream complet;
  n->WriteDataToStream(complet, kVersionSolides, rtDouble, false);
  TMemoryStream court;
  court.Write(complet.Memory(), complet.Size() - 3);
  // Writing leaves the position at the end, so it has to go back to the start before the read.
  court.SetPosition(0);
  t_EltNote cible;
  EXPECT_THROW(cible.ReadDataFromStream(court, kVersionSolides, rtDouble, nullptr), EReadError);
  EXPECT_EQ(cible.pEltNote().texte.Count(), 0);
}

}  // namespace
