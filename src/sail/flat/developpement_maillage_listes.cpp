/*
 * Implements the copying, reading and writing of the record lists that describe a mesh and its
 * panels. Most setters go through two small templates, one assigning a record by value and one
 * handing over a whole inner list, so the choice between replacing and appending is made in one
 * place. Mesh rows are stricter: writing at a negative index raises the index error before the
 * shared template is reached. Reads differ too, as a row answers a default record outside its
 * range while the matrix raises an error for the same column.
 */
#include "sail/flat/developpement_maillage_listes.h"

#include "geometry/ke_polygones_2d.h"

namespace {

// Overwrites the record at the index; a negative index or one past the last appends.
template <typename T>
void remplacerOuAjouter(std::vector<std::unique_ptr<T>>& p_items, int32_t p_indice, const T& p_valeur) {
  // The append ignores the value of the index and fills no gap: index 9 on a list of 3 stores the
  // record at 3. Callers that must refuse a negative index have to test it first.
  if (p_indice < 0 || p_indice >= int32_t(p_items.size()))
    p_items.push_back(std::make_unique<T>(p_valeur));
  else
    *p_items[size_t(p_indice)] = p_valeur;
}

// Frees the entry at the index and puts the new one in its place, or appends it.
template <typename T>
void remplacerListeOuAjouter(std::vector<std::unique_ptr<T>>& p_items, int32_t p_indice,
                             std::unique_ptr<T> p_valeur) {
  // Assigning the unique_ptr destroys the list that was there, so a raw pointer obtained earlier
  // for that index dangles afterwards.
  if (p_indice < 0 || p_indice >= int32_t(p_items.size()))
    p_items.push_back(std::move(p_valeur));
  else
    p_items[size_t(p_indice)] = std::move(p_valeur);
}

}  // namespace

// ---- t_liste_Infopoint

std::unique_ptr<t_liste_Infopoint> t_liste_Infopoint::copie(const t_liste_Infopoint& p_source) {
  // A vector of unique_ptr cannot be copied by default, so this relies on the copy constructor
  // that t_ownedList supplies.
  return std::make_unique<t_liste_Infopoint>(p_source);
}

// An empty slot inside the line also answers the default record. Its numero is 0, which a real
// record can carry too, so compare the index with Count() when the difference matters.
t_infoPoint t_liste_Infopoint::get_element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count() || !f_items[size_t(p_indice)]) return t_infoPoint{};
  return *f_items[size_t(p_indice)];
}

// The negative case is stopped here because remplacerOuAjouter would append it.
void t_liste_Infopoint::set_element(int32_t p_indice, const t_infoPoint& p_element) {
  if (p_indice < 0) throw EListError(ListIndexErrorText(p_indice));
  remplacerOuAjouter(f_items, p_indice, p_element);
}

// The braces fill t_infoPoint by position, so the arguments must keep the order of its fields;
// swapping two fields of the same type would still compile.
void t_liste_Infopoint::Ajouter_element_Infopoint(int32_t p_num, int32_t p_tipePt, int32_t p_modePt,
                                                  float p_ecartFibreAv, float p_ecartFibreAp,
                                                  int8_t p_isPtMailleCouture) {
  add(std::make_unique<t_infoPoint>(
      t_infoPoint{p_num, p_tipePt, p_modePt, p_ecartFibreAv, p_ecartFibreAp, p_isPtMailleCouture}));
}

// An index equal to Count() gives end() and therefore appends. Inserting at 1 in [a, b] gives [a,
// new, b]. The test comes before the insertion, so a refused index leaves the line unchanged.
void t_liste_Infopoint::Inserer_element_Infopoint(int32_t p_indice, int32_t p_num, int32_t p_tipePt,
                                                  int32_t p_modePt, float p_ecartFibreAv,
                                                  float p_ecartFibreAp, int8_t p_isPtMailleCouture) {
  if (p_indice < 0 || p_indice > Count()) throw EListError(ListIndexErrorText(p_indice));
  f_items.insert(f_items.begin() + p_indice,
                 std::make_unique<t_infoPoint>(t_infoPoint{p_num, p_tipePt, p_modePt, p_ecartFibreAv,
                                                           p_ecartFibreAp, p_isPtMailleCouture}));
}

// ---- t_mat_infoPoint

std::unique_ptr<t_mat_infoPoint> t_mat_infoPoint::copie(const t_mat_infoPoint& p_source) {
  return std::make_unique<t_mat_infoPoint>(p_source);
}

// The column is tested here because get_element would hide a bad one behind the default record.
t_infoPoint t_mat_infoPoint::GET_valeur(int32_t i_lig, int32_t i_col) const {
  const t_liste_Infopoint* ligne = get(i_lig);
  if (i_col < 0 || i_col >= ligne->Count()) throw EListError(ListIndexErrorText(i_col));
  return ligne->get_element(i_col);
}

// An empty slot counts as 0 as well, so a loop bounded by this count runs zero times on a missing
// row instead of failing.
int32_t t_mat_infoPoint::GET_count(int32_t i_lig) const {
  if (i_lig < 0 || i_lig >= Count() || !f_items[size_t(i_lig)]) return 0;
  return f_items[size_t(i_lig)]->Count();
}

// ---- t_info_seamToSeamPlus

t_info_seamToSeamPlus::t_info_seamToSeamPlus() : PolyAPlat(std::make_unique<t_polygone_2d>()) {}

// Delegates to the default constructor first, because copie writes into PolyAPlat and needs the
// polygon to exist.
t_info_seamToSeamPlus::t_info_seamToSeamPlus(const t_info_seamToSeamPlus& p_source)
    : t_info_seamToSeamPlus() {
  copie(p_source);
}

// Defaulted here and not in the header, where t_polygone_2d is only declared: unique_ptr needs the
// complete type to delete it.
t_info_seamToSeamPlus::~t_info_seamToSeamPlus() = default;

// Assignment is deleted, so this is the way to overwrite an existing object. Both objects must
// still hold their polygon.
void t_info_seamToSeamPlus::copie(const t_info_seamToSeamPlus& p_source) {
  if (&p_source == this) return;
  IndiceMaille0Ext = p_source.IndiceMaille0Ext;
  IndiceMaille1Ext = p_source.IndiceMaille1Ext;
  TypeNoeudMaille0Ext = p_source.TypeNoeudMaille0Ext;
  TypeNoeudMaille1Ext = p_source.TypeNoeudMaille1Ext;
  IndiceMaille0Ref = p_source.IndiceMaille0Ref;
  IndiceMaille1Ref = p_source.IndiceMaille1Ref;
  TypeNoeudMaille0Ref = p_source.TypeNoeudMaille0Ref;
  TypeNoeudMaille1Ref = p_source.TypeNoeudMaille1Ref;
  // The points go into the polygon already owned, so the two objects never share an outline and
  // the PolyAPlat pointer stays the same.
  PolyAPlat->transfererFrom(*p_source.PolyAPlat);
}

// ---- Record lists

std::unique_ptr<t_liste_recouvrement> t_liste_recouvrement::copie(const t_liste_recouvrement& p_source) {
  return std::make_unique<t_liste_recouvrement>(p_source);
}

int32_t t_liste_recouvrement::ajouter(const t_recouvrement& p_recou) {
  return add(std::make_unique<t_recouvrement>(p_recou));
}

// A negative index appends here, unlike in t_liste_Infopoint::set_element.
void t_liste_recouvrement::set_recouvrement(int32_t p_indice, const t_recouvrement& p_valeur) {
  remplacerOuAjouter(f_items, p_indice, p_valeur);
}

std::unique_ptr<t_liste_liste_recouvrement> t_liste_liste_recouvrement::copie(
    const t_liste_liste_recouvrement& p_source) {
  return std::make_unique<t_liste_liste_recouvrement>(p_source);
}

// Takes ownership of p_valeur; the caller's pointer is empty after the move.
void t_liste_liste_recouvrement::set_liste(int32_t p_indice,
                                           std::unique_ptr<t_liste_recouvrement> p_valeur) {
  remplacerListeOuAjouter(f_items, p_indice, std::move(p_valeur));
}

std::unique_ptr<t_liste_postModifPanneau> t_liste_postModifPanneau::copie(
    const t_liste_postModifPanneau& p_source) {
  return std::make_unique<t_liste_postModifPanneau>(p_source);
}

int32_t t_liste_postModifPanneau::ajouter(const t_postModifPanneau& p_element) {
  return add(std::make_unique<t_postModifPanneau>(p_element));
}

// A negative index appends, whereas the list of lists below refuses it.
void t_liste_postModifPanneau::set_element(int32_t p_indice, const t_postModifPanneau& p_valeur) {
  remplacerOuAjouter(f_items, p_indice, p_valeur);
}

std::unique_ptr<t_liste_liste_postModifPanneau> t_liste_liste_postModifPanneau::copie(
    const t_liste_liste_postModifPanneau& p_source) {
  return std::make_unique<t_liste_liste_postModifPanneau>(p_source);
}

// When the index is refused, p_valeur is already owned by the parameter and is freed as the
// exception leaves.
void t_liste_liste_postModifPanneau::set_element(int32_t p_indice,
                                                 std::unique_ptr<t_liste_postModifPanneau> p_valeur) {
  if (p_indice < 0) throw EListError(ListIndexErrorText(p_indice));
  remplacerListeOuAjouter(f_items, p_indice, std::move(p_valeur));
}

std::unique_ptr<t_liste_info_coutures> t_liste_info_coutures::copie(const t_liste_info_coutures& p_source) {
  return std::make_unique<t_liste_info_coutures>(p_source);
}

int32_t t_liste_info_coutures::ajouter(const t_info_coutures& p_element) {
  return add(std::make_unique<t_info_coutures>(p_element));
}

void t_liste_info_coutures::set_element(int32_t p_indice, const t_info_coutures& p_valeur) {
  remplacerOuAjouter(f_items, p_indice, p_valeur);
}

// p_position is the place in the contour, while p_indice is the node index stored in the record;
// the two are unrelated.
void t_ContourDeveloppe::Insere(int32_t p_position, int32_t p_indice, int32_t p_type,
                                const t_vect3& p_coord3d, const t_vect2& p_coordProjete,
                                const t_vect2& p_coordAplat) {
  insertAt(p_position, t_PtContour{p_indice, p_type, p_coord3d, p_coordProjete, p_coordAplat});
}

// Points are held by value, so an append may move the whole vector and invalidate references into
// it.
void t_ContourDeveloppe::set_PtContour(int32_t p_indice, const t_PtContour& p_valeur) {
  if (p_indice < 0 || p_indice >= Count())
    add(p_valeur);
  else
    f_items[size_t(p_indice)] = p_valeur;
}

// No setter goes with this list: remplacerOuAjouter assigns records, and t_info_seamToSeamPlus
// deletes its assignment.
std::unique_ptr<t_liste_info_seamToSeamPlus> t_liste_info_seamToSeamPlus::copie(
    const t_liste_info_seamToSeamPlus& p_source) {
  return std::make_unique<t_liste_info_seamToSeamPlus>(p_source);
}
