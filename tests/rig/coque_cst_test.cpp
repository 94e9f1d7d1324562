// The two hulls in the structural model: one point per induced anchorage, hung on the
// point of a free mast frame, or fixed with a fixed rotation point.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "rig/coque.h"
#include "rig/coque_adv.h"
#include "rig/coque_params.h"
#include "rig/repere_mat.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/param_ancrage_induit.h"
#include "structural_model/cst_ancrages.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"
#include "support/rig_scene_fixture.h"

namespace coque_cst_test {

using testrig::placer;
using testrig::Proches;
using testrig::SceneRig;

constexpr float kTol = 1e-4f;  // metres

// The rail "R": three anchorages R0, R1, R2 from (0, 0, 0) to (2, 4, 6).
std::unique_ptr<t_param_ancrage_induit> railR() {
  auto a = std::make_unique<t_param_ancrage_induit>();
  a->nom = "R";
  a->modeAncrageInduit = 1;
  // The tests depend on this count: they loop over k = 0 to 2 and expect 3 dependent points, or 6
  // fixed ones, per hull. Changing it means changing those numbers too.
  a->nb = 3;
  a->PtRail1 = {0, 0, 0};
  a->PtRail2 = {2, 4, 6};
  return a;
}

std::unique_ptr<t_ElementRig> coqueParametrique() {
  auto p = std::make_unique<t_pCoque>();
  // The rail goes into the parameter block first, because the block is then moved into the hull
  // and p is empty afterwards.
  p->listeParamsAncragesInduits->ajouter(railR());
  return std::make_unique<t_Coque>(std::move(p));
}

std::unique_ptr<t_ElementRig> coqueAvancee() {
  auto p = std::make_unique<t_pCoqueAdv>();
  p->listeParamsAncragesInduits->ajouter(railR());
  return std::make_unique<t_CoqueAdv>(std::move(p));
}

// One kind of hull to test. creer builds a new hull on each call, so no state passes between
// fixtures; nom only labels failure messages.
struct Genre {
  std::string nom;
  std::function<std::unique_ptr<t_ElementRig>()> creer;
};
const Genre kGenres[] = {{"hull", coqueParametrique}, {"advanced hull", coqueAvancee}};

// A hull "H1" (in a mast frame "Frame1" on MAST / HOUNDS when asked), a model and the
// export call. The frame's point is free or fixed.
struct ExportCoque {
  ElementFactory factory;
  SceneRig scene;
  t_SuiviModelFile model{MT_SINVEL, 1, false};
  TStringList deja;
  // h and ptRepere are non-owning: the hull is handed over to the scene and the point to the
  // model's root list, so both pointers are for use only while this fixture lives.
  t_ElementRig* h = nullptr;
  t_CST_PTS* ptRepere = nullptr;

  ExportCoque(const Genre& p_genre, bool p_dansRepere, int32_t p_liberteRepere = 1) {
    RegisterRigElementClasses(factory);
    t_elt3d_complexe* groupe = nullptr;
    if (p_dansRepere) {
      auto bloc = std::make_unique<t_pRepere_Mat>();
      bloc->f_RefPt1 = "Mast";
      bloc->f_RefInternePt1 = "Hounds";
      auto repere = std::make_unique<t_repere_mat>(std::move(bloc));
      repere->f_identificateur = "Frame1";
      groupe = scene.Ajouter(std::move(repere));
      auto pts = std::make_unique<t_CST_PTS>();
      // This name has to stay in step with the Mast and Hounds references given to the frame
      // above, since the tests expect the export to link the hull to this very point.
      pts->SetNomCST("MAST - HOUNDS");
      pts->Pos = {1, 2, 3};
      // This value decides the expected result: 1 gives one dependent point per anchorage, 0 gives
      // a fixed point plus its rotation point.
      pts->Liberte = p_liberteRepere;
      ptRepere = static_cast<t_CST_PTS*>(model.f_listeObjRoot->AjouterCST(std::move(pts)));
      auto rot = std::make_unique<t_CST_PTS>();
      rot->Nature = NPTS_Rot;
      rot->Liberte = 0;
      // The rotation point is attached to the frame point here, and the dependent points are
      // expected to carry it as their lienPr. With a frame, the list therefore holds two objects
      // before any export.
      ptRepere->lienPAssoc = static_cast<t_CST_PTS*>(model.f_listeObjRoot->AjouterCST(std::move(rot)));
    }
    h = scene.Ajouter(p_genre.creer(), groupe);
    h->f_identificateur = "H1";
    // A pose other than identity, so that an export ignoring the hull's own position would miss
    // the expected places.
    MatriceTransformation44({0, 0.2f, 0}, {0.5f, 0, -1}, 1, h->f_position);
  }
  // Clears the mast frame lookup before the members are destroyed, so that no lookup outlives this
  // scene and reaches the next test.
  ~ExportCoque() { SetMastFrameLookup(nullptr); }

  bool exporter(const t_mat44& p_repere) {
    return h->CompleterListeElementCSTFile(p_repere, mat44_identite, &model, model.f_listeObjRoot.get(), false,
                                           nullptr, /*p_forceExport=*/true, false, &deja, nullptr, nullptr,
                                           nullptr, false);
  }

  int32_t nb() const { return model.f_listeObjRoot->NbEnfants(); }
  t_element3D* objet(int32_t i) const { return model.f_listeObjRoot->Enfant(i); }

  // The anchorages as placed in the model.
  std::vector<t_vect3> places(const t_mat44& p_repere) {
    // Expected places are worked out apart from the export. With global positioning only the
    // model's placement matrix applies; otherwise p_repere and the hull's position are combined
    // first, then placed by that matrix.
    t_mat44 M = model.f_MatMiseEnPlaceCST;
    if (!h->f_positionnementGlobal) {
      t_mat44 R0;
      ProduitMatrices44(p_repere, h->f_position, R0);
      ProduitMatrices44(model.f_MatMiseEnPlaceCST, R0, M);
    }
    std::vector<t_vect3> r;
    for (const t_vect3& a : h->GetAncragesInduits().Items()) r.push_back(placer(M, a));
    return r;
  }
};

t_mat44 repereTest() {
  t_mat44 m;
  MatriceTransformation44({0.1f, 0, 0.3f}, {2, -1, 0.5f}, 1, m);
  return m;
}

TEST(HullCST, FixedHullGivesAFixedPointAndItsQuatPerAnchorage) {
  for (const Genre& g : kGenres)
    for (bool global : {false, true}) {
      // A new fixture for each combination, because the count of 6 below assumes a list that
      // starts empty.
      ExportCoque x(g, /*p_dansRepere=*/false);
      x.h->f_positionnementGlobal = global;
      ASSERT_TRUE(x.exporter(repereTest())) << g.nom;
      const std::vector<t_vect3> Q = x.places(repereTest());
      // Stops the test here on a wrong size, since Q is indexed by k further down.
      ASSERT_EQ(Q.size(), 3u) << g.nom;
      ASSERT_EQ(x.nb(), 6) << g.nom;
      for (int32_t k = 0; k < 3; ++k) {
        // Objects come in pairs, position then rotation: anchorage 0 is at indices 0 and 1,
        // anchorage 2 at 4 and 5.
        auto* pos = dynamic_cast<t_CST_PTS*>(x.objet(2 * k));
        auto* quat = dynamic_cast<t_CST_PTS*>(x.objet(2 * k + 1));
        ASSERT_NE(nullptr, pos) << g.nom;
        ASSERT_NE(nullptr, quat) << g.nom;
        const std::string nom = "R" + std::to_string(k);
        EXPECT_EQ(ConstruireNomCST("H1", nom, MT_SINVEL), pos->GetNomCSTMerged()) << g.nom;
        EXPECT_EQ(ConstruireNomCST("H1", nom + "_quat", MT_SINVEL), quat->GetNomCSTMerged()) << g.nom;
        EXPECT_EQ("H1", pos->source);
        EXPECT_EQ("H1", quat->source);
        EXPECT_EQ(NPTS_Pos, pos->Nature);
        EXPECT_EQ(0, pos->Liberte);
        EXPECT_EQ(NPTS_Rot, quat->Nature);
        EXPECT_EQ(0, quat->Liberte);
        EXPECT_TRUE(Proches(quat->Pos, {0, 0, 0}, 0));
        EXPECT_EQ(quat, pos->lienPAssoc);
        EXPECT_TRUE(Proches(pos->Pos, Q[size_t(k)], kTol)) << g.nom << " " << global << " " << k;
      }
    }
}

TEST(HullCST, FreeFrameGivesDependentPointsOnTheFramePoint) {
  for (const Genre& g : kGenres) {
    ExportCoque x(g, /*p_dansRepere=*/true, /*p_liberteRepere=*/1);
    // The frame point and its rotation point are already in the list, so avant is 2 and the
    // anchorages are expected at indices 2, 3 and 4.
    const int32_t avant = x.nb();
    ASSERT_TRUE(x.exporter(repereTest())) << g.nom;
    const std::vector<t_vect3> Q = x.places(repereTest());
    ASSERT_EQ(x.nb(), avant + 3) << g.nom;
    for (int32_t k = 0; k < 3; ++k) {
      auto* ptd = dynamic_cast<t_CST_PTD*>(x.objet(avant + k));
      ASSERT_NE(nullptr, ptd) << g.nom;
      EXPECT_EQ(ConstruireNomCST("H1", "R" + std::to_string(k), MT_SINVEL), ptd->GetNomCSTMerged());
      EXPECT_EQ("H1", ptd->source);
      EXPECT_EQ(x.ptRepere, ptd->lienP);
      EXPECT_EQ(x.ptRepere->lienPAssoc, ptd->lienPr);
      // The absolute position is compared because the point hangs on the frame point. Q does not
      // use that point's own position (1, 2, 3), so hanging the anchorage there must not move it.
      EXPECT_TRUE(Proches(GetPositionAbsoluePtCST(ptd), Q[size_t(k)], kTol)) << g.nom << " " << k;
    }
  }
}

TEST(HullCST, FixedFramePointGivesFixedPoints) {
  for (const Genre& g : kGenres) {
    ExportCoque x(g, /*p_dansRepere=*/true, /*p_liberteRepere=*/0);
    const int32_t avant = x.nb();
    ASSERT_TRUE(x.exporter(mat44_identite)) << g.nom;
    // Being in a frame is not enough to get dependent points: with a fixed frame point the list
    // grows by two objects per anchorage, from 2 to 8.
    ASSERT_EQ(x.nb(), avant + 6) << g.nom;
    EXPECT_NE(nullptr, dynamic_cast<t_CST_PTS*>(x.objet(avant)));
    // Needed beside the previous check, which would also accept a type derived from t_CST_PTS.
    EXPECT_EQ(nullptr, dynamic_cast<t_CST_PTD*>(x.objet(avant)));
  }
}

TEST(HullCST, AlreadyExportedOrWithoutModelAddsNothing) {
  for (const Genre& g : kGenres) {
    ExportCoque x(g, false);
    // Same identifier as the hull, which marks it as already exported; the call must then return
    // false and leave the list empty, even with the export forced.
    x.deja.Add("H1");
    EXPECT_FALSE(x.exporter(mat44_identite)) << g.nom;
    EXPECT_EQ(0, x.nb()) << g.nom;
    // A fresh list, so that the refusal below comes from the null model and not from the "H1"
    // entered in x.deja.
    TStringList deja;
    EXPECT_FALSE(x.h->CompleterListeElementCSTFile(mat44_identite, mat44_identite, nullptr, nullptr, false, nullptr,
                                                   true, false, &deja, nullptr, nullptr, nullptr, false))
        << g.nom;
    EXPECT_EQ(0, x.nb()) << g.nom;
  }
}

}  // namespace coque_cst_test
