/*
 * Builds and destroys the FSI project settings, whose lists all exist, empty, from construction
 * on.
 */
#include "structure/fsi_tools.h"

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "platform/string_list.h"

// Members are initialised in the order the class declares them, whatever the order here, so a new
// list belongs at the same place in both. If an allocation throws, the lists already made are
// freed.
t_FSIProjectSettings::t_FSIProjectSettings()
    : f_SailLuffTrack(std::make_unique<TStringList>()),
      f_SailClewTrack(std::make_unique<TStringList>()),
      f_SailLeechTrack(std::make_unique<TStringList>()),
      f_SailHeadTrack(std::make_unique<TStringList>()),
      f_SailFootTrack(std::make_unique<TStringList>()),
      f_SailID(std::make_unique<TStringList>()),
      f_SailMode(std::make_unique<t_liste_indice>()),
      f_SailMeshSizeCoef(std::make_unique<t_liste_reels>()),
      f_SailEdgeCnxStiffness(std::make_unique<t_liste_reels>()),
      f_SailEdgeLimitsCnxStiffness(std::make_unique<t_liste_reels>()),
      f_SailEdgeCnxMargins(std::make_unique<t_liste_vect8>()),
      f_WingID(std::make_unique<TStringList>()),
      f_WingMode(std::make_unique<t_liste_indice>()),
      f_listeWingAndVizad_PressureFieldModes(std::make_unique<t_liste_indice>()),
      f_listeWingAndVizad_PressureFieldFiles(std::make_unique<TStringList>()),
      f_listeWingAndVizad_dPCoeffs(std::make_unique<t_liste_reels>()),
      f_listeWingAndVizad_CpMinMax(std::make_unique<t_liste_vect2>()),
      f_listeVizad_FluidMeshDensityModes(std::make_unique<t_liste_indice>()) {}

// Defined where the list headers are included, since deleting the lists needs their complete
// types.
t_FSIProjectSettings::~t_FSIProjectSettings() = default;
