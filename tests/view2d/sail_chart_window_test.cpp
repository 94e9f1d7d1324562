/*
 * Drives an offscreen sail chart window through its mouse and button handlers, then checks the
 * zones' control points, the drawn elements and the selection list. The label tests need no window
 * and call the static placement method on bare polygons; the others get a new window from the
 * fixture for each test. A gesture goes from chart coordinates through Pixel to whole-pixel
 * handlers, press first, then move, then release, so points placed by the mouse are compared with
 * a tolerance and untouched points exactly. Drawing gives two elements per zone and the readout
 * last. Selecting a zone changes that order, so an element index holds for one selection state.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "sail_chart_window_fixture.h"

namespace sail_chart_window_test {

using sail_chart_window_fixture::Carre;
using sail_chart_window_fixture::FenetreChart;
using sail_chart_window_fixture::Zone;

// Stores the points as given and adds no closing point: for a closed zone the caller must repeat
// the first point at the end.
std::unique_ptr<t_polygone_2d> Polygone(const std::vector<t_vect2>& p_points) {
  auto p = std::make_unique<t_polygone_2d>();
  for (const t_vect2& q : p_points) p->ajouter(q);
  return p;
}

// Strict on all four sides, so a point lying exactly on the border counts as outside.
bool DansCarre(const t_vect2& p, float x0, float y0, float x1, float y1) {
  return p[0] > x0 && p[0] < x1 && p[1] > y0 && p[1] < y1;
}

// ---- Labels

TEST(SailChartLabels, OverlappingZonesAreLabelledInTheirOwnUncoveredParts) {
  // The two squares share 30..50 x 15..25; an anchor strictly inside that part would fail one of
  // the two EXPECT_FALSE checks.
  auto a = Polygone({{10, 5}, {50, 5}, {50, 25}, {10, 25}, {10, 5}});
  auto b = Polygone({{30, 15}, {70, 15}, {70, 35}, {30, 35}, {30, 15}});
  // The list holds each zone itself as well as its neighbour, and both calls receive the same
  // list, so the method must cope with finding the labelled zone among its obstacles.
  const std::vector<t_polygone_2d*> obstacles = {a.get(), b.get()};
  const t_vect2 ancreA = TFormSailChart::CalculerPositionTexteZone(0, *a, obstacles);
  const t_vect2 ancreB = TFormSailChart::CalculerPositionTexteZone(0, *b, obstacles);
  EXPECT_TRUE(DansCarre(ancreA, 10, 5, 50, 25));
  EXPECT_FALSE(DansCarre(ancreA, 30, 15, 70, 35));
  EXPECT_TRUE(DansCarre(ancreB, 30, 15, 70, 35));
  EXPECT_FALSE(DansCarre(ancreB, 10, 5, 50, 25));
}

TEST(SailChartLabels, ZoneWhollyInsideAnotherIsLabelledAtItsCentroid) {
  auto a = Polygone({{10, 5}, {50, 5}, {50, 25}, {10, 25}, {10, 5}});
  // This square lies entirely within A and has no uncovered part to hold the label.
  auto interieur = Polygone({{20, 10}, {30, 10}, {30, 20}, {20, 20}, {20, 10}});
  const t_vect2 ancre = TFormSailChart::CalculerPositionTexteZone(0, *interieur, {a.get(), interieur.get()});
  // This is the centre of the area, not the mean of the five stored points: the repeated corner
  // would pull the mean to (24, 14).
  EXPECT_NEAR(ancre[0], 25.0f, 1e-3f);
  EXPECT_NEAR(ancre[1], 15.0f, 1e-3f);
  // A zone that is not among the obstacles (hidden) keeps its own centroid too.
  const t_vect2 seule = TFormSailChart::CalculerPositionTexteZone(0, *a, {interieur.get()});
  // A's centre is ((10 + 50) / 2, (5 + 25) / 2) = (30, 15), unchanged by the smaller square in the
  // list.
  EXPECT_NEAR(seule[0], 30.0f, 1e-3f);
  EXPECT_NEAR(seule[1], 15.0f, 1e-3f);
}

TEST(SailChartLabels, CurveLabelSitsAtTheOutlinePointNearestTheMean) {
  auto courbe = Polygone({{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}});
  // Mean (20, 4): nearest point (20, 0).
  const t_vect2 ancre = TFormSailChart::CalculerPositionTexteZone(1, *courbe, {});
  // The anchor is a stored point, not the closest place on a segment: the line from (10, 10) to
  // (20, 0) passes (18, 2), about 2.8 from the mean, yet (20, 0) at distance 4 is expected.
  EXPECT_EQ(ancre, (t_vect2{20, 0}));
}

// ---- Drawing

TEST_F(FenetreChart, ColoursOpacitiesAndPasses) {
  t_SailChart& chart = fenetre->SailChart();
  chart.ajouter(Carre(10, 5, 50, 25, "white"));
  chart.get_element(0)->f_couleurZone = {255, 255, 255};
  chart.ajouter(Carre(60, 5, 90, 25, "almost"));
  // One component just below 255 is enough to keep the zone's own colour; the replacement by grey
  // checked below concerns pure white.
  chart.get_element(1)->f_couleurZone = {250, 255, 255};
  chart.ajouter(Zone(1, {{20, 40}, {40, 45}, {60, 40}}, "C", 0));
  fenetre->Dessiner();
  // The reference is kept across the later redraw, so the same name reads the rebuilt list after
  // the selection.
  t_liste_GraphicElement& e = Editeur().ListeElements();
  // Two elements per zone and the readout last.
  ASSERT_EQ(e.Count(), 7);
  EXPECT_EQ(e.element(0)->CouleurCourbe, 0xDCDCDC);
  EXPECT_EQ(e.element(0)->CouleurRemplissage, 0xDCDCDC);
  // The colour is packed with red in the low byte: 250, 255, 255 gives 0xFFFFFA.
  EXPECT_EQ(e.element(2)->CouleurRemplissage, TColor(250 | (255 << 8) | (255 << 16)));
  EXPECT_EQ(e.element(0)->TransparenceRemplissage, 100);
  EXPECT_FALSE(e.element(4)->Remplir);
  // Tag2 carries the index of the zone in the chart, which is how a drawn element is traced back
  // once the drawing order differs from the chart order.
  EXPECT_EQ(e.element(4)->Tag2, 2);
  EXPECT_EQ(e.element(6)->Titre, "");
  EXPECT_FALSE(e.element(6)->UtilisePourCadrage);

  fenetre->SelectZoneItemClick(1);
  // The selected zone is drawn last among the closed zones, black, opaque.
  ASSERT_EQ(e.Count(), 7);
  // The order is now zone 0, curve 2, zone 1, so the selected zone moves from elements 2 and 3 to
  // 4 and 5. The unselected zone's fill drops from 100 to 80.
  EXPECT_EQ(e.element(0)->Tag2, 0);
  EXPECT_EQ(e.element(0)->TransparenceRemplissage, 80);
  EXPECT_EQ(e.element(2)->Tag2, 2);
  EXPECT_EQ(e.element(4)->Tag2, 1);
  EXPECT_EQ(e.element(4)->CouleurCourbe, clBlack);
  EXPECT_EQ(e.element(4)->TransparenceRemplissage, 200);
  // The second element of the pair carries the control points, so the point size and colour are
  // read at 5 and not at 4.
  EXPECT_EQ(e.element(5)->TaillePoint, 3.0f);
  EXPECT_EQ(e.element(5)->CouleurPoints, clBlack);
  EXPECT_EQ(fenetre->SailChart().f_selectedZone, 1);
}

TEST_F(FenetreChart, MoveTextHintsShowTheOffset) {
  ChartTroisZones();
  struct Cas {
    float y;
    const char* haut;
    const char* bas;
  };
  // The hint shows the vertical offset with an explicit sign, and a zero offset drops the brackets
  // altogether. Both buttons show the same value, since it is the current offset and not the
  // effect of the click.
  for (const Cas& c : {Cas{3, "Move text up [+3]", "Move text down [+3]"},
                       Cas{-2, "Move text up [-2]", "Move text down [-2]"}, Cas{0, "Move text up", "Move text down"}}) {
    fenetre->SailChart().get_element(0)->f_OffsetText = {0, c.y};
    // The offset is written straight into the zone, so the hints are refreshed by going through
    // the selection handler.
    fenetre->SelectZoneItemClick(0);
    EXPECT_EQ(fenetre->JvSpeedButtonMoveTextUp->toolTip().toStdString(), c.haut);
    EXPECT_EQ(fenetre->JvSpeedButtonMoveTextDown->toolTip().toStdString(), c.bas);
  }
  // The last case left the offset at 0, so one step of -1 gives -1.
  fenetre->JvSpeedButtonMoveTextClick(0, -1);
  EXPECT_EQ(fenetre->JvSpeedButtonMoveTextUp->toolTip().toStdString(), "Move text up [-1]");
  // Zone 0 is selected and so drawn after zone 1 and the curve, which puts its first element at
  // index 4.
  EXPECT_EQ(Editeur().ListeElements().element(4)->DecTitreVerti, -1);
  // With no zone selected there is no offset to report, and the hint returns to its bare text.
  fenetre->DeselectionnerZones(true);
  EXPECT_EQ(fenetre->JvSpeedButtonMoveTextUp->toolTip().toStdString(), "Move text up");
}

TEST_F(FenetreChart, ShownZonesAndGroupFilterPruning) {
  ChartTroisZones();
  t_SailChart& chart = fenetre->SailChart();
  // The groups and the filter differ in case on purpose: "jib" must match "JIB", while "Main"
  // matches no entry.
  chart.get_element(0)->f_groupZone = "Main";
  chart.get_element(1)->f_groupZone = "jib";
  fenetre->f_listeZoneGroupFilter = {"JIB", "KITE"};
  // The redraw is what prunes the filter, so it must come before the filter is checked.
  fenetre->Dessiner();
  EXPECT_FALSE(fenetre->ZoneAffichee(0));
  EXPECT_TRUE(fenetre->ZoneAffichee(1));
  // "KITE" is no zone's group any more.
  EXPECT_EQ(fenetre->f_listeZoneGroupFilter, (std::vector<std::string>{"JIB"}));
  // Passing the group filter is not enough: a zone must also be visible. The answer changes at
  // once, without a redraw.
  chart.get_element(1)->f_visible = false;
  EXPECT_FALSE(fenetre->ZoneAffichee(1));
}

TEST_F(FenetreChart, ReadoutFollowsTheMouse) {
  ChartTroisZones();
  // The first coordinate is the angle and the second the speed, though the speed is printed first.
  // Both are rounded to two decimals: 12.3456 reads 12.35.
  EXPECT_EQ(fenetre->TexteLecture({45, 12.3456f}), "TWS: 12.35 kn\r\nTWA: 45.00°");
  // The point lies in A and outside B, which starts at x = 30 and y = 15, so the zone under the
  // mouse is unambiguous.
  auto [x, y] = Pixel({20, 10});
  fenetre->GraphicEditor32ChartMouseMove(0, x, y);
  t_liste_GraphicElement& e = Editeur().ListeElements();
  const t_GraphicElement& lecture = *e.element(e.Count() - 1);
  EXPECT_EQ(lecture.Titre.rfind("TWS: ", 0), 0u);
  // Pixel rounds to whole pixels, so the readout's position can differ slightly from (20, 10).
  EXPECT_NEAR(lecture.PosTitre[0], 20.0f, 0.2f);
  EXPECT_NEAR(lecture.PosTitre[1], 10.0f, 0.2f);
  // Over zone A.
  EXPECT_EQ(fenetre->f_idZoneOver, 0);
}

// ---- Mouse editing

TEST_F(FenetreChart, CtrlClickOnTheFirstPointRotatesAndDeletes) {
  ChartTroisZones();
  EXPECT_FALSE(Editeur().FixedRanges());
  // A closed zone stores its first corner twice, making five entries for four corners. Deleting
  // (10, 5) must remove both copies and close the outline again on the next corner: (50, 5), (50,
  // 25), (10, 25), (50, 5).
  Clic({10, 5}, TFormSailChart::kCtrl);
  // Editing froze the framing; a change of coordinate mode frees it.
  EXPECT_TRUE(Editeur().FixedRanges());
  const t_ZoneSailChart& a = *fenetre->SailChart().get_element(0);
  ASSERT_EQ(a.PtsControleContour().Count(), 4);
  EXPECT_EQ(a.PtsControleContour().get_element(0), (t_vect2{50, 5}));
  EXPECT_EQ(a.PtsControleContour().get_element(3), (t_vect2{50, 5}));
  // The type list runs parallel to the points and must keep the same length after each deletion.
  EXPECT_EQ(a.TypePtsControleContour().Count(), 4);
  // Three distinct points left: Ctrl-click still deletes, down to two and the copy.
  Clic({50, 5}, TFormSailChart::kCtrl);
  ASSERT_EQ(a.PtsControleContour().Count(), 3);
  EXPECT_EQ(a.PtsControleContour().get_element(0), (t_vect2{50, 25}));
  EXPECT_EQ(a.PtsControleContour().get_element(1), (t_vect2{10, 25}));
  EXPECT_EQ(a.PtsControleContour().get_element(2), (t_vect2{50, 25}));
  EXPECT_EQ(a.TypePtsControleContour().Count(), 3);
  // Two distinct points and the closing copy are the minimum, so this click removes nothing,
  // though the zone stays selected.
  Clic({50, 25}, TFormSailChart::kCtrl);
  EXPECT_EQ(a.PtsControleContour().Count(), 3);
  EXPECT_EQ(Selection(), (std::vector<int32_t>{0}));
  fenetre->TabControlGraphModeChange();
  EXPECT_FALSE(Editeur().FixedRanges());
}

TEST_F(FenetreChart, AltToggleOnTheClosingEntryTogglesTheFirst) {
  ChartTroisZones();
  t_ZoneSailChart& a = *fenetre->SailChart().get_element(0);
  // The last argument is the index of the control point. Entry 4 is the closing copy of entry 0,
  // so both must change from corner (1) to smooth (0) together.
  fenetre->ModifierPointControle({0, 0}, 0, TFormSailChart::kAlt, 4);
  EXPECT_EQ(a.TypePtsControleContour().get_valeur(4), 0);
  EXPECT_EQ(a.TypePtsControleContour().get_valeur(0), 0);
  // An inner entry changes alone: entry 0 keeps the 0 it received from the previous toggle.
  fenetre->ModifierPointControle({0, 0}, 0, TFormSailChart::kAlt, 2);
  EXPECT_EQ(a.TypePtsControleContour().get_valeur(2), 0);
  EXPECT_EQ(a.TypePtsControleContour().get_valeur(0), 0);
  // A plain press on the closing entry moves both ends.
  fenetre->ModifierPointControle({12, 6}, 0, 0, 4);
  EXPECT_EQ(a.PtsControleContour().get_element(0), (t_vect2{12, 6}));
  EXPECT_EQ(a.PtsControleContour().get_element(4), (t_vect2{12, 6}));
}

TEST_F(FenetreChart, ShiftClickNearASegmentInsertsASmoothPoint) {
  ChartTroisZones();
  // (20, 5) lies on the edge between entries 0 and 1, so the new point takes index 1 and (50, 5)
  // moves to index 2.
  Clic({20, 5}, TFormSailChart::kShift);
  const t_ZoneSailChart& a = *fenetre->SailChart().get_element(0);
  ASSERT_EQ(a.PtsControleContour().Count(), 6);
  EXPECT_NEAR(a.PtsControleContour().get_element(1)[0], 20.0f, 0.2f);
  EXPECT_NEAR(a.PtsControleContour().get_element(1)[1], 5.0f, 0.2f);
  // The new point is smooth even though both its neighbours are corners.
  EXPECT_EQ(a.TypePtsControleContour().get_valeur(1), 0);
  EXPECT_EQ(a.PtsControleContour().get_element(2), (t_vect2{50, 5}));
}

TEST_F(FenetreChart, CtrlClickOnACurveEndDoesNothing) {
  ChartTroisZones();
  // An open curve has no closing copy to rotate, and its two ends are kept. The refused clicks
  // still select the curve.
  Clic({20, 40}, TFormSailChart::kCtrl);
  Clic({60, 40}, TFormSailChart::kCtrl);
  const t_ZoneSailChart& c = *fenetre->SailChart().get_element(2);
  EXPECT_EQ(c.PtsControleContour().Count(), 3);
  EXPECT_EQ(Selection(), (std::vector<int32_t>{2}));
  // The middle point is not an end, so it can be deleted, leaving the two ends.
  Clic({40, 45}, TFormSailChart::kCtrl);
  EXPECT_EQ(c.PtsControleContour().Count(), 2);
}

TEST_F(FenetreChart, DraggingASelectedZoneMovesItsControlPoints) {
  ChartTroisZones();
  // Copied by value: a reference would follow the drag and make the differences below zero.
  const t_liste_vect2 avant = fenetre->SailChart().get_element(0)->PtsControleContour();
  // Well inside A and away from its corners, so the press takes the whole zone rather than one
  // control point.
  auto [x0, y0] = Pixel({15, 8});
  fenetre->GraphicEditor32ChartMouseDown(TFormSailChart::BoutonGauche, TFormSailChart::kGauche, x0, y0);
  // The displacement is measured from the window's own chart positions at press and move, which
  // avoids the rounding of Pixel.
  const t_vect2 depart = fenetre->f_oldPos;
  fenetre->GraphicEditor32ChartMouseMove(TFormSailChart::kGauche, x0 + 40, y0 - 30);
  const t_vect2 arrivee = fenetre->f_oldPos;
  fenetre->GraphicEditor32ChartMouseUp(TFormSailChart::BoutonGauche, 0, x0 + 40, y0 - 30);
  const t_polygone_2d& apres = fenetre->SailChart().get_element(0)->PtsControleContour();
  ASSERT_EQ(apres.Count(), avant.Count());
  // The closing entry is included, so the loop also shows that the outline stays closed.
  for (int32_t i = 0; i < apres.Count(); ++i) {
    EXPECT_NEAR(apres.get_element(i)[0] - avant.get_element(i)[0], arrivee[0] - depart[0], 1e-3f);
    EXPECT_NEAR(apres.get_element(i)[1] - avant.get_element(i)[1], arrivee[1] - depart[1], 1e-3f);
  }
  // Without a real displacement the comparisons above would pass with nothing moved.
  EXPECT_GT(arrivee[0] - depart[0], 1.0f);
  EXPECT_EQ(Selection(), (std::vector<int32_t>{0}));
  // Zone B did not move.
  EXPECT_EQ(fenetre->SailChart().get_element(1)->PtsControleContour().get_element(0), (t_vect2{30, 15}));
}

TEST_F(FenetreChart, ShiftClicksToggleTheSelection) {
  ChartTroisZones();
  Clic({15, 8});
  EXPECT_EQ(Selection(), (std::vector<int32_t>{0}));
  Clic({65, 30}, TFormSailChart::kShift);
  EXPECT_EQ(Selection(), (std::vector<int32_t>{0, 1}));
  Clic({15, 8}, TFormSailChart::kShift);
  EXPECT_EQ(Selection(), (std::vector<int32_t>{1}));
  // A plain click on empty space empties the selection; so does a long drag.
  Clic({85, 45});
  EXPECT_TRUE(Selection().empty());
  // A is selected again so that the second emptying has something to empty.
  Clic({15, 8});
  auto [x, y] = Pixel({85, 45});
  fenetre->GraphicEditor32ChartMouseDown(TFormSailChart::BoutonGauche, TFormSailChart::kGauche, x, y);
  fenetre->GraphicEditor32ChartMouseUp(TFormSailChart::BoutonGauche, 0, x + 40, y);
  EXPECT_TRUE(Selection().empty());
}

// A left press or release as the window system delivers it to the editor.
void Souris(QWidget& p_editeur, QEvent::Type p_type, const QPoint& p_pixel) {
  const QPointF local(p_pixel);
  // Qt reports the buttons still held after the event, so a release of the left button carries
  // none.
  const Qt::MouseButtons tenus = p_type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  QMouseEvent e(p_type, local, p_editeur.mapToGlobal(local), Qt::LeftButton, tenus, Qt::NoModifier);
  // sendEvent delivers synchronously and does not take ownership, so the event can live on the
  // stack and the result be checked right after the call.
  QApplication::sendEvent(&p_editeur, &e);
}

TEST_F(FenetreChart, AReleaseOnThePressRowOrColumnIsAClick) {
  ChartTroisZones();
  QWidget& editeur = Editeur();
  auto [x, y] = Pixel({15, 8});
  // Pressed beside A, released inside A on the same row (then the same column): A.
  const QPoint presses[] = {{x - 200, y}, {x, y + 150}};
  for (const QPoint& presse : presses) {
    // Clearing the selection first keeps the second pass from succeeding on the result of the
    // first.
    Clic({85, 45});
    ASSERT_TRUE(Selection().empty());
    Souris(editeur, QEvent::MouseButtonPress, presse);
    Souris(editeur, QEvent::MouseButtonRelease, QPoint(x, y));
    EXPECT_EQ(Selection(), (std::vector<int32_t>{0})) << presse.x() << "," << presse.y();
  }
  // Three pixels off along both axes is a drag: nothing is picked.
  Clic({85, 45});
  // The offset must exist on both axes to count as a drag; the far longer moves above stay on one
  // row or column and still pick A.
  Souris(editeur, QEvent::MouseButtonPress, QPoint(x - 3, y - 3));
  Souris(editeur, QEvent::MouseButtonRelease, QPoint(x, y));
  EXPECT_TRUE(Selection().empty());
}

TEST_F(FenetreChart, LockedChartMovesNothingAndHidesCurvesFromPicks) {
  ChartTroisZones();
  fenetre->TBXItemLockClick();
  EXPECT_EQ(fenetre->f_imageIndexLock, 2);
  // A's first corner, which an unlocked chart would move with this drag.
  auto [x, y] = Pixel({10, 5});
  fenetre->GraphicEditor32ChartMouseDown(TFormSailChart::BoutonGauche, TFormSailChart::kGauche, x, y);
  fenetre->GraphicEditor32ChartMouseMove(TFormSailChart::kGauche, x + 30, y + 30);
  fenetre->GraphicEditor32ChartMouseUp(TFormSailChart::BoutonGauche, 0, x + 30, y + 30);
  EXPECT_EQ(fenetre->SailChart().get_element(0)->PtsControleContour().get_element(0), (t_vect2{10, 5}));
  auto [cx, cy] = Pixel({40, 45});
  fenetre->GraphicEditor32ChartMouseDown(TFormSailChart::BoutonGauche, TFormSailChart::kGauche, cx, cy);
  // Read between press and release: -1 means the press picked no element, although it falls on the
  // curve's middle control point.
  EXPECT_EQ(fenetre->f_selection.idElement, -1);
  fenetre->GraphicEditor32ChartMouseUp(TFormSailChart::BoutonGauche, 0, cx, cy);
  EXPECT_EQ(fenetre->SailChart().get_element(2)->PtsControleContour().Count(), 3);
  // Closed zones are still selected by clicks inside them.
  Clic({15, 8});
  EXPECT_EQ(Selection(), (std::vector<int32_t>{0}));
  // The same handler unlocks the chart, and the Ctrl-click that follows can delete again: five
  // entries become four.
  fenetre->TBXItemLockClick();
  EXPECT_EQ(fenetre->f_imageIndexLock, 3);
  Clic({10, 5}, TFormSailChart::kCtrl);
  EXPECT_EQ(fenetre->SailChart().get_element(0)->PtsControleContour().Count(), 4);
}

TEST_F(FenetreChart, ReadOnlyModeNeitherSelectsNorEdits) {
  ChartTroisZones();
  // The selection is set in the chart data before the switch; the redraw then brings it into the
  // window's list without a click.
  fenetre->SailChart().f_selectedZone = 1;
  fenetre->SetModeLectureSeule();
  fenetre->Dessiner();
  EXPECT_EQ(Selection(), (std::vector<int32_t>{1}));
  EXPECT_FALSE(fenetre->TBXAlignmentPanelTools->isVisible());
  EXPECT_TRUE(fenetre->ButtonClose->isVisible());
  EXPECT_TRUE(fenetre->PanelLeft->isVisible());
  Clic({10, 5}, TFormSailChart::kCtrl);
  Clic({15, 8});
  EXPECT_EQ(Selection(), (std::vector<int32_t>{1}));
  EXPECT_EQ(fenetre->SailChart().get_element(0)->PtsControleContour().Count(), 5);
  const t_liste_GraphicElement& e = Editeur().ListeElements();
  // The elements go in pairs, the zone then its control points, and the bound i + 1 < Count leaves
  // out the readout at the end: with seven elements, i takes 0, 2 and 4.
  for (int32_t i = 0; i + 1 < e.Count(); i += 2) {
    EXPECT_FALSE(e.element(i + 1)->DessinerPointControle);
    EXPECT_FALSE(e.element(i)->Editer);
  }
  auto [x, y] = Pixel({20, 10});
  fenetre->GraphicEditor32ChartMouseMove(0, x, y);
  EXPECT_EQ(e.element(e.Count() - 1)->Titre.rfind("TWS: ", 0), 0u);
  // The coordinate tabs stay and still work: read-only, the chart is still seen either way.
  QTabBar* onglets = fenetre->TabControlGraphMode;
  ASSERT_TRUE(onglets->isVisible());
  // Tab 1 comes first because the window starts on tab 0; returning to 0 then shows that the
  // change works both ways.
  for (const int onglet : {1, 0}) {
    const QPointF centre = onglets->tabRect(onglet).center();
    for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent clic(t, centre, onglets->mapToGlobal(centre), Qt::LeftButton,
                       t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(onglets, &clic);
    }
    EXPECT_EQ(Editeur().Polaire(), onglet == 1);
  }
}

TEST_F(FenetreChart, WheelZoomsInsideTheEditorOnly) {
  ChartTroisZones();
  const float avant = Editeur().Cadrage().echX;
  // The return value tells whether the wheel was used: a position inside the editor enlarges the
  // scale, while x = -5 lies outside its left side and is refused.
  EXPECT_TRUE(fenetre->FormMouseWheelDown(100, 100));
  EXPECT_GT(Editeur().Cadrage().echX, avant);
  EXPECT_FALSE(fenetre->FormMouseWheelDown(-5, 100));
}

}  // namespace sail_chart_window_test
