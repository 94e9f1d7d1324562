#include "view3d/detacher_enfants.h"

#include <QObject>
#include <QPointer>

#include <vector>

void DetacherEnfantsFenetre(QObject& p_fenetre, const std::vector<QObject*>& p_filtres) {
  // A filter may be a child of one of the others.
  std::vector<QPointer<QObject>> filtres(p_filtres.begin(), p_filtres.end());
  for (QPointer<QObject>& filtre : filtres) delete filtre.data();
  for (QObject* enfant : p_fenetre.findChildren<QObject*>()) QObject::disconnect(enfant, nullptr, &p_fenetre, nullptr);
}
