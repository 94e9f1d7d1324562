// Genoa geometry, kind 6: its parameter block (record, DES description) and the element
// (deck points from three distances, stay, mast, spreaders, levelling, clew search, wire
// figure).

#include "sail_placement/tri_genois6.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <stdexcept>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/string_list.h"
#include "sail_placement/champs_des.h"
#include "sail_placement/champs_flux.h"
#include "sail_placement/des_description.h"
#include "sail_placement/genois_espace.h"
#include "sail_placement/genois_plan.h"

namespace genois6_detail {

using Champs = t_ptri_genois6_champs;

constexpr const char* kMessageGenois6 = "Genoa(6) geometry calculation error; invalid input.";
// Size of the measure table below and the bound of the scaling loop. It must match the number of
// entries listed: a larger value would leave null member pointers at the end of the table.
constexpr int32_t kNbMesuresG6 = 43;
// A deck point with a distance this short was not measured.
constexpr float kDistanceMesureeG6 = 0.001f;
// The clew search along the track.
constexpr float kPasRechercheLPG6 = 0.5f;
constexpr float kToleranceLPG6 = 0.0001f;
constexpr int32_t kIterationsLPG6 = 200;
// The shackle marks, as fractions of δ, the hundredth of the stay turned across it.
constexpr float kFractionDeltaG6 = 0.01f;

// The order is shared by the stream record, the description line and the property indices, which
// find a measure by its offset from the first. Moving an entry changes how existing records and
// lines are read.
constexpr float Champs::* kMesuresG6[kNbMesuresG6] = {
    &Champs::c_MaxHoistToDeckMastInterFwd,
    &Champs::c_MaxHoistToTackPin,
    &Champs::c_MaxHoistToFurlingShackle,
    &Champs::c_MaxHoistToStem,
    &Champs::c_MaxLuffTopShackleToBottomShackle,
    &Champs::c_StemToDeckMastInterFwd,
    &Champs::c_StemToTackPinOrBottomShackle,
    &Champs::c_DeckMidPtOnSheerLineToStem,
    &Champs::c_DeckMidPtOnSheerLineToMaxHoist,
    &Champs::c_DeckMidPtOnSheerLineToCenterLine,
    &Champs::c_Track1FrontToStem,
    &Champs::c_Track1FrontToMaxHoist,
    &Champs::c_Track1FrontToCenterLine,
    &Champs::c_Track1BackToStem,
    &Champs::c_Track1BackToMaxHoist,
    &Champs::c_Track1BackToCenterLine,
    &Champs::c_Track2FrontToStem,
    &Champs::c_Track2FrontToMaxHoist,
    &Champs::c_Track2FrontToCenterLine,
    &Champs::c_Track2BackToStem,
    &Champs::c_Track2BackToMaxHoist,
    &Champs::c_Track2BackToCenterLine,
    &Champs::c_FwdLowerShroudToStem,
    &Champs::c_FwdLowerShroudToMaxHoist,
    &Champs::c_FwdLowerShroudToCenterLine,
    &Champs::c_AftLowerShroudToStem,
    &Champs::c_AftLowerShroudToMaxHoist,
    &Champs::c_AftLowerShroudToCenterLine,
    &Champs::c_CapShroudToStem,
    &Champs::c_CapShroudToMaxHoist,
    &Champs::c_CapShroudToCenterLine,
    &Champs::c_InHaulerToStem,
    &Champs::c_InHaulerToMaxHoist,
    &Champs::c_InHaulerToCenterLine,
    &Champs::c_OutBoardLead1ToStem,
    &Champs::c_OutBoardLead1ToMaxHoist,
    &Champs::c_OutBoardLead1ToCenterLine,
    &Champs::c_OutBoardLead2ToStem,
    &Champs::c_OutBoardLead2ToMaxHoist,
    &Champs::c_OutBoardLead2ToCenterLine,
    &Champs::c_MastSectionWidth,
    &Champs::c_SheerAtStem,
    &Champs::c_SheerAtCapShroud,
};

// Slot k sits at place k - 1 and pairs with the same place in the unhook table.
constexpr float Champs::* kTipsG6[4] = {&Champs::c_Spreader1TipToTackPin,
                                        &Champs::c_Spreader2TipToTackPin,
                                        &Champs::c_Spreader3TipToTackPin,
                                        &Champs::c_Spreader4TipToTackpin};
constexpr float Champs::* kUnhooksG6[4] = {
    &Champs::c_Spreader1UnhookDownToTackPin, &Champs::c_Spreader2UnhookDownToTackPin,
    &Champs::c_Spreader3UnhookDownToTackPin, &Champs::c_Spreader4UnhookDownToTackPin};

// The spreaders' heights on the mast and lengths against the shroud offset, for 1 to 4
// spreaders, the lowest first.
constexpr float kHauteursBarresG6[4][4] = {
    {0.515f}, {0.376f, 0.688f}, {0.285f, 0.523f, 0.762f}, {0.23f, 0.422f, 0.615f, 0.807f}};
constexpr float kLongueursBarresG6[4][4] = {
    {1.073f}, {1.074f, 0.701f}, {1.072f, 0.938f, 0.563f}, {1.072f, 0.958f, 0.783f, 0.473f}};

// A measure that cannot be: the computation stops as invalid input.
struct MesureImpossibleG6 {};

}  // namespace genois6_detail

// ---- t_ptri_genois6

t_ptri_genois6::t_ptri_genois6() { nom = "NewGenoaGeometry"; }

// The rank is zero-based, 0 to 42, and is not checked. Property indices have to be turned into a
// rank first, as champReelG6 does.
float& t_ptri_genois6::Mesure(int32_t p_rang) {
  return this->*genois6_detail::kMesuresG6[p_rang];
}
float t_ptri_genois6::Mesure(int32_t p_rang) const {
  return this->*genois6_detail::kMesuresG6[p_rang];
}
// Here k counts from 1 to 4 and is not checked; the four spreader accessors share this rule.
float& t_ptri_genois6::SpreaderTip(int32_t k) { return this->*genois6_detail::kTipsG6[k - 1]; }
float& t_ptri_genois6::SpreaderUnhook(int32_t k) {
  return this->*genois6_detail::kUnhooksG6[k - 1];
}
float t_ptri_genois6::SpreaderTip(int32_t k) const { return this->*genois6_detail::kTipsG6[k - 1]; }
float t_ptri_genois6::SpreaderUnhook(int32_t k) const {
  return this->*genois6_detail::kUnhooksG6[k - 1];
}

namespace {

// The stream record: the gaff, the 43 measures, the spreaders, the track, the sheet, the LP
// and the modes.
const auto kFluxGenois6 = [] {
  using C = t_ptri_genois6_champs;
  // Reading and writing both walk this list, so its order is the record's layout.
  std::vector<champs_flux::Membre<C>> m{&C::f_longueur_corne, &C::f_angle_corne, &C::f_twist_corne};
  for (auto mesure : genois6_detail::kMesuresG6) m.push_back(mesure);
  // The count comes before the eight spreader values, and all four slots are stored whatever it
  // says.
  m.push_back(&C::c_nbSpreaders);
  for (auto tip : genois6_detail::kTipsG6) m.push_back(tip);
  for (auto unhook : genois6_detail::kUnhooksG6) m.push_back(unhook);
  // The first entry names its type in full because the element type of the braced list is deduced
  // from it; the bare braces after it then convert to that type, reals and integers alike.
  for (champs_flux::Membre<C> suite :
       {champs_flux::Membre<C>(&C::c_idTrackUsed), {&C::c_idOutBoardLeadUsed}, {&C::c_LuffReduc},
        {&C::c_SheetDirVert}, {&C::c_SheetDirLat}, {&C::c_TrackPosFromFront}, {&C::c_SheetLength},
        {&C::c_2DLP}, {&C::c_LP}, {&C::c_2DClewHeight}, {&C::c_ClewMode}, {&C::c_modeFurling},
        {&C::c_HeadMargin}, {&C::c_TackMargin}, {&C::f_ModeCalculCorne}})
    m.push_back(suite);
  return m;
}();

// The description line: the gaff, the 43 measures, the track and sheet, the margins, the
// LP, the spreaders.
const auto kDesGenois6 = [] {
  using C = t_ptri_genois6_champs;
  namespace d = champs_des;
  // This order is not the stream's: the modes and margins are arranged differently and the
  // spreader tips and unhook distances close the line. c_2DLP is the one stream field missing
  // here.
  std::vector<d::Champ<C>> c{d::Reel(&C::f_longueur_corne), d::Angle(&C::f_angle_corne),
                             d::Angle(&C::f_twist_corne)};
  for (auto mesure : genois6_detail::kMesuresG6) c.push_back(d::Reel(mesure));
  for (const d::Champ<C>& suite :
       {d::Entier(&C::c_nbSpreaders), d::Entier(&C::c_idTrackUsed),
        d::Entier(&C::c_idOutBoardLeadUsed), d::Reel(&C::c_LuffReduc, d::kPourCent),
        d::Reel(&C::c_TrackPosFromFront), d::Reel(&C::c_SheetDirVert, d::kPourCent),
        d::Angle(&C::c_SheetDirLat), d::Reel(&C::c_SheetLength), d::Entier(&C::c_modeFurling),
        d::Entier(&C::f_ModeCalculCorne), d::Reel(&C::c_HeadMargin), d::Reel(&C::c_TackMargin),
        d::Entier(&C::c_ClewMode), d::Reel(&C::c_LP), d::Reel(&C::c_2DClewHeight)})
    c.push_back(suite);
  for (auto tip : genois6_detail::kTipsG6) c.push_back(d::Reel(tip));
  for (auto unhook : genois6_detail::kUnhooksG6) c.push_back(d::Reel(unhook));
  return c;
}();

}  // namespace

// The base constructor takes its own block from the stream first, so the fields must be read after
// it, in the order WriteToStream puts them out.
t_ptri_genois6::t_ptri_genois6(TStream& p_stream, const t_chaine8& p_version,
                               t_ReelTypeEnum p_reelType)
    : t_pEltDe(p_stream, p_version, p_reelType) {
  // Read into a block of its own first: a stream cut short leaves the defaults whole.
  t_ptri_genois6_champs c;
  champs_flux::Lire<t_ptri_genois6_champs>(kFluxGenois6, p_stream, p_reelType, c);
  static_cast<t_ptri_genois6_champs&>(*this) = c;
}

// Base block first, then the fields through the same table the constructor reads with; a field
// added to that table is thus written and read at the same place.
void t_ptri_genois6::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                   t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  champs_flux::Ecrire<t_ptri_genois6_champs>(kFluxGenois6, p_stream, p_reelType, *this);
}

// Only the fields are assigned, through their own base class; what the block's other base holds is
// left as it was.
void t_ptri_genois6::TransfererFrom(const t_ptri_genois6& p_source) {
  static_cast<t_ptri_genois6_champs&>(*this) = p_source;
}

void t_ptri_genois6::DES_InitFromLigneDescription(std::string& p_ligne) {
  champs_des::LireLigne<t_ptri_genois6_champs>(kDesGenois6, p_ligne, *this);
  // The line carries no c_2DLP, so it is set from the LP just read; otherwise it would keep the
  // value of an earlier state.
  c_2DLP = c_LP;
}

std::string t_ptri_genois6::GetLigneDescription() const {
  return champs_des::Ligne<t_ptri_genois6_champs>(kDesGenois6, *this);
}

// ---- t_tri_genois6: construction

t_tri_genois6::t_tri_genois6(std::unique_ptr<t_ptri_genois6> p_bloc) : t_triangulationDe(std::move(p_bloc)) {
  Init();
}

t_tri_genois6::~t_tri_genois6() = default;

// ---- Parameters

namespace genois6_detail {

// The real field of each real property index, or none.
float Champs::* champReelG6(int32_t p_index) {
  using T = t_tri_genois6;
  // The three ranges rely on the enumeration running without gaps in table order. For example, the
  // index after kMaxHoistToDeckMastInterFwd gives rank 1, c_MaxHoistToTackPin.
  if (p_index >= T::kMaxHoistToDeckMastInterFwd && p_index <= T::kSheerAtCapShroud)
    return kMesuresG6[p_index - T::kMaxHoistToDeckMastInterFwd];
  if (p_index >= T::kSpreader1TipToTackPin && p_index <= T::kSpreader4TipToTackpin)
    return kTipsG6[p_index - T::kSpreader1TipToTackPin];
  if (p_index >= T::kSpreader1UnhookDownToTackPin && p_index <= T::kSpreader4UnhookDownToTackPin)
    return kUnhooksG6[p_index - T::kSpreader1UnhookDownToTackPin];
  switch (p_index) {
    case T::kLongueur_corne: return &Champs::f_longueur_corne;
    case T::kAngle_corne: return &Champs::f_angle_corne;
    case T::kTwist_corne: return &Champs::f_twist_corne;
    case T::kLuffReduc: return &Champs::c_LuffReduc;
    case T::kTrackPosFromFront: return &Champs::c_TrackPosFromFront;
    case T::kSheetDirVert: return &Champs::c_SheetDirVert;
    case T::kSheetDirLat: return &Champs::c_SheetDirLat;
    case T::kSheetLength: return &Champs::c_SheetLength;
    case T::kHeadMargin: return &Champs::c_HeadMargin;
    case T::kTackMargin: return &Champs::c_TackMargin;
    case T::kLP: return &Champs::c_LP;
    case T::kClewHeight: return &Champs::c_2DClewHeight;
    // Integer properties such as kClewMode also end here; they are reached through champEntierG6.
    default: return nullptr;
  }
}

// Counterpart of champReelG6 for the counts, choices and modes. The two are kept apart because a
// member pointer carries its field type.
int32_t Champs::* champEntierG6(int32_t p_index) {
  using T = t_tri_genois6;
  switch (p_index) {
    case T::kNbSpreaders: return &Champs::c_nbSpreaders;
    case T::kIdTrackUsed: return &Champs::c_idTrackUsed;
    case T::kIdOutBoardLeadUsed: return &Champs::c_idOutBoardLeadUsed;
    case T::kModeFurling: return &Champs::c_modeFurling;
    case T::kClewMode: return &Champs::c_ClewMode;
    default: return nullptr;
  }
}

// The block's field a member names, or null.
template <class Bloc, class T>
auto champDe(Bloc& p, T Champs::* p_membre) {
  // Bloc is deduced with its constness, so a const element gets a pointer to const and the same
  // helper serves readers and writers. The null test must come first, as a null member pointer may
  // not be applied.
  return p_membre != nullptr ? &(p.*p_membre) : nullptr;
}

}  // namespace genois6_detail

float t_tri_genois6::GetByIndex(int32_t p_index) const {
  return ValeurChamp(genois6_detail::champDe(pTriGenois6(), genois6_detail::champReelG6(p_index)));
}

void t_tri_genois6::SetByIndex(int32_t p_index, float p_value) {
  StockerChamp(genois6_detail::champDe(pTriGenois6(), genois6_detail::champReelG6(p_index)), p_value);
}

int32_t t_tri_genois6::GetIntByIndex(int32_t p_index) const {
  return ValeurChamp(genois6_detail::champDe(pTriGenois6(), genois6_detail::champEntierG6(p_index)));
}

void t_tri_genois6::SetIntByIndex(int32_t p_index, int32_t p_value) {
  StockerChamp(genois6_detail::champDe(pTriGenois6(), genois6_detail::champEntierG6(p_index)), p_value);
}

// Gives a pointer into the element so that the computation can write through it. k must be 1 to 4;
// the public const readers check or clamp it before coming here.
t_vect3* t_tri_genois6::SpreaderBase(int32_t k) {
  t_vect3* bases[4] = {&f_ptSpreaderBase1, &f_ptSpreaderBase2, &f_ptSpreaderBase3,
                       &f_ptSpreaderBase4};
  return bases[k - 1];
}

t_vect3* t_tri_genois6::SpreaderTip(int32_t k) {
  t_vect3* tips[4] = {&f_ptSpreaderTip1, &f_ptSpreaderTip2, &f_ptSpreaderTip3,
                      &f_ptSpreaderTip4};
  return tips[k - 1];
}

bool* t_tri_genois6::SpreaderOk(int32_t k) {
  bool* flags[4] = {&f_ptSpreaderOk1, &f_ptSpreaderOk2, &f_ptSpreaderOk3, &f_ptSpreaderOk4};
  return flags[k - 1];
}

bool t_tri_genois6::ptSpreaderOk(int32_t k) const {
  // A number outside 1 to 4 is answered as a spreader not placed, whereas the point readers below
  // clamp it: 0 gives the first point and 7 the fourth.
  if (k < 1 || k > 4) return false;
  return *const_cast<t_tri_genois6*>(this)->SpreaderOk(k);
}

const t_vect3& t_tri_genois6::ptSpreaderBase(int32_t k) const {
  return *const_cast<t_tri_genois6*>(this)->SpreaderBase(std::clamp(k, 1, 4));
}

const t_vect3& t_tri_genois6::ptSpreaderTip(int32_t k) const {
  return *const_cast<t_tri_genois6*>(this)->SpreaderTip(std::clamp(k, 1, 4));
}

// ---- Element operations

bool t_tri_genois6::PositionnerSurSupport() { return false; }

void t_tri_genois6::MettreLongueursAEchelle(float p_facteur) {
  t_ptri_genois6& p = pTriGenois6();
  // The 43 measures are all lengths, offsets and sheer heights included, so the whole table takes
  // the factor.
  for (int32_t i = 0; i < genois6_detail::kNbMesuresG6; ++i) p.Mesure(i) *= p_facteur;
  // c_2DLP is scaled together with c_LP so that the two keep their ratio.
  for (float* longueur :
       {&p.f_longueur_corne, &p.c_TrackPosFromFront, &p.c_2DLP, &p.c_LP, &p.c_2DClewHeight})
    *longueur *= p_facteur;
}

// ---- The computation

namespace genois6_detail {

// The stay before the levelling: the stem at the origin, m up the stay, n across it aft.
struct EtaiG6 {
  t_vect3 stem{};
  t_vect3 m{};
  t_vect3 n{};
  float longueur = 0;  // stem to the maximum hoist point
};

// A negative square arises when an offset exceeds the distance it is part of. Zero is accepted,
// and a NaN passes too because it does not compare below zero; the finite test at the end of the
// computation deals with points that carry one.
double racineMesureG6(double carre) {
  if (carre < 0) throw MesureImpossibleG6{};
  return std::sqrt(carre);
}

// A deck point from its distances to the centre line (a), the stem (b) and the maximum
// hoist (c): the triangle with the stay, in the centre plane, then a across. A
// non-triangle gives a zero height: the point lies on the stay line.
t_vect3 pointPontG6(const EtaiG6& etai, float a, float b, float c) {
  // Takes the sideways offset out of both tape distances, leaving their projections on the centre
  // plane. For an offset of 0.9 and a distance of 4.1, 16.81 - 0.81 = 16 gives 4.0.
  const double bp = racineMesureG6(double(b) * b - double(a) * a);
  const double cp = racineMesureG6(double(c) * c - double(a) * a);
  float h = 0, d = 0, reste = 0;
  // The stay is the base of the triangle; d is the foot measured up from the stem and h the height
  // across the stay. With a stay of 5 and projected sides of 3 and 4, d is 1.8 and h is 2.4.
  hauteur_et_pied_triangle(h, d, reste, etai.longueur, float(bp), float(cp));
  t_vect3 pt = genesp::PlusK(genesp::PlusK(etai.stem, etai.m, d), etai.n, h);
  // The centre plane is z = 0, so the offset goes straight into z; a positive one puts the point
  // on the positive side, which the choice of spreader tip relies on.
  pt[2] += a;
  return pt;
}

// The four (tip, unhook) pairs sorted by the unhook distance, largest first; equal ones
// keep their slot order.
std::array<std::array<float, 2>, 4> pairesBarresTrieesG6(const t_ptri_genois6& p) {
  // Tip and unhook distances are sorted as pairs so that each tip distance stays with its own
  // spreader.
  std::array<std::array<float, 2>, 4> paires;
  for (int32_t k = 1; k <= 4; ++k) paires[k - 1] = {p.SpreaderTip(k), p.SpreaderUnhook(k)};
  std::stable_sort(paires.begin(), paires.end(),
                   [](const auto& x, const auto& y) { return x[1] > y[1]; });
  return paires;
}

}  // namespace genois6_detail

// Works in two frames. Deck points, mast and spreaders are first built with the stem at the origin
// and the deck line to the mast along x; the whole is then levelled, and luff, clew and gaff are
// computed from the levelled points. An impossible measure leaves by exception, and the fallback
// corners are published instead.
void t_tri_genois6::calculer_triangulation() {
  // A finished result is kept until f_calcul_ok is cleared, so a change of parameter must clear it
  // to have any effect.
  if (f_calcul_ok) return;
  namespace ge = genesp;
  namespace gd = genois6_detail;
  t_ptri_genois6& p = pTriGenois6();
  const t_triangle& secours = kTriSecours;
  t_vect3 tack = secours.amure, head = secours.drisse, clew = secours.ecoute,
          peak = secours.corne, leadR{};
  // The computed points: levelled with the boat, and put back to the origin when the
  // computation fails. Past the first three, a point without value makes the input invalid.
  t_vect3* const points[] = {
      &f_PtStem, &f_PtBottomFurlingShackle, &f_PtBottomShackle, &f_PtDeckMastInterFwd,
      &f_PtMaxHoist, &f_PtTackPinOrBottomShackleCheck, &f_PtTopFurlingShackle, &f_PtDeckMid,
      &f_ptTrack1Front, &f_ptTrack1Back, &f_ptTrack2Front, &f_ptTrack2Back,
      &f_ptFwdLowerShroudCp, &f_ptAftLowerShroudCp, &f_ptCapShroudCp, &f_ptInHauler,
      &f_ptOutBoardLead1, &f_ptOutBoardLead2, &f_ptCarPos, &f_PtDeckMastInterAft,
      &f_PtTopMastAft, &f_ptSpreaderBase1, &f_ptSpreaderBase2, &f_ptSpreaderBase3,
      &f_ptSpreaderBase4, &f_ptSpreaderTip1, &f_ptSpreaderTip2, &f_ptSpreaderTip3,
      &f_ptSpreaderTip4};
  // This count is tied to the order of the array above: inserting a point among the first three
  // entries changes which ones are tested.
  const size_t nonVerifies = 3;
  bool ok = true;
  try {
    // Stay and mast front.
    gd::EtaiG6 etai;
    f_PtStem = {0, 0, 0};
    // Aft is negative x and up is positive y, with the stem at the origin.
    f_PtDeckMastInterFwd = {-p.c_StemToDeckMastInterFwd, 0, 0};
    {
      float h = 0, d = 0, reste = 0;
      // The base of the triangle is the deck line, with the foot counted from the stem. For a deck
      // line of 3, a stay of 5 and a mast of 4, the foot is 3 and the height 4, so the hoist point
      // is (-3, 4, 0), right above the mast front.
      hauteur_et_pied_triangle(h, d, reste, p.c_StemToDeckMastInterFwd, p.c_MaxHoistToStem,
                               p.c_MaxHoistToDeckMastInterFwd);
      f_PtMaxHoist = {-d, h, 0};
    }
    etai.stem = f_PtStem;
    etai.m = ge::Unitaire(ge::Moins(f_PtMaxHoist, f_PtStem));
    // Across the stay on its aft side, so that a positive height in pointPontG6 places a deck
    // point behind the stay.
    etai.n = ge::PerpZ(etai.m);
    etai.longueur = p.c_MaxHoistToStem;
    const t_vect3& m = etai.m;

    // Shackles.
    f_PtBottomFurlingShackle = ge::PlusK(f_PtStem, m, p.c_StemToTackPinOrBottomShackle);
    // One measure places both lower shackles; they differ later only in the marks drawn on them.
    f_PtBottomShackle = f_PtBottomFurlingShackle;
    // Any value other than 1 counts as no furling gear.
    const bool enrouleur = p.c_modeFurling == 1;
    if (enrouleur) {
      f_PtTopFurlingShackle =
          ge::PlusK(f_PtBottomFurlingShackle, m, p.c_MaxLuffTopShackleToBottomShackle);
      // Measured down from the hoist, independently of the lower shackle placed up from the stem,
      // so the two marks coincide when the measures agree. With a stay of 10, a lower shackle at
      // 0.5 and a hoist distance of 9.5, both lie at 0.5.
      f_PtTackPinOrBottomShackleCheck = ge::PlusK(f_PtMaxHoist, m, -p.c_MaxHoistToFurlingShackle);
    } else {
      f_PtTopFurlingShackle = f_PtMaxHoist;
      f_PtTackPinOrBottomShackleCheck =
          ge::PlusK(f_PtMaxHoist, m, -p.c_MaxLuffTopShackleToBottomShackle);
    }

    // Deck points.
    auto mesure = [&](float versStem, float versHoist) {
      // Both distances are required, but the offset is not tested, since zero is a proper value
      // for a point on the centre line.
      return versStem > gd::kDistanceMesureeG6 && versHoist > gd::kDistanceMesureeG6;
    };
    f_PtDeckMidOk = mesure(p.c_DeckMidPtOnSheerLineToStem, p.c_DeckMidPtOnSheerLineToMaxHoist);
    // Without measures the point takes the stem's place, so that it stays finite and keeps its
    // node in the figure; the flag keeps its line from being drawn.
    f_PtDeckMid = f_PtDeckMidOk ? gd::pointPontG6(etai, p.c_DeckMidPtOnSheerLineToCenterLine,
                                                  p.c_DeckMidPtOnSheerLineToStem,
                                                  p.c_DeckMidPtOnSheerLineToMaxHoist)
                                : f_PtStem;
    // Tracks, cap shroud, in-hauler and outboard leads have no such test. A distance smaller than
    // its offset stops the whole computation, even for a track or lead that is not the one chosen.
    f_ptTrack1Front = gd::pointPontG6(etai, p.c_Track1FrontToCenterLine, p.c_Track1FrontToStem,
                                      p.c_Track1FrontToMaxHoist);
    f_ptTrack1Back = gd::pointPontG6(etai, p.c_Track1BackToCenterLine, p.c_Track1BackToStem,
                                     p.c_Track1BackToMaxHoist);
    f_ptTrack2Front = gd::pointPontG6(etai, p.c_Track2FrontToCenterLine, p.c_Track2FrontToStem,
                                      p.c_Track2FrontToMaxHoist);
    f_ptTrack2Back = gd::pointPontG6(etai, p.c_Track2BackToCenterLine, p.c_Track2BackToStem,
                                     p.c_Track2BackToMaxHoist);
    f_ptFwdLowerShroudCpOk = mesure(p.c_FwdLowerShroudToStem, p.c_FwdLowerShroudToMaxHoist);
    // An unmeasured lower shroud falls back to the mast front at deck level.
    f_ptFwdLowerShroudCp =
        f_ptFwdLowerShroudCpOk
            ? gd::pointPontG6(etai, p.c_FwdLowerShroudToCenterLine, p.c_FwdLowerShroudToStem,
                              p.c_FwdLowerShroudToMaxHoist)
            : f_PtDeckMastInterFwd;
    f_ptAftLowerShroudCpOk = mesure(p.c_AftLowerShroudToStem, p.c_AftLowerShroudToMaxHoist);
    f_ptAftLowerShroudCp =
        f_ptAftLowerShroudCpOk
            ? gd::pointPontG6(etai, p.c_AftLowerShroudToCenterLine, p.c_AftLowerShroudToStem,
                              p.c_AftLowerShroudToMaxHoist)
            : f_PtDeckMastInterFwd;
    f_ptCapShroudCp = gd::pointPontG6(etai, p.c_CapShroudToCenterLine, p.c_CapShroudToStem,
                                      p.c_CapShroudToMaxHoist);
    f_ptInHauler =
        gd::pointPontG6(etai, p.c_InHaulerToCenterLine, p.c_InHaulerToStem, p.c_InHaulerToMaxHoist);
    f_ptOutBoardLead1 = gd::pointPontG6(etai, p.c_OutBoardLead1ToCenterLine,
                                        p.c_OutBoardLead1ToStem, p.c_OutBoardLead1ToMaxHoist);
    f_ptOutBoardLead2 = gd::pointPontG6(etai, p.c_OutBoardLead2ToCenterLine,
                                        p.c_OutBoardLead2ToStem, p.c_OutBoardLead2ToMaxHoist);

    // Chosen track and its car.
    t_vect3 K = p.c_idTrackUsed == 1 ? f_ptTrack2Front : f_ptTrack1Front;
    // Only 1 selects the second track; any other value means the first. Both ends must follow the
    // same choice.
    t_vect3 E = p.c_idTrackUsed == 1 ? f_ptTrack2Back : f_ptTrack1Back;
    // The distance is counted from the front end and is not limited to the track's length, so a
    // large value puts the car beyond the back end.
    f_ptCarPos = ge::PlusK(K, ge::Unitaire(ge::Moins(E, K)), p.c_TrackPosFromFront);

    // Mast: front line O upward, P aft across it.
    const t_vect3 O = ge::Unitaire(ge::Moins(f_PtMaxHoist, f_PtDeckMastInterFwd));
    const t_vect3 P = ge::PerpZ(O);
    f_PtDeckMastInterAft = ge::PlusK(f_PtDeckMastInterFwd, P, p.c_MastSectionWidth);
    // Mast axis, half a section behind the front line: for a width of 0.2 it passes 0.1 aft of the
    // deck point. The spreader bases are placed on this axis.
    const t_vect3 S = ge::PlusK(f_PtDeckMastInterFwd, P, p.c_MastSectionWidth / 2);
    f_PtTopMastAft = ge::PlusK(f_PtMaxHoist, P, p.c_MastSectionWidth);

    // Shroud plane: through the mast axis and the cap-shroud chainplate.
    t_vect3 W{};
    // W is the foot of the perpendicular from the chainplate to the mast axis, so X runs square to
    // the mast from the axis out to the chainplate.
    projection_point_droite_3d(f_ptCapShroudCp, S, O, W);
    const t_vect3 X = ge::Moins(f_ptCapShroudCp, W);
    const t_vect3 M = ge::Moins(f_PtMaxHoist, f_PtDeckMastInterFwd);
    const t_vect3 normaleHaubans = ge::Unitaire(ge::Vectoriel(X, M));

    // Spreaders.
    for (int32_t k = 1; k <= 4; ++k) {
      *SpreaderBase(k) = {0, 0, 0};
      *SpreaderTip(k) = {0, 0, 0};
      *SpreaderOk(k) = false;
    }
    // Length of the stay above the tack pin. An unhook distance taken from it leaves the distance
    // from the hoist to the spreader tip: a stay of 10 with the pin at 0.5 gives 9.5, and an
    // unhook distance of 4 puts the tip 5.5 from the hoist.
    const float lambda = p.c_MaxHoistToStem - p.c_StemToTackPinOrBottomShackle;
    const auto paires = gd::pairesBarresTrieesG6(p);
    const int32_t n = p.c_nbSpreaders;
    const t_vect3 A = enrouleur ? f_PtBottomFurlingShackle : f_PtBottomShackle;
    // Any other count places no spreader; the loop above has already cleared the points and flags
    // of an earlier computation.
    if (n >= 1 && n <= 4)
      for (int32_t k = 1; k <= n; ++k) {
        // The pairs run from the largest unhook distance down, while k rises from the deck, hence
        // the reversed index. With two spreaders, k = 1 takes pair 1 and k = 2 takes pair 0, the
        // largest. The sort covers all four slots, so a value left in an unused slot also takes
        // part.
        const float T = paires[n - k][0], U = paires[n - k][1];
        // For two spreaders on a mast of 10, the first estimate puts the bases 3.76 and 6.88 up
        // the axis.
        const t_vect3 base0 = ge::PlusK(
            S, O, gd::kHauteursBarresG6[n - 1][k - 1] * p.c_MaxHoistToDeckMastInterFwd);
        // Proportional estimate, kept with the flag left false when the tape distances do not meet
        // in the shroud plane.
        t_vect3 tip = ge::PlusK(base0, X, gd::kLongueursBarresG6[n - 1][k - 1]);
        t_vect3 centre{}, axe{}, X1{}, X2{};
        float rayon = 0;
        // The tip lies on a sphere of radius T about the lower shackle and on one of radius lambda
        // - U about the hoist. They meet in a circle, which the shroud plane cuts in two points.
        if (intersection_spheres(A, f_PtMaxHoist, centre, T, lambda - U, axe, rayon) &&
            intersection_cercle_plan_3d(centre, axe, W, rayon, normaleHaubans, X1, X2)) {
          // Of the two points, the one with the larger z is on the side where positive offsets
          // place the chainplates.
          tip = X1[2] >= X2[2] ? X1 : X2;
          *SpreaderOk(k) = true;
        }
        *SpreaderTip(k) = tip;
        // The base follows the tip finally kept, as its nearest point on the axis from chainplate
        // level up one mast length; base0 served only for the estimate.
        point_proche_segment_3d(tip, W, ge::Plus(W, M), *SpreaderBase(k));
      }

    // Levelling: turn the boat about z through the stem so that the sheer line from the
    // stem to the cap-shroud chainplate rises as measured, then raise it to the stem's
    // sheer height.
    const float D = std::hypot(f_ptCapShroudCp[0] - f_PtStem[0], f_ptCapShroudCp[1] - f_PtStem[1]);
    const float s1 = (f_ptCapShroudCp[1] - f_PtStem[1]) / D;
    const float s2 = (p.c_SheerAtCapShroud - p.c_SheerAtStem) / D;
    // Written as negated conditions so that a NaN is refused as well; a zero D, or a sheer
    // difference greater than D, cannot give an angle.
    if (!(D > 0) || !(std::fabs(s1) <= 1) || !(std::fabs(s2) <= 1)) throw gd::MesureImpossibleG6{};
    // Present slope less wanted slope. With D = 4, a chainplate 0.2 above the stem and sheer
    // heights of 0.7 and 0.6, the sines are 0.05 and -0.025 and the turn is about 0.075 radian,
    // which takes the chainplate to 0.1 below the stem.
    const float theta = std::asin(s1) - std::asin(s2);
    // This must be a copy: f_PtStem is itself the first point levelled and is raised by it, so a
    // reference would shift the centre for all the others.
    const t_vect3 pivot = f_PtStem;
    auto niveler = [&](t_vect3& point) {
      t_vect3 tourne{};
      rotation_autour_axe_3d(pivot, ge::kAxeZ, point, theta, tourne);
      // The lift comes after the turn, since the pivot is still at the height before levelling.
      tourne[1] += p.c_SheerAtStem;
      point = tourne;
    };
    for (t_vect3* point : points) niveler(*point);
    // K and E are copies of the track ends, so the loop has not touched them, yet the clew search
    // needs them in the levelled frame. The earlier vectors such as m, O, X and M stay unlevelled
    // and must not be used from here on.
    niveler(K);
    niveler(E);

    // Luff.
    const t_vect3 luffBas = enrouleur ? f_PtBottomFurlingShackle : f_PtBottomShackle;
    // Read again from the levelled points; without furling gear the luff reaches up to the hoist
    // itself.
    const t_vect3 luffHaut = enrouleur ? f_PtTopFurlingShackle : f_PtMaxHoist;
    const t_vect3 q = ge::Unitaire(ge::Moins(luffHaut, luffBas));
    tack = ge::PlusK(luffBas, q, p.c_TackMargin);
    head = ge::PlusK(luffHaut, q, -p.c_HeadMargin);
    // The tack stays and the head comes down by a fraction of the length left between the margins.
    // A span of 10 with margins of 0.1 and 0.2 leaves 9.7, and a reduction of 0.02 makes the luff
    // 9.506.
    head = ge::PlusK(tack, ge::Moins(head, tack), 1 - p.c_LuffReduc);
    const t_vect3 G = ge::PlusK(tack, ge::Moins(head, tack), p.c_SheetDirVert);

    // Clew and sheet lead.
    const t_vect3* leadExterieur = p.c_idOutBoardLeadUsed == 0   ? &f_ptOutBoardLead1
                                   : p.c_idOutBoardLeadUsed == 1 ? &f_ptOutBoardLead2
                                                                 : nullptr;
    // In mode 1 the clew height and the LP fix the clew, and the car is deduced from it. In any
    // other mode the lead is known first, and the sheet length and lateral angle fix the clew.
    if (p.c_ClewMode == 1) {
      const t_vect3 t = ge::Unitaire(ge::Moins(E, K));
      // The order of the product matters: for a track running aft it points upward, and swapped it
      // would point down.
      const t_vect3 haut = ge::Unitaire(ge::Vectoriel(ge::Moins(E, K), ge::kAxeZ));
      f_Dicho_PtFrontTrackDecClewHeight = ge::PlusK(K, haut, p.c_2DClewHeight);
      f_Dicho_vecTrackNorme = t;
      f_Dicho_PtStem = f_PtStem;
      f_Dicho_PtMaxHoist = f_PtMaxHoist;
      // Distance from the stay line to a point x along the line parallel to the track at clew
      // height. It reads the f_Dicho_ members, which must therefore be set before the search.
      auto F = [this](float x) {
        return distance_point_droite_3d(
            ge::PlusK(f_Dicho_PtFrontTrackDecClewHeight, f_Dicho_vecTrackNorme, x),
            f_Dicho_PtStem, f_Dicho_PtMaxHoist);
      };
      int32_t echec = 0, iterations = 0;
      // Looks for the x at which that distance equals the LP, starting level with the front end of
      // the track. The back end is not passed in, so the track's length does not bound the search.
      const float x = resoudre_equation(/*bracketGiven=*/false, /*regulaFalsi=*/true,
                                        gd::kIterationsLPG6, F, p.c_LP, gd::kToleranceLPG6,
                                        /*x0=*/0, gd::kPasRechercheLPG6, echec, iterations,
                                        /*pStop=*/nullptr, /*processMessages=*/false,
                                        /*slopeStop=*/false);
      clew = ge::PlusK(f_Dicho_PtFrontTrackDecClewHeight, f_Dicho_vecTrackNorme, x);
      // The car that leads the sheet from the aim point through the clew down to the track.
      bool parallele = false;
      t_vect3 car = f_ptCarPos;
      // The plane holds the sheet line from aim point to clew and the sideways z direction, so
      // seen from the side the sheet, carried on past the clew, meets the track at the car.
      intersection_droite_plan_normale(
          K, E, clew, ge::Unitaire(ge::Vectoriel(ge::kAxeZ, ge::Moins(clew, G))), parallele, car);
      // Replaces the position obtained from c_TrackPosFromFront, which has no say in this mode
      // unless the call leaves car unchanged.
      f_ptCarPos = car;
      leadR = leadExterieur != nullptr ? *leadExterieur : f_ptCarPos;
    } else {
      leadR = leadExterieur != nullptr ? *leadExterieur : f_ptCarPos;
      // The sheet length is set off from the lead toward the aim point on the luff; the turn about
      // the vertical then changes neither that length nor the clew's height.
      const t_vect3 C0 = ge::PlusK(leadR, ge::Unitaire(ge::Moins(G, leadR)), p.c_SheetLength);
      rotation_autour_axe_3d(leadR, ge::kVerticale, C0, -p.c_SheetDirLat, clew);
    }

    peak = CorneDuBloc(tack, head, clew, p.f_ModeCalculCorne);

    // Input that passes the tests above can still leave a drawn point without value.
    for (const t_vect3* point : std::span(points).subspan(nonVerifies))
      if (!ge::EstFini(*point)) ok = false;
  } catch (...) {
    // Errors thrown by the geometry helpers are treated like an impossible measure and go no
    // further.
    ok = false;
  }
  // The corners may have been partly computed before the failure, so all of them are restored
  // together with the lead.
  if (!ok) {
    tack = secours.amure;
    head = secours.drisse;
    clew = secours.ecoute;
    peak = secours.corne;
    leadR = kAncragesSecours.ecoute;
  }
  // The peak comes before the clew here, unlike in CorneDuBloc.
  SetTriangle(tack, head, peak, clew);
  // The upper anchorage is the hoist point, not the head, which the margin and the reduction may
  // have brought lower.
  SetAncragesTri(tack, ok ? f_PtMaxHoist : kAncragesSecours.drisse, peak, leadR);
  // The returned verdict replaces ok, so the clean-up below also covers a result refused at this
  // stage.
  ok = ConclureCalcul(ok, secours, kAncragesSecours, genois6_detail::kMessageGenois6);
  if (!ok)
    for (t_vect3* point : points) ge::OrigineSiNonFini(*point);
}

// ---- Wire figure

void t_tri_genois6::ConstruireMaillage() {
  namespace ge = genesp;
  ViderMaillage();
  f_positionnementGlobal = false;
  const t_triangle tri = GetTriangle();
  const t_ptri_genois6& p = pTriGenois6();
  const bool enrouleur = p.c_modeFurling == 1;
  // A stay of 10 gives marks based on 0.1, so they keep their proportion to the boat.
  const t_vect3 delta =
      ge::PerpZ(ge::Fois(ge::Moins(f_PtMaxHoist, f_PtStem), genois6_detail::kFractionDeltaG6));
  auto decale = [&](const t_vect3& a, float k) { return ge::PlusK(a, delta, k); };

  // Nodes are numbered in order of allocation and the lines below name them by number. A node
  // inserted anywhere but at the end shifts all the following ones.
  Allouer_Noeud(tri.ecoute);  // 0
  Allouer_Noeud(tri.corne);   // 1
  Allouer_Noeud(tri.drisse);  // 2
  Allouer_Noeud(tri.amure);   // 3
  for (const t_vect3* point :
       {&f_PtStem, &f_PtDeckMastInterFwd, &f_PtMaxHoist, &f_PtBottomFurlingShackle,
        &f_PtBottomShackle, &f_PtTopFurlingShackle, &f_PtDeckMid, &f_ptTrack1Front,
        &f_ptTrack1Back, &f_ptTrack2Front, &f_ptTrack2Back, &f_ptFwdLowerShroudCp,
        &f_ptAftLowerShroudCp, &f_ptCapShroudCp, &f_ptInHauler, &f_ptOutBoardLead1,
        &f_ptOutBoardLead2, &f_ptCarPos, &f_PtDeckMastInterAft})
    Allouer_Noeud(*point);  // 4 to 22
  // The shackles of the rig in use get the long mark and the other pair a short one.
  const float a = enrouleur ? 1.0f : 0.1f;
  Allouer_Noeud(decale(f_PtBottomFurlingShackle, a));                   // 23
  Allouer_Noeud(decale(f_PtBottomFurlingShackle, -a));                  // 24
  Allouer_Noeud(decale(f_PtBottomShackle, enrouleur ? 0.1f : 1.0f));    // 25
  Allouer_Noeud(decale(f_PtBottomShackle, enrouleur ? -0.1f : -0.2f));  // 26
  Allouer_Noeud(decale(f_PtTopFurlingShackle, enrouleur ? 1.0f : 0));   // 27
  Allouer_Noeud(decale(f_PtTopFurlingShackle, enrouleur ? -1.0f : 0));  // 28
  // All four pairs are allocated whatever the count, to keep the later numbers fixed. In a
  // successful computation a spreader that is not placed lies at the levelled stem.
  for (int32_t k = 1; k <= 4; ++k) {
    Allouer_Noeud(*SpreaderBase(k));  // 29, 31, 33, 35
    Allouer_Noeud(*SpreaderTip(k));   // 30, 32, 34, 36
  }
  Allouer_Noeud(f_PtTopMastAft);                                                     // 37
  // These two nodes lie a tenth of the way from the deck point toward the stem and toward the cap
  // shroud, and make a short mark along the sheer line.
  Allouer_Noeud(ge::PlusK(f_PtDeckMid, ge::Moins(f_PtStem, f_PtDeckMid), 0.1f));     // 38
  Allouer_Noeud(ge::PlusK(f_PtDeckMid, ge::Moins(f_ptCapShroudCp, f_PtDeckMid), 0.1f));  // 39
  Allouer_Noeud(decale(f_PtTackPinOrBottomShackleCheck, 0.5f));                          // 40
  Allouer_Noeud(decale(f_PtTackPinOrBottomShackleCheck, enrouleur ? -0.5f : -0.1f));     // 41
  Allouer_Noeud(decale(tri.drisse, 0.2f));                                               // 42
  Allouer_Noeud(decale(tri.amure, 0.2f));                                                // 43

  std::vector<std::vector<int32_t>> lignes = {{4, 6}, {23, 24}, {25, 26}, {40, 41}, {27, 28}};
  if (f_PtDeckMidOk) lignes.push_back({39, 10, 38});
  for (const auto& l : {std::vector<int32_t>{5, 6}, {5, 22}, {22, 37}, {6, 37}}) lignes.push_back(l);
  const int32_t n = p.c_nbSpreaders;
  // Zero is allowed here, unlike for avecBarres: the shroud then runs straight from chainplate to
  // hoist as 17, 6. Two spreaders give 17, 30, 32, 6, passing over the tips.
  if (n >= 0 && n <= 4) {
    std::vector<int32_t> hauban{17};
    for (int32_t k = 1; k <= n; ++k) hauban.push_back(28 + 2 * k);
    hauban.push_back(6);
    lignes.push_back(hauban);
  }
  const bool avecBarres = n >= 1 && n <= 4;
  // The lower shrouds end at the base of the lowest spreader, node 29, or at the hoist when there
  // is none.
  if (f_ptFwdLowerShroudCpOk) lignes.push_back({15, avecBarres ? 29 : 6});
  if (f_ptAftLowerShroudCpOk) lignes.push_back({16, avecBarres ? 29 : 6});
  lignes.push_back({11, 12});
  lignes.push_back({13, 14});
  // The sheet runs from the car over the chosen outboard lead to the clew, with a second line from
  // the in-hauler to that lead. Any other choice draws the sheet straight from car to clew.
  if (p.c_idOutBoardLeadUsed == 0) {
    lignes.push_back({21, 19, 0});
    lignes.push_back({18, 19});
  } else if (p.c_idOutBoardLeadUsed == 1) {
    lignes.push_back({21, 20, 0});
    lignes.push_back({18, 20});
  } else {
    lignes.push_back({21, 0});
  }
  if (avecBarres)
    for (int32_t k = 1; k <= n; ++k) lignes.push_back({27 + 2 * k, 28 + 2 * k});
  lignes.push_back({2, 42});
  lignes.push_back({3, 43});
  for (const auto& ligne : lignes) Allouer_maille(ligne);

  ViderAncragesInduits();
  // A failed computation publishes no anchorage; the earlier ones have just been cleared, so none
  // stays at an old place.
  if (f_trianguValide) {
    PublierCoins(tri);
    AjouterAncrageInduit("Stem", f_PtStem, mat44_identite);
    AjouterAncrageInduit("MaxHoist", f_PtMaxHoist, mat44_identite);
    AjouterAncrageInduit("BottomFurlingShackle", f_PtBottomFurlingShackle, mat44_identite);
    AjouterAncrageInduit("BottomShackle", f_PtBottomShackle, mat44_identite);
    AjouterAncrageInduit("TopFurlingShackle", f_PtTopFurlingShackle, mat44_identite);
    // Only placed spreaders are published: another count places none.
    for (int32_t k = 1; avecBarres && k <= n; ++k) {
      AjouterAncrageInduit("Spreader" + std::to_string(k) + "Base", *SpreaderBase(k),
                           mat44_identite);
      AjouterAncrageInduit("Spreader" + std::to_string(k) + "TipStbd", *SpreaderTip(k),
                           mat44_identite);
    }
  }
  // Set last, once lines and anchorages are both complete.
  f_maillage_Ok = true;
}
