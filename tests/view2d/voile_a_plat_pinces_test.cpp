// The broadseams view and its sums, the selection by click, the selected broadseam on its
// unit chord, the vertical representation and the flat view, on the sample boat and on
// broadseam splines put into the window's seam cache.

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "editor2d/window/graphic_editor32.h"
#include "foundation/number_format.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/unit_spline.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "voile_a_plat_fixture.h"

namespace voile_a_plat_pinces_test {

using voile_a_plat_fixture::FenetreVoileAPlat;

// Draws the broadseam views and compares the graphic elements each editor then holds (points,
// titles, tags, colours) with values recomputed from the same splines. Montrer() shows and
// refreshes the window, which fills the seam cache; the tests then read cached seams and splines
// by index, or replace entries with splines of their own and call a draw method directly. The
// cache holds bare pointers, so a replacement has to stay alive while it is drawn. Many checks
// rely on the order of the elements in an editor's list. Colours are written blue, green, red, so
// 0x0000FF is red.
constexpr TColor kRouge = 0x0000FF, kBleu = 0xFF0000, kVert = 0x008000, kNoir = 0;

// A polar spline through the points, chord from the first to the last.
std::unique_ptr<T_Spolaire> Spline(const std::vector<t_vect2>& p_points) {
  // The caller owns the result and must keep it alive while the cache points to it.
  auto s = std::make_unique<T_Spolaire>();
  t_polygone_2d poly;
  for (const t_vect2& p : p_points) poly.ajouter(p);
  s->RemplirAvec(poly);
  return s;
}

// The profile values of a spline, read in one call. The tests use c as a depth and d as a
// position, both as shares of the chord: c * Lc() is a length, and d = 0.33 is a third of the way
// along.
struct Profil {
  float front = 0, d = 0, c = 0, back = 0, entree = 0, sortie = 0, c50 = 0;
  explicit Profil(t_Spline& p_s) { p_s.SortirValeurPrecise(front, d, c, back, entree, sortie, c50); }
};

// The titles in list order. Elements without a title give an empty string, so index i here is
// element i of the editor.
std::vector<std::string> Titres(TGraphicEditor32& p_editeur) {
  std::vector<std::string> t;
  for (int32_t i = 0; i < p_editeur.ListeElements().Count(); ++i) t.push_back(p_editeur.ListeElements().element(i)->Titre);
  return t;
}

// The helpers below go through the open window, so they may only be called after Montrer().
class VuesPinces : public FenetreVoileAPlat {
protected:
  // The window shown at a usable size and refreshed once.
  TFormVoileAPlat& Montrer() {
    TFormVoileAPlat& f = Ouvrir();
    f.resize(1200, 900);
    f.show();
    QApplication::processEvents();
    // Showing has already refreshed the window; this second refresh runs once its size is final
    // and fills the cache the helpers read.
    f.MAJ();
    f.f_interfaceConnected = true;
    return f;
  }
  // Coutures() and Pinces() index the cache with this value, so they need a current sail that
  // belongs to the boat's list.
  int32_t iv() { return fenetre->IndiceVoileCourante(); }
  std::vector<t_couture*>& Coutures() { return fenetre->f_listeCouturesReellesPourToutesVoiles[size_t(iv())]; }
  std::vector<t_Spline*>& Pinces() { return fenetre->f_listePincesReellesPourToutesVoiles[size_t(iv())]; }
  // The broadseam curve element of seam k (22 points, tagged k).
  t_GraphicElement* CourbePince(int32_t k) {
    // The curve is recognised by its point count: 21 points along the chord (0 to 20) and a
    // closing one make 22. Tag2 tells it from the section labels, which carry 1. The result is
    // null if the seam has no curve, so callers check it.
    t_liste_GraphicElement& l = fenetre->GraphicEditorProjection->ListeElements();
    for (int32_t i = 0; i < l.Count(); ++i) {
      t_GraphicElement* e = l.element(i);
      if (e->Tag1 == k && e->Tag2 == -1 && e->ListePoints && e->ListePoints->Count() == 22) return e;
    }
    return nullptr;
  }
  void Cliquer(const t_vect2& p_reel) {
    // The handler takes whole pixels, so the real position is converted to the canvas and rounded
    // to the nearest one.
    const t_vect2 p = fenetre->GraphicEditorProjection->ReelToCanvas(p_reel);
    fenetre->GraphicEditorProjectionMouseUp(int32_t(std::lrint(p[0])), int32_t(std::lrint(p[1])));
  }
};

TEST_F(VuesPinces, TheSumsLabelAddsTheBroadseamsOfTheSail) {
  TFormVoileAPlat& f = Montrer();
  // Sums from the cached splines themselves.
  double total = 0, relatif = 0;
  for (t_Spline* s : Pinces()) {
    ASSERT_NE(s, nullptr);
    const Profil p(*s);
    // c is a share of the chord, so it is multiplied by the chord before adding lengths. The
    // second total adds the bare shares, whatever the seam's length.
    total += double(p.c) * s->Lc();
    relatif += p.c;
  }
  const t_triangle tr = voile->skeleton()->GetTriangle();
  // The luff is the straight distance in space between the two corners of the skeleton's triangle,
  // not a curve length.
  const double L = std::hypot(tr.drisse[0] - tr.amure[0], tr.drisse[1] - tr.amure[1], tr.drisse[2] - tr.amure[2]);
  const std::string attendu = "Sum: " + FormatFixed(total * 1000, 1) + "mm | Sum %: " + FormatFixed(relatif * 100, 1) +
                              " | Sum/Luff: " + FormatFixed(total / L * 100, 3) + "%";
  EXPECT_EQ(f.LabelTotalBroadseam->text().toStdString(), attendu);
  // The fixed text anchors the sample's values: a change that moved the label and the sums above
  // alike would pass the previous check. 49.7 mm at 0.502% means a luff of about 9.9 m.
  EXPECT_EQ(attendu, "Sum: 49.7mm | Sum %: 1.6 | Sum/Luff: 0.502%");
  // Without a sail both totals are 0 and the luff is 1.
  f.SetvoileSk(nullptr);
  f.DessinerVueProjection();
  EXPECT_EQ(f.LabelTotalBroadseam->text().toStdString(), "Sum: 0.0mm | Sum %: 0.0 | Sum/Luff: 0.000%");
}

TEST_F(VuesPinces, TheProjectionDrawsOutlineSectionsChordsCurvesAndSeamsAfter) {
  TFormVoileAPlat& f = Montrer();
  t_liste_GraphicElement& l = f.GraphicEditorProjection->ListeElements();
  int32_t sections = 0, cordes = 0, courbes = 0, verts = 0;
  for (int32_t i = 0; i < l.Count(); ++i) {
    const t_GraphicElement& e = *l.element(i);
    // A section label is an element without points whose Tag2 is 1.
    if (e.Tag2 == 1 && !e.ListePoints) {
      ++sections;
      EXPECT_TRUE(e.Editer && e.EditerSeulementLimites && e.DessinerCentre);
      EXPECT_EQ(e.Titre.back(), '%');
    }
    // Only the seam chords are selected with priority, which is how the tests find them.
    if (e.SelectionnerEnPriorite) {
      ++cordes;
      EXPECT_EQ(e.ListePoints->Count(), 2);
    }
    if (e.CouleurCourbe == kVert) ++verts;
    if (e.ListePoints && e.ListePoints->Count() == 22) ++courbes;
  }
  EXPECT_EQ(sections, voile->skeleton()->NbSectionsDeControle());
  EXPECT_EQ(cordes, int32_t(Coutures().size()));
  EXPECT_EQ(courbes, int32_t(Coutures().size()));
  // The green elements are the seams after broadseaming, so their number comes from that plan's
  // zones and not from the cache.
  EXPECT_EQ(verts, zone_requetes::NbCoutures(*voile->planDePinceAfterBroadseaming()->arbre_zones()));
  EXPECT_GT(verts, 0);
  // The first section's label: its height on the luff.
  EXPECT_EQ(l.element(1)->Titre, "30.0%");
  // Tag1 carries the index of the section, the number a click on the label reports.
  EXPECT_EQ(l.element(1)->Tag1, 0);
}

TEST_F(VuesPinces, BroadseamCurvesOffsetTheSplineDepthByTheTrackBarFactor) {
  TFormVoileAPlat& f = Montrer();
  for (int facteur : {1, 100}) {
    // Moving the track bar must redraw by itself, since no draw call follows. The curves are
    // fetched again for each factor because the redraw replaces the elements.
    f.TrackBarScalePince->setValue(facteur);
    for (int32_t k = 0; k < int32_t(Coutures().size()); ++k) {
      t_GraphicElement* e = CourbePince(k);
      ASSERT_NE(e, nullptr);
      const t_liste_vect2& p = *e->ListePoints;
      // Points 0 and 20 are the ends of the chord; point 21 repeats point 0 and closes the
      // outline.
      const t_vect2 S = p.get_element(0), E = p.get_element(20);
      EXPECT_EQ(p.get_element(21), S);
      const double vx = E[0] - S[0], vy = E[1] - S[1], lv = std::hypot(vx, vy);
      t_Spline& sp = *Pinces()[size_t(k)];
      // Point i lies at i / 20 of the chord, so point 10 is its middle. The ends are left out
      // because they lie on the chord itself.
      for (int i = 1; i <= 19; ++i) {
        const t_vect2 q = p.get_element(i);
        // Distance to the chord line, signed towards the drawn normal.
        const double dist = std::fabs(((q[0] - S[0]) * vy - (q[1] - S[1]) * vx) / lv);
        // The tolerance grows with the factor: 1e-4 at 1, 1e-2 at 100. A depth of 0.01 on a chord
        // of 2 is drawn 0.02 away at factor 1 and 2 away at factor 100.
        EXPECT_NEAR(dist, std::fabs(sp.SplineCreux_a_t(i / 20.0f) * sp.Lc() * facteur), 1e-4 * facteur)
            << "seam " << k << " point " << i;
      }
      // A depth of exactly 0 is drawn blue here.
      EXPECT_EQ(e->CouleurCourbe, Profil(sp).c > 0 ? kRouge : kBleu);
    }
  }
}

TEST_F(VuesPinces, ASectionClickSignalsTheProfileAndKeepsTheSelectedBroadseam) {
  TFormVoileAPlat& f = Montrer();
  // -1 is no section's index, so it stays visible if the callback does not run.
  int32_t signale = -1;
  f.OnSelectedProfileChanged = [&signale](int32_t p_tag) { signale = p_tag; };
  f.f_idPinceSelected = 2;
  f.DessinerPinceSelectionnee();
  const int32_t avant = f.GraphicEditorOneBroadseam->ListeElements().Count();
  ASSERT_GT(avant, 0);
  // The label of section 1 sits on its first projected point.
  const t_GraphicElement label = f.GraphicEditorProjection->ListeElements().get_element(3);
  ASSERT_EQ(label.Tag2, 1);
  Cliquer(label.Centre);
  EXPECT_EQ(signale, 1);
  // Clicking a section reports its index but must leave the selected broadseam at 2. The click
  // still makes this editor the one the wheel acts on.
  EXPECT_EQ(f.f_idPinceSelected, 2);
  EXPECT_EQ(f.f_idediteurSelect, 1);
}

TEST_F(VuesPinces, ABroadseamClickSelectsItsSeamAndRedrawsTheSelectedView) {
  TFormVoileAPlat& f = Montrer();
  // At factor 100 the curve's middle stands well away from its chord, so the click meets the curve
  // and not the chord, which would win where both are in reach.
  f.TrackBarScalePince->setValue(100);
  // Two different seams in turn, so that the second result cannot be a leftover of the first.
  for (int32_t k : {4, 1}) {
    const t_GraphicElement* e = CourbePince(k);
    ASSERT_NE(e, nullptr);
    Cliquer(e->ListePoints->get_element(10));
    EXPECT_EQ(f.f_idPinceSelected, k);
    EXPECT_GT(f.GraphicEditorOneBroadseam->ListeElements().Count(), 0);
    // rfind with position 0 succeeds only if the label starts with this text; more may follow it.
    EXPECT_EQ(f.LabelSeamLength->text().toStdString().rfind("Chord length: " + FormatFixed(Pinces()[size_t(k)]->Lc() * 1000, 1) + "mm", 0), 0u);
  }
  // A click on a seam chord.
  f.TrackBarScalePince->setValue(1);
  t_liste_GraphicElement& l = f.GraphicEditorProjection->ListeElements();
  for (int32_t i = 0; i < l.Count(); ++i) {
    const t_GraphicElement& e = *l.element(i);
    if (!e.SelectionnerEnPriorite || e.Tag1 != 3) continue;
    // The ends are copied before the click, because the redraw it causes may replace the element
    // that e refers to.
    const t_vect2 a = e.ListePoints->premier(), b = e.ListePoints->dernier();
    Cliquer({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2});
  }
  EXPECT_EQ(f.f_idPinceSelected, 3);
  EXPECT_EQ(f.f_idediteurSelect, 1);
  // The wheel now zooms this view.
  const QPoint centre = f.GraphicEditorProjection->mapToGlobal(f.GraphicEditorProjection->rect().center());
  EXPECT_TRUE(f.FormMouseWheel(true, centre.x(), centre.y()));
}

TEST_F(VuesPinces, ASelectionOutsideTheCacheLeavesTheViewEmpty) {
  TFormVoileAPlat& f = Montrer();
  // One index below the range and two beyond the cached seams. The view must be empty and the
  // label must fall back to its caption without a number.
  for (int32_t indice : {-1, 7, 1000}) {
    f.f_idPinceSelected = indice;
    f.DessinerPinceSelectionnee();
    EXPECT_EQ(f.GraphicEditorOneBroadseam->ListeElements().Count(), 0) << indice;
    EXPECT_EQ(f.LabelSeamLength->text().toStdString(), "Chord length: ");
  }
  // A sail missing from the boat's list: every view empty, labels at their starting texts.
  f.f_idPinceSelected = 0;
  // A valid selection is drawn first, so that the empty views below result from clearing and not
  // from a view that was never filled.
  f.DessinerPinceSelectionnee();
  ASSERT_GT(f.GraphicEditorOneBroadseam->ListeElements().Count(), 0);
  // This sail is not in the boat's list, so the cache has no entry for it.
  t_VoileSk autre;
  f.SetvoileSk(&autre);
  f.DessinerVuesPinces();
  EXPECT_EQ(f.LabelSeamLength->text().toStdString(), "Chord length: ");
  EXPECT_EQ(f.LabelTotalBroadseam->text().toStdString(), "Sum: 0.0mm | Sum %: 0.0 | Sum/Luff: 0.000%");
  for (TGraphicEditor32* e : {f.GraphicEditorProjection, f.GraphicEditorOneBroadseam, f.GraphicEditorVerticalValues})
    EXPECT_EQ(e->ListeElements().Count(), 0) << e->objectName().toStdString();
  // The window outlives the local sail, which is destroyed at the end of this test, so it gets the
  // fixture's sail back.
  f.SetvoileSk(voile);
}

// Draws a chosen spline as if it belonged to seam 0 and reads the titles of the selected view. The
// seam itself stays, so its direction still decides whether the spline is shown mirrored.
class PinceSelectionnee : public VuesPinces {
protected:
  // Seam 0 of the cache carrying p_spline, drawn in the selected view.
  std::vector<std::string> Dessiner(t_Spline* p_spline) {
    Pinces()[0] = p_spline;
    fenetre->f_idPinceSelected = 0;
    fenetre->DessinerPinceSelectionnee();
    return Titres(*fenetre->GraphicEditorOneBroadseam);
  }
  t_GraphicElement Element(int32_t i) { return fenetre->GraphicEditorOneBroadseam->ListeElements().get_element(i); }
  // Whether seam 0 runs towards larger x on the reference plane.
  bool Inverse() {
    t_arbre_zones* z = voile->planDePinceHorizBeforeBroadseaming()->arbre_zones();
    const t_polygone_3d& p = Coutures()[0]->polygone3d();
    return zone_requetes::contour(*z)->Projeter_Point3d_Sur_PlanRef(p.dernier())[0] >
           zone_requetes::contour(*z)->Projeter_Point3d_Sur_PlanRef(p.premier())[0];
  }
};

TEST_F(PinceSelectionnee, MidQuarterMarksTheQuartersWithSharesOfTheMaximum) {
  TFormVoileAPlat& f = Montrer();
  f.RadioOneBroadseamMidQuarter->setChecked(true);
  f.TBXRadioButtonPercentage->setChecked(true);
  // Symmetric on a chord of 1, so the ordinates read directly as shares: 4% in the middle and 3%
  // at the quarters.
  auto s = Spline({{0, 0}, {0.25f, 0.03f}, {0.5f, 0.04f}, {0.75f, 0.03f}, {1, 0}});
  const std::vector<std::string> t = Dessiner(s.get());
  const Profil p(*s);
  // The curve, the maximum, two titles per quarter, the two end labels.
  ASSERT_EQ(t.size(), 1u + 1 + 6 + 2);
  EXPECT_EQ(Element(0).ListePoints->Count(), 22);
  // The position is counted from the luff: with d = 0.3, a reversed seam shows 70.0%.
  EXPECT_EQ(t[1], "Max " + FormatFixed(p.c * 100, 2) + "% at " + FormatFixed((Inverse() ? 1 - p.d : p.d) * 100, 1) + "%");
  const double positions[3] = {0.25, 0.5, 0.75};
  for (int i = 0; i < 3; ++i) {
    const t_vect2 q = s->SplinePoint_a(float(positions[i]));
    const t_GraphicElement m = Element(2 + 2 * i);
    // The drawn x runs from the leech at 0 to the luff at 1, so a position counted from the luff
    // is drawn at 1 - position. For a reversed seam the two mirrorings cancel out.
    const double x = Inverse() ? q[0] / s->Lc() : 1 - q[0] / s->Lc();
    EXPECT_NEAR(m.PosTitre[0], x, 1e-6);
    EXPECT_EQ(t[2 + 2 * i], FormatFixed(q[1] / s->Lc() * 100, 2) + "%");
    // The second title gives the depth as a share of the maximum: about 0.03 / 0.04 = 75% at the
    // quarters.
    EXPECT_EQ(t[3 + 2 * i], FormatFixed(q[1] / s->Lc() / p.c * 100, 1) + "%");
  }
  EXPECT_EQ(t[8], "Leech");
  EXPECT_EQ(t[9], "Luff");
  EXPECT_EQ(Element(9).PosTitre, (t_vect2{1, 0}));
}

TEST_F(PinceSelectionnee, AFlatBroadseamIsShownAgainstATinyMaximum) {
  TFormVoileAPlat& f = Montrer();
  f.RadioOneBroadseamMidQuarter->setChecked(true);
  f.TBXRadioButtonPercentage->setChecked(true);
  auto plate = Spline({{0, 0}, {0.5f, 0}, {1, 0}});
  const std::vector<std::string> t = Dessiner(plate.get());
  // A flat broadseam still gets the full set of ten elements.
  ASSERT_EQ(t.size(), 10u);
  EXPECT_EQ(t[1], "Max 0.00% at " + FormatFixed((Inverse() ? 1 - Profil(*plate).d : Profil(*plate).d) * 100, 1) + "%");
  // 0 / 0.00001: no division by zero.
  EXPECT_EQ(t[3], "0.0%");
  EXPECT_EQ(Element(0).CouleurCourbe, kBleu);
}

TEST_F(PinceSelectionnee, TheMaxModeSwapsFrontAndBackOfAReversedSeam) {
  TFormVoileAPlat& f = Montrer();
  f.RadioOneBroadseamMax->setChecked(true);
  f.TBXRadioButtonPercentage->setChecked(true);
  // The maximum at a third of the chord: front and back differ.
  auto s = Spline({{0, 0}, {0.15f, 0.035f}, {0.33f, 0.05f}, {0.66f, 0.03f}, {1, 0}});
  const std::vector<std::string> t = Dessiner(s.get());
  const Profil p(*s);
  const bool inv = Inverse();
  // On a reversed seam the position is counted from the other end, and what lies in front of the
  // maximum becomes what lies behind it.
  const double d = inv ? 1 - p.d : p.d;
  const double front = inv ? p.back : p.front, back = inv ? p.front : p.back;
  // Eight elements: the curve, the maximum at 1, the front mark and its text at 2 and 3, the back
  // mark and its text at 4 and 5, and the two end labels.
  ASSERT_EQ(t.size(), 1u + 1 + 4 + 2);
  EXPECT_EQ(t[1], FormatFixed(p.c * 100, 2) + "%");
  EXPECT_NEAR(Element(1).PosTitre[0], 1 - d, 1e-6);
  // The front mark stands halfway between the luff and the maximum, the back mark halfway between
  // the maximum and the leech. With d = 0.33 they are drawn at 0.835 and 0.335, around the maximum
  // at 0.67.
  EXPECT_NEAR(Element(2).PosTitre[0], 1 - d / 2, 1e-6);
  EXPECT_EQ(t[3], FormatFixed(front * 100, 1) + "%");
  EXPECT_NEAR(Element(4).PosTitre[0], 1 - (1 + d) / 2, 1e-6);
  EXPECT_EQ(t[5], FormatFixed(back * 100, 1) + "%");
  // The curve runs from the luff end (1, 0) to the leech end (0, 0) and back.
  const t_liste_vect2& c = *Element(0).ListePoints;
  EXPECT_EQ(c.get_element(0), (t_vect2{1, 0}));
  EXPECT_EQ(c.get_element(20), (t_vect2{0, 0}));
  // Point 5 is a quarter of the way from the luff, which a reversed seam reads at 0.75 of the
  // spline.
  EXPECT_NEAR(c.get_element(5)[1], s->SplineCreux_a_t(inv ? 0.75f : 0.25f), 1e-6);

  // The same seam run the other way: the marks mirror and front and back change places.
  std::unique_ptr<t_couture> inverse = Coutures()[0]->get_copie();
  t_polygone_3d& poly = inverse->polygone3d();
  ASSERT_GE(Coutures()[0]->polygone3d().Count(), 2);
  poly.transfererFrom(Coutures()[0]->polygone3d());
  std::vector<t_vect3> points;
  // The points are collected from last to first, then put back into the emptied polygon. Its ends
  // change places, which is all that Inverse() looks at.
  for (int32_t i = poly.Count() - 1; i >= 0; --i) points.push_back(poly.get_element(i));
  poly.vider();
  for (const t_vect3& q : points) poly.ajouter(q);
  t_couture* original = Coutures()[0];
  Coutures()[0] = inverse.get();
  // Without this check the comparison below could run on a seam that still has its old direction.
  ASSERT_NE(Inverse(), inv);
  const std::vector<std::string> r = Dessiner(s.get());
  ASSERT_EQ(r.size(), t.size());
  EXPECT_EQ(r[3], t[5]);
  EXPECT_EQ(r[5], t[3]);
  // The maximum was drawn at 1 - d and now stands at d, for example 0.33 instead of 0.67.
  EXPECT_NEAR(Element(1).PosTitre[0], 1 - (1 - d), 1e-6);
  EXPECT_NEAR(Element(0).ListePoints->get_element(5)[1], s->SplineCreux_a_t(inv ? 0.25f : 0.75f), 1e-6);
  // The cache must not keep pointing to the reversed copy, which is destroyed at the end of this
  // test.
  Coutures()[0] = original;
}

TEST_F(PinceSelectionnee, TheChordLabelAddsTheAdjacentEdgesOnlyForTheRealLayout) {
  TFormVoileAPlat& f = Montrer();
  f.f_idPinceSelected = 1;
  f.DessinerPinceSelectionnee();
  const std::string corde = "Chord length: " + FormatFixed(Pinces()[1]->Lc() * 1000, 1) + "mm";
  // Equality, not a prefix: outside the real layout nothing may follow the chord length.
  EXPECT_EQ(f.LabelSeamLength->text().toStdString(), corde);
  f.RadioLayoutReal->setChecked(true);
  // Setting the radio button does not emit clicked, so the layout handler is called by hand.
  f.RadioGroupBeforeBroadseamingLayoutClick();
  // Selected again after the layout change, so the check does not depend on what the handler does
  // to the selection.
  f.f_idPinceSelected = 1;
  f.DessinerPinceSelectionnee();
  const std::string texte = f.LabelSeamLength->text().toStdString();
  EXPECT_EQ(texte.rfind("Chord length: ", 0), 0u);
  EXPECT_NE(texte.find("\r\n Adjacent panels edge lengths [Lower, Upper]: "), std::string::npos) << texte;
  // Without the lengths option the edges are missing: 0.
  EXPECT_EQ(texte.substr(texte.size() - 12), "0.0mm, 0.0mm");
}

TEST_F(PinceSelectionnee, AZeroChordGivesZeroPercentTexts) {
  TFormVoileAPlat& f = Montrer();
  f.TBXRadioButtonPercentage->setChecked(true);
  // A spline without points has a zero chord, so a share computed by dividing by it would print as
  // nan or inf.
  T_Spolaire vide;
  for (QRadioButton* mode : {f.RadioOneBroadseamMax, f.RadioOneBroadseamMidQuarter, f.RadioOneBroadseamDeciles}) {
    mode->setChecked(true);
    std::vector<std::string> t;
    ASSERT_NO_THROW(t = Dessiner(&vide));
    for (const std::string& s : t) {
      EXPECT_EQ(s.find("nan"), std::string::npos) << s;
      EXPECT_EQ(s.find("inf"), std::string::npos) << s;
    }
    if (mode == f.RadioOneBroadseamMax) {
      // The maximum's text differs by mode: "0%" without decimals here, an empty text in the
      // quarter mode below.
      EXPECT_EQ(t[1], "0%");
    }
    if (mode == f.RadioOneBroadseamMidQuarter) {
      EXPECT_EQ(t[1], "");
    }
  }
}

// A mark at height y under a maximum m, whether the title is the second of its pair, whether it
// belongs to the maximum itself, and the vertical centring and offset expected.
struct CasTitre {
  double y, m;
  bool second, maximum;
  int centrage, decalage;
};

TEST(PlacerTitrePince, TheTitleSideFollowsTheMarkAgainstHalfTheMaximum) {
  // The side depends on y > m / 2: 0.6 against 0.5 gives centring 0, 0.2 gives 2. The comparison
  // keeps its signs, so -0.2 lies above -0.5 and gives 0. The two titles of a pair are 10 apart (2
  // and 12, or -12 and -2), while the maximum's single title stays at 2 or -2.
  const CasTitre cas[] = {{0.6, 1, false, false, 0, 2},   {0.6, 1, true, false, 0, 12},
                          {0.2, 1, false, false, 2, -12}, {0.2, 1, true, false, 2, -2},
                          {-0.2, -1, false, false, 0, 2}, {0.2, 1, false, true, 2, -2},
                          {0.6, 1, true, true, 0, 2},     {-0.6, -1, false, false, 2, -12}};
  for (const CasTitre& c : cas) {
    t_GraphicElement e = GraphicElementParDefaut;
    TFormVoileAPlat::PlacerTitrePince(c.y, c.m, c.second, c.maximum, e);
    EXPECT_EQ(int(e.CentrageTitreVerti), c.centrage) << c.y << " " << c.m << " " << c.second << c.maximum;
    EXPECT_EQ(e.DecTitreVerti, c.decalage) << c.y << " " << c.m << " " << c.second << c.maximum;
  }
}

// ---- Vertical representation

TEST(LisserValeursVerticales, FortyOnePointsAtTheScaleOfTheValues) {
  // These tests do not use the window fixture, so they set up the application themselves.
  voile_a_plat_fixture::Application();
  t_polygone_2d valeurs, lisse;
  // Five values alternating between -1 and 2, at heights 1/6 to 5/6.
  for (int i = 0; i < 5; ++i) valeurs.ajouter({float(i % 2 ? 2 : -1), float(i + 1) / 6});
  TFormVoileAPlat::LisserValeursVerticales(valeurs, lisse);
  ASSERT_EQ(lisse.Count(), 41);
  // Fitted at a quarter of the values (f = 0.125), shown unscaled again.
  EXPECT_NEAR(lisse.premier()[0], -1, 1e-4);
  EXPECT_NEAR(lisse.dernier()[0], -1, 1e-4);
  EXPECT_NEAR(lisse.premier()[1], 1.0 / 6, 1e-5);
  EXPECT_NEAR(lisse.dernier()[1], 5.0 / 6, 1e-5);
  double plusGrand = 0;
  for (int32_t i = 0; i < lisse.Count(); ++i) plusGrand = std::max(plusGrand, double(lisse.get_element(i)[0]));
  // The wide tolerance allows for the sampling: a point of the smoothed curve need not fall
  // exactly on a peak.
  EXPECT_NEAR(plusGrand, 2, 0.1);
  // Many values: still 41 points from the lowest value to the highest.
  t_polygone_2d beaucoup;
  for (int i = 0; i < 500; ++i) beaucoup.ajouter({float(0.01 * std::sin(i * 0.05)), float(i + 1) / 501});
  // The output polygon is reused while it still holds 41 points. The count below shows that it is
  // refilled, not extended.
  TFormVoileAPlat::LisserValeursVerticales(beaucoup, lisse);
  ASSERT_EQ(lisse.Count(), 41);
  EXPECT_NEAR(lisse.premier()[1], beaucoup.premier()[1], 1e-5);
  EXPECT_NEAR(lisse.dernier()[1], beaucoup.dernier()[1], 1e-5);
  EXPECT_NEAR(lisse.dernier()[0], beaucoup.dernier()[0], 1e-5);
  // Fewer than two values are shown as they are.
  t_polygone_2d un;
  un.ajouter({0.5f, 0.5f});
  TFormVoileAPlat::LisserValeursVerticales(un, lisse);
  EXPECT_EQ(lisse.Count(), 1);
}

TEST_F(VuesPinces, TheVerticalViewHasOneBarPerSeamAtItsHeight) {
  TFormVoileAPlat& f = Montrer();
  t_liste_GraphicElement& l = f.GraphicEditorVerticalValues->ListeElements();
  t_arbre_zones* z = voile->planDePinceHorizBeforeBroadseaming()->arbre_zones();
  // The expected number of bars comes from the plan's zones, not from the window's cache.
  const int32_t n = zone_requetes::NbCoutures(*z);
  // The axis, the smoothed curve, one bar per seam.
  ASSERT_EQ(l.Count(), 2 + n);
  EXPECT_EQ(l.element(0)->ListePoints->get_element(1), (t_vect2{0, 1}));
  EXPECT_EQ(l.element(1)->ListePoints->Count(), 41);
  for (int32_t i = 0; i < n; ++i) {
    const t_GraphicElement& b = *l.element(2 + i);
    t_Spline* s = zone_panneaux::get_SplinePince(*z, i);
    float fr, d, c, bk, en, so, c50;
    s->SortirValeur(fr, d, c, bk, en, so, c50, 0);
    // Heights divide the axis evenly and stay clear of both ends: four seams would stand at 0.2,
    // 0.4, 0.6 and 0.8.
    const float h = float(i + 1) / float(n + 1);
    EXPECT_EQ(b.ListePoints->get_element(0), (t_vect2{0, h}));
    EXPECT_NEAR(b.ListePoints->get_element(1)[0], c * s->Lc(), 1e-7);
    // A zero depth is red in this view, unlike the projection, where it is blue.
    EXPECT_EQ(b.CouleurCourbe, c < 0 ? kBleu : kRouge);
    EXPECT_EQ(b.Titre, FormatFixed(c * s->Lc() * 1000, 1) + "mm");
  }
  EXPECT_TRUE(f.GraphicEditorVerticalValues->DessinerLesAxes());
  // Without a sail there is nothing, and no axes.
  f.SetvoileSk(nullptr);
  f.DessinerVueVerticale();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_FALSE(f.GraphicEditorVerticalValues->DessinerLesAxes());
}

TEST_F(VuesPinces, OtherVizadAreDrawnFaintUnlessInTheirSkeletonColour) {
  TFormVoileAPlat& f = Montrer();
  f.TBXCheckBoxDisplayAllVizad->setChecked(true);
  f.TBXCheckBoxDisplayAllVizadClick();
  t_liste_GraphicElement& l = f.GraphicEditorVerticalValues->ListeElements();
  ASSERT_GT(l.Count(), 0);
  // The first element is the other sail's curve.
  EXPECT_EQ(l.element(0)->TransparenceContour, 125);
  EXPECT_EQ(l.element(0)->CouleurCourbe, kNoir);
  f.CheckBoxUseSkeletonColor->setChecked(true);
  // The option is only read when drawing, so the view is drawn again explicitly.
  f.DessinerVueVerticale();
  EXPECT_EQ(l.element(0)->TransparenceContour, 255);
}

// ---- Flat view

TEST_F(VuesPinces, TheFlatViewHighlightsTheLastResultPolygons) {
  TFormVoileAPlat& f = Montrer();
  t_liste_GraphicElement& l = f.GraphicEditorAPlat->ListeElements();
  const int32_t np = voile->liste_polyResultBeforeHoriz()->Count();
  const int32_t nc = voile->liste_couturesDevBeforeHoriz()->Count();
  ASSERT_GE(np, 3);
  // The order is the result polygons in black, the developed seams in green, then three highlights
  // drawn last and so on top.
  ASSERT_EQ(l.Count(), np + nc + 3);
  for (int32_t i = 0; i < np; ++i) EXPECT_EQ(l.element(i)->CouleurCourbe, kNoir);
  for (int32_t i = 0; i < nc; ++i) EXPECT_EQ(l.element(np + i)->CouleurCourbe, kVert);
  const TColor couleurs[3] = {kRouge, kVert, kBleu};
  for (int32_t i = 0; i < 3; ++i) {
    const t_GraphicElement& e = *l.element(np + nc + i);
    EXPECT_EQ(e.CouleurCourbe, couleurs[i]);
    EXPECT_EQ(e.TailleCourbe, 2);
    // The highlights count back from the end: with 7 polygons they are 6 in red, 5 in green and 4
    // in blue. The pointers are equal because the view refers to the sail's own polygons and does
    // not copy them.
    EXPECT_EQ(e.ListePoints, voile->liste_polyResultBeforeHoriz()->get_element(np - 1 - i));
  }
  f.RadioLayoutReal->setChecked(true);
  f.RadioGroupBeforeBroadseamingLayoutClick();
  const int32_t nr = voile->liste_polyResultBeforeHorizReel()->Count();
  ASSERT_GE(nr, 2);
  // The real layout has no separate seam elements and only two highlights, the last polygon in red
  // and the one before it in blue.
  ASSERT_EQ(l.Count(), nr + 2);
  EXPECT_EQ(l.element(nr)->CouleurCourbe, kRouge);
  EXPECT_EQ(l.element(nr)->ListePoints, voile->liste_polyResultBeforeHorizReel()->get_element(nr - 1));
  EXPECT_EQ(l.element(nr + 1)->CouleurCourbe, kBleu);
}

// A parameter change frees the sails' flat plans; a repaint before the redraw that follows
// must find no view pointing into them (the sanitizer build reports the read otherwise).
TEST_F(VuesPinces, ARepaintBetweenAParameterChangeAndTheRedrawReadsNoFreedPlan) {
  TFormVoileAPlat& f = Montrer();
  // Both docks start hidden; they are shown so that their editors take part in the repaint.
  f.DockDetails->show();
  f.DockAPlat->show();
  f.MAJ();
  const std::vector<TGraphicEditor32*> vues = {
      f.GraphicEditorProjection, f.GraphicEditorOneBroadseam, f.GraphicEditorLuff,    f.GraphicEditorLeech,
      f.GraphicEditorMiter,      f.GraphicEditorFoot,         f.GraphicEditorHead,    f.GraphicEditorDetails,
      f.GraphicEditorVerticalValues, f.GraphicEditorAPlat};
  // These views must hold something first, otherwise finding them empty later would prove nothing.
  ASSERT_GT(f.GraphicEditorProjection->ListeElements().Count(), 0);
  ASSERT_GT(f.GraphicEditorAPlat->ListeElements().Count(), 0);
  ASSERT_GT(f.GraphicEditorLeech->ListeElements().Count(), 0);
  // Writing the parameters discards the flat plans that elements of the flat view point into, so
  // the views have to be emptied in the same call.
  f.AppliquerParametresListeVoiles(f.f_listeVoileSk);
  for (TGraphicEditor32* e : vues) {
    EXPECT_EQ(e->ListeElements().Count(), 0);
    e->Retracer(true);
    // grab() renders the widget at once, standing in for a repaint that arrives before MAJ().
    e->grab();
  }
  f.MAJ();
  EXPECT_GT(f.GraphicEditorProjection->ListeElements().Count(), 0);
  EXPECT_GT(f.GraphicEditorAPlat->ListeElements().Count(), 0);
  for (TGraphicEditor32* e : vues) e->Retracer(true);
  f.f_ElementsPretsPourAffichage = false;
}

// ---- Bad input

TEST_F(VuesPinces, SeamsWithoutPointsOrWithNaNDepthsDrawWithoutCrashing) {
  TFormVoileAPlat& f = Montrer();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto folle = Spline({{0, 0}, {0.5f, nan}, {1, 0}});
  T_Spolaire vide;
  // Four kinds of bad entry side by side: a NaN depth, a spline without points, a missing spline
  // and a missing seam.
  Pinces()[0] = folle.get();
  Pinces()[1] = &vide;
  Pinces()[2] = nullptr;
  Coutures()[3] = nullptr;
  f.DockDetails->show();
  for (int32_t k = 0; k < 4; ++k) {
    // Each bad entry is also selected in turn, so the selected view meets it as well as the views
    // that go through the whole cache.
    f.f_idPinceSelected = k;
    EXPECT_NO_THROW(f.DessinerVuesPinces());
  }
  for (TGraphicEditor32* e : {f.GraphicEditorProjection, f.GraphicEditorOneBroadseam, f.GraphicEditorVerticalValues,
                              f.GraphicEditorAPlat, f.GraphicEditorDetails})
    EXPECT_NO_THROW(e->Retracer(true));
  // One NaN depth must not spread into the sums of the remaining seams.
  EXPECT_EQ(f.LabelTotalBroadseam->text().toStdString().find("nan"), std::string::npos);
  f.f_ElementsPretsPourAffichage = false;
}

TEST_F(VuesPinces, FiveHundredSeamsDrawInEveryView) {
  TFormVoileAPlat& f = Montrer();
  f.DockDetails->show();
  auto s = Spline({{0, 0}, {0.3f, 0.04f}, {0.6f, 0.03f}, {1, 0}});
  t_couture* c = Coutures()[0];
  // The 500 entries share one seam and one spline, which is enough because only their number
  // matters here.
  Coutures().assign(500, c);
  Pinces().assign(500, s.get());
  // The layout is switched without its click handler, and the draw below has to work on the 500
  // entries placed in the cache.
  f.RadioLayoutReal->setChecked(true);
  f.f_idPinceSelected = 499;
  EXPECT_NO_THROW(f.DessinerVuesPinces());
  // At least a chord and a curve for each seam: 2 * 500 = 1000.
  EXPECT_GE(f.GraphicEditorProjection->ListeElements().Count(), 1000);
  EXPECT_GT(f.GraphicEditorOneBroadseam->ListeElements().Count(), 0);
  // The axis and the smoothed curve come on top of one bar for each cached seam.
  EXPECT_EQ(f.GraphicEditorVerticalValues->ListeElements().Count(), 2 + 500);
  EXPECT_GE(f.GraphicEditorDetails->ListeElements().Count(), 500 * 10);
  for (TGraphicEditor32* e : {f.GraphicEditorProjection, f.GraphicEditorVerticalValues, f.GraphicEditorDetails})
    EXPECT_NO_THROW(e->Retracer(true));
  f.f_ElementsPretsPourAffichage = false;
}

}  // namespace voile_a_plat_pinces_test
