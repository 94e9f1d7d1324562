// The out-of-line part of the element-with-block base.

#include "scene/detail/element_a_bloc.h"

#include "platform/text_file.h"

namespace scene_detail {

void EcrireLigneFichierDES(TTextFileWriter& p_fichier, const std::string& p_ligne) {
  p_fichier.WriteLn(p_ligne);
}

}  // namespace scene_detail
