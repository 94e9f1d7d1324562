#pragma once
// The records of the project database: search tags and file sets (a file's content in
// memory with its identity, tags, rights and attached file sets).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/lenient_list.h"

class TMemoryStream;
class T_ListDroitsFichier;

inline constexpr const char* kTagFileType = "File type";
inline constexpr const char* kTagProjectName = "Project name";
inline constexpr int32_t kTagTypeText = 0;

class T_Tag {
public:
  T_Tag();
  // Raz, then the name, value, type number, category id and category name.
  void create(const std::string& p_NomTypeTag, const std::string& p_Valeur, int32_t p_TypeTag,
              const std::string& p_Categorie, int32_t p_idCategorie);
  // Every field to its initial value; both dates become today (no time).
  void Raz();
  void CopyFrom(const T_Tag& p_source);

  std::string f_NomTypeTag;
  std::string f_Valeur;
  double f_valeurMin = 0;
  double f_valeurMax = 0;
  bool f_valeurMinOK = false;
  bool f_valeurMaxOK = false;
  bool f_valeurExact = true;
  TDateTime f_dateMin = 0;
  TDateTime f_dateMax = 0;
  bool f_dateMinOK = false;
  bool f_dateMaxOK = false;
  int32_t f_idTypeTag = -1;
  int32_t f_TypeTag = -1;
  // Query text only; it is never executed as it stands.
  std::string f_SQL;
  std::string f_unite;
  bool f_hidden = false;
  int32_t f_idCategorie = -1;
  std::string f_NomCategorie;
  bool f_isPersonal = false;
};

class T_ListeTag : public t_lenientList<T_Tag> {
public:
  void ajouter(std::unique_ptr<T_Tag> p_Tag);
  // nullptr out of range.
  const T_Tag* get_element(int32_t p_indice) const { return get(p_indice); }
  T_Tag* get_element(int32_t p_indice) { return get(p_indice); }
  using t_lenientList::supprimer;
  void CopyFrom(const T_ListeTag& p_source);
  // The first tag of that name, case-sensitive; -1 when none.
  int32_t getIndice(const std::string& p_tagName) const;
  // The tag of that name, appended when missing; its value, hidden flag and type are set.
  T_Tag* SetTag(const std::string& p_tagName, const std::string& p_valeur, int32_t p_typeTag, bool p_hidden);
};

class t_TrmFileSet;
using t_OnFillMemoryStream = std::function<void(void* p_sender)>;

class t_liste_TrmFileSet : public t_lenientList<t_TrmFileSet> {
public:
  t_liste_TrmFileSet();
  ~t_liste_TrmFileSet();
  void ajouter(t_TrmFileSet* p_fileSet);
  // nullptr out of range.
  const t_TrmFileSet* get_element(int32_t p_indice) const { return get(p_indice); }
  t_TrmFileSet* get_element(int32_t p_indice) { return get(p_indice); }
  using t_lenientList::supprimer;
  // Empties the list, then appends a deep copy of each source file set.
  void CopyFrom(const t_liste_TrmFileSet& p_source);
};

class t_TrmFileSet {
public:
  t_TrmFileSet();
  ~t_TrmFileSet();
  t_TrmFileSet(const t_TrmFileSet&) = delete;
  t_TrmFileSet& operator=(const t_TrmFileSet&) = delete;

  // Deep copy of everything but the rights.
  void CopyFrom(const t_TrmFileSet& p_source);
  void SetOnFillMemoryStream(t_OnFillMemoryStream p_event) { f_onFillMemoryStream = std::move(p_event); }

  std::string f_identificateur;
  int32_t f_idfichierRacine = -1;
  std::string f_filePath;
  std::unique_ptr<TMemoryStream> f_MemoryStream;
  int32_t f_idFichier = -1;
  int32_t f_Version = -1;
  std::unique_ptr<T_ListeTag> f_listeTag;
  bool f_tagCharge = false;
  std::string f_dateFichier;
  std::string f_Comment;
  std::string f_size;
  std::unique_ptr<t_liste_TrmFileSet> f_listeFichierJoint;
  std::unique_ptr<T_ListDroitsFichier> f_listDroitsFichier;
  t_OnFillMemoryStream f_onFillMemoryStream;
};
