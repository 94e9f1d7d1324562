/*
 * Turns the fields of a parameter block into "keyword=value" DES lines and keeps nothing between
 * calls. Each function builds its text from the block alone; AjouterLigneCode is the one that also
 * writes to a list.
 */
#include "scene/des_lignes_bloc.h"

#include "foundation/UnitConversionUnite.h"
#include "platform/string_list.h"
#include "scene/des_lignes_communes.h"
#include "scene/element_kinds.h"
#include "scene/param_block.h"

namespace des_bloc {

namespace {

std::string triplet(const t_vect3& v) {
  return "(" + ReelToStrPoint(v[0]) + "," + ReelToStrPoint(v[1]) + "," + ReelToStrPoint(v[2]) + ")";
}

}  // namespace

std::string LigneCouleur(const t_pElt& p_bloc, bool p_avecSpeculaire) {
  std::string ligne = "couleur=(" + std::to_string(p_bloc.teinte.R) + "," +
                      std::to_string(p_bloc.teinte.G) + "," + std::to_string(p_bloc.teinte.B) +
                      "," + std::to_string(p_bloc.alpha);
  // The specular values go inside the same parentheses, after alpha. Without them, an opaque red
  // block gives "couleur=(255,0,0,255)".
  if (p_avecSpeculaire)
    for (float c : p_bloc.coulSpec) ligne += "," + ReelToStrPoint(c);
  return ligne + ")";
}

std::vector<std::string> LignesPlacement(const t_pElt& p_bloc) {
  return {"position=" + triplet(p_bloc.posi), AnglesToTexteDES(p_bloc.angles)};
}

std::string LigneCode(const t_pElt& p_bloc, bool p_avecSymetrique) {
  // The order is a priority: with both intersections and Ecrire3DP set, the line is
  // "code=intersections". ReInitFromParams tests the flags in the same order.
  if (p_bloc.intersections) return "code=intersections";
  if (p_bloc.Developpement) return "code=developpement";
  if (p_bloc.Ecrire3DP) return "code=Ecrire3DP";
  if (p_avecSymetrique && p_bloc.Symetrique) return "code=Symetrique";
  return "";
}

void AjouterLigneCode(const t_pElt& p_bloc, bool p_avecSymetrique, TStringList& p_liste) {
  const std::string code = LigneCode(p_bloc, p_avecSymetrique);
  // Without a flag no line is added at all, not even a blank one.
  if (!code.empty()) p_liste.Add(code);
}

std::string LigneDossier(const t_pElt& p_bloc) { return LigneDossierDES(p_bloc.infos_dossier); }

std::string LigneDistorsion(const t_pElt& p_bloc) { return "distorsion=" + triplet(p_bloc.distorsion); }

}  // namespace des_bloc
