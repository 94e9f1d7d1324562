#pragma once
// The rights of users on a file of the project database.

#include <cstdint>
#include <memory>
#include <vector>

// One user's right on a file.
class T_DroitFichier {
public:
  int32_t f_idDroit = 0;
  int32_t f_idUser = 0;
};

// An owning list of rights.
class T_ListDroitsFichier {
public:
  void ajouter(T_DroitFichier* p_droit);
  // nullptr out of range.
  const T_DroitFichier* get_element(int32_t p_indice) const;
  T_DroitFichier* get_element(int32_t p_indice);
  // Frees the right; out of range does nothing.
  void supprimer(int32_t p_indice);
  void vider();
  int32_t Count() const { return static_cast<int32_t>(f_liste.size()); }

private:
  std::vector<std::unique_ptr<T_DroitFichier>> f_liste;
};
