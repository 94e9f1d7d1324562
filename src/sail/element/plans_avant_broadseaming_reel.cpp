// The true-size flat plan before broadseaming: the cutting plan's own panels, with their
// seam take-up, chained from the foot upwards; the free sides give the luff and the leech.

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/rw_bezier.h"
#include "platform/streams.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/plans_a_plat.h"
#include "sail/element/plans_a_plat_detail.h"
#include "sail/flat/image_base.h"
#include "sail/flat/image_base_canvas.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_disposition.h"
#include "sail/seams/zone_symetrie.h"

namespace {

using namespace plans_a_plat_detail;

// The stamp the cutting plan is copied through.
constexpr const char* kStampCopiePlanReel = "11122025";
// A squared distance: consecutive points closer than 1e-4 are merged.
constexpr double kSeuilCarrePointsBordReel = 1e-8;
// Two walks meeting on one point leave it twice within this distance.
constexpr float kSeuilDoublonsMarcheReel = 1e-8f;

// The joints of a canvas panel's closed Bézier outline; the end id 1 is the start id 0.
class t_chaineCanvasReel final : public t_chainePanneau {
public:
  // Keeps a reference to the outline owned by the panel, so the panel must outlive the chain and
  // must have an outline; PanneauxCanvasReel drops those without one.
  explicit t_chaineCanvasReel(t_ImageBase_canvas& p_panneau) : t_chainePanneau(p_panneau), f_bezier(*p_panneau.contour()) {}
  t_vect2 Point(int32_t p_id) const override { return f_bezier.get_point_controle(p_id); }
  int32_t Suivant(int32_t p_id) const override {
    // Id 1 is folded onto 0 so that stepping forward goes round the outline and passes the closing
    // joint once.
    const int32_t id = f_bezier.IndicePtSuivant(p_id, true);
    return id == 1 ? 0 : id;
  }
  int32_t Precedent(int32_t p_id) const override { return f_bezier.IndicePtPrecedent(p_id, true); }
  bool Orientation() const override {
    return f_bezier.GetSens(Coutures().point1_bas, Coutures().pointmid_bas, Coutures().point2_bas);
  }
  // Larger than the number of control points, so it stops a walk whose end cannot be met without
  // cutting a valid one.
  int32_t NbPasMax() const override { return f_bezier.Count() + 2; }
  const t_bezier& Bezier() const { return f_bezier; }

private:
  const t_bezier& f_bezier;
};

// The cutting plan copied through a stream, every script made manual, constraints reset,
// seams without width unless overlaps are asked, and zone seams that are not cross-cuts
// removed.
std::unique_ptr<t_plan_de_coupe> CopierPlanDeCoupeReel(t_VoileSk& p_voile, const t_plan_de_coupe& p_coupe,
                                                       bool p_avecRecouvrement) {
  // Writing and reading must use the same stamp, real type and final flag, and the position has to
  // return to 0 before reading. The changes that follow touch the copy, and p_coupe stays as it
  // was.
  TMemoryStream flux;
  p_coupe.EcrirePlanToStream(flux, kStampCopiePlanReel, rtSingle, true);
  flux.SetPosition(0);
  std::unique_ptr<t_plan_de_coupe> copie =
      t_plan_de_coupe::LoadPlanFromStream(&p_voile, p_coupe.Type_Plan(), flux, kStampCopiePlanReel, rtSingle, true);
  t_arbre_zones* racine = copie ? copie->arbre_zones() : nullptr;
  // A null copy or one without a root zone is returned as it is; the caller tests for both.
  if (!racine) return copie;
  zone_disposition::SetAllScriptsToManual(*racine, true, true, true, false, false);
  zone_symetrie::ResetDispoContraintesAllSeamsSansReconstruire(*racine, true, DispoContraintesParDefaut(), true);
  if (!p_avecRecouvrement) zone_disposition::SetSeamWidthTo0(*racine, true, true, true, true, false);
  zone_disposition::supprimerCouturesFillesNonXCut(*racine);
  return copie;
}

// Lowest y of the outline, the sort key for the order from the foot up; a panel without an outline
// counts as 0.
float BasContourReel(const t_ImageBase& p_panneau) {
  std::unique_ptr<t_polygone_2d> contour = p_panneau.GetPolyContourType1Mode1(nullptr);
  return contour && contour->Count() > 0 ? contour->Cadre(true).minY : 0.0f;
}

// Every developed panel in the sail frame, ordered from the foot up (equal lowest points
// keep their order), as canvas panels with their take-up.
std::vector<std::unique_ptr<t_ImageBase_canvas>> PanneauxCanvasReel(t_arbre_zones& p_racine) {
  std::vector<std::unique_ptr<t_ImageBase>> panneaux;
  zone_panneaux::FillListePanneauxRecurse(p_racine, panneaux);
  std::vector<std::pair<float, t_ImageBase*>> ordre;
  for (std::unique_ptr<t_ImageBase>& P : panneaux) {
    if (!P) continue;
    // The whole set of points is converted to the sail frame, then origin and angle are zeroed,
    // since they describe a placement already carried out in the coordinates.
    for (int32_t j = 0; j < P->Count(); ++j) P->set_XY(j, P->RepereLaizeToRepereVoile(P->get_pointXY(j)));
    P->f_origine_RepVoile = {0, 0};
    P->f_angle_RepVoile = 0;
    // The raw pointers refer to panels owned by the list above, which must stay alive until the
    // canvas copies are made.
    ordre.emplace_back(BasContourReel(*P), P.get());
  }
  std::stable_sort(ordre.begin(), ordre.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::unique_ptr<t_ImageBase_canvas>> canvas;
  float takeUpMax = 0;
  for (const auto& [bas, P] : ordre) {
    std::unique_ptr<t_ImageBase_canvas> C = t_ImageBase_canvas::copie(*P, false);
    C->LireFromTypePoint(false, false);
    // Panels without an outline are dropped, so the callers can use contour() on each returned
    // panel without a test.
    if (!C->contour() || C->contour()->Count() == 0) continue;
    C->AppliquerTakeUp(false, takeUpMax, false);
    canvas.push_back(std::move(C));
  }
  return canvas;
}

// Bottom seam below the top seam, and each seam's first end left of its second.
void OrdonnerExtremitesCouturesReel(t_ImageBase_canvas& p_panneau) {
  const t_bezier& b = *p_panneau.contour();
  // The tests and swaps work on a local copy of the indices, which has to be written back with
  // Set_points_coutures after each change.
  t_indice_points_coutures c = p_panneau.f_points_coutures;
  auto y = [&](int32_t id) { return double(b.get_point_controle(id)[1]); };
  auto x = [&](int32_t id) { return double(b.get_point_controle(id)[0]); };
  // Mean heights are compared, so a sloping seam is judged as a whole: a top seam with ends at 1
  // and 3 (mean 2) below a bottom seam at 2 and 4 (mean 3) makes the two change places.
  if ((y(c.point1_haut) + y(c.point2_haut)) / 2 < (y(c.point1_bas) + y(c.point2_bas)) / 2) {
    const t_indice_points_coutures a = c;
    c.point1_bas = a.point2_haut;
    c.point2_bas = a.point1_haut;
    c.pointmid_bas = a.pointmid_haut;
    c.point1_haut = a.point2_bas;
    c.point2_haut = a.point1_bas;
    c.pointmid_haut = a.pointmid_bas;
    p_panneau.Set_points_coutures(c);
  }
  // The two seams are put in order separately, so that afterwards point1 is on the left and point2
  // on the right of both, as PlacerPanneau needs when it lays point1 on point1. Equal x leaves the
  // order alone.
  if (x(c.point2_bas) < x(c.point1_bas)) {
    std::swap(c.point1_bas, c.point2_bas);
    p_panneau.Set_points_coutures(c);
  }
  if (x(c.point2_haut) < x(c.point1_haut)) {
    std::swap(c.point1_haut, c.point2_haut);
    p_panneau.Set_points_coutures(c);
  }
}

// Lists the control points from id 0 to the end id 1, which lies on the start, so the polyline
// closes by itself. The step limit ends the walk if id 1 is not met.
std::unique_ptr<t_polygone_2d> ChaineControleReel(const t_bezier& p_bezier) {
  auto poly = std::make_unique<t_polygone_2d>();
  int32_t id = 0;
  poly->ajouter(p_bezier.get_point_controle(id));
  for (int32_t pas = 0; id != 1 && pas <= p_bezier.Count(); ++pas) {
    id = p_bezier.IndicePtSuivant(id, false);
    poly->ajouter(p_bezier.get_point_controle(id));
  }
  return poly;
}

std::unique_ptr<t_polygone_2d> TroisPointsReel(const t_chainePanneau& p_panneau, int32_t a, int32_t m, int32_t b) {
  auto poly = std::make_unique<t_polygone_2d>();
  for (int32_t id : {a, m, b}) poly->ajouter(p_panneau.Point(id));
  return poly;
}

void ViderSiPresenteReel(t_liste_polygone_2d* p_liste) {
  if (p_liste) p_liste->vider();
}

// The stations of one edge: regular along the chord for n >= 1, else the interior seam
// junctions projected on the chord.
void StationsReel(const t_polygone_2d& p_bord, const t_polygone_2d& p_jonctions, int32_t p_n,
                  t_liste_vect2& pv_stations) {
  // From p_n = 1 the regular division applies, and p_n = 1 itself gives no station; 0 or less
  // selects the seam junctions.
  if (p_n >= 1) {
    StationsRegulieres(p_bord, p_n, pv_stations);
    return;
  }
  if (p_bord.Count() < 2) return;
  const t_vect2 A = p_bord.premier(), B = p_bord.dernier();
  // The first and last junctions are the ends of the edge and would measure nothing. With 5 panels
  // there are 6 junctions and so 4 stations.
  for (int32_t i = 1; i + 1 < p_jonctions.Count(); ++i) {
    t_vect2 X{};
    projection_point_droite_pente_2d(p_jonctions.get_element(i), A, B, X);
    pv_stations.ajouter(X);
  }
}

}  // namespace

void ConstruirePlanPinceAvantBroadseamingReel(t_VoileSk* p_voile, std::unique_ptr<t_plan_de_coupe>& p_plan,
                                              std::unique_ptr<t_polygone_2d>& p_bordDroit,
                                              std::unique_ptr<t_polygone_2d>& p_bordGauche,
                                              t_liste_polygone_2d* p_listeCreuxDroit,
                                              t_liste_polygone_2d* p_listeCreuxGauche,
                                              t_liste_polygone_2d* p_listePolyResult,
                                              t_liste_polygone_2d* p_listeCoutures, int32_t p_edgesDivisionCount,
                                              bool p_avecRecouvrement) {
  p_plan.reset();
  ViderSiPresenteReel(p_listeCreuxDroit);
  ViderSiPresenteReel(p_listeCreuxGauche);
  if (!p_voile) return;

  std::unique_ptr<t_plan_de_coupe> copie;
  // Without a cutting plan the copy stays null, and the function leaves through the case without
  // panels below.
  if (const t_plan_de_coupe* coupe = p_voile->PlanDeCoupe())
    copie = CopierPlanDeCoupeReel(*p_voile, *coupe, p_avecRecouvrement);
  ViderSiPresenteReel(p_listePolyResult);
  ViderSiPresenteReel(p_listeCoutures);

  std::vector<std::unique_ptr<t_ImageBase_canvas>> panneaux;
  if (copie && copie->arbre_zones()) panneaux = PanneauxCanvasReel(*copie->arbre_zones());
  if (panneaux.empty()) {
    // Without a panel there is no edge to show.
    p_bordDroit.reset();
    p_bordGauche.reset();
    // The copied plan is still handed over, even though there are no edges to go with it.
    p_plan = std::move(copie);
    return;
  }

  t_coteChaine gauche, droite;
  t_polygone_2d jonctionsGauche, jonctionsDroite;
  t_haut_precedent precedent;
  t_vect2 R{1, 0};
  const int32_t nb = int32_t(panneaux.size());
  for (int32_t i = 0; i < nb; ++i) {
    t_ImageBase_canvas& P = *panneaux[size_t(i)];
    // Must come before the panel is placed and walked, because both pair the seam ends by their
    // numbers.
    OrdonnerExtremitesCouturesReel(P);
    t_chaineCanvasReel chaine(P);
    const t_indice_points_coutures& c = chaine.Coutures();
    t_vect2 direction{1, 0};
    if (i == 0) {
      const dbl::V2 haut = dbl::of(chaine.Point(c.point2_haut)) - dbl::of(chaine.Point(c.point1_haut));
      direction = haut.x >= 0 ? t_vect2{1, 0} : t_vect2{-1, 0};
      if (nb == 1) R = dbl::single(haut);
    }
    PlacerPanneau(chaine, i == 0, direction, precedent);
    if (i == 0 && nb > 1)
      R = dbl::single(dbl::of(chaine.Point(c.point2_haut)) - dbl::of(chaine.Point(c.point1_haut)));
    // Kept before the walks, which shift the panel to join each side in turn.
    if (i < nb - 1) precedent = HautPlace(chaine);

    // The outline and seams are copied at the placed position, so the shifts made by the walks do
    // not show in the lists.
    if (p_listePolyResult) p_listePolyResult->Ajouter(ChaineControleReel(chaine.Bezier()));
    if (p_listeCoutures) {
      p_listeCoutures->Ajouter(TroisPointsReel(chaine, c.point1_haut, c.pointmid_haut, c.point2_haut));
      p_listeCoutures->Ajouter(TroisPointsReel(chaine, c.point1_bas, c.pointmid_bas, c.point2_bas));
    }

    // Read after placement, from panel 0 alone: gauche starts at the bottom end with the greater x
    // and droite at the other. On later panels MarcherCote carries the choice forward.
    if (i == 0) {
      gauche.e = chaine.Point(c.point1_bas)[0] > chaine.Point(c.point2_bas)[0];
      droite.e = !gauche.e;
    }
    for (auto [cote, jonctions] : {std::pair{&gauche, &jonctionsGauche}, std::pair{&droite, &jonctionsDroite}}) {
      MarcherCote(chaine, *cote, i > 0);
      // A shifted panel begins on the last point of the side, and that double is removed here
      // after each walk.
      cote->poly.retirer_doublons_consecutif(kSeuilDoublonsMarcheReel, false, true);
      // The junction list opens with the start of the side and gains one point per panel, so nb
      // panels give nb + 1 junctions.
      if (i == 0) jonctions->ajouter(cote->poly.premier());
      jonctions->ajouter(cote->poly.dernier());
    }
  }

  RetirerPointsProches(gauche.poly, kSeuilCarrePointsBordReel);
  RetirerPointsProches(droite.poly, kSeuilCarrePointsBordReel);
  // The copies are aligned for measuring; droite.poly and gauche.poly keep their position among
  // the panels for the result list.
  auto bordDroit = std::make_unique<t_polygone_2d>(droite.poly);
  auto bordGauche = std::make_unique<t_polygone_2d>(gauche.poly);
  // The junctions are aligned together with their edge. Both run between the same end points, so
  // the same move applies and the stations fall on the edge's chord.
  for (t_polygone_2d* poly : {bordDroit.get(), bordGauche.get(), &jonctionsDroite, &jonctionsGauche})
    AlignerSurAxe(*poly, {0, 1});
  if (p_listePolyResult) {
    p_listePolyResult->Ajouter(std::make_unique<t_polygone_2d>(droite.poly));
    p_listePolyResult->Ajouter(std::make_unique<t_polygone_2d>(gauche.poly));
  }
  if (R[0] < 0)
    for (t_polygone_2d* poly : {bordDroit.get(), bordGauche.get(), &jonctionsDroite, &jonctionsGauche}) {
      poly->Scale({-1, 1});
      poly->invalider();
    }

  const std::pair<const t_polygone_2d*, t_liste_polygone_2d*> mesures[] = {{bordDroit.get(), p_listeCreuxDroit},
                                                                         {bordGauche.get(), p_listeCreuxGauche}};
  // Same order as mesures, right then left, because the loop pairs them by index.
  const t_polygone_2d* jonctions[] = {&jonctionsDroite, &jonctionsGauche};
  for (size_t k = 0; k < 2; ++k) {
    if (!mesures[k].second) continue;
    t_liste_vect2 stations;
    StationsReel(*mesures[k].first, *jonctions[k], p_edgesDivisionCount, stations);
    // The chords lie along y after alignment, so the hollow is measured along x.
    AjouterCreux(*mesures[k].first, stations, {1, 0}, *mesures[k].second);
  }
  p_bordDroit = std::move(bordDroit);
  p_bordGauche = std::move(bordGauche);
  p_plan = std::move(copie);
}
