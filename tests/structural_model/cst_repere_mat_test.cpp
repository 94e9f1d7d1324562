// The points of the mast frame above an element in a structural model, and the test of a
// point left without freedom.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "structural_model/cst_ancrages.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/cst_repere_mat.h"
#include "structural_model/suivi_model.h"
#include "support/cst_tree_fixture.h"

namespace cst_repere_mat_test {

using testsupport::CSTTree;

// Registers a fake mast-frame lookup for the life of a test.
struct RepereMatFactice {
  // An empty value stands for an element outside any mast frame.
  std::optional<t_RepereMatCST> repere;
  explicit RepereMatFactice(std::optional<t_RepereMatCST> p_repere) : repere(std::move(p_repere)) {
    // The registered function holds a pointer to this object and reads repere at each call, so the
    // object must stay in place and alive while the lookup is registered.
    SetMastFrameLookup([this](t_element3D*) { return repere; });
  }
  // Clearing the lookup on scope exit keeps a later test from calling into a destroyed object.
  ~RepereMatFactice() { SetMastFrameLookup(nullptr); }
};

// The three outputs of one call, gathered so that a test can check them together.
struct Resultats {
  t_CST_PTS* rotation = nullptr;
  t_element3D* reference = nullptr;
  t_CST_PT* trouve = nullptr;
};

// Runs the lookup with p_K as the list that receives a newly made point. p_element may be null, as
// some tests pass it; the model has to exist, hence the reference.
Resultats rechercher(t_element3D* p_element, t_SuiviModelFile& p_model, t_CST_listeObject* p_K) {
  Resultats r;
  // Stale values must be cleared.
  r.rotation = reinterpret_cast<t_CST_PTS*>(&r);
  // Rotation goes in as a non-null address that is not dereferenced here, so a null result proves
  // that the call wrote to it. The other two outputs start as null.
  RechercherPointsCSTRepereMat(p_element, &p_model, p_K, r.rotation, r.reference, r.trouve);
  return r;
}

// ---- EstPointCSTBloque

TEST(CstRepereMat, EstPointCSTBloqueOnlyForNoPointOrAFixedPairEndingOnR) {
  // Builds a point from its two freedom settings. Code 0 with an empty custom text is the fixed
  // case; a code of 1, or a custom text such as "110" beside code 0, makes the point count as
  // having some freedom.
  auto fixe = [](int32_t p_liberte, const std::string& p_custom = "") {
    auto p = std::make_unique<t_CST_PTS>();
    p->Liberte = p_liberte;
    p->LiberteCustom = p_custom;
    return p;
  };
  auto R = fixe(0);
  auto autreR = fixe(0);
  auto Rlibre = fixe(1);
  auto Rcustom = fixe(0, "110");

  EXPECT_TRUE(EstPointCSTBloque(nullptr, nullptr, R.get()));

  auto P = fixe(0);
  // Both points are fixed and the link leads to R itself, the one combination with a real point
  // that is blocked in this test. A link to a different rotation point, even a fixed one, or no R
  // to compare with, is not enough.
  P->lienPAssoc = R.get();
  EXPECT_TRUE(EstPointCSTBloque(P.get(), nullptr, R.get()));
  EXPECT_FALSE(EstPointCSTBloque(P.get(), nullptr, autreR.get())) << "rotation point is another";
  EXPECT_FALSE(EstPointCSTBloque(P.get(), nullptr, nullptr));

  struct Cas {
    const char* nom;
    int32_t liberteP;
    std::string customP;
    t_CST_PTS* assoc;
  };
  const Cas cas[] = {
      {"free point", 1, "", R.get()},
      {"point with a custom freedom", 0, "101", R.get()},
      {"free rotation point", 0, "", Rlibre.get()},
      {"rotation point with a custom freedom", 0, "", Rcustom.get()},
      {"no rotation point", 0, "", nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto p = fixe(c.liberteP, c.customP);
    p->lienPAssoc = c.assoc;
    // The associated point is also passed as R, so the link agrees and the freedom settings have
    // to produce the false result. In the last row both are null, and two nulls must not count as
    // a match.
    EXPECT_FALSE(EstPointCSTBloque(p.get(), nullptr, c.assoc));
  }
  t_CST_PTD dependant;
  EXPECT_FALSE(EstPointCSTBloque(&dependant, nullptr, R.get()));
}

// ---- RechercherPointsCSTRepereMat

TEST(CstRepereMat, OutsideAnyFrameAllThreeAreNone) {
  // The model holds a point whose name would match a Mast and Hounds frame, so the null results
  // come from the absent frame and not from an empty model.
  t_SuiviModelFile model(MT_SINVEL, 1, false);
  CSTTree::PTS(model.f_listeObjRoot.get(), "MAST - HOUNDS", {0, 0, 0});
  t_CST_listeObject K;
  t_CST_PTS element;
  {
    // The enclosing braces end the fake before the second half of the test: first a lookup that
    // answers with no frame, then no lookup registered at all. Both must give the same three
    // nulls.
    RepereMatFactice aucun(std::nullopt);
    const Resultats r = rechercher(&element, model, &K);
    EXPECT_EQ(nullptr, r.rotation);
    EXPECT_EQ(nullptr, r.reference);
    EXPECT_EQ(nullptr, r.trouve);
  }
  SetMastFrameLookup(nullptr);
  const Resultats r = rechercher(&element, model, &K);
  EXPECT_EQ(nullptr, r.rotation);
  EXPECT_EQ(nullptr, r.reference);
  EXPECT_EQ(nullptr, r.trouve);
  EXPECT_EQ(0, K.NbEnfants());
}

// Mode 0 looks for the reference point, named after the mast and its point; modes 1 and 2 look for
// the moving point, named after the frame. The spelling follows the model type: "Mast|Hounds" for
// MT_QEL, with or without "qel_" in front, and upper case with " - " between the parts in the
// other rows.
TEST(CstRepereMat, FindsTheReferenceOrTheMovingPointByTheFrameRotationMode) {
  struct Cas {
    t_modelType type;
    int32_t mode;
    std::string nomPoint;
  };
  const Cas cas[] = {
      {MT_SINVEL, 0, "MAST - HOUNDS"},
      {MT_QEL, 0, "Mast|Hounds"},
      {MT_QEL, 0, "qel_Mast|Hounds"},
      {MT_SINVEL, 2, "FRAME1 - MOVEPT"},
      {MT_EF, 1, "FRAME1 - MOVEPT"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nomPoint);
    t_SuiviModelFile model(c.type, 1, false);
    // The point goes into a sub-list, so the search has to go down from the root list.
    auto* sous = static_cast<t_CST_listeObject*>(model.f_listeObjRoot->AjouterCST(std::make_unique<t_CST_listeObject>()));
    t_CST_PTS* point = CSTTree::PTS(sous, c.nomPoint, {1, 2, 3});
    t_CST_PTS* rotation = CSTTree::PTS(sous, "", {0, 0, 0}, -1, NPTS_Rot);
    point->lienPAssoc = rotation;
    RepereMatFactice repere(t_RepereMatCST{"Frame1", "Mast", "Hounds", c.mode});
    t_CST_listeObject K;
    t_CST_PTS element;
    const Resultats r = rechercher(&element, model, &K);
    EXPECT_EQ(point, r.trouve);
    EXPECT_EQ(point, r.reference);
    EXPECT_EQ(rotation, r.rotation);
    // A rotation point already exists, so none may be added to K.
    EXPECT_EQ(0, K.NbEnfants());
  }
}

// When the named point is a PTD, it is still the one reported as found, but the reference becomes
// the point it depends on, and the rotation comes from its own lienPr.
TEST(CstRepereMat, ADependentPointGivesItsRotationCarrierAndItsRotationPoint) {
  t_SuiviModelFile model(MT_SINVEL, 1, false);
  t_CST_PTS* ancre = CSTTree::PTS(model.f_listeObjRoot.get(), "ANCHOR", {0, 0, 0});
  t_CST_PTS* rotation = CSTTree::PTS(model.f_listeObjRoot.get(), "", {0, 0, 0}, -1, NPTS_Rot);
  t_CST_PTD* ptd = CSTTree::PTD(model.f_listeObjRoot.get(), "MAST - HOUNDS", ancre, {0, 0, 1});
  ptd->lienPr = rotation;
  RepereMatFactice repere(t_RepereMatCST{"Frame1", "Mast", "Hounds", 0});
  t_CST_listeObject K;
  const Resultats r = rechercher(nullptr, model, &K);
  EXPECT_EQ(ptd, r.trouve);
  EXPECT_EQ(ancre, r.reference);
  EXPECT_EQ(rotation, r.rotation);
  EXPECT_EQ(0, K.NbEnfants());
}

// A found PTS without lienPAssoc has no rotation to give, so for MT_SINVEL and MT_QEL a rotation
// point is made and put into K. For MT_EF the rotation stays null and K stays empty.
TEST(CstRepereMat, APositionPointWithoutRotationGetsANewQuatPointExceptInEF) {
  for (t_modelType type : {MT_SINVEL, MT_QEL, MT_EF}) {
    SCOPED_TRACE(int(type));
    t_SuiviModelFile model(type, 1, false);
    const std::string nom = type == MT_QEL ? "Mast|Hounds" : "MAST - HOUNDS";
    t_CST_PTS* point = CSTTree::PTS(model.f_listeObjRoot.get(), nom, {1, 2, 3});
    point->iSailSystem = 2;
    RepereMatFactice repere(t_RepereMatCST{"Frame1", "Mast", "Hounds", 0});
    t_CST_listeObject K;
    t_CST_NUL element;
    element.f_identificateur = "Boom";
    const Resultats r = rechercher(&element, model, &K);
    EXPECT_EQ(point, r.trouve);
    EXPECT_EQ(point, r.reference);
    EXPECT_EQ(nullptr, point->lienPAssoc) << "the found point is left as it was";
    if (type == MT_EF) {
      EXPECT_EQ(nullptr, r.rotation);
      EXPECT_EQ(0, K.NbEnfants());
      continue;
    }
    ASSERT_EQ(1, K.NbEnfants());
    ASSERT_NE(nullptr, r.rotation);
    // K owns the new point and the output merely refers to it, so the pointer is good only as long
    // as K keeps that child.
    EXPECT_EQ(K.Enfant(0), r.rotation);
    // Source and name derive from the element, Boom here, with the separator of the model type.
    // The position is zero and not the (1, 2, 3) of the found point, while sail system 2 is the
    // value set on that point.
    EXPECT_EQ("Boom", r.rotation->source);
    EXPECT_EQ(type == MT_QEL ? "Boom|quat" : "BOOM - QUAT", r.rotation->GetNomCSTMerged());
    EXPECT_EQ(NPTS_Rot, r.rotation->Nature);
    EXPECT_EQ(0, r.rotation->Liberte);
    EXPECT_EQ((t_vect3{0, 0, 0}), r.rotation->Pos);
    EXPECT_EQ(2, r.rotation->iSailSystem);
  }
}

// Two ways to end with three nulls: a model type without a name to look for, and a type that has
// one but whose model is empty. The nameless point in the first model could be returned by mistake
// if an empty name were searched for.
TEST(CstRepereMat, NothingFoundOrNoNameGivesNone) {
  t_SuiviModelFile model(MT_NASTRAN, 1, false);
  CSTTree::PTS(model.f_listeObjRoot.get(), "", {0, 0, 0});
  RepereMatFactice repere(t_RepereMatCST{"Frame1", "Mast", "Hounds", 0});
  t_CST_listeObject K;
  const Resultats r = rechercher(nullptr, model, &K);
  EXPECT_EQ(nullptr, r.trouve);
  EXPECT_EQ(nullptr, r.reference);
  EXPECT_EQ(nullptr, r.rotation);

  t_SuiviModelFile sinvel(MT_SINVEL, 1, false);
  const Resultats r2 = rechercher(nullptr, sinvel, &K);
  EXPECT_EQ(nullptr, r2.trouve);
  EXPECT_EQ(0, K.NbEnfants());
}

}  // namespace cst_repere_mat_test
