/*
 * Checks the settings block of a cutting script, the script that owns such blocks, and the
 * reference and correction records, mostly through their stream form. One fully filled block is
 * written at a given stamp and real width, then compared with a hand-written layout or read back.
 * The stamp decides which rows the record holds and how its texts are stored, so writing and
 * reading must use the same one. Working values stay out of the stream and come back at their
 * defaults. Damaged records are made by patching bytes at known offsets or by cutting the stream.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "platform/exceptions.h"
#include "sail/zones/script_decoupe.h"
#include "script_fixtures.h"

namespace script_decoupe_test {

using namespace script_test;

namespace {

using Bloc = T_BlocScriptDecoupe;

// Every streamed field away from its default and from the others, so that a field
// written in another's place shows; the working values set too.
std::unique_ptr<Bloc> blocComplet() {
  // Booleans get the opposite of their default and texts are all different, so a row that is
  // skipped or read into the wrong field changes the result. Add any new streamed field here, in
  // expectedRecord and in the table of dated rows.
  auto b = std::make_unique<Bloc>();
  b->f_typeDecoupe = TD_PatchRepartiD;
  b->f_recouvrement = 0.0125f;
  b->f_VariableRecouvrement = "LapVar";
  b->f_recouADroite = false;
  b->f_recou2Cotes = true;
  b->f_VariablePosRecou = "PosLap";
  b->f_traceRecous = false;
  b->f_typeSeparationZone = 3;
  b->f_largeurPanneau = 1.125f;
  b->f_VariableLargeurPanneau = "Width*2";
  b->f_panelWidthEvolution = 0.875f;
  b->f_nombrePanneauDansZone = 7;
  b->f_VariableNPanneau = "NPan";
  b->f_nombreDivisionEdge = 5;
  b->f_VariableDivisionEdge = "NDiv";
  b->f_AddCoutStart = true;
  b->f_AddCoutEnd = true;
  b->f_distanceDivisionEdge = 2.25f;
  b->f_VariableDistanceDivisionEdge = "DDiv";
  b->f_ScriptRadialAvecMethodeDivisionAngulaireAlternative = true;
  b->f_decallageScript = 0.375f;
  b->f_VariableDecallageScript = "Shift";
  b->f_CenterVerticalOffset = -0.625f;
  b->f_CenterHorizontalOffset = 0.6875f;
  b->f_VariableVerticalOffset = "VOff";
  b->f_VariableHorizontalOffset = "HOff";
  b->f_DroitFilAvantCouture = false;
  b->f_DroitFilApresCouture = false;
  // Must be a value inside the enumeration, because others are read back as PDF_DEBUT.
  b->f_positionDroitFil = PDF_DEBUT_PUIS_FIN;
  b->f_directionDroitFil = 4;
  b->f_offsetAngleDroitFil = 0.0625f;
  b->f_VariableTAOffset = "TAOff";
  b->f_switchDroitFil = 0.8125f;
  b->f_flipPanels = true;
  b->f_VariableFlipPanels = "Flip";
  b->f_flip1Sur2 = true;
  b->f_RotatePanels = 1.5f;
  b->f_RotatePanelsAdjustement = 0.1875f;
  b->f_PreNestingMinY = 3.5f;
  b->f_PreNestingMaxY = 4.75f;
  b->f_VariablePreNestingMinY = "MinY";
  b->f_VariablePreNestingMaxY = "MaxY";
  b->f_SeamsLinearMassKGpM = 0.03125f;
  b->f_VariableSeamsLinearMass = "Mass";
  b->f_OneStraightEdge = 2;
  b->f_critereArretLargeurPanneauSuivantUtilise = true;
  b->f_critereArretLargeurPanneauSuivant = 5.5f;
  b->f_critereMaxNombrePanneauDansBlocUtilise = true;
  // From this 11 up to the 23 of the film panel count, the integers are all different, so two
  // exchanged fields cannot look alike.
  b->f_critereMaxNombrePanneauDansBloc = 11;
  b->f_criterePanelsNumberRatioUtilise = true;
  b->f_criterePanelsNumberRatio = 0.3125f;
  b->f_indiceCoinDepart1 = 12;
  b->f_indiceCoinDepart2 = 13;
  b->f_indiceCoinFin1 = 14;
  b->f_indiceCoinFin2 = 15;
  b->f_decallageDepart1 = 6.5f;
  b->f_decallageDepart2 = 7.5f;
  b->f_decallageFin1 = 8.5f;
  b->f_decallageFin2 = 9.5f;
  b->f_indiceDirectionCrossCut = 16;
  b->f_groupeTissuScript = "Dacron";
  b->f_groupeTissuScriptSecondaire = "Mylar";
  b->f_RecutParamsRecouvrement = 0.015625f;
  b->f_RecutParamsLargeurPanneau = 1.0625f;
  b->f_RecutParamsRef = 17;
  b->f_decallageAngulaireEntreCoutures = 0.09375f;
  b->f_VariableDecallageAngulaireEntreCoutures = "Angle";
  b->f_CoeffLargeurAdvancedXcutScript = 0.4375f;
  b->f_MethodeCalculAdvancedXcutScript = 18;
  b->f_CoeffPosPremiereCoutureAdvancedXcutScript = 0.5625f;
  b->f_VariableAdvancedXCutPosPremiereCouture = "First";
  b->f_ModePatchBloc = 19;
  // The added 0.001 keeps this value apart from the 0.6875 of the horizontal centre offset.
  b->f_CoeffProgressionPatchBloc = 0.6875f + 0.001f;
  b->f_RepartitionLargeurActive = true;
  b->f_SeuilRepartition_PourcentageLargeurPanneau = 0.7f;
  b->f_SymmetricalPatch = true;
  b->f_QtyDecoupe = 20;
  b->f_VariableQtyDecoupe = "Qty";
  b->f_ThreadPatches = true;
  b->f_PatchDoigtsRatio = 1.75f;
  b->f_VariablePatchDoigtsRatio = "Ratio";
  b->f_PatchDoigtsOuBlockThicknessOffset = 0.005f;
  b->f_VariablePatchDoigtsOuBlockThicknessOffset = "Thick";
  b->f_PatchDoigtsOuBlockThicknessOffsetPanelCount = 21;
  b->f_VariablePatchDoigtsOuBlockThicknessOffsetCount = "ThickN";
  b->f_PatchDoigtsOuBlockTracerLignesAlignement = 22;
  b->f_CouleurMaillageCouture = {1, 2, 3};
  b->f_FilmWidth = 1.25f;
  b->f_FilmOverlapWidth = 0.02f;
  b->f_NumberOfFilmPanelsPerSection = 23;
  b->f_SectionOutlineMargin = 0.07f;
  b->f_AjustementAngleCouture = true;
  b->f_listeScriptStringVizadUsed.Add("Vizad one");
  b->f_listeScriptStringVizadUsed.Add("Vizad \xC3\xA9t\xC3\xA9");  // two Windows-1252 letters
  // Coordinates of different sign and size show an exchange of the two.
  b->f_oldReferenceDirection = {-2.5f, 3.25f};
  b->f_oldReferenceDefined = true;
  // Working values.
  b->f_CentreReference = {1, 2, 3};
  b->f_PtConvergenceScript = {4, 5};
  b->f_PtConvergenceScript2 = {6, 7};
  // This index and the two edge lists lie outside what reglages() compares, so the tests check
  // them by name.
  b->f_idLastShapeCurve = 42;
  b->f_liste_Ext_Cout_radiales_div_edge1.Ajouter({8, 9});
  b->f_liste_Ext_Cout_radiales_div_edge2.Ajouter({10, 11});
  return b;
}

// Views the block as its base settings without copying, so that == compares only that part.
const ScriptBlockSettings& reglages(const Bloc& b) { return b; }

// What a block read back holds: the streamed values, the working values at their defaults.
ScriptBlockSettings streamedPart(const Bloc& b) {
  // The copy keeps just the base part of the block. Centre and convergence points are then reset,
  // since the stream does not carry them.
  ScriptBlockSettings s = b;
  ScriptBlockSettings fresh;
  s.f_CentreReference = fresh.f_CentreReference;
  s.f_PtConvergenceScript = fresh.f_PtConvergenceScript;
  s.f_PtConvergenceScript2 = fresh.f_PtConvergenceScript2;
  return s;
}

// Reading must stop exactly at the end. A reader that skips a row or takes one too many is caught
// here even if the values it returned look right. The check does not abort, so the caller still
// gets the block to compare.
std::unique_ptr<Bloc> readBack(const Bytes& bytes, const t_chaine8& version, t_ReelTypeEnum width) {
  TMemoryStream s = streamOf(bytes);
  auto b = Bloc::LoadFromStream(s, version, width);
  EXPECT_EQ(s.Position(), s.Size()) << "record not consumed exactly at " << version.Text();
  return b;
}

// The block record of blocComplet at the program's stamp, row by row.
Bytes expectedRecord(const Bloc& b, t_ReelTypeEnum width) {
  // The layout is spelled out by hand and does not use the block's own writer. The row numbers are
  // those of the dated rows further down; a row spread over several lines has its number on the
  // last of them.
  RowWriter w(kProgramStamp, width);
  w.I(b.f_typeDecoupe);                                        // 1
  w.R(b.f_recouvrement);                                       // 2
  w.T(b.f_VariableRecouvrement);                               // 3
  w.B(b.f_recouADroite);                                       // 4
  // The comma operator evaluates from left to right, so the order inside a line is the order in
  // the stream.
  w.B(b.f_recou2Cotes), w.T(b.f_VariablePosRecou);             // 5
  w.B(b.f_traceRecous);                                        // 6
  w.I(b.f_typeSeparationZone), w.R(b.f_largeurPanneau);        // 7
  w.R(b.f_panelWidthEvolution);                                // 8
  w.T(b.f_VariableLargeurPanneau);                             // 9
  w.I(b.f_nombrePanneauDansZone);                              // 10
  w.T(b.f_VariableNPanneau);                                   // 11
  w.I(b.f_nombreDivisionEdge), w.B(b.f_AddCoutStart), w.B(b.f_AddCoutEnd);  // 12
  w.T(b.f_VariableDivisionEdge);                               // 13
  w.R(b.f_distanceDivisionEdge), w.T(b.f_VariableDistanceDivisionEdge);  // 14
  w.B(b.f_ScriptRadialAvecMethodeDivisionAngulaireAlternative);  // 15
  w.R(b.f_decallageScript);                                    // 16
  w.T(b.f_VariableDecallageScript);                            // 17
  w.R(b.f_CenterVerticalOffset), w.R(b.f_CenterHorizontalOffset);  // 18
  w.T(b.f_VariableVerticalOffset), w.T(b.f_VariableHorizontalOffset);  // 19
  w.B(b.f_DroitFilAvantCouture), w.B(b.f_DroitFilApresCouture);  // 20
  w.I(b.f_positionDroitFil);                                   // 21
  // Belongs to row 22 with the next line. These four values are present at every stamp tested.
  w.B(b.f_critereArretLargeurPanneauSuivantUtilise), w.R(b.f_critereArretLargeurPanneauSuivant);
  w.B(b.f_critereMaxNombrePanneauDansBlocUtilise), w.I(b.f_critereMaxNombrePanneauDansBloc);  // 22
  w.B(b.f_criterePanelsNumberRatioUtilise), w.R(b.f_criterePanelsNumberRatio);  // 23
  w.I(b.f_indiceCoinDepart1), w.I(b.f_indiceCoinDepart2), w.I(b.f_indiceCoinFin1), w.I(b.f_indiceCoinFin2);
  w.R(b.f_decallageDepart1), w.R(b.f_decallageDepart2), w.R(b.f_decallageFin1), w.R(b.f_decallageFin2);
  w.I(b.f_indiceDirectionCrossCut);                            // 24
  w.S(b.f_groupeTissuScript);                                  // 25
  w.S(b.f_groupeTissuScriptSecondaire), w.R(b.f_RecutParamsRecouvrement);
  w.R(b.f_RecutParamsLargeurPanneau), w.I(b.f_RecutParamsRef);  // 26
  w.R(b.f_decallageAngulaireEntreCoutures);                    // 27
  w.T(b.f_VariableDecallageAngulaireEntreCoutures);            // 28
  w.I(b.f_ModePatchBloc), w.R(b.f_CoeffProgressionPatchBloc);  // 29
  w.B(b.f_RepartitionLargeurActive), w.R(b.f_SeuilRepartition_PourcentageLargeurPanneau);  // 30
  w.B(b.f_SymmetricalPatch);                                   // 31
  w.I(b.f_QtyDecoupe);                                         // 32
  w.T(b.f_VariableQtyDecoupe);                                 // 33
  w.B(b.f_ThreadPatches);                                      // 34
  w.R(b.f_PatchDoigtsRatio);                                   // 35
  w.T(b.f_VariablePatchDoigtsRatio);                           // 36
  w.R(b.f_PatchDoigtsOuBlockThicknessOffset);                  // 37
  w.T(b.f_VariablePatchDoigtsOuBlockThicknessOffset);          // 38
  w.I(b.f_PatchDoigtsOuBlockThicknessOffsetPanelCount);        // 39
  w.T(b.f_VariablePatchDoigtsOuBlockThicknessOffsetCount);     // 40
  w.I(b.f_PatchDoigtsOuBlockTracerLignesAlignement);           // 41
  w.Y(b.f_CouleurMaillageCouture.R), w.Y(b.f_CouleurMaillageCouture.G), w.Y(b.f_CouleurMaillageCouture.B);  // 42
  w.R(b.f_CoeffLargeurAdvancedXcutScript);                     // 43
  w.I(b.f_MethodeCalculAdvancedXcutScript);                    // 44
  w.R(b.f_CoeffPosPremiereCoutureAdvancedXcutScript);          // 45
  w.T(b.f_VariableAdvancedXCutPosPremiereCouture);             // 46
  w.R(b.f_FilmWidth), w.R(b.f_FilmOverlapWidth), w.I(b.f_NumberOfFilmPanelsPerSection);
  w.R(b.f_SectionOutlineMargin);                               // 47
  w.R(b.f_offsetAngleDroitFil);                                // 48
  w.I(b.f_directionDroitFil);                                  // 49
  w.T(b.f_VariableTAOffset);                                   // 50
  w.R(b.f_switchDroitFil);                                     // 51
  w.B(b.f_flipPanels);                                         // 52
  w.T(b.f_VariableFlipPanels);                                 // 53
  w.B(b.f_flip1Sur2);                                          // 54
  w.R(b.f_RotatePanels);                                       // 55
  w.R(b.f_RotatePanelsAdjustement);                            // 56
  w.R(b.f_PreNestingMinY), w.R(b.f_PreNestingMaxY);            // 57
  w.T(b.f_VariablePreNestingMinY), w.T(b.f_VariablePreNestingMaxY);  // 58
  w.R(b.f_SeamsLinearMassKGpM), w.T(b.f_VariableSeamsLinearMass);  // 59
  w.B(b.f_AjustementAngleCouture);                             // 60
  w.I(b.f_OneStraightEdge);                                    // 61
  // The count comes before the names because the reader needs it to know how many follow.
  w.I(b.f_listeScriptStringVizadUsed.Count());                 // 62
  for (const std::string& nom : b.f_listeScriptStringVizadUsed.Lines()) w.S(nom);
  // This tail has a fixed size, 9 bytes at width 4. BadCountsRaiseTheReadErrorBeforeAllocating
  // relies on it to find the name count from the end of the record.
  w.R(b.f_oldReferenceDirection[0]), w.R(b.f_oldReferenceDirection[1]), w.B(b.f_oldReferenceDefined);  // 63
  return w.bytes();
}

}  // namespace

// ---- Defaults and copies ----

TEST(BlocScriptDecoupe, NewBlockHasTheLayoutDefaults) {
  Bloc b;
  EXPECT_EQ(b.f_typeDecoupe, TD_RadialBG);
  EXPECT_FLOAT_EQ(b.f_recouvrement, 0.03f);
  EXPECT_FLOAT_EQ(b.f_largeurPanneau, 1.37f);
  // The stop width is twice the panel width, 2 x 1.37.
  EXPECT_FLOAT_EQ(b.f_critereArretLargeurPanneauSuivant, 2.74f);
  // This 0 and the 0.6 below hold for a new block. A stream too old to contain them gives 0.5 and
  // 0.1 instead, so the two sets of defaults must not be merged.
  EXPECT_EQ(b.f_CoeffProgressionPatchBloc, 0.0f);
  EXPECT_FLOAT_EQ(b.f_SeuilRepartition_PourcentageLargeurPanneau, 0.6f);
  EXPECT_EQ(b.f_CoeffLargeurAdvancedXcutScript, -1.0f);
  EXPECT_FLOAT_EQ(b.f_FilmWidth, 1.37f);
  EXPECT_FLOAT_EQ(b.f_FilmOverlapWidth, 0.015f);
  EXPECT_EQ(b.f_NumberOfFilmPanelsPerSection, 3);
  EXPECT_FLOAT_EQ(b.f_SectionOutlineMargin, 0.05f);
  EXPECT_EQ(b.f_PatchDoigtsOuBlockThicknessOffsetPanelCount, -1);
  EXPECT_EQ(b.f_CouleurMaillageCouture, (t_coulRGB{100, 100, 100}));
  EXPECT_EQ(b.f_positionDroitFil, PDF_DEBUT);
  EXPECT_TRUE(b.f_recouADroite);
  EXPECT_TRUE(b.f_traceRecous);
  EXPECT_TRUE(b.f_DroitFilAvantCouture);
  EXPECT_TRUE(b.f_DroitFilApresCouture);
  EXPECT_EQ(b.f_PreNestingMinY, -1.0f);
  EXPECT_EQ(b.f_idLastShapeCurve, -1);
  EXPECT_EQ(b.f_listeScriptStringVizadUsed.Count(), 0);
}

// Starts from a block with every setting changed, so a field forgotten by the reset shows up in
// the comparison. The two patch values are the exceptions that must survive.
TEST(BlocScriptDecoupe, ReinitialiserKeepsPatchBlockModeAndProgression) {
  auto b = blocComplet();
  b->f_ModePatchBloc = 2;
  b->f_CoeffProgressionPatchBloc = 0.7f;
  b->Reinitialiser();

  // Fresh settings plus the two kept values. The comparison covers the working centre and
  // convergence points as well.
  ScriptBlockSettings expected;
  expected.f_ModePatchBloc = 2;
  expected.f_CoeffProgressionPatchBloc = 0.7f;
  EXPECT_TRUE(reglages(*b) == expected);
  // The index, the name list and both edge lists are checked apart from the settings comparison.
  EXPECT_EQ(b->f_idLastShapeCurve, -1);
  EXPECT_EQ(b->f_listeScriptStringVizadUsed.Count(), 0);
  EXPECT_EQ(b->f_liste_Ext_Cout_radiales_div_edge1.Count(), 0);
  EXPECT_EQ(b->f_liste_Ext_Cout_radiales_div_edge2.Count(), 0);

  // The stop width follows the width as it is when resetting.
  EXPECT_FLOAT_EQ(b->f_critereArretLargeurPanneauSuivant, 2 * 1.37f);
}

TEST(BlocScriptDecoupe, CopierValeurFromCopiesAllButTheLastShapeCurve) {
  auto source = blocComplet();
  Bloc cible;
  // The target starts with an index and a point of its own, to show which one survives: the 7 is
  // kept, while the list is replaced and not appended to.
  cible.f_idLastShapeCurve = 7;
  cible.f_liste_Ext_Cout_radiales_div_edge1.Ajouter({99, 99});
  cible.CopierValeurFrom(*source);
  EXPECT_TRUE(reglages(cible) == reglages(*source));  // working centre and convergence points too
  EXPECT_EQ(cible.f_idLastShapeCurve, 7);
  EXPECT_EQ(cible.f_listeScriptStringVizadUsed.Lines(), source->f_listeScriptStringVizadUsed.Lines());
  EXPECT_EQ(cible.f_liste_Ext_Cout_radiales_div_edge1.Items(), (std::vector<t_vect2>{{8, 9}}));
  EXPECT_EQ(cible.f_liste_Ext_Cout_radiales_div_edge2.Items(), (std::vector<t_vect2>{{10, 11}}));

  auto copie = Bloc::copie(*source);
  EXPECT_TRUE(reglages(*copie) == reglages(*source));
  // A copy is a new block, so it has the default -1 and not the source's 42. CopierValeurFrom, by
  // contrast, leaves the target's index alone.
  EXPECT_EQ(copie->f_idLastShapeCurve, -1);
  EXPECT_EQ(copie->f_listeScriptStringVizadUsed.Lines(), source->f_listeScriptStringVizadUsed.Lines());
  EXPECT_EQ(copie->f_liste_Ext_Cout_radiales_div_edge2.Items(), (std::vector<t_vect2>{{10, 11}}));
}

// ---- Panel width progression ----

TEST(BlocScriptDecoupe, GetLargeurEvolutivePanneau) {
  // The width is multiplied by the evolution once per step, with a floor of a tenth of the target
  // width. Five steps at 0.5 would give 1.37 x 0.03125 = 0.0428 and are raised to 0.137. A panel
  // number of 0 or less takes no step.
  struct Case {
    T_TypeDecoupe type;
    float evolution;
    int32_t n;
    float expected;
  };
  // Equal to the default width of a new block, which is why the loop below does not set one.
  const float w = 1.37f;
  const Case cases[] = {
      {TD_RadialBG, 0.5f, 5, 0.137f},  // the floor of a tenth of the width, not 0.0428
      {TD_RadialBG, 0.5f, 1, 0.685f},
      {TD_RadialBG, 0.5f, 0, w},
      {TD_RadialBG, 0.5f, -2, w},
      {TD_RepartiB, 1.5f, 2, w * 1.5f * 1.5f},
      // Fingers: Round(n / 2 + 0.5), ties to even: 2, 3 and 4 all give two steps.
      {TD_PatchDoigtsBG, 0.9f, 1, w * 0.9f},
      {TD_PatchDoigtsBD, 0.9f, 2, w * 0.9f * 0.9f},
      {TD_PatchDoigtsHG, 0.9f, 3, w * 0.9f * 0.9f},
      {TD_PatchDoigtsHD, 0.9f, 4, w * 0.9f * 0.9f},
      {TD_PatchDoigtsBG, 0.9f, 6, w * 0.9f * 0.9f * 0.9f * 0.9f},
      // Patch blocks and cross-cuts keep the target width.
      {TD_PatchBlocBG, 0.5f, 3, w},
      {TD_PatchBlocHD, 0.5f, 3, w},
      {TD_CrossCut, 0.5f, 3, w},
      {TD_AdvancedCrossCut, 0.5f, 3, w},
      {TD_TovrelDkCrossCut, 0.5f, 3, w},
  };
  for (const Case& c : cases) {
    Bloc b;
    b.f_typeDecoupe = c.type;
    b.f_panelWidthEvolution = c.evolution;
    // Finger types take a step about every second panel: n = 1 gives one, and n = 6 gives
    // Round(3.5) = 4, so the last finger case has four factors of 0.9.
    EXPECT_NEAR(b.GetLargeurEvolutivePanneau(c.n), c.expected, 1e-6)
        << "type " << int(c.type) << " n " << c.n;
  }
}

// ---- Block record ----

TEST(BlocScriptDecoupeStream, DefaultRecordLengths) {
  // At width 4 the sum is 84 + 136 + 18 + 3 + 2 x 256 + 20 x 8 = 913. Each of the 34 reals grows
  // by 4 bytes as a double and by 6 as an extended, giving 1049 and 1117.
  struct Case {
    const char* stamp;
    t_ReelTypeEnum width;
    size_t length;
  };
  // 21 integers, 34 reals, 18 Booleans, 3 colour bytes, 2 short strings, 20 empty texts.
  const Case cases[] = {
      {"11122025", rtSingle, 913},
      {"11122025", rtDouble, 1049},
      {"11122025", rtExtended, 1117},
      {"13082025", rtSingle, 913},
      // Texts as 256-byte buffers, and no row 15.
      {"13022025", rtSingle, 5872},
  };
  // In the last case the 20 texts take 256 bytes each instead of 8 and the Boolean of row 15 is
  // missing: 913 - 160 + 5120 - 1 = 5872. The case before it has the newer texts and row 15, hence
  // 913 again.
  for (const Case& c : cases) {
    Bloc b;
    EXPECT_EQ(bytesOf(b, c.stamp, c.width).size(), c.length) << c.stamp << " width " << int(c.width);
  }
}

// A round trip would not notice two fields exchanged in both the writer and the reader. Comparing
// the bytes with the hand-written layout does.
TEST(BlocScriptDecoupeStream, WritesTheRowsInOrder) {
  auto b = blocComplet();
  for (t_ReelTypeEnum width : kWidths) {
    EXPECT_EQ(bytesOf(*b, kProgramStamp, width), expectedRecord(*b, width)) << "width " << int(width);
  }
}

TEST(BlocScriptDecoupeStream, RoundTripAtEachWidth) {
  auto b = blocComplet();
  for (t_ReelTypeEnum width : kWidths) {
    // The block holds single-precision values, so storing them wider and reading them back loses
    // nothing and exact comparison is allowed.
    auto lu = readBack(bytesOf(*b, kProgramStamp, width), kProgramStamp, width);
    EXPECT_TRUE(reglages(*lu) == streamedPart(*b)) << "width " << int(width);
    EXPECT_EQ(lu->f_oldReferenceDirection, (t_vect2{-2.5f, 3.25f}));
    EXPECT_TRUE(lu->f_oldReferenceDefined);
    EXPECT_EQ(lu->f_listeScriptStringVizadUsed.Lines(), b->f_listeScriptStringVizadUsed.Lines());
    // Never streamed.
    EXPECT_EQ(lu->f_idLastShapeCurve, -1);
    EXPECT_EQ(lu->f_CentreReference, (t_vect3{0, 0, 0}));
    EXPECT_EQ(lu->f_PtConvergenceScript, (t_vect2{0, 0}));
    EXPECT_EQ(lu->f_PtConvergenceScript2, (t_vect2{0, 0}));
    EXPECT_EQ(lu->f_liste_Ext_Cout_radiales_div_edge1.Count(), 0);
    EXPECT_EQ(lu->f_liste_Ext_Cout_radiales_div_edge2.Count(), 0);
  }
}

TEST(BlocScriptDecoupeStream, OldStampsHoldOnlyTheAlwaysPresentRows) {
  // The source has all its fields changed, while the expected result takes only twelve values from
  // it. The others must come back at defaults, not at the values the writer had.
  auto b = blocComplet();
  ScriptBlockSettings expected;
  expected.f_typeDecoupe = b->f_typeDecoupe;
  expected.f_recouvrement = b->f_recouvrement;
  expected.f_typeSeparationZone = b->f_typeSeparationZone;
  expected.f_largeurPanneau = b->f_largeurPanneau;
  expected.f_nombrePanneauDansZone = b->f_nombrePanneauDansZone;
  expected.f_decallageScript = b->f_decallageScript;
  expected.f_DroitFilAvantCouture = b->f_DroitFilAvantCouture;
  expected.f_DroitFilApresCouture = b->f_DroitFilApresCouture;
  expected.f_critereArretLargeurPanneauSuivantUtilise = b->f_critereArretLargeurPanneauSuivantUtilise;
  expected.f_critereArretLargeurPanneauSuivant = b->f_critereArretLargeurPanneauSuivant;
  expected.f_critereMaxNombrePanneauDansBlocUtilise = b->f_critereMaxNombrePanneauDansBlocUtilise;
  expected.f_critereMaxNombrePanneauDansBloc = b->f_critereMaxNombrePanneauDansBloc;
  // Values an old stream gets that differ from a new block's.
  expected.f_SeuilRepartition_PourcentageLargeurPanneau = 0.1f;
  expected.f_CoeffProgressionPatchBloc = 0.5f;

  // Four integers, four reals and four Booleans make 16 + 16 + 4 = 36 bytes at width 4. One
  // expected record serves all three stamps, which lie before the first dated row.
  RowWriter w("01012003", rtSingle);
  w.I(TD_PatchRepartiD), w.R(0.0125f), w.I(3), w.R(1.125f), w.I(7), w.R(0.375f), w.B(false), w.B(false);
  w.B(true), w.R(5.5f), w.B(true), w.I(11);

  for (const char* stamp : {"01012002", "01012003", "08032003"}) {
    const Bytes bytes = bytesOf(*b, stamp, rtSingle);
    EXPECT_EQ(bytes, w.bytes()) << stamp;  // 36 bytes, even for the rows once written at any stamp
    auto lu = readBack(bytes, stamp, rtSingle);
    EXPECT_TRUE(reglages(*lu) == expected) << stamp;
    EXPECT_TRUE(lu->f_recouADroite);
    EXPECT_FALSE(lu->f_criterePanelsNumberRatioUtilise);
    // The ratio has a default of 0.5 although the criterion itself is off.
    EXPECT_FLOAT_EQ(lu->f_criterePanelsNumberRatio, 0.5f);
    EXPECT_EQ(lu->f_listeScriptStringVizadUsed.Count(), 0);
  }
}

// The last day without a row is tested next to the first day with it, so a boundary off by one day
// fails. The always-present rows 1, 2, 7, 10, 16, 20 and 22 have no entry here.
TEST(BlocScriptDecoupeStream, EachDatedRowStartsTheDayAfterItsDate) {
  struct Row {
    int number;
    const char* date;
    const char* dayAfter;
    // True when the block holds the row's values of blocComplet.
    std::function<bool(const Bloc&)> holdsWritten;
    // True when the block holds the row's values for a stream without it.
    std::function<bool(const Bloc&)> holdsAbsent;
  };
  // Stamps are day, month, year, so text order is not time order: the stamp of row 4 sorts after
  // that of row 6 although it is years earlier. Values are compared exactly, which works because
  // blocComplet sets the same single-precision constants.
  const Row rows[] = {
      {3, "22092009", "23092009", [](const Bloc& b) { return b.f_VariableRecouvrement == "LapVar"; },
       [](const Bloc& b) { return b.f_VariableRecouvrement.empty(); }},
      {4, "24012013", "25012013", [](const Bloc& b) { return !b.f_recouADroite; },
       [](const Bloc& b) { return b.f_recouADroite; }},
      {5, "01102018", "02102018", [](const Bloc& b) { return b.f_recou2Cotes && b.f_VariablePosRecou == "PosLap"; },
       [](const Bloc& b) { return !b.f_recou2Cotes && b.f_VariablePosRecou.empty(); }},
      {6, "23012024", "24012024", [](const Bloc& b) { return !b.f_traceRecous; },
       [](const Bloc& b) { return b.f_traceRecous; }},
      {8, "27072009", "28072009", [](const Bloc& b) { return b.f_panelWidthEvolution == 0.875f; },
       [](const Bloc& b) { return b.f_panelWidthEvolution == 1.0f; }},
      {9, "22092009", "23092009", [](const Bloc& b) { return b.f_VariableLargeurPanneau == "Width*2"; },
       [](const Bloc& b) { return b.f_VariableLargeurPanneau.empty(); }},
      {11, "22122010", "23122010", [](const Bloc& b) { return b.f_VariableNPanneau == "NPan"; },
       [](const Bloc& b) { return b.f_VariableNPanneau.empty(); }},
      {12, "23022009", "24022009",
       [](const Bloc& b) { return b.f_nombreDivisionEdge == 5 && b.f_AddCoutStart && b.f_AddCoutEnd; },
       [](const Bloc& b) { return b.f_nombreDivisionEdge == 1 && !b.f_AddCoutStart && !b.f_AddCoutEnd; }},
      {13, "01112011", "02112011", [](const Bloc& b) { return b.f_VariableDivisionEdge == "NDiv"; },
       [](const Bloc& b) { return b.f_VariableDivisionEdge.empty(); }},
      {14, "05022013", "06022013",
       [](const Bloc& b) { return b.f_distanceDivisionEdge == 2.25f && b.f_VariableDistanceDivisionEdge == "DDiv"; },
       [](const Bloc& b) { return b.f_distanceDivisionEdge == 1.0f && b.f_VariableDistanceDivisionEdge.empty(); }},
      {15, "12082025", "13082025",
       [](const Bloc& b) { return b.f_ScriptRadialAvecMethodeDivisionAngulaireAlternative; },
       [](const Bloc& b) { return !b.f_ScriptRadialAvecMethodeDivisionAngulaireAlternative; }},
      {17, "29112011", "30112011", [](const Bloc& b) { return b.f_VariableDecallageScript == "Shift"; },
       [](const Bloc& b) { return b.f_VariableDecallageScript.empty(); }},
      {18, "21112007", "22112007",
       [](const Bloc& b) { return b.f_CenterVerticalOffset == -0.625f && b.f_CenterHorizontalOffset == 0.6875f; },
       [](const Bloc& b) { return b.f_CenterVerticalOffset == 0 && b.f_CenterHorizontalOffset == 0; }},
      {19, "18032012", "19032012",
       [](const Bloc& b) { return b.f_VariableVerticalOffset == "VOff" && b.f_VariableHorizontalOffset == "HOff"; },
       [](const Bloc& b) { return b.f_VariableVerticalOffset.empty() && b.f_VariableHorizontalOffset.empty(); }},
      {21, "09032003", "10032003", [](const Bloc& b) { return b.f_positionDroitFil == PDF_DEBUT_PUIS_FIN; },
       [](const Bloc& b) { return b.f_positionDroitFil == PDF_DEBUT; }},
      {23, "07072003", "08072003",
       [](const Bloc& b) { return b.f_criterePanelsNumberRatioUtilise && b.f_criterePanelsNumberRatio == 0.3125f; },
       [](const Bloc& b) { return !b.f_criterePanelsNumberRatioUtilise && b.f_criterePanelsNumberRatio == 0.5f; }},
      {24, "06042003", "07042003",
       [](const Bloc& b) {
         // The nine values of this row appear together, so they are tested as one. Four different
         // corners and four different offsets reveal a mix-up inside the row.
         return b.f_indiceCoinDepart1 == 12 && b.f_indiceCoinDepart2 == 13 && b.f_indiceCoinFin1 == 14 &&
                b.f_indiceCoinFin2 == 15 && b.f_decallageDepart1 == 6.5f && b.f_decallageDepart2 == 7.5f &&
                b.f_decallageFin1 == 8.5f && b.f_decallageFin2 == 9.5f && b.f_indiceDirectionCrossCut == 16;
       },
       [](const Bloc& b) {
         // Without the row, all nine are 0, which is also what new settings hold, as the old-stamp
         // test shows.
         return b.f_indiceCoinDepart1 == 0 && b.f_indiceCoinDepart2 == 0 && b.f_indiceCoinFin1 == 0 &&
                b.f_indiceCoinFin2 == 0 && b.f_decallageDepart1 == 0 && b.f_decallageDepart2 == 0 &&
                b.f_decallageFin1 == 0 && b.f_decallageFin2 == 0 && b.f_indiceDirectionCrossCut == 0;
       }},
      {25, "12032003", "13032003", [](const Bloc& b) { return b.f_groupeTissuScript == "Dacron"; },
       [](const Bloc& b) { return b.f_groupeTissuScript.empty(); }},
      {26, "08062022", "09062022",
       [](const Bloc& b) {
         // One name, two reals and an integer share the row, and a reader that takes part of it
         // would shift what follows.
         return b.f_groupeTissuScriptSecondaire == "Mylar" && b.f_RecutParamsRecouvrement == 0.015625f &&
                b.f_RecutParamsLargeurPanneau == 1.0625f && b.f_RecutParamsRef == 17;
       },
       [](const Bloc& b) {
         // The missing recut width stays 0 and does not take over the block's panel width.
         return b.f_groupeTissuScriptSecondaire.empty() && b.f_RecutParamsRecouvrement == 0 &&
                b.f_RecutParamsLargeurPanneau == 0 && b.f_RecutParamsRef == 0;
       }},
      {27, "10042003", "11042003", [](const Bloc& b) { return b.f_decallageAngulaireEntreCoutures == 0.09375f; },
       [](const Bloc& b) { return b.f_decallageAngulaireEntreCoutures == 0; }},
      {28, "29112011", "30112011",
       [](const Bloc& b) { return b.f_VariableDecallageAngulaireEntreCoutures == "Angle"; },
       [](const Bloc& b) { return b.f_VariableDecallageAngulaireEntreCoutures.empty(); }},
      {29, "15042003", "16042003",
       [](const Bloc& b) { return b.f_ModePatchBloc == 19 && b.f_CoeffProgressionPatchBloc == 0.6875f + 0.001f; },
       [](const Bloc& b) { return b.f_ModePatchBloc == 0 && b.f_CoeffProgressionPatchBloc == 0.5f; }},
      {30, "19052003", "20052003",
       [](const Bloc& b) {
         return b.f_RepartitionLargeurActive && b.f_SeuilRepartition_PourcentageLargeurPanneau == 0.7f;
       },
       [](const Bloc& b) {
         // The threshold becomes 0.1 here, not the 0.6 of a new block.
         return !b.f_RepartitionLargeurActive && b.f_SeuilRepartition_PourcentageLargeurPanneau == 0.1f;
       }},
      {31, "11072023", "12072023", [](const Bloc& b) { return b.f_SymmetricalPatch; },
       [](const Bloc& b) { return !b.f_SymmetricalPatch; }},
      {32, "08042010", "09042010", [](const Bloc& b) { return b.f_QtyDecoupe == 20; },
       [](const Bloc& b) { return b.f_QtyDecoupe == 1; }},
      {33, "18082010", "19082010", [](const Bloc& b) { return b.f_VariableQtyDecoupe == "Qty"; },
       [](const Bloc& b) { return b.f_VariableQtyDecoupe.empty(); }},
      {34, "06052013", "07052013", [](const Bloc& b) { return b.f_ThreadPatches; },
       [](const Bloc& b) { return !b.f_ThreadPatches; }},
      {35, "11042012", "12042012", [](const Bloc& b) { return b.f_PatchDoigtsRatio == 1.75f; },
       [](const Bloc& b) { return b.f_PatchDoigtsRatio == 1.0f; }},
      {36, "15072013", "16072013", [](const Bloc& b) { return b.f_VariablePatchDoigtsRatio == "Ratio"; },
       [](const Bloc& b) { return b.f_VariablePatchDoigtsRatio.empty(); }},
      {37, "17052020", "18052020", [](const Bloc& b) { return b.f_PatchDoigtsOuBlockThicknessOffset == 0.005f; },
       [](const Bloc& b) { return b.f_PatchDoigtsOuBlockThicknessOffset == 0; }},
      {38, "18052020", "19052020",
       [](const Bloc& b) { return b.f_VariablePatchDoigtsOuBlockThicknessOffset == "Thick"; },
       [](const Bloc& b) { return b.f_VariablePatchDoigtsOuBlockThicknessOffset.empty(); }},
      {39, "19012021", "20012021",
       [](const Bloc& b) { return b.f_PatchDoigtsOuBlockThicknessOffsetPanelCount == 21; },
       [](const Bloc& b) { return b.f_PatchDoigtsOuBlockThicknessOffsetPanelCount == -1; }},
      {40, "24112021", "25112021",
       [](const Bloc& b) { return b.f_VariablePatchDoigtsOuBlockThicknessOffsetCount == "ThickN"; },
       [](const Bloc& b) { return b.f_VariablePatchDoigtsOuBlockThicknessOffsetCount.empty(); }},
      {41, "24052020", "25052020",
       [](const Bloc& b) { return b.f_PatchDoigtsOuBlockTracerLignesAlignement == 22; },
       [](const Bloc& b) { return b.f_PatchDoigtsOuBlockTracerLignesAlignement == 0; }},
      {42, "10042012", "11042012", [](const Bloc& b) { return b.f_CouleurMaillageCouture == t_coulRGB{1, 2, 3}; },
       [](const Bloc& b) { return b.f_CouleurMaillageCouture == t_coulRGB{100, 100, 100}; }},
      {43, "28042005", "29042005", [](const Bloc& b) { return b.f_CoeffLargeurAdvancedXcutScript == 0.4375f; },
       [](const Bloc& b) { return b.f_CoeffLargeurAdvancedXcutScript == -1.0f; }},
      {44, "09052016", "10052016", [](const Bloc& b) { return b.f_MethodeCalculAdvancedXcutScript == 18; },
       [](const Bloc& b) { return b.f_MethodeCalculAdvancedXcutScript == 0; }},
      {45, "11052017", "12052017",
       [](const Bloc& b) { return b.f_CoeffPosPremiereCoutureAdvancedXcutScript == 0.5625f; },
       [](const Bloc& b) { return b.f_CoeffPosPremiereCoutureAdvancedXcutScript == 0.5f; }},
      {46, "14052017", "15052017",
       [](const Bloc& b) { return b.f_VariableAdvancedXCutPosPremiereCouture == "First"; },
       [](const Bloc& b) { return b.f_VariableAdvancedXCutPosPremiereCouture.empty(); }},
      {47, "11082005", "12082005",
       [](const Bloc& b) {
         return b.f_FilmWidth == 1.25f && b.f_FilmOverlapWidth == 0.02f && b.f_NumberOfFilmPanelsPerSection == 23 &&
                b.f_SectionOutlineMargin == 0.07f;
       },
       [](const Bloc& b) {
         // Unlike the patch values of rows 29 and 30, the missing film values equal those of a new
         // block.
         return b.f_FilmWidth == 1.37f && b.f_FilmOverlapWidth == 0.015f && b.f_NumberOfFilmPanelsPerSection == 3 &&
                b.f_SectionOutlineMargin == 0.05f;
       }},
      {48, "29052008", "30052008", [](const Bloc& b) { return b.f_offsetAngleDroitFil == 0.0625f; },
       [](const Bloc& b) { return b.f_offsetAngleDroitFil == 0; }},
      {49, "06042009", "07042009", [](const Bloc& b) { return b.f_directionDroitFil == 4; },
       [](const Bloc& b) { return b.f_directionDroitFil == 0; }},
      {50, "09022014", "10022014", [](const Bloc& b) { return b.f_VariableTAOffset == "TAOff"; },
       [](const Bloc& b) { return b.f_VariableTAOffset.empty(); }},
      {51, "28032016", "29032016", [](const Bloc& b) { return b.f_switchDroitFil == 0.8125f; },
       [](const Bloc& b) { return b.f_switchDroitFil == 0.5f; }},
      {52, "17042012", "18042012", [](const Bloc& b) { return b.f_flipPanels; },
       [](const Bloc& b) { return !b.f_flipPanels; }},
      {53, "27012015", "28012015", [](const Bloc& b) { return b.f_VariableFlipPanels == "Flip"; },
       [](const Bloc& b) { return b.f_VariableFlipPanels.empty(); }},
      {54, "12112024", "13112024", [](const Bloc& b) { return b.f_flip1Sur2; },
       [](const Bloc& b) { return !b.f_flip1Sur2; }},
      {55, "18062017", "19062017", [](const Bloc& b) { return b.f_RotatePanels == 1.5f; },
       [](const Bloc& b) { return b.f_RotatePanels == 0; }},
      {56, "23062022", "24062022", [](const Bloc& b) { return b.f_RotatePanelsAdjustement == 0.1875f; },
       [](const Bloc& b) { return b.f_RotatePanelsAdjustement == 0; }},
      {57, "26082019", "27082019",
       [](const Bloc& b) { return b.f_PreNestingMinY == 3.5f && b.f_PreNestingMaxY == 4.75f; },
       [](const Bloc& b) { return b.f_PreNestingMinY == -1.0f && b.f_PreNestingMaxY == -1.0f; }},
      {58, "13102019", "14102019",
       [](const Bloc& b) { return b.f_VariablePreNestingMinY == "MinY" && b.f_VariablePreNestingMaxY == "MaxY"; },
       [](const Bloc& b) { return b.f_VariablePreNestingMinY.empty() && b.f_VariablePreNestingMaxY.empty(); }},
      {59, "04022020", "05022020",
       [](const Bloc& b) { return b.f_SeamsLinearMassKGpM == 0.03125f && b.f_VariableSeamsLinearMass == "Mass"; },
       [](const Bloc& b) { return b.f_SeamsLinearMassKGpM == 0 && b.f_VariableSeamsLinearMass.empty(); }},
      {60, "03092019", "04092019", [](const Bloc& b) { return b.f_AjustementAngleCouture; },
       [](const Bloc& b) { return !b.f_AjustementAngleCouture; }},
      {61, "07012013", "08012013", [](const Bloc& b) { return b.f_OneStraightEdge == 2; },
       [](const Bloc& b) { return b.f_OneStraightEdge == 0; }},
      {62, "06082009", "07082009",
       [](const Bloc& b) {
         // Both the order of the names and the accented letters, two bytes each in memory, must
         // survive the trip.
         return b.f_listeScriptStringVizadUsed.Lines() ==
                std::vector<std::string>{"Vizad one", "Vizad \xC3\xA9t\xC3\xA9"};
       },
       [](const Bloc& b) { return b.f_listeScriptStringVizadUsed.Count() == 0; }},
      {63, "28012014", "29012014",
       [](const Bloc& b) { return b.f_oldReferenceDirection == t_vect2{-2.5f, 3.25f} && b.f_oldReferenceDefined; },
       [](const Bloc& b) { return b.f_oldReferenceDirection == t_vect2{0, 0} && !b.f_oldReferenceDefined; }},
  };
  // One source block serves all rows: whatever a stamp leaves out is simply not written.
  auto b = blocComplet();
  for (const Row& row : rows) {
    // Two widths, so that the row boundaries are also checked with reals of another size.
    for (t_ReelTypeEnum width : {rtSingle, rtExtended}) {
      // Written and read at the same stamp. If the writer and the reader disagreed about the
      // boundary, the position check in readBack would fail; if both had the same wrong boundary,
      // the two predicates would tell.
      auto avant = readBack(bytesOf(*b, row.date, width), row.date, width);
      EXPECT_TRUE(row.holdsAbsent(*avant)) << "row " << row.number << " at " << row.date;
      auto apres = readBack(bytesOf(*b, row.dayAfter, width), row.dayAfter, width);
      EXPECT_TRUE(row.holdsWritten(*apres)) << "row " << row.number << " at " << row.dayAfter;
    }
  }
}

// The centre offsets have been in the stream since row 18, well before these stamps, so a 0 here
// is a value dropped for finger blocks and not a missing row. The other types keep theirs at the
// same stamp.
TEST(BlocScriptDecoupeStream, FingerBlocksOfOldStreamsLoseTheirCentreOffsets) {
  struct Case {
    T_TypeDecoupe type;
    const char* stamp;
    bool kept;
  };
  // All four finger types are tried on the last day of the old rule, and two of them on the day
  // after.
  const Case cases[] = {
      {TD_PatchDoigtsBG, "30052012", false}, {TD_PatchDoigtsBD, "30052012", false},
      {TD_PatchDoigtsHG, "30052012", false}, {TD_PatchDoigtsHD, "30052012", false},
      {TD_PatchDoigtsBG, "31052012", true},  {TD_PatchDoigtsHD, "31052012", true},
      {TD_RadialBG, "30052012", true},       {TD_RadialBG, "31052012", true},
      {TD_Custom, "30052012", true},
  };
  for (const Case& c : cases) {
    Bloc b;
    b.f_typeDecoupe = c.type;
    b.f_CenterVerticalOffset = 0.25f;
    b.f_CenterHorizontalOffset = -0.5f;
    auto lu = readBack(bytesOf(b, c.stamp, rtSingle), c.stamp, rtSingle);
    EXPECT_EQ(lu->f_CenterVerticalOffset, c.kept ? 0.25f : 0.0f) << int(c.type) << " at " << c.stamp;
    EXPECT_EQ(lu->f_CenterHorizontalOffset, c.kept ? -0.5f : 0.0f) << int(c.type) << " at " << c.stamp;
  }
}

TEST(BlocScriptDecoupeStream, GrainPositionOutsideTheEnumerationReadsAsDebut) {
  // The two blocks differ in this one field, so the first byte that differs in their records marks
  // where it is stored.
  Bloc milieu, fin;
  milieu.f_positionDroitFil = PDF_MILIEU;
  fin.f_positionDroitFil = PDF_FIN_EXCEPT_FIRST_AND_LAST;
  const Bytes finBytes = bytesOf(fin, kProgramStamp, rtSingle);
  const size_t at = firstDifference(bytesOf(milieu, kProgramStamp, rtSingle), finBytes);
  ASSERT_EQ(at, 124u);  // rows 1 to 20 with empty texts at width 4
  // The value 9 is stored as a 32-bit integer with the low byte first. PDF_MILIEU, stored as 1,
  // already differs in that low byte, so the offset found is the start of the field.
  EXPECT_EQ((Bytes(finBytes.begin() + at, finBytes.begin() + at + 4)), (Bytes{9, 0, 0, 0}));

  struct Case {
    int32_t stored;
    t_positionDroitFil read;
  };
  // The stored values 0 to 9 map one to one. Below, above and far above that range, the position
  // falls back on PDF_DEBUT and raises no error.
  const Case cases[] = {{0, PDF_DEBUT}, {1, PDF_MILIEU}, {2, PDF_FIN}, {3, PDF_DEBUT_OU_EXTREMITE},
                        {4, PDF_FIN_OU_EXTREMITE}, {5, PDF_DEBUT_OU_NOEXTREMITE}, {6, PDF_FIN_OU_NOEXTREMITE},
                        {7, PDF_DIRECTION}, {8, PDF_DEBUT_PUIS_FIN}, {9, PDF_FIN_EXCEPT_FIRST_AND_LAST},
                        {10, PDF_DEBUT}, {12, PDF_DEBUT}, {-1, PDF_DEBUT}, {256, PDF_DEBUT}};
  for (const Case& c : cases) {
    Bytes bytes = finBytes;
    // Overwrites the four bytes in place. The record keeps its length, so the position check in
    // readBack still applies.
    putInt32(bytes, at, c.stored);
    EXPECT_EQ(readBack(bytes, kProgramStamp, rtSingle)->f_positionDroitFil, c.read) << c.stored;
  }
}

// Unlike the grain position, an unknown kind is not replaced by a default: its low byte is kept
// and written again.
TEST(BlocScriptDecoupeStream, LayoutKindOutsideTheEnumerationKeepsItsLowByte) {
  Bloc b;
  Bytes bytes = bytesOf(b, kProgramStamp, rtSingle);
  // 300 is 256 + 44 and so reads as 44, and -1 has all its bits set and reads as 255.
  const std::pair<int32_t, int> cases[] = {{44, 44}, {45, 45}, {300, 44}, {-1, 255}};
  for (auto [stored, kept] : cases) {
    // The kind is row 1, hence offset 0.
    putInt32(bytes, 0, stored);
    auto lu = readBack(bytes, kProgramStamp, rtSingle);
    EXPECT_EQ(int(lu->f_typeDecoupe), kept) << stored;
    // Writing the block again puts the kept byte back in the stream, so a kind this program does
    // not know survives loading and saving when it fits in a byte.
    EXPECT_EQ(bytesOf(*lu, kProgramStamp, rtSingle)[0], uint8_t(kept));
  }
}

TEST(BlocScriptDecoupeStream, ParametricTextsAreLongAfterFebruary2025) {
  Bloc b;
  b.f_VariableRecouvrement = "Lap+1";
  // Row 3 follows the type and the overlap (8 bytes at width 4).
  const Bytes longue = bytesOf(b, kProgramStamp, rtSingle);
  // An empty text already takes the 8 bytes of its count, so five letters add just five bytes.
  EXPECT_EQ(longue.size(), 913u + 5);
  // Thirteen bytes: the count 5 over eight bytes, low byte first, then the letters with no
  // terminator.
  EXPECT_EQ((Bytes(longue.begin() + 8, longue.begin() + 21)), (Bytes{5, 0, 0, 0, 0, 0, 0, 0, 'L', 'a', 'p', '+', '1'}));
  const Bytes courte = bytesOf(b, "13022025", rtSingle);
  // In the older form a text fills a fixed 256-byte buffer, so the record length does not depend
  // on what the text holds.
  EXPECT_EQ(courte.size(), 5872u);
  // One length byte, the letters, then zero filling.
  EXPECT_EQ((Bytes(courte.begin() + 8, courte.begin() + 15)), (Bytes{5, 'L', 'a', 'p', '+', '1', 0}));
  EXPECT_EQ(readBack(courte, "13022025", rtSingle)->f_VariableRecouvrement, "Lap+1");
  EXPECT_EQ(readBack(longue, kProgramStamp, rtSingle)->f_VariableRecouvrement, "Lap+1");
}

// The change to long texts concerns the variable texts only. The two fabric group names keep their
// fixed buffers, already counted in the base lengths, so just the two listed names add 256 bytes
// each.
TEST(BlocScriptDecoupeStream, NamesAreShortStringBuffersAtEveryStamp) {
  Bloc b;
  b.f_groupeTissuScript = "Dacron";
  b.f_groupeTissuScriptSecondaire = "Mylar";
  b.f_listeScriptStringVizadUsed.Add("A");
  // 255 is the longest name that fits, as the length is held in one byte.
  b.f_listeScriptStringVizadUsed.Add(std::string(255, 'z'));
  EXPECT_EQ(bytesOf(b, kProgramStamp, rtSingle).size(), 913u + 2 * 256);
  EXPECT_EQ(bytesOf(b, "13022025", rtSingle).size(), 5872u + 2 * 256);
  for (const char* stamp : {"11122025", "13022025", "01012010"}) {
    auto lu = readBack(bytesOf(b, stamp, rtSingle), stamp, rtSingle);
    // The secondary group is not checked here because the oldest of the three stamps comes before
    // row 26 and does not hold it.
    EXPECT_EQ(lu->f_groupeTissuScript, "Dacron") << stamp;
    EXPECT_EQ(lu->f_listeScriptStringVizadUsed.Lines(), b.f_listeScriptStringVizadUsed.Lines()) << stamp;
  }
}

TEST(BlocScriptDecoupeStream, NamesLongerThan255CharactersCannotBeWritten) {
  const std::string tropLong(256, 'g');
  // Each entry puts the 256-letter text in one place of an otherwise new block. The last entry
  // depends on its index, 3, to get the older stamp below, so keep it fourth when adding cases.
  const std::function<void(Bloc&)> setters[] = {
      [&](Bloc& b) { b.f_groupeTissuScript = tropLong; },
      [&](Bloc& b) { b.f_groupeTissuScriptSecondaire = tropLong; },
      [&](Bloc& b) { b.f_listeScriptStringVizadUsed.Add(tropLong); },
      // Before the long texts, a variable text is a short string too.
      [&](Bloc& b) { b.f_VariableRecouvrement = tropLong; },
  };
  int i = 0;
  for (const auto& set : setters) {
    Bloc b;
    set(b);
    // At the program's stamp a variable text has no such limit, so the last case needs a stamp
    // that still uses the short form.
    const t_chaine8 stamp = i == 3 ? t_chaine8("13022025") : kProgramStamp;
    TMemoryStream s;
    // Caught by hand, not with EXPECT_THROW, because the message is checked too.
    try {
      b.ecrire_sur_stream(s, stamp, rtSingle);
      ADD_FAILURE() << "case " << i << " wrote a 256-character name";
    } catch (const EShortStringConvertError& e) {
      EXPECT_STREQ(e.what(), "Strings longer than 255 characters cannot be converted");
    }
    ++i;
  }
  Bloc b;
  b.f_VariableRecouvrement = tropLong;
  // The same text passes as a long text and comes back whole.
  EXPECT_EQ(readBack(bytesOf(b, kProgramStamp, rtSingle), kProgramStamp, rtSingle)->f_VariableRecouvrement, tropLong);
}

// ---- Bad input ----

TEST(BlocScriptDecoupeStream, RecordCutShortRaisesTheReadError) {
  auto b = blocComplet();
  // The three stamps cover long texts, fixed text buffers and the 36-field-byte core, here longer
  // because the reals are doubles.
  for (const char* stamp : {"11122025", "13022025", "01012003"}) {
    const Bytes bytes = bytesOf(*b, stamp, rtDouble);
    for (size_t n = 0; n < bytes.size(); ++n) {
      TMemoryStream s = streamOf(Bytes(bytes.begin(), bytes.begin() + n));
      EXPECT_THROW(Bloc::LoadFromStream(s, stamp, rtDouble), EReadError) << stamp << " cut at " << n;
    }
  }
}

TEST(BlocScriptDecoupeStream, BadCountsRaiseTheReadErrorBeforeAllocating) {
  Bloc b;
  b.f_VariableRecouvrement = "abc";
  const Bytes bytes = bytesOf(b, kProgramStamp, rtSingle);
  // The name count sits before the last point and flag (4 + 2 x 4 + 1 bytes).
  const size_t nameCount = bytes.size() - 13;
  // -1 is refused, not read as empty. A count of 1 has only the 9 bytes of the tail behind it, too
  // few for a 256-byte name, and 0x7FFFFFFF must fail before space for that many names is
  // requested.
  for (int32_t count : {-1, 1, int32_t(0x7FFFFFFF)}) {
    Bytes bad = bytes;
    putInt32(bad, nameCount, count);
    TMemoryStream s = streamOf(bad);
    EXPECT_THROW(Bloc::LoadFromStream(s, kProgramStamp, rtSingle), EReadError) << count;
  }
  // A text count larger than what is left.
  for (int64_t count : {int64_t(bytes.size()), int64_t(1) << 40}) {
    Bytes bad = bytes;
    // Offset 8 is the count of row 3, after the type and the overlap.
    putInt64(bad, 8, count);
    TMemoryStream s = streamOf(bad);
    EXPECT_THROW(Bloc::LoadFromStream(s, kProgramStamp, rtSingle), EReadError) << count;
  }
  // A count not above 0 is an empty text followed by the next row.
  Bloc vide;
  Bytes negative = bytesOf(vide, kProgramStamp, rtSingle);
  // A negative text count is tolerated, unlike a negative name count. Only its eight bytes are
  // consumed, so the next row is still read from the right place.
  putInt64(negative, 8, -5);
  auto lu = readBack(negative, kProgramStamp, rtSingle);
  EXPECT_EQ(lu->f_VariableRecouvrement, "");
  EXPECT_TRUE(reglages(*lu) == reglages(vide));
}

// ---- The script ----

TEST(ScriptDecoupe, ElementsOutOfRange) {
  // Indexes outside the list give nullptr on reading and do nothing on removal, so callers may
  // probe without checking the count first.
  T_ScriptDecoupe script;
  EXPECT_EQ(script.get_element(0), nullptr);
  for (T_TypeDecoupe t : {TD_RadialBG, TD_CrossCut, TD_Custom}) {
    auto b = std::make_unique<Bloc>();
    b->f_typeDecoupe = t;
    script.Ajouter(std::move(b));
  }
  // A null block is refused with -1 and takes no place in the list.
  EXPECT_EQ(script.Ajouter(nullptr), -1);
  ASSERT_EQ(script.Count(), 3);
  EXPECT_EQ(script.get_element(-1), nullptr);
  EXPECT_EQ(script.get_element(3), nullptr);
  EXPECT_EQ(script.get_element(2)->f_typeDecoupe, TD_Custom);
  script.Supprimer(-1);
  script.Supprimer(3);
  EXPECT_EQ(script.Count(), 3);
  script.Supprimer(1);
  ASSERT_EQ(script.Count(), 2);
  // Removing the middle block moves the following ones down: TD_Custom goes from index 2 to 1.
  // Indexes held across a removal are no longer valid.
  EXPECT_EQ(script.get_element(1)->f_typeDecoupe, TD_Custom);
  script.Vider();
  EXPECT_EQ(script.Count(), 0);
}

TEST(ScriptDecoupe, AllManualWritesAnEmptyScript) {
  T_ScriptDecoupe script;
  script.Ajouter(blocComplet());
  TMemoryStream s;
  // The script still holds its block in memory; with the flag set, just a block count of 0 is
  // written, four bytes.
  script.ecrire_sur_stream(s, kProgramStamp, rtSingle, /*p_allManual=*/true);
  EXPECT_EQ(s.Bytes(), (Bytes{0, 0, 0, 0}));
}

TEST(ScriptDecoupe, RoundTripKeepsTheBlocksInOrder) {
  for (t_ReelTypeEnum width : kWidths) {
    T_ScriptDecoupe script;
    const T_TypeDecoupe types[] = {TD_PatchDoigtsBG, TD_AdvancedCrossCut, TD_SanglesHD};
    for (T_TypeDecoupe t : types) {
      auto b = blocComplet();
      b->f_typeDecoupe = t;
      // The width depends on the type, so each block can be recognised and a change of order
      // shows.
      b->f_largeurPanneau = 1.0f + float(int(t));
      script.Ajouter(std::move(b));
    }
    TMemoryStream s;
    script.ecrire_sur_stream(s, kProgramStamp, width, /*p_allManual=*/false);
    // A four-byte count and three records. Changing the type and the width does not change a
    // record's length, so the length of an unmodified blocComplet applies to all three.
    EXPECT_EQ(s.Size(), int64_t(4 + 3 * expectedRecord(*blocComplet(), width).size()));
    // Writing leaves the position at the end, so go back before reading.
    s.SetPosition(0);
    auto lu = T_ScriptDecoupe::LoadFromStream(s, kProgramStamp, width);
    EXPECT_EQ(s.Position(), s.Size());
    ASSERT_EQ(lu->Count(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(lu->get_element(i)->f_typeDecoupe, types[i]);
      EXPECT_TRUE(reglages(*lu->get_element(i)) == streamedPart(*script.get_element(i))) << i;
    }
  }
}

TEST(ScriptDecoupe, BadBlockCountsRaiseTheReadError) {
  Bloc b;
  const Bytes record = bytesOf(b, kProgramStamp, rtSingle);
  struct Case {
    int32_t count;
    int blocks;
  };
  // Negative, more than the bytes left, and one block more than stored.
  for (const Case& c : {Case{-1, 0}, Case{-1, 1}, Case{1000000, 1}, Case{2, 1}}) {
    Bytes bytes(4);
    putInt32(bytes, 0, c.count);
    for (int i = 0; i < c.blocks; ++i) bytes.insert(bytes.end(), record.begin(), record.end());
    TMemoryStream s = streamOf(bytes);
    EXPECT_THROW(T_ScriptDecoupe::LoadFromStream(s, kProgramStamp, rtSingle), EReadError) << c.count;
  }
  // Zero is a valid count and gives an empty script, not an error.
  TMemoryStream vide = streamOf(Bytes{0, 0, 0, 0});
  EXPECT_EQ(T_ScriptDecoupe::LoadFromStream(vide, kProgramStamp, rtSingle)->Count(), 0);
}

// ---- Reference and correction ----

TEST(ReferenceDecoupe, CreateAndCopie) {
  // A new reference has empty polygons but not null ones, and is marked as starting a new block.
  t_reference_decoupe ref;
  EXPECT_EQ(ref.f_polygone->Count(), 0);
  EXPECT_EQ(ref.f_PolygoneFanProjete->Count(), 0);
  EXPECT_FALSE(ref.f_initialisee);
  EXPECT_TRUE(ref.f_nouveauBloc);
  EXPECT_EQ(ref.f_blocScriptCorresp, nullptr);

  // A local object whose address is stored: the reference points to the block without owning it,
  // so the block must outlive the reference.
  Bloc bloc;
  ref.f_polygone->Ajouter({0, 0});
  ref.f_polygone->Ajouter({1, 0});
  ref.f_PolygoneFanProjete->Ajouter({2, 3});
  ref.f_point = {4, 5};
  ref.f_direction = {0, 1};
  ref.f_initialisee = true;
  ref.f_nouveauBloc = false;
  ref.f_blocScriptCorresp = &bloc;

  // The two polygons are duplicated, whereas the block pointer is copied as it is, so the original
  // and the copy refer to the same block.
  auto copie = t_reference_decoupe::copie(ref);
  EXPECT_NE(copie->f_polygone.get(), ref.f_polygone.get());
  EXPECT_NE(copie->f_PolygoneFanProjete.get(), ref.f_PolygoneFanProjete.get());
  EXPECT_EQ(copie->f_polygone->Items(), ref.f_polygone->Items());
  EXPECT_EQ(copie->f_PolygoneFanProjete->Items(), ref.f_PolygoneFanProjete->Items());
  EXPECT_EQ(copie->f_point, ref.f_point);
  EXPECT_EQ(copie->f_direction, ref.f_direction);
  EXPECT_TRUE(copie->f_initialisee);
  // Set to false above because true is the default, so this shows that the flag was copied and not
  // just initialised.
  EXPECT_FALSE(copie->f_nouveauBloc);
  EXPECT_EQ(copie->f_blocScriptCorresp, &bloc);

  // The copy's polygons are its own.
  ref.f_polygone->Ajouter({9, 9});
  EXPECT_EQ(copie->f_polygone->Count(), 2);
}

TEST(CorrectionDecoupe, CreateAndCopie) {
  t_correction_decoupe c;
  EXPECT_EQ(c.f_decallageCorrection, 0.0f);
  // A negative value, as the nesting of the advanced cross-cut leaves when it narrows a width; the
  // copy must keep the sign.
  c.f_decallageCorrection = -0.125f;
  EXPECT_EQ(t_correction_decoupe::copie(c)->f_decallageCorrection, -0.125f);
}

}  // namespace script_decoupe_test
