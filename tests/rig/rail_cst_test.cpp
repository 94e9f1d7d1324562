// The structural export of the rail (start points, line points, travellers, section,
// beams, track and slide, per model kind) and of the car (a slide on a track by name).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "rig_fixtures.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "rig/glissement.h"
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
#include "support/scripted_dialogs.h"

namespace rail_cst_test {

using testrig::placer;
using testrig::Proches;
using testrig::SceneRig;

constexpr float kTol = 1e-4f;  // metres and unit vectors

// Mode 1 from (0, 0, 0) to p_fin with p_nb points, and the travellers (name, position).
std::unique_ptr<t_pRail> blocRail(const t_vect3& p_fin, int32_t p_nb,
                                  const std::vector<std::pair<std::string, float>>& p_travelers = {{"A", 0.5f}},
                                  int32_t p_mode = 1) {
  auto b = std::make_unique<t_pRail>();
  b->nom = "R1";
  auto d = std::make_unique<t_param_ancrage_induit>();
  d->nom = "T";
  d->modeAncrageInduit = p_mode;
  d->nb = p_nb;
  d->PtRail1 = {0, 0, 0};
  d->PtRail2 = p_fin;
  // Both traveller lists are emptied first, so the block holds exactly the travellers asked for.
  d->f_listeTravelerPosition.vider();
  d->f_listeTravelerNames.Clear();
  for (const auto& [nom, position] : p_travelers) {
    // Position and name are parallel lists: entry i of one belongs to entry i of the other, so
    // both must grow together.
    d->f_listeTravelerPosition.Ajouter(position);
    d->f_listeTravelerNames.Add(nom);
  }
  b->listeParamsAncragesInduits->ajouter(std::move(d));
  return b;
}

// A scene holding the rail R1, a model of one kind and the export call.
struct ExportRail {
  SceneRig scene;
  t_SuiviModelFile model;
  // Identifiers already exported. The list lives as long as the fixture, so a second call of
  // exporter() sees what the first one recorded.
  TStringList deja;
  t_Rail* rail = nullptr;

  ExportRail(t_modelType p_type, std::unique_ptr<t_pRail> p_bloc, bool p_placementIdentite = true)
      : model(p_type, 1, false) {
    // This length enters the automatic rotation stiffness: the EF case below expects 40 * 1e10 /
    // 30.
    model.f_BoatLengthFeet = 40;
    // With an identity placement the expected positions can be written directly in the rail's own
    // coordinates. Tests of the placement itself pass false and keep the model's matrix.
    if (p_placementIdentite) model.f_MatMiseEnPlaceCST = mat44_identite;
    rail = scene.Ajouter(std::make_unique<t_Rail>(std::move(p_bloc)));
    rail->f_identificateur = "R1";
  }

  // A car that slides the pairs (element, anchorage) on p_track.
  t_Glissement* car(const std::string& p_ident, const std::string& p_track,
                    const std::vector<std::pair<std::string, std::string>>& p_points, bool p_visible = true) {
    auto b = std::make_unique<t_pGlissement>();
    b->f_RefTrack = p_track;
    b->f_listeRefPt.Clear();
    b->f_listeRefInternePt.Clear();
    // The two reference lists are filled pair by pair, because entry i of each together names one
    // point.
    for (const auto& [ref, interne] : p_points) {
      b->f_listeRefPt.Add(ref);
      b->f_listeRefInternePt.Add(interne);
    }
    auto* g = scene.Ajouter(std::make_unique<t_Glissement>(std::move(b)));
    g->f_identificateur = p_ident;
    g->f_aDessiner = p_visible;
    return g;
  }

  // Exports the rail straight into the model's root list, with identity matrices. The result is
  // false when the rail is refused, for example on a second call with the same model.
  bool exporter() {
    return rail->CompleterListeElementCSTFile(mat44_identite, mat44_identite, &model, model.f_listeObjRoot.get(),
                                              false, nullptr, /*p_forceExport=*/true, false, &deja, nullptr, nullptr,
                                              nullptr, false);
  }

  // The name depends on the model kind: for "TrackStart" it is "R1 - TRACKSTART" in Sinvel and
  // "R1|TrackStart" in Qel. Tests that run over several kinds must therefore build names here and
  // not write them out.
  std::string nom(const std::string& p_suffixe) const { return ConstruireNomCST("R1", p_suffixe, model.f_modelType); }

  template <class T>
  std::vector<T*> objets() const {
    return rigfix::ObjetsRacine<T>(model);
  }

  template <class T = t_CST_PT>
  T* point(const std::string& p_suffixe) const {
    const std::string cherche = nom(p_suffixe);
    // The first point with this name decides. If it is not a T the result is null, so asking for
    // t_CST_PTS or t_CST_PTD also checks the class of the point.
    for (t_CST_PT* p : objets<t_CST_PT>())
      if (p->GetNomCSTMerged() == cherche) return dynamic_cast<T*>(p);
    return nullptr;
  }

  // Counts the direct children of the root list only.
  int32_t nbObjets() const { return model.f_listeObjRoot->NbEnfants(); }
};

// What an object is, for order checks: its class and name.
std::string decrire(t_element3D* p_objet) {
  if (auto* p = dynamic_cast<t_CST_PTS*>(p_objet)) return "PTS " + p->GetNomCSTMerged();
  if (auto* p = dynamic_cast<t_CST_PTD*>(p_objet)) return "PTD " + p->GetNomCSTMerged();
  if (auto* o = dynamic_cast<t_CST_LSQ*>(p_objet)) return "LSQ " + o->nomCST;
  if (auto* o = dynamic_cast<t_CST_SCM*>(p_objet)) return "SCM " + o->nomCST;
  if (auto* o = dynamic_cast<t_CST_PRL*>(p_objet)) return "PRL " + o->nomCST;
  if (auto* o = dynamic_cast<t_CST_PhysicalBeam*>(p_objet)) return "PB " + o->nomCST;
  if (dynamic_cast<t_CST_NUL*>(p_objet) != nullptr) return "NUL";
  if (auto* o = dynamic_cast<t_CST_RLS*>(p_objet)) return "RLS " + o->nomCST;
  if (auto* o = dynamic_cast<t_CST_GLD*>(p_objet)) return "GLD " + o->nomCST;
  // An unexpected class shows up under its type name, so a failed order check still tells what was
  // found.
  return typeid(*p_objet).name();
}

std::vector<std::string> decrireTout(const ExportRail& x) {
  std::vector<std::string> r;
  for (int32_t i = 0; i < x.model.f_listeObjRoot->NbEnfants(); ++i) r.push_back(decrire(x.model.f_listeObjRoot->Enfant(i)));
  return r;
}

// The single cast to t_CST_PT covers both the fixed or free points and the dependent ones. The
// final "?" matches no expected source, so an object of another class fails the check.
std::string sourceDe(t_element3D* p_objet) {
  if (auto* p = dynamic_cast<t_CST_PT*>(p_objet)) return p->source;
  if (auto* o = dynamic_cast<t_CST_LSQ*>(p_objet)) return o->source;
  if (auto* o = dynamic_cast<t_CST_SCM*>(p_objet)) return o->source;
  if (auto* o = dynamic_cast<t_CST_PRL*>(p_objet)) return o->source;
  if (auto* o = dynamic_cast<t_CST_PhysicalBeam*>(p_objet)) return o->source;
  if (auto* o = dynamic_cast<t_CST_NUL*>(p_objet)) return o->source;
  if (auto* o = dynamic_cast<t_CST_RLS*>(p_objet)) return o->source;
  if (auto* o = dynamic_cast<t_CST_GLD*>(p_objet)) return o->source;
  return "?";
}

// Column j of the rotation of a quaternion.
t_vect3 axe(const t_vect4& p_q, int p_j) {
  t_mat44 m;
  MatriceDepuisQuaternion44(p_q, m);
  // The matrix is stored row by row with four values per row, so column j sits at j, 4 + j and 8 +
  // j. Column 1, for example, is made of entries 1, 5 and 9.
  return {m[size_t(p_j)], m[size_t(4 + p_j)], m[size_t(8 + p_j)]};
}

// ---- Order, names and sources

TEST(RailCST, SinvelObjectsComeInOrderWithTheirSources) {
  ExportRail x(MT_SINVEL, blocRail({0, 0, 2}, 3));
  // The car's reference to the traveller is what brings the traveller point and the slide into the
  // export.
  x.car("CAR", "R1", {{"R1", "T_TravelerA"}});
  ASSERT_TRUE(x.exporter());
  // The order is part of the contract: start and rotation point, end, line points, travellers,
  // section, beams, then the track and the slide that refer to them. Three line points give two
  // beams.
  const std::vector<std::string> attendus = {
      "PTS R1 - TRACKSTART", "PTS R1 - QUAT", "PTD R1 - TRACKEND", "PTD R1 - T0", "PTD R1 - T1", "PTD R1 - T2",
      "PTS R1 - T_TRAVELERA", "SCM R1", "PRL R1_0", "PRL R1_1", "NUL", "RLS R1", "GLD R1"};
  EXPECT_EQ(attendus, decrireTout(x));
  for (int32_t i = 0; i < x.nbObjets(); ++i) {
    t_element3D* o = x.model.f_listeObjRoot->Enfant(i);
    // The NUL object is the one entry that carries no source.
    EXPECT_EQ(dynamic_cast<t_CST_NUL*>(o) != nullptr ? "" : "R1", sourceDe(o)) << decrire(o);
  }
  // The car was only consulted for its references and not exported itself, so the rail alone is
  // recorded.
  EXPECT_EQ(std::vector<std::string>{"R1"}, x.deja.Lines());
}

TEST(RailCST, QelNamesKeepTheIdentifierAndSuffixAsGiven) {
  ExportRail x(MT_QEL, blocRail({0, 0, 2}, 2));
  x.car("CAR", "R1", {{"R1", "T_TravelerA"}});
  ASSERT_TRUE(x.exporter());
  // Compared with Sinvel, there is no TrackEnd, and the line points are PTS instead of PTD because
  // the start is fixed. Two line points give one beam.
  const std::vector<std::string> attendus = {"PTS R1|TrackStart", "PTS R1|quat", "PTS R1|T0", "PTS R1|T1",
                                             "PTS R1|T_TravelerA", "SCM R1", "PRL R1_0", "NUL", "RLS R1",
                                             "GLD R1"};
  EXPECT_EQ(attendus, decrireTout(x));
  // The beams stay in the list, where the track can refer to them, but they are flagged as not to
  // be written.
  for (t_CST_PRL* p : x.objets<t_CST_PRL>()) EXPECT_FALSE(p->exporter);
}

// ---- Start points and the line

TEST(RailCST, WithoutFrameTheLineHangsOnItsOwnStartOutsideQel) {
  // The model's own placement and the rail's position both apply.
  auto bloc = blocRail({0, 0, 2}, 3, {});
  bloc->posi = {1, 2, 3};
  ExportRail x(MT_SINVEL, std::move(bloc), /*p_placementIdentite=*/false);
  // Done before the export, because both the export and the expected matrix R below depend on the
  // rail's f_position.
  x.rail->ReInitFromParams(true);
  ASSERT_TRUE(x.exporter());
  t_mat44 R;
  // The model's placement is the left factor and the rail's position the right one. Here the
  // placement is not forced to identity, so the order of the factors matters.
  ProduitMatrices44(x.model.f_MatMiseEnPlaceCST, x.rail->f_position, R);
  auto* depart = x.point<t_CST_PTS>("TrackStart");
  auto* quat = x.point<t_CST_PTS>("quat");
  ASSERT_NE(nullptr, depart);
  ASSERT_NE(nullptr, quat);
  EXPECT_TRUE(Proches(placer(R, {0, 0, 0}), depart->Pos, kTol));
  // Liberte 0 means a fixed point, 1 a free one.
  EXPECT_EQ(0, depart->Liberte);
  EXPECT_EQ(NPTS_Pos, depart->Nature);
  EXPECT_EQ(quat, depart->lienPAssoc);
  EXPECT_EQ(0, quat->Liberte);
  EXPECT_EQ(NPTS_Rot, quat->Nature);
  // The rotation point starts at zero even though the rail is placed by R. The placement goes into
  // the positions and not into this rotation.
  EXPECT_TRUE(Proches({0, 0, 0}, quat->Pos, 0));
  auto* fin = x.point<t_CST_PTD>("TrackEnd");
  ASSERT_NE(nullptr, fin);
  // A dependent point has two parents: lienP gives the position it hangs on and lienPr the
  // rotation that carries its offset.
  EXPECT_EQ(depart, fin->lienP);
  EXPECT_EQ(quat, fin->lienPr);
  EXPECT_TRUE(Proches(placer(R, {0, 0, 2}), GetPositionAbsoluePtCST(fin), kTol));
  for (int i = 0; i < 3; ++i) {
    auto* p = x.point<t_CST_PTD>("T" + std::to_string(i));
    ASSERT_NE(nullptr, p) << i;
    EXPECT_EQ(depart, p->lienP);
    EXPECT_EQ(quat, p->lienPr);
    // Three points over 2 m are 1 m apart, so Ti lies at z = i before the placement R.
    EXPECT_TRUE(Proches(placer(R, {0, 0, float(i)}), GetPositionAbsoluePtCST(p), kTol)) << i;
  }
}

TEST(RailCST, GlobalPositioningPlacesByTheModelAlone) {
  auto bloc = blocRail({0, 0, 2}, 2, {});
  bloc->posi = {1, 2, 3};
  ExportRail x(MT_EF, std::move(bloc), /*p_placementIdentite=*/false);
  x.rail->ReInitFromParams(true);
  // The flag makes the export leave out the rail's own position. T1 is the last of two points, so
  // it is expected at the placed (0, 0, 2), without the shift of (1, 2, 3).
  x.rail->f_positionnementGlobal = true;
  ASSERT_TRUE(x.exporter());
  auto* p1 = x.point("T1");
  ASSERT_NE(nullptr, p1);
  EXPECT_TRUE(Proches(placer(x.model.f_MatMiseEnPlaceCST, {0, 0, 2}), GetPositionAbsoluePtCST(p1), kTol));
}

TEST(RailCST, QelFixedStartMakesFixedLinePointsAndNoTrackEnd) {
  ExportRail x(MT_QEL, blocRail({0, 0, 2}, 3, {}));
  ASSERT_TRUE(x.exporter());
  // With a fixed start in Qel nothing needs to depend on it: the line points become fixed points
  // themselves and the end point is left out.
  EXPECT_EQ(nullptr, x.point("TrackEnd"));
  auto* quat = x.point<t_CST_PTS>("quat");
  ASSERT_NE(nullptr, quat);
  for (int i = 0; i < 3; ++i) {
    auto* p = x.point<t_CST_PTS>("T" + std::to_string(i));
    ASSERT_NE(nullptr, p) << i;
    EXPECT_EQ(0, p->Liberte);
    EXPECT_EQ(NPTS_Pos, p->Nature);
    EXPECT_TRUE(Proches({0, 0, float(i)}, p->Pos, kTol)) << i;
  }
  // The chain carries the start's rotation point.
  for (t_CST_PRL* b : x.objets<t_CST_PRL>()) {
    EXPECT_EQ(quat, b->lienPR1);
    EXPECT_EQ(quat, b->lienPR2);
  }
}

TEST(RailCST, TravelersAtTheEndsOfTheLine) {
  ExportRail x(MT_SINVEL, blocRail({0, 0, 2}, 3, {{"A", 0}, {"B", 5}, {"C", -1}}));
  // All three travellers must be referred to, since a traveller without a reference is not
  // exported.
  x.car("CAR", "R1", {{"R1", "T_TravelerA"}, {"R1", "T_TravelerB"}, {"R1", "T_TravelerC"}});
  ASSERT_TRUE(x.exporter());
  // Positions are distances along the line, held between 0.001 and its length. On this line of 2
  // m, 5 becomes 2, while 0 and -1 both become 0.001, so a traveller never sits exactly on the
  // start.
  const std::pair<const char*, t_vect3> cas[] = {
      {"T_TravelerA", {0, 0, 0.001f}}, {"T_TravelerB", {0, 0, 2}}, {"T_TravelerC", {0, 0, 0.001f}}};
  for (const auto& [nom, attendu] : cas) {
    auto* p = x.point<t_CST_PTS>(nom);
    ASSERT_NE(nullptr, p) << nom;
    EXPECT_TRUE(Proches(attendu, p->Pos, 1e-6f)) << nom;
    // Travellers are free points, unlike the fixed start, because they have to slide.
    EXPECT_EQ(1, p->Liberte);
  }
}

TEST(RailCST, OnlyTravelersReferredToByAVisibleElementJoinTheSlide) {
  ExportRail x(MT_SINVEL, blocRail({0, 0, 2}, 3, {{"A", 0.5f}, {"B", 1}, {"C", 1.5f}}));
  // References match in any letter case. The order C then A is deliberate, to show that it does
  // not carry over to the slide.
  x.car("CAR", "TRACK", {{"r1", "t_travelerc"}, {"R1", "T_TRAVELERA"}});
  // A reference from an element that is not drawn does not count, so B stays out.
  x.car("HIDDEN", "TRACK", {{"R1", "T_TravelerB"}}, /*p_visible=*/false);
  // Same traveller name but on another rail, R2, so this does not bring B in either.
  x.car("OTHER", "TRACK", {{"R2", "T_TravelerB"}});
  ASSERT_TRUE(x.exporter());
  auto* a = x.point<t_CST_PTS>("T_TravelerA");
  auto* c = x.point<t_CST_PTS>("T_TravelerC");
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(nullptr, x.point("T_TravelerB"));
  const std::vector<t_CST_GLD*> slides = x.objets<t_CST_GLD>();
  ASSERT_EQ(1u, slides.size());
  // Traveller order, not the order of the references.
  EXPECT_EQ((ElementRefs{a, c}), slides[0]->listePtsGlissants);
  // The slide refers to the rail's own track, although the cars name "TRACK". What the cars
  // contribute here is their point references.
  EXPECT_EQ(x.objets<t_CST_RLS>().at(0), slides[0]->RailRef);
  // The rail's own slide uses this fixed stiffness, whereas a car's slide takes the car's linking
  // coefficient.
  EXPECT_FLOAT_EQ(1000000.0f, slides[0]->kgli);
  EXPECT_TRUE(slides[0]->alreadyInitialised);
}

// Without a car no traveller is referred to, so the traveller point and the slide are both left
// out. The track does not depend on them and is still made.
TEST(RailCST, NoUsedTravelerNoSlide) {
  ExportRail x(MT_SINVEL, blocRail({0, 0, 2}, 3));
  ASSERT_TRUE(x.exporter());
  EXPECT_TRUE(x.objets<t_CST_GLD>().empty());
  EXPECT_EQ(nullptr, x.point("T_TravelerA"));
  EXPECT_EQ(1u, x.objets<t_CST_RLS>().size());
}

// ---- Rotation of the travellers

TEST(RailCST, RotationCoefficientGivesTravelerRotationPointsAndLinks) {
  struct Cas {
    t_modelType type;
    float coef;
    bool rotationPropre;  // a free rotation point of its own
    bool lien;
    float penalisation;
  };
  // In EF a negative coefficient asks for the automatic stiffness, 40 * 1e10 / 30, about 1.33e10.
  // Zero and 1e-7 leave the rotation free without a link, and 500000 is used as given. In Sinvel
  // zero also frees the rotation, but a negative value keeps the traveller on the rail's rotation.
  // Qel does the latter even with a positive coefficient.
  const Cas cas[] = {
      {MT_EF, -1, true, true, float(40.0 * 10000000000.0 / 30)},
      {MT_EF, 0, true, false, 0},
      {MT_EF, 1e-7f, true, false, 0},
      {MT_EF, 500000, true, true, 500000},
      {MT_SINVEL, -1, false, false, 0},
      {MT_SINVEL, 0, true, false, 0},
      {MT_QEL, 2, false, false, 0},
  };
  for (const Cas& c : cas) {
    auto bloc = blocRail({0, 0, 2}, 3);
    bloc->f_RotationLinkingCoeff = c.coef;
    ExportRail x(c.type, std::move(bloc));
    x.car("CAR", "R1", {{"R1", "T_TravelerA"}});
    ASSERT_TRUE(x.exporter());
    SCOPED_TRACE(std::to_string(int(c.type)) + " " + std::to_string(c.coef));
    auto* p = x.point<t_CST_PTS>("T_TravelerA");
    ASSERT_NE(nullptr, p);
    auto* rotation = x.point<t_CST_PTS>("T_TravelerA_rot");
    if (c.rotationPropre) {
      ASSERT_NE(nullptr, rotation);
      // A traveller with its own rotation point can turn independently of the rail.
      EXPECT_EQ(rotation, p->lienPAssoc);
      EXPECT_EQ(NPTS_Rot, rotation->Nature);
      EXPECT_EQ(1, rotation->Liberte);
    } else {
      EXPECT_EQ(nullptr, rotation);
      // Without a point of its own the traveller shares the rail's rotation point, so it turns
      // with the rail.
      EXPECT_EQ(x.point<t_CST_PTS>("quat"), p->lienPAssoc);
    }
    const std::vector<t_CST_LSQ*> liens = x.objets<t_CST_LSQ>();
    ASSERT_EQ(c.lien ? 1u : 0u, liens.size());
    if (c.lien) {
      // The link bears the same name as the traveller's rotation point; the two are told apart by
      // their class.
      EXPECT_EQ(x.nom("T_TravelerA_rot"), liens[0]->nomCST);
      EXPECT_EQ(3, liens[0]->typeBlocage);
      EXPECT_FLOAT_EQ(c.penalisation, liens[0]->Kpenalisation);
      // The link runs from the rail's start to the traveller, in that order, with a zero link
      // vector.
      EXPECT_EQ(x.point("TrackStart"), liens[0]->lienPR1);
      EXPECT_EQ(p, liens[0]->lienPR2);
      EXPECT_TRUE(Proches({0, 0, 0}, liens[0]->VecteurLiaison, 0));
      EXPECT_EQ("R1", liens[0]->source);
    }
  }
}

// ---- Section and beams

TEST(RailCST, SectionHalfWidthStiffnessAndFaces) {
  // The half width is the block's diago with a floor of 0.0001: 0.00001 and 0 are both raised to
  // it, while 0.05 is kept. The floor keeps the section from collapsing to a point.
  const std::pair<float, float> cas[] = {{0.00001f, 0.0001f}, {0, 0.0001f}, {0.05f, 0.05f}};
  for (const auto& [diago, h] : cas) {
    auto bloc = blocRail({0, 0, 2}, 2, {});
    bloc->diago = diago;
    ExportRail x(MT_SINVEL, std::move(bloc));
    ASSERT_TRUE(x.exporter());
    const std::vector<t_CST_SCM*> sections = x.objets<t_CST_SCM>();
    ASSERT_EQ(1u, sections.size());
    const t_CST_SCM& s = *sections[0];
    EXPECT_EQ("R1", s.nomCST);
    EXPECT_DOUBLE_EQ(10000, s.EIy);
    EXPECT_DOUBLE_EQ(10000, s.EIz);
    EXPECT_DOUBLE_EQ(10000, s.GJ);
    // The section has no linear mass.
    EXPECT_FLOAT_EQ(0, s.Ml);
    EXPECT_EQ(2, s.NbFaces);
    EXPECT_DOUBLE_EQ(7.35e7, s.ES);
    EXPECT_FLOAT_EQ(0.5f, s.kCisy);
    EXPECT_FLOAT_EQ(0.5f, s.kCisz);
    EXPECT_TRUE(s.alreadyInitialised);
    // The section is flat: two points at -h and h on its first axis, with zero on the second.
    ASSERT_EQ(2, s.listeCoordsPtsSection.Count());
    EXPECT_FLOAT_EQ(-h, s.listeCoordsPtsSection.get_element(0)[0]);
    EXPECT_FLOAT_EQ(0, s.listeCoordsPtsSection.get_element(0)[1]);
    EXPECT_FLOAT_EQ(h, s.listeCoordsPtsSection.get_element(1)[0]);
    EXPECT_FLOAT_EQ(0, s.listeCoordsPtsSection.get_element(1)[1]);
  }
}

TEST(RailCST, BeamFramesTakeTheirUpVectorFromTheLineDirection) {
  struct Cas {
    t_vect3 fin, e1, e2, e3;
  };
  // e1 is the direction of the line, e2 the up vector and e3 = e1 x e2, for example (0, 0, 1) x
  // (0, 1, 0) = (-1, 0, 0). Up is z unless the line runs along z, where the two would be parallel
  // and define no frame; y then takes its place.
  const Cas cas[] = {
      {{0, 0, 3}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},  // along z: up from y
      {{3, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // along x: up from z
      {{0, 0, -3}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},  // down z: still y
  };
  for (const Cas& c : cas) {
    ExportRail x(MT_SINVEL, blocRail(c.fin, 4, {}));
    ASSERT_TRUE(x.exporter());
    const std::vector<t_CST_PRL*> poutres = x.objets<t_CST_PRL>();
    ASSERT_EQ(3u, poutres.size());
    for (t_CST_PRL* b : poutres) {
      EXPECT_TRUE(Proches(c.e1, axe(b->quaternion, 0), kTol)) << b->nomCST;
      EXPECT_TRUE(Proches(c.e2, axe(b->quaternion, 1), kTol)) << b->nomCST;
      EXPECT_TRUE(Proches(c.e3, axe(b->quaternion, 2), kTol)) << b->nomCST;
      // The line of 3 m has four points, so each of its three beams has a natural length of 1 m.
      EXPECT_NEAR(1.0f, b->longueurNaturelle, kTol);
    }
  }
}

TEST(RailCST, BeamsJoinConsecutiveChainPairs) {
  ExportRail x(MT_SINVEL, blocRail({0, 0, 2}, 3, {}));
  ASSERT_TRUE(x.exporter());
  const std::vector<t_CST_PRL*> poutres = x.objets<t_CST_PRL>();
  ASSERT_EQ(2u, poutres.size());
  t_CST_SCM* section = x.objets<t_CST_SCM>().at(0);
  auto* quat = x.point<t_CST_PTS>("quat");
  for (int i = 0; i < 2; ++i) {
    const t_CST_PRL& b = *poutres[size_t(i)];
    EXPECT_EQ("R1_" + std::to_string(i), b.nomCST);
    // Beam i runs from Ti to Ti+1, so neighbouring beams share a point and the chain has no gap.
    EXPECT_EQ(x.point("T" + std::to_string(i)), b.lienP1);
    EXPECT_EQ(x.point("T" + std::to_string(i + 1)), b.lienP2);
    // The whole chain shares one rotation point, at both ends of each beam.
    EXPECT_EQ(quat, b.lienPR1);
    EXPECT_EQ(quat, b.lienPR2);
    EXPECT_EQ(section, b.lienSec1);
    EXPECT_EQ(section, b.lienSec2);
    EXPECT_TRUE(b.exporter);
  }
  const t_CST_RLS& track = *x.objets<t_CST_RLS>().at(0);
  // The track lists the beams in chain order. It uses either this list or a physical beam, so the
  // latter is null here.
  EXPECT_EQ(poutres, track.listePRL);
  EXPECT_EQ(-1, track.nSection);
  EXPECT_EQ(nullptr, track.PhysicalBeam);
}

TEST(RailCST, EFPhysicalBeamTakesTheChainWithRotationsRelativeToItsNodes) {
  // Registers the lookup that finds the mast frame around an element. It is a global setting, and
  // it is cleared again after the export.
  EnregistrerRechercheRepereMatCST();
  SceneRig scene;
  auto blocRepere = std::make_unique<t_pRepere_Mat>();
  // The pair "BASE" and "P" names the frame's reference point. In the EF model the two parts are
  // joined as "BASE - P", the name given to the point below.
  blocRepere->f_RefPt1 = "BASE";
  blocRepere->f_RefInternePt1 = "P";
  auto* repere = scene.Ajouter(std::make_unique<t_repere_mat>(std::move(blocRepere)));
  repere->f_identificateur = "FR";
  auto* rail = scene.Ajouter(std::make_unique<t_Rail>(blocRail({3, 0, 0}, 4, {})), repere);
  rail->f_identificateur = "R1";
  t_SuiviModelFile model(MT_EF, 1, false);
  model.f_MatMiseEnPlaceCST = mat44_identite;
  // The frame's reference, turned a quarter about z.
  auto ref = std::make_unique<t_CST_PTS>();
  ref->SetNomCST("BASE - P");
  ref->Liberte = 0;
  auto rot = std::make_unique<t_CST_PTS>();
  rot->Nature = NPTS_Rot;
  rot->Liberte = 0;
  const float s = std::sqrt(0.5f);
  // For a rotation point, Pos holds the vector part of a quaternion. A quarter turn about z has
  // sin 45° = 0.7071 on z and the same value as its scalar part.
  rot->Pos = {0, 0, s};
  // The rotation point goes into the list first, because the reference point needs its address for
  // lienPAssoc.
  auto* ptRot = static_cast<t_CST_PTS*>(model.f_listeObjRoot->AjouterCST(std::move(rot)));
  ref->lienPAssoc = ptRot;
  model.f_listeObjRoot->AjouterCST(std::move(ref));
  TStringList deja;
  ASSERT_TRUE(rail->CompleterListeElementCSTFile(mat44_identite, mat44_identite, &model, model.f_listeObjRoot.get(),
                                                 false, nullptr, true, false, &deja, nullptr, nullptr, nullptr, false));
  // Clears the global lookup so that later tests do not run with it.
  SetMastFrameLookup(nullptr);

  std::vector<t_CST_PhysicalBeam*> pbs;
  std::vector<t_CST_PTD*> ligne;
  for (int32_t i = 0; i < model.f_listeObjRoot->NbEnfants(); ++i) {
    t_element3D* o = model.f_listeObjRoot->Enfant(i);
    if (auto* pb = dynamic_cast<t_CST_PhysicalBeam*>(o)) pbs.push_back(pb);
    // The prefix "R1 - T" picks out T0 to T3, but "R1 - TRACKEND" starts the same way and has to
    // be excluded by name.
    if (auto* p = dynamic_cast<t_CST_PTD*>(o); p != nullptr && p->GetNomCSTMerged().rfind("R1 - T", 0) == 0 &&
                                                p->GetNomCSTMerged() != "R1 - TRACKEND")
      ligne.push_back(p);
  }
  ASSERT_EQ(1u, pbs.size());
  ASSERT_EQ(4u, ligne.size());
  t_CST_SCM* section = nullptr;
  for (int32_t i = 0; i < model.f_listeObjRoot->NbEnfants() && section == nullptr; ++i)
    section = dynamic_cast<t_CST_SCM*>(model.f_listeObjRoot->Enfant(i));
  const t_CST_PhysicalBeam& pb = *pbs[0];
  EXPECT_EQ("R1", pb.nomCST);
  EXPECT_EQ("R1", pb.source);
  EXPECT_EQ((ElementRefs{ligne[0], ligne[1], ligne[2], ligne[3]}), pb.listeNodes);
  // Four nodes bound three segments, so sections, quaternions and natural lengths have three
  // entries each, one fewer than the nodes.
  ASSERT_EQ(3u, pb.listeSections.size());
  ASSERT_EQ(3, pb.listeQuaternions.Count());
  ASSERT_EQ(3, pb.listeLongueursNaturelles.Count());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(section, pb.listeSections[size_t(i)]);
    EXPECT_NEAR(1.0f, pb.listeLongueursNaturelles.GET_valeur(i), kTol);
    // The node's quarter turn followed by the relative rotation gives the segment's
    // frame along x with its up vector z.
    t_mat44 Mn, Mr, M;
    // The quaternion is given scalar part first, so this is the quarter turn about z set on the
    // reference point.
    MatriceDepuisQuaternion44({s, 0, 0, s}, Mn);
    MatriceDepuisQuaternion44(pb.listeQuaternions.get_element(i), Mr);
    // The node's rotation must be the left factor. If the stored quaternions were absolute, the
    // product would be turned by a further quarter and its first column would no longer be x.
    ProduitMatrices44(Mn, Mr, M);
    EXPECT_TRUE(Proches({1, 0, 0}, {M[0], M[4], M[8]}, kTol)) << i;
    EXPECT_TRUE(Proches({0, 0, 1}, {M[1], M[5], M[9]}, kTol)) << i;
  }
  // In this EF export the physical beam replaces the separate beams, so no PRL may remain beside
  // it.
  for (int32_t i = 0; i < model.f_listeObjRoot->NbEnfants(); ++i)
    EXPECT_EQ(nullptr, dynamic_cast<t_CST_PRL*>(model.f_listeObjRoot->Enfant(i)));
  std::vector<t_CST_RLS*> tracks;
  model.f_listeObjRoot->RechercheRLSByIdent("R1", false, false, tracks);
  ASSERT_EQ(1u, tracks.size());
  // The track points to the physical beam, and its own beam list stays empty.
  EXPECT_EQ(pbs[0], tracks[0]->PhysicalBeam);
  EXPECT_TRUE(tracks[0]->listePRL.empty());
}

// ---- Model kinds

TEST(RailCST, NastranHasNoTrackAndItsSlideNone) {
  ExportRail x(MT_NASTRAN, blocRail({0, 0, 2}, 3));
  x.car("CAR", "R1", {{"R1", "T_TravelerA"}});
  ASSERT_TRUE(x.exporter());
  // Only the track is missing for Nastran; the section, the beams and the points are exported as
  // for the other kinds. The point count below adds 1 for the rotation point.
  EXPECT_TRUE(x.objets<t_CST_RLS>().empty());
  EXPECT_EQ(2u, x.objets<t_CST_PRL>().size());
  EXPECT_EQ(1u, x.objets<t_CST_SCM>().size());
  // Start, end, three line points and the traveller.
  EXPECT_EQ(6u + 1u, x.objets<t_CST_PT>().size());
  const std::vector<t_CST_GLD*> slides = x.objets<t_CST_GLD>();
  ASSERT_EQ(1u, slides.size());
  // With no track to refer to, the slide is still made and keeps its traveller, but its rail
  // reference is null.
  EXPECT_EQ(nullptr, slides[0]->RailRef);
  EXPECT_EQ(1u, slides[0]->listePtsGlissants.size());
}

TEST(RailCST, SailSystemIndexOnEveryPoint) {
  // Without double skin the index is the sail number less one, so sail 2 gives 1. With double skin
  // each number takes two places: sail 2 gives 2 * (2 - 1) = 2, and "1bis" gives 2 * 0 + 1 = 1. An
  // empty system gives -1.
  const std::tuple<const char*, bool, int32_t> cas[] = {
      {"Sail_2_", false, 1}, {"Sail_2_", true, 2}, {"Sail_1bis_", true, 1}, {"", false, -1}};
  for (const auto& [systeme, doublePeau, attendu] : cas) {
    auto bloc = blocRail({0, 0, 2}, 2);
    bloc->f_Qel_System = systeme;
    ExportRail x(MT_SINVEL, std::move(bloc));
    x.model.f_DoubleSkinMainForQel = doublePeau;
    x.car("CAR", "R1", {{"R1", "T_TravelerA"}});
    ASSERT_TRUE(x.exporter());
    for (t_CST_PT* p : x.objets<t_CST_PT>()) EXPECT_EQ(attendu, p->iSailSystem) << systeme << p->GetNomCSTMerged();
    EXPECT_EQ(attendu, x.objets<t_CST_RLS>().at(0)->iSailSystem) << systeme;
  }
}

// ---- Admission and bad input

TEST(RailCST, WithoutDefinitionsTrueAndNothingMore) {
  auto bloc = std::make_unique<t_pRail>();
  ExportRail x(MT_SINVEL, std::move(bloc));
  // A rail with no anchorage definition counts as handled: the call succeeds without even a start
  // point.
  EXPECT_TRUE(x.exporter());
  EXPECT_EQ(0, x.nbObjets());
}

TEST(RailCST, UndefinedQelSystemOrAlreadyExportedAddsNothing) {
  auto bloc = blocRail({0, 0, 2}, 2);
  // "Undefined" bars the export in the Qel model only; the Sinvel export below goes through with
  // the same value.
  bloc->f_Qel_System = "Undefined";
  ExportRail qel(MT_QEL, std::move(bloc));
  EXPECT_FALSE(qel.exporter());
  EXPECT_EQ(0, qel.nbObjets());
  // The refusal comes before the identifier is recorded, so the rail does not pass for exported.
  EXPECT_EQ(0, qel.deja.Count());

  auto bloc2 = blocRail({0, 0, 2}, 2);
  bloc2->f_Qel_System = "Undefined";
  ExportRail sinvel(MT_SINVEL, std::move(bloc2));
  EXPECT_TRUE(sinvel.exporter());
  EXPECT_GT(sinvel.nbObjets(), 0);
  const int32_t n = sinvel.nbObjets();
  // The first call recorded R1 in the list, so the second stops at that check and leaves the model
  // unchanged.
  EXPECT_FALSE(sinvel.exporter());
  EXPECT_EQ(n, sinvel.nbObjets());
}

TEST(RailCST, SinglePointLineExportsOnlyItsStart) {
  // In each of these cases there is no line of at least two points: mode 0 in spite of its nb of
  // 3, and mode 1 with one or zero points. Without a segment there is nothing to build beams, a
  // track or a traveller on.
  const std::pair<int32_t, int32_t> cas[] = {{0, 3}, {1, 1}, {1, 0}};  // (mode, nb)
  for (const auto& [mode, nb] : cas) {
    ExportRail x(MT_SINVEL, blocRail({0, 0, 2}, nb, {{"A", 0.5f}}, mode));
    x.car("CAR", "R1", {{"R1", "T_TravelerA"}});
    EXPECT_TRUE(x.exporter());
    // The traveller is left out even though a car refers to it.
    EXPECT_EQ((std::vector<std::string>{"PTS R1 - TRACKSTART", "PTS R1 - QUAT"}), decrireTout(x)) << mode << nb;
  }
}

TEST(RailCST, WithoutModelNothingAfterTheAdmission) {
  ExportRail x(MT_SINVEL, blocRail({0, 0, 2}, 2));
  EXPECT_FALSE(x.rail->CompleterListeElementCSTFile(mat44_identite, mat44_identite, nullptr,
                                                    x.model.f_listeObjRoot.get(), false, nullptr, true, false,
                                                    &x.deja, nullptr, nullptr, nullptr, false));
  EXPECT_EQ(0, x.nbObjets());
  // The identifier is recorded before the model is looked at, so even this failed call marks R1 as
  // exported.
  EXPECT_EQ(std::vector<std::string>{"R1"}, x.deja.Lines());
}

// ---- In a mast frame

class RailDansRepere : public ::testing::Test {
protected:
  RailDansRepere() : model(MT_QEL, 1, false) {
    EnregistrerRechercheRepereMatCST();
    model.f_MatMiseEnPlaceCST = mat44_identite;
    auto blocRepere = std::make_unique<t_pRepere_Mat>();
    // In Qel the pair is joined as "MAST|HOUNDS". Each test adds a point of that name, and the
    // export uses it as the start of the line.
    blocRepere->f_RefPt1 = "MAST";
    blocRepere->f_RefInternePt1 = "HOUNDS";
    repere = scene.Ajouter(std::make_unique<t_repere_mat>(std::move(blocRepere)));
    repere->f_identificateur = "FR";
    // The rail is placed inside the mast frame, which is what makes the export look for the
    // frame's reference point.
    rail = scene.Ajouter(std::make_unique<t_Rail>(blocRail({0, 0, 2}, 3, {})), repere);
    rail->f_identificateur = "R1";
  }
  // The lookup registered by the constructor is global, so it is cleared when each test ends.
  ~RailDansRepere() override { SetMastFrameLookup(nullptr); }

  bool exporter() {
    return rail->CompleterListeElementCSTFile(mat44_identite, mat44_identite, &model, model.f_listeObjRoot.get(),
                                              false, nullptr, true, false, &deja, nullptr, nullptr, nullptr, false);
  }

  t_CST_PT* point(const std::string& p_nom) const { return model.f_listeObjRoot->RecherchePTDPTSByIdent(p_nom, true, true, false); }

  SceneRig scene;
  t_SuiviModelFile model;
  TStringList deja;
  t_repere_mat* repere = nullptr;
  t_Rail* rail = nullptr;
  // Holds the messages shown during the export, which the tests read through texts().
  testsupport::ScriptedDialogs dialogs;
};

TEST_F(RailDansRepere, QelStartThatIsNotStructuralWarnsAndHangsTheLineOnIt) {
  auto base = std::make_unique<t_CST_PTS>();
  base->SetNomCST("BASE");
  base->Pos = {0, 0, 1};
  base->Liberte = 0;
  auto* ptBase = static_cast<t_CST_PTS*>(model.f_listeObjRoot->AjouterCST(std::move(base)));
  auto rotation = std::make_unique<t_CST_PTS>();
  rotation->Nature = NPTS_Rot;
  auto* ptRot = static_cast<t_CST_PTS*>(model.f_listeObjRoot->AjouterCST(std::move(rotation)));
  // A dependent point that turns on its own is the reference itself.
  auto hounds = std::make_unique<t_CST_PTD>();
  hounds->SetNomCST("MAST|HOUNDS");
  hounds->lienP = ptBase;
  hounds->lienPr = ptRot;
  // This degree of freedom makes the point turn on its own, so the line hangs on it directly and
  // not on the BASE point it depends on.
  hounds->nbDegresLiberteRotation = 1;
  hounds->f_Pos = {0, 0, 2};
  auto* ptHounds = static_cast<t_CST_PTD*>(model.f_listeObjRoot->AjouterCST(std::move(hounds)));
  // The number of objects before the export is also the index of the first object that the export
  // adds.
  const int32_t avant = model.f_listeObjRoot->NbEnfants();

  ASSERT_TRUE(exporter());
  EXPECT_EQ(std::vector<std::string>{"Please contact support [Track-RefPt-Check]"}, dialogs.texts());
  // The found reference point serves as the start, so the rail makes none of its own.
  EXPECT_EQ(nullptr, point("R1|TrackStart"));
  EXPECT_EQ(nullptr, point("R1|TrackEnd"));
  // Line points first after the reference points.
  auto* t0 = dynamic_cast<t_CST_PTD*>(model.f_listeObjRoot->Enfant(avant));
  ASSERT_NE(nullptr, t0);
  EXPECT_EQ("R1|T0", t0->GetNomCSTMerged());
  for (int i = 0; i < 3; ++i) {
    auto* p = dynamic_cast<t_CST_PTD*>(point("R1|T" + std::to_string(i)));
    ASSERT_NE(nullptr, p) << i;
    // The points hang on HOUNDS, not on BASE, and take the rotation point that HOUNDS already had.
    EXPECT_EQ(ptHounds, p->lienP);
    EXPECT_EQ(ptRot, p->lienPr);
    EXPECT_EQ(QelPTDMode_RigidCrane, p->Qel_PTD_Mode);
  }
}

TEST_F(RailDansRepere, FoundStartPointWithoutRotationGetsOneOutsideEF) {
  auto hounds = std::make_unique<t_CST_PTS>();
  hounds->SetNomCST("MAST|HOUNDS");
  hounds->Pos = {0, 0, 5};
  // A free start cannot give fixed line points, so they have to be dependent points, unlike with
  // the fixed start in Qel.
  hounds->Liberte = 1;
  auto* ptHounds = static_cast<t_CST_PTS*>(model.f_listeObjRoot->AjouterCST(std::move(hounds)));
  ASSERT_TRUE(exporter());
  EXPECT_TRUE(dialogs.texts().empty());
  EXPECT_EQ(nullptr, point("R1|TrackStart"));
  // A free start: the line hangs on it.
  auto* t2 = dynamic_cast<t_CST_PTD*>(point("R1|T2"));
  ASSERT_NE(nullptr, t2);
  EXPECT_EQ(ptHounds, t2->lienP);
  ASSERT_NE(nullptr, t2->lienPr);
  // HOUNDS has no associated rotation point, so the rail creates its own to carry the offsets of
  // the line points.
  EXPECT_EQ("R1|quat", t2->lienPr->GetNomCSTMerged());
  // The line keeps its place although its start lies at z = 5: T2 stays at z = 2, where adding the
  // rail's coordinates to the start would give 7.
  EXPECT_TRUE(Proches({0, 0, 2}, GetPositionAbsoluePtCST(t2), kTol));
}

// ---- The car

struct ExportCar {
  t_SuiviModelFile model;
  t_elt3d_complexe racine;
  t_Glissement* car = nullptr;
  TStringList deja;
  // List inside the model's root list. It is the target passed to the export, and the points made
  // by pts() go into it.
  t_CST_listeObject* sousListe = nullptr;

  ExportCar(t_modelType p_type, const std::string& p_track,
            const std::vector<std::pair<std::string, std::string>>& p_points)
      : model(p_type, 1, false) {
    auto b = std::make_unique<t_pGlissement>();
    b->f_RefTrack = p_track;
    // An arbitrary value, found again as the stiffness kgli of the exported slide.
    b->f_LinkingCoeff = 1234;
    b->f_listeRefPt.Clear();
    b->f_listeRefInternePt.Clear();
    for (const auto& [ref, interne] : p_points) {
      b->f_listeRefPt.Add(ref);
      b->f_listeRefInternePt.Add(interne);
    }
    auto g = std::make_unique<t_Glissement>(std::move(b));
    car = g.get();
    car->f_identificateur = "CAR";
    racine.ajouter_element(std::move(g));
    racine.reassigne_scene(&racine);
    sousListe = static_cast<t_CST_listeObject*>(model.f_listeObjRoot->AjouterCST(std::make_unique<t_CST_listeObject>()));
  }

  template <class T>
  T* ajouter(std::unique_ptr<T> p_objet, t_CST_listeObject* p_liste = nullptr) {
    // Without a list the object goes to the root, which is how the tests place a track outside the
    // exported sub-list.
    return static_cast<T*>((p_liste != nullptr ? p_liste : model.f_listeObjRoot.get())->AjouterCST(std::move(p_objet)));
  }

  t_CST_PTS* pts(const std::string& p_nom, t_NaturePTS p_nature = NPTS_Pos) {
    auto p = std::make_unique<t_CST_PTS>();
    p->SetNomCST(p_nom);
    p->Nature = p_nature;
    return ajouter(std::move(p), sousListe);
  }

  // Exported from a sub-list, so the searches start from the top.
  bool exporter() {
    return car->CompleterListeElementCSTFile(mat44_identite, mat44_identite, &model, sousListe, false, nullptr, true,
                                             false, &deja, nullptr, nullptr, nullptr, false);
  }

  std::vector<t_CST_GLD*> slides() const {
    std::vector<t_CST_GLD*> r;
    // Slides are looked for in the sub-list only, so a slide added elsewhere would make the counts
    // fail.
    for (int32_t i = 0; i < sousListe->NbEnfants(); ++i)
      if (auto* g = dynamic_cast<t_CST_GLD*>(sousListe->Enfant(i))) r.push_back(g);
    return r;
  }
};

TEST(GlissementCST, SlideHoldsTheNamedPointsInPairOrderOnTheTrackFoundAnyCase) {
  for (t_modelType type : {MT_SINVEL, MT_EF, MT_QEL}) {
    SCOPED_TRACE(int(type));
    // "mast1" has to find the track "MAST1". The pair SAIL and MISSING has no point in the model
    // and is skipped without failing the export.
    ExportCar x(type, "mast1", {{"SAIL", "HEAD"}, {"SAIL", "MISSING"}, {"BOOM", "CLEW"}});
    auto rls = std::make_unique<t_CST_RLS>();
    rls->nomCST = "MAST1";
    auto* track = x.ajouter(std::move(rls));
    // Declared in the other order: the pairs' order rules.
    auto* clew = x.pts(ConstruireNomCST("BOOM", "CLEW", type));
    // It has the same name as the head and is declared before it, so a search by name alone would
    // stop here.
    auto* rot = x.pts(ConstruireNomCST("SAIL", "HEAD", type), NPTS_Rot);  // not a position point
    (void)rot;
    // In the Qel model the name may carry the fixed prefix.
    auto* head = x.pts((type == MT_QEL ? "qel_" : "") + ConstruireNomCST("SAIL", "HEAD", type));
    ASSERT_TRUE(x.exporter());
    const std::vector<t_CST_GLD*> s = x.slides();
    ASSERT_EQ(1u, s.size());
    EXPECT_EQ("CAR", s[0]->nomCST);
    EXPECT_EQ("CAR", s[0]->source);
    EXPECT_FLOAT_EQ(1234, s[0]->kgli);
    EXPECT_TRUE(s[0]->alreadyInitialised);
    EXPECT_EQ(track, s[0]->RailRef);
    // Head comes before clew as in the car's pairs, although clew was added to the list first. The
    // missing pair leaves no null entry.
    EXPECT_EQ((ElementRefs{head, clew}), s[0]->listePtsGlissants);
  }
}

TEST(GlissementCST, TrackMayBeASegmentList) {
  ExportCar x(MT_SINVEL, "Luff", {{"SAIL", "TACK"}});
  auto bls = std::make_unique<t_CST_BLSEG>();
  bls->nomCST = "LUFF";
  // Here the track lies in the sub-list itself, next to the points, and is found there as well.
  auto* track = x.ajouter(std::move(bls), x.sousListe);
  auto* tack = x.pts("SAIL - TACK");
  ASSERT_TRUE(x.exporter());
  ASSERT_EQ(1u, x.slides().size());
  EXPECT_EQ(track, x.slides()[0]->RailRef);
  EXPECT_EQ(ElementRefs{tack}, x.slides()[0]->listePtsGlissants);
}

TEST(GlissementCST, MissingTrackAddsNothing) {
  // Neither an unknown name nor an empty one matches a track. The export still succeeds, even
  // though the named point exists.
  for (const char* track : {"OTHER", ""}) {
    ExportCar x(MT_SINVEL, track, {{"SAIL", "HEAD"}});
    auto rls = std::make_unique<t_CST_RLS>();
    rls->nomCST = "MAST1";
    x.ajouter(std::move(rls));
    x.pts("SAIL - HEAD");
    const int32_t avant = x.sousListe->NbEnfants();
    EXPECT_TRUE(x.exporter()) << track;
    EXPECT_EQ(avant, x.sousListe->NbEnfants()) << track;
  }
}

// The track decides whether a slide is made and the points do not: x has no track and gets
// nothing, while y has one and gets a slide with an empty list.
TEST(GlissementCST, CarWithoutPointsAddsAnEmptySlideOnlyWhenItsTrackExists) {
  ExportCar x(MT_SINVEL, "MAST1", {});
  EXPECT_TRUE(x.exporter());
  EXPECT_TRUE(x.slides().empty());
  ExportCar y(MT_SINVEL, "MAST1", {});
  auto rls = std::make_unique<t_CST_RLS>();
  rls->nomCST = "MAST1";
  y.ajouter(std::move(rls));
  EXPECT_TRUE(y.exporter());
  ASSERT_EQ(1u, y.slides().size());
  EXPECT_TRUE(y.slides()[0]->listePtsGlissants.empty());
}

TEST(GlissementCST, AlreadyExportedOrWithoutModelAddsNothing) {
  ExportCar x(MT_SINVEL, "MAST1", {{"SAIL", "HEAD"}});
  auto rls = std::make_unique<t_CST_RLS>();
  rls->nomCST = "MAST1";
  x.ajouter(std::move(rls));
  // Without a model the call fails, but only after recording the car, as the list then shows.
  EXPECT_FALSE(x.car->CompleterListeElementCSTFile(mat44_identite, mat44_identite, nullptr, x.sousListe, false,
                                                   nullptr, true, false, &x.deja, nullptr, nullptr, nullptr, false));
  EXPECT_TRUE(x.slides().empty());
  EXPECT_EQ(std::vector<std::string>{"CAR"}, x.deja.Lines());
  // The model is given this time, but the car is already recorded, so it is refused again.
  EXPECT_FALSE(x.exporter());
  EXPECT_TRUE(x.slides().empty());
}

}  // namespace rail_cst_test
