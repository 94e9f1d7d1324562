#include "platform/qt/window_helpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/window_placement.h"

void MaintenirFormeDansEcran(QWidget& forme) {
  const QRect cadre = forme.frameGeometry();
  QScreen* ecran = QGuiApplication::screenAt(cadre.center());
  if (!ecran) ecran = forme.screen();
  if (ecran) {
    const QRect zone = ecran->availableGeometry();
    const TRect place = KeepInWorkArea(Bounds(cadre.x(), cadre.y(), cadre.width(), cadre.height()),
                                       Bounds(zone.x(), zone.y(), zone.width(), zone.height()));
    if (place.Left != cadre.x() || place.Top != cadre.y()) forme.move(place.Left, place.Top);
  }
  if (forme.isMinimized()) forme.setWindowState(forme.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}
