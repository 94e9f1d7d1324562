// The measured mainsail geometry: its parameter block (one table of fields drives the
// record, the description line, the properties and the scaling) and the element
// (corners, bent mast, marks and boom from the measurements, wire figure).

#include "sail_placement/tri_gv4.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <variant>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "foundation/stream_primitives.h"
#include "foundation/text_case.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "sail_placement/champs_flux.h"
#include "sail_placement/des_description.h"

namespace gv4_champs {

using Membre = champs_flux::Membre<t_ptri_gV4>;

// Computes a mainsail from rig measurements, with its bent mast, measurement marks and boom, and
// draws them in colour. One table, kChamps, describes the parameter block; streaming, copying, the
// description line, indexed access and scaling all walk it, so a field is declared there once.
// calculer_triangulation rejects impossible edges, has CalculerPoints fill the result fields,
// concludes, and then hands the mast line on through RafraichirDonneesMat. ConstruireMaillage
// starts from GetTriangle and builds nodes and strands from those same fields. The element owns
// three mast polygons, which must exist before a reset, a computation or a copy.
enum Drapeau : uint8_t {
  kAucun = 0,
  kEchelle = 1,  // a length ScaleElem multiplies
  kDegres = 2,   // radians in the block, degrees in the description line
  kArrondi = 4,  // read as a whole number (halves to even)
};

// The alternative held by membre decides how a field is read and written, so no separate type tag
// is kept. The flags act on reals alone; defautDES serves reals and integers, while a text or a
// yes/no field ignores it.
struct Champ {
  const char* propriete;  // published name; the index below says whether it is published
  int32_t indice;         // property index, 0 for none
  int32_t rangDES;        // place in the description line, from 0
  Membre membre;
  uint8_t drapeaux;
  float defautDES;        // a missing real or integer in the description line
};

using P = t_ptri_gV4;

// Every field once, in record order; the description line has its own order (rangDES).
const Champ kChamps[] = {
    {"P", 1, 0, &P::f_P, kEchelle, 0},
    {"E", 2, 1, &P::f_E, kEchelle, 0},
    {"overrideP", 59, 73, &P::f_overrideP, kEchelle, -1},
    {"overrideE", 60, 74, &P::f_overrideE, kEchelle, -1},
    {"Luff2Block", 3, 2, &P::f_Luff2Block, kEchelle, 0},
    {"LeechMax", 4, 3, &P::f_LeechMax, kEchelle, 0},
    {"Foot2Block", 5, 4, &P::f_Foot2Block, kEchelle, 0},
    {"BackMastToBackstay", 6, 5, &P::f_BackMastToBackstay, kEchelle, 0},
    {"BackMastToBackstayAtMaxHoist", 7, 6, &P::f_BackMastToBackstayAtMaxHoist, kEchelle, 0},
    {"RigType", 8, 7, &P::f_RigType, kAucun, 0},
    {"MastWidth", 9, 8, &P::f_MastWidth, kAucun, 0},
    {"MastConstruction", 10, 9, &P::f_MastConstruction, kAucun, 0},
    {"SpreadersType", 11, 10, &P::f_SpreadersType, kAucun, 0},
    {"SpreadersNumber", 12, 11, &P::f_SpreadersNumber, kAucun, 0},
    {"JumperSpreaders", 13, 12, &P::f_JumperSpreaders, kAucun, 0},
    {"RunnerHeight", 14, 13, &P::f_RunnerHeight, kEchelle, 0},
    {"CheckStayHeight", 15, 14, &P::f_CheckStayHeight, kEchelle, 0},
    {"BabyStay", 16, 15, &P::f_BabyStay, kAucun, 0},
    {"BackstayAdjuster", 17, 16, &P::f_BackstayAdjuster, kAucun, 0},
    {"MastBend_PreBend75", 18, 17, &P::f_MastBend_PreBend75, kEchelle, 0},
    {"MastBend_PreBend50", 19, 18, &P::f_MastBend_PreBend50, kEchelle, 0},
    {"MastBend_PreBend25", 20, 19, &P::f_MastBend_PreBend25, kEchelle, 0},
    {"MastBend_WorkingBend75", 21, 20, &P::f_MastBend_WorkingBend75, kEchelle, 0},
    {"MastBend_WorkingBend50", 22, 21, &P::f_MastBend_WorkingBend50, kEchelle, 0},
    {"MastBend_WorkingBend25", 23, 22, &P::f_MastBend_WorkingBend25, kEchelle, 0},
    {"MastBend_Max", 24, 23, &P::f_MastBend_Max, kEchelle, 0},
    {"MastRakeRd", 25, 24, &P::f_MastRakeRd, kDegres, 0},
    {"Boom_ClewSlugType", 26, 25, &P::f_Boom_ClewSlugType, kAucun, 0},
    {"Boom_ClewCar", 27, 26, &P::f_Boom_ClewCar, kAucun, 0},
    {"Boom_NumberOfReefLines", 28, 27, &P::f_Boom_NumberOfReefLines, kAucun, 0},
    {"Boom_ReefBlocksOnBoom", 29, 28, &P::f_Boom_ReefBlocksOnBoom, kAucun, 0},
    {"Boom_SingleLineReefing", 30, 29, &P::f_Boom_SingleLineReefing, kAucun, 0},
    {"Boom_LuffReefAttachment", 31, 30, &P::f_Boom_LuffReefAttachment, kAucun, 0},
    {"TackPinAft", 32, 31, &P::f_TackPinAft, kAucun, 0},
    {"ReefHookAft", 33, 32, &P::f_ReefHookAft, kAucun, 0},
    {"Reef1", 34, 33, &P::f_Reef1, kAucun, 0},
    {"Reef2", 35, 34, &P::f_Reef2, kAucun, 0},
    {"Reef3", 36, 35, &P::f_Reef3, kAucun, 0},
    {"FootGrooveAft", 37, 36, &P::f_FootGrooveAft, kAucun, 0},
    {"TackPinUp", 38, 37, &P::f_TackPinUp, kAucun, 0},
    {"ReefHookUp", 39, 38, &P::f_ReefHookUp, kAucun, 0},
    {"BottomOfMastGate", 40, 39, &P::f_BottomOfMastGate, kAucun, 0},
    {"TopOfMastGate", 41, 40, &P::f_TopOfMastGate, kAucun, 0},
    {"HeightOfAdditionalFeeder", 42, 41, &P::f_HeightOfAdditionalFeeder, kAucun, 0},
    {"HeightOfSlideStop", 43, 42, &P::f_HeightOfSlideStop, kAucun, 0},
    {"ClewPinUp", 44, 43, &P::f_ClewPinUp, kAucun, 0},
    {"BackOfMastToTrackStart", 45, 44, &P::f_BackOfMastToTrackStart, kAucun, 0},
    {"HalyardShacklePinDiameter", 46, 45, &P::f_HalyardShacklePinDiameter, kAucun, 0},
    {"HalyardShackleThroatWidth", 47, 46, &P::f_HalyardShackleThroatWidth, kAucun, 0},
    {"ReefBlockAftReef1", 48, 47, &P::f_ReefBlockAftReef1, kAucun, 0},
    {"ReefBlockAftReef2", 49, 48, &P::f_ReefBlockAftReef2, kAucun, 0},
    {"ReefBlockAftReef3", 50, 49, &P::f_ReefBlockAftReef3, kAucun, 0},
    {"LuffHardwareType", 51, 50, &P::f_LuffHardwareType, kAucun, 0},
    {"LuffHardwareWidth", 52, 51, &P::f_LuffHardwareWidth, kAucun, 0},
    {"LuffHardwareThroat", 53, 52, &P::f_LuffHardwareThroat, kAucun, 0},
    {"LuffHardwareRopeDiameter", 54, 53, &P::f_LuffHardwareRopeDiameter, kAucun, 0},
    {"FootHardwareType", 55, 54, &P::f_FootHardwareType, kAucun, 0},
    {"FootHardwareWidth", 56, 55, &P::f_FootHardwareWidth, kAucun, 0},
    {"FootHardwareThroat", 57, 56, &P::f_FootHardwareThroat, kAucun, 0},
    {"FootHardwareRopeDiameter", 58, 57, &P::f_FootHardwareRopeDiameter, kAucun, 0},
    {"Dist_PtoTopMast", 117, 69, &P::f_Dist_PtoTopMast, kEchelle, 0},
    {"marge_Ecoute", 107, 58, &P::f_marge_Ecoute, kEchelle, 0},
    {"marge_Drisse", 108, 59, &P::f_marge_Drisse, kEchelle, 0},
    {"Bome90deg", 113, 64, &P::f_bome90deg, kArrondi, 0},
    {"incidence", 114, 65, &P::f_incidence, kDegres, 0},
    {"SlidesOffset", 118, 70, &P::f_SlidesOffset, kEchelle, 0},
    {"TackVertOffset", 119, 71, &P::f_TackVertOffset, kEchelle, 0},
    {"Longueur_corne", 110, 61, &P::f_longueur_corne, kEchelle, 0},
    {"Angle_corne", 111, 62, &P::f_angle_corne, kDegres, 0},
    {"Twist_corne", 112, 63, &P::f_twist_corne, kDegres, 0},
    {"SlidesOffsetMode", 120, 72, &P::f_SlidesOffsetMode, kAucun, 1},
    {"NbLattes", 0, 60, &P::f_NbLattes, kAucun, 0},
    {"ModeCalculCorne", 0, 66, &P::f_ModeCalculCorne, kAucun, 0},
    {"LuffBackStayEval_LuffPercent", 115, 67, &P::f_LuffBackStayEval_LuffPercent, kAucun, 0},
    {"LuffBackStayEval_BackstayPercent", 116, 68, &P::f_LuffBackStayEval_BackstayPercent, kAucun,
     0},
};

// The number of entries also sets the range of description ranks, 0 to 74. Adding a field means
// giving it the next free rank and raising the asserted count.
constexpr int32_t kNbChamps = int32_t(std::size(kChamps));
static_assert(kNbChamps == 75);

// The fields in description order; a rank given twice or missing is a fault of the table.
const std::array<const Champ*, kNbChamps>& OrdreDES() {
  // Built on first use and kept. If the check throws, the static stays uninitialised and the next
  // call tries again.
  static const std::array<const Champ*, kNbChamps> ordre = [] {
    std::array<const Champ*, kNbChamps> o{};
    for (const Champ& c : kChamps) {
      // There are as many ranks as fields, so with each in range and none taken twice, no slot can
      // stay null. For example overrideP is third in the record but goes to slot 73.
      if (c.rangDES < 0 || c.rangDES >= kNbChamps || o[size_t(c.rangDES)] != nullptr)
        throw std::logic_error("t_ptri_gV4: description ranks of the field table");
      o[size_t(c.rangDES)] = &c;
    }
    return o;
  }();
  return ordre;
}

// Index 0 is refused before the search because it marks unpublished fields; otherwise it would
// find NbLattes. Gaps such as 61 give null, and if an index were entered twice the first entry
// would win.
const Champ* ChampDIndice(int32_t p_index) {
  if (p_index <= 0) return nullptr;
  for (const Champ& c : kChamps)
    if (c.indice == p_index) return &c;
  return nullptr;
}

template <class T>
T P::* MembreDe(const Champ* c) {
  // Yields null for a field of another type: there is no conversion, so a caller asking with the
  // wrong T gets the same answer as for an unknown index.
  if (c == nullptr) return nullptr;
  if (const auto* m = std::get_if<T P::*>(&c->membre)) return *m;
  return nullptr;
}

// The block's field of type T an index names, or null.
template <class T, class Bloc>
auto ChampDe(Bloc& p, int32_t p_index) {
  // Bloc is deduced, so a const block yields a pointer to const and the getters cannot write
  // through it. The pointer aims into the block and lives no longer than it does.
  const auto m = MembreDe<T>(ChampDIndice(p_index));
  return m ? &(p.*m) : nullptr;
}

constexpr double kDegresParRadian = 180.0 / std::numbers::pi;

}  // namespace gv4_champs

namespace {

constexpr const char* kGv4Message = "Mainsail(3) geometry calculation error; invalid input.";

// Every corner and anchorage of a sail that did not get through.
constexpr t_triangle kGv4Origine{};

constexpr int32_t kGv4PasMat = 100;            // the mast lines have one point more
constexpr float kGv4PourcentVisible = 1e-4f;   // below this the clearance is not drawn
constexpr double kGv4SansCourbure = 1e-8;      // a smaller pre-bend 50 shapes nothing
constexpr float kGv4MarqueMin = 0.01f;         // the corner marks of a tiny sail stay visible

// Most points below are built by chaining this call: along the mast direction, then along the aft
// direction. A negative factor goes down the mast or forward.
t_vect2 gv4Plus(const t_vect2& a, const t_vect2& v, double k) {
  return {float(a[0] + k * v[0]), float(a[1] + k * v[1])};
}
t_vect2 gv4Moins(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }
t_vect3 gv4Plus3(const t_vect3& a, const t_vect3& v, double k) {
  return {float(a[0] + k * v[0]), float(a[1] + k * v[1]), float(a[2] + k * v[2])};
}
t_vect3 gv4Moins3(const t_vect3& a, const t_vect3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
t_vect3 gv4En3d(const t_vect2& v) { return {v[0], v[1], 0}; }
// A null vector gives NaN on purpose: the computation then ends as invalid input.
t_vect2 gv4Unitaire2(const t_vect2& v) {
  const double l = std::hypot(double(v[0]), double(v[1]));
  return {float(v[0] / l), float(v[1] / l)};
}
t_vect3 gv4Unitaire3(const t_vect3& v) {
  const double l = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
  return {float(v[0] / l), float(v[1] / l), float(v[2] / l)};
}
// For the drawing: a mark along a null direction stays on its corner.
t_vect3 gv4VersOuSurPlace(const t_vect3& depuis, const t_vect3& vers, double k) {
  const t_vect3 v = gv4Moins3(vers, depuis);
  const double l = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
  // k is a length, not a fraction: for a target 4 away, k = 0.2 gives a factor of 0.05. Written as
  // a negated test, it also sends a NaN length back to the starting point.
  if (!(l > 0)) return depuis;
  return gv4Plus3(depuis, v, k / l);
}
// Builds a target by adding the direction to the start, which lets the function above do the
// scaling. The direction's own length does not matter.
t_vect3 gv4DirectionOuSurPlace(const t_vect3& depuis, const t_vect3& direction, double k) {
  return gv4VersOuSurPlace(depuis, gv4Plus3(depuis, direction, 1), k);
}
bool gv4Fini2(const t_vect2& p) { return std::isfinite(p[0]) && std::isfinite(p[1]); }
bool gv4Fini3(const t_vect3& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// The line's own colour where it is dark, white where it is light, and the reverse.
t_coul4Byte gv4Contraste(const t_coul4Byte& c) {
  // Each channel is judged alone against 128, so (200, 60, 60) becomes (0, 255, 255). The alpha
  // passes through.
  return {uint8_t(c[0] >= 128 ? 0 : 255), uint8_t(c[1] >= 128 ? 0 : 255),
          uint8_t(c[2] >= 128 ? 0 : 255), c[3]};
}
// Pushes each channel to its nearer extreme: (200, 60, 60) becomes (255, 0, 0), the exact opposite
// of what gv4Contraste returns for the same colour.
t_coul4Byte gv4Franche(const t_coul4Byte& c) {
  return {uint8_t(c[0] >= 128 ? 255 : 0), uint8_t(c[1] >= 128 ? 255 : 0),
          uint8_t(c[2] >= 128 ? 255 : 0), c[3]};
}

std::string gv4TexteDES(std::string p_texte) {
  // "," separates the values of the line; ";", a tab or a line break would end the value
  // early and shift every value after it.
  for (char& c : p_texte)
    if (c == ',' || c == ';' || c == '\t' || c == '\r' || c == '\n') c = '_';
  // The text keeps its length, but the change is one-way: "A,B" is written as "A_B" and is read
  // back like that.
  return p_texte;
}

// The result fields, for the copy, the reset and the finiteness check.
constexpr t_vect2 t_tri_gv4::* kGv4Resultats2d[] = {
    &t_tri_gv4::f_basePotence,        &t_tri_gv4::f_extPotence,
    &t_tri_gv4::f_basePataras2d,      &t_tri_gv4::f_LuffPt,
    &t_tri_gv4::f_BackPt,             &t_tri_gv4::f_PMark_BottomAft,
    &t_tri_gv4::f_PMark_BottomFwd,    &t_tri_gv4::f_PMark_TopAft,
    &t_tri_gv4::f_PMark_TopFwd,       &t_tri_gv4::f_overridePMark_TopAft,
    &t_tri_gv4::f_overridePMark_TopFwd, &t_tri_gv4::f_MastHead_Fwd,
    &t_tri_gv4::f_TackPin,            &t_tri_gv4::f_ReefHook,
};
// A new point result belongs in one of these two lists. Left out, it would be lost in copies,
// would keep its old value after a failed computation, and would escape the finiteness check.
constexpr t_vect3 t_tri_gv4::* kGv4Resultats3d[] = {
    &t_tri_gv4::f_extBomeTop3D,       &t_tri_gv4::f_extBomeBottom3D,
    &t_tri_gv4::f_EMarkTop3D,         &t_tri_gv4::f_EMarkBottom3D,
    &t_tri_gv4::f_overrideEMarkTop3D, &t_tri_gv4::f_overrideEMarkBottom3D,
    &t_tri_gv4::f_StartBomeBottom3d,  &t_tri_gv4::f_AncrageAmure,
    &t_tri_gv4::f_DrisseAvOffset,     &t_tri_gv4::f_AmureAvantSlideOffset,
    &t_tri_gv4::f_PosChariotEcouteSurBome,
};

}  // namespace

// ---- t_ptri_gV4

t_ptri_gV4::t_ptri_gV4() { nom = "NewMainsailGeometry"; }

// The base part is read first, then the 75 fields in table order, which is therefore the layout of
// the record. Reordering kChamps would make existing records load into the wrong members.
t_ptri_gV4::t_ptri_gV4(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pEltDe(p_stream, p_version, p_reelType) {
  for (const gv4_champs::Champ& c : gv4_champs::kChamps)
    champs_flux::LireMembre(p_stream, p_reelType, c.membre, *this);
}

// Mirrors the stream constructor: both walk the same table, so a field added there is written and
// read at the same place.
void t_ptri_gV4::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                               t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  for (const gv4_champs::Champ& c : gv4_champs::kChamps)
    champs_flux::EcrireMembre(p_stream, p_reelType, c.membre, *this);
}

// Copies the table's fields and nothing else; what the base class holds, such as nom, is not
// touched here.
void t_ptri_gV4::TransfererFrom(const t_ptri_gV4& p_source) {
  for (const gv4_champs::Champ& c : gv4_champs::kChamps)
    std::visit([&](auto membre) { this->*membre = p_source.*membre; }, c.membre);
}

void t_ptri_gV4::DES_InitFromLigneDescription(std::string& p_ligne) {
  CouperAvantParenthese(p_ligne);
  // Values are recognised by their place. Each pass takes the next token off p_ligne, so the
  // caller's string is used up, and a field skipped here would shift all those after it.
  for (const gv4_champs::Champ* c : gv4_champs::OrdreDES())
    std::visit(
        [&](auto membre) {
          using T = std::remove_reference_t<decltype(this->*membre)>;
          if constexpr (std::is_same_v<T, std::string>) {
            // Text is stored in upper case, so a mixed-case name does not survive a round trip
            // through the line unchanged.
            this->*membre = AnsiUpperCase(LireJetonParentheses(p_ligne));
          } else {
            std::string jeton = LireJeton(p_ligne, /*p_couperAuBlanc=*/false,
                                          /*p_couperParenthese=*/false,
                                          /*p_sauterPointVirgule=*/false);
            if constexpr (std::is_same_v<T, float>) {
              // The default stands in for a missing value: overrideP and overrideE then become -1,
              // which the drawing treats as not given because it asks for a value above 0.
              float v = LireReelApresEgalPoint(jeton, /*p_enleverNom=*/false, /*p_point=*/true,
                                               c->defautDES);
              // The line carries degrees and the block radians: 5 becomes about 0.0873. A default
              // would be converted too, so defautDES of an angle is in degrees.
              if (c->drapeaux & gv4_champs::kDegres) v = float(v / gv4_champs::kDegresParRadian);
              if (c->drapeaux & gv4_champs::kArrondi) v = float(des_description::ArrondiEntier(v));
              this->*membre = v;
            } else if constexpr (std::is_same_v<T, int32_t>) {
              int32_t v = 0;
              // Text that is not an integer counts as missing. SlidesOffsetMode then becomes 1, so
              // slides turn with the boom, and the other integers 0.
              this->*membre = TryStrToInt(Trim(jeton), v) ? v : int32_t(c->defautDES);
            } else {
              // Anything other than "1" reads as false, including an absent token or a word such
              // as "true".
              this->*membre = Trim(jeton) == "1";
            }
          }
        },
        c->membre);
}

// Walks the same rank order as the reader, so the values land on their own fields again.
std::string t_ptri_gV4::GetLigneDescription() const {
  des_description::Ecrivain e;
  for (const gv4_champs::Champ* c : gv4_champs::OrdreDES())
    std::visit(
        [&](auto membre) {
          using T = std::remove_cvref_t<decltype(this->*membre)>;
          if constexpr (std::is_same_v<T, float>) {
            if (c->drapeaux & gv4_champs::kDegres)
              e.angle(this->*membre);
            else
              e.reel(this->*membre);
          } else if constexpr (std::is_same_v<T, int32_t>) {
            e.entier(this->*membre);
          } else if constexpr (std::is_same_v<T, bool>) {
            // Written as a digit because the reader accepts "1" alone as true.
            e.entier(this->*membre ? 1 : 0);
          } else {
            // Texts are the one kind of value that could contain a separator, so they are cleaned
            // here before they join the line.
            e.texte(gv4TexteDES(this->*membre));
          }
        },
        c->membre);
  return e.ligne();
}

// ---- t_tri_gv4: construction

t_tri_gv4::t_tri_gv4(std::unique_ptr<t_ptri_gV4> p_bloc) : t_triangulationDe(std::move(p_bloc)) {
  Init();
}

t_tri_gv4::~t_tri_gv4() = default;

// Creates all three polygons empty; the reset, the finiteness check and the copy then use them
// without testing for null.
void t_tri_gv4::PreparerInit() {
  f_positionnementGlobal = false;
  f_polyEstimatedMastAft = std::make_unique<t_polygone_2d>();
  f_polyEstimatedMastFwd = std::make_unique<t_polygone_2d>();
  f_polyEstimatedMastAft3DWithSlideOffset = std::make_unique<t_polygone_3d>();
}

// The points are copied through the two result lists. The polygons are duplicated, not shared, so
// a later reset of the source leaves this element's mast intact. A null source changes nothing.
void t_tri_gv4::CopierPropre(const t_tri_gv4* p_source) {
  if (p_source == nullptr) return;
  f_positionnementGlobal = p_source->f_positionnementGlobal;
  for (auto champ : kGv4Resultats2d) this->*champ = p_source->*champ;
  for (auto champ : kGv4Resultats3d) this->*champ = p_source->*champ;
  f_polyEstimatedMastAft = std::make_unique<t_polygone_2d>(*p_source->f_polyEstimatedMastAft);
  f_polyEstimatedMastFwd = std::make_unique<t_polygone_2d>(*p_source->f_polyEstimatedMastFwd);
  f_polyEstimatedMastAft3DWithSlideOffset =
      std::make_unique<t_polygone_3d>(*p_source->f_polyEstimatedMastAft3DWithSlideOffset);
}

// ---- Parameters

float t_tri_gv4::GetByIndex(int32_t p_index) const {
  // The four typed getters share one index space, but each finds only fields stored as its own
  // type: a whole-number property is not visible through the real one.
  return ValeurChamp(gv4_champs::ChampDe<float>(pTriGV4(), p_index));
}

void t_tri_gv4::SetByIndex(int32_t p_index, float p_value) {
  // The write goes through StockerChamp rather than straight to the block, as in the other
  // setters, so they all treat a stored value alike.
  StockerChamp(gv4_champs::ChampDe<float>(pTriGV4(), p_index), p_value);
}

int32_t t_tri_gv4::GetIntByIndex(int32_t p_index) const {
  return ValeurChamp(gv4_champs::ChampDe<int32_t>(pTriGV4(), p_index));
}

void t_tri_gv4::SetIntByIndex(int32_t p_index, int32_t p_value) {
  StockerChamp(gv4_champs::ChampDe<int32_t>(pTriGV4(), p_index), p_value);
}

bool t_tri_gv4::GetBoolByIndex(int32_t p_index) const {
  return ValeurChamp(gv4_champs::ChampDe<bool>(pTriGV4(), p_index));
}

void t_tri_gv4::SetBoolByIndex(int32_t p_index, bool p_value) {
  StockerChamp(gv4_champs::ChampDe<bool>(pTriGV4(), p_index), p_value);
}

// An index that names no text leaves pv_texte as it was.
void t_tri_gv4::GetTexteByIndex(int32_t p_index, std::string& pv_texte) const {
  if (const std::string* texte = gv4_champs::ChampDe<std::string>(pTriGV4(), p_index)) pv_texte = *texte;
}

void t_tri_gv4::SetTexteByIndex(int32_t p_index, const std::string& p_value) {
  StockerChamp(gv4_champs::ChampDe<std::string>(pTriGV4(), p_index), p_value);
}

std::string t_tri_gv4::NomPropriete(int32_t p_index) {
  const gv4_champs::Champ* c = gv4_champs::ChampDIndice(p_index);
  // An unpublished field has a name in the table but index 0, so its name cannot be obtained here.
  return c ? c->propriete : "";
}

// The fields are read after GetTriangle has refreshed them. Both points lie in the plane of the
// luff and foot before the boom is swung, so the distance does not depend on the boom angle.
float t_tri_gv4::DistLuffBackStay() {
  GetTriangle();
  return distance_2d(f_LuffPt, f_BackPt);
}

// ---- Element operations

bool t_tri_gv4::PositionnerSurSupport() {
  // This kind is not placed on a support: the answer is always false and the global flag is
  // cleared.
  f_positionnementGlobal = false;
  return false;
}

void t_tri_gv4::ReInitFromParams(bool p_updateMatiereRecurse) {
  f_angleBo = 0;
  f_positionnementGlobal = false;
  t_triangulation::ReInitFromParams(p_updateMatiereRecurse);
}

// Selection is by flag, so a new length joins the scaling by its table entry alone. Luff and
// pre-bends grow together, which keeps the bend's proportions. An override of -1 scaled by 2
// becomes -2 and still counts as not given.
void t_tri_gv4::MettreLongueursAEchelle(float p_facteur) {
  t_ptri_gV4& p = pTriGV4();
  for (const gv4_champs::Champ& c : gv4_champs::kChamps)
    if (c.drapeaux & gv4_champs::kEchelle)
      if (const auto m = gv4_champs::MembreDe<float>(&c)) p.*m *= p_facteur;
}

void t_tri_gv4::GetRefInterneElementDependants(TStringList& p_liste_refsInternes,
                                               bool /*p_recurse*/, bool p_onlyIfVisible) {
  // Hidden sails add nothing when only visible elements are asked for; otherwise exactly one entry
  // is added.
  if (p_onlyIfVisible && !f_aDessiner) return;
  p_liste_refsInternes.Add("");
}

// ---- The computation

t_vect3 t_tri_gv4::PlacerCorne(const t_vect3& p_amure, const t_vect3& p_drisse,
                               const t_vect3& p_ecoute) {
  return CorneDuBloc(p_amure, p_drisse, p_ecoute, Bloc().f_ModeCalculCorne);
}

// The polygons are emptied, not replaced, so the pointers stay valid. calculer_triangulation
// relies on this so that a computation that throws midway cannot leave older points in the fields
// it had not reached.
void t_tri_gv4::ViderResultats() {
  for (auto champ : kGv4Resultats2d) this->*champ = {0, 0};
  for (auto champ : kGv4Resultats3d) this->*champ = {0, 0, 0};
  f_polyEstimatedMastAft->vider();
  f_polyEstimatedMastFwd->vider();
  f_polyEstimatedMastAft3DWithSlideOffset->vider();
}

// Degenerate measurements do not throw in CalculerPoints; they spread as NaN or infinity. The mast
// lines are scanned too, since a bad slide offset, for example, shows in the 3D line but not in
// the aft one.
bool t_tri_gv4::ResultatsFinis() const {
  for (auto champ : kGv4Resultats2d)
    if (!gv4Fini2(this->*champ)) return false;
  for (auto champ : kGv4Resultats3d)
    if (!gv4Fini3(this->*champ)) return false;
  for (const t_polygone_2d* poly : {f_polyEstimatedMastAft.get(), f_polyEstimatedMastFwd.get()})
    for (int32_t i = 0; i < poly->Count(); ++i)
      if (!gv4Fini2(poly->get_element(i))) return false;
  const t_polygone_3d& poly3 = *f_polyEstimatedMastAft3DWithSlideOffset;
  for (int32_t i = 0; i < poly3.Count(); ++i)
    if (!gv4Fini3(poly3.get_element(i))) return false;
  return true;
}

// Fills the result fields and the seven output points in the local frame. The caller must already
// have rejected edges with a negative Heron product, as it is not tested again here. The steps
// build on each other: straight mast, foot, bent mast, boom rotation, then the offsets and the
// peak.
void t_tri_gv4::CalculerPoints(t_vect3& pv_tack, t_vect3& pv_head, t_vect3& pv_clew,
                               t_vect3& pv_peak, t_vect3& pv_AT, t_vect3& pv_AH, t_vect3& pv_AC) {
  t_ptri_gV4& p = pTriGV4();
  // A worked case: luff 12, foot 5 and leech 13 give s = 15 and a product of 900, so the area is
  // 30, m is 5 and l is 12. The clew then lies square to the tack, 5 aft.
  const double s = (double(p.f_Luff2Block) + p.f_Foot2Block + p.f_LeechMax) / 2;
  const double aire2 = s * (s - p.f_Luff2Block) * (s - p.f_Foot2Block) * (s - p.f_LeechMax);
  // A zero luff or a leech shorter than the clew's distance from the luff gives NaN
  // here, which the finiteness check turns into invalid input.
  const double m = 2 * std::sqrt(aire2) / p.f_Luff2Block;  // the clew's distance from the luff
  const double l = std::sqrt(double(p.f_LeechMax) * p.f_LeechMax - m * m);

  // Mast and aft directions; a positive rake leans the mast toward positive x.
  const double sr = std::sin(double(p.f_MastRakeRd)), cr = std::cos(double(p.f_MastRakeRd));
  // Sine and cosine already give a length of about 1; the division removes the remaining rounding,
  // so distances along d and a come out as measured.
  const double dn = std::hypot(sr, cr);
  const t_vect2 d{float(sr / dn), float(cr / dn)};
  // With no rake d is (0, 1) and a is (-1, 0), so aft is negative x.
  const t_vect2 a{-d[1], d[0]};
  const t_vect2 T{0, 0};
  const t_vect2 H = gv4Plus(T, d, p.f_Luff2Block);  // the halyard block

  f_PMark_BottomAft = T;
  // The luff line is the mast's aft face, so the mast's width is laid off forward, against a. A
  // width of 0.2 without rake puts this point at x = +0.2.
  f_PMark_BottomFwd = gv4Plus(T, a, -p.f_MastWidth);
  f_PMark_TopAft = gv4Plus(T, d, p.f_P);
  f_PMark_TopFwd = gv4Plus(f_PMark_TopAft, a, -p.f_MastWidth);
  // Computed even when no override was given: -1 puts the mark 1 below the tack. The drawing
  // decides whether to show it.
  f_overridePMark_TopAft = gv4Plus(T, d, p.f_overrideP);
  f_overridePMark_TopFwd = gv4Plus(f_overridePMark_TopAft, a, -p.f_MastWidth);

  // The masthead is measured from the halyard block, that is from f_Luff2Block, and not from the
  // mark at f_P.
  f_basePotence = gv4Plus(T, d, double(p.f_Luff2Block) + p.f_Dist_PtoTopMast);
  f_MastHead_Fwd = gv4Plus(f_basePotence, a, -p.f_MastWidth);
  f_extPotence = gv4Plus(f_basePotence, a, p.f_BackMastToBackstayAtMaxHoist);
  const t_vect2 Hd = gv4Plus(H, d, -p.f_marge_Drisse);
  // Heights run along the raked mast and the aft distance square to it, so pin and hook lean with
  // the mast.
  f_TackPin = gv4Plus(gv4Plus(T, d, p.f_TackPinUp), a, p.f_TackPinAft);
  f_ReefHook = gv4Plus(gv4Plus(T, d, p.f_ReefHookUp), a, p.f_ReefHookAft);

  // The boom end, and the foot with the normal below it.
  const t_vect2 C = gv4Plus(gv4Plus(H, d, -l), a, m);
  const t_vect2 f = gv4Unitaire2(gv4Moins(C, T));
  // A quarter turn of the foot direction: with the foot straight aft, f = (-1, 0) gives n = (0,
  // -1), which points below the boom's top edge.
  const t_vect2 n{-f[1], f[0]};
  // The E marks are laid off along the actual foot line, not horizontally, so they stay on the
  // boom's top edge even when the clew stands higher than the tack.
  const t_vect2 Em = gv4Plus(T, f, p.f_E);
  const t_vect2 oEm = gv4Plus(T, f, p.f_overrideE);
  // Also measured along the foot line, so a rising boom lifts the backstay base with it.
  f_basePataras2d = gv4Plus(T, f, p.f_BackMastToBackstay);
  f_BackPt = gv4Plus(f_basePataras2d, gv4Moins(f_extPotence, f_basePataras2d),
                     p.f_LuffBackStayEval_BackstayPercent);

  // The bent mast: the pre-bends are the depths at 25, 50 and 75 % of the luff.
  f_polyEstimatedMastAft->vider();
  f_polyEstimatedMastFwd->vider();
  f_polyEstimatedMastAft3DWithSlideOffset->vider();
  {
    const t_vect3 luff{H[0] - T[0], H[1] - T[1], 0};
    t_vect3 creux{0, 0, 0};
    // Gives the curve its bending direction, square to the luff and in the sail plane, so a
    // positive pre-bend pushes the mast forward.
    rotation_axe_z(luff, creux, float(-std::numbers::pi / 2));
    t_courbe_cubik mat(gv4En3d(T), gv4En3d(H), creux);
    const double pb50 = p.f_MastBend_PreBend50;
    // The depth at mid-luff is passed as a ratio of the chord: 0.12 on a 12 m luff is 0.01.
    mat.SetVa(float(pb50 / distance_2d(H, T)));
    mat.SetPo(0.5f);
    // The quarter depths are passed relative to the middle one: 0.06 and 0.08 against 0.1 give 0.6
    // and 0.8. With a middle depth near zero the division would blow up, so the quarter values are
    // then left unused.
    if (std::fabs(pb50) > kGv4SansCourbure) {
      mat.SetC2(float(p.f_MastBend_PreBend75 / pb50));
      mat.SetC1(float(p.f_MastBend_PreBend25 / pb50));
    }
    for (int32_t i = 0; i <= kGv4PasMat; ++i) {
      const t_vect3 q = mat.Point_a(float(i) / kGv4PasMat);
      const t_vect2 q2{q[0], q[1]};
      f_polyEstimatedMastAft->ajouter(q2);
      // The forward face is the aft line shifted by the mast width square to the straight luff,
      // not to the bent curve, so point i of one line always faces point i of the other.
      f_polyEstimatedMastFwd->ajouter(gv4Plus(q2, a, -p.f_MastWidth));
      // Shifted in the sail plane only; unlike the tack and head below, this line does not turn
      // with the boom, whatever the slides mode.
      f_polyEstimatedMastAft3DWithSlideOffset->ajouter(
          {float(q[0] + double(p.f_SlidesOffset) * a[0]),
           float(q[1] + double(p.f_SlidesOffset) * a[1]), q[2]});
    }
  }
  // The fraction runs over the developed length of the bent mast, so the aft line has to be
  // complete before this call.
  f_LuffPt = f_polyEstimatedMastAft->PointaRel(p.f_LuffBackStayEval_LuffPercent,
                                               f_polyEstimatedMastAft->longueur_dev(),
                                               /*p_prolongeFin=*/false);

  // The anchorages, the boom and the clew; the boom angle turns them about the luff.
  pv_AT = gv4En3d(T);
  pv_AH = gv4En3d(H);
  // The rotation axis runs from the tack up to the halyard block. The unbent luff is used, so the
  // boom swings about the straight line and not about the curved mast.
  const t_vect3 u = gv4Unitaire3(gv4Moins3(pv_AH, pv_AT));
  const t_vect3 AT = pv_AT;
  const auto tournerAutourGuindant = [&AT, &u](const t_vect3& q, float angle) {
    t_vect3 r;
    rotation_autour_axe_3d(AT, u, q, angle, r);
    return r;
  };
  // The boom is drawn half a mast width deep: a 0.2 mast gives bottom points 0.1 under the top
  // edge.
  const double demiMat = double(p.f_MastWidth) / 2;
  f_extBomeTop3D = gv4En3d(C);
  f_extBomeBottom3D = gv4En3d(gv4Plus(C, n, demiMat));
  f_EMarkTop3D = gv4En3d(Em);
  f_EMarkBottom3D = gv4En3d(gv4Plus(Em, n, demiMat));
  f_overrideEMarkTop3D = gv4En3d(oEm);
  f_overrideEMarkBottom3D = gv4En3d(gv4Plus(oEm, n, demiMat));
  f_StartBomeBottom3d = gv4En3d(gv4Plus(T, n, demiMat));
  // The car stays on the boom's top edge, drawn in from its end by the clew margin; the clew on
  // the next line has the same margin but stands higher by f_ClewPinUp.
  f_PosChariotEcouteSurBome = gv4En3d(gv4Plus(C, f, -p.f_marge_Ecoute));
  t_vect3 clew = gv4En3d(gv4Plus(gv4Plus(C, n, -p.f_ClewPinUp), f, -p.f_marge_Ecoute));
  const float incidence = p.f_incidence;
  // The clew anchorage is the boom end itself, without margin or pin height, turned like the rest.
  pv_AC = tournerAutourGuindant(gv4En3d(C), incidence);
  // All boom points are first set out in the sail plane and then turned by one angle, which keeps
  // the boom rigid. A new boom point missing from this list would stay behind in the plane.
  for (t_vect3* q : {&f_extBomeTop3D, &f_extBomeBottom3D, &f_EMarkTop3D, &f_EMarkBottom3D,
                     &f_overrideEMarkTop3D, &f_overrideEMarkBottom3D, &f_StartBomeBottom3d,
                     &f_PosChariotEcouteSurBome, &clew})
    *q = tournerAutourGuindant(*q, incidence);
  pv_clew = clew;

  // The corners before the offsets, then the luff slides aft of the mast line.
  t_vect3 tack = gv4En3d(T);
  t_vect3 head = gv4En3d(Hd);
  // Provisional values, the corners without slide offset; both are overwritten once the offsets
  // are applied.
  pv_tack = tack;
  pv_head = head;
  f_AncrageAmure = tack;
  // The tack offset taken up the bare mast line, without the slide offset. The drawing uses it to
  // join the tack anchorage to the final tack.
  f_AmureAvantSlideOffset = gv4En3d(gv4Plus(T, d, p.f_TackVertOffset));
  f_DrisseAvOffset = head;
  tack = gv4En3d(gv4Plus(T, a, p.f_SlidesOffset));
  // In mode 1 the slides swing with the boom; in any other mode the offset stays in the mast's own
  // plane.
  if (p.f_SlidesOffsetMode == 1) tack = tournerAutourGuindant(tack, incidence);
  head = gv4En3d(gv4Plus(Hd, a, p.f_SlidesOffset));
  // The head takes the gaff twist in addition to the boom angle, so a twisted gaff also carries
  // the slid head round.
  if (p.f_SlidesOffsetMode == 1) head = tournerAutourGuindant(head, incidence + p.f_twist_corne);
  // Moves the tack along the line to the slid head, so it must follow both rotations. Coinciding
  // tack and head would give a null direction, hence NaN and an invalid sail.
  tack = gv4Plus3(tack, gv4Unitaire3(gv4Moins3(head, tack)), p.f_TackVertOffset);
  pv_tack = tack;
  pv_head = head;

  // Older files measured the gaff angle the other way: restate it once.
  ReprendreCorneAncienne(tack, head, pv_clew);
  // Comes after the restatement above because the gaff convention is read from the block at this
  // point, and needs tack, head and clew in their final places.
  pv_peak = PlacerCorne(tack, head, pv_clew);
}

// Runs at the end of every calculer_triangulation call, even one that finds the results current,
// because f_position can change without a recomputation.
void t_tri_gv4::RafraichirDonneesMat() {
  // The sail follows the bent mast in the frame where the element stands now.
  f_polyCintreMat->transfererFrom(*f_polyEstimatedMastAft3DWithSlideOffset);
  f_basePataras = gv4En3d(f_basePataras2d);
  f_repInfosMatPataras = f_position;
}

// The mast data are emptied before the staleness test and refilled at the end, so this method has
// no early return: leaving when f_calcul_ok is set would lose them.
void t_tri_gv4::calculer_triangulation() {
  f_polyCintreMat->vider();
  f_basePataras = {0, 0, 0};
  if (!f_calcul_ok) {
    const t_ptri_gV4& p = pTriGV4();
    t_vect3 tack{}, head{}, clew{}, peak{}, AT{}, AH{}, AC{};
    // Nothing of an earlier computation may outlive a failed one.
    ViderResultats();
    const double s = (double(p.f_Luff2Block) + p.f_Foot2Block + p.f_LeechMax) / 2;
    const double aire2 = s * (s - p.f_Luff2Block) * (s - p.f_Foot2Block) * (s - p.f_LeechMax);
    // Edges such as 10, 3 and 14 fail here; 10, 3 and 13 give exactly 0 and pass, with the clew on
    // the luff line. NaN compares false and passes too, and is left to the finiteness check.
    bool ok = !(aire2 < 0);  // sides that make no triangle
    if (ok) {
      try {
        CalculerPoints(tack, head, clew, peak, AT, AH, AC);
      } catch (...) {
        // An exception from a helper counts as invalid input. The points set up to then may be
        // incomplete, so ok has to go false before the conclusion.
        ok = false;
      }
    }
    // The peak is third and the clew last, unlike the argument order of CalculerPoints. The peak
    // is also passed as its own anchorage.
    SetTriangle(tack, head, peak, clew);
    SetAncragesTri(AT, AH, peak, AC);
    ConclureCalcul(ok, kGv4Origine, kGv4Origine, kGv4Message);
  }
  RafraichirDonneesMat();
}

// ---- Wire figure

void t_tri_gv4::ConstruireMaillage() {
  ViderMaillage();
  f_positionnementGlobal = false;
  // This call brings the result fields up to date, so it has to precede the reads that fill the
  // node array.
  const t_triangle tri = GetTriangle();
  const t_ptri_gV4& p = pTriGV4();
  const t_vect3& clew = tri.ecoute;
  const t_vect3& head = tri.drisse;
  const t_vect3& tack = tri.amure;
  // Corner marks are a twentieth of the distance from clew to tack: 0.25 for 5. Below a distance
  // of 0.2 the floor of 0.01 takes over.
  const double k = std::max(double(distance_3d(clew, tack)) / 20, double(kGv4MarqueMin));
  // An entry's position is its node number, 0 to 34, and the strands below quote those numbers.
  // New points go at the end; the mast lines follow by themselves since their start is taken from
  // the array's size.
  const t_vect3 points[35] = {
      clew,
      head,
      gv4En3d(f_basePotence),
      gv4En3d(f_extPotence),
      gv4En3d(f_basePataras2d),
      f_extBomeTop3D,
      tack,
      gv4VersOuSurPlace(tack, clew, k),
      gv4VersOuSurPlace(tack, head, k),
      gv4En3d(f_LuffPt),
      gv4En3d(f_BackPt),
      f_ancragesTri.drisse,
      gv4En3d(f_PMark_TopFwd),
      f_AncrageAmure,
      f_DrisseAvOffset,
      gv4VersOuSurPlace(head, tack, k),
      gv4VersOuSurPlace(head, clew, k),
      gv4DirectionOuSurPlace(head, gv4Moins3(clew, tack), k),
      gv4En3d(f_PMark_TopAft),
      gv4En3d(f_PMark_BottomFwd),
      f_extBomeBottom3D,
      f_EMarkTop3D,
      f_EMarkBottom3D,
      f_StartBomeBottom3d,
      gv4En3d(f_MastHead_Fwd),
      gv4En3d(f_TackPin),
      gv4En3d(f_ReefHook),
      f_AmureAvantSlideOffset,
      f_PosChariotEcouteSurBome,
      gv4VersOuSurPlace(clew, tack, k),
      gv4VersOuSurPlace(clew, head, k),
      gv4En3d(f_overridePMark_TopFwd),
      gv4En3d(f_overridePMark_TopAft),
      f_overrideEMarkTop3D,
      f_overrideEMarkBottom3D,
  };
  for (const t_vect3& q : points) Allouer_Noeud(q);
  const int32_t premierArriere = int32_t(std::size(points));
  const int32_t nArriere = f_polyEstimatedMastAft->Count();
  for (int32_t i = 0; i < nArriere; ++i) Allouer_Noeud(gv4En3d(f_polyEstimatedMastAft->get_element(i)));
  // With full curves the aft line takes nodes 35 to 135 and the forward line starts at 136.
  const int32_t premierAvant = premierArriere + nArriere;
  const int32_t nAvant = f_polyEstimatedMastFwd->Count();
  for (int32_t i = 0; i < nAvant; ++i) Allouer_Noeud(gv4En3d(f_polyEstimatedMastFwd->get_element(i)));

  const t_coul4Byte couleur{f_couleur.R, f_couleur.G, f_couleur.B, f_couleurAlpha};
  const t_coul4Byte contraste = gv4Contraste(couleur);
  const t_coul4Byte franche = gv4Franche(couleur);
  t_liste_coul4Byte& couleurs = ListeCoulAmbiantesMailles();
  // The colours pair with the strands by position, so a rebuild must start from an empty list or
  // the old colours would be matched to the new strands.
  couleurs.vider();
  // Adds a strand and its colour together. A direct Allouer_maille here would leave every later
  // strand with its neighbour's colour.
  const auto ligne = [&](const std::vector<int32_t>& noeuds, const t_coul4Byte& c) {
    Allouer_maille(noeuds);
    couleurs.ajouter(c);
  };
  ligne({28, 0, 5}, couleur);
  ligne({14, 2, 3, 4}, couleur);
  ligne({1, 14}, couleur);
  ligne({7, 6, 8}, couleur);
  ligne({15, 1, 16}, couleur);
  ligne({29, 0, 30}, couleur);
  ligne({6, 27, 13}, couleur);
  // A closed outline of the boom: along the top from the tack by the E mark to the end, down, back
  // along the bottom, and up to the tack.
  ligne({13, 21, 5, 20, 22, 23, 13}, couleur);
  ligne({13, 25}, couleur);
  ligne({13, 26}, couleur);
  // An override is shown when above 0, so the description default of -1 draws nothing. The
  // opposite colour sets it apart from the measured mark.
  if (p.f_overrideP > 0) ligne({31, 32}, contraste);
  if (p.f_overrideE > 0) ligne({33, 34}, contraste);
  // The P marks at top and bottom and the E mark get the saturated colour, so they stand out from
  // the mast and boom lines they cross.
  ligne({18, 12}, franche);
  ligne({19, 13}, franche);
  ligne({21, 22}, franche);
  // One fraction above the threshold is enough. With both at zero the line would merely join the
  // tack to the backstay base.
  if (p.f_LuffBackStayEval_LuffPercent > kGv4PourcentVisible ||
      p.f_LuffBackStayEval_BackstayPercent > kGv4PourcentVisible)
    ligne({9, 10}, couleur);
  // Lists n consecutive node numbers: premier 35 and n 101 give 35 to 135.
  const auto suite = [](int32_t premier, int32_t n) {
    std::vector<int32_t> r(size_t(n), 0);
    for (int32_t i = 0; i < n; ++i) r[size_t(i)] = premier + i;
    return r;
  };
  if (nArriere > 0) ligne(suite(premierArriere, nArriere), couleur);
  if (nAvant > 0) ligne(suite(premierAvant, nAvant), couleur);
  // Joins the last points of both faces to close the top of the mast, nodes 135 and 236 with full
  // curves. Both must be non-empty or the index would fall on a node of something else.
  if (nArriere > 0 && nAvant > 0)
    ligne({premierArriere + nArriere - 1, premierAvant + nAvant - 1}, couleur);

  ViderAncragesInduits();
  // The old anchorages were dropped just before, so an invalid sail ends up with none, not with
  // those of an earlier state.
  if (f_trianguValide) {
    PublierCoins(tri);
    AjouterAncrageInduit("BackStayPt", gv4En3d(f_BackPt), mat44_identite);
    AjouterAncrageInduit("LuffPt", gv4En3d(f_LuffPt), mat44_identite);
  }
  // Set last and also for an invalid sail, whose figure counts as built.
  f_maillage_Ok = true;
}
