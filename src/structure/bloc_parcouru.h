#pragma once
// The plumbing every walked parameter block shares: a block whose record, after the base
// block, is one walk over its fields. It hands out its copy (get_copy) and writes the base
// record then EcrireChamps, the kind's walk through the writer; the kind's stream
// constructor runs the same walk through the reader. A kind derives from
// t_blocParcouru<Kind>, or t_blocParcouru<Kind, Base> over a block base of its family.

#include <memory>

#include "scene/param_block.h"

template <class Kind, class Base = t_pElt>
class t_blocParcouru : public Base {
public:
  using Base::Base;
  t_blocParcouru() = default;
  // The base block's fields from p_base (a copy constructor is not inherited).
  explicit t_blocParcouru(const t_pElt& p_base) : Base(p_base) {}

  std::unique_ptr<t_pElt> get_copy() const override { return std::make_unique<Kind>(static_cast<const Kind&>(*this)); }

  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const override {
    Base::WriteToStream(p_stream, p_version, p_reelType);
    static_cast<const Kind&>(*this).EcrireChamps(p_stream, p_version, p_reelType);
  }
};
