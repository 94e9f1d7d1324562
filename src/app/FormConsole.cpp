/*
 * Builds a bare top-level window, 725 by 487 pixels, filled edge to edge by one plain-text editor.
 */
#include "app/FormConsole.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TFormConsole::TFormConsole(QWidget* p_parent) : QWidget(p_parent, Qt::Window) {
  setWindowTitle(QStringLiteral("FormConsole"));
  resize(725, 487);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  MemoConsole = new QPlainTextEdit(this);
  disposition->addWidget(MemoConsole);
}
