/*
 * Picks elements in a headless 3D view by OpenGL selection and by rays, and checks the elements
 * listed, the hit count and the click depth. The fixture sets up the top view and paints a frame;
 * a test then adds flat quads or lines whose pixels follow from 32 pixels a unit, picks, and reads
 * the result back from the view. That result stays in the view from one pick to the next, so
 * several tests first store a marker depth or make a successful pick to tell a kept value from a
 * new one. Two derived views alter the drawing pass to force a depth of zero or a hit with an
 * unknown name.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "scene_test_support.h"
#include "view3d/visionneuse3d.h"

namespace selection_test {

using namespace view3dtest;

// Pixel of the top view (VueDessus) at the point (x, y) of the plane, y from the top.
int32_t PixelX(double x) { return int32_t(160 + 32 * x); }
// The sign is reversed because rows count from the top: y = 1 gives row 88 and y = -1 gives row
// 152.
int32_t PixelY(double y) { return int32_t(120 - 32 * y); }

// A polyline of mesh lines at height p_z.
std::unique_ptr<t_3dFilaire> Ligne(float x0, float y0, float x1, float y1, float p_z) {
  // Two nodes joined by one mesh line and no facet, so a pick can succeed only through the
  // tolerance around the line.
  auto m = std::make_unique<t_3dFilaire>();
  m->Allouer_Noeud({x0, y0, p_z});
  m->Allouer_Noeud({x1, y1, p_z});
  m->Allouer_maille({0, 1});
  return m;
}

// Hands the element to the scene and returns a plain pointer for later comparisons. The pointer is
// taken before the move, when p_element still holds the element; the scene owns it afterwards, so
// nobody else may delete it.
template <class T>
T* Ajouter(TVisionneuse3D& v, std::unique_ptr<T> p_element, const char* p_nom) {
  T* e = p_element.get();
  e->SetIdentificateur(p_nom);
  v.Scene().ajouter_element(std::move(p_element));
  return e;
}

// A top view with its first frame drawn, so that the context and the camera exist.
class Selection : public ::testing::Test {
protected:
  void SetUp() override {
    VueDessus(v);
    v.Paint();
  }
  VuePublique v;
};

// Draws the scene with every depth brought to the near end of the range.
class VueProfondeurNulle : public VuePublique {
protected:
  // With the range (0, 0) each fragment gets window depth 0 whatever its distance. The usual (0,
  // 1) is put back because the depth range is context state and would otherwise carry over into
  // later drawing.
  void dessinerScene(bool a, bool b, bool c, int32_t d) override {
    glDepthRange(0, 0);
    VuePublique::dessinerScene(a, b, c, d);
    glDepthRange(0, 1);
  }
};

// Adds a hit whose name matches no element, over the whole view.
class VueNomInconnu : public VuePublique {
protected:
  void dessinerScene(bool a, bool b, bool c, int32_t d) override {
    VuePublique::dessinerScene(a, b, c, d);
    // The extra triangle is drawn just when the first argument is true. Its name goes on top of
    // the name stack and is popped again, so the stack keeps its depth. The corners lie far
    // outside the 10 by 7.5 unit view, so any click falls inside it.
    if (!a) return;
    glPushName(777);
    glBegin(GL_TRIANGLES);
    glVertex3f(-50, -50, 0);
    glVertex3f(50, -50, 0);
    glVertex3f(0, 50, 0);
    glEnd();
    glPopName();
  }
};

// A group takes its number before its children, and the children before the group's next sibling:
// root 1, G 2, its two quads 3 and 4, then C 5. Number 6 is past the last element and gives null.
TEST_F(Selection, NumbersTheRootFirstThenDepthFirstPreOrder) {
  auto groupe = std::make_unique<t_elt3d_complexe>();
  t_elt3d_complexe* g = groupe.get();
  Ajouter(v, std::move(groupe), "G");
  // The quads are released to plain pointers so that they can still be named after the group takes
  // ownership of them below.
  auto* a = Quad(0, 0, 1, 1, 0).release();
  auto* b = Quad(0, 0, 1, 1, 0).release();
  g->ajouter_element(std::unique_ptr<t_element3D>(a));
  g->ajouter_element(std::unique_ptr<t_element3D>(b));
  t_3dFilaire* c = Ajouter(v, Quad(0, 0, 1, 1, 0), "C");
  v.numeroterElements();
  EXPECT_EQ(v.Scene().f_numero, 1);
  EXPECT_EQ(g->f_numero, 2);
  EXPECT_EQ(a->f_numero, 3);
  EXPECT_EQ(b->f_numero, 4);
  EXPECT_EQ(c->f_numero, 5);
  EXPECT_EQ(v.trouverElementParNumero(4), b);
  EXPECT_EQ(v.trouverElementParNumero(1), &v.Scene());
  EXPECT_EQ(v.trouverElementParNumero(6), nullptr);
}

// The list follows drawing order, not distance: the far quad was added first and comes first,
// while the click depth is that of the near one.
TEST_F(Selection, PointPickListsOverlappingElementsOnceInDrawingOrderWithTheNearerDepth) {
  t_3dFilaire* loin = Ajouter(v, Quad(-1, -1, 1, 1, 0), "far");
  t_3dFilaire* pres = Ajouter(v, Quad(-1, -1, 1, 1, 1), "near");
  v.selectionnerPointOpenGL(160, 120, false);
  EXPECT_EQ(v.ElemsSelect(), (std::vector<t_element3D*>{loin, pres}));
  // Facets and their outlines are separate hits of the same element.
  EXPECT_GT(v.SelectionV3D().nombre, 2);
  EXPECT_TRUE(v.SelectionV3D().modeOpenGL);
  EXPECT_FALSE(v.SelectionV3D().en_cours);
  // The eye is at z = 10: the near quad lies 9 m away (tolerance of the depth buffer).
  EXPECT_NEAR(v.ZClic(), 9.0, 1e-2);

  // Records are read by index from 0 to nombre - 1, and the index nombre itself is refused. Each
  // hit here carries a single name.
  TEnregistrementSelection r;
  ASSERT_TRUE(v.lireEnregistrementSelection(0, r));
  EXPECT_EQ(r.nbNoms, 1);
  ASSERT_EQ(r.noms.size(), 1u);
  EXPECT_LE(r.zMin, r.zMax);
  EXPECT_FALSE(v.lireEnregistrementSelection(v.SelectionV3D().nombre, r));

  // The selectable flag filters the element list, not the hits: the far quad leaves the list, yet
  // the hit count stays as it was.
  const int32_t nombre = v.SelectionV3D().nombre;
  loin->f_estSelectionnable = false;
  v.selectionnerPointOpenGL(160, 120, false);
  EXPECT_EQ(v.ElemsSelect(), (std::vector<t_element3D*>{pres}));
  EXPECT_EQ(v.SelectionV3D().nombre, nombre) << "a non-selectable element still counts";
}

// The quad covers columns 128 to 192 and rows 88 to 152, so (10, 10) is background. The marker 123
// shows that a miss leaves the click depth alone in both kinds of pick.
TEST_F(Selection, ClickOnTheBackgroundFindsNothingAndKeepsTheDepth) {
  Ajouter(v, Quad(-1, -1, 1, 1, 0), "quad");
  v.SetZClic(123);
  v.selectionnerPointOpenGL(10, 10, false);
  EXPECT_TRUE(v.ElemsSelect().empty());
  EXPECT_EQ(v.SelectionV3D().nombre, 0);
  EXPECT_FLOAT_EQ(v.ZClic(), 123);
  v.selectionnerParRayon(10, 10, false);
  EXPECT_TRUE(v.ElemsSelect().empty());
  EXPECT_FLOAT_EQ(v.ZClic(), 123);
}

// Orthographic depth is linear between the clip planes, so window depth 0 is the near plane itself
// and the distance must be 0.05. It is the lowest value a hit can have, and must still count as a
// hit.
TEST(SelectionProfondeur, OrthographicHitAtDepthZeroGivesTheNearDistance) {
  VueProfondeurNulle v;
  VueDessus(v);
  v.Paint();
  v.Scene().ajouter_element(Quad(-1, -1, 1, 1, 0));
  v.selectionnerPointOpenGL(160, 120, false);
  ASSERT_EQ(v.ElemsSelect().size(), 1u);
  EXPECT_FLOAT_EQ(v.ZClic(), 0.05f);
  EXPECT_EQ(v.DebugString(), "Z:0.050 / ZindexMin:0 / NearClip:0.050 / FarClip:1000.000");
}

TEST_F(Selection, PerspectiveDepthIsTheEyeDistanceOfAFacetFacingTheEye) {
  v.SetModeProjection(MPPerspective);
  v.Paint();
  Ajouter(v, Quad(-1, -1, 1, 1, 0), "quad");
  v.selectionnerPointOpenGL(160, 120, false);
  ASSERT_EQ(v.ElemsSelect().size(), 1u);
  EXPECT_NEAR(v.ZClic(), 10.0, 1e-2);
  TEnregistrementSelection r;
  ASSERT_TRUE(v.lireEnregistrementSelection(0, r));
  // The smallest zMin over all records is worked out here because its value depends on the depth
  // computation and can't be written as a constant. The debug string must show that same minimum,
  // together with the perspective clip distances.
  uint32_t zMin = r.zMin;
  for (int32_t i = 1; i < v.SelectionV3D().nombre; ++i)
    if (v.lireEnregistrementSelection(i, r) && r.zMin < zMin) zMin = r.zMin;
  EXPECT_EQ(v.DebugString(), "Z:" + FormatFixed(v.ZClic(), 3) + " / ZindexMin:" +
                                 std::to_string(zMin) + " / NearClip:0.020 / FarClip:500.000");
}

// The line is at column 160 and the click at 164. A box 10 pixels wide reaches 5 to each side and
// takes the line; a box 1 pixel wide stops short of it.
TEST_F(Selection, PickBoxWidthDecidesWhetherALineBesideTheClickIsHit) {
  Ajouter(v, Ligne(0, -2, 0, 2, 0), "line");
  struct Cas {
    int32_t largeur;
    bool touche;
  };
  for (const Cas& c : {Cas{10, true}, Cas{1, false}}) {
    v.SetLargeurSelection(c.largeur);
    v.selectionnerPointOpenGL(PixelX(0) + 4, 120, false);
    EXPECT_EQ(v.ElemsSelect().size(), c.touche ? 1u : 0u) << "width " << c.largeur;
  }
}

TEST_F(Selection, MoreThanTwoHundredHitsKeepTheFirstAndAnOverflowGivesNone) {
  // Outlines, points and mesh lines would add hits of their own for the same quad. With them off
  // each quad gives one record, which makes the buffer arithmetic below exact.
  v.SetDessinFilaire(false);
  v.SetDessinPoints(false);
  v.SetDessinMailles(false);
  std::vector<t_element3D*> quads;
  // One record of four entries each: 230 fit in the buffer of 1000.
  for (int i = 0; i < 230; ++i) quads.push_back(Ajouter(v, Quad(-1, -1, 1, 1, i * 0.01f), "q"));
  v.selectionnerPointOpenGL(160, 120, false);
  EXPECT_EQ(v.SelectionV3D().nombre, 200);
  ASSERT_EQ(v.ElemsSelect().size(), 200u);
  EXPECT_EQ(v.ElemsSelect().front(), quads.front());
  EXPECT_EQ(v.ElemsSelect().back(), quads[199]);

  // Now 260 records of four entries need 1040, more than the buffer's 1000. An overflow is
  // reported as no hit at all rather than a partial list, and the marker depth 42 survives.
  for (int i = 0; i < 30; ++i) Ajouter(v, Quad(-1, -1, 1, 1, 3 + i * 0.01f), "q");
  v.SetZClic(42);
  v.selectionnerPointOpenGL(160, 120, false);
  EXPECT_EQ(v.SelectionV3D().nombre, 0);
  EXPECT_TRUE(v.ElemsSelect().empty());
  EXPECT_FLOAT_EQ(v.ZClic(), 42);
}

// The triangle named 777 is hit along with the quad, but no element has that number, so the list
// must hold the quad alone and no null entry.
TEST_F(Selection, HitWithAnUnknownNumberIsSkipped) {
  VueNomInconnu w;
  VueDessus(w);
  w.Paint();
  t_element3D* q = w.Scene().Enfant(w.Scene().ajouter_element(Quad(-1, -1, 1, 1, 0)));
  w.selectionnerPointOpenGL(160, 120, false);
  EXPECT_EQ(w.ElemsSelect(), (std::vector<t_element3D*>{q}));
}

// The centre of 10 and 15 is 12.5 and gives 12; that of 11 and 16 is 13.5 and gives 14. The third
// case swaps the corners of the second and must give the same centre.
TEST_F(Selection, RectangleCentreRoundsHalvesToEven) {
  struct Cas {
    int32_t X, Y, gx, gy, x, y;
  };
  // The selection is started directly here, so the test makes the context current itself. Each
  // start is matched by an end before the next, which leaves OpenGL selection mode.
  v.makeCurrent(true);
  for (const Cas& c : {Cas{10, 10, 15, 20, 12, 15}, Cas{11, 10, 16, 13, 14, 12},
                       Cas{16, 13, 11, 10, 14, 12}}) {
    v.debuterSelectionRectangle(c.X, c.Y, c.gx, c.gy);
    EXPECT_EQ(v.SelectionV3D().x, c.x);
    EXPECT_EQ(v.SelectionV3D().y, c.y);
    v.terminerSelectionOpenGL();
  }
  v.makeCurrent(false);
}

// The box spans columns 48 to 272 and rows 88 to 152. The left and right quads lie wholly inside;
// the top one ends at row 56, above the box.
TEST_F(Selection, RectanglePicksFindTheElementsInsideTheBox) {
  t_3dFilaire* gauche = Ajouter(v, Quad(-3, -0.5f, -2, 0.5f, 0), "left");
  t_3dFilaire* droite = Ajouter(v, Quad(2, -0.5f, 3, 0.5f, 0), "right");
  Ajouter(v, Quad(-0.5f, 2, 0.5f, 3, 0), "top");
  v.selectionnerRectangleOpenGL(PixelX(-3.5), PixelY(1), PixelX(3.5), PixelY(-1));
  EXPECT_EQ(v.ElemsSelect(), (std::vector<t_element3D*>{gauche, droite}));

  v.SetZClic(7);
  v.selectionnerRectangleParRayons(PixelX(-3.5), PixelY(1), PixelX(3.5), PixelY(-1));
  EXPECT_EQ(v.ElemsSelect(), (std::vector<t_element3D*>{gauche, droite}));
  EXPECT_FALSE(v.SelectionV3D().modeOpenGL);
  EXPECT_EQ(v.SelectionV3D().nombre, 2);
  EXPECT_FLOAT_EQ(v.ZClic(), 7) << "a rectangle leaves the click depth";
}

// Offsets of 1 and 3 pixels bracket the margin of 2. The frame is painted after each change of
// projection so that the pick works with the matching camera.
TEST_F(Selection, RayMarginIsTwoPixelsInBothProjections) {
  Ajouter(v, Ligne(0, -2, 0, 2, 0), "line");
  struct Cas {
    t_modeProjection projection;
    int32_t decalage;
    bool touche;
  };
  for (const Cas& c : {Cas{MPOrtho, 1, true}, Cas{MPOrtho, 3, false}, Cas{MPPerspective, 1, true},
                       Cas{MPPerspective, 3, false}}) {
    v.SetModeProjection(c.projection);
    v.Paint();
    v.selectionnerParRayon(160 + c.decalage, 120, false);
    EXPECT_EQ(v.ElemsSelect().size(), c.touche ? 1u : 0u)
        << (c.projection == MPOrtho ? "ortho " : "perspective ") << c.decalage << " px";
  }
}

TEST_F(Selection, RayPickHitsFacetsOnlyWhenVolumesAreDrawnAndTakesTheNearestDistance) {
  Ajouter(v, Quad(-1, -1, 1, 1, 0), "far");
  t_3dFilaire* pres = Ajouter(v, Quad(-1, -1, 1, 1, 2), "near");
  // The element model takes facets as drawn by their outlines too.
  v.SetDessinFilaire(false);
  v.SetDessinVolume(false);
  v.selectionnerParRayon(160, 120, false);
  EXPECT_TRUE(v.ElemsSelect().empty());

  v.SetDessinVolume(true);
  v.selectionnerParRayon(160, 120, false);
  ASSERT_EQ(v.ElemsSelect().size(), 2u);
  EXPECT_FALSE(v.SelectionV3D().modeOpenGL);
  ASSERT_EQ(v.DistancesSelectionRayon().size(), 2u);
  // Distances run parallel to the selected elements. The order of a ray pick is not assumed, so
  // the near quad's index is looked up first.
  const size_t iPres = v.ElemsSelect()[0] == pres ? 0 : 1;
  EXPECT_FLOAT_EQ(v.ZClic(), v.DistancesSelectionRayon()[iPres]);
  // The ray starts on the near plane, 0.05 in front of the eye at z = 10.
  EXPECT_NEAR(v.ZClic(), 10 - 0.05 - 2, 1e-3);
}

TEST_F(Selection, PickOnAZeroSizedViewFindsNothing) {
  Ajouter(v, Quad(-1, -1, 1, 1, 0), "quad");
  // A successful pick comes first so that the list has something to lose: the empty list after the
  // resize then proves that the pick cleared it.
  v.selectionnerPointOpenGL(160, 120, false);
  ASSERT_EQ(v.ElemsSelect().size(), 1u);
  v.Resize(0, 0);
  EXPECT_NO_THROW(v.selectionnerPointOpenGL(0, 0, false));
  EXPECT_TRUE(v.ElemsSelect().empty());
  EXPECT_NO_THROW(v.selectionnerParRayon(0, 0, false));
  EXPECT_NO_THROW(v.selectionnerRectangleOpenGL(0, 0, 5, 5));
  EXPECT_NO_THROW(v.selectionnerRectangleParRayons(0, 0, 5, 5));
  EXPECT_TRUE(v.ElemsSelect().empty());
}

TEST_F(Selection, MouseCallersPickOnReleaseAndOnHover) {
  t_3dFilaire* q = Ajouter(v, Quad(-1, -1, 1, 1, 0), "quad");
  // Release without a selection window: a point pick.
  v.MouseDown(mbLeft, ssLeft, 160, 120);
  v.MouseUp(mbLeft, 0, 160, 120);
  EXPECT_EQ(v.ElemsSelect(), (std::vector<t_element3D*>{q}));
  // Hover: only with continuous selection.
  v.SetSelectionContinue(false);
  v.MouseMove(0, 5, 5);
  EXPECT_EQ(v.ElemsSelect().size(), 1u);
  v.SetSelectionContinue(true);
  v.MouseMove(0, 6, 6);
  EXPECT_TRUE(v.ElemsSelect().empty());
  v.MouseMove(0, 161, 121);
  EXPECT_EQ(v.ElemsSelect(), (std::vector<t_element3D*>{q}));
}

TEST_F(Selection, HoverNeverSelectsUnderALockedGroup) {
  auto groupe = std::make_unique<t_elt3d_complexe>();
  // The lock is on the group, not on the quad inside it, so the hover has to take the parents into
  // account to refuse this hit.
  groupe->SetLocked(true);
  auto* q = Quad(-1, -1, 1, 1, 0).release();
  groupe->ajouter_element(std::unique_ptr<t_element3D>(q));
  v.Scene().ajouter_element(std::move(groupe));
  v.SetSelectionContinue(true);
  v.MouseMove(0, 160, 120);
  EXPECT_TRUE(v.ElemsSelect().empty());
  // A Ctrl+click selects under it.
  v.MouseDown(mbLeft, ssCtrl, 161, 121);
  v.MouseUp(mbLeft, ssCtrl, 161, 121);
  ASSERT_FALSE(v.ElemsSelect().empty());
}

}  // namespace selection_test
