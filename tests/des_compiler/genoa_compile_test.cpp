// A rig text holding a support, a kind-3 genoa standing on it and a kind-4 genoa: the
// reader builds them from every form of their keywords, and both compute and publish
// their anchorages.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "des_fixtures.h"
#include "sail_placement/tri_genois3.h"
#include "sail_placement/tri_genois4.h"

namespace genoa_compile_test {

using namespace destest;

namespace {

using Noms = std::vector<std::string>;

class GenoisDES : public DesTest {};

TEST_F(GenoisDES, RigWithBothGenoaKindsCompilesAndPublishesTheirAnchorages) {
  compiler(Lignes({
      "# a masthead rig",
      "{",
      "[GEOCOMBINATION",
      "nom=MAT",
      "description=(0.0174533,3,1,1,0.1,0.1,10,0.005,0.5,0.1)",
      "]",
      "[GEOGENOA",
      "nom=Genois3",
      "couleur=(200,10,10,255)",
      "description=(3.3,4.25,7.2,7.42,7.4,0.25,3.43,0.1,0.1,2.1,0.02,0,0,0,mat,1,40,1,0.3)",
      "]",
      "[GEOGENOA4",
      "nom=Genois4",
      "description=(11.8,4,12,1.2,0.04,0,0.3,5,7,11.3,11.6,0.4,5.6,40,0,0.02,0,0,0,,0.15,0,0,1,1,"
      "0)",
      "]",
      "}",
  }));
  EXPECT_TRUE(dialogues_.entries().empty());
  EXPECT_EQ(Textes(identificateurs_), (Noms{"MAT", "Genois3", "Genois4"}));
  t_elt3d_complexe* g = groupe(0);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->NbEnfants(), 3);

  auto* g3 = dynamic_cast<t_tri_genois3*>(g->Enfant(1));
  auto* g4 = dynamic_cast<t_tri_genois4*>(g->Enfant(2));
  ASSERT_NE(g3, nullptr);
  ASSERT_NE(g4, nullptr);
  EXPECT_EQ(g3->f_genre, "GEOGENOA");
  EXPECT_EQ(g4->f_genre, "GEOGENOA4");
  EXPECT_EQ(g3->pTriGenois3().f_RefSupport, "MAT");
  EXPECT_EQ(g3->pTriGenois3().f_CapelageToEmerillon, 0.3f);
  EXPECT_EQ(g4->pTriGenois4().f_MargeLuff, 0.012f);

  // Placed again now that the support stands in the same scene.
  g3->ReInitFromParams(true);
  ASSERT_TRUE(g3->TrianguValide());
  ASSERT_TRUE(g4->TrianguValide());
  EXPECT_EQ(g3->GetNomAncragesInduits().Lines(),
            (Noms{"Clew", "Tack", "HeadFwd", "HeadAft", "HeadAnc", "TackAnc", "TrackFwd",
                  "TrackAft", "TrackTraveler", "Hound"}));
  EXPECT_EQ(g4->GetNomAncragesInduits().Lines(), (Noms{"Clew", "Tack", "HeadFwd", "HeadAft"}));
  // The kind-3 hounds stand on the support's front mast line, 7.7 from the stem.
  const t_vect3 capelage = g3->GetAncragesInduits().get_element(9);
  EXPECT_NEAR(std::hypot(capelage[0], capelage[1]), 7.7f, 1e-4f);
  EXPECT_LT(capelage[0], -3);
  EXPECT_GT(capelage[0], -3.2f);
  EXPECT_TRUE(dialogues_.entries().empty());
}

TEST_F(GenoisDES, EveryKeywordFormBuildsItsKind) {
  const struct {
    const char* mot;
    int32_t genre;
  } formes[] = {{"[GEOGENOA", TRIGE3},  {"[geometry_genoa_3", TRIGE3}, {"[TriGe3", TRIGE3},
                {"[GEOGENOA4", TRIGE4}, {"[GEOMETRY_GENOA_4", TRIGE4}, {"[trige4", TRIGE4}};
  for (const auto& f : formes) {
    SCOPED_TRACE(f.mot);
    t_elt3d_complexe racine;
    racine.reassigne_scene(&racine);
    const TStringList lignes = Lignes({f.mot, "nom=G", "]"});
    compiler_fichier_DES("", &lignes, &racine, "", nullptr, nullptr, nullptr);
    ASSERT_EQ(racine.NbEnfants(), 1);
    EXPECT_EQ(racine.Enfant(0)->GetGenreElt(), f.genre);
    // A block without description keeps the defaults of its kind.
    auto* geo = dynamic_cast<t_triangulation*>(racine.Enfant(0));
    ASSERT_NE(geo, nullptr);
    EXPECT_TRUE(geo->TrianguValide());
    EXPECT_EQ(geo->GetNomAncragesInduits().Count(), f.genre == TRIGE3 ? 10 : 4);
  }
  EXPECT_TRUE(dialogues_.entries().empty());
}

}  // namespace

}  // namespace genoa_compile_test
