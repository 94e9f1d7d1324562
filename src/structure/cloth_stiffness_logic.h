#pragma once
// What the cloth stiffness calculator does, without the window: the inputs as the window
// holds them, the solver input files, their results, the isotropic matrix, the final
// matrix, the memos and the unit labels.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The texts and choices of the window's inputs, with the window's initial values.
struct t_saisiesRaideur {
  bool isotrope = false;           // the "Isotropic material" page
  bool methodePrincipale = false;  // "Main calculation method", else the auxiliary one
  bool unitesPouces = true;        // "inch && Lbs", else "m && N"
  bool chaineTrameBiais = false;   // fibres in warp, fill and bias
  bool quelvo = false;             // "Quelvo solver"
  bool epaisseurMil = false;       // thickness in mil, else mm
  bool finalSomme = false;         // final = calculated x NB + initial
  std::string largeur = "2.0", longueur = "16.0";
  std::array<std::string, 3> m1Forces = {"0.0", "0.0", "0.0"};               // 0°, 45°, 90°
  std::array<std::string, 3> m1Allongements = {"0.16", "0.16", "0.16"};
  std::string nbEssais = "5";
  std::array<std::string, 5> m2Forces = {"222.411", "222.411", "222.411", "222.411", "222.411"};
  std::array<std::string, 5> m2Allongements = {"0.002794", "0.0025146", "0.0024384", "0.0089662", "0.002413"};
  std::array<std::string, 5> m2Directions = {"90", "82", "70", "45", "0"};
  std::string m2Poisson = "0.3";
  std::string nbFils = "5";
  std::array<std::string, 8> filsDirections = {"90", "82", "70", "-70", "0.0", "0.0", "0.0", "0.0"};
  std::array<std::string, 8> filsDensites = {"4800", "4800", "4800", "1400", "3900", "0.0", "0.0", "0.0"};
  std::string epaisseur = "0.00", young = "0.0", poissonIsotrope = "0.3";
  std::string nbPlis = "1";
};

// The numbers a tensile-test calculation hands to a solver, in metres, newtons and degrees.
struct t_essaisTraction {
  double largeur = 0, longueur = 0, poisson = 0;
  std::vector<double> directions, forces, allongements;
  std::vector<double> filsDirections, filsDensites;
  bool avecRaideursFils = false;
};

class t_clothStiffnessLogic {
public:
  // ---- Solver files (every line ends with CR LF)
  static std::string TexteLayoutA(const t_essaisTraction& p_e);
  static std::string TexteLayoutB(const t_essaisTraction& p_e);
  static std::string TexteLayoutD(const t_essaisTraction& p_e);
  // Reads up to three rows into pv_matrice (row by row); false with "Error: incorrect
  // results" shown at the first unreadable piece or when fewer than three rows are
  // usable. Pieces read before the failure stay set.
  static bool LireResultat(const std::vector<std::string>& p_lignes, bool p_layoutE, std::array<float, 9>& pv_matrice);

  // ---- Inputs
  // The tensile-test numbers of the chosen sub-method (converted from inches and pounds);
  // false on a text that does not parse.
  bool LireEssais(bool p_pourQuelvo, t_essaisTraction& pv_essais) const;
  int32_t NbEssais() const;
  int32_t NbFils() const;

  // ---- Commands
  // "Calculate stiffness matrix": the calculation, then "Calculation ok!" or the error.
  void ButtonCalculateClick();
  // The calculation of the chosen method and the final matrix; no closing message.
  void Calculer();
  void CalculIsotrope();
  void CalculRigicalc(bool p_asymetrique);
  void CalculQuelvo();
  // "Ok": true when the window may close.
  bool OkClick();
  // Before the window shows modally.
  void PreparerExecution();
  void CalculerMatriceFinale();
  // An input watched for invalidation changed.
  void Invalider() { f_resultsOk = false; }
  // Ctrl+Shift press on the width edit, and on the 0° force edit.
  void ExempleEchantillon();
  void ExempleForces();

  // ---- What the window shows
  std::string TexteMemo(const std::array<float, 9>& p_matrice) const;
  std::string UniteLongueur() const { return f_saisies.unitesPouces ? "(inch)" : "(m)"; }
  std::string UniteForce() const { return f_saisies.unitesPouces ? "(Lbs)" : "(N)"; }
  std::string EquivalenceLongueurEchantillon(const std::string& p_texte) const;
  std::string EquivalenceAllongement(const std::string& p_texte) const;
  std::string EquivalenceForce(const std::string& p_texte) const;
  std::string EquivalenceEpaisseur() const;

  // The folder of the solvers, ending with "/" (and "QuelvoTools/" for Quelvo when the
  // solver lies in its subfolder).
  std::string DossierOutils(bool p_quelvo) const;
  // The program of that name in the folder, with or without ".exe", executable; empty
  // when none.
  static std::string TrouverProgramme(const std::string& p_dossier, const std::string& p_nom);

  t_saisiesRaideur f_saisies;
  bool f_SortieOk = false;
  bool f_resultsOk = false;
  std::array<float, 9> f_IniMatrix{};
  std::array<float, 9> f_CalcMatrix{};
  std::array<float, 9> f_Matrix{};
  float f_YoungGpa = 0;
  float f_Poisson = 0;

  // Runs a solver: program, arguments, working folder; the window leaves it unset and the
  // process layer runs it (tests watch the call).
  std::function<void(const std::string& p_programme, const std::vector<std::string>& p_arguments,
                     const std::string& p_dossier)>
      f_lancer;

private:
  void lancer(const std::string& p_programme, const std::vector<std::string>& p_arguments,
              const std::string& p_dossier);
  // One outside calculation: the program p_nom of p_dossier and the tensile tests, then the
  // input file p_entree (p_texte of the tests), the old result p_resultat removed, the run
  // with p_arguments and the result read. A missing program or invalid tests are reported
  // and nothing runs.
  void calculExterne(const std::string& p_dossier, const std::string& p_nom, bool p_pourQuelvo,
                     std::string (*p_texte)(const t_essaisTraction&), const std::string& p_entree,
                     const std::vector<std::string>& p_arguments, const std::string& p_resultat);
  bool lireFichierResultat(const std::string& p_fichier, const std::string& p_dossier, bool p_layoutE);
};
