#pragma once
// The plumbing every walked parameter block shares: a block whose record, after the base
// block, is one walk over its fields. The kind states the walk once, as
//   template <class Visiteur, class... Bloc>
//   static void Parcourir(Visiteur&& v, const t_chaine8& p_version, Bloc&... b);
// (defined in its source file, which alone builds the kind); this base runs it through the
// writer (WriteToStream, after the base record), the reader (LireChamps, which the kind's
// stream constructor calls once its own members exist) and the copier (CopierChamps, over
// a source). It also hands out the copy (get_copy). A kind derives from
// t_blocParcouru<Kind>, or t_blocParcouru<Kind, Base> over a block base of its family.

#include <memory>

#include "scene/param_block.h"
#include "structure/champs_resultats.h"

template <class Kind, class Base = t_pElt>
class t_blocParcouru : public Base {
public:
  using Base::Base;
  t_blocParcouru() = default;
  // The base block's fields from p_base (a copy constructor is not inherited).
  explicit t_blocParcouru(const t_pElt& p_base) : Base(p_base) {}

  std::unique_ptr<t_pElt> get_copy() const override { return std::make_unique<Kind>(Soi()); }

  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const override {
    Base::WriteToStream(p_stream, p_version, p_reelType);
    Kind::Parcourir(t_EcrivainChampsResultat{p_stream, p_version, p_reelType}, p_version, Soi());
  }

protected:
  void LireChamps(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
    Kind::Parcourir(t_LecteurChampsResultat{p_stream, p_version, p_reelType}, p_version, Soi());
  }
  // Every field of the source, whatever the date that gates it in the stream.
  void CopierChamps(const Kind& p_source) {
    static const t_chaine8 kVersionCopie("31129999");
    Kind::Parcourir(t_CopieurChampsResultat{}, kVersionCopie, Soi(), p_source);
  }

private:
  Kind& Soi() { return static_cast<Kind&>(*this); }
  const Kind& Soi() const { return static_cast<const Kind&>(*this); }
};
