/*
 * Holds a mainsail's measurements, taken either on the boat or on the sail itself, and moves them
 * between storage, spreadsheet, app answers and the checks made on them. Two tables tie text names
 * to fields, one for stored entries and one for columns with the condition under which each
 * conditional column applies; Entrees and Colonnes hand them out. f_ISBOATMEASUREMENT decides
 * which group of fields counts in validation, edges and information lines. The head-board angles
 * are in neither table, so the reset and the copy treat them by hand.
 */
#include "measure/sheets/UnitGvKwoOD.h"

#include <pugixml.hpp>

#include <cmath>

#include "foundation/UnitConversionUnite.h"
#include "geometry/ke_polygones_3d.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/sheets/champs_feuille.h"
#include "measure/sheets/remplissage_app.h"

namespace {

// Lengths below these count as not given.
constexpr float kLongueurMinGv = 0.1f;
// Serves both as the shortest head and as the closeness at which a margin counts as equal to the
// full length.
constexpr float kTetiereMin = 0.0005f;
// A leech at or below this stands for "not given": the boom angle applies.
constexpr float kChuteNonDonnee = -0.5f;
// The roach camber counts from this position along the leech.
constexpr float kPositionCreuxChuteMin = 0.001f;

// The stored entries in their writing order; one walk reads, writes and copies them.
const champs_feuille::t_entree kEntreesGv[] = {
    {"ISBOATMEASUREMENT", &t_GvKwoOD::f_ISBOATMEASUREMENT},
    {"ISMEASUREDSAIL", &t_GvKwoOD::f_ISMEASUREDSAIL},
    {"COMMENT", &t_GvKwoOD::f_COMMENT},
    {"ModeIJPE", &t_GvKwoOD::f_ModeIJPE},
    {"identificateur", &t_PriseCotesOD::f_identificateur},
    {"B_P", &t_GvKwoOD::f_B_MAXLUFF},
    {"B_E", &t_GvKwoOD::f_B_MAXFOOT},
    {"B_MAXLEECH", &t_GvKwoOD::f_B_MAXLEECH},
    {"B_BOOMANGLE", &t_GvKwoOD::f_B_BOOMANGLE},
    {"B_MeasurementMethod", &t_GvKwoOD::f_B_MeasurementMethod},
    {"B_CLEWMARGIN", &t_GvKwoOD::f_B_CLEWMARGIN},
    {"B_HEADMARGIN", &t_GvKwoOD::f_B_HEADMARGIN},
    {"B_SLIDESOFFSET", &t_GvKwoOD::f_B_SLIDESOFFSET},
    {"B_CRANE", &t_GvKwoOD::f_B_CRANE},
    {"B_TACKBACKSTAY", &t_GvKwoOD::f_B_TACKBACKSTAY},
    {"B_DISTPTOTOPMAST", &t_GvKwoOD::f_B_MAXLUFFTOTOPMAST},
    {"B_HEAD", &t_GvKwoOD::f_B_HEAD},
    {"B_SHEETINGANGLE", &t_GvKwoOD::f_B_SHEETINGANGLE},
    {"S_LUFF", &t_GvKwoOD::f_S_LUFF},
    {"S_LEECH", &t_GvKwoOD::f_S_LEECH},
    {"S_FOOT", &t_GvKwoOD::f_S_FOOT},
    {"S_HEAD", &t_GvKwoOD::f_S_HEAD},
    {"S_LEECHROACHCAMBER", &t_GvKwoOD::f_BS_LEECHROACHCAMBER},
    {"S_LEECHROACHCAMBERPOS", &t_GvKwoOD::f_BS_LEECHROACHCAMBERPOS},
    {"M_88", &t_GvKwoOD::f_M_88},
    {"M_78", &t_GvKwoOD::f_M_78},
    {"M_34", &t_GvKwoOD::f_M_34},
    {"M_12", &t_GvKwoOD::f_M_12},
    {"M_14", &t_GvKwoOD::f_M_14},
    {"M_P", &t_GvKwoOD::f_M_P},
    {"M_E", &t_GvKwoOD::f_M_E},
    {"NomJauge", &t_GvKwoOD::f_NomJauge},
};

// The cast is unchecked, so the conditions built on it must be given a mainsail sheet.
const t_GvKwoOD& gv(const t_PriseCotesOD& p_feuille) { return static_cast<const t_GvKwoOD&>(p_feuille); }
bool bateauGv(const t_PriseCotesOD& p) { return gv(p).f_ISBOATMEASUREMENT == 1; }
// Tests for 0 and not for "other than 1", so a sheet with any third value shows neither the boat
// columns nor the sail columns.
bool voileGv(const t_PriseCotesOD& p) { return gv(p).f_ISBOATMEASUREMENT == 0; }
bool jaugeGv(const t_PriseCotesOD& p) { return gv(p).f_ISMEASUREDSAIL == 1; }
bool creuxGv(const t_PriseCotesOD& p) { return gv(p).f_BS_LEECHROACHCAMBERPOS > kPositionCreuxChuteMin; }
// The sign of the leech chooses between two columns: from 0 up the leech is shown, below 0 the
// boom angle. The -1 set by raz therefore selects the boom angle.
bool chuteGv(const t_PriseCotesOD& p) { return bateauGv(p) && gv(p).f_B_MAXLEECH >= 0; }
bool bomeGv(const t_PriseCotesOD& p) { return bateauGv(p) && gv(p).f_B_MAXLEECH < 0; }

// The spreadsheet columns.
const champs_feuille::t_colonne kColonnesGv[] = {
    {"Comment", &t_GvKwoOD::f_COMMENT},
    {"MeasurementID", &t_PriseCotesOD::f_identificateur},
    {"IsBoatMeasurement", &t_GvKwoOD::f_ISBOATMEASUREMENT},
    {"IsSailMeasurement", &t_GvKwoOD::f_ISMEASUREDSAIL},
    {"ModeIJPE", &t_GvKwoOD::f_ModeIJPE},
    {"BoatMeasurement_P", &t_GvKwoOD::f_B_MAXLUFF, bateauGv},
    {"BoatMeasurement_E", &t_GvKwoOD::f_B_MAXFOOT, bateauGv},
    {"BoatMeasurement_MaxLeech", &t_GvKwoOD::f_B_MAXLEECH, chuteGv},
    {"BoatMeasurement_BoomAngle", &t_GvKwoOD::f_B_BOOMANGLE, bomeGv},
    {"BoatMeasurement_MeasurementMethod", &t_GvKwoOD::f_B_MeasurementMethod, bateauGv},
    {"BoatMeasurement_ClewMargin", &t_GvKwoOD::f_B_CLEWMARGIN, bateauGv},
    {"BoatMeasurement_HeadMargin", &t_GvKwoOD::f_B_HEADMARGIN, bateauGv},
    {"BoatMeasurement_SlidesOffset", &t_GvKwoOD::f_B_SLIDESOFFSET, bateauGv},
    {"BoatMeasurement_CraneLength", &t_GvKwoOD::f_B_CRANE, bateauGv},
    {"BoatMeasurement_DistanceTackBackStay", &t_GvKwoOD::f_B_TACKBACKSTAY, bateauGv},
    {"BoatMeasurement_DistancePMarkToTopMast", &t_GvKwoOD::f_B_MAXLUFFTOTOPMAST, bateauGv},
    {"BoatMeasurement_HeadLength", &t_GvKwoOD::f_B_HEAD, bateauGv},
    {"BoatMeasurement_Sheetingangle", &t_GvKwoOD::f_B_SHEETINGANGLE, bateauGv},
    {"SailMeasurement_Luff", &t_GvKwoOD::f_S_LUFF, voileGv},
    {"SailMeasurement_Leech", &t_GvKwoOD::f_S_LEECH, voileGv},
    {"SailMeasurement_Foot", &t_GvKwoOD::f_S_FOOT, voileGv},
    {"SailMeasurement_Head", &t_GvKwoOD::f_S_HEAD, voileGv},
    {"Measurement_LeechRoachCamber", &t_GvKwoOD::f_BS_LEECHROACHCAMBER, creuxGv},
    {"Measurement_LeechRoachCamberPos", &t_GvKwoOD::f_BS_LEECHROACHCAMBERPOS, creuxGv},
    {"MeasurementRules_Type", &t_GvKwoOD::f_NomJauge, jaugeGv},
    {"MeasurementRules_Head", &t_GvKwoOD::f_M_88, jaugeGv},
    {"MeasurementRules_Girth7/8", &t_GvKwoOD::f_M_78, jaugeGv},
    {"MeasurementRules_Girth3/4", &t_GvKwoOD::f_M_34, jaugeGv},
    {"MeasurementRules_Girth1/2", &t_GvKwoOD::f_M_12, jaugeGv},
    {"MeasurementRules_Girth1/4", &t_GvKwoOD::f_M_14, jaugeGv},
    {"MeasurementRules_P", &t_GvKwoOD::f_M_P, jaugeGv},
    {"MeasurementRules_E", &t_GvKwoOD::f_M_E, jaugeGv},
};

}  // namespace

// The call to raz resolves to this class's version, since a constructor does not dispatch to a
// further derived class.
t_GvKwoOD::t_GvKwoOD() {
  f_typeVoile = "Mainsail";
  raz();
}

t_GvKwoOD::~t_GvKwoOD() = default;

void t_GvKwoOD::raz() {
  RazRig();
  // The clearing goes through the entry table, so the defaults that differ from a cleared value
  // must be set after it.
  champs_feuille::Effacer(*this, kEntreesGv);
  f_ISBOATMEASUREMENT = 1;
  // Marks the leech as not given. A 0 would not do, because IsValid refuses values between -0.5
  // and 0.1.
  f_B_MAXLEECH = -1;
  f_B_BOOMANGLE = 90;
  // These angles have no entry in the table, so the clearing above does not reach them.
  f_TetiereAngle = 0;
  f_TetiereTwist = 0;
}

// ---- XML

// ---- Information lines, edges, validation

void t_GvKwoOD::SaveInfoComplementaires(TStringList& p_dest) const {
  champs_feuille::EnteteInfo(p_dest, f_COMMENT, f_ModeIJPE, f_identificateur);
  // The two blocks are independent: a sheet of sail measurements that is also marked as a measured
  // sail gets both sets of lines.
  if (f_ISBOATMEASUREMENT != 1)
    champs_feuille::AjouterLignesInfo(*this, p_dest, "Vizad measurements - ",
                                      {{"Luff", &t_GvKwoOD::f_S_LUFF},
                                       {"Leech", &t_GvKwoOD::f_S_LEECH},
                                       {"Foot", &t_GvKwoOD::f_S_FOOT},
                                       {"Head", &t_GvKwoOD::f_S_HEAD}});
  if (f_ISMEASUREDSAIL == 1)
    champs_feuille::AjouterLignesInfo(*this, p_dest, "Measurement rules - ",
                                      {{"Head width", &t_GvKwoOD::f_M_88},
                                       {"Width 7/8", &t_GvKwoOD::f_M_78},
                                       {"Width 3/4", &t_GvKwoOD::f_M_34},
                                       {"Width 1/2", &t_GvKwoOD::f_M_12},
                                       {"Width 1/4", &t_GvKwoOD::f_M_14},
                                       {"P", &t_GvKwoOD::f_M_P},
                                       {"E", &t_GvKwoOD::f_M_E}});
}

t_sailEdgesMeasurements t_GvKwoOD::getSailEdgesMeasurements() const {
  // The sail's own edges are used for the value 0; any other sheet takes the base class's edges.
  t_sailEdgesMeasurements m = f_ISBOATMEASUREMENT == 0
                                  ? champs_feuille::BordsMesuresVoile(f_S_LUFF, f_S_LEECH, f_S_FOOT, f_S_HEAD, 2)
                                  : SailEdgesMeasurementsDefaut();
  // The roach camber is laid over either result, as it can be given on both kinds of sheet. Its
  // position decides whether it counts, so a camber with position 0 is passed on but marked as not
  // defined.
  m.leechRoachCamberDefined = f_BS_LEECHROACHCAMBERPOS >= kPositionCreuxChuteMin;
  m.leechRoachCamber = f_BS_LEECHROACHCAMBER;
  m.leechRoachCamberPosition = f_BS_LEECHROACHCAMBERPOS;
  return m;
}

bool t_GvKwoOD::IsValid(std::string& p_errors) const {
  if (f_ISBOATMEASUREMENT == 1) {
    // The margins matter to the check under method 1 alone. There a margin equal to the full
    // length would leave no edge, so a luff of 12 with a head margin of 12 is refused.
    const bool parMarges = f_B_MeasurementMethod == 1;
    // Each pair holds the condition that makes a measurement wrong and the name to report. For the
    // leech, -1 passes as not given, 0 is refused and 12 passes.
    return champs_feuille::Valider(
        *this, p_errors,
        {{f_B_MAXLUFF < kLongueurMinGv, "P"},
         {f_B_MAXFOOT < kLongueurMinGv, "E"},
         {f_B_MAXLEECH < kLongueurMinGv && f_B_MAXLEECH > kChuteNonDonnee, "Max leech"},
         {f_B_HEAD < kTetiereMin, "Head"},
         {parMarges && std::fabs(f_B_HEADMARGIN - f_B_MAXLUFF) < kTetiereMin, "Final luff"},
         {parMarges && std::fabs(f_B_CLEWMARGIN - f_B_MAXFOOT) < kTetiereMin, "Final foot"}});
  }
  // The camber may bend either way by up to half the leech, and its position may not lie beyond
  // the leech: with a leech of 12 the limits are 6 either side and 12 along it.
  return champs_feuille::Valider(*this, p_errors,
                                 {{f_S_LUFF < kLongueurMinGv, "Luff"},
                                  {f_S_LEECH < kLongueurMinGv, "Leech"},
                                  {f_S_FOOT < kLongueurMinGv, "Foot"},
                                  {f_S_HEAD < kTetiereMin, "Head"},
                                  {std::fabs(f_BS_LEECHROACHCAMBER) > f_S_LEECH / 2, "Leech roach camber"},
                                  {f_BS_LEECHROACHCAMBERPOS > f_S_LEECH, "Leech roach camber pos."}});
}

// ---- Spreadsheet

// ---- Binding, rig values, comments, copies

void t_GvKwoOD::InitWithListeSailSpec(t_ListeSailSpec* p_ListeSailSpec, bool p_newPC) {
  t_PriseCotesOD::InitWithListeSailSpec(p_ListeSailSpec, p_newPC);
  // The library's preferred method goes to new sheets alone, so binding an existing sheet keeps
  // the method its measurements were taken with. A negative preference means there is none.
  if (p_newPC && p_ListeSailSpec && p_ListeSailSpec->f_DefaultMeasurementMethod >= 0)
    f_B_MeasurementMethod = p_ListeSailSpec->f_DefaultMeasurementMethod;
}

// Turns the sheet into a boat-measurement sheet whether or not there is a project; the project
// decides whether the boat fields are read or set to zero.
void t_GvKwoOD::FillWithAppProject(t_AppProject* p_AppProject, t_AppForm* p_AppForm, t_AppForm* p_AppForm2) {
  t_PriseCotesOD::FillWithAppProject(p_AppProject, p_AppForm, p_AppForm2);
  f_ISBOATMEASUREMENT = 1;
  f_ISMEASUREDSAIL = 0;
  f_ModeIJPE = 0;
  if (p_AppProject) {
    remplissageapp::LecteurReponses app{p_AppProject->AppReponseList(), p_AppForm, p_AppForm2};
    app.Texte("Mainsail", "Mainsail_Comments", f_COMMENT);
    // A non-zero result means the mainsail form gave no value, and P is then asked of the boat
    // form.
    if (app.Reel("Mainsail", {"Mainsail_P", "Mainsail_MaxLuff"}, f_B_MAXLUFF) != 0)
      app.Reel("Boat", {"Boat_P"}, f_B_MAXLUFF);
    // E follows the same order as P, the mainsail form first and the boat form second.
    if (app.Reel("Mainsail", {"Mainsail_E", "Mainsail_MaxFoot"}, f_B_MAXFOOT) != 0)
      app.Reel("Boat", {"Boat_E"}, f_B_MAXFOOT);
    app.Reel("Mainsail", {"Mainsail_MaxLeech"}, f_B_MAXLEECH);
    // The app gives angles in radians.
    if (app.Reel("Mainsail", {"Mainsail_BoomAngle"}, f_B_BOOMANGLE) == 0)
      f_B_BOOMANGLE = remplissageapp::DegresDepuisRadians(f_B_BOOMANGLE);
    app.Reel("Mainsail", {"Mainsail_LuffSlidesOffset"}, f_B_SLIDESOFFSET);
    app.Reel("Mainsail", {"Mainsail_CraneLength"}, f_B_CRANE);
    app.Reel("Mainsail", {"Mainsail_TackToBackstay"}, f_B_TACKBACKSTAY);
    app.Reel("Mainsail", {"Mainsail_MaxLuffToTopMast"}, f_B_MAXLUFFTOTOPMAST);
    app.Reel("Mainsail", {"Mainsail_HeadLength"}, f_B_HEAD);
  } else {
    f_COMMENT.clear();
    // The leech and boom angle become 0 here, not the -1 and 90 of raz. With zero luff, foot and
    // head, IsValid refuses the sheet until measurements are entered.
    f_B_MAXLUFF = f_B_MAXFOOT = f_B_MAXLEECH = f_B_BOOMANGLE = 0;
    f_B_SLIDESOFFSET = f_B_CRANE = f_B_TACKBACKSTAY = f_B_MAXLUFFTOTOPMAST = f_B_HEAD = 0;
  }
  // Cleared with or without a project, so that no earlier sail measurements stay behind on what is
  // now a boat sheet.
  f_S_LUFF = f_S_LEECH = f_S_FOOT = f_S_HEAD = 0;
}

void t_GvKwoOD::SetAnglesTetiere(float p_angleDeg, float p_twistDeg) {
  t_PriseCotesOD::SetAnglesTetiere(p_angleDeg, p_twistDeg);
  // The sheet keeps its own copy of the angles beside what the base class does with them; they are
  // not among the stored entries.
  f_TetiereAngle = p_angleDeg;
  f_TetiereTwist = p_twistDeg;
}

// Fills three values and leaves any other member of pv_cotes as the caller had it. It returns true
// even when the distances are still 0.
bool t_GvKwoOD::GetCotesGvDuBateau(t_cotesGvDuBateau& pv_cotes) const {
  pv_cotes.MaxLuffToTopMast = f_B_MAXLUFFTOTOPMAST;
  pv_cotes.TackToBackStay = f_B_TACKBACKSTAY;
  pv_cotes.CraneLength = f_B_CRANE;
  return true;
}

// Carries over what the entry table does not hold. The source must itself be a mainsail sheet, as
// the cast is unchecked; a new field left out of the table has to be added here to follow a copy.
void t_GvKwoOD::CopierGardees(const t_PriseCotesChamps& p_source) {
  t_PriseCotesVoile::CopierGardees(p_source);
  const auto& gv = static_cast<const t_GvKwoOD&>(p_source);
  f_TetiereAngle = gv.f_TetiereAngle;
  f_TetiereTwist = gv.f_TetiereTwist;
}

// The span points at a constant table that lives as long as the program, so callers may keep it.
std::span<const champs_feuille::t_entree> t_GvKwoOD::Entrees() const { return kEntreesGv; }

// Separate from the stored entries: a new measurement that must appear in both places needs a line
// in each table.
std::span<const champs_feuille::t_colonne> t_GvKwoOD::Colonnes() const { return kColonnesGv; }
