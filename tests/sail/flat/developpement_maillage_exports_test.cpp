// The import of a mesh to develop from a wire mesh and its two display exports.

#include <gtest/gtest.h>

#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "sail/flat/developpement_maillage.h"

namespace developpement_maillage_exports_test {

namespace {

// Nodes placed by single-precision arithmetic on simple fractions.
constexpr float kTol = 1e-6f;

// The numbers index whichever node list the row is added for: seam nodes for a seam row, end nodes
// for an end row. The final 1 is the seam flag of the record.
std::unique_ptr<t_liste_Infopoint> ligneDe(std::initializer_list<int32_t> p_numeros) {
  auto ligne = std::make_unique<t_liste_Infopoint>();
  for (int32_t n : p_numeros) ligne->Ajouter_element_Infopoint(n, 1, 1, 0, 0, 1);
  return ligne;
}

std::vector<int32_t> ligneFilaire(const t_3dFilaire& f, int32_t p_i) {
  return f.f_Mailles.Get_liste(p_i)->Items();
}

void expectVect(const t_vect3& p_obtenu, const t_vect3& p_attendu) {
  EXPECT_NEAR(p_obtenu[0], p_attendu[0], kTol);
  EXPECT_NEAR(p_obtenu[1], p_attendu[1], kTol);
  EXPECT_NEAR(p_obtenu[2], p_attendu[2], kTol);
}

// One zone: row a (nodes 0..n-1) along y = 0 and row b (nodes n..2n-1) along y = 1.
void zoneDeuxRangees(t_3dAdevelopper& m, const std::vector<t_vect3>& p_a, const std::vector<t_vect3>& p_b) {
  auto a = std::make_unique<t_liste_Infopoint>();
  auto b = std::make_unique<t_liste_Infopoint>();
  // Taken before any node is added, so that a second zone numbers its nodes after those of the
  // first. After a zone of 2 × 3 nodes, base is 6.
  const int32_t base = m.f_Noeuds_coutures.Count();
  for (size_t i = 0; i < p_a.size(); ++i) {
    m.Ajouter_Noeud_coutures(p_a[i]);
    a->Ajouter_element_Infopoint(base + int32_t(i), 1, 1, 0, 0, 1);
  }
  for (size_t i = 0; i < p_b.size(); ++i) {
    m.Ajouter_Noeud_coutures(p_b[i]);
    // Row b's nodes come after all of row a's, hence the extra offset: with base 6 and two nodes
    // per row, row a is {6, 7} and row b is {8, 9}.
    b->Ajouter_element_Infopoint(base + int32_t(p_a.size() + i), 1, 1, 0, 0, 1);
  }
  m.Ajouter_Maille_coutures(std::move(a));
  m.Ajouter_Maille_coutures(std::move(b));
  // A zone is known only by its number of rows, and the zones take the rows in sequence. The two
  // rows must therefore be added together and in the same order as the zones.
  m.ajout_infozones(2);
}

}  // namespace

TEST(MeshImport, FromAWireMeshGivesSeamRowsAndZonesOnly) {
  t_3dFilaire filaire;
  for (int32_t i = 0; i < 8; ++i) filaire.Allouer_Noeud(Vect3(float(i), 0, 0));
  filaire.Allouer_maille({0, 1});
  filaire.Allouer_maille({2, 3, 4});
  // A row of one node is kept as a row, which the count of 4 below confirms. Dropping it would
  // shift the rows of the second zone.
  filaire.Allouer_maille({5});
  filaire.Allouer_maille({6, 7});
  filaire.f_maillage_Ok = true;

  // The list gives the rows per zone: rows 0 and 1 form the first zone, rows 2 and 3 the second.
  auto m = t_3dAdevelopper::importer_depuis_3dFilaire(filaire, {2, 2});
  ASSERT_EQ(m->f_Noeuds_coutures.Count(), 8);
  EXPECT_EQ(m->f_Noeuds_coutures.get_element(7), Vect3(7, 0, 0));
  ASSERT_EQ(m->f_Mailles_coutures.Count(), 4);
  EXPECT_EQ(m->f_Mailles_coutures.GET_count(1), 3);
  // Node numbers are carried over as they are, and the other fields take the values of a default
  // record, so the seam flag is -1 and not the 1 that ligneDe writes.
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < m->f_Mailles_coutures.GET_count(r); ++c)
      EXPECT_EQ(m->f_Mailles_coutures.GET_valeur(r, c),
                (t_infoPoint{filaire.f_Mailles.GET_valeur(r, c), 1, 1, 0, 0, -1}));
  EXPECT_EQ(m->f_info_zones.Items(), (std::vector<int32_t>{2, 2}));

  // Adding up the counts gives one check for all these lists: counts are not negative, so a sum of
  // 0 means that each list is empty.
  EXPECT_EQ(m->f_noeuds_extremites.Count() + m->f_mailles_extremites.Count() + m->noeuds_internes_count() +
                m->f_normales_noeuds_internes.Count() + m->f_attributs_noeuds_internes.Count() +
                m->f_mailles_internes.Count() + m->f_Ident_Mailles_internes.Count() +
                m->f_Noeuds_triangulation.Count() + m->f_triangle_triangulation.Count() +
                m->f_mailles_seamToSeamPlus.Count() + m->f_info_Panneaux.Count() +
                m->f_info_coutures.Count() + m->f_liste_liste_recouvrement.Count() +
                m->f_liste_liste_PostModifPanneau.Count() + m->f_info_indiceNoeudDroitFil.Count() +
                m->f_info_flipPanel.Count() + m->f_info_recouvrement.f_nbLignes,
            0);
  EXPECT_TRUE(m->poseRecouvrement());
  EXPECT_EQ(m->CrossSize(), 0.005f);
  EXPECT_EQ(m->coeffLissage1(), 0.05f);
  EXPECT_FALSE(m->ZoneRefendue());
}

// The lines come out in a fixed order: the two rows, one rung per column, then one triangle line
// for each internal node that lies inside the strip. The checks below rely on that order for their
// indices.
TEST(MeshExportWire, RowsRungsAndTrianglesToTheNearerRow) {
  t_3dAdevelopper m;
  zoneDeuxRangees(m, {Vect3(0, 0, 0), Vect3(1, 0, 0), Vect3(2, 0, 0), Vect3(3, 0, 0)},
                  {Vect3(0, 1, 0), Vect3(1, 1, 0), Vect3(2, 1, 0), Vect3(3, 1, 0)});
  m.Ajouter_Noeud_interne(Vect3(1.1f, 0.2f, 0), Vect3(0, 0, 1), 0);  // near row a, column 1
  m.Ajouter_Noeud_interne(Vect3(2.9f, 0.9f, 0), Vect3(0, 0, 1), 0);  // near row b, last column
  m.Ajouter_Noeud_interne(Vect3(5, 5, 0), Vect3(0, 0, 1), 0);        // outside the strip
  m.Ajouter_Noeud_interne(Vect3(0.5f, 0.5f, 0), Vect3(0, 0, 1), 0);  // as near to both rows

  const auto f = m.export_3dFilaire();
  EXPECT_TRUE(f->f_maillage_Ok);
  // 2 rows + 4 rungs + 3 triangles. The internal node at (5, 5) gives none.
  ASSERT_EQ(f->f_Mailles.Count(), 9);
  EXPECT_EQ(ligneFilaire(*f, 0), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(ligneFilaire(*f, 1), (std::vector<int32_t>{4, 5, 6, 7}));
  // A rung runs from row b to row a, so column c gives {4 + c, c}.
  for (int32_t c = 0; c < 4; ++c) EXPECT_EQ(ligneFilaire(*f, 2 + c), (std::vector<int32_t>{4 + c, c}));
  // Internal nodes are numbered after the 8 seam nodes. The nearest column is 1, and the triangle
  // closes on the next column, 2.
  EXPECT_EQ(ligneFilaire(*f, 6), (std::vector<int32_t>{1, 8, 2}));
  // The nearest column, 3, is the last one, so the neighbour is taken on the other side: node 7,
  // then node 6.
  EXPECT_EQ(ligneFilaire(*f, 7), (std::vector<int32_t>{7, 9, 6}));
  // At (0.5, 0.5) both rows are equally far and row b is taken. The node is 10 and not 11, since
  // the point outside the strip used up no number.
  EXPECT_EQ(ligneFilaire(*f, 8), (std::vector<int32_t>{4, 10, 5}));
  ASSERT_EQ(f->f_Noeuds.Count(), 11);
  EXPECT_EQ(f->f_Noeuds.get_element(9), Vect3(2.9f, 0.9f, 0));
  // All four internal nodes are listed here, including the one outside the strip that is missing
  // from f_Noeuds.
  EXPECT_EQ(f->f_PointsInt.Count(), 4);
  EXPECT_EQ(f->f_PointsInt.get_element(2), Vect3(5, 5, 0));
  // Three gaps between columns give two facets each. The triangle lines add no facets.
  EXPECT_EQ(f->f_facettes.Count(), 6);
}

TEST(MeshExportWire, NeighbourColumnSkipsACoincidentNode) {
  t_3dAdevelopper m;
  // Row a repeats its column 1; row b's last two columns lie within the tolerance.
  zoneDeuxRangees(m, {Vect3(0, 0, 0), Vect3(1, 0, 0), Vect3(1, 0, 0), Vect3(3, 0, 0)},
                  {Vect3(0, 1, 0), Vect3(1, 1, 0), Vect3(3, 1, 0), Vect3(2.999996f, 1, 0)});
  // Columns 1 and 2 of row a are the same point, so the first is taken as nearest. Column 2 would
  // make a triangle without area, and the search for a neighbour goes on to column 3.
  m.Ajouter_Noeud_interne(Vect3(1.05f, 0.1f, 0), Vect3(0, 0, 1), 0);
  // Node 7 is slightly nearer than node 6, and the two are about 4e-6 apart. Going back from the
  // last column therefore skips node 6 and stops at node 5.
  m.Ajouter_Noeud_interne(Vect3(2.9f, 0.9f, 0), Vect3(0, 0, 1), 0);
  const auto f = m.export_3dFilaire();
  // 2 rows + 4 rungs + 2 triangles: coincident columns still get their rungs.
  ASSERT_EQ(f->f_Mailles.Count(), 8);
  EXPECT_EQ(ligneFilaire(*f, 6), (std::vector<int32_t>{1, 8, 3}));
  EXPECT_EQ(ligneFilaire(*f, 7), (std::vector<int32_t>{7, 9, 5}));
}

TEST(MeshExportWire, TakesEveryRecordOfALongRow) {
  t_3dAdevelopper m;
  std::vector<t_vect3> a, b;
  for (int32_t i = 0; i < 10005; ++i) {
    a.push_back(Vect3(float(i), 0, 0));
    b.push_back(Vect3(float(i), 1, 0));
  }
  zoneDeuxRangees(m, a, b);
  const auto f = m.export_3dFilaire();
  EXPECT_EQ(f->f_Mailles.GET_count(0), 10005);
  // Row b starts at node 10005, so its last column holds 10005 + 10004 = 20009.
  EXPECT_EQ(f->f_Mailles.GET_valeur(1, 10004), 20009);
  EXPECT_EQ(f->f_facettes.Count(), 2 * 10004);

  // The composite export builds its rows separately from the plain wire export, so the full length
  // is checked there too.
  const auto c = m.export_3dComplexe(true);
  const auto* z = dynamic_cast<const t_3dFilaire*>(c->Enfant(0));
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->f_Mailles.GET_count(1), 10005);
}

TEST(MeshExportWire, AZoneOfOneRowGivesNoRungs) {
  t_3dAdevelopper m;
  zoneDeuxRangees(m, {Vect3(0, 0, 0), Vect3(1, 0, 0)}, {Vect3(0, 1, 0), Vect3(1, 1, 0)});
  // The helper registered one zone of two rows. Changing that to 1 and adding another 1 splits the
  // same rows into two zones of one row.
  m.f_info_zones.SET_valeur(0, 1);
  m.ajout_infozones(1);
  // This point lies between the rows, yet gets no triangle and no node, because neither zone has a
  // second row to form a strip.
  m.Ajouter_Noeud_interne(Vect3(0.5f, 0.5f, 0), Vect3(0, 0, 1), 0);
  const auto f = m.export_3dFilaire();
  // The two rows and their facets (zone boundaries included), nothing across.
  EXPECT_EQ(f->f_Mailles.Count(), 2);
  EXPECT_EQ(f->f_facettes.Count(), 2);
  EXPECT_EQ(f->f_Noeuds.Count(), 4);
}

// The shared mesh has a single zone: nodes 0 to 2 along y = 0 and nodes 3 to 5 along y = 1. Zones
// and panel names are matched by index, so "Panel 1" belongs to zone 0.
class MeshExportComposite : public ::testing::Test {
protected:
  t_3dAdevelopper m;
  void SetUp() override {
    zoneDeuxRangees(m, {Vect3(0, 0, 0), Vect3(1, 0, 0), Vect3(2, 0, 0)},
                    {Vect3(0, 1, 0), Vect3(1, 1, 0), Vect3(2, 1, 0)});
    m.f_info_Panneaux.Add("Panel 1");
  }
  static const t_3dFilaire& enfant(const t_elt3d_complexe& c, int32_t i) {
    // The cast to a reference throws if the child is not a wire mesh, which fails the test instead
    // of reading a wrong type.
    return dynamic_cast<const t_3dFilaire&>(*c.Enfant(i));
  }
};

// End rows without records add neither an end line nor a chord, so the 2 rows and their 2 × 2
// facets are all there is.
TEST_F(MeshExportComposite, EmptyEndRowsGiveTheTwoRowsAndTheirFacets) {
  m.Ajouter_Maille_extremites(ligneDe({}));
  m.Ajouter_Maille_extremites(ligneDe({}));
  const auto c = m.export_3dComplexe(true);
  ASSERT_EQ(c->NbEnfants(), 1);
  const t_3dFilaire& f = enfant(*c, 0);
  EXPECT_EQ(f.GetIdentificateur(), "Panel 1");
  EXPECT_TRUE(f.f_maillage_Ok);
  EXPECT_FALSE(f.f_DessinerFacettesCompletement);
  ASSERT_EQ(f.f_Mailles.Count(), 2);
  EXPECT_EQ(ligneFilaire(f, 0), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(ligneFilaire(f, 1), (std::vector<int32_t>{3, 4, 5}));
  EXPECT_EQ(f.f_facettes.Count(), 4);
  EXPECT_EQ(f.f_Noeuds.Count(), 6);
  EXPECT_EQ(f.f_Mailles_a_dessiner.Items(), (std::vector<bool>{true, true}));
}

TEST_F(MeshExportComposite, EndRowsCloseTheStripTowardsAHiddenChord) {
  m.Ajouter_Noeud_extremites(Vect3(-0.5f, 0.75f, 0));
  m.Ajouter_Noeud_extremites(Vect3(-0.6f, 0.5f, 0));
  m.Ajouter_Noeud_extremites(Vect3(-0.5f, 0.25f, 0));
  m.Ajouter_Noeud_extremites(Vect3(2.5f, 0.3f, 0));  // finish end, from row a's last point
  m.Ajouter_Noeud_extremites(Vect3(2.5f, 0.6f, 0));
  // End rows are taken in pairs per zone, start end first and finish end second, so the order of
  // these two calls matters.
  m.Ajouter_Maille_extremites(ligneDe({0, 1, 2}));
  m.Ajouter_Maille_extremites(ligneDe({3, 4}));
  const auto c = m.export_3dComplexe(true);
  const t_3dFilaire& f = enfant(*c, 0);
  // 2 rows, then for each end the drawn line and its chord.
  ASSERT_EQ(f.f_Mailles.Count(), 6);
  // Start end: row b's first node, copies of the end nodes, row a's first node.
  EXPECT_EQ(ligneFilaire(f, 2), (std::vector<int32_t>{3, 6, 7, 8, 0}));
  EXPECT_EQ(f.f_Noeuds.get_element(7), Vect3(-0.6f, 0.5f, 0));
  // The chord has as many points between its ends as the end line, at equal steps from node 3 at
  // (0, 1) to node 0 at (0, 0). Three points give y = 0.75, 0.5 and 0.25, and facets can then join
  // the two lines point by point.
  EXPECT_EQ(ligneFilaire(f, 3), (std::vector<int32_t>{3, 9, 10, 11, 0}));
  expectVect(f.f_Noeuds.get_element(9), Vect3(0, 0.75f, 0));
  expectVect(f.f_Noeuds.get_element(10), Vect3(0, 0.5f, 0));
  expectVect(f.f_Noeuds.get_element(11), Vect3(0, 0.25f, 0));
  // Finish end: the end nodes in reverse order, from row b's last node.
  EXPECT_EQ(ligneFilaire(f, 4), (std::vector<int32_t>{5, 12, 13, 2}));
  EXPECT_EQ(f.f_Noeuds.get_element(12), Vect3(2.5f, 0.6f, 0));
  // Two end nodes divide this chord into thirds, so y is 2/3 and then 1/3.
  EXPECT_EQ(ligneFilaire(f, 5), (std::vector<int32_t>{5, 14, 15, 2}));
  expectVect(f.f_Noeuds.get_element(14), Vect3(2, 1 - 1.0f / 3, 0));
  expectVect(f.f_Noeuds.get_element(15), Vect3(2, 1.0f / 3, 0));
  // The entries follow the order of the lines. The false at 3 and 5 are the chords, which serve
  // the facets but are not drawn.
  EXPECT_EQ(f.f_Mailles_a_dessiner.Items(), (std::vector<bool>{true, true, true, false, true, false}));
  // Rows: 2 × 2 facets; start end: 4 × 2; finish end: 3 × 2.
  EXPECT_EQ(f.f_facettes.Count(), 4 + 8 + 6);
}

TEST_F(MeshExportComposite, HiddenSeamLinesAndNamesPerZone) {
  zoneDeuxRangees(m, {Vect3(0, 2, 0), Vect3(1, 2, 0)}, {Vect3(0, 3, 0), Vect3(1, 3, 0)});
  m.Ajouter_Noeud_extremites(Vect3(-0.5f, 0.5f, 0));
  // Only the start end of zone 0 exists. The export accepts the absent finish row and the lack of
  // any end rows for zone 1.
  m.Ajouter_Maille_extremites(ligneDe({0}));
  const auto c = m.export_3dComplexe(false);
  ASSERT_EQ(c->NbEnfants(), 2);
  const t_3dFilaire& f0 = enfant(*c, 0);
  const t_3dFilaire& f1 = enfant(*c, 1);
  EXPECT_EQ(f0.GetIdentificateur(), "Panel 1");
  // There is one panel name for two zones, and a zone without a name gets an empty identifier
  // instead of an index error.
  EXPECT_EQ(f1.GetIdentificateur(), "");
  // Passing false hides the two rows, the end line and its chord alike. The lines still exist, so
  // the facets keep their support.
  EXPECT_EQ(f0.f_Mailles_a_dessiner.Items(), (std::vector<bool>{false, false, false, false}));
  // Zone 1 takes rows 2 and 3; every zone's wire mesh carries all seam nodes.
  EXPECT_EQ(ligneFilaire(f1, 0), (std::vector<int32_t>{6, 7}));
  EXPECT_EQ(ligneFilaire(f1, 1), (std::vector<int32_t>{8, 9}));
  EXPECT_EQ(f1.f_Noeuds.Count(), 10);
  EXPECT_EQ(f1.f_Mailles.Count(), 2);
}

TEST(MeshExportWire, ShorterRowAfterAZoneBoundaryGetsNoFacetsInsteadOfFailing) {
  t_3dAdevelopper m;
  zoneDeuxRangees(m, {Vect3(0, 0, 0), Vect3(1, 0, 0), Vect3(2, 0, 0)},
                  {Vect3(0, 1, 0), Vect3(1, 1, 0), Vect3(2, 1, 0)});
  // Row 2 has two nodes and follows row 1 with three. Facets are built between successive rows
  // even across zones, so this pair is where a column of row 1 has no partner.
  zoneDeuxRangees(m, {Vect3(0, 1, 0), Vect3(2, 1, 0)}, {Vect3(0, 2, 0), Vect3(2, 2, 0)});
  std::unique_ptr<t_3dFilaire> f;
  ASSERT_NO_THROW(f = m.export_3dFilaire());
  // Rows 0-1: 2 × 2 facets; rows 1-2: none; rows 2-3: 1 × 2.
  EXPECT_EQ(f->f_facettes.Count(), 6);
  // 4 rows + 3 rungs in the first zone + 2 in the second: rungs stay within a zone.
  EXPECT_EQ(f->f_Mailles.Count(), 4 + 3 + 2);
}

}  // namespace developpement_maillage_exports_test
