// The seam's parametric values: what it publishes into the sail's variable table, how
// evaluated values flow back into its properties, the context variables it fills and the
// renaming of a variable in its texts. The texts only ever go to the parametric service.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "foundation/text_case.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "sail/seams/couture.h"
#include "sail/zones/parametric_service.h"

namespace {

// How an end's position text is bound, by the end's placement mode. In mode 0 with the
// angle held at the other end, the text drives that angle.
enum class t_liaisonPositionCouture { aucune, angleAutreExtremite, ratio, distance };

t_liaisonPositionCouture LiaisonPositionCouture(uint8_t p_mode, bool p_angleCstAutreExtremite) {
  if (p_mode == 0)
    return p_angleCstAutreExtremite ? t_liaisonPositionCouture::angleAutreExtremite : t_liaisonPositionCouture::ratio;
  if (p_mode == 1 || p_mode == 2) return t_liaisonPositionCouture::distance;
  if (p_mode >= 5 && p_mode <= 24) return t_liaisonPositionCouture::ratio;
  return t_liaisonPositionCouture::aucune;
}

t_liaisonPositionCouture LiaisonPositionCouture(const t_dispoContraintes& p_dispo, bool p_P1) {
  return p_P1 ? LiaisonPositionCouture(p_dispo.modeP1, p_dispo.AngleCstP2)
              : LiaisonPositionCouture(p_dispo.modeP2, p_dispo.AngleCstP1);
}

// The field an end's position text drives; null when its mode binds none. Dispo is
// const for publishing.
template <class Dispo>
auto ChampPositionCouture(Dispo& p_dispo, bool p_P1) -> decltype(&p_dispo.ratioP1) {
  switch (LiaisonPositionCouture(p_dispo, p_P1)) {
    case t_liaisonPositionCouture::angleAutreExtremite: return p_P1 ? &p_dispo.AngleP2 : &p_dispo.AngleP1;
    case t_liaisonPositionCouture::ratio: return p_P1 ? &p_dispo.ratioP1 : &p_dispo.ratioP2;
    case t_liaisonPositionCouture::distance: return p_P1 ? &p_dispo.longDevToP1 : &p_dispo.longDevToP2;
    case t_liaisonPositionCouture::aucune: break;
  }
  return nullptr;
}

// The curve's id of a control-point variable's point; false unless the id is an interior
// point of the curve (not its first or last) that the curve's kind knows.
bool IdCourbeVariablePointControle(t_courbe* p_courbe, int32_t p_idGlobal, int32_t& pv_idCourbe) {
  if (!p_courbe || p_idGlobal <= 0 || p_idGlobal >= p_courbe->GetNbPtsControlGlobal() - 1) return false;
  int32_t id = -1;
  p_courbe->ConvertIdPointDeControle_idGlobal_To_idCourbe(p_idGlobal, id, /*p_forDeplIndep=*/false);
  if (id < 0) return false;
  pv_idCourbe = id;
  return true;
}

// Round half to even into a count; false for a value no count holds (NaN, infinite, too large).
bool ArrondiCompteVariableCouture(float p_valeur, int16_t& pv_compte) {
  if (!std::isfinite(p_valeur)) return false;
  const double r = std::nearbyint(double(p_valeur));
  if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max()) return false;
  pv_compte = int16_t(r);
  return true;
}

// Publishes one text under the seam's label followed by the entry's suffix.
class PublicateurVariablesCouture {
public:
  PublicateurVariablesCouture(const t_VariableTableCollect& p_table, std::string p_base)
      : f_table(p_table), f_base(std::move(p_base)) {}

  void publier(const std::string& p_texte, const char* p_suffixe, t_TypeMesure p_type, t_Unite p_unite, float p_valeur,
               bool p_largeUnite = false, const std::string& p_texteDefaut = std::string()) const {
    if (p_texte.empty()) return;
    ParametricService().AddParamToVariableList(p_texte, p_texteDefaut, p_type, p_valeur, p_unite, p_largeUnite,
                                               /*p_visible=*/true, f_table,
                                               f_base.empty() ? std::string() : f_base + p_suffixe);
  }

private:
  const t_VariableTableCollect& f_table;
  const std::string f_base;
};

// Reads texts back through the service; a property changes only when its text gave a value.
class LecteurVariablesCouture {
public:
  LecteurVariablesCouture(const t_VariableTableResolve& p_table, bool& pv_needRecalc)
      : f_table(p_table), f_needRecalc(pv_needRecalc) {}

  // The service may rewrite a formula's text (its stored entries).
  bool resoudre(std::string& pv_texte, float& pv_valeur, std::string& pv_texteValeur) {
    return ResoudreTexteParametrique(pv_texte, f_table, f_needRecalc, pv_valeur, &pv_texteValeur);
  }
  bool lireReel(std::string& pv_texte, float& pv_champ) {
    float v = 0;
    std::string t;
    if (!resoudre(pv_texte, v, t)) return false;
    pv_champ = v;
    return true;
  }
  void lireCompte(std::string& pv_texte, int16_t& pv_champ) {
    float v = 0;
    std::string t;
    int16_t n = 0;
    if (resoudre(pv_texte, v, t) && ArrondiCompteVariableCouture(v, n)) pv_champ = n;
  }
  void lireTexte(std::string& pv_texte, std::string& pv_champ) {
    float v = 0;
    std::string t;
    if (resoudre(pv_texte, v, t)) pv_champ = std::move(t);
  }

private:
  const t_VariableTableResolve& f_table;
  bool& f_needRecalc;
};

void RenommerTexteCouture(std::string& pv_texte, const std::string& p_oldName, const std::string& p_newName) {
  std::string resultat;
  ParametricService().RenameVariableInParam(pv_texte, p_oldName, p_newName, resultat);
  pv_texte = std::move(resultat);
}

// The seven names a seam fills when the caller's list holds them (blue point P1, red point P2).
enum t_variableContexteCouture : int32_t {
  VC_CurveLength,
  VC_CurveChordLength,
  VC_ElementLength,
  VC_BluePtEdgeDevLength,
  VC_RedPtEdgeDevLength,
  VC_CurveAngleVsOutlineAtBluePt,
  VC_CurveAngleVsOutlineAtRedPt,
  kNbVariablesContexteCouture
};
constexpr const char* kNomsVariablesContexteCouture[kNbVariablesContexteCouture] = {
    "CurveLength",         "CurveChordLength",           "ElementLength",
    "BluePtEdgeDevLength", "RedPtEdgeDevLength",         "CurveAngleVsOutlineAtBluePt",
    "CurveAngleVsOutlineAtRedPt"};

}  // namespace

// ---- Publishing

void t_couture::FillVariableList(const t_VariableTableCollect& p_table, const std::string& p_reference) const {
  const PublicateurVariablesCouture P(p_table, f_CreeFromScript ? std::string() : p_reference);
  const bool sansOeilletsExplicites = !f_listeReefEyeletProp || f_listeReefEyeletProp->Count() == 0;

  P.publier(f_VariableRecouvrement, "_Width", TM_LONGUEUR, TU_MM, f_recouvrement);
  for (const bool P1 : {true, false}) {
    const std::string& texte = P1 ? f_dispoContraintes.VariablePosP1 : f_dispoContraintes.VariablePosP2;
    const char* suffixe = P1 ? "_PosBluePt" : "_PosRedPt";
    const float* champ = ChampPositionCouture(f_dispoContraintes, P1);
    switch (LiaisonPositionCouture(f_dispoContraintes, P1)) {
      case t_liaisonPositionCouture::angleAutreExtremite: P.publier(texte, suffixe, TM_ANGLE, TU_RADIAN, *champ); break;
      case t_liaisonPositionCouture::ratio: P.publier(texte, suffixe, TM_SANSUNITE, TU_PERCENT, *champ); break;
      case t_liaisonPositionCouture::distance:
        P.publier(texte, suffixe, TM_LONGUEUR, TU_M, *champ, /*p_largeUnite=*/true);
        break;
      case t_liaisonPositionCouture::aucune: break;
    }
  }
  if (f_printedTextProperties)
    P.publier(f_VariablePrintedTextCustom, "_PrintedText", TM_TEXT, TU_NOUNIT, 0, false,
              f_printedTextProperties->f_PrintedTextCustom);
  P.publier(f_CutAwayABVariable, "_CutAwayAB", TM_LONGUEUR, TU_MM, f_CutAwayAB);
  P.publier(f_CutAwayBCVariable, "_CutAwayBC", TM_LONGUEUR, TU_MM, f_CutAwayBC);
  P.publier(f_CutAwayADVariable, "_CutAwayAD", TM_LONGUEUR, TU_MM, f_CutAwayAD);
  P.publier(f_CutAwayDCVariable, "_CutAwayDC", TM_LONGUEUR, TU_MM, f_CutAwayDC);
  P.publier(f_InternalPatchQuantityVariable, "_InternalPatchQty", TM_SANSUNITE, TU_NOUNIT,
            float(f_InternalPatchQuantity));
  if (sansOeilletsExplicites)
    P.publier(f_VariableNbOeilletsRis, "_ReefEyeletsNb", TM_SANSUNITE, TU_NOUNIT, float(f_NbOeilletsRis));
  P.publier(f_DeleteIfVarNegativeVariable, "_Delete", TM_SANSUNITE, TU_NOUNIT, 1.0f, false, "1.0");
  P.publier(f_DiametreLatteVariable, "_BattenDiameter", TM_LONGUEUR, TU_MM, 2 * f_rayonLatte);
  if (f_TypeCouture == H_Batten) {
    if (f_TypeParamLongueurElem == 0)
      P.publier(f_LongueurLatteVariable, "_BattenLength", TM_LONGUEUR, TU_M, f_ParamLongueurElem, true);
    else
      P.publier(f_LongueurLatteVariable, "_BattenLength", TM_SANSUNITE, TU_PERCENT, f_ParamLongueurElem);
  }
  if (DansSetTypeCouture(kTypesLattes, f_TypeCouture)) {
    P.publier(f_OffsetCoinModifContourStartVariable, "_BattenOutlineCornerOffsetStart", TM_LONGUEUR, TU_MM,
              f_OffsetCoinModifContour[0]);
    P.publier(f_OffsetCoinModifContourEndVariable, "_BattenOutlineCornerOffsetEnd", TM_LONGUEUR, TU_MM,
              f_OffsetCoinModifContour[1]);
  }
  P.publier(f_VariableLatteCalibreeFournisseur, "_BattenManufacturer", TM_TEXT, TU_NOUNIT, 0, false,
            f_LatteCalibreeFournisseur);
  if (sansOeilletsExplicites) {
    P.publier(f_VariableOffsetOeilletRisVert, "_ReefEyeletsOffset", TM_LONGUEUR, TU_MM, f_OffsetOeilletRisVert);
    P.publier(f_VariableOffsetOeilletExtremitesRisLat, "_ReefFirstEyeletLatOffset", TM_LONGUEUR, TU_MM,
              f_OffsetOeilletExtremitesRisLat);
    P.publier(f_VariableOffsetOeilletExtremitesRisVert, "_ReefFirstEyeletVertOffset", TM_LONGUEUR, TU_MM,
              f_OffsetOeilletExtremitesRisVert);
    P.publier(f_VariableOffsetOeilletExtremitesRis2Lat, "_ReefLastEyeletLatOffset", TM_LONGUEUR, TU_MM,
              f_OffsetOeilletExtremitesRis2Lat);
    P.publier(f_VariableOffsetOeilletExtremitesRis2Vert, "_ReefLastEyeletVertOffset", TM_LONGUEUR, TU_MM,
              f_OffsetOeilletExtremitesRis2Vert);
  }
  if (f_TypeCouture == H_Fenetre) {
    if (f_DistPremierPenonIsRatio)
      P.publier(f_VariablePosElem, "_WindowOrLogoPosition", TM_SANSUNITE, TU_PERCENT, f_PositionFenetre);
    else
      P.publier(f_VariablePosElem, "_WindowOrLogoPosition", TM_LONGUEUR, TU_MM, f_PositionFenetre);
    P.publier(f_VariableWidthElem, "_WindowOrLogoWidth", TM_LONGUEUR, TU_MM, f_LargeurFenetre);
    P.publier(f_VariableHeightElem, "_WindowOrLogoHeight", TM_LONGUEUR, TU_MM, f_HauteurFenetre);
  }
  P.publier(f_VariableNbPenons, "_TelltaleNb", TM_SANSUNITE, TU_NOUNIT, float(f_NbPenons));
  if (f_TypeCouture == H_BandeVisu) {
    if (f_DistPremierPenonIsRatio)
      P.publier(f_VariableDistPremierPenon, "_ShapeStripeStartPos", TM_SANSUNITE, TU_PERCENT, f_DistPremierPenon);
    else
      P.publier(f_VariableDistPremierPenon, "_ShapeStripeStartPos", TM_LONGUEUR, TU_M, f_DistPremierPenon, true);
    if (f_TypeParamLongueurElem != 0)
      P.publier(f_VariableEspacementPenons, "_ShapeStripeLength", TM_SANSUNITE, TU_PERCENT, f_ParamLongueurElem);
    else
      P.publier(f_VariableEspacementPenons, "_ShapeStripeLength", TM_LONGUEUR, TU_M, f_ParamLongueurElem, true);
  } else {
    if (f_DistPremierPenonIsRatio)
      P.publier(f_VariableDistPremierPenon, "_TelltaleFirstPos", TM_SANSUNITE, TU_PERCENT, f_DistPremierPenon);
    else
      P.publier(f_VariableDistPremierPenon, "_TelltaleFirstPos", TM_LONGUEUR, TU_MM, f_DistPremierPenon);
    if (f_espacementPenonsIsRatio)
      P.publier(f_VariableEspacementPenons, "_TelltaleSpace", TM_SANSUNITE, TU_PERCENT, f_espacementPenons);
    else
      P.publier(f_VariableEspacementPenons, "_TelltaleSpace", TM_LONGUEUR, TU_MM, f_espacementPenons);
  }
  if (const t_additionalMassSettings* m = f_additionalMassSettings.get()) {
    P.publier(m->f_VariableStartExtMass, "_SeamStartExtMass", TM_MASS, TU_MASS_KG, m->f_StartExtMassKG);
    P.publier(m->f_VariableEndExtMass, "_SeamEndExtMass", TM_MASS, TU_MASS_KG, m->f_EndExtMassKG);
    P.publier(m->f_VariableLinearMass, "_SeamLinearMass", TM_MASS, TU_MASS_KG, m->f_LinearMassKGpM);
  }
  P.publier(f_VariableBattenOrSlideCarHeight, "_CarHeight", TM_LONGUEUR, TU_MM, f_BattenOrSlideCarHeight);
  if (f_ListeVariablePointControle) {
    for (const auto& v : f_ListeVariablePointControle->Items()) {
      int32_t idCourbe = -1;
      if (!v || !IdCourbeVariablePointControle(f_courbe.get(), v->f_PointId, idCourbe)) continue;
      const t_vect2 adim = f_courbe->get_point_controle_adim(idCourbe);
      const std::string prefixe = "_CtrlPt" + std::to_string(v->f_PointId);
      P.publier(v->f_VariablePos, (prefixe + "Pos").c_str(), TM_SANSUNITE, TU_PERCENT, adim[0]);
      P.publier(v->f_VariableCreux, (prefixe + "Val").c_str(), TM_SANSUNITE, TU_PERCENT, adim[1]);
    }
  }
}

// ---- Context variables

void t_couture::CalculateSeamPropVariables(const TStringList* p_variableList, t_liste_reels* p_variableValues,
                                           TStringList* p_variableValuesText) {
  if (!p_variableList || !p_variableValues) return;
  // The ends' distances from their corners, measured once when asked for.
  bool distancesOk = false;
  float ldevAv1 = 0, ldev1 = 0, ldevAv2 = 0, ldev2 = 0;
  auto distanceDepuisCoin = [&](bool p_P1) {
    if (!distancesOk) {
      int32_t av1 = -1, av2 = -1, ap1 = -1, ap2 = -1;
      get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(ldevAv1, ldev1, ldevAv2, ldev2, av1, av2, ap1,
                                                                     ap2);
      distancesOk = true;
    }
    return p_P1 ? ldevAv1 : ldevAv2;
  };
  // From the outline edge's direction at the end to the seam's tangent there, about +z.
  auto angleAuBord = [&](bool p_P1) {
    const t_polygone_3d& poly = polygone3d();
    if (poly.Count() < 2) return 0.0f;
    t_vect3 pt1{}, pt2{}, dir1{}, dir2{};
    GetDroitesBordsCutAway(pt1, pt2, dir1, dir2);
    const t_vect3 tangente = poly.GetTangenteLocale(p_P1 ? 0 : poly.Count() - 1, /*p_sauteFin=*/false,
                                                    /*p_polyFerme=*/false, /*p_modeCalcul=*/0);
    return angle_signe_vecteurs_3d(p_P1 ? dir1 : dir2, tangente, t_vect3{0, 0, 1});
  };
  auto valeurContexte = [&](int32_t p_variable) -> float {
    switch (p_variable) {
      case VC_CurveLength: return polygone3d().longueur_dev();
      case VC_CurveChordLength: {
        const t_polygone_3d& poly = polygone3d();
        if (poly.Count() < 2) return 0;
        const t_vect3 a = poly.get_element(0), b = poly.get_element(poly.Count() - 1);
        return float(std::sqrt(double(b[0] - a[0]) * (b[0] - a[0]) + double(b[1] - a[1]) * (b[1] - a[1]) +
                               double(b[2] - a[2]) * (b[2] - a[2])));
      }
      case VC_ElementLength: {
        t_polygone_3d morceau1, morceau2;
        if (f_TypeCouture == H_BandeVisu) {
          FillPolysBandeDeVisuLongueursReelles(&morceau1, nullptr, &morceau2, nullptr);
          return morceau1.longueur_dev() + (morceau2.Count() > 1 ? morceau2.longueur_dev() : 0.0f);
        }
        FillPolyLatteOrElemLongueurReelle(morceau1, nullptr, 0, 0);
        return morceau1.longueur_dev();
      }
      case VC_BluePtEdgeDevLength: return distanceDepuisCoin(true);
      case VC_RedPtEdgeDevLength: return distanceDepuisCoin(false);
      case VC_CurveAngleVsOutlineAtBluePt: return angleAuBord(true);
      case VC_CurveAngleVsOutlineAtRedPt: return angleAuBord(false);
      default: return 0;
    }
  };
  for (int32_t k = 0; k < kNbVariablesContexteCouture; ++k) {
    bool calculee = false;
    float valeur = 0;
    // Every row of the name: the service takes the last one, the list lookup the first.
    for (int32_t i = 0; i < p_variableList->Count(); ++i) {
      if (!AnsiSameText((*p_variableList)[i], kNomsVariablesContexteCouture[k])) continue;
      if (i >= p_variableValues->Count()) break;
      if (!calculee) valeur = valeurContexte(k), calculee = true;
      p_variableValues->SET_valeur(i, valeur);
      if (p_variableValuesText && i < p_variableValuesText->Count()) p_variableValuesText->SetStrings(i, std::string());
    }
  }
}

// ---- Evaluation

void t_couture::UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc) {
  CalculateSeamPropVariables(p_table.p_variableList, p_table.p_variableValues, p_table.p_variableValuesText);
  LecteurVariablesCouture L(p_table, pv_needRecalc);

  // A negative value marks the seam for removal: nothing else is worth updating.
  L.lireReel(f_DeleteIfVarNegativeVariable, f_DeleteIfVarNegative);
  if (f_DeleteIfVarNegative < 0) return;

  L.lireReel(f_VariableRecouvrement, f_recouvrement);
  if (float* champ = ChampPositionCouture(f_dispoContraintes, true))
    L.lireReel(f_dispoContraintes.VariablePosP1, *champ);
  if (float* champ = ChampPositionCouture(f_dispoContraintes, false))
    L.lireReel(f_dispoContraintes.VariablePosP2, *champ);
  if (f_printedTextProperties) L.lireTexte(f_VariablePrintedTextCustom, f_printedTextProperties->f_PrintedTextCustom);
  L.lireReel(f_CutAwayABVariable, f_CutAwayAB);
  L.lireReel(f_CutAwayBCVariable, f_CutAwayBC);
  L.lireReel(f_CutAwayADVariable, f_CutAwayAD);
  L.lireReel(f_CutAwayDCVariable, f_CutAwayDC);
  L.lireCompte(f_InternalPatchQuantityVariable, f_InternalPatchQuantity);
  const bool sansOeilletsExplicites = !f_listeReefEyeletProp || f_listeReefEyeletProp->Count() == 0;
  if (sansOeilletsExplicites) L.lireCompte(f_VariableNbOeilletsRis, f_NbOeilletsRis);
  float diametre = 0;
  if (L.lireReel(f_DiametreLatteVariable, diametre)) f_rayonLatte = diametre / 2;
  if (f_TypeCouture == H_Batten) L.lireReel(f_LongueurLatteVariable, f_ParamLongueurElem);
  if (DansSetTypeCouture(kTypesLattes, f_TypeCouture)) {
    L.lireReel(f_OffsetCoinModifContourStartVariable, f_OffsetCoinModifContour[0]);
    L.lireReel(f_OffsetCoinModifContourEndVariable, f_OffsetCoinModifContour[1]);
  }
  L.lireTexte(f_VariableLatteCalibreeFournisseur, f_LatteCalibreeFournisseur);
  if (sansOeilletsExplicites) {
    L.lireReel(f_VariableOffsetOeilletRisVert, f_OffsetOeilletRisVert);
    L.lireReel(f_VariableOffsetOeilletExtremitesRisLat, f_OffsetOeilletExtremitesRisLat);
    L.lireReel(f_VariableOffsetOeilletExtremitesRisVert, f_OffsetOeilletExtremitesRisVert);
    L.lireReel(f_VariableOffsetOeilletExtremitesRis2Lat, f_OffsetOeilletExtremitesRis2Lat);
    L.lireReel(f_VariableOffsetOeilletExtremitesRis2Vert, f_OffsetOeilletExtremitesRis2Vert);
  }
  if (f_TypeCouture == H_Fenetre) {
    L.lireReel(f_VariablePosElem, f_PositionFenetre);
    L.lireReel(f_VariableWidthElem, f_LargeurFenetre);
    L.lireReel(f_VariableHeightElem, f_HauteurFenetre);
  }
  L.lireCompte(f_VariableNbPenons, f_NbPenons);
  L.lireReel(f_VariableDistPremierPenon, f_DistPremierPenon);
  L.lireReel(f_VariableEspacementPenons, f_TypeCouture == H_BandeVisu ? f_ParamLongueurElem : f_espacementPenons);
  if (t_additionalMassSettings* m = f_additionalMassSettings.get()) {
    L.lireReel(m->f_VariableStartExtMass, m->f_StartExtMassKG);
    L.lireReel(m->f_VariableEndExtMass, m->f_EndExtMassKG);
    L.lireReel(m->f_VariableLinearMass, m->f_LinearMassKGpM);
  }
  L.lireReel(f_VariableBattenOrSlideCarHeight, f_BattenOrSlideCarHeight);

  if (!f_ListeVariablePointControle) return;
  bool courbeModifiee = false;
  for (const auto& v : f_ListeVariablePointControle->Items()) {
    int32_t idCourbe = -1;
    if (!v || !IdCourbeVariablePointControle(f_courbe.get(), v->f_PointId, idCourbe)) continue;
    t_vect2 adim = f_courbe->get_point_controle_adim(idCourbe);
    const bool x = L.lireReel(v->f_VariablePos, adim[0]);
    const bool y = L.lireReel(v->f_VariableCreux, adim[1]);
    if (!x && !y) continue;
    f_courbe->set_point_controle_adim(idCourbe, adim);
    courbeModifiee = true;
  }
  // The polylines follow the curve.
  if (courbeModifiee) invaliderCouture();
}

// ---- Renaming

void t_couture::RenameVariable(const std::string& p_oldName, const std::string& p_newName) {
  auto R = [&](std::string& t) { RenommerTexteCouture(t, p_oldName, p_newName); };
  R(f_VariableRecouvrement);
  R(f_dispoContraintes.VariablePosP1);
  R(f_dispoContraintes.VariablePosP2);
  R(f_VariablePrintedTextCustom);
  R(f_CutAwayABVariable);
  R(f_CutAwayBCVariable);
  R(f_CutAwayADVariable);
  R(f_CutAwayDCVariable);
  R(f_InternalPatchQuantityVariable);
  R(f_VariableNbOeilletsRis);
  R(f_DeleteIfVarNegativeVariable);
  R(f_DiametreLatteVariable);
  R(f_LongueurLatteVariable);
  R(f_OffsetCoinModifContourStartVariable);
  R(f_OffsetCoinModifContourEndVariable);
  R(f_VariableLatteCalibreeFournisseur);
  R(f_VariableOffsetOeilletRisVert);
  R(f_VariableOffsetOeilletExtremitesRisLat);
  R(f_VariableOffsetOeilletExtremitesRisVert);
  R(f_VariableOffsetOeilletExtremitesRis2Lat);
  R(f_VariableOffsetOeilletExtremitesRis2Vert);
  R(f_VariablePosElem);
  R(f_VariableWidthElem);
  R(f_VariableHeightElem);
  R(f_VariableNbPenons);
  R(f_VariableDistPremierPenon);
  R(f_VariableEspacementPenons);
  R(f_VariableBattenOrSlideCarHeight);
  // The masses follow the others, so that their formulas keep naming a live variable.
  if (t_additionalMassSettings* m = f_additionalMassSettings.get()) {
    R(m->f_VariableStartExtMass);
    R(m->f_VariableEndExtMass);
    R(m->f_VariableLinearMass);
  }
  if (f_ListeVariablePointControle)
    for (const auto& v : f_ListeVariablePointControle->Items())
      if (v) {
        R(v->f_VariablePos);
        R(v->f_VariableCreux);
      }
}
