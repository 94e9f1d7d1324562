#pragma once
// What the sail properties do with their production-details list, gathered in one place:
// the list class belongs to the production report and the properties only own it.

#include <memory>

#include "foundation/ke_decla.h"

class TStream;
class t_ListeElemSailProductionDetails;

struct t_ProductionDetailsDeleter {
  void operator()(t_ListeElemSailProductionDetails* p_details) const;
};
using t_ProductionDetailsPtr = std::unique_ptr<t_ListeElemSailProductionDetails, t_ProductionDetailsDeleter>;

// A new empty list, for the partial properties.
t_ProductionDetailsPtr NewProductionDetails();
// A deep copy; nil for nil.
t_ProductionDetailsPtr CopyProductionDetails(const t_ListeElemSailProductionDetails* p_source);
// The list's own stream, with its pictures, at the container's stamp and real width.
t_ProductionDetailsPtr ReadProductionDetails(TStream& p_stream, const t_chaine8& p_version,
                                             t_ReelTypeEnum p_reelType);
void WriteProductionDetails(TStream& p_stream, const t_ListeElemSailProductionDetails& p_details,
                            const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
