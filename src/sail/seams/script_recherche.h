#pragma once
// Shared pieces of the cutting-script searches: panel settings from a block, the seam
// a search creates, and the small plane-vector helpers the searches share.

#include <cmath>
#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"

class t_arbre_zones;
class t_couture;
class t_infoPanneau;
class t_polygone_2d;
class t_reference_decoupe;
class T_BlocScriptDecoupe;
struct t_res_idpoly;

// Fills the settings of the panel opened by seam p_indiceCouture (-1 for panel 0).
void InitialiserInfoPanneauSelonBlocScript(t_infoPanneau& p_info, T_BlocScriptDecoupe& p_BlocScript,
                                           int32_t p_indiceCouture, t_arbre_zones& p_zone);
// The block's grain, cloth group and source given to a panel as they are, outside any
// Tovrel script; nothing else of the panel changes.
void Script_ReglagesBlocTelsQuels(t_infoPanneau& p_info, T_BlocScriptDecoupe& p_BlocScript);
// Fills the settings of panel p_panneau of the zone, its info list grown as needed;
// nothing for a negative panel.
void Script_InfoPanneauSelonBloc(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_BlocScript, int32_t p_panneau,
                                 int32_t p_indiceCouture);
// The width of panel p_panneau; when its flattening fails (it then measures nothing), the
// fallback, after the message "Panel calc. error. (<code>) - …" unless p_code is null.
float Script_LargeurPanneauOuSecours(t_arbre_zones& p_zone, int32_t p_panneau, t_reference_decoupe* p_reference,
                                     float p_secours, const char* p_code);
// A block of a panel count: pv_r, the panels left after n seams, and when more than one is
// left, the first one's width (p_code names a failed measure) with a trial and a corrected
// pass; else a width of 1000 and pv_passes unchanged.
void Script_LargeurParNombreRestant(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                    const T_BlocScriptDecoupe& p_BlocScript, int32_t n, const char* p_code,
                                    float& pv_w, int32_t& pv_r, int32_t& pv_passes);
// The block's mesh colour, overlap flags and linear mass, given to a seam a search adds.
void Script_AppliquerReglagesCouture(t_couture& p_couture, const T_BlocScriptDecoupe& p_BlocScript);
// The zone invalidated after the trial seam p_couture was added to it or taken out of it
// (still alive, no longer in the zone): the panels, and of the seams only that one.
void Script_InvaliderEssai(t_arbre_zones& p_zone, const t_couture& p_couture);
// Adds a trial seam with the block's settings, fills the two panels it separates and
// invalidates the zone; the seam returned belongs to the zone.
t_couture* Script_AjouterCoutureEssai(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_BlocScript,
                                      std::unique_ptr<t_couture> p_couture);
// A geodesic script seam through the two crossings, with the block's grain flags, overlap
// variable and linear mass; not added to the zone.
std::unique_ptr<t_couture> Script_CreerCoutureScript(t_arbre_zones& p_zone, const t_res_idpoly& p_res,
                                                     const T_BlocScriptDecoupe& p_BlocScript, float p_recouvrement);
// Seam end on the zone plane (t = 0 start, 1 end).
t_vect2 Script_ExtremiteCouture(t_couture& p_couture, float p_t);
// The zone-plane point carried to the sail surface (nearest triangle when it misses).
t_vect3 Script_PointSurSurface(t_arbre_zones& p_zone, const t_vect2& p_point);

// ---- Outline runs of the distributed search (script_repartie.cpp)
// Appends the run of the closed p_contour from index p_c forward to p_a, a and c swapped
// first so that the run avoids p_e (or p_b); the last index counts as 0.
void ExtrairePortionContour(t_polygone_2d& p_poly, const t_polygone_2d& p_contour, int32_t p_a, int32_t p_b,
                            int32_t p_c, int32_t p_e);
// Lengthens both ends of the polyline by the larger of p_longueur and its chord.
void ProlongerExtremitesPolyligne(t_polygone_2d& p_poly, float p_longueur);

// Patch-block ends: each line (start or end point along its direction) crossed with the
// outline, the single crossing or the farther of two along the direction; inter_Ok with both.
t_res_idpoly CroisementsExtremitesPatch(const t_polygone_2d& p_contour, const t_vect2& p_debut, const t_vect2& p_fin,
                                        const t_vect2& p_dirDebut, const t_vect2& p_dirFin);

namespace script_recherche {

constexpr float kPi = 3.14159265358979f;

inline t_vect2 Sub(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }
inline t_vect2 Add(const t_vect2& a, const t_vect2& b) { return {a[0] + b[0], a[1] + b[1]}; }
inline t_vect2 Mul(const t_vect2& a, float k) { return {a[0] * k, a[1] * k}; }
inline float Dot(const t_vect2& a, const t_vect2& b) { return a[0] * b[0] + a[1] * b[1]; }
inline float Cross(const t_vect2& a, const t_vect2& b) { return a[0] * b[1] - a[1] * b[0]; }
inline float Norm(const t_vect2& a) { return std::sqrt(Dot(a, a)); }
inline float Dist2(const t_vect2& a, const t_vect2& b) { return Dot(Sub(a, b), Sub(a, b)); }
inline t_vect2 Unit(const t_vect2& a) {
  const float n = Norm(a);
  return n > 0 ? Mul(a, 1.0f / n) : t_vect2{0, 0};
}
inline t_vect2 Rot(const t_vect2& a, float ang) {
  const float c = std::cos(ang), s = std::sin(ang);
  return {a[0] * c - a[1] * s, a[0] * s + a[1] * c};
}
// Angle from the U axis in [0, 2pi).
inline float Angle0_2Pi(const t_vect2& a) {
  float t = std::atan2(a[1], a[0]);
  if (t < 0) t += 2 * kPi;
  return t;
}
// The first of p_parts shares of p_total, each p_facteur times the one before; equal
// shares when the factor is 1 within 0.0001.
inline float PremierePart(float p_total, float p_facteur, int32_t p_parts) {
  const float e = p_facteur;
  return std::fabs(e - 1) > 0.0001f ? p_total * (1 - e) / (1 - std::pow(e, float(p_parts))) : p_total / float(p_parts);
}
// Signed angle from a to b in (-pi, pi].
inline float AngleSigne(const t_vect2& a, const t_vect2& b) { return std::atan2(Cross(a, b), Dot(a, b)); }
inline float Dist3(const t_vect3& a, const t_vect3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace script_recherche
