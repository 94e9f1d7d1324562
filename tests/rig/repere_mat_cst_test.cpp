// The structural export of the mast frame: nothing for a fixed frame; for a frame that
// may rotate, its reference, moving point and the links between them, on which the
// elements inside the frame hang.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "rig_fixtures.h"
#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "rig/mat_cst.h"
#include "rig/rail.h"
#include "rig/repere_mat.h"
#include "structural_model/cst_ancrages.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"
#include "support/rig_scene_fixture.h"

namespace repere_mat_cst_test {

using testrig::placer;
using testrig::Proches;
using testrig::SceneRig;

// Positions here come out of chained float matrix products and a quarter turn, so they are
// compared within this margin and not for equality.
constexpr float kTol = 1e-5f;

// The frame FR on MAST / HOUNDS in a scene, a model of one kind and the export call.
struct ExportRepere {
  SceneRig scene;
  t_SuiviModelFile model;
  // Names of the elements already exported. The export reads it to skip a frame and adds to it
  // when it handles one, so a test can fill it beforehand or inspect it afterwards.
  TStringList deja;
  // Not owned: the scene holds the frame, so the pointer is good for as long as this fixture
  // lives.
  t_repere_mat* repere = nullptr;
  t_mat44 repereParent = mat44_identite;

  ExportRepere(t_modelType p_type, int32_t p_mode, const t_vect3& p_axe = {1, 0, 0}) : model(p_type, 1, false) {
    // The link stiffnesses expected below derive from this length, for example 40 * 1e9 / 30 for
    // the position link.
    model.f_BoatLengthFeet = 40;
    auto bloc = std::make_unique<t_pRepere_Mat>();
    bloc->f_RefPt1 = "MAST";
    bloc->f_RefInternePt1 = "HOUNDS";
    bloc->f_StructureRotationMode = p_mode;
    bloc->f_StructureAxis = p_axe;
    repere = scene.Ajouter(std::make_unique<t_repere_mat>(std::move(bloc)));
    // The block was given no name, so the identifier is set on the element itself. It becomes the
    // prefix of the exported names, as in "FR - MOVEPT".
    repere->f_identificateur = "FR";
    // The parent's frame: a quarter turn about z and a shift.
    MatriceTransformation44({0, 0, std::numbers::pi_v<float> / 2}, {1, 2, 3}, 1, repereParent);
  }

  // Exports into the root list of the model, with the fixture's own name list, so whatever a test
  // put in either one beforehand is seen by the export.
  bool exporter() {
    return repere->CompleterListeElementCSTFile(repereParent, mat44_identite, &model, model.f_listeObjRoot.get(),
                                                false, nullptr, true, false, &deja, nullptr, nullptr, nullptr, false);
  }

  // Takes a point of the frame to the model's axes: the frame's own placement applies first, then
  // the parent's, then the model's set-up matrix. The product order matters, because the parent
  // both turns and shifts.
  t_mat44 M() const {
    t_mat44 a, m;
    ProduitMatrices44(repereParent, repere->f_position, a);
    ProduitMatrices44(model.f_MatMiseEnPlaceCST, a, m);
    return m;
  }

  // The separator and letter case depend on the kind of model: the suffix MovePt gives "FR -
  // MOVEPT" for MT_SINVEL but "FR|MovePt" for MT_QEL.
  std::string nom(const std::string& p_suffixe) const { return ConstruireNomCST("FR", p_suffixe, model.f_modelType); }

  // Looks among the direct children of the root only. A null result is meaningful: tests use it to
  // show that a point was not made.
  t_CST_PTS* pts(const std::string& p_suffixe) const {
    for (int32_t i = 0; i < model.f_listeObjRoot->NbEnfants(); ++i)
      if (auto* p = dynamic_cast<t_CST_PTS*>(model.f_listeObjRoot->Enfant(i)))
        if (p->GetNomCSTMerged() == nom(p_suffixe)) return p;
    return nullptr;
  }

  template <class T>
  std::vector<T*> objets() const {
    return rigfix::ObjetsRacine<T>(model);
  }

  int32_t nbObjets() const { return model.f_listeObjRoot->NbEnfants(); }

  // The reference point of the model, with its rotation point when asked.
  t_CST_PTS* reference(const t_vect3& p_pos, bool p_avecRotation) {
    auto* racine = model.f_listeObjRoot.get();
    auto p = std::make_unique<t_CST_PTS>();
    p->SetNomCST(ConstruireNomCST("MAST", "HOUNDS", model.f_modelType));
    p->Pos = p_pos;
    auto* ref = static_cast<t_CST_PTS*>(racine->AjouterCST(std::move(p)));
    if (p_avecRotation) {
      auto r = std::make_unique<t_CST_PTS>();
      r->Nature = NPTS_Rot;
      // The rotation point gets no name, so it can be reached only through this link. Both points
      // enter the list before the export runs, ahead of anything it adds.
      ref->lienPAssoc = static_cast<t_CST_PTS*>(racine->AjouterCST(std::move(r)));
    }
    return ref;
  }
};

// Names in list order from index p_depuis on, so a test can leave out what it placed itself. An
// object of another type gives "?", which makes the comparison fail instead of passing unnoticed.
std::vector<std::string> noms(const ExportRepere& x, int32_t p_depuis) {
  std::vector<std::string> r;
  for (int32_t i = p_depuis; i < x.nbObjets(); ++i) {
    t_element3D* o = x.model.f_listeObjRoot->Enfant(i);
    if (auto* p = dynamic_cast<t_CST_PT*>(o)) r.push_back(p->GetNomCSTMerged());
    else if (auto* l = dynamic_cast<t_CST_LSN*>(o)) r.push_back(l->nomCST);
    else if (auto* q = dynamic_cast<t_CST_LSQ*>(o)) r.push_back(q->nomCST);
    else r.push_back("?");
  }
  return r;
}

TEST(RepereMatCST, RotationModeZeroAddsNothing) {
  ExportRepere x(MT_SINVEL, 0);
  EXPECT_TRUE(x.exporter());
  EXPECT_EQ(0, x.nbObjets());
  // The frame is recorded as handled even though it produced no object.
  EXPECT_EQ(std::vector<std::string>{"FR"}, x.deja.Lines());
}

TEST(RepereMatCST, WithoutReferenceAFixedOneIsMadeThenTheMovingPairAndLinks) {
  // The axis has length 2 on purpose: the link must receive a unit vector.
  ExportRepere x(MT_SINVEL, 2, {2, 0, 0});
  ASSERT_TRUE(x.exporter());
  // The order counts too: the reference pair, the moving pair, then the links, which point to
  // those four points and so come after them.
  EXPECT_EQ((std::vector<std::string>{"FR - REFPT", "FR - REFROT", "FR - MOVEPT", "FR - MOVEROT", "FR - LINKPOS",
                                      "FR - LINKROT"}),
            noms(x, 0));
  t_CST_PTS* refPt = x.pts("RefPt");
  t_CST_PTS* refRot = x.pts("RefRot");
  t_CST_PTS* movePt = x.pts("MovePt");
  t_CST_PTS* moveRot = x.pts("MoveRot");
  ASSERT_TRUE(refPt && refRot && movePt && moveRot);
  // With no reference in the model, both position points are expected at the frame's own origin.
  const t_vect3 origine = placer(x.M(), {0, 0, 0});
  EXPECT_TRUE(Proches(origine, refPt->Pos, kTol));
  EXPECT_EQ(NPTS_Pos, refPt->Nature);
  EXPECT_EQ(0, refPt->Liberte);
  EXPECT_EQ(refRot, refPt->lienPAssoc);
  EXPECT_EQ(NPTS_Rot, refRot->Nature);
  EXPECT_EQ(0, refRot->Liberte);
  EXPECT_TRUE(Proches(origine, movePt->Pos, kTol));
  EXPECT_EQ(NPTS_Pos, movePt->Nature);
  // Liberte separates the two pairs: 0 on the reference points, 1 on the moving ones.
  EXPECT_EQ(1, movePt->Liberte);
  EXPECT_EQ(moveRot, movePt->lienPAssoc);
  EXPECT_EQ(NPTS_Rot, moveRot->Nature);
  EXPECT_EQ(1, moveRot->Liberte);
  for (t_CST_PTS* p : {refPt, refRot, movePt, moveRot}) EXPECT_EQ("FR", p->source);

  const t_CST_LSN& linkPos = *x.objets<t_CST_LSN>().at(0);
  EXPECT_EQ("FR", linkPos.source);
  EXPECT_EQ(refPt, linkPos.lienP1);
  EXPECT_EQ(movePt, linkPos.lienP2);
  EXPECT_DOUBLE_EQ(GetMaxLSNStiffnessSuiviModel(x.model), linkPos.raideurLiaison);
  // The same stiffness as a plain number, about 1.333e9, so that a change inside the shared
  // function is noticed as well. The margin of 1e3 is less than one part in a million.
  EXPECT_NEAR(40.0 * 1e9 / 30, linkPos.raideurLiaison, 1e3);

  const t_CST_LSQ& linkRot = *x.objets<t_CST_LSQ>().at(0);
  EXPECT_EQ("FR", linkRot.source);
  EXPECT_EQ(refRot, linkRot.lienPR1);
  EXPECT_EQ(moveRot, linkRot.lienPR2);
  // The rotation mode of the block reaches the link unchanged.
  EXPECT_EQ(2, linkRot.typeBlocage);
  // About 1.333e6, a thousand times less than the stiffness of the position link.
  EXPECT_FLOAT_EQ(float(40.0 * 1000000.0 / 30), linkRot.Kpenalisation);
  // The unit x axis turned a quarter about z, then into the model's axes.
  EXPECT_TRUE(Proches(placer(x.model.f_MatMiseEnPlaceCST, {0, 1, 0}), linkRot.VecteurLiaison, kTol));
  // The whole path of the axis: (2, 0, 0) is reduced to (1, 0, 0), the parent's quarter turn makes
  // it (0, 1, 0), and the model's axes make it (0, 0, 1).
  EXPECT_TRUE(Proches({0, 0, 1}, linkRot.VecteurLiaison, kTol));
}

TEST(RepereMatCST, AFoundReferenceIsUsedWithItsRotationPoint) {
  struct Cas {
    const char* quoi;
    bool dependant;
    bool avecRotation;
  };
  for (const Cas& c : {Cas{"structural", false, true}, Cas{"dependent", true, true},
                       Cas{"structural without rotation", false, false}}) {
    SCOPED_TRACE(c.quoi);
    ExportRepere x(MT_EF, 3);
    t_element3D* E = nullptr;
    t_CST_PTS* Er = nullptr;
    t_vect3 position{0, 0, 0};
    if (c.dependant) {
      auto* base = x.reference({1, 1, 1}, true);
      // The helper named this point after the reference. It is renamed so that only the dependent
      // point below answers to "MAST - HOUNDS".
      base->SetNomCST("BASE");
      auto ptd = std::make_unique<t_CST_PTD>();
      ptd->SetNomCST("MAST - HOUNDS");
      ptd->lienP = base;
      ptd->lienPr = base->lienPAssoc;
      ptd->f_Pos = {0, 0, 4};
      E = x.model.f_listeObjRoot->AjouterCST(std::move(ptd));
      Er = base->lienPAssoc;
      // The dependent point lies at its base plus its offset: (1, 1, 1) + (0, 0, 4).
      position = {1, 1, 5};
    } else {
      auto* ref = x.reference({3, 4, 5}, c.avecRotation);
      E = ref;
      // Null in the case without rotation; it is filled in after the export, once the missing
      // point has been made.
      Er = ref->lienPAssoc;
      position = {3, 4, 5};
    }
    // Marks where the objects added by the export begin.
    const int32_t avant = x.nbObjets();
    ASSERT_TRUE(x.exporter());
    std::vector<std::string> attendus = {"FR - MOVEPT", "FR - MOVEROT", "FR - LINKPOS", "FR - LINKROT"};
    // Only the missing half of the reference is made, and it comes before the moving pair.
    if (!c.avecRotation) attendus.insert(attendus.begin(), "FR - REFROT");
    EXPECT_EQ(attendus, noms(x, avant));
    EXPECT_EQ(nullptr, x.pts("RefPt"));
    if (!c.avecRotation) {
      Er = x.pts("RefRot");
      ASSERT_NE(nullptr, Er);
      EXPECT_EQ(0, Er->Liberte);
      EXPECT_EQ(NPTS_Rot, Er->Nature);
    }
    // The moving point starts where the found reference is, not at the origin given by the frame's
    // matrices.
    EXPECT_TRUE(Proches(position, x.pts("MovePt")->Pos, kTol));
    // The position link starts at the found point itself, even a dependent one, while the rotation
    // link starts at the rotation point of its base.
    EXPECT_EQ(E, x.objets<t_CST_LSN>().at(0)->lienP1);
    EXPECT_EQ(Er, x.objets<t_CST_LSQ>().at(0)->lienPR1);
    EXPECT_EQ(3, x.objets<t_CST_LSQ>().at(0)->typeBlocage);
  }
}

TEST(RepereMatCST, QelNamesAndPrefixedReference) {
  ExportRepere x(MT_QEL, 1);
  auto p = std::make_unique<t_CST_PTS>();
  // The search must find the reference under this prefixed name. The names made for the frame
  // carry no prefix.
  p->SetNomCST("qel_MAST|HOUNDS");
  auto* ref = static_cast<t_CST_PTS*>(x.model.f_listeObjRoot->AjouterCST(std::move(p)));
  ASSERT_TRUE(x.exporter());
  EXPECT_EQ((std::vector<std::string>{"qel_MAST|HOUNDS", "FR|RefRot", "FR|MovePt", "FR|MoveRot", "FR|LinkPos",
                                      "FR|LinkRot"}),
            noms(x, 0));
  // No FR|RefPt was made, and the position link starts at the prefixed point.
  EXPECT_EQ(ref, x.objets<t_CST_LSN>().at(0)->lienP1);
}

TEST(RepereMatCST, HiddenOrAlreadyExportedFrameAddsNothing) {
  ExportRepere cache(MT_SINVEL, 2);
  cache.repere->f_aDessiner = false;
  EXPECT_FALSE(cache.exporter());
  // The inner step is called directly as well, to show that it adds nothing for a hidden frame
  // either.
  cache.repere->CompleterListeElementCSTFileLocal(mat44_identite, mat44_identite, &cache.model,
                                                  cache.model.f_listeObjRoot.get(), false, nullptr, true, false,
                                                  &cache.deja, nullptr, nullptr);
  EXPECT_EQ(0, cache.nbObjets());
  // Unlike a frame with rotation mode 0, a hidden frame is not recorded as handled.
  EXPECT_EQ(0, cache.deja.Count());

  ExportRepere deja(MT_SINVEL, 2);
  deja.deja.Add("FR");
  deja.exporter();
  EXPECT_EQ(0, deja.nbObjets());
  // The count stays at 1, so the name is not entered a second time.
  EXPECT_EQ(1, deja.deja.Count());
}

TEST(RepereMatCST, AnElementInsideHangsOnTheMovingPoint) {
  // Sets up the search through which an element's export finds the mast frame around it. It has to
  // be in place before the export.
  EnregistrerRechercheRepereMatCST();
  ExportRepere x(MT_SINVEL, 2);
  auto bloc = std::make_unique<t_pRail>();
  auto d = std::make_unique<t_param_ancrage_induit>();
  d->nom = "T";
  d->modeAncrageInduit = 1;
  // Two anchorages are asked for under the name T; the first is exported as "R1 - T1".
  d->nb = 2;
  d->PtRail2 = {0, 0, 1};
  bloc->listeParamsAncragesInduits->ajouter(std::move(d));
  // The rail is a child of the frame, so exporting the frame exports the rail too.
  auto* rail = x.scene.Ajouter(std::make_unique<t_Rail>(std::move(bloc)), x.repere);
  rail->f_identificateur = "R1";
  ASSERT_TRUE(x.exporter());
  // Takes the mast frame search out again once the export is done, so that it does not stay set
  // for later tests.
  SetMastFrameLookup(nullptr);

  t_CST_PT* movePt = x.model.f_listeObjRoot->RecherchePTDPTSByIdent("FR - MOVEPT", true, true, false);
  ASSERT_NE(nullptr, movePt);
  // The rail makes no start point of its own, since its anchorages hang on the frame's moving
  // point.
  EXPECT_EQ(nullptr, x.model.f_listeObjRoot->RecherchePTDPTSByIdent("R1 - TRACKSTART", true, true, false));
  auto* t1 = dynamic_cast<t_CST_PTD*>(x.model.f_listeObjRoot->RecherchePTDPTSByIdent("R1 - T1", true, true, false));
  ASSERT_NE(nullptr, t1);
  EXPECT_EQ(movePt, t1->lienP);
  // A dependent point needs both halves of its support: the position point, and the rotation point
  // associated with it.
  EXPECT_EQ(static_cast<t_CST_PTS*>(movePt)->lienPAssoc, t1->lienPr);
  // The frame is recorded before its content.
  EXPECT_EQ((std::vector<std::string>{"FR", "R1"}), x.deja.Lines());
}

}  // namespace repere_mat_cst_test
