// Camera navigation of the view control, driven through the plain mouse methods on a
// headless 320 × 240 control.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "view3d_fixture.h"

namespace navigation_test {

using namespace view3dtest;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kZoomCran = 1.2155062500000002;  // 1.05⁴

// Each test starts from the fixture's default view, already sized and painted once. The tests that
// change the projection mode through its setter paint again before they use the view, and they
// reach into members such as f_depart through the ProbeVisionneuse subclass.
class Navigation : public ::testing::Test {
protected:
  ProbeVisionneuse v;
  int32_t evenementsMouvement = 0;

  void SetUp() override {
    v.Resize(320, 240);
    v.Paint();
    // The counter tells a move that was handled from one that was dropped: a dropped move must
    // leave it as it was.
    v.onMouseMove = [this](TOpenGLControl*, TShiftState, int32_t, int32_t) { ++evenementsMouvement; };
  }
  t_vect3 oeil() { return v.PositionOeil().xyz(); }
  t_vect3 visee() { return v.PositionVisee().xyz(); }
  t_vect3 haut() { return v.PositionHaut().xyz(); }
  // Gives the window position of one scene point. The at(0) throws if the view returns no
  // position, so a test fails there instead of reading past an empty vector.
  t_vect2 projete(const t_vect3& p) {
    std::vector<t_vect2> pos;
    v.GetPositionPtProj({p}, pos);
    return pos.at(0);
  }
  // A press and one single move, with the button left down. A test that needs the end of the drag
  // calls MouseUp itself.
  void glisser(TMouseButton b, TShiftState s, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    v.MouseDown(b, s, x0, y0);
    v.MouseMove(s, x1, y1);
  }
};

// A window-tracking host: paints at once and records the cursor calls.
class HoteTest : public ControlHost {
public:
  explicit HoteTest(TOpenGLControl& c) : f_c(c) {}
  // One list for the three kinds of call, so a test can compare their order as well as their
  // number.
  std::vector<std::string> appels;
  void invalidate() override {}
  void repaint() override { f_c.Paint(); }
  void hideCursor() override { appels.push_back("cacher"); }
  void restoreCursor() override { appels.push_back("restaurer"); }
  void moveCursor(int32_t x, int32_t y) override {
    appels.push_back("placer " + std::to_string(x) + "," + std::to_string(y));
  }

private:
  TOpenGLControl& f_c;
};

}  // namespace

TEST_F(Navigation, TargetOfACentredViewProjectsToTheCentreAndYCountsFromTheTop) {
  const t_vect2 centre = projete(visee());
  EXPECT_NEAR(centre[0], 160, 1e-3);
  EXPECT_NEAR(centre[1], 120, 1e-3);
  const t_vect2 dessus = projete({0, 0, 1});  // up is +z here
  EXPECT_LT(dessus[1], centre[1]);
}

TEST_F(Navigation, WheelZoomInAtTheCentreMovesTheEyeTowardThePointAndKeepsTheDirection) {
  const t_vect3 oeil0 = oeil(), visee0 = visee();
  const t_vect3 direction0 = Unitaire(Moins(visee0, oeil0));
  ASSERT_TRUE(v.WheelZoomIn({160, 120}));
  // One notch divides the distance from eye to target by 1.2155, so about 82% of it is left. The
  // sphere radius (4 to about 3.29) and the orthographic width (10 to about 8.23) shrink by the
  // same factor even though the view is in perspective, which keeps the two projections in step.
  EXPECT_NEAR(Distance(oeil(), visee0) / Distance(oeil0, visee0), 1 / kZoomCran, 1e-5);
  EXPECT_VECT3_NEAR(Unitaire(Moins(visee(), oeil())), direction0, 1e-5);
  EXPECT_NEAR(Distance(visee(), visee0), 0, 1e-4);
  EXPECT_NEAR(v.RayonSphere(), 4 / kZoomCran, 1e-9);
  EXPECT_NEAR(v.LargeurChampOrtho(), 10 / kZoomCran, 1e-9);
}

TEST_F(Navigation, WheelZoomOffCentreKeepsThePointUnderTheMouse) {
  const t_vect3 oeil0 = oeil(), visee0 = visee();
  // The point of the target plane under (40, 200).
  v.StartPanScene(40, 200);
  // StartPanScene serves here only to unproject the pixel: it leaves the scene point in f_depart,
  // and no pan follows.
  const t_vect3 point = v.f_depart;
  ASSERT_TRUE(v.WheelZoomOut({40, 200}));
  v.Paint();
  const t_vect2 p = projete(point);
  EXPECT_NEAR(p[0], 40, 0.01);
  EXPECT_NEAR(p[1], 200, 0.01);
  // The view direction must not change, so the point stays under the mouse because eye and target
  // shift sideways, not because the camera turns.
  EXPECT_VECT3_NEAR(Unitaire(Moins(visee(), oeil())), Unitaire(Moins(visee0, oeil0)), 1e-5);
}

TEST_F(Navigation, WheelOutsideTheClientAreaDoesNothing) {
  const t_viewPoint avant = v.GetViewPoint();
  const int32_t demandes = v.PaintRequests();
  // The client area is half open: x runs from 0 to 319 and y from 0 to 239, so 320 and 240 are the
  // first values outside. The four points cross one edge each.
  for (const TPoint p : {TPoint{-1, 10}, TPoint{10, -1}, TPoint{320, 10}, TPoint{10, 240}}) {
    EXPECT_FALSE(v.WheelZoom(p, 100));
  }
  EXPECT_EQ(v.GetViewPoint(), avant);
  EXPECT_EQ(v.RayonSphere(), 4.0);
  // A refused wheel step must not ask for a repaint either.
  EXPECT_EQ(v.PaintRequests(), demandes);
}

TEST_F(Navigation, OrthographicWheelZoomScalesTheFieldAboutTheMouse) {
  v.SetModeProjection(MPOrtho);
  // Painting after the change of mode comes before the unprojection below, which has to work with
  // the orthographic view.
  v.Paint();
  v.StartPanScene(250, 60);
  const t_vect3 point = v.f_depart;
  ASSERT_TRUE(v.WheelZoomIn({250, 60}));
  EXPECT_NEAR(v.LargeurChampOrtho(), 10 / kZoomCran, 1e-9);
  v.Paint();
  const t_vect2 p = projete(point);
  EXPECT_NEAR(p[0], 250, 0.05);
  EXPECT_NEAR(p[1], 60, 0.05);
}

TEST_F(Navigation, LookAroundWheelChangesOnlyTheViewAngleWithinItsLimits) {
  v.SetModeRotation(MRBougePointVise);
  const t_vect3 oeil0 = oeil(), visee0 = visee();
  ASSERT_TRUE(v.WheelZoomIn({100, 100}));
  // In this mode the notch divides the opening angle, 45 to about 37.02 degrees, and leaves eye
  // and target exactly where they were, hence the comparisons without tolerance.
  EXPECT_NEAR(v.AnglePerspectiveY(), 45 / kZoomCran, 1e-9);
  EXPECT_EQ(oeil(), oeil0);
  EXPECT_EQ(visee(), visee0);
  EXPECT_NEAR(v.RayonSphere(), 4 / kZoomCran, 1e-9);
  // About 67 notches are enough to go from 45 degrees down to 0.0001, and about 74 to climb from
  // there to 179.9, so 400 presses hard against each limit. The exact comparison shows that the
  // angle lands on the limit itself and not on a step near it.
  for (int32_t i = 0; i < 400; ++i) v.WheelZoomIn({100, 100});
  EXPECT_EQ(v.AnglePerspectiveY(), 0.0001);
  for (int32_t i = 0; i < 400; ++i) v.WheelZoomOut({100, 100});
  EXPECT_EQ(v.AnglePerspectiveY(), 179.9);
  EXPECT_EQ(oeil(), oeil0);
}

TEST_F(Navigation, CtrlDragZoomsByTheLargerDisplacement) {
  const double distance0 = Distance(oeil(), visee());
  // The move is +25 across and -10 down. The larger one counts, with its sign, and +25 pixels zoom
  // out by the factor of one wheel notch: the radius goes from 4 to about 4.86.
  glisser(mbLeft, ssCtrl | ssLeft, 100, 100, 125, 90);
  EXPECT_NEAR(v.RayonSphere(), 4 * kZoomCran, 1e-6);
  EXPECT_NEAR(v.LargeurChampOrtho(), 10 * kZoomCran, 1e-6);
  EXPECT_NEAR(Distance(oeil(), visee()) / distance0, kZoomCran, 1e-5);
  // The grab point follows: moving back by 25 vertically undoes it.
  v.MouseMove(ssCtrl | ssLeft, 125, 65);
  EXPECT_NEAR(Distance(oeil(), visee()) / distance0, 1, 1e-5);
}

TEST_F(Navigation, ShiftDragRollsTheUpDirectionAboutTheViewLine) {
  const t_vect3 haut0 = haut();
  const t_vect3 axe = Unitaire(Moins(visee(), oeil()));
  // 60 pixels across give a roll of one degree.
  glisser(mbLeft, ssShift | ssLeft, 100, 100, 160, 100);
  // Removes the part of a vector that lies along the view line. The up vector need not be
  // perpendicular to that line, and the angle between the raw vectors would then be smaller than
  // the roll.
  auto perpendiculaire = [&](const t_vect3& u) {
    const double k = double(u[0]) * axe[0] + double(u[1]) * axe[1] + double(u[2]) * axe[2];
    return t_vect3{float(u[0] - k * axe[0]), float(u[1] - k * axe[1]), float(u[2] - k * axe[2])};
  };
  const t_vect3 p0 = perpendiculaire(haut0), p1 = perpendiculaire(haut());
  EXPECT_NEAR(Angle(p0, p1), kPi / 180, 1e-5);
  // Positive about the view direction.
  const double sens = double(p0[1]) * p1[2] - double(p0[2]) * p1[1];
  // With sens as the x component, these make up the cross product p0 × p1. Its dot product with
  // the view axis is positive when the turn from p0 to p1 is positive about that axis.
  const double sensY = double(p0[2]) * p1[0] - double(p0[0]) * p1[2];
  const double sensZ = double(p0[0]) * p1[1] - double(p0[1]) * p1[0];
  EXPECT_GT(sens * axe[0] + sensY * axe[1] + sensZ * axe[2], 0);
  // The up vector has length 2 after the roll, so code that uses it can't count on a unit vector.
  EXPECT_NEAR(Distance(haut(), {0, 0, 0}), 2, 1e-5);
}

TEST_F(Navigation, RightDragKeepsTheGrabbedPointUnderTheCursor) {
  // The second pass starts from the view that the first one left, so the reference positions are
  // read again inside the loop.
  for (const t_modeProjection mode : {MPPerspective, MPOrtho}) {
    SCOPED_TRACE(int(mode));
    v.SetModeProjection(mode);
    v.Paint();
    const t_vect3 oeil0 = oeil(), visee0 = visee();
    v.MouseDown(mbRight, ssRight, 100, 80);
    const t_vect3 saisi = v.f_depart;
    v.MouseMove(ssRight, 140, 110);
    // Two moves in a row, so that an error that builds up from one move to the next would show in
    // the final position.
    v.MouseMove(ssRight, 200, 150);
    const t_vect2 p = projete(saisi);
    EXPECT_NEAR(p[0], 200, 0.5);
    EXPECT_NEAR(p[1], 150, 0.5);
    // Eye and target move by the same vector: a pan is a pure translation and leaves direction and
    // distance alone.
    EXPECT_VECT3_NEAR(Moins(oeil(), oeil0), Moins(visee(), visee0), 1e-4);
    // Ends the drag before the next pass changes the projection and presses again.
    v.MouseUp(mbRight, 0, 200, 150);
  }
}

TEST_F(Navigation, APanLineParallelToThePlaneStartsAtTheEyeOrTheTarget) {
  // With the eye on the target the plane has no normal: every line is parallel to it.
  t_viewPoint vp = v.GetViewPoint();
  vp.posOeil = vp.posVisee = {1, 2, 3};
  for (const t_modeProjection mode : {MPPerspective, MPOrtho}) {
    vp.modeProjection = mode;
    v.SetViewPoint(vp);
    // A marker value that the call must replace. Without it, a start point left over from the
    // previous pass would look like a right answer.
    v.f_depart = {9, 9, 9};
    v.StartPanScene(10, 10);
    // Eye and target coincide, so one expected value holds for both projections.
    EXPECT_EQ(v.f_depart, (t_vect3{1, 2, 3}));
  }
}

TEST_F(Navigation, PhotoModelerTurnsOneDegreePerPixelAboutTheTarget) {
  v.SetModeRotation(MRPhotoModeler);
  v.SetHideMouseOn3DViewRotation(false);
  const t_vect3 oeil0 = oeil(), visee0 = visee();
  // The move is (6, 8), whose length is 10 pixels, hence 10 degrees. The angle follows the length
  // of the move and not the sum of its two parts.
  glisser(mbLeft, ssLeft, 100, 100, 106, 108);
  EXPECT_NEAR(Angle(Moins(oeil0, visee0), Moins(oeil(), visee())), 10 * kPi / 180, 1e-5);
  EXPECT_VECT3_NEAR(visee(), visee0, 1e-5);
  EXPECT_NEAR(Distance(oeil(), visee()), Distance(oeil0, visee0), 1e-4);
}

TEST_F(Navigation, PhotoModelerWithHiddenCursorPutsTheCursorBackOnTheGrabPoint) {
  HoteTest hote(v);
  v.SetHost(&hote);
  v.SetModeRotation(MRPhotoModeler);
  glisser(mbLeft, ssLeft, 100, 100, 103, 104);
  v.MouseUp(mbLeft, 0, 103, 104);
  // The cursor is hidden once, put back on the press position (100,100) and not on the move's
  // (103,104), then restored at the release. The order matters as much as the calls.
  EXPECT_EQ(hote.appels, (std::vector<std::string>{"cacher", "placer 100,100", "restaurer"}));
  // While this flag is set moves are ignored, so it must be down again once the drag is over.
  EXPECT_FALSE(v.f_desactiveMouvement);
  // The host is a local of this test and is destroyed before the fixture's control, which must not
  // be left pointing to it.
  v.SetHost(nullptr);
}

TEST_F(Navigation, LookAroundTurnsOneDegreePerEightPixelsAboutTheEye) {
  v.SetModeRotation(MRBougePointVise);
  const t_vect3 oeil0 = oeil(), visee0 = visee();
  // 16 pixels at 8 pixels per degree make 2 degrees. The angle is taken between the lines from eye
  // to target, because here the eye is the fixed point.
  glisser(mbLeft, ssLeft, 100, 100, 100, 116);
  EXPECT_NEAR(Angle(Moins(visee0, oeil0), Moins(visee(), oeil())), 2 * kPi / 180, 1e-5);
  EXPECT_VECT3_NEAR(oeil(), oeil0, 1e-5);
}

TEST_F(Navigation, SphereDragKeepsTheGrabbedSpherePointUnderTheCursor) {
  ASSERT_EQ(v.ModeRotation(), MRAvecSphere);
  const t_vect3 visee0 = visee();
  v.MouseDown(mbLeft, ssLeft, 170, 115);
  const t_vect3 saisi = v.f_depart;
  // The grabbed point lies on the navigation sphere, at its radius of 4 from the target.
  EXPECT_NEAR(Distance(saisi, visee0), v.RayonSphere(), 1e-4);
  EXPECT_LT(Distance(saisi, oeil()), Distance(visee0, oeil()));  // the near side
  v.MouseMove(ssLeft, 180, 125);
  v.MouseMove(ssLeft, 195, 140);
  const t_vect2 p = projete(saisi);
  EXPECT_NEAR(p[0], 195, 0.5);
  EXPECT_NEAR(p[1], 140, 0.5);
  EXPECT_VECT3_NEAR(visee(), visee0, 1e-5);
}

TEST_F(Navigation, AMoveToTheSamePixelOrWhileDisabledDoesNothing) {
  v.SetModeRotation(MRPhotoModeler);
  v.SetHideMouseOn3DViewRotation(false);
  v.MouseDown(mbLeft, ssLeft, 100, 100);
  // The press doesn't count as a last position: the first move on the same pixel still raises the
  // event, and only the repeat of that move is dropped. This is why the reference view is taken
  // after it.
  v.MouseMove(ssLeft, 100, 100);
  EXPECT_EQ(evenementsMouvement, 1);
  const t_viewPoint avant = v.GetViewPoint();
  v.MouseMove(ssLeft, 100, 100);
  EXPECT_EQ(evenementsMouvement, 1);
  EXPECT_EQ(v.GetViewPoint(), avant);

  v.f_desactiveMouvement = true;
  v.MouseMove(ssLeft, 130, 100);
  EXPECT_EQ(evenementsMouvement, 1);
  EXPECT_EQ(v.GetViewPoint(), avant);
  v.f_desactiveMouvement = false;
  // The ignored move still counted as the last position.
  v.MouseMove(ssLeft, 130, 100);
  EXPECT_EQ(evenementsMouvement, 1);
  // One pixel further is a new position, so the event and the rotation both come back.
  v.MouseMove(ssLeft, 131, 100);
  EXPECT_EQ(evenementsMouvement, 2);
  EXPECT_NE(v.GetViewPoint(), avant);
}

TEST_F(Navigation, TheKeysHeldAtMouseDownDecideTheWholeDrag) {
  const double distance0 = Distance(oeil(), visee());
  v.MouseDown(mbLeft, ssCtrl | ssLeft, 100, 100);
  v.MouseMove(ssShift | ssLeft, 125, 100);  // Shift now, but it stays a zoom
  EXPECT_NEAR(Distance(oeil(), visee()) / distance0, kZoomCran, 1e-5);
}

TEST_F(Navigation, AClickPicksOnReleaseAndAnAltDragPicksAWindow) {
  v.MouseDown(mbLeft, ssLeft, 50, 50);
  EXPECT_EQ(v.picksPoint, 0);
  // The pick waits for the release, and the Ctrl key held at that moment, not at the press, sets
  // the locked flag passed to it.
  v.MouseUp(mbLeft, ssCtrl, 50, 50);
  EXPECT_EQ(v.picksPoint, 1);
  EXPECT_TRUE(v.dernierPickVerrouilles);

  glisser(mbLeft, ssAlt | ssLeft, 10, 10, 60, 40);
  EXPECT_TRUE(v.f_DrawFenSelect);
  v.MouseUp(mbLeft, 0, 60, 40);
  EXPECT_FALSE(v.f_DrawFenSelect);
  EXPECT_EQ(v.picksFenetre, 1);
  // The window pick replaces the point pick: this count stays at 1 from the click before.
  EXPECT_EQ(v.picksPoint, 1);

  v.SetSelection3DActive(false);
  v.MouseDown(mbLeft, ssLeft, 50, 50);
  v.MouseUp(mbLeft, 0, 50, 50);
  EXPECT_EQ(v.picksPoint, 1);
}

TEST_F(Navigation, HoverPicksOnlyWithoutADragWhenContinuousSelectionIsOn) {
  v.MouseMove(0, 10, 10);
  EXPECT_EQ(v.picksSurvol, 0);
  v.SetSelectionContinue(true);
  // Each move in this test goes to a new pixel, since a repeated position would be dropped before
  // any hover pick.
  v.MouseMove(0, 11, 10);
  EXPECT_EQ(v.picksSurvol, 1);
  // With rotation off the drag turns nothing, so it is the held button alone that must keep the
  // hover count at 1.
  v.SetRotationAllowed(false);
  glisser(mbLeft, ssLeft, 11, 10, 12, 10);
  EXPECT_EQ(v.picksSurvol, 1);
}

TEST_F(Navigation, ClickDepthPutsTheTargetOnTheLineFromTheViewCentre) {
  const t_vect3 oeil0 = oeil(), direction = Unitaire(Moins(visee(), oeil()));
  v.SetZClic(5);
  v.UpdatePositionViseeApresClickSouris();
  // The view centre unprojects onto the near plane, 0.02 in front of the eye.
  EXPECT_NEAR(Distance(visee(), oeil0), 5.02, 1e-4);
  EXPECT_VECT3_NEAR(Unitaire(Moins(visee(), oeil0)), direction, 1e-5);
}

TEST_F(Navigation, MouseRayRunsFromTheNearPlaneAlongTheViewInOrthographic) {
  t_vect3 point{}, vecteur{};
  v.GetRayonSouris({160, 120}, point, vecteur);
  EXPECT_NEAR(Distance(point, oeil()), 0.02, 1e-5);
  // In perspective the vector is the difference between the near-plane point and the eye, about
  // 0.02 long here, so a caller who needs a unit direction must normalise it.
  EXPECT_VECT3_NEAR(vecteur, Moins(point, oeil()), 1e-6);
  v.SetModeProjection(MPOrtho);
  v.Paint();
  // A pixel far from the centre: in orthographic the rays are parallel, and the vector is target
  // minus eye wherever the mouse is.
  v.GetRayonSouris({10, 10}, point, vecteur);
  EXPECT_VECT3_NEAR(vecteur, Moins(visee(), oeil()), 1e-6);
}

}  // namespace navigation_test
