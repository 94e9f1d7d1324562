// The 3D view window's automatic framing: on the rig, on the current sail's corner
// triangle, or on the origin when there is neither.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/ke_rotations.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "scene/elt3d_complexe.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/UnitShowHideStringScripts.h"
#include "view3d/visionneuse3d.h"

namespace {

// Extents below this, in metres, do not frame anything.
constexpr double kEtendueMinimale = 0.1;
// The extent framed when nothing else is known (metres), the eye's distance in extents,
// and the field's margin around the framed extent.
constexpr double kEtendueDefaut = 30;
constexpr double kReculOeil = 1.5;
constexpr double kMargeChamp = 1.2;

// What the framing and SetVoileSk read of a boat: its rig's polygons and points, its sail
// geometries and sails.
struct t_geometrieBateauCadrage {
  bool avecRig = false;
  std::vector<t_vect3> pointsPolygonesRig;
  std::vector<t_vect3> pointsRig;
  int32_t nbTriangulations = 0;
  int32_t nbVoiles = 0;
};

// The points are read only when the framing needs them (p_avecPoints).
t_geometrieBateauCadrage lireGeometrieBateauCadrage(const t_bateau* p_bateau, bool p_avecPoints) {
  t_geometrieBateauCadrage g;
  if (!p_bateau) return g;
  g.nbTriangulations = p_bateau->liste_triangu().Count();
  g.nbVoiles = p_bateau->liste_voiles().Count();
  t_elt3d_complexe* rig = p_bateau->Rig();
  g.avecRig = rig != nullptr;
  if (!rig || !p_avecPoints) return g;
  t_liste_polygone_3d polygones;
  rig->FillListePoly(polygones, nullptr, mat44_identite, /*p_onlyVisibleElements=*/false);
  for (int32_t i = 0; i < polygones.Count(); ++i)
    if (const t_polygone_3d* p = polygones.get_element(i))
      g.pointsPolygonesRig.insert(g.pointsPolygonesRig.end(), p->Items().begin(), p->Items().end());
  t_liste_vect3 points;
  rig->FillListePoints(points, mat44_identite, /*p_onlyVisibleElements=*/false);
  g.pointsRig = points.Items();
  return g;
}

// The sail's display mesh placed in the rig.
t_mat44 placementMaillageVoileCadrage(const t_VoileSk& p_voile) { return p_voile.GetPositionMaillage3dSansReCalcul(); }

struct t_boiteCadrage {
  double min[3] = {0, 0, 0}, max[3] = {0, 0, 0};
  bool vide = true;
  void ajouter(const t_vect3& p) {
    for (int i = 0; i < 3; ++i) {
      min[i] = vide ? p[i] : std::min(min[i], double(p[i]));
      max[i] = vide ? p[i] : std::max(max[i], double(p[i]));
    }
    vide = false;
  }
  double etendue(int i) const { return max[i] - min[i]; }
  double centre(int i) const { return (min[i] + max[i]) / 2; }
};

t_vect3 transformerCadrage(const t_mat44& M, const t_vect3& P) {
  // Row-major with the translation in the last column.
  t_vect3 r;
  for (int i = 0; i < 3; ++i)
    r[i] = float(double(M[size_t(i * 4)]) * P[0] + double(M[size_t(i * 4 + 1)]) * P[1] +
                 double(M[size_t(i * 4 + 2)]) * P[2] + M[size_t(i * 4 + 3)]);
  return r;
}

double distanceCadrage(const t_vect3& a, const t_vect3& b) {
  const double dx = double(a[0]) - b[0], dy = double(a[1]) - b[1], dz = double(a[2]) - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void TFormVisuSkeleton::CadrerVue(bool p_autreCote, bool p_cadrerRig) {
  TVisionneuse3D& v = *f_visionneuse;
  const t_configRecord& config = ConfigVisu3D();
  // The rig's extents.
  double b = kEtendueDefaut, c = kEtendueDefaut;
  t_boiteCadrage boite;
  bool boiteUtilisable = false;
  if (f_bateau) {
    const t_geometrieBateauCadrage g = lireGeometrieBateauCadrage(f_bateau, /*p_avecPoints=*/true);
    if (g.avecRig) {
      for (const t_vect3& p : g.pointsPolygonesRig) boite.ajouter(p);
      if (!(boite.etendue(0) > kEtendueMinimale && boite.etendue(1) > kEtendueMinimale)) {
        boite = t_boiteCadrage();
        for (const t_vect3& p : g.pointsRig) boite.ajouter(p);
      }
      b = boite.etendue(0);
      c = boite.etendue(1);
      boiteUtilisable = b > kEtendueMinimale && c > kEtendueMinimale;
    }
  }
  t_skeleton* squelette = f_voileSk ? f_voileSk->skeleton() : nullptr;
  t_vect3 O{};
  double e = 0;
  if ((p_cadrerRig && boiteUtilisable) || !squelette) {
    // The rig's box, or everything without a sail.
    e = std::sqrt(b * b + c * c);
    O = {float(boite.centre(0)), float(boite.centre(1)), float(boite.centre(2))};
  } else {
    // The sail's corner triangle seen along Z.
    const t_triangle t = squelette->GetTriangle();
    b = std::max(distanceCadrage(t.amure, t.ecoute), distanceCadrage(t.drisse, t.corne));
    c = std::max(distanceCadrage(t.amure, t.drisse), distanceCadrage(t.ecoute, t.corne));
    const t_mat44 placement = placementMaillageVoileCadrage(*f_voileSk);
    const bool axesVoile = config.View3D.PredefinedViewMode == 1;
    const t_mat44 M = axesVoile ? placement : t_mat44{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::array<t_vect3, 4> coins = {transformerCadrage(M, t.amure), transformerCadrage(M, t.drisse),
                                          transformerCadrage(M, t.corne), transformerCadrage(M, t.ecoute)};
    double somme[3] = {0, 0, 0};
    for (const t_vect3& p : coins)
      for (int i = 0; i < 3; ++i) somme[i] += p[i];
    O = {float(somme[0] / 4), float(somme[1] / 4), float(somme[2] / 4)};
    t_boiteCadrage projection;
    for (const t_vect3& p : coins) projection.ajouter({p[0] - O[0], p[1] - O[1], 0});
    O[0] = float(O[0] + projection.centre(0));
    O[1] = float(O[1] + projection.centre(1));
    e = std::max(projection.etendue(1), projection.etendue(0));
    if (!axesVoile) O = transformerCadrage(placement, O);
  }
  // The eye in front of the target, or behind it for the other side.
  t_viewPoint vp = v.GetViewPoint();
  vp.posVisee = O;
  vp.posOeil = O;
  vp.posOeil[2] = float(O[2] + (p_autreCote ? -kReculOeil : kReculOeil) * e);
  const float haut = float(1 / std::sqrt(2.0));
  vp.posHaut = {0, haut, haut};
  // The orthographic field fits the box, with a margin, in the part of the view no panel
  // covers, whatever its ratio.
  vp.largeurChampOrtho = float(v.LargeurChampCadree(b, c, kMargeChamp));
  v.SetViewPoint(vp);
}

void TFormVisuSkeleton::SetVoileSk(t_VoileSk* p_voile) {
  t_VoileSk* precedente = f_voileSk;
  f_voileSk = p_voile;
  if (p_voile && !f_sansCadrage) {
    bool cadrer = ConfigVisu3D().View3D.AutoScaleOnSailInDesign;
    if (!cadrer && f_bateau) {
      const t_geometrieBateauCadrage g = lireGeometrieBateauCadrage(f_bateau, /*p_avecPoints=*/false);
      cadrer = g.nbTriangulations == 0 && g.nbVoiles <= 1 && p_voile != precedente;
    }
    if (cadrer) CadrerVue(/*p_autreCote=*/false, /*p_cadrerRig=*/false);
  }
  // The string-scripts window opened from here lists the current sail's scripts: it follows,
  // so it never shows (and switches) the scripts of a sail that is no longer current or gone.
  if (auto* scripts = static_cast<TFormShowHideStringScripts*>(FormShowHideStringScripts.data());
      scripts && scripts->VoileSk() != p_voile) {
    scripts->SetVoileSk(p_voile);
    if (scripts->isVisible()) scripts->MAJ();
  }
  MajVisibilitePanneauMRules();
}
