#pragma once
// The viewer's main window.

#include <QMainWindow>

class TFormTrimoraProjectViewer : public QMainWindow {
  Q_OBJECT
public:
  explicit TFormTrimoraProjectViewer(QWidget* parent = nullptr);
};
