// What the vizad menus and the measure tools compute without windows: the project details
// text, the attachment modes, a configurator's application, point positions, the measure
// angles and the projected 2D distance.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/vizad_mesures.h"
#include "document/mesure_3d.h"
#include "foundation/ke_math.h"
#include "platform/string_list.h"
#include "rig/bateau.h"
#include "sail_placement/liste_triangu.h"
#include "rig/rig_configurateur.h"
#include "scene/cable.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_block.h"
#include "support/boat_fixtures.h"
#include "support/scripted_dialogs.h"

namespace vizad_mesures_test {

using namespace testboat;

// Four points each: kTriA lies in the plane z = 0 and kTriB in z = 1, with its second point at y =
// 10 instead of 12, so the two geometries built from them are distinct.
constexpr t_triangle kTriA{{0.2f, 0.1f, 0}, {-1, 12, 0}, {-4.5f, 0.3f, 0}, {-2, 11.5f, 0}};
constexpr t_triangle kTriB{{0.5f, 0.1f, 1}, {-1, 10, 1}, {-4, 0.3f, 1}, {-2, 9.5f, 1}};

// A boat with the group "G" at (1, 2, 3) holding "MAST", the geometries "Geo A" and
// "Geo B", and the sails G1 on Geo A and M1 on Geo B.
class BateauVizad : public ::testing::Test {
protected:
  // The order matters: the element kinds are registered first, the rig tree is built next, and the
  // sails come last because they refer to the geometries by index.
  void SetUp() override {
    EnregistrerGenresBateau();
    auto groupe = std::make_unique<t_repere_cplx>();
    groupe->f_identificateur = "G";
    groupe->f_translation = {1, 2, 3};
    // Called once the translation is set, so that the group's frame takes it. MAST has no
    // translation of its own and is therefore expected at (1, 2, 3) in the position test.
    groupe->ReInitFromParams(true);
    auto mat = std::make_unique<t_repere_cplx>();
    mat->f_identificateur = "MAST";
    groupe->ajouter_element(std::move(mat));
    bateau.Rig()->ajouter_element(std::move(groupe));
    // The order of the pairs fixes the indices: Geo A is 0 and Geo B is 1, shown to the user as
    // 1/2 and 2/2.
    for (auto [nom, tri] : {std::pair{"Geo A", kTriA}, std::pair{"Geo B", kTriB}}) {
      auto geo = std::make_unique<t_TriangulationTest>("TRIGE3", tri, true);
      geo->f_identificateur = nom;
      bateau.Rig()->ajouter_element(std::move(geo));
    }
    // Runs when the whole tree is in place and before the sails are added, since their second
    // argument is an index into the geometries found in the rig.
    bateau.Rig()->reassigne_scene(bateau.Rig());
    bateau.RetrouverTrianguFromRig();
    bateau.AjouterVoile(EntreeTest("G1", 0));
    bateau.AjouterVoile(EntreeTest("M1", 1));
  }

  // Builds a configurator with one element mode per pair of p_modes and a single sail assignment.
  // Ownership moves step by step: the elements go into the block's lists, then the block goes into
  // the returned object.
  static std::unique_ptr<t_RigConfigurator> configurateur(const std::vector<std::pair<std::string, int32_t>>& p_modes,
                                                          const std::string& p_voile, const std::string& p_geo,
                                                          int32_t p_mode) {
    auto b = std::make_unique<t_pRigConfigurator>();
    for (const auto& [nom, mode] : p_modes) {
      auto e = std::make_unique<t_RigConfiguratorElem>();
      e->f_nameElemToModify = nom;
      e->f_ElemToModifyMode = mode;
      b->f_RigConfiguratorElemList.AjouterElement(std::move(e));
    }
    auto a = std::make_unique<t_SailAssignationElem>();
    a->f_sailName = p_voile;
    a->f_geoName = p_geo;
    a->f_sailGeoAttachmentsMode = p_mode;
    a->f_sailGeoAttachmentsFixedPoint = 0;
    a->f_sailGeoAttachmentsOrientationPoint = 1;
    b->f_SailAssignationElemList.AjouterElement(std::move(a));
    b->f_texte.Add("Light wind");
    b->f_texte.Add("Full main");
    // The empty last line is deliberate test data: the hint is expected to end at "Full main",
    // with no line break after it.
    b->f_texte.Add("");
    return std::make_unique<t_RigConfigurator>(std::move(b));
  }
  // Gives the entry itself, not a copy, so a test can change its indices in place. The index must
  // be that of an existing entry, since the result is dereferenced unchecked.
  t_elt_listeVoiles& entree(int32_t i) { return *bateau.liste_voiles().get_element(i); }

  // Declared before the boat, so it is constructed first and destroyed last, and is in place for
  // the boat's whole life.
  testsupport::ScriptedDialogs dialogues;
  t_bateau bateau;
};

TEST_F(BateauVizad, ProjectDetailsListVizadWithTheirGeometryThenTheGeometries) {
  // The stored index counts from 0 and the text from 1: G1 has index 0 and reads "1/2".
  EXPECT_EQ(TexteDetailsProjet(&bateau),
            "Project details:\r\n\r\nVizad:\r\n - G1  (Associated to geometry 1/2 : Geo A)\r\n - M1  (Associated "
            "to geometry 2/2 : Geo B)\r\n\r\nGeometries:\r\n - 1/2 Geo A\r\n - 2/2 Geo B\r\n");
  // An index outside the list, below it (-1) or beyond its two geometries (7), drops the
  // association: the line ends right after the sail's name.
  entree(1).indiceTriBateau = -1;
  EXPECT_NE(TexteDetailsProjet(&bateau).find(" - M1\r\n"), std::string::npos);
  entree(1).indiceTriBateau = 7;
  EXPECT_NE(TexteDetailsProjet(&bateau).find(" - M1\r\n"), std::string::npos);
  EXPECT_EQ(TexteDetailsProjet(nullptr), "");
}

TEST_F(BateauVizad, AttachmentModesAreTheTwoFixedOnesThenOnePerReef) {
  t_VoileSk* voile = bateau.liste_voiles().get_voileSk(0);
  // Only the number of reef triangles counts here, so the same one serves twice: two fixed modes
  // plus two reefs make four lines.
  voile->f_trianglesRisAttente = {kTriA, kTriA};
  TStringList modes;
  RemplirModesAttache(voile, modes);
  EXPECT_EQ(modes.Lines(), (std::vector<std::string>{
                               "Scale and set position of the sail geometry to fit all the attachment points",
                               "Set position of the sail without changing the sail measurements",
                               "Set position of the sail to reef 1", "Set position of the sail to reef 2"}));
  // The list still holds the four lines of the first call. A count of 2 shows that it is refilled,
  // not added to, and that a null sail leaves just the fixed modes.
  RemplirModesAttache(nullptr, modes);
  EXPECT_EQ(modes.Count(), 2);
}

TEST_F(BateauVizad, ApplyingAConfiguratorChangesOnlyWhatDiffers) {
  struct Cas {
    const char* nom;
    std::vector<std::pair<std::string, int32_t>> modes;
    std::string geo;
    int32_t mode;
    bool change;
    bool mastVisible;
    int32_t indiceTri, modeAttache;
  };
  // The expected state of a row depends on the rows before it. The last row names no MAST, so MAST
  // stays hidden from "hide and move", and its mode 9 is not taken, so the sail keeps mode 1. It
  // still counts as a change because the geometry index goes from 1 to -1.
  const std::vector<Cas> cas = {
      // Already in force: nothing changes.
      {"matching", {{"MAST", 1}}, "Geo A", 0, false, true, 0, 0},
      // Hides MAST and moves G1 to the other geometry.
      {"hide and move", {{"MAST", 0}}, "Geo B", 1, true, false, 1, 1},
      // A mode beyond the sail's list keeps the sail's; an unknown geometry gives -1.
      {"unknown geometry", {{"NOTHING", 0}}, "Nowhere", 9, true, false, -1, 1},
  };
  // The cases run in turn on the one boat.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto config = configurateur(c.modes, "G1", c.geo, c.mode);
    std::string hint;
    EXPECT_EQ(EstConfigurationRigActive(bateau, *config), !c.change);
    EXPECT_EQ(AppliquerConfigurationRig(bateau, *config, hint), c.change);
    // The hint is filled in each case, also in the first one, where nothing is applied.
    EXPECT_EQ(hint, "Light wind\r\nFull main");
    EXPECT_EQ(bateau.Rig()->trouve_element("MAST", false)->f_aDessiner, c.mastVisible);
    EXPECT_EQ(entree(0).indiceTriBateau, c.indiceTri);
    EXPECT_EQ(entree(0).AttachmentsMode, c.modeAttache);
    // After an application the configurator counts as active, even with the unknown geometry and
    // the mode that was not taken, so applying it again would not be seen as a change.
    EXPECT_TRUE(EstConfigurationRigActive(bateau, *config));
  }
}

TEST_F(BateauVizad, PositionsOfNamedPoints) {
  // An element without internal point, or with one it does not have: its frame's origin.
  for (const char* interne : {"", "NOPE"})
    EXPECT_TRUE(PointsProches(GetPositionPointMesure(&bateau, "MAST", interne), t_vect3{1, 2, 3}, 1e-5f)) << interne;
  // Unknown names, no name and no boat: the origin.
  for (const char* nom : {"UNKNOWN", ""})
    EXPECT_TRUE(PointsProches(GetPositionPointMesure(&bateau, nom, ""), t_vect3{0, 0, 0}, 0)) << nom;
  EXPECT_TRUE(PointsProches(GetPositionPointMesure(nullptr, "MAST", ""), t_vect3{0, 0, 0}, 0));
  // A sail's anchorage is taken as stored.
  t_VoileSk* voile = bateau.liste_voiles().get_voileSk(0);
  TStringList& noms = voile->GetNomAncragesInduits();
  ASSERT_GT(noms.Count(), 0);
  // Names and anchorages run in parallel: name 0 belongs to point 0. The tolerance is 0 because no
  // frame is applied to the point.
  EXPECT_TRUE(PointsProches(GetPositionPointMesure(&bateau, "G1", noms.Strings(0)),
                            voile->GetAncragesInduits().get_element(0), 0));
  // Unlike an element, which falls back to its frame's origin, a sail without the named anchorage
  // gives (0, 0, 0).
  EXPECT_TRUE(PointsProches(GetPositionPointMesure(&bateau, "G1", "NOPE"), t_vect3{0, 0, 0}, 0));
  TStringList internes;
  RemplirPointsInternes(&bateau, "G1", internes);
  EXPECT_EQ(internes.Lines(), noms.Lines());
  // The list was filled just above, so the zero count shows that a null boat empties it.
  RemplirPointsInternes(nullptr, "G1", internes);
  EXPECT_EQ(internes.Count(), 0);
}

TEST_F(BateauVizad, ACableReferencePointIsTakenAsStored) {
  auto cable = std::make_unique<t_Cable>();
  cable->f_identificateur = "STAY";
  // Drops any references the cable was created with, so that MAST and TOP are both at index 0 and
  // pair up.
  cable->pCable().f_listeRefPt.Clear();
  cable->pCable().f_listeRefInternePt.Clear();
  cable->pCable().f_listeRefPt.Add("MAST");
  cable->pCable().f_listeRefInternePt.Add("TOP");
  cable->pCable().f_listePts.ajouter({7, 8, 9});
  // The group takes ownership on the next line; this plain pointer stays usable as long as the
  // boat keeps the cable.
  t_Cable* c = cable.get();
  static_cast<t_elt3d_complexe*>(bateau.Rig()->trouve_element("G", false))->ajouter_element(std::move(cable));
  bateau.Rig()->reassigne_scene(bateau.Rig());
  TStringList internes;
  RemplirPointsInternes(&bateau, "STAY", internes);
  ASSERT_GE(internes.Count(), 1);
  EXPECT_EQ(internes.Strings(0), "MAST - TOP");
  // The point list is kept in scene coordinates (the cable's build fills it): no frame is
  // applied to it.
  c->pCable().f_listePts.vider();
  c->pCable().f_listePts.ajouter({7, 8, 9});
  // The cable hangs under G, so adding G's translation (1, 2, 3) would give (8, 10, 12) instead of
  // the stored point.
  EXPECT_TRUE(PointsProches(GetPositionPointMesure(&bateau, "STAY", "MAST - TOP"), t_vect3{7, 8, 9}, 0));
}

TEST(VizadMesuresAngles, AnglesOfTheTwoSegments) {
  struct Cas {
    const char* nom;
    t_vect3 P1, P2, P3, P4;
    std::string angle3D, aZ;
  };
  const t_vect3 O{0, 0, 0};
  // Segments run from P1 to P2 and from P3 to P4. In "parallel" they are (1, 0, 0) and (2, 0, 0),
  // so their lengths do not matter; in "right angle" both lie in the XY plane, so aZ equals the 3D
  // angle.
  const std::vector<Cas> cas = {
      // Two null segments: the 3D angle of null vectors is a right angle.
      {"one point", O, O, O, O, "90.00\u00B0", "0.00\u00B0"},
      {"parallel", O, {1, 0, 0}, {0, 1, 0}, {2, 1, 0}, "0.00\u00B0", "0.00\u00B0"},
      {"right angle", O, {1, 0, 0}, O, {0, 1, 0}, "90.00\u00B0", "90.00\u00B0"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const t_anglesMesure a = CalculerAnglesMesure(c.P1, c.P2, c.P3, c.P4);
    EXPECT_EQ(TexteAngleMesure(a.angle3D), c.angle3D);
    EXPECT_EQ(TexteAngleMesure(a.aZ), c.aZ);
    const double deg = 180.0 / std::numbers::pi;
    // The axes are passed in cyclic order, X, Y, Z for aX and Y, Z, X for aY. The raw angle is in
    // radians, hence the factor 180 / pi.
    EXPECT_DOUBLE_EQ(a.aX, angle_segments_projetes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, c.P1, c.P2, c.P3, c.P4) * deg);
    EXPECT_DOUBLE_EQ(a.aY, angle_segments_projetes({0, 1, 0}, {0, 0, 1}, {1, 0, 0}, c.P1, c.P2, c.P3, c.P4) * deg);
  }
  // Null segments give 0 for the projected angles, although their 3D angle is 90.
  const t_anglesMesure nul = CalculerAnglesMesure(O, O, O, O);
  EXPECT_EQ(TexteAngleMesure(nul.aX), "0.00\u00B0");
  EXPECT_EQ(TexteAngleMesure(nul.aY), "0.00\u00B0");
}

TEST(VizadMesuresDistance2D, TwoParallelRaysGiveTheDistanceAcrossThem) {
  t_vect3 premier{0, 0, 5};
  // Both rays run along Z, so only the offset (3, 4) across them counts: sqrt(9 + 16) = 5. The 4
  // units between z = 5 and z = 9 do not.
  EXPECT_NEAR(DistanceProjetee2D(premier, {3, 4, 9}, {0, 0, -1}), 5.0, 1e-6);
  // The first argument is changed by the call: it slides along the direction until level with the
  // second point, from z = 5 to z = 9.
  EXPECT_TRUE(PointsProches(premier, t_vect3{0, 0, 9}, 1e-6f));
  // The direction need not be unit.
  premier = {0, 0, 5};
  // The point is set back first, as the call above moved it. A direction of length 7 pointing the
  // other way gives the same distance.
  EXPECT_NEAR(DistanceProjetee2D(premier, {3, 4, -2}, {0, 0, 7}), 5.0, 1e-6);
}

}  // namespace vizad_mesures_test
