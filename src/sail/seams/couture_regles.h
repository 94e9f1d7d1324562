#pragma once
// Small helpers shared by the seams' placement rules (disposition, patches, lengths and
// edge-bound seams), and the sail services they call.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"

class t_voile_zones;
class t_arbre_zones;
class t_couture;
class t_courbe;
class t_polygone_3d;
class t_liste_vect3;
class t_liste_vect2;
class t_liste_reels;

namespace couture_regles {

// The sail of the seam's zone, nil without one.
t_voile_zones* VoileDeCouture(const t_couture& p_couture);
// A ratio that stays finite: p_defaut when the divisor is 0 or the quotient not finite.
float QuotientFini(double p_num, double p_den, float p_defaut);
// A Bézier chain or a polar spline: a curve of anchors with ids 0, 10, 20 ... 2.
bool EstChaineAncres(const t_courbe* p_courbe);
// Developed length of the 3D polyline between two of its indices (p_a <= p_b).
double LongueurDevEntre(const t_polygone_3d& p_poly, int32_t p_a, int32_t p_b);
// Whether a placement mode measures from the edge's end.
bool ModeMesureDepuisFin(int32_t p_mode);
// The reference length of a placement mode of the form s + r R or L - e - r R (modes 5 to
// 24; p_L for 21 and 22), 0 for the others.
double LongueurReferenceMode(t_couture& p_c, int32_t p_mode, double p_L);

// ---- Sail services
// The shortest geodesic on the sail from a point to a polyline (not high accuracy), nil
// when there is none. The sail answers unless a test installs another provider.
using t_fournisseurGeodesiqueCourte = std::unique_ptr<t_polygone_3d> (*)(t_voile_zones* p_voile,
                                                                          t_arbre_zones* p_arbreRef,
                                                                          const t_vect3& p_pointDep,
                                                                          const t_polygone_3d& p_polygoneArr);
// Returns the provider it replaces; nil restores the sail's service.
t_fournisseurGeodesiqueCourte SetFournisseurGeodesiqueCourte(t_fournisseurGeodesiqueCourte p_fournisseur);
std::unique_ptr<t_polygone_3d> calculShortestGeodesicDistance(t_voile_zones* p_voile, t_arbre_zones* p_arbreRef,
                                                              const t_vect3& p_pointDep,
                                                              const t_polygone_3d& p_polygoneArr);
// The spreader positions and patch widths the sail's measurements give for a zone.
void GetSpreaderPosFromSpreaderPatchesMeasurements(t_voile_zones* p_voile, t_arbre_zones* p_arbre,
                                                   t_liste_vect3& p_positions, t_liste_reels& p_largeurs);
// The sail's final edge (0 leech, 1 head, 2 luff, 3 foot), from a temporary plan of type 1
// with p_typePlanDefaut, else 0; false without a sail or when the edge comes out empty.
bool FillPolyBordFinal(t_voile_zones* p_voile, int32_t p_bord, bool p_typePlanDefaut, t_polygone_3d& pv_poly);

}  // namespace couture_regles
