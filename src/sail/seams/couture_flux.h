#pragma once
// The seam record of the zone stream: the date after which each optional item is in a
// record, as data, so that the reader, the writer and the tests share one table.

#include <array>
#include <cstdint>

namespace couture_flux {

enum t_itemFlux : uint8_t {
  iRecord, iLongueurElemCalculee, iParamLongueurElem, iLatteCalibreeFournisseur, iVariableLatteCalibreeFournisseur,
  iRayonLatte, iLatteSansModifContour, iBattenMechProp, iOffsetCoinModifContour, iBattenFSISettings,
  iBattenTrimmingCableStiffness, iExtendBattenForStayAttachment, iMinNumberOfNodesPerBattenTube, iSeamFSISettings,
  iAdditionalMass, iAllowFibreOutsideOutline, iModeP2, iAngleCst, iRefAngle, iElemRef, iPointsStockes, iPatchDef,
  iSpreaderID, iSpreaderOffsets, iVariablePos, iVariablePosUtf16, iVariableRecouvrement, iRecouADroite, iRecou2Cotes,
  iTraceRecous, iDoubleRecou, iDoubleRecou2, iDoubleRecouLegacy, iPinceAbsente, iBlocType, iUseGeodesik,
  iModeExportTrace, iVariableNbOeillets, iOffsetsOeilletsExtremites, iOffsetsOeilletsExtremites2,
  iVariablesOeillets, iListeOeillets, iPenonsRatio, iAttachment, iVariablesPenons, iLogoProjete, iMethodeLogo,
  iPolygonesFenetre, iPolygoneFenetreUnique, iVariablePosElem, iVariablesTailleElem, iTexteImprime,
  iCutAwayModeTracage, iCutAwayModeDefinition, iCutAwayDimensions, iCutAwayVariables, iAdaptToSailEdge,
  iUVOutlineCurveType, iInternalPatchQuantity, iDeleteIfVarNegative, iDiametreLatteVariable,
  iDestinationExportTrace, iLongueurLatteVariable, iOffsetCoinVariables, iBattenOrSlideCarHeight, iSlidePosFixed,
  iTypePatchInterne, iTangentes, iVague, iTakeUpFin, iTakeUpDebut, iCouleur, iCurveID, iLiensExternes,
  iVariablesPointsControle, iPointsInternesLatte, iPrecisionPolygone, iTextesLongs, iKosmetikLegacy,
  iBandeVisuLegacy, iLatteLegacy, iCutAwayLegacy, iNbItemsFlux
};

// The item is in a record exactly when the stamp is later than this date (legacy rules
// apply up to their date).
inline constexpr std::array<const char*, iNbItemsFlux> kDatesItems = {
    "30112001", "07012003", "03032004", "31012022", "01022022", "21052008", "18012009", "21052014", "17092018",
    "23012020", "04062019", "07072019", "10122019", "16062021", "04022020", "25012009", "31022002", "31052002",
    "31072003", "28122015", "20092022", "02062008", "06062022", "07062022", "10102011", "12092019", "22092009",
    "04102011", "09082017", "23012024", "07062010", "29012017", "26012016", "28122015", "16042003", "18072023",
    "24052020", "22112012", "25032004", "30092009", "12052015", "20012020", "28012008", "07062016", "16062016",
    "10042007", "01102018", "27022005", "29042004", "06122015", "10062020", "15032012", "25062006", "05072009",
    "15032012", "18032012", "20102014", "23102014", "19032012", "21012013", "15022015", "08102018", "10122023",
    "29052024", "16102024", "13112024", "23062003", "23082010", "27032017", "30072017", "02082017", "21052008",
    "13042017", "17042017", "09082017", "10082018", "23062020", "13022025", "01092015", "13022020", "15062006",
    "15032012"};

}  // namespace couture_flux
