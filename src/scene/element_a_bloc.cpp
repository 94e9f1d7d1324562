// The out-of-line part of the element-with-block base.

#include "scene/detail/element_a_bloc.h"

#include "foundation/stream_primitives.h"
#include "platform/text_file.h"

namespace scene_detail {

void EcrireLigneFichierDES(TTextFileWriter& p_fichier, const std::string& p_ligne) {
  p_fichier.WriteLn(p_ligne);
}

t_pEltChemin::t_pEltChemin(TStream& p_stream, const t_chaine8& p_version,
                           t_ReelTypeEnum p_reelType)
    : t_pElt(p_stream, p_version, p_reelType), chemin(ReadStringFromStream(p_stream)) {}

void t_pEltChemin::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                 t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  WriteStringToStream(p_stream, chemin);
}

}  // namespace scene_detail
