// The picture mapping's shapes, triangulation and texture projection. The triangulations
// run the stand-in mesher lying beside the test programs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "geometry/UnitDelaunay.h"
#include "picture_mapping_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

using namespace picturetest;
namespace fs = std::filesystem;

namespace {

// Gathers up to three shapes in the order given and skips the null ones. Going through pointers to
// the parameters allows each to be moved, which an initializer list of unique_ptr would not.
std::vector<std::unique_ptr<t_polygone_2d>> formes(std::unique_ptr<t_polygone_2d> a,
                                                   std::unique_ptr<t_polygone_2d> b = nullptr,
                                                   std::unique_ptr<t_polygone_2d> c = nullptr) {
  std::vector<std::unique_ptr<t_polygone_2d>> v;
  for (auto* p : {&a, &b, &c})
    if (*p) v.push_back(std::move(*p));
  return v;
}

// Looks at x and y only, with a small margin because coordinates may be rounded on their way
// through the mesher.
bool estNoeud(const t_3dFilaire& e, t_vect2 p) {
  for (const t_vect3& n : e.f_Noeuds.Items())
    if (std::fabs(n[0] - p[0]) < 1e-5 && std::fabs(n[1] - p[1]) < 1e-5) return true;
  return false;
}

// Margin on a sum over many small facets, whose rounding errors add up.
constexpr double kToleranceAire = 1e-4;

}  // namespace

TEST(PictureMappingFormes, OneClosedSquareIsOneOuterShapeWithoutHole) {
  t_liste_polygone_2d liste;
  liste.Ajouter(Carre(0, 0, 10));
  const auto groupes = GroupesTriangulation(liste);
  ASSERT_EQ(groupes.size(), 1u);
  // Compares addresses: a group points at the polygons of the list, so the list must live as long
  // as the groups are used.
  EXPECT_EQ(groupes[0].exterieur, liste.get_element(0));
  EXPECT_TRUE(groupes[0].interieurs.empty());
  EXPECT_FLOAT_EQ(AireMaxTriangles(liste), 0.2f);
}

TEST(PictureMappingFormes, NestedSquaresAlternateOuterAndHole) {
  t_liste_polygone_2d liste;
  // Listed innermost first, so that the order found is the geometry's, not the list's.
  liste.Ajouter(Carre(4, 4, 2));
  liste.Ajouter(Carre(2, 2, 6));
  liste.Ajouter(Carre(0, 0, 10));
  const auto groupes = GroupesTriangulation(liste);
  // The 10-wide square is an outer shape, the 6-wide one directly inside it a hole, and the 2-wide
  // one inside that hole an outer shape again, which starts its own group with nothing inside.
  ASSERT_EQ(groupes.size(), 2u);
  EXPECT_EQ(groupes[0].exterieur, liste.get_element(2));
  ASSERT_EQ(groupes[0].interieurs.size(), 1u);
  EXPECT_EQ(groupes[0].interieurs[0], liste.get_element(1));
  EXPECT_EQ(TypeListeInterieure(*groupes[0].interieurs[0]), kListeTrou);
  EXPECT_EQ(groupes[1].exterieur, liste.get_element(0));
  EXPECT_TRUE(groupes[1].interieurs.empty());
}

TEST(PictureMappingFormes, OpenShapesInsideAreConstraintLinesAndSeparateShapesOuterOnes) {
  t_liste_polygone_2d liste;
  liste.Ajouter(Carre(0, 0, 10));
  // The last point differs from the first, which makes it a line to follow and not a hole to cut.
  liste.Ajouter(Polyligne({{2, 5}, {5, 6}, {8, 5}}));
  liste.Ajouter(Carre(20, 0, 3));  // beside, not inside
  liste.Ajouter(std::make_unique<t_polygone_2d>());
  const auto groupes = GroupesTriangulation(liste);
  // Four shapes give two groups: the polyline joins the first square, and the shape without points
  // is dropped. The ASSERT protects the indexing below.
  ASSERT_EQ(groupes.size(), 2u) << "an empty shape makes no triangulation";
  ASSERT_EQ(groupes[0].interieurs.size(), 1u);
  EXPECT_EQ(TypeListeInterieure(*groupes[0].interieurs[0]), kListeOuverte);
  EXPECT_EQ(groupes[1].exterieur, liste.get_element(2));
}

TEST(PictureMappingMaillage, OneSquareGivesFlatFacetsCoveringIt) {
  t_PictureMapping e(BlocAvecFormes(formes(Carre(0, 0, 10))));
  EXPECT_NEAR(SommeAiresFacettes(e), 100, kToleranceAire);
  // The sum above has already built the mesh, so the fields can be read directly from here on.
  // Without this check the loops below could pass on an empty mesh.
  ASSERT_GT(e.f_facettes.Count(), 0);
  for (const t_vect3& n : e.f_Noeuds.Items()) EXPECT_EQ(n[2], 0);
  // No triangle exceeds the area limit (the mesher keeps to it).
  for (const auto& f : e.f_facettes.Items()) EXPECT_LE(AireFacette(*f, e.f_Noeuds), 0.2f + 1e-5);
  // The facets take the element colour: no colour list of their own.
  EXPECT_TRUE(e.f_ListeCoulAmbiantesFacettes == nullptr || e.f_ListeCoulAmbiantesFacettes->Count() == 0);
  EXPECT_EQ(e.f_couleur, (t_coulRGB{180, 180, 180}));
}

TEST(PictureMappingMaillage, NestedSquaresLeaveTheRingBetweenTheInnerTwoEmpty) {
  t_PictureMapping e(BlocAvecFormes(formes(Carre(0, 0, 10), Carre(2, 2, 6), Carre(4, 4, 2))));
  // The 6-wide hole takes away 36 and the 2-wide island gives 4 back, so 68 must remain.
  EXPECT_NEAR(SommeAiresFacettes(e), 100 - 36 + 4, kToleranceAire);
  for (const auto& f : e.facettes().Items()) {
    const t_vect3 c = CentreFacette(e, *f);
    const bool dansLe6 = c[0] > 2 && c[0] < 8 && c[1] > 2 && c[1] < 8;
    const bool dansLe2 = c[0] > 4 && c[0] < 6 && c[1] > 4 && c[1] < 6;
    // The total area alone could hide a facet in the ring made up for by a gap elsewhere, so each
    // facet's centre is checked too.
    EXPECT_FALSE(dansLe6 && !dansLe2) << "facet centred at " << c[0] << "," << c[1];
  }
  // Node numbers run on across the two triangulations: every facet names existing nodes.
  for (const auto& f : e.f_facettes.Items())
    for (int32_t k : {1, 3, 5}) EXPECT_LT(f->get_valeur(k), e.f_Noeuds.Count());
}

TEST(PictureMappingMaillage, AnOpenPolylineConstrainsTheMeshWithoutCuttingIt) {
  t_PictureMapping e(BlocAvecFormes(formes(Carre(0, 0, 10), Polyligne({{2, 5}, {5, 6.5f}, {8, 5}}))));
  // Closed and cut out, the polyline would be a triangle of 6 by 1.5 and take 4.5 away, leaving
  // 95.5.
  EXPECT_NEAR(SommeAiresFacettes(e), 100, kToleranceAire);
  // The line's own points must be nodes, which shows that the mesh follows it and does not merely
  // cover it.
  for (t_vect2 p : {t_vect2{2, 5}, t_vect2{5, 6.5f}, t_vect2{8, 5}}) EXPECT_TRUE(estNoeud(e, p));
}

TEST(PictureMappingMaillage, AFailedTriangulationIsReportedAndKeepsTheShapesDone) {
  // Read before the temporary folder takes over as the program's folder; afterwards this would
  // name the script written below, which would then call itself.
  const std::string vrai = DossierProgramme() + "/Meshvane";
  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  // The script needs cat from the system's folders.
  dossier.setEnv("PATH", "/usr/bin:/bin");
  // Sends the mesher's work folders to a place of their own, so that the check at the end can tell
  // whether they were removed.
  dossier.setEnv("TMPDIR", dossier / "tmp");
  fs::create_directories(dossier / "tmp");
  // The stand-in meshes the first shape; every later run fails.
  const std::string script = dossier.write(
      "bin/Meshvane", "#!/bin/sh\nc='" + (dossier / "count") +
                          "'\nn=$(cat \"$c\" 2>/dev/null || echo 0)\nn=$((n+1))\necho $n > \"$c\"\n"
                          "[ $n -gt 1 ] && exit 1\nexec '" + vrai + "' \"$@\"\n");
  // A freshly written file cannot be run until it has the execute permission. The script keeps its
  // run count in a file, as each run is a new process.
  fs::permissions(script, fs::perms::owner_all);

  t_PictureMapping e(BlocAvecFormes(formes(Carre(0, 0, 10), Carre(20, 0, 3))));
  // The first square's 100 stays, and the 3-wide square's 9 is missing because its run was the one
  // that failed.
  EXPECT_NEAR(SommeAiresFacettes(e), 100, kToleranceAire);
  // The whole list is compared, so a second message would fail the test as well.
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"Triangulation error (V2) - Process problem!"});
  // The mesher's private work folders are gone.
  EXPECT_TRUE(fs::is_empty(dossier / "tmp"));
}

TEST(PictureMappingProjection, MapsTheShapesBoxOntoTheFirstFourFramePoints) {
  // The square spans x 1 to 11 and y 2 to 12, the polyline x 0 to 3 and y 5 to 30. Together the
  // box starts at (0,2) and measures 11 by 28, with each shape setting some of its sides.
  auto bloc = BlocAvecFormes(formes(Carre(1, 2, 10), Polyligne({{0, 5}, {3, 30}, {1, 20}, {0, 5}})));
  bloc->CadreMappedOnPicture.vider();
  // The fifth point (1,1) must be ignored: it matches none of the destinations expected below.
  for (t_vect2 p : {t_vect2{10, 20}, t_vect2{600, 25}, t_vect2{15, 470}, t_vect2{630, 460}, t_vect2{1, 1}})
    bloc->CadreMappedOnPicture.ajouter(p);
  t_PictureMapping e(std::move(bloc));
  e.f_projectionTexture.idTexture = 7;
  e.Noeuds();
  const t_projectionTexture& t = e.f_projectionTexture;
  EXPECT_EQ(t.textureRef, 3);
  EXPECT_EQ(t.ProjectiveDef_SrcRef, (t_vect2{0, 2}));
  EXPECT_EQ(t.ProjectiveDef_SrcSize, (t_vect2{11, 28}));
  EXPECT_EQ(t.ProjectiveDef_DstPt0, (t_vect2{10, 20}));
  EXPECT_EQ(t.ProjectiveDef_DstPt1, (t_vect2{600, 25}));
  EXPECT_EQ(t.ProjectiveDef_DstPt2, (t_vect2{15, 470}));
  EXPECT_EQ(t.ProjectiveDef_DstPt3, (t_vect2{630, 460}));
  EXPECT_EQ(t.projection3DVector, (t_vect3{0, 0, -1}));
  EXPECT_EQ(t.projection3DCenter, (t_vect3{0, 0, 0}));
  EXPECT_EQ(t.projection3DRefU, (t_vect3{1, 0, 0}));
  EXPECT_EQ(t.projection3DRefV, (t_vect3{0, 1, 0}));
  EXPECT_EQ(t.texturePos, (t_vect2{0, 0}));
  EXPECT_EQ(t.textureScale, 1);
  EXPECT_EQ(t.textureRotation, 0);
  EXPECT_EQ(t.idTexture, -1) << "a new picture is loaded again by the view";
  EXPECT_FALSE(e.f_pictureChanged);

  // An unchanged picture keeps the view's texture.
  e.f_projectionTexture.idTexture = 7;
  e.invalider3D();
  e.Noeuds();
  EXPECT_EQ(e.f_projectionTexture.idTexture, 7);
}

TEST(PictureMappingProjection, AShortFrameBorrowsTheDefaultCorners) {
  auto bloc = BlocAvecFormes(formes(Carre(0, 0, 1)));
  bloc->CadreMappedOnPicture.vider();
  // Only the first point is given. Each missing one is taken from the default corner of the same
  // rank, so the second becomes (640,0) and not (0,0).
  bloc->CadreMappedOnPicture.ajouter({5, 6});
  t_PictureMapping e(std::move(bloc));
  e.Noeuds();
  const t_projectionTexture& t = e.f_projectionTexture;
  EXPECT_EQ(t.ProjectiveDef_DstPt0, (t_vect2{5, 6}));
  EXPECT_EQ(t.ProjectiveDef_DstPt1, (t_vect2{640, 0}));
  EXPECT_EQ(t.ProjectiveDef_DstPt2, (t_vect2{0, 480}));
  EXPECT_EQ(t.ProjectiveDef_DstPt3, (t_vect2{640, 480}));
}
