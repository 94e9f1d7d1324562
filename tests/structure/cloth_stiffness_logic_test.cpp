// The cloth stiffness calculator headless: solver input files byte for byte, result
// reading, the isotropic matrix, the final matrix, labels, and solver runs with a fake
// solver script in the tools folder.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "structure/cloth_stiffness_logic.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace cloth_stiffness_logic_test {

class CalculateurRaideur : public ::testing::Test {
protected:
  // The software object must exist before its tools folder can be set, and every solver run
  // depends on that path pointing into the temporary folder.
  void SetUp() override {
    CreateTrimoraSoftware();
    outils = dossier / "tools";
    std::filesystem::create_directories(outils);
    TrimoraSoftware->Config().Paths.FSIToolsFolder = outils;
  }
  void TearDown() override { DiscardTrimoraSoftware(); }

  // A solver script: records its arguments and working folder, writes p_resultat (a
  // path relative to its working folder) with p_contenu unless empty.
  void Solveur(const std::string& p_nom, const std::string& p_resultat, const std::string& p_contenu) {
    // The first redirection truncates trace.txt and the later ones append, so the trace describes
    // only the latest run: the working folder on line one, then one line per argument. A run
    // without arguments leaves a single line.
    std::string script = "#!/bin/sh\npwd > \"" + dossier / "trace.txt" + "\"\nfor a in \"$@\"; do echo \"$a\" >> \"" +
                         dossier / "trace.txt" + "\"; done\n";
    // The result path is relative, so the file lands where the calculator looks only if the script
    // was started in the right folder. The shell's printf turns a backslash followed by n in
    // p_contenu into a newline, which is why callers write "\\n"; a percent sign or a single quote
    // in the text would break the command.
    if (!p_contenu.empty()) script += "mkdir -p \"$(dirname '" + p_resultat + "')\"\nprintf '" + p_contenu + "' > '" + p_resultat + "'\n";
    // The written file needs the execute permission set just below, otherwise it could not be
    // started as a program.
    const std::string f = dossier.write("tools/" + p_nom, script);
    ::chmod(f.c_str(), 0755);
  }

  // The fake solver program under a solver's name.
  void SolveurFactice(const std::string& p_nom) {
    // p_nom may include a subfolder, as in "QuelvoTools/Quelvo", but copy_file creates no folders,
    // so the caller has to create it first.
    const std::string cible = outils + "/" + p_nom;
    std::filesystem::copy_file(TRIMORA_FAKE_STIFFNESS_SOLVER, cible,
                               std::filesystem::copy_options::overwrite_existing);
    ::chmod(cible.c_str(), 0755);
  }

  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  std::string outils;
  t_clothStiffnessLogic C;
};

// In inch mode, lengths are converted to metres before they are written: a width of 2 gives 2 x
// 0.0254 = 0.050800 and a length of 16 gives 0.406400. The comparison also fixes the CRLF line
// ends, the tabs between values and the six decimals.
TEST_F(CalculateurRaideur, LayoutAInInchModeWithTheDefaults) {
  t_essaisTraction e;
  ASSERT_TRUE(C.LireEssais(false, e));
  EXPECT_EQ(t_clothStiffnessLogic::TexteLayoutA(e),
            "#Input data for stiffness matrix calculation\r\n#\r\n#TENSILE TESTS\r\n#SAMPLE WIDTH\r\n0.050800\r\n"
            "#SAMPLE LENGTH\r\n0.406400\r\n#APPLIED FORCES\r\n0.000000\t0.000000\t0.000000\r\n#ELONGATION\r\n"
            "0.004064\t0.004064\t0.004064\r\n");
}

// With inch mode off, the same width and length go out unconverted as 2.000000 and 16.000000.
// Values are separated by spaces here, and elongations have seven decimals where forces have six.
TEST_F(CalculateurRaideur, LayoutBWritesOnlyTheCountedTestsAndYarns) {
  C.f_saisies.methodePrincipale = true;
  C.f_saisies.unitesPouces = false;
  C.f_saisies.nbEssais = "3";
  // Hidden tests are not read: a broken text there does not matter.
  C.f_saisies.m2Forces[3] = "x";
  // With three tests counted, the valid indexes are 0 to 2, so index 3 catches a loop that runs
  // one step too far and index 4 one that reads the whole array.
  C.f_saisies.m2Allongements[4] = "y";
  t_essaisTraction e;
  ASSERT_TRUE(C.LireEssais(false, e));
  EXPECT_EQ(t_clothStiffnessLogic::TexteLayoutB(e),
            "#Input data for stiffness matrix calculation\r\n#\r\n#Number of yarn directions\r\n5\r\n"
            "#Yarns directions\r\n90.0 82.0 70.0 -70.0 0.0\r\n#Yarns relative density\r\n"
            "4800.0 4800.0 4800.0 1400.0 3900.0\r\n#Poisson's ratio\r\n0.300000\r\n#\r\n#TENSILE TESTS\r\n"
            "#SAMPLE WIDTH\r\n2.000000\r\n#SAMPLE LENGTH\r\n16.000000\r\n#Number of tensile tests\r\n3\r\n"
            "#Tests directions\r\n90.0 82.0 70.0\r\n#APPLIED FORCES\r\n222.411000 222.411000 222.411000\r\n"
            "#ELONGATION\r\n0.0027940 0.0025146 0.0024384\r\n");
}

// Covers both sources of layout D: the fixed yarn directions 0 and 90 with tests at 0, 45 and 90
// degrees, then the counted lists of the principal method, which also bring in the yarn
// stiffnesses.
TEST_F(CalculateurRaideur, LayoutDForBothSubMethods) {
  C.f_saisies.unitesPouces = false;
  C.f_saisies.m1Forces = {"10", "20", "30"};
  C.f_saisies.m1Allongements = {"0.01", "0.02", "0.03"};
  t_essaisTraction e;
  ASSERT_TRUE(C.LireEssais(true, e));
  EXPECT_EQ(t_clothStiffnessLogic::TexteLayoutD(e),
            "- computeStiffnessMatrix:\r\n    - name: matrix comp\r\n    - tensilePoisson: 0.300000\r\n"
            "    - nYarns: 2\r\n    - yarnDirections: 0.0 90.0\r\n    - useYarnStiffnesses: no\r\n"
            "    - tensileLength: 16.000000\r\n    - tensileWidth: 2.000000\r\n    - nTests: 3\r\n"
            "    - testDirections: 0.0 45.0 90.0\r\n    - testForces: 10.000000 20.000000 30.000000\r\n"
            "    - testElongations: 0.0100000 0.0200000 0.0300000\r\n");

  // The same e is filled again, so anything left from the first reading would show in the text.
  // Yarns and tests are cut to their own counts: two directions and two stiffnesses, but four
  // forces and four elongations.
  C.f_saisies.methodePrincipale = true;
  C.f_saisies.nbEssais = "4";
  C.f_saisies.nbFils = "2";
  ASSERT_TRUE(C.LireEssais(true, e));
  EXPECT_EQ(t_clothStiffnessLogic::TexteLayoutD(e),
            "- computeStiffnessMatrix:\r\n    - name: matrix comp\r\n    - tensilePoisson: 0.300000\r\n"
            "    - nYarns: 2\r\n    - yarnDirections: 90.0 82.0\r\n    - useYarnStiffnesses: yes\r\n"
            "    - yarnStiffnesses: 4800.0 4800.0\r\n    - tensileLength: 16.000000\r\n"
            "    - tensileWidth: 2.000000\r\n    - nTests: 4\r\n    - testDirections: 90.0 82.0 70.0 45.0\r\n"
            "    - testForces: 222.411000 222.411000 222.411000 222.411000\r\n"
            "    - testElongations: 0.0027940 0.0025146 0.0024384 0.0089662\r\n");
}

// Rows are parsed straight into the caller's matrix, so a failed read can leave it partly changed.
// Success needs three usable rows; extra spaces are accepted and a fourth line is ignored.
TEST_F(CalculateurRaideur, ReadsResultRowsByTheThreeColumnRule) {
  struct Cas {
    const char* nom;
    std::vector<std::string> lignes;
    bool layoutE;
    bool ok;
    std::array<float, 9> attendu;
  };
  // Every cell starts at 9, a value absent from the input rows that succeed without it, so a cell
  // still holding 9 was not written. "4 x 6" writes the 4 and stops there, leaving the next five
  // cells at 9.
  const std::array<float, 9> avant = {9, 9, 9, 9, 9, 9, 9, 9, 9};
  const Cas cas[] = {
      {"three rows", {"1000 200 0", " 200  1000 0 ", "0 0 400", "ignored"}, false, true, {1000, 200, 0, 200, 1000, 0, 0, 0, 400}},
      {"a lone value sets column 3", {"1000", "1 2 3", "4 5 6"}, false, true, {9, 9, 1000, 1, 2, 3, 4, 5, 6}},
      {"not a number keeps what came before", {"1 2 3", "4 x 6", "7 8 9"}, false, false, {1, 2, 3, 4, 9, 9, 9, 9, 9}},
      {"two usable lines", {"1 2 3", "4 5 6"}, false, false, {1, 2, 3, 4, 5, 6, 9, 9, 9}},
      {"layout E drops names", {"Name: cloth", "StiffnessMatrix:", "", "1 2 3", "4 5 6", "7 8 9"}, true, true, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Cas& c : cas) {
    dialogues.clear();
    std::array<float, 9> m = avant;
    EXPECT_EQ(t_clothStiffnessLogic::LireResultat(c.lignes, c.layoutE, m), c.ok) << c.nom;
    EXPECT_EQ(m, c.attendu) << c.nom;
    // A failure shows exactly one message and a success shows none, which is why the dialogs are
    // cleared for each case.
    EXPECT_EQ(dialogues.texts(), c.ok ? std::vector<std::string>{} : std::vector<std::string>{"Error: incorrect results"})
        << c.nom;
  }
}

// Young's modulus 1000 is reported as 1 GPa. With thickness 1 the scale is 1e6, so the diagonal
// term is 1e6 / (1 - 0.09) = 1098901.1, the coupling term is 0.3 times that, 329670.3, and the
// shear term is 1e6 / (2 x 1.3) = 384615.4.
TEST_F(CalculateurRaideur, IsotropicMatrix) {
  C.f_saisies.isotrope = true;
  C.f_saisies.epaisseur = "1";
  C.f_saisies.young = "1000";
  C.f_saisies.poissonIsotrope = "0.3";
  C.ButtonCalculateClick();
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Calculation ok!"}));
  EXPECT_TRUE(C.f_resultsOk);
  // The tolerance is relative because the matrix holds floats, which carry only about seven
  // significant digits.
  EXPECT_NEAR(C.f_CalcMatrix[0], 1098901.1, 1098901.1 * 1e-6);
  EXPECT_NEAR(C.f_CalcMatrix[1], 329670.3, 329670.3 * 1e-6);
  EXPECT_NEAR(C.f_CalcMatrix[8], 384615.4, 384615.4 * 1e-6);
  EXPECT_EQ(C.f_CalcMatrix[2], 0);
  EXPECT_FLOAT_EQ(C.f_YoungGpa, 1.0f);
  EXPECT_FLOAT_EQ(C.f_Poisson, 0.3f);
  // The memo shows the final matrix, so the button also has to update f_Matrix. Values are shown
  // as whole numbers, right-aligned in eight characters with a space between columns.
  EXPECT_EQ(C.TexteMemo(C.f_Matrix), " 1098901   329670        0\n  329670  1098901        0\n       0        0   384615");

  dialogues.clear();
  // A zero modulus is valid input: it gives an all-zero matrix and still counts as a result.
  C.f_saisies.young = "0.0";
  C.ButtonCalculateClick();
  EXPECT_EQ(C.f_CalcMatrix, (std::array<float, 9>{}));
  EXPECT_TRUE(C.f_resultsOk);

  // nu = 1: refused, the earlier result kept.
  dialogues.clear();
  // The modulus is made valid again so that only Poisson's ratio can cause the refusal; at 1, the
  // divisor 1 - nu² would be zero.
  C.f_saisies.young = "1000";
  C.f_saisies.poissonIsotrope = "1";
  C.ButtonCalculateClick();
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Error: at least one input value is invalid!",
                                                         "Error! please check the calculation parameters."}));
  EXPECT_TRUE(C.f_resultsOk);
  EXPECT_EQ(C.f_CalcMatrix, (std::array<float, 9>{}));
}

// The final matrix is the calculated one times the ply count, plus the initial matrix when
// finalSomme is set: 3 x 1 + 10 = 13. An unreadable count acts as one ply, while zero is taken
// literally. Getting 13 after the zero cases shows that each call starts again from f_CalcMatrix
// and does not accumulate.
TEST_F(CalculateurRaideur, FinalMatrixFromPliesAndInitialMatrix) {
  C.f_CalcMatrix = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  C.f_IniMatrix = {10, 10, 10, 10, 10, 10, 10, 10, 10};
  struct Cas {
    const char* plis;
    bool somme;
    float m11;
  } cas[] = {{"2", false, 2}, {"x", false, 1}, {"0", false, 0}, {"0", true, 10}, {"3", true, 13}};
  for (const Cas& c : cas) {
    C.f_saisies.nbPlis = c.plis;
    C.f_saisies.finalSomme = c.somme;
    C.CalculerMatriceFinale();
    EXPECT_EQ(C.f_Matrix[0], c.m11) << c.plis << c.somme;
  }
}

// OkClick accepts only while f_resultsOk is set; the flag is set by hand here so that no solver is
// needed. PreparerExecution clears both flags, so an earlier acceptance or result cannot carry
// over to the next use.
TEST_F(CalculateurRaideur, OkNeedsAValidResult) {
  EXPECT_FALSE(C.OkClick());
  EXPECT_EQ(dialogues.texts(),
            (std::vector<std::string>{"Please press the button \"Calculate\" to calculate the stiffness matrix"}));
  EXPECT_FALSE(C.f_SortieOk);
  C.f_resultsOk = true;
  EXPECT_TRUE(C.OkClick());
  EXPECT_TRUE(C.f_SortieOk);
  C.PreparerExecution();
  EXPECT_FALSE(C.f_SortieOk);
  EXPECT_FALSE(C.f_resultsOk);
}

// Each label shows the value in the other unit system: 0.16 inch x 25.4 = 4.064 mm, and with inch
// mode off 0.0508 m / 0.0254 = 2.000 inch. Unreadable text counts as zero for a force but gives an
// error label for the thickness, where 0.254 / 0.0254 = 10 mil.
TEST_F(CalculateurRaideur, EquivalenceLabels) {
  EXPECT_EQ(C.EquivalenceLongueurEchantillon("2.0"), "(= 0.051 m)");
  EXPECT_EQ(C.EquivalenceAllongement("0.16"), "(= 4.064 mm)");
  EXPECT_EQ(C.EquivalenceForce("10"), "(= 44.482 N)");
  EXPECT_EQ(C.UniteLongueur(), "(inch)");
  C.f_saisies.unitesPouces = false;
  EXPECT_EQ(C.EquivalenceLongueurEchantillon("0.0508"), "(= 2.000 inch)");
  EXPECT_EQ(C.EquivalenceForce("abc"), "(= 0.000 Lbs)");
  EXPECT_EQ(C.UniteForce(), "(N)");
  C.f_saisies.epaisseur = "abc";
  EXPECT_EQ(C.EquivalenceEpaisseur(), "(= error )");
  C.f_saisies.epaisseur = "0.254";
  EXPECT_EQ(C.EquivalenceEpaisseur(), "(= 10.00 mil )");
  // The example buttons overwrite the input texts according to the current unit mode, so the width
  // becomes 0.0508 and not 2.
  C.ExempleEchantillon();
  EXPECT_EQ(C.f_saisies.largeur, "0.0508");
  C.ExempleForces();
  EXPECT_EQ(C.f_saisies.m1Forces[1], "88.99482299");
}

TEST_F(CalculateurRaideur, QuelvoRunsWithOneArgumentInTheToolsFolder) {
  // The result sits in an output subfolder and starts with name lines, so this run also passes
  // through the layout that drops them.
  Solveur("Quelvo", "output/outputStiffnessMatrix.dat", "name: x\\nStiffnessMatrix:\\n1 2 3\\n4 5 6\\n7 8 9\\n");
  C.f_saisies.quelvo = true;
  C.ButtonCalculateClick();
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Calculation ok!"}));
  EXPECT_EQ(C.f_CalcMatrix, (std::array<float, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // pwd may report the folder with symbolic links resolved, hence canonical for the first line,
  // while the argument keeps the tools path as it was configured.
  EXPECT_EQ(testsupport::TempFolder::read(dossier / "trace.txt"),
            std::filesystem::canonical(outils).string() + "\n" + outils + "/INPUT.yml\n");
  EXPECT_NE(testsupport::TempFolder::read(outils + "/INPUT.yml").find("useYarnStiffnesses: no"), std::string::npos);
}

TEST_F(CalculateurRaideur, RigicalcRunsWithoutArgumentsAndReportsMissingProgramOrResult) {
  // No solver has been placed yet, so the specific cause is reported first and the button's
  // general message follows.
  C.ButtonCalculateClick();
  EXPECT_EQ(dialogues.texts(),
            (std::vector<std::string>{"Error: the stiffness matrix calculation software can not be found in the folder \"" +
                                          outils + "/\"",
                                      "Error! please check the calculation parameters."}));
  dialogues.clear();
  Solveur("Rigicalc.exe", "INPUT.txt.MATRICE", "");
  C.ButtonCalculateClick();
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Error: the result file can not be found in the folder \"" +
                                                             outils + "/\"",
                                                         "Error! please check the calculation parameters."}));
  // A single line means that the program was started in the tools folder without arguments; it has
  // to find INPUT.txt there by itself.
  EXPECT_EQ(testsupport::TempFolder::read(dossier / "trace.txt"), std::filesystem::canonical(outils).string() + "\n");
  // 46 is the 44 characters of the header line plus its CR and LF.
  EXPECT_EQ(testsupport::TempFolder::read(outils + "/INPUT.txt").substr(0, 46), "#Input data for stiffness matrix calculation\r\n");

  dialogues.clear();
  Solveur("Rigicalc.exe", "INPUT.txt.MATRICE", "5 0 0\\n0 5 0\\n0 0 2\\n");
  C.ButtonCalculateClick();
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Calculation ok!"}));
  EXPECT_EQ(C.f_CalcMatrix[8], 2);
  EXPECT_EQ(C.f_YoungGpa, 0);
}

// Each script returns a different diagonal, so the first coefficient tells which program ran: 1,
// 45 or 7. The names with and without ".exe" are both found.
TEST_F(CalculateurRaideur, EachTensileMethodRunsItsOwnProgram) {
  Solveur("Rigicalc", "INPUT.txt.MATRICE", "1 0 0\\n0 1 0\\n0 0 1\\n");
  Solveur("Rigicalc_45", "INPUT.txt.MATRICE", "45 0 0\\n0 45 0\\n0 0 45\\n");
  Solveur("Rigicalc_ASYM.exe", "matrice", "7 0 0\\n0 7 0\\n0 0 7\\n");
  C.f_saisies.chaineTrameBiais = true;
  C.Calculer();
  EXPECT_EQ(C.f_CalcMatrix[0], 45);
  // chaineTrameBiais is still set, so getting 7 also shows that the principal method takes
  // precedence over it.
  C.f_saisies.methodePrincipale = true;
  C.f_saisies.nbPlis = "2";
  C.Calculer();
  EXPECT_EQ(C.f_CalcMatrix[0], 7);
  EXPECT_EQ(C.f_Matrix[0], 14);
  EXPECT_NE(testsupport::TempFolder::read(outils + "/INPUT.txt").find("#Number of yarn directions\r\n5\r\n"),
            std::string::npos);
  // An unreadable input stops before anything runs, the earlier result kept.
  std::filesystem::remove(outils + "/INPUT.txt");
  C.f_saisies.largeur = "two";
  C.ButtonCalculateClick();
  // The dialogs were not cleared after the two Calculer calls, so this list also shows that
  // Calculer reports nothing on success; "Calculation ok!" comes from the button.
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Error: at least one input value is invalid!",
                                                         "Error! please check the calculation parameters."}));
  EXPECT_FALSE(std::filesystem::exists(outils + "/INPUT.txt"));
  EXPECT_TRUE(C.f_resultsOk);
  EXPECT_EQ(C.f_CalcMatrix[0], 7);
}

TEST_F(CalculateurRaideur, FakeSolverProgramGetsTheInputPathAsItsOnlyArgument) {
  SolveurFactice("Quelvo.exe");
  C.f_saisies.quelvo = true;
  C.f_saisies.methodePrincipale = true;
  C.ButtonCalculateClick();
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Calculation ok!"}));
  EXPECT_EQ(C.f_CalcMatrix, (std::array<float, 9>{1000, 200, 0, 200, 1000, 0, 0, 0, 400}));
  EXPECT_EQ(testsupport::TempFolder::read(outils + "/solver_trace.txt"),
            std::filesystem::canonical(outils).string() + "\n" + outils + "/INPUT.yml\n");

  // In its own subfolder when the software object says so; a solver that writes nothing.
  TrimoraSoftware->f_fsiSolverInSubfolder = true;
  // Quelvo.exe is still in the tools folder, so the error that follows proves there is no fallback
  // from the subfolder to the parent.
  std::filesystem::create_directories(outils + "/QuelvoTools");
  dialogues.clear();
  C.ButtonCalculateClick();
  EXPECT_EQ(dialogues.texts()[0], "Error: the stiffness matrix calculation software can not be found in the folder \"" +
                                      outils + "/QuelvoTools/\"");
  SolveurFactice("QuelvoTools/Quelvo");
  // The NO_RESULT file next to the program makes it finish without writing a matrix, which
  // separates "program missing" from "result missing".
  dossier.write("tools/QuelvoTools/NO_RESULT", "");
  dialogues.clear();
  C.ButtonCalculateClick();
  EXPECT_EQ(dialogues.texts()[0],
            "Error: the result file can not be found in the folder \"" + outils + "/QuelvoTools/\"");
}

}  // namespace cloth_stiffness_logic_test
