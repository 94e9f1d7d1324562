/*
 * Assembles the des_bloc lines in a fixed order: colour without the specular values, the two
 * placement lines, then the code line if a flag is set, Symetrique included. The result therefore
 * holds three or four lines.
 */
#include "scene/des_lignes_communes.h"

#include "scene/des_lignes_bloc.h"
#include "scene/param_block.h"

std::vector<std::string> LignesCouleurPositionCodeDES(const t_pElt& p_bloc) {
  std::vector<std::string> lignes{des_bloc::LigneCouleur(p_bloc, false)};
  for (std::string& ligne : des_bloc::LignesPlacement(p_bloc)) lignes.push_back(std::move(ligne));
  std::string code = des_bloc::LigneCode(p_bloc, true);
  if (!code.empty()) lignes.push_back(std::move(code));
  return lignes;
}

std::string LigneDossierDES(const t_infos_dossier& p_dossier) {
  return "dossier=(" + p_dossier.id + "," + p_dossier.id_OF + "," + p_dossier.id_client + "," +
         p_dossier.description_client + "," + p_dossier.date + "," + p_dossier.notes + ")";
}
