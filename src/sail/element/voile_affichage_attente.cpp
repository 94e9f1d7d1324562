// Stand-in until the sail display lands: the display composite holds one mesh of the
// sail's corners (two facets each way and the outline), whatever the switches say.

#include <memory>

#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "scene/elt3d_complexe.h"

namespace {

constexpr t_coul4 kMatiereVoileAttente{0.9f, 0.2f, 0.8f, 0.9f};

t_vect3 normaleTriangleAttente(const t_vect3& a, const t_vect3& b, const t_vect3& c) {
  const t_vect3 u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

// Tack, clew, peak and head: both faces of the quad, and its outline.
void remplirMaillageCoins(t_3dFilaire& p_maillage, const t_triangle& p_t) {
  p_maillage.invalider3D();
  p_maillage.f_Noeuds.vider();
  p_maillage.f_Normales.vider();
  p_maillage.f_Mailles.vider();
  p_maillage.f_facettes.vider();
  for (const t_vect3& p : {p_t.amure, p_t.ecoute, p_t.corne, p_t.drisse}) p_maillage.Allouer_Noeud(p);
  const t_vect3 n = normaleTriangleAttente(p_t.amure, p_t.ecoute, p_t.corne);
  p_maillage.Allouer_Normale(n);
  p_maillage.Allouer_Normale({-n[0], -n[1], -n[2]});
  p_maillage.Allouer_facette({0, 0, 0, 1, 0, 2});
  p_maillage.Allouer_facette({0, 0, 0, 2, 0, 3});
  p_maillage.Allouer_facette({1, 0, 1, 2, 1, 1});
  p_maillage.Allouer_facette({1, 0, 1, 3, 1, 2});
  p_maillage.Allouer_maille({0, 1, 2, 3, 0});
}

}  // namespace

t_elt3d_complexe* t_VoileSk::Maillage_3D() {
  if (!f_maillage_3D) f_maillage_3D = std::make_unique<t_elt3d_complexe>();
  ViderEnfantsMaillage3D();
  t_elt3d_complexe& m = *f_maillage_3D;
  m.f_aDessiner = f_aDessiner;
  m.SetCouleur({120, 120, 120});
  m.SetMatiere(kMatiereVoileAttente, kMatiereVoileAttente, {0.9f, 0.8f, 0.2f, 0.9f}, {0, 0, 0, 0});
  m.f_identificateur = "Voile";
  m.f_identificateurDeVoile = f_identificateur;
  m.f_meshType = 1;
  m.f_genre = "VOILE";
  if (!f_maillage_3D_actif || !f_skeleton) return &m;
  if (!f_maillageCoinsAttente) {
    f_maillageCoinsAttente = std::make_unique<t_3dFilaire>();
    f_maillageCoinsAttente->f_identificateur = "Voile";
  }
  t_3dFilaire& coins = *f_maillageCoinsAttente;
  remplirMaillageCoins(coins, f_skeleton->GetTriangle());
  coins.SetCouleur({120, 120, 120});
  coins.SetMatiere(kMatiereVoileAttente, kMatiereVoileAttente, {0, 0, 0, 0.9f}, {0, 0, 0, 0});
  // The composite only lends the mesh a place: ViderEnfantsMaillage3D takes it back.
  m.ajouter_element(std::unique_ptr<t_element3D>(&coins));
  return &m;
}
