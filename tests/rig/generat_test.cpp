// The generated element: its "sections=" line, DES block and streams, the point files
// (found under the stored folder only), the spine frame, facets and distortion.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "element_kind_cases.h"
#include "foundation/file_numbers.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/generat.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "scene/fichier_points_3dp.h"
#include "support/temp_folder.h"

namespace generat_test {

using rigcases::BlockCutShort;
using rigcases::BlockStream;
using rigcases::ElementRecord;

const t_chaine8 kVersionGenerat("11122025");
// Largest difference Proche accepts on each coordinate, taken as an absolute value, so it suits
// the small coordinates used here.
constexpr float kTol = 1e-5f;

using Lignes = std::vector<std::string>;
using Points = std::vector<t_vect3>;

// Each point becomes one line of three numbers separated by spaces and ended by CRLF, the form the
// mesh tests then read back through the element.
std::string textePoints(const Points& p_points) {
  std::string t;
  for (const t_vect3& p : p_points)
    t += FormatFixedFile(p[0], 6) + " " + FormatFixedFile(p[1], 6) + " " + FormatFixedFile(p[2], 6) + "\r\n";
  return t;
}

// Points at (0, 0, i), i = 0 … n − 1: a straight spine up z.
Points epineDroite(int n) {
  Points p;
  for (int i = 0; i < n; ++i) p.push_back({0, 0, float(i)});
  return p;
}

// Four corners in the plane z = 0, with the first not repeated at the end. A section drawn from it
// therefore adds four nodes, the number the mesh counts below rest on.
const Points kCarre{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};

// Holds the point files of one test. The files are read when the mesh is built, so the folder must
// still exist and be filled when ConstruireMaillage runs.
struct DossierGenerat {
  testsupport::TempFolder tmp;
  // The name may hold a subfolder, as in "data/gen.3dp", and is used with exactly the case given.
  void ecrire(const std::string& p_nom, const Points& p_points) { tmp.write(p_nom, textePoints(p_points)); }
  std::string chemin() const { return tmp.path().string(); }
};

std::unique_ptr<t_pGenerat> blocGenerat(const std::string& p_chemin,
                                        const std::vector<std::pair<std::string, float>>& p_sections,
                                        const std::string& p_nom = "GEN") {
  auto b = std::make_unique<t_pGenerat>();
  b->nom = p_nom;
  b->chemin = p_chemin;
  // Names and scales are parallel lists: the scale at index i belongs to the name at index i, so
  // each pass adds one entry to both.
  for (const auto& [nom, echelle] : p_sections) {
    b->f_listeRefSections.Add(nom);
    b->f_listeEchelles.Ajouter(echelle);
  }
  return b;
}

// Takes over the block and builds the mesh at once, so the point files must be written before the
// call. A test that adds files later has to invalidate and build again itself.
std::unique_ptr<t_Generat> construit(std::unique_ptr<t_pGenerat> p_bloc) {
  auto g = std::make_unique<t_Generat>(std::move(p_bloc));
  g->ConstruireMaillage();
  return g;
}

// Returns the element's DES text line by line, opening and closing brackets included, so that
// tests can address a parameter by its line index.
Lignes blocDES(t_element3D& p_element) {
  TStringList l;
  p_element.Ecrire_DansStringList(l, "", nullptr, false, false);
  return l.Lines();
}

::testing::AssertionResult Proche(const t_vect3& a, const t_vect3& b) {
  // The test is written as a negated "<=" so that a NaN coordinate fails: any comparison with NaN
  // is false, and "> kTol" would let it pass.
  for (size_t k = 0; k < 3; ++k)
    if (!(std::fabs(a[k] - b[k]) <= kTol))
      return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") vs ("
                                           << b[0] << ", " << b[1] << ", " << b[2] << ")";
  return ::testing::AssertionSuccess();
}

// The node indices named by the facets.
std::vector<int32_t> noeudsDesFacettes(t_Generat& p_g) {
  // In a facet's row the node indices stand at the odd positions, so the loop starts at 1 and
  // steps by 2: a row of six values gives those at 1, 3 and 5.
  std::vector<int32_t> n;
  for (int32_t f = 0; f < p_g.f_facettes.Count(); ++f)
    for (int32_t k = 1; k < p_g.f_facettes.GET_count(f); k += 2) n.push_back(p_g.f_facettes.GET_valeur(f, k));
  return n;
}

// ---- Parameter lines

TEST(GeneratBlock, SectionsLineReadsGroupsAndIsAlwaysTaken) {
  // One line and what it must leave in the block. "suite" is the flag that tells the caller the
  // parameter continues on the next line.
  struct Cas {
    std::string ligne;
    Lignes noms;
    std::vector<float> echelles;
    bool suite;
  };
  // Names come back upper-cased. Text without a parenthesised group adds nothing, while a group
  // with an unreadable scale keeps its name with scale 0, so both lists stay the same length. A
  // trailing "/" sets the continuation flag.
  const std::vector<Cas> cas = {
      {"sections=(S1, 1)(S2, 0.5)", {"S1", "S2"}, {1, 0.5f}, false},
      {"sections=(s1, 2.25)", {"S1"}, {2.25f}, false},
      {"sections=", {}, {}, false},
      {"sections=S1, 1", {}, {}, false},
      {"sections=(S1, x)", {"S1"}, {0}, false},
      {"sections=(A, 1)/", {"A"}, {1}, true},
  };
  for (const Cas& c : cas) {
    t_pGenerat b;
    std::string ligne = c.ligne;
    bool suite = false;
    // The result says that the parameter was recognised, not that it held anything: "sections="
    // and "sections=S1, 1" return true as well, with empty lists.
    EXPECT_TRUE(b.LireParamValueFromLigneFichierDES(pa_sections, ligne, suite)) << c.ligne;
    EXPECT_EQ(b.f_listeRefSections.Lines(), c.noms) << c.ligne;
    ASSERT_EQ(b.f_listeEchelles.Count(), int32_t(c.echelles.size())) << c.ligne;
    for (size_t i = 0; i < c.echelles.size(); ++i) EXPECT_EQ(b.f_listeEchelles.GET_valeur(int32_t(i)), c.echelles[i]);
    EXPECT_EQ(suite, c.suite) << c.ligne;
  }
  t_pGenerat b;
  // A parameter other than the sections is not taken by the block, and the method answers false.
  std::string autre = "longueur=3";
  bool suite = false;
  EXPECT_FALSE(b.LireParamValueFromLigneFichierDES(pa_Longueur, autre, suite));
}

TEST(GeneratBlock, DesBlockInOrderAndSectionsReadBack) {
  auto b = blocGenerat("C:\\RIGS", {{"S1", 1}, {"S2", 0.5f}});
  b->teinte = {1, 2, 3};
  b->alpha = 4;
  b->distorsion = {1, 1.5f, 2};
  b->intersections = true;
  b->infos_dossier.id = "ID";
  b->infos_dossier.notes = "N";
  // The element takes over the block here, so b is null from now on and further changes would have
  // to go through g.
  t_Generat g(std::move(b));
  const Lignes l = blocDES(g);
  // The checks below use fixed indices up to 11, so a wrong line count has to stop the test first.
  ASSERT_EQ(l.size(), 12u);
  EXPECT_EQ(l[0], "[GENERAT");
  EXPECT_EQ(l[1], "nom=GEN");
  EXPECT_EQ(l[2], "visible=1");
  EXPECT_EQ(l[3], "chemin=C:\\RIGS");
  EXPECT_EQ(l[4], "couleur=(1,2,3,4)");
  EXPECT_EQ(l[5], "position=(0,0,0)");
  // The value of the angles is left open here, as just the keyword is compared.
  EXPECT_EQ(l[6].rfind("angles=", 0), 0u);
  EXPECT_EQ(l[7], "code=intersections");
  EXPECT_EQ(l[8], "sections=(S1, 1)(S2, 0.5)");
  // Six fields separated by five commas: the id comes first, the notes last, and the four unset
  // ones between them stay as empty places.
  EXPECT_EQ(l[9], "dossier=(ID,,,,,N)");
  EXPECT_EQ(l[10], "distorsion=(1,1.5,2)");
  EXPECT_EQ(l[11], "]");

  t_pGenerat relu;
  // The keyword on the written line itself selects the parameter, so the check covers the keyword
  // as well as the values.
  std::string ligne = l[8];
  bool suite = false;
  EXPECT_TRUE(relu.LireParamValueFromLigneFichierDES(ParametreFromMotCleDES(ligne), ligne, suite));
  // Writing the line again compares names, scales, order and spacing in one step.
  EXPECT_EQ(relu.LigneSectionsDES(), l[8]);

  // Without sections there is no sections line.
  t_Generat vide(blocGenerat("", {}));
  for (const std::string& x : blocDES(vide)) EXPECT_EQ(x.rfind("sections=", 0), std::string::npos) << x;
}

// ---- Streams

// Names (count, two 2-byte texts), scales (count, two reals), the 7-byte folder.
INSTANTIATE_TEST_SUITE_P(Generat, BlockStream,
                         rigcases::Flux<t_pGenerat>(
                             "GENERAT",
                             std::shared_ptr<const t_pGenerat>(blocGenerat("/d/RIGS", {{"S1", 1}, {"S2", 0.5f}})),
                             {kVersionGenerat}, [](int64_t r) { return (4 + 2 * (8 + 2)) + (4 + 2 * r) + (8 + 7); },
                             nullptr,
                             [](const t_pGenerat& b, const t_pGenerat&) {
                               EXPECT_EQ(b.f_listeRefSections.Lines(), (Lignes{"S1", "S2"}));
                               // Index 1 is the second scale. A reader that mixed up the order of
                               // the scales would give 1 here.
                               EXPECT_EQ(b.f_listeEchelles.GET_valeur(1), 0.5f);
                               EXPECT_EQ(b.chemin, "/d/RIGS");
                             }),
                         rigcases::NomFlux);

// The read element and its source are compared through their DES blocks, which cover the folder,
// the sections and the base parameters in one text. The scale 2 differs from the 1 used in most
// tests.
INSTANTIATE_TEST_SUITE_P(Generat, ElementRecord,
                         rigcases::AuxLargeurs(rigcases::Cas<t_Generat>(
                                                   GENERAT, "GENERAT", "GEN",
                                                   [] {
                                                     return std::make_unique<t_Generat>(blocGenerat("/d", {{"S1", 2}}));
                                                   },
                                                   [](t_Generat& lu, t_Generat& source) {
                                                     EXPECT_EQ(blocDES(lu), blocDES(source));
                                                   }),
                                               {kVersionGenerat}),
                         rigcases::NomRecord);

INSTANTIATE_TEST_SUITE_P(
    Generat, BlockCutShort,
    ::testing::Values(rigcases::Coupe("Generat", std::shared_ptr<const t_pGenerat>(blocGenerat("/d", {{"S1", 1}})),
                                      kVersionGenerat, rtExtended)));

// The source is changed after the copy is made, so a shared list or block would show up in the
// copy. The last check ties the base class access to the typed one: both must give the copy's own
// block.
TEST(GeneratElement, CopyHasItsOwnBlock) {
  t_Generat g(blocGenerat("/d", {{"S1", 1}}));
  std::unique_ptr<t_element3D> c = g.get_copy();
  auto* copie = dynamic_cast<t_Generat*>(c.get());
  ASSERT_NE(copie, nullptr);
  g.pGenerat().f_listeRefSections.Clear();
  g.pGenerat().chemin = "x";
  EXPECT_EQ(copie->pGenerat().f_listeRefSections.Lines(), Lignes{"S1"});
  EXPECT_EQ(copie->pGenerat().chemin, "/d");
  EXPECT_EQ(copie->GetPElt(), &copie->pGenerat());
}

// ---- Point files

TEST(GeneratPointFile, LinesWithoutThreeNumbersAddNoPoint) {
  testsupport::TempFolder tmp;
  // Eight lines, of which "1 2", "a b c" and the empty one lack three numbers, so five points
  // remain. Spaces, tabs, commas and semicolons all separate, a fourth number is ignored, and
  // "1e1" and ".5" are valid numbers.
  const std::string f = tmp.write("P.3DP", "1 2 3\n1 2\na b c\n4;5;6\n7,8,9\n\t10\t11\t12 13\n\n1e1 -2.5 .5\n");
  Points p;
  ASSERT_TRUE(LireFichierPoints3DP(f, {true, true}, p));
  const Points attendu{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {10, -2.5f, 0.5f}};
  ASSERT_EQ(p.size(), attendu.size());
  for (size_t i = 0; i < p.size(); ++i) EXPECT_TRUE(Proche(p[i], attendu[i])) << i;
  // The outside file element's reading: every line one point, what is not a number 0.
  Points q;
  ASSERT_TRUE(LireFichierPoints3DP(f, {}, q));
  // The same eight lines now give eight points, the empty line included. "1 2" becomes (1, 2, 0),
  // its missing third value read as 0.
  EXPECT_EQ(q.size(), 8u);
  EXPECT_TRUE(Proche(q[1], {1, 2, 0}));
  Points r;
  // A file that cannot be found is reported by the result, and the output list stays empty.
  EXPECT_FALSE(LireFichierPoints3DP(tmp / "NONE.3DP", {}, r));
  EXPECT_TRUE(r.empty());
}

TEST(GeneratPointFile, NamesThatLeaveTheFolderAreRefused) {
  struct Cas {
    std::string chemin, base, attendu;
  };
  // An empty result means refused. A path part that is exactly ".." is refused wherever it stands,
  // while "..S1" is an ordinary name. Names that start with a separator or a drive, an empty name
  // and a blank folder are refused too. An accepted path has its drive dropped and its backslashes
  // turned to slashes.
  const std::vector<Cas> cas = {
      {"/d/RIGS", "S1", "/d/RIGS/S1.3DP"},
      {"C:\\RIGS\\", "SUB\\S1", "/RIGS/SUB/S1.3DP"},
      {"/d", "..S1", "/d/..S1.3DP"},
      {"/d", "..\\S1", ""},
      {"/d", "SUB/../../S1", ""},
      {"/d", "..", ""},
      {"/d", "/S1", ""},
      {"/d", "\\S1", ""},
      {"/d", "C:S1", ""},
      {"/d", "", ""},
      {"", "S1", ""},
      {"  ", "S1", ""},
  };
  for (const Cas& c : cas) EXPECT_EQ(CheminFichierGenerat3DP(c.chemin, c.base), c.attendu) << c.chemin << " " << c.base;
}

// ---- Mesh

TEST(GeneratMesh, TwoSectionsOverAFourPointSpine) {
  DossierGenerat d;
  d.ecrire("GEN.3DP", epineDroite(4));
  d.ecrire("S1.3DP", kCarre);
  d.ecrire("S2.3DP", kCarre);
  // The element is called "GEN.ELT" and its spine is found in GEN.3DP, so the name's own extension
  // plays no part in the file name.
  auto g = construit(blocGenerat(d.chemin(), {{"S1", 1}, {"S2", 1}}, "GEN.ELT"));
  EXPECT_TRUE(g->f_maillage_Ok);
  // The nodes lie in order: spine 0 to 3, S1 4 to 7, S2 8 to 11. The first polyline is the spine
  // and the next two are the sections.
  EXPECT_EQ(g->f_Noeuds.Count(), 12);
  ASSERT_EQ(g->f_Mailles.Count(), 3);
  EXPECT_EQ(g->f_Mailles.GET_count(0), 4);
  EXPECT_EQ(g->f_Mailles.GET_valeur(1, 0), 4);
  // Last corner of the second section: 4 spine nodes + 4 nodes of S1 + 3 = 11.
  EXPECT_EQ(g->f_Mailles.GET_valeur(2, 3), 11);
  // Two facets for each of the three gaps between neighbouring points make six. The last corner is
  // not joined back to the first.
  EXPECT_EQ(g->f_facettes.Count(), 6);
  for (int32_t n : noeudsDesFacettes(*g)) {
    // Facets run between sections and never touch the spine, whose nodes are 0 to 3.
    EXPECT_GE(n, 4);
    EXPECT_LT(n, 12);
  }
}

TEST(GeneratMesh, CollinearSpinePlacesXAlongZAndYAlongY) {
  DossierGenerat d;
  d.ecrire("GEN.3DP", {{2, 3, 0}, {2, 3, 1}, {2, 3, 2}});
  d.ecrire("S1.3DP", {{0.5f, 0.25f, 9}, {-1, 2, 0}});
  auto g = construit(blocGenerat(d.chemin(), {{"S1", 1}}));
  ASSERT_EQ(g->f_Noeuds.Count(), 5);
  // The first section sits on the spine's second point, (2, 3, 1). Its point (0.5, 0.25) gives y =
  // 3 + 0.25 and z = 1 + 0.5, and the 9 in the file's third column has no effect.
  EXPECT_TRUE(Proche(g->f_Noeuds.get_element(3), {2, 3.25f, 1.5f}));
  EXPECT_TRUE(Proche(g->f_Noeuds.get_element(4), {2, 5, 0}));
  // The scale multiplies the point first.
  auto g2 = construit(blocGenerat(d.chemin(), {{"S1", 2}}));
  // With scale 2 the same point becomes (1, 0.5), so y = 3 + 0.5 and z = 1 + 1. The spine itself
  // is not scaled.
  EXPECT_TRUE(Proche(g2->f_Noeuds.get_element(3), {2, 3.5f, 2}));
}

TEST(GeneratMesh, FrameWithBothBxAndByNegativeIsTurned) {
  DossierGenerat d;
  // u = (0, 0, 1), v = (1, 1, 0)/√2: e points to negative x and y.
  d.ecrire("GEN.3DP", {{0, 0, 0}, {0, 0, 1}, {1, 1, 1}});
  d.ecrire("S1.3DP", {{1, 0, 0}, {0, 1, 0}});
  auto g = construit(blocGenerat(d.chemin(), {{"S1", 1}}));
  ASSERT_EQ(g->f_Noeuds.Count(), 5);
  // This is cos 45°, about 0.7071. Here e is u − v normalised, (−0.5, −0.5, r), so the turned B is
  // (0.5, 0.5, r), already of length 1. The section stands on the spine's second point, (0, 0, 1),
  // which adds 1 to z.
  const float r = std::sqrt(0.5f);
  // P1 + A with A = −(u × v) normalised, P1 + B with B = (−e.x, −e.y, e.z) normalised.
  EXPECT_TRUE(Proche(g->f_Noeuds.get_element(3), {r, -r, 1}));
  EXPECT_TRUE(Proche(g->f_Noeuds.get_element(4), {0.5f, 0.5f, 1 + r}));
}

TEST(GeneratMesh, DistortionScalesEveryNodeSpineIncluded) {
  DossierGenerat d;
  d.ecrire("GEN.3DP", epineDroite(4));
  d.ecrire("S1.3DP", kCarre);
  auto plain = construit(blocGenerat(d.chemin(), {{"S1", 1}}));
  auto b = blocGenerat(d.chemin(), {{"S1", 1}});
  // The factor has to act on placed nodes. The point (1, 0, 0) lands at z = 1 + 1 = 2 and must
  // become 4; stretching the spine alone would give 2 + 1 = 3.
  b->distorsion = {1, 1, 2};
  auto etire = construit(std::move(b));
  ASSERT_EQ(etire->f_Noeuds.Count(), plain->f_Noeuds.Count());
  for (int32_t i = 0; i < plain->f_Noeuds.Count(); ++i) {
    const t_vect3 p = plain->f_Noeuds.get_element(i);
    EXPECT_TRUE(Proche(etire->f_Noeuds.get_element(i), {p[0], p[1], 2 * p[2]})) << i;
  }
}

// The section file exists, yet without a spine there is nowhere to place it, so no node or
// polyline is made. The mesh still counts as built.
TEST(GeneratMesh, MissingSpineGivesAnEmptyValidMesh) {
  DossierGenerat d;
  d.ecrire("S1.3DP", kCarre);
  auto g = construit(blocGenerat(d.chemin(), {{"S1", 1}}));
  EXPECT_TRUE(g->f_maillage_Ok);
  EXPECT_EQ(g->f_Noeuds.Count(), 0);
  EXPECT_EQ(g->f_Mailles.Count(), 0);
}

TEST(GeneratMesh, MissingSectionStopsLaterFacetsButNotLaterPolylines) {
  DossierGenerat d;
  d.ecrire("GEN.3DP", epineDroite(6));
  for (const char* s : {"S1.3DP", "S2.3DP", "S4.3DP"}) d.ecrire(s, kCarre);
  auto g = construit(blocGenerat(d.chemin(), {{"S1", 1}, {"S2", 1}, {"S3", 1}, {"S4", 1}}));
  // S3 has no file. The six spine nodes and the four of S1, S2 and S4 remain, with one polyline
  // each for the spine and the three sections found.
  EXPECT_EQ(g->f_Noeuds.Count(), 6 + 3 * 4);
  EXPECT_EQ(g->f_Mailles.Count(), 4);
  EXPECT_EQ(g->f_facettes.Count(), 6);
  // The nodes of S4 start at 6 + 2 × 4 = 14, so this bound shows that no facet reaches it: the six
  // facets all lie between S1 and S2.
  for (int32_t n : noeudsDesFacettes(*g)) EXPECT_LT(n, 6 + 2 * 4);
}

TEST(GeneratMesh, SectionPastTheSpineCountsAsMissing) {
  DossierGenerat d;
  d.ecrire("GEN.3DP", epineDroite(3));
  d.ecrire("S1.3DP", kCarre);
  // The same existing file is named twice, so a missing file cannot explain the result. Three
  // spine points leave room for one section, where the four points of the first mesh test carry
  // two.
  auto g = construit(blocGenerat(d.chemin(), {{"S1", 1}, {"S1", 1}}));
  EXPECT_EQ(g->f_Noeuds.Count(), 3 + 4);
  EXPECT_EQ(g->f_Mailles.Count(), 2);
  EXPECT_EQ(g->f_facettes.Count(), 0);
}

TEST(GeneratMesh, ShorterLaterSectionIsNotJoined) {
  DossierGenerat d;
  d.ecrire("GEN.3DP", epineDroite(4));
  d.ecrire("S1.3DP", kCarre);
  d.ecrire("S2.3DP", {{1, 0, 0}, {0, 1, 0}});
  auto g = construit(blocGenerat(d.chemin(), {{"S1", 1}, {"S2", 1}}));
  // Both sections are drawn, with four and two nodes, but no facet joins them, not even along the
  // two points that both have.
  EXPECT_EQ(g->f_Noeuds.Count(), 4 + 4 + 2);
  EXPECT_EQ(g->f_Mailles.Count(), 3);
  EXPECT_EQ(g->f_facettes.Count(), 0);
}

TEST(GeneratMesh, LongFilesAreReadWhole) {
  DossierGenerat d;
  // Enough points that a reader stopping at a smaller fixed limit would give a shorter spine.
  d.ecrire("GEN.3DP", epineDroite(600));
  auto g = construit(blocGenerat(d.chemin(), {}));
  EXPECT_EQ(g->f_Noeuds.Count(), 600);
  EXPECT_EQ(g->f_Mailles.GET_count(0), 600);
}

TEST(GeneratMesh, FailedLookupLeavesTheFolderAsStored) {
  DossierGenerat d;
  // The folder does not exist yet. The path must remain word for word in the block and in the DES
  // text, or saving the rig after a failed lookup would change it.
  const std::string chemin = d.chemin() + "/NOWHERE";
  auto g = construit(blocGenerat(chemin, {{"S1", 1}}));
  EXPECT_EQ(g->f_Noeuds.Count(), 0);
  EXPECT_EQ(g->pGenerat().chemin, chemin);
  const Lignes l = blocDES(*g);
  EXPECT_EQ(l[3], "chemin=" + chemin);
  // Rebuilding after the files appear finds them in the same folder.
  d.ecrire("NOWHERE/GEN.3DP", epineDroite(3));
  // The failed lookup ended in an empty mesh, and such a mesh counts as valid, so it is
  // invalidated before the second build. The section file is still missing then, which leaves the
  // three spine nodes.
  g->invalider3D();
  g->ConstruireMaillage();
  EXPECT_EQ(g->f_Noeuds.Count(), 3);
}

TEST(GeneratMesh, StoredUpperCaseBackslashFolderFindsLowerCaseFiles) {
  DossierGenerat d;
  d.ecrire("data/gen.3dp", epineDroite(4));
  d.ecrire("data/s1.3dp", kCarre);
  std::string stocke = d.chemin() + "/DATA";
  // The whole path changes case and separators, the temporary folder's part included, so the
  // lookup has to match folder names as well as file names without regard to case.
  std::transform(stocke.begin(), stocke.end(), stocke.begin(), [](char c) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values,
    // which accented letters in a path can have.
    return c == '/' ? '\\' : char(std::toupper(static_cast<unsigned char>(c)));
  });
  auto g = construit(blocGenerat(stocke, {{"S1", 1}}));
  // Four spine nodes and four section nodes, so both lower-case files were found.
  EXPECT_EQ(g->f_Noeuds.Count(), 8);
}

TEST(GeneratMesh, SectionNamesStayInsideTheFolder) {
  DossierGenerat d;
  d.ecrire("data/GEN.3DP", epineDroite(3));
  d.ecrire("S1.3DP", kCarre);
  d.ecrire("data/SUB/S1.3DP", {{1, 0, 0}, {0, 1, 0}});
  const std::string chemin = d.chemin() + "/data";
  struct Cas {
    std::string section;
    int32_t noeuds;
  };
  // The file outside the folder has four points and the one in SUB has two. Three nodes mean that
  // the section was refused, 3 + 2 = 5 that the inner file was used, and 7 would show that the
  // outer file had been read.
  for (const Cas& c : std::vector<Cas>{{"..\\S1", 3}, {"../S1", 3}, {"/S1", 3}, {"SUB\\S1", 5}}) {
    auto g = construit(blocGenerat(chemin, {{c.section, 1}}));
    EXPECT_EQ(g->f_Noeuds.Count(), c.noeuds) << c.section;
  }
}

}  // namespace generat_test
