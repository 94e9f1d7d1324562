// Surface definitions: the profile lists and who frees each curve.

#include "sail/shape/surface_definition.h"

#include "geometry/ke_courbe.h"
#include "platform/exceptions.h"

namespace {

// A curve is deleted only when its own index holds a true flag; an index past the end of the flags
// counts as not owned. A curve added twice may carry the flag once at most, or it would be deleted
// twice.
void libererMarquees(std::vector<t_courbe*>& p_courbes, const t_liste_Boolean& p_liberer) {
  for (size_t i = 0; i < p_courbes.size(); ++i) {
    if (int32_t(i) < p_liberer.Count() && p_liberer.GET_valeur(int32_t(i))) delete p_courbes[i];
    p_courbes[i] = nullptr;
  }
  p_courbes.clear();
}

t_courbe* courbeA(const std::vector<t_courbe*>& p_courbes, int32_t p_indice) {
  // The range test comes before the read, so a bad index raises the error instead of reading
  // outside the vector; the pointer returned may itself be null.
  if (p_indice < 0 || size_t(p_indice) >= p_courbes.size()) throw EListError(ListIndexErrorText(p_indice));
  return p_courbes[size_t(p_indice)];
}

}  // namespace

t_definition_surface_coons::~t_definition_surface_coons() {
  libererMarquees(f_horiz_courbe_patch_list, f_horiz_courbe_patch_list_destroy);
  libererMarquees(f_vert_courbe_patch_list, f_vert_courbe_patch_list_destroy);
}

void t_definition_surface_coons::Ajouter_element_horiz(t_courbe* p_courbe, bool p_freeCourbeOnDestroy) {
  // Curve and flag go in together, so that the same index finds both when the destructor runs.
  f_horiz_courbe_patch_list.push_back(p_courbe);
  f_horiz_courbe_patch_list_destroy.ajouter(p_freeCourbeOnDestroy);
}

void t_definition_surface_coons::Ajouter_element_vert(t_courbe* p_courbe, bool p_freeCourbeOnDestroy) {
  f_vert_courbe_patch_list.push_back(p_courbe);
  f_vert_courbe_patch_list_destroy.ajouter(p_freeCourbeOnDestroy);
}

t_courbe* t_definition_surface_coons::get_valeurHoriz(int32_t p_indice) const {
  return courbeA(f_horiz_courbe_patch_list, p_indice);
}

t_courbe* t_definition_surface_coons::get_valeurVert(int32_t p_indice) const {
  return courbeA(f_vert_courbe_patch_list, p_indice);
}
