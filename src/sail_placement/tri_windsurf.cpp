// The windsurf sail geometry: its parameter block (record, DES description) and the
// element (corners from the mast chord and the clew, wire figure).

#include "sail_placement/tri_windsurf.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/string_list.h"
#include "sail_placement/champs_indexes.h"
#include "sail_placement/champs_des.h"
#include "sail_placement/champs_flux.h"
#include "sail_placement/des_description.h"

namespace {

// The windsurf kind shows the mainsail's text.
constexpr const char* kWindsurfMessage = "Mainsail(3) geometry calculation error; invalid input.";

// Degrees in one radian. Dividing by it turns the constructor's -16 into about -0.279 rad and its
// 20 into about 0.349 rad; the block keeps its angles in radians.
constexpr double kWindsurfDegres = 180.0 / std::numbers::pi;

// p + k·(q − p).
t_vect3 windsurfVers(const t_vect3& p, const t_vect3& q, float k) {
  // k = 0 gives p and k = 1 gives q. With the default block, the point 0.1 of the way from the
  // clew (-1.75, 1.5, 0) to the tack (0, 0, 0) is (-1.575, 1.35, 0).
  return {p[0] + k * (q[0] - p[0]), p[1] + k * (q[1] - p[1]), p[2] + k * (q[2] - p[2])};
}

}  // namespace

// ---- t_ptri_windsurf

t_ptri_windsurf::t_ptri_windsurf()
    : f_angle_corne(float(-16 / kWindsurfDegres)), f_twist_corne(float(20 / kWindsurfDegres)) {
  nom = "NewWindsurfGeometry";
}

namespace {

// The stream record, field by field in its order.
const champs_flux::Membre<t_ptri_windsurf> kFluxWindsurf[] = {
    &t_ptri_windsurf::f_longueur_corne, &t_ptri_windsurf::f_angle_corne,
    &t_ptri_windsurf::f_twist_corne, &t_ptri_windsurf::f_MastChordLength,
    &t_ptri_windsurf::f_ClewToMastChord, &t_ptri_windsurf::f_ClewHeightOnMastChord,
    &t_ptri_windsurf::f_incidence, &t_ptri_windsurf::f_ModeCalculCorne,
};

}  // namespace

t_ptri_windsurf::t_ptri_windsurf(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pEltChamps(p_stream, p_version, p_reelType) {
  // Reading happens in the body because the members' default initialisers run after the base
  // constructor and would overwrite anything read there. f_angle_corne and f_twist_corne have no
  // initialiser, so their values come from the stream alone.
  LireChamps(p_stream, p_reelType);
}

// The order of kFluxWindsurf is the record layout: moving an entry would make existing records
// load their values into the wrong fields.
std::span<const champs_flux::Membre<t_ptri_windsurf>> t_ptri_windsurf::ChampsFlux() { return kFluxWindsurf; }

namespace {

// The description line, field by field in its order.
const champs_des::Champ<t_ptri_windsurf> kDesWindsurf[] = {
    champs_des::Reel(&t_ptri_windsurf::f_longueur_corne, champs_des::kNomme),
    champs_des::Angle(&t_ptri_windsurf::f_angle_corne, champs_des::kNomme),
    champs_des::Angle(&t_ptri_windsurf::f_twist_corne, champs_des::kNomme),
    champs_des::Reel(&t_ptri_windsurf::f_MastChordLength, champs_des::kNomme),
    champs_des::Reel(&t_ptri_windsurf::f_ClewToMastChord, champs_des::kNomme),
    champs_des::Reel(&t_ptri_windsurf::f_ClewHeightOnMastChord, champs_des::kNomme),
    champs_des::Angle(&t_ptri_windsurf::f_incidence, champs_des::kNomme),
    champs_des::Entier(&t_ptri_windsurf::f_ModeCalculCorne, champs_des::kNomme),
};

}  // namespace

std::span<const champs_des::Champ<t_ptri_windsurf>> t_ptri_windsurf::ChampsDES() { return kDesWindsurf; }

// ---- t_tri_windsurf: construction

t_tri_windsurf::t_tri_windsurf(std::unique_ptr<t_ptri_windsurf> p_bloc) : t_triangulationDe(std::move(p_bloc)) {
  Init();
}

t_tri_windsurf::~t_tri_windsurf() = default;

// ---- Parameters

namespace {

// The block's parameters by index.
const t_champIndexe<t_ptri_windsurf> kChampsWindsurf[] = {
    {1, &t_ptri_windsurf::f_longueur_corne},
    {2, &t_ptri_windsurf::f_angle_corne},
    {3, &t_ptri_windsurf::f_twist_corne},
    {4, &t_ptri_windsurf::f_MastChordLength},
    {5, &t_ptri_windsurf::f_ClewToMastChord},
    {6, &t_ptri_windsurf::f_ClewHeightOnMastChord},
    {7, &t_ptri_windsurf::f_incidence}};

}  // namespace

// f_ModeCalculCorne has no index here, although both the stream and the description carry it: it
// says how the angles are measured and is not a dimension of the sail.
std::span<const t_champIndexe<t_ptri_windsurf>> t_tri_windsurf::Champs() { return kChampsWindsurf; }

// ---- Element operations

bool t_tri_windsurf::PositionnerSurSupport() {
  // The base ReInitFromParams calls initPosition right after this returns false. The flag must
  // already be cleared by then, so that the scene's frame is left out and the block's own angles
  // and position place the sail.
  f_positionnementGlobal = false;
  return false;
}

void t_tri_windsurf::ReInitFromParams(bool p_updateMatiereRecurse) {
  // Cleared before the base call because initPosition, reached from there, turns the sail about
  // its luff by f_angleBo. CompleterInit may have put f_incidence in it.
  f_angleBo = 0;
  t_triangulation::ReInitFromParams(p_updateMatiereRecurse);
}

// Angles and mode stay as they are, so the sail keeps its shape: a factor of 2 takes the default
// mast chord from 4.55 to 9.1. The corners follow at the next computation, once f_calcul_ok is
// false.
void t_tri_windsurf::MettreLongueursAEchelle(float p_facteur) {
  t_ptri_windsurf& p = pTriWindsurf();
  for (float* longueur : {&p.f_longueur_corne, &p.f_MastChordLength, &p.f_ClewToMastChord,
                          &p.f_ClewHeightOnMastChord})
    *longueur *= p_facteur;
}

// ---- The computation

t_vect3 t_tri_windsurf::PlacerCorne(const t_vect3& p_amure, const t_vect3& p_drisse,
                                    const t_vect3& p_ecoute) {
  return CorneDuBloc(p_amure, p_drisse, p_ecoute, Bloc().f_ModeCalculCorne);
}

void t_tri_windsurf::calculer_triangulation() {
  // A failed computation also sets f_calcul_ok, so bad input is neither recomputed nor reported
  // again until invalider3D clears the flag.
  if (f_calcul_ok) return;
  t_ptri_windsurf& p = pTriWindsurf();
  t_vect3 tack{0, 0, 0};
  t_vect3 head{0, 0, 0};
  t_vect3 clew{0, 0, 0};
  // Until it is placed the peak is the head: a head edge of no length.
  t_vect3 peak{0, 0, 0};
  f_WishPt = {0, 0, 0};
  bool ok = true;
  try {
    tack = {0, 0, 0};
    // The sail lies in the plane z = 0 with aft along negative x. The default block gives the head
    // at (0, 4.55, 0), the clew at (-1.75, 1.5, 0) and the wishbone point at (0, 1.5, 0).
    head = {0, p.f_MastChordLength, 0};
    peak = head;
    clew = {-p.f_ClewToMastChord, p.f_ClewHeightOnMastChord, 0};
    f_WishPt = {0, p.f_ClewHeightOnMastChord, 0};
    // Older files measured the head-edge angle the other way: restate it once.
    ReprendreCorneAncienne(tack, head, clew);
    // Must follow the restatement above, since PlacerCorne reads f_ModeCalculCorne from the block
    // when it is called.
    peak = PlacerCorne(tack, head, clew);
  } catch (...) {
    ok = false;
  }
  // The anchorages are the corners themselves.
  SetTriangle(tack, head, peak, clew);
  SetAncragesTri(tack, head, peak, clew);
  // Comes last because it tests the stored corners, anchorages and f_WishPt. An infinite clew
  // height, for example, empties f_WishPt and brings in the fallback corners, with the head at y =
  // 20.
  ConclureCalcul(ok, kTriSecours, kAncragesSecours, kWindsurfMessage);
}

// ---- Wire figure

bool t_tri_windsurf::ResultatsFinis() const {
  return std::isfinite(f_WishPt[0]) && std::isfinite(f_WishPt[1]) && std::isfinite(f_WishPt[2]);
}

void t_tri_windsurf::ConstruireMaillage() {
  ViderMaillage();
  f_positionnementGlobal = false;
  // GetTriangle computes when the triangle is stale and so refreshes f_WishPt and f_trianguValide
  // too; both are read directly below and must not be read earlier.
  const t_triangle tri = GetTriangle();
  const t_vect3& clew = tri.ecoute;
  const t_vect3& head = tri.drisse;
  const t_vect3& tack = tri.amure;
  const t_vect3& wish = f_WishPt;
  for (const t_vect3& q :
       {clew, head, tack, windsurfVers(clew, tack, 0.1f), windsurfVers(clew, head, 0.1f),
        windsurfVers(head, clew, 0.1f), windsurfVers(head, tack, 0.1f),
        windsurfVers(tack, clew, 0.1f), windsurfVers(tack, head, 0.1f), wish,
        windsurfVers(wish, tack, 0.1f), windsurfVers(wish, clew, 0.1f),
        windsurfVers(wish, head, 0.1f)})
    Allouer_Noeud(q);
  // The indices follow the node order above: 0 clew, 1 head, 2 tack, 3 to 8 their marks, 9 the
  // wishbone point, 10 to 12 its marks. Each line is a short tick covering a tenth of the way to
  // another point. The peak is not drawn.
  for (const auto& ligne : {std::vector<int32_t>{0, 3}, {0, 4}, {1, 5}, {1, 6}, {2, 7}, {2, 8},
                            {9, 10}, {9, 11}, {9, 12}})
    Allouer_maille(ligne);
  ViderAncragesInduits();
  // An invalid result still gets its figure, but the earlier anchorages are gone and none replace
  // them.
  if (f_trianguValide) {
    PublierCoins(tri);
    AjouterAncrageInduit("WishPt", f_WishPt, mat44_identite);
  }
  f_maillage_Ok = true;
}
