/*
 * Describes this viewer as the desktop's program for project files, registers that description and
 * reports the outcome. Registering and checking build the description from the same two functions,
 * so they compare like with like. The command-line entry runs the registration, then turns its
 * result into a printed line and an exit status.
 */
#include "app/file_association.h"

#include <cstdio>
#include <filesystem>

#include "foundation/Unit_Logger.h"
#include "platform/system_folders.h"

namespace {

const char* const kExtensionProjet = "trj";
const char* const kIcone = "trimora-viewer.png";

// A folder, a missing file or a failing lookup gives false, without an exception.
bool fichierPresent(const std::string& p_chemin) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p_chemin, ec);
}

}  // namespace

t_associationBureau AssociationProjetsViewer(const std::string& p_executable) {
  t_associationBureau a;
  a.extension = kExtensionProjet;
  a.progId = std::string(kExtensionProjet) + "_TrimoraViewer";
  a.executable = p_executable;
  a.nomApplication = "Trimora-Viewer";
  const std::string icone = std::filesystem::path(p_executable).parent_path().string() + "/" + kIcone;
  // The icon field is filled only when the file exists beside the program: "/opt/v/trimora-viewer"
  // looks for "/opt/v/trimora-viewer.png".
  if (fichierPresent(icone)) a.icone = icone;
  return a;
}

// Only the file name is taken from the system's link, so a renamed program keeps its name; the
// folder comes from DossierProgramme. If the link cannot be read, the usual name is used.
std::string CheminProgrammeCourant() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return DossierProgramme() + "/" + (ec ? std::string("trimora-viewer") : exe.filename().string());
}

t_resultatAssociation EnregistrerAssociationProjets(const t_lanceurRafraichissement& p_lanceur) {
  if (!ProgrammeInstalle()) return t_resultatAssociation::NonInstalle;
  const t_associationBureau a = AssociationProjetsViewer(CheminProgrammeCourant());
  const bool ecrit = EnregistrerAssociationBureau(a, p_lanceur);
  // Success is judged by looking the association up again after the attempt, not by the returned
  // flag, which only separates a new registration from one already in place.
  if (!AssociationBureauEnregistree(a)) return t_resultatAssociation::Echec;
  LogToAttachedAppenders(INFO_LEVEL, "FileAssociation",
                         ecrit ? "Project files now open with " + a.executable : "Project files open with " + a.executable);
  return ecrit ? t_resultatAssociation::Enregistree : t_resultatAssociation::DejaEnregistree;
}

bool AssociationProjetsEnregistree() {
  return AssociationBureauEnregistree(AssociationProjetsViewer(CheminProgrammeCourant()));
}

std::string TexteResultatAssociation(t_resultatAssociation p_resultat) {
  switch (p_resultat) {
    case t_resultatAssociation::Enregistree: return "Project files (.trj) now open with this viewer.";
    case t_resultatAssociation::DejaEnregistree: return "Project files (.trj) already open with this viewer.";
    case t_resultatAssociation::NonInstalle:
      return "Only an installed viewer opens project files from the desktop (make install); this one runs from "
             "its build folder.";
    case t_resultatAssociation::Echec: break;
  }
  return "The desktop's file types could not be written (see the log).";
}

int EnregistrerAssociationLigneCommande() {
  const t_resultatAssociation r = EnregistrerAssociationProjets();
  std::printf("trimora-viewer: %s\n", TexteResultatAssociation(r).c_str());
  // An association already in place also gives status 0, so repeating the command succeeds.
  const bool enPlace = r == t_resultatAssociation::Enregistree || r == t_resultatAssociation::DejaEnregistree;
  return enPlace ? 0 : 1;
}
