// Making the project folder easy to reach from file dialogs: sidebar places for the
// old-style dialogs, a bookmark otherwise. Nothing is written but the bookmarks file,
// and no process is started.

#include <filesystem>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "platform/file_dialogs.h"
#include "platform/gtk_bookmarks.h"
#include "platform/system_folders.h"

namespace {

std::string trim(const std::string& p_text) {
  const size_t first = p_text.find_first_not_of(" \t\r\n");
  // A blank text has to leave here, because substr with a start of npos would throw.
  if (first == std::string::npos) return "";
  return p_text.substr(first, p_text.find_last_not_of(" \t\r\n") - first + 1);
}

// A lone "/" stays as the root folder, while "/a//" becomes "/a".
std::string withoutTrailingSlash(std::string p_folder) {
  while (p_folder.size() > 1 && p_folder.back() == '/') p_folder.pop_back();
  return p_folder;
}

bool isFile(const std::string& p_path) {
  // The error_code overload makes a path that cannot be examined count as no file instead of
  // throwing.
  std::error_code ec;
  return !p_path.empty() && std::filesystem::is_regular_file(p_path, ec);
}

}  // namespace

// Takes the first choice that applies: the current project folder if it exists, the folder of the
// last file opened or saved, then the configured projects folder, which is returned without
// checking that it exists.
std::string t_TrimoraSoftware::FileDialogFolder() const {
  const t_configRecord& config = Config();
  std::string folder;
  if (!trim(f_currentProjectPath).empty() && DossierExiste(f_currentProjectPath)) {
    folder = f_currentProjectPath;
  } else if (isFile(config.Paths.LastOpenedOrSavedFile)) {
    folder = std::filesystem::path(config.Paths.LastOpenedOrSavedFile).parent_path().string();
  } else {
    folder = config.Paths.ProjectsPath;
  }
  return withoutTrailingSlash(folder);
}

void t_TrimoraSoftware::PrepareFileDialogs() {
  if (Config().Misc.UseOldStyleDialogs)
    SetPlacesBar();
  else
    PinFolderToQuickAccess();
}

void t_TrimoraSoftware::UnprepareFileDialogs() {
  // The setting must be the same as when PrepareFileDialogs ran, since it alone decides which of
  // the two mechanisms is undone.
  if (Config().Misc.UseOldStyleDialogs)
    RestorePlacesBar();
  else
    UnpinFolderFromQuickAccess();
}

void t_TrimoraSoftware::SetPlacesBar() {
  f_placesBar = {FileDialogFolder(), DesktopFolder(), "/"};
  SetFileDialogPlaces(f_placesBar);
}

void t_TrimoraSoftware::RestorePlacesBar() {
  f_placesBar.clear();
  SetFileDialogPlaces(f_placesBar);
}

void t_TrimoraSoftware::PinFolderToQuickAccess() {
  if (!Config().Misc.AddProjectFolderToQuickAccess) return;
  // Kept before the member is overwritten, for the ownership test below.
  const std::string previous = f_quickAccessFolder;
  f_quickAccessFolder = FileDialogFolder();
  if (!DossierExiste(f_quickAccessFolder)) f_quickAccessFolder.clear();
  // A second pin of the folder this object already added still owns the bookmark.
  const bool alreadyOurs = f_quickAccessAdded && previous == f_quickAccessFolder;
  f_quickAccessAdded = false;
  if (f_quickAccessFolder.empty()) return;
  bool added = false;
  // If the call succeeds but added stays false and the folder was not already ours, the bookmark
  // is not claimed and UnpinFolderFromQuickAccess leaves it alone.
  if (AddGtkBookmark(f_quickAccessFolder, added)) f_quickAccessAdded = added || alreadyOurs;
}

void t_TrimoraSoftware::UnpinFolderFromQuickAccess() {
  if (!Config().Misc.AddProjectFolderToQuickAccess || f_quickAccessFolder.empty()) return;
  if (!f_quickAccessAdded) return;
  // After a failed removal the flag stays set, so a later call tries again.
  if (RemoveGtkBookmark(f_quickAccessFolder)) f_quickAccessAdded = false;
}
