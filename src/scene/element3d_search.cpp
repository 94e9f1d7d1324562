// What the element base answers about itself in the scene: searches on one element,
// frames, the elements it refers to and the maintenance of those references, and its
// admission to the structural model export. Groups apply the same tests to themselves
// and then descend into their children.

#include <algorithm>
#include <vector>

#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/element3d.h"
#include "scene/param_block.h"

namespace {

// Reads a line of a list that may be shorter than the one it is walked beside; past the end the
// answer is an empty text. Only the upper bound is tested, so p_index must not be negative.
std::string ligneOuVideElement3dSearch(const TStringList& p_liste, int32_t p_index) {
  return p_index < p_liste.Count() ? p_liste[p_index] : std::string();
}

}  // namespace

// ---- Searches

void t_element3D::trouve_elements_genre(const std::string& p_genre, ElementRefs& p_liste,
                                        bool p_onlyVisible, bool /*p_onlyUnlocked*/) {
  // Matches are appended and p_liste is not cleared, so one list can gather the answers of many
  // elements. With p_onlyVisible false, a hidden element is accepted too.
  if (SameText(f_genre, p_genre) && (!p_onlyVisible || f_aDessiner)) p_liste.push_back(this);
}

void t_element3D::trouve_elements_listeGenre(const TStringList& p_listeGenre, ElementRefs& p_liste,
                                             bool p_onlyVisible) {
  // IndexOf answers a negative number for a kind that is not in the list, so position 0 is a match
  // like the others.
  if (p_listeGenre.IndexOf(f_genre) >= 0 && (!p_onlyVisible || f_aDessiner))
    p_liste.push_back(this);
}

void t_element3D::trouve_elements_classe(const std::string& p_classe, ElementRefs& p_liste,
                                         bool p_onlyVisible) {
  if (SameText(ClassName(), p_classe) && (!p_onlyVisible || f_aDessiner)) p_liste.push_back(this);
}

// The element does not look up its parent: the caller hands it over, and it may be null.
void t_element3D::trouve_elements_classe_avec_parent(const std::string& p_classe,
                                                     ElementRefs& p_liste, bool p_onlyVisible,
                                                     t_element3D* p_parent,
                                                     ElementRefs& p_listeParents) {
  if (SameText(ClassName(), p_classe) && (!p_onlyVisible || f_aDessiner)) {
    // Both lists grow together, so the parent at index i belongs to the element at index i. This
    // holds only if they had the same length on entry.
    p_liste.push_back(this);
    p_listeParents.push_back(p_parent);
  }
}

void t_element3D::trouve_elements_visible(bool p_Visible, ElementRefs& p_liste) {
  // This is an equality and not a filter: p_Visible false collects the hidden elements rather than
  // all of them.
  if (f_aDessiner == p_Visible) p_liste.push_back(this);
}

void t_element3D::trouve_elements_repere_cplx(ElementRefs&, bool) {}

// An empty text is contained in no identifier.
void t_element3D::trouve_elements_identContientString(const std::string& p_String,
                                                      ElementRefs& p_liste, bool p_onlyVisible,
                                                      bool, bool) {
  // The empty text is ruled out first because std::string::find returns 0 for it, which would
  // select each element. The search itself compares exact characters, so "mat" is not found in
  // "Mat1".
  if (!p_String.empty() && f_identificateur.find(p_String) != std::string::npos &&
      (!p_onlyVisible || f_aDessiner))
    p_liste.push_back(this);
}

void t_element3D::trouve_elements_QelSystem(const std::string&, ElementRefs&, bool, bool) {}

// The element tests itself whatever the unnamed flag says. pv_LevelResult is written only on a
// match: called with level 2, a match gives 2, while a miss leaves the caller's value as it was,
// so the caller must look at the returned pointer first.
t_element3D* t_element3D::trouve_element_and_level(const std::string& p_ident, bool,
                                                   int32_t p_currentLevel,
                                                   int32_t& pv_LevelResult) {
  if (!SameText(f_identificateur, p_ident)) return nullptr;
  pv_LevelResult = p_currentLevel;
  return this;
}

// Starts the levelled search at 0 and drops the level found, for callers that only want the
// element.
t_element3D* t_element3D::trouve_element(const std::string& p_ident, bool p_onlyInChildElems) {
  int32_t niveau = 0;
  return trouve_element_and_level(p_ident, p_onlyInChildElems, 0, niveau);
}

// An element answers only for itself here; asked about another one it says false, whatever that
// one's own flag is.
bool t_element3D::IsElementVisible(const t_element3D* p_elem) {
  return p_elem == this && f_aDessiner;
}

// The element's own flag can refuse at once, without a walk of the scene. If it is set, the scene
// has the last word; an element with no scene is judged on its flag alone.
bool t_element3D::IsVisibleRecurse() {
  if (!f_aDessiner) return false;
  return f_scene == nullptr || f_scene->IsElementVisible(this);
}

// ---- Frames

bool t_element3D::trouve_chgt_repere(const std::string& p_ident, const t_mat44& p_repere,
                                     t_mat44& p_resultat) {
  // The result is written even when the name does not match, and identity is also a valid answer
  // for a match. Only the returned bool tells the two apart.
  if (!SameText(f_identificateur, p_ident)) {
    p_resultat = mat44_identite;
    return false;
  }
  // A globally positioned element yields identity, so neither the frame received nor f_position
  // enters the result. Otherwise the received frame is the first factor and f_position the second;
  // matrix products do not commute, so that order matters.
  if (f_positionnementGlobal)
    p_resultat = mat44_identite;
  else
    ProduitMatrices44(p_repere, f_position, p_resultat);
  return true;
}

bool t_element3D::trouve_chgt_repere_elem(const t_element3D* p_elem, const t_mat44& p_repere,
                                          t_mat44& pv_resultat) {
  // Same results as the search by name, but the element is recognised by its address, so two
  // elements bearing the same identifier are not confused.
  if (p_elem != this) {
    pv_resultat = mat44_identite;
    return false;
  }
  if (f_positionnementGlobal)
    pv_resultat = mat44_identite;
  else
    ProduitMatrices44(p_repere, f_position, pv_resultat);
  return true;
}

// ---- Elements referred to by name

void t_element3D::GetElementDependants(ElementRefs& p_liste_elems, TStringList& p_listeRefElem,
                                       TStringList& p_listeRefInterneElem) {
  // The three outputs are emptied first: what they held on entry is lost, and their indexes start
  // at 0 for this element's references.
  p_liste_elems.clear();
  p_listeRefElem.Clear();
  p_listeRefInterneElem.Clear();
  GetRefElementDependants(p_listeRefElem, false, false, nullptr);
  GetRefInterneElementDependants(p_listeRefInterneElem, false, false);

  // Without a scene there is no parent and no scene annexes to search, which leaves only the
  // element's own f_elementsAnnexes.
  t_element3D* parent = f_scene != nullptr ? f_scene->parent_element(this) : nullptr;
  t_element3D* annexesScene = f_scene != nullptr ? f_scene->f_elementsAnnexes : nullptr;
  // One entry is pushed for each reference, null when nothing was found, so that index i means the
  // same reference in p_liste_elems and p_listeRefElem. References "A", "", "B" with B unknown
  // give A, null, null. MAJElementDependant passes this index back to the setters, so skipping the
  // nulls would rename the wrong reference.
  for (const std::string& nom : p_listeRefElem.Lines()) {
    t_element3D* trouve = nullptr;
    // An empty reference is not searched, as an element with an empty identifier could answer to
    // it.
    if (!nom.empty()) {
      // The first hit wins, from the nearest place outwards: the parent, the scene, this element's
      // annexes, then the scene's annexes. When a name exists in several of them, this order
      // decides which element is meant.
      if (parent != nullptr) trouve = parent->trouve_element(nom, false);
      if (trouve == nullptr && f_scene != nullptr) trouve = f_scene->trouve_element(nom, true);
      if (trouve == nullptr && f_elementsAnnexes != nullptr)
        trouve = f_elementsAnnexes->trouve_element(nom, false);
      if (trouve == nullptr && annexesScene != nullptr)
        trouve = annexesScene->trouve_element(nom, false);
    }
    p_liste_elems.push_back(trouve);
  }
}

t_element3D* t_element3D::GetPremierElementDependant() {
  ElementRefs elements;
  TStringList refs, refsInternes;
  GetElementDependants(elements, refs, refsInternes);
  // Unresolved references stand as null in the list and are passed over, so the answer is the
  // first one that leads to an element.
  for (t_element3D* e : elements)
    if (e != nullptr) return e;
  return nullptr;
}

void t_element3D::MAJElementDependant(const std::string& p_NouveauNom, t_element3D* p_elem,
                                      const TStringList* p_listeNomAncInduitIni,
                                      const TStringList* p_listeNomAncInduitModif) {
  // Unresolved references are null in the list below, so a null p_elem would match them and give
  // them all the new name.
  if (p_elem == nullptr) return;
  ElementRefs elements;
  TStringList refs, refsInternes;
  // References are resolved once, before the first change. The loop works on this snapshot, so
  // renaming one reference does not disturb the search for the next.
  GetElementDependants(elements, refs, refsInternes);
  for (int32_t i = 0; i < int32_t(elements.size()); ++i) {
    if (elements[size_t(i)] != p_elem) continue;
    SetNomRefElementDependant(i, p_NouveauNom);
    // The internal name is translated through two lists paired by index: with "N1", "N2" in the
    // first and "M1", "M2" in the second, "N2" is found at 1 and becomes "M2". An empty or
    // unlisted name, or a second list that is too short, leaves the internal reference as it is.
    const std::string interne = ligneOuVideElement3dSearch(refsInternes, i);
    if (interne.empty() || p_listeNomAncInduitIni == nullptr || p_listeNomAncInduitModif == nullptr)
      continue;
    const int32_t k = p_listeNomAncInduitIni->IndexOf(interne);
    if (k >= 0 && k < p_listeNomAncInduitModif->Count())
      SetNomRefInterneElementDependant(i, (*p_listeNomAncInduitModif)[k]);
  }
}

// Works on the names alone, without resolving them to elements as MAJElementDependant does.
// CheckNomsEnDouble depends on this: it calls when the element already bears its new name, and a
// search by the old one would no longer reach it.
void t_element3D::RemplacerNomElementDependant(const std::string& p_ancienNom,
                                               const std::string& p_NouveauNom,
                                               const TStringList* p_listeNomAncInduitIni,
                                               const TStringList* p_listeNomAncInduitModif) {
  TStringList refs, refsInternes;
  GetRefElementDependants(refs, false, false, nullptr);
  GetRefInterneElementDependants(refsInternes, false, false);
  for (int32_t i = 0; i < refs.Count(); ++i) {
    if (!SameText(refs[i], p_ancienNom)) continue;
    SetNomRefElementDependant(i, p_NouveauNom);
    // Without both translation lists the element reference is still renamed and its internal part
    // stays unchanged.
    if (p_listeNomAncInduitIni == nullptr || p_listeNomAncInduitModif == nullptr) continue;
    const int32_t k = p_listeNomAncInduitIni->IndexOf(ligneOuVideElement3dSearch(refsInternes, i));
    if (k >= 0 && k < p_listeNomAncInduitModif->Count())
      SetNomRefInterneElementDependant(i, (*p_listeNomAncInduitModif)[k]);
  }
}

void t_element3D::RemplacerRefElementDependant(const std::string& p_OldRef,
                                               const std::string& p_OldRefInterne,
                                               const std::string& p_NewRef,
                                               const std::string& p_NewRRefInterne) {
  TStringList refs, refsInternes;
  GetRefElementDependants(refs, false, false, nullptr);
  GetRefInterneElementDependants(refsInternes, false, false);
  const std::string ancien = Trim(p_OldRef);
  const std::string ancienInterne = Trim(p_OldRefInterne);
  for (int32_t i = 0; i < refs.Count(); ++i) {
    // Both halves must agree, ignoring blanks at the ends, before either is replaced. A missing
    // internal line counts as empty, so it agrees with an empty p_OldRefInterne. The new texts are
    // stored as given, untrimmed.
    if (SameText(Trim(refs[i]), ancien) &&
        SameText(Trim(ligneOuVideElement3dSearch(refsInternes, i)), ancienInterne)) {
      SetNomRefElementDependant(i, p_NewRef);
      SetNomRefInterneElementDependant(i, p_NewRRefInterne);
    }
  }
}

// Renames this element only when its identifier is already taken in the target; with no target, or
// a free name, nothing is touched.
void t_element3D::CheckNomsEnDouble(t_element3D* p_sceneSource, t_element3D* p_sceneCible) {
  if (p_sceneCible == nullptr) return;
  const std::string ancien = f_identificateur;
  if (p_sceneCible->trouve_element(ancien, false) == nullptr) return;
  std::string nouveau = ancien;
  // Adds one "x" at a time until the name is free in both scenes. If "Mat" is in the target and
  // "Matx" in the source, the result is "Matxx". The source counts too, since its references are
  // renamed below and would otherwise become ambiguous there.
  do {
    nouveau += "x";
  } while (p_sceneCible->trouve_element(nouveau, false) != nullptr ||
           (p_sceneSource != nullptr && p_sceneSource->trouve_element(nouveau, false) != nullptr));

  TStringList induitsAnciens, induitsNouveaux;
  // The induced anchorage names are listed for the old and the new identifier; the replacement
  // below pairs the two lists by index.
  FillNomsAncragesInduitsDependantNomElem(ancien, induitsAnciens);
  FillNomsAncragesInduitsDependantNomElem(nouveau, induitsNouveaux);
  f_identificateur = nouveau;
  // The block carries its own copy of the name, and streams and DES lines take that copy when
  // there is a block, so it has to follow the identifier.
  if (t_pElt* bloc = GetPElt()) bloc->nom = nouveau;
  if (p_sceneSource != nullptr)
    p_sceneSource->RemplacerNomElementDependant(ancien, nouveau, &induitsAnciens, &induitsNouveaux);
}

// ---- Structural model export

bool t_element3D::CompleterListeElementCSTFile(
    const t_mat44& /*p_repere*/, const t_mat44& p_repereRoot, t_SuiviModelFile* p_SuiviModel,
    t_CST_listeObject* p_CurrentListeObj, bool p_forTrimmingPreProcess,
    const ElementRefs* p_listeElemsToExclude, bool p_forceExport, bool /*p_recurse*/,
    TStringList* p_listeElemsAlreadyExported, t_element3D* p_root,
    t_element3D* p_singleElemToExport, t_CST_listeObject* p_ListeObjResultDockTune,
    bool p_ForQel) {
  // Starts from visibility, and the tests below can only withdraw the element. A forced export
  // therefore does not bring back a hidden one, and a composite is judged on visibility alone.
  bool pris = f_aDessiner;
  if (!IsComposite()) {
    if (!p_forceExport) {
      // For p_ForQel, elements are kept in the trimming pass only. Otherwise the flag splits them
      // between the two passes: one excluded from trimming goes to the ordinary pass (true against
      // false differ, so it is kept), and one not excluded goes to the trimming pass.
      if (p_ForQel) {
        if (!p_forTrimmingPreProcess) pris = false;
      } else if (GetExcludedFromTrimmingPreProcess() == p_forTrimmingPreProcess) {
        pris = false;
      }
    }
    // Stands outside the p_forceExport test, so a forced export is still limited to the single
    // element asked for.
    if (p_singleElemToExport != nullptr && p_singleElemToExport != this) pris = false;
  }
  if (!pris) return false;

  // Dependants go first, so they are handled before this element is added to the exported names.
  CompleterListeElementCSTFileElemDependant(p_repereRoot, p_SuiviModel, p_CurrentListeObj,
                                            p_forTrimmingPreProcess, p_listeElemsToExclude,
                                            p_forceExport, p_listeElemsAlreadyExported, p_root,
                                            p_ListeObjResultDockTune, p_ForQel);

  // The groups on the way to a single exported element are exported too.
  if (p_singleElemToExport != nullptr && p_root != nullptr) {
    // The parent becomes the single element of a new export from the root, which climbs one level
    // per call. The climb stops at an element without a parent or at a parent whose name is
    // already listed.
    t_element3D* parent = p_root->parent_element(this);
    if (parent != nullptr &&
        (p_listeElemsAlreadyExported == nullptr ||
         p_listeElemsAlreadyExported->IndexOf(parent->GetIdentificateur()) < 0))
      p_root->CompleterListeElementCSTFile(p_repereRoot, p_repereRoot, p_SuiviModel,
                                           p_CurrentListeObj, p_forTrimmingPreProcess,
                                           p_listeElemsToExclude, p_forceExport, false,
                                           p_listeElemsAlreadyExported, p_root, parent,
                                           p_ListeObjResultDockTune, p_ForQel);
  }

  if (!IsComposite()) {
    const std::string nom = GetIdentificateur();
    // An empty name is not recorded: once listed, it would make other unnamed elements look
    // exported already. Composites are not recorded here.
    if (!nom.empty() && p_listeElemsAlreadyExported != nullptr) p_listeElemsAlreadyExported->Add(nom);
  }
  return true;
}

void t_element3D::CompleterListeElementCSTFileElemDependant(
    const t_mat44& p_repereRoot, t_SuiviModelFile* p_SuiviModel,
    t_CST_listeObject* p_CurrentListeObj, bool p_forTrimmingPreProcess,
    const ElementRefs* p_listeElemsToExclude, bool p_forceExport,
    TStringList* p_listeElemsAlreadyExported, t_element3D* p_root,
    t_CST_listeObject* p_ListeObjResultDockTune, bool p_ForQel) {
  // The list prevents repeated exports and the root performs them, so dependants are followed only
  // when both are given.
  if (p_listeElemsAlreadyExported == nullptr || p_root == nullptr) return;
  if (p_listeElemsAlreadyExported->IndexOf(GetIdentificateur()) >= 0) return;
  if (p_listeElemsToExclude != nullptr)
    for (const t_element3D* e : *p_listeElemsToExclude)
      if (e == this) return;

  // References read from a file may form a cycle (A refers to B, B to A): an element
  // whose dependants are being exported is not asked for again down the chain.
  static std::vector<const t_element3D*> enCours;
  // The chain is shared by all elements and outlives the call, so exports must run one at a time.
  if (std::find(enCours.begin(), enCours.end(), this) != enCours.end()) return;
  enCours.push_back(this);
  // Removes this element's entry on each way out, exceptions included. Nested calls add and remove
  // in stack order, so the last entry is this one's; an entry left behind would block the
  // element's dependants in later exports.
  struct Sortie {
    ~Sortie() { enCours.pop_back(); }
  } sortie;

  ElementRefs dependants;
  TStringList refs, refsInternes;
  GetElementDependants(dependants, refs, refsInternes);
  for (t_element3D* dependant : dependants) {
    if (dependant == nullptr || dependant == this) continue;
    // The test on entry only stops a second walk of the dependants; without this one the element
    // itself would still be exported again. With A and B referring to each other, A asks for B, B
    // skips A, B is completed, then A.
    if (std::find(enCours.begin(), enCours.end(), dependant) != enCours.end()) continue;
    // Tested inside the loop because the list grows as dependants are exported: a second reference
    // to an element recorded by the first is skipped.
    if (p_listeElemsAlreadyExported->IndexOf(dependant->GetIdentificateur()) >= 0) continue;
    p_root->CompleterListeElementCSTFile(p_repereRoot, p_repereRoot, p_SuiviModel,
                                         p_CurrentListeObj, p_forTrimmingPreProcess,
                                         p_listeElemsToExclude, p_forceExport, false,
                                         p_listeElemsAlreadyExported, p_root, dependant,
                                         p_ListeObjResultDockTune, p_ForQel);
  }
}
