/*
 * Brings a sail's measured values to their targets by moving its four corners or changing the
 * cubic coefficients of its outline and profiles. GoUpdateSail checks the adjustment list, may
 * rescale the corners, then runs passes in which SolveMRulesAjustement sends each entry to a curve
 * search, a corner search or a direct placement. A search trial writes to the live sail, rebuilds
 * it, refreshes the gauges and reads the target back through MesurerCible. The corner code shares
 * the members ending in PourDicho, which PrepareCornerSearch must fill before corners are turned
 * or slid. A failed run puts the starting corners and coefficients back, while a successful one
 * keeps them for RestorePreviousParameters.
 */
#include "rules/geometry_adjustment.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/settings_general.h"
#include "foundation/ke_math.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/dialogs.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/bateau.h"
#include "sail_placement/tri_cordes.h"
#include "rules/UnitGaugeParameters.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"

namespace {

enum class CoinAjust { Aucun, Amure, Drisse, Ecoute, Corne };

// The match is exact and case-sensitive. Anything else, including a pair such as "Tack&HeadFwd",
// gives Aucun, so a caller has to split pairs first.
CoinAjust coinAjustNomme(const std::string& p_nom) {
  if (p_nom == "Tack") return CoinAjust::Amure;
  if (p_nom == "HeadFwd") return CoinAjust::Drisse;
  if (p_nom == "Clew") return CoinAjust::Ecoute;
  if (p_nom == "HeadAft") return CoinAjust::Corne;
  return CoinAjust::Aucun;
}

// Returns a reference into t, so assigning to the result moves that corner. Aucun lands in the
// default and yields corne, which is why callers test for Aucun before coming here.
t_vect3& pointCoin(t_triangle& t, CoinAjust c) {
  switch (c) {
    case CoinAjust::Amure: return t.amure;
    case CoinAjust::Drisse: return t.drisse;
    case CoinAjust::Ecoute: return t.ecoute;
    default: return t.corne;
  }
}
// Borrows the writable overload; the cast does no harm because the result is handed out as const
// again.
const t_vect3& pointCoin(const t_triangle& t, CoinAjust c) { return pointCoin(const_cast<t_triangle&>(t), c); }

// The two neighbours in the order tack, head-fwd, head-aft, clew.
std::pair<CoinAjust, CoinAjust> voisinsCoin(CoinAjust c) {
  switch (c) {
    case CoinAjust::Amure: return {CoinAjust::Drisse, CoinAjust::Ecoute};
    case CoinAjust::Drisse: return {CoinAjust::Amure, CoinAjust::Corne};
    case CoinAjust::Corne: return {CoinAjust::Drisse, CoinAjust::Ecoute};
    // Ecoute is the case meant here. Aucun would land here too, but CornerAngleOfTriangle returns
    // before asking for its neighbours.
    default: return {CoinAjust::Corne, CoinAjust::Amure};
  }
}

// The vector from b to a; the argument order decides its direction, and with it the sign of the
// cross products built from it.
t_vect3 ecartAjust(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// Takes its argument by value, so the caller's vector keeps its length.
t_vect3 unitaireAjust(t_vect3 v) {
  normer_3d(v);
  return v;
}

// One moving point of a turn: its pivot, the pivot's reference neighbour, the sign of the
// angle and whether it turns in the initial sail plane (else about the pivot's normal).
struct RotationCoin {
  // The defaults describe a turn that moves nothing, and TurnMovingCorners recognises it by mobile
  // being Aucun.
  CoinAjust mobile = CoinAjust::Aucun, pivot = CoinAjust::Aucun, reference = CoinAjust::Aucun;
  float signe = 1;
  bool projeter = true;
};

// The pivot is the neighbour of the moving corner that lies off the adjusted edge, so the side
// between them keeps its length. Moving Amure for "[Luff]" turns it about Ecoute, which changes
// the luff and preserves the foot. The reference is the pivot's other neighbour, from which the
// angle is counted. The two ends of an edge carry opposite signs, so one positive x opens both
// angles.
RotationCoin rotationCoinDe(const std::string& p_arete, CoinAjust p_mobile) {
  struct LigneRotationCoin {
    const char* arete;
    CoinAjust mobile, pivot, reference;
    float signe;
    bool projeter;
  };
  static const LigneRotationCoin table[] = {
      {"[Luff]", CoinAjust::Amure, CoinAjust::Ecoute, CoinAjust::Corne, -1, true},
      {"[Luff]", CoinAjust::Drisse, CoinAjust::Corne, CoinAjust::Ecoute, 1, true},
      {"[Leech]", CoinAjust::Ecoute, CoinAjust::Amure, CoinAjust::Drisse, 1, true},
      {"[Leech]", CoinAjust::Corne, CoinAjust::Drisse, CoinAjust::Amure, -1, false},
      {"[Foot]", CoinAjust::Amure, CoinAjust::Drisse, CoinAjust::Corne, 1, true},
      {"[Foot]", CoinAjust::Ecoute, CoinAjust::Corne, CoinAjust::Drisse, -1, true},
      {"[Head]", CoinAjust::Drisse, CoinAjust::Amure, CoinAjust::Ecoute, -1, true},
      {"[Head]", CoinAjust::Corne, CoinAjust::Ecoute, CoinAjust::Amure, 1, false},
  };
  for (const LigneRotationCoin& l : table)
    if (p_arete == l.arete && p_mobile == l.mobile) return {l.mobile, l.pivot, l.reference, l.signe, l.projeter};
  // Reached for an unknown edge and for Aucun as the moving corner, which has no row in the table.
  return {};
}

// The moving points of an adjustment, first then second ("Tack&HeadFwd"). For the pivots
// (p_strict clear) a single name that is not the edge's first point stands for its second
// one; for the move itself (p_strict set) an unknown name moves nothing.
std::pair<CoinAjust, CoinAjust> pointsMobilesAjust(const std::string& p_arete, const std::string& p_mobiles, bool p_strict) {
  struct AreteAjust {
    const char* nom;
    CoinAjust debut, fin;
  };
  static const AreteAjust aretes[] = {{"[Luff]", CoinAjust::Amure, CoinAjust::Drisse},
                                 {"[Leech]", CoinAjust::Ecoute, CoinAjust::Corne},
                                 {"[Foot]", CoinAjust::Amure, CoinAjust::Ecoute},
                                 {"[Head]", CoinAjust::Drisse, CoinAjust::Corne}};
  for (const AreteAjust& a : aretes) {
    if (p_arete != a.nom) continue;
    const size_t et = p_mobiles.find('&');
    if (et != std::string::npos) {
      const CoinAjust c1 = coinAjustNomme(p_mobiles.substr(0, et)), c2 = coinAjustNomme(p_mobiles.substr(et + 1));
      // A pair counts only in the edge's own order. "HeadFwd&Tack" on "[Luff]" falls through, and
      // since the whole string names no corner, it moves nothing when p_strict is set and stands
      // for the second point otherwise.
      if (c1 == a.debut && c2 == a.fin) return {a.debut, a.fin};
    }
    // A single name fills the first slot, whichever end of the edge it is. The angle and normal
    // saved for the first moving point therefore apply to it.
    if (coinAjustNomme(p_mobiles) == a.debut) return {a.debut, CoinAjust::Aucun};
    if (p_strict && coinAjustNomme(p_mobiles) != a.fin) return {CoinAjust::Aucun, CoinAjust::Aucun};
    return {a.fin, CoinAjust::Aucun};
  }
  return {CoinAjust::Aucun, CoinAjust::Aucun};
}

}  // namespace

t_geometryAdjustment::t_geometryAdjustment() = default;
t_geometryAdjustment::~t_geometryAdjustment() = default;

// ---- Triangle helpers

float t_geometryAdjustment::EdgeLengthOfTriangle(const t_triangle& p_triangle, const std::string& p_arete) {
  if (p_arete == "[Luff]") return distance_3d(p_triangle.amure, p_triangle.drisse);
  if (p_arete == "[Leech]") return distance_3d(p_triangle.ecoute, p_triangle.corne);
  if (p_arete == "[Foot]") return distance_3d(p_triangle.amure, p_triangle.ecoute);
  if (p_arete == "[Head]") return distance_3d(p_triangle.drisse, p_triangle.corne);
  // An edge name outside these four counts as length 0.
  return 0;
}

// Crosses the side to the next corner with the side to the previous one, going round tack,
// head-fwd, head-aft, clew. Keeping that order at each corner makes the four normals of a flat
// convex sail point to the same side, so the signs in rotationCoinDe hold for each pivot.
void t_geometryAdjustment::CornerNormalOfTriangle(const t_triangle& p_triangle, const std::string& p_coin,
                                                  t_vect3& pv_normale) {
  const t_triangle& t = p_triangle;
  pv_normale = {0, 0, 0};
  switch (coinAjustNomme(p_coin)) {
    case CoinAjust::Amure: produit_vectoriel_3d(ecartAjust(t.drisse, t.amure), ecartAjust(t.ecoute, t.amure), pv_normale); break;
    case CoinAjust::Ecoute: produit_vectoriel_3d(ecartAjust(t.amure, t.ecoute), ecartAjust(t.corne, t.ecoute), pv_normale); break;
    case CoinAjust::Drisse: produit_vectoriel_3d(ecartAjust(t.corne, t.drisse), ecartAjust(t.amure, t.drisse), pv_normale); break;
    case CoinAjust::Corne: produit_vectoriel_3d(ecartAjust(t.ecoute, t.corne), ecartAjust(t.drisse, t.corne), pv_normale); break;
    // An unknown corner leaves the zero vector set above and skips the normalisation.
    case CoinAjust::Aucun: return;
  }
  normer_3d(pv_normale);
}

float t_geometryAdjustment::CornerAngleOfTriangle(const t_triangle& p_triangle, const std::string& p_coin,
                                                  const std::string& /*p_arete*/) const {
  // The angle is measured in the plane given by the normal, U and V members, so
  // PrepareCornerSearch has to set those three first. The sign is dropped because the table in
  // rotationCoinDe supplies it when the corner is turned.
  const CoinAjust c = coinAjustNomme(p_coin);
  if (c == CoinAjust::Aucun) return 0;
  const auto [v1, v2] = voisinsCoin(c);
  return std::fabs(angle_sommet_projete(f_normaleAmureDrisseEcoutePourDicho, f_UAmureDrisseEcoutePourDicho,
                                        f_VAmureDrisseEcoutePourDicho, pointCoin(p_triangle, c), pointCoin(p_triangle, v1),
                                        pointCoin(p_triangle, v2)));
}

void t_geometryAdjustment::MoveTriangleToTack(const t_triangle& p_triangle, t_triangle& pv_triangle) {
  // The tack is copied before anything is written, so the same triangle may be passed as input and
  // output. Without the copy, the next line would zero the offset needed for the other three
  // corners.
  const t_vect3 amure = p_triangle.amure;
  pv_triangle.amure = {0, 0, 0};
  pv_triangle.drisse = ecartAjust(p_triangle.drisse, amure);
  pv_triangle.ecoute = ecartAjust(p_triangle.ecoute, amure);
  pv_triangle.corne = ecartAjust(p_triangle.corne, amure);
}

void t_geometryAdjustment::BuildSymmetricTriangle(t_triangle& pv_triangle, float p_tete, float p_guindant,
                                                  float p_bordure) {
  // Builds a trapezoid in the plane x = 0 with the tack at the origin and the foot along negative
  // z. With head 2, luff 5 and foot 8, g is 3 and h is 4, giving drisse (0, 4, -3), corne (0, 4,
  // -5) and ecoute (0, 0, -8), so the leech is also 5.
  const float g = (p_bordure - p_tete) / 2;
  // A luff shorter than the overhang g would put a negative number under the root. The clamp then
  // gives height 0, a flat figure whose luff is longer than the one asked for.
  const float h = std::sqrt(std::max(0.0f, p_guindant * p_guindant - g * g));
  pv_triangle.amure = {0, 0, 0};
  pv_triangle.drisse = {0, h, -g};
  pv_triangle.ecoute = {0, 0, -p_bordure};
  pv_triangle.corne = {0, h, g - p_bordure};
}

// Reads the corners from the skeleton when there is one, otherwise from the triangle that
// ApplyTriangleToSail keeps for that case, so the searches need not know whether a sail is loaded.
t_triangle t_geometryAdjustment::TriangleCourant() const {
  if (f_voileSk && f_voileSk->skeleton()) return f_voileSk->skeleton()->GetTriangle();
  return f_triangleSansVoile;
}

void t_geometryAdjustment::ApplyTriangleToSail(t_VoileSk* p_voile, const t_triangle& p_triangle,
                                               t_gaugeParameters* p_regles) {
  // With no skeleton to write to, the corners are only remembered, and neither a rebuild nor a
  // gauge update takes place.
  if (!p_voile || !p_voile->skeleton()) {
    f_triangleSansVoile = p_triangle;
    return;
  }
  p_voile->skeleton()->SetTriangle(p_triangle);
  // The rebuild is requested before the gauges are updated, so that they are computed from the new
  // corners. A caller passing null for p_regles has to refresh the gauges itself.
  p_voile->invaliderVSk(/*p_reconstruire=*/true, /*p_ForcerReconstructionPlanLattes=*/false);
  if (p_regles) p_regles->updateWithVoileSk(p_voile);
}

// ---- Moves

void t_geometryAdjustment::TurnPointAboutPivot(t_vect3 p_pivot, t_vect3 p_reference, t_vect3& pv_point,
                                               bool p_projeter, float p_a, float p_b, const t_vect3& p_mobile,
                                               const t_vect3& p_axe) const {
  // Places a point on the ray from pivot to reference, as far from the pivot as the moving corner
  // is, then turns it about the axis by p_a + p_b. The result is an absolute angle from the
  // reference side and not an increment on the corner's present position.
  t_vect3 axe = p_axe;
  // Projecting the pivot and reference into the plane through the moving corner keeps the turn
  // inside that plane. Both are replaced before the distance is taken below, so the radius is the
  // one measured within the plane.
  if (p_projeter) {
    axe = f_normaleAmureDrisseEcoutePourDicho;
    t_vect3 p, q;
    projeter_point_sur_plan(p_mobile, axe, p_pivot, p);
    projeter_point_sur_plan(p_mobile, axe, p_reference, q);
    p_pivot = p;
    p_reference = q;
  }
  t_vect3 s;
  point_plus_vecteur_3d(p_pivot, unitaireAjust(ecartAjust(p_reference, p_pivot)), s, distance_3d(p_mobile, p_pivot));
  rotation_autour_axe_3d(p_pivot, axe, s, p_a + p_b, pv_point);
}

void t_geometryAdjustment::TurnMovingCorners(const t_triangle& p_triangle, t_triangle& pv_triangle, float p_x) const {
  const std::string& arete = f_MRulesAjustementPourDicho.f_param1;
  const auto [m1, m2] = pointsMobilesAjust(arete, f_MRulesAjustementPourDicho.f_param2, /*p_strict=*/true);
  // Both turns read p_triangle and write to t, so the second moving corner does not depend on
  // where the first one has just gone.
  t_triangle t = p_triangle;
  const CoinAjust mobiles[2] = {m1, m2};
  for (int k = 0; k < 2; ++k) {
    const RotationCoin r = rotationCoinDe(arete, mobiles[k]);
    if (r.mobile == CoinAjust::Aucun) continue;
    // The index k ties each moving point to the angle and normal saved for its own pivot.
    // PrepareCornerSearch fills them in the same first and second order.
    const float angleIni = k == 0 ? f_angleTriangu1IniPourDicho : f_angleTriangu2IniPourDicho;
    const t_vect3& normale = k == 0 ? f_normaleTriangu1IniPourDicho : f_normaleTriangu2IniPourDicho;
    t_vect3 nouveau;
    // The sign multiplies both parts of the angle. With a saved angle of 80, x = 2 and sign -1,
    // the turn is -82, so x = 0 gives the starting angle and a positive x opens it whichever way
    // the corner turns.
    TurnPointAboutPivot(pointCoin(p_triangle, r.pivot), pointCoin(p_triangle, r.reference), nouveau, r.projeter,
                        r.signe * angleIni, r.signe * p_x, pointCoin(p_triangle, r.mobile), normale);
    pointCoin(t, r.mobile) = nouveau;
  }
  // The tack itself may have moved, so the result is shifted to put it back at the origin. This
  // happens even when no corner was turned.
  MoveTriangleToTack(t, pv_triangle);
}

void t_geometryAdjustment::SlideMovingCorner(const t_triangle& p_triangle, t_triangle& pv_triangle, float p_x) const {
  // The input is the answer by default. It is returned unchanged for another edge or corner, and
  // when no clew position satisfies the lengths below.
  pv_triangle = p_triangle;
  const std::string& arete = f_MRulesAjustementPourDicho.f_param1;
  const std::string& mobile = f_MRulesAjustementPourDicho.f_param2;
  const bool amure = arete == "[Luff]" && mobile == "Tack", corne = arete == "[Head]" && mobile == "HeadAft";
  if (!amure && !corne) return;
  // These two lengths are held while the corner slides, so the clew has to be placed again to suit
  // them.
  const float bordure = distance_3d(p_triangle.amure, p_triangle.ecoute);
  const float chute = distance_3d(p_triangle.corne, p_triangle.ecoute);
  t_triangle t = p_triangle;
  // The corner slides on its line from drisse to the saved edge length plus x. With a saved length
  // of 10 and x = 0.5, it ends 10.5 from drisse.
  if (amure)
    point_plus_vecteur_3d(t.drisse, unitaireAjust(ecartAjust(t.amure, t.drisse)), t.amure, f_longueurIniPourDicho + p_x);
  else
    point_plus_vecteur_3d(t.drisse, unitaireAjust(ecartAjust(t.corne, t.drisse)), t.corne, p_x + f_longueurIniPourDicho);
  t_vect3 centre, axe, x1, x2;
  float rayon = 0;
  // The clew must lie at the foot length from the tack and at the leech length from corne, which
  // is a circle where two spheres meet. With a foot of 3, a leech of 4 and 8 between the two
  // corners, the spheres do not touch and the start triangle stands.
  if (!intersection_spheres(t.amure, t.corne, centre, bordure, chute, axe, rayon)) return;
  if (!intersection_cercle_plan_3d(centre, axe, t.amure, rayon, f_normaleAmureDrisseEcoutePourDicho, x1, x2)) return;
  // The sail plane cuts the circle in two points on opposite sides. Taking the one nearer the
  // present clew keeps the sail from folding over to the other side.
  t.ecoute = distance_carre_3d(x2, p_triangle.ecoute) < distance_carre_3d(x1, p_triangle.ecoute) ? x2 : x1;
  pv_triangle = t;
}

// ---- Searches

std::string t_geometryAdjustment::TexteProgression(const std::string& p_nom, float p_valeur,
                                                   t_TypeMesure p_type) const {
  // p_valeur is expected in the standard unit of its type. Without display units the text keeps
  // that unit and three decimals.
  t_Unite affichage = UniteStandardTypeMesure(p_type, false, false);
  int32_t decimales = 3;
  if (const t_configRecord_Units* unites = DisplayUnits()) {
    affichage = UnitOfTypeMesure(*unites, p_type, false);
    decimales = DigitsOfUnit(*unites, p_type, affichage);
  }
  // The pass counter starts at 0, so the first pass is shown as "Loop 1: ".
  return "Loop " + std::to_string(f_idLoopPourDicho + 1) + ": " + p_nom + " = " +
         ValeurToStrUnite(UniteStandardTypeMesure(p_type, false, false), affichage, p_type, p_valeur, decimales,
                          false) +
         SymboleUnite(affichage, p_type, true, false);
}

void t_geometryAdjustment::ShowStatus(const std::string& p_texte) {
  if (f_OnShowStatus) f_OnShowStatus(p_texte);
}

bool t_geometryAdjustment::MesurerCible(const std::string& p_nom, float& pv_valeur, t_TypeMesure& pv_type) {
  // The outputs are set before anything can fail, so without gauges or a sail the caller gets
  // false with a value of 0 typed as a length. Several callers use the value without looking at
  // the result.
  pv_valeur = 0;
  pv_type = TM_LONGUEUR;
  // A measuring callback, when set, replaces the gauge computation entirely, including its return
  // value.
  if (f_OnMesurer) return f_OnMesurer(p_nom, pv_valeur, pv_type);
  if (!f_GaugeParameters || !f_voileSk) return false;
  // Evaluates the target on a temporary gauge set built from the actions copied for that one name,
  // so the loaded set is not altered by the measurement.
  t_gaugeParameters regle(f_voileSk, f_GaugeParameters->GetActionsListeCopyForAMRU(p_nom));
  regle.updateWithVoileSk(f_voileSk);
  std::string unite;
  return regle.RetourneValeurGauge(nullptr, p_nom, pv_valeur, pv_type, unite);
}

float t_geometryAdjustment::EvaluateGeometryParameter(float p_x) {
  // Each trial starts from the corners the last one left on the sail. The trials do not add up,
  // because turns and slides are counted from the angles and length saved by PrepareCornerSearch.
  const t_triangle courant = TriangleCourant();
  t_triangle t = courant;
  switch (f_typeDicho) {
    case DICHO_TOURNER: TurnMovingCorners(courant, t, p_x); break;
    case DICHO_SYMETRIQUE: {
      float guindant = distance_3d(courant.drisse, courant.amure), tete = distance_3d(courant.corne, courant.drisse),
            bordure = distance_3d(courant.ecoute, courant.amure);
      // In the symmetric form x is the edge length itself and not an offset. Luff and leech are
      // equal in that shape, so either name sets the same length, while the other lengths are
      // taken from the present corners.
      const std::string& arete = f_MRulesAjustementPourDicho.f_param1;
      if (arete == "[Luff]" || arete == "[Leech]") guindant = p_x;
      else if (arete == "[Foot]") bordure = p_x;
      else if (arete == "[Head]") tete = p_x;
      BuildSymmetricTriangle(t, tete, guindant, bordure);
      break;
    }
    default: SlideMovingCorner(courant, t, p_x); break;
  }
  // The trial stays on the sail after the measurement, so SolveCornerPoints has to write the
  // corners for the chosen x once the search ends.
  ApplyTriangleToSail(f_voileSk, t, f_GaugeParameters);
  float valeur = 0;
  t_TypeMesure type = TM_LONGUEUR;
  MesurerCible(f_MRulesAjustementPourDicho.f_targetParam, valeur, type);
  ShowStatus(TexteProgression(f_MRulesAjustementPourDicho.f_targetParam, valeur, type));
  if (f_OnProcessMessages) f_OnProcessMessages();
  return valeur;
}

bool t_geometryAdjustment::ApplySupportParameter(t_gaugeParameters* p_regles, float p_valeurCible,
                                                 const std::string& p_nomCible) {
  // Other target names change nothing and still count as met, so such an entry does not stop the
  // run.
  if (p_nomCible != "GeometryHeadTwist") return true;
  t_triangle t = TriangleCourant();
  // The head length and the second angle are kept while the target value takes the place of the
  // other angle. The aft head corner is placed in one step, with no search and no measurement
  // afterwards.
  const t_vect2 angles = AnglesPointDansTriangle3d(t.amure, t.drisse, t.ecoute, t.corne, t.drisse);
  t.corne = PointParAnglesDansTriangle3d(t.amure, t.drisse, t.ecoute, distance_3d(t.corne, t.drisse), angles[1],
                                         p_valeurCible, /*mode=*/1);
  ApplyTriangleToSail(f_voileSk, t, p_regles);
  return true;
}

void t_geometryAdjustment::PrepareCornerSearch(const t_MRulesAjustement& p_ajustement, const t_triangle& p_triangle) {
  // The adjustment is copied into the member first because the turning and sliding methods read
  // their edge and corner names from there.
  f_MRulesAjustementPourDicho = p_ajustement;
  const std::string& arete = f_MRulesAjustementPourDicho.f_param1;
  const std::string& mobiles = f_MRulesAjustementPourDicho.f_param2;
  // The pivots of the first and second moving points.
  const auto [m1, m2] = pointsMobilesAjust(arete, mobiles, /*p_strict=*/false);
  const RotationCoin r1 = rotationCoinDe(arete, m1);
  RotationCoin r2 = rotationCoinDe(arete, m2);
  // A single moving point: the second pivot is the first one's reference.
  if (m2 == CoinAjust::Aucun) r2.pivot = r1.reference;
  // Indexed by the value of CoinAjust, so the names must stay in the order of that enum. The empty
  // first entry gives angle 0 and a zero normal.
  static const char* noms[] = {"", "Tack", "HeadFwd", "Clew", "HeadAft"};
  const std::string pivot1 = noms[int(r1.pivot)], pivot2 = noms[int(r2.pivot)];
  // The plane normal and its two axes come before the corner angles below, which are measured in
  // that frame. U follows the luff, and V is perpendicular to it within the plane.
  CornerNormalOfTriangle(p_triangle, "Tack", f_normaleAmureDrisseEcoutePourDicho);
  f_UAmureDrisseEcoutePourDicho = unitaireAjust(ecartAjust(p_triangle.drisse, p_triangle.amure));
  t_vect3 v;
  produit_vectoriel_3d(f_normaleAmureDrisseEcoutePourDicho, f_UAmureDrisseEcoutePourDicho, v);
  f_VAmureDrisseEcoutePourDicho = unitaireAjust(v);
  f_angleTriangu1IniPourDicho = CornerAngleOfTriangle(p_triangle, pivot1, arete);
  f_angleTriangu2IniPourDicho = CornerAngleOfTriangle(p_triangle, pivot2, arete);
  CornerNormalOfTriangle(p_triangle, pivot1, f_normaleTriangu1IniPourDicho);
  CornerNormalOfTriangle(p_triangle, pivot2, f_normaleTriangu2IniPourDicho);
  f_longueurIniPourDicho = EdgeLengthOfTriangle(p_triangle, arete);
  // Only these single names slide; the pair "Tack&HeadFwd" on "[Luff]" turns instead. The test has
  // to agree with the one in SlideMovingCorner, which returns the corners unchanged for anything
  // else.
  const bool glisser = (arete == "[Luff]" && mobiles == "Tack") || (arete == "[Head]" && mobiles == "HeadAft");
  f_typeDicho = glisser ? DICHO_GLISSER : DICHO_TOURNER;
}

// Returns 1 when the target is met, 2 when it is nearly met and 0 on failure. pv_changements stays
// 0 only when the value was already within tolerance, and GoUpdateSail relies on that to see that
// a pass had nothing left to do.
int32_t t_geometryAdjustment::SolveCornerPoints(const t_MRulesAjustement& p_ajustement, float p_tolerance,
                                                int32_t& pv_changements, bool p_symetrique) {
  pv_changements = 0;
  float valeur = 0;
  t_TypeMesure type = TM_LONGUEUR;
  MesurerCible(p_ajustement.f_targetParam, valeur, type);
  ShowStatus(TexteProgression(p_ajustement.f_targetParam, valeur, type));
  if (std::fabs(valeur - p_ajustement.f_targetValue) <= p_tolerance) return 1;
  pv_changements = 1;
  f_MRulesAjustementPourDicho = p_ajustement;
  const std::string& arete = p_ajustement.f_param1;
  const t_triangle courant = TriangleCourant();
  auto f = [this](float x) { return EvaluateGeometryParameter(x); };
  if (p_symetrique) {
    const float guindant = distance_3d(courant.drisse, courant.amure);
    const float tete = distance_3d(courant.corne, courant.drisse);
    const float bordure = distance_3d(courant.ecoute, courant.amure);
    // Set before the search because EvaluateGeometryParameter picks the shape to build from it.
    // PrepareCornerSearch is not needed on this path, as the symmetric shape uses lengths alone.
    f_typeDicho = DICHO_SYMETRIQUE;
    float depart = 0;
    if (arete == "[Luff]" || arete == "[Leech]") depart = guindant;
    else if (arete == "[Foot]") depart = bordure;
    else if (arete == "[Head]") depart = tete;
    else return 1;
    int32_t echec = 0, iterations = 0;
    const float x = resoudre_equation(/*bracketGiven=*/false, /*regulaFalsi=*/true, kMaxIterationsCorner, f,
                                      p_ajustement.f_targetValue, p_tolerance, depart, kSymmetricStep, echec,
                                      iterations, &f_sortieBoucle, /*processMessages=*/false, /*slopeStop=*/false);
    pv_changements = iterations;
    // Here g is the luff, h the head and b the foot. The two that were not searched keep their
    // lengths from before the search, and the shape is rebuilt because the sail still carries the
    // last trial.
    float g = guindant, h = tete, b = bordure;
    if (arete == "[Foot]") b = x;
    else if (arete == "[Head]") h = x;
    else g = x;
    t_triangle t;
    BuildSymmetricTriangle(t, h, g, b);
    ApplyTriangleToSail(f_voileSk, t, f_GaugeParameters);
    return echec ? 0 : 1;
  }
  PrepareCornerSearch(p_ajustement, courant);
  float pas = kTurnStep;
  // A slide steps by a tenth of the smaller magnitude of target and current value: target 12 and
  // value 10 give a step of 1.
  if (f_typeDicho == DICHO_GLISSER) pas = std::min(std::fabs(p_ajustement.f_targetValue), std::fabs(valeur)) / 10;
  int32_t echec = 0, iterations = 0;
  float atteint = 0;
  // The search starts at 0 because x is an offset from the saved angle or length, so 0 is the
  // present shape.
  const float x = resoudre_equation_fonction(/*bracketGiven=*/false, /*regulaFalsi=*/true, kMaxIterationsCorner, f,
                                             p_ajustement.f_targetValue, p_tolerance, 0, pas, echec, iterations,
                                             atteint, &f_sortieBoucle, /*processMessages=*/false,
                                             /*slopeStop=*/false);
  pv_changements = iterations;
  // The final corners are computed from the triangle read before the search and the x returned by
  // it. They are applied even on failure, and GoUpdateSail then does the rollback.
  t_triangle t = courant;
  if (f_typeDicho == DICHO_GLISSER) SlideMovingCorner(courant, t, x);
  else TurnMovingCorners(courant, t, x);
  ApplyTriangleToSail(f_voileSk, t, f_GaugeParameters);
  if (!echec) return 1;
  // A search that did not converge is still graded 2 if the value it reached lies within
  // kAlmostFactor tolerances of the target, which lets the passes go on.
  return std::fabs(atteint - p_ajustement.f_targetValue) <= kAlmostFactor * p_tolerance ? 2 : 0;
}

// ---- Cubic coefficients

void t_geometryAdjustment::CaptureCubicCoefficients(t_coefCubikAjustable& pv_coef, const t_courbe_cubik& p_courbe) {
  // These four values are the ones ApplyCubicCoefficients writes back, so the two methods have to
  // be changed together.
  pv_coef.Va = p_courbe.Va();
  pv_coef.Po = p_courbe.Po();
  pv_coef.C1 = p_courbe.C1();
  pv_coef.C2 = p_courbe.C2();
}

void t_geometryAdjustment::ApplyCubicCoefficients(t_courbe_cubik& p_courbe, const t_coefCubikAjustable& p_coef) {
  p_courbe.SetVa(p_coef.Va);
  p_courbe.SetPo(p_coef.Po);
  p_courbe.SetC1(p_coef.C1);
  p_courbe.SetC2(p_coef.C2);
}

namespace {

// Gives null for a curve that is not cubic, and callers must test for it.
t_courbe_cubik* cubique(t_courbe& p_courbe) { return dynamic_cast<t_courbe_cubik*>(&p_courbe); }

// The eight outline curves with their slot in the record, in the record's order.
template <class F>
void pourCourbesContour(t_Contour& p_contour, F p_f) {
  // Capture and restore both walk this one list, so a curve cannot be saved in one slot and read
  // back from another.
  p_f(p_contour.bordure().rond(), &t_coefsCubikAjustableVoile::CoefBordureRond);
  p_f(p_contour.bordure().devers(), &t_coefsCubikAjustableVoile::CoefBordureDevers);
  p_f(p_contour.guindant().rond(), &t_coefsCubikAjustableVoile::CoefGuindantRond);
  p_f(p_contour.guindant().devers(), &t_coefsCubikAjustableVoile::CoefGuindantDevers);
  p_f(p_contour.chute().rond(), &t_coefsCubikAjustableVoile::CoefChuteRond);
  p_f(p_contour.chute().devers(), &t_coefsCubikAjustableVoile::CoefChuteDevers);
  p_f(p_contour.corne().rond(), &t_coefsCubikAjustableVoile::CoefCorneRond);
  p_f(p_contour.corne().devers(), &t_coefsCubikAjustableVoile::CoefCorneDevers);
}

}  // namespace

t_coefsCubikAjustableVoile t_geometryAdjustment::CaptureSailCoefficients(const t_skeleton& p_skeleton) {
  t_coefsCubikAjustableVoile r;
  if (p_skeleton.f_Contour)
    pourCourbesContour(p_skeleton.contour(), [&r](t_courbe& c, t_coefCubikAjustable t_coefsCubikAjustableVoile::*m) {
      // A curve that is not cubic leaves its slot at the default values, and the restore skips it
      // by the same test.
      if (const t_courbe_cubik* k = cubique(c)) CaptureCubicCoefficients(r.*m, *k);
    });
  for (int32_t i = 0; i < p_skeleton.NbSectionsDeControle(); ++i) {
    // An entry is added even when the section is null, so that index i in the record remains
    // section i of the skeleton.
    t_coefCubikAjustable c;
    if (const t_Profil* p = p_skeleton.get_sectionDeControle(i)) CaptureCubicCoefficients(c, *p);
    r.CoefsProfiles.push_back(c);
  }
  return r;
}

// Writes coefficients only, so the caller has to invalidate the sail afterwards.
void t_geometryAdjustment::RestoreCubicCoefficients(t_skeleton& p_skeleton, const t_coefsCubikAjustableVoile& p_coefs) {
  if (p_skeleton.f_Contour)
    pourCourbesContour(p_skeleton.contour(), [&p_coefs](t_courbe& c, t_coefCubikAjustable t_coefsCubikAjustableVoile::*m) {
      if (t_courbe_cubik* k = cubique(c)) ApplyCubicCoefficients(*k, p_coefs.*m);
    });
  // Profiles are matched by index, which means nothing once the number of sections has changed. In
  // that case they are left alone, although the outline curves have already been put back.
  if (p_skeleton.NbSectionsDeControle() != int32_t(p_coefs.CoefsProfiles.size())) return;
  for (int32_t i = 0; i < p_skeleton.NbSectionsDeControle(); ++i)
    if (t_Profil* p = p_skeleton.get_sectionDeControle(i)) ApplyCubicCoefficients(*p, p_coefs.CoefsProfiles[size_t(i)]);
}

// ---- The sail around a run

void t_geometryAdjustment::TakeSailSnapshot(t_VoileSk* p_voile) {
  // The earlier snapshot goes first, so a call with a null sail ends with none. GoUpdateSail
  // prefers this stream to a copy of its own when it lays the plans again.
  FreeSailSnapshot();
  if (!p_voile) return;
  f_LayoutsMemoryStream = std::make_unique<TMemoryStream>();
  p_voile->Ecrire_StreamVoile(*f_LayoutsMemoryStream, false, "", rtSingle);
}

void t_geometryAdjustment::FreeSailSnapshot() { f_LayoutsMemoryStream.reset(); }

void t_geometryAdjustment::StoreAdjustmentsInSail(bool p_custom) {
  if (!f_voileSk || !f_voileSk->ProprietesVoile()) return;
  t_proprietesVoile& p = *f_voileSk->ProprietesVoile();
  TStringList& texte = p_custom ? p.f_customMRulesAjustementList : p.f_defaultMRulesAjustementList;
  // Cleared first so that the text holds this list alone.
  texte.Clear();
  f_MRulesAjustementList.SaveToStringList(texte);
  f_voileSk->SetVoileModified(true);
}

void t_geometryAdjustment::LoadAdjustmentsFromSail(bool p_custom) {
  // Emptied before the guards, so without a sail or its properties the list ends up empty and
  // holds nothing from an earlier sail.
  f_MRulesAjustementList.vider();
  if (!f_voileSk || !f_voileSk->ProprietesVoile()) return;
  const t_proprietesVoile& p = *f_voileSk->ProprietesVoile();
  int32_t position = 0;
  f_MRulesAjustementList.LoadFromStringList(p_custom ? p.f_customMRulesAjustementList : p.f_defaultMRulesAjustementList,
                                            position);
}

void t_geometryAdjustment::PrepareSailIfAlreadyAssociatedToAGeometry() {
  if (!f_Bateau || !f_voileSk) return;
  t_liste_voiles& voiles = f_Bateau->liste_voiles();
  const int32_t courante = HoteLogiciel().GetCurrentSailIndex();
  // The range checks come first because the index is then used to look up the association. An
  // index of -1 is treated as not being attached to any geometry.
  if (courante < 0 || courante >= voiles.Count() || voiles.get_indiceTriBateau(courante) == -1) return;
  if (!f_MRulesAjustementList.ContainsGeometryModification()) return;
  const int32_t i = voiles.getIndiceVoile(f_voileSk);
  if (i < 0 || voiles.get_element(i)->AttachmentsMode != 0) return;
  // The present corners are made the default before the association is cut and the sail adjusted
  // again, so that the adjustment has them to work from.
  f_Bateau->SetCurrentTrianguAsDefaultTriangu(f_voileSk);
  voiles.set_indiceTriBateau(i, -1);
  f_Bateau->AjusterVoileSurTriangu(i, true, false, true, true);
  if (f_OnAdapteInterfaceSailSelected) f_OnAdapteInterfaceSailSelected();
}

void t_geometryAdjustment::NormalizeTriangleByChords(t_VoileSk* p_voile) {
  if (!p_voile || !p_voile->skeleton()) return;
  t_skeleton& sk = *p_voile->skeleton();
  t_tri_Cordes cordes;
  // The symmetry flag is set before Adapte, so the chords are derived from the corners with it in
  // place.
  cordes.pTriCordes().f_Symmetrique = sk.Symetrique();
  cordes.Adapte(sk.GetTriangle());
  const t_triangle t = cordes.GetTriangle();
  // Chords that make no triangle leave the skeleton as it is.
  if (!cordes.TrianguValide()) return;
  // The corners are written only if each coordinate is finite, since a single NaN or infinity in
  // the skeleton would spread into whatever is computed from it.
  for (const t_vect3* p : {&t.amure, &t.drisse, &t.ecoute, &t.corne})
    for (float c : *p)
      if (!std::isfinite(c)) return;
  sk.SetTriangle(t);
}

// ---- Curve-coefficient search

namespace {

enum class CoefCubik { Aucun, Va, Po, C1, C2, Tav, Tar };

// Two sets of labels lead to the same coefficients, for example "Front" and "Bottom camber" both
// to C1. An unknown label gives Aucun, and the curve search then only measures.
CoefCubik coefNomme(const std::string& p_nom) {
  if (p_nom == "Camber") return CoefCubik::Va;
  if (p_nom == "Position") return CoefCubik::Po;
  if (p_nom == "Front" || p_nom == "Bottom camber") return CoefCubik::C1;
  if (p_nom == "Back" || p_nom == "Upper camber") return CoefCubik::C2;
  if (p_nom == "Fwd tgt" || p_nom == "Bottom tgt") return CoefCubik::Tav;
  if (p_nom == "Aft tgt" || p_nom == "Upper tgt") return CoefCubik::Tar;
  return CoefCubik::Aucun;
}

float lireCoef(const t_courbe_cubik& c, CoefCubik k) {
  switch (k) {
    case CoefCubik::Va: return c.Va();
    case CoefCubik::Po: return c.Po();
    case CoefCubik::C1: return c.C1();
    case CoefCubik::C2: return c.C2();
    case CoefCubik::Tav: return c.Tav();
    case CoefCubik::Tar: return c.Tar();
    default: return 0;
  }
}

void ecrireCoef(t_courbe_cubik& c, CoefCubik k, float v) {
  switch (k) {
    case CoefCubik::Va: c.SetVa(v); break;
    case CoefCubik::Po: c.SetPo(v); break;
    case CoefCubik::C1: c.SetC1(v); break;
    case CoefCubik::C2: c.SetC2(v); break;
    case CoefCubik::Tav: c.SetTav(v); break;
    case CoefCubik::Tar: c.SetTar(v); break;
    default: break;
  }
}

// A curve kept symmetric about its middle: the adjusted front value copied to the back (or
// back to front), then the back taken from the front and the position at the middle.
void symetriserCourbe(t_courbe_cubik& c, CoefCubik k) {
  // The adjusted side must be copied across first, because the closing lines overwrite the back
  // with the front. If C2 has been set to 5 while C1 is 3, this makes C1 5; without it the last
  // copy would put C2 back to 3.
  if (k == CoefCubik::C1) c.SetC2(c.C1());
  else if (k == CoefCubik::C2) c.SetC1(c.C2());
  else if (k == CoefCubik::Tav) c.SetTar(c.Tav());
  else if (k == CoefCubik::Tar) c.SetTav(c.Tar());
  else if (k == CoefCubik::Po) c.SetPo(0.5f);
  c.SetTar(c.Tav());
  c.SetC2(c.C1());
  c.SetPo(0.5f);
}

enum class AreteCoef { Aucune, Guindant, Chute, Bordure, Corne };

// What a curve-coefficient adjustment changes, and the values it started from.
struct CibleCoef {
  CoefCubik coef = CoefCubik::Aucun;
  AreteCoef arete = AreteCoef::Aucune;
  // Both curves and the profiles below belong to the skeleton and are only borrowed here, so it
  // has to outlive the search.
  t_courbe_cubik* courbe = nullptr;    // the selected outline curve
  t_courbe_cubik* opposee = nullptr;   // the opposite edge's curve of the same kind
  std::vector<t_Profil*> profils;      // the profiles, when the adjustment is "Profiles"
  std::vector<float> valeursProfils;   // their coefficient when the search started
  // Separates a "Profiles" adjustment that found no profile from one aimed at an outline curve,
  // which an empty list alone could not tell.
  bool profilsChoisis = false;
};

CibleCoef cibleCoefDe(t_skeleton* p_skeleton, const t_MRulesAjustement& p_ajustement) {
  CibleCoef c;
  c.coef = coefNomme(p_ajustement.f_param2);
  if (!p_skeleton || !p_skeleton->f_Contour) return c;
  const std::string& nom = p_ajustement.f_param1;
  t_Contour& contour = p_skeleton->contour();
  // The edge named first in this order, with its opposite edge.
  using t_areteDuContour = t_bicourbe& (t_Contour::*)() const;
  static constexpr struct {
    const char* marque;
    AreteCoef arete;
    t_areteDuContour courbe, opposee;
  } kAretes[] = {{"[Luff]", AreteCoef::Guindant, &t_Contour::guindant, &t_Contour::chute},
                 {"[Leech]", AreteCoef::Chute, &t_Contour::chute, &t_Contour::guindant},
                 {"[Foot]", AreteCoef::Bordure, &t_Contour::bordure, &t_Contour::corne},
                 {"[Head]", AreteCoef::Corne, &t_Contour::corne, &t_Contour::bordure}};
  t_bicourbe *arete = nullptr, *opposee = nullptr;
  for (const auto& a : kAretes) {
    // The marker may stand anywhere in the name, so "[Luff] Roach" selects the luff here and its
    // rond curve further down.
    if (nom.find(a.marque) == std::string::npos) continue;
    c.arete = a.arete;
    arete = &(contour.*a.courbe)();
    opposee = &(contour.*a.opposee)();
    break;
  }
  // "Profiles" is looked for only when no edge marker was found, so an edge wins if a name holds
  // both.
  if (!arete && nom.find("Profiles") != std::string::npos) {
    c.profilsChoisis = true;
    for (int32_t i = 0; i < p_skeleton->NbSectionsDeControle(); ++i)
      if (t_Profil* p = p_skeleton->get_sectionDeControle(i)) {
        c.profils.push_back(p);
        c.valeursProfils.push_back(lireCoef(*p, c.coef));
      }
    return c;
  }
  if (!arete) return c;
  // A name without "Roach" takes the devers curve. Either cast may give null, which the search
  // treats as nothing to change.
  const bool rond = nom.find("Roach") != std::string::npos;
  c.courbe = cubique(rond ? arete->rond() : arete->devers());
  c.opposee = cubique(rond ? opposee->rond() : opposee->devers());
  return c;
}

// Sets the coefficient to x on what the adjustment changes.
void appliquerValeurCoef(const CibleCoef& c, float p_x, bool p_symetrique, bool p_modifSymetrique) {
  if (c.profilsChoisis) {
    for (size_t i = 0; i < c.profils.size(); ++i) {
      t_Profil& p = *c.profils[i];
      // For profiles x is a factor on the value each one had when the search started, which keeps
      // their proportions. A start of 0.12 gives 0.18 for x = 1.5 and 0.24 for x = 2, and repeated
      // trials do not compound.
      ecrireCoef(p, c.coef, p_x * c.valeursProfils[i]);
      if (p_symetrique) symetriserCourbe(p, c.coef);
    }
    return;
  }
  if (!c.courbe || !c.opposee) return;
  // Read before the write because the shift of the opposite edge further down needs the
  // difference.
  const float avant = lireCoef(*c.courbe, c.coef);
  ecrireCoef(*c.courbe, c.coef, p_x);
  // Luff and leech mirror each other on a symmetric sail, so the other edge has to follow. A foot
  // or head curve is instead mirrored about its own middle.
  const bool guindantChute = c.arete == AreteCoef::Guindant || c.arete == AreteCoef::Chute;
  if (p_symetrique) {
    if (!guindantChute) {
      symetriserCourbe(*c.courbe, c.coef);
    } else {
      // The tangents are skipped here because the next two lines copy both of them anyway.
      if (c.coef != CoefCubik::Tav && c.coef != CoefCubik::Tar) ecrireCoef(*c.opposee, c.coef, p_x);
      c.opposee->SetTav(c.courbe->Tav());
      c.opposee->SetTar(c.courbe->Tar());
    }
  } else if (p_modifSymetrique && guindantChute) {
    // The opposite edge moves by the same amount and keeps its own level: a luff going from 0.10
    // to 0.13 takes a leech of 0.05 to 0.08.
    ecrireCoef(*c.opposee, c.coef, lireCoef(*c.opposee, c.coef) + (p_x - avant));
  }
}

}  // namespace

int32_t t_geometryAdjustment::SolveCurveCoefficient(const t_MRulesAjustement& p_ajustement, float p_tolerance,
                                                    int32_t& pv_changements, bool p_symetrique) {
  pv_changements = 0;
  f_iterationsPas = f_iterationsDicho = 0;
  const std::string& nomCible = p_ajustement.f_targetParam;
  const float cible = p_ajustement.f_targetValue;
  t_skeleton* sk = f_voileSk ? f_voileSk->skeleton() : nullptr;
  // Built once, since the starting values of the profiles must be those from before the first
  // trial.
  const CibleCoef c = cibleCoefDe(sk, p_ajustement);
  int32_t phaseIteration = 0;
  auto mesurer = [&](float& pv_valeur) {
    t_TypeMesure type = TM_LONGUEUR;
    const bool ok = MesurerCible(nomCible, pv_valeur, type);
    const float ecart = std::fabs(pv_valeur - cible);
    // A value is shown only if it is closer to the target than those already shown for this
    // adjustment. The negative start set by SolveMRulesAjustement means that none has been shown
    // yet.
    if (ok && (f_meilleurEcartMontre < 0 || ecart < f_meilleurEcartMontre)) {
      f_meilleurEcartMontre = ecart;
      ShowStatus(TexteProgression(nomCible, pv_valeur, type) + " (i:" + std::to_string(phaseIteration) + ")");
    }
    if (f_OnProcessMessages) f_OnProcessMessages();
    return ok;
  };
  auto resultatSansChangement = [&]() {
    float v = 0;
    mesurer(v);
    const float ecart = std::fabs(v - cible);
    return ecart <= p_tolerance ? 1 : ecart <= kAlmostFactor * p_tolerance ? 2 : 0;
  };
  // Nothing the search could change: the measurement as it stands decides.
  const bool modifiable = c.coef != CoefCubik::Aucun &&
                          (c.profilsChoisis ? !c.profils.empty() : (c.courbe != nullptr && c.opposee != nullptr));
  if (!modifiable) return resultatSansChangement();

  // bas and haut bracket the halving phase. The stepping phase does not clamp x to them; it starts
  // at depart with step pas, which may grow up to pasMax.
  float depart = 0, bas = 0, haut = 0, pas = 0, pasMax = 0;
  if (c.profilsChoisis) {
    float plusGrande = -1;
    for (float v : c.valeursProfils) plusGrande = std::max(plusGrande, v);
    depart = 1;
    bas = 0.01f;
    // The upper factor brings the largest profile coefficient to 1. With a largest value of 0.125
    // it is 8, and the step is 7.99 / 15, about 0.53. A largest value of 0 would divide by zero,
    // so the factor is then 1.
    haut = plusGrande != 0 ? 1 / plusGrande : 1;
    pas = pasMax = std::fabs(haut - 0.01f) / 15;
  } else {
    depart = lireCoef(*c.courbe, c.coef);
    switch (c.coef) {
      case CoefCubik::Va: bas = -0.5f, haut = 1.0f, pas = 0.01f, pasMax = 0.1f; break;
      case CoefCubik::Po: bas = 0.05f, haut = 0.95f, pas = pasMax = 0.06f; break;
      case CoefCubik::C1:
      case CoefCubik::C2: bas = -50, haut = 50, pas = pasMax = 100.0f / 150; break;
      default: bas = -12, haut = 12, pas = pasMax = 24.0f / 150; break;
    }
  }
  // Writing, rebuilding and updating the gauges go in this order so that the next measurement sees
  // the new coefficient.
  auto regler = [&](float x) {
    appliquerValeurCoef(c, x, p_symetrique, p_ajustement.f_symetricalModification);
    if (f_voileSk) f_voileSk->invaliderVSk(/*p_reconstruire=*/true, /*p_ForcerReconstructionPlanLattes=*/false);
    if (f_GaugeParameters && f_voileSk) f_GaugeParameters->updateWithVoileSk(f_voileSk);
  };

  // The start value.
  float x = depart, v0 = 0;
  // Writing the start value is not idle: on a symmetric sail it already aligns the mirrored side,
  // so the first measurement belongs to the shape the trials will have.
  regler(x);
  const bool ok0 = mesurer(v0);
  if (ok0 && std::fabs(v0 - cible) <= p_tolerance) return 1;
  // Which way the value goes with the coefficient (the probe is not undone).
  bool croissant = true;
  {
    float v = 0;
    // Probes a tenth of a step upwards. If that cannot be measured, a probe downwards is used with
    // the comparison reversed. Stepping then begins from depart, so the probe's position does not
    // carry over.
    regler(depart + pas / 10);
    if (mesurer(v)) {
      croissant = v > v0;
    } else {
      regler(depart - pas / 10);
      mesurer(v);
      croissant = !(v > v0);
    }
  }
  // The direction of the steps; the start's side counts as seen.
  float sens = 1;
  // The start becomes the bound on the side away from the target. With value 4, target 5 and a
  // rising relation the coefficient must grow, so depart is the lower bound; with a falling one it
  // becomes the upper bound and the steps go down.
  if ((cible > v0 && croissant) || (cible < v0 && !croissant)) bas = depart;
  else haut = depart, sens = -1;
  bool vuDessous = v0 < cible, vuDessus = !(v0 < cible);
  bool pasAPas = true;
  int32_t limite = kMaxIterationsPas;
  int32_t resultat = 0;
  // Stepping, then halving.
  while (true) {
    ++phaseIteration;
    (pasAPas ? f_iterationsPas : f_iterationsDicho) = phaseIteration;
    if (pasAPas) {
      x += sens * pas;
      // The step grows by 30 percent up to its cap; for Va it runs 0.01, 0.013, 0.0169 and so on
      // towards 0.1.
      pas = std::min(1.3f * pas, pasMax);
    } else {
      x = (bas + haut) / 2;
    }
    ++pv_changements;
    regler(x);
    float v = 0;
    if (!mesurer(v)) {
      if (pasAPas) {
        x -= sens * pas;
        pas /= 2;
      }
      if (phaseIteration > limite || f_sortieBoucle) break;
      continue;
    }
    // A negative measurement ends the search, with the grade reached so far.
    if (v < 0) break;
    const float ecart = std::fabs(v - cible);
    if (ecart <= p_tolerance) {
      resultat = 1;
      break;
    }
    // A near hit is remembered while the search goes on, so a run that ends without meeting the
    // tolerance can still report 2.
    if (ecart <= kAlmostFactor * p_tolerance) resultat = 2;
    const bool dessous = v < cible;
    // Tightens the bracket on the side x is known to be on. With a falling relation, a value of 6
    // against a target of 5 means that the coefficient has to grow, so x becomes the lower bound.
    if ((dessous && croissant) || (!dessous && !croissant)) bas = x;
    else haut = x;
    if (pasAPas) (dessous ? vuDessous : vuDessus) = true;
    // Halving begins once values on both sides of the target have been seen, or when the steps run
    // out. The counter restarts at 0, which gives the halving phase its own allowance, and
    // exceeding that one ends the search.
    if (phaseIteration > limite || (pasAPas && vuDessous && vuDessus)) {
      if (!pasAPas) break;
      pasAPas = false;
      phaseIteration = 0;
      limite = kMaxIterationsDicho;
    }
    if (f_sortieBoucle) break;
  }
  return resultat;
}

// ---- The passes

namespace {

// Targets this far from the current values are first met by scaling the corners.
constexpr float kRapportEchelleMax = 1.2f, kRapportEchelleMin = 0.8f;
// Lengths shorter than this share of the largest corner distance do not count for the scale.
constexpr float kPartTailleReference = 0.2f;

}  // namespace

int32_t t_geometryAdjustment::SolveMRulesAjustement(int32_t p_passe, int32_t /*p_indice*/, float p_tolerance,
                                                    int32_t& pv_changements, const t_MRulesAjustement& p_ajustement,
                                                    bool p_symetrique) {
  f_idLoopPourDicho = p_passe;
  pv_changements = 0;
  f_meilleurEcartMontre = -1;
  int32_t resultat = 0;
  // A mode outside 0 to 2 leaves the result at 0 and so counts as a failure. Mode 2 leaves
  // pv_changements at 0 and cannot by itself cause another pass.
  if (p_ajustement.f_mode == 0)
    resultat = SolveCurveCoefficient(p_ajustement, p_tolerance, pv_changements, p_symetrique);
  else if (p_ajustement.f_mode == 1)
    resultat = SolveCornerPoints(p_ajustement, p_tolerance, pv_changements, p_symetrique);
  else if (p_ajustement.f_mode == 2)
    resultat = ApplySupportParameter(f_GaugeParameters, p_ajustement.f_targetValue, p_ajustement.f_targetParam) ? 1 : 0;
  const std::string boucle = "Loop " + std::to_string(p_passe + 1) + ": ";
  if (resultat == 1) ShowStatus(boucle + "Intermediate solution found!");
  else if (resultat == 2) ShowStatus(boucle + "Intermediate solution almost found!");
  else ShowStatus(boucle + "Failed. No solution found!");
  return resultat;
}

int32_t t_geometryAdjustment::GoUpdateSail(bool p_refreshInterface, bool p_customMRulesAdjustements) {
  // Turns away a call made while a run is under way, as can come through the f_OnProcessMessages
  // calls inside the searches.
  if (f_enCours) return 0;
  f_useCustomMRulesAdjustements = p_customMRulesAdjustements;
  f_resAjustement = 0;
  // A stop request left from an earlier run would otherwise end the new searches at once.
  f_sortieBoucle = 0;
  const float tolerance = kTolerance;
  t_MRulesAjustementList& liste = f_MRulesAjustementList;
  if (liste.Count() == 0) return 0;
  // Each target is checked before anything is changed, so an early return leaves the sail
  // untouched and needs no clean-up.
  for (int32_t i = 0; i < liste.Count(); ++i) {
    const t_MRulesAjustement* a = liste.get_element(i);
    if (!f_GaugeParameters || !a || f_GaugeParameters->f_nomsPolygoneUsedForGauge.IndexOf(a->f_targetParam) < 0) {
      HoteLogiciel().Informer(
          "Warning! Some of the target measurements are not calculated by the loaded measurement rules.");
      return 0;
    }
  }
  f_enCours = true;
  StoreAdjustmentsInSail(f_useCustomMRulesAdjustements);
  PrepareSailIfAlreadyAssociatedToAGeometry();
  // The plans are laid again on the new geometry from this copy of the sail.
  std::unique_ptr<TMemoryStream> instantanePropre;
  // A snapshot from TakeSailSnapshot is used if there is one, otherwise a copy is written here,
  // before any corner or coefficient is changed. The raw pointer only observes whichever stream
  // applies.
  TMemoryStream* instantane = f_LayoutsMemoryStream.get();
  if (!instantane && f_voileSk) {
    instantanePropre = std::make_unique<TMemoryStream>();
    f_voileSk->Ecrire_StreamVoile(*instantanePropre, false, "", rtSingle);
    instantane = instantanePropre.get();
  }
  t_skeleton* sk = f_voileSk ? f_voileSk->skeleton() : nullptr;
  const bool symetrique = sk && sk->Symetrique();
  // The starting state is taken before the scaling below, so a rollback undoes the change of scale
  // as well.
  const t_triangle triangleIni = TriangleCourant();
  const t_coefsCubikAjustableVoile coefsIni = sk ? CaptureSailCoefficients(*sk) : t_coefsCubikAjustableVoile{};

  // The scale first when the targets are far from the current lengths.
  const t_triangle& t0 = triangleIni;
  const float taille = std::max({distance_3d(t0.amure, t0.drisse), distance_3d(t0.amure, t0.ecoute),
                                 distance_3d(t0.ecoute, t0.corne), distance_3d(t0.corne, t0.drisse)});
  double somme = 0;
  int32_t n = 0;
  for (int32_t i = 0; i < liste.Count(); ++i) {
    const t_MRulesAjustement* a = liste.get_element(i);
    float valeur = 0;
    t_TypeMesure type = TM_LONGUEUR;
    if (!MesurerCible(a->f_targetParam, valeur, type)) continue;
    // Only lengths can tell the scale. With a largest side of 10, a measurement of 2 or less is
    // ignored, as a small one could give an extreme ratio and distort the mean.
    if (valeur > 0.0001f && a->f_targetValue > 0.0001f && type == TM_LONGUEUR &&
        valeur > kPartTailleReference * taille) {
      somme += double(a->f_targetValue) / double(valeur);
      ++n;
    }
  }
  bool echelleChangee = false;
  if (n > 0) {
    // The mean of target over current value. Targets of 15 and 13 against two values of 10 give
    // 1.4, above the limit of 1.2, so the corners are scaled by 1.4 before the first pass.
    const float moyenne = float(somme / n);
    if (moyenne > kRapportEchelleMax || moyenne < kRapportEchelleMin) {
      if (!f_modeAuto)
        HoteLogiciel().Informer("The target measurements are too different from the current measurements.\r\n"
                                "Trimora will do a pre-processing geometry scale change.");
      t_triangle t = triangleIni;
      // Scaling about the origin also displaces the tack; the shift to the tack that follows
      // removes this, so only the size changes.
      for (t_vect3* p : {&t.amure, &t.drisse, &t.ecoute, &t.corne}) multiplier_3d(*p, *p, moyenne);
      t_triangle u;
      MoveTriangleToTack(t, u);
      ApplyTriangleToSail(f_voileSk, u, f_GaugeParameters);
      echelleChangee = true;
    }
  }

  int32_t statut = 1, changements = 1, passe = 0;
  // Meeting one target can disturb another, so the list is run again until a pass changes nothing,
  // an entry fails or the pass limit is reached. Both variables start at 1 to let the first pass
  // in.
  while (passe < f_nbBouclesMax && statut >= 1 && changements >= 1) {
    changements = 0;
    for (int32_t i = 0; i < liste.Count() && statut > 0; ++i) {
      int32_t c = 0;
      statut = SolveMRulesAjustement(passe, i, tolerance, c, *liste.get_element(i), symetrique);
      if (f_OnProcessMessages) f_OnProcessMessages();
      changements += c;
    }
    ++passe;
  }
  if (statut > 0) {
    if (changements == 0) {
      // The last pass changed nothing and only confirmed the targets, so it is not counted: a run
      // that solved in pass one and confirmed in pass two reports 1 loop.
      ShowStatus("Solution found [" + std::to_string(passe - 1) + " loop(s)]");
    } else {
      bool ecart = false;
      // The pass limit was reached while values were still moving, so each target is measured
      // again to tell an approximate result from a full one.
      for (int32_t i = 0; i < liste.Count(); ++i) {
        const t_MRulesAjustement* a = liste.get_element(i);
        float valeur = 0;
        t_TypeMesure type = TM_LONGUEUR;
        MesurerCible(a->f_targetParam, valeur, type);
        if (std::fabs(valeur - a->f_targetValue) >= tolerance) ecart = true;
      }
      ShowStatus(ecart ? "Warning: only an approximated solution was found! [" + std::to_string(passe) + " loop(s)]"
                       : "Solution found [" + std::to_string(passe) + " loop(s)]");
    }
  }
  if (statut < 1) {
    // The sail is invalidated once below.
    if (sk) {
      RestoreCubicCoefficients(*sk, coefsIni);
      sk->SetTriangle(triangleIni);
    } else {
      f_triangleSansVoile = triangleIni;
    }
    ShowStatus("No solution found!");
  } else {
    if (echelleChangee && !f_modeAuto)
      HoteLogiciel().Informer("The scale of the sail has changed. Please check all your measurements.");
    // Kept only after success and before NormalizeTriangleByChords, so that the undo returns to
    // the corners from before the run.
    f_previousTriangle = triangleIni;
    f_previousCoefAjustableCubikVoile = coefsIni;
    f_previousOk = true;
    StoreAdjustmentsInSail(f_useCustomMRulesAdjustements);
    NormalizeTriangleByChords(f_voileSk);
  }
  if (f_voileSk) {
    f_voileSk->invaliderVSk(/*p_reconstruire=*/true, /*p_ForcerReconstructionPlanLattes=*/false);
    if (instantane) {
      // Writing left the stream at its end, so it is rewound before reading. The plans are loaded
      // after the invalidation so that they are laid on the final geometry, rolled back or not.
      instantane->Seek(0, soBeginning);
      f_voileSk->Charger_plans(*instantane, false);
    }
  }
  // Refreshed after the plans are loaded, which brings the gauges in line with the state the sail
  // is left in.
  if (f_GaugeParameters && f_voileSk) f_GaugeParameters->updateWithVoileSk(f_voileSk);
  if (statut > 0 && f_Bateau && f_voileSk) f_Bateau->UpdateNativeSupportOfSail(f_voileSk);
  if (p_refreshInterface && f_OnRefreshInterface) f_OnRefreshInterface();
  f_enCours = false;
  f_resAjustement = statut;
  return statut;
}

void t_geometryAdjustment::RestorePreviousParameters() {
  // There is a single level of undo: the flag is set by a successful run and cleared at the end of
  // this method, so a second call does nothing.
  if (!f_previousOk) return;
  std::unique_ptr<TMemoryStream> instantane;
  if (f_voileSk) {
    instantane = std::make_unique<TMemoryStream>();
    // The copy is written before the restore, so the plans laid again afterwards are those the
    // sail has now and not those from before the run.
    f_voileSk->Ecrire_StreamVoile(*instantane, false, "", rtSingle);
    if (t_skeleton* sk = f_voileSk->skeleton()) RestoreCubicCoefficients(*sk, f_previousCoefAjustableCubikVoile);
  }
  // The coefficients are already back at this point, so the one rebuild requested here covers them
  // and the corners. Null is passed for the gauges because they are updated once below, after the
  // plans are loaded.
  ApplyTriangleToSail(f_voileSk, f_previousTriangle, nullptr);
  if (f_voileSk && instantane) {
    instantane->Seek(0, soBeginning);
    f_voileSk->Charger_plans(*instantane, false);
  }
  if (f_GaugeParameters && f_voileSk) f_GaugeParameters->updateWithVoileSk(f_voileSk);
  if (f_OnRefreshInterface) f_OnRefreshInterface();
  f_previousOk = false;
}
