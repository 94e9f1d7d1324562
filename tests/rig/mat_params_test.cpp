// The mast's parameter block: defaults, DES lines written and read back, the
// description line, the section keywords, square sections, section-property records,
// the element record and the registration of the mast kind.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "element_kind_cases.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/mat_params.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "support/scripted_dialogs.h"

namespace mat_params_test {

using rigcases::LireSuiteDES;

namespace {

// Stamps handed to the stream functions. The second one selects a layout that cannot tell a nil
// outline from an empty one.
const t_chaine8 kVersion("11122025");
const t_chaine8 kVersionAncienne("01011990");

// An empty list yields a polygon without points, not a null pointer; the comparisons below keep
// the two apart.
std::unique_ptr<t_polygone_2d> poly(std::vector<t_vect2> pts) {
  auto p = std::make_unique<t_polygone_2d>();
  for (const auto& v : pts) p->ajouter(v);
  return p;
}

t_sectionProperties record(float h, double es) {
  t_sectionProperties r;
  r.Sec_Height = h;
  r.Sec_Area = 0.00125f;
  r.Sec_I1 = 2.5e-6f;
  r.Sec_I2 = 1.25e-6f;
  r.Sec_I12 = 3e-7f;
  r.Sec_J = 4.5e-6f;
  r.Sec_ES = es;
  r.Sec_EIy = 76000.5;
  r.Sec_EIz = 81234.25;
  r.Sec_GJ = 140000.75;
  r.Sec_ML = 1.75f;
  r.Sec_kCisy = 0.4f;
  r.Sec_kCisz = 0.6f;
  r.Sec_BarySection = {0.01f, -0.02f};
  r.Sec_Thickness = 0.003f;
  return r;
}

// Every field away from its default; texts already as the DES reader gives them back.
std::unique_ptr<t_pMat> blocComplet() {
  auto p = std::make_unique<t_pMat>();
  p->nom = "MAT1";
  p->teinte = {10, 20, 30};
  p->alpha = 200;
  p->posi = {1.5f, 2, -0.25f};
  p->Symetrique = true;
  p->infos_dossier = {"ID", "OF", "CLIENT", "DESC", "DATE", "NOTES"};
  // Lists kept per section must hold two entries, as the DES reader makes one entry per section
  // and ignores extra groups.
  p->f_sectionsTube.ajouter({0.05f, 0.08f, 0});
  p->f_sectionsTube.ajouter({0.04f, 0.06f, 10});
  p->f_listePolySections.Ajouter(poly({{0.01f, 0.02f}, {-0.03f, 0.04f}, {0.05f, -0.06f}}));
  p->f_listePolySections.Ajouter(poly({}));
  p->f_listeRefSections.Add("REF A");
  p->f_listeRefSections.Add("");
  auto internes = std::make_unique<t_liste_polygone_2d>();
  // The first section has two inner outlines, of 2 points and 1 point, and the second has none, so
  // the nested counts are exercised in the text and in the stream.
  internes->Ajouter(poly({{0.001f, 0.002f}, {0.003f, 0.004f}}));
  internes->Ajouter(poly({{0.1f, 0.2f}}));
  p->f_listePolySectionsInternes.ajouter(std::move(internes));
  p->f_listePolySectionsInternes.ajouter(std::make_unique<t_liste_polygone_2d>());
  p->f_listeRediscretiseSections.ajouter(false);
  p->f_listeRediscretiseSections.ajouter(true);
  p->f_OffsetSectionsTube.ajouter({0.01f, -0.02f});
  p->f_OffsetSectionsTube.ajouter({0, 0.03f});
  p->f_vaCintre = 0.01f;
  p->f_poCintre = 0.3f;
  p->f_typeCourbeCintre = 1;
  p->f_polylineCintre3d.ajouter({0, 0, 0});
  p->f_polylineCintre3d.ajouter({0.1f, 0, 5});
  p->diago = 0.02f;
  p->listePoints.ajouter({0, 0.1f, 5});
  p->listePoints.ajouter({0.2f, 0, 10});
  p->listeNoms.Add("SPR1");
  p->listeNoms.Add("TOP");
  // A point on the default colour is written without one and reads back as four zeros, so its
  // entry must be zero here for the round trip to compare equal.
  p->listeCouleurs.ajouter({0, 0, 0, 0});
  p->listeCouleurs.ajouter({255, 1, 2, 128});
  p->listeCouleursDefault.ajouter(true);
  p->listeCouleursDefault.ajouter(false);
  p->f_SpecificLowerConnection = true;
  p->f_SpecificUpperConnection = true;
  p->f_LowerConnection = {0.1f, 0.2f, 0.3f};
  p->f_UpperConnection = {0.4f, 0.5f, 12.25f};
  p->f_SpecificLowerConnectionRef = "SPR1";
  p->f_SpecificUpperConnectionRef = "TOP";
  p->f_StructureTranslationMode = 2;
  p->f_StructureRotationMode = 3;
  p->f_StructureAttachmentTranslationStiffnessCoeff = 1.25f;
  p->f_StructureAttachmentRotationStiffnessCoeff = 2.5f;
  p->f_StructureDeformationMode = 4;
  // Track 5 and 6, bend 7 and 8: four different values, so a line cut short shows when the bend
  // fields fall back on the track fields.
  p->f_StructureTrackMode = 5;
  p->f_StructureTrackCustomGenID = 6;
  p->f_StructureBendMeasurementCurve = 7;
  p->f_StructureBendMeasurementCurveCustomGenID = 8;
  p->f_StructureIntegratedMastJackSystem = 1;
  p->f_StructureMastJackSystemLoadingN = 1500.5f;
  p->f_StructureYoungCoeff = 0.9f;
  p->f_ExcludedFromTrimmingPreProcess = true;
  // Not carried by the DES text, so egaux compares it for streams only.
  p->f_pt1 = {1, 2, 3};
  p->f_RefPt1 = "BOAT";
  p->f_RefInternePt1 = "STEP";
  p->f_UseRefOrientation = true;
  // 73500000.5 needs a double: floats of that size are 8 apart, so a pass through single width
  // would lose the half.
  p->f_sectionsProperties.ajouter(record(0, 73500000.5));
  p->f_sectionsProperties.ajouter(record(10, -1.25e9));
  p->f_typeInfoSectionProperties = 2;
  p->f_StructureYoungModulusGPa = 71.5f;
  p->f_StructureShearModulusGPa = 26.5f;
  p->f_StructurePoissonRatio = 0.33f;
  p->f_StructureMassDensity = 2650;
  p->f_StructureShowInitialMesh = true;
  p->f_StructureSubElemsNumber = 40;
  p->f_StructureEFBeamModel = 3;
  p->f_StructureIntegrateMastInFlowCalculation = true;
  p->f_StructureFluidMeshWidthFactor = 1.5f;
  p->f_StructureMergeVOI = true;
  p->f_StructureFluidMeshYoungModulus = 3.5f;
  p->f_StructureCalculateDragCd0 = 0.8f;
  p->f_StructureCalculateDragNGauss = 7;
  p->f_StructureSailLinkMeshStretchCoef = 1.75f;
  p->f_StructurePlanarMeshForAeroLoadHorizontalDefinition = 9;
  p->f_StructureNbPtsToDescribeHalfSection = 25;
  p->f_SectionDiscretizationMethod = 4;
  p->f_StructureUseConstantSectionBeamElements = true;
  p->f_StructureForceBeamDivisionAtUserDefinedSections = true;
  p->f_StructureFluidMeshChordRatio = 0.75f;
  p->f_StructureFluidMeshAftFaceWakeMode = 2;
  // Mixed case is possible in the material and Qel texts, whose case survives the round trip,
  // whereas the names and references above are upper-cased by the reader. Characters that would be
  // replaced are avoided.
  p->f_Structure_MaterialRef = "AL 6061";
  p->f_Structure_Material_Description = "Aluminium T6";
  p->f_Structure_Material_E = 69;
  p->f_Structure_Material_G = 26;
  p->f_Structure_Material_nu = 0.33f;
  p->f_Structure_Material_Density = 2700;
  p->f_ShowNeutralAxis = true;
  p->f_ShowSkin = false;
  p->f_Qel_System = "Sail_1_";
  p->f_Qel_BeamReleaseStart = "RX";
  p->f_Qel_BeamReleaseEnd = "RY";
  p->f_UsedForDTConvergence_ForQel = true;
  return p;
}

void egauxPolys(const t_liste_polygone_2d& a, const t_liste_polygone_2d& b) {
  // A failed ASSERT leaves this helper alone; the caller goes on with its next comparison.
  ASSERT_EQ(a.Count(), b.Count());
  for (int32_t i = 0; i < a.Count(); ++i) {
    const t_polygone_2d* pa = a.get_element(i);
    const t_polygone_2d* pb = b.get_element(i);
    ASSERT_EQ(pa == nullptr, pb == nullptr) << i;
    if (pa) {
      EXPECT_EQ(pa->Items(), pb->Items()) << i;
    }
  }
}

// Every field of the mast's own; the base block's placement within a tolerance the DES
// lines keep (short texts).
void egaux(const t_pMat& a, const t_pMat& b, bool p_avecStream = false) {
  EXPECT_EQ(a.teinte.R, b.teinte.R);
  EXPECT_EQ(a.alpha, b.alpha);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.posi[k], b.posi[k], 1e-6);
  EXPECT_EQ(a.Symetrique, b.Symetrique);
  EXPECT_EQ(a.infos_dossier, b.infos_dossier);
  // Exact equality can hold through the text because reals are written with up to 15 significant
  // digits, and 9 are enough to recover a float.
  EXPECT_EQ(a.f_sectionsTube.Items(), b.f_sectionsTube.Items());
  egauxPolys(a.f_listePolySections, b.f_listePolySections);
  EXPECT_EQ(a.f_listeRefSections.Lines(), b.f_listeRefSections.Lines());
  ASSERT_EQ(a.f_listePolySectionsInternes.Count(), b.f_listePolySectionsInternes.Count());
  for (int32_t i = 0; i < a.f_listePolySectionsInternes.Count(); ++i)
    egauxPolys(*a.f_listePolySectionsInternes.get_element(i),
               *b.f_listePolySectionsInternes.get_element(i));
  EXPECT_EQ(a.f_listeRediscretiseSections.Items(), b.f_listeRediscretiseSections.Items());
  EXPECT_EQ(a.f_OffsetSectionsTube.Items(), b.f_OffsetSectionsTube.Items());
  EXPECT_EQ(a.f_vaCintre, b.f_vaCintre);
  EXPECT_EQ(a.f_poCintre, b.f_poCintre);
  EXPECT_EQ(a.f_typeCourbeCintre, b.f_typeCourbeCintre);
  EXPECT_EQ(a.f_polylineCintre3d.Items(), b.f_polylineCintre3d.Items());
  EXPECT_EQ(a.diago, b.diago);
  EXPECT_EQ(a.listePoints.Items(), b.listePoints.Items());
  EXPECT_EQ(a.listeNoms.Lines(), b.listeNoms.Lines());
  EXPECT_EQ(a.listeCouleurs.Items(), b.listeCouleurs.Items());
  EXPECT_EQ(a.listeCouleursDefault.Items(), b.listeCouleursDefault.Items());
  EXPECT_EQ(a.f_SpecificLowerConnection, b.f_SpecificLowerConnection);
  EXPECT_EQ(a.f_SpecificUpperConnection, b.f_SpecificUpperConnection);
  EXPECT_EQ(a.f_LowerConnection, b.f_LowerConnection);
  EXPECT_EQ(a.f_UpperConnection, b.f_UpperConnection);
  EXPECT_EQ(a.f_SpecificLowerConnectionRef, b.f_SpecificLowerConnectionRef);
  EXPECT_EQ(a.f_SpecificUpperConnectionRef, b.f_SpecificUpperConnectionRef);
  EXPECT_EQ(a.f_StructureTranslationMode, b.f_StructureTranslationMode);
  EXPECT_EQ(a.f_StructureRotationMode, b.f_StructureRotationMode);
  EXPECT_EQ(a.f_StructureAttachmentTranslationStiffnessCoeff,
            b.f_StructureAttachmentTranslationStiffnessCoeff);
  EXPECT_EQ(a.f_StructureAttachmentRotationStiffnessCoeff,
            b.f_StructureAttachmentRotationStiffnessCoeff);
  EXPECT_EQ(a.f_StructureDeformationMode, b.f_StructureDeformationMode);
  EXPECT_EQ(a.f_StructureTrackMode, b.f_StructureTrackMode);
  EXPECT_EQ(a.f_StructureTrackCustomGenID, b.f_StructureTrackCustomGenID);
  EXPECT_EQ(a.f_StructureBendMeasurementCurve, b.f_StructureBendMeasurementCurve);
  EXPECT_EQ(a.f_StructureBendMeasurementCurveCustomGenID,
            b.f_StructureBendMeasurementCurveCustomGenID);
  EXPECT_EQ(a.f_StructureIntegratedMastJackSystem, b.f_StructureIntegratedMastJackSystem);
  EXPECT_EQ(a.f_StructureMastJackSystemLoadingN, b.f_StructureMastJackSystemLoadingN);
  EXPECT_EQ(a.f_StructureYoungCoeff, b.f_StructureYoungCoeff);
  EXPECT_EQ(a.f_ExcludedFromTrimmingPreProcess, b.f_ExcludedFromTrimmingPreProcess);
  EXPECT_EQ(a.f_RefPt1, b.f_RefPt1);
  EXPECT_EQ(a.f_RefInternePt1, b.f_RefInternePt1);
  EXPECT_EQ(a.f_UseRefOrientation, b.f_UseRefOrientation);
  ASSERT_EQ(a.f_sectionsProperties.Count(), b.f_sectionsProperties.Count());
  for (int32_t i = 0; i < a.f_sectionsProperties.Count(); ++i)
    EXPECT_EQ(a.f_sectionsProperties.get_element(i), b.f_sectionsProperties.get_element(i)) << i;
  EXPECT_EQ(a.f_typeInfoSectionProperties, b.f_typeInfoSectionProperties);
  EXPECT_EQ(a.f_StructureYoungModulusGPa, b.f_StructureYoungModulusGPa);
  EXPECT_EQ(a.f_StructureShearModulusGPa, b.f_StructureShearModulusGPa);
  EXPECT_EQ(a.f_StructurePoissonRatio, b.f_StructurePoissonRatio);
  EXPECT_EQ(a.f_StructureMassDensity, b.f_StructureMassDensity);
  EXPECT_EQ(a.f_StructureSubElemsNumber, b.f_StructureSubElemsNumber);
  EXPECT_EQ(a.f_StructureEFBeamModel, b.f_StructureEFBeamModel);
  EXPECT_EQ(a.f_StructureIntegrateMastInFlowCalculation,
            b.f_StructureIntegrateMastInFlowCalculation);
  EXPECT_EQ(a.f_StructureFluidMeshWidthFactor, b.f_StructureFluidMeshWidthFactor);
  EXPECT_EQ(a.f_StructureMergeVOI, b.f_StructureMergeVOI);
  EXPECT_EQ(a.f_StructureFluidMeshYoungModulus, b.f_StructureFluidMeshYoungModulus);
  EXPECT_EQ(a.f_StructureCalculateDragCd0, b.f_StructureCalculateDragCd0);
  EXPECT_EQ(a.f_StructureCalculateDragNGauss, b.f_StructureCalculateDragNGauss);
  EXPECT_EQ(a.f_StructureSailLinkMeshStretchCoef, b.f_StructureSailLinkMeshStretchCoef);
  EXPECT_EQ(a.f_StructurePlanarMeshForAeroLoadHorizontalDefinition,
            b.f_StructurePlanarMeshForAeroLoadHorizontalDefinition);
  EXPECT_EQ(a.f_StructureNbPtsToDescribeHalfSection, b.f_StructureNbPtsToDescribeHalfSection);
  EXPECT_EQ(a.f_SectionDiscretizationMethod, b.f_SectionDiscretizationMethod);
  EXPECT_EQ(a.f_StructureUseConstantSectionBeamElements,
            b.f_StructureUseConstantSectionBeamElements);
  EXPECT_EQ(a.f_StructureForceBeamDivisionAtUserDefinedSections,
            b.f_StructureForceBeamDivisionAtUserDefinedSections);
  EXPECT_EQ(a.f_StructureFluidMeshChordRatio, b.f_StructureFluidMeshChordRatio);
  EXPECT_EQ(a.f_StructureFluidMeshAftFaceWakeMode, b.f_StructureFluidMeshAftFaceWakeMode);
  EXPECT_EQ(a.f_Structure_MaterialRef, b.f_Structure_MaterialRef);
  EXPECT_EQ(a.f_Structure_Material_Description, b.f_Structure_Material_Description);
  EXPECT_EQ(a.f_Structure_Material_E, b.f_Structure_Material_E);
  EXPECT_EQ(a.f_Structure_Material_G, b.f_Structure_Material_G);
  EXPECT_EQ(a.f_Structure_Material_nu, b.f_Structure_Material_nu);
  EXPECT_EQ(a.f_Structure_Material_Density, b.f_Structure_Material_Density);
  EXPECT_EQ(a.f_Qel_System, b.f_Qel_System);
  EXPECT_EQ(a.f_Qel_BeamReleaseStart, b.f_Qel_BeamReleaseStart);
  EXPECT_EQ(a.f_Qel_BeamReleaseEnd, b.f_Qel_BeamReleaseEnd);
  EXPECT_EQ(a.f_UsedForDTConvergence_ForQel, b.f_UsedForDTConvergence_ForQel);
  if (p_avecStream) {
    // Fields the DES text does not carry.
    EXPECT_EQ(a.f_pt1, b.f_pt1);
    EXPECT_EQ(a.f_StructureShowInitialMesh, b.f_StructureShowInitialMesh);
    EXPECT_EQ(a.f_ShowNeutralAxis, b.f_ShowNeutralAxis);
    EXPECT_EQ(a.f_ShowSkin, b.f_ShowSkin);
    EXPECT_EQ(a.nom, b.nom);
    EXPECT_EQ(a.angles, b.angles);
  }
}

// ---- Defaults

TEST(MatDefaults, CreateGivesTheTableDefaultsInGrey) {
  // These values come from the constructor alone. A description line with missing values can set
  // others, for example 0 instead of 70 for the Young modulus.
  const t_pMat p;
  EXPECT_EQ(p.teinte.R, 50);
  EXPECT_EQ(p.teinte.G, 50);
  EXPECT_EQ(p.teinte.B, 50);
  EXPECT_EQ(p.f_sectionsTube.Count(), 0);
  EXPECT_EQ(p.f_vaCintre, 0);
  EXPECT_EQ(p.f_poCintre, 0.5f);
  EXPECT_EQ(p.diago, 0.01f);
  EXPECT_EQ(p.f_StructureTrackCustomGenID, -1);
  EXPECT_EQ(p.f_StructureBendMeasurementCurveCustomGenID, -1);
  EXPECT_EQ(p.f_StructureYoungCoeff, 1.0f);
  EXPECT_EQ(p.f_StructureYoungModulusGPa, 70);
  EXPECT_EQ(p.f_StructureShearModulusGPa, 25.5f);
  EXPECT_EQ(p.f_StructurePoissonRatio, 0.34f);
  EXPECT_EQ(p.f_StructureMassDensity, 2700);
  EXPECT_EQ(p.f_StructureSubElemsNumber, 50);
  EXPECT_EQ(p.f_StructureEFBeamModel, -1);
  EXPECT_EQ(p.f_StructureFluidMeshWidthFactor, 1.0f);
  EXPECT_EQ(p.f_StructureFluidMeshYoungModulus, 2.0f);
  EXPECT_EQ(p.f_StructureCalculateDragNGauss, 5);
  EXPECT_EQ(p.f_StructureSailLinkMeshStretchCoef, 1.5f);
  EXPECT_EQ(p.f_StructurePlanarMeshForAeroLoadHorizontalDefinition, 2);
  EXPECT_EQ(p.f_StructureNbPtsToDescribeHalfSection, 19);
  EXPECT_EQ(p.f_StructureFluidMeshChordRatio, 1.0f);
  EXPECT_TRUE(p.f_ShowSkin);
  EXPECT_FALSE(p.f_ShowNeutralAxis);
  EXPECT_FALSE(p.f_StructureIntegrateMastInFlowCalculation);
  EXPECT_FALSE(p.Get_ExcludedFromTrimmingPreProcess());
}

TEST(MatDefaults, CopiesAreDeepAndKeepEveryField) {
  auto p = blocComplet();
  auto copie = p->get_copy();
  auto* mat = dynamic_cast<t_pMat*>(copie.get());
  ASSERT_NE(mat, nullptr);
  egaux(*p, *mat, true);
  // Changing the source after the copy shows whether outlines and records are shared: a shallow
  // copy would now give (9, 9) and a height of 3.
  p->f_listePolySections.get_element(0)->set_element(0, {9, 9});
  p->f_sectionsProperties.set_element(0, record(3, 1));
  EXPECT_EQ(mat->f_listePolySections.get_element(0)->get_element(0), (t_vect2{0.01f, 0.02f}));
  EXPECT_EQ(mat->f_sectionsProperties.get_element(0).Sec_Height, 0);
  mat->Set_ExcludedFromTrimmingPreProcess(false);
  EXPECT_FALSE(mat->Get_ExcludedFromTrimmingPreProcess());
}

TEST(MatRegistration, MastKindCreatesAMastBlock) {
  // Registration belongs to one factory, so a new one returns null for the mast kind until the rig
  // classes are registered with it.
  ElementFactory factory;
  EXPECT_EQ(factory.CreateParamBlock(MAT), nullptr);
  RegisterRigElementClasses(factory);
  auto bloc = factory.CreateParamBlock(MAT);
  ASSERT_NE(dynamic_cast<t_pMat*>(bloc.get()), nullptr);
  EXPECT_EQ(bloc->teinte.R, 50);
}

// ---- DES text

std::vector<std::string> lignes(const t_pMat& p) {
  TStringList l;
  p.EcrireLignesDES(l);
  return l.Lines();
}

std::unique_ptr<t_pMat> relire(const std::vector<std::string>& p_lignes) {
  auto p = std::make_unique<t_pMat>();
  for (const auto& l : p_lignes) {
    bool pris = false;
    LireSuiteDES(*p, l, &pris);
    // longueur= is written but not taken on reading, so it is the one key allowed to stay untaken.
    EXPECT_TRUE(pris || l.rfind("longueur=", 0) == 0) << l;
  }
  return p;
}

TEST(MatDES, BlockReadsBackToTheSameValues) {
  // Reading starts from a default block, so a field lost from the text keeps its default and
  // differs from the source.
  auto p = blocComplet();
  auto relu = relire(lignes(*p));
  egaux(*p, *relu);
}

TEST(MatDES, LinesComeInTheirOrderWithTheirValueForms) {
  auto p = blocComplet();
  const auto l = lignes(*p);
  // The fixed indices below depend on this count; a block without sections writes fewer lines.
  ASSERT_EQ(l.size(), 16u);
  EXPECT_EQ(l[0], "couleur=(10,20,30,200)");
  EXPECT_EQ(l[3], "code=Symetrique");
  // The bend goes out in percent. Widening to double before multiplying matters, because 0.01f
  // then counts as 0.00999999977648258 and those digits reach the text.
  EXPECT_EQ(l[4], "cintre=(" + ReelToStrPoint(double(0.01f) * 100) + "," +
                      ReelToStrPoint(double(0.3f) * 100) + ")");
  EXPECT_EQ(l[5], "tailleancragesinduits=" + ReelToStrPoint(double(0.02f)));
  EXPECT_EQ(l[6].rfind("sections=(0.0500000007450581,0.0799999982118607,0,", 0), 0u) << l[6];
  // A group is a point count followed by x, y pairs; the empty second outline becomes (0).
  EXPECT_EQ(l[7], "sectionscustom=(3,0.00999999977648258,0.0199999995529652,"
                  "-0.0299999993294477,0.0399999991059303,0.0500000007450581,"
                  "-0.0599999986588955)(0)");
  // One group per section, whose first value is the re-discretisation flag: 0 for false, 1 for
  // true.
  EXPECT_EQ(l[8], "propsectionscustom=(0,0,0)(1,0,0)");
  EXPECT_EQ(l[9], "sectionsref=(REF A)()");
  // Three groups for two sections: a leading (0), which the reader skips, then one group each. The
  // first section's group reads as 2 inner outlines, one of 2 points with four coordinates and one
  // of 1 point with two.
  EXPECT_EQ(l[10], "sectionscustominternalpoly=(0)(2,2,0.00100000004749745,"
                   "0.0020000000949949,0.00300000002607703,0.00400000018998981,1,"
                   "0.100000001490116,0.200000002980232)(0)");
  EXPECT_EQ(l[11], "longueur=" + ReelToStrPoint(double(0.02f)));
  // SPR1 is on the default colour and stops after its coordinates; TOP adds a 0 for not default,
  // then its four colour bytes.
  EXPECT_EQ(l[12], "ancragesinduits=(SPR1,0,0.100000001490116,5)(TOP,0.200000002980232,0,10,0,"
                   "255,1,2,128)");
  EXPECT_EQ(l[13], "dossier=(ID,OF,CLIENT,DESC,DATE,NOTES)");
  EXPECT_EQ(l[14].rfind("description=(1,0.100000001490116,", 0), 0u) << l[14];
  EXPECT_EQ(l[15], "listepts=(0,0,0)(0.100000001490116,0,5)");
}

TEST(MatDES, MastWithoutSectionsWritesNoSectionLinesButTheBendPoints) {
  t_pMat p;
  const auto l = lignes(p);
  // The substring is also part of sectionscustom, propsectionscustom, sectionsref and
  // sectionscustominternalpoly, so one search covers them all.
  for (const auto& ligne : l) EXPECT_EQ(ligne.find("sections"), std::string::npos) << ligne;
  EXPECT_EQ(l.back(), "listepts=");
  EXPECT_EQ(l[l.size() - 4], "longueur=0.00999999977648258");
}

TEST(MatDES, TextsComeBackUpperCasedAndMaterialTextsReplaced) {
  auto p = blocComplet();
  p->listeNoms.SetStrings(0, "spr1 ");
  // Parentheses and commas separate groups and values in the line, so they cannot stay inside a
  // reference. Each becomes an underscore, and a(b),c gives a_b__c; the upper case comes later, on
  // reading.
  p->f_listeRefSections.SetStrings(0, "a(b),c");
  p->f_SpecificLowerConnectionRef = " low";
  p->f_RefPt1 = "boat";
  // Material texts follow another rule: = and ; turn into underscores, round and square brackets
  // into braces, outer blanks go, and the case stays.
  p->f_Structure_MaterialRef = "E=70;G(x)[y]";
  p->f_Structure_Material_Description = " a,b ";
  const auto l = lignes(*p);
  EXPECT_EQ(l[9], "sectionsref=(a_b__c)()");
  auto relu = relire(l);
  EXPECT_EQ(relu->listeNoms[0], "SPR1");
  EXPECT_EQ(relu->f_listeRefSections[0], "A_B__C");
  EXPECT_EQ(relu->f_SpecificLowerConnectionRef, "LOW");
  EXPECT_EQ(relu->f_RefPt1, "BOAT");
  EXPECT_EQ(relu->f_Structure_MaterialRef, "E_70_G{x}{y}");
  EXPECT_EQ(relu->f_Structure_Material_Description, "a_b");
}

TEST(MatDES, IntegrateInFlowIsWrittenZeroForTrue) {
  // Unlike the flag in the next test, true goes out as 0 and false as -1, and the reader has to
  // match. A line without the value gives false.
  for (bool v : {true, false}) {
    t_pMat p;
    p.f_StructureIntegrateMastInFlowCalculation = v;
    const std::string d = p.GetLigneDescription();
    // Group 15 follows the five values 0,50,0,0 of groups 12 to 14 (no records).
    EXPECT_NE(d.find(",0,0,50,0,0," + std::string(v ? "0" : "-1") + ","), std::string::npos) << d;
    t_pMat relu;
    LireSuiteDES(relu, d);
    EXPECT_EQ(relu.f_StructureIntegrateMastInFlowCalculation, v);
  }
}

TEST(MatDES, BooleansAreOneAndZero) {
  t_pMat p;
  p.f_SpecificLowerConnection = true;
  // The leading 1 is the flag set above. The four empty places after the twelfth value are texts
  // without content; they keep their commas so that the values after them stay in position.
  const std::string d = p.GetLigneDescription();
  EXPECT_EQ(d.rfind("description=(1,0,0,0,0,0,0,0,0,0,0,1,,,,,0,0,", 0), 0u) << d;
}

// ---- Description line cut short

struct CasCourt {
  int32_t valeurs;  // how many values of the full line are kept
  int32_t planar;
  int32_t nbPts;
  int32_t bend;
  int32_t bendId;
  bool qelVide;
};

TEST(MatDescription, ShortLinesLeaveTheLaterFieldsAtTheReadingDefaults) {
  auto p = blocComplet();
  // Records take a variable number of places in the line, so the list is emptied to give the
  // values fixed positions, 0 to 58.
  p->f_sectionsProperties.vider();
  const std::string complete = p->GetLigneDescription();
  std::vector<std::string> v;
  {
    // Drops the 13 characters of description=( in front and the closing parenthesis, 14 in all.
    std::string corps = complete.substr(13, complete.size() - 14);
    size_t debut = 0;
    // Empty values are kept, since position alone identifies a value. No comma follows the last
    // piece, and substr then stops at the end of the text.
    for (;;) {
      const size_t virgule = corps.find(',', debut);
      v.push_back(corps.substr(debut, virgule - debut));
      if (virgule == std::string::npos) break;
      debut = virgule + 1;
    }
  }
  ASSERT_EQ(v.size(), 59u);
  // Group 18 is values 32 and 33, the Qel texts 37 to 39, group 21 ends at 43, group 27
  // is values 56 and 57.
  const CasCourt cas[] = {
      {32, 21, 19, 5, -1, true},   // stops before group 18
      {33, 9, 19, 5, -1, true},    // stops inside group 18
      {34, 9, 25, 5, -1, true},    // stops after group 18
      {44, 9, 25, 5, 6, false},    // stops after group 21
      {56, 9, 25, 5, 6, false},    // stops before group 27
      {59, 9, 25, 7, 8, false},    // the whole line
  };
  // With 33 values, places 0 to 32 are kept: the planar value 9 is read, while the half-section
  // count at place 33 is missing and falls back to 19. With 32 values the planar value is missing
  // too and becomes 21, not the constructor's 2.
  for (const auto& c : cas) {
    std::string ligne = "description=(";
    for (int32_t i = 0; i < c.valeurs; ++i) ligne += (i ? "," : "") + v[size_t(i)];
    ligne += ")";
    t_pMat relu;
    LireSuiteDES(relu, ligne);
    EXPECT_EQ(relu.f_StructurePlanarMeshForAeroLoadHorizontalDefinition, c.planar) << c.valeurs;
    EXPECT_EQ(relu.f_StructureNbPtsToDescribeHalfSection, c.nbPts) << c.valeurs;
    // Without values of its own the bend measurement follows the track: mode 5 on all the cut
    // lines, and identifier 6 for the cuts at 44 and 56 values, while the shorter ones give -1.
    // The whole line brings its own 7 and 8.
    EXPECT_EQ(relu.f_StructureBendMeasurementCurve, c.bend) << c.valeurs;
    EXPECT_EQ(relu.f_StructureBendMeasurementCurveCustomGenID, c.bendId) << c.valeurs;
    EXPECT_EQ(relu.f_Qel_System.empty(), c.qelVide) << c.valeurs;
    EXPECT_EQ(relu.f_StructureTrackMode, 5);
  }
}

// "description=(" and the values, the 17 values before the record count first.
std::string ligneDescription(const std::vector<std::string>& p_avantCompte,
                             const std::vector<std::string>& p_suite) {
  std::vector<std::string> v = p_avantCompte;
  // Pads with empty texts, so the record count lands at place 17 however few values a test gives.
  v.resize(17);
  v.insert(v.end(), p_suite.begin(), p_suite.end());
  std::string ligne = "description=(";
  for (size_t i = 0; i < v.size(); ++i) ligne += (i ? "," : "") + v[i];
  return ligne + ")";
}

TEST(MatDescription, MissingOrBadValuesTakeTheirDefaults) {
  // Collects dialog texts, so the final check can show that bad values are replaced without a
  // message to the user.
  testsupport::ScriptedDialogs dialogues;
  t_pMat p;
  // Set away from the expected result: a missing value must overwrite it with 0 rather than leave
  // the field as it was.
  p.f_StructureYoungModulusGPa = 99;
  // Neither x nor abc is a number: the flag becomes false and the coordinate 0. After the count 2,
  // the first record takes six values: 1.5 as its height, xx as its area, 3 in units of 1e-6 for
  // Sec_I1, and three more. The 7 then opens the second record as its height.
  LireSuiteDES(p, ligneDescription({"x", "", "", "", "1", "abc"}, {"2", "1.5", "xx", "3", "4", "5", "6", "7"}));
  EXPECT_FALSE(p.f_SpecificLowerConnection);
  EXPECT_TRUE(p.f_SpecificUpperConnection);
  EXPECT_EQ(p.f_UpperConnection, (t_vect3{0, 0, 0}));
  EXPECT_EQ(p.f_StructureYoungCoeff, 1.0f);
  ASSERT_EQ(p.f_sectionsProperties.Count(), 2);
  const auto r0 = p.f_sectionsProperties.get_element(0);
  EXPECT_EQ(r0.Sec_Height, 1.5f);
  EXPECT_EQ(r0.Sec_Area, 0);
  EXPECT_FLOAT_EQ(r0.Sec_I1, 3e-6f);
  // Missing record fields have their own defaults rather than zero: 0.5 here, 1e10 for both
  // barycentre coordinates and -1 for the thickness.
  EXPECT_EQ(r0.Sec_kCisy, 0.5f);
  EXPECT_EQ(r0.Sec_BarySection, (t_vect2{1e10f, 1e10f}));
  EXPECT_EQ(r0.Sec_Thickness, -1.0f);
  EXPECT_EQ(p.f_sectionsProperties.get_element(1).Sec_Height, 7);
  EXPECT_EQ(p.f_StructureYoungModulusGPa, 0);
  EXPECT_EQ(p.f_StructureSubElemsNumber, 50);
  EXPECT_EQ(p.f_StructureCalculateDragNGauss, 5);
  EXPECT_EQ(p.f_StructureEFBeamModel, -1);
  EXPECT_FALSE(p.f_StructureIntegrateMastInFlowCalculation);
  // The first group holds no numbers and the second is not closed; a section with zero sizes and
  // height is still added.
  LireSuiteDES(p, "sections=(a,b,c,d)(");
  LireSuiteDES(p, "ancragesinduits=(,x)");
  EXPECT_EQ(p.f_sectionsTube.get_element(0), (t_vect3{0, 0, 0}));
  EXPECT_EQ(p.listePoints.get_element(0), (t_vect3{0, 0, 0}));
  EXPECT_TRUE(dialogues.texts().empty());
}

TEST(MatDescription, RecordCountBeyondTheLineAppendsNoMoreThanItHolds) {
  t_pMat p;
  // The count claims two thousand million records but two values follow. The number of records is
  // held to the number of values left, which keeps a corrupt count from allocating without bound.
  LireSuiteDES(p, ligneDescription({}, {"2000000000", "1", "2"}));
  EXPECT_EQ(p.f_sectionsProperties.Count(), 2);
}

// ---- Section keywords

TEST(MatSections, SectionGroupsAppendToTheFiveListsWithTheirOffsets) {
  t_pMat p;
  // Values after the third are the offset; a missing one is 0, so 0.01 alone gives (0.01, 0).
  LireSuiteDES(p, "sections=(0.05,0.08,0)(0.04,0.06,10,0.01)");
  ASSERT_EQ(p.f_sectionsTube.Count(), 2);
  EXPECT_EQ(p.f_sectionsTube.get_element(1), (t_vect3{0.04f, 0.06f, 10}));
  EXPECT_EQ(p.f_OffsetSectionsTube.get_element(0), (t_vect2{0, 0}));
  EXPECT_EQ(p.f_OffsetSectionsTube.get_element(1), (t_vect2{0.01f, 0}));
  // Each section also appends an empty outline, an empty reference, an inner list and a flag of
  // true, so the lists stay index for index with the tubes. The later keywords fill these entries
  // instead of adding more.
  EXPECT_EQ(p.f_listePolySections.Count(), 2);
  EXPECT_EQ(p.f_listePolySections.get_element(0)->Count(), 0);
  EXPECT_EQ(p.f_listeRefSections.Lines(), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(p.f_listePolySectionsInternes.Count(), 2);
  EXPECT_EQ(p.f_listeRediscretiseSections.Items(), (std::vector<bool>{true, true}));
}

TEST(MatSections, CustomOutlinesReadBadCoordinatesAsZeroAndIgnoreExtraGroups) {
  t_pMat p;
  // One section sets the limit for the lines that follow: a second outline, reference or inner
  // group has no entry to go to and is dropped.
  LireSuiteDES(p, "sections=(0.05,0.08,0)");
  // The 3 points are (0, 0), then (1, x) read as (1, 0), then (1, 1).
  LireSuiteDES(p, "sectionscustom=(3,0,0,1,x,1,1)(2,5,5,6,6)");
  ASSERT_EQ(p.f_listePolySections.Count(), 1);
  EXPECT_EQ(p.f_listePolySections.get_element(0)->Items(),
            (std::vector<t_vect2>{{0, 0}, {1, 0}, {1, 1}}));
  LireSuiteDES(p, "sectionsref=(ref a)(ref b)");
  EXPECT_EQ(p.f_listeRefSections.Lines(), (std::vector<std::string>{"REF A"}));
  // (9,1,1,1) stands in the leading place, which belongs to no section, and is skipped. The next
  // group means 1 outline of 2 points, and the last has no section left.
  LireSuiteDES(p, "sectionscustominternalpoly=(9,1,1,1)(1,2,0.1,0.2,0.3,0.4)(1,1,5,5)");
  ASSERT_EQ(p.f_listePolySectionsInternes.Count(), 1);
  const auto* internes = p.f_listePolySectionsInternes.get_element(0);
  ASSERT_EQ(internes->Count(), 1);
  EXPECT_EQ(internes->get_element(0)->Items(), (std::vector<t_vect2>{{0.1f, 0.2f}, {0.3f, 0.4f}}));
}

TEST(MatSections, CustomCountsCannotGrowPastTheGroup) {
  t_pMat p;
  LireSuiteDES(p, "sections=(0.05,0.08,0)");
  // One coordinate pair is present, so one point is built whatever the count says.
  LireSuiteDES(p, "sectionscustom=(2000000000,1,2)");
  EXPECT_EQ(p.f_listePolySections.get_element(0)->Items(), (std::vector<t_vect2>{{1, 2}}));
  LireSuiteDES(p, "sectionscustominternalpoly=(0)(2000000000,2000000000,1,2)");
  // Four values stand in the group, which bounds the outlines it may produce; the exact number is
  // left open.
  EXPECT_LE(p.f_listePolySectionsInternes.get_element(0)->Count(), 4);
}

TEST(MatSections, PropFlagsFollowTheNumberOfCustomOutlines) {
  t_pMat p;
  LireSuiteDES(p, "sections=(1,1,0)(1,1,1)(1,1,2)");
  // An outline without a group gets true: one group of 0 for three outlines gives false, true,
  // true.
  LireSuiteDES(p, "propsectionscustom=(0,0,0)");
  EXPECT_EQ(p.f_listeRediscretiseSections.Items(), (std::vector<bool>{false, true, true}));
  // The first value of a group sets the flag, so (0,1,1) is false and (1,0,0) is true; the fourth
  // and fifth groups lie beyond the three outlines.
  LireSuiteDES(p, "propsectionscustom=(0,0,0)(0,1,1)(1,0,0)(0,0,0)(0,0,0)");
  EXPECT_EQ(p.f_listeRediscretiseSections.Items(), (std::vector<bool>{false, false, true}));
  p.f_listeRediscretiseSections.vider();
  LireSuiteDES(p, "propsectionscustom=");
  EXPECT_EQ(p.f_listeRediscretiseSections.Items(), (std::vector<bool>{true, true, true}));
}

TEST(MatSections, NamedPointsTakeTheirNamesAndColours) {
  t_pMat p;
  // After the coordinates come the default-colour flag and four colour bytes. spr1 has neither,
  // which means the default colour and zeros.
  LireSuiteDES(p, "ancragesinduits=(spr1,0,0.1,5)(top,0,0,10,0,255,0,0,255)");
  EXPECT_EQ(p.listeNoms.Lines(), (std::vector<std::string>{"SPR1", "TOP"}));
  EXPECT_EQ(p.listePoints.get_element(0), (t_vect3{0, 0.1f, 5}));
  EXPECT_EQ(p.listeCouleursDefault.Items(), (std::vector<bool>{true, false}));
  EXPECT_EQ(p.listeCouleurs.get_element(0), (t_coul4Byte{0, 0, 0, 0}));
  EXPECT_EQ(p.listeCouleurs.get_element(1), (t_coul4Byte{255, 0, 0, 255}));
}

TEST(MatSections, ListLinesEndingWithASlashAskForTheNextLine) {
  const char* cles[] = {"sections", "ancragesinduits", "sectionscustom", "propsectionscustom",
                        "listepts", "sectionscustominternalpoly", "sectionsref"};
  for (const char* cle : cles) {
    t_pMat p;
    // A true result tells the caller that a continuation line is expected; without the final slash
    // the list ends here.
    EXPECT_TRUE(LireSuiteDES(p, std::string(cle) + "=(1,2,3)/")) << cle;
    EXPECT_FALSE(LireSuiteDES(p, std::string(cle) + "=(1,2,3)")) << cle;
  }
  t_pMat p;
  // The continuation repeats the keyword and appends, so the first point must not be cleared.
  LireSuiteDES(p, "listepts=(1,2,3)/");
  LireSuiteDES(p, "listepts=(4,5,6)");
  EXPECT_EQ(p.f_polylineCintre3d.Items(), (std::vector<t_vect3>{{1, 2, 3}, {4, 5, 6}}));
}

TEST(MatSections, BendAndOtherKeywords) {
  t_pMat p;
  // Percentages: 2.5 becomes 0.025 and 40 becomes 0.4. Empty values give 0, also for the second
  // one, whose constructor default is 0.5.
  LireSuiteDES(p, "cintre=(2.5,40)");
  EXPECT_EQ(p.f_vaCintre, 0.025f);
  EXPECT_EQ(p.f_poCintre, 0.4f);
  LireSuiteDES(p, "cintre=()");
  EXPECT_EQ(p.f_vaCintre, 0);
  EXPECT_EQ(p.f_poCintre, 0);
  LireSuiteDES(p, "tailleancragesinduits=0.05");
  EXPECT_EQ(p.diago, 0.05f);
  bool pris = true;
  // pris starts true so that the reader has to clear it. diago stays at 0.05 although the writer
  // fills longueur from diago.
  LireSuiteDES(p, "longueur=3", &pris);
  EXPECT_FALSE(pris);
  EXPECT_EQ(p.diago, 0.05f);
}

// ---- Square sections and section properties

TEST(MatSquareSections, RectangleStartsAtTheMiddleOfThePlusXSide) {
  t_pMat p;
  // In the outline 0.05 and 0.08 are half sizes: corners lie at (±0.05, ±0.08), mid-side points at
  // (±0.05, 0), and the start is repeated to close it, 7 points in all.
  LireSuiteDES(p, "sections=(0.05,0.08,0)(0.04,0.06,10)");
  // An inner outline and, next, a nil outer one are put in place to be replaced: the call empties
  // the inner list and builds the missing outline.
  p.f_listePolySectionsInternes.get_element(0)->Ajouter(poly({{1, 1}}));
  p.f_listePolySections.set_element(1, nullptr);
  p.setSquareSections();
  EXPECT_EQ(p.f_listePolySections.get_element(0)->Items(),
            (std::vector<t_vect2>{{0.05f, 0}, {0.05f, 0.08f}, {-0.05f, 0.08f}, {-0.05f, 0},
                                  {-0.05f, -0.08f}, {0.05f, -0.08f}, {0.05f, 0}}));
  ASSERT_NE(p.f_listePolySections.get_element(1), nullptr);
  EXPECT_EQ(p.f_listePolySections.get_element(1)->Count(), 7);
  EXPECT_EQ(p.f_listePolySectionsInternes.get_element(0)->Count(), 0);
  EXPECT_EQ(p.f_listeRediscretiseSections.Items(), (std::vector<bool>{false, false}));
}

TEST(MatSquareSections, MissingEntriesAreCreated) {
  t_pMat p;
  // Filling the tube list directly bypasses the reader, so the parallel lists are still empty and
  // the call has to extend them.
  p.f_sectionsTube.ajouter({1, 2, 0});
  p.setSquareSections();
  EXPECT_EQ(p.f_listePolySections.Count(), 1);
  EXPECT_EQ(p.f_listePolySectionsInternes.Count(), 1);
  EXPECT_EQ(p.f_listeRediscretiseSections.Items(), (std::vector<bool>{false}));
}

TEST(MatSectionProperties, SynchroniserUpdatesHeightsAndAppendsDefaults) {
  t_pMat p;
  LireSuiteDES(p, "sections=(0.05,0.08,1.5)(0.04,0.06,10)");
  // The record starts at height 0 while its section is at 1.5: the height is corrected and the
  // other fields stay. The second section has no record and gets a default one at height 10.
  p.f_sectionsProperties.ajouter(record(0, 5));
  p.SynchroniserProprietesSections();
  ASSERT_EQ(p.f_sectionsProperties.Count(), 2);
  auto attendu = record(1.5f, 5);
  EXPECT_EQ(p.f_sectionsProperties.get_element(0), attendu);
  t_sectionProperties defaut;
  defaut.Sec_Height = 10;
  EXPECT_EQ(p.f_sectionsProperties.get_element(1), defaut);
}

// ---- Element record

class MatStream
    : public ::testing::TestWithParam<std::tuple<t_ReelTypeEnum, const t_chaine8*>> {};

TEST_P(MatStream, FullBlockRoundTrips) {
  const auto [largeur, version] = GetParam();
  auto p = blocComplet();
  p->angles = {0.1f, 0.2f, 0.3f};
  // A nil outline is the case in which the two stamps differ.
  p->f_listePolySections.Ajouter(nullptr);
  TMemoryStream s;
  p->WriteToStream(s, *version, largeur);
  s.Seek(0, soBeginning);
  t_pMat relu(s, *version, largeur);
  // Reading must consume the record to its last byte, otherwise data stored after it would be
  // misread.
  EXPECT_EQ(s.Position(), s.Size());
  if (*version == kVersion) {
    egaux(*p, relu, true);
  } else {
    // Old stamps cannot mark a nil outline: it comes back empty.
    ASSERT_EQ(relu.f_listePolySections.Count(), 3);
    EXPECT_EQ(relu.f_listePolySections.get_element(2)->Count(), 0);
    // Put back to nil so that the remaining fields can be compared and the second writing starts
    // from an equal block.
    relu.f_listePolySections.set_element(2, nullptr);
    egaux(*p, relu, true);
  }
  TMemoryStream again;
  relu.WriteToStream(again, *version, largeur);
  EXPECT_EQ(again.Bytes(), s.Bytes());
}

INSTANTIATE_TEST_SUITE_P(
    WidthsAndStamps, MatStream,
    ::testing::Combine(::testing::Values(rtSingle, rtDouble, rtExtended),
                       ::testing::Values(&kVersion, &kVersionAncienne)));

TEST(MatStreamLayout, ListCountsAndStiffnessWidths) {
  t_pMat vide;
  TMemoryStream base;
  // The qualified call writes the base part alone, and its size is the offset at which the mast's
  // own data starts.
  static_cast<const t_pElt&>(vide).t_pElt::WriteToStream(base, kVersion, rtSingle);
  const int64_t debut = base.Size();

  t_pMat p;
  LireSuiteDES(p, "sections=(0.05,0.08,0)");
  p.f_listeRefSections.SetStrings(0, "AB");
  TMemoryStream s;
  p.WriteToStream(s, kVersion, rtSingle);
  s.Seek(debut, soBeginning);
  // Counts differ in width: 8 bytes for the tube sections and the offsets, 4 for the outlines,
  // references, inner lists and flags.
  EXPECT_EQ(ReadInt64FromStream(s), 1);  // tube sections
  s.Seek(3 * 4, soCurrent);
  EXPECT_EQ(ReadIntegerFromStream(s), 1);  // outlines
  // One empty outline, then the references: an Int32 count and the text.
  t_liste_polygone_2d un;
  un.Ajouter(poly({}));
  TMemoryStream polys;
  un.Ecrire_sur_stream_Extended(polys, kVersion);
  // 8 bytes of section count, 12 of section, then the outlines, whose length is measured by
  // writing an equal list to its own stream.
  s.Seek(debut + 8 + 12 + polys.Size(), soBeginning);
  EXPECT_EQ(ReadIntegerFromStream(s), 1);
  EXPECT_EQ(ReadStringFromStream(s), "AB");
  // Inner outline lists (Int32 count), then the flags: Int32 count and one byte.
  EXPECT_EQ(ReadIntegerFromStream(s), 1);
  s.Seek(1 + 4, soCurrent);  // nil flag byte and the empty list's count
  EXPECT_EQ(ReadIntegerFromStream(s), 1);
  EXPECT_EQ(ReadByteFromStream(s), 1);
  EXPECT_EQ(ReadInt64FromStream(s), 1);  // offsets

  // The section records keep 8-byte stiffnesses at every width.
  for (t_ReelTypeEnum w : {rtSingle, rtDouble, rtExtended}) {
    t_pMat a, b;
    b.f_sectionsProperties.ajouter(record(0, 1));
    TMemoryStream sa, sb;
    a.WriteToStream(sa, kVersion, w);
    b.WriteToStream(sb, kVersion, w);
    // One record adds 12 reals at the chosen width and 4 stiffnesses of 8 bytes: at single width
    // 12 x 4 + 32 = 80 bytes.
    EXPECT_EQ(sb.Size() - sa.Size(), 12 * int64_t(ReelSize(w)) + 32) << int(w);
  }
}

TEST(MatStreamLayout, CutShortStreamRaises) {
  auto p = blocComplet();
  TMemoryStream s;
  p->WriteToStream(s, kVersion, rtDouble);
  // Cuts of one byte, of less than one double and of half the block: reading has to raise instead
  // of handing back a block whose last fields were not read.
  for (int64_t coupe : {int64_t(1), int64_t(7), s.Size() / 2}) {
    TMemoryStream court;
    court.Write(s.Memory(), s.Size() - coupe);
    court.Seek(0, soBeginning);
    EXPECT_THROW(t_pMat(court, kVersion, rtDouble), EReadError) << coupe;
  }
}

}  // namespace

}  // namespace mat_params_test
