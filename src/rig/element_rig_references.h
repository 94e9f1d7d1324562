#pragma once
// The names a rig element keeps of other elements (and of anchorages on them), listed and
// renamed by index. A kind states its table once (ReferencesRig); the four reference
// overrides of the element are written here.

#include <cstdint>
#include <string>
#include <vector>

#include "scene/element_rig.h"

class TStringList;

// One name kept of another element: where it is kept and, when it is listed otherwise
// than kept, how.
struct t_refRig {
  std::string* nom = nullptr;  // none: listed as "", renaming it changes nothing
  std::string (*lister)(const std::string&) = nullptr;
};

struct t_referencesRig {
  std::vector<t_refRig> refs;      // the elements depended on, by index
  std::vector<t_refRig> internes;  // the anchorages on them, by the same index
  std::string nomElement;          // listed beside every reference when names are asked
};

// The walks over a table, for a kind that cannot derive from t_ElementRigReferences.
void ListerRefsRig(const t_referencesRig& p_table, TStringList& p_liste_refs,
                   TStringList* p_liste_nomElemsCorresp);
void ListerRefsInternesRig(const t_referencesRig& p_table, TStringList& p_liste_refsInternes);
// An index outside the table, or an entry with nowhere to keep it, changes nothing.
void RenommerRefRig(const std::vector<t_refRig>& p_refs, int32_t p_index,
                    const std::string& p_nouveauNom);

// How a rig element starts, and starts again once it has read its record: its kind, placed
// globally when p_global (set before its settings follow from its block), its settings
// from its block, the local origin as centre with no radius yet.
void DemarrerElementRig(t_element3D& p_element, t_genreElt p_genreElt, const char* p_genre,
                        bool p_global = false);

class t_ElementRigReferences : public t_ElementRig {
public:
  using t_ElementRig::t_ElementRig;

  // Nothing listed when p_onlyIfVisible and the element is hidden.
  void GetRefElementDependants(TStringList& p_liste_refs, bool p_recurse, bool p_onlyIfVisible,
                               TStringList* p_liste_nomElemsCorresp) override;
  void GetRefInterneElementDependants(TStringList& p_liste_refsInternes, bool p_recurse,
                                      bool p_onlyIfVisible) override;
  void SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;
  void SetNomRefInterneElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;

protected:
  virtual t_referencesRig ReferencesRig() = 0;
};
