#pragma once
// A parameter block described by two tables: its stream record (TSelf::ChampsFlux(), in
// record order) and its description line (TSelf::ChampsDES(), in line order). The
// writer, the description reader and writer come from the tables; the block's stream
// constructor calls LireChamps once its own members exist.

#include <span>
#include <string>

#include "sail_placement/champs_des.h"
#include "sail_placement/champs_flux.h"
#include "sail_placement/triangulation_de.h"

template <class TSelf>
class t_pEltChamps : public t_pEltDe<TSelf> {
public:
  using t_pEltDe<TSelf>::t_pEltDe;

  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override {
    t_pElt::WriteToStream(p_stream, p_version, p_reelType);
    champs_flux::Ecrire<TSelf>(TSelf::ChampsFlux(), p_stream, p_reelType, Soi());
  }

  void DES_InitFromLigneDescription(std::string& p_ligne) override {
    champs_des::LireLigne<TSelf>(TSelf::ChampsDES(), p_ligne, Soi());
  }

  std::string GetLigneDescription() const { return champs_des::Ligne<TSelf>(TSelf::ChampsDES(), Soi()); }

protected:
  // A stream cut short raises EReadError.
  void LireChamps(TStream& p_stream, t_ReelTypeEnum p_reelType) {
    champs_flux::Lire<TSelf>(TSelf::ChampsFlux(), p_stream, p_reelType, Soi());
  }

private:
  TSelf& Soi() { return static_cast<TSelf&>(*this); }
  const TSelf& Soi() const { return static_cast<const TSelf&>(*this); }
};
