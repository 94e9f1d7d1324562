/*
 * Makes a menu entry that carries a submenu act like a plain one, through an event filter attached
 * to the menu. The filter finds the entry under a left release, or the active one on a confirming
 * key, closes the open popups and triggers its action; other events go on to the menu.
 */
#include "view3d/submenu_entry_click.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

class t_clicEntreeSousMenu : public QObject {
public:
  // The menu is the parent, so it deletes the filter along with itself.
  t_clicEntreeSousMenu(QMenu* p_menu, t_entreesAuClic p_options) : QObject(p_menu), f_menu(p_menu), f_options(p_options) {
    setObjectName(kNom);
    p_menu->installEventFilter(this);
  }
  static constexpr const char* kNom = "clicEntreeSousMenu";

protected:
  bool eventFilter(QObject* p_objet, QEvent* p_evenement) override {
    if (p_objet != f_menu) return false;
    QAction* a = nullptr;
    if (p_evenement->type() == QEvent::MouseButtonRelease) {
      const auto* souris = static_cast<QMouseEvent*>(p_evenement);
      if (souris->button() == Qt::LeftButton) a = f_menu->actionAt(souris->position().toPoint());
    } else if (f_options.clavier && p_evenement->type() == QEvent::KeyPress) {
      const int touche = static_cast<QKeyEvent*>(p_evenement)->key();
      if (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Space) a = f_menu->activeAction();
    }
    if (!a || !a->menu() || !a->isEnabled() || (f_options.cochablesSeulement && !a->isCheckable())) return false;
    // The menus close, as after choosing a plain entry.
    while (QWidget* ouvert = QApplication::activePopupWidget()) ouvert->close();
    // Triggered after the popups have closed, so whatever the action starts does not run beneath
    // an open menu.
    a->trigger();
    return true;
  }

private:
  QMenu* f_menu;
  t_entreesAuClic f_options;
};

}  // namespace

void DeclencherEntreesAuClic(QMenu& p_menu, t_entreesAuClic p_options) {
  // The object name marks a menu already served. A second call adds nothing, and the options of
  // the first stay in force.
  if (!p_menu.findChild<QObject*>(t_clicEntreeSousMenu::kNom, Qt::FindDirectChildrenOnly))
    new t_clicEntreeSousMenu(&p_menu, p_options);
}
