// Running the mesher: work folder, the first run, refinement, post-process.
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "geometry/UnitDelaunay.h"
#include "platform/canvas.h"
#include "platform/exceptions.h"
#include "platform/os_files.h"
#include "platform/processes.h"
#include "platform/system_folders.h"
#include "platform/text_basics.h"

namespace fs = std::filesystem;

namespace {

// In order of preference: TrouverMailleur looks for the first name in all folders before trying
// the second.
const char* const kNomsMailleurs[] = {"Meshvane", "Triangle"};
const char* const kMessageModuleAbsent = "Triangulation error (V2) - Module not found!";
const char* const kMessageProcessus = "Triangulation error (V2) - Process problem!";
constexpr int32_t kFenetreCachee = 0;

// The error_code form turns a missing or unreadable path into false instead of an exception.
bool estExecutable(const fs::path& chemin) {
  std::error_code ec;
  return fs::is_regular_file(chemin, ec) && EstExecutable(chemin.string());
}

// The identifier as one file-name component: it names files and a folder in the temp path.
std::string identifiantSur(const std::string& p_filesIdent) {
  std::string id = Trim(p_filesIdent);
  if (id.empty()) id = "temp";
  for (char& c : id) {
    // Everything else, separators and dots included, becomes an underscore, so the name cannot
    // lead out of the folder: "../a b" gives "___a_b".
    const bool garde = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!garde) c = '_';
  }
  return id;
}

// Removes the private work folder however the triangulation ends.
struct DossierPrive {
  std::string chemin;
  ~DossierPrive() {
    // An empty path means that no private folder was made, and nothing is removed.
    if (chemin.empty()) return;
    std::error_code ec;
    fs::remove_all(chemin, ec);
  }
};

bool existe(const std::string& chemin) {
  std::error_code ec;
  return fs::exists(chemin, ec);
}

// Has to run before each mesher run: files left by an earlier run would otherwise make
// resultatsPresents report success for a run that wrote nothing.
void supprimerResultats(const std::string& base) {
  std::error_code ec;
  for (const char* ext : {".node", ".ele", ".poly"}) fs::remove(base + ext, ec);
}

bool resultatsPresents(const std::string& base) { return existe(base + ".node") && existe(base + ".ele"); }

// Blank-separated words of a switch string.
std::vector<std::string> mots(const std::string& texte) {
  std::vector<std::string> out;
  std::string courant;
  for (char c : texte) {
    if (c == ' ' || c == '\t') {
      if (!courant.empty()) out.push_back(std::move(courant));
      // A moved-from string has an unspecified value, so it is cleared before the next word.
      courant.clear();
    } else {
      courant += c;
    }
  }
  if (!courant.empty()) out.push_back(std::move(courant));
  return out;
}

}  // namespace

std::string t_delaunay_ext::TrouverMailleur() {
  std::error_code ec;
  const fs::path programme = fs::absolute(DossierProgramme(), ec);
  std::vector<fs::path> dossiersPath;
  const std::string path = LireVariableEnvironnement("PATH");
  size_t debut = 0;
  // For "/usr/bin:/bin", of length 13, debut goes 0, 9, 14 and the loop ends. Each step moves past
  // the separator, so empty entries cannot stall it.
  while (debut <= path.size()) {
    size_t fin = path.find(':', debut);
    if (fin == std::string::npos) fin = path.size();
    fs::path dossier = path.substr(debut, fin - debut);
    // An empty or relative entry stands for the current folder: never looked in.
    if (dossier.is_absolute()) dossiersPath.push_back(dossier);
    debut = fin + 1;
  }
  for (const char* nom : kNomsMailleurs) {
    if (!programme.empty() && estExecutable(programme / nom)) return (programme / nom).lexically_normal().string();
    for (const fs::path& d : dossiersPath)
      if (estExecutable(d / nom)) return (d / nom).lexically_normal().string();
  }
  // An empty result means that no mesher was found; TriangulerV2 tests for it.
  return {};
}

bool t_delaunay_ext::LancerMailleur(const std::string& p_mailleur, const std::string& p_options,
                                    const std::string& p_fichierEntree) const {
  // The switches are split into words because each must be an argument of its own; quotes have no
  // special meaning.
  std::vector<std::string> arguments = mots(p_options);
  std::error_code ec;
  // Absolute, so that no folder name can pass for a switch.
  arguments.push_back(fs::absolute(p_fichierEntree, ec).string());
  return LancerProcessusEtAttendre(p_mailleur, arguments, kFenetreCachee, "", false, true, DelaiMailleurMs);
}

// Writes the input, runs the mesher, refines its result step by step, then reads points and
// triangles back into this object. It returns false when the mesher is absent or its first run
// fails. A true result can still come with a message, because rejected triangle lines do not stop
// the work.
bool t_delaunay_ext::TriangulerV2(TCanvas* p_Canvas, const std::string& p_tempPath, bool p_conformingDelaunay,
                                  int32_t p_RemoveSteinerPointsMode, bool p_useMethodeWithFilterAngle,
                                  float p_FilterAngleDeg, float p_scale, float p_offsetX, float p_offsetY,
                                  float p_surfaceElemMax, const std::string& p_customParams, int32_t p_RefineSteps,
                                  const t_getCoefAtPoint2DEvent& p_GetRefineCoefMeshSizeAtPoint,
                                  bool p_activeCheckMaxAreaPostProcess, const std::string& p_filesIdent,
                                  bool p_reUsePrevDelaunayResIfAvailable,
                                  bool p_UseTempFolderAndDeleteTempFilesAtTheEnd, std::string& pv_errorMessage) {
  // Binds the settings common to all runs, leaving only the three that change from one run to the
  // next.
  auto options = [&](bool raffinement, bool avecArea, bool pointsSeuls) {
    return ConstruireOptionsMailleur(p_customParams, p_conformingDelaunay, p_RemoveSteinerPointsMode,
                                     p_useMethodeWithFilterAngle, p_FilterAngleDeg, p_surfaceElemMax, raffinement,
                                     avecArea, pointsSeuls);
  };
  auto echec = [&](const char* message) { pv_errorMessage = message; };
  auto lireTriangles = [&](const std::string& fichier) {
    const std::string rapport = LireTrianglesResultat(fichier);
    if (!rapport.empty()) pv_errorMessage = "Error(s): " + rapport;
  };

  // Work folder, names, mesher.
  std::string dossier = p_tempPath;
  if (dossier.empty() || dossier.back() != '/') dossier += '/';
  const std::string ident = identifiantSur(p_filesIdent);
  std::error_code ec;
  fs::create_directories(dossier, ec);
  DossierPrive prive;
  std::string base;
  if (p_UseTempFolderAndDeleteTempFilesAtTheEnd) {
    // mkdtemp needs the six X at the end and replaces them in place, so modele then holds the real
    // folder name.
    std::string modele = dossier + ident + "XXXXXX";
    if (!::mkdtemp(modele.data())) throw EFCreateError("Cannot create file " + modele);
    // Set only once the folder exists, so the destructor removes nothing that this call did not
    // create.
    prive.chemin = modele;
    base = modele + "/input";
  } else {
    // These files stay after the call, and calls with the same folder and identifier write to the
    // same names.
    base = dossier + "input" + ident;
  }
  const std::string mailleur = TrouverMailleur();

  // Input file.
  supprimerResultats(base + ".1");
  // A single list of internal points has no segments or holes, so a vertex file is enough.
  const bool pointsSeuls =
      ListeListePoints.Count() == 1 && ListeListePoints.GetElement(0)->typeListePoints == kListePointsInternes;
  const std::string entree = base + (pointsSeuls ? ".node" : ".poly");
  GenererFichierEntree(entree, pointsSeuls);

  bool resultat = false;
  if (mailleur.empty()) {
    echec(kMessageModuleAbsent);
  } else if (!LancerMailleur(mailleur, options(false, false, pointsSeuls), entree) || !resultatsPresents(base + ".1")) {
    echec(kMessageProcessus);
  } else {
    // Refinement, generation by generation; a failed step keeps the last good one. The
    // per-triangle limits need the size callback, and a points-only run leaves no ".poly".
    int32_t generation = 1;
    const bool raffiner =
        p_RefineSteps > 0 && !pointsSeuls && (p_reUsePrevDelaunayResIfAvailable || p_GetRefineCoefMeshSizeAtPoint);
    for (int32_t etape = 0; raffiner && etape < p_RefineSteps; ++etape) {
      // With generation at 1, the step reads "input.1" and writes "input.2".
      const std::string courant = base + "." + std::to_string(generation);
      const std::string suivant = base + "." + std::to_string(generation + 1);
      supprimerResultats(suivant);
      bool termine = false;
      if (p_reUsePrevDelaunayResIfAvailable) {
        // Here the switches carry the global area limit and no area file is written.
        termine = LancerMailleur(mailleur, options(true, false, false), courant + ".poly");
      } else {
        {
          // A separate object reads the current mesh, so these intermediate triangles stay out of
          // this object's ListeTriang and go away with the block.
          t_delaunay_ext precedent;
          precedent.ListeListePoints.TransfererFrom(ListeListePoints);
          precedent.LireNoeudsResultat(courant + ".node");
          precedent.LireTrianglesResultat(courant + ".ele");
          // Must be on disk before the run below, whose switches ask for limits by triangle. It
          // shares the base name of the mesh being refined.
          precedent.GenererFichierArea(courant + ".area", p_surfaceElemMax, p_GetRefineCoefMeshSizeAtPoint);
        }
        termine = LancerMailleur(mailleur, options(true, true, false), courant + ".poly");
      }
      // Generation has not moved yet, so it still names the last complete set of files.
      if (!termine || !resultatsPresents(suivant)) break;
      ++generation;
    }
    std::string resultats = base + "." + std::to_string(generation);

    // Results.
    if (pointsSeuls) AffecterIndicesExportPoints();
    else LireNoeudsResultat(resultats + ".node");
    // Comes after the points have their mesh numbers, which the corners are looked up by.
    lireTriangles(resultats + ".ele");

    // Post-process: points where triangles exceed their local limit, remesh, smooth.
    if (p_activeCheckMaxAreaPostProcess && p_GetRefineCoefMeshSizeAtPoint) {
      // Uses the triangles just read, so it cannot be moved before them.
      AjouterPointsRaffinement(p_surfaceElemMax, p_GetRefineCoefMeshSizeAtPoint);
      const std::string cmapp = base + "_cmapp";
      supprimerResultats(cmapp + ".1");
      GenererFichierEntree(cmapp + ".poly", false);
      // If this run fails, resultats keeps the earlier mesh, which is read again below.
      if (LancerMailleur(mailleur, options(false, false, false), cmapp + ".poly") && resultatsPresents(cmapp + ".1"))
        resultats = cmapp + ".1";
      // LireNoeudsResultat recognises only points with a negative indiceExport. Without this
      // reset, vertices already matched in the first reading would be added again as new points.
      ListeListePoints.ResetIndiceExports();
      LireNoeudsResultat(resultats + ".node");
      lireTriangles(resultats + ".ele");
      bool lisse = false;
      // Stops at 1, so the first list is never smoothed.
      for (int32_t i = ListeListePoints.Count() - 1; i >= 1; --i) {
        const TNoeudPoint* tete = ListeListePoints.GetElement(i)->TeteListe;
        // The first point stands for its whole list: marker 0 denotes internal points, while lists
        // that carry segments have 2 or more and keep their shape.
        if (tete && tete->markerIdPolySource == 0) {
          SmartLaplacianSmoothing(i);
          lisse = true;
        }
      }
      // This file is an output only; the smoothed points are already in memory and it is not read
      // back.
      if (lisse) GenererFichierEntree(base + "_cmapp_smoothed.poly", false);
    }
    resultat = true;
  }

  // Runs after a failure too, and then draws whatever ListeTriang holds.
  ListeTriang.Afficher(clWhite, p_Canvas, p_scale, p_offsetX, p_offsetY);
  return resultat;
}
