/*
 * Adds and removes folders in the GTK bookmarks file by reading it whole, changing a list of raw
 * lines and writing that list back. Both operations start from a fresh t_bookmarks filled by
 * readBookmarks and save through writeLines, so no content is cached between calls. Entries are
 * compared by their decoded folder rather than by their text, and the lines that stay are written
 * back as they were read.
 */
#include "platform/gtk_bookmarks.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/atomic_write.h"
#include "platform/log_hook.h"

namespace {

const char* kSender = "Bookmarks";

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The file's lines without their "\n"; false when it exists but cannot be read.
bool readLines(const std::string& p_file, std::vector<std::string>& p_lines, bool& p_endsWithNewline) {
  p_lines.clear();
  p_endsWithNewline = true;
  std::error_code ec;
  // A missing file counts as an empty list and gives true; only an error while looking for it
  // gives false.
  if (!std::filesystem::exists(p_file, ec)) return !ec;
  std::ifstream in(p_file, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad()) return false;
  const std::string text = all.str();
  size_t start = 0;
  // "a\nb" gives the lines "a" and "b" with p_endsWithNewline false, "a\n" gives "a" with true;
  // writeLines needs the flag to restore the same ending.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      p_lines.push_back(text.substr(start));
      p_endsWithNewline = false;
      break;
    }
    p_lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

bool writeLines(const std::string& p_file, const std::vector<std::string>& p_lines, bool p_endsWithNewline) {
  std::string text;
  for (size_t i = 0; i < p_lines.size(); ++i) {
    text += p_lines[i];
    if (i + 1 < p_lines.size() || p_endsWithNewline) text += '\n';
  }
  try {
    std::error_code ec;
    // A failure here is dropped on purpose of ec: the save that follows decides the result.
    std::filesystem::create_directories(std::filesystem::path(p_file).parent_path(), ec);
    SaveBytesAtomically(p_file, text);
    return true;
  } catch (const std::exception& e) {
    LogPlatformWarning(kSender, e.what());
    return false;
  }
}

}  // namespace

std::string GtkBookmarksFile() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : "") + "/.config";
  }
  return base + "/gtk-3.0/bookmarks";
}

std::string FolderToBookmarkUrl(const std::string& p_folder) {
  static const char* kHex = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : p_folder) {
    if (isUnreserved(c)) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

std::string BookmarkLineToFolder(const std::string& p_line) {
  const std::string prefix = "file://";
  if (p_line.compare(0, prefix.size(), prefix) != 0) return "";
  // Without a label find gives npos, and the difference is still large enough for substr to take
  // the whole rest.
  const std::string url = p_line.substr(prefix.size(), p_line.find(' ') - prefix.size());
  std::string path;
  for (size_t i = 0; i < url.size(); ++i) {
    // Only a "%" followed by two hex digits is decoded; a malformed sequence such as "%zz" stays
    // in the path as it stands.
    if (url[i] == '%' && i + 2 < url.size() && hexValue(url[i + 1]) >= 0 && hexValue(url[i + 2]) >= 0) {
      path += static_cast<char>(hexValue(url[i + 1]) * 16 + hexValue(url[i + 2]));
      i += 2;
    } else {
      path += url[i];
    }
  }
  return path;
}

namespace {

struct t_bookmarks {
  std::string file = GtkBookmarksFile();
  std::vector<std::string> lines;
  bool endsWithNewline = true;
};

// The bookmarks file's lines; false (logged) when it exists but cannot be read.
bool readBookmarks(t_bookmarks& p_bookmarks) {
  if (readLines(p_bookmarks.file, p_bookmarks.lines, p_bookmarks.endsWithNewline)) return true;
  LogPlatformWarning(kSender, "Cannot read " + p_bookmarks.file);
  return false;
}

}  // namespace

bool AddGtkBookmark(const std::string& p_folder, bool& p_added) {
  p_added = false;
  t_bookmarks b;
  if (!readBookmarks(b)) return false;
  // An entry with a label or with lower-case hex digits decodes to the same folder, so it counts
  // as present.
  for (const std::string& line : b.lines)
    if (BookmarkLineToFolder(line) == p_folder) return true;
  if (!b.endsWithNewline && !b.lines.empty()) b.endsWithNewline = true;  // the new line starts on its own
  b.lines.push_back(FolderToBookmarkUrl(p_folder));
  if (!writeLines(b.file, b.lines, b.endsWithNewline)) return false;
  p_added = true;
  return true;
}

bool RemoveGtkBookmark(const std::string& p_folder) {
  t_bookmarks b;
  if (!readBookmarks(b)) return false;
  std::vector<std::string> kept;
  for (const std::string& line : b.lines)
    if (BookmarkLineToFolder(line) != p_folder) kept.push_back(line);
  // Nothing matched, so the file is not rewritten.
  if (kept.size() == b.lines.size()) return true;
  return writeLines(b.file, kept, b.endsWithNewline);
}
