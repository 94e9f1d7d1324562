// The Gaussian curvature map of the surface and the display settings of the sections
// window (curvature maps and vertical lines).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/ke_math_double.h"
#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/zu_triangle3d.h"
#include "sail/shape/surface_patch.h"
#include "sail/shape/surface_trimora.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

using namespace dbl;

namespace {

// A grid value below this has not been computed yet.
constexpr float kGaussNonCalcule = -1000.0f;
constexpr float kGaussSeuilCalcule = -999.0f;
constexpr double kGaussAireMin = 1e-10;
// Triangles around an interior vertex of the grid.
constexpr int32_t kGaussTrianglesAutour = 6;
// A walk that has not come round after this many triangles follows broken links.
constexpr int32_t kGaussPasMaxTour = 12;
// A vertex moved inward twice on each axis at most; further moves would circle.
constexpr int32_t kGaussProfondeurMax = 4;
// Colour scale used when min and max coincide.
constexpr int32_t kGaussEchelleSansEtendue = 3;

const t_coul4 kGaussAmbiante{0.2f, 0.2f, 0.2f, 0.5f};
const t_coul4 kGaussDiffuse{0.2f, 0.2f, 0.2f, 0.5f};
const t_coul4 kGaussSpeculaire{0.2f, 0.2f, 0.2f, 0.8f};
const t_coul4 kGaussEmission{0, 0, 0, 0};

struct GaussSommet {
  ptr_triangleSurface triangle = nullptr;
  int32_t indice = 0;
};

// A triangle of the patch holding grid vertex (r, c) and the vertex's index in it, by the
// triangle layout of the patches (A: (j, k), (j+1, k), (j, k+1); B: (j+1, k+1), (j, k+1),
// (j+1, k)).
GaussSommet gaussTriangleDuSommet(t_patch& P, int32_t r, int32_t c) {
  const int32_t TS = P.f_tailleMaillageForS, TT = P.f_tailleMaillageForT;
  auto triangle = [&](int32_t j, int32_t k, bool b) {
    return &P.f_triangles[size_t(2 * (j * (TT - 1) + k) + (b ? 1 : 0))];
  };
  if (r < TS - 1 && c < TT - 1) return {triangle(r, c, false), 0};
  if (r == TS - 1 && c < TT - 1) return {triangle(r - 1, c, false), 1};
  if (r < TS - 1) return {triangle(r, c - 1, false), 2};
  return {triangle(r - 1, c - 1, true), 0};
}

double gaussAngleAuSommet(const t_triangleSurface& T, int32_t q) {
  const V3 S = of(*T.vertex[size_t(q)]);
  const V3 a = of(*T.vertex[size_t((q + 1) % 3)]) - S, b = of(*T.vertex[size_t((q + 2) % 3)]) - S;
  return std::atan2(norm(cross(a, b)), dot(a, b));
}

enum class GaussTour { Bord, Ferme, Autre };

// Turns around vertex q of T through the neighbour links, summing the angles at the
// vertex and the areas.
GaussTour gaussTourDuSommet(const t_triangleSurface& T, int32_t q, double& pv_angles, double& pv_aires) {
  pv_angles = 0;
  pv_aires = 0;
  const t_triangleSurface* courant = &T;
  int32_t indice = q, nombre = 0;
  bool marge = false;
  for (int32_t pas = 0; pas < kGaussPasMaxTour; ++pas) {
    pv_angles += gaussAngleAuSommet(*courant, indice);
    pv_aires += AireTriangleSurface(*courant);
    marge = marge || courant->isTriangleMarge;
    ++nombre;
    int32_t suivant = 0;
    ptr_triangleSurface N = nullptr;
    TriangleVoisinTournant(*courant, indice, /*p_sens=*/true, suivant, N);
    if (!N) return GaussTour::Bord;
    if (N == &T) return nombre == kGaussTrianglesAutour && !marge ? GaussTour::Ferme : GaussTour::Autre;
    courant = N;
    indice = suivant;
  }
  return GaussTour::Bord;
}

// One step toward the inside where the index lies on the first two or last two of p_taille.
int32_t gaussVersInterieur(int32_t i, int32_t p_taille) {
  if (i <= 1) return i + 1;
  if (i >= p_taille - 2) return i - 1;
  return i;
}

// K at grid vertex (r, c) of P, cached in p_valeurs (row-major, the grid's size).
float gaussCourbure(t_patch& P, std::vector<float>& p_valeurs, int32_t r, int32_t c, int32_t p_profondeur) {
  const int32_t TS = P.f_tailleMaillageForS, TT = P.f_tailleMaillageForT;
  float& cache = p_valeurs[size_t(r) * size_t(TT) + size_t(c)];
  if (cache > kGaussSeuilCalcule) return cache;
  const GaussSommet s = gaussTriangleDuSommet(P, r, c);
  double angles = 0, aires = 0;
  float K = 0;
  switch (gaussTourDuSommet(*s.triangle, s.indice, angles, aires)) {
    case GaussTour::Bord: K = 0; break;
    case GaussTour::Ferme:
      if (aires > kGaussAireMin) K = float(3 * (2 * pi - angles) / aires);
      break;
    case GaussTour::Autre: {
      const int32_t r2 = gaussVersInterieur(r, TS), c2 = gaussVersInterieur(c, TT);
      // A grid too small to step inward gives no value rather than a loop.
      if ((r2 != r || c2 != c) && p_profondeur < kGaussProfondeurMax)
        K = gaussCourbure(P, p_valeurs, r2, c2, p_profondeur + 1);
      break;
    }
  }
  cache = K;
  return K;
}

// The mean of K over the vertex and its eight grid neighbours, the first and last rows
// and columns of the grid left out.
float gaussLisse(t_patch& P, std::vector<float>& p_valeurs, int32_t r, int32_t c) {
  const int32_t TS = P.f_tailleMaillageForS, TT = P.f_tailleMaillageForT;
  double somme = 0;
  int32_t nombre = 0;
  for (int32_t dr = -1; dr <= 1; ++dr) {
    for (int32_t dc = -1; dc <= 1; ++dc) {
      const int32_t r2 = r + dr, c2 = c + dc;
      if (r2 < 1 || r2 > TS - 2 || c2 < 1 || c2 > TT - 2) continue;
      somme += gaussCourbure(P, p_valeurs, r2, c2, 0);
      ++nombre;
    }
  }
  return nombre > 0 ? float(somme / nombre) : 0.0f;
}

t_coulRGB gaussCouleur(float K, float p_min, float p_max, int32_t p_mode) {
  const float etendue = p_max - p_min;
  if (etendue > t_surface_trimora::kEcartReglageCourbures)
    return CouleurEchelleValeur(p_mode, /*p_inverse=*/false, 0, (K - p_min) / etendue);
  if (etendue < -t_surface_trimora::kEcartReglageCourbures)
    return CouleurEchelleValeur(p_mode, /*p_inverse=*/true, 0, (K - p_max) / std::fabs(etendue));
  return CouleurEchelleValeur(kGaussEchelleSansEtendue, false, 0, 0);
}

struct GaussReglages {
  float min = 0, max = 0;
  int32_t mode = 0;
  bool lisse = false;
};

std::unique_ptr<t_3dFilaire> gaussMaillagePatch(t_patch& P, const GaussReglages& p_reglages) {
  auto m = std::make_unique<t_3dFilaire>();
  m->SetIdentificateur("GAUSSIAN_CURVATURE_SURFACE_PATCH_" + std::to_string(P.f_id));
  const int32_t TS = P.f_tailleMaillageForS, TT = P.f_tailleMaillageForT;
  if (TS >= 2 && TT >= 2 && !P.f_triangles.empty()) {
    std::vector<float> valeurs(size_t(TS) * size_t(TT), kGaussNonCalcule);
    const int32_t parLigne = 2 * (TT - 1);
    for (int32_t u = 0; u < int32_t(P.f_triangles.size()); ++u) {
      if (P.f_triangles[size_t(u)].isTriangleMarge) continue;
      const int32_t j = u / parLigne, k = (u % parLigne) / 2;
      const bool b = (u % parLigne) % 2 == 1;
      const int32_t lignesA[3] = {j, j + 1, j}, colonnesA[3] = {k, k, k + 1};
      const int32_t lignesB[3] = {j + 1, j, j + 1}, colonnesB[3] = {k + 1, k + 1, k};
      const int32_t* lignes = b ? lignesB : lignesA;
      const int32_t* colonnes = b ? colonnesB : colonnesA;
      int32_t noeuds[3];
      for (int32_t v = 0; v < 3; ++v) {
        const int32_t r = lignes[v], c = colonnes[v];
        const float K = p_reglages.lisse ? gaussLisse(P, valeurs, r, c) : gaussCourbure(P, valeurs, r, c, 0);
        noeuds[v] = m->Allouer_NoeudWithColor(P.point(r, c), gaussCouleur(K, p_reglages.min, p_reglages.max, p_reglages.mode),
                                              {0, 0, 0, 0}, /*p_AddCoulDiffAndEmis=*/true, /*p_AddCoulSpec=*/false);
      }
      m->faireFacette(noeuds[0], noeuds[1], noeuds[2], {}, /*p_UseSpecificColor=*/false, false);
    }
  }
  m->f_maillage_Ok = true;
  return m;
}

// A display setting moved by no more than the settings' slack keeps the mesh.
void gaussRegler(float& pv_reglage, float p_valeur, bool& pv_maillageOk) {
  if (std::fabs(p_valeur - pv_reglage) <= t_surface_trimora::kEcartReglageCourbures) return;
  pv_reglage = p_valeur;
  pv_maillageOk = false;
}

}  // namespace

// ---- Settings

void t_surface_trimora::Set_MaxAffichageCourburesGauss(float p_valeur) {
  gaussRegler(f_maxAffichageCourburesGauss, p_valeur, f_maillage_courbures_gauss_is_Ok);
}

void t_surface_trimora::Set_MinAffichageCourburesGauss(float p_valeur) {
  gaussRegler(f_minAffichageCourburesGauss, p_valeur, f_maillage_courbures_gauss_is_Ok);
}

void t_surface_trimora::Set_OffsetAffichageCourburesGauss(float p_valeur) {
  gaussRegler(f_OffsetAffichageCourburesGauss, p_valeur, f_maillage_courbures_gauss_is_Ok);
}

void t_surface_trimora::Set_ScaleAffichageCourburesGauss(float p_valeur) {
  gaussRegler(f_ScaleAffichageCourburesGauss, p_valeur, f_maillage_courbures_gauss_is_Ok);
}

void t_surface_trimora::Set_ModeCouleurAffichageCourburesGauss(int32_t p_valeur) {
  if (p_valeur == f_modeCouleurAffichageCourburesGauss) return;
  f_modeCouleurAffichageCourburesGauss = p_valeur;
  f_maillage_courbures_gauss_is_Ok = false;
}

void t_surface_trimora::Set_AffichageCourburesGaussSmoothed(bool p_valeur) {
  if (p_valeur == f_AffichageCourburesGaussSmoothed) return;
  f_AffichageCourburesGaussSmoothed = p_valeur;
  f_maillage_courbures_gauss_is_Ok = false;
}

void t_surface_trimora::Set_AmplituteAffichageCourburesPrincipales(float p_valeur) {
  if (p_valeur == f_amplituteAffichageCourburesPrincipales) return;
  f_amplituteAffichageCourburesPrincipales = p_valeur;
  f_courbures_principales_affichees_is_Ok = false;
  f_maillage_courbures_principales_is_Ok = false;
}

void t_surface_trimora::SetProprietesVerticales(t_liste_reels* p_repartition, bool p_volume, float p_factAmpl) {
  f_ptr_repartition = p_repartition;
  f_WithVolume = p_volume;
  f_factAmpl = p_factAmpl;
  f_maillageVerticales_is_Ok = false;
}

void t_surface_trimora::GetProprietesVerticales(t_liste_reels*& pv_repartition, bool& pv_volume,
                                                float& pv_factAmpl) const {
  pv_repartition = f_ptr_repartition;
  pv_volume = f_WithVolume;
  pv_factAmpl = f_factAmpl;
}

// ---- Gaussian curvature map

float t_surface_trimora::CourbureGaussienneSommet(int32_t p_idPatch, int32_t p_ligne, int32_t p_colonne) {
  reconstruireSiInvalide();
  t_patch& P = *GetPatch(p_idPatch);
  const int32_t TS = P.f_tailleMaillageForS, TT = P.f_tailleMaillageForT;
  if (P.f_triangles.empty() || p_ligne < 0 || p_ligne >= TS || p_colonne < 0 || p_colonne >= TT) return 0;
  std::vector<float> valeurs(size_t(TS) * size_t(TT), kGaussNonCalcule);
  return gaussCourbure(P, valeurs, p_ligne, p_colonne, 0);
}

t_elt3d_complexe* t_surface_trimora::GetmaillageCourburesGauss() {
  if (f_maillage_courbures_gauss_is_Ok && f_maillage_courbures_gauss) return f_maillage_courbures_gauss.get();
  reconstruireSiInvalide();
  auto carte = std::make_unique<t_elt3d_complexe>();
  carte->SetIdentificateur("SurfGaussianCurvatures");
  carte->f_genre = "GAUSSIAN_CURVATURE_SURFACE";
  carte->SetCouleur({50, 50, 255});
  carte->SetMatiere(kGaussAmbiante, kGaussDiffuse, kGaussSpeculaire, kGaussEmission);
  carte->SetPosition(mat44_identite);
  const GaussReglages reglages{f_minAffichageCourburesGauss, f_maxAffichageCourburesGauss,
                               f_modeCouleurAffichageCourburesGauss, f_AffichageCourburesGaussSmoothed};
  for (const auto& P : f_patch_liste) carte->ajouter_element(gaussMaillagePatch(*P, reglages));
  f_maillage_courbures_gauss = std::move(carte);
  f_maillage_courbures_gauss_is_Ok = true;
  return f_maillage_courbures_gauss.get();
}
