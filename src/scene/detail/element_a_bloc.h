#pragma once
// The plumbing every element kind with a parameter block shares: the block handed out by
// GetPElt, its copy when the element is copied, and get_copy. A kind derives from
// t_elementABloc<Kind, Base, Block> instead of Base and names its block field once:
//
//   class t_Tube : public scene_detail::t_elementABloc<t_Tube, t_elt3d_complexe, t_pTube> {
//     ...
//     std::unique_ptr<t_pTube> f_pTube;
//   public:
//     static constexpr auto kBloc = &t_Tube::f_pTube;
//   };
//
// A kind whose copy carries more than the block overrides copie and calls this one first.

#include <memory>

#include "scene/element3d.h"

namespace scene_detail {

template <class Kind, class Base, class Bloc>
class t_elementABloc : public Base {
public:
  using Base::Base;

  // The base's copy, then a copy of the source's block when the source is of this kind
  // (a source of another kind leaves the block as it is).
  void copie(const t_element3D& p_elt) override {
    Base::copie(p_elt);
    const auto* source = dynamic_cast<const Kind*>(&p_elt);
    if (source && source->*Kind::kBloc) moi().*Kind::kBloc = std::make_unique<Bloc>(*(source->*Kind::kBloc));
  }

  const t_pElt* GetPElt() const override { return (moi().*Kind::kBloc).get(); }
  t_pElt* GetPElt() { return (moi().*Kind::kBloc).get(); }

  // A new element of this kind with its defaults, then copie of this one.
  std::unique_ptr<t_element3D> get_copy() const override {
    auto copie = std::make_unique<Kind>();
    copie->copie(moi());
    return copie;
  }

private:
  Kind& moi() { return static_cast<Kind&>(*this); }
  const Kind& moi() const { return static_cast<const Kind&>(*this); }
};

}  // namespace scene_detail
