#pragma once
// File dialogs with sidebar places chosen by the program.

#include <string>
#include <vector>

// The desktop folder: XDG_DESKTOP_DIR is not consulted; $HOME/Desktop, without "/".
std::string DesktopFolder();

// The sidebar places the next file dialogs show; empty means the dialog's own.
void SetFileDialogPlaces(const std::vector<std::string>& p_places);
const std::vector<std::string>& FileDialogPlaces();
