/*
 * Keeps a genoa's boat and sail measurements and derives from them the edge lengths, the
 * validation, the information lines, the adjuster's target and the anchor size. kEntreesGe and
 * kColonnesGe list the fields for storage and for the spreadsheet, with small tests deciding which
 * columns apply. f_ISBOATMEASUREMENT chooses between f_B_ and f_S_ fields, and f_B_ClewDefMode
 * then chooses the dimension that fixes the clew. The constructor runs raz, and library defaults,
 * rig values or app answers are laid over that state. f_J has to come from the rig before an
 * overlap can become a foot length.
 */
#include "measure/sheets/UnitGeKwoOD.h"

#include <pugixml.hpp>

#include <cmath>

#include "foundation/UnitConversionUnite.h"
#include "geometry/ke_polygones_3d.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/sheets/champs_feuille.h"
#include "measure/sheets/remplissage_app.h"

namespace {

// Marks a barber, in-hauler or winch position as not given. The table's defaults and
// PositionsBarberNonDonnees both use it, so a reset sheet and a stored one lacking these entries
// look alike.
constexpr float kNonDonne = -999;

// The stored entries in their writing order, each with the default its reader falls back
// to; one walk reads, writes and copies them.
const champs_feuille::t_entree kEntreesGe[] = {
    {"ISBOATMEASUREMENT", &t_GeKwoOD::f_ISBOATMEASUREMENT, 0},
    {"ISMEASUREDSAIL", &t_GeKwoOD::f_ISMEASUREDSAIL, 0},
    {"COMMENT", &t_GeKwoOD::f_COMMENT, 0},
    {"ModeIJPE", &t_GeKwoOD::f_ModeIJPE, 0},
    {"identificateur", &t_PriseCotesOD::f_identificateur, 0},
    {"B_DistanceMaxHoistToTackReference", &t_GeKwoOD::f_B_TopToTackPtLuffMax, 0},
    {"B_DistanceTackToForestayDeckInt", &t_GeKwoOD::f_B_TackPtToForestayDeckInter, 0},
    {"B_TACKMARGIN", &t_GeKwoOD::f_B_TACKMARGIN, 0},
    {"B_HEADMARGIN", &t_GeKwoOD::f_B_HEADMARGIN, 0},
    {"B_TOPROLLERAFT", &t_GeKwoOD::f_B_TOPROLLERAFT, 0},
    {"B_TOPROLLERFWD", &t_GeKwoOD::f_B_TOPROLLERFWD, 0},
    {"B_TOPCHAINPLATES", &t_GeKwoOD::f_B_TOPCHAINPLATES, 0},
    {"B_TOPMASTSTEPROOF", &t_GeKwoOD::f_B_TOPMASTSTEPROOF, -1},
    {"B_TACKREFMODE", &t_GeKwoOD::f_B_TACKREFMODE, 0},
    {"B_TACKROLLERAFT", &t_GeKwoOD::f_B_TACKROLLERAFT, 0},
    {"B_TACKROLLERFWD", &t_GeKwoOD::f_B_TACKROLLERFWD, 0},
    {"B_TACKTOMASTFWD", &t_GeKwoOD::f_B_TACKTOMASTFWD, 0},
    {"B_TACKCHAINPLATES", &t_GeKwoOD::f_B_TACKCHAINPLATES, 0},
    {"B_CENTERLINEROLLERAFT", &t_GeKwoOD::f_B_CENTERLINEROLLERAFT, 0},
    {"B_CENTERLINEROLLERFWD", &t_GeKwoOD::f_B_CENTERLINEROLLERFWD, 0},
    {"B_HOUNDTOPDISTANCE", &t_GeKwoOD::f_B_HOUNDTOPDISTANCE, 0},
    {"B_SHEETINGANGLE", &t_GeKwoOD::f_B_SHEETINGANGLE, 0},
    {"B_BarberAndInHauler", &t_GeKwoOD::f_B_BarberAndInHauler, 0},
    {"B_ClewDefMode", &t_GeKwoOD::f_B_ClewDefMode, 0},
    {"B_ClewDefDistanceRollerToRollerFwd", &t_GeKwoOD::f_B_ClewDefDistanceRollerToRollerFwd, 0},
    {"B_ClewDefClewMargin", &t_GeKwoOD::f_B_ClewDefClewMargin, 0},
    {"B_ClewDefFoot", &t_GeKwoOD::f_B_ClewDefFoot, 0},
    {"B_ClewDefLP", &t_GeKwoOD::f_B_ClewDefLP, 0},
    {"B_ClewDefClewHeight", &t_GeKwoOD::f_B_ClewDefClewHeight, 0},
    {"B_ClewDefSheetDir", &t_GeKwoOD::f_B_ClewDefSheetDir, 0},
    {"B_ClewDefSheetDirLat", &t_GeKwoOD::f_B_ClewDefSheetDirLatDeg, 15},
    {"B_ClewAttachmentType", &t_GeKwoOD::f_B_ClewAttachmentType, 0},
    {"B_HEAD", &t_GeKwoOD::f_B_HEAD, 0},
    {"B_BarberBlockPosL", &t_GeKwoOD::f_B_BarberBlockPosL, kNonDonne},
    {"B_BarberBlockPosV", &t_GeKwoOD::f_B_BarberBlockPosV, kNonDonne},
    {"B_BarberBlockPosS", &t_GeKwoOD::f_B_BarberBlockPosS, kNonDonne},
    {"B_InhaulerAncPosL", &t_GeKwoOD::f_B_InhaulerAncPosL, kNonDonne},
    {"B_InhaulerAncPosV", &t_GeKwoOD::f_B_InhaulerAncPosV, kNonDonne},
    {"B_InhaulerAncPosS", &t_GeKwoOD::f_B_InhaulerAncPosS, kNonDonne},
    {"B_WinchPosL", &t_GeKwoOD::f_B_WinchPosL, kNonDonne},
    {"B_WinchPosV", &t_GeKwoOD::f_B_WinchPosV, kNonDonne},
    {"B_WinchPosS", &t_GeKwoOD::f_B_WinchPosS, kNonDonne},
    {"B_BarberBlockInHaulerAndWinchPosS_fromCenterline",
     &t_GeKwoOD::f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline, 0},
    {"B_BarberRingMeasurementMethod", &t_GeKwoOD::f_B_BarberRingMeasurementMethod, 0},
    {"B_BarberCarPos", &t_GeKwoOD::f_B_BarberCarPos, kNonDonne},
    {"LUFF", &t_GeKwoOD::f_S_LUFF, 0},
    {"LEECH", &t_GeKwoOD::f_S_LEECH, 0},
    {"FOOT", &t_GeKwoOD::f_S_FOOT, 0},
    {"LPSAIL", &t_GeKwoOD::f_S_LPSAIL, 0},
    {"OVERLAP", &t_GeKwoOD::f_S_OVERLAP, 0},
    {"TACKSET", &t_GeKwoOD::f_S_TACKSET, 0},
    {"S_HEAD", &t_GeKwoOD::f_S_HEAD, 0},
    {"S_FOOTANGLE", &t_GeKwoOD::f_S_FOOTANGLE, 0},
    {"S_LEECHROACHCAMBER", &t_GeKwoOD::f_BS_LEECHROACHCAMBER, 0},
    {"S_LEECHROACHCAMBERPOS", &t_GeKwoOD::f_BS_LEECHROACHCAMBERPOS, 0},
    {"M_LUFF", &t_GeKwoOD::f_M_LUFF, 0},
    {"M_LP", &t_GeKwoOD::f_M_LP, 0},
    {"M_HEAD_88", &t_GeKwoOD::f_M_HEAD_88, 0},
    {"M_78", &t_GeKwoOD::f_M_78, 0},
    {"M_34", &t_GeKwoOD::f_M_34, 0},
    {"M_12", &t_GeKwoOD::f_M_12, 0},
    {"M_14", &t_GeKwoOD::f_M_14, 0},
    {"SAILATTACHMENTS", &t_GeKwoOD::f_GenoaAttachments, 0},
    {"USEBOATMEASUREMENTSFORSAILATTACHMENTS", &t_GeKwoOD::f_UseBoatMeasurementsForSailAttachmentsPosition, 0},
};

// Lengths below these count as not given.
constexpr float kLongueurMinGe = 0.1f;
// Half a millimetre, so the 0.01 that raz gives the head already passes validation.
constexpr float kTetiereMinGe = 0.0005f;
// Lower limit for the dimension that fixes the clew; the -1 and 0 used elsewhere for an unset foot
// both fall below it.
constexpr float kCoteCoinMin = 0.01f;
// The roach camber counts from this position along the leech.
constexpr float kPositionCreuxMinGe = 0.001f;

// The cast is unchecked: a sheet of another class must not reach these tests.
const t_GeKwoOD& ge(const t_PriseCotesOD& p_feuille) { return static_cast<const t_GeKwoOD&>(p_feuille); }
// Compared with 1 here and with 0 in the next test, so any other value hides the boat columns and
// the sail columns alike.
bool bateauGe(const t_PriseCotesOD& p) { return ge(p).f_ISBOATMEASUREMENT == 1; }
bool voileGe(const t_PriseCotesOD& p) { return ge(p).f_ISBOATMEASUREMENT == 0; }
// Does not look at the measurement kind, so the two roach columns can appear for boat and sail
// sheets.
bool creuxGe(const t_PriseCotesOD& p) { return ge(p).f_BS_LEECHROACHCAMBERPOS > kPositionCreuxMinGe; }
// The clew definitions: 0 by the car, 1 by the tack reference, 2 by the LP, 3 by the foot.
bool chariotGe(const t_PriseCotesOD& p) { return bateauGe(p) && ge(p).f_B_ClewDefMode == 0; }
// Modes 1 and 3 share f_B_ClewDefFoot: it is the distance from the tack reference in the first and
// the foot itself in the other.
bool bordureGe(const t_PriseCotesOD& p) {
  return bateauGe(p) && (ge(p).f_B_ClewDefMode == 1 || ge(p).f_B_ClewDefMode == 3);
}
bool lpGe(const t_PriseCotesOD& p) { return bateauGe(p) && ge(p).f_B_ClewDefMode == 2; }
// Modes 1, 2 and 3 need the clew's height as well; the car mode has its own two columns instead.
bool hauteurPointGe(const t_PriseCotesOD& p) { return bateauGe(p) && ge(p).f_B_ClewDefMode != 0; }
// Negative sail lengths are not given.
bool bordureVoileGe(const t_PriseCotesOD& p) { return voileGe(p) && ge(p).f_S_FOOT >= 0; }
// Zero still counts as given here, so a zero LP gets its column and a negative one does not.
bool lpVoileGe(const t_PriseCotesOD& p) { return voileGe(p) && ge(p).f_S_LPSAIL >= 0; }
bool recouvrementGe(const t_PriseCotesOD& p) { return voileGe(p) && ge(p).f_S_OVERLAP >= 0; }
// The overlap is held in percent but leaves for the spreadsheet as a fraction: 135 becomes 1.35.
// This conversion is why its column names a function instead of a member.
double recouvrementEnFractionGe(const t_PriseCotesOD& p) { return double(ge(p).f_S_OVERLAP) / 100; }

// The spreadsheet columns.
const champs_feuille::t_colonne kColonnesGe[] = {
    {"Comment", &t_GeKwoOD::f_COMMENT},
    {"MeasurementID", &t_PriseCotesOD::f_identificateur},
    {"IsBoatMeasurement", &t_GeKwoOD::f_ISBOATMEASUREMENT},
    {"IsSailMeasurement", &t_GeKwoOD::f_ISMEASUREDSAIL},
    {"ModeIJPE", &t_GeKwoOD::f_ModeIJPE},
    {"BoatMeasurement_DistanceMaxHoistToTackPt", &t_GeKwoOD::f_B_TopToTackPtLuffMax, bateauGe},
    {"BoatMeasurement_DistanceTackPtToForestayDeckInt", &t_GeKwoOD::f_B_TackPtToForestayDeckInter, bateauGe},
    {"BoatMeasurement_TackMargin", &t_GeKwoOD::f_B_TACKMARGIN, bateauGe},
    {"BoatMeasurement_HeadMargin", &t_GeKwoOD::f_B_HEADMARGIN, bateauGe},
    {"BoatMeasurement_DistanceTopFrontTrack", &t_GeKwoOD::f_B_TOPROLLERFWD, bateauGe},
    {"BoatMeasurement_DistanceTopAftTrack", &t_GeKwoOD::f_B_TOPROLLERAFT, bateauGe},
    {"BoatMeasurement_DistanceTopToChainplates", &t_GeKwoOD::f_B_TOPCHAINPLATES, bateauGe},
    {"BoatMeasurement_DistanceTopToMastStepRoof", &t_GeKwoOD::f_B_TOPMASTSTEPROOF, bateauGe},
    {"BoatMeasurement_TackRefMode", &t_GeKwoOD::f_B_TACKREFMODE, bateauGe},
    {"BoatMeasurement_DistanceTackFrontTrack", &t_GeKwoOD::f_B_TACKROLLERFWD, bateauGe},
    {"BoatMeasurement_DistanceTackAftTrack", &t_GeKwoOD::f_B_TACKROLLERAFT, bateauGe},
    {"BoatMeasurement_DistanceTackToMastFwd", &t_GeKwoOD::f_B_TACKTOMASTFWD, bateauGe},
    {"BoatMeasurement_DistanceTackToChainplates", &t_GeKwoOD::f_B_TACKCHAINPLATES, bateauGe},
    {"BoatMeasurement_DistanceBoatAxisFrontTrack", &t_GeKwoOD::f_B_CENTERLINEROLLERFWD, bateauGe},
    {"BoatMeasurement_DistanceBoatAxisAftTrack", &t_GeKwoOD::f_B_CENTERLINEROLLERAFT, bateauGe},
    {"BoatMeasurement_HoundTopDistance", &t_GeKwoOD::f_B_HOUNDTOPDISTANCE, bateauGe},
    {"BoatMeasurement_BarberAndInHauler", &t_GeKwoOD::f_B_BarberAndInHauler, bateauGe},
    {"BoatMeasurement_ClewDefinition_Mode", &t_GeKwoOD::f_B_ClewDefMode, bateauGe},
    {"BoatMeasurement_ClewDefinition_DistanceRollerToFrontTrack", &t_GeKwoOD::f_B_ClewDefDistanceRollerToRollerFwd, chariotGe},
    {"BoatMeasurement_ClewDefinition_ClewMargin", &t_GeKwoOD::f_B_ClewDefClewMargin, chariotGe},
    {"BoatMeasurement_ClewDefinition_Foot", &t_GeKwoOD::f_B_ClewDefFoot, bordureGe},
    {"BoatMeasurement_ClewDefinition_LP", &t_GeKwoOD::f_B_ClewDefLP, lpGe},
    {"BoatMeasurement_ClewDefinition_ClewHeight", &t_GeKwoOD::f_B_ClewDefClewHeight, hauteurPointGe},
    {"BoatMeasurement_ClewDefinition_SheetDir", &t_GeKwoOD::f_B_ClewDefSheetDir, bateauGe},
    {"BoatMeasurement_ClewDefinition_SheetDirLat", &t_GeKwoOD::f_B_ClewDefSheetDirLatDeg, bateauGe},
    {"BoatMeasurement_ClewAttachmentType", &t_GeKwoOD::f_B_ClewAttachmentType, bateauGe},
    {"BoatMeasurement_Head", &t_GeKwoOD::f_B_HEAD, bateauGe},
    {"BoatMeasurement_BarberBlockPosL", &t_GeKwoOD::f_B_BarberBlockPosL, bateauGe},
    {"BoatMeasurement_BarberBlockPosV", &t_GeKwoOD::f_B_BarberBlockPosV, bateauGe},
    {"BoatMeasurement_BarberBlockPosS", &t_GeKwoOD::f_B_BarberBlockPosS, bateauGe},
    {"BoatMeasurement_InhaulerAncPosL", &t_GeKwoOD::f_B_InhaulerAncPosL, bateauGe},
    {"BoatMeasurement_InhaulerAncPosV", &t_GeKwoOD::f_B_InhaulerAncPosV, bateauGe},
    {"BoatMeasurement_InhaulerAncPosS", &t_GeKwoOD::f_B_InhaulerAncPosS, bateauGe},
    {"BoatMeasurement_WinchPosL", &t_GeKwoOD::f_B_WinchPosL, bateauGe},
    {"BoatMeasurement_WinchPosV", &t_GeKwoOD::f_B_WinchPosV, bateauGe},
    {"BoatMeasurement_WinchPosS", &t_GeKwoOD::f_B_WinchPosS, bateauGe},
    {"BoatMeasurement_BarberCarPos", &t_GeKwoOD::f_B_BarberCarPos, bateauGe},
    {"SailMeasurement_Luff", &t_GeKwoOD::f_S_LUFF, voileGe},
    {"SailMeasurement_Leech", &t_GeKwoOD::f_S_LEECH, voileGe},
    {"SailMeasurement_Foot", &t_GeKwoOD::f_S_FOOT, bordureVoileGe},
    {"SailMeasurement_LP", &t_GeKwoOD::f_S_LPSAIL, lpVoileGe},
    {"SailMeasurement_OVERLAP", recouvrementEnFractionGe, recouvrementGe},
    {"SailMeasurement_TACKSET", &t_GeKwoOD::f_S_TACKSET, voileGe},
    {"SailMeasurement_Head", &t_GeKwoOD::f_S_HEAD, voileGe},
    {"SailMeasurement_FootAngle", &t_GeKwoOD::f_S_FOOTANGLE, voileGe},
    {"Measurement_LeechRoachCamber", &t_GeKwoOD::f_BS_LEECHROACHCAMBER, creuxGe},
    {"Measurement_LeechRoachCamberPos", &t_GeKwoOD::f_BS_LEECHROACHCAMBERPOS, creuxGe},
    {"SailAttachments", &t_GeKwoOD::f_GenoaAttachments},
    {"UseBoatMeasurementsForSailAttachmentsPosition", &t_GeKwoOD::f_UseBoatMeasurementsForSailAttachmentsPosition},
};
// The barber, in-hauler and winch positions to not given, and how they were measured to the
// first way.
void PositionsBarberNonDonnees(t_GeKwoOD& g) {
  // The positions are set together, so no point is left with one coordinate given and the others
  // not.
  g.f_B_BarberBlockPosL = g.f_B_BarberBlockPosV = g.f_B_BarberBlockPosS = kNonDonne;
  g.f_B_InhaulerAncPosL = g.f_B_InhaulerAncPosV = g.f_B_InhaulerAncPosS = kNonDonne;
  g.f_B_WinchPosL = g.f_B_WinchPosV = g.f_B_WinchPosS = kNonDonne;
  g.f_B_BarberCarPos = kNonDonne;
  // These two say how the positions were measured, so they go back to their first choice along
  // with them.
  g.f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = false;
  g.f_B_BarberRingMeasurementMethod = 0;
}

}  // namespace

t_GeKwoOD::t_GeKwoOD() {
  f_typeVoile = "Genoa";
  // Inside the constructor this runs the raz of this class, even when a derived object is being
  // built.
  raz();
}

t_GeKwoOD::~t_GeKwoOD() = default;

// The order matters: rig values and stored entries are cleared first, then the starting values
// that differ from a plain clear are set.
void t_GeKwoOD::raz() {
  RazRig();
  // These four rig values are not in kEntreesGe, so Effacer does not reach them and they are
  // cleared by hand until MAJInfoPositionnementGeometry fills them.
  f_I = 0;
  f_J = 0;
  f_WaterlineToDeckAtTackAttachment = 0;
  f_ChainPlatesDistance = 0;
  // Everything assigned below that is also in the table would be lost if this came later.
  champs_feuille::Effacer(*this, kEntreesGe);
  f_ISBOATMEASUREMENT = 1;
  // Same value as the table's default for this entry; keep the two in step.
  f_B_TOPMASTSTEPROOF = -1;
  // Not a stored entry; InitWithListeSailSpec may replace it with the library's choice.
  f_B_TACKREFMODE_letUserChoose = true;
  // Negative means no foot yet, so IsValid refuses clew modes 1 and 3 until one is entered.
  f_B_ClewDefFoot = -1;
  // A starting value for new sheets that differs from the table's default: a stored sheet without
  // B_ClewDefSheetDir reads 0, not 0.4. The head and the foot angle below differ in the same way.
  f_B_ClewDefSheetDir = 0.4f;
  f_B_ClewDefSheetDirLatDeg = 15;
  f_B_HEAD = 0.01f;
  // Comes after Effacer so that the positions end at -999 whatever the clear left in them.
  PositionsBarberNonDonnees(*this);
  f_S_FOOTANGLE = 15;
  f_S_HEAD = 0.01f;
  // The two head angles are outside the table too; SetAnglesTetiere supplies them.
  f_TetiereAngle = 0;
  f_TetiereTwist = 0;
}

// ---- XML

// ---- Target of the sail measurement adjuster

float t_GeKwoOD::GetTargetParameterValue() const {
  // Has to agree with GetTargetType, which tells what this number is: type 2 goes with the LP,
  // type 3 with the foot. Mode 1 gives 0 although it uses the same foot field, because it measures
  // from the tack reference.
  if (f_B_ClewDefMode == 2) return f_B_ClewDefLP;
  if (f_B_ClewDefMode == 3) return f_B_ClewDefFoot;
  return 0;
}

// 0 means there is no target, and the value that goes with it is then 0 as well. Modes 2 and 3
// serve directly as the type.
int32_t t_GeKwoOD::GetTargetType() const {
  return f_B_ClewDefMode == 2 || f_B_ClewDefMode == 3 ? f_B_ClewDefMode : 0;
}

// ---- Information lines, edges, validation

void t_GeKwoOD::SaveInfoComplementaires(TStringList& p_dest) const {
  // The heading comes first and is written for boat and sail sheets alike.
  champs_feuille::EnteteInfo(p_dest, f_COMMENT, f_ModeIJPE, f_identificateur);
  if (f_ISBOATMEASUREMENT != 1)
    champs_feuille::AjouterLignesInfo(*this, p_dest, "Vizad measurements - ",
                                      {{"Luff", &t_GeKwoOD::f_S_LUFF},
                                       {"Leech", &t_GeKwoOD::f_S_LEECH},
                                       {"Foot", &t_GeKwoOD::f_S_FOOT},
                                       {"Lp", &t_GeKwoOD::f_S_LPSAIL},
                                       {"Overlap", &t_GeKwoOD::f_S_OVERLAP},
                                       {"Head", &t_GeKwoOD::f_S_HEAD}});
  // Independent of the test above: a sheet can list both groups, or a boat measurement the rule
  // widths alone.
  if (f_ISMEASUREDSAIL == 1)
    champs_feuille::AjouterLignesInfo(*this, p_dest, "Measurement rules - ",
                                      {{"Luff", &t_GeKwoOD::f_M_LUFF},
                                       {"Head", &t_GeKwoOD::f_M_HEAD_88},
                                       {"Width 7/8", &t_GeKwoOD::f_M_78},
                                       {"Width 3/4", &t_GeKwoOD::f_M_34},
                                       {"Width 1/2", &t_GeKwoOD::f_M_12},
                                       {"Width 1/4", &t_GeKwoOD::f_M_14}});
}

t_sailEdgesMeasurements t_GeKwoOD::getSailEdgesMeasurements() const {
  // For a boat measurement the edges keep these defaults, and the roach alone is added at the end.
  t_sailEdgesMeasurements m = SailEdgesMeasurementsDefaut();
  if (f_ISBOATMEASUREMENT == 0) {
    // Replaces the defaults as a whole, so the foot corrections and the roach have to come after
    // it.
    m = champs_feuille::BordsMesuresVoile(f_S_LUFF, f_S_LEECH, f_S_FOOT, f_S_HEAD, 0);
    // The foot by its length, else by the overlap, else by the LP.
    if (!(f_S_FOOT >= 0) && f_S_OVERLAP >= 0) {
      // The overlap is a percentage of J: 135 with f_J = 4 gives a foot of 5.4 m. f_J is 0 after
      // raz, which would make the foot 0 until the rig values arrive.
      m.footLength = f_S_OVERLAP * f_J / 100;
    } else if (!(f_S_FOOT >= 0)) {
      // footLength carries the LP in this case, and footMode 2 is what tells it from a real foot.
      // Setting one without the other would turn a perpendicular into an edge length.
      m.footLength = f_S_LPSAIL;
      m.footMode = 2;
    }
  }
  // Outside the test on the measurement kind, so a roach also counts for a boat measurement. The
  // flag follows the position, not the camber, so a camber of 0 at a given position is still
  // defined.
  m.leechRoachCamberDefined = f_BS_LEECHROACHCAMBERPOS >= kPositionCreuxMinGe;
  m.leechRoachCamber = f_BS_LEECHROACHCAMBER;
  m.leechRoachCamberPosition = f_BS_LEECHROACHCAMBERPOS;
  return m;
}

bool t_GeKwoOD::IsValid(std::string& p_errors) const {
  if (f_ISBOATMEASUREMENT == 1) {
    // Mode 0 adds no clew condition, so hoist and head are enough for it. Modes 1 and 3 test the
    // same field but report it under different labels.
    const int32_t mode = f_B_ClewDefMode;
    return champs_feuille::Valider(*this, p_errors,
                                   {{f_B_TopToTackPtLuffMax < kLongueurMinGe, "Max hoist to tack"},
                                    {f_B_HEAD < kTetiereMinGe, "Head"},
                                    {mode == 1 && f_B_ClewDefFoot < kCoteCoinMin, "Tack ref to clew"},
                                    {mode == 2 && f_B_ClewDefLP < kCoteCoinMin, "LP"},
                                    {mode == 3 && f_B_ClewDefFoot < kCoteCoinMin, "Foot"}});
  }
  // One of foot, LP and overlap is enough, hence the three conditions joined by &&. The roach may
  // curve either way by up to half the leech: a leech of 12 m accepts cambers from -6 to 6. Its
  // position may equal the leech but not exceed it.
  return champs_feuille::Valider(
      *this, p_errors,
      {{f_S_LUFF < kLongueurMinGe, "Luff"},
       {f_S_LEECH < kLongueurMinGe, "Leech"},
       {f_S_FOOT < kLongueurMinGe && f_S_LPSAIL < kLongueurMinGe && f_S_OVERLAP < kLongueurMinGe, "Foot/LP/Overlap"},
       {f_S_HEAD < kTetiereMinGe, "Head"},
       {std::fabs(f_BS_LEECHROACHCAMBER) > f_S_LEECH / 2, "Leech roach camber"},
       {f_BS_LEECHROACHCAMBERPOS > f_S_LEECH, "Leech roach camber pos."}});
}

// ---- Spreadsheet

// ---- Binding, rig values, comments, copies

void t_GeKwoOD::InitWithListeSailSpec(t_ListeSailSpec* p_ListeSailSpec, bool p_newPC) {
  // The base is called for every sheet, also when the library defaults below do not apply.
  t_PriseCotesOD::InitWithListeSailSpec(p_ListeSailSpec, p_newPC);
  // The defaults are for new sheets; laid over an existing one they would overwrite what was
  // entered. The same test keeps a null library from being read.
  if (!p_newPC || !p_ListeSailSpec) return;
  const t_TackRefModeSetting reglage = DecodeTackRefModeSetting(p_ListeSailSpec->f_DefaultTackRefMode);
  // A negative mode means the library sets no rule, and the values from raz stay. Otherwise the
  // mode and the user's freedom to change it are taken together.
  if (reglage.mode >= 0) {
    f_B_TACKREFMODE = reglage.mode;
    f_B_TACKREFMODE_letUserChoose = reglage.userMayChoose;
  }
  // A setting of 0 turns the option on, a positive one turns it off, and a negative one leaves it
  // as it was.
  if (p_ListeSailSpec->f_DefaultAttachmentsMode >= 0)
    f_UseBoatMeasurementsForSailAttachmentsPosition = p_ListeSailSpec->f_DefaultAttachmentsMode == 0;
  // Has no test for a negative setting, unlike the two above: any value other than 0 means not
  // from the centreline.
  f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = p_ListeSailSpec->f_DefaultBarberBlockMode == 0;
  f_B_BarberRingMeasurementMethod = p_ListeSailSpec->f_DefaultBarberRingMeasurementMethod;
}

// Depends on f_GenoaAttachments, so that choice has to be made first; changing it afterwards calls
// for another pass to bring I, J and the deck height in line.
void t_GeKwoOD::MAJInfoPositionnementGeometry(const RigPlacementInfo& p_rig) {
  t_PriseCotesVoile::MAJInfoPositionnementGeometry(p_rig);
  f_ChainPlatesDistance = p_rig.ChainPlatesDistance;
  // Attachments other than the inner or bowsprit stay are on the forestay.
  const bool autreEtai = f_GenoaAttachments == 1 || f_GenoaAttachments == 2;
  // Values 1 and 2 are passed on as they are and any other becomes 0, the forestay: an attachment
  // of 3 therefore takes the forestay's dimensions.
  const champs_feuille::t_etai etai = champs_feuille::Etai(p_rig, autreEtai ? f_GenoaAttachments : 0);
  // I, J and the deck height come from the same stay, so they are replaced together; mixing two
  // stays would give a foot from the wrong J.
  f_I = etai.I;
  f_J = etai.J;
  f_WaterlineToDeckAtTackAttachment = etai.hauteurPont;
}

void t_GeKwoOD::FillWithAppProject(t_AppProject* p_AppProject, t_AppForm* p_AppForm, t_AppForm* p_AppForm2) {
  t_PriseCotesOD::FillWithAppProject(p_AppProject, p_AppForm, p_AppForm2);
  // The base has already run by now; without a project this sheet's own fields stay as they were.
  if (!p_AppProject) return;
  // The answers below fill f_B_ fields, so the sheet has to be a boat measurement for them to be
  // used.
  f_ISBOATMEASUREMENT = 1;
  f_ISMEASUREDSAIL = 0;
  f_ModeIJPE = 0;
  // Holds the answers and both forms, so each call below names just a section, its questions and
  // the field to fill.
  remplissageapp::LecteurReponses app{p_AppProject->AppReponseList(), p_AppForm, p_AppForm2};
  app.Texte("Genoa", "Genoa_Comments", f_COMMENT);
  app.Reel("Genoa", {"Genoa_MaxHoistToTack"}, f_B_TopToTackPtLuffMax);
  app.Reel("Genoa", {"Genoa_MaxHoistToFrontTrack"}, f_B_TOPROLLERFWD);
  app.Reel("Genoa", {"Genoa_MaxHoistToAftTrack"}, f_B_TOPROLLERAFT);
  app.Reel("Genoa", {"Genoa_MaxHoistToChainplates"}, f_B_TOPCHAINPLATES);
  app.Reel("Genoa", {"Genoa_TackToFrontTrack"}, f_B_TACKROLLERFWD);
  app.Reel("Genoa", {"Genoa_TackToAftTrack"}, f_B_TACKROLLERAFT);
  app.Reel("Genoa", {"Genoa_TackToMastFwd"}, f_B_TACKTOMASTFWD);
  app.Reel("Genoa", {"Genoa_TackToChainplates"}, f_B_TACKCHAINPLATES);
  app.Reel("Genoa", {"Genoa_BoatAxisToFrontTrack"}, f_B_CENTERLINEROLLERFWD);
  app.Reel("Genoa", {"Genoa_BoatAxisToAftTrack"}, f_B_CENTERLINEROLLERAFT);
  app.Reel("Genoa", {"Genoa_TackSet"}, f_B_TackPtToForestayDeckInter);
  app.Reel("Genoa", {"Genoa_MaxHoistToForestayMastAttachment"}, f_B_HOUNDTOPDISTANCE);
  f_B_BarberAndInHauler = false;
  // The app describes the clew by its car, so mode 0 goes with the two distances read next;
  // another mode would leave them out of the spreadsheet.
  f_B_ClewDefMode = 0;
  app.Reel("Genoa", {"Genoa_DistRollerToFrontTrack"}, f_B_ClewDefDistanceRollerToRollerFwd);
  app.Reel("Genoa", {"Genoa_DistRollerToClew"}, f_B_ClewDefClewMargin);
  // Fixed here instead of being read from an answer, and above the limit in IsValid, so the head
  // does not hold up validation.
  f_B_HEAD = 0.03f;

  // What the app does not measure: the defaults of a car-defined clew, nothing given.
  f_B_ClewDefFoot = 0;
  f_B_ClewDefLP = 0;
  f_B_ClewDefClewHeight = 0;
  f_B_ClewDefSheetDir = 0.4f;
  f_B_ClewDefSheetDirLatDeg = 15;
  f_B_SHEETINGANGLE = 0;
  f_B_ForestayDeckAttachmentHeight = 0;
  f_B_TACKMARGIN = 0;
  f_B_HEADMARGIN = 0;
  // Anything entered earlier for the barber, in-hauler and winch is discarded, including how it
  // was measured.
  PositionsBarberNonDonnees(*this);
  f_B_TOPMASTSTEPROOF = -1;
  // Back to the forestay; f_I and f_J follow this choice in MAJInfoPositionnementGeometry, not
  // here.
  f_GenoaAttachments = 0;
  // Old sail lengths must not survive beside new boat ones: if the sheet is switched to a sail
  // measurement, validation fails until they are entered again.
  f_S_LUFF = f_S_LEECH = f_S_FOOT = f_S_LPSAIL = f_S_OVERLAP = f_S_TACKSET = f_S_FOOTANGLE = f_S_HEAD = 0;
  f_BS_LEECHROACHCAMBER = f_BS_LEECHROACHCAMBERPOS = 0;
  f_M_LUFF = f_M_LP = f_M_HEAD_88 = f_M_78 = f_M_34 = f_M_12 = f_M_14 = 0;
}

void t_GeKwoOD::SetAnglesTetiere(float p_angleDeg, float p_twistDeg) {
  t_PriseCotesOD::SetAnglesTetiere(p_angleDeg, p_twistDeg);
  // Kept on the sheet as well as passed to the base; as they are not stored entries, a copy gets
  // them through CopierGardees.
  f_TetiereAngle = p_angleDeg;
  f_TetiereTwist = p_twistDeg;
}

// Carries over what the stored entries do not cover: computed points, rig values and head angles.
// A new field that is absent from kEntreesGe has to be added here, or copies would lose it.
void t_GeKwoOD::CopierGardees(const t_PriseCotesChamps& p_source) {
  t_PriseCotesVoile::CopierGardees(p_source);
  // The cast is unchecked, so the source has to be a genoa sheet as well.
  const auto& source = static_cast<const t_GeKwoOD&>(p_source);
  // Walks pointers to members so that each point is copied to its own counterpart; a further point
  // needs just one more name in the list.
  for (t_vect3 t_GeKwoOD::*point : {&t_GeKwoOD::f_AncAmure, &t_GeKwoOD::f_AncDrisse, &t_GeKwoOD::f_AncRailAv,
                                     &t_GeKwoOD::f_AncRailArr, &t_GeKwoOD::f_dichoP1, &t_GeKwoOD::f_dichoNorm1})
    this->*point = source.*point;
  // Fields of different types share this list, the tack reference's bool among the lengths and
  // angles.
  champs_feuille::Copier(*this, source,
                         {&t_GeKwoOD::f_I, &t_GeKwoOD::f_J, &t_GeKwoOD::f_WaterlineToDeckAtTackAttachment,
                          &t_GeKwoOD::f_ChainPlatesDistance,
                          &t_GeKwoOD::f_B_TACKREFMODE_letUserChoose, &t_GeKwoOD::f_B_ForestayDeckAttachmentHeight,
                          &t_GeKwoOD::f_TetiereAngle, &t_GeKwoOD::f_TetiereTwist});
}

// ---- DES text

float t_GeKwoOD::TailleAncrage() const {
  // The luff length comes from whichever measurement is active, so the anchor size keeps to the
  // scale of the sail.
  const double longueur = f_ISBOATMEASUREMENT == 1 ? f_B_TopToTackPtLuffMax : f_S_LUFF;
  // L x 0.04 / 20 x 100 is L / 5: divided so that 12.5 and 17.5 stay exact halves.
  const double taille = std::nearbyint(longueur / 5) / 100;
  // Short or missing luffs would round to nothing: 2 m gives 0.4, then 0, and is raised to 0.01.
  return taille < 0.01 ? 0.01f : float(taille);
}

// The span refers to the static table, so the caller may keep it, and the order of its entries is
// the order of writing.
std::span<const champs_feuille::t_entree> t_GeKwoOD::Entrees() const { return kEntreesGe; }

// Each column's test is called with a sheet and casts it to t_GeKwoOD, so this table must not be
// used with sheets of another class.
std::span<const champs_feuille::t_colonne> t_GeKwoOD::Colonnes() const { return kColonnesGe; }
