/*
 * Checks how anchor points are looked up in a structural model, how solved positions and rotations
 * are turned into anchorages of a scene element, and how Qel blockings, rigid bodies and local
 * frames are built. Tests build a small tree of fixed points (PTS) and points hung on others by an
 * offset (PTD), call one function of the module, then compare pointers, vectors or matrices with
 * values worked out by hand. The mast-frame lookup is process-wide state, so a test that installs
 * one must remove it again before the next test runs. Captured notices and scripted dialogs show
 * which failures are reported and which stay silent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ke_rotations.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "scene/elt3d_complexe.h"
#include "structural_model/cst_ancrages.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"
#include "support/avis_captures.h"
#include "support/cst_tree_fixture.h"
#include "support/scripted_dialogs.h"

namespace cst_ancrages_test {

using testsupport::CSTTree;

// A tolerance of 0 is allowed and then demands equality to the last bit, which suits outputs that
// a failed call must leave untouched.
void expectVect(const t_vect3& attendu, const t_vect3& obtenu, float tol) {
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(attendu[k], obtenu[k], tol) << "component " << k;
}

void expectMat(const t_mat44& attendu, const t_mat44& obtenu, float tol) {
  for (size_t k = 0; k < 16; ++k) EXPECT_NEAR(attendu[k], obtenu[k], tol) << "entry " << k;
}

// Registers a fake mast-frame lookup for the life of a test.
struct RepereMatFactice {
  // Empty by default, so a test that leaves it alone gets a lookup that is registered but knows no
  // frame. The lambda reads it at call time, so a test may fill it in after construction.
  std::optional<t_RepereMatCST> repere;
  t_element3D* demande = nullptr;
  RepereMatFactice() {
    // The lambda holds this object's address. The destructor therefore has to unregister it, or a
    // later search would call into a dead stack object.
    SetMastFrameLookup([this](t_element3D* p_element) {
      demande = p_element;
      return repere;
    });
  }
  ~RepereMatFactice() { SetMastFrameLookup(nullptr); }
};

// ---- RechercherPtCSTAncrage

struct CasAncrage {
  t_modelType type;
  std::string refPt, refInterne;  // empty refPt: through the mast frame
  // Zero or a negative value leads to the mast point's own name, a positive one to the point
  // MovePt of the frame itself.
  int32_t modeRotation;
  std::string nomPoint;
  bool trouve;
};

// Each row stores one point under nomPoint and asks for it by reference. EF and Sinvel names are
// upper case and joined by " - ", so Boom and Gooseneck give "BOOM - GOOSENECK". Qel keeps the
// case and joins with "|", and it also accepts the same name behind "qel_", a prefix that EF
// refuses.
TEST(CstAncrages, RechercherPtCSTAncrageNamesThePointAsTheModelDoes) {
  const CasAncrage cas[] = {
      {MT_EF, "Boom", "Gooseneck", 0, "BOOM - GOOSENECK", true},
      {MT_QEL, "Boom", "Gooseneck", 0, "Boom|Gooseneck", true},
      {MT_QEL, "Boom", "Gooseneck", 0, "qel_Boom|Gooseneck", true},
      {MT_EF, "Boom", "Gooseneck", 0, "qel_BOOM - GOOSENECK", false},
      {MT_SINVEL, "", "", 0, "MAST - HOUNDS", true},
      {MT_SINVEL, "", "", -3, "MAST - HOUNDS", true},
      {MT_SINVEL, "", "", 1, "FRAME1 - MOVEPT", true},
      {MT_QEL, "", "", 2, "Frame1|MovePt", true},
      {MT_SINVEL, "", "", 1, "MAST - HOUNDS", false},
  };
  for (const CasAncrage& c : cas) {
    SCOPED_TRACE(c.nomPoint + " " + c.refPt + " mode " + std::to_string(c.modeRotation));
    t_SuiviModelFile model(c.type, 1, false);
    // The point goes into a sub-list rather than the root, so the search has to descend to find
    // it.
    t_CST_listeObject* sous = static_cast<t_CST_listeObject*>(
        model.f_listeObjRoot->AjouterCST(std::make_unique<t_CST_listeObject>()));
    t_CST_PTS* point = CSTTree::PTS(sous, c.nomPoint, {1, 2, 3});
    RepereMatFactice fausse;
    // The frame is offered in every row, including those with an explicit reference. Those rows
    // must still find Boom's point, which shows that the reference wins over the mast frame.
    fausse.repere = t_RepereMatCST{"Frame1", "Mast", "Hounds", c.modeRotation};
    t_CST_PTS element;
    EXPECT_EQ(c.trouve ? point : nullptr,
              RechercherPtCSTAncrage(&model, &element, c.refPt, c.refInterne));
    // When the mast frame is consulted, it must be asked about the very element passed in, as the
    // frame depends on that element.
    if (c.refPt.empty()) {
      EXPECT_EQ(&element, fausse.demande);
    }
  }
}

TEST(CstAncrages, RechercherPtCSTAncrageWithoutAMastFrameFindsNothing) {
  t_SuiviModelFile model(MT_SINVEL, 1, false);
  CSTTree::PTS(model.f_listeObjRoot.get(), "MAST - HOUNDS", {0, 0, 0});
  // A decoy named with the bare separator, which is what joining two empty parts would give. The
  // search must stop when there is no frame instead of building a name from nothing and matching
  // this point.
  CSTTree::PTS(model.f_listeObjRoot.get(), " - ", {0, 0, 0});
  SetMastFrameLookup(nullptr);
  EXPECT_EQ(nullptr, RechercherPtCSTAncrage(&model, nullptr, "", ""));
  {
    RepereMatFactice aucun;  // registered, answering no frame
    // An inner name without a reference is not enough: the search still goes through the mast
    // frame and ends there when no frame is answered.
    EXPECT_EQ(nullptr, RechercherPtCSTAncrage(&model, nullptr, "", "Hounds"));
  }
  EXPECT_EQ(nullptr, RechercherPtCSTAncrage(nullptr, nullptr, "Mast", "Hounds"));
}

// In Qel a PTD lying practically on its anchor is replaced by that anchor, so both names lead to
// one node. Other model types keep the PTD even at zero distance.
TEST(CstAncrages, RechercherPtCSTAncrageInQelTakesTheAnchorOfAPointSittingOnIt) {
  struct Cas {
    t_modelType type;
    t_vect3 offset;
    bool ancre;
  };
  // The first offset has length sqrt(0.0003² + 0.0004²) = 0.0005 and counts as sitting on the
  // anchor, while 0.002 does not. The limit lies between the two, and the EF row shows that a zero
  // offset changes nothing outside Qel.
  const Cas cas[] = {
      {MT_QEL, {0.0003f, 0.0004f, 0}, true},  // length 0.0005
      {MT_QEL, {0, 0.002f, 0}, false},
      {MT_EF, {0, 0, 0}, false},
  };
  for (const Cas& c : cas) {
    t_SuiviModelFile model(c.type, 1, false);
    t_CST_PTS* ancre = CSTTree::PTS(model.f_listeObjRoot.get(), "Anchor", {5, 0, 0});
    t_CST_PTD* ptd = CSTTree::PTD(model.f_listeObjRoot.get(),
                                  ConstruireNomCST("Mast", "Tack", c.type), ancre, c.offset);
    t_CST_PT* attendu = c.ancre ? static_cast<t_CST_PT*>(ancre) : ptd;
    EXPECT_EQ(attendu, RechercherPtCSTAncrage(&model, nullptr, "Mast", "Tack")) << c.offset[1];
  }
}

// ---- AjouterAncrageInduitDepuisPtCST

struct ModeleResolu {
  CSTTree arbre;
  t_CST_PTS* ancre;
  t_CST_PTD* ptd;
  // Two packed lists, one of points and one of quaternions, each reached through a map from a
  // point's number to its place in the list. An entry of -1 means that nothing was solved for that
  // number.
  t_liste_PointsAndQuats resolu;

  ModeleResolu() {
    // The anchor has number 0 and the PTD number 1, which are the numbers given to Resoudre.
    // Unsolved, the PTD stands at {1, 0, 0} + {0, 1, 0} = {1, 1, 0}.
    ancre = CSTTree::PTS(arbre.racine.get(), "Anchor", {1, 0, 0}, 0);
    ptd = CSTTree::PTD(arbre.sousListe, "MAST - TACK", ancre, {0, 1, 0}, 1);
  }
  // Solved point and rotation of one number.
  void Resoudre(int32_t p_id, const t_vect3& p_point, const std::optional<t_vect4>& p_quat) {
    while (resolu.f_listeIndicePointsIds.Count() <= p_id) resolu.f_listeIndicePointsIds.ajouter(-1);
    while (resolu.f_listeIndiceQuatsIds.Count() <= p_id) resolu.f_listeIndiceQuatsIds.ajouter(-1);
    // Both maps were first padded with -1 up to p_id, so this write is always in range. Solving
    // number 1 alone leaves entry 0 at -1, and a missing quaternion leaves the rotation entry at
    // -1 while the point is still recorded.
    resolu.f_listeIndicePointsIds.SET_valeur(p_id, resolu.f_listePoints.ajouter(p_point));
    if (p_quat) {
      resolu.f_listeQuats.ajouter(*p_quat);
      resolu.f_listeIndiceQuatsIds.SET_valeur(p_id, resolu.f_listeQuats.Count() - 1);
    }
  }
  bool Appeler(const t_liste_PointsAndQuats* p_resolu, t_vect3& pv_pos, t_mat44& pv_mat,
               const t_mat44& p_G = mat44_identite, t_element3D* p_liste = nullptr) {
    // Positions globally, so no scene or element is needed. A null p_liste falls back to the
    // sub-list, which is why the test of a null list has to call the function directly.
    return AjouterAncrageInduitDepuisPtCST(
        "Mast", "Tack", MT_EF, p_liste ? p_liste : arbre.sousListe, p_resolu, mat44_identite, p_G,
        true, nullptr, nullptr, "t_Mat", pv_pos, pv_mat);
  }
};

// The solver's quaternion has its scalar first. Going to the scene keeps the scalar and maps the
// vector part (x, y, z) to (x, z, -y), so {0.5, 0.1, 0.2, 0.3} becomes {0.5, 0.1, 0.3, -0.2}. With
// identity matrices the position passes through unchanged.
TEST(CstAncragesInduits, SolvedRotationsAreTakenIntoTheSceneFrame) {
  ModeleResolu m;
  m.Resoudre(1, {4, 5, 6}, t_vect4{0.5f, 0.1f, 0.2f, 0.3f});
  t_vect3 pos;
  t_mat44 mat;
  ASSERT_TRUE(m.Appeler(&m.resolu, pos, mat));
  expectVect({4, 5, 6}, pos, 1e-6f);
  t_mat44 attendu;
  MatriceDepuisQuaternion44({0.5f, 0.1f, 0.3f, -0.2f}, attendu);
  expectMat(attendu, mat, 1e-6f);
}

// The PTD has a solved position but -1 in the rotation map, so the rotation is taken from its
// anchor, number 0, and goes through the same change of axes: the last component of the expected
// quaternion turns negative. With no rotation on either point the call fails, although a position
// is available.
TEST(CstAncragesInduits, APointWithoutSolvedRotationTakesItsAnchorsOne) {
  ModeleResolu m;
  m.Resoudre(0, {0, 0, 0}, t_vect4{0.5f, 0.5f, 0.5f, 0.5f});
  m.Resoudre(1, {4, 5, 6}, std::nullopt);
  t_vect3 pos;
  t_mat44 mat;
  ASSERT_TRUE(m.Appeler(&m.resolu, pos, mat));
  t_mat44 attendu;
  MatriceDepuisQuaternion44({0.5f, 0.5f, 0.5f, -0.5f}, attendu);
  expectMat(attendu, mat, 1e-6f);

  // Neither the point nor its anchor solved for rotation: not found.
  ModeleResolu sansRotation;
  sansRotation.Resoudre(0, {0, 0, 0}, std::nullopt);
  sansRotation.Resoudre(1, {4, 5, 6}, std::nullopt);
  EXPECT_FALSE(sansRotation.Appeler(&sansRotation.resolu, pos, mat));
}

TEST(CstAncragesInduits, ANumberBeyondTheSolvedListsIsNotFound) {
  ModeleResolu m;
  m.Resoudre(0, {0, 0, 0}, t_vect4{1, 0, 0, 0});
  // Solving number 0 gave each map one entry, so 1 is the first number past the end and 1000 is
  // far beyond it. Both must be refused before the maps are read.
  m.ptd->indice = 1;  // beyond both maps
  t_vect3 pos;
  t_mat44 mat;
  EXPECT_FALSE(m.Appeler(&m.resolu, pos, mat));
  m.ptd->indice = 1000;
  EXPECT_FALSE(m.Appeler(&m.resolu, pos, mat));
}

// With null solved data the function falls back on the model's own points. A PTD without a
// rotation point still succeeds, with an identity rotation and one notice that carries the
// caller's name "t_Mat"; no dialog is opened.
TEST(CstAncragesInduits, WithoutSolvedDataThePointsOwnPositionAndRotationPointAreUsed) {
  testsupport::ScriptedDialogs dialogues;
  testsupport::AvisCaptures avis;
  ModeleResolu m;
  t_vect3 pos;
  t_mat44 mat;
  ASSERT_TRUE(m.Appeler(nullptr, pos, mat));
  expectVect({1, 1, 0}, pos, 1e-6f);
  expectMat(mat44_identite, mat, 1e-6f);
  EXPECT_EQ((std::vector<std::string>{"Admin: t_Mat.AjouterAncrageInduit / l_CST_PTS_Rot=nil"}), avis.messages());
  EXPECT_TRUE(dialogues.texts().empty());

  // Emptied so that the last check covers the second call alone, where a rotation point exists and
  // no notice may appear.
  avis.clear();
  // A rotation point stores the vector part of a quaternion in its coordinates. The scalar is not
  // stored and has to be rebuilt from these three numbers.
  t_CST_PTS* rotation = CSTTree::PTS(m.arbre.racine.get(), "", {0.1f, 0.2f, 0.3f}, -1, NPTS_Rot);
  m.ptd->lienPr = rotation;
  ASSERT_TRUE(m.Appeler(nullptr, pos, mat));
  t_vect4 q;
  // The same change of axes as for solved quaternions, (0.1, 0.2, 0.3) to (0.1, 0.3, -0.2), is
  // applied before the scalar is completed.
  QuaternionDepuisPartieVectorielle({0.1f, 0.3f, -0.2f}, q);
  t_mat44 attendu;
  MatriceDepuisQuaternion44(q, attendu);
  expectMat(attendu, mat, 1e-6f);
  EXPECT_TRUE(avis.messages().empty());
}

TEST(CstAncragesInduits, GlobalPositioningBringsThePositionBackThroughThePlacement) {
  ModeleResolu m;
  m.Resoudre(1, {4, 5, 6}, t_vect4{1, 0, 0, 0});
  // G takes the scene to the model, so a solved position must go through its inverse to come back.
  // The rotation stays the identity although G is supplied, because the placement matrix does not
  // enter pv_mat.
  const t_mat44 G = MatMiseEnPlaceFromModelType(MT_EF, false);
  t_vect3 pos;
  t_mat44 mat;
  ASSERT_TRUE(m.Appeler(&m.resolu, pos, mat, G));
  t_mat44 inverse;
  InverserMatrice44(G, inverse);
  t_vect3 attendu;
  TransformerPoint44(inverse, {4, 5, 6}, attendu);
  expectVect(attendu, pos, 1e-5f);
  expectMat(mat44_identite, mat, 1e-6f);
}

// The element stands at x = 10 in the scene, so the solved point {4, 5, 6} is {4 - 10, 5, 6} =
// {-6, 5, 6} in its own frame. A turn about x has no y or z part, so the change of axes leaves its
// quaternion as it was.
TEST(CstAncragesInduits, LocalPositioningGoesThroughTheElementsFrameInTheScene) {
  ModeleResolu m;
  const float s = std::sqrt(0.5f);
  m.Resoudre(1, {4, 5, 6}, t_vect4{s, s, 0, 0});  // a quarter turn about x
  t_elt3d_complexe scene;
  auto enfant = std::make_unique<t_element3D>();
  MatriceTranslation44({10, 0, 0}, enfant->f_position);
  // Taken before the move, because enfant is null once the scene owns the element.
  t_element3D* element = enfant.get();
  scene.ajouter_element(std::move(enfant));
  t_vect3 pos;
  t_mat44 mat;
  // Called directly because local positioning needs the scene and the element. The search also
  // starts at the root here, while the PTD is in the sub-list.
  ASSERT_TRUE(AjouterAncrageInduitDepuisPtCST("Mast", "Tack", MT_EF, m.arbre.racine.get(),
                                              &m.resolu, mat44_identite, mat44_identite, false,
                                              &scene, element, "t_Mat", pos, mat));
  expectVect({-6, 5, 6}, pos, 1e-5f);
  t_mat44 R;
  MatriceDepuisQuaternion44({s, s, 0, 0}, R);
  t_mat44 rotation;
  // The rotation is compared on its own, so the check does not depend on any translation held in
  // mat.
  CopierRotation44(mat, rotation);
  expectMat(R, rotation, 1e-6f);
}

TEST(CstAncragesInduits, AMissingPointOrListIsNotFoundSilently) {
  testsupport::ScriptedDialogs dialogues;
  ModeleResolu m;
  // A marker value: the three refusals below must leave the caller's position exactly as it was,
  // which the final comparison with tolerance 0 verifies.
  t_vect3 pos{9, 9, 9};
  t_mat44 mat;
  // A valid element that is not a list. It has to be refused like a null list, not searched.
  t_CST_PTS pasUneListe;
  EXPECT_FALSE(AjouterAncrageInduitDepuisPtCST("Mast", "Tack", MT_EF, nullptr, nullptr,
                                               mat44_identite, mat44_identite, true, nullptr,
                                               nullptr, "t_Mat", pos, mat));
  EXPECT_FALSE(m.Appeler(nullptr, pos, mat, mat44_identite, &pasUneListe));
  EXPECT_FALSE(AjouterAncrageInduitDepuisPtCST("Mast", "Clew", MT_EF, m.arbre.racine.get(),
                                               nullptr, mat44_identite, mat44_identite, true,
                                               nullptr, nullptr, "t_Mat", pos, mat));
  EXPECT_TRUE(dialogues.texts().empty());
  expectVect({9, 9, 9}, pos, 0);
}

// ---- SetBlocageRotPointQel

TEST(CstQel, SetBlocageRotPointQelFollowsThePointsFreedom) {
  // A blocking object is kept unless it says nothing new about the point. The table drops it for a
  // fixed PTS with no axis blocked, and for a free PTS or a rigid-body PTD with all three blocked.
  // The crane and beam rows keep it in those same extreme cases.
  struct Cas {
    std::string quoi;
    int32_t liberte;  // PTS freedom; -1 for a PTD
    t_Qel_PTD_Mode mode;
    bool bx, by, bz;
    bool blocage;
  };
  const Cas cas[] = {
      {"PTS fixed, none blocked", 0, QelPTDMode_Beam, false, false, false, false},
      {"PTS fixed, one blocked", 0, QelPTDMode_Beam, false, true, false, true},
      {"PTS free, all blocked", 1, QelPTDMode_Beam, true, true, true, false},
      {"PTS free, two blocked", 1, QelPTDMode_Beam, true, false, true, true},
      {"PTD rigid body, all blocked", -1, QelPTDMode_RigidBody, true, true, true, false},
      {"PTD rigid body, two blocked", -1, QelPTDMode_RigidBody, true, true, false, true},
      {"PTD crane, all blocked", -1, QelPTDMode_RigidCrane, true, true, true, true},
      {"PTD beam, none blocked", -1, QelPTDMode_Beam, false, false, false, true},
  };
  // Three different unit vectors, none on the axis its name suggests, so axes swapped or replaced
  // by defaults would be noticed.
  const t_vect3 X{0, 1, 0}, Y{0, 0, 1}, Z{1, 0, 0};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    t_CST_PTS pts;
    t_CST_PTD ptd;
    // Points at the member of whichever point type the row uses, so the checks after the call are
    // written once for both.
    std::unique_ptr<t_CST_BlocageRotPoint_Qel>* blocage;
    t_element3D* point;
    if (c.liberte >= 0) {
      pts.Liberte = c.liberte;
      blocage = &pts.blocageRotPoint_Qel;
      point = &pts;
    } else {
      ptd.Qel_PTD_Mode = c.mode;
      blocage = &ptd.blocageRotPoint_Qel;
      point = &ptd;
    }
    *blocage = std::make_unique<t_CST_BlocageRotPoint_Qel>();  // the previous one
    // Kept for its address alone. The call may free the object, so it must not be dereferenced
    // afterwards.
    const t_CST_BlocageRotPoint_Qel* ancien = blocage->get();
    SetBlocageRotPointQel(point, X, Y, Z, c.bx, c.by, c.bz);
    ASSERT_EQ(c.blocage, *blocage != nullptr);
    if (!c.blocage) continue;
    EXPECT_NE(ancien, blocage->get());
    EXPECT_EQ(X, (*blocage)->AxeLocalX);
    EXPECT_EQ(Y, (*blocage)->AxeLocalY);
    EXPECT_EQ(Z, (*blocage)->AxeLocalZ);
    EXPECT_EQ(c.bx, (*blocage)->BlocageAxeLocalX);
    EXPECT_EQ(c.by, (*blocage)->BlocageAxeLocalY);
    EXPECT_EQ(c.bz, (*blocage)->BlocageAxeLocalZ);
  }
  t_CST_SFT autre;  // no blocking to keep: nothing happens
  SetBlocageRotPointQel(&autre, X, Y, Z, true, true, true);
  SetBlocageRotPointQel(nullptr, X, Y, Z, true, true, true);
}

// ---- AjouterRigidBodyQel

struct CorpsRigide {
  // A root PTS, a first PTD hung on it, and three PTDs hung on that first one. Numbered from the
  // first PTD, the body's points are 0 to 3, the numbers used in its parts.
  CSTTree arbre;
  t_CST_PTS* racine;
  t_CST_PTD* premier;
  std::vector<t_CST_PTD*> points;
  ElementRefs liste;
  CorpsRigide() {
    racine = CSTTree::PTS(arbre.racine.get(), "Root", {0, 0, 0});
    premier = CSTTree::PTD(arbre.sousListe, "First", racine, {0, 0, 1});
    for (int i = 0; i < 3; ++i) {
      points.push_back(CSTTree::PTD(arbre.sousListe, "P" + std::to_string(i), premier, {0, 0, float(i)}));
      liste.push_back(points.back());
    }
  }
  t_CST_QelRigidBody* Ajouter(int32_t p_code, const ElementRefs* p_extra = nullptr,
                              const t_liste_polygone_3d* p_polys = nullptr) {
    return AjouterRigidBodyQel(arbre.sousListe, racine, premier, liste, p_extra, "RB1", p_polys,
                               12.5f, {1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, p_code);
  }
};

TEST(CstQel, AjouterRigidBodyQelReleaseCodes) {
  struct Cas {
    int32_t code;
    bool x, y, z;
  };
  // Codes 1 to 7 stand for the seven non-empty sets of axes: 1 xyz, 2 yz, 3 z, 4 y, 5 x, 6 xz, 7
  // xy. They are not bit masks: 3 releases z alone, not x and y. A value outside that range, such
  // as 0, 8 or -1, releases nothing.
  const Cas cas[] = {{1, true, true, true},   {2, false, true, true}, {3, false, false, true},
                     {4, false, true, false}, {5, true, false, false}, {6, true, false, true},
                     {7, true, true, false},  {0, false, false, false}, {8, false, false, false},
                     {-1, false, false, false}};
  for (const Cas& c : cas) {
    CorpsRigide f;
    t_CST_QelRigidBody* corps = f.Ajouter(c.code);
    ASSERT_NE(nullptr, corps);
    EXPECT_EQ(c.x, corps->ReleaseX) << c.code;
    EXPECT_EQ(c.y, corps->ReleaseY) << c.code;
    EXPECT_EQ(c.z, corps->ReleaseZ) << c.code;
  }
}

TEST(CstQel, AjouterRigidBodyQelFillsTheBodyAndSkipsOrphans) {
  testsupport::ScriptedDialogs dialogues;
  testsupport::AvisCaptures avis;
  CorpsRigide f;
  f.liste.insert(f.liste.begin() + 1, f.racine);  // not a PTD: left out
  t_CST_PTS ailleurs;
  t_CST_PTD orphelin;
  // Its link leads to a point that does not belong to the body, and sansLien has no link at all.
  // Neither can be attached to a part, so both are left out.
  orphelin.lienP = &ailleurs;
  t_CST_PTD sansLien;
  t_CST_PTD extra;
  // Hung on points[1], which is number 2 in the body, so this extra point is accepted and opens a
  // second part.
  extra.lienP = f.points[1];
  const ElementRefs extras{&orphelin, &sansLien, &extra};
  t_CST_QelRigidBody* corps = f.Ajouter(3, &extras);
  ASSERT_NE(nullptr, corps);
  EXPECT_EQ(corps, f.arbre.sousListe->Enfant(f.arbre.sousListe->NbEnfants() - 1));
  EXPECT_EQ(f.racine, corps->PTSConnectedTo);
  EXPECT_EQ("RB1", corps->source);
  EXPECT_EQ("RB1", corps->nomCST);
  EXPECT_EQ(0, corps->idPTSRef);
  EXPECT_FLOAT_EQ(12.5f, corps->MassKg);
  EXPECT_EQ((t_vect3{1, 2, 3}), corps->GravityCenterPosition);
  EXPECT_EQ((t_vect3{0, 1, 0}), corps->AxeReleaseY);
  // The order is the numbering used by the parts: first point, then the list, then the accepted
  // extras. Skipped entries take no number, so extra is 4.
  EXPECT_EQ((ElementRefs{f.premier, f.points[0], f.points[1], f.points[2], &extra}), corps->listePTS);
  // A part lists an anchor's number followed by the numbers of the points hung on it. Part 0 is
  // the first point with its three, {0, 1, 2, 3}; part 1 is points[1] with the extra one, {2, 4}.
  ASSERT_EQ(2, corps->Parts.Count());
  const t_liste_indice* p0 = corps->Parts.get_liste(0);
  ASSERT_EQ(4, p0->Count());
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(k, p0->get_valeur(k));
  const t_liste_indice* p1 = corps->Parts.get_liste(1);
  ASSERT_EQ(2, p1->Count());
  EXPECT_EQ(2, p1->get_valeur(0));
  EXPECT_EQ(4, p1->get_valeur(1));
  // Three entries are left out but two messages are expected, so one of them is skipped silently.
  EXPECT_EQ((std::vector<std::string>{"Warning, Orphen node! (Elem: RB1)",
                                      "Warning, Orphen node! (Elem: RB1)"}),
            avis.messages());
  EXPECT_TRUE(dialogues.texts().empty());
  EXPECT_EQ(0, corps->ListePolysGeneratrices3D.Count());
}

TEST(CstQel, AjouterRigidBodyQelCopiesTheGeneratrixPolylines) {
  t_liste_polygone_3d polys;
  auto poly = std::make_unique<t_polygone_3d>();
  poly->ajouter({0, 0, 0});
  poly->ajouter({1, 0, 0});
  polys.ajouter(std::move(poly));
  CorpsRigide f;
  t_CST_QelRigidBody* corps = f.Ajouter(0, nullptr, &polys);
  ASSERT_EQ(1, corps->ListePolysGeneratrices3D.Count());
  // Changes and then empties the source list. The body must still hold one polyline of two points,
  // which proves a deep copy, not shared polygons.
  polys.get_element(0)->ajouter({2, 0, 0});
  polys.vider();
  ASSERT_EQ(1, corps->ListePolysGeneratrices3D.Count());
  EXPECT_EQ(2, corps->ListePolysGeneratrices3D.get_element(0)->Count());
  // Without a list to receive the body, nothing is built and the result is null.
  EXPECT_EQ(nullptr, AjouterRigidBodyQel(nullptr, f.racine, f.premier, f.liste, nullptr, "RB2",
                                         nullptr, 0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1));
}

// ---- CalculerRepereLocalPtCSTSurPolyligne

TEST(CstQel, LocalFrameOnAStraightPolyline) {
  // Five vertices at x = 0 to 4, each with its own direction vector along z.
  t_polygone_3d poly;
  t_liste_vect3 vecteurs;
  for (int i = 0; i < 5; ++i) {
    poly.ajouter({float(i), 0, 0});
    vecteurs.ajouter({0, 0, 1});
  }
  t_CST_PTS point;
  // Lies between vertices 2 and 3 and 0.3 off the line, so the frame must come from the nearby
  // segment and not from an exact vertex.
  point.Pos = {2.2f, 0.3f, 0};
  t_vect3 X, Y, Z;
  CalculerRepereLocalPtCSTSurPolyligne(&point, poly, vecteurs, nullptr, nullptr, X, Y, Z);
  // X follows the polyline, Y the vectors given with it, and Z = X × Y = {1, 0, 0} × {0, 0, 1} =
  // {0, -1, 0}, a right-handed frame.
  expectVect({1, 0, 0}, X, 1e-6f);
  expectVect({0, 0, 1}, Y, 1e-6f);
  expectVect({0, -1, 0}, Z, 1e-6f);
}

}  // namespace cst_ancrages_test
