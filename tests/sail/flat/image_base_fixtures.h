/*
 * Builds the panels shared by the tests of this folder, from a few bare points up to one with its
 * fields set away from their defaults. The functions add to the panel they are given and do not
 * empty it first, so the exact counts and areas the tests expect need a fresh panel.
 */
#pragma once
// Small flat panels for the tests of this folder.

#include <cstdint>
#include <initializer_list>

#include "sail/flat/image_base.h"

namespace flat_test {

// Type and mode must be given; the coordinates fall back to the origin.
struct PointTM {
  int32_t tipe;
  int32_t mode;
  float x = 0;
  float y = 0;
};

inline void remplir(t_ImageBase& p, std::initializer_list<PointTM> points) {
  for (const PointTM& q : points) p.Ajoute(q.tipe, q.mode, q.x, q.y);
}

// The closed 2 × 1 rectangle, outline points only.
inline void rectangle2x1(t_ImageBase& p) {
  // The first corner is repeated to close the outline, hence five points for four corners and an
  // area of 2.
  remplir(p, {{1, 1, 0, 0}, {1, 1, 2, 0}, {1, 1, 2, 1}, {1, 1, 0, 1}, {1, 1, 0, 0}});
}

// A panel whose every field differs from its default.
inline void remplirToutDifferent(t_ImageBase& p) {
  // Four outline points close a right triangle with sides 4, 3 and 5; the fifth point belongs to a
  // tracing.
  p.AjouteDetaille(1, 1, 0, 0, "L0", "E0", 0.5f, 1, 2, {1, 2, 3});
  p.AjouteDetaille(1, 1, 4, 0, "L1", "E1", 0, 0, 0, {4, 5, 6});
  p.AjouteDetaille(1, 1, 4, 3, "", "", 0, 0, 0, {7, 8, 9});
  p.AjouteDetaille(1, 1, 0, 0, "", "", 0, 0, 0, {7, 8, 9});
  p.AjouteDetaille(3, 5, 1, 1, "T", "Trace", 0.1f, 0.2f, 0.3f, {10, 11, 12});
  p.f_placee = true;
  p.f_nplacee = 3;
  p.f_nplaceeSym = 4;
  p.f_ftype = 7;
  p.f_aff_num = true;
  p.f_aff_pts = false;
  p.f_affLayersIDs = true;
  // The indices are added in descending order, so a copy that sorted them would be noticed.
  p.f_ind_pt_select.ajouter(2);
  p.f_ind_pt_select.ajouter(0);
  p.f_points_coutures = {1, 2, 3, 4, 5, 6};
  p.f_origine_RepVoile = {1.25f, -2.5f};
  p.f_angle_RepVoile = 0.75f;
  p.f_identificateur = "P12";
  p.f_alias = "Alias";
  p.f_numero = 12;
  p.f_idDroitFil1 = 2;
  p.f_idDroitFil2 = 3;
  p.f_idDroitFil3 = 0;
  p.f_idDroitFil4 = 1;
  p.f_OffsetAngleDroitFil = 0.125f;
  p.f_prefixe = "Pre";
  p.f_suffixe = "Suf";
  p.f_racine = "Rac";
  p.f_quantiteAPlacer = 2;
  p.f_quantiteSymAPlacer = 5;
  p.f_matiere = "Dacron";
  p.f_LargeurTissu = "1.37";
  p.f_RefTissu = "REF";
  p.f_marquage = {"Marque", {0.5f, 0.25f}, 1.5f, 0.3f, 0.1f};
  p.f_indicePosMarquage = 1;
  p.f_indiceDirMarquage = 2;
  p.f_MarquageOk = false;
  p.f_indicePosMarquage2 = 3;
  p.f_indiceDirMarquage2 = 0;
  p.f_Marquage2Ok = false;
  p.f_IsPatch = true;
  p.f_PanneauZoneRefendue = true;
  // This address and the next are only non-null markers of the wrong type: compare them, never
  // follow them.
  p.f_RefZoneRefendue = reinterpret_cast<t_arbre_zones*>(&p);
  p.f_editeur = reinterpret_cast<t_editeur_2d*>(&p);
  p.f_DoubleRecouLongueur = 0.5f;
  p.f_DoubleRecouLargeur = 0.02f;
  p.f_DoubleRecou2Longueur = 0.75f;
  p.f_DoubleRecou2Largeur = 0.03f;
  p.f_TakeUpValue_Bas_StartPt = 0.01f;
  p.f_TakeUpDistance_Bas_StartPt = 0.02f;
  p.f_TakeUpValue_Haut_StartPt = 0.03f;
  p.f_TakeUpDistance_Haut_StartPt = 0.04f;
  p.f_TakeUpValue_Bas_EndPt = 0.05f;
  p.f_TakeUpDistance_Bas_EndPt = 0.06f;
  p.f_TakeUpValue_Haut_EndPt = 0.07f;
  p.f_TakeUpDistance_Haut_EndPt = 0.08f;
  p.f_TakeUpRecouIni_Bas = 0.09f;
  p.f_TakeUpRecouIni_Haut = 0.1f;
  p.f_unite = 3;
  p.f_NpointsContour = 4;
  p.f_NpointsInterne = 1;
  p.f_liste_ecriture.AjouterEcriture("S1", {1, 2}, 0.5f, 0.1f, 0.9f, true, "Textes");
}

}  // namespace flat_test
