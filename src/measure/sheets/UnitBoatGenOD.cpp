/*
 * Keeps a boat and rig sheet, reads and writes it as XML, fills it from the measurement app or
 * estimates it, and owns lists of such sheets. One entry table drives reset, XML, comparison and
 * part of the spreadsheet columns, and helpers cut ranges out of it by key, so its order matters.
 * Mast bend and the app's rake use the mainsail's luff when there is one, so SetPriseCoteRefs has
 * to run before them. The clock behind the default delivery date is shared by the sheets and
 * guarded by a mutex.
 */
#include "measure/sheets/UnitBoatGenOD.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_math.h"
#include "foundation/text_case.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/sheets/champs_feuille.h"
#include "measure/sheets/remplissage_app.h"
#include "platform/date_text.h"

namespace {

// ---- Clock of the delivery date

struct t_horlogeBoat {
  // Guards the clock beside it; both AujourdhuiBoat and SetBoatSheetClock take it.
  std::mutex verrou;
  t_horlogeBoatGenOD horloge;
};

// A local static is built at first use, so a sheet constructed during start-up in another source
// already finds the clock.
t_horlogeBoat& horlogeBoat() {
  static t_horlogeBoat h;
  return h;
}

// The clock is copied under the lock and called after its release, so a clock function that itself
// calls SetBoatSheetClock does not block on the mutex.
TDateTime AujourdhuiBoat() {
  t_horlogeBoatGenOD horloge;
  {
    auto& h = horlogeBoat();
    std::lock_guard<std::mutex> garde(h.verrou);
    horloge = h.horloge;
  }
  // An empty function means the system time.
  const TDateTime maintenant = horloge ? horloge() : Now();
  // The time of day is dropped: 45000.75 gives 45000, so two sheets made on one day get equal
  // dates.
  return std::floor(maintenant);
}

// ---- The stored fields in the writer's order

const champs_feuille::t_entree kEntreesBoat[] = {
    {"ISBOATMEASUREMENT", &t_BoatGenOD::f_ISBOATMEASUREMENT},
    {"COMMENT", &t_BoatGenOD::f_COMMENT},
    {"NOMBATEAU", &t_BoatGenOD::f_nomBateau},
    {"BOATNUMBER", &t_BoatGenOD::f_BoatNumber},
    {"TYPEBATEAU", &t_BoatGenOD::f_type},
    {"GREEMENT", &t_BoatGenOD::f_greement},
    {"MASTCINTREMAXUNLOADEDMAST", &t_BoatGenOD::f_mast_CintreMaxUnloadedMast},
    {"MASTCINTREMAXPOSUNLOADEDMAST", &t_BoatGenOD::f_mast_CintreMaxPosUnloadedMast},
    {"MASTCINTREMAXLOADEDMAST", &t_BoatGenOD::f_mast_CintreMaxLoadedMast},
    {"MASTCINTREMAXPOSLOADEDMAST", &t_BoatGenOD::f_mast_CintreMaxPosLoadedMast},
    {"MASTSTIFFNESS", &t_BoatGenOD::f_mast_MastStiffness},
    {"MASTMOUNTING", &t_BoatGenOD::f_mast_MastMounting},
    {"MASTBEND", &t_BoatGenOD::f_mast_MastBend},
    {"MASTSTEP", &t_BoatGenOD::f_mast_MastStep},
    {"MASTNBBDF", &t_BoatGenOD::f_mast_NbBdf},
    {"MASTTYPEBDF", &t_BoatGenOD::f_mast_TypeBdf},
    {"CHAINPLATESDISTANCE", &t_BoatGenOD::f_ChainPlatesDistance},
    {"CHAINPLATESPOSVSBACKMAST", &t_BoatGenOD::f_ChainPlatesPosVsBackMast},
    {"CHAINPLATESDISTANCED1", &t_BoatGenOD::f_ChainPlatesDistanceD1},
    {"CHAINPLATESPOSVSBACKMASTD1", &t_BoatGenOD::f_ChainPlatesPosVsBackMastD1},
    {"BASTAQUES", &t_BoatGenOD::f_bastaques},
    {"GUIGNOL", &t_BoatGenOD::f_guignol},
    {"ETAICINTREMAX", &t_BoatGenOD::f_etai_CintreMax},
    {"ETAICINTREMAXPOS", &t_BoatGenOD::f_etai_CintreMaxPos},
    {"ETAIDESCRIPTION", &t_BoatGenOD::f_etai_Description},
    {"JAUGE", &t_BoatGenOD::f_jauge},
    {"I", &t_BoatGenOD::f_I},
    {"J", &t_BoatGenOD::f_J},
    {"P", &t_BoatGenOD::f_P},
    {"E", &t_BoatGenOD::f_E},
    {"LP", &t_BoatGenOD::f_LP},
    {"I1", &t_BoatGenOD::f_I1},
    {"J1", &t_BoatGenOD::f_J1},
    {"LP1", &t_BoatGenOD::f_LP1},
    {"I2", &t_BoatGenOD::f_I2},
    {"J2", &t_BoatGenOD::f_J2},
    {"BASROOF", &t_BoatGenOD::f_BASRoof},
    {"MASTRAKE", &t_BoatGenOD::f_MastRakeDegre},
    {"MASTWIDTH", &t_BoatGenOD::f_MastWidth},
    {"MastThickness", &t_BoatGenOD::f_MastThickness},
    {"Spreader1height", &t_BoatGenOD::f_Spreader1height},
    {"Spreader2height", &t_BoatGenOD::f_Spreader2height},
    {"Spreader3height", &t_BoatGenOD::f_Spreader3height},
    {"Spreader4height", &t_BoatGenOD::f_Spreader4height},
    {"Spreader5height", &t_BoatGenOD::f_Spreader5height},
    {"Spreader6height", &t_BoatGenOD::f_Spreader6height},
    {"Spreader1Length", &t_BoatGenOD::f_Spreader1Length},
    {"Spreader2Length", &t_BoatGenOD::f_Spreader2Length},
    {"Spreader3Length", &t_BoatGenOD::f_Spreader3Length},
    {"Spreader4Length", &t_BoatGenOD::f_Spreader4Length},
    {"Spreader5Length", &t_BoatGenOD::f_Spreader5Length},
    {"Spreader6Length", &t_BoatGenOD::f_Spreader6Length},
    {"WaterlineToDeckAtMastPos", &t_BoatGenOD::f_WaterlineToDeckAtMastPos},
    {"WaterlineToDeckAtForestayPos", &t_BoatGenOD::f_WaterlineToDeckAtForestayPos},
    {"WaterlineToDeckAtInnerstayPos", &t_BoatGenOD::f_WaterlineToDeckAtInnerstayPos},
    {"WaterlineToDeckAtBowspritPos", &t_BoatGenOD::f_WaterlineToDeckAtBowspritPos},
    {"WaterlineToDeckAtStern", &t_BoatGenOD::f_WaterlineToDeckAtStern},
    {"RoofToDeckAtMastPos", &t_BoatGenOD::f_RoofToDeckAtMastPos},
    {"RoofFrontToMastFront", &t_BoatGenOD::f_RoofFrontToMastFront},
    {"RoofBackToMastBack", &t_BoatGenOD::f_RoofBackToMastBack},
    {"RoofMaxWidth", &t_BoatGenOD::f_RoofMaxWidth},
    {"HullType", &t_BoatGenOD::f_HullType},
    {"HullLengthOverAll", &t_BoatGenOD::f_HullLengthOverAll},
    {"HullMaxBeam", &t_BoatGenOD::f_HullMaxBeam},
    {"HullForestayToBow", &t_BoatGenOD::f_HullForestayToBow},
    {"ModeIJPE", &t_BoatGenOD::f_ModeIJPE},
    {"CustomerName", &t_BoatGenOD::f_customerName},
    {"CustomerAddress1", &t_BoatGenOD::f_customerAddress1},
    {"CustomerAddress2", &t_BoatGenOD::f_customerAddress2},
    {"CustomerAddress3", &t_BoatGenOD::f_customerAddress3},
    {"CustomerCity", &t_BoatGenOD::f_customerCity},
    {"CustomerZipCode", &t_BoatGenOD::f_customerZipCode},
    {"CustomerState", &t_BoatGenOD::f_customerState},
    {"CustomerCountry", &t_BoatGenOD::f_customerCountry},
    {"CustomerEmail", &t_BoatGenOD::f_customerEmail},
    {"CustomerPhone", &t_BoatGenOD::f_customerPhone},
    {"AgentName", &t_BoatGenOD::f_AgentName},
    {"OrderRef", &t_BoatGenOD::f_OrderRef},
    {"OrderState", &t_BoatGenOD::f_OrderState},
    {"OrderComment", &t_BoatGenOD::f_OrderComment},
    {"RequiredDeliveryDate", &t_BoatGenOD::f_RequiredDeliveryDate, 0, "Boat sheet: delivery date"},
    {"PMarkToTopMast", &t_BoatGenOD::f_MainMaxLuffToTopMast},
    {"TackToBackStay", &t_BoatGenOD::f_TackToBackStay},
    {"CraneLength", &t_BoatGenOD::f_CraneLength},
    {"BSContactMesPtPosOnMast", &t_BoatGenOD::f_BSContactMesPtPosOnMast},
    {"HullCataFrontBeamHeight", &t_BoatGenOD::f_HullCataFrontBeamHeight},
    {"HullCataSeagullStrikerHeight", &t_BoatGenOD::f_HullCataSeagullStrikerHeight},
};

// The entries from one key to another, both included.
std::span<const champs_feuille::t_entree> EntreesDe(std::string_view p_premiere, std::string_view p_derniere) {
  // Linear search by key; an unknown key gives the end of the table.
  const auto cle = [](std::string_view p_cle) {
    return std::find_if(std::begin(kEntreesBoat), std::end(kEntreesBoat),
                        [&](const champs_feuille::t_entree& e) { return e.cle == p_cle; });
  };
  // Both keys must be in the table, the first no later than the last: a missing last key would put
  // the end one past the table. The span points into kEntreesBoat itself and copies nothing, which
  // HorsMesure needs.
  return {cle(p_premiere), cle(p_derniere) + 1};
}

// The customer and order entries.
std::span<const champs_feuille::t_entree> EntreesClient() { return EntreesDe("CustomerName", "RequiredDeliveryDate"); }

// Not measurements: two sheets of one boat may differ in them.
bool HorsMesure(const champs_feuille::t_entree& p_entree) {
  // Membership is tested by address, so the entry passed must be an element of kEntreesBoat and
  // not a copy. An entry inserted between the two client keys becomes a client entry without
  // further change.
  const std::span<const champs_feuille::t_entree> client = EntreesClient();
  if (&p_entree >= client.data() && &p_entree < client.data() + client.size()) return true;
  return std::string_view(p_entree.cle) == "ISBOATMEASUREMENT" || std::string_view(p_entree.cle) == "MASTSTEP";
}

// Older files: "BAS" for the tack height above the roof, and the spreader sweep in
// degrees from which the chain plates are derived when they are not given.
constexpr const char* kCleAncienneBAS = "BAS";
constexpr const char* kCleAncienneAngleBdf = "MASTBDFANGLE";
// Below this the chain-plate distance counts as not given.
constexpr float kChainPlatesMin = 0.001f;

// The columns of the boat and rig named otherwise than their XML keys.
const champs_feuille::t_colonne kColonnesBateau[] = {
    {"BoatName", &t_BoatGenOD::f_nomBateau},
    {"BoatType", &t_BoatGenOD::f_type},
    {"RigType", &t_BoatGenOD::f_greement},
    {"MeasurementRules", &t_BoatGenOD::f_jauge},
    {"MastBendUnloadedMaxValue", &t_BoatGenOD::f_mast_CintreMaxUnloadedMast},
    {"MastBendUnloadedMaxPosition", &t_BoatGenOD::f_mast_CintreMaxPosUnloadedMast},
    {"MastBendLoadedMaxValue", &t_BoatGenOD::f_mast_CintreMaxLoadedMast},
    {"MastBendLoadedMaxPosition", &t_BoatGenOD::f_mast_CintreMaxPosLoadedMast},
    {"MastStiffness", &t_BoatGenOD::f_mast_MastStiffness},
    {"MastMounting", &t_BoatGenOD::f_mast_MastMounting},
    {"MastBend", &t_BoatGenOD::f_mast_MastBend},
    {"SpreadersNumber", &t_BoatGenOD::f_mast_NbBdf},
    {"SpreadersType", &t_BoatGenOD::f_mast_TypeBdf},
    {"ChainPlatesDistance", &t_BoatGenOD::f_ChainPlatesDistance},
    {"ChainPlatesPosVsBackMast", &t_BoatGenOD::f_ChainPlatesPosVsBackMast},
    {"ChainPlatesDistanceD1", &t_BoatGenOD::f_ChainPlatesDistanceD1},
    {"ChainPlatesPosVsBackMastD1", &t_BoatGenOD::f_ChainPlatesPosVsBackMastD1},
    {"Runner", &t_BoatGenOD::f_bastaques},
    {"JumperStay", &t_BoatGenOD::f_guignol},
    {"BoatMeasurement_I", &t_BoatGenOD::f_I},
    {"BoatMeasurement_J", &t_BoatGenOD::f_J},
    {"BoatMeasurement_P", &t_BoatGenOD::f_P},
    {"BoatMeasurement_E", &t_BoatGenOD::f_E},
    {"BoatMeasurement_I1", &t_BoatGenOD::f_I1},
    {"BoatMeasurement_J1", &t_BoatGenOD::f_J1},
    {"BoatMeasurement_I2", &t_BoatGenOD::f_I2},
    {"BoatMeasurement_J2", &t_BoatGenOD::f_J2},
    {"BoatMeasurement_BASROOF", &t_BoatGenOD::f_BASRoof},
    {"BoatMeasurement_MastRake", &t_BoatGenOD::f_MastRakeDegre},
    {"BoatMeasurement_MastSection", &t_BoatGenOD::f_MastWidth},
    {"BoatMeasurement_MastThickness", &t_BoatGenOD::f_MastThickness},
    {"Spreader1_Height", &t_BoatGenOD::f_Spreader1height},
    {"Spreader2_Height", &t_BoatGenOD::f_Spreader2height},
    {"Spreader3_Height", &t_BoatGenOD::f_Spreader3height},
    {"Spreader4_Height", &t_BoatGenOD::f_Spreader4height},
    {"Spreader5_Height", &t_BoatGenOD::f_Spreader5height},
    {"Spreader6_Height", &t_BoatGenOD::f_Spreader6height},
    {"Spreader1_Length", &t_BoatGenOD::f_Spreader1Length},
    {"Spreader2_Length", &t_BoatGenOD::f_Spreader2Length},
    {"Spreader3_Length", &t_BoatGenOD::f_Spreader3Length},
    {"Spreader4_Length", &t_BoatGenOD::f_Spreader4Length},
    {"Spreader5_Length", &t_BoatGenOD::f_Spreader5Length},
    {"Spreader6_Length", &t_BoatGenOD::f_Spreader6Length},
};

// The columns after the deck and hull heights.
const champs_feuille::t_colonne kColonnesBateauFin[] = {
    {"HullCataFrontBeamHeight", &t_BoatGenOD::f_HullCataFrontBeamHeight},
    {"HullCataSeagullStrikerHeight", &t_BoatGenOD::f_HullCataSeagullStrikerHeight},
    {"Comment", &t_BoatGenOD::f_COMMENT},
    {"ModeIJPE", &t_BoatGenOD::f_ModeIJPE},
    {"PMarkToTopMast", &t_BoatGenOD::f_MainMaxLuffToTopMast},
    {"TackToBackStay", &t_BoatGenOD::f_TackToBackStay},
    {"CraneLength", &t_BoatGenOD::f_CraneLength},
    {"BackStayContactMeasurementPtPosOnMast", &t_BoatGenOD::f_BSContactMesPtPosOnMast},
    {"BoatNumber", &t_BoatGenOD::f_BoatNumber},
};

// The spreadsheet columns: the customer and order entries, the boat's own columns, the deck
// and hull heights' entries, the last columns. Entries are columns under their XML keys.
const std::vector<champs_feuille::t_colonne> kColonnesBoat = [] {
  // Runs once at start-up and reads the tables defined above it. Definitions in one source are
  // initialised in order, so this one must stay below them.
  std::vector<champs_feuille::t_colonne> colonnes;
  const auto entrees = [&](std::span<const champs_feuille::t_entree> p_entrees) {
    for (const champs_feuille::t_entree& entree : p_entrees) colonnes.emplace_back(entree.cle, entree.champ);
  };
  entrees(EntreesClient());
  colonnes.insert(colonnes.end(), std::begin(kColonnesBateau), std::end(kColonnesBateau));
  // Takes what lies between these keys, roof and hull sizes included. Moving an entry in
  // kEntreesBoat therefore also changes the spreadsheet.
  entrees(EntreesDe("WaterlineToDeckAtMastPos", "HullForestayToBow"));
  colonnes.insert(colonnes.end(), std::begin(kColonnesBateauFin), std::end(kColonnesBateauFin));
  return colonnes;
}();

// Level k of the rig is at index k - 1 in both arrays, which lets EvaluateSpreaderHeightAndLength
// loop over separately named members.
float t_BoatGenOD::* const kHauteursBdf[] = {&t_BoatGenOD::f_Spreader1height, &t_BoatGenOD::f_Spreader2height,
                                            &t_BoatGenOD::f_Spreader3height, &t_BoatGenOD::f_Spreader4height,
                                            &t_BoatGenOD::f_Spreader5height, &t_BoatGenOD::f_Spreader6height};
float t_BoatGenOD::* const kLongueursBdf[] = {&t_BoatGenOD::f_Spreader1Length, &t_BoatGenOD::f_Spreader2Length,
                                             &t_BoatGenOD::f_Spreader3Length, &t_BoatGenOD::f_Spreader4Length,
                                             &t_BoatGenOD::f_Spreader5Length, &t_BoatGenOD::f_Spreader6Length};
// Has to equal the length of the two arrays above; it also sizes the factor table below.
constexpr int32_t kNbNiveauxBdfMax = 6;

// Spreader length over half the chain-plate distance, by level count (row) and level.
constexpr float kFacteursLongueurBdf[kNbNiveauxBdfMax][kNbNiveauxBdfMax] = {
    {1, 0, 0, 0, 0, 0},
    {1.01f, 0.7f, 0, 0, 0, 0},
    {1.01f, 0.87f, 0.58f, 0, 0, 0},
    {1.01f, 0.92f, 0.76f, 0.49f, 0, 0},
    {1.01f, 0.94f, 0.82f, 0.64f, 0.38f, 0},
    {1.01f, 0.97f, 0.87f, 0.75f, 0.58f, 0.32f},
};
// The spreaders fall a little short of the chain plates.
constexpr float kReductionLongueurBdf = 0.95f;
// Below this a spreader value counts as not given.
constexpr float kValeurBdfMin = 0.1f;

// Mast bend of each class, as a ratio of the mast's height, and the common position.
constexpr float kCintreStraight = 0.002f;
constexpr float kCintreMedium = 0.007f;
constexpr float kCintreBent = 0.014f;
// The same place is used for the three bend classes; a measured bend has its own positions.
constexpr float kPosCintreClasse = 0.55f;
// Used for a measured bend when one of its two positions is missing.
constexpr float kPosCintreDefaut = 0.5f;
// Heights and positions at or below these are not measured.
constexpr float kHauteurMatMin = 0.1f;
constexpr float kPosCintreMin = 0.1f;
constexpr float kMaxLuffGvMin = 0.001f;

// Shares of P in the estimate from I, J, P and E.
constexpr float kPartChainPlatesDistance = 0.19f;
constexpr float kPartChainPlatesPos = 0.02f;
// A P of 12 m gives a mast 0.18 m wide, chain plates 2.28 m apart and 0.24 m behind the mast.
constexpr float kPartLargeurMat = 0.015f;
// The smallest fractional-rig ratio taken from the rig text.
constexpr float kRatioGreementMin = 0.1f;

// The fractional-rig ratio of a rig text ("Sloop 7/8" gives 0.875): the first run of
// digits and signs, evaluated; 1 when there is none or it is below 0.1.
float RatioGreement(const std::string& p_greement) {
  // The run may begin at any of these signs, not just at a digit.
  constexpr std::string_view signes = "0123456789.,/\\:-+";
  const size_t debut = p_greement.find_first_of(signes);
  if (debut == std::string::npos) return 1;
  size_t fin = p_greement.find_first_not_of(signes, debut);
  // The ratio often ends the text, as in "Sloop 7/8", and no other character closes the run.
  if (fin == std::string::npos) fin = p_greement.size();
  const float a = EvaluerExpression(std::string_view(p_greement).substr(debut, fin - debut));
  // NaN ("0/0") counts as no ratio too.
  return a >= kRatioGreementMin ? a : 1;
}

}  // namespace

// Hands back the former clock so that a caller can put it back afterwards; an empty function
// returns to the system time.
t_horlogeBoatGenOD SetBoatSheetClock(t_horlogeBoatGenOD p_horloge) {
  auto& h = horlogeBoat();
  std::lock_guard<std::mutex> garde(h.verrou);
  return std::exchange(h.horloge, std::move(p_horloge));
}

t_BoatGenOD::t_BoatGenOD() {
  f_typeVoile = "Boat";
  raz();
}

// Effacer comes first because the lines after it replace some of the values it sets. The model
// file name is not in the table and is cleared by hand. The references to the mainsail and
// headsail sheets are left as they are.
void t_BoatGenOD::raz() {
  champs_feuille::Effacer(*this, kEntreesBoat);
  f_BrevixModelFilename.clear();
  f_RequiredDeliveryDate = AujourdhuiBoat();
  // These fields need a marker of their own for "not measured", where most others simply count as
  // missing near 0.
  f_ChainPlatesDistanceD1 = kBoatNonMesure;
  f_ChainPlatesPosVsBackMastD1 = kBoatNonMesure;
  f_BSContactMesPtPosOnMast = kBoatNonMesure;
  f_RoofFrontToMastFront = kBoatNonMesure;
  f_RoofBackToMastBack = kBoatNonMesure;
  f_RoofMaxWidth = kBoatNonMesure;
  // -1 here, while a sheet filled by FillWithAppProject ends with 0.
  f_HullType = -1;
  f_HullForestayToBow = kBoatForestayToBowNonMesure;
  f_ISBOATMEASUREMENT = 1;
  f_ModeIJPE = -1;
}

// ---- Evaluated mast bend

float t_BoatGenOD::EvaluatedMastBend() const {
  // Gives the bend as a share of the mast's height. The class words must match exactly, case
  // included; an empty or other text gives 0.
  if (f_mast_MastBend != "Measured") {
    if (f_mast_MastBend == "Straight") return kCintreStraight;
    if (f_mast_MastBend == "Medium") return kCintreMedium;
    if (f_mast_MastBend == "Bent") return kCintreBent;
    return 0;
  }
  float p = f_P;
  // The luff measured on the mainsail replaces P as soon as a mainsail sheet is set and has one.
  if (f_PriseCoteGvRef && f_PriseCoteGvRef->f_B_MAXLUFF > kMaxLuffGvMin) p = f_PriseCoteGvRef->f_B_MAXLUFF;
  // Mast height built from its parts: tack above the roof, luff, and what remains up to the top.
  const float h = p + f_BASRoof + f_MainMaxLuffToTopMast;
  // Written as a negated test so that a NaN also gives 0, and the division below does not meet a
  // zero height.
  if (!(h > kHauteurMatMin && p > kHauteurMatMin)) return 0;
  // Mean of the two bends over the height: 0.10 and 0.20 on a 15 m mast give 0.01, between
  // "Medium" and "Bent".
  return (f_mast_CintreMaxUnloadedMast + f_mast_CintreMaxLoadedMast) / 2 / h;
}

// Follows the same classes as EvaluatedMastBend, but answers with the height of the deepest bend
// as a share of the mast.
float t_BoatGenOD::EvaluatedMastBendPos() const {
  if (f_mast_MastBend != "Measured") {
    if (f_mast_MastBend == "Straight" || f_mast_MastBend == "Medium" || f_mast_MastBend == "Bent")
      return kPosCintreClasse;
    return 0;
  }
  // Both positions are needed: 0.4 and 0.5 give 0.45, while 0.4 with a missing one gives the
  // default 0.5 and not 0.4.
  if (f_mast_CintreMaxPosUnloadedMast > kPosCintreMin && f_mast_CintreMaxPosLoadedMast > kPosCintreMin)
    return (f_mast_CintreMaxPosUnloadedMast + f_mast_CintreMaxPosLoadedMast) / 2;
  return kPosCintreDefaut;
}

// ---- XML

void t_BoatGenOD::LoadFromNodeXML(const pugi::xml_node& p_Node) {
  // The sweep angle has no field in the sheet; it is kept here until the whole node is read,
  // because the derivation needs fields that may come after it.
  float angleBdf = 0;
  // Other names than the older ones are not the boat's: the sheet has no sail order form values.
  champs_feuille::Lire(*this, kEntreesBoat, p_Node, /*p_lu=*/nullptr, [&](const std::string& p_nom, const std::string& p_data) {
    if (p_nom == kCleAncienneBAS) {
      f_BASRoof = StrToReel(p_data, true, 0);
    } else if (p_nom == kCleAncienneAngleBdf) {
      int32_t code = 0;
      const float a = StrToReelCode(p_data, code, true, 0);
      // An unreadable angle leaves 0, which turns the derivation below off.
      if (code == 0) angleBdf = a;
    }
  });
  // A stored chain-plate distance wins. Otherwise the angle, a spreader count and the first
  // spreader's length must all be there.
  if (f_ChainPlatesDistance < kChainPlatesMin && angleBdf > 0 && f_mast_NbBdf > 0 && f_Spreader1Length > 0) {
    const float a = angleBdf * std::numbers::pi_v<float> / 180;
    // The first spreader's tip stands in for the chain plate. Its sideways part, doubled, is the
    // distance across the boat: 20 degrees and 1 m give 1.88 m.
    f_ChainPlatesDistance = std::cos(a) * 2 * f_Spreader1Length;
    // The part pointing aft starts at the middle of the mast, so half the mast width brings it to
    // the back face: 0.342 less 0.1 for a 0.2 m mast gives 0.242.
    f_ChainPlatesPosVsBackMast = std::sin(a) * f_Spreader1Length - f_MastWidth / 2;
  }
}

void t_BoatGenOD::SaveToNodeXML(pugi::xml_node& p_Node) const { champs_feuille::Ecrire(*this, kEntreesBoat, p_Node); }

// ---- Information

void t_BoatGenOD::SaveInfoComplementaires(TStringList& p_dest) const {
  p_dest.Clear();
  p_dest.Add("Commentaire : " + f_COMMENT);
}

// ---- Filling from the measurement app

namespace {

// A P at or below this gives no mast rake: the rake distance is divided by it.
constexpr float kPMinRakeApp = 0.001f;

// The mainsail sheet's answers stand in for some boat answers, looked up in any form.
int32_t ReelBoatOuGv(remplissageapp::LecteurReponses& p_app, const char* p_cleBoat, const char* p_cleGv,
                     float& p_var) {
  // A nonzero code means no value was read under the boat key.
  int32_t code = p_app.Reel("Boat", {p_cleBoat}, p_var);
  if (code != 0) {
    remplissageapp::LecteurReponses partout{p_app.reponses, nullptr, nullptr};
    code = partout.Reel("Mainsail", {p_cleGv}, p_var);
  }
  // 0 when either of the two answers was read, so the caller need not know which one.
  return code;
}

// "True" and "TRUE" count as well; an empty or any other answer gives "0".
std::string BooleenApp(const std::string& p_reponse) { return AnsiLowerCase(p_reponse) == "true" ? "1" : "0"; }

// The order of the steps matters for the rake, which divides by f_P: the triangle has to be read
// first.
void RemplirBoatDepuisApp(t_BoatGenOD& b, t_AppProject& p_AppProject, const t_AppForm* p_AppForm,
                          const t_AppForm* p_AppForm2) {
  remplissageapp::LecteurReponses app{p_AppProject.AppReponseList(), p_AppForm, p_AppForm2};
  b.f_COMMENT = app.Texte("Boat", "Boat_Comments");
  b.f_nomBateau = p_AppProject.f_boatName;
  b.f_type = p_AppProject.f_boatType;
  b.f_greement = app.Texte("Boat", "Boat_RigType");
  const std::pair<const char*, float t_BoatGenOD::*> triangle[] = {
      {"Boat_I", &t_BoatGenOD::f_I},   {"Boat_J", &t_BoatGenOD::f_J},   {"Boat_P", &t_BoatGenOD::f_P},
      {"Boat_E", &t_BoatGenOD::f_E},   {"Boat_I1", &t_BoatGenOD::f_I1}, {"Boat_J1", &t_BoatGenOD::f_J1},
      {"Boat_I2", &t_BoatGenOD::f_I2}, {"Boat_J2", &t_BoatGenOD::f_J2}};
  for (const auto& [cle, champ] : triangle) app.Reel("Boat", {cle}, b.*champ);

  ReelBoatOuGv(app, "Boat_MastBendUnloaded", "Mainsail_MastBendUnloaded", b.f_mast_CintreMaxUnloadedMast);
  ReelBoatOuGv(app, "Boat_MastBendPosUnloaded", "Mainsail_MastBendPosUnloaded", b.f_mast_CintreMaxPosUnloadedMast);
  const int32_t codeCintre =
      ReelBoatOuGv(app, "Boat_MastBendLoaded", "Mainsail_MastBendLoaded", b.f_mast_CintreMaxLoadedMast);
  // The loaded bend alone decides. Without it the text stays empty and EvaluatedMastBend gives 0,
  // even when an unloaded bend was read.
  b.f_mast_MastBend = codeCintre == 0 ? "Measured" : "";
  ReelBoatOuGv(app, "Boat_MastBendPosLoaded", "Mainsail_MastBendPosLoaded", b.f_mast_CintreMaxPosLoadedMast);
  ReelBoatOuGv(app, "Boat_MaxLuffToTopMast", "Mainsail_MaxLuffToTopMast", b.f_MainMaxLuffToTopMast);
  ReelBoatOuGv(app, "Boat_TackToBackstay", "Mainsail_TackToBackstay", b.f_TackToBackStay);
  ReelBoatOuGv(app, "Boat_CraneLength", "Mainsail_CraneLength", b.f_CraneLength);

  app.Reel("Boat", {"Boat_WaterlineToDeckAtMastPos"}, b.f_WaterlineToDeckAtMastPos);
  app.Reel("Boat", {"Boat_WaterlineToDeckAtForestayPos"}, b.f_WaterlineToDeckAtForestayPos);
  app.Reel("Boat", {"Boat_WaterlineToDeckAtInnerstayPos"}, b.f_WaterlineToDeckAtInnerstayPos);
  app.Reel("Boat", {"Boat_WaterlineToDeckAtBowspritPos"}, b.f_WaterlineToDeckAtBowspritPos);
  app.Reel("Boat", {"Boat_WaterlineToDeckAtStern"}, b.f_WaterlineToDeckAtStern);
  app.Reel("Boat", {"Boat_BASRoof"}, b.f_BASRoof);

  // The app measures the rake as a distance at the height of P (the mainsail's luff when
  // its sheet gives one).
  float p = b.f_P;
  // The reference is the one set before the fill; reading the app does not set it.
  if (const t_GvKwoOD* gv = b.PriseCoteGvRef(); gv && gv->f_B_MAXLUFF > kPMinRakeApp) p = gv->f_B_MAXLUFF;
  // Without a usable height the distance cannot become an angle, and the answer is not read at
  // all.
  if (std::fabs(p) <= kPMinRakeApp) {
    b.f_MastRakeDegre = 0;
  } else if (app.Reel("Boat", {"Boat_MastRakeEvaluationDist"}, b.f_MastRakeDegre) == 0) {
    // The field first receives the distance and is then overwritten with the angle. Distance over
    // height is taken directly as radians, without an arctangent: 0.21 m over 12 m is 0.0175,
    // about 1.003 degrees.
    b.f_MastRakeDegre = static_cast<float>(static_cast<long double>(b.f_MastRakeDegre) / p / std::numbers::pi_v<long double> * 180);
  }

  app.Reel("Boat", {"Boat_MastWidth"}, b.f_MastWidth);
  app.Reel("Boat", {"Boat_MastThickness"}, b.f_MastThickness);
  app.Reel("Boat", {"Boat_RoofToDeckAtMastPos"}, b.f_RoofToDeckAtMastPos);
  app.Reel("Boat", {"Boat_RoofFrontToMastFront"}, b.f_RoofFrontToMastFront);
  app.Reel("Boat", {"Boat_RoofBackToMastBack"}, b.f_RoofBackToMastBack);
  app.Reel("Boat", {"Boat_RoofMaxWidth"}, b.f_RoofMaxWidth);
  app.Reel("Boat", {"Boat_HullLengthOverAll"}, b.f_HullLengthOverAll);
  app.Reel("Boat", {"Boat_HullMaxBeam"}, b.f_HullMaxBeam);
  app.Reel("Boat", {"Boat_HullForestayToBow"}, b.f_HullForestayToBow);
  // EvaluateSpreaderHeightAndLength needs this count; the heights and lengths themselves are not
  // read and are zeroed by FinirBoatApp.
  app.Entier("Boat", "Boat_MastSpreaderNb", b.f_mast_NbBdf);
  b.f_mast_TypeBdf = app.Texte("Boat", "Boat_MastSpreaderType");
  app.Reel("Boat", {"Boat_ChainPlatesDistance"}, b.f_ChainPlatesDistance);
  app.Reel("Boat", {"Boat_ChainPlatesPosVsBackMast"}, b.f_ChainPlatesPosVsBackMast);
  app.Reel("Boat", {"Boat_ChainPlatesDistanceD1"}, b.f_ChainPlatesDistanceD1);
  app.Reel("Boat", {"Boat_ChainPlatesPosVsBackMastD1"}, b.f_ChainPlatesPosVsBackMastD1);
  b.f_bastaques = BooleenApp(app.Texte("Boat", "Boat_Runner"));
  b.f_guignol = BooleenApp(app.Texte("Boat", "Boat_JumperStay"));
  app.Reel("Boat", {"Boat_HullCataFrontBeamHeight"}, b.f_HullCataFrontBeamHeight);
  app.Reel("Boat", {"Boat_HullCataSeagullStrikerHeight"}, b.f_HullCataSeagullStrikerHeight);
}

// What the app would have filled, cleared.
void EffacerBoatSansApp(t_BoatGenOD& b) {
  // A field added to RemplirBoatDepuisApp has to be added here too, or a fill without a project
  // would leave its earlier value in the sheet.
  for (std::string* t : {&b.f_COMMENT, &b.f_nomBateau, &b.f_type, &b.f_greement, &b.f_mast_MastBend,
                         &b.f_mast_TypeBdf, &b.f_bastaques, &b.f_guignol})
    t->clear();
  for (float* v : {&b.f_I, &b.f_J, &b.f_P, &b.f_E, &b.f_I1, &b.f_J1, &b.f_I2, &b.f_J2,
                   &b.f_mast_CintreMaxUnloadedMast, &b.f_mast_CintreMaxPosUnloadedMast,
                   &b.f_mast_CintreMaxLoadedMast, &b.f_mast_CintreMaxPosLoadedMast, &b.f_MainMaxLuffToTopMast,
                   &b.f_TackToBackStay, &b.f_CraneLength, &b.f_WaterlineToDeckAtMastPos,
                   &b.f_WaterlineToDeckAtForestayPos, &b.f_WaterlineToDeckAtInnerstayPos,
                   &b.f_WaterlineToDeckAtBowspritPos, &b.f_WaterlineToDeckAtStern, &b.f_BASRoof,
                   &b.f_MastRakeDegre, &b.f_MastWidth, &b.f_MastThickness, &b.f_RoofToDeckAtMastPos,
                   &b.f_HullLengthOverAll, &b.f_HullMaxBeam, &b.f_ChainPlatesDistance,
                   &b.f_ChainPlatesPosVsBackMast, &b.f_HullCataFrontBeamHeight, &b.f_HullCataSeagullStrikerHeight})
    *v = 0;
  b.f_mast_NbBdf = 0;
  // The roof distances and the bow distance go back to their markers, as in raz, and not to 0.
  b.f_RoofFrontToMastFront = b.f_RoofBackToMastBack = b.f_RoofMaxWidth = kBoatNonMesure;
  b.f_HullForestayToBow = kBoatForestayToBowNonMesure;
}

// Neither the app nor an empty project gives these: a sheet from the app starts without them.
void FinirBoatApp(t_BoatGenOD& b) {
  // Runs after either branch of FillWithAppProject and touches none of the fields
  // RemplirBoatDepuisApp writes, so it cannot undo an answer.
  b.f_ISBOATMEASUREMENT = 1;
  b.f_ModeIJPE = -1;
  for (std::string* t : {&b.f_customerName, &b.f_customerAddress1, &b.f_customerAddress2, &b.f_customerAddress3,
                         &b.f_customerCity, &b.f_customerZipCode, &b.f_customerState, &b.f_customerCountry,
                         &b.f_customerEmail, &b.f_customerPhone, &b.f_AgentName, &b.f_OrderRef, &b.f_OrderState,
                         &b.f_OrderComment, &b.f_mast_MastStiffness, &b.f_mast_MastMounting, &b.f_mast_MastStep,
                         &b.f_etai_Description, &b.f_jauge})
    t->clear();
  b.f_LP = b.f_LP1 = 0;
  b.f_etai_CintreMax = b.f_etai_CintreMaxPos = 0;
  // Zero counts as not given, so a later EvaluateSpreaderHeightAndLength fills these levels even
  // when it is not forced.
  for (float* v : {&b.f_Spreader1height, &b.f_Spreader2height, &b.f_Spreader3height, &b.f_Spreader4height,
                   &b.f_Spreader5height, &b.f_Spreader6height, &b.f_Spreader1Length, &b.f_Spreader2Length,
                   &b.f_Spreader3Length, &b.f_Spreader4Length, &b.f_Spreader5Length, &b.f_Spreader6Length})
    *v = 0;
  b.f_HullType = 0;
}

}  // namespace

void t_BoatGenOD::FillWithAppProject(t_AppProject* p_AppProject, t_AppForm* p_AppForm, t_AppForm* p_AppForm2) {
  t_PriseCotesOD::FillWithAppProject(p_AppProject, p_AppForm, p_AppForm2);
  // Neither branch below sets the boat number, so one from an earlier use of the sheet would
  // remain.
  f_BoatNumber.clear();
  if (p_AppProject) {
    RemplirBoatDepuisApp(*this, *p_AppProject, p_AppForm, p_AppForm2);
  } else {
    EffacerBoatSansApp(*this);
  }
  FinirBoatApp(*this);
}

// ---- Copies, references, comparison

void t_BoatGenOD::CopierGardees(const t_PriseCotesChamps& p_source) {
  // The cast is unchecked: the source must be a boat sheet. The copy then refers to the same
  // mainsail and headsail sheets as the source, not to copies of them.
  const auto& source = static_cast<const t_BoatGenOD&>(p_source);
  f_BrevixModelFilename = source.f_BrevixModelFilename;
  f_PriseCoteGvRef = source.f_PriseCoteGvRef;
  f_PriseCoteGeRef = source.f_PriseCoteGeRef;
}

std::span<const champs_feuille::t_entree> t_BoatGenOD::Entrees() const { return kEntreesBoat; }

std::span<const champs_feuille::t_colonne> t_BoatGenOD::Colonnes() const { return kColonnesBoat; }

void t_BoatGenOD::SetPriseCoteRefs(t_PriseCotesOD* p_gv, t_PriseCotesOD* p_ge) {
  // A sheet of another type, or none, gives a null reference. The readers test for it and fall
  // back on f_P.
  f_PriseCoteGvRef = dynamic_cast<t_GvKwoOD*>(p_gv);
  f_PriseCoteGeRef = dynamic_cast<t_GeKwoOD*>(p_ge);
}

// The top distance given here also counts in the mast height of EvaluatedMastBend.
void t_BoatGenOD::SetCotesGvDuBateau(const t_cotesGvDuBateau& p_cotes) {
  f_MainMaxLuffToTopMast = p_cotes.MaxLuffToTopMast;
  f_TackToBackStay = p_cotes.TackToBackStay;
  f_CraneLength = p_cotes.CraneLength;
}

// Compares stored measurements one by one and stops at the first difference. The model file name
// and the sheet references are not entries and so do not count.
bool t_BoatGenOD::isIdentique(const t_BoatGenOD& p_PCBoat) const {
  for (const champs_feuille::t_entree& entree : kEntreesBoat) {
    if (HorsMesure(entree)) continue;
    // The variant holds a pointer to a member, so one lambda serves texts, integers and reals.
    // Reals are compared exactly, without tolerance, and a NaN differs even from itself.
    const bool egal = std::visit([&](auto champ) { return this->*champ == p_PCBoat.*champ; }, entree.champ);
    if (!egal) return false;
  }
  return true;
}

// ---- Estimates

void t_BoatGenOD::InitValuesFromIJPE() {
  // Overwrites measured values with estimates from I, P, the rig text and the spreader count.
  const float a = RatioGreement(f_greement);
  f_BASRoof = std::max(f_I / a - f_P, 0.0f);
  // A mast without spreaders is given no chain plates.
  if (f_mast_NbBdf <= 0) {
    f_ChainPlatesDistance = 0;
    f_ChainPlatesPosVsBackMast = 0;
  } else {
    f_ChainPlatesDistance = kPartChainPlatesDistance * f_P;
    f_ChainPlatesPosVsBackMast = kPartChainPlatesPos * f_P;
  }
  f_mast_TypeBdf = "Swept";
  f_bastaques = "0";
  f_guignol = "0";
  f_MastRakeDegre = 1;
  f_MastWidth = kPartLargeurMat * f_P;
  f_MastThickness = f_MastWidth * 2 / 3;
  // Has to follow the chain-plate distance, from which the lengths are derived. Forcing it
  // replaces spreader values typed before.
  EvaluateSpreaderHeightAndLength(/*p_forced=*/true);
  f_mast_CintreMaxUnloadedMast = 0;
  f_mast_CintreMaxPosUnloadedMast = 0;
  f_mast_CintreMaxLoadedMast = 0;
  f_mast_CintreMaxPosLoadedMast = 0;
  f_mast_MastStiffness.clear();
  f_mast_MastMounting.clear();
  // An empty class makes EvaluatedMastBend and EvaluatedMastBendPos give 0.
  f_mast_MastBend.clear();
  f_mast_MastStep.clear();
  f_etai_CintreMax = 0;
  f_etai_CintreMaxPos = 0;
  f_MainMaxLuffToTopMast = 0;
  f_TackToBackStay = 0;
  f_CraneLength = 0;
  f_HullLengthOverAll = 0;
  f_HullMaxBeam = 0;
  f_HullCataFrontBeamHeight = 0;
  f_HullCataSeagullStrikerHeight = 0;
  f_HullForestayToBow = kBoatForestayToBowNonMesure;
}

void t_BoatGenOD::EvaluateSpreaderHeightAndLength(bool p_forced) {
  const int32_t n = f_mast_NbBdf;
  // A count outside 0 to 6 leaves the sheet untouched. 0 passes: the first loop does nothing and
  // the last one clears the six levels.
  if (n < 0 || n > kNbNiveauxBdfMax) return;
  for (int32_t k = 1; k <= n; ++k) {
    float& hauteur = this->*kHauteursBdf[k - 1];
    float& longueur = this->*kLongueursBdf[k - 1];
    if (p_forced || hauteur < kValeurBdfMin) hauteur = f_I / float(n + 1) * float(k);
    // For two levels and chain plates 2.4 m apart, half the distance is 1.2 and the lengths are
    // 1.2 x 1.01 x 0.95 = 1.15 and 1.2 x 0.7 x 0.95 = 0.80. Unless forced, a length of 0.1 or more
    // is kept, whatever happens to the height of the same level.
    if (p_forced || longueur < kValeurBdfMin)
      longueur = f_ChainPlatesDistance / 2 * kFacteursLongueurBdf[n - 1][k - 1] * kReductionLongueurBdf;
  }
  // Levels above the count are zeroed even when not forced, so lowering the count loses their
  // values.
  for (int32_t k = n + 1; k <= kNbNiveauxBdfMax; ++k) {
    this->*kHauteursBdf[k - 1] = 0;
    this->*kLongueursBdf[k - 1] = 0;
  }
}

// ---- The boat library's list

int32_t t_ListePriseCoteBoatGenOD::Ajouter(std::unique_ptr<t_BoatGenOD> p_prise) {
  // The list takes ownership, and a null sheet is stored like another. The index returned holds
  // until the list is sorted or an earlier sheet is removed.
  f_items.push_back(std::move(p_prise));
  return Count() - 1;
}

// Null stands both for an index out of range and for an empty slot. The list keeps ownership of
// what it returns.
t_BoatGenOD* t_ListePriseCoteBoatGenOD::get_PriseCoteBoatGenOD(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  return f_items[size_t(p_indice)].get();
}

// Destroys the sheet and moves those after it down by one, so a loop that removes several should
// go from the end. An index out of range does nothing.
void t_ListePriseCoteBoatGenOD::Supprimer(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= Count()) return;
  f_items.erase(f_items.begin() + p_indice);
}

void t_ListePriseCoteBoatGenOD::Trier(int32_t /*p_inutilise*/) {
  // Sheets may be nil; they go first.
  const auto cle = [](const std::unique_ptr<t_BoatGenOD>& p) {
    // Type first, then name, without regard to case. The space keeps even a nameless sheet's key
    // from being empty, which is what puts null sheets in front.
    return p ? AnsiLowerCase(p->f_type + " " + p->f_nomBateau) : std::string();
  };
  // Sheets with equal keys may come out in any order, as std::sort is not stable. Pointers to the
  // sheets stay valid, indices do not.
  std::sort(f_items.begin(), f_items.end(),
            [&](const std::unique_ptr<t_BoatGenOD>& a, const std::unique_ptr<t_BoatGenOD>& b) {
              return cle(a) < cle(b);
            });
}

// Erasing from the front destroys the sheets in list order.
void t_ListePriseCoteBoatGenOD::vider() {
  while (!f_items.empty()) f_items.erase(f_items.begin());
}

// Ownership passes to the caller with the order kept, and the list is left empty and usable.
std::vector<std::unique_ptr<t_BoatGenOD>> t_ListePriseCoteBoatGenOD::viderSansDetruire() {
  return std::exchange(f_items, {});
}
