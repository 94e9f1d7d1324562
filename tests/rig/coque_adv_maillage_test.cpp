// The advanced hull's mesh: nodes and lines of the sections, facets between them, the
// triangulated end caps (through the mesher linked beside the test), the induced
// anchorages and their names.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "rig_fixtures.h"
#include "platform/string_list.h"
#include "platform/system_folders.h"
#include "rig/coque_adv.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace coque_adv_maillage_test {

using rigfix::AncrageInduit;

// Sets the program folder before reading it back, so the path does not depend on what an earlier
// test left in that shared setting. It has to run before the fixture's temporary folder takes the
// setting over.
std::string mailleurReelCoqueAdv() {
  SetDossierProgramme("");
  return DossierProgramme() + "/Meshvane";
}

// A hexagon-like open outline of n points (x across, y up), counter-clockwise.
std::unique_ptr<t_sectionCoque> sectionRonde(float p_pos, int32_t p_n = 6, float p_rayon = 1,
                                             float p_aplatissement = 1) {
  auto s = std::make_unique<t_sectionCoque>();
  s->f_posLongitudinale = p_pos;
  for (int32_t i = 0; i < p_n; ++i) {
    // The n points share the full turn without repeating the first: with n = 6, point 1 stands at
    // 60 degrees, (0.5, 0.866) for radius 1, and point 5 at 300 degrees.
    const float a = 2 * float(M_PI) * float(i) / float(p_n);
    s->AjouterPoint({p_rayon * std::cos(a), p_aplatissement * p_rayon * std::sin(a)}, true, false);
  }
  return s;
}

// Shoelace sum over the outline, halved. The absolute value makes the result independent of the
// winding. For the default hexagon of radius 1 it gives about 2.598.
float aireContour(const t_sectionCoque& s) {
  float a = 0;
  const int32_t n = s.Count();
  for (int32_t i = 0; i < n; ++i) {
    // The modulo pairs the last point with the first, which closes an outline stored open.
    const t_vect2 p = s.f_listePoints->get_element(i), q = s.f_listePoints->get_element((i + 1) % n);
    a += p[0] * q[1] - q[0] * p[1];
  }
  return std::fabs(a) / 2;
}

// The two vectors run in parallel: normales[k] is the index of the normal at the corner noeuds[k].
struct FacetteCoqueAdv {
  std::vector<int32_t> noeuds;
  std::vector<int32_t> normales;
};

// Unpacks each row of f_facettes, stored as alternating normal and node indices. A triangle
// therefore takes six values, with its nodes at offsets 1, 3 and 5.
std::vector<FacetteCoqueAdv> facettes(const t_CoqueAdv& c) {
  std::vector<FacetteCoqueAdv> r;
  for (int32_t f = 0; f < c.f_facettes.Count(); ++f) {
    FacetteCoqueAdv fa;
    for (int32_t k = 0; k + 1 < c.f_facettes.GET_count(f); k += 2) {
      fa.normales.push_back(c.f_facettes.GET_valeur(f, k));
      fa.noeuds.push_back(c.f_facettes.GET_valeur(f, k + 1));
    }
    r.push_back(fa);
  }
  return r;
}

// Facets whose nodes all lie in [p_premier, p_premier + p_nb): the cap on that section.
std::vector<FacetteCoqueAdv> facettesDans(const t_CoqueAdv& c, int32_t p_premier, int32_t p_nb) {
  std::vector<FacetteCoqueAdv> r;
  for (const FacetteCoqueAdv& f : facettes(c)) {
    // Starts true and is cleared by the first node out of range, so a facet without nodes would
    // count as inside.
    bool dedans = true;
    for (int32_t n : f.noeuds) dedans = dedans && n >= p_premier && n < p_premier + p_nb;
    if (dedans) r.push_back(f);
  }
  return r;
}

// The x of the facet's geometric normal, (N2 − N1) × (N3 − N1), times twice its area.
float normaleX(const t_CoqueAdv& c, const FacetteCoqueAdv& f) {
  // Reads the first three nodes, so the facet needs at least three. Sections lie in planes of
  // constant x, hence a cap's whole area shows in this one component, and its sign gives the
  // winding.
  const t_vect3 a = c.f_Noeuds.get_element(f.noeuds[0]);
  const t_vect3 b = c.f_Noeuds.get_element(f.noeuds[1]);
  const t_vect3 d = c.f_Noeuds.get_element(f.noeuds[2]);
  return (b[1] - a[1]) * (d[2] - a[2]) - (b[2] - a[2]) * (d[1] - a[1]);
}

class CoqueAdvMaillage : public ::testing::Test {
protected:
  // The temporary folder is the program's and the documents folder: the mesher is
  // linked into its "bin".
  CoqueAdvMaillage() {
    // Runs once all members are built, so mailleur_ already holds its path and the folder exists.
    // This overload throws if the link can't be made, which fails the test at its start.
    std::filesystem::create_symlink(mailleur_, dossier_.path() / "bin" / "Meshvane");
  }

  // Moves the sections into a new block, in the order given; that order fixes the node numbering
  // the tests rely on. The element then owns the block.
  std::unique_ptr<t_CoqueAdv> coque(std::vector<std::unique_ptr<t_sectionCoque>> p_sections) {
    auto p = std::make_unique<t_pCoqueAdv>();
    for (auto& s : p_sections) p->f_listeSectionsCoque->ajouter(std::move(s));
    auto c = std::make_unique<t_CoqueAdv>(std::move(p));
    c->f_identificateur = "HULL1";
    return c;
  }

  // Nothing is left in the work folder once a build is over.
  void dossierTravailVide() {
    const std::filesystem::path travail = dossier_.path() / "Trimora" / "Temp";
    // Checked first because is_empty throws on a missing folder. A failed ASSERT leaves this
    // helper, not the calling test.
    ASSERT_TRUE(std::filesystem::is_directory(travail));
    EXPECT_TRUE(std::filesystem::is_empty(travail));
  }

  // Must stay declared before dossier_: members are initialised in declaration order, and the
  // mesher's path has to be taken before the temporary folder becomes the program's.
  std::string mailleur_ = mailleurReelCoqueAdv();
  testsupport::TempFolder dossier_;
  // Collects the messages shown during a build; an empty texts() is how the tests prove that it
  // stayed silent.
  testsupport::ScriptedDialogs dialogues_;
};

// Sections are held by unique_ptr, which an initializer list can't move from, so they are pushed
// one at a time. The comma fold keeps the order of the arguments.
template <class... S>
std::vector<std::unique_ptr<t_sectionCoque>> liste(S... s) {
  std::vector<std::unique_ptr<t_sectionCoque>> v;
  (v.push_back(std::move(s)), ...);
  return v;
}

TEST_F(CoqueAdvMaillage, SectionPointsBecomeNodesAndOneLineEach) {
  auto c = coque(liste(sectionRonde(-2), sectionRonde(3, 6, 2)));
  // Keeps the mesh to the two user sections; otherwise induced ones would be added and the counts
  // of 12 nodes and 2 lines would not hold.
  c->f_representeSkeleton = true;
  c->pCoqueAdv().distorsion = {1, 2, 3};
  c->ConstruireMaillage();
  ASSERT_EQ(c->f_Noeuds.Count(), 12);
  ASSERT_EQ(c->f_Mailles.Count(), 2);
  for (int32_t k = 0; k < 2; ++k) {
    const t_sectionCoque& s = *c->pCoqueAdv().f_listeSectionsCoque->get_section(k);
    ASSERT_EQ(c->f_Mailles.GET_count(k), 6);
    for (int32_t i = 0; i < 6; ++i) {
      EXPECT_EQ(c->f_Mailles.GET_valeur(k, i), 6 * k + i);
      const t_vect2 p = s.f_listePoints->get_element(i);
      const t_vect3 n = c->f_Noeuds.get_element(6 * k + i);
      // (position, y, x), times the distortion.
      EXPECT_FLOAT_EQ(n[0], s.f_posLongitudinale);
      // The outline's y goes to the second axis and its x to the third. For example, point 0 of
      // the second section is (2, 0) at position 3, so node 6 is (3, 0, 6).
      EXPECT_FLOAT_EQ(n[1], 2 * p[1]);
      EXPECT_FLOAT_EQ(n[2], 3 * p[0]);
    }
  }
  EXPECT_TRUE(c->f_maillage_Ok);
  // Facets join the two sections, and both caps close them.
  const int32_t capots = int32_t(facettesDans(*c, 0, 6).size() + facettesDans(*c, 6, 6).size());
  // An outline of n points is cut into n − 2 triangles: 4 for six points, twice.
  EXPECT_EQ(capots, 8);
  // The outlines are open, so six points give five intervals, not six, and each interval is joined
  // by two triangles: 8 + 10 = 18.
  EXPECT_EQ(int32_t(facettes(*c).size()), 8 + 2 * 5);
  EXPECT_TRUE(dialogues_.texts().empty());
  dossierTravailVide();
}

TEST_F(CoqueAdvMaillage, SkeletonUsesTheUserSectionsOnly) {
  for (const bool squelette : {true, false}) {
    auto c = coque(liste(sectionRonde(0), sectionRonde(10)));
    c->f_representeSkeleton = squelette;
    c->f_creerFacettes = false;
    c->ConstruireMaillage();
    // With the default precision of 10, the span 0 to 10 gets nine sections between its ends, so
    // 11 lines. The skeleton draws the two user sections and leaves the induced list empty.
    EXPECT_EQ(c->f_Mailles.Count(), squelette ? 2 : 11);
    EXPECT_EQ(c->pCoqueAdv().f_listeSectionsCoqueInduites->Count(), squelette ? 0 : 11);
  }
}

TEST_F(CoqueAdvMaillage, SingleSectionGetsTwoOppositeCapsOnItsOwnPoints) {
  auto c = coque(liste(sectionRonde(1.5f, 8)));
  // This switch covers the facets between sections; the caps are built all the same, so they can
  // be studied alone here and in the next test.
  c->f_creerFacettes = false;
  c->ConstruireMaillage();
  const std::vector<FacetteCoqueAdv> toutes = facettes(*c);
  ASSERT_EQ(toutes.size(), 12u);  // 6 triangles per cap
  float aire1 = 0, aire2 = 0;
  for (size_t f = 0; f < toutes.size(); ++f) {
    for (int32_t n : toutes[f].noeuds) {
      EXPECT_GE(n, 0);
      EXPECT_LT(n, 8);
    }
    // normaleX is twice the signed area, hence the half. The split at 6 relies on the first cap's
    // triangles being stored before the second's.
    const float nx = normaleX(*c, toutes[f]);
    (f < 6 ? aire1 : aire2) += nx / 2;
  }
  // The two caps cover the outline, with opposite windings. Tolerance: float sums.
  const float aire = aireContour(*c->pCoqueAdv().f_listeSectionsCoque->get_section(0));
  EXPECT_NEAR(std::fabs(aire1), aire, 1e-5f);
  EXPECT_NEAR(aire2, -aire1, 1e-5f);
  EXPECT_EQ(c->f_Normales.Count() >= 2, true);
  dossierTravailVide();
}

TEST_F(CoqueAdvMaillage, LastCapNumbersItsNodesAfterTheLastSection) {
  auto c = coque(liste(sectionRonde(0, 5), sectionRonde(1, 5), sectionRonde(2, 5, 0.5f)));
  c->f_representeSkeleton = true;
  c->f_creerFacettes = false;
  c->ConstruireMaillage();
  const std::vector<FacetteCoqueAdv> toutes = facettes(*c);
  // Two caps of 5 − 2 = 3 triangles, the first section's stored first.
  ASSERT_EQ(toutes.size(), 6u);
  std::set<int32_t> premier, dernier;
  for (size_t f = 0; f < 3; ++f) premier.insert(toutes[f].noeuds.begin(), toutes[f].noeuds.end());
  for (size_t f = 3; f < 6; ++f) dernier.insert(toutes[f].noeuds.begin(), toutes[f].noeuds.end());
  EXPECT_EQ(premier, (std::set<int32_t>{0, 1, 2, 3, 4}));
  // Three sections of five points number the last one from 2 × 5 = 10. Node numbers left relative
  // to the cap's own outline would show up here as 0 to 4.
  EXPECT_EQ(dernier, (std::set<int32_t>{10, 11, 12, 13, 14}));
}

TEST_F(CoqueAdvMaillage, DhowStemGetsNoCapAndTheTransomOne) {
  auto p = std::make_unique<t_pCoqueAdv>();
  p->CreerCoqueDhowParDefaut(18, 4.2f, 1.5f, 1.972f);
  t_CoqueAdv c(std::move(p));
  c.f_representeSkeleton = true;
  c.ConstruireMaillage();
  ASSERT_EQ(c.f_Noeuds.Count(), 7 * 27);
  EXPECT_GT(facettesDans(c, 0, 27).size(), 0u);
  // The last of the seven sections starts at node 6 × 27 = 162; no facet lies wholly on it.
  EXPECT_EQ(facettesDans(c, 6 * 27, 27).size(), 0u);
  EXPECT_TRUE(dialogues_.texts().empty());

  // With induced sections: eight between the template's, each 1.8 m target kept unless
  // it falls within 0.36 m of a section (-9 does); the interpolation never fails.
  c.f_representeSkeleton = false;
  // Rebuilding on the same element must replace the first mesh: 15 lines are expected, not 7 + 15.
  c.ConstruireMaillage();
  EXPECT_EQ(c.f_Mailles.Count(), 15);
  EXPECT_EQ(c.pCoqueAdv().f_listeSectionsCoqueInduites->Count(), 15);
  EXPECT_EQ(c.pCoqueAdv().f_listeSectionsCoque->Count(), 7);
  EXPECT_GT(facettesDans(c, 0, 27).size(), 0u);
  EXPECT_EQ(facettesDans(c, 14 * 27, 27).size(), 0u);
  EXPECT_TRUE(dialogues_.texts().empty());
}

TEST_F(CoqueAdvMaillage, ThinOrSmallOutlinesGetNoCap) {
  // Owning its section makes a case move-only, so the cases sit in a plain array and are visited
  // by non-const reference.
  struct Cas {
    const char* nom;
    std::unique_ptr<t_sectionCoque> section;
  };
  Cas cas[] = {{"three points", sectionRonde(0, 3)},
               {"frame too low", sectionRonde(0, 8, 1, 0.0004f)},
               {"area too small for its frame", nullptr}};
  // A long zigzag: its frame is wide enough, its area tiny against it.
  cas[2].section = std::make_unique<t_sectionCoque>();
  // The outline is 20 wide and 0.01 high, and narrows to 0.001 at x = 10.
  for (const t_vect2& p : std::vector<t_vect2>{{0, 0}, {10, 0.002f}, {20, 0}, {20, 0.01f}, {10, 0.003f}, {0, 0.01f}})
    cas[2].section->AjouterPoint(p, true, false);
  for (Cas& k : cas) {
    auto c = coque(liste(std::move(k.section)));
    c->ConstruireMaillage();
    EXPECT_EQ(c->f_facettes.Count(), 0) << k.nom;
  }
  EXPECT_TRUE(dialogues_.texts().empty());
}

TEST_F(CoqueAdvMaillage, FailingMesherLeavesTheCapsOpenSilently) {
  // The link has to go before the script is written: writing through it would overwrite the real
  // mesher it points to.
  std::filesystem::remove(dossier_.path() / "bin" / "Meshvane");
  dossier_.write("bin/Meshvane", "#!/bin/sh\nexit 1\n");
  // The script needs the execute permission to be run at all; without it the test would exercise a
  // failure to start instead of a failing exit code.
  std::filesystem::permissions(dossier_.path() / "bin" / "Meshvane", std::filesystem::perms::owner_all);
  auto c = coque(liste(sectionRonde(0), sectionRonde(1)));
  c->f_representeSkeleton = true;
  c->ConstruireMaillage();
  EXPECT_EQ(facettesDans(*c, 0, 6).size(), 0u);
  // The 2 × 5 triangles between the sections remain, so a failed cap costs nothing but the cap,
  // and the mesh still counts as valid.
  EXPECT_EQ(facettes(*c).size(), 10u);
  EXPECT_TRUE(dialogues_.texts().empty());
  EXPECT_TRUE(c->f_maillage_Ok);
  dossierTravailVide();
}

TEST_F(CoqueAdvMaillage, HullWithoutSectionsBuildsAnEmptyMesh) {
  auto c = coque({});
  c->ConstruireMaillage();
  EXPECT_EQ(c->f_Noeuds.Count(), 0);
  EXPECT_EQ(c->f_facettes.Count(), 0);
  EXPECT_EQ(c->f_Mailles.Count(), 0);
  EXPECT_TRUE(c->f_maillage_Ok);
  EXPECT_TRUE(dialogues_.texts().empty());
}

TEST_F(CoqueAdvMaillage, UnequalSectionsAreNotJoined) {
  auto c = coque(liste(sectionRonde(0, 6), sectionRonde(1, 5), sectionRonde(2, 5)));
  c->ConstruireMaillage();
  // No induced section; facets only between the two sections of five points.
  EXPECT_EQ(c->f_Mailles.Count(), 3);
  // Nodes 0 to 5 belong to the first section and 6 to 10 to the second; a facet touching both
  // ranges would join outlines of unequal size.
  int32_t entre = 0;
  for (const FacetteCoqueAdv& f : facettes(*c)) {
    bool touche0 = false;
    for (int32_t n : f.noeuds) touche0 = touche0 || n < 6;
    bool touche1 = false;
    for (int32_t n : f.noeuds) touche1 = touche1 || (n >= 6 && n < 11);
    if (touche0 && touche1) ++entre;
  }
  EXPECT_EQ(entre, 0);
  // 4 triangles cap the six-point section, 2 × 4 join the five-point ones, and 3 cap the last: 15
  // in all.
  EXPECT_EQ(facettes(*c).size(), 4u + 2 * 4u + 3u);
}

// ---- Induced anchorages

TEST(CoqueAdvAncrages, RailsSpreadTheirAnchoragesUndistorted) {
  auto p = std::make_unique<t_pCoqueAdv>();
  p->distorsion = {2, 2, 2};
  auto& l = *p->listeParamsAncragesInduits;
  // Mode 1 spreads nb anchorages from the first rail point to the second, ends included: three of
  // them step by (1, 2, 3). The distortion of 2 must not touch them.
  l.ajouter(AncrageInduit("R", 1, 3, {0, 0, 0}, {2, 4, 6}));
  // With a single anchorage there is no interval to divide; it stands at the first rail point.
  l.ajouter(AncrageInduit("S", 1, 1, {1, 1, 1}, {9, 9, 9}));
  // A blank name falls back on the element's identifier, giving E0 and E1, so f_identificateur has
  // to be set before the build.
  l.ajouter(AncrageInduit("  ", 1, 2, {0, 0, 0}, {1, 0, 0}));
  // Mode 0 gives one anchorage at the first point: the count of 5 is ignored, and the name keeps
  // its spaces and takes no index.
  l.ajouter(AncrageInduit(" X ", 0, 5, {3, 2, 1}, {9, 9, 9}));
  t_CoqueAdv c(std::move(p));
  c.f_identificateur = "E";
  c.ConstruireMaillage();
  EXPECT_EQ(c.f_NomAncragesInduits.Lines(),
            (std::vector<std::string>{"R0", "R1", "R2", "S0", "E0", "E1", " X "}));
  const std::vector<t_vect3> attendus{{0, 0, 0}, {1, 2, 3}, {2, 4, 6}, {1, 1, 1},
                                      {0, 0, 0}, {1, 0, 0}, {3, 2, 1}};
  EXPECT_EQ(c.f_ancragesInduits.Items(), attendus);
  EXPECT_EQ(c.f_PointsInt.Count() >= 7, true);
  // The anchorages must also be among the interior points, wherever they stand there; the order
  // isn't checked.
  for (const t_vect3& a : attendus) {
    bool trouve = false;
    for (const t_vect3& q : c.f_PointsInt.Items()) trouve = trouve || q == a;
    EXPECT_TRUE(trouve);
  }

  // A second build replaces them.
  c.ConstruireMaillage();
  EXPECT_EQ(c.f_ancragesInduits.Count(), 7);

  TStringList noms;
  c.FillNomsAncragesInduitsDependantNomElem("E", noms);
  EXPECT_EQ(noms.Lines(), c.f_NomAncragesInduits.Lines());
}

}  // namespace coque_adv_maillage_test
