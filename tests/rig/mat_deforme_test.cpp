// The mast's mass and centre of gravity through its own EF export, and the mast showing
// a solved rig: the stored context, the hidden skin and the solved anchorages.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/ke_rotations.h"
#include "foundation/vector_lists.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"
#include "support/rig_scene_fixture.h"

namespace mat_deforme_test {

using testrig::BlocMatDroit;
using testrig::Proches;
using testrig::SceneRig;

constexpr float kTolMasse = 1e-3f;  // kg and metres

// A straight 10 m mast "M1" standing on nothing, every record 2 kg/m.
struct MatMasse {
  // The mast is added to scene and m is a plain pointer to it, valid for the fixture's lifetime.
  SceneRig scene;
  t_Mat* m = nullptr;

  explicit MatMasse(int32_t p_deformation = 1) {
    auto bloc = BlocMatDroit({0, 10}, 10);
    bloc->f_StructureDeformationMode = p_deformation;
    // Set while the block is still held here, before it is moved into the scene. 2 kg/m over 10 m
    // gives the 20 kg the tests expect.
    for (auto& r : bloc->f_sectionsProperties.Items()) r->Sec_ML = 2;
    m = scene.AjouterMat(std::move(bloc), "", "");
    m->f_identificateur = "M1";
  }

  void masse(const t_mat44& p_repere, bool p_inclure, float& pv_kg, t_vect3& pv_centre) {
    m->CalculeMasseEtBarycentre(p_repere, p_inclure, &scene.racine, pv_kg, pv_centre);
  }
};

// ---- Mass

TEST(MatMasse, StraightMastWeighsItsLengthTimesItsLinearMassCentredHalfWay) {
  for (int32_t deformation : {0, 1}) {
    SCOPED_TRACE(deformation);
    MatMasse x(deformation);
    float kg = 0;
    // A starting centre away from the answer shows up if the call leaves it unwritten.
    t_vect3 centre{9, 9, 9};
    x.masse(mat44_identite, false, kg, centre);
    EXPECT_NEAR(20, kg, kTolMasse);
    // The mast runs up its element's y axis.
    EXPECT_TRUE(Proches({0, 5, 0}, centre, kTolMasse));
  }
}

TEST(MatMasse, CentreIsPlacedByTheFrameUnlessGloballyPositioned) {
  MatMasse x;
  t_mat44 repere;
  // The shift (1, 2, 3) carries the local centre (0, 5, 0) to (1, 7, 3). Once the mast is globally
  // positioned the frame is ignored and (0, 5, 0) comes back.
  MatriceTransformation44({0, 0, 0}, {1, 2, 3}, 1, repere);
  float kg = 0;
  t_vect3 centre;
  x.masse(repere, false, kg, centre);
  EXPECT_NEAR(20, kg, kTolMasse);
  EXPECT_TRUE(Proches({1, 7, 3}, centre, kTolMasse));
  x.m->f_positionnementGlobal = true;
  x.masse(repere, false, kg, centre);
  EXPECT_TRUE(Proches({0, 5, 0}, centre, kTolMasse));
}

TEST(MatMasse, HiddenOrExcludedMastsWeighNothing) {
  struct Cas {
    const char* nom;
    bool cache, exclu, inclure;
    float kg;
  };
  // Exclusion takes the weight away only when the caller passes p_inclure, while a hidden mast
  // weighs nothing without it. A mast of zero mass must report the origin exactly, so the starting
  // 9s may not survive.
  for (const Cas& c : {Cas{"hidden", true, false, false, 0}, Cas{"excluded, include mode", false, true, true, 0},
                       Cas{"excluded, no include mode", false, true, false, 20}}) {
    SCOPED_TRACE(c.nom);
    MatMasse x;
    x.m->f_aDessiner = !c.cache;
    x.m->pMat().f_ExcludedFromTrimmingPreProcess = c.exclu;
    float kg = -1;
    t_vect3 centre{9, 9, 9};
    x.masse(mat44_identite, c.inclure, kg, centre);
    EXPECT_NEAR(c.kg, kg, kTolMasse);
    if (c.kg == 0) { EXPECT_TRUE(Proches({0, 0, 0}, centre, 0)); }
  }
}

TEST(MatMasse, MassLeavesTheMastsAnchoragesAsBuilt) {
  MatMasse x;
  // The anchorages are recorded after the mesh build that fills them. The mass goes through an
  // export of the same mast, and running it twice would reveal anchorages added or shifted at each
  // pass.
  x.m->ConstruireMaillage();
  const t_vect3 avant = x.m->f_ancragesInduits.get_element(1);
  const int32_t nb = x.m->f_ancragesInduits.Count();
  float kg = 0;
  t_vect3 centre;
  x.masse(mat44_identite, false, kg, centre);
  x.masse(mat44_identite, false, kg, centre);
  EXPECT_NEAR(20, kg, kTolMasse);
  EXPECT_EQ(nb, x.m->GetAncragesInduits().Count());
  EXPECT_TRUE(Proches(avant, x.m->GetAncragesInduits().get_element(1), 1e-6f));
}

// ---- Solved rig

// A solved model holding M1's top anchorage at a moved place.
struct RigResolu {
  t_SuiviModelFile modele{MT_SINVEL, 1, false};
  t_vect3 position{0.5f, 9.8f, 0.2f};

  RigResolu() {
    auto* racine = modele.f_listeObjRoot.get();
    // Three linked objects make one solved anchorage: a position point, a rotation point and the
    // named PTD that refers to both. Each is moved into the root list, and the links use the
    // pointers the list hands back.
    auto pts = std::make_unique<t_CST_PTS>();
    pts->Pos = position;
    auto* porteur = static_cast<t_CST_PTS*>(racine->AjouterCST(std::move(pts)));
    auto rot = std::make_unique<t_CST_PTS>();
    rot->Nature = NPTS_Rot;
    auto* rotation = static_cast<t_CST_PTS*>(racine->AjouterCST(std::move(rot)));
    auto ptd = std::make_unique<t_CST_PTD>();
    // The mast finds its anchorage by this name, so the identifier, the suffix and the model kind
    // must agree with the mast and with the kind passed when attaching.
    ptd->SetNomCST(ConstruireNomCST("M1", "Anc_1", MT_SINVEL));
    ptd->lienP = porteur;
    ptd->lienPr = rotation;
    ptd->SetPos({0, 0, 0}, false);
    racine->AjouterCST(std::move(ptd));
  }
  t_elt3d_complexe* liste() { return modele.f_listeObjRoot.get(); }
};

int32_t facettes(t_Mat& p_m) {
  int32_t n = 0;
  p_m.NbFacettes(n);
  return n;
}

TEST(MatRigDeforme, AttachingStoresTheContextAndTheModelKind) {
  MatMasse x;
  RigResolu r;
  t_liste_PointsAndQuats points;
  t_mat44 placement;
  MatriceTransformation44({0, 0, 0}, {1, 0, 0}, 1, placement);
  // Codes 7, 2 and 3 are turned into model kinds. The list and point pointers are stored as they
  // are, so both objects must live as long as they are attached; passing null detaches them.
  for (auto [code, type] : {std::pair{7, MT_SINVEL}, std::pair{2, MT_EF}, std::pair{3, MT_QEL}}) {
    x.m->setListeObjRigDeforme(r.liste(), &points, placement, code);
    EXPECT_EQ(r.liste(), x.m->f_ListeObjRigDeforme);
    EXPECT_EQ(&points, x.m->f_ListePointsAndQuatsRigDeforme);
    EXPECT_EQ(placement, x.m->f_MatMiseEnPlaceCSTRigDeforme);
    EXPECT_EQ(type, x.m->f_modelTypeRigDeforme);
  }
  x.m->setListeObjRigDeforme(nullptr, nullptr, mat44_identite, 0);
  EXPECT_EQ(nullptr, x.m->f_ListeObjRigDeforme);
}

TEST(MatRigDeforme, SolvedRigHidesTheSkinAndMovesTheAnchorages) {
  struct Cas {
    const char* nom;
    bool exclu, initial;
    bool peau, resolu;
  };
  // peau tells whether the skin is expected, resolu whether the anchorage moves. Exclusion cancels
  // both effects of the solved rig, while showing the initial mesh brings the skin back and still
  // moves the anchorage.
  for (const Cas& c : {Cas{"attached", false, false, false, true}, Cas{"excluded", true, false, true, false},
                       Cas{"initial mesh shown", false, true, true, true}}) {
    SCOPED_TRACE(c.nom);
    MatMasse x;
    RigResolu r;
    x.m->pMat().f_ExcludedFromTrimmingPreProcess = c.exclu;
    x.m->pMat().f_StructureShowInitialMesh = c.initial;
    // The anchorage crosses are facets too: count them alone first.
    x.m->pMat().f_ShowSkin = false;
    x.m->ConstruireMaillage();
    const int32_t croix = facettes(*x.m);
    x.m->pMat().f_ShowSkin = true;
    x.m->ConstruireMaillage();
    const int32_t avecPeau = facettes(*x.m);
    // Copied before the rig is attached, since the next mesh build may replace the position.
    const t_vect3 construit = x.m->f_ancragesInduits.get_element(1);
    ASSERT_GT(avecPeau, croix);
    x.m->setListeObjRigDeforme(r.liste(), nullptr, mat44_identite, MT_SINVEL);
    x.m->ConstruireMaillage();
    EXPECT_EQ(c.peau ? avecPeau : croix, facettes(*x.m));
    ASSERT_EQ("Anc_1", x.m->f_NomAncragesInduits[1]);
    EXPECT_TRUE(Proches(c.resolu ? r.position : construit, x.m->f_ancragesInduits.get_element(1), 1e-4f));
  }
}

}  // namespace mat_deforme_test
