/*
 * Holds tags, file sets and the owning lists of both, with the operations that reset, look up and
 * copy them. A file set owns its content stream, its tags, its rights and a list of attached file
 * sets, so copying one descends through its attachments. Tags are found by name, and SetTag either
 * updates the match or adds a new tag.
 */
#include "config/UnitTrimoraDatabase.h"

#include <cmath>
#include <utility>

#include "config/UnitDroitFichier.h"
#include "foundation/date_time.h"
#include "platform/streams.h"

T_Tag::T_Tag() { Raz(); }

void T_Tag::create(const std::string& p_NomTypeTag, const std::string& p_Valeur, int32_t p_TypeTag,
                   const std::string& p_Categorie, int32_t p_idCategorie) {
  // The reset must come first, as it would clear the values assigned below. Fields without a
  // parameter keep their reset values, so f_idTypeTag stays -1.
  Raz();
  f_NomTypeTag = p_NomTypeTag;
  f_Valeur = p_Valeur;
  f_TypeTag = p_TypeTag;
  f_idCategorie = p_idCategorie;
  f_NomCategorie = p_Categorie;
}

void T_Tag::Raz() {
  // The whole part of a TDateTime is the day and the fraction the time, so 45000.75 becomes 45000,
  // midnight of that day.
  const TDateTime today = std::floor(Now());
  f_NomTypeTag.clear();
  f_Valeur.clear();
  f_valeurMin = 0;
  f_valeurMax = 0;
  f_valeurMinOK = false;
  f_valeurMaxOK = false;
  f_valeurExact = true;
  f_dateMin = today;
  f_dateMax = today;
  f_dateMinOK = false;
  f_dateMaxOK = false;
  f_idTypeTag = -1;
  f_TypeTag = -1;
  f_SQL.clear();
  f_unite.clear();
  f_hidden = false;
  f_idCategorie = -1;
  f_NomCategorie.clear();
  f_isPersonal = false;
}

void T_Tag::CopyFrom(const T_Tag& p_source) {
  if (&p_source != this) *this = p_source;
}

void T_ListeTag::ajouter(std::unique_ptr<T_Tag> p_Tag) { t_lenientList::ajouter(std::move(p_Tag)); }

void T_ListeTag::CopyFrom(const T_ListeTag& p_source) { copierItems(p_source, &T_Tag::CopyFrom); }

// Returns the first exact, case-sensitive match and skips empty slots; -1 when there is none.
int32_t T_ListeTag::getIndice(const std::string& p_tagName) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (f_items[static_cast<size_t>(i)] && f_items[static_cast<size_t>(i)]->f_NomTypeTag == p_tagName) return i;
  return -1;
}

T_Tag* T_ListeTag::SetTag(const std::string& p_tagName, const std::string& p_valeur, int32_t p_typeTag,
                          bool p_hidden) {
  // An unknown name gives index -1, for which get_element must return null; that leads to the
  // branch that adds the tag.
  T_Tag* tag = get_element(getIndice(p_tagName));
  if (!tag) {
    auto nouveau = std::make_unique<T_Tag>();
    nouveau->f_NomTypeTag = p_tagName;
    // The pointer is taken before the move empties nouveau; it stays valid because the list then
    // owns the same object.
    tag = nouveau.get();
    ajouter(std::move(nouveau));
  }
  // On an existing tag just these three fields change; its limits, dates and category stay.
  tag->f_Valeur = p_valeur;
  tag->f_hidden = p_hidden;
  tag->f_TypeTag = p_typeTag;
  return tag;
}

t_liste_TrmFileSet::t_liste_TrmFileSet() = default;
t_liste_TrmFileSet::~t_liste_TrmFileSet() = default;

// The list takes ownership, so the caller must not delete p_fileSet afterwards.
void t_liste_TrmFileSet::ajouter(t_TrmFileSet* p_fileSet) {
  t_lenientList::ajouter(std::unique_ptr<t_TrmFileSet>(p_fileSet));
}

void t_liste_TrmFileSet::CopyFrom(const t_liste_TrmFileSet& p_source) {
  copierItems(p_source, &t_TrmFileSet::CopyFrom);
}

t_TrmFileSet::t_TrmFileSet()
    : f_MemoryStream(std::make_unique<TMemoryStream>()),
      f_listeTag(std::make_unique<T_ListeTag>()),
      f_listeFichierJoint(std::make_unique<t_liste_TrmFileSet>()),
      f_listDroitsFichier(std::make_unique<T_ListDroitsFichier>()) {}

t_TrmFileSet::~t_TrmFileSet() = default;

void t_TrmFileSet::CopyFrom(const t_TrmFileSet& p_source) {
  // Without this check, copying a set onto itself would clear the stream it is about to read.
  if (&p_source == this) return;
  f_identificateur = p_source.f_identificateur;
  f_size = p_source.f_size;
  f_Version = p_source.f_Version;
  f_filePath = p_source.f_filePath;
  f_idfichierRacine = p_source.f_idfichierRacine;
  f_tagCharge = p_source.f_tagCharge;
  f_dateFichier = p_source.f_dateFichier;
  f_Comment = p_source.f_Comment;
  // The whole content, wherever the source stands; the source's position is kept.
  const int64_t position = p_source.f_MemoryStream->Position();
  f_MemoryStream->Clear();
  p_source.f_MemoryStream->SetPosition(0);
  f_MemoryStream->CopyFrom(*p_source.f_MemoryStream, p_source.f_MemoryStream->Size());
  p_source.f_MemoryStream->SetPosition(position);
  // The copy is left at its start, so the next read begins with the first byte.
  f_MemoryStream->SetPosition(0);
  f_idFichier = p_source.f_idFichier;
  f_listeTag->CopyFrom(*p_source.f_listeTag);
  // Each attached set is copied by this same method, so attachments of attachments are copied too.
  f_listeFichierJoint->CopyFrom(*p_source.f_listeFichierJoint);
  f_onFillMemoryStream = p_source.f_onFillMemoryStream;
}
