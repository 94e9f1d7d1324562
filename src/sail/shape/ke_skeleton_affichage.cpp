// The skeleton's display meshes (corner triangle, sections, maximum-depth markers and
// curves, induced sections) and the slices cut through the mould with their derived and
// displayed forms.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/unit_natural_spline_3d.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_patch.h"
#include "sail/shape/surface_trimora.h"
#include "sail/shape/voile_forme.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "scene/solides.h"

using namespace dbl;

namespace {

// Sample i sits at i / 50, so the 51 samples include both ends of the curve: 0, 0.02, 0.04 and so
// on up to exactly 1.
constexpr int32_t kEchantillonsCourbesCreux = 51;
constexpr float kDiviseurCubesCreux = 400;
constexpr float kSeuilSlice = 0.001f;
// The reach of the finite difference is counted in points, not in metres, so its span on the sail
// depends on how densely a slice is sampled.
constexpr int32_t kDecalageDerivee = 5;
constexpr float kFacteurAffichageCoupes = 10;

// A cached display piece: built again when out of date or missing.
template <class T, class Construire>
T& enCache(std::unique_ptr<T>& pv_valeur, bool& pv_ok, Construire p_construire) {
  // Only this piece's own flag is tested, not those of the pieces it was built from. Clearing a
  // slice flag alone would leave the mesh made from that slice in use, so the flags of everything
  // downstream must be cleared with it. The flag is raised after the build, so a build that throws
  // leaves the piece out of date. A rebuild destroys the previous object, and references handed
  // out earlier die with it.
  if (!pv_ok || !pv_valeur) {
    pv_valeur = p_construire();
    pv_ok = true;
  }
  return *pv_valeur;
}

std::unique_ptr<t_elt3d_complexe> groupeNomme(const char* p_identificateur) {
  auto groupe = std::make_unique<t_elt3d_complexe>();
  groupe->SetIdentificateur(p_identificateur);
  return groupe;
}

// A line added to its group under its name and kind, in the given colour.
void ajouterLigne(t_elt3d_complexe& p_groupe, std::unique_ptr<t_3dFilaire> p_ligne, const std::string& p_identificateur,
                  const char* p_genre, const t_coulRGB& p_couleur) {
  p_ligne->SetIdentificateur(p_identificateur);
  p_ligne->f_genre = p_genre;
  p_ligne->SetCouleur(p_couleur);
  p_groupe.ajouter_element(std::move(p_ligne));
}

// Each point gets its own node in order, and one mesh entry strings them together. The caller may
// still add nodes and further entries to the returned wireframe, as the induced sections do.
std::unique_ptr<t_3dFilaire> filairePolyligne(const t_polygone_3d& p_poly) {
  auto m = std::make_unique<t_3dFilaire>();
  std::vector<int32_t> indices;
  for (const t_vect3& P : p_poly.Items()) indices.push_back(m->Allouer_Noeud(P));
  m->Allouer_maille(indices);
  m->f_maillage_Ok = true;
  return m;
}

// Only the cubic curve kind stores a depth position; for the others the middle of the curve stands
// in.
float positionCreux(t_courbe& p_courbe) {
  const auto* c = dynamic_cast<const t_courbe_cubik*>(&p_courbe);
  return c ? c->f_Po : 0.5f;
}

// The point at relative position p of a curve: on its 3D polyline by chord position, or
// its own Point_a.
t_vect3 pointRelatif(t_courbe& p_courbe, float p, bool p_parPolyligne) {
  return p_parPolyligne ? p_courbe.Polygone3d().PointaPos(p, true) : p_courbe.Point_a(p);
}

// The displayed list and the slice list are owned by separate fields, so showing slices unscaled
// needs a list of its own rather than a shared one.
std::unique_ptr<t_liste_polygone_3d> copieListeCoupes(const t_liste_polygone_3d& p_source) {
  return t_liste_polygone_3d::copie(p_source);
}

}  // namespace

// ---- Meshes

t_3dFilaire& t_skeleton::Maillage_triangle() {
  return enCache(f_maillage_triangle, f_maillage_triangle_ok, [&] {
    auto m = std::make_unique<t_3dFilaire>();
    m->SetIdentificateur("MaillageTriangle");
    const int32_t e = m->Allouer_Noeud(f_triangle.ecoute), c = m->Allouer_Noeud(f_triangle.corne);
    const int32_t d = m->Allouer_Noeud(f_triangle.drisse), a = m->Allouer_Noeud(f_triangle.amure);
    // The first node's index is repeated to close the loop, so the four corners need four nodes
    // and not five.
    m->Allouer_maille({e, c, d, a, e});
    for (int32_t i = 0; i < NbSectionsDeControle(); ++i) {
      t_Profil* s = get_sectionDeControle(i);
      // A control section appears here only as its straight chord, between its two end points; the
      // curved form is drawn by Maillage_Squelette.
      const int32_t p1 = m->Allouer_Noeud(s->Point1()), p2 = m->Allouer_Noeud(s->Point2());
      m->Allouer_maille({p1, p2});
    }
    m->SetCouleur(f_couleur_Squelette);
    m->f_maillage_Ok = true;
    return m;
  });
}

t_elt3d_complexe& t_skeleton::Maillage_Squelette() {
  return enCache(f_maillage_Squelette, f_maillage_Squelette_ok, [&] {
    auto groupe = groupeNomme("MaillageSquelette");
    // The outline keeps its own mesh, while the group takes ownership of what is added to it. A
    // copy is therefore coloured and handed over.
    auto contour = f_Contour->Maillage_contour().get_copy();
    contour->SetCouleur(f_couleur_Squelette);
    groupe->ajouter_element(std::move(contour));
    for (int32_t i = 0; i < NbSectionsDeControle(); ++i)
      ajouterLigne(*groupe, filairePolyligne(get_sectionDeControle(i)->Polygone3dHD()),
                   "M_Profils_" + std::to_string(i), "M_Profils", f_couleur_Squelette);
    return groupe;
  });
}

namespace {

// The points of the maximum-depth markers, or at the front (p_mode -1) or back (+1) of
// the depth, foot first.
std::vector<t_vect3> pointsCreux(t_skeleton& sk, int32_t p_mode, bool p_courbe) {
  t_Contour& C = sk.contour();
  // One choice of evaluation serves the whole list, so that all points are measured the same way.
  // It follows the foot's curve when the foot is editable, else the first control section; with
  // neither, Point_a is used.
  const bool parPolyligne =
      sk.BordureEditable() ? C.f_bordure->devers().CourbeParametree()
                           : (sk.NbSectionsDeControle() > 0 && sk.get_sectionDeControle(0)->CourbeParametree());
  // The front position is halfway between the start of the curve and its depth, the back one
  // halfway between the depth and its end. With Po = 0.4 the front is at 0.2 and the back at 1 -
  // 0.6 / 2 = 0.7.
  auto position = [&](float Po) {
    if (p_mode < 0) return Po / 2;
    if (p_mode > 0) return 1 - (1 - Po) / 2;
    return Po;
  };
  std::vector<t_vect3> res;
  // The foot gives a point only when no section lies below it and no section replaces it. The
  // depth position comes from its devers() curve, but the point is taken on the edge itself.
  if (!sk.ProfileBasEnDessousBordure() && !sk.Mode_Profil_Sur_Bordure())
    res.push_back(pointRelatif(*C.f_bordure, position(positionCreux(C.f_bordure->devers())), parPolyligne));
  for (int32_t i = 0; i < sk.NbSectionsDeControle(); ++i) {
    t_Profil* s = sk.get_sectionDeControle(i);
    res.push_back(pointRelatif(*s, position(s->f_Po), parPolyligne));
  }
  // With a section on the head, a curve is closed at the end of the head edge (position 1) in
  // every mode, so the front, depth and back curves share that last point. The markers get no head
  // point in that case.
  if (p_courbe && sk.Mode_Profil_Sur_Corne()) {
    res.push_back(pointRelatif(*C.f_corne, 1.0f, parPolyligne));
  } else if (!sk.ProfileHautAuDessusCorne() && !sk.Mode_Profil_Sur_Corne()) {
    res.push_back(pointRelatif(*C.f_corne, position(positionCreux(C.f_corne->devers())), parPolyligne));
  }
  return res;
}

}  // namespace

t_elt3d_complexe& t_skeleton::Maillage_SqueletteCMax() {
  return enCache(f_maillage_SqueletteCMax, f_maillage_SqueletteCMax_ok, [&] {
    auto groupe = groupeNomme("MaillageSqueletteCMax");
    const t_triangle& t = f_triangle;
    // The cubes scale with the sail: their size is the longest of the four straight sides divided
    // by 400. For the default corners that side runs from amure to drisse, about 12.82, which
    // gives about 0.032.
    const double corde = std::max({norm(of(t.drisse) - of(t.amure)), norm(of(t.ecoute) - of(t.amure)),
                                   norm(of(t.corne) - of(t.ecoute)), norm(of(t.corne) - of(t.drisse))});
    for (const t_vect3& P : pointsCreux(*this, 0, false)) {
      auto cube = CreerCubeCentre(P, "MaxCamber", false, float(corde / kDiviseurCubesCreux), 0, "MaxCamber");
      cube->SetCouleur(f_couleur_Squelette);
      groupe->ajouter_element(std::move(cube));
    }
    return groupe;
  });
}

namespace {

// The natural spline through the points, sampled and put on the mould.
t_polygone_3d courbeCreuxSurMoule(t_skeleton& sk, const std::vector<t_vect3>& p_points, bool p_normaleLocale) {
  // The spline is laid through the points in the order received, which is why pointsCreux must
  // return them from foot to head.
  T_NaturalSpline3d spline(BT_FREE);
  t_liste_vect3 pts;
  for (const t_vect3& P : p_points) pts.ajouter(P);
  spline.RemplirAvec(pts);
  t_polygone_3d res;
  for (int32_t i = 0; i < kEchantillonsCourbesCreux; ++i) {
    t_vect3 P = spline.Point_a(float(i) / (kEchantillonsCourbesCreux - 1));
    // A sample the projection cannot place keeps its position on the spline, so the curve always
    // has 51 points. Without a mould surface the result is simply the bare spline.
    bool out = true, surMoule = false;
    t_vect3 X;
    if (p_normaleLocale) {
      ptr_triangleSurface T = nullptr;
      X = sk.Point3d_To_Surface_WithLocalNormalVect(0, P, {0, 0, 1}, out, T);
    } else {
      X = sk.Point_Surface(0, P, {0, 0, 1}, out, surMoule, true, false);
    }
    if (!out) P = X;
    res.ajouter(P);
  }
  return res;
}

}  // namespace

t_elt3d_complexe& t_skeleton::Maillage_SqueletteCMaxCurve() {
  return enCache(f_maillage_SqueletteCMaxCurve, f_maillage_SqueletteCMaxCurve_ok, [&] {
    auto groupe = groupeNomme("MaillageSqueletteCMaxCurve");
    ajouterLigne(*groupe, filairePolyligne(courbeCreuxSurMoule(*this, pointsCreux(*this, 0, true), false)),
                 "MaxCamberCurve", "MaillageSqueletteCMaxCurve", f_couleur_Squelette);
    return groupe;
  });
}

t_elt3d_complexe& t_skeleton::Maillage_SqueletteFrontBackCurve() {
  return enCache(f_maillage_SqueletteFrontBackCurve, f_maillage_SqueletteFrontBackCurve_ok, [&] {
    auto groupe = groupeNomme("MaillageSqueletteFrontBackCurve");
    auto m = std::make_unique<t_3dFilaire>();
    // Both curves go into one wireframe, but each has its own index list; a shared list would draw
    // a line joining the end of the front curve to the start of the back one.
    for (int32_t mode : {-1, 1}) {
      const t_polygone_3d c = courbeCreuxSurMoule(*this, pointsCreux(*this, mode, true), true);
      std::vector<int32_t> indices;
      for (const t_vect3& P : c.Items()) indices.push_back(m->Allouer_Noeud(P));
      m->Allouer_maille(indices);
    }
    m->f_maillage_Ok = true;
    ajouterLigne(*groupe, std::move(m), "MaxCamberCurve", "MaillageSqueletteFrontBackCurve", f_couleur_Squelette);
    return groupe;
  });
}

t_elt3d_complexe& t_skeleton::maillage_SqueletteProfilsInduits() {
  return enCache(f_maillage_SqueletteProfilsInduits, f_maillage_SqueletteProfilsInduits_ok, [&] {
    auto groupe = groupeNomme("MaillageSqueletteProfilsInduits");
    for (int32_t i = 0; i < NbSectionsInduite(); ++i) {
      t_Profil* s = get_sectionInduite(i);
      auto m = filairePolyligne(s->Polygone3d());
      const float Po = s->f_Po;
      const V3 P1 = of(s->Point1()), P2 = of(s->Point2());
      // Besides the section itself, a second line runs from the depth point on the curve to the
      // chord at the same fraction, then along the chord to Point1. With Point1 at x = 0, Point2
      // at x = -4 and Po = 0.4, the foot of that line is at x = -1.6.
      const int32_t a = m->Allouer_Noeud(s->Point_a(Po));
      const int32_t b = m->Allouer_Noeud(single(P1 + double(Po) * (P2 - P1)));
      const int32_t c = m->Allouer_Noeud(s->Point1());
      m->Allouer_maille({a, b, c});
      ajouterLigne(*groupe, std::move(m), "M_Profils_induit_" + std::to_string(i), "M_Profils", f_couleur_Squelette);
    }
    return groupe;
  });
}

// ---- Slices

namespace {

// One end of a slice line put on the mould.
bool placerExtremiteCoupe(t_skeleton& sk, t_surface_trimora& S, const t_vect2& p, const t_polygone_2d* p_contour2d,
                          const t_polygone_3d* p_contour3d, float p_seuil, ptr_triangleSurface& pv_indice,
                          t_vect3& X, ptr_triangleSurface& T) {
  bool out = true, surMoule = false;
  // An end lying on the plan's outline is placed through the matching 3D outline, so that it
  // starts from the sail's real edge instead of a point of the flat plane. This relies on both
  // outlines having the same points in the same order; if the counts differ, the plane route below
  // is taken.
  if (p_contour2d && p_contour3d && p_contour2d->Count() >= 2 && p_contour3d->Count() == p_contour2d->Count()) {
    double dmin = 1e300;
    int32_t seg = -1;
    double f = 0;
    for (int32_t i = 0; i + 1 < p_contour2d->Count(); ++i) {
      const V2 A = of(p_contour2d->get_element(i)), B = of(p_contour2d->get_element(i + 1)), d = B - A;
      const double l2 = norm2(d);
      // The fraction is clamped to the segment, and a segment of zero length counts as its first
      // point. For A = (0, 0), B = (4, 0) and p = (1, 0.001), t is 0.25 and the distance 0.001. On
      // equal distances the earlier segment is kept.
      const double t = l2 > 0 ? std::clamp(dot(of(p) - A, d) / l2, 0.0, 1.0) : 0;
      const double dist = norm(of(p) - (A + t * d));
      if (dist < dmin) {
        dmin = dist;
        seg = i;
        f = t;
      }
    }
    // The fraction found in the plane is reused on the 3D segment, so t = 0.25 gives the point a
    // quarter of the way along it. Once this route is chosen its result is final: a failed
    // projection returns false without trying the plane.
    if (seg >= 0 && dmin <= p_seuil) {
      const V3 A = of(p_contour3d->get_element(seg)), B = of(p_contour3d->get_element(seg + 1));
      const t_vect3 P = single(A + f * (B - A));
      X = sk.Point_Surface(0, P, S.CalculNormaleLocaleApprox(P), out, T, surMoule, true, false, true, pv_indice);
      return !out;
    }
  }
  // An end inside the outline is rebuilt in space from its plane coordinates and projected along
  // the plane's normal, not along a local one.
  const V3 P = of(sk.f_OriginePlanCoupes) + double(p[0]) * of(sk.f_uPlanCoupes) + double(p[1]) * of(sk.f_vPlanCoupes);
  X = sk.Point_Surface(0, single(P), sk.f_NormPlanCoupes, out, T, surMoule, true, false, true, pv_indice);
  return !out;
}

// Point i becomes (its plane coordinates, a - b) with a and b the distances to the plane
// of the points five before and five after.
std::unique_ptr<t_liste_polygone_3d> deriver(const t_liste_polygone_3d& p_source, const t_skeleton& sk) {
  auto res = std::make_unique<t_liste_polygone_3d>();
  const V3 O = of(sk.f_OriginePlanCoupes), U = of(sk.f_uPlanCoupes), V = of(sk.f_vPlanCoupes),
           N = of(sk.f_NormPlanCoupes);
  for (int32_t k = 0; k < p_source.Count(); ++k) {
    const t_polygone_3d& poly = *p_source.get_element(k);
    auto d = std::make_unique<t_polygone_3d>();
    const int32_t n = poly.Count();
    for (int32_t i = 0; i < n; ++i) {
      // A lone point has no neighbours to compare and is copied as it is, without conversion to
      // plane coordinates.
      if (n <= 1) {
        d->ajouter(poly.get_element(i));
        continue;
      }
      const V3 P = of(poly.get_element(i)) - O;
      // Neighbour indices are clamped at the ends and the difference is not divided by the span.
      // On a slice rising 0.01 per point, an inner point gives -0.10, but the first one, compared
      // with itself and the point five after, gives -0.05. A rise along the slice comes out
      // negative.
      const double a = dot(of(poly.get_element(std::max(i - kDecalageDerivee, 0))) - O, N);
      const double b = dot(of(poly.get_element(std::min(i + kDecalageDerivee, n - 1))) - O, N);
      d->ajouter({float(dot(P, U)), float(dot(P, V)), float(a - b)});
    }
    res->ajouter(std::move(d));
  }
  return res;
}

// Each point moved away from its slice's chord.
std::unique_ptr<t_liste_polygone_3d> afficher(const t_liste_polygone_3d& p_source, bool p_derivee, float p_echelle,
                                              double p_longueurRef) {
  auto res = std::make_unique<t_liste_polygone_3d>();
  for (int32_t k = 0; k < p_source.Count(); ++k) {
    const t_polygone_3d& poly = *p_source.get_element(k);
    auto d = std::make_unique<t_polygone_3d>();
    const V3 A = poly.Count() ? of(poly.premier()) : V3{}, B = poly.Count() ? of(poly.dernier()) : V3{};
    for (const t_vect3& Ps : poly.Items()) {
      const V3 P = of(Ps);
      // H is the foot of the perpendicular on the line through the slice's two ends. When the ends
      // coincide there is no such line, and the first point is used instead.
      const V3 H = norm2(B - A) > 0 ? project_on_line(P, A, B - A) : A;
      const V3 Q = p_derivee ? P + (p_longueurRef * p_echelle) * unit(P - H)
                             : P + (kFacteurAffichageCoupes * p_echelle) * (P - H);
      d->ajouter(single(Q));
    }
    res->ajouter(std::move(d));
  }
  return res;
}

std::unique_ptr<t_elt3d_complexe> maillageCoupes(const t_liste_polygone_3d& p_coupes, const t_coulRGB& p_couleur) {
  auto groupe = groupeNomme("MaillageCoupes");
  for (int32_t k = 0; k < p_coupes.Count(); ++k)
    ajouterLigne(*groupe, filairePolyligne(*p_coupes.get_element(k)), "MaillageCoupes_" + std::to_string(k),
                 "MaillageCoupes", p_couleur);
  return groupe;
}

}  // namespace

t_liste_polygone_3d& t_skeleton::Coupes() {
  if (f_coupes_ok && f_Coupes) return *f_Coupes;
  f_Coupes = std::make_unique<t_liste_polygone_3d>();
  // The flag is raised before the early return below, so a skeleton without slice lines or without
  // a surface caches an empty list. New lines have an effect only once this flag is cleared again.
  f_coupes_ok = true;
  // The reference plane: the batten plan's outline when the sail is cut, else the
  // horizontal plane through the corners' centre.
  t_plan_zone* C = f_parent ? f_parent->PlanDeReferenceDecoupe() : nullptr;
  const t_triangle& t = f_triangle;
  const V3 bary = 0.25 * (of(t.amure) + of(t.drisse) + of(t.ecoute) + of(t.corne));
  t_polygone_2d* contour2d = nullptr;
  t_polygone_3d* contour3d = nullptr;
  if (C) {
    // The frame is kept in fields because placerExtremiteCoupe and deriver read it later. It is
    // set even when no slice can be cut, and the two outlines remain the property of the plan.
    f_OriginePlanCoupes = C->Barycentre_coins();
    f_uPlanCoupes = C->PlanRef_U();
    f_vPlanCoupes = C->PlanRef_V();
    f_NormPlanCoupes = C->PlanRef_Normale();
    contour2d = C->polygone_projete();
    contour3d = C->polygone();
  } else {
    // Only x and y of the corners' centre are used; the plane itself stays at height 0. The
    // default corners give the origin (-3.625, 6, 0).
    f_OriginePlanCoupes = {float(bary.x), float(bary.y), 0};
    f_uPlanCoupes = {1, 0, 0};
    f_vPlanCoupes = {0, 1, 0};
    f_NormPlanCoupes = {0, 0, 1};
  }
  t_surface_trimora* S = f_parent ? f_parent->GetSurfaceSuivantType(0) : nullptr;
  if (!f_ptr_listeDroitesSections || !S) return *f_Coupes;
  // The tolerance for lying on the outline is a ten-thousandth of its developed length: 0.0034 for
  // an outline of 34.
  const float seuil = contour2d ? contour2d->longueur_dev() / 10000 : 0;
  // One triangle pointer is handed to every projection in the loop, so each search receives what
  // the previous one left there.
  ptr_triangleSurface indice = nullptr;
  for (const t_liste_vect2* droite : *f_ptr_listeDroitesSections) {
    // Only the first two points of a line are used; a missing line or one with fewer points is
    // passed over.
    if (!droite || droite->Count() < 2) continue;
    t_vect3 A, B;
    ptr_triangleSurface TA = nullptr, TB = nullptr;
    // A line is dropped as soon as one of its ends finds no point on the surface. The slices can
    // then be fewer than the lines, so an index in f_Coupes, or in a mesh name built from it, need
    // not be the index of the line.
    if (!placerExtremiteCoupe(*this, *S, droite->get_element(0), contour2d, contour3d, seuil, indice, A, TA)) continue;
    if (!placerExtremiteCoupe(*this, *S, droite->get_element(1), contour2d, contour3d, seuil, indice, B, TB)) continue;
    f_Coupes->ajouter(S->getSlice(A, B, f_NormPlanCoupes, TA, TB, kSeuilSlice));
  }
  return *f_Coupes;
}

t_liste_polygone_3d& t_skeleton::Coupes_derivee1() {
  // Coupes() runs before the body of deriver, which guarantees that the plane's frame is set by
  // the time it is read there.
  return enCache(f_Coupes_derivee1, f_coupes_derivee1_ok, [&] { return deriver(Coupes(), *this); });
}

t_liste_polygone_3d& t_skeleton::Coupes_derivee2() {
  return enCache(f_Coupes_derivee2, f_coupes_derivee2_ok, [&] { return deriver(Coupes_derivee1(), *this); });
}

t_liste_polygone_3d& t_skeleton::CoupesAffichees() {
  return enCache(f_CoupesAffichees, f_coupesAffichees_ok, [&] {
    // At scale 0, the field's initial value, the offset would be nil, so the slices are copied
    // without being recomputed.
    return f_ScaleCoupes == 0 ? copieListeCoupes(Coupes()) : afficher(Coupes(), false, f_ScaleCoupes, 0);
  });
}

namespace {

// This is the straight distance between the two corners, not the length of the curved luff.
double longueurGuindantSquelette(const t_triangle& t) { return norm(of(t.amure) - of(t.drisse)); }

}  // namespace

t_liste_polygone_3d& t_skeleton::CoupesAffichees_derivee1() {
  return enCache(f_CoupesAffichees_derivee1, f_CoupesAffichees_derivee1_ok, [&] {
    return f_ScaleCoupes == 1 ? copieListeCoupes(Coupes_derivee1())
                              : afficher(Coupes_derivee1(), true, f_ScaleCoupes, longueurGuindantSquelette(f_triangle));
  });
}

t_liste_polygone_3d& t_skeleton::CoupesAffichees_derivee2() {
  return enCache(f_CoupesAffichees_derivee2, f_CoupesAffichees_derivee2_ok, [&] {
    return f_ScaleCoupes == 1 ? copieListeCoupes(Coupes_derivee2())
                              : afficher(Coupes_derivee2(), true, f_ScaleCoupes, longueurGuindantSquelette(f_triangle));
  });
}

t_elt3d_complexe& t_skeleton::Maillage_Coupes() {
  return enCache(f_maillage_Coupes, f_maillage_Coupes_ok, [&] {
    // The mesh is drawn from the displayed slices, so a change of scale must clear both their flag
    // and this one to become visible.
    return maillageCoupes(CoupesAffichees(), f_couleur_Squelette);
  });
}

t_elt3d_complexe& t_skeleton::Maillage_Coupes_derivee1() {
  return enCache(f_maillage_Coupes_derivee1, f_maillage_Coupes_derivee1_ok, [&] {
    return maillageCoupes(CoupesAffichees_derivee1(), f_couleur_Squelette);
  });
}

t_elt3d_complexe& t_skeleton::Maillage_Coupes_derivee2() {
  return enCache(f_maillage_Coupes_derivee2, f_maillage_Coupes_derivee2_ok, [&] {
    return maillageCoupes(CoupesAffichees_derivee2(), f_couleur_Squelette);
  });
}
