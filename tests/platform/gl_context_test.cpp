#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl_headless.h"
#include "support/gl_context.h"

TEST(GlContext, RendersAKnownColourAndReadsItBack) {
  testsupport::GlContext gl(64, 32);
  ASSERT_TRUE(gl.ok()) << gl.error();

  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A red quad over the left half, drawn with the fixed-function pipeline.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 64, 0, 32, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1.0f, 0.0f, 0.0f);
  glBegin(GL_QUADS);
  glVertex2f(0, 0);
  glVertex2f(32, 0);
  glVertex2f(32, 32);
  glVertex2f(0, 32);
  glEnd();

  EXPECT_EQ(gl.pixel(5, 5), 0xFF0000FFu);
  EXPECT_EQ(gl.pixel(60, 20), 0x0000FFFFu);
  std::vector<uint8_t> all = gl.readPixels();
  ASSERT_EQ(all.size(), 64u * 32u * 4u);
  EXPECT_EQ(all[0], 255);  // bottom-left pixel is red
  EXPECT_EQ(all[2], 0);
}

// ---- Contexts given back ----------------------------------------------------------------

namespace {

// What a view finds when its context is made, by name: enables, colours, matrices and their
// stacks, a light, pixel storage, list base, render mode and raster position.
using t_etat = std::map<std::string, std::vector<float>>;
t_etat EtatVisible() {
  t_etat v;
#define ACTIF(e) v[#e] = {float(glIsEnabled(e))}
  ACTIF(GL_LIGHTING), ACTIF(GL_LIGHT0), ACTIF(GL_DEPTH_TEST), ACTIF(GL_BLEND), ACTIF(GL_TEXTURE_2D);
  ACTIF(GL_COLOR_MATERIAL), ACTIF(GL_CULL_FACE);
#undef ACTIF
#define VALEUR(q) glGetFloatv(q, f), v[#q].assign(f, f + 16)
  float f[16] = {};
  VALEUR(GL_COLOR_CLEAR_VALUE), VALEUR(GL_CURRENT_COLOR), VALEUR(GL_CURRENT_NORMAL);
  VALEUR(GL_CURRENT_RASTER_POSITION), VALEUR(GL_MODELVIEW_MATRIX), VALEUR(GL_PROJECTION_MATRIX);
  VALEUR(GL_TEXTURE_MATRIX), VALEUR(GL_MODELVIEW_STACK_DEPTH), VALEUR(GL_PROJECTION_STACK_DEPTH);
  VALEUR(GL_MATRIX_MODE), VALEUR(GL_UNPACK_ALIGNMENT), VALEUR(GL_PACK_ALIGNMENT), VALEUR(GL_LIST_BASE);
  VALEUR(GL_RENDER_MODE), VALEUR(GL_ATTRIB_STACK_DEPTH), VALEUR(GL_CLIENT_ATTRIB_STACK_DEPTH);
  VALEUR(GL_TEXTURE_BINDING_2D), VALEUR(GL_ACTIVE_TEXTURE), VALEUR(GL_LINE_WIDTH);
#undef VALEUR
  float lumiere[4] = {};
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, lumiere);
  v["GL_LIGHT0 GL_DIFFUSE"].assign(lumiere, lumiere + 4);
  v["error"] = {float(glGetError())};
  return v;
}

// The names whose values differ, for a readable failure.
std::vector<std::string> Ecarts(const t_etat& a, const t_etat& b) {
  std::vector<std::string> noms;
  for (const auto& [nom, valeur] : a)
    if (b.count(nom) == 0 || b.at(nom) != valeur) noms.push_back(nom);
  return noms;
}

// A view that leaves everything changed behind it; the names of the objects it leaves.
std::vector<GLuint> ToutChanger() {
  glEnable(GL_LIGHTING), glEnable(GL_DEPTH_TEST), glEnable(GL_BLEND), glEnable(GL_TEXTURE_2D);
  glDisable(GL_LIGHT0);
  const float rouge[4] = {1, 0, 0, 1};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, rouge);
  glClearColor(0.2f, 0.3f, 0.4f, 1);
  glColor3f(0.5f, 0.6f, 0.7f);
  glLineWidth(3);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glOrtho(0, 10, 0, 10, -1, 1);
  glMatrixMode(GL_TEXTURE);
  glScalef(2, 2, 2);
  glActiveTexture(GL_TEXTURE1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glPushMatrix();
  glTranslatef(1, 2, 3);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 2);
  glListBase(100);
  glPushAttrib(GL_ENABLE_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  const GLuint listes = glGenLists(3);
  glNewList(listes, GL_COMPILE);
  glEndList();
  GLuint textures[2];
  glGenTextures(2, textures);
  glBindTexture(GL_TEXTURE_2D, textures[1]);
  static GLuint selection[16];
  glSelectBuffer(16, selection);
  glRenderMode(GL_SELECT);
  return {listes, textures[1]};
}

}  // namespace

TEST(GlContext, AContextGivenBackStartsTheNextViewAsANewOne) {
  t_etat neuf;
  std::vector<GLuint> laisses;
  void* premier = nullptr;
  {
    HeadlessGlContext a(16, 16);
    ASSERT_TRUE(a.ok()) << a.error();
    neuf = EtatVisible();
    premier = a.nativeContext();
    laisses = ToutChanger();
    ASSERT_FALSE(Ecarts(EtatVisible(), neuf).empty());
  }
  {
    HeadlessGlContext b(64, 32);
    ASSERT_TRUE(b.ok()) << b.error();
    // The same context, taken again: the driver's programs built for the first view stay.
    EXPECT_EQ(b.nativeContext(), premier);
    EXPECT_EQ(Ecarts(EtatVisible(), neuf), std::vector<std::string>{});
    // What the first view left is gone (names may differ from a new context's: they are
    // only handles).
    EXPECT_FALSE(glIsList(laisses[0]));
    EXPECT_FALSE(glIsTexture(laisses[1]));
    // It draws at its own size.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(b.pixel(63, 31), 0x0000FFFFu);
    // A view that pops more than it pushed undoes the saved state: that context is not
    // given to another view, which still starts as new.
    glPopAttrib();
    glPopClientAttrib();
    ToutChanger();
  }
  HeadlessGlContext c(16, 16);
  ASSERT_TRUE(c.ok()) << c.error();
  EXPECT_EQ(Ecarts(EtatVisible(), neuf), std::vector<std::string>{});
}

TEST(GlContext, ManyViewsAtOnceEachGetTheirOwnContext) {
  std::vector<std::unique_ptr<HeadlessGlContext>> vues;
  for (int i = 0; i < 6; ++i) vues.push_back(std::make_unique<HeadlessGlContext>(8 + i, 8));
  for (int tour = 0; tour < 2; ++tour) {
    std::vector<void*> natifs;
    for (size_t i = 0; i < vues.size(); ++i) {
      ASSERT_TRUE(vues[i]->ok()) << vues[i]->error();
      ASSERT_TRUE(vues[i]->makeCurrent());
      glClearColor(float(i) / 8, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      EXPECT_EQ(vues[i]->pixel(0, 0) >> 24, uint32_t(std::lround(float(i) / 8 * 255))) << i;
      natifs.push_back(vues[i]->nativeContext());
    }
    std::sort(natifs.begin(), natifs.end());
    EXPECT_EQ(std::adjacent_find(natifs.begin(), natifs.end()), natifs.end());
    // All closed, then as many opened again: more than the reserve keeps.
    vues.clear();
    for (int i = 0; i < 6; ++i) vues.push_back(std::make_unique<HeadlessGlContext>(8 + i, 8));
  }
}
