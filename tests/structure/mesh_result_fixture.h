/*
 * Supplies fixed, known records and the checks that tell whether two such records hold the same
 * data. Small builders make one cable, car, sensor or polygon each, and ResultatsComplets gathers
 * them into one large record, handing ownership of the heap objects to its lists. The comparers
 * follow the same nesting downwards, from the whole record to its lists and then to single
 * elements. Builders keep no shared state, so two calls give separate records with equal contents.
 * Numbers are compared exactly, without tolerance, so a value that loses even its last bit on the
 * way is reported.
 */
#pragma once
// A numerical-results record with every field set (two cables with paths, one car, one
// sensor, one windage, one spring, flying shapes with a missing polygon-list entry, a
// 2 × 3 beam table), FSI inputs with a trimming record, and field-by-field comparisons.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_matrice.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "structure/mesh_result_common.h"
#include "structure/qel_inputs.h"

namespace mesh_result_fixture {

// Being inline, this is one object shared by every source file that includes the header, not a
// copy in each.
inline const t_chaine8 kVersionRecente("15032025");

// The loop index drives the differences between the two cables, so swapping or duplicating them
// shows up in a comparison. Cable 0 gets length 4.25 and load 2750.75, cable 1 gets 5.25 and
// 2749.75. Cable 1 also has an empty f_additionalInfo, which covers the empty string next to a
// filled one.
inline std::vector<std::unique_ptr<t_cableResults>> CablesComplets() {
  std::vector<std::unique_ptr<t_cableResults>> cables;
  for (int i = 0; i < 2; ++i) {
    auto c = std::make_unique<t_cableResults>();
    c->f_cstIdent = "CST" + std::to_string(i);
    c->f_cableName = i == 0 ? "Main sheet" : "Vang";
    c->f_initialLength = 4.25f + float(i);
    c->f_stiffness = 1.5e6f;
    c->f_MinBreakingLoad_N = 32000.5f;
    c->f_deltaLength = 0.0123f * float(i + 1);
    c->f_LoadNewton = 2750.75f - float(i);
    c->f_additionalInfo = i == 0 ? "info" : "";
    c->f_SailSystemCR = "MAIN";
    // The bound k <= i + 2 gives the paths different lengths: 3 points for cable 0 and 4 for cable
    // 1. The last coordinate depends on k + i, so the first point of cable 0 has 0 there and that
    // of cable 1 has -0.7.
    for (int k = 0; k <= i + 2; ++k) c->f_polyCR3D->ajouter({0.1f * float(k), 1.3f, -0.7f * float(k + i)});
    cables.push_back(std::move(c));
  }
  return cables;
}

// Returned by value; ResultatsComplets moves it to the heap when it adds it to its list.
// f_loadNewton (1890.25) is not the length of f_loadVectNewton, which is about 1882.7, so the two
// are independent values and one cannot be recomputed from the other.
inline t_carResults ChariotComplet() {
  t_carResults c;
  c.f_cstTrackIdent = "TRK1";
  c.f_Trackname = "Traveller";
  c.f_NodeId = "N12";
  c.f_NodeIdent = "node 12";
  c.f_stiffness = 8.5e4f;
  c.f_loadNewton = 1890.25f;
  c.f_loadVectNewton = {100.5f, -1880, 12.25f};
  c.f_distance = 0.375f;
  c.f_carPosition = {-2.5f, 0.75f, 1.125f};
  c.f_carPositionLoaded = true;
  return c;
}

inline t_sensorResults CapteurComplet() {
  t_sensorResults s;
  s.f_cstIdent = "S7";
  s.f_SensorName = "Telltale 7";
  s.f_SensorType = 2;
  s.f_SensorSize = 0.02f;
  s.f_SensorCoreRadius = 0.0075f;
  s.f_additionalInfo = "leech";
  s.f_SensorNodeId = 412;
  s.f_SensorLocation = {1.5f, 8.25f, 0.125f};
  s.f_speed_velocity = {9.5f, 1.25f, -0.5f};
  s.f_speed_freeStream = {10, 0, 0.0625f};
  return s;
}

inline t_WindageResults FardageComplet() {
  t_WindageResults w;
  w.f_cstIdent = "W2";
  w.f_elemType = 3;
  w.f_elemName = "Spreader";
  w.f_ForceN = {12.5f, -3.25f, 0.5f};
  w.f_MomentNm = {-1, 44.5f, 7};
  w.f_Cl = 0.125f;
  w.f_Cd = 1.1f;
  return w;
}

// The fourth load component is 3.75 while the length of (1, 2, 3) is about 3.742. A value
// recomputed from the first three would therefore not compare equal to the stored one.
inline t_spring3DResults RessortComplet() {
  t_spring3DResults r;
  r.f_cstIdent = "K1";
  r.f_spring3DName = "Bobstay";
  r.f_stiffness = 2.0e5f;
  r.f_positionSpring = {0.5f, -0.25f, 3};
  r.f_LoadNewton = {1, 2, 3, 3.75f};
  return r;
}

// Builds p_n points that differ in the first two coordinates and share the third. Poly3d(3, 0.5f)
// gives (0.5, 0, -0.5), (1.5, 0.5, -0.5) and (2.5, 1, -0.5). With p_n at 0 the result is an empty
// polygon, not a null pointer.
inline std::unique_ptr<t_polygone_3d> Poly3d(int32_t p_n, float p_decal) {
  auto p = std::make_unique<t_polygone_3d>();
  for (int32_t k = 0; k < p_n; ++k) p->ajouter({p_decal + float(k), 0.5f * float(k), -p_decal});
  return p;
}

// Poly2d(3, 0.25f) gives (0.25, 0), (0.5, 1/3) and (0.75, 2/3). Thirds have no exact binary form,
// so these floats are already rounded, and writing them out with too few digits would break the
// exact comparison.
inline std::unique_ptr<t_polygone_2d> Poly2d(int32_t p_n, float p_decal) {
  auto p = std::make_unique<t_polygone_2d>();
  for (int32_t k = 0; k < p_n; ++k) p->Ajouter({p_decal + 0.25f * float(k), float(k) / 3.0f});
  return p;
}

// An empty brace list is accepted and yields an allocated list without values, which is different
// from a null entry.
inline std::unique_ptr<t_liste_reels> Reels(std::initializer_list<float> p_valeurs) {
  auto l = std::make_unique<t_liste_reels>();
  for (float v : p_valeurs) l->Ajouter(v);
  return l;
}

// Dereferences the record's lists without creating them, so it relies on the constructor of
// t_FSINumericalResults having allocated each one used here. A field added to that record needs a
// value here and a check in ExpectResultatsEgaux; if it kept its default on both sides, losing it
// would go unnoticed.
inline std::unique_ptr<t_FSINumericalResults> ResultatsComplets() {
  auto r = std::make_unique<t_FSINumericalResults>();
  r->f_TorseurGlobalAtOrigin_Force = {1.5f, -2.25f, 3.125f};
  r->f_TorseurGlobalAtOrigin_Moment = {10, 20, 30.5f};
  r->f_TorseurGlobalAtOrigin_MomentHMFound = true;
  r->f_TorseurGlobal_PtApplicationBoatRef = {0.1f, 0.2f, 0.3f};
  r->f_TorseurAeroAtOrigin_Force = {4, 5, 6};
  r->f_TorseurAeroAtOrigin_Moment = {-4, -5, -6};
  r->f_TorseurWindageAtOrigin_Force = {0.7f, 0.8f, 0.9f};
  r->f_TorseurWindageAtOrigin_Moment = {7, 8, 9};
  // The rounded third makes this field sensitive to lost precision, unlike 2 and 9.75, which a
  // float holds exactly.
  r->f_TorseurAero_PtApplicationBoatRef = {1.0f / 3.0f, 2, 9.75f};
  r->f_TorseurAero_PtApplicationGlobalRef = {1.25f, 2.5f, 10};
  r->f_TorseurAero_MomentResiduelSurAxeCentral = {0, 0.001f, -0.002f};
  r->f_ListeTorseurAeroAtOrigin_Force->ajouter({1, 2, 3});
  r->f_ListeTorseurAeroAtOrigin_Force->ajouter({4, 5, 6});
  r->f_ListeTorseurAeroAtOrigin_Moment->ajouter({7, 8, 9});
  r->f_ListeTorseurAero_PtApplicationGlobalRef->ajouter({0.5f, 6, 0.25f});
  r->f_ListeTorseurAero_PtApplicationGlobalRefDansPlanBateau->ajouter({0.5f, 0, 6});
  r->f_Aero_Q = 61.25f;
  // The temporary vector lives until the loop ends, so its pointers can be moved out one by one;
  // afterwards the record is the sole owner of the cables.
  for (auto& c : CablesComplets()) r->f_cableResults->ajouter(std::move(c));
  r->f_sensorResults->ajouter(std::make_unique<t_sensorResults>(CapteurComplet()));
  r->f_windageResults->ajouter(std::make_unique<t_WindageResults>(FardageComplet()));
  r->f_spring3DResults->ajouter(std::make_unique<t_spring3DResults>(RessortComplet()));
  r->f_carResults->ajouter(std::make_unique<t_carResults>(ChariotComplet()));
  r->f_fixedPointsResults->ajouter({1, 2, 3, 4});
  r->f_fixedPointsResults->ajouter({-1, -2, -3, -4.5f});
  r->f_fixedPointsNames->Lines() = {"Tack", "Head"};
  r->f_fixedPointsTypes->Lines() = {"pin", "swivel"};
  r->f_listeVizadCoeffs->ajouter({0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
  r->f_listeVizadNames->Lines() = {"Main"};
  // Two flags stand beside a single coefficient row and a single name. These lists differ in
  // length, so the count of one cannot serve as the count of another.
  r->f_listeVizadIsMastInFlow->ajouter(true);
  r->f_listeVizadIsMastInFlow->ajouter(false);
  r->f_listeVizadNamesWithoutMastInFlow->Lines() = {"Jib"};
  // The size must be set first, because the loop below writes straight into f_valeurs at indices 0
  // to 5.
  r->f_BeamsData->remplir(2, 3, 0);
  // Values are laid out row after row: element (i, j) sits at i * 3 + j. Row 0 receives 1/3, 2/3
  // and 1, row 1 receives 4/3, 5/3 and 2. The division is by 3.0, so it is done in double and not
  // as an integer division.
  for (int32_t i = 0; i < 2; ++i)
    for (int32_t j = 0; j < 3; ++j) r->f_BeamsData->f_valeurs[size_t(i * 3 + j)] = (i * 3 + j + 1) / 3.0;
  r->f_BeamsInfo->Lines() = {"boom", "mast"};
  r->f_indiceSinvelCLRPt = 17;
  r->f_posCLRPt = {3.5f, 0, -1.25f};
  r->f_posCLRPtLoaded = true;
  r->f_HeelingMomentVsCLR_AeroAndGravity = 12345.5f;
  r->f_HeelingMomentVsCLR_Aero = 11000.25f;
  r->f_VizadFlyingShapeData->ajouter(Reels({1, 2, 3}));
  // The second entry is present but empty, so the outer list counts 2 while its last inner list
  // counts 0.
  r->f_VizadFlyingShapeData->ajouter(Reels({}));
  {
    // The two edge polygons have 3 and 2 points, so reading one with the other's point count would
    // show.
    auto bords = std::make_unique<t_liste_polygone_3d>();
    bords->ajouter(Poly3d(3, 0.5f));
    bords->ajouter(Poly3d(2, 1.5f));
    r->f_VizadFlyingShapeEdgesPoly->ajouter(std::move(bords));
    r->f_VizadFlyingShapeEdgesPoly->ajouter(nullptr);  // a sail without edges
    auto profils = std::make_unique<t_liste_polygone_3d>();
    profils->ajouter(Poly3d(4, -1));
    r->f_VizadFlyingShapeProfilesPoly->ajouter(std::move(profils));
    auto courbes = std::make_unique<t_liste_polygone_2d>();
    courbes->Ajouter(Poly2d(3, 0.25f));
    // Here the null entry comes first, whereas the edges list above has it last. Both positions
    // are covered, and dropping the null would shift the curves from index 1 to index 0.
    r->f_VizadFlyingShapeVerticalCurves->ajouter(nullptr);
    r->f_VizadFlyingShapeVerticalCurves->ajouter(std::move(courbes));
  }
  r->f_VizadFlyingShapeEdgesName->Lines() = {"luff", "leech"};
  r->f_VizadFlyingShapeProfilesName->Lines() = {"25%"};
  // The empty name at the front must survive as a line of its own; skipping it would move "v1" to
  // index 0.
  r->f_VizadFlyingShapeVerticalCurvesName->Lines() = {"", "v1"};
  for (float h : {1.0f, 5.5f, 12.25f}) r->f_WingFlyingShapeSectionsHeight->Ajouter(h);
  r->f_WingFlyingShapeData->ajouter(Reels({0.5f, -0.5f}));
  r->f_WingFlyingShapeCamberLines->Ajouter(Poly2d(4, 0));
  r->f_WingFlyingShapeSkin1->Ajouter(Poly2d(2, 1));
  // Skin 2 holds two curves, of 3 points and of 1 point, the latter being just (3, 0).
  r->f_WingFlyingShapeSkin2->Ajouter(Poly2d(3, 2));
  r->f_WingFlyingShapeSkin2->Ajouter(Poly2d(1, 3));
  r->f_WingFlyingShapeMastSection->Ajouter(Poly2d(5, -1));
  r->f_WingFlyingShapeMastCurve->ajouter({0, 0, 0});
  r->f_WingFlyingShapeMastCurve->ajouter({0.1f, 0, 20});
  r->f_WingFlyingShapeMastBendLongitudinal->Ajouter({0, 0.125f});
  r->f_WingFlyingShapeMastBendLateral->Ajouter({20, -0.0625f});
  r->f_WingFlyingShapeMastData->Ajouter(42);
  // Ends with an empty line, so the list counts 3 lines; trimming the trailing blank would leave 2
  // and fail the comparison.
  r->f_QelAeroResults->Lines() = {"CL 1.2", "CD 0.3", ""};
  return r;
}

// Fills a record owned by the caller, whose f_CST_Trimming must already exist. Pass a fresh one:
// the text lists are assigned, but the numeric trimming lists are added to, so a second call on
// the same record would leave them longer than the texts.
inline void RemplirEntreesFSI(t_FSIInputs& e) {
  e.f_CLRHeight = -0.75f;
  e.f_BoatHeelRotationCenterHeight = 0.5f;
  e.f_BoatHeelRotationCenterLateralPos = 0.125f;
  e.f_BoatLengthFeet = 46;
  e.f_UseRMDataFile = true;
  e.f_BoatAttitudeHdgDeg = 45;
  e.f_BoatAttitudePitchDeg = -1.5f;
  e.f_BoatAttitudeHeelDeg = 21.25f;
  e.f_BoatSpeedKnots = 8.5f;
  e.f_TWSKnots = 14;
  e.f_AWSKnots = 20.5f;
  e.f_TWADeg = 42;
  e.f_AWADeg = 27.75f;
  e.f_LeewayDeg = 3.25f;
  e.f_HeaveM = 0.0625f;
  e.f_windAnemometerHeightMeter = 24;
  e.f_windGradientPowerCoef = 0.14f;
  // Deliberately close to, but not the same as, the 24 in f_windAnemometerHeightMeter: the two
  // fields have similar names, and exchanging them would show in a comparison.
  e.f_windAnemometerHeight = 25;
  e.f_windReferenceHeight = 10;
  e.f_airDensity = 1.225f;
  e.f_CST_Trimming->f_entete->Lines() = {"TRIM"};
  e.f_CST_Trimming->f_listeTrimmingCableId->Lines() = {"SHEET"};
  e.f_CST_Trimming->f_listeTrimmingCableModelId->Lines() = {"C1"};
  e.f_CST_Trimming->f_listeTrimmingMode->ajouter(2);
  e.f_CST_Trimming->f_listeTrimmingValue->Ajouter(0.5f);
  e.f_CST_Trimming->f_listeTrimmingValueDelta->Ajouter(-0.125f);
  e.f_CST_Trimming_Found = true;
}

// ---- Comparisons, field by field

inline void ExpectPoly3dEgaux(const t_liste_vect3* a, const t_liste_vect3* b) {
  // Passes when both pointers are null and stops here when just one is. After this line, testing a
  // alone is enough to know that b can be dereferenced too.
  ASSERT_EQ(a == nullptr, b == nullptr);
  if (a) {
    EXPECT_EQ(a->Items(), b->Items());
  }
}

inline void ExpectPoly2dEgaux(const t_liste_vect2* a, const t_liste_vect2* b) {
  ASSERT_EQ(a == nullptr, b == nullptr);
  if (a) {
    EXPECT_EQ(a->Items(), b->Items());
  }
}

// A null list equals another null list but not an empty one. The same rule applies one level down,
// because each polygon pointer goes through ExpectPoly3dEgaux.
inline void ExpectListes3dEgales(const t_liste_polygone_3d* a, const t_liste_polygone_3d* b) {
  ASSERT_EQ(a == nullptr, b == nullptr);
  if (!a) return;
  // Has to be a fatal check: the loop runs up to the count of a, so a shorter b would otherwise be
  // read past its end.
  ASSERT_EQ(a->Count(), b->Count());
  for (int32_t i = 0; i < a->Count(); ++i) ExpectPoly3dEgaux(a->get_element(i), b->get_element(i));
}

// Counterpart of ExpectListes3dEgales for plane curves, with the same treatment of null. It serves
// both the vertical curves, where entries may be null, and the wing lists.
inline void ExpectListes2dEgales(const t_liste_polygone_2d* a, const t_liste_polygone_2d* b) {
  ASSERT_EQ(a == nullptr, b == nullptr);
  if (!a) return;
  ASSERT_EQ(a->Count(), b->Count());
  for (int32_t i = 0; i < a->Count(); ++i) ExpectPoly2dEgaux(a->get_element(i), b->get_element(i));
}

// Unlike the polygon comparers, this one dereferences the inner lists directly, so they must be
// non-null on both sides. An inner list may be empty, as the second one in f_VizadFlyingShapeData
// is.
inline void ExpectListesReelsEgales(const t_liste_liste_reels& a, const t_liste_liste_reels& b) {
  ASSERT_EQ(a.Count(), b.Count());
  for (int32_t i = 0; i < a.Count(); ++i)
    EXPECT_EQ(a.get_liste_reels(i)->Items(), b.get_liste_reels(i)->Items());
}

// Uses non-fatal checks throughout, so one run reports every field that differs and not just the
// first. The path is compared point by point in order, and f_polyCR3D must be non-null in both
// cables.
inline void ExpectCablesEgaux(const t_cableResults& a, const t_cableResults& b) {
  EXPECT_EQ(a.f_cstIdent, b.f_cstIdent);
  EXPECT_EQ(a.f_cableName, b.f_cableName);
  EXPECT_EQ(a.f_initialLength, b.f_initialLength);
  EXPECT_EQ(a.f_stiffness, b.f_stiffness);
  EXPECT_EQ(a.f_MinBreakingLoad_N, b.f_MinBreakingLoad_N);
  EXPECT_EQ(a.f_deltaLength, b.f_deltaLength);
  EXPECT_EQ(a.f_LoadNewton, b.f_LoadNewton);
  EXPECT_EQ(a.f_additionalInfo, b.f_additionalInfo);
  EXPECT_EQ(a.f_SailSystemCR, b.f_SailSystemCR);
  EXPECT_EQ(a.f_polyCR3D->Items(), b.f_polyCR3D->Items());
}

inline void ExpectChariotsEgaux(const t_carResults& a, const t_carResults& b) {
  EXPECT_EQ(a.f_cstTrackIdent, b.f_cstTrackIdent);
  EXPECT_EQ(a.f_Trackname, b.f_Trackname);
  EXPECT_EQ(a.f_NodeId, b.f_NodeId);
  EXPECT_EQ(a.f_NodeIdent, b.f_NodeIdent);
  EXPECT_EQ(a.f_stiffness, b.f_stiffness);
  EXPECT_EQ(a.f_loadNewton, b.f_loadNewton);
  EXPECT_EQ(a.f_loadVectNewton, b.f_loadVectNewton);
  EXPECT_EQ(a.f_distance, b.f_distance);
  EXPECT_EQ(a.f_carPosition, b.f_carPosition);
  EXPECT_EQ(a.f_carPositionLoaded, b.f_carPositionLoaded);
}

inline void ExpectCapteursEgaux(const t_sensorResults& a, const t_sensorResults& b) {
  EXPECT_EQ(a.f_cstIdent, b.f_cstIdent);
  EXPECT_EQ(a.f_SensorName, b.f_SensorName);
  EXPECT_EQ(a.f_SensorType, b.f_SensorType);
  EXPECT_EQ(a.f_SensorSize, b.f_SensorSize);
  EXPECT_EQ(a.f_SensorCoreRadius, b.f_SensorCoreRadius);
  EXPECT_EQ(a.f_additionalInfo, b.f_additionalInfo);
  EXPECT_EQ(a.f_SensorNodeId, b.f_SensorNodeId);
  EXPECT_EQ(a.f_SensorLocation, b.f_SensorLocation);
  EXPECT_EQ(a.f_speed_velocity, b.f_speed_velocity);
  EXPECT_EQ(a.f_speed_freeStream, b.f_speed_freeStream);
}

inline void ExpectFardagesEgaux(const t_WindageResults& a, const t_WindageResults& b) {
  EXPECT_EQ(a.f_cstIdent, b.f_cstIdent);
  EXPECT_EQ(a.f_elemType, b.f_elemType);
  EXPECT_EQ(a.f_elemName, b.f_elemName);
  EXPECT_EQ(a.f_ForceN, b.f_ForceN);
  EXPECT_EQ(a.f_MomentNm, b.f_MomentNm);
  EXPECT_EQ(a.f_Cl, b.f_Cl);
  EXPECT_EQ(a.f_Cd, b.f_Cd);
}

inline void ExpectRessortsEgaux(const t_spring3DResults& a, const t_spring3DResults& b) {
  EXPECT_EQ(a.f_cstIdent, b.f_cstIdent);
  EXPECT_EQ(a.f_spring3DName, b.f_spring3DName);
  EXPECT_EQ(a.f_stiffness, b.f_stiffness);
  EXPECT_EQ(a.f_positionSpring, b.f_positionSpring);
  EXPECT_EQ(a.f_LoadNewton, b.f_LoadNewton);
}

// Compares two lists position by position with the comparer given for their element type, so the
// same elements in another order count as different. Entries are dereferenced before the call and
// must not be null. It returns void because the fatal check inside needs that.
template <class L, class Expect>
void ExpectListesEgales(const L& a, const L& b, Expect p_expect) {
  ASSERT_EQ(a.Count(), b.Count());
  for (int32_t i = 0; i < a.Count(); ++i) p_expect(*a.get_element(i), *b.get_element(i));
}

// Checks the fields in the order ResultatsComplets sets them, which makes it easy to see that the
// two stay in step. List members are mostly dereferenced without a test, so both records must have
// them allocated.
inline void ExpectResultatsEgaux(const t_FSINumericalResults& a, const t_FSINumericalResults& b) {
  EXPECT_EQ(a.f_TorseurGlobalAtOrigin_Force, b.f_TorseurGlobalAtOrigin_Force);
  EXPECT_EQ(a.f_TorseurGlobalAtOrigin_Moment, b.f_TorseurGlobalAtOrigin_Moment);
  EXPECT_EQ(a.f_TorseurGlobalAtOrigin_MomentHMFound, b.f_TorseurGlobalAtOrigin_MomentHMFound);
  EXPECT_EQ(a.f_TorseurGlobal_PtApplicationBoatRef, b.f_TorseurGlobal_PtApplicationBoatRef);
  EXPECT_EQ(a.f_TorseurAeroAtOrigin_Force, b.f_TorseurAeroAtOrigin_Force);
  EXPECT_EQ(a.f_TorseurAeroAtOrigin_Moment, b.f_TorseurAeroAtOrigin_Moment);
  EXPECT_EQ(a.f_TorseurWindageAtOrigin_Force, b.f_TorseurWindageAtOrigin_Force);
  EXPECT_EQ(a.f_TorseurWindageAtOrigin_Moment, b.f_TorseurWindageAtOrigin_Moment);
  EXPECT_EQ(a.f_TorseurAero_PtApplicationBoatRef, b.f_TorseurAero_PtApplicationBoatRef);
  EXPECT_EQ(a.f_TorseurAero_PtApplicationGlobalRef, b.f_TorseurAero_PtApplicationGlobalRef);
  EXPECT_EQ(a.f_TorseurAero_MomentResiduelSurAxeCentral, b.f_TorseurAero_MomentResiduelSurAxeCentral);
  EXPECT_EQ(a.f_ListeTorseurAeroAtOrigin_Force->Items(), b.f_ListeTorseurAeroAtOrigin_Force->Items());
  EXPECT_EQ(a.f_ListeTorseurAeroAtOrigin_Moment->Items(), b.f_ListeTorseurAeroAtOrigin_Moment->Items());
  EXPECT_EQ(a.f_ListeTorseurAero_PtApplicationGlobalRef->Items(),
            b.f_ListeTorseurAero_PtApplicationGlobalRef->Items());
  EXPECT_EQ(a.f_ListeTorseurAero_PtApplicationGlobalRefDansPlanBateau->Items(),
            b.f_ListeTorseurAero_PtApplicationGlobalRefDansPlanBateau->Items());
  EXPECT_EQ(a.f_Aero_Q, b.f_Aero_Q);
  // A count mismatch ends just this call; the comparisons after it still run and report their own
  // differences.
  ExpectListesEgales(*a.f_cableResults, *b.f_cableResults, ExpectCablesEgaux);
  ExpectListesEgales(*a.f_sensorResults, *b.f_sensorResults, ExpectCapteursEgaux);
  ExpectListesEgales(*a.f_windageResults, *b.f_windageResults, ExpectFardagesEgaux);
  ExpectListesEgales(*a.f_spring3DResults, *b.f_spring3DResults, ExpectRessortsEgaux);
  ExpectListesEgales(*a.f_carResults, *b.f_carResults, ExpectChariotsEgaux);
  EXPECT_EQ(a.f_fixedPointsResults->Items(), b.f_fixedPointsResults->Items());
  EXPECT_EQ(a.f_fixedPointsNames->Lines(), b.f_fixedPointsNames->Lines());
  EXPECT_EQ(a.f_fixedPointsTypes->Lines(), b.f_fixedPointsTypes->Lines());
  EXPECT_EQ(a.f_listeVizadCoeffs->Items(), b.f_listeVizadCoeffs->Items());
  EXPECT_EQ(a.f_listeVizadNames->Lines(), b.f_listeVizadNames->Lines());
  EXPECT_EQ(a.f_listeVizadIsMastInFlow->Items(), b.f_listeVizadIsMastInFlow->Items());
  EXPECT_EQ(a.f_listeVizadNamesWithoutMastInFlow->Lines(), b.f_listeVizadNamesWithoutMastInFlow->Lines());
  // Rows and columns are checked apart from the values, because a 2 × 3 and a 3 × 2 table with the
  // same six numbers would have identical f_valeurs.
  EXPECT_EQ(a.f_BeamsData->f_nbLignes, b.f_BeamsData->f_nbLignes);
  EXPECT_EQ(a.f_BeamsData->f_nbColonnes, b.f_BeamsData->f_nbColonnes);
  EXPECT_EQ(a.f_BeamsData->f_valeurs, b.f_BeamsData->f_valeurs);
  EXPECT_EQ(a.f_BeamsInfo->Lines(), b.f_BeamsInfo->Lines());
  EXPECT_EQ(a.f_indiceSinvelCLRPt, b.f_indiceSinvelCLRPt);
  EXPECT_EQ(a.f_posCLRPt, b.f_posCLRPt);
  EXPECT_EQ(a.f_posCLRPtLoaded, b.f_posCLRPtLoaded);
  EXPECT_EQ(a.f_HeelingMomentVsCLR_AeroAndGravity, b.f_HeelingMomentVsCLR_AeroAndGravity);
  EXPECT_EQ(a.f_HeelingMomentVsCLR_Aero, b.f_HeelingMomentVsCLR_Aero);
  ExpectListesReelsEgales(*a.f_VizadFlyingShapeData, *b.f_VizadFlyingShapeData);
  // Walks over the addresses of two members of a, so that one loop body serves both edges and
  // profiles.
  for (const auto* l : {&a.f_VizadFlyingShapeEdgesPoly, &a.f_VizadFlyingShapeProfilesPoly}) {
    // Finds the matching member of b by comparing addresses. On the first pass l points to the
    // edges of a, so autre is the edges of b; on the second pass it is the profiles. A third
    // member in the list above would need its own branch here.
    const auto& autre = l == &a.f_VizadFlyingShapeEdgesPoly ? b.f_VizadFlyingShapeEdgesPoly
                                                            : b.f_VizadFlyingShapeProfilesPoly;
    // This fatal check sits in ExpectResultatsEgaux itself, so a mismatch leaves the whole
    // function and the names and wing fields below are not compared.
    ASSERT_EQ((*l)->Count(), autre->Count());
    for (int32_t i = 0; i < (*l)->Count(); ++i) ExpectListes3dEgales((*l)->get_element(i), autre->get_element(i));
  }
  ASSERT_EQ(a.f_VizadFlyingShapeVerticalCurves->Count(), b.f_VizadFlyingShapeVerticalCurves->Count());
  for (int32_t i = 0; i < a.f_VizadFlyingShapeVerticalCurves->Count(); ++i)
    ExpectListes2dEgales(a.f_VizadFlyingShapeVerticalCurves->get_element(i),
                         b.f_VizadFlyingShapeVerticalCurves->get_element(i));
  EXPECT_EQ(a.f_VizadFlyingShapeEdgesName->Lines(), b.f_VizadFlyingShapeEdgesName->Lines());
  EXPECT_EQ(a.f_VizadFlyingShapeProfilesName->Lines(), b.f_VizadFlyingShapeProfilesName->Lines());
  EXPECT_EQ(a.f_VizadFlyingShapeVerticalCurvesName->Lines(), b.f_VizadFlyingShapeVerticalCurvesName->Lines());
  EXPECT_EQ(a.f_WingFlyingShapeSectionsHeight->Items(), b.f_WingFlyingShapeSectionsHeight->Items());
  ExpectListesReelsEgales(*a.f_WingFlyingShapeData, *b.f_WingFlyingShapeData);
  // Passes the raw pointers, so a wing list that is null on both sides is accepted as equal here.
  ExpectListes2dEgales(a.f_WingFlyingShapeCamberLines.get(), b.f_WingFlyingShapeCamberLines.get());
  ExpectListes2dEgales(a.f_WingFlyingShapeSkin1.get(), b.f_WingFlyingShapeSkin1.get());
  ExpectListes2dEgales(a.f_WingFlyingShapeSkin2.get(), b.f_WingFlyingShapeSkin2.get());
  ExpectListes2dEgales(a.f_WingFlyingShapeMastSection.get(), b.f_WingFlyingShapeMastSection.get());
  EXPECT_EQ(a.f_WingFlyingShapeMastCurve->Items(), b.f_WingFlyingShapeMastCurve->Items());
  EXPECT_EQ(a.f_WingFlyingShapeMastBendLongitudinal->Items(), b.f_WingFlyingShapeMastBendLongitudinal->Items());
  EXPECT_EQ(a.f_WingFlyingShapeMastBendLateral->Items(), b.f_WingFlyingShapeMastBendLateral->Items());
  EXPECT_EQ(a.f_WingFlyingShapeMastData->Items(), b.f_WingFlyingShapeMastData->Items());
  EXPECT_EQ(a.f_QelAeroResults->Lines(), b.f_QelAeroResults->Lines());
}

// Both records need a non-null f_CST_Trimming, even when f_CST_Trimming_Found is false, since the
// trimming lists are compared whatever that flag says.
inline void ExpectEntreesFSIEgales(const t_FSIInputs& a, const t_FSIInputs& b, bool p_ventInclus) {
  EXPECT_EQ(a.f_CLRHeight, b.f_CLRHeight);
  EXPECT_EQ(a.f_BoatHeelRotationCenterHeight, b.f_BoatHeelRotationCenterHeight);
  EXPECT_EQ(a.f_BoatHeelRotationCenterLateralPos, b.f_BoatHeelRotationCenterLateralPos);
  EXPECT_EQ(a.f_BoatLengthFeet, b.f_BoatLengthFeet);
  EXPECT_EQ(a.f_UseRMDataFile, b.f_UseRMDataFile);
  EXPECT_EQ(a.f_BoatAttitudeHdgDeg, b.f_BoatAttitudeHdgDeg);
  EXPECT_EQ(a.f_BoatAttitudePitchDeg, b.f_BoatAttitudePitchDeg);
  EXPECT_EQ(a.f_BoatAttitudeHeelDeg, b.f_BoatAttitudeHeelDeg);
  EXPECT_EQ(a.f_BoatSpeedKnots, b.f_BoatSpeedKnots);
  EXPECT_EQ(a.f_TWSKnots, b.f_TWSKnots);
  EXPECT_EQ(a.f_AWSKnots, b.f_AWSKnots);
  EXPECT_EQ(a.f_TWADeg, b.f_TWADeg);
  EXPECT_EQ(a.f_AWADeg, b.f_AWADeg);
  EXPECT_EQ(a.f_LeewayDeg, b.f_LeewayDeg);
  EXPECT_EQ(a.f_HeaveM, b.f_HeaveM);
  EXPECT_EQ(a.f_windAnemometerHeightMeter, b.f_windAnemometerHeightMeter);
  // Lets a caller leave out these four fields when they are not expected to match.
  // f_windAnemometerHeightMeter stays outside the condition and is checked in either case.
  if (p_ventInclus) {
    EXPECT_EQ(a.f_windGradientPowerCoef, b.f_windGradientPowerCoef);
    EXPECT_EQ(a.f_windAnemometerHeight, b.f_windAnemometerHeight);
    EXPECT_EQ(a.f_windReferenceHeight, b.f_windReferenceHeight);
    EXPECT_EQ(a.f_airDensity, b.f_airDensity);
  }
  const t_CST_Trimming &x = *a.f_CST_Trimming, &y = *b.f_CST_Trimming;
  EXPECT_EQ(x.f_entete->Lines(), y.f_entete->Lines());
  EXPECT_EQ(x.f_listeTrimmingCableId->Lines(), y.f_listeTrimmingCableId->Lines());
  EXPECT_EQ(x.f_listeTrimmingCableModelId->Lines(), y.f_listeTrimmingCableModelId->Lines());
  EXPECT_EQ(x.f_listeTrimmingMode->Items(), y.f_listeTrimmingMode->Items());
  EXPECT_EQ(x.f_listeTrimmingValue->Items(), y.f_listeTrimmingValue->Items());
  EXPECT_EQ(x.f_listeTrimmingValueDelta->Items(), y.f_listeTrimmingValueDelta->Items());
  EXPECT_EQ(a.f_CST_Trimming_Found, b.f_CST_Trimming_Found);
}

}  // namespace mesh_result_fixture
