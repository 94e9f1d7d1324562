/*
 * Lists each screen's rectangle in Qt's device-independent pixels; without an application object
 * the list is empty.
 */
#include "platform/qt/qt_screens.h"

#include <QGuiApplication>
#include <QScreen>

std::vector<TRect> QtScreens::monitors() const {
  std::vector<TRect> result;
  if (!QGuiApplication::instance()) return result;
  for (QScreen* screen : QGuiApplication::screens()) {
    QRect g = screen->geometry();
    result.push_back(Bounds(g.x(), g.y(), g.width(), g.height()));
  }
  return result;
}
