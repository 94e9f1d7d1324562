// The sail properties own a production-details list of the production report.

#include "sail/element/production_details_link.h"

#include "production_details/production_details.h"

// Makes, copies, loads and saves the production-details list for its owner, and deletes it here
// because the header only forward-declares the class and delete needs the complete type.
void t_ProductionDetailsDeleter::operator()(t_ListeElemSailProductionDetails* p_details) const {
  delete p_details;
}

t_ProductionDetailsPtr NewProductionDetails() {
  return t_ProductionDetailsPtr(new t_ListeElemSailProductionDetails());
}

t_ProductionDetailsPtr CopyProductionDetails(const t_ListeElemSailProductionDetails* p_source) {
  if (!p_source) return nullptr;
  // release() hands the raw list over to a pointer that carries this file's deleter, so the copy
  // has exactly one owner.
  return t_ProductionDetailsPtr(p_source->Copy().release());
}

t_ProductionDetailsPtr ReadProductionDetails(TStream& p_stream, const t_chaine8& p_version,
                                             t_ReelTypeEnum p_reelType) {
  return t_ProductionDetailsPtr(
      t_ListeElemSailProductionDetails::LSPD_LoadFromStream(p_stream, p_version, p_reelType).release());
}

void WriteProductionDetails(TStream& p_stream, const t_ListeElemSailProductionDetails& p_details,
                            const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  p_details.LSPD_ecrire_sur_stream(p_stream, p_version, p_reelType, /*p_savePictures=*/true);
}
