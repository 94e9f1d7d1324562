#pragma once
// A view whose drawing steps are reachable, an element that records the passes it is
// drawn in, small meshes, and reads of the headless frame.

#include <GL/gl.h>
#include <GL/glu.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gl_headless.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "view3d/visionneuse3d.h"

namespace view3dtest {

class VuePublique : public TVisionneuse3D {
public:
  using TVisionneuse3D::dessinerAvecOmbres;
  using TVisionneuse3D::dessinerFenetreSelection;
  using TVisionneuse3D::dessinerScene;
  using TVisionneuse3D::f_DrawFenSelect;
  using TVisionneuse3D::f_xFinFenSelect;
  using TVisionneuse3D::f_xSouris;
  using TVisionneuse3D::f_yFinFenSelect;
  using TVisionneuse3D::f_ySouris;

  // A failing allocation of the next texture buffers, when set.
  bool f_memoireEpuisee = false;

protected:
  bool allouerTamponTexture(std::vector<uint8_t>& pv_tampon, size_t p_taille) override {
    if (f_memoireEpuisee) return false;
    return TVisionneuse3D::allouerTamponTexture(pv_tampon, p_taille);
  }
};

// Records each pass it is drawn in, with the front face then in force ("Facettes/CW").
class EltEnregistreur : public t_element3D {
public:
  std::vector<std::string> journal;
  bool leverDansFacettes = false;

  void note(const std::string& p_passe) {
    GLint face = 0;
    glGetIntegerv(GL_FRONT_FACE, &face);
    journal.push_back(p_passe + (face == GL_CW ? "/CW" : "/CCW"));
  }
  void glDessiner3d_Tout(const t_mat44&, bool, bool, t_ensemble_a_dessiner, bool, bool, bool,
                         bool, bool, bool, bool, int32_t, bool) override {
    note("Tout");
  }
  void glDessiner3d_FacettesFilaire(const t_mat44&, bool, bool, bool, const t_arrayOfVect3*,
                                    bool) override {
    note("Filaire");
  }
  void glDessiner3d_Normales(const t_mat44&, bool, bool, bool) override { note("Normales"); }
  void glDessiner3d_Facettes(const t_mat44&, bool, bool, bool, bool, int32_t,
                             const t_arrayOfVect3*, bool) override {
    note("Facettes");
    if (leverDansFacettes) throw std::runtime_error("facet pass");
  }
  void glDessiner3d_Mailles(const t_mat44&, bool, bool, bool, const t_arrayOfVect3*,
                            bool) override {
    note("Mailles");
  }
  void glDessiner3d_Points(const t_mat44&, bool, bool, bool) override { note("Points"); }
  void glDessiner3d_Shadow(const t_mat44&, const t_vect3&, const t_vect3&) override {
    note("Ombre");
  }
};

// A flat opaque quad of two facets; its plane is z = p_c (axe 2), or y = p_c (axe 1).
inline std::unique_ptr<t_3dFilaire> Quad(float a0, float b0, float a1, float b1, float p_c,
                                         int p_axe = 2, t_coulRGB p_couleur = {200, 200, 200}) {
  auto m = std::make_unique<t_3dFilaire>();
  m->UpdateCouleur(p_couleur, 255, t_coul4{0.2f, 0.2f, 0.2f, 1}, false);
  m->UpdateMatiere(false);
  auto point = [&](float a, float b) {
    return p_axe == 2 ? t_vect3{a, b, p_c} : t_vect3{a, p_c, b};
  };
  m->Allouer_Noeud(point(a0, b0));
  m->Allouer_Noeud(point(a1, b0));
  m->Allouer_Noeud(point(a1, b1));
  m->Allouer_Noeud(point(a0, b1));
  m->Allouer_Normale(p_axe == 2 ? t_vect3{0, 0, 1} : t_vect3{0, 1, 0});
  m->Allouer_facette({0, 0, 0, 1, 0, 2});
  m->Allouer_facette({0, 0, 0, 2, 0, 3});
  return m;
}

// Looking down -z on the plane z = 0 in orthographic projection, 32 pixels a unit on a
// 320 × 240 view: the point (x, y) is at the pixel (160 + 32x, 120 + 32y), y from the bottom.
inline void VueDessus(TVisionneuse3D& v) {
  v.Resize(320, 240);
  v.SetModeProjection(MPOrtho);
  v.SetLargeurChampOrtho(10);
  v.PositionOeil().set_xyz({0, 0, 10});
  v.PositionVisee().set_xyz({0, 0, 0});
  v.PositionHaut().set_xyz({0, 1, 0});
  v.SetTriedreVisible(false);
  v.SetLumiereVisible(false);
}

struct RGBA {
  int r, g, b, a;
};

// The frame, bottom row first.
class Image {
public:
  explicit Image(TOpenGLControl& p_control) : W(p_control.Width()) {
    p_control.makeCurrent(true);
    octets = static_cast<HeadlessGlContext*>(p_control.hdc())->readPixels();
    p_control.makeCurrent(false);
  }
  RGBA at(int x, int y) const {
    const uint8_t* p = &octets[(size_t(y) * W + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // Pixels that satisfy the test.
  template <typename F>
  int compter(F&& p_test) const {
    int n = 0;
    for (size_t i = 0; i < octets.size(); i += 4)
      if (p_test(RGBA{octets[i], octets[i + 1], octets[i + 2], octets[i + 3]})) ++n;
    return n;
  }
  int W;
  std::vector<uint8_t> octets;
};

inline bool Egal(const RGBA& a, const RGBA& b, int tol = 1) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline GLenum ErreurGL(TOpenGLControl& p_control) {
  p_control.makeCurrent(true);
  const GLenum e = glGetError();
  p_control.makeCurrent(false);
  return e;
}

}  // namespace view3dtest
