/*
 * Builds the desktop path from HOME and keeps the sidebar places, which each SetFileDialogPlaces
 * call replaces as a whole.
 */
#include "platform/file_dialogs.h"

#include <cstdlib>

namespace {
std::vector<std::string>& places() {
  static std::vector<std::string> s_places;
  return s_places;
}
}  // namespace

std::string DesktopFolder() {
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/Desktop";
}

void SetFileDialogPlaces(const std::vector<std::string>& p_places) { places() = p_places; }
const std::vector<std::string>& FileDialogPlaces() { return places(); }
