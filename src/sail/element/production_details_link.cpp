// Stand-in until the production-details list exists: the properties never hold one, and a
// stream that says one follows cannot be read.

#include "sail/element/production_details_link.h"

#include "platform/exceptions.h"

void t_ProductionDetailsDeleter::operator()(t_ListeElemSailProductionDetails*) const {}

t_ProductionDetailsPtr NewProductionDetails() { return nullptr; }

t_ProductionDetailsPtr CopyProductionDetails(const t_ListeElemSailProductionDetails*) { return nullptr; }

t_ProductionDetailsPtr ReadProductionDetails(TStream&, const t_chaine8&, t_ReelTypeEnum) {
  throw EReadError(SReadError);
}

void WriteProductionDetails(TStream&, const t_ListeElemSailProductionDetails&, const t_chaine8&, t_ReelTypeEnum) {}
