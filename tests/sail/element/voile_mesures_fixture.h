#pragma once
// What the tests of the sail's edges, measurements and variables share: the mould grid
// with margins, the 26 generated names in table order, a stand-in for the mould's
// geodesics and the installation of a parametric service of the test's own.

#include <map>
#include <string>
#include <vector>

#include "sail/element/voile_bords_communs.h"
#include "sail/zones/parametric_service.h"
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

// The service S (with static ajouter and resoudre) installed for the life of the object;
// S's callbacks reach it through instance().
template <class S>
class ServiceInstalle {
public:
  ServiceInstalle(const ServiceInstalle&) = delete;
  ServiceInstalle& operator=(const ServiceInstalle&) = delete;
  // The values the texts resolve to.
  std::map<std::string, float> valeurs;

protected:
  ServiceInstalle() {
    instance() = static_cast<S*>(this);
    t_ParametricService s{};
    s.AddParamToVariableList = &S::ajouter;
    s.UpdateParamFromVariableList = &S::resoudre;
    InstallParametricService(s);
  }
  ~ServiceInstalle() {
    ResetParametricService();
    instance() = nullptr;
  }
  static S*& instance() {
    static S* p = nullptr;
    return p;
  }
  static bool valeurDonnee(const std::string& p_texte, float& pv_valeur) {
    auto it = instance()->valeurs.find(p_texte);
    if (it == instance()->valeurs.end()) return false;
    pv_valeur = it->second;
    return true;
  }
};

}  // namespace voile_mesures_fixture
