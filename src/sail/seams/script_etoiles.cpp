// Star patches: two seams a step, half a width on each side of a ray turned from the
// reference.

#include <cmath>
#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"

namespace sr = script_recherche;

namespace {

// A star seam: no overlap and no overlap variable.
std::unique_ptr<t_couture> CoutureEtoile(t_arbre_zones& z, const t_res_idpoly& res, const T_BlocScriptDecoupe& b) {
  auto c = Script_CreerCoutureScript(z, res, b, 0);
  c->f_VariableRecouvrement.clear();
  return c;
}

}  // namespace

// Both outputs start null, and any failed outline crossing returns early with what has been built
// so far. The first step can only fill pv_cout2. Later steps fill pv_cout1, then pv_cout2.
void zone_coutures::Script_RechercherCouturesEtoiles_old(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                                         t_correction_decoupe& p_correction,
                                                         T_BlocScriptDecoupe& p_BlocScript,
                                                         int32_t p_NbCouturesPoseesDansBloc,
                                                         std::unique_ptr<t_couture>& pv_cout1,
                                                         std::unique_ptr<t_couture>& pv_cout2) {
  pv_cout1.reset();
  pv_cout2.reset();
  const T_BlocScriptDecoupe& b = p_BlocScript;
  const t_polygone_2d& E = *p_zone.contour()->Get_polygone_projete();
  // Must stay ahead of the premier() and dernier() reads below, which need at least one point.
  if (p_reference.f_polygone->Count() == 0) return;
  const float w = b.GetLargeurEvolutivePanneau(p_NbCouturesPoseesDansBloc);
  const float h = (w + p_correction.f_decallageCorrection) / 2;
  const t_vect2 P = p_reference.f_point, ud = sr::Unit(p_reference.f_direction);
  const t_vect2 R = p_reference.f_polygone->dernier();
  // On equal distances point[1] is returned.
  auto plusProche = [&](const t_res_idpoly& r, const t_vect2& X) {
    return sr::Dist2(r.point[0], X) < sr::Dist2(r.point[1], X) ? r.point[0] : r.point[1];
  };

  // With no seam in the zone yet, a line parallel to the reference, h along its direction, gives
  // G, its crossing nearer P. The seam then runs through G and R, so it closes in on the reference
  // end instead of staying parallel.
  if (p_zone.NbCoutures() == 0) {
    const t_vect2 R0 = p_reference.f_polygone->premier();
    t_res_idpoly r1;
    IntersectionDroitePolyOrientee(E, sr::Add(P, sr::Mul(ud, h)), sr::Sub(R, R0), r1);
    if (!r1.inter_Ok) return;
    const t_vect2 G = plusProche(r1, P);
    t_res_idpoly r2;
    IntersectionDroitePolyOrientee(E, G, sr::Sub(R, G), r2);
    if (r2.inter_Ok) pv_cout2 = CoutureEtoile(p_zone, r2, b);
    return;
  }

  // The turn is tried one way, then the other if X falls behind the reference direction, so the
  // ray advances into the uncut side.
  t_vect2 X = sr::Add(P, sr::Rot(sr::Sub(R, P), 0.3926991f));
  if (sr::Dot(sr::Sub(X, P), p_reference.f_direction) < 0) X = sr::Add(P, sr::Rot(sr::Sub(R, P), -0.3926991f));
  t_res_idpoly rayon;
  IntersectionDroitePolyOrientee(E, P, sr::Sub(X, P), rayon);
  if (!rayon.inter_Ok) return;
  // From here X is the ray's outline crossing farther from P, the point both seam lines are aimed
  // at.
  X = sr::Dist2(rayon.point[0], P) > sr::Dist2(rayon.point[1], P) ? rayon.point[0] : rayon.point[1];
  // The offset is measured along the reference direction, not square to the ray; signe -1 gives
  // the side nearer the reference.
  auto cote = [&](float signe) -> std::unique_ptr<t_couture> {
    t_res_idpoly r1;
    IntersectionDroitePolyOrientee(E, sr::Add(P, sr::Mul(ud, signe * h)), sr::Sub(X, P), r1);
    if (!r1.inter_Ok) return nullptr;
    const t_vect2 G = plusProche(r1, P);
    t_res_idpoly r2;
    IntersectionDroitePolyOrientee(E, G, sr::Sub(X, G), r2);
    if (!r2.inter_Ok) return nullptr;
    return CoutureEtoile(p_zone, r2, b);
  };
  pv_cout1 = cote(-1);
  if (pv_cout1) pv_cout2 = cote(+1);
}
