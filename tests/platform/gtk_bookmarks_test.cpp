#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gtk_bookmarks.h"
#include "support/temp_folder.h"

namespace {

TEST(GtkBookmarks, UrlsArePercentEncodedAndDecoded) {
  struct Case {
    std::string folder, url;
  };
  const std::vector<Case> cases = {
      {"/home/u/My Project", "file:///home/u/My%20Project"},
      {"/a'b $(x)", "file:///a%27b%20%24%28x%29"},
      {"/p%#\"", "file:///p%25%23%22"},
      {"/é", "file:///%C3%A9"},
      {"/a-b_c.d~e", "file:///a-b_c.d~e"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FolderToBookmarkUrl(c.folder), c.url);
    EXPECT_EQ(BookmarkLineToFolder(c.url), c.folder);
    EXPECT_EQ(BookmarkLineToFolder(c.url + " Label"), c.folder);
  }
  EXPECT_EQ(BookmarkLineToFolder("sftp://host/x"), "");
  EXPECT_EQ(BookmarkLineToFolder("file:///bad%zz"), "/bad%zz");
}

TEST(GtkBookmarks, OtherLinesAreKeptByteForByte) {
  testsupport::TempFolder tmp;
  const std::string before = "file:///data Data\r\n\n# note\nfile:///x%20y\n";
  const std::string file = tmp.write("config/gtk-3.0/bookmarks", before);
  EXPECT_EQ(GtkBookmarksFile(), file);
  bool added = true;
  EXPECT_TRUE(AddGtkBookmark("/x y", added));
  EXPECT_FALSE(added);
  EXPECT_TRUE(AddGtkBookmark("/new", added));
  EXPECT_TRUE(added);
  EXPECT_EQ(testsupport::TempFolder::read(file), before + "file:///new\n");
  EXPECT_TRUE(RemoveGtkBookmark("/new"));
  EXPECT_EQ(testsupport::TempFolder::read(file), before);
}

}  // namespace
