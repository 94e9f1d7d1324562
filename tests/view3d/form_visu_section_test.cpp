/*
 * Tests the window that controls how a sail's sections, verticals and curvatures are displayed. A
 * fixture supplies two sails, a batten plan can be added with a known rectangular outline, and the
 * tests move the window's bars and then read its labels, its plot and the sails' own fields. The
 * window takes its reference plane from the chosen sail, computes section lines across the outline
 * and hands them to the skeleton, while settings for verticals and curvatures go to the mould
 * surface of every sail in the list. A counter in the rebuild callback shows when a change leads
 * to a new scene. Skeletons and surfaces point to lists owned by the window, so its lifetime
 * matters as much as its values.
 */
#include "view3d/form_visu_section.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolBar>

#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "rig/bateau.h"
#include "sail_placement/tri_cordes.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/registry_fixture.h"
#include "support/sail_fixtures.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "editor2d/window/graphic_editor32.h"
#include "visu_qt_app.h"

namespace form_visu_section_test {

constexpr float kTol = 1e-5f;

// The first corner is added again at the end to close the outline, which makes five points for
// four corners. All of them lie at z = 0.
std::unique_ptr<t_polygone_3d> rectangle(float x0, float y0, float x1, float y1) {
  auto p = std::make_unique<t_polygone_3d>();
  for (t_vect3 v : {t_vect3{x0, y0, 0}, t_vect3{x1, y0, 0}, t_vect3{x1, y1, 0}, t_vect3{x0, y1, 0},
                    t_vect3{x0, y0, 0}})
    p->ajouter(v);
  return p;
}

// Gives the sail a batten plan whose root outline is the rectangle, in the given plane.
void donnerPlanDeLattes(t_VoileSk& voile, float x0, float y0, float x1, float y1, t_vect3 origine = {0, 0, 0},
                        t_vect3 u = {1, 0, 0}, t_vect3 v = {0, 1, 0}, t_vect3 n = {0, 0, 1}) {
  // The plan is built without the mould (a base surface has no outline).
  std::unique_ptr<t_surface_trimora> moule = std::move(voile.f_SurfaceMoule);
  voile.f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(&voile, 1);
  // The mould was only set aside while the plan was built; without this line the sail would lose
  // it, and the tests that read surfaceMoule() would have nothing to look at.
  voile.f_SurfaceMoule = std::move(moule);
  t_plan_de_coupe* plan = voile.f_PlanDeLattes.get();
  // One index for each of the five outline points, the repeated corner included.
  auto indices = std::make_unique<t_liste_indice>();
  for (int32_t i = 0; i < 5; ++i) indices->ajouter(i);
  // The rectangle is built twice because each call hands over a separate object through a
  // unique_ptr.
  plan->f_arbre_zones = std::make_unique<t_arbre_zones>(rectangle(x0, y0, x1, y1), std::move(indices),
                                                        rectangle(x0, y0, x1, y1), plan, nullptr, nullptr);
  t_contour_zone& c = *plan->arbre_zones()->contour();
  // The plane is written directly and marked as known, so that SetVoileSk finds exactly the values
  // given here.
  c.f_barycentre_coins = origine;
  c.f_barycentre_coins_ok = true;
  c.f_PlanRef_U = u, c.f_PlanRef_V = v, c.f_PlanRef_Norm = n;
  c.f_PlanRef_ok = true;
}

// Owns the sails and the window. The window receives the list and the sail as plain pointers, so
// both must stay alive while it is used.
class FormVisuSection : public testsupport::RegistryFixture {
protected:
  // The Qt application and the global software object come first, since the windows opened later
  // depend on both. A stored width of -1 selects the designed size and position.
  void SetUp() override {
    RegistryFixture::SetUp();
    visu_qt_app::visuApplication();
    CreateTrimoraSoftware();
    TrimoraSoftware->ReloadConfig(kViewerRegistryPath);
    TrimoraSoftware->Config().confWindows.confFormVisuSection.width = -1;
    // Two sails in the boat's list; the first has a skeleton, both a mould surface.
    for (int i = 0; i < 2; ++i) {
      auto voile = std::make_unique<t_VoileSk>();
      voile->f_SurfaceMoule = std::make_unique<t_surface_trimora>();
      // Only the first sail gets a skeleton, so the second serves for the cases where there is
      // none.
      if (i == 0) voile->f_skeleton = testsupport::LoadSkeleton(testsupport::FlatSailDesign());
      voiles.ajouter(std::make_unique<t_elt_listeVoiles>(std::move(voile), nullptr, -1, "", 0, 0, 0));
    }
  }
  // The window writes its settings when destroyed, so it must go before the software object that
  // holds the configuration.
  void TearDown() override {
    fenetre.reset();
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  // The callback only counts, so no scene is built. Opening may already raise the counter, and
  // tests that count rebuilds set it to zero afterwards. No sail is selected yet.
  TFormVisuSection& ouvrir() {
    fenetre = std::make_unique<TFormVisuSection>();
    fenetre->f_OnReconstruireScene = [this] { ++reconstructions; };
    fenetre->SetlisteVoileSk(&voiles);
    return *fenetre;
  }
  t_VoileSk& voile(int i = 0) { return *voiles.get_voileSk(i); }
  // The window on the first sail, with its batten plan as given.
  TFormVisuSection& ouvrirSur(float x0, float y0, float x1, float y1) {
    // The plan must be in place before SetVoileSk, which reads the reference plane from it; MAJ
    // then computes the lines.
    donnerPlanDeLattes(voile(), x0, y0, x1, y1);
    TFormVisuSection& f = ouvrir();
    f.SetVoileSk(&voile());
    f.MAJ();
    return f;
  }
  // Returns a copy of the element, but its ListePoints still points to the window's list and is
  // valid only until the lines are computed again.
  static t_GraphicElement element(TFormVisuSection& f, int32_t i) {
    t_GraphicElement e;
    f.GraphicEditorCoupe->ListeElements().get_element(i, e);
    return e;
  }
  static std::string texte(const QLabel* l) { return l->text().toStdString(); }
  static std::vector<float> valeurs(const t_liste_reels& l) {
    std::vector<float> v;
    for (int32_t i = 0; i < l.Count(); ++i) v.push_back(l.GET_valeur(i));
    return v;
  }

  // Declared before the window, so that the sails are still there when the window is destroyed.
  t_liste_voiles voiles;
  std::unique_ptr<TFormVisuSection> fenetre;
  int reconstructions = 0;
};

// ---- Creation and destruction -----------------------------------------------------------

TEST_F(FormVisuSection, CreationTakesTheSevenPositionsFromTheDefaultSettings) {
  TFormVisuSection& f = ouvrir();
  EXPECT_EQ(f.windowTitle().toStdString(), "Sections / Verticals / Curvatures");
  EXPECT_EQ(f.TrackBarAngle->value(), 0);
  EXPECT_EQ(f.TrackBarPas->value(), 10);
  // Position 0 is a factor of 1, not 0: the label shows 1 + position / 10, hence "x 1.0" here and
  // "x 1.5" at position 5.
  EXPECT_EQ(f.TrackBarAmplificationCoupes->value(), 0);
  EXPECT_EQ(f.TrackBarNbVert->value(), 10);
  EXPECT_EQ(f.TrackBarOffsetVerticales->value(), 0);
  EXPECT_EQ(f.TrackBarVerticalInterval->value(), 100);
  EXPECT_EQ(f.TrackBarAmplificationVerticales->value(), 0);
  EXPECT_TRUE(f.f_interfaceConnected);
  EXPECT_TRUE(f.f_modeGaussMinMax);
  // -1 means that no constant band is active; otherwise the field holds the width of the band.
  EXPECT_EQ(f.f_sizeBandVerticales, -1);
  // A stored width below zero keeps the designed size at left 0, top 400.
  EXPECT_EQ(f.geometry().topLeft(), QPoint(0, 400));
  EXPECT_EQ(f.geometry().size(), QSize(260, 520));
  // Every label shows its value.
  EXPECT_EQ(texte(f.LabelAngle), "0\u00B0");
  EXPECT_EQ(texte(f.LabelPas), " 10");
  EXPECT_EQ(texte(f.LabelAmplCoupes), "x 1.0");
  EXPECT_EQ(texte(f.LabelCurvatureAmpl), "1.0");
  EXPECT_EQ(texte(f.LabelNbVert), "10");
  EXPECT_EQ(texte(f.LabelGaussTitleRangeOrMin), "Min");
  EXPECT_EQ(texte(f.LabelGaussTitleOffsetOrMax), "Max");
}

TEST_F(FormVisuSection, StoredSettingsAndPlacementAreReadAndWrittenBack) {
  t_configRecord& c = TrimoraSoftware->Config();
  // The bars hold whole numbers, so stored values are rounded: 44.6 becomes 45 and 20.4 becomes
  // 20.
  c.View3D.SectionsAngle = 44.6f;
  c.View3D.SectionsNumber = 7;
  c.View3D.SectionsScale = 20.4f;
  c.View3D.VerticalsNumber = 5;
  c.View3D.VerticalsStart = 10;
  c.View3D.VerticalsEnd = 80;
  c.View3D.VerticalsScale = 30;
  // The order is width, height, top, left, as the expected rectangle at x 50 and y 40 shows.
  c.confWindows.confFormVisuSection = {false, 300, 500, 40, 50, 0};
  TFormVisuSection& f = ouvrir();
  EXPECT_EQ(f.TrackBarAngle->value(), 45);
  EXPECT_EQ(f.TrackBarAmplificationCoupes->value(), 20);
  EXPECT_EQ(f.geometry(), QRect(50, 40, 300, 500));
  f.TrackBarAngle->setValue(120);
  f.TrackBarPas->setValue(3);
  f.TrackBarVerticalInterval->setValue(60);
  f.resize(310, 520);
  fenetre.reset();
  EXPECT_FLOAT_EQ(c.View3D.SectionsAngle, 120);
  EXPECT_EQ(c.View3D.SectionsNumber, 3);
  // The rounded position of the bar is written back, so the stored 20.4 becomes 20 even though
  // nobody moved that bar.
  EXPECT_FLOAT_EQ(c.View3D.SectionsScale, 20);
  EXPECT_EQ(c.View3D.VerticalsNumber, 5);
  EXPECT_FLOAT_EQ(c.View3D.VerticalsStart, 10);
  EXPECT_FLOAT_EQ(c.View3D.VerticalsEnd, 60);
  EXPECT_FLOAT_EQ(c.View3D.VerticalsScale, 30);
  EXPECT_EQ(c.confWindows.confFormVisuSection.width, 310);
  EXPECT_EQ(c.confWindows.confFormVisuSection.height, 520);
  EXPECT_EQ(c.confWindows.confFormVisuSection.left, 50);
  EXPECT_EQ(c.confWindows.confFormVisuSection.top, 40);
}

// ---- Reference plane and sections ------------------------------------------------------

TEST_F(FormVisuSection, SetVoileSkTakesThePlaneOfTheBattenPlanOutline) {
  // A plane that differs from the default in its origin and all three axes, so values left at
  // their defaults would be noticed.
  donnerPlanDeLattes(voile(), 0, 0, 1, 1, {1, 2, 3}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
  TFormVisuSection& f = ouvrir();
  // Both flags are lowered first, to show that SetVoileSk raises them again.
  f.f_sectionsModifiees = f.f_verticalesModifiees = false;
  f.SetVoileSk(&voile());
  EXPECT_EQ(f.f_OriginePlan, (t_vect3{1, 2, 3}));
  EXPECT_EQ(f.f_uPlan, (t_vect3{0, 1, 0}));
  EXPECT_EQ(f.f_vPlan, (t_vect3{0, 0, 1}));
  EXPECT_EQ(f.f_NormPlan, (t_vect3{1, 0, 0}));
  EXPECT_EQ(f.f_skeleton, voile().skeleton());
  EXPECT_TRUE(f.f_sectionsModifiees);
  EXPECT_TRUE(f.f_verticalesModifiees);
  // A sail without a batten plan: the default plane.
  f.SetVoileSk(&voile(1));
  EXPECT_EQ(f.f_OriginePlan, (t_vect3{0, 0, 0}));
  EXPECT_EQ(f.f_uPlan, (t_vect3{1, 0, 0}));
  EXPECT_EQ(f.f_vPlan, (t_vect3{0, 1, 0}));
  EXPECT_EQ(f.f_NormPlan, (t_vect3{0, 0, 1}));
  EXPECT_EQ(f.f_skeleton, nullptr);
}

TEST_F(FormVisuSection, SectionsFillTheOutlineOnBothSidesOfTheCentralLine) {
  // Angle 0 and 10 sections: the outline spans 5 across the lines, the step is 0.5.
  TFormVisuSection& f = ouvrirSur(-3, -2.2f, 3, 2.8f);
  // From y = 0, five steps of 0.5 reach 2.5 below the top at 2.8. Downwards, four steps reach -2,
  // and a fifth at -2.5 would pass the bottom at -2.2.
  EXPECT_EQ(f.f_nbSectionsADroite, 5);  // y = 0.5 .. 2.5
  EXPECT_EQ(f.f_nbSectionsAGauche, 4);  // y = -0.5 .. -2
  // The central line, five on the right and four on the left make ten. They are stored in that
  // order, and the plot and its colours rely on it.
  ASSERT_EQ(f.f_listeDroitesSections.size(), 10u);
  const std::vector<float> ordonnees = {0, 0.5f, 1, 1.5f, 2, 2.5f, -0.5f, -1, -1.5f, -2};
  for (size_t i = 0; i < ordonnees.size(); ++i) {
    const t_liste_vect2& d = *f.f_listeDroitesSections[i];
    ASSERT_EQ(d.Count(), 2);
    EXPECT_NEAR(d.get_element(0)[0], -3, kTol) << i;  // ordered along the line's direction
    EXPECT_NEAR(d.get_element(1)[0], 3, kTol) << i;
    EXPECT_NEAR(d.get_element(0)[1], ordonnees[i], kTol) << i;
  }
  // The outline in the plane is element 0, then the lines in the same order.
  ASSERT_EQ(f.GraphicEditorCoupe->ListeElements().Count(), 11);
  const t_GraphicElement contour = element(f, 0);
  EXPECT_EQ(contour.ListePoints, f.f_polyContourProjete.get());
  EXPECT_FALSE(contour.Editer);
  EXPECT_FALSE(contour.DessinerPointControle);
  // The projected outline keeps the repeated first corner, so it has five points.
  EXPECT_EQ(f.f_polyContourProjete->Count(), 5);
  EXPECT_EQ(element(f, 1).ListePoints, f.f_listeDroitesSections[0]);
  // Only the central line can be edited; the line after it is checked as fixed.
  EXPECT_TRUE(element(f, 1).Editer);
  EXPECT_FALSE(element(f, 2).Editer);
  // The skeleton holds the window's lines, the scale and, after the refresh, the count.
  const t_skeleton& s = *voile().skeleton();
  // The skeleton keeps the address of the window's own list, not a copy, so the lines it sees
  // change whenever the window computes them again.
  EXPECT_EQ(s.f_ptr_listeDroitesSections, &f.f_listeDroitesSections);
  EXPECT_EQ(s.proprietes_coupes().nombre, 10);
  EXPECT_FALSE(f.f_sectionsModifiees);
}

// Colours hold red in the low byte, green in the second and blue in the third. Plot index 2 is the
// first line on the right: 198 / 5 = 39.6 rounds to 40, and blue takes the remaining 160.
TEST_F(FormVisuSection, SectionColoursFollowThePlotIndex) {
  TFormVisuSection& f = ouvrirSur(-3, -2.2f, 3, 2.8f);
  struct Cas {
    int32_t indice, couleur;
  };
  // Right side: red round(198 k / 5) with k = i - 1, blue 200 - red; left side: green
  // round(198 k / 4) with k = i - 6, blue 200 - green.
  const std::vector<Cas> cas = {
      {0, 255},
      {1, 0xFF0000},
      {2, 40 | (160 << 16)},
      {6, 198 | (2 << 16)},
      {7, (50 << 8) | (150 << 16)},   // 49.5 rounds to even
      {8, (99 << 8) | (101 << 16)},
      {10, (198 << 8) | (2 << 16)},
  };
  for (const Cas& c : cas) EXPECT_EQ(element(f, c.indice).CouleurCourbe, c.couleur) << c.indice;
}

TEST_F(FormVisuSection, NarrowOutlineUsesTheSmallestStep) {
  // Spans 0.06 across for 10 sections: 0.006 is raised to 0.01.
  TFormVisuSection& f = ouvrirSur(-1, -0.025f, 1, 0.035f);
  // With a step of 0.01, three lines fit below 0.035 and two above -0.025. The bar's ten sections
  // are therefore not reached.
  EXPECT_EQ(f.f_nbSectionsADroite, 3);
  EXPECT_EQ(f.f_nbSectionsAGauche, 2);
  EXPECT_NEAR(f.f_listeDroitesSections[1]->get_element(0)[1], 0.01f, kTol);
}

TEST_F(FormVisuSection, ButtonVSetsNinetyAndRecomputes) {
  TFormVisuSection& f = ouvrirSur(-3, -2.2f, 3, 2.8f);
  f.SpeedButtonAngle90Click();
  EXPECT_EQ(f.TrackBarAngle->value(), 90);
  EXPECT_EQ(texte(f.LabelAngle), "90\u00B0");
  // The central line now runs along y, from the bottom to the top.
  const t_liste_vect2& centrale = *f.f_listeDroitesSections[0];
  // At 90 degrees the central line passes through x = 0, and its ends are where it meets the
  // bottom and the top of the outline.
  EXPECT_NEAR(centrale.get_element(0)[0], 0, kTol);
  EXPECT_NEAR(centrale.get_element(0)[1], -2.2f, kTol);
  EXPECT_NEAR(centrale.get_element(1)[1], 2.8f, kTol);
  f.SpeedButtonAngle0Click();
  EXPECT_EQ(f.TrackBarAngle->value(), 0);
  // Going back to 0 degrees must give the first layout again, with no trace of the turned one.
  EXPECT_EQ(f.f_nbSectionsADroite, 5);
}

TEST_F(FormVisuSection, CentralLineMissingTheOutlineGivesNoLine) {
  TFormVisuSection& f = ouvrirSur(-3, -2.2f, 3, 2.8f);
  ASSERT_EQ(f.f_nbSectionsADroite, 5);
  // The new outline lies between y = 1 and y = 2, so the central line at y = 0 does not cross it.
  donnerPlanDeLattes(voile(), -3, 1, 3, 2);
  f.MAJ();
  EXPECT_TRUE(f.f_listeDroitesSections.empty());
  // The skeleton still points to the window's list, which is now empty, so it draws no section
  // rather than the old ones.
  EXPECT_EQ(voile().skeleton()->f_ptr_listeDroitesSections, &f.f_listeDroitesSections);
  EXPECT_EQ(f.GraphicEditorCoupe->ListeElements().Count(), 1);  // the outline alone
  EXPECT_EQ(f.f_nbSectionsADroite, 5);                     // the counts stay
}

TEST_F(FormVisuSection, LabelsOfCountAndScale) {
  TFormVisuSection& f = ouvrirSur(-3, -2.2f, 3, 2.8f);
  f.TrackBarPas->setValue(5);
  // The count is shown with two digits after a space, so 5 reads " 05".
  EXPECT_EQ(texte(f.LabelPas), " 05");
  f.TrackBarAmplificationCoupes->setValue(5);
  EXPECT_EQ(texte(f.LabelAmplCoupes), "x 1.5");
  // The skeleton gets position / 100, here 0.05, while the label shows the factor 1.5.
  EXPECT_FLOAT_EQ(voile().skeleton()->ScaleCoupes(), 0.05f);
}

TEST_F(FormVisuSection, NoSailGivesAnEmptyPlotAndARefreshThatDoesNothing) {
  TFormVisuSection& f = ouvrir();
  // Cleared after opening, so that only the actions below are counted.
  reconstructions = 0;
  f.TrackBarPas->setValue(12);
  EXPECT_EQ(f.GraphicEditorCoupe->ListeElements().Count(), 0);
  EXPECT_EQ(texte(f.LabelPas), " 12");
  EXPECT_EQ(texte(f.LabelAngle), "0\u00B0");
  f.BitBtnRefreshCoupeClick();
  EXPECT_EQ(reconstructions, 0);
  // A sail without a batten plan is handled alike.
  f.SetVoileSk(&voile(1));
  f.MAJ();
  EXPECT_EQ(f.GraphicEditorCoupe->ListeElements().Count(), 0);
}

// ---- Refresh ----------------------------------------------------------------------------

TEST_F(FormVisuSection, WithoutAutoRefreshOnlyRefreshRebuilds) {
  TFormVisuSection& f = ouvrirSur(-3, -2.2f, 3, 2.8f);
  // With this box off, moving a bar still updates the label and the values on the surface, but the
  // scene is not rebuilt.
  f.CheckBoxAutoRefresh->setChecked(false);
  reconstructions = 0;
  f.TrackBarPas->setValue(4);
  // The amplitude is position / 40, so 80 gives 2.0. It reaches the surface at once, while the
  // section count waits for the refresh.
  f.TrackBarAmplMaxCurbure->setValue(80);
  f.TrackBarNbVert->setValue(6);
  EXPECT_EQ(reconstructions, 0);
  EXPECT_EQ(texte(f.LabelPas), " 04");
  EXPECT_FLOAT_EQ(voile().surfaceMoule()->f_amplituteAffichageCourburesPrincipales, 2.0f);
  EXPECT_EQ(voile().skeleton()->proprietes_coupes().nombre, 10);  // handed on by the refresh
  f.BitBtnRefreshCoupe->click();
  EXPECT_EQ(reconstructions, 1);
  EXPECT_EQ(voile().skeleton()->proprietes_coupes().nombre, 4);
  EXPECT_EQ(f.f_repartitionVerticales->Count(), 6);
}

TEST_F(FormVisuSection, GlobalRefreshDoesNotAskForAnotherRebuild) {
  TFormVisuSection& f = ouvrirSur(-3, -2.2f, 3, 2.8f);
  reconstructions = 0;
  // Set while the whole view is already being refreshed, so that MAJ does not ask for a second
  // rebuild in the middle of it.
  f.SetRefreshGlobalDemande(true);
  f.MAJ();
  EXPECT_EQ(reconstructions, 0);
  f.SetRefreshGlobalDemande(false);
  f.MAJ();
  EXPECT_EQ(reconstructions, 1);
}

TEST_F(FormVisuSection, ModifiedFlagsHandTheCountOnOncePerChange) {
  TFormVisuSection& f = ouvrirSur(-3, -2.2f, 3, 2.8f);
  // A value the bars did not produce: if it survives the refresh, the count was not handed on
  // again. SetVoileSk then raises the flag, and the next refresh writes 10 over it.
  voile().skeleton()->f_proprietes_coupes.nombre = 99;
  f.BitBtnRefreshCoupeClick();
  EXPECT_EQ(voile().skeleton()->proprietes_coupes().nombre, 99);
  f.SetVoileSk(&voile());
  f.BitBtnRefreshCoupeClick();
  EXPECT_EQ(voile().skeleton()->proprietes_coupes().nombre, 10);
}

// ---- Verticals --------------------------------------------------------------------------

TEST_F(FormVisuSection, VerticalPositionsFromTheFrontOrTheBack) {
  TFormVisuSection& f = ouvrirSur(-3, -2.2f, 3, 2.8f);
  f.TrackBarVerticalInterval->setValue(70);
  f.TrackBarOffsetVerticales->setValue(10);
  f.TrackBarNbVert->setValue(4);
  const std::vector<float> avant = valeurs(*f.f_repartitionVerticales);
  ASSERT_EQ(avant.size(), 4u);
  // Four positions from 10% to 70% are 60 / 3 = 20% apart: 0.1, 0.3, 0.5 and 0.7.
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(avant[i], 0.1f + 0.2f * float(i), kTol);
  EXPECT_EQ(texte(f.LabelInterval), "10% ->70%");
  EXPECT_EQ(texte(f.LabelOffsetVerticales), "10%");
  EXPECT_EQ(texte(f.LabelNbVert), "4");
  f.RadioButtonAft->click();
  const std::vector<float> arriere = valeurs(*f.f_repartitionVerticales);
  ASSERT_EQ(arriere.size(), 4u);
  // Measured from the back, each position p becomes 1 - p, and the list still rises: 0.3, 0.5, 0.7
  // and 0.9.
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(arriere[i], 0.3f + 0.2f * float(i), kTol);
  // Every sail of the list gets the list, the band flag and the factor.
  f.TrackBarAmplificationVerticales->setValue(25);
  EXPECT_EQ(texte(f.LabelAmplVert), "x 3.5");
  for (int i = 0; i < 2; ++i) {
    const t_surface_trimora& s = *voile(i).surfaceMoule();
    // Every surface points to the same list in the window, so the sails must not use it once the
    // window is gone.
    EXPECT_EQ(s.f_ptr_repartition, f.f_repartitionVerticales.get());
    EXPECT_FALSE(s.f_WithVolume);
    EXPECT_FLOAT_EQ(s.f_factAmpl, 3.5f);
  }
}

TEST_F(FormVisuSection, SurfaceGivesThirtyPositionsAndDisablesTheCount) {
  TFormVisuSection& f = ouvrirSur(-3, -2.2f, 3, 2.8f);
  f.RadioButtonVolume->click();
  // The surface display uses a fixed 30 positions. The count bar is disabled but keeps its value,
  // so returning to curves gives 10 again.
  EXPECT_EQ(f.f_repartitionVerticales->Count(), 30);
  EXPECT_FALSE(f.TrackBarNbVert->isEnabled());
  EXPECT_TRUE(voile().surfaceMoule()->f_WithVolume);
  f.RadioButtonCurves->click();
  EXPECT_TRUE(f.TrackBarNbVert->isEnabled());
  EXPECT_EQ(f.f_repartitionVerticales->Count(), 10);
}

TEST_F(FormVisuSection, EndBelowStartPullsTheStartDown) {
  TFormVisuSection& f = ouvrirSur(-3, -2.2f, 3, 2.8f);
  f.TrackBarOffsetVerticales->setValue(40);
  // Moving the end to 30 while the start is at 40 would reverse the interval, so the start follows
  // down to 30.
  f.TrackBarVerticalInterval->setValue(30);
  EXPECT_EQ(f.TrackBarOffsetVerticales->value(), 30);
  // The start cannot pass the end either.
  f.TrackBarOffsetVerticales->setValue(50);
  EXPECT_EQ(f.TrackBarOffsetVerticales->value(), 30);
}

TEST_F(FormVisuSection, ConstantBandKeepsItsWidth) {
  TFormVisuSection& f = ouvrirSur(-3, -2.2f, 3, 2.8f);
  f.TrackBarVerticalInterval->setValue(60);
  f.TrackBarOffsetVerticales->setValue(20);
  f.CheckBoxConstBand->click();
  // The width is taken at the moment of the click: 60 - 20 = 40.
  EXPECT_EQ(f.f_sizeBandVerticales, 40);
  f.TrackBarVerticalInterval->setValue(90);
  // The start follows the end at the fixed width: 90 - 40 = 50.
  EXPECT_EQ(f.TrackBarOffsetVerticales->value(), 50);
  f.TrackBarVerticalInterval->setValue(30);
  EXPECT_EQ(f.TrackBarVerticalInterval->value(), 40);  // not below the band
  EXPECT_EQ(f.TrackBarOffsetVerticales->value(), 50);
}

// ---- Curvatures -------------------------------------------------------------------------

TEST_F(FormVisuSection, PolarCurvatureAmplitudeReachesEverySail) {
  TFormVisuSection& f = ouvrir();
  // No sail is selected here, only the list is set, and both sails must still receive the value.
  // Position 40 stands for 1.0, so 60 gives 1.5.
  f.TrackBarAmplMaxCurbure->setValue(60);
  EXPECT_EQ(texte(f.LabelCurvatureAmpl), "1.5");
  f.TrackBarAmplMaxCurbure->setValue(40);
  EXPECT_EQ(texte(f.LabelCurvatureAmpl), "1.0");
  for (int i = 0; i < 2; ++i)
    EXPECT_FLOAT_EQ(voile(i).surfaceMoule()->f_amplituteAffichageCourburesPrincipales, 1.0f);
}

TEST_F(FormVisuSection, GaussianBarsSetTheBoundsOfEverySail) {
  TFormVisuSection& f = ouvrir();
  f.TrackBarGaussRangeOrMin->setValue(-200);
  // The bound is position / 10000, shown with four decimals: -200 gives -0.0200 and 500 gives
  // 0.0500.
  EXPECT_EQ(texte(f.LabelGaussRangeOrMin), "-0.0200");
  f.TrackBarGaussOffsetOrMax->setValue(500);
  EXPECT_EQ(texte(f.LabelGaussOffsetOrMax), "0.0500");
  for (int i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(voile(i).surfaceMoule()->f_minAffichageCourburesGauss, -0.02f);
    EXPECT_FLOAT_EQ(voile(i).surfaceMoule()->f_maxAffichageCourburesGauss, 0.05f);
  }
  // "Small range" keeps the positions, clamped to the new range.
  f.CheckBoxGaussSmallRange->click();
  EXPECT_EQ(f.TrackBarGaussOffsetOrMax->maximum(), 100);
  // The upper bar stood at 500, beyond the small range, so it stops at the new maximum of 100.
  EXPECT_EQ(f.TrackBarGaussOffsetOrMax->value(), 100);
  EXPECT_EQ(f.TrackBarGaussRangeOrMin->value(), -10);
  // The two shapes set a bar to 0.
  f.ShapeGaussSetMax0Click();
  EXPECT_EQ(f.TrackBarGaussOffsetOrMax->value(), 0);
  f.ShapeGaussSetMin0Click();
  EXPECT_EQ(f.TrackBarGaussRangeOrMin->value(), 0);
  // Setting a bar to 0 also carries the bound to the surfaces, checked here on the second sail.
  EXPECT_FLOAT_EQ(voile(1).surfaceMoule()->f_minAffichageCourburesGauss, 0);
  EXPECT_FLOAT_EQ(voile(1).surfaceMoule()->f_maxAffichageCourburesGauss, 0);
  EXPECT_TRUE(f.TBXAlignmentPanelGaussOffsetSet0->isHidden());
}

TEST_F(FormVisuSection, SmoothIsHandedOnAndShownByTheDots) {
  TFormVisuSection& f = ouvrir();
  EXPECT_TRUE(f.CheckBoxGaussSmooth->isHidden());
  f.LabelCurvaturesAdvancedParamsClick();
  EXPECT_FALSE(f.CheckBoxGaussSmooth->isHidden());
  // The box starts checked, so one click turns smoothing off on both surfaces.
  f.CheckBoxGaussSmooth->click();
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(voile(i).surfaceMoule()->f_AffichageCourburesGaussSmoothed);
  f.LabelCurvaturesAdvancedParamsClick();
  EXPECT_TRUE(f.CheckBoxGaussSmooth->isHidden());
}

// ---- Modes ------------------------------------------------------------------------------

TEST_F(FormVisuSection, ModeClickShowsThePanelOfTheCheckedModeAndStacksThem) {
  TFormVisuSection& f = ouvrir();
  // The window is not shown in this test, so isVisible would be false for both panels; isHidden
  // tells which of them was hidden on purpose.
  EXPECT_FALSE(f.PanelSections->isHidden());
  EXPECT_TRUE(f.PanelVerticals->isHidden());
  EXPECT_TRUE(f.TBXItemCurvaturesGauss->isVisible() == false);
  // The mode is made available first, then checked, and the handler is called last because it lays
  // out the panels from the checked mode.
  f.RendreVisibleModeCourburesCouleurs();
  f.CocherMode(MVS_CourburesCouleurs);
  f.TBXItemModeClick();
  EXPECT_TRUE(f.PanelSections->isHidden());
  EXPECT_FALSE(f.PanelCurvaturesGauss->isHidden());
  EXPECT_EQ(f.PanelCurvaturesGauss->y(), f.TBXToolbarMode->height());
  // The control panel sits directly under the panel of the current mode, so its position depends
  // on that panel's height and has to move when the mode changes.
  EXPECT_EQ(f.PanelControl->y(), f.PanelCurvaturesGauss->y() + f.PanelCurvaturesGauss->height());
  f.CocherMode(MVS_Verticales);
  f.TBXItemModeClick();
  EXPECT_FALSE(f.PanelVerticals->isHidden());
  EXPECT_TRUE(f.PanelCurvaturesGauss->isHidden());
  EXPECT_EQ(f.PanelControl->y(), f.PanelVerticals->y() + f.PanelVerticals->height());
}

TEST_F(FormVisuSection, TheViewWindowHandsItsBoatSailsBeforeRefreshing) {
  TFormVisuSection& f = ouvrir();
  // The list is emptied so that the boat's list can only have come from SetBateau.
  f.SetlisteVoileSk(nullptr);
  // Declared before the view, so that the boat outlives the view pointing to it.
  t_bateau bateau;
  TFormVisuSkeleton visu(/*p_hoteOpenGL=*/false);
  visu.f_visuSection = &f;
  visu.SetBateau(&bateau);
  EXPECT_EQ(f.listeVoileSk(), &bateau.liste_voiles());
  // The fixture's list is put back on purpose, to show that a refresh hands the boat's list over
  // again and does not rely on the earlier call.
  f.SetlisteVoileSk(&voiles);
  visu.RafraichirVisuSection(/*p_toutRafraichir=*/false, /*p_ouvrirParametres=*/false);
  EXPECT_EQ(f.listeVoileSk(), &bateau.liste_voiles());
  EXPECT_TRUE(f.invalide());
  // Removing the boat also clears the list in the window, which would otherwise keep pointing into
  // a boat that is destroyed at the end of the test.
  visu.SetBateau(nullptr);
  EXPECT_EQ(f.listeVoileSk(), nullptr);
  // The window belongs to the fixture, so the view gives up its pointer before it is destroyed.
  visu.f_visuSection = nullptr;
}

}  // namespace form_visu_section_test
