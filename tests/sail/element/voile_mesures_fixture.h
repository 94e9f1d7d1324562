#pragma once
// What the tests of the sail's edges, measurements and generated variables share: the
// mould grid with margins, the 26 generated names in table order and a stand-in for the
// mould's geodesics.

#include <string>
#include <vector>

#include "sail/element/voile_bords_communs.h"
#include "support/moule_fixtures.h"

namespace voile_mesures_fixture {

// With margins, as a sail's mould has: points of the outline lie over the surface.
inline testsupport::OptionsSurfaceTest GrilleAvecMarges() { return testsupport::GrilleTroisPatches(0.05f); }

inline const std::vector<std::string> kNomsGeneres = {"Luff",
                                                      "Leech",
                                                      "Foot",
                                                      "FootGeo",
                                                      "Head",
                                                      "SHW",
                                                      "LP",
                                                      "MouldArea",
                                                      "TackAngle",
                                                      "ClewAngle",
                                                      "HeadFwdAngle",
                                                      "HeadAftAngle",
                                                      "HeadAngle",
                                                      "GeometryTackAngle",
                                                      "GeometryClewAngle",
                                                      "GeometryHeadFwdAngle",
                                                      "GeometryHeadAftAngle",
                                                      "GeometryHeadAngle",
                                                      "CurveLength",
                                                      "CurveChordLength",
                                                      "ElementLength",
                                                      "SailOrientation",
                                                      "BluePtEdgeDevLength",
                                                      "RedPtEdgeDevLength",
                                                      "CurveAngleVsOutlineAtBluePt",
                                                      "CurveAngleVsOutlineAtRedPt"};

// The mould's geodesics answered by p_g for the life of the object.
struct GeodesiqueInstallee {
  explicit GeodesiqueInstallee(voile_bords::t_geodesiqueMouleDeTest p_g) { voile_bords::s_geodesiqueMouleDeTest = p_g; }
  ~GeodesiqueInstallee() { voile_bords::s_geodesiqueMouleDeTest = nullptr; }
  GeodesiqueInstallee(const GeodesiqueInstallee&) = delete;
  GeodesiqueInstallee& operator=(const GeodesiqueInstallee&) = delete;
};

}  // namespace voile_mesures_fixture
