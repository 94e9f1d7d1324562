/*
 * Registers a file type with the user's desktop and opens targets through xdg-open. Registration
 * checks the names, builds the two file contents as text, writes those that differ from the disk
 * and then refreshes the matching cache; the query rebuilds the same texts and compares them, so
 * both depend on the content functions being deterministic. Opening spawns xdg-open, lets a
 * detached thread collect its exit status, and polls that status for a limited time while messages
 * are processed.
 */
#include "platform/desktop_integration.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <chrono>
#include <memory>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/atomic_write.h"
#include "platform/dialogs.h"
#include "platform/process_messages.h"
#include "platform/log_hook.h"
#include "platform/processes.h"
#include "platform/system_folders.h"

// Handed to posix_spawnp so that the opener inherits this program's environment.
extern char** environ;

namespace {

const char* const kEmetteurBureau = "DesktopIntegration";

// Accepts 1 to 64 letters or digits, plus "_" when asked. With no "/" or "." let through, a name
// cannot step out of the folder it is joined to.
bool nomPermis(const std::string& p_nom, bool p_soulignePermis) {
  if (p_nom.empty() || p_nom.size() > 64) return false;
  return std::all_of(p_nom.begin(), p_nom.end(), [p_soulignePermis](unsigned char c) {
    return std::isalnum(c) || (p_soulignePermis && c == '_');
  });
}

// A value of a desktop entry: backslash, and the control characters it knows, escaped.
std::string valeurDesktop(const std::string& p_texte) {
  std::string r;
  for (char c : p_texte) {
    // Done in one pass, so the backslashes added here are not escaped a second time.
    if (c == '\\') r += "\\\\";
    else if (c == '\n') r += "\\n";
    else if (c == '\t') r += "\\t";
    else if (c == '\r') r += "\\r";
    else r += c;
  }
  return r;
}

// One Exec argument between double quotes: ", `, $ and \ escaped by a backslash, and "%"
// doubled, before the value's own escaping.
std::string argumentExec(const std::string& p_argument) {
  std::string r = "\"";
  for (char c : p_argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') r += '\\';
    if (c == '%') r += '%';
    r += c;
  }
  return r + "\"";
}

// Quotes are escaped too, because the results also go inside double-quoted attributes.
std::string xml(const std::string& p_texte) {
  std::string r;
  for (char c : p_texte) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      default: r += c;
    }
  }
  return r;
}

// A file that cannot be opened reads as empty. The generated contents are never empty, so a
// missing file counts as different.
std::string lireFichier(const std::string& p_chemin) {
  std::ifstream f(p_chemin, std::ios::binary);
  if (!f) return {};
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// True when the file was written; pv_erreur set when it could not be.
bool ecrireSiDifferent(const std::string& p_chemin, const std::string& p_contenu, bool& pv_erreur) {
  if (lireFichier(p_chemin) == p_contenu) return false;
  try {
    // create_directories returns false for a folder that already exists; only ec tells a failure,
    // thrown below to share the handler's log message.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(p_chemin).parent_path(), ec);
    if (ec) throw std::runtime_error(ec.message());
    SaveBytesAtomically(p_chemin, p_contenu);
    return true;
  } catch (const std::exception& e) {
    LogPlatformWarning(kEmetteurBureau, "The file-type association could not be written to " + p_chemin + ": " +
                                            e.what());
    pv_erreur = true;
    return false;
  }
}

// A refresher that is not on PATH is skipped silently; one that runs and fails is only logged, and
// the files stay written.
void lancerSiPresent(const std::string& p_programme, const std::vector<std::string>& p_arguments) {
  if (!FichierExisteDansPath(p_programme)) return;
  if (LancerProcessusStatutSortie(p_programme, p_arguments, /*traiterMessages=*/false) != 0)
    LogPlatformWarning(kEmetteurBureau, p_programme + " did not succeed");
}

}  // namespace

std::string DossierDonneesBureau() {
  std::string d = LireVariableEnvironnement("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is treated as if it were unset.
  if (d.empty() || d.front() != '/') d = LireVariableEnvironnement("HOME") + "/.local/share";
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  return d;
}

std::string TypeMimeAssociation(const t_associationBureau& p_association) {
  std::string id = p_association.progId;
  // "trj_TrimoraViewer" gives "application/x-trj-trimoraviewer". The cast matters because tolower
  // is undefined for negative char values.
  for (char& c : id) c = c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
  return "application/x-" + id;
}

std::string ContenuFichierDesktop(const t_associationBureau& p_association) {
  std::string s = "[Desktop Entry]\n";
  s += "Type=Application\n";
  s += "Name=" + valeurDesktop(p_association.nomApplication) + "\n";
  // Two layers of escaping, in this order: /opt/a$b becomes "/opt/a\$b" as a quoted argument, then
  // "/opt/a\\$b" as an entry value. %f is added afterwards, since argumentExec would double its
  // "%" and turn it into plain text.
  s += "Exec=" + valeurDesktop(argumentExec(p_association.executable)) + " %f\n";
  if (!p_association.icone.empty()) s += "Icon=" + valeurDesktop(p_association.icone) + "\n";
  s += "MimeType=" + TypeMimeAssociation(p_association) + ";\n";
  s += "Terminal=false\n";
  // Keeps the entry out of the application menus while it still serves the file type.
  s += "NoDisplay=true\n";
  return s;
}

std::string ContenuTypeMime(const t_associationBureau& p_association) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  s += "  <mime-type type=\"" + xml(TypeMimeAssociation(p_association)) + "\">\n";
  s += "    <comment>" + xml(p_association.nomApplication) + " file</comment>\n";
  s += "    <glob pattern=\"*." + xml(p_association.extension) + "\"/>\n";
  s += "  </mime-type>\n";
  s += "</mime-info>\n";
  return s;
}

bool EnregistrerAssociationBureau(const t_associationBureau& p_association,
                                  const t_lanceurRafraichissement& p_lanceur) {
  // The file names come from these two names only: nothing else may reach a path.
  if (!nomPermis(p_association.extension, false) || !nomPermis(p_association.progId, true)) {
    LogPlatformWarning(kEmetteurBureau, "The file-type association was refused: the extension or the name is not allowed");
    return false;
  }
  const std::string donnees = DossierDonneesBureau();
  const std::string applications = donnees + "/applications";
  const std::string mime = donnees + "/mime";
  bool erreur = false;
  // Both results are stored before being combined: a direct || would skip the second file once the
  // first was written.
  const bool desktopEcrit = ecrireSiDifferent(applications + "/" + p_association.progId + ".desktop",
                                              ContenuFichierDesktop(p_association), erreur);
  const bool mimeEcrit =
      ecrireSiDifferent(mime + "/packages/" + p_association.progId + ".xml", ContenuTypeMime(p_association), erreur);
  // An empty launcher selects the process layer; a caller can pass its own to run or observe the
  // refreshes.
  const t_lanceurRafraichissement lancer = p_lanceur ? p_lanceur : t_lanceurRafraichissement(lancerSiPresent);
  if (desktopEcrit) lancer("update-desktop-database", {applications});
  // The tool takes the mime folder itself, not the packages folder the file was written to.
  if (mimeEcrit) lancer("update-mime-database", {mime});
  return desktopEcrit || mimeEcrit;
}

// The comparison is byte for byte, so a program that has moved or changed its icon no longer
// counts as registered.
bool AssociationBureauEnregistree(const t_associationBureau& p_association) {
  if (!nomPermis(p_association.extension, false) || !nomPermis(p_association.progId, true)) return false;
  const std::string donnees = DossierDonneesBureau();
  return lireFichier(donnees + "/applications/" + p_association.progId + ".desktop") ==
             ContenuFichierDesktop(p_association) &&
         lireFichier(donnees + "/mime/packages/" + p_association.progId + ".xml") == ContenuTypeMime(p_association);
}

namespace {

// How long the opener may take to say it failed: xdg-open gives up at once when no
// program answers, while a browser it starts may run for hours.
constexpr std::chrono::milliseconds kAttenteOuvreur{3000};
constexpr std::chrono::milliseconds kPasAttenteOuvreur{20};
// Outside the 0 to 255 of an exit status, so it cannot be mistaken for an answer.
constexpr int kStatutEnCours = -1000;

}  // namespace

bool OuvrirAvecBureau(const std::string& p_cible) {
  // A target starting with "-" would be read by xdg-open as an option.
  if (p_cible.empty() || p_cible.front() == '-' || !FichierExisteDansPath("xdg-open")) return false;
  std::vector<std::string> arguments = {"xdg-open", p_cible};
  std::vector<char*> argv;
  // argv points into the strings of arguments, which must therefore be complete before this loop
  // and stay unchanged until the spawn.
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
  // A waiter reaps the opener whenever it ends; the caller reads its status while it waits.
  auto statut = std::make_shared<std::atomic<int>>(kStatutEnCours);
  // The thread holds its own share of statut, so it can still store the result after this function
  // has returned.
  std::thread([pid, statut] {
    int s = 0;
    while (::waitpid(pid, &s, 0) < 0 && errno == EINTR) {
    }
    // An opener ended by a signal has no exit status; 128 makes it count as a failure.
    statut->store(WIFEXITED(s) ? WEXITSTATUS(s) : 128);
  }).detach();
  // A steady clock, so that changing the system time neither shortens nor prolongs the wait.
  const auto fin = std::chrono::steady_clock::now() + kAttenteOuvreur;
  while (statut->load() == kStatutEnCours && std::chrono::steady_clock::now() < fin) {
    ProcessMessages();
    std::this_thread::sleep_for(kPasAttenteOuvreur);
  }
  // Read once, so that the log and the result agree even if the waiter stores a status in between.
  const int s = statut->load();
  if (s != kStatutEnCours && s != 0)
    LogPlatformWarning(kEmetteurBureau, "xdg-open could not open " + p_cible + " (status " + std::to_string(s) + ")");
  return s == kStatutEnCours || s == 0;
}

std::string TexteEchecOuvertureBureau(const std::string& p_cible) {
  return "The desktop could not open \"" + p_cible + "\".\r\nNo program to open it was found (xdg-open failed).";
}

bool OuvrirAvecBureauOuSignaler(const std::string& p_cible) {
  if (OuvrirAvecBureau(p_cible)) return true;
  ShowMessage(TexteEchecOuvertureBureau(p_cible));
  return false;
}
