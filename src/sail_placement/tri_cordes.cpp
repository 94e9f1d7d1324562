// The chord geometry: its parameter block (record, DES description) and the element
// (triangle from three chords, placement on a support, wire figure).

#include "sail_placement/tri_cordes.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "foundation/stream_primitives.h"
#include "foundation/text_case.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/dialogs.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "sail_placement/champs_indexes.h"
#include "sail_placement/champs_des.h"
#include "sail_placement/champs_flux.h"
#include "sail_placement/des_description.h"
#include "sail_placement/support_triangu.h"

namespace {

// Builds a sail triangle from its luff, leech and foot chords, f_Gu, f_Ch and f_Bo, and sets it on
// a support. The block's values arrive from a stream, a description line, an index or a name, or
// are measured from an existing triangle. The computation solves the chords in a plane, adds the
// anchorages at their margins, then moves and turns the whole so that the tack anchorage is the
// origin. Placement and the wire figure work from that result, and fallback corners stand in when
// the chords cannot form a triangle.
constexpr const char* kMessageCourt = "Geometry calculation error; invalid input.";
constexpr const char* kMessageLong = "Chord geometry calculation error; invalid input.";
constexpr const char* kFinLigne = "\r\n";

// Below this squared offset of the head from the tack's vertical, the head stands
// straight above the tack (a luff chord equal to the height).
constexpr double kDecalageTeteNul = 1e-8;

t_vect2 moins(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }
t_vect2 plus(const t_vect2& a, const t_vect2& v, float k) {
  return {a[0] + k * v[0], a[1] + k * v[1]};
}
// A null vector gives NaN on purpose: the computation then ends as invalid input.
t_vect2 unitaire(const t_vect2& v) {
  const float l = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  return {v[0] / l, v[1] / l};
}
t_vect3 en3d(const t_vect2& v) { return {v[0], v[1], 0}; }

std::string nombreMessage(float v) { return FormatFixed(v, 5); }

}  // namespace

// ---- t_ptri_cordes

t_ptri_cordes::t_ptri_cordes() { nom = "NewChordGeometry"; }

namespace {

// The shared measures' stream record, field by field in its order.
const champs_flux::Membre<t_ptri_mesuresCordes> kFluxCordes[] = {
    &t_ptri_mesuresCordes::f_longueur_corne, &t_ptri_mesuresCordes::f_angle_corne,
    &t_ptri_mesuresCordes::f_twist_corne,    &t_ptri_mesuresCordes::f_Gu,
    &t_ptri_mesuresCordes::f_Ch,             &t_ptri_mesuresCordes::f_Bo,
    &t_ptri_mesuresCordes::f_marge_Amure,    &t_ptri_mesuresCordes::f_marge_Drisse,
    &t_ptri_mesuresCordes::f_marge_Ecoute,   &t_ptri_mesuresCordes::f_dirEcoute,
    &t_ptri_mesuresCordes::f_twistEcoute,    &t_ptri_mesuresCordes::f_incidence,
    &t_ptri_mesuresCordes::f_RefSupport,     &t_ptri_mesuresCordes::f_RefTypeVoile,
    &t_ptri_mesuresCordes::f_ModeCalculCorne,
};

// The shared measures' description line, field by field in its order.
const champs_des::Champ<t_ptri_mesuresCordes> kDesCordes[] = {
    champs_des::Reel(&t_ptri_mesuresCordes::f_Gu),
    champs_des::Reel(&t_ptri_mesuresCordes::f_Ch),
    champs_des::Reel(&t_ptri_mesuresCordes::f_Bo),
    champs_des::Reel(&t_ptri_mesuresCordes::f_longueur_corne),
    champs_des::Angle(&t_ptri_mesuresCordes::f_angle_corne),
    champs_des::Angle(&t_ptri_mesuresCordes::f_twist_corne),
    champs_des::Angle(&t_ptri_mesuresCordes::f_incidence),
    champs_des::Texte(&t_ptri_mesuresCordes::f_RefSupport),
    champs_des::Texte(&t_ptri_mesuresCordes::f_RefTypeVoile),
    champs_des::Reel(&t_ptri_mesuresCordes::f_marge_Amure),
    champs_des::Reel(&t_ptri_mesuresCordes::f_marge_Drisse),
    champs_des::Reel(&t_ptri_mesuresCordes::f_marge_Ecoute),
    champs_des::Reel(&t_ptri_mesuresCordes::f_dirEcoute),
    champs_des::Angle(&t_ptri_mesuresCordes::f_twistEcoute),
    champs_des::Entier(&t_ptri_mesuresCordes::f_ModeCalculCorne),
};

}  // namespace

t_ptri_mesuresCordes::t_ptri_mesuresCordes(TStream& p_stream, const t_chaine8& p_version,
                                           t_ReelTypeEnum p_reelType)
    : t_pElt(p_stream, p_version, p_reelType) {
  // The same table drives EcrireMesures, so reading and writing keep one order.
  champs_flux::Lire<t_ptri_mesuresCordes>(kFluxCordes, p_stream, p_reelType, *this);
}

void t_ptri_mesuresCordes::EcrireMesures(TStream& p_stream, const t_chaine8& p_version,
                                         t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  champs_flux::Ecrire<t_ptri_mesuresCordes>(kFluxCordes, p_stream, p_reelType, *this);
}

void t_ptri_mesuresCordes::LireDescriptionMesures(std::string& p_ligne) {
  champs_des::LireLigne<t_ptri_mesuresCordes>(kDesCordes, p_ligne, *this);
}

std::string t_ptri_mesuresCordes::GetLigneDescription() const {
  return champs_des::Ligne<t_ptri_mesuresCordes>(kDesCordes, *this);
}

// Values are printed as stored, to five decimals, so the gaff angle appears in radians: 20° shows
// as 0.34907.
std::string t_ptri_mesuresCordes::MessageErreur(const char* p_titre) const {
  // Appended piece by piece: g++ 12 misreads the chained + of a literal as an overflow.
  std::string message = p_titre;
  message += kFinLigne;
  return message + "(Lu=" + nombreMessage(f_Gu) + ", Le=" + nombreMessage(f_Ch) +
         ", F=" + nombreMessage(f_Bo) + ")" + kFinLigne +
         "(Tm=" + nombreMessage(f_marge_Amure) + ", Hm=" + nombreMessage(f_marge_Drisse) +
         ", Cm=" + nombreMessage(f_marge_Ecoute) + ", Cd=" + nombreMessage(f_dirEcoute) +
         ")" + kFinLigne +
         "(Ha=" + nombreMessage(f_angle_corne) + ", Hl=" + nombreMessage(f_longueur_corne) +
         ", Ht=" + nombreMessage(f_twist_corne) + ")";
}

void t_ptri_mesuresCordes::MettreMesuresAEchelle(float p_facteur, bool p_avecPosition) {
  // Angles stay out, and so does f_dirEcoute, a fraction of the luff: 0.4 of a luff of 10 is 4,
  // and after a factor of 2 the same 0.4 gives 8.
  for (float* longueur : {&f_longueur_corne, &f_Gu, &f_Ch, &f_Bo, &f_marge_Amure,
                          &f_marge_Drisse, &f_marge_Ecoute})
    *longueur *= p_facteur;
  if (p_avecPosition)
    for (float& c : posi) c *= p_facteur;
}

t_ptri_cordes::t_ptri_cordes(TStream& p_stream, const t_chaine8& p_version,
                             t_ReelTypeEnum p_reelType)
    : t_ptri_mesuresCordes(p_stream, p_version, p_reelType) {
  // The flag follows the shared measures, as WriteToStream puts it; swapping the two would misread
  // the whole record.
  f_Symmetrique = ReadBooleanFromStream(p_stream);
}

void t_ptri_cordes::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                  t_ReelTypeEnum p_reelType) const {
  EcrireMesures(p_stream, p_version, p_reelType);
  WriteBooleanToStream(p_stream, f_Symmetrique);
}

std::unique_ptr<t_pElt> t_ptri_cordes::get_copy() const {
  return std::make_unique<t_ptri_cordes>(*this);
}

void t_ptri_cordes::DES_InitFromLigneDescription(std::string& p_ligne) {
  LireDescriptionMesures(p_ligne);
  // The line has no field for the flag. Left on, it would make the next computation replace the
  // leech and gaff angle just read.
  f_Symmetrique = false;
}

// ---- t_tri_Cordes: construction

t_tri_Cordes::t_tri_Cordes(std::unique_ptr<t_ptri_cordes> p_bloc) : t_triangulationCordesDe(std::move(p_bloc)) {
  Init();
}

t_tri_Cordes::~t_tri_Cordes() = default;

// ---- Parameters

void t_tri_Cordes::Adapte(const t_triangle& p_triangle) {
  // The result holds the twist first and the angle second, which is why the indices look swapped
  // below. Margins and f_Symmetrique are kept; with that flag on, the next computation derives the
  // leech, angle and twist again.
  const t_vect2 angles = AnglesPointDansTriangle3d(p_triangle.amure, p_triangle.drisse,
                                                   p_triangle.ecoute, p_triangle.corne,
                                                   p_triangle.drisse);
  SetParams(distance_3d(p_triangle.amure, p_triangle.drisse),
            distance_3d(p_triangle.ecoute, p_triangle.drisse),
            distance_3d(p_triangle.amure, p_triangle.ecoute),
            distance_3d(p_triangle.corne, p_triangle.drisse),
            /*p_angleCorne=*/angles[1], /*p_TwistCorne=*/angles[0], /*p_angleBordure=*/0);
}

void t_tri_Cordes::SetParams(float p_cordeGu, float p_cordeCh, float p_cordeBo, float p_longCorne,
                             float p_angleCorne, float p_TwistCorne, float p_angleBordure) {
  t_ptri_cordes& p = pTriCordes();
  p.f_Gu = p_cordeGu;
  p.f_Ch = p_cordeCh;
  p.f_Bo = p_cordeBo;
  p.f_longueur_corne = p_longCorne;
  p.f_angle_corne = p_angleCorne;
  p.f_twist_corne = p_TwistCorne;
  p.f_incidence = p_angleBordure;
  // Invalidated once, after all seven values are in place.
  invalider3D();
}

namespace {

// The block's parameters by index.
const t_champIndexe<t_ptri_cordes> kChampsCordes[] = {
    {1, &t_ptri_cordes::f_Gu},
    {2, &t_ptri_cordes::f_Ch},
    {3, &t_ptri_cordes::f_Bo},
    {4, &t_ptri_cordes::f_longueur_corne},
    {5, &t_ptri_cordes::f_angle_corne},
    {6, &t_ptri_cordes::f_twist_corne},
    {7, &t_ptri_cordes::f_incidence}};

}  // namespace

std::span<const t_champIndexe<t_ptri_cordes>> t_tri_Cordes::Champs() { return kChampsCordes; }

namespace {

// The by-name keys, exact and case-sensitive, with their index.
int32_t indiceParam(const std::string& p_param) {
  // These numbers must agree with kChampsCordes, since the name is only a way to reach the same
  // index.
  if (p_param == "GU") return 1;
  if (p_param == "CH") return 2;
  if (p_param == "BO") return 3;
  if (p_param == "LONGUEUR_CORNE") return 4;
  if (p_param == "ANGLE_CORNE") return 5;
  if (p_param == "TWIST_CORNE") return 6;
  if (p_param == "INCIDENCE") return 7;
  // No entry of the table has index 0, so an unknown name selects no field.
  return 0;
}

}  // namespace

float t_tri_Cordes::valeurParam(const std::string& p_param) {
  return GetByIndex(indiceParam(p_param));
}

void t_tri_Cordes::modifParam(const std::string& p_param, float p_val) {
  EcrireChampIndexe<t_ptri_cordes>(Champs(), pTriCordes(), indiceParam(p_param), p_val);
}

// ---- Element operations

void t_tri_Cordes::ReInitFromParams(bool p_updateMatiereRecurse) {
  f_angleBo = pTriCordes().f_incidence;
  t_triangulation::ReInitFromParams(p_updateMatiereRecurse);
}

// ---- The computation

namespace {

// Symmetric sail: the head edge centred over the foot gives the gaff angle and the
// leech chord. The derived values are kept only when they exist; false otherwise.
bool deriverSymetrique(t_ptri_cordes& p) {
  // The head edge is as far from the tack as from the clew, measured along the foot. With a foot
  // of 5, a head edge of 1 and a luff of 10, decalage is 2, the angle is -asin(0.2), about -0.201,
  // and the leech is sqrt(96 + 9), about 10.25.
  p.f_twist_corne = 0;
  // Avoids dividing by a null luff; the angle and leech then stay as given.
  if (p.f_Gu == 0) return true;
  const double decalage = (double(p.f_Bo) - p.f_longueur_corne) / 2;
  const double angle = -std::asin(decalage / p.f_Gu);
  const double ch2 = std::pow(std::cos(angle) * p.f_Gu, 2) + std::pow(p.f_Bo - decalage, 2);
  if (ch2 < 0) return false;
  const double ch = std::sqrt(ch2);
  // An offset longer than the luff makes asin return NaN, which passes the test for a negative
  // square because comparisons with NaN are false. This check stops it.
  if (!std::isfinite(angle) || !std::isfinite(ch)) return false;
  p.f_angle_corne = float(angle);
  p.f_Ch = float(ch);
  return true;
}

}  // namespace

void t_tri_Cordes::calculer_triangulation() {
  if (f_calcul_ok) return;
  t_ptri_cordes& p = pTriCordes();
  auto [tack, head, clew, peak] = kTriSecours;
  t_vect2 AT{0, 0};
  t_vect2 AH{0, 0};
  t_vect2 AC{0, 0};
  bool ok = true;
  try {
    // Must come first: it rewrites the leech that the area below uses.
    if (p.f_Symmetrique) ok = deriverSymetrique(p);

    // Heron's rule; chords that break the triangle inequality give a negative square.
    double aire2 = 0;
    if (ok) {
      const double s = (double(p.f_Gu) + p.f_Ch + p.f_Bo) / 2;
      // Chords of 10, 9 and 3 give s = 11 and 11 * 1 * 2 * 8 = 176. With 10, 5 and 3 the product
      // is -216, and the chords are refused.
      aire2 = s * (s - p.f_Gu) * (s - p.f_Ch) * (s - p.f_Bo);
      ok = !(aire2 < 0);
    }
    if (ok) {
      // Twice the area over the foot is the head's height: sqrt(176) gives about 8.84 for the 10,
      // 9, 3 case.
      const double h = 2 * std::sqrt(aire2) / p.f_Bo;
      const double d = double(p.f_Gu) * p.f_Gu - h * h;
      // Rounding can leave d slightly negative when the head is above the tack; taking 0 avoids
      // the NaN of its square root.
      const double e = d < kDecalageTeteNul ? 0 : std::sqrt(d);

      t_vect2 T{0, 0};
      t_vect2 C{-p.f_Bo, 0};
      const t_vect2 H1{float(-e), float(h)};
      const t_vect2 H2{float(e), float(h)};
      // The luff and height allow a head on either side of the tack, and the leech decides. For
      // 10, 9 and 3, e is about 4.67: H1 lies 9 from the clew, H2 about 11.7, so H1 is taken. A
      // tie also gives H1.
      t_vect2 H = std::fabs(distance_2d(C, H2) - p.f_Ch) < std::fabs(distance_2d(C, H1) - p.f_Ch)
                      ? H2
                      : H1;

      const t_vect2 L = unitaire(moins(H, T));
      AT = plus(T, L, -p.f_marge_Amure);
      AH = plus(H, L, p.f_marge_Drisse);
      // S is the point of the luff that the sheet line aims from: it passes through the clew and
      // reaches the anchorage f_marge_Ecoute beyond it.
      const t_vect2 S = plus(T, L, p.f_dirEcoute * p.f_Gu);
      const t_vect2 W = unitaire(moins(C, S));
      AC = plus(C, W, p.f_marge_Ecoute);

      // The tack anchorage at the origin, the clew anchorage on the negative x axis.
      const t_vect2 decalage = moins(T, AT);
      for (t_vect2* q : {&T, &C, &H, &AT, &AH, &AC}) *q = plus(*q, decalage, 1);
      const float phi = angle_signe_vecteurs_2d(moins(AC, AT), {-1, 0});
      // AT is the pivot and is left out. The copy of *q keeps the input intact while the result is
      // written over it.
      for (t_vect2* q : {&T, &C, &H, &AH, &AC}) rotation_autour_point_2d(AT, t_vect2(*q), *q, phi);

      tack = en3d(T);
      clew = en3d(C);
      head = en3d(H);

      // Older files measured the gaff angle the other way: restate it once.
      ReprendreCorneAncienne(tack, head, clew);
      // Needs the corners in their final position, so it follows the turn.
      peak = PlacerCorne(tack, head, clew);
    }
  } catch (...) {
    f_calcul_ok = false;
    ok = false;
    Notice(p.MessageErreur(kMessageLong));
  }
  // Reached on failure too: refused chords leave the fallback corners set at the start, with the
  // tack, head and clew anchorages at the origin.
  SetTriangle(tack, head, peak, clew);
  SetAncragesTri(en3d(AT), en3d(AH), peak, en3d(AC));
  ConclureCalcul(ok, kTriSecours, kAncragesSecours, kMessageCourt);
}

// ---- Placement on a support

bool t_tri_Cordes::PositionnerSurSupport() {
  // Cleared first, so an early return leaves the sail marked as not placed.
  f_positionnementGlobal = false;
  GetTriangle();
  const t_ptri_cordes& p = pTriCordes();
  if (p.f_RefSupport.empty()) return false;
  GetTriangle();
  t_mat44 repereSupport;
  t_SupportTriangu* support = SupportDePlacement(repereSupport);
  if (support == nullptr) return false;

  f_positionnementGlobal = true;
  const t_vect3 guindant = GuindantSurSupport(*support, repereSupport);
  // A mainsail uses the length of the support's luff vector, a genoa its own luff plus both
  // margins: 10 + 0.2 + 0.1 = 10.3.
  if (AnsiSameText(p.f_RefTypeVoile, "MAINSAIL")) {
    // The luff reaching the head anchorage's distance.
    PlacerDerriereMat(*support, repereSupport, guindant, norme_3d(guindant));
  } else if (p.f_RefTypeVoile == "GENOA") {
    // At the distance of the head anchorage from the tack anchorage.
    PlacerDevantMat(*support, repereSupport, guindant, p.f_Gu + p.f_marge_Amure + p.f_marge_Drisse);
  }
  // A sail type that matches neither name also ends here, flagged as global but without a mast
  // placement.
  return true;
}

// ---- Wire figure

void t_tri_Cordes::ConstruireMaillage() {
  ViderMaillage();
  f_positionnementGlobal = true;
  t_vect3 places[7];
  AllouerContourEtAncrages(&f_position, places);
  ViderAncragesInduits();
  if (f_trianguValide) {
    // The names follow the indices of places, so both must change together. The loop publishes
    // Clew, Tack, HeadFwd, HeadAft, then ClewAnc, TackAnc and HeadFwdAnc.
    const char* noms[7] = {"Clew", "HeadAft", "HeadFwd", "Tack", "TackAnc", "HeadFwdAnc", "ClewAnc"};
    // Published in this order, whatever the order of the nodes.
    for (int32_t i : {0, 3, 2, 1, 6, 4, 5}) AjouterAncrageInduit(noms[i], places[i], mat44_identite);
  }
  f_maillage_Ok = true;
}
