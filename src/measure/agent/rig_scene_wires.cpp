// The second half of the rig scene: the backstay and its measurement points, the forestay
// feet, the chain plates, the shrouds, the jumper wires and the runners. Every wire is a
// cable whose points name an element and one of its anchors.

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_3d.h"
#include "measure/agent/rig_scene.h"
#include "measure/agent/rig_scene_detail.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "rig/coque.h"
#include "rig/coque_params.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "scene/ancrage.h"
#include "scene/cable.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_ancrage_induit.h"

namespace rig_scene_detail {

namespace {

// Completes the rig scene by turning the rig's dimensions into named hull anchors and the cables
// that join them. AjouterCablesEtAncrages drives the work: backstay, forestay feet, chain plates,
// shrouds, jumper wires, then runners. Cables hold names, not coordinates, so each string used
// here must match an anchor name given by the hull, mast, spreader or jumper. Only the backstay
// step measures built geometry, and so it brings the scene up to date first. The half-width chosen
// for the chain plates is handed on to the runners.
constexpr char kContactBackstay[] = "BackstayContactMeasurementPoint";
// A backstay line whose height changes by less than this fraction of its length is taken
// as horizontal: its foot would otherwise lie far outside the boat.
constexpr double kPenteHorizontale = 1e-6;

// One end or passing point of a wire: element, then its anchor (empty: the element itself).
using t_refCable = std::pair<std::string, std::string>;

// The frame takes ownership of the cable; the returned pointer is a borrowed one, for callers that
// go on to adjust the cable.
t_Cable* ajouterCable(t_repere_cplx& p_repere, const std::string& p_nom, const std::vector<t_refCable>& p_refs,
                      const t_coulRGB& p_couleur = kGrisFonce) {
  auto p = std::make_unique<t_pCable>();
  p->nom = p_nom;
  p->teinte = p_couleur;
  // The two lists run in parallel: entry i of the first names the element, entry i of the second
  // its anchor, so they must be filled together.
  p->f_listeRefPt.Clear();
  p->f_listeRefInternePt.Clear();
  for (const auto& [element, point] : p_refs) {
    p->f_listeRefPt.Add(element);
    p->f_listeRefInternePt.Add(point);
  }
  auto cable = std::make_unique<t_Cable>(std::move(p));
  // Taken before the move, after which the unique_ptr is null.
  t_Cable* resultat = cable.get();
  p_repere.ajouter_element(std::move(cable));
  return resultat;
}

t_vect3 moins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// The induced anchor p_nom of the element p_element brought into the boat frame; the
// element's origin when it has no such anchor, nothing when there is no such element.
bool ancrageRepereBateau(t_repere_cplx& p_repere, const std::string& p_element, const std::string& p_nom,
                         t_vect3& pv_point) {
  t_mat44 M = mat44_identite;
  bool trouve = false;
  for (int32_t i = 0; i < p_repere.NbEnfants() && !trouve; ++i)
    if (t_element3D* e = p_repere.Enfant(i)) trouve = e->trouve_chgt_repere(p_element, mat44_identite, M);
  // pv_point is left as the caller set it.
  if (!trouve) return false;
  t_vect3 local{0, 0, 0};
  if (auto* rig = dynamic_cast<t_ElementRig*>(p_repere.trouve_element(p_element, true))) {
    const int32_t k = rig->GetNomAncragesInduits().IndexOf(p_nom);
    // The index comes from the list of names but is used on the list of points, hence the second
    // bound; a name without a point falls back to the origin.
    if (k >= 0 && k < rig->GetAncragesInduits().Count()) local = rig->GetAncragesInduits().get_element(k);
  }
  TransformerPoint44(M, local, pv_point);
  return true;
}

// ---- Backstay

t_vect3 pointMesureBackstay(const t_cotesRig& c, t_sceneRig& p_scene) {
  const t_BoatGenOD& S = *c.S;
  const t_GvKwoOD* gv = p_scene.gv;
  // A mainsail sheet flagged as boat measurement, with a real foot and luff, takes precedence over
  // the estimate made from the mast further down.
  if (gv != nullptr && gv->f_ISBOATMEASUREMENT == 1 && gv->f_B_MAXFOOT > 0.001f && gv->f_B_MAXLUFF > 0.001f) {
    t_vect3 amure{}, drisse{}, ecoute{}, basePotence{}, extPotence{}, basePataras{};
    gv->CalculateAncPoints(amure, drisse, ecoute, basePotence, extPotence, basePataras,
                           /*p_WithSheetingAngle=*/false);
    t_vect3 u = moins(ecoute, amure);
    normer_3d(u);
    // Walks f_TackToBackStay from amure towards ecoute. With amure (0, 2), ecoute (-4, 5) and a
    // distance of 10, u is (-0.8, 0.6) and the point (-8, 8, 0).
    return {amure[0] + u[0] * S.f_TackToBackStay, amure[1] + u[1] * S.f_TackToBackStay, 0};
  }
  const t_polygone_3d& face = p_scene.mat->Getpoly3dFaceArriere();
  t_vect3 pb{0, 0, 0}, p0{0, 0, 0};
  // With an empty face both points stay at the origin, so the rake term below vanishes and only
  // the fixed offsets remain.
  if (face.Count() >= 1) {
    pb = face.PointaDev(S.f_BASRoof, /*p_limitMin=*/false, /*p_limitMax=*/true);
    p0 = face.premier();
  }
  const double rake = double(S.f_MastRakeDegre) * std::numbers::pi / 180;
  // For pb[0] = -0.1, 2 between the two points, a rake of 30 degrees, f_TackToBackStay = 5 and c.M
  // = 0.2, x is -0.1 - 1 - 5 - 0.2 = -6.3.
  return {float(pb[0] - double(distance_3d(pb, p0)) * std::sin(rake) - S.f_TackToBackStay - c.M),
          c.R + c.Hm + S.f_BASRoof, 0};
}

void ajouterBackstay(const t_cotesRig& c, t_sceneRig& p_scene) {
  const t_BoatGenOD& S = *c.S;
  t_repere_cplx& repere = *p_scene.repere;
  repere.reassigne_scene(&repere);
  // The frame was invalidated whole before the boom came, and what was built since is up to
  // date: building only the rest gives the same geometry without rebuilding the mast again.
  repere.Recalculer3DSiNecessaire();

  const t_vect3 q = pointMesureBackstay(c, p_scene);
  const bool crane = c.C > 0.001f;
  // The cable's upper end and the point t used in the calculations below come from this one
  // reference, so they cannot diverge.
  const t_refCable haut = crane ? t_refCable{"Crane", "Anc_1"} : t_refCable{"Mast", "CranePos"};
  t_vect3 t{0, 0, 0};
  ancrageRepereBateau(repere, haut.first, haut.second, t);

  // The foot where the line from the top through q meets the stern deck.
  t_vect3 a = q;
  const t_vect3 d = moins(q, t);
  const double longueur = norme_3d(d);
  // Also false when t and q coincide, since both sides are then zero; the foot stays at q.
  if (std::fabs(double(d[1])) > kPenteHorizontale * longueur) {
    bool parallele = false;
    t_vect3 X{};
    // The coefficients describe the plane y = f_WaterlineToDeckAtStern. From t (-1, 20) through q
    // (-5, 4), with a deck height of 2, the foot falls at x = -5.5.
    intersection_2pts_plan_coefs(t, q, parallele, 0, 1, 0, -S.f_WaterlineToDeckAtStern, X);
    if (!parallele) a = X;
  }
  AjouterAncrageCoque(*p_scene.coque, "BackstayMeasurementPt", q);
  AjouterAncrageCoque(*p_scene.coque, "BackstayAnc", a);

  t_Cable* cable = ajouterCable(repere, "Backstay", {{"Hull", "BackstayAnc"}, haut}, kNoir);
  t_pCable& p = cable->pCable();
  // A provisional position three quarters of the way up from the foot, 12 for a length of 16. It
  // stands whenever one of the tests below returns early. Point, name and direction flag go into
  // parallel lists.
  p.listePoints.ajouter({0.75f * distance_3d(a, t), 0, 0});
  p.listeNoms.Add(kContactBackstay);
  p.listeRefPointsInverse.ajouter(false);

  // The contact point exactly where the plane normal to the aft face through the mast's
  // point crosses the backstay.
  cable->invalider3D();
  t_vect3 P{};
  // A tangent to the face needs at least two points.
  if (p_scene.faceArriere == nullptr || p_scene.faceArriere->Count() < 2) return;
  if (cable->GetNomAncragesInduits().IndexOf(kContactBackstay) < 0) return;
  if (p_scene.mat->GetNomAncragesInduits().IndexOf(kContactBackstay) < 0) return;
  if (!ancrageRepereBateau(repere, p_scene.mat->GetIdentificateur(), kContactBackstay, P)) return;
  const int32_t k = p_scene.faceArriere->trouveIndicePointPlusProche(P, 0);
  if (k < 0) return;
  const t_vect3 tg = p_scene.faceArriere->TrouveTgteAtIndice(k, 0.001f);
  bool parallele = false;
  t_vect3 X{};
  // The plane passes through P with the face's tangent as its normal; the line is the backstay
  // from t to a.
  intersection_droite_plan_normale(t, a, P, tg, parallele, X);
  if (parallele) return;
  // Replaces the provisional distance, still measured from the foot, and the cable must be
  // invalidated again to take it up.
  p.listePoints.set_element(0, {distance_3d(a, X), 0, 0});
  cable->invalider3D();
}

// ---- Hull anchors

void ajouterPiedsEtais(const t_BoatGenOD& S, t_Coque& p_coque) {
  // A distance of 0.001 or less means the boat has no such stay, and no anchor is made. Each foot
  // uses the deck height of its own position.
  if (S.f_J > 0.001f) AjouterAncrageCoque(p_coque, "Theorical_J", {S.f_J, S.f_WaterlineToDeckAtForestayPos, 0});
  if (S.f_J1 > 0.001f) AjouterAncrageCoque(p_coque, "Theorical_J1", {S.f_J1, S.f_WaterlineToDeckAtInnerstayPos, 0});
  if (S.f_J2 > 0.001f) AjouterAncrageCoque(p_coque, "Theorical_J2", {S.f_J2, S.f_WaterlineToDeckAtBowspritPos, 0});
}

// The chain plates' (x, z); returns z for the runners.
float ajouterCadenes(const t_cotesRig& c, t_Coque& p_coque) {
  const t_BoatGenOD& S = *c.S;
  const double s = c.sweep;
  // Tip of the first spreader in plan. With a sweep of 30 degrees, length 1, c.N = 0.1 and c.O =
  // 0.05, x1 is 0.4 and z1 about 0.916.
  const float x1 = float(std::sin(s) * S.f_Spreader1Length - c.N);
  const float z1 = float(std::cos(s) * S.f_Spreader1Length + c.O);
  // Sheet values win, then the first spreader's tip; with neither, both plates sit on the
  // centreline and the runners get z = 0.
  float cx = -c.N, cz = 0;
  if (S.f_ChainPlatesDistance > 0) {
    cx = -c.M - S.f_ChainPlatesPosVsBackMast;
    cz = S.f_ChainPlatesDistance / 2;
  } else if (S.f_mast_NbBdf > 0) {
    cx = x1;
    cz = z1;
  }
  AjouterAncrageCoque(p_coque, "CPStbd", {cx, c.Hm, cz});
  AjouterAncrageCoque(p_coque, "CPPort", {cx, c.Hm, -cz});

  float d1 = S.f_ChainPlatesDistanceD1;
  float p1 = S.f_ChainPlatesPosVsBackMastD1;
  // If either value is missing, both are replaced, so the pair stays consistent.
  if (c.longerSecond && (d1 < 0.001f || p1 < -999999.0f)) {
    d1 = std::fabs(2 * z1);
    // Chosen so that -c.M - p1 below gives back x1, putting the plate under the spreader tip: x1 =
    // 0.4 and c.M = 0.2 give p1 = -0.6, then -0.2 + 0.6 = 0.4.
    p1 = -(x1 + c.M);
  }
  if (c.separateD1) {
    AjouterAncrageCoque(p_coque, "CPD1Stbd", {-c.M - p1, c.Hm, d1 / 2});
    AjouterAncrageCoque(p_coque, "CPD1Port", {-c.M - p1, c.Hm, -d1 / 2});
  }
  return cz;
}

// ---- Shrouds

t_refCable hautHaubans(const t_cotesRig& c) {
  // The order is the priority: a jumper wins even when f_I is given, and the jumper wires then
  // carry on to the masthead.
  if (c.jumper) return {"Mast", "PosJumper"};
  if (c.S->f_I > 0.01f) return {"Mast", "TopShrouds"};
  return {"Mast", "MastHead"};
}

t_refCable cadene(const t_cotesRig& c, int32_t p_cote, bool p_D1) {
  // CPD1 anchors exist only when ajouterCadenes saw separateD1; otherwise the lower wires share
  // the main plates.
  return {"Hull", std::string(p_D1 && c.separateD1 ? "CPD1" : "CP") + SuffixeCote(p_cote)};
}

std::string n(int32_t p_i) { return std::to_string(p_i); }

void ajouterHaubansCatamaran(const t_cotesRig& c, t_sceneRig& p_scene) {
  const t_BoatGenOD& S = *c.S;
  t_repere_cplx& repere = *p_scene.repere;
  const bool tripod = S.f_mast_TypeBdf == "Tripod";
  const int32_t nb = S.f_mast_NbBdf;
  const t_refCable haut = hautHaubans(c);
  // Side 2 is the forward spreader of a tripod rig.
  for (int32_t cote = 0; cote <= (tripod ? 2 : 1); ++cote)
    for (int32_t j = 1; j <= nb; ++j) {
      // Each diamond spans from the level below its spreader to the level above. With two
      // spreaders, D1 runs from Anc_0 to PosSpreader_2 and D2 from PosSpreader_1 to the shrouds'
      // top, so they overlap.
      const t_refCable bas = j == 1 ? t_refCable{"Mast", "Anc_0"} : t_refCable{"Mast", "PosSpreader_" + n(j - 1)};
      const t_refCable milieu = cote == 2 ? t_refCable{"FwdSpreader_" + n(j), "Anc_0"}
                                          : t_refCable{"Spreader_" + n(j), "Anc_" + n(cote)};
      const t_refCable sommet = j < nb ? t_refCable{"Mast", "PosSpreader_" + n(j + 1)} : haut;
      ajouterCable(repere, "D" + n(j) + SuffixeCote(cote), {bas, milieu, sommet});
    }
  if (tripod)
    for (int32_t i = 1; i <= nb; ++i)
      ajouterCable(repere, "SpreaderLink" + n(i),
                   {{"Spreader_" + n(i), "Anc_0"}, {"FwdSpreader_" + n(i), "Anc_0"}, {"Spreader_" + n(i), "Anc_1"}});
  for (int32_t cote = 0; cote <= 1; ++cote)
    ajouterCable(repere, "UPPERSHROUD" + SuffixeCote(cote), {cadene(c, cote, false), haut});
  // Lower shrouds are made for one or two spreaders only; other counts get none.
  if (nb == 1) {
    for (int32_t cote = 0; cote <= 1; ++cote)
      ajouterCable(repere, "LOWERSHROUD" + SuffixeCote(cote), {cadene(c, cote, true), {"Mast", "PosSpreader_1"}});
  } else if (nb == 2) {
    const float h1 = S.f_Spreader1height, h2 = S.f_Spreader2height;
    t_pMat& bloc = p_scene.mat->pMat();
    bloc.listeNoms.Add("PosLOWERSHROUD");
    // Four fifths of the way from the first spreader to the second: heights 4 and 9 give 8. The
    // mast is invalidated so that the new anchor is built for the cables that name it.
    bloc.listePoints.ajouter({c.N, 0, h1 + (h2 - h1) * 4 / 5});
    p_scene.mat->invalider3D();
    for (int32_t cote = 0; cote <= 1; ++cote)
      ajouterCable(repere, "LOWERSHROUD" + SuffixeCote(cote), {cadene(c, cote, true), {"Mast", "PosLOWERSHROUD"}});
  }
}

void ajouterHaubansMonocoque(const t_cotesRig& c, t_sceneRig& p_scene) {
  const int32_t nb = c.S->f_mast_NbBdf;
  t_repere_cplx& repere = *p_scene.repere;
  for (int32_t cote = 0; cote <= 1; ++cote) {
    // One continuous wire from chain plate over the spreader tips to the top. With longerSecond it
    // skips the first spreader, whose tip gets its own "In" wire instead.
    std::vector<t_refCable> refs{cadene(c, cote, false)};
    for (int32_t i = 1; i <= nb; ++i)
      if (!(i == 1 && c.longerSecond)) refs.push_back({"Spreader_" + n(i), "Anc_" + n(cote)});
    refs.push_back(hautHaubans(c));
    ajouterCable(repere, "VShroud" + SuffixeCote(cote), refs);
    if (c.longerSecond)
      ajouterCable(repere, "VShroud" + SuffixeCote(cote) + "In",
                   {cadene(c, cote, true), {"Spreader_1", "Anc_" + n(cote)}});
  }
  for (int32_t i = 1; i <= nb; ++i)
    for (int32_t cote = 0; cote <= 1; ++cote) {
      // Diagonals climb one level at a time: D1 starts at the chain plate, D2 at the tip of
      // spreader 1, each ending at Anc_C of its own spreader.
      const t_refCable bas = i == 1 ? cadene(c, cote, true) : t_refCable{"Spreader_" + n(i - 1), "Anc_" + n(cote)};
      ajouterCable(repere, "D" + n(i) + SuffixeCote(cote), {bas, {"Spreader_" + n(i), "Anc_C"}});
    }
}

// ---- Jumper wires and runners

void ajouterCablesJumper(const t_cotesRig& c, t_repere_cplx& p_repere) {
  if (!c.jumper) return;
  for (int32_t cote = 0; cote <= 1; ++cote)
    ajouterCable(p_repere, "Jumper" + SuffixeCote(cote),
                 {{"Spreader_" + n(c.S->f_mast_NbBdf), "Anc_C"}, {"Jumper", "Anc_" + n(cote)}, {"Mast", "MastHead"}});
}

void ajouterBastaques(const t_cotesRig& c, t_repere_cplx& p_repere, float p_cz) {
  if (!c.runners) return;
  const float x = -c.S->f_TackToBackStay;
  for (int32_t cote = 0; cote <= 1; ++cote) {
    auto p = std::make_unique<t_pAncrage>();
    p->nom = "AncRunner" + SuffixeCote(cote);
    p->teinte = kGrisClair;
    p->diago = 0.05f;
    // Same half-width as the main chain plates, mirrored for the second side.
    p->posi = {x, c.Hm, cote == 0 ? p_cz : -p_cz};
    p_repere.ajouter_element(std::make_unique<t_Ancrage>(std::move(p)));
  }
  // Both runners, each from its own anchor to its own side of the mast.
  for (int32_t cote = 0; cote <= 1; ++cote)
    ajouterCable(p_repere, "Runner" + SuffixeCote(cote),
                 {{"AncRunner" + SuffixeCote(cote), ""}, {"Mast", "PosRunner" + SuffixeCote(cote)}});
}

}  // namespace

// Appends without looking for an existing anchor of that name, so a second call with the same name
// adds a second entry. The hull's list owns the parameters.
void AjouterAncrageCoque(t_Coque& p_coque, const std::string& p_nom, const t_vect3& p_point) {
  auto a = std::make_unique<t_param_ancrage_induit>();
  a->nom = p_nom;
  a->PtRail1 = p_point;
  p_coque.pCoque().listeParamsAncragesInduits->ajouter(std::move(a));
  p_coque.invalider3D();
}

void AjouterCablesEtAncrages(const t_cotesRig& c, t_sceneRig& p_scene) {
  const t_BoatGenOD& S = *c.S;
  if (S.f_TackToBackStay > 0.001f) ajouterBackstay(c, p_scene);
  ajouterPiedsEtais(S, *p_scene.coque);
  // Must precede the shrouds and runners: it makes the plates the shrouds name and yields the z
  // the runners need.
  const float cz = ajouterCadenes(c, *p_scene.coque);
  if (c.catamaran)
    ajouterHaubansCatamaran(c, p_scene);
  else
    ajouterHaubansMonocoque(c, p_scene);
  ajouterCablesJumper(c, *p_scene.repere);
  ajouterBastaques(c, *p_scene.repere, cz);
}

}  // namespace rig_scene_detail
