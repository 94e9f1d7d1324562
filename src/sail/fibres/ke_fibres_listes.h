#pragma once
// The fibre-layout scripts, the laid tapes and the thread-density tools a zone owns.
// Stand-in until the fibre, tape and density-tool layouts exist: owning lists of empty
// records whose streams hold only a count of 0.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class TStream;

// A fibre or tape script; only the switches the zone tree reads.
class t_ScriptStringSail {
public:
  virtual ~t_ScriptStringSail() = default;
  bool f_IsScriptSangles = false;
  bool f_SanglesSurCoutures = false;
  bool f_PlotOnPatches = false;
  // 0 or less: a fibre script; 2 parallel tapes, 3 rosette, other positive values density cuts.
  int32_t f_tapeScriptMode = -1;
  float f_tapeScarfOverlap = 0;

  bool IsTapeScript() const { return f_tapeScriptMode >= 1; }
};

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

// The owning list every shell shares: frees its records, or hands them back.
template <class T>
class t_listeCoquille : public t_ownedList<T> {
public:
  int32_t ajouter(std::unique_ptr<T> p_element) { return this->add(std::move(p_element)); }
  void vider() { this->clear(); }
  [[nodiscard]] std::vector<std::unique_ptr<T>> viderSansDetruire() {
    std::vector<std::unique_ptr<T>> elements = std::move(this->Items());
    this->Items().clear();
    return elements;
  }

protected:
  // The count only: a list holding records cannot be written yet.
  void ecrireCompte(TStream& p_stream) const;
  // A non-zero count cannot be read yet: the stream read error.
  static void lireCompte(TStream& p_stream);
};

class t_liste_ScriptStringSail : public t_listeCoquille<t_ScriptStringSail> {
public:
  t_ScriptStringSail* get_ScriptStringSail(int32_t p_indice) const { return get(p_indice); }
  // Scripts laid by hand keep their seams; nothing is laid by script yet.
  bool CustomMode() const { return false; }
  void Lire_Stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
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
