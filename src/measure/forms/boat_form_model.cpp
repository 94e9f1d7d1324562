/*
 * Converts a boat sheet to and from the texts of the boat form's controls. One table,
 * champsBateau, ties each control name to a sheet member and a kind of conversion; lireChamp
 * parses by that kind, texteChamp formats by it, and the two public conversions loop over the
 * table. Its order counts when reading, since the rake is computed from members filled earlier.
 * The remaining functions supply captions, hint keys and sample values, and build the boat's
 * library line and search address from the form's texts.
 */
#include "measure/forms/boat_form_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

#include "foundation/UnitConversionUnite.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/forms/boat_library_file.h"
#include "measure/forms/geometry_units.h"
#include "platform/text_basics.h"

namespace {

// The kind settles both how a text is parsed and what happens when it cannot be. A new kind needs
// a case in lireChamp and one in texteChamp.
enum class t_genreChampBateau {
  texte,         // a text field as typed
  texteNonVide,  // a text written to its control only when not empty
  caseACocher,   // "1" checked, "0" not
  longueur,      // a length, kept when unreadable
  marqueur,      // a length storing its marker when unreadable, empty below the threshold
  positionCintre,
  nbBarres,
  typeCoque,
  rake,
};

// One row of the table. The text and check-box kinds use the member texte; the length, marker and
// bend position kinds use reel. The spreader count, hull type and rake kinds name their sheet
// members directly in the two switches, so the pointers are not consulted for them. marqueur and
// seuilVide count only for the marker kind.
struct t_champBateau {
  const char* controle;
  t_genreChampBateau genre;
  // A pointer to member, not to data, so the one static table serves whichever sheet is passed in.
  std::string t_BoatGenOD::*texte = nullptr;
  float t_BoatGenOD::*reel = nullptr;
  // Handed to the length conversion in both directions, so that a text written from the member is
  // read back on the same scale.
  bool petite = false;
  float marqueur = 0;
  float seuilVide = 0;
};

using Bt = t_BoatGenOD;

// The kind defaults to plain text; the check boxes and the order state pass their own.
t_champBateau txt(const char* c, std::string Bt::*m, t_genreChampBateau g = t_genreChampBateau::texte) { return {c, g, m}; }
t_champBateau lng(const char* c, float Bt::*m, bool petite = false) {
  return {c, t_genreChampBateau::longueur, nullptr, m, petite};
}
// The threshold has to lie above the marker: texteChamp blanks what is strictly below it, so a
// marker at or over its threshold would appear in the form as a real length.
t_champBateau mrq(const char* c, float Bt::*m, float marqueur, float seuil, bool petite = false) {
  return {c, t_genreChampBateau::marqueur, nullptr, m, petite, marqueur, seuil};
}
t_champBateau spe(const char* c, t_genreChampBateau g, float Bt::*m = nullptr) { return {c, g, nullptr, m}; }

// Shown empty only what rounds to the marker: -999999.5 is still a value.
constexpr float kSeuilNonMesure = -999999.5f;
// This field has its own marker and so its own threshold: -99 is still shown, -99.5 is not.
constexpr float kSeuilForestayToBow = -99.0f;
// For fields whose marker is 0. A stored 0 shows as empty, and so does a negative value, while
// 0.0001 and above is shown.
constexpr float kSeuilNul = 0.0001f;
// A reference height of the rake below this is no height.
constexpr float kHauteurRakeMin = 0.001f;

// Every mapped control, in the order the controls are copied into a sheet.
const std::vector<t_champBateau>& champsBateau() {
  // LabeledEditP has to stay ahead of LabeledEditMastRake. The rake is entered as a distance and
  // stored as an angle over a reference height that may be f_P; with the rows swapped, the angle
  // would be computed from the sheet's former P instead of the one just typed.
  static const std::vector<t_champBateau> champs = {
      txt("LabeledEditBoatName", &Bt::f_nomBateau),
      txt("LabeledEditBoatType", &Bt::f_type),
      txt("ComboBoxRigType", &Bt::f_greement),
      txt("ComboBoxJauge", &Bt::f_jauge),
      txt("LabeledEditBoatNumber", &Bt::f_BoatNumber),
      txt("MemoComment", &Bt::f_COMMENT),
      lng("EditMastMaxBendUnloadedMast", &Bt::f_mast_CintreMaxUnloadedMast, true),
      lng("EditMastMaxBendLoadedMast", &Bt::f_mast_CintreMaxLoadedMast, true),
      spe("EditMastMaxBendPositionUnloadedMast", t_genreChampBateau::positionCintre, &Bt::f_mast_CintreMaxPosUnloadedMast),
      spe("EditMastMaxBendPositionLoadedMast", t_genreChampBateau::positionCintre, &Bt::f_mast_CintreMaxPosLoadedMast),
      txt("ComboBoxMastStiffness", &Bt::f_mast_MastStiffness),
      txt("ComboBoxMastMounting", &Bt::f_mast_MastMounting),
      txt("ComboBoxMastBend", &Bt::f_mast_MastBend),
      txt("ComboBoxMastStep", &Bt::f_mast_MastStep),
      spe("ComboBoxSpreaderNb2", t_genreChampBateau::nbBarres),
      txt("ComboBoxSpreaderType", &Bt::f_mast_TypeBdf),
      txt("CheckBoxRunner", &Bt::f_bastaques, t_genreChampBateau::caseACocher),
      txt("CheckBoxJumperStay", &Bt::f_guignol, t_genreChampBateau::caseACocher),
      lng("LabeledEditForstayMaxCamber", &Bt::f_etai_CintreMax),
      lng("LabeledEditForstayMaxCamberPos", &Bt::f_etai_CintreMaxPos),
      txt("MemoForestayDescription", &Bt::f_etai_Description),
      lng("LabeledEditP", &Bt::f_P),
      lng("LabeledEditE", &Bt::f_E),
      lng("LabeledEditI", &Bt::f_I),
      lng("LabeledEditJ", &Bt::f_J),
      lng("LabeledEditLP", &Bt::f_LP),
      lng("LabeledEditI1", &Bt::f_I1),
      lng("LabeledEditJ1", &Bt::f_J1),
      lng("LabeledEditLP1", &Bt::f_LP1),
      lng("LabeledEditI2", &Bt::f_I2),
      lng("LabeledEditJ2", &Bt::f_J2),
      lng("LabeledEditLevel1Height", &Bt::f_Spreader1height),
      lng("LabeledEditLevel2Height", &Bt::f_Spreader2height),
      lng("LabeledEditLevel3Height", &Bt::f_Spreader3height),
      lng("LabeledEditLevel4Height", &Bt::f_Spreader4height),
      lng("LabeledEditLevel5Height", &Bt::f_Spreader5height),
      lng("LabeledEditLevel6Height", &Bt::f_Spreader6height),
      lng("LabeledEditLevel1Length", &Bt::f_Spreader1Length),
      lng("LabeledEditLevel2Length", &Bt::f_Spreader2Length),
      lng("LabeledEditLevel3Length", &Bt::f_Spreader3Length),
      lng("LabeledEditLevel4Length", &Bt::f_Spreader4Length),
      lng("LabeledEditLevel5Length", &Bt::f_Spreader5Length),
      lng("LabeledEditLevel6Length", &Bt::f_Spreader6Length),
      lng("LabeledEditWaterlineToDeckAtMastPos", &Bt::f_WaterlineToDeckAtMastPos),
      lng("LabeledEditWaterlineToDeckAtForestayPos", &Bt::f_WaterlineToDeckAtForestayPos),
      lng("LabeledEditWaterlineToDeckAtInnerstayPos", &Bt::f_WaterlineToDeckAtInnerstayPos),
      lng("LabeledEditWaterlineToDeckAtBowspritPos", &Bt::f_WaterlineToDeckAtBowspritPos),
      lng("LabeledEditWaterlineToDeckAtStern", &Bt::f_WaterlineToDeckAtStern),
      lng("LabeledEditRoofHeight", &Bt::f_RoofToDeckAtMastPos),
      mrq("LabeledEditRoofFrontPos", &Bt::f_RoofFrontToMastFront, kBoatNonMesure, kSeuilNonMesure),
      mrq("LabeledEditRoofBackPos", &Bt::f_RoofBackToMastBack, kBoatNonMesure, kSeuilNonMesure),
      mrq("LabeledEditRoofMaxWidth", &Bt::f_RoofMaxWidth, kBoatNonMesure, kSeuilNonMesure),
      spe("ComboBoxHullType", t_genreChampBateau::typeCoque),
      mrq("LabeledEditHullLOA", &Bt::f_HullLengthOverAll, 0, kSeuilNul),
      mrq("LabeledEditHullMaxBeam", &Bt::f_HullMaxBeam, 0, kSeuilNul),
      lng("LabeledEditHullCataFrontCrossBeamHeight", &Bt::f_HullCataFrontBeamHeight),
      lng("LabeledEditHullCataSeagullStrikerHeight", &Bt::f_HullCataSeagullStrikerHeight),
      mrq("LabeledEditHullForestayToBow", &Bt::f_HullForestayToBow, kBoatForestayToBowNonMesure, kSeuilForestayToBow),
      lng("LabeledEditBASRoof", &Bt::f_BASRoof),
      spe("LabeledEditMastRake", t_genreChampBateau::rake, &Bt::f_MastRakeDegre),
      lng("LabeledEditMastWidth", &Bt::f_MastWidth, true),
      mrq("LabeledEditMastThickness", &Bt::f_MastThickness, 0, kSeuilNul, true),
      lng("LabeledEditChainPlatesDistance", &Bt::f_ChainPlatesDistance),
      lng("LabeledEditChainPlatesPosition", &Bt::f_ChainPlatesPosVsBackMast),
      mrq("LabeledEditChainPlatesDistanceD1", &Bt::f_ChainPlatesDistanceD1, kBoatNonMesure, kSeuilNonMesure),
      mrq("LabeledEditChainPlatesPositionD1", &Bt::f_ChainPlatesPosVsBackMastD1, kBoatNonMesure, kSeuilNonMesure),
      lng("LabeledEditMaxLuffToTopMast", &Bt::f_MainMaxLuffToTopMast),
      lng("LabeledEditTackToBackstay", &Bt::f_TackToBackStay),
      lng("LabeledEditCraneLength", &Bt::f_CraneLength),
      mrq("LabeledEditMesPtPosOnMast", &Bt::f_BSContactMesPtPosOnMast, kBoatNonMesure, kSeuilNonMesure),
      txt("LabeledEditCustomerName", &Bt::f_customerName),
      txt("EditCustomerAddress1", &Bt::f_customerAddress1),
      txt("EditCustomerAddress2", &Bt::f_customerAddress2),
      txt("EditCustomerAddress3", &Bt::f_customerAddress3),
      txt("LabeledEditCustomerCity", &Bt::f_customerCity),
      txt("LabeledEditCustomerZipCode", &Bt::f_customerZipCode),
      txt("LabeledEditCustomerState", &Bt::f_customerState),
      txt("LabeledEditCustomerCountry", &Bt::f_customerCountry),
      txt("LabeledEditCutomerEmail", &Bt::f_customerEmail),
      txt("LabeledEditCustomerPhone", &Bt::f_customerPhone),
      txt("LabeledEditAgentName", &Bt::f_AgentName),
      txt("LabeledEditOrderRef", &Bt::f_OrderRef),
      txt("ComboBoxOrderState", &Bt::f_OrderState, t_genreChampBateau::texteNonVide),
      txt("MemoOrderComment", &Bt::f_OrderComment),
  };
  return champs;
}

std::string positionCintreTexte(float p_fraction) {
  // Stored as a fraction and shown as a percentage: 0.5 is formatted as 50, the reverse of the
  // division by 100 in lireChamp.
  return ReelToStrChiffres(1, /*p_garderDecimales=*/true, 4, double(p_fraction) * 100, -1, -1, false, false);
}

// Converts one control's text into its member of f. The sheet must already hold the rows that come
// earlier in the table, because the rake case reads them back.
void lireChamp(const t_champBateau& c, const std::string& p_texte, t_BoatGenOD& f, const t_unitesGeometrie& u) {
  switch (c.genre) {
    case t_genreChampBateau::texte:
    case t_genreChampBateau::texteNonVide:
      f.*c.texte = p_texte;
      break;
    case t_genreChampBateau::caseACocher:
      // Whatever is not "1" after trimming is stored as "0", an empty text included, so the member
      // ends up with one of two values.
      f.*c.texte = Trim(p_texte) == "1" ? "1" : "0";
      break;
    case t_genreChampBateau::longueur:
      // The result can be ignored: on unreadable text the member simply keeps its value, whereas
      // the marker case below has to act on the failure.
      TexteVersLongueur(p_texte, u, f.*c.reel, c.petite);
      break;
    case t_genreChampBateau::marqueur:
      // The marker overwrites the former value, so unreadable text makes the length unmeasured
      // instead of bringing the old one back.
      if (!TexteVersLongueur(p_texte, u, f.*c.reel, c.petite)) f.*c.reel = c.marqueur;
      break;
    case t_genreChampBateau::positionCintre:
      // The fallback is the present fraction as a percentage, so unreadable text gives the same
      // fraction again: 0.5 goes in as 50 and is divided back to 0.5. A typed 45 is stored as
      // 0.45.
      f.*c.reel = StrToReel(p_texte, /*p_point=*/true, f.*c.reel * 100) / 100;
      break;
    case t_genreChampBateau::nbBarres:
      f.f_mast_NbBdf = NbBarresDeTexte(p_texte);
      break;
    case t_genreChampBateau::typeCoque:
      // The text is a list position, not an item name. "1" is stored as 0, "0" and unreadable text
      // as -1, and the max keeps a negative entry such as "-5" at -1.
      f.f_HullType = std::max(StrToIntDefaut(p_texte, 0) - 1, -1);
      break;
    case t_genreChampBateau::rake: {
      // Starting from 0 means unreadable text sets the angle to 0; unlike a plain length, the rake
      // does not keep its former value.
      float distance = 0;
      TexteVersLongueur(p_texte, u, distance, /*p_petite=*/true);
      f.f_MastRakeDegre = AngleRakeDepuisDistance(distance, HauteurReferenceRake(f));
      break;
    }
  }
}

// An empty optional string: the control is not written.
std::optional<std::string> texteChamp(const t_champBateau& c, const t_BoatGenOD& f, const t_unitesGeometrie& u) {
  // Each case undoes the case of the same kind in lireChamp. The two switches have to change
  // together, or a sheet shown and read back would come out altered.
  switch (c.genre) {
    case t_genreChampBateau::texte:
      return f.*c.texte;
    case t_genreChampBateau::texteNonVide:
      // Skipping the write leaves the control's present text in place, where an empty string would
      // blank it.
      if ((f.*c.texte).empty()) return std::nullopt;
      return f.*c.texte;
    case t_genreChampBateau::caseACocher:
      // Normalised on the way out too: a sheet holding "" or any text other than "1" gives an
      // unchecked box.
      return std::string(Trim(f.*c.texte) == "1" ? "1" : "0");
    case t_genreChampBateau::longueur:
      return LongueurVersTexte(f.*c.reel, u, c.petite);
    case t_genreChampBateau::marqueur:
      // The comparison is strict, so a value equal to the threshold is shown. For the maximum
      // beam, with threshold 0.0001, a stored 0 gives an empty control and 3.2 gives a length.
      if (f.*c.reel < c.seuilVide) return std::string();
      return LongueurVersTexte(f.*c.reel, u, c.petite);
    case t_genreChampBateau::positionCintre:
      return positionCintreTexte(f.*c.reel);
    case t_genreChampBateau::nbBarres:
      return std::to_string(f.f_mast_NbBdf);
    case t_genreChampBateau::typeCoque:
      // Back to the list position: -1 becomes "0", the blank item, and 3 becomes "4".
      return std::to_string(f.f_HullType + 1);
    case t_genreChampBateau::rake:
      // The angle is turned back into a distance over the reference height of the moment. The same
      // stored angle therefore shows another distance once the mainsail sheet or P has changed.
      return LongueurVersTexte(DistanceRakeDepuisAngle(f.f_MastRakeDegre, HauteurReferenceRake(f)), u,
                               /*p_petite=*/true);
  }
  // Each enumerator returns above; this covers a value outside the enumeration.
  return std::nullopt;
}

// Replaces each line break by one space. In a CR LF pair the CR is dropped and the LF becomes the
// space; a lone CR or LF becomes one as well. Two CR LF pairs in a row thus leave two spaces, as
// blank lines are not merged.
std::string sansSautsDeLigne(std::string p_texte) {
  std::string sortie;
  for (size_t i = 0; i < p_texte.size(); ++i) {
    if (p_texte[i] == '\r' && i + 1 < p_texte.size() && p_texte[i + 1] == '\n') continue;
    sortie += (p_texte[i] == '\n' || p_texte[i] == '\r') ? ' ' : p_texte[i];
  }
  return sortie;
}

}  // namespace

// An absent control reads as an empty text. Where the difference matters, Contient has to be asked
// first, as BoatTextesVersFeuille does.
std::string t_boatFormTexts::Texte(const std::string& p_nom) const {
  const auto it = textes.find(p_nom);
  return it == textes.end() ? std::string() : it->second;
}

// The rig type is stored in the sheet as its text, not as a position, so renaming an item here
// leaves sheets already saved with the former wording.
const std::vector<std::string> kItemsRigType = {"Masthead rig",       "Fractional rig 9/10", "Fractional rig 7/8",
                                                "Fractional rig 3/4", "Fractional rig 2/3",  "Wing mast"};
const std::vector<std::string> kItemsJauge = {"No Rules", "IRC", "IMS", "HN", "SRS", "Monotype"};
const std::vector<std::string> kItemsMastStiffness = {"Soft", "Average", "Stiff"};
const std::vector<std::string> kItemsMastMounting = {"", "Deck-stepped", "Keel-stepped"};
const std::vector<std::string> kItemsMastStep = {"Deck-stepped", "Keel-stepped"};
const std::vector<std::string> kItemsMastBend = {"Measured", "Straight", "Medium", "Bent"};
// Text and position agree in this list, so the count parsed by NbBarresDeTexte is also the item's
// index. The highest count matches the six level heights and lengths of the sheet.
const std::vector<std::string> kItemsSpreaderNb = {"0", "1", "2", "3", "4", "5", "6"};
const std::vector<std::string> kItemsSpreaderType = {"Straight", "Swept", "Swept Boomerang", "Tripod"};
// The position is what the sheet records, less one: Modern, at index 1, is stored as 0. Inserting
// or reordering items would change the meaning of sheets already saved; new items belong at the
// end.
const std::vector<std::string> kItemsHullType = {"", "Modern", "Classic", "Racing", "Cruising catamaran"};
const std::vector<std::string> kItemsOrderState = {"draft",   "new order", "in design", "cutting",
                                                   "cancelled", "closed",  "archived"};

// Each caption stops at its opening bracket, ready for a unit and the closing bracket to be added.
// The flag has to agree with the petite setting used for the same control in champsBateau and the
// rake conversion; otherwise the caption would announce another unit than the one its text is in.
// A few rows name labels that champsBateau does not map.
const std::vector<t_legendeBateau>& LegendesUnitesBateau() {
  static const std::vector<t_legendeBateau> legendes = {
      {"LabeledEditP", "P (", false},
      {"LabeledEditE", "E (", false},
      {"LabeledEditI", "I (", false},
      {"LabeledEditJ", "J (", false},
      {"LabeledEditLP", "LP (", false},
      {"LabeledEditI1", "I1 (", false},
      {"LabeledEditJ1", "J1 (", false},
      {"LabeledEditLP1", "LP1 (", false},
      {"LabeledEditI2", "I2 (", false},
      {"LabeledEditJ2", "J2 (", false},
      {"LabelBendValue", "Bend value (", true},
      {"LabeledEditMastRake", "Mast rake (", true},
      {"LabeledEditMastWidth", "Mast section (", true},
      {"LabeledEditMastThickness", "Mast section (", true},
      {"LabeledEditBASRoof", "Mainsail tack ref. to roof (", false},
      {"LabeledEditChainPlatesDistance", "Chain-plates distance (", false},
      {"LabeledEditChainPlatesPosition", "Chain-plates position * (", false},
      {"LabeledEditChainPlatesDistanceD1", "D1 chain-plates distance (", false},
      {"LabeledEditChainPlatesPositionD1", "D1 chain-plates position * (", false},
      {"LabelLevelHeight", "Height (", false},
      {"LabelLevelLength", "Length (", false},
      {"LabeledEditMaxLuffToTopMast", "Max luff to top mast (", false},
      {"LabeledEditTackToBackstay", "Tack to backstay (", false},
      {"LabeledEditCraneLength", "Crane length (", false},
      {"LabeledEditMesPtPosOnMast", "Backstay-leech contact measurement point position on mast (", false},
      {"LabeledEditWaterlineToDeckAtMastPos", "...to sheerline at mast position (", false},
      {"LabeledEditWaterlineToDeckAtForestayPos", "...to forestay-deck attachment (", false},
      {"LabeledEditWaterlineToDeckAtInnerstayPos", "...to innerstay-deck attachment (", false},
      {"LabeledEditWaterlineToDeckAtBowspritPos", "...to bowsprit extremity (", false},
      {"LabeledEditWaterlineToDeckAtStern", "...to sheerline at stern (", false},
      {"LabeledEditHullCataFrontCrossBeamHeight", "Front X-beam level from waterline (", false},
      {"LabeledEditRoofHeight", "...to sheerline at mast position (", false},
      {"LabeledEditRoofFrontPos",
       "Measure the distance from the front side of the mast to the front side of the roof (", false},
      {"LabeledEditRoofBackPos", "Measure the distance from the back side of the mast to the back side of the roof (",
       false},
      {"LabeledEditRoofMaxWidth", "Maximum roof width (", false},
      {"LabeledEditHullMaxBeam", "Max beam (", false},
      {"LabeledEditHullLOA", "Length over all (", false},
      {"LabeledEditHullCataSeagullStrikerHeight", "Seagull striker height (", false},
      {"LabeledEditHullForestayToBow", "Forestay-deck att. to bow (", false},
  };
  return legendes;
}

// The key cannot be derived from the control name: LabeledEditBASRoof goes with
// #Boat_MainTackRefToRoof. Some mapped controls, such as LabeledEditBoatName, have no row, so a
// search here may find nothing.
const std::vector<std::pair<const char*, const char*>>& ClesHintsBateau() {
  static const std::vector<std::pair<const char*, const char*>> cles = {
      {"LabeledEditP", "#Boat_P"},
      {"LabeledEditE", "#Boat_E"},
      {"LabeledEditI", "#Boat_I"},
      {"LabeledEditJ", "#Boat_J"},
      {"LabeledEditLP", "#Boat_LP"},
      {"LabeledEditI1", "#Boat_I1"},
      {"LabeledEditJ1", "#Boat_J1"},
      {"LabeledEditI2", "#Boat_I2"},
      {"LabeledEditJ2", "#Boat_J2"},
      {"MemoComment", "#Boat_Comment"},
      {"ComboBoxMastStiffness", "#Boat_MastStiffness"},
      {"ComboBoxMastMounting", "#Boat_MastMounting"},
      {"ComboBoxMastBend", "#Boat_MastBend"},
      {"EditMastMaxBendUnloadedMast", "#Boat_MastMaxBendUnloadedMast"},
      {"EditMastMaxBendLoadedMast", "#Boat_MastMaxBendLoadedMast"},
      {"EditMastMaxBendPositionUnloadedMast", "#Boat_MastMaxBendPositionUnloadedMast"},
      {"EditMastMaxBendPositionLoadedMast", "#Boat_MastMaxBendPositionLoadedMast"},
      {"LabeledEditMastRake", "#Boat_MastRake"},
      {"LabeledEditMastWidth", "#Boat_MastWidth"},
      {"LabeledEditMastThickness", "#Boat_MastThickness"},
      {"LabeledEditBASRoof", "#Boat_MainTackRefToRoof"},
      {"LabeledEditChainPlatesDistance", "#Boat_ChainPlatesDistance"},
      {"LabeledEditChainPlatesPosition", "#Boat_ChainPlatesPosition"},
      {"LabeledEditChainPlatesDistanceD1", "#Boat_ChainPlatesDistanceD1"},
      {"LabeledEditChainPlatesPositionD1", "#Boat_ChainPlatesPositionD1"},
      {"CheckBoxJumperStay", "#Boat_JumperStay"},
      {"CheckBoxRunner", "#Boat_Runner"},
      {"ComboBoxSpreaderNb2", "#Boat_SpreaderNb"},
      {"ComboBoxSpreaderType", "#Boat_SpreaderType"},
      {"LabeledEditMaxLuffToTopMast", "#Boat_MaxLuffToTopMast"},
      {"LabeledEditTackToBackstay", "#Boat_TackToBackstay"},
      {"LabeledEditCraneLength", "#Boat_CraneLength"},
      {"LabeledEditMesPtPosOnMast", "#Boat_MesPtPosOnMast"},
      {"LabeledEditWaterlineToDeckAtMastPos", "#Boat_WaterlineToDeckAtMastPos"},
      {"LabeledEditWaterlineToDeckAtForestayPos", "#Boat_WaterlineToDeckAtForestayPos"},
      {"LabeledEditWaterlineToDeckAtInnerstayPos", "#Boat_WaterlineToDeckAtInnerstayPos"},
      {"LabeledEditWaterlineToDeckAtBowspritPos", "#Boat_WaterlineToDeckAtBowspritPos"},
      {"LabeledEditWaterlineToDeckAtStern", "#Boat_WaterlineToDeckAtStern"},
      {"LabeledEditHullCataFrontCrossBeamHeight", "#Boat_HullCataFrontCrossBeamHeight"},
      {"LabeledEditRoofHeight", "#Boat_RoofHeight"},
      {"LabeledEditRoofFrontPos", "#Boat_RoofFrontPos"},
      {"LabeledEditRoofBackPos", "#Boat_RoofBackPos"},
      {"LabeledEditRoofMaxWidth", "#Boat_RoofMaxWidth"},
      {"ComboBoxHullType", "#Boat_HullType"},
      {"LabeledEditHullMaxBeam", "#Boat_HullMaxBeam"},
      {"LabeledEditHullLOA", "#Boat_HullLOA"},
      {"LabeledEditHullCataSeagullStrikerHeight", "#Boat_HullCataSeagullStrikerHeight"},
      {"LabeledEditHullForestayToBow", "#Boat_HullForestayToBow"},
  };
  return cles;
}

// Builds the twelve level edit names once, the six heights first and then the six lengths, from
// LabeledEditLevel1Height to LabeledEditLevel6Length. They must be spelled as in champsBateau,
// since BoatFeuilleVersTextes uses them to filter that table.
const std::vector<std::string>& EditsNiveauxBarres() {
  static const std::vector<std::string> edits = [] {
    std::vector<std::string> v;
    for (const char* genre : {"Height", "Length"})
      for (int k = 1; k <= 6; ++k) v.push_back("LabeledEditLevel" + std::to_string(k) + genre);
    return v;
  }();
  return edits;
}

// Controls absent from p_textes leave their members untouched, so a partial set of texts updates a
// sheet without erasing the rest. The measurement flag and the delivery date are set in either
// case.
void BoatTextesVersFeuille(const t_boatFormTexts& p_textes, t_BoatGenOD& pv_feuille, const t_unitesGeometrie& p_u) {
  pv_feuille.f_ISBOATMEASUREMENT = 1;
  for (const t_champBateau& c : champsBateau())
    if (p_textes.Contient(c.controle)) lireChamp(c, p_textes.Texte(c.controle), pv_feuille, p_u);
  pv_feuille.f_RequiredDeliveryDate = p_textes.dateLivraison;
}

void BoatFeuilleVersTextes(const t_BoatGenOD& p_feuille, t_boatFormTexts& pv_textes, const t_unitesGeometrie& p_u,
                           bool p_onlySpreaderData) {
  const std::vector<std::string>& niveaux = EditsNiveauxBarres();
  for (const t_champBateau& c : champsBateau()) {
    // The list holds std::string, so the search compares characters and not the addresses of the
    // two literals.
    if (p_onlySpreaderData && std::find(niveaux.begin(), niveaux.end(), c.controle) == niveaux.end()) continue;
    // Only an empty optional skips the write; an empty string is written and clears the control,
    // which is how an unmeasured length is displayed.
    if (const std::optional<std::string> texte = texteChamp(c, p_feuille, p_u)) pv_textes.SetTexte(c.controle, *texte);
  }
  // The date is not a row of the table, so the spreader-only mode has to leave it out separately.
  if (!p_onlySpreaderData) pv_textes.dateLivraison = p_feuille.f_RequiredDeliveryDate;
}

// Gives the height that links the rake's distance and angle: f_B_MAXLUFF of the mainsail sheet
// when one is referenced and the value exceeds 0.001, otherwise f_P. Reading and writing both go
// through here; with different heights a rake would not survive a round trip.
float HauteurReferenceRake(const t_BoatGenOD& p_feuille) {
  const t_GvKwoOD* gv = p_feuille.PriseCoteGvRef();
  if (gv && gv->f_B_MAXLUFF > kHauteurRakeMin) return gv->f_B_MAXLUFF;
  return p_feuille.f_P;
}

// Takes distance over height directly as an angle in radians, without an arctangent, which is
// close for small rakes: 0.25 over 10 is 0.025 radian, about 1.43 degrees. Both arguments must be
// in the same unit.
float AngleRakeDepuisDistance(float p_distance, float p_hauteur) {
  // Avoids dividing by a zero or meaningless height; the rake is then 0 whatever the distance.
  if (p_hauteur <= kHauteurRakeMin) return 0;
  return float(double(p_distance) / p_hauteur / std::numbers::pi * 180);
}

// The inverse of AngleRakeDepuisDistance apart from rounding: about 1.43 degrees over 10 gives
// back 0.25. Putting a true tangent in just one of the two would shift the rake at each display
// and reading. A height of 0 needs no guard here, as it only multiplies.
float DistanceRakeDepuisAngle(float p_angleDeg, float p_hauteur) {
  return float(double(p_angleDeg) / 180 * std::numbers::pi * p_hauteur);
}

// Unreadable text gives -1, which stays distinct from a typed 0; texteChamp would display it as
// "-1".
int32_t NbBarresDeTexte(const std::string& p_texte) { return StrToIntDefaut(p_texte, -1); }

// Classifies the text by sign alone, so no unit is needed: "-0.3" gives 1, "0.3" and "0" give 0,
// and unreadable text gives -1.
int32_t SigneBAS(const std::string& p_texte) {
  int32_t code = 0;
  const float v = StrToReelCode(p_texte, code, /*p_point=*/true, 0);
  // Tested before the value, because the fallback of 0 would otherwise pass for a valid entry that
  // is not negative.
  if (code != 0) return -1;
  return v < 0 ? 1 : 0;
}

// Texts as a user would type them, to be parsed like other entries; they carry no unit. The rake
// and mast width belong to the fields converted with petite, hence 250.0 and 150.0 beside a P of
// 10.3. The hull type is a list position, so "1" means Modern, while the spreader type is given by
// its wording.
const std::vector<std::pair<const char*, const char*>>& ValeursExempleBateau() {
  static const std::vector<std::pair<const char*, const char*>> valeurs = {
      {"LabeledEditI", "10.2"},
      {"LabeledEditJ", "3.0"},
      {"LabeledEditLP", "4.0"},
      {"LabeledEditP", "10.3"},
      {"LabeledEditE", "3.2"},
      {"LabeledEditI1", "8.5"},
      {"LabeledEditJ1", "2.2"},
      {"LabeledEditLP1", "2.0"},
      {"LabeledEditI2", "11.0"},
      {"LabeledEditJ2", "4.0"},
      {"LabeledEditBASRoof", "1.0"},
      {"LabeledEditMastRake", "250.0"},
      {"LabeledEditMastWidth", "150.0"},
      {"LabeledEditMastThickness", ""},
      {"LabeledEditChainPlatesDistance", "2.20"},
      {"LabeledEditChainPlatesPosition", "0.20"},
      {"LabeledEditMaxLuffToTopMast", "0.2"},
      {"LabeledEditCraneLength", "0.4"},
      {"LabeledEditTackToBackstay", "4.2"},
      {"ComboBoxSpreaderNb2", "2"},
      {"ComboBoxSpreaderType", "Swept"},
      {"LabeledEditLevel1Height", "3.45"},
      {"LabeledEditLevel1Length", "1.0"},
      {"LabeledEditLevel2Height", "6.9"},
      {"LabeledEditLevel2Length", "0.75"},
      {"LabeledEditLevel3Height", "0.0"},
      {"LabeledEditLevel3Length", "0.0"},
      {"LabeledEditLevel4Height", "0.0"},
      {"LabeledEditLevel4Length", "0.0"},
      {"LabeledEditLevel5Height", "0.0"},
      {"LabeledEditLevel5Length", "0.0"},
      {"LabeledEditLevel6Height", "0.0"},
      {"LabeledEditLevel6Length", "0.0"},
      {"LabeledEditWaterlineToDeckAtMastPos", "1.0"},
      {"LabeledEditWaterlineToDeckAtForestayPos", "1.2"},
      {"LabeledEditWaterlineToDeckAtInnerstayPos", "1.2"},
      {"LabeledEditWaterlineToDeckAtBowspritPos", "1.2"},
      {"LabeledEditWaterlineToDeckAtStern", "0.9"},
      {"LabeledEditRoofHeight", "0.3"},
      {"LabeledEditHullCataFrontCrossBeamHeight", "0.0"},
      {"LabeledEditHullCataSeagullStrikerHeight", "0.0"},
      {"LabeledEditHullForestayToBow", "0.15"},
      {"ComboBoxHullType", "1"},
  };
  return valeurs;
}

std::string LigneBibliothequeBateau(const t_boatFormTexts& p_textes, const t_unitesGeometrie& p_u,
                                    const std::string& p_sep) {
  // A scratch sheet, used just to hand the values to EcrireLigneBateau, so the project's own boat
  // sheet is not touched.
  t_BoatGenOD bateau;
  bateau.f_type = p_textes.Texte("LabeledEditBoatType");
  bateau.f_nomBateau = p_textes.Texte("LabeledEditBoatName");
  bateau.f_greement = p_textes.Texte("ComboBoxRigType");
  bateau.f_jauge = p_textes.Texte("ComboBoxJauge");
  // The comment may span several lines in its control, but the library keeps a boat on one line;
  // an embedded line break would split the record.
  bateau.f_COMMENT = sansSautsDeLigne(p_textes.Texte("MemoComment"));
  // This pairing is separate from champsBateau, so renaming one of these controls has to be done
  // in both places.
  const std::pair<const char*, float Bt::*> dimensions[] = {
      {"LabeledEditI", &Bt::f_I},   {"LabeledEditJ", &Bt::f_J},   {"LabeledEditP", &Bt::f_P},
      {"LabeledEditE", &Bt::f_E},   {"LabeledEditLP", &Bt::f_LP}, {"LabeledEditI1", &Bt::f_I1},
      {"LabeledEditJ1", &Bt::f_J1}, {"LabeledEditI2", &Bt::f_I2}, {"LabeledEditJ2", &Bt::f_J2}};
  // An absent control reads as empty text, and 0 is passed as the fallback because the scratch
  // sheet has no earlier value worth keeping.
  for (const auto& [controle, champ] : dimensions) bateau.*champ = LireLongueur(p_textes.Texte(controle), p_u, 0);
  return EcrireLigneBateau(bateau, p_sep);
}

// Encodes byte by byte for a query string. Letters, digits and the listed marks pass through; a
// space becomes "+", which is why a real plus sign must be escaped, as %2B. A character of several
// bytes gives one escape per byte: in UTF-8, é becomes %C3%A9.
std::string EncoderRequeteRecherche(const std::string& p_texte) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string sortie;
  // Unsigned, so that a byte above 127 shifts to an index from 8 to 15 in kHex; as a signed char
  // it could give a negative index.
  for (unsigned char c : p_texte) {
    const bool garde = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       std::string_view("!'()*-._~").find(char(c)) != std::string_view::npos;
    if (garde) sortie += char(c);
    else if (c == ' ') sortie += '+';
    else {
      sortie += '%';
      // High four bits first, then the low four: "&" is 38, so 2 and 6 give %26.
      sortie += kHex[c >> 4];
      sortie += kHex[c & 15];
    }
  }
  return sortie;
}

// p_page must come without a query of its own, as "?q=" is appended unconditionally. The fixed
// word and the type are encoded together, so the space between them becomes "+": a type of "Sloop
// 30" ends the address with "+Sloop+30", and an empty type leaves a trailing "+".
std::string UrlRechercheBateau(const std::string& p_page, const std::string& p_boatType) {
  return p_page + "?q=" + EncoderRequeteRecherche("SailBoatData " + p_boatType);
}
