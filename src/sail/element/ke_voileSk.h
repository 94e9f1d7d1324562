#pragma once
// One sail as an element of a rig scene: the owner of every piece of its design data,
// starting with its shape skeleton. A sail is read from its design stream, never from a
// scene record, so its kind has no entry in the element factory.

#include <memory>

#include "scene/element_rig.h"

class t_skeleton;

class t_VoileSk : public t_ElementRig {
public:
  t_VoileSk();
  ~t_VoileSk() override;

  std::unique_ptr<t_skeleton> f_skeleton;

  t_skeleton* skeleton() const { return f_skeleton.get(); }
  // The sail owns the skeleton given; the previous one is freed.
  void Setskeleton(std::unique_ptr<t_skeleton> p_skeleton);

  void InitDefaults() override;
};
