/*
 * State changes set flags and count invalidations, leaving any repainting to whoever reads them.
 */
#include "view3d/kvisionneuse3d.h"

t_KVisionneuse3D::t_KVisionneuse3D()
    : f_backgroundColor(std::make_unique<t_KColorF>(0.2f, 0.3f, 0.5f, 1.0f)),
      f_backgroundGradiantColor(std::make_unique<t_KColorF>(0.0f, 0.0f, 0.0f, 1.0f)),
      f_visualElementColor(std::make_unique<t_KColorF>(0.8f, 0.2f, 0.2f, 1.0f)) {}

t_KVisionneuse3D::~t_KVisionneuse3D() = default;

void t_KVisionneuse3D::changerSwitch(bool& p_switch, bool p_value) {
  // Setting a switch to the value it already has neither marks the scene as changed nor counts an
  // invalidation.
  if (p_switch == p_value) return;
  p_switch = p_value;
  f_ensembleADessinerAChange = true;
  Invalidate();
}

void t_KVisionneuse3D::SetTriedreVisible(bool p_value) {
  if (f_triedreVisible == p_value) return;
  f_triedreVisible = p_value;
  // Unlike changerSwitch, this leaves f_ensembleADessinerAChange alone.
  Invalidate();
}

void t_KVisionneuse3D::SetLineWidth(float p_value) {
  f_lineWidth = p_value;
  ReDraw();
}

void t_KVisionneuse3D::ReDraw() {
  f_ensembleADessinerAChange = true;
  Invalidate();
}

void t_KVisionneuse3D::surTimer() {
  f_uniformDirty = true;
  Invalidate();
}

void t_KVisionneuse3D::DblClick() {
  if (onDblClick) onDblClick();
}
