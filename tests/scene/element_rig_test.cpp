/*
 * Covers rig elements and the anchorages they induce, from the star drawn at each anchorage to its
 * DXF point, then the parameter records that describe induced anchorages. A test subclass builds
 * its anchorages from a list of named points and counts its builds, which shows when a getter
 * triggers one. Points, rotations and names sit in three parallel lists, so they must be filled
 * and emptied together. The parameter tests write to memory streams and read back, including
 * streams that are too short or announce too many items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/dxf/rw_dxf2005.h"
#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "scene/element_rig.h"
#include "scene/param_ancrage_induit.h"

namespace {

const t_chaine8 kVersionElementRig("01012025");

std::vector<int32_t> rangeeElementRig(const t_Mat_entiers& m, int32_t i) { return m.Get_liste(i)->Items(); }

// A rig element that induces one anchorage per named point, the way rig parts do.
class t_RigTestElementRig : public t_ElementRig {
public:
  std::vector<std::pair<std::string, t_vect3>> f_points;
  // Number of times the builder has run; tells a lazy rebuild from a reuse of existing lists.
  int32_t f_constructions = 0;

  // Runs when a getter finds the geometry out of date. It starts by clearing both the geometry and
  // the anchorages, since it appends to whatever is there.
  void ConstruireMaillage() override {
    ++f_constructions;
    invalider3D();
    // invalider3D leaves the anchorages in place, so without this call a second build would list
    // each of them twice.
    ViderAncragesInduits();
    for (const auto& [nom, point] : f_points) {
      AjouterMaillageAncrage(point, 0.1f, {}, false);
      t_mat44 rot;
      // The third component is the count before the append, 0 for the first point and 1 for the
      // second, which gives the anchorages different matrices. Calling this after
      // AjouterAncrageInduit would shift the values by one.
      MatriceRotation44({0, 0, float(f_ancragesInduits.Count())}, 1, rot);
      AjouterAncrageInduit(nom, point, rot);
    }
  }
};

// ---- The anchorage star

TEST(ElementRigEtoile, OneStarOnAnEmptyElement) {
  t_ElementRig e;
  e.AjouterMaillageAncrage({0, 0, 0}, 1, {}, false);

  EXPECT_EQ(e.f_PointsInt.Count(), 1);
  // The centre comes first as node 0, then the tips at the given size: +x, +y, -x, -y, -z and +z.
  // The index lists below rely on this order.
  const std::vector<t_vect3> noeuds = {{0, 0, 0},  {1, 0, 0},  {0, 1, 0}, {-1, 0, 0},
                                       {0, -1, 0}, {0, 0, -1}, {0, 0, 1}};
  EXPECT_EQ(e.f_Noeuds.Items(), noeuds);
  ASSERT_EQ(e.f_Mailles.Count(), 3);
  // Each line goes round four tips lying in one plane: z = 0 here, then y = 0, then x = 0. The
  // three normals follow in the same order, so line i and normal i belong together.
  EXPECT_EQ(rangeeElementRig(e.f_Mailles, 0), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(rangeeElementRig(e.f_Mailles, 1), (std::vector<int32_t>{1, 5, 3, 6}));
  EXPECT_EQ(rangeeElementRig(e.f_Mailles, 2), (std::vector<int32_t>{2, 6, 4, 5}));
  EXPECT_EQ(e.f_Normales.Items(), (std::vector<t_vect3>{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}));
  ASSERT_EQ(e.f_facettes.Count(), 12);
  // A facet is three pairs of normal index and node index. {1, 0, 1, 1, 1, 5} is the triangle of
  // nodes 0, 1 and 5 with normal 1. Each of the three planes is a fan of four triangles round the
  // centre, the last one closing on the first tip, hence twelve facets.
  const std::vector<std::vector<int32_t>> facettes = {
      {0, 0, 0, 1, 0, 2}, {0, 0, 0, 2, 0, 3}, {0, 0, 0, 3, 0, 4}, {0, 0, 0, 4, 0, 1},
      {1, 0, 1, 1, 1, 5}, {1, 0, 1, 5, 1, 3}, {1, 0, 1, 3, 1, 6}, {1, 0, 1, 6, 1, 1},
      {2, 0, 2, 2, 2, 6}, {2, 0, 2, 6, 2, 4}, {2, 0, 2, 4, 2, 5}, {2, 0, 2, 5, 2, 2}};
  for (int32_t f = 0; f < 12; ++f) EXPECT_EQ(rangeeElementRig(e.f_facettes, f), facettes[size_t(f)]) << f;
  // Without a specific colour no colour list is touched.
  EXPECT_EQ(e.f_ListeCoulAmbiantesFacettes, nullptr);
  EXPECT_EQ(e.f_ListeCoulAmbiantesMailles, nullptr);
}

TEST(ElementRigEtoile, SecondStarContinuesEveryIndex) {
  t_ElementRig e;
  e.AjouterMaillageAncrage({0, 0, 0}, 1, {}, false);
  e.AjouterMaillageAncrage({1, 2, 3}, 0.5f, {}, false);

  EXPECT_EQ(e.f_PointsInt.Items(), (std::vector<t_vect3>{{0, 0, 0}, {1, 2, 3}}));
  ASSERT_EQ(e.f_Noeuds.Count(), 14);
  EXPECT_EQ(e.f_Noeuds.get_element(7), (t_vect3{1, 2, 3}));
  // The second star starts at node 7, so its -z tip is node 7 + 5 = 12, and its height is 3 - 0.5
  // = 2.5.
  EXPECT_EQ(e.f_Noeuds.get_element(12), (t_vect3{1, 2, 2.5f}));
  EXPECT_EQ(rangeeElementRig(e.f_Mailles, 3), (std::vector<int32_t>{8, 9, 10, 11}));
  EXPECT_EQ(e.f_Normales.Count(), 6);
  ASSERT_EQ(e.f_facettes.Count(), 24);
  // Every index is shifted by what the first star added: 3 normals and 7 nodes. Facet 12 therefore
  // repeats facet 0 as normal 3 with nodes 7, 8 and 9, and facet 23 repeats facet 11.
  EXPECT_EQ(rangeeElementRig(e.f_facettes, 12), (std::vector<int32_t>{3, 7, 3, 8, 3, 9}));
  EXPECT_EQ(rangeeElementRig(e.f_facettes, 23), (std::vector<int32_t>{5, 7, 5, 12, 5, 9}));
}

TEST(ElementRigEtoile, SpecificColourPadsEarlierItemsWithTheElementColour) {
  t_ElementRig e;
  e.SetCouleur({10, 20, 30});
  e.SetCouleurAlpha(40);
  // Five facets and two lines without colours.
  for (int32_t i = 0; i < 3; ++i) e.Allouer_Noeud({float(i), float(i * i), 0});
  for (int32_t f = 0; f < 5; ++f) e.Allouer_facette({0, 0, 0, 1, 0, 2});
  e.Allouer_maille({0, 1});
  e.Allouer_maille({1, 2});

  const t_coul4Byte specifique{1, 2, 3, 4};
  const t_coul4Byte element{10, 20, 30, 40};
  // Colour lists are parallel to the facets and lines, so the items made before the first specific
  // colour must be given one. The five facets and two lines get the element colour with its alpha,
  // then the star's twelve facets and three lines get the specific one: 17 and 5 entries.
  e.AjouterMaillageAncrage({0, 0, 0}, 1, specifique, true);

  std::vector<t_coul4Byte> facettes(5, element), mailles(2, element);
  facettes.insert(facettes.end(), 12, specifique);
  mailles.insert(mailles.end(), 3, specifique);
  EXPECT_EQ(e.ListeCoulAmbiantesFacettes().Items(), facettes);
  EXPECT_EQ(e.ListeCoulAmbiantesMailles().Items(), mailles);

  // A star in the element colour adds nothing; a later specific one pads over it.
  e.AjouterMaillageAncrage({0, 0, 0}, 1, specifique, false);
  // With the flag false the colour argument is ignored and the list stays at 17, although there
  // are now 29 facets.
  EXPECT_EQ(e.ListeCoulAmbiantesFacettes().Count(), 17);
  e.AjouterMaillageAncrage({0, 0, 0}, 1, {9, 9, 9, 9}, true);
  // The lists catch up before the new star is added: entries 17 to 28 take the element colour,
  // entries 29 to 40 the new one, 41 in all. For the lines it is 5 + 3 + 3 = 11.
  ASSERT_EQ(e.ListeCoulAmbiantesFacettes().Count(), 41);
  EXPECT_EQ(e.ListeCoulAmbiantesFacettes().get_element(17), element);
  EXPECT_EQ(e.ListeCoulAmbiantesFacettes().get_element(29), (t_coul4Byte{9, 9, 9, 9}));
  EXPECT_EQ(e.ListeCoulAmbiantesMailles().Count(), 11);
}

// ---- Anchorage lists

TEST(ElementRigAncrages, GettersBuildTheGeometryOnce) {
  t_RigTestElementRig e;
  e.f_points = {{"TETE", {0, 0, 10}}, {"PIED", {0, 0, 0}}};
  EXPECT_EQ(e.f_ancragesInduits.Count(), 0);

  // The first getter runs the builder, which fills all three lists; the other two getters find the
  // geometry valid and must not build again.
  EXPECT_EQ(e.GetNomAncragesInduits().Lines(), (std::vector<std::string>{"TETE", "PIED"}));
  EXPECT_EQ(e.GetAncragesInduits().Items(), (std::vector<t_vect3>{{0, 0, 10}, {0, 0, 0}}));
  EXPECT_EQ(e.GetRotAncragesInduits().Count(), 2);
  EXPECT_TRUE(e.f_maillage_Ok);
  EXPECT_EQ(e.f_constructions, 1);

  // Invalidation keeps the anchorages; the builder empties them before refilling.
  e.invalider3D();
  EXPECT_EQ(e.f_ancragesInduits.Count(), 2);
  // The geometry is out of date, so this getter builds a second time. The count stays at 2 because
  // the builder emptied the lists before filling them.
  EXPECT_EQ(e.GetAncragesInduits().Count(), 2);
  EXPECT_EQ(e.f_constructions, 2);
}

TEST(ElementRigAncrages, AjouterAncrageInduitAppendsToTheThreeLists) {
  t_ElementRig e;
  t_mat44 rot;
  MatriceRotation44({0.5f, 0, 0}, 1, rot);
  // The point is handed back as the return value; the same index then gives the point, the
  // rotation and the name of one anchorage.
  EXPECT_EQ(e.AjouterAncrageInduit("A", {1, 2, 3}, rot), (t_vect3{1, 2, 3}));
  e.AjouterAncrageInduit("B", {4, 5, 6}, mat44_identite);
  EXPECT_EQ(e.f_ancragesInduits.Items(), (std::vector<t_vect3>{{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(e.f_rotAncragesInduits.Items(), (std::vector<t_mat44>{rot, mat44_identite}));
  EXPECT_EQ(e.f_NomAncragesInduits.Lines(), (std::vector<std::string>{"A", "B"}));
  e.ViderAncragesInduits();
  EXPECT_EQ(e.f_ancragesInduits.Count() + e.f_rotAncragesInduits.Count() +
                e.f_NomAncragesInduits.Count(),
            0);
}

TEST(ElementRigAncrages, AnElementReadFromAStreamHasNoAnchorageUntilBuilt) {
  t_RigTestElementRig source;
  source.f_points = {{"A", {1, 0, 0}}};
  source.f_identificateur = "MAT";
  // Builds the source first, so its lists are full when it is written and their absence after
  // reading means something.
  source.GetAncragesInduits();
  TMemoryStream s;
  source.WriteElt3dToStream(&s, kVersionElementRig, rtDouble, {}, nullptr, false);
  s.SetPosition(0);

  t_RigTestElementRig lu;
  // f_points belongs to the test class and is not part of the record, so it is given to the reader
  // by hand for the later build.
  lu.f_points = source.f_points;
  // A leftover anchorage and an open update bracket are set up on purpose: reading must clear
  // both.
  lu.AjouterAncrageInduit("AVANT", {0, 0, 0}, mat44_identite);
  lu.BeginUpdate();
  lu.createFromStream(s, kVersionElementRig, rtDouble, {});
  EXPECT_EQ(s.Position(), s.Size());
  EXPECT_EQ(lu.GetIdentificateur(), "MAT");
  EXPECT_FALSE(lu.IsInUpdate());
  EXPECT_EQ(lu.f_ancragesInduits.Count(), 0);
  EXPECT_EQ(lu.f_rotAncragesInduits.Count(), 0);
  EXPECT_EQ(lu.f_NomAncragesInduits.Count(), 0);
  // Only now does the builder run; AVANT is gone and the single point of f_points is the whole
  // list.
  EXPECT_EQ(lu.GetAncragesInduits().Items(), (std::vector<t_vect3>{{1, 0, 0}}));
}

TEST(ElementRigAncrages, ACopyCarriesCopiesOfTheThreeLists) {
  t_RigTestElementRig source;
  source.f_points = {{"A", {1, 0, 0}}, {"B", {0, 1, 0}}};
  source.GetAncragesInduits();
  source.BeginUpdate();

  t_RigTestElementRig copie;
  // The test class does not override copie, so f_points stays empty in the copy. The anchorages
  // can thus only come from the lists themselves, and a rebuild would have lost them.
  copie.copie(source);
  EXPECT_FALSE(copie.IsInUpdate());
  EXPECT_EQ(copie.f_ancragesInduits.Items(), source.f_ancragesInduits.Items());
  EXPECT_EQ(copie.f_rotAncragesInduits.Items(), source.f_rotAncragesInduits.Items());
  EXPECT_EQ(copie.f_NomAncragesInduits.Lines(), source.f_NomAncragesInduits.Lines());
  EXPECT_EQ(copie.f_constructions, 0);  // taken over, not rebuilt

  // Emptying the source shows that the copy holds lists of its own.
  source.ViderAncragesInduits();
  EXPECT_EQ(copie.f_ancragesInduits.Count(), 2);
  EXPECT_EQ(copie.f_NomAncragesInduits.Count(), 2);
}

TEST(ElementRigAncrages, UpdateBracketNestsAndNeverGoesBelowZero) {
  t_ElementRig e;
  EXPECT_FALSE(e.IsInUpdate());
  // Three opens against two closes leave the depth at 1, so the element still counts as being
  // updated until the third close.
  for (int i = 0; i < 3; ++i) e.BeginUpdate();
  e.EndUpdate();
  e.EndUpdate();
  EXPECT_TRUE(e.IsInUpdate());
  e.EndUpdate();
  EXPECT_FALSE(e.IsInUpdate());
  // A close without an open leaves the depth at 0. If it went to -1, the next BeginUpdate would
  // only bring it back to 0 and the update would go unnoticed.
  e.EndUpdate();
  EXPECT_EQ(e.f_inUpdate, 0);
  e.BeginUpdate();
  EXPECT_TRUE(e.IsInUpdate());
}

// ---- Anchorages as DXF points

// The point entities of the block, whatever the mesh adds beside them.
std::vector<const t_elementDxf2005*> points(const t_blocDxf2005& p_bloc) {
  std::vector<const t_elementDxf2005*> r;
  for (const auto& e : p_bloc.Items())
    if (e->f_fonction == F_POINT2005) r.push_back(e.get());
  return r;
}

TEST(ElementRigDxf, OnePointPerAnchorageInTheElementFrame) {
  t_RigTestElementRig e;
  e.f_points = {{"A", {0, 0, 1}}, {"B", {2, 0, 0}}};
  e.SetCouleur({1, 2, 3});
  MatriceTranslation44({1, 0, 0}, e.f_position);
  t_mat44 repere;
  MatriceTranslation44({0, 10, 0}, repere);

  t_blocDxf2005 bloc;
  // The third argument restricts the export to elements that are to be drawn. The frame and the
  // element position are combined: A at (0, 0, 1) moves by (1, 0, 0) and (0, 10, 0) to (1, 10, 1),
  // and B at (2, 0, 0) moves to (3, 10, 0).
  e.CompleterListeElementDXF2005(repere, &bloc, true, false);
  const auto p = points(bloc);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0]->f_identificateur, "A");
  EXPECT_EQ(p[0]->f_layer, "0");
  EXPECT_EQ(p[0]->f_color, (t_coulRGB{1, 2, 3}));
  EXPECT_EQ(p[0]->f_pt1, (t_vect3{1, 10, 1}));
  EXPECT_EQ(p[1]->f_identificateur, "B");
  EXPECT_EQ(p[1]->f_pt1, (t_vect3{3, 10, 0}));
}

TEST(ElementRigDxf, GloballyPositionedAndHiddenElements) {
  t_RigTestElementRig e;
  e.f_points = {{"A", {0, 0, 1}}};
  e.f_positionnementGlobal = true;
  MatriceTranslation44({1, 0, 0}, e.f_position);
  t_mat44 repere;
  MatriceTranslation44({0, 10, 0}, repere);

  t_blocDxf2005 global;
  e.CompleterListeElementDXF2005(repere, &global, true, false);
  ASSERT_EQ(points(global).size(), 1u);
  // For a globally positioned element neither its own position nor the frame passed in is applied,
  // so the point keeps its coordinates.
  EXPECT_EQ(points(global)[0]->f_pt1, (t_vect3{0, 0, 1}));

  e.f_aDessiner = false;
  t_blocDxf2005 visibles, tous;
  e.CompleterListeElementDXF2005(repere, &visibles, true, false);
  // With the restriction off, the hidden element still delivers its point.
  e.CompleterListeElementDXF2005(repere, &tous, false, false);
  EXPECT_TRUE(points(visibles).empty());
  EXPECT_EQ(points(tous).size(), 1u);
}

// ---- Induced anchorage parameters

TEST(ParamAncrageInduit, ResetLeavesOneTravellerAtZero) {
  // A new record is not empty: its lists hold one position of 0 and one empty name. Code that
  // fills them must clear them first.
  t_param_ancrage_induit p;
  EXPECT_EQ(p.f_listeTravelerPosition.Items(), std::vector<float>{0});
  EXPECT_EQ(p.f_listeTravelerNames.Lines(), std::vector<std::string>{""});
  EXPECT_EQ(p.TravelerPosition(), 0);
  EXPECT_EQ(p.nom, "");
  EXPECT_EQ(p.modeAncrageInduit, 0);
  EXPECT_EQ(p.nb, 1);
  EXPECT_EQ(p.PtRail2, (t_vect3{0, 0, 0}));

  p.f_listeTravelerPosition.vider();
  // An empty list reads as position 0 instead of throwing.
  EXPECT_EQ(p.TravelerPosition(), 0);
  p.SetTravelerPosition(2.5f);  // appended to the empty list
  p.SetTravelerPosition(3);     // then replaces the first
  EXPECT_EQ(p.f_listeTravelerPosition.Items(), std::vector<float>{3});

  p.nom = "X";
  p.nb = 4;
  p.Reinitialiser();
  EXPECT_EQ(p.nom, "");
  EXPECT_EQ(p.nb, 1);
  EXPECT_EQ(p.f_listeTravelerPosition.Items(), std::vector<float>{0});
}

// Overwrites every field of a record. The coordinates are values that a float holds exactly, so a
// round trip can be compared with equality even at single width.
void remplir(t_param_ancrage_induit& p, const std::string& nom, int32_t mode, int32_t nb,
             const std::vector<float>& positions, const std::vector<std::string>& noms) {
  p.nom = nom;
  p.modeAncrageInduit = mode;
  p.nb = nb;
  p.PtRail1 = {1.5f, -2, 3};
  p.PtRail2 = {4, 5.25f, -6};
  p.PtRailInter = {0.125f, 8, 9};
  // Both lists are cleared before filling because a fresh record already holds one traveller;
  // otherwise three positions would become four.
  p.f_listeTravelerPosition.vider();
  for (float v : positions) p.f_listeTravelerPosition.Ajouter(v);
  p.f_listeTravelerNames.Clear();
  for (const auto& n : noms) p.f_listeTravelerNames.Add(n);
}

// Uses EXPECT and not ASSERT, so one run shows every field that differs.
void expectEgaux(const t_param_ancrage_induit& a, const t_param_ancrage_induit& b) {
  EXPECT_EQ(a.nom, b.nom);
  EXPECT_EQ(a.modeAncrageInduit, b.modeAncrageInduit);
  EXPECT_EQ(a.nb, b.nb);
  EXPECT_EQ(a.PtRail1, b.PtRail1);
  EXPECT_EQ(a.PtRail2, b.PtRail2);
  EXPECT_EQ(a.PtRailInter, b.PtRailInter);
  EXPECT_EQ(a.f_listeTravelerPosition.Items(), b.f_listeTravelerPosition.Items());
  EXPECT_EQ(a.f_listeTravelerNames.Lines(), b.f_listeTravelerNames.Lines());
}

// Three items that differ in shape: one with its default single traveller, one with three
// travellers and a non-ASCII name, and one with empty lists. Items of different lengths make a
// reader that loses its place in the stream fail.
t_liste_param_ancrage_induit troisParams() {
  t_liste_param_ancrage_induit liste;
  liste.ajouter(std::make_unique<t_param_ancrage_induit>());
  auto rail = std::make_unique<t_param_ancrage_induit>();
  remplir(*rail, "RAIL_AV", 1, 3, {0.25f, 0.5f, 0.75f}, {"T1", "T2", "Chariot é"});
  liste.ajouter(std::move(rail));
  auto vide = std::make_unique<t_param_ancrage_induit>();
  remplir(*vide, "", 0, 0, {}, {});
  liste.ajouter(std::move(vide));
  return liste;
}

TEST(ParamAncrageInduit, ListRoundTripsAtEachRealWidth) {
  const t_liste_param_ancrage_induit source = troisParams();
  for (t_ReelTypeEnum r : {rtSingle, rtDouble, rtExtended}) {
    SCOPED_TRACE(int(r));
    TMemoryStream s;
    source.WriteToStream(s, r, kVersionElementRig);
    s.SetPosition(0);
    // The stream opens with the number of items as a 64-bit integer; the position is then reset
    // because the list reader expects to read that count itself.
    EXPECT_EQ(ReadInt64FromStream(s), 3);
    s.SetPosition(0);
    t_liste_param_ancrage_induit lu;
    lu.ReadFromStream(s, r, kVersionElementRig);
    EXPECT_EQ(s.Position(), s.Size());
    ASSERT_EQ(lu.Count(), 3);
    for (int32_t i = 0; i < 3; ++i)
      expectEgaux(*lu.get_param_ancrage_induit(i), *source.get_param_ancrage_induit(i));
  }
}

// Reads the fields one by one with the primitives, which fixes the order on the stream: the
// travellers with a count before each list, then the name, the mode, the number and the rail
// coordinates. A round trip alone would not notice a change made to both writer and reader.
TEST(ParamAncrageInduit, ItemBytesFollowTheFieldOrder) {
  t_param_ancrage_induit p;
  remplir(p, "N", 2, 5, {1.5f}, {"T"});
  TMemoryStream s;
  p.WriteToStream(s, kVersionElementRig, rtSingle);
  s.SetPosition(0);
  EXPECT_EQ(ReadIntegerFromStream(s), 1);
  EXPECT_EQ(ReadReelFromStream(s, rtSingle), 1.5f);
  EXPECT_EQ(ReadIntegerFromStream(s), 1);
  EXPECT_EQ(ReadStringFromStream(s), "T");
  EXPECT_EQ(ReadStringFromStream(s), "N");
  EXPECT_EQ(ReadIntegerFromStream(s), 2);
  EXPECT_EQ(ReadIntegerFromStream(s), 5);
  EXPECT_EQ(ReadReelFromStream(s, rtSingle), 1.5f);
  // Three rail points make nine reals. The first, PtRail1's 1.5, has just been read, so eight
  // remain at four bytes each in single width.
  EXPECT_EQ(s.Size() - s.Position(), 8 * 4);
}

TEST(ParamAncrageInduit, CopiesAreIndependentAndIndicesAreChecked) {
  t_liste_param_ancrage_induit source = troisParams();
  auto copie = t_liste_param_ancrage_induit::copie(source);
  ASSERT_EQ(copie->Count(), 3);
  expectEgaux(*copie->get_param_ancrage_induit(1), *source.get_param_ancrage_induit(1));
  // Changes the source after copying; the copy keeps its three names, so the records are
  // duplicated and not shared.
  source.get_param_ancrage_induit(1)->f_listeTravelerNames.Clear();
  EXPECT_EQ(copie->get_param_ancrage_induit(1)->f_listeTravelerNames.Count(), 3);

  EXPECT_THROW(copie->get_param_ancrage_induit(3), EListError);
  EXPECT_THROW(copie->supprimer_param(-1), EListError);
  // Removing the first item moves the others down, which is why RAIL_AV is found at index 0
  // afterwards.
  copie->supprimer_param(0);
  EXPECT_EQ(copie->get_param_ancrage_induit(0)->nom, "RAIL_AV");
  copie->vider();
  EXPECT_EQ(copie->Count(), 0);
}

TEST(ParamAncrageInduit, AListCutShortKeepsOnlyTheWholeItems) {
  const t_liste_param_ancrage_induit source = troisParams();
  TMemoryStream complet;
  source.WriteToStream(complet, rtDouble, kVersionElementRig);
  TMemoryStream court;
  // The last item ends in rail coordinates of eight bytes each, so removing three bytes cuts only
  // the final one.
  court.Write(complet.Memory(), complet.Size() - 3);
  court.SetPosition(0);

  t_liste_param_ancrage_induit lu;
  EXPECT_THROW(lu.ReadFromStream(court, rtDouble, kVersionElementRig), EReadError);
  // Items join the list once fully read: the first two stay after the exception and the broken
  // third is not added.
  EXPECT_EQ(lu.Count(), 2);
}

TEST(ParamAncrageInduit, ACountLargerThanTheBytesLeftFailsFirst) {
  // The stream holds a single item. A count of -1 is invalid, and 2 and 2^40 both announce more
  // than the bytes can contain.
  for (int64_t nb : {int64_t(-1), int64_t(2), int64_t(1) << 40}) {
    TMemoryStream s;
    WriteInt64ToStream(s, nb);
    t_param_ancrage_induit().WriteToStream(s, kVersionElementRig, rtSingle);  // one item only
    s.SetPosition(0);
    t_liste_param_ancrage_induit lu;
    EXPECT_THROW(lu.ReadFromStream(s, rtSingle, kVersionElementRig), EReadError) << nb;
    // Zero items, not one: the count is rejected before any item is read, even though the first
    // one is complete.
    EXPECT_EQ(lu.Count(), 0);
  }
}

}  // namespace
