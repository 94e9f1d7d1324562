/*
 * Checks how a group hands mesh operations down to its children: collecting their nodes through
 * nested frames, and passing on a depth offset and a projected texture. The tests compile only
 * where scene/filaire3d.h can be found.
 */
#include <gtest/gtest.h>

#include "composite_fixtures.h"
#include "scene/elt3d_complexe.h"

#if __has_include("scene/filaire3d.h")
#include "scene/filaire3d.h"

using testscene::ajouterA;
using testscene::t_EltTest;

namespace {

t_3dFilaire* maillageAvecNoeud(t_elt3d_complexe& g, const std::string& nom, const t_vect3& noeud) {
  auto* m = ajouterA<t_3dFilaire>(g, nom);
  m->Allouer_Noeud(noeud);
  return m;
}

TEST(CompositeMeshes, NodesInTheGroupsFrames) {
  t_repere_cplx rig;
  rig.SetTranslation({0, 0, 1.5f});
  rig.ReInitFromParams(false);
  maillageAvecNoeud(rig, "MAST", {1, 0, 0});
  ajouterA<t_EltTest>(rig, "NOT A MESH");
  auto* sous = ajouterA<t_repere_cplx>(rig, "SUB");
  sous->SetTranslation({10, 0, 0});
  sous->ReInitFromParams(false);
  maillageAvecNoeud(*sous, "BOOM", {0, 1, 0});

  t_liste_vect3 points;
  rig.FillListePoints(points, mat44_identite, true);
  ASSERT_EQ(points.Count(), 2);
  EXPECT_EQ(points.get_element(0), (t_vect3{1, 0, 1.5f}));
  // BOOM's node passes through both frames: (0, 1, 0) moves by SUB's (10, 0, 0), then by the rig's
  // (0, 0, 1.5).
  EXPECT_EQ(points.get_element(1), (t_vect3{10, 1, 1.5f}));

  // With the last flag true a hidden group gives no points; with false its mesh counts again.
  sous->f_aDessiner = false;
  points.vider();
  rig.FillListePoints(points, mat44_identite, true);
  EXPECT_EQ(points.Count(), 1);
  points.vider();
  rig.FillListePoints(points, mat44_identite, false);
  EXPECT_EQ(points.Count(), 2);
}

TEST(CompositeMeshes, DepthOffsetForDirectMeshesOnlyTextureForAll) {
  t_elt3d_complexe g;
  auto* direct = maillageAvecNoeud(g, "A", {0, 0, 0});
  auto* sous = ajouterA<t_elt3d_complexe>(g, "SUB");
  auto* profond = maillageAvecNoeud(*sous, "B", {0, 0, 0});
  // The offset stops at direct children, so B, one group further down, keeps 0.
  g.SetZOffset(0.5f);
  EXPECT_EQ(direct->f_ZOffset, 0.5f);
  EXPECT_EQ(profond->f_ZOffset, 0);

  t_projectionTexture projection;
  projection.idTexture = 7;
  projection.textureIdent = "SAIL";
  g.SetProjectionTexture(projection);
  EXPECT_EQ(direct->f_projectionTexture, projection);
  EXPECT_EQ(profond->f_projectionTexture, projection);
}

}  // namespace

#endif
