// Genoa geometry, kind 3: its parameter block (record, DES description) and the element
// (triangle from the stay and track measures, placement on a support, wire figure).

#include "sail_placement/tri_genois3.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/string_list.h"
#include "sail_placement/champs_indexes.h"
#include "sail_placement/champs_des.h"
#include "sail_placement/champs_flux.h"
#include "sail_placement/des_description.h"
#include "sail_placement/genois_plan.h"
#include "sail_placement/support_triangu.h"

namespace genois3_detail {

// Solves a genoa in the plane of its stay from distances a rigger can measure. The stay anchorage
// is the origin, aft is negative x and up is positive y. The calculation goes in stages, each
// needing the one before: swivel, aft track end, clew, sheeting point and car, then the gaff's
// peak; a stage that fails leaves the rest undone and the fallback triangle takes over. The
// intermediate points stay in members, which placement on a support and the wire figure read
// afterwards, so the triangle has to be computed before either uses them.
constexpr const char* kMessageGenois3 = "Genoa(3) geometry calculation error; invalid input.";
constexpr double kDegresGenois3 = 180.0 / std::numbers::pi;
// The sheeting point of older texts that stop before it: 40 %.
constexpr float kPourCentTireDefautG3 = 40;
// The chainplate line: nine dashes from the chainplates toward the swivel, each 0.7 of
// the previous one, with gaps of 0.01 of that distance.
constexpr int32_t kNbTiretsG3 = 9;
constexpr float kPremierTiretG3 = 0.05f;
constexpr float kEspaceTiretG3 = 0.01f;
constexpr float kReductionTiretG3 = 0.7f;
// Below this squared distance the chainplates stand on the stay anchorage: no line.
constexpr float kCadenesSurAncrageG3 = 1e-10f;

}  // namespace genois3_detail

// ---- t_ptri_genois3

t_ptri_genois3::t_ptri_genois3() { nom = "NewGenoaGeometry"; }

namespace {

// The stream record, field by field in its order.
const champs_flux::Membre<t_ptri_genois3> kFluxGenois3[] = {
    &t_ptri_genois3::f_longueur_corne, &t_ptri_genois3::f_angle_corne,
    &t_ptri_genois3::f_twist_corne, &t_ptri_genois3::f_Amure_RailAvant,
    &t_ptri_genois3::f_Amure_RailArriere, &t_ptri_genois3::f_EmerillonDrisse_RailAvant,
    &t_ptri_genois3::f_EmerillonDrisse_RailArriere, &t_ptri_genois3::f_longueur_etais,
    &t_ptri_genois3::f_marge_Amure, &t_ptri_genois3::f_marge_Drisse,
    &t_ptri_genois3::f_CapelageToEmerillon, &t_ptri_genois3::f_hauteur_ecoute,
    &t_ptri_genois3::f_Lp, &t_ptri_genois3::f_Amure_BasHaubans, &t_ptri_genois3::f_AngleTire,
    &t_ptri_genois3::f_incidence, &t_ptri_genois3::f_RefSupport, &t_ptri_genois3::f_angleTireMode,
    &t_ptri_genois3::f_ModeCalculCorne,
};

}  // namespace

t_ptri_genois3::t_ptri_genois3(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pEltChamps(p_stream, p_version, p_reelType) {
  LireChamps(p_stream, p_reelType);
}

// The order of the entries is the layout of the record. Moving or inserting one would make
// existing records load their values into the wrong fields.
std::span<const champs_flux::Membre<t_ptri_genois3>> t_ptri_genois3::ChampsFlux() { return kFluxGenois3; }

namespace {

// The description line, field by field in its order.
const champs_des::Champ<t_ptri_genois3> kDesGenois3[] = {
    champs_des::Reel(&t_ptri_genois3::f_Amure_RailAvant),
    champs_des::Reel(&t_ptri_genois3::f_Amure_RailArriere),
    champs_des::Reel(&t_ptri_genois3::f_EmerillonDrisse_RailAvant),
    champs_des::Reel(&t_ptri_genois3::f_EmerillonDrisse_RailArriere),
    champs_des::Reel(&t_ptri_genois3::f_longueur_etais),
    champs_des::Reel(&t_ptri_genois3::f_hauteur_ecoute),
    champs_des::Reel(&t_ptri_genois3::f_Lp),
    champs_des::Reel(&t_ptri_genois3::f_marge_Amure),
    champs_des::Reel(&t_ptri_genois3::f_marge_Drisse),
    champs_des::Reel(&t_ptri_genois3::f_Amure_BasHaubans),
    champs_des::Reel(&t_ptri_genois3::f_longueur_corne),
    champs_des::Angle(&t_ptri_genois3::f_angle_corne),
    champs_des::Angle(&t_ptri_genois3::f_twist_corne),
    champs_des::Angle(&t_ptri_genois3::f_incidence),
    champs_des::Texte(&t_ptri_genois3::f_RefSupport),
    champs_des::Entier(&t_ptri_genois3::f_ModeCalculCorne),
    champs_des::Reel(&t_ptri_genois3::f_AngleTire, champs_des::kPourCent, genois3_detail::kPourCentTireDefautG3),
    champs_des::Entier(&t_ptri_genois3::f_angleTireMode),
    champs_des::Reel(&t_ptri_genois3::f_CapelageToEmerillon),
};

}  // namespace

// This order is not the stream's: the gaff length comes eleventh here and first there, so neither
// table can stand in for the other.
std::span<const champs_des::Champ<t_ptri_genois3>> t_ptri_genois3::ChampsDES() { return kDesGenois3; }

// ---- t_tri_genois3: construction

t_tri_genois3::t_tri_genois3(std::unique_ptr<t_ptri_genois3> p_ptri_genois3)
    : t_triangulationDe(std::move(p_ptri_genois3)) {
  Init();
}

t_tri_genois3::~t_tri_genois3() = default;

// ---- Parameters

namespace {

// The block's parameters by index.
const t_champIndexe<t_ptri_genois3> kChampsGenois3[] = {
    {t_tri_genois3::kAmure_RailAvant, &t_ptri_genois3::f_Amure_RailAvant},
    {t_tri_genois3::kAmure_RailArriere, &t_ptri_genois3::f_Amure_RailArriere},
    {t_tri_genois3::kEmerillonDrisse_RailAvant, &t_ptri_genois3::f_EmerillonDrisse_RailAvant},
    {t_tri_genois3::kEmerillonDrisse_RailArriere, &t_ptri_genois3::f_EmerillonDrisse_RailArriere},
    {t_tri_genois3::kLongueur_etais, &t_ptri_genois3::f_longueur_etais},
    {t_tri_genois3::kLp, &t_ptri_genois3::f_Lp},
    {t_tri_genois3::kHauteur_ecoute, &t_ptri_genois3::f_hauteur_ecoute},
    {t_tri_genois3::kMarge_amure, &t_ptri_genois3::f_marge_Amure},
    {t_tri_genois3::kMarge_drisse, &t_ptri_genois3::f_marge_Drisse},
    {t_tri_genois3::kAmure_BasHaubans, &t_ptri_genois3::f_Amure_BasHaubans},
    {t_tri_genois3::kLongueur_corne, &t_ptri_genois3::f_longueur_corne},
    {t_tri_genois3::kAngle_corne, &t_ptri_genois3::f_angle_corne},
    {t_tri_genois3::kTwist_corne, &t_ptri_genois3::f_twist_corne},
    {t_tri_genois3::kIncidence, &t_ptri_genois3::f_incidence},
    {t_tri_genois3::kAngleTire, &t_ptri_genois3::f_AngleTire},
    {t_tri_genois3::kCapelageToEmerillon, &t_ptri_genois3::f_CapelageToEmerillon}};

}  // namespace

std::span<const t_champIndexe<t_ptri_genois3>> t_tri_genois3::Champs() { return kChampsGenois3; }

int32_t t_tri_genois3::GetIntByIndex(int32_t p_index) const {
  return p_index == kAngleTireMode ? pTriGenois3().f_angleTireMode : 0;
}

void t_tri_genois3::SetIntByIndex(int32_t p_index, int32_t p_value) {
  // An index other than kAngleTireMode stores nothing, but the geometry is invalidated all the
  // same.
  if (p_index == kAngleTireMode) pTriGenois3().f_angleTireMode = p_value;
  invalider3D();
}

// ---- Element operations

void t_tri_genois3::ReInitFromParams(bool p_updateMatiereRecurse) {
  f_angleBo = pTriGenois3().f_incidence;
  f_positionnementGlobal = !pTriGenois3().f_RefSupport.empty();
  t_triangulation::ReInitFromParams(p_updateMatiereRecurse);
}

void t_tri_genois3::MettreLongueursAEchelle(float p_facteur) {
  // The angles and the sheeting fraction f_AngleTire are left out because a scaled figure keeps
  // its shape: twice the stay with the same 0.4 gives a sheeting point twice as high. A length
  // added to the block must join this list, or scaling would distort the triangle.
  t_ptri_genois3& p = pTriGenois3();
  for (float* longueur :
       {&p.f_longueur_corne, &p.f_Amure_RailAvant, &p.f_Amure_RailArriere,
        &p.f_EmerillonDrisse_RailAvant, &p.f_EmerillonDrisse_RailArriere, &p.f_longueur_etais,
        &p.f_marge_Amure, &p.f_marge_Drisse, &p.f_CapelageToEmerillon, &p.f_hauteur_ecoute, &p.f_Lp,
        &p.f_Amure_BasHaubans})
    *longueur *= p_facteur;
}

// ---- The computation

void t_tri_genois3::calculer_triangulation() {
  if (f_calcul_ok) return;
  t_ptri_genois3& p = pTriGenois3();
  auto [tack, head, clew, peak] = kTriSecours;
  // The anchorages handed over at the end come from these three points, so they are reset before
  // any test; refused input then cannot pass on those of an earlier computation.
  f_AncEtai = {0, 0};
  f_EmerillonDrisse = {0, 0};
  f_posClewSurRail = {0, 0};
  t_vect2 T{}, H{}, C{};
  bool ok = true;
  try {
    const double L = p.f_longueur_etais;
    const double a = p.f_Amure_RailAvant;
    const double b = p.f_EmerillonDrisse_RailAvant;
    const double c = p.f_EmerillonDrisse_RailArriere;

    // Stay triangle (anchorage, swivel, front track end) by Heron's rule.
    const double s = (L + a + b) / 2;
    // A stay of 13, a front track end 14 from the anchorage and 15 from the swivel give s = 21 and
    // q = 7056. A negative q means that the three lengths cannot close a triangle; zero, a flat
    // one, is accepted.
    const double q = s * (s - L) * (s - a) * (s - b);
    ok = !(q < 0);
    double h = 0, g = 0;
    if (ok) {
      // Twice the area over the base: with q = 7056 the area is 84 and h = 168 / 14 = 12. Then g =
      // 169 - 144 = 25, the square of the swivel's distance along the deck.
      h = 2 * std::sqrt(q) / a;  // the swivel's height above the deck line
      g = L * L - h * h;
      ok = !(g < 0);
    }
    t_vect2 u{}, n{}, lpDebut{}, lpFin{};
    double q2 = 0;
    if (ok) {
      f_AncEtai = {0, 0};
      // The root of g has lost its side, and the minus sign chooses aft. The 13-14-15 triangle
      // puts the swivel at (-5, 12).
      f_EmerillonDrisse = {float(-std::sqrt(g)), float(h)};                 // aft of the anchorage
      u = genplan::Unitaire(genplan::Moins(f_EmerillonDrisse, f_AncEtai));  // up the stay
      n = genplan::Plus90(u);                                               // aft of the stay
      // The margins move the corners toward each other along the stay, so the luff is the stay
      // length less both margins.
      T = genplan::PlusK(f_AncEtai, u, p.f_marge_Amure);
      H = genplan::PlusK(f_EmerillonDrisse, u, -p.f_marge_Drisse);
      // The LP line runs parallel to the stay at distance f_Lp aft of it, which puts the clew at
      // that distance from the luff wherever it lands on the line.
      lpDebut = genplan::PlusK(f_AncEtai, n, p.f_Lp);
      lpFin = genplan::PlusK(f_EmerillonDrisse, n, p.f_Lp);
      f_rail_avant = {float(-a), 0};
      // Track triangle (swivel, front end, aft end); both ends measured from the anchorage.
      const double l = double(p.f_Amure_RailArriere) - a;
      // b, c and l are the sides between the swivel and the two track ends. With b = 15, an aft
      // end 18 from the anchorage gives l = 4, and c = 17.69 gives an area of 24.
      const double s2 = (b + c + l) / 2;
      q2 = s2 * (s2 - b) * (s2 - c) * (s2 - l);
      ok = !(q2 < 0);
    }
    double h2 = 0, g2 = 0;
    if (ok) {
      // h2 is the aft end's distance from the line swivel to front end, and the root of g2 is how
      // far down that line its foot lies. For the sides 15, 17.69 and 4 they are 3.2 and 17.4.
      h2 = 2 * std::sqrt(q2) / b;
      g2 = c * c - h2 * h2;
      ok = !(g2 < 0);
    }
    if (ok) {
      const t_vect2 v = genplan::Unitaire(genplan::Moins(f_rail_avant, f_EmerillonDrisse));
      // Down the line from the swivel by the root of g2, then square to it by h2 on the aft side.
      // From (-5, 12), 17.4 along (-0.6, -0.8) and 3.2 along (-0.8, 0.6) lead to (-18, 0). The aft
      // end is thus free to stand above or below the deck line when the track slopes.
      f_rail_arriere = genplan::PlusK(genplan::PlusK(f_EmerillonDrisse, v, float(std::sqrt(g2))),
                                      genplan::Moins90(v), float(h2));
      const float longueurRail = genplan::Norme(genplan::Moins(f_rail_arriere, f_rail_avant));
      // A track shrunk to a point has no direction of its own, so the line from the stay anchorage
      // to it stands in. Without this the clew line and the car would have nothing to run along.
      t_vect2 w = genplan::Unitaire(genplan::Moins(f_rail_arriere, f_rail_avant));
      if (longueurRail < genplan::kLongueurRailNulle)
        w = genplan::Unitaire(genplan::Moins(f_rail_arriere, f_AncEtai));

      // The clew: on the line parallel to the track at the clew height, where it meets
      // the LP line. Parallel lines leave it nowhere: invalid input.
      const t_vect2 pointLigneEcoute =
          genplan::PlusK(f_rail_avant, genplan::Moins90(w), p.f_hauteur_ecoute);
      int32_t code = 0;
      float tD = 0, tAB = 0;
      if (genplan::DirectionsParalleles(u, w)) {
        ok = false;
      } else {
        // With the stay of 13 and swivel at (-5, 12), an LP of 13 starts the LP line at (-12, -5).
        // A level track and a clew height of 1 then put the clew at (-14.5, 1).
        intersection_droite_segment_2d(pointLigneEcoute, lpDebut, lpFin, w, C, code, tD, tAB);
        ok = code != 3;
      }

      // Mode 0 takes the fraction over the whole stay from its anchorage, other modes over the
      // luff between tack and head. A stay of 13 with margins 0.5 and 1 and a fraction of 0.4
      // gives 5.2 in mode 0 and 0.5 + 11.5 * 0.4 = 5.1 otherwise.
      const float fractionEtai =
          p.f_angleTireMode == 0
              ? float(L * p.f_AngleTire)
              : float(p.f_marge_Amure + (L - p.f_marge_Amure - p.f_marge_Drisse) * p.f_AngleTire);
      f_clewDirSurLuff = genplan::PlusK(f_AncEtai, u, fractionEtai);

      // The sheet, from the sheeting point through the clew, meets the track at the car.
      t_vect2 car{};
      // A sheet that does not meet the track line leaves the car at the origin set at the start.
      if (intersection_droites_vect_2d(f_clewDirSurLuff, genplan::Moins(C, f_clewDirSurLuff),
                                       f_rail_avant, w, car))
        f_posClewSurRail = car;
      // The car's place as a fraction of the track, 0 at the front end and 1 at the aft end. A
      // sheet from (-2, 4.8) through a clew at (-14.5, 1) reaches a level track at x = -17.79; on
      // a track from -14 to -18 that is 0.95. The value is not clamped, so a car beyond an end
      // gives less than 0 or more than 1.
      f_PosEcouteSurRail =
          longueurRail < genplan::kLongueurRailNulle
              ? 0
              : genplan::Scalaire(w, genplan::Moins(f_posClewSurRail, f_rail_avant)) / longueurRail;

      // Input that passes the tests above can still leave a point without value.
      if (!genplan::EstFini(T) || !genplan::EstFini(C) || !genplan::EstFini(H) ||
          !genplan::EstFini(f_rail_arriere) || !genplan::EstFini(f_clewDirSurLuff) ||
          !genplan::EstFini(f_posClewSurRail) || !std::isfinite(f_PosEcouteSurRail))
        ok = false;
    }
    if (ok) {
      tack = genplan::En3d(T);
      clew = genplan::En3d(C);
      head = genplan::En3d(H);
      // Older files measured the gaff angle the other way: restate it once.
      ReprendreCorneAncienne(tack, head, clew);
      // The mode is read from the block only here, after an older angle has been restated, so that
      // angle and convention agree.
      peak = CorneDuBloc(tack, head, clew, p.f_ModeCalculCorne);
    }
  } catch (...) {
    ok = false;
  }
  SetTriangle(tack, head, peak, clew);
  SetAncragesTri(genplan::En3d(f_AncEtai), genplan::En3d(f_EmerillonDrisse), peak,
                 genplan::En3d(f_posClewSurRail));
  // The result replaces ok, so the leech angles below are computed only for a triangle that the
  // conclusion also accepted.
  ok = ConclureCalcul(ok, kTriSecours, kAncragesSecours,
                      genois3_detail::kMessageGenois3);
  f_cadenes = {-p.f_Amure_BasHaubans, 0};

  if (ok) {
    // Each angle compares the leech with the line from a track end to the clew, in degrees. Zero
    // means that the leech carries straight on from that line.
    const t_vect2 chute = genplan::Moins(H, C);
    f_AnglChRar = float(angle_signe_vecteurs_2d(chute, genplan::Moins(C, f_rail_arriere)) *
                        genois3_detail::kDegresGenois3);
    f_AnglChRav = float(angle_signe_vecteurs_2d(chute, genplan::Moins(C, f_rail_avant)) *
                        genois3_detail::kDegresGenois3);
  } else {
    // After a failure the points may be half computed. Only those without a finite value go back
    // to the origin, so the wire figure can still be built from them.
    for (t_vect2* point : {&f_rail_avant, &f_rail_arriere, &f_EmerillonDrisse, &f_AncEtai,
                           &f_cadenes, &f_posClewSurRail, &f_clewDirSurLuff})
      genplan::OrigineSiNonFini(*point);
    if (!std::isfinite(f_PosEcouteSurRail)) f_PosEcouteSurRail = 0;
  }
}

// ---- Placement on a support

bool t_tri_genois3::PositionnerSurSupport() {
  const t_ptri_genois3& p = pTriGenois3();
  f_positionnementGlobal = !p.f_RefSupport.empty();
  if (!f_positionnementGlobal) return false;
  // The alignment below reads the stay anchorage and the swivel straight from the members, so they
  // must be current. The call returns at once when they are.
  calculer_triangulation();
  t_mat44 repereSupport;
  t_SupportTriangu* support = SupportDePlacement(repereSupport);
  if (support == nullptr) return false;

  // The hounds, R up the stay from its anchorage, go onto the support's front mast line.
  const double R = double(p.f_longueur_etais) + p.f_CapelageToEmerillon;
  // R reaches past the swivel to the hounds: a stay of 13 and 0.5 above the swivel give 13.5. The
  // angle found turns the stay about its anchorage until that point meets the mast line.
  const float alpha = AngleVersLigneAvant(*support, f_AncEtai,
                                          genplan::Moins(f_EmerillonDrisse, f_AncEtai), R);

  t_mat44 position = repereSupport;
  // The support's own frame serves when there is no scene; within one, it is replaced by the
  // change of frame between the support and the scene.
  if (f_scene != nullptr) f_scene->trouve_chgt_repere_elem(support, f_scene->f_position, position);
  SetPosition(position);
  SetPosition(Produit44(f_position, RotationAutourAxe({0, 0, 1}, alpha)));
  const t_vect3 amure = Amure();
  const t_vect3 drisse = Drisse();
  // The foot angle turns the sail about its luff, after the stay has been tilted. A direction is
  // enough for the axis, because the stay anchorage is the origin and tack and head both lie on
  // the stay through it.
  SetPosition(Produit44(f_position, RotationAutourAxe({drisse[0] - amure[0], drisse[1] - amure[1],
                                                       drisse[2] - amure[2]},
                                                      f_angleBo)));
  return true;
}

// ---- Wire figure

void t_tri_genois3::ConstruireMaillage() {
  ViderMaillage();
  const t_ptri_genois3& p = pTriGenois3();
  f_positionnementGlobal = !p.f_RefSupport.empty();
  const t_triangle tri = GetTriangle();
  const float L = p.f_longueur_etais;

  std::vector<t_vect3> places;
  // Each point is stored as placed and also becomes a node, so an index into places and a node
  // number mean the same point.
  auto noeud = [&](const t_vect3& local) {
    t_vect3 place = local;
    if (f_positionnementGlobal) TransformerPoint44(f_position, local, place);
    places.push_back(place);
    return Allouer_Noeud(place);
  };
  auto noeud2d = [&](const t_vect2& local) { return noeud(genplan::En3d(local)); };

  const t_vect2 emerillon = EmerillonDrisse();
  const t_vect2 ancrage = AncEtai();
  const t_vect2 arriere = rail_arriere();
  const t_vect2 avant = rail_avant();
  const t_vect2 ecoute = genplan::En2d(tri.ecoute);
  // A third of the distance from the clew to the nearer track end. Both marks drawn from the track
  // ends toward the clew get this length, so neither can reach it. A clew at (-14.5, 1) over a
  // track from -14 to -18 gives 1.12 / 3 = 0.37.
  const float d = std::min(genplan::Norme(genplan::Moins(ecoute, arriere)),
                           genplan::Norme(genplan::Moins(ecoute, avant))) /
                  3;

  // The order of these calls is a contract: the lines and the published anchorages below refer to
  // nodes by the numbers at the right. Adding or removing one in the middle shifts every later
  // number.
  noeud(tri.ecoute);                                                                // 0
  noeud(tri.corne);                                                                 // 1
  noeud(tri.drisse);                                                                // 2
  noeud(tri.amure);                                                                 // 3
  noeud2d(emerillon);                                                               // 4
  noeud2d(ancrage);                                                                 // 5
  noeud2d(arriere);                                                                 // 6
  noeud2d(avant);                                                                   // 7
  noeud2d(f_cadenes);                                                               // 8
  noeud2d(genplan::PlusK(f_cadenes, genplan::Moins(emerillon, f_cadenes), 0.05f));  // 9
  noeud2d(f_posClewSurRail);                                                        // 10
  noeud2d(f_clewDirSurLuff);                                                        // 11
  noeud2d(
      genplan::PlusK(arriere, genplan::UnitaireOuNul(genplan::Moins(ecoute, arriere)), d));  // 12
  noeud2d(genplan::PlusK(avant, genplan::UnitaireOuNul(genplan::Moins(ecoute, avant)), d));  // 13
  noeud2d(genplan::PlusK(ancrage, {1, 0}, -L / 10));                                         // 14
  for (const auto& ligne :
       {std::vector<int32_t>{2, 4}, {3, 5}, {6, 7}, {10, 0}, {6, 12}, {7, 13}, {5, 14}})
    Allouer_maille(ligne);

  // The hounds up the stay, and a short bar across the stay at the swivel.
  const t_vect2 u = genplan::UnitaireOuNul(genplan::Moins(emerillon, ancrage));
  const t_vect2 n = genplan::Plus90(u);
  // The same distance up the stay as the point that placement brings onto the mast line.
  noeud2d(genplan::PlusK(emerillon, u, p.f_CapelageToEmerillon));  // 15
  Allouer_maille({4, 15});
  noeud2d(genplan::PlusK(emerillon, n, L / 100));   // 16
  noeud2d(genplan::PlusK(emerillon, n, -L / 100));  // 17
  Allouer_maille({16, 17});

  const t_vect2 versCadenes = genplan::Moins(f_cadenes, ancrage);
  if (genplan::Scalaire(versCadenes, versCadenes) > genois3_detail::kCadenesSurAncrageG3) {
    t_vect2 tiret = genplan::PlusK({0, 0}, genplan::Moins(emerillon, f_cadenes),
                                   genois3_detail::kPremierTiretG3);
    const t_vect2 espace = genplan::PlusK({0, 0}, genplan::Moins(emerillon, f_cadenes),
                                          genois3_detail::kEspaceTiretG3);
    t_vect2 point = f_cadenes;
    int32_t precedent = noeud2d(point);
    // The gaps keep their length while the dashes shrink, so the line fades out well before the
    // swivel. The nine dashes add up to 0.16 of the distance and the eight gaps between them to
    // 0.08, so the last dash ends about 24 % of the way.
    for (int32_t i = 0; i < genois3_detail::kNbTiretsG3; ++i) {
      point = genplan::PlusK(point, tiret, 1);
      const int32_t fin = noeud2d(point);
      Allouer_maille({precedent, fin});
      point = genplan::PlusK(point, espace, 1);
      precedent = noeud2d(point);
      tiret = genplan::PlusK({0, 0}, tiret, genois3_detail::kReductionTiretG3);
    }
  }

  ViderAncragesInduits();
  if (f_trianguValide) {
    const struct {
      const char* nom;
      int32_t noeud;
    } publies[] = {{"Clew", 0},           {"Tack", 3},    {"HeadFwd", 2},  {"HeadAft", 1},
                   {"HeadAnc", 4},        {"TackAnc", 5}, {"TrackFwd", 7}, {"TrackAft", 6},
                   {"TrackTraveler", 10}, {"Hound", 15}};
    // The places already carry the element's matrix when the sail stands on a support, so the
    // identity is passed to avoid applying it twice.
    for (const auto& a : publies)
      AjouterAncrageInduit(a.nom, places[size_t(a.noeud)], mat44_identite);
  }
  // Set for an invalid triangle too: its figure is drawn, and only the anchorages are held back.
  f_maillage_Ok = true;
}
