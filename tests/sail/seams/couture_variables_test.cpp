// The seam's parametric values through a recording service: what it publishes (labels,
// kinds, units, values), what evaluation writes back, the context variables and renaming.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"
#include "variables_service_fake.h"

namespace couture_variables_test {

using seam_variables_fake::Ajout;
using seam_variables_fake::ServiceVariablesTest;

// Surface settings shared by the fixture sails of these tests, with 3 patches and 11 points in
// both directions. The context tests measure lines sampled on this grid and compare them within
// 1e-3, so a coarser grid here may call for wider tolerances there.
testsupport::OptionsSurfaceTest GrilleVariables() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

// The flat fixture sail (foot 5 m from the tack (0, 0) to the clew (-5, 0), leech straight
// up to (-5, 12)) and the root zone of its cutting plan; corner k starts edge k.
struct ZoneVariables {
  // Member order matters: the plan is built on the raw pointer sail.voile.get(), and members are
  // destroyed in reverse order, so the plan goes before the sail it points to. zone is a borrowed
  // pointer into the plan's tree and is valid only as long as plan is.
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  ZoneVariables() : sail(testsupport::FlatSailDesign(), {}, GrilleVariables()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
    // indices_coins() holds positions in the outline, not points. The points found there are
    // copied, in the same order, into a new polygon whose ownership passes to the contour. The
    // contour is invalidated last, once the new corners are in place.
    auto coins = std::make_unique<t_polygone_3d>();
    for (int32_t i : C().indices_coins()->Items()) coins->ajouter(C().polygone()->get_element(i));
    C().Set_coins(std::move(coins));
    C().invaliderContourZone();
  }
  t_contour_zone& C() { return *zone->contour(); }
  // Lays a seam along the line through A and B. Both points are projected on the zone's reference
  // plane, the line is cut with the projected outline, and the seam is built from that crossing.
  // Its ends therefore lie on the outline and not at A and B. The seam receives the raw zone
  // pointer, so tests declare the fixture before the seam, which makes the seam go first.
  std::unique_ptr<t_couture> Couture(const t_vect3& A, const t_vect3& B, int32_t type = cubik) {
    const t_vect2 a = C().Projeter_Point3d_Sur_PlanRef(A), b = C().Projeter_Point3d_Sur_PlanRef(B);
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(*C().Get_polygone_projete(), a, {b[0] - a[0], b[1] - a[1]}, res);
    return std::make_unique<t_couture>(zone, res, 0.0f, type, DispoContraintesParDefaut(), false, false, false, 0);
  }
  // Across the sail at height y, from the leech to the luff: 2 m long at y = 8.
  std::unique_ptr<t_couture> Horizontale(float y, int32_t type = cubik) {
    // The start x = -5.5 is half a metre outside the leech at x = -5. The luff runs from (0, 0) to
    // (-4.5, 12), so at y = 8 it stands at x = -4.5 * 8 / 12 = -3, and the seam spans -5 to -3,
    // hence the 2 m.
    return Couture({-5.5f, y, 0}, {-1, y, 0}, type);
  }
};

// A 2 m seam across the sail; most entries do not look at its geometry.
std::unique_ptr<t_couture> CoutureSeule(ZoneVariables& z) { return z.Horizontale(8); }

// Keeps the order of publication, so comparing the result with a list checks the order of the
// entries as well as their presence. An entry without a label shows up as an empty string.
std::vector<std::string> Labels(const ServiceVariablesTest& s) {
  std::vector<std::string> l;
  for (const Ajout& a : s.ajouts) l.push_back(a.label);
  return l;
}

// Views the seam as its t_valeursCouture part without copying. Tests copy the result to take a
// snapshot before evaluation and compare it with == afterwards. The curve's control points are
// compared separately where a test needs them.
const t_valeursCouture& Valeurs(const t_couture& c) { return c; }

// ---- Labels

TEST(CoutureVariablesLabels, ASeamWithoutTextsPublishesNothing) {
  ZoneVariables z;
  ServiceVariablesTest s;
  auto c = CoutureSeule(z);
  auto table = s.Collecte();
  // An entry is published only when its text is set, and a new seam has none. The names are
  // checked as well, because publishing can also add a variable to the service's list, as the
  // hand-made seam below shows.
  couture_ops::FillVariableList(*c, table, "S1");
  EXPECT_TRUE(s.ajouts.empty());
  EXPECT_EQ(s.noms.Count(), 0);
}

// The script flag removes the label and the creation of variables, but not the entries themselves.
// Two texts are set, so two entries must come out, both with an empty label in spite of the "S1"
// prefix, and neither "Overlap" nor "Count" may be added to the names.
TEST(CoutureVariablesLabels, ASeamLaidByAScriptPublishesWithEmptyLabelsAndAddsNoVariable) {
  ZoneVariables z;
  ServiceVariablesTest s;
  auto c = CoutureSeule(z);
  c->f_CreeFromScript = true;
  c->f_VariableRecouvrement = "Overlap";
  c->f_VariableNbPenons = "Count";
  auto table = s.Collecte();
  couture_ops::FillVariableList(*c, table, "S1");
  ASSERT_EQ(s.ajouts.size(), 2u);
  for (const Ajout& a : s.ajouts) EXPECT_EQ(a.label, "");
  EXPECT_EQ(s.noms.Count(), 0);
}

TEST(CoutureVariablesLabels, AHandMadeSeamPublishesItsWidthUnderItsLabel) {
  ZoneVariables z;
  ServiceVariablesTest s;
  auto c = CoutureSeule(z);
  c->f_recouvrement = 0.012f;
  // The text has a name and a part after the bar. The published entry keeps the whole text
  // "Overlap|1", while the variable added to the list is named "Overlap" alone and is recorded as
  // used by "S1_Width", the prefix joined to the entry's own suffix.
  c->f_VariableRecouvrement = "Overlap|1";
  auto table = s.Collecte();
  couture_ops::FillVariableList(*c, table, "S1");
  ASSERT_EQ(s.ajouts.size(), 1u);
  const Ajout& a = s.ajouts[0];
  EXPECT_EQ(a.texte, "Overlap|1");
  EXPECT_EQ(a.label, "S1_Width");
  EXPECT_EQ(a.type, TM_LONGUEUR);
  EXPECT_EQ(a.unite, TU_MM);
  // The value goes out as it is stored: 0.012 stays 0.012 although the unit beside it is TU_MM.
  // Nothing is multiplied by 1000 on the way.
  EXPECT_FLOAT_EQ(a.valeur, 0.012f);
  EXPECT_FALSE(a.largeUnite);
  EXPECT_TRUE(a.visible);
  EXPECT_EQ(a.texteDefaut, "");
  ASSERT_EQ(s.noms.Count(), 1);
  EXPECT_EQ(s.noms[0], "Overlap");
  EXPECT_EQ(s.usedBy[0], "S1_Width");
}

// ---- The entry table

// Every text of a seam set, with printed-text properties, so that the kind alone decides
// what is published.
void ToutesLesVariables(t_couture& c) {
  // Without these properties the text "d" below would be neither published nor evaluated, and the
  // expected lists would each lose an entry.
  c.f_printedTextProperties = std::make_unique<t_printedTextProperties>();
  // The letters run in the order in which renaming visits the texts, so a recorded list that reads
  // a, b, c is in order at a glance. Evaluation differs by asking for "k" first. A new text needs
  // its place in this sequence and in the expected lists of the tests. Mass and control-point
  // texts are not set here; tests that want them add them.
  c.f_VariableRecouvrement = "a";
  c.f_dispoContraintes.VariablePosP1 = "b";
  c.f_dispoContraintes.VariablePosP2 = "c";
  c.f_VariablePrintedTextCustom = "d";
  c.f_CutAwayABVariable = "e";
  c.f_CutAwayBCVariable = "f";
  c.f_CutAwayADVariable = "g";
  c.f_CutAwayDCVariable = "h";
  c.f_InternalPatchQuantityVariable = "i";
  c.f_VariableNbOeilletsRis = "j";
  c.f_DeleteIfVarNegativeVariable = "k";
  c.f_DiametreLatteVariable = "l";
  c.f_LongueurLatteVariable = "m";
  c.f_OffsetCoinModifContourStartVariable = "n";
  c.f_OffsetCoinModifContourEndVariable = "o";
  c.f_VariableLatteCalibreeFournisseur = "p";
  c.f_VariableOffsetOeilletRisVert = "q";
  c.f_VariableOffsetOeilletExtremitesRisLat = "r";
  c.f_VariableOffsetOeilletExtremitesRisVert = "s";
  c.f_VariableOffsetOeilletExtremitesRis2Lat = "t";
  c.f_VariableOffsetOeilletExtremitesRis2Vert = "u";
  c.f_VariablePosElem = "v";
  c.f_VariableWidthElem = "w";
  c.f_VariableHeightElem = "x";
  c.f_VariableNbPenons = "y";
  c.f_VariableDistPremierPenon = "z";
  c.f_VariableEspacementPenons = "aa";
  c.f_VariableBattenOrSlideCarHeight = "ab";
}

TEST(CoutureVariablesEntrees, EveryKindPublishesItsEntriesInTableOrder) {
  ZoneVariables z;
  struct Cas {
    t_TypeCouture type;
    std::vector<std::string> labels;
  };
  // The entries that open the list for all the kinds tried here. Both end positions appear because
  // the default constraints leave both ends in a mode that binds a field; with a mode that binds
  // none, the position entry would be missing.
  const std::vector<std::string> debut = {"R_Width",     "R_PosBluePt",       "R_PosRedPt",        "R_PrintedText",
                                          "R_CutAwayAB", "R_CutAwayBC",       "R_CutAwayAD",       "R_CutAwayDC",
                                          "R_InternalPatchQty", "R_ReefEyeletsNb", "R_Delete", "R_BattenDiameter"};
  // The five eyelet offsets stay together between the batten entries and the window or telltale
  // entries, whatever the kind in the table below.
  const std::vector<std::string> oeillets = {"R_ReefEyeletsOffset", "R_ReefFirstEyeletLatOffset",
                                             "R_ReefFirstEyeletVertOffset", "R_ReefLastEyeletLatOffset",
                                             "R_ReefLastEyeletVertOffset"};
  auto concat = [](std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> r;
    for (auto& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
  };
  // The kind decides what is inserted around the common parts. A batten adds its length and two
  // outline offsets, a full batten the offsets without the length, a window its position, width
  // and height. A stripe publishes the texts "z" and "aa" too, but as its start position and
  // length instead of the telltale position and spacing.
  const std::vector<Cas> cas = {
      {H_Null, concat({debut, {"R_BattenManufacturer"}, oeillets,
                       {"R_TelltaleNb", "R_TelltaleFirstPos", "R_TelltaleSpace", "R_CarHeight"}})},
      {H_Batten, concat({debut,
                         {"R_BattenLength", "R_BattenOutlineCornerOffsetStart", "R_BattenOutlineCornerOffsetEnd",
                          "R_BattenManufacturer"},
                         oeillets, {"R_TelltaleNb", "R_TelltaleFirstPos", "R_TelltaleSpace", "R_CarHeight"}})},
      {H_FullBatten, concat({debut,
                             {"R_BattenOutlineCornerOffsetStart", "R_BattenOutlineCornerOffsetEnd",
                              "R_BattenManufacturer"},
                             oeillets, {"R_TelltaleNb", "R_TelltaleFirstPos", "R_TelltaleSpace", "R_CarHeight"}})},
      {H_Fenetre, concat({debut, {"R_BattenManufacturer"}, oeillets,
                          {"R_WindowOrLogoPosition", "R_WindowOrLogoWidth", "R_WindowOrLogoHeight", "R_TelltaleNb",
                           "R_TelltaleFirstPos", "R_TelltaleSpace", "R_CarHeight"}})},
      {H_BandeVisu, concat({debut, {"R_BattenManufacturer"}, oeillets,
                            {"R_TelltaleNb", "R_ShapeStripeStartPos", "R_ShapeStripeLength", "R_CarHeight"}})},
  };
  // Each kind gets its own service and seam, because the entries pile up in the service and would
  // otherwise run from one case into the next.
  for (const Cas& k : cas) {
    ServiceVariablesTest s;
    auto c = CoutureSeule(z);
    c->f_TypeCouture = k.type;
    ToutesLesVariables(*c);
    auto table = s.Collecte();
    couture_ops::FillVariableList(*c, table, "R");
    EXPECT_EQ(Labels(s), k.labels) << int(k.type);
  }
}

TEST(CoutureVariablesEntrees, KindsUnitsAndValuesOfTheFixedEntries) {
  ZoneVariables z;
  ServiceVariablesTest s;
  auto c = CoutureSeule(z);
  ToutesLesVariables(*c);
  c->f_TypeCouture = H_Batten;
  c->f_CutAwayBC = 0.25f;
  c->f_InternalPatchQuantity = 3;
  c->f_NbOeilletsRis = 4;
  // The seam stores a radius and the entry shows a diameter, so 0.015 here must be published as
  // 0.03 under R_BattenDiameter.
  c->f_rayonLatte = 0.015f;
  c->f_OffsetCoinModifContour = {0.02f, 0.03f};
  c->f_LatteCalibreeFournisseur = "Acme";
  c->f_OffsetOeilletExtremitesRis2Lat = 0.04f;
  c->f_NbPenons = 5;
  c->f_BattenOrSlideCarHeight = 0.05f;
  auto table = s.Collecte();
  couture_ops::FillVariableList(*c, table, "R");
  struct Attendu {
    const char* label;
    t_TypeMesure type;
    t_Unite unite;
    float valeur;
    const char* defaut;
  };
  // A text entry has no number to show: the manufacturer goes out with the value 0 and its stored
  // name as the default text. R_Delete is the other entry with a default text, "1.0" beside a
  // value of 1, and the test sets neither of them.
  for (const Attendu& e : {Attendu{"R_CutAwayBC", TM_LONGUEUR, TU_MM, 0.25f, ""},
                           Attendu{"R_InternalPatchQty", TM_SANSUNITE, TU_NOUNIT, 3, ""},
                           Attendu{"R_ReefEyeletsNb", TM_SANSUNITE, TU_NOUNIT, 4, ""},
                           Attendu{"R_Delete", TM_SANSUNITE, TU_NOUNIT, 1.0f, "1.0"},
                           Attendu{"R_BattenDiameter", TM_LONGUEUR, TU_MM, 0.03f, ""},
                           Attendu{"R_BattenOutlineCornerOffsetStart", TM_LONGUEUR, TU_MM, 0.02f, ""},
                           Attendu{"R_BattenOutlineCornerOffsetEnd", TM_LONGUEUR, TU_MM, 0.03f, ""},
                           Attendu{"R_BattenManufacturer", TM_TEXT, TU_NOUNIT, 0, "Acme"},
                           Attendu{"R_ReefLastEyeletLatOffset", TM_LONGUEUR, TU_MM, 0.04f, ""},
                           Attendu{"R_TelltaleNb", TM_SANSUNITE, TU_NOUNIT, 5, ""},
                           Attendu{"R_CarHeight", TM_LONGUEUR, TU_MM, 0.05f, ""}}) {
    const Ajout* a = s.Entree(e.label);
    // Stops the test before the pointer is used when the label was not published; the label is
    // added to the message because the loop goes through many entries.
    ASSERT_NE(a, nullptr) << e.label;
    EXPECT_EQ(a->type, e.type) << e.label;
    EXPECT_EQ(a->unite, e.unite) << e.label;
    EXPECT_FLOAT_EQ(a->valeur, e.valeur) << e.label;
    EXPECT_EQ(a->texteDefaut, e.defaut) << e.label;
    EXPECT_FALSE(a->largeUnite) << e.label;
    EXPECT_TRUE(a->visible) << e.label;
  }
}

TEST(CoutureVariablesEntrees, ThePrintedTextIsATextWithItsCustomTextAsDefaultAndComesBackIntoIt) {
  ZoneVariables z;
  ServiceVariablesTest s;
  auto c = CoutureSeule(z);
  c->f_printedTextProperties = std::make_unique<t_printedTextProperties>();
  c->f_printedTextProperties->f_PrintedTextCustom = "Old text";
  c->f_VariablePrintedTextCustom = "Caption";
  auto table = s.Collecte();
  couture_ops::FillVariableList(*c, table, "R");
  const Ajout* a = s.Entree("R_PrintedText");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->type, TM_TEXT);
  EXPECT_EQ(a->unite, TU_NOUNIT);
  EXPECT_EQ(a->texteDefaut, "Old text");
  EXPECT_EQ(a->valeur, 0);

  // For a text entry the third argument is what counts. The variable's number 0 is ignored and
  // "New text" replaces "Old text".
  s.Definir("Caption", 0, "New text");
  bool recalc = false;
  couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
  EXPECT_EQ(c->f_printedTextProperties->f_PrintedTextCustom, "New text");

  // Without the printed-text properties the text is neither published nor read.
  c->f_printedTextProperties.reset();
  // A second service starts with an empty record of entries and resolutions, so what the first
  // half published and asked for cannot be mistaken for the work of this half.
  ServiceVariablesTest s2;
  auto table2 = s2.Collecte();
  couture_ops::FillVariableList(*c, table2, "R");
  EXPECT_EQ(s2.Entree("R_PrintedText"), nullptr);
  // The variable is defined and would resolve. Its absence from the recorded resolutions then
  // proves that the text was not asked for, and not merely that nothing was found.
  s2.Definir("Caption", 0, "Other");
  couture_ops::UpdateVariables(*c, s2.Resolution(), recalc);
  for (const std::string& t : s2.resolutions) EXPECT_NE(t, "Caption");
}

TEST(CoutureVariablesEntrees, ABattenLengthIsInMetresForType0AndAPercentageOtherwiseOnlyForBattens) {
  ZoneVariables z;
  struct Cas {
    t_TypeCouture type;
    int8_t typeLongueur;
    bool publie;
    t_TypeMesure mesure;
    t_Unite unite;
    bool large;
  };
  // Type 0 is a length in metres with the large unit, and the types 1 and 3 are percentages
  // without it. In the last two rows the entry must be missing, so their measure, unit and size
  // flag are not looked at.
  for (const Cas& k : {Cas{H_Batten, 0, true, TM_LONGUEUR, TU_M, true},
                       Cas{H_Batten, 1, true, TM_SANSUNITE, TU_PERCENT, false},
                       Cas{H_Batten, 3, true, TM_SANSUNITE, TU_PERCENT, false},
                       Cas{H_FullBatten, 0, false, TM_LONGUEUR, TU_M, true},
                       Cas{H_Null, 0, false, TM_LONGUEUR, TU_M, true}}) {
    ServiceVariablesTest s;
    auto c = CoutureSeule(z);
    c->f_TypeCouture = k.type;
    c->f_TypeParamLongueurElem = k.typeLongueur;
    c->f_ParamLongueurElem = 1.75f;
    c->f_LongueurLatteVariable = "BL";
    auto table = s.Collecte();
    couture_ops::FillVariableList(*c, table, "R");
    const Ajout* a = s.Entree("R_BattenLength");
    ASSERT_EQ(a != nullptr, k.publie) << int(k.type) << " " << int(k.typeLongueur);
    // "BL" resolves in all the cases. A full batten or plain seam that keeps 1.75 instead of
    // taking 2.5 has therefore not read the text, which shows that evaluation applies the same
    // condition on the kind as publication.
    s.Definir("BL", 2.5f);
    bool recalc = false;
    couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
    EXPECT_FLOAT_EQ(c->f_ParamLongueurElem, k.publie ? 2.5f : 1.75f);
    // Unpublished entries leave here, after the evaluation check and before the pointer is used.
    if (!a) continue;
    EXPECT_EQ(a->type, k.mesure);
    EXPECT_EQ(a->unite, k.unite);
    EXPECT_EQ(a->largeUnite, k.large);
    EXPECT_FLOAT_EQ(a->valeur, 1.75f);
  }
}

TEST(CoutureVariablesEntrees, RatioFlagsChooseBetweenPercentAndLength) {
  ZoneVariables z;
  struct Cas {
    t_TypeCouture type;
    bool ratio;
    const char* label;
    t_TypeMesure mesure;
    t_Unite unite;
    bool large;
  };
  // As lengths, the stripe entries are in metres with the large unit, while the window and
  // telltale entries are in millimetres without it. As ratios, all of them are percentages. One
  // property can thus be shown in different units depending on the kind of seam.
  for (const Cas& k : {Cas{H_Fenetre, true, "R_WindowOrLogoPosition", TM_SANSUNITE, TU_PERCENT, false},
                       Cas{H_Fenetre, false, "R_WindowOrLogoPosition", TM_LONGUEUR, TU_MM, false},
                       Cas{H_BandeVisu, true, "R_ShapeStripeStartPos", TM_SANSUNITE, TU_PERCENT, false},
                       Cas{H_BandeVisu, false, "R_ShapeStripeStartPos", TM_LONGUEUR, TU_M, true},
                       Cas{H_Penon, true, "R_TelltaleFirstPos", TM_SANSUNITE, TU_PERCENT, false},
                       Cas{H_Penon, false, "R_TelltaleFirstPos", TM_LONGUEUR, TU_MM, false},
                       Cas{H_BandeVisu, true, "R_ShapeStripeLength", TM_SANSUNITE, TU_PERCENT, false},
                       Cas{H_BandeVisu, false, "R_ShapeStripeLength", TM_LONGUEUR, TU_M, true},
                       Cas{H_Penon, true, "R_TelltaleSpace", TM_SANSUNITE, TU_PERCENT, false},
                       Cas{H_Penon, false, "R_TelltaleSpace", TM_LONGUEUR, TU_MM, false}}) {
    ServiceVariablesTest s;
    auto c = CoutureSeule(z);
    c->f_TypeCouture = k.type;
    // The choice is stored in several properties: two flags, and a length type where 1 stands for
    // a percentage and 0 for a length. They are set together so that one ratio value per row is
    // enough, whichever of them the entry reads.
    c->f_DistPremierPenonIsRatio = k.ratio;
    c->f_espacementPenonsIsRatio = k.ratio;
    c->f_TypeParamLongueurElem = k.ratio ? 1 : 0;
    // Four different values tell which field an entry was read from. A stripe length that showed
    // 0.375 would come from the telltale spacing and not from the length parameter, 0.5.
    c->f_PositionFenetre = 0.125f;
    c->f_DistPremierPenon = 0.25f;
    c->f_espacementPenons = 0.375f;
    c->f_ParamLongueurElem = 0.5f;
    c->f_VariablePosElem = "P";
    c->f_VariableDistPremierPenon = "D";
    c->f_VariableEspacementPenons = "E";
    auto table = s.Collecte();
    couture_ops::FillVariableList(*c, table, "R");
    const Ajout* a = s.Entree(k.label);
    ASSERT_NE(a, nullptr) << k.label << " " << k.ratio;
    EXPECT_EQ(a->type, k.mesure) << k.label << " " << k.ratio;
    EXPECT_EQ(a->unite, k.unite) << k.label << " " << k.ratio;
    EXPECT_EQ(a->largeUnite, k.large) << k.label << " " << k.ratio;
    const std::string label = k.label;
    // The stripe's start and the telltale's first position fall through to the same 0.25, since
    // both are read from f_DistPremierPenon.
    const float attendu = label == "R_WindowOrLogoPosition" ? 0.125f
                          : label == "R_ShapeStripeLength"  ? 0.5f
                          : label == "R_TelltaleSpace"      ? 0.375f
                                                            : 0.25f;
    EXPECT_FLOAT_EQ(a->valeur, attendu) << k.label;
  }
}

TEST(CoutureVariablesEntrees, MassesArePublishedAndReadOnlyWithMassSettings) {
  ZoneVariables z;
  ServiceVariablesTest s;
  auto c = CoutureSeule(z);
  // The settings are removed explicitly to test a seam without them; a null pointer must simply
  // publish no mass.
  c->f_additionalMassSettings.reset();
  auto table = s.Collecte();
  couture_ops::FillVariableList(*c, table, "R");
  EXPECT_TRUE(s.ajouts.empty());

  c->f_additionalMassSettings = std::make_unique<t_additionalMassSettings>();
  c->f_additionalMassSettings->f_StartExtMassKG = 0.5f;
  c->f_additionalMassSettings->f_EndExtMassKG = 0.25f;
  c->f_additionalMassSettings->f_LinearMassKGpM = 0.125f;
  c->f_additionalMassSettings->f_VariableStartExtMass = "M1";
  c->f_additionalMassSettings->f_VariableEndExtMass = "M2";
  c->f_additionalMassSettings->f_VariableLinearMass = "M3";
  c->f_VariableBattenOrSlideCarHeight = "Car";
  // The same table is filled a second time. The first fill left no entry, so the four labels
  // expected next all come from this call, with the masses ahead of the car height.
  couture_ops::FillVariableList(*c, table, "R");
  ASSERT_EQ(Labels(s), (std::vector<std::string>{"R_SeamStartExtMass", "R_SeamEndExtMass", "R_SeamLinearMass",
                                                 "R_CarHeight"}));
  const float masses[] = {0.5f, 0.25f, 0.125f};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(s.ajouts[size_t(k)].type, TM_MASS);
    EXPECT_EQ(s.ajouts[size_t(k)].unite, TU_MASS_KG);
    EXPECT_FLOAT_EQ(s.ajouts[size_t(k)].valeur, masses[k]);
  }
  // "M2" is left undefined on purpose. The end mass must keep its 0.25 while its two neighbours
  // take 1 and 3, so a missing variable does not stop the ones after it.
  s.Definir("M1", 1);
  s.Definir("M3", 3);
  bool recalc = false;
  couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
  EXPECT_FLOAT_EQ(c->f_additionalMassSettings->f_StartExtMassKG, 1);
  EXPECT_FLOAT_EQ(c->f_additionalMassSettings->f_EndExtMassKG, 0.25f);
  EXPECT_FLOAT_EQ(c->f_additionalMassSettings->f_LinearMassKGpM, 3);
}

// ---- End positions

TEST(CoutureVariablesPositions, EachModeBindsItsFieldOrNone) {
  ZoneVariables z;
  // The order of these names matters: the value is used as an index into valeurs[] below, where
  // place 0 is a filler for the modes that bind no field.
  enum Champ { aucun, angleAutre, ratio, distance };
  struct Cas {
    uint8_t mode;
    bool angleTenu;
    Champ champ;
    t_TypeMesure mesure;
    t_Unite unite;
    bool large;
  };
  // Mode 0 is the only one here where the held angle counts: with it the entry is an angle in
  // radians, without it a ratio. Mode 24 stays a ratio even with the angle held, and 2 stays a
  // distance. 24 and 25 stand on both sides of a limit, since 25 binds nothing, like 3, 4 and the
  // far value 200.
  const std::vector<Cas> cas = {
      {0, true, angleAutre, TM_ANGLE, TU_RADIAN, false},     {0, false, ratio, TM_SANSUNITE, TU_PERCENT, false},
      {5, false, ratio, TM_SANSUNITE, TU_PERCENT, false},    {24, true, ratio, TM_SANSUNITE, TU_PERCENT, false},
      {1, false, distance, TM_LONGUEUR, TU_M, true},         {2, true, distance, TM_LONGUEUR, TU_M, true},
      {3, false, aucun, TM_SANSUNITE, TU_NOUNIT, false},     {4, false, aucun, TM_SANSUNITE, TU_NOUNIT, false},
      {25, false, aucun, TM_SANSUNITE, TU_NOUNIT, false},    {200, true, aucun, TM_SANSUNITE, TU_NOUNIT, false},
  };
  for (const bool P1 : {true, false}) {
    for (const Cas& k : cas) {
      ServiceVariablesTest s;
      auto c = CoutureSeule(z);
      // A reference into the seam, so the settings made below reach it, and what evaluation writes
      // is seen through the same name at the end.
      t_dispoContraintes& d = c->f_dispoContraintes;
      (P1 ? d.modeP1 : d.modeP2) = k.mode;
      // The angle held at the other end decides in mode 0.
      (P1 ? d.AngleCstP2 : d.AngleCstP1) = k.angleTenu;
      // Six different values, so that the published number identifies its field.
      d.AngleP1 = 0.1f, d.AngleP2 = 0.2f, d.ratioP1 = 0.3f, d.ratioP2 = 0.4f;
      d.longDevToP1 = 0.5f, d.longDevToP2 = 0.6f;
      (P1 ? d.VariablePosP1 : d.VariablePosP2) = "Pos";
      auto table = s.Collecte();
      couture_ops::FillVariableList(*c, table, "R");
      const std::string trace = std::string(P1 ? "P1" : "P2") + " mode " + std::to_string(k.mode);
      // Indexed by Champ. The angle is that of the other end: for P1 in mode 0 with the angle held
      // at P2, the entry R_PosBluePt must show AngleP2, 0.2, and not AngleP1, 0.1. The ratio and
      // the distance belong to the end itself.
      const float valeurs[] = {0, P1 ? 0.2f : 0.1f, P1 ? 0.3f : 0.4f, P1 ? 0.5f : 0.6f};
      if (k.champ == aucun) {
        EXPECT_TRUE(s.ajouts.empty()) << trace;
      } else {
        ASSERT_EQ(s.ajouts.size(), 1u) << trace;
        const Ajout& a = s.ajouts[0];
        EXPECT_EQ(a.label, P1 ? "R_PosBluePt" : "R_PosRedPt") << trace;
        EXPECT_EQ(a.type, k.mesure) << trace;
        EXPECT_EQ(a.unite, k.unite) << trace;
        EXPECT_EQ(a.largeUnite, k.large) << trace;
        EXPECT_FLOAT_EQ(a.valeur, valeurs[k.champ]) << trace;
      }
      // Evaluation writes the same field and no other.
      const t_dispoContraintes avant = d;
      // 0.9 differs from the six values set above, so a write to any of those fields changes it
      // visibly.
      s.Definir("Pos", 0.9f);
      bool recalc = false;
      couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
      // The expected result is the snapshot with one field replaced, or none for aucun. Comparing
      // the whole structure then catches a write to the wrong end as well as a missing one.
      t_dispoContraintes attendu = avant;
      if (k.champ == angleAutre) (P1 ? attendu.AngleP2 : attendu.AngleP1) = 0.9f;
      if (k.champ == ratio) (P1 ? attendu.ratioP1 : attendu.ratioP2) = 0.9f;
      if (k.champ == distance) (P1 ? attendu.longDevToP1 : attendu.longDevToP2) = 0.9f;
      EXPECT_EQ(d, attendu) << trace;
    }
  }
}

// ---- Evaluation

TEST(CoutureVariablesEvaluation, CountsRoundHalfToEven) {
  ZoneVariables z;
  struct Cas {
    float valeur;
    int16_t attendu;
  };
  // A tie goes to the even neighbour: 2.5 gives 2 where rounding away from zero would give 3, and
  // 3.5 gives 4. -0.5 is a tie too and gives 0. 2.4 and 7 check the ordinary cases.
  for (const Cas& k : {Cas{2.5f, 2}, Cas{3.5f, 4}, Cas{2.4f, 2}, Cas{-0.5f, 0}, Cas{7.0f, 7}}) {
    ServiceVariablesTest s;
    auto c = CoutureSeule(z);
    // One variable feeds three counts, which checks the same rounding for all of them in a single
    // evaluation.
    c->f_VariableNbPenons = "N";
    c->f_VariableNbOeilletsRis = "N";
    c->f_InternalPatchQuantityVariable = "N";
    s.Definir("N", k.valeur);
    bool recalc = false;
    couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
    EXPECT_EQ(c->f_NbPenons, k.attendu) << k.valeur;
    EXPECT_EQ(c->f_NbOeilletsRis, k.attendu) << k.valeur;
    EXPECT_EQ(c->f_InternalPatchQuantity, k.attendu) << k.valeur;
  }
}

TEST(CoutureVariablesEvaluation, ACountNoIntegerHoldsLeavesTheCount) {
  ZoneVariables z;
  // Not a number, infinity, and a finite value too large for the count. 1e9 would still fit a
  // 32-bit integer, so the range that is accepted is narrower than that. In all three cases the
  // text resolves but the old count, 3, stays.
  for (const float v : {std::nanf(""), INFINITY, 1e9f}) {
    ServiceVariablesTest s;
    auto c = CoutureSeule(z);
    c->f_NbPenons = 3;
    c->f_VariableNbPenons = "N";
    s.Definir("N", v);
    bool recalc = false;
    couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
    EXPECT_EQ(c->f_NbPenons, 3) << v;
  }
}

// Evaluation halves the value and publication doubles it again: 0.03 is stored as a radius of
// 0.015 and comes back as 0.03. Both directions must change together, or the value would drift
// each time it is published and evaluated.
TEST(CoutureVariablesEvaluation, ABattenDiameterSetsHalfAsTheRadiusAndIsPublishedWhole) {
  ZoneVariables z;
  ServiceVariablesTest s;
  auto c = CoutureSeule(z);
  c->f_DiametreLatteVariable = "Dia";
  s.Definir("Dia", 0.03f);
  bool recalc = false;
  couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
  EXPECT_FLOAT_EQ(c->f_rayonLatte, 0.015f);
  auto table = s.Collecte();
  couture_ops::FillVariableList(*c, table, "R");
  ASSERT_EQ(s.ajouts.size(), 1u);
  EXPECT_EQ(s.ajouts[0].label, "R_BattenDiameter");
  EXPECT_FLOAT_EQ(s.ajouts[0].valeur, 0.03f);
}

TEST(CoutureVariablesEvaluation, AStripesSpacingTextSetsItsLengthParameterOtherKindsTheSpacing) {
  ZoneVariables z;
  // The two fields start at 1 and 2, so the checks see both where 0.75 went and that the other
  // field was left alone. For a stripe the spacing text goes to f_ParamLongueurElem; for the three
  // other kinds it goes to f_espacementPenons. The first position has the same target for all
  // four.
  for (const t_TypeCouture type : {H_BandeVisu, H_Penon, H_KosmetikSeam, H_Null}) {
    ServiceVariablesTest s;
    auto c = CoutureSeule(z);
    c->f_TypeCouture = type;
    c->f_ParamLongueurElem = 1;
    c->f_espacementPenons = 2;
    c->f_VariableEspacementPenons = "Sp";
    c->f_VariableDistPremierPenon = "First";
    s.Definir("Sp", 0.75f);
    s.Definir("First", 0.5f);
    bool recalc = false;
    couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
    EXPECT_FLOAT_EQ(c->f_ParamLongueurElem, type == H_BandeVisu ? 0.75f : 1) << int(type);
    EXPECT_FLOAT_EQ(c->f_espacementPenons, type == H_BandeVisu ? 2 : 0.75f) << int(type);
    EXPECT_FLOAT_EQ(c->f_DistPremierPenon, 0.5f) << int(type);
  }
}

TEST(CoutureVariablesEvaluation, ExplicitEyeletsTakeTheEyeletCountAndOffsetsOutOfTheVariables) {
  ZoneVariables z;
  ServiceVariablesTest s;
  auto c = CoutureSeule(z);
  c->f_TypeCouture = H_Ris;
  c->f_NbOeilletsRis = 4;
  c->f_OffsetOeilletRisVert = 0.01f;
  c->f_OffsetOeilletExtremitesRis2Vert = 0.02f;
  c->f_VariableNbOeilletsRis = "N";
  c->f_VariableOffsetOeilletRisVert = "O";
  c->f_VariableOffsetOeilletExtremitesRis2Vert = "O";
  // Comes before the list is used on the next line. A single entry is enough to make the eyelets
  // explicit.
  c->CheckListeReefEyeletProp(true);
  c->f_listeReefEyeletProp->ajouter(std::make_unique<t_reefEyeletProp>());
  auto table = s.Collecte();
  couture_ops::FillVariableList(*c, table, "R");
  EXPECT_TRUE(s.ajouts.empty());
  // Both names resolve, so the count of 4 and the two offsets can only stay because their texts
  // are skipped. The empty record of resolutions further down confirms that the service was not
  // even asked.
  s.Definir("N", 9);
  s.Definir("O", 0.5f);
  bool recalc = false;
  couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
  EXPECT_EQ(c->f_NbOeilletsRis, 4);
  EXPECT_FLOAT_EQ(c->f_OffsetOeilletRisVert, 0.01f);
  EXPECT_FLOAT_EQ(c->f_OffsetOeilletExtremitesRis2Vert, 0.02f);
  EXPECT_TRUE(s.resolutions.empty());

  // An empty list counts as none.
  c->f_listeReefEyeletProp->vider();
  // With the list emptied, but still there, the same texts take effect: the count becomes 9 and
  // the offset 0.5. The condition is thus the number of entries in the list and not its existence.
  couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
  EXPECT_EQ(c->f_NbOeilletsRis, 9);
  EXPECT_FLOAT_EQ(c->f_OffsetOeilletExtremitesRis2Vert, 0.5f);
}

TEST(CoutureVariablesEvaluation, TextsReachTheirProperties) {
  ZoneVariables z;
  ServiceVariablesTest s;
  auto c = CoutureSeule(z);
  c->f_TypeCouture = H_Batten;
  c->f_VariableRecouvrement = "W";
  c->f_CutAwayABVariable = "CA";
  c->f_CutAwayDCVariable = "CD";
  c->f_OffsetCoinModifContourStartVariable = "OS";
  c->f_OffsetCoinModifContourEndVariable = "OE";
  c->f_VariableLatteCalibreeFournisseur = "Maker";
  c->f_VariableOffsetOeilletExtremitesRisLat = "EL";
  c->f_VariableBattenOrSlideCarHeight = "Car";
  c->f_VariablePosElem = "Win";  // not a window: left alone
  c->f_PositionFenetre = 0.125f;
  s.Definir("W", 0.02f);
  s.Definir("CA", 1.5f);
  s.Definir("CD", 2.5f);
  s.Definir("OS", 0.01f);
  s.Definir("OE", 0.03f);
  // A text variable: the number 0 plays no part and "Acme" is what reaches the property.
  s.Definir("Maker", 0, "Acme");
  s.Definir("EL", 0.07f);
  s.Definir("Car", 0.04f);
  s.Definir("Win", 9);
  bool recalc = false;
  couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
  EXPECT_FLOAT_EQ(c->f_recouvrement, 0.02f);
  EXPECT_FLOAT_EQ(c->f_CutAwayAB, 1.5f);
  EXPECT_FLOAT_EQ(c->f_CutAwayDC, 2.5f);
  EXPECT_FLOAT_EQ(c->f_OffsetCoinModifContour[0], 0.01f);
  EXPECT_FLOAT_EQ(c->f_OffsetCoinModifContour[1], 0.03f);
  EXPECT_EQ(c->f_LatteCalibreeFournisseur, "Acme");
  EXPECT_FLOAT_EQ(c->f_OffsetOeilletExtremitesRisLat, 0.07f);
  EXPECT_FLOAT_EQ(c->f_BattenOrSlideCarHeight, 0.04f);
  EXPECT_FLOAT_EQ(c->f_PositionFenetre, 0.125f);

  // The same texts are evaluated again under another kind. "Win" now feeds both the position and
  // the width. The outline offsets are set to zero first, because their texts are still set and
  // still resolve: a write would bring back 0.01.
  c->f_TypeCouture = H_Fenetre;
  c->f_VariableWidthElem = "Win";
  c->f_OffsetCoinModifContour = {0, 0};
  couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
  EXPECT_FLOAT_EQ(c->f_PositionFenetre, 9);
  EXPECT_FLOAT_EQ(c->f_LargeurFenetre, 9);
  EXPECT_FLOAT_EQ(c->f_OffsetCoinModifContour[0], 0);  // battens only
}

TEST(CoutureVariablesEvaluation, ATextThatDoesNotResolveLeavesItsProperty) {
  ZoneVariables z;
  ServiceVariablesTest s;
  auto c = CoutureSeule(z);
  c->f_recouvrement = 0.01f;
  c->f_VariableRecouvrement = "Missing";
  c->f_LatteCalibreeFournisseur = "Acme";
  c->f_VariableLatteCalibreeFournisseur = "Missing";
  // Puts one unrelated variable in the table, so the search fails among existing names and not in
  // an empty list.
  s.Definir("Other", 5);
  bool recalc = false;
  couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
  EXPECT_FLOAT_EQ(c->f_recouvrement, 0.01f);
  EXPECT_EQ(c->f_LatteCalibreeFournisseur, "Acme");
  // The same missing name is recorded twice, once for the width and once for the manufacturer:
  // each text is asked for on its own, and a failure does not end the evaluation.
  EXPECT_EQ(s.resolutions, (std::vector<std::string>{"Missing", "Missing"}));
}

TEST(CoutureVariablesEvaluation, TextsAreAskedForInStepOrder) {
  ZoneVariables z;
  ServiceVariablesTest s;
  auto c = CoutureSeule(z);
  c->f_TypeCouture = H_Batten;
  ToutesLesVariables(*c);
  c->f_additionalMassSettings = std::make_unique<t_additionalMassSettings>();
  // The start and end mass texts stay empty. They leave no trace in the expected list, where "lm"
  // is the only mass, since an empty text is not sent to the service.
  c->f_additionalMassSettings->f_VariableLinearMass = "lm";
  bool recalc = false;
  couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
  // Delete first; no window texts for a batten; the mass before the car height.
  EXPECT_EQ(s.resolutions, (std::vector<std::string>{"k", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "l",
                                                     "m", "n", "o", "p", "q", "r", "s", "t", "u", "y", "z", "aa",
                                                     "lm", "ab"}));
}

// ---- Deletion

TEST(CoutureVariablesSuppression, ANegativeDeleteValueStopsAfterIt) {
  ZoneVariables z;
  ServiceVariablesTest s;
  auto c = CoutureSeule(z);
  ToutesLesVariables(*c);
  c->f_recouvrement = 0.01f;
  // These names all resolve to 0.7, so an evaluation that went on after the delete value would
  // change the width, the counts and the other fields, and the comparison below would fail.
  for (const char* nom : {"a", "b", "c", "e", "i", "j", "l", "y", "z", "aa", "ab"}) s.Definir(nom, 0.7f);
  // Must stay the last definition: variables are appended, and the second half of the test changes
  // this value in place through the last index, Count() - 1.
  s.Definir("k", -1);
  // Taken after the texts and the width are set, then changed in one field. The delete value
  // itself is stored, -1, and everything else in the values must be as before.
  t_valeursCouture attendu = Valeurs(*c);
  attendu.f_DeleteIfVarNegative = -1;
  bool recalc = false;
  couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
  EXPECT_EQ(c->f_DeleteIfVarNegative, -1);
  EXPECT_TRUE(Valeurs(*c) == attendu);
  EXPECT_EQ(s.resolutions, std::vector<std::string>{"k"});

  // Zero is not negative: the others follow.
  s.valeurs.SET_valeur(s.variables.Count() - 1, 0);
  couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
  EXPECT_FLOAT_EQ(c->f_recouvrement, 0.7f);
}

// ---- Control-point variables

TEST(CoutureVariablesPointsControle, OnlyInteriorIdsArePublishedAndEvaluated) {
  ZoneVariables z;
  ServiceVariablesTest s;
  auto c = CoutureSeule(z);  // cubic curve: global ids 0 to 6, 3 its depth point
  ASSERT_EQ(c->f_courbe->GetNbPtsControlGlobal(), 7);
  c->f_ListeVariablePointControle = std::make_unique<t_ListeVariablePointControle>();
  // Ids on both sides of the ends 0 and 6, the ends themselves, and two interior points. Only 3
  // and 5 may take part. The id is written into the texts, so the record of resolutions shows
  // which point asked.
  for (const int32_t id : {-1, 0, 3, 5, 6, 7}) {
    auto v = std::make_unique<t_VariablePointControle>();
    v->f_PointId = id;
    v->f_VariablePos = "X" + std::to_string(id);
    v->f_VariableCreux = "Y" + std::to_string(id);
    c->f_ListeVariablePointControle->ajouter(std::move(v));
  }
  int32_t id3 = -1, id5 = -1;
  // Variables use global ids while the curve's getters and setters use ids of their own, so the id
  // must be converted before a point is read or moved.
  c->f_courbe->ConvertIdPointDeControle_idGlobal_To_idCourbe(3, id3, false);
  c->f_courbe->ConvertIdPointDeControle_idGlobal_To_idCourbe(5, id5, false);
  c->f_courbe->set_point_controle_adim(id3, {0.45f, 0.05f});
  // Both points are read after point 3 was moved, so the expected values hold even if that move
  // has an effect on point 5.
  const t_vect2 p3 = c->f_courbe->get_point_controle_adim(id3);
  const t_vect2 p5 = c->f_courbe->get_point_controle_adim(id5);
  ASSERT_NEAR(p3[0], 0.45f, 1e-6);
  ASSERT_NEAR(p3[1], 0.05f, 1e-6);

  auto table = s.Collecte();
  couture_ops::FillVariableList(*c, table, "R");
  ASSERT_EQ(Labels(s), (std::vector<std::string>{"R_CtrlPt3Pos", "R_CtrlPt3Val", "R_CtrlPt5Pos", "R_CtrlPt5Val"}));
  for (const Ajout& a : s.ajouts) {
    EXPECT_EQ(a.type, TM_SANSUNITE);
    EXPECT_EQ(a.unite, TU_PERCENT);
  }
  // The position entry shows the first dimensionless coordinate of the point and the value entry
  // the second, as the curve returns them. The labels carry the global id, 3 or 5, and not the
  // curve's own.
  EXPECT_FLOAT_EQ(s.ajouts[0].valeur, p3[0]);
  EXPECT_FLOAT_EQ(s.ajouts[1].valeur, p3[1]);
  EXPECT_FLOAT_EQ(s.ajouts[2].valeur, p5[0]);
  EXPECT_FLOAT_EQ(s.ajouts[3].valeur, p5[1]);

  // The ends' texts resolve too, but are not read; x of the depth point comes back alone.
  for (const char* nom : {"X-1", "Y-1", "X0", "Y0", "X6", "Y6", "X7", "Y7"}) s.Definir(nom, 0.4f);
  // Only the x of point 3 can be found. "Y3", "X5" and "Y5" are asked for but do not resolve, so
  // the y of point 3 must keep its 0.05 although both coordinates belong to one point.
  s.Definir("X3", 0.3f);
  const t_vect2 debut = c->f_courbe->get_point_controle(0), fin = c->f_courbe->get_point_controle(2);
  bool recalc = false;
  couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
  // The ends and the ids outside the curve are missing here although their names were defined
  // above, so they are filtered out before the service is asked.
  EXPECT_EQ(s.resolutions, (std::vector<std::string>{"X3", "Y3", "X5", "Y5"}));
  t_vect2 q3 = c->f_courbe->get_point_controle_adim(id3);
  EXPECT_NEAR(q3[0], 0.3f, 1e-6);
  EXPECT_NEAR(q3[1], p3[1], 1e-6);
  EXPECT_EQ(c->f_courbe->get_point_controle(0), debut);
  EXPECT_EQ(c->f_courbe->get_point_controle(2), fin);

  // Then y alone.
  s.Definir("Y3", 0.02f);
  // Makes "X3" unknown again by renaming its place in the table. The value is changed first,
  // because the index is looked up by name and the next line removes that name. The x must then
  // stay at 0.3 from the previous evaluation; 0.7 would mean that the old place was still read.
  s.valeurs.SET_valeur(s.variables.IndexOf("X3"), 0.7f);
  s.variables.SetStrings(s.variables.IndexOf("X3"), "unused");
  couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
  q3 = c->f_courbe->get_point_controle_adim(id3);
  EXPECT_NEAR(q3[0], 0.3f, 1e-6);
  EXPECT_NEAR(q3[1], 0.02f, 1e-6);
}

// With three global ids, 0 and 2 are the ends and 1 is the only interior point. Its position text
// is left empty, so just the value entry is published, not a pair.
TEST(CoutureVariablesPointsControle, AParabolicCurveHasOnlyItsMiddlePoint) {
  ZoneVariables z;
  ServiceVariablesTest s;
  auto c = z.Horizontale(8, parabolik);
  c->f_ListeVariablePointControle = std::make_unique<t_ListeVariablePointControle>();
  for (const int32_t id : {0, 1, 2}) {
    auto v = std::make_unique<t_VariablePointControle>();
    v->f_PointId = id;
    v->f_VariableCreux = "Y";
    c->f_ListeVariablePointControle->ajouter(std::move(v));
  }
  auto table = s.Collecte();
  couture_ops::FillVariableList(*c, table, "R");
  EXPECT_EQ(Labels(s), std::vector<std::string>{"R_CtrlPt1Val"});
}

// ---- Context variables

struct TableContexte {
  // Three parallel lists: the same index gives a variable's name, number and text, so they must
  // grow together, as Ajouter sees to.
  TStringList noms;
  t_liste_reels valeurs;
  TStringList textes;
  // -99 and "old" are markers that no calculation here produces. A variable that still holds them
  // was not touched.
  void Ajouter(const std::string& nom) {
    noms.Add(nom);
    valeurs.Ajouter(-99);
    textes.Add("old");
  }
  // The name must have been added before, since the index found is used without a check. The same
  // holds for Texte.
  float Valeur(const std::string& nom) const { return valeurs.GET_valeur(noms.IndexOf(nom)); }
  const std::string& Texte(const std::string& nom) const { return textes[noms.IndexOf(nom)]; }
};

TEST(CoutureVariablesContexte, AStraightTwoMetreSeamAcrossTheLeech) {
  ZoneVariables z;
  auto c = z.Horizontale(8);
  const t_polygone_3d& poly = c->polygone3d();
  ASSERT_GE(poly.Count(), 2);
  // Which end lies on the leech (x = -5) decides which is the blue point.
  const bool P1SurChute = std::fabs(poly.get_element(0)[0] + 5) < 1e-3;
  TableContexte t;
  // "Other" stands between known names to check that an unknown one is skipped without shifting
  // the results of those after it.
  for (const char* nom : {"CurveLength", "Other", "CurveChordLength", "ElementLength", "BluePtEdgeDevLength",
                          "RedPtEdgeDevLength", "CurveAngleVsOutlineAtBluePt", "CurveAngleVsOutlineAtRedPt"})
    t.Ajouter(nom);
  couture_ops::CalculateSeamPropVariables(*c, &t.noms, &t.valeurs, &t.textes);
  // Tolerance 1e-3 m: the line is sampled on the surface grid.
  EXPECT_NEAR(t.Valeur("CurveLength"), 2, 1e-3);
  EXPECT_NEAR(t.Valeur("CurveChordLength"), 2, 1e-3);
  // For an ordinary seam the element is the whole line, so the three lengths agree; the stripe
  // test below is where the element length differs.
  EXPECT_NEAR(t.Valeur("ElementLength"), 2, 1e-3);
  EXPECT_EQ(t.Valeur("Other"), -99);
  EXPECT_EQ(t.Texte("Other"), "old");
  // Setting a number also clears the text beside it, so "old" becomes empty for the variables that
  // are calculated and stays for "Other".
  EXPECT_EQ(t.Texte("CurveLength"), "");
  EXPECT_EQ(t.Texte("CurveAngleVsOutlineAtRedPt"), "");
  // The leech end is 8 m up its edge from the clew; the luff end a third of the luff down
  // from the head (-4.5, 12).
  const double luff = std::hypot(4.5, 12.0);
  // Distances are measured along the edge from the corner that starts it. The luff is hypot(4.5,
  // 12), about 12.816 m long, and 8 m of height is 4 of 12 down from the head, which gives about
  // 4.272 m.
  const double depuisCoinChute = 8, depuisCoinGuindant = luff * (12 - 8) / 12;
  EXPECT_NEAR(t.Valeur("BluePtEdgeDevLength"), P1SurChute ? depuisCoinChute : depuisCoinGuindant, 1e-3);
  EXPECT_NEAR(t.Valeur("RedPtEdgeDevLength"), P1SurChute ? depuisCoinGuindant : depuisCoinChute, 1e-3);
  // Square to the straight leech (tolerance 1e-3 rad).
  const float angleChute = t.Valeur(P1SurChute ? "CurveAngleVsOutlineAtBluePt" : "CurveAngleVsOutlineAtRedPt");
  // Compared without its sign, because the test accepts either end on the leech and checks only
  // that the seam is square to it.
  EXPECT_NEAR(std::fabs(angleChute), std::numbers::pi / 2, 1e-3);
}

TEST(CoutureVariablesContexte, AStripeMeasuresItsTwoPieces) {
  ZoneVariables z;
  auto c = z.Horizontale(8);
  c->SetTypeCouture(H_BandeVisu);
  // The first piece is 0.5 and the calculated length 0.75, so the element measures 1.25. The line
  // itself is still 2 m long, so a result of 2 would mean that the stripe was treated as an
  // ordinary seam.
  c->f_NbPenons = 1;
  c->f_DistPremierPenon = 0.5f;
  c->f_LongueurElemCalculee = 0.75f;
  TableContexte t;
  t.Ajouter("ElementLength");
  couture_ops::CalculateSeamPropVariables(*c, &t.noms, &t.valeurs, &t.textes);
  EXPECT_NEAR(t.Valeur("ElementLength"), 0.5 + 0.75, 1e-3);
}

TEST(CoutureVariablesContexte, OnlyTheListsNamesAreSetAndEvaluationFillsThemFirst) {
  ZoneVariables z;
  ServiceVariablesTest s;
  auto c = z.Horizontale(8);
  s.Definir("Luff", 12);
  // Placed second, at index 1, with a wrong number and a text, so that both are seen to be
  // replaced: -1 by the measured 2 and "old" by an empty text.
  s.Definir("curvelength", -1, "old");  // names compare without case
  c->f_VariableRecouvrement = "curvelength";
  bool recalc = false;
  couture_ops::UpdateVariables(*c, s.Resolution(), recalc);
  EXPECT_NEAR(s.valeurs.GET_valeur(1), 2, 1e-3);
  EXPECT_EQ(s.textesValeurs[1], "");
  // "Luff" is no name the calculation knows, so its 12 stays, as does "x", the text it got when
  // defined without one.
  EXPECT_EQ(s.valeurs.GET_valeur(0), 12);
  EXPECT_EQ(s.textesValeurs[0], "x");
  // The width took the length measured just before.
  EXPECT_NEAR(c->f_recouvrement, 2, 1e-3);

  // Missing or short lists set nothing.
  TableContexte t;
  t.Ajouter("CurveLength");
  // Leaves one name and one text but no value. The lists no longer match, so nothing may be
  // written, neither a new value nor the text.
  t.valeurs.vider();
  couture_ops::CalculateSeamPropVariables(*c, &t.noms, &t.valeurs, &t.textes);
  EXPECT_EQ(t.valeurs.Count(), 0);
  EXPECT_EQ(t.textes[0], "old");
  // A null name list, then null values and texts. There is nothing to compare afterwards: the
  // calls must simply return without using the pointers.
  couture_ops::CalculateSeamPropVariables(*c, nullptr, &t.valeurs, &t.textes);
  couture_ops::CalculateSeamPropVariables(*c, &t.noms, nullptr, nullptr);
}

// ---- Renaming

TEST(CoutureVariablesRenommage, EveryTextGoesThroughTheServiceInOrderAndTakesItsResult) {
  ZoneVariables z;
  ServiceVariablesTest s;
  // Makes the service hand back each text between angle brackets. A text that was sent but whose
  // result was not stored would still read "a" and not "<a>".
  s.renommageMarque = true;
  auto c = CoutureSeule(z);
  ToutesLesVariables(*c);
  c->f_additionalMassSettings = std::make_unique<t_additionalMassSettings>();
  c->f_additionalMassSettings->f_VariableStartExtMass = "m1";
  c->f_additionalMassSettings->f_VariableEndExtMass = "m2";
  c->f_additionalMassSettings->f_VariableLinearMass = "m3";
  c->f_ListeVariablePointControle = std::make_unique<t_ListeVariablePointControle>();
  auto v = std::make_unique<t_VariablePointControle>();
  v->f_PointId = 99;  // renamed whatever its id
  v->f_VariablePos = "cx";
  v->f_VariableCreux = "cy";
  c->f_ListeVariablePointControle->ajouter(std::move(v));
  couture_ops::RenameVariable(*c, "Luff", "Luff2");
  std::vector<std::string> textes;
  for (const auto& r : s.renommages) {
    textes.push_back(r.texte);
    EXPECT_EQ(r.ancien, "Luff");
    EXPECT_EQ(r.nouveau, "Luff2");
  }
  // Renaming ignores the kind of seam: the batten length "m" and the window texts "v", "w" and "x"
  // are all present, though no single kind publishes them together. "k" keeps its place here,
  // whereas evaluation takes it first. The masses follow the seam's own texts and the control
  // points come last.
  EXPECT_EQ(textes, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l",
                                              "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x",
                                              "y", "z", "aa", "ab", "m1", "m2", "m3", "cx", "cy"}));
  EXPECT_EQ(c->f_VariableRecouvrement, "<a>");
  EXPECT_EQ(c->f_dispoContraintes.VariablePosP2, "<c>");
  EXPECT_EQ(c->f_VariableBattenOrSlideCarHeight, "<ab>");
  EXPECT_EQ(c->f_additionalMassSettings->f_VariableLinearMass, "<m3>");
  EXPECT_EQ(c->f_ListeVariablePointControle->get_element(0)->f_VariableCreux, "<cy>");
}

TEST(CoutureVariablesRenommage, APlainReferenceFollowsTheNewName) {
  ZoneVariables z;
  ServiceVariablesTest s;
  auto c = CoutureSeule(z);
  // Only the name in front of the bar is replaced: "Luff|1" becomes "Luff2|1". "Leech" checks that
  // a text that refers to another variable is left as it is.
  c->f_VariableRecouvrement = "Luff|1";
  c->f_VariableNbPenons = "Leech";
  c->f_additionalMassSettings = std::make_unique<t_additionalMassSettings>();
  c->f_additionalMassSettings->f_VariableEndExtMass = "Luff";
  couture_ops::RenameVariable(*c, "Luff", "Luff2");
  EXPECT_EQ(c->f_VariableRecouvrement, "Luff2|1");
  EXPECT_EQ(c->f_VariableNbPenons, "Leech");
  EXPECT_EQ(c->f_additionalMassSettings->f_VariableEndExtMass, "Luff2");
}

// ---- Bad input

TEST(CoutureVariablesEntreesInvalides, NothingResolvesNothingChanges) {
  ZoneVariables z;
  auto c = CoutureSeule(z);
  ToutesLesVariables(*c);
  c->f_TypeCouture = H_Batten;
  c->f_ListeVariablePointControle = std::make_unique<t_ListeVariablePointControle>();
  // With seven global ids, 0 and 6 are the two ends, and -5 and 1000 lie outside the curve. None
  // is an interior point, so "cp" must not be read even when it resolves.
  for (const int32_t id : {-5, 0, 6, 1000}) {
    auto v = std::make_unique<t_VariablePointControle>();
    v->f_PointId = id;
    v->f_VariablePos = "cp";
    v->f_VariableCreux = "cp";
    c->f_ListeVariablePointControle->ajouter(std::move(v));
  }
  // Taken after the texts are set, since they are part of what is compared. The control points are
  // saved separately below, each global id being converted to the curve's own id before it is
  // read.
  const t_valeursCouture avant = Valeurs(*c);
  std::vector<t_vect2> points;
  for (int32_t id = 0; id < c->f_courbe->GetNbPtsControlGlobal(); ++id) {
    int32_t idCourbe = -1;
    c->f_courbe->ConvertIdPointDeControle_idGlobal_To_idCourbe(id, idCourbe, false);
    points.push_back(c->f_courbe->get_point_controle(idCourbe));
  }
  bool recalc = false;
  {
    // An empty table, and the built-in service that finds nothing.
    ServiceVariablesTest s;
    EXPECT_NO_THROW(couture_ops::UpdateVariables(*c, s.Resolution(), recalc));
    EXPECT_NO_THROW(couture_ops::UpdateVariables(*c, t_VariableTableResolve{}, recalc));
  }
  // Runs once more outside the block, when the fake service created there has been destroyed, so
  // evaluation must also get by without it.
  EXPECT_NO_THROW(couture_ops::UpdateVariables(*c, t_VariableTableResolve{}, recalc));
  {
    // Unknown names only, and ids outside the curve whose names do resolve.
    ServiceVariablesTest s;
    s.Definir("Unknown", 1);
    // Unlike in the calls above, this name can now be found, so control points that stay put are
    // proof that their ids were rejected.
    s.Definir("cp", 0.4f);
    EXPECT_NO_THROW(couture_ops::UpdateVariables(*c, s.Resolution(), recalc));
    for (const std::string& t : s.resolutions) EXPECT_NE(t, "cp") << "only interior control points are read";
  }
  EXPECT_TRUE(Valeurs(*c) == avant);
  for (int32_t id = 0; id < c->f_courbe->GetNbPtsControlGlobal(); ++id) {
    int32_t idCourbe = -1;
    c->f_courbe->ConvertIdPointDeControle_idGlobal_To_idCourbe(id, idCourbe, false);
    EXPECT_EQ(c->f_courbe->get_point_controle(idCourbe), points[size_t(id)]) << id;
  }
  // The same flag went through all the calls above, starting at false; an evaluation that changes
  // nothing must not ask for a recalculation.
  EXPECT_FALSE(recalc);
}

}  // namespace couture_variables_test
