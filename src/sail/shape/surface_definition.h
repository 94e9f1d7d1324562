#pragma once
// The data a surface kind builds its patches from. The sail fills a definition from its
// skeleton and owns it; surfaces only read it.

#include <cstdint>
#include <vector>

#include "foundation/scalar_lists.h"

class t_courbe;
class t_voile_forme;

class t_definition_surface {
public:
  t_definition_surface() = default;
  virtual ~t_definition_surface() = default;
  t_definition_surface(const t_definition_surface&) = delete;
  t_definition_surface& operator=(const t_definition_surface&) = delete;

  // The sail that owns the definition; nullptr without an owner.
  t_voile_forme* f_parent = nullptr;
  t_voile_forme* parent() const { return f_parent; }
  void Setparent(t_voile_forme* p_parent) { f_parent = p_parent; }
};

// Two families of profiles: horizontals from the luff (0) to the leech (1), the foot
// first; verticals from the foot to the head, the luff first.
class t_definition_surface_coons : public t_definition_surface {
public:
  t_definition_surface_coons() = default;
  // Frees the curves added with their free flag, the horizontals first.
  ~t_definition_surface_coons() override;

  int32_t f_precisionContour3d = 0;
  float f_FacteurPrecisionPolyChute = 1.0f;
  float f_FacteurPrecisionPolyGuindant = 1.0f;
  float f_FacteurPrecisionPolyBordure = 1.0f;
  float f_FacteurPrecisionPolyCorne = 1.0f;
  // Views on the curves; the flag at the same index says whether this definition frees it.
  std::vector<t_courbe*> f_horiz_courbe_patch_list;
  std::vector<t_courbe*> f_vert_courbe_patch_list;
  t_liste_Boolean f_horiz_courbe_patch_list_destroy;
  t_liste_Boolean f_vert_courbe_patch_list_destroy;
  bool f_Mode_Profil_Sur_Corne = false;
  bool f_Mode_Profil_Sur_Bordure = false;
  float f_ValeurRecouvrementChute = 0;
  float f_ValeurRecouvrementGuindantVariable = 0;
  float f_ValeurRecouvrementGuindantFixe = 0;
  float f_ValeurRecouvrementTetiere = 0;

  // With p_freeCourbeOnDestroy the definition takes ownership of p_courbe.
  void Ajouter_element_horiz(t_courbe* p_courbe, bool p_freeCourbeOnDestroy);
  void Ajouter_element_vert(t_courbe* p_courbe, bool p_freeCourbeOnDestroy);
  // The curve itself (EListError outside the list).
  t_courbe* get_valeurHoriz(int32_t p_indice) const;
  t_courbe* get_valeurVert(int32_t p_indice) const;
  t_courbe* element_horiz(int32_t p_indice) const { return get_valeurHoriz(p_indice); }
  t_courbe* element_vert(int32_t p_indice) const { return get_valeurVert(p_indice); }
  int32_t nbProfile_horizontaux() const { return int32_t(f_horiz_courbe_patch_list.size()); }
  int32_t nbProfile_verticaux() const { return int32_t(f_vert_courbe_patch_list.size()); }
};
