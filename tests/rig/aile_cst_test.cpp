// The wing in the structural model: its reference pair, tube link, membrane grid of
// chords with triangles, panel and wing record per part, the isolation of parts, the
// induced anchorages, and the solved-rig anchorages.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "rig_fixtures.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/string_list.h"
#include "rig/aile.h"
#include "rig/aile_anneaux.h"
#include "rig/aile_params.h"
#include "rig/repere_mat.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"
#include "support/rig_scene_fixture.h"

namespace aile_cst_test {

using testrig::placer;
using testrig::Proches;
using testrig::SceneRig;

// Absolute bound for positions that went through single-precision matrix products. Checks that
// need another bound write it out, such as 1e-3f where two rings built separately are compared.
constexpr float kTol = 1e-4f;  // metres

// A closed symmetric profile of chord p_corde, back at x = 0, clockwise.
t_polygone_2d profilAile(float p_corde = 1, float p_epaisseur = 0.12f) {
  // With m = 30 the first loop gives 31 points from back to nose and the second 30 more on the way
  // back, so the closed profile has 61 points.
  constexpr int32_t m = 30;
  // Half thickness at u by the four-digit NACA law, measured from the nose. As x = 1 - u, the
  // round nose lies at u = 1 and the thin back at u = 0. There the coefficients add up to zero
  // (0.2969 - 0.1260 - 0.3516 + 0.2843 - 0.1036), so both sides meet.
  auto demi = [&](float u) {
    const float x = 1 - u;
    return 5 * p_epaisseur * p_corde *
           (0.2969f * std::sqrt(x) - 0.1260f * x - 0.3516f * x * x + 0.2843f * x * x * x - 0.1036f * x * x * x * x);
  };
  t_polygone_2d p;
  for (int32_t i = 0; i <= m; ++i) {
    // Cosine spacing crowds the points at both ends, where the nose curves most: i = 1 gives u of
    // about 0.0027, while i = 15 gives 0.5.
    const float u = 0.5f - 0.5f * std::cos(float(std::numbers::pi) * float(i) / m);
    p.ajouter({u * p_corde, demi(u)});
  }
  // Starts at m - 1 because the nose point was already added by the first loop; starting at m
  // would double it.
  for (int32_t i = m - 1; i >= 0; --i) {
    const float u = 0.5f - 0.5f * std::cos(float(std::numbers::pi) * float(i) / m);
    p.ajouter({u * p_corde, -demi(u)});
  }
  // The last computed point can differ from the first by rounding, so it is overwritten with the
  // first to close the polygon exactly.
  p.set_element(p.Count() - 1, p.premier());
  return p;
}

std::unique_ptr<t_WingSection> sectionAile(int32_t p_niveau, int32_t p_part, t_vect2 p_offset,
                                           float p_corde = 1) {
  auto s = std::make_unique<t_WingSection>();
  s->f_idLevel = p_niveau;
  s->f_idPart = p_part;
  s->f_PolySection.transfererFrom(profilAile(p_corde));
  s->f_Offset = p_offset;
  // The connection "C" sits at (0.5, 0) whatever the chord. The test on differing ring counts
  // hangs its second part on it by this name.
  s->f_listeConnexions.ajouter({0.5f, 0});
  s->f_listeConnexionsNames.Add("C");
  return s;
}

// Straight wing "W1", levels 0 and 1 with 4 mesh sections: 5 rings per part. Part k
// of p_offsets gets that offset.
std::unique_ptr<t_pWing> blocAile(const std::vector<t_vect2>& p_offsets = {{-0.5f, 0}},
                                  const std::vector<float>& p_niveaux = {0, 1}) {
  auto b = std::make_unique<t_pWing>();
  b->nom = "W1";
  b->SmoothSections = false;
  b->f_WingNbMeshSections = 4;
  // The level is the outer loop and the part the inner one, so with two parts the sections go in
  // as (0,0), (0,1), (1,0), (1,1). A single height leaves the wing without any span, which the
  // test without rings uses.
  for (size_t j = 0; j < p_niveaux.size(); ++j) {
    b->f_sections.f_LevelHeights.Ajouter(p_niveaux[j]);
    for (size_t p = 0; p < p_offsets.size(); ++p)
      b->f_sections.ajouterSection(sectionAile(int32_t(j), int32_t(p), p_offsets[p]));
  }
  return b;
}

// A wing in a rig scene, a model and the export call.
struct ExportAile {
  // Declared before the model so that it is destroyed after it: the exported objects keep pointers
  // to the wing, such as dataElemSource, and the scene holds that wing.
  SceneRig scene;
  t_SuiviModelFile model;
  // Names already exported, handed to each export of this fixture. A wing whose name is in it is
  // refused even though exporter() forces the export.
  TStringList deja;
  // Not owned: it points to the wing added last, so after a second ajouter() the export concerns
  // that one and no longer the first.
  t_Wing* w = nullptr;

  explicit ExportAile(std::unique_ptr<t_pWing> p_bloc = blocAile(), t_modelType p_type = MT_SINVEL,
                      t_elt3d_complexe* p_groupe = nullptr)
      : model(p_type, 1, false) {
    // The rotation lock of the tube link depends on this length: the tube test expects 40 *
    // 1000000 / 30, about 1333333, as its penalty.
    model.f_BoatLengthFeet = 40;
    ajouter(std::move(p_bloc), p_groupe);
  }

  void ajouter(std::unique_ptr<t_pWing> p_bloc, t_elt3d_complexe* p_groupe) {
    w = scene.Ajouter(std::make_unique<t_Wing>(std::move(p_bloc)), p_groupe);
    w->f_identificateur = "W1";
    // Tests that set the reference names or the rotation mode do so on pWing() after this call and
    // don't repeat it, so the export has to read those fields from the block itself.
    w->ReInitFromParams(true);
  }

  bool exporter(const t_mat44& p_repere = mat44_identite) {
    // p_repere is the frame that carries the wing. It counts for a wing positioned relative to its
    // parent and is left out for one with f_positionnementGlobal, as the chord test shows.
    return w->CompleterListeElementCSTFile(p_repere, mat44_identite, &model, model.f_listeObjRoot.get(), false,
                                           nullptr, /*p_forceExport=*/true, false, &deja, nullptr, nullptr,
                                           nullptr, false);
  }

  int32_t nb() const { return model.f_listeObjRoot->NbEnfants(); }
  // The index follows the order of insertion, which many tests check, so adding an object to the
  // export shifts the positions they expect.
  t_element3D* objet(int32_t i) const { return model.f_listeObjRoot->Enfant(i); }

  template <class T>
  std::vector<T*> objets() const {
    return rigfix::ObjetsRacine<T>(model);
  }
  // Aero points: the dependent points whose name holds "AEROPT_".
  std::vector<t_CST_PTD*> aero() const {
    std::vector<t_CST_PTD*> r;
    // The merged name is in capitals, though the export builds it from "AeroPt_". The filter also
    // keeps out the anchorages, which are dependent points too but are named "ANC_0", "BLSEG1" and
    // so on.
    for (t_CST_PTD* p : objets<t_CST_PTD>())
      if (p->GetNomCSTMerged().find("AEROPT_") != std::string::npos) r.push_back(p);
    return r;
  }
  int32_t indexDe(const t_element3D* p_o) const {
    for (int32_t i = 0; i < nb(); ++i)
      if (objet(i) == p_o) return i;
    return -1;
  }

  // A reference point pair in the root list, named p_nom, with or without rotation point.
  t_CST_PTS* reference(const std::string& p_nom, bool p_avecRotation, const t_vect3& p_pos = {1, 2, 3}) {
    auto pts = std::make_unique<t_CST_PTS>();
    pts->SetNomCST(p_nom);
    pts->Pos = p_pos;
    pts->Liberte = 0;
    // The list takes ownership and hands back a base pointer. The cast holds because the object
    // was created as a t_CST_PTS just above.
    auto* R = static_cast<t_CST_PTS*>(model.f_listeObjRoot->AjouterCST(std::move(pts)));
    // The rotation point is a second entry in the root list, so a complete reference takes two
    // places and one without rotation takes one. Tests therefore read nb() before the export and
    // count from there.
    if (p_avecRotation) {
      auto rot = std::make_unique<t_CST_PTS>();
      rot->Nature = NPTS_Rot;
      rot->Liberte = 0;
      R->lienPAssoc = static_cast<t_CST_PTS*>(model.f_listeObjRoot->AjouterCST(std::move(rot)));
    }
    return R;
  }
};

// The rings as the wing computes them itself, against which the exported points are compared.
// a.Anneau(k, p) is ring k of part p, and parPartie holds the number of rings of each part.
struct Anneaux {
  t_sectionPointsArrays a;
  int32_t R = 0;
  std::vector<int32_t> parPartie;
};

Anneaux anneauxDe(t_Wing& w) {
  Anneaux r;
  w.CalculerPointsSections(r.a, r.R, 0.001f, nullptr, &r.parPartie);
  return r;
}

// ---- Reference and carrying pair

TEST(WingCSTReference, WithoutReferenceTheWingMakesItsPairInOrder) {
  // No reference name is set in the block, so the wing has to create its own pair. The expected
  // order is the t_CST_NUL, the position point, the rotation point and then the fabric.
  ExportAile x;
  ASSERT_TRUE(x.exporter());
  ASSERT_GE(x.nb(), 4);
  EXPECT_NE(nullptr, dynamic_cast<t_CST_NUL*>(x.objet(0)));
  auto* ref = dynamic_cast<t_CST_PTS*>(x.objet(1));
  auto* rot = dynamic_cast<t_CST_PTS*>(x.objet(2));
  ASSERT_NE(nullptr, ref);
  ASSERT_NE(nullptr, rot);
  EXPECT_EQ("W1 - WINGANCHORAGEREF", ref->GetNomCSTMerged());
  EXPECT_EQ("W1", ref->source);
  EXPECT_EQ(NPTS_Pos, ref->Nature);
  EXPECT_EQ(0, ref->Liberte);
  EXPECT_EQ(rot, ref->lienPAssoc);
  // The rotation point's name sits in its source; it has no CST name.
  EXPECT_EQ("W1 - WINGANCHORAGEREFROT", rot->source);
  EXPECT_EQ("", rot->GetNomCSTMerged());
  EXPECT_EQ(NPTS_Rot, rot->Nature);
  EXPECT_EQ(0, rot->Liberte);
  auto* tissu = dynamic_cast<t_CST_TIS*>(x.objet(3));
  ASSERT_NE(nullptr, tissu);
  EXPECT_EQ("Membrane_W1", tissu->NomCST);
  // Each grid point hangs on the pair through two links, lienP for the position and lienPr for the
  // rotation. ASSERT ends the test at the first wrong point instead of reporting up to 105 of
  // them.
  for (t_CST_PTD* p : x.aero()) {
    ASSERT_EQ(ref, p->lienP);
    ASSERT_EQ(rot, p->lienPr);
  }
}

// The block says "Mat" and "Hounds" while the list holds "MAT - HOUNDS", so the lookup has to work
// on the merged capital form. With both points found, the t_CST_NUL is followed directly by the
// fabric.
TEST(WingCSTReference, FoundReferenceWithItsRotationAddsNoPointOfItsOwn) {
  ExportAile x;
  x.w->pWing().f_RefPt1 = "Mat";
  x.w->pWing().f_RefInternePt1 = "Hounds";
  // Set here so that the check on the fabric below shows the flag being carried from the model to
  // the material.
  x.model.f_NonLinearFabric = false;
  t_CST_PTS* R = x.reference("MAT - HOUNDS", true);
  const int32_t avant = x.nb();
  ASSERT_TRUE(x.exporter());
  EXPECT_NE(nullptr, dynamic_cast<t_CST_NUL*>(x.objet(avant)));
  auto* tissu = dynamic_cast<t_CST_TIS*>(x.objet(avant + 1));
  ASSERT_NE(nullptr, tissu);
  EXPECT_FALSE(tissu->NonLinearFabric);
  // Guards the front() calls below, which are undefined on an empty vector.
  ASSERT_FALSE(x.aero().empty());
  EXPECT_EQ(R, x.aero().front()->lienP);
  EXPECT_EQ(R->lienPAssoc, x.aero().front()->lienPr);
}

TEST(WingCSTReference, FoundReferenceWithoutRotationGetsOne) {
  ExportAile x;
  x.w->pWing().f_RefPt1 = "Mat";
  x.w->pWing().f_RefInternePt1 = "Hounds";
  t_CST_PTS* R = x.reference("MAT - HOUNDS", false);
  // One entry so far, the position point. The export should add the t_CST_NUL at 1, the missing
  // rotation point at 2 and the fabric at 3, and the grid then joins the found position point with
  // the new rotation point.
  const int32_t avant = x.nb();
  ASSERT_TRUE(x.exporter());
  auto* rot = dynamic_cast<t_CST_PTS*>(x.objet(avant + 1));
  ASSERT_NE(nullptr, rot);
  EXPECT_EQ("W1 - WINGANCHORAGEREFROT", rot->source);
  EXPECT_EQ(NPTS_Rot, rot->Nature);
  EXPECT_EQ(R, x.aero().front()->lienP);
  EXPECT_EQ(rot, x.aero().front()->lienPr);
  EXPECT_NE(nullptr, dynamic_cast<t_CST_TIS*>(x.objet(avant + 2)));
}

TEST(WingCSTReference, InsideAMastFrameTheFrameNamesTheReference) {
  struct Cas {
    int32_t mode;
    std::string nomCherche;
  };
  // In mode 0 the reference is built from the frame's own two reference names. In mode 2 it comes
  // from the frame's identifier with "MOVEPT", because the wing then follows the point that moves
  // with the frame.
  for (const Cas& c : {Cas{0, "MAST - HOUNDS"}, Cas{2, "FRAME1 - MOVEPT"}}) {
    SceneRig scene;
    auto blocRepere = std::make_unique<t_pRepere_Mat>();
    blocRepere->f_RefPt1 = "Mast";
    blocRepere->f_RefInternePt1 = "Hounds";
    blocRepere->f_StructureRotationMode = c.mode;
    auto repere = std::make_unique<t_repere_mat>(std::move(blocRepere));
    repere->f_identificateur = "Frame1";
    ExportAile x(blocAile());
    t_repere_mat* r = x.scene.Ajouter(std::move(repere));
    // The wing again, now inside the frame.
    x.ajouter(blocAile(), r);
    // The first wing is still in the scene as "W1"; the new name keeps the two apart.
    x.w->f_identificateur = "W2";
    // A decoy bearing the name that the other mode would look for. It is complete and comes first
    // in the list, so a search that ignored the mode or took the first pair would land on it.
    t_CST_PTS* leurre = x.reference(c.mode == 0 ? "FRAME1 - MOVEPT" : "MAST - HOUNDS", true);
    t_CST_PTS* R = x.reference(c.nomCherche, true);
    ASSERT_TRUE(x.exporter()) << c.mode;
    ASSERT_FALSE(x.aero().empty());
    EXPECT_EQ(R, x.aero().front()->lienP) << c.mode;
    EXPECT_NE(leurre, x.aero().front()->lienP) << c.mode;
  }
}

// ---- Tube link

TEST(WingCSTTube, RotationModesOneAndTwo) {
  // Both modes put a tube pair and a link between the reference and the grid; mode 2 adds a lock
  // on the rotation.
  for (int32_t mode : {1, 2}) {
    ExportAile x;
    x.w->pWing().f_RefPt1 = "Mat";
    x.w->pWing().f_RefInternePt1 = "Hounds";
    x.w->pWing().f_StructureRotationMode = mode;
    t_CST_PTS* R = x.reference("MAT - HOUNDS", true, {1, 2, 3});
    // The reference fills places 0 and 1, so avant is 2: the t_CST_NUL comes at 2, the tube point
    // at 3, its rotation at 4 and the link at 5. Place 6 holds the lock in mode 2 and the fabric
    // in mode 1.
    const int32_t avant = x.nb();
    ASSERT_TRUE(x.exporter());
    auto* tube = dynamic_cast<t_CST_PTS*>(x.objet(avant + 1));
    auto* tubeRot = dynamic_cast<t_CST_PTS*>(x.objet(avant + 2));
    auto* lien = dynamic_cast<t_CST_LSN*>(x.objet(avant + 3));
    ASSERT_NE(nullptr, tube);
    ASSERT_NE(nullptr, tubeRot);
    ASSERT_NE(nullptr, lien);
    EXPECT_EQ("W1 - TUBEANCHORAGE", tube->GetNomCSTMerged());
    // The tube pair has Liberte 1, whereas the pair the wing creates as its own reference has 0.
    // The tube point starts at the position of the reference.
    EXPECT_EQ(1, tube->Liberte);
    EXPECT_TRUE(Proches(tube->Pos, {1, 2, 3}, kTol));
    EXPECT_EQ(tubeRot, tube->lienPAssoc);
    EXPECT_EQ("W1 - TUBEANCHORAGEROT", tubeRot->source);
    EXPECT_EQ(NPTS_Rot, tubeRot->Nature);
    EXPECT_EQ(1, tubeRot->Liberte);
    EXPECT_EQ("W1 - LIAISONTUBE", lien->nomCST);
    EXPECT_EQ(R, lien->lienP1);
    EXPECT_EQ(tube, lien->lienP2);
    EXPECT_EQ(double(GetMaxLSNStiffnessSuiviModel(x.model)), lien->raideurLiaison);
    // In mode 1 this place holds the fabric, so the cast gives null, and that is the expected
    // result there.
    auto* blocage = dynamic_cast<t_CST_LSQ*>(x.objet(avant + 4));
    if (mode == 1) {
      EXPECT_EQ(nullptr, blocage);
      EXPECT_NE(nullptr, dynamic_cast<t_CST_TIS*>(x.objet(avant + 4)));
    } else {
      ASSERT_NE(nullptr, blocage);
      EXPECT_EQ("W1 - BLOCAGEROTATIONTUBE", blocage->nomCST);
      EXPECT_EQ(R->lienPAssoc, blocage->lienPR1);
      EXPECT_EQ(tubeRot, blocage->lienPR2);
      EXPECT_EQ(1, blocage->typeBlocage);
      EXPECT_FLOAT_EQ(40 * 1000000.0f / 30, blocage->Kpenalisation);
      // Straight axis up y in the wing frame, placed by the model's placement.
      const t_mat44& G = x.model.f_MatMiseEnPlaceCST;
      // The direction is the difference of two placed points, so the translation in G cancels out;
      // normalising then removes the length of the wing.
      t_vect3 attendu = placer(G, x.w->VersRepereLocalWing(x.w->PointCintreWing(1)));
      const t_vect3 debut = placer(G, x.w->VersRepereLocalWing(x.w->PointCintreWing(0)));
      for (int k = 0; k < 3; ++k) attendu[size_t(k)] -= debut[size_t(k)];
      normer_3d(attendu);
      EXPECT_TRUE(Proches(blocage->VecteurLiaison, attendu, kTol));
    }
    // With a tube the grid must hang on the tube pair. Points left on the reference would bypass
    // the link.
    for (t_CST_PTD* p : x.aero()) {
      ASSERT_EQ(tube, p->lienP);
      ASSERT_EQ(tubeRot, p->lienPr);
    }
  }
}

// ---- Grid

TEST(WingCSTGrid, CountsNamesAndCodesOfOnePart) {
  ExportAile x;
  ASSERT_TRUE(x.exporter());
  const Anneaux r = anneauxDe(*x.w);
  ASSERT_EQ(r.parPartie, (std::vector<int32_t>{5}));
  const std::vector<t_CST_PTD*> aero = x.aero();
  // A chord has 21 points, hence 20 intervals, and the 5 rings leave 4 strips between them. That
  // makes 105 points and 80 cells of two triangles, 160 in all.
  ASSERT_EQ(aero.size(), 21u * 5u);
  EXPECT_EQ(x.objets<t_CST_T3L>().size(), 2u * 20u * 4u);
  struct Cas {
    int32_t anneau, point, code;
  };
  // The code depends on the place in the grid. The four corners have -5, -4, -2 and -3, the inside
  // of the first ring 3 and of the last ring 1. On a ring in between, the first point has 2, the
  // last 0 and the others -1.
  const Cas cas[] = {{0, 0, -5}, {0, 7, 3}, {0, 20, -4}, {4, 0, -2}, {4, 13, 1},
                     {4, 20, -3}, {2, 0, 2}, {2, 10, -1}, {2, 20, 0}};
  for (const Cas& c : cas) {
    // Points are stored ring after ring, so ring 4, point 13 is at 4 * 21 + 13 = 97.
    const t_CST_PTD* p = aero[size_t(c.anneau * 21 + c.point)];
    EXPECT_EQ(c.code, p->typePointSP) << c.anneau << " " << c.point;
    EXPECT_EQ(c.code, p->typePointSPAero) << c.anneau << " " << c.point;
    EXPECT_EQ("W1", p->source);
    // Names count rings and points from one, unlike the indices: ring 0, point 0 becomes
    // AeroPt_1_1.
    EXPECT_EQ(ConstruireNomCST("W1",
                               "AeroPt_" + std::to_string(c.anneau + 1) + "_" + std::to_string(c.point + 1) +
                                   "_type" + std::to_string(c.code),
                               MT_SINVEL),
              p->GetNomCSTMerged());
  }
  // The loop takes its expected names from ConstruireNomCST, so this literal is what fixes the
  // final spelling, capitals included.
  EXPECT_EQ("W1 - AEROPT_1_1_TYPE-5", aero.front()->GetNomCSTMerged());

  const std::vector<t_CST_VOI*> panneaux = x.objets<t_CST_VOI>();
  ASSERT_EQ(panneaux.size(), 1u);
  EXPECT_EQ("W1_Part1", panneaux[0]->nomCST);
  EXPECT_EQ("W1", panneaux[0]->source);
  EXPECT_EQ(x.w, panneaux[0]->dataElemSource);
  EXPECT_EQ(panneaux[0]->listeNomPanneaux.Lines(), (std::vector<std::string>{"W1"}));
  ASSERT_EQ(x.model.f_WingsInfos.Count(), 1);
  EXPECT_EQ("W1_Part1", x.model.f_WingsInfos.get_element(0)->f_nomSuivi);
  // A lone part is isolated.
  EXPECT_EQ(1, x.model.f_WingsInfos.get_element(0)->f_WingElementIsolated);
}

TEST(WingCSTGrid, PointsSitOnChordsPlacedByTheirFrame) {
  t_mat44 repere;
  // A frame other than the identity, so that a product left out or taken in the wrong order moves
  // the points and fails the test.
  MatriceTransformation44({0, 0, 0.3f}, {2, -1, 0.5f}, 1, repere);
  for (bool global : {false, true}) {
    ExportAile x;
    x.w->f_positionnementGlobal = global;
    x.model.f_FLowModelAccuracyMode = 3;
    ASSERT_TRUE(x.exporter(repere));
    const Anneaux r = anneauxDe(*x.w);
    // Expected placement: the model's matrix alone for a global wing, otherwise model * (repere *
    // f_position). The order matters, since the wing's own position is applied to the points first
    // and the model's matrix last.
    t_mat44 M = x.model.f_MatMiseEnPlaceCST;
    if (!global) {
      t_mat44 R0;
      ProduitMatrices44(repere, x.w->f_position, R0);
      ProduitMatrices44(x.model.f_MatMiseEnPlaceCST, R0, M);
    }
    const std::vector<t_CST_PTD*> aero = x.aero();
    ASSERT_EQ(aero.size(), 105u);
    const t_CST_PTS* ref = dynamic_cast<t_CST_PTS*>(x.objet(1));
    ASSERT_NE(nullptr, ref);
    for (int32_t k = 0; k < 5; ++k) {
      const std::vector<t_vect3>& anneau = r.a.Anneau(k, 0);
      const t_vect3 J = placer(M, x.w->VersRepereLocalWing(anneau[0]));
      // Ring point 36 is the far end of the chord, halfway round a contour of 72 points, the
      // block's default.
      const t_vect3 K = placer(M, x.w->VersRepereLocalWing(anneau[36]));
      for (int32_t i = 0; i <= 20; i += 5) {
        // Chord points are evenly spaced on the straight line from J to K: i = 5 gives a quarter
        // of the way and i = 20 gives K itself.
        const float f = float(i) / 20;
        const t_vect3 attendu{J[0] + (K[0] - J[0]) * f, J[1] + (K[1] - J[1]) * f, J[2] + (K[2] - J[2]) * f};
        const t_CST_PTD* p = aero[size_t(k * 21 + i)];
        EXPECT_TRUE(Proches(GetPositionAbsoluePtCST(p), attendu, kTol)) << global << " " << k << " " << i;
        EXPECT_EQ(ref, p->lienP);
      }
    }
    for (const t_CST_T3L* t : x.objets<t_CST_T3L>()) {
      const t_vect3 A1 = GetPositionAbsoluePtCST(t->lienP1), A2 = GetPositionAbsoluePtCST(t->lienP2),
                    A3 = GetPositionAbsoluePtCST(t->lienP3);
      // Each rest length is that of the side facing the corner with the same number, so L1 joins
      // points 2 and 3.
      ASSERT_NEAR(t->L1, distance_3d(A2, A3), kTol);
      ASSERT_NEAR(t->L2, distance_3d(A3, A1), kTol);
      ASSERT_NEAR(t->L3, distance_3d(A1, A2), kTol);
      ASSERT_EQ(-1, t->indiceRenfortParent);
      ASSERT_NE(nullptr, t->Tissu);
      ASSERT_EQ("Membrane_W1", t->Tissu->NomCST);
    }
    // The first two triangles of the first chord interval.
    const std::vector<t_CST_T3L*> t = x.objets<t_CST_T3L>();
    // Point 21 is point 0 on the next ring, so the cell 0, 1, 22, 21 is cut along the diagonal
    // from 0 to 22. Both triangles turn the same way, and swapping two corners in one would flip
    // its normal.
    EXPECT_EQ(aero[0], t[0]->lienP1);
    EXPECT_EQ(aero[1], t[0]->lienP2);
    EXPECT_EQ(aero[22], t[0]->lienP3);
    EXPECT_EQ(aero[0], t[1]->lienP1);
    EXPECT_EQ(aero[22], t[1]->lienP2);
    EXPECT_EQ(aero[21], t[1]->lienP3);
    const t_CST_VOI* voi = x.objets<t_CST_VOI>().front();
    // These two counts go with the accuracy mode 3 set on the model above.
    EXPECT_EQ(15, voi->Nx);
    EXPECT_EQ(25, voi->Ny);
    ASSERT_EQ(voi->listePTSPTD.size(), aero.size());
    // The panel must list the points in grid order, the same ring-after-ring sequence as in the
    // root list.
    for (size_t i = 0; i < aero.size(); ++i) ASSERT_EQ(aero[i], voi->listePTSPTD[i]);
  }
}

TEST(WingCSTGrid, EachPartUsesItsOwnRingsAndIsolation) {
  // Part 1 far aside: both parts isolated.
  {
    ExportAile x(blocAile({{-0.5f, 0}, {-0.5f, 10}}));
    ASSERT_TRUE(x.exporter());
    const Anneaux r = anneauxDe(*x.w);
    ASSERT_EQ(r.parPartie, (std::vector<int32_t>{5, 5}));
    const std::vector<t_CST_PTD*> aero = x.aero();
    ASSERT_EQ(aero.size(), 2u * 105u);
    EXPECT_EQ(x.objets<t_CST_T3L>().size(), 2u * 160u);
    const t_mat44& G = x.model.f_MatMiseEnPlaceCST;
    // Part 1's chord runs from its ring point 0 to its ring point 36.
    const t_vect3 J = placer(G, x.w->VersRepereLocalWing(r.a.Anneau(2, 1)[0]));
    const t_vect3 K = placer(G, x.w->VersRepereLocalWing(r.a.Anneau(2, 1)[36]));
    // Part 0 takes the first 105 points, so index 105 + 2 * 21 = 147 is the first point of ring 2
    // in part 1.
    EXPECT_TRUE(Proches(GetPositionAbsoluePtCST(aero[105 + 2 * 21]), J, kTol));
    EXPECT_TRUE(Proches(GetPositionAbsoluePtCST(aero[105 + 2 * 21 + 20]), K, kTol));
    // Ring numbers start again for each part and the part is not in the name, so both parts own a
    // point called AEROPT_1_1.
    EXPECT_EQ("W1 - AEROPT_1_1_TYPE-5", aero[105]->GetNomCSTMerged());
    const std::vector<t_CST_VOI*> panneaux = x.objets<t_CST_VOI>();
    ASSERT_EQ(panneaux.size(), 2u);
    EXPECT_EQ("W1_Part2", panneaux[1]->nomCST);
    ASSERT_EQ(x.model.f_WingsInfos.Count(), 2);
    EXPECT_EQ("W1_Part2", x.model.f_WingsInfos.get_element(1)->f_nomSuivi);
    EXPECT_EQ(1, x.model.f_WingsInfos.get_element(0)->f_WingElementIsolated);
    EXPECT_EQ(1, x.model.f_WingsInfos.get_element(1)->f_WingElementIsolated);
  }
  // Part 1 starts where part 0's chord ends: part 0 is not isolated, part 1 (whose
  // chord end is a whole chord away from part 0's start) is.
  {
    // A probe wing of one part, used to measure the chord vector of ring 0 before the second part
    // is placed.
    ExportAile x0;
    const Anneaux r0 = anneauxDe(*x0.w);
    const t_vect3 a = r0.a.Anneau(0, 0)[0], b = r0.a.Anneau(0, 0)[36];
    // In the straight wing's frame the section's x runs along the wing's e2 = x.
    ASSERT_NEAR(a[1], b[1], 1e-5f);
    // An offset moves the ring the opposite way, so the chord vector b - a is subtracted to put
    // the start of part 1 on the end of part 0.
    ExportAile x(blocAile({{-0.5f, 0}, {-0.5f - (b[0] - a[0]), -(b[2] - a[2])}}));
    const Anneaux r = anneauxDe(*x.w);
    // Checks that the two ends really meet; without this the isolation flags below would prove
    // nothing.
    ASSERT_TRUE(Proches(r.a.Anneau(0, 1)[0], r.a.Anneau(0, 0)[36], 1e-3f));
    ASSERT_TRUE(x.exporter());
    ASSERT_EQ(x.model.f_WingsInfos.Count(), 2);
    EXPECT_EQ(0, x.model.f_WingsInfos.get_element(0)->f_WingElementIsolated);
    EXPECT_EQ(1, x.model.f_WingsInfos.get_element(1)->f_WingElementIsolated);
  }
}

TEST(WingCSTGrid, PartsWithDifferentRingCountsKeepTheirOwn) {
  // Part 1 triples its width between close levels: 5 transition rings, while part 0
  // gets Round(30) + 1.
  auto b = blocAile({{-0.5f, 0}}, {0, 0.3f});
  b->f_WingNbMeshSections = 30;
  for (int32_t j = 0; j < 2; ++j) {
    // The chord grows from 0.4 to 1.3 over a height of 0.3, which brings the transition rings into
    // play for this part alone.
    auto s1 = sectionAile(j, 1, {2, 0}, j == 0 ? 0.4f : 1.3f);
    s1->f_ConnectedToPart = 0;
    s1->f_ConnectedToConnexion = "C";
    b->f_sections.ajouterSection(std::move(s1));
  }
  ExportAile x(std::move(b));
  ASSERT_TRUE(x.exporter());
  const Anneaux r = anneauxDe(*x.w);
  ASSERT_EQ(r.parPartie, (std::vector<int32_t>{31, 5}));
  const std::vector<t_CST_PTD*> aero = x.aero();
  // 21 * (31 + 5) = 756 points. The strips are counted per part, 30 + 4, because no cell joins the
  // last ring of one part to the first of the next.
  ASSERT_EQ(aero.size(), 21u * (31u + 5u));
  EXPECT_EQ(x.objets<t_CST_T3L>().size(), 2u * 20u * (30u + 4u));
  // Part 1's last ring is its fifth, with the last-ring codes.
  EXPECT_EQ("W1 - AEROPT_5_1_TYPE-2", aero[21 * 31 + 4 * 21]->GetNomCSTMerged());
  EXPECT_EQ("W1 - AEROPT_31_21_TYPE-3", aero[21 * 31 - 1]->GetNomCSTMerged());
  const t_mat44& G = x.model.f_MatMiseEnPlaceCST;
  EXPECT_TRUE(Proches(GetPositionAbsoluePtCST(aero[21 * 31 + 4 * 21 + 20]),
                      placer(G, x.w->VersRepereLocalWing(r.a.Anneau(4, 1)[36])), kTol));
  const std::vector<t_CST_VOI*> panneaux = x.objets<t_CST_VOI>();
  ASSERT_EQ(panneaux.size(), 2u);
  EXPECT_EQ(panneaux[0]->listePTSPTD.size(), 21u * 31u);
  EXPECT_EQ(panneaux[1]->listePTSPTD.size(), 21u * 5u);
}

// ---- Induced anchorages

TEST(WingCSTAnchorages, SegmentsOnlyForBLSEGNames) {
  auto b = blocAile();
  b->listeNoms.Add("BLSEG1");
  b->listePoints.ajouter({0.2f, 0, 0.5f});
  ExportAile x(std::move(b));
  ASSERT_TRUE(x.exporter());
  // Anchorages are added last, so they are counted back from the end whatever the size of the
  // grid.
  const int32_t n = x.nb();
  ASSERT_GE(n, 4);
  // Anc_0, Anc_1, BLSEG1 and its segment, last.
  auto* anc0 = dynamic_cast<t_CST_PTD*>(x.objet(n - 4));
  auto* anc1 = dynamic_cast<t_CST_PTD*>(x.objet(n - 3));
  auto* blseg = dynamic_cast<t_CST_PTD*>(x.objet(n - 2));
  auto* segment = dynamic_cast<t_CST_BLSEG*>(x.objet(n - 1));
  ASSERT_NE(nullptr, anc0);
  ASSERT_NE(nullptr, anc1);
  ASSERT_NE(nullptr, blseg);
  ASSERT_NE(nullptr, segment);
  EXPECT_EQ("W1 - ANC_0", anc0->GetNomCSTMerged());
  EXPECT_EQ("W1 - ANC_1", anc1->GetNomCSTMerged());
  EXPECT_EQ("W1 - BLSEG1", blseg->GetNomCSTMerged());
  EXPECT_EQ("W1_Anc_BLSEG1", segment->nomCST);
  EXPECT_EQ("W1", segment->source);
  ASSERT_EQ(segment->liste.size(), 1u);
  EXPECT_EQ(blseg, segment->liste[0]);
  // Anc_0 and Anc_1 get no segment; the prefix in the name decides.
  EXPECT_EQ(1u, x.objets<t_CST_BLSEG>().size());
  // Placed without going through the wing frame again.
  const t_mat44& G = x.model.f_MatMiseEnPlaceCST;
  const t_liste_vect3& ancrages = x.w->GetAncragesInduits();
  // GetAncragesInduits lists the two axis ends first and then the block's named points, so index 2
  // is BLSEG1.
  EXPECT_TRUE(Proches(GetPositionAbsoluePtCST(anc1), placer(G, ancrages.get_element(1)), kTol));
  EXPECT_TRUE(Proches(GetPositionAbsoluePtCST(blseg), placer(G, ancrages.get_element(2)), kTol));
  EXPECT_EQ(x.objet(1), blseg->lienP);
}

// ---- Admission and bad input

TEST(WingCSTAdmission, AlreadyExportedOrWithoutModelAddsNothing) {
  ExportAile x;
  x.deja.Add("W1");
  EXPECT_FALSE(x.exporter());
  EXPECT_EQ(0, x.nb());
  // A fresh list without "W1" in it, so that the null model is the one reason left for the
  // refusal.
  TStringList deja;
  EXPECT_FALSE(x.w->CompleterListeElementCSTFile(mat44_identite, mat44_identite, nullptr, nullptr, false, nullptr,
                                                 true, false, &deja, nullptr, nullptr, nullptr, false));
  EXPECT_EQ(0, x.nb());
  EXPECT_EQ(0, x.model.f_WingsInfos.Count());
}

TEST(WingCSTAdmission, WithoutRingsOnlyReferenceMaterialAndAnchorages) {
  // One level gives no rings, so the grid, the panel and the wing record are left out, yet the
  // export still succeeds.
  ExportAile x(blocAile({{-0.5f, 0}}, {0}));
  ASSERT_TRUE(x.exporter());
  EXPECT_TRUE(x.aero().empty());
  EXPECT_TRUE(x.objets<t_CST_T3L>().empty());
  EXPECT_TRUE(x.objets<t_CST_VOI>().empty());
  EXPECT_EQ(0, x.model.f_WingsInfos.Count());
  EXPECT_EQ(1u, x.objets<t_CST_TIS>().size());
  EXPECT_NE(nullptr, dynamic_cast<t_CST_PTS*>(x.objet(1)));
}

// ---- Solved rig

TEST(WingSolvedRig, AnchoragesTakeTheSolvedPositions) {
  ExportAile x;
  t_CST_listeObject resolu;
  // This list stands alone, outside a model, so it is made its own top.
  resolu.topliste = &resolu;
  auto rot = std::make_unique<t_CST_PTS>();
  rot->Nature = NPTS_Rot;
  auto* R = static_cast<t_CST_PTS*>(resolu.AjouterCST(std::move(rot)));
  auto ptd = std::make_unique<t_CST_PTD>();
  ptd->SetNomCST("W1 - ANC_1");
  // The expected anchorage is this position merely taken into the wing frame, so a rotation point
  // left at its defaults must not move it.
  ptd->f_Pos = {0.3f, 4, -0.2f};
  ptd->lienPr = R;
  resolu.AjouterCST(std::move(ptd));

  // The wing keeps the pointer and makes no copy, so the list has to live as long as it is set.
  // The last argument selects the model type: 7 gives MT_SINVEL here and 3 gives MT_QEL further
  // down.
  x.w->setListeObjRigDeforme(&resolu, nullptr, mat44_identite, 7);
  EXPECT_EQ(MT_SINVEL, x.w->f_modelTypeRigDeforme);
  EXPECT_EQ(&resolu, x.w->f_ListeObjRigDeforme);
  // Asks for the anchorages to be rebuilt. The test repeats it after a change of list and before
  // reading them again.
  x.w->invalider3D();
  const t_liste_vect3& ancrages = x.w->GetAncragesInduits();
  ASSERT_EQ(2, ancrages.Count());
  EXPECT_TRUE(Proches(ancrages.get_element(1), x.w->VersRepereLocalWing({0.3f, 4, -0.2f}), kTol));
  // Anc_0 has no solved point: it keeps the axis start.
  EXPECT_TRUE(Proches(ancrages.get_element(0), x.w->VersRepereLocalWing(x.w->PointCintreWing(0)), kTol));

  x.w->setListeObjRigDeforme(&resolu, nullptr, mat44_identite, 3);
  EXPECT_EQ(MT_QEL, x.w->f_modelTypeRigDeforme);
  // Without a list the anchorages return to the axis ends. It also drops the pointer before resolu
  // is destroyed, since the wing, declared earlier, lives longer.
  x.w->setListeObjRigDeforme(nullptr, nullptr, mat44_identite, 0);
  x.w->invalider3D();
  EXPECT_TRUE(Proches(x.w->GetAncragesInduits().get_element(1),
                      x.w->VersRepereLocalWing(x.w->PointCintreWing(1)), kTol));
}

}  // namespace aile_cst_test
