#pragma once
// How a picture is laid on a mesh: the texture, the 3D projection plane and, for the
// projective mapping (textureRef 3), the source rectangle and its four target corners.
// The member defaults are the projection a new mesh element starts with.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"

struct t_projectionTexture {
  int32_t idTexture = -1;  // -1: no texture loaded
  float ratioTexture = 1;
  t_vect2 offsetTexture{0, 0};
  t_vect2 sizeBitmap{1, 1};
  t_vect3 projection3DVector{0, 0, 0};
  t_vect3 projection3DCenter{0, 0, 0};
  t_vect3 projection3DRefU{0, 0, 0};
  t_vect3 projection3DRefV{0, 0, 0};
  std::string textureIdent;
  int32_t textureRef = 0;  // 0 corner barycentre, 1 tack, 3 projective mapping
  t_vect2 texturePos{0, 0};
  float textureScale = 1;
  float textureRotation = 0;
  t_vect2 ProjectiveDef_SrcRef{0, 0};
  t_vect2 ProjectiveDef_SrcSize{1, 1};
  t_vect2 ProjectiveDef_DstPt0{0, 0};
  t_vect2 ProjectiveDef_DstPt1{1, 0};
  t_vect2 ProjectiveDef_DstPt2{0, 1};
  t_vect2 ProjectiveDef_DstPt3{1, 1};

  bool operator==(const t_projectionTexture& other) const = default;
};

// The texture coordinate of a node given in the element's own frame.
t_vect2 CoordonneeTexture(const t_projectionTexture& p_projection, const t_vect3& p_noeud);
