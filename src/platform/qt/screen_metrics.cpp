/*
 * Answers size and density questions about the primary screen. Without a GUI application or a
 * screen the figures are 0 and the scale factor is 1.
 */
#include "platform/qt/screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

// The cast also rules out a plain QCoreApplication, which has no screens.
QScreen* ecran() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr; }

int32_t arrondi(double v) { return int32_t(std::lrint(v)); }

}  // namespace

int32_t PixelsParPouceEcran(bool horizontal) {
  QScreen* s = ecran();
  if (!s) return 0;
  return arrondi(horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY());
}

int32_t ResolutionEcran(bool horizontal) {
  QScreen* s = ecran();
  if (!s) return 0;
  return horizontal ? s->geometry().width() : s->geometry().height();
}

int32_t TailleEcranMillimetres(bool horizontal) {
  QScreen* s = ecran();
  if (!s) return 0;
  return arrondi(horizontal ? s->physicalSize().width() : s->physicalSize().height());
}

// Qt's geometry is in scaled pixels: 1536 at a ratio of 1.25 gives 1920 device pixels.
int32_t TaillePhysiqueEcran(bool horizontal) {
  QScreen* s = ecran();
  if (!s) return 0;
  const QSize taille = s->geometry().size();
  return arrondi((horizontal ? taille.width() : taille.height()) * s->devicePixelRatio());
}

void GetScreenRect(TRect& rectangle) { rectangle = Rect(0, 0, TaillePhysiqueEcran(true), TaillePhysiqueEcran(false)); }

float GetDefaultWindowsScaleFactor() {
  TRect r;
  GetScreenRect(r);
  // Tested before dividing, as it is 0 without a screen; otherwise 1920 / 1536 gives 1.25.
  const int32_t resolution = ResolutionEcran(true);
  return resolution > 0 ? float(r.Width()) / float(resolution) : 1.0f;
}
