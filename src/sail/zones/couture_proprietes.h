#pragma once
// The small objects a seam owns, one group of kind-specific or optional properties each
// (wave, panel take-up, control-point links and variables, batten internal points, reef
// eyelets, structural settings, added masses, printed text), their owning lists and
// their stream records; and the batten information records of a zone.
//
// Texts of the records: "Text" is a 64-bit counted text in streams stamped later than
// 13022025 and a 256-byte short string otherwise; "WideText" a 32-bit counted UTF-16
// text. Readers raise EReadError for a record cut short or a count the stream cannot
// hold, before allocating.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class TStream;
class t_polygone_3d;
class t_liste_vect3;

// Text fields of the seam and script records: long texts after 13022025, short strings before.
void EcrireTexteSelonVersion(TStream& p_stream, const t_chaine8& p_version, const std::string& p_texte);
std::string LireTexteSelonVersion(TStream& p_stream, const t_chaine8& p_version);

// A wave laid along the seam line; only mode 0 (a sine along the chord) builds one.
class t_WaveParams {
public:
  int32_t f_waveMode = -1;
  float f_wavePeriod = 1.0f;  // in chord lengths
  float f_waveAmp = 0.05f;    // in chord lengths
  float f_waveStartOffset = 0;
  float f_waveEndOffset = 0;

  static std::unique_ptr<t_WaveParams> copie(const t_WaveParams& p_source) {
    return std::make_unique<t_WaveParams>(p_source);
  }
};

// Panel take-up at the two ends of the seam.
class t_PanelTakeUpParams {
public:
  float f_takeUpValueStartPt = 0;
  float f_takeUpDistanceStartPt = 0;
  float f_takeUpValueEndPt = 0;
  float f_takeUpDistanceEndPt = 0;

  static std::unique_ptr<t_PanelTakeUpParams> copie(const t_PanelTakeUpParams& p_source) {
    return std::make_unique<t_PanelTakeUpParams>(p_source);
  }
};

// One control point of the seam's curve following a point of another curve.
class t_LienPointCourbeExterne {
public:
  std::string f_CurveIdRef;
  int32_t f_PointIdToMove = -1;
  int32_t f_PointIdRef = -1;

  static std::unique_ptr<t_LienPointCourbeExterne> copie(const t_LienPointCourbeExterne& p_source) {
    return std::make_unique<t_LienPointCourbeExterne>(p_source);
  }
  void RAZ() { *this = t_LienPointCourbeExterne(); }
  void CopierValeursFrom(const t_LienPointCourbeExterne& p_source) { *this = p_source; }
  // The curve id as a short string, then the two ids as Integers, at every stamp.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  static int64_t TailleMin(const t_chaine8&, t_ReelTypeEnum) { return 256 + 4 + 4; }
};

// Variables bound to one control point of the seam's curve.
class t_VariablePointControle {
public:
  int32_t f_PointId = -1;
  std::string f_VariablePos;
  std::string f_VariableCreux;

  static std::unique_ptr<t_VariablePointControle> copie(const t_VariablePointControle& p_source) {
    return std::make_unique<t_VariablePointControle>(p_source);
  }
  void RAZ() { *this = t_VariablePointControle(); }
  void CopierValeursFrom(const t_VariablePointControle& p_source) { *this = p_source; }
  // The id, then the two texts as WideText after 12092019, as short strings before.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  static int64_t TailleMin(const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
};

// A named point inside a batten.
class t_BattenInternalPoint {
public:
  std::string f_PointName;
  // 1 measured from the batten's end, 0 or more from its start; negative: not placed.
  int32_t f_positionRef = 0;
  float f_position = 0;
  // Across the batten (x) and along the surface normal (y).
  t_vect2 f_offset{};

  static std::unique_ptr<t_BattenInternalPoint> copie(const t_BattenInternalPoint& p_source) {
    return std::make_unique<t_BattenInternalPoint>(p_source);
  }
  void RAZ() { *this = t_BattenInternalPoint(); }
  void CopierValeursFrom(const t_BattenInternalPoint& p_source) { *this = p_source; }
  // Name (short string), reference (Integer), position (Real), offset (Vect2).
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  static int64_t TailleMin(const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
};

// One explicitly placed reef eyelet.
class t_reefEyeletProp {
public:
  float f_position = 0;
  std::string f_VariablePosition;
  bool f_positionRefIsStart = false;
  bool f_positionValueIsRelative = false;
  float f_offset = 0;
  std::string f_VariableOffset;
  bool f_offsetValueIsRelative = false;

  static std::unique_ptr<t_reefEyeletProp> copie(const t_reefEyeletProp& p_source) {
    return std::make_unique<t_reefEyeletProp>(p_source);
  }
  void RAZ() { *this = t_reefEyeletProp(); }
  void CopierValeursFrom(const t_reefEyeletProp& p_source) { *this = p_source; }
  // The two position flags are stored relative flag first, against their declaration.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  static int64_t TailleMin(const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
};

// Structural (FSI) settings of a batten; -1 is unset.
class t_battenFSISettings {
public:
  float f_BattenTrimmingCableStiffness = -1;
  float f_ExtendBattenForStayAttachment = -1;
  int32_t f_MinNumberOfNodesPerBattenTubeForFSI = -1;
  bool f_FixRotationStart = true;
  bool f_FixRotationEnd = true;
  bool f_NonSlidingBatten = false;

  static std::unique_ptr<t_battenFSISettings> copie(const t_battenFSISettings& p_source) {
    return std::make_unique<t_battenFSISettings>(p_source);
  }
  void RAZ() { *this = t_battenFSISettings(); }
  // Every field of the source; RAZ without one.
  void TransfererFrom(const t_battenFSISettings* p_source);
  // The two reals within 1e-4, the rest equal.
  bool IsSameAs(const t_battenFSISettings& p_source) const;
  // After 23012020 the first five fields, after 06032023 the sliding flag.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

// Structural settings of a seam.
class t_additionalSeamFSISettings {
public:
  bool f_AdjustSeamStartFSI = true;
  bool f_AdjustSeamEndFSI = true;

  static std::unique_ptr<t_additionalSeamFSISettings> copie(const t_additionalSeamFSISettings& p_source) {
    return std::make_unique<t_additionalSeamFSISettings>(p_source);
  }
  void RAZ() { *this = t_additionalSeamFSISettings(); }
  void TransfererFrom(const t_additionalSeamFSISettings* p_source);
  bool IsSameAs(const t_additionalSeamFSISettings& p_source) const;
  // The two flags after 16062021.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

// Masses added to the structural model along a seam or batten (kilograms, kg/m).
class t_additionalMassSettings {
public:
  float f_StartExtMassKG = 0;
  float f_EndExtMassKG = 0;
  float f_LinearMassKGpM = 0;
  std::string f_VariableStartExtMass;
  std::string f_VariableEndExtMass;
  std::string f_VariableLinearMass;

  static std::unique_ptr<t_additionalMassSettings> copie(const t_additionalMassSettings& p_source) {
    return std::make_unique<t_additionalMassSettings>(p_source);
  }
  void RAZ() { *this = t_additionalMassSettings(); }
  void TransfererFrom(const t_additionalMassSettings* p_source);
  // No mass above 1e-6 (negative ones count as none) and no variable text.
  bool isEmpty() const;
  // After 04022020: the three masses as Reals, then the three texts as Text.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

// The text of a printed-text line; the seam record carries its values.
class t_printedTextProperties {
public:
  int8_t f_PrintedTextContentType = 0;
  int8_t f_PrintedTextAlign = 0;
  float f_PrintedTextPosition = 0;
  float f_PrintedTextAngle = 0;
  float f_PrintedTextHeight = 0.01f;  // metres
  std::string f_PrintedTextCustom;

  void RAZ() { *this = t_printedTextProperties(); }
  void TransfererFrom(const t_printedTextProperties* p_source);
};

// The four owning lists of the objects above. A list record is the count as Integer,
// then each item's record.
template <class T>
class t_listeProprietesCouture : public t_ownedList<T> {
public:
  t_listeProprietesCouture() = default;
  t_listeProprietesCouture(const t_listeProprietesCouture&) = delete;
  t_listeProprietesCouture& operator=(const t_listeProprietesCouture&) = delete;

  static std::unique_ptr<t_listeProprietesCouture> copie(const t_listeProprietesCouture& p_source) {
    auto l = std::make_unique<t_listeProprietesCouture>();
    l->CopierValeursFrom(&p_source);
    return l;
  }

  int32_t ajouter(std::unique_ptr<T> p_item) { return this->add(std::move(p_item)); }
  // The item, or none outside 0 .. count - 1.
  T* get_element(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= this->Count()) return nullptr;
    return this->f_items[size_t(p_indice)].get();
  }
  // Frees and removes the item; nothing outside the range.
  void supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < this->Count()) this->remove(p_indice);
  }
  void vider() { this->clear(); }
  // Empties the list, then appends a copy of each source item (absent items stay
  // absent); no source leaves it empty.
  void CopierValeursFrom(const t_listeProprietesCouture* p_source) {
    vider();
    if (!p_source || p_source == this) return;
    for (const auto& item : p_source->Items()) this->f_items.push_back(item ? T::copie(*item) : nullptr);
  }
  // Empties the list, then reads the count and that many items. A damaged record leaves
  // the list empty.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  // Absent items are written as default items, so that the count stays readable.
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

using t_ListeLienPointCourbeExterne = t_listeProprietesCouture<t_LienPointCourbeExterne>;
using t_ListeVariablePointControle = t_listeProprietesCouture<t_VariablePointControle>;
using t_listeBattenInternalPoint = t_listeProprietesCouture<t_BattenInternalPoint>;
using t_listeReefEyeletProp = t_listeProprietesCouture<t_reefEyeletProp>;

extern template class t_listeProprietesCouture<t_LienPointCourbeExterne>;
extern template class t_listeProprietesCouture<t_VariablePointControle>;
extern template class t_listeProprietesCouture<t_BattenInternalPoint>;
extern template class t_listeProprietesCouture<t_reefEyeletProp>;

// One batten, reef line, stripe or other line element of a plan, for the views and the report.
struct t_infoLatte {
  float longueur = 0;
  float largeur = 0;
  float AngleGuindant = 0;
  float AngleBordure = 0;
  float AngleChute = 0;
  float AngleCorne = 0;
  float PosGuindant = 0;
  float PosChuteGlob = 0;
  float PosChuteDeb = 0;
  float PosChuteFin = 0;
  float PosCorne = 0;
  float PosBordureOld = 0;
  float PosBordureDeb = 0;
  float PosBordureFin = 0;
  t_coulRGB Couleur;
  int32_t NbOeillet = 0;
  float Offset = 0;
  float DistGeoReefClewHeadFwd = 0;
  float DistGeoReefTackHeadFwd = 0;
  int32_t indiceElem = 0;
  bool isShortBatten = false;
  int32_t typeBV = 0;
  float longueur2 = 0;
  std::string infosAdditionnelles;  // at most 255 characters
};

// The batten information records of a zone; not streamed.
class t_liste_infosLatte : public t_ownedList<t_infoLatte> {
public:
  t_liste_infosLatte() = default;
  t_liste_infosLatte(const t_liste_infosLatte&) = delete;
  t_liste_infosLatte& operator=(const t_liste_infosLatte&) = delete;

  // A copy of the record; the list's index error outside it.
  t_infoLatte get_InfoLatte(int32_t p_indice) const { return *this->get(p_indice); }
  // Overwrites the record below the count; otherwise appends a copy whatever the index.
  void set_InfoLatte(int32_t p_indice, const t_infoLatte& Value);
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  // The first record whose indiceElem is p_indiceElem; -1 when none.
  int32_t RetourneIndiceInfoPanneauFromIndiceElem(int32_t p_indiceElem) const;
};

// The 3D position of a batten internal point on the batten's polyline, with the surface
// normal at each of its points. pv_nonPlace is set, and the point given without offset,
// when the point's reference is negative.
t_vect3 CalculerPositionPointInterneLatte(const t_polygone_3d& p_polyLatte, const t_liste_vect3& p_normales,
                                          const t_BattenInternalPoint& p_point, bool& pv_nonPlace);
