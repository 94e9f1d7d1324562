#include "sail/fibres/ke_fibres_listes.h"

#include <stdexcept>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"

template <class T>
void t_listeCoquille<T>::ecrireCompte(TStream& p_stream) const {
  if (this->Count() != 0) throw std::logic_error("Writing fibre-layout records is not supported yet");
  WriteIntegerToStream(p_stream, 0);
}

template <class T>
void t_listeCoquille<T>::lireCompte(TStream& p_stream) {
  if (ReadIntegerFromStream(p_stream) != 0) throw EReadError(SReadError);
}

template class t_listeCoquille<t_tape>;
template class t_listeCoquille<t_DPITool>;

std::unique_ptr<t_listeTools> t_listeTools::LoadFromStream(TStream& p_stream, const t_chaine8&, t_ReelTypeEnum) {
  lireCompte(p_stream);
  return std::make_unique<t_listeTools>();
}

void t_listeTools::EcrireSurStream(TStream& p_stream, const t_chaine8&, t_ReelTypeEnum) const {
  ecrireCompte(p_stream);
}
