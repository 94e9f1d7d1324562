/*
 * Switches smoothing, draws the axes and writes bitmap text through OpenGL calls that need a
 * current context. A font is built once as consecutive display lists, one per character; the base
 * returned by glCreerPoliceBitmap is then what glEcrireTexteBitmap draws with and
 * glLibererPoliceBitmap frees. Both do nothing for a base of 0 or less, so a failed creation can
 * be passed on to them.
 */
#include "scene/gl_utils.h"

#include <GL/gl.h>

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "platform/bitmap_font.h"
#include "platform/text_encoding.h"

namespace {

constexpr GLsizei kNbListesPolice = 96;  // characters 32..127
constexpr int32_t kPremierCaractere = 32;
// List, point, line, lighting, depth-buffer, accumulation-buffer and viewport groups.
constexpr GLbitfield kAttributsTexte = 0x20B46;

// Sets the colour both as current colour and as material, since lighting normally reads the
// material and unlit drawing the current colour. The emission shows it even where no light falls.
void couleurAxe(const GLfloat (&c)[4], bool p_couleur3) {
  glColor4f(c[0], c[1], c[2], c[3]);
  const GLfloat brillance = 128;
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, &brillance);
  if (p_couleur3) glColor3f(c[0], c[1], c[2]);
}

void bandeLignes(std::initializer_list<std::array<GLfloat, 3>> p_points) {
  glBegin(GL_LINE_STRIP);
  for (const auto& p : p_points) glVertex3f(p[0], p[1], p[2]);
  glEnd();
}

}  // namespace

void glActiverLissage(bool p_actif, bool p_lignes, bool p_polygones) {
  if (p_actif) {
    if (p_lignes) glEnable(GL_LINE_SMOOTH);
    if (p_polygones) glEnable(GL_POLYGON_SMOOTH);
    glEnable(GL_BLEND);
  } else {
    // Switching off ignores p_lignes and p_polygones, and also ends blending that the caller had
    // enabled itself.
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glDisable(GL_BLEND);
  }
  glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
}

void glDessinerTriedre() {
  static const GLfloat rouge[4] = {1, 0, 0, 1};
  static const GLfloat vert[4] = {0, 1, 0, 1};
  static const GLfloat bleu[4] = {0, 0, 1, 1};
  couleurAxe(rouge, false);
  bandeLignes({{0, 0, 0}, {1, 0, 0}});
  bandeLignes({{0.9f, 0.1f, 0}, {1, 0, 0}, {0.9f, -0.1f, 0}});
  couleurAxe(vert, true);
  bandeLignes({{0, 0, 0}, {0, 1, 0}});
  bandeLignes({{0, 0.9f, 0.1f}, {0, 1, 0}, {0, 0.9f, -0.1f}});
  couleurAxe(bleu, true);
  bandeLignes({{0, 0, 0}, {0, 0, 1}});
  bandeLignes({{0.1f, 0, 0.9f}, {0, 0, 1}, {-0.1f, 0, 0.9f}});
}

int32_t glCreerPoliceBitmap(std::span<const BitmapFontFace> p_source, int32_t p_hauteurCaractere) {
  const GLuint base = glGenLists(kNbListesPolice);
  if (int32_t(base) <= 0) return int32_t(base);
  const BitmapFontFace* face = NearestBitmapFontFace(p_source, p_hauteurCaractere);
  if (face == nullptr) {
    glDeleteLists(base, kNbListesPolice);
    return 0;
  }
  GLint alignement = 4;
  // Alignment 1 reads glyph rows without padding: a 10-pixel row takes 2 bytes, where alignment 4
  // would step 4. glBitmap unpacks while the list compiles, so the previous value can be restored
  // after the loop.
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignement);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (GLsizei i = 0; i < kNbListesPolice; ++i) {
    const BitmapGlyph& g = face->glyphs[i];
    glNewList(base + GLuint(i), GL_COMPILE);
    if (g.width > 0 && g.height > 0) {
      glBitmap(g.width, g.height, GLfloat(g.xorig), GLfloat(g.yorig), GLfloat(g.advance), 0,
               face->bits + g.offset);
    } else {
      // An empty bitmap in a list fails on some drivers: a blank pixel moves the pen.
      static const GLubyte vide = 0;
      glBitmap(1, 1, 0, 0, GLfloat(g.advance), 0, &vide);
    }
    glEndList();
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignement);
  return int32_t(base);
}

int32_t glCreerPoliceBitmap(int32_t p_hauteurCaractere) {
  return glCreerPoliceBitmap(BitmapFontFaces(), p_hauteurCaractere);
}

void glLibererPoliceBitmap(int32_t p_base) {
  if (p_base > 0) glDeleteLists(GLuint(p_base), kNbListesPolice);
}

void glEcrireTexteBitmap(std::string_view p_texte, int32_t p_base) {
  if (p_base <= 0) return;
  const std::string octets = Utf8ToCp1252(p_texte);
  // The list group covers the list base, so the pop gives the caller's back. The raster position
  // is in none of the saved groups and stays after the text.
  glPushAttrib(kAttributsTexte);
  // Bytes serve directly as list numbers: 'A' is 65, so it calls p_base - 32 + 65, the font's 34th
  // list.
  glListBase(GLuint(p_base - kPremierCaractere));
  glCallLists(GLsizei(octets.size()), GL_UNSIGNED_BYTE, octets.data());
  glPopAttrib();
}
