#pragma once
// The user's pinned places: the GTK bookmarks file that file choosers and file managers
// show in their sidebar. Entries are "file://" URLs of percent-encoded UTF-8 paths,
// optionally followed by a blank and a label. The file is rewritten atomically and every
// line this layer does not touch is kept byte for byte.

#include <string>

// $XDG_CONFIG_HOME/gtk-3.0/bookmarks, $HOME/.config/... when the variable is unset.
std::string GtkBookmarksFile();

// "file://" + the path, percent-encoded except unreserved characters and "/".
std::string FolderToBookmarkUrl(const std::string& p_folder);
// The decoded path of a bookmark line ("" when the line is no "file://" entry).
std::string BookmarkLineToFolder(const std::string& p_line);

// Appends an entry for the folder unless an equal one is there; p_added tells whether it
// was added. A missing file is created with its folder. False (nothing changed, logged)
// when the file cannot be read or written.
bool AddGtkBookmark(const std::string& p_folder, bool& p_added);
// Removes the entries equal to the folder. False when the file cannot be read or written.
bool RemoveGtkBookmark(const std::string& p_folder);
