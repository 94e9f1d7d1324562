/*
 * Walks a widget tree, and the action trees of its toolbars and menu bars, to save, restore or set
 * enabled flags. The saved state is two parallel lists, a name and its flag at the same index;
 * saving only appends to them, so both must be in step on entry. Restoring repeats the walk and
 * looks each name up, leaving alone what has no saved state. The widget functions recurse through
 * child controls and pass a bar's actions to the matching item function.
 */
#include "platform/qt/enabled_states.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

#include "platform/string_list.h"

namespace {

std::string nom(const QObject* o) { return o->objectName().toStdString(); }

// A control whose items are actions: a toolbar, or a menu bar (a toolbar of menus).
bool estBarreOutils(const QWidget* w) { return qobject_cast<const QToolBar*>(w) || qobject_cast<const QMenuBar*>(w); }

// The control's child controls in order; Qt's own parts (named "qt_…") are not ours.
QList<QWidget*> enfants(QWidget* w) {
  // Only direct children are taken; the callers recurse themselves, which lets them limit the
  // depth and treat bars apart.
  QList<QWidget*> result;
  for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!c->objectName().startsWith(QLatin1String("qt_"))) result.append(c);
  return result;
}

// The control's own flag, whatever the state of its parents.
bool actifPropre(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

QList<QAction*> sousItems(const QAction* a) { return a->menu() ? a->menu()->actions() : QList<QAction*>(); }

// The saved state of that name, or -1.
int etatSauve(const std::string& n, const TStringList& noms, const std::vector<bool>& etats) {
  // A name without a flag at its index counts as not saved, so lists of unequal length cause no
  // read past the end.
  int32_t i = noms.IndexOf(n);
  if (i < 0 || size_t(i) >= etats.size()) return -1;
  return etats[size_t(i)] ? 1 : 0;
}

}  // namespace

void SauverEtatsEnabledItems(const QList<QAction*>& items, TStringList& noms, std::vector<bool>& etats) {
  for (QAction* a : items) {
    if (!a->objectName().isEmpty()) {
      noms.Add(nom(a));
      etats.push_back(a->isEnabled());
    }
    // Done for unnamed items too, so a named entry below an unnamed menu is still saved. An action
    // without a menu gives an empty list, which ends the recursion.
    SauverEtatsEnabledItems(sousItems(a), noms, etats);
  }
}

void RestaurerEtatsEnabledItems(const QList<QAction*>& items, const TStringList& noms, const std::vector<bool>& etats) {
  for (QAction* a : items) {
    if (!a->objectName().isEmpty())
      if (int etat = etatSauve(nom(a), noms, etats); etat >= 0) a->setEnabled(etat == 1);
    RestaurerEtatsEnabledItems(sousItems(a), noms, etats);
  }
}

void SauverEtatsEnabled(QWidget* conteneur, TStringList& noms, std::vector<bool>& etats) {
  if (!conteneur) return;
  for (QWidget* c : enfants(conteneur)) {
    if (!c->objectName().isEmpty()) {
      noms.Add(nom(c));
      // isEnabled would also be false for a control whose parent is disabled. Restoring that value
      // would leave the control disabled by itself after the parent is enabled again.
      etats.push_back(actifPropre(c));
    }
    // Goes down only where something lies below. A bar with no child controls left after filtering
    // is still entered, because its actions are saved by the call for the bar itself.
    if (!enfants(c).isEmpty() || (estBarreOutils(c) && !c->actions().isEmpty())) SauverEtatsEnabled(c, noms, etats);
  }
  if (estBarreOutils(conteneur)) SauverEtatsEnabledItems(conteneur->actions(), noms, etats);
}

void RestaurerEtatsEnabled(QWidget* conteneur, const TStringList& noms, const std::vector<bool>& etats) {
  if (!conteneur) return;
  for (QWidget* c : enfants(conteneur)) {
    // Under a disabled parent, setEnabled(true) still records the child's own flag, which takes
    // effect once the parent is enabled.
    if (!c->objectName().isEmpty())
      if (int etat = etatSauve(nom(c), noms, etats); etat >= 0) c->setEnabled(etat == 1);
    if (!enfants(c).isEmpty() || (estBarreOutils(c) && !c->actions().isEmpty())) RestaurerEtatsEnabled(c, noms, etats);
  }
  if (estBarreOutils(conteneur)) RestaurerEtatsEnabledItems(conteneur->actions(), noms, etats);
}

void ActiverItemsEtEnfants(const QList<QAction*>& items, bool actif, bool recursif, bool nommesSeulement) {
  for (QAction* a : items) {
    // The name test guards only the item's own flag; with recursion, the sub-items of an unnamed
    // item are still reached.
    if (!nommesSeulement || !a->objectName().isEmpty()) a->setEnabled(actif);
    if (recursif) ActiverItemsEtEnfants(sousItems(a), actif, recursif, nommesSeulement);
  }
}

void ActiverEnfantsControle(QWidget* controle, bool actif, bool recursif, bool nommesSeulement) {
  if (!controle) return;
  for (QWidget* c : enfants(controle)) {
    if (!nommesSeulement || !c->objectName().isEmpty()) c->setEnabled(actif);
    // Without recursion, the actions of a child toolbar keep their state, since only this call
    // would reach them.
    if (recursif) ActiverEnfantsControle(c, actif, recursif, nommesSeulement);
  }
  if (estBarreOutils(controle)) ActiverItemsEtEnfants(controle->actions(), actif, recursif, nommesSeulement);
}

void ActiverControleEtEnfants(QWidget* controle, bool actif, bool recursif, bool nommesSeulement) {
  if (!controle) return;
  // The control itself is set whatever its name; the named-only flag filters just what lies below
  // it.
  ActiverEnfantsControle(controle, actif, recursif, nommesSeulement);
  controle->setEnabled(actif);
}
