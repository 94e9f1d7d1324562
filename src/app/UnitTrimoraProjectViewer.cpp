#include "app/UnitTrimoraProjectViewer.h"

#include <QApplication>

TFormTrimoraProjectViewer::TFormTrimoraProjectViewer(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QApplication::applicationName());
  resize(1024, 720);
}
