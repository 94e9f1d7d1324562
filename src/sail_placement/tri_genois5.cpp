// Genoa geometry, kind 5: its parameter block (record, DES description) and the element
// (triangle rebuilt in three dimensions from the tape measures, wire figure).

#include "sail_placement/tri_genois5.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/string_list.h"
#include "sail_placement/champs_des.h"
#include "sail_placement/champs_flux.h"
#include "sail_placement/des_description.h"
#include "sail_placement/genois_espace.h"
#include "sail_placement/genois_plan.h"

namespace genois5_detail {

constexpr const char* kMessageGenois5 = "Genoa(5) geometry calculation error; invalid input.";
// The marks on the leech and the foot, as fractions of those edges.
constexpr float kMarqueChuteG5 = 1.0f / 14;
constexpr float kMarqueBordureG5 = 0.1f;

// c1 … c25 in field order.
constexpr float t_ptri_genois5::* kMesuresG5[25] = {
    &t_ptri_genois5::c1_MaxHoist,
    &t_ptri_genois5::c2_MaxHoistToFrontGenoaTrack,
    &t_ptri_genois5::c3_MaxHoistToAftGenoaTrack,
    &t_ptri_genois5::c4_MaxHoistToChainplatesAtDeckLevel,
    &t_ptri_genois5::c5_Spreader1ToChainplatesAtDeckLevel,
    &t_ptri_genois5::c6_Spreader2ToChainplatesAtDeckLevel,
    &t_ptri_genois5::c7_Spreader3ToChainplatesAtDeckLevel,
    &t_ptri_genois5::c8_Spreader4ToChainplatesAtDeckLevel,
    &t_ptri_genois5::c9_ForedeckLength,
    &t_ptri_genois5::c10_ForestayToChainplates,
    &t_ptri_genois5::c11_ForestayToFrontGenoaTrack,
    &t_ptri_genois5::c12_ForestayToAftGenoaTrack,
    &t_ptri_genois5::c13_ForestayToBackstayAtDeckLevel,
    &t_ptri_genois5::c14_ChainplatesOffCenterLine,
    &t_ptri_genois5::c15_FrontGenoaTrackOffCenterLine,
    &t_ptri_genois5::c16_AftGenoaTrackOffCenterLine,
    &t_ptri_genois5::c17_TackOffset,
    &t_ptri_genois5::c18_ClewHeightAboveDeck,
    &t_ptri_genois5::c19_SheerAtBow,
    &t_ptri_genois5::c20_SheerAtMast,
    &t_ptri_genois5::c21_SheerAtAftTrack,
    &t_ptri_genois5::c22_LuffReduc,
    &t_ptri_genois5::c23_TrackPos,
    &t_ptri_genois5::c24_SheetDirVert,
    &t_ptri_genois5::c25_SheetDirLat,
};

// s (s − p) (s − q) (s − r), s the half perimeter: negative when no triangle has these sides.
double produitHeronG5(double p, double q, double r) {
  const double s = (p + q + r) / 2;
  return s * (s - p) * (s - q) * (s - r);
}

// A measure that cannot be: the computation stops as invalid input.
struct MesureImpossibleG5 {};

double racineMesureG5(double carre) {
  if (carre < 0) throw MesureImpossibleG5{};
  return std::sqrt(carre);
}

// A track end from the triangle (forestay's lower end BF, maximum hoist MH, track end)
// folded into the centre plane: l its distance to MH, t to BF, both projected, m the stay.
t_vect2 boutRailG5(const t_vect2& BF, const t_vect2& MH, double l, double t, double m) {
  const double p = (m * m + t * t - l * l) / (2 * m);
  const double Q = produitHeronG5(l, m, t);
  if (Q < 0) throw MesureImpossibleG5{};
  const double k = 2 * std::sqrt(Q) / m;
  const t_vect2 e = genplan::Unitaire(genplan::Moins(MH, BF));
  return genplan::PlusK(genplan::PlusK(BF, e, float(p)), genplan::Plus90(e), float(k));
}

}  // namespace genois5_detail

// ---- t_ptri_genois5

t_ptri_genois5::t_ptri_genois5() { nom = "NewGenoaGeometry"; }

float* t_ptri_genois5::MesureC(int32_t p_numero) {
  if (p_numero < 1 || p_numero > 25) return nullptr;
  return &(this->*genois5_detail::kMesuresG5[p_numero - 1]);
}

const float* t_ptri_genois5::MesureC(int32_t p_numero) const {
  return const_cast<t_ptri_genois5*>(this)->MesureC(p_numero);
}

namespace {

// The stream record: the gaff, c1 … c25, the luff tape offset, the gaff mode.
const auto kFluxGenois5 = [] {
  using B = t_ptri_genois5;
  std::array<champs_flux::Membre<B>, 30> m{&B::f_longueur_corne, &B::f_angle_corne, &B::f_twist_corne};
  for (size_t i = 0; i < 25; ++i) m[3 + i] = genois5_detail::kMesuresG5[i];
  m[28] = &B::f_LuffTapeOffset;
  m[29] = &B::f_ModeCalculCorne;
  return m;
}();

}  // namespace

t_ptri_genois5::t_ptri_genois5(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pEltChamps(p_stream, p_version, p_reelType) {
  LireChamps(p_stream, p_reelType);
}

std::span<const champs_flux::Membre<t_ptri_genois5>> t_ptri_genois5::ChampsFlux() { return kFluxGenois5; }

namespace {

// The description line: c1 … c21, c22 … c25 with their units, the gaff, the luff tape offset.
const auto kDesGenois5 = [] {
  using B = t_ptri_genois5;
  std::array<champs_des::Champ<B>, 30> c{};
  for (size_t i = 0; i < 21; ++i) c[i] = champs_des::Reel(genois5_detail::kMesuresG5[i]);
  c[21] = champs_des::Reel(&B::c22_LuffReduc, champs_des::kPourCent);
  c[22] = champs_des::Reel(&B::c23_TrackPos);
  c[23] = champs_des::Reel(&B::c24_SheetDirVert, champs_des::kPourCent);
  c[24] = champs_des::Angle(&B::c25_SheetDirLat);
  c[25] = champs_des::Reel(&B::f_longueur_corne);
  c[26] = champs_des::Angle(&B::f_angle_corne);
  c[27] = champs_des::Angle(&B::f_twist_corne);
  c[28] = champs_des::Entier(&B::f_ModeCalculCorne);
  c[29] = champs_des::Reel(&B::f_LuffTapeOffset);
  return c;
}();

}  // namespace

std::span<const champs_des::Champ<t_ptri_genois5>> t_ptri_genois5::ChampsDES() { return kDesGenois5; }

// ---- t_tri_genois5: construction

t_tri_genois5::t_tri_genois5(std::unique_ptr<t_ptri_genois5> p_bloc) : t_triangulationDe(std::move(p_bloc)) {
  Init();
}

t_tri_genois5::~t_tri_genois5() = default;

// ---- Parameters

namespace genois5_detail {

template <class Bloc>
auto champReelG5(Bloc& p, int32_t p_index) -> decltype(&p.f_longueur_corne) {
  switch (p_index) {
    case t_tri_genois5::kLongueur_corne: return &p.f_longueur_corne;
    case t_tri_genois5::kAngle_corne: return &p.f_angle_corne;
    case t_tri_genois5::kTwist_corne: return &p.f_twist_corne;
    case t_tri_genois5::kLuffTapeOffset: return &p.f_LuffTapeOffset;
    default: return p.MesureC(p_index);
  }
}

}  // namespace genois5_detail

float t_tri_genois5::GetByIndex(int32_t p_index) const {
  return ValeurChamp(genois5_detail::champReelG5(pTriGenois5(), p_index));
}

void t_tri_genois5::SetByIndex(int32_t p_index, float p_value) {
  StockerChamp(genois5_detail::champReelG5(pTriGenois5(), p_index), p_value);
}

// ---- Element operations

bool t_tri_genois5::PositionnerSurSupport() { return false; }

void t_tri_genois5::MettreLongueursAEchelle(float p_facteur) {
  t_ptri_genois5& p = pTriGenois5();
  for (int32_t i = 1; i <= 21; ++i) *p.MesureC(i) *= p_facteur;
  for (float* longueur : {&p.f_longueur_corne, &p.c23_TrackPos, &p.f_LuffTapeOffset})
    *longueur *= p_facteur;
}

// ---- The computation

void t_tri_genois5::calculer_triangulation() {
  if (f_calcul_ok) return;
  namespace gp = genplan;
  namespace ge = genesp;
  using genois5_detail::racineMesureG5;
  t_ptri_genois5& p = pTriGenois5();
  auto [tack, head, clew, peak] = kTriSecours;
  f_BottomForestay = {0, 0, 0};
  f_MaxHoistPos = {0, 0, 0};
  f_TrackPos = {0, 0, 0};
  f_origine = {0, 0, 0};
  bool ok = true;
  try {
    const double c1 = p.c1_MaxHoist, c10 = p.c10_ForestayToChainplates,
                 c14 = p.c14_ChainplatesOffCenterLine, c17 = p.c17_TackOffset,
                 c19 = p.c19_SheerAtBow, c20 = p.c20_SheerAtMast;
    f_BottomForestay = {0, float(c19), 0};
    const t_vect2 BF = gp::En2d(f_BottomForestay);

    // Chainplates, their height difference and offset taken out of c10.
    const double g = racineMesureG5(c10 * c10 - c14 * c14 - (c19 - c20) * (c19 - c20));
    f_ChainPlates = {float(-g), float(c20), float(c14)};

    // Maximum hoist point, from the triangle (BF, chainplates, maximum hoist) folded into
    // the centre plane.
    const double m = c1 + c17;
    {
      const double l = racineMesureG5(double(p.c4_MaxHoistToChainplatesAtDeckLevel) *
                                          p.c4_MaxHoistToChainplatesAtDeckLevel -
                                      c14 * c14);
      const double t = racineMesureG5(c10 * c10 - c14 * c14);
      const double pied = (t * t + m * m - l * l) / (2 * t);
      const double Q = genois5_detail::produitHeronG5(l, m, t);
      if (Q < 0) throw genois5_detail::MesureImpossibleG5{};
      const double k = 2 * std::sqrt(Q) / t;
      const t_vect2 e = gp::Unitaire(gp::Moins(gp::En2d(f_ChainPlates), BF));
      const t_vect2 MH = gp::PlusK(gp::PlusK(BF, e, float(pied)), gp::Plus90(e), float(-k));
      f_MaxHoistPos = gp::En3d(MH);
    }

    // Track ends, from their triangles with the stay folded into the centre plane.
    const t_vect2 MH = gp::En2d(f_MaxHoistPos);
    auto boutRail = [&](float dMH, float dBF, float decalage) {
      const double d = decalage;
      const double l = racineMesureG5(double(dMH) * dMH - d * d);
      const double t = racineMesureG5(double(dBF) * dBF - d * d);
      const t_vect2 b = genois5_detail::boutRailG5(BF, MH, l, t, m);
      return t_vect3{b[0], b[1], decalage};
    };
    f_AftGenoaTrack = boutRail(p.c3_MaxHoistToAftGenoaTrack, p.c12_ForestayToAftGenoaTrack,
                               p.c16_AftGenoaTrackOffCenterLine);
    f_FrontGenoaTrack = boutRail(p.c2_MaxHoistToFrontGenoaTrack, p.c11_ForestayToFrontGenoaTrack,
                                 p.c15_FrontGenoaTrackOffCenterLine);

    f_MastFoot = {f_BottomForestay[0] - p.c9_ForedeckLength, f_BottomForestay[1], 0};
    f_BackStayBase = {f_BottomForestay[0] - p.c13_ForestayToBackstayAtDeckLevel,
                      p.c21_SheerAtAftTrack, 0};

    // Luff on the stay: the tack c17 up from BF, the head lowered from the maximum hoist.
    t_vect3 H =
        ge::PlusK(f_BottomForestay, ge::Unitaire(ge::Moins(f_MaxHoistPos, f_BottomForestay)),
                  p.c17_TackOffset);
    t_vect3 J = ge::PlusK(f_MaxHoistPos, ge::Moins(H, f_MaxHoistPos), p.c22_LuffReduc);

    // Car, aim point and the sheet from the car toward it.
    f_TrackPos = ge::PlusK(f_FrontGenoaTrack,
                           ge::Unitaire(ge::Moins(f_AftGenoaTrack, f_FrontGenoaTrack)),
                           p.c23_TrackPos);
    const t_vect3 G = ge::PlusK(H, ge::Moins(J, H), p.c24_SheetDirVert);
    const t_vect3 sigma = ge::Unitaire(ge::Moins(G, f_TrackPos));

    // Clew: on the sheet line, c18 above the track, then turned about the vertical
    // through the car.
    const t_vect3 d = ge::Moins(f_AftGenoaTrack, f_FrontGenoaTrack);
    const t_vect3 haut =
        ge::Unitaire(ge::Vectoriel(ge::Unitaire(ge::Vectoriel(d, ge::kVerticale)), d));
    const float beta = angle_vecteurs_3d(haut, sigma);
    const t_vect3 C0 = ge::PlusK(f_TrackPos, sigma, float(p.c18_ClewHeightAboveDeck / std::cos(beta)));
    rotation_autour_axe_3d(f_TrackPos, ge::kVerticale, C0, -p.c25_SheetDirLat, clew);

    // Luff tape behind the stay, in the sail's plane; the twist turns the head about
    // the luff through the tack on the stay.
    f_AmureAvantLuffTapeOffset = H;
    f_DrisseAvantLuffTapeOffset = J;
    const t_vect3 R = ge::Unitaire(ge::Moins(J, H));
    const t_vect3 V =
        ge::Unitaire(ge::Vectoriel(ge::Vectoriel(R, ge::Moins(clew, H)), R));
    H = ge::PlusK(H, V, p.f_LuffTapeOffset);
    J = ge::PlusK(J, V, p.f_LuffTapeOffset);
    rotation_autour_axe_3d(f_AmureAvantLuffTapeOffset, R, J, p.f_twist_corne, head);
    tack = H;

    // Older files of this kind measured the gaff in the mode-2 way: restate it once.
    ReprendreCorneAncienne(tack, head, clew, /*p_mode2=*/true);
    peak = CorneDuBloc(tack, head, clew, p.f_ModeCalculCorne);

    // Input that passes the tests above can still leave a drawn point without value.
    for (const t_vect3* point :
         {&f_ChainPlates, &f_MaxHoistPos, &f_AftGenoaTrack, &f_FrontGenoaTrack, &f_MastFoot,
          &f_BackStayBase, &f_TrackPos, &f_AmureAvantLuffTapeOffset,
          &f_DrisseAvantLuffTapeOffset})
      if (!ge::EstFini(*point)) ok = false;
  } catch (...) {
    ok = false;
  }
  if (!ok) {
    tack = kTriSecours.amure;
    head = kTriSecours.drisse;
    clew = kTriSecours.ecoute;
    peak = kTriSecours.corne;
  }
  SetTriangle(tack, head, peak, clew);
  SetAncragesTri(f_BottomForestay, f_MaxHoistPos, peak, f_TrackPos);
  ok = ConclureCalcul(ok, kTriSecours, kAncragesSecours, genois5_detail::kMessageGenois5);
  if (!ok)
    for (t_vect3* point :
         {&f_TrackPos, &f_BackStayBase, &f_MastFoot, &f_FrontGenoaTrack, &f_AftGenoaTrack,
          &f_MaxHoistPos, &f_ChainPlates, &f_BottomForestay, &f_AmureAvantLuffTapeOffset,
          &f_DrisseAvantLuffTapeOffset})
      ge::OrigineSiNonFini(*point);
}

// ---- Wire figure

void t_tri_genois5::ConstruireMaillage() {
  namespace ge = genesp;
  ViderMaillage();
  f_positionnementGlobal = false;
  const t_triangle tri = GetTriangle();
  auto vers = [](const t_vect3& a, const t_vect3& b, float k) {
    return ge::PlusK(a, ge::Moins(b, a), k);
  };
  auto auPlanCentral = [](const t_vect3& v) { return t_vect3{v[0], v[1], 0}; };

  Allouer_Noeud(tri.ecoute);                                                     // 0
  Allouer_Noeud(tri.corne);                                                      // 1
  Allouer_Noeud(tri.drisse);                                                     // 2
  Allouer_Noeud(tri.amure);                                                      // 3
  for (const t_vect3* point : {&f_origine, &f_MastFoot, &f_MaxHoistPos, &f_BottomForestay,
                               &f_FrontGenoaTrack, &f_AftGenoaTrack, &f_TrackPos})
    Allouer_Noeud(*point);                                                       // 4 to 10
  Allouer_Noeud(vers(tri.ecoute, tri.drisse, genois5_detail::kMarqueChuteG5));   // 11
  Allouer_Noeud(vers(tri.drisse, tri.ecoute, genois5_detail::kMarqueChuteG5));   // 12
  Allouer_Noeud(vers(tri.ecoute, tri.amure, genois5_detail::kMarqueBordureG5));  // 13
  Allouer_Noeud(vers(tri.amure, tri.ecoute, genois5_detail::kMarqueBordureG5));  // 14
  Allouer_Noeud({f_BackStayBase[0], 0, 0});                                      // 15
  Allouer_Noeud(f_BackStayBase);                                                 // 16
  Allouer_Noeud(f_ChainPlates);                                                  // 17
  Allouer_Noeud(auPlanCentral(f_ChainPlates));                                   // 18
  Allouer_Noeud(auPlanCentral(f_AftGenoaTrack));                                 // 19
  Allouer_Noeud(f_AmureAvantLuffTapeOffset);                                     // 20
  Allouer_Noeud(f_DrisseAvantLuffTapeOffset);                                    // 21

  // The sheer line runs forward to aft: the aft track end lies aft of the chainplates
  // when the two are on opposite sides of them seen from the stay.
  const bool railDerriereCadene = ge::Scalaire(ge::Moins(f_BottomForestay, f_ChainPlates),
                                               ge::Moins(f_AftGenoaTrack, f_ChainPlates)) < 0;
  for (const auto& ligne :
       {std::vector<int32_t>{3, 20}, {2, 21}, {7, 6}, {7, 5}, {8, 9}, {10, 0}, {3, 14}, {0, 13},
        {2, 12}, {0, 11}, {4, 15}, {6, 17},
        railDerriereCadene ? std::vector<int32_t>{7, 18, 19, 16}
                           : std::vector<int32_t>{7, 19, 18, 16}})
    Allouer_maille(ligne);

  ViderAncragesInduits();
  if (f_trianguValide) PublierCoins(tri);
  f_maillage_Ok = true;
}
