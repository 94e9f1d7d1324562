#pragma once
// Ties of a control point of one curve or seam to a control point (or a batten end) of
// another, gathered from the seams when a zone adjusts its shape curves. A zone also
// keeps one such list that only design streams fill; nothing else uses it.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class TStream;
class t_couture;

class t_LienPointsCourbes {
public:
  // Two 256-byte short strings and two Int32: every link takes this much.
  static constexpr int64_t kTailleSurStream = 520;

  t_LienPointsCourbes() { RAZ(); }
  static std::unique_ptr<t_LienPointsCourbes> copie(const t_LienPointsCourbes& p_source);
  void RAZ();
  // All six fields; the curves as references.
  void CopierValeursFrom(const t_LienPointsCourbes& p_source);
  // The curve references are not stored: reading leaves them nil.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;

  // ---- Fields, in declaration order
  std::string f_CurveIdToMove_NOTUSEDANYMORE;
  std::string f_CurveIdRef_NOTUSEDANYMORE;
  int32_t f_PointIdToMove = -1;
  // On a batten reference 1 means its end, anything else its start.
  int32_t f_PointIdRef = -1;
  t_couture* f_CurveToMove = nullptr;  // not owned
  t_couture* f_CurveRef = nullptr;     // not owned
};

class t_ListeLienPointsCourbes : public t_ownedList<t_LienPointsCourbes> {
public:
  // Nil outside the list.
  const t_LienPointsCourbes* get_element(int32_t p_indice) const;
  t_LienPointsCourbes* get_element(int32_t p_indice);
  int32_t ajouter(std::unique_ptr<t_LienPointsCourbes> p_lien) { return add(std::move(p_lien)); }
  // An index outside the list does nothing.
  void supprimer(int32_t p_indice);
  void vider() { clear(); }
  // Int32 count, then the links. Reading empties the list first; a count of zero or
  // less leaves it empty.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};
