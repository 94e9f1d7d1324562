// The passes of a jellyfish fibre script: spokes around a centre on the sail, a fan
// between two angles or a full star of diameters, laid by the spoke family.

#include <cmath>

#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/fibres/famille_rayons.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/rw_StringSail.h"

using namespace famillerayons;

namespace {

// A fan's spokes reach this fraction of the diameter behind the centre.
constexpr double kFractionInterieurJellyfish = 1.0 / 40;

}  // namespace

void zone_fibres::CalculerPassesJellyfish(t_arbre_zones& p_zone, t_liste_polygone_2d& pv_passes,
                                          const t_polygone_2d* p_courbeGuide, const t_vect3& p_pointA,
                                          const t_vect3& p_pointB, bool p_pointsTrouves, int32_t p_nbPasses,
                                          const t_ScriptStringSail& p_script) {
  t_vect3 P{}, T{};
  if (p_pointsTrouves) {
    P = p_pointA;
    T = single(dbl::unit(dbl::of(p_pointB) - dbl::of(p_pointA)));
  } else {
    double longueur = 0;
    if (!p_courbeGuide || !PointSurCourbeGuide(p_zone, *p_courbeGuide, p_script.f_JellyfishAttachToPos,
                                               /*p_relatif=*/false, P, T, longueur))
      return;
  }
  const t_repereRayons repere = RepereRayons(p_zone, P, T);

  t_formeRayons forme;
  forme.R1 = double(p_script.f_JellyfishDiameter) / 2;
  forme.R2 = p_script.f_JellyfishDiameter2 < 0 ? forme.R1 : double(p_script.f_JellyfishDiameter2) / 2;
  // The jellyfish keeps the family's plain ellipse: no excentricity, no batten-length
  // radius, no density search.
  forme.excentricite = 0;
  forme.R1 = RayonSelonLongueurLatte(0, p_script.f_JellyfishLongueurLatteRef, forme.R1);

  double angleIni = p_script.f_JellyfishAngleIni, angleFin = p_script.f_JellyfishAngleFin;
  if (p_script.f_JellyfishAutoAlignOnSailOutline) AnglesAlignementContour(p_zone, repere, forme.R2, angleIni, angleFin);

  t_pasRayons pas;
  pas.nbPas = p_nbPasses;
  t_familleRayons famille(forme, pas, angleIni, angleFin);
  const double interieurEventail = double(p_script.f_JellyfishDiameter) * kFractionInterieurJellyfish;
  for (const double angle : famille.Angles()) {
    const double interieur = famille.Etoile() ? famille.Rayon(angle + dbl::pi) : interieurEventail;
    PoserRayon(p_zone, repere, angle, interieur, famille.Rayon(angle), pv_passes);
  }
}
