/*
 * Turns a point in an element's frame into a texture coordinate, through a four-corner bilinear
 * mapping when textureRef is 3 and through a plane projection otherwise, then shifts it as
 * textureRef asks.
 */
#include "scene/projection_texture.h"

#include <cmath>

#include "foundation/ke_math.h"

t_vect2 CoordonneeTexture(const t_projectionTexture& p, const t_vect3& P) {
  t_vect2 t{0, 0};
  if (p.textureRef == 3) {
    interpolation_bilineaire_2d({P[0], P[1]}, p.ProjectiveDef_SrcRef, p.ProjectiveDef_SrcSize,
                                p.ProjectiveDef_DstPt0, p.ProjectiveDef_DstPt1,
                                p.ProjectiveDef_DstPt2, p.ProjectiveDef_DstPt3, t);
    // Either side can serve as the divisor: with sizeBitmap (200, 100), ratioTexture 2 and t (100,
    // 50), both branches give (0.5, 0.5).
    if (p.offsetTexture[0] > 0) {
      t = {t[0] / p.sizeBitmap[1], t[1] / p.sizeBitmap[1]};
      t[0] /= p.ratioTexture;
    } else {
      t = {t[0] / p.sizeBitmap[0], t[1] / p.sizeBitmap[0]};
      t[1] *= p.ratioTexture;
    }
  } else {
    t_vect3 Q;
    projeter_point_sur_plan(p.projection3DCenter, p.projection3DVector, P, Q);
    const t_vect3 d{Q[0] - p.projection3DCenter[0], Q[1] - p.projection3DCenter[1],
                    Q[2] - p.projection3DCenter[2]};
    t = {produit_scalaire_3d(d, p.projection3DRefU), produit_scalaire_3d(d, p.projection3DRefV)};
    // texturePos is taken off before scaling and rotation, so it is measured in the plane's own
    // units. textureScale must not be 0.
    t = {(t[0] - p.texturePos[0]) / p.textureScale, (t[1] - p.texturePos[1]) / p.textureScale};
    const float c = std::cos(p.textureRotation);
    const float s = std::sin(p.textureRotation);
    t = {c * t[0] - s * t[1], s * t[0] + c * t[1]};
    if (p.ratioTexture > 1) {
      t[0] /= p.ratioTexture;
    } else {
      t[1] *= p.ratioTexture;
    }
  }
  switch (p.textureRef) {
    case 0: t = {t[0] + 0.5f, t[1] + 0.5f}; break;
    // With offsetTexture (0.25, 0.25), u moves by 0.75 and v by 0.25.
    case 1: t = {t[0] + 1 - p.offsetTexture[0], t[1] + p.offsetTexture[1]}; break;
    case 2:
    case 3: t = {t[0] + p.offsetTexture[0], t[1] + p.offsetTexture[1]}; break;
    default: break;
  }
  return t;
}
