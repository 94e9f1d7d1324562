/*
 * Holds one FSI case in memory: t_FSIInputs for its conditions, t_FSINumericalResults for what was
 * computed, and five kinds of result item that the latter keeps in owning lists. The records share
 * the same operations: RAZ resets, TransfererFrom copies from another record, and LoadFromStream
 * reads back what WriteToStream wrote. Records that own objects through unique_ptr cannot be
 * assigned and go field by field; the four plain ones use assignment to reset and copy. A field
 * added here reaches the stream only once it is also listed in the record's walk in the source
 * file.
 */
#pragma once
// The numbers an outside FSI solver hands back besides its meshes (forces and moments,
// sail coefficients, cable tensions, car, spring and sensor readings, windage, flying
// shapes) and the conditions of the computed case, kept by the result sets and carried
// in the project stream with them.
//
// Readers and writers take the stream, the version stamp (only handed on to the nested
// polygon lists) and the real-width code. Readers raise EReadError for a record cut
// short or a count the stream cannot hold, before allocating; a list keeps only the
// items read whole, and every string list is emptied before it is read.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

// These types appear here only behind references and unique_ptr, so declarations are enough. In
// return, constructors and destructors of the classes that own them must be defined in the source
// file, where the types are complete.
class TStream;
class TStringList;
class t_CST_Trimming;
class t_liste_Boolean;
class t_liste_liste_polygone_2d;
class t_liste_liste_polygone_3d;
class t_liste_liste_reels;
class t_liste_polygone_2d;
class t_liste_reels;
class t_liste_vect3;
class t_liste_vect4;
class t_liste_vect5;
class t_matrice;
class t_polygone_2d;
class t_polygone_3d;

// Conditions of the computed case. Most fields are streamed; the four wind-gradient and
// air-density ones must be handled by hand in RAZ and TransfererFrom, and so must any other field
// left out of the walk.
class t_FSIInputs {
public:
  float f_CLRHeight = 0;
  float f_BoatHeelRotationCenterHeight = 0;
  float f_BoatHeelRotationCenterLateralPos = 0;
  // This 0 is never seen from outside, because the constructor ends with RAZ, which puts
  // kBoatLengthFeetDefaut here.
  float f_BoatLengthFeet = 0;
  bool f_UseRMDataFile = false;
  float f_BoatAttitudeHdgDeg = 0;
  float f_BoatAttitudePitchDeg = 0;
  float f_BoatAttitudeHeelDeg = 0;
  float f_BoatSpeedKnots = 0;
  float f_TWSKnots = 0;
  float f_AWSKnots = 0;
  float f_TWADeg = 0;
  float f_AWADeg = 0;
  float f_LeewayDeg = 0;
  float f_HeaveM = 0;
  // Separate from f_windAnemometerHeight below: this one is streamed, the other is lost on a write
  // and reload. Nothing here keeps the two equal.
  float f_windAnemometerHeightMeter = 0;
  // Held and copied, never streamed.
  float f_windGradientPowerCoef = 0;
  float f_windAnemometerHeight = 0;
  float f_windReferenceHeight = 0;
  float f_airDensity = 0;
  // Must never be null, even when f_CST_Trimming_Found is false, since reset, copy, load and write
  // all dereference it.
  std::unique_ptr<t_CST_Trimming> f_CST_Trimming;
  bool f_CST_Trimming_Found = false;

  // The boat length a new or reset record has.
  static constexpr float kBoatLengthFeetDefaut = 30;

  t_FSIInputs();
  ~t_FSIInputs();
  // With copying deleted there is no implicit move either, so a record cannot be passed or
  // returned from a variable by value; TransfererFrom is the way to duplicate one.
  t_FSIInputs(const t_FSIInputs&) = delete;
  t_FSIInputs& operator=(const t_FSIInputs&) = delete;

  void RAZ();
  void TransfererFrom(const t_FSIInputs& p_source);
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

// Result of one cable. It is the only item type that owns an object through a pointer, which is
// why its reset and copy run through the walk and its constructor is written out.
class t_cableResults {
public:
  std::string f_cstIdent;
  std::string f_cableName;
  float f_initialLength = 0;
  float f_stiffness = 0;
  float f_MinBreakingLoad_N = 0;
  float f_deltaLength = 0;
  float f_LoadNewton = 0;
  std::string f_additionalInfo;
  std::string f_SailSystemCR;
  // Created by the constructor and dereferenced without a test, so it may be refilled but not
  // released or set to null.
  std::unique_ptr<t_polygone_3d> f_polyCR3D;

  t_cableResults();
  ~t_cableResults();
  t_cableResults(const t_cableResults&) = delete;
  t_cableResults& operator=(const t_cableResults&) = delete;

  void RAZ();
  void TransfererFrom(const t_cableResults& p_source);
  // Applies RAZ first.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

// Result of one car on a track. With only strings, numbers and vectors as members, it can be
// copied by plain assignment.
class t_carResults {
public:
  std::string f_cstTrackIdent;
  std::string f_Trackname;
  std::string f_NodeId;
  std::string f_NodeIdent;
  float f_stiffness = 0;
  float f_loadNewton = 0;
  t_vect3 f_loadVectNewton{};
  float f_distance = 0;
  t_vect3 f_carPosition{};
  // Streamed after f_carPosition and independent of it: the position is written even when this is
  // false, so test the flag before using the vector.
  bool f_carPositionLoaded = false;

  // Assigning a fresh object restores the initialisers above, so a default changed there applies
  // to new and reset records alike.
  void RAZ() { *this = t_carResults(); }
  void TransfererFrom(const t_carResults& p_source) { *this = p_source; }
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

// Reading of one sensor. Some of its defaults are not zero, and RAZ restores them because it
// assigns a new object and does not clear fields one by one.
class t_sensorResults {
public:
  // The default core radius is half the default size: 0.005 against 0.01. Nothing ties the two
  // together once a record is filled.
  static constexpr float kSensorSizeDefaut = 0.01f;
  static constexpr float kSensorCoreRadiusDefaut = 0.005f;

  std::string f_cstIdent;
  std::string f_SensorName;
  int32_t f_SensorType = 0;
  float f_SensorSize = kSensorSizeDefaut;
  float f_SensorCoreRadius = kSensorCoreRadiusDefaut;
  std::string f_additionalInfo;
  // Starts at -1 and not 0, so an unset node can be told from node 0.
  int32_t f_SensorNodeId = -1;
  t_vect3 f_SensorLocation{};
  t_vect3 f_speed_velocity{};
  t_vect3 f_speed_freeStream{};

  void RAZ() { *this = t_sensorResults(); }
  void TransfererFrom(const t_sensorResults& p_source) { *this = p_source; }
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

// Load on one windage element: force and moment vectors with the two coefficients. The
// coefficients are stored as given and not derived from the vectors.
class t_WindageResults {
public:
  std::string f_cstIdent;
  // Starts at -1, so a record whose type was never set differs from one of type 0.
  int32_t f_elemType = -1;
  std::string f_elemName;
  t_vect3 f_ForceN{};
  t_vect3 f_MomentNm{};
  float f_Cl = 0;
  float f_Cd = 0;

  void RAZ() { *this = t_WindageResults(); }
  void TransfererFrom(const t_WindageResults& p_source) { *this = p_source; }
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

// Result of one 3D spring. The load has four components while the position has three, so the two
// vectors are not interchangeable.
class t_spring3DResults {
public:
  std::string f_cstIdent;
  std::string f_spring3DName;
  float f_stiffness = 0;
  t_vect3 f_positionSpring{};
  t_vect4 f_LoadNewton{};

  void RAZ() { *this = t_spring3DResults(); }
  void TransfererFrom(const t_spring3DResults& p_source) { *this = p_source; }
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

// The owning lists of the records above share one body: Int32 count, then the items.
// The reader empties the list first and appends each item once it is read whole.
template <class R>
class t_resultsList : public t_ownedList<R> {
public:
  // The base holds its items by unique_ptr, so lists are duplicated through TransfererFrom, which
  // builds new items.
  t_resultsList() = default;
  t_resultsList(const t_resultsList&) = delete;
  t_resultsList& operator=(const t_resultsList&) = delete;

  // Takes ownership of the item. No null test is made here; copying and writing allow for null
  // entries and treat them as default records. The this-> is required because the base depends on
  // R and its names are not found otherwise.
  int32_t ajouter(std::unique_ptr<R> p_item) { return this->add(std::move(p_item)); }
  // The list keeps ownership. The pointer must not be deleted, nor used once the item is removed
  // or the list is emptied, reloaded or copied into.
  R* get_element(int32_t p_indice) const { return this->get(p_indice); }
  void supprimer(int32_t p_indice) { this->remove(p_indice); }
  void vider() { this->clear(); }
  void TransfererFrom(const t_resultsList& p_source);
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

// Tells other units not to generate the copy, load and write bodies, which they cannot see; the
// source file supplies them. A new item type needs a line in both places.
extern template class t_resultsList<t_cableResults>;
extern template class t_resultsList<t_carResults>;
extern template class t_resultsList<t_sensorResults>;
extern template class t_resultsList<t_WindageResults>;
extern template class t_resultsList<t_spring3DResults>;

// This class and the four below add only a getter with a specific name. As they hold no data of
// their own, the inherited copy, load and write cover them fully.
class t_cableResultsList : public t_resultsList<t_cableResults> {
public:
  t_cableResults* get_cableResults(int32_t p_indice) const { return get_element(p_indice); }
};
class t_carResultsList : public t_resultsList<t_carResults> {
public:
  t_carResults* get_carResults(int32_t p_indice) const { return get_element(p_indice); }
};
class t_sensorResultsList : public t_resultsList<t_sensorResults> {
public:
  t_sensorResults* get_sensorResults(int32_t p_indice) const { return get_element(p_indice); }
};
class t_windageResultsList : public t_resultsList<t_WindageResults> {
public:
  t_WindageResults* get_windageResults(int32_t p_indice) const { return get_element(p_indice); }
};
class t_spring3DResultsList : public t_resultsList<t_spring3DResults> {
public:
  t_spring3DResults* get_spring3DResults(int32_t p_indice) const { return get_element(p_indice); }
};

// Everything computed for one case. The constructor creates each owned object once, and later
// operations refill these objects and never replace them, so no pointer here may be null.
class t_FSINumericalResults {
public:
  t_vect3 f_TorseurGlobalAtOrigin_Force{};
  t_vect3 f_TorseurGlobalAtOrigin_Moment{};
  bool f_TorseurGlobalAtOrigin_MomentHMFound = false;
  t_vect3 f_TorseurGlobal_PtApplicationBoatRef{};
  t_vect3 f_TorseurAeroAtOrigin_Force{};
  t_vect3 f_TorseurAeroAtOrigin_Moment{};
  t_vect3 f_TorseurWindageAtOrigin_Force{};
  t_vect3 f_TorseurWindageAtOrigin_Moment{};
  t_vect3 f_TorseurAero_PtApplicationBoatRef{};
  t_vect3 f_TorseurAero_PtApplicationGlobalRef{};
  t_vect3 f_TorseurAero_MomentResiduelSurAxeCentral{};
  std::unique_ptr<t_liste_vect3> f_ListeTorseurAeroAtOrigin_Force;
  std::unique_ptr<t_liste_vect3> f_ListeTorseurAeroAtOrigin_Moment;
  std::unique_ptr<t_liste_vect3> f_ListeTorseurAero_PtApplicationGlobalRef;
  std::unique_ptr<t_liste_vect3> f_ListeTorseurAero_PtApplicationGlobalRefDansPlanBateau;
  float f_Aero_Q = 0;
  std::unique_ptr<t_cableResultsList> f_cableResults;
  std::unique_ptr<t_sensorResultsList> f_sensorResults;
  std::unique_ptr<t_windageResultsList> f_windageResults;
  std::unique_ptr<t_spring3DResultsList> f_spring3DResults;
  std::unique_ptr<t_carResultsList> f_carResults;
  std::unique_ptr<t_liste_vect4> f_fixedPointsResults;
  std::unique_ptr<TStringList> f_fixedPointsNames;
  std::unique_ptr<TStringList> f_fixedPointsTypes;
  std::unique_ptr<t_liste_vect5> f_listeVizadCoeffs;
  std::unique_ptr<TStringList> f_listeVizadNames;
  std::unique_ptr<t_liste_Boolean> f_listeVizadIsMastInFlow;
  std::unique_ptr<TStringList> f_listeVizadNamesWithoutMastInFlow;
  std::unique_ptr<t_matrice> f_BeamsData;
  std::unique_ptr<TStringList> f_BeamsInfo;
  // -1 in a new or reset record. RAZ assigns it again after its walk, so another default has to be
  // changed in both places.
  int32_t f_indiceSinvelCLRPt = -1;
  t_vect3 f_posCLRPt{};
  bool f_posCLRPtLoaded = false;
  float f_HeelingMomentVsCLR_AeroAndGravity = 0;
  float f_HeelingMomentVsCLR_Aero = 0;
  std::unique_ptr<t_liste_liste_reels> f_VizadFlyingShapeData;
  std::unique_ptr<t_liste_liste_polygone_3d> f_VizadFlyingShapeEdgesPoly;
  std::unique_ptr<t_liste_liste_polygone_3d> f_VizadFlyingShapeProfilesPoly;
  std::unique_ptr<t_liste_liste_polygone_2d> f_VizadFlyingShapeVerticalCurves;
  std::unique_ptr<TStringList> f_VizadFlyingShapeEdgesName;
  std::unique_ptr<TStringList> f_VizadFlyingShapeProfilesName;
  std::unique_ptr<TStringList> f_VizadFlyingShapeVerticalCurvesName;
  std::unique_ptr<t_liste_reels> f_WingFlyingShapeSectionsHeight;
  std::unique_ptr<t_liste_liste_reels> f_WingFlyingShapeData;
  std::unique_ptr<t_liste_polygone_2d> f_WingFlyingShapeCamberLines;
  std::unique_ptr<t_liste_polygone_2d> f_WingFlyingShapeSkin1;
  std::unique_ptr<t_liste_polygone_2d> f_WingFlyingShapeSkin2;
  std::unique_ptr<t_liste_polygone_2d> f_WingFlyingShapeMastSection;
  std::unique_ptr<t_polygone_3d> f_WingFlyingShapeMastCurve;
  std::unique_ptr<t_polygone_2d> f_WingFlyingShapeMastBendLongitudinal;
  std::unique_ptr<t_polygone_2d> f_WingFlyingShapeMastBendLateral;
  std::unique_ptr<t_liste_reels> f_WingFlyingShapeMastData;
  std::unique_ptr<TStringList> f_QelAeroResults;

  // create: every owned object, then RAZ; the beam table has no rows nor columns.
  t_FSINumericalResults();
  ~t_FSINumericalResults();
  // Assignment is ruled out by the owned objects; TransfererFrom copies their contents and leaves
  // each record with its own.
  t_FSINumericalResults(const t_FSINumericalResults&) = delete;
  t_FSINumericalResults& operator=(const t_FSINumericalResults&) = delete;

  // Owned lists are emptied; the beam table keeps its size with every value 0.
  void RAZ();
  // Copying a record onto itself does nothing, which protects the lists that are emptied before
  // being refilled.
  void TransfererFrom(const t_FSINumericalResults& p_source);
  // The 53 fields in declaration order.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  // Leaves the record unchanged and writes empty lists too, so a new record still produces a
  // complete entry that LoadFromStream can read.
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};
