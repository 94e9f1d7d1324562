/*
 * Measures the default printer's paintable area at its high resolution, throwing when no printer
 * is usable.
 */
#include "report/window/printer_metrics.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <stdexcept>

t_metriquesPage MetriquesImprimanteParDefaut() {
  if (QPrinterInfo::availablePrinters().isEmpty()) throw std::runtime_error("no printer");
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) throw std::runtime_error("no default printer");
  QPrinter imprimante(info, QPrinter::HighResolution);
  // Margins are left out: 8 paintable inches at 600 dpi give a width of 4800.
  const QRect page = imprimante.pageLayout().paintRectPixels(imprimante.resolution());
  return {page.width(), page.height(), imprimante.resolution()};
}
