/*
 * Resets, copies, loads and writes the records of one FSI case: the inputs, five kinds of result
 * item, the lists that own those items, and the large numerical record that holds the lists. Each
 * record method builds a visitor and hands it to the record's walk, so the order of calls in a
 * walk is the stream layout. The numerical record's walk also visits the five item lists, whose
 * own readers and writers go through the items one by one. Owned objects are dereferenced without
 * a null test, so the constructors must create them before a walk runs.
 */
#include "structure/mesh_result_common.h"

#include "foundation/ke_matrice.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "structure/champs_resultats.h"
#include "structure/qel_inputs.h"

// Each record lists its streamed fields once, in stream order, in a walk that calls a
// visitor with the fields of one record (reading, writing, resetting) or with the
// matching fields of two (copying): the same walk serves every direction.

namespace {

// ---- The walks, fields in stream order

template <class F, class... R>
void parcourirCable(F&& f, R&... r) {
  // Moving, adding or dropping a call changes reading and writing together, so streams written
  // with the earlier order no longer read back correctly. Each call expands to one argument per
  // record: f(a.f_cstIdent) for one record, f(a.f_cstIdent, b.f_cstIdent) for two.
  f(r.f_cstIdent...);
  f(r.f_cableName...);
  f(r.f_initialLength...);
  f(r.f_stiffness...);
  f(r.f_MinBreakingLoad_N...);
  f(r.f_deltaLength...);
  f(r.f_LoadNewton...);
  f(r.f_additionalInfo...);
  f(r.f_SailSystemCR...);
  // The polygon is visited, not its pointer, so a copy fills the destination's own polygon and the
  // two records stay separate. As unique_ptr does not pass const on, even a const record hands its
  // polygon over as a non-const object.
  f(*r.f_polyCR3D...);
}

// Used for loading and writing only. t_carResults resets and copies by whole-object assignment, so
// a new field is copied without being listed here but reaches the stream only if it is.
template <class F, class... R>
void parcourirChariot(F&& f, R&... r) {
  f(r.f_cstTrackIdent...);
  f(r.f_Trackname...);
  f(r.f_NodeId...);
  f(r.f_NodeIdent...);
  f(r.f_stiffness...);
  f(r.f_loadNewton...);
  f(r.f_loadVectNewton...);
  f(r.f_distance...);
  f(r.f_carPosition...);
  // The position above is visited whatever this flag holds, so the record has the same fields in
  // both cases.
  f(r.f_carPositionLoaded...);
}

// All ten fields are visited even when they hold their defaults, so a reader never has to supply
// the default size or core radius itself.
template <class F, class... R>
void parcourirCapteur(F&& f, R&... r) {
  f(r.f_cstIdent...);
  f(r.f_SensorName...);
  f(r.f_SensorType...);
  f(r.f_SensorSize...);
  f(r.f_SensorCoreRadius...);
  f(r.f_additionalInfo...);
  f(r.f_SensorNodeId...);
  f(r.f_SensorLocation...);
  f(r.f_speed_velocity...);
  f(r.f_speed_freeStream...);
}

// Force and moment are passed as whole vectors, so the order of their components is settled in the
// visitor and not here.
template <class F, class... R>
void parcourirFardage(F&& f, R&... r) {
  f(r.f_cstIdent...);
  f(r.f_elemType...);
  f(r.f_elemName...);
  f(r.f_ForceN...);
  f(r.f_MomentNm...);
  f(r.f_Cl...);
  f(r.f_Cd...);
}

// The visitor acts on the type of each field. Changing a type in the class, such as the t_vect4 of
// f_LoadNewton, can therefore alter the stream just as reordering these calls does.
template <class F, class... R>
void parcourirRessort(F&& f, R&... r) {
  f(r.f_cstIdent...);
  f(r.f_spring3DName...);
  f(r.f_stiffness...);
  f(r.f_positionSpring...);
  f(r.f_LoadNewton...);
}

// The wind-gradient and air-density fields are not in the stream: they are copied and
// reset beside the walk.
template <class F, class... R>
void parcourirEntrees(F&& f, R&... r) {
  f(r.f_CLRHeight...);
  f(r.f_BoatHeelRotationCenterHeight...);
  f(r.f_BoatHeelRotationCenterLateralPos...);
  f(r.f_BoatLengthFeet...);
  f(r.f_UseRMDataFile...);
  f(r.f_BoatAttitudeHdgDeg...);
  f(r.f_BoatAttitudePitchDeg...);
  f(r.f_BoatAttitudeHeelDeg...);
  f(r.f_BoatSpeedKnots...);
  f(r.f_TWSKnots...);
  f(r.f_AWSKnots...);
  f(r.f_TWADeg...);
  f(r.f_AWADeg...);
  f(r.f_LeewayDeg...);
  f(r.f_HeaveM...);
  f(r.f_windAnemometerHeightMeter...);
  // The trimming object is visited whatever f_CST_Trimming_Found holds, and the flag comes after
  // it, so a reader cannot use the flag to skip the object.
  f(*r.f_CST_Trimming...);
  f(r.f_CST_Trimming_Found...);
}

template <class F, class... R>
void parcourirResultats(F&& f, R&... r) {
  f(r.f_TorseurGlobalAtOrigin_Force...);
  f(r.f_TorseurGlobalAtOrigin_Moment...);
  f(r.f_TorseurGlobalAtOrigin_MomentHMFound...);
  f(r.f_TorseurGlobal_PtApplicationBoatRef...);
  f(r.f_TorseurAeroAtOrigin_Force...);
  f(r.f_TorseurAeroAtOrigin_Moment...);
  f(r.f_TorseurWindageAtOrigin_Force...);
  f(r.f_TorseurWindageAtOrigin_Moment...);
  f(r.f_TorseurAero_PtApplicationBoatRef...);
  f(r.f_TorseurAero_PtApplicationGlobalRef...);
  f(r.f_TorseurAero_MomentResiduelSurAxeCentral...);
  f(*r.f_ListeTorseurAeroAtOrigin_Force...);
  f(*r.f_ListeTorseurAeroAtOrigin_Moment...);
  f(*r.f_ListeTorseurAero_PtApplicationGlobalRef...);
  f(*r.f_ListeTorseurAero_PtApplicationGlobalRefDansPlanBateau...);
  f(r.f_Aero_Q...);
  // The item lists go in the order cable, sensor, windage, spring, car. This differs from the
  // order in which their classes are declared, and it is this one that the stream follows.
  f(*r.f_cableResults...);
  f(*r.f_sensorResults...);
  f(*r.f_windageResults...);
  f(*r.f_spring3DResults...);
  f(*r.f_carResults...);
  f(*r.f_fixedPointsResults...);
  f(*r.f_fixedPointsNames...);
  f(*r.f_fixedPointsTypes...);
  f(*r.f_listeVizadCoeffs...);
  f(*r.f_listeVizadNames...);
  f(*r.f_listeVizadIsMastInFlow...);
  f(*r.f_listeVizadNamesWithoutMastInFlow...);
  f(*r.f_BeamsData...);
  f(*r.f_BeamsInfo...);
  f(r.f_indiceSinvelCLRPt...);
  f(r.f_posCLRPt...);
  f(r.f_posCLRPtLoaded...);
  f(r.f_HeelingMomentVsCLR_AeroAndGravity...);
  f(r.f_HeelingMomentVsCLR_Aero...);
  f(*r.f_VizadFlyingShapeData...);
  f(*r.f_VizadFlyingShapeEdgesPoly...);
  f(*r.f_VizadFlyingShapeProfilesPoly...);
  f(*r.f_VizadFlyingShapeVerticalCurves...);
  f(*r.f_VizadFlyingShapeEdgesName...);
  f(*r.f_VizadFlyingShapeProfilesName...);
  f(*r.f_VizadFlyingShapeVerticalCurvesName...);
  f(*r.f_WingFlyingShapeSectionsHeight...);
  f(*r.f_WingFlyingShapeData...);
  f(*r.f_WingFlyingShapeCamberLines...);
  f(*r.f_WingFlyingShapeSkin1...);
  f(*r.f_WingFlyingShapeSkin2...);
  f(*r.f_WingFlyingShapeMastSection...);
  f(*r.f_WingFlyingShapeMastCurve...);
  f(*r.f_WingFlyingShapeMastBendLongitudinal...);
  f(*r.f_WingFlyingShapeMastBendLateral...);
  f(*r.f_WingFlyingShapeMastData...);
  f(*r.f_QelAeroResults...);
}

// The fewest bytes an item of kind R takes in the stream: the record of a fresh item,
// whose texts and lists are empty.
template <class R>
int64_t octetsMinimaux(const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  // Measuring a real write keeps the figure in step with the walk and the real width: a field
  // added to a walk is counted without any constant to update.
  TMemoryStream m;
  R().WriteToStream(m, p_version, p_reelType);
  return m.Size();
}

}  // namespace

// ---- FSI inputs

t_FSIInputs::t_FSIInputs() : f_CST_Trimming(std::make_unique<t_CST_Trimming>()) { RAZ(); }

// Defaulted here because the header only forward-declares t_CST_Trimming, and unique_ptr needs the
// complete type to delete it.
t_FSIInputs::~t_FSIInputs() = default;

// The walk resets the 18 streamed fields and the lines after it handle the rest. The boat length
// is among the walked fields, so its default of 30 has to be assigned after the walk or it would
// be overwritten.
void t_FSIInputs::RAZ() {
  parcourirEntrees(t_RazeurChampsResultat{}, *this);
  f_BoatLengthFeet = kBoatLengthFeetDefaut;
  f_windGradientPowerCoef = 0;
  f_windAnemometerHeight = 0;
  f_windReferenceHeight = 0;
  f_airDensity = 0;
}

// The destination goes first and the source second. The trimming object is filled in place, so
// neither record shares it with the other.
void t_FSIInputs::TransfererFrom(const t_FSIInputs& p_source) {
  if (&p_source == this) return;
  parcourirEntrees(t_CopieurChampsResultat{}, *this, p_source);
  f_windGradientPowerCoef = p_source.f_windGradientPowerCoef;
  f_windAnemometerHeight = p_source.f_windAnemometerHeight;
  f_windReferenceHeight = p_source.f_windReferenceHeight;
  f_airDensity = p_source.f_airDensity;
}

// The four fields outside the walk keep the values they had. For example, a record with
// f_airDensity 1.2, written and then loaded into a new record, gives 0 there.
void t_FSIInputs::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  parcourirEntrees(t_LecteurChampsResultat{p_stream, p_version, p_reelType}, *this);
}

// The walk does not record p_reelType, so the reader has to be given the same width code as the
// writer.
void t_FSIInputs::WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const {
  parcourirEntrees(t_EcrivainChampsResultat{p_stream, p_version, p_reelType}, *this);
}

// ---- Cable results

t_cableResults::t_cableResults() : f_polyCR3D(std::make_unique<t_polygone_3d>()) {}

t_cableResults::~t_cableResults() = default;

// Goes through the walk because the owned polygon rules out the assignment used by the plain
// records. The polygon is reset in place and the pointer stays valid.
void t_cableResults::RAZ() { parcourirCable(t_RazeurChampsResultat{}, *this); }

void t_cableResults::TransfererFrom(const t_cableResults& p_source) {
  if (&p_source != this) parcourirCable(t_CopieurChampsResultat{}, *this, p_source);
}

void t_cableResults::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  // Clearing first means that a read failing part-way does not leave values of the previous cable
  // in the fields it never reached.
  RAZ();
  parcourirCable(t_LecteurChampsResultat{p_stream, p_version, p_reelType}, *this);
}

void t_cableResults::WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const {
  parcourirCable(t_EcrivainChampsResultat{p_stream, p_version, p_reelType}, *this);
}

// ---- The four plain records

void t_carResults::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  // There is no reset first, here or in the three readers below: a complete read replaces every
  // field, while a failed one leaves the fields not reached as they were. The list reader is not
  // affected, since it reads into a new item.
  parcourirChariot(t_LecteurChampsResultat{p_stream, p_version, p_reelType}, *this);
}
void t_carResults::WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const {
  parcourirChariot(t_EcrivainChampsResultat{p_stream, p_version, p_reelType}, *this);
}
void t_sensorResults::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  parcourirCapteur(t_LecteurChampsResultat{p_stream, p_version, p_reelType}, *this);
}
void t_sensorResults::WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const {
  parcourirCapteur(t_EcrivainChampsResultat{p_stream, p_version, p_reelType}, *this);
}
void t_WindageResults::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  parcourirFardage(t_LecteurChampsResultat{p_stream, p_version, p_reelType}, *this);
}
void t_WindageResults::WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const {
  parcourirFardage(t_EcrivainChampsResultat{p_stream, p_version, p_reelType}, *this);
}
void t_spring3DResults::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  parcourirRessort(t_LecteurChampsResultat{p_stream, p_version, p_reelType}, *this);
}
void t_spring3DResults::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                      t_ReelTypeEnum p_reelType) const {
  parcourirRessort(t_EcrivainChampsResultat{p_stream, p_version, p_reelType}, *this);
}

// ---- The five lists

template <class R>
void t_resultsList<R>::TransfererFrom(const t_resultsList& p_source) {
  // Without this test, vider() would destroy the very items about to be copied.
  if (&p_source == this) return;
  vider();
  this->f_items.reserve(p_source.f_items.size());
  for (const auto& item : p_source.f_items) {
    auto copy = std::make_unique<R>();
    // A null entry becomes a default item, so count and indexes match the source: three entries
    // with a null at index 1 give three items, the middle one a default record.
    if (item) copy->TransfererFrom(*item);
    ajouter(std::move(copy));
  }
}

template <class R>
void t_resultsList<R>::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  // Done before the count is read, so a failure on the count leaves an empty list and not the old
  // items.
  vider();
  const int32_t count = ReadIntegerFromStream(p_stream);
  // Has to come before reserve, so that an impossible count raises before memory is requested. If
  // the smallest record took 40 bytes, a count of 1000 would need at least 40000 bytes in the
  // stream.
  CheckStreamCount(p_stream, count, octetsMinimaux<R>(p_version, p_reelType));
  this->f_items.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    // Held locally until complete: if the third of five records raises, unique_ptr frees it and
    // the list keeps the first two.
    auto item = std::make_unique<R>();
    item->LoadFromStream(p_stream, p_version, p_reelType);
    ajouter(std::move(item));
  }
}

template <class R>
void t_resultsList<R>::WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const {
  // The count includes null entries, so each of them must still produce a record; otherwise the
  // reader would take the data that follows the list for items.
  WriteIntegerToStream(p_stream, this->Count());
  // One default record, built once, is written for each null entry. After a reload those entries
  // are ordinary default items, no longer null.
  const R vide;
  for (const auto& item : this->f_items) (item ? *item : vide).WriteToStream(p_stream, p_version, p_reelType);
}

// The three template bodies above are visible only in this source file, so each item type needs a
// line here and a matching extern line in the header, or other units fail to link.
template class t_resultsList<t_cableResults>;
template class t_resultsList<t_carResults>;
template class t_resultsList<t_sensorResults>;
template class t_resultsList<t_WindageResults>;
template class t_resultsList<t_spring3DResults>;

// ---- Numerical results

t_FSINumericalResults::t_FSINumericalResults()
    : f_ListeTorseurAeroAtOrigin_Force(std::make_unique<t_liste_vect3>()),
      f_ListeTorseurAeroAtOrigin_Moment(std::make_unique<t_liste_vect3>()),
      f_ListeTorseurAero_PtApplicationGlobalRef(std::make_unique<t_liste_vect3>()),
      f_ListeTorseurAero_PtApplicationGlobalRefDansPlanBateau(std::make_unique<t_liste_vect3>()),
      f_cableResults(std::make_unique<t_cableResultsList>()),
      f_sensorResults(std::make_unique<t_sensorResultsList>()),
      f_windageResults(std::make_unique<t_windageResultsList>()),
      f_spring3DResults(std::make_unique<t_spring3DResultsList>()),
      f_carResults(std::make_unique<t_carResultsList>()),
      f_fixedPointsResults(std::make_unique<t_liste_vect4>()),
      f_fixedPointsNames(std::make_unique<TStringList>()),
      f_fixedPointsTypes(std::make_unique<TStringList>()),
      f_listeVizadCoeffs(std::make_unique<t_liste_vect5>()),
      f_listeVizadNames(std::make_unique<TStringList>()),
      f_listeVizadIsMastInFlow(std::make_unique<t_liste_Boolean>()),
      f_listeVizadNamesWithoutMastInFlow(std::make_unique<TStringList>()),
      f_BeamsData(std::make_unique<t_matrice>()),
      f_BeamsInfo(std::make_unique<TStringList>()),
      f_VizadFlyingShapeData(std::make_unique<t_liste_liste_reels>()),
      f_VizadFlyingShapeEdgesPoly(std::make_unique<t_liste_liste_polygone_3d>()),
      f_VizadFlyingShapeProfilesPoly(std::make_unique<t_liste_liste_polygone_3d>()),
      f_VizadFlyingShapeVerticalCurves(std::make_unique<t_liste_liste_polygone_2d>()),
      f_VizadFlyingShapeEdgesName(std::make_unique<TStringList>()),
      f_VizadFlyingShapeProfilesName(std::make_unique<TStringList>()),
      f_VizadFlyingShapeVerticalCurvesName(std::make_unique<TStringList>()),
      f_WingFlyingShapeSectionsHeight(std::make_unique<t_liste_reels>()),
      f_WingFlyingShapeData(std::make_unique<t_liste_liste_reels>()),
      f_WingFlyingShapeCamberLines(std::make_unique<t_liste_polygone_2d>()),
      f_WingFlyingShapeSkin1(std::make_unique<t_liste_polygone_2d>()),
      f_WingFlyingShapeSkin2(std::make_unique<t_liste_polygone_2d>()),
      f_WingFlyingShapeMastSection(std::make_unique<t_liste_polygone_2d>()),
      f_WingFlyingShapeMastCurve(std::make_unique<t_polygone_3d>()),
      f_WingFlyingShapeMastBendLongitudinal(std::make_unique<t_polygone_2d>()),
      f_WingFlyingShapeMastBendLateral(std::make_unique<t_polygone_2d>()),
      f_WingFlyingShapeMastData(std::make_unique<t_liste_reels>()),
      f_QelAeroResults(std::make_unique<TStringList>()) {
  // Must follow the creation of all owned objects, since the walk dereferences them. A new pointer
  // field in the walk needs its own make_unique in the list above.
  RAZ();
}

// Deleting the owned objects needs their complete types, which this file includes and the header
// does not.
t_FSINumericalResults::~t_FSINumericalResults() = default;

void t_FSINumericalResults::RAZ() {
  parcourirResultats(t_RazeurChampsResultat{}, *this);
  // Assigned after the walk, which visits this index too. It equals the initial value in the
  // class, so a reset record and a new one agree, and 0 stays free to mean a real index.
  f_indiceSinvelCLRPt = -1;
}

// Owned objects are copied one into the other, so pointers to the destination's lists stay valid.
// Pointers to items inside the five result lists do not, because those lists are emptied and
// refilled.
void t_FSINumericalResults::TransfererFrom(const t_FSINumericalResults& p_source) {
  if (&p_source != this) parcourirResultats(t_CopieurChampsResultat{}, *this, p_source);
}

void t_FSINumericalResults::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                           t_ReelTypeEnum p_reelType) {
  // Nothing is reset beforehand. If the read fails in f_cableResults, the 17th field, the 16
  // before it already hold new values and the 36 after it still hold the old ones.
  parcourirResultats(t_LecteurChampsResultat{p_stream, p_version, p_reelType}, *this);
}

void t_FSINumericalResults::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                          t_ReelTypeEnum p_reelType) const {
  // The walk adds no field names and no field count, so a reader relies entirely on meeting the
  // same fields in the same order.
  parcourirResultats(t_EcrivainChampsResultat{p_stream, p_version, p_reelType}, *this);
}
