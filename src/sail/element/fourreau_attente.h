#pragma once
// Stand-in luff sleeve until the real sleeve lands: an empty sleeve that streams a
// one-byte record (its "in use" flag), so the sail can own, read and write one.

#include <memory>

#include "foundation/ke_decla.h"

class TStream;
class t_VoileSk;

class t_fourreau {
public:
  explicit t_fourreau(t_VoileSk* p_parent) : f_parent(p_parent) {}
  static std::unique_ptr<t_fourreau> LoadFromStream(t_VoileSk* p_parent, t_ReelTypeEnum p_reelType,
                                                    const t_chaine8& p_version, TStream& p_stream);
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  void invalider() {}
  void invaliderCarenage() {}

  t_VoileSk* f_parent = nullptr;
  bool f_utilise = false;
};
