/*
 * Both calls do nothing without an application object; each show needs one restore, since Qt
 * stacks override cursors.
 */
#include "platform/qt/qt_curseur_attente.h"

#include <QCursor>
#include <QGuiApplication>

void QtBusyCursor::show() {
  if (QGuiApplication::instance()) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void QtBusyCursor::restore() {
  if (QGuiApplication::instance()) QGuiApplication::restoreOverrideCursor();
}
