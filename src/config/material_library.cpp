/*
 * Turns delimited text lines into material records and back, with one column table driving both
 * directions so that reading and writing agree on the order. Loading takes its separator from the
 * first line, then parses and appends a record per line; saving joins the same columns again. List
 * entries are pointers with their own release flag, so an owning list frees its records while a
 * reference list merely drops its pointers. Filtering and lookup both work on those entries.
 */
#include "config/material_library.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "config/settings_helpers.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/list_base.h"
#include "foundation/text_case.h"
#include "platform/atomic_write.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "platform/text_encoding.h"

namespace {

using M = t_material;

// The record field of each file column.
constexpr std::array<std::string M::*, kMaterialColumnCount> kColumns = {
    &M::f_FullName,       &M::f_Company,        &M::f_material,     &M::f_category,
    &M::f_width,          &M::f_color,          &M::f_description,  &M::f_colorCode,
    &M::f_surfaceWeightGrM2, &M::f_thickness,   &M::f_SM11,         &M::f_SM21,
    &M::f_SM31,           &M::f_SM12,           &M::f_SM22,         &M::f_SM32,
    &M::f_SM13,           &M::f_SM23,           &M::f_SM33,         &M::f_YoungGpa,
    &M::f_Poisson,        &M::f_Archive,        &M::f_ShearStiffness, &M::f_StiffnessYarn1,
    &M::f_DirYarn1,       &M::f_DensityYarn1,   &M::f_StiffnessYarn2, &M::f_DirYarn2,
    &M::f_DensityYarn2,
};

const std::string kDefaultSeparator = ";";

bool isArchived(const t_material& m) { return Trim(m.f_Archive) == "1"; }

// The field as it can be written: the file has no quoting, so a separator inside it
// would shift every later column, and a line break would start a new material.
std::string writableField(const std::string& field, const std::string& sep) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size();) {
    // An empty separator would match at every position and advance i by nothing, so it is ruled
    // out first. A separator of any length becomes a single underscore: a;b with ; gives a_b.
    if (!sep.empty() && field.compare(i, sep.size(), sep) == 0) {
      out += '_';
      i += sep.size();
    } else {
      out += (field[i] == '\r' || field[i] == '\n') ? ' ' : field[i];
      ++i;
    }
  }
  return out;
}

}  // namespace

// Cuts one column off the front of the text per pass until nothing is left. With ; the line a;;b
// gives a, an empty column and b, while a; fills column 0 alone and leaves column 1 as the caller
// had it.
void ParseMaterialLine(const std::string& p_line, const std::string& p_sep, t_material& pv_material) {
  std::string rest = Trim(p_line);
  for (size_t column = 0; !rest.empty(); ++column) {
    // Searching for an empty separator would give 0 and erase nothing, so the loop would never
    // end; instead the whole line becomes the first column.
    size_t at = p_sep.empty() ? std::string::npos : rest.find(p_sep);
    std::string field;
    if (at == 0) {
      rest.erase(0, p_sep.size());
    } else if (at != std::string::npos) {
      field = rest.substr(0, at);
      rest.erase(0, at + p_sep.size());
    } else {
      field = std::move(rest);
      // A moved-from string has unspecified content; clearing it is what ends the loop.
      rest.clear();
    }
    if (column < kColumns.size()) pv_material.*kColumns[column] = std::move(field);
  }
}

t_materialList::t_materialList(bool p_onlyReferenceToMaterial)
    : f_onlyReferenceToMaterial(p_onlyReferenceToMaterial) {}

std::unique_ptr<t_materialList> t_materialList::create(bool p_onlyReferenceToMaterial) {
  return std::make_unique<t_materialList>(p_onlyReferenceToMaterial);
}

t_materialList::~t_materialList() { vider(); }

int32_t t_materialList::ajouter(const t_material& p_material) {
  if (f_onlyReferenceToMaterial) return -1;
  // The record gets its own allocation, so pointers from get_element stay valid while the vector
  // grows or shifts.
  f_items.emplace_back(new t_material(p_material), Release{true});
  return Count() - 1;
}

int32_t t_materialList::inserer(int32_t p_pos, const t_material& p_material) {
  // Tested before the position, so a reference list gives -1 even for a position that would
  // otherwise throw.
  if (f_onlyReferenceToMaterial) return -1;
  if (p_pos < 0 || p_pos > Count()) throw EListError(ListIndexErrorText(p_pos));
  f_items.emplace(f_items.begin() + p_pos, new t_material(p_material), Release{true});
  return p_pos;
}

void t_materialList::get_material(int32_t p_indice, t_material& pv_material) const {
  if (p_indice >= 0 && p_indice < Count() && f_items[size_t(p_indice)]) pv_material = *f_items[size_t(p_indice)];
}

t_material* t_materialList::get_element(int32_t p_indice) {
  return p_indice >= 0 && p_indice < Count() ? f_items[size_t(p_indice)].get() : nullptr;
}

const t_material* t_materialList::get_element(int32_t p_indice) const {
  return p_indice >= 0 && p_indice < Count() ? f_items[size_t(p_indice)].get() : nullptr;
}

// Compares addresses, so an equal copy of a record is not found.
int32_t t_materialList::IndexOf(const t_material* p_material) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (f_items[size_t(i)].get() == p_material) return i;
  return -1;
}

// Out of range on a reference list this changes nothing, because ajouter refuses there.
void t_materialList::set_material(int32_t p_indice, const t_material& Value) {
  if (p_indice >= 0 && p_indice < Count() && f_items[size_t(p_indice)]) *f_items[size_t(p_indice)] = Value;
  else ajouter(Value);
}

void t_materialList::supprimer(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= Count()) return;
  // The entry is taken out before the erase, so its record is freed on return, once the list is
  // already consistent.
  Entry gone = std::move(f_items[size_t(p_indice)]);
  f_items.erase(f_items.begin() + p_indice);
}

void t_materialList::vider() {
  while (!f_items.empty()) f_items.pop_back();
}

void t_materialList::LoadMaterialListFromFile(const std::string& p_filename, std::string& pv_sep) {
  // Set before the early return, so callers get a separator and an empty list even when nothing is
  // read.
  pv_sep = kDefaultSeparator;
  vider();
  std::error_code error;
  if (f_onlyReferenceToMaterial || !std::filesystem::is_regular_file(p_filename, error)) return;

  TStringList lines;
  LireStringListDeFichier(lines, p_filename);
  if (lines.Count() > 0) {
    std::string first = Trim(lines[0]);
    if (!first.empty()) pv_sep = SeparateurDeTexte(first, kDefaultSeparator);
  }
  f_items.reserve(size_t(lines.Count()));
  for (const std::string& line : lines.Lines()) {
    // A new record for each line is required: ParseMaterialLine leaves missing columns alone, so a
    // reused one would keep values of the previous line. A blank line still adds a blank record,
    // which keeps list index and line index equal.
    t_material material;
    ParseMaterialLine(line, pv_sep, material);
    ajouter(material);
  }
}

void t_materialList::SaveMaterialListToFile(const std::string& p_filename, const std::string& p_sep) const {
  std::string text;
  for (const Entry& entry : f_items) {
    static const t_material kBlank;
    const t_material& material = entry ? *entry : kBlank;
    for (size_t column = 0; column < kColumns.size(); ++column) {
      if (column > 0) text += p_sep;
      text += writableField(material.*kColumns[column], p_sep);
    }
    text += "\r\n";
  }
  SaveBytesAtomically(p_filename, Utf8ToCp1252(text));
}

void t_materialList::Filtrer(const t_materialList& p_matList, const std::string& p_nameFilter,
                             const std::string& p_companyFilter, const std::string& p_materialFilter,
                             const std::string& p_categoryFilter, const std::string& p_widthFilter,
                             const std::string& p_colorFilter, const std::string& p_descriptionFilter,
                             const std::string& p_surfaceWeightFilter, const std::string& p_thicknessFilter,
                             int32_t p_archiveFilter) {
  const std::pair<const std::string*, std::string M::*> masks[] = {
      {&p_nameFilter, &M::f_FullName},
      {&p_companyFilter, &M::f_Company},
      {&p_materialFilter, &M::f_material},
      {&p_categoryFilter, &M::f_category},
      {&p_widthFilter, &M::f_width},
      {&p_colorFilter, &M::f_color},
      {&p_descriptionFilter, &M::f_description},
      {&p_surfaceWeightFilter, &M::f_surfaceWeightGrM2},
      {&p_thicknessFilter, &M::f_thickness},
  };
  // The null test comes first because the archive and mask tests read the record.
  auto kept = [&](const Entry& entry) {
    if (!entry || !MatchesArchiveFilter(entry->f_Archive, p_archiveFilter)) return false;
    for (const auto& [mask, field] : masks)
      if (!MatchesMaskFilter((*entry).*field, *mask)) return false;
    return true;
  };

  // A list filtered into itself keeps its matching entries rather than losing them all.
  if (&p_matList == this) {
    std::erase_if(f_items, [&](const Entry& entry) { return !kept(entry); });
    return;
  }
  vider();
  f_items.reserve(p_matList.f_items.size());
  for (const Entry& entry : p_matList.f_items) {
    if (!kept(entry)) continue;
    // Points at the record itself, with the release flag off so that dropping the entry does not
    // delete it. If the source is a reference list too, the entry leads straight to the owner's
    // record.
    if (f_onlyReferenceToMaterial) f_items.emplace_back(entry.get(), Release{false});
    else ajouter(*entry);
  }
}

int32_t t_materialList::RetourneIndexMat(const std::string& p_fullname, const std::string& p_colorName,
                                         bool p_ignoreColor, bool p_ExcludeArchiveMat) const {
  const std::string name = Trim(p_fullname);
  const std::string color = Trim(p_colorName);
  int32_t lastArchived = -1;
  for (int32_t i = 0; i < Count(); ++i) {
    const t_material* m = f_items[size_t(i)].get();
    if (!m || !AnsiSameText(Trim(m->f_FullName), name)) continue;
    if (!p_ignoreColor && !AnsiSameText(Trim(m->f_color), color)) continue;
    if (!isArchived(*m)) return i;
    // Each archived match replaces the one before. With archived matches at 0 and 3 and none
    // active the result is 3, or -1 when archived ones are excluded; an active match at 5 would
    // win over both.
    lastArchived = i;
  }
  return p_ExcludeArchiveMat ? -1 : lastArchived;
}

void FindMaterialInLists(const std::string& p_fullname, const std::string& p_colorName, int32_t& pv_index,
                         t_material& pv_material, bool p_ignoreColor, bool p_ExcludeArchiveMat,
                         const t_materialList* p_list1, const t_materialList* p_list2,
                         const t_materialList* p_list3) {
  pv_index = -1;
  pv_material = t_material{};
  for (const t_materialList* list : {p_list1, p_list2, p_list3}) {
    if (!list) continue;
    pv_index = list->RetourneIndexMat(p_fullname, p_colorName, p_ignoreColor, p_ExcludeArchiveMat);
    // Lists are settled one at a time: unless archived ones are excluded, an archived match in an
    // earlier list hides an active one in a later list.
    if (pv_index >= 0) {
      list->get_material(pv_index, pv_material);
      return;
    }
  }
}
