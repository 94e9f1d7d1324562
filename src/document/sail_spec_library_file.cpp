// The sail-specification library file: the library record, then the entry container.

#include "document/sail_spec_library_file.h"

#include <exception>
#include <stdexcept>
#include <string_view>

#include "foundation/ke_decla.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/commandes/sail_spec_container.h"
#include "platform/atomic_write.h"
#include "platform/string_list.h"
#include "platform/streams.h"

// Both outputs are emptied at the start and again on failure, so a caller cannot end up with a
// library lacking its container. On success pv_erreur is not touched.
bool LireFichierBibliothequeSailSpec(const std::string& p_fichier, t_ListeSailSpec& pv_liste,
                                     TMemoryStream& pv_conteneur, std::string& pv_erreur) {
  pv_liste.Clear();
  pv_conteneur.Clear();
  try {
    TFileStream fichier(p_fichier, fmOpenRead);
    // Loading must stop exactly at the end of the library record, since all that remains is taken
    // as the container.
    pv_liste.LoadFromStream(fichier);
    if (fichier.Remaining() <= 0) throw std::runtime_error("no library entries after the sail specifications");
    pv_conteneur.CopyFrom(fichier, fichier.Remaining());
    // The entry positions count from the container's first byte, which is why it is copied into a
    // stream of its own and read from 0.
    pv_conteneur.SetPosition(0);
    // Every entry the rules name must read: a cut file would give sails without moulds.
    ReadSailSpecContainerHeader(pv_conteneur);
    for (const t_SailSpec* sailSpec : pv_liste.Items()) {
      if (!sailSpec) continue;
      for (const t_SailElemLoadingRule* regle : sailSpec->f_ListeLoadingRules.Items()) {
        if (!regle) continue;
        // Empty values name no entry and are passed over. Extraction serves here as a test: one
        // entry that fails rejects the whole file.
        for (int32_t i = 0; i < regle->f_Values.Count(); ++i)
          if (!regle->f_Values[i].empty() && !ExtractSailSpecEntryStream(regle->f_Values[i], pv_conteneur))
            throw std::runtime_error("the library entry \"" + regle->f_Values[i] + "\" is missing or damaged");
      }
    }
    // The checks moved the position; the caller receives the container rewound.
    pv_conteneur.SetPosition(0);
    return true;
  } catch (const std::exception& e) {
    pv_liste.Clear();
    pv_conteneur.Clear();
    pv_erreur = e.what();
    return false;
  }
}

void EcrireFichierBibliothequeSailSpec(const std::string& p_fichier, const t_ListeSailSpec& p_liste,
                                       TStream& p_conteneur) {
  // Everything is assembled in memory first, so an error while building the bytes leaves the
  // existing file alone.
  TMemoryStream octets;
  p_liste.SaveToStream(octets, t_chaine8(kVersionSailSpecCopie), /*p_groupNumber=*/0, "", /*p_keepStored=*/true,
                       rtSingle);
  // The whole container is copied wherever the caller had left its position, and that position is
  // moved. The record comes first because the reader takes the rest of the file as the container.
  p_conteneur.SetPosition(0);
  if (p_conteneur.Size() > 0) octets.CopyFrom(p_conteneur, p_conteneur.Size());
  // A program starting meanwhile never reads half a library.
  SaveBytesAtomically(p_fichier, std::string_view(reinterpret_cast<const char*>(octets.Memory()), size_t(octets.Size())));
}
