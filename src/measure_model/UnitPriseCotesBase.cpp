/*
 * Supplies the shared half of a measurement sheet: default values, specification values,
 * spreadsheet variables and the length-prefixed XML block, with virtual calls for what each kind
 * adds. Reading converts the block from CP1252 to UTF-8, parses it and hands the root to the
 * kind's LoadFromNodeXML; saving takes the reverse path. Specification values and their visibility
 * flags are parallel lists indexed by parameter, so code that grows one must grow the other.
 * Sheets are created by class name through a mutex-guarded table, and a name without a usable
 * factory yields an opaque sheet carrying raw bytes.
 */
#include "measure_model/UnitPriseCotesBase.h"

#include <pugixml.hpp>

#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include "foundation/UnitConversionUnite.h"
#include "foundation/Unit_Logger.h"
#include "foundation/number_format.h"
#include "foundation/stream_primitives.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/date_text.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/text_basics.h"
#include "platform/text_encoding.h"

namespace {

constexpr const char* kLogSenderPriseCotes = "MeasurementSheets";

struct t_tableClassesPriseCotes {
  std::mutex verrou;
  std::map<std::string, t_fabriquePriseCotes> fabriques;
};

// A function-local static is built on first use, so a class that registers itself during static
// initialisation finds the table ready whatever the initialisation order.
t_tableClassesPriseCotes& tableClassesPriseCotes() {
  static t_tableClassesPriseCotes table;
  return table;
}

// ---- Short dates read in the order the date service writes them

struct t_ordreDateCourte {
  int annee = 0, mois = 1, jour = 2;  // position of each number in the text
};

// The service's order, learnt from a date whose three numbers differ.
t_ordreDateCourte ordreDateCourte() {
  // "33" is found in a two-digit as well as a four-digit year, and none of the three numbers
  // occurs inside another.
  const std::string sonde = DateCourteTexte(2033, 11, 22);
  const auto at = [&](const char* p_nombre) {
    // A number that is not found sorts last; two missing ones tie, and the equality test below
    // then falls back to year, month, day.
    const size_t p = sonde.find(p_nombre);
    return p == std::string::npos ? sonde.size() : p;
  };
  size_t pa = at("33"), pm = at("11"), pj = at("22");
  t_ordreDateCourte ordre;
  // Each rank counts how many of the other numbers stand before this one: "22/11/2033" gives
  // positions 8, 3 and 0 for year, month and day, hence ranks 2, 1 and 0.
  ordre.annee = int(pa > pm) + int(pa > pj);
  ordre.mois = int(pm > pa) + int(pm > pj);
  ordre.jour = int(pj > pa) + int(pj > pm);
  if (ordre.annee == ordre.mois || ordre.annee == ordre.jour || ordre.mois == ordre.jour) return {};
  return ordre;
}

// Three runs of digits split by single separators, nothing else but blanks around.
bool TryStrToDateCourte(const std::string& p_texte, TDateTime& pv_date) {
  const std::string texte = Trim(p_texte);
  int nombres[3] = {0, 0, 0};
  int chiffres[3] = {0, 0, 0};
  int n = 0;
  for (size_t i = 0; i < texte.size(); ++i) {
    const char c = texte[i];
    if (c >= '0' && c <= '9') {
      // Four digits at most keep each number at 9999 or below, so the accumulation cannot
      // overflow.
      if (n >= 3 || chiffres[n] >= 4) return false;
      nombres[n] = nombres[n] * 10 + (c - '0');
      ++chiffres[n];
    } else {
      // Any non-digit byte counts as a separator, but one that comes first, follows another
      // separator or would open a fourth run is refused.
      if (n >= 2 || chiffres[n] == 0) return false;
      ++n;
    }
  }
  if (n != 2 || chiffres[2] == 0) return false;
  const t_ordreDateCourte ordre = ordreDateCourte();
  int annee = nombres[ordre.annee];
  // The digit count decides, not the value: "49" becomes 2049 and "50" becomes 1950, while "0049"
  // stays year 49.
  if (chiffres[ordre.annee] <= 2) annee += annee < 50 ? 2000 : 1900;
  return TryEncodeDate(annee, nombres[ordre.mois], nombres[ordre.jour], pv_date);
}

}  // namespace

// ---- Plain routines

t_sailEdgesMeasurements SailEdgesMeasurementsDefaut() {
  t_sailEdgesMeasurements m;
  m.initialized = false;
  m.mode = 1;
  m.luffGeo = true;
  m.headGeo = false;
  m.footMode = 0;
  m.leechMode = 0;
  m.luffLength = 10.0f;
  m.leechLength = 10.3f;
  m.footLength = 4.0f;
  m.clewThroatLength = 10.3f;
  m.headLength = 0.05f;
  m.headAngle = 0;
  m.headTwist = 18.0f;
  m.leechRoachCamberDefined = false;
  m.leechRoachCamber = 0;
  m.leechRoachCamberPosition = 0;
  m.SymetricalSail = false;
  m.WidthAdjustementMode = 0;
  m.WidthTarget = 0;
  m.Mesures_iLt = false;
  return m;
}

// A pugixml node is a light handle, so attributes added to the returned copy land in the document
// itself.
pugi::xml_node AjouterInfoXML(pugi::xml_node& p_Node, const std::string& p_cle) {
  pugi::xml_node info = p_Node.append_child("info");
  info.append_attribute("name") = p_cle.c_str();
  return info;
}

std::string EntierXML(int32_t p_valeur) { return std::to_string(p_valeur); }

// Widening exposes the single's binary value: 0.1f is written as 0.100000001490116, enough digits
// to read back the same single.
std::string ReelXML(float p_valeur) { return FormatGeneral(double(p_valeur)); }

std::string ValeurInfoPriseCotes(float p_valeur) {
  return ReelToStrChiffres(3, false, 4, p_valeur, 0, 0, /*p_echelleLongue=*/false, /*p_supprimerZeros=*/false);
}

// ---- The abstract sheet

TDateTime t_PriseCotesOD::StrToDateDefaut(const std::string& p_texte) const {
  TDateTime date = 0;
  if (TryStrToDateCourte(p_texte, date)) return date;
  // The fallback goes through the service's own text first; the direct encoding covers a short
  // format that the digit parser cannot read, such as one with month names.
  if (TryStrToDateCourte(DateCourteTexte(1999, 12, 31), date)) return date;
  return EncodeDate(1999, 12, 31);
}

void t_PriseCotesOD::InitWithListeSailSpec(t_ListeSailSpec* p_ListeSailSpec, bool /*p_newPC*/) {
  // A null list or an unknown sail type leaves the sheet unbound. The pointer is borrowed, so the
  // sheet must be bound again once the list has freed its specifications.
  f_SailSpec = p_ListeSailSpec ? p_ListeSailSpec->FindSailSpec(f_typeVoile) : nullptr;
}

// f_typeVoile is left alone because the constructor fixes it. The specification is copied as a
// pointer, so both sheets then refer to the same one.
void t_PriseCotesOD::TransfererFrom(const t_PriseCotesOD& p_source) {
  if (&p_source == this) return;
  f_IsCotesAgent = p_source.f_IsCotesAgent;
  f_idBateau = p_source.f_idBateau;
  f_idVoile = p_source.f_idVoile;
  f_SailSpec = p_source.f_SailSpec;
  f_SailSpecValues = p_source.f_SailSpecValues;
  f_SailSpecParamsVisible.transfererFrom(p_source.f_SailSpecParamsVisible);
  f_identificateur = p_source.f_identificateur;
  f_GeneralVar_UserName = p_source.f_GeneralVar_UserName;
  f_GeneralVar_UserEmail = p_source.f_GeneralVar_UserEmail;
  f_UseTriangleVoileForCalculation = p_source.f_UseTriangleVoileForCalculation;
  f_TriangleVoile = p_source.f_TriangleVoile;
}

void t_PriseCotesOD::AddErrorMessage(std::string& p_errors, const std::string& p_errorMsg) {
  if (!p_errors.empty()) p_errors += "; ";
  p_errors += p_errorMsg;
}

// An unbound sheet passes, and so does a hidden parameter. LoadSailSpecValue marks what it reads
// as hidden, so loaded entries are not checked until their visibility flags are set.
bool t_PriseCotesOD::SailSpecValuesValid(std::string& p_errors) const {
  if (!f_SailSpec) return true;
  bool valide = true;
  const t_ListeSailSpecParam& params = f_SailSpec->f_ListeParams;
  for (int32_t i = 0; i < params.Count(); ++i) {
    const t_SailSpecParam* param = params.Get(i);
    if (!param || !param->f_Mandatory) continue;
    // The input window fills both lists for every parameter; a shorter list counts as
    // an empty, hidden value.
    const std::string valeur = i < f_SailSpecValues.Count() ? f_SailSpecValues[i] : std::string();
    const bool visible = i < f_SailSpecParamsVisible.Count() && f_SailSpecParamsVisible.GET_valeur(i);
    if (Trim(valeur).empty() && visible) {
      AddErrorMessage(p_errors, param->f_Caption.empty() ? param->f_Name : param->f_Caption);
      valide = false;
    }
  }
  return valide;
}

// "SailSpecValue_12_Mast_height" stores its data at index 12. Only the first underscore after the
// index splits the name, so a label may contain more of them, and the label itself is not used.
void t_PriseCotesOD::LoadSailSpecValue(const std::string& p_nomAttribut, const std::string& p_valeurAttribut) {
  const std::string_view prefixe = kPrefixeSailSpecValue;
  if (p_nomAttribut.compare(0, prefixe.size(), prefixe) != 0) return;
  const std::string reste = p_nomAttribut.substr(prefixe.size());
  const size_t p = reste.find('_');
  if (p == std::string::npos || p == 0) return;
  const int64_t indice = StrToInt64(reste.substr(0, p));  // EConvertError when not an integer
  // The index stays in 64 bits until this test, so a huge one cannot wrap into a valid 32-bit
  // index.
  if (indice < 0 || indice > kIndiceSailSpecValueMax) {
    LogToAttachedAppenders(WARN_LEVEL, kLogSenderPriseCotes,
                           "Measurement sheet entry \"" + p_nomAttribut + "\" ignored: index out of range.");
    return;
  }
  // Index 12 on empty lists pads both to 13 entries. The loop counts the values alone, so it
  // relies on the two lists having equal lengths beforehand.
  while (indice >= f_SailSpecValues.Count()) {
    f_SailSpecValues.Add(std::string());
    f_SailSpecParamsVisible.ajouter(false);
  }
  f_SailSpecValues.SetStrings(int32_t(indice), p_valeurAttribut);
  f_SailSpecParamsVisible.SET_valeur(int32_t(indice), false);
}

void t_PriseCotesOD::SaveSailSpecValuesToNodeXML(pugi::xml_node& p_Node) const {
  const t_ListeSailSpecParam* params = f_SailSpec ? &f_SailSpec->f_ListeParams : nullptr;
  for (int32_t i = 0; i < f_SailSpecValues.Count(); ++i) {
    std::string libelle;
    // Without a matching parameter the label stays empty; "SailSpecValue_3_" still reads back,
    // since the underscore after the index is there.
    if (params && i < params->Count() && params->Get(i)) libelle = params->Get(i)->f_Caption;
    AjouterInfoXML(p_Node, kPrefixeSailSpecValue + std::to_string(i) + "_" + libelle)
        .append_attribute("data") = f_SailSpecValues[i].c_str();
  }
}

t_ExcelVar t_PriseCotesOD::GetExcelVarsGeneralValue(int32_t p_indexVar) const {
  // The number of cases must match GetExcelVarsGeneralNb, or GetExcelVarsValue would send a new
  // index to the kind's own variables.
  switch (p_indexVar) {
    case 0: {
      const t_dateTimeParts maintenant = DecodeDateTime(Now());
      return DateCourteTexte(maintenant.year, maintenant.month, maintenant.day);
    }
    case 1:
      return HeureToStr(false, Now());
    case 2:
      return f_GeneralVar_UserName;
    case 3:
      return f_GeneralVar_UserEmail;
    default:
      return std::string();
  }
}

int32_t t_PriseCotesOD::GetExcelVarsPriseCotesNb() const {
  // Counting the names the kind lists keeps the count in step with them, at the price of building
  // the list on each call.
  TStringList noms;
  FillListeExcelVarsPriseCotes(noms);
  return noms.Count();
}

// With 6 variables of the kind's own, index 3 is general, 4 to 9 become its 0 to 5, and 10 is
// specification value 0. A negative index reaches the general default and gives the empty text.
t_ExcelVar t_PriseCotesOD::GetExcelVarsValue(int32_t p_indexVar) const {
  const int32_t nbGeneral = GetExcelVarsGeneralNb();
  if (p_indexVar < nbGeneral) return GetExcelVarsGeneralValue(p_indexVar);
  const int32_t nbPropres = GetExcelVarsPriseCotesNb();
  if (p_indexVar < nbGeneral + nbPropres) return GetExcelVarsPriseCotesValue(p_indexVar - nbGeneral);
  const int32_t j = p_indexVar - nbGeneral - nbPropres;
  if (j < f_SailSpecValues.Count()) return f_SailSpecValues[j];
  return std::string();
}

void t_PriseCotesOD::LoadFromStream(TStream& p_stream) {
  const int64_t taille = ReadInt64FromStream(p_stream);
  // An empty block leaves the sheet's fields as they were.
  if (taille == 0) return;
  // This check must precede the allocation, because a negative count cast to size_t would ask for
  // an enormous string.
  CheckStreamCount(p_stream, taille, 1);  // a negative count included
  std::string octets(size_t(taille), '\0');
  p_stream.ReadBuffer(octets.data(), taille);
  const std::string texte = Cp1252ToUtf8(octets);
  pugi::xml_document document;
  // The encoding is forced because the text is UTF-8 by now, although its declaration still says
  // windows-1252.
  const pugi::xml_parse_result resultat =
      document.load_buffer(texte.data(), texte.size(), pugi::parse_default | pugi::parse_declaration,
                           pugi::encoding_utf8);
  const pugi::xml_node racine = document.document_element();
  if (!resultat || !racine) throw EReadError(SReadError);
  try {
    // The document lives only until this method returns, so the kind must copy what it needs.
    // Number errors become EReadError, giving callers one exception for a damaged block.
    LoadFromNodeXML(racine);
  } catch (const EConvertError&) {
    throw EReadError(SReadError);
  }
}

void t_PriseCotesOD::SaveToStream(TStream& p_stream) const {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "windows-1252";
  pugi::xml_node racine = document.append_child(kRacineXMLPriseCotes);
  SaveToNodeXML(racine);
  std::ostringstream sortie;
  document.save(sortie, "  ", pugi::format_indent, pugi::encoding_utf8);
  TStringList lignes;
  // Passing through the string list gives the lines their CR LF ends, which the byte count must
  // include.
  lignes.SetText(sortie.str());
  const std::string octets = Utf8ToCp1252(lignes.Text());
  // The count is taken after conversion: an "é" is two bytes in UTF-8 but one in CP1252.
  WriteInt64ToStream(p_stream, int64_t(octets.size()));
  if (!octets.empty()) p_stream.WriteBuffer(octets.data(), int64_t(octets.size()));
}

// ---- The opaque sheet

void t_PriseCotesODOpaque::LoadFromStream(TStream& p_stream) {
  // Clearing first means that an empty block leaves no bytes from an earlier read.
  f_octets.clear();
  const int64_t taille = ReadInt64FromStream(p_stream);
  if (taille <= 0) return;
  CheckStreamCount(p_stream, taille, 1);
  f_octets.resize(size_t(taille));
  p_stream.ReadBuffer(f_octets.data(), taille);
}

void t_PriseCotesODOpaque::SaveToStream(TStream& p_stream) const {
  WriteInt64ToStream(p_stream, int64_t(f_octets.size()));
  if (!f_octets.empty()) p_stream.WriteBuffer(f_octets.data(), int64_t(f_octets.size()));
}

void t_PriseCotesODOpaque::SaveToNodeXML(pugi::xml_node& p_Node) const {
  while (p_Node.first_child()) p_Node.remove_child(p_Node.first_child());
}

std::unique_ptr<t_PriseCotesOD> t_PriseCotesODOpaque::GetCopie() const {
  // The implicit copy constructor takes the class name and bytes along with the base fields.
  return std::unique_ptr<t_PriseCotesOD>(new t_PriseCotesODOpaque(*this));
}

// ---- The sheet list

int32_t t_ListePriseCotesOD::Ajouter(std::unique_ptr<t_PriseCotesOD> p_prise) {
  f_items.push_back(std::move(p_prise));
  return Count() - 1;
}

// The list keeps ownership. A null result means either an index outside the list or a nil entry.
t_PriseCotesOD* t_ListePriseCotesOD::get_PriseCotesOD(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  return f_items[size_t(p_indice)].get();
}

void t_ListePriseCotesOD::Supprimer(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= Count()) return;
  // Later sheets move down one place, so indices held elsewhere past this one no longer match.
  f_items.erase(f_items.begin() + p_indice);
}

// std::vector::clear does not promise a destruction order; erasing the front each time fixes it.
void t_ListePriseCotesOD::vider() {
  while (!f_items.empty()) f_items.erase(f_items.begin());
}

// ---- The class table

void EnregistrerClassePriseCotes(const std::string& p_nomClasse, t_fabriquePriseCotes p_fabrique) {
  auto& table = tableClassesPriseCotes();
  std::lock_guard<std::mutex> garde(table.verrou);
  table.fabriques[p_nomClasse] = std::move(p_fabrique);
}

std::unique_ptr<t_PriseCotesOD> CreerPriseCotesDeClasse(const std::string& p_nomClasse) {
  t_fabriquePriseCotes fabrique;
  {
    auto& table = tableClassesPriseCotes();
    std::lock_guard<std::mutex> garde(table.verrou);
    const auto it = table.fabriques.find(p_nomClasse);
    // The factory is copied under the lock and called after its release, so a factory that itself
    // uses the table does not deadlock on the non-recursive mutex.
    if (it != table.fabriques.end()) fabrique = it->second;
  }
  if (fabrique) {
    // A factory that returns null is treated like an unregistered name and falls through to the
    // opaque sheet.
    if (auto prise = fabrique()) return prise;
  }
  LogToAttachedAppenders(WARN_LEVEL, kLogSenderPriseCotes,
                         "Measurement sheet of unknown class \"" + p_nomClasse + "\" kept as it was read.");
  return std::make_unique<t_PriseCotesODOpaque>(p_nomClasse);
}
