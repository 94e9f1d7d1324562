/*
 * Checks how a list of DXF elements becomes a panel's outline, cuttings, tracings and texts. Small
 * builders make line, point and text elements, which the tests add one by one to a t_liste_dxf.
 * Some tests then query the list directly for its start element, extents or layers; the others run
 * the extraction and inspect the four results gathered in one Resultat. Insertion order is part of
 * many cases, since expected indices and chain directions depend on it. Where a message is
 * expected, the ScriptedDialogs object is created before the call that reports, so that it can
 * record the text.
 */
#include "sail/flat/liste_dxf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "geometry/rw_bezier.h"
#include "geometry/rw_liste_bezier.h"
#include "sail/flat/ecriture.h"
#include "support/scripted_dialogs.h"

namespace liste_dxf_test {

namespace {

// Absolute tolerance. Near 100, the radius of the shuffled circles, neighbouring floats are about
// 7.6e-6 apart, so a coordinate there may be off by one step at most.
constexpr float kTol = 1e-5f;

// With the default layer and colour, lines belong together and may chain. The polyline reference
// matters only to closing: the same four lines close into a triangle with -1 but run on when they
// share 4.
t_element_dxf ligne(t_vect2 a, t_vect2 b, const std::string& layer = "0", const std::string& couleur = "7",
                    int32_t polyligne = -1) {
  t_element_dxf e;
  e.fonction = F_LINE;
  e.pt1 = a;
  e.pt2 = b;
  e.layer = layer;
  e.couleur = couleur;
  e.idPolylineRef = polyligne;
  return e;
}

t_element_dxf point(t_vect2 a) {
  t_element_dxf e;
  e.fonction = F_POINT;
  e.pt1 = a;
  e.layer = "0";
  return e;
}

// The angle is in degrees: 90 given here is expected back as pi/2 radians in E_angleRad.
t_element_dxf texte(const std::string& t, t_vect2 a, float angle) {
  t_element_dxf e;
  e.fonction = F_TEXT;
  e.texte = t;
  e.pt1 = a;
  e.angle = angle;
  e.taille = 3;
  e.layer = "T";
  return e;
}

// Owns everything one extraction produces, so results stay valid while a test examines them. The
// three pointers start null and are filled by the call; the texts are held by value and passed by
// address.
struct Resultat {
  std::unique_ptr<t_bezier> contour;
  std::unique_ptr<t_liste_bezier> decoupes, traces;
  t_liste_ecriture textes;
};

Resultat extraire(t_liste_dxf& l, int32_t mode = 0) {
  Resultat r;
  l.extraire(r.contour, r.decoupes, r.traces, 1, &r.textes, mode);
  return r;
}

// Failures are reported at the lines inside this helper, not at the caller, so callers that loop
// need a SCOPED_TRACE to tell which case failed.
void attendrePoint(const t_vect2& p, float x, float y) {
  EXPECT_NEAR(p[0], x, kTol);
  EXPECT_NEAR(p[1], y, kTol);
}

}  // namespace

TEST(ListeDxfTest, AccessOutsideTheListSaysSoAndChangesNothing) {
  testsupport::ScriptedDialogs dialogues;
  t_liste_dxf l;
  l.ajoute(ligne({0, 0}, {1, 0}));
  t_element_dxf e = point({5, 5});
  const t_element_dxf avant = e;
  // Index 1 equals the count, the first value out of range. The element passed in must come back
  // untouched, which the comparison with the copy proves.
  EXPECT_FALSE(l.get_element(1, e));
  EXPECT_EQ(e, avant);
  EXPECT_TRUE(l.get_element(0, e));
  EXPECT_EQ(e, ligne({0, 0}, {1, 0}));
  l.supprime(3);
  EXPECT_EQ(l.Count(), 1);
  ASSERT_EQ(dialogues.entries().size(), 2u);
  EXPECT_EQ(dialogues.entries()[0].text, "plantage lecture, indice hors limite!");
  EXPECT_EQ(dialogues.entries()[1].text, "plantage suppression, indice hors limite!");
  l.set_element(0, point({2, 2}));
  // Writing past the end appends instead of leaving a gap: index 7 on a list of one element lands
  // at position 1.
  l.set_element(7, point({3, 3}));
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.Items()[0]->pt1, (t_vect2{2, 2}));
  EXPECT_EQ(l.Items()[1]->pt1, (t_vect2{3, 3}));
  l.supprime(0);
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l.Items()[0]->pt1, (t_vect2{3, 3}));
}

TEST(ListeDxfTest, ColoursBecomeLayers) {
  struct Cas {
    std::vector<std::pair<std::string, std::string>> elements;  // layer, colour
    bool change;
  };
  const std::vector<Cas> cas = {
      {{{"0", "1"}, {"0", "1"}, {"0", "3"}}, true},
      {{{"0", "1"}, {"0", "3"}, {" 0 ", "1"}}, false},
      {{{"0", "1"}}, false},
      {{{"0", "1"}, {"A", "3"}, {"0", "3"}}, false},  // stops at the first element differing in both
      {{{"Cut", "1"}, {" cut", "5 "}}, true},
  };
  for (size_t i = 0; i < cas.size(); ++i) {
    t_liste_dxf l;
    for (const auto& [layer, couleur] : cas[i].elements) l.ajoute(ligne({0, 0}, {1, 0}, layer, couleur));
    l.ConvertColorToLayerIfNoLayer();
    // After a conversion each layer must equal the colour text exactly, blanks included: the last
    // case expects "5 " with its trailing space. That case also shows that "Cut" and " cut" count
    // as one layer. Without a conversion the layers stay as given.
    for (int32_t k = 0; k < l.Count(); ++k)
      EXPECT_EQ(l.Items()[size_t(k)]->layer,
                cas[i].change ? cas[i].elements[size_t(k)].second : cas[i].elements[size_t(k)].first)
          << "case " << i << " element " << k;
  }
}

// Outlines whose lines come in any order and either direction, with a second outline
// and points close to the chain ends but beyond the joining distance, join as drawn.
TEST(ListeDxfTest, ShuffledLinesJoinIntoTheirOutlines) {
  constexpr int32_t n = 300;
  // The fixed seed makes failures repeatable. The generator lives outside the loop, so each trial
  // continues the sequence and gets other swaps and another order.
  std::mt19937 alea(7);
  for (int essai = 0; essai < 3; ++essai) {
    SCOPED_TRACE(essai);
    std::vector<t_element_dxf> elements;
    auto sommet = [](int32_t i, float r) {
      // For i = n the angle is 2 pi rather than 0, and its computed sine is tiny but not zero. The
      // last vertex therefore differs slightly from the first, and the circle closes only if ends
      // are joined by distance, not by equality.
      const double a = 2 * std::numbers::pi * i / n;
      return t_vect2{float(r * std::cos(a)), float(r * std::sin(a))};
    };
    for (int32_t i = 0; i < n; ++i) {
      t_vect2 a = sommet(i, 100), b = sommet(i + 1, 100);
      if (alea() % 2) std::swap(a, b);
      elements.push_back(ligne(a, b));
      // An inner circle on another layer, a hair's breadth (0.01, eps 0.0002) inside.
      elements.push_back(ligne(sommet(i, 99.99f), sommet(i + 1, 99.99f), "11"));
    }
    std::shuffle(elements.begin(), elements.end(), alea);
    t_liste_dxf l;
    for (const t_element_dxf& e : elements) l.ajoute(e);
    // The outline starts at its leftmost element.
    Resultat r = extraire(l);
    // Fatal on failure, because the loop below indexes the pieces up to n. A single inner line
    // caught by the outline would also upset this count.
    ASSERT_EQ(r.contour->Count(), n);
    EXPECT_TRUE(r.contour->f_ferme);
    // The inner circle is one closed chain of its own.
    ASSERT_EQ(r.decoupes->Count() + r.traces->Count(), 1);
    const t_bezier& interne = *(r.decoupes->Count() ? r.decoupes : r.traces)->get_element(0);
    EXPECT_EQ(interne.Count(), n);
    EXPECT_TRUE(interne.f_ferme);
    // Each piece must start where the previous one ended. As about half the lines were added
    // reversed, this holds only if the extraction turns them round while chaining.
    for (int32_t i = 1; i < n; ++i) {
      const t_vect2 fin = r.contour->get_element(i - 1)->get_point_controle(3);
      attendrePoint(r.contour->get_element(i)->get_point_controle(0), fin[0], fin[1]);
    }
  }
}

TEST(ListeDxfTest, TwoLinesOnOneLayerMakeOneOutline) {
  t_liste_dxf l;
  l.ajoute(ligne({0, 0}, {1, 0}));
  l.ajoute(ligne({1, 0}, {1, 1}));
  Resultat r = extraire(l);
  ASSERT_EQ(r.contour->Count(), 2);
  EXPECT_TRUE(r.contour->get_element(0)->Segment());
  attendrePoint(r.contour->get_element(0)->get_point_controle(0), 0, 0);
  attendrePoint(r.contour->get_element(1)->get_point_controle(3), 1, 1);
  EXPECT_FALSE(r.contour->f_ferme);
  EXPECT_EQ(r.decoupes->Count(), 0);
  EXPECT_EQ(r.traces->Count(), 0);
}

// The B line starts exactly where the A line ends, yet stays out of the outline: a shared end does
// not join lines of different layers.
TEST(ListeDxfTest, OtherLayersMakeTracingsAndLayer11Cuttings) {
  t_liste_dxf l;
  l.ajoute(ligne({0, 0}, {1, 0}, "A", "1"));
  l.ajoute(ligne({1, 0}, {1, 1}, "B", "2"));
  l.ajoute(ligne({5, 5}, {6, 6}, "11", "3"));
  Resultat r = extraire(l);
  EXPECT_EQ(r.contour->Count(), 1);
  EXPECT_EQ(r.contour->f_BezierLayerIdent, "A");
  ASSERT_EQ(r.traces->Count(), 1);
  EXPECT_EQ(r.traces->get_element(0)->Count(), 1);
  EXPECT_EQ(r.traces->get_element(0)->f_BezierLayerIdent, "B");
  ASSERT_EQ(r.decoupes->Count(), 1);
  EXPECT_EQ(r.decoupes->get_element(0)->f_BezierLayerIdent, "11");
}

TEST(ListeDxfTest, TextsBecomePanelTextsCutTo255Characters) {
  t_liste_dxf l;
  l.ajoute(ligne({0, 0}, {1, 0}));
  l.ajoute(texte("S12", {2, 3}, 90));
  l.ajoute(texte(std::string(300, 'x'), {0, 0}, 0));
  Resultat r = extraire(l);
  ASSERT_EQ(r.textes.Count(), 2);
  const t_ecriture t = r.textes.get_ecriture(0);
  EXPECT_EQ(t.E_texte, "S12");
  attendrePoint(t.E_position, 2, 3);
  EXPECT_NEAR(t.E_angleRad, std::numbers::pi_v<float> / 2, kTol);
  EXPECT_FLOAT_EQ(t.E_hauteur, 3);
  EXPECT_FLOAT_EQ(t.E_facteur_largeur, 0.5f);
  EXPECT_FALSE(t.E_centreSurPosition);
  EXPECT_EQ(t.E_layer, "T");
  EXPECT_EQ(r.textes.get_ecriture(1).E_texte, std::string(255, 'x'));
  EXPECT_EQ(r.traces->Count(), 0);
}

// Even with nothing to extract, all three results must be non-null. The outline then holds one
// element, unlike a list of texts only, which gives an outline of none.
TEST(ListeDxfTest, EmptyListSaysSo) {
  testsupport::ScriptedDialogs dialogues;
  t_liste_dxf l;
  Resultat r = extraire(l);
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].text, "Erreur de lecture du fichier...");
  EXPECT_EQ(r.contour->Count(), 1);
  EXPECT_EQ(r.decoupes->Count(), 0);
  EXPECT_EQ(r.traces->Count(), 0);
}

TEST(ListeDxfTest, LeftmostStart) {
  {
    SCOPED_TRACE("a vertical line wins a tie");
    t_liste_dxf l;
    l.ajoute(ligne({0, 0}, {4, 1}));
    l.ajoute(ligne({0, 0}, {0, 3}));
    l.ajoute(ligne({0, 3}, {4, 4}));
    // All three lines touch x = 0, so position alone cannot decide.
    EXPECT_EQ(l.IndiceElementDepart(), 1);
  }
  {
    SCOPED_TRACE("a chosen vertical line is kept; the steeper of two slopes wins");
    t_liste_dxf l;
    l.ajoute(ligne({0, 0}, {0, 3}));
    l.ajoute(ligne({0, 0}, {1, 5}));
    EXPECT_EQ(l.IndiceElementDepart(), 0);
    t_liste_dxf m;
    m.ajoute(ligne({0, 0}, {4, 1}));
    m.ajoute(ligne({0, 0}, {1, 5}));
    m.ajoute(ligne({0, 0}, {4, 2}));
    // The slopes are 0.25, 5 and 0.5: the second line replaces the first, and the third must not
    // replace it in turn.
    EXPECT_EQ(m.IndiceElementDepart(), 1);
  }
  {
    SCOPED_TRACE("points only when nothing else");
    t_liste_dxf l;
    l.ajoute(point({-5, 0}));
    l.ajoute(ligne({0, 0}, {1, 0}));
    // The point lies further left, at -5, but a line is present, so the point is passed over.
    EXPECT_EQ(l.IndiceElementDepart(), 1);
    t_liste_dxf m;
    m.ajoute(texte("A", {-9, 0}, 0));
    m.ajoute(point({3, 0}));
    m.ajoute(point({-5, 0}));
    // The text at -9 is ignored even here; among the points, -5 beats 3.
    EXPECT_EQ(m.IndiceElementDepart(), 2);
  }
  {
    SCOPED_TRACE("texts only: element 0");
    t_liste_dxf l;
    l.ajoute(texte("A", {-9, 0}, 0));
    l.ajoute(texte("B", {-19, 0}, 0));
    float minX, maxX, minY, maxY;
    l.Extremites(minX, maxX, minY, maxY);
    // Texts do not count towards the extents, so with nothing else minX comes back as 1e10.
    // Callers must expect such a value when a list has no measurable element.
    EXPECT_FLOAT_EQ(minX, 1e10f);
    EXPECT_EQ(l.IndiceElementDepart(), 0);
    Resultat r = extraire(l);
    EXPECT_EQ(r.textes.Count(), 2);
    EXPECT_EQ(r.contour->Count(), 0);
  }
}

TEST(ListeDxfTest, ExtentsByKind) {
  struct Cas {
    const char* nom;
    t_fonction f;
    t_vect2 pt1, pt2, pt3;
    float minX, maxX, minY, maxY;
  };
  // For arcs pt1 is the centre, and the arc runs counter-clockwise from pt2 to pt3. The left half
  // goes from (0, 1) to (0, -1) through (-1, 0), so its minX of -1 is reached by neither end. A
  // line uses pt1 and pt2 only: its pt3 at y = 0 does not lower minY below 1.
  const std::vector<Cas> cas = {
      {"lower right quarter arc", F_ARC, {0, 0}, {0, -1}, {1, 0}, 0, 1, -1, 0},
      {"upper right quarter arc", F_ARC, {0, 0}, {1, 0}, {0, 1}, 0, 1, 0, 1},
      {"left half arc", F_ARC, {0, 0}, {0, 1}, {0, -1}, -1, 0, -1, 1},
      {"right half arc", F_ARC, {0, 0}, {0, -1}, {0, 1}, 0, 1, -1, 1},
      {"circle", F_CIRCLE, {1, 1}, {0, 1}, {2, 1}, 0, 2, 1, 1},
      {"line", F_LINE, {3, 1}, {-1, 2}, {0, 0}, -1, 3, 1, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    t_element_dxf e;
    e.fonction = c.f;
    e.pt1 = c.pt1;
    e.pt2 = c.pt2;
    e.pt3 = c.pt3;
    t_liste_dxf l;
    l.ajoute(e);
    // A text far outside each shape must not widen its extents.
    l.ajoute(texte("far", {100, 100}, 0));
    float minX, maxX, minY, maxY;
    l.Extremites(minX, maxX, minY, maxY);
    EXPECT_NEAR(minX, c.minX, kTol);
    EXPECT_NEAR(maxX, c.maxX, kTol);
    EXPECT_NEAR(minY, c.minY, kTol);
    EXPECT_NEAR(maxY, c.maxY, kTol);
  }
  // A whole ellipse of axes 2 and 1, sampled: within 1 %.
  t_element_dxf e;
  e.fonction = F_ELLIPSE;
  // The major axis end is relative to the centre, left at its default. The ratio 0.5 makes the
  // minor half-axis 1, and parameters 0 to 2 pi cover the full turn. Samples can miss the tips,
  // hence the wider tolerances.
  e.pt2 = {2, 0};
  e.elev = {0, 0, 1};
  e.param1 = 0.5f;
  e.param2 = 0;
  e.param3 = 2 * std::numbers::pi_v<float>;
  t_liste_dxf l;
  l.ajoute(e);
  float minX, maxX, minY, maxY;
  l.Extremites(minX, maxX, minY, maxY);
  EXPECT_NEAR(minX, -2, 0.02f);
  EXPECT_NEAR(maxX, 2, 0.02f);
  EXPECT_NEAR(minY, -1, 0.01f);
  EXPECT_NEAR(maxY, 1, 0.01f);
}

// The same two lines that form an outline in mode 0 become one tracing of two pieces here, while
// the outline keeps a single segment element.
TEST(ListeDxfTest, LoadingMode2MakesNoOutline) {
  t_liste_dxf l;
  l.ajoute(ligne({0, 0}, {1, 0}));
  l.ajoute(ligne({1, 0}, {1, 1}));
  Resultat r = extraire(l, 2);
  ASSERT_EQ(r.contour->Count(), 1);
  EXPECT_TRUE(r.contour->get_element(0)->Segment());
  attendrePoint(r.contour->get_element(0)->get_point_controle(0), 0, 0);
  attendrePoint(r.contour->get_element(0)->get_point_controle(1), 0, 0);
  ASSERT_EQ(r.traces->Count(), 1);
  EXPECT_EQ(r.traces->get_element(0)->Count(), 2);
}

TEST(ListeDxfTest, ChainClosesUnlessItsPolylineGoesOn) {
  {
    t_liste_dxf l;
    l.ajoute(ligne({0, 0}, {1, 0}));
    l.ajoute(ligne({1, 0}, {1, 1}));
    l.ajoute(ligne({1, 1}, {0, 0}));
    l.ajoute(ligne({0, 0}, {-1, 0}));
    // The leftmost element is the fourth line, yet in mode 1 the outline is the triangle of the
    // first three, closed when the third returns to (0, 0). The fourth is left over as a tracing.
    Resultat r = extraire(l, 1);
    EXPECT_EQ(r.contour->Count(), 3);
    EXPECT_TRUE(r.contour->f_ferme);
    EXPECT_EQ(r.traces->Count(), 1);
  }
  {
    // The polyline runs on through its start: the chain does not close there.
    t_liste_dxf l;
    l.ajoute(ligne({0, 0}, {1, 0}, "0", "7", 4));
    l.ajoute(ligne({1, 0}, {1, 1}, "0", "7", 4));
    l.ajoute(ligne({1, 1}, {0, 0}, "0", "7", 4));
    l.ajoute(ligne({0, 0}, {-1, 0}, "0", "7", 4));
    Resultat r = extraire(l, 1);
    EXPECT_EQ(r.contour->Count(), 4);
    EXPECT_FALSE(r.contour->f_ferme);
    EXPECT_EQ(r.traces->Count(), 0);
  }
}

TEST(ListeDxfTest, ArcsJoinLines) {
  // Half circle from (2, 0) to (0, 0) counter-clockwise about (1, 0), then a line back.
  t_element_dxf arc;
  arc.fonction = F_ARC;
  arc.pt1 = {1, 0};
  arc.pt2 = {2, 0};
  arc.pt3 = {0, 0};
  arc.layer = "0";
  arc.couleur = "7";
  t_liste_dxf l;
  l.ajoute(ligne({0, 0}, {2, 0}));
  l.ajoute(arc);
  Resultat r = extraire(l, 1);
  // An arc may become several Bezier pieces, so only a minimum is required and the chain's end is
  // read from the last piece.
  ASSERT_GE(r.contour->Count(), 2);
  attendrePoint(r.contour->get_element(0)->get_point_controle(0), 0, 0);
  attendrePoint(r.contour->get_element(r.contour->Count() - 1)->get_point_controle(3), 0, 0);
  EXPECT_TRUE(r.contour->f_ferme);
}


// The arc is far from the lines and on another layer, so no geometry fixes its direction. What
// decides is which end of a line was matched last in the layer A chain, a state carried over into
// the next chain. Resetting it between chains would change the result.
TEST(ListeDxfTest, ArcStartingAChainFollowsTheLastMatchOfEarlierChains) {
  t_element_dxf arc;
  arc.fonction = F_ARC;
  arc.pt1 = {10, 0};
  arc.pt2 = {11, 0};
  arc.pt3 = {9, 0};
  arc.layer = "B";
  arc.couleur = "1";
  struct Cas {
    t_vect2 a, b;
    // Expected x of the traced arc's first control point: 11 is its pt2, 9 its pt3.
    float debutArc;
  };
  // The second line matched by its pt2: the arc runs from pt2; by its pt1: from pt3.
  for (const Cas& c : {Cas{{2, 0}, {1, 0}, 11}, Cas{{1, 0}, {2, 0}, 9}}) {
    t_liste_dxf l;
    l.ajoute(ligne({0, 0}, {1, 0}, "A", "1"));
    l.ajoute(ligne(c.a, c.b, "A", "1"));
    // Added last, so that the chain of the two lines is built before the arc starts its own.
    l.ajoute(arc);
    Resultat r = extraire(l, 1);
    EXPECT_EQ(r.contour->Count(), 2);
    ASSERT_EQ(r.traces->Count(), 1);
    attendrePoint(r.traces->get_element(0)->get_element(0)->get_point_controle(0), c.debutArc, 0);
  }
}

}  // namespace liste_dxf_test
