// The sail's edges in their mould, modified, final and geodesic forms, the mould slices at
// section heights, and the corners, battens, reefs and slides met along an edge.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/voile_bords_communs.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

using namespace dbl;

// ---- Shared with the measurements

namespace voile_bords {

// Computes the sail's edges, the slices of its mould and the points met along an edge. The mould
// form of an edge comes from the skeleton's contour, the modified form is a chain of geodesics
// through the batten and slide positions, and the final form is cut from the root outline of a
// reference plan. That plan is the caller's, or a temporary one made when its tree is first asked
// for and shared by the steps of one call. The slices need a skeleton and a mould surface; the
// edge points need the battens plan and its outline.
PlanReference::PlanReference(t_VoileSk& p_voile, t_plan_de_coupe* p_plan, int32_t p_type)
    : f_voile(p_voile), f_plan(p_plan), f_type(p_type) {}

PlanReference::~PlanReference() {
  // Only a plan made here is freed and counted down; a plan given by the caller is left alone.
  if (f_temporaire) {
    f_temporaire.reset();
    --t_VoileSk::s_plansTemporairesVivants;
  }
}

t_plan_de_coupe& PlanReference::plan() {
  // The temporary plan is stored in f_plan, so later calls return the same one. The counter goes
  // up only after the construction succeeded: if it throws, f_temporaire stays empty and the
  // destructor does not count down.
  if (!f_plan) {
    f_temporaire = std::make_unique<t_plan_de_coupe>(&f_voile, f_type);
    ++t_VoileSk::s_plansTemporairesVivants;
    f_plan = f_temporaire.get();
  }
  return *f_plan;
}

t_arbre_zones* PlanReference::arbre() { return plan().arbre_zones(); }

std::unique_ptr<t_polygone_3d> GeodesiqueMoule(t_VoileSk& p_voile, t_arbre_zones* p_arbre, const t_vect3& p_dep,
                                               const t_vect3& p_arr, float p_precision) {
  // The test hook answers before the mould and tree checks, so it works on a sail without either.
  // An empty result becomes null here too.
  if (s_geodesiqueMouleDeTest) {
    auto g = s_geodesiqueMouleDeTest(p_dep, p_arr);
    return g && g->Count() > 0 ? std::move(g) : nullptr;
  }
  t_surface_trimora* moule = p_voile.surfaceMoule();
  if (!moule || !p_arbre || !p_arbre->contour()) return nullptr;
  // The triangles, the method number and the debug text are outputs of the geodesic that nobody
  // here reads.
  std::vector<ptr_triangleSurface> triangles;
  int32_t methode = 0;
  std::string debug;
  auto g = moule->geodesic_M1(p_dep, p_arr, *p_arbre, triangles, p_precision, kNbIterationsGeodesique, methode, debug,
                              /*p_useLocalNormalVect=*/true, 0, /*p_AllowSliceLimitsOutOfMould=*/false,
                              /*p_ForceHautePrecisionAuxExtremites=*/false, /*p_ForceMoyenne=*/false);
  // An empty polygon is turned into null, so callers have a single failure test.
  if (g && g->Count() == 0) g.reset();
  return g;
}

}  // namespace voile_bords

using voile_bords::GeodesiqueMoule;
using voile_bords::PlanReference;

namespace {

enum class bords_Bord { Bordure, Chute };

// Where the battens and slides of the battens plan end on the foot or the leech, sorted.
std::vector<float> bords_PositionsSurBord(t_VoileSk& p_voile, bords_Bord p_bord) {
  std::vector<float> positions;
  t_plan_de_coupe* lattes = p_voile.PlanDeLattes();
  t_arbre_zones* arbre = lattes ? lattes->arbre_zones() : nullptr;
  if (!arbre) return positions;
  const bool bordure = p_bord == bords_Bord::Bordure;
  const int32_t nbCoutures = arbre->NbCoutures();
  // The seam indices come from the batten and slide lists, so they are checked against the tree
  // before use.
  auto indiceValide = [&](int32_t i) { return i >= 0 && i < nbCoutures; };

  if (t_liste_infosLatte* infos = zone_coutures::ListeInfosLatte(*arbre)) {
    for (int32_t k = 0; k < infos->Count(); ++k) {
      const t_infoLatte info = infos->get_InfoLatte(k);
      const float deb = bordure ? info.PosBordureDeb : info.PosChuteDeb;
      const float fin = bordure ? info.PosBordureFin : info.PosChuteFin;
      // A negative position means there is no contact with this edge at that end. With a start of
      // -1 and an end of 0.4 the batten is still looked at; with both negative it is skipped.
      if ((deb < 0 && fin < 0) || !indiceValide(info.indiceElem)) continue;
      const t_couture* c = arbre->get_couture(info.indiceElem);
      // Battens flagged as leaving the outline alone give no position, so they do not bend the
      // modified edge.
      if (!c || c->f_LatteSansModifContour) continue;
      if (deb >= 0) positions.push_back(deb);
      // The far end counts for full battens only. With a start of 0.2 and an end of 0.7, a
      // H_FullBatten adds both values, another type adds 0.2 alone.
      if (fin >= 0 && c->TypeCouture() == H_FullBatten) positions.push_back(fin);
    }
  }
  if (t_liste_infosLatte* infos = zone_coutures::ListeInfosSlides(*arbre)) {
    // Slides add their start position only, with no test of type or flag.
    for (int32_t k = 0; k < infos->Count(); ++k) {
      const t_infoLatte info = infos->get_InfoLatte(k);
      const float deb = bordure ? info.PosBordureDeb : info.PosChuteDeb;
      if (deb >= 0 && indiceValide(info.indiceElem)) positions.push_back(deb);
    }
  }
  // The chain of geodesics runs from one end of the edge to the other, so the positions must rise.
  // Battens at 0.7 and 0.2 followed by a slide at 0.5 would otherwise make it double back.
  std::sort(positions.begin(), positions.end());
  return positions;
}

// The edge pulled straight along the surface between the positions: a chain of geodesics
// from the edge's start to its end through the points at the positions.
void bords_ConstruireBordModifie(t_VoileSk& p_voile, t_arbre_zones* p_arbre, const t_polygone_3d& p_bordMoule,
                                 const t_vect3& p_debut, const t_vect3& p_fin, const std::vector<float>& p_positions,
                                 t_polygone_3d& pv_modifie) {
  pv_modifie.vider();
  // The stages are the edge's start, one mould point per position, then the edge's end. There are
  // thus at least two, and one more stage than geodesics.
  std::vector<t_vect3> etapes{p_debut};
  const int32_t dernier = p_bordMoule.Count() - 1;
  for (float pos : p_positions) {
    int32_t indiceAv = 0;
    etapes.push_back(p_bordMoule.TrouvePointAPos(pos, 0, dernier, indiceAv, /*p_peutDepasserLesLimites=*/false));
  }
  etapes.push_back(p_fin);
  for (size_t i = 0; i + 1 < etapes.size(); ++i) {
    auto g = GeodesiqueMoule(p_voile, p_arbre, etapes[i], etapes[i + 1], voile_bords::kPrecisionGeodesique);
    // A geodesic that fails adds no points; the chain goes on with the next stage.
    if (!g) continue;
    const bool derniere = i + 2 == etapes.size();
    // Each geodesic but the last leaves out its final point, because the next one starts there.
    // Three geodesics of 5, 4 and 6 points give 4 + 3 + 6 = 13 points.
    const int32_t n = derniere ? g->Count() : g->Count() - 1;
    for (int32_t k = 0; k < n; ++k) pv_modifie.ajouter(g->get_element(k));
  }
}

int32_t bords_PlusProche(const t_polygone_3d& p_poly, const t_vect3& p_point) {
  return p_poly.trouveIndicePointPlusProche(p_point, 0);
}

// Points s to e of p_poly (upward, or downward when p_croissant is false); empty when s
// lies beyond e in the walk's direction.
void bords_CopierEntre(const t_polygone_3d& p_poly, int32_t s, int32_t e, bool p_croissant, t_polygone_3d& pv_dest) {
  pv_dest.vider();
  // A negative index yields an empty result instead of a read outside the polygon.
  if (s < 0 || e < 0) return;
  // Both ends are included. Upward, 3 to 6 copies points 3, 4, 5 and 6; downward, 9 to 7 copies 9,
  // 8 and 7; upward from 6 to 3 copies nothing.
  if (p_croissant)
    for (int32_t i = s; i <= e; ++i) pv_dest.ajouter(p_poly.get_element(i));
  else
    for (int32_t i = s; i >= e; --i) pv_dest.ajouter(p_poly.get_element(i));
}

// The root outline of the reference plan (tack, clew, aft head point, forward head
// point, tack); nil when it has none.
const t_polygone_3d* bords_ContourRacine(PlanReference& p_ref) {
  // Asking for the tree creates the temporary plan when the caller gave none. The outline returned
  // is read from that plan, so p_ref must outlive its use.
  t_arbre_zones* arbre = p_ref.arbre();
  t_contour_zone* contour = arbre ? arbre->contour() : nullptr;
  const t_polygone_3d* P = contour ? contour->polygone() : nullptr;
  return P && P->Count() > 0 ? P : nullptr;
}

enum class bords_Final { Bordure, Chute, Guindant, Corne };

// Cuts the final edge out of the closed root outline, between the outline points nearest to two
// corners of the skeleton's triangle. The result is empty when there is no outline or no skeleton.
void bords_RemplirBordFinal(t_VoileSk& p_voile, PlanReference& p_ref, bords_Final p_bord, t_polygone_3d& pv_final) {
  pv_final.vider();
  const t_polygone_3d* P = bords_ContourRacine(p_ref);
  if (!P || !p_voile.skeleton()) return;
  const t_triangle T = p_voile.skeleton()->GetTriangle();
  const int32_t dernier = P->Count() - 1;
  // The tack is both the first and the last point of the outline, and the nearest-point search may
  // answer either one. These two helpers pick the end that suits the direction of the walk. With a
  // last index of 40, a foot whose tack is found at 40 starts at 0 instead, and a luff whose tack
  // is found at 0 starts at 40.
  auto zeroDevientDernier = [&](int32_t i) { return i == 0 ? dernier : i; };
  auto dernierDevientZero = [&](int32_t i) { return i == dernier ? 0 : i; };
  switch (p_bord) {
    case bords_Final::Bordure:
      bords_CopierEntre(*P, dernierDevientZero(bords_PlusProche(*P, T.amure)),
                        zeroDevientDernier(bords_PlusProche(*P, T.ecoute)), true, pv_final);
      break;
    case bords_Final::Chute:
      bords_CopierEntre(*P, dernierDevientZero(bords_PlusProche(*P, T.ecoute)), bords_PlusProche(*P, T.corne), true,
                        pv_final);
      break;
    // The luff is walked downward through the indices, so that it runs from the tack up to the
    // head although the outline runs the other way. With the tack at 40 and the forward head point
    // at 25, points 40 to 25 are copied.
    case bords_Final::Guindant:
      bords_CopierEntre(*P, zeroDevientDernier(bords_PlusProche(*P, T.amure)),
                        dernierDevientZero(bords_PlusProche(*P, T.drisse)), false, pv_final);
      break;
    // The head is also walked backward, from the forward head point to the aft one.
    case bords_Final::Corne:
      bords_CopierEntre(*P, zeroDevientDernier(bords_PlusProche(*P, T.drisse)),
                        dernierDevientZero(bords_PlusProche(*P, T.corne)), false, pv_final);
      break;
  }
}

// The foot and the leech share their modified and final forms.
void bords_RemplirBordModifiable(t_VoileSk& p_voile, bords_Bord p_bord, t_polygone_3d* p_initial,
                                 t_polygone_3d* p_modifie, t_polygone_3d* p_final, PlanReference& p_ref) {
  // A skeleton is required here; both callers return earlier when there is none.
  t_Contour& C = p_voile.skeleton()->contour();
  const bool bordure = p_bord == bords_Bord::Bordure;
  t_polygone_3d& moule = bordure ? C.Polygone_bordure() : C.Polygone_chute();
  if (p_initial) p_initial->transfererFrom(moule);
  // Asking for the mould's edge alone stops here, before the battens are searched and before any
  // temporary plan is made.
  if (!p_modifie && !p_final) return;
  const std::vector<float> positions = bords_PositionsSurBord(p_voile, p_bord);
  // With no batten or slide on the edge, nothing pulls it away from the mould: the modified and
  // final forms are both taken from the mould's edge, and the root outline is not consulted.
  if (positions.empty()) {
    if (p_modifie) p_modifie->transfererFrom(moule);
    if (p_final) p_final->transfererFrom(moule);
    return;
  }
  if (p_modifie) {
    // Parameters 0 and 1 give the two ends of the edge, which become the first and last stages of
    // the chain.
    const t_vect3 debut = bordure ? C.Pt_Bordure_a(0) : C.Pt_Chute_a(0);
    const t_vect3 fin = bordure ? C.Pt_Bordure_a(1) : C.Pt_Chute_a(1);
    bords_ConstruireBordModifie(p_voile, p_ref.arbre(), moule, debut, fin, positions, *p_modifie);
  }
  if (p_final)
    bords_RemplirBordFinal(p_voile, p_ref, bordure ? bords_Final::Bordure : bords_Final::Chute, *p_final);
}

// Every output polygon is optional, so null entries are passed over.
void bords_ViderSiDonne(std::initializer_list<t_polygone_3d*> p_polys) {
  for (t_polygone_3d* p : p_polys)
    if (p) p->vider();
}

// The luff and the head have no modified form: the mould's edge and the final one.
void bords_RemplirBordSansModifie(t_VoileSk& p_voile, bords_Final p_bord, t_polygone_3d* p_moule,
                                  t_polygone_3d* p_final, t_plan_de_coupe* p_planDeCoupeTempRef,
                                  int32_t p_typePlanParDefaut) {
  t_skeleton* sk = p_voile.skeleton();
  // The outputs are emptied rather than left alone, so a caller that reuses its polygons does not
  // read the points of an earlier call.
  if (!sk) {
    bords_ViderSiDonne({p_moule, p_final});
    return;
  }
  if (p_moule)
    p_moule->transfererFrom(p_bord == bords_Final::Guindant ? sk->contour().Polygone_guindant()
                                                            : sk->contour().Polygone_corne());
  // The reference plan is needed for the final form only.
  if (!p_final) return;
  PlanReference ref(p_voile, p_planDeCoupeTempRef, p_typePlanParDefaut);
  bords_RemplirBordFinal(p_voile, ref, p_bord, *p_final);
}

}  // namespace

// Fills the requested forms of the foot. One plan reference serves both the modified edge and the
// geodesic, so at most one temporary plan is made per call, and it is freed on return.
void t_VoileSk::FillPolysBordure(t_polygone_3d* p_bordureInitiale, t_polygone_3d* p_bordureModifie,
                                 t_polygone_3d* p_bordureFinale, t_polygone_3d* p_bordureGeo,
                                 t_plan_de_coupe* p_planDeCoupeTempRef, int32_t p_typePlanParDefaut) {
  if (!f_skeleton) {
    bords_ViderSiDonne({p_bordureInitiale, p_bordureModifie, p_bordureFinale, p_bordureGeo});
    return;
  }
  PlanReference ref(*this, p_planDeCoupeTempRef, p_typePlanParDefaut);
  bords_RemplirBordModifiable(*this, bords_Bord::Bordure, p_bordureInitiale, p_bordureModifie, p_bordureFinale, ref);
  if (p_bordureGeo) {
    // Emptied first, so that a failed geodesic leaves no points. This form goes straight from tack
    // to clew on the mould and ignores battens and slides.
    p_bordureGeo->vider();
    const t_triangle T = f_skeleton->GetTriangle();
    if (auto g = GeodesiqueMoule(*this, ref.arbre(), T.amure, T.ecoute, voile_bords::kPrecisionGeodesique))
      p_bordureGeo->transfererFrom(*g);
  }
}

// Follows the same path as the foot, without a geodesic form. The temporary plan, if one is made,
// lives until the return.
void t_VoileSk::FillPolysChute(t_polygone_3d* p_chuteInitiale, t_polygone_3d* p_chuteModifie,
                               t_polygone_3d* p_chuteFinale, t_plan_de_coupe* p_planDeCoupeTempRef,
                               int32_t p_typePlanParDefaut) {
  if (!f_skeleton) {
    bords_ViderSiDonne({p_chuteInitiale, p_chuteModifie, p_chuteFinale});
    return;
  }
  PlanReference ref(*this, p_planDeCoupeTempRef, p_typePlanParDefaut);
  bords_RemplirBordModifiable(*this, bords_Bord::Chute, p_chuteInitiale, p_chuteModifie, p_chuteFinale, ref);
}

void t_VoileSk::FillPolysGuindant(t_polygone_3d* p_guindantMoule, t_polygone_3d* p_guindantFinal,
                                  t_plan_de_coupe* p_planDeCoupeTempRef, int32_t p_typePlanParDefaut) {
  bords_RemplirBordSansModifie(*this, bords_Final::Guindant, p_guindantMoule, p_guindantFinal, p_planDeCoupeTempRef,
                               p_typePlanParDefaut);
}

void t_VoileSk::FillPolysCorne(t_polygone_3d* p_corneMoule, t_polygone_3d* p_corneFinale,
                               t_plan_de_coupe* p_planDeCoupeTempRef, int32_t p_typePlanParDefaut) {
  bords_RemplirBordSansModifie(*this, bords_Final::Corne, p_corneMoule, p_corneFinale, p_planDeCoupeTempRef,
                               p_typePlanParDefaut);
}

// Gives the final form of one edge by number: 0 is the leech, 1 the head, 2 the luff and 3 the
// foot. No plan is passed on, so the reference is a temporary plan of the given type. Any other
// number leaves pv_poly untouched.
void t_VoileSk::FillPolyBordFinal(int32_t p_bord, int32_t p_typePlanParDefaut, t_polygone_3d& pv_poly) {
  switch (p_bord) {
    case 0: FillPolysChute(nullptr, nullptr, &pv_poly, nullptr, p_typePlanParDefaut); break;
    case 1: FillPolysCorne(nullptr, &pv_poly, nullptr, p_typePlanParDefaut); break;
    case 2: FillPolysGuindant(nullptr, &pv_poly, nullptr, p_typePlanParDefaut); break;
    case 3: FillPolysBordure(nullptr, nullptr, &pv_poly, nullptr, nullptr, p_typePlanParDefaut); break;
    default: break;
  }
}

// ---- Mould slices

namespace {

// Squared-distance threshold of the nearest-point search and angle threshold of the
// slice cleaning.
constexpr float kSlicesSeuilDistanceCarre = 0.001f;
constexpr float kSlicesSeuilAngleNettoyage = 0.001f;

// Gives the unit direction in which a slice is cut, from the chord between its luff and leech
// points. The first two modes return a direction at right angles to that chord; the default leaves
// the choice to the skeleton.
V3 slices_Direction(t_skeleton& p_sk, t_type_orientation_profil p_mode, const V3& p_P1, const V3& p_P2,
                    const V3& p_n, float p_hGu) {
  const V3 c = p_P2 - p_P1;
  switch (p_mode) {
    case PERPENTO_PLAN_PRINCIPAL:
      // The double cross product keeps the part of the normal that is perpendicular to the chord.
      // A chord (2,0,0) and a normal (0,1,0) give (0,0,2), then (0,4,0), hence (0,1,0).
      return unit(cross(cross(c, p_n), c));
    case PERPENTO_VERTICAL:
      // Same construction with the z axis in place of the normal. A chord (2,0,0) gives (0,-1,0),
      // then (0,0,2), hence (0,0,1).
      return unit(cross(unit(cross(c, V3{0, 0, 1})), c));
    default:
      return unit(of(p_sk.calculerVectDirCourbe_Orthogonal_DeversGuindant(p_hGu, single(p_P1), single(p_P2),
                                                                          float(norm(c)), 0)));
  }
}

}  // namespace

void t_VoileSk::FillListSlicesMoule(const t_liste_reels& p_listeHauteursProfilesGu,
                                    const t_liste_reels& p_listeHauteursProfilesCh,
                                    const t_liste_vect3* p_listePtsProfilesGu,
                                    const t_liste_vect3* p_listePtsProfilesCh, t_liste_polygone_3d& p_listeSlices,
                                    t_liste_vect3* p_listeVectDirSlices,
                                    t_type_orientation_profil p_type_orientation_profil) {
  const int32_t nb = p_listeHauteursProfilesGu.Count();
  // Returning on an empty list also keeps the probe below from asking for index -1.
  if (nb == 0) return;
  // A short leech list fails here, before anything is appended.
  (void)p_listeHauteursProfilesCh.GET_valeur(nb - 1);
  t_surface_trimora* moule = surfaceMoule();
  if (!f_skeleton || !moule) return;
  t_skeleton& sk = *f_skeleton;
  const t_triangle T = sk.GetTriangle();
  // Unit normal of the plane through the clew, the aft head point and the forward head point. It
  // is the same for all slices, so it is computed once.
  const V3 n = unit(cross(of(T.ecoute) - of(T.corne), of(T.drisse) - of(T.corne)));
  ptr_triangleSurface dernierTriangle = nullptr;

  for (int32_t i = 0; i < nb; ++i) {
    const float hGu = p_listeHauteursProfilesGu.GET_valeur(i);
    const float hCh = p_listeHauteursProfilesCh.GET_valeur(i);
    // Points given by the caller win over the height, index by index. With three heights and two
    // given points, slices 0 and 1 use the points and slice 2 takes the luff point at its height.
    // The leech works the same way.
    t_vect3 P1 = p_listePtsProfilesGu && p_listePtsProfilesGu->Count() > i ? p_listePtsProfilesGu->get_element(i)
                                                                           : sk.Pt_Guindant_Spec(hGu);
    t_vect3 P2 = p_listePtsProfilesCh && p_listePtsProfilesCh->Count() > i ? p_listePtsProfilesCh->get_element(i)
                                                                           : sk.Pt_Chute_Spec(hCh);
    // The direction is computed from the points before they are moved onto the surface, and this
    // same direction then serves both searches and the slice.
    const t_vect3 d = single(slices_Direction(sk, p_type_orientation_profil, of(P1), of(P2), n, hGu));

    ptr_triangleSurface tri1 = nullptr, tri2 = nullptr;
    bool out = false, surMoule = false;
    // P1 and P2 are replaced by their points on the mould, and the triangles found go on to the
    // slicing.
    P1 = moule->Point_SurfaceLePlusProche(P1, d, out, tri1, surMoule, kSlicesSeuilDistanceCarre,
                                          /*p_UseNearestTriangleIfNoInterFound=*/true,
                                          /*p_ExcludeSurfaceMargin=*/false, /*p_modeMultiThread=*/false,
                                          dernierTriangle);
    P2 = moule->Point_SurfaceLePlusProche(P2, d, out, tri2, surMoule, kSlicesSeuilDistanceCarre,
                                          /*p_UseNearestTriangleIfNoInterFound=*/true,
                                          /*p_ExcludeSurfaceMargin=*/false, /*p_modeMultiThread=*/false,
                                          dernierTriangle);
    auto slice = moule->getSlice(P1, P2, d, tri1, tri2, kSlicesSeuilAngleNettoyage);
    // A slice that fails still adds an empty polygon, so slice i keeps matching height i and
    // direction i. The results are appended; whatever the lists already held stays in front.
    p_listeSlices.ajouter(slice ? std::move(slice) : std::make_unique<t_polygone_3d>());
    if (p_listeVectDirSlices) p_listeVectDirSlices->ajouter(d);
  }
}

// ---- Corners, battens, reefs and slides along an edge

namespace {

// One candidate point on the edge, with its kind and the seam it comes from; the seam is null for
// a corner.
struct bords_PointSurBord {
  t_vect3 point;
  int32_t type;
  t_couture* elem;
};

// The end is excluded, so a corner index shared by two edges belongs only to the one that starts
// there. The range 4 to 9 accepts 4 through 8.
bool bords_DansPlage(int32_t p_indice, int32_t p_debut, int32_t p_fin) {
  return p_indice >= p_debut && p_indice < p_fin;
}

}  // namespace

// Collects the two corners of the edge, then the reef, batten and slide ends lying on it, sorts
// them along the edge and writes them to parallel lists: entry i of each list describes the same
// point. A seam is listed twice when both its ends lie on the edge.
void t_VoileSk::FillListeSlidesBattensReefsOnEdge(int32_t p_edge, t_polygone_3d& p_listePts,
                                                  t_liste_indice& p_listeTypePts,
                                                  std::vector<t_couture*>* p_listeElems) {
  constexpr int32_t kTypeCoin = 0, kTypeLatte = 1, kTypeRis = 2, kTypeSlide = 3;
  // All outputs are emptied before the first early return, so a call that finds nothing leaves no
  // old entries.
  p_listePts.vider();
  p_listeTypePts.vider();
  if (p_listeElems) p_listeElems->clear();
  t_arbre_zones* lattes = f_PlanDeLattes ? f_PlanDeLattes->arbre_zones() : nullptr;
  if (!lattes) return;

  std::vector<t_couture*> ris;
  zone_requetes::RemplirReefList(*lattes, ris, /*p_listeTrieeBottomToTop=*/false);
  t_arbre_zones* R = lattes;
  // Reefs are taken from the battens plan, or from the finishing plan when the first has none. R
  // remembers which tree they came from, because their end indices refer to that tree's outline.
  if (ris.empty()) {
    t_arbre_zones* habillage = f_PlanHabillage ? f_PlanHabillage->arbre_zones() : nullptr;
    if (habillage) {
      zone_requetes::RemplirReefList(*habillage, ris, false);
      R = habillage;
    }
  }

  static constexpr int32_t kCoinsBord[4][2] = {{2, 3}, {1, 2}, {3, 4}, {0, 1}};
  if (p_edge < 0 || p_edge > 3) return;
  t_contour_zone* contour = lattes->contour();
  const t_liste_indice* coins = contour ? contour->indices_coins() : nullptr;
  const int32_t a = kCoinsBord[p_edge][0], b = kCoinsBord[p_edge][1];
  // The higher corner entry must exist: edge 2 uses entries 3 and 4, so it needs at least five
  // corners.
  if (!coins || coins->Count() <= b || !contour->polygone()) return;
  const int32_t ia = coins->get_valeur(a), ib = coins->get_valeur(b);
  const t_polygone_3d& poly = *contour->polygone();
  t_polygone_2d* projete = contour->polygone_projete();
  // The same corner indices are used in the 3D outline and in its projection, so both must be long
  // enough.
  if (ia < 0 || ib < 0 || ia >= poly.Count() || ib >= poly.Count() || !projete || projete->Count() <= std::max(ia, ib))
    return;
  const t_vect3 A = poly.get_element(ia), B = poly.get_element(ib);

  std::vector<bords_PointSurBord> candidats{{A, kTypeCoin, nullptr}, {B, kTypeCoin, nullptr}};

  t_contour_zone* contourR = R->contour();
  t_polygone_2d* projeteR = contourR ? contourR->polygone_projete() : nullptr;
  if (projeteR && projeteR->Count() > 0 && !ris.empty()) {
    // The corners are known by their index in the battens outline. For the reefs they are
    // translated to R's outline through the nearest projected point.
    int32_t ra = projeteR->trouveIndicePointPlusProche(projete->get_element(ia));
    int32_t rb = projeteR->trouveIndicePointPlusProche(projete->get_element(ib));
    if (ra == 1) ra = 0;
    // On a closed outline the search may answer 0 for the closing point, which would leave an
    // empty range. With 41 points, 30 to 0 becomes 30 to 40.
    if (rb == 0) rb = projeteR->Count() - 1;
    for (t_couture* c : ris) {
      const t_polygone_3d& p = c->polygone3d();
      // An empty polygon has no first or last point to read.
      if (p.Count() == 0) continue;
      if (bords_DansPlage(c->f_ip1, ra, rb)) candidats.push_back({p.premier(), kTypeRis, c});
      if (bords_DansPlage(c->f_ip2, ra, rb)) candidats.push_back({p.dernier(), kTypeRis, c});
    }
  }

  for (int32_t i = 0; i < lattes->NbCoutures(); ++i) {
    t_couture* c = lattes->get_couture(i);
    const t_TypeCouture type = c->TypeCouture();
    if (type != H_FullBatten && type != H_Batten) continue;
    const t_polygone_3d& p = c->polygone3d();
    if (p.Count() == 0) continue;
    if (bords_DansPlage(c->f_ip1, ia, ib)) candidats.push_back({p.premier(), kTypeLatte, c});
    // A plain batten counts by its first end only; a full batten may also touch the edge with its
    // second.
    if (type == H_FullBatten && bords_DansPlage(c->f_ip2, ia, ib)) candidats.push_back({p.dernier(), kTypeLatte, c});
  }

  std::vector<t_couture*> slides;
  zone_requetes::RemplirListeSlideOnEdge(*lattes, slides, p_edge);
  for (t_couture* c : slides) {
    const t_polygone_3d& p = c->polygone3d();
    if (p.Count() > 0) candidats.push_back({p.premier(), kTypeSlide, c});
  }

  // Ordered by the dot product of the point itself with the edge direction.
  const V3 u = unit(of(B) - of(A));
  // Leaving out the subtraction of A shifts all the values equally, so the order is still that
  // along the edge: with A at x = 0 and B at x = 10, points at 7 and 3 come out as 0, 3, 7, 10.
  // The sort is stable, so on a tie the corners, inserted first, stay in front.
  std::stable_sort(candidats.begin(), candidats.end(), [&](const bords_PointSurBord& x, const bords_PointSurBord& y) {
    return dot(of(x.point), u) < dot(of(y.point), u);
  });
  for (const bords_PointSurBord& c : candidats) {
    p_listePts.ajouter(c.point);
    p_listeTypePts.ajouter(c.type);
    if (p_listeElems) p_listeElems->push_back(c.elem);
  }
}
