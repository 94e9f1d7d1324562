/*
 * Serialises and manages the optional property records of a seam: control-point links and
 * variables, batten points, reef eyelets, structural settings, masses and text properties. The
 * stream carries no field tags, so each reader must consume its fields in the order and width its
 * writer used, both steered by the same version string and real type. Owning lists write a count
 * and then their records, and on reading check that count against the smallest record size before
 * reserving memory. The settings objects also know how to copy from an optional source, and some
 * can compare themselves or report that they are empty. The last function turns a batten point's
 * stored position and offsets into a 3D point.
 */
#include "sail/zones/couture_proprietes.h"

#include <algorithm>
#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/streams.h"

namespace {

// Each threshold is passed first to VersionPosterieureA, with the stream's version second; true
// selects the longer layout or the presence of the extra fields. Readers, writers and minimum
// sizes share these values, so changing one alters how existing streams are decoded.
constexpr const char* kVersionTextesLongs = "13022025";
constexpr const char* kVersionTextesUtf16 = "12092019";
constexpr const char* kVersionBattenFSI = "23012020";
constexpr const char* kVersionNonSlidingBatten = "06032023";
constexpr const char* kVersionSeamFSI = "16062021";
constexpr const char* kVersionMasses = "04022020";

// Two structural settings agree within this on their real values.
constexpr float kToleranceIsSameAs = 1e-4f;
// A mass at or below this counts as none.
constexpr float kMasseNulle = 1e-6f;

// Smallest number of bytes one text can take, used as a lower bound when a list count is checked.
// A short string counts as 256 bytes whatever its content, a long one as at least 8. The choice
// must follow the same threshold as LireTexteSelonVersion.
int64_t TailleMinTexte(const t_chaine8& p_version) {
  return VersionPosterieureA(kVersionTextesLongs, p_version) ? 8 : 256;
}

// Control-point variables switch text encoding at their own threshold, not at the one used by
// EcrireTexteSelonVersion. The two helpers are therefore not interchangeable, even though both
// fall back to short strings.
void EcrireTexteVariablePoint(TStream& p_stream, const t_chaine8& p_version, const std::string& p_texte) {
  if (VersionPosterieureA(kVersionTextesUtf16, p_version)) EcrireChaineDansStream(p_stream, p_texte);
  else WriteStringAsShortStringToStream(p_stream, p_texte);
}

std::string LireTexteVariablePoint(TStream& p_stream, const t_chaine8& p_version) {
  if (VersionPosterieureA(kVersionTextesUtf16, p_version)) return LireChaineDeStream(p_stream);
  return ReadShortStringAsStringFromStream(p_stream);
}

}  // namespace

// Shared by the eyelet and mass records. Any change of encoding here must be mirrored in
// LireTexteSelonVersion and in TailleMinTexte, or the fields after the text would be read from the
// wrong place.
void EcrireTexteSelonVersion(TStream& p_stream, const t_chaine8& p_version, const std::string& p_texte) {
  if (VersionPosterieureA(kVersionTextesLongs, p_version)) WriteStringToStream(p_stream, p_texte);
  else WriteStringAsShortStringToStream(p_stream, p_texte);
}

std::string LireTexteSelonVersion(TStream& p_stream, const t_chaine8& p_version) {
  if (VersionPosterieureA(kVersionTextesLongs, p_version)) return ReadStringFromStream(p_stream);
  return ReadShortStringAsStringFromStream(p_stream);
}

// ---- Control-point links and variables

void t_LienPointCourbeExterne::LoadFromStream(TStream& p_stream, const t_chaine8&, t_ReelTypeEnum) {
  // The curve reference stays a short string for every version, unlike the variable texts of the
  // other records, so this layout depends on neither the version nor the real type.
  f_CurveIdRef = ReadShortStringAsStringFromStream(p_stream);
  f_PointIdToMove = ReadIntegerFromStream(p_stream);
  f_PointIdRef = ReadIntegerFromStream(p_stream);
}

void t_LienPointCourbeExterne::EcrireSurStream(TStream& p_stream, const t_chaine8&, t_ReelTypeEnum) const {
  WriteStringAsShortStringToStream(p_stream, f_CurveIdRef);
  WriteIntegerToStream(p_stream, f_PointIdToMove);
  WriteIntegerToStream(p_stream, f_PointIdRef);
}

void t_VariablePointControle::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum) {
  f_PointId = ReadIntegerFromStream(p_stream);
  f_VariablePos = LireTexteVariablePoint(p_stream, p_version);
  f_VariableCreux = LireTexteVariablePoint(p_stream, p_version);
}

void t_VariablePointControle::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum) const {
  WriteIntegerToStream(p_stream, f_PointId);
  EcrireTexteVariablePoint(p_stream, p_version, f_VariablePos);
  EcrireTexteVariablePoint(p_stream, p_version, f_VariableCreux);
}

// One integer plus two texts: 4 + 2 * 4 = 12 bytes with the newer encoding, 4 + 2 * 256 = 516 with
// short strings. Adding a field to the record means adding its size here.
int64_t t_VariablePointControle::TailleMin(const t_chaine8& p_version, t_ReelTypeEnum) {
  return 4 + 2 * (VersionPosterieureA(kVersionTextesUtf16, p_version) ? 4 : 256);
}

// ---- Batten internal points

void t_BattenInternalPoint::LoadFromStream(TStream& p_stream, const t_chaine8&, t_ReelTypeEnum p_reelType) {
  f_PointName = ReadShortStringAsStringFromStream(p_stream);
  f_positionRef = ReadIntegerFromStream(p_stream);
  f_position = ReadReelFromStream(p_stream, p_reelType);
  ReadVect2FromStream(p_stream, p_reelType, f_offset);
}

void t_BattenInternalPoint::EcrireSurStream(TStream& p_stream, const t_chaine8&, t_ReelTypeEnum p_reelType) const {
  WriteStringAsShortStringToStream(p_stream, f_PointName);
  WriteIntegerToStream(p_stream, f_positionRef);
  WriteReelToStream(p_stream, p_reelType, f_position);
  WriteVect2ToStream(p_stream, p_reelType, f_offset);
}

// A 256-byte name, a 4-byte integer and three reals, namely the position and the two offset
// components. With 4-byte reals this gives 256 + 4 + 12 = 272.
int64_t t_BattenInternalPoint::TailleMin(const t_chaine8&, t_ReelTypeEnum p_reelType) {
  return 256 + 4 + 3 * int64_t(ReelSize(p_reelType));
}

// ---- Reef eyelets

void t_reefEyeletProp::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  f_position = ReadReelFromStream(p_stream, p_reelType);
  f_VariablePosition = LireTexteSelonVersion(p_stream, p_version);
  f_positionValueIsRelative = ReadBooleanFromStream(p_stream);
  f_positionRefIsStart = ReadBooleanFromStream(p_stream);
  f_offset = ReadReelFromStream(p_stream, p_reelType);
  f_VariableOffset = LireTexteSelonVersion(p_stream, p_version);
  f_offsetValueIsRelative = ReadBooleanFromStream(p_stream);
}

void t_reefEyeletProp::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version,
                                       t_ReelTypeEnum p_reelType) const {
  WriteReelToStream(p_stream, p_reelType, f_position);
  EcrireTexteSelonVersion(p_stream, p_version, f_VariablePosition);
  WriteBooleanToStream(p_stream, f_positionValueIsRelative);
  WriteBooleanToStream(p_stream, f_positionRefIsStart);
  WriteReelToStream(p_stream, p_reelType, f_offset);
  EcrireTexteSelonVersion(p_stream, p_version, f_VariableOffset);
  WriteBooleanToStream(p_stream, f_offsetValueIsRelative);
}

// Two reals, two texts and three one-byte flags. With 4-byte reals the bound is 8 + 16 + 3 = 27
// bytes for long texts and 8 + 512 + 3 = 523 for short strings.
int64_t t_reefEyeletProp::TailleMin(const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  return 2 * int64_t(ReelSize(p_reelType)) + 2 * TailleMinTexte(p_version) + 3;
}

// ---- Structural settings

void t_battenFSISettings::TransfererFrom(const t_battenFSISettings* p_source) {
  if (p_source) *this = *p_source;
  else RAZ();
}

// Reals match when they differ by no more than the tolerance, while the node count and the flags
// must be equal. Because of the tolerance, A can match B and B match C without A matching C. A NaN
// matches nothing, not even itself.
bool t_battenFSISettings::IsSameAs(const t_battenFSISettings& p_source) const {
  return std::fabs(f_BattenTrimmingCableStiffness - p_source.f_BattenTrimmingCableStiffness) <= kToleranceIsSameAs &&
         std::fabs(f_ExtendBattenForStayAttachment - p_source.f_ExtendBattenForStayAttachment) <= kToleranceIsSameAs &&
         f_MinNumberOfNodesPerBattenTubeForFSI == p_source.f_MinNumberOfNodesPerBattenTubeForFSI &&
         f_FixRotationStart == p_source.f_FixRotationStart && f_FixRotationEnd == p_source.f_FixRotationEnd &&
         f_NonSlidingBatten == p_source.f_NonSlidingBatten;
}

// Fields missing from an older stream are not reset: they keep what the object held before the
// call. A caller that wants defaults must start from a fresh or reset object.
void t_battenFSISettings::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  if (VersionPosterieureA(kVersionBattenFSI, p_version)) {
    f_BattenTrimmingCableStiffness = ReadReelFromStream(p_stream, p_reelType);
    f_ExtendBattenForStayAttachment = ReadReelFromStream(p_stream, p_reelType);
    f_MinNumberOfNodesPerBattenTubeForFSI = ReadIntegerFromStream(p_stream);
    f_FixRotationStart = ReadBooleanFromStream(p_stream);
    f_FixRotationEnd = ReadBooleanFromStream(p_stream);
  }
  // This flag has a gate of its own, separate from the block above, and the writer tests the same
  // two gates in the same order.
  if (VersionPosterieureA(kVersionNonSlidingBatten, p_version)) f_NonSlidingBatten = ReadBooleanFromStream(p_stream);
}

void t_battenFSISettings::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version,
                                          t_ReelTypeEnum p_reelType) const {
  if (VersionPosterieureA(kVersionBattenFSI, p_version)) {
    WriteReelToStream(p_stream, p_reelType, f_BattenTrimmingCableStiffness);
    WriteReelToStream(p_stream, p_reelType, f_ExtendBattenForStayAttachment);
    WriteIntegerToStream(p_stream, f_MinNumberOfNodesPerBattenTubeForFSI);
    WriteBooleanToStream(p_stream, f_FixRotationStart);
    WriteBooleanToStream(p_stream, f_FixRotationEnd);
  }
  if (VersionPosterieureA(kVersionNonSlidingBatten, p_version)) WriteBooleanToStream(p_stream, f_NonSlidingBatten);
}

void t_additionalSeamFSISettings::TransfererFrom(const t_additionalSeamFSISettings* p_source) {
  if (p_source) *this = *p_source;
  else RAZ();
}

bool t_additionalSeamFSISettings::IsSameAs(const t_additionalSeamFSISettings& p_source) const {
  return f_AdjustSeamStartFSI == p_source.f_AdjustSeamStartFSI && f_AdjustSeamEndFSI == p_source.f_AdjustSeamEndFSI;
}

void t_additionalSeamFSISettings::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum) {
  // Below the threshold the stream holds no bytes for these settings, so returning without reading
  // leaves it positioned on the next record.
  if (!VersionPosterieureA(kVersionSeamFSI, p_version)) return;
  f_AdjustSeamStartFSI = ReadBooleanFromStream(p_stream);
  f_AdjustSeamEndFSI = ReadBooleanFromStream(p_stream);
}

void t_additionalSeamFSISettings::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version,
                                                  t_ReelTypeEnum) const {
  if (!VersionPosterieureA(kVersionSeamFSI, p_version)) return;
  WriteBooleanToStream(p_stream, f_AdjustSeamStartFSI);
  WriteBooleanToStream(p_stream, f_AdjustSeamEndFSI);
}

// ---- Added masses

void t_additionalMassSettings::TransfererFrom(const t_additionalMassSettings* p_source) {
  if (p_source) *this = *p_source;
  else RAZ();
}

// A variable name alone keeps the settings alive, even with all three masses at zero. The negated
// comparisons make a negative or NaN mass count as none, and a mass exactly at the limit does too.
bool t_additionalMassSettings::isEmpty() const {
  return !(f_StartExtMassKG > kMasseNulle) && !(f_EndExtMassKG > kMasseNulle) && !(f_LinearMassKGpM > kMasseNulle) &&
         f_VariableStartExtMass.empty() && f_VariableEndExtMass.empty() && f_VariableLinearMass.empty();
}

void t_additionalMassSettings::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                              t_ReelTypeEnum p_reelType) {
  if (!VersionPosterieureA(kVersionMasses, p_version)) return;
  f_StartExtMassKG = ReadReelFromStream(p_stream, p_reelType);
  f_EndExtMassKG = ReadReelFromStream(p_stream, p_reelType);
  f_LinearMassKGpM = ReadReelFromStream(p_stream, p_reelType);
  // The three texts follow the three masses as a group, so they are not interleaved with the
  // values they belong to, unlike in the eyelet record.
  f_VariableStartExtMass = LireTexteSelonVersion(p_stream, p_version);
  f_VariableEndExtMass = LireTexteSelonVersion(p_stream, p_version);
  f_VariableLinearMass = LireTexteSelonVersion(p_stream, p_version);
}

void t_additionalMassSettings::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version,
                                               t_ReelTypeEnum p_reelType) const {
  if (!VersionPosterieureA(kVersionMasses, p_version)) return;
  WriteReelToStream(p_stream, p_reelType, f_StartExtMassKG);
  WriteReelToStream(p_stream, p_reelType, f_EndExtMassKG);
  WriteReelToStream(p_stream, p_reelType, f_LinearMassKGpM);
  EcrireTexteSelonVersion(p_stream, p_version, f_VariableStartExtMass);
  EcrireTexteSelonVersion(p_stream, p_version, f_VariableEndExtMass);
  EcrireTexteSelonVersion(p_stream, p_version, f_VariableLinearMass);
}

void t_printedTextProperties::TransfererFrom(const t_printedTextProperties* p_source) {
  if (p_source) *this = *p_source;
  else RAZ();
}

// ---- Owning lists

template <class T>
void t_listeProprietesCouture<T>::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                 t_ReelTypeEnum p_reelType) {
  vider();
  const int32_t n = ReadIntegerFromStream(p_stream);
  // The count comes from the stream, so it is checked before reserve relies on it. The bound of at
  // least 1 keeps a zero record size out of the check. TailleMin must not exceed the real smallest
  // record, or valid lists could be refused.
  CheckStreamCount(p_stream, n, std::max<int64_t>(1, T::TailleMin(p_version, p_reelType)));
  // Records are gathered in a local list and handed over only once all are read. If a read throws,
  // the partial list is released and the object does not hold half of its records.
  std::vector<std::unique_ptr<T>> lus;
  lus.reserve(size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    auto item = std::make_unique<T>();
    item->LoadFromStream(p_stream, p_version, p_reelType);
    lus.push_back(std::move(item));
  }
  this->f_items = std::move(lus);
}

template <class T>
void t_listeProprietesCouture<T>::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version,
                                                  t_ReelTypeEnum p_reelType) const {
  WriteIntegerToStream(p_stream, this->Count());
  for (const auto& item : this->f_items) {
    // An empty slot is written as a default record, since the count already includes it. Skipping
    // it would make the reader take the following data for the missing record. After reloading,
    // that slot holds a default object instead of null.
    if (item) item->EcrireSurStream(p_stream, p_version, p_reelType);
    else T().EcrireSurStream(p_stream, p_version, p_reelType);
  }
}

// The template bodies live in this source file, so other files can link only against the types
// instantiated here. A new element type needs its own line, plus a default constructor,
// LoadFromStream, EcrireSurStream and TailleMin.
template class t_listeProprietesCouture<t_LienPointCourbeExterne>;
template class t_listeProprietesCouture<t_VariablePointControle>;
template class t_listeProprietesCouture<t_BattenInternalPoint>;
template class t_listeProprietesCouture<t_reefEyeletProp>;

// ---- Batten information records

void t_liste_infosLatte::set_InfoLatte(int32_t p_indice, const t_infoLatte& Value) {
  if (p_indice >= 0 && p_indice < Count()) *f_items[size_t(p_indice)] = Value;
  else add(std::make_unique<t_infoLatte>(Value));
}

// Returns the first match when several records share the element index, skips empty slots, and
// gives -1 when none matches.
int32_t t_liste_infosLatte::RetourneIndiceInfoPanneauFromIndiceElem(int32_t p_indiceElem) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (f_items[size_t(i)] && f_items[size_t(i)]->indiceElem == p_indiceElem) return i;
  return -1;
}

// ---- Batten internal point on the batten

t_vect3 CalculerPositionPointInterneLatte(const t_polygone_3d& p_polyLatte, const t_liste_vect3& p_normales,
                                          const t_BattenInternalPoint& p_point, bool& pv_nonPlace) {
  const float lDev = p_polyLatte.longueur_dev();
  // With reference 1 the position is measured back from the end: on a batten 10 long, position 2
  // gives s = 8. Other values measure from the start, though a negative reference is reported as
  // not placed below.
  const float s = p_point.f_positionRef == 1 ? lDev - p_point.f_position : p_point.f_position;
  int32_t k = 0;
  const t_vect3 P = p_polyLatte.PointaDev(s, k, /*p_limitMin=*/true, /*p_limitMax=*/true);
  // A batten without a segment or without its normals cannot carry the point.
  pv_nonPlace = p_point.f_positionRef < 0 || p_polyLatte.Count() < 2 || k >= p_normales.Count();
  // The caller still receives the point on the polyline, without the offsets, and must test
  // pv_nonPlace to tell it from a placed one.
  if (pv_nonPlace) return P;

  const t_vect3 T = p_polyLatte.GetTangenteLocale(k, /*p_sauteFin=*/false, /*p_polyFerme=*/false, /*p_modeCalcul=*/0);
  const t_vect3 N = p_normales.get_element(k);
  t_vect3 A{}, B{};
  // A lies across the batten, perpendicular to both normal and tangent; B completes the frame,
  // perpendicular to the batten on the normal's side. With T = (1,0,0) and N = (0,0,1), A =
  // (0,1,0) and B = (0,0,1). Normalising is needed because N may not be perpendicular to T, which
  // would shrink the product and scale the offsets.
  produit_vectoriel_3d(N, T, A);
  normer_3d(A);
  produit_vectoriel_3d(T, A, B);
  normer_3d(B);
  t_vect3 resultat{};
  // The first offset component moves along A, the second along B. In the frame above, offsets
  // (0.1, 0.02) shift P by (0, 0.1, 0.02).
  point_plus_vecteur_3d(P, A, resultat, p_point.f_offset[0]);
  point_plus_vecteur_3d(resultat, B, resultat, p_point.f_offset[1]);
  return resultat;
}
