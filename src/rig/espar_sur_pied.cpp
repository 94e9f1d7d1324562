// The one reference list of the spars.

#include "rig/espar_sur_pied.h"

t_referencesRig t_EsparSurPied::ReferencesRig() {
  const t_refsPied refs = RefsPied();
  return {{{&refs.ref}}, {{&refs.refInterne}}, refs.nom};
}
