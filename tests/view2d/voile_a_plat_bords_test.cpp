// The broadseaming window's edge-curve views: the columns and their labels for each state
// and layout, and the elements of one edge (hollows, Max, Mid, chord) on small polygons.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "editor2d/window/graphic_editor32.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/couture_proprietes.h"
#include "support/sail_fixtures.h"
#include "voile_a_plat_fixture.h"

namespace voile_a_plat_bords_test {

using voile_a_plat_fixture::FenetreVoileAPlat;

// A leech in its flat frame: from (0, 0) to (0, p_corde), p_creux deep towards -x, and
// its hollows at each eighth of the chord.
struct Bord {
  t_polygone_2d poly;
  t_liste_polygone_2d creux;
  // The default of seven hollows places the fourth at mid-chord; an even count leaves none there.
  Bord(float p_corde, float p_creux, int p_nbCreux = 7) {
    // Forty steps give 41 points, and each eighth of the chord falls on one of them, since 1/8 =
    // 5/40. The hollows therefore end on points of the edge.
    const int n = 40;
    for (int i = 0; i <= n; ++i) {
      const float t = float(i) / n;
      // The sine is zero at both ends and largest at mid-chord, so the depth there is p_creux
      // itself.
      poly.ajouter({-p_creux * std::sin(float(M_PI) * t), t * p_corde});
    }
    for (int i = 1; i <= p_nbCreux; ++i) {
      const float t = float(i) / (p_nbCreux + 1);
      auto s = std::make_unique<t_polygone_2d>();
      // A hollow runs from the chord to the edge at the same height. With a depth of 0.1 the
      // lengths are about 0.038 at 1/8, 0.071 at 1/4 and 0.1 at 1/2.
      s->ajouter({0, t * p_corde});
      s->ajouter({-p_creux * std::sin(float(M_PI) * t), t * p_corde});
      creux.Ajouter(std::move(s));
    }
  }
};

// Titles come back in drawing order, with an empty string for an untitled element, so a position
// in the result is also an index in the editor's list.
std::vector<std::string> Titres(TGraphicEditor32& p_editeur) {
  std::vector<std::string> t;
  for (int32_t i = 0; i < p_editeur.ListeElements().Count(); ++i) t.push_back(p_editeur.ListeElements().element(i)->Titre);
  return t;
}

// Matches the start of a title only, so "Mid:" and "Mid " can be told apart.
bool Contient(const std::vector<std::string>& p_titres, const std::string& p_debut) {
  for (const std::string& t : p_titres)
    if (t.rfind(p_debut, 0) == 0) return true;
  return false;
}

class VueBord : public FenetreVoileAPlat {
protected:
  // The leech view redrawn with the polygons only, in the after state unless told.
  std::vector<std::string> Dessiner(Bord& p_bord, bool p_avecPoly = true, int p_tab = 1) {
    // Reuses a window the test has already opened, so the options set on it beforehand still
    // apply.
    TFormVoileAPlat& f = fenetre ? *fenetre : Ouvrir();
    f.f_interfaceConnected = false;
    f.TabControlAfterBefore->setCurrentIndex(p_tab);
    // The tests count titles from index 0, so what was drawn earlier must be removed first.
    f.ViderEditeur(*f.GraphicEditorLeech, false);
    f.DessinerCourbeBord(*f.GraphicEditorLeech, &p_bord.creux, p_avecPoly ? &p_bord.poly : nullptr, {-1, 0},
                         TFormVoileAPlat::BordChute);
    return Titres(*f.GraphicEditorLeech);
  }
};

TEST_F(VueBord, WithValueAt50TheMiddleHollowOfSevenReadsMid) {
  // Index 1 is the mode with the value at 50% as reference; the tests that leave the box alone get
  // the maximum.
  Ouvrir().ComboBoxIntermediateValuesPercentCalculationMethod->setCurrentIndex(1);
  fenetre->TBXRadioButtonPercentage->setChecked(true);
  Bord b(1.0f, 0.1f);
  const std::vector<std::string> t = Dessiner(b);
  // The edge, Max, the seven hollows, Mid, "Max at", the chord length, the chord line and its markers.
  ASSERT_EQ(t.size(), 15u);
  // The edge is at 0 and Max at 1, so hollow k of the seven, counted from 0, is at 2 + k.
  EXPECT_EQ(t[1], "Max");
  // Hollow 3 stands at 4/8 of the chord, where the depth is 0.1 for a chord of 1.0. The middle one
  // is given as a share of the chord, while the others are shares of it.
  EXPECT_EQ(t[2 + 3], "Mid: 10.00%");
  EXPECT_EQ(t[2 + 1], "70.7%");  // sin(45°) of the mid value
  EXPECT_EQ(t[9], "Mid 10.00%");
  EXPECT_EQ(t[10], "Max at 50.0%\r\n10.00%");
  EXPECT_EQ(t[11], "Chord length:\r\n1.000 m");
  // The Mid element of a middle hollow shows neither title nor centre.
  EXPECT_FALSE(fenetre->GraphicEditorLeech->ListeElements().element(9)->DessinerTitre);
}

TEST_F(VueBord, WithMaximumValueHollowsArePercentagesOfTheMaxAndNoMidIsAdded) {
  Ouvrir().TBXRadioButtonPercentage->setChecked(true);
  Bord b(1.0f, 0.1f);
  const std::vector<std::string> t = Dessiner(b);
  EXPECT_FALSE(Contient(t, "Mid"));
  // The middle hollow equals the maximum depth, hence 100%. The first one, at 1/8, gives
  // sin(22.5°) = 0.383.
  EXPECT_EQ(t[2 + 3], "100.0%");
  EXPECT_EQ(t[2 + 0], "38.3%");
  // In mm the hollows read as lengths.
  fenetre->TBXRadioButtonMillimeter->setChecked(true);
  const std::vector<std::string> mm = Dessiner(b);
  // Lengths are stored in metres: a depth of 0.1 reads 100 mm.
  EXPECT_EQ(mm[2 + 3], "100.0 mm");
  // With all units, both.
  fenetre->CheckBoxDisplayValuesInAllUnits->setChecked(true);
  EXPECT_EQ(Dessiner(b)[2 + 3], "100.0%\r\n100.0 mm");
}

TEST_F(VueBord, AHollowListOfEvenCountOrRealLayoutBeforeHasNoMiddle) {
  Ouvrir().ComboBoxIntermediateValuesPercentCalculationMethod->setCurrentIndex(1);
  // Six hollows stand at sevenths of the chord, so none is at one half.
  Bord pair(1.0f, 0.1f, 6);
  std::vector<std::string> t = Dessiner(pair);
  // The colon marks a hollow that serves as the middle value; the separate Mid element has a space
  // instead and is still drawn.
  EXPECT_FALSE(Contient(t, "Mid:"));
  EXPECT_TRUE(Contient(t, "Mid "));
  Bord b(1.0f, 0.1f);
  // Here the count is odd again, so it is the real layout before broadseaming that removes the
  // middle hollow.
  fenetre->RadioLayoutReal->setChecked(true);
  t = Dessiner(b, true, /*p_tab=*/0);
  EXPECT_FALSE(Contient(t, "Mid:"));
}

TEST_F(VueBord, AZeroChordGivesZeroPercentForTheMax) {
  Ouvrir().TBXRadioButtonPercentage->setChecked(true);
  Bord b(1.0f, 0.1f);
  // Moving the last point onto the first gives a chord of length zero, the divisor of the
  // percentage. The depth of the points between is unchanged.
  b.poly.set_element(b.poly.Count() - 1, b.poly.premier());
  const std::vector<std::string> t = Dessiner(b);
  // Makes sure the loop below has a title to examine; otherwise it could pass without checking
  // anything.
  ASSERT_TRUE(Contient(t, "Max at "));
  for (const std::string& s : t) {
    if (s.rfind("Max at ", 0) == 0) {
      // Only the second line is compared, as the position printed after "Max at" is not the
      // subject here.
      EXPECT_EQ(s.substr(s.find("\r\n")), "\r\n0%");
    }
  }
}

TEST_F(VueBord, WithoutTheEdgeTheLongestHollowIsTheReference) {
  Ouvrir().TBXRadioButtonPercentage->setChecked(true);
  Bord b(1.0f, 0.1f);
  const std::vector<std::string> t = Dessiner(b, /*p_avecPoly=*/false);
  // Hollows only: no Max, no "Max at", no chord.
  ASSERT_EQ(t.size(), 7u);
  // w is unknown (0): the reference reads "<0%>".
  EXPECT_EQ(t[3], "<0%>");
  // Without the edge and Max the hollows start at index 0. The reference is the longest hollow,
  // 0.1, so the first is still 38.3% of it.
  EXPECT_EQ(t[0], "38.3%");
}

TEST_F(VueBord, HollowsWithNaNPointsDrawWithoutCrashing) {
  Ouvrir();
  Bord b(1.0f, 0.1f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Only the edge end of the third hollow becomes NaN; its end on the chord stays finite.
  b.creux.get_element(2)->set_element(1, {nan, nan});
  // One coordinate alone is NaN here, so a check on y would not notice this point.
  b.poly.set_element(5, {nan, 0.2f});
  EXPECT_NO_THROW(Dessiner(b));
  // Building the elements and painting them are separate steps, and both must accept the NaN
  // values.
  EXPECT_NO_THROW(fenetre->GraphicEditorLeech->Retracer(true));
  // Before broadseaming the edge is smoothed through its points, the real layout through the hollows.
  EXPECT_NO_THROW(Dessiner(b, true, /*p_tab=*/0));
  fenetre->RadioLayoutReal->setChecked(true);
  EXPECT_NO_THROW(Dessiner(b, true, /*p_tab=*/0));
  EXPECT_NO_THROW(fenetre->GraphicEditorLeech->Retracer(true));
}

TEST_F(FenetreVoileAPlat, AfterBroadseamingTheMiterColumnIsHidden) {
  TFormVoileAPlat& f = Ouvrir();
  f.TabControlAfterBefore->setCurrentIndex(1);
  f.MAJ();
  EXPECT_TRUE(f.TBXAlignmentPanelMiter->isHidden());
  EXPECT_EQ(f.LabelMiter->text().toStdString(), "Miter curve");
  EXPECT_EQ(f.LabelLeech->text().toStdString(), "Leech");
  EXPECT_EQ(f.LabelLuff->text().toStdString(), "Luff");
  EXPECT_GT(f.GraphicEditorFoot->ListeElements().Count(), 0);
  EXPECT_GT(f.GraphicEditorLeech->ListeElements().Count(), 0);
  EXPECT_TRUE(f.ImageWarningAfterBroadseaming->isHidden());
  // Other vizad add their (empty) miter polygons.
  f.TBXCheckBoxDisplayAllVizad->setChecked(true);
  // The handler is called explicitly after the box is checked, as it is what redraws the columns.
  f.TBXCheckBoxDisplayAllVizadClick();
  // One element for each sail of the boat other than the displayed one, which adds nothing to this
  // column.
  EXPECT_EQ(f.GraphicEditorMiter->ListeElements().Count(), bateau->liste_voiles().Count() - 1);
}

TEST_F(FenetreVoileAPlat, TheColumnsShareThePanelByThirdsBeforeAndHalvesAfter) {
  TFormVoileAPlat& f = Ouvrir();
  f.resize(1200, 800);
  f.show();
  // The widths are settled by the layout while events are processed, so they are read after this
  // call, and again after the tab change below.
  QApplication::processEvents();
  const double largeur = f.PanelLeechLuff2->width();
  // With a narrow panel, the tolerance of 4 pixels could no longer tell a third from a half.
  ASSERT_GT(largeur, 150);
  EXPECT_NEAR(f.TBXAlignmentPanelLeech->width(), largeur / 3, 4);
  EXPECT_NEAR(f.TBXAlignmentPanelLuff->width(), largeur / 3, 4);
  f.TabControlAfterBefore->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_TRUE(f.TBXAlignmentPanelMiter->isHidden());
  EXPECT_NEAR(f.TBXAlignmentPanelLeech->width(), largeur / 2, 4);
  EXPECT_NEAR(f.TBXAlignmentPanelLuff->width(), largeur / 2, 4);
}

TEST_F(FenetreVoileAPlat, BeforeBroadseamingTheLabelsFollowTheLayout) {
  TFormVoileAPlat& f = Ouvrir();
  f.MAJ();
  EXPECT_FALSE(f.TBXAlignmentPanelMiter->isHidden());
  EXPECT_EQ(f.LabelMiter->text().toStdString(), "2D miter curve (Average)");
  EXPECT_GT(f.GraphicEditorMiter->ListeElements().Count(), 0);
  f.RadioLayoutReal->setChecked(true);
  // The handler applies the new layout; the texts and the emptied editors below are its result.
  f.RadioGroupBeforeBroadseamingLayoutClick();
  EXPECT_EQ(f.LabelMiter->text().toStdString(), "Miter curve (Not available)");
  EXPECT_EQ(f.LabelLeech->text().toStdString(), "Leech (real)");
  EXPECT_EQ(f.LabelLuff->text().toStdString(), "Luff (real)");
  EXPECT_EQ(f.GraphicEditorFoot->ListeElements().Count(), 0);
  EXPECT_EQ(f.GraphicEditorHead->ListeElements().Count(), 0);
  EXPECT_EQ(f.GraphicEditorMiter->ListeElements().Count(), 0);
  EXPECT_TRUE(f.ImageWarningAfterBroadseaming->isHidden());
}

TEST_F(FenetreVoileAPlat, ASymmetricSailNamesItsHalfOrEntireEdges) {
  struct Cas {
    int tab;
    bool demi;
    const char *chute, *miter, *guindant;
  };
  // The half-sail flag changes the texts before broadseaming. After it, the luff column of a
  // symmetric sail is named as the miter curve.
  const Cas cas[] = {{0, false, "Leech (entire sail)", "2D miter curve", "Luff (entire sail)"},
                     {0, true, "Leech (half/folded sail)", "2D miter curve", "Luff (half/folded sail)"},
                     {1, false, "Leech", "Miter curve", "Miter curve"}};
  TFormVoileAPlat& f = Ouvrir();
  t_VoileSk seule;
  // The window now points to a local sail, so the pointer must be put back before the end of the
  // test: the window outlives this variable.
  f.f_voileSk = &seule;  // the labels only read the sail's flags
  seule.Setskeleton(testsupport::LoadSkeleton(testsupport::FlatSailStream(), testsupport::kFarFutureStamp, rtSingle, &seule));
  seule.skeleton()->SetSymetrique(true);
  for (const Cas& c : cas) {
    seule.SetutiliseDemiSpiPourCalculChute(c.demi);
    f.TabControlAfterBefore->setCurrentIndex(c.tab);
    std::string chute, miter, guindant;
    f.TextesColonnes(chute, miter, guindant);
    EXPECT_EQ(chute, c.chute);
    EXPECT_EQ(miter, c.miter);
    EXPECT_EQ(guindant, c.guindant);
  }
  // Gives the window back the fixture's sail before the local one is destroyed.
  f.f_voileSk = voile;
}

TEST_F(FenetreVoileAPlat, OtherVizadAreDrawnAtTheSameChord) {
  TFormVoileAPlat& f = Ouvrir();
  f.MAJ();
  // Counted with the displayed sail alone, as the base for the single element added below.
  const int32_t seul = f.GraphicEditorLeech->ListeElements().Count();
  f.TBXCheckBoxDisplayAllVizad->setChecked(true);
  f.TBXCheckBoxDisplayAllVizadClick();
  ASSERT_EQ(f.GraphicEditorLeech->ListeElements().Count(), seul + 1);
  // The other sail is drawn first, at index 0, which pushes the displayed edge to index 1.
  const t_GraphicElement* autre = f.GraphicEditorLeech->ListeElements().element(0);
  const t_GraphicElement* bord = f.GraphicEditorLeech->ListeElements().element(1);
  ASSERT_NE(autre->ListePoints, nullptr);
  // The chord is the straight distance from the first to the last point, whatever the shape
  // between them.
  auto corde = [](const t_liste_vect2& p) {
    const t_vect2 a = p.premier(), b = p.dernier();
    return std::hypot(b[0] - a[0], b[1] - a[1]);
  };
  EXPECT_NEAR(corde(*autre->ListePoints), corde(*bord->ListePoints), 1e-3);
}

TEST_F(FenetreVoileAPlat, ASeamTakeUpShowsTheWarningAfterBroadseamingWithTheRealLayout) {
  TFormVoileAPlat& f = Ouvrir();
  f.RadioLayoutReal->setChecked(true);
  f.TabControlAfterBefore->setCurrentIndex(1);
  f.MAJ();
  // No seam has a take-up yet, so the right tab and layout alone do not raise the warning.
  EXPECT_TRUE(f.ImageWarningAfterBroadseaming->isHidden());
  // The seams are taken from the real plan before broadseaming, although the warning is shown in
  // the after state.
  t_plan_de_coupe* plan = voile->planDePinceBeforeBroadseamingReel();
  ASSERT_NE(plan, nullptr);
  std::vector<t_couture*> coutures;
  zone_requetes::RemplirListFinalSeams(*plan->arbre_zones(), coutures);
  zone_requetes::RemplirListZoneSeams(*plan->arbre_zones(), coutures);
  // back() on an empty vector is undefined, so the test must stop here if no seam was found.
  ASSERT_FALSE(coutures.empty());
  coutures.back()->f_PanelTakeUpParams = std::make_unique<t_PanelTakeUpParams>();
  coutures.back()->f_PanelTakeUpParams->f_takeUpValueEndPt = 0.002f;
  // The parameters are written directly into the seam, so the edges are redrawn for the warning to
  // be evaluated again.
  f.DessinerBords();
  EXPECT_FALSE(f.ImageWarningAfterBroadseaming->isHidden());
  // Before broadseaming, or with the virtual layout, it stays hidden.
  f.TabControlAfterBefore->setCurrentIndex(0);
  EXPECT_TRUE(f.ImageWarningAfterBroadseaming->isHidden());
  f.TabControlAfterBefore->setCurrentIndex(1);
  f.RadioLayoutVirtual->setChecked(true);
  f.DessinerBords();
  EXPECT_TRUE(f.ImageWarningAfterBroadseaming->isHidden());
  // The seam belongs to the fixture's sail, so the parameters added here are removed at the end.
  coutures.back()->f_PanelTakeUpParams.reset();
}

}  // namespace voile_a_plat_bords_test
