// The asymmetric spinnaker geometry: its parameter block (record, DES description) and
// the element (profile-plane construction, corners, wire figure).

#include "sail_placement/tri_asy2.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/dialogs.h"
#include "platform/string_list.h"
#include "sail_placement/asy_ancrages_outils.h"
#include "sail_placement/champs_bloc.h"
#include "sail_placement/genois_espace.h"
#include "sail_placement/des_description.h"

namespace {

// Turns boat measurements into the corners and anchorages of an asymmetric spinnaker, solved as
// triangles in the profile plane with the tack at x = 0. Two tables of member pointers tie the
// work together: the stream record, block copying, index access and scaling draw on them, so their
// order fixes the stream layout and many index numbers. The computation builds a complete figure
// in a local record and copies it to the element only when its points are finite. The wire figure
// is then drawn from those stored points.
constexpr const char* kMessageAsy2 = "Asymmetrical(2) geometry calculation error; invalid input.";
// Corner marks are a twentieth of the foot, never shorter than this.
constexpr float kMarqueAsy2Min = 0.01f;

// The fields in stream order around f_TacksTo: nine before, nineteen after.
constexpr float t_ptri_Asy2::* kReelsAvantTexteAsy2[] = {
    &t_ptri_Asy2::f_MaxHoistToPoleEndOrTackPoint, &t_ptri_Asy2::f_MaxHoistToCabinTop,
    &t_ptri_Asy2::f_MaxHoistToSheetPoint,         &t_ptri_Asy2::f_MeasuredJ,
    &t_ptri_Asy2::f_FrontSideOfMastToTackPoint,   &t_ptri_Asy2::f_ForestayDeckToSheetPoint,
    &t_ptri_Asy2::f_EndProdToSheetPoint,          &t_ptri_Asy2::f_BowPulpitHeight,
    &t_ptri_Asy2::f_PoleHeightAboveStem};

// The first ten entries answer to indices 11 to 20, so 15 gives entry 4,
// f_WaterLineDistToForestayDeck. Moving an entry shifts the stream layout, and within those ten
// the indices too.
constexpr float t_ptri_Asy2::* kReelsApresTexteAsy2[] = {
    &t_ptri_Asy2::f_SpinnakerPoleLength,         &t_ptri_Asy2::f_CenterLineToSheetPoint,
    &t_ptri_Asy2::f_WaterLineDistToTackPoint,    &t_ptri_Asy2::f_WaterLineDistToCabinTop,
    &t_ptri_Asy2::f_WaterLineDistToForestayDeck, &t_ptri_Asy2::f_P4Luff,
    &t_ptri_Asy2::f_P4Foot,                      &t_ptri_Asy2::f_P4Leech,
    &t_ptri_Asy2::f_P4SMG,                       &t_ptri_Asy2::f_P4Area,
    &t_ptri_Asy2::f_marge_Amure,                 &t_ptri_Asy2::f_marge_Ecoute,
    &t_ptri_Asy2::f_marge_Drisse,                &t_ptri_Asy2::f_incidence,
    &t_ptri_Asy2::f_longueur_corne,              &t_ptri_Asy2::f_angle_corne,
    &t_ptri_Asy2::f_twist_corne,                 &t_ptri_Asy2::f_dirEcoute,
    &t_ptri_Asy2::f_twistEcoute};

// Built from the same two tables as the indices, so the orders cannot drift apart. The text is the
// tenth of 29 entries.
const auto kFluxAsy2 = [] {
  std::vector<champs_flux::Membre<t_ptri_Asy2>> m(std::begin(kReelsAvantTexteAsy2),
                                                  std::end(kReelsAvantTexteAsy2));
  m.push_back(&t_ptri_Asy2::f_TacksTo);
  m.insert(m.end(), std::begin(kReelsApresTexteAsy2), std::end(kReelsApresTexteAsy2));
  return m;
}();

// The real field of a published index; none for 10 (a text) and unknown indices.
template <class P>
auto champAsy2(P& p, int32_t p_index) -> decltype(&p.f_P4Area) {
  if (p_index >= 1 && p_index <= 9) return &(p.*kReelsAvantTexteAsy2[p_index - 1]);
  if (p_index >= 11 && p_index <= 20) return &(p.*kReelsApresTexteAsy2[p_index - 11]);
  // These codes do not follow the table: f_incidence is 106 here, yet it precedes
  // f_longueur_corne, 103, in the stream. Hence the explicit mapping.
  switch (p_index) {
    case 100: return &p.f_marge_Amure;
    case 101: return &p.f_marge_Ecoute;
    case 102: return &p.f_marge_Drisse;
    case 103: return &p.f_longueur_corne;
    case 104: return &p.f_angle_corne;
    case 105: return &p.f_twist_corne;
    case 106: return &p.f_incidence;
    case 107: return &p.f_dirEcoute;
    case 108: return &p.f_twistEcoute;
    default: return nullptr;
  }
}

}  // namespace

// ---- t_ptri_Asy2

t_ptri_Asy2::t_ptri_Asy2() { nom = "NewAsyGeometry"; }

t_ptri_Asy2::t_ptri_Asy2(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pEltChamps(p_stream, p_version, p_reelType) {
  // Read here and not in the base constructor: the fields' default values are applied after the
  // base is built and would overwrite anything read earlier.
  LireChamps(p_stream, p_reelType);
}

std::span<const champs_flux::Membre<t_ptri_Asy2>> t_ptri_Asy2::ChampsFlux() { return kFluxAsy2; }

// Copies the 28 reals and the text, but leaves inherited data such as nom alone. A field kept
// outside the two tables needs its own line here.
void t_ptri_Asy2::TransfererFrom(const t_ptri_Asy2& p_source) {
  for (auto reel : kReelsAvantTexteAsy2) this->*reel = p_source.*reel;
  for (auto reel : kReelsApresTexteAsy2) this->*reel = p_source.*reel;
  f_TacksTo = p_source.f_TacksTo;
}

namespace {

// The description line, field by field in its order.
const champs_des::Champ<t_ptri_Asy2> kDesAsy2[] = {
    champs_des::Reel(&t_ptri_Asy2::f_MaxHoistToPoleEndOrTackPoint),
    champs_des::Reel(&t_ptri_Asy2::f_MaxHoistToCabinTop),
    champs_des::Reel(&t_ptri_Asy2::f_MaxHoistToSheetPoint),
    champs_des::Reel(&t_ptri_Asy2::f_MeasuredJ),
    champs_des::Reel(&t_ptri_Asy2::f_FrontSideOfMastToTackPoint),
    champs_des::Reel(&t_ptri_Asy2::f_ForestayDeckToSheetPoint),
    champs_des::Reel(&t_ptri_Asy2::f_EndProdToSheetPoint),
    champs_des::Reel(&t_ptri_Asy2::f_BowPulpitHeight),
    champs_des::Reel(&t_ptri_Asy2::f_PoleHeightAboveStem),
    champs_des::Texte(&t_ptri_Asy2::f_TacksTo, champs_des::kSansVirgule),
    champs_des::Reel(&t_ptri_Asy2::f_SpinnakerPoleLength),
    champs_des::Reel(&t_ptri_Asy2::f_marge_Amure),
    champs_des::Reel(&t_ptri_Asy2::f_marge_Ecoute),
    champs_des::Reel(&t_ptri_Asy2::f_marge_Drisse),
    champs_des::Reel(&t_ptri_Asy2::f_longueur_corne),
    champs_des::Angle(&t_ptri_Asy2::f_angle_corne),
    champs_des::Angle(&t_ptri_Asy2::f_twist_corne),
    champs_des::Angle(&t_ptri_Asy2::f_incidence),
    champs_des::Reel(&t_ptri_Asy2::f_dirEcoute),
    champs_des::Angle(&t_ptri_Asy2::f_twistEcoute),
    champs_des::Reel(&t_ptri_Asy2::f_CenterLineToSheetPoint),
    champs_des::Reel(&t_ptri_Asy2::f_WaterLineDistToTackPoint),
    champs_des::Reel(&t_ptri_Asy2::f_WaterLineDistToCabinTop),
    champs_des::Reel(&t_ptri_Asy2::f_WaterLineDistToForestayDeck),
    champs_des::Reel(&t_ptri_Asy2::f_P4Luff),
    champs_des::Reel(&t_ptri_Asy2::f_P4Foot),
    champs_des::Reel(&t_ptri_Asy2::f_P4Leech),
    champs_des::Reel(&t_ptri_Asy2::f_P4SMG),
    champs_des::Reel(&t_ptri_Asy2::f_P4Area),
};

}  // namespace

// This order differs from the stream's: the margins come right after the pole length, the
// waterline distances after f_twistEcoute. A new field must be added to both.
std::span<const champs_des::Champ<t_ptri_Asy2>> t_ptri_Asy2::ChampsDES() { return kDesAsy2; }

// ---- t_tri_Asy2: construction

t_tri_Asy2::t_tri_Asy2(std::unique_ptr<t_ptri_Asy2> p_bloc) : t_triangulationDe(std::move(p_bloc)) {
  Init();
}

t_tri_Asy2::~t_tri_Asy2() = default;

// ---- Parameters

float t_tri_Asy2::GetByIndex(int32_t p_index) const { return ValeurChamp(champAsy2(pTriAsy2(), p_index)); }

void t_tri_Asy2::SetByIndex(int32_t p_index, float p_value) {
  StockerChamp(champAsy2(pTriAsy2(), p_index), p_value);
}

std::string t_tri_Asy2::GetTexteByIndex(int32_t p_index) const {
  return p_index == 10 ? pTriAsy2().f_TacksTo : std::string();
}

void t_tri_Asy2::SetTexteByIndex(int32_t p_index, const std::string& p_value) {
  if (p_index == 10) pTriAsy2().f_TacksTo = p_value;
  // Runs for any index, so a call with an index other than 10 stores nothing yet still invalidates
  // the geometry.
  invalider3D();
}

// ---- Element operations

bool t_tri_Asy2::PositionnerSurSupport() {
  f_positionnementGlobal = false;
  return false;
}

void t_tri_Asy2::ReInitFromParams(bool p_updateMatiereRecurse) {
  // Zeroed before the base class rebuilds from the parameters, so that the f_incidence loaded by
  // CompleterInit is not carried into the placement.
  f_angleBo = 0;
  f_positionnementGlobal = false;
  t_triangulation::ReInitFromParams(p_updateMatiereRecurse);
}

void t_tri_Asy2::MettreLongueursAEchelle(float p_facteur) {
  t_ptri_Asy2& p = pTriAsy2();
  // The nine leading fields are all lengths, so the whole table is scaled. The second table also
  // holds angles and f_dirEcoute, which must not change, so its lengths are picked by name.
  for (auto longueur : kReelsAvantTexteAsy2) p.*longueur *= p_facteur;
  for (float* longueur : {&p.f_SpinnakerPoleLength, &p.f_CenterLineToSheetPoint,
                          &p.f_WaterLineDistToTackPoint, &p.f_WaterLineDistToCabinTop,
                          &p.f_WaterLineDistToForestayDeck, &p.f_marge_Amure, &p.f_marge_Ecoute,
                          &p.f_marge_Drisse, &p.f_longueur_corne})
    *longueur *= p_facteur;
}

void t_tri_Asy2::GetRefInterneElementDependants(TStringList& p_liste_refsInternes,
                                                bool /*p_recurse*/, bool p_onlyIfVisible) {
  if (p_onlyIfVisible && !f_aDessiner) return;
  p_liste_refsInternes.Add("");
}

// ---- The computation

namespace {

// Working copy of one computation. The anc points are the anchorages, the matching names without
// anc the sail corners. A failure halfway leaves the element's own points untouched.
struct FigureAsy2 {
  t_vect2 ancForestayDeck, pulpit1, pulpit2, pulpit3, faceAvantMat;
  t_vect3 ancAmure, ancDrisse, ancEcoute;
  t_vect3 amure, drisse, ecoute, corne;
};

// The point whose distances from A and B (|AB| = base) are s1 and s2, on the side of
// AB that p_cote points to.
t_vect2 sommetParCotesAsy2(const t_vect2& A, const t_vect2& u, const t_vect2& p_cote, float base,
                           float s1, float s2) {
  // u must be the unit vector from A towards B and p_cote a unit vector at right angles to it.
  // With base 5, s1 3 and s2 4, pied is 1.8 and h 2.4: the point lies 1.8 along AB and 2.4 to the
  // side.
  float h = 0, pied = 0, reste = 0;
  hauteur_et_pied_triangle(h, pied, reste, base, s1, s2);
  return asy_outils::plus2(asy_outils::plus2(A, u, pied), p_cote, h);
}

// Covers all twelve points of the record; a point added there must be added here, or a NaN in it
// would go unnoticed.
bool figureAsy2Finie(const FigureAsy2& f) {
  for (const t_vect2* v : {&f.ancForestayDeck, &f.pulpit1, &f.pulpit2, &f.pulpit3, &f.faceAvantMat})
    if (!asy_outils::fini2(*v)) return false;
  for (const t_vect3* v : {&f.ancAmure, &f.ancDrisse, &f.ancEcoute, &f.amure, &f.drisse, &f.ecoute,
                           &f.corne})
    if (!genesp::EstFini(*v)) return false;
  return true;
}

FigureAsy2 construireFigureAsy2(const t_ptri_Asy2& p) {
  FigureAsy2 f{};
  const t_vect2 T{0, p.f_WaterLineDistToTackPoint};
  const float delta = p.f_WaterLineDistToCabinTop - p.f_WaterLineDistToTackPoint;
  // The mast distance is measured on the slope, so Pythagoras gives its horizontal part: with the
  // defaults, sqrt(20.25 - 0.16), about 4.48. A height difference larger than the distance gives
  // NaN.
  const float l = std::sqrt(p.f_FrontSideOfMastToTackPoint * p.f_FrontSideOfMastToTackPoint -
                            delta * delta);
  const t_vect2 F{-l, p.f_WaterLineDistToCabinTop};
  f.faceAvantMat = F;

  // The head: |TH| and |FH| are the two hoists, on the upper side of the tack-to-mast line.
  const t_vect2 t = asy_outils::unitaire2(asy_outils::moins2(F, T));
  // t points aft, towards negative x, which makes {t[1], -t[0]} point upwards. The default hoists
  // of 10.7 and 9.2 put H near (-4.73, 10.60).
  const t_vect2 H = sommetParCotesAsy2(T, t, {t[1], -t[0]}, p.f_FrontSideOfMastToTackPoint,
                                       p.f_MaxHoistToPoleEndOrTackPoint, p.f_MaxHoistToCabinTop);

  // The sheet point, its two distances brought into the profile plane.
  const t_vect2 u = asy_outils::unitaire2(asy_outils::moins2(H, T));
  const float L = distance_2d(H, T);
  const float c2 = p.f_CenterLineToSheetPoint * p.f_CenterLineToSheetPoint;
  // Both distances run to a point off the centreline, so the sideways part is removed first: 9.7
  // becomes sqrt(94.09 - 1.44), about 9.63, and 8 becomes about 7.91.
  const float N = std::sqrt(p.f_MaxHoistToSheetPoint * p.f_MaxHoistToSheetPoint - c2);
  const float R = std::sqrt(p.f_EndProdToSheetPoint * p.f_EndProdToSheetPoint - c2);
  // R is measured from the tack and N from the head, hence their order. With u pointing up,
  // {-u[1], u[0]} points aft of the luff.
  const t_vect2 S = sommetParCotesAsy2(T, u, {-u[1], u[0]}, L, R, N);
  f.ancEcoute = asy_outils::en3d(S, p.f_CenterLineToSheetPoint);

  f.ancForestayDeck = {F[0] + p.f_MeasuredJ, p.f_WaterLineDistToForestayDeck};
  const float c = std::cos(angle_signe_vecteurs_2d(u, {0, 1}));
  f.pulpit1 = asy_outils::plus2(f.ancForestayDeck, u, c * p.f_BowPulpitHeight);
  // The rail runs aft by 0.8 of the height and the rear post lands 0.2 further aft at deck level:
  // 0.48 and 0.12 for a height of 0.6.
  f.pulpit2 = {f.pulpit1[0] - 0.8f * p.f_BowPulpitHeight, f.pulpit1[1]};
  f.pulpit3 = {f.pulpit2[0] - 0.2f * p.f_BowPulpitHeight, f.ancForestayDeck[1]};

  f.ancAmure = asy_outils::en3d(T);
  f.ancDrisse = asy_outils::en3d(H);
  const t_vect3 v = asy_outils::unitaire(genesp::Moins(f.ancDrisse, f.ancAmure));
  // The margins shorten the luff at both ends: 10.7 between anchorages leaves 10.7 - 0.2 - 0.1 =
  // 10.4 of sail.
  f.amure = genesp::PlusK(f.ancAmure, v, p.f_marge_Amure);
  f.drisse = genesp::PlusK(f.ancDrisse, v, -p.f_marge_Drisse);
  const t_vect3 v2 = asy_outils::unitaire(genesp::Moins(f.drisse, f.amure));
  // Order matters here: the clew needs the shifted tack and head, and the head edge below needs
  // the finished clew.
  f.ecoute = PointParAnglesDansTriangle3dRef(f.amure, f.drisse, f.ancEcoute, /*withMidpoint=*/false,
                                             p.f_twistEcoute, p.f_marge_Ecoute, p.f_dirEcoute, v2,
                                             f.drisse, f.amure);
  f.corne = PointParAnglesDansTriangle3d(f.amure, f.drisse, f.ecoute, p.f_longueur_corne,
                                         p.f_angle_corne, p.f_twist_corne, 1);
  return f;
}

}  // namespace

void t_tri_Asy2::calculer_triangulation() {
  if (f_calcul_ok) return;
  // Measurements that form no triangle give square roots of negative numbers: the
  // geometry is then invalid and keeps its previous points.
  const t_triangle triAvant = f_tri;
  const t_triangle ancragesAvant = f_ancragesTri;
  bool ok = true;
  try {
    const FigureAsy2 f = construireFigureAsy2(pTriAsy2());
    // The steps do not check their own square roots; this one test catches a NaN wherever it
    // arose, before anything is stored.
    if (figureAsy2Finie(f)) {
      f_AncForestayDeck = f.ancForestayDeck;
      f_PulpitCorner1 = f.pulpit1;
      f_PulpitCorner2 = f.pulpit2;
      f_PulpitCorner3 = f.pulpit3;
      f_FaceAvantPiedMat = f.faceAvantMat;
      SetTriangle(f.amure, f.drisse, f.corne, f.ecoute);
      SetAncragesTri(f.ancAmure, f.ancDrisse, f.corne, f.ancEcoute);
    } else {
      ok = false;
    }
  } catch (...) {
    ok = false;
  }
  ConclureCalcul(ok, triAvant, ancragesAvant, kMessageAsy2);
}

// ---- Wire figure

void t_tri_Asy2::ConstruireMaillage() {
  // The lines below name nodes by number from 0, which holds only if the mesh starts empty.
  ViderMaillage();
  f_positionnementGlobal = false;
  const t_triangle tri = GetTriangle();
  const t_triangle anc = f_ancragesTri;
  const float marque = std::max(distance_3d(tri.ecoute, tri.amure) / 20, kMarqueAsy2Min);
  // Toward b from a; a itself when the two coincide (a figure never computed).
  auto versA = [marque](const t_vect3& a, const t_vect3& b) {
    // Normalising a null vector would give NaN.
    if (distance_3d(a, b) == 0) return a;
    return genesp::PlusK(a, asy_outils::unitaire(genesp::Moins(b, a)), marque);
  };
  t_vect3 milieuMat;
  milieu_3d(asy_outils::en3d(f_FaceAvantPiedMat), anc.drisse, milieuMat);
  // The position here is the node number: 0 to 3 corners, 4 to 7 anchorages, 8 to 11 deck and
  // pulpit, 12 to 17 marks, 18 and 19 mast. Reordering means renumbering the lines below.
  const t_vect3 noeuds[20] = {tri.amure,
                              tri.ecoute,
                              tri.drisse,
                              tri.corne,
                              anc.amure,
                              anc.ecoute,
                              anc.drisse,
                              anc.corne,
                              asy_outils::en3d(f_AncForestayDeck),
                              asy_outils::en3d(f_PulpitCorner1),
                              asy_outils::en3d(f_PulpitCorner2),
                              asy_outils::en3d(f_PulpitCorner3),
                              versA(tri.amure, tri.ecoute),
                              versA(tri.amure, tri.drisse),
                              versA(tri.drisse, tri.amure),
                              versA(tri.drisse, tri.ecoute),
                              versA(tri.ecoute, tri.amure),
                              versA(tri.ecoute, tri.drisse),
                              asy_outils::en3d(f_FaceAvantPiedMat),
                              milieuMat};
  for (const t_vect3& n : noeuds) Allouer_Noeud(n);
  Allouer_maille({4, 0});
  Allouer_maille({5, 1});
  Allouer_maille({6, 2});
  Allouer_maille({12, 0, 13});
  Allouer_maille({14, 2, 15});
  Allouer_maille({16, 1, 17});
  Allouer_maille({18, 19});
  Allouer_maille({8, 9, 10, 11});
  ViderAncragesInduits();
  // The old anchorages are already dropped, so an invalid geometry publishes no corners.
  if (f_trianguValide) PublierCoins(tri);
  f_maillage_Ok = true;
}
