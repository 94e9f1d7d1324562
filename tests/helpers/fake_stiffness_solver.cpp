// A fake of the outside stiffness solvers for the calculator's tests: copied into the
// tools folder under a solver's name, it notes its working folder and arguments in
// "solver_trace.txt" and writes a fixed result file where that solver writes its own,
// unless a file "NO_RESULT" lies in its working folder.
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string nom = fs::path(argv[0]).filename().string();
  if (nom.size() > 4 && nom.compare(nom.size() - 4, 4, ".exe") == 0) nom.resize(nom.size() - 4);
  {
    std::ofstream trace("solver_trace.txt", std::ios::binary);
    trace << fs::current_path().string() << "\n";
    for (int i = 1; i < argc; ++i) trace << argv[i] << "\n";
  }
  if (fs::exists("NO_RESULT")) return 0;
  const std::string lignes = "1000 200 0\r\n200 1000 0\r\n0 0 400\r\n";
  if (nom == "Quelvo") {
    fs::create_directories("output");
    std::ofstream("output/outputStiffnessMatrix.dat", std::ios::binary)
        << "name: fake\r\nstiffnessMatrix:\r\n" << lignes;
  } else {
    std::ofstream(nom == "Rigicalc_ASYM" ? "matrice" : "INPUT.txt.MATRICE", std::ios::binary) << lignes;
  }
  return 0;
}
