/*
 * Registers two places, builds a file dialog without showing it and expects its sidebar to list
 * them in the same order.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QUrl>

#include "platform/file_dialogs.h"
#include "platform/qt/qt_file_dialogs.h"
#include "qt_app.h"

TEST(CreateFileDialog, ShowsThePreparedPlacesInItsSidebar) {
  testApplication();
  SetFileDialogPlaces({"/tmp", "/"});
  auto dialog = CreateFileDialog(nullptr, "Open", "/", "*.tqv");
  EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
  const QList<QUrl> urls = dialog->sidebarUrls();
  ASSERT_EQ(urls.size(), 2);
  EXPECT_EQ(urls[0].toLocalFile(), "/tmp");
  EXPECT_EQ(urls[1].toLocalFile(), "/");
  // The places are kept outside the dialog, so they are emptied again for later tests.
  SetFileDialogPlaces({});
}
