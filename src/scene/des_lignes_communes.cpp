#include "scene/des_lignes_communes.h"

#include "foundation/UnitConversionUnite.h"
#include "scene/param_block.h"

std::vector<std::string> LignesCouleurPositionCodeDES(const t_pElt& p_bloc) {
  std::vector<std::string> lignes;
  lignes.push_back("couleur=(" + std::to_string(p_bloc.teinte.R) + "," +
                   std::to_string(p_bloc.teinte.G) + "," + std::to_string(p_bloc.teinte.B) + "," +
                   std::to_string(p_bloc.alpha) + ")");
  lignes.push_back("position=(" + ReelToStrPoint(p_bloc.posi[0]) + "," +
                   ReelToStrPoint(p_bloc.posi[1]) + "," + ReelToStrPoint(p_bloc.posi[2]) + ")");
  lignes.push_back(AnglesToTexteDES(p_bloc.angles));
  if (p_bloc.intersections)
    lignes.push_back("code=intersections");
  else if (p_bloc.Developpement)
    lignes.push_back("code=developpement");
  else if (p_bloc.Ecrire3DP)
    lignes.push_back("code=Ecrire3DP");
  else if (p_bloc.Symetrique)
    lignes.push_back("code=Symetrique");
  return lignes;
}

std::string LigneDossierDES(const t_infos_dossier& p_dossier) {
  return "dossier=(" + p_dossier.id + "," + p_dossier.id_OF + "," + p_dossier.id_client + "," +
         p_dossier.description_client + "," + p_dossier.date + "," + p_dossier.notes + ")";
}
