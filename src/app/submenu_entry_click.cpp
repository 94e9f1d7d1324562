/*
 * Makes a left click on the caption of a submenu entry choose that entry, through an event filter
 * owned by the menu. The filter's object name also marks the menu as equipped, which is how a
 * second installation is refused.
 */
#include "app/submenu_entry_click.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

class t_clicEntreeSousMenu : public QObject {
public:
  explicit t_clicEntreeSousMenu(QMenu* p_menu) : QObject(p_menu), f_menu(p_menu) {
    setObjectName(kNom);
    p_menu->installEventFilter(this);
  }
  static constexpr const char* kNom = "clicEntreeSousMenu";

protected:
  bool eventFilter(QObject* p_objet, QEvent* p_evenement) override {
    if (p_objet != f_menu || p_evenement->type() != QEvent::MouseButtonRelease) return false;
    const auto* souris = static_cast<QMouseEvent*>(p_evenement);
    if (souris->button() != Qt::LeftButton) return false;
    QAction* a = f_menu->actionAt(souris->position().toPoint());
    if (!a || !a->menu() || !a->isEnabled()) return false;
    // The menu closes, as after choosing a plain entry.
    a->menu()->hide();
    f_menu->hide();
    a->trigger();
    // Consuming the release keeps QMenu from handling the same click again after the entry has
    // been triggered.
    return true;
  }

private:
  QMenu* f_menu;
};

}  // namespace

void DeclencherEntreesAuClic(QMenu& p_menu) {
  if (!p_menu.findChild<QObject*>(t_clicEntreeSousMenu::kNom, Qt::FindDirectChildrenOnly))
    new t_clicEntreeSousMenu(&p_menu);
}
