// The mast's block of the rig report: attribute rows, the tube-section table and the
// named points, with their number formats.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/string_list.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "support/rig_scene_fixture.h"

namespace mat_rapport_test {

using Lignes = std::vector<std::string>;

// Baseline block that each test adjusts before reporting. The two bend values are fractions that
// the report prints as percentages, so 0.02 and 0.45 give "2.00% @ 45.00%".
std::unique_ptr<t_pMat> blocRapport() {
  auto b = testrig::BlocMatDroit({0, 10}, 20, "M1");
  b->f_vaCintre = 0.02f;
  b->f_poCintre = 0.45f;
  return b;
}

// Consumes the block: ownership moves into a local t_Mat that dies on return, so a test must
// finish setting up the block before calling this and needs a new block for each report. The lines
// are returned by value and outlive the mast.
Lignes rapport(std::unique_ptr<t_pMat> p_bloc) {
  t_Mat m(std::move(p_bloc));
  TStringList l;
  m.ExportToReport(l, true);
  return l.Lines();
}

// The value cell of the attribute row with the given label.
std::string valeurAttribut(const Lignes& p_l, const std::string& p_libelle) {
  const std::string cherche = "    <td><b>" + p_libelle + "</b></td>";
  // Writing the bound as i + 1 < size keeps p_l[i + 1] in range and also copes with an empty
  // report, where size() - 1 would wrap around.
  for (size_t i = 0; i + 1 < p_l.size(); ++i)
    if (p_l[i] == cherche) {
      const std::string& v = p_l[i + 1];
      const std::string debut = "    <td><i>", fin = "</i></td>";
      // The length check keeps the unsigned subtraction below from wrapping. An empty value cell
      // passes and yields "", which stays distinct from the "<bad row>" and "<missing>" results.
      if (v.rfind(debut, 0) != 0 || v.size() < debut.size() + fin.size()) return "<bad row>";
      return v.substr(debut.size(), v.size() - debut.size() - fin.size());
    }
  return "<missing>";
}

// Returns p_l.size() when the line is absent, so callers must compare the result with the size
// before indexing. p_depuis must not exceed the size.
size_t indice(const Lignes& p_l, const std::string& p_ligne, size_t p_depuis = 0) {
  return size_t(std::find(p_l.begin() + long(p_depuis), p_l.end(), p_ligne) - p_l.begin());
}

TEST(MastReport, AttributeRowsAreBorderlessTablesInOrder) {
  const Lignes l = rapport(blocRapport());
  ASSERT_GE(l.size(), 25u);
  const Lignes attendu{"  <table border=\"0\">", "    <tr>", "    <td><b>Tube ID:</b></td>",
                       "    <td><i>M1</i></td>", "    </tr>", "  </table>"};
  // An attribute takes six lines: table, row, label, value and the two closing tags. The label is
  // the third, so labels fall at 2, 8, 14, 20 and 26, and the checks below fix the order of the
  // attributes.
  EXPECT_EQ(Lignes(l.begin(), l.begin() + 6), attendu);
  EXPECT_EQ(l[8], "    <td><b>Tube curvature:</b></td>");
  EXPECT_EQ(l[14], "    <td><b>Translation mode:</b></td>");
  EXPECT_EQ(l[20], "    <td><b>Rotation mode:</b></td>");
  EXPECT_EQ(l[26], "    <td><b>Deformation mode:</b></td>");
}

TEST(MastReport, BendText) {
  EXPECT_EQ(valeurAttribut(rapport(blocRapport()), "Tube curvature:"), "2.00% @ 45.00%");
  auto b = blocRapport();
  // With curve type 1 the text replaces the percentages, even though both bend values are still
  // set.
  b->f_typeCourbeCintre = 1;
  EXPECT_EQ(valeurAttribut(rapport(std::move(b)), "Tube curvature:"), "Custom curve");
}

TEST(MastReport, ModeTexts) {
  struct Cas {
    int32_t translation, rotation, deformation;
    float raideur;
    std::string texteTranslation, texteRotation, texteDeformation;
  };
  // Rotation modes 2 to 7 append the stiffness coefficient, while 0 and 1 ignore it. A coefficient
  // of 0.0009 still reads "Default" but 0.001 is printed, with three decimals; 250000 switches to
  // the exponent form 2.5E5. Codes outside the known ones, such as translation 2, rotation 8 or
  // -1, give an empty cell rather than a missing row.
  const std::vector<Cas> cas = {
      {0, 0, 0, 5, "Blocked", "Blocked", "Non-deformable"},
      {1, 1, 1, 5, "Free", "Free (all directions)", "Deformable"},
      {2, 3, 2, 0, "", "Free, only fore-aft (Rot. stiffness coeff.: Default)", ""},
      {0, 2, 0, 0.0009f, "Blocked", "Free, no twist (Rot. stiffness coeff.: Default)", "Non-deformable"},
      {0, 4, 0, 0.001f, "Blocked", "Free, only sideways (Rot. stiffness coeff.: 0.001)", "Non-deformable"},
      {0, 5, 0, 12.5f, "Blocked", "Free, only twist (Rot. stiffness coeff.: 12.500)", "Non-deformable"},
      {0, 6, 0, 250000, "Blocked", "Free, fore-aft & twist (Rot. stiffness coeff.: 2.5E5)", "Non-deformable"},
      {0, 7, 0, 1, "Blocked", "Free, sideways & twist (Rot. stiffness coeff.: 1.000)", "Non-deformable"},
      {-1, 8, -1, 1, "", "", ""},
  };
  for (const Cas& c : cas) {
    auto b = blocRapport();
    b->f_StructureTranslationMode = c.translation;
    b->f_StructureRotationMode = c.rotation;
    b->f_StructureDeformationMode = c.deformation;
    b->f_StructureAttachmentRotationStiffnessCoeff = c.raideur;
    const Lignes l = rapport(std::move(b));
    // The rotation code differs in every case, so printing it on failure identifies the row of the
    // table.
    EXPECT_EQ(valeurAttribut(l, "Translation mode:"), c.texteTranslation) << c.rotation;
    EXPECT_EQ(valeurAttribut(l, "Rotation mode:"), c.texteRotation) << c.rotation;
    EXPECT_EQ(valeurAttribut(l, "Deformation mode:"), c.texteDeformation) << c.rotation;
  }
}

TEST(MastReport, SectionTableHeaderRowsAndClose) {
  auto b = blocRapport();
  // The first two values are half dimensions and the report doubles them: 0.0625 becomes a chord
  // of 0.125000 and 0.03 a thickness of 0.060000. The third is the height, printed first.
  b->f_sectionsTube.set_element(1, {0.0625f, 0.03f, 9.5f});
  b->f_OffsetSectionsTube.set_element(1, {0.01f, -0.02f});
  // p is a copy, so the edits reach the block only through set_element below. The values carry
  // more digits than the report shows, to expose each column's precision: ES has no decimals, EIy
  // and EIz two, GJ one and the linear mass three.
  t_sectionProperties p = b->f_sectionsProperties.get_element(1);
  p.Sec_ES = 12345678.9;
  p.Sec_EIy = 456.789;
  p.Sec_EIz = 12.3456;
  p.Sec_GJ = 1500.55;
  p.Sec_ML = 1.23456f;
  p.Sec_BarySection = {0.001f, -0.002f};
  b->f_sectionsProperties.set_element(1, p);
  t_sectionProperties p0 = b->f_sectionsProperties.get_element(0);
  // 1e10 in both coordinates is what the report takes as an unset centroid.
  p0.Sec_BarySection = {1e10f, 1e10f};
  b->f_sectionsProperties.set_element(0, p0);
  const Lignes l = rapport(std::move(b));

  const size_t titre = indice(l, "  <b>Tube sections</b><br />");
  ASSERT_LT(titre, l.size());
  EXPECT_EQ(l[titre - 1], "  <br />");
  EXPECT_EQ(l[titre + 1], "  <table border=\"1\" cellspacing=\"0\">");
  EXPECT_EQ(l[titre + 2], "    <tr bgcolor=\"#DDDDDD\">");
  const Lignes entetes{"Id", "Height/Pos (m)", "Chord(Y) (m)", "Thickness(Z) (m)", "Chord offset (m)",
                       "Thickness offset (m)", "ES (N)", "EIy (Nm²)", "EIz (Nm²)", "GJ (Nm²)",
                       "Linear mass (Kg/m)", "Neutral Y (m)", "Neutral Z (m)"};
  for (size_t i = 0; i < entetes.size(); ++i) EXPECT_EQ(l[titre + 3 + i], "      <th>" + entetes[i] + "</th>");
  EXPECT_EQ(l[titre + 16], "    </tr>");

  // Second row: 13 cells after the first row's 13 cells and the row markers.
  const size_t ligne2 = titre + 17 + 15;
  // A section row spans 15 lines, its 13 cells plus the opening and closing tags. The first row
  // starts at titre + 17, so this one starts at titre + 32. Its Id cell is the element index plus
  // one.
  EXPECT_EQ(l[ligne2], "    <tr>");
  const Lignes cellules{"2", "9.500000", "0.125000", "0.060000", "0.010000", "-0.020000", "12345679",
                        "456.79", "12.35", "1500.5", "1.235", "0.001000", "-0.002000"};
  for (size_t i = 0; i < cellules.size(); ++i) EXPECT_EQ(l[ligne2 + 1 + i], "      <td>" + cellules[i] + "</td>") << i;
  EXPECT_EQ(l[ligne2 + 14], "    </tr>");
  EXPECT_EQ(l[ligne2 + 15], "  </table>");
  // An unset centroid leaves the neutral cells of the first row empty.
  EXPECT_EQ(l[titre + 17 + 1 + 11], "      <td></td>");
  // Offset 17 is the first row's opening tag, 1 steps to its first cell, and 11 and 12 select the
  // last two columns, neutral Y and Z.
  EXPECT_EQ(l[titre + 17 + 1 + 12], "      <td></td>");
  // No named points: the report ends with the section table.
  EXPECT_EQ(ligne2 + 16, l.size());
  EXPECT_EQ(indice(l, "  <b>Internal points</b><br />"), l.size());
}

TEST(MastReport, NamedPointsInIncreasingHeightAndEscaped) {
  auto b = blocRapport();
  b->nom = "M<1>";
  // Points and names are parallel lists, so each name must be added in the same order as its
  // point. The higher point goes in first to show that the report sorts by height and keeps each
  // name with its point.
  b->listePoints.ajouter({0.1f, 0.2f, 5});
  b->listeNoms.Add("HIGH & DRY");
  b->listePoints.ajouter({0, -0.5f, 1});
  b->listeNoms.Add("LOW");
  const Lignes l = rapport(std::move(b));
  EXPECT_EQ(valeurAttribut(l, "Tube ID:"), "M&lt;1&gt;");
  const size_t titre = indice(l, "  <b>Internal points</b><br />");
  ASSERT_LT(titre, l.size());
  EXPECT_EQ(l[titre - 1], "  <br />");
  const Lignes attendu{"  <table border=\"1\" cellspacing=\"0\">",
                       "    <tr bgcolor=\"#DDDDDD\">",
                       "      <th>Id</th>",
                       "      <th>Height/Pos (m)</th>",
                       "      <th>Y (m)</th>",
                       "      <th>Z (m)</th>",
                       "    </tr>",
                       "    <tr>",
                       "      <td>LOW</td>",
                       "      <td>1.000000</td>",
                       "      <td>0.000000</td>",
                       "      <td>0.500000</td>",
                       "    </tr>",
                       "    <tr>",
                       "      <td>HIGH &amp; DRY</td>",
                       "      <td>5.000000</td>",
                       "      <td>0.100000</td>",
                       "      <td>-0.200000</td>",
                       "    </tr>",
                       "  </table>",
                       "(Pos, Y and Z in local coordinate system)<br />"};
  // The second coordinate changes sign in the Z column: 0.2 prints as -0.200000 and -0.5 as
  // 0.500000, unlike the centroid in the section table, which keeps its sign. Comparing up to
  // l.end() also proves that nothing follows the closing note.
  EXPECT_EQ(Lignes(l.begin() + long(titre) + 1, l.end()), attendu);
}

}  // namespace mat_rapport_test
