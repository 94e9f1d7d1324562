// Stand-in luff sleeve record until the real sleeve lands.

#include "sail/element/fourreau_attente.h"

#include "foundation/stream_primitives.h"
#include "platform/streams.h"

std::unique_ptr<t_fourreau> t_fourreau::LoadFromStream(t_VoileSk* p_parent, t_ReelTypeEnum, const t_chaine8&,
                                                       TStream& p_stream) {
  auto f = std::make_unique<t_fourreau>(p_parent);
  uint8_t utilise = 0;
  // The record is a single byte and any nonzero value reads as in use, while the writer below
  // emits exactly 0 or 1, so a 5 that is read and saved again becomes 1.
  p_stream.ReadBuffer(&utilise, 1);
  f->f_utilise = utilise != 0;
  return f;
}

void t_fourreau::ecrire_sur_stream(TStream& p_stream, const t_chaine8&, t_ReelTypeEnum) const {
  const uint8_t utilise = f_utilise ? 1 : 0;
  p_stream.WriteBuffer(&utilise, 1);
}
