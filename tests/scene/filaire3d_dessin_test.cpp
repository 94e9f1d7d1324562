/*
 * Draws a small two-facet mesh through fixed-function OpenGL and checks what comes back: feedback
 * primitives, selection hits, leftover GL state and, for text, pixels. The fixture opens a
 * context, sets the view and builds the mesh; a test then changes the mesh's fields, draws inside
 * a capture and compares vertices with colours and positions worked out by hand. GL state outlives
 * a single draw, so several tests set it beforehand and read it afterwards to see what a draw
 * leaves behind. The texture coordinate tests at the end need no context and check plain
 * arithmetic.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "foundation/ke_rotations.h"
#include "scene/filaire3d.h"
#include "scene/gl_capture.h"
#include "scene/gl_utils.h"
#include "support/gl_context.h"

namespace {

using glcapture::Primitive;
using glcapture::Vertex;

constexpr float kTolFilaire3dDessin = 1e-3f;  // feedback positions go through window coordinates

// Two facets on the unit square, z = 0, one normal each; mesh lines along two edges.
class MeshFixture : public ::testing::Test {
protected:
  // The context is checked before any GL call. A fatal failure here makes the test framework skip
  // the test body, so no test draws without a context.
  void SetUp() override {
    ASSERT_TRUE(gl.ok()) << gl.error();
    glcapture::SetUpView();
    m.Allouer_Noeud({0, 0, 0});
    m.Allouer_Noeud({1, 0, 0});
    m.Allouer_Noeud({0, 1, 0});
    m.Allouer_Noeud({1, 1, 0});
    m.Allouer_Normale({0, 0, 1});
    m.Allouer_Normale({0, 0, 1});
    // Facets are stored as pairs of normal index then node index. This one is nodes 0, 1, 2 with
    // normal 0; the next is nodes 1, 3, 2 with normal 1.
    m.Allouer_facette({0, 0, 0, 1, 0, 2});
    m.Allouer_facette({1, 1, 1, 3, 1, 2});
    // Mesh lines hold node indices alone. Three nodes give two segments, so the two lines give the
    // four line primitives that later tests count.
    m.Allouer_maille({0, 1, 3});
    m.Allouer_maille({0, 2, 3});
    // The element colour is green and the ambient blue, so that a vertex colour tells which of the
    // two it was taken from. The number 7 is the name expected in the selection test.
    m.f_couleur = CoulRGB(0, 255, 0);
    m.f_couleurAmbiante = {0, 0, 1, 1};
    m.f_numero = 7;
  }

  // The fourth argument asks for the element number to be loaded as selection name, and the fifth,
  // off here, asks for texturing. Tests that need other values call the draw method themselves.
  std::vector<Primitive> facettes(bool amd = false, bool selection = false) {
    return glcapture::Feedback([&] {
      m.glDessiner3d_Facettes(mat44_identite, selection, false, true, false, 0, nullptr, amd);
    });
  }
  std::vector<Primitive> mailles(bool amd = false) {
    return glcapture::Feedback(
        [&] { m.glDessiner3d_Mailles(mat44_identite, false, false, true, nullptr, amd); });
  }
  std::vector<Primitive> filaire() {
    return glcapture::Feedback(
        [&] { m.glDessiner3d_FacettesFilaire(mat44_identite, false, false, true, nullptr, false); });
  }

  // Members are built in order of declaration and destroyed in reverse, so the context exists for
  // the mesh's whole life. Keep it declared before the mesh.
  testsupport::GlContext gl{100, 100};
  t_3dFilaire m;
};

// The tolerance of 0.01 is a little over two steps of an 8-bit channel (1/255 is about 0.004).
// Alpha is not compared.
void expectColour(const Vertex& v, float r, float g, float b) {
  EXPECT_NEAR(v.r, r, 0.01) << "red";
  EXPECT_NEAR(v.g, g, 0.01) << "green";
  EXPECT_NEAR(v.b, b, 0.01) << "blue";
}

void expectAt(const Vertex& v, const t_vect3& p) {
  EXPECT_NEAR(v.x, p[0], kTolFilaire3dDessin);
  EXPECT_NEAR(v.y, p[1], kTolFilaire3dDessin);
  EXPECT_NEAR(v.z, p[2], kTolFilaire3dDessin);
}

TEST_F(MeshFixture, FacetsWithoutColourListsUseTheElementColour) {
  auto prims = facettes();
  ASSERT_EQ(prims.size(), 2u);
  for (const Primitive& p : prims) {
    ASSERT_EQ(p.token, GLenum(GL_POLYGON_TOKEN));
    ASSERT_EQ(p.v.size(), 3u);
    for (const Vertex& v : p.v) expectColour(v, 0, 1, 0);
  }
  // Corner 1 of the second facet is node 3, at (1, 1, 0), which shows that the node index was read
  // from the pair and not the normal index.
  expectAt(prims[1].v[1], {1, 1, 0});
}

// One colour for two facets: facet 0 takes the red entry, while facet 1 has none and falls back to
// the blue ambient, not to the green element colour used when there is no list at all.
TEST_F(MeshFixture, FacetsPastTheFacetColourListUseTheElementAmbient) {
  m.ListeCoulAmbiantesFacettes().ajouter({255, 0, 0, 255});
  for (bool amd : {false, true}) {
    auto prims = facettes(amd);
    ASSERT_EQ(prims.size(), 2u);
    for (const Vertex& v : prims[0].v) expectColour(v, 1, 0, 0);
    for (const Vertex& v : prims[1].v) expectColour(v, 0, 0, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
}

// Loads the competing colour lists together and checks which one shows, first on facets in both
// drawing modes, then on lines before and after they get a colour of their own.
TEST_F(MeshFixture, NodeColoursWinOverFacetColoursAndLineColoursOverNodeColours) {
  const std::array<t_coul4Byte, 4> noeuds{{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                                           {255, 255, 0, 255}}};
  for (const t_coul4Byte& c : noeuds) m.ListeCoulAmbiantesNoeuds().ajouter(c);
  // White differs from all four node colours, so a facet colour that took over would show at any
  // corner.
  m.ListeCoulAmbiantesFacettes().ajouter({255, 255, 255, 255});
  m.ListeCoulAmbiantesFacettes().ajouter({255, 255, 255, 255});

  const auto normal = facettes(false);
  const auto amd = facettes(true);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  ASSERT_EQ(normal.size(), 2u);
  // Node index at each facet corner, as built by the fixture. For example corner 1 of facet 1 is
  // node 3, so yellow (1, 1, 0) is expected there.
  const int ordre[2][3] = {{0, 1, 2}, {1, 3, 2}};
  for (size_t f = 0; f < 2; ++f) {
    for (size_t k = 0; k < 3; ++k) {
      const t_coul4Byte& c = noeuds[size_t(ordre[f][k])];
      expectColour(normal[f].v[k], c[0] / 255.f, c[1] / 255.f, c[2] / 255.f);
    }
  }
  // The sizes must agree before the loops index both captures. The second mode may issue its GL
  // calls differently but has to give the same colours and positions corner by corner.
  ASSERT_EQ(amd.size(), normal.size());
  for (size_t f = 0; f < 2; ++f) {
    for (size_t k = 0; k < 3; ++k) {
      expectColour(amd[f].v[k], normal[f].v[k].r, normal[f].v[k].g, normal[f].v[k].b);
      expectAt(amd[f].v[k], {normal[f].v[k].x, normal[f].v[k].y, normal[f].v[k].z});
    }
  }
  // Colour material is left as found.
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));

  // Lines: node colours first, then their own colours once they have some.
  auto lignes = mailles();
  ASSERT_EQ(lignes.size(), 4u);
  // The first segment runs from node 0 to node 1, hence red at one end and green at the other.
  expectColour(lignes[0].v[0], 1, 0, 0);
  expectColour(lignes[0].v[1], 0, 1, 0);
  m.ListeCoulAmbiantesMailles().ajouter({255, 0, 255, 255});
  for (bool modeAmd : {false, true}) {
    lignes = mailles(modeAmd);
    ASSERT_EQ(lignes.size(), 4u);
    for (size_t i = 0; i < 2; ++i) {
      for (const Vertex& v : lignes[i].v) expectColour(v, 1, 0, 1);
    }
    for (size_t i = 2; i < 4; ++i) {
      for (const Vertex& v : lignes[i].v) expectColour(v, 0, 0, 1);  // element ambient
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
}

TEST_F(MeshFixture, ColourPassLeavesTheElementMaterialWithHalvedAlphas) {
  m.f_useTransparency = false;
  m.f_couleurDiffuse = {0.2f, 0.4f, 0.6f, 0.3f};
  facettes();
  GLfloat diff[4], amb[4], col[4];
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diff);
  glGetMaterialfv(GL_FRONT, GL_AMBIENT, amb);
  glGetFloatv(GL_CURRENT_COLOR, col);
  EXPECT_NEAR(diff[1], 0.4f, 1e-6);
  EXPECT_NEAR(diff[3], 0.5f, 1e-6);  // opaque element: alpha 1, halved
  EXPECT_NEAR(amb[2], 1, 1e-6);
  EXPECT_NEAR(amb[3], 0.5f, 1e-6);
  EXPECT_NEAR(col[1], 1, 1e-6);  // the element colour
}

// Sets a current colour and material that match none of the element's, runs the passes in
// selection mode and expects the same values back.
TEST_F(MeshFixture, SelectionPassChangesNoColourAndLoadsTheElementNumber) {
  m.ListeCoulAmbiantesFacettes().ajouter({255, 0, 0, 255});
  m.ListeCoulAmbiantesNoeuds();
  const GLfloat couleur[4] = {0.25f, 0.5f, 0.75f, 1};
  const GLfloat matiere[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  glColor4fv(couleur);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, matiere);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, matiere);

  // GL closes a hit record when the name stack is touched after a hit. Three passes that each load
  // 7 therefore give three records, not a merged one.
  auto hits = glcapture::Select([&] {
    m.glDessiner3d_Facettes(mat44_identite, true, false, true, true, 3, nullptr, false);
    m.glDessiner3d_FacettesFilaire(mat44_identite, true, false, true, nullptr, false);
    m.glDessiner3d_Mailles(mat44_identite, true, false, true, nullptr, true);
  });
  ASSERT_EQ(hits.size(), 3u);  // each pass loads the name again
  for (const auto& h : hits) EXPECT_EQ(h, std::vector<GLuint>{7});
  // With the fourth argument false the element number is not loaded, so the hit carries whatever
  // name was on the stack before the call.
  hits = glcapture::Select([&] {
    m.glDessiner3d_Facettes(mat44_identite, true, false, false, true, 3, nullptr, false);
  });
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], std::vector<GLuint>{0});  // the name the caller loaded

  GLfloat c[4], a[4], d[4];
  glGetFloatv(GL_CURRENT_COLOR, c);
  glGetMaterialfv(GL_FRONT, GL_AMBIENT, a);
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, d);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(c[i], couleur[i]);
    EXPECT_FLOAT_EQ(a[i], matiere[i]);
    EXPECT_FLOAT_EQ(d[i], matiere[i]);
  }
  // The facet passes above asked for texturing with mode 3, yet texturing must be off afterwards.
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// Two separate checks: which mesh lines are drawn when there are fewer flags than lines, then at
// which corner a wire facet starts and whether it is closed.
TEST_F(MeshFixture, LineDrawFlagsAndWireFacetOrder) {
  m.Allouer_maille({1, 3});
  m.f_Mailles_a_dessiner.AssignValues({true, false});
  auto lignes = mailles();
  // Line 0 (2 segments) and line 2, past the flags (1 segment).
  ASSERT_EQ(lignes.size(), 3u);
  expectAt(lignes[2].v[0], {1, 0, 0});
  expectAt(lignes[2].v[1], {1, 1, 0});

  // Leaves a single facet, so that the primitives captured below are one strip in drawing order.
  m.f_facettes.vider();
  m.Allouer_facette({0, 0, 0, 1, 0, 2});
  struct Cas {
    bool complet;
    std::vector<t_vect3> sommets;
  };
  // The strip starts at the last corner, node 2, then goes to nodes 0 and 1. That gives two
  // segments; drawing completely returns to node 2 and adds the third.
  const Cas cas[] = {{false, {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}},
                     {true, {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}};
  for (const Cas& c : cas) {
    m.f_DessinerFacettesCompletement = c.complet;
    auto prims = filaire();
    // N points make N - 1 segments, and segment i joins points i and i + 1, so the loop also
    // proves that the strip is continuous.
    ASSERT_EQ(prims.size(), c.sommets.size() - 1);
    for (size_t i = 0; i < prims.size(); ++i) {
      expectAt(prims[i].v[0], c.sommets[i]);
      expectAt(prims[i].v[1], c.sommets[i + 1]);
    }
  }
}

// Facet and node colour lists change what filled facets show, but wire facets have to stay green
// whichever list is filled and in both drawing modes.
TEST_F(MeshFixture, WireFacetsKeepTheElementColourWithItemColours) {
  m.f_DessinerFacettesCompletement = true;
  m.ListeCoulAmbiantesFacettes().ajouter({255, 0, 0, 255});
  m.ListeCoulAmbiantesFacettes().ajouter({0, 0, 255, 255});
  for (bool amd : {false, true}) {
    auto prims = glcapture::Feedback([&] {
      m.glDessiner3d_FacettesFilaire(mat44_identite, false, false, true, nullptr, amd);
    });
    // Two facets drawn completely, three sides each.
    ASSERT_EQ(prims.size(), 6u);
    for (const Primitive& p : prims) {
      for (const Vertex& v : p.v) expectColour(v, 0, 1, 0);  // the element colour stays current
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
  GLfloat amb[4];
  glGetMaterialfv(GL_FRONT, GL_AMBIENT, amb);
  EXPECT_NEAR(amb[2], 1, 1e-6);  // the element material again

  // The node colours are shades of red from 0 to 180 with no green, so green at a vertex can come
  // only from the element colour.
  for (int i = 0; i < 4; ++i) m.ListeCoulAmbiantesNoeuds().ajouter({uint8_t(60 * i), 0, 0, 255});
  auto prims = filaire();
  ASSERT_EQ(prims.size(), 6u);
  for (const Primitive& p : prims) expectColour(p.v[0], 0, 1, 0);
  // Node colours in the strict mode break the strips but leave no error.
  glcapture::Feedback([&] {
    m.glDessiner3d_FacettesFilaire(mat44_identite, false, false, true, nullptr, true);
  });
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The parent frame and the element's position are both applied: node 3 at (1, 1, 0) goes to (0, 1,
// 0) by the position and to (0, 1, 1) by the frame.
TEST_F(MeshFixture, FramesPositionsAndExplosionOffset) {
  t_mat44 repere;
  MatriceTranslation44({0, 0, 1}, repere);
  MatriceTranslation44({-1, 0, 0}, m.f_position);
  auto prims = glcapture::Feedback([&] {
    m.glDessiner3d_Facettes(repere, false, false, true, false, 0, nullptr, false);
  });
  ASSERT_EQ(prims.size(), 2u);
  expectAt(prims[1].v[1], {0, 1, 1});

  // Global placement drops both the frame and the position. What remains is the node plus the
  // explosion offset: (1, 1, 0) + (0.5, 0, 0).
  m.f_positionnementGlobal = true;
  m.f_vecteur_eclatement = {0.5f, 0, 0};
  prims = glcapture::Feedback([&] {
    m.glDessiner3d_Facettes(repere, false, false, true, false, 0, nullptr, false);
  });
  expectAt(prims[1].v[1], {1.5f, 1, 0});
}

// The added facet names nodes -1, 1 and 99 and normals -1, 5 and 0, the added line nodes -3, 1 and
// 42. Node 1 alone exists, so each is left with one point and adds no polygon or segment.
TEST_F(MeshFixture, NodeAndNormalIndicesOutsideTheListsAreSkipped) {
  m.Allouer_facette({-1, -1, 5, 1, 0, 99});
  m.Allouer_maille({-3, 1, 42});
  auto prims = facettes();
  EXPECT_EQ(prims.size(), 2u);  // the damaged facet gives a single vertex: no polygon
  prims = mailles();
  EXPECT_EQ(glcapture::Count(prims, GL_LINE_TOKEN), 4u);
  m.f_DessinerFacettesCompletement = true;
  prims = filaire();
  EXPECT_EQ(prims.size(), 6u);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Asks for all kinds of drawing on an element without geometry. A modelview stack depth of 1, its
// initial value, shows that matrices pushed on the way were popped again.
TEST_F(MeshFixture, EmptyElementDrawsNothing) {
  t_3dFilaire vide;
  auto prims = glcapture::Feedback([&] {
    vide.glDessiner3d_Tout(mat44_identite, false, false, kAllDrawKinds, true, true, true, true,
                           true, true, true, 3, true);
    vide.glDessiner3d_Shadow(mat44_identite, {0, 0, 1}, {0, 0, 0});
  });
  EXPECT_TRUE(prims.empty());
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  GLint profondeur = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &profondeur);
  EXPECT_EQ(profondeur, 1);
}

// A positive size applies during the draw, and the caller's size of 3 is back afterwards. With -1
// the size is 1 after the call, not the caller's 3.
TEST_F(MeshFixture, PointsAndPointSize) {
  m.f_PointsInt.ajouter({0.2f, 0.2f, 0});
  m.f_PointsInt.ajouter({0.4f, 0.2f, 0});
  m.f_PointsInt.ajouter({0.6f, 0.2f, 0});
  glPointSize(3);
  m.f_glPointSize = 4;
  auto prims = glcapture::Feedback(
      [&] { m.glDessiner3d_Points(mat44_identite, false, false, true); });
  EXPECT_EQ(glcapture::Count(prims, GL_POINT_TOKEN), 3u);
  GLfloat taille = 0;
  glGetFloatv(GL_POINT_SIZE, &taille);
  EXPECT_EQ(taille, 3);

  m.f_glPointSize = -1;
  m.glDessiner3d_Points(mat44_identite, false, false, true);
  glGetFloatv(GL_POINT_SIZE, &taille);
  EXPECT_EQ(taille, 1);
}

// The white emission makes the two paths easy to tell apart: unlit, the facet shows the green
// element colour; lit, its red channel rises to nearly 1.
TEST_F(MeshFixture, UnlitElementSwitchesLightingOffOnlyWhileItDraws) {
  glEnable(GL_LIGHTING);
  m.f_useLighting = false;
  m.f_couleurEmission = {1, 1, 1, 1};
  // Lit, a facet would take its colour from the material: emission white.
  auto prims = facettes();
  expectColour(prims[0].v[0], 0, 1, 0);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  m.f_useLighting = true;
  prims = facettes();
  EXPECT_GT(prims[0].v[0].r, 0.9f);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  // When the caller has lighting off, an element that uses lighting must not switch it on and
  // leave it so.
  glDisable(GL_LIGHTING);
  facettes();
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

// Facet 0 has normal 0 at all its corners. Facet 1 has normal 0 at node 1 and normal 2 at nodes 3
// and 2, which makes it the differing case.
TEST_F(MeshFixture, NormalsDisplayOutlinesAndNormalSegments) {
  m.Allouer_Normale({0, 1, 0});
  m.f_facettes.vider();
  m.Allouer_facette({0, 0, 0, 1, 0, 2});  // equal normals: green
  m.Allouer_facette({0, 1, 2, 3, 2, 2});  // differing normals: red
  auto prims = glcapture::Feedback(
      [&] { m.glDessiner3d_Normales(mat44_identite, false, false, true); });
  // Two outlines of two segments, then two normal segments.
  ASSERT_EQ(prims.size(), 6u);
  for (size_t i = 0; i < 4; ++i) expectColour(prims[i].v[0], 1, 1, 1);
  expectColour(prims[4].v[0], 0, 1, 0);
  // A normal starts at the centroid, here (0 + 1 + 0) / 3 in x and y, and is one unit long.
  expectAt(prims[4].v[0], {1 / 3.f, 1 / 3.f, 0});
  expectAt(prims[4].v[1], {1 / 3.f, 1 / 3.f, 1});
  expectColour(prims[5].v[0], 1, 0, 0);
  expectAt(prims[5].v[0], {2 / 3.f, 2 / 3.f, 0});
  // The segment runs along (0, 1, 0), which is normal 2: neither the first corner's normal nor the
  // mean of the three.
  expectAt(prims[5].v[1], {2 / 3.f, 2 / 3.f + 1, 0});
}

// Twice the signed area in x and y, positive when the corners run counter-clockwise. The unit
// triangle 0, 1, 2 gives 1 × 1 - 0 × 0 = 1, and the reverse order gives -1.
float aireSignee(const Primitive& p) {
  return (p.v[1].x - p.v[0].x) * (p.v[2].y - p.v[0].y) - (p.v[2].x - p.v[0].x) * (p.v[1].y - p.v[0].y);
}

// A single triangle casts the shadow. Its first cap has to be counter-clockwise when the direction
// is +z and clockwise when it is -z, so the winding follows the direction, not the facet.
TEST_F(MeshFixture, ShadowVolumeCapsFollowTheShadowDirection) {
  m.f_facettes.vider();
  m.Allouer_facette({0, 0, 0, 1, 0, 2});
  auto ombre = [&](const t_vect3& dir) {
    return glcapture::Feedback([&] { m.glDessiner3d_Shadow(mat44_identite, dir, {0, 0, 0}); });
  };
  auto vers = ombre({0, 0, 1});
  auto contre = ombre({0, 0, -1});
  // Two caps, which leaves two primitives for each of the three sides.
  ASSERT_EQ(vers.size(), 8u);
  ASSERT_EQ(contre.size(), 8u);
  EXPECT_GT(aireSignee(vers[0]), 0);
  EXPECT_LT(aireSignee(contre[0]), 0);
  expectAt(vers[1].v[0], {0, 0, 1});  // far cap moved along the direction
}

// The numbers are drawn with a bitmap font, so this test reads pixels back instead of feedback
// vertices.
TEST_F(MeshFixture, FacetIndicesAreWrittenAtTheirCentroids) {
  const int32_t police = glCreerPoliceBitmap(13);
  ASSERT_GT(police, 0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1, 1, 1);
  m.glDessiner3d_IndicesElems(mat44_identite, false, true, false, false, true, police);
  // Counts pixels that differ from the opaque black background in a box 8 wide and 14 high, from 2
  // below the text origin to 11 above. The origins fit 25 pixels per unit around the centre 50: 50
  // + 25/3 is about 58, 50 + 50/3 about 67.
  auto allumes = [&](int x0, int y0) {
    int n = 0;
    for (int y = y0 - 2; y < y0 + 12; ++y)
      for (int x = x0; x < x0 + 8; ++x) n += gl.pixel(x, y) != 0x000000FFu;
    return n;
  };
  // Centroids (1/3, 1/3) and (2/3, 2/3): window (58, 58) and (67, 67).
  EXPECT_GT(allumes(58, 58), 5);
  EXPECT_GT(allumes(67, 67), 5);
  // A spot away from the mesh stays black, so the counts above do come from the text.
  EXPECT_EQ(allumes(20, 20), 0);
  // Cleared again, or the first pass's digits would still be counted. With the second argument
  // true and font 0, nothing may be written.
  glClear(GL_COLOR_BUFFER_BIT);
  m.glDessiner3d_IndicesElems(mat44_identite, true, true, false, false, true, 0);
  EXPECT_EQ(allumes(58, 58), 0);
  glLibererPoliceBitmap(police);
}

TEST_F(MeshFixture, TextureEnvironmentAndMissingTexture) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  const GLubyte texel[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  // Unbound again, so that drawing has to bind the element's texture itself.
  glBindTexture(GL_TEXTURE_2D, 0);
  m.f_projectionTexture.idTexture = int32_t(tex);
  m.f_projectionTexture.projection3DVector = {0, 0, 1};
  m.f_projectionTexture.projection3DRefU = {1, 0, 0};
  m.f_projectionTexture.projection3DRefV = {0, 1, 0};
  // Expected environment mode, indexed by the texture mode passed to the draw.
  const GLint attendus[] = {GL_COMBINE, GL_BLEND, GL_ADD, GL_MODULATE, GL_REPLACE};
  for (int mode = 0; mode < 5; ++mode) {
    auto prims = glcapture::Feedback([&] {
      m.glDessiner3d_Facettes(mat44_identite, false, false, true, true, mode, nullptr, false);
    });
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, attendus[mode]) << mode;
    EXPECT_NEAR(prims[1].v[1].s, 1.5f, 1e-4);  // node (1, 1) + (0.5, 0.5)
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  }
  GLint combine = 0;
  // The loop ended with mode 4, so mode 0 is drawn once more before its combine function is read.
  m.glDessiner3d_Facettes(mat44_identite, false, false, true, true, 0, nullptr, false);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB, &combine);
  EXPECT_EQ(combine, GL_INTERPOLATE);

  m.f_projectionTexture.idTexture = int32_t(tex) + 50;  // names no texture
  auto prims = facettes();
  EXPECT_EQ(prims.size(), 2u);
  // GL makes an unused name into a texture when it is first bound. The name still being unknown
  // shows that drawing did not bind it.
  EXPECT_FALSE(glIsTexture(tex + 50));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  glDeleteTextures(1, &tex);
}

// The steps share one projection and change it as they go, so a later case also depends on the
// fields set before it.
TEST(CoordonneeTexture, PlanarMappingAndShifts) {
  t_projectionTexture p;
  p.projection3DCenter = {1, 2, 3};
  p.projection3DVector = {0, 0, 1};
  p.projection3DRefU = {1, 0, 0};
  p.projection3DRefV = {0, 1, 0};
  // The point lies 4 above the centre along the projection vector. That depth does not count, so U
  // and V are 0 and the 0.5 shift puts the point in the middle of the texture.
  t_vect2 t = CoordonneeTexture(p, {1, 2, 7});
  EXPECT_NEAR(t[0], 0.5f, 1e-6);
  EXPECT_NEAR(t[1], 0.5f, 1e-6);

  p.textureScale = 2;
  p.texturePos = {1, 0};
  p.textureRotation = float(M_PI / 2);
  p.textureRef = 2;
  p.offsetTexture = {0.25f, 0.75f};
  // d = (3, 0); ((3, 0) - (1, 0)) / 2 = (1, 0); turned a quarter: (0, 1).
  t = CoordonneeTexture(p, {4, 2, 0});
  // Reference 2 adds the offset alone to (0, 1): 0 + 0.25 and 1 + 0.75. Reference 1 below adds 0.5
  // as well, giving 0.75 for U, and reference 7 adds neither.
  EXPECT_NEAR(t[0], 0.25f, 1e-6);
  EXPECT_NEAR(t[1], 1.75f, 1e-6);
  p.textureRef = 1;
  t = CoordonneeTexture(p, {4, 2, 0});
  EXPECT_NEAR(t[0], 0.75f, 1e-6);
  p.ratioTexture = 2;
  p.textureRef = 7;
  t = CoordonneeTexture(p, {4, 2, 0});
  EXPECT_NEAR(t[0], 0, 1e-6);
  EXPECT_NEAR(t[1], 1, 1e-6);
  // A ratio below 1 scales V: 1 × 0.5 = 0.5. The ratio of 2 above left V at 1.
  p.ratioTexture = 0.5f;
  t = CoordonneeTexture(p, {4, 2, 0});
  EXPECT_NEAR(t[1], 0.5f, 1e-6);
}

// Maps a source rectangle onto four target points, then divides by the bitmap size and applies
// ratio and offset.
TEST(CoordonneeTexture, ProjectiveCornersThenSizeAndRatio) {
  t_projectionTexture p;
  p.textureRef = 3;
  p.ProjectiveDef_SrcRef = {10, 20};
  p.ProjectiveDef_SrcSize = {4, 2};
  p.ProjectiveDef_DstPt0 = {0, 0};
  p.ProjectiveDef_DstPt1 = {8, 1};
  p.ProjectiveDef_DstPt2 = {1, 6};
  p.ProjectiveDef_DstPt3 = {10, 8};
  p.sizeBitmap = {2, 4};
  p.ratioTexture = 0.5f;
  struct Cas {
    t_vect3 P;
    t_vect2 dst;
  };
  // Corners 0 to 3 are the source's (0, 0), (1, 0), (0, 1) and (1, 1), and the z of 5 in the first
  // does not matter. The centre (12, 21) maps to the mean of the four targets, (19/4, 15/4), so
  // the interpolation is bilinear.
  const Cas corners[] = {{{10, 20, 5}, {0, 0}}, {{14, 20, 0}, {8, 1}}, {{10, 22, 0}, {1, 6}},
                         {{14, 22, 0}, {10, 8}}, {{12, 21, 0}, {4.75f, 3.75f}}};
  for (const Cas& c : corners) {
    // The offset also decides the scaling. For the target (10, 8), offset (0, 0.5) gives 10 / 2 =
    // 5 and 8 / 2 × 0.5 + 0.5 = 2.5, while offset (1, 0) gives 10 / 4 / 0.5 + 1 = 6 and 8 / 4 = 2.
    p.offsetTexture = {0, 0.5f};
    t_vect2 t = CoordonneeTexture(p, c.P);
    EXPECT_NEAR(t[0], c.dst[0] / 2, 1e-5);
    EXPECT_NEAR(t[1], c.dst[1] / 2 * 0.5f + 0.5f, 1e-5);
    p.offsetTexture = {1, 0};
    t = CoordonneeTexture(p, c.P);
    EXPECT_NEAR(t[0], c.dst[0] / 4 / 0.5f + 1, 1e-5);
    EXPECT_NEAR(t[1], c.dst[1] / 4, 1e-5);
  }
}

}  // namespace
