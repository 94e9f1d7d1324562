// Patch blocks: nested copies of an outline stretch shrunk towards a centre point,
// optionally stepped along the outline by a thickness offset.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/script_decoupe.h"

namespace sr = script_recherche;

namespace {

// Above this turn (rad) at an inner point the stretch is followed as a polyline.
constexpr float kAngleStretchPolyligne = 0.39f;
// The shrink progression stays below 1 so that the patches keep nesting.
constexpr float kProgressionMaxPatchBloc = 0.99999f;
// Below this the block has no thickness offset.
constexpr float kEpaisseurMinPatchBloc = 0.0001f;
// A stretch whose ends are closer than this has no chord to shrink: no patch is laid.
constexpr float kEtendueMinPatchBloc = 1e-6f;

// A plain patch seam between the two crossings: no overlap, the block's grain flags and mass.
std::unique_ptr<t_couture> CouturePatchBloc(t_arbre_zones& z, const t_res_idpoly& res, t_type_courbe type,
                                            const T_BlocScriptDecoupe& b) {
  auto c = std::make_unique<t_couture>(&z, res, 0.0f, int32_t(type), DispoContraintesParDefaut(),
                                       /*p_creeFromScript=*/true, /*p_ContourNonFlatZone=*/false,
                                       /*p_ancragePossibleSurContourEtendu=*/false, 0);
  c->f_DroitFilAvant = b.f_DroitFilAvantCouture;
  c->f_DroitFilApres = b.f_DroitFilApresCouture;
  c->f_VariableRecouvrement = b.f_VariableRecouvrement;
  c->SetLinearMass(b.f_SeamsLinearMassKGpM);
  return c;
}

// One more pole (and segment) before the end of a Bézier chain; returns its control id.
int32_t AjouterPolePatchBloc(t_courbe_bezier& bz) {
  bz.Insert_pole(bz.ListePoles().Count() - 1);
  bz.Insert_courbe(std::max(0, bz.ListeCourbes().Count() - 1));
  return 10 * (bz.ListePoles().Count() - 2);
}

// A polyline Bézier seam through the points of Q, its ends on the zone outline.
std::unique_ptr<t_couture> CouturePolylignePatchBloc(t_arbre_zones& z, const t_polygone_2d& Q,
                                                     const T_BlocScriptDecoupe& b) {
  const int32_t k = Q.Count() - 1;
  if (k < 1) return nullptr;
  const t_polygone_2d& Z = *z.contour()->Get_polygone_projete();
  const t_res_idpoly res =
      CroisementsExtremitesPatch(Z, Q.premier(), Q.dernier(), sr::Sub(Q.premier(), Q.get_element(1)),
                                 sr::Sub(Q.dernier(), Q.get_element(k - 1)));
  if (!res.inter_Ok) return nullptr;
  auto c = CouturePatchBloc(z, res, bezier, b);
  auto* bz = dynamic_cast<t_courbe_bezier*>(c->f_courbe.get());
  if (!bz) return nullptr;
  bz->SetIsPolyline(true);
  bz->SetCourbeParametree(true);
  for (int32_t j = 1; j < k; ++j) bz->set_point_controle(AjouterPolePatchBloc(*bz), Q.get_element(j));
  c->invaliderCouture();
  return c;
}

// The crossing of P with the offset stretch when there is exactly one, and the new line:
// P up to the crossing, then back along the stretch to its start.
bool PolyligneDecaleePatchBloc(const t_polygone_2d& P, const t_polygone_2d& portion, bool debutSurRis,
                               t_polygone_2d& Q) {
  std::unique_ptr<t_liste_indice> iP, iPortion;
  std::unique_ptr<t_liste_vect2> points;
  ListerIntersectionsPolyPoly(P, portion, iP, iPortion, points);
  if (points->Count() != 1) return false;
  const int32_t a = iP->get_valeur(0), s = iPortion->get_valeur(0);
  if (debutSurRis) {
    for (int32_t i = P.Count() - 1; i > a; --i) Q.Ajouter(P.get_element(i));
  } else {
    for (int32_t i = 0; i <= a; ++i) Q.Ajouter(P.get_element(i));
  }
  Q.Ajouter(points->get_element(0));
  // Segment s starts at point s: the stretch is followed back from that point.
  for (int32_t i = s; i >= 0; --i) Q.Ajouter(portion.get_element(i));
  if (debutSurRis) Q.inverser();
  return true;
}

}  // namespace

t_res_idpoly CroisementsExtremitesPatch(const t_polygone_2d& p_contour, const t_vect2& p_debut, const t_vect2& p_fin,
                                        const t_vect2& p_dirDebut, const t_vect2& p_dirFin) {
  t_res_idpoly res;
  const t_vect2 origines[2] = {p_debut, p_fin}, directions[2] = {p_dirDebut, p_dirFin};
  for (int32_t k = 0; k < 2; ++k) {
    t_res_idpoly r;
    IntersectionDroitePolyDeuxExtremes(p_contour, origines[k], directions[k], r);
    if (r.nombre < 1) continue;
    int32_t m = 0;
    if (r.nombre >= 2 &&
        sr::Dot(sr::Sub(r.point[1], origines[k]), directions[k]) > sr::Dot(sr::Sub(r.point[0], origines[k]), directions[k]))
      m = 1;
    res.point[size_t(k)] = r.point[size_t(m)];
    res.indice[size_t(k)] = r.indice[size_t(m)];
    ++res.nombre;
  }
  res.inter_Ok = res.nombre == 2;
  return res;
}

void zone_coutures::Script_GetInfosOffsetPatchBloc(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                                   T_BlocScriptDecoupe& p_BlocScript,
                                                   int32_t p_NbCouturesPoseesDansBloc, bool& pv_PRefDebIsOnReef,
                                                   t_vect2& pv_directionOffset,
                                                   t_polygone_2d* p_polyPortionContourReefAvecOffset) {
  pv_PRefDebIsOnReef = true;
  pv_directionOffset = {0, 0};
  const t_polygone_2d& R = *p_reference.f_polygone;
  const t_polygone_2d& Z = *p_zone.contour()->Get_polygone_projete();
  if (R.Count() < 2 || Z.Count() < 3) return;
  const t_vect2 R0 = R.premier(), Rk = R.dernier();

  // The end farther from the root zone's outline lies on the reef.
  t_arbre_zones* racine = p_zone.parent() && p_zone.parent()->arbre_zones() ? p_zone.parent()->arbre_zones() : &p_zone;
  t_polygone_2d contourRacine;
  if (racine->contour() && racine->contour()->f_polygone)
    for (const t_vect3& p : racine->contour()->f_polygone->Items())
      contourRacine.Ajouter(p_zone.contour()->Projeter_Point3d_Sur_PlanRef(p));
  t_vect2 X0 = R0, Xk = Rk;
  ProjeterPointSurPoly(R0, contourRacine, X0);
  ProjeterPointSurPoly(Rk, contourRacine, Xk);
  pv_PRefDebIsOnReef = sr::Dist2(R0, X0) >= sr::Dist2(Rk, Xk);
  const t_vect2 ris = pv_PRefDebIsOnReef ? R0 : Rk;

  const int32_t m = Z.Count() - 1;  // closed: the closing point is skipped
  auto indiceOuvert = [&](int32_t i) { return i < 0 ? 0 : (i >= m ? 0 : i); };
  int32_t j0 = indiceOuvert(Z.Rechercher_indice_point_le_plus_proche(p_reference.f_point, false));
  j0 = indiceOuvert(Z.FindPositionPointAnguleuxPlusProche(j0, sr::kPi / 4, sr::Norm(sr::Sub(Rk, R0)) / 10, 10, 10,
                                                          /*p_SensEnSeRapprochant=*/false, true, true, -1, nullptr,
                                                          /*p_testSiRencontreIndice=*/false,
                                                          /*p_stopSiDistanceMaxAtteinte=*/true));
  const int32_t j1 = indiceOuvert(Z.Rechercher_indice_point_le_plus_proche(ris, false));
  const bool croissant = Z.SensParcoursPlusCourtIsIndicesCroissant(j0, j1);
  const int32_t voisin = croissant ? Z.IndicePointPrecedentNonConfondu(j0, true, true)
                                   : Z.IndicePointSuivantNonConfondu(j0, true, true);
  const t_vect2 u = sr::Unit(sr::Sub(Z.get_element(voisin), Z.get_element(j0)));

  int32_t a = p_NbCouturesPoseesDansBloc + 1;
  const int32_t limite = p_BlocScript.f_PatchDoigtsOuBlockThicknessOffsetPanelCount;
  if (limite > 0 && limite < a) a = limite;
  pv_directionOffset = sr::Mul(u, float(a) * p_BlocScript.f_PatchDoigtsOuBlockThicknessOffset);

  if (!p_polyPortionContourReefAvecOffset) return;
  const auto portion = Z.fragment(j0, j1, true, croissant);
  for (const t_vect2& p : portion->Items()) p_polyPortionContourReefAvecOffset->Ajouter(sr::Add(p, pv_directionOffset));
}

std::unique_ptr<t_couture> zone_coutures::Script_RechercherCouturePatchBloc(t_arbre_zones& p_zone,
                                                                            t_reference_decoupe& p_reference,
                                                                            t_correction_decoupe&,
                                                                            T_BlocScriptDecoupe& p_BlocScript,
                                                                            int32_t p_NbCouturesPoseesDansBloc) {
  T_BlocScriptDecoupe& b = p_BlocScript;
  const int32_t i = p_zone.NbCoutures();
  const t_vect2 O = sr::Add(p_reference.f_point, {b.f_CenterHorizontalOffset, b.f_CenterVerticalOffset});
  if (i == 0) {
    b.f_PtConvergenceScript = O;
    b.f_PtConvergenceScript2 = p_zone.f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2;
  }
  if (b.f_nombrePanneauDansZone < 2) return nullptr;
  const t_polygone_2d& R = *p_reference.f_polygone;
  const int32_t k = R.Count() - 1;
  if (k < 1) return nullptr;
  const t_polygone_2d& Z = *p_zone.contour()->Get_polygone_projete();

  // The patch: the stretch shrunk towards O.
  const float q = std::min(b.f_CoeffProgressionPatchBloc, kProgressionMaxPatchBloc);
  const float f = b.f_ModePatchBloc != 0 ? std::pow(q, float(i + 1)) : 2 * q / float(i + 2);
  const t_vect2 R0 = R.premier(), Rk = R.dernier();
  if (!(sr::Dist2(R0, Rk) >= kEtendueMinPatchBloc * kEtendueMinPatchBloc)) return nullptr;
  const t_vect2 S = sr::Add(O, sr::Mul(sr::Sub(R0, O), f)), T = sr::Add(O, sr::Mul(sr::Sub(Rk, O), f));
  const t_res_idpoly res =
      CroisementsExtremitesPatch(Z, S, T, sr::Sub(R0, R.get_element(1)), sr::Sub(Rk, R.get_element(k - 1)));

  std::unique_ptr<t_polygone_2d> portion;
  bool debutSurRis = true;
  if (b.f_PatchDoigtsOuBlockThicknessOffset > kEpaisseurMinPatchBloc) {
    portion = std::make_unique<t_polygone_2d>();
    t_vect2 decalage{};
    zone_coutures::Script_GetInfosOffsetPatchBloc(p_zone, p_reference, b, p_NbCouturesPoseesDansBloc, debutSurRis,
                                                  decalage, portion.get());
  }
  if (!res.inter_Ok) return nullptr;
  // A centre on the stretch's line shrinks it onto the outline: both ends meet.
  if (!(sr::Dist2(res.point[0], res.point[1]) >= kEtendueMinPatchBloc * kEtendueMinPatchBloc)) return nullptr;

  float angleMax = 0;
  for (int32_t j = 1; j < k; ++j) angleMax = std::max(angleMax, std::fabs(R.AngleAuPoint(j, false, false)));
  const bool polyligne = angleMax > kAngleStretchPolyligne;

  // The stretch's shape as a polar spline on its own chord.
  const t_vect2 c = sr::Sub(Rk, R0);
  t_courbe_spolaire spline({R0[0], R0[1], 0}, {Rk[0], Rk[1], 0}, {-c[1], c[0], 0});
  spline.SetCourbeParametree(true);
  for (int32_t j = 1; j < k; ++j) {
    spline.Insert_pole(spline.ListePoles().Count() - 1);
    spline.set_point_controle(10 * j, R.get_element(j));
  }

  auto couture = CouturePatchBloc(p_zone, res, polyligne ? bezier : spolaire, b);
  if (polyligne) {
    auto* bz = dynamic_cast<t_courbe_bezier*>(couture->f_courbe.get());
    if (!bz) return nullptr;
    bz->SetIsPolyline(true);
    bz->SetCourbeParametree(true);
    for (int32_t j = 1; j <= spline.GetNbPointsControle() - 2; ++j) {
      AjouterPolePatchBloc(*bz);
      bz->set_point_controle_adim(10 * j, spline.get_point_controle_adim(10 * j));
    }
  } else {
    couture->f_courbe->SetCourbeParametree(true);
    couture->f_courbe->recopierValeurs(spline);
  }
  couture->invaliderCouture();

  if (portion && portion->Count() >= 2) {
    const auto P = t_liste_vect2::copie<t_polygone_2d>(couture->polygone2d_projection());
    t_polygone_2d Q;
    if (PolyligneDecaleePatchBloc(*P, *portion, debutSurRis, Q)) {
      // Without both end crossings the unshifted seam stays.
      if (auto decalee = CouturePolylignePatchBloc(p_zone, Q, b)) couture = std::move(decalee);
    }
  }

  b.f_PtConvergenceScript2 = p_zone.f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2;
  const int32_t u = zone_contours_panneaux::PositionSurCouture2d(
      Z, *couture, p_zone.f_donneesPanneaux.f_IndicePointDansContourProjetePourReferencePanneauPourPose2);
  if (u >= 0 && u < Z.Count()) b.f_PtConvergenceScript2 = Z.get_element(u);
  return couture;
}
