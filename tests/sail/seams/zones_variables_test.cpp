// The zone tree's variables through a recording parametric service: the labels it
// publishes, the values that come back into zones and script blocks, renaming, the
// expression properties, and the zone's intermediate variables with their record.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/seams/couture.h"
#include "sail/seams/variables_service_fake.h"
#include "sail/seams/zone_plate_fixture.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/seams/zone_variables.h"
#include "sail/zones/formula_intermediate_var.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_reglages.h"

namespace zones_variables_test {

using seam_variables_fake::ServiceVariablesTest;
using zone_plate_fixture::ZonePlate;

// Separator between the zone path and the variable name in a published label. The label tests
// build their expected text with it, so a change here shifts every expectation except the literal
// one in the first test.
const std::string S = " \u00A4 ";

// Builds an unattached seam across the zone at the fraction h of its projected height, so 0.3 on a
// contour running from y = 0 to y = 2 gives y = 0.6. The caller receives ownership and decides
// whether to cut the zone with the seam or just add it. The contour must have vertices, because
// the mean abscissa is divided by their count.
std::unique_ptr<t_couture> CoutureHorizontale(t_arbre_zones& p_zone, float h) {
  const t_polygone_2d& R = *p_zone.contour()->Get_polygone_projete();
  float ymin = 1e9f, ymax = -1e9f, xm = 0;
  for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
  xm /= float(R.Count());
  t_res_idpoly res;
  // The line is given as a point and a direction. The point's abscissa is the mean of the
  // vertices, and the direction (1, 0) makes the cut horizontal.
  IntersectionDroitePolyOrientee(R, {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
  return std::make_unique<t_couture>(&p_zone, res, 0.01f, cubik, DispoContraintesParDefaut(), false, false, false, 0);
}

// Keeps the order of publication, which the check on the first label depends on.
std::vector<std::string> Labels(const ServiceVariablesTest& s) {
  std::vector<std::string> v;
  for (const auto& a : s.ajouts) v.push_back(a.label);
  return v;
}

// Compares whole labels, so a missing alias or branch suffix is not hidden by a partial match.
bool Contient(const std::vector<std::string>& v, const std::string& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

// ---- Labels
TEST(ZoneVariableLabels, AliasBranchesLayersAndNumbering) {
  ServiceVariablesTest service;
  ZonePlate p;
  t_arbre_zones& r = *p.zone;
  r.f_alias_utilisateur = "Top";
  r.f_reglages.f_VariableLeechHemming = "h";
  // The cut has to come before any use of branche_a(), since the branches exist only once the zone
  // is split. The seam is built from the uncut contour and handed over to the zone.
  zone_reconstruction::Couper_Zone(r, CoutureHorizontale(r, 0.5f), 0.01f, true);
  r.branche_a()->f_reglages.f_VariableFootOutline = "fo";
  t_arbre_zones* layer = r.CreateNewLayer(true).layer;
  layer->f_reglages.f_VariableHeadHemming = "lh";
  auto bloc = std::make_unique<T_BlocScriptDecoupe>();
  bloc->f_VariableRecouvrement = "sw";
  r.scriptDecoupe()->Ajouter(std::move(bloc));
  auto vars = std::make_unique<t_FormulaIntermediateVarList>();
  vars->ajouter(std::make_unique<t_FormulaIntermediateVar>());
  // The name does not appear in the label: the variable is published by its position, as
  // FormulaVar[1].
  vars->get_element(0)->f_InterVarName = "iv";
  r.SetFormulaIntermediateVarList(std::move(vars));

  // The given prefix receives the alias in parentheses, and branches and layers extend that path.
  // Numbering differs by kind: the first layer is Layer[0], while the first script block and the
  // first intermediate variable are numbered 1.
  zone_variables::FillVariableList(r, service.Collecte(), true, "SeamsLayout_ZoneA");
  const std::vector<std::string> labels = Labels(service);
  const std::string R = "SeamsLayout_ZoneA(Top)";
  EXPECT_TRUE(Contient(labels, R + S + "LeechHemming"));
  // Spells out the bytes of the separator. The other label checks use S on the expected side, so
  // this one ties it to the two UTF-8 bytes C2 A4.
  EXPECT_EQ(R + S + "LeechHemming", "SeamsLayout_ZoneA(Top) \xC2\xA4 LeechHemming");
  EXPECT_TRUE(Contient(labels, R + "_A" + S + "FootOutline"));
  EXPECT_TRUE(Contient(labels, R + "_Layer[0]" + S + "HeadHemming"));
  EXPECT_TRUE(Contient(labels, R + S + "CuttingScript[1]_SeamWidth"));
  EXPECT_TRUE(Contient(labels, R + S + "FormulaVar[1]"));
  // The intermediate variables come first.
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), R + S + "FormulaVar[1]");
}

TEST(ZoneVariableLabels, UVExpressionsOnlyOnTheRootButRenamedEverywhere) {
  ServiceVariablesTest service;
  ZonePlate p;
  t_arbre_zones& r = *p.zone;
  r.f_reglages.f_VariableUVParamsDiametreTubeEnroulement = "d";
  // With the third argument false the zone is not treated as the root, and its UV expression is
  // left out. The same call with true publishes exactly one entry.
  zone_variables::FillVariableList(r, service.Collecte(), false, "Z");
  EXPECT_TRUE(service.ajouts.empty());
  zone_variables::FillVariableList(r, service.Collecte(), true, "Z");
  ASSERT_EQ(service.ajouts.size(), 1u);
  EXPECT_EQ(service.ajouts[0].label, "Z" + S + "UVFurlingTubeDiameter");
  EXPECT_EQ(service.ajouts[0].unite, TU_MM);

  service.Definir("d", 0.2f);
  bool recalc = false;
  // The call returns true here although the value is not taken over: the diameter is still 0.05
  // and not the 0.2 held by the service. Only the next call, made as root, writes 0.2.
  EXPECT_TRUE(zone_variables::UpdateVariables(r, service.Resolution(), false, recalc, false));
  EXPECT_FLOAT_EQ(r.f_reglages.f_UVParamsDiametreTubeEnroulement, 0.05f);
  zone_variables::UpdateVariables(r, service.Resolution(), true, recalc, false);
  EXPECT_FLOAT_EQ(r.f_reglages.f_UVParamsDiametreTubeEnroulement, 0.2f);

  // Renaming takes no root argument, so the UV expression is rewritten whatever the zone's place
  // in the tree.
  zone_variables::RenameVariable(r, "d", "e");
  EXPECT_EQ(r.f_reglages.f_VariableUVParamsDiametreTubeEnroulement, "e");
}

TEST(ZoneVariableLabels, BlockValuesKindsAndUnits) {
  ServiceVariablesTest service;
  ZonePlate p;
  auto bloc = std::make_unique<T_BlocScriptDecoupe>();
  // This layout type makes the offset an angle in degrees. The end of the test changes the type of
  // the same block to show that the measure follows the layout and not the expression.
  bloc->f_typeDecoupe = T_TypeDecoupe(5);
  bloc->f_VariableDecallageScript = "o";
  bloc->f_VariableFlipPanels = "f";
  bloc->f_VariablePosRecou = "p";
  bloc->f_VariableLargeurPanneau = "w";
  // A flag is published as a signed number: not flipped gives -1. The update test below covers the
  // other direction, where a value rounding to 0 means flipped.
  bloc->f_flipPanels = false;
  bloc->f_traceRecous = true;
  bloc->f_recou2Cotes = false;
  // Drawn, on one side only and to the right is published as position 0, the same code the update
  // reads back from 0.4 or 0.5.
  bloc->f_recouADroite = true;
  p.zone->scriptDecoupe()->Ajouter(std::move(bloc));
  zone_variables::FillVariableList((*p.zone), service.Collecte(), true, "Z");
  const auto* o = service.Entree("Z" + S + "CuttingScript[1]_Offset");
  // The lookup gives null for an unknown label, so each entry is asserted before it is
  // dereferenced.
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->type, TM_ANGLE);
  EXPECT_EQ(o->unite, TU_DEGRE);
  const auto* f = service.Entree("Z" + S + "CuttingScript[1]_FlipPanels");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->valeur, -1);
  const auto* pr = service.Entree("Z" + S + "CuttingScript[1]_SeamLinePos");
  ASSERT_NE(pr, nullptr);
  EXPECT_EQ(pr->valeur, 0);
  const auto* w = service.Entree("Z" + S + "CuttingScript[1]_PanelWidth");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->largeUnite);
  EXPECT_EQ(w->unite, TU_M);

  // A radial layout offsets by a length.
  ServiceVariablesTest service2;
  // The block is changed in place and published into a fresh service, so the angle entry recorded
  // earlier cannot answer the lookup.
  p.zone->scriptDecoupe()->get_element(0)->f_typeDecoupe = TD_PatchRadialHD;
  zone_variables::FillVariableList((*p.zone), service2.Collecte(), true, "Z");
  EXPECT_EQ(service2.Entree("Z" + S + "CuttingScript[1]_Offset")->type, TM_LONGUEUR);
}

// ---- Updates
TEST(ZoneVariableUpdates, SeamLinePositionRoundsHalfToEven) {
  struct Cas {
    float valeur;
    bool droite, deuxCotes, trace;
  };
  // The rounded value selects the position: 0 right, 1 left, 2 both sides, 3 not drawn. The halves
  // show the rounding rule: 1.5 and 2.5 both become 2, and 0.5 becomes 0. Rounding halves up would
  // turn 2.5 into 3 and hide the seam lines.
  const Cas cas[] = {{1.5f, true, true, true}, {2.5f, true, true, true}, {0.4f, true, false, true},
                     {1.0f, false, false, true}, {3.0f, false, false, false}, {0.5f, true, false, true}};
  for (const Cas& c : cas) {
    ServiceVariablesTest service;
    ZonePlate p;
    auto bloc = std::make_unique<T_BlocScriptDecoupe>();
    bloc->f_VariablePosRecou = "pos";
    // The block starts as left, one-sided and drawn, so a result of right, both sides or undrawn
    // can only come from the update.
    bloc->f_recouADroite = false;
    bloc->f_recou2Cotes = false;
    bloc->f_traceRecous = true;
    // Taken before the move, because the unique_ptr is empty afterwards. The script list then owns
    // the block, and this pointer is good only as long as the zone keeps it.
    T_BlocScriptDecoupe* b = bloc.get();
    p.zone->scriptDecoupe()->Ajouter(std::move(bloc));
    service.Definir("pos", c.valeur);
    bool recalc = false;
    zone_variables::UpdateVariables((*p.zone), service.Resolution(), true, recalc, false);
    EXPECT_EQ(b->f_recouADroite, c.droite) << c.valeur;
    EXPECT_EQ(b->f_recou2Cotes, c.deuxCotes) << c.valeur;
    EXPECT_EQ(b->f_traceRecous, c.trace) << c.valeur;
  }
}

TEST(ZoneVariableUpdates, BlockIntegersAndFlip) {
  ServiceVariablesTest service;
  ZonePlate p;
  auto bloc = std::make_unique<T_BlocScriptDecoupe>();
  bloc->f_VariableNPanneau = "n";
  bloc->f_VariableFlipPanels = "f";
  bloc->f_VariableRecouvrement = "r";
  T_BlocScriptDecoupe* b = bloc.get();
  p.zone->scriptDecoupe()->Ajouter(std::move(bloc));
  // A tie again goes to the even neighbour: 4.5 gives 4 panels, where rounding up would give 5.
  service.Definir("n", 4.5f);
  service.Definir("f", -0.4f);
  // Unlike the panel count and the flip, the overlap is a length and is stored without rounding.
  service.Definir("r", 0.015f);
  bool recalc = false;
  zone_variables::UpdateVariables((*p.zone), service.Resolution(), true, recalc, false);
  EXPECT_EQ(b->f_nombrePanneauDansZone, 4);
  // -0.4 rounds to 0: flipped.
  EXPECT_TRUE(b->f_flipPanels);
  EXPECT_FLOAT_EQ(b->f_recouvrement, 0.015f);
}

TEST(ZoneVariableUpdates, NegativeControlValueRemovesTheSeamAfterAllWereEvaluated) {
  ServiceVariablesTest service;
  ZonePlate p;
  t_arbre_zones& z = *p.zone;
  // These seams are added to the zone's list without splitting it, so they are reached by index
  // and not through couture_fille().
  z.ajouter_couture(CoutureHorizontale(z, 0.3f));
  z.ajouter_couture(CoutureHorizontale(z, 0.5f));
  z.ajouter_couture(CoutureHorizontale(z, 0.7f));
  // Two neighbouring seams share one control. Removing the first shifts the second into its index,
  // so a loop that deletes while it advances would miss it; both have to go.
  z.get_couture(0)->f_DeleteIfVarNegativeVariable = "del";
  z.get_couture(1)->f_DeleteIfVarNegativeVariable = "del";
  // Remembered by address to show later that the third seam itself moves down to index 0, rather
  // than being rebuilt.
  t_couture* restante = z.get_couture(2);
  service.Definir("del", -1);
  bool recalc = false;
  zone_variables::UpdateVariables(z, service.Resolution(), true, recalc, false);
  ASSERT_EQ(z.NbCoutures(), 1);
  EXPECT_EQ(z.get_couture(0), restante);
  // The panel records follow the seam count: one remaining seam separates two panels.
  EXPECT_EQ(z.liste_infosPanneaux()->Count(), 2);
}

TEST(ZoneVariableUpdates, NegativeZoneSeamJoinsTheZoneAndSkipsTheBranches) {
  ServiceVariablesTest service;
  ZonePlate p;
  t_arbre_zones& z = *p.zone;
  zone_reconstruction::Couper_Zone(z, CoutureHorizontale(z, 0.5f), 0.01f, true);
  // Here the control sits on the seam that splits the zone, so removing it also takes away both
  // branches.
  z.couture_fille()->f_DeleteIfVarNegativeVariable = "del";
  z.branche_a()->f_reglages.f_VariableLeechOutline = "lo";
  // The sign is read from the raw value. Rounded half to even, -0.5 would become zero and the seam
  // would stay.
  service.Definir("del", -0.5f);
  service.Definir("lo", 0.3f);
  bool recalc = false;
  zone_variables::UpdateVariables(z, service.Resolution(), true, recalc, false);
  EXPECT_EQ(z.couture_fille(), nullptr);
  EXPECT_EQ(z.branche_a(), nullptr);
  // The branch no longer exists to be inspected, so the service's log of requested expressions is
  // used. The branch's expression must not be evaluated once the join has removed its owner.
  EXPECT_FALSE(Contient(service.resolutions, "lo"));
}

TEST(ZoneVariableUpdates, ValuesGoToTheZoneAndTheSplitBranches) {
  ServiceVariablesTest service;
  ZonePlate p;
  t_arbre_zones& z = *p.zone;
  zone_reconstruction::Couper_Zone(z, CoutureHorizontale(z, 0.5f), 0.01f, true);
  z.f_reglages.f_VariableLeechHemming = "h";
  z.f_reglages.f_VariableFootOutline = "o";
  // Set on a branch while the update is called on the parent, so the value arrives only if the
  // update descends through the split.
  z.branche_b()->f_reglages.f_VariableSlideMinDistanceFromReef = "s";
  service.Definir("h", 0.02f);
  service.Definir("o", 0.03f);
  service.Definir("s", 0.4f);
  bool recalc = false;
  EXPECT_TRUE(zone_variables::UpdateVariables(z, service.Resolution(), true, recalc, false));
  EXPECT_FLOAT_EQ(z.f_reglages.f_LeechHemming, 0.02f);
  // The expression and its value have different names here: f_VariableFootOutline feeds
  // f_FootEdgeDrawingSize.
  EXPECT_FLOAT_EQ(z.f_reglages.f_FootEdgeDrawingSize, 0.03f);
  EXPECT_FLOAT_EQ(z.branche_b()->f_reglages.f_SlideMinDistanceFromReef, 0.4f);
  // Only the intermediate variables: nothing else and no variable, false.
  z.f_reglages.f_VariableLeechHemming = "h";
  // Cleared while the service still defines "h" as 0.02, so an unwanted write would be visible.
  z.f_reglages.f_LeechHemming = 0;
  // The last argument limits the update to intermediate variables. This zone has none, so nothing
  // is resolved and the result is false.
  EXPECT_FALSE(zone_variables::UpdateVariables(z, service.Resolution(), true, recalc, true));
  EXPECT_FLOAT_EQ(z.f_reglages.f_LeechHemming, 0);
}

TEST(ZoneVariableProperties, SameTextDoesNotInvalidateAnotherInvalidatesTheTreeBelow) {
  ZonePlate p;
  t_arbre_zones& z = *p.zone;
  zone_reconstruction::Couper_Zone(z, CoutureHorizontale(z, 0.5f), 0.01f, true);
  zone_reglages::SetVariableLeechHemming(z, "a");
  // Raised by hand, and only after the first assignment, since setting a new text clears it. It
  // sits on a branch while the setter is called on the parent, which shows that invalidation
  // reaches down the tree.
  z.branche_a()->f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_ok = true;
  zone_reglages::SetVariableLeechHemming(z, "a");
  EXPECT_TRUE(z.branche_a()->f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_ok);
  zone_reglages::SetVariableLeechHemming(z, "b");
  EXPECT_EQ(zone_reglages::VariableLeechHemming(z), "b");
  EXPECT_FALSE(z.branche_a()->f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_ok);
}

TEST(ZoneVariableRename, ZoneBlockBranchAndIntermediateTexts) {
  ServiceVariablesTest service;
  // In this mode the service puts angle brackets around each text it is asked to rename. Even
  // texts that do not mention "a" then change, which proves that each field was passed to it.
  service.renommageMarque = true;
  ZonePlate p;
  t_arbre_zones& z = *p.zone;
  zone_reconstruction::Couper_Zone(z, CoutureHorizontale(z, 0.5f), 0.01f, true);
  z.f_reglages.f_VariableHeadHemming = "x";
  z.branche_b()->f_reglages.f_VariableUVParamsCoeffMargeFoot = "y";
  auto bloc = std::make_unique<T_BlocScriptDecoupe>();
  bloc->f_VariableQtyDecoupe = "q";
  z.scriptDecoupe()->Ajouter(std::move(bloc));
  auto vars = std::make_unique<t_FormulaIntermediateVarList>();
  vars->ajouter(std::make_unique<t_FormulaIntermediateVar>());
  vars->get_element(0)->f_InterVarFormula = "=[a]";
  z.SetFormulaIntermediateVarList(std::move(vars));
  zone_variables::RenameVariable(z, "a", "b");
  EXPECT_EQ(z.f_reglages.f_VariableHeadHemming, "<x>");
  EXPECT_EQ(z.branche_b()->f_reglages.f_VariableUVParamsCoeffMargeFoot, "<y>");
  EXPECT_EQ(z.scriptDecoupe()->get_element(0)->f_VariableQtyDecoupe, "<q>");
  // The whole formula is handed over as one text, so the brackets enclose the equals sign as well.
  EXPECT_EQ(z.FormulaIntermediateVarList()->get_element(0)->f_InterVarFormula, "<=[a]>");
}

// ---- Intermediate variables
std::vector<uint8_t> EcrireVar(const t_FormulaIntermediateVar& v, const char* stamp) {
  TMemoryStream s;
  v.EcrireSurStream(s, t_chaine8(stamp), rtSingle);
  return s.Bytes();
}

TEST(IntermediateVariables, RecordGates) {
  t_FormulaIntermediateVar v;
  v.f_InterVarName = "n";
  v.f_InterVarFormula = "=1";
  v.f_InterVarComment = "c";
  v.f_InterVarValueText = "t";
  v.f_InterVarVisible = false;
  v.f_InterVarType = TM_ANGLE;
  struct Cas {
    const char* stamp;
    const char* commentaire;
    const char* texte;
    bool visible;
  };
  // Each row adds at most one field: the comment from the second stamp, the value text from the
  // fourth, the visibility from the last. Stamps are ordered as day, month and year, so the last
  // row is the newest although its text sorts first.
  const Cas cas[] = {{"20032025", "", "", true},
                     {"21032025", "c", "", true},
                     {"27082025", "c", "", true},
                     {"28082025", "c", "t", true},
                     {"04122025", "c", "t", false}};
  for (const Cas& c : cas) {
    TMemoryStream s;
    s.SetBytes(EcrireVar(v, c.stamp));
    t_FormulaIntermediateVar lue;
    // The target starts with the opposite of the defaults. A field absent from an older record
    // must be reset, to an empty text or to visible, and not keep what the object held before.
    lue.f_InterVarComment = "old";
    lue.f_InterVarVisible = false;
    lue.LoadFromStream(s, t_chaine8(c.stamp), rtSingle);
    // Nothing may be left over: in a list, a reader that stopped early would start the next record
    // at the wrong byte.
    EXPECT_EQ(s.Remaining(), 0) << c.stamp;
    EXPECT_EQ(lue.f_InterVarName, "n");
    EXPECT_EQ(lue.f_InterVarType, TM_ANGLE);
    EXPECT_EQ(lue.f_InterVarComment, c.commentaire) << c.stamp;
    EXPECT_EQ(lue.f_InterVarValueText, c.texte) << c.stamp;
    EXPECT_EQ(lue.f_InterVarVisible, c.visible) << c.stamp;
  }
}

TEST(IntermediateVariables, ExactBytesAndUnknownTypeWord) {
  t_FormulaIntermediateVar v;
  v.f_InterVarName = "ab";
  v.f_InterVarValue = 1.0f;
  v.f_InterVarType = TM_MASS;
  v.f_InterVarUseLargeUnit = false;
  const std::vector<uint8_t> octets = EcrireVar(v, "19032025");
  // Name (8-byte count), real, 256-byte type block, flag, formula (8-byte count).
  ASSERT_EQ(octets.size(), 8u + 2 + 4 + 256 + 1 + 8);
  // Offsets follow from the sizes: the name fills 0 to 9, the real 10 to 13, the type block 14 to
  // 269, the flag is at 270 and the formula count takes 271 to 278, 279 bytes in all. The count is
  // stored low byte first.
  EXPECT_EQ(octets[0], 2);
  EXPECT_EQ(octets[8], 'a');
  EXPECT_EQ(octets[14], 4);  // "MASS"
  EXPECT_EQ(std::string(octets.begin() + 15, octets.begin() + 19), "MASS");
  EXPECT_EQ(octets[270], 0);

  std::vector<uint8_t> inconnu = octets;
  // Byte 14 is the length of the type word. Shortening it to 3 leaves the final S of MASS in the
  // block, where it is ignored, and the fields behind keep their offsets.
  inconnu[14] = 3;
  inconnu[15] = 'F';
  inconnu[16] = 'O';
  inconnu[17] = 'O';
  TMemoryStream s;
  s.SetBytes(std::move(inconnu));
  t_FormulaIntermediateVar lue;
  lue.LoadFromStream(s, t_chaine8("19032025"), rtSingle);
  // An unknown word is no read error; the record loads with an undefined type.
  EXPECT_EQ(lue.f_InterVarType, TM_UNDEFINED);
}

TEST(IntermediateVariables, ListCountBeyondTheStreamFailsBeforeReading) {
  TMemoryStream s;
  // The stream holds a count and nothing else, so a million records cannot follow. The read has to
  // fail on that count.
  WriteIntegerToStream(s, 1000000);
  s.SetPosition(0);
  t_FormulaIntermediateVarList l;
  // An element present beforehand shows that the list is emptied even when loading throws.
  l.ajouter(std::make_unique<t_FormulaIntermediateVar>());
  EXPECT_THROW(l.LoadFromStream(s, t_chaine8("01015000"), rtSingle), EReadError);
  EXPECT_EQ(l.Count(), 0);
}

TEST(IntermediateVariables, UpdateWritesTheValueBackIntoTheTableEntryOfItsName) {
  struct Cas {
    t_TypeMesure type;
    bool large;
    float valeur;
    std::string texteAttendu;
  };
  // The unit decides the scale and the decimals of the text: 1.23456 in the large unit gives three
  // decimals, 1.235, while 0.0125 becomes 12.5 millimetres, written 12.50. A text variable takes
  // the text of its source instead of a formatted number.
  const Cas cas[] = {{TM_LONGUEUR, true, 1.23456f, "1.235"},
                     {TM_LONGUEUR, false, 0.0125f, "12.50"},
                     {TM_TEXT, true, 0, "hello"}};
  for (const Cas& c : cas) {
    ServiceVariablesTest service;
    service.Definir("src", c.valeur, "hello");
    // The entry is matched although its case differs from "res" and it carries a suffix after the
    // bar. Defined second, it has index 1, which the checks below read.
    service.Definir("Res|1", 0, "");
    t_FormulaIntermediateVar v;
    v.f_InterVarName = "res";
    v.f_InterVarFormula = "src";
    v.f_InterVarType = c.type;
    v.f_InterVarUseLargeUnit = c.large;
    bool recalc = false;
    EXPECT_TRUE(v.UpdateVariables(service.Resolution(), recalc));
    EXPECT_FLOAT_EQ(v.f_InterVarValue, c.valeur);
    EXPECT_FLOAT_EQ(service.valeurs.GET_valeur(1), c.valeur);
    EXPECT_EQ(service.textesValeurs[1], c.texteAttendu);
  }
}

TEST(IntermediateVariables, ListEvaluatesEveryVariable) {
  ServiceVariablesTest service;
  service.Definir("a", 1);
  t_FormulaIntermediateVarList l;
  // The unresolved formula stands in the middle to show that the list carries on past it. One
  // resolved variable is enough for true; the second list, with only the missing one, returns
  // false.
  for (const char* f : {"a", "missing", "a"}) {
    auto v = std::make_unique<t_FormulaIntermediateVar>();
    v->f_InterVarFormula = f;
    l.ajouter(std::move(v));
  }
  bool recalc = false;
  EXPECT_TRUE(l.UpdateVariables(service.Resolution(), recalc));
  EXPECT_EQ(service.resolutions, (std::vector<std::string>{"a", "missing", "a"}));
  EXPECT_FLOAT_EQ(l.get_element(2)->f_InterVarValue, 1);
  // An index past the end gives null instead of throwing.
  EXPECT_EQ(l.get_element(3), nullptr);
  t_FormulaIntermediateVarList seul;
  seul.ajouter(std::make_unique<t_FormulaIntermediateVar>());
  seul.get_element(0)->f_InterVarFormula = "missing";
  EXPECT_FALSE(seul.UpdateVariables(service.Resolution(), recalc));
}

TEST(IntermediateVariables, NameAndFormulaPublishedWithTheirVisibility) {
  ServiceVariablesTest service;
  t_FormulaIntermediateVar v;
  v.f_InterVarName = "n";
  v.f_InterVarFormula = "=[x]";
  v.f_InterVarVisible = false;
  v.f_InterVarType = TM_LONGUEUR;
  v.f_InterVarUseLargeUnit = false;
  // One variable yields two entries, the name first and then the formula. The hidden flag affects
  // only the name entry; the formula entry stays visible.
  v.FillVariableList(service.Collecte(), "L");
  ASSERT_EQ(service.ajouts.size(), 2u);
  EXPECT_EQ(service.ajouts[0].texte, "n");
  EXPECT_FALSE(service.ajouts[0].visible);
  EXPECT_EQ(service.ajouts[0].unite, TU_MM);
  EXPECT_EQ(service.ajouts[1].texte, "=[x]");
  EXPECT_TRUE(service.ajouts[1].visible);
}

}  // namespace zones_variables_test
