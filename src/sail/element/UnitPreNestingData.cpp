// Nesting previews: panel records, nestings, their streams and the width variable.

#include "sail/element/UnitPreNestingData.h"

#include <algorithm>
#include <cmath>

#include "foundation/UnitConversionUnite.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"
#include "platform/text_encoding.h"
#include "sail/flat/image_base.h"
#include "sail/zones/parametric_service.h"

namespace {

// Angles this close to 0 or to a half turn are taken as exact.
constexpr float kToleranceAngle = 1e-8f;
// Single precision on purpose: it is compared with a float angle, and floats near this value lie
// about 2.4e-7 apart. With the tolerance above, only an angle equal to this very float counts as a
// half turn; its neighbours go through the general rotation.
constexpr float kPiSimple = 3.14159265358979323846f;
// A packing mode written with this added leaves the mode to the user, not the optimiser.
constexpr int32_t kModeTassementSansOpti = 1000;
// The smallest panel record and nesting any stamp can hold.
constexpr int64_t kOctetsMinPanneau = 4 + 256 + 4 + 4 + 1 + 4 + 8 + 1 + 256;
// Three 4-byte reels (width and two margins) and the panel count after the identifier, 272 bytes
// in all. Fields behind a version gate must stay out of both minimums, or files with older stamps
// would be refused for being too short.
constexpr int64_t kOctetsMinNesting = 256 + 12 + 4;

// Bytes taken by one point at the stream's real width, widened to 64 bits so that it can serve as
// the record size in a count check.
int64_t tailleVect2(t_ReelTypeEnum p_reelType) { return 2 * int64_t(ReelSize(p_reelType)); }

// The count of the records that are there, then each: a nil record cannot be written and
// is left out of the count as well.
template <class Enregistrements>
void EcrireNonNuls(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                   const Enregistrements& p_items) {
  // The count must use the same null test as the loop below. If the two differed, the reader would
  // take the bytes after the list for another record, or stop before the last one.
  WriteIntegerToStream(p_stream, int32_t(std::count_if(p_items.begin(), p_items.end(),
                                                       [](const auto& p) { return p != nullptr; })));
  for (const auto& p : p_items)
    if (p) p->ecrire_sur_stream(p_stream, p_version, p_reelType);
}

}  // namespace

// For texts going into a short-string field, which has room for 255 characters. The length is
// measured and cut with the UTF-8 helpers rather than with size(), which would count the bytes of
// an accented letter separately. The end of a longer text is lost in the file, while the member
// itself stays whole.
void WriteShortStringCutToStream(TStream& p_stream, const std::string& p_texte) {
  WriteStringAsShortStringToStream(p_stream, Utf8Length(p_texte) > 255 ? Utf8Left(p_texte, 255) : p_texte);
}

// Reads a list count and checks it against the stream before the caller starts to build records.
// p_minBytes must be the least a record can occupy: with 272 bytes per nesting and 1000 bytes
// left, a count of 4 would need 1088 and cannot be true. Zero and negative counts both mean an
// empty list.
int32_t ReadSectionCountFromStream(TStream& p_stream, int64_t p_minBytes) {
  const int32_t n = ReadIntegerFromStream(p_stream);
  if (n <= 0) return 0;
  CheckStreamCount(p_stream, n, p_minBytes);
  return n;
}

// ---- t_PanelInfoForNP ----

t_PanelInfoForNP::t_PanelInfoForNP() { RAZ(); }

t_PanelInfoForNP::~t_PanelInfoForNP() = default;

// Also serves as the constructor's body, so a new panel and a reset one are in the same state. A
// new field needs its default here and its line in CopierValeursFrom.
void t_PanelInfoForNP::RAZ() {
  f_TypePlan = -1;
  f_ZoneId.clear();
  f_PanelIdInZone = -1;
  f_PanelIdInVoile = -1;
  f_IsPatchInterne = false;
  f_angle = 0;
  f_position = {-1, -1};
  f_positionPlacementSordi = {-1, -1};
  f_flipPanelInfo = false;
  f_angleIniPanelInfo = 0;
  f_laize.reset();
  f_title.clear();
  f_modeTassement = MT_UNDEF;
  f_modeTassementOpti = true;
  f_preNestingMinY = -1;
  f_preNestingMaxY = -1;
  f_preNestingLimitsMode = 0;
  f_groupTissu.clear();
  f_ScriptSource = nullptr;
  InvaliderPolysEtCentres();
}

// Outlines and centres go together: a centre kept after its outline is gone would make image()
// turn points about the wrong place. Clearing the flag makes centreSordiAvantPlacement() compute
// again at its next call.
void t_PanelInfoForNP::InvaliderPolysEtCentres() {
  f_polygoneAvantPlacementSansMarge.vider();
  f_polygoneAvantPlacementAvecMarge.vider();
  f_polygoneApresPlacementSansMarge.vider();
  f_polygoneApresPlacementAvecMarge.vider();
  f_centreAvantPlacement = {0, 0};
  f_centreSordiAvantPlacement = {0, 0};
  f_centreSordiAvantPlacementOk = false;
}

// With p_onlyEssentialValues the copy keeps identity, placement and packing settings but no flat
// panel, outlines or centres. Its centre before placement is then (0, 0), so image() turns about
// the origin until a centre is set.
void t_PanelInfoForNP::CopierValeursFrom(const t_PanelInfoForNP& p_source, bool p_onlyEssentialValues) {
  if (&p_source == this) return;
  f_TypePlan = p_source.f_TypePlan;
  f_ZoneId = p_source.f_ZoneId;
  f_PanelIdInZone = p_source.f_PanelIdInZone;
  f_PanelIdInVoile = p_source.f_PanelIdInVoile;
  f_IsPatchInterne = p_source.f_IsPatchInterne;
  f_angle = p_source.f_angle;
  f_position = p_source.f_position;
  f_positionPlacementSordi = p_source.f_positionPlacementSordi;
  f_flipPanelInfo = p_source.f_flipPanelInfo;
  f_angleIniPanelInfo = p_source.f_angleIniPanelInfo;
  f_title = p_source.f_title;
  f_groupTissu = p_source.f_groupTissu;
  f_modeTassement = p_source.f_modeTassement;
  f_modeTassementOpti = p_source.f_modeTassementOpti;
  f_preNestingMinY = p_source.f_preNestingMinY;
  f_preNestingMaxY = p_source.f_preNestingMaxY;
  f_preNestingLimitsMode = p_source.f_preNestingLimitsMode;
  // Both panels refer to the same script source afterwards; the object behind it is not
  // duplicated.
  f_ScriptSource = p_source.f_ScriptSource;
  // Done before the branch, so that an essential copy does not keep the flat panel this object
  // held earlier.
  f_laize.reset();
  if (p_onlyEssentialValues) {
    InvaliderPolysEtCentres();
    return;
  }
  // The flat panel is duplicated, so each record has its own and can be reset without touching the
  // source.
  if (p_source.f_laize) f_laize = t_ImageBase::copie(*p_source.f_laize, false);
  f_polygoneAvantPlacementSansMarge.transfererFrom(p_source.f_polygoneAvantPlacementSansMarge);
  f_polygoneAvantPlacementAvecMarge.transfererFrom(p_source.f_polygoneAvantPlacementAvecMarge);
  f_polygoneApresPlacementSansMarge.transfererFrom(p_source.f_polygoneApresPlacementSansMarge);
  f_polygoneApresPlacementAvecMarge.transfererFrom(p_source.f_polygoneApresPlacementAvecMarge);
  f_centreAvantPlacement = p_source.f_centreAvantPlacement;
  f_centreSordiAvantPlacement = p_source.f_centreSordiAvantPlacement;
  f_centreSordiAvantPlacementOk = p_source.f_centreSordiAvantPlacementOk;
}

// Carries a point from the panel's place before placement to its place in the nesting: centre to
// origin, rotation, flip, then translation. With centre (10, 5), a quarter turn, a flip and
// position (100, 50), point (13, 5) becomes (3, 0), (0, 3), (0, -3) and finally (100, 47). Without
// translation the result is (0, -3), relative to the centre.
t_vect2 t_PanelInfoForNP::image(const t_vect2& p_p, bool p_withTranslation) const {
  t_vect2 q{p_p[0] - f_centreAvantPlacement[0], p_p[1] - f_centreAvantPlacement[1]};
  const float a = f_angle + f_angleIniPanelInfo;
  if (std::fabs(a) < kToleranceAngle) {
    // unchanged
  } else if (std::fabs(std::fabs(a) - kPiSimple) < kToleranceAngle) {
    // A half turn by sign change is exact, where sine and cosine of a rounded pi would leave small
    // residues.
    q = {-q[0], -q[1]};
  } else {
    // Rotation in polar form, computed in double and rounded to float only at the end. A point on
    // the centre has r = 0 and stays there whatever the angle.
    const double r = std::hypot(double(q[0]), double(q[1]));
    const double phi = std::atan2(double(q[1]), double(q[0]));
    q = {float(r * std::cos(double(a) + phi)), float(r * std::sin(double(a) + phi))};
  }
  // The flip must follow the rotation. For (3, 0) and a quarter turn this order gives (0, -3);
  // flipping first would give (0, 3).
  if (f_flipPanelInfo) q[1] = -q[1];
  if (p_withTranslation) {
    q[0] += f_position[0];
    q[1] += f_position[1];
  }
  return q;
}

// f_positionPlacementSordi depends on the angle and the position, so a change of either goes
// through its setter. Assigning f_angle directly leaves the derived position as it was.
void t_PanelInfoForNP::Setangle(float p_valeur) {
  f_angle = p_valeur;
  recalculerPositionPlacementSordi();
}

void t_PanelInfoForNP::Setposition(const t_vect2& p_valeur) {
  f_position = p_valeur;
  recalculerPositionPlacementSordi();
}

// The flat panel's centre when it has an outline, else the mean of the outline before
// placement without its closing point; cached.
t_vect2 t_PanelInfoForNP::centreSordiAvantPlacement() {
  // The cached centre does not follow later changes of f_laize or of the outline. After such a
  // change InvaliderPolysEtCentres() or a cleared flag is needed, and the former also empties the
  // outlines.
  if (f_centreSordiAvantPlacementOk) return f_centreSordiAvantPlacement;
  t_vect2 centre{0, 0};
  if (f_laize && f_laize->NpointsContour() > 0) {
    centre = f_laize->centre();
  } else {
    // The outline repeats its first point at the end, and counting it twice would pull the mean
    // towards it. For the square (0,0), (2,0), (2,2), (0,2), (0,0), n is 4 and the centre (1, 1);
    // with all five points it would be (0.8, 0.8). An empty outline gives n = -1 and the centre
    // stays (0, 0).
    const int32_t n = f_polygoneAvantPlacementSansMarge.Count() - 1;
    if (n > 0) {
      double sx = 0, sy = 0;
      for (int32_t i = 0; i < n; ++i) {
        const t_vect2 p = f_polygoneAvantPlacementSansMarge.get_element(i);
        sx += p[0];
        sy += p[1];
      }
      centre = {float(sx / n), float(sy / n)};
    }
  }
  f_centreSordiAvantPlacement = centre;
  f_centreSordiAvantPlacementOk = true;
  return centre;
}

// The centre is placed by the same image() as other points, so the angles, flip and position must
// be up to date before the call.
void t_PanelInfoForNP::recalculerPositionPlacementSordi() {
  f_positionPlacementSordi = image(centreSordiAvantPlacement(), true);
}

// Fields are assigned directly, not through the setters: no outline is loaded yet, and a setter
// would cache (0, 0) as the centre. The flat panel, outlines, centres, fabric group and script
// source are not in the stream and keep their reset values.
std::unique_ptr<t_PanelInfoForNP> t_PanelInfoForNP::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                                   t_ReelTypeEnum p_reelType) {
  auto p = std::make_unique<t_PanelInfoForNP>();
  p->f_TypePlan = ReadIntegerFromStream(p_stream);
  p->f_ZoneId = ReadShortStringAsStringFromStream(p_stream);
  p->f_PanelIdInZone = ReadIntegerFromStream(p_stream);
  p->f_PanelIdInVoile = ReadIntegerFromStream(p_stream);
  p->f_IsPatchInterne = ReadBooleanFromStream(p_stream);
  p->f_angle = ReadReelFromStream(p_stream, p_reelType);
  ReadVect2FromStream(p_stream, p_reelType, p->f_position);
  p->f_flipPanelInfo = ReadBooleanFromStream(p_stream);
  // Stream order is not the order of the stamps: this gate is later than the one for
  // f_positionPlacementSordi, yet its field comes first. Reordering the gates by stamp would
  // misread existing files.
  if (VersionPosterieureA("18062017", p_version)) p->f_angleIniPanelInfo = ReadReelFromStream(p_stream, p_reelType);
  p->f_title = ReadShortStringAsStringFromStream(p_stream);
  // For older stamps the field stays at (-1, -1) until a setter computes it.
  if (VersionPosterieureA("06042017", p_version))
    ReadVect2FromStream(p_stream, p_reelType, p->f_positionPlacementSordi);
  if (VersionPosterieureA("07082019", p_version)) {
    // One integer holds both the packing mode and who chose it: 3 is mode 3 left to the optimiser,
    // 1003 is mode 3 fixed by the user.
    const int32_t v = ReadIntegerFromStream(p_stream);
    p->f_modeTassementOpti = v < kModeTassementSansOpti;
    p->f_modeTassement = t_modeTassement(v >= kModeTassementSansOpti ? v - kModeTassementSansOpti : v);
  }
  if (VersionPosterieureA("28082019", p_version)) {
    p->f_preNestingMinY = ReadReelFromStream(p_stream, p_reelType);
    p->f_preNestingMaxY = ReadReelFromStream(p_stream, p_reelType);
    p->f_preNestingLimitsMode = ReadIntegerFromStream(p_stream);
  }
  return p;
}

// Must mirror LoadFromStream field by field, with the same gates on the same stamp. The stamp
// passed here has to be the one written in the file, or the reader will expect other fields.
void t_PanelInfoForNP::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                         t_ReelTypeEnum p_reelType) const {
  WriteIntegerToStream(p_stream, f_TypePlan);
  WriteShortStringCutToStream(p_stream, f_ZoneId);
  WriteIntegerToStream(p_stream, f_PanelIdInZone);
  WriteIntegerToStream(p_stream, f_PanelIdInVoile);
  WriteBooleanToStream(p_stream, f_IsPatchInterne);
  WriteReelToStream(p_stream, p_reelType, f_angle);
  WriteVect2ToStream(p_stream, p_reelType, f_position);
  WriteBooleanToStream(p_stream, f_flipPanelInfo);
  if (VersionPosterieureA("18062017", p_version)) WriteReelToStream(p_stream, p_reelType, f_angleIniPanelInfo);
  WriteShortStringCutToStream(p_stream, f_title);
  if (VersionPosterieureA("06042017", p_version)) WriteVect2ToStream(p_stream, p_reelType, f_positionPlacementSordi);
  if (VersionPosterieureA("07082019", p_version))
    WriteIntegerToStream(p_stream, int32_t(f_modeTassement) + (f_modeTassementOpti ? 0 : kModeTassementSansOpti));
  if (VersionPosterieureA("28082019", p_version)) {
    WriteReelToStream(p_stream, p_reelType, f_preNestingMinY);
    WriteReelToStream(p_stream, p_reelType, f_preNestingMaxY);
    WriteIntegerToStream(p_stream, f_preNestingLimitsMode);
  }
}

// ---- t_PanelInfoListForNP ----

t_PanelInfoListForNP::t_PanelInfoListForNP() : f_ListeYarnDirectionsDeg(std::make_unique<t_liste_reels>()) {}

t_PanelInfoListForNP::~t_PanelInfoListForNP() { vider(); }

// Empties the panels and alignment targets only; widths, margins, identifier and yarn directions
// stay. Pointers obtained from get_PanelInfo() are no longer valid afterwards.
void t_PanelInfoListForNP::vider() {
  clear();
  f_aligmentTargets.vider();
}

// The list keeps ownership of the panel returned. The result is null for an index out of range and
// also for an empty slot.
t_PanelInfoForNP* t_PanelInfoListForNP::get_PanelInfo(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  return f_items[size_t(p_indice)].get();
}

void t_PanelInfoListForNP::CopierValeursFrom(const t_PanelInfoListForNP& p_source, bool p_onlyEssentialValues) {
  // Without this test, copying a list onto itself would empty it before its panels were read.
  if (&p_source == this) return;
  vider();
  for (const auto& source : p_source.f_items) {
    auto copie = std::make_unique<t_PanelInfoForNP>();
    // An empty slot in the source becomes a panel at its defaults, so indices agree between the
    // two lists. Such a panel is then written to a stream, whereas the empty slot would be left
    // out.
    if (source) copie->CopierValeursFrom(*source, p_onlyEssentialValues);
    ajouter(std::move(copie));
  }
  f_materialWidth = p_source.f_materialWidth;
  f_VariableMaterialWidth = p_source.f_VariableMaterialWidth;
  f_panelsMargin = p_source.f_panelsMargin;
  f_materialMargin = p_source.f_materialMargin;
  f_NestingId = p_source.f_NestingId;
  f_ListeYarnDirectionsDeg->transfererFrom(*p_source.f_ListeYarnDirectionsDeg);
  f_UseCustomPanelOrder = p_source.f_UseCustomPanelOrder;
  f_aligmentTargets.transfererFrom(p_source.f_aligmentTargets);
  f_aligmentTargetsType = p_source.f_aligmentTargetsType;
  f_aligmentTargetsSize = p_source.f_aligmentTargetsSize;
}

std::unique_ptr<t_PanelInfoListForNP> t_PanelInfoListForNP::LoadFromStream(TStream& p_stream,
                                                                           const t_chaine8& p_version,
                                                                           t_ReelTypeEnum p_reelType) {
  auto liste = std::make_unique<t_PanelInfoListForNP>();
  liste->f_NestingId = ReadShortStringAsStringFromStream(p_stream);
  liste->f_materialWidth = ReadReelFromStream(p_stream, p_reelType);
  liste->f_panelsMargin = ReadReelFromStream(p_stream, p_reelType);
  liste->f_materialMargin = ReadReelFromStream(p_stream, p_reelType);
  const int32_t n = ReadSectionCountFromStream(p_stream, kOctetsMinPanneau);
  for (int32_t i = 0; i < n; ++i) liste->ajouter(t_PanelInfoForNP::LoadFromStream(p_stream, p_version, p_reelType));
  if (VersionPosterieureA("26082019", p_version)) liste->f_UseCustomPanelOrder = ReadBooleanFromStream(p_stream);
  if (VersionPosterieureA("07062023", p_version)) {
    liste->f_aligmentTargetsType = ReadIntegerFromStream(p_stream);
    liste->f_aligmentTargetsSize = ReadReelFromStream(p_stream, p_reelType);
    // Points have no optional fields, so their exact size at this real width serves as the
    // minimum.
    const int32_t nPts = ReadSectionCountFromStream(p_stream, tailleVect2(p_reelType));
    for (int32_t i = 0; i < nPts; ++i) {
      t_vect2 p{};
      ReadVect2FromStream(p_stream, p_reelType, p);
      liste->f_aligmentTargets.ajouter(p);
    }
  }
  if (VersionPosterieureA("25032025", p_version)) liste->f_VariableMaterialWidth = ReadStringFromStream(p_stream);
  return liste;
}

void t_PanelInfoListForNP::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                             t_ReelTypeEnum p_reelType) const {
  WriteShortStringCutToStream(p_stream, f_NestingId);
  WriteReelToStream(p_stream, p_reelType, f_materialWidth);
  WriteReelToStream(p_stream, p_reelType, f_panelsMargin);
  WriteReelToStream(p_stream, p_reelType, f_materialMargin);
  EcrireNonNuls(p_stream, p_version, p_reelType, f_items);
  if (VersionPosterieureA("26082019", p_version)) WriteBooleanToStream(p_stream, f_UseCustomPanelOrder);
  if (VersionPosterieureA("07062023", p_version)) {
    WriteIntegerToStream(p_stream, f_aligmentTargetsType);
    WriteReelToStream(p_stream, p_reelType, f_aligmentTargetsSize);
    WriteIntegerToStream(p_stream, f_aligmentTargets.Count());
    for (const t_vect2& p : f_aligmentTargets.Items()) WriteVect2ToStream(p_stream, p_reelType, p);
  }
  // Written as a full string, without the 255-character cut of the identifier.
  if (VersionPosterieureA("25032025", p_version)) WriteStringToStream(p_stream, f_VariableMaterialWidth);
}

void t_PanelInfoListForNP::FillVariableList(const t_VariableTableCollect& p_table,
                                            const std::string& p_reference) const {
  // A width with no variable attached is a plain number and has nothing to offer the table.
  if (f_VariableMaterialWidth.empty()) return;
  ParametricService().AddParamToVariableList(f_VariableMaterialWidth, ReelSimpleToStrPoint(f_materialWidth),
                                             TM_LONGUEUR, f_materialWidth, TU_M, /*p_useLargeUnit=*/true,
                                             /*p_visible=*/true, p_table, p_reference + "_materialWidth");
}

// f_materialWidth changes only when the service reports success; otherwise the local zero is
// dropped and the previous width stays. The value's text is required by the call but not kept,
// since FillVariableList formats it again from the number.
void t_PanelInfoListForNP::UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc) {
  float valeur = 0;
  std::string texteValeur;
  if (ParametricService().UpdateParamFromVariableList(f_VariableMaterialWidth, p_table, valeur, texteValeur,
                                                      pv_needRecalc))
    f_materialWidth = valeur;
}

// ---- t_NestingPreviewList ----

std::unique_ptr<t_NestingPreviewList> t_NestingPreviewList::copie(const t_NestingPreviewList* p_source) {
  auto liste = std::make_unique<t_NestingPreviewList>();
  liste->CopierValeursFrom(p_source, false);
  return liste;
}

// A null source empties this list, so copie(nullptr) returns an empty list and not null.
void t_NestingPreviewList::CopierValeursFrom(const t_NestingPreviewList* p_source, bool p_onlyEssentialValues) {
  if (p_source == this) return;
  vider();
  if (p_source == nullptr) return;
  for (const auto& source : p_source->f_items) {
    auto nesting = std::make_unique<t_PanelInfoListForNP>();
    if (source) nesting->CopierValeursFrom(*source, p_onlyEssentialValues);
    ajouter(std::move(nesting));
  }
}

t_PanelInfoListForNP* t_NestingPreviewList::get_Nesting(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  return f_items[size_t(p_indice)].get();
}

std::unique_ptr<t_NestingPreviewList> t_NestingPreviewList::LoadFromStream(TStream& p_stream,
                                                                           const t_chaine8& p_version,
                                                                           t_ReelTypeEnum p_reelType) {
  auto liste = std::make_unique<t_NestingPreviewList>();
  const int32_t n = ReadSectionCountFromStream(p_stream, kOctetsMinNesting);
  for (int32_t i = 0; i < n; ++i)
    liste->ajouter(t_PanelInfoListForNP::LoadFromStream(p_stream, p_version, p_reelType));
  return liste;
}

void t_NestingPreviewList::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                             t_ReelTypeEnum p_reelType) const {
  EcrireNonNuls(p_stream, p_version, p_reelType, f_items);
}

// The nesting's identifier enters the reference so that widths of different nestings can be told
// apart: reference "P" and nesting "N1" give "P_N1_materialWidth".
void t_NestingPreviewList::FillVariableList(const t_VariableTableCollect& p_table,
                                            const std::string& p_reference) const {
  for (const auto& p : f_items)
    if (p) p->FillVariableList(p_table, p_reference + "_" + p->f_NestingId);
}

void t_NestingPreviewList::UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc) {
  for (const auto& p : f_items)
    if (p) p->UpdateVariables(p_table, pv_needRecalc);
}
