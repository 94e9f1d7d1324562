// Display meshes of a plan's lines, filled by walking the zone tree.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/fibres/zone_maillages.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_coutures.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/voile_zones.h"
#include "sail/zones/zone_modifs_contour.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

namespace {

t_vect3 maillagesMoins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
t_vect3 maillagesPlus(const t_vect3& a, const t_vect3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
t_vect3 maillagesFois(const t_vect3& a, float k) { return {a[0] * k, a[1] * k, a[2] * k}; }
float maillagesScalaire(const t_vect3& a, const t_vect3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
t_vect3 maillagesVectoriel(const t_vect3& a, const t_vect3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// A zero vector comes back unchanged rather than divided by zero, so a degenerate direction stays
// zero in what follows.
t_vect3 maillagesUnitaire(const t_vect3& a) {
  const float n = std::sqrt(maillagesScalaire(a, a));
  return n > 0 ? maillagesFois(a, 1 / n) : a;
}

// The point of segment [A, B] nearest to P.
t_vect3 maillagesPointSurSegment(const t_vect3& A, const t_vect3& B, const t_vect3& P) {
  const t_vect3 AB = maillagesMoins(B, A);
  const float l2 = maillagesScalaire(AB, AB);
  float t = l2 > 0 ? maillagesScalaire(maillagesMoins(P, A), AB) / l2 : 0;
  // Keeps the foot of the perpendicular on the segment: with A = (0, 0, 0), B = (10, 0, 0) and P =
  // (12, 3, 0), t is 120 / 100 = 1.2 and becomes 1, which gives B.
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  return maillagesPlus(A, maillagesFois(AB, t));
}

// The point of the polyline nearest to P, with its squared distance.
t_vect3 maillagesPointLePlusProche(const t_polygone_3d& p_poly, const t_vect3& P, float& pv_d2) {
  t_vect3 meilleur = p_poly.get_element(0);
  // A negative value marks that no segment has been measured yet, and it stays -1 for a one-point
  // polyline. An empty polyline must not be passed, as point 0 is read first.
  pv_d2 = -1;
  for (int32_t i = 0; i + 1 < p_poly.Count(); ++i) {
    const t_vect3 Q = maillagesPointSurSegment(p_poly.get_element(i), p_poly.get_element(i + 1), P);
    const t_vect3 d = maillagesMoins(Q, P);
    const float d2 = maillagesScalaire(d, d);
    if (pv_d2 < 0 || d2 < pv_d2) pv_d2 = d2, meilleur = Q;
  }
  return meilleur;
}

t_coul4 maillagesMatiereDeCouleur(const t_coulRGB& c) { return {c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, 1.0f}; }

void maillagesColorer(t_3dFilaire& p_f, const t_coulRGB& p_c) {
  const t_coul4 m = maillagesMatiereDeCouleur(p_c);
  p_f.SetMatiere(m, m, {0, 0, 0, 1}, {0, 0, 0, 0});
  p_f.SetCouleur(p_c);
}

// Climbs from zone to plan to sail and gives null as soon as a link is missing; the outline then
// takes the default colour.
const t_skeleton* maillagesSkeleton(const t_arbre_zones& p_zone) {
  const t_plan_zones* plan = p_zone.parent();
  const t_voile_zones* voile = plan ? plan->parent() : nullptr;
  return voile ? voile->skeleton() : nullptr;
}

// Applies p_f to the direct children: branch A, branch B, then the layers in order. The walk goes
// deeper because the callers pass a lambda that calls their own mesh method on the child.
template <class F>
void maillagesParcourirBranchesEtLayers(t_arbre_zones& p_zone, F p_f) {
  if (p_zone.branche_a()) p_f(*p_zone.branche_a());
  if (p_zone.branche_b()) p_f(*p_zone.branche_b());
  if (t_Liste_arbre_zones* layers = p_zone.Layers())
    for (int32_t i = 0; i < layers->Count(); ++i) p_f(*layers->get_element(i));
}

}  // namespace

// A zone split into two branches draws the seam that divides it, and its own seam and patch lists
// are left out unless the plan type is 2 or 3. An unsplit zone draws both lists. The children are
// walked in either case.
void zone_maillages::calculer_maillage_coutures(t_arbre_zones& p_zone, t_elt3d_complexe& pv_maillage, int32_t p_type) {
  const bool refendue = p_zone.f_couture_fille && p_zone.f_branche_a && p_zone.f_branche_b;
  // -1 stands for a zone without a plan and matches neither special type.
  const int32_t typePlan = p_zone.f_parent ? p_zone.f_parent->Type_Plan() : -1;
  if (!refendue || typePlan == 2 || typePlan == 3) {
    if (p_zone.f_donneesCoutures.f_coutures)
      couture_ops::calculer_Maillage_coutures(*p_zone.f_donneesCoutures.f_coutures, pv_maillage, p_type);
    if (p_zone.f_donneesCoutures.f_patchesInternes)
      couture_ops::calculer_Maillage_coutures(*p_zone.f_donneesCoutures.f_patchesInternes, pv_maillage, p_type);
  } else {
    couture_ops::calculer_Maillage_couture(*p_zone.f_couture_fille, pv_maillage, p_type);
  }
  maillagesParcourirBranchesEtLayers(
      p_zone, [&](t_arbre_zones& z) { zone_maillages::calculer_maillage_coutures(z, pv_maillage, p_type); });
}

// Draws the dividing seams alone, where both branches exist; the walk goes on through branches and
// layers even when this zone has no such seam.
void zone_maillages::calculer_maillage_couturesFilles(t_arbre_zones& p_zone, t_elt3d_complexe& pv_maillage,
                                                      int32_t p_type) {
  if (p_zone.f_couture_fille && p_zone.f_branche_a && p_zone.f_branche_b)
    couture_ops::calculer_Maillage_couture(*p_zone.f_couture_fille, pv_maillage, p_type);
  maillagesParcourirBranchesEtLayers(
      p_zone, [&](t_arbre_zones& z) { zone_maillages::calculer_maillage_couturesFilles(z, pv_maillage, p_type); });
}

// Unlike the tapes, the curves of a split zone are drawn along with those of its children.
void zone_maillages::calculer_maillage_courbesStringSail(t_arbre_zones& p_zone, t_elt3d_complexe& pv_maillage,
                                                         int32_t p_type) {
  if (p_zone.f_donneesFibres.f_courbesStringSail)
    couture_ops::calculer_Maillage_coutures(*p_zone.f_donneesFibres.f_courbesStringSail, pv_maillage, p_type);
  maillagesParcourirBranchesEtLayers(
      p_zone, [&](t_arbre_zones& z) { zone_maillages::calculer_maillage_courbesStringSail(z, pv_maillage, p_type); });
}

// A split zone leaves its own tapes undrawn, except in plan type 3; type 2 is no exception here,
// unlike for the seams. The children are walked in either case.
void zone_maillages::calculer_maillage_tapes(t_arbre_zones& p_zone, t_elt3d_complexe& pv_maillage, int32_t p_type,
                                             bool p_explode, const t_vect3& p_explodeVect) {
  const bool refendue = p_zone.f_couture_fille && p_zone.f_branche_a && p_zone.f_branche_b;
  const int32_t typePlan = p_zone.f_parent ? p_zone.f_parent->Type_Plan() : -1;
  if ((!refendue || typePlan == 3) && p_zone.f_donneesFibres.f_liste_tape)
    p_zone.f_donneesFibres.f_liste_tape->calculer_Maillage(pv_maillage, p_type, p_explodeVect, p_explode);
  maillagesParcourirBranchesEtLayers(p_zone, [&](t_arbre_zones& z) {
    zone_maillages::calculer_maillage_tapes(z, pv_maillage, p_type, p_explode, p_explodeVect);
  });
}

// Draws one segment per unsplit zone, from the barycentre of the corners to that point plus the
// mean normal. A split zone hands over to its two branches and returns, and layers are not
// visited.
void zone_maillages::calculer_maillage_normales(t_arbre_zones& p_zone, t_elt3d_complexe& pv_maillage) {
  if (p_zone.f_couture_fille && p_zone.f_branche_a && p_zone.f_branche_b) {
    zone_maillages::calculer_maillage_normales(*p_zone.f_branche_a, pv_maillage);
    zone_maillages::calculer_maillage_normales(*p_zone.f_branche_b, pv_maillage);
    return;
  }
  t_contour_zone* c = p_zone.contour();
  if (!c) return;
  auto f = std::make_unique<t_3dFilaire>();
  f->SetIdentificateur(p_zone.f_identificateurZone);
  f->f_genre = "NORMALVECT";
  f->SetMatiere({1, 0, 1, 0.7f}, {1, 0, 1, 0.7f}, {1, 0, 1, 0.2f}, {0, 0, 0, 0});
  const t_vect3 G = c->Barycentre_coins();
  const int32_t n0 = f->Allouer_Noeud(G);
  const int32_t n1 = f->Allouer_Noeud(maillagesPlus(G, c->Normale_Moyenne()));
  f->Allouer_maille({n0, n1});
  pv_maillage.ajouter_element(std::move(f));
}

void zone_maillages::calculer_maillage_outline(t_arbre_zones& p_zone, t_elt3d_complexe& pv_maillage) {
  const t_polygone_3d* poly = zone_modifs_contour::Get_Polygone_Contour_modifie(p_zone);
  if (!poly) return;
  auto f = std::make_unique<t_3dFilaire>();
  std::vector<int32_t> ligne;
  ligne.reserve(size_t(poly->Count()));
  for (int32_t i = 0; i < poly->Count(); ++i) ligne.push_back(f->Allouer_Noeud(poly->get_element(i)));
  // N points give N - 1 links and no closing one, so the outline looks closed only when its last
  // point repeats the first. The method covers this zone alone, without its children.
  for (size_t i = 0; i + 1 < ligne.size(); ++i) f->Allouer_maille({ligne[i], ligne[i + 1]});
  const t_skeleton* sk = maillagesSkeleton(p_zone);
  maillagesColorer(*f, sk ? sk->couleur_Squelette() : t_coulRGB{});
  pv_maillage.ajouter_element(std::move(f));
}

// Draws each full batten as a straight segment in the plane of the bent mast and the backstay
// base. It starts at the mast point nearest the batten, heads for the projected far end, and is as
// long as the batten's developed length plus the luff tape offset.
void zone_maillages::calculer_maillage_lattesAPlat(t_arbre_zones& p_zone, t_elt3d_complexe& pv_maillage, int32_t) {
  t_voile_zones* voile = VoileDeZone(p_zone);
  if (!voile || !voile->f_polyCintreMat) return;
  // Mast bend and backstay base into the sail's frame.
  t_mat44 invMat = mat44_identite, invPos = mat44_identite;
  InverserMatrice44(voile->f_repInfosMatPataras, invMat);
  InverserMatrice44(voile->GetPositionMaillage3dSansReCalcul(), invPos);
  const auto versVoile = [&](const t_vect3& p) {
    t_vect3 a{}, b{};
    // The order matters: a point leaves the mast and backstay frame first, then the position of
    // the 3D mesh is undone.
    TransformerPoint44(invMat, p, a);
    TransformerPoint44(invPos, a, b);
    return b;
  };
  t_polygone_3d M;
  for (int32_t i = 0; i < voile->f_polyCintreMat->Count(); ++i)
    M.ajouter(versVoile(voile->f_polyCintreMat->get_element(i)));
  if (M.Count() < 2) return;
  const t_vect3 B = versVoile(voile->f_BasePataras);
  // The plane passes through B and the two ends of the mast line, n being its normal. If the three
  // are in line, n is zero and the projection below leaves its point unchanged.
  const t_vect3 u = maillagesUnitaire(maillagesMoins(M.get_element(0), B));
  const t_vect3 v = maillagesUnitaire(maillagesMoins(M.get_element(M.Count() - 1), B));
  const t_vect3 n = maillagesUnitaire(maillagesVectoriel(u, v));

  t_liste_polygone_3d polys;
  std::vector<t_couture*> elems;
  // polys and elems are read in parallel, entry k of one with entry k of the other, which is why
  // the loop stops at the shorter. Ordinary battens are collected too and skipped by the type
  // test.
  zone_coutures::RemplirListePolysCoutures(p_zone, nullptr, &polys, nullptr, nullptr, nullptr,
                                           TypeCoutureSet(H_FullBatten) | TypeCoutureSet(H_Batten), nullptr, &elems,
                                           nullptr);
  const t_skeleton* sk = voile->skeleton();
  const float offsetGuindant = sk ? sk->LuffTapeOffset() : 0;
  for (int32_t k = 0; k < polys.Count() && size_t(k) < elems.size(); ++k) {
    if (!elems[size_t(k)] || elems[size_t(k)]->TypeCouture() != H_FullBatten) continue;
    const t_polygone_3d& E = *polys.get_element(k);
    if (E.Count() == 0) continue;
    float d1 = 0, d2 = 0;
    const t_vect3 P1 = maillagesPointLePlusProche(M, E.get_element(0), d1);
    const t_vect3 P2 = maillagesPointLePlusProche(M, E.get_element(E.Count() - 1), d2);
    // The end nearer the mast is taken as the luff end; on equal distances it is the last point.
    const bool debutAuGuindant = d2 > d1;
    const t_vect3 P = debutAuGuindant ? P1 : P2;
    const t_vect3 F = debutAuGuindant ? E.get_element(E.Count() - 1) : E.get_element(0);
    // Removes the part of F off the plane: with n = (0, 0, 1), B at the origin and F = (3, 4, 2),
    // Fp is (3, 4, 0).
    const t_vect3 Fp = maillagesMoins(F, maillagesFois(n, maillagesScalaire(maillagesMoins(F, B), n)));
    const t_vect3 w = maillagesUnitaire(maillagesMoins(Fp, P));
    // The flattened batten keeps its curved length. With P at the origin and w = (0.6, 0.8, 0), a
    // batten of 5.5 and an offset of 0.1 end at 5.6 times w, which is (3.36, 4.48, 0).
    const t_vect3 Q = maillagesPlus(P, maillagesFois(w, E.longueur_dev() + offsetGuindant));
    auto f = std::make_unique<t_3dFilaire>();
    const int32_t a = f->Allouer_Noeud(P), b = f->Allouer_Noeud(Q);
    f->Allouer_maille({a, b});
    maillagesColorer(*f, sk ? sk->couleur_Squelette() : t_coulRGB{});
    pv_maillage.ajouter_element(std::move(f));
  }
}
