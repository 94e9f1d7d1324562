// What anchorages and cables add to a structural model.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Unit_Logger.h"
#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "scene/ancrage.h"
#include "scene/cable.h"
#include "scene/cst_export_hook.h"
#include "scene/element_rig.h"
#include "scene/elt3d_complexe.h"
#include "structural_model/cst_ancrages.h"
#include "structural_model/cst_cables_ancrages.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"
#include "support/cst_tree_fixture.h"

namespace cst_cables_ancrages_test {

using testsupport::CSTTree;

constexpr float kTol = 1e-5f;  // on coordinates of size 10

::testing::AssertionResult Proches(const t_vect3& a, const t_vect3& b) {
  // The test is written as a negated <= because a comparison with NaN is false, so a NaN
  // coordinate is a failure instead of slipping through.
  for (size_t k = 0; k < 3; ++k)
    if (!(std::fabs(a[k] - b[k]) <= kTol))
      return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2] << ") vs ("
                                           << b[0] << ", " << b[1] << ", " << b[2] << ")";
  return ::testing::AssertionSuccess();
}

// A rig element offering named anchorages in its own frame; it adds no structural object.
class t_RigPoints : public t_ElementRig {
public:
  // Names and positions, in this element's own frame, of the anchorages offered at the next mesh
  // build.
  std::vector<std::pair<std::string, t_vect3>> f_points;
  void ConstruireMaillage() override {
    invalider3D();
    // Earlier anchorages go before the new ones are added, so a rebuild does not offer the same
    // name twice. The mesh is marked valid last, once the points are in place.
    ViderAncragesInduits();
    for (const auto& [nom, p] : f_points) AjouterAncrageInduit(nom, p, mat44_identite);
    f_maillage_Ok = true;
  }
};

// The exporters registered for the life of a test.
struct Enregistrement {
  Enregistrement() { RegisterCSTCablesAncrages(); }
  // The hooks are global. Clearing them keeps the test that expects no registration independent of
  // the order in which tests run.
  ~Enregistrement() { SetCSTExportAncrageCable(nullptr, nullptr); }
};

// A fake mast-frame lookup for the life of a test.
struct RepereMatFactice {
  explicit RepereMatFactice(std::optional<t_RepereMatCST> p_repere) {
    // The frame is captured by value, so the lookup does not depend on this object's address and
    // cannot be changed after construction.
    SetMastFrameLookup([p_repere](t_element3D*) { return p_repere; });
  }
  ~RepereMatFactice() { SetMastFrameLookup(nullptr); }
};

class JournalCables : public IAppender {
public:
  // Accepts the lowest level wanted here so that the logger filters nothing first; append then
  // keeps the warnings alone.
  TLogLevel getMinLogLevel() override { return DEBUG_LEVEL; }
  void setMinLogLevel(TLogLevel) override {}
  void append(TLogLevel p_niveau, const std::string&, const std::string& p_log) override {
    if (p_niveau == WARN_LEVEL) lignes.push_back(p_log);
  }
  // Text of the warnings, in the order received.
  std::vector<std::string> lignes;
};

// A scene and a model of the given type placed by the identity.
struct Fixture {
  // Declared first so that the exporters are in place before the scene and model exist, and are
  // removed after both are destroyed.
  Enregistrement enregistrement;
  t_elt3d_complexe racine;
  t_SuiviModelFile model;
  // Names already exported. It lives as long as the fixture, so a second export under the same
  // name is refused.
  TStringList deja;

  explicit Fixture(t_modelType p_type) : model(p_type, 1, false) {
    // Replaces the placement the model would otherwise have. Expected coordinates then equal the
    // scene's, unless a test sets its own matrix.
    model.f_MatMiseEnPlaceCST = mat44_identite;
  }

  t_CST_listeObject& T() { return *model.f_listeObjRoot; }

  template <class E>
  E* ajouter(std::unique_ptr<E> e) {
    // The pointer is read before the move. The scene root owns the element from then on, so
    // callers may change it but must not delete it.
    E* p = e.get();
    racine.ajouter_element(std::move(e));
    // Done after each addition so that the new element belongs to a scene whose root is racine,
    // the same root that exporter passes on.
    racine.reassigne_scene(&racine);
    return p;
  }
  // Mode 1 asks for a free point. With the default 0 the result depends on the mast frame:
  // attached to its point if that is free, fixed otherwise.
  t_Ancrage* ancrage(const std::string& nom, const t_vect3& posi, int32_t mode = 0) {
    auto a = std::make_unique<t_Ancrage>();
    a->pAncrage().nom = nom;
    a->pAncrage().posi = posi;
    a->pAncrage().f_StructureAttachmentMode = mode;
    // The parameters take effect here, so they must be filled in first. Tests that change pAncrage
    // afterwards rely on the export reading the new values directly.
    a->ReInitFromParams(true);
    return ajouter(std::move(a));
  }
  // "REF" offering P1 .. Pn at the given points.
  t_RigPoints* reference(const std::vector<t_vect3>& points) {
    auto r = std::make_unique<t_RigPoints>();
    // The cables refer to this identifier, and the points are numbered from 1, so points[0] is
    // "P1".
    r->f_identificateur = "REF";
    for (size_t i = 0; i < points.size(); ++i)
      r->f_points.push_back({"P" + std::to_string(i + 1), points[i]});
    return ajouter(std::move(r));
  }
  t_Cable* cable(const std::string& nom, const std::vector<std::string>& refs,
                 const std::vector<std::string>& internes, int32_t type = 0) {
    auto c = std::make_unique<t_Cable>();
    t_pCable& b = c->pCable();
    b.nom = nom;
    // The two lists run in parallel, one entry per cable point, so both are emptied before being
    // filled. A missing inner name is padded with an empty one to keep the lengths equal.
    b.f_listeRefPt.Clear();
    b.f_listeRefInternePt.Clear();
    for (size_t i = 0; i < refs.size(); ++i) {
      b.f_listeRefPt.Add(refs[i]);
      b.f_listeRefInternePt.Add(i < internes.size() ? internes[i] : "");
    }
    b.f_StructureCableType = type;
    c->ReInitFromParams(true);
    return ajouter(std::move(c));
  }
  // A cable on REF's points P1 .. Pn.
  t_Cable* cableSurReference(const std::string& nom, size_t n, int32_t type = 0) {
    // For n = 2 this gives the references {"REF", "REF"} and the inner names {"P1", "P2"}. With n
    // = 0 the cable has no point at all.
    std::vector<std::string> refs(n, "REF"), internes;
    for (size_t i = 0; i < n; ++i) internes.push_back("P" + std::to_string(i + 1));
    return cable(nom, refs, internes, type);
  }
  bool exporter(t_element3D& e) {
    // Every export in this fixture shares the same model, root list and list of exported names.
    // Results therefore add up from one call to the next.
    return e.CompleterListeElementCSTFile(mat44_identite, mat44_identite, &model, &T(), false,
                                          nullptr, true, false, &deja, &racine, nullptr, nullptr,
                                          false);
  }
  // Every object of the model, sub-lists walked in order.
  std::vector<t_element3D*> objets() {
    // The sub-lists themselves are not returned, just what they contain, so sizes and positions in
    // the result count real objects. Tests take the size before an export and use it as the index
    // of the first new object.
    std::vector<t_element3D*> r;
    collecter(T(), r);
    return r;
  }
  template <class O>
  std::vector<O*> objetsDe() {
    // Keeps the order of objets(), so a position point comes just before its rotation point when
    // both were added in that order.
    std::vector<O*> r;
    for (t_element3D* o : objets())
      if (auto* x = dynamic_cast<O*>(o)) r.push_back(x);
    return r;
  }
  static void collecter(t_CST_listeObject& l, std::vector<t_element3D*>& r) {
    for (int32_t i = 0; i < l.NbEnfants(); ++i) {
      t_element3D* e = l.Enfant(i);
      // Goes into a sub-list at the place where it is met, which gives a depth-first order.
      if (auto* sous = dynamic_cast<t_CST_listeObject*>(e))
        collecter(*sous, r);
      else
        r.push_back(e);
    }
  }
  // A point named p_nom placed directly in the model.
  t_CST_PTS* point(const std::string& p_nom, const t_vect3& p_pos) {
    t_CST_PTS* p = CSTTree::PTS(&T(), p_nom, p_pos);
    // Adds a second PTS, the rotation point, so one call counts for two objects in the model.
    // Tests block a whole frame by setting the freedom of both to 0.
    p->lienPAssoc = CSTTree::PTS(&T(), "", {0, 0, 0}, -1, NPTS_Rot);
    return p;
  }
};

// ---- Registration and admission

TEST(CstCablesAncrages, WithoutRegistrationNeitherElementExports) {
  // Uses no Fixture on purpose, as that would register the exporters. Unregistered, both elements
  // must refuse and leave the model and the list of names empty.
  t_elt3d_complexe racine;
  t_SuiviModelFile model(MT_SINVEL, 1, false);
  TStringList deja;
  t_Ancrage ancrage;
  t_Cable cable;
  for (t_element3D* e : {static_cast<t_element3D*>(&ancrage), static_cast<t_element3D*>(&cable)})
    EXPECT_FALSE(e->CompleterListeElementCSTFile(mat44_identite, mat44_identite, &model,
                                                 model.f_listeObjRoot.get(), false, nullptr, true,
                                                 false, &deja, &racine, nullptr, nullptr, false));
  EXPECT_EQ(0, model.f_listeObjRoot->NbEnfants());
  EXPECT_EQ(0, deja.Count());
}

// Both refusals must come before any side effect: no object is created and no name is added to the
// exported list.
TEST(CstCablesAncrages, AlreadyExportedOrUndefinedQelSystemIsNotExported) {
  struct Cas {
    const char* nom;
    t_modelType type;
    std::string systeme;
    bool deja;
  };
  const Cas cas[] = {
      {"already exported", MT_SINVEL, "", true},
      {"undefined Qel system", MT_QEL, "Undefined", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Fixture f(c.type);
    t_Ancrage* a = f.ancrage("A1", {0, 0, 0});
    f.reference({{0, 0, 0}, {10, 0, 0}});
    t_Cable* k = f.cableSurReference("Stay", 2);
    // The anchorage and the cable get the same system so that one row tests both exporters.
    a->pAncrage().f_Qel_System = c.systeme;
    k->pCable().f_Qel_System = c.systeme;
    if (c.deja) {
      f.deja.Add("A1");
      f.deja.Add("Stay");
    }
    // Counted after the names are seeded, so the comparison shows that the refused exports added
    // nothing.
    const int32_t nbDeja = f.deja.Count();
    EXPECT_FALSE(f.exporter(*a));
    EXPECT_FALSE(f.exporter(*k));
    EXPECT_TRUE(f.objets().empty());
    EXPECT_EQ(nbDeja, f.deja.Count());
  }
  // Case counts in the system name.
  Fixture f(MT_QEL);
  t_Ancrage* a = f.ancrage("A1", {0, 0, 0});
  // The lower-case spelling is not the reserved word, so it is treated like any other system name
  // and the export goes ahead.
  a->pAncrage().f_Qel_System = "undefined";
  EXPECT_TRUE(f.exporter(*a));
}

// ---- Anchorages

TEST(CstCablesAncrages, IndicePointDepuisIdentificateur) {
  struct Cas {
    std::string ident;
    t_modelType type;
    int32_t S;
    int32_t attendu;
  };
  // The number after the colon counts if the model is Qel, S is -1 and the name has one colon
  // followed by a valid number. Everything else gives -1, including a second colon, nothing after
  // the colon, and 99999999999, which exceeds the 32-bit maximum of 2147483647.
  const Cas cas[] = {
      {"A:12", MT_QEL, -1, 12}, {"A:x", MT_QEL, -1, -1},    {"A", MT_QEL, -1, -1},
      {"A:", MT_QEL, -1, -1},   {"A:1:2", MT_QEL, -1, -1},  {"A:12", MT_QEL, 0, -1},
      {"A:12", MT_SINVEL, -1, -1}, {"A:99999999999", MT_QEL, -1, -1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ident);
    EXPECT_EQ(c.attendu, IndicePointDepuisIdentificateur(c.ident, c.type, c.S));
  }
}

// Mode 1 gives two free points: the position point under the anchorage's name and a rotation point
// with the suffix "quat". No blocking is attached, as a free point has nothing to hold.
TEST(CstCablesAncrages, AFreeAnchorageGivesAFreePointAndAFreeQuatPoint) {
  struct Cas {
    std::string ident;
    t_modelType type;
    std::string systeme;
    std::string nomPos, nomRot;
    int32_t S, indice;
  };
  // "Sail_2_" is turned into the zero-based system 1. Once there is a system, the number in "A:12"
  // is no longer read as a point index, so indice goes from 12 to -1. Sinvel writes the names in
  // upper case and keeps the separator even when the second part is empty.
  const Cas cas[] = {
      {"A:12", MT_QEL, "", "A:12", "A:12|quat", -1, 12},
      {"A:x", MT_QEL, "", "A:x", "A:x|quat", -1, -1},
      {"A", MT_QEL, "", "A", "A|quat", -1, -1},
      {"A:12", MT_QEL, "Sail_2_", "A:12", "A:12|quat", 1, -1},
      {"Tack", MT_SINVEL, "", "TACK - ", "TACK - QUAT", -1, -1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ident);
    Fixture f(c.type);
    // A shift of 1 along z, so the scene point {1, 2, 3} must arrive in the model as {1, 2, 4}.
    MatriceTranslation44({0, 0, 1}, f.model.f_MatMiseEnPlaceCST);
    t_Ancrage* a = f.ancrage(c.ident, {1, 2, 3}, 1);
    a->pAncrage().f_Qel_System = c.systeme;
    ASSERT_TRUE(f.exporter(*a));
    const auto points = f.objetsDe<t_CST_PTS>();
    ASSERT_EQ(2u, points.size());
    const t_CST_PTS& pos = *points[0];
    const t_CST_PTS& rot = *points[1];
    EXPECT_EQ(c.nomPos, pos.GetNomCSTMerged());
    EXPECT_EQ(NPTS_Pos, pos.Nature);
    EXPECT_EQ(1, pos.Liberte);
    EXPECT_TRUE(Proches({1, 2, 4}, pos.Pos)) << "placed by the model's matrix";
    EXPECT_EQ(c.S, pos.iSailSystem);
    EXPECT_EQ(c.indice, pos.indice);
    EXPECT_EQ(c.ident, pos.source);
    EXPECT_EQ(c.nomRot, rot.GetNomCSTMerged());
    EXPECT_EQ(NPTS_Rot, rot.Nature);
    EXPECT_EQ(1, rot.Liberte);
    EXPECT_EQ(c.S, rot.iSailSystem);
    EXPECT_EQ(&rot, pos.lienPAssoc);
    EXPECT_EQ(nullptr, pos.blocageRotPoint_Qel);
    // The name must be first in the list, at index 0; the 1 added on the right turns that into the
    // expected 1.
    EXPECT_EQ(1, f.deja.IndexOf(c.ident) + 1);
  }
}

// Without a usable moving frame, the anchorage becomes a fixed point with a fixed rotation. Three
// causes are tried in both model types: no frame, a frame whose point is blocked, and a frame
// whose point is not in the model.
TEST(CstCablesAncrages, AnAnchorageInABlockedFrameOrOutsideAnyIsFixed) {
  for (t_modelType type : {MT_SINVEL, MT_QEL}) {
    for (const char* cas : {"no frame", "blocked frame", "frame point missing"}) {
      SCOPED_TRACE(std::to_string(int(type)) + " " + cas);
      Fixture f(type);
      std::optional<t_RepereMatCST> repere;
      if (std::string(cas) != "no frame") {
        t_CST_PTS* F = f.point(type == MT_QEL ? "Mast|Foot" : "MAST - FOOT", {0, 0, 0});
        // The position and its rotation are both blocked, so the frame cannot move in any way.
        F->Liberte = 0;
        F->lienPAssoc->Liberte = 0;
        const bool manquant = std::string(cas) == "frame point missing";
        // In the last case the foot point does exist, but the frame names another one, so the
        // search for it fails.
        repere = t_RepereMatCST{"Frame", "Mast", manquant ? "Nowhere" : "Foot", 0};
      }
      RepereMatFactice lookup(repere);
      // The foot point and its rotation may already be in the model. The new objects start at this
      // index, position first and rotation second.
      const size_t avant = f.objets().size();
      t_Ancrage* a = f.ancrage("Hounds", {0, 0, 5});
      ASSERT_TRUE(f.exporter(*a));
      const auto objets = f.objets();
      ASSERT_EQ(avant + 2, objets.size());
      auto* pos = dynamic_cast<t_CST_PTS*>(objets[avant]);
      auto* rot = dynamic_cast<t_CST_PTS*>(objets[avant + 1]);
      ASSERT_NE(nullptr, pos);
      ASSERT_NE(nullptr, rot);
      EXPECT_EQ(type == MT_QEL ? "Hounds" : "HOUNDS - ", pos->GetNomCSTMerged());
      EXPECT_EQ(type == MT_QEL ? "Hounds|quat" : "HOUNDS - QUAT", rot->GetNomCSTMerged());
      EXPECT_EQ(0, pos->Liberte);
      EXPECT_EQ(0, rot->Liberte);
      EXPECT_EQ(rot, pos->lienPAssoc);
      EXPECT_TRUE(Proches({0, 0, 5}, pos->Pos));
      // Qel has to be told that the rotation is held, so all three axes are blocked explicitly.
      // For Sinvel the zero freedom of the rotation point is enough and no blocking object is
      // created.
      if (type == MT_QEL) {
        ASSERT_NE(nullptr, pos->blocageRotPoint_Qel);
        EXPECT_TRUE(pos->blocageRotPoint_Qel->BlocageAxeLocalX);
        EXPECT_TRUE(pos->blocageRotPoint_Qel->BlocageAxeLocalY);
        EXPECT_TRUE(pos->blocageRotPoint_Qel->BlocageAxeLocalZ);
      } else {
        EXPECT_EQ(nullptr, pos->blocageRotPoint_Qel);
      }
    }
  }
}

// When the frame's point can move, the anchorage is hung on it as a PTD and shares its rotation
// point, so a single object is added. The offset is {4, 6, 8} - {1, 2, 3} = {3, 4, 5}, and adding
// it to the frame point gives back the scene position.
TEST(CstCablesAncrages, AnAnchorageInAFreeFrameFollowsItsPoint) {
  Fixture f(MT_SINVEL);
  t_CST_PTS* F = f.point("MAST - FOOT", {1, 2, 3});
  RepereMatFactice lookup(t_RepereMatCST{"Frame", "Mast", "Foot", 0});
  const size_t avant = f.objets().size();
  t_Ancrage* a = f.ancrage("Hounds", {4, 6, 8});
  ASSERT_TRUE(f.exporter(*a));
  const auto objets = f.objets();
  ASSERT_EQ(avant + 1, objets.size());
  auto* ptd = dynamic_cast<t_CST_PTD*>(objets[avant]);
  ASSERT_NE(nullptr, ptd);
  EXPECT_EQ("HOUNDS - ", ptd->GetNomCSTMerged());
  EXPECT_EQ(F, ptd->lienP);
  EXPECT_EQ(F->lienPAssoc, ptd->lienPr);
  EXPECT_TRUE(Proches({3, 4, 5}, ptd->GetPos()));
  EXPECT_TRUE(Proches({4, 6, 8}, GetPositionAbsoluePtCST(ptd)));
  EXPECT_EQ(-1, ptd->iSailSystem);
  EXPECT_EQ("Hounds", ptd->source);
}

// ---- Cables

TEST(CstCablesAncrages, ACableBetweenExportedAnchoragesUsesTheirPoints) {
  Fixture f(MT_SINVEL);
  t_Ancrage* a1 = f.ancrage("A1", {0, 0, 0});
  t_Ancrage* a2 = f.ancrage("A2", {10, 0, 0});
  ASSERT_TRUE(f.exporter(*a1));
  ASSERT_TRUE(f.exporter(*a2));
  const size_t nbPoints = f.objetsDe<t_CST_PTS>().size();
  t_Cable* k = f.cable("Shroud", {"A1", "A2"}, {"", ""});
  t_pCable& b = k->pCable();
  // The outer radius is half of this, 0.004. The section area expected below does not come from
  // it: a disc of diameter 0.008 would have about 50.27e-6, not 78.54e-6.
  b.f_diametreSection = 0.008f;
  b.f_StructureSolverMode = 2;
  b.f_Qel_TargetLength = 9.5f;
  ASSERT_TRUE(f.exporter(*k));

  EXPECT_EQ(nbPoints, f.objetsDe<t_CST_PTS>().size()) << "no new point";
  const auto types = f.objetsDe<t_CST_TFL>();
  const auto cables = f.objetsDe<t_CST_SFT>();
  ASSERT_EQ(1u, types.size());
  ASSERT_EQ(1u, cables.size());
  EXPECT_TRUE(f.objetsDe<t_CST_Windage>().empty());
  const t_CST_TFL& tfl = *types[0];
  EXPECT_EQ("Shroud", tfl.nomCST);
  EXPECT_FLOAT_EQ(78.54e-6f, tfl.SectionArea);
  EXPECT_FLOAT_EQ(9.82e-10f, tfl.TorsionalConstant);
  EXPECT_FLOAT_EQ(0.004f, tfl.RayonExt);
  EXPECT_FLOAT_EQ(25000000, tfl.RigiditeEA_N);
  EXPECT_FLOAT_EQ(0.1f, tfl.masseL);
  EXPECT_FLOAT_EQ(207, tfl.YoungModulusGPa);
  EXPECT_FLOAT_EQ(7910, tfl.MassDensity);
  EXPECT_TRUE(tfl.alreadyInitialised);
  const t_CST_SFT& sft = *cables[0];
  // The name ends with the separator because the anchorage is referenced without an inner name.
  auto* p1 = f.T().RecherchePTDPTSByIdent("A1 - ", true, true, false);
  auto* p2 = f.T().RecherchePTDPTSByIdent("A2 - ", true, true, false);
  EXPECT_EQ(p1, sft.lienP1);
  EXPECT_EQ(p2, sft.lienP2);
  EXPECT_TRUE(sft.PtsIntermediaires.empty());
  EXPECT_EQ(&tfl, sft.lienTFL);
  EXPECT_EQ("Shroud", sft.nomCST);
  EXPECT_EQ(1, sft.subElementNumber);
  EXPECT_EQ(2, sft.solverMode);
  // The natural length is measured between the ends and is 10. The target length of 9.5 is stored
  // in its own field and does not shorten it.
  EXPECT_NEAR(10, sft.longueurNaturelleInitiale, kTol);
  EXPECT_FLOAT_EQ(9.5f, sft.longueurTargetCableCompletForQel);
}

TEST(CstCablesAncrages, ACableFindsANodeNamedBehindTheQelPrefix) {
  Fixture f(MT_QEL);
  // The cable asks for "REF|P1" and must accept this node, whose name differs by the prefix alone.
  // Otherwise it would create a duplicate at the same place.
  t_CST_PTS* K0 = f.point("qel_REF|P1", {0, 0, 0});
  f.reference({{0, 0, 0}, {10, 0, 0}});
  ASSERT_TRUE(f.exporter(*f.cableSurReference("Stay", 2)));
  ASSERT_EQ(1u, f.objetsDe<t_CST_SFT>().size());
  EXPECT_EQ(K0, f.objetsDe<t_CST_SFT>()[0]->lienP1);
  // Two objects come from the existing node and its rotation point, two from the end created for
  // P2.
  EXPECT_EQ(4u, f.objetsDe<t_CST_PTS>().size()) << "one new end with its rotation point";
}

// The anchorages are in the scene but not yet exported. Exporting the cable must export them on
// the way, so that its ends attach to their points instead of new ones, and their names enter the
// list so that a later export does not repeat them.
TEST(CstCablesAncrages, TheAnchoragesACableNamesAreExportedFirst) {
  Fixture f(MT_SINVEL);
  f.ancrage("A1", {0, 0, 0});
  f.ancrage("A2", {10, 0, 0});
  t_Cable* k = f.cable("Shroud", {"A1", "A2"}, {"", ""});
  ASSERT_TRUE(f.exporter(*k));
  EXPECT_GE(f.deja.IndexOf("A1"), 0);
  EXPECT_GE(f.deja.IndexOf("A2"), 0);
  EXPECT_GE(f.deja.IndexOf("Shroud"), 0);
  // Two anchorages with a position and a rotation point each.
  EXPECT_EQ(4u, f.objetsDe<t_CST_PTS>().size()) << "the anchorages' points only";
  ASSERT_EQ(1u, f.objetsDe<t_CST_SFT>().size());
  EXPECT_EQ(f.T().RecherchePTDPTSByIdent("A2 - ", true, true, false),
            f.objetsDe<t_CST_SFT>()[0]->lienP2);
}

// The reference element adds nothing to the model, so the cable has to create its own points. They
// are fixed in position but free to turn, and their rotation points have no name, unlike those of
// an anchorage.
TEST(CstCablesAncrages, ACableOnUnknownPointsMakesFixedPointsWithFreeRotations) {
  Fixture f(MT_SINVEL);
  // A shift of 1 along y, which must show in all three created points.
  MatriceTranslation44({0, 1, 0}, f.model.f_MatMiseEnPlaceCST);
  f.reference({{0, 0, 0}, {3, 0, 0}, {10, 0, 0}});
  t_Cable* k = f.cableSurReference("Runner", 3);
  ASSERT_TRUE(f.exporter(*k));
  const auto points = f.objetsDe<t_CST_PTS>();
  ASSERT_EQ(6u, points.size());
  const auto cables = f.objetsDe<t_CST_SFT>();
  ASSERT_EQ(1u, cables.size());
  const char* noms[] = {"REF - P1", "REF - P2", "REF - P3"};
  const t_vect3 positions[] = {{0, 1, 0}, {3, 1, 0}, {10, 1, 0}};
  // Points were added in pairs, so cable point i has its position at 2i and its rotation at 2i +
  // 1.
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(noms[i]);
    const t_CST_PTS& pos = *points[2 * i];
    const t_CST_PTS& rot = *points[2 * i + 1];
    EXPECT_EQ(noms[i], pos.GetNomCSTMerged());
    EXPECT_EQ(NPTS_Pos, pos.Nature);
    EXPECT_EQ(0, pos.Liberte);
    EXPECT_TRUE(Proches(positions[i], pos.Pos));
    EXPECT_EQ(NPTS_Rot, rot.Nature);
    EXPECT_EQ(1, rot.Liberte);
    EXPECT_EQ("", rot.GetNomCSTMerged());
    EXPECT_EQ(&rot, pos.lienPAssoc);
    EXPECT_EQ("Runner", pos.source);
  }
  const t_CST_SFT& sft = *cables[0];
  EXPECT_EQ(points[0], sft.lienP1);
  // The first and last points are the ends and what lies between goes here. The length is summed
  // along the cable, 3 + 7 = 10.
  ASSERT_EQ(1u, sft.PtsIntermediaires.size());
  EXPECT_EQ(points[2], sft.PtsIntermediaires[0]);
  EXPECT_EQ(points[4], sft.lienP2);
  EXPECT_NEAR(10, sft.longueurNaturelleInitiale, kTol);
}

// Cable types 1 and 3 give a stiffness link (LSN) between the ends instead of a cable. Type 3 also
// adds a blocking link (LSQ), which in Sinvel needs both ends to have an associated position
// point.
TEST(CstCablesAncrages, LinksAndWelds) {
  struct Cas {
    const char* nom;
    t_modelType type;
    int32_t typeCable;
    bool pointsAssocies;  // the ends exist with an associated position point
    bool blocage;         // a blocking link is added
  };
  const Cas cas[] = {
      {"link", MT_SINVEL, 1, false, false},
      {"link and weld, Qel", MT_QEL, 3, false, true},
      {"link and weld, EF", MT_EF, 3, false, true},
      {"link and weld, Sinvel, no associated points", MT_SINVEL, 3, false, false},
      {"link and weld, Sinvel, associated points", MT_SINVEL, 3, true, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Fixture f(c.type);
    f.reference({{0, 0, 0}, {1, 0, 0}});
    t_CST_PTS* assoc1 = nullptr;
    t_CST_PTS* assoc2 = nullptr;
    // The ends are placed in the model beforehand so that the export finds them and can read their
    // associated points. In the other rows the export creates the ends itself, without such
    // points.
    if (c.pointsAssocies) {
      t_CST_PTS* e1 = f.point("REF - P1", {0, 0, 0});
      t_CST_PTS* e2 = f.point("REF - P2", {1, 0, 0});
      assoc1 = CSTTree::PTS(&f.T(), "", {0, 0, 0});
      assoc2 = CSTTree::PTS(&f.T(), "", {1, 0, 0});
      e1->lienPTSPosAssoc = assoc1;
      e2->lienPTSPosAssoc = assoc2;
    }
    t_Cable* k = f.cableSurReference("Link", 2, c.typeCable);
    k->pCable().f_StructureCableStiffnessN = 1234;
    k->pCable().f_StructureCableRotationStiffnessNm = 567;
    ASSERT_TRUE(f.exporter(*k));
    // A link replaces the cable entirely, so neither a cable type nor a cable may be left behind.
    EXPECT_TRUE(f.objetsDe<t_CST_TFL>().empty());
    EXPECT_TRUE(f.objetsDe<t_CST_SFT>().empty());
    const auto liens = f.objetsDe<t_CST_LSN>();
    ASSERT_EQ(1u, liens.size());
    const std::string n1 = c.type == MT_QEL ? "REF|P1" : "REF - P1";
    const std::string n2 = c.type == MT_QEL ? "REF|P2" : "REF - P2";
    t_CST_PT* E0 = f.T().RecherchePTDPTSByIdent(n1, true, true, false);
    t_CST_PT* E1 = f.T().RecherchePTDPTSByIdent(n2, true, true, false);
    ASSERT_NE(nullptr, E0);
    ASSERT_NE(nullptr, E1);
    EXPECT_EQ("Link", liens[0]->nomCST);
    EXPECT_EQ(E0, liens[0]->lienP1);
    EXPECT_EQ(E1, liens[0]->lienP2);
    EXPECT_DOUBLE_EQ(1234, liens[0]->raideurLiaison);
    const auto blocages = f.objetsDe<t_CST_LSQ>();
    ASSERT_EQ(c.blocage ? 1u : 0u, blocages.size());
    if (!c.blocage) continue;
    const t_CST_LSQ& q = *blocages[0];
    EXPECT_EQ("Link", q.nomCST);
    EXPECT_EQ(3, q.typeBlocage);
    EXPECT_FLOAT_EQ(567, q.Kpenalisation);
    EXPECT_EQ((t_vect3{1, 0, 0}), q.VecteurLiaison);
    EXPECT_EQ(nullptr, q.PRL);
    EXPECT_EQ(0, q.VecteurLiaisonAxis);
    // In Sinvel the blocking link joins the associated points, not the ends themselves. In Qel and
    // EF it joins the same two ends as the stiffness link.
    EXPECT_EQ(c.pointsAssocies ? assoc1 : E0, q.lienPR1);
    EXPECT_EQ(c.pointsAssocies ? assoc2 : E1, q.lienPR2);
  }
}

// For Nastran the export reports success and yet adds nothing, not even end points, for an
// ordinary cable, a link or a link with a weld.
TEST(CstCablesAncrages, NastranTakesNoCableObject) {
  Fixture f(MT_NASTRAN);
  f.reference({{0, 0, 0}, {10, 0, 0}});
  for (int32_t type : {0, 1, 3}) {
    // The names differ because the fixture remembers exported names: a repeated "Stay" would be
    // refused for that reason and hide what is tested here.
    t_Cable* k = f.cableSurReference("Stay" + std::to_string(type), 2, type);
    // A drag coefficient well above the threshold, so the absence of a windage object is due to
    // the model type.
    k->pCable().f_StructureCalculateDragCd0 = 1;
    EXPECT_TRUE(f.exporter(*k));
  }
  EXPECT_TRUE(f.objets().empty());
}

TEST(CstCablesAncrages, WindageOnlyAboveTheDragThreshold) {
  struct Cas {
    float cd0;
    bool fardage;
  };
  // The absolute value is compared with 1e-6 and must be strictly greater: 1e-6 and -1e-6 add
  // nothing, 2e-6 and -0.5 do. The sign is then kept in the object.
  const Cas cas[] = {{0, false}, {1e-6f, false}, {-1e-6f, false}, {2e-6f, true}, {-0.5f, true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.cd0);
    Fixture f(MT_SINVEL);
    f.reference({{0, 0, 0}, {10, 0, 0}});
    t_Cable* k = f.cableSurReference("Stay", 2);
    k->pCable().f_StructureCalculateDragCd0 = c.cd0;
    k->pCable().f_StructureCalculateDragNGauss = 7;
    ASSERT_TRUE(f.exporter(*k));
    const auto fardages = f.objetsDe<t_CST_Windage>();
    ASSERT_EQ(c.fardage ? 1u : 0u, fardages.size());
    if (!c.fardage) continue;
    const t_CST_Windage& w = *fardages[0];
    EXPECT_EQ("Stay", w.NomCST);
    ASSERT_EQ(1u, w.listeLiensCables.size());
    // The windage must refer to the cable object of the same export, as the drag is computed on
    // that cable.
    EXPECT_EQ(f.objetsDe<t_CST_SFT>()[0], w.listeLiensCables[0]);
    EXPECT_TRUE(w.listeLiensPhysicalBeams.empty());
    EXPECT_EQ(7, w.nGauss);
    EXPECT_TRUE(w.computeFSI);
    EXPECT_EQ(0, w.wind);
    EXPECT_FLOAT_EQ(c.cd0, w.cd0);
  }
}

TEST(CstCablesAncrages, QelSubElementsAlongAStraightCable) {
  struct Cas {
    float margeDebut, margeFin;
    std::vector<float> abscisses;
  };
  // Four elements need three inner points, spread over what the margins leave. With no margin the
  // step is 10 / 4 = 2.5. A start margin of 2 leaves 2 to 10 in steps of 2, so the points are at
  // 4, 6 and 8. An end margin of 2 leaves 0 to 8, so they are at 2, 4 and 6.
  const Cas cas[] = {
      {0, 0, {2.5f, 5, 7.5f}},
      {2, 0, {4, 6, 8}},
      {0, 2, {2, 4, 6}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.margeDebut) + " " + std::to_string(c.margeFin));
    Fixture f(MT_QEL);
    // Both ends exist beforehand, because a split cable in Qel does not create a missing end but
    // reports it.
    t_CST_PTS* K0 = f.point("REF|P1", {0, 0, 0});
    t_CST_PTS* K1 = f.point("REF|P2", {10, 0, 0});
    f.reference({{0, 0, 0}, {10, 0, 0}});
    t_Cable* k = f.cableSurReference("Stay", 2);
    t_pCable& b = k->pCable();
    b.f_SubElementNumber = 4;
    b.f_Qel_StartMarginForSubElems = c.margeDebut;
    b.f_Qel_EndMarginForSubElems = c.margeFin;
    b.f_Qel_TargetLength = 9.9f;
    b.f_Qel_System = "Sail_2_";
    const size_t avant = f.objets().size();
    ASSERT_TRUE(f.exporter(*k));
    const auto objets = f.objets();
    // Cable type, cable, three sub-points with their rotation points, track line.
    ASSERT_EQ(avant + 9, objets.size());
    // Offsets from the first new object: cable type at 0, cable at 1, the three pairs of points at
    // 2 to 7, and the track line (RLS) at 8.
    auto* tfl = dynamic_cast<t_CST_TFL*>(objets[avant]);
    auto* sft = dynamic_cast<t_CST_SFT*>(objets[avant + 1]);
    auto* rls = dynamic_cast<t_CST_RLS*>(objets[avant + 8]);
    ASSERT_NE(nullptr, tfl);
    ASSERT_NE(nullptr, sft);
    ASSERT_NE(nullptr, rls);
    EXPECT_EQ(K0, sft->lienP1);
    EXPECT_EQ(K1, sft->lienP2);
    EXPECT_EQ(tfl, sft->lienTFL);
    // Stays at 1 although four elements were asked for: the split is already made by the inner
    // points and must not be applied a second time.
    EXPECT_EQ(1, sft->subElementNumber);
    EXPECT_EQ(1, sft->iSailSystem);
    // The length covers the whole cable from end to end. Neither the margins nor the inner points
    // change it.
    EXPECT_NEAR(10, sft->longueurNaturelleInitiale, kTol);
    EXPECT_NEAR(10, sft->longueurNaturelleInitialeCableCompletForQel, kTol);
    EXPECT_FLOAT_EQ(9.9f, sft->longueurTargetCableCompletForQel);
    ASSERT_EQ(3u, sft->PtsIntermediaires.size());
    for (size_t m = 0; m < 3; ++m) {
      SCOPED_TRACE(m);
      auto* p = dynamic_cast<t_CST_PTS*>(objets[avant + 2 + 2 * m]);
      auto* r = dynamic_cast<t_CST_PTS*>(objets[avant + 3 + 2 * m]);
      ASSERT_NE(nullptr, p);
      ASSERT_NE(nullptr, r);
      EXPECT_EQ(p, sft->PtsIntermediaires[m]);
      // Each inner point has two names: a numbered one that tells it from its neighbours, and one
      // that is the same for all inner points of the cable.
      ASSERT_EQ(2, p->nomsCST.Count());
      EXPECT_EQ("Stay - PtInter" + std::to_string(m + 1), p->nomsCST[0]);
      EXPECT_EQ("qel_Staymid", p->nomsCST[1]);
      EXPECT_EQ(NPTS_Pos, p->Nature);
      EXPECT_EQ(1, p->Liberte);
      EXPECT_EQ(1, p->iSailSystem);
      EXPECT_TRUE(Proches({c.abscisses[m], 0, 0}, p->Pos));
      EXPECT_EQ(r, p->lienPAssoc);
      EXPECT_EQ(NPTS_Rot, r->Nature);
      EXPECT_EQ(1, r->Liberte);
      EXPECT_EQ(1, r->iSailSystem);
    }
    EXPECT_EQ("Stay", rls->nomCST);
    EXPECT_EQ(1, rls->iSailSystem);
    // The track runs over both ends and the three inner points in cable order, so its index 2 is
    // the middle inner point.
    ASSERT_EQ(5, rls->listePTDPTSRLS->NbEnfants());
    EXPECT_EQ(K0, rls->listePTDPTSRLS->Enfant(0));
    EXPECT_EQ(sft->PtsIntermediaires[1], rls->listePTDPTSRLS->Enfant(2));
    EXPECT_EQ(K1, rls->listePTDPTSRLS->Enfant(4));
  }
}

// Each segment gets a share of the elements in proportion to its length, 5 × 5 / 10 = 2.5, rounded
// to the even number 2. That makes one inner point in each half, where rounding up to 3 would make
// two.
TEST(CstCablesAncrages, QelSubPointCountRoundsHalfToEvenPerSegment) {
  Fixture f(MT_QEL);
  t_CST_PTS* K0 = f.point("REF|P1", {0, 0, 0});
  t_CST_PTS* K1 = f.point("REF|P2", {5, 0, 0});
  t_CST_PTS* K2 = f.point("REF|P3", {10, 0, 0});
  f.reference({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
  t_Cable* k = f.cableSurReference("Stay", 3);
  k->pCable().f_SubElementNumber = 5;  // 2.5 per segment: two elements, one sub-point each
  ASSERT_TRUE(f.exporter(*k));
  const auto cables = f.objetsDe<t_CST_SFT>();
  ASSERT_EQ(1u, cables.size());
  const t_CST_SFT& sft = *cables[0];
  EXPECT_EQ(K0, sft.lienP1);
  EXPECT_EQ(K2, sft.lienP2);
  // One inner point, the cable's own middle point K1, then the inner point of the second segment.
  ASSERT_EQ(3u, sft.PtsIntermediaires.size());
  auto* a = dynamic_cast<t_CST_PTS*>(sft.PtsIntermediaires[0]);
  auto* c = dynamic_cast<t_CST_PTS*>(sft.PtsIntermediaires[2]);
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(K1, sft.PtsIntermediaires[1]);
  EXPECT_TRUE(Proches({2.5f, 0, 0}, a->Pos));
  EXPECT_TRUE(Proches({7.5f, 0, 0}, c->Pos));
  EXPECT_EQ("Stay - PtInter1", a->nomsCST[0]) << "numbering starts again in each segment";
  EXPECT_EQ("Stay - PtInter1", c->nomsCST[0]);
  const auto rails = f.objetsDe<t_CST_RLS>();
  ASSERT_EQ(1u, rails.size());
  // Both ends, the cable's middle point and the two inner points.
  EXPECT_EQ(5, rails[0]->listePTDPTSRLS->NbEnfants());
}

TEST(CstCablesAncrages, AMissingQelPointIsTheOriginLeftEmptyAndReported) {
  TSingletonLogger* logger = GetSingletonLogger();
  // Shared with the logger, so the collected lines can still be read after the logger has been
  // freed.
  auto journal = std::make_shared<JournalCables>();
  logger->AddAppender(journal);
  {
    Fixture f(MT_QEL);
    // P1 is placed away from the origin so that a missing P2 replaced by the origin shows in the
    // inner point: (6 + 0) / 2 = 3. The scene position of P2 would have given 8.
    t_CST_PTS* K0 = f.point("REF|P1", {6, 0, 0});
    f.reference({{6, 0, 0}, {10, 0, 0}});
    t_Cable* k = f.cableSurReference("Stay", 2);
    // Splitting is what makes the difference: an unsplit Qel cable creates its missing ends, a
    // split one leaves them out.
    k->pCable().f_SubElementNumber = 2;
    ASSERT_TRUE(f.exporter(*k));
    const auto cables = f.objetsDe<t_CST_SFT>();
    ASSERT_EQ(1u, cables.size());
    EXPECT_EQ(K0, cables[0]->lienP1);
    EXPECT_EQ(nullptr, cables[0]->lienP2);
    ASSERT_EQ(1u, cables[0]->PtsIntermediaires.size());
    auto* milieu = dynamic_cast<t_CST_PTS*>(cables[0]->PtsIntermediaires[0]);
    ASSERT_NE(nullptr, milieu);
    EXPECT_TRUE(Proches({3, 0, 0}, milieu->Pos)) << "halfway to the origin";
    const auto rails = f.objetsDe<t_CST_RLS>();
    ASSERT_EQ(1u, rails.size());
    // The known end and the inner point. The missing end is left out here too, so the list holds
    // no empty entry.
    EXPECT_EQ(2, rails[0]->listePTDPTSRLS->NbEnfants());
  }
  logger->Free();
  // One warning for the missing point, although it matters to the cable, its inner point and its
  // track.
  ASSERT_EQ(1u, journal->lignes.size());
  EXPECT_EQ("Stay: point \"REF|P2\" is missing from the structural model; taken at the origin "
            "and left out of the cable",
            journal->lignes[0]);
}

// The name is compared without regard to case. The export first drops the old content of the luff
// spline list and then adds the headstay's points from last to first.
TEST(CstCablesAncrages, TheHeadstayFillsTheLuffSplineFromLastToFirst) {
  for (const char* nom : {"HeadStay", "HEADSTAY", "headstay"}) {
    SCOPED_TRACE(nom);
    Fixture f(MT_SINVEL);
    auto ancien = std::make_unique<t_CST_PTS>();
    // Added as a reference, so the test keeps ownership. Emptying the list must forget this entry
    // without deleting it.
    f.model.f_Qel_listePTSPTD_LuffSpline2Points->AjouterReference(ancien.get());
    f.reference({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
    t_Cable* k = f.cableSurReference(nom, 3);
    ASSERT_TRUE(f.exporter(*k));
    const auto points = f.objetsDe<t_CST_PTS>();
    ASSERT_EQ(6u, points.size());
    t_CST_listeObject& guindant = *f.model.f_Qel_listePTSPTD_LuffSpline2Points;
    ASSERT_EQ(3, guindant.NbEnfants());
    // Objects 4, 2 and 0 are the position points of P3, P2 and P1; the odd numbers are their
    // rotation points and do not belong in the spline.
    EXPECT_EQ(points[4], guindant.Enfant(0));
    EXPECT_EQ(points[2], guindant.Enfant(1));
    EXPECT_EQ(points[0], guindant.Enfant(2));
    ancien->Pos = {1, 1, 1};  // still alive: it was not freed with the list's entries
  }
  // Another stay, exported in the same way, must leave the spline list empty: the name alone
  // decides.
  Fixture f(MT_SINVEL);
  f.reference({{0, 0, 0}, {0, 0, 5}});
  ASSERT_TRUE(f.exporter(*f.cableSurReference("ForeStay", 2)));
  EXPECT_EQ(0, f.model.f_Qel_listePTSPTD_LuffSpline2Points->NbEnfants());
}

// The track flag gives a track even when the cable is not split. For the headstay its points are
// listed in reverse, as in the luff spline, so the end comes before the start.
TEST(CstCablesAncrages, AQelTrackFollowsTheHeadstayInReverse) {
  Fixture f(MT_QEL);
  f.reference({{0, 0, 0}, {0, 0, 10}});
  t_Cable* k = f.cableSurReference("headstay", 2);
  k->pCable().f_GenerateTrackOnCable = true;
  ASSERT_TRUE(f.exporter(*k));
  const auto points = f.objetsDe<t_CST_PTS>();
  const auto rails = f.objetsDe<t_CST_RLS>();
  ASSERT_EQ(4u, points.size());
  ASSERT_EQ(1u, rails.size());
  ASSERT_EQ(2, rails[0]->listePTDPTSRLS->NbEnfants());
  EXPECT_EQ(points[2], rails[0]->listePTDPTSRLS->Enfant(0));
  EXPECT_EQ(points[0], rails[0]->listePTDPTSRLS->Enfant(1));
  // Without a split or the flag there is no track.
  Fixture g(MT_QEL);
  g.reference({{0, 0, 0}, {0, 0, 10}});
  ASSERT_TRUE(g.exporter(*g.cableSurReference("Stay", 2)));
  EXPECT_TRUE(g.objetsDe<t_CST_RLS>().empty());
}

// ---- Bad input

TEST(CstCablesAncrages, ACableWithFewerThanTwoPointsAddsNothing) {
  // Both an unsplit and a split cable are tried, as the split must not count segments that do not
  // exist. With one point, even that point must not be created.
  for (size_t n : {size_t(0), size_t(1)}) {
    for (int32_t sous : {1, 4}) {
      SCOPED_TRACE(std::to_string(n) + " points, " + std::to_string(sous) + " sub-elements");
      Fixture f(MT_QEL);
      f.reference({{0, 0, 0}});
      t_Cable* k = f.cableSurReference("Stay", n);
      k->pCable().f_SubElementNumber = sous;
      EXPECT_FALSE(f.exporter(*k));
      EXPECT_TRUE(f.objets().empty());
    }
  }
}

TEST(CstCablesAncrages, AHugeSubElementCountIsRefused) {
  // One count just above a round limit and one near the 32-bit maximum. The model must be as large
  // after the refusal as before, so the check has to come before any object is added.
  for (int32_t sous : {100001, 2000000000}) {
    SCOPED_TRACE(sous);
    Fixture f(MT_QEL);
    f.point("REF|P1", {0, 0, 0});
    f.point("REF|P2", {10, 0, 0});
    f.reference({{0, 0, 0}, {10, 0, 0}});
    const size_t avant = f.objets().size();
    t_Cable* k = f.cableSurReference("Stay", 2);
    k->pCable().f_SubElementNumber = sous;
    EXPECT_FALSE(f.exporter(*k));
    EXPECT_EQ(avant, f.objets().size());
  }
  // A large count within the limit goes through.
  Fixture f(MT_QEL);
  f.point("REF|P1", {0, 0, 0});
  f.point("REF|P2", {10, 0, 0});
  f.reference({{0, 0, 0}, {10, 0, 0}});
  t_Cable* k = f.cableSurReference("Stay", 2);
  k->pCable().f_SubElementNumber = 1000;
  EXPECT_TRUE(f.exporter(*k));
  ASSERT_EQ(1u, f.objetsDe<t_CST_SFT>().size());
  // 1000 elements in one segment need 999 inner points.
  EXPECT_EQ(999u, f.objetsDe<t_CST_SFT>()[0]->PtsIntermediaires.size());
}

// The margins use up the length of 10 in three ways: 5 + 5 leaves exactly nothing, 6 + 6 overlap,
// and 11 alone passes the far end. All must give 0, not a negative count or points outside the
// cable.
TEST(CstCablesAncrages, MarginsLeavingNoRangeGiveNoSubPoints) {
  struct Cas {
    float ms, me;
  };
  for (const Cas c : {Cas{5, 5}, Cas{6, 6}, Cas{11, 0}}) {
    SCOPED_TRACE(std::to_string(c.ms) + " " + std::to_string(c.me));
    t_vect3 A{0, 0, 0}, B{10, 0, 0};
    EXPECT_EQ(0, NombreSousElementsSegmentQel(4, c.ms, c.me, 10, 10, 0, A, B));
  }
}

}  // namespace cst_cables_ancrages_test
