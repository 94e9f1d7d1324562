#pragma once
// The closed 2D outlines of a mast's tube sections, all of the same point count, so that
// point r of one section joins point r of the next in the skin and the structural model.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"

class t_pMat;
class t_polygone_2d;
class t_liste_polygone_2d;
class t_liste_reels;

// Working data of one tube section while its corners are matched with its neighbours'.
struct t_sectionMatTravail {
  std::unique_ptr<t_polygone_2d> f_S;  // prepared outline; null when the section has none
  t_vect2 f_centre{0.0f, 0.0f};
  std::vector<int32_t> f_coins;        // indices of f_S that are corners
  std::vector<t_vect2> f_descripteurs;  // per corner: (θ, β)
  int32_t f_coinDepart = -1;           // position in f_coins

  t_sectionMatTravail();
  t_sectionMatTravail(t_sectionMatTravail&&) noexcept;
  t_sectionMatTravail& operator=(t_sectionMatTravail&&) noexcept;
  ~t_sectionMatTravail();
};

struct t_paireCoins {
  int32_t u = 0;  // position in the lower section's list
  int32_t v = 0;  // position in the upper section's list
  float distance = 0;
};

// Appends one outline of p_N points per tube section, offsets included. Reorients the
// block's custom outlines counter-clockwise.
void DiscretiserSectionsMat(t_pMat& p_mat, t_liste_polygone_2d& pv_sortie, int32_t p_N);
// Spacing law: smallest first, ending with Round(0.3·n) equal spacings; sums to 1.
void LoiRepartitionMat(int32_t p_n, t_liste_reels& pv_loi);
// Replaces a closed outline by its half above the horizontal through p_centre.
void ExtraireDemiSection(t_polygone_2d& pv_S, const t_vect2& p_centre);
// Matches corners from section p_i up to the top (recursively), then assigns them points.
void ApparierCoinsSections(std::vector<t_sectionMatTravail>& pv_sections, int32_t p_i);
// Candidate pairs closer than π/2, by increasing distance (stable); closed entries
// (false in the open flags) take no part.
std::vector<t_paireCoins> ApparierAnglesCoins(const std::vector<t_vect2>& p_U, const std::vector<bool>& p_ouvertsU,
                                              const std::vector<t_vect2>& p_V, const std::vector<bool>& p_ouvertsV);
void AssocierPointsCoins(t_sectionMatTravail& pv_section);
// Separates equal neighbours by shifting indices towards the first gap above 1.
bool DecalerIndicesCoins(std::vector<int32_t>& pv_indices, int32_t p_k, bool p_versLeHaut);
// The (θ, β) of point k of an open outline seen from p_centre.
t_vect2 DescripteurPointSection(const t_polygone_2d& p_S, const t_vect2& p_centre, int32_t p_k);
