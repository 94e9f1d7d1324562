/*
 * Shows the tooltip of the hovered menu item in a small window to the left of the menu. Hovering
 * an item replaces the window, while hiding the menu, moving the pointer out of it or destroying
 * the object removes it. The placement arithmetic is a function of its own that needs no window.
 */
#include "app/rig_config_hint.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>

#include <utility>

namespace {

constexpr int32_t kElargissementGauche = 9;
constexpr int32_t kRetraitDroite = 3;
constexpr int32_t kRehaussement = 2;

}  // namespace

// With p_droite 500, p_haut 100 and a text of 120 by 16, the rectangle runs from 371 to 497 across
// and from 100 to 118 down.
t_rectBulle RectangleBulleConfiguration(int32_t p_droite, int32_t p_haut, int32_t p_largeurTexte,
                                        int32_t p_hauteurTexte) {
  return {p_droite - p_largeurTexte - kElargissementGauche, p_haut, p_droite - kRetraitDroite,
          p_haut + p_hauteurTexte + kRehaussement};
}

t_bulleMenuConfiguration::t_bulleMenuConfiguration(QMenu& p_menu, std::function<int32_t()> p_hauteurPanneau)
    : QObject(&p_menu), f_menu(p_menu), f_hauteurPanneau(std::move(p_hauteurPanneau)) {
  connect(&p_menu, &QMenu::hovered, this, [this](QAction* a) { afficher(a); });
  connect(&p_menu, &QMenu::aboutToHide, this, [this] { liberer(); });
  p_menu.installEventFilter(this);
}

t_bulleMenuConfiguration::~t_bulleMenuConfiguration() { liberer(); }

// The label has no parent widget, so the menu's destruction would not free it; hence the call from
// the destructor too.
void t_bulleMenuConfiguration::liberer() {
  if (f_fenetre) delete f_fenetre.data();
}

void t_bulleMenuConfiguration::afficher(QAction* p_action) {
  // Done before the tests, so that moving to an item without tooltip also removes the previous
  // bubble.
  liberer();
  if (!p_action || p_action->toolTip().isEmpty()) return;
  const QString texte = p_action->toolTip();
  auto* fenetre = new QLabel(texte, nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
  fenetre->setObjectName("BulleConfigurationRig");
  fenetre->setAttribute(Qt::WA_DeleteOnClose);
  fenetre->setWordWrap(true);
  fenetre->setContentsMargins(0, 0, 0, 0);
  const QScreen* ecran = f_menu.screen() ? f_menu.screen() : QGuiApplication::primaryScreen();
  const int32_t largeurEcran = ecran ? ecran->geometry().width() : 1024;
  const QRect mesure =
      fenetre->fontMetrics().boundingRect(QRect(0, 0, largeurEcran, 0), Qt::TextWordWrap, texte);
  // The item's top on the screen; its right edge is the menu's left edge.
  const QPoint haut = f_menu.mapToGlobal(f_menu.actionGeometry(p_action).topLeft());
  // Extra downward shift, 0 when no function was given.
  const int32_t panneau = f_hauteurPanneau ? f_hauteurPanneau() : 0;
  const t_rectBulle r =
      RectangleBulleConfiguration(f_menu.geometry().left(), haut.y() + panneau, mesure.width(), mesure.height());
  fenetre->setGeometry(QRect(r.gauche, r.haut, r.droite - r.gauche, r.bas - r.haut));
  fenetre->show();
  f_fenetre = fenetre;
}

bool t_bulleMenuConfiguration::eventFilter(QObject* p_objet, QEvent* p_evenement) {
  // The event is only observed: it still goes to the base class, and the menu handles it as usual.
  if (p_objet == &f_menu && p_evenement->type() == QEvent::Leave) liberer();
  return QObject::eventFilter(p_objet, p_evenement);
}
