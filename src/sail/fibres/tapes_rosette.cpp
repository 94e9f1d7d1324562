// The tape lines of a rosette script: spokes around a centre, a fan between two angles
// or a full star, spaced so that neighbouring tapes touch at their outer ends; laid by the
// spoke family of the jellyfish passes.

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Unit_Logger.h"
#include "foundation/ke_math_double.h"
#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/fibres/densite_station_tape.h"
#include "sail/fibres/famille_rayons.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/rw_StringSail.h"

using namespace famillerayons;

namespace {

// A flattening of 1 would leave the ellipse no width.
constexpr double kAplatissementMaxRosette = 0.999999;

}  // namespace

void zone_fibres::CalculerTapesRosette(t_arbre_zones& p_zone, t_liste_polygone_2d& pv_lignes, t_liste_indice* pv_codes,
                                       const t_polygone_2d* p_courbeSupport, const t_vect3& p_point1,
                                       const t_vect3& p_point2, bool p_pointsTrouves,
                                       const t_ScriptStringSail& p_script) {
  // The centre, its direction and the reference batten length.
  t_vect3 P{}, T{};
  double Lb = 0;
  if (p_pointsTrouves) {
    P = p_point1;
    T = single(dbl::unit(dbl::of(p_point2) - dbl::of(p_point1)));
    Lb = p_script.f_tapeRosetteLongueurLatteRef;
  } else {
    // With an absolute position the reference length is still the curve's 3D length.
    if (!p_courbeSupport ||
        !PointSurCourbeGuide(p_zone, *p_courbeSupport, p_script.f_tapeRosettePositionSurCourbe,
                             /*p_relatif=*/p_script.f_tapeRosettePositionSurCourbeMode != 0, P, T, Lb))
      return;
  }
  const t_repereRayons repere = RepereRayons(p_zone, P, T);

  const double R0 = RayonSelonLongueurLatte(p_script.f_tapeRosetteRayonFctLongueurLatte, Lb,
                                            p_script.f_tapeRosetteRadius);
  const double w = p_script.f_tapeWidth;
  if (!(w <= 2 * R0)) {
    LogToAttachedAppenders(WARN_LEVEL, "CalculerTapesRosette",
                           "tape width " + FormatFixed(w, 6) + " above the rosette diameter " +
                               FormatFixed(2 * R0, 6) + ": no rosette tapes");
    return;
  }
  const double u = std::sqrt(R0 * R0 - (w / 2) * (w / 2));
  const double eps = std::clamp(std::fabs(double(p_script.f_tapeRosetteExcentricity)), 0.0, kAplatissementMaxRosette);
  t_formeRayons forme;
  forme.R1 = u;
  forme.R2 = u * std::sqrt(1 - eps * eps);
  forme.excentricite = p_script.f_tapeRosetteOffset;

  double angleIni = p_script.f_tapeRosetteAngleIni, angleFin = p_script.f_tapeRosetteAngleFin;
  if (p_script.f_tapeRosetteAutoAlignOnSailOutline) AnglesAlignementContour(p_zone, repere, forme.R2, angleIni, angleFin);

  t_pasRayons pas;
  pas.pasCorde = true;
  pas.espacement = w;
  pas.densite = DensiteMoyennePremiereStationTape(p_script);
  pas.ajustementAuto = p_script.f_tapeRosetteAutoAdjustDensity;
  t_familleRayons famille(forme, pas, angleIni, angleFin);
  // A fan's tapes cover the centre by half their width.
  const double interieurEventail = w / 2;
  for (const double angle : famille.Angles()) {
    const double interieur = famille.Etoile() ? famille.Rayon(angle + dbl::pi) : interieurEventail;
    PoserRayon(p_zone, repere, angle, interieur, famille.Rayon(angle), pv_lignes);
    if (pv_codes) pv_codes->ajouter(0);
  }
}
