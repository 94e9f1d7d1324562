/*
 * Draws small views in a GL context and checks the result in three ways: GL state read back after
 * a call, pixels read from the painted image, and the journal an element keeps of the passes it
 * was asked to draw. Most tests set the view's switches, call Paint and then inspect; a few call
 * one drawing step directly and must first prepare the context and make it current. The same
 * bracket of makeCurrent(true) and makeCurrent(false) surrounds the tests' own GL queries.
 * Expected pixel positions are worked out from the camera, with y counted from the bottom row.
 */
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/Unit_Logger.h"
#include "scene_test_support.h"
#include "view3d_fixture.h"
#include "view3d/collection_lumieres.h"
#include "view3d/lumiere.h"
#include "view3d/outils_3d.h"

namespace scene_drawing_test {

using namespace view3dtest;

namespace {

std::array<float, 4> Lumiere(GLenum p_lumiere, GLenum p_parametre) {
  // The -1 values mark components GL did not write. A parameter with one value, such as
  // GL_SPOT_CUTOFF, fills only v[0], and a query that fails leaves -1 everywhere, which then
  // misses the expected values.
  std::array<float, 4> v{-1, -1, -1, -1};
  glGetLightfv(p_lumiere, p_parametre, v.data());
  return v;
}

std::array<float, 4> Materiau(GLenum p_parametre) {
  std::array<float, 4> v{-1, -1, -1, -1};
  // glGetMaterialfv takes one face, not GL_FRONT_AND_BACK, so the front face stands for materials
  // that were set on both.
  glGetMaterialfv(GL_FRONT, p_parametre, v.data());
  return v;
}

// Both arguments are copied once, so a GL query passed in runs a single time. The preprocessor
// splits arguments at commas inside braces, so a braced std::array must be wrapped in parentheses
// at the call. A failure prints the index of the component that differs.
#define EXPECT_RGBA_NEAR(obtenu, attendu)                                    \
  do {                                                                       \
    const std::array<float, 4> o_ = (obtenu), a_ = (attendu);                \
    for (size_t k_ = 0; k_ < 4; ++k_) EXPECT_NEAR(o_[k_], a_[k_], 1e-6) << k_; \
  } while (0)

// The background as it should read back from an image: components from 0 to 1 become bytes rounded
// to nearest, so 0.5 gives 127.5 and then 128. Alpha is fixed at 255.
RGBA Fond(TVisionneuse3D& v) {
  const TCouleurVisu& c = v.CouleurFond();
  return {int(std::lround(c.R() * 255)), int(std::lround(c.G() * 255)),
          int(std::lround(c.B() * 255)), 255};
}

}  // namespace

// ---- Lights ---------------------------------------------------------------------------------

TEST(SceneLights, TheFourLightsComeWithTheFirstFrameAndStayFixedToTheEye) {
  VuePublique v;
  v.Resize(320, 240);
  // dessinerScene is called here without Paint, so the test sets up GL and makes the context
  // current itself. This has to come before the first Paint, since a painted frame creates the
  // lights whose absence is checked.
  v.initOpenGL();
  v.makeCurrent(true);
  glRenderMode(GL_RENDER);
  v.dessinerScene(/*p_selection=*/true, false, false, 0);
  v.makeCurrent(false);
  EXPECT_EQ(v.LumiereScene(0), nullptr) << "a pick creates no light";

  struct Attendu {
    float ambiant, diffus, speculaire;
    // The fourth component is 0, which makes the light directional: the first three give a
    // direction towards the light, not a place.
    std::array<float, 4> position;
  };
  const Attendu attendus[4] = {{0.08f, 0.3f, 0.4f, {0, -20, 100, 0}},
                               {0.12f, 0.5f, 0.5f, {200, 50, 20, 0}},
                               {0.12f, 0.6f, 0.6f, {-5, 55, -100, 0}},
                               {0.12f, 0.6f, 0.6f, {0, 55, 100, 0}}};
  // GL stores a light's position after transforming it by the modelview matrix of that moment.
  // Reading the same four positions from two different eyes shows that they are set in eye space,
  // before the camera is applied.
  for (const t_vect3 oeil : {t_vect3{20, -7, 7}, t_vect3{-3, 40, -12}}) {
    v.PositionOeil().set_xyz(oeil);
    v.Paint();
    ASSERT_NE(v.LumiereScene(3), nullptr);
    EXPECT_EQ(v.LumiereScene(4), nullptr);
    v.makeCurrent(true);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const GLenum l = GL_LIGHT0 + GLenum(i);
      const Attendu& a = attendus[i];
      EXPECT_TRUE(glIsEnabled(l));
      EXPECT_RGBA_NEAR(Lumiere(l, GL_AMBIENT), (std::array<float, 4>{a.ambiant, a.ambiant, a.ambiant, 1}));
      EXPECT_RGBA_NEAR(Lumiere(l, GL_DIFFUSE), (std::array<float, 4>{a.diffus, a.diffus, a.diffus, 1}));
      EXPECT_RGBA_NEAR(Lumiere(l, GL_SPECULAR),
                       (std::array<float, 4>{a.speculaire, a.speculaire, a.speculaire, 1}));
      EXPECT_RGBA_NEAR(Lumiere(l, GL_POSITION), a.position);
      // A cutoff of 180 means no cone, so the exponent has no effect on the shading. It is still
      // checked because GL's own default is 0, and reading 5 proves the value was set.
      EXPECT_FLOAT_EQ(Lumiere(l, GL_SPOT_CUTOFF)[0], 180);
      EXPECT_FLOAT_EQ(Lumiere(l, GL_SPOT_EXPONENT)[0], 5);
    }
    EXPECT_FALSE(glIsEnabled(GL_LIGHT4));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    v.makeCurrent(false);
  }
}

// The symbol stands opposite the direction given to GL for light 0, (0, -20, 100). Its height over
// its depth is 20 / 100 = 0.2, and with a half angle of 22.5° over 120 rows it lies about 58 rows
// above the centre, at y = 178, whatever the eye.
TEST(SceneLights, TheSymbolOfLightZeroIsAWhitePointFixedToTheEye) {
  VuePublique v;
  v.Resize(320, 240);
  v.SetTriedreVisible(false);
  // Light 0 sits at (0, 20, -100) in eye space: x at the centre, y = 120 + 0.2 / tan(22.5°) · 120.
  const int x = 160, y = int(std::lround(120 + 0.2 / std::tan(22.5 * M_PI / 180) * 120));
  for (const t_vect3 oeil : {t_vect3{20, -7, 7}, t_vect3{0, 30, 2}}) {
    v.PositionOeil().set_xyz(oeil);
    v.SetLumiereVisible(true);
    v.Paint();
    const RGBA p = Image(v).at(x, y);
    EXPECT_GT(p.r, 240);
    EXPECT_GT(p.g, 240);
    EXPECT_GT(p.b, 240);
    // A point of size 5, and no line.
    const Image img(v);
    // A point of size 5 covers about 25 pixels; 36, a 6 by 6 block, leaves room for rounding while
    // a line across the view would exceed it.
    EXPECT_LE(img.compter([](RGBA q) { return q.r > 240 && q.g > 240 && q.b > 240; }), 36);
    v.SetLumiereVisible(false);
    v.Paint();
    EXPECT_TRUE(Egal(Image(v).at(x, y), Fond(v)));
  }
}

TEST(SceneDrawing, TheSphereIsDrawnAboutTheTarget) {
  VuePublique v;
  v.Resize(320, 240);
  v.SetTriedreVisible(false);
  v.SetLumiereVisible(false);
  v.SetSphereVisible(true);
  v.Paint();
  // Radius 4 seen from 22.3 away: about 53 pixels.
  const Image img(v);
  // Pixels that differ from the background are sorted by their distance from the centre. The limit
  // of 56 leaves about 3 pixels of margin around the expected outline, so a sphere drawn off the
  // target, or too large, spills into dehors.
  int dedans = 0, dehors = 0;
  const RGBA fond = Fond(v);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      if (Egal(img.at(x, y), fond)) continue;
      (std::hypot(x - 160, y - 120) <= 56 ? dedans : dehors)++;
    }
  EXPECT_GT(dedans, 200);
  EXPECT_EQ(dehors, 0);
  EXPECT_EQ(ErreurGL(v), GLenum(GL_NO_ERROR));
}

// ---- Render state and materials ----------------------------------------------------------------

TEST(SceneRenderState, FollowsTheSwitches) {
  struct Cas {
    bool semi, inverser, lisse;
    double largeur;
  };
  // The two cases set the switches to opposite values, so a setting that ignores its switch fails
  // in one of them.
  for (const Cas c : {Cas{true, true, true, 2.0}, Cas{false, false, false, 1.0}}) {
    SCOPED_TRACE(c.semi);
    VuePublique v;
    v.Resize(32, 32);
    v.SetSemiDraw(c.semi);
    v.SetinverserFacettes(c.inverser);
    v.SetAntialiased(c.lisse);
    v.SetLineWidth(c.largeur);
    v.initOpenGL();
    v.makeCurrent(true);
    v.appliquerEtatRendu();
    GLint face = 0, cull = 0;
    glGetIntegerv(GL_FRONT_FACE, &face);
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    GLfloat largeur = 0;
    glGetFloatv(GL_LINE_WIDTH, &largeur);
    EXPECT_EQ(bool(glIsEnabled(GL_CULL_FACE)), c.semi);
    // The cull mode is expected even when culling is off. GL starts with GL_BACK, so this shows
    // the mode is set regardless of the semi switch, which only enables or disables its use.
    EXPECT_EQ(cull, GL_FRONT_AND_BACK);
    EXPECT_EQ(face, c.inverser ? GL_CW : GL_CCW);
    EXPECT_EQ(bool(glIsEnabled(GL_LINE_SMOOTH)), c.lisse);
    EXPECT_EQ(bool(glIsEnabled(GL_BLEND)), c.lisse);
    EXPECT_FLOAT_EQ(largeur, float(c.largeur));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    v.makeCurrent(false);
  }
}

// Culling front and back faces discards polygons, even those in line mode, but leaves line
// primitives. The facet pixel must therefore turn to background in semi drawing while the edge
// stays visible.
TEST(SceneRenderState, SemiDrawHidesFilledFacetsButKeepsTheirOutlines) {
  for (const bool semi : {false, true}) {
    SCOPED_TRACE(semi);
    VuePublique v;
    VueDessus(v);
    v.Scene().ajouter_element(Quad(-2, -2, 2, 2, 0));
    v.SetSemiDraw(semi);
    v.Paint();
    const Image img(v);
    const RGBA fond = Fond(v);
    // (-1, 0.8) lies inside a facet, away from the diagonal; x = -2 is the left edge.
    EXPECT_EQ(Egal(img.at(128, 146), fond), semi);
    bool contour = false;
    // The view shows 32 pixels per unit about the centre (160, 120): x = -2 falls on column 160 -
    // 64 = 96, and (-1, 0.8) on (128, 146). Five columns are searched so that rounding of the line
    // does not matter.
    for (int x = 94; x <= 98; ++x) contour = contour || !Egal(img.at(x, 120), fond);
    EXPECT_TRUE(contour);
    EXPECT_EQ(ErreurGL(v), GLenum(GL_NO_ERROR));
  }
}

TEST(SceneMaterials, DefaultMaterialsAndColourMaterial) {
  VuePublique v;
  v.Resize(16, 16);
  v.initOpenGL();
  v.makeCurrent(true);
  v.appliquerMateriauFacettes();
  EXPECT_RGBA_NEAR(Materiau(GL_AMBIENT), (std::array<float, 4>{0.2f, 0.4f, 0.9f, 0.5f}));
  EXPECT_RGBA_NEAR(Materiau(GL_DIFFUSE), (std::array<float, 4>{0.2f, 0.4f, 0.9f, 0.5f}));
  EXPECT_RGBA_NEAR(Materiau(GL_SPECULAR), (std::array<float, 4>{1, 0.1f, 0, 0.8f}));
  EXPECT_FLOAT_EQ(Materiau(GL_SHININESS)[0], 28);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));

  v.appliquerMateriauLignes();
  EXPECT_RGBA_NEAR(Materiau(GL_AMBIENT), (std::array<float, 4>{0.7f, 0.7f, 0.7f, 1}));
  EXPECT_RGBA_NEAR(Materiau(GL_DIFFUSE), (std::array<float, 4>{0.1f, 0.5f, 0.8f, 1}));
  EXPECT_RGBA_NEAR(Materiau(GL_EMISSION), (std::array<float, 4>{0, 0, 0, 1}));
  v.SetColorMaterial(true);
  // The switch reaches GL when the line material is applied, so the call is repeated after
  // changing it.
  v.appliquerMateriauLignes();
  EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
  GLint parametre = 0, face = 0;
  glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &parametre);
  glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
  EXPECT_EQ(parametre, GL_AMBIENT_AND_DIFFUSE);
  EXPECT_EQ(face, GL_FRONT_AND_BACK);
  // While colour material is on, ambient and diffuse follow the current colour. They would then
  // read alpha 1 from it, and the 0.5 expected below for the material could not show.
  glDisable(GL_COLOR_MATERIAL);

  v.appliquerCouleurMateriau(255, 0, 0, 0.5f);
  std::array<float, 4> couleur{};
  glGetFloatv(GL_CURRENT_COLOR, couleur.data());
  EXPECT_RGBA_NEAR(couleur, (std::array<float, 4>{1, 0, 0, 1}));
  EXPECT_RGBA_NEAR(Materiau(GL_AMBIENT), (std::array<float, 4>{1, 0, 0, 0.5f}));
  EXPECT_RGBA_NEAR(Materiau(GL_DIFFUSE), (std::array<float, 4>{1, 0, 0, 0.5f}));
  EXPECT_RGBA_NEAR(Materiau(GL_SPECULAR), (std::array<float, 4>{1, 0, 0, 0}));
  EXPECT_RGBA_NEAR(Materiau(GL_EMISSION), (std::array<float, 4>{0, 0, 0, 0}));
  EXPECT_FLOAT_EQ(Materiau(GL_SHININESS)[0], 128);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  v.makeCurrent(false);
}

// ---- Element passes ---------------------------------------------------------------------------

class ScenePasses : public ::testing::Test {
protected:
  // The view is shared with a single recording element. Its journal holds one "pass/winding"
  // string for each pass, added in drawing order and kept from one frame to the next, so a test
  // that paints again either clears it or counts the sum.
  VuePublique v;
  // Not an owner: the scene receives the unique_ptr in SetUp, and this pointer is good as long as
  // the scene keeps the element.
  EltEnregistreur* elt = nullptr;
  void SetUp() override {
    v.Resize(320, 240);
    auto e = std::make_unique<EltEnregistreur>();
    elt = e.get();
    v.Scene().ajouter_element(std::move(e));
  }
};

TEST_F(ScenePasses, DepthTestModeOneDrawsEverythingInOneCall) {
  v.SetDepthTest(true);
  v.SetDepthTestMode(1);
  v.Paint();
  EXPECT_EQ(elt->journal, (std::vector<std::string>{"Tout/CW"}));
  v.Paint();
  EXPECT_EQ(elt->journal.size(), 2u);
}

TEST_F(ScenePasses, OtherwiseOnePassPerSwitchAndTheFacetsTwiceWithTheOtherWinding) {
  v.SetDepthTestMode(0);
  v.Paint();
  // The second facet pass flips the winding and nothing flips it back before the meshes and
  // points, which is why those two read CCW. The order of the entries is part of the expectation.
  EXPECT_EQ(elt->journal, (std::vector<std::string>{"Filaire/CW", "Normales/CW", "Facettes/CW",
                                                    "Facettes/CCW", "Mailles/CCW", "Points/CCW"}));

  elt->journal.clear();
  // With the facets no longer inverted, the first winding is CCW and the repeated facet pass
  // becomes CW. Three passes switched off leave the wire frame and the two facet passes.
  v.SetinverserFacettes(false);
  v.SetDessinNormales(false);
  v.SetDessinMailles(false);
  v.SetDessinPoints(false);
  v.Paint();
  EXPECT_EQ(elt->journal,
            (std::vector<std::string>{"Filaire/CCW", "Facettes/CCW", "Facettes/CW"}));

  elt->journal.clear();
  // Without double drawing the facets are drawn once, in the winding chosen by the inversion
  // switch.
  v.SetDoubleDessin(false);
  v.SetDessinFilaire(false);
  v.Paint();
  EXPECT_EQ(elt->journal, (std::vector<std::string>{"Facettes/CCW"}));
}

TEST_F(ScenePasses, AnElementThatThrowsEndsOnlyItsPass) {
  elt->leverDansFacettes = true;
  v.SetDepthTestMode(1);
  v.SetDepthTest(false);  // mode 1 needs the depth test
  ASSERT_NO_THROW(v.Paint());
  // The facet pass is journalled once before it throws. The repeat with the other winding is
  // skipped along with the rest of that pass, so meshes and points still run, and in CW this time.
  EXPECT_EQ(elt->journal, (std::vector<std::string>{"Filaire/CW", "Normales/CW", "Facettes/CW",
                                                    "Mailles/CW", "Points/CW"}));
  EXPECT_EQ(ErreurGL(v), GLenum(GL_NO_ERROR));
}

TEST_F(ScenePasses, APickPassCreatesNoLightSetsNoStateAndPopsThePickName) {
  // Semi drawing would turn culling on if the pick applied the render state. Culling is switched
  // off by hand below, so finding it still off shows that the pick left the state alone.
  v.SetSemiDraw(true);
  v.initOpenGL();
  v.makeCurrent(true);
  glDisable(GL_CULL_FACE);
  glDisable(GL_COLOR_MATERIAL);
  // A marker colour for the material. It must read back unchanged after the pick, which shows that
  // no material was applied; colour material is off so that it cannot overwrite the marker.
  const GLfloat temoin[4] = {0.25f, 0.5f, 0.75f, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, temoin);
  std::vector<GLuint> tampon(1000);
  // GL needs the selection buffer before it enters GL_SELECT, and the name stack has to be
  // initialised after entering, since name calls are ignored in other modes.
  glSelectBuffer(GLsizei(tampon.size()), tampon.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(9999);
  v.dessinerScene(true, false, false, 0);
  GLint profondeur = -1;
  glGetIntegerv(GL_NAME_STACK_DEPTH, &profondeur);
  // One name was pushed before the call, so a depth of 0 means dessinerScene removed it. A caller
  // must push a name before each such pick.
  EXPECT_EQ(profondeur, 0);
  glRenderMode(GL_RENDER);
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_RGBA_NEAR(Materiau(GL_AMBIENT), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  v.makeCurrent(false);
  EXPECT_EQ(v.LumiereScene(0), nullptr);
  // Picks draw the passes that may be hit, never the normals.
  EXPECT_EQ(elt->journal, (std::vector<std::string>{"Filaire/CCW", "Facettes/CCW", "Mailles/CCW",
                                                    "Points/CCW"}));
}

TEST(SceneNumbers, NodeNumbersRedAndFacetNumbersBlueOverAFacetInFront) {
  const auto rouge = [](RGBA p) { return p.r > 180 && p.g < 80 && p.b < 80; };
  const auto bleu = [](RGBA p) { return p.b > 180 && p.r < 80 && p.g < 80; };
  int rouges[3] = {}, bleus[3] = {};
  // Case 0 shows no numbers and gives the base counts, case 1 adds node numbers, case 2 facet
  // numbers. Comparing with case 0 cancels any red or blue the scene has by itself, and the
  // equalities check that one kind of number adds nothing in the other's colour.
  for (int cas = 0; cas < 3; ++cas) {
    VuePublique v;
    VueDessus(v);
    v.SetDepthTest(true);
    // The numbered mesh lies behind a quad that covers the whole view (its own nodes are
    // outside the view).
    v.Scene().ajouter_element(Quad(-2, -2, 2, 2, 0));
    v.Scene().ajouter_element(Quad(-20, -20, 20, 20, 2));
    v.SetDessinIndiceNoeuds(cas == 1);
    v.SetDessinIndiceFacettes(cas == 2);
    v.Paint();
    const Image img(v);
    rouges[cas] = img.compter(rouge);
    bleus[cas] = img.compter(bleu);
    EXPECT_EQ(ErreurGL(v), GLenum(GL_NO_ERROR));
  }
  EXPECT_GT(rouges[1], rouges[0] + 10);
  EXPECT_EQ(bleus[1], bleus[0]);
  EXPECT_GT(bleus[2], bleus[0] + 5);
  EXPECT_EQ(rouges[2], rouges[0]);
}

// ---- Published lights ---------------------------------------------------------------------

TEST(TLumiere, CreateGivesTheDefaultsAndAChangeInvalidatesTheViewOnce) {
  TVisionneuse3D v;
  TLumiere& l = v.Lumieres().Add();
  EXPECT_EQ(l.Nom(), "LumDefault");
  EXPECT_EQ(l.DisplayName(), "LumDefault");
  EXPECT_EQ(l.ID(), 0);
  EXPECT_TRUE(l.Enabled());
  EXPECT_VECT3_NEAR(l.Position().xyz(), (t_vect3{0, 0, 1}), 1e-6);
  EXPECT_VECT3_NEAR(l.Direction().xyz(), (t_vect3{0, 0, -1}), 1e-6);
  EXPECT_EQ(l.Collection()->GetOwner(), &v);

  // Paint requests are compared with a starting count because the earlier steps may have made
  // some. Setting the value a light already has must not ask for another paint.
  const int32_t avant = v.PaintRequests();
  l.SetEnabled(false);
  EXPECT_EQ(v.PaintRequests(), avant + 1);
  l.SetEnabled(false);
  EXPECT_EQ(v.PaintRequests(), avant + 1);
  l.SetNom("");
  EXPECT_EQ(l.DisplayName(), "TLumiere");

  // The reference l is used again after this second Add, so the collection must keep its existing
  // lights in place when it grows.
  TLumiere& copie = v.Lumieres().Add();
  l.SetNom("Soleil");
  l.SetID(2);
  copie.Assign(l);
  EXPECT_EQ(copie.Nom(), "Soleil");
  EXPECT_EQ(copie.ID(), 2);
  EXPECT_FALSE(copie.Enabled());
  // The GL light follows the ID: 2 gives GL_LIGHT0 + 2. Copying the ID therefore makes both lights
  // name the same GL light.
  EXPECT_EQ(copie.lumiereGL(), GLenum(GL_LIGHT2));
  EXPECT_EQ(v.Lumieres().Count(), 2);
}

// ---- Shadows --------------------------------------------------------------------------------

namespace {

// The window pixel (y from the bottom) of a point, seen through the view's camera.
std::array<int, 2> Pixel(TVisionneuse3D& v, const t_vect3& P) {
  v.makeCurrent(true);
  // GL's matrix stacks serve as a calculator here. The camera is rebuilt from the view's
  // properties, read back, then popped, so the view's matrices are unchanged; the matrix mode is
  // left at GL_MODELVIEW.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluPerspective(v.AnglePerspectiveY(), double(v.Width()) / v.Height(), v.NearClipPlanDist(),
                 v.FarClipPlanDist());
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const t_vect3 o = v.PositionOeil().xyz(), c = v.PositionVisee().xyz(), h = v.PositionHaut().xyz();
  gluLookAt(o[0], o[1], o[2], c[0], c[1], c[2], h[0], h[1], h[2]);
  GLdouble mv[16], pr[16];
  GLint vue[4] = {0, 0, v.Width(), v.Height()};
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  GLdouble x = 0, y = 0, z = 0;
  gluProject(P[0], P[1], P[2], mv, pr, vue, &x, &y, &z);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  v.makeCurrent(false);
  return {int(std::lround(x)), int(std::lround(y))};
}

int Luminosite(RGBA p) { return p.r + p.g + p.b; }

}  // namespace

TEST(SceneShadows, AFloatingSquareDarkensTheGroundUnderIt) {
  // Whatever winding the facets were drawn with.
  for (const bool inverser : {true, false}) {
    SCOPED_TRACE(inverser);
    VuePublique v;
    v.Resize(320, 240);
    v.SetTriedreVisible(false);
    v.SetLumiereVisible(false);
    v.SetLightOn(true);
    v.SetinverserFacettes(inverser);
    v.PositionOeil().set_xyz({8, 12, 0.5f});
    v.PositionVisee().set_xyz({0, 0, 0});
    v.PositionHaut().set_xyz({0, 1, 0});
    v.Scene().ajouter_element(Quad(-5, -5, 5, 5, 0, /*axe=*/1));
    v.Scene().ajouter_element(Quad(-1, -1, 1, 1, 2, /*axe=*/1));
    auto e = std::make_unique<EltEnregistreur>();
    EltEnregistreur* elt = e.get();
    v.Scene().ajouter_element(std::move(e));
    // With a vertical vector the shadow lies straight below the square, over x and z from -1 to 1.
    // The point (0.6, 0, 0) is inside it and (0.6, 0, 3) outside, while both are on the ground,
    // which reaches to 5.
    v.SetVecteurShadows({0, 1, 0});
    v.SetDrawShadows(true);
    v.Paint();

    const Image img(v);
    // Seen from the +x side the square hides the ground from x = -2.3 to -0.3: the ground
    // at (0.6, 0, 0) is in its shadow, at (0.6, 0, 3) beside it, as far from the eye.
    const auto sous = Pixel(v, {0.6f, 0, 0}), cote = Pixel(v, {0.6f, 0, 3});
    const RGBA ombre = img.at(sous[0], sous[1]), lumiere = img.at(cote[0], cote[1]);
    // Brightness is a sum of three bytes, from 0 to 765. The margin of 30 asks for a visible
    // darkening rather than a rounding difference.
    EXPECT_LT(Luminosite(ombre) + 30, Luminosite(lumiere))
        << ombre.r << "," << ombre.g << "," << ombre.b << " vs " << lumiere.r << ","
        << lumiere.g << "," << lumiere.b;
    // The element is asked for its shadow twice in the frame. Entries are matched by their
    // beginning, whatever follows the pass name.
    EXPECT_EQ(std::count_if(elt->journal.begin(), elt->journal.end(),
                            [](const std::string& p) { return p.rfind("Ombre", 0) == 0; }),
              2);

    v.makeCurrent(true);
    GLint fonction = 0;
    // Shadow drawing must leave the depth function at GL_LESS and the stencil test off, or later
    // drawing in this context would be tested differently.
    glGetIntegerv(GL_DEPTH_FUNC, &fonction);
    EXPECT_EQ(fonction, GL_LESS);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    v.makeCurrent(false);
  }
}

TEST(SceneShadows, AVectorInTheHorizontalPlaneDrawsNoShadowVolume) {
  VuePublique v;
  v.Resize(64, 48);
  auto e = std::make_unique<EltEnregistreur>();
  EltEnregistreur* elt = e.get();
  v.Scene().ajouter_element(std::move(e));
  // The y component is 0, so the vector runs parallel to the ground and a shadow cast along it
  // would never reach it.
  v.SetVecteurShadows({1, 0, 0.5f});
  v.SetDrawShadows(true);
  v.Paint();
  for (const std::string& passe : elt->journal) EXPECT_EQ(passe.rfind("Ombre", 0), std::string::npos);
  // The loop above would also pass on an empty journal; this shows the element really was drawn.
  EXPECT_FALSE(elt->journal.empty());
  EXPECT_EQ(ErreurGL(v), GLenum(GL_NO_ERROR));
}

// ---- Selection rectangle --------------------------------------------------------------------

TEST(SceneSelectionWindow, ATranslucentFillWithAStippledOutline) {
  VuePublique v;
  v.Resize(320, 240);
  v.SetTriedreVisible(false);
  v.SetLumiereVisible(false);
  v.SetLightOn(true);
  v.SetAntialiased(true);
  v.f_DrawFenSelect = true;
  v.f_xSouris = 40, v.f_ySouris = 30;
  v.f_xFinFenSelect = 120, v.f_yFinFenSelect = 90;
  v.Paint();
  const Image img(v);
  const RGBA fond = Fond(v);
  // Window y counts from the top: the rectangle spans rows 150 to 210 from the bottom.
  const RGBA dedans = img.at(80, 180);
  EXPECT_GT(dedans.r, fond.r);
  EXPECT_GT(dedans.g, fond.g);
  EXPECT_GT(dedans.b, fond.b);
  EXPECT_LT(dedans.r + dedans.g + dedans.b, 3 * 250) << "translucent";
  EXPECT_TRUE(Egal(img.at(20, 180), fond));
  EXPECT_TRUE(Egal(img.at(80, 100), fond));
  int blancs = 0, noirs = 0;
  // Five rows around the top edge at 210 are counted, leaving out the corners. Finding both near
  // white and near black pixels shows an outline of alternating dashes, not a line in one colour.
  for (int x = 44; x < 116; ++x)
    for (int y = 208; y <= 212; ++y) {
      const RGBA p = img.at(x, y);
      blancs += p.r > 200 && p.g > 200 && p.b > 200;
      noirs += p.r < 40 && p.g < 40 && p.b < 40;
    }
  EXPECT_GT(blancs, 10);
  EXPECT_GT(noirs, 10);
  EXPECT_EQ(ErreurGL(v), GLenum(GL_NO_ERROR));

  // Corners on one column: nothing is drawn.
  v.f_xFinFenSelect = 40;
  v.Paint();
  const RGBA f = Fond(v);
  EXPECT_EQ(Image(v).compter([&](RGBA p) { return !Egal(p, f); }), 0);
}

// ---- Frame timing -----------------------------------------------------------------------------

namespace {

// Keeps debug messages in memory as "sender|message". append does not consult the minimum level,
// so an empty list shows that debug messages were held back before they reached the appender.
class AppenderMemoire : public IAppender {
public:
  explicit AppenderMemoire(TLogLevel p_niveau) : f_niveau(p_niveau) {}
  TLogLevel getMinLogLevel() override { return f_niveau; }
  void setMinLogLevel(TLogLevel p_level) override { f_niveau = p_level; }
  void append(TLogLevel p_niveau, const std::string& p_sender, const std::string& p_log) override {
    if (p_niveau == DEBUG_LEVEL) lignes.push_back(p_sender + "|" + p_log);
  }
  std::vector<std::string> lignes;

private:
  TLogLevel f_niveau;
};

}  // namespace

TEST(SceneTiming, EachFrameTracesItsPhasesAtDebugLevelOnly) {
  TSingletonLogger* logger = GetSingletonLogger();
  auto appender = std::make_shared<AppenderMemoire>(INFO_LEVEL);
  logger->AddAppender(appender);
  VuePublique v;
  v.Resize(64, 48);
  v.Paint();
  EXPECT_TRUE(appender->lignes.empty());
  EXPECT_FALSE(LogLevelEnabled(DEBUG_LEVEL));

  // The level changes on an appender that is already registered, so the logger must ask for it
  // again rather than remember the one it had when added.
  appender->setMinLogLevel(DEBUG_LEVEL);
  EXPECT_TRUE(LogLevelEnabled(DEBUG_LEVEL));
  v.Paint();
  ASSERT_EQ(appender->lignes.size(), 1u);
  const std::string& l = appender->lignes[0];
  EXPECT_EQ(l.rfind("TVisionneuse3D|", 0), 0u) << l;
  EXPECT_NE(l.find(" : "), std::string::npos) << l;
  EXPECT_NE(l.find(" ms / "), std::string::npos) << l;
  // The expected ending has 20 characters. On a shorter line the subtraction wraps around and
  // substr throws, which also fails the test.
  EXPECT_EQ(l.substr(l.size() - 20), " /  NbElemsSelect: 0") << l;
  logger->Free();
}

}  // namespace scene_drawing_test
