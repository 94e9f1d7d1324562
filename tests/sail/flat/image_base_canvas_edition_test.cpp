// Selection, editing, numbers and texts, tracked ids and the stream record of a canvas panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/stream_primitives.h"
#include "image_base_canvas_fixtures.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/flat/image_base_canvas.h"
#include "sail/flat/numeros.h"
#include "support/scripted_dialogs.h"

namespace image_base_canvas_edition_test {

using canvas_test::avecMembres;
using canvas_test::carreUnite;
using canvas_test::joints;
using canvas_test::polyligne;

// Absolute tolerance for coordinates that went through float sums, rotations or steps. Values that
// must come back unchanged, such as tracked positions and stream fields, are compared with
// EXPECT_EQ instead.
constexpr float kTol = 1e-4f;

// The text in ou is printed on failure; in loops it carries the index of the joint or stroke,
// which the line number alone would not give.
void attendrePoint(const t_vect2& a, float x, float y, const std::string& ou = "") {
  EXPECT_NEAR(a[0], x, kTol) << ou;
  EXPECT_NEAR(a[1], y, kTol) << ou;
}

// An outline, two cuttings and two tracings.
void panneauComplet(t_ImageBase_canvas& p) {
  // The outline closes by repeating its first point. Its five points make four elements, whose
  // joints have the ids 0, 10, 20 and 30; id 1 is the end of a chain.
  avecMembres(p, polyligne({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
  p.f_decoupes_internes->ajouter_element(polyligne({{1, 1}, {2, 1}, {3, 2}}));
  p.f_decoupes_internes->ajouter_element(polyligne({{1, 5}, {2, 5}, {3, 6}}));
  p.f_traces_internes->ajouter_element(polyligne({{6, 1}, {7, 1}, {8, 2}}));
  p.f_traces_internes->ajouter_element(polyligne({{6, 5}, {7, 5}, {8, 6}}));
}

// ---- Selection state ----

TEST(t_ImageBase_canvas, SelectionState) {
  // One selection and the answers expected for it: decoupes and traces hold the indices of the
  // chains that get a selected point, type and num are the results of type_select and
  // num_interne_select.
  struct Cas {
    const char* nom;
    bool contour;
    std::vector<int32_t> decoupes, traces;
    int32_t type, num;
  };
  // The expected types are 1 for the outline, 2 for one cutting, 3 for one tracing, 0 for a mix of
  // these and -1 for none. Two selected chains of the same kind do not count: with the outline
  // they leave type 1, alone they give -1. The number is the chain's index for types 2 and 3, and
  // -1 otherwise.
  const std::vector<Cas> table = {
      {"outline and a unique cutting", true, {1}, {}, 0, -1},
      {"outline alone", true, {}, {}, 1, -1},
      {"outline and two tracings", true, {}, {0, 1}, 1, -1},
      {"a unique cutting and a unique tracing", false, {0}, {1}, 0, -1},
      {"a unique cutting", false, {1}, {}, 2, 1},
      {"a unique tracing", false, {}, {1}, 3, 1},
      {"two cuttings", false, {0, 1}, {}, -1, -1},
      {"nothing", false, {}, {}, -1, -1},
  };
  for (const Cas& cas : table) {
    t_ImageBase_canvas p;
    panneauComplet(p);
    if (cas.contour) p.f_contour->ind_pt_select().ajouter(10);
    for (int32_t k : cas.decoupes) p.f_decoupes_internes->get_element(k)->ind_pt_select().ajouter(0);
    for (int32_t k : cas.traces) p.f_traces_internes->get_element(k)->ind_pt_select().ajouter(10);
    EXPECT_EQ(p.type_select(), cas.type) << cas.nom;
    EXPECT_EQ(p.num_interne_select(), cas.num) << cas.nom;
  }
}

// Three kinds of chain are selected at once, so a selection left on just one of them would still
// make type_select answer something other than -1.
TEST(t_ImageBase_canvas, ViderPtSelectClearsEveryChain) {
  t_ImageBase_canvas p;
  panneauComplet(p);
  p.f_contour->ind_pt_select().ajouter(10);
  p.f_decoupes_internes->get_element(1)->ind_pt_select().ajouter(0);
  p.f_traces_internes->get_element(0)->ind_pt_select().ajouter(1);
  p.vider_pt_select();
  EXPECT_EQ(p.type_select(), -1);
}

// ---- Editing ----

TEST(t_ImageBase_canvas, DeletingTheStartOfAOneElementCuttingRemovesIt) {
  // The added cutting and tracing both have index 2 and a single element. Removing an end point
  // leaves no element, so the whole chain must leave its list and both counts go back from 3 to 2.
  t_ImageBase_canvas p;
  panneauComplet(p);
  p.f_decoupes_internes->ajouter_element(polyligne({{4, 4}, {5, 4}}));
  p.f_decoupes_internes->get_element(2)->ind_pt_select().ajouter(0);
  p.f_traces_internes->ajouter_element(polyligne({{4, 8}, {5, 8}}));
  p.f_traces_internes->get_element(2)->ind_pt_select().ajouter(8);
  p.Supprimer_Pt_Select();
  EXPECT_EQ(p.f_decoupes_internes->Count(), 2);
  EXPECT_EQ(p.f_traces_internes->Count(), 2);
  // The neighbour before the removed cutting must be untouched: it still starts at (1, 5) and has
  // gained no selection.
  attendrePoint(p.f_decoupes_internes->get_element(1)->get_point_controle(0), 1, 5);
  EXPECT_EQ(p.f_decoupes_internes->get_element(1)->ind_pt_select().Count(), 0);
}

// Deleting a joint shifts the ids after it, so the selected ids must be renumbered as the deletion
// proceeds. Once (2, 0) at id 20 is gone, (3, 1) moves from 30 to 20; a stale 30 would delete (4,
// 0) instead.
TEST(t_ImageBase_canvas, DeletingTwoJointsOfOneChainDeletesBothOriginalJoints) {
  t_ImageBase_canvas p;
  avecMembres(p, carreUnite());
  p.f_decoupes_internes->ajouter_element(polyligne({{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}}));
  p.f_decoupes_internes->get_element(0)->ind_pt_select().ajouter(20);
  p.f_decoupes_internes->get_element(0)->ind_pt_select().ajouter(30);
  // Id 0 is the start of the closed square, a separate case from the inner joints above: the chain
  // is shortened at its beginning.
  p.f_contour->ind_pt_select().ajouter(0);
  p.Supprimer_Pt_Select();
  const std::vector<t_vect2> j = joints(*p.f_decoupes_internes->get_element(0));
  ASSERT_EQ(j.size(), 4u);
  const float attendu[4][2] = {{0, 0}, {1, 1}, {4, 0}, {5, 1}};
  for (size_t k = 0; k < 4; ++k) attendrePoint(j[k], attendu[k][0], attendu[k][1], std::to_string(k));
  // The outline lost its first element.
  EXPECT_EQ(p.f_contour->Count(), 3);
  attendrePoint(p.f_contour->get_point_controle(0), 1, 0);
}

// The chain has three elements. Deleting its end (3, 1) makes the joint (2, 0) the new end, whose
// id is 1 and no longer 20, so the pending selection has to follow that change or it would name a
// joint that does not exist.
TEST(t_ImageBase_canvas, DeletingTheEndRenumbersTheLastJointToTheEnd) {
  t_ImageBase_canvas p;
  avecMembres(p, carreUnite());
  // ajouter_element returns the index of the new chain, which get_element turns into a reference;
  // d stays usable below because this chain is shortened, not removed from the list.
  t_bezier& d = *p.f_decoupes_internes->get_element(
      p.f_decoupes_internes->ajouter_element(polyligne({{0, 0}, {1, 1}, {2, 0}, {3, 1}})));
  d.ind_pt_select().ajouter(1);
  d.ind_pt_select().ajouter(20);
  p.Supprimer_Pt_Select();
  // 20 became the end (1) and went too.
  const std::vector<t_vect2> j = joints(d);
  ASSERT_EQ(j.size(), 2u);
  attendrePoint(j[1], 1, 1);
}

// Restarting turns a closed chain round to the selected joint without changing its shape or its
// element count. An open chain cannot be turned that way and must keep its start, even with a
// joint selected.
TEST(t_ImageBase_canvas, RestartingAClosedChainAtItsSelectedJoint) {
  t_ImageBase_canvas p;
  avecMembres(p, carreUnite());
  p.f_traces_internes->ajouter_element(polyligne({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}));
  p.f_traces_internes->ajouter_element(polyligne({{0, 0}, {1, 1}, {2, 0}, {3, 1}}));
  for (int32_t k = 0; k < 2; ++k) p.f_traces_internes->get_element(k)->ind_pt_select().ajouter(20);
  p.f_contour->ind_pt_select().ajouter(10);
  p.UtiliserPtSelectedCommePtDeDepartDeCourbe();
  // Joint 20 of the closed tracing is (2, 2), its third point; the four elements remain, only
  // their numbering begins elsewhere.
  attendrePoint(p.f_traces_internes->get_element(0)->get_point_controle(0), 2, 2, "closed");
  EXPECT_EQ(p.f_traces_internes->get_element(0)->Count(), 4);
  attendrePoint(p.f_traces_internes->get_element(1)->get_point_controle(0), 0, 0, "open");
  attendrePoint(p.f_contour->get_point_controle(0), 1, 0, "outline");
  EXPECT_EQ(p.f_traces_internes->get_element(0)->ind_pt_select().Count(), 0);
}

// The cutting's four elements are split at joint 20, the point (2, 0), into two chains of two
// elements. The outline also has a selected joint, but it must stay in one piece and only lose its
// selection.
TEST(t_ImageBase_canvas, CuttingAChainAtItsSelectedJoint) {
  t_ImageBase_canvas p;
  avecMembres(p, carreUnite());
  p.f_contour->ind_pt_select().ajouter(20);
  p.f_decoupes_internes->ajouter_element(polyligne({{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}}));
  p.f_decoupes_internes->get_element(0)->ind_pt_select().ajouter(20);
  p.UtiliserPtSelectedPourCouperCourbe();
  ASSERT_EQ(p.f_decoupes_internes->Count(), 2);
  // The first half keeps index 0 and the second is found at index 1. Both carry the cut point: it
  // is the end (id 1) of the first and the start (id 0) of the second.
  const t_bezier& a = *p.f_decoupes_internes->get_element(0);
  const t_bezier& b = *p.f_decoupes_internes->get_element(1);
  EXPECT_EQ(a.Count(), 2);
  EXPECT_EQ(b.Count(), 2);
  attendrePoint(a.get_point_controle(1), 2, 0);
  attendrePoint(b.get_point_controle(0), 2, 0);
  attendrePoint(b.get_point_controle(1), 4, 0);
  EXPECT_EQ(p.f_contour->Count(), 4);
  EXPECT_EQ(p.f_contour->ind_pt_select().Count(), 0);
}

// A panel copied from a plain one has null outline, cutting and tracing pointers. The operations
// must accept that, create none of the three and leave the two typed points where they are.
TEST(t_ImageBase_canvas, OperationsOnAPanelWithoutMembersChangeNothing) {
  t_ImageBase plat;
  plat.Ajoute(1, 1, 0, 0);
  plat.Ajoute(1, 1, 1, 0);
  auto p = t_ImageBase_canvas::copie(plat, false);
  EXPECT_EQ(p->type_select(), -1);
  p->vider_pt_select();
  p->Supprimer_Pt_Select();
  p->UtiliserPtSelectedCommePtDeDepartDeCourbe();
  p->UtiliserPtSelectedPourCouperCourbe();
  p->Translation(1, 1);
  p->Pivote(1);
  p->SymetrieAxeX2(1);
  p->SymetrieAxeY2(1);
  p->RotationHoriz({0, 0}, {1, 1});
  p->Rotation3pts({0, 0}, {1, 1}, {0, 1});
  p->ChangeEchelle('X', 2);
  p->ChangeEchelleXY(2);
  t_Numeros numeros;
  p->AjoutNumero("12", numeros, {0, 0}, {1, 0}, true, true, false, "");
  p->VectoriserEcritures(0, false, false, -1, false);
  t_liste_vect2 positions;
  p->remplirListePointsASuivre(positions);
  // The count is fixed at 14, six seam points and eight single ids, even when there is no outline
  // to take positions from.
  EXPECT_EQ(positions.Count(), 14);
  p->recupererListePointsASuivre(positions);
  const t_cadre c = p->Get_cadreAvecElemsInternes();
  // With no chain to enclose, minX keeps its starting value of 1e10 rather than becoming 0, which
  // would look like a real coordinate.
  EXPECT_FLOAT_EQ(c.minX, 1e10f);
  EXPECT_FALSE(p->f_contour || p->f_decoupes_internes || p->f_traces_internes);
  // The second typed point is still (1, 0), although a translation by (1, 1), rotations and
  // scalings were requested above.
  EXPECT_EQ(p->get_pointXY(1), (t_vect2{1, 0}));
}

// ---- Numbers and texts ----

TEST(t_ImageBase_canvas, TailleMarquageCountsPunctuationAsThreeTenths) {
  // A character is 2 × size wide and a point or comma 0.3 of that. At size 1, "1.5" gives 2 + 0.6
  // + 2 = 4.6; at size 0.5, "A,B" gives 1 + 0.3 + 1 = 2.3.
  t_Numeros numeros;
  numeros.SetTaille(1);
  t_ImageBase_canvas p;
  EXPECT_FLOAT_EQ(p.TailleMarquage("1.5", numeros, true), 4.6f);
  EXPECT_FLOAT_EQ(p.TailleMarquage("", numeros, false), 0);
  numeros.SetTaille(0.5f);
  EXPECT_FLOAT_EQ(p.TailleMarquage("A,B", numeros, false), 2.3f);
}

// The strokes a number should give, in order.
std::vector<std::pair<t_vect2, t_vect2>> traitsAttendus(const std::string& texte, t_Numeros& n, const t_vect2& p1,
                                                        const t_vect2& d, float g) {
  // m is d turned a quarter turn counter-clockwise, so d must be a unit vector for the strokes to
  // keep their size in both directions.
  const t_vect2 m{-d[1], d[0]};
  std::vector<std::pair<t_vect2, t_vect2>> r;
  float w = 0;
  for (size_t k = 0; k < texte.size(); ++k) {
    // w grows before the mark itself is placed, so the mark moves back by 0.7 of a cell as well as
    // what follows. For "1.7" the three characters start at 0, 0.3 and 1.3 cells.
    if (texte[k] == '.' || texte[k] == ',') w += 0.7f;
    auto traits = n.recupereListePointsSegments(char32_t(texte[k]));
    auto placer = [&](const t_vect2& s) {
      const float a = (float(k) - w) * 2 * n.f_Taille + s[0] + n.f_DecX, b = s[1] + g;
      return t_vect2{p1[0] + a * d[0] + b * m[0], p1[1] + a * d[1] + b * m[1]};
    };
    // The glyph's points come in pairs, two per stroke, hence the step of 2; the test on s + 1
    // keeps a lone last point from being read as a stroke.
    for (int32_t s = 0; s + 1 < traits->Count(); s += 2)
      r.push_back({placer(traits->get_element(s)), placer(traits->get_element(s + 1))});
  }
  return r;
}

// Flattens the chains into their elements' end points (control points 0 and 3), in list order. How
// strokes are grouped into chains is thus lost, which lets the placement be compared whatever the
// grouping.
std::vector<std::pair<t_vect2, t_vect2>> traitsDe(const t_liste_bezier& liste) {
  std::vector<std::pair<t_vect2, t_vect2>> r;
  for (const auto& b : liste.Items())
    for (int32_t k = 0; k < b->Count(); ++k)
      r.push_back({b->get_element(k)->get_point_controle(0), b->get_element(k)->get_point_controle(3)});
  return r;
}

// Checks both tools and both sides of the line: tool 0 writes to the tracings and tool 1 to the
// cuttings, and the list not chosen must stay empty.
TEST(t_ImageBase_canvas, AjoutNumeroPlacesStrokesAlongTheDirection) {
  struct Cas {
    int32_t outil;
    bool sens;
  };
  for (const Cas& cas : {Cas{0, true}, Cas{1, false}}) {
    t_ImageBase_canvas p;
    avecMembres(p, carreUnite());
    t_Numeros n;
    n.SetTaille(0.5f);
    n.SetDecX(0.25f);
    n.SetDecY(0.125f);
    n.SetDensite(1);
    n.SetOutil(cas.outil);
    const t_vect2 p1{1, 1}, d{0, 1};
    p.AjoutNumero("1.7", n, p1, {1, 3}, cas.sens, false, false, "Num");
    // With sens true the number lies at DecY = 0.125 from the line, on the side of m. Otherwise it
    // goes to the other side, lowered by its full height 2 × 0.5 as well, so g = -1.125.
    const float g = cas.sens ? 0.125f : -2 * 0.5f - 0.125f;
    const auto attendu = traitsAttendus("1.7", n, p1, d, g);
    const t_liste_bezier& cible = cas.outil == 0 ? *p.f_traces_internes : *p.f_decoupes_internes;
    const t_liste_bezier& autre = cas.outil == 0 ? *p.f_decoupes_internes : *p.f_traces_internes;
    EXPECT_EQ(autre.Count(), 0);
    const auto lus = traitsDe(cible);
    ASSERT_EQ(lus.size(), attendu.size());
    // Guards against an empty or nearly empty glyph table, with which both lists could agree
    // without proving anything.
    ASSERT_GT(lus.size(), 3u);
    for (size_t k = 0; k < lus.size(); ++k) {
      attendrePoint(lus[k].first, attendu[k].first[0], attendu[k].first[1], std::to_string(k));
      attendrePoint(lus[k].second, attendu[k].second[0], attendu[k].second[1], std::to_string(k));
    }
    EXPECT_EQ(cible.get_element(0)->BezierLayerIdent(), "Num");
  }
}

// At density 1 the strokes of a character are joined, so "18" gives two chains; at 0.5 a chain is
// made for each stroke. The characters of "+^" stay one chain per stroke even at density 1.
TEST(t_ImageBase_canvas, DensityDecidesHowStrokesFormChains) {
  struct Cas {
    const char* texte;
    float densite;
  };
  for (const Cas& cas : {Cas{"18", 0.5f}, Cas{"18", 1}, Cas{"+^", 1}}) {
    t_ImageBase_canvas p;
    avecMembres(p, carreUnite());
    t_Numeros n;
    n.SetDensite(cas.densite);
    n.SetOutil(0);
    p.AjoutNumero(cas.texte, n, {0, 0}, {1, 0}, true, false, false, "");
    size_t traits = 0;
    // Two points per stroke, so half the point count is the number of chains expected when nothing
    // is joined.
    for (char c : std::string(cas.texte)) traits += size_t(n.recupereListePointsSegments(char32_t(c))->Count() / 2);
    const bool parTrait = cas.densite < 0.99f || std::string(cas.texte) == "+^";
    EXPECT_EQ(size_t(p.f_traces_internes->Count()), parTrait ? traits : 2u) << cas.texte << " " << cas.densite;
  }
}

// The seventh argument asks for a text entity instead of strokes: the string is stored once in the
// text list, with its place and angle, and both lists of chains stay empty.
TEST(t_ImageBase_canvas, AjoutNumeroAsATextEntity) {
  t_ImageBase_canvas p;
  avecMembres(p, carreUnite());
  t_Numeros n;
  n.SetTaille(0.5f);
  n.SetDecX(0.25f);
  n.SetDecY(0.125f);
  p.AjoutNumero("A12", n, {1, 1}, {1, 3}, true, false, true, "Textes");
  ASSERT_EQ(p.f_liste_ecriture.Count(), 1);
  const t_ecriture e = p.f_liste_ecriture.get_ecriture(0);
  EXPECT_EQ(e.E_texte, "A12");
  // p1 + g·m + DX·d with d = (0, 1), m = (−1, 0), g = DY.
  attendrePoint(e.E_position, 1 - 0.125f, 1 + 0.25f);
  EXPECT_NEAR(e.E_angleRad, std::numbers::pi_v<float> / 2, kTol);
  // The stored height is twice the size, 2 × 0.5 = 1.
  EXPECT_FLOAT_EQ(e.E_hauteur, 1);
  EXPECT_FLOAT_EQ(e.E_facteur_largeur, 1);
  EXPECT_FALSE(e.E_centreSurPosition);
  EXPECT_EQ(e.E_layer, "Textes");
  EXPECT_EQ(p.f_traces_internes->Count(), 0);
  EXPECT_EQ(p.f_decoupes_internes->Count(), 0);
}

TEST(t_ImageBase_canvas, AutomaticPlacementWithoutAnInsidePositionStopsAtTwentySideSteps) {
  t_ImageBase_canvas p;
  // The outline lies about 140 units from the requested position, so no step can bring the number
  // inside and the search must end at its limit instead of running on.
  avecMembres(p, polyligne({{100, 100}, {101, 100}, {101, 101}, {100, 100}}));
  t_Numeros n;
  n.SetTaille(1);
  n.SetDecX(0.5f);
  n.SetDecY(0.25f);
  p.AjoutNumero("7", n, {0, 0}, {1, 0}, false, true, true, "");
  // d = (1, 0), m = (0, 1), g = −2T − DY, h = −T/5, i = 0, j = 20.
  attendrePoint(p.f_liste_ecriture.get_ecriture(0).E_position, 0.5f, 20 * -0.2f + (-2 - 0.25f));
}

TEST(t_ImageBase_canvas, AutomaticPlacementStepsAlongUntilTheBoxLeavesTheOutline) {
  t_ImageBase_canvas p;
  avecMembres(p, polyligne({{0, -5}, {3, -5}, {3, 5}, {0, 5}, {0, -5}}));
  t_Numeros n;
  n.SetTaille(0.5f);
  n.SetDecX(0.1f);
  n.SetDecY(0);
  // A box of one character starting on the left edge crosses it: one step along frees it.
  p.AjoutNumero("7", n, {-0.2f, 0}, {1, 0}, true, true, true, "");
  const t_vect2 pos = p.f_liste_ecriture.get_ecriture(0).E_position;
  EXPECT_NEAR(pos[1], 0, kTol);
  EXPECT_GT(pos[0], 0);
  EXPECT_LT(pos[0], 0.5f);
}

TEST(t_ImageBase_canvas, VectoriserEcrituresRunsTheStrokesFromTheTextPosition) {
  t_ImageBase_canvas p;
  avecMembres(p, carreUnite());
  // Height 2 gives size 1, so a character takes 2 units along the line, which here runs upward
  // from (1, 2): A begins at y = 2 and B at y = 4.
  p.f_liste_ecriture.AjouterEcriture("AB", {1, 2}, std::numbers::pi_v<float> / 2, 2, 1, false, "L");
  p.VectoriserEcritures(0, false, false, -1, false);
  ASSERT_GT(p.f_traces_internes->Count(), 0);
  EXPECT_EQ(p.f_decoupes_internes->Count(), 0);
  // The text itself is kept, because the second argument, which asks for its deletion, is false.
  EXPECT_EQ(p.f_liste_ecriture.Count(), 1);
  float minY = 1e9f, maxY = -1e9f;
  for (const auto& [a, b] : traitsDe(*p.f_traces_internes))
    for (const t_vect2& q : {a, b}) {
      // Size 1: the glyphs are 2 high, drawn leftwards of the upward base line.
      EXPECT_GE(q[0], -1 - kTol);
      EXPECT_LE(q[0], 1 + kTol);
      minY = std::min(minY, q[1]);
      maxY = std::max(maxY, q[1]);
    }
  EXPECT_GE(minY, 2 - kTol);
  EXPECT_LT(minY, 2.2f);
  // Passing 4 shows that B was drawn after A and not on top of it.
  EXPECT_GT(maxY, 4);
  EXPECT_LE(maxY, 5 + kTol);
  EXPECT_EQ(p.f_traces_internes->get_element(0)->BezierLayerIdent(), "L");
}

// A centred text must give the same strokes as an uncentred one placed at the first point of its
// frame, so the frame and the drawing have to agree on size, angle and width.
TEST(t_ImageBase_canvas, ACentredTextStartsAtTheFirstPointOfItsFrame) {
  t_ImageBase_canvas centre, aPlat;
  avecMembres(centre, carreUnite());
  avecMembres(aPlat, carreUnite());
  centre.f_liste_ecriture.AjouterEcriture("K2", {1, 2}, 0.3f, 0.5f, 1, true, "");
  const t_vect2 depart = centre.f_liste_ecriture.CadreEcriture(centre.f_liste_ecriture.get_ecriture(0))->premier();
  aPlat.f_liste_ecriture.AjouterEcriture("K2", depart, 0.3f, 0.5f, 1, false, "");
  // The first argument is the tool, as in AjoutNumero: 1 sends the strokes to the cuttings, which
  // are therefore the lists compared below.
  centre.VectoriserEcritures(1, false, false, 0, false);
  aPlat.VectoriserEcritures(1, false, false, 0, false);
  const auto a = traitsDe(*centre.f_decoupes_internes), b = traitsDe(*aPlat.f_decoupes_internes);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GT(a.size(), 0u);
  for (size_t k = 0; k < a.size(); ++k) attendrePoint(a[k].first, b[k].first[0], b[k].first[1], std::to_string(k));
}

// An id of -1 takes all the texts, an index takes that one alone. With three texts, 3 is the first
// index out of range: it and 50 must neither draw nor delete.
TEST(t_ImageBase_canvas, VectoriserEcrituresDeletesOnlyWhatItVectorised) {
  struct Cas {
    int32_t id;
    std::vector<std::string> restent;
    bool traits;
  };
  for (const Cas& cas : {Cas{-1, {}, true}, Cas{0, {"B", "C"}, true}, Cas{2, {"A", "B"}, true},
                         Cas{3, {"A", "B", "C"}, false}, Cas{50, {"A", "B", "C"}, false}}) {
    t_ImageBase_canvas p;
    avecMembres(p, carreUnite());
    for (const char* t : {"A", "B", "C"}) p.f_liste_ecriture.AjouterEcriture(t, {0, 0}, 0, 1, 1, false, "");
    p.VectoriserEcritures(0, true, false, cas.id, false);
    std::vector<std::string> restent;
    for (int32_t k = 0; k < p.f_liste_ecriture.Count(); ++k) restent.push_back(p.f_liste_ecriture.get_ecriture(k).E_texte);
    EXPECT_EQ(restent, cas.restent) << cas.id;
    EXPECT_EQ(p.f_traces_internes->Count() > 0, cas.traits) << cas.id;
  }
}

// ---- Tracked ids ----

TEST(t_ImageBase_canvas, TrackedIdsGoToPositionsAndBack) {
  t_ImageBase_canvas p;
  avecMembres(p, polyligne({{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}}));
  // The ids include the start (0), a repeated joint (20) and the unset value -1, which is stored
  // as the position (1e10, 1e10) and must come back as -1.
  p.f_points_coutures = {10, 20, 30, 0, -1, 20};
  p.f_idDroitFil1 = 0;
  p.f_idDroitFil2 = 10;
  p.f_idDroitFil3 = -1;
  p.f_idDroitFil4 = 30;
  p.f_indicePosMarquage = 20;
  p.f_indiceDirMarquage = -1;
  p.f_indicePosMarquage2 = 10;
  p.f_indiceDirMarquage2 = 0;
  t_liste_vect2 positions;
  p.remplirListePointsASuivre(positions);
  ASSERT_EQ(positions.Count(), 14);
  const float attendu[14][2] = {{4, 0}, {4, 2}, {0, 2}, {0, 0}, {1e10f, 1e10f}, {4, 2}, {0, 0},
                                {4, 0}, {1e10f, 1e10f}, {0, 2}, {4, 2}, {1e10f, 1e10f}, {4, 0}, {0, 0}};
  for (int32_t k = 0; k < 14; ++k) EXPECT_EQ(positions.get_element(k), (t_vect2{attendu[k][0], attendu[k][1]})) << k;

  // Unchanged geometry: the same ids.
  t_ImageBase_canvas copie;
  avecMembres(copie, polyligne({{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}}));
  copie.recupererListePointsASuivre(positions);
  EXPECT_EQ(copie.f_points_coutures, p.f_points_coutures);
  EXPECT_EQ((std::array<int32_t, 8>{copie.f_idDroitFil1, copie.f_idDroitFil2, copie.f_idDroitFil3, copie.f_idDroitFil4,
                                    copie.f_indicePosMarquage, copie.f_indiceDirMarquage, copie.f_indicePosMarquage2,
                                    copie.f_indiceDirMarquage2}),
            (std::array<int32_t, 8>{0, 10, -1, 30, 20, -1, 10, 0}));

  // A rebuilt outline: the ids follow the positions.
  avecMembres(copie, polyligne({{0, 0}, {2, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}}));
  copie.recupererListePointsASuivre(positions);
  EXPECT_EQ(copie.f_points_coutures, (t_indice_points_coutures{20, 30, 40, 0, -1, 30}));
  EXPECT_EQ(copie.f_idDroitFil4, 40);
}

// ---- Writer ----

TEST(t_ImageBase_canvas, EcrireISOOnlySaysItShouldNotBeReached) {
  testsupport::ScriptedDialogs dialogues;
  t_ImageBase_canvas p;
  avecMembres(p, carreUnite());
  const std::string fichier = ::testing::TempDir() + "canvas_iso_jamais.iso";
  p.EcrireISO(fichier);
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"prevenir rw, on ne doit pas passer par ici!!!!"}));
  EXPECT_FALSE(std::ifstream(fichier).good());
}

// ---- Stream record ----

std::vector<uint8_t> ecrire(const t_ImageBase_canvas& p, t_ReelTypeEnum r) {
  TMemoryStream s;
  p.ecrireLaizeTostream(s, "01015000", r);
  return s.Bytes();
}

void lire(t_ImageBase_canvas& p, const std::vector<uint8_t>& octets, t_ReelTypeEnum r) {
  TMemoryStream s;
  s.Write(octets.data(), int64_t(octets.size()));
  // Writing leaves the position at the end of the stream, so it has to be rewound before the
  // record can be read.
  s.SetPosition(0);
  p.LireLaizeFromStream(s, "01015000", r);
  // A reader that stops early or runs on would misplace whatever follows the record in a larger
  // stream, so it must consume exactly what was written.
  EXPECT_EQ(s.Position(), s.Size());
}

// The size is the same at the three real widths, so for a panel without members it must not depend
// on r.
TEST(t_ImageBase_canvas, AStreamWithoutMembersIsOfFixedSize) {
  for (t_ReelTypeEnum r : {rtSingle, rtDouble, rtExtended}) {
    t_ImageBase_canvas p;
    EXPECT_EQ(ecrire(p, r).size(), 2555u) << int(r);
  }
}

// Fills the fields with distinct values and opposite flags, so that two fields swapped on reading
// show up. The values 1/3, 1e-7 and 1e7 would reveal digits lost on the way.
void remplirCanvas(t_ImageBase_canvas& p) {
  panneauComplet(p);
  p.f_contour->ind_pt_select().ajouter(20);
  p.f_identificateur = "C7";
  p.f_type_select = 3;
  p.f_num_interne_select = 1;
  p.f_couleurs = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  p.f_posdirMarquageOk = true;
  p.f_posMarquage = {0.1f, 0.2f};
  p.f_dirMarquage = {0.3f, -0.4f};
  p.f_posFinMarquage = {1.0f / 3, 5};
  p.f_posdirMarquage2Ok = false;
  p.f_posMarquage2 = {6, 7};
  p.f_dirMarquage2 = {-8, 9};
  p.f_posFinMarquage2 = {1e-7f, 1e7f};
}

TEST(t_ImageBase_canvas, AFullStreamRoundTripsAtEachRealWidth) {
  for (t_ReelTypeEnum r : {rtSingle, rtDouble, rtExtended}) {
    t_ImageBase_canvas p;
    remplirCanvas(p);
    const std::vector<uint8_t> octets = ecrire(p, r);
    // Starts with the stamp, and writes the same again after a read.
    EXPECT_EQ(std::string(octets.begin(), octets.begin() + 9), std::string("01015000\0", 9));
    t_ImageBase_canvas lu;
    // The last two colours are not restored from the record: the values 88 and 99 set here must
    // survive the read, while the first seven are replaced by 1 to 7.
    lu.f_couleurs.PointSecondaireNonSelect = 88;
    lu.f_couleurs.FondVueGlobale = 99;
    lire(lu, octets, r);
    // Comparing the second writing byte for byte also covers written fields that have no check of
    // their own below.
    EXPECT_EQ(ecrire(lu, r), octets) << int(r);
    EXPECT_EQ(lu.f_identificateur, "C7");
    EXPECT_EQ(lu.f_type_select, 3);
    EXPECT_EQ(lu.f_num_interne_select, 1);
    EXPECT_EQ(lu.f_couleurs, (TCouleurs{1, 2, 3, 4, 5, 6, 7, 88, 99}));
    ASSERT_TRUE(lu.f_contour && lu.f_decoupes_internes && lu.f_traces_internes);
    EXPECT_EQ(joints(*lu.f_contour), joints(*p.f_contour));
    EXPECT_EQ(lu.f_contour->ind_pt_select().Items(), std::vector<int32_t>{20});
    EXPECT_EQ(lu.f_decoupes_internes->Count(), 2);
    EXPECT_EQ(joints(*lu.f_traces_internes->get_element(1)), joints(*p.f_traces_internes->get_element(1)));
    EXPECT_TRUE(lu.f_posdirMarquageOk);
    EXPECT_FALSE(lu.f_posdirMarquage2Ok);
    for (auto [a, b] : {std::pair{lu.f_posMarquage, p.f_posMarquage}, std::pair{lu.f_dirMarquage, p.f_dirMarquage},
                        std::pair{lu.f_posFinMarquage, p.f_posFinMarquage}, std::pair{lu.f_posMarquage2, p.f_posMarquage2},
                        std::pair{lu.f_dirMarquage2, p.f_dirMarquage2},
                        std::pair{lu.f_posFinMarquage2, p.f_posFinMarquage2}})
      EXPECT_EQ(a, b) << int(r);
  }
}

// Presence is read for each member separately. The first read must free the three that lu already
// had; the second must create the tracings alone, starting from null pointers.
TEST(t_ImageBase_canvas, ReadingFreesAbsentMembersAndCreatesPresentOnes) {
  t_ImageBase_canvas sansMembres;
  const std::vector<uint8_t> vide = ecrire(sansMembres, rtDouble);
  t_ImageBase_canvas lu;
  panneauComplet(lu);
  lire(lu, vide, rtDouble);
  EXPECT_FALSE(lu.f_contour || lu.f_decoupes_internes || lu.f_traces_internes);

  t_ImageBase_canvas avec;
  avec.f_traces_internes = std::make_unique<t_liste_bezier>();
  avec.f_traces_internes->ajouter_element(polyligne({{0, 0}, {1, 0}}));
  lire(lu, ecrire(avec, rtDouble), rtDouble);
  EXPECT_FALSE(lu.f_contour);
  ASSERT_TRUE(lu.f_traces_internes);
  EXPECT_EQ(lu.f_traces_internes->Count(), 1);
}

TEST(t_ImageBase_canvas, ARecordCutShortRaisesWithValidMembers) {
  t_ImageBase_canvas p;
  remplirCanvas(p);
  const std::vector<uint8_t> octets = ecrire(p, rtSingle);
  // Cuts the record after 0, 7, 14 bytes and so on, always short of its full length, so a read
  // must raise each time. A step of 7 makes the cuts fall at changing offsets inside 4-byte
  // fields.
  for (size_t n = 0; n < octets.size(); n += 7) {
    TMemoryStream s;
    s.Write(octets.data(), int64_t(n));
    s.SetPosition(0);
    t_ImageBase_canvas lu;
    // The panel starts with members, so a read that fails halfway finds old chains to replace,
    // which is where a dangling or half-built one could remain.
    panneauComplet(lu);
    EXPECT_THROW(lu.LireLaizeFromStream(s, "01015000", rtSingle), EReadError) << n;
    // Whatever was left must still be usable.
    lu.Get_Ldev();
    float a, b, c, d;
    lu.InitCadre(a, b, c, d);
    lu.Translation(1, 1);
    lu.type_select();
    // Writing goes through the members once more, after the frame, the translation and the
    // selection have used them; a fresh stream keeps it apart from the shortened one.
    TMemoryStream t;
    lu.ecrireLaizeTostream(t, "01015000", rtSingle);
  }
}

}  // namespace image_base_canvas_edition_test
