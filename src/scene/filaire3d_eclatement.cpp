// Facet-against-facet tests between mesh elements and the exploded view, which pushes
// an element away from the elements of lower explosion layers until their facets no
// longer meet.

#include <functional>
#include <memory>
#include <optional>

#include "foundation/ke_rotations.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "scene/filaire3d_intersections.h"

namespace {

// Pushing stops after this many steps even when the facets still meet.
constexpr int32_t kMaxPasEclatement = 10000;

bool deplacementNul(const t_liste_vect3& p_deplacements) {
  for (const t_vect3& v : p_deplacements.Items())
    if (v[0] != 0 || v[1] != 0 || v[2] != 0) return false;
  return true;
}

// The frame the facet corners are brought into: the element's own placement after
// p_repere, or none for an element placed in global coordinates.
std::optional<t_mat44> RepereFacettes(const t_mat44& p_repere, const t_mat44& p_position,
                                      bool p_positionnementGlobal) {
  if (p_positionnementGlobal) return std::nullopt;
  t_mat44 T;
  ProduitMatrices44(p_repere, p_position, T);
  return T;
}

// Hands p_test the corners of each facet whose nodes exist, in p_repere's frame, until it
// answers true.
template <class Test>
bool UneFacetteRepond(const t_liste_vect3& p_noeuds, const t_Mat_entiers& p_facettes,
                      const std::optional<t_mat44>& p_repere, Test p_test) {
  const int32_t nbNoeuds = p_noeuds.Count();
  for (int32_t f = 0; f < p_facettes.Count(); ++f) {
    int32_t n[3];
    if (!NoeudsFacetteValides(p_facettes.Get_liste(f), nbNoeuds, n)) continue;
    t_vect3 P[3];
    for (int k = 0; k < 3; ++k) {
      P[k] = p_noeuds.Items()[size_t(n[k])];
      if (p_repere) TransformerPoint44(*p_repere, P[k], P[k]);
    }
    if (p_test(P)) return true;
  }
  return false;
}

}  // namespace

bool t_3dFilaire::TriangleIntersecteFacettes(const t_mat44& p_repere, const t_vect3& p_A1,
                                             const t_vect3& p_A2, const t_vect3& p_A3,
                                             t_liste_polygone_3d* p_liste_polyDebug) {
  ConstruireSiNecessaire();
  return UneFacetteRepond(f_Noeuds, f_facettes, RepereFacettes(p_repere, f_position, f_positionnementGlobal),
                          [&](const t_vect3 (&P)[3]) {
                            if (p_liste_polyDebug != nullptr) {
                              auto poly = std::make_unique<t_polygone_3d>();
                              for (int k = 0; k < 4; ++k) poly->ajouter(P[k % 3]);
                              p_liste_polyDebug->ajouter(std::move(poly));
                            }
                            return BoitesTrianglesSeChevauchent(P[0], P[1], P[2], p_A1, p_A2, p_A3);
                          });
}

bool t_3dFilaire::FacettesElementIntersecteFacettes(const t_mat44& p_repere, t_3dFilaire& p_elem,
                                                    const t_mat44& p_repereElem) {
  ConstruireSiNecessaire();
  return UneFacetteRepond(f_Noeuds, f_facettes, RepereFacettes(p_repere, f_position, f_positionnementGlobal),
                          [&](const t_vect3 (&P)[3]) {
                            return p_elem.TriangleIntersecteFacettes(p_repereElem, P[0], P[1], P[2], nullptr);
                          });
}

void t_3dFilaire::DecallerNoeudsPourEclatement(const t_mat44&,
                                               const TFunctionVect3Parameter& p_FuncFindNormale,
                                               float p_PasEclatement,
                                               t_liste_vect3& p_listeNormales) {
  const std::vector<t_vect3>& noeuds = f_Noeuds.Items();
  if (p_listeNormales.Count() != int32_t(noeuds.size())) {
    p_listeNormales.vider();
    for (const t_vect3& n : noeuds) {
      // No direction function means no direction.
      const t_vect3 dir = p_FuncFindNormale ? p_FuncFindNormale(n) : t_vect3{0, 0, 0};
      p_listeNormales.ajouter(
          {dir[0] * p_PasEclatement, dir[1] * p_PasEclatement, dir[2] * p_PasEclatement});
    }
  }
  const std::vector<t_vect3>& pas = p_listeNormales.Items();
  f_Noeuds.EditValues([&](std::vector<t_vect3>& points) {
    for (size_t i = 0; i < points.size(); ++i)
      for (size_t c = 0; c < 3; ++c) points[i][c] += pas[i][c];
  });

}

void t_3dFilaire::Eclater(const t_mat44& p_repere, t_elt3d_complexe* p_otherElements,
                          const TFunctionVect3Parameter& p_FuncFindNormale,
                          float p_PasEclatement) {
  t_element3D::Eclater(p_repere, p_otherElements, p_FuncFindNormale, p_PasEclatement);
  ConstruireSiNecessaire();
  if (p_otherElements == nullptr) return;
  // The directions are computed at the first step and reused by every later one.
  t_liste_vect3 deplacements;
  int32_t nbPas = 0;
  bool arret = false;
  std::function<void(t_elt3d_complexe&, const t_mat44&)> parcourir =
      [&](t_elt3d_complexe& p_groupe, const t_mat44& p_repereGroupe) {
        for (int32_t i = 0; i < p_groupe.NbEnfants() && !arret; ++i) {
          t_element3D* e = p_groupe.Enfant(i);
          if (auto* groupe = dynamic_cast<t_elt3d_complexe*>(e)) {
            parcourir(*groupe, groupe->RepereEnfants(p_repereGroupe));
            continue;
          }
          auto* autre = dynamic_cast<t_3dFilaire*>(e);
          if (autre == nullptr || autre->f_layerEclatement >= f_layerEclatement) continue;
          while (!arret && FacettesElementIntersecteFacettes(p_repere, *autre, p_repereGroupe)) {
            DecallerNoeudsPourEclatement(p_repere, p_FuncFindNormale, p_PasEclatement,
                                         deplacements);
            // A null step would never separate the facets.
            arret = ++nbPas >= kMaxPasEclatement || deplacementNul(deplacements);
          }
        }
      };
  parcourir(*p_otherElements, mat44_identite);
}
