/*
 * Compares the sun's elevation and azimuth from PositionSoleil, in degrees, with reference values
 * and with the expected quarter of the sky. Both results come back through the first two
 * arguments, azimuth first; azimuth runs from north through east, so 90 is east and 270 west.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/sun_position.h"

namespace {
constexpr double kMarch21st2024Noon = 45372.5;  // 2024-03-21 12:00 UTC as a day count
constexpr double kTolerance = 0.2;              // degrees
}  // namespace

TEST(PositionSoleil, EquinoxNoon) {
  struct Case {
    double latitude, longitude;
    double elevation, azimuth;  // NaN: not checked
  };
  // At the first place the sun is almost overhead, where a tiny error swings the azimuth widely,
  // so only its elevation is checked.
  const Case cases[] = {
      {0, 0, 88.6, NAN},
      {46, -1, 44.5, 176.8},
  };
  for (const Case& c : cases) {
    float azimut = 0, elevation = 0;
    PositionSoleil(azimut, elevation, c.latitude, c.longitude, kMarch21st2024Noon);
    EXPECT_NEAR(elevation, c.elevation, kTolerance) << c.latitude << ", " << c.longitude;
    if (!std::isnan(c.azimuth)) {
      EXPECT_NEAR(azimut, c.azimuth, kTolerance) << c.latitude << ", " << c.longitude;
    }
  }
}

TEST(PositionSoleil, WinterMiddayAtMidLatitudeAgreesWithAnIndependentCalculation) {
  // 46.15 N, 1.15 W, 2026-12-15 12:51 UTC: 19.6 degrees high, 192.7 degrees round from north.
  const double t = 46371 + (12 * 60 + 51) / 1440.0;
  float azimut = 0, elevation = 0;
  PositionSoleil(azimut, elevation, 46.15, -1.15, t);
  EXPECT_NEAR(elevation, 19.6, 0.5);
  EXPECT_NEAR(azimut, 192.7, 1);
}

TEST(PositionSoleil, MorningSunIsInTheEastAndEveningSunInTheWest) {
  float azimut = 0, elevation = 0;
  // Times are in days, so 3.0 / 24 is three hours.
  PositionSoleil(azimut, elevation, 46, 0, kMarch21st2024Noon - 3.0 / 24);
  EXPECT_GT(elevation, 10);
  EXPECT_GT(azimut, 90);
  EXPECT_LT(azimut, 180);
  PositionSoleil(azimut, elevation, 46, 0, kMarch21st2024Noon + 3.0 / 24);
  EXPECT_GT(azimut, 180);
  EXPECT_LT(azimut, 270);
  PositionSoleil(azimut, elevation, 46, 0, kMarch21st2024Noon + 12.0 / 24);
  // At latitude 46 on the equinox the midnight sun stands near -44, well below this bound.
  EXPECT_LT(elevation, -30);  // midnight
}
