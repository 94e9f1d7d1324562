// The seam record of the zone stream: reading places the seam again on the zone's
// current outline from its stored disposition (the outline may have changed since the
// record was written); writing measures the disposition from where the seam lies.

#include "sail/seams/couture_flux.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/ke_math_double.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/couture_regles.h"
#include "structure/model/mechanical_properties.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

using namespace dbl;
static_assert(couture_flux::kDatesItems[couture_flux::iNbItemsFlux - 1] != nullptr, "one date per item");

namespace {

constexpr const char* kMessageDebutFlux =
    "Warning! Possible problem with seam/curve start position due to zone corner count change.";
constexpr const char* kMessageFinFlux =
    "Warning! Possible problem with seam/curve end position due to zone corner count change.";
constexpr float kTakeUpNulFlux = 1e-6f;
constexpr double kExtremitesConfonduesFlux = 1e-10;
constexpr float kRatioEcritParDefaut = 0.5f;

bool ItemPresentFlux(couture_flux::t_itemFlux p_item, const t_chaine8& p_version) {
  return VersionPosterieureA(couture_flux::kDatesItems[p_item], p_version);
}
bool ItemAbsentFlux(couture_flux::t_itemFlux p_item, const t_chaine8& p_version) {
  return !ItemPresentFlux(p_item, p_version);
}

// Small codes are Integers in the stream; the reader keeps their low byte.
uint8_t LireOctetBasFlux(TStream& p_stream) { return uint8_t(ReadIntegerFromStream(p_stream) & 0xFF); }
int8_t LireCodeSigneFlux(TStream& p_stream) { return int8_t(ReadIntegerFromStream(p_stream) & 0xFF); }
int16_t LireSmallIntFlux(TStream& p_stream) { return int16_t(ReadIntegerFromStream(p_stream) & 0xFFFF); }

std::string LireTexteFlux(TStream& p_stream, const t_chaine8& p_version) {
  return LireTexteSelonVersion(p_stream, p_version);
}
void EcrireTexteFlux(TStream& p_stream, const t_chaine8& p_version, const std::string& p_texte) {
  EcrireTexteSelonVersion(p_stream, p_version, p_texte);
}

std::string LireVariablePosFlux(TStream& p_stream, const t_chaine8& p_version) {
  using namespace couture_flux;
  if (ItemPresentFlux(iVariablePosUtf16, p_version)) return LireChaineDeStream(p_stream);
  return ReadShortStringAsStringFromStream(p_stream);
}
void EcrireVariablePosFlux(TStream& p_stream, const t_chaine8& p_version, const std::string& p_texte) {
  using namespace couture_flux;
  if (ItemPresentFlux(iVariablePosUtf16, p_version)) EcrireChaineDansStream(p_stream, p_texte);
  else WriteStringAsShortStringToStream(p_stream, p_texte);
}

// A run of points: the count was read; refused before allocating when the stream cannot hold it.
std::unique_ptr<t_polygone_2d> LirePolygoneFenetreFlux(TStream& p_stream, t_ReelTypeEnum p_reelType) {
  const int32_t n = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, n, std::max<int64_t>(1, int64_t(2 * ReelSize(p_reelType))));
  auto poly = std::make_unique<t_polygone_2d>();
  for (int32_t k = 0; k < n; ++k) {
    t_vect2 p{};
    ReadVect2FromStream(p_stream, p_reelType, p);
    poly->ajouter(p);
  }
  return poly;
}

void EcrirePolygoneFenetreFlux(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_polygone_2d* p_poly) {
  WriteIntegerToStream(p_stream, p_poly ? p_poly->Count() : 0);
  if (p_poly)
    for (const t_vect2& p : p_poly->Items()) WriteVect2ToStream(p_stream, p_reelType, p);
}

// The reference length of the modes 5 to 24, and whether the mode measures from the edge's end.
double LongueurReferenceModeFlux(t_couture& p_c, int32_t p_mode, double p_L) {
  switch (p_mode) {
    case 5: case 8: return p_c.GetLongueurRefCordeChute_HeadFwd();
    case 6: case 9: return p_c.GetLongueurRefCordeGuindant();
    case 7: case 10: return p_c.GetLongueurRefCordeBordure();
    case 11: case 12: return p_c.GetLongueurRefCordeTetiere();
    case 13: case 16: return p_c.GetLongueurRefChuteDev();
    case 14: case 17: return p_c.GetLongueurRefGuindantDev();
    case 15: case 18: return p_c.GetLongueurRefBordureDev();
    case 19: case 20: return p_c.GetLongueurRefTetiereDev();
    case 21: case 22: return p_L;
    case 23: case 24: return p_c.GetLongueurRefCordeChute_HeadAft();
    default: return 0;
  }
}
bool ModeDepuisFinFlux(int32_t p_mode) {
  switch (p_mode) {
    case 2: case 8: case 9: case 10: case 12: case 16: case 17: case 18: case 20: case 22: case 24: return true;
    default: return false;
  }
}

// The ratio of an end at developed distance d on an edge of length L, with its reference offsets.
float RatioEcritFlux(t_couture& p_c, int32_t p_mode, double d, double L, double s, double e) {
  if (p_mode >= 5 && p_mode <= 24) {
    const double R = LongueurReferenceModeFlux(p_c, p_mode, L);
    return couture_regles::QuotientFini(ModeDepuisFinFlux(p_mode) ? L - d - e : d - s, R, kRatioEcritParDefaut);
  }
  return couture_regles::QuotientFini(d - s, L, kRatioEcritParDefaut);
}

// The two crossings of the line through the projected stored ends, in the stored direction.
struct t_croisementsStockes {
  bool ok = false;
  t_vect2 P1{}, P2{};
  int32_t i1 = -1, i2 = -1;
};

t_croisementsStockes CroiserDroiteStockee(t_contour_zone& p_contour, const t_vect3& p_deb, const t_vect3& p_fin) {
  t_croisementsStockes r;
  const t_polygone_2d* R = p_contour.Get_polygone_projete();
  if (!R) return r;
  const V2 q1 = of(p_contour.Projeter_Point3d_Sur_PlanRef(p_deb));
  const V2 q2 = of(p_contour.Projeter_Point3d_Sur_PlanRef(p_fin));
  if (norm(q2 - q1) <= 0) return r;
  const V2 u = unit(q2 - q1);
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(*R, single(q1), single(u), res);
  if (res.nombre != 2) return r;
  const bool direct = dot(of(res.point[1]) - of(res.point[0]), u) >= 0;
  r.ok = true;
  r.P1 = res.point[direct ? 0 : 1], r.i1 = res.indice[direct ? 0 : 1];
  r.P2 = res.point[direct ? 1 : 0], r.i2 = res.indice[direct ? 1 : 0];
  return r;
}

// Steps after the record is read: the ends placed again on the current outline from the
// stored corners and disposition, repaired when the zone's corner count changed.
void PlacerApresLecture(t_couture& c, const t_chaine8& V, int32_t coin1, int32_t coin2, int32_t coinsFichier,
                        bool pointsStockes, bool p_useCornerIdsFromFile, const std::string& p_description,
                        int32_t& pv_ErrorCode) {
  using namespace couture_flux;
  t_contour_zone* contour = c.Get_ContourParent();
  // The ends as stored; placing the seam overwrites them.
  const t_vect3 debStocke = c.f_pointDeb, finStocke = c.f_pointFin;
  bool alerteDebut = false, alerteFin = false;
  int32_t coinsActuels = -1;
  const bool contourComplet = contour && contour->indices_coins() && contour->polygone() &&
                              contour->Get_polygone_projete() && contour->Get_coins_projete();
  if (contourComplet) {
    const t_liste_indice& idCoins = *contour->indices_coins();
    const int32_t n = idCoins.Count();
    if (p_useCornerIdsFromFile) coinsActuels = contour->Get_coins_projete()->Count();
    // A stored index outside the outline (a changed zone, or a damaged record) is clamped on both sides.
    auto borner = [&](int32_t& i, bool& alerte) {
      if (i < 0 || i + 1 > n - 1) {
        i = std::clamp(i, 0, std::max(n - 2, 0));
        alerte = true;
      }
    };
    if (coinsFichier < 1 || coinsFichier == coinsActuels) {
      borner(coin1, alerteDebut);
      borner(coin2, alerteFin);
    } else {
      const t_croisementsStockes cr = CroiserDroiteStockee(*contour, debStocke, finStocke);
      if (cr.ok) coin1 = idCoins.indiceValInferieure(cr.i1), coin2 = idCoins.indiceValInferieure(cr.i2);
      borner(coin1, alerteDebut);
      borner(coin2, alerteFin);
    }
  }
  c.f_indiceCoinAv1 = coin1;
  c.f_indiceCoinAv2 = coin2;
  c.f_polyCoinsZonePrevPourReconstructionSelonContraintes.reset();

  const t_TypeCouture type = c.f_TypeCouture;
  // Cut-aways of old records carry no dimensions: they are measured from the placed line below.
  const bool cutAwayAncien = DansSetTypeCouture(kTypesCutAway, type) && ItemAbsentFlux(iCutAwayLegacy, V);
  if (cutAwayAncien) c.f_TypeCouture = H_Null;
  bool ok = true;
  if (contourComplet) ok = c.reconstruireCoutureSelonContraintes(contour);
  c.f_TypeCouture = type;

  bool deplace = false;
  if (contourComplet && (alerteDebut || alerteFin) && pointsStockes) {
    const t_croisementsStockes cr = CroiserDroiteStockee(*contour, debStocke, finStocke);
    if (cr.ok) {
      c.set_p1_p2(cr.P1, cr.P2, cr.i1, cr.i2);
      c.CalculerPointsExtremites3D(cr.P1, cr.P2);
      alerteDebut = alerteFin = false;
      deplace = true;
    }
  }
  if (contourComplet && c.f_courbe && c.f_ip1 == c.f_ip2) {
    const t_vect3 A = c.f_courbe->Point1(), B = c.f_courbe->Point2();
    const double d2 = norm2(of(A) - of(B));
    const t_polygone_2d& R = *contour->Get_polygone_projete();
    const int32_t j = c.f_ip2 > 0 ? c.f_ip2 - 1 : 1;
    if (d2 < kExtremitesConfonduesFlux && j < R.Count()) {
      const t_vect2 P1{A[0], A[1]}, P2 = R.Items()[size_t(j)];
      c.set_p1_p2(P1, P2, c.f_ip1, j);
      c.CalculerPointsExtremites3D(P1, P2);
      deplace = true;
    }
  }
  if (cutAwayAncien) {
    c.f_CutAwayAD = c.f_dispoContraintes.longDevToP1;
    c.f_CutAwayAB = c.f_dispoContraintes.longDevToP2;
    c.GetPositionPtCutAway(c.f_CutAwayBC, c.f_CutAwayDC, c.f_CutAwayParamPositionnementPtIntermediaire);
  }
  if (contourComplet && pointsStockes && coinsFichier > 0 && coinsFichier != coinsActuels && c.f_courbe) {
    const V2 q1 = of(contour->Projeter_Point3d_Sur_PlanRef(debStocke));
    const V2 q2 = of(contour->Projeter_Point3d_Sur_PlanRef(finStocke));
    const V2 sens = of(c.f_courbe->get_point_controle(2)) - of(c.f_courbe->get_point_controle(0));
    if (dot(q2 - q1, sens) < 0) c.inverser(), deplace = true;
  }
  if (deplace || cutAwayAncien) c.CalculerLongueurElem();
  pv_ErrorCode = ok ? 0 : 1;

  std::string message;
  if (alerteDebut) message = kMessageDebutFlux;
  if (alerteFin) message += (message.empty() ? "" : "\r\n\r\n") + std::string(kMessageFinFlux);
  if (!message.empty()) {
    if (c.f_parent) message += "[Zone: " + c.f_parent->f_identificateurZone + "]";
    if (!c.f_CurveID.empty()) message += "[CurveID: " + c.f_CurveID + "]";
    if (!p_description.empty()) message += "[" + p_description + "]";
    ShowMessage(message);
  }
  c.invaliderCouture();
  c.MemoriserCoinsZone();
  c.NettoyerProprietesCoutureSelonType();
}

}  // namespace

// ---- Reading

std::unique_ptr<t_couture> t_couture::loadCouturefromStream(
    t_arbre_zones* p_parent, TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
    bool p_ContourNonFlatZone, int32_t& pv_ErrorCode, bool p_ancragePossibleSurContourEtendu,
    int32_t p_precision_polygone_specifique, bool p_useCornerIdsFromFile, bool,
    const std::string& p_descriptionCouturePourMsgErreur) {
  std::unique_ptr<t_couture> c(new t_couture());
  c->f_parent = p_parent;
  c->f_ContourNonFlatZone = p_ContourNonFlatZone;
  c->SetAncragePossibleSurContourEtendu(p_ancragePossibleSurContourEtendu);
  c->f_precision_polygone_specifique = p_precision_polygone_specifique;
  c->LireDepuisStream(p_stream, p_version, p_reelType, p_useCornerIdsFromFile, p_descriptionCouturePourMsgErreur,
                      pv_ErrorCode);
  return c;
}

std::unique_ptr<t_couture_Geo> t_couture_Geo::loadCouturefromStream(
    t_arbre_zones* p_parent, TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
    bool p_ContourNonFlatZone, int32_t& pv_ErrorCode, bool p_ancragePossibleSurContourEtendu,
    int32_t p_precision_polygone_specifique, bool p_useCornerIdsFromFile, bool,
    const std::string& p_descriptionCouturePourMsgErreur) {
  std::unique_ptr<t_couture_Geo> c(new t_couture_Geo());
  c->f_parent = p_parent;
  c->f_ContourNonFlatZone = p_ContourNonFlatZone;
  c->SetAncragePossibleSurContourEtendu(p_ancragePossibleSurContourEtendu);
  c->f_precision_polygone_specifique = p_precision_polygone_specifique;
  c->LireDepuisStream(p_stream, p_version, p_reelType, p_useCornerIdsFromFile, p_descriptionCouturePourMsgErreur,
                      pv_ErrorCode);
  return c;
}

void t_couture::LireDepuisStream(TStream& S, const t_chaine8& V, t_ReelTypeEnum rt, bool p_useCornerIdsFromFile,
                                 const std::string& p_description, int32_t& pv_ErrorCode) {
  using namespace couture_flux;
  pv_ErrorCode = 0;
  const int32_t precisionAppelant = f_precision_polygone_specifique;
  f_couleurMaillage = {0, 0, 0};
  f_LatteCalibree = false;
  if (ItemAbsentFlux(iRecord, V)) {
    ShowMessage("Too old!");
    throw EReadError(SReadError);
  }
  auto reel = [&] { return ReadReelFromStream(S, rt); };
  auto booleen = [&] { return ReadBooleanFromStream(S); };

  // Items 1 to 12: lengths, batten and structural settings.
  if (ItemPresentFlux(iLongueurElemCalculee, V)) f_LongueurElemCalculee = reel();
  if (ItemPresentFlux(iParamLongueurElem, V)) {
    f_ParamLongueurElem = reel();
    f_TypeParamLongueurElem = LireCodeSigneFlux(S);
    f_LatteCalibree = booleen();
  } else {
    f_ParamLongueurElem = f_LongueurElemCalculee;
  }
  if (ItemPresentFlux(iLatteCalibreeFournisseur, V)) f_LatteCalibreeFournisseur = ReadShortStringAsStringFromStream(S);
  if (ItemPresentFlux(iVariableLatteCalibreeFournisseur, V)) f_VariableLatteCalibreeFournisseur = LireTexteFlux(S, V);
  if (ItemPresentFlux(iRayonLatte, V)) f_rayonLatte = reel();
  if (ItemPresentFlux(iLatteSansModifContour, V)) f_LatteSansModifContour = booleen();
  if (ItemPresentFlux(iBattenMechProp, V) && booleen()) f_BattenMechProp = t_BattenMechProp::LoadFromStream(S, V, rt);
  if (ItemPresentFlux(iOffsetCoinModifContour, V)) ReadVect2FromStream(S, rt, f_OffsetCoinModifContour);
  if (ItemPresentFlux(iBattenFSISettings, V)) {
    if (booleen()) {
      f_battenFSISettings = std::make_unique<t_battenFSISettings>();
      f_battenFSISettings->LoadFromStream(S, V, rt);
    }
  } else {
    auto s = std::make_unique<t_battenFSISettings>();
    if (ItemPresentFlux(iBattenTrimmingCableStiffness, V)) s->f_BattenTrimmingCableStiffness = reel();
    if (ItemPresentFlux(iExtendBattenForStayAttachment, V)) s->f_ExtendBattenForStayAttachment = reel();
    if (ItemPresentFlux(iMinNumberOfNodesPerBattenTube, V))
      s->f_MinNumberOfNodesPerBattenTubeForFSI = ReadIntegerFromStream(S);
    if (!s->IsSameAs(t_battenFSISettings())) f_battenFSISettings = std::move(s);
  }
  if (ItemPresentFlux(iSeamFSISettings, V) && booleen()) {
    f_additionalSeamFSISettings = std::make_unique<t_additionalSeamFSISettings>();
    f_additionalSeamFSISettings->LoadFromStream(S, V, rt);
  }
  if (ItemPresentFlux(iAdditionalMass, V) && booleen()) {
    f_additionalMassSettings = std::make_unique<t_additionalMassSettings>();
    f_additionalMassSettings->LoadFromStream(S, V, rt);
  }
  if (ItemPresentFlux(iAllowFibreOutsideOutline, V)) f_AllowFibreOutsideOutline = booleen();

  // Items 13 to 23: the disposition.
  t_dispoContraintes& d = f_dispoContraintes;
  d.modeP1 = ReadByteFromStream(S);
  if (ItemPresentFlux(iModeP2, V)) d.modeP2 = ReadByteFromStream(S);
  if (ItemPresentFlux(iAngleCst, V)) {
    d.AngleCstP1 = booleen();
    d.AngleCstP2 = booleen();
  }
  int32_t coin1 = ReadIntegerFromStream(S);
  int32_t coin2 = ReadIntegerFromStream(S);
  if (ItemPresentFlux(iRefAngle, V)) {
    d.RefAngleP1 = LireOctetBasFlux(S);
    d.RefAngleP2 = LireOctetBasFlux(S);
  }
  if (ItemPresentFlux(iElemRef, V)) {
    d.P1_idTypeElemRef = LireCodeSigneFlux(S);
    d.P1_idElemRef = LireSmallIntFlux(S);
    d.P1_idElemRefInterne = LireCodeSigneFlux(S);
    d.P2_idTypeElemRef = LireCodeSigneFlux(S);
    d.P2_idElemRef = LireSmallIntFlux(S);
    d.P2_idElemRefInterne = LireCodeSigneFlux(S);
  }
  const bool pointsStockes = ItemPresentFlux(iPointsStockes, V);
  int32_t coinsFichier = -1;
  if (pointsStockes) {
    ReadVect3FromStream(S, rt, f_pointDeb);
    ReadVect3FromStream(S, rt, f_pointFin);
    coinsFichier = ReadIntegerFromStream(S);
  }
  auto lireValeurExtremite = [&](uint8_t mode, float& longDev, float& ratio, bool angleCst, float& angle) {
    if (mode == 1 || mode == 2) longDev = reel();
    else if (mode <= 24) ratio = reel();
    if (angleCst) angle = reel();
  };
  lireValeurExtremite(d.modeP1, d.longDevToP1, d.ratioP1, d.AngleCstP1, d.AngleP1);
  lireValeurExtremite(d.modeP2, d.longDevToP2, d.ratioP2, d.AngleCstP2, d.AngleP2);

  // Items 24 to 34: patches, position variables, overlaps.
  if (ItemPresentFlux(iPatchDef, V)) {
    d.PatchDefP1Angle1 = reel();
    d.PatchDefP2Angle1 = reel();
    d.PatchDefP1Distance = reel();
    d.PatchDefP2Distance = reel();
    d.PatchDefP1Angle2 = reel();
    d.PatchDefP2Angle2 = reel();
    if (ItemPresentFlux(iSpreaderID, V)) d.SpreaderPatchDefSpreaderID = ReadShortIntFromStream(S);
    if (ItemPresentFlux(iSpreaderOffsets, V)) {
      d.SpreaderPatchDefFrontOffsetRelative = reel();
      d.SpreaderPatchDefLowerSideAngle = reel();
    }
  }
  if (ItemPresentFlux(iVariablePos, V)) {
    d.VariablePosP1 = LireVariablePosFlux(S, V);
    d.VariablePosP2 = LireVariablePosFlux(S, V);
  }
  f_recouvrement = f_recouvrementPourFSI = reel();
  if (ItemPresentFlux(iVariableRecouvrement, V)) f_VariableRecouvrement = LireTexteFlux(S, V);
  if (ItemPresentFlux(iRecouADroite, V)) f_recouADroite = booleen();
  if (ItemPresentFlux(iRecou2Cotes, V)) f_recou2Cotes = booleen();
  if (ItemPresentFlux(iTraceRecous, V)) f_traceRecous = booleen();
  if (ItemPresentFlux(iDoubleRecou, V)) {
    f_doubleRecou = booleen();
    booleen(), booleen();
    f_doubleRecouLongueur = reel();
    f_doubleRecouLongueurUnit = LireCodeSigneFlux(S);
    f_doubleRecouLargeur = reel();
    f_doubleRecouLargeurUnit = LireCodeSigneFlux(S);
    booleen();
    if (ItemPresentFlux(iDoubleRecou2, V)) {
      f_doubleRecou2 = booleen();
      f_doubleRecou2Longueur = reel();
      f_doubleRecou2LongueurUnit = LireCodeSigneFlux(S);
      f_doubleRecou2Largeur = reel();
      f_doubleRecou2LargeurUnit = LireCodeSigneFlux(S);
    }
    if (ItemAbsentFlux(iDoubleRecouLegacy, V) && f_doubleRecou) {
      f_doubleRecouLargeur = 0.75f;
      f_doubleRecouLargeurUnit = 1;
    }
  }

  // Items 35 to 37: the curves. Their record length depends on the kind, so an unknown
  // kind cannot be skipped.
  const int32_t typeCourbe = ReadIntegerFromStream(S) & 0xFF;
  const int32_t typePince = ReadIntegerFromStream(S);
  if (typeCourbe > 3 || (typePince >= 0 && (typePince & 0xFF) > 3)) throw EReadError(SReadError);
  f_courbe = CreerCourbeDepuisStream(typeCourbe, S, t_vect3{}, t_vect3{1, 0, 0}, V, rt);
  if (!f_courbe) throw EReadError(SReadError);
  if (typePince >= 0) f_courbe_pince = CreerCourbeDepuisStream(typePince & 0xFF, S, t_vect3{}, t_vect3{1, 0, 0}, V, rt);
  f_signature_Pano = -1;
  f_valeur_pince = 0;
  f_position_pince = 0.5f;
  f_listePolygoneFenetre = std::make_unique<t_liste_polygone_2d>();

  // Item 38: the kind block.
  if (ItemPresentFlux(iBlocType, V)) {
    const int32_t type = ReadIntegerFromStream(S) & 0xFF;
    // A kind outside the tables comes from a damaged record; the layout does not depend on it.
    SetTypeCouture(type < kNbTypesCouture ? t_TypeCouture(type) : H_Null);
    if (ItemPresentFlux(iUseGeodesik, V)) f_UseGeodesikAsReference = booleen();
    if (ItemPresentFlux(iModeExportTrace, V)) f_modeExportTraceDecoupeCouture = LireCodeSigneFlux(S);
    else f_modeExportTraceDecoupeCouture = f_TypeCouture == H_KosmetikSeam ? 1 : 0;
    f_NbOeilletsRis = LireSmallIntFlux(S);
    if (ItemPresentFlux(iVariableNbOeillets, V)) f_VariableNbOeilletsRis = LireTexteFlux(S, V);
    f_OffsetOeilletRisVert = reel();
    if (ItemPresentFlux(iOffsetsOeilletsExtremites, V)) {
      f_OffsetOeilletExtremitesRisLat = reel();
      f_OffsetOeilletExtremitesRisVert = reel();
      if (ItemPresentFlux(iOffsetsOeilletsExtremites2, V)) {
        f_OffsetOeilletExtremitesRis2Lat = reel();
        f_OffsetOeilletExtremitesRis2Vert = reel();
      } else {
        f_OffsetOeilletExtremitesRis2Lat = f_OffsetOeilletExtremitesRisLat;
        f_OffsetOeilletExtremitesRis2Vert = f_OffsetOeilletExtremitesRisVert;
      }
    }
    if (ItemPresentFlux(iVariablesOeillets, V)) {
      f_VariableOffsetOeilletRisVert = LireTexteFlux(S, V);
      f_VariableOffsetOeilletExtremitesRisLat = LireTexteFlux(S, V);
      f_VariableOffsetOeilletExtremitesRisVert = LireTexteFlux(S, V);
      f_VariableOffsetOeilletExtremitesRis2Lat = LireTexteFlux(S, V);
      f_VariableOffsetOeilletExtremitesRis2Vert = LireTexteFlux(S, V);
    }
    if (ItemPresentFlux(iListeOeillets, V)) {
      CheckListeReefEyeletProp(true);
      f_listeReefEyeletProp->LoadFromStream(S, V, rt);
      CheckListeReefEyeletProp(false);
    }
    f_NbPenons = LireSmallIntFlux(S);
    f_DistPremierPenon = reel();
    f_espacementPenons = reel();
    if (ItemPresentFlux(iPenonsRatio, V)) {
      f_DistPremierPenonIsRatio = booleen();
      f_espacementPenonsIsRatio = booleen();
    }
    if (f_TypeCouture == H_KosmetikSeam && ItemAbsentFlux(iKosmetikLegacy, V)) {
      f_DistPremierPenonIsRatio = f_espacementPenonsIsRatio = true;
      f_DistPremierPenon = 0;
      f_espacementPenons = 1.0f;
    }
    if (f_TypeCouture == H_BandeVisu && ItemAbsentFlux(iBandeVisuLegacy, V)) f_DistPremierPenon = 0;
    if (ItemPresentFlux(iAttachment, V)) {
      f_attachmentIdTypeElemRef = LireCodeSigneFlux(S);
      f_attachmentIdElemRef = LireSmallIntFlux(S);
    }
    if (ItemPresentFlux(iVariablesPenons, V)) {
      f_VariableNbPenons = LireTexteFlux(S, V);
      f_VariableDistPremierPenon = LireTexteFlux(S, V);
      f_VariableEspacementPenons = LireTexteFlux(S, V);
    }
    f_PositionFenetre = reel();
    f_AngleFenetre = reel();
    f_LargeurFenetre = reel();
    f_HauteurFenetre = reel();
    if (ItemPresentFlux(iLogoProjete, V)) f_projectionMethodDXFLogo = booleen() ? 1 : 0;
    if (ItemPresentFlux(iMethodeLogo, V)) f_projectionMethodDXFLogo = ReadByteFromStream(S);
    if (ItemPresentFlux(iPolygonesFenetre, V)) {
      const int32_t n = ReadIntegerFromStream(S);
      CheckStreamCount(S, n, 4);
      for (int32_t k = 0; k < n; ++k) f_listePolygoneFenetre->Ajouter(LirePolygoneFenetreFlux(S, rt));
    } else if (ItemPresentFlux(iPolygoneFenetreUnique, V)) {
      f_listePolygoneFenetre->Ajouter(LirePolygoneFenetreFlux(S, rt));
    }
    if (ItemPresentFlux(iVariablePosElem, V)) f_VariablePosElem = LireTexteFlux(S, V);
    if (ItemPresentFlux(iVariablesTailleElem, V)) {
      f_VariableWidthElem = LireTexteFlux(S, V);
      f_VariableHeightElem = LireTexteFlux(S, V);
    }
    if (ItemPresentFlux(iTexteImprime, V)) {
      auto t = std::make_unique<t_printedTextProperties>();
      t->f_PrintedTextContentType = LireCodeSigneFlux(S);
      t->f_PrintedTextAlign = LireCodeSigneFlux(S);
      t->f_PrintedTextPosition = reel();
      t->f_PrintedTextAngle = reel();
      t->f_PrintedTextHeight = reel();
      t->f_PrintedTextCustom = ReadShortStringAsStringFromStream(S);
      f_VariablePrintedTextCustom = LireTexteFlux(S, V);
      if (f_TypeCouture == H_PrintedText) f_printedTextProperties = std::move(t);
    }
    if (ItemPresentFlux(iCutAwayModeTracage, V)) f_CutAwayModeTracage = LireCodeSigneFlux(S);
    if (ItemPresentFlux(iCutAwayModeDefinition, V)) f_CutAwayModeDefinition = LireCodeSigneFlux(S);
    if (ItemPresentFlux(iCutAwayDimensions, V)) {
      f_CutAwayAB = reel();
      f_CutAwayBC = reel();
      f_CutAwayAD = reel();
      f_CutAwayDC = reel();
      f_CutAwayParamPositionnementPtIntermediaire = LireCodeSigneFlux(S);
    }
    if (ItemPresentFlux(iCutAwayVariables, V)) {
      f_CutAwayABVariable = LireTexteFlux(S, V);
      f_CutAwayBCVariable = LireTexteFlux(S, V);
      f_CutAwayADVariable = LireTexteFlux(S, V);
      f_CutAwayDCVariable = LireTexteFlux(S, V);
    }
    if (ItemPresentFlux(iAdaptToSailEdge, V)) f_AdaptToSailEdge = LireCodeSigneFlux(S);
    if (ItemPresentFlux(iUVOutlineCurveType, V)) f_UVOutlineCurveType = LireCodeSigneFlux(S);
    if (ItemPresentFlux(iInternalPatchQuantity, V)) {
      f_InternalPatchQuantity = LireSmallIntFlux(S);
      f_InternalPatchQuantityVariable = LireTexteFlux(S, V);
    }
    if (ItemPresentFlux(iDeleteIfVarNegative, V)) f_DeleteIfVarNegativeVariable = LireTexteFlux(S, V);
    if (ItemPresentFlux(iDiametreLatteVariable, V)) f_DiametreLatteVariable = LireTexteFlux(S, V);
    if (ItemPresentFlux(iDestinationExportTrace, V)) f_destinationExportTraceDecoupeCouture = LireCodeSigneFlux(S);
    if (ItemPresentFlux(iLongueurLatteVariable, V)) f_LongueurLatteVariable = LireTexteFlux(S, V);
    if (ItemPresentFlux(iOffsetCoinVariables, V)) {
      f_OffsetCoinModifContourStartVariable = LireTexteFlux(S, V);
      f_OffsetCoinModifContourEndVariable = LireTexteFlux(S, V);
    }
    if (ItemPresentFlux(iBattenOrSlideCarHeight, V)) {
      f_BattenOrSlideCarHeight = reel();
      f_VariableBattenOrSlideCarHeight = LireTexteFlux(S, V);
    }
    if (ItemPresentFlux(iSlidePosFixed, V)) f_SlidePosFixed = booleen();
  }
  if (ItemPresentFlux(iTypePatchInterne, V)) f_type_couture_patch_interne = LireCodeSigneFlux(S);
  if (ItemAbsentFlux(iLatteLegacy, V) && GetTypePlanParent() == 1) {
    if (f_ParamLongueurElem < 0) SetTypeCouture(H_FullBatten);
    if (f_TypeCouture == H_Null) SetTypeCouture(H_Batten);
  }

  // Items 40 to 48.
  if (ItemPresentFlux(iTangentes, V)) {
    for (t_dispoContraintesTgteBezier* t : {&f_dispoContraintesTgte1, &f_dispoContraintesTgte2}) {
      t->Active = booleen();
      t->idPolySupport = ReadIntegerFromStream(S);
      t->posPolySupportPercentLDev = reel();
      t->ratio = reel();
    }
  }
  if (ItemPresentFlux(iVague, V)) {
    const int32_t mode = ReadIntegerFromStream(S);
    if (mode >= 0) {
      auto w = std::make_unique<t_WaveParams>();
      w->f_waveMode = mode;
      w->f_wavePeriod = reel();
      w->f_waveAmp = reel();
      w->f_waveStartOffset = reel();
      w->f_waveEndOffset = reel();
      f_WaveParams = std::move(w);
    }
  }
  if (ItemPresentFlux(iTakeUpFin, V)) {
    auto t = std::make_unique<t_PanelTakeUpParams>();
    if (ItemPresentFlux(iTakeUpDebut, V)) {
      t->f_takeUpValueStartPt = reel();
      t->f_takeUpDistanceStartPt = reel();
    }
    t->f_takeUpValueEndPt = reel();
    t->f_takeUpDistanceEndPt = reel();
    if (std::fabs(t->f_takeUpValueStartPt) >= kTakeUpNulFlux || std::fabs(t->f_takeUpValueEndPt) >= kTakeUpNulFlux)
      f_PanelTakeUpParams = std::move(t);
  }
  if (ItemPresentFlux(iCouleur, V)) {
    f_couleurMaillage.R = ReadByteFromStream(S);
    f_couleurMaillage.G = ReadByteFromStream(S);
    f_couleurMaillage.B = ReadByteFromStream(S);
  }
  if (ItemPresentFlux(iCurveID, V)) f_CurveID = ReadShortStringAsStringFromStream(S);
  if (ItemPresentFlux(iLiensExternes, V) && booleen()) {
    f_ListeLienPointCourbeExterne = std::make_unique<t_ListeLienPointCourbeExterne>();
    f_ListeLienPointCourbeExterne->LoadFromStream(S, V, rt);
  }
  if (ItemPresentFlux(iVariablesPointsControle, V) && booleen()) {
    f_ListeVariablePointControle = std::make_unique<t_ListeVariablePointControle>();
    f_ListeVariablePointControle->LoadFromStream(S, V, rt);
  }
  if (ItemPresentFlux(iPointsInternesLatte, V) && booleen()) {
    f_ListeBattenInternalPoints = std::make_unique<t_listeBattenInternalPoint>();
    f_ListeBattenInternalPoints->LoadFromStream(S, V, rt);
  }
  if (ItemPresentFlux(iPrecisionPolygone, V)) {
    const int32_t precision = ReadIntegerFromStream(S);
    f_precision_polygone_specifique = precisionAppelant != 0 ? precisionAppelant : precision;
  }

  PlacerApresLecture(*this, V, coin1, coin2, coinsFichier, pointsStockes, p_useCornerIdsFromFile, p_description,
                     pv_ErrorCode);
}

// ---- Writing

void t_couture::ecrire_sur_stream(TStream& S, const t_chaine8& V, t_ReelTypeEnum rt,
                                  const t_liste_vect3* p_listePtsReferenceSource,
                                  const TStringList* p_listePtsReferenceIDSource) {
  using namespace couture_flux;
  NettoyerProprietesCoutureSelonType();
  t_contour_zone* contour = Get_ContourParent();
  const int32_t nbCoins = contour && contour->Get_coins_projete() ? contour->Get_coins_projete()->Count() : -1;
  auto reel = [&](float v) { WriteReelToStream(S, rt, v); };
  auto booleen = [&](bool v) { WriteBooleanToStream(S, v); };

  // Items 1 to 12.
  if (ItemPresentFlux(iLongueurElemCalculee, V)) reel(f_LongueurElemCalculee);
  if (ItemPresentFlux(iParamLongueurElem, V)) {
    reel(f_ParamLongueurElem);
    WriteIntegerToStream(S, f_TypeParamLongueurElem);
    booleen(f_LatteCalibree);
  }
  if (ItemPresentFlux(iLatteCalibreeFournisseur, V)) WriteStringAsShortStringToStream(S, f_LatteCalibreeFournisseur);
  if (ItemPresentFlux(iVariableLatteCalibreeFournisseur, V)) EcrireTexteFlux(S, V, f_VariableLatteCalibreeFournisseur);
  if (ItemPresentFlux(iRayonLatte, V)) reel(f_rayonLatte);
  if (ItemPresentFlux(iLatteSansModifContour, V)) booleen(f_LatteSansModifContour);
  if (ItemPresentFlux(iBattenMechProp, V)) {
    booleen(f_BattenMechProp != nullptr);
    if (f_BattenMechProp) f_BattenMechProp->ecrire_sur_stream(S, V, rt);
  }
  if (ItemPresentFlux(iOffsetCoinModifContour, V)) WriteVect2ToStream(S, rt, f_OffsetCoinModifContour);
  if (ItemPresentFlux(iBattenFSISettings, V)) {
    booleen(f_battenFSISettings != nullptr);
    if (f_battenFSISettings) f_battenFSISettings->EcrireSurStream(S, V, rt);
  } else {
    const t_battenFSISettings defaut;
    const t_battenFSISettings& s = f_battenFSISettings ? *f_battenFSISettings : defaut;
    if (ItemPresentFlux(iBattenTrimmingCableStiffness, V)) reel(s.f_BattenTrimmingCableStiffness);
    if (ItemPresentFlux(iExtendBattenForStayAttachment, V)) reel(s.f_ExtendBattenForStayAttachment);
    if (ItemPresentFlux(iMinNumberOfNodesPerBattenTube, V))
      WriteIntegerToStream(S, s.f_MinNumberOfNodesPerBattenTubeForFSI);
  }
  if (ItemPresentFlux(iSeamFSISettings, V)) {
    const bool utile =
        f_additionalSeamFSISettings && !f_additionalSeamFSISettings->IsSameAs(t_additionalSeamFSISettings());
    booleen(utile);
    if (utile) f_additionalSeamFSISettings->EcrireSurStream(S, V, rt);
  }
  if (ItemPresentFlux(iAdditionalMass, V)) {
    booleen(f_additionalMassSettings != nullptr);
    if (f_additionalMassSettings) f_additionalMassSettings->EcrireSurStream(S, V, rt);
  }
  if (ItemPresentFlux(iAllowFibreOutsideOutline, V)) booleen(f_AllowFibreOutsideOutline);

  // Items 13 to 23: the disposition measured from where the seam lies.
  t_dispoContraintes& d = f_dispoContraintes;
  WriteByteToStream(S, d.modeP1);
  if (ItemPresentFlux(iModeP2, V)) WriteByteToStream(S, d.modeP2);
  if (ItemPresentFlux(iAngleCst, V)) {
    booleen(d.AngleCstP1);
    booleen(d.AngleCstP2);
  }
  float x1 = 0, L1 = 0, x2 = 0, L2 = 0, angle1 = 0, angle2 = 0;
  float s1 = 0, e1 = 0, s2 = 0, e2 = 0;
  if (contour && f_courbe && contour->polygone()) {
    int32_t av1 = -1, av2 = -1, ap1 = -1, ap2 = -1;
    get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(x1, L1, x2, L2, av1, av2, ap1, ap2);
    get_AnglesExtremitesParRapportAuSupport(d.RefAngleP1, d.RefAngleP2, angle1, angle2);
    f_indiceCoinAv1 = av1;
    f_indiceCoinAv2 = av2;
    MemoriserCoinsZone();
    const t_liste_indice* idCoins = contour->indices_coins();
    auto positionsRef = [&](int32_t av, int32_t type, int32_t elem, int32_t point, float& s, float& e) {
      if (!idCoins || av < 0 || av + 1 >= idCoins->Count()) return;
      FindPosRefPointOnEdge(type, elem, point, p_listePtsReferenceSource, p_listePtsReferenceIDSource,
                            *contour->polygone(), idCoins->Items()[size_t(av)], idCoins->Items()[size_t(av + 1)], s, e);
    };
    positionsRef(av1, d.P1_idTypeElemRef, d.P1_idElemRef, d.P1_idElemRefInterne, s1, e1);
    positionsRef(av2, d.P2_idTypeElemRef, d.P2_idElemRef, d.P2_idElemRefInterne, s2, e2);
    d.ratioP1 = RatioEcritFlux(*this, d.modeP1, x1, L1, s1, e1);
    d.ratioP2 = RatioEcritFlux(*this, d.modeP2, x2, L2, s2, e2);
  }
  WriteIntegerToStream(S, f_indiceCoinAv1);
  WriteIntegerToStream(S, f_indiceCoinAv2);
  if (ItemPresentFlux(iRefAngle, V)) {
    WriteIntegerToStream(S, d.RefAngleP1);
    WriteIntegerToStream(S, d.RefAngleP2);
  }
  if (ItemPresentFlux(iElemRef, V)) {
    for (int32_t v : {int32_t(d.P1_idTypeElemRef), int32_t(d.P1_idElemRef), int32_t(d.P1_idElemRefInterne),
                      int32_t(d.P2_idTypeElemRef), int32_t(d.P2_idElemRef), int32_t(d.P2_idElemRefInterne)})
      WriteIntegerToStream(S, v);
  }
  if (ItemPresentFlux(iPointsStockes, V)) {
    WriteVect3ToStream(S, rt, f_pointDeb);
    WriteVect3ToStream(S, rt, f_pointFin);
    WriteIntegerToStream(S, nbCoins);
  }
  auto ecrireValeurExtremite = [&](uint8_t mode, float x, float L, float s, float e, float ratio, bool angleCst,
                                   float angle) {
    if (mode == 1) reel(x - s);
    else if (mode == 2) reel((L - x) - e);
    else if (mode <= 24) reel(ratio);
    if (angleCst && ItemPresentFlux(iAngleCst, V)) reel(angle);
  };
  ecrireValeurExtremite(d.modeP1, x1, L1, s1, e1, d.ratioP1, d.AngleCstP1, angle1);
  ecrireValeurExtremite(d.modeP2, x2, L2, s2, e2, d.ratioP2, d.AngleCstP2, angle2);

  // Items 24 to 34.
  if (ItemPresentFlux(iPatchDef, V)) {
    for (float v : {d.PatchDefP1Angle1, d.PatchDefP2Angle1, d.PatchDefP1Distance, d.PatchDefP2Distance,
                    d.PatchDefP1Angle2, d.PatchDefP2Angle2})
      reel(v);
    if (ItemPresentFlux(iSpreaderID, V)) WriteShortIntToStream(S, d.SpreaderPatchDefSpreaderID);
    if (ItemPresentFlux(iSpreaderOffsets, V)) {
      reel(d.SpreaderPatchDefFrontOffsetRelative);
      reel(d.SpreaderPatchDefLowerSideAngle);
    }
  }
  if (ItemPresentFlux(iVariablePos, V)) {
    EcrireVariablePosFlux(S, V, d.VariablePosP1);
    EcrireVariablePosFlux(S, V, d.VariablePosP2);
  }
  reel(f_recouvrement);
  if (ItemPresentFlux(iVariableRecouvrement, V)) EcrireTexteFlux(S, V, f_VariableRecouvrement);
  if (ItemPresentFlux(iRecouADroite, V)) booleen(f_recouADroite);
  if (ItemPresentFlux(iRecou2Cotes, V)) booleen(f_recou2Cotes);
  if (ItemPresentFlux(iTraceRecous, V)) booleen(f_traceRecous);
  if (ItemPresentFlux(iDoubleRecou, V)) {
    booleen(f_doubleRecou);
    booleen(false), booleen(false);
    reel(f_doubleRecouLongueur);
    WriteIntegerToStream(S, f_doubleRecouLongueurUnit);
    reel(f_doubleRecouLargeur);
    WriteIntegerToStream(S, f_doubleRecouLargeurUnit);
    booleen(true);
    if (ItemPresentFlux(iDoubleRecou2, V)) {
      booleen(f_doubleRecou2);
      reel(f_doubleRecou2Longueur);
      WriteIntegerToStream(S, f_doubleRecou2LongueurUnit);
      reel(f_doubleRecou2Largeur);
      WriteIntegerToStream(S, f_doubleRecou2LargeurUnit);
    }
  }

  // Items 35 to 37.
  WriteIntegerToStream(S, f_courbe ? int32_t(f_courbe->Type_courbe()) : 0);
  const bool pinceRemplacee = !f_courbe_pince && ItemAbsentFlux(iPinceAbsente, V);
  if (f_courbe_pince) WriteIntegerToStream(S, int32_t(f_courbe_pince->Type_courbe()) & 0x7FFFFFFF);
  else WriteIntegerToStream(S, pinceRemplacee ? 0 : -1);
  if (f_courbe) f_courbe->ecrire_sur_stream(S, V, rt);
  if (f_courbe_pince) {
    f_courbe_pince->ecrire_sur_stream(S, V, rt);
  } else if (pinceRemplacee && f_courbe) {
    t_courbe_parabolik(f_courbe->Point1(), f_courbe->Point2(), f_courbe->vectdir()).ecrire_sur_stream(S, V, rt);
  }

  // Item 38: the kind block.
  if (ItemPresentFlux(iBlocType, V)) {
    WriteIntegerToStream(S, f_TypeCouture);
    if (ItemPresentFlux(iUseGeodesik, V)) booleen(f_UseGeodesikAsReference);
    if (ItemPresentFlux(iModeExportTrace, V)) WriteIntegerToStream(S, f_modeExportTraceDecoupeCouture);
    WriteIntegerToStream(S, f_NbOeilletsRis);
    if (ItemPresentFlux(iVariableNbOeillets, V)) EcrireTexteFlux(S, V, f_VariableNbOeilletsRis);
    reel(f_OffsetOeilletRisVert);
    if (ItemPresentFlux(iOffsetsOeilletsExtremites, V)) {
      reel(f_OffsetOeilletExtremitesRisLat);
      reel(f_OffsetOeilletExtremitesRisVert);
      if (ItemPresentFlux(iOffsetsOeilletsExtremites2, V)) {
        reel(f_OffsetOeilletExtremitesRis2Lat);
        reel(f_OffsetOeilletExtremitesRis2Vert);
      }
    }
    if (ItemPresentFlux(iVariablesOeillets, V)) {
      for (const std::string* t : {&f_VariableOffsetOeilletRisVert, &f_VariableOffsetOeilletExtremitesRisLat,
                                   &f_VariableOffsetOeilletExtremitesRisVert, &f_VariableOffsetOeilletExtremitesRis2Lat,
                                   &f_VariableOffsetOeilletExtremitesRis2Vert})
        EcrireTexteFlux(S, V, *t);
    }
    if (ItemPresentFlux(iListeOeillets, V)) {
      if (f_listeReefEyeletProp) f_listeReefEyeletProp->EcrireSurStream(S, V, rt);
      else t_listeReefEyeletProp().EcrireSurStream(S, V, rt);
    }
    WriteIntegerToStream(S, f_NbPenons);
    reel(f_DistPremierPenon);
    reel(f_espacementPenons);
    if (ItemPresentFlux(iPenonsRatio, V)) {
      booleen(f_DistPremierPenonIsRatio);
      booleen(f_espacementPenonsIsRatio);
    }
    if (ItemPresentFlux(iAttachment, V)) {
      WriteIntegerToStream(S, f_attachmentIdTypeElemRef);
      WriteIntegerToStream(S, f_attachmentIdElemRef);
    }
    if (ItemPresentFlux(iVariablesPenons, V)) {
      EcrireTexteFlux(S, V, f_VariableNbPenons);
      EcrireTexteFlux(S, V, f_VariableDistPremierPenon);
      EcrireTexteFlux(S, V, f_VariableEspacementPenons);
    }
    for (float v : {f_PositionFenetre, f_AngleFenetre, f_LargeurFenetre, f_HauteurFenetre}) reel(v);
    if (ItemPresentFlux(iLogoProjete, V)) booleen(f_projectionMethodDXFLogo > 0);
    if (ItemPresentFlux(iMethodeLogo, V)) WriteByteToStream(S, f_projectionMethodDXFLogo);
    const int32_t nbFenetres = f_listePolygoneFenetre ? f_listePolygoneFenetre->Count() : 0;
    if (ItemPresentFlux(iPolygonesFenetre, V)) {
      WriteIntegerToStream(S, nbFenetres);
      for (int32_t k = 0; k < nbFenetres; ++k) EcrirePolygoneFenetreFlux(S, rt, f_listePolygoneFenetre->get_element(k));
    } else if (ItemPresentFlux(iPolygoneFenetreUnique, V)) {
      EcrirePolygoneFenetreFlux(S, rt, nbFenetres > 0 ? f_listePolygoneFenetre->get_element(0) : nullptr);
    }
    if (ItemPresentFlux(iVariablePosElem, V)) EcrireTexteFlux(S, V, f_VariablePosElem);
    if (ItemPresentFlux(iVariablesTailleElem, V)) {
      EcrireTexteFlux(S, V, f_VariableWidthElem);
      EcrireTexteFlux(S, V, f_VariableHeightElem);
    }
    if (ItemPresentFlux(iTexteImprime, V)) {
      const t_printedTextProperties vide;
      const t_printedTextProperties& t =
          f_TypeCouture == H_PrintedText && f_printedTextProperties ? *f_printedTextProperties : vide;
      WriteIntegerToStream(S, t.f_PrintedTextContentType);
      WriteIntegerToStream(S, t.f_PrintedTextAlign);
      reel(t.f_PrintedTextPosition);
      reel(t.f_PrintedTextAngle);
      reel(t.f_PrintedTextHeight);
      WriteStringAsShortStringToStream(S, t.f_PrintedTextCustom);
      EcrireTexteFlux(S, V, &t == &vide ? std::string() : f_VariablePrintedTextCustom);
    }
    if (ItemPresentFlux(iCutAwayModeTracage, V)) WriteIntegerToStream(S, f_CutAwayModeTracage);
    if (ItemPresentFlux(iCutAwayModeDefinition, V)) WriteIntegerToStream(S, f_CutAwayModeDefinition);
    if (ItemPresentFlux(iCutAwayDimensions, V)) {
      for (float v : {f_CutAwayAB, f_CutAwayBC, f_CutAwayAD, f_CutAwayDC}) reel(v);
      WriteIntegerToStream(S, f_CutAwayParamPositionnementPtIntermediaire);
    }
    if (ItemPresentFlux(iCutAwayVariables, V)) {
      for (const std::string* t :
           {&f_CutAwayABVariable, &f_CutAwayBCVariable, &f_CutAwayADVariable, &f_CutAwayDCVariable})
        EcrireTexteFlux(S, V, *t);
    }
    if (ItemPresentFlux(iAdaptToSailEdge, V)) WriteIntegerToStream(S, f_AdaptToSailEdge);
    if (ItemPresentFlux(iUVOutlineCurveType, V)) WriteIntegerToStream(S, f_UVOutlineCurveType);
    if (ItemPresentFlux(iInternalPatchQuantity, V)) {
      WriteIntegerToStream(S, f_InternalPatchQuantity);
      EcrireTexteFlux(S, V, f_InternalPatchQuantityVariable);
    }
    if (ItemPresentFlux(iDeleteIfVarNegative, V)) EcrireTexteFlux(S, V, f_DeleteIfVarNegativeVariable);
    if (ItemPresentFlux(iDiametreLatteVariable, V)) EcrireTexteFlux(S, V, f_DiametreLatteVariable);
    if (ItemPresentFlux(iDestinationExportTrace, V)) WriteIntegerToStream(S, f_destinationExportTraceDecoupeCouture);
    if (ItemPresentFlux(iLongueurLatteVariable, V)) EcrireTexteFlux(S, V, f_LongueurLatteVariable);
    if (ItemPresentFlux(iOffsetCoinVariables, V)) {
      EcrireTexteFlux(S, V, f_OffsetCoinModifContourStartVariable);
      EcrireTexteFlux(S, V, f_OffsetCoinModifContourEndVariable);
    }
    if (ItemPresentFlux(iBattenOrSlideCarHeight, V)) {
      reel(f_BattenOrSlideCarHeight);
      EcrireTexteFlux(S, V, f_VariableBattenOrSlideCarHeight);
    }
    if (ItemPresentFlux(iSlidePosFixed, V)) booleen(f_SlidePosFixed);
  }
  if (ItemPresentFlux(iTypePatchInterne, V)) WriteIntegerToStream(S, f_type_couture_patch_interne);

  // Items 40 to 48.
  if (ItemPresentFlux(iTangentes, V)) {
    for (const t_dispoContraintesTgteBezier* t : {&f_dispoContraintesTgte1, &f_dispoContraintesTgte2}) {
      booleen(t->Active);
      WriteIntegerToStream(S, t->idPolySupport);
      reel(t->posPolySupportPercentLDev);
      reel(t->ratio);
    }
  }
  if (ItemPresentFlux(iVague, V)) {
    WriteIntegerToStream(S, f_WaveParams ? f_WaveParams->f_waveMode : -1);
    if (f_WaveParams && f_WaveParams->f_waveMode >= 0) {
      for (float v : {f_WaveParams->f_wavePeriod, f_WaveParams->f_waveAmp, f_WaveParams->f_waveStartOffset,
                      f_WaveParams->f_waveEndOffset})
        reel(v);
    }
  }
  if (ItemPresentFlux(iTakeUpFin, V)) {
    const t_PanelTakeUpParams aucun;
    const t_PanelTakeUpParams& t = f_PanelTakeUpParams ? *f_PanelTakeUpParams : aucun;
    if (ItemPresentFlux(iTakeUpDebut, V)) {
      reel(t.f_takeUpValueStartPt);
      reel(t.f_takeUpDistanceStartPt);
    }
    reel(t.f_takeUpValueEndPt);
    reel(t.f_takeUpDistanceEndPt);
  }
  if (ItemPresentFlux(iCouleur, V)) {
    WriteByteToStream(S, f_couleurMaillage.R);
    WriteByteToStream(S, f_couleurMaillage.G);
    WriteByteToStream(S, f_couleurMaillage.B);
  }
  if (ItemPresentFlux(iCurveID, V)) WriteStringAsShortStringToStream(S, f_CurveID);
  if (ItemPresentFlux(iLiensExternes, V)) {
    booleen(f_ListeLienPointCourbeExterne != nullptr);
    if (f_ListeLienPointCourbeExterne) f_ListeLienPointCourbeExterne->EcrireSurStream(S, V, rt);
  }
  if (ItemPresentFlux(iVariablesPointsControle, V)) {
    booleen(f_ListeVariablePointControle != nullptr);
    if (f_ListeVariablePointControle) f_ListeVariablePointControle->EcrireSurStream(S, V, rt);
  }
  if (ItemPresentFlux(iPointsInternesLatte, V)) {
    booleen(f_ListeBattenInternalPoints != nullptr);
    if (f_ListeBattenInternalPoints) f_ListeBattenInternalPoints->EcrireSurStream(S, V, rt);
  }
  if (ItemPresentFlux(iPrecisionPolygone, V)) WriteIntegerToStream(S, f_precision_polygone_specifique);
}
