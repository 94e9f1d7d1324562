#pragma once
// The cloth material library: a plain text file with one material per line, its 29
// fields separated by ";" or ",", and the list that holds it in memory, reads and writes
// it, filters it into another list and looks a material up by name and colour.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One material, every value kept as the text read (units are whatever the user typed).
// The file columns follow the fields in this order, except that the archive mark is the
// 22nd column (between f_Poisson and f_ShearStiffness).
struct t_material {
  std::string f_FullName;  // the material's reference
  std::string f_Company;
  std::string f_material;
  std::string f_category;
  std::string f_width;
  std::string f_color;
  std::string f_description;
  std::string f_colorCode;
  std::string f_surfaceWeightGrM2;
  std::string f_thickness;
  // The 3x3 stiffness matrix.
  std::string f_SM11, f_SM21, f_SM31, f_SM12, f_SM22, f_SM32, f_SM13, f_SM23, f_SM33;
  std::string f_YoungGpa;
  std::string f_Poisson;
  std::string f_ShearStiffness;
  std::string f_StiffnessYarn1;
  std::string f_DirYarn1;
  std::string f_DensityYarn1;
  std::string f_StiffnessYarn2;
  std::string f_DirYarn2;
  std::string f_DensityYarn2;
  std::string f_Archive;  // "1" once trimmed: archived

  bool operator==(const t_material&) const = default;
};

inline constexpr int32_t kMaterialColumnCount = 29;

// Fills the fields of the line's columns; the fields of missing columns are left alone.
// The line is trimmed, the fields are not; an empty field between two separators counts,
// a separator ending the line adds none, columns past the last are ignored.
void ParseMaterialLine(const std::string& p_line, const std::string& p_sep, t_material& pv_material);

// Either owns its records (each entry a copy it made) or only refers to records owned
// by another list, which must outlive it; the mode is fixed at creation.
class t_materialList {
public:
  explicit t_materialList(bool p_onlyReferenceToMaterial);
  static std::unique_ptr<t_materialList> create(bool p_onlyReferenceToMaterial);
  ~t_materialList();
  t_materialList(const t_materialList&) = delete;
  t_materialList& operator=(const t_materialList&) = delete;

  int32_t Count() const { return int32_t(f_items.size()); }

  // Appends a copy; its index. A reference list adds nothing and gives -1.
  int32_t ajouter(const t_material& p_material);
  // Inserts a copy before p_pos (0 to Count; other positions are the list's index error);
  // p_pos. A reference list adds nothing and gives -1.
  int32_t inserer(int32_t p_pos, const t_material& p_material);
  // Copies the record into pv_material; an index outside the list leaves it untouched.
  void get_material(int32_t p_indice, t_material& pv_material) const;
  // The record itself (for a reference list, the record referred to); nullptr for an
  // index outside the list. Windows keep these to point their rows at the records.
  t_material* get_element(int32_t p_indice);
  const t_material* get_element(int32_t p_indice) const;
  // The index of the entry holding that record; -1 when absent.
  int32_t IndexOf(const t_material* p_material) const;
  // Overwrites the record (for a reference list, the record referred to); an index
  // outside the list appends through ajouter.
  void set_material(int32_t p_indice, const t_material& Value);
  // Removes the entry, freeing the record when the list owns it; an index outside the
  // list does nothing.
  void supprimer(int32_t p_indice);
  // Removes every entry, last first.
  void vider();

  // Replaces the list by the file's materials, one per line, the first line included.
  // pv_sep gets the separator the first line shows (";" unless it holds more commas than
  // semicolons). A missing file, or a reference list, leaves the list empty with ";".
  void LoadMaterialListFromFile(const std::string& p_filename, std::string& pv_sep);
  // One line per material, in Windows-1252 with CR LF. A separator inside a field is
  // written as "_" (and a line break as a blank) so that every column stays in place.
  // The old file is replaced only once the new one is complete; a failure raises the
  // file error.
  void SaveMaterialListToFile(const std::string& p_filename, const std::string& p_sep) const;
  // Refills this list with the materials of p_matList whose fields match every non-empty
  // mask (MatchesMaskFilter) and whose archive mark passes p_archiveFilter
  // (MatchesArchiveFilter). A reference list refers to the source's records.
  void Filtrer(const t_materialList& p_matList, const std::string& p_nameFilter,
               const std::string& p_companyFilter, const std::string& p_materialFilter,
               const std::string& p_categoryFilter, const std::string& p_widthFilter,
               const std::string& p_colorFilter, const std::string& p_descriptionFilter,
               const std::string& p_surfaceWeightFilter, const std::string& p_thicknessFilter,
               int32_t p_archiveFilter);
  // The entry of that full name and (unless p_ignoreColor) colour, both trimmed and
  // letter case ignored: the first one that is not archived, else (unless
  // p_ExcludeArchiveMat) the last archived one; -1 when none.
  int32_t RetourneIndexMat(const std::string& p_fullname, const std::string& p_colorName, bool p_ignoreColor,
                           bool p_ExcludeArchiveMat) const;

  const bool f_onlyReferenceToMaterial;

private:
  // Frees the record only when the list owns it.
  struct Release {
    bool owned = true;
    void operator()(t_material* p) const noexcept {
      if (owned) delete p;
    }
  };
  using Entry = std::unique_ptr<t_material, Release>;

  std::vector<Entry> f_items;
};

// Looks the material up (RetourneIndexMat) in the first list, then the second, then the
// third; absent lists are skipped. The index within the list where it was found and a
// copy of its record; else -1 and a blank material.
void FindMaterialInLists(const std::string& p_fullname, const std::string& p_colorName, int32_t& pv_index,
                         t_material& pv_material, bool p_ignoreColor, bool p_ExcludeArchiveMat,
                         const t_materialList* p_list1, const t_materialList* p_list2 = nullptr,
                         const t_materialList* p_list3 = nullptr);
