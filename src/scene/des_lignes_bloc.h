#pragma once
// The DES lines a parameter block gives its element (colour, placement, code, job,
// distortion), shared by the parameter elements.

#include <string>
#include <vector>

class t_pElt;
class TStringList;

namespace des_bloc {

// "couleur=(R,G,B,alpha)", with the four specular components as reals when asked.
std::string LigneCouleur(const t_pElt& p_bloc, bool p_avecSpeculaire);
// "position=(x,y,z)" and the angles line.
std::vector<std::string> LignesPlacement(const t_pElt& p_bloc);
// The first flag set among intersections, developpement, Ecrire3DP (and Symetrique when
// asked) as "code=..."; "" when none is.
std::string LigneCode(const t_pElt& p_bloc, bool p_avecSymetrique);
// LigneCode appended when there is one.
void AjouterLigneCode(const t_pElt& p_bloc, bool p_avecSymetrique, TStringList& p_liste);
// "dossier=(id,id_OF,id_client,description_client,date,notes)".
std::string LigneDossier(const t_pElt& p_bloc);
// "distorsion=(dx,dy,dz)".
std::string LigneDistorsion(const t_pElt& p_bloc);

}  // namespace des_bloc
