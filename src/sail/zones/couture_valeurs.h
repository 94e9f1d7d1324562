#pragma once
// The plain values of a seam: its kind, the disposition that places its two ends on the
// zone outline, the Bézier tangent constraints, the script that laid it, and every value
// field of the seam apart from the objects it owns; the seam itself (couture.h) adds
// those objects and its own operations.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"

class t_arbre_zones;
class t_triangleSurface;
class T_BlocScriptDecoupe;
class t_ScriptStringSail;

// The kind of line feature; one byte in memory, an Integer in streams.
enum t_TypeCouture : uint8_t {
  H_Null = 0,
  H_Ris = 1,
  H_BandeVisu = 2,
  H_Fenetre = 3,
  H_Penon = 4,
  H_FullBatten = 5,
  H_Batten = 6,
  H_Slide = 7,
  H_CutAwayClew = 8,
  H_CutAwayTack = 9,
  H_CutAwayHead = 10,
  H_KosmetikSeam = 11,
  H_PrintedText = 12,
  H_RecoveryPatch = 13,
  H_Sangle = 14,
};
inline constexpr int32_t kNbTypesCouture = 15;

// A set of kinds: kind n is bit n.
using t_setTypeCouture = uint16_t;
// A value outside the kinds (from a damaged stream) is in no set.
constexpr t_setTypeCouture TypeCoutureSet(t_TypeCouture p_type) {
  return p_type < kNbTypesCouture ? t_setTypeCouture(1u << p_type) : 0;
}
constexpr bool DansSetTypeCouture(t_setTypeCouture p_set, t_TypeCouture p_type) {
  return (p_set & TypeCoutureSet(p_type)) != 0;
}
inline constexpr t_setTypeCouture kTypesLattes = TypeCoutureSet(H_FullBatten) | TypeCoutureSet(H_Batten);
inline constexpr t_setTypeCouture kTypesCutAway =
    TypeCoutureSet(H_CutAwayClew) | TypeCoutureSet(H_CutAwayTack) | TypeCoutureSet(H_CutAwayHead);

// The disposition that places the two ends on the zone outline. A new record is the
// default disposition: active, both ends at mid-edge by ratio, no reference element.
struct t_dispoContraintes {
  bool ContraintesActives = true;
  uint8_t modeP1 = 0;
  uint8_t modeP2 = 0;
  bool AngleCstP1 = false;
  bool AngleCstP2 = false;
  float ratioP1 = 0.5f;
  float ratioP2 = 0.5f;
  float longDevToP1 = 0;
  float longDevToP2 = 0;
  float AngleP1 = 0;
  float AngleP2 = 0;
  uint8_t RefAngleP1 = 0;
  uint8_t RefAngleP2 = 0;
  float PatchDefP1Angle1 = 0;
  float PatchDefP2Angle1 = 0;
  float PatchDefP1Distance = 0;
  float PatchDefP2Distance = 0;
  float PatchDefP1Angle2 = 0;
  float PatchDefP2Angle2 = 0;
  int8_t SpreaderPatchDefSpreaderID = -1;
  float SpreaderPatchDefFrontOffsetRelative = 0.5f;
  float SpreaderPatchDefLowerSideAngle = 0;
  std::string VariablePosP1;
  std::string VariablePosP2;
  int8_t P1_idTypeElemRef = -1;
  int16_t P1_idElemRef = -1;
  int8_t P1_idElemRefInterne = -1;
  int8_t P2_idTypeElemRef = -1;
  int16_t P2_idElemRef = -1;
  int8_t P2_idElemRefInterne = -1;

  bool operator==(const t_dispoContraintes&) const = default;
};

inline t_dispoContraintes DispoContraintesParDefaut() { return t_dispoContraintes{}; }

// The tangent constraint at one end of a Bézier seam curve.
struct t_dispoContraintesTgteBezier {
  bool Active = false;
  int32_t idPolySupport = 0;
  float posPolySupportPercentLDev = 0;  // 0 to 1 of the support's developed length
  float ratio = 0;                      // tangent length ratio

  bool operator==(const t_dispoContraintesTgteBezier&) const = default;
};

// The script that laid a seam: a cutting-script block or a fibre script. Never owned.
class t_refScriptSource {
public:
  t_refScriptSource() = default;
  t_refScriptSource(T_BlocScriptDecoupe* p_bloc) : f_genre(p_bloc ? Genre::bloc : Genre::aucun), f_ptr(p_bloc) {}
  t_refScriptSource(t_ScriptStringSail* p_script)
      : f_genre(p_script ? Genre::scriptFibres : Genre::aucun), f_ptr(p_script) {}

  bool Vide() const { return f_genre == Genre::aucun; }
  // The block, or null when the source is none or a fibre script.
  T_BlocScriptDecoupe* BlocScriptDecoupe() const {
    return f_genre == Genre::bloc ? static_cast<T_BlocScriptDecoupe*>(f_ptr) : nullptr;
  }
  t_ScriptStringSail* ScriptStringSail() const {
    return f_genre == Genre::scriptFibres ? static_cast<t_ScriptStringSail*>(f_ptr) : nullptr;
  }
  bool operator==(const t_refScriptSource&) const = default;

private:
  enum class Genre : uint8_t { aucun, bloc, scriptFibres };
  Genre f_genre = Genre::aucun;
  void* f_ptr = nullptr;
};

// The surface triangle of each point of the seam's 3D polyline (entries may be null).
using t_listeRefTrianglesSurface = std::vector<t_triangleSurface*>;

// The value fields of a seam, everything but what it owns, so that a copy takes them in
// one assignment. Values are those of a new seam.
struct t_valeursCouture {
  bool f_CreeFromScript = false;
  t_refScriptSource f_ScriptSource;
  bool f_valide = false;
  bool f_ContourNonFlatZone = false;
  t_arbre_zones* f_parent = nullptr;
  int32_t f_signature_Pano = -1;
  int32_t f_ip1 = -1;
  int32_t f_ip2 = -1;
  // Assigned from the zone outline; -1 until then.
  int32_t f_indiceCoinAv1 = -1;
  int32_t f_indiceCoinAv2 = -1;
  float f_valeur_pince = 0;
  float f_position_pince = 0.5f;
  float f_recouvrement = 0;
  float f_recouvrementPourFSI = 0;
  bool f_recouADroite = true;
  bool f_recou2Cotes = false;
  bool f_traceRecous = true;
  bool f_doubleRecou = false;
  float f_doubleRecouLongueur = 0;
  int8_t f_doubleRecouLongueurUnit = 1;
  float f_doubleRecouLargeur = 0;
  int8_t f_doubleRecouLargeurUnit = 0;
  bool f_doubleRecou2 = false;
  float f_doubleRecou2Longueur = 0;
  int8_t f_doubleRecou2LongueurUnit = 1;
  float f_doubleRecou2Largeur = 0;
  int8_t f_doubleRecou2LargeurUnit = 0;
  bool f_DroitFilAvant = true;
  bool f_DroitFilApres = true;
  t_dispoContraintes f_dispoContraintes;
  t_dispoContraintesTgteBezier f_dispoContraintesTgte1;
  t_dispoContraintesTgteBezier f_dispoContraintesTgte2;
  bool f_polygone3d_Ok = false;
  bool f_polygone2d_projection_ok = false;
  bool f_maillage_3d_ok = false;
  bool f_AllowFibreOutsideOutline = true;
  float f_LongueurElemCalculee = -1;
  float f_LongueurLatteOrElemMesuree = 0;
  float f_LongueurLatteOrElemMesuree2 = 0;
  bool f_LongueurLatteOrElemMesuree_ok = false;
  float f_rayonLatte = 0.0125f;
  bool f_LatteSansModifContour = false;
  float f_ParamLongueurElem = -1;
  int8_t f_TypeParamLongueurElem = 0;
  bool f_LatteCalibree = true;
  std::string f_LatteCalibreeFournisseur;
  // Stored and copied only; 0 is the default side.
  int8_t f_coteTracageLatte = 0;
  t_vect2 f_OffsetCoinModifContour{};
  t_TypeCouture f_TypeCouture = H_Null;
  int8_t f_modeExportTraceDecoupeCouture = 0;
  int8_t f_destinationExportTraceDecoupeCouture = 0;
  int16_t f_NbOeilletsRis = 0;
  float f_OffsetOeilletRisVert = 0;
  float f_OffsetOeilletExtremitesRisLat = 0.001f;
  float f_OffsetOeilletExtremitesRisVert = 0;
  float f_OffsetOeilletExtremitesRis2Lat = 0.001f;
  float f_OffsetOeilletExtremitesRis2Vert = 0;
  int16_t f_NbPenons = 0;
  float f_DistPremierPenon = 0;
  float f_espacementPenons = 0;
  bool f_DistPremierPenonIsRatio = false;
  bool f_espacementPenonsIsRatio = false;
  int8_t f_attachmentIdTypeElemRef = -1;
  int16_t f_attachmentIdElemRef = -1;
  float f_PositionFenetre = 0;
  float f_AngleFenetre = 0;
  float f_LargeurFenetre = 0;
  float f_HauteurFenetre = 0;
  uint8_t f_projectionMethodDXFLogo = 0;
  // Stored and copied only.
  bool f_refendu = false;
  int8_t f_type_couture_patch_interne = 0;
  t_vect3 f_pointDeb{};
  t_vect3 f_pointFin{};
  int32_t f_precision_polygone_specifique = 0;
  t_coulRGB f_couleurMaillage{100, 100, 100};
  std::string f_CurveID;
  float f_BattenOrSlideCarHeight = 0;
  bool f_SlidePosFixed = false;
  std::string f_ref_fuseau_maillage;
  int8_t f_CutAwayModeTracage = 1;
  int8_t f_CutAwayModeDefinition = 0;
  float f_CutAwayAB = 0;
  float f_CutAwayBC = 0;
  float f_CutAwayAD = 0;
  float f_CutAwayDC = 0;
  int8_t f_CutAwayParamPositionnementPtIntermediaire = -1;
  int8_t f_AdaptToSailEdge = -1;
  int8_t f_UVOutlineCurveType = -1;
  bool f_NeedCheckAngleExtremiteYarnPassGeo = false;
  bool f_AncragePossibleSurContourEtendu = false;
  bool f_CoutureDansPlanProjection = false;
  bool f_PointDebAncreSurContourEtendu = false;
  bool f_PointFinAncreSurContourEtendu = false;
  int16_t f_InternalPatchQuantity = 1;
  float f_DeleteIfVarNegative = 1.0f;
  bool f_modeProjectionSurMaillagePanneau = false;
  bool f_UseGeodesikAsReference = false;
  bool f_UseRefPlanOriginReplacementPointForSurfaceProjection = false;
  bool f_UseMouldMarginForSurfaceProjection = true;
  std::string f_VariableNbOeilletsRis;
  std::string f_VariablePrintedTextCustom;
  std::string f_VariableLatteCalibreeFournisseur;
  std::string f_CutAwayABVariable;
  std::string f_CutAwayBCVariable;
  std::string f_CutAwayADVariable;
  std::string f_CutAwayDCVariable;
  std::string f_VariableRecouvrement;
  std::string f_InternalPatchQuantityVariable;
  std::string f_DeleteIfVarNegativeVariable;
  std::string f_DiametreLatteVariable;
  std::string f_LongueurLatteVariable;
  std::string f_OffsetCoinModifContourStartVariable;
  std::string f_OffsetCoinModifContourEndVariable;
  std::string f_VariableOffsetOeilletRisVert;
  std::string f_VariableOffsetOeilletExtremitesRisLat;
  std::string f_VariableOffsetOeilletExtremitesRisVert;
  std::string f_VariableOffsetOeilletExtremitesRis2Lat;
  std::string f_VariableOffsetOeilletExtremitesRis2Vert;
  std::string f_VariablePosElem;
  std::string f_VariableWidthElem;
  std::string f_VariableHeightElem;
  std::string f_VariableNbPenons;
  std::string f_VariableDistPremierPenon;
  std::string f_VariableEspacementPenons;
  std::string f_VariableBattenOrSlideCarHeight;

  bool operator==(const t_valeursCouture&) const = default;
};
