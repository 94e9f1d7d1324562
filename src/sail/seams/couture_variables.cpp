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

// Only mode 0 looks at the angle flag; elsewhere the mode alone decides. Modes 3, 4 and anything
// above 24 bind nothing, so an end in mode 3 keeps its text but neither publishes it nor reads it
// back.
t_liaisonPositionCouture LiaisonPositionCouture(uint8_t p_mode, bool p_angleCstAutreExtremite) {
  if (p_mode == 0)
    return p_angleCstAutreExtremite ? t_liaisonPositionCouture::angleAutreExtremite : t_liaisonPositionCouture::ratio;
  // These two modes place the end by a developed length, so the text is a length and not a
  // proportion.
  if (p_mode == 1 || p_mode == 2) return t_liaisonPositionCouture::distance;
  // The same range as the modes with a reference length R: what the text drives is the factor r in
  // s + r R or L - e - r R.
  if (p_mode >= 5 && p_mode <= 24) return t_liaisonPositionCouture::ratio;
  return t_liaisonPositionCouture::aucune;
}

// The flag is taken from the opposite end on purpose: P1 is tested against AngleCstP2 and P2
// against AngleCstP1. Swapping them would bind a text to the wrong quantity.
t_liaisonPositionCouture LiaisonPositionCouture(const t_dispoContraintes& p_dispo, bool p_P1) {
  return p_P1 ? LiaisonPositionCouture(p_dispo.modeP1, p_dispo.AngleCstP2)
              : LiaisonPositionCouture(p_dispo.modeP2, p_dispo.AngleCstP1);
}

// The field an end's position text drives; null when its mode binds none. Dispo is
// const for publishing.
template <class Dispo>
auto ChampPositionCouture(Dispo& p_dispo, bool p_P1) -> decltype(&p_dispo.ratioP1) {
  // Publishing and evaluation both come through here, so they always agree on the field. The
  // return type follows the constness of Dispo: a const argument gives a pointer to const, a
  // mutable one a pointer that can be written through.
  switch (LiaisonPositionCouture(p_dispo, p_P1)) {
    // The angle belongs to the end that holds it, so P1's text reaches AngleP2 and P2's text
    // reaches AngleP1, crossed just like the flags.
    case t_liaisonPositionCouture::angleAutreExtremite: return p_P1 ? &p_dispo.AngleP2 : &p_dispo.AngleP1;
    case t_liaisonPositionCouture::ratio: return p_P1 ? &p_dispo.ratioP1 : &p_dispo.ratioP2;
    case t_liaisonPositionCouture::distance: return p_P1 ? &p_dispo.longDevToP1 : &p_dispo.longDevToP2;
    case t_liaisonPositionCouture::aucune: break;
  }
  // Callers that do not switch on the binding first must test for this null before dereferencing.
  return nullptr;
}

// The curve's id of a control-point variable's point; false unless the id is an interior
// point of the curve (not its first or last) that the curve's kind knows.
bool IdCourbeVariablePointControle(t_courbe* p_courbe, int32_t p_idGlobal, int32_t& pv_idCourbe) {
  // With 5 global control points, ids 1 to 3 pass while 0 and 4 are refused. A curve with two
  // points or fewer has no acceptable id.
  if (!p_courbe || p_idGlobal <= 0 || p_idGlobal >= p_courbe->GetNbPtsControlGlobal() - 1) return false;
  int32_t id = -1;
  // The id starts at -1, so a conversion that leaves it alone or answers with a negative one is
  // read as unknown. The output parameter is written only on success.
  p_courbe->ConvertIdPointDeControle_idGlobal_To_idCourbe(p_idGlobal, id, /*p_forDeplIndep=*/false);
  if (id < 0) return false;
  pv_idCourbe = id;
  return true;
}

// Round half to even into a count; false for a value no count holds (NaN, infinite, too large).
bool ArrondiCompteVariableCouture(float p_valeur, int16_t& pv_compte) {
  // This has to come before the range test: comparisons with NaN are false, so NaN would slip
  // through it and reach a conversion to int16_t that is undefined.
  if (!std::isfinite(p_valeur)) return false;
  // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
  const double r = std::nearbyint(double(p_valeur));
  // The bounds apply to the rounded value: 32767.25 rounds to 32767 and is accepted, while 32767.5
  // rounds to 32768 and is refused.
  if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max()) return false;
  pv_compte = int16_t(r);
  return true;
}

// Publishes one text under the seam's label followed by the entry's suffix.
class PublicateurVariablesCouture {
public:
  // The table is held by reference and must outlive the publisher; the label is the publisher's
  // own copy.
  PublicateurVariablesCouture(const t_VariableTableCollect& p_table, std::string p_base)
      : f_table(p_table), f_base(std::move(p_base)) {}

  // The value is the property's current one, expressed in the given unit and measure type. Text
  // properties pass 0 as the value and carry their content in p_texteDefaut instead.
  void publier(const std::string& p_texte, const char* p_suffixe, t_TypeMesure p_type, t_Unite p_unite, float p_valeur,
               bool p_largeUnite = false, const std::string& p_texteDefaut = std::string()) const {
    // An empty text means the property is not parametric, so it gets no entry at all. This lets
    // callers publish every property without testing its text first.
    if (p_texte.empty()) return;
    // The entry's name is label plus suffix: a label "S1" with "_Width" gives "S1_Width". With an
    // empty label the name stays empty too, rather than becoming a bare suffix that several seams
    // would share.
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
  // Both arguments are references kept for the reader's lifetime. The recalculation flag is the
  // caller's own, so one flag is shared by all the texts read through this object.
  LecteurVariablesCouture(const t_VariableTableResolve& p_table, bool& pv_needRecalc)
      : f_table(p_table), f_needRecalc(pv_needRecalc) {}

  // The service may rewrite a formula's text (its stored entries).
  bool resoudre(std::string& pv_texte, float& pv_valeur, std::string& pv_texteValeur) {
    // The text is passed as modifiable for that reason, which is why the whole reading side needs
    // a mutable seam while publishing takes a const one.
    return ResoudreTexteParametrique(pv_texte, f_table, f_needRecalc, pv_valeur, &pv_texteValeur);
  }
  // The value lands in a local first, so a text that cannot be resolved leaves the property as it
  // was. The result tells the caller whether the field was written, which the diameter and the
  // control points rely on.
  bool lireReel(std::string& pv_texte, float& pv_champ) {
    float v = 0;
    std::string t;
    if (!resoudre(pv_texte, v, t)) return false;
    pv_champ = v;
    return true;
  }
  // Two conditions protect the count: the text must resolve and the rounded value must fit. A text
  // evaluating to 40000 resolves but leaves the old count in place.
  void lireCompte(std::string& pv_texte, int16_t& pv_champ) {
    float v = 0;
    std::string t;
    int16_t n = 0;
    if (resoudre(pv_texte, v, t) && ArrondiCompteVariableCouture(v, n)) pv_champ = n;
  }
  // Takes the textual result and ignores the number, the reverse of lireReel.
  void lireTexte(std::string& pv_texte, std::string& pv_champ) {
    float v = 0;
    std::string t;
    if (resoudre(pv_texte, v, t)) pv_champ = std::move(t);
  }

private:
  const t_VariableTableResolve& f_table;
  bool& f_needRecalc;
};

// The service writes into a separate string, which then replaces the text unconditionally:
// whatever the service put in the result becomes the seam's text.
void RenommerTexteCouture(std::string& pv_texte, const std::string& p_oldName, const std::string& p_newName) {
  std::string resultat;
  ParametricService().RenameVariableInParam(pv_texte, p_oldName, p_newName, resultat);
  pv_texte = std::move(resultat);
}

// The seven names a seam fills when the caller's list holds them (blue point P1, red point P2).
enum t_variableContexteCouture : int32_t {
  // These values index the name table below, so both must stay in the same order, and a new entry
  // goes before the final count. VC_ElementLength is 2 and picks the third name, "ElementLength".
  VC_CurveLength,
  VC_CurveChordLength,
  VC_ElementLength,
  VC_BluePtEdgeDevLength,
  VC_RedPtEdgeDevLength,
  VC_CurveAngleVsOutlineAtBluePt,
  VC_CurveAngleVsOutlineAtRedPt,
  kNbVariablesContexteCouture
};
// The array size comes from the enum: a name too many does not compile, but one too few would
// leave a null pointer at the end that the lookup loop would then compare.
constexpr const char* kNomsVariablesContexteCouture[kNbVariablesContexteCouture] = {
    "CurveLength",         "CurveChordLength",           "ElementLength",
    "BluePtEdgeDevLength", "RedPtEdgeDevLength",         "CurveAngleVsOutlineAtBluePt",
    "CurveAngleVsOutlineAtRedPt"};

}  // namespace

// ---- Publishing

void couture_ops::FillVariableList(const t_couture& p_couture, const t_VariableTableCollect& p_table,
                                   const std::string& p_reference) {
  // A seam created from a script gets an empty label: its texts are still published, but without
  // entry names derived from the seam.
  const PublicateurVariablesCouture P(p_table, p_couture.f_CreeFromScript ? std::string() : p_reference);
  // An explicit, non-empty eyelet list takes over from the computed layout, so the eyelet count
  // and the offsets are not published. UpdateVariables applies the same condition, and the two
  // must stay in step.
  const bool sansOeilletsExplicites = !p_couture.f_listeReefEyeletProp || p_couture.f_listeReefEyeletProp->Count() == 0;

  P.publier(p_couture.f_VariableRecouvrement, "_Width", TM_LONGUEUR, TU_MM, p_couture.f_recouvrement);
  for (const bool P1 : {true, false}) {
    const std::string& texte =
        P1 ? p_couture.f_dispoContraintes.VariablePosP1 : p_couture.f_dispoContraintes.VariablePosP2;
    const char* suffixe = P1 ? "_PosBluePt" : "_PosRedPt";
    // The pointer and the switch below derive from the same binding, so the three cases that
    // dereference it never see null.
    const float* champ = ChampPositionCouture(p_couture.f_dispoContraintes, P1);
    switch (LiaisonPositionCouture(p_couture.f_dispoContraintes, P1)) {
      case t_liaisonPositionCouture::angleAutreExtremite: P.publier(texte, suffixe, TM_ANGLE, TU_RADIAN, *champ); break;
      case t_liaisonPositionCouture::ratio: P.publier(texte, suffixe, TM_SANSUNITE, TU_PERCENT, *champ); break;
      case t_liaisonPositionCouture::distance:
        // Distances along the edge go out in metres with the large unit flag, unlike the widths
        // and offsets, which use millimetres.
        P.publier(texte, suffixe, TM_LONGUEUR, TU_M, *champ, /*p_largeUnite=*/true);
        break;
      case t_liaisonPositionCouture::aucune: break;
    }
  }
  // The current custom text is supplied as the default text, since the numeric value means nothing
  // for this measure type.
  if (p_couture.f_printedTextProperties)
    P.publier(p_couture.f_VariablePrintedTextCustom, "_PrintedText", TM_TEXT, TU_NOUNIT, 0, false,
              p_couture.f_printedTextProperties->f_PrintedTextCustom);
  P.publier(p_couture.f_CutAwayABVariable, "_CutAwayAB", TM_LONGUEUR, TU_MM, p_couture.f_CutAwayAB);
  P.publier(p_couture.f_CutAwayBCVariable, "_CutAwayBC", TM_LONGUEUR, TU_MM, p_couture.f_CutAwayBC);
  P.publier(p_couture.f_CutAwayADVariable, "_CutAwayAD", TM_LONGUEUR, TU_MM, p_couture.f_CutAwayAD);
  P.publier(p_couture.f_CutAwayDCVariable, "_CutAwayDC", TM_LONGUEUR, TU_MM, p_couture.f_CutAwayDC);
  P.publier(p_couture.f_InternalPatchQuantityVariable, "_InternalPatchQty", TM_SANSUNITE, TU_NOUNIT,
            float(p_couture.f_InternalPatchQuantity));
  if (sansOeilletsExplicites)
    P.publier(p_couture.f_VariableNbOeilletsRis, "_ReefEyeletsNb", TM_SANSUNITE, TU_NOUNIT,
              float(p_couture.f_NbOeilletsRis));
  // The published value is a constant 1 and not the stored field. Only a negative result removes
  // the seam, so the default keeps it.
  P.publier(p_couture.f_DeleteIfVarNegativeVariable, "_Delete", TM_SANSUNITE, TU_NOUNIT, 1.0f, false, "1.0");
  // The seam stores a radius but the user's variable is a diameter: a radius of 4 is published as
  // 8, and UpdateVariables halves the result on the way back.
  P.publier(p_couture.f_DiametreLatteVariable, "_BattenDiameter", TM_LONGUEUR, TU_MM, 2 * p_couture.f_rayonLatte);
  if (p_couture.f_TypeCouture == H_Batten) {
    // One field holds either an absolute length or a proportion, and f_TypeParamLongueurElem says
    // which. The unit must follow it, or a proportion would be shown as metres.
    if (p_couture.f_TypeParamLongueurElem == 0)
      P.publier(p_couture.f_LongueurLatteVariable, "_BattenLength", TM_LONGUEUR, TU_M, p_couture.f_ParamLongueurElem,
                true);
    else
      P.publier(p_couture.f_LongueurLatteVariable, "_BattenLength", TM_SANSUNITE, TU_PERCENT,
                p_couture.f_ParamLongueurElem);
  }
  // These corner offsets cover the whole set of batten types, whereas the length above is tied to
  // H_Batten alone.
  if (DansSetTypeCouture(kTypesLattes, p_couture.f_TypeCouture)) {
    P.publier(p_couture.f_OffsetCoinModifContourStartVariable, "_BattenOutlineCornerOffsetStart", TM_LONGUEUR, TU_MM,
              p_couture.f_OffsetCoinModifContour[0]);
    P.publier(p_couture.f_OffsetCoinModifContourEndVariable, "_BattenOutlineCornerOffsetEnd", TM_LONGUEUR, TU_MM,
              p_couture.f_OffsetCoinModifContour[1]);
  }
  P.publier(p_couture.f_VariableLatteCalibreeFournisseur, "_BattenManufacturer", TM_TEXT, TU_NOUNIT, 0, false,
            p_couture.f_LatteCalibreeFournisseur);
  // Second block under the eyelet condition: the vertical offset, then the lateral and vertical
  // offsets of the first and last eyelets.
  if (sansOeilletsExplicites) {
    P.publier(p_couture.f_VariableOffsetOeilletRisVert, "_ReefEyeletsOffset", TM_LONGUEUR, TU_MM,
              p_couture.f_OffsetOeilletRisVert);
    P.publier(p_couture.f_VariableOffsetOeilletExtremitesRisLat, "_ReefFirstEyeletLatOffset", TM_LONGUEUR, TU_MM,
              p_couture.f_OffsetOeilletExtremitesRisLat);
    P.publier(p_couture.f_VariableOffsetOeilletExtremitesRisVert, "_ReefFirstEyeletVertOffset", TM_LONGUEUR, TU_MM,
              p_couture.f_OffsetOeilletExtremitesRisVert);
    P.publier(p_couture.f_VariableOffsetOeilletExtremitesRis2Lat, "_ReefLastEyeletLatOffset", TM_LONGUEUR, TU_MM,
              p_couture.f_OffsetOeilletExtremitesRis2Lat);
    P.publier(p_couture.f_VariableOffsetOeilletExtremitesRis2Vert, "_ReefLastEyeletVertOffset", TM_LONGUEUR, TU_MM,
              p_couture.f_OffsetOeilletExtremitesRis2Vert);
  }
  if (p_couture.f_TypeCouture == H_Fenetre) {
    // The same flag that qualifies the first telltale's distance also decides here whether the
    // window position is a proportion or a length.
    if (p_couture.f_DistPremierPenonIsRatio)
      P.publier(p_couture.f_VariablePosElem, "_WindowOrLogoPosition", TM_SANSUNITE, TU_PERCENT,
                p_couture.f_PositionFenetre);
    else
      P.publier(p_couture.f_VariablePosElem, "_WindowOrLogoPosition", TM_LONGUEUR, TU_MM, p_couture.f_PositionFenetre);
    P.publier(p_couture.f_VariableWidthElem, "_WindowOrLogoWidth", TM_LONGUEUR, TU_MM, p_couture.f_LargeurFenetre);
    P.publier(p_couture.f_VariableHeightElem, "_WindowOrLogoHeight", TM_LONGUEUR, TU_MM, p_couture.f_HauteurFenetre);
  }
  P.publier(p_couture.f_VariableNbPenons, "_TelltaleNb", TM_SANSUNITE, TU_NOUNIT, float(p_couture.f_NbPenons));
  // The two texts in this branch are shared between uses. On a shape stripe they mean its start
  // and its length; on other types they mean the first telltale's position and the spacing.
  // Suffix, unit and source field all change with the type.
  if (p_couture.f_TypeCouture == H_BandeVisu) {
    if (p_couture.f_DistPremierPenonIsRatio)
      P.publier(p_couture.f_VariableDistPremierPenon, "_ShapeStripeStartPos", TM_SANSUNITE, TU_PERCENT,
                p_couture.f_DistPremierPenon);
    else
      P.publier(p_couture.f_VariableDistPremierPenon, "_ShapeStripeStartPos", TM_LONGUEUR, TU_M,
                p_couture.f_DistPremierPenon, true);
    // The stripe's length comes from f_ParamLongueurElem although its text is the telltale spacing
    // one; UpdateVariables makes the same switch when it reads the value back.
    if (p_couture.f_TypeParamLongueurElem != 0)
      P.publier(p_couture.f_VariableEspacementPenons, "_ShapeStripeLength", TM_SANSUNITE, TU_PERCENT,
                p_couture.f_ParamLongueurElem);
    else
      P.publier(p_couture.f_VariableEspacementPenons, "_ShapeStripeLength", TM_LONGUEUR, TU_M,
                p_couture.f_ParamLongueurElem, true);
  } else {
    if (p_couture.f_DistPremierPenonIsRatio)
      P.publier(p_couture.f_VariableDistPremierPenon, "_TelltaleFirstPos", TM_SANSUNITE, TU_PERCENT,
                p_couture.f_DistPremierPenon);
    else
      P.publier(p_couture.f_VariableDistPremierPenon, "_TelltaleFirstPos", TM_LONGUEUR, TU_MM,
                p_couture.f_DistPremierPenon);
    if (p_couture.f_espacementPenonsIsRatio)
      P.publier(p_couture.f_VariableEspacementPenons, "_TelltaleSpace", TM_SANSUNITE, TU_PERCENT,
                p_couture.f_espacementPenons);
    else
      P.publier(p_couture.f_VariableEspacementPenons, "_TelltaleSpace", TM_LONGUEUR, TU_MM,
                p_couture.f_espacementPenons);
  }
  // The mass settings are optional; without them none of the three entries exists.
  if (const t_additionalMassSettings* m = p_couture.f_additionalMassSettings.get()) {
    P.publier(m->f_VariableStartExtMass, "_SeamStartExtMass", TM_MASS, TU_MASS_KG, m->f_StartExtMassKG);
    P.publier(m->f_VariableEndExtMass, "_SeamEndExtMass", TM_MASS, TU_MASS_KG, m->f_EndExtMassKG);
    P.publier(m->f_VariableLinearMass, "_SeamLinearMass", TM_MASS, TU_MASS_KG, m->f_LinearMassKGpM);
  }
  P.publier(p_couture.f_VariableBattenOrSlideCarHeight, "_CarHeight", TM_LONGUEUR, TU_MM,
            p_couture.f_BattenOrSlideCarHeight);
  if (p_couture.f_ListeVariablePointControle) {
    for (const auto& v : p_couture.f_ListeVariablePointControle->Items()) {
      int32_t idCourbe = -1;
      // Null entries, a missing curve, and points at the ends or unknown to the curve are skipped
      // silently, so one stale variable does not stop the others.
      if (!v || !IdCourbeVariablePointControle(p_couture.f_courbe.get(), v->f_PointId, idCourbe)) continue;
      const t_vect2 adim = p_couture.f_courbe->get_point_controle_adim(idCourbe);
      // The name uses the global point id and not the curve's own: point 3 gives "_CtrlPt3Pos" and
      // "_CtrlPt3Val" whatever id the curve uses for it.
      const std::string prefixe = "_CtrlPt" + std::to_string(v->f_PointId);
      P.publier(v->f_VariablePos, (prefixe + "Pos").c_str(), TM_SANSUNITE, TU_PERCENT, adim[0]);
      P.publier(v->f_VariableCreux, (prefixe + "Val").c_str(), TM_SANSUNITE, TU_PERCENT, adim[1]);
    }
  }
}

// ---- Context variables

void couture_ops::CalculateSeamPropVariables(t_couture& p_couture, const TStringList* p_variableList,
                                             t_liste_reels* p_variableValues, TStringList* p_variableValuesText) {
  // Names and numeric values are both required; the list of text values is optional and is tested
  // at each write.
  if (!p_variableList || !p_variableValues) return;
  // The ends' distances from their corners, measured once when asked for.
  bool distancesOk = false;
  // These are captured by reference below and keep the measurement between calls. Only the two
  // ldevAv values are used; the other outputs are there because the call requires them.
  float ldevAv1 = 0, ldev1 = 0, ldevAv2 = 0, ldev2 = 0;
  auto distanceDepuisCoin = [&](bool p_P1) {
    if (!distancesOk) {
      int32_t av1 = -1, av2 = -1, ap1 = -1, ap2 = -1;
      // One call measures both ends, so asking for the blue point and then the red one costs a
      // single measurement.
      couture_ops::get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(p_couture, ldevAv1, ldev1, ldevAv2,
                                                                                  ldev2, av1, av2, ap1, ap2);
      distancesOk = true;
    }
    return p_P1 ? ldevAv1 : ldevAv2;
  };
  // From the outline edge's direction at the end to the seam's tangent there, about +z.
  auto angleAuBord = [&](bool p_P1) {
    const t_polygone_3d& poly = p_couture.polygone3d();
    // A tangent needs at least two points; a shorter polyline reports an angle of 0.
    if (poly.Count() < 2) return 0.0f;
    t_vect3 pt1{}, pt2{}, dir1{}, dir2{};
    couture_ops::GetDroitesBordsCutAway(p_couture, pt1, pt2, dir1, dir2);
    // P1 is the polyline's first point and P2 its last, the same convention as for the chord's two
    // ends.
    const t_vect3 tangente = poly.GetTangenteLocale(p_P1 ? 0 : poly.Count() - 1, /*p_sauteFin=*/false,
                                                    /*p_polyFerme=*/false, /*p_modeCalcul=*/0);
    return angle_signe_vecteurs_3d(p_P1 ? dir1 : dir2, tangente, t_vect3{0, 0, 1});
  };
  auto valeurContexte = [&](int32_t p_variable) -> float {
    switch (p_variable) {
      case VC_CurveLength:
        return p_couture.polygone3d().longueur_dev();
      case VC_CurveChordLength: {
        const t_polygone_3d& poly = p_couture.polygone3d();
        if (poly.Count() < 2) return 0;
        // Straight distance between the two ends: from (0,0,0) to (3,4,0) it gives 5, however much
        // the seam curves in between. Products are summed in double before the result goes back to
        // float.
        const t_vect3 a = poly.get_element(0), b = poly.get_element(poly.Count() - 1);
        return float(std::sqrt(double(b[0] - a[0]) * (b[0] - a[0]) + double(b[1] - a[1]) * (b[1] - a[1]) +
                               double(b[2] - a[2]) * (b[2] - a[2])));
      }
      case VC_ElementLength: {
        t_polygone_3d morceau1, morceau2;
        // A shape stripe can come in two pieces, whose lengths are added: 1.2 and 0.8 give 2.0.
        // The second counts only with more than one point, since it may be absent.
        if (p_couture.f_TypeCouture == H_BandeVisu) {
          couture_ops::FillPolysBandeDeVisuLongueursReelles(p_couture, &morceau1, nullptr, &morceau2, nullptr);
          return morceau1.longueur_dev() + (morceau2.Count() > 1 ? morceau2.longueur_dev() : 0.0f);
        }
        couture_ops::FillPolyLatteOrElemLongueurReelle(p_couture, morceau1, nullptr, 0, 0);
        return morceau1.longueur_dev();
      }
      case VC_BluePtEdgeDevLength: return distanceDepuisCoin(true);
      case VC_RedPtEdgeDevLength: return distanceDepuisCoin(false);
      case VC_CurveAngleVsOutlineAtBluePt: return angleAuBord(true);
      case VC_CurveAngleVsOutlineAtRedPt: return angleAuBord(false);
      default: return 0;
    }
  };
  // Names drive the outer loop and the caller's rows the inner one, so each value is worked out at
  // most once, and not at all if the list does not hold its name.
  for (int32_t k = 0; k < kNbVariablesContexteCouture; ++k) {
    bool calculee = false;
    float valeur = 0;
    // Every row of the name: the service takes the last one, the list lookup the first.
    for (int32_t i = 0; i < p_variableList->Count(); ++i) {
      // The comparison ignores case, so "curvelength" matches too.
      if (!AnsiSameText((*p_variableList)[i], kNomsVariablesContexteCouture[k])) continue;
      // The value list may be shorter than the name list; rows beyond it have nowhere to store a
      // result, and later ones would not either.
      if (i >= p_variableValues->Count()) break;
      // If CurveLength appears in rows 0 and 4, the length is measured at row 0 and the same
      // number is written again at row 4.
      if (!calculee) valeur = valeurContexte(k), calculee = true;
      p_variableValues->SET_valeur(i, valeur);
      // Clears the row's textual value so that no earlier text stays beside the new number.
      if (p_variableValuesText && i < p_variableValuesText->Count()) p_variableValuesText->SetStrings(i, std::string());
    }
  }
}

// ---- Evaluation

void couture_ops::UpdateVariables(t_couture& p_couture, const t_VariableTableResolve& p_table, bool& pv_needRecalc) {
  // This must precede any reading, because the seam's formulas may refer to these names. The
  // values therefore describe the geometry as it stands before the updates below.
  couture_ops::CalculateSeamPropVariables(p_couture, p_table.p_variableList, p_table.p_variableValues,
                                          p_table.p_variableValuesText);
  LecteurVariablesCouture L(p_table, pv_needRecalc);

  // A negative value marks the seam for removal: nothing else is worth updating.
  L.lireReel(p_couture.f_DeleteIfVarNegativeVariable, p_couture.f_DeleteIfVarNegative);
  // The test looks at the field and not at the reading's outcome: if the text gives no value, a
  // negative number from an earlier evaluation still stops here.
  if (p_couture.f_DeleteIfVarNegative < 0) return;

  L.lireReel(p_couture.f_VariableRecouvrement, p_couture.f_recouvrement);
  // The target field is chosen from the current mode. In mode 0 with P2's angle held, for
  // instance, P1's text overwrites AngleP2 and leaves ratioP1 alone.
  if (float* champ = ChampPositionCouture(p_couture.f_dispoContraintes, true))
    L.lireReel(p_couture.f_dispoContraintes.VariablePosP1, *champ);
  if (float* champ = ChampPositionCouture(p_couture.f_dispoContraintes, false))
    L.lireReel(p_couture.f_dispoContraintes.VariablePosP2, *champ);
  // The text can exist without the properties that would receive it, so their presence is checked
  // first.
  if (p_couture.f_printedTextProperties)
    L.lireTexte(p_couture.f_VariablePrintedTextCustom, p_couture.f_printedTextProperties->f_PrintedTextCustom);
  L.lireReel(p_couture.f_CutAwayABVariable, p_couture.f_CutAwayAB);
  L.lireReel(p_couture.f_CutAwayBCVariable, p_couture.f_CutAwayBC);
  L.lireReel(p_couture.f_CutAwayADVariable, p_couture.f_CutAwayAD);
  L.lireReel(p_couture.f_CutAwayDCVariable, p_couture.f_CutAwayDC);
  L.lireCompte(p_couture.f_InternalPatchQuantityVariable, p_couture.f_InternalPatchQuantity);
  const bool sansOeilletsExplicites = !p_couture.f_listeReefEyeletProp || p_couture.f_listeReefEyeletProp->Count() == 0;
  if (sansOeilletsExplicites) L.lireCompte(p_couture.f_VariableNbOeilletsRis, p_couture.f_NbOeilletsRis);
  float diametre = 0;
  // The halving happens only when the text gave a value; otherwise the local's initial 0 would
  // wipe out the radius. A diameter of 7 gives 3.5.
  if (L.lireReel(p_couture.f_DiametreLatteVariable, diametre)) p_couture.f_rayonLatte = diametre / 2;
  // No unit handling is needed here: the number goes into the field as resolved, and
  // f_TypeParamLongueurElem keeps saying whether it is a length or a proportion.
  if (p_couture.f_TypeCouture == H_Batten) L.lireReel(p_couture.f_LongueurLatteVariable, p_couture.f_ParamLongueurElem);
  if (DansSetTypeCouture(kTypesLattes, p_couture.f_TypeCouture)) {
    L.lireReel(p_couture.f_OffsetCoinModifContourStartVariable, p_couture.f_OffsetCoinModifContour[0]);
    L.lireReel(p_couture.f_OffsetCoinModifContourEndVariable, p_couture.f_OffsetCoinModifContour[1]);
  }
  L.lireTexte(p_couture.f_VariableLatteCalibreeFournisseur, p_couture.f_LatteCalibreeFournisseur);
  if (sansOeilletsExplicites) {
    L.lireReel(p_couture.f_VariableOffsetOeilletRisVert, p_couture.f_OffsetOeilletRisVert);
    L.lireReel(p_couture.f_VariableOffsetOeilletExtremitesRisLat, p_couture.f_OffsetOeilletExtremitesRisLat);
    L.lireReel(p_couture.f_VariableOffsetOeilletExtremitesRisVert, p_couture.f_OffsetOeilletExtremitesRisVert);
    L.lireReel(p_couture.f_VariableOffsetOeilletExtremitesRis2Lat, p_couture.f_OffsetOeilletExtremitesRis2Lat);
    L.lireReel(p_couture.f_VariableOffsetOeilletExtremitesRis2Vert, p_couture.f_OffsetOeilletExtremitesRis2Vert);
  }
  if (p_couture.f_TypeCouture == H_Fenetre) {
    L.lireReel(p_couture.f_VariablePosElem, p_couture.f_PositionFenetre);
    L.lireReel(p_couture.f_VariableWidthElem, p_couture.f_LargeurFenetre);
    L.lireReel(p_couture.f_VariableHeightElem, p_couture.f_HauteurFenetre);
  }
  L.lireCompte(p_couture.f_VariableNbPenons, p_couture.f_NbPenons);
  L.lireReel(p_couture.f_VariableDistPremierPenon, p_couture.f_DistPremierPenon);
  // The conditional yields a reference to one of two fields, so the shared text updates the
  // stripe's length on a shape stripe and the telltale spacing elsewhere, matching what was
  // published.
  L.lireReel(p_couture.f_VariableEspacementPenons,
             p_couture.f_TypeCouture == H_BandeVisu ? p_couture.f_ParamLongueurElem : p_couture.f_espacementPenons);
  if (t_additionalMassSettings* m = p_couture.f_additionalMassSettings.get()) {
    L.lireReel(m->f_VariableStartExtMass, m->f_StartExtMassKG);
    L.lireReel(m->f_VariableEndExtMass, m->f_EndExtMassKG);
    L.lireReel(m->f_VariableLinearMass, m->f_LinearMassKGpM);
  }
  L.lireReel(p_couture.f_VariableBattenOrSlideCarHeight, p_couture.f_BattenOrSlideCarHeight);

  // Control points come last, and anything added after this line would be skipped for seams that
  // have no such variables.
  if (!p_couture.f_ListeVariablePointControle) return;
  bool courbeModifiee = false;
  for (const auto& v : p_couture.f_ListeVariablePointControle->Items()) {
    int32_t idCourbe = -1;
    if (!v || !IdCourbeVariablePointControle(p_couture.f_courbe.get(), v->f_PointId, idCourbe)) continue;
    // Starts from the point's present coordinates so that a coordinate without a usable text is
    // preserved: if only the position resolves, to 0.4, a point at (0.3, 0.1) moves to (0.4, 0.1).
    t_vect2 adim = p_couture.f_courbe->get_point_controle_adim(idCourbe);
    // The two readings are separate statements on purpose: joined in one condition, the second
    // could be short-circuited and its text never evaluated.
    const bool x = L.lireReel(v->f_VariablePos, adim[0]);
    const bool y = L.lireReel(v->f_VariableCreux, adim[1]);
    if (!x && !y) continue;
    p_couture.f_courbe->set_point_controle_adim(idCourbe, adim);
    // Only recorded here, so that the seam is invalidated once after the loop however many points
    // moved, and not at all when none did.
    courbeModifiee = true;
  }
  // The polylines follow the curve.
  if (courbeModifiee) p_couture.invaliderCouture();
}

// ---- Renaming

void couture_ops::RenameVariable(t_couture& p_couture, const std::string& p_oldName, const std::string& p_newName) {
  // Unlike publishing and evaluation, renaming ignores seam type, placement mode and eyelet list.
  // A text that is dormant now may become active after a change of type, and must not still name
  // the old variable. A new parametric text has to be added here as well as in the two other
  // methods.
  auto R = [&](std::string& t) { RenommerTexteCouture(t, p_oldName, p_newName); };
  R(p_couture.f_VariableRecouvrement);
  R(p_couture.f_dispoContraintes.VariablePosP1);
  R(p_couture.f_dispoContraintes.VariablePosP2);
  R(p_couture.f_VariablePrintedTextCustom);
  R(p_couture.f_CutAwayABVariable);
  R(p_couture.f_CutAwayBCVariable);
  R(p_couture.f_CutAwayADVariable);
  R(p_couture.f_CutAwayDCVariable);
  R(p_couture.f_InternalPatchQuantityVariable);
  R(p_couture.f_VariableNbOeilletsRis);
  R(p_couture.f_DeleteIfVarNegativeVariable);
  R(p_couture.f_DiametreLatteVariable);
  R(p_couture.f_LongueurLatteVariable);
  R(p_couture.f_OffsetCoinModifContourStartVariable);
  R(p_couture.f_OffsetCoinModifContourEndVariable);
  R(p_couture.f_VariableLatteCalibreeFournisseur);
  R(p_couture.f_VariableOffsetOeilletRisVert);
  R(p_couture.f_VariableOffsetOeilletExtremitesRisLat);
  R(p_couture.f_VariableOffsetOeilletExtremitesRisVert);
  R(p_couture.f_VariableOffsetOeilletExtremitesRis2Lat);
  R(p_couture.f_VariableOffsetOeilletExtremitesRis2Vert);
  R(p_couture.f_VariablePosElem);
  R(p_couture.f_VariableWidthElem);
  R(p_couture.f_VariableHeightElem);
  R(p_couture.f_VariableNbPenons);
  R(p_couture.f_VariableDistPremierPenon);
  // One rename covers both meanings of this text, stripe length and telltale spacing.
  R(p_couture.f_VariableEspacementPenons);
  R(p_couture.f_VariableBattenOrSlideCarHeight);
  // The masses follow the others, so that their formulas keep naming a live variable.
  if (t_additionalMassSettings* m = p_couture.f_additionalMassSettings.get()) {
    R(m->f_VariableStartExtMass);
    R(m->f_VariableEndExtMass);
    R(m->f_VariableLinearMass);
  }
  if (p_couture.f_ListeVariablePointControle)
    for (const auto& v : p_couture.f_ListeVariablePointControle->Items())
      if (v) {
        // No check against the curve here: variables of points that are currently invalid are
        // renamed too.
        R(v->f_VariablePos);
        R(v->f_VariableCreux);
      }
}
