// The spreader's parameter block: defaults, the description line written and read back
// (cut-short lines, records, degrees, scaled areas), the element record with its stamp
// gates, the mean linear mass and copies.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/number_format.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "rig/bdf_params.h"

namespace bdf_params_test {

// Records written under this stamp carry neither the trimming mode and value of the two axes nor
// their EA, so a reader gives those fields their defaults.
const t_chaine8 kStampSansReglage("19082025");
// Adds the trimming mode and value of both axes to the record, still without EA.
const t_chaine8 kStampReglageSansEA("26082025");
// Both groups of gated fields are in the record.
const t_chaine8 kStampComplet("27082025");

// Radians per degree. The description line holds angles in degrees while the block holds them in
// radians, so expected angles are written as degrees times this factor.
constexpr float kDegre = float(std::numbers::pi / 180);

// A real of the description line, read with "." whatever the locale.
double Reel(const std::string& p_texte) {
  // Starts as NaN so that a text that fails to convert and leaves the value untouched also fails
  // the caller's comparison; the EXPECT below records the error but does not stop the test.
  double v = std::nan("");
  EXPECT_EQ(ValReal(p_texte, v), 0) << p_texte;
  return v;
}

// Sets height and linear mass only. The other fields keep what t_sectionProperties starts with,
// which is why the second record of blocComplet reads back with a thickness of -1.
t_sectionProperties record(float p_h, float p_ml) {
  t_sectionProperties r;
  r.Sec_Height = p_h;
  r.Sec_ML = p_ml;
  return r;
}

// "description=(v1,v2,...)" of the given values.
std::string ligne(const std::vector<std::string>& p_valeurs) {
  // Values are joined as they are, without quoting, so a comma inside one would shift all those
  // after it. An empty list gives "description=()".
  std::string l = "description=(";
  for (size_t i = 0; i < p_valeurs.size(); ++i) l += (i > 0 ? "," : "") + p_valeurs[i];
  return l + ")";
}

// Values 1 to 34 of a description line.
std::vector<std::string> valeurs1a34() {
  // Value n sits at index n - 1. Those the tests lean on most: 8 to 10 are angles in degrees, 19
  // is the linear mass, 21 to 26 the stiffnesses and shear coefficients, 32 the front axis angle
  // in degrees.
  return {"2.5",  "0.04", "0.015", "0.03", "0.01", "12",  "0.06", "10",    "-5",   "3",
          "mat1", "spr1", "3",     "1",    "1",    "1",   "0.05", "0.4",   "0.7",  "2",
          "6e9",  "2e9",  "3e9",   "4e9",  "0.3",  "0.4", "250",  "Sys a", "0.9",  "0.02",
          "-0.02", "15",  "0.011", "0.012"};
}

// Reads into a freshly built block, so a field the reader skipped would show the constructor's
// default. The reader is handed a local copy, which leaves the caller's text unchanged whatever it
// does with its argument.
t_pBdf lire(const std::string& p_ligne) {
  t_pBdf p;
  std::string l = p_ligne;
  p.DES_InitFromLigneDescription(l);
  return p;
}

// A block with every field away from its default.
std::unique_ptr<t_pBdf> blocComplet() {
  auto p = std::make_unique<t_pBdf>();
  p->nom = "S1";
  p->CoeffDilaHoriz = 0.25f;
  p->CoeffDilaVerti = 0.5f;
  p->Longueur = 1.75f;
  p->SectionBase = {0.04f, 0.015f};
  p->SectionSommet = {0.03f, 0.01f};
  p->Npoints = 12;
  p->Ecartement = 0.06f;
  p->DecalageAngulaire = {0.1f, -0.2f, 0.05f};
  p->ModeCalculDecalageAngulaire = 2;
  p->f_BDFStructureRotationMode = 3;
  p->f_BDFStructureAttachmentRotationStiffnessCoeff = 1250;
  p->f_BDFStructureDeformationMode = 1;
  p->f_BDFStructureSubElemNumber = 7;
  p->f_ExcludedFromTrimmingPreProcess = true;
  p->f_FrontAxisPos = 0.02f;
  p->f_FrontAxisAngle = 0.3f;
  p->f_FrontAxisIntLength = 0.011f;
  p->f_FrontAxisExtLength = 0.012f;
  p->f_FrontAxisEA = 1e6f;
  // Front and aft axes get different values throughout, modes included, so that a reader or writer
  // that swaps the two axes is caught.
  p->f_FrontAxisTrimmingDT_mode = 0;
  p->f_FrontAxisTrimmingDT_value = 0.003f;
  p->f_AftAxisPos = -0.02f;
  p->f_AftAxisAngle = -0.25f;
  p->f_AftAxisIntLength = 0.013f;
  p->f_AftAxisExtLength = 0.014f;
  p->f_AftAxisEA = 2e6f;
  p->f_AftAxisTrimmingDT_mode = 1;
  p->f_AftAxisTrimmingDT_value = 150;
  p->f_UseCompressionCablesForConAxis = false;
  p->f_ReleaseDOFOnAxis = 1;
  p->f_AxisCalculationMode = 0;
  p->f_ES = 6e9;
  p->f_EIy = 2e9;
  p->f_EIz = 3e9;
  p->f_GJ = 4e9;
  p->f_kCisy = 0.3f;
  p->f_kCisz = 0.4f;
  // A new block already holds one record. Without emptying the list first, record a would land at
  // index 1 and the block's stiffnesses would no longer match those of its first record.
  p->f_sectionsProperties.vider();
  t_sectionProperties a = record(0, 0.6f);
  a.Sec_Area = 1.5e-4f;
  a.Sec_I1 = 2.5e-8f;
  // The first record's stiffnesses are the block's, as a read line makes them.
  a.Sec_ES = 6e9;
  a.Sec_EIy = 2e9;
  a.Sec_EIz = 3e9;
  a.Sec_GJ = 4e9;
  a.Sec_kCisy = 0.3f;
  a.Sec_kCisz = 0.4f;
  a.Sec_Thickness = 0.002f;
  a.Sec_BarySection = {0.001f, -0.002f};
  p->f_sectionsProperties.ajouter(a);
  // Placed at the height equal to Longueur; its stiffnesses and thickness stay at their initial
  // values.
  p->f_sectionsProperties.ajouter(record(1.75f, 0.4f));
  p->f_StructureCalculateDragCd0 = 0.9f;
  p->f_StructureCalculateDragNGauss = 3;
  p->f_pt1 = {1, 2, 3};
  p->f_RefPt1 = "MAT1";
  p->f_RefInternePt1 = "SPR1";
  p->f_UseRefOrientation = true;
  p->f_cintreMax = 0.05f;
  p->f_posCintreMax = 0.4f;
  p->f_polySection2D.ajouter({1, 0});
  p->f_polySection2D.ajouter({0, 1});
  p->f_polySection2D_ok = true;
  p->f_Qel_System = "Sys a";
  return p;
}

// Gives the element record as bytes. Comparing two of these compares everything the writer puts
// out at once, which the stream and copy tests use in place of a field by field check.
std::vector<uint8_t> octets(const t_pBdf& p_bloc, const t_chaine8& p_stamp, t_ReelTypeEnum p_largeur) {
  TMemoryStream s;
  p_bloc.WriteToStream(s, p_stamp, p_largeur);
  return s.Bytes();
}

// ---- Defaults

TEST(BdfDefaults, CreateGivesTheTableValues) {
  const t_pBdf p;
  EXPECT_EQ(p.teinte.R, 50);
  EXPECT_EQ(p.teinte.G, 50);
  EXPECT_EQ(p.teinte.B, 50);
  EXPECT_EQ(p.CoeffDilaHoriz, 0);
  EXPECT_EQ(p.CoeffDilaVerti, 0);
  EXPECT_EQ(p.Longueur, 1.0f);
  EXPECT_EQ(p.SectionBase, (t_vect2{0, 0}));
  EXPECT_EQ(p.SectionSommet, (t_vect2{0, 0}));
  EXPECT_EQ(p.Npoints, 8);
  EXPECT_EQ(p.Ecartement, 0);
  EXPECT_EQ(p.DecalageAngulaire, (t_vect3{0, 0, 0}));
  EXPECT_EQ(p.ModeCalculDecalageAngulaire, 1);
  EXPECT_EQ(p.f_BDFStructureRotationMode, 1);
  EXPECT_EQ(p.f_BDFStructureAttachmentRotationStiffnessCoeff, 0);
  EXPECT_EQ(p.f_BDFStructureDeformationMode, 0);
  EXPECT_EQ(p.f_BDFStructureSubElemNumber, -1);
  EXPECT_FALSE(p.f_ExcludedFromTrimmingPreProcess);
  // -10001 means "not given" for the positions, angles and lengths of both axes; BdfValeurDonnee
  // is the test for it.
  for (float v : {p.f_FrontAxisPos, p.f_FrontAxisAngle, p.f_FrontAxisIntLength, p.f_FrontAxisExtLength,
                  p.f_AftAxisPos, p.f_AftAxisAngle, p.f_AftAxisIntLength, p.f_AftAxisExtLength})
    EXPECT_EQ(v, -10001.0f);
  EXPECT_EQ(p.f_FrontAxisEA, 0);
  EXPECT_EQ(p.f_AftAxisEA, 0);
  EXPECT_EQ(p.f_FrontAxisTrimmingDT_mode, -1);
  EXPECT_EQ(p.f_AftAxisTrimmingDT_mode, -1);
  EXPECT_EQ(p.f_FrontAxisTrimmingDT_value, 0);
  EXPECT_EQ(p.f_AftAxisTrimmingDT_value, 0);
  EXPECT_TRUE(p.f_UseCompressionCablesForConAxis);
  EXPECT_EQ(p.f_ReleaseDOFOnAxis, 2);
  EXPECT_EQ(p.f_AxisCalculationMode, 1);
  EXPECT_EQ(p.f_ES, 5e9);
  EXPECT_EQ(p.f_EIy, 1e9);
  EXPECT_EQ(p.f_EIz, 1e9);
  EXPECT_EQ(p.f_GJ, 1e9);
  EXPECT_EQ(p.f_kCisy, 0.5f);
  EXPECT_EQ(p.f_kCisz, 0.5f);
  // ASSERT rather than EXPECT, because index 0 is read just below and must exist.
  ASSERT_EQ(p.f_sectionsProperties.Count(), 1);
  t_sectionProperties attendu;
  attendu.Sec_ES = 5e9;
  attendu.Sec_EIy = attendu.Sec_EIz = attendu.Sec_GJ = 1e9;
  attendu.Sec_ML = 0.1f;
  attendu.Sec_BarySection = {0, 0};
  attendu.Sec_Thickness = -1;
  // Compares the whole record. The shear coefficients, height and areas of attendu are not set
  // above, so they are checked against the initial values of t_sectionProperties itself.
  EXPECT_EQ(p.f_sectionsProperties.get_element(0), attendu);
  EXPECT_EQ(p.f_StructureCalculateDragCd0, 0);
  EXPECT_EQ(p.f_StructureCalculateDragNGauss, 5);
  EXPECT_EQ(p.f_pt1, (t_vect3{0, 0, 0}));
  EXPECT_TRUE(p.f_RefPt1.empty());
  EXPECT_TRUE(p.f_RefInternePt1.empty());
  EXPECT_FALSE(p.f_UseRefOrientation);
  EXPECT_EQ(p.f_cintreMax, 0);
  EXPECT_EQ(p.f_posCintreMax, 0.5f);
  EXPECT_EQ(p.f_polySection2D.Count(), 0);
  EXPECT_FALSE(p.f_polySection2D_ok);
  EXPECT_TRUE(p.f_Qel_System.empty());
}

// Setter and getter are called through a t_pElt reference, and the flag must land in the field of
// t_pBdf.
TEST(BdfDefaults, ExclusionFlagGoesThroughTheVirtualPair) {
  t_pBdf p;
  t_pElt& base = p;
  base.Set_ExcludedFromTrimmingPreProcess(true);
  EXPECT_TRUE(p.f_ExcludedFromTrimmingPreProcess);
  EXPECT_TRUE(base.Get_ExcludedFromTrimmingPreProcess());
}

// ---- Description line

TEST(BdfDescription, LineCutAfterValue34MakesOneRecordFromTheBlock) {
  // The line stops before value 35, the record count. The reader then builds one record itself,
  // from the stiffnesses and shear coefficients in values 21 to 26 and the linear mass in value
  // 19.
  const t_pBdf p = lire(ligne(valeurs1a34()));
  EXPECT_EQ(p.Longueur, 2.5f);
  EXPECT_EQ(p.SectionBase, (t_vect2{0.04f, 0.015f}));
  EXPECT_EQ(p.SectionSommet, (t_vect2{0.03f, 0.01f}));
  EXPECT_EQ(p.Npoints, 12);
  EXPECT_EQ(p.Ecartement, 0.06f);
  // Angles are compared with a tolerance because they go through the conversion from degrees;
  // values copied straight from the text are compared exactly.
  EXPECT_NEAR(p.DecalageAngulaire[0], 10 * kDegre, 1e-7f);
  EXPECT_NEAR(p.DecalageAngulaire[1], -5 * kDegre, 1e-7f);
  EXPECT_NEAR(p.DecalageAngulaire[2], 3 * kDegre, 1e-7f);
  // Given as "mat1" and "spr1": references are put in upper case on reading, while the Qel system
  // name keeps its case ("Sys a" below).
  EXPECT_EQ(p.f_RefPt1, "MAT1");
  EXPECT_EQ(p.f_RefInternePt1, "SPR1");
  EXPECT_EQ(p.f_BDFStructureRotationMode, 3);
  EXPECT_EQ(p.f_BDFStructureDeformationMode, 1);
  EXPECT_TRUE(p.f_ExcludedFromTrimmingPreProcess);
  EXPECT_TRUE(p.f_UseRefOrientation);
  EXPECT_EQ(p.f_cintreMax, 0.05f);
  EXPECT_EQ(p.f_posCintreMax, 0.4f);
  EXPECT_EQ(p.ModeCalculDecalageAngulaire, 2);
  EXPECT_EQ(p.f_BDFStructureAttachmentRotationStiffnessCoeff, 250);
  EXPECT_EQ(p.f_Qel_System, "Sys a");
  EXPECT_EQ(p.f_StructureCalculateDragCd0, 0.9f);
  EXPECT_EQ(p.f_FrontAxisPos, 0.02f);
  EXPECT_EQ(p.f_AftAxisPos, -0.02f);
  EXPECT_NEAR(p.f_FrontAxisAngle, 15 * kDegre, 1e-7f);

  ASSERT_EQ(p.f_sectionsProperties.Count(), 1);
  t_sectionProperties attendu;
  attendu.Sec_ES = 6e9;
  attendu.Sec_EIy = 2e9;
  attendu.Sec_EIz = 3e9;
  attendu.Sec_GJ = 4e9;
  // Value 19, which has no field of its own in the block and is seen only through the record.
  attendu.Sec_ML = 0.7f;
  attendu.Sec_kCisy = 0.3f;
  attendu.Sec_kCisz = 0.4f;
  attendu.Sec_BarySection = {0, 0};
  attendu.Sec_Thickness = -1;
  EXPECT_EQ(p.f_sectionsProperties.get_element(0), attendu);

  // The values after 34 take their reading defaults; the aft axis copies the front one.
  EXPECT_TRUE(p.f_UseCompressionCablesForConAxis);
  // 15 degrees was given for the front axis alone, so the aft axis must show the same angle, and
  // below the same two lengths, 0.011 and 0.012.
  EXPECT_EQ(p.f_AftAxisAngle, p.f_FrontAxisAngle);
  EXPECT_EQ(p.f_AftAxisIntLength, 0.011f);
  EXPECT_EQ(p.f_AftAxisExtLength, 0.012f);
  EXPECT_EQ(p.f_ReleaseDOFOnAxis, 2);
  EXPECT_EQ(p.f_StructureCalculateDragNGauss, 5);
  EXPECT_EQ(p.f_BDFStructureSubElemNumber, -1);
  // The reading default is 0 although a new block has 1, so a line without this value does not
  // keep the constructor's mode. Both defaults have to stay as they are.
  EXPECT_EQ(p.f_AxisCalculationMode, 0);
  EXPECT_EQ(p.f_FrontAxisTrimmingDT_mode, -1);
  EXPECT_EQ(p.f_FrontAxisTrimmingDT_value, 0);
  EXPECT_EQ(p.f_AftAxisTrimmingDT_mode, -1);
  EXPECT_EQ(p.f_AftAxisTrimmingDT_value, 0);
  EXPECT_EQ(p.f_FrontAxisEA, 0);
  EXPECT_EQ(p.f_AftAxisEA, 0);
}

TEST(BdfDescription, LineCutAfterValue19ReadsMethodZeroAndDefaultStiffnesses) {
  std::vector<std::string> v = valeurs1a34();
  // Keeps values 1 to 19, so the linear mass is the last one present and the angle method, value
  // 20, is the first one missing.
  v.resize(19);
  const t_pBdf p = lire(ligne(v));
  // Another reading default that differs from the constructor's, which is 1.
  EXPECT_EQ(p.ModeCalculDecalageAngulaire, 0);
  EXPECT_EQ(p.f_ES, 5e9);
  EXPECT_EQ(p.f_EIy, 1e9);
  EXPECT_EQ(p.f_EIz, 1e9);
  EXPECT_EQ(p.f_GJ, 1e9);
  EXPECT_EQ(p.f_kCisy, 0.5f);
  EXPECT_TRUE(p.f_Qel_System.empty());
  EXPECT_EQ(p.f_FrontAxisPos, -10001.0f);
  // A missing angle must come out as exactly -10001. Taken as degrees and converted, it would
  // become about -174.55 and no longer be the "not given" value.
  EXPECT_EQ(p.f_FrontAxisAngle, -10001.0f);
  EXPECT_EQ(p.f_AftAxisAngle, -10001.0f);
  EXPECT_EQ(p.f_AftAxisIntLength, -10001.0f);
  EXPECT_EQ(p.f_AxisCalculationMode, 0);
  ASSERT_EQ(p.f_sectionsProperties.Count(), 1);
  // The linear mass still comes from the line, while the stiffness beside it falls back to the
  // default.
  EXPECT_EQ(p.f_sectionsProperties.get_element(0).Sec_ML, 0.7f);
  EXPECT_EQ(p.f_sectionsProperties.get_element(0).Sec_ES, 5e9);
}

TEST(BdfDescription, EmptyLineReadsEveryDefault) {
  const t_pBdf p = lire("description=()");
  // A new block has a length of 1, 8 points and rotation mode 1. The zeros here show that the
  // reader overwrites fields missing from the line instead of leaving them alone.
  EXPECT_EQ(p.Longueur, 0);
  EXPECT_EQ(p.Npoints, 0);
  EXPECT_EQ(p.f_posCintreMax, 0.5f);
  EXPECT_EQ(p.f_BDFStructureRotationMode, 0);
  EXPECT_FALSE(p.f_ExcludedFromTrimmingPreProcess);
  ASSERT_EQ(p.f_sectionsProperties.Count(), 1);
  // With value 19 missing too, the record made by the reader takes a linear mass of 0.1.
  EXPECT_EQ(p.f_sectionsProperties.get_element(0).Sec_ML, 0.1f);
}

TEST(BdfDescription, RecordsAreReadWithScaledAreasAndTheirThicknesses) {
  std::vector<std::string> v = valeurs1a34();
  // Value 35, the record count. Each record then takes 15 values in a row, so two records put 30
  // values between value 35 and value 36.
  v.push_back("2");
  // Height, five scaled values, four stiffnesses, ML, two shear coefficients, centre.
  for (const char* s : {"0", "150", "0.025", "0.03", "0", "0.05", "7e9", "5e8", "6e8", "7e8",
                        "0.6", "0.35", "0.45", "0.001", "-0.002"})
    v.push_back(s);
  // The stiffnesses differ from those of the first record, so the checks at the end can tell which
  // record the block follows.
  for (const char* s : {"1.75", "100", "0", "0", "0", "0", "8e9", "1", "2", "3", "0.4", "0.5", "0.5", "0", "0"})
    v.push_back(s);
  // Value 41 is the thickness, one per record. With two records it fills two places (0.002 and
  // 0.003), which is why 16 texts stand here for the 15 values 36 to 50.
  for (const char* s : {"0", "-20", "0.021", "0.022", "1", "0.002", "0.003", "4", "9", "1", "0", "0.004",
                        "1", "-0.5", "1000", "2000"})
    v.push_back(s);
  const t_pBdf p = lire(ligne(v));
  ASSERT_EQ(p.f_sectionsProperties.Count(), 2);
  const t_sectionProperties a = p.f_sectionsProperties.get_element(0);
  EXPECT_EQ(a.Sec_Height, 0);
  // Areas and inertias are written times 1,000,000: 150 in the text is 1.5e-4 in the record, and
  // 0.025 is 2.5e-8.
  EXPECT_NEAR(a.Sec_Area, 1.5e-4f, 1e-12f);
  EXPECT_NEAR(a.Sec_I1, 2.5e-8f, 1e-15f);
  EXPECT_NEAR(a.Sec_I2, 3e-8f, 1e-15f);
  EXPECT_NEAR(a.Sec_J, 5e-8f, 1e-15f);
  EXPECT_EQ(a.Sec_ES, 7e9);
  // Value 19 of the same line says 0.7; once records are present, their own linear mass wins.
  EXPECT_EQ(a.Sec_ML, 0.6f);
  EXPECT_EQ(a.Sec_kCisz, 0.45f);
  EXPECT_EQ(a.Sec_BarySection, (t_vect2{0.001f, -0.002f}));
  EXPECT_EQ(a.Sec_Thickness, 0.002f);
  const t_sectionProperties b = p.f_sectionsProperties.get_element(1);
  EXPECT_EQ(b.Sec_Height, 1.75f);
  EXPECT_EQ(b.Sec_ES, 8e9);
  EXPECT_EQ(b.Sec_Thickness, 0.003f);
  // Values 36 to 50 after the records.
  EXPECT_FALSE(p.f_UseCompressionCablesForConAxis);
  EXPECT_NEAR(p.f_AftAxisAngle, -20 * kDegre, 1e-7f);
  EXPECT_EQ(p.f_AftAxisIntLength, 0.021f);
  EXPECT_EQ(p.f_AftAxisExtLength, 0.022f);
  EXPECT_EQ(p.f_ReleaseDOFOnAxis, 1);
  EXPECT_EQ(p.f_StructureCalculateDragNGauss, 4);
  EXPECT_EQ(p.f_BDFStructureSubElemNumber, 9);
  EXPECT_EQ(p.f_AxisCalculationMode, 1);
  EXPECT_EQ(p.f_FrontAxisTrimmingDT_mode, 0);
  EXPECT_EQ(p.f_FrontAxisTrimmingDT_value, 0.004f);
  EXPECT_EQ(p.f_AftAxisTrimmingDT_mode, 1);
  EXPECT_EQ(p.f_AftAxisTrimmingDT_value, -0.5f);
  EXPECT_EQ(p.f_FrontAxisEA, 1000);
  EXPECT_EQ(p.f_AftAxisEA, 2000);
  // The first record's stiffnesses become the block's.
  EXPECT_EQ(p.f_ES, 7e9);
  // Value 22 of the line gave 2e9, the first record 5e8 and the second 1. The first record
  // overrides the block's value and the second has no influence.
  EXPECT_EQ(p.f_EIy, 5e8);
  EXPECT_EQ(p.f_EIz, 6e8);
  EXPECT_EQ(p.f_GJ, 7e8);
  EXPECT_EQ(p.f_kCisy, 0.35f);
  EXPECT_EQ(p.f_kCisz, 0.45f);
}

TEST(BdfDescription, WrittenLineReadsBackTheSameBlock) {
  auto p = blocComplet();
  const std::string l = p->GetLigneDescription();
  const t_pBdf relu = lire(l);
  // The texts are compared, not the blocks, because angles and scaled areas may lose a last digit
  // in the conversion. Writing the read block again must give the same line.
  EXPECT_EQ(relu.GetLigneDescription(), l);
  EXPECT_EQ(relu.f_RefPt1, "MAT1");
  EXPECT_EQ(relu.f_Qel_System, "Sys a");
  EXPECT_EQ(relu.ModeCalculDecalageAngulaire, 2);
  EXPECT_EQ(relu.f_AxisCalculationMode, 0);
  EXPECT_NEAR(relu.DecalageAngulaire[1], -0.2f, 1e-7f);
  EXPECT_NEAR(relu.f_AftAxisAngle, -0.25f, 1e-7f);
  ASSERT_EQ(relu.f_sectionsProperties.Count(), 2);
  EXPECT_NEAR(relu.f_sectionsProperties.get_element(0).Sec_Area, 1.5e-4f, 1e-12f);
  EXPECT_EQ(relu.f_sectionsProperties.get_element(0).Sec_Thickness, 0.002f);
  EXPECT_EQ(relu.f_sectionsProperties.get_element(1).Sec_Thickness, -1);
  EXPECT_EQ(relu.f_FrontAxisEA, 1e6f);
  EXPECT_EQ(relu.f_AftAxisTrimmingDT_value, 150);
  EXPECT_FALSE(relu.f_UseCompressionCablesForConAxis);
}

TEST(BdfDescription, DefaultBlockLineReadsBack) {
  // Empty references and Qel name, axes not given.
  const t_pBdf p;
  const t_pBdf relu = lire(p.GetLigneDescription());
  EXPECT_TRUE(relu.f_RefPt1.empty());
  EXPECT_TRUE(relu.f_RefInternePt1.empty());
  EXPECT_TRUE(relu.f_Qel_System.empty());
  // The written line states the mode, so 1 comes back, where an empty line would read 0.
  EXPECT_EQ(relu.f_BDFStructureRotationMode, 1);
  // Positions are not converted, so "not given" survives exactly, unlike the angles below.
  EXPECT_EQ(relu.f_FrontAxisPos, -10001.0f);
  // An angle that is not given goes through degrees as any other (4-byte reals in
  // the text): it stays not given, within rounding of -10001, and is stable from the
  // first rewrite on.
  EXPECT_NEAR(relu.f_FrontAxisAngle, -10001.0f, 2e-3f);
  // -10001 radians is written as about -573015.09 degrees, where neighbouring 4-byte reals are
  // 0.0625 apart. The value read back can therefore miss -10001 slightly, and the test for "not
  // given" must still recognise it.
  EXPECT_FALSE(BdfValeurDonnee(relu.f_AftAxisAngle));
  const std::string une = relu.GetLigneDescription();
  EXPECT_EQ(lire(une).GetLigneDescription(), une);
}

TEST(BdfDescription, WrittenValuesUseDegreesScaledAreasAndTheMeanLinearMass) {
  t_pBdf p;
  p.DecalageAngulaire = {float(std::numbers::pi / 2), 0, 0};
  t_sectionProperties r = record(0, 0.25f);
  // Written times 1,000,000, so 200 is expected in the text.
  r.Sec_Area = 2e-4f;
  p.f_sectionsProperties.set_element(0, r);
  std::string reste = p.GetLigneDescription();
  ASSERT_EQ(reste.rfind("description=(", 0), 0u);
  std::vector<std::string> v;
  // Drops the 13 characters of "description=(" and the closing parenthesis.
  reste = reste.substr(13, reste.size() - 14);
  // Cuts at each comma and keeps empty pieces. The default block writes empty references and an
  // empty Qel name, and skipping them would shift the indices used below.
  for (size_t debut = 0;;) {
    const size_t fin = reste.find(',', debut);
    v.push_back(reste.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut));
    if (fin == std::string::npos) break;
    debut = fin + 1;
  }
  // 50 numbered values plus the 15 of the single record, which have no numbers of their own. The
  // indices below depend on this count: up to value 35 the index is the number minus 1, from value
  // 36 on it is the number plus 14.
  ASSERT_EQ(v.size(), 50u + 15u);
  EXPECT_NEAR(Reel(v[7]), 90, 1e-5);
  // The mean over a single record is that record's linear mass. 0.25 is exact in binary, so the
  // text can be compared directly.
  EXPECT_EQ(v[18], "0.25");   // value 19
  EXPECT_NEAR(Reel(v[31]), -10001 * 180 / std::numbers::pi, 1e-2);  // value 32 in degrees
  EXPECT_EQ(v[34], "1");      // value 35: one record
  EXPECT_NEAR(Reel(v[36]), 200, 1e-4);  // its area × 1,000,000
  EXPECT_EQ(v[55], "-1");     // value 41: its thickness
}

// The count announces two billion records but a single value follows. The reader has to stop at
// the end of the line instead of looping or allocating by the count; the check sets an upper
// bound, not an exact number.
TEST(BdfDescription, RecordCountBeyondTheLineMakesNoRecordsUp) {
  std::vector<std::string> v = valeurs1a34();
  v.push_back("2000000000");
  v.push_back("1");
  const t_pBdf p = lire(ligne(v));
  EXPECT_LE(p.f_sectionsProperties.Count(), 2);
}

// ---- Element record

class BdfStream : public ::testing::TestWithParam<std::tuple<t_ReelTypeEnum, const t_chaine8*>> {};

TEST_P(BdfStream, BlockRoundTripsWithTheStampGates) {
  const auto [largeur, stamp] = GetParam();
  auto p = blocComplet();
  const std::vector<uint8_t> ecrits = octets(*p, *stamp, largeur);
  TMemoryStream s;
  s.Write(ecrits.data(), int64_t(ecrits.size()));
  s.Seek(0, soBeginning);
  const t_pBdf relu(s, *stamp, largeur);
  // The reader must consume exactly what the writer produced; fewer or more bytes would shift
  // whatever follows this block in a larger stream.
  EXPECT_EQ(s.Position(), s.Size());
  // Writing the block again under the same stamp and width covers the fields that have no check of
  // their own below.
  EXPECT_EQ(octets(relu, *stamp, largeur), ecrits);

  // The parameter is a pointer to one of the three constants, so the stamp is recognised by its
  // address, not by its text.
  const bool reglage = stamp != &kStampSansReglage;
  const bool ea = stamp == &kStampComplet;
  // blocComplet sets these fields in every case. When the stamp leaves them out, the block read
  // back shows the constructor's values: mode -1, value 0 and, further down, EA 0.
  EXPECT_EQ(relu.f_FrontAxisTrimmingDT_mode, reglage ? 0 : -1);
  EXPECT_EQ(relu.f_AftAxisTrimmingDT_mode, reglage ? 1 : -1);
  EXPECT_EQ(relu.f_AftAxisTrimmingDT_value, reglage ? 150.0f : 0.0f);
  EXPECT_EQ(relu.f_FrontAxisEA, ea ? 1e6f : 0.0f);
  EXPECT_EQ(relu.f_AftAxisEA, ea ? 2e6f : 0.0f);
  EXPECT_EQ(relu.CoeffDilaHoriz, 0.25f);
  EXPECT_EQ(relu.f_Qel_System, "Sys a");
  EXPECT_EQ(relu.f_polySection2D.Count(), 2);
  EXPECT_TRUE(relu.f_polySection2D_ok);
  EXPECT_EQ(relu.f_sectionsProperties.Count(), 2);
  // 6e9 is 5859375 times 1024 and fits a 4-byte real exactly, so equality holds at each of the
  // three widths.
  EXPECT_EQ(relu.f_ES, 6e9);
}

// Three widths by three stamps, nine cases.
INSTANTIATE_TEST_SUITE_P(WidthsAndStamps, BdfStream,
                         ::testing::Combine(::testing::Values(rtSingle, rtDouble, rtExtended),
                                            ::testing::Values(&kStampSansReglage, &kStampReglageSansEA,
                                                              &kStampComplet)));

TEST(BdfStreamLayout, GatedFieldsWidenTheRecord) {
  const t_pBdf p;
  for (t_ReelTypeEnum w : {rtSingle, rtDouble, rtExtended}) {
    const auto r = int64_t(ReelSize(w));
    const auto sans = int64_t(octets(p, kStampSansReglage, w).size());
    const auto reglage = int64_t(octets(p, kStampReglageSansEA, w).size());
    const auto complet = int64_t(octets(p, kStampComplet, w).size());
    // For each of the two axes, a 4-byte mode and one real. With 4-byte reals that is 2 * (4 + 4)
    // = 16 bytes.
    EXPECT_EQ(reglage - sans, 2 * (4 + r)) << int(w);
    // One EA per axis, written as a real of the chosen width.
    EXPECT_EQ(complet - reglage, 2 * r) << int(w);
  }
}

// The values are chosen to differ from a new block, which has one record, 8 points and a colour of
// 50, 50, 50. A reader that kept any of these would fail, above all by leaving the initial record
// in the list.
TEST(BdfStreamLayout, ReaderTakesEveryFieldFromTheStream) {
  t_pBdf p;
  p.f_sectionsProperties.vider();
  p.Npoints = 0;
  p.teinte = {1, 2, 3};
  TMemoryStream s;
  p.WriteToStream(s, kStampComplet, rtSingle);
  s.Seek(0, soBeginning);
  const t_pBdf relu(s, kStampComplet, rtSingle);
  EXPECT_EQ(relu.f_sectionsProperties.Count(), 0);
  EXPECT_EQ(relu.Npoints, 0);
  EXPECT_EQ(relu.teinte.B, 3);
}

TEST(BdfStreamLayout, CutShortStreamAndOversizedRecordCountRaise) {
  auto p = blocComplet();
  const std::vector<uint8_t> ecrits = octets(*p, kStampComplet, rtDouble);
  // Cuts one byte, nine bytes and half of the record, so the end is met at different places. Each
  // must raise EReadError, not return a partly filled block.
  for (size_t coupe : {size_t(1), size_t(9), ecrits.size() / 2}) {
    TMemoryStream court;
    court.Write(ecrits.data(), int64_t(ecrits.size() - coupe));
    court.Seek(0, soBeginning);
    EXPECT_THROW(t_pBdf(court, kStampComplet, rtDouble), EReadError) << coupe;
  }

  // An empty block: after the record count come Cd0, NGauss, f_pt1, two empty texts,
  // a flag, two reals, an empty outline (count and criterion), a flag and an empty text.
  t_pBdf vide;
  // With no records in the list, the number of bytes after the count is fixed and can be added up
  // by hand.
  vide.f_sectionsProperties.vider();
  std::vector<uint8_t> b = octets(vide, kStampComplet, rtSingle);
  const size_t apres = 4 + 4 + 12 + 8 + 8 + 1 + 8 + 4 + 10 + 1 + 8;
  // The sum is 68 and the count takes 8 bytes, so it starts 76 bytes before the end. Any field
  // added to the record after the count has to be added to the sum too.
  const size_t position = b.size() - apres - 8;
  // The count of an empty list is 0. If the layout moves and another byte is found here, the test
  // stops before damaging the wrong field.
  ASSERT_EQ(b[position], 0);
  // With the low byte first, three bytes of 0xFF make a count of 16777215, far more records than
  // the remaining 68 bytes can hold.
  b[position] = 0xFF;
  b[position + 1] = 0xFF;
  b[position + 2] = 0xFF;
  TMemoryStream s;
  s.Write(b.data(), int64_t(b.size()));
  s.Seek(0, soBeginning);
  EXPECT_THROW(t_pBdf(s, kStampComplet, rtSingle), EReadError);
}

// ---- Mean linear mass

TEST(BdfMasseLineaire, MeanOverHeights) {
  struct Cas {
    std::vector<std::pair<float, float>> records;  // height, ML
    float attendu;
  };
  // The mean is taken over height with straight lines between records, whatever order they are
  // stored in. Third case, sorted: 0.15 over the first metre and 0.25 over the next two, so 0.65 /
  // 3, about 0.217. A single record gives its own value; records all at one height, or none, give
  // 0.
  const Cas cas[] = {
      {{{0, 0.1f}, {2, 0.3f}}, 0.2f},
      {{{2, 0.3f}, {0, 0.1f}}, 0.2f},
      {{{1, 0.2f}, {0, 0.1f}, {3, 0.3f}}, (0.15f * 1 + 0.25f * 2) / 3},
      {{{0.5f, 0.42f}}, 0.42f},
      {{{1, 0.1f}, {1, 0.5f}}, 0},
      {{}, 0},
  };
  for (const Cas& c : cas) {
    t_pBdf p;
    // Removes the initial record, whose linear mass of 0.1 would otherwise enter the mean.
    p.f_sectionsProperties.vider();
    for (auto [h, ml] : c.records) p.f_sectionsProperties.ajouter(record(h, ml));
    EXPECT_NEAR(p.get_MasseLineaireMoyenne(), c.attendu, 1e-6f) << c.records.size();
  }
}

// ---- Copies

TEST(BdfCopie, CopyKeepsTheDilatationCoefficientsAndOwnsItsLists) {
  auto p = blocComplet();
  auto copie = p->get_copy();
  // get_copy hands back an owning pointer; the cast checks that the copy really is a t_pBdf, and
  // ASSERT stops before a null pointer is used.
  auto* c = dynamic_cast<t_pBdf*>(copie.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->CoeffDilaHoriz, 0.25f);
  EXPECT_EQ(c->CoeffDilaVerti, 0.5f);
  EXPECT_EQ(octets(*c, kStampComplet, rtDouble), octets(*p, kStampComplet, rtDouble));
  // Changes the copy only after the byte comparison, which needs both blocks alike. The original
  // must then keep its own record and outline point, which fails if the two share their lists.
  c->f_sectionsProperties.set_element(0, record(9, 9));
  c->f_polySection2D.set_element(0, {5, 5});
  EXPECT_EQ(p->f_sectionsProperties.get_element(0).Sec_Height, 0);
  EXPECT_EQ(p->f_polySection2D.get_element(0), (t_vect2{1, 0}));
}

}  // namespace bdf_params_test
