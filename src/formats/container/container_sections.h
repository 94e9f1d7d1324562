#pragma once
// Raw section access of a sail's design container: a header, then one tagged block per
// section. The sail's typed section readers and writers work through this interface; the
// byte layout (header forms, block table, compression and cipher) lives behind it.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"

class TStream;
class t_VoileSk;

// Block tags, one byte in files. k_skeleton is the tag the writer is asked for the
// skeleton with; it is stored as k_Forme.
enum t_balise : uint8_t {
  k_Forme = 0,
  k_PlanDeCoupe = 1,
  k_PlanDeLattes = 2,
  k_Fourreau = 3,
  k_PlanDePatches = 4,
  k_PlanFibres = 5,
  k_Laizes = 6,
  k_Triangulation = 7,
  k_NoBloc = 8,
  k_ListeGroupLaize = 9,
  k_skeleton = 10,
  k_ListeGroupTissu = 11,
  k_PlanHabillage = 12,
  k_proprietesVoile = 13,
  k_groupeElems3D = 14,
};

// How a container is opened: on `flux` (not owned), for the sail `voile`.
struct t_ouvertureConteneur {
  TStream* flux = nullptr;
  t_VoileSk* voile = nullptr;
  // First eight characters overwrite the default stamp "11122025"; empty keeps it.
  std::string versionTexte;
  t_ReelTypeEnum typeReel = rtDouble;
  // Without a real-width byte in the header: keep typeReel (true) or use rtSingle.
  bool garderTypeReel = true;
  // A new container writes its sections compressed and enciphered.
  bool ecrireCompresse = true;
};

class t_conteneurSections {
public:
  virtual ~t_conteneurSections() = default;

  // The file's stamp (reads the header when needed), zero bytes left out.
  virtual std::string GetVersion() = 0;
  // The stamp and real width the section objects read and write with.
  virtual t_chaine8 VersionFichier() = 0;
  virtual t_ReelTypeEnum TypeReel() = 0;

  // The section's plain bytes, positioned at 0; nullptr when the block is absent.
  // Raises when the block cannot be read back (truncated, fails to decipher or inflate);
  // asking again retries.
  virtual std::unique_ptr<TStream> OuvrirSection(t_balise p_balise) = 0;
  // Stores the section's plain bytes (from position 0 to the end) under the tag,
  // replacing a block of the same stored tag.
  virtual void EcrireSection(t_balise p_balise, TStream& p_donnees) = 0;

  // Handed to the plan reader; the loader sets it after opening.
  bool f_optimisation_NoYarnScriptCalculation = false;
};

using t_fabriqueConteneur = std::unique_ptr<t_conteneurSections> (*)(const t_ouvertureConteneur&);

// The real container (t_streamKE, formats/container/ke_stream.h).
std::unique_ptr<t_conteneurSections> OuvrirConteneurKE(const t_ouvertureConteneur& p_ouverture);

// The container the sail opens its design streams with: the real container unless a test
// installs a double. A slot set to null makes opening raise a logic error.
inline t_fabriqueConteneur& FabriqueConteneurSections() {
  static t_fabriqueConteneur fabrique = &OuvrirConteneurKE;
  return fabrique;
}
