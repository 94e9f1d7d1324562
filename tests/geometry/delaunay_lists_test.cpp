// Point and triangle lists of the triangulation driver, drawing and smoothing.
#include <gtest/gtest.h>

#include "delaunay_fixtures.h"
#include "foundation/vect_expect.h"
#include "platform/canvas.h"
#include "platform/exceptions.h"

using namespace delaunaytest;

TEST(DelaunayLists, InitialiseListePointNumbersAndMarksEachListByItsPlace) {
  t_delaunay_ext d;
  // The result is the place of the new list, or -1 when no point is left to store; in that case no
  // empty list is added either.
  EXPECT_EQ(d.InitialiseListePoint(t_liste_vect2(), 0, kListeFermee, false), -1);
  // One point with the last one left out holds nothing either.
  EXPECT_EQ(d.InitialiseListePoint(Points({{1, 1}}), 0, kListeFermee, false), -1);
  EXPECT_EQ(d.ListeListePoints.Count(), 0);

  EXPECT_EQ(d.InitialiseListePoint(Square(0, 0, 10), 0, kListeFermee, false), 0);
  EXPECT_EQ(d.InitialiseListePoint(Square(4, 4, 2), 4, kListeTrou, false), 1);
  // Here true keeps the last point, since inner points do not repeat their first one.
  EXPECT_EQ(d.InitialiseListePoint(Points({{1, 1}, {2, 1}}), 8, kListePointsInternes, true), 2);

  // The marker is the list's place plus 2 for outlines and holes, but 0 for inner points wherever
  // they stand.
  struct Expected {
    int32_t list, type, count, firstIndice, marker;
  };
  for (const Expected& e : {Expected{0, kListeFermee, 4, 0, 2}, Expected{1, kListeTrou, 4, 4, 3},
                            Expected{2, kListePointsInternes, 2, 8, 0}}) {
    SCOPED_TRACE(e.list);
    const TListePoint& l = *d.ListeListePoints.GetElement(e.list);
    EXPECT_EQ(l.typeListePoints, e.type);
    std::vector<TNoeudPoint*> nodes = Nodes(l);
    ASSERT_EQ(int32_t(nodes.size()), e.count);
    for (int32_t i = 0; i < e.count; ++i) {
      EXPECT_EQ(nodes[size_t(i)]->indice, e.firstIndice + i);
      EXPECT_EQ(nodes[size_t(i)]->indiceExport, -1);
      EXPECT_EQ(nodes[size_t(i)]->markerIdPolySource, e.marker);
    }
  }
  EXPECT_TRUE(VectNear(*Nodes(*d.ListeListePoints.GetElement(1))[2]->PPoint, t_vect2{6, 6}, 0));
  EXPECT_EQ(d.ListeListePoints.RetourneNBPoints(), 10);
  // Places 0 to 2 exist, so 3 is the first one out of range.
  EXPECT_THROW(d.ListeListePoints.GetElement(3), EListError);
}

TEST(DelaunayLists, CopiesAreDeepAndSearchesFindTheFirstMatch) {
  t_delaunay_ext d;
  // Keeping the last point gives five nodes, two of them at (0, 0), which lets the searches below
  // show that they go by number and not by position.
  d.InitialiseListePoint(Square(0, 0, 1), 0, kListeOuverte, true);
  int tag = 0;
  TListePoint& source = *d.ListeListePoints.GetElement(0);
  source.TeteListe->data1 = &tag;
  source.TeteListe->indiceExport = 7;

  TListeListePoint copy;
  copy.TransfererFrom(d.ListeListePoints);
  TListePoint& c = *copy.GetElement(0);
  EXPECT_EQ(c.typeListePoints, kListeOuverte);
  EXPECT_EQ(c.RetourneNBPoints(), 5);
  // The copy carries the same address in data1: what it points to is shared, unlike the
  // coordinates checked below.
  EXPECT_EQ(c.TeteListe->data1, &tag);
  EXPECT_EQ(c.TeteListe->indiceExport, 7);
  (*c.TeteListe->PPoint)[0] = 42;
  // Moving the copy's point must leave the source at 0, which holds only if each node has a point
  // of its own.
  EXPECT_EQ((*source.TeteListe->PPoint)[0], 0);

  // Points 0 and 4 coincide; the search by number finds each, the search by export
  // number only runs while nothing was found.
  EXPECT_EQ(copy.RechercheNoeudParIndice(4), Nodes(c)[4]);
  EXPECT_EQ(copy.RechercheNoeudParIndice(5), nullptr);
  TNoeudPoint* found = nullptr;
  c.RechercheNoeudParIndiceExp(7, found);
  EXPECT_EQ(found, c.TeteListe);
  // A pointer that is already set must come back unchanged, so a caller can pass it through
  // several lists and keep the first match. It has to start as null for a search to run.
  TNoeudPoint* kept = Nodes(c)[2];
  c.RechercheNoeudParIndiceExp(7, kept);
  EXPECT_EQ(kept, Nodes(c)[2]);

  t_liste_vect2 poly = Points({{9, 9}});
  c.FillPoly(poly);
  // The point (9, 9) put in beforehand is gone: the polygon is replaced, not extended, otherwise
  // it would hold 6.
  EXPECT_EQ(poly.Count(), 5);
  EXPECT_TRUE(VectNear(poly.get_element(0), t_vect2{42, 0}, 0));
}

TEST(DelaunayLists, AjouterPtWalksFromTheGivenNodeAndTheExportTableGrows) {
  TListePoint l;
  TNoeudPoint* a = l.AjouterPt({0, 0}, 3, 2);
  // Passing the node added last spares the walk from the head when many points are appended in a
  // row.
  TNoeudPoint* b = l.AjouterPt({1, 0}, 4, 2, a);
  TNoeudPoint* c = l.AjouterPt({2, 0}, 5, 2, b);
  EXPECT_EQ(a->NSuivant, b);
  EXPECT_EQ(b->NSuivant, c);
  EXPECT_EQ(c->markerIdPolySource, 2);
  EXPECT_EQ(c->indiceExport, -1);

  b->indiceExport = 5;
  std::vector<TNoeudPoint*> table(2, nullptr);
  l.RemplirListeOrdonneesParIndiceExp(table);
  // Export number 5 does not fit in a table of 2, so it grows to 5 + 1001 = 1006 entries, which
  // leaves room for the numbers that follow. Nodes a and c still have export number -1 and get no
  // entry.
  EXPECT_EQ(table.size(), 1006u);
  EXPECT_EQ(table[5], b);
  EXPECT_EQ(table[0], nullptr);

  l.ResetIndiceExports();
  l.ResetIndices();
  EXPECT_EQ(b->indiceExport, -1);
  EXPECT_EQ(a->indice, -1);
}

TEST(DelaunayLists, TrianglesGoToTheHead) {
  TListePoint l;
  TNoeudPoint* a = l.AjouterPt({0, 0}, 0, 2);
  TNoeudPoint* b = l.AjouterPt({1, 0}, 1, 2);
  TNoeudPoint* c = l.AjouterPt({0, 1}, 2, 2);
  TListeTriang t;
  t.Inserer(std::make_unique<TNoeudTriang>(a, b, c));
  t.Inserer(std::make_unique<TNoeudTriang>(c, b, a));
  ASSERT_EQ(t.RetourneNBTriangles(), 2);
  EXPECT_EQ(t.LireTete()->LireTriP1(), c);
  EXPECT_EQ(t.LireTete()->LireSuivant()->LireTriP1(), a);
  t.SupprimeListe();
  EXPECT_EQ(t.RetourneNBTriangles(), 0);
  // Triangles only point to their corners; deleting them must leave the points in their list.
  EXPECT_EQ(l.RetourneNBPoints(), 3);
}

TEST(DelaunayLists, AfficherDrawsThreeTruncatedEdgesPerTriangleInCopyMode) {
  TListePoint l;
  TNoeudPoint* a = l.AjouterPt({1.3f, -1.35f}, 0, 2);
  TNoeudPoint* b = l.AjouterPt({2.0f, 0.0f}, 1, 2);
  TNoeudPoint* c = l.AjouterPt({0.0f, 3.0f}, 2, 2);
  TListeTriang triangles;
  triangles.Inserer(std::make_unique<TNoeudTriang>(a, b, c));
  triangles.Inserer(std::make_unique<TNoeudTriang>(c, b, a));

  TRecordingCanvas canvas;
  // Starts from another pen mode, so the pmCopy expected below can only come from the drawing
  // itself.
  canvas.Pen.Mode = pmXor;
  triangles.Afficher(clRed, &canvas, 2, 10.7f, 0);
  // x·2 + 10.7 and y·2, truncated toward zero: a → (13, -2), b → (14, 0), c → (10, 6).
  const TPoint pa{13, -2}, pb{14, 0}, pc{10, 6};
  using L = TRecordingCanvas::Line;
  // The triangle inserted last is drawn first, and an edge shared by two triangles is drawn twice.
  // The values tell truncation from other roundings: -2.7 gives -2 where rounding down would give
  // -3, and 14.7 gives 14 where rounding to nearest would give 15.
  const std::vector<L> expected{{pc, pb, clRed, pmCopy}, {pb, pa, clRed, pmCopy}, {pa, pc, clRed, pmCopy},
                                {pa, pb, clRed, pmCopy}, {pb, pc, clRed, pmCopy}, {pc, pa, clRed, pmCopy}};
  EXPECT_EQ(canvas.Lines(), expected);

  triangles.Afficher(clRed, nullptr, 2, 0, 0);  // no canvas: nothing, no fault
}

// Two inner nodes P and Q in the triangle A B C, and R in no triangle.
TEST(DelaunayLists, SmoothingMovesEachNodeInOrderToItsNeighboursMean) {
  t_delaunay_ext d;
  d.InitialiseListePoint(Points({{0, 0}, {6, 0}, {3, 6}}), 0, kListeFermee, true);
  d.InitialiseListePoint(Points({{2, 1.5f}, {4, 1.5f}, {10, 10}}), 3, kListePointsInternes, true);
  std::vector<TNoeudPoint*> abc = Nodes(*d.ListeListePoints.GetElement(0));
  std::vector<TNoeudPoint*> pqr = Nodes(*d.ListeListePoints.GetElement(1));
  TNoeudPoint *A = abc[0], *B = abc[1], *C = abc[2], *P = pqr[0], *Q = pqr[1], *R = pqr[2];
  // The five triangles fill A B C around P and Q. P shares triangles with A, B, Q and C, while Q
  // shares them with P, B and C.
  for (auto [x, y, z] : {std::tuple{A, B, P}, {P, B, Q}, {B, C, Q}, {Q, C, P}, {P, C, A}})
    d.ListeTriang.Inserer(std::make_unique<TNoeudTriang>(x, y, z));

  d.SmartLaplacianSmoothing(5);  // out of range: nothing
  d.SmartLaplacianSmoothing(-1);
  EXPECT_TRUE(VectNear(*P->PPoint, t_vect2{2, 1.5f}, 0));

  d.SmartLaplacianSmoothing(1);
  // P: mean of A, B, Q, C. Q: mean of B, C and P where P now is (with P's old place it
  // would be (3.667, 2.5)). R has no neighbour and stays.
  EXPECT_TRUE(VectNear(*P->PPoint, t_vect2{3.25f, 1.875f}, 1e-6));
  // With the moved P the sums are 6 + 3 + 3.25 = 12.25 and 0 + 6 + 1.875 = 7.875, each over three
  // neighbours.
  EXPECT_TRUE(VectNear(*Q->PPoint, t_vect2{12.25f / 3, 7.875f / 3}, 1e-6));
  EXPECT_TRUE(VectNear(*R->PPoint, t_vect2{10, 10}, 0));
  // A has neighbours too, but it belongs to the outline, and smoothing must not change the shape
  // of the region.
  EXPECT_TRUE(VectNear(*A->PPoint, t_vect2{0, 0}, 0));
}
