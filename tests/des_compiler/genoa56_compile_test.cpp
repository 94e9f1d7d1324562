// A rig text holding a kind-5 and a kind-6 genoa: the reader builds them from every form
// of their keywords, and both compute and publish their anchorages.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "des_fixtures.h"
#include "sail_placement/tri_genois5.h"
#include "sail_placement/tri_genois6.h"

namespace genoa56_compile_test {

using namespace destest;

namespace {

using Noms = std::vector<std::string>;

// Compiles DES texts holding kind-5 and kind-6 genoas and checks the elements that come out. The
// first test follows one group from its text to typed parameters, then to a valid triangulation
// and its named anchorages. The second runs each keyword form through a fresh root and relies on
// default parameters. An empty dialogue log at the end of both tests shows that reading raised no
// message.
class Genois56DES : public DesTest {};

TEST_F(Genois56DES, RigWithTapeMeasuredGenoasCompilesAndPublishesTheirAnchorages) {
  compiler(Lignes({
      "# two headsails measured on the boat",
      "{",
      "[GEOGENOA5",
      "nom=Genois5",
      "couleur=(10,200,10,255)",
      "description=(9.2,9,9.2,8.95,2,4,6,0,3,3.7,4,5,10,0.9,0.93,0.93,0.3,0.1,0.7,0.6,0.6,1.5,"
      "0.1,40,15,0.02,0,0,1,0)",
      "]",
      "[GEOGENOA6",
      "nom=Genois6",
      "description=(0.05,0,0,8.9,9.6,9.3,9.7,8.8,3.1,0.05,1.6,9.4,1,2.8,9.2,1.05,4.3,9.15,1.1,"
      "4,9.1,1.2,6,9.3,1.2,3.1,9.25,1,3.9,9.2,1,3.6,9.1,1.2,3.4,8.9,0.6,3.6,8.6,1.3,3.6,8.6,1.5,"
      "0.2,1,1,2,0,-1,1.5,0.9,42,15,0.3,1,1,0,0,1,2.7,0.3,5.1,7.2,0,0,3.95,6.75,0,0)",
      "]",
      "}",
  }));
  EXPECT_TRUE(dialogues_.entries().empty());
  EXPECT_EQ(Textes(identificateurs_), (Noms{"Genois5", "Genois6"}));
  t_elt3d_complexe* g = groupe(0);
  // The braces of the text make one group, so the genoas are counted as its children, in the order
  // of the text.
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->NbEnfants(), 2);

  auto* g5 = dynamic_cast<t_tri_genois5*>(g->Enfant(0));
  auto* g6 = dynamic_cast<t_tri_genois6*>(g->Enfant(1));
  ASSERT_NE(g5, nullptr);
  ASSERT_NE(g6, nullptr);
  // The 22nd and 24th description values are percentages stored as fractions: 1.5 becomes 0.015
  // and 40 becomes 0.4.
  EXPECT_EQ(g5->pTriGenois5().c22_LuffReduc, 0.015f);
  EXPECT_EQ(g5->pTriGenois5().c24_SheetDirVert, 0.4f);
  const t_ptri_genois6& p6 = g6->pTriGenois6();
  EXPECT_EQ(p6.c_idOutBoardLeadUsed, -1);
  EXPECT_EQ(p6.c_modeFurling, 1);
  EXPECT_EQ(p6.c_ClewMode, 1);
  EXPECT_EQ(p6.c_2DLP, 2.7f);
  // 6.75 stands third from the end of the long description, so a value skipped or read twice
  // before it would shift this field.
  EXPECT_EQ(p6.c_Spreader2UnhookDownToTackPin, 6.75f);

  ASSERT_TRUE(g5->TrianguValide());
  ASSERT_TRUE(g6->TrianguValide());
  EXPECT_EQ(g5->GetNomAncragesInduits().Lines(), (Noms{"Clew", "Tack", "HeadFwd", "HeadAft"}));
  // The order counts as well as the names, because anchorages are fetched by index further down.
  EXPECT_EQ(g6->GetNomAncragesInduits().Lines(),
            (Noms{"Clew", "Tack", "HeadFwd", "HeadAft", "Stem", "MaxHoist",
                  "BottomFurlingShackle", "BottomShackle", "TopFurlingShackle", "Spreader1Base",
                  "Spreader1TipStbd", "Spreader2Base", "Spreader2TipStbd"}));
  // Kind 5's tack anchorage is the forestay's lower end; kind 6's stem stands at its sheer.
  const t_vect3 bas = g5->AncrageAmure();
  EXPECT_EQ(bas, (t_vect3{0, 0.7f, 0}));
  EXPECT_EQ(g5->AncrageEcoute(), g5->f_TrackPos);
  // Index 4, counted from zero, is Stem in the list of names checked above.
  const t_vect3 stem = g6->GetAncragesInduits().get_element(4);
  EXPECT_NEAR(stem[0], 0, 1e-5f);
  EXPECT_NEAR(stem[1], 1, 1e-5f);
  EXPECT_TRUE(g6->ptSpreaderOk(1));
  EXPECT_TRUE(g6->ptSpreaderOk(2));
  EXPECT_TRUE(dialogues_.entries().empty());
}

TEST_F(Genois56DES, EveryKeywordFormBuildsItsKind) {
  // The forms mix upper, lower and mixed case, so the keyword match has to ignore case.
  const struct {
    const char* mot;
    int32_t genre;
  } formes[] = {{"[GEOGENOA5", TRIGE5},        {"[geometry_genoa_5", TRIGE5},
                {"[TriGe5", TRIGE5},           {"[GEOGENOA6", TRIGE6},
                {"[GEOMETRY_GENOA_6", TRIGE6}, {"[trige6", TRIGE6}};
  for (const auto& f : formes) {
    SCOPED_TRACE(f.mot);
    // A new root for each form keeps the child count at 1 and the genoa at index 0.
    t_elt3d_complexe racine;
    racine.reassigne_scene(&racine);
    const TStringList lignes = Lignes({f.mot, "nom=G", "]"});
    // With an empty file name the text comes from the lines; the anchor and identifier lists are
    // optional and left null.
    compiler_fichier_DES("", &lignes, &racine, "", nullptr, nullptr, nullptr);
    ASSERT_EQ(racine.NbEnfants(), 1);
    EXPECT_EQ(racine.Enfant(0)->GetGenreElt(), f.genre);
    // A block without description keeps the defaults of its kind.
    auto* geo = dynamic_cast<t_triangulation*>(racine.Enfant(0));
    ASSERT_NE(geo, nullptr);
    EXPECT_TRUE(geo->TrianguValide());
    // The same counts as in the full rig above: 4 names for kind 5 and 13 for kind 6, so the
    // defaults of kind 6 also give both spreaders.
    EXPECT_EQ(geo->GetNomAncragesInduits().Count(), f.genre == TRIGE5 ? 4 : 13);
  }
  EXPECT_TRUE(dialogues_.entries().empty());
}

}  // namespace

}  // namespace genoa56_compile_test
