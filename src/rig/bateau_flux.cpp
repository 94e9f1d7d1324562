#include "platform/exceptions.h"
#include "platform/streams.h"
#include "foundation/stream_primitives.h"
#include "rig/bateau.h"

// Boat list record: only the empty list for now.
void t_liste_bateaux::LoadListBoatFromStream(TStream& p_stream, const t_chaine8& /*p_version*/,
                                             t_ReelTypeEnum /*p_reelType*/,
                                             const TStringList* /*p_longueursLattesCalibrees*/,
                                             const std::string& /*p_SourceFilename*/,
                                             bool /*p_AjouterAuBateauExistant*/,
                                             bool /*p_AjouterDansNouveauRepere*/) {
  const int32_t nb = ReadIntegerFromStream(p_stream);
  if (nb != 0) throw EReadError("Boat records cannot be read yet");
  vider();
}

void t_liste_bateaux::WriteListBoatToStream(TStream& p_stream, const t_chaine8& /*p_version*/,
                                            t_ReelTypeEnum /*p_reelType*/, const std::string& /*p_destPath*/,
                                            const t_chaine8& /*p_versionTrd*/,
                                            bool /*p_includeHiddenMeshes*/) const {
  WriteIntegerToStream(p_stream, 0);
}
