#pragma once
// DES lines that the parameter elements write after their own element-level lines: the
// colour, the placement, the code and the job information of their parameter block.

#include <string>
#include <vector>

class t_pElt;
struct t_infos_dossier;

// "couleur=(R,G,B,alpha)", "position=(x,y,z)", the angles line and at most one code
// line (the first flag set of intersections, developpement, Ecrire3DP, Symetrique).
std::vector<std::string> LignesCouleurPositionCodeDES(const t_pElt& p_bloc);

// "dossier=(id,id_OF,id_client,description_client,date,notes)".
std::string LigneDossierDES(const t_infos_dossier& p_dossier);
