// The out-of-line part of the element-with-block base.

#include "scene/detail/element_a_bloc.h"

#include "foundation/record_walk.h"
#include "platform/text_file.h"

namespace scene_detail {

void EcrireLigneFichierDES(TTextFileWriter& p_fichier, const std::string& p_ligne) {
  p_fichier.WriteLn(p_ligne);
}

// The base constructor consumes its fields first, so those of this class follow them in the
// record.
t_pEltChemin::t_pEltChemin(TStream& p_stream, const t_chaine8& p_version,
                           t_ReelTypeEnum p_reelType)
    : t_pElt(p_stream, p_version, p_reelType) {
  LireChampsPropres(p_stream, p_version, p_reelType);
}

// This overload and the writing one below must name the same fields in the same order, or records
// would not read back as written.
void t_pEltChemin::ParcourirChamps(t_LectureEnregistrement& f) { f.L(chemin); }

void t_pEltChemin::ParcourirChamps(t_EcritureEnregistrement& f) const { f.L(chemin); }

}  // namespace scene_detail
