// The sail element: creation, kind and skeleton ownership.

#include "sail/element/ke_voileSk.h"

#include "sail/shape/ke_skeleton.h"

t_VoileSk::t_VoileSk() { t_VoileSk::InitDefaults(); }

t_VoileSk::~t_VoileSk() = default;

void t_VoileSk::InitDefaults() {
  t_ElementRig::InitDefaults();
  f_genreElt = VOILE;
  f_genre = "VOILE";
}

void t_VoileSk::Setskeleton(std::unique_ptr<t_skeleton> p_skeleton) {
  if (p_skeleton.get() == f_skeleton.get()) {
    (void)p_skeleton.release();
    return;
  }
  f_skeleton = std::move(p_skeleton);
}
