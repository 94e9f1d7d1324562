/*
 * Runs a 3D view on top of an OpenGL control: it holds the camera, display settings, scene and
 * textures, and answers the control's init, paint, free and mouse events. Changes to the view are
 * stored and followed by a repaint request; the paint then draws the background, sets the
 * projection, draws the scene and lastly the overlays. Repaint requests are counted, and the
 * counts decide whether recorded scene passes can serve again. Panels covering the left and right
 * edges are taken into account by shifting the projection and adjusting the zoom, so that the
 * target stays centred in the uncovered part. GL resources are created and released in the init
 * and free handlers, where a context exists.
 */
#include "view3d/visionneuse3d.h"

#include <cmath>
#include <numbers>

#include <GL/gl.h>
#include <GL/glu.h>

#include "scene/elt3d_complexe.h"
#include "scene/gl_utils.h"
#include "view3d/collection_lumieres.h"
#include "view3d/lumiere.h"
#include "view3d/textures_vue.h"

namespace {
// Fixed depth range of the orthographic projection.
constexpr double kOrthoNear = 0.05;
constexpr double kOrthoFar = 1000;
constexpr int32_t kHauteurPoliceBitmap = 12;
}  // namespace

TVisionneuse3D::TVisionneuse3D()
    : FCouleurFond(std::make_unique<TCouleurVisu>(0.2f, 0.3f, 0.5f)),
      FCouleurFondDegrade(std::make_unique<TCouleurVisu>(0.0f, 0.0f, 0.0f)),
      FCouleurElementsVisu(std::make_unique<TCouleurVisu>(0.8f, 0.2f, 0.2f)),
      FSphereVisible(false),
      FLumiereVisible(true),
      FTriedreVisible(true),
      FRayonSphere(4.0),
      FAntialiased(false),
      FDepthTest(true),
      FSemiDraw(false),
      FLineWidth(1.5),
      FPointSize(2.0),
      FDepthTestMode(0),
      FDessinFilaire(true),
      FDessinVolume(true),
      FDessinPoints(true),
      FDessinMailles(true),
      FDessinNormales(true),
      FinverserFacettes(true),
      FdoubleDessin(true),
      FModeRotation(MRAvecSphere),
      FModeProjection(MPPerspective),
      FUseTransparency(true),
      FSelectionContinue(false),
      FSelection3DActive(true),
      FSelection3DOpenGL(true),
      FDessinIndiceNoeuds(false),
      FDessinIndiceFacettes(false),
      f_lumieresInitialisees(false),
      f_lumieresCrees(false),
      f_positionOeil(std::make_unique<t_position3d>()),
      f_positionVisee(std::make_unique<t_position3d>()),
      f_positionHaut(std::make_unique<t_position3d>()),
      FLumieres(std::make_unique<TLumieres>(this)),
      f_x(0),
      f_y(0),
      f_z(0),
      f_xSouris(0),
      f_ySouris(0),
      f_xFinFenSelect(0),
      f_yFinFenSelect(0),
      f_DrawFenSelect(false),
      f_deplacement_en_cours(false),
      f_depart{},
      f_arrivee{},
      f_right_enfonce(false),
      f_ctrl_enfonce(false),
      f_shift_enfonce(false),
      f_alt_enfonce(false),
      f_desactiveMouvement(false),
      f_largeurChampOrtho(10.0),
      f_anglePerspectiveY(45.0),
      f_NearClipPlanDist(0.02),
      f_FarClipPlanDist(500.0),
      f_scene(std::make_unique<t_elt3d_complexe>()),
      f_fonteBitmapListIndex(-1),
      f_indiceTextureFond(-1),
      f_ListTextures(std::make_unique<t_liste_textureInfo>()),
      FFactMouvement(1),
      FFactRotation(1),
      FDrawShadows(false),
      FVecteurShadows{0, 1, 0},
      f_HideMouseOn3DViewRotation(true),
      FRotationAllowed(true),
      f_oldX(-1),
      f_oldY(-1),
      f_ZClic(0),
      FColorMaterial(false),
      f_AMD_mode(false) {
  f_positionOeil->set_xyz({20, -7, 7});
  f_positionVisee->set_xyz({0, 0, 0});
  f_positionHaut->set_xyz({0, 0, 2});
  f_scene->SetIdentificateur("Scene 3D");
  // Comes last, once every member the handlers use has been built.
  installerGestionnaires();
}

TVisionneuse3D::~TVisionneuse3D() {
  // Texture names can only be deleted with their context current, so this happens before
  // freeOpenGL. Without a context there is nothing to delete in GL and only the list is emptied.
  if (hrc()) {
    makeCurrent(true);
    for (int32_t i = 0; i < f_ListTextures->Count(); ++i) {
      const GLuint nom = f_ListTextures->get_Element(i).idTexture;
      glDeleteTextures(1, &nom);
    }
    makeCurrent(false);
  }
  f_ListTextures->vider();
  f_indiceTextureFond = -1;
  // The free handler runs while this object is still whole.
  freeOpenGL();
  f_ElemsSelect.clear();
}

void TVisionneuse3D::installerGestionnaires() {
  // The qualified names are the base control's slots. The unqualified onOpenGLInit, onOpenGLFree
  // and onOpenGLPaint are separate ones for this view's user, called from inside the methods
  // installed here. The lambdas hold this, so the object must stay at its address.
  TOpenGLControl::onOpenGLPaint = [this](TOpenGLControl* s, void* dc, void* rc) {
    surPeindreOpenGL(s, dc, rc);
  };
  TOpenGLControl::onOpenGLInit = [this](TOpenGLControl* s, void* dc, void* rc) {
    surInitOpenGL(s, dc, rc);
  };
  TOpenGLControl::onOpenGLFree = [this](TOpenGLControl* s, void* dc, void* rc) {
    surLibererOpenGL(s, dc, rc);
  };
  TOpenGLControl::OnDblClick = [this](TOpenGLControl* s) { surDoubleClic(s); };
  EnableGesture(true);
}

// The argument is not read: each call installs the same three mouse handlers, replacing those in
// place.
void TVisionneuse3D::EnableGesture(bool) {
  TOpenGLControl::onMouseDown = [this](TOpenGLControl* s, TMouseButton b, TShiftState sh,
                                       int32_t x, int32_t y) { surSourisEnfoncee(s, b, sh, x, y); };
  TOpenGLControl::onMouseMove = [this](TOpenGLControl* s, TShiftState sh, int32_t x, int32_t y) {
    surSourisDeplacee(s, sh, x, y);
  };
  TOpenGLControl::onMouseUp = [this](TOpenGLControl* s, TMouseButton b, TShiftState sh, int32_t x,
                                     int32_t y) { surSourisRelachee(s, b, sh, x, y); };
}

// ---- Properties with effects -------------------------------------------------------------

void TVisionneuse3D::SetVersion(const std::string& p_value) {
  FVersion = p_value;
  if (onChangeVersion) onChangeVersion(this);
}

void TVisionneuse3D::SetCouleurFond(const TCouleurVisu& p_value) {
  FCouleurFond->Assign(p_value);
  // Without a context the colour is just stored; init and every paint set the clear colour from it
  // again.
  if (!hrc()) return;
  makeCurrent(true);
  glClearColor(FCouleurFond->R(), FCouleurFond->G(), FCouleurFond->B(), 1);
  makeCurrent(false);
}

void TVisionneuse3D::SetModeProjection(t_modeProjection p_value) {
  if (p_value == FModeProjection) return;
  FModeProjection = p_value;
  Invalidate();
}

// The orthographic width that shows the target plane at the size perspective gives it. 0 means
// there is none, as with an empty view or an eye placed on the target.
double TVisionneuse3D::LargeurOrthoEquivalente() {
  if (Width() <= 0 || Height() <= 0) return 0;
  const t_vect3 oeil = f_positionOeil->xyz(), visee = f_positionVisee->xyz();
  const double dx = double(visee[0]) - oeil[0], dy = double(visee[1]) - oeil[1], dz = double(visee[2]) - oeil[2];
  const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The field of view is the full vertical angle in degrees, so π / 360 both halves it and
  // converts it. At 45 degrees, a distance of 10 and a square view, the width is 2 × 10 ×
  // tan(22.5°), about 8.28.
  const double demiAngle = f_anglePerspectiveY * std::numbers::pi / 360.0;
  const double largeur = 2.0 * distance * std::tan(demiAngle) * double(Width()) / double(Height());
  return std::isfinite(largeur) && largeur > 0 ? largeur : 0;
}

void TVisionneuse3D::SetModeProjectionCadree(t_modeProjection p_value) {
  // Only a real change to orthographic recomputes the width; doing so when already there would
  // discard the user's zoom. A result of 0 leaves the former width in place.
  if (p_value == MPOrtho && FModeProjection != MPOrtho) {
    const double largeur = LargeurOrthoEquivalente();
    if (largeur > 0) SetLargeurChampOrtho(largeur);
  }
  SetModeProjection(p_value);
}

// ---- Scene and view points -----------------------------------------------------------------

void TVisionneuse3D::vider_scene() {
  OublierListesScene();
  // Goes from the last child down, so that removals do not shift the indices still to be visited.
  for (int32_t i = f_scene->NbEnfants() - 1; i >= 0; --i) f_scene->retirer_element_at_indice(i);
  f_ElemsSelect.clear();
}

t_viewPoint TVisionneuse3D::GetViewPoint() {
  t_viewPoint vp;
  vp.modeProjection = FModeProjection;
  vp.posOeil = f_positionOeil->xyz();
  vp.posVisee = f_positionVisee->xyz();
  vp.posHaut = f_positionHaut->xyz();
  vp.largeurChampOrtho = float(f_largeurChampOrtho);
  vp.anglePerspectiveY = float(f_anglePerspectiveY);
  return vp;
}

void TVisionneuse3D::SetViewPoint(const t_viewPoint& p_viewPoint) {
  // The plain setter is used, not the framing one, because the view point brings its own
  // orthographic width.
  SetModeProjection(p_viewPoint.modeProjection);
  f_positionOeil->set_xyz(p_viewPoint.posOeil);
  f_positionVisee->set_xyz(p_viewPoint.posVisee);
  f_positionHaut->set_xyz(p_viewPoint.posHaut);
  SetLargeurChampOrtho(p_viewPoint.largeurChampOrtho);
  SetAnglePerspectiveY(p_viewPoint.anglePerspectiveY);
  Invalidate();
}

// ---- Init, free and paint ------------------------------------------------------------------

void TVisionneuse3D::surInitOpenGL(TOpenGLControl* Sender, void* p_dc, void* p_hrc) {
  glClearColor(FCouleurFond->R(), FCouleurFond->G(), FCouleurFond->B(), 1);
  if (onOpenGLInit) onOpenGLInit(Sender, p_dc, p_hrc);
  f_fonteBitmapListIndex = glCreerPoliceBitmap(kHauteurPoliceBitmap);
}

void TVisionneuse3D::surLibererOpenGL(TOpenGLControl* Sender, void* p_dc, void* p_hrc) {
  // The user's handler runs first, while the font and the recorded lists still exist.
  if (onOpenGLFree) onOpenGLFree(Sender, p_dc, p_hrc);
  if (f_fonteBitmapListIndex > 0) glLibererPoliceBitmap(f_fonteBitmapListIndex);
  libererListesScene();
  // Back to the "no font" value, so a second free does not release the same lists again.
  f_fonteBitmapListIndex = -1;
  // A later context gets its lights anew.
  detruireLumieres();
}

void TVisionneuse3D::surPeindreOpenGL(TOpenGLControl* Sender, void* p_dc, void* p_hrc) {
  // Recorded passes serve only a frame that nothing but camera moves asked for; a paint
  // nobody asked for (a test's, a capture's) draws the scene as it is.
  const uint64_t autresDemandes = DemandesPeinture() - f_demandesCamera;
  // Passes are reused when the count of other requests has not moved and the camera's has. After a
  // frame at 5 requests, 3 of them from the camera, a frame at 6 with 4 still has 2 others and
  // qualifies; 6 with 3 has 3 others and draws afresh.
  f_cameraSeuleBougee = !f_listesPerimees && autresDemandes == f_autresDemandesPeintes &&
                        f_demandesCamera != f_demandesCameraPeintes;
  // Stored before the early return for an empty area, so that such a frame counts as painted too.
  f_autresDemandesPeintes = autresDemandes;
  f_demandesCameraPeintes = f_demandesCamera;
  if (!f_cameraSeuleBougee) libererListesScene();
  glClearColor(FCouleurFond->R(), FCouleurFond->G(), FCouleurFond->B(), 1);
  // An empty client area has no aspect ratio: it is only cleared.
  if (Width() <= 0 || Height() <= 0) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  dessinerFond();
  glMatrixMode(GL_PROJECTION);
  // The projection calls multiply the current matrix, so it has to start from identity again after
  // the background.
  glLoadIdentity();
  appliquerProjection();
  glMatrixMode(GL_MODELVIEW);
  if (FDrawShadows)
    dessinerAvecOmbres();
  else
    dessinerScene(/*p_selection=*/false, /*p_selectionLockedElements=*/false,
                  /*p_UseTexture=*/true, /*p_TextureMode=*/0);
  glMatrixMode(GL_PROJECTION);
  // The selection window and the user's drawing come after the scene, with the projection matrix
  // still selected.
  if (f_DrawFenSelect) dessinerFenetreSelection();
  if (onOpenGLPaint) onOpenGLPaint(Sender, p_dc, p_hrc);
}

void TVisionneuse3D::SetMargesCouvertes(int32_t p_gauche, int32_t p_droite) {
  p_gauche = std::max(0, p_gauche);
  p_droite = std::max(0, p_droite);
  if (p_gauche == f_margeCouverteGauche && p_droite == f_margeCouverteDroite) return;
  // Has to be read before the margins change, as the zoom factor compares the clear width before
  // and after. In a view 1000 wide, a first panel of 200 gives 1000 / 800 = 1.25, and an
  // orthographic width of 10 becomes 12.5.
  const double avant = LargeurDegagee();
  f_margeCouverteGauche = p_gauche;
  f_margeCouverteDroite = p_droite;
  // What showed in the clear part keeps showing there: a panel that comes zooms out as
  // much as it narrows that part, one that goes zooms back in.
  const double r = avant / LargeurDegagee();
  if (std::isfinite(r) && r > 0 && r != 1) {
    // Applied in perspective as well, which keeps the stored orthographic width in step for a
    // later change of mode.
    SetLargeurChampOrtho(f_largeurChampOrtho * r);
    if (FModeProjection != MPOrtho) {
      const t_vect3 visee = f_positionVisee->xyz(), oeil = f_positionOeil->xyz();
      // Perspective zooms by moving the eye along the line of sight: its distance to the target is
      // multiplied by r and the direction is kept.
      f_positionOeil->set_xyz({float(visee[0] + (oeil[0] - visee[0]) * r), float(visee[1] + (oeil[1] - visee[1]) * r),
                               float(visee[2] + (oeil[2] - visee[2]) * r)});
    }
  }
  Invalidate();
}

// The result is at least 1, so callers can divide by it. In a view 1000 wide, margins of 450 and
// 400 leave 150, below the limit of 200, and the answer is 1000.
int32_t TVisionneuse3D::LargeurDegagee() const {
  const int32_t largeur = Width() - f_margeCouverteGauche - f_margeCouverteDroite;
  // Panels covering nearly all of it leave the whole view.
  return largeur >= std::max(1, Width() / 5) ? largeur : std::max(1, Width());
}

double TVisionneuse3D::CentreDegageX() const {
  // Covers both an uncovered view and the fallback to the whole width, where the margins must not
  // move the centre.
  if (LargeurDegagee() == Width()) return Width() / 2.0;
  return f_margeCouverteGauche + LargeurDegagee() / 2.0;
}

double TVisionneuse3D::LargeurChampCadree(double p_largeur, double p_hauteur, double p_marge) const {
  const double W = Width(), H = Height(), Wd = LargeurDegagee();
  if (!(W > 0 && H > 0)) return p_marge * p_largeur;
  // Picks the side that limits the framing within the clear part. For a 1000 × 500 view with 800
  // clear, contents of 4 × 2 and a margin factor of 1.1, the height 2 is below 500 × 4 / 800 =
  // 2.5, so the width decides: 4.4.
  const double champDegage = p_hauteur < H * p_largeur / Wd ? p_marge * p_largeur : p_marge * p_hauteur * Wd / H;
  // Widens the field from the clear part to the whole view, which is what the projection expects:
  // 4.4 × 1000 / 800 = 5.5.
  return champDegage * W / Wd;
}

// Expects the projection matrix to be selected and set to identity, and a view that is not empty,
// since it divides by both width and height.
void TVisionneuse3D::appliquerProjection() {
  const double w = Width(), h = Height();
  // The line of sight passes through the clear part's centre: the volume shifts by the
  // centre's offset, its size unchanged.
  const double decalage = (CentreDegageX() - w / 2) / (w / 2);
  if (FModeProjection == MPOrtho) {
    const double demi = f_largeurChampOrtho / 2;
    // With a left margin of 200 in a view 1000 wide, the clear centre is at 600 and the shift is
    // 0.2. The volume runs from −1.2 to 0.8 half-widths, which puts the target at 60 % of the
    // width, pixel 600.
    glOrtho(-demi - decalage * demi, demi - decalage * demi, -demi / w * h, demi / w * h, kOrthoNear, kOrthoFar);
  } else if (decalage == 0) {
    gluPerspective(f_anglePerspectiveY, w / h, f_NearClipPlanDist, f_FarClipPlanDist);
  } else {
    // gluPerspective can only build a symmetric volume, so a shifted one is given by its edges on
    // the near plane. The half-height there is the near distance times the tangent of half the
    // field of view, the same opening gluPerspective would give.
    const double haut = f_NearClipPlanDist * std::tan(f_anglePerspectiveY * std::numbers::pi / 360.0);
    const double droite = haut * w / h;
    glFrustum(-droite - decalage * droite, droite - decalage * droite, -haut, haut, f_NearClipPlanDist,
              f_FarClipPlanDist);
  }
}

