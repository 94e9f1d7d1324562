/*
 * Computes where the sun stands from a date-time and a place, using short series in days since
 * J2000. The sun's ecliptic longitude is found first, then its right ascension and declination,
 * and sidereal time and the longitude turn these into an hour angle. Elevation comes next, and
 * azimuth last because its formula uses the elevation. Angles are held in radians for the
 * trigonometry and given back in degrees.
 */
#include "foundation/sun_position.h"

#include <cmath>
#include <cstdint>

#include "foundation/date_time.h"
#include "foundation/ke_math.h"

namespace {

constexpr double kDegres = M_PI / 180.0;
constexpr double kJulienDe1899 = 2415018.5;  // Julian date of day 0 (1899-12-30 00:00)
constexpr double kJ2000 = 2451545.0;
constexpr double kJourSideral = 23.9344;     // hours

}  // namespace

void PositionSoleil(float& azimut, float& elevation, double latitude, double longitude, double dateHeure) {
  // Hours, minutes and whole seconds of the time of day.
  const t_dateTimeParts heure = DecodeDateTime(dateHeure);
  const double h = heure.hour;
  const double m = heure.minute;
  const double s = heure.second;

  // Days since J2000, time of day included: 36526.5 (2000-01-01 12:00) gives 0.
  const double d = dateHeure + kJulienDe1899 - kJ2000;
  const double g = (357.529 + 0.98560028 * d) * kDegres;
  const double q = 280.459 + 0.98564736 * d;
  const double lambda = (q + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * kDegres;
  const double epsilon = (23.439 - 0.00000036 * d) * kDegres;

  // Right ascension in hours. atan covers only -6 to +6, so the two lines below restore the
  // quadrant from the signs of cos and sin: a lambda of 200 degrees gives about 1.2, then 13.2.
  double u = std::atan(std::cos(epsilon) * std::sin(lambda) / std::cos(lambda)) / kDegres / 15.0;
  if (std::cos(lambda) < 0) u += 12;
  if (std::cos(lambda) > 0 && std::sin(lambda) < 0) u += 24;
  const double delta = std::asin(std::sin(epsilon) * std::sin(lambda));

  const double t = d / 36525;
  const double gmst = (24110.54841 + 8640184.812866 * t + 0.093104 * t * t - 0.0000062 * t * t * t) / 3600 / 24;
  const double w = double(partie_entiere_tolerante(gmst));

  const double angleHoraire = ((h - 12 + m / 60 + s / 3600) * 360 / kJourSideral +
                               (gmst - w) * 24 * 360 / kJourSideral - 15 * u + longitude) * kDegres;
  const double phi = latitude * kDegres;
  // The hour angle above counts from h - 12, half a turn off the usual one, hence the minus sign
  // before the cosine term.
  const double e = std::asin(std::sin(delta) * std::sin(phi) - std::cos(delta) * std::cos(phi) * std::cos(angleHoraire));
  double a = std::acos((std::sin(delta) - std::sin(phi) * std::sin(e)) / (std::cos(phi) * std::cos(e))) / kDegres;
  // acos gives 0 to 180 only; a negative sine here means the sun is in the west, so 60 becomes
  // 300.
  if (std::cos(delta) * std::sin(angleHoraire) / std::cos(e) < 0) a = 360 - a;

  azimut = float(a);
  elevation = float(e / kDegres);
}
