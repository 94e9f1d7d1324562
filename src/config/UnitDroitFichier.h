#pragma once
// The rights of users on a file of the project database.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/lenient_list.h"

// One user's right on a file.
class T_DroitFichier {
public:
  int32_t f_idDroit = 0;
  int32_t f_idUser = 0;
};

// An owning list of rights.
class T_ListDroitsFichier : public t_lenientList<T_DroitFichier> {
public:
  void ajouter(T_DroitFichier* p_droit);
  // nullptr out of range.
  const T_DroitFichier* get_element(int32_t p_indice) const { return get(p_indice); }
  T_DroitFichier* get_element(int32_t p_indice) { return get(p_indice); }
  // Frees the right; out of range does nothing.
  using t_lenientList::supprimer;
};
