/*
 * Checks what the viewer reports right after construction, which setters keep their value and
 * which ask for a redraw, and the coordinate setters of the vector type used for its camera. Every
 * test builds its own object, so nothing carries over between tests. Redraw requests are read back
 * as a counter, Invalidations().
 */
#include "view3d/kvisionneuse3d.h"

#include <gtest/gtest.h>

namespace kvisionneuse3d_test {

TEST(t_KVisionneuse3D, StartsWithItsDefaultsAndPlaceholderCamera) {
  t_KVisionneuse3D v;
  const t_KColorF& fond = v.BackgroundColor();
  EXPECT_EQ((t_vect4{fond.RedF(), fond.GreenF(), fond.BlueF(), fond.AlphaF()}),
            (t_vect4{0.2f, 0.3f, 0.5f, 1}));
  const t_KColorF& degrade = v.BackgroundGradiantColor();
  EXPECT_EQ((t_vect4{degrade.RedF(), degrade.GreenF(), degrade.BlueF(), degrade.AlphaF()}),
            (t_vect4{0, 0, 0, 1}));
  const t_KColorF& element = v.VisualElementColor();
  EXPECT_EQ((t_vect4{element.RedF(), element.GreenF(), element.BlueF(), element.AlphaF()}),
            (t_vect4{0.8f, 0.2f, 0.2f, 1}));
  EXPECT_EQ(v.LineWidth(), 1);
  EXPECT_EQ(v.ModeProjection(), MPPerspective);
  EXPECT_EQ(v.ModeRotation(), MRPhotoModeler);
  EXPECT_EQ(v.LigthingMethod(), Phong);
  EXPECT_TRUE(v.DessinTextures());
  EXPECT_FALSE(v.DessinFilaire() || v.DessinNormales() || v.DessinVolume() || v.DessinMailles() ||
               v.DessinPoints() || v.RendreSurTexture() || v.TriedreVisible());
  EXPECT_TRUE(v.EnsembleADessinerAChange());

  // The camera setters accept values without keeping them: after SetNearPlane(3) the near plane
  // still reads 0, and after MPOrtho the mode is still MPPerspective.
  v.SetNearPlane(3);
  v.SetCameraPosition(t_KVector3D{{1, 2, 3}});
  v.SetModeProjection(MPOrtho);
  EXPECT_EQ(v.NearPlane(), 0);
  EXPECT_EQ(v.FarPlane(), 0);
  EXPECT_EQ(v.CameraVerticalAngle(), 0);
  EXPECT_EQ(v.CameraLargeurChampOrtho(), 0);
  EXPECT_EQ(v.CameraPosition().f_data, (t_vect3{0, 0, 0}));
  EXPECT_EQ(v.CameraTarget().f_data, (t_vect3{0, 0, 0}));
  EXPECT_EQ(v.CameraUp().f_data, (t_vect3{0, 0, 0}));
  EXPECT_EQ(v.ModeProjection(), MPPerspective);
}

TEST(t_KVisionneuse3D, DrawingSwitchesRedrawOnlyWhenTheyChange) {
  t_KVisionneuse3D v;
  // Textures are on by default, so this writes the value already held and the counter stays at 0.
  v.SetDessinTextures(true);
  EXPECT_EQ(v.Invalidations(), 0);
  v.SetDessinFilaire(true);
  EXPECT_TRUE(v.DessinFilaire());
  EXPECT_EQ(v.Invalidations(), 1);
  v.SetTriedreVisible(true);
  EXPECT_EQ(v.Invalidations(), 2);
  int32_t doubles = 0;
  // The callback runs inside DblClick() itself, so the count can be checked at once.
  v.onDblClick = [&] { ++doubles; };
  v.DblClick();
  EXPECT_EQ(doubles, 1);
}

TEST(t_KVector3D, SettersWriteOneCoordinateEach) {
  t_KVector3D v;
  v.SetX(1);
  v.SetY(2);
  v.SetZ(3);
  EXPECT_EQ(v.f_data, (t_vect3{1, 2, 3}));
}

}  // namespace kvisionneuse3d_test
