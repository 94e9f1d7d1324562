// The floating window that draws one measurement of the current rules: the outline, the
// curves and points the measurement is built from, the comments and the warning.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>

#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "editor2d/GraphicEditor.h"
#include "editor2d/window/graphic_editor32.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/window/UnitTooltipGauge.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/seams/zone_requetes.h"
#include "sail/zones/ke_contourzones.h"
#include "support/moule_fixtures.h"
#include "support/registry_fixture.h"
#include "tooltip_rules_fixture.h"
#include "window_qt_app.h"

namespace tooltip_gauge_test {

using tooltip_rules_fixture::Regles;

// TColor has blue in its high byte and red in its low one, so 0xFF0000 is blue.
constexpr TColor kVert = 0x008000, kBleu = 0xFF0000;

// Tag1 tells curves (0) from points (1), and Tag2 is the index in the rules. The result follows
// the drawing order, with repeats.
std::vector<int32_t> Tags2(const TFormToolTipGauge& w, int32_t p_tag1) {
  std::vector<int32_t> r;
  const t_liste_GraphicElement& l = w.GraphicEditorGaugeToolTip->ListeElements();
  for (int32_t i = 0; i < l.Count(); ++i)
    if (l.element(i)->Tag1 == p_tag1) r.push_back(l.element(i)->Tag2);
  return r;
}

std::string Texte(const QLabel* p_label) { return p_label->text().toStdString(); }

// The window with the software object handing out `courantes`, the rules of a small sail.
class ToolTipGauge : public testsupport::RegistryFixture {
protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    window_qt_app::windowApplication();
    CreateTrimoraSoftware();
    voile = testsupport::VoileAvecMoule(testsupport::CamberedSailDesign());
    regles = Regles(voile.get(), "/rules/class/ORC Club.mrl");
    // Kept apart from regles so that a test can hand out other rules, or none, without destroying
    // these.
    courantes = regles.get();
    // Reads courantes at the time of the call, so changing it takes effect at the next drawing.
    HoteLogiciel().f_OnGetCurrentGaugeParameters = [this]() -> t_interfaceGaugeParameters* { return courantes; };
    w = std::make_unique<TFormToolTipGauge>();
  }
  void TearDown() override {
    // The window goes before the software object it asks for its rules.
    w.reset();
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  int32_t Courbe(const std::string& p_nom) { return regles->Get_indexCourbe(p_nom); }
  void Commenter(const std::string& p_nom, const std::string& p_commentaire) {
    // Works on a copy of the curve, so the change counts only once SET_valeur has written it back.
    t_markageCourbe c = regles->f_markagesCourbes.GET_valeur(Courbe(p_nom));
    c.Comment = p_commentaire;
    regles->f_markagesCourbes.SET_valeur(Courbe(p_nom), c);
  }
  // Refers into the editor's current list, which redessiner refills: don't keep the result across
  // a call.
  const t_GraphicElement& Element(int32_t i) { return *w->GraphicEditorGaugeToolTip->ListeElements().element(i); }
  int32_t NbElements() { return w->GraphicEditorGaugeToolTip->ListeElements().Count(); }
  // Needs the rules' temporary plan, which exists only when they were built with a sail.
  t_contour_zone& Contour() { return *zone_requetes::contour(*regles->f_planDeCoupeTempRef->arbre_zones()); }

  std::unique_ptr<t_VoileSk> voile;
  std::unique_ptr<t_gaugeParameters> regles;
  t_gaugeParameters* courantes = nullptr;
  std::unique_ptr<TFormToolTipGauge> w;
};

TEST_F(ToolTipGauge, CreationGivesTheControlsInOrderAndAnEditorInRealCoordinates) {
  EXPECT_EQ(w->windowTitle().toStdString(), "Measurement rules");
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(w->windowType(), Qt::Tool);
  EXPECT_EQ(w->f_FontSize, 8);
  ASSERT_TRUE(w->f_liste_poly);
  EXPECT_FALSE(w->GraphicEditorGaugeToolTip->RepereRelatif());
  // The editor's other settings stay its defaults.
  const TGraphicEditor32 neuf;
  // Compared with a newly made editor and not with fixed numbers, so a change of the editor's
  // defaults doesn't break this test.
  EXPECT_EQ(w->GraphicEditorGaugeToolTip->Orthonorme(), neuf.Orthonorme());
  EXPECT_EQ(w->GraphicEditorGaugeToolTip->Marge(), neuf.Marge());
  EXPECT_EQ(w->GraphicEditorGaugeToolTip->DessinerLaGrille(), neuf.DessinerLaGrille());
  QLayout* colonne = w->layout();
  ASSERT_EQ(colonne->count(), 3);
  EXPECT_EQ(colonne->itemAt(0)->widget(), w->LabelWarning);
  EXPECT_EQ(colonne->itemAt(1)->widget(), w->PanelGaugeName);
  EXPECT_EQ(colonne->itemAt(2)->widget(), w->TBXAlignmentPanelGraph);
  QLayout* graphe = w->TBXAlignmentPanelGraph->layout();
  EXPECT_EQ(graphe->itemAt(0)->widget(), w->GraphicEditorGaugeToolTip);
  EXPECT_EQ(graphe->itemAt(1)->widget(), w->TBXAlignmentPanelMessage);
  EXPECT_EQ(w->LabelMessage->parentWidget(), w->TBXAlignmentPanelMessage);
  // The window, the warning and the message panel start hidden; each is shown only when there is
  // something to show.
  EXPECT_TRUE(w->isHidden());
  EXPECT_TRUE(w->LabelWarning->isHidden());
  EXPECT_TRUE(w->TBXAlignmentPanelMessage->isHidden());

  // The 3D view drives it through its interface.
  t_interfaceToolTipGauge& tip = *w;
  // Moving works while the window is still hidden, which lets the 3D view place it before showing
  // it.
  tip.Deplacer(30, 40);
  EXPECT_EQ(w->pos(), QPoint(30, 40));
  EXPECT_EQ(tip.Hauteur(), w->height());
  tip.Afficher();
  tip.AmenerDevant();
  EXPECT_TRUE(w->isVisible());
  tip.Masquer();
  EXPECT_FALSE(w->isVisible());
}

TEST_F(ToolTipGauge, FormulaOnTheLuffDrawsTheOutlineInGreenThenTheLuffAgainInBlue) {
  // Only the name before " = " is used to find the measurement; the value after it is not drawn.
  w->redessiner("Twice = 25.000 m", "", 10);
  ASSERT_EQ(NbElements(), 5);
  // Curves 0, 1, 4 and 7 form the outline and come first. The last 0 is the luff again, as a curve
  // used by the formula, so it is drawn over its green copy.
  EXPECT_EQ(Tags2(*w, 0), (std::vector<int32_t>{0, 1, 4, 7, 0}));
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Element(i).CouleurCourbe, kVert) << i;
    EXPECT_FALSE(Element(i).DessinerTitre) << i;
  }
  // The luff's own colour is black: blue marks an outline curve the measurement uses.
  EXPECT_EQ(regles->f_markagesCourbes.GET_valeur(0).Color, 0);
  EXPECT_EQ(Element(4).CouleurCourbe, kBleu);
  for (int32_t i = 0; i < 5; ++i) {
    const t_GraphicElement& e = Element(i);
    EXPECT_FALSE(e.Editer || e.DessinerPointControle) << i;
    EXPECT_TRUE(e.UtilisePourCadrage) << i;
    EXPECT_EQ(e.Tag1, 0);
  }
  // Both luff elements are the luff projected on the outline's plane (1e-6 m).
  const t_polygone_3d& luff = *regles->f_markagesCourbes.GET_valeur(0).Polygone;
  ASSERT_EQ(w->f_liste_poly->Count(), 5);
  for (int32_t i : {0, 4}) {
    const t_liste_vect2& points = *Element(i).ListePoints;
    ASSERT_EQ(points.Count(), luff.Count());
    // Comparing one point in seven, after the counts have been found equal, is enough to check the
    // projection along the whole curve.
    for (int32_t k = 0; k < luff.Count(); k += 7) {
      const t_vect2 attendu = Contour().Projeter_Point3d_Sur_PlanRef(luff.get_element(k));
      EXPECT_NEAR(points.get_element(k)[0], attendu[0], 1e-6);
      EXPECT_NEAR(points.get_element(k)[1], attendu[1], 1e-6);
    }
  }
  // For a measurement given by a formula, the message is the formula itself.
  EXPECT_EQ(Texte(w->LabelMessage), "[Luff]*2");
  EXPECT_FALSE(w->TBXAlignmentPanelMessage->isHidden());
  // The rules' file name without its folder or extension.
  EXPECT_EQ(Texte(w->PanelGaugeName), "ORC Club");
  EXPECT_EQ(w->PanelGaugeName->height(), 25);
  EXPECT_TRUE(w->LabelWarning->isHidden());
}

TEST_F(ToolTipGauge, FontSizeSetsTheLabelsAndTheNamePanelHeightRoundedHalfToEven) {
  // The height is 2.5 times the size, and halves go to the even number: 9 gives 22.5 and then 22,
  // 11 gives 27.5 and then 28, 13 gives 32.5 and then 32.
  const struct {
    int32_t taille, hauteur;
  } cas[] = {{8, 20}, {9, 22}, {10, 25}, {11, 28}, {13, 32}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.taille);
    w->redessiner("Twice = 1", "", c.taille);
    EXPECT_EQ(w->f_FontSize, c.taille);
    EXPECT_EQ(w->PanelGaugeName->height(), c.hauteur);
    for (const QLabel* l : {w->PanelGaugeName, w->LabelWarning, w->LabelMessage})
      EXPECT_EQ(l->font().pointSize(), c.taille);
  }
}

TEST_F(ToolTipGauge, TheNameIsLookedUpIgnoringCase) {
  w->redessiner("twice = 25.000 m", "", 8);
  // The drawing is the same as for "Twice", so case affects neither the lookup nor the curves
  // selected.
  EXPECT_EQ(Tags2(*w, 0), (std::vector<int32_t>{0, 1, 4, 7, 0}));
  EXPECT_EQ(Texte(w->PanelGaugeName), "ORC Club");
}

TEST_F(ToolTipGauge, AnUnpublishedNameDrawsNothingAndKeepsTheTexts) {
  w->show();
  w->redessiner("Twice = 25.000 m", "Value out of range [", 8);
  ASSERT_EQ(NbElements(), 5);
  TBitmap32& bitmap = w->GraphicEditorGaugeToolTip->Bitmap();
  // Pixel (1, 1) is written next, so the bitmap must be larger than that.
  ASSERT_GT(bitmap.Width(), 2);
  const TColor32 fond = w->GraphicEditorGaugeToolTip->CouleurFond();
  // Flipping the colour bits gives a pixel that surely differs from the background. Finding the
  // background there again later proves that the empty drawing was painted.
  bitmap.SetPixel(1, 1, fond ^ 0x00FFFFFF);

  // The font size and f_Warning are taken from this call even though the name isn't found, while
  // the labels keep the texts of the last measurement. So f_Warning is empty while the warning
  // label still shows the old text.
  w->redessiner("Unknown = 3", "", 10);
  EXPECT_EQ(NbElements(), 0);
  EXPECT_EQ(Texte(w->PanelGaugeName), "ORC Club");
  EXPECT_EQ(Texte(w->LabelMessage), "[Luff]*2");
  EXPECT_EQ(Texte(w->LabelWarning), "Value out of range [");
  EXPECT_FALSE(w->LabelWarning->isHidden());
  EXPECT_EQ(w->f_Warning, "");
  EXPECT_EQ(w->PanelGaugeName->height(), 25);
  // Drawn again, empty.
  EXPECT_EQ(bitmap.Pixel(1, 1), fond);
}

TEST_F(ToolTipGauge, CommentsComeOncePerCurveIndexJoinedByCrLf) {
  // A and B: two indices with one text; L: selected twice (its own name comes again).
  Commenter("A", "same");
  // The spaces are trimmed, which makes this equal to A's comment. Both still appear, as repeats
  // are removed by curve index and not by text.
  Commenter("B", " same ");
  Commenter("L", "line");
  w->redessiner("L = 1.000 m", "", 8);
  // L is selected twice but gives a single line, and the lines follow the order of selection.
  EXPECT_EQ(Texte(w->LabelMessage), "same\r\nsame\r\nline");
  EXPECT_FALSE(w->TBXAlignmentPanelMessage->isHidden());
  // Without a comment the message panel goes.
  Commenter("A", "");
  // A comment made of spaces counts as none, so the message ends up empty and its panel is hidden.
  Commenter("B", "  ");
  Commenter("L", "");
  w->redessiner("L = 1.000 m", "", 8);
  EXPECT_EQ(Texte(w->LabelMessage), "");
  EXPECT_TRUE(w->TBXAlignmentPanelMessage->isHidden());
}

TEST_F(ToolTipGauge, UndrawnCurvesAndCurvesWithoutPolylineStillGiveTheirComment) {
  t_markageCourbe a = regles->f_markagesCourbes.GET_valeur(Courbe("A"));
  // Stops the drawing of A only; the curve is still part of the measurement, so its comment must
  // still appear.
  a.Dessiner = false;
  a.Comment = "hidden";
  regles->f_markagesCourbes.SET_valeur(Courbe("A"), a);
  t_markageCourbe b = regles->f_markagesCourbes.GET_valeur(Courbe("B"));
  // Clears the polyline in the copy, and SET_valeur then stores the curve without one. The drawing
  // has to skip it instead of reading a null pointer.
  b.Polygone.reset();
  b.Comment = "no line";
  regles->f_markagesCourbes.SET_valeur(Courbe("B"), b);
  w->redessiner("L = 1.000 m", "", 9);
  // The line is selected twice and drawn twice, in its own colour with its name.
  const int32_t l = Courbe("L");
  // A and B are missing from the drawing, while L comes twice because it is selected twice, unlike
  // its comment.
  EXPECT_EQ(Tags2(*w, 0), (std::vector<int32_t>{0, 1, 4, 7, 0, l, l}));
  EXPECT_EQ(Texte(w->LabelMessage), "hidden\r\nno line");
  // Index 5 is the first element after the four outline curves and the repeated luff. It isn't
  // part of the outline, so it keeps its own colour and shows its name.
  const t_GraphicElement& ligne = Element(5);
  EXPECT_EQ(ligne.CouleurCourbe, regles->f_markagesCourbes.GET_valeur(l).Color);
  EXPECT_NE(ligne.CouleurCourbe, kBleu);
  EXPECT_TRUE(ligne.DessinerTitre);
  EXPECT_EQ(ligne.Titre, "L");
  EXPECT_EQ(ligne.TailleTitre, 9);
  ASSERT_EQ(ligne.ListePoints->Count(), 2);
  // The name is placed at the middle point of the polyline.
  EXPECT_EQ(ligne.PosTitre, ligne.ListePoints->PointIndiceMilieu());
}

TEST_F(ToolTipGauge, TheWarningLabelShowsOnlyAWarning) {
  w->redessiner("Twice = 1", "Value out of range [0, 1]", 8);
  EXPECT_FALSE(w->LabelWarning->isHidden());
  EXPECT_EQ(Texte(w->LabelWarning), "Value out of range [0, 1]");
  // A second call without a warning has to clear the label as well as hide it, or the old text
  // would remain in it.
  w->redessiner("Twice = 1", "", 8);
  EXPECT_TRUE(w->LabelWarning->isHidden());
  EXPECT_EQ(Texte(w->LabelWarning), "");
}

TEST_F(ToolTipGauge, DrawnSelectedPointsBecomeCentreMarkersWithTheirNames) {
  w->redessiner("L = 1.000 m", "", 11);
  // P is drawn; the clew, also selected, is not.
  bool erreur = false;
  const t_markagePoint p = regles->GetMarkagePoint("P", erreur);
  ASSERT_FALSE(erreur);
  ASSERT_TRUE(p.Dessiner);
  ASSERT_FALSE(regles->GetMarkagePoint("Clew", erreur).Dessiner);
  // Makes sure that the clew is selected, so its absence from the markers below can only come from
  // its Dessiner flag.
  ASSERT_GE(regles->f_indicesPointsSelectionnes.indice(regles->Get_indexPoint("Clew")), 0);
  EXPECT_EQ(Tags2(*w, 1), (std::vector<int32_t>{regles->Get_indexPoint("P")}));
  // Points are added after the curves, and P is the only one drawn, so it is the last element.
  const t_GraphicElement& e = Element(NbElements() - 1);
  EXPECT_TRUE(e.DessinerCentre);
  EXPECT_FALSE(e.DessinerPointControle || e.Editer || e.TitreCouleurCourbe);
  EXPECT_TRUE(e.UtilisePourCadrage);
  // A point has no polyline: its position is in Centre, and the name is placed there too.
  EXPECT_EQ(e.ListePoints, nullptr);
  EXPECT_EQ(e.TaillePoint, 2);
  EXPECT_EQ(e.CouleurPoints, p.Color);
  EXPECT_EQ(e.CouleurTitre, p.Color);
  EXPECT_EQ(e.Titre, "P");
  EXPECT_TRUE(e.DessinerTitre);
  EXPECT_EQ(e.TailleTitre, 11);
  // Points are projected on the same plane as the curves; otherwise the markers wouldn't lie on
  // the lines.
  const t_vect2 attendu = Contour().Projeter_Point3d_Sur_PlanRef(p.Position);
  EXPECT_NEAR(e.Centre[0], attendu[0], 1e-6);
  EXPECT_NEAR(e.Centre[1], attendu[1], 1e-6);
  EXPECT_EQ(e.PosTitre, e.Centre);
}

TEST_F(ToolTipGauge, EscapeAndAnyMouseReleaseOnTheDrawingOrTheNameHide) {
  // sendEvent delivers the event before it returns, so visibility can be checked straight away
  // without running an event loop.
  auto relacher = [](QWidget* p_cible, Qt::MouseButton p_bouton) {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(5, 5), p_cible->mapToGlobal(QPointF(5, 5)), p_bouton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(p_cible, &e);
  };
  auto touche = [this](int p_touche) {
    QKeyEvent e(QEvent::KeyPress, p_touche, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &e);
  };
  w->show();
  touche(Qt::Key_A);
  EXPECT_TRUE(w->isVisible());
  w->FormKeyPress('a');
  EXPECT_TRUE(w->isVisible());
  touche(Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
  w->show();
  // 27 is the character code of Escape. FormKeyPress is also called directly, since it takes a
  // character and not a Qt key.
  w->FormKeyPress(27);
  EXPECT_FALSE(w->isVisible());
  for (QWidget* cible : {static_cast<QWidget*>(w->GraphicEditorGaugeToolTip), static_cast<QWidget*>(w->PanelGaugeName)})
    for (Qt::MouseButton bouton : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
      // Shown again for each button, as the release before it has just hidden the window.
      w->show();
      relacher(cible, bouton);
      EXPECT_FALSE(w->isVisible()) << cible->objectName().toStdString() << " " << bouton;
    }
  // A release elsewhere keeps it.
  w->show();
  relacher(w->LabelMessage, Qt::LeftButton);
  EXPECT_TRUE(w->isVisible());
}

TEST_F(ToolTipGauge, TheRulesAreAskedOfTheSoftwareObjectAtEachCall) {
  w->redessiner("Twice = 1", "", 8);
  EXPECT_EQ(Tags2(*w, 0).back(), 0);
  // With a formula on the foot, the repeated curve is index 4 instead of 0. The path also has
  // backslashes and two dots: only the last extension is cut, which leaves "Second.v2".
  auto autres = Regles(voile.get(), "C:\\rules\\Second.v2.mrl", "[Foot]*2");
  courantes = autres.get();
  w->redessiner("Twice = 1", "", 8);
  EXPECT_EQ(Tags2(*w, 0), (std::vector<int32_t>{0, 1, 4, 7, 4}));
  EXPECT_EQ(Texte(w->PanelGaugeName), "Second.v2");
  EXPECT_EQ(Texte(w->LabelMessage), "[Foot]*2");
  // The first rules object may go: nothing of it is kept.
  regles.reset();
  // Moving the unique_ptr doesn't move the rules object, so courantes still points to a live one.
  // The first rules are already gone while the window is in use, which shows that it keeps no
  // pointer to them.
  regles = std::move(autres);
  w->redessiner("Twice = 1", "", 8);
  EXPECT_EQ(NbElements(), 5);
}

TEST_F(ToolTipGauge, BadInputGivesAnEmptyOrUnchangedDrawing) {
  w->redessiner("Twice = 1", "", 8);
  // The separator is " = " with its spaces, so "Twice=1" gives no known name. Each of these lines
  // empties the drawing but leaves the rules' name from the first call.
  const struct {
    const char* quoi;
    std::string ligne;
  } lignes[] = {
      {"empty", ""},
      {"no separator", "Twice"},
      {"separator only", " = "},
      {"100 000 characters", "Twice" + std::string(100000, 'x') + " = 1"},
      {"separator glued", "Twice=1"},
  };
  for (const auto& l : lignes) {
    SCOPED_TRACE(l.quoi);
    w->redessiner(l.ligne, "", 8);
    EXPECT_EQ(NbElements(), 0);
    EXPECT_EQ(Texte(w->PanelGaugeName), "ORC Club");
  }
  // No current rules, or no software object at all.
  courantes = nullptr;
  w->redessiner("Twice = 1", "", 8);
  EXPECT_EQ(NbElements(), 0);
  // With no software object there is nobody to ask for rules, and the drawing is empty. It is
  // created again afterwards because the rest of the test and TearDown use it.
  DiscardTrimoraSoftware();
  w->redessiner("Twice = 1", "", 8);
  EXPECT_EQ(NbElements(), 0);
  CreateTrimoraSoftware();
  // Rules without a sail have no temporary plan: the name is found, nothing is drawn.
  auto sansVoile = Regles(nullptr, "/rules/Bare.mrl");
  // Without the plan nothing can be projected. The name is found all the same, so the title
  // changes to "Bare" although no element or polyline is made.
  ASSERT_FALSE(sansVoile->f_planDeCoupeTempRef);
  HoteLogiciel().f_OnGetCurrentGaugeParameters = [&]() -> t_interfaceGaugeParameters* { return sansVoile.get(); };
  w->redessiner("Twice = 1", "", 8);
  EXPECT_EQ(NbElements(), 0);
  EXPECT_EQ(w->f_liste_poly->Count(), 0);
  EXPECT_EQ(Texte(w->PanelGaugeName), "Bare");
  EXPECT_TRUE(w->TBXAlignmentPanelMessage->isHidden());
  // Negative and zero font sizes.
  for (int32_t taille : {0, -4}) {
    // 2.5 times -4 would be -10; the height stops at 0.
    w->redessiner("Twice = 1", "", taille);
    EXPECT_EQ(w->PanelGaugeName->height(), 0);
  }
  // The callback refers to the local sansVoile, so it is removed before that variable goes out of
  // scope.
  HoteLogiciel().f_OnGetCurrentGaugeParameters = nullptr;
}

}  // namespace tooltip_gauge_test
