/*
 * Reads and writes the record count of a fibre-layout list, accepting zero alone: any other count
 * throws, logic_error on writing and EReadError on reading.
 */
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

// The template bodies are visible only here, so t_tape's members are instantiated here.
template class t_listeCoquille<t_tape>;
