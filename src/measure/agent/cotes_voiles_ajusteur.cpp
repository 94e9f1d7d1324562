#include "measure/agent/cotes_voiles_ajusteur.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/hote_logiciel.h"
#include "foundation/ke_math.h"
#include "foundation/number_format.h"
#include "measure/sheets/UnitGaffGenOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "platform/curseur_attente.h"
#include "platform/dialogs.h"
#include "platform/log_hook.h"
#include "platform/streams.h"
#include "platform/text_basics.h"
#include "rig/bateau.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/geometry_adjustment.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/zone_modifs_contour.h"
#include "sail_placement/liste_triangu.h"
#include "sail_placement/tri_cordes.h"
#include "sail_placement/triangulation.h"
#include "scene/elt3d_complexe.h"

namespace {

constexpr float kDegEnRad = float(3.14159265358979323846 / 180.0);
constexpr int32_t kIterationsCibleMax = 20;
constexpr float kPasMin = 0.00001f;
constexpr float kPasDefaut = 0.5f;
constexpr float kLongueurMin = 1e-6f;

int32_t IndiceEntree(t_bateau& p_bateau, const t_elt_listeVoiles& p_entree) {
  t_liste_voiles& liste = p_bateau.liste_voiles();
  for (int32_t i = 0; i < liste.Count(); ++i)
    if (liste.get_element(i) == &p_entree) return i;
  return -1;
}

// Control point 1 of a round curve at (x, y), adimensional.
void PointRond(t_bicourbe& p_bord, float p_x, float p_y) {
  p_bord.rond().set_point_controle_adim(1, t_vect2{p_x, p_y});
}

// The leech round from a roach camber and its position, both divided by p_longueur.
void RondChute(t_VoileSk* p_voile, const t_sailEdgesMeasurements& p_e, float p_longueur) {
  t_skeleton* sk = p_voile ? p_voile->skeleton() : nullptr;
  if (!sk || !(std::fabs(p_longueur) > kLongueurMin)) return;
  PointRond(sk->contour().chute(), p_e.leechRoachCamberPosition / p_longueur, p_e.leechRoachCamber / p_longueur);
}

float LcChute(t_VoileSk* p_voile) {
  t_skeleton* sk = p_voile ? p_voile->skeleton() : nullptr;
  return sk ? sk->contour().chute().rond().GetLc() : 0.f;
}

// The element is the scene of the sheet named p_ident: the frame or the geometry group it
// wrote, never a group the rig had before.
bool EstSceneDe(const t_element3D* p_element, const t_elt3d_complexe* p_rig, const std::string& p_ident) {
  return p_element && p_element != p_rig && !p_ident.empty() &&
         LowerCase(p_element->f_identificateur).find(LowerCase(p_ident)) != std::string::npos;
}

// The rule name measured for target types 1 to 3, and the foot mode of the edge rules.
bool MesureCible(int32_t p_type, std::string& pv_nom, int32_t& pv_footMode) {
  switch (p_type) {
    case 1: pv_nom = "[Foot]"; pv_footMode = 0; return true;
    case 2: pv_nom = "LP"; pv_footMode = 2; return true;
    case 3: pv_nom = "FootGeo"; pv_footMode = 1; return true;
    default: return false;
  }
}

// The engine measures and fits with the rules it holds. Until the adjustment window has
// been used they are none, and every fit would fail at once: the engine then borrows a
// set of rules of its own for the call, which the fit fills with the edges it needs.
class ReglesPretees {
public:
  ReglesPretees(t_geometryAdjustment* p_moteur, t_VoileSk* p_voile) {
    if (!p_moteur || p_moteur->f_GaugeParameters) return;
    f_moteur = p_moteur;
    f_regles = std::make_unique<t_gaugeParameters>(p_voile);
    f_moteur->f_GaugeParameters = f_regles.get();
  }
  ~ReglesPretees() {
    if (f_moteur && f_moteur->f_GaugeParameters == f_regles.get()) f_moteur->f_GaugeParameters = nullptr;
  }
  ReglesPretees(const ReglesPretees&) = delete;
  ReglesPretees& operator=(const ReglesPretees&) = delete;

private:
  t_geometryAdjustment* f_moteur = nullptr;
  std::unique_ptr<t_gaugeParameters> f_regles;
};

// A measurement the sail was asked to reach and what it reached.
struct t_ecartMesure {
  const char* nom;
  float demande;
  float atteint;
  const char* unite;
};

// One line per measurement missed by more than the adjustment's tolerance: its name, what
// the sheet asks and what the sail reached, in the sheet's units.
std::string LignesEcarts(const std::vector<t_ecartMesure>& p_ecarts) {
  std::string lignes;
  for (const t_ecartMesure& e : p_ecarts) {
    if (!(std::fabs(e.atteint - e.demande) >= t_geometryAdjustment::kTolerance)) continue;
    lignes += "\r\n";
    lignes += std::string(e.nom) + ": " + FormatFixed(e.demande, 3) + " " + e.unite + " asked, " +
              FormatFixed(e.atteint, 3) + " " + e.unite + " reached (" + (e.atteint > e.demande ? "+" : "") +
              FormatFixed(e.atteint - e.demande, 3) + " " + e.unite + ")";
  }
  return lignes;
}

// The sail's edges measured as the record asks them, against the record's lengths.
std::string EcartsAretes(t_VoileSk* p_voile, const t_sailEdgesMeasurements& p_e) {
  if (!p_voile || !p_voile->skeleton()) return "";
  t_gaugeParameters regles(p_voile);
  if (p_e.mode != 0) {
    t_geometryAdjustment::BuildGaffSailMeasurementRules(p_voile, &regles, p_e.luffGeo, /*p_leechGeo=*/true,
                                                        p_e.headGeo, /*p_footGeo=*/true);
    const t_mesuresAretesVoile m =
        t_geometryAdjustment::GetGaffSailEdgeMeasurements(p_voile, &regles, p_e.luffGeo, true, p_e.headGeo, true);
    return LignesEcarts({{"Luff", p_e.luffLength, m.guindant, "m"},
                         {"Leech", p_e.leechLength, m.chute, "m"},
                         {"Foot", p_e.footLength, m.bordure, "m"},
                         {"Head", p_e.headLength, m.tetiere, "m"},
                         {"Clew to throat", p_e.clewThroatLength, m.pointeEcoute, "m"}});
  }
  t_geometryAdjustment::BuildSailEdgeMeasurementRules(p_voile, &regles, p_e.luffGeo, p_e.Mesures_iLt,
                                                      p_e.WidthAdjustementMode, p_e.leechMode, p_e.footMode,
                                                      p_e.headGeo);
  const t_mesuresAretesVoile m =
      t_geometryAdjustment::GetSailEdgeMeasurements(p_voile, &regles, p_e.luffGeo, p_e.Mesures_iLt,
                                                    p_e.WidthAdjustementMode, p_e.leechMode, p_e.footMode, p_e.headGeo);
  std::vector<t_ecartMesure> ecarts{{"Luff", p_e.luffLength, m.guindant, "m"},
                                    {"Leech", p_e.leechLength, m.chute, "m"},
                                    {p_e.footMode == 2 ? "LP" : "Foot", p_e.footLength, m.bordure, "m"},
                                    {"Head", p_e.headLength, m.tetiere, "m"}};
  if (p_e.WidthAdjustementMode == 1) ecarts.push_back({"Mid-girth", p_e.WidthTarget, m.largeur, "m"});
  if (p_e.WidthAdjustementMode == 2) ecarts.push_back({"Sail area", p_e.WidthTarget, m.largeur, "m2"});
  return LignesEcarts(ecarts);
}

// The name and unit of a target type's measurement.
t_ecartMesure EcartCible(int32_t p_type, float p_demande, float p_atteint) {
  switch (p_type) {
    case 0: return {"Sail area", p_demande, p_atteint, "m2"};
    case 2: return {"LP", p_demande, p_atteint, "m"};
    case 3: return {"Foot geodesic", p_demande, p_atteint, "m"};
    default: return {"Foot", p_demande, p_atteint, "m"};
  }
}

}  // namespace

std::string TexteErreurCotesVoile(const std::string& p_identificateur) {
  return "Error! the software is unable to obtain the desired sail measurement for the sail \"" +
         p_identificateur + "\".";
}

void AjusterCotesVoileBateau(t_bateau& p_bateau, t_elt_listeVoiles& p_elt_voile, t_PriseCotesOD& p_priseCotes,
                             t_geometryAdjustment* p_ajustement, bool p_reloadLayouts,
                             const t_tirageAleatoire& p_tirage) {
  t_CotesVoilesAjusteur ajusteur(p_tirage);
  ajusteur.AjusteCotesVoiles(p_bateau, p_elt_voile, p_priseCotes, p_ajustement, p_reloadLayouts);
}

t_CotesVoilesAjusteur::t_CotesVoilesAjusteur() : f_tirage(TirageAleatoireSysteme()) {}

t_CotesVoilesAjusteur::t_CotesVoilesAjusteur(t_tirageAleatoire p_tirage)
    : f_tirage(p_tirage ? std::move(p_tirage) : TirageAleatoireSysteme()) {}

t_CotesVoilesAjusteur::~t_CotesVoilesAjusteur() = default;

void t_CotesVoilesAjusteur::AjusteCotesVoiles(t_bateau& p_bateau, t_elt_listeVoiles& p_elt_voile,
                                              t_PriseCotesOD& p_priseCotes,
                                              t_geometryAdjustment* p_FormTrianguCorrectionFromMRU,
                                              bool p_reloadLayouts) {
  BusyCursor curseur;
  const int32_t idx = IndiceEntree(p_bateau, p_elt_voile);
  t_VoileSk* voile = p_elt_voile.VoileSk.get();
  t_elt3d_complexe* rig = p_bateau.Rig();

  // The plans as they are, loaded back at the end.
  std::unique_ptr<TMemoryStream> fluxPlans;
  if (p_reloadLayouts && voile) {
    fluxPlans = std::make_unique<TMemoryStream>();
    voile->Ecrire_StreamVoile(*fluxPlans, /*p_compressedAndCrypted=*/false, /*p_version=*/"", rtSingle);
  }

  // The mast bend of a mainsail sheet shapes the luff.
  if (auto* gv = dynamic_cast<t_GvKwoOD*>(&p_priseCotes); gv && gv->f_MastBendPos > 0.1f && voile &&
                                                           voile->skeleton())
    PointRond(voile->skeleton()->contour().guindant(), gv->f_MastBendPos, gv->f_MastBend);

  // The sheet's previous scene goes, unless another sail stands on its geometry.
  std::string ancien;
  if (const int32_t g = p_elt_voile.indiceTriBateau; g >= 0) {
    p_elt_voile.indiceTriBateau = -1;
    bool partagee = false;
    for (int32_t i = 0; i < p_bateau.liste_voiles().Count(); ++i)
      if (const t_elt_listeVoiles* autre = p_bateau.liste_voiles().get_element(i);
          autre && autre != &p_elt_voile && autre->indiceTriBateau == g)
        partagee = true;
    t_triangulation* tri = g < p_bateau.liste_triangu().Count() ? p_bateau.liste_triangu().get_element(g) : nullptr;
    if (!partagee && tri) {
      ancien = tri->f_identificateur;
      t_element3D* parent = p_bateau.RemoveElementFromRigAndReturnParent(tri);
      // The geometry's own group, and the scene frame around it when it was kept.
      if (EstSceneDe(parent, rig, ancien)) {
        t_element3D* cadre = p_bateau.RemoveElementFromRigAndReturnParent(parent);
        if (cadre && cadre != rig && SameText(cadre->f_identificateur, "Scene_" + ancien))
          p_bateau.RemoveElementFromRigAndReturnParent(cadre);
      }
    }
  }
  // A sail without a previous geometry leaves the spars' points alone.
  if (!ancien.empty()) RetirerPointsGeometrieDesMats(ancien, rig);

  // The new scene identifier.
  const std::string ident = NouvelIdentGeo(p_priseCotes.typeVoile(), rig, f_tirage);

  f_DichoIdentGeo = ident;
  f_DichoElt3dGeometry = nullptr;
  f_DichoPriseCotes = &p_priseCotes;
  f_DichoBateau = &p_bateau;
  f_DichoIndexVoile = idx;
  f_DichoFormTrianguCorrectionFromMRU = p_FormTrianguCorrectionFromMRU;
  const ReglesPretees regles(p_FormTrianguCorrectionFromMRU, voile);

  if (p_priseCotes.getIsBoatMeasurement())
    AjusterMesuresBateau(p_elt_voile, p_priseCotes);
  else
    AjusterMesuresVoile(p_elt_voile, p_priseCotes);

  // The plans loaded back.
  if (fluxPlans && voile) {
    fluxPlans->Seek(0, soBeginning);
    voile->Charger_plans(*fluxPlans, /*p_UseTempStream=*/false);
  }
}

void t_CotesVoilesAjusteur::AjusterMesuresBateau(t_elt_listeVoiles& p_elt_voile, t_PriseCotesOD& p_priseCotes) {
  t_bateau& bateau = *f_DichoBateau;
  t_VoileSk* voile = p_elt_voile.VoileSk.get();
  p_priseCotes.f_UseTriangleVoileForCalculation = false;
  p_elt_voile.AttachmentsMode = 0;

  if (p_priseCotes.get_adjustForTargetParameter()) {
    const float x0 = p_priseCotes.GetTargetVarToModify();
    float pas = x0 / 4;
    if (!(pas >= kPasMin)) pas = kPasDefaut;
    int32_t echec = 0, iterations = 0;
    resoudre_equation(/*bracketGiven=*/false, /*regulaFalsi=*/true, kIterationsCibleMax,
                      [this](float p_x) { return EvaluerParametreCible(p_x); }, p_priseCotes.GetTargetParameterValue(),
                      p_priseCotes.GetTargetSeuil(), x0, pas, echec, iterations, /*pStop=*/nullptr,
                      /*processMessages=*/false, /*slopeStop=*/true);
    if (echec != 0) {
      // The sheet and its scene back to the start value; the message says what they give.
      const float atteint = EvaluerParametreCible(x0);
      HoteLogiciel().Informer(
          TexteErreurCotesVoile(p_priseCotes.f_identificateur) +
          LignesEcarts({EcartCible(p_priseCotes.GetTargetType(), p_priseCotes.GetTargetParameterValue(), atteint)}));
    }
  } else {
    PlacerPriseCotesDansRig(bateau, p_priseCotes, f_DichoIdentGeo, f_DichoIndexVoile, /*p_reloadLayouts=*/false,
                            /*p_reloadBattenLayout=*/false, /*p_opaque=*/true);
  }

  if (f_DichoIndexVoile >= 0) bateau.SetCurrentTrianguAsDefaultTriangu(f_DichoIndexVoile);

  const t_sailEdgesMeasurements e = p_priseCotes.getSailEdgesMeasurements();
  if (e.leechRoachCamberDefined) RondChute(voile, e, LcChute(voile));
}

void t_CotesVoilesAjusteur::AjusterMesuresVoile(t_elt_listeVoiles& p_elt_voile, t_PriseCotesOD& p_priseCotes) {
  t_bateau& bateau = *f_DichoBateau;
  t_VoileSk* voile = p_elt_voile.VoileSk.get();
  t_geometryAdjustment* moteur = f_DichoFormTrianguCorrectionFromMRU;

  // The record; its head angles are radians from here on.
  p_elt_voile.indiceTriBateau = -1;
  const t_sailEdgesMeasurements e = p_priseCotes.getSailEdgesMeasurements();
  const bool gaff = dynamic_cast<t_GaffGenOD*>(&p_priseCotes) != nullptr;
  // The gaff sheet gives radians, the other kinds degrees.
  float headAngleRad = gaff ? e.headAngle : e.headAngle * kDegEnRad;
  float headTwistRad = gaff ? e.headTwist : e.headTwist * kDegEnRad;
  if (!gaff && p_elt_voile.TriNative) {
    headAngleRad = p_elt_voile.TriNative->pTriCordes().f_angle_corne;
    headTwistRad = p_elt_voile.TriNative->pTriCordes().f_twist_corne;
  }

  // The roach camber against the measured leech.
  if (e.leechRoachCamberDefined) RondChute(voile, e, e.leechLength);

  // The outline fitted to the edges.
  int32_t resultat = 0;
  if (moteur && voile) {
    moteur->f_Bateau = &bateau;
    moteur->f_voileSk = voile;
    t_gaugeParameters* regles = moteur->f_GaugeParameters;
    if (e.mode != 0)
      resultat = moteur->GaffSailGeometryAdjustement(voile, regles, e.luffGeo, /*p_FootGeo=*/true, e.headGeo,
                                                     /*p_LeechGeo=*/true, e.luffLength, e.footLength,
                                                     e.clewThroatLength, e.headLength, e.leechLength, headTwistRad,
                                                     /*p_refreshInterface=*/true);
    else
      resultat = moteur->SimpleGeometryAdjustement(voile, regles, e.luffGeo, e.headGeo, e.footMode, e.leechMode,
                                                   e.luffLength, e.leechLength, e.footLength, e.headLength,
                                                   headAngleRad, headTwistRad, e.WidthAdjustementMode, e.WidthTarget,
                                                   e.Mesures_iLt, /*p_refreshInterface=*/true);
  }
  // The edges the sail misses, measured as the sheet asks them.
  if (resultat == 0)
    HoteLogiciel().Informer(TexteErreurCotesVoile(p_priseCotes.f_identificateur) + EcartsAretes(voile, e));

  // The roach camber against the adjusted leech.
  if (e.leechRoachCamberDefined) RondChute(voile, e, LcChute(voile));

  // The sheet's geometry built from the fitted sail's corners.
  if (f_DichoIndexVoile >= 0) bateau.UpdateNativeSupportOfSail(f_DichoIndexVoile);
  p_priseCotes.f_UseTriangleVoileForCalculation = true;
  if (voile && voile->skeleton()) p_priseCotes.f_TriangleVoile = voile->skeleton()->GetTriangle();
  PlacerPriseCotesDansRig(bateau, p_priseCotes, f_DichoIdentGeo, f_DichoIndexVoile, /*p_reloadLayouts=*/false,
                          /*p_reloadBattenLayout=*/true, /*p_opaque=*/false);

  // Fitted rigidly on it.
  if (p_elt_voile.indiceTriBateau >= 0) {
    p_elt_voile.AttachmentsMode = 1;
    p_elt_voile.AttachmentsFixedPoint = 0;
    bateau.AjusterVoileSurTriangu(f_DichoIndexVoile, /*p_ForceReloadLayouts=*/false,
                                  /*p_ForceReloadBattenLayout=*/false, /*p_forceInvalidationVoile=*/true,
                                  /*p_ForceReloadLayoutsIfGeometryModified=*/false);
  }
}

float t_CotesVoilesAjusteur::EvaluerParametreCible(float p_x) {
  if (!f_DichoBateau || !f_DichoPriseCotes) return 0;
  t_bateau& bateau = *f_DichoBateau;
  t_elt3d_complexe* rig = bateau.Rig();
  // The previous trial's scene goes first, so that no half-built one stays.
  if (f_DichoElt3dGeometry) {
    t_element3D* ancienne = f_DichoElt3dGeometry;
    f_DichoElt3dGeometry = nullptr;
    bateau.RemoveElementFromRigAndReturnParent(ancienne);
  }
  t_esparsModifies espars;
  RetirerPointsGeometrieDesMats(f_DichoIdentGeo, rig, &espars);

  // The trial. Placing it invalidates the whole rig, the spars that lost points with it.
  try {
    f_DichoPriseCotes->SetTargetVarToModify(p_x);
    f_DichoElt3dGeometry = PlacerPriseCotesDansRig(bateau, *f_DichoPriseCotes, f_DichoIdentGeo, f_DichoIndexVoile,
                                                   /*p_reloadLayouts=*/false, /*p_reloadBattenLayout=*/false,
                                                   /*p_opaque=*/true);
  } catch (...) {
    InvaliderEspars(espars);
    throw;
  }

  // The measured value.
  t_VoileSk* voile = f_DichoIndexVoile >= 0 && f_DichoIndexVoile < bateau.liste_voiles().Count()
                         ? bateau.liste_voiles().get_voileSk(f_DichoIndexVoile)
                         : nullptr;
  const int32_t type = f_DichoPriseCotes->GetTargetType();
  if (type == 0) {
    if (!voile || !voile->surfaceMoule()) return 0;
    float aire = voile->surfaceMoule()->superficie(/*p_avecRecouvrement=*/false);
    if (t_plan_de_coupe* lattes = voile->PlanDeLattes(); lattes && lattes->arbre_zones())
      aire -= zone_modifs_contour::SurfaceNegatifLattes(*lattes->arbre_zones());
    return aire;
  }
  std::string nom;
  int32_t footMode = 0;
  if (!MesureCible(type, nom, footMode)) {
    LogPlatformWarning("t_CotesVoilesAjusteur",
                       "Unknown target type " + std::to_string(type) + " of the sheet \"" +
                           f_DichoPriseCotes->f_identificateur + "\": 0 is used");
    return 0;
  }
  t_geometryAdjustment* moteur = f_DichoFormTrianguCorrectionFromMRU;
  if (!moteur || !voile) return 0;
  moteur->f_Bateau = &bateau;
  moteur->f_voileSk = voile;
  t_geometryAdjustment::BuildSailEdgeMeasurementRules(voile, moteur->f_GaugeParameters, /*p_luffGeo=*/false,
                                                      /*p_iLt=*/false, /*p_widthMode=*/0, /*p_leechMode=*/0, footMode,
                                                      /*p_headGeo=*/false);
  bateau.AjusterVoileSurTriangu(f_DichoIndexVoile, /*p_ForceReloadLayouts=*/false,
                                /*p_ForceReloadBattenLayout=*/false, /*p_forceInvalidationVoile=*/true,
                                /*p_ForceReloadLayoutsIfGeometryModified=*/false);
  float valeur = 0;
  t_TypeMesure genre = TM_LONGUEUR;
  return moteur->MesurerCible(nom, valeur, genre) ? valeur : 0.f;
}
