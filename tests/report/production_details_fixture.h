#pragma once
// Production-details lists of the report tests, built item by item.

#include <memory>
#include <string>

#include "production_details/production_details.h"

namespace production_details_fixture {

// Appends an item to the list; the item, for the formulas and options a test sets on it.
inline t_ElemSailProductionDetails& Ajouter(t_ListeElemSailProductionDetails& pv_liste, t_ProductionDetailDataType p_type,
                                            const std::string& p_titre, const std::string& p_id,
                                            const std::string& p_valeur = {}) {
  auto e = std::make_unique<t_ElemSailProductionDetails>();
  e->f_datatype = p_type;
  e->f_title = p_titre;
  e->f_ID = p_id;
  e->f_value = p_valeur;
  t_ElemSailProductionDetails& r = *e;
  pv_liste.ajouter(std::move(e));
  return r;
}

}  // namespace production_details_fixture
