/*
 * Checks which folder a file dialog opens in and how the project folder is offered as a shortcut.
 * The software object picks the folder from its paths; before a dialog it either fills a sidebar
 * list for old-style dialogs or adds a line to the GTK bookmarks file for new-style ones, and
 * afterwards it takes back just what it added. The bookmarks file used here lies in a temporary
 * folder, so its text can be compared before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "platform/file_dialogs.h"
#include "platform/gtk_bookmarks.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class DialogFolders : public ::testing::Test {
protected:
  // Declared before soft, so the folder exists before the software object is built and until after
  // it is destroyed.
  testsupport::TempFolder tmp;
  t_TrimoraSoftware soft;

  std::string folder(const std::string& name) {
    fs::create_directories(tmp.path() / name);
    return (tmp.path() / name).string();
  }
  std::string bookmarks() const { return tmp / "config/gtk-3.0/bookmarks"; }
  std::string bookmarkText() const { return testsupport::TempFolder::read(bookmarks()); }
  void pinSettings(bool add) {
    // Old-style dialogs use the sidebar list instead of a pin, so they are switched off here
    // whatever add says.
    soft.Config().Misc.UseOldStyleDialogs = false;
    soft.Config().Misc.AddProjectFolderToQuickAccess = add;
  }
};

TEST_F(DialogFolders, FolderChoiceFollowsProjectThenLastFileThenProjectsFolder) {
  const std::string project = folder("proj");
  const std::string lastFile = tmp.write("last/file.tqv", "x");
  const std::string projects = folder("projects");
  struct Case {
    std::string current, last, projects, expected;
  };
  // A closing slash is dropped. In the third case the current path is a file and not a folder, so
  // the last file's folder is used. In the fourth the folder "last" exists but the file in it does
  // not, which is enough to move on to the projects folder.
  const std::vector<Case> cases = {
      {project, lastFile, projects, project},
      {project + "/", lastFile, projects, project},
      {lastFile, lastFile, projects, (tmp.path() / "last").string()},
      {lastFile, tmp / "last/missing.tqv", projects + "/", projects},
      {"  ", "", projects, projects},
  };
  for (const Case& c : cases) {
    soft.f_currentProjectPath = c.current;
    soft.Config().Paths.LastOpenedOrSavedFile = c.last;
    soft.Config().Paths.ProjectsPath = c.projects;
    EXPECT_EQ(soft.FileDialogFolder(), c.expected) << c.current << " | " << c.last;
  }
}

TEST_F(DialogFolders, OldStyleDialogsGetSidebarPlaces) {
  soft.Config().Misc.UseOldStyleDialogs = true;
  soft.Config().Misc.AddProjectFolderToQuickAccess = true;
  soft.f_currentProjectPath = folder("proj");
  soft.PrepareFileDialogs();
  const std::vector<std::string> expected = {folder("proj"), DesktopFolder(), "/"};
  EXPECT_EQ(soft.f_placesBar, expected);
  EXPECT_EQ(FileDialogPlaces(), expected);
  EXPECT_FALSE(fs::exists(bookmarks()));
  soft.UnprepareFileDialogs();
  EXPECT_TRUE(soft.f_placesBar.empty());
  EXPECT_TRUE(FileDialogPlaces().empty());
}

TEST_F(DialogFolders, NewStyleDialogsPinAndUnpinOneLine) {
  pinSettings(true);
  const std::string project = folder("My Project");
  soft.f_currentProjectPath = project + "/";
  tmp.write("config/gtk-3.0/bookmarks", "file:///data Data\nsftp://host/x\n");
  soft.PrepareFileDialogs();
  soft.PinFolderToQuickAccess();  // twice: one line
  EXPECT_TRUE(soft.f_placesBar.empty());
  EXPECT_EQ(soft.f_quickAccessFolder, project);
  EXPECT_EQ(bookmarkText(), "file:///data Data\nsftp://host/x\n" + FolderToBookmarkUrl(project) + "\n");
  EXPECT_NE(bookmarkText().find("/My%20Project\n"), std::string::npos);
  soft.UnprepareFileDialogs();
  EXPECT_EQ(bookmarkText(), "file:///data Data\nsftp://host/x\n");
  // The remembered folder stays after unpinning, so it alone must not be taken as a sign of a pin:
  // the next unpin has to leave the file as it is.
  EXPECT_EQ(soft.f_quickAccessFolder, project);
  soft.UnpinFolderFromQuickAccess();  // without a pin: nothing
  EXPECT_EQ(bookmarkText(), "file:///data Data\nsftp://host/x\n");
}

// The line carries a label, so the match has to be on the address before it. Pinning adds nothing
// here, and unpinning therefore has nothing of its own to remove.
TEST_F(DialogFolders, ABookmarkPresentBeforeThePinStays) {
  pinSettings(true);
  const std::string project = folder("p");
  soft.f_currentProjectPath = project;
  const std::string before = FolderToBookmarkUrl(project) + " Mine\n";
  tmp.write("config/gtk-3.0/bookmarks", before);
  soft.PinFolderToQuickAccess();
  soft.UnpinFolderFromQuickAccess();
  EXPECT_EQ(bookmarkText(), before);
}

TEST_F(DialogFolders, WithoutTheSettingNothingIsTouched) {
  pinSettings(false);
  soft.f_currentProjectPath = folder("p");
  soft.PinFolderToQuickAccess();
  EXPECT_FALSE(fs::exists(bookmarks()));
  // Set by hand to look like an earlier pin; unpinning must still not create the settings folder.
  soft.f_quickAccessFolder = soft.f_currentProjectPath;
  soft.UnpinFolderFromQuickAccess();
  EXPECT_FALSE(fs::exists(tmp / "config/gtk-3.0"));
}

TEST_F(DialogFolders, MissingFileIsCreatedAndMissingFolderPinsNothing) {
  pinSettings(true);
  soft.f_currentProjectPath = tmp / "nowhere";
  // The projects folder is the last fallback, so it has to be missing too for no folder to be
  // found.
  soft.Config().Paths.ProjectsPath = tmp / "nowhere";
  soft.PinFolderToQuickAccess();
  EXPECT_TRUE(soft.f_quickAccessFolder.empty());
  EXPECT_FALSE(fs::exists(bookmarks()));
  soft.f_currentProjectPath = folder("p");
  soft.PinFolderToQuickAccess();
  EXPECT_EQ(bookmarkText(), FolderToBookmarkUrl(soft.f_currentProjectPath) + "\n");
}

TEST_F(DialogFolders, FolderNamesNeedingEncodingRoundTrip) {
  pinSettings(true);
  for (const std::string name : {"a'b $(x)", "q\"uo%te#", "Voilé 100%"}) {
    const std::string project = folder(name);
    soft.f_currentProjectPath = project;
    // Each round ends with an unpin that empties the file, so the text read next holds just the
    // line of this folder.
    soft.PinFolderToQuickAccess();
    const std::string text = bookmarkText();
    EXPECT_EQ(text.find_first_of(" '\"$()#"), std::string::npos) << text;
    EXPECT_EQ(BookmarkLineToFolder(text.substr(0, text.size() - 1)), project);
    soft.UnpinFolderFromQuickAccess();
    EXPECT_EQ(bookmarkText(), "") << name;
  }
  EXPECT_EQ(FolderToBookmarkUrl("/a'b $(x)"), "file:///a%27b%20%24%28x%29");
}

TEST_F(DialogFolders, AnUnreadableBookmarksFileIsLeftAlone) {
  pinSettings(true);
  soft.f_currentProjectPath = folder("p");
  // A folder where the file should be cannot be read as a file.
  fs::create_directories(bookmarks());
  // A failed read must not count as an empty file, or the pin would go on to write over what is
  // there.
  soft.PinFolderToQuickAccess();
  EXPECT_TRUE(fs::is_directory(bookmarks()));
  EXPECT_FALSE(soft.f_quickAccessAdded);
}

}  // namespace
