// The asymmetric chord geometry: its parameter block (record, DES description) and the
// element (anchorage triangle from three chords, corners pulled in by their margins,
// placement on a support, wire figure).

#include "sail_placement/tri_cordes_asy.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/number_format.h"
#include "foundation/stream_primitives.h"
#include "foundation/text_case.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/dialogs.h"
#include "platform/string_list.h"
#include "sail_placement/asy_ancrages_outils.h"
#include "sail_placement/champs_indexes.h"
#include "sail_placement/genois_espace.h"
#include "sail_placement/des_description.h"
#include "sail_placement/support_triangu.h"

namespace {

// Places an asymmetric sail from three chords given between its anchorages. The computation works
// in a plane with the tack anchorage at the origin and the clew anchorage on the negative x axis;
// it solves that triangle first, then derives the corners and the peak from it. Placement on a
// support and the wire figure both start from the stored triangle, and f_calcul_ok keeps it from
// being solved again until it is invalidated. Whether the sail stands on a support is read from
// the block's support name each time, so f_positionnementGlobal follows the block.
constexpr const char* kMessageCordesAsy = "Asy chord geometry calculation error; invalid input.";

// Below this squared offset of the head anchorage from the tack anchorage's vertical,
// the head anchorage stands straight above it.
constexpr float kDecalageTeteNulCordesAsy = 1e-8f;

}  // namespace

// ---- t_ptri_cordesAsy

t_ptri_cordesAsy::t_ptri_cordesAsy() {
  nom = "NewAsyChordGeometry";
  f_RefTypeVoile = "GENOA";
}

t_ptri_cordesAsy::t_ptri_cordesAsy(TStream& p_stream, const t_chaine8& p_version,
                                   t_ReelTypeEnum p_reelType)
    : t_ptri_mesuresCordes(p_stream, p_version, p_reelType) {}

void t_ptri_cordesAsy::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                     t_ReelTypeEnum p_reelType) const {
  // Writing and the reading constructor both go through the shared measures alone; a value added
  // on one side needs its counterpart on the other, or the records that follow are read out of
  // step.
  EcrireMesures(p_stream, p_version, p_reelType);
}

std::unique_ptr<t_pElt> t_ptri_cordesAsy::get_copy() const {
  return std::make_unique<t_ptri_cordesAsy>(*this);
}

void t_ptri_cordesAsy::DES_InitFromLigneDescription(std::string& p_ligne) {
  LireDescriptionMesures(p_ligne);
}

// ---- t_tri_CordesAsy: construction

t_tri_CordesAsy::t_tri_CordesAsy(std::unique_ptr<t_ptri_cordesAsy> p_bloc)
    : t_triangulationCordesDe(std::move(p_bloc)) {
  Init();
}

t_tri_CordesAsy::~t_tri_CordesAsy() = default;

// ---- Parameters

namespace {

// The block's parameters by index.
const t_champIndexe<t_ptri_cordesAsy> kChampsCordesAsy[] = {
    {1, &t_ptri_cordesAsy::f_Gu, nullptr, false},
    {2, &t_ptri_cordesAsy::f_Ch, nullptr, false},
    {3, &t_ptri_cordesAsy::f_Bo, nullptr, false},
    {4, &t_ptri_cordesAsy::f_longueur_corne},
    {5, &t_ptri_cordesAsy::f_angle_corne},
    {6, &t_ptri_cordesAsy::f_twist_corne},
    {7, &t_ptri_cordesAsy::f_incidence, nullptr, false},
    {8, &t_ptri_cordesAsy::f_marge_Amure},
    {9, &t_ptri_cordesAsy::f_marge_Drisse},
    {10, &t_ptri_cordesAsy::f_marge_Ecoute},
    {11, &t_ptri_cordesAsy::f_dirEcoute},
    {12, &t_ptri_cordesAsy::f_twistEcoute}};

}  // namespace

std::span<const t_champIndexe<t_ptri_cordesAsy>> t_tri_CordesAsy::Champs() { return kChampsCordesAsy; }

// ---- Element operations

void t_tri_CordesAsy::ReInitFromParams(bool p_updateMatiereRecurse) {
  f_angleBo = pTriCordesAsy().f_incidence;
  // An empty support name turns global placement off. Both members mirror the block, so they are
  // refreshed before the base class runs.
  f_positionnementGlobal = !pTriCordesAsy().f_RefSupport.empty();
  t_triangulation::ReInitFromParams(p_updateMatiereRecurse);
}

// ---- The computation

void t_tri_CordesAsy::calculer_triangulation() {
  if (f_calcul_ok) return;
  t_ptri_cordesAsy& p = pTriCordesAsy();
  auto [tack, head, clew, peak] = kTriSecours;
  t_vect2 AT{0, 0};
  t_vect2 AH{0, 0};
  t_vect2 AC{0, 0};
  bool ok = true;
  try {
    // Heron's rule in single precision: chords that break the triangle inequality give
    // a negative square.
    const float s = (p.f_Gu + p.f_Ch + p.f_Bo) / 2;
    // The default chords 10, 9.5 and 3.4 give s = 11.45 and a square of about 260.6. Chords 10, 5
    // and 4 cannot close: s = 9.5 and the square is about -117.6. A flat triangle, with a square
    // of zero, is let through.
    const float aire2 = s * (s - p.f_Gu) * (s - p.f_Ch) * (s - p.f_Bo);
    ok = !(aire2 < 0);
    if (ok) {
      const float h = 2 * std::sqrt(aire2) / p.f_Bo;
      const float d = p.f_Gu * p.f_Gu - h * h;
      // Rounding can bring d just under zero when the luff stands square to the foot, and its root
      // would then have no value. With luff 4, foot 3 and leech 5, h is 4 and d is 0.
      const float e = d < kDecalageTeteNulCordesAsy ? 0 : std::sqrt(d);

      AC = {-p.f_Bo, 0};
      const t_vect2 H1{e, h};
      const t_vect2 H2{-e, h};
      // Luff and height leave two mirrored heads, so the leech decides. With the default chords
      // they stand at x = 3.13 and -3.13, about 11.53 and 9.5 from the clew anchorage; the second
      // matches the leech of 9.5.
      AH = std::fabs(distance_2d(AC, H1) - p.f_Ch) < std::fabs(distance_2d(AC, H2) - p.f_Ch) ? H1
                                                                                               : H2;
      const t_vect2 L = asy_outils::unitaire2(asy_outils::moins2(AH, AT));
      // The margins shorten the sail inside its anchorages: 0.2 at the tack and 0.3 at the head
      // leave a luff of 9.5 on a chord of 10.
      tack = asy_outils::en3d(asy_outils::plus2(AT, L, p.f_marge_Amure));
      head = asy_outils::en3d(asy_outils::plus2(AH, L, -p.f_marge_Drisse));
      const t_vect3 v = asy_outils::unitaire(genesp::Moins(head, tack));
      clew = PointParAnglesDansTriangle3dRef(tack, head, asy_outils::en3d(AC), /*withMidpoint=*/false,
                                             p.f_twistEcoute, p.f_marge_Ecoute, p.f_dirEcoute, v,
                                             head, tack);
      // Older files measured the gaff angle the other way: restate it once.
      ReprendreCorneAncienne(tack, head, clew);
      // PlacerCorne reads the gaff angle in the current convention whatever the block's mode says,
      // so an older angle must have been restated before this call.
      peak = PlacerCorne(tack, head, clew);
    }
  } catch (...) {
    f_calcul_ok = false;
    ok = false;
    Notice(p.MessageErreur(kMessageCordesAsy));
  }
  // The setters take the peak before the clew, unlike the order in which the fallback triangle is
  // unpacked above. The peak has no margin and serves as its own anchorage.
  SetTriangle(tack, head, peak, clew);
  SetAncragesTri(asy_outils::en3d(AT), asy_outils::en3d(AH), peak, asy_outils::en3d(AC));
  ConclureCalcul(ok, kTriSecours, kAncragesSecours, kMessageCordesAsy);
}

// ---- Placement on a support

bool t_tri_CordesAsy::PositionnerSurSupport() {
  const t_ptri_cordesAsy& p = pTriCordesAsy();
  f_positionnementGlobal = !p.f_RefSupport.empty();
  GetTriangle();
  if (p.f_RefSupport.empty()) return false;
  t_mat44 repereSupport;
  t_SupportTriangu* support = SupportDePlacement(repereSupport);
  if (support == nullptr) return false;

  f_positionnementGlobal = true;
  const t_vect3 guindant = GuindantSurSupport(*support, repereSupport);
  // The luff chord, behind or in front of the mast.
  const std::string type = AnsiUpperCase(p.f_RefTypeVoile);
  // The type is searched for a word, not compared whole, and MAINSAIL wins if several occur. A
  // type with none of the three words gets no placement here, yet the result is still true because
  // the support was found.
  if (type.find("MAINSAIL") != std::string::npos)
    PlacerDerriereMat(*support, repereSupport, guindant, p.f_Gu);
  else if (type.find("GENOA") != std::string::npos || type.find("ASY") != std::string::npos)
    PlacerDevantMat(*support, repereSupport, guindant, p.f_Gu);
  return true;
}

// ---- Wire figure

void t_tri_CordesAsy::ConstruireMaillage() {
  ViderMaillage();
  f_positionnementGlobal = !pTriCordesAsy().f_RefSupport.empty();
  t_vect3 places[7];
  AllouerContourEtAncrages(f_positionnementGlobal ? &f_position : nullptr, places);
  ViderAncragesInduits();
  // The outline starts at the clew and runs through peak and head to the tack, so the indices are
  // reordered to tack, head, clew, peak. The old anchorages were emptied before the test, so an
  // invalid triangle publishes none.
  if (f_trianguValide) PublierCoins({places[3], places[2], places[0], places[1]});
  f_maillage_Ok = true;
}
