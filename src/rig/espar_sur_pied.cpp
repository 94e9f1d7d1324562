// The one reference list of the spars.

#include "rig/espar_sur_pied.h"

#include "platform/string_list.h"

void t_EsparSurPied::GetRefElementDependants(TStringList& p_liste_refs, bool /*p_recurse*/,
                                             bool p_onlyIfVisible,
                                             TStringList* p_liste_nomElemsCorresp) {
  if (p_onlyIfVisible && !f_aDessiner) return;
  const t_refsPied refs = RefsPied();
  p_liste_refs.Add(refs.ref);
  if (p_liste_nomElemsCorresp != nullptr) p_liste_nomElemsCorresp->Add(refs.nom);
}

void t_EsparSurPied::GetRefInterneElementDependants(TStringList& p_liste_refsInternes,
                                                    bool /*p_recurse*/, bool p_onlyIfVisible) {
  if (f_aDessiner || !p_onlyIfVisible) p_liste_refsInternes.Add(RefsPied().refInterne);
}

void t_EsparSurPied::SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom) {
  if (p_index == 0) RefsPied().ref = p_nouveauNom;
}

void t_EsparSurPied::SetNomRefInterneElementDependant(int32_t p_index,
                                                      const std::string& p_nouveauNom) {
  if (p_index == 0) RefsPied().refInterne = p_nouveauNom;
}
