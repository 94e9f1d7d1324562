/*
 * Checks the DES text that the genoa sheet writes, both line by line and through the scene
 * compiled from it. Most tests share one reference boat and change a few measurements to switch
 * the placement: a sliding car or a fixed clew point, a barber hauler, chain plates, or a plain
 * sail sheet. SaveToDES also fills working values in the sheet, such as the track ends and what
 * the car search reads, so tests that look at those call it first. Contradictory input is covered
 * too: the text must stay finite and closed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "des_scene_measure.h"
#include "foundation/UnitConversionUnite.h"
#include "geometry/ke_polygones_3d.h"
#include "measure/sheets/UnitGeKwoOD.h"

namespace ge_kwo_des_test {

// Gives the tests the quantity that the car search drives to its target, as a function of the car
// position x.
struct AccesRecherche {
  static double Valeur(const t_GeKwoOD& g, double x) { return g.ValeurRecherchee(x); }
};

// The car position of the two-point rail line (its last number).
double Chariot(const TStringList& l) {
  // Takes the first line that opens with an unnamed induced anchor and reads what lies between its
  // last comma and the closing " )". For example ",0,0.5 )" gives 0.5. Without such a line the
  // result is -999.
  for (const std::string& x : l.Lines())
    if (x.rfind("ancragesinduits=(,", 0) == 0) {
      const size_t fin = x.rfind(" )");
      const size_t debut = x.rfind(',', fin) + 1;
      return StrToReel(x.substr(debut, fin - debut), true, -999);
    }
  return -999;
}

using des_scene_measure::AncrageEn;
using des_scene_measure::Chercher;

// A reference rig and a genoa on its forestay, car 0.5 from the track's front end.
void GenoisReference(t_GeKwoOD& g) {
  g.f_J = 4;
  g.f_I = 12;
  g.f_WaterlineToDeckAtMastPos = 1;
  g.f_WaterlineToDeckAtTackAttachment = 0.9f;
  g.f_RoofHeight = 0.3f;
  g.f_B_TopToTackPtLuffMax = 11;
  g.f_B_TackPtToForestayDeckInter = 0.2f;
  g.f_B_HOUNDTOPDISTANCE = 0.3f;
  // Each track end is given by three lengths: from the tack, from the top, and off the centre
  // line. The aft end has its own three below.
  g.f_B_TACKROLLERFWD = 4;
  g.f_B_TOPROLLERFWD = 11.5f;
  g.f_B_CENTERLINEROLLERFWD = 0.8f;
  g.f_B_TACKROLLERAFT = 5;
  g.f_B_TOPROLLERAFT = 12;
  g.f_B_CENTERLINEROLLERAFT = 0.9f;
  g.f_B_ClewDefDistanceRollerToRollerFwd = 0.5f;
  g.f_B_ClewDefClewMargin = 0.4f;
}

// Matches the whole line, so a longer line that merely contains the text does not count.
bool Contient(const TStringList& l, const std::string& p_ligne) {
  for (const std::string& x : l.Lines())
    if (x == p_ligne) return true;
  return false;
}

// Returns the first match, or an empty string. Callers that cut the result must first check that
// it is not empty.
std::string LigneCommencant(const TStringList& l, const std::string& p_debut) {
  for (const std::string& x : l.Lines())
    if (x.rfind(p_debut, 0) == 0) return x;
  return "";
}

TEST(GeKwoDes, FallBackPlacementWithATwoPointRail) {
  t_GeKwoOD g;
  GenoisReference(g);
  TStringList l;
  g.SaveToDES("Genoa", &l);
  EXPECT_EQ(l[0], "{REPEREMAT");
  EXPECT_EQ(l[1], "nom=REF_Genoa");
  EXPECT_TRUE(Contient(l, "longueur=(0.020)"));  // 11 / 5, to the hundredth
  // The long decimals are float fields widened to double and written with 15 digits, so 0.2f
  // appears as 0.200000002980232. Computing these values in another precision would change the
  // expected text.
  EXPECT_EQ(des_scene_measure::LigneDescription(l),
            "description=(ForestayAnc, Forestay, GenoaClewTrack,0.00999999977648258,0,0,0.200000002980232,0,"
            "0.400000005960464,0.400000005960464,15, ,GenoaTopRef,GenoaClewTrack_Traveler)");
  // The car exactly where it was given.
  const std::string rail = LigneCommencant(l, "ancragesinduits=(,1,10, ");
  // Must stop here on an empty line, because size() - 8 would wrap around in the next statement.
  ASSERT_FALSE(rail.empty());
  EXPECT_EQ(rail.substr(rail.size() - 8), ",0,0.5 )");
  EXPECT_FALSE(Contient(l, "nom=MesuredChainPlatesForCheck"));
  // Heights along the stay: 11 + 0.2 = 11.2 for the sail's top, and 0.3 more, 11.5, for the
  // estimated hound.
  EXPECT_EQ(LigneCommencant(l, "ancragesinduits=(GenoaHound"),
            "ancragesinduits=(GenoaHound-Estimated,11.500,0,0,0)(GenoaTopRef,11.200,0,0,0)");

  auto scene = des_scene_measure::Compiler(l);
  EXPECT_TRUE(AncrageEn(*scene, "ForestayAnc", {4, 0.9f, 0}));
  EXPECT_TRUE(AncrageEn(*scene, "MAST_Hound", {0, 13, 0}));
  EXPECT_NE(Chercher(*scene, "GenoaClewTrack"), nullptr);
  EXPECT_NE(Chercher(*scene, "Forestay"), nullptr);
  auto* p = des_scene_measure::Placement(*scene, "Genoa");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->pTriAncrages().f_RefEc, "GENOACLEWTRACK");
  // The track's front end 0.8 off the centre line, on the aft side of the stay.
  EXPECT_NEAR(g.f_AncRailAv[2], 0.8, 1e-6);
  // Forward is positive x with the stay's foot at 4, so the front end must lie aft of 4 and the
  // rear end further aft still.
  EXPECT_LT(g.f_AncRailAv[0], 4);
  EXPECT_LT(g.f_AncRailArr[0], g.f_AncRailAv[0]);
  EXPECT_TRUE(des_scene_measure::SansNaN(l));
}

TEST(GeKwoDes, ChainPlatePlacement) {
  t_GeKwoOD g;
  GenoisReference(g);
  g.f_ChainPlatesDistance = 1;
  g.f_B_TOPCHAINPLATES = 12;
  g.f_B_TACKCHAINPLATES = 4.5f;
  g.f_B_TACKREFMODE = 1;
  TStringList l;
  g.SaveToDES("Genoa", &l);
  auto scene = des_scene_measure::Compiler(l);
  auto* cp = dynamic_cast<t_Ancrage*>(Chercher(*scene, "MesuredChainPlatesForCheck"));
  auto* d = dynamic_cast<t_Ancrage*>(Chercher(*scene, "ForestayAnc"));
  ASSERT_NE(cp, nullptr);
  ASSERT_NE(d, nullptr);
  const t_vect3 C = cp->pAncrage().posi, D = d->pAncrage().posi;
  // The chain plates are 1 apart, so each one is 0.5 off the centre line.
  EXPECT_NEAR(C[2], 0.5, 1e-6);
  EXPECT_NEAR(C[1], 1, 1e-6);
  EXPECT_NEAR(D[1], 0.9, 1e-6);
  // The stay's fitting lies the in-plane tack-to-chain-plate distance from the chain plates.
  EXPECT_NEAR(std::hypot(D[0] - C[0], D[1] - C[1]), std::sqrt(4.5 * 4.5 - 0.25), 1e-4);
  EXPECT_FALSE(Contient(l, "nom=MeasuredTackRefForCheck"));
  EXPECT_TRUE(des_scene_measure::SansNaN(l));

  // Placed by the boat's positions, the chain-plate point is only the check's.
  g.f_UseBoatMeasurementsForSailAttachmentsPosition = true;
  // In this mode the check point depends on the measured length: with 0 it is left out, and with
  // 4.5 it comes back.
  g.f_B_TACKCHAINPLATES = 0;
  l.Clear();
  g.SaveToDES("Genoa", &l);
  EXPECT_FALSE(Contient(l, "nom=MesuredChainPlatesForCheck"));
  g.f_B_TACKCHAINPLATES = 4.5f;
  l.Clear();
  g.SaveToDES("Genoa", &l);
  EXPECT_TRUE(Contient(l, "nom=MesuredChainPlatesForCheck"));
}

TEST(GeKwoDes, TrackTypesAndBarberHauler) {
  t_GeKwoOD g;
  GenoisReference(g);
  // Type 3 is a single fixed clew point: no rail is written, the anchor takes the place of the
  // track's front end, and the traveler name at the end of the description stays empty.
  g.f_B_ClewAttachmentType = 3;
  TStringList l;
  g.SaveToDES("Genoa", &l);
  EXPECT_FALSE(Contient(l, "[RAIL"));
  auto scene = des_scene_measure::Compiler(l);
  EXPECT_TRUE(AncrageEn(*scene, "GenoaClewAnc", g.f_AncRailAv));
  EXPECT_EQ(des_scene_measure::LigneDescription(l).rfind("description=(ForestayAnc, Forestay, GenoaClewAnc,", 0), 0u);
  EXPECT_TRUE(des_scene_measure::LigneDescription(l).ends_with(",GenoaTopRef,)"));

  // Type 2 still writes a rail, but its induced anchor line opens with 3,20 in place of 1,10.
  g.f_B_ClewAttachmentType = 2;
  l.Clear();
  g.SaveToDES("Genoa", &l);
  const std::string rail = LigneCommencant(l, "ancragesinduits=(,3,20, ");
  ASSERT_FALSE(rail.empty());
  EXPECT_NE(rail.find(", 0, 0.5 )"), std::string::npos);

  // With the barber hauler the clew goes to the ring whether the sheet leads to a track (0) or to
  // a fixed point (3), so both must give the same description and parts.
  for (int32_t type : {0, 3}) {
    g.f_B_ClewAttachmentType = type;
    g.f_B_BarberAndInHauler = true;
    l.Clear();
    g.SaveToDES("Genoa", &l);
    EXPECT_EQ(des_scene_measure::LigneDescription(l).rfind("description=(ForestayAnc, Forestay, GenoaBarberRing,", 0),
              0u)
        << type;
    EXPECT_TRUE(des_scene_measure::LigneDescription(l).ends_with(",GenoaTopRef,)")) << type;
    auto s = des_scene_measure::Compiler(l);
    for (const char* nom : {"GenoaBarberRing", "GenoaInhaulerAnc", "GenoaSheetWinch", "GenoaBarber", "GenoaInhauler",
                            "GenoaSheetEnd"})
      EXPECT_NE(Chercher(*s, nom), nullptr) << nom << " " << type;
    EXPECT_TRUE(des_scene_measure::SansNaN(l));
  }
}

TEST(GeKwoDes, SailMeasurementsAndNothingToWrite) {
  t_GeKwoOD g;
  g.f_ISBOATMEASUREMENT = 0;
  g.f_I = 12;
  g.f_J = 4;
  g.f_S_LUFF = 12;
  g.f_S_HEAD = 0.5f;
  g.f_S_TACKSET = 0.25f;
  g.f_S_FOOTANGLE = 45;
  g.f_WaterlineToDeckAtMastPos = 1;
  g.f_WaterlineToDeckAtTackAttachment = 0.9f;
  TStringList l;
  g.SaveToDES("Jib", &l);
  EXPECT_EQ(des_scene_measure::LigneDescription(l),
            "description=(GenoaTackAnc, MAST_Hound, GenoaClewAnc,0.5,0,0,0.25,0,0,0,15, , , )");
  // On a sail sheet at least one element is written as hidden.
  EXPECT_TRUE(Contient(l, "visible=0"));
  auto scene = des_scene_measure::Compiler(l);
  EXPECT_TRUE(AncrageEn(*scene, "GenoaTackAnc", {4, 0.9f, 0}));
  EXPECT_TRUE(AncrageEn(*scene, "MAST_Hound", {0, 13, 0}));
  EXPECT_TRUE(AncrageEn(*scene, "GenoaClewAnc", {0, 1, 4}));
  EXPECT_NE(Chercher(*scene, "GenoaForestay"), nullptr);

  for (auto [I, J] : {std::pair{0.0f, 4.0f}, std::pair{12.0f, 0.0f}}) {
    g.f_I = I;
    g.f_J = J;
    TStringList rien;
    g.SaveToDES("Jib", &rien);
    EXPECT_EQ(rien.Count(), 0);
  }
  g.SaveToDES("Jib", nullptr);
}

TEST(GeKwoDes, CheckPoints) {
  t_GeKwoOD g;
  GenoisReference(g);
  g.f_B_TACKTOMASTFWD = 4.1f;
  g.f_B_TOPMASTSTEPROOF = 11;
  g.f_B_TACKREFMODE = 1;
  TStringList l;
  g.SaveToDES("Genoa", &l);
  auto scene = des_scene_measure::Compiler(l);
  // The tack reference is 4.1 from a point on the mast at roof height 1 + 0.3 = 1.3, and sits at
  // deck height 0.9. That leaves sqrt(16.81 - 0.16) = 4.080 forward.
  const double dy = 0.9 - 1.3;
  EXPECT_TRUE(AncrageEn(*scene, "MeasuredTackRefForCheck", {float(std::sqrt(4.1 * 4.1 - dy * dy)), 0.9f, 0}));
  auto* pied = dynamic_cast<t_Ancrage*>(Chercher(*scene, "MeasuredMastStepFwdForCheck"));
  ASSERT_NE(pied, nullptr);
  // 4.1 from the stay's fitting (tack reference mode 1).
  EXPECT_NEAR(std::hypot(pied->pAncrage().posi[0] - 4, pied->pAncrage().posi[1] - 0.9), 4.1, 1e-4);
}

TEST(GeKwoDes, ContradictoryMeasurementsGiveFiniteText) {
  // The third case gives both track ends the same lengths, so the track has no length. The last
  // one resets the whole sheet, yet a boat sheet must still write a closed element.
  const std::vector<void (*)(t_GeKwoOD&)> cas = {
      [](t_GeKwoOD& g) { g.f_B_CENTERLINEROLLERFWD = 9; },  // offset larger than its distance
      [](t_GeKwoOD& g) { g.f_B_TOPROLLERFWD = 1; g.f_B_TACKROLLERAFT = 30; },  // circles apart
      [](t_GeKwoOD& g) { g.f_B_TACKROLLERAFT = 4; g.f_B_TOPROLLERAFT = 11.5f; g.f_B_CENTERLINEROLLERAFT = 0.8f; },
      [](t_GeKwoOD& g) { g.f_ChainPlatesDistance = 30; g.f_B_TOPCHAINPLATES = 2; g.f_B_TACKCHAINPLATES = 40; },
      [](t_GeKwoOD& g) { g.f_B_TACKTOMASTFWD = 0.1f; g.f_B_TOPMASTSTEPROOF = 0.5f; g.f_B_BarberAndInHauler = true;
                         g.f_B_BarberRingMeasurementMethod = 1; },
      [](t_GeKwoOD& g) { g.raz(); },
  };
  for (size_t i = 0; i < cas.size(); ++i) {
    t_GeKwoOD g;
    GenoisReference(g);
    cas[i](g);
    TStringList l;
    g.SaveToDES("Genoa", &l);
    EXPECT_TRUE(des_scene_measure::SansNaN(l)) << i;
    // Stops the test before Count() - 2 could become a negative index.
    ASSERT_GE(l.Count(), 2) << i;
    EXPECT_EQ(l[l.Count() - 2], "}") << i;
  }
}

TEST(GeKwoDes, CarSearchMeetsTheClewDefinition) {
  for (int32_t definition : {1, 2, 3}) {
    for (bool barber : {false, true}) {
      t_GeKwoOD g;
      GenoisReference(g);
      g.f_B_ClewDefMode = definition;
      g.f_B_ClewDefClewHeight = 0.6f;
      g.f_B_BarberAndInHauler = barber;
      g.f_B_ClewDefDistanceRollerToRollerFwd = 0.25f;  // the adjuster's correction
      TStringList l;
      g.SaveToDES("Genoa", &l);  // sets the working values
      // The target is the value found at position 1.2, so a solution is known to exist for each
      // definition.
      const float cible = float(AccesRecherche::Valeur(g, 1.2));
      // Definition 2 aims at the LP; definitions 1 and 3 both take their target from the foot
      // field.
      if (definition == 2) g.f_B_ClewDefLP = cible;
      else g.f_B_ClewDefFoot = cible;
      l.Clear();
      g.SaveToDES("Genoa", &l);
      // The written car position includes the 0.25 correction, which must come off before
      // evaluating. The test compares values and not positions, since only the value is
      // prescribed.
      const double X = Chariot(l) - 0.25;
      EXPECT_NEAR(AccesRecherche::Valeur(g, X), cible, 1e-4) << definition << barber;
      EXPECT_TRUE(des_scene_measure::SansNaN(l)) << definition << barber;
    }
  }
}

TEST(GeKwoDes, SearchThatDoesNotConvergeKeepsWhereItStopped) {
  t_GeKwoOD g;
  GenoisReference(g);
  g.f_B_ClewDefMode = 2;
  // An LP of 1000 is out of reach on this boat, so the search has to give up. The rail must still
  // be written, with a finite car position.
  g.f_B_ClewDefLP = 1000;
  TStringList l;
  g.SaveToDES("Genoa", &l);
  EXPECT_TRUE(std::isfinite(Chariot(l)));
  EXPECT_NE(Chariot(l), -999);
  EXPECT_TRUE(des_scene_measure::SansNaN(l));
}

}  // namespace ge_kwo_des_test
