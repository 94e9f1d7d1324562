// The sail's four edges after broadseaming: a narrow strip along each edge, bounded by a
// strip seam laid across the sail's cross seams, is developed flat; its free side is laid
// along an axis and measured against its chord.

#include <array>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "config/hote_logiciel.h"
#include "foundation/Unit_Logger.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/plans_a_plat.h"
#include "sail/flat/developpement_aides.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

namespace {

constexpr int32_t kNbCouturesTravers = 7;    // cross seams measured between foot and head
constexpr int32_t kNbSubdivisionsBande = 50;  // rows of a strip's mesh, less one
constexpr int32_t kPasLargeurBordure = 10;   // steps of the walk along the foot
// Consecutive points of a developed edge closer than 1e-4 are one point.
constexpr float kDistanceCarreeDoublonsApres = 1e-8f;
constexpr const char* kMessageHorsSurface = "Error: point outside of the surface";


double distanceApres(const t_vect3& a, const t_vect3& b) {
  const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1], dz = double(b[2]) - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double longueurApres(const t_polygone_3d& p) {
  double l = 0;
  for (int32_t i = 1; i < p.Count(); ++i) l += distanceApres(p.get_element(i - 1), p.get_element(i));
  return l;
}

// The point at developed distance p_w from the start (or from the end) of the polyline;
// its far end when it is shorter.
t_vect3 pointADistanceApres(const t_polygone_3d& p, double p_w, bool p_depuisFin) {
  const int32_t n = p.Count();
  if (n == 0) return {0, 0, 0};
  const auto point = [&](int32_t k) { return p.get_element(p_depuisFin ? n - 1 - k : k); };
  double parcouru = 0;
  for (int32_t k = 1; k < n; ++k) {
    const t_vect3 a = point(k - 1), b = point(k);
    const double l = distanceApres(a, b);
    if (l > 0 && parcouru + l >= p_w) {
      const double r = (p_w - parcouru) / l;
      return {float(a[0] + r * (b[0] - a[0])), float(a[1] + r * (b[1] - a[1])), float(a[2] + r * (b[2] - a[2]))};
    }
    parcouru += l;
  }
  return point(n - 1);
}

// The length of the foot walked in 10 equal steps of t from t0 to t1.
double largeurSurBordure(t_Contour& c, float t0, float t1) {
  double l = 0;
  t_vect3 precedent = c.Pt_Bordure_a(t0);
  for (int32_t k = 1; k <= kPasLargeurBordure; ++k) {
    const t_vect3 p = c.Pt_Bordure_a(t0 + (t1 - t0) * float(k) / kPasLargeurBordure);
    l += distanceApres(precedent, p);
    precedent = p;
  }
  return l;
}

// The two distinct extreme crossings of the line through a towards b with the outline.
bool croisementsApres(t_polygone_2d& p_contour, const t_vect2& a, const t_vect2& b, t_res_idpoly& pv_res) {
  IntersectionDroitePolyOrientee(p_contour, a, {b[0] - a[0], b[1] - a[1]}, pv_res);
  return pv_res.inter_Ok && pv_res.point[0] != pv_res.point[1];
}

// The lines the strip seams follow, in 3D until they are projected.
struct LignesApres {
  t_polygone_3d guindant, milieu, chute;
};

// Step of every cross seam (and of the head): the points it gives to the luff, middle
// and leech lines.
void ajouterTraversApres(const t_polygone_3d& S, bool p_symetrique, double wGu, double wCh, float p_cap,
                         LignesApres& pv_lignes) {
  const double L = longueurApres(S);
  const auto capee = [&](double w) { return p_cap > 0 && double(p_cap) * L < w ? double(p_cap) * L : w; };
  if (p_symetrique) {
    pv_lignes.guindant.ajouter(pointADistanceApres(S, L / 2 + wGu, false));
    pv_lignes.milieu.ajouter(pointADistanceApres(S, L / 2, false));
  } else {
    pv_lignes.guindant.ajouter(pointADistanceApres(S, capee(wGu), false));
  }
  pv_lignes.chute.ajouter(pointADistanceApres(S, capee(wCh), true));
}

// A strip seam following the projected line, added to the zone; nil when the line through
// its ends does not cross the outline twice.
t_couture* couturePourBandeApres(t_arbre_zones& Z, t_polygone_2d& PC, const t_polygone_2d& p_ligne, bool p_geodesique) {
  const int32_t n = p_ligne.Count();
  if (n < 2) return nullptr;
  t_res_idpoly res;
  if (!croisementsApres(PC, p_ligne.get_element(0), p_ligne.get_element(n - 1), res)) return nullptr;
  std::unique_ptr<t_couture> c;
  if (p_geodesique) {
    c = std::make_unique<t_couture_Geo>(&Z, res, 0.0f, DispoContraintesParDefaut(), false, Z.CouturesHautePrecision(),
                                        false, 0);
  } else {
    c = std::make_unique<t_couture>(&Z, res, 0.0f, int32_t(spolaire), DispoContraintesParDefaut(), false, false,
                                    false, 0);
    for (int32_t b = 1; b <= n - 2; ++b) c->f_courbe->diviser(float(b) / float(n));
    for (int32_t i = 1; i <= n - 2; ++i) c->f_courbe->set_point_controle(i * 10, p_ligne.get_element(i));
    c->invaliderCouture();
  }
  t_couture* vue = c.get();
  Z.ajouter_couture(std::move(c));
  return vue;
}

// The seam's plane curve at u, mapped to the sail; a point off the surface is said once.
t_vect3 pointCourbeSurVoileApres(t_arbre_zones& Z, t_couture& c, float u) {
  const t_vect3 p = c.f_courbe->Point_a(u);
  bool dehors = false, surMoule = false;
  const t_vect3 P = Z.Point_PlanRef_To_Surface(t_vect2{p[0], p[1]}, dehors, surMoule, true, false, false, false);
  if (dehors) HoteLogiciel().Informer(kMessageHorsSurface);
  return P;
}

// The strip between its two lines developed flat: the free side of the flat panel, or
// nil when the development does not give exactly one panel.
std::unique_ptr<t_polygone_2d> developperBandeApres(const t_polygone_3d& p_ligne1, const t_polygone_3d& p_ligne2) {
  auto bord = std::make_unique<t_polygone_2d>();
  try {
    DevelopperBandeEntrePolylignes(p_ligne2, p_ligne1, *bord, /*inverserY=*/false);
  } catch (const std::exception& e) {
    LogToAttachedAppenders(ERROR_LEVEL, "ConstruirePlanPinceApresBroadseaming",
                           std::string("strip development failed: ") + e.what());
    return nullptr;
  }
  if (bord->Count() == 0) return nullptr;
  return bord;
}

void retirerDoublonsApres(t_polygone_2d& p) {
  for (int32_t i = 1; i < p.Count();) {
    const t_vect2 a = p.get_element(i - 1), b = p.get_element(i);
    const float dx = b[0] - a[0], dy = b[1] - a[1];
    if (dx * dx + dy * dy < kDistanceCarreeDoublonsApres)
      p.supprimer_element(i);
    else
      ++i;
  }
}

void translaterApres(t_polygone_2d& p, const t_vect2& v) {
  for (int32_t i = 0; i < p.Count(); ++i) {
    const t_vect2 a = p.get_element(i);
    p.set_element(i, {a[0] - v[0], a[1] - v[1]});
  }
}

void symetrieApres(t_polygone_2d& p, bool p_x) {
  for (int32_t i = 0; i < p.Count(); ++i) {
    t_vect2 a = p.get_element(i);
    if (p_x)
      a[0] = -a[0];
    else
      a[1] = -a[1];
    p.set_element(i, a);
  }
}

// Luff and leech: first point at the origin, last on +y. Foot and head: last point at the
// origin, first on +x.
void poserBordApres(t_polygone_2d& p, bool p_lateral) {
  retirerDoublonsApres(p);
  if (p.Count() == 0) return;
  const t_vect2 origine{0, 0};
  if (p_lateral) {
    translaterApres(p, p.get_element(0));
    p.Rotation3pts(origine, p.get_element(p.Count() - 1), {0, 1});
  } else {
    translaterApres(p, p.get_element(p.Count() - 1));
    p.Rotation3pts(origine, p.get_element(0), {1, 0});
  }
}

// The offsets of the edge from its chord at p_nb - 1 regular stations.
void mesurerCreuxApres(const t_polygone_2d* p_bord, t_liste_polygone_2d* p_liste, int32_t p_nb, const t_vect2& p_dir) {
  if (!p_bord || !p_liste || p_bord->Count() == 0) return;
  const t_vect2 A = p_bord->get_element(0), B = p_bord->get_element(p_bord->Count() - 1);
  for (int32_t k = 1; k <= p_nb - 1; ++k) {
    const float r = float(k) / float(p_nb);
    const t_vect2 X{A[0] + r * (B[0] - A[0]), A[1] + r * (B[1] - A[1])};
    t_liste_vect2 points;
    t_liste_indice indices;
    IntersectionDroitePolyTous(*p_bord, X, p_dir, points, indices);
    if (points.Count() != 1) continue;
    auto creux = std::make_unique<t_polygone_2d>();
    creux->Ajouter(X);
    creux->Ajouter(points.get_element(0));
    p_liste->Ajouter(std::move(creux));
  }
}

// Every output freed and every given list emptied: the start of a build, and its end when
// it fails.
void viderSortiesApres(std::unique_ptr<t_plan_de_coupe>& p_plan,
                       std::initializer_list<std::unique_ptr<t_polygone_2d>*> p_bords,
                       std::initializer_list<t_liste_polygone_2d*> p_listesCreux) {
  p_plan.reset();
  for (std::unique_ptr<t_polygone_2d>* b : p_bords) b->reset();
  for (t_liste_polygone_2d* l : p_listesCreux)
    if (l) l->vider();
}

}  // namespace

void ConstruirePlanPinceApresBroadseaming(t_VoileSk* p_voile, std::unique_ptr<t_plan_de_coupe>& p_plan,
                                          std::unique_ptr<t_polygone_2d>& p_chute,
                                          std::unique_ptr<t_polygone_2d>& p_guindant,
                                          std::unique_ptr<t_polygone_2d>& p_bordure,
                                          std::unique_ptr<t_polygone_2d>& p_corne, t_liste_polygone_2d* p_listeCreuxChute,
                                          t_liste_polygone_2d* p_listeCreuxGuindant,
                                          t_liste_polygone_2d* p_listeCreuxBordure,
                                          t_liste_polygone_2d* p_listeCreuxCorne, int32_t p_edgesDivisionCount,
                                          float p_scaleGu, float p_scaleCh, float p_scaleBo, float p_scaleTe,
                                          bool p_modePliBandeParallele, float p_limiteLargeurPanneauRatioCorde) {
  viderSortiesApres(p_plan, {&p_chute, &p_guindant, &p_bordure, &p_corne},
                    {p_listeCreuxChute, p_listeCreuxGuindant, p_listeCreuxBordure, p_listeCreuxCorne});
  t_skeleton* sk = p_voile ? p_voile->skeleton() : nullptr;
  if (!sk || !p_voile->surfaceMoule()) return;

  try {
    // The working plan and its root zone.
    auto plan = std::make_unique<t_plan_de_coupe>(p_voile, 1);
    t_arbre_zones& Z = *plan->arbre_zones();
    t_contour_zone* contour = Z.contour();
    t_polygone_2d* PC = contour ? contour->polygone_projete() : nullptr;
    if (!PC || PC->Count() < 3) {
      p_plan = std::move(plan);
      return;
    }
    t_Contour& C = sk->contour();
    const bool symetrique = sk->Symetrique();

    // Strip widths measured along the foot, and the lines' first points.
    LignesApres lignes;
    double wGu = 0;
    if (symetrique) {
      wGu = largeurSurBordure(C, 0.5f, 0.5f + p_scaleGu);
      lignes.milieu.ajouter(C.Pt_Bordure_a(0.5f));
      lignes.guindant.ajouter(C.Pt_Bordure_a(0.5f + p_scaleGu));
    } else {
      wGu = largeurSurBordure(C, 0, p_scaleGu);
      lignes.guindant.ajouter(C.Pt_Bordure_a(p_scaleGu));
    }
    const double wCh = largeurSurBordure(C, 1, 1 - p_scaleCh);
    lignes.chute.ajouter(C.Pt_Bordure_a(1 - p_scaleCh));

    // Cross seams, each laid, measured and removed.
    for (int32_t j = 1; j <= kNbCouturesTravers; ++j) {
      const float h = float(j) / float(kNbCouturesTravers + 1);
      const t_vect2 a = contour->Projeter_Point3d_Sur_PlanRef(C.Pt_Guindant_a(h));
      const t_vect2 b = contour->Projeter_Point3d_Sur_PlanRef(C.Pt_Chute_a(h));
      t_res_idpoly res;
      if (!croisementsApres(*PC, a, b, res)) continue;
      auto couture = std::make_unique<t_couture>(&Z, res, 0.0f, int32_t(spolaire), DispoContraintesParDefaut(), false,
                                                 false, false, 0);
      t_couture* S = couture.get();
      Z.ajouter_couture(std::move(couture));
      const t_polygone_3d poly3d = S->polygone3d();
      ajouterTraversApres(poly3d, symetrique, wGu, wCh, p_limiteLargeurPanneauRatioCorde, lignes);
      Z.retirer_couture(S, /*p_DestroyCouture=*/true);
    }
    // The head as the last cross seam.
    ajouterTraversApres(C.Polygone_corne(), symetrique, wGu, wCh, p_limiteLargeurPanneauRatioCorde, lignes);

    // The five lines projected and their strip seams laid.
    t_polygone_3d ligneBordure, ligneCorne;
    ligneBordure.ajouter(C.Pt_Guindant_a(p_scaleBo));
    ligneBordure.ajouter(C.Pt_Chute_a(p_scaleBo));
    ligneCorne.ajouter(C.Pt_Guindant_a(1 - p_scaleTe));
    ligneCorne.ajouter(C.Pt_Chute_a(1 - p_scaleTe));
    const auto projeter = [&](const t_polygone_3d& p) {
      t_polygone_2d r;
      for (int32_t i = 0; i < p.Count(); ++i) r.Ajouter(contour->Projeter_Point3d_Sur_PlanRef(p.get_element(i)));
      return r;
    };
    t_couture* cGuindant = couturePourBandeApres(Z, *PC, projeter(lignes.guindant), !p_modePliBandeParallele);
    t_couture* cMilieu = symetrique ? couturePourBandeApres(Z, *PC, projeter(lignes.milieu), false) : nullptr;
    t_couture* cChute = couturePourBandeApres(Z, *PC, projeter(lignes.chute), !p_modePliBandeParallele);
    t_couture* cBordure = couturePourBandeApres(Z, *PC, projeter(ligneBordure), true);
    t_couture* cCorne = couturePourBandeApres(Z, *PC, projeter(ligneCorne), true);

    // Each strip developed; its free side is the edge.
    const auto bande = [&](int32_t p_bord) -> std::unique_ptr<t_polygone_2d> {
      t_couture* c1 = p_bord == 0 ? cGuindant : p_bord == 1 ? cChute : p_bord == 2 ? cBordure : cCorne;
      t_couture* c2 = p_bord == 0 && symetrique ? cMilieu : nullptr;
      if (!c1 || (p_bord == 0 && symetrique && !c2)) return nullptr;
      const t_polygone_3d* poly1 = p_bord >= 2 ? &c1->polygone3d() : nullptr;
      // A seam that could not be laid on the surface bounds no strip.
      if (poly1 && poly1->Count() < 2) return nullptr;
      const float L1 = poly1 ? poly1->longueur_dev() : 0;
      t_polygone_3d ligne1, ligne2;
      for (int32_t i = 0; i <= kNbSubdivisionsBande; ++i) {
        const float u = float(i) / float(kNbSubdivisionsBande);
        ligne1.ajouter(poly1 ? poly1->PointaRel(u, L1, false) : pointCourbeSurVoileApres(Z, *c1, u));
        switch (p_bord) {
          case 0: ligne2.ajouter(c2 ? pointCourbeSurVoileApres(Z, *c2, u) : C.Pt_Guindant_a(u)); break;
          case 1: ligne2.ajouter(C.Pt_Chute_a(u)); break;
          case 2: ligne2.ajouter(C.Pt_Bordure_a(u)); break;
          default: ligne2.ajouter(C.Pt_Corne_a(u)); break;
        }
      }
      return developperBandeApres(ligne1, ligne2);
    };
    std::unique_ptr<t_polygone_2d> guindant = bande(0), chute = bande(1), bordure = bande(2), corne = bande(3);

    // Each edge laid along its axis.
    if (chute) poserBordApres(*chute, true);
    if (guindant) {
      poserBordApres(*guindant, true);
      symetrieApres(*guindant, /*p_x=*/true);
    }
    if (bordure) {
      poserBordApres(*bordure, false);
      if (bordure->Count() > 0) translaterApres(*bordure, bordure->get_element(0));
    }
    if (corne) {
      poserBordApres(*corne, false);
      symetrieApres(*corne, /*p_x=*/false);
      if (corne->Count() > 0) translaterApres(*corne, corne->get_element(0));
    }

    // Hollows at regular stations.
    mesurerCreuxApres(chute.get(), p_listeCreuxChute, p_edgesDivisionCount, {1, 0});
    mesurerCreuxApres(guindant.get(), p_listeCreuxGuindant, p_edgesDivisionCount, {1, 0});
    mesurerCreuxApres(bordure.get(), p_listeCreuxBordure, p_edgesDivisionCount, {0, 1});
    mesurerCreuxApres(corne.get(), p_listeCreuxCorne, p_edgesDivisionCount, {0, 1});

    // The plan keeps the strip seams.
    p_chute = std::move(chute);
    p_guindant = std::move(guindant);
    p_bordure = std::move(bordure);
    p_corne = std::move(corne);
    p_plan = std::move(plan);
  } catch (const std::exception& e) {
    // Every edge is then "not available".
    LogToAttachedAppenders(ERROR_LEVEL, "ConstruirePlanPinceApresBroadseaming", e.what());
    viderSortiesApres(p_plan, {&p_chute, &p_guindant, &p_bordure, &p_corne},
                      {p_listeCreuxChute, p_listeCreuxGuindant, p_listeCreuxBordure, p_listeCreuxCorne});
  }
}
