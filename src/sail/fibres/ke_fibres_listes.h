#pragma once
// The fibre-layout lists a zone owns: its fibre scripts, its laid tapes and its
// thread-density tools. Tapes and density tools are stand-ins until their layouts exist:
// owning lists of empty records whose streams hold only a count of 0.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"
#include "sail/fibres/liste_coquille.h"
#include "sail/fibres/rw_StringSail.h"

class TStream;

// A tape laid on a zone.
class t_tape {
public:
  virtual ~t_tape() = default;
};

// A thread-density tool.
class t_DPITool {
public:
  virtual ~t_DPITool() = default;
};

class t_liste_tape : public t_listeCoquille<t_tape> {
public:
  t_tape* get_tape(int32_t p_indice) const { return get(p_indice); }
};

class t_listeTools : public t_listeCoquille<t_DPITool> {
public:
  t_DPITool* get_Tool(int32_t p_indice) const { return get(p_indice); }
  static std::unique_ptr<t_listeTools> LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                      t_ReelTypeEnum p_reelType);
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};
