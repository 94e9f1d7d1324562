// Fibre scripts: validity, the values of a reset script, the pass head, the total
// denier, the parametric pass count and webbing width, and the reference-curve list.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "sail/element/fake_parametric_service.h"
#include "sail/zones/fibre_mix.h"
#include "sail/zones/rw_StringSail.h"

namespace script_string_sail_test {

// Used where head widths, positions and spacings come out of float arithmetic. Values that are
// stored and read back unchanged are compared exactly with EXPECT_EQ instead.
constexpr float kTolerance = 1e-6f;
const t_RefPointStringSailScript kPoint{0, 1, 2};

// Fills just what IsValid asks for: four set points and one shape curve. A test can then spoil a
// single item and expect a single message.
void rendreValide(t_ScriptStringSail& p_script) {
  p_script.SetStartPointA(kPoint);
  p_script.SetStartPointB(kPoint);
  p_script.SetEndPointA(kPoint);
  p_script.SetEndPointB(kPoint);
  p_script.liste_RefCurveStringSailScript().ajouter(t_RefCurveStringSailScript{1, 0, 0, 0, 0, 0});
}

// Deniers 1000, 1500, 1000 with spacings 0.002 and 0.003.
void remplirMelange(t_FibreList& p_mix) {
  // Count() is read before the name is added, so the names come out as F0, F1 and F2, in step with
  // the deniers.
  for (float denier : {1000.0f, 1500.0f, 1000.0f}) {
    p_mix.listeFibreName().Add("F" + std::to_string(p_mix.listeFibreName().Count()));
    p_mix.listeFibreDenier().Ajouter(denier);
  }
  // Three fibres have two gaps, so this list is one shorter than the deniers. The gaps add up to a
  // width of 0.005.
  p_mix.listeSpaceBetweenFibre().Ajouter(0.002f);
  p_mix.listeSpaceBetweenFibre().Ajouter(0.003f);
}

// Starts from a text that is not empty, to show that IsValid replaces the caller's string rather
// than appending to it. The messages follow the order of the tests, with \r\n between them and
// none after the last.
TEST(ScriptStringSailValidity, NewScriptFailsEveryTestInOrder) {
  t_ScriptStringSail script;
  std::string erreur = "left over";
  EXPECT_FALSE(script.IsValid(erreur));
  EXPECT_EQ(erreur,
            "Invalid starting point 1\r\nInvalid starting point 2\r\nInvalid ending point 1\r\n"
            "Invalid ending point 2\r\nInvalid shape curves");
}

TEST(ScriptStringSailValidity, FourPointsAndOneShapeCurveMakeItValid) {
  t_ScriptStringSail script;
  rendreValide(script);
  // Success has to clear the text as well, or a caller would still see the message of an earlier
  // failure.
  std::string erreur = "left over";
  EXPECT_TRUE(script.IsValid(erreur));
  EXPECT_EQ(erreur, "");
}

TEST(ScriptStringSailValidity, OneNegativeValueUnsetsAPoint) {
  // Each row makes one component negative and leaves the others at 0. This shows that 0 is an
  // accepted value and that one bad component is enough to unset the point.
  const t_RefPointStringSailScript points[] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, -2}};
  for (const t_RefPointStringSailScript& point : points) {
    EXPECT_FALSE(point.IsSet());
    t_ScriptStringSail script;
    rendreValide(script);
    script.SetEndPointB(point);
    std::string erreur;
    EXPECT_FALSE(script.IsValid(erreur));
    // Exact equality also proves that the three good points and the curve add no message of their
    // own.
    EXPECT_EQ(erreur, "Invalid ending point 2");
  }
  // The opposite case: four good points do not make up for an empty curve list.
  t_ScriptStringSail sansCourbe;
  rendreValide(sansCourbe);
  sansCourbe.liste_RefCurveStringSailScript().vider();
  std::string erreur;
  EXPECT_FALSE(sansCourbe.IsValid(erreur));
  EXPECT_EQ(erreur, "Invalid shape curves");
}

// One row per field, with its getter and setter wrapped to work in double, so that bool, integer
// and float fields share one table. The same rows serve to check the reset values and to overwrite
// them before a Reset.
struct ValeurReset {
  const char* champ;
  std::function<double(const t_ScriptStringSail&)> lire;
  std::function<void(t_ScriptStringSail&, double)> ecrire;
  double attendue;
};

// Depends on the naming pair Nom() and SetNom(). The setter casts the double back to the type the
// getter returns, so writing 7 to a bool field stores true, which reads back as 1. The expected
// value of a float field needs its f suffix: 0.01f widened to double equals the stored float,
// while 0.01 would not.
#define RESET_CHAMP(Nom, attendue)                                                           \
  {                                                                                          \
    #Nom, [](const t_ScriptStringSail& s) { return double(s.Nom()); },                       \
        [](t_ScriptStringSail& s, double v) { s.Set##Nom(static_cast<decltype(s.Nom())>(v)); }, \
        attendue                                                                             \
  }

// The fields that carry non-zero defaults, and a few zero ones next to them.
const std::vector<ValeurReset>& valeursReset() {
  // Built on the first call and then shared by the tests. Two rows are written by hand because
  // they reach one component of a vector and one slot of an array, which the macro's getter and
  // setter pair cannot express.
  static const std::vector<ValeurReset> valeurs = {
      RESET_CHAMP(Active, 1),
      RESET_CHAMP(NbPassesReel, 20),
      RESET_CHAMP(NbPassesRepresentation, 10),
      RESET_CHAMP(FiberColor, 0),
      RESET_CHAMP(FiberId, -1),
      RESET_CHAMP(MinimumWidth, -1),
      RESET_CHAMP(AllowFibreOutsideOutline, 0),
      RESET_CHAMP(Head_NbFibers, 1),
      RESET_CHAMP(Head_FixedSpaceBetweenFibers, 1),
      RESET_CHAMP(Head_SpaceBetweenFibers, 0.01f),
      RESET_CHAMP(IncludePathAtBeginningOfGroup, 1),
      RESET_CHAMP(IncludePathAtEndOfGroup, 1),
      RESET_CHAMP(OffsetPathOnSailOutline, 1),
      RESET_CHAMP(LargeurSangle, 0.02f),
      RESET_CHAMP(QteExportSangle, 2),
      RESET_CHAMP(customMode, 0),
      RESET_CHAMP(JellyfishAttachToType, -1),
      RESET_CHAMP(JellyfishAttachToIndex, -1),
      RESET_CHAMP(JellyfishDiameter2, -1),
      RESET_CHAMP(JellyfishAngleFin, 6.2831855f),
      RESET_CHAMP(tapeScriptMode, -1),
      RESET_CHAMP(tapeWidth, 0.1f),
      RESET_CHAMP(tapeEndAngle, 0.09f),
      RESET_CHAMP(tapeEndSeuilFlecheDouglasPeucker, -1),
      RESET_CHAMP(tapeMinLength, 0.1f),
      RESET_CHAMP(tapeConnexionThreshold, 0.1f),
      RESET_CHAMP(tapeNbPathMax, -1),
      RESET_CHAMP(tapeOptimiseCnx, 1),
      RESET_CHAMP(tapeAdjustToZoneOutline, 1),
      RESET_CHAMP(tapeRosettePositionSurCourbe, 0.5f),
      RESET_CHAMP(tapeRosettePositionSurCourbeMode, 1),
      RESET_CHAMP(tapeRosetteAngleFin, 6.2831855f),
      RESET_CHAMP(tapeRosetteRadius, 0.1f),
      RESET_CHAMP(tapeAttachToType, -1),
      RESET_CHAMP(tapeAttachToIndex, -1),
      RESET_CHAMP(tapeAttachToPos2, 1),
      RESET_CHAMP(tapeLightSkinFactor1, 0.39f),
      RESET_CHAMP(tapeLightSkinFactor2, 0.39f),
      RESET_CHAMP(OutputTapeQtyCote100Percent, 0),
      {"OutputTapePtConvergenceCote0Percent.z",
       [](const t_ScriptStringSail& s) { return s.OutputTapePtConvergenceCote0Percent()[2]; },
       [](t_ScriptStringSail& s, double v) { s.SetOutputTapePtConvergenceCote0Percent(Vect3(0, 0, float(v))); }, 0},
      {"tapeMechProperties[9]", [](const t_ScriptStringSail& s) { return s.tapeMechProperties()[9]; },
       [](t_ScriptStringSail& s, double v) { s.f_tapeMechProperties[9] = float(v); }, 0},
      RESET_CHAMP(scriptVisible3D, 1),
  };
  return valeurs;
}

#undef RESET_CHAMP

// Shared by the new script and the reset one, so both must satisfy the same list. The fibre
// results are left to the callers, since a new script has them at zero while Reset keeps them.
void verifierValeursReset(const t_ScriptStringSail& p_script) {
  // The checks compare exactly and carry on after a failure; the field name in the message tells
  // which row is wrong.
  for (const ValeurReset& v : valeursReset()) EXPECT_EQ(v.lire(p_script), v.attendue) << v.champ;
  EXPECT_EQ(p_script.NatureTapeFibre1(), "N/A");
  EXPECT_EQ(p_script.NatureTapeFibre2(), "N/A");
  for (const std::string& texte : {p_script.VariableNbPassesReel(), p_script.FiberName(), p_script.Identificateur(),
                                   p_script.SanglesGroupeTissu(), p_script.VariableLargeurSangle(),
                                   p_script.tapeLayerID(), p_script.tapeDebug()})
    EXPECT_EQ(texte, "");
  for (const t_RefPointStringSailScript& p :
       {p_script.StartPointA(), p_script.StartPointB(), p_script.EndPointA(), p_script.EndPointB()})
    EXPECT_EQ(p, (t_RefPointStringSailScript{-1, -1, -1}));
  EXPECT_EQ(p_script.liste_RefCurveStringSailScript().Count(), 0);
  EXPECT_EQ(p_script.tapeDensities().Count(), 0);
  EXPECT_EQ(p_script.tapeDensitiesPos().Count(), 0);
  EXPECT_EQ(p_script.tapeDensitiesMode().Count(), 0);
  EXPECT_EQ(p_script.FibreList().listeFibreName().Count(), 0);
  EXPECT_EQ(p_script.FibreList().IdentMix(), "");

  // Two points at height 1 from 0 to 1: a constant curve. The single density curve and the three
  // listed ones must all start with this shape.
  const std::vector<t_vect2> plate = {{0, 1}, {1, 1}};
  EXPECT_EQ(p_script.densityCurve().Items(), plate);
  // Has to stop the function on a wrong count, because the loop below reads elements 0 to 2.
  ASSERT_EQ(p_script.densityCurves().Count(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(p_script.densityCurves().get_element(i)->Items(), plate) << "curve " << i;
  // One position for each of the three curves: start, middle and end.
  EXPECT_EQ(p_script.densityCurvesPos().Items(), (std::vector<float>{0, 0.5f, 1}));
}

TEST(ScriptStringSailReset, NewScriptHoldsTheResetValues) {
  t_ScriptStringSail script;
  verifierValeursReset(script);
  // The fibre results start at zero.
  EXPECT_EQ(script.Output_FibreIdent(), "");
  EXPECT_EQ(script.Output_FibreNumberPerPass(), 0);
  EXPECT_EQ(script.Output_TotalFibreLength(), 0);
}

// Works in three steps: move the fields away from their defaults, call Reset, then run the same
// checks as for a new script. The Output_Fibre and Output_Total values are the exception and must
// come through unchanged.
TEST(ScriptStringSailReset, ResetRestoresAFilledScriptButKeepsTheFibreResults) {
  t_ScriptStringSail script;
  rendreValide(script);
  for (const ValeurReset& v : valeursReset()) {
    // Picks a value sure to differ from the default: 7 where the default is 0, and 0 elsewhere.
    // For a bool that defaults to true this gives false.
    v.ecrire(script, v.attendue == 0 ? 7 : 0);
    // Without this check, a setter that did nothing would leave the default in place and the test
    // after Reset would pass without proving anything.
    ASSERT_NE(v.lire(script), v.attendue) << v.champ;
  }
  // Replaces part of the sevens and zeros with more ordinary values, and fills the texts and lists
  // that the table does not cover.
  script.SetActive(false);
  script.SetNbPassesReel(35);
  script.SetNbPassesRepresentation(7);
  script.SetFiberId(4);
  script.SetNatureTapeFibre1("Carbon");
  script.SetMinimumWidth(0.2f);
  script.SetHead_SpaceBetweenFibers(0.004f);
  script.SetLargeurSangle(0.05f);
  script.SetQteExportSangle(5);
  script.SetJellyfishDiameter2(0.3f);
  script.SetJellyfishAngleFin(1);
  script.SetcustomMode(1);
  script.SettapeScriptMode(3);
  script.SettapeEndAngle(0.2f);
  script.SettapeLightSkinFactor1(0.5f);
  script.SettapeLightSkinFactor2(0.6f);
  script.SettapeAttachToPos2(0.4f);
  script.SettapeZoneOutlineMargins(Vect4(1, 2, 3, 4));
  script.SetscriptVisible3D(false);
  script.SetIdentificateur("S1");
  script.SettapeDebug("1;4");
  script.SetOutputTapeQtyCote0Percent(8);
  script.SetOutputTapePtConvergenceCote0Percent(Vect3(1, 2, 3));
  script.densityCurve().Ajouter(Vect2(0.5f, 2));
  // Leaves two curves, while the next line raises the positions to four. Reset must therefore
  // rebuild both lists, not just empty them or add to them.
  script.densityCurves().supprimer(1);
  script.densityCurvesPos().Ajouter(0.25f);
  script.tapeDensities().ajouter(std::make_unique<t_liste_reels>());
  script.tapeDensitiesPos().Ajouter(0.5f);
  script.tapeDensitiesMode().ajouter(1);
  // Fills the mix's names, deniers and spacings; verifierValeursReset later expects no names and
  // an empty mix identifier.
  remplirMelange(script.FibreList());
  script.FibreList().SetIdentMix("MIX");
  // From here to the Reset call, the values set are the ones that must survive it.
  script.SetOutput_FibreIdent("Aramid 1500");
  script.SetOutput_FibreNumberPerPass(3);
  script.SetOutput_FibreAverageDenier(1166.7f);
  script.SetOutput_TotalPassLength(412.5f);
  script.SetOutput_TotalFibreLength(1237.5f);

  script.Reset();

  verifierValeursReset(script);
  // The margins are not in the table, and the table reads just the z of the convergence point, so
  // the whole vectors are compared here.
  EXPECT_EQ(script.tapeZoneOutlineMargins(), Vect4(0, 0, 0, 0));
  EXPECT_EQ(script.OutputTapeQtyCote0Percent(), 0);
  EXPECT_EQ(script.OutputTapePtConvergenceCote0Percent(), Vect3(0, 0, 0));
  EXPECT_EQ(script.Output_FibreIdent(), "Aramid 1500");
  EXPECT_EQ(script.Output_FibreNumberPerPass(), 3);
  EXPECT_EQ(script.Output_FibreAverageDenier(), 1166.7f);
  EXPECT_EQ(script.Output_TotalPassLength(), 412.5f);
  EXPECT_EQ(script.Output_TotalFibreLength(), 1237.5f);
}

// The limit counts characters, not bytes. 300 two-byte characters take 600 bytes, and the 255 that
// are kept take 510. A cut at 255 bytes would split a character in two.
TEST(ScriptStringSailReset, IdentifierKeepsAtMost255Characters) {
  t_ScriptStringSail script;
  std::string long300;
  for (int i = 0; i < 300; ++i) long300 += "\xC3\xA9";  // "é": two bytes, one character
  script.SetIdentificateur(long300);
  EXPECT_EQ(script.Identificateur(), long300.substr(0, 510));
  script.SetIdentificateur("Luff fibres");
  EXPECT_EQ(script.Identificateur(), "Luff fibres");
}

// After the label come four inputs (fibre count, spacing, whether the mix is filled, tape mode),
// then four expected results (fibre count, head width, positions, average spacing).
struct TeteAttendue {
  const char* cas;
  int32_t nbFibres;
  float espacement;
  bool avecMelange;
  int32_t modeTape;
  int32_t fibres;
  float largeur;
  std::vector<float> positions;
  float espacementMoyen;
};

TEST(ScriptStringSailHead, FibresWidthPositionsAndSpacing) {
  // With n = 3 and a spacing of 0.01 the width is 2 x 0.01 = 0.02, centred on zero, so the fibres
  // sit at -0.01, 0 and 0.01. With n = 0 the mix decides: 0.002 + 0.003 = 0.005 wide, starting at
  // -0.0025, then -0.0005 and 0.0025, for an average of 0.005 / 2 = 0.0025. A tape counts as one
  // fibre as wide as the tape, even with three fibres asked for and a mix filled.
  const TeteAttendue cas[] = {
      {"n = 3", 3, 0.01f, false, -1, 3, 0.02f, {-0.01f, 0, 0.01f}, 0.01f},
      {"n = 1", 1, 0.01f, false, -1, 1, 0, {0}, 0.01f},
      {"n = 0, empty mix", 0, 0.01f, false, -1, 0, 0, {}, 0.5f},
      {"n = 0, mix", 0, 0.01f, true, -1, 3, 0.005f, {-0.0025f, -0.0005f, 0.0025f}, 0.0025f},
      {"tape", 3, 0.01f, true, 2, 1, 0.05f, {0}, 0.01f},
      // Modes 0 or less are fibre scripts.
      {"mode 0", 2, 0.03f, false, 0, 2, 0.03f, {-0.015f, 0.015f}, 0.03f},
  };
  for (const TeteAttendue& c : cas) {
    t_ScriptStringSail script;
    script.SetHead_NbFibers(c.nbFibres);
    script.SetHead_SpaceBetweenFibers(c.espacement);
    script.SettapeScriptMode(c.modeTape);
    // Set in each case, so the fibre cases also show that the tape width has no effect on their
    // head width.
    script.SettapeWidth(0.05f);
    if (c.avecMelange) remplirMelange(script.FibreList());
    EXPECT_EQ(script.GetNbFibreOnHead(), c.fibres) << c.cas;
    EXPECT_NEAR(script.GetHeadWidth(), c.largeur, kTolerance) << c.cas;
    // Runs over the expected list, so the case with no fibre asks for no position.
    for (size_t i = 0; i < c.positions.size(); ++i)
      EXPECT_NEAR(script.GetPosFibreOnHead(int32_t(i)), c.positions[i], kTolerance) << c.cas << ", fibre " << i;
    EXPECT_NEAR(script.GetAverageSpaceBetweenFiberOnHead(), c.espacementMoyen, kTolerance) << c.cas;
  }
}

// Goes through the sources of the total in turn: 4 fibres x 1200 = 4800, then the mix with 1000 +
// 1500 + 1000 = 3500, then a tape.
TEST(ScriptStringSailHead, TotalDenier) {
  t_ScriptStringSail script;
  script.SetHead_NbFibers(4);
  script.SetFiberDenier(1200);
  EXPECT_EQ(script.GetTotalDenier(nullptr), 4800);
  remplirMelange(script.FibreList());
  // The mix is now filled, but a head count other than 0 still takes precedence over it.
  EXPECT_EQ(script.GetTotalDenier(nullptr), 4800);
  script.SetHead_NbFibers(0);
  EXPECT_EQ(script.GetTotalDenier(nullptr), 3500);
  script.SettapeScriptMode(1);
  script.SetFiberName("REF1 > Tape A");
  // In tape mode neither the fibre denier nor the mix counts, although both are still set. With a
  // null argument the total is 0.
  EXPECT_EQ(script.GetTotalDenier(nullptr), 0);
}

// ---- Parametric values ----

struct TableVariables {
  // The three lists are parallel: index i of each describes the same variable. Add entries through
  // ajouter so that they stay the same length.
  TStringList noms;
  t_liste_reels valeurs;
  TStringList textes;

  void ajouter(const std::string& p_nom, float p_valeur) {
    noms.Add(p_nom);
    valeurs.Ajouter(p_valeur);
    textes.Add("");
  }
  // The result holds pointers to this object's lists and copies nothing, so the object must stay
  // alive and in place while the table is in use.
  t_VariableTableResolve table() {
    t_VariableTableResolve t;
    t.p_variableList = &noms;
    t.p_variableValues = &valeurs;
    t.p_variableValuesText = &textes;
    return t;
  }
};

TEST(ScriptStringSailVariables, NothingIsPublishedWithoutParametricTexts) {
  // Never handed to the script, yet its ajouts list records what the script publishes, so it must
  // be alive during the call.
  FakeParametricService service;
  t_ScriptStringSail script;
  script.FillVariableList(t_VariableTableCollect{}, "M1");
  EXPECT_TRUE(service.ajouts.empty());
}

TEST(ScriptStringSailVariables, PassCountAndWebbingWidthArePublished) {
  FakeParametricService service;
  t_ScriptStringSail script;
  script.SetVariableNbPassesReel("Passes");
  script.SetVariableLargeurSangle("=[Web]*2");
  script.FillVariableList(t_VariableTableCollect{}, "M1");
  // Stops the test before the two entries are read by index. The pass count is expected first,
  // then the webbing width.
  ASSERT_EQ(service.ajouts.size(), 2u);
  const FakeParametricService::Ajout& passes = service.ajouts[0];
  EXPECT_EQ(passes.texte, "Passes");
  // The reference is the prefix given to FillVariableList, here M1, followed by a fixed suffix.
  EXPECT_EQ(passes.reference, "M1_PassNumber");
  EXPECT_EQ(passes.typeMesure, TM_SANSUNITE);
  EXPECT_EQ(passes.unite, TU_NOUNIT);
  // The script's current value goes out with the text; 20 is the reset value, as nothing has
  // changed it.
  EXPECT_EQ(passes.valeur, 20);
  EXPECT_TRUE(passes.visible);
  EXPECT_FALSE(passes.useLargeUnit);
  const FakeParametricService::Ajout& largeur = service.ajouts[1];
  EXPECT_EQ(largeur.texte, "=[Web]*2");
  EXPECT_EQ(largeur.reference, "M1_WebbingWidth");
  EXPECT_EQ(largeur.typeMesure, TM_LONGUEUR);
  EXPECT_EQ(largeur.unite, TU_MM);
  // Published as stored, 0.02, even though the unit passed along is TU_MM.
  EXPECT_EQ(largeur.valeur, 0.02f);
  EXPECT_TRUE(largeur.visible);
  EXPECT_FALSE(largeur.useLargeUnit);

  // Only the pass count set.
  service.ajouts.clear();
  script.SetVariableLargeurSangle("");
  script.FillVariableList(t_VariableTableCollect{}, "M1");
  ASSERT_EQ(service.ajouts.size(), 1u);
  EXPECT_EQ(service.ajouts[0].reference, "M1_PassNumber");
}

TEST(ScriptStringSailVariables, PassCountIsTruncatedTowardZero) {
  FakeParametricService service;
  struct Cas {
    // Truncation, not rounding or floor: 12.7 gives 12 and -3.7 gives -3, where floor would give
    // -4. The last row is the lowest int32_t, which a float holds exactly, so it must still be
    // accepted.
    float valeur;
    int32_t passes;
  } cas[] = {{12.7f, 12}, {-3.7f, -3}, {0.99f, 0}, {-2147483648.0f, std::numeric_limits<int32_t>::min()}};
  for (const Cas& c : cas) {
    TableVariables variables;
    variables.ajouter("Passes", c.valeur);
    t_ScriptStringSail script;
    script.SetVariableNbPassesReel("Passes");
    bool recalcul = false;
    script.UpdateVariables(variables.table(), recalcul);
    // One resolved value sets both the real and the represented pass counts.
    EXPECT_EQ(script.NbPassesReel(), c.passes) << c.valeur;
    EXPECT_EQ(script.NbPassesRepresentation(), c.passes) << c.valeur;
  }
}

TEST(ScriptStringSailVariables, ValuesNoCountHoldsKeepTheCounts) {
  FakeParametricService service;
  // Converting a float that does not fit in int32_t is undefined in C++, so these must be turned
  // away before the cast. 2147483648.0f is the tightest case: it is one above the largest int32_t,
  // and that largest value itself rounds up to it when converted to float.
  const float valeurs[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), 3e9f, -3e9f, 2147483648.0f};
  for (float valeur : valeurs) {
    TableVariables variables;
    variables.ajouter("Passes", valeur);
    t_ScriptStringSail script;
    script.SetVariableNbPassesReel("Passes");
    // 31 and 9 differ from each other and from the reset values 20 and 10, so an overwrite or a
    // return to the defaults would show.
    script.SetNbPassesReel(31);
    script.SetNbPassesRepresentation(9);
    bool recalcul = false;
    script.UpdateVariables(variables.table(), recalcul);
    EXPECT_EQ(script.NbPassesReel(), 31) << valeur;
    EXPECT_EQ(script.NbPassesRepresentation(), 9) << valeur;
  }
}

// An unresolved pass count must not stop the webbing width from being resolved after it.
TEST(ScriptStringSailVariables, WebbingWidthTakesItsValueAndUnknownTextsChangeNothing) {
  FakeParametricService service;
  TableVariables variables;
  variables.ajouter("Web", 0.035f);
  t_ScriptStringSail script;
  script.SetVariableNbPassesReel("Unknown");
  script.SetVariableLargeurSangle("Web");
  bool recalcul = false;
  script.UpdateVariables(variables.table(), recalcul);
  EXPECT_EQ(script.NbPassesReel(), 20);
  EXPECT_EQ(script.NbPassesRepresentation(), 10);
  EXPECT_EQ(script.LargeurSangle(), 0.035f);
  // Both texts are looked up, in this order, including the one that has no variable.
  EXPECT_EQ(service.resolutions, (std::vector<std::string>{"Unknown", "Web"}));
}

// A rename that replaces a whole variable name or a bracketed one.
void renommerDansTexte(const std::string& p_texte, const std::string& p_ancien, const std::string& p_nouveau,
                       std::string& pv_resultat) {
  pv_resultat = p_texte;
  // A text that is just the variable name has no brackets, so the search below would miss it.
  if (pv_resultat == p_ancien) {
    pv_resultat = p_nouveau;
    return;
  }
  // Including the brackets in the search keeps longer names intact: looking for [Passes] does not
  // touch [Passes2].
  const std::string cherche = "[" + p_ancien + "]";
  // The next search starts after the inserted name and its two brackets, so new text is not
  // searched again. In "=[Passes]*0.001" the match is at 1; "[NbPasses]" takes 10 characters, so
  // the search goes on from 11.
  for (size_t pos = pv_resultat.find(cherche); pos != std::string::npos;
       pos = pv_resultat.find(cherche, pos + p_nouveau.size() + 2))
    pv_resultat.replace(pos, cherche.size(), "[" + p_nouveau + "]");
}

TEST(ScriptStringSailVariables, RenameChangesBothTexts) {
  t_ParametricService renommage{};
  // The rename function is the one member this test supplies; the others keep their default from
  // the empty braces.
  renommage.RenameVariableInParam = &renommerDansTexte;
  InstallParametricService(renommage);
  t_ScriptStringSail script;
  script.SetVariableNbPassesReel("Passes");
  script.SetVariableLargeurSangle("=[Passes]*0.001");
  script.RenameVariable("Passes", "NbPasses");
  // Takes the function out again before the checks, so that it does not stay installed for later
  // tests. The script already holds its renamed texts.
  ResetParametricService();
  EXPECT_EQ(script.VariableNbPassesReel(), "NbPasses");
  EXPECT_EQ(script.VariableLargeurSangle(), "=[NbPasses]*0.001");
}

// ---- Reference curves ----

TEST(RefCurveList, CopiesRecordsInAndOut) {
  t_liste_RefCurveStringSailScript liste;
  t_RefCurveStringSailScript courbe{0, 2, 0.1f, 0.5f, 0, 1};
  EXPECT_EQ(liste.ajouter(courbe), 0);
  // Changing the local record after adding it shows that the list holds a copy: record 0 must
  // still have its first values.
  courbe.RefObjectId = 5;
  EXPECT_EQ(liste.ajouter(courbe), 1);
  EXPECT_EQ(liste.get_RefCurve(0), (t_RefCurveStringSailScript{0, 2, 0.1f, 0.5f, 0, 1}));
  // Removing record 0 moves the second one down, so index 0 now gives the record whose RefObjectId
  // is 5.
  liste.SupprimerRefCurve(0);
  ASSERT_EQ(liste.Count(), 1);
  EXPECT_EQ(liste.get_RefCurve(0).RefObjectId, 5);
  // One record is left, so 1 is the first index past the end and -1 lies before the start. Both
  // must throw rather than return a record.
  for (int32_t mauvais : {-1, 1})
    EXPECT_THROW(liste.get_RefCurve(mauvais), EListError) << mauvais;
  EXPECT_THROW(liste.SupprimerRefCurve(1), EListError);
  liste.vider();
  EXPECT_EQ(liste.Count(), 0);
}

}  // namespace script_string_sail_test
