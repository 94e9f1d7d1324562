#pragma once
// What the sail-definition library's entry container gives a sail built from a sheet:
// the mould, the layouts and the material groups, each picked by a loading rule's key; and
// the project's sheets and definitions brought in line with the library.

#include <cstdint>
#include <memory>
#include <string>

#include "measure_model/UnitPriseCotesBase.h"

class TStream;
class t_BoatGenOD;
class t_ListeSailSpec;
class t_SailSpec;
class t_TrimoraViewerProject;
class t_VoileSk;
class t_polygone_3d;

// Keys of a sail definition's loading rules: what the entry gives the sail.
inline constexpr int32_t kCleBibliothequeMoule = -4;      // a new sail
inline constexpr int32_t kCleBibliothequeTousPlans = -3;  // every plan, replacing the sail's
inline constexpr int32_t kCleBibliothequeLattes = 0;      // plan type 1
inline constexpr int32_t kCleBibliothequeCoupe = 1;       // plan type 0, initial materials purged
inline constexpr int32_t kCleBibliothequePatches = 2;     // plan type 2
inline constexpr int32_t kCleBibliothequeFibres = 3;      // plan type 3
inline constexpr int32_t kCleBibliothequeFinition = 4;    // plan type 7
inline constexpr int32_t kCleBibliothequeMateriaux = 5;   // material groups, unused ones purged first
inline constexpr int32_t kCleBibliothequeCoupeSansPurge = 11;

// Applies the library entry p_nomEntree to pv_voile by key. The mould makes a new sail
// (identifier p_identificateur, file name the entry's, calibrated batten lengths from
// p_fichierLattes when given, the five empty plans) and leaves pv_voile empty when the
// entry is missing or does not read. Another key needs a sail and leaves it as it is when
// the entry is missing or refused. True when the entry was applied.
bool ChargerEntreeBibliotheque(TStream& p_bibliotheque, const std::string& p_nomEntree,
                               const std::string& p_identificateur, std::unique_ptr<t_VoileSk>& pv_voile,
                               int32_t p_cle, const std::string& p_fichierLattes);

// The same from the library's entry container when there is one (nil or empty: nothing is
// applied, and the mould key leaves pv_voile empty).
bool ChargerDonneesBibliotheque(TStream* p_bibliotheque, const std::string& p_nomEntree,
                                const std::string& p_identificateur, std::unique_ptr<t_VoileSk>& pv_voile,
                                int32_t p_cle, const std::string& p_fichierLattes);

// The rig values a sail sheet is placed with: the boat sheet's measurements and the mast's
// two faces (lent, may be nil).
RigPlacementInfo InfoPositionnementBateau(const t_BoatGenOD& p_bateau, const t_polygone_3d* p_faceAvant,
                                          const t_polygone_3d* p_faceArriere);

// Opening a project: each sheet whose sail type the library knows gets its values in the
// library's parameter order (matched by name in its own sail definition; a parameter its
// definition lacks gives an empty hidden value); each project definition of such a
// type becomes a copy of the library's; every sheet is then bound to the project's list.
void AlignerProjetSurBibliotheque(t_TrimoraViewerProject& pv_projet, const t_ListeSailSpec& p_bibliotheque);
