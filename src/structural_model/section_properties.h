#pragma once
// Cross-section properties of a spar by height: one record per section height, the list
// a mast or spreader keeps, the look-ups that find the records around a height and the
// interpolation of a beam section between two records.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class TStream;

// The default values (every other field 0) are those of a record not yet filled in:
// a centroid at 1e10 and a negative thickness mean "not given".
struct t_sectionProperties {
  float Sec_Height = 0;
  float Sec_Area = 0;
  float Sec_I1 = 0;
  float Sec_I2 = 0;
  float Sec_I12 = 0;
  float Sec_J = 0;
  double Sec_ES = 0;
  double Sec_EIy = 0;
  double Sec_EIz = 0;
  double Sec_GJ = 0;
  float Sec_ML = 0;
  float Sec_kCisy = 0.5f;
  float Sec_kCisz = 0.5f;
  t_vect2 Sec_BarySection{1e10f, 1e10f};
  float Sec_Thickness = -1.0f;

  bool operator==(const t_sectionProperties&) const = default;

  // Six reals, the four stiffnesses as 8-byte reals whatever the width, three reals,
  // the centroid and the thickness. No field is gated by the stamp.
  void ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                     const t_chaine8& p_version) const;
};

class t_listeSectionProperties : public t_ownedList<t_sectionProperties> {
public:
  static std::unique_ptr<t_listeSectionProperties> copie(const t_listeSectionProperties& p_source);

  int32_t ajouter(const t_sectionProperties& p_record) {
    return add(std::make_unique<t_sectionProperties>(p_record));
  }
  t_sectionProperties get_element(int32_t p_indice) const { return *get(p_indice); }
  // An index at or past the end appends a copy.
  void set_element(int32_t p_indice, const t_sectionProperties& p_record);
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }

  // Int64 count, then the records. The reader empties the list and appends nothing
  // unless the whole list was read; a count the stream cannot hold raises EReadError
  // before anything is allocated.
  void ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                     const t_chaine8& p_version) const;

  // The records around height h: base the highest at or below h, head the lowest above
  // (the same record past either end; the first of equal heights). False for an empty
  // list, which leaves both records as they were.
  bool FindPropAvEtAp(float p_h, t_sectionProperties& pv_base, t_sectionProperties& pv_tete) const;
  // The record of the lowest height below 1e10 (the first of equal ones); the default
  // record when there is none.
  t_sectionProperties FindPropHMin() const;
  // The largest |Sec_ES|; 0 for an empty list.
  float GetESMax() const;
};

// The section at height h between a base and a head record, the dimension pairs being
// the two sizes of the spar's section at h, at the base and at the head. Single
// precision, except Sec_ES.
t_sectionProperties CalculerProprietesSectionPoutre(bool p_sansInterpolation,
                                                    const t_sectionProperties& p_base,
                                                    const t_sectionProperties& p_tete, float p_h,
                                                    float p_hB, float p_hH, const t_vect2& p_dimC,
                                                    const t_vect2& p_dimB, const t_vect2& p_dimA);
