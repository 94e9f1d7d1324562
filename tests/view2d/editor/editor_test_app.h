#pragma once
// The one widget application that the editor's tests share.

#include <QApplication>

inline void EditorTestApplication() {
  static int argc = 1;
  static char nom[] = "test_view2d_editor";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}
