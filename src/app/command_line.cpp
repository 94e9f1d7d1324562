/*
 * Turns the program's arguments into start decisions, without touching a window or opening a
 * project. The functions keep no state and do not call one another: two look for exact words in
 * the argument list, one supplies the help text and the last examines a named file on disk.
 * Problems come back as text, so showing them is left to the caller.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {
constexpr const char* kArgumentBatch = "batch";

// The dot stays in the result: "Plan.TRJ" gives ".trj", and a name without extension gives an
// empty string. tolower receives an unsigned char because a negative char would be undefined
// behaviour.
std::string extensionMinuscules(const std::string& p_fichier) {
  std::string e = std::filesystem::path(p_fichier).extension().string();
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return e;
}
}  // namespace

t_modeLigneCommande LireModeLigneCommande(const std::vector<std::string>& p_arguments) {
  t_modeLigneCommande mode;
  if (!p_arguments.empty() && p_arguments[0] == kArgumentBatch) mode.modeBatch = 0;
  // The second position wins: the first argument is then the project to photograph.
  if (p_arguments.size() >= 2 && p_arguments[1] == kArgumentBatch) mode.modeBatch = 1;
  // Set once both positions are read: "batch" alone gives mode 0 with polling, "a.trj batch" gives
  // mode 1 without it, and "batch batch" also ends at mode 1 without polling.
  mode.scruterBatch = mode.modeBatch == 0;
  return mode;
}

// The first recognised option in argument order decides, wherever it stands: "a.trj --version
// --help" answers with the version. Unknown options are passed over, not reported.
t_optionInformation LireOptionInformation(const std::vector<std::string>& p_arguments) {
  for (const std::string& a : p_arguments) {
    if (a == "--help" || a == "-h") return t_optionInformation::aide;
    if (a == "--version") return t_optionInformation::version;
  }
  return t_optionInformation::aucune;
}

std::string TexteAideLigneCommande() {
  return "Usage: trimora-viewer [FILE]\n"
         "       trimora-viewer FILE batch\n"
         "       trimora-viewer batch\n"
         "       trimora-viewer --help | --version | --register-file-types\n"
         "\n"
         "Shows sail projects in 3D.\n"
         "\n"
         "Commands:\n"
         "  FILE          open a project (.trj, .trja) or import order data (.xsc, .xml,\n"
         "                .xelv) once the window shows\n"
         "  FILE batch    the same\n"
         "  batch         batch mode: shows no window and keeps watching the batch folder\n"
         "                for picture requests; stops on SIGTERM or Ctrl-C (status 0)\n"
         "\n"
         "Batch mode:\n"
         "  A request is a file <name>.trvbatch whose first line is the full path of a\n"
         "  project. Every 2 seconds one request is taken: its project opens, the view\n"
         "  frames the current sail from its side and <name>.gif is written beside the\n"
         "  request (the boat's sails on a transparent background, cropped); the request\n"
         "  is then deleted. The folder is $XDG_STATE_HOME/trimora-viewer/batch (else\n"
         "  ~/.local/state/trimora-viewer/batch), or the setting Folder under the key\n"
         "  Software\\qlm\\Trimora2KViewer\\Batch.\n"
         "\n"
         "Options:\n"
         "  -h, --help    show this help and exit\n"
         "  --version     show the version and exit\n"
         "  --register-file-types\n"
         "                make this installed viewer the desktop's program for project\n"
         "                files, then exit\n"
         "\n"
         "Environment:\n"
         "  TRIMORA_LOG=debug   write DEBUG lines to the log\n"
         "\n"
         "The log is $XDG_STATE_HOME/trimora-viewer/log.txt (else\n"
         "~/.local/state/trimora-viewer/log.txt).\n";
}

std::string ProblemeFichierLigneCommande(const std::string& p_fichier) {
  const std::string nom = "\"" + p_fichier + "\"";
  std::error_code e;
  // The error code keeps a failing lookup from throwing; its status then counts as not existing.
  const std::filesystem::file_status etat = std::filesystem::status(p_fichier, e);
  if (p_fichier.empty() || !std::filesystem::exists(etat))
    return "The file " + nom + " given on the command line does not exist.";
  const std::string extension = extensionMinuscules(p_fichier);
  const bool projet = extension == ".trj" || extension == ".trja";
  const bool commande = extension == ".xsc" || extension == ".xml" || extension == ".xelv";
  // Tested before the kind, so a folder named "x.trj" is reported as unreadable. The regular-file
  // test comes first because opening a pipe could block; the stream is a temporary, closed at
  // once.
  if (!std::filesystem::is_regular_file(etat) || !std::ifstream(p_fichier, std::ios::binary))
    return "The file " + nom + " given on the command line cannot be read.";
  if (!projet && !commande)
    return "The file " + nom +
           " given on the command line is neither a project (.trj, .trja) nor order data (.xsc, .xml, .xelv).";
  return "";
}
