// The rig structure panel in the real main window: the tree of the first boat's rig, the
// position and angles of the selected element and their update, and the splitter.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "des_compiler/ke_compiDes.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "rig/bdf.h"
#include "rig/mat.h"
#include "sail_placement/triangulation.h"
#include "rig/repere_mat.h"
#include "scene/ancrage.h"
#include "scene/cable.h"
#include "scene/elt3d_complexe.h"
#include "scene/elt_note.h"
#include "scene/param_block.h"
#include "support/boat_fixtures.h"
#include "support/project_fixture.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "viewer_app.h"

namespace rig_structure_test {

using viewer_app::ViewerFixture;

// Elements with a parameter block take their name and visibility from it.
template <class T>
std::unique_ptr<T> nouvel(const std::string& p_nom, bool p_visible = true) {
  auto e = std::make_unique<T>();
  e->f_identificateur = p_nom;
  e->f_aDessiner = p_visible;
  if (t_pElt* bloc = e->GetPElt()) {
    bloc->nom = p_nom;
    bloc->visible = p_visible;
  }
  return e;
}

// The sample rig (a mast, three attachment points, three cables, two sail geometries),
// then a placed group OUTER holding the group INNER holding the anchorage TIP, a locked
// group LOCKED holding L1, and a hidden mast frame HIDDEN_MAST holding H1.
std::vector<uint8_t> octetsProjet() {
  testsupport::RegisterSampleElementKinds();
  t_TrimoraViewerProject source;
  auto bateau = std::make_unique<t_bateau>();
  TStringList des;
  for (const std::string& l : testsupport::SampleRigDesText({0, 0, 0})) des.Add(l);
  compiler_lignes_DES(des, "", bateau->Rig(), nullptr);
  t_elt3d_complexe& rig = *bateau->Rig();
  auto outer = nouvel<t_repere_cplx>("OUTER");
  outer->f_translation = {1, 2, 3};
  outer->f_rotation = {0.1f, 0.2f, 0.3f};
  auto inner = nouvel<t_repere_cplx>("INNER");
  inner->ajouter_element(nouvel<t_Ancrage>("TIP"));
  outer->ajouter_element(std::move(inner));
  rig.ajouter_element(std::move(outer));
  auto verrouille = nouvel<t_repere_cplx>("LOCKED");
  verrouille->ajouter_element(nouvel<t_Ancrage>("L1"));
  verrouille->f_locked = true;
  rig.ajouter_element(std::move(verrouille));
  auto cache = nouvel<t_repere_mat>("HIDDEN_MAST", /*p_visible=*/false);
  cache->ajouter_element(nouvel<t_Ancrage>("H1"));
  rig.ajouter_element(std::move(cache));
  rig.reassigne_scene(&rig);
  bateau->RetrouverTrianguFromRig();
  source.f_bateaux->ajouter(std::move(bateau));
  source.f_autoriserEditionGreement = true;
  TMemoryStream flux;
  source.SaveToStream(flux, kVersionProjetProgramme, /*p_includeHiddenMeshes=*/true, "28082025", "", rtSingle);
  return flux.Bytes();
}

class PanneauStructure : public ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testboat::EnregistrerGenresBateau();
    demarrer();
    fenetre().TimerFileLoading->stop();
    const std::string chemin = folder / "structure.trj";
    const std::vector<uint8_t> octets = octetsProjet();
    std::ofstream(chemin, std::ios::binary).write(reinterpret_cast<const char*>(octets.data()),
                                                  std::streamsize(octets.size()));
    ASSERT_EQ(fenetre().OuvrirProjet(chemin, nullptr, false, true), t_documentProjet::kOuvertureOk);
    fenetre().PanelContent->resize(1000, 600);
  }
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  t_elt3d_complexe& rig() { return *fenetre().f_document.GetBateauCourant()->Rig(); }
  t_element3D& element(const std::string& p_nom) {
    t_element3D* e = nullptr;
    std::function<void(t_elt3d_complexe&)> chercher = [&](t_elt3d_complexe& g) {
      for (int32_t i = 0; i < g.NbEnfants() && !e; ++i) {
        if (g.Enfant(i)->f_identificateur == p_nom) e = g.Enfant(i);
        else if (auto* s = dynamic_cast<t_elt3d_complexe*>(g.Enfant(i))) chercher(*s);
      }
    };
    chercher(rig());
    if (!e) throw std::runtime_error(p_nom);
    return *e;
  }
  // Each node: indentation by depth, its text, its image.
  std::vector<std::string> arbre() {
    std::vector<std::string> r;
    std::function<void(QTreeWidgetItem*, int)> lister = [&](QTreeWidgetItem* n, int profondeur) {
      r.push_back(std::string(size_t(2 * profondeur), ' ') + n->text(0).toStdString() + " " +
                  std::to_string(n->data(0, Qt::UserRole + 1).toInt()));
      for (int i = 0; i < n->childCount(); ++i) lister(n->child(i), profondeur + 1);
    };
    for (int i = 0; i < fenetre().TreeViewRig->topLevelItemCount(); ++i)
      lister(fenetre().TreeViewRig->topLevelItem(i), 0);
    return r;
  }
  // The node of the element clicked.
  void cliquer(const std::string& p_nom) {
    QTreeWidgetItem* n = fenetre().TrouverNoeudElement(&element(p_nom));
    ASSERT_NE(n, nullptr) << p_nom;
    fenetre().TreeViewRig->setCurrentItem(n);
    fenetre().TreeViewRigClick();
  }
  std::vector<std::string> edits() {
    TFormTrimoraProjectViewer& f = fenetre();
    std::vector<std::string> r;
    for (QLineEdit* e : {f.EditPosX, f.EditPosY, f.EditPosZ, f.EditAngleX, f.EditAngleY, f.EditAngleZ})
      r.push_back(e->text().toStdString());
    r.push_back(f.LabelUnitPosition->text().toStdString());
    return r;
  }
  void saisir(const std::vector<std::string>& p_textes) {
    TFormTrimoraProjectViewer& f = fenetre();
    QLineEdit* e[] = {f.EditPosX, f.EditPosY, f.EditPosZ, f.EditAngleX, f.EditAngleY, f.EditAngleZ};
    for (size_t i = 0; i < 6; ++i) e[i]->setText(QString::fromStdString(p_textes[i]));
  }
};

const std::vector<std::string> kArbre = {
    "  MAST 14",      "  BOOM 14",        "  BOW 13",          "  STERN 13",
    "  SPREADER_TIP_STBD 13", "  CHAINPLATE_STBD 13", "  SPREADER_TIP_PORT 13", "  CHAINPLATE_PORT 13",
    "  [OUTER] 8",   "    [INNER] 8", "      TIP 13",     "  [LOCKED] 8",
};

TEST_F(PanneauStructure, TheItemShowsTheTreeOfDrawnPlaceableElements) {
  TFormTrimoraProjectViewer& f = fenetre();
  ASSERT_TRUE(f.TBXItemRigStructure->isVisible());
  f.TBXItemRigStructure->trigger();
  EXPECT_TRUE(f.TBXItemRigStructure->isChecked());
  EXPECT_FALSE(f.TBXAlignmentPanelStructure->isHidden());
  EXPECT_FALSE(f.PanelStructureResize->isHidden());
  // Hidden elements go with their descendants, a locked group shows no children, cables
  // and sail geometries are not placeable here.
  std::vector<std::string> attendu = kArbre;
  attendu.insert(attendu.begin(), rig().f_identificateur + " 25");
  EXPECT_EQ(arbre(), attendu);
  f.SpeedButtonClosePanelStructure->click();
  EXPECT_TRUE(f.TBXAlignmentPanelStructure->isHidden());
  EXPECT_TRUE(f.PanelStructureResize->isHidden());
  EXPECT_FALSE(f.TBXItemRigStructure->isChecked());
  // Hidden, the panel is not rebuilt.
  element("BOW").f_aDessiner = false;
  f.RafraichirAffichage();
  EXPECT_EQ(arbre(), attendu);
  f.AfficherStructure(true);
  EXPECT_EQ(arbre().size(), attendu.size() - 1);
}

TEST_F(PanneauStructure, ImagesFollowTheClassTableFirstMatchingRowFirst) {
  struct Cas {
    std::unique_ptr<t_element3D> element;
    int32_t image;
  };
  std::vector<Cas> cas;
  cas.push_back({std::make_unique<t_Ancrage>(), 13});
  cas.push_back({std::make_unique<t_Cable>(), 10});
  cas.push_back({std::make_unique<t_Mat>(), 14});
  cas.push_back({std::make_unique<t_repere_mat>(), 9});
  cas.push_back({std::make_unique<t_repere_cplx>(), 8});
  cas.push_back({std::make_unique<t_elt3d_complexe>(), 8});
  cas.push_back({std::make_unique<t_EltNote>(), 53});
  cas.push_back({std::make_unique<t_3dFilaire>(), -1});
  for (const Cas& c : cas) EXPECT_EQ(TFormTrimoraProjectViewer::ImageNoeudStructure(*c.element, false), c.image);
  EXPECT_EQ(TFormTrimoraProjectViewer::ImageNoeudStructure(*cas[0].element, true), 25);
  // Of the element model, cables, notes and sail geometries derive from none of the
  // classes the tree takes: they never show.
  EXPECT_EQ(dynamic_cast<t_elt3d_complexe*>(cas[1].element.get()), nullptr);
  EXPECT_EQ(dynamic_cast<t_elt3d_complexe*>(cas[6].element.get()), nullptr);
  // The node pictures are the 3D view's.
  fenetre().AfficherStructure(true);
  const QTreeWidgetItem* mat = fenetre().TrouverNoeudElement(&element("MAST"));
  ASSERT_NE(mat, nullptr);
  EXPECT_EQ(mat->icon(0).pixmap(16, 16).toImage(), TFormVisuSkeleton::IconeListeRig(14).pixmap(16, 16).toImage());
}

TEST_F(PanneauStructure, SelectionAndExpansionSurviveARebuildByElement) {
  TFormTrimoraProjectViewer& f = fenetre();
  f.AfficherStructure(true);
  cliquer("TIP");
  // The old node is marked: the allocator may give the rebuilt node the same address.
  f.TreeViewRig->currentItem()->setData(0, Qt::UserRole + 77, true);
  f.TrouverNoeudElement(&element("INNER"))->setExpanded(false);
  f.RafraichirAffichage();
  EXPECT_NE(f.TreeViewRig->currentItem(), nullptr);
  EXPECT_EQ(f.TreeViewRig->currentItem(), f.TrouverNoeudElement(&element("TIP")));
  EXPECT_FALSE(f.TreeViewRig->currentItem()->data(0, Qt::UserRole + 77).isValid());
  EXPECT_EQ(f.f_elementSelectionne, &element("TIP"));
  // The expanded nodes were noted by element; the first node opens whole.
  EXPECT_NE(std::find(f.f_elementsDeveloppes.begin(), f.f_elementsDeveloppes.end(), &element("OUTER")),
            f.f_elementsDeveloppes.end());
  EXPECT_EQ(std::find(f.f_elementsDeveloppes.begin(), f.f_elementsDeveloppes.end(), &element("INNER")),
            f.f_elementsDeveloppes.end());
  EXPECT_TRUE(f.TrouverNoeudElement(&element("INNER"))->isExpanded());
  // Selecting a group opens it, under the guard.
  f.TrouverNoeudElement(&element("OUTER"))->setExpanded(false);
  f.f_selectionEnCours = true;
  f.SelectionnerElementStructure(&element("OUTER"));
  EXPECT_EQ(f.TreeViewRig->currentItem(), f.TrouverNoeudElement(&element("TIP")));
  f.f_selectionEnCours = false;
  f.SelectionnerElementStructure(&element("OUTER"));
  EXPECT_EQ(f.TreeViewRig->currentItem(), f.TrouverNoeudElement(&element("OUTER")));
  EXPECT_TRUE(f.TreeViewRig->currentItem()->isExpanded());
  // Elements not in the tree have no node.
  EXPECT_EQ(f.TrouverNoeudElement(&element("H1")), nullptr);
  EXPECT_EQ(f.TrouverNoeudElement(&element("L1")), nullptr);
  EXPECT_EQ(f.TrouverNoeudElement(nullptr), nullptr);
}

TEST_F(PanneauStructure, AMastShowsItsPositionInTheLargeUnitAndItsAnglesInDegrees) {
  TFormTrimoraProjectViewer& f = fenetre();
  f.AfficherStructure(true);
  t_pElt& p = *element("MAST").GetPElt();
  const double rad = std::numbers::pi / 180;
  p.posi = {0.25f, 13, -1.5f};
  p.angles = {float(5 * rad), float(45.5 * rad), float(123.4 * rad)};
  cliquer("MAST");
  // Three decimals, two above 100, one above 1000.
  EXPECT_EQ(edits(), (std::vector<std::string>{"0.250", "13.000", "-1.500", "5.000", "45.500", "123.40", "(m)"}));
  EXPECT_FALSE(f.TBXItemUpdateElem->isHidden());
  p.angles = {float(1234.4 * rad), 0, float(-7.25 * rad)};
  cliquer("MAST");
  EXPECT_EQ(edits()[3], "1234.4");
  EXPECT_EQ(edits()[5], "-7.250");
}

TEST_F(PanneauStructure, PlacedGroupsShowTheirFrameEvenWithAParameterBlock) {
  TFormTrimoraProjectViewer& f = fenetre();
  f.AfficherStructure(true);
  cliquer("OUTER");
  EXPECT_EQ(edits()[0], "1.000");
  EXPECT_EQ(edits()[2], "3.000");
  EXPECT_EQ(edits()[3], "5.730");  // 0.1 rad
  // A mast frame has a block; its frame is what shows.
  auto cadre = nouvel<t_repere_mat>("FRAME");
  cadre->f_translation = {7, 8, 9};
  cadre->GetPElt()->posi = {1, 1, 1};
  rig().ajouter_element(std::move(cadre));
  f.RemplirArbreStructure();
  cliquer("FRAME");
  EXPECT_EQ(edits()[0], "7.000");
  EXPECT_EQ(edits()[2], "9.000");
}

TEST_F(PanneauStructure, ANodeWithNeitherBlockNorFrameClearsTheEditsAndHidesUpdate) {
  TFormTrimoraProjectViewer& f = fenetre();
  f.AfficherStructure(true);
  cliquer("MAST");
  ASSERT_FALSE(f.TBXItemUpdateElem->isHidden());
  // The root group has no block and no frame of its own.
  f.TreeViewRig->setCurrentItem(f.TreeViewRig->topLevelItem(0));
  f.TreeViewRigClick();
  EXPECT_EQ(edits(), std::vector<std::string>(7, ""));
  EXPECT_TRUE(f.TBXItemUpdateElem->isHidden());
  EXPECT_EQ(f.f_elementSelectionne, &rig());
}

TEST_F(PanneauStructure, UpdateAppliesWhatReadsAndKeepsTheRest) {
  TFormTrimoraProjectViewer& f = fenetre();
  f.AfficherStructure(true);
  t_element3D& mat = element("MAST");
  mat.GetPElt()->posi = {0, 0, 0};
  mat.GetPElt()->angles = {0, 0, 0.5f};
  cliquer("MAST");
  f.f_document.GetBateauCourant()->SetrecalculerAvantDessin(false);
  const int32_t avant = f.f_nbRafraichissements;
  saisir({"1.5", "abc", "-2", "10", "-20", "x"});
  f.TBXItemUpdateElem->click();
  const t_pElt& p = *mat.GetPElt();
  EXPECT_FLOAT_EQ(p.posi[0], 1.5f);
  EXPECT_FLOAT_EQ(p.posi[1], 0);
  EXPECT_FLOAT_EQ(p.posi[2], -2);
  EXPECT_NEAR(p.angles[0], 10 * std::numbers::pi / 180, 1e-6);
  EXPECT_NEAR(p.angles[1], -20 * std::numbers::pi / 180, 1e-6);
  EXPECT_FLOAT_EQ(p.angles[2], 0.5f);
  // ReInitFromParams placed the mast, the display was refreshed (the boat recomputed by
  // it), and the same node is still selected.
  EXPECT_TRUE(testboat::PointsProches(testboat::placer(mat.f_position, {0, 0, 0}), {1.5f, 0, -2}, 1e-5f));
  EXPECT_GT(f.f_nbRafraichissements, avant);
  EXPECT_EQ(f.TreeViewRig->currentItem(), f.TrouverNoeudElement(&mat));
  // A placed group takes its translation and rotation the same way, Enter included.
  cliquer("OUTER");
  saisir({"4", "5", "6", "0", "90", "0"});
  f.MajElementStructure();
  auto& outer = dynamic_cast<t_repere_cplx&>(element("OUTER"));
  EXPECT_TRUE(testboat::PointsProches(outer.f_translation, {4, 5, 6}, 1e-6f));
  EXPECT_NEAR(outer.f_rotation[1], std::numbers::pi / 2, 1e-6);
  EXPECT_TRUE(testboat::PointsProches(testboat::placer(outer.f_position, {0, 0, 0}), {4, 5, 6}, 1e-5f));
}

TEST_F(PanneauStructure, TheSplitterNeverMakesThePanelNarrowerThanItsDesign) {
  TFormTrimoraProjectViewer& f = fenetre();
  f.AfficherStructure(true);
  QWidget* p = f.TBXAlignmentPanelStructure;
  QWidget* s = f.PanelStructureResize;
  EXPECT_EQ(p->x(), 1000 - 379 - 1);
  EXPECT_EQ(p->height(), 600 - p->y() - 1);
  EXPECT_EQ(s->x(), p->x() - 4);
  const int32_t droite = p->x() + p->width();
  auto souris = [&](QEvent::Type t, int x) {
    const QPointF local(x, 10);
    QMouseEvent e(t, local, s->mapToGlobal(local), Qt::LeftButton,
                  t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s, &e);
  };
  // The width is the starting width less x: 100 pixels left of the splitter widen it by
  // 100, keeping its right edge.
  souris(QEvent::MouseButtonPress, 2);
  EXPECT_TRUE(s->isHidden());
  souris(QEvent::MouseMove, -100);
  EXPECT_EQ(p->width(), 479);
  souris(QEvent::MouseButtonRelease, -100);
  EXPECT_EQ(p->width(), 479);
  EXPECT_EQ(p->x() + p->width(), droite);
  EXPECT_FALSE(s->isHidden());
  EXPECT_EQ(s->x(), p->x() - 4);
  EXPECT_EQ(f.f_redimStructure, -1);
  // 500 pixels to the right stops at 379.
  souris(QEvent::MouseButtonPress, 0);
  souris(QEvent::MouseMove, 500);
  EXPECT_EQ(p->width(), 379);
  souris(QEvent::MouseButtonRelease, 500);
  EXPECT_EQ(p->width(), 379);
  EXPECT_EQ(p->x() + p->width(), droite);
  // Moves without a press do nothing.
  souris(QEvent::MouseMove, -300);
  EXPECT_EQ(p->width(), 379);
}

TEST_F(PanneauStructure, ThePanelStandsLeftOfTheViewsAndPanRotatePanelsAndHidesTheSailChart) {
  TFormTrimoraProjectViewer& f = fenetre();
  QWidget* vues = f.TBXAlignmentPanelViews;
  QWidget* panRotation = f.FormVisu()->TBXAlignmentPanelPanRotate;
  vues->setGeometry(900, 10, 80, 200);
  panRotation->setGeometry(850, 10, 100, 100);
  struct Cas {
    bool vues, panRotation;
    int32_t gauche;
  };
  for (const Cas& c : {Cas{false, false, 1000}, Cas{true, false, 900}, Cas{false, true, 850}, Cas{true, true, 850}}) {
    vues->setVisible(c.vues);
    panRotation->setVisible(c.panRotation);
    f.AfficherStructure(true);
    EXPECT_EQ(f.TBXAlignmentPanelStructure->x(), c.gauche - 379 - 1) << c.vues << c.panRotation;
    EXPECT_EQ(f.PanelStructureResize->geometry().top(), f.TBXAlignmentPanelStructure->geometry().top());
    EXPECT_EQ(f.PanelStructureResize->height(), f.TBXAlignmentPanelStructure->height());
  }
  QWidget* chart = GetFormSailChart();
  ASSERT_NE(chart, nullptr);
  chart->show();
  f.AfficherStructure(true);
  EXPECT_TRUE(chart->isHidden());
}

TEST_F(PanneauStructure, AProjectWithoutBoatGivesAnEmptyTreeAndUpdateDoesNothing) {
  TFormTrimoraProjectViewer& f = fenetre();
  f.AfficherStructure(true);
  cliquer("MAST");
  if (f.FormVisu()) f.FormVisu()->SetBateau(nullptr);
  f.SetVoileCourante(nullptr, false);
  f.f_document.Projet()->f_bateaux->vider();
  f.TreeViewRig->clear();
  f.RemplirArbreStructure();
  EXPECT_EQ(f.TreeViewRig->topLevelItemCount(), 0);
  f.TBXItemUpdateElemClick();
  f.AfficherStructure(true);
  EXPECT_EQ(f.TreeViewRig->topLevelItemCount(), 0);
}

// The splitter's filter sees every event of the application. Closed in the middle of a drag,
// the window must not leave it behind while QWidget frees its children, after the window's
// own destructor: it would call into the freed window and swallow other widgets' moves.
TEST_F(PanneauStructure, ClosingTheWindowMidDragLeavesNoFilterOnTheApplication) {
  TFormTrimoraProjectViewer& f = fenetre();
  f.AfficherStructure(true);
  QWidget* s = f.PanelStructureResize;
  const QPointF local(2, 10);
  QMouseEvent appui(QEvent::MouseButtonPress, local, s->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(s, &appui);
  ASSERT_EQ(f.f_redimStructure, 1);
  // A widget of its own, outside the window, counts the moves that reach it.
  struct Compteur : QObject {
    int32_t mouvements = 0;
    bool eventFilter(QObject*, QEvent* p_event) override {
      if (p_event->type() == QEvent::MouseMove) ++mouvements;
      return false;
    }
  } compteur;
  QWidget temoin;
  temoin.installEventFilter(&compteur);
  QPointer<QWidget> separateur(s);
  int32_t envois = 0;
  // The window's layout goes first in the QWidget part of its destruction.
  QObject::connect(f.layout(), &QObject::destroyed, [&] {
    for (QWidget* w : {static_cast<QWidget*>(separateur.data()), &temoin}) {
      if (!w) continue;
      QMouseEvent deplacement(QEvent::MouseMove, QPointF(-50, 10), QPointF(-50, 10), Qt::NoButton, Qt::LeftButton,
                              Qt::NoModifier);
      QApplication::sendEvent(w, &deplacement);
    }
    ++envois;
  });
  LibererFenetres();
  EXPECT_EQ(envois, 1);
  EXPECT_EQ(compteur.mouvements, 1);
}

}  // namespace rig_structure_test
