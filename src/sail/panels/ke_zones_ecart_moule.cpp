// How far the meshed panels depart from the mould: each final zone re-meshes its panel
// strips finer and colours every facet by its distance to the mould. The distances are
// kept on the zone so that a new maximum only recolours.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "foundation/zu_triangle3d.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "scene/element3d.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "scene/liste_coul4byte.h"

using namespace dbl;

namespace {

// The strips are cut about this share of the luff-head to clew distance apart.
constexpr double kEcartPartPas = 0.01;
constexpr double kEcartToleranceEntier = 1e-10;
constexpr float kEcartSeuilFusion = 0.0001f;
constexpr double kEcartDiviseurSeuil = 16;
constexpr uint8_t kEcartAlpha = 178;
const t_coul4Byte kEcartSansDistance{255, 255, 255, 0};

V3 ecartNoeud(const t_3dFilaire& M, int32_t i) { return of(M.f_Noeuds.get_element(i)); }

// The mesh lines 2s and 2s + 1 of M bound strip s; each is cut into lines about p_pas
// apart, joined by facets. D of the last strip is returned for the search threshold.
std::unique_ptr<t_3dFilaire> ecartRemailler(const t_3dFilaire& M, double p_pas, double& pv_D) {
  auto R = std::make_unique<t_3dFilaire>();
  const int32_t nbLignes = M.f_Mailles.Count();
  // Lines go in pairs, so 4 lines give strips 0 and 1, and a fifth line without a partner is left
  // out.
  for (int32_t s = 0; 2 * s < nbLignes - 1; ++s) {
    const t_liste_entiers* O = M.f_Mailles.Get_liste(2 * s);
    const t_liste_entiers* T = M.f_Mailles.Get_liste(2 * s + 1);
    if (!O || !T) continue;
    // Nodes are paired by rank, so the extra nodes of the longer line are ignored.
    const int32_t m = std::min(O->Count(), T->Count());
    if (m == 0) continue;
    // Holds the square of the widest gap between paired nodes; the root is taken once, below.
    double D = 0;
    for (int32_t j = 0; j < m; ++j)
      D = std::max(D, norm2(ecartNoeud(M, T->get_valeur(j)) - ecartNoeud(M, O->get_valeur(j))));
    pv_D = D;
    // This is the number of lines to insert between the two edges. A width of 0.35 with a step of
    // 0.1 gives 2.5, so n = 2 and the lines fall at 0, 1/3, 2/3 and 1, about 0.117 apart. A zero
    // step inserts none.
    const double x = p_pas > 0 ? std::sqrt(D) / p_pas - 1 : 0;
    // The small nudge keeps a whole number that rounding left just below itself, such as
    // 1.9999999999999996, from being cut to 1. A strip narrower than the step gives a negative x,
    // held at 0.
    const int32_t n = std::max(int32_t(std::trunc(x + (x >= 0 ? kEcartToleranceEntier : -kEcartToleranceEntier))), 0);
    int32_t precedente = -1;
    auto ajouterLigne = [&](double w) {
      std::vector<int32_t> ids;
      for (int32_t j = 0; j < m; ++j) {
        const V3 A = ecartNoeud(M, O->get_valeur(j)), B = ecartNoeud(M, T->get_valeur(j));
        // The new nodes belong to R, so their indices are unrelated to those in M.
        ids.push_back(R->Allouer_Noeud(single(A + w * (B - A))));
      }
      const int32_t courante = R->Allouer_maille(ids);
      // The first line has nothing before it to join to; n inserted lines give n + 1 bands of
      // facets.
      if (precedente >= 0)
        R->faireFacettes_entreMailles(precedente, courante, false, false, false, true, kEcartSeuilFusion);
      precedente = courante;
    };
    ajouterLigne(0);
    for (int32_t w = 1; w <= n; ++w) ajouterLigne(double(w) / double(n + 1));
    ajouterLigne(1);
  }
  R->f_maillage_Ok = true;
  return R;
}

// Every facet's distance to the mould along its normal from its centroid, -1 when the
// line misses it or the facet has no normal.
std::vector<float> ecartDistances(t_3dFilaire& R, t_surface_trimora* S, double D) {
  std::vector<float> distances;
  for (int32_t f = 0; f < R.f_facettes.Count(); ++f) {
    const t_liste_entiers* L = R.f_facettes.Get_liste(f);
    // Facets without a result store this -1 too, so that entry f stays with facet f, which the
    // colouring relies on.
    float d = -1;
    if (S && L && L->Count() >= 6) {
      // In a facet's list, entries 1, 3 and 5 are node indices, and entry 0 is the index of a
      // normal.
      const V3 C = (1.0 / 3.0) * (ecartNoeud(R, L->get_valeur(1)) + ecartNoeud(R, L->get_valeur(3)) +
                                  ecartNoeud(R, L->get_valeur(5)));
      const int32_t iN = L->get_valeur(0);
      // An index out of range gives a zero vector, so the test below skips the search and the
      // facet keeps -1.
      const V3 N = iN >= 0 && iN < R.f_Normales.Count() ? of(R.f_Normales.get_element(iN)) : V3{0, 0, 0};
      if (norm(N) > 0) {
        t_vect3 X{};
        ptr_triangleSurface T = nullptr, dernier = nullptr;
        bool surMoule = false;
        // D is a squared width, so D / 16 is the square of a quarter of that width: a width of 0.4
        // gives 0.16 and a threshold of 0.01, which is 0.1 squared.
        if (S->GetIntersectionLaPlusProche(single(C), single(unit(N)), X, T, surMoule, float(D / kEcartDiviseurSeuil),
                                           /*p_UseNearestTriangleIfNoInterFound=*/true,
                                           /*p_ExcludeSurfaceMargin=*/false, /*p_modeMultiThread=*/false, dernier))
          d = float(norm(of(X) - C));
      }
    }
    distances.push_back(d);
  }
  return distances;
}

void ecartColorer(t_3dFilaire& R, const std::vector<float>& p_distances, float p_max) {
  t_liste_coul4Byte& ambiantes = R.ListeCoulAmbiantesFacettes();
  // Cleared first because a cached mesh is coloured again on later calls and needs one colour per
  // facet, in facet order.
  ambiantes.vider();
  for (float d : p_distances) ambiantes.ajouter(zone_panneaux::CouleurEcartMoule(d, p_max));
  R.ListeCoulDiffusesFacettes().vider();
}

// Composites are walked child by child; every mesh element is re-meshed.
void ecartParcourir(t_element3D& p_e, std::vector<t_3dFilaire*>& pv_maillages) {
  // The class name test is what permits the static_cast. The walk is depth first and keeps the
  // order of the children.
  if (p_e.ClassName() == "t_elt3d_complexe") {
    auto& c = static_cast<t_elt3d_complexe&>(p_e);
    for (int32_t i = 0; i < c.NbEnfants(); ++i)
      if (t_element3D* enfant = c.Enfant(i)) ecartParcourir(*enfant, pv_maillages);
  } else if (auto* m = dynamic_cast<t_3dFilaire*>(&p_e)) {
    pv_maillages.push_back(m);
  }
}

}  // namespace

t_coul4Byte zone_panneaux::CouleurEcartMoule(float p_distance, float p_distanceMax) {
  // Written as a negation so that NaN takes this path as well as -1.
  if (!(p_distance >= 0)) return kEcartSansDistance;
  double l = 255;
  // A distance of 0.01 with a maximum of 0.04 gives 63.75, rounded to 64, and so red 64 and blue
  // 191. Beyond the maximum the colour stays full red, and a maximum of 0 or less makes each
  // measured facet full red.
  if (p_distanceMax > 0)
    l = std::nearbyint(255.0 * std::min(double(p_distance), double(p_distanceMax)) / p_distanceMax);
  const uint8_t r = uint8_t(std::clamp(l, 0.0, 255.0));
  return {r, 0, uint8_t(255 - r), kEcartAlpha};
}

t_elt3d_complexe* zone_panneaux::elt3d_complexe_diff_moule_panneaux_finaux(t_arbre_zones& p_zone) {
  const float maxi = p_zone.f_parent ? p_zone.f_parent->distMouldPanelMax() : -1;
  if (p_zone.f_cacheAffichage.f_elt3d_complexe_diff_moule_panneaux_finaux_ok &&
      p_zone.f_cacheAffichage.f_elt3d_complexe_diff_moule_panneaux_finaux) {
    t_elt3d_complexe& e = *p_zone.f_cacheAffichage.f_elt3d_complexe_diff_moule_panneaux_finaux;
    // Child i and distance list i belong to the same mesh, because both were added in one turn of
    // the loop that built them.
    for (int32_t i = 0; i < e.NbEnfants() && size_t(i) < p_zone.f_cacheAffichage.f_tabDistancesPanelsMould.size(); ++i)
      if (auto* R = dynamic_cast<t_3dFilaire*>(e.Enfant(i)))
        ecartColorer(*R, p_zone.f_cacheAffichage.f_tabDistancesPanelsMould[size_t(i)], maxi);
    p_zone.f_cacheAffichage.f_LastdistMouldPanelMax = maxi;
    return &e;
  }
  t_surface_trimora* S = p_zone.SurfaceDeLaZone();
  p_zone.f_cacheAffichage.f_tabDistancesPanelsMould.clear();
  double pas = 0;
  // Without a skeleton the step stays 0, and the strips keep just their two edge lines.
  if (t_skeleton* sk = p_zone.SkeletonDeLaZone()) {
    const t_triangle T = sk->GetTriangle();
    pas = kEcartPartPas * norm(of(T.drisse) - of(T.ecoute));
  }
  p_zone.f_cacheAffichage.f_elt3d_complexe_diff_moule_panneaux_finaux.reset();
  auto e = std::make_unique<t_elt3d_complexe>();
  std::vector<t_3dFilaire*> maillages;
  if (t_elt3d_complexe* panneaux = zone_panneaux::Get_elt3d_complexe_panneaux_finaux(p_zone))
    ecartParcourir(*panneaux, maillages);
  // These are borrowed pointers into the panel composite, which has to stay in place until the
  // loop ends.
  for (t_3dFilaire* M : maillages) {
    double D = 0;
    std::unique_ptr<t_3dFilaire> R = ecartRemailler(*M, pas, D);
    R->SetCouleur({255, 255, 255});
    const t_coul4 fond{0, 0, 0, float(kEcartAlpha) / 255.0f};
    R->SetMatiere({1, 1, 1, 0}, fond, fond, fond);
    std::vector<float> distances = ecartDistances(*R, S, D);
    ecartColorer(*R, distances, maxi);
    // Moved away last, since the colouring above still reads it.
    p_zone.f_cacheAffichage.f_tabDistancesPanelsMould.push_back(std::move(distances));
    e->ajouter_element(std::move(R));
  }
  e->SetIdentificateur("DiffPanel_" + p_zone.f_identificateurZone);
  p_zone.f_cacheAffichage.f_elt3d_complexe_diff_moule_panneaux_finaux = std::move(e);
  p_zone.f_cacheAffichage.f_elt3d_complexe_diff_moule_panneaux_finaux_ok = true;
  p_zone.f_cacheAffichage.f_LastdistMouldPanelMax = maxi;
  return p_zone.f_cacheAffichage.f_elt3d_complexe_diff_moule_panneaux_finaux.get();
}

std::unique_ptr<t_elt3d_complexe> zone_panneaux::elt3d_complexe_diff_moule_panneaux(t_arbre_zones& p_zone) {
  auto res = std::make_unique<t_elt3d_complexe>();
  const bool divisee = p_zone.f_branche_a || p_zone.f_branche_b;
  // A split zone is shown through its branches, unless it is refendue and displayed in one piece:
  // then its own mesh is used and the branches are not visited.
  if (!divisee || (p_zone.ZoneRefendue() && p_zone.ShowMaillageZoneRefendue())) {
    if (t_elt3d_complexe* propre = zone_panneaux::elt3d_complexe_diff_moule_panneaux_finaux(p_zone))
      res->ajouter_element(propre->get_copy());
    return res;
  }
  for (t_arbre_zones* b : {p_zone.f_branche_a.get(), p_zone.f_branche_b.get()})
    if (b) res->ajouter_element(zone_panneaux::elt3d_complexe_diff_moule_panneaux(*b));
  return res;
}
