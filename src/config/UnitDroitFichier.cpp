/*
 * Takes ownership of the raw pointer by wrapping it in a unique_ptr.
 */
#include "config/UnitDroitFichier.h"

void T_ListDroitsFichier::ajouter(T_DroitFichier* p_droit) {
  t_lenientList::ajouter(std::unique_ptr<T_DroitFichier>(p_droit));
}
