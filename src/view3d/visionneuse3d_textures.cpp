// The textures of the 3D view (background picture or gradient, pictures for other
// callers) and the read-back of the rendered frame.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "platform/dialogs.h"
#include "platform/image_decode.h"
#include "platform/streams.h"
#include "view3d/textures_vue.h"
#include "view3d/visionneuse3d.h"

namespace {

// Rounds first, then limits to 0..255, so a colour component outside 0..1 saturates instead of
// wrapping round: 0.5 * 255 = 127.5 gives 128, and 1.2 * 255 = 306 gives 255.
uint8_t octet(double p_valeur) { return uint8_t(std::clamp(std::nearbyint(p_valeur), 0.0, 255.0)); }

}  // namespace

// Turns an allocation failure into a false return, so that the caller can report it and still go
// through its own clean-up.
bool TVisionneuse3D::allouerTamponTexture(std::vector<uint8_t>& pv_tampon, size_t p_taille) {
  try {
    pv_tampon.resize(p_taille);
    return true;
  } catch (const std::bad_alloc&) {
    // A failed resize leaves the vector as it was; emptying it makes false always come with an
    // empty buffer.
    pv_tampon.clear();
    pv_tampon.shrink_to_fit();
    return false;
  }
}

// Needs a current GL context, and p_rgba must hold p_W * p_H * 4 bytes with the bottom row first.
// The caller owns the texture name it gets back.
void TVisionneuse3D::creerTexture(const uint8_t* p_rgba, int32_t p_W, int32_t p_H,
                                  uint32_t& pv_nom) {
  GLuint nom = 0;
  glGenTextures(1, &nom);
  glBindTexture(GL_TEXTURE_2D, nom);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  // Clamping keeps linear filtering at one edge from mixing in texels of the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // RGBA rows are p_W * 4 bytes long, always a multiple of 4, so this alignment expects no padding
  // between rows.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, p_W, p_H, GL_RGBA, GL_UNSIGNED_BYTE, p_rgba);
  glBindTexture(GL_TEXTURE_2D, 0);
  pv_nom = nom;
}

// Returns {1, -1} when the picture can't be read. A valid size doesn't prove that a GL texture
// exists: for that, callers test pv_idTexture, which stays -1 when the texture wasn't asked for,
// its buffer couldn't be allocated or there is no context.
TPoint TVisionneuse3D::LoadTextureFromBitmapAndReturnBitmap32(
    const std::string& p_filename, TStream* p_stream, bool p_fond, bool p_crop,
    bool p_FlipVertAxis, int32_t& pv_idTexture, t_vect2& pv_offset, TPoint& pv_BitmapSize,
    t_Bitmap32& p_Bitmap32Ok, bool p_LoadOpenGLTexture) {
  // The outputs are set before decoding, so the early return below leaves them defined.
  pv_idTexture = -1;
  pv_offset = {0, 0};
  pv_BitmapSize = {0, 0};
  TPoint resultat{1, -1};

  t_Bitmap32 S;
  // A stream takes precedence; the file name is used only when p_stream is null.
  const bool lu = p_stream ? ReadBmpAsBitmap32(*p_stream, S) : DecodePictureFile(p_filename, S);
  if (!lu || S.Width <= 0 || S.Height <= 0) return resultat;
  if (p_FlipVertAxis) miroirGaucheDroite(S);

  const int32_t W = puissanceDeDeuxSuperieure(S.Width), H = puissanceDeDeuxSuperieure(S.Height);
  const t_placementImage place = placerImageDansTexture(S.Width, S.Height, W, H);
  // The margin around the picture takes the background's colour with alpha 0, so it's transparent,
  // yet filtering at the picture's edge blends towards that colour and not black.
  const std::array<uint8_t, 4> F{octet(FCouleurFond->R() * 255), octet(FCouleurFond->G() * 255),
                                 octet(FCouleurFond->B() * 255), 0};
  p_Bitmap32Ok.Width = W;
  p_Bitmap32Ok.Height = H;
  remplirBitmap(p_Bitmap32Ok, F);
  dessinerPlusProcheVoisin(S, p_Bitmap32Ok, place);
  // Comes after the drawing, so that the picture can't overwrite the border.
  remplirBordure(p_Bitmap32Ok, F);

  if (p_LoadOpenGLTexture) {
    initOpenGL();
    makeCurrent(true);
    std::vector<uint8_t> tampon;
    // The product is computed in size_t: 32768 x 16384 pixels need 2,147,483,648 bytes, one more
    // than an int32_t holds.
    const bool alloue = allouerTamponTexture(tampon, size_t(W) * size_t(H) * 4);
    if (!alloue) {
      ShowMessage(
          "Error loading texture in memory (Out of memory error).\n"
          "The texture graphic file is probably too large.");
    } else {
      bitmapVersRGBABasEnHaut(p_Bitmap32Ok, tampon.data());
    }
    // The old background goes before the new entry is added: removing it afterwards would shift
    // the list and make the index stored below wrong. It goes even when the buffer couldn't be
    // allocated.
    if (p_fond) RemoveTextureFond();
    if (alloue && hrc()) {
      uint32_t nom = 0;
      creerTexture(tampon.data(), W, H, nom);
      f_ListTextures->ajouter(nom, W, H, S.Width, S.Height, p_crop);
      if (p_fond) f_indiceTextureFond = f_ListTextures->Count() - 1;
      // Callers get the GL name, whereas f_indiceTextureFond holds a position in the list.
      pv_idTexture = int32_t(nom);
    }
    makeCurrent(false);
  }

  pv_offset = place.offset;
  pv_BitmapSize = {S.Width, S.Height};
  // With p_crop the size is that of the enlarged texture, otherwise that of the picture.
  return p_crop ? TPoint{W, H} : TPoint{S.Width, S.Height};
}

TPoint TVisionneuse3D::LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream,
                                             bool p_fond, bool p_crop, bool p_FlipVertAxis,
                                             int32_t& pv_idTexture, t_vect2& pv_offset,
                                             TPoint& pv_BitmapSize) {
  t_Bitmap32 bitmap;
  return LoadTextureFromBitmapAndReturnBitmap32(p_filename, p_stream, p_fond, p_crop,
                                                p_FlipVertAxis, pv_idTexture, pv_offset,
                                                pv_BitmapSize, bitmap, true);
}

TPoint TVisionneuse3D::LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream,
                                             bool p_fond, bool p_crop, bool p_FlipVertAxis,
                                             int32_t& pv_idTexture) {
  t_vect2 offset{};
  TPoint taille{};
  return LoadTextureFromBitmap(p_filename, p_stream, p_fond, p_crop, p_FlipVertAxis, pv_idTexture,
                               offset, taille);
}

// For callers that don't need the id, such as the background, which is found again through
// f_indiceTextureFond.
TPoint TVisionneuse3D::LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream,
                                             bool p_fond, bool p_crop, bool p_FlipVertAxis) {
  int32_t id = -1;
  return LoadTextureFromBitmap(p_filename, p_stream, p_fond, p_crop, p_FlipVertAxis, id);
}

// Builds a 64 x 64 image whose row 0, drawn at the bottom, has the colour D and whose last row has
// C. The colours are copied into the pixels, so a later colour change needs a new call.
void TVisionneuse3D::LoadTextureDegrade() {
  constexpr int32_t N = 64;
  std::vector<uint8_t> image(size_t(N) * N * 4);
  const TCouleurVisu &C = *FCouleurFond, &D = *FCouleurFondDegrade;
  for (int32_t i = 0; i < N; ++i) {
    // Dividing by N - 1 makes the last row exactly C. With red going from 0 in D to 1 in C, row 21
    // has t = 21 / 63 and red 85.
    const double t = i / double(N - 1);
    const uint8_t r = octet(255 * (D.R() + (C.R() - D.R()) * t));
    const uint8_t g = octet(255 * (D.G() + (C.G() - D.G()) * t));
    const uint8_t b = octet(255 * (D.B() + (C.B() - D.B()) * t));
    for (int32_t x = 0; x < N; ++x) {
      uint8_t* p = &image[(size_t(i) * N + x) * 4];
      p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    }
  }
  initOpenGL();
  makeCurrent(true);
  RemoveTextureFond();
  if (hrc()) {
    uint32_t nom = 0;
    creerTexture(image.data(), N, N, nom);
    f_ListTextures->ajouter(nom, N, N, N, N, true);
    f_indiceTextureFond = f_ListTextures->Count() - 1;
  }
  makeCurrent(false);
}

// Does nothing when there is no background, so callers needn't test first. The GL name is read
// before the list entry that holds it is removed.
void TVisionneuse3D::RemoveTextureFond() {
  if (f_indiceTextureFond < 0 || f_indiceTextureFond >= f_ListTextures->Count()) return;
  makeCurrent(true);
  const GLuint nom = f_ListTextures->get_Element(f_indiceTextureFond).idTexture;
  glDeleteTextures(1, &nom);
  makeCurrent(false);
  f_ListTextures->supprimer(f_indiceTextureFond);
  f_indiceTextureFond = -1;
}

// Must be entered with GL_PROJECTION as the matrix mode: the first push and the last pop act on
// that stack. On return the modelview matrix is the identity and the depth test is off, whatever
// they were before.
void TVisionneuse3D::dessinerFond() {
  if (f_indiceTextureFond < 0 || f_indiceTextureFond >= f_ListTextures->Count()) return;
  if (Width() <= 0 || Height() <= 0) return;
  const t_textureInfo info = f_ListTextures->get_Element(f_indiceTextureFond);
  const double hw = info.TexWidth / 2.0;
  const double rt = double(info.TexHeight) / info.TexWidth;
  const double rv = double(Height()) / Width();
  // X is half the visible width in texture pixels. The half height is X * rv, so the picture isn't
  // distorted: an 800 x 600 view has rv = 0.75.
  const double X = demiLargeurVueFond(info, rv);

  glPushMatrix();
  // Near 0 and far -1 keep z from 0 to 1, so the quad at z = 0.5 isn't clipped.
  glOrtho(-X, X, -X * rv, X * rv, 0, -1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glPushMatrix();
  glColor4f(0.8f, 0, 0, 1);
  glBindTexture(GL_TEXTURE_2D, info.idTexture);
  // GL_REPLACE takes the texel as it is, so the colour set above doesn't tint the picture.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex3d(-hw, -hw * rt, 0.5);
  glTexCoord2f(1, 0);
  glVertex3d(hw, -hw * rt, 0.5);
  glTexCoord2f(1, 1);
  glVertex3d(hw, hw * rt, 0.5);
  glTexCoord2f(0, 1);
  glVertex3d(-hw, hw * rt, 0.5);
  glEnd();
  glPopMatrix();
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
}

// ---- Frame capture ---------------------------------------------------------------------------

void TVisionneuse3D::RenderToBMP(t_Bitmap32& BMP) {
  // Cleared first, so a capture that can't be made leaves an empty bitmap and not the previous
  // one.
  BMP = t_Bitmap32{};
  if (Width() <= 0 || Height() <= 0 || !hrc()) return;
  makeCurrent(true);
  GLint vue[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, vue);
  makeCurrent(false);
  RenderPortionToBMP(BMP, 0, 0, vue[2], vue[3]);
}

// p_x and p_y count from the bottom left corner, as glReadPixels does. It reads the frame already
// rendered and draws nothing itself.
void TVisionneuse3D::RenderPortionToBMP(t_Bitmap32& BMP, int32_t p_x, int32_t p_y,
                                        int32_t p_width, int32_t p_height) {
  BMP = t_Bitmap32{};
  if (Width() <= 0 || Height() <= 0 || !hrc()) return;
  makeCurrent(true);
  GLint vue[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, vue);
  // A rectangle larger than the viewport is cut to it, then moved inside it.
  const int32_t w = std::min(p_width, int32_t(vue[2])), h = std::min(p_height, int32_t(vue[3]));
  if (w <= 0 || h <= 0) {
    makeCurrent(false);
    return;
  }
  int32_t x = std::max(p_x, 0), y = std::max(p_y, 0);
  // In a viewport 800 wide, x = 700 with w = 300 would end at 1000, so x becomes 500 and the width
  // is kept.
  if (x + w > vue[2]) x = vue[2] - w;
  if (y + h > vue[3]) y = vue[3] - h;
  std::vector<uint8_t> tampon(size_t(w) * size_t(h) * 4);
  glFinish();
  // Resets the packing state, so that rows follow each other without gaps and fill exactly the w *
  // h * 4 bytes allocated; a leftover row length or skip would write elsewhere.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glReadPixels(x, y, w, h, GL_BGRA, GL_UNSIGNED_BYTE, tampon.data());
  makeCurrent(false);
  BGRABasEnHautVersBitmap(tampon.data(), w, h, BMP);
}
