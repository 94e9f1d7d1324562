/*
 * Brings a window back onto one screen, choosing it by the centre of the window's frame.
 * LimiterFormeAEcran reduces the size first and then leaves the position to
 * MaintenirFormeDansEcran.
 */
#include "platform/qt/window_helpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "platform/window_placement.h"

void MaintenirFormeDansEcran(QWidget& forme) {
  const QRect cadre = forme.frameGeometry();
  QScreen* ecran = QGuiApplication::screenAt(cadre.center());
  // No screen contains the centre when the window lies outside them all.
  if (!ecran) ecran = forme.screen();
  if (ecran) {
    const QRect zone = ecran->availableGeometry();
    const TRect place = KeepInWorkArea(Bounds(cadre.x(), cadre.y(), cadre.width(), cadre.height()),
                                       Bounds(zone.x(), zone.y(), zone.width(), zone.height()));
    // For a window, move() places the frame's corner, matching cadre.
    if (place.Left != cadre.x() || place.Top != cadre.y()) forme.move(place.Left, place.Top);
  }
  if (forme.isMinimized()) forme.setWindowState(forme.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void LimiterFormeAEcran(QWidget& forme) {
  QScreen* ecran = QGuiApplication::screenAt(forme.frameGeometry().center());
  if (!ecran) ecran = forme.screen();
  if (!ecran) ecran = QGuiApplication::primaryScreen();
  if (!ecran) return;
  const QRect zone = ecran->availableGeometry();
  const QRect cadre = forme.frameGeometry(), client = forme.geometry();
  const QSize bords(std::max(0, cadre.width() - client.width()), std::max(0, cadre.height() - client.height()));
  // The borders are set apart because resize() excludes them: a 1040-pixel zone with 30 of borders
  // leaves 1010.
  const QSize place(std::max(1, zone.width() - bords.width()), std::max(1, zone.height() - bords.height()));
  const QSize taille = forme.size().boundedTo(place);
  if (taille != forme.size()) forme.resize(taille);
  MaintenirFormeDansEcran(forme);
}
