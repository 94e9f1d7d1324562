// One walk of the reference tables of the rig elements.

#include "rig/element_rig_references.h"

#include "platform/string_list.h"

namespace {

// The listed text may differ from the kept name, because lister is applied on reading only;
// RenommerRefRig stores the new name as given.
std::string texteRefRig(const t_refRig& p_ref) {
  if (p_ref.nom == nullptr) return std::string();
  return p_ref.lister != nullptr ? p_ref.lister(*p_ref.nom) : *p_ref.nom;
}

}  // namespace

void DemarrerElementRig(t_element3D& p_element, t_genreElt p_genreElt, const char* p_genre,
                        bool p_global) {
  p_element.f_genreElt = p_genreElt;
  p_element.f_genre = p_genre;
  // A false p_global leaves the flag as it stands; it does not turn global placement off.
  if (p_global) p_element.f_positionnementGlobal = true;
  p_element.ReInitFromParams(true);
  // Centre and radius are set after ReInitFromParams, so these values replace whatever it computed
  // for them.
  p_element.SetCentre_local({0, 0, 0});
  p_element.SetRayon_Englobant(0);
}

void ListerRefsRig(const t_referencesRig& p_table, TStringList& p_liste_refs,
                   TStringList* p_liste_nomElemsCorresp) {
  for (const t_refRig& ref : p_table.refs) {
    // An entry without a name still adds an empty line. That keeps the lines added here in table
    // order, as RenommerRefRig counts them: if entry 0 has no name, entry 1 is still the second
    // line. The list of element names grows in step, one line per reference.
    p_liste_refs.Add(texteRefRig(ref));
    if (p_liste_nomElemsCorresp != nullptr) p_liste_nomElemsCorresp->Add(p_table.nomElement);
  }
}

void ListerRefsInternesRig(const t_referencesRig& p_table, TStringList& p_liste_refsInternes) {
  for (const t_refRig& ref : p_table.internes) p_liste_refsInternes.Add(texteRefRig(ref));
}

void RenommerRefRig(const std::vector<t_refRig>& p_refs, int32_t p_index,
                    const std::string& p_nouveauNom) {
  if (p_index < 0 || size_t(p_index) >= p_refs.size()) return;
  // The table is const, but the write goes through its pointer to the string kept by the element.
  if (std::string* nom = p_refs[size_t(p_index)].nom) *nom = p_nouveauNom;
}

void t_ElementRigReferences::GetRefElementDependants(TStringList& p_liste_refs, bool /*p_recurse*/,
                                                     bool p_onlyIfVisible,
                                                     TStringList* p_liste_nomElemsCorresp) {
  if (p_onlyIfVisible && !f_aDessiner) return;
  // p_recurse is ignored: only the direct references in this element's table are listed, not those
  // of the elements it refers to.
  ListerRefsRig(ReferencesRig(), p_liste_refs, p_liste_nomElemsCorresp);
}

void t_ElementRigReferences::GetRefInterneElementDependants(TStringList& p_liste_refsInternes,
                                                            bool /*p_recurse*/,
                                                            bool p_onlyIfVisible) {
  if (p_onlyIfVisible && !f_aDessiner) return;
  ListerRefsInternesRig(ReferencesRig(), p_liste_refsInternes);
}

void t_ElementRigReferences::SetNomRefElementDependant(int32_t p_index,
                                                       const std::string& p_nouveauNom) {
  // ReferencesRig returns a temporary table. The rename outlives it only because the entries must
  // point to lasting strings of the element, not to local copies.
  RenommerRefRig(ReferencesRig().refs, p_index, p_nouveauNom);
}

void t_ElementRigReferences::SetNomRefInterneElementDependant(int32_t p_index,
                                                              const std::string& p_nouveauNom) {
  RenommerRefRig(ReferencesRig().internes, p_index, p_nouveauNom);
}
