#pragma once
// The program's file dialogs: Qt's own dialog (not the desktop's), so that the sidebar
// shows the places the program prepared (FileDialogPlaces) when there are some.

#include <memory>

class QFileDialog;
class QString;
class QWidget;

std::unique_ptr<QFileDialog> CreateFileDialog(QWidget* p_parent, const QString& p_caption,
                                              const QString& p_folder, const QString& p_filter);
