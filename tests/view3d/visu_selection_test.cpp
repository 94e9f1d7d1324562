/*
 * Drives a TFormVisuSkeleton window through its 3D view's mouse handlers and checks what a press,
 * move or release selects and reports. Each fixture test puts elements in the scene with ajouter,
 * sends mouse events or calls a window method, then reads the recorded callbacks, the ambiguity
 * menu or the window's lists. The host and window callbacks append to one shared event log, so the
 * order between them can be checked as well as their content. The remaining tests cover the menu
 * icons, status bar, cursor, mouse rays and magnifier. Positions rest on a 320 × 240 top view at
 * 32 pixels a unit, with the origin at pixel (160, 120).
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/UnitTypeTrimora2004.h"
#include "platform/image_decode.h"
#include "platform/string_list.h"
#include "rig/capteur_vent.h"
#include "sail_placement/tri_genois3.h"
#include "sail_placement/tri_genois4.h"
#include "sail_placement/tri_genois5.h"
#include "sail_placement/tri_genois6.h"
#include "sail_placement/tri_gv3.h"
#include "scene/ancrage.h"
#include "scene/cable.h"
#include "scene/element_rig.h"
#include "scene/elt3d_complexe.h"
#include "scene/liste_elements_3d.h"
#include "scene_test_support.h"
#include "view3d_fixture.h"
#include "support/registry_fixture.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"
#include "visu_qt_app.h"

namespace visu_selection_test {

using namespace view3dtest;

// A window whose scene is filled by the test.
class FenetreSelection : public TFormVisuSkeleton {
public:
  // No OpenGL host is asked for, and AssemblerScene adds nothing, so the elements a test meets are
  // the ones it added through ajouter.
  FenetreSelection() : TFormVisuSkeleton(/*p_hoteOpenGL=*/false) {}

protected:
  void AssemblerScene() override {}
};

// A rig element over the square [-1, 1]² of the plane z = 0, with anchorages of its own.
class RigAvecAncrages : public t_ElementRig {
public:
  RigAvecAncrages() {
    // Only the geometry is taken from the temporary quad, which is destroyed when the constructor
    // ends.
    auto q = Quad(-1, -1, 1, 1, 0);
    copie(*q);
  }
  t_liste_vect3& GetAncragesInduits() override { return points; }
  TStringList& GetNomAncragesInduits() override { return noms; }
  // points and noms are parallel lists: the name at index i belongs to the point at index i.
  // Adding to both here keeps them in step.
  void ajouterAncrage(const std::string& p_nom, const t_vect3& p_point) {
    points.ajouter(p_point);
    noms.Add(p_nom);
  }
  t_liste_vect3 points;
  TStringList noms;
};

// One f_OnElementPopup call as received. The pointer is borrowed from the scene, so it is good for
// comparison only while the element is still there; x and y are screen coordinates.
struct ElementPopup {
  std::string identifiant, genre, caption;
  t_element3D* element;
  int32_t x, y;
  bool rafraichir;
};

// One f_OnAmbiguityPopup call, with the lent lists copied out entry by entry so that the checks
// made after the release don't depend on how long those lists live. The three vectors are
// parallel.
struct AmbiguityPopup {
  std::vector<std::string> identifiants, genres;
  std::vector<t_element3D*> elements;
  int32_t x, y;
};

// Shared set-up for the selection tests: a painted top view with picking active and continuous
// selection off, plus recorders on the callbacks. A test that needs hover picking has to turn
// continuous selection on itself.
class VisuSelection : public testsupport::RegistryFixture {
protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    // Qt needs its application object before any widget or pixmap is made, so this comes ahead of
    // the window.
    visu_qt_app::visuApplication();
    CreateTrimoraSoftware();
    // The configuration exists only once CreateTrimoraSoftware has run. This factor is the one the
    // status bar test reads back as "x1.00".
    TrimoraSoftware->Config().View3D.FactMouvement = 1;
    HoteLogiciel().f_OnElementPopup = [this](const std::string& id, const std::string& genre,
                                               t_element3D* e, int32_t x, int32_t y, bool r,
                                               const std::string& caption) {
      popups.push_back({id, genre, caption, e, x, y, r});
      evenements.push_back("element");
    };
    HoteLogiciel().f_OnAmbiguityPopup = [this](TStringList* ids, TStringList* genres,
                                                 t_liste_elements_3d* elements, int32_t x,
                                                 int32_t y, bool) {
      AmbiguityPopup a{{}, {}, {}, x, y};
      for (int32_t i = 0; i < ids->Count(); ++i) a.identifiants.push_back(ids->Strings(i));
      for (int32_t i = 0; i < genres->Count(); ++i) a.genres.push_back(genres->Strings(i));
      for (int32_t i = 0; i < elements->Count(); ++i) a.elements.push_back(elements->get_element(i));
      ambiguites.push_back(a);
      evenements.push_back("ambiguity");
    };
    HoteLogiciel().f_OnViewMouseUp = [this](t_emetteur) { evenements.push_back("viewMouseUp"); };
    // Built after the configuration and the host callbacks are in place; its own callbacks can
    // only be attached once it exists.
    fenetre = std::make_unique<FenetreSelection>();
    fenetre->f_OnMouseUpVue = [this](TOpenGLControl*, TMouseButton, TShiftState, int32_t, int32_t) {
      evenements.push_back("onMouseUpVue");
    };
    fenetre->f_OnMouseMoveVue = [this](TOpenGLControl*, TShiftState, int32_t, int32_t) {
      evenements.push_back("onMouseMoveVue");
    };
    TVisionneuse3D& v = vue();
    VueDessus(v);
    v.SetDessinVolume(true);
    v.SetSelectionContinue(false);
    v.SetSelection3DActive(true);
    v.SetSelection3DOpenGL(true);
    v.Paint();
  }
  void TearDown() override {
    // The window goes first, while the software object and its configuration still exist, undoing
    // SetUp in reverse.
    fenetre.reset();
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  TVisionneuse3D& vue() { return fenetre->Visionneuse3DSkeleton(); }
  template <class T>
  T* ajouter(std::unique_ptr<T> p_element, const std::string& p_id, const std::string& p_genre = "MESH") {
    // The raw pointer is taken before the move because p_element is empty afterwards. The scene
    // then holds the element, and the returned pointer is only for comparing and must not be
    // deleted.
    T* e = p_element.get();
    e->SetIdentificateur(p_id);
    e->f_genre = p_genre;
    vue().Scene().ajouter_element(std::move(p_element));
    return e;
  }
  // Press and release fall on the same pixel with no move between them, which is what lets the
  // release count as a pick rather than a drag.
  void clic(int32_t x, int32_t y, TMouseButton p_bouton = mbLeft, TShiftState p_shift = 0) {
    vue().MouseDown(p_bouton, p_shift, x, y);
    vue().MouseUp(p_bouton, p_shift, x, y);
  }
  // Popup positions are reported in global screen coordinates, so view pixels are mapped through
  // the gesture panel before comparison.
  QPoint ecran(int32_t x, int32_t y) const { return fenetre->PanelGesture->mapToGlobal(QPoint(x, y)); }
  // Includes hidden actions too, so an index here matches the candidate's index. The pointers last
  // only until the next release rebuilds the menu.
  std::vector<QAction*> items() const {
    std::vector<QAction*> r;
    for (QAction* a : fenetre->TBXPopupMenuAmbiguite->actions()) r.push_back(a);
    return r;
  }

  std::unique_ptr<FenetreSelection> fenetre;
  std::vector<ElementPopup> popups;
  std::vector<AmbiguityPopup> ambiguites;
  std::vector<std::string> evenements;
};

// ---- Release -------------------------------------------------------------------------------

TEST_F(VisuSelection, ClickOnOneElementSendsItWithoutAMenu) {
  // The quad spans -1 to 1, that is pixels 128 to 192 across and 88 to 152 down, so a click at
  // (160, 120) lands in its middle.
  t_3dFilaire* q = ajouter(Quad(-1, -1, 1, 1, 0), "Shroud", "CABLE");
  clic(160, 120);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].identifiant, "Shroud");
  EXPECT_EQ(popups[0].genre, "CABLE");
  EXPECT_EQ(popups[0].caption, "");
  EXPECT_EQ(popups[0].element, q);
  EXPECT_TRUE(popups[0].rafraichir);
  EXPECT_EQ(QPoint(popups[0].x, popups[0].y), ecran(160, 120));
  EXPECT_FALSE(fenetre->TBXPopupMenuAmbiguite->isVisible());
  EXPECT_EQ(fenetre->f_elementsCliques, (std::vector<t_element3D*>{q}));
  // The element is sent before either mouse-up notification, so a mouse-up handler already finds
  // the selection reported.
  EXPECT_EQ(evenements, (std::vector<std::string>{"element", "viewMouseUp", "onMouseUpVue"}));

  // The right button opens the menu even for one element.
  popups.clear();
  clic(160, 120, mbRight);
  EXPECT_TRUE(popups.empty());
  EXPECT_TRUE(fenetre->TBXPopupMenuAmbiguite->isVisible());
  ASSERT_EQ(items().size(), 1u);
  EXPECT_EQ(items()[0]->text().toStdString(), "Shroud");
  fenetre->TBXPopupMenuAmbiguite->hide();
}

TEST_F(VisuSelection, ReleaseOverNothingOnlyFiresTheMouseUp) {
  ajouter(Quad(-1, -1, 1, 1, 0), "Q");
  // Pixel (10, 10) is about (-4.7, 3.4) in the scene, well outside the quad.
  clic(10, 10);
  EXPECT_TRUE(popups.empty());
  EXPECT_TRUE(ambiguites.empty());
  EXPECT_TRUE(fenetre->f_elementsCliques.empty());
  EXPECT_EQ(evenements, (std::vector<std::string>{"viewMouseUp", "onMouseUpVue"}));
}

TEST_F(VisuSelection, MovingBetweenPressAndReleaseCancelsThePick) {
  // At 8 units a side the quad lies under both the press and the release, so a missing popup can
  // only come from the movement, here just 2 pixels by 1.
  ajouter(Quad(-4, -4, 4, 4, 0), "Q");
  vue().MouseDown(mbLeft, 0, 160, 120);
  vue().MouseMove(0, 162, 121);
  vue().MouseUp(mbLeft, 0, 162, 121);
  EXPECT_TRUE(popups.empty());
  EXPECT_FALSE(fenetre->TBXPopupMenuAmbiguite->isVisible());
  EXPECT_EQ(evenements, (std::vector<std::string>{"onMouseMoveVue", "viewMouseUp", "onMouseUpVue"}));
}

TEST_F(VisuSelection, AltSelectionWindowSendsTheAmbiguityInSelectionOrder) {
  t_3dFilaire* a = ajouter(Quad(-1, -1, 0, 1, 0), "A", "MAST");
  t_3dFilaire* b = ajouter(Quad(0, -1, 1, 1, 0), "B", "BOOM");
  // The window runs from (140, 100) to (180, 140), about -0.63 to 0.63 on both axes. It straddles
  // x = 0, where A and B meet, and so takes in part of each without enclosing either.
  vue().MouseDown(mbLeft, ssAlt, 140, 100);
  vue().MouseMove(ssAlt, 180, 140);
  vue().MouseUp(mbLeft, ssAlt, 180, 140);
  ASSERT_EQ(ambiguites.size(), 1u);
  EXPECT_EQ(ambiguites[0].identifiants, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ambiguites[0].genres, (std::vector<std::string>{"MAST", "BOOM"}));
  EXPECT_EQ(ambiguites[0].elements, (std::vector<t_element3D*>{a, b}));
  // The position sent is that of the release, not the corner where the drag began.
  EXPECT_EQ(QPoint(ambiguites[0].x, ambiguites[0].y), ecran(180, 140));
  EXPECT_TRUE(popups.empty());
  EXPECT_FALSE(fenetre->TBXPopupMenuAmbiguite->isVisible());
  // The lent list gave the elements back.
  EXPECT_EQ(vue().Scene().NbEnfants(), 2);
}

TEST_F(VisuSelection, CtrlClickRetargetsTheViewAndNeverOpensAMenu) {
  ajouter(Quad(-1, -1, 1, 1, 0), "A");
  ajouter(Quad(-1, -1, 1, 1, 1), "B");
  // Two stacked quads would be ambiguous for a plain click; with Ctrl held, neither the menu nor
  // the callbacks are used.
  clic(160, 120, mbLeft, ssCtrl);
  EXPECT_TRUE(popups.empty());
  EXPECT_TRUE(ambiguites.empty());
  EXPECT_FALSE(fenetre->TBXPopupMenuAmbiguite->isVisible());
  // The target goes the click depth beyond the view centre on the near plane (z = 9.95).
  EXPECT_NEAR(vue().ZClic(), 9.0, 1e-2);
  // With the upper quad at z = 1 the click depth is 9.0, so the target lands at 9.95 - 9.0 = 0.95,
  // slightly under the surface clicked.
  EXPECT_NEAR(vue().PositionVisee().xyz()[2], 9.95 - vue().ZClic(), 1e-3);
}

TEST_F(VisuSelection, ElementsWithoutIdentifierOrRefusedGetHiddenItems) {
  ajouter(Quad(-1, -1, 1, 1, 0), "  ");
  ajouter(Quad(-1, -1, 1, 1, 0.5f), "Refused");
  ajouter(Quad(-1, -1, 1, 1, 1), "C");
  ajouter(Quad(-1, -1, 1, 1, 1.5f), "D");
  // The host's refusal hides an entry just as a blank identifier does; here it rejects the second
  // quad only.
  HoteLogiciel().f_OnConfirmation = [](const std::string& id) { return id != "Refused"; };
  clic(160, 120);
  EXPECT_TRUE(popups.empty());
  EXPECT_TRUE(fenetre->TBXPopupMenuAmbiguite->isVisible());
  const std::vector<QAction*> a = items();
  ASSERT_EQ(a.size(), 4u);
  const std::vector<bool> visibles = {a[0]->isVisible(), a[1]->isVisible(), a[2]->isVisible(),
                                      a[3]->isVisible()};
  EXPECT_EQ(visibles, (std::vector<bool>{false, false, true, true}));
  // Each action carries its index in f_candidatsAmbiguite. Hidden entries are kept in the menu so
  // that this numbering has no gaps: C stays 2 although it is the first one visible.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a[size_t(i)]->data().toInt(), i);
  EXPECT_EQ(fenetre->f_candidatsAmbiguite.size(), 4u);
  fenetre->TBXPopupMenuAmbiguite->hide();

  // Limited, and Alt not held: the list stops after the first pickable element.
  fenetre->f_menuAmbiguiteLimite = true;
  clic(160, 120);
  // The blank and refused entries come before C and still count, giving three; D is never listed.
  // As C is then the only visible entry, it is sent directly instead of opening the menu.
  EXPECT_EQ(items().size(), 3u);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].identifiant, "C");
}

TEST_F(VisuSelection, NearAnchoragesBecomeSubItemsNearestFirst) {
  auto rig = std::make_unique<RigAvecAncrages>();
  // 32 pixels a unit: 9.9 and 3 pixels right of the click, and exactly 10 below it.
  rig->ajouterAncrage("Far", {9.9f / 32, 0, 0});
  // At exactly 10 pixels this one is left out while 9.9 is kept, so the limit is strict. It is
  // also added between the other two, so the expected order can't be mere insertion order.
  rig->ajouterAncrage("Out", {0, -10.0f / 32, 0});
  rig->ajouterAncrage("Near", {3.0f / 32, 0, 0});
  RigAvecAncrages* r = ajouter(std::move(rig), "Rig", "RIG");
  clic(160, 120, mbRight);
  ASSERT_EQ(items().size(), 1u);
  QMenu* sous = items()[0]->menu();
  ASSERT_NE(sous, nullptr);
  std::vector<std::string> noms;
  for (QAction* a : sous->actions()) noms.push_back(a->text().toStdString());
  EXPECT_EQ(noms, (std::vector<std::string>{"Near", "Far"}));
  fenetre->TBXPopupMenuAmbiguite->hide();

  // Calls the handler directly in place of a user's choice. A sub-item sends its parent element
  // with the anchorage name as caption; the item itself, below, sends an empty caption.
  fenetre->ActionAmbiguite(sous->actions()[1]);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].element, r);
  EXPECT_EQ(popups[0].caption, "Far");
  // The position is still that of the click that opened the menu.
  EXPECT_EQ(QPoint(popups[0].x, popups[0].y), ecran(160, 120));
  fenetre->ActionAmbiguite(items()[0]);
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[1].caption, "");

  QAction horsListe;
  // There is a single candidate, index 0, so 5 is out of range and the action must be ignored
  // without sending anything.
  horsListe.setData(5);
  fenetre->ActionAmbiguite(&horsListe);
  EXPECT_EQ(popups.size(), 2u);

  // The next release frees the previous menu, sub-menus included.
  clic(160, 120, mbRight);
  fenetre->TBXPopupMenuAmbiguite->hide();
  EXPECT_EQ(items().size(), 1u);
  // Counts the sub-menu objects still parented to the menu, not its entries. A sub-menu removed
  // from the list but not deleted would make this 2.
  EXPECT_EQ(fenetre->TBXPopupMenuAmbiguite->findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(VisuSelection, RebuildEmptiesTheListsThatPointIntoTheScene) {
  ajouter(Quad(-1, -1, 1, 1, 0), "A");
  // The right button fills the candidate list even for one element, so both lists hold something
  // before the rebuild.
  clic(160, 120, mbRight);
  fenetre->TBXPopupMenuAmbiguite->hide();
  ASSERT_FALSE(fenetre->f_elementsCliques.empty());
  ASSERT_FALSE(fenetre->f_candidatsAmbiguite.empty());
  // These lists hold raw pointers to scene elements, so an entry surviving the rebuild could point
  // to an element that is gone.
  fenetre->ReconstruireScene();
  EXPECT_TRUE(fenetre->f_elementsCliques.empty());
  EXPECT_TRUE(fenetre->f_candidatsAmbiguite.empty());
  EXPECT_TRUE(vue().ElemsSelect().empty());
}

// ---- Icons -----------------------------------------------------------------------------------

TEST(VisuSelectionIcones, IconFollowsTheElementClassAndParameters) {
  visu_qt_app::visuApplication();  // the pictures are pixmaps
  struct Cas {
    std::string nom;
    std::function<std::unique_ptr<t_element3D>()> creer;
    int32_t icone;
  };
  // Returns a factory that runs later, in the loop. It captures by value because the parameters no
  // longer exist by then.
  auto cable = [](int32_t p_type, float p_raideur) {
    return [=] {
      auto c = std::make_unique<t_Cable>();
      c->pCable().f_StructureCableType = p_type;
      c->pCable().f_StructureCableStiffnessN = p_raideur;
      return std::unique_ptr<t_element3D>(std::move(c));
    };
  };
  auto ancrage = [](int32_t p_mode) {
    return [=] {
      auto a = std::make_unique<t_Ancrage>();
      a->pAncrage().f_StructureAttachmentMode = p_mode;
      return std::unique_ptr<t_element3D>(std::move(a));
    };
  };
  // The cable type decides before the stiffness does: type 3 with zero stiffness still gives 28,
  // while type 0 with a stiffness near zero gives 31. Classes with no icon of their own give -1.
  const std::vector<Cas> cas = {
      {"link", cable(1, 1e6f), 28},
      {"link and weld", cable(3, 0), 28},
      {"slack cable", cable(0, 1e-7f), 31},
      {"cable", cable(2, 1e6f), 2},
      {"free node anchor", ancrage(1), 30},
      {"anchor", ancrage(0), 29},
      {"genoa 3", [] { return std::unique_ptr<t_element3D>(std::make_unique<t_tri_genois3>()); }, 17},
      {"genoa 4", [] { return std::unique_ptr<t_element3D>(std::make_unique<t_tri_genois4>()); }, 18},
      {"genoa 5", [] { return std::unique_ptr<t_element3D>(std::make_unique<t_tri_genois5>()); }, 19},
      {"genoa 6", [] { return std::unique_ptr<t_element3D>(std::make_unique<t_tri_genois6>()); }, 27},
      {"mainsail 3", [] { return std::unique_ptr<t_element3D>(std::make_unique<t_tri_gv3>()); }, 20},
      {"wind sensor", [] { return std::unique_ptr<t_element3D>(std::make_unique<t_WindSensor>()); }, 32},
      {"mesh", [] { return std::unique_ptr<t_element3D>(std::make_unique<t_3dFilaire>()); }, -1},
      {"group", [] { return std::unique_ptr<t_element3D>(std::make_unique<t_elt3d_complexe>()); }, -1},
  };
  for (const Cas& c : cas) {
    const std::unique_ptr<t_element3D> e = c.creer();
    EXPECT_EQ(TFormVisuSkeleton::IconeAmbiguite(*e), c.icone) << c.nom;
  }
  // 32 is the highest index with a picture; -1, the "no icon" answer, and 33 both give a null
  // pixmap instead of failing.
  EXPECT_FALSE(TFormVisuSkeleton::IconeListeRig(32).isNull());
  EXPECT_TRUE(TFormVisuSkeleton::IconeListeRig(-1).isNull());
  EXPECT_TRUE(TFormVisuSkeleton::IconeListeRig(33).isNull());
}

// ---- Status bar, cursor, rays ------------------------------------------------------------------

TEST_F(VisuSelection, StatusBarShowsFactorFieldAndSelection) {
  t_3dFilaire* a = ajouter(Quad(-1, -1, 1, 1, 0), "A");
  t_3dFilaire* b = ajouter(Quad(-1, -1, 1, 1, 1), "B");
  // The selection is set by hand, so the order of the names in the status bar is that of this list
  // and no pick is involved.
  vue().ElemsSelect() = {a, b};
  fenetre->MajBarreEtat(192, 88);
  EXPECT_EQ(fenetre->PanneauxStatusBar[0]->text().toStdString(), "x1.00");
  EXPECT_EQ(fenetre->PanneauxStatusBar[1]->text().toStdString(), "10.00m");
  // 32 pixels right of and above the centre: the point (1, 1) of the target plane.
  EXPECT_EQ(fenetre->PanneauxStatusBar[2]->text().toStdString(), "1.0000;1.0000;0.0000 / A | B");

  vue().SetModeProjection(MPPerspective);
  vue().SetFactMouvement(2.5f);
  fenetre->MajBarreEtat(192, 88);
  EXPECT_EQ(fenetre->PanneauxStatusBar[0]->text().toStdString(), "x2.50");
  EXPECT_EQ(fenetre->PanneauxStatusBar[1]->text().toStdString(), "45.00\u00B0");
  // In perspective the field is shown as an angle and the point's coordinates are dropped, leaving
  // only the selected names.
  EXPECT_EQ(fenetre->PanneauxStatusBar[2]->text().toStdString(), "A | B");
}

TEST_F(VisuSelection, CursorIsTheArrowOverAContinuousSelectionElseACrosshair) {
  t_3dFilaire* a = ajouter(Quad(-1, -1, 1, 1, 0), "A");
  struct Cas {
    bool selection, continue_, large;
    int32_t curseur;
  };
  // The arrow needs both a selection and continuous mode, and then ignores the large-cursor
  // setting. Otherwise that setting chooses between 1030 and 1031.
  for (const Cas& c : {Cas{true, true, false, 0}, Cas{true, true, true, 0}, Cas{true, false, false, 1030},
                       Cas{false, true, true, 1031}, Cas{false, false, false, 1030}}) {
    vue().ElemsSelect().clear();
    if (c.selection) vue().ElemsSelect().push_back(a);
    vue().SetSelectionContinue(c.continue_);
    ConfigVisu3D().View3D.UseLargeMouseCursor = c.large;
    fenetre->MajBarreEtat(10, 10);
    EXPECT_EQ(fenetre->CurseurVue(), c.curseur) << c.selection << c.continue_ << c.large;
  }
}

TEST_F(VisuSelection, MouseRaysHoldTheUnprojectedPointAndTheViewDirection) {
  vue().MouseMove(0, 192, 88);
  // Pixel (192, 88) is 32 pixels right of and above the centre, hence (1, 1), on the near plane at
  // z = 9.95. In this parallel view the direction is the same for both pixels tried.
  EXPECT_VECT3_NEAR(fenetre->f_rayonSouris[0], (t_vect3{1, 1, 9.95f}), 1e-4);
  EXPECT_VECT3_NEAR(fenetre->f_rayonSouris[1], (t_vect3{0, 0, -10}), 1e-4);
  clic(160, 120);
  EXPECT_VECT3_NEAR(fenetre->f_rayonClic[0], (t_vect3{0, 0, 9.95f}), 1e-4);
  EXPECT_VECT3_NEAR(fenetre->f_rayonClic[1], (t_vect3{0, 0, -10}), 1e-4);

  vue().SetModeProjection(MPPerspective);
  vue().Paint();
  vue().MouseMove(0, 193, 89);
  const t_vect3 M = fenetre->f_rayonSouris[0];
  // In perspective the direction depends on the pixel: it is the vector from (0, 0, 10) to the
  // unprojected point M.
  EXPECT_VECT3_NEAR(fenetre->f_rayonSouris[1], (t_vect3{M[0], M[1], M[2] - 10}), 1e-4);
  EXPECT_GT(M[0], 0);
  EXPECT_GT(M[1], 0);
}

TEST_F(VisuSelection, HoverPicksOnlyWithContinuousSelectionAndActivePicking) {
  t_3dFilaire* a = ajouter(Quad(-1, -1, 1, 1, 0), "A");
  struct Cas {
    bool continue_, active;
    size_t trouves;
  };
  int x = 150;
  for (const Cas& c : {Cas{true, true, 1}, Cas{false, true, 0}, Cas{true, false, 0}}) {
    // Emptied for each case, so a pick left from the previous one can't be counted. The pointer
    // also moves one pixel each time, 151 to 153, staying over the quad.
    vue().ElemsSelect().clear();
    vue().SetSelectionContinue(c.continue_);
    vue().SetSelection3DActive(c.active);
    vue().MouseMove(0, ++x, 120);
    EXPECT_EQ(vue().ElemsSelect().size(), c.trouves) << c.continue_ << c.active;
  }
  vue().SetSelectionContinue(true);
  vue().SetSelection3DActive(true);
  vue().MouseMove(0, 165, 120);
  EXPECT_EQ(vue().ElemsSelect(), (std::vector<t_element3D*>{a}));
  // (165 - 160) / 32 = 0.15625, shown as 0.1563.
  EXPECT_EQ(fenetre->PanneauxStatusBar[2]->text().toStdString(), "0.1563;0.0000;0.0000 / A")
      << "the status bar follows the hover pick";
}

// ---- Magnifier -------------------------------------------------------------------------------

TEST_F(VisuSelection, MagnifierSitsOppositeTheMouseAndMarksItsCentre) {
  fenetre->TBXAlignmentPanelZoom->show();
  vue().SetCouleurFond(TCouleurVisu(0.2f, 0.4f, 0.6f));
  vue().Paint();
  struct Cas {
    int32_t x, y;
    QRect place;
  };
  // Side Round(240 / 3) = 80 on the 320 × 240 view.
  for (const Cas& c : {Cas{200, 50, QRect(0, 160, 80, 80)}, Cas{100, 200, QRect(240, 0, 80, 80)}}) {
    // The magnifier takes the corner opposite the mouse. For (200, 50), right and upper, it goes
    // to the left edge and down to y = 240 - 80 = 160.
    fenetre->MajLoupe(c.x, c.y);
    EXPECT_EQ(fenetre->TBXAlignmentPanelZoom->geometry(), c.place) << c.x << "," << c.y;
  }
  const QImage image = fenetre->ImageZoom->pixmap().toImage();
  ASSERT_EQ(image.size(), QSize(80, 80));
  // The centre mark is black and crosses at 40, half of 80: one sample lies on its vertical line,
  // the next on its horizontal one. The mask drops the alpha byte.
  EXPECT_EQ(image.pixel(40, 5) & 0xFFFFFF, 0u);
  EXPECT_EQ(image.pixel(5, 40) & 0xFFFFFF, 0u);
  // Elsewhere, the frame around the mouse (a 50-pixel square stretched to 80).
  t_Bitmap32 capture;
  // The picture comes from the last mouse position, (100, 200). The capture counts y from the
  // bottom, so the 50-pixel square centred there starts at (75, 15).
  vue().RenderPortionToBMP(capture, 100 - 25, 240 - 200 - 25, 50, 50);
  ASSERT_EQ(capture.Width, 50);
  // Pixel 10 of 80 falls at 10 × 50 / 80 = 6.25 in the capture, hence row and column 6. Each pixel
  // takes 4 bytes with blue first, which is why the colour is read from p + 2 down to p.
  const size_t p = (size_t(6) * 50 + 6) * 4;
  const QColor attendu(capture.Pixels[p + 2], capture.Pixels[p + 1], capture.Pixels[p]);
  const QColor obtenu(image.pixel(10, 10));
  EXPECT_NEAR(obtenu.red(), attendu.red(), 2);
  EXPECT_NEAR(obtenu.green(), attendu.green(), 2);
  EXPECT_NEAR(obtenu.blue(), attendu.blue(), 2);
  // Guards against a match between two black pictures, and shows that the sample is off the centre
  // mark.
  EXPECT_NE(obtenu.rgb() & 0xFFFFFF, 0u);
}

}  // namespace visu_selection_test
