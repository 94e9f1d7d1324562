/*
 * Works out the 3 × 3 stiffness matrix of a cloth, either in closed form for an isotropic material
 * or by running an outside solver on tensile tests. The texts in f_saisies are parsed and brought
 * to metres and newtons, written to an input file in the solver's layout, and the solver's result
 * file is read back into f_CalcMatrix. CalculerMatriceFinale then derives f_Matrix from it with
 * the number of plies and, if asked, the initial matrix. f_resultsOk links the steps: a successful
 * calculation sets it and OkClick refuses to finish without it. PreparerExecution clears this
 * state and so belongs before a new session.
 */
#include "structure/cloth_stiffness_logic.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/hote_logiciel.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/file_numbers.h"
#include "foundation/number_format.h"
#include "platform/dialogs.h"
#include "platform/os_files.h"
#include "platform/processes.h"
#include "platform/text_basics.h"

namespace {

constexpr double kPouce = 0.0254;          // m per inch
// Newtons are what the solver files receive, so pound-force inputs are multiplied by this: 10
// becomes 44.482216.
constexpr double kLivreForce = 4.4482216;  // N per pound-force
// Given to the process launch only; a replacement launcher in f_lancer does not receive this
// limit.
constexpr int32_t kDelaiSolveurMs = 10000;
constexpr const char* kFin = "\r\n";

const char* const kMessageInvalide = "Error: at least one input value is invalid!";
const char* const kMessageResultats = "Error: incorrect results";

// The decimal separator is fixed to a point, whatever the regional settings. Callers that carry on
// after a failure give the variable a value first.
bool lireNombre(const std::string& p_texte, double& pv_valeur) { return TryStrToFloat(p_texte, pv_valeur, '.'); }

// 0 for a text that does not parse (the equivalence labels).
double nombreOuZero(const std::string& p_texte) {
  double v = 0;
  return lireNombre(p_texte, v) ? v : 0;
}

// Blanks go between the values only, so 0, 45, 90 with one decimal gives "0.0 45.0 90.0";
// listeYaml instead puts a blank before each value because a key comes first.
std::string liste(const std::vector<double>& p_valeurs, int p_decimales) {
  std::string s;
  for (size_t i = 0; i < p_valeurs.size(); ++i) {
    if (i > 0) s += " ";
    s += FormatFixedFile(p_valeurs[i], p_decimales);
  }
  return s;
}

// A YAML list: the key, then " " and each element.
std::string listeYaml(const std::string& p_cle, const std::vector<double>& p_valeurs, int p_decimales) {
  std::string s = p_cle;
  for (double v : p_valeurs) s += " " + FormatFixedFile(v, p_decimales);
  return s;
}

// The last line is ended too, which lets TexteLayoutD append one block after another.
std::string lignes(std::initializer_list<std::string> p_lignes) {
  std::string s;
  for (const std::string& l : p_lignes) s += l + kFin;
  return s;
}

bool ecrireFichier(const std::string& p_fichier, const std::string& p_texte) {
  // Binary mode keeps kFin as it stands; text mode on Windows would turn its line feed into a
  // second CR LF pair and leave a stray carriage return.
  std::ofstream f(p_fichier, std::ios::binary | std::ios::trunc);
  f << p_texte;
  return bool(f);
}

// Accepts LF and CR LF endings. A file that cannot be opened gives no lines, which LireResultat
// then rejects for having fewer than three rows.
std::vector<std::string> lireLignes(const std::string& p_fichier) {
  std::ifstream f(p_fichier, std::ios::binary);
  std::vector<std::string> v;
  std::string l;
  while (std::getline(f, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    v.push_back(l);
  }
  return v;
}

}  // namespace

// ---- Files ------------------------------------------------------------------------------

std::string t_clothStiffnessLogic::TexteLayoutA(const t_essaisTraction& p_e) {
  // Values are separated by tabs in this layout. It carries neither directions nor a count, so the
  // order of the values is all that tells the tests apart.
  auto trois = [](const std::vector<double>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "\t" : "") + FormatFixedFile(v[i], 6);
    return s;
  };
  return lignes({"#Input data for stiffness matrix calculation", "#", "#TENSILE TESTS", "#SAMPLE WIDTH",
                 FormatFixedFile(p_e.largeur, 6), "#SAMPLE LENGTH", FormatFixedFile(p_e.longueur, 6),
                 "#APPLIED FORCES", trois(p_e.forces), "#ELONGATION", trois(p_e.allongements)});
}

std::string t_clothStiffnessLogic::TexteLayoutB(const t_essaisTraction& p_e) {
  // Each count is taken from one list and announces others: filsDirections for the yarns, forces
  // for the tests. The lists of a group must therefore have equal lengths, which LireEssais
  // ensures by filling them in the same loop. Elongations get seven decimals because they are
  // small lengths in metres.
  return lignes({"#Input data for stiffness matrix calculation", "#", "#Number of yarn directions",
                 std::to_string(p_e.filsDirections.size()), "#Yarns directions", liste(p_e.filsDirections, 1),
                 "#Yarns relative density", liste(p_e.filsDensites, 1), "#Poisson's ratio",
                 FormatFixedFile(p_e.poisson, 6), "#", "#TENSILE TESTS", "#SAMPLE WIDTH",
                 FormatFixedFile(p_e.largeur, 6), "#SAMPLE LENGTH", FormatFixedFile(p_e.longueur, 6),
                 "#Number of tensile tests", std::to_string(p_e.forces.size()), "#Tests directions",
                 liste(p_e.directions, 1), "#APPLIED FORCES", liste(p_e.forces, 6), "#ELONGATION",
                 liste(p_e.allongements, 7)});
}

std::string t_clothStiffnessLogic::TexteLayoutD(const t_essaisTraction& p_e) {
  std::string s = lignes({"- computeStiffnessMatrix:", "    - name: matrix comp",
                          "    - tensilePoisson: " + FormatFixedFile(p_e.poisson, 6),
                          "    - nYarns: " + std::to_string(p_e.filsDirections.size()),
                          listeYaml("    - yarnDirections:", p_e.filsDirections, 1)});
  // The flag decides whether filsDensites is written, here under the stiffness key. It is false
  // for the three-test method, whose filsDensites is empty, so the key never appears without
  // values in that case.
  if (p_e.avecRaideursFils)
    s += lignes({"    - useYarnStiffnesses: yes", listeYaml("    - yarnStiffnesses:", p_e.filsDensites, 1)});
  else
    s += lignes({"    - useYarnStiffnesses: no"});
  s += lignes({"    - tensileLength: " + FormatFixedFile(p_e.longueur, 6),
               "    - tensileWidth: " + FormatFixedFile(p_e.largeur, 6),
               "    - nTests: " + std::to_string(p_e.forces.size()),
               listeYaml("    - testDirections:", p_e.directions, 1), listeYaml("    - testForces:", p_e.forces, 6),
               listeYaml("    - testElongations:", p_e.allongements, 7)});
  return s;
}

bool t_clothStiffnessLogic::LireResultat(const std::vector<std::string>& p_lignes, bool p_layoutE,
                                         std::array<float, 9>& pv_matrice) {
  std::vector<std::string> utiles;
  for (const std::string& brute : p_lignes) {
    // Three rows are enough; whatever follows them in the file is ignored.
    if (utiles.size() == 3) break;
    // In the plain layout the first three lines are taken as they are, even blank ones, so the
    // matrix must start on the first line.
    if (!p_layoutE) {
      utiles.push_back(brute);
      continue;
    }
    // Lower case lets the two key names be recognised in any spelling of capitals. Lines holding
    // them and blank lines are skipped, leaving only rows of numbers.
    const std::string l = LowerCase(Trim(brute));
    if (l.empty() || l.find("name:") != std::string::npos || l.find("stiffnessmatrix:") != std::string::npos) continue;
    utiles.push_back(l);
  }
  for (size_t r = 0; r < utiles.size(); ++r) {
    std::string reste = Trim(utiles[r]);
    // For "1 2 3" the first pass takes "1" and leaves "2 3", the second takes "2", and the third
    // takes all that remains. Since that remainder is parsed as one number, a fourth value on the
    // line is not silently dropped.
    for (size_t c = 0; c < 3; ++c) {
      std::string morceau;
      if (c < 2) {
        const size_t blanc = reste.find(' ');
        // No blank: this column stays as it was and the whole text goes on.
        if (blanc == std::string::npos) continue;
        morceau = reste.substr(0, blanc);
        // The trim makes a run of spaces count as one separator; without it the next column would
        // start with an empty piece.
        reste = Trim(reste.substr(blanc + 1));
      } else {
        morceau = reste;
      }
      double v = 0;
      if (!lireNombre(morceau, v)) {
        HoteLogiciel().Informer(kMessageResultats);
        return false;
      }
      // Row by row storage: row 1, column 2 (counted from 0) goes to index 5.
      pv_matrice[r * 3 + c] = float(v);
    }
  }
  if (utiles.size() < 3) {
    HoteLogiciel().Informer(kMessageResultats);
    return false;
  }
  return true;
}

// ---- Inputs -----------------------------------------------------------------------------

int32_t t_clothStiffnessLogic::NbEssais() const {
  int32_t n = 5;
  TryStrToInt(f_saisies.nbEssais, n);
  // Bounds the loop in LireEssais that indexes the second method's fields: "9" gives 5 and "1"
  // gives 3.
  return std::clamp(n, 3, 5);
}

int32_t t_clothStiffnessLogic::NbFils() const {
  int32_t n = 5;
  TryStrToInt(f_saisies.nbFils, n);
  // Same role for the yarn fields: "12" gives 8 and "0" gives 1.
  return std::clamp(n, 1, 8);
}

// Returns false as soon as one needed text is not a number; pv_e is then incomplete and not yet
// converted, so it must not be used. On success its lengths are in metres and its forces in
// newtons.
bool t_clothStiffnessLogic::LireEssais(bool p_pourQuelvo, t_essaisTraction& pv_e) const {
  const t_saisiesRaideur& s = f_saisies;
  pv_e = t_essaisTraction{};
  bool ok = lireNombre(s.largeur, pv_e.largeur) && lireNombre(s.longueur, pv_e.longueur);
  // After the first failure nothing more is parsed, but a 0 is still added, so the lists keep
  // matching lengths until the common check on ok.
  auto ajouter = [&ok](const std::string& t, std::vector<double>& v) {
    double x = 0;
    ok = ok && lireNombre(t, x);
    v.push_back(x);
  };
  if (!s.methodePrincipale) {
    for (size_t i = 0; i < 3; ++i) {
      ajouter(s.m1Forces[i], pv_e.forces);
      ajouter(s.m1Allongements[i], pv_e.allongements);
    }
    // The three-test method has no fields for directions, yarns or Poisson's ratio, yet the YAML
    // layout writes them. They are fixed here: tests at 0, 45 and 90, yarns at 0 and 90, ratio
    // 0.3.
    if (p_pourQuelvo) {
      pv_e.poisson = 0.3;
      pv_e.directions = {0, 45, 90};
      pv_e.filsDirections = {0, 90};
      pv_e.avecRaideursFils = false;
    }
  } else {
    ok = ok && lireNombre(s.m2Poisson, pv_e.poisson);
    // Only the rows in use are read, so a bad text left in a later row does not make the input
    // invalid.
    for (size_t i = 0; i < size_t(NbEssais()); ++i) {
      ajouter(s.m2Forces[i], pv_e.forces);
      ajouter(s.m2Allongements[i], pv_e.allongements);
      ajouter(s.m2Directions[i], pv_e.directions);
    }
    for (size_t j = 0; j < size_t(NbFils()); ++j) {
      ajouter(s.filsDirections[j], pv_e.filsDirections);
      ajouter(s.filsDensites[j], pv_e.filsDensites);
    }
    pv_e.avecRaideursFils = true;
  }
  if (!ok) return false;
  // Conversion waits until all texts have parsed. Elongations are lengths, not ratios, so they
  // take the same factor as the sample: 0.156 inch becomes 0.0039624 m.
  if (s.unitesPouces) {
    pv_e.largeur *= kPouce;
    pv_e.longueur *= kPouce;
    for (double& a : pv_e.allongements) a *= kPouce;
    for (double& f : pv_e.forces) f *= kLivreForce;
  }
  return true;
}

// ---- Calculations -----------------------------------------------------------------------

std::string t_clothStiffnessLogic::DossierOutils(bool p_quelvo) const {
  std::string f = TrimoraSoftware ? TrimoraSoftware->Config().Paths.FSIToolsFolder : std::string();
  // The folder ends with a slash in every case, because callers append file names to it directly.
  // The subfolder below follows the same rule.
  if (f.empty() || f.back() != '/') f += "/";
  if (p_quelvo && TrimoraSoftware && TrimoraSoftware->f_fsiSolverInSubfolder) f += "QuelvoTools/";
  return f;
}

// Tries the plain name before the one with ".exe" and returns the full path, or an empty text when
// neither is an executable regular file. The error code overload turns an unreadable path into
// "not found" instead of an exception.
std::string t_clothStiffnessLogic::TrouverProgramme(const std::string& p_dossier, const std::string& p_nom) {
  for (const std::string& nom : {p_nom, p_nom + ".exe"}) {
    const std::string p = p_dossier + nom;
    std::error_code e;
    if (std::filesystem::is_regular_file(p, e) && EstExecutable(p)) return p;
  }
  return {};
}

// Reports nothing about how the run went; the caller judges it by the result file. When f_lancer
// is set it replaces the whole launch, including the folder check and the time limit.
void t_clothStiffnessLogic::lancer(const std::string& p_programme, const std::vector<std::string>& p_arguments,
                                   const std::string& p_dossier) {
  if (f_lancer) {
    f_lancer(p_programme, p_arguments, p_dossier);
    return;
  }
  std::error_code e;
  const std::string dossier = std::filesystem::is_directory(p_dossier, e) ? p_dossier : std::string();
  LancerProcessusEtAttendre(p_programme, p_arguments, /*affichage=*/0, dossier, /*traiterMessages=*/true,
                            /*avecDelai=*/true, kDelaiSolveurMs);
}

bool t_clothStiffnessLogic::lireFichierResultat(const std::string& p_fichier, const std::string& p_dossier,
                                                bool p_layoutE) {
  std::error_code e;
  if (!std::filesystem::is_regular_file(p_fichier, e)) {
    HoteLogiciel().Informer("Error: the result file can not be found in the folder \"" + p_dossier + "\"");
    return false;
  }
  if (!LireResultat(lireLignes(p_fichier), p_layoutE, f_CalcMatrix)) return false;
  // These two describe an isotropic material and are filled by CalculIsotrope, so values from an
  // earlier isotropic run must not stay beside a matrix that came from a solver.
  f_YoungGpa = 0;
  f_Poisson = 0;
  f_resultsOk = true;
  return true;
}

// Common path of the outside solvers: find the program, read the inputs, write the input file,
// run, read the result. The program and the inputs are checked first, so a refusal at either point
// leaves the files in the folder untouched.
void t_clothStiffnessLogic::calculExterne(const std::string& p_dossier, const std::string& p_nom,
                                          bool p_pourQuelvo,
                                          std::string (*p_texte)(const t_essaisTraction&),
                                          const std::string& p_entree,
                                          const std::vector<std::string>& p_arguments,
                                          const std::string& p_resultat) {
  const std::string programme = TrouverProgramme(p_dossier, p_nom);
  if (programme.empty()) {
    HoteLogiciel().Informer("Error: the stiffness matrix calculation software can not be found in the folder \"" +
                            p_dossier + "\"");
    return;
  }
  t_essaisTraction essais;
  if (!LireEssais(p_pourQuelvo, essais)) {
    HoteLogiciel().Informer(kMessageInvalide);
    return;
  }
  ecrireFichier(p_entree, p_texte(essais));
  std::error_code e;
  // The old result must go before the launch. Otherwise a solver that fails or times out would
  // leave the previous file in place, and it would be read as the new answer.
  std::filesystem::remove(p_resultat, e);
  lancer(programme, p_arguments, p_dossier);
  lireFichierResultat(p_resultat, p_dossier, /*p_layoutE=*/p_pourQuelvo);
}

// Program, input layout and result name must change together: the asymmetric program goes with
// TexteLayoutB and "matrice", the other two with TexteLayoutA and "INPUT.txt.MATRICE". No argument
// is passed, so the input's name and the working folder are all that link it to the program.
void t_clothStiffnessLogic::CalculRigicalc(bool p_asymetrique) {
  const std::string f = DossierOutils(false);
  const std::string nom =
      p_asymetrique ? "Rigicalc_ASYM" : (f_saisies.chaineTrameBiais ? "Rigicalc_45" : "Rigicalc");
  calculExterne(f, nom, /*p_pourQuelvo=*/false, p_asymetrique ? &TexteLayoutB : &TexteLayoutA,
                f + "INPUT.txt", {}, f + (p_asymetrique ? "matrice" : "INPUT.txt.MATRICE"));
}

// Unlike the other solver, this one is given the path of its input as an argument. Both test
// methods use the same YAML layout, since LireEssais supplies what the three-test method lacks.
void t_clothStiffnessLogic::CalculQuelvo() {
  const std::string f = DossierOutils(true);
  const std::string entree = f + "INPUT.yml";
  calculExterne(f, "Quelvo", /*p_pourQuelvo=*/true, &TexteLayoutD, entree, {entree},
                f + "output/outputStiffnessMatrix.dat");
}

void t_clothStiffnessLogic::CalculIsotrope() {
  double t = 0, e = 0, nu = 0;
  // |nu| = 1 would divide by zero: refused as an invalid input.
  if (!lireNombre(f_saisies.epaisseur, t) || !lireNombre(f_saisies.young, e) ||
      !lireNombre(f_saisies.poissonIsotrope, nu) || std::fabs(nu) == 1.0) {
    HoteLogiciel().Informer(kMessageInvalide);
    return;
  }
  // Thickness becomes metres from thousandths of an inch or from millimetres: 10 mil gives
  // 0.000254 and 0.1 mm gives 0.0001. The modulus is entered in MPa and becomes Pa on the next
  // line.
  t = f_saisies.epaisseurMil ? t * kPouce / 1000 : t / 1000;
  e *= 1000000.0;
  const double d = 1 - nu * nu;
  // Plane stress stiffness times thickness, in N/m. With 0.1 mm, 1000 MPa and a ratio of 0.3, d is
  // 0.91, k11 about 109890, k12 about 32967 and k33 about 38462.
  const double k11 = e / d * t;
  const double k12 = e * nu / d * t;
  const double k33 = (1 - nu) / 2 * e / d * t;
  f_CalcMatrix = {float(k11), float(k12), 0, float(k12), float(k11), 0, 0, 0, float(k33)};
  f_YoungGpa = float(e / 1e9);
  f_Poisson = float(nu);
  f_resultsOk = true;
}

// The isotropic choice wins over the solver choice, and methodePrincipale selects the asymmetric
// program only when neither is set. The final matrix is recomputed whatever the outcome, so it
// follows the current ply count and sum option.
void t_clothStiffnessLogic::Calculer() {
  if (f_saisies.isotrope) CalculIsotrope();
  else if (f_saisies.quelvo) CalculQuelvo();
  else CalculRigicalc(/*p_asymetrique=*/f_saisies.methodePrincipale);
  CalculerMatriceFinale();
}

void t_clothStiffnessLogic::ButtonCalculateClick() {
  const bool etaitValide = f_resultsOk;
  // Cleared first so that its value after Calculer tells about this run alone; the earlier value
  // is kept aside for the failure case.
  f_resultsOk = false;
  Calculer();
  // A failed calculation keeps the earlier result, but is not reported as a success.
  const bool reussi = f_resultsOk;
  if (!reussi) f_resultsOk = etaitValide;
  HoteLogiciel().Informer(reussi ? "Calculation ok!" : "Error! please check the calculation parameters.");
}

// Each cell is the ply count times the calculated value, plus the initial value when the sum is
// asked for: 2 plies, 100 and 30 give 230, or 200 without the sum. A ply text that is not an
// integer counts as one ply.
void t_clothStiffnessLogic::CalculerMatriceFinale() {
  int32_t nb = 1;
  if (!TryStrToInt(Trim(f_saisies.nbPlis), nb)) nb = 1;
  for (size_t k = 0; k < 9; ++k)
    f_Matrix[k] = float(nb) * f_CalcMatrix[k] + (f_saisies.finalSomme ? f_IniMatrix[k] : 0.0f);
}

bool t_clothStiffnessLogic::OkClick() {
  if (!f_resultsOk) {
    HoteLogiciel().Informer("Please press the button \"Calculate\" to calculate the stiffness matrix");
    return false;
  }
  f_SortieOk = true;
  return true;
}

// f_CalcMatrix must be zeroed before the last call, which then leaves f_Matrix at zero, or equal
// to the initial matrix when the sum is asked for. The input texts are kept.
void t_clothStiffnessLogic::PreparerExecution() {
  f_CalcMatrix = {};
  f_SortieOk = false;
  f_resultsOk = false;
  CalculerMatriceFinale();
}

// The same sample in either unit: 2 inches are 0.0508 m and 16 inches are 0.4064 m. The texts must
// suit unitesPouces, because LireEssais converts according to it.
void t_clothStiffnessLogic::ExempleEchantillon() {
  f_saisies.largeur = f_saisies.unitesPouces ? "2.0" : "0.0508";
  f_saisies.longueur = f_saisies.unitesPouces ? "16.0" : "0.4064";
}

// Fills only the three-test method's fields, so the example has no effect on the other method's
// inputs.
void t_clothStiffnessLogic::ExempleForces() {
  if (f_saisies.unitesPouces) {
    f_saisies.m1Forces = {"10.0", "20.0", "20.0"};
    f_saisies.m1Allongements = {"0.156", "0.210", "0.188"};
  } else {
    f_saisies.m1Forces = {"44.482216", "88.99482299", "88.99482299"};
    f_saisies.m1Allongements = {"0.0039624", "0.005334", "0.0047752"};
  }
}

// ---- Display ----------------------------------------------------------------------------

std::string t_clothStiffnessLogic::TexteMemo(const std::array<float, 9>& p_m) const {
  std::string s;
  for (size_t r = 0; r < 3; ++r) {
    if (r > 0) s += "\n";
    // Cells are padded to eight characters so that the columns line up in a fixed-width font, and
    // no line break follows the last row.
    for (size_t c = 0; c < 3; ++c) {
      if (c > 0) s += " ";
      s += PadLeft(ReelToStrChiffres(0, true, 4, p_m[r * 3 + c], 0, 0, false, false), 8);
    }
  }
  return s;
}

// Shows the entry in the other unit: with inches, "2.0" gives "(= 0.051 m)"; with metres, "0.0508"
// gives "(= 2.000 inch)". A text that does not parse is shown as 0.
std::string t_clothStiffnessLogic::EquivalenceLongueurEchantillon(const std::string& p_texte) const {
  const double v = nombreOuZero(p_texte);
  return f_saisies.unitesPouces ? "(= " + FormatFixed(v * kPouce, 3) + " m)"
                                : "(= " + FormatFixed(v / kPouce, 3) + " inch)";
}

std::string t_clothStiffnessLogic::EquivalenceAllongement(const std::string& p_texte) const {
  const double v = nombreOuZero(p_texte);
  // Inches are shown in millimetres, since three decimals of a metre would lose most of a small
  // elongation: 0.156 gives 3.962 mm. The metric entry itself is in metres, hence the division by
  // kPouce.
  return f_saisies.unitesPouces ? "(= " + FormatFixed(v * 25.4, 3) + " mm)"
                                : "(= " + FormatFixed(v / kPouce, 3) + " inch)";
}

std::string t_clothStiffnessLogic::EquivalenceForce(const std::string& p_texte) const {
  const double v = nombreOuZero(p_texte);
  return f_saisies.unitesPouces ? "(= " + FormatFixed(v * kLivreForce, 3) + " N)"
                                : "(= " + FormatFixed(v / kLivreForce, 3) + " Lbs)";
}

std::string t_clothStiffnessLogic::EquivalenceEpaisseur() const {
  double t = 0;
  // Unlike the other labels, an unreadable text is shown as an error instead of 0.
  if (!lireNombre(f_saisies.epaisseur, t)) return "(= error )";
  // One mil is a thousandth of an inch, or 0.0254 mm, so the number in kPouce also serves as
  // millimetres per mil: 10 mil gives 0.254 mm.
  return f_saisies.epaisseurMil ? "(= " + ReelToStrChiffres(4, false, 4, t * kPouce, 0, 0, false, false) + " mm )"
                                : "(= " + ReelToStrChiffres(2, false, 4, t / kPouce, 0, 0, false, false) + " mil )";
}
