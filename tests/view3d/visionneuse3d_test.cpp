/*
 * Checks the view control itself: its starting values, projection, order of painting steps,
 * background colour, bitmap font and the emptying of its scene. Tests that follow the painting
 * steps use the recording subclass from the fixture, whose overrides log a step instead of drawing
 * it or before passing it on; the others use the control directly. GL state is read back between
 * makeCurrent(true) and makeCurrent(false), because GL queries act on the context that is current.
 */
#include "view3d/visionneuse3d.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "scene/elt3d_complexe.h"
#include "view3d_fixture.h"

namespace visionneuse3d_test {

using namespace view3dtest;

namespace {

// Returns the matrix in GL's column-major order. A context must be current.
std::array<double, 16> MatriceProjection() {
  std::array<double, 16> m{};
  glGetDoublev(GL_PROJECTION_MATRIX, m.data());
  return m;
}

// The projection matrix that a glOrtho or gluPerspective call makes on the identity.
template <typename F>
std::array<double, 16> MatriceAttendue(F&& p_appel) {
  // The push and pop leave the projection matrix as the view set it, but the matrix mode stays on
  // projection. The call runs on an identity matrix because glOrtho and gluPerspective multiply
  // the current one.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  p_appel();
  const auto m = MatriceProjection();
  glPopMatrix();
  return m;
}

// A group whose destruction is logged.
class GroupeTrace : public t_elt3d_complexe {
public:
  GroupeTrace(std::string p_nom, std::vector<std::string>& p_journal)
      : f_nom(std::move(p_nom)), f_journal(p_journal) {}
  // Appends the name on destruction, so the journal's order is the order in which groups were
  // freed.
  ~GroupeTrace() override { f_journal.push_back(f_nom); }

private:
  std::string f_nom;
  // A reference, so the journal must be declared before the groups and outlive them.
  std::vector<std::string>& f_journal;
};

}  // namespace

TEST(TVisionneuse3D, StartsWithItsDefaults) {
  TVisionneuse3D v;
  EXPECT_FLOAT_EQ(v.CouleurFond().R(), 0.2f);
  EXPECT_FLOAT_EQ(v.CouleurFond().G(), 0.3f);
  EXPECT_FLOAT_EQ(v.CouleurFond().B(), 0.5f);
  EXPECT_FLOAT_EQ(v.CouleurElementsVisu().R(), 0.8f);
  EXPECT_EQ(v.CouleurFondDegrade().R(), 0);
  EXPECT_FALSE(v.SphereVisible());
  EXPECT_TRUE(v.LumiereVisible());
  EXPECT_TRUE(v.TriedreVisible());
  EXPECT_EQ(v.RayonSphere(), 4.0);
  EXPECT_EQ(v.LineWidth(), 1.5);
  EXPECT_EQ(v.PointSize(), 2.0);
  EXPECT_TRUE(v.DepthTest());
  EXPECT_EQ(v.DepthTestMode(), 0);
  EXPECT_EQ(v.PositionOeil().xyz(), (t_vect3{20, -7, 7}));
  EXPECT_EQ(v.PositionVisee().xyz(), (t_vect3{0, 0, 0}));
  EXPECT_EQ(v.PositionHaut().xyz(), (t_vect3{0, 0, 2}));
  EXPECT_TRUE(v.DessinMailles() && v.DessinFilaire() && v.DessinVolume() && v.DessinNormales() &&
              v.DessinPoints());
  EXPECT_EQ(v.ModeRotation(), MRAvecSphere);
  EXPECT_EQ(v.ModeProjection(), MPPerspective);
  EXPECT_EQ(v.LargeurSelection(), 1);
  EXPECT_TRUE(v.inverserFacettes());
  EXPECT_TRUE(v.DoubleDessin());
  EXPECT_EQ(v.AnglePerspectiveY(), 45.0);
  EXPECT_EQ(v.LargeurChampOrtho(), 10.0);
  // Compared exactly as doubles: a distance kept as a float would read back as about 0.0199999996
  // and fail.
  EXPECT_EQ(v.NearClipPlanDist(), 0.02);
  EXPECT_EQ(v.FarClipPlanDist(), 500.0);
  EXPECT_TRUE(v.HideMouseOn3DViewRotation());
  EXPECT_TRUE(v.Selection3DActive() && v.Selection3DOpenGL());
  EXPECT_FALSE(v.HasBackGroundBitmap());
  EXPECT_EQ(v.indiceTextureFond(), -1);
  EXPECT_EQ(v.VecteurShadows(), (t_vect3{0, 1, 0}));
  EXPECT_TRUE(v.RotationAllowed());
  EXPECT_EQ(v.FonteBitmapListIndex(), -1);
  EXPECT_EQ(v.Scene().f_identificateur, "Scene 3D");
  EXPECT_TRUE(v.ElemsSelect().empty());
}

TEST(TVisionneuse3D, VersionFiresItsEvent) {
  TVisionneuse3D v;
  int32_t appels = 0;
  v.onChangeVersion = [&](TOpenGLControl*) { ++appels; };
  v.SetVersion("2.1");
  EXPECT_EQ(v.Version(), "2.1");
  EXPECT_EQ(appels, 1);
}

TEST(TVisionneuse3D, ViewPointRoundTripsAndProjectionModeInvalidatesOnlyOnChange) {
  TVisionneuse3D v;
  t_viewPoint vp;
  vp.modeProjection = MPOrtho;
  vp.posOeil = {1.5f, -2, 3};
  vp.posVisee = {0.25f, 0.5f, -1};
  vp.posHaut = {0, 1, 0};
  vp.largeurChampOrtho = 12.75f;
  vp.anglePerspectiveY = 33.3f;
  v.SetViewPoint(vp);
  // Exact equality is fair even for 33.3f, since a float widened to double and narrowed again
  // keeps its value.
  EXPECT_EQ(v.GetViewPoint(), vp);

  // Counted after SetViewPoint, which may ask for a repaint itself. The mode is already
  // orthographic, so setting it again must add no request, while the real change adds exactly one.
  const int32_t avant = v.PaintRequests();
  v.SetModeProjection(MPOrtho);
  EXPECT_EQ(v.PaintRequests(), avant);
  v.SetModeProjection(MPPerspective);
  EXPECT_EQ(v.PaintRequests(), avant + 1);
}

TEST(TVisionneuse3D, ProjectionMatchesGlOrthoAndGluPerspective) {
  TVisionneuse3D v;
  v.Resize(320, 240);
  v.SetLargeurChampOrtho(8);
  v.SetAnglePerspectiveY(50);
  v.SetNearClipPlanDist(0.5);
  v.SetFarClipPlanDist(300);
  struct Cas {
    t_modeProjection mode;
    std::function<void()> attendu;
  };
  // A field 8 wide gives ±4 across and ±4 * 240 / 320 = ±3 in height. The orthographic case
  // expects planes 0.05 and 1000, not the 0.5 and 300 set above, which apply to the perspective
  // case alone.
  const Cas cas[] = {
      {MPOrtho, [] { glOrtho(-4, 4, -4.0 * 240 / 320, 4.0 * 240 / 320, 0.05, 1000); }},
      {MPPerspective, [] { gluPerspective(50, 320.0 / 240.0, 0.5, 300); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(int(c.mode));
    v.SetModeProjection(c.mode);
    v.Paint();
    v.makeCurrent(true);
    // Painting leaves its projection matrix in place, so it can be read after Paint returns. Both
    // matrices are taken while the same context is bound.
    const auto obtenu = MatriceProjection();
    const auto attendu = MatriceAttendue(c.attendu);
    v.makeCurrent(false);
    for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(obtenu[i], attendu[i], 1e-6) << i;
  }
}

TEST(TVisionneuse3D, PaintRunsThePipelineInOrder) {
  ProbeVisionneuse v;
  v.Resize(64, 48);
  std::vector<std::string>& etapes = v.etapes;
  // The handler writes into the probe's own list, which places the event among the recorded steps.
  v.onOpenGLPaint = [&](TOpenGLControl*, void*, void*) { etapes.push_back("evenement"); };
  v.Paint();
  EXPECT_EQ(etapes, (std::vector<std::string>{"fond/projection", "scene/modelview", "evenement"}));

  etapes.clear();
  v.SetDrawShadows(true);
  v.f_DrawFenSelect = true;
  v.Paint();
  // With shadows on, the shadow step takes the place of the plain scene step. The probe's override
  // only logs it, so no scene entry appears. The selection window is drawn after it, and the event
  // still comes last.
  EXPECT_EQ(etapes, (std::vector<std::string>{"fond/projection", "ombres/modelview",
                                              "fenetre/projection", "evenement"}));
}

TEST(TVisionneuse3D, HeadlessRendersTheBackgroundAndAnEmptyControlDrawsNothing) {
  ProbeVisionneuse v;
  v.SetTriedreVisible(false);  // it would cover the centre
  v.Resize(320, 240);
  v.Paint();
  // The pixel is packed with red in the top byte and alpha in the lowest. The expected values are
  // 51, 76.5 and 127.5, and the tolerance of 1 absorbs the rounding.
  const uint32_t p = PixelControle(v, 160, 120);
  EXPECT_NEAR(double(p >> 24), 0.2 * 255, 1);
  EXPECT_NEAR(double((p >> 16) & 0xFF), 0.3 * 255, 1);
  EXPECT_NEAR(double((p >> 8) & 0xFF), 0.5 * 255, 1);
  EXPECT_EQ(p & 0xFF, 0xFFu);

  v.etapes.clear();
  ASSERT_NO_THROW(v.Resize(0, 0));
  ASSERT_NO_THROW(v.Paint());
  EXPECT_TRUE(v.etapes.empty());
  // One zero dimension is enough to stop the drawing: at 300 × 0 no step may run either.
  ASSERT_NO_THROW(v.Resize(300, 0));
  ASSERT_NO_THROW(v.Paint());
  EXPECT_TRUE(v.etapes.empty());
}

TEST(TVisionneuse3D, BackgroundColourIsSentAtOnce) {
  TVisionneuse3D v;
  v.Resize(8, 8);
  // No Paint follows, so the value read below can only come from the setter itself. The components
  // are exact in binary, which allows exact comparison.
  v.SetCouleurFond(TCouleurVisu(1, 0, 0.5f));
  v.makeCurrent(true);
  float couleur[4] = {0, 0, 0, 0};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, couleur);
  v.makeCurrent(false);
  EXPECT_EQ(couleur[0], 1);
  EXPECT_EQ(couleur[1], 0);
  EXPECT_EQ(couleur[2], 0.5f);
  EXPECT_EQ(couleur[3], 1);
}

TEST(TVisionneuse3D, InitBuildsTheBitmapFontAndFreeReleasesIt) {
  TVisionneuse3D v;
  bool listeValideALaLiberation = false;
  // The list is tested inside the handler, because by the time freeOpenGL returns it has been
  // released and the index is back to -1.
  v.onOpenGLFree = [&](TOpenGLControl*, void*, void*) {
    listeValideALaLiberation = glIsList(GLuint(v.FonteBitmapListIndex())) == GL_TRUE;
  };
  v.Resize(16, 16);
  // Resize alone has already created the context and the font; no Paint was needed.
  const int32_t premiere = v.FonteBitmapListIndex();
  EXPECT_GT(premiere, 0);
  v.freeOpenGL();
  EXPECT_TRUE(listeValideALaLiberation);  // the context is still current in the handler
  EXPECT_EQ(v.FonteBitmapListIndex(), -1);
  // Painting after a release builds the GL resources again, including the font.
  v.Paint();
  EXPECT_GT(v.FonteBitmapListIndex(), 0);
}

TEST(TVisionneuse3D, ViderSceneFreesChildrenLastFirstAndForgetsThePicks) {
  std::vector<std::string> journal;
  // Declared outside the block, after the journal: it must outlive the view that holds a pointer
  // to it, and its destructor writes to the journal.
  GroupeTrace autre("autre", journal);
  {
    TVisionneuse3D v;
    v.Scene().ajouter_element(std::make_unique<GroupeTrace>("a", journal));
    v.Scene().ajouter_element(std::make_unique<GroupeTrace>("b", journal));
    v.Scene().ajouter_element(std::make_unique<GroupeTrace>("c", journal));
    v.ElemsSelect().push_back(&autre);
    // This pick points to a child that is about to be freed, so the pick list has to be emptied
    // with the scene or it would keep a dangling pointer.
    v.ElemsSelect().push_back(v.Scene().Enfant(0));
    v.vider_scene();
    EXPECT_EQ(journal, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(v.Scene().NbEnfants(), 0);
    EXPECT_TRUE(v.ElemsSelect().empty());
  }
  EXPECT_EQ(journal.size(), 3u);  // the picked element outside the scene was not freed
}

}  // namespace visionneuse3d_test
