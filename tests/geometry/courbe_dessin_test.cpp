// Drawing a parabolic curve's control points: colours read back from the frame, names
// from the GL selection buffer.

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "curve_fixtures.h"
#include "support/gl_context.h"

namespace {

constexpr int kTaille = 64;
constexpr int32_t kNom = 100;
constexpr uint32_t kFond = 0x000000FFu;
constexpr uint32_t kBlanc = 0xFFFFFFFFu;
constexpr uint32_t kBleu = 0x0000FFFFu;
constexpr uint32_t kCyan = 0x00FFFFFFu;

// Start (10.5, 10.5), depth point (30.5, 30.5), end (50.5, 10.5), in pixels.
std::unique_ptr<t_courbe_parabolik> CourbePixels() {
  auto c = std::make_unique<t_courbe_parabolik>(t_vect3{10.5f, 10.5f, 0}, t_vect3{50.5f, 10.5f, 0},
                                                t_vect3{0, 40, 0});
  c->set_vapo(0.5f, 0.5f);
  return c;
}

const t_mat44 kIdentite{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// One pixel per unit over the whole frame.
void VuePixels() {
  glViewport(0, 0, kTaille, kTaille);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kTaille, 0, kTaille, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glPointSize(5);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The dimensionless view: t across, depth up, (0, 0) at pixel (8.5, 16.5), 40 pixels a unit.
void VueAdim() {
  VuePixels();
  glTranslatef(8.5f, 16.5f, 0);
  glScalef(40, 40, 1);
}

struct Attendu {
  int x, y;
  uint32_t couleur;
};

void VerifierPixels(const testsupport::GlContext& gl, const std::vector<Attendu>& points) {
  for (const Attendu& p : points)
    EXPECT_EQ(gl.pixel(p.x, p.y), p.couleur) << std::hex << "at " << std::dec << p.x << ", " << p.y;
}

// The names hit by a draw in selection mode, in drawing order.
template <class Dessin>
std::vector<GLuint> NomsTouches(Dessin dessiner) {
  std::array<GLuint, 64> tampon{};
  glSelectBuffer(GLsizei(tampon.size()), tampon.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);
  dessiner();
  const GLint hits = glRenderMode(GL_RENDER);
  std::vector<GLuint> noms;
  size_t i = 0;
  for (GLint h = 0; h < hits; ++h) {
    const GLuint n = tampon[i];
    for (GLuint k = 0; k < n; ++k) noms.push_back(tampon[i + 3 + k]);
    i += 3 + n;
  }
  return noms;
}

// The name under pixel (x, y), through a pick region of 3 pixels.
template <class Dessin>
std::vector<GLuint> NomsAuPixel(int x, int y, Dessin dessiner) {
  return NomsTouches([&] {
    GLint vue[4] = {0, 0, kTaille, kTaille};
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPickMatrix(x + 0.5, y + 0.5, 3, 3, vue);
    glMultMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    dessiner();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
  });
}

}  // namespace

TEST(CourbeDessin, PlanViewColoursAndNamesThePoints) {
  testsupport::GlContext gl(kTaille, kTaille);
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto c = CourbePixels();

  VuePixels();
  c->glDessinerPoints_vuePlan(kIdentite, kNom, tout, -1);
  VerifierPixels(gl, {{10, 10, kBlanc}, {30, 30, kBleu}, {50, 10, kBleu}, {30, 10, kFond}, {12, 12, kBlanc}});

  EXPECT_EQ(NomsTouches([&] { c->glDessinerPoints_vuePlan(kIdentite, kNom, tout, -1); }),
            (std::vector<GLuint>{kNom, kNom + 1, kNom + 2}));
  EXPECT_EQ(NomsAuPixel(30, 30, [&] { c->glDessinerPoints_vuePlan(kIdentite, kNom, tout, -1); }),
            (std::vector<GLuint>{kNom + 1}));
  EXPECT_EQ(NomsAuPixel(50, 10, [&] { c->glDessinerPoints_vuePlan(kIdentite, kNom, tout, -1); }),
            (std::vector<GLuint>{kNom + 2}));
}

TEST(CourbeDessin, SelectedPointIsCyanButTheEndsKeepTheirColours) {
  testsupport::GlContext gl(kTaille, kTaille);
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto c = CourbePixels();

  VuePixels();
  c->glDessinerPoints_vuePlan(kIdentite, kNom, tout, kNom + 1);
  VerifierPixels(gl, {{10, 10, kBlanc}, {30, 30, kCyan}, {50, 10, kBleu}});

  for (int32_t select : {kNom, kNom + 2}) {
    VuePixels();
    c->glDessinerPoints_vuePlan(kIdentite, kNom, tout, select);
    VerifierPixels(gl, {{10, 10, kBlanc}, {30, 30, kBleu}, {50, 10, kBleu}});
  }
}

TEST(CourbeDessin, DrawingChoiceLeavesOutEnds) {
  testsupport::GlContext gl(kTaille, kTaille);
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto c = CourbePixels();
  struct Cas {
    t_dessin dessin;
    bool debut, creux, fin;
  };
  for (const Cas& k : std::vector<Cas>{{tout, true, true, true},
                                       {pas_ext, false, true, false},
                                       {pas_ext_2, true, true, false},
                                       {pas_points, false, false, false},
                                       {que_les_autres, true, true, true},
                                       {pas_les_autres, true, true, true}}) {
    VuePixels();
    c->glDessinerPoints_vuePlan(kIdentite, kNom, k.dessin, -1);
    VerifierPixels(gl, {{10, 10, k.debut ? kBlanc : kFond}, {30, 30, k.creux ? kBleu : kFond},
                        {50, 10, k.fin ? kBleu : kFond}});
    VueAdim();
    c->glDessinerPoints_vuePlan_adim(kNom, k.dessin, -1);
    VerifierPixels(gl, {{8, 16, k.debut ? kBlanc : kFond}, {28, 36, k.creux ? kBleu : kFond},
                        {48, 16, k.fin ? kBleu : kFond}});
    std::vector<GLuint> noms;
    if (k.debut) noms.push_back(kNom);
    if (k.creux) noms.push_back(kNom + 1);
    if (k.fin) noms.push_back(kNom + 2);
    EXPECT_EQ(NomsTouches([&] { c->glDessinerPoints_vuePlan_adim(kNom, k.dessin, -1); }), noms) << int(k.dessin);
  }
}

TEST(CourbeDessin, DimensionlessViewDrawsDepthAgainstChordPosition) {
  testsupport::GlContext gl(kTaille, kTaille);
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto c = CourbePixels();
  c->set_vapo(0.25f, 0.75f);  // depth point at (0.75, 0.25): pixel (38.5, 26.5)

  VueAdim();
  c->glDessinerPoints_vuePlan_adim(kNom, tout, kNom + 1);
  VerifierPixels(gl, {{8, 16, kBlanc}, {38, 26, kCyan}, {48, 16, kBleu}});
  EXPECT_EQ(NomsTouches([&] { c->glDessinerPoints_vuePlan_adim(kNom, tout, -1); }),
            (std::vector<GLuint>{kNom, kNom + 1, kNom + 2}));
}

TEST(CourbeDessin, PlanViewMovesEveryPointByTheSettingMatrix) {
  testsupport::GlContext gl(kTaille, kTaille);
  ASSERT_TRUE(gl.ok()) << gl.error();
  auto c = CourbePixels();
  t_mat44 translation = kIdentite;
  translation[3] = 5;   // x
  translation[7] = 20;  // y

  VuePixels();
  c->glDessinerPoints_vuePlan(translation, kNom, tout, -1);
  VerifierPixels(gl, {{15, 30, kBlanc}, {35, 50, kBleu}, {55, 30, kBleu}, {10, 10, kFond}, {30, 30, kFond}});
}
