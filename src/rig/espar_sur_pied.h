#pragma once
// A spar (mast, boom, wing) stands on one element: its block names that element
// (dependency 0) and the induced anchorage on it (internal dependency 0), and the
// block's name goes beside the reference when a caller asks for names.

#include <cstdint>
#include <string>

#include "scene/element_rig.h"

class TStringList;

class t_EsparSurPied : public t_ElementRig {
public:
  void GetRefElementDependants(TStringList& p_liste_refs, bool p_recurse, bool p_onlyIfVisible,
                               TStringList* p_liste_nomElemsCorresp) override;
  void GetRefInterneElementDependants(TStringList& p_liste_refsInternes, bool p_recurse,
                                      bool p_onlyIfVisible) override;
  void SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;
  void SetNomRefInterneElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;

protected:
  struct t_refsPied {
    std::string& ref;         // the element stood on
    std::string& refInterne;  // the anchorage on it
    const std::string& nom;   // the block's name
  };
  virtual t_refsPied RefsPied() = 0;
};
