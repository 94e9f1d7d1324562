/*
 * Rebuilds the content of the boat's frame from the boat measurement sheet. The derived quantities
 * are computed once into a t_cotesRig, and the building steps read that and append hull, mast,
 * marks, spreaders, crane, boom and wires. Parts hang on the mast or boom by point name, so the
 * names registered with the points must match those the parts ask for. The previous elements stay
 * alive aside until the new mast and boom have copied their "geo_" points. The mast must be built
 * before its faces are taken, and the sheets receive those faces before the boom asks them for
 * tack and clew.
 */
#include "measure/agent/rig_scene.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_math.h"
#include "foundation/text_case.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "measure/agent/rig_scene_detail.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGaffGenOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "rig/bateau.h"
#include "rig/bdf.h"
#include "rig/bdf_params.h"
#include "rig/coque.h"
#include "rig/coque_params.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "sail_placement/liste_triangu.h"
#include "sail_placement/triangulation.h"
#include "rig/repere_mat.h"
#include "scene/elt3d_complexe.h"

namespace rig_scene_detail {
namespace {

constexpr double kPi = std::numbers::pi;
// Any field below this was not measured.
constexpr float kSeuilNonMesure = -999999.0f;
// A new sheet's forestay-to-bow distance lies below this.
constexpr float kSeuilBowNonMesure = -99.0f;

float enRadians(float p_degres) { return float(double(p_degres) * kPi / 180.0); }

// One tube section as the DES reader makes it: elliptic, no inner outline, resampled.
void ajouterSectionTube(t_pMat& p_bloc, float p_a, float p_b, float p_hauteur, const t_vect2& p_decalage) {
  // The six lists run in parallel, one entry per section in each. Adding to one without the others
  // would shift the data of the sections that follow.
  p_bloc.f_sectionsTube.ajouter({p_a, p_b, p_hauteur});
  p_bloc.f_listePolySections.Ajouter(std::make_unique<t_polygone_2d>());
  p_bloc.f_listeRefSections.Add("");
  p_bloc.f_listePolySectionsInternes.ajouter(std::make_unique<t_liste_polygone_2d>());
  p_bloc.f_listeRediscretiseSections.ajouter(true);
  p_bloc.f_OffsetSectionsTube.ajouter(p_decalage);
}

void ajouterPointMat(t_pMat& p_bloc, const std::string& p_nom, const t_vect3& p_point) {
  // Names and points are paired by index, so both lists must grow together. The copying loops
  // below read no further than the shorter of the two.
  p_bloc.listeNoms.Add(p_nom);
  p_bloc.listePoints.ajouter(p_point);
}

// A text shorter than the prefix does not match. An empty prefix matches any text.
bool commencePar(const std::string& p_texte, const std::string& p_debut) {
  return p_texte.compare(0, p_debut.size(), p_debut) == 0;
}

// ---- Quantities

t_cotesRig calculerCotes(const t_BoatGenOD& S, const t_GvKwoOD* p_gv) {
  t_cotesRig c;
  // The sheet is borrowed, not copied, so it must outlive the quantities.
  c.S = &S;
  // The floor of 0.01 keeps the half width above zero, so the tube sections scaled from it never
  // collapse when the width is missing.
  c.M = S.f_MastWidth < 0.01f ? 0.01f : S.f_MastWidth;
  c.N = c.M / 2;
  // Without a measured thickness the section is taken as two thirds as thick as it is wide: a
  // width of 0.15 gives N = 0.075 and O = 0.05.
  c.O = S.f_MastThickness > 0.0001f ? S.f_MastThickness / 2 : c.N * 2 / 3;
  // Height counted from the roof: P 12, BAS 1 and 0.2 above the luff give 13.2. If the mainsail
  // sheet has a maximum luff, it takes the place of P, so a luff of 12.1 gives 13.3.
  c.Q = S.f_P + S.f_BASRoof + S.f_MainMaxLuffToTopMast;
  if (p_gv != nullptr && p_gv->f_B_MAXLUFF > 0.001f)
    c.Q = p_gv->f_B_MAXLUFF + S.f_BASRoof + S.f_MainMaxLuffToTopMast;
  c.R = S.f_RoofToDeckAtMastPos;
  c.Hm = S.f_WaterlineToDeckAtMastPos;
  // An unmeasured distance becomes 5% of J: with J = 4 the bow lies 0.2 ahead of the forestay and
  // V is 4.2.
  c.bow = S.f_HullForestayToBow < kSeuilBowNonMesure ? 0.05f * S.f_J : S.f_HullForestayToBow;
  c.V = S.f_J + c.bow;
  c.W = S.f_TackToBackStay > 0.001f ? S.f_TackToBackStay : 1.2f * S.f_E;
  c.C = S.f_CraneLength;
  c.jumper = Str01ToBool(S.f_guignol, false);
  // Runners need both I, which sets their height on the mast, and a measured backstay distance.
  // The raw field is tested here, so the 1.2 * E fallback in W does not enable them.
  c.runners = Str01ToBool(S.f_bastaques, false) && S.f_I > 0.01f && S.f_TackToBackStay > 0.01f;
  c.typeCoque = S.f_HullType;
  c.catamaran = S.f_HullType == 3;

  c.sweep = 0;
  // A straight or unnamed spreader type keeps a sweep of 0, as does a missing chain plate
  // distance.
  if (S.f_mast_TypeBdf != "Straight" && !S.f_mast_TypeBdf.empty() && S.f_ChainPlatesDistance > 0) {
    // Angle seen from above, from the mast's side to the chain plate, negative when the plate lies
    // behind the mast's centre. With the plate 0.225 behind the aft face, N 0.075, a distance of
    // 2.1 and O 0.05, it is -atan(0.3 / 1.0), about -0.29 rad.
    c.sweep = -float(std::atan(double(S.f_ChainPlatesPosVsBackMast + c.N) / double(S.f_ChainPlatesDistance / 2 - c.O)));
    // Chain plates exactly on the mast's corner give 0/0.
    if (std::isnan(c.sweep)) c.sweep = 0;
  }
  // A second spreader longer than the first sets separateD1 by itself, whatever the D1 distance.
  // Otherwise D1 must be measured and differ from the main distance by more than 0.001.
  c.longerSecond = !c.catamaran && S.f_mast_NbBdf >= 2 && S.f_Spreader2Length > S.f_Spreader1Length;
  c.separateD1 = c.longerSecond || (S.f_ChainPlatesDistanceD1 > 0.001f &&
                                    std::fabs(S.f_ChainPlatesDistanceD1 - S.f_ChainPlatesDistance) > 0.001f);
  return c;
}

// ---- Hull

// One column of the hull table.
struct t_colonneCoque {
  // In degrees, like alpha_Etrave; ajouterCoque converts it to radians for the overhang.
  float alpha_Tab;
  float H_bas_Tab_arr;
  float alpha_Etrave;
  float Pos_Larg_max;
  // Measured from the bow, like roofBackDefaut, and used when the sheet has no roof position
  // relative to the mast.
  float roofFrontDefaut;
  float roofBackDefaut;
  // Fraction of the roof's length, from its front, where the intermediate section goes when the
  // mast does not stand within the roof.
  float f;
  float Roof_height_front;
  float Roof_width_front;
  float Roof_width_back;
  // Fraction of the roof's length, from its front, where the roof is widest.
  float g;
  float Larg_haut_Tab_arr;
  float Larg_bas_Tab_arr;
};

// The angles and heights of the table, which the length needs first.
void anglesTable(int32_t p_type, float p_Hm, float& pv_alphaTab, float& pv_HbasTab, float& pv_alphaEtrave) {
  // Depends on nothing but the type and the deck height, so it can run before the hull length is
  // known. Types other than 0 to 3, including the initial -1, take the default column.
  switch (p_type) {
    case 0: pv_alphaTab = 30; pv_HbasTab = 0; pv_alphaEtrave = 10; return;
    case 1: pv_alphaTab = -43; pv_HbasTab = 0.55f * p_Hm; pv_alphaEtrave = 50; return;
    case 2: pv_alphaTab = 0; pv_HbasTab = 0.01f * p_Hm; pv_alphaEtrave = 0; return;
    case 3: pv_alphaTab = 30; pv_HbasTab = 0.01f * p_Hm; pv_alphaEtrave = 0; return;
    default: pv_alphaTab = 21.5f; pv_HbasTab = 0; pv_alphaEtrave = 1; return;
  }
}

// The rest of the column, from L = Long_tot, B = Larg_max, Wr = Roof_width_max.
t_colonneCoque colonneTable(int32_t p_type, float L, float B, float Wr, float p_R, float p_J, float p_Hm) {
  t_colonneCoque k{};
  // The same values ajouterCoque already obtained; they are repeated so that the column is
  // complete by itself.
  anglesTable(p_type, p_Hm, k.alpha_Tab, k.H_bas_Tab_arr, k.alpha_Etrave);
  switch (p_type) {
    case 0:
      k.Pos_Larg_max = 0.64f * L; k.roofFrontDefaut = 0.2f * L; k.roofBackDefaut = 0.67f * L; k.f = 0.5f;
      k.Roof_height_front = 0; k.Roof_width_front = 0.5f * Wr; k.Roof_width_back = Wr; k.g = 0.7f;
      k.Larg_haut_Tab_arr = 0.8f * B; k.Larg_bas_Tab_arr = 0.57f * B;
      break;
    case 1:
      k.Pos_Larg_max = 0.55f * L; k.roofFrontDefaut = 0.2f * L; k.roofBackDefaut = 0.67f * L; k.f = 0.5f;
      k.Roof_height_front = 0; k.Roof_width_front = 0.2f * Wr; k.Roof_width_back = 0.9f * Wr; k.g = 0.7f;
      k.Larg_haut_Tab_arr = 0.32f * B; k.Larg_bas_Tab_arr = 0.05f * B;
      break;
    case 2:
      k.Pos_Larg_max = 0.7f * L; k.roofFrontDefaut = 0.25f * L; k.roofBackDefaut = 0.55f * L; k.f = 0.5f;
      k.Roof_height_front = 0; k.Roof_width_front = 0.5f * Wr; k.Roof_width_back = Wr; k.g = 0.7f;
      k.Larg_haut_Tab_arr = 0.86f * B; k.Larg_bas_Tab_arr = 0.6f * B;
      break;
    case 3:
      k.Pos_Larg_max = 0.53f * L; k.roofFrontDefaut = 0.345f * L; k.roofBackDefaut = 0.707f * L; k.f = 0.365f;
      k.Roof_height_front = 0.67f * p_R; k.Roof_width_front = 0.3f * Wr; k.Roof_width_back = Wr; k.g = 0.511f;
      k.Larg_haut_Tab_arr = 0.196f * B; k.Larg_bas_Tab_arr = 0.131f * B;
      break;
    default:
      // The default column places the roof from J instead of the hull length: J = 4 puts it from 2
      // to 5.2 behind the bow.
      k.Pos_Larg_max = L * 2 / 3; k.roofFrontDefaut = p_J / 2; k.roofBackDefaut = 1.3f * p_J; k.f = 0.5f;
      k.Roof_height_front = 0; k.Roof_width_front = 0.5f * Wr; k.Roof_width_back = Wr; k.g = 0.7f;
      k.Larg_haut_Tab_arr = 0.95f * B / 1.2f; k.Larg_bas_Tab_arr = 0.8f * B / 1.2f;
      break;
  }
  return k;
}

t_Coque* ajouterCoque(t_repere_cplx& p_repere, const t_cotesRig& c) {
  const t_BoatGenOD& S = *c.S;
  auto p = std::make_unique<t_pCoque>();
  p->nom = "Hull";
  p->teinte = kNoir;
  p->typeBateau = c.typeCoque == 3 ? 1 : 0;
  p->diago = 0.02f;

  // Lengths along the hull count from the bow, while the boat frame has its origin at the mast's
  // front face; V is the distance between the two.
  p->cotesGen.InternalPointRefX = -c.V;
  p->cotesGen.InternalPointRefY = 0;
  p->cotesGen.InternalPointRefZ = 0;
  p->cotesGen.NewRefMode = 1;
  p->cotesGen.DrawCentralLine = false;

  t_cotesCoque& h = p->cotesCoque;
  h.Pos_Pont_max = c.V;
  h.Pont_max = c.Hm;
  h.H_bas_Etrave = 0;
  h.H_haut_Etrave = S.f_WaterlineToDeckAtForestayPos;
  h.H_haut_Tab_arr = S.f_WaterlineToDeckAtStern;
  // The two deck heights above come first, because the transom overhang below needs the stern
  // height as well as the angle and lower height set here.
  anglesTable(c.typeCoque, c.Hm, h.alpha_Tab, h.H_bas_Tab_arr, h.alpha_Etrave);
  // The transom overhang, and the distance behind the mast where the backstay line from
  // the crane end through the tack-to-backstay point meets the deck.
  const double T = std::tan(double(h.alpha_Tab) * kPi / 180) * (double(h.H_haut_Tab_arr) - h.H_bas_Tab_arr);
  // Height of the crane above the boom's tack, the drop over which the backstay line moves from C
  // to W behind the mast.
  const double hauteurPente = double(c.Q) - S.f_BASRoof;
  // A mast no higher than the boom gives no slope: the point behind the mast is taken.
  const double Ls = std::fabs(hauteurPente) > 1e-6 ? (double(c.W) - c.C) / hauteurPente * (double(c.Q) + c.R) + c.C + T
                                                   : double(c.W) + T;
  // A measured length wins over the estimate. With W 6, C 0.2, Q 13.2, BAS 1 and R 0.5, the line
  // meets the deck at 5.8 / 12.2 * 13.7 + 0.2, about 6.71 behind the mast; the transom overhang
  // and V are then added.
  h.Long_tot = S.f_HullLengthOverAll > 0.001f ? S.f_HullLengthOverAll : float(Ls + c.V);
  // Without a measured beam, 22.8% of P is used: P = 12 gives about 2.74.
  h.Larg_max = S.f_HullMaxBeam > 0.001f ? S.f_HullMaxBeam : 0.228f * S.f_P;

  t_cotesRoof& r = p->cotesRoof;
  const float Wr = S.f_RoofMaxWidth < kSeuilNonMesure ? 0.77f * h.Larg_max : S.f_RoofMaxWidth;
  // Length, beam and roof width must be final by now, since most of the column is a proportion of
  // them.
  const t_colonneCoque k = colonneTable(c.typeCoque, h.Long_tot, h.Larg_max, Wr, c.R, S.f_J, c.Hm);
  h.Pos_Larg_max = k.Pos_Larg_max;
  h.Larg_haut_Tab_arr = k.Larg_haut_Tab_arr;
  h.Larg_bas_Tab_arr = k.Larg_bas_Tab_arr;

  // The sheet measures from the mast, the hull from the bow, hence the subtraction: a roof front
  // 1.5 ahead of the mast with V = 4.2 lands at 2.7. The roof's back is measured from the mast's
  // aft face, so the mast width M is added to it.
  r.Roof_pos_front = S.f_RoofFrontToMastFront < kSeuilNonMesure ? k.roofFrontDefaut : c.V - S.f_RoofFrontToMastFront;
  r.Roof_pos_back = S.f_RoofBackToMastBack < kSeuilNonMesure ? k.roofBackDefaut : c.V + S.f_RoofBackToMastBack + c.M;
  // The intermediate section stands at the mast's front face when that lies strictly inside the
  // roof, because the height given to it, R, is the one measured at the mast.
  r.Roof_pos_inter = r.Roof_pos_front < c.V && c.V < r.Roof_pos_back
                         ? c.V
                         : r.Roof_pos_front + k.f * (r.Roof_pos_back - r.Roof_pos_front);
  r.Roof_height_front = k.Roof_height_front;
  r.Roof_height_inter = c.R;
  r.Roof_height_back = c.R;
  r.Roof_width_max = Wr;
  r.Roof_width_front = k.Roof_width_front;
  r.Roof_width_back = k.Roof_width_back;
  r.Roof_width_max_pos = r.Roof_pos_front + k.g * (r.Roof_pos_back - r.Roof_pos_front);

  t_cotesCata& cata = p->cotesCata;
  // Hulls other than type 3 keep zeros here.
  cata = {0, 0, 0, 0};
  if (c.typeCoque == 3) {
    // A quarter of the overall beam: 7.2 across gives 1.8.
    cata.HullMaxBeam = h.Larg_max / 4;
    cata.FrontCrossBeamPos = c.bow;
    cata.FrontCrossBeamHeight =
        S.f_HullCataFrontBeamHeight < 0.001f ? S.f_WaterlineToDeckAtForestayPos : S.f_HullCataFrontBeamHeight;
    cata.SeagullStrikerHeight = S.f_HullCataSeagullStrikerHeight;
  }

  auto coque = std::make_unique<t_Coque>(std::move(p));
  // The address is taken before ownership moves to the frame. The caller gets a borrowed pointer,
  // valid as long as the frame keeps the element.
  t_Coque* resultat = coque.get();
  p_repere.ajouter_element(std::move(coque));
  return resultat;
}

// ---- Mast

void cintreMat(const t_BoatGenOD& S, float p_Q, t_pMat& p_bloc) {
  const std::string& cintre = S.f_mast_MastBend;
  if (cintre == "Measured") {
    // The depth is stored relative to the mast's height: 0.10 unloaded and 0.20 loaded on a height
    // of 13.2 give 0.15 / 13.2, about 0.011. The fixed cases below are ratios of the same kind.
    p_bloc.f_vaCintre = (S.f_mast_CintreMaxUnloadedMast + S.f_mast_CintreMaxLoadedMast) / 2 / p_Q;
    if (!std::isfinite(p_bloc.f_vaCintre)) p_bloc.f_vaCintre = 0;  // a mast of no height
    const float pu = S.f_mast_CintreMaxPosUnloadedMast;
    const float pl = S.f_mast_CintreMaxPosLoadedMast;
    // A position of 0.1 or less counts as not measured. Both positions are averaged, one alone is
    // taken as is, and 0.6 stands in when neither is given.
    if (pu > 0.1f && pl > 0.1f)
      p_bloc.f_poCintre = (pu + pl) / 2;
    else if (pu > 0.1f)
      p_bloc.f_poCintre = pu;
    else if (pl > 0.1f)
      p_bloc.f_poCintre = pl;
    else
      p_bloc.f_poCintre = 0.6f;
  } else if (cintre == "Medium") {
    p_bloc.f_vaCintre = 0.007f;
    p_bloc.f_poCintre = 0.57f;
  } else if (cintre == "Bent") {
    p_bloc.f_vaCintre = 0.014f;
    p_bloc.f_poCintre = 0.57f;
  } else if (cintre == "Straight") {
    p_bloc.f_vaCintre = 0.002f;
    p_bloc.f_poCintre = 0.57f;
  } else {
    // An empty or unknown text gives no bend at all, unlike "Straight", which keeps a slight
    // 0.002.
    p_bloc.f_vaCintre = 0;
    p_bloc.f_poCintre = 0.6f;
  }
}

void pointsMat(const t_cotesRig& c, const t_bateau& p_bateau, const t_Mat* p_ancienMat, t_pMat& p_bloc) {
  // Mast points are {distance forward of the aft face, sideways, height above the roof}: x is 0 on
  // the aft face, N at the centre and M on the front face. In the boat frame the height is the
  // second coordinate instead.
  const t_BoatGenOD& S = *c.S;
  const bool tripod = S.f_mast_TypeBdf == "Tripod";
  for (int32_t i = 1; i <= S.f_mast_NbBdf; ++i) {
    const float hi = HauteurSpreader(S, i);
    // ajouterSpreaders builds the same names from the same count, so the two loops must stay in
    // step. The forward point of a tripod sits on the front face.
    ajouterPointMat(p_bloc, "PosSpreader_" + std::to_string(i), {c.N, 0, hi});
    if (tripod) ajouterPointMat(p_bloc, "PosFwdSpreader_" + std::to_string(i), {2 * c.N, 0, hi});
  }
  if (c.jumper) {
    // Height of the last spreader, or 0 without spreaders or with more than six levels.
    const float hl = S.f_mast_NbBdf > 6 ? 0 : HauteurSpreader(S, S.f_mast_NbBdf);
    const float hj = S.f_I > 0.01f ? S.f_I - c.R : (c.Q + hl) / 2;
    ajouterPointMat(p_bloc, "PosJumper", {c.N, 0, hj});
  }
  if (c.runners) {
    // Each runner meets the mast on its own side.
    ajouterPointMat(p_bloc, "PosRunnerStbd", {c.N, c.O, S.f_I - c.R});
    ajouterPointMat(p_bloc, "PosRunnerPort", {c.N, -c.O, S.f_I - c.R});
  }
  // ConstruireScenePriseCotesBateau adds the I, I1 and I2 marks under these same thresholds.
  // Changing one side alone would leave a mark asking for a point that was not registered.
  if (S.f_I > 0.01f) {
    ajouterPointMat(p_bloc, "TopShrouds", {c.N, 0, S.f_I - c.R});
    ajouterPointMat(p_bloc, "Mark_I", {c.M, 0, S.f_I - c.R});
  }
  if (S.f_I1 > 0.01f) ajouterPointMat(p_bloc, "Mark_I1", {c.M, 0, S.f_I1 - c.R});
  if (S.f_I2 > 0.01f) ajouterPointMat(p_bloc, "Mark_I2", {c.M, 0, S.f_I2 - c.R});
  ajouterPointMat(p_bloc, "BAS", {0, 0, S.f_BASRoof});
  ajouterPointMat(p_bloc, "MastHead", {c.N, 0, c.Q});
  ajouterPointMat(p_bloc, "CranePos", {0, 0, c.Q});
  ajouterPointMat(p_bloc, "Mark_P", {c.N, 0, S.f_BASRoof + S.f_P});
  // Without a measured contact point, three quarters of the mast's height is used.
  ajouterPointMat(p_bloc, "BackstayContactMeasurementPoint",
                  {0, 0, S.f_BSContactMesPtPosOnMast < kSeuilNonMesure ? 0.75f * c.Q : S.f_BSContactMesPtPosOnMast});

  // The attachment points of the vizad still placed in the rig survive the rebuild.
  if (p_ancienMat == nullptr) return;
  // Identifiers are lowered once here and compared with lowered point names, so case does not
  // matter in the match.
  std::vector<std::string> triangulations;
  const t_liste_triangu& liste = p_bateau.liste_triangu();
  for (int32_t i = 0; i < liste.Count(); ++i)
    if (const t_triangulation* t = liste.get_element(i))
      triangulations.push_back(AnsiLowerCase(t->GetIdentificateur()));
  const t_pMat& ancien = p_ancienMat->pMat();
  const int32_t n = std::min(ancien.listeNoms.Count(), ancien.listePoints.Count());
  for (int32_t i = 0; i < n; ++i) {
    const std::string nom = AnsiLowerCase(ancien.listeNoms[i]);
    // Points the sheet itself creates have no "geo_" prefix. They were already added above from
    // the new measurements and must not come back with old positions.
    if (!commencePar(nom, "geo_")) continue;
    for (const std::string& t : triangulations)
      if (commencePar(nom, t)) {
        // The name keeps its original case and the point its old mast coordinates, without
        // rescaling to a new height. Stopping at the first match avoids adding the point twice
        // when two identifiers are prefixes of its name.
        ajouterPointMat(p_bloc, ancien.listeNoms[i], ancien.listePoints.get_element(i));
        break;
      }
  }
}

t_Mat* ajouterMat(t_repere_cplx& p_repere, const t_cotesRig& c, const t_bateau& p_bateau, const t_Mat* p_ancienMat) {
  const t_BoatGenOD& S = *c.S;
  auto p = std::make_unique<t_pMat>();
  p->nom = "Mast";
  p->teinte = kGrisFonce;
  // The origin of the mast goes to the foot of its aft face, at roof height above the waterline,
  // which leaves the front face at x = 0. faceRepereBateau applies the same rake and offset, so
  // the two must change together.
  p->posi = {-c.M, c.R + c.Hm, 0};
  p->angles = {0, 0, enRadians(S.f_MastRakeDegre)};
  // Two equal sections, at heights 0 and Q, make a tube of constant size. The offset N brings its
  // aft edge to x = 0, where the mast points expect the aft face.
  ajouterSectionTube(*p, c.N, c.O, 0, {c.N, 0});
  ajouterSectionTube(*p, c.N, c.O, c.Q, {c.N, 0});
  p->diago = c.N / 10 < 0.01f ? 0.01f : c.N / 10;
  // Bend and points are filled in while the block is still owned here; two lines further on it
  // moves into the mast.
  cintreMat(S, c.Q, *p);
  pointsMat(c, p_bateau, p_ancienMat, *p);
  auto mat = std::make_unique<t_Mat>(std::move(p));
  t_Mat* resultat = mat.get();
  p_repere.ajouter_element(std::move(mat));
  return resultat;
}

// ---- Spars hanging on the mast

std::unique_ptr<t_pBdf> blocBdf(const std::string& p_nom, float p_longueur, const t_vect2& p_sectionBase,
                                float p_ecartement, const t_vect3& p_decalage, const std::string& p_point) {
  auto p = std::make_unique<t_pBdf>();
  p->nom = p_nom;
  p->teinte = kGris;
  p->Longueur = p_longueur;
  p->SectionBase = p_sectionBase;
  // Spars taper to two thirds of their base section at the tip.
  p->SectionSommet = {p_sectionBase[0] * 2 / 3, p_sectionBase[1] * 2 / 3};
  p->Ecartement = p_ecartement;
  p->Npoints = 16;
  p->DecalageAngulaire = p_decalage;
  // Must equal the name ajouterMat gives the mast, since the attachment is found by name.
  p->f_RefPt1 = "Mast";
  p->f_RefInternePt1 = p_point;
  p->f_UseRefOrientation = true;
  return p;
}

void ajouterSpreaders(t_repere_cplx& p_repere, const t_cotesRig& c) {
  const t_BoatGenOD& S = *c.S;
  // Catamarans get four fifths of the sweep; c.sweep itself stays raw.
  const float angleSweep = c.catamaran ? c.sweep * 4 / 5 : c.sweep;
  const t_vect2 section{2 * c.N / 3, c.N / 3};
  // Levels above the sixth still get an element, with length 0, because LongueurSpreader returns 0
  // for them.
  for (int32_t i = 1; i <= S.f_mast_NbBdf; ++i) {
    const std::string numero = std::to_string(i);
    const float longueur = LongueurSpreader(S, i);
    auto p = blocBdf("Spreader_" + numero, longueur, section, c.O,
                     {-enRadians(SpreaderRiseDegrees(i, S.f_mast_NbBdf)), angleSweep, 0}, "PosSpreader_" + numero);
    if (S.f_mast_TypeBdf == "Swept Boomerang") {
      p->f_cintreMax = -0.05f;
      p->f_posCintreMax = 0.5f;
    }
    p_repere.ajouter_element(std::make_unique<t_Bdf>(std::move(p)));
    // The forward spreader is two thirds as long as its pair and turned a quarter turn. Its
    // spacing is 0 because its point already lies on the front face.
    if (S.f_mast_TypeBdf == "Tripod")
      p_repere.ajouter_element(std::make_unique<t_Bdf>(blocBdf("FwdSpreader_" + numero, longueur * 2 / 3, section, 0,
                                                               {0, float(kPi / 2), 0}, "PosFwdSpreader_" + numero)));
  }
  if (c.jumper) {
    // The jumper is three quarters of the last spreader: 1.2 gives 0.9. Without spreaders its
    // length is 0. Its fixed angle, 0.2617994 rad, is 15 degrees.
    const float dernier = S.f_mast_NbBdf >= 1 ? LongueurSpreader(S, S.f_mast_NbBdf) : 0;
    p_repere.ajouter_element(std::make_unique<t_Bdf>(
        blocBdf("Jumper", dernier * 3 / 4, {3 * c.N / 5, 2 * c.N / 5}, c.O, {0, 0.2617994f, 0}, "PosJumper")));
  }
}

t_repere_mat* ajouterRepereMat(t_repere_cplx& p_repere, const std::string& p_nom, const std::string& p_espar,
                               const std::string& p_point) {
  auto p = std::make_unique<t_pRepere_Mat>();
  p->nom = p_nom;
  p->f_RefPt1 = p_espar;
  p->f_RefInternePt1 = p_point;
  p->f_UseRefOrientation = true;
  auto repere = std::make_unique<t_repere_mat>(std::move(p));
  t_repere_mat* resultat = repere.get();
  p_repere.ajouter_element(std::move(repere));
  return resultat;
}

void ajouterCrane(t_repere_cplx& p_repere, const t_cotesRig& c, const std::string& p_nomMat) {
  // Written as a negated comparison so that a NaN length also builds no crane.
  if (!(c.C > 0.001f)) return;
  t_repere_mat* ref = ajouterRepereMat(p_repere, "CraneRef", p_nomMat, "CranePos");
  auto p = std::make_unique<t_pMat>();
  p->nom = "Crane";
  p->teinte = kGris;
  // The quarter turn lays the tube across the mast rather than along it.
  p->angles = {0, 0, float(kPi / 2)};
  // Both offsets equal minus the half size of their section, so one edge stays at x = 0 from end
  // to end and the taper is all on the other side.
  ajouterSectionTube(*p, c.N / 2, 0.3f * c.O, 0, {-c.N / 2, 0});
  ajouterSectionTube(*p, c.N / 8, 0.3f * c.O, c.C, {-c.N / 8, 0});
  ref->ajouter_element(std::make_unique<t_Mat>(std::move(p)));
}

// ---- Faces and the sheets' rig values

std::unique_ptr<t_polygone_3d> faceRepereBateau(const t_polygone_3d& p_face, const t_cotesRig& c) {
  // A copy is moved, so the mast's own face keeps its local coordinates.
  auto face = std::make_unique<t_polygone_3d>(p_face);
  face->rotate(enRadians(c.S->f_MastRakeDegre), {0, 0, 1});
  face->translate({-c.M, c.R + c.Hm, 0});
  return face;
}

RigPlacementInfo infoPositionnement(const t_cotesRig& c, const t_polygone_3d* p_avant, const t_polygone_3d* p_arriere) {
  const t_BoatGenOD& S = *c.S;
  RigPlacementInfo info;
  info.BASRoof = S.f_BASRoof;
  info.RoofHeight = c.R;
  info.MastRakeDegre = S.f_MastRakeDegre;
  info.I = S.f_I;
  info.J = S.f_J;
  info.MastWidth = S.f_MastWidth;
  info.I2 = S.f_I2;
  info.J2 = S.f_J2;
  // Bare pointers: the polygons belong to the caller and must stay alive for as long as a sheet
  // reads them.
  info.poly3dFaceAvantMat = p_avant;
  info.poly3dFaceArriereMat = p_arriere;
  info.I1 = S.f_I1;
  info.J1 = S.f_J1;
  info.WaterlineToDeckAtMastPos = S.f_WaterlineToDeckAtMastPos;
  info.WaterlineToDeckAtForestayPos = S.f_WaterlineToDeckAtForestayPos;
  info.WaterlineToDeckAtInnerstayPos = S.f_WaterlineToDeckAtInnerstayPos;
  info.WaterlineToDeckAtBowspritPos = S.f_WaterlineToDeckAtBowspritPos;
  info.WaterlineToDeckAtStern = S.f_WaterlineToDeckAtStern;
  info.MastBend = S.EvaluatedMastBend();
  info.MastBendPos = S.EvaluatedMastBendPos();
  info.ChainPlatesDistance = S.f_ChainPlatesDistance;
  return info;
}

// ---- Boom

// The boom's angles about y and z from the tack-to-clew direction.
t_vect3 anglesBome(const t_vect3& p_d) {
  // First the turn about the vertical from straight aft to the boom. Undoing it brings the
  // direction back into the x-y plane, where the second angle gives the slope.
  const float theta1 = angle_vecteurs_projetes({0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, p_d);
  t_vect3 tourne{};
  rotation_autour_axe_3d({0, 0, 0}, {0, 1, 0}, p_d, -theta1, tourne);
  const float theta2 = angle_vecteurs_projetes({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, tourne);
  // A tube with zero angles stands upright like the mast, hence the added quarter turn. A clew
  // straight aft of the tack, {-5, 0, 0}, has both measured angles at 0 and gives {0, 0, pi/2}.
  return {0, theta1, float(double(theta2) + kPi / 2)};
}

void ajouterBome(t_repere_cplx& p_repere, const t_cotesRig& c, const t_GvKwoOD* p_gv, const t_GaffGenOD* p_gaff,
                 const t_Mat* p_ancienneBome) {
  float Lb = 0;
  t_vect3 amure{}, ecoute{};
  // The mainsail sheet comes first, then the gaff sheet. Either must hold boat measurements and a
  // foot above 0.001; otherwise there is no boom and so no E mark.
  if (p_gv != nullptr && p_gv->f_ISBOATMEASUREMENT == 1 && p_gv->f_B_MAXFOOT > 0.001f) {
    Lb = p_gv->f_B_MAXFOOT;
    t_vect3 drisse{}, basePotence{}, extPotence{}, basePataras{};
    p_gv->CalculateAncPoints(amure, drisse, ecoute, basePotence, extPotence, basePataras,
                             /*p_WithSheetingAngle=*/true);
  } else if (p_gaff != nullptr && p_gaff->f_ISBOATMEASUREMENT == 1 && p_gaff->f_B_FootStraightLength > 0.001f) {
    Lb = p_gaff->f_B_FootStraightLength;
    t_vect3 drisse{}, pic{};
    p_gaff->CalculateAncPoints(amure, drisse, ecoute, pic, /*p_WithSheetingAngle=*/true);
  } else {
    return;
  }
  const t_vect3 d{ecoute[0] - amure[0], ecoute[1] - amure[1], ecoute[2] - amure[2]};
  // The boom's size follows the mast's: a width of 0.15 gives a = 0.1, a half height of 0.05 and a
  // half thickness of about 0.033.
  const float a = c.M * 2 / 3;
  const float hb = a / 2;
  const float tb = hb * 2 / 3;

  auto p = std::make_unique<t_pMat>();
  p->nom = "Boom";
  p->teinte = kGrisFonce;
  p->f_RefPt1 = "Mast";
  p->f_RefInternePt1 = "BAS";
  p->angles = anglesBome(d);
  ajouterSectionTube(*p, hb, tb, 0, {-hb, 0});
  // The boom runs 2% past the foot: 5 gives 5.1. The offset -hb puts its edge, not its centre, on
  // the line through the tack.
  ajouterSectionTube(*p, hb, tb, 1.02f * Lb, {-hb, 0});
  // All "geo_" points of the old boom are carried over; no match with a vizad is required here,
  // unlike on the mast.
  if (p_ancienneBome != nullptr) {
    const t_pMat& ancien = p_ancienneBome->pMat();
    const int32_t n = std::min(ancien.listeNoms.Count(), ancien.listePoints.Count());
    for (int32_t i = 0; i < n; ++i)
      if (commencePar(AnsiLowerCase(ancien.listeNoms[i]), "geo_"))
        ajouterPointMat(*p, ancien.listeNoms[i], ancien.listePoints.get_element(i));
  }
  const bool marqueE = c.S->f_E > 0.01f;
  if (marqueE) ajouterPointMat(*p, "Mark_E", {-hb, 0, c.S->f_E});
  p_repere.ajouter_element(std::make_unique<t_Mat>(std::move(p)));
  // The mark waits until the boom is in the frame, as it refers to it by name. These dimensions
  // carry the boom's sizes, which an E mark is scaled from.
  if (marqueE) {
    t_dimensionsMarques dims{c.N, c.O, c.Q, hb, tb, Lb};
    AjouterMarqueMesure(p_repere, dims, "EMarkRef", "Boom", "Mark_E", t_genreMarqueMesure::E, kNoir, "EMark");
  }
}

t_Mat* espar(t_elt3d_complexe& p_groupe, const std::string& p_nom) {
  // Null when the name is missing or belongs to an element that is not a t_Mat; the callers accept
  // both as "no old spar".
  return dynamic_cast<t_Mat*>(p_groupe.trouve_element(p_nom, true));
}

}  // namespace

float LongueurSpreader(const t_BoatGenOD& S, int32_t p_indice) {
  switch (p_indice) {
    case 1: return S.f_Spreader1Length;
    case 2: return S.f_Spreader2Length;
    case 3: return S.f_Spreader3Length;
    case 4: return S.f_Spreader4Length;
    case 5: return S.f_Spreader5Length;
    case 6: return S.f_Spreader6Length;
    default: return 0;
  }
}

float HauteurSpreader(const t_BoatGenOD& S, int32_t p_indice) {
  switch (p_indice) {
    case 1: return S.f_Spreader1height;
    case 2: return S.f_Spreader2height;
    case 3: return S.f_Spreader3height;
    case 4: return S.f_Spreader4height;
    case 5: return S.f_Spreader5height;
    case 6: return S.f_Spreader6height;
    default: return 0;
  }
}

}  // namespace rig_scene_detail

std::string SuffixeCote(int32_t p_cote) {
  switch (p_cote) {
    case 0: return "Stbd";
    case 1: return "Port";
    case 2: return "Fwd";
    default: return std::string();
  }
}

float SpreaderRiseDegrees(int32_t p_indice, int32_t p_nbSpreaders) {
  // Rows: spreader 1 to 5; columns: 1 to 6 levels. The sixth spreader always rises 10.2.
  static constexpr float kMontee[5][6] = {
      {5, 1.2f, 0.8f, 0.3f, 0.2f, 0},
      {0, 5.2f, 2.45f, 1.4f, 1.1f, 0.68f},
      {0, 0, 5.75f, 3.6f, 2.9f, 2.04f},
      {0, 0, 0, 6.9f, 5.6f, 4.08f},
      {0, 0, 0, 0, 9.2f, 6.8f},
  };
  // Tested before the range check, so the sixth spreader gets its value whatever the number of
  // levels.
  if (p_indice == 6) return 10.2f;
  if (p_indice < 1 || p_indice > 5 || p_nbSpreaders < 1 || p_nbSpreaders > 6) return 0;
  // Spreader 2 of 3 reads row 1, column 2: 2.45. The zeros below the diagonal are for spreaders
  // numbered above the level count.
  return kMontee[p_indice - 1][p_nbSpreaders - 1];
}

void AjouterMarqueMesure(t_repere_cplx& p_repere, const t_dimensionsMarques& p_dims, const std::string& p_nomRepere,
                         const std::string& p_nomEspar, const std::string& p_nomPoint, t_genreMarqueMesure p_genre,
                         const t_coulRGB& p_couleur, const std::string& p_nomMarque) {
  using namespace rig_scene_detail;
  // The tube goes inside this frame rather than straight into p_repere, so it is placed relative
  // to the spar's named point.
  t_repere_mat* ref = ajouterRepereMat(p_repere, p_nomRepere, p_nomEspar, p_nomPoint);
  auto p = std::make_unique<t_pMat>();
  p->nom = p_nomMarque;
  p->teinte = p_couleur;
  const float N = p_dims.N, O = p_dims.O, Q = p_dims.Q;
  switch (p_genre) {
    case t_genreMarqueMesure::P:
      // A ring 5% larger than the mast, so that it shows around it; its height is Q / 400, or
      // 0.033 for a mast of 13.2.
      ajouterSectionTube(*p, 1.05f * N, 1.05f * O, 0, {0, 0});
      ajouterSectionTube(*p, 1.05f * N, 1.05f * O, Q / 400, {0, 0});
      break;
    case t_genreMarqueMesure::I:
      ajouterSectionTube(*p, 0.5f * N, 0.5f * O, 0, {0, 0});
      ajouterSectionTube(*p, 0.5f * N, 0.5f * O, Q / 800, {0, 0});
      // Lowered by half its height of Q / 800, which centres the mark on the measured point. Set
      // back 0.3 N with a half depth of 0.5 N, it stands 0.2 N proud of the front face.
      p->posi = {-0.3f * N, -Q / 1600, 0};
      break;
    case t_genreMarqueMesure::E:
      // Scaled from hb, tb and Lb, so the caller must fill these in; at zero the mark has no size.
      ajouterSectionTube(*p, 1.05f * p_dims.hb, 1.05f * p_dims.tb, 0, {0, 0});
      ajouterSectionTube(*p, 1.05f * p_dims.hb, 1.05f * p_dims.tb, p_dims.Lb / 200, {0, 0});
      break;
  }
  ref->ajouter_element(std::make_unique<t_Mat>(std::move(p)));
}

void ConstruireScenePriseCotesBateau(t_bateau& p_bateau, t_repere_cplx& p_repere, t_PriseCotesOD* p_priseCotesBateau,
                                     t_PriseCotesOD* p_priseCotesGe, t_GvKwoOD* p_priseCotesGv,
                                     t_GaffGenOD* p_priseCotesGaff, std::unique_ptr<t_polygone_3d>& pv_faceAvant,
                                     std::unique_ptr<t_polygone_3d>& pv_faceArriere) {
  using namespace rig_scene_detail;
  // Cleared before anything else, so that the early return below leaves both faces null.
  pv_faceAvant.reset();
  pv_faceArriere.reset();

  // The old elements wait in a frame of their own until the new ones have taken what
  // they keep from them.
  auto anciens = std::make_unique<t_repere_cplx>();
  for (auto& e : p_repere.f_elements.vider_sans_detruire())
    if (e) anciens->ajouter_element(std::move(e));
  // Borrowed from anciens and valid until it is reset near the end; either may be null on a first
  // build.
  const t_Mat* ancienMat = espar(*anciens, "Mast");
  const t_Mat* ancienneBome = espar(*anciens, "Boom");

  // Nothing to build.
  const auto* S = dynamic_cast<const t_BoatGenOD*>(p_priseCotesBateau);
  // The frame has already been emptied, so returning here leaves no rig and destroys the old
  // elements. The negated comparison also turns away a P that is NaN.
  if (S == nullptr || !S->EstDeClasse(kClasseBoatGenOD) || !(S->f_P > 0.001f)) return;

  const t_cotesRig c = calculerCotes(*S, p_priseCotesGv);

  // Hull and mast.
  t_Coque* coque = ajouterCoque(p_repere, c);
  t_Mat* mat = ajouterMat(p_repere, c, p_bateau, ancienMat);
  AjouterAncrageCoque(*coque, "MastBaseFront", {0, c.R + c.Hm, 0});

  // Measurement marks.
  const t_dimensionsMarques dims{c.N, c.O, c.Q, 0, 0, 0};
  const std::string nomMat = mat->GetIdentificateur();
  AjouterMarqueMesure(p_repere, dims, "PMarkRef", nomMat, "Mark_P", t_genreMarqueMesure::P, kNoir, "PMark");
  if (S->f_I > 0.01f)
    AjouterMarqueMesure(p_repere, dims, "IMarkRef", nomMat, "Mark_I", t_genreMarqueMesure::I, kNoir, "IMark");
  if (S->f_I1 > 0.01f)
    AjouterMarqueMesure(p_repere, dims, "I1MarkRef", nomMat, "Mark_I1", t_genreMarqueMesure::I, kNoir, "I1Mark");
  if (S->f_I2 > 0.01f)
    AjouterMarqueMesure(p_repere, dims, "I2MarkRef", nomMat, "Mark_I2", t_genreMarqueMesure::I, kNoir, "I2Mark");

  // Spreaders, jumper strut, crane.
  ajouterSpreaders(p_repere, c);
  ajouterCrane(p_repere, c, nomMat);

  // The faces in the boat frame, and the sheets' rig values. Invalidating the frame
  // invalidates the mast too; the faces build it once, or read the build its marks asked for.
  p_repere.reassigne_scene(&p_repere);
  p_repere.invalider3D();
  auto faceAvant = faceRepereBateau(mat->Getpoly3dFaceAvant(), c);
  auto faceArriere = faceRepereBateau(mat->Getpoly3dFaceArriere(), c);
  // Lengthened by 1 at its end before the sheets and the wires receive it; the front face keeps
  // its length.
  faceArriere->prolongerDe(1, /*p_start=*/false, /*p_end=*/true, /*p_addExtremities=*/false);
  const RigPlacementInfo info = infoPositionnement(c, faceAvant.get(), faceArriere.get());
  // The three sheets get the same values, and those not given are skipped. This precedes the boom,
  // which asks the mainsail or gaff sheet for its tack and clew points.
  for (t_PriseCotesOD* feuille : {p_priseCotesGe, static_cast<t_PriseCotesOD*>(p_priseCotesGv),
                                  static_cast<t_PriseCotesOD*>(p_priseCotesGaff)})
    if (feuille != nullptr) feuille->MAJInfoPositionnementGeometry(info);

  // Boom.
  ajouterBome(p_repere, c, p_priseCotesGv, p_priseCotesGaff, ancienneBome);

  // Wires and hull anchors, then the new scene is made whole.
  t_sceneRig scene{&p_repere, coque, mat, faceArriere.get(), p_priseCotesGv};
  AjouterCablesEtAncrages(c, scene);
  // Done a second time because the boom and wires joined the frame after the first pass.
  p_repere.reassigne_scene(&p_repere);
  p_repere.invalider3D();
  // The old elements can go only now: ancienMat and ancienneBome pointed into them while the new
  // mast and boom were built.
  anciens.reset();
  // Moving the owners leaves the polygons at the same address, so the pointers given to the sheets
  // through info still designate them.
  pv_faceAvant = std::move(faceAvant);
  pv_faceArriere = std::move(faceArriere);
  p_repere.reassigne_scene(&p_repere);
}
