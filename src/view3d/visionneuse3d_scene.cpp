// What the 3D view draws in a frame: lights, sphere, trihedron, the element passes, the
// numbers, the shadowed frame and the selection rectangle.
#include <GL/gl.h>
#include <GL/glu.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "foundation/Unit_Logger.h"
#include "foundation/ke_rotations.h"
#include "foundation/number_format.h"
#include "scene/elt3d_complexe.h"
#include "scene/gl_utils.h"
#include "view3d/lumiere.h"
#include "view3d/visionneuse3d.h"

namespace {

struct t_valeursLumiere {
  float ambiant, diffus, speculaire;
  t_vect3 position, direction;
};

// In each entry the direction is the position negated, so the light points at the origin; change
// the two together. The index here is also the index in f_lumiere and the offset from GL_LIGHT0.
constexpr t_valeursLumiere kLumieres[TVisionneuse3D::kNbLumieres] = {
    {0.08f, 0.3f, 0.4f, {0, 20, -100}, {0, -20, 100}},
    {0.12f, 0.5f, 0.5f, {-200, -50, -20}, {200, 50, 20}},
    {0.12f, 0.6f, 0.6f, {5, -55, 100}, {-5, 55, -100}},
    {0.12f, 0.6f, 0.6f, {0, -55, -100}, {0, 55, 100}},
};

// Both faces are culled when culling is on.
constexpr bool kCullFront = true;
constexpr bool kCullBack = true;

t_GLFloat4 gris(float x) { return {x, x, x, 1}; }

void materiau(const float* ambiant, const float* speculaire, float brillance, const float* diffus,
              const float* emission) {
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambiant);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, speculaire);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, brillance);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffus);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
}

// The material of lines and facets, with colour tracking on when asked. Tracking is off
// while the terms are set: it would overwrite the terms it follows.
void materiauSuivi(const float* ambiant, const float* speculaire, const float* diffus, bool p_suivreCouleur) {
  glDisable(GL_COLOR_MATERIAL);
  const GLfloat emission[4] = {0, 0, 0, 1};
  materiau(ambiant, speculaire, 28, diffus, emission);
  if (p_suivreCouleur) {
    // The tracked terms are chosen before tracking is enabled, because enabling it copies the
    // current colour into the selected terms at once.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
  }
}

// Runs one drawing pass; an element that raises ends that pass only.
template <typename F>
void passeProtegee(F&& p_passe) {
  try {
    p_passe();
  } catch (...) {
  }
}

double millisecondes(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

// ---- Lights ---------------------------------------------------------------------------------

void TVisionneuse3D::creerLumieres(bool p_disableLightOnDestroy) {
  // The objects are filled here, but their init() waits for dessinerScene, which supplies the
  // matrix. Clearing f_lumieresInitialisees at the end is what makes the next frame run it.
  for (int32_t i = 0; i < kNbLumieres; ++i) {
    auto l = std::make_unique<t_lumiere>(GL_LIGHT0 + uint32_t(i), p_disableLightOnDestroy);
    const t_valeursLumiere& v = kLumieres[i];
    l->position().set_xyz(v.position);
    l->direction().set_xyz(v.direction);
    l->set_ambient(gris(v.ambiant));
    l->set_diffuse(gris(v.diffus));
    l->set_specular(gris(v.speculaire));
    l->set_spot_cutoff(180);
    l->set_spot_exponent(5);
    l->set_attenuation_constante(0);
    l->set_attenuation_lineaire(0);
    l->set_attenuation_quadratique(0);
    l->set_directionnelle(true);
    l->set_enabled(true);
    f_lumiere[size_t(i)] = std::move(l);
  }
  f_lumieresCrees = true;
  f_lumieresInitialisees = false;
}

// With both flags false again, the next dessinerScene outside selection recreates and initialises
// the lights.
void TVisionneuse3D::detruireLumieres() {
  for (auto& l : f_lumiere) l.reset();
  f_lumieresCrees = false;
  f_lumieresInitialisees = false;
}

// ---- Render state and materials ---------------------------------------------------------------

void TVisionneuse3D::appliquerEtatRendu() {
  // State is set afresh for each drawn scene, since the passes, the numbers and the selection
  // rectangle change winding, depth testing or line width without restoring them.
  glShadeModel(GL_SMOOTH);
  if (LightOn()) {
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    const GLfloat ambiant[4] = {0.2f, 0.2f, 0.2f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambiant);
  }
  if (FSemiDraw)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);
  // Each of the three scene draws in dessinerAvecOmbres starts from an empty depth buffer through
  // this clear, when FDepthTest is on. The depth mask must be open here, because glClear obeys it.
  if (FDepthTest) {
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (FAntialiased) {
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glDisable(GL_BLEND);
  }
  glLineWidth(GLfloat(FLineWidth));
  glFrontFace(FinverserFacettes ? GL_CW : GL_CCW);
  // Both constants being true, the mode is GL_FRONT_AND_BACK: while FSemiDraw enables culling,
  // polygons disappear and lines and points remain. With kCullFront false it would be GL_BACK.
  glCullFace(kCullFront && kCullBack ? GL_FRONT_AND_BACK : kCullBack ? GL_BACK : GL_FRONT);
}

void TVisionneuse3D::appliquerMateriauLignes() {
  const GLfloat ambiant[4] = {0.7f, 0.7f, 0.7f, 1}, speculaire[4] = {1, 1, 1, 1}, diffus[4] = {0.1f, 0.5f, 0.8f, 1};
  materiauSuivi(ambiant, speculaire, diffus, FColorMaterial);
}

void TVisionneuse3D::appliquerMateriauFacettes() {
  const GLfloat ambiant[4] = {0.2f, 0.4f, 0.9f, 0.5f}, speculaire[4] = {1, 0.1f, 0, 0.8f},
                diffus[4] = {0.2f, 0.4f, 0.9f, 0.5f};
  materiauSuivi(ambiant, speculaire, diffus, FColorMaterial);
}

void TVisionneuse3D::appliquerCouleurMateriau(uint8_t p_rouge, uint8_t p_vert, uint8_t p_bleu,
                                              float p_alpha) {
  const float r = p_rouge / 255.0f, g = p_vert / 255.0f, b = p_bleu / 255.0f;
  // The alpha lives in the material: colour tracking would replace it.
  glDisable(GL_COLOR_MATERIAL);
  glColor3f(r, g, b);
  const GLfloat couleur[4] = {r, g, b, p_alpha}, speculaire[4] = {r, g, b, 0},
                emission[4] = {0, 0, 0, 0};
  materiau(couleur, speculaire, 128, couleur, emission);
}

// Emission equal to the colour shows it even on faces turned away from the lights; lighting can
// only add to it, up to 1. The glColor4f call serves drawing with lighting off.
void TVisionneuse3D::appliquerCouleurUnie(float p_r, float p_g, float p_b, float p_a) {
  glDisable(GL_COLOR_MATERIAL);
  glColor4f(p_r, p_g, p_b, p_a);
  const GLfloat c[4] = {p_r, p_g, p_b, p_a};
  materiau(c, c, 128, c, c);
}

// p_tranches sets both slices and stacks. GLU returns null when memory runs out, and nothing is
// drawn then; otherwise the quadric is owned here and must be deleted.
void TVisionneuse3D::dessinerSphere(int32_t p_tranches, double p_rayon) {
  GLUquadric* q = gluNewQuadric();
  if (!q) return;
  gluQuadricDrawStyle(q, GLU_LINE);
  gluQuadricNormals(q, GLU_SMOOTH);
  gluQuadricOrientation(q, GLU_OUTSIDE);
  gluSphere(q, p_rayon, p_tranches, p_tranches);
  gluDeleteQuadric(q);
}

// ---- The scene --------------------------------------------------------------------------------

void TVisionneuse3D::dessinerScene(bool p_selection, bool p_selectionLockedElements,
                                   bool p_UseTexture, int32_t p_TextureMode) {
  using horloge = std::chrono::steady_clock;
  const auto t0 = horloge::now();
  // The modelview matrix must be current on entry: this resets it and gluLookAt below multiplies
  // into it.
  glLoadIdentity();
  if (!p_selection) {
    if (!f_lumieresCrees) creerLumieres(true);
    if (!f_lumieresInitialisees) {
      // Initialisation runs once and before gluLookAt, so the matrix holds just the light's own
      // translation. Placed after gluLookAt, it would mix the camera of that one frame into the
      // lights.
      for (int32_t i = 0; i < kNbLumieres; ++i) {
        t_lumiere& l = *f_lumiere[size_t(i)];
        const t_vect3& p = kLumieres[i].position;
        glPushMatrix();
        glTranslatef(p[0], p[1], p[2]);
        l.init();
        glPopMatrix();
      }
      f_lumieresInitialisees = true;
    }
    if (FLumiereVisible) {
      glPushMatrix();
      for (int32_t i = 0; i < kNbLumieres; ++i)
        if (f_lumiere[size_t(i)]->enabled()) f_lumiere[size_t(i)]->glDessiner();
      glPopMatrix();
    }
  }

  const t_vect3 oeil = f_positionOeil->xyz(), visee = f_positionVisee->xyz(),
                haut = f_positionHaut->xyz();
  gluLookAt(oeil[0], oeil[1], oeil[2], visee[0], visee[1], visee[2], haut[0], haut[1], haut[2]);

  if (!p_selection) {
    appliquerEtatRendu();
    if (FSphereVisible) {
      glPushMatrix();
      glPushAttrib(GL_POLYGON_BIT);
      const TCouleurVisu& c = *FCouleurElementsVisu;
      glColor4f(c.R(), c.G(), c.B(), 1);
      const GLfloat m[4] = {c.R(), c.G(), c.B(), 1};
      materiau(m, m, 128, m, m);
      glTranslatef(visee[0], visee[1], visee[2]);
      dessinerSphere(25, FRayonSphere);
      glPopAttrib();
      glPopMatrix();
    }
    if (FTriedreVisible) glDessinerTriedre();
  }

  const auto t1 = horloge::now();
  // Numbers are given afresh just before drawing, because the pick finds its elements by them;
  // elements added since the previous pick thus get distinct numbers too.
  if (p_selection) numeroterElements();

  t_elt3d_complexe* scene = f_scene.get();
  const t_mat44& I = mat44_identite;
  if (scene && !p_selection && f_cameraSeuleBougee)
    dessinerPassesEnregistrees(*scene, p_UseTexture, p_TextureMode);
  else if (scene)
    dessinerPassesElements(*scene, p_selection, p_selectionLockedElements, p_UseTexture, p_TextureMode);

  const auto t2 = horloge::now();
  if (!p_selection && scene && (FDessinIndiceNoeuds || FDessinIndiceFacettes) &&
      f_fonteBitmapListIndex > 0) {
    // The numbers come after the passes and without depth test, so that facets in front do not
    // hide them.
    glDisable(GL_DEPTH_TEST);
    if (FDessinIndiceNoeuds) {
      passeProtegee([&] {
        appliquerCouleurUnie(1, 0, 0, 1);
        scene->glDessiner3d_IndicesElems(I, true, false, false, false, true,
                                         f_fonteBitmapListIndex);
      });
    }
    if (FDessinIndiceFacettes) {
      passeProtegee([&] {
        appliquerCouleurUnie(0, 0, 1, 1);
        scene->glDessiner3d_IndicesElems(I, false, true, false, false, true,
                                         f_fonteBitmapListIndex);
      });
    }
  }
  // Balances the glPushName of debuterSelection. GL ignores name stack calls outside selection
  // mode, but popping an empty stack within it is an error, so the pair must stay matched.
  if (p_selection) glPopName();
  const auto t3 = horloge::now();
  // All three times start at t0, so they accumulate: 2 ms of setup, 10 of passes and 1 of numbers
  // read as 2, 12 and 13. They measure the issuing of commands, which GL may finish later.
  tracerTempsScene(millisecondes(t0, t1), millisecondes(t0, t2), millisecondes(t0, t3));
}

void TVisionneuse3D::dessinerPassesElements(t_elt3d_complexe& p_scene, bool p_selection,
                                            bool p_selectionLockedElements, bool p_UseTexture,
                                            int32_t p_TextureMode) {
  const t_mat44& I = mat44_identite;
  // In this mode one call draws all the kinds together. Otherwise there is one pass per kind, and
  // their order decides what covers what when the depth test is off.
  if (FDepthTest && FDepthTestMode == 1) {
    if (!p_selection) appliquerMateriauLignes();
    passeProtegee([&] {
      p_scene.glDessiner3d_Tout(I, p_selection, p_selectionLockedElements, kAllDrawKinds,
                               FDessinFilaire, FDessinNormales, FDessinVolume, FDessinMailles,
                               FDessinPoints, true, p_UseTexture, p_TextureMode, f_AMD_mode);
    });
  } else {
    if (FDessinFilaire) {
      passeProtegee([&] {
        if (!p_selection) appliquerMateriauLignes();
        p_scene.glDessiner3d_FacettesFilaire(I, p_selection, p_selectionLockedElements, true,
                                            nullptr, f_AMD_mode);
      });
    }
    if (!p_selection && FDessinNormales) {
      passeProtegee([&] {
        appliquerMateriauLignes();
        p_scene.glDessiner3d_Normales(I, false, p_selectionLockedElements, true);
      });
    }
    if (FDessinVolume) {
      passeProtegee([&] {
        if (!p_selection) appliquerMateriauFacettes();
        p_scene.glDessiner3d_Facettes(I, p_selection, p_selectionLockedElements, true, p_UseTexture,
                                     p_TextureMode, nullptr, f_AMD_mode);
        if (!p_selection && FdoubleDessin) {
          // The second drawing swaps front and back faces: with FinverserFacettes off,
          // counter-clockwise comes first and clockwise next. The reversed winding stays in force
          // until something sets it again.
          glFrontFace(FinverserFacettes ? GL_CCW : GL_CW);
          p_scene.glDessiner3d_Facettes(I, p_selection, p_selectionLockedElements, true,
                                       p_UseTexture, p_TextureMode, nullptr, f_AMD_mode);
        }
      });
    }
    if (FDessinMailles) {
      passeProtegee([&] {
        if (!p_selection) appliquerMateriauFacettes();
        p_scene.glDessiner3d_Mailles(I, p_selection, p_selectionLockedElements, true, nullptr,
                                    f_AMD_mode);
      });
    }
    glPointSize(GLfloat(FPointSize));
    if (FDessinPoints) {
      passeProtegee([&] {
        if (!p_selection) appliquerMateriauLignes();
        p_scene.glDessiner3d_Points(I, p_selection, p_selectionLockedElements, true);
      });
    }
  }

}

// Collects the settings the passes read while drawing, as the key of a recording. A new setting
// used in dessinerPassesElements must be added here, or a list made under its old value would be
// replayed. The line width needs no entry: appliquerEtatRendu sets it outside the lists.
TVisionneuse3D::t_reglagesPasses TVisionneuse3D::reglagesPasses(bool p_UseTexture, int32_t p_TextureMode) const {
  t_reglagesPasses r;
  r.useTexture = p_UseTexture;
  r.textureMode = p_TextureMode;
  r.depthTest = FDepthTest;
  r.depthTestMode = FDepthTestMode;
  r.filaire = FDessinFilaire;
  r.normales = FDessinNormales;
  r.volume = FDessinVolume;
  r.mailles = FDessinMailles;
  r.points = FDessinPoints;
  r.doubleDessin = FdoubleDessin;
  r.inverserFacettes = FinverserFacettes;
  r.colorMaterial = FColorMaterial;
  r.amd = f_AMD_mode;
  r.pointSize = FPointSize;
  return r;
}

// Only the camera moved since the last frame: the passes replay their recording under the
// same settings, or are drawn and recorded at once. Submitting the scene vertex by vertex
// costs more than the software rasteriser's own work on a large sail.
void TVisionneuse3D::dessinerPassesEnregistrees(t_elt3d_complexe& p_scene, bool p_UseTexture,
                                                int32_t p_TextureMode) {
  const t_reglagesPasses r = reglagesPasses(p_UseTexture, p_TextureMode);
  // One frame may need several recordings: dessinerAvecOmbres draws with texture off and mode 0,
  // then on with 3, then on with 0, which makes three keys. A list keeps the geometry of the
  // moment it was recorded, so the lists must be freed when the scene changes.
  for (const t_passeEnregistree& p : f_passesEnregistrees) {
    if (p.reglages == r) {
      glCallList(p.liste);
      ++f_listesRejouees;
      return;
    }
  }
  const GLuint liste = glGenLists(1);
  // glGenLists returns 0 when it cannot reserve a list; the passes are then drawn unrecorded, and
  // the next call tries again.
  if (liste == 0) {
    dessinerPassesElements(p_scene, false, false, p_UseTexture, p_TextureMode);
    return;
  }
  // Compiled and executed: the elements that read the GL state while drawing read it as
  // it is at this point of the frame.
  glNewList(liste, GL_COMPILE_AND_EXECUTE);
  // Each pass catches its own exceptions, so glEndList is reached even when an element raises;
  // otherwise GL would go on recording later calls into the open list.
  dessinerPassesElements(p_scene, false, false, p_UseTexture, p_TextureMode);
  glEndList();
  f_passesEnregistrees.push_back({r, liste});
}

void TVisionneuse3D::libererListesScene() {
  // Lists belong to a GL context, which must be current here. Clearing the vector along with them
  // keeps glCallList from replaying a deleted list.
  for (const t_passeEnregistree& p : f_passesEnregistrees) glDeleteLists(p.liste, 1);
  f_passesEnregistrees.clear();
  f_listesPerimees = false;
}

void TVisionneuse3D::tracerTempsScene(double p_ms1, double p_ms2, double p_ms3) {
  // The line is built only when someone reads it.
  if (!LogLevelEnabled(DEBUG_LEVEL)) return;
  const auto maintenant = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(maintenant);
  std::tm tm{};
  localtime_r(&t, &tm);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &tm);
  const std::string ligne = std::string(date) + " : " + FormatFixed(p_ms1, 0) + " ms / " + FormatFixed(p_ms2, 0) +
                            " ms / " + FormatFixed(p_ms3, 0) + " ms /  NbElemsSelect: " +
                            std::to_string(f_ElemsSelect.size());
  LogToAttachedAppenders(DEBUG_LEVEL, "TVisionneuse3D", ligne);
}

// ---- Shadows --------------------------------------------------------------------------------

void TVisionneuse3D::dessinerAvecOmbres() {
  // The first draw writes depth but no colour: the volumes are then compared with the visible
  // surface at each pixel. The stencil must hold zeros on entry, as nothing here clears it.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  dessinerScene(false, false, false, 0);

  glDisable(GL_LIGHTING);
  // The volumes are tested against the scene's depth but must not alter it, or one volume would
  // hide the next from the count.
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glEnable(GL_STENCIL_TEST);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glStencilFunc(GL_ALWAYS, 1, 0xFFFFFFFFu);
  // The volumes face outwards with clockwise triangles, whatever winding the facets
  // were last drawn with.
  glFrontFace(GL_CW);

  glCullFace(GL_BACK);
  // Front faces that pass the depth test add one, back faces subtract one. A surface inside a
  // volume has the front before it and the back behind it, so it keeps 1 and is in shadow; a
  // surface beyond it gets 1 - 1 = 0. Additions come first because GL_DECR stops at 0.
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  dessinerVolumesOmbres();
  glCullFace(GL_FRONT);
  glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
  dessinerVolumesOmbres();

  glCullFace(GL_BACK);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  // The darkening covers the whole viewport, wherever the stencil marks a shadow.
  glColor4f(0, 0, 0, 0.4f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // From here on the stencil is read, no longer counted: pixels with a nonzero count receive black
  // at alpha 0.4, which leaves 60 percent of their colour.
  glStencilFunc(GL_NOTEQUAL, 0, 0xFFFFFFFFu);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  // Blending is already on when the flags are saved, so the pop leaves it on; hence the separate
  // glDisable after it.
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluOrtho2D(0, Width(), 0, Height());
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glBegin(GL_TRIANGLE_STRIP);
  glVertex2f(0, GLfloat(Height()));
  glVertex2f(0, 0);
  glVertex2f(GLfloat(Width()), GLfloat(Height()));
  glVertex2f(GLfloat(Width()), 0);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();

  glDisable(GL_BLEND);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_LIGHTING);
  glShadeModel(GL_SMOOTH);
  glStencilFunc(GL_NOTEQUAL, 0, 0xFFFFFFFFu);

  const auto basculer = [this](bool p_actif) {
    // The loop stops one short of the end, so the last light stays as it is for the shadowed draw.
    for (int32_t i = 0; i + 1 < kNbLumieres; ++i)
      if (f_lumiere[size_t(i)]) f_lumiere[size_t(i)]->set_enabled(p_actif);
  };
  basculer(false);
  // Two draws share out the pixels: this one fills those with a nonzero count, the next one those
  // at zero, with the other lights back on. Neither pixel set overlaps the other, since the
  // stencil operation keeps every count.
  dessinerScene(false, false, true, 3);
  glStencilFunc(GL_EQUAL, 0, 0xFFFFFFFFu);
  basculer(true);
  dessinerScene(false, false, true, 0);

  glDepthFunc(GL_LESS);
  glDisable(GL_STENCIL_TEST);
}

void TVisionneuse3D::dessinerVolumesOmbres() {
  t_vect3 S = FVecteurShadows;
  const double horizontal = std::sqrt(double(S[0]) * S[0] + double(S[2]) * S[2]);
  // The slope is height over horizontal length; a vector without horizontal part takes 1, which
  // avoids dividing by zero. Otherwise a vector that is nearly level or points down gives 0.001 or
  // less, and no volume is drawn.
  const double pente = horizontal == 0 ? 1 : S[1] / horizontal;
  if (pente <= 0.001) return;
  const double n = std::sqrt(double(S[0]) * S[0] + double(S[1]) * S[1] + double(S[2]) * S[2]);
  // For example {3, 4, 0} has length 5 and becomes {0.6, 0.8, 0}; the offsets passed below are
  // then {-120, -160, 0} and {-0.006, -0.008, 0}, whatever length the vector had.
  for (float& c : S) c = float(c / n);
  if (!FDessinVolume || !f_scene) return;
  passeProtegee([&] {
    f_scene->glDessiner3d_Shadow(mat44_identite, {-200 * S[0], -200 * S[1], -200 * S[2]},
                                 {-0.01f * S[0], -0.01f * S[1], -0.01f * S[2]});
  });
}

// ---- Selection rectangle ------------------------------------------------------------------------

void TVisionneuse3D::dessinerFenetreSelection() {
  // Without width or height there is nothing to draw. Below, the mouse's downward y is turned into
  // GL's upward y: in a view 600 pixels high, 100 becomes 500.
  if (f_xSouris == f_xFinFenSelect || f_ySouris == f_yFinFenSelect) return;
  const GLfloat H = GLfloat(Height());
  const GLfloat x1 = GLfloat(f_xSouris), y1 = H - GLfloat(f_ySouris);
  const GLfloat x2 = GLfloat(f_xFinFenSelect), y2 = H - GLfloat(f_yFinFenSelect);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_2D);
  // Both matrices are replaced without being saved, so any 3D drawing after this needs its
  // projection set again.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluOrtho2D(0, Width(), 0, H);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  appliquerCouleurMateriau(255, 255, 255, 0.2f);
  glBegin(GL_QUADS);
  glVertex3f(x1, y1, 0);
  glVertex3f(x2, y1, 0);
  glVertex3f(x2, y2, 0);
  glVertex3f(x1, y2, 0);
  glEnd();

  const auto contour = [&] {
    glBegin(GL_LINE_STRIP);
    glVertex3f(x1, y1, 0);
    glVertex3f(x2, y1, 0);
    glVertex3f(x2, y2, 0);
    glVertex3f(x1, y2, 0);
    glVertex3f(x1, y1, 0);
    glEnd();
  };
  glDisable(GL_LIGHTING);
  glLineWidth(1.5f);
  // 0xCCCC and 0x3333 are complements and factor 2 stretches each bit over two pixels, so white
  // dashes of four pixels fill the gaps between black ones. Both outlines must follow the same
  // vertex order for the patterns to interlock.
  glLineStipple(2, 0xCCCC);
  glEnable(GL_LINE_STIPPLE);
  glColor4f(1, 1, 1, 1);
  contour();
  glLineStipple(2, 0x3333);
  glColor4f(0, 0, 0, 1);
  contour();
  glDisable(GL_LINE_STIPPLE);
  glEnable(GL_LIGHTING);
}
