/*
 * Builds a file dialog that the caller owns and shows, drawn by Qt so that the program's places
 * can fill its sidebar.
 */
#include "platform/qt/qt_file_dialogs.h"

#include <QFileDialog>
#include <QList>
#include <QUrl>

#include "platform/file_dialogs.h"

std::unique_ptr<QFileDialog> CreateFileDialog(QWidget* p_parent, const QString& p_caption, const QString& p_folder,
                                              const QString& p_filter) {
  auto dialog = std::make_unique<QFileDialog>(p_parent, p_caption, p_folder, p_filter);
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  const auto& places = FileDialogPlaces();
  // An empty list would wipe the sidebar, so without places Qt's own entries stay.
  if (!places.empty()) {
    QList<QUrl> urls;
    for (const std::string& place : places) urls.append(QUrl::fromLocalFile(QString::fromStdString(place)));
    dialog->setSidebarUrls(urls);
  }
  return dialog;
}
