#pragma once
// Helpers of the solid, tube, outside-file and note tests: reading DES parameter lines
// into a block as the description compiler offers them, reading an element record back
// through the scene's factory, and comparing blocks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/streams.h"
#include "platform/string_list.h"
#include "scene/element_factory.h"
#include "scene/filaire3d.h"
#include "scene/param_block.h"

namespace testscene {

inline const t_chaine8 kVersionSolides("01012025");

// Offers each line to the block: its keyword is looked up unless the line before asked
// to go on. Returns the lines the block refused.
inline std::vector<std::string> LireLignesDES(t_pElt& p_bloc, const std::vector<std::string>& p_lignes) {
  std::vector<std::string> refusees;
  bool suite = false;
  t_parametre param = pa_rien;
  for (const std::string& ligne : p_lignes) {
    if (!suite) param = ParametreFromMotCleDES(ligne);
    suite = false;
    std::string texte = ligne;
    if (!p_bloc.LireParamValueFromLigneFichierDES(param, texte, suite)) refusees.push_back(ligne);
  }
  return refusees;
}

// The parameter lines of one element's list-form text: without its "[" line, its "]"
// line and any "{ … }" group text inside it.
inline std::vector<std::string> LignesParametres(const std::vector<std::string>& p_texte) {
  std::vector<std::string> lignes;
  int profondeur = 0;
  for (const std::string& ligne : p_texte) {
    if (ligne == "{") ++profondeur;
    else if (ligne == "}") --profondeur;
    else if (profondeur == 0 && !ligne.empty() && ligne[0] != '[' && ligne != "]")
      lignes.push_back(ligne);
  }
  return lignes;
}

// The element's list-form DES text.
inline std::vector<std::string> TexteListe(t_element3D& p_elt) {
  TStringList texte;
  p_elt.Ecrire_DansStringList(texte, "", nullptr, false, false);
  return texte.Lines();
}

inline ElementFactory& FabriqueScene() {
  static ElementFactory fabrique = [] {
    ElementFactory f;
    RegisterSceneElementClasses(f);
    return f;
  }();
  return fabrique;
}

inline std::vector<uint8_t> Enregistrement(t_element3D& p_elt, t_ReelTypeEnum p_reel) {
  TMemoryStream s;
  p_elt.WriteElt3dToStream(&s, kVersionSolides, p_reel, {}, nullptr, false);
  return s.Bytes();
}

// The element record written and read back through the scene's factory.
inline std::unique_ptr<t_element3D> Relire(t_element3D& p_elt, t_ReelTypeEnum p_reel) {
  TMemoryStream s;
  p_elt.WriteElt3dToStream(&s, kVersionSolides, p_reel, {}, nullptr, false);
  s.SetPosition(0);
  auto lu = FabriqueScene().CreateNewElement(LireGenreSansAvancer(s), &s, kVersionSolides, p_reel);
  EXPECT_EQ(s.Position(), s.Size());
  return lu;
}

inline std::vector<uint8_t> OctetsBloc(const t_pElt& p_bloc, t_ReelTypeEnum p_reel) {
  TMemoryStream s;
  p_bloc.WriteToStream(s, kVersionSolides, p_reel);
  return s.Bytes();
}

// The fields of the base block that DES text carries; -0 and 0 count as equal.
inline void ExpectBaseDESEgale(const t_pElt& p_a, const t_pElt& p_b) {
  EXPECT_EQ(p_a.nom, p_b.nom);
  EXPECT_EQ(p_a.visible, p_b.visible);
  EXPECT_EQ(p_a.teinte, p_b.teinte);
  EXPECT_EQ(p_a.alpha, p_b.alpha);
  EXPECT_EQ(p_a.posi, p_b.posi);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p_a.angles[i], p_b.angles[i], 1e-6) << i;
  EXPECT_EQ(p_a.intersections, p_b.intersections);
  EXPECT_EQ(p_a.Developpement, p_b.Developpement);
  EXPECT_EQ(p_a.Ecrire3DP, p_b.Ecrire3DP);
  EXPECT_EQ(p_a.Symetrique, p_b.Symetrique);
}

// Fills the base block with values that differ from the defaults.
inline void RemplirBase(t_pElt& p_bloc, const std::string& p_nom) {
  p_bloc.nom = p_nom;
  p_bloc.teinte = {10, 20, 30};
  p_bloc.alpha = 200;
  p_bloc.posi = {1, 2.5f, -3};
  p_bloc.angles = {0.5f, 0, -0.25f};
  p_bloc.distorsion = {1, 1.5f, 2};
  p_bloc.Developpement = true;
  p_bloc.infos_dossier.id = "J1";
  p_bloc.infos_dossier.notes = "n";
  p_bloc.deplaPoints.push_back({3, 0.5f, 0, 0});
}

inline std::vector<int32_t> Ligne(const t_Mat_entiers& p_mat, int32_t p_i) {
  return p_mat.Get_liste(p_i)->Items();
}

}  // namespace testscene
