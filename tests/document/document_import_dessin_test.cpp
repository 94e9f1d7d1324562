// A drawing's polylines joined, simplified and turned into meshes, attachment points and
// cables, a drawing file hung in a boat's rig, and the document taking a drawing in.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/document_import_dessin.h"
#include "document/document_projet.h"
#include "files/UnitTrimoraViewerProject.h"
#include "formats/dxf/rw_dxf2005.h"
#include "foundation/ke_TOOLS.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/dialog_helpers.h"
#include "platform/image_decode.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/string_list.h"
#include "rig/bateau.h"
#include "rules/UnitGaugeParameters.h"
#include "scene/ancrage.h"
#include "scene/cable.h"
#include "scene/elt3d_complexe.h"
#include "scene/maillage_rig.h"
#include "support/project_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace document_import_dessin_test {

// The tests build drawings in memory or as small drawing files, run them through the import and
// compare the resulting element tree by child order, names, nodes and references. In memory a
// drawing is three parallel lists (points, faces, colours) in which one index stands for one
// polyline, so the helpers grow all three together. Options go in as read, while the answers are
// both read and written back, which lets a test state what a question would have given. Scripted
// dialogs record what is asked, so an empty record proves a silent import. The last fixture opens
// a sample project and logs the document's callbacks in one list, so that their order can be
// checked too.
struct Dessin {
  t_liste_polygone_3d polys;
  t_liste_liste_facette faces;
  t_liste_CoulRGB couleurs;

  // A straight run of p_n points from p_depart along x, with a middle point to drop.
  void ligne(t_vect3 p_depart, int p_n, t_coulRGB p_couleur, bool p_avecFace = false) {
    // p_avecFace needs p_n of at least 3, since the face names points 0, 1 and 2; its fourth
    // index, -1, marks a triangle.
    auto p = std::make_unique<t_polygone_3d>();
    std::vector<t_vect3> v;
    for (int i = 0; i < p_n; ++i) v.push_back({p_depart[0] + float(i), p_depart[1], p_depart[2]});
    p->AssignValues(v);
    polys.ajouter(std::move(p));
    // The face list is added even when it is empty, because a missing entry would shift the faces
    // of every later polyline onto the wrong one.
    auto f = std::make_unique<t_liste_facette>();
    if (p_avecFace) f->ajouter({0, 1, 2, -1});
    faces.ajouter(std::move(f));
    couleurs.EditValues([&](std::vector<t_coulRGB>& c) { c.push_back(p_couleur); });
  }
};

// Two colours are enough: joining and mesh sharing depend on whether neighbours have the same
// colour.
const t_coulRGB kRouge{255, 0, 0}, kBleu{0, 0, 255};

// A drawing of given points per polyline, with the options the main window passes.
struct Import : Dessin {
  t_optionsImportDessin options;
  // Read where no question is put and written back after the import; a test presets a field to
  // choose the answer.
  t_reponsesImportDessin reponses;

  Import() {
    // The import called here works from the lists in memory, so this path is not opened.
    options.fichier = "/somewhere/drawing.dxf";
    options.nomBase = "drawing";
    // With numbering on, names carry the polyline's rank from 1, as in "drawing - 2" for the
    // second.
    options.numeroterNoms = true;
  }
  // The points are taken by value and moved into the polygon. With no faces given, an empty list
  // still goes in to keep the three lists aligned.
  void poly(std::vector<t_vect3> p_points, t_coulRGB p_couleur = kRouge, std::vector<t_facette> p_facettes = {}) {
    auto p = std::make_unique<t_polygone_3d>();
    p->AssignValues(std::move(p_points));
    polys.ajouter(std::move(p));
    auto f = std::make_unique<t_liste_facette>();
    for (const t_facette& x : p_facettes) f->ajouter(x);
    faces.ajouter(std::move(f));
    couleurs.EditValues([&](std::vector<t_coulRGB>& c) { c.push_back(p_couleur); });
  }
  // No per-point colours are passed, so a test that needs them calls ImporterDessin3D itself.
  // p_calques, when given, holds one layer name per polyline, in the same order.
  std::unique_ptr<t_element3D> importer(TStringList* p_calques = nullptr) {
    return ImporterDessin3D(polys, faces, couleurs, nullptr, p_calques, options, reponses);
  }
};

// The reference is borrowed from p_element and ends with it. A temporary lasts until the end of
// the full expression, so noms(groupe(c.importer())) is valid, but keeping the reference for a
// later statement would not be.
t_elt3d_complexe& groupe(const std::unique_ptr<t_element3D>& p_element) {
  auto* g = dynamic_cast<t_elt3d_complexe*>(p_element.get());
  EXPECT_NE(g, nullptr);
  return *g;
}

// Direct children only, in their order in the group; the contents of nested groups are not listed.
std::vector<std::string> noms(const t_elt3d_complexe& p_groupe) {
  std::vector<std::string> n;
  for (const auto& e : p_groupe.elements().Items()) n.push_back(e->f_identificateur);
  return n;
}

// The second run starts exactly where the first ends, in the same colour, so nothing but the
// number of polylines holds the join back. The middle points stay as well, which shows that
// simplification is skipped along with the join.
TEST(FusionnerPolylignes, TwoPolylinesAreNeitherJoinedNorSimplified) {
  Dessin d;
  d.ligne({0, 0, 0}, 3, kRouge);
  d.ligne({2, 0, 0}, 3, kRouge);
  FusionnerPolylignes(d.polys, d.faces, d.couleurs, 0.01, 0.001);
  ASSERT_EQ(d.polys.Count(), 2);
  EXPECT_EQ(d.polys.get_element(0)->Count(), 3);
  EXPECT_EQ(d.polys.get_element(1)->Count(), 3);
}

// The runs cover x 0 to 2, 2 to 4 and 4 to 6. The third is 0.0005 off in y, below both distances
// passed, so it neither breaks the chain nor keeps an extra point.
TEST(FusionnerPolylignes, ThreeSameColourEndToStartBecomeOneSimplifiedPolyline) {
  Dessin d;
  d.ligne({0, 0, 0}, 3, kRouge);
  d.ligne({2, 0, 0}, 3, kRouge);
  d.ligne({4, 0.0005f, 0}, 3, kRouge);
  TStringList calques;
  for (const char* c : {"A", "B", "C"}) calques.Add(c);
  FusionnerPolylignes(d.polys, d.faces, d.couleurs, 0.01, 0.001, &calques);
  ASSERT_EQ(d.polys.Count(), 1);
  EXPECT_EQ(d.faces.Count(), 1);
  EXPECT_EQ(d.couleurs.Count(), 1);
  ASSERT_EQ(calques.Count(), 1);
  // The layer list shrinks with the other three, and the joined polyline keeps the layer of the
  // first one in the chain.
  EXPECT_EQ(calques[0], "A");
  // A straight run from x 0 to 6 keeps its two ends only.
  const t_polygone_3d& p = *d.polys.get_element(0);
  ASSERT_EQ(p.Count(), 2);
  EXPECT_FLOAT_EQ(p.Items().front()[0], 0.0f);
  EXPECT_FLOAT_EQ(p.Items().back()[0], 6.0f);
}

// One obstacle per neighbouring pair: at x 2 the colour changes, at x 4 the next polyline has a
// face, at x 6 the previous one has it, and the last pair leaves a gap from x 8 to x 9. All five
// therefore remain.
TEST(FusionnerPolylignes, ColourFacesAndGapsStopTheJoin) {
  Dessin d;
  d.ligne({0, 0, 0}, 3, kRouge);
  d.ligne({2, 0, 0}, 3, kBleu);                 // another colour
  d.ligne({4, 0, 0}, 3, kBleu, /*face*/ true);  // faces
  d.ligne({6, 0, 0}, 3, kBleu);
  d.ligne({9, 0, 0}, 3, kBleu);  // a gap
  FusionnerPolylignes(d.polys, d.faces, d.couleurs, 0.01, 0.001);
  ASSERT_EQ(d.polys.Count(), 5);
  // The faced polyline keeps its points; the others are simplified to their ends.
  EXPECT_EQ(d.polys.get_element(2)->Count(), 3);
  // Simplification does not depend on a join having taken place: these runs stayed separate and
  // still lost their middle point.
  EXPECT_EQ(d.polys.get_element(0)->Count(), 2);
  EXPECT_EQ(d.polys.get_element(3)->Count(), 2);
}

TEST(FusionnerPolylignes, AHundredThousandJoinablePolylinesStayLinear) {
  Dessin d;
  // Run i ends at x 2i + 2, where run i + 1 starts. One run in seven lies at y 1 and the other six
  // at y 0, so long chains form but break before and after each multiple of 7.
  for (int i = 0; i < 100000; ++i) d.ligne({float(2 * i), float(i % 7 == 0), 0}, 3, kRouge);
  FusionnerPolylignes(d.polys, d.faces, d.couleurs, 0.01, 0.001);
  EXPECT_LT(d.polys.Count(), 100000);
  // The lists must shrink in step, or a polyline would take the colour or faces of another.
  EXPECT_EQ(d.polys.Count(), d.couleurs.Count());
  EXPECT_EQ(d.polys.Count(), d.faces.Count());
}

TEST(DessinImport, FaceTrianglesAreShiftedByTheFirstNodeUnlessNegative) {
  struct Cas {
    t_facette face;
    int32_t premier;
    std::array<std::array<int32_t, 3>, 2> triangles;
  };
  // A face a b c d is cut along its a-c diagonal into a b c and c d a. With first node 10, 1 2 3 4
  // becomes 11 12 13 and 13 14 11. A negative index is copied unshifted, so the triangle 0 1 2 -1
  // still yields a second entry, 7 -1 5.
  const Cas cas[] = {
      {{1, 2, 3, 4}, 10, {{{11, 12, 13}, {13, 14, 11}}}},
      {{0, 1, 2, -1}, 5, {{{5, 6, 7}, {7, -1, 5}}}},
      {{-3, 1, 2, 3}, 0, {{{-3, 1, 2}, {2, 3, -3}}}},
  };
  for (const Cas& c : cas) EXPECT_EQ(TrianglesFacetteDessin(c.face, c.premier), c.triangles) << c.premier;
}

// Both functions are stepped: the cases sit on and around the steps, because a changed comparison
// would show there first.
TEST(DessinImport, ProposedScaleAndAttachmentSizeFollowTheDrawingSize) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct CasEchelle {
    t_vect3 min, max;
    double echelle;
  };
  // A width of 600 in x, or of 600.5 from -300 to 300.5 in y, proposes a thousandth; 500 in z
  // leaves the scale at 1. The extent counts rather than the largest coordinate. A box whose
  // maximum lies below its minimum also gives 1, even at -900.
  const CasEchelle echelles[] = {
      {{0, 0, 0}, {600, 1, 1}, 0.001}, {{0, -300, 0}, {1, 300.5f, 1}, 0.001}, {{0, 0, 0}, {1, 1, 500}, 1.0},
      {{0, 0, 0}, {10, 10, 10}, 1.0},
      // An empty box (as GetCadre leaves it), a negative extent and a NaN.
      {{1e10f, 1e10f, 1e10f}, {-1e10f, -1e10f, -1e10f}, 1.0}, {{5, 5, 5}, {-900, 0, 0}, 1.0},
      {{nan, 0, 0}, {nan, 1, 1}, 1.0}};
  for (const CasEchelle& c : echelles) EXPECT_EQ(EchelleProposeeDessin(c.min, c.max), c.echelle) << c.max[0];
  // The upper steps exclude their own limit: 100.5 gives 0.05 but exactly 100 falls to 0.02. The
  // size never drops below 0.002, even for an extent of 0.
  const std::pair<double, float> tailles[] = {{150, 0.05f}, {100.5, 0.05f}, {100, 0.02f}, {60, 0.02f},
                                              {30, 0.01f},  {15, 0.005f},   {10, 0.002f}, {0, 0.002f}};
  for (const auto& [e, t] : tailles) EXPECT_EQ(TailleAncrageDessin(e), t) << e;
}

// Keeps the text each query proposes.
struct DialoguesPropositions : testsupport::ScriptedDialogs {
  std::vector<std::string> propositions;
  bool saisirTexte(const t_DemandeSaisie& p_demande, std::string& pv_valeur) override {
    // pv_valeur carries the proposal in and the answer out, so it is copied before the base class
    // can overwrite it.
    propositions.push_back(pv_valeur);
    return ScriptedDialogs::saisirTexte(p_demande, pv_valeur);
  }
};

// The scale typed in the dialog service's text query, as the main window does.
bool saisir(const std::string& p_titre, const std::string& p_invite, std::string& pv_texte) {
  return SaisirTexte(p_titre, p_invite, pv_texte);
}

TEST(DessinImport, InteractiveScaleShowsTheLimitsAndProposesAThousandthForLargeDrawings) {
  // Built before the imports, since it is the service that receives their text queries and
  // questions while the test runs.
  DialoguesPropositions dialogs;
  Import d;
  d.options.interactif = true;
  d.options.saisirEchelle = saisir;
  // 600 in x is large enough for the 0.001 proposal. The limits in the query's text are the
  // unscaled ones, hence 600.00 there.
  d.poly({{0, 0, 0}, {600, 0, 0}, {600, 10, 0}});
  dialogs.scriptInput("not a number");  // the proposed scale stays
  dialogs.scriptAnswer(mrNo);           // no axis change
  auto e = d.importer();
  ASSERT_NE(e, nullptr);
  ASSERT_GE(dialogs.entries().size(), 2u);
  EXPECT_EQ(dialogs.entries()[0].caption, "Scale factor");
  EXPECT_EQ(dialogs.entries()[0].text,
            "Drawing limits (m):\r\nX ( 0.000 ; 600.00 )\r\nY ( 0.000 ; 10.000 )\r\nZ ( 0.000 ; 0.000 )\r\n"
            "Enter the scale factor:");
  EXPECT_EQ(dialogs.entries()[1].text,
            "In Trimora, the Y axis is the vertical axis.\r\nIf your drawing uses the Z axis as the vertical axis, "
            "click yes to apply the appropriate rotation.");
  // Text that is not a number is not a cancellation: the import goes on with the proposed scale
  // and writes it into the answers.
  EXPECT_DOUBLE_EQ(d.reponses.echelle, 0.001);
  EXPECT_FALSE(d.reponses.changementAxe);
  EXPECT_EQ(dialogs.propositions, std::vector<std::string>{"0.001"});
  auto* m = dynamic_cast<t_Mesh*>(groupe(e).Enfant(0));
  ASSERT_NE(m, nullptr);
  // Node 1 is (600, 0, 0) times 0.001. The comparison has a tolerance because 0.6 has no exact
  // float value.
  EXPECT_NEAR(m->f_Noeuds.get_element(1)[0], 0.6f, 1e-6);

  // A typed number replaces the proposal; cancelling imports nothing.
  Import typed;
  typed.options.interactif = true;
  typed.options.saisirEchelle = saisir;
  // Suppresses the axis question, so the scale is the one answer this import needs from the
  // script.
  typed.options.sansQuestionAxe = true;
  typed.poly({{0, 0, 0}, {600, 0, 0}});
  dialogs.scriptInput("2");
  ASSERT_NE(typed.importer(), nullptr);
  EXPECT_EQ(dialogs.propositions.back(), "0.001");
  EXPECT_DOUBLE_EQ(typed.reponses.echelle, 2.0);
  Import annule;
  annule.options.interactif = true;
  annule.options.saisirEchelle = saisir;
  annule.poly({{0, 0, 0}, {600, 0, 0}});
  // The 7 here and the 2.5 in the options tell the two sources apart: the proposal comes from the
  // options, and a cancelled import leaves the answers untouched.
  annule.reponses.echelle = 7;
  annule.options.echelle = 2.5;  // a given scale is proposed as it is
  EXPECT_EQ(annule.importer(), nullptr);
  EXPECT_EQ(dialogs.propositions.back(), "2.5");
  EXPECT_EQ(annule.reponses.echelle, 7);
  // Nobody to type it: the proposal stands.
  Import sansSaisie;
  // saisirEchelle stays unset although the import is interactive; the proposal is then used
  // without any query.
  sansSaisie.options.interactif = true;
  sansSaisie.options.sansQuestionAxe = true;
  sansSaisie.poly({{0, 0, 0}, {600, 0, 0}});
  ASSERT_NE(sansSaisie.importer(), nullptr);
  EXPECT_DOUBLE_EQ(sansSaisie.reponses.echelle, 0.001);
}

TEST(DessinImport, WithoutQuestionsTheRememberedAnswersApplyAndAreWrittenBack) {
  testsupport::ScriptedDialogs dialogs;
  Import d;
  d.poly({{0, 0, 0}, {600, 0, 0}});
  d.poly({{600, 0, 0}, {600, 700, 0}});
  // Mode -2 asks nothing and follows reponses.simplifier, whereas mode 5 further down puts the
  // question.
  d.options.modeSimplification = -2;
  d.reponses.simplifier = false;
  auto e = d.importer();
  EXPECT_TRUE(dialogs.entries().empty());
  EXPECT_DOUBLE_EQ(d.reponses.echelle, 1.0);  // not the 0.001 an interactive import proposes
  EXPECT_FALSE(d.reponses.simplifier);
  // Without simplification each polyline has its own mesh, even of the same colour.
  EXPECT_EQ(noms(groupe(e)), (std::vector<std::string>{"drawing - 1", "drawing - 2"}));
  EXPECT_EQ(groupe(e).f_identificateur, "drawing");
  EXPECT_TRUE(groupe(e).f_locked);
  // The second polyline ends at y 700; finding 700 in its mesh proves that no scale was applied
  // despite the large extent.
  auto* m = dynamic_cast<t_Mesh*>(groupe(e).Enfant(1));
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->f_Noeuds.get_element(1)[1], 700.0f);
  // The questions of the other modes.
  Import q;
  q.poly({{0, 0, 0}, {1, 0, 0}});
  q.options.modeSimplification = 5;
  q.options.modeAttaches = 3;
  dialogs.clear();
  // Scripted answers are used up in the order of the questions: No goes to the simplification, Yes
  // to the attachment points. Swapping the two lines would swap the results below.
  dialogs.scriptAnswer(mrNo);
  dialogs.scriptAnswer(mrYes);
  EXPECT_NE(q.importer(), nullptr);
  EXPECT_EQ(dialogs.texts(),
            (std::vector<std::string>{"Simplify/optimize the model?", "Create attachment points and cables?"}));
  EXPECT_FALSE(q.reponses.simplifier);
  EXPECT_TRUE(q.reponses.pointsAttache);
}

TEST(DessinImport, SameColourPolylinesShareAMeshWhoseNameEndsWithTheLastNumber) {
  // One colour and simplification on: both polylines go into a single mesh, so the second one's
  // indices must be offset by the nodes already there.
  Import d;
  d.options.modeSimplification = 1;
  d.poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, kRouge);
  // A square with one face: its nodes follow the first polyline's three.
  d.poly({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, kRouge, {{0, 1, 2, 3}});
  auto e = d.importer();
  ASSERT_EQ(groupe(e).NbEnfants(), 1);
  auto* m = dynamic_cast<t_Mesh*>(groupe(e).Enfant(0));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->f_identificateur, "drawing - 1 .. 2");
  // Three nodes from the first polyline and four from the square; nodes are not merged between
  // them.
  EXPECT_EQ(m->pMesh().f_NbNoeuds, 7);
  // Two lines: a polyline with no face or one face has one.
  EXPECT_EQ(m->pMesh().f_pMailles.f_Matrice, (std::vector<std::vector<int32_t>>{{0, 1, 2}, {3, 4, 5, 6}}));
  // The face 0 1 2 3 is shifted by the three earlier nodes to 3 4 5 6, then cut into 3 4 5 and 5 6
  // 3.
  EXPECT_EQ(m->pMesh().f_pFacettes.f_Matrice, (std::vector<std::vector<int32_t>>{{3, 4, 5}, {5, 6, 3}}));
  // A colour change starts another mesh, and so does a cloud kind after every polyline.
  Import c;
  c.options.modeSimplification = 1;
  // Without numbers a shared mesh is still marked by the two dots, so the two red lines give
  // "drawing .." and the lone blue one "drawing".
  c.options.numeroterNoms = false;
  c.poly({{0, 0, 0}, {1, 0, 0}}, kRouge);
  c.poly({{3, 0, 0}, {4, 0, 0}}, kRouge);
  c.poly({{5, 0, 0}, {6, 0, 0}}, kBleu);
  EXPECT_EQ(noms(groupe(c.importer())), (std::vector<std::string>{"drawing ..", "drawing"}));
}

TEST(DessinImport, APolylineOfSixtyThousandPointsGivesAllNodesAndALineOfTheFirstFiftyThousand) {
  Import d;
  std::vector<t_vect3> points;
  for (int i = 0; i < 60000; ++i) points.push_back({float(i % 1000), float(i / 1000), float(i % 7)});
  d.poly(points);
  // A result with a single child is returned as that child instead of a group, which is why the
  // cast below is on the element itself.
  d.options.deballerUnique = true;
  auto e = d.importer();
  auto* m = dynamic_cast<t_Mesh*>(e.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->f_Noeuds.Count(), 60000);
  ASSERT_EQ(m->pMesh().f_pMailles.Count(), 1);
  const std::vector<int32_t>& ligne = m->pMesh().f_pMailles.f_Matrice[0];
  // The line stops at 50000 indices, 0 to 49999, while the mesh keeps all 60000 nodes, so the node
  // count cannot be taken from the line's length.
  ASSERT_EQ(ligne.size(), 50000u);
  EXPECT_EQ(ligne.back(), 49999);
}

TEST(DessinImport, LonePointsAreAttachmentPointsSizedByTheScaledDrawing) {
  struct Cas {
    float etendue;
    double echelle;
    float taille;
  };
  const Cas cas[] = {{150, 1, 0.05f}, {60, 1, 0.02f}, {30, 1, 0.01f}, {15, 1, 0.005f}, {5, 1, 0.002f},
                     // Scaled down a thousand times, 150 000 is 150.
                     {150000, 0.001, 0.05f}};
  for (const Cas& c : cas) {
    Import d;
    // The import is not interactive, so the scale comes from the answers.
    d.reponses.echelle = c.echelle;
    // This line fixes the drawing's extent; the lone point's coordinates reach 3 at most, below
    // even the smallest extent of 5, so they do not change the size chosen.
    d.poly({{0, 0, 0}, {c.etendue, 0, 0}});
    d.poly({{1, 2, 3}}, kBleu);
    auto e = d.importer();
    ASSERT_EQ(groupe(e).NbEnfants(), 2) << c.etendue;
    auto* a = dynamic_cast<t_Ancrage*>(groupe(e).Enfant(1));
    ASSERT_NE(a, nullptr);
    // The number counts polylines, not attachment points: the line took 1.
    EXPECT_EQ(a->f_identificateur, "drawing - 2");
    EXPECT_EQ(a->pAncrage().diago, c.taille) << c.etendue;
    EXPECT_EQ(a->f_couleur, kBleu);
    // The point (1, 2, 3) is scaled like the rest: at 0.001 it lands at (0.001, 0.002, 0.003).
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(a->pAncrage().posi[k], double(k + 1) * c.echelle, 1e-6);
  }
}

TEST(DessinImport, AxisChangeHalfTurnAndMirrorMoveEveryPoint) {
  struct Cas {
    bool axe, demiTour, miroir;
    t_vect3 attendu;
  };
  // The axis change maps (x, y, z) to (-x, z, y), a true rotation that keeps left and right. The
  // half turn negates x and z, the mirror z alone. With all three, (1, 2, 3) goes to (-1, 3, 2),
  // then (1, 3, -2), then (1, 3, 2).
  const Cas cas[] = {{false, false, false, {1, 2, 3}}, {true, false, false, {-1, 3, 2}},
                     {false, true, false, {-1, 2, -3}}, {false, false, true, {1, 2, -3}},
                     {true, true, true, {1, 3, 2}}};
  for (const Cas& c : cas) {
    Import d;
    d.reponses.changementAxe = c.axe;
    d.options.rotation180 = c.demiTour;
    d.options.miroir = c.miroir;
    d.poly({{1, 2, 3}});
    auto e = d.importer();
    auto* a = dynamic_cast<t_Ancrage*>(groupe(e).Enfant(0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->pAncrage().posi, c.attendu) << c.axe << c.demiTour << c.miroir;
  }
}

TEST(DessinImport, AttachmentModeMakesPointsAndCablesAndMergesTheCoincidentOnes) {
  Import d;
  // In this mode a polyline becomes one attachment point per point plus a cable that names them in
  // order.
  d.options.modeAttaches = 1;
  // The two lines meet at (1, 0, 0). Their colours and layers differ, and the shared point is
  // merged all the same.
  d.poly({{0, 0, 0}, {1, 0, 0}}, kRouge);
  d.poly({{1, 0, 0}, {2, 0, 0}}, kBleu);
  TStringList calques;
  calques.Add("A");
  calques.Add("B");
  auto e = d.importer(&calques);
  t_elt3d_complexe& g = groupe(e);
  // One sub-group per layer; the second polyline's first point went into the first's last.
  ASSERT_EQ(noms(g), (std::vector<std::string>{"A", "B"}));
  auto& a = *dynamic_cast<t_elt3d_complexe*>(g.Enfant(0));
  auto& b = *dynamic_cast<t_elt3d_complexe*>(g.Enfant(1));
  EXPECT_TRUE(a.f_locked);
  EXPECT_EQ(noms(a), (std::vector<std::string>{"drawing - 1 - 1", "drawing - 1 - 2", "drawing"}));
  // "drawing - 2 - 1" is gone because it coincided with "drawing - 1 - 2". Cables carry the base
  // name without a number.
  EXPECT_EQ(noms(b), (std::vector<std::string>{"drawing - 2 - 2", "drawing"}));
  auto* cable = dynamic_cast<t_Cable*>(b.Enfant(1));
  ASSERT_NE(cable, nullptr);
  // The reference to the removed point was rewritten to the one kept, which sits in the other
  // layer's group: references go by name across sub-groups, so names must be unique in the whole
  // import.
  EXPECT_EQ(cable->pCable().f_listeRefPt.Lines(), (std::vector<std::string>{"drawing - 1 - 2", "drawing - 2 - 2"}));
  EXPECT_EQ(cable->f_couleur, kBleu);
  // Points made for cables are 0.01 here, not the 0.002 that the size steps give for an extent of
  // 2.
  EXPECT_EQ(dynamic_cast<t_Ancrage*>(a.Enfant(0))->pAncrage().diago, 0.01f);
  EXPECT_EQ(g.f_couleur, kRouge);
  // Attachments off: the layer follows each name.
  Import sans;
  sans.poly({{0, 0, 0}, {1, 0, 0}});
  TStringList calque;
  calque.Add("L1");
  sans.options.deballerUnique = true;
  EXPECT_EQ(sans.importer(&calque)->f_identificateur, "drawing - 1 (L1)");
  // A polyline without points gives no cable.
  Import vide;
  vide.options.modeAttaches = 1;
  vide.poly({});
  EXPECT_EQ(groupe(vide.importer()).NbEnfants(), 0);
}

TEST(DessinImport, MergingRenamesCableReferencesWhateverTheirCaseUnlessInternal) {
  t_repere_cplx g;
  auto ancrage = [&](const std::string& nom, t_vect3 p) {
    auto bloc = std::make_unique<t_pAncrage>();
    bloc->nom = nom;
    bloc->posi = p;
    g.ajouter_element(std::make_unique<t_Ancrage>(std::move(bloc)));
  };
  ancrage("Keep", {0, 0, 0});
  // About 0.00057 from "Keep", inside the 0.001 passed below, while "Far" at 0.002 is outside it.
  // The first of a coincident pair is the one that stays.
  ancrage("Gone", {0.0004f, -0.0004f, 0});
  ancrage("Far", {0.002f, 0, 0});
  auto bloc = std::make_unique<t_pCable>();
  // Both lists are read by the same index, so they are emptied and then filled with three entries
  // each to keep them paired.
  bloc->f_listeRefPt.Clear();
  bloc->f_listeRefInternePt.Clear();
  for (const char* r : {"GONE", "gone", "Far"}) bloc->f_listeRefPt.Add(r);
  for (const char* r : {"", "Node_1", ""}) bloc->f_listeRefInternePt.Add(r);
  g.ajouter_element(std::make_unique<t_Cable>(std::move(bloc)));
  FusionnerAncragesDessin(g, 0.001f);
  // The last, empty name is the cable's, which was never given one.
  EXPECT_EQ(noms(g), (std::vector<std::string>{"Keep", "Far", ""}));
  auto* cable = dynamic_cast<t_Cable*>(g.Enfant(2));
  // "GONE" is redirected to "Keep" in spite of its case. "gone" is left alone because its paired
  // internal entry, "Node_1", is not empty.
  EXPECT_EQ(cable->pCable().f_listeRefPt.Lines(), (std::vector<std::string>{"Keep", "gone", "Far"}));
}

TEST(DessinImport, PointCloudsHoldInteriorPointsColouredWhenTheCountsMatch) {
  Import d;
  d.options.nuagePoints = true;
  d.options.genreNuage = true;
  // Both polylines are red, yet as clouds they give two meshes instead of sharing one.
  d.poly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  d.poly({{0, 1, 0}, {1, 1, 0}});
  std::vector<t_liste_CoulRGB> parPoint(2);
  parPoint[0].AssignValues({kBleu, kRouge, kBleu});
  parPoint[1].AssignValues({kBleu});  // not one per point: the mesh colour only
  // Called directly because the helper passes no per-point colours; parPoint has one list per
  // polyline. Three colours for three points are used, one colour for two points is dropped.
  auto e = ImporterDessin3D(d.polys, d.faces, d.couleurs, &parPoint, nullptr, d.options, d.reponses);
  ASSERT_EQ(groupe(e).NbEnfants(), 2);
  auto* m0 = dynamic_cast<t_Mesh*>(groupe(e).Enfant(0));
  auto* m1 = dynamic_cast<t_Mesh*>(groupe(e).Enfant(1));
  EXPECT_EQ(m0->f_genre, "DXFCLOUD");
  EXPECT_EQ(m0->f_PointsInt.Count(), 3);
  EXPECT_EQ(m0->ListeCoulAmbiantesPointsInt().Count(), 3);
  EXPECT_EQ(m1->f_PointsInt.Count(), 2);
  EXPECT_EQ(m1->ListeCoulAmbiantesPointsInt().Count(), 0);
}

TEST(DessinImport, AMillionPolylinesAndNaNPointsImportWithoutACrash) {
  Import d;
  d.options.modeSimplification = 1;
  // The lines are 0.5 long on a grid of step 1, so none touches another and no join can reduce
  // their number.
  for (int i = 0; i < 1000000; ++i)
    d.poly({{float(i % 1000), float(i / 1000), 0}, {float(i % 1000) + 0.5f, float(i / 1000), 0}},
           kRouge);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // These points enter the drawing's limits along with the others, so size and scale must be
  // worked out with NaN present.
  d.poly({{nan, 0, 0}, {0, nan, 1}});
  auto e = d.importer();
  ASSERT_NE(e, nullptr);
  EXPECT_GT(groupe(e).NbEnfants(), 0);
}

// ---- A drawing file hung in a boat's rig

t_fichierDxf2005& ajouterLigne(t_fichierDxf2005& p_dessin, t_vect3 a, t_vect3 b, const std::string& p_calque = "0") {
  auto e = std::make_unique<t_elementDxf2005>();
  e->f_fonction = F_LINE2005;
  e->f_pt1 = a;
  e->f_pt2 = b;
  e->f_layer = p_calque;
  // Block 0 is there in a newly built drawing and takes ownership of the entity. The drawing is
  // returned so that calls can be chained.
  p_dessin.f_listeBloc.get_instanceBloc(0)->f_bloc->ajouter(std::move(e));
  return p_dessin;
}

TEST(DxfDansBateau, TheDrawingHangsInTheRigNumberedAndBuilt) {
  testsupport::TempFolder folder;
  testsupport::ScriptedDialogs dialogs;
  t_fichierDxf2005 dessin;
  ajouterLigne(dessin, {0, 0, 0}, {1, 0, 0});
  ajouterLigne(dessin, {0, 1, 0}, {1, 1, 0});
  const std::string chemin = folder / "Deck plan.dxf";
  dessin.SaveToDXFFile(chemin, false, 6, true);
  t_bateau bateau;
  // Neither the path nor the base name is set: the names come from the file name without its
  // extension.
  t_optionsImportDessin options;
  options.modeSimplification = -2;
  t_reponsesImportDessin reponses;
  reponses.simplifier = false;
  const t_resultatImportDessin r = ImporterDxfDansBateau(bateau, chemin, options, reponses);
  EXPECT_EQ(r.erreur, "");
  // The group counts as one element, however many lines it holds.
  EXPECT_EQ(r.elementsAjoutes, 1);
  EXPECT_TRUE(dialogs.entries().empty());
  ASSERT_EQ(bateau.Rig()->NbEnfants(), 1);
  auto* g = dynamic_cast<t_elt3d_complexe*>(bateau.Rig()->Enfant(0));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->f_identificateur, "Deck plan");
  EXPECT_EQ(noms(*g), (std::vector<std::string>{"Deck plan - 1", "Deck plan - 2"}));
  // Once inserted, the group belongs to the rig's scene, and the search by name below reaches the
  // elements inside it.
  EXPECT_EQ(g->f_scene, bateau.Rig());
  EXPECT_EQ(bateau.Rig()->trouve_element("Deck plan - 2", false), g->Enfant(1));
}

TEST(DxfDansBateau, FacesAndLonePointsComeThroughTheFile) {
  testsupport::TempFolder folder;
  t_fichierDxf2005 dessin;
  auto maillage = std::make_unique<t_elementDxf2005>();
  maillage->f_fonction = F_POLYLINE2005;
  maillage->f_listePoint = std::make_unique<t_polygone_3d>();
  maillage->f_listePoint->AssignValues({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  maillage->f_listeFacette = std::make_unique<t_liste_facette>();
  // One face on four points, which the import has to cut into two triangles after the trip through
  // the file.
  maillage->f_listeFacette->ajouter({0, 1, 2, 3});
  dessin.f_listeBloc.get_instanceBloc(0)->f_bloc->ajouter(std::move(maillage));
  auto point = std::make_unique<t_elementDxf2005>();
  point->f_fonction = F_POINT2005;
  point->f_pt1 = {0.5f, 0.5f, 0};
  dessin.f_listeBloc.get_instanceBloc(0)->f_bloc->ajouter(std::move(point));
  const std::string chemin = folder / "Sail loft.dxf";
  dessin.SaveToDXFFile(chemin, false, 6, true);
  t_bateau bateau;
  t_optionsImportDessin options;
  options.modeSimplification = -2;
  t_reponsesImportDessin reponses;
  ASSERT_EQ(ImporterDxfDansBateau(bateau, chemin, options, reponses).elementsAjoutes, 1);
  auto* g = dynamic_cast<t_elt3d_complexe*>(bateau.Rig()->Enfant(0));
  ASSERT_NE(g, nullptr);
  // The entities keep their order through the file, and the numbers follow it: the mesh first,
  // then the point.
  ASSERT_EQ(noms(*g), (std::vector<std::string>{"Sail loft - 1", "Sail loft - 2"}));
  auto* m = dynamic_cast<t_Mesh*>(g->Enfant(0));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->pMesh().f_pFacettes.f_Matrice, (std::vector<std::vector<int32_t>>{{0, 1, 2}, {2, 3, 0}}));
  EXPECT_EQ(m->pMesh().f_nbMailles, 1);  // one face: the mesh line too
  auto* a = dynamic_cast<t_Ancrage*>(g->Enfant(1));
  ASSERT_NE(a, nullptr);
  // The square is 1 wide, within the smallest size step.
  EXPECT_EQ(a->pAncrage().diago, 0.002f);
  EXPECT_EQ(a->pAncrage().posi, (t_vect3{0.5f, 0.5f, 0}));
}

TEST(DxfDansBateau, AnUnreadableEmptyOrBinaryFileInsertsNothingAndGivesItsError) {
  testsupport::TempFolder folder;
  std::vector<std::string> fichiers = {folder / "missing.dxf", folder.write("empty.dxf", ""),
                                       folder.write("text.dxf", "hello\nworld\n")};
  std::string binaire(4096, '\0');
  // The fixed seed gives the same 4096 bytes on every run, so a failure can be reproduced.
  std::mt19937 hasard(7);
  for (char& c : binaire) c = char(hasard());
  fichiers.push_back(folder.write("binary.dxf", binaire));
  for (const std::string& f : fichiers) {
    testsupport::ScriptedDialogs dialogs;
    t_bateau bateau;
    t_reponsesImportDessin reponses;
    const t_resultatImportDessin r = ImporterDxfDansBateau(bateau, f, t_optionsImportDessin(), reponses);
    EXPECT_EQ(r.elementsAjoutes, 0) << f;
    EXPECT_EQ(bateau.Rig()->NbEnfants(), 0) << f;
    // The message holds the bare file name, not its folder.
    const std::string nom = f.substr(f.rfind('/') + 1);
    EXPECT_EQ(r.erreur, "Cannot read the drawing file \"" + nom + "\".");
    // The caller shows it: nothing is shown here.
    EXPECT_TRUE(dialogs.entries().empty()) << f;
  }
}

// ---- The document taking a drawing in: the sample project, no window

class DessinDansDocument : public ::testing::Test {
protected:
  void SetUp() override {
    // The element kinds are registered before the project is opened, so that the opening can rely
    // on them.
    testsupport::RegisterSampleElementKinds();
    // The decoder is a global service and this one lives in the fixture. The previous one is kept
    // and put back in TearDown, before decodeur_ is destroyed.
    decodeurPrecedent_ = setImageDecoder(&decodeur_);
    ASSERT_TRUE(testsupport::WriteSampleProject(folder_ / "sample.trj"));
    ASSERT_EQ(d_.OuvrirProjet(folder_ / "sample.trj", nullptr), t_documentProjet::kOuvertureOk);
    // ajouter_ is read when the question is put, so a test can still change its answer after the
    // set-up.
    d_.f_demanderAjout = [this](const std::string& p_question, const std::string& p_bouton) {
      questions_.push_back(p_question + " / " + p_bouton);
      return ajouter_;
    };
    // The save question is answered with a cancel in every test of this fixture.
    d_.f_demanderEnregistrement = [this] {
      questions_.push_back("save?");
      return t_documentProjet::t_reponseEnregistrement::Annuler;
    };
    // Logged in the same list as the questions, so a test can tell whether the views were let go
    // before or after one.
    d_.f_avantMiseEnPlace = [this] { questions_.push_back("views let go"); };
    // Two lines from the origin, 4 long along z.
    t_fichierDxf2005 dessin;
    ajouterLigne(dessin, {0, 0, 0}, {2, 0, 4});
    ajouterLigne(dessin, {0, 1, 0}, {2, 1, 4});
    dessin.SaveToDXFFile(dessin_, false, 6, true);
    // Drops whatever opening the project recorded, so that a test sees its own dialogs alone.
    dialogs_.clear();
  }
  void TearDown() override { setImageDecoder(decodeurPrecedent_); }

  t_resultatImportDessin importer(const std::string& p_fichier) {
    return d_.ImporterDessin(p_fichier, options_, reponses_);
  }
  // The current boat is looked up on each call, because replacing the project changes it.
  int32_t enfantsRig() { return d_.GetBateauCourant()->Rig()->NbEnfants(); }

  QtImageDecoder decodeur_;
  ImageDecoderService* decodeurPrecedent_ = nullptr;
  testsupport::TempFolder folder_;
  testsupport::ScriptedDialogs dialogs_;
  t_documentProjet d_;
  // Must stay declared after folder_: members are initialised in declaration order and this path
  // is built from it.
  const std::string dessin_ = folder_ / "Deck plan.dxf";
  t_optionsImportDessin options_;
  t_reponsesImportDessin reponses_;
  bool ajouter_ = true;
  std::vector<std::string> questions_;
};

TEST_F(DessinDansDocument, AddedTheDrawingJoinsTheRigAndModifiesTheProject) {
  const t_TrimoraViewerProject* projet = d_.Projet();
  t_VoileSk* courante = d_.GetVoileCourante();
  // Also the index of the new child, which is appended after the existing ones.
  const int32_t avant = enfantsRig();
  ASSERT_GT(avant, 0);
  ASSERT_FALSE(d_.ProjetModifie());
  const t_resultatImportDessin r = importer(dessin_);
  EXPECT_EQ(r.erreur, "");
  EXPECT_EQ(r.elementsAjoutes, 1);
  EXPECT_TRUE(r.place);
  EXPECT_TRUE(r.ajoute);
  // One entry and no "views let go": adding keeps the project's objects, so the views may go on
  // holding them. The unchanged pointers below confirm it.
  EXPECT_EQ(questions_,
            std::vector<std::string>{"Add elements to current project or replace the current project? / Add elements"});
  EXPECT_EQ(d_.Projet(), projet);
  EXPECT_EQ(d_.GetVoileCourante(), courante);
  EXPECT_EQ(d_.GetBateauCourant()->liste_voiles().Count(), 2);
  ASSERT_EQ(enfantsRig(), avant + 1);
  t_elt3d_complexe* rig = d_.GetBateauCourant()->Rig();
  auto* g = dynamic_cast<t_elt3d_complexe*>(rig->Enfant(avant));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->f_identificateur, "Deck plan");
  EXPECT_EQ(g->f_scene, rig);
  EXPECT_EQ(rig->trouve_element("Deck plan - 2", false), g->Enfant(1));
  EXPECT_TRUE(d_.ProjetModifie());
  // The drawing's path is appended to the list of loaded files, after the project's own.
  EXPECT_EQ(d_.NomsProjetsCharges().Lines(), (std::vector<std::string>{folder_ / "sample.trj", dessin_}));
  EXPECT_TRUE(dialogs_.entries().empty());
}

TEST_F(DessinDansDocument, ReplacingGivesAProjectOfTheDrawingAloneAndLetsGoOfTheSails) {
  ajouter_ = false;
  // The rules window's sail goes with its project.
  d_.ChargerMRules(testsupport::kSampleRulesFile);
  d_.GetGaugeParameters()->f_voileSk = d_.GetVoileCourante();
  const t_resultatImportDessin r = importer(dessin_);
  EXPECT_TRUE(r.place);
  EXPECT_FALSE(r.ajoute);
  // Nothing unsaved: no save question before the views let go.
  EXPECT_EQ(questions_, (std::vector<std::string>{
                            "Add elements to current project or replace the current project? / Add elements",
                            "views let go"}));
  EXPECT_EQ(d_.GetVoileCourante(), nullptr);
  // The rules parameters hold a plain pointer to a sail of the replaced project; it must be
  // cleared with that project or it would dangle.
  EXPECT_EQ(d_.GetGaugeParameters()->f_voileSk, nullptr);
  ASSERT_EQ(d_.Projet()->f_bateaux->Count(), 1);
  EXPECT_EQ(d_.GetBateauCourant()->liste_voiles().Count(), 0);
  ASSERT_EQ(enfantsRig(), 1);
  EXPECT_EQ(d_.GetBateauCourant()->Rig()->Enfant(0)->f_identificateur, "Deck plan");
  EXPECT_TRUE(d_.ProjetModifie());
  // Replacing restarts the list of loaded files, where adding extends it.
  EXPECT_EQ(d_.NomsProjetsCharges().Lines(), std::vector<std::string>{dessin_});

  // The rig now holds the first drawing: a second one asks, and added, both stay.
  ajouter_ = true;
  questions_.clear();
  const std::string autre = folder_ / "Other.dxf";
  // The same content under another name, so the second group gets a name of its own.
  std::filesystem::copy_file(dessin_, autre);
  EXPECT_TRUE(importer(autre).ajoute);
  EXPECT_EQ(questions_.size(), 1u);
  EXPECT_EQ(enfantsRig(), 2);
}

TEST_F(DessinDansDocument, AnEditedProjectKeptOnCancelIsLeftAsItWas) {
  ajouter_ = false;
  // Unsaved changes are what brings the save question, which the fixture answers with a cancel.
  d_.MarquerModifie();
  const t_TrimoraViewerProject* projet = d_.Projet();
  const int32_t avant = enfantsRig();
  const t_resultatImportDessin r = importer(dessin_);
  EXPECT_EQ(r.erreur, "");
  // The file is read before the questions are put, so the count is 1 although nothing was placed.
  // Callers must look at place, not at the count, to know whether the project changed.
  EXPECT_EQ(r.elementsAjoutes, 1);
  EXPECT_FALSE(r.place);
  // Being last, it also shows that the views were not told to let go: the cancel came first.
  EXPECT_EQ(questions_.back(), "save?");
  EXPECT_EQ(d_.Projet(), projet);
  EXPECT_EQ(enfantsRig(), avant);
  EXPECT_NE(d_.GetVoileCourante(), nullptr);
  EXPECT_EQ(d_.NomsProjetsCharges().Count(), 1);
}

TEST_F(DessinDansDocument, AFileThatIsNoDrawingChangesNothingAndGivesItsError) {
  const t_TrimoraViewerProject* projet = d_.Projet();
  const int32_t avant = enfantsRig();
  for (const std::string& f : {folder_.write("notes.dxf", "hello\nworld\n"), std::string(folder_ / "missing.dxf")}) {
    const t_resultatImportDessin r = importer(f);
    EXPECT_EQ(r.erreur, "Cannot read the drawing file \"" + f.substr(f.rfind('/') + 1) + "\".");
    EXPECT_EQ(r.elementsAjoutes, 0);
    EXPECT_FALSE(r.place);
  }
  // A failed read ends the import before the add-or-replace question.
  EXPECT_TRUE(questions_.empty());
  EXPECT_TRUE(dialogs_.entries().empty());
  EXPECT_EQ(d_.Projet(), projet);
  EXPECT_EQ(enfantsRig(), avant);
  EXPECT_FALSE(d_.ProjetModifie());
  EXPECT_EQ(d_.NomsProjetsCharges().Count(), 1);
}

TEST_F(DessinDansDocument, TheTypedScaleAndTheAxisChangeMoveThePointsAndAreWrittenBack) {
  options_.interactif = true;
  std::vector<std::string> proposes;
  options_.saisirEchelle = [&](const std::string& p_titre, const std::string&, std::string& pv_texte) {
    // The proposal is noted before the next line overwrites it. The drawing is at most 4 long, so
    // it is 1.
    proposes.push_back(p_titre + ": " + pv_texte);
    pv_texte = "0.5";
    return true;
  };
  dialogs_.scriptAnswer(mrYes);  // the drawing's vertical axis is Z
  ASSERT_TRUE(importer(dessin_).place);
  EXPECT_EQ(proposes, std::vector<std::string>{"Scale factor: 1"});
  // The scale went through the function above and not through a dialog, leaving the axis question
  // as the one entry.
  ASSERT_EQ(dialogs_.entries().size(), 1u);
  EXPECT_EQ(dialogs_.entries()[0].text.substr(0, 43), "In Trimora, the Y axis is the vertical axis");
  EXPECT_DOUBLE_EQ(reponses_.echelle, 0.5);
  EXPECT_TRUE(reponses_.changementAxe);
  // (2, 0, 4) halved, then Z up: (-1, 2, 0).
  auto* ligne = dynamic_cast<t_Mesh*>(d_.GetBateauCourant()->Rig()->trouve_element("Deck plan - 1", false));
  ASSERT_NE(ligne, nullptr);
  ASSERT_EQ(ligne->f_Noeuds.Count(), 2);
  EXPECT_EQ(ligne->f_Noeuds.get_element(1), (t_vect3{-1, 2, 0}));

  // The scale question cancelled: nothing is imported and nothing said.
  options_.saisirEchelle = [](const std::string&, const std::string&, std::string&) { return false; };
  // Counted again, since the first import has already added a group.
  const int32_t avant = enfantsRig();
  const t_resultatImportDessin r = importer(dessin_);
  // A cancelled scale gives neither an error nor an element, unlike a cancelled save, which still
  // reports the element read.
  EXPECT_EQ(r.erreur, "");
  EXPECT_EQ(r.elementsAjoutes, 0);
  EXPECT_EQ(enfantsRig(), avant);
}

TEST_F(DessinDansDocument, AReplacementReaderReadsInsteadAndItsErrorComesBack) {
  std::vector<std::string> lus;
  // A reader fills the boat it is given and returns an error text, empty on success. This one
  // leaves the boat alone and notes the path.
  const t_documentProjet::t_lectureDessin rien = [&](t_bateau&, const std::string& f, t_reponsesImportDessin&) {
    lus.push_back(f);
    return std::string("no luck");
  };
  const int32_t avant = enfantsRig();
  const t_resultatImportDessin r = d_.ImporterDessin(dessin_, options_, reponses_, rien);
  // The reader ran once, with the path unchanged. The file itself is a valid drawing, so the error
  // can come from nowhere else, and the project stays unmodified.
  EXPECT_EQ(lus, std::vector<std::string>{dessin_});
  EXPECT_EQ(r.erreur, "no luck");
  EXPECT_FALSE(r.place);
  EXPECT_EQ(enfantsRig(), avant);
  EXPECT_FALSE(d_.ProjetModifie());
}

}  // namespace document_import_dessin_test
