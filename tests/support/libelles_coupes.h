// Captions a window shows cut: a label, check box or radio button that needs more width
// than it has before the control at its right or its parent's edge.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

// The width a caption needs: its own size hint (a word-wrapped label wraps instead).
inline int LargeurVoulue(const QWidget& p_w) {
  if (auto* l = qobject_cast<const QLabel*>(&p_w)) return l->wordWrap() || l->text().isEmpty() ? 0 : l->sizeHint().width();
  if (qobject_cast<const QCheckBox*>(&p_w) || qobject_cast<const QRadioButton*>(&p_w)) return p_w.sizeHint().width();
  return 0;
}

// The captions of the window that are cut, with the room they have and need.
inline std::vector<std::string> LibellesCoupes(QWidget& p_fenetre) {
  std::vector<std::string> coupes;
  for (QWidget* w : p_fenetre.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&p_fenetre) || !w->parentWidget() || w->parentWidget()->layout()) continue;
    const int voulue = LargeurVoulue(*w);
    if (voulue <= 0) continue;
    // The room: up to the nearest visible sibling starting at its right on its line, and
    // the parent's edge; the widget's own width when it was given one.
    const QRect g = w->geometry();
    int fin = w->parentWidget()->width();
    for (QObject* o : w->parentWidget()->children()) {
      auto* s = qobject_cast<QWidget*>(o);
      if (!s || s == w || !s->isVisibleTo(&p_fenetre) || s->isWindow()) continue;
      const QRect r = s->geometry();
      if (r.left() > g.left() && r.top() < g.bottom() && r.bottom() > g.top()) fin = std::min(fin, r.left());
    }
    const int place = std::min(fin - g.left(), w->testAttribute(Qt::WA_Resized) ? g.width() : fin - g.left());
    if (voulue > place)
      coupes.push_back(p_fenetre.objectName().toStdString() + ": \"" +
                       (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : qobject_cast<QAbstractButton*>(w)->text())
                           .toStdString() +
                       "\" needs " + std::to_string(voulue) + " px, has " + std::to_string(place));
  }
  return coupes;
}

}  // namespace testsupport
