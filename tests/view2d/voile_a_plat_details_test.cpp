// The details view of the broadseaming window: the scale track bar and its reset, the
// hidden panel, the intermediate and relative titles, the sums row, the verticals, the
// framing and the seam heights, on the sample boat.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "editor2d/window/graphic_editor32.h"
#include "foundation/number_format.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/unit_spline.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_skeleton.h"
#include "voile_a_plat_fixture.h"

namespace voile_a_plat_details_test {

using voile_a_plat_fixture::FenetreVoileAPlat;

// Shared ground for the details view. The elements live in one flat list, so the helpers find them
// by tag, point count or title position instead of keeping addresses, which a redraw makes
// useless.
class VueDetails : public FenetreVoileAPlat {
protected:
  // Opens the window ready for checking. The dock must be visible before MAJ, because the details
  // view computes nothing and empties its list while hidden. The connected flag is raised last,
  // once the first drawing is done.
  TFormVoileAPlat& Montrer() {
    TFormVoileAPlat& f = Ouvrir();
    f.resize(1200, 900);
    f.show();
    f.DockDetails->show();
    QApplication::processEvents();
    f.MAJ();
    f.f_interfaceConnected = true;
    return f;
  }
  t_liste_GraphicElement& Elements() { return fenetre->GraphicEditorDetails->ListeElements(); }
  // Index of seam k's curve (17 points, tagged k), -1 when absent.
  int32_t Courbe(int32_t k) {
    // Other elements may carry the same tag, so the point count is what singles out the curve. The
    // index matters as much as the element: the seam's titles follow it in the list, at offsets 1
    // to 9.
    for (int32_t i = 0; i < Elements().Count(); ++i) {
      const t_GraphicElement& e = *Elements().element(i);
      if (e.Tag1 == k && e.ListePoints && e.ListePoints->Count() == 17) return i;
    }
    return -1;
  }
  // Fetched from the sail at each call, since a parameter change replaces the plans and a kept
  // pointer would refer to the old ones.
  t_arbre_zones* Zone() { return voile->planDePinceHorizBeforeBroadseaming()->arbre_zones(); }
  // The titles of the sums row.
  std::vector<const t_GraphicElement*> Sommes() {
    // Rows are 2 units apart and the sums take the row after the last seam: 5 seams give y = 12.
    // Small even integers are exact in float, so the plain equality below is enough.
    const float y = float((zone_requetes::NbCoutures(*Zone()) + 1) * 2);
    std::vector<const t_GraphicElement*> r;
    for (const t_GraphicElement* e : AvecTag(-1))
      if (e->PosTitre[1] == y) r.push_back(e);
    return r;
  }
  // The pointers lead into the editor's own list, in drawing order. They must be fetched again
  // after each redraw.
  std::vector<const t_GraphicElement*> AvecTag(int32_t p_tag) {
    std::vector<const t_GraphicElement*> r;
    for (int32_t i = 0; i < Elements().Count(); ++i)
      if (Elements().element(i)->Tag1 == p_tag) r.push_back(Elements().element(i));
    return r;
  }
};

TEST_F(VueDetails, TheScaleTrackBarDoublesTheDepthsAndTheMarkResetsIt) {
  TFormVoileAPlat& f = Montrer();
  const int32_t n = zone_requetes::NbCoutures(*Zone());
  ASSERT_GT(n, 0);
  // Looks the curves up afresh at each call, so it can be used before and after a redraw.
  // Subtracting the end's y removes the row's height, which would otherwise hide the scaling.
  auto profondeurs = [&] {
    std::vector<double> p;
    for (int32_t k = 0; k < n; ++k) {
      const t_liste_vect2& c = *Elements().element(Courbe(k))->ListePoints;
      // The ends sit on the row; the middle carries the depth.
      p.push_back(c.get_element(8)[1] - c.get_element(0)[1]);
    }
    return p;
  };
  const std::vector<double> a = profondeurs();
  // No explicit redraw follows: moving the bar must redraw by itself. The rest position is 50, so
  // 100 means a factor of 2.
  f.TrackBarScaleHoriz->setValue(100);
  const std::vector<double> b = profondeurs();
  for (int32_t k = 0; k < n; ++k) EXPECT_NEAR(b[size_t(k)], 2 * a[size_t(k)], 1e-5) << k;
  // The largest depth takes s = 2 units.
  double plusGrand = 0;
  // Depths may have either sign, so sizes are compared. The limit of 2 is one row spacing, which
  // keeps the deepest curve from passing the neighbouring row at full scale.
  for (double v : b) plusGrand = std::max(plusGrand, std::fabs(v));
  EXPECT_LE(plusGrand, 2 + 1e-5);
  // The press alone must do the reset; no release is sent. sendEvent delivers it at once, so the
  // bar can be read on the next line.
  QMouseEvent clic(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f.ShapeResetScaleHoriz, &clic);
  EXPECT_EQ(f.TrackBarScaleHoriz->value(), 50);
  const std::vector<double> c = profondeurs();
  for (int32_t k = 0; k < n; ++k) EXPECT_NEAR(c[size_t(k)], a[size_t(k)], 1e-6) << k;
}

TEST_F(VueDetails, AHiddenPanelComputesNothing) {
  TFormVoileAPlat& f = Montrer();
  // Without elements to begin with, the zero count expected after hiding would prove nothing.
  ASSERT_GT(Elements().Count(), 0);
  f.DockDetails->hide();
  // The counter is static, so it still holds the readings made while opening and is cleared just
  // before the call being measured.
  TFormVoileAPlat::s_compteurLireValeursPince = 0;
  f.DessinerVueDetails();
  EXPECT_EQ(TFormVoileAPlat::s_compteurLireValeursPince, 0);
  EXPECT_EQ(Elements().Count(), 0);
  f.DockDetails->show();
  f.DessinerVueDetails();
  EXPECT_GT(TFormVoileAPlat::s_compteurLireValeursPince, 0);
}

TEST_F(VueDetails, IntermediateTitlesShowPercentLengthAndShareOfTheMidValue) {
  TFormVoileAPlat& f = Montrer();
  // Chooses what each title holds: the depth as a percentage of the chord, then its share of a
  // reference depth, and no millimetres. Index 1 of the combo box takes the mid-chord depth as
  // reference, index 0 the maximum.
  f.CheckBoxDisplayValuesInAllUnits->setChecked(true);
  f.CheckBoxDetailsInPercentage->setChecked(true);
  f.CheckBoxDetailsInPercentageOfMid->setChecked(true);
  f.CheckBoxDetailsInMM->setChecked(false);
  f.ComboBoxDetailsIntermediateValuesPercentCalculationMethod->setCurrentIndex(1);
  f.DessinerVueDetails();
  t_Spline* s = zone_panneaux::get_SplinePince(*Zone(), 2);
  // The spline gives depths as fractions of the chord, so 0.085 is written as 8.50%.
  const double r = s->SplineCreux_a_t(0.5f);
  const int32_t j = Courbe(2);
  ASSERT_GE(j, 0);
  for (int32_t p = 0; p < 7; ++p) {
    // The seven titles come right after the curve in the list, from offset 1 to 7.
    const t_GraphicElement& t = *Elements().element(j + 1 + p);
    // Position t and the drawn x run opposite ways: p = 0 is t = 1/8 at x = 7, and p = 6 is t =
    // 7/8 at x = 1.
    const double v = s->SplineCreux_a_t(float(p + 1) / 8);
    // At p = 3 the depth is the reference itself and its share would be 100% in every case, so a
    // single space stands there. The line break remains, which keeps the title two lines high.
    const std::string R = p == 3 ? " " : FormatFixed(v / r * 100, 1) + "%";
    EXPECT_EQ(t.Titre, FormatFixed(v * 100, 2) + "%\r\n" + R) << p;
    EXPECT_NEAR(t.PosTitre[0], (7 - p) / 8.0 * 8, 1e-6);
    EXPECT_EQ(t.CouleurTitre, p % 2 ? TColor(128) : TColor(0));
  }
  // With the maximum as reference the fourth reads its share of the maximum.
  f.ComboBoxDetailsIntermediateValuesPercentCalculationMethod->setCurrentIndex(0);
  f.DessinerVueDetails();
  // The parameters changed: the sail's plans and splines are new.
  s = zone_panneaux::get_SplinePince(*Zone(), 2);
  // Only two of the seven outputs are used: c, the largest depth as a fraction of the chord, and
  // d, its position along the chord.
  float fr, d, c, bk, en, so, c50;
  s->SortirValeurPrecise(fr, d, c, bk, en, so, c50);
  const double v3 = s->SplineCreux_a_t(0.5f);
  // Offset 4 is the mid-chord title. Its share is now written out, since the middle need not be
  // where the curve is deepest.
  EXPECT_EQ(Elements().element(Courbe(2) + 4)->Titre, FormatFixed(v3 * 100, 2) + "%\r\n" + FormatFixed(v3 / c * 100, 1) + "%");
  // The maximum titles.
  f.CheckBoxDetailsInMM->setChecked(true);
  // The maximum's two titles follow the seven positions, at offsets 8 and 9. The chord is in
  // metres, so a depth of 0.1 on a 5 m chord reads 500.0 mm.
  f.DessinerVueDetails();
  EXPECT_EQ(Elements().element(Courbe(2) + 8)->Titre,
            "Max: " + FormatFixed(c * 100, 2) + "%\r\n" + FormatFixed(c * s->Lc() * 1000, 1) + " mm");
  EXPECT_EQ(Elements().element(Courbe(2) + 9)->Titre, "(at " + FormatFixed(d * 100, 1) + "%)");
}

TEST_F(VueDetails, SumsWithoutAnyUnitChosenStayBlank) {
  TFormVoileAPlat& f = Montrer();
  f.CheckBoxDisplayValuesInAllUnits->setChecked(true);
  f.CheckBoxDetailsSums->setChecked(true);
  // With both the share of the mid value and the millimetres off, the sums have nothing to show.
  // Their titles are still drawn, so the element count is checked as well as the text.
  f.CheckBoxDetailsInPercentageOfMid->setChecked(false);
  f.CheckBoxDetailsInMM->setChecked(false);
  f.DessinerVueDetails();
  std::vector<const t_GraphicElement*> sommes = Sommes();
  // The seven sums and the total.
  ASSERT_EQ(sommes.size(), 8u);
  // A blank title may keep its spaces and line breaks; what must be absent is any other character.
  for (const t_GraphicElement* e : sommes) EXPECT_EQ(e->Titre.find_first_not_of(" \r\n"), std::string::npos) << e->Titre;
  // Lengths chosen: the sums show, with "Sums >".
  f.CheckBoxDetailsInMM->setChecked(true);
  f.DessinerVueDetails();
  // The redraw has replaced the elements, so the earlier pointers are dropped. The order is the
  // seven positions, the total, then the row's label.
  sommes = Sommes();
  ASSERT_EQ(sommes.size(), 9u);
  EXPECT_EQ(sommes.back()->Titre, "Sums >");
  EXPECT_EQ(sommes[7]->Titre.rfind("Sum(Max):\r\n", 0), 0u);
  // The position sums add the seams' lengths there.
  double somme0 = 0;
  // Depth fractions cannot be added across seams of different chords, so each is first turned into
  // a length: 0.02 on a 5 m chord adds 0.1 m, or 100.0 mm.
  for (int32_t i = 0; i < zone_requetes::NbCoutures(*Zone()); ++i) {
    t_Spline* s = zone_panneaux::get_SplinePince(*Zone(), i);
    somme0 += s->SplineCreux_a_t(1.0f / 8) * s->Lc();
  }
  // Only the number before the first space is compared, which leaves out the unit and the rest of
  // the title.
  EXPECT_EQ(sommes[0]->Titre.substr(0, sommes[0]->Titre.find(' ')), FormatFixed(somme0 * 1000, 1));
}

TEST_F(VueDetails, VerticalsFollowEachPositionWithTheirStyles) {
  TFormVoileAPlat& f = Montrer();
  f.CheckBoxDetailsShowVerticals->setChecked(true);
  f.DessinerVueDetails();
  // The same tag also marks elements that take part in the framing. The verticals do not, and that
  // is how they are told apart.
  std::vector<const t_GraphicElement*> lignes;
  for (const t_GraphicElement* e : AvecTag(TFormVoileAPlat::kTagLignesDetails))
    if (!e->UtilisePourCadrage) lignes.push_back(e);
  ASSERT_EQ(lignes.size(), 7u);
  // round(w × 255), halves to even.
  const int poids[7] = {178, 128, 230, 153, 230, 128, 178};
  // For example 0.5 × 255 = 127.5 goes up to 128, while 0.7 × 255 = 178.5 goes down to 178. Odd p
  // are the quarters of the chord, drawn solid; even p are the odd eighths, drawn dashed. The
  // middle line is thicker.
  for (int p = 0; p < 7; ++p) {
    EXPECT_EQ(lignes[size_t(p)]->PenStyleCourbe, p % 2 ? psSolid : psDash);
    EXPECT_EQ(lignes[size_t(p)]->CouleurCourbe, p % 2 ? TColor(187) : TColor(0x808080));
    EXPECT_EQ(lignes[size_t(p)]->TransparenceContour, poids[p]) << p;
    EXPECT_EQ(lignes[size_t(p)]->TailleCourbe, p == 3 ? 0.75f : 0.5f);
    // Each vertical has one point per seam, so it bends with the curves instead of being a
    // straight two-point line.
    EXPECT_EQ(lignes[size_t(p)]->ListePoints->Count(), zone_requetes::NbCoutures(*Zone()));
  }
}

TEST_F(VueDetails, TheFramingHoldsTheRowsWithAMargin) {
  TFormVoileAPlat& f = Montrer();
  const int32_t n = zone_requetes::NbCoutures(*Zone());
  TGraphicEditor32& e = *f.GraphicEditorDetails;
  // The x range is the drawn chord, 0 to 8, with more room on the left than on the right. In y,
  // the n + 1 row spacings get 5% more at each end: 9 seams give -1 to 21.
  EXPECT_TRUE(e.FixedRanges());
  EXPECT_NEAR(e.minXminY()[0], -1.5, 1e-6);
  EXPECT_NEAR(e.minXminY()[1], -2 * 0.05 * (n + 1), 1e-6);
  EXPECT_NEAR(e.maxXmaxY()[0], 8.5, 1e-6);
  EXPECT_NEAR(e.maxXmaxY()[1], (n + 1) * 2 + 2 * 0.05 * (n + 1), 1e-5);
  // The maximum line and its end titles.
  bool leech = false, luff = false;
  for (int32_t i = 0; i < Elements().Count(); ++i) {
    leech = leech || Elements().element(i)->Titre == "Leech";
    luff = luff || Elements().element(i)->Titre == "Luff";
  }
  EXPECT_TRUE(leech && luff);
  // No seams.
  f.SetvoileSk(nullptr);
  // The same rule with n = 0 leaves one row spacing of 2 and a margin of 0.1, so the range never
  // collapses to nothing.
  f.DessinerVueDetails();
  EXPECT_NEAR(e.minXminY()[0], -1.5, 1e-6);
  EXPECT_NEAR(e.minXminY()[1], -0.1, 1e-6);
  EXPECT_NEAR(e.maxXmaxY()[0], 8.5, 1e-6);
  EXPECT_NEAR(e.maxXmaxY()[1], 2.1, 1e-6);
}

TEST_F(VueDetails, OtherVizadAddTheirCurvesAndMaximumLine) {
  TFormVoileAPlat& f = Montrer();
  const int32_t seul = Elements().Count();
  f.TBXCheckBoxDisplayAllVizad->setChecked(true);
  // In Qt setChecked does not emit clicked, so the click handler is called by hand.
  f.TBXCheckBoxDisplayAllVizadClick();
  EXPECT_GT(Elements().Count(), seul);
  int32_t lignesMax = 0;
  // The maximum line is recognised by its width, 1.3. There must be one for the whole view,
  // however many sails add curves.
  for (const t_GraphicElement* e : AvecTag(TFormVoileAPlat::kTagLignesDetails))
    if (e->TailleCourbe == 1.3f) ++lignesMax;
  EXPECT_EQ(lignesMax, 1);
}

TEST_F(VueDetails, AZeroChordReadsZeroPercentInEveryView) {
  TFormVoileAPlat& f = Montrer();
  f.TBXRadioButtonPercentage->setChecked(true);
  f.RadioLayoutReal->setChecked(true);
  f.RadioGroupBeforeBroadseamingLayoutClick();
  // A spline left as constructed stands in for a seam with no chord. The window's list holds plain
  // pointers, so this local must stay alive through both drawings.
  T_Spolaire vide;
  auto& pinces = f.f_listePincesReellesPourToutesVoiles[size_t(f.IndiceVoileCourante())];
  ASSERT_FALSE(pinces.empty());
  pinces[0] = &vide;
  f.DessinerVueProjection();
  f.DessinerVueDetails();
  // The titles must read a bare 0%, without decimals and without a failed division by the chord or
  // the reference depth showing through.
  const int32_t j = Courbe(0);
  ASSERT_GE(j, 0);
  for (int32_t p = 0; p < 7; ++p) EXPECT_EQ(Elements().element(j + 1 + p)->Titre, "0%");
  EXPECT_EQ(Elements().element(j + 8)->Titre, "Max: 0%");
  EXPECT_EQ(Elements().element(j + 9)->Titre, "(at 0%)");
  t_liste_GraphicElement& l = f.GraphicEditorProjection->ListeElements();
  bool vu = false;
  // The loop would pass if no title matched, so vu records that at least one was really compared.
  for (int32_t i = 0; i < l.Count(); ++i)
    if (l.element(i)->Tag1 == 0 && l.element(i)->Tag2 == -1 && l.element(i)->DessinerTitre) {
      EXPECT_EQ(l.element(i)->Titre, "0%");
      vu = true;
    }
  EXPECT_TRUE(vu);
  // The list still holds the address of the local spline, which is about to go away. Lowering the
  // flag marks the prepared elements as no longer ready for display.
  f.f_ElementsPretsPourAffichage = false;
}

TEST_F(VueDetails, SeamHeightsWithoutASailAreEvenlySpaced) {
  // Without a sail the heights are (i + 1) / (n + 1): three seams split the height into four equal
  // parts, leaving out 0 and 1 themselves. No seams give an empty list.
  const std::vector<double> h = TFormVoileAPlat::CalculerHauteursCoutures(nullptr, {}, 3);
  ASSERT_EQ(h.size(), 3u);
  EXPECT_DOUBLE_EQ(h[0], 0.25);
  EXPECT_DOUBLE_EQ(h[1], 0.5);
  EXPECT_DOUBLE_EQ(h[2], 0.75);
  EXPECT_TRUE(TFormVoileAPlat::CalculerHauteursCoutures(nullptr, {}, 0).empty());
}

TEST_F(VueDetails, ASeamJoiningTheEdgeMidpointsIsHalfWayUp) {
  t_skeleton* sq = voile->skeleton();
  t_polygone_3d& guindant = sq->contour().guindant().Polygone3d();
  t_polygone_3d& chute = sq->contour().chute().Polygone3d();
  // The midpoints are taken at half the developed length, along the curved edge, and not at half
  // the height in space.
  const t_vect3 g = guindant.PointaRel(0.5f, guindant.longueur_dev(), false);
  const t_vect3 c = chute.PointaRel(0.5f, chute.longueur_dev(), false);
  t_couture* modele = zone_requetes::get_couture(*Zone(), 0);
  // Working on a copy keeps the sail's own seam as it was while the points are replaced.
  std::unique_ptr<t_couture> couture = modele->get_copie();
  // The seam is laid from luff to leech, then from leech to luff: the height must not depend on
  // which end comes first.
  for (bool inverse : {false, true}) {
    t_polygone_3d& p = couture->polygone3d();
    // The copy brings the model's points, and on the second turn those of the first; both must go
    // before the new ends are added.
    p.vider();
    p.ajouter(inverse ? c : g);
    p.ajouter(inverse ? g : c);
    const std::vector<double> h = TFormVoileAPlat::CalculerHauteursCoutures(voile, {couture.get()}, 1);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_NEAR(h[0], 0.5, 1e-4) << inverse;
  }
}

}  // namespace voile_a_plat_details_test
