// The automatic adjustment of a sail to the edge lengths of its measurement sheet: the
// rules that measure exactly those edges, the direct placement of the corner triangle and
// the run of the adjustment loop in automatic mode; and the report lines of the edges.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "config/UnitTrimoraSoftware.h"
#include "config/settings_general.h"
#include "foundation/ke_math.h"
#include "foundation/number_format.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail_placement/tri_cordes.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/geometry_adjustment.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/sail_edges_measurements.h"
#include "sail/shape/ke_skeleton.h"

namespace {

// Head and foot inside the luff tape never shorter than this.
constexpr float kLongueurMinILt = 0.001f;
// Targets beyond this (metres) are not sail edges: the placement refuses them.
constexpr float kLongueurMaxCible = 10000.0f;

// The name functions here tie BuildSailEdgeMeasurementRules, which creates the rules, to the
// readers and the adjustment targets, which find them again by text. A name changed here must
// change in the builder too, or the edge it stands for reads as 0. Bracketed names are developed
// curves, names with Geo are outputs of a geodesic action.
std::string nomGuindantAuto(bool p_geo, bool p_iLt) {
  if (p_geo) return p_iLt ? "LuffGeo_iLt" : "LuffGeo";
  return p_iLt ? "[Luff_iLt]" : "[Luff]";
}
// Mode 2 alone has a variant with the suffix, because its far end is "HeadFwd", for which the
// builder uses a twin point inside the tape. Modes 0 and 1 give the same name whatever p_iLt is.
std::string nomChuteAuto(int32_t p_mode, bool p_iLt) {
  if (p_mode == 1) return "LeechGeoHeadAft";
  if (p_mode == 2) return p_iLt ? "LeechGeoHeadFwd_iLt" : "LeechGeoHeadFwd";
  return "[Leech]";
}
std::string nomBordureAuto(int32_t p_mode, bool p_iLt) {
  if (p_mode == 1) return p_iLt ? "FootGeo_iLt" : "FootGeo";
  if (p_mode == 2) return p_iLt ? "LP_iLt" : "LP";
  return p_iLt ? "[Foot_iLt]" : "[Foot]";
}
std::string nomTetiereAuto(bool p_geo, bool p_iLt) {
  if (p_geo) return p_iLt ? "HeadGeo_iLt" : "HeadGeo";
  return p_iLt ? "[Head_iLt]" : "[Head]";
}
// Any mode other than 1 and 2 gives an empty name, which valeurRegle turns into 0 without asking
// the rules. FillSailEdgeLengthsTexts relies on this when it passes width mode 0.
std::string nomLargeurAuto(int32_t p_mode, bool p_iLt) {
  if (p_mode == 1) return p_iLt ? "SMG_iLt" : "SMG";
  if (p_mode == 2) return "Sail-area";
  return "";
}

// 0 is returned for a null rule set and for an empty name, and it is also the value v starts from,
// so a caller cannot tell an edge without a rule from one of zero length. The type and unit handed
// back are dropped.
float valeurRegle(t_gaugeParameters* p_regles, const std::string& p_nom) {
  if (!p_regles || p_nom.empty()) return 0;
  float v = 0;
  t_TypeMesure type = TM_LONGUEUR;
  std::string unite;
  p_regles->RetourneValeurGauge(nullptr, p_nom, v, type, unite);
  return v;
}

// Adds one entry to the adjustment loop's list: p_cible names the rule to watch and p_valeur is
// the value wanted for it. The entry is allocated here and moved into the list, so the caller
// keeps nothing to free.
void ajouterAjustementAuto(t_MRulesAjustementList& p_liste, int32_t p_mode, const std::string& p_param1,
                           const std::string& p_param2, const std::string& p_cible, float p_valeur,
                           bool p_symetrique = false) {
  auto a = std::make_unique<t_MRulesAjustement>();
  a->f_mode = p_mode;
  a->f_param1 = p_param1;
  a->f_param2 = p_param2;
  a->f_targetParam = p_cible;
  a->f_targetValue = p_valeur;
  a->f_symetricalModification = p_symetrique;
  p_liste.ajouter(std::move(a));
}

// The last gate before a computed triangle reaches the skeleton. One NaN or infinite coordinate in
// any of the four corners is enough to refuse it, so a square root that went wrong earlier is
// caught here.
bool triangleFini(const t_triangle& t) {
  for (const t_vect3* p : {&t.amure, &t.drisse, &t.ecoute, &t.corne})
    for (float c : *p)
      if (!std::isfinite(c)) return false;
  return true;
}

bool longueurCibleValide(float p_valeur) { return std::isfinite(p_valeur) && p_valeur > 0 && p_valeur < kLongueurMaxCible; }

// A label's words joined by no-break spaces.
std::string libelleInsecable(const std::string& p_libelle) {
  std::string r;
  for (char c : p_libelle) {
    if (c == ' ') r += "\xC2\xA0";
    else r += c;
  }
  return r;
}

// Without display settings the line falls back to metres with three digits. The value itself comes
// in the standard length unit and is converted only for the text.
std::string ligneLongueur(const std::string& p_libelle, float p_valeur) {
  t_Unite unite = TU_M;
  int32_t chiffres = 3;
  if (const t_configRecord_Units* unites = DisplayUnits()) {
    unite = UnitOfTypeMesure(*unites, TM_LONGUEUR, true);
    chiffres = DigitsOfUnit(*unites, TM_LONGUEUR, unite);
  }
  return libelleInsecable(p_libelle) + "=" +
         ValeurToStrUnite(UniteStandardTypeMesure(TM_LONGUEUR, false, false), unite, TM_LONGUEUR, p_valeur, chiffres,
                          false) +
         SymboleUnite(unite, TM_LONGUEUR, true, false);
}

std::string ligneAngle(const std::string& p_libelle, float p_radians) {
  return libelleInsecable(p_libelle) + "=" + FormatFixed(double(p_radians) * 180.0 / M_PI, 2) + "\xC2\xB0";
}

}  // namespace

// ---- Rules

void t_geometryAdjustment::BuildSailEdgeMeasurementRules(t_VoileSk* p_voile, t_gaugeParameters* p_regles,
                                                         bool p_luffGeo, bool p_iLt, int32_t p_widthMode,
                                                         int32_t p_leechMode, int32_t p_footMode, bool p_headGeo) {
  // Rebuilds the rule set from nothing for the chosen kinds of measurement. Each edge gets either
  // a geodesic action plus its name, or only the name of a developed curve that no action here
  // creates. The same flags must later go to GetSailEdgeMeasurements, since they select the names
  // it reads.
  if (!p_voile || !p_regles) return;
  t_gaugeParameters& r = *p_regles;
  r.viderGauge();
  auto nom = [&r](const std::string& n) { r.f_nomsPolygoneUsedForGauge.Add(n); };
  // Lists the first output only, so the order of the outputs matters: the main curve comes first,
  // and by-products such as "LPPos" exist in the action without becoming gauge names.
  auto action = [&r, &nom](t_typeActionGauge p_type, const t_array_strings& p_in, const t_array_strings& p_out) {
    r.f_actions->AddAction(p_type, p_in, p_out);
    nom(p_out.front());
  };
  const std::string iLt = p_iLt ? "_iLt" : "";
  // Luff.
  if (p_luffGeo) action(GEODESIC_BETWEEN_POINT, {"Tack" + iLt, "HeadFwd" + iLt}, {"LuffGeo" + iLt});
  else nom(nomGuindantAuto(false, p_iLt));
  // Leech.
  if (p_leechMode == 1) action(GEODESIC_BETWEEN_POINT, {"Clew", "HeadAft"}, {"LeechGeoHeadAft"});
  else if (p_leechMode == 2) action(GEODESIC_BETWEEN_POINT, {"Clew", "HeadFwd" + iLt}, {"LeechGeoHeadFwd" + iLt});
  else nom("[Leech]");
  // Foot.
  if (p_footMode == 1) {
    action(GEODESIC_BETWEEN_POINT, {"Clew", "Tack" + iLt}, {"FootGeo" + iLt});
  } else if (p_footMode == 2) {
    // The foot is here the shortest geodesic from the clew to the luff. The action needs its four
    // output names even though only the first is read back, through nomBordureAuto; the "0" asks
    // for the ordinary accuracy rather than the high one.
    if (p_iLt)
      action(GEODESIC_BETWEEN_POINT_AND_CURVE, {"[Luff_iLt]", "Clew", "0"},
             {"LP_iLt", "LP_iLt_Pos", "LP_iLt_SubLuff1", "LP_iLt_SubLuff2"});
    else
      action(GEODESIC_BETWEEN_POINT_AND_CURVE, {"[Luff]", "Clew", "0"}, {"LP", "LPPos", "LPSubLuff1", "LPSubLuff2"});
  } else {
    nom(nomBordureAuto(0, p_iLt));
  }
  // Head.
  if (p_headGeo) action(GEODESIC_BETWEEN_POINT, {"HeadFwd" + iLt, "HeadAft"}, {"HeadGeo" + iLt});
  else nom(nomTetiereAuto(false, p_iLt));
  // Width.
  if (p_widthMode == 1) {
    const std::string m = UniteToStr(TU_M);
    const std::string guindant = p_iLt ? "Luff_iLt_50" : "Luff50";
    r.f_actions->AddAction(POSITION_POINT_ON_CURVE, {p_iLt ? "[Luff_iLt]" : "[Luff]", "50.0", "0", m, m},
                           {guindant, guindant + "Before", guindant + "After"});
    r.f_actions->AddAction(POSITION_POINT_ON_CURVE, {"[Leech]", "50.0", "0", m, m},
                           {"Leech50", "Leech50Before", "Leech50After"});
    action(GEODESIC_BETWEEN_POINT, {guindant, "Leech50"}, {"SMG" + iLt});
  } else if (p_widthMode == 2) {
    nom("Sail-area");
  }
  // Comes last, when the actions and the names are both complete. The measuring methods afterwards
  // only read values by name; they do not launch the update themselves.
  r.updateWithVoileSk(p_voile);
}

void t_geometryAdjustment::BuildGaffSailMeasurementRules(t_VoileSk* p_voile, t_gaugeParameters* p_regles,
                                                         bool p_luffGeo, bool p_leechGeo, bool p_headGeo,
                                                         bool p_footGeo) {
  // The gaff counterpart of BuildSailEdgeMeasurementRules: there is no tape variant, each edge has
  // a plain yes or no for geodesic, and the leech rule is called "LeechGeo" instead of
  // "LeechGeoHeadAft". GetGaffSailEdgeMeasurements must receive the same flags.
  if (!p_voile || !p_regles) return;
  t_gaugeParameters& r = *p_regles;
  r.viderGauge();
  // Adds either the geodesic action with its name or the bare developed name, never both, so a
  // reader that picks the name with the same flag finds the rule that was built.
  auto arete = [&r](bool p_geo, const std::string& p_de, const std::string& p_a, const std::string& p_geoNom,
                    const std::string& p_developpe) {
    if (p_geo) {
      r.f_actions->AddAction(GEODESIC_BETWEEN_POINT, {p_de, p_a}, {p_geoNom});
      r.f_nomsPolygoneUsedForGauge.Add(p_geoNom);
    } else {
      r.f_nomsPolygoneUsedForGauge.Add(p_developpe);
    }
  };
  arete(p_luffGeo, "Tack", "HeadFwd", "LuffGeo", "[Luff]");
  arete(p_leechGeo, "Clew", "HeadAft", "LeechGeo", "[Leech]");
  arete(p_footGeo, "Clew", "Tack", "FootGeo", "[Foot]");
  arete(p_headGeo, "HeadFwd", "HeadAft", "HeadGeo", "[Head]");
  // The diagonal is geodesic whatever the flags say, hence the empty developed name. With the luff
  // and the foot it fixes a triangle; four edge lengths alone would leave the quadrilateral free
  // to change shape.
  arete(true, "Clew", "HeadFwd", "ClewThroatGeo", "");
  r.f_nomsPolygoneUsedForGauge.Add("GeometryHeadTwist");
  r.updateWithVoileSk(p_voile);
}

// ---- Measurements

t_mesuresAretesVoile t_geometryAdjustment::GetSailEdgeMeasurements(t_VoileSk* p_voile, t_gaugeParameters* p_regles,
                                                                   bool p_luffGeo, bool p_iLt, int32_t p_widthMode,
                                                                   int32_t p_leechMode, int32_t p_footMode,
                                                                   bool p_headGeo) {
  // The edges come from the rules, so the set must already be built and updated with the same
  // flags. The two head angles come from the skeleton's corners instead and keep their initial
  // values when there is no skeleton.
  t_mesuresAretesVoile m;
  m.guindant = valeurRegle(p_regles, nomGuindantAuto(p_luffGeo, p_iLt));
  m.chute = valeurRegle(p_regles, nomChuteAuto(p_leechMode, p_iLt));
  m.bordure = valeurRegle(p_regles, nomBordureAuto(p_footMode, p_iLt));
  m.tetiere = valeurRegle(p_regles, nomTetiereAuto(p_headGeo, p_iLt));
  m.largeur = valeurRegle(p_regles, nomLargeurAuto(p_widthMode, p_iLt));
  if (p_voile && p_voile->skeleton()) {
    t_tri_Cordes cordes;
    cordes.pTriCordes().f_Symmetrique = p_voile->skeleton()->Symetrique();
    cordes.Adapte(p_voile->skeleton()->GetTriangle());
    // Counting from one, positions 5 and 6 match the fifth and sixth arguments that
    // SimpleGeometryAdjustement gives to SetParams, the head angle and the head twist. The two
    // uses must stay in step, or the test for targets already met compares the wrong quantities.
    m.angleTetiere = cordes.GetByIndex(5);
    m.twistTetiere = cordes.GetByIndex(6);
  }
  return m;
}

t_mesuresAretesVoile t_geometryAdjustment::GetGaffSailEdgeMeasurements(t_VoileSk* p_voile,
                                                                       t_gaugeParameters* p_regles, bool p_luffGeo,
                                                                       bool p_leechGeo, bool p_headGeo,
                                                                       bool p_footGeo) {
  t_mesuresAretesVoile m;
  m.guindant = valeurRegle(p_regles, p_luffGeo ? "LuffGeo" : "[Luff]");
  m.chute = valeurRegle(p_regles, p_leechGeo ? "LeechGeo" : "[Leech]");
  m.bordure = valeurRegle(p_regles, p_footGeo ? "FootGeo" : "[Foot]");
  m.tetiere = valeurRegle(p_regles, p_headGeo ? "HeadGeo" : "[Head]");
  m.pointeEcoute = valeurRegle(p_regles, "ClewThroatGeo");
  if (p_voile && p_voile->skeleton()) {
    const t_triangle t = p_voile->skeleton()->GetTriangle();
    // Element 0 is the twist. Element 1 is the other angle of the peak, the one PlaceGaffTriangle
    // keeps while it replaces the twist.
    m.twistTetiere = AnglesPointDansTriangle3d(t.amure, t.drisse, t.ecoute, t.corne, t.drisse)[0];
  }
  return m;
}

// ---- Direct placement

t_geometryAdjustment::t_cordesCibles t_geometryAdjustment::CordesCibles(bool p_symetrique, bool p_iLt,
                                                                        float p_decalageLuffTape, int32_t p_leechMode,
                                                                        int32_t p_footMode, float p_luff,
                                                                        float p_leech, float p_foot, float p_head) {
  // Turns edge targets, which may be measured inside the tape or as a perpendicular, into the
  // straight chords that place the corners. Impossible targets are reported through faisable, and
  // no exception is raised, so the caller must test that flag before using a chord.
  t_cordesCibles c;
  c.tete = p_head;
  c.bordure = p_foot;
  if (p_iLt) {
    // Targets measured inside the tape lose its width: a foot of 4 with an offset of 0.03 becomes
    // 3.97. The floor of 1 mm keeps a head narrower than the tape from turning negative.
    c.tete = std::max(p_head - p_decalageLuffTape, kLongueurMinILt);
    c.bordure = std::max(p_foot - p_decalageLuffTape, kLongueurMinILt);
  }
  if (p_symetrique || p_leechMode == 0) {
    const float g = (c.bordure - c.tete) / 2, s = (c.bordure + c.tete) / 2;
    if (p_luff * p_luff - g * g < 0) c.faisable = false;
    else c.cordeChute = std::sqrt(p_luff * p_luff + s * s);
  } else {
    c.cordeChute = p_leech;
  }
  if (p_footMode == 2) {
    // In mode 2 the foot target is the perpendicular from the clew to the luff, so the real foot
    // follows from two right triangles. With luff 6, leech 5 and perpendicular 4: e is 9, the
    // perpendicular meets the luff 3 below the head, d is 3 and the foot chord is 5. A leech
    // shorter than the perpendicular makes e negative and is refused.
    const float e = c.cordeChute * c.cordeChute - c.bordure * c.bordure;
    if (e < 0) {
      c.faisable = false;
    } else {
      const float d = p_luff - std::sqrt(e);
      c.cordeBordure = std::sqrt(d * d + c.bordure * c.bordure);
    }
  } else {
    c.cordeBordure = c.bordure;
  }
  // Square roots of impossible lengths and overflows count as infeasible.
  for (float v : {p_luff, c.tete, c.bordure, c.cordeChute, c.cordeBordure})
    if (!std::isfinite(v)) c.faisable = false;
  // The head may be 0, a sail that ends in a point, while luff and foot must be positive. The
  // comparisons are written negated so that NaN is refused as well.
  if (!longueurCibleValide(p_luff) || !longueurCibleValide(p_foot) || !(c.tete >= 0) || !(p_head < kLongueurMaxCible))
    c.faisable = false;
  if (c.faisable && !longueurCibleValide(c.cordeChute)) c.faisable = false;
  return c;
}

bool t_geometryAdjustment::PlaceGaffTriangle(float p_luff, float p_foot, float p_clewThroat, float p_head,
                                             float p_leech, float p_headTwist, t_triangle& pv_triangle,
                                             t_vect3* pv_picAvantTwist) {
  // Unlike CordesCibles, a head of 0 is refused here, since the head must have a direction to be
  // twisted. On any failure pv_triangle keeps what it held.
  for (float v : {p_luff, p_foot, p_clewThroat, p_head, p_leech})
    if (!longueurCibleValide(v)) return false;
  if (!std::isfinite(p_headTwist)) return false;
  t_triangle t;
  t.amure = {0, 0, 0};
  t.ecoute = {0, 0, -p_foot};
  // Heron's formula gives the area from the three sides, and twice the area over the foot is the
  // height of the throat. With luff 3, foot 4 and diagonal 5: s is 6, the area 6, y is 3 and z is
  // 0, a throat straight above the tack. The strict tests refuse sides that cannot close or that
  // lie flat.
  const double s = (double(p_clewThroat) + p_foot + p_luff) / 2;
  if (!(s - p_foot > 0 && s - p_luff > 0 && s - p_clewThroat > 0)) return false;
  const double y = std::sqrt(s * (s - p_foot) * (s - p_luff) * (s - p_clewThroat)) * 2 / p_foot;
  const double z = std::sqrt(double(p_luff) * p_luff - y * y);
  t.drisse = {0, float(y), float(-z)};
  // Law of cosines for the angle at the clew between the diagonal and the leech. With leech 4,
  // diagonal 5 and head 3 the cosine is 0.8, about 36.87 degrees. With a head of 10 it is -1.475:
  // the three lengths cannot meet and the placement is refused.
  const double cosAlpha =
      (double(p_leech) * p_leech + double(p_clewThroat) * p_clewThroat - double(p_head) * p_head) /
      (2 * double(p_clewThroat) * p_leech);
  if (!(cosAlpha >= -1 && cosAlpha <= 1)) return false;
  const float alpha = float(std::fabs(std::acos(cosAlpha)));
  t_vect3 tourne;
  // The throat is turned about the x axis through the clew, which gives the direction of the
  // leech; the length is then replaced by p_leech. Tack, clew and throat all have x at 0, so the
  // peak is still in their plane at this stage.
  rotation_autour_axe_3d(t.ecoute, {1, 0, 0}, t.drisse, alpha, tourne);
  t_vect3 direction = {tourne[0] - t.ecoute[0], tourne[1] - t.ecoute[1], tourne[2] - t.ecoute[2]};
  normer_3d(direction);
  point_plus_vecteur_3d(t.ecoute, direction, t.corne, p_leech);
  // Written as soon as the flat peak is known, so it may be filled even when the final test makes
  // the method return false.
  if (pv_picAvantTwist) *pv_picAvantTwist = t.corne;
  const t_vect2 angles = AnglesPointDansTriangle3d(t.amure, t.drisse, t.ecoute, t.corne, t.drisse);
  t.corne = PointParAnglesDansTriangle3d(t.amure, t.drisse, t.ecoute, p_head, angles[1], p_headTwist, /*mode=*/1);
  if (!triangleFini(t)) return false;
  pv_triangle = t;
  return true;
}

// ---- Entry points

int32_t t_geometryAdjustment::TerminerAjustementAuto(t_VoileSk* p_voile, const t_sailEdgesMeasurements& p_record,
                                                     int32_t p_nbBoucles, int32_t p_resultat) {
  // The record is stored even when nothing was moved, so the sail remembers the lengths last asked
  // for. The loop count returns to the value the entry point saved before PreparerBoucleAuto
  // changed it.
  if (p_voile) p_voile->f_LastSailEdgesMeasurements = p_record;
  f_modeAuto = false;
  f_nbBouclesMax = p_nbBoucles;
  f_MRulesAjustementList.vider();
  if (f_OnListeModifiee) f_OnListeModifiee();
  return p_resultat;
}

// Returns null when the sail, its skeleton or the rule set is missing, which is the single test
// the entry points make. The sail and rules are attached even then.
t_skeleton* t_geometryAdjustment::CommencerAjustementAuto(t_VoileSk* p_voile, t_gaugeParameters* p_regles) {
  f_voileSk = p_voile;
  f_GaugeParameters = p_regles;
  t_skeleton* sk = p_voile ? p_voile->skeleton() : nullptr;
  return p_regles ? sk : nullptr;
}

// The flag goes up before the form is told, so the callback already sees automatic mode, and the
// list is emptied afterwards so that it starts without earlier adjustments.
void t_geometryAdjustment::OuvrirModeAuto() {
  f_modeAuto = true;
  if (f_OnMAJFormMRulesAjustement) f_OnMAJFormMRulesAjustement();
  f_MRulesAjustementList.vider();
}

// Follows the test for targets already met: once the snapshot is taken, each path out of the entry
// points must call FreeSailSnapshot.
void t_geometryAdjustment::PreparerBoucleAuto(t_VoileSk* p_voile) {
  TakeSailSnapshot(p_voile);
  f_nbBouclesMax = kNbBouclesAuto;
  if (f_OnListeModifiee) f_OnListeModifiee();
  PrepareSailIfAlreadyAssociatedToAGeometry();
}

int32_t t_geometryAdjustment::PoserTriangleAuto(t_VoileSk* p_voile, t_skeleton& p_sk, const t_triangle& p_triangle,
                                                bool p_refresh) {
  // The corners go in first, the sail is then marked for rebuilding, and only then does
  // GoUpdateSail run on the new shape. The result is the one left in f_resAjustement by that run.
  p_sk.SetTriangle(p_triangle);
  p_voile->invaliderVSk(/*p_reconstruire=*/true, /*p_ForcerReconstructionPlanLattes=*/false);
  GoUpdateSail(p_refresh, false);
  return f_resAjustement;
}

int32_t t_geometryAdjustment::SimpleGeometryAdjustement(t_VoileSk* p_VoileSk, t_gaugeParameters* p_GaugeParameters,
                                                        bool p_LuffGeo, bool p_HeadGeo, int32_t p_FootMode,
                                                        int32_t p_LeechMode, float p_luff, float p_leech,
                                                        float p_foot, float p_head, float p_headAngle,
                                                        float p_headTwist, int32_t p_widthAdjustementMode,
                                                        float p_widthTarget, bool p_Mesures_iLt,
                                                        bool p_refreshInterface) {
  // A run already under way is left alone: nothing is recorded and its list and loop count are not
  // touched. Otherwise the result is 0 for no placement, 2 for targets already met, or what the
  // loop reports.
  if (f_enCours) return 0;
  // The record, the loop count.
  f_useCustomMRulesAdjustements = false;
  t_sailEdgesMeasurements record;
  record.initialized = true;
  record.mode = 0;
  record.luffGeo = p_LuffGeo;
  record.headGeo = p_HeadGeo;
  record.footMode = p_FootMode;
  record.leechMode = p_LeechMode;
  record.luffLength = p_luff;
  record.leechLength = p_leech;
  record.footLength = p_foot;
  record.headLength = p_head;
  record.headAngle = p_headAngle;
  record.headTwist = p_headTwist;
  record.Mesures_iLt = p_Mesures_iLt;
  const int32_t nbBoucles = f_nbBouclesMax;
  t_skeleton* sk = CommencerAjustementAuto(p_VoileSk, p_GaugeParameters);
  if (!sk) return TerminerAjustementAuto(p_VoileSk, record, nbBoucles, 0);
  // The rules of the edges.
  BuildSailEdgeMeasurementRules(p_VoileSk, p_GaugeParameters, p_LuffGeo, p_Mesures_iLt, p_widthAdjustementMode,
                                p_LeechMode, p_FootMode, p_HeadGeo);
  // Automatic mode.
  OuvrirModeAuto();
  // The adjustments.
  const bool symetrique = sk->Symetrique();
  t_MRulesAjustementList& liste = f_MRulesAjustementList;
  ajouterAjustementAuto(liste, 1, "[Head]", "HeadAft", nomTetiereAuto(p_HeadGeo, p_Mesures_iLt), p_head);
  ajouterAjustementAuto(liste, 1, "[Luff]", "Tack", nomGuindantAuto(p_LuffGeo, p_Mesures_iLt), p_luff);
  // A symmetrical sail gets no leech entry, since its leech follows from the other edges.
  if (!symetrique)
    ajouterAjustementAuto(liste, 1, "[Leech]", "Clew", nomChuteAuto(p_LeechMode, p_Mesures_iLt), p_leech);
  ajouterAjustementAuto(liste, 1, "[Foot]", "Clew", nomBordureAuto(p_FootMode, p_Mesures_iLt), p_foot);
  if (p_widthAdjustementMode > 0)
    ajouterAjustementAuto(liste, 0, "[Luff] Roach", "Camber", nomLargeurAuto(p_widthAdjustementMode, p_Mesures_iLt),
                          p_widthTarget, /*p_symetrique=*/true);
  // Already met with the same kinds of measurement.
  {
    // The rules were built above from the new targets' flags, so these are fresh measurements of
    // the sail as it stands. Equal lengths are not enough: the sail's default modes must match
    // too, because the same number measured as a geodesic and as a developed edge describes
    // different shapes.
    const t_mesuresAretesVoile m = GetSailEdgeMeasurements(p_VoileSk, p_GaugeParameters, p_LuffGeo, p_Mesures_iLt,
                                                           p_widthAdjustementMode, p_LeechMode, p_FootMode, p_HeadGeo);
    bool luffGeo = false, headGeo = false, iLt = false;
    int32_t footMode = 0, leechMode = 0;
    GetDefaultAdjustmentModes(p_VoileSk, luffGeo, headGeo, footMode, leechMode, iLt);
    auto pres = [](float a, float b) { return std::fabs(a - b) < kTolerance; };
    if (luffGeo == p_LuffGeo && headGeo == p_HeadGeo && iLt == p_Mesures_iLt && leechMode == p_LeechMode &&
        footMode == p_FootMode && pres(m.guindant, p_luff) && pres(m.chute, p_leech) && pres(m.bordure, p_foot) &&
        pres(m.tetiere, p_head) && pres(m.angleTetiere, p_headAngle) && pres(m.twistTetiere, p_headTwist) &&
        (p_widthAdjustementMode <= 0 || pres(m.largeur, p_widthTarget)))
      return TerminerAjustementAuto(p_VoileSk, record, nbBoucles, 2);
  }
  // The snapshot and the loop count of the run.
  PreparerBoucleAuto(p_VoileSk);
  // The corners placed from the targets through a chord geometry, then the loop.
  const t_cordesCibles c = CordesCibles(symetrique, p_Mesures_iLt, sk->LuffTapeOffset(), p_LeechMode, p_FootMode,
                                        p_luff, p_leech, p_foot, p_head);
  bool faisable = c.faisable && std::isfinite(p_headAngle) && std::isfinite(p_headTwist);
  t_triangle triangle{};
  if (faisable) {
    t_tri_Cordes cordes;
    cordes.pTriCordes().f_Symmetrique = symetrique;
    cordes.Adapte(sk->GetTriangle());
    // Starting from the present triangle lets the seventh parameter, which no target covers, keep
    // its current value while the other six are replaced.
    cordes.SetParams(p_luff, c.cordeChute, c.cordeBordure, c.tete, p_headAngle, p_headTwist, cordes.GetByIndex(7));
    faisable = cordes.TrianguValide();
    triangle = cordes.GetTriangle();
    faisable = faisable && triangleFini(triangle);
  }
  int32_t resultat = 0;
  if (faisable) resultat = PoserTriangleAuto(p_VoileSk, *sk, triangle, p_refreshInterface);
  // The sail's snapshot goes; the result is reported.
  FreeSailSnapshot();
  return TerminerAjustementAuto(p_VoileSk, record, nbBoucles, resultat);
}

int32_t t_geometryAdjustment::GaffSailGeometryAdjustement(t_VoileSk* p_VoileSk, t_gaugeParameters* p_GaugeParameters,
                                                          bool p_LuffGeo, bool p_FootGeo, bool p_HeadGeo,
                                                          bool p_LeechGeo, float p_luff, float p_foot,
                                                          float p_clewThroat, float p_head, float p_leech,
                                                          float p_headTwist, bool p_refreshInterface) {
  if (f_enCours) return 0;
  f_useCustomMRulesAdjustements = false;
  t_sailEdgesMeasurements record;
  record.initialized = true;
  record.mode = 1;
  record.luffGeo = p_LuffGeo;
  record.headGeo = p_HeadGeo;
  record.footMode = p_FootGeo ? 1 : 0;
  record.leechMode = p_LeechGeo ? 1 : 0;
  record.luffLength = p_luff;
  record.leechLength = p_leech;
  record.footLength = p_foot;
  record.clewThroatLength = p_clewThroat;
  record.headLength = p_head;
  record.headTwist = p_headTwist;
  const int32_t nbBoucles = f_nbBouclesMax;
  t_skeleton* sk = CommencerAjustementAuto(p_VoileSk, p_GaugeParameters);
  if (!sk) return TerminerAjustementAuto(p_VoileSk, record, nbBoucles, 0);
  BuildGaffSailMeasurementRules(p_VoileSk, p_GaugeParameters, p_LuffGeo, p_LeechGeo, p_HeadGeo, p_FootGeo);
  OuvrirModeAuto();
  t_MRulesAjustementList& liste = f_MRulesAjustementList;
  ajouterAjustementAuto(liste, 1, "[Luff]", "Tack", p_LuffGeo ? "LuffGeo" : "[Luff]", p_luff);
  ajouterAjustementAuto(liste, 1, "[Foot]", "Tack&Clew", p_FootGeo ? "FootGeo" : "[Foot]", p_foot);
  // The clew is driven by the diagonal and not by the leech, which has its own entry further down
  // to move "HeadAft". The twist closes the list as a different kind of entry, with no curve or
  // point named.
  ajouterAjustementAuto(liste, 1, "[Leech]", "Clew", "ClewThroatGeo", p_clewThroat);
  ajouterAjustementAuto(liste, 1, "[Head]", "HeadAft", p_HeadGeo ? "HeadGeo" : "[Head]", p_head);
  ajouterAjustementAuto(liste, 1, "[Leech]", "HeadAft", p_LeechGeo ? "LeechGeo" : "[Leech]", p_leech);
  ajouterAjustementAuto(liste, 2, "", "", "GeometryHeadTwist", p_headTwist);
  {
    const t_mesuresAretesVoile m =
        GetGaffSailEdgeMeasurements(p_VoileSk, p_GaugeParameters, p_LuffGeo, p_LeechGeo, p_HeadGeo, p_FootGeo);
    bool luffGeo = false, footGeo = false, headGeo = false, leechGeo = false;
    // The flags come back in the order luff, foot, head, leech, while the two gaff rule methods
    // take luff, leech, head, foot. All are plain bools, so the compiler would not notice a swap.
    GetDefaultGeoAdjustmentFlags(p_VoileSk, luffGeo, footGeo, headGeo, leechGeo);
    auto pres = [](float a, float b) { return std::fabs(a - b) < kTolerance; };
    if (luffGeo == p_LuffGeo && footGeo == p_FootGeo && headGeo == p_HeadGeo && leechGeo == p_LeechGeo &&
        pres(m.guindant, p_luff) && pres(m.bordure, p_foot) && pres(m.pointeEcoute, p_clewThroat) &&
        pres(m.tetiere, p_head) && pres(m.chute, p_leech) && pres(m.twistTetiere, p_headTwist))
      return TerminerAjustementAuto(p_VoileSk, record, nbBoucles, 2);
  }
  PreparerBoucleAuto(p_VoileSk);
  t_triangle triangle{};
  bool faisable = false;
  try {
    faisable = PlaceGaffTriangle(p_luff, p_foot, p_clewThroat, p_head, p_leech, p_headTwist, triangle, nullptr);
  } catch (const std::exception&) {
    faisable = false;
  }
  // Undoes the preparation as TerminerAjustementAuto does, except that the record is not stored:
  // the sail keeps the lengths of its previous adjustment.
  if (!faisable) {
    FreeSailSnapshot();
    f_modeAuto = false;
    f_nbBouclesMax = nbBoucles;
    f_MRulesAjustementList.vider();
    if (f_OnListeModifiee) f_OnListeModifiee();
    return 0;
  }
  const int32_t resultat = PoserTriangleAuto(p_VoileSk, *sk, triangle, p_refreshInterface);
  FreeSailSnapshot();
  return TerminerAjustementAuto(p_VoileSk, record, nbBoucles, resultat);
}

// ---- Report lines

void t_geometryAdjustment::FillSailEdgeLengthsTexts(t_VoileSk* p_voile, TStringList& p_liste) {
  if (!p_voile || !p_voile->skeleton()) return;
  // A local rule set is used, so listing the lengths does not disturb the rules attached to the
  // adjustment.
  t_gaugeParameters regles(nullptr);
  if (p_voile->skeleton()->Mode_Profil_Sur_Corne()) {
    bool luffGeo = false, footGeo = false, headGeo = false, leechGeo = false;
    GetDefaultGeoAdjustmentFlags(p_voile, luffGeo, footGeo, headGeo, leechGeo);
    BuildGaffSailMeasurementRules(p_voile, &regles, luffGeo, leechGeo, headGeo, footGeo);
    const t_mesuresAretesVoile m = GetGaffSailEdgeMeasurements(p_voile, &regles, luffGeo, leechGeo, headGeo, footGeo);
    p_liste.Add(ligneLongueur(luffGeo ? "Luff geod." : "Luff dev.", m.guindant));
    p_liste.Add(ligneLongueur(leechGeo ? "Leech geod." : "Leech dev.", m.chute));
    p_liste.Add(ligneLongueur(footGeo ? "Foot geod." : "Foot dev.", m.bordure));
    p_liste.Add(ligneLongueur(headGeo ? "Head geod." : "Head dev.", m.tetiere));
    p_liste.Add(ligneLongueur("Clew to throat geod.", m.pointeEcoute));
    p_liste.Add(ligneAngle("Head twist", m.twistTetiere));
    return;
  }
  bool luffGeo = false, headGeo = false, iLt = false;
  int32_t footMode = 0, leechMode = 0;
  GetDefaultAdjustmentModes(p_voile, luffGeo, headGeo, footMode, leechMode, iLt);
  BuildSailEdgeMeasurementRules(p_voile, &regles, luffGeo, iLt, 0, leechMode, footMode, headGeo);
  const t_mesuresAretesVoile m =
      GetSailEdgeMeasurements(p_voile, &regles, luffGeo, iLt, 0, leechMode, footMode, headGeo);
  const std::string suffixe = iLt ? "(iLt)" : "";
  // Indexed by the mode numbers, in the same order as nomChuteAuto and nomBordureAuto; the clamp
  // keeps an unexpected mode inside the tables.
  static const char* const chutes[] = {"Clew to Head-Aft dev.", "Clew to Head-Aft geod.", "Clew to Head-Fwd geod."};
  static const char* const bordures[] = {"Foot dev.", "Foot geod.", "LP"};
  p_liste.Add(ligneLongueur(std::string(luffGeo ? "Luff geod." : "Luff dev.") + suffixe, m.guindant));
  p_liste.Add(ligneLongueur(chutes[std::clamp(leechMode, 0, 2)] + suffixe, m.chute));
  p_liste.Add(ligneLongueur(bordures[std::clamp(footMode, 0, 2)] + suffixe, m.bordure));
  p_liste.Add(ligneLongueur(std::string(headGeo ? "Head geod." : "Head dev.") + suffixe, m.tetiere));
  p_liste.Add(ligneAngle("Head angle", m.angleTetiere));
  p_liste.Add(ligneAngle("Head twist", m.twistTetiere));
}
