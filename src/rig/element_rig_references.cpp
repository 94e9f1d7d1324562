// One walk of the reference tables of the rig elements.

#include "rig/element_rig_references.h"

#include "platform/string_list.h"

namespace {

std::string texteRefRig(const t_refRig& p_ref) {
  if (p_ref.nom == nullptr) return std::string();
  return p_ref.lister != nullptr ? p_ref.lister(*p_ref.nom) : *p_ref.nom;
}

}  // namespace

void ListerRefsRig(const t_referencesRig& p_table, TStringList& p_liste_refs,
                   TStringList* p_liste_nomElemsCorresp) {
  for (const t_refRig& ref : p_table.refs) {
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
  if (std::string* nom = p_refs[size_t(p_index)].nom) *nom = p_nouveauNom;
}

void t_ElementRigReferences::GetRefElementDependants(TStringList& p_liste_refs, bool /*p_recurse*/,
                                                     bool p_onlyIfVisible,
                                                     TStringList* p_liste_nomElemsCorresp) {
  if (p_onlyIfVisible && !f_aDessiner) return;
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
  RenommerRefRig(ReferencesRig().refs, p_index, p_nouveauNom);
}

void t_ElementRigReferences::SetNomRefInterneElementDependant(int32_t p_index,
                                                              const std::string& p_nouveauNom) {
  RenommerRefRig(ReferencesRig().internes, p_index, p_nouveauNom);
}
