// Genoa geometry, kind 4: its parameter block (record, DES description) and the element
// (triangle from the fore-triangle and the sail's measures, wire figure).

#include "sail_placement/tri_genois4.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/string_list.h"
#include "sail_placement/champs_des.h"
#include "sail_placement/champs_flux.h"
#include "sail_placement/des_description.h"
#include "sail_placement/genois_plan.h"

namespace genois4_detail {

constexpr const char* kMessageGenois4 = "Genoa(4) geometry calculation error; invalid input.";
// The reference line at the mast-foot height reaches this fraction of its length beyond
// the boat's points at both ends.
constexpr float kDebordLigneFlottaisonG4 = 0.1f;
// The marks on the leech and the foot, as fractions of those edges.
constexpr float kMarqueChuteG4 = 1.0f / 14;
constexpr float kMarqueBordureG4 = 0.1f;
// The bar across the aft end of an extended track, each way, as a fraction of the track.
constexpr float kBarreRailG4 = 0.05f;

// A track end from its distances R to the base point B and D to the highest halyard
// point, A along the stay from B: false when the distances cannot meet (h² < 0).
bool placerBoutRailG4(const t_vect2& B, const t_vect2& u, const t_vect2& n, double A, double R,
                      double D, t_vect2& pv_bout) {
  const double d = (A * A + R * R - D * D) / (2 * A);  // along the stay from B
  const double h2 = R * R - d * d;
  if (h2 < 0) return false;
  pv_bout = genplan::PlusK(genplan::PlusK(B, n, float(std::sqrt(h2))), u, float(d));
  return true;
}

}  // namespace genois4_detail

// ---- t_ptri_genois4

t_ptri_genois4::t_ptri_genois4() { nom = "NewGenoaGeometry"; }

namespace {

// The stream record, field by field in its order.
const champs_flux::Membre<t_ptri_genois4> kFluxGenois4[] = {
    &t_ptri_genois4::f_longueur_corne, &t_ptri_genois4::f_angle_corne,
    &t_ptri_genois4::f_twist_corne, &t_ptri_genois4::f_I, &t_ptri_genois4::f_J,
    &t_ptri_genois4::f_SheerlineHeightDiff, &t_ptri_genois4::f_LuffMax,
    &t_ptri_genois4::f_MargeLuff, &t_ptri_genois4::f_Sangle, &t_ptri_genois4::f_Estrope,
    &t_ptri_genois4::f_TackSet, &t_ptri_genois4::f_R1, &t_ptri_genois4::f_R2, &t_ptri_genois4::f_D1,
    &t_ptri_genois4::f_D2, &t_ptri_genois4::f_HeightClewPt, &t_ptri_genois4::f_LP,
    &t_ptri_genois4::f_AngleTire, &t_ptri_genois4::f_Quete, &t_ptri_genois4::f_LuffTapeOffset,
    &t_ptri_genois4::f_incidence, &t_ptri_genois4::f_RefSupport, &t_ptri_genois4::f_angleTireMode,
    &t_ptri_genois4::f_refMesureTrackIsDeck, &t_ptri_genois4::f_trackExt,
    &t_ptri_genois4::f_ModeCalculCorne,
};

}  // namespace

t_ptri_genois4::t_ptri_genois4(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pEltChamps(p_stream, p_version, p_reelType) {
  LireChamps(p_stream, p_reelType);
}

std::span<const champs_flux::Membre<t_ptri_genois4>> t_ptri_genois4::ChampsFlux() { return kFluxGenois4; }

namespace {

// The description line, field by field in its order.
const champs_des::Champ<t_ptri_genois4> kDesGenois4[] = {
    champs_des::Reel(&t_ptri_genois4::f_I),
    champs_des::Reel(&t_ptri_genois4::f_J),
    champs_des::Reel(&t_ptri_genois4::f_LuffMax),
    champs_des::Reel(&t_ptri_genois4::f_MargeLuff, champs_des::kPourCent),
    champs_des::Reel(&t_ptri_genois4::f_Sangle),
    champs_des::Reel(&t_ptri_genois4::f_Estrope),
    champs_des::Reel(&t_ptri_genois4::f_TackSet),
    champs_des::Reel(&t_ptri_genois4::f_R1),
    champs_des::Reel(&t_ptri_genois4::f_R2),
    champs_des::Reel(&t_ptri_genois4::f_D1),
    champs_des::Reel(&t_ptri_genois4::f_D2),
    champs_des::Reel(&t_ptri_genois4::f_HeightClewPt),
    champs_des::Reel(&t_ptri_genois4::f_LP),
    champs_des::Reel(&t_ptri_genois4::f_AngleTire, champs_des::kPourCent),
    champs_des::Angle(&t_ptri_genois4::f_Quete),
    champs_des::Reel(&t_ptri_genois4::f_longueur_corne),
    champs_des::Angle(&t_ptri_genois4::f_angle_corne),
    champs_des::Angle(&t_ptri_genois4::f_twist_corne),
    champs_des::Angle(&t_ptri_genois4::f_incidence),
    champs_des::Texte(&t_ptri_genois4::f_RefSupport),
    champs_des::Reel(&t_ptri_genois4::f_SheerlineHeightDiff),
    champs_des::Entier(&t_ptri_genois4::f_refMesureTrackIsDeck),
    champs_des::Reel(&t_ptri_genois4::f_trackExt),
    champs_des::Entier(&t_ptri_genois4::f_angleTireMode),
    champs_des::Entier(&t_ptri_genois4::f_ModeCalculCorne),
    champs_des::Reel(&t_ptri_genois4::f_LuffTapeOffset),
};

}  // namespace

std::span<const champs_des::Champ<t_ptri_genois4>> t_ptri_genois4::ChampsDES() { return kDesGenois4; }

// ---- t_tri_genois4: construction

t_tri_genois4::t_tri_genois4(std::unique_ptr<t_ptri_genois4> p_bloc) : t_triangulationDe(std::move(p_bloc)) {
  Init();
}

t_tri_genois4::~t_tri_genois4() = default;

// ---- Parameters

namespace {

// The real parameters by index; the two integer ones go through GetIntByIndex.
const t_champIndexe<t_ptri_genois4> kChampsGenois4[] = {
    {t_tri_genois4::kI, &t_ptri_genois4::f_I},
    {t_tri_genois4::kJ, &t_ptri_genois4::f_J},
    {t_tri_genois4::kLuffMax, &t_ptri_genois4::f_LuffMax},
    {t_tri_genois4::kMargeLuff, &t_ptri_genois4::f_MargeLuff},
    {t_tri_genois4::kSangle, &t_ptri_genois4::f_Sangle},
    {t_tri_genois4::kEstrope, &t_ptri_genois4::f_Estrope},
    {t_tri_genois4::kTackSet, &t_ptri_genois4::f_TackSet},
    {t_tri_genois4::kR1, &t_ptri_genois4::f_R1},
    {t_tri_genois4::kR2, &t_ptri_genois4::f_R2},
    {t_tri_genois4::kD1, &t_ptri_genois4::f_D1},
    {t_tri_genois4::kD2, &t_ptri_genois4::f_D2},
    {t_tri_genois4::kHeightClewPt, &t_ptri_genois4::f_HeightClewPt},
    {t_tri_genois4::kLP, &t_ptri_genois4::f_LP},
    {t_tri_genois4::kAngleTire, &t_ptri_genois4::f_AngleTire},
    {t_tri_genois4::kQuete, &t_ptri_genois4::f_Quete},
    {t_tri_genois4::kLongueur_corne, &t_ptri_genois4::f_longueur_corne},
    {t_tri_genois4::kAngle_corne, &t_ptri_genois4::f_angle_corne},
    {t_tri_genois4::kTwist_corne, &t_ptri_genois4::f_twist_corne},
    {t_tri_genois4::kIncidence, &t_ptri_genois4::f_incidence},
    {t_tri_genois4::kSheerlineHeightDiff, &t_ptri_genois4::f_SheerlineHeightDiff},
    {t_tri_genois4::kTrackExt, &t_ptri_genois4::f_trackExt},
    {t_tri_genois4::kLuffTapeOffset, &t_ptri_genois4::f_LuffTapeOffset},
};

}  // namespace

std::span<const t_champIndexe<t_ptri_genois4>> t_tri_genois4::Champs() { return kChampsGenois4; }

namespace genois4_detail {

template <class Bloc>
auto champEntierG4(Bloc& p, int32_t p_index) -> decltype(&p.f_angleTireMode) {
  switch (p_index) {
    case t_tri_genois4::kRefMesureTrackIsDeck: return &p.f_refMesureTrackIsDeck;
    case t_tri_genois4::kAngleTireMode: return &p.f_angleTireMode;
    default: return nullptr;
  }
}

}  // namespace genois4_detail

int32_t t_tri_genois4::GetIntByIndex(int32_t p_index) const {
  return ValeurChamp(genois4_detail::champEntierG4(pTriGenois4(), p_index));
}

void t_tri_genois4::SetIntByIndex(int32_t p_index, int32_t p_value) {
  StockerChamp(genois4_detail::champEntierG4(pTriGenois4(), p_index), p_value);
}

// ---- Element operations

bool t_tri_genois4::PositionnerSurSupport() { return false; }

void t_tri_genois4::ReInitFromParams(bool p_updateMatiereRecurse) {
  f_angleBo = pTriGenois4().f_incidence;
  t_triangulation::ReInitFromParams(p_updateMatiereRecurse);
}

void t_tri_genois4::MettreLongueursAEchelle(float p_facteur) {
  t_ptri_genois4& p = pTriGenois4();
  for (float* longueur :
       {&p.f_longueur_corne, &p.f_I, &p.f_J, &p.f_SheerlineHeightDiff, &p.f_LuffMax, &p.f_Sangle,
        &p.f_Estrope, &p.f_TackSet, &p.f_R1, &p.f_R2, &p.f_D1, &p.f_D2, &p.f_HeightClewPt, &p.f_LP,
        &p.f_LuffTapeOffset, &p.f_trackExt})
    *longueur *= p_facteur;
}

// ---- The computation

void t_tri_genois4::calculer_triangulation() {
  if (f_calcul_ok) return;
  namespace gp = genplan;
  t_ptri_genois4& p = pTriGenois4();
  auto [tack, head, clew, peak] = kTriSecours;
  f_origine = {0, 0};
  f_DrisseBrute = {0, 0};
  f_posClewSurRail = {0, 0};
  bool ok = true;
  try {
    const float M = p.f_MargeLuff, S = p.f_Sangle, E = p.f_Estrope, T = p.f_TackSet;
    const float Lambda = p.f_LuffMax;

    // The rig, and the forestay from its deck point to the top of I.
    f_MastFoot = gp::PlusK(f_origine, {-p.f_J, -p.f_SheerlineHeightDiff}, 1);
    f_MastHead = gp::PlusK(f_MastFoot, {-p.f_I * std::tan(p.f_Quete), p.f_I}, 1);
    const t_vect2 u = gp::Unitaire(gp::Moins(f_MastHead, f_origine));  // up the stay
    const t_vect2 n = gp::Plus90(u);                                   // aft of the stay

    // Points on the stay.
    f_amureBrute = gp::PlusK(f_origine, u, T);
    const t_vect2 T0 = gp::PlusK(f_origine, u, T + S + E);
    f_DrisseBrute = gp::PlusK(f_origine, u, T + Lambda);
    f_DrisseNet = gp::PlusK(f_origine, u, (1 - M) * Lambda + T);
    const t_vect2 H0 = gp::PlusK(f_origine, u, (1 - M) * Lambda + T - S);

    // Track ends, from their distances to the base point and to the highest halyard point.
    const bool depuisPont = p.f_refMesureTrackIsDeck != 0;
    const double A = depuisPont ? double(Lambda) + T : double(Lambda);
    const t_vect2 B = depuisPont ? f_origine : f_amureBrute;
    ok = genois4_detail::placerBoutRailG4(B, u, n, A, p.f_R1, p.f_D1, f_posRav) &&
         genois4_detail::placerBoutRailG4(B, u, n, A, p.f_R2, p.f_D2, f_posRap);

    t_vect2 C{};
    if (ok) {
      const float longueurRail = gp::Norme(gp::Moins(f_posRap, f_posRav));
      t_vect2 t = gp::Unitaire(gp::Moins(f_posRap, f_posRav));
      if (longueurRail < gp::kLongueurRailNulle)
        t = gp::Unitaire(gp::Moins(f_posRap, f_amureBrute));

      // The clew: where the LP line meets the line parallel to the track at the clew
      // height. Parallel lines leave it nowhere: invalid input.
      const t_vect2 pointLP = gp::PlusK(f_origine, n, p.f_LP);
      const t_vect2 pointLigneEcoute = gp::PlusK(f_posRav, gp::Moins90(t), p.f_HeightClewPt);
      ok = !gp::DirectionsParalleles(u, t) &&
           intersection_droites_vect_2d(pointLP, u, pointLigneEcoute, t, C);

      // Sheeting point: a fraction of the largest luff above the tack set point, or of the
      // finished luff from the tack to the head.
      const float k = p.f_angleTireMode == 0
                          ? Lambda * p.f_AngleTire + T
                          : T + S + E + ((1 - M) * Lambda - 2 * S - E) * p.f_AngleTire;
      f_clewDirSurLuff = gp::PlusK(f_origine, u, k);

      t_vect2 car{};
      if (intersection_droites_vect_2d(f_clewDirSurLuff, gp::Moins(C, f_clewDirSurLuff), f_posRav,
                                       t, car))
        f_posClewSurRail = car;
      f_PosEcouteSurRail = longueurRail < gp::kLongueurRailNulle
                               ? 0
                               : gp::Scalaire(t, gp::Moins(f_posClewSurRail, f_posRav)) /
                                     (longueurRail + p.f_trackExt);
    }

    t_vect2 T1{}, H1{};
    if (ok) {
      f_AmureAvantLuffTapeOffset = T0;
      f_DrisseAvantLuffTapeOffset = H0;
      T1 = gp::PlusK(T0, n, p.f_LuffTapeOffset);
      H1 = gp::PlusK(H0, n, p.f_LuffTapeOffset);
      // Input that passes the tests above can still leave a point without value.
      for (const t_vect2* point :
           {&f_MastFoot, &f_MastHead, &f_amureBrute, &f_DrisseBrute, &f_DrisseNet, &f_posRav,
            &f_posRap, &f_posClewSurRail, &f_clewDirSurLuff, &C, &T1, &H1})
        if (!gp::EstFini(*point)) ok = false;
      if (!std::isfinite(f_PosEcouteSurRail)) ok = false;
    }
    if (ok) {
      tack = gp::En3d(T1);
      clew = gp::En3d(C);
      // The twist turns the head about the stay: only a luff-tape offset takes it out of
      // the centre plane.
      const t_vect3 axePied = gp::En3d(f_amureBrute);
      t_vect3 axe = gp::En3d(gp::Unitaire(gp::Moins(f_DrisseBrute, f_amureBrute)));
      rotation_autour_axe_3d(axePied, axe, gp::En3d(H1), p.f_twist_corne, head);

      // Older files measured the gaff angle the other way: restate it once.
      ReprendreCorneAncienne(tack, head, clew);
      peak = CorneDuBloc(tack, head, clew, p.f_ModeCalculCorne);

      // The reference line at the mast-foot height, from aft of everything to the stem.
      t_vect2 arriere{std::min({f_MastHead[0], f_posRap[0], f_MastFoot[0]}), f_MastFoot[1]};
      t_vect2 avant{f_origine[0], f_MastFoot[1]};
      const t_vect2 longueur = gp::Moins(avant, arriere);
      f_WaterLineBack = gp::PlusK(arriere, longueur, -genois4_detail::kDebordLigneFlottaisonG4);
      f_WaterLineFront = gp::PlusK(avant, longueur, genois4_detail::kDebordLigneFlottaisonG4);
    }
  } catch (...) {
    ok = false;
  }
  SetTriangle(tack, head, peak, clew);
  SetAncragesTri(gp::En3d(f_origine), gp::En3d(f_DrisseBrute), peak, gp::En3d(f_posClewSurRail));
  ok = ConclureCalcul(ok, kTriSecours, kAncragesSecours, genois4_detail::kMessageGenois4);
  if (!ok) {
    for (t_vect2* point :
         {&f_origine, &f_MastFoot, &f_MastHead, &f_amureBrute, &f_DrisseBrute, &f_DrisseNet,
          &f_posRav, &f_posRap, &f_posClewSurRail, &f_clewDirSurLuff, &f_AmureAvantLuffTapeOffset,
          &f_DrisseAvantLuffTapeOffset, &f_WaterLineBack, &f_WaterLineFront})
      gp::OrigineSiNonFini(*point);
    if (!std::isfinite(f_PosEcouteSurRail)) f_PosEcouteSurRail = 0;
  }
}

// ---- Wire figure

void t_tri_genois4::ConstruireMaillage() {
  namespace gp = genplan;
  ViderMaillage();
  f_positionnementGlobal = false;
  const t_triangle tri = GetTriangle();
  const t_ptri_genois4& p = pTriGenois4();
  auto noeud2d = [&](const t_vect2& v) { return Allouer_Noeud(gp::En3d(v)); };
  auto vers = [](const t_vect3& a, const t_vect3& b, float k) {
    return t_vect3{a[0] + k * (b[0] - a[0]), a[1] + k * (b[1] - a[1]), a[2] + k * (b[2] - a[2])};
  };

  Allouer_Noeud(tri.ecoute);  // 0
  Allouer_Noeud(tri.corne);   // 1
  Allouer_Noeud(tri.drisse);  // 2
  Allouer_Noeud(tri.amure);   // 3
  for (const t_vect2* point :
       {&f_origine, &f_MastFoot, &f_MastHead, &f_amureBrute, &f_DrisseBrute, &f_DrisseNet,
        &f_posRav, &f_posRap, &f_posClewSurRail, &f_clewDirSurLuff})
    noeud2d(*point);                                                             // 4 to 13
  Allouer_Noeud(vers(tri.ecoute, tri.drisse, genois4_detail::kMarqueChuteG4));   // 14
  Allouer_Noeud(vers(tri.drisse, tri.ecoute, genois4_detail::kMarqueChuteG4));   // 15
  Allouer_Noeud(vers(tri.ecoute, tri.amure, genois4_detail::kMarqueBordureG4));  // 16
  Allouer_Noeud(vers(tri.amure, tri.ecoute, genois4_detail::kMarqueBordureG4));  // 17
  noeud2d(f_WaterLineBack);                                                      // 18
  noeud2d(f_WaterLineFront);                                                     // 19
  noeud2d(f_AmureAvantLuffTapeOffset);                                           // 20
  noeud2d(f_DrisseAvantLuffTapeOffset);                                          // 21
  for (const auto& ligne : {std::vector<int32_t>{4, 8},
                            {4, 5},
                            {5, 6},
                            {10, 11},
                            {12, 0},
                            {3, 17},
                            {0, 16},
                            {2, 15},
                            {0, 14},
                            {18, 19},
                            {3, 20},
                            {2, 21}})
    Allouer_maille(ligne);

  const t_vect2 rail = gp::Moins(f_posRap, f_posRav);
  if (p.f_trackExt > 0 && gp::Norme(rail) > gp::kLongueurRailNulle) {
    const t_vect2 travers = gp::Plus90(rail);
    noeud2d(gp::PlusK(f_posRap, travers, genois4_detail::kBarreRailG4));   // 22
    noeud2d(gp::PlusK(f_posRap, travers, -genois4_detail::kBarreRailG4));  // 23
    noeud2d(gp::PlusK(f_posRap, gp::UnitaireOuNul(rail), p.f_trackExt));   // 24
    Allouer_maille({22, 23});
    Allouer_maille({11, 24});
  }

  ViderAncragesInduits();
  if (f_trianguValide) PublierCoins(tri);
  f_maillage_Ok = true;
}
