#pragma once
// A diagnostic window with one memo. Nothing writes to it and the program never shows it.

#include <QWidget>

class QPlainTextEdit;

class TFormConsole : public QWidget {
public:
  explicit TFormConsole(QWidget* p_parent = nullptr);
  QPlainTextEdit* MemoConsole = nullptr;
};
