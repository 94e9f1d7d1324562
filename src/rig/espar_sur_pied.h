#pragma once
// A spar (mast, boom, wing) stands on one element: its block names that element
// (dependency 0) and the induced anchorage on it (internal dependency 0), and the
// block's name goes beside the reference when a caller asks for names.

#include <string>

#include "rig/element_rig_deforme.h"

class t_EsparSurPied : public t_ElementRigDeforme {
protected:
  struct t_refsPied {
    std::string& ref;         // the element stood on
    std::string& refInterne;  // the anchorage on it
    const std::string& nom;   // the block's name
  };
  virtual t_refsPied RefsPied() = 0;
  t_referencesRig ReferencesRig() final;
};
