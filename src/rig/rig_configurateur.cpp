/*
 * Carries a configuration between memory, the binary stream and the DES text, and hands out the
 * names it refers to so that they can be renamed. The parameter block owns two entry lists and a
 * free text, and the element owns the block. In both forms the element entries come first, then
 * the sail assignations, then the text, and each reader consumes its input in that order, so a
 * writer and its reader must change together. Empty slots in the lists are skipped on output and
 * in the reference table.
 */
#include "rig/rig_configurateur.h"

#include <type_traits>
#include <vector>

#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "foundation/text_case.h"
#include "platform/text_basics.h"
#include "scene/des_lignes_bloc.h"

namespace {

// Smallest records, checked against the bytes left before a count is trusted.
constexpr int64_t kTailleMinEntreeElem = 8 + 4;
// An empty text still takes 8 bytes in the stream and an Int32 takes 4, so an assignation needs at
// least 8 + 8 + 12 = 28 bytes and an element entry 12.
constexpr int64_t kTailleMinAssignation = 8 + 8 + 3 * 4;
constexpr int64_t kTailleMinLigneTexte = 8;

// Chosen at compile time. Every type other than t_RigConfiguratorElem falls to the assignation
// size, so a third entry type would need its own branch here.
template <class T>
constexpr int64_t tailleMinEntreeConfigurateur() {
  if constexpr (std::is_same_v<T, t_RigConfiguratorElem>) return kTailleMinEntreeElem;
  else return kTailleMinAssignation;
}

// No entry is read once only separators are left of the line: a damaged count must not
// append millions of empty entries.
bool resteLigneConfigurateur(const std::string& p_ligne) {
  // A rest such as " ,)" gives false and ends the reading loops, while ",BOOM,0)" gives true.
  return p_ligne.find_first_not_of(" ,)/\t\r\n") != std::string::npos;
}

// Counts and modes go through this one call so that they are all read with the same options. The
// line is taken by reference because successive reads must advance along it.
int32_t lireEntierConfigurateur(std::string& p_ligne) {
  return LireEntierApresEgalOption(p_ligne, false, 0, false);
}

// Blanks and control characters off both ends.
std::string nettoyerLigneTexteConfigurateur(const std::string& p_ligne) { return Trim(p_ligne); }

}  // namespace

// ---- Entries

t_RigConfiguratorElem::t_RigConfiguratorElem(TStream& p_stream, t_ReelTypeEnum /*p_reelType*/,
                                             const t_chaine8& /*p_version*/) {
  // The field order is the stream format and must mirror WriteToStream. Version and real type are
  // ignored, so the layout is the same for every version.
  f_nameElemToModify = ReadStringFromStream(p_stream);
  f_ElemToModifyMode = ReadIntegerFromStream(p_stream);
}

void t_RigConfiguratorElem::WriteToStream(TStream& p_stream, t_ReelTypeEnum /*p_reelType*/,
                                          const t_chaine8& /*p_version*/) const {
  WriteStringToStream(p_stream, f_nameElemToModify);
  WriteIntegerToStream(p_stream, f_ElemToModifyMode);
}

t_SailAssignationElem::t_SailAssignationElem(TStream& p_stream, t_ReelTypeEnum /*p_reelType*/,
                                             const t_chaine8& /*p_version*/) {
  // Five fields in the order WriteToStream puts them. Swapping the two names would go unnoticed by
  // the reader, since both are plain texts.
  f_sailName = ReadStringFromStream(p_stream);
  f_geoName = ReadStringFromStream(p_stream);
  f_sailGeoAttachmentsMode = ReadIntegerFromStream(p_stream);
  f_sailGeoAttachmentsFixedPoint = ReadIntegerFromStream(p_stream);
  f_sailGeoAttachmentsOrientationPoint = ReadIntegerFromStream(p_stream);
}

void t_SailAssignationElem::WriteToStream(TStream& p_stream, t_ReelTypeEnum /*p_reelType*/,
                                          const t_chaine8& /*p_version*/) const {
  WriteStringToStream(p_stream, f_sailName);
  WriteStringToStream(p_stream, f_geoName);
  WriteIntegerToStream(p_stream, f_sailGeoAttachmentsMode);
  WriteIntegerToStream(p_stream, f_sailGeoAttachmentsFixedPoint);
  WriteIntegerToStream(p_stream, f_sailGeoAttachmentsOrientationPoint);
}

// ---- Lists

template <class T>
void t_listeEntreesConfigurateur<T>::ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                                    const t_chaine8& p_version) {
  const int64_t nb = ReadInt64FromStream(p_stream);
  // The check must precede the loop, which creates one object per counted entry. A count of 1000
  // needs at least 12000 bytes left for element entries, or 28000 for assignations.
  CheckStreamCount(p_stream, nb, tailleMinEntreeConfigurateur<T>());
  for (int64_t i = 0; i < nb; ++i)
    AjouterElement(std::make_unique<T>(p_stream, p_reelType, p_version));
}

template <class T>
void t_listeEntreesConfigurateur<T>::WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                                   const t_chaine8& p_version) const {
  // TransfererFrom can leave null slots, which have no stream form. They are left out of the count
  // as well, so three slots with one null give a count of 2 and two records. Indices can therefore
  // shift after a save and reload.
  int64_t nb = 0;
  for (const auto& e : this->Items())
    if (e) ++nb;
  WriteInt64ToStream(p_stream, nb);
  for (const auto& e : this->Items())
    if (e) e->WriteToStream(p_stream, p_reelType, p_version);
}

// The template's stream methods are defined in this source file, so other files can link to them
// only through these explicit instantiations. A new entry type needs its own line.
template class t_listeEntreesConfigurateur<t_RigConfiguratorElem>;
template class t_listeEntreesConfigurateur<t_SailAssignationElem>;

int32_t t_RigConfiguratorElemList::GetIndiceByNameElem(const std::string& p_nameElemToModify) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const t_RigConfiguratorElem* e = Items()[size_t(i)].get();
    // The returned index is the slot position, with null slots counted, so it can be passed
    // straight to get_element.
    if (e != nullptr && AnsiSameText(e->f_nameElemToModify, p_nameElemToModify)) return i;
  }
  return -1;
}

void t_RigConfiguratorElemList::CompleteLigneDescription(std::string& pv_LigneDescription) const {
  int32_t nb = 0;
  // The entries are gathered apart because the count goes in front of them and is known only once
  // null slots have been skipped. MAST with mode 1 and BOOM with mode 0 give "2,MAST,1,BOOM,0"; an
  // empty list gives "0".
  std::string entrees;
  for (const auto& e : Items()) {
    if (!e) continue;
    ++nb;
    entrees += "," + e->f_nameElemToModify + "," + std::to_string(e->f_ElemToModifyMode);
  }
  pv_LigneDescription += std::to_string(nb) + entrees;
}

void t_RigConfiguratorElemList::RemplirDepuisLigneDescription(std::string& pv_LigneDescription) {
  const int32_t nb = lireEntierConfigurateur(pv_LigneDescription);
  // The rest of the line is tested once per entry, not per field, so an entry begun near the end
  // of a short line is still appended. A zero or negative count reads nothing. Whatever follows
  // the last entry stays in the line for the next list.
  for (int32_t i = 0; i < nb && resteLigneConfigurateur(pv_LigneDescription); ++i) {
    auto e = std::make_unique<t_RigConfiguratorElem>();
    e->f_nameElemToModify = LireJetonParentheses(pv_LigneDescription);
    e->f_ElemToModifyMode = lireEntierConfigurateur(pv_LigneDescription);
    AjouterElement(std::move(e));
  }
}

int32_t t_SailAssignationElemList::GetIndiceBySailName(const std::string& p_sailName) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const t_SailAssignationElem* e = Items()[size_t(i)].get();
    if (e != nullptr && AnsiSameText(e->f_sailName, p_sailName)) return i;
  }
  return -1;
}

// Same scheme as the element list with five values per entry: JIB on G1 with mode 0 and points 2
// and 3 gives "1,JIB,G1,0,2,3".
void t_SailAssignationElemList::CompleteLigneDescription(std::string& pv_LigneDescription) const {
  int32_t nb = 0;
  std::string entrees;
  for (const auto& e : Items()) {
    if (!e) continue;
    ++nb;
    entrees += "," + e->f_sailName + "," + e->f_geoName + "," +
               std::to_string(e->f_sailGeoAttachmentsMode) + "," +
               std::to_string(e->f_sailGeoAttachmentsFixedPoint) + "," +
               std::to_string(e->f_sailGeoAttachmentsOrientationPoint);
  }
  pv_LigneDescription += std::to_string(nb) + entrees;
}

void t_SailAssignationElemList::RemplirDepuisLigneDescription(std::string& pv_LigneDescription) {
  const int32_t nb = lireEntierConfigurateur(pv_LigneDescription);
  for (int32_t i = 0; i < nb && resteLigneConfigurateur(pv_LigneDescription); ++i) {
    auto e = std::make_unique<t_SailAssignationElem>();
    // These five reads follow the order written by CompleteLigneDescription; one read too many or
    // too few would shift all later entries.
    e->f_sailName = LireJetonParentheses(pv_LigneDescription);
    e->f_geoName = LireJetonParentheses(pv_LigneDescription);
    e->f_sailGeoAttachmentsMode = lireEntierConfigurateur(pv_LigneDescription);
    e->f_sailGeoAttachmentsFixedPoint = lireEntierConfigurateur(pv_LigneDescription);
    e->f_sailGeoAttachmentsOrientationPoint = lireEntierConfigurateur(pv_LigneDescription);
    AjouterElement(std::move(e));
  }
}

// ---- t_pRigConfigurator

t_pRigConfigurator::t_pRigConfigurator(TStream& p_stream, const t_chaine8& p_version,
                                       t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  f_RigConfiguratorElemList.ReadFromStream(p_stream, p_reelType, p_version);
  f_SailAssignationElemList.ReadFromStream(p_stream, p_reelType, p_version);
  // The base block was read by the base constructor and the lists just above, so the stream now
  // stands at the text's own count. Each text line takes at least 8 bytes, which bounds that
  // count.
  const int64_t nb = ReadInt64FromStream(p_stream);
  CheckStreamCount(p_stream, nb, kTailleMinLigneTexte);
  for (int64_t i = 0; i < nb; ++i) f_texte.Add(ReadStringFromStream(p_stream));
}

void t_pRigConfigurator::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                       t_ReelTypeEnum p_reelType) const {
  // The base block goes first because the reading constructor takes it in its initialiser, before
  // the lists.
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  f_RigConfiguratorElemList.WriteToStream(p_stream, p_reelType, p_version);
  f_SailAssignationElemList.WriteToStream(p_stream, p_reelType, p_version);
  WriteInt64ToStream(p_stream, f_texte.Count());
  for (const std::string& ligne : f_texte.Lines()) WriteStringToStream(p_stream, ligne);
}

void t_pRigConfigurator::DES_InitFromLigneDescription(std::string& p_ligne) {
  CouperAvantParenthese(p_ligne);
  // The bracket is removed only if it still leads the line, so that the element count comes first
  // for the integer reader.
  if (!p_ligne.empty() && p_ligne.front() == '(') p_ligne.erase(0, 1);
  // The brace alone decides what kind of line this is. A list line feeds both lists from the same
  // string, elements first, since the second list starts where the first one stopped.
  const size_t accolade = p_ligne.find('{');
  if (accolade == std::string::npos) {
    f_RigConfiguratorElemList.RemplirDepuisLigneDescription(p_ligne);
    f_SailAssignationElemList.RemplirDepuisLigneDescription(p_ligne);
    return;
  }
  // Searching from the end keeps closing braces that belong to the text: "{a}b})" yields "a}b".
  const size_t fin = p_ligne.rfind('}');
  // A damaged text line still adds an empty one, so the number and order of the text lines are
  // kept.
  if (fin == std::string::npos || fin < accolade) f_texte.Add("");
  else f_texte.Add(p_ligne.substr(accolade + 1, fin - accolade - 1));
}

void t_pRigConfigurator::EcrireLignesDescription(TStringList& p_liste) const {
  std::string ligne = "description=(";
  f_RigConfiguratorElemList.CompleteLigneDescription(ligne);
  ligne += ",";
  f_SailAssignationElemList.CompleteLigneDescription(ligne);
  ligne += ")";
  const int32_t nb = f_texte.Count();
  // A slash ends each line that has another after it. Without text the result is just
  // "description=(0,0)" for empty lists; with two texts it is "description=(0,0)/", "({first})/"
  // and "({second})".
  if (nb > 0) ligne += "/";
  p_liste.Add(ligne);
  for (int32_t i = 0; i < nb; ++i)
    p_liste.Add("({" + nettoyerLigneTexteConfigurateur(f_texte[i]) + "}" +
                (i + 1 < nb ? ")/" : ")"));
}

// ---- t_RigConfigurator

t_RigConfigurator::t_RigConfigurator() : t_RigConfigurator(std::make_unique<t_pRigConfigurator>()) {}

// A null block is replaced by a default one, because the accessors, LignesDES and ReferencesRig
// dereference it without a test.
t_RigConfigurator::t_RigConfigurator(std::unique_ptr<t_pRigConfigurator> p_pRigConfigurator)
    : f_pRigConfigurator(p_pRigConfigurator ? std::move(p_pRigConfigurator)
                                            : std::make_unique<t_pRigConfigurator>()) {
  InitialiserRigConfigurator();
}

t_RigConfigurator::~t_RigConfigurator() = default;

void t_RigConfigurator::InitialiserRigConfigurator() {
  DemarrerElementRig(*this, RIGCONFIGURATOR, "RIGCONFIGURATOR");
}

void t_RigConfigurator::LignesDES(TStringList& p_liste) const {
  const t_pRigConfigurator& b = *f_pRigConfigurator;
  p_liste.Add(des_bloc::LigneCouleur(b, false));
  for (const std::string& ligne : des_bloc::LignesPlacement(b)) p_liste.Add(ligne);
  des_bloc::AjouterLigneCode(b, /*p_avecSymetrique=*/false, p_liste);
  b.EcrireLignesDescription(p_liste);
}

bool t_RigConfigurator::CompleterListeElementCSTFile(
    const t_mat44&, const t_mat44&, t_SuiviModelFile*, t_CST_listeObject*, bool,
    const ElementRefs*, bool, bool, TStringList*, t_element3D*, t_element3D*, t_CST_listeObject*,
    bool) {
  return false;
}

// ---- References

namespace {

// The referenced names in their order: element entries, then sail and geometry of each
// assignation.
std::vector<std::string*> nomsReferencesConfigurateur(t_pRigConfigurator& p_bloc) {
  // The pointers lead into the entries themselves, so a rename writes straight into the block.
  // They hold only as long as the entries live: removing one or emptying a list leaves them
  // dangling.
  std::vector<std::string*> noms;
  for (const auto& e : p_bloc.f_RigConfiguratorElemList.Items())
    if (e) noms.push_back(&e->f_nameElemToModify);
  for (const auto& a : p_bloc.f_SailAssignationElemList.Items()) {
    if (!a) continue;
    noms.push_back(&a->f_sailName);
    noms.push_back(&a->f_geoName);
  }
  return noms;
}

}  // namespace

t_referencesRig t_RigConfigurator::ReferencesRig() {
  t_referencesRig table{{}, {}, GetIdentificateur()};
  for (std::string* nom : nomsReferencesConfigurateur(*f_pRigConfigurator)) table.refs.push_back({nom});
  // The two tables run in parallel, and none of these names has an internal reference, so the
  // second is filled with blanks. Two elements and one assignation give 2 + 2 = 4 references and 4
  // blanks.
  table.internes.resize(table.refs.size());
  return table;
}
