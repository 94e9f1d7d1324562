#pragma once
// The owning list the fibre-layout lists of a zone share: it frees its records, or hands
// them back; a list whose records have no stream form yet writes only a count of 0.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/list_base.h"

class TStream;

template <class T>
class t_listeCoquille : public t_ownedList<T> {
public:
  int32_t ajouter(std::unique_ptr<T> p_element) { return this->add(std::move(p_element)); }
  void vider() { this->clear(); }
  [[nodiscard]] std::vector<std::unique_ptr<T>> viderSansDetruire() {
    std::vector<std::unique_ptr<T>> elements = std::move(this->Items());
    this->Items().clear();
    return elements;
  }

protected:
  // The count only: a list holding records cannot be written yet.
  void ecrireCompte(TStream& p_stream) const;
  // A non-zero count cannot be read yet: the stream read error.
  static void lireCompte(TStream& p_stream);
};
