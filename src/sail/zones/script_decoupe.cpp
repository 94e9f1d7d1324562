/*
 * Builds, resets and copies the blocks of a zone's cutting script and the small records carried
 * from seam to seam, and works out the target width of a block's next panel. A block starts and
 * resets through Reinitialiser, while its copy constructor and copie both end in CopierValeurFrom.
 * The script list owns its blocks, so a reference record pointing at one does not keep it alive.
 */
#include "sail/zones/script_decoupe.h"

#include <algorithm>
#include <cmath>

#include "geometry/ke_polygones_2d.h"

// ---- T_BlocScriptDecoupe ----

T_BlocScriptDecoupe::T_BlocScriptDecoupe() { Reinitialiser(); }

T_BlocScriptDecoupe::T_BlocScriptDecoupe(const T_BlocScriptDecoupe& p_source) : ScriptBlockSettings() {
  CopierValeurFrom(p_source);
}

std::unique_ptr<T_BlocScriptDecoupe> T_BlocScriptDecoupe::copie(const T_BlocScriptDecoupe& p_source) {
  return std::make_unique<T_BlocScriptDecoupe>(p_source);
}

void T_BlocScriptDecoupe::Reinitialiser() {
  const int32_t modePatchBloc = f_ModePatchBloc;
  const float progressionPatchBloc = f_CoeffProgressionPatchBloc;
  // Assigning a fresh base resets the settings in one go, a field added later included. It would
  // also wipe the two patch-block values, hence the save before and the restore after.
  static_cast<ScriptBlockSettings&>(*this) = ScriptBlockSettings();
  f_ModePatchBloc = modePatchBloc;
  f_CoeffProgressionPatchBloc = progressionPatchBloc;
  // Must follow the assignment, since it reads the default width just put back: 1.37 gives 2.74.
  f_critereArretLargeurPanneauSuivant = 2 * f_largeurPanneau;
  f_listeScriptStringVizadUsed.Clear();
  f_idLastShapeCurve = -1;
  f_liste_Ext_Cout_radiales_div_edge1.vider();
  f_liste_Ext_Cout_radiales_div_edge2.vider();
}

void T_BlocScriptDecoupe::CopierValeurFrom(const T_BlocScriptDecoupe& p_source) {
  if (&p_source == this) return;
  static_cast<ScriptBlockSettings&>(*this) = p_source;
  f_listeScriptStringVizadUsed = p_source.f_listeScriptStringVizadUsed;
  f_liste_Ext_Cout_radiales_div_edge1.transfererFrom(p_source.f_liste_Ext_Cout_radiales_div_edge1);
  f_liste_Ext_Cout_radiales_div_edge2.transfererFrom(p_source.f_liste_Ext_Cout_radiales_div_edge2);
}

float T_BlocScriptDecoupe::GetLargeurEvolutivePanneau(int32_t p_NbCouturesDansBloc) const {
  float largeur = f_largeurPanneau;
  if (EstPatchBloc(f_typeDecoupe) || EstCrossCut(f_typeDecoupe)) return largeur;
  // For finger kinds n becomes a step count: 1, 2, 3, 4, 5 and 6 seams give 1, 2, 2, 2, 3 and 4
  // steps.
  int32_t n = p_NbCouturesDansBloc;
  // Finger patches lay two seams a step; the rounding is half to even.
  if (EstPatchDoigts(f_typeDecoupe) && n > 0) n = int32_t(std::nearbyint(n / 2.0 + 0.5));
  // A zero or negative n leaves the full width. With a width of 1, a factor of 0.5 and n = 4 the
  // product is 0.0625, which the floor lifts to 0.1.
  for (int32_t i = 0; i < n; ++i) largeur *= f_panelWidthEvolution;
  // A shrinking width never goes below a tenth of the target.
  return std::max(largeur, f_largeurPanneau / 10);
}

// ---- T_ScriptDecoupe ----

T_BlocScriptDecoupe* T_ScriptDecoupe::get_element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  return f_items[size_t(p_indice)].get();
}

void T_ScriptDecoupe::Supprimer(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= Count()) return;
  remove(p_indice);
}

// ---- t_reference_decoupe ----

t_reference_decoupe::t_reference_decoupe()
    : f_polygone(std::make_unique<t_polygone_2d>()), f_PolygoneFanProjete(std::make_unique<t_polygone_2d>()) {}

t_reference_decoupe::t_reference_decoupe(const t_reference_decoupe& p_source)
    : f_polygone(t_polygone_2d::Copie(*p_source.f_polygone)),
      f_point(p_source.f_point),
      f_direction(p_source.f_direction),
      f_initialisee(p_source.f_initialisee),
      f_nouveauBloc(p_source.f_nouveauBloc),
      f_PolygoneFanProjete(t_polygone_2d::Copie(*p_source.f_PolygoneFanProjete)),
      f_blocScriptCorresp(p_source.f_blocScriptCorresp) {}

// Defined here because the header only forward-declares t_polygone_2d, and unique_ptr needs the
// complete type to delete it.
t_reference_decoupe::~t_reference_decoupe() = default;

std::unique_ptr<t_reference_decoupe> t_reference_decoupe::copie(const t_reference_decoupe& p_source) {
  return std::make_unique<t_reference_decoupe>(p_source);
}

// ---- t_correction_decoupe ----

std::unique_ptr<t_correction_decoupe> t_correction_decoupe::copie(const t_correction_decoupe& p_source) {
  auto correction = std::make_unique<t_correction_decoupe>();
  correction->TransfererFrom(p_source);
  return correction;
}
