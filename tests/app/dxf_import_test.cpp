// Joining and simplifying a drawing's polylines before the import.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/dxf_import.h"
#include "files/dxf/rw_dxf2005.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"

namespace dxf_import_test {

// Builds small sets of 3D polylines, runs FusionnerPolylignes on them in place and checks which
// ones were joined and how many points each keeps. The three lists are parallel: one index means
// the same polyline, its faces and its colour, so ligne appends to all of them and the tests
// expect their counts to stay equal after a join.
struct Dessin {
  t_liste_polygone_3d polys;
  t_liste_liste_facette faces;
  t_liste_CoulRGB couleurs;

  // A straight run of p_n points from p_depart along x, with a middle point to drop.
  void ligne(t_vect3 p_depart, int p_n, t_coulRGB p_couleur, bool p_avecFace = false) {
    auto p = std::make_unique<t_polygone_3d>();
    std::vector<t_vect3> v;
    for (int i = 0; i < p_n; ++i) v.push_back({p_depart[0] + float(i), p_depart[1], p_depart[2]});
    p->AssignValues(v);
    polys.ajouter(std::move(p));
    auto f = std::make_unique<t_liste_facette>();
    // The face uses indices 0 to 2, so a polyline with a face needs at least three points.
    if (p_avecFace) f->ajouter({0, 1, 2, -1});
    faces.ajouter(std::move(f));
    couleurs.EditValues([&](std::vector<t_coulRGB>& c) { c.push_back(p_couleur); });
  }
};

const t_coulRGB kRouge{255, 0, 0}, kBleu{0, 0, 255};

// The first run ends at x 2 where the second starts, in the same colour, yet both keep their
// middle point: a set of only two polylines is left untouched.
TEST(FusionnerPolylignes, TwoPolylinesAreNeitherJoinedNorSimplified) {
  Dessin d;
  d.ligne({0, 0, 0}, 3, kRouge);
  d.ligne({2, 0, 0}, 3, kRouge);
  FusionnerPolylignes(d.polys, d.faces, d.couleurs, 0.01, 0.001);
  ASSERT_EQ(d.polys.Count(), 2);
  EXPECT_EQ(d.polys.get_element(0)->Count(), 3);
  EXPECT_EQ(d.polys.get_element(1)->Count(), 3);
}

TEST(FusionnerPolylignes, ThreeSameColourEndToStartBecomeOneSimplifiedPolyline) {
  Dessin d;
  d.ligne({0, 0, 0}, 3, kRouge);
  d.ligne({2, 0, 0}, 3, kRouge);
  // Starts 0.0005 off in y, an offset small enough here neither to stop the join nor to keep a
  // point.
  d.ligne({4, 0.0005f, 0}, 3, kRouge);
  TStringList calques;
  for (const char* c : {"A", "B", "C"}) calques.Add(c);
  FusionnerPolylignes(d.polys, d.faces, d.couleurs, 0.01, 0.001, &calques);
  ASSERT_EQ(d.polys.Count(), 1);
  EXPECT_EQ(d.faces.Count(), 1);
  EXPECT_EQ(d.couleurs.Count(), 1);
  ASSERT_EQ(calques.Count(), 1);
  EXPECT_EQ(calques[0], "A");
  // A straight run from x 0 to 6 keeps its two ends only.
  const t_polygone_3d& p = *d.polys.get_element(0);
  ASSERT_EQ(p.Count(), 2);
  EXPECT_FLOAT_EQ(p.Items().front()[0], 0.0f);
  EXPECT_FLOAT_EQ(p.Items().back()[0], 6.0f);
}

TEST(FusionnerPolylignes, ColourFacesAndGapsStopTheJoin) {
  Dessin d;
  d.ligne({0, 0, 0}, 3, kRouge);
  d.ligne({2, 0, 0}, 3, kBleu);                 // another colour
  d.ligne({4, 0, 0}, 3, kBleu, /*face*/ true);  // faces
  d.ligne({6, 0, 0}, 3, kBleu);
  // The run before ends at x 8, so 1 is missing.
  d.ligne({9, 0, 0}, 3, kBleu);  // a gap
  FusionnerPolylignes(d.polys, d.faces, d.couleurs, 0.01, 0.001);
  ASSERT_EQ(d.polys.Count(), 5);
  // The faced polyline keeps its points; the others are simplified to their ends.
  EXPECT_EQ(d.polys.get_element(2)->Count(), 3);
  EXPECT_EQ(d.polys.get_element(0)->Count(), 2);
  EXPECT_EQ(d.polys.get_element(3)->Count(), 2);
}

TEST(FusionnerPolylignes, AHundredThousandJoinablePolylinesStayLinear) {
  Dessin d;
  // Each run starts where the one before ends, but every seventh lies at y 1, so chains break
  // there and only some runs join.
  for (int i = 0; i < 100000; ++i) d.ligne({float(2 * i), float(i % 7 == 0), 0}, 3, kRouge);
  FusionnerPolylignes(d.polys, d.faces, d.couleurs, 0.01, 0.001);
  EXPECT_LT(d.polys.Count(), 100000);
  EXPECT_EQ(d.polys.Count(), d.couleurs.Count());
  EXPECT_EQ(d.polys.Count(), d.faces.Count());
}

}  // namespace dxf_import_test
