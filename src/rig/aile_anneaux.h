#pragma once
// The wing's skin: its sections resampled to one point count, placed in their chains of
// connections, and interpolated level to level into rings of 3D points up the bent axis.

#include <cstdint>
#include <vector>

#include "foundation/ke_decla.h"

class t_liste_reels;
class t_polygone_2d;
class t_WingSection;
class t_WingSectionList;
class t_pWing;

// Rings of 3D points indexed [ring][part][point]; grows on demand, new entries zero.
class t_sectionPointsArrays {
public:
  int32_t Length() const { return int32_t(f_anneaux.size()); }
  // Grows (never shrinks) to p_longueur rings of p_nbParts lists of p_nbPoints points.
  void SetLength(int32_t p_longueur, int32_t p_nbParts, int32_t p_nbPoints);
  std::vector<t_vect3>& Anneau(int32_t p_anneau, int32_t p_part) {
    return f_anneaux[size_t(p_anneau)][size_t(p_part)];
  }
  const std::vector<t_vect3>& Anneau(int32_t p_anneau, int32_t p_part) const {
    return f_anneaux[size_t(p_anneau)][size_t(p_part)];
  }
  void vider() { f_anneaux.clear(); }

private:
  std::vector<std::vector<std::vector<t_vect3>>> f_anneaux;
};

// Hard caps on the counts read from outside text, before anything is sized from them.
constexpr int32_t kWingNPtsPerSecMax = 4000;
constexpr int32_t kWingNbMeshSectionsMax = 5000;
constexpr int32_t kWingNbPartsMax = 256;
int32_t NPtsParSectionWing(const t_pWing& p_bloc);
// The parts the skin is built for; sections of higher part numbers are left out.
int32_t NbPartsWing(const t_WingSectionList& p_sections);
int32_t NbSectionsMaillageWing(const t_pWing& p_bloc);

// Whether the section's reference starts with "mast", case ignored.
bool EstSectionMatWing(const t_WingSection& p_section);

// ---- Section helpers; each works on its own copies of its inputs.

// Reorients, closes and restarts pv_poly (a copy of the caller's), then looks for a
// truncated back end: its middle M, the chord C from M to the farthest point, and
// whether the end is blunt. M inserted into the outline when the two back corners
// are adjacent.
void DetecterExtremiteTronquee(t_polygone_2d& pv_poly, t_vect2& pv_M, t_vect2& pv_C, bool& pv_tronquee);
// Per part: the blunt flag of its level-0 section (false without one, or when symmetric).
std::vector<bool> RemplirExtremitesTronquees(const t_pWing& p_bloc);
// n intervals summing to 1, growing by 1/0.85 from the start, ending with Round(0.3 n) equal ones.
void CalculerLoiRepartition(int32_t p_n, t_liste_reels& pv_loi);
// Per part: its half-outline law (empty when symmetric).
std::vector<t_liste_reels> RemplirLoisRepartition(const t_pWing& p_bloc, const std::vector<bool>& p_tronquees);
// The law turned into absolute interval lengths law × x / 2 on a half outline of length L.
void AdapterLoiLongueurAbsolue(const t_liste_reels& p_loi, float p_L, float p_x, t_liste_reels& pv_loi);
// The inner vertices turning by more than π/4 the given way, by increasing turn.
std::vector<t_vect2> TrouverCoinsSection(const t_polygone_2d& p_poly, int32_t p_signe);
// Each corner in turn replaces the outline point nearest to it.
void PlacerCoinsSection(t_polygone_2d& pv_poly, const std::vector<t_vect2>& p_coins);
// The closed outline resampled by the law on both halves; empty when the chord line does
// not cut it exactly twice.
void RediscretiserSection(const t_polygone_2d& p_poly, const t_liste_reels& p_loi, bool p_tronquee, float p_x,
                          bool p_mat, t_polygone_2d& pv_resultat);
// The outline of a section symmetric about its mid height, resampled to p_N + 1 points.
void RediscretiserSectionSymetrique(const t_polygone_2d& p_poly, int32_t p_N, t_polygone_2d& pv_resultat);
// The developed length of the first non-mast section after a mast one (0 when none).
float LongueurSectionReference(const t_WingSectionList& p_sections);
// Copies every (level, part) section into pv_liste, resampled and, with the flags, turned
// and moved onto its carrying connection.
void PlacerSectionsNiveaux(const t_WingSectionList& p_source, t_WingSectionList& pv_liste, int32_t p_N, float p_x,
                           const std::vector<t_liste_reels>& p_lois, const std::vector<bool>& p_tronquees,
                           bool p_sym, bool p_translater, bool p_tourner);
// The quadratic through three points at x, each term rounded to a 4-byte real.
float InterpolationLagrange3(float p_x1, float p_y1, float p_x2, float p_y2, float p_x3, float p_y3, float p_x);
// One coordinate between levels j and j + 1 at fraction q (t: the four level parameters,
// v: the four values; index 0 is level j − 1, 3 is level j + 2).
float InterpolerEntreNiveaux(float p_q, float p_tq, const float p_t[4], const float p_v[4], bool p_avantUtilisable,
                             bool p_apresUtilisable);
// A spline of 100 points from M to M + C through the mid points of the outline's crossings.
void CalculerLigneMoyenne(const t_polygone_2d& p_poly, const t_vect2& p_M, const t_vect2& p_C,
                          t_polygone_2d& pv_ligne);
// The outline's thickness across the mean line at relative position ρ (0 unless cut twice).
float EpaisseurSectionStation(const t_polygone_2d& p_poly, const t_polygone_2d& p_ligne, float p_rho,
                              float p_longueur);
// The outline between two sections of very different sizes at fraction q from P0 to P1.
void CalculerSectionTransition(const t_polygone_2d& p_P0, const t_polygone_2d& p_P1, float p_q,
                               const t_liste_reels& p_loi, bool p_tronquee, bool p_mat, float p_x,
                               t_polygone_2d& pv_resultat);
