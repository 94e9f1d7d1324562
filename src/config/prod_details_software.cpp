// The software object's production-details side: the variable catalogue, the template
// files and the thin entries over the report's registered services.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/settings_path_defaults.h"
#include "foundation/number_format.h"
#include "platform/atomic_write.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"

namespace fs = std::filesystem;

namespace {

// One set of services is shared by the whole program. As a local static it is built at the first
// call, so it exists even when a registration runs during the static initialisation of another
// source file.
t_ProdDetailsServices& prodDetailsServices() {
  static t_ProdDetailsServices services;
  return services;
}

// ---- The catalogue, as rows in the order of addition ----

// A row adds one variable (no '#' in its pattern) or a numbered family, N from n0 to n1;
// '#' stands for N, or for names[N] when the row has names. '$' stands for the station
// part of an outline curve: k "_8", but "50" for the mid station k = 4. The sub-index of
// member N is subIndex + step * (N - n0). Consecutive rows of one nonzero group are added
// member by member: every row for N, then every row for N + 1.
struct t_ligneCatalogue {
  const char* motif;
  // Both ends are included, so 0 to 19 gives twenty members. A negative n0 marks a single
  // variable, whose pattern is then used as its name unchanged.
  int16_t n0, n1;
  // Index into kCategories.
  int8_t categorie;
  int16_t sousIndice;
  // Interleaved rows use the size of one member's block as their step. In category 9 a profile
  // takes 11 numbers from 53 on: Profile0_Camber is 55, Profile1_Camber 66, and the twenty
  // profiles end at 272, just before the "_Approx" sections that start at 273.
  int16_t pas;
  // Zero keeps a row by itself. Neighbouring blocks need different numbers, as with 3 and 4 below,
  // because equal ones would be merged into a single run.
  int8_t groupe;
  // Indexed by N itself and not by N - n0, so the array must have an entry for n1. Null puts the
  // number in the name.
  const char* const* noms;
};

// The place of a name in this array is the category number used in the catalogue rows, so a name
// inserted or moved here shifts the variables to other categories. A row with 6, such as
// TotalPassLength, belongs to "Threads".
const char* const kCategories[] = {"General", "Measurements", "Seams", "Battens & slides", "Reefs", "Materials",
                                   "Threads", "Shape stripes", "Before and after broadseaming values", "Mould",
                                   "Variables", "Finishings"};
// Used by rows that run from 0 to 5, so the order also fixes the sub-indices: in
// "Outline_HeadRoach_#", which starts at 12, "Front" is 14 and "Exit" is 17.
const char* const kQuantites[] = {"Camber", "Draft", "Front", "Back", "Entry", "Exit"};
// These names bring their own underscore, since they replace the '#' of "Profile#_Camber": N = 1
// gives "Profile_Approx050_Camber" here and "Profile_050_Camber" with kFixes.
const char* const kApprox[] = {"_Approx025", "_Approx050", "_Approx075", "_Approx087"};
const char* const kFixes[] = {"_025", "_050", "_075", "_087"};

constexpr t_ligneCatalogue U(const char* m, int8_t c, int16_t s) { return {m, -1, -1, c, s, 0, 0, nullptr}; }
// Without the last arguments the members get consecutive sub-indices, are added as one run and
// carry their number in the name.
constexpr t_ligneCatalogue F(const char* m, int16_t a, int16_t b, int8_t c, int16_t s, int16_t p = 1,
                             int8_t g = 0, const char* const* noms = nullptr) {
  return {m, a, b, c, s, p, g, noms};
}

// Row order fixes the position of each variable, while its category and sub-index are written by
// hand and need not follow that order. TackAngle stands at position 55, after 13 general
// variables, two areas and two families of twenty, yet its sub-index is 42. A row inserted in the
// middle moves every later position; one added at the end moves none. A family can be continued
// further down: thread groups 0 to 59 have Id sub-indices 6 to 65, and the later row for 60 to 199
// goes on from 66.
const t_ligneCatalogue kCatalogue[] = {
    // General
    U("Filename", 0, 0), U("ShortFilename", 0, 1), U("ShortFilenameNoExt", 0, 2), U("Designer", 0, 3),
    U("SailFabric", 0, 4), U("OrderRef", 0, 5), U("Customer", 0, 6), U("EndUser", 0, 7), U("Sail", 0, 8),
    U("Boat", 0, 9), U("DateTime", 0, 10), U("Date", 0, 11), U("Time", 0, 12),
    // Areas, rules, corner angles
    U("MouldArea", 1, 0), U("ClothArea", 1, 1), F("MRuleName#", 0, 19, 1, 2), F("MRuleValue#", 0, 19, 1, 22),
    U("TackAngle", 1, 42), U("ClewAngle", 1, 43), U("HeadFwdAngle", 1, 44), U("HeadAftAngle", 1, 45),
    U("HeadAngle", 1, 46),
    // Seam totals
    U("TotalSeamsLength", 2, 0), U("TotalZoneSeamsLength", 2, 1), U("TotalPatchSeamsLength", 2, 2),
    U("TotalPatchZoneSeamsLength", 2, 3),
    // Battens and slides
    U("IntermediateSlidesNumber", 3, 0), U("BattensNumber", 3, 1), F("Batten#Length", 0, 19, 3, 2),
    F("Batten#LeechPos", 0, 19, 3, 22), F("Batten#LuffPos", 0, 19, 3, 42), F("Batten#Type", 0, 19, 3, 62),
    // Reefs
    U("ReefsNumber", 4, 0), F("Reef#Length", 0, 9, 4, 1), F("Reef#LeechPos", 0, 9, 4, 11),
    F("Reef#LuffPos", 0, 9, 4, 21),
    // Materials
    U("MaterialsNumber", 5, 1), F("Material#Id", 0, 19, 5, 2), F("Material#Ref", 0, 19, 5, 22),
    F("Material#Color", 0, 19, 5, 42), F("Material#NbPanels", 0, 19, 5, 62), F("Material#Area", 0, 19, 5, 82),
    F("Material#Company", 0, 19, 5, 102), F("Material#Type", 0, 19, 5, 122),
    F("Material#Category", 0, 19, 5, 142), F("Material#Description", 0, 19, 5, 162),
    F("Material#SurfaceWeight", 0, 19, 5, 182),
    // Thread groups 0-59 and the totals
    U("ThreadGroupNumber", 6, 0), F("ThreadGroup#Id", 0, 59, 6, 6), F("ThreadGroup#Fibre", 0, 59, 6, 206),
    F("ThreadGroup#PassesNumber", 0, 59, 6, 406), F("ThreadGroup#FibreNumberPerPass", 0, 59, 6, 606),
    F("ThreadGroup#FibreAverageDenier", 0, 59, 6, 806), F("ThreadGroup#TotalPassLength", 0, 59, 6, 1006),
    F("ThreadGroup#TotalFibreLength", 0, 59, 6, 1206), U("TotalPassLength", 6, 1), U("TotalFibreLength", 6, 2),
    U("TotalFibreWeightGr", 6, 3),
    // Shape stripes
    U("ShapeStripesNumber", 7, 0), F("ShapeStripe#Length", 0, 19, 7, 1), F("ShapeStripe#LeechPos", 0, 19, 7, 21),
    F("ShapeStripe#LuffPos", 0, 19, 7, 41),
    // Broadseaming, without BroadseamingNbSeams
    U("BroadseamingInformationNbPt", 8, 0), F("LuffBeforeBroadseamingValue#", 0, 9, 8, 1),
    F("LuffAfterBroadseamingValue#", 0, 9, 8, 11), F("LeechBeforeBroadseamingValue#", 0, 9, 8, 21),
    F("LeechAfterBroadseamingValue#", 0, 9, 8, 31), F("FootAfterBroadseamingValue#", 0, 9, 8, 41),
    F("MiterBeforeBroadseamingValue#", 0, 9, 8, 51), F("Broadseam#Max", 0, 9, 8, 62),
    F("Broadseam#MaxPos", 0, 9, 8, 72), F("Broadseam#_20p", 0, 9, 8, 82), F("Broadseam#_40p", 0, 9, 8, 92),
    F("Broadseam#_60p", 0, 9, 8, 102), F("Broadseam#_80p", 0, 9, 8, 112), F("Broadseam#_RefLength", 0, 9, 8, 122),
    U("LuffBeforeBroadseamingRefLength", 8, 132), U("LuffAfterBroadseamingRefLength", 8, 133),
    U("LeechBeforeBroadseamingRefLength", 8, 134), U("LeechAfterBroadseamingRefLength", 8, 135),
    U("FootAfterBroadseamingRefLength", 8, 136), U("MiterBeforeBroadseamingRefLength", 8, 137),
    // Outline curve values
    F("Outline_LuffRoach_#", 0, 5, 9, 0, 1, 0, kQuantites), F("Outline_LuffTwist_#", 0, 5, 9, 6, 1, 0, kQuantites),
    F("Outline_HeadRoach_#", 0, 5, 9, 12, 1, 0, kQuantites), F("Outline_HeadTwist_#", 0, 5, 9, 18, 1, 0, kQuantites),
    F("Outline_LeechRoach_#", 0, 5, 9, 26, 1, 0, kQuantites),
    F("Outline_LeechTwist_#", 0, 5, 9, 32, 1, 0, kQuantites),
    F("Outline_FootRoach_#", 0, 5, 9, 38, 1, 0, kQuantites), F("Outline_FootTwist_#", 0, 5, 9, 44, 1, 0, kQuantites),
    // Control sections
    U("ProfilesNb", 9, 52), F("Profile#_LuffHeight", 0, 19, 9, 53, 11, 1), F("Profile#_LeechHeight", 0, 19, 9, 54, 11, 1),
    F("Profile#_Camber", 0, 19, 9, 55, 11, 1), F("Profile#_Draft", 0, 19, 9, 56, 11, 1),
    F("Profile#_Front", 0, 19, 9, 57, 11, 1), F("Profile#_Back", 0, 19, 9, 58, 11, 1),
    F("Profile#_Entry", 0, 19, 9, 59, 11, 1), F("Profile#_Exit", 0, 19, 9, 60, 11, 1),
    F("Profile#_Twist", 0, 19, 9, 63, 11, 1),
    // Sail variables
    F("Variable#_name", 0, 19, 10, 0, 3, 2), F("Variable#_value", 0, 19, 10, 1, 3, 2),
    F("Variable#_unit", 0, 19, 10, 2, 3, 2),
    // Zone seams on the luff
    U("ZoneSeamsOnLuffNb", 2, 4), F("ZoneSeamsOnLuff#_position", 0, 19, 2, 5),
    // Thread groups 60-199
    F("ThreadGroup#Id", 60, 199, 6, 66), F("ThreadGroup#Fibre", 60, 199, 6, 266),
    F("ThreadGroup#PassesNumber", 60, 199, 6, 466), F("ThreadGroup#FibreNumberPerPass", 60, 199, 6, 666),
    F("ThreadGroup#FibreAverageDenier", 60, 199, 6, 866), F("ThreadGroup#TotalPassLength", 60, 199, 6, 1066),
    F("ThreadGroup#TotalFibreLength", 60, 199, 6, 1266),
    // Density tools
    U("DPIToolsNb", 6, 2006), F("DPITools#Id", 0, 19, 6, 2007), F("DPITools#DPI", 0, 19, 6, 2027),
    // Tape quantities
    F("ThreadGroup#Qty0Percent", 0, 199, 6, 1406), F("ThreadGroup#Qty100Percent", 0, 199, 6, 1606),
    // Masses, sail area, finishings
    U("TotalFibreAndResinWeightGr", 6, 4), U("SailTotalWeightGr", 6, 5), U("TotalMaterialWeightGr", 5, 0),
    F("ThreadGroup#FibreAndResinWeightGr", 0, 199, 6, 1806), U("SailArea", 1, 47), U("Hemmings_Leech", 11, 1),
    U("Hemmings_Head", 11, 2), U("Hemmings_Luff", 11, 3), U("Hemmings_Foot", 11, 4),
    U("SailEdgeDrawing_Leech", 11, 5), U("SailEdgeDrawing_Head", 11, 6), U("SailEdgeDrawing_Luff", 11, 7),
    U("SailEdgeDrawing_Foot", 11, 8),
    // Batten pockets and stiffness
    F("Batten#PocketWidth", 0, 19, 3, 82), F("Batten#EI000", 0, 19, 3, 102), F("Batten#EI025", 0, 19, 3, 122),
    F("Batten#EI050", 0, 19, 3, 142), F("Batten#EI075", 0, 19, 3, 162), F("Batten#EI100", 0, 19, 3, 182),
    // Sections near the stations, then slices at the stations
    F("Profile#_LuffHeight", 0, 3, 9, 273, 11, 3, kApprox), F("Profile#_LeechHeight", 0, 3, 9, 274, 11, 3, kApprox),
    F("Profile#_Camber", 0, 3, 9, 275, 11, 3, kApprox), F("Profile#_Draft", 0, 3, 9, 276, 11, 3, kApprox),
    F("Profile#_Front", 0, 3, 9, 277, 11, 3, kApprox), F("Profile#_Back", 0, 3, 9, 278, 11, 3, kApprox),
    F("Profile#_Entry", 0, 3, 9, 279, 11, 3, kApprox), F("Profile#_Exit", 0, 3, 9, 280, 11, 3, kApprox),
    F("Profile#_Twist", 0, 3, 9, 283, 11, 3, kApprox), F("Profile#_Camber", 0, 3, 9, 317, 7, 4, kFixes),
    F("Profile#_Draft", 0, 3, 9, 318, 7, 4, kFixes), F("Profile#_Front", 0, 3, 9, 319, 7, 4, kFixes),
    F("Profile#_Back", 0, 3, 9, 320, 7, 4, kFixes), F("Profile#_Entry", 0, 3, 9, 321, 7, 4, kFixes),
    F("Profile#_Exit", 0, 3, 9, 322, 7, 4, kFixes), F("Profile#_Twist", 0, 3, 9, 323, 7, 4, kFixes),
    // Luff sag, batten outline angles, mould centre
    U("Outline_LuffSag_Camber", 9, 345), U("Outline_LuffSag_Draft", 9, 346), U("Outline_LuffSagLat_Camber", 9, 347),
    U("Outline_LuffSagLat_Draft", 9, 348), U("Outline_LuffSagLong_Camber", 9, 349),
    U("Outline_LuffSagLong_Draft", 9, 350), F("Batten#_OutlineAngle_Start0", 0, 19, 3, 202),
    F("Batten#_OutlineAngle_Start1", 0, 19, 3, 222), F("Batten#_OutlineAngle_End0", 0, 19, 3, 242),
    F("Batten#_OutlineAngle_End1", 0, 19, 3, 262), U("MouldCenter_GlobalRef_X", 1, 48),
    U("MouldCenter_GlobalRef_Y", 1, 49), U("MouldCenter_GlobalRef_Z", 1, 50),
    // Tangent lengths
    F("Profile#_EntryTgteLength", 0, 19, 9, 61, 11, 5), F("Profile#_ExitTgteLength", 0, 19, 9, 62, 11, 5),
    F("Profile#_EntryTgteLength", 0, 3, 9, 281, 11, 6, kApprox),
    F("Profile#_ExitTgteLength", 0, 3, 9, 282, 11, 6, kApprox), U("Outline_HeadTwist_EntryTgteLength", 9, 24),
    U("Outline_HeadTwist_ExitTgteLength", 9, 25), U("Outline_FootTwist_EntryTgteLength", 9, 50),
    U("Outline_FootTwist_ExitTgteLength", 9, 51),
    // Broadseaming.
    U("BroadseamingNbSeams", 8, 61),
    // Station offsets of the outline curves, k = 1 to 7
    F("Outline_LuffRoach_ca_$", 1, 7, 9, 351), F("Outline_LuffTwist_ca_$", 1, 7, 9, 358),
    F("Outline_HeadRoach_ca_$", 1, 7, 9, 365), F("Outline_HeadTwist_ca_$", 1, 7, 9, 372),
    F("Outline_LeechRoach_ca_$", 1, 7, 9, 379), F("Outline_LeechTwist_ca_$", 1, 7, 9, 386),
    F("Outline_FootRoach_ca_$", 1, 7, 9, 393), F("Outline_FootTwist_ca_$", 1, 7, 9, 400),
};

// Builds the name of member N by copying the pattern and replacing its marks. "Batten#Length" with
// N = 7 gives "Batten7Length"; "Outline_LuffRoach_ca_$" gives "Outline_LuffRoach_ca_3_8" for N = 3
// and "Outline_LuffRoach_ca_50" for N = 4. When the row has names, N must be a valid index into
// them, as no bound is checked here.
std::string nomMembre(const t_ligneCatalogue& p_ligne, int32_t p_n) {
  std::string nom;
  for (const char* c = p_ligne.motif; *c; ++c) {
    if (*c == '#') nom += p_ligne.noms ? p_ligne.noms[p_n] : std::to_string(p_n);
    else if (*c == '$') nom += p_n == 4 ? std::string("50") : std::to_string(p_n) + "_8";
    else nom += *c;
  }
  return nom;
}

}  // namespace

const t_ProdDetailsServices& ProdDetailsServices() { return prodDetailsServices(); }
// Replaces the whole set, so to change one service a caller starts from a copy of the current set.
// A method below whose main service is left empty does nothing or returns an empty result.
void SetProdDetailsServices(const t_ProdDetailsServices& p_services) { prodDetailsServices() = p_services; }

// The list is freed through the registered service, which must therefore still be registered when
// the owning pointer lets go of the list.
void t_ProdDetailsTemplatesDeleter::operator()(t_ListeListeElemSailProductionDetails* p_liste) const {
  if (p_liste && prodDetailsServices().libererTemplates) prodDetailsServices().libererTemplates(p_liste);
}

// The kind decides which field is read; the other fields are ignored. Zero gives "0" whatever the
// number fields hold, and None gives an empty text, so a missing value can be told from a zero.
std::string t_ProdDetailValue::AsText() const {
  switch (kind) {
    case Kind::Text: return text;
    case Kind::Integer: return std::to_string(entier);
    case Kind::Real: return FormatGeneral(reel);
    case Kind::Zero: return "0";
    case Kind::None: break;
  }
  return "";
}

// ---- Catalogue ----

void t_TrimoraSoftware::BuildProdDetailVariableCatalogue() {
  // The name list doubles as the mark that the catalogue is built. A second pass would append to
  // the category and sub-index arrays again and put them out of step with a new name list.
  if (f_prodDetailVariableNames) return;
  f_prodDetailVariableCategories = std::make_unique<TStringList>();
  f_prodDetailVariableNames = std::make_unique<TStringList>();
  for (const char* categorie : kCategories) f_prodDetailVariableCategories->Add(categorie);
  const size_t nbLignes = std::size(kCatalogue);
  // The loop has no step of its own: each pass handles the rows from i up to fin, then goes on at
  // fin.
  for (size_t i = 0; i < nbLignes;) {
    size_t fin = i + 1;
    // Extends the run over the following rows of the same group. For the first profile row it
    // takes in nine rows, from LuffHeight to Twist.
    if (kCatalogue[i].groupe != 0)
      while (fin < nbLignes && kCatalogue[fin].groupe == kCatalogue[i].groupe) ++fin;
    const t_ligneCatalogue& premiere = kCatalogue[i];
    if (premiere.n0 < 0) {
      AddProdDetailVariable(premiere.motif, premiere.categorie, premiere.sousIndice);
    } else if (premiere.groupe != 0) {
      // The member number is the outer loop, so Profile0_LuffHeight to Profile0_Twist come before
      // Profile1_LuffHeight. The range is that of the first row, so the rows of a group must share
      // the same n0 and n1.
      for (int32_t n = premiere.n0; n <= premiere.n1; ++n)
        for (size_t j = i; j < fin; ++j) {
          const t_ligneCatalogue& l = kCatalogue[j];
          // For Profile2_Camber this gives 55 + 11 * 2 = 77.
          AddProdDetailVariable(nomMembre(l, n), l.categorie, l.sousIndice + l.pas * (n - l.n0));
        }
    } else {
      // A family outside a group is added whole before the next row. Counting from n0 lets a
      // continued family go on without a gap: ThreadGroup75Id gets 66 + (75 - 60) = 81, the same
      // as 6 + 75.
      for (int32_t n = premiere.n0; n <= premiere.n1; ++n)
        AddProdDetailVariable(nomMembre(premiere, n), premiere.categorie,
                              premiere.sousIndice + premiere.pas * (n - premiere.n0));
    }
    i = fin;
  }
}

// The name, category and sub-index of a variable share one position across three containers, so
// each addition must append to all three.
void t_TrimoraSoftware::AddProdDetailVariable(const std::string& p_nom, int32_t p_categorie, int32_t p_sousIndice) {
  f_prodDetailVariableNames->Add(p_nom);
  f_prodDetailVariableCategoryOf.push_back(p_categorie);
  f_prodDetailVariableSubIndexOf.push_back(p_sousIndice);
}

// Builds the catalogue on demand, as the count does. The const accessors below cannot build it, so
// one of these two calls has to come before them.
const TStringList& t_TrimoraSoftware::GetProdDetailVariableCategories() {
  BuildProdDetailVariableCatalogue();
  return *f_prodDetailVariableCategories;
}

int32_t t_TrimoraSoftware::GetProdDetailVariableCount() {
  BuildProdDetailVariableCatalogue();
  return f_prodDetailVariableNames->Count();
}

// Before the catalogue is built the array is empty, so every position gives -1, just as one out of
// range does.
int32_t t_TrimoraSoftware::GetProdDetailVariableCategory(int32_t p_position) const {
  if (p_position < 0 || size_t(p_position) >= f_prodDetailVariableCategoryOf.size()) return -1;
  return f_prodDetailVariableCategoryOf[size_t(p_position)];
}

int32_t t_TrimoraSoftware::GetProdDetailVariableSubIndex(int32_t p_position) const {
  if (p_position < 0 || size_t(p_position) >= f_prodDetailVariableSubIndexOf.size()) return -1;
  return f_prodDetailVariableSubIndexOf[size_t(p_position)];
}

// The name list is null until the catalogue is built, hence the test before its count is read. An
// empty text stands for both an unbuilt catalogue and a position out of range.
std::string t_TrimoraSoftware::GetProdDetailVariableName(int32_t p_position) const {
  if (!f_prodDetailVariableNames || p_position < 0 || p_position >= f_prodDetailVariableNames->Count()) return "";
  return f_prodDetailVariableNames->Strings(p_position);
}

// Walks the names in order of position and returns the first match. The -1 of an unbuilt catalogue
// is the same as that of an unknown name, so a caller must have built it to rely on the answer.
int32_t t_TrimoraSoftware::FindProdDetailVariable(const std::string& p_nom) const {
  if (!f_prodDetailVariableNames) return -1;
  const std::vector<std::string>& noms = f_prodDetailVariableNames->Lines();
  for (size_t i = 0; i < noms.size(); ++i)
    if (SameText(noms[i], p_nom)) return int32_t(i);
  return -1;
}

// ---- Values and evaluation, through the report's services ----

t_ProdDetailValue t_TrimoraSoftware::GetProdDetailVariableValue(int32_t p_position,
                                                                const std::string& p_fichierMateriauxProjet) {
  const t_ProdDetailsServices& services = prodDetailsServices();
  // With no service registered the value is a default one. The position is handed on unchecked, so
  // the range is left to the service.
  if (!services.valeurVariable) return {};
  return services.valeurVariable(*this, p_position, p_fichierMateriauxProjet);
}

void t_TrimoraSoftware::EvaluateProductionDetails(t_ListeElemSailProductionDetails* p_items, const TStringList& p_noms,
                                                  const t_liste_reels& p_valeurs, const TStringList& p_textes,
                                                  const t_listeTypeMesure& p_types, const t_listeUniteMesure*,
                                                  const t_liste_Boolean*, const std::string& p_fichierMateriauxProjet,
                                                  TStringList& pv_erreurs) {
  const t_ProdDetailsServices& services = prodDetailsServices();
  // Leaving here keeps pv_erreurs as the caller passed it, so an unchanged error list does not
  // prove that an evaluation took place.
  if (!p_items || !services.evaluer) return;
  services.evaluer(*this, *p_items, p_noms, p_valeurs, p_textes, p_types, p_fichierMateriauxProjet, pv_erreurs);
}

// ---- Template files ----

std::string t_TrimoraSoftware::GetProdDetailsTemplatesFile() const {
  return Config().Paths.ProductionDetailsTemplatesFile;
}

std::string t_TrimoraSoftware::GetGroupProdDetailsTemplateFile() const {
  std::error_code ignore;
  std::string modeles = GetProdDetailsTemplatesFile();
  // The group file lies beside the templates file when that file exists, and otherwise beside the
  // materials file. For "/data/models/a.kvt" the result is
  // "/data/models/GroupProdDetailsTemplate.kvt".
  std::string dossier = fs::is_regular_file(modeles, ignore) ? fs::path(modeles).parent_path().string()
                                                             : fs::path(GetMaterialsFile()).parent_path().string();
  dossier = Trim(dossier);
  // A bare file name has no parent folder and ends here as well. The folder is tested but the
  // group file is not, so the returned path may name a file that does not exist yet.
  if (dossier.empty() || !fs::is_directory(dossier, ignore)) return "";
  return WithTrailingDelimiter(dossier) + "GroupProdDetailsTemplate.kvt";
}

void t_TrimoraSoftware::SaveProdDetailsTemplates(const std::string& p_fichier, int32_t p_groupe) {
  const t_ProdDetailsServices& services = prodDetailsServices();
  std::string fichier = Trim(p_fichier);
  if (!f_prodDetailsTemplates || !services.ecrireTemplates || fichier.empty()) return;
  // An empty list is not written, which leaves a file already on disk with its content. When this
  // test is not registered, an empty list is written like any other.
  if (services.templatesVides && services.templatesVides(*f_prodDetailsTemplates)) return;
  fs::path chemin(fichier);
  std::error_code ignore;
  // A failure to create the folders is ignored here, because the write at the end then has no
  // folder to write to.
  if (chemin.has_parent_path()) fs::create_directories(chemin.parent_path(), ignore);
  if (fs::is_regular_file(chemin, ignore)) {
    // The former content goes to one backup beside the file, "a.kvt" to "a.kvtbak", replacing the
    // previous backup. A target that already has that extension is skipped, as it would be copied
    // onto itself. A failed copy does not stop the save.
    std::string copie = fs::path(chemin).replace_extension(".kvtbak").string();
    if (!SameText(copie, fichier)) fs::copy_file(chemin, copie, fs::copy_options::overwrite_existing, ignore);
  }
  // The content is complete in memory before the file is replaced. A negative group stands for the
  // user's own group; 0 is a group like any other.
  std::string octets = services.ecrireTemplates(*f_prodDetailsTemplates, p_groupe >= 0 ? p_groupe : f_userGroup);
  // A failed save leaves the former file whole.
  SaveBytesAtomically(fichier, octets);
}

bool t_TrimoraSoftware::LoadProdDetailsTemplates(const std::string& p_fichier, bool p_secondaire,
                                                 std::string* pv_erreur) {
  const t_ProdDetailsServices& services = prodDetailsServices();
  std::string fichier = Trim(p_fichier);
  std::error_code ignore;
  // This return and the one for a missing list or service leave pv_erreur untouched, so false with
  // no message means that nothing was read.
  if (fichier.empty() || !fs::is_regular_file(fichier, ignore)) return false;
  // The list is filled in place and must exist beforehand; it is not created here.
  t_ListeListeElemSailProductionDetails* cible =
      p_secondaire ? f_groupProdDetailsTemplates.get() : f_prodDetailsTemplates.get();
  if (!cible || !services.lireTemplates) return false;
  std::ifstream flux(fichier, std::ios::binary);
  // A file that exists but cannot be opened raises instead of returning false. The target has not
  // been touched at this point, so it keeps its former templates.
  if (!flux) throw EFOpenError("Cannot open file \"" + fichier + "\".");
  // The file is read whole and in binary, so line ends reach the reader unchanged. The extra
  // parentheses keep the statement from being parsed as a function declaration.
  std::string octets((std::istreambuf_iterator<char>(flux)), std::istreambuf_iterator<char>());
  std::string erreur;
  try {
    // The reader can report trouble by a returned text or by an exception; both end up in erreur,
    // so one test below covers them.
    erreur = services.lireTemplates(*cible, octets);
  } catch (const std::exception& e) {
    // The reader empties the target before it raises: no half-read list is kept.
    erreur = e.what();
  }
  if (!erreur.empty()) {
    if (pv_erreur) *pv_erreur = erreur;
    return false;
  }
  // Loading the main list records its file name as the caller gave it, spaces included. The group
  // list leaves the recorded name alone, and so does a failed load.
  if (!p_secondaire) f_prodDetailsTemplatesFile = p_fichier;
  return true;
}
