/*
 * Stores spar cross-sections by height, reads and writes them, looks them up and interpolates
 * between two of them. The records are kept in no particular height order, so each look-up scans
 * the whole list. FindPropAvEtAp yields the base and head records that fit the inputs of
 * CalculerProprietesSectionPoutre, which also needs the section's two sizes at the three heights.
 * Reading and writing share one field walk, so both directions keep the same layout.
 */
#include "structural_model/section_properties.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/record_walk.h"
#include "foundation/stream_primitives.h"

namespace {

// Heights at or above this mean "not given".
constexpr float kHauteurNonDonnee = 1e10f;
// Two records closer than this in height are one section.
constexpr float kEcartHauteurMin = 1e-6f;
// Stiffnesses at or below this are not given: no compliance interpolation.
constexpr double kRaideurMin = 0.001;

// The factor is not clamped: 0 gives a, 1 gives b, and a value outside that range extrapolates.
float interpoler(float a, float b, float t) { return a + t * (b - a); }

// Rectangle inertias of a section with sizes (d1, d2).
float inertieY(const t_vect2& d) { return d[0] * d[1] * d[1] * d[1] / 12.0f; }
// The cube moves to the first size here: sizes (2, 1) give 8/12 = 0.667, against 2/12 = 0.167 from
// inertieY.
float inertieZ(const t_vect2& d) { return d[0] * d[0] * d[0] * d[1] / 12.0f; }

// The stiffness at the section C whose compliance I / EI runs linearly between B and A;
// the base stiffness when either is not given.
double raideurParSouplesse(double p_EIB, double p_EIA, float p_IB, float p_IA, float p_IC,
                           float p_t) {
  // Written as a negated "both above", so a NaN stiffness also falls back to the base value, and
  // neither division below can meet a zero stiffness.
  if (!(p_EIB > kRaideurMin && p_EIA > kRaideurMin)) return p_EIB;
  const float rB = p_IB / float(p_EIB);
  const float rA = p_IA / float(p_EIA);
  // Interpolating compliance favours the softer end: with all inertias 1, stiffnesses 100 and 300
  // and a factor of 0.5, the compliances 0.01 and 0.00333 average 0.00667, which gives 150 where a
  // plain mean would give 200.
  return double(p_IC / interpoler(rB, rA, p_t));
}

// The record's fields in stream order: the stiffnesses are 8-byte reals whatever the
// width; no field is gated by the stamp.
template <class Flux, class Section>
void parcourirSectionHauteur(Flux& f, Section& s) {
  // The order of these walks is the stream layout; a field added or moved here changes reading and
  // writing together, and makes streams already written unreadable.
  for (auto* v : {&s.Sec_Height, &s.Sec_Area, &s.Sec_I1, &s.Sec_I2, &s.Sec_I12, &s.Sec_J}) f.R(*v);
  for (auto* v : {&s.Sec_ES, &s.Sec_EIy, &s.Sec_EIz, &s.Sec_GJ}) f.D(*v);
  for (auto* v : {&s.Sec_ML, &s.Sec_kCisy, &s.Sec_kCisz}) f.R(*v);
  f.P(s.Sec_BarySection);
  f.R(s.Sec_Thickness);
}

}  // namespace

// ---- t_sectionProperties

void t_sectionProperties::ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                         const t_chaine8& p_version) {
  // Read whole before it replaces the record: a record cut short leaves it as it was.
  t_LectureEnregistrement f{p_stream, p_version, p_reelType};
  t_sectionProperties lu;
  parcourirSectionHauteur(f, lu);
  *this = lu;
}

void t_sectionProperties::WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                        const t_chaine8& p_version) const {
  // The same walk serves here with a const record, so the writer needs no field list of its own.
  t_EcritureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirSectionHauteur(f, *this);
}

// ---- t_listeSectionProperties

std::unique_ptr<t_listeSectionProperties> t_listeSectionProperties::copie(
    const t_listeSectionProperties& p_source) {
  return std::make_unique<t_listeSectionProperties>(p_source);
}

void t_listeSectionProperties::set_element(int32_t p_indice, const t_sectionProperties& p_record) {
  // The index is not kept when appending: on a list of three, index 7 stores the record at index
  // 3.
  if (p_indice >= Count()) {
    ajouter(p_record);
    return;
  }
  *get(p_indice) = p_record;
}

void t_listeSectionProperties::ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                              const t_chaine8& p_version) {
  // Emptied before the count is read, so a failed read leaves an empty list and not the former
  // records.
  vider();
  const int64_t n = ReadInt64FromStream(p_stream);
  // The smallest size of a record: 6 + 3 + 2 + 1 = 12 reals plus four 8-byte stiffnesses, so 80
  // bytes with 4-byte reals. It must follow any change to parcourirSectionHauteur.
  CheckStreamCount(p_stream, n, 12 * int64_t(ReelSize(p_reelType)) + 4 * 8);
  // Records wait here until the last one is read; an exception part way frees them and the list
  // stays empty.
  std::vector<std::unique_ptr<t_sectionProperties>> lus;
  lus.reserve(size_t(n));
  for (int64_t i = 0; i < n; ++i) {
    auto record = std::make_unique<t_sectionProperties>();
    record->ReadFromStream(p_stream, p_reelType, p_version);
    lus.push_back(std::move(record));
  }
  for (auto& record : lus) add(std::move(record));
}

void t_listeSectionProperties::WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                             const t_chaine8& p_version) const {
  WriteInt64ToStream(p_stream, Count());
  for (const auto& record : f_items) record->WriteToStream(p_stream, p_reelType, p_version);
}

bool t_listeSectionProperties::FindPropAvEtAp(float p_h, t_sectionProperties& pv_base,
                                              t_sectionProperties& pv_tete) const {
  if (f_items.empty()) return false;
  // One pass tracks four candidates by index, -1 meaning none yet. The strict comparisons between
  // candidates keep the first of equal heights.
  int32_t iDessous = -1, iDessus = -1, iMin = -1, iMax = -1;
  for (int32_t i = 0; i < Count(); ++i) {
    const float h = f_items[size_t(i)]->Sec_Height;
    auto hauteur = [this](int32_t j) { return f_items[size_t(j)]->Sec_Height; };
    if (h <= p_h && (iDessous < 0 || h > hauteur(iDessous))) iDessous = i;
    if (h > p_h && (iDessus < 0 || h < hauteur(iDessus))) iDessus = i;
    if (iMin < 0 || h < hauteur(iMin)) iMin = i;
    if (iMax < 0 || h > hauteur(iMax)) iMax = i;
  }
  int32_t iBase, iTete;
  // With heights 0, 10 and 20, h = 12 gives 10 and 20; h = 25 has nothing above and gives 20
  // twice; h = -5 has nothing below and gives 0 twice.
  if (iDessous >= 0 && iDessus >= 0) {
    iBase = iDessous;
    iTete = iDessus;
  } else if (iDessous >= 0) {
    iBase = iDessous;
    iTete = iMax;
  } else {
    iBase = iMin;
    iTete = iDessus;
  }
  pv_base = *f_items[size_t(iBase)];
  pv_tete = *f_items[size_t(iTete)];
  return true;
}

t_sectionProperties t_listeSectionProperties::FindPropHMin() const {
  const t_sectionProperties* trouve = nullptr;
  // Starting at the "not given" limit with a strict test leaves out records whose height was never
  // filled in.
  float hMin = kHauteurNonDonnee;
  for (const auto& record : f_items) {
    if (record->Sec_Height < hMin) {
      hMin = record->Sec_Height;
      trouve = record.get();
    }
  }
  return trouve ? *trouve : t_sectionProperties{};
}

float t_listeSectionProperties::GetESMax() const {
  double esMax = 0;
  for (const auto& record : f_items) esMax = std::max(esMax, std::fabs(record->Sec_ES));
  return float(esMax);
}

// ---- Interpolation

t_sectionProperties CalculerProprietesSectionPoutre(bool p_sansInterpolation,
                                                    const t_sectionProperties& p_base,
                                                    const t_sectionProperties& p_tete, float p_h,
                                                    float p_hB, float p_hH, const t_vect2& p_dimC,
                                                    const t_vect2& p_dimB, const t_vect2& p_dimA) {
  t_sectionProperties r;
  // The order of the tests matters: the head is checked first, so when both records share a height
  // and h equals it, the head's values are taken.
  if (p_sansInterpolation) {
    r = p_base;
  } else if (p_h >= p_tete.Sec_Height) {
    r = p_tete;
  } else if (p_h <= p_base.Sec_Height ||
             std::fabs(p_tete.Sec_Height - p_base.Sec_Height) < kEcartHauteurMin) {
    r = p_base;
  } else {
    // Each record's values are rescaled to the sizes at h, then the two results are averaged
    // without weighting by height. A 2 x 1 base of area 10 and a 4 x 2 head of area 40 both scale
    // to 22.5 for a 3 x 1.5 section.
    const float s1 = p_dimC[0] / p_dimB[0];
    const float s2 = p_dimC[1] / p_dimB[1];
    const float s3 = p_dimC[0] / p_dimA[0];
    const float s4 = p_dimC[1] / p_dimA[1];
    r.Sec_Area = (p_base.Sec_Area * s1 * s2 + p_tete.Sec_Area * s3 * s4) / 2;
    // Powers follow the rectangle formulas: Sec_I1 grows with the cube of the first size, Sec_I2
    // with the cube of the second.
    r.Sec_I1 = (p_base.Sec_I1 * s1 * s1 * s1 * s2 + p_tete.Sec_I1 * s3 * s3 * s3 * s4) / 2;
    r.Sec_I2 = (p_base.Sec_I2 * s1 * s2 * s2 * s2 + p_tete.Sec_I2 * s3 * s4 * s4 * s4) / 2;
    r.Sec_J = (p_base.Sec_J * s1 * s1 * s2 * s2 + p_tete.Sec_J * s3 * s3 * s4 * s4) / 2;
    r.Sec_I12 = 0;

    // The factor uses the heights passed in, while the tests above use the records' own, so p_hB
    // and p_hH must differ.
    const float t = (p_h - p_hB) / (p_hH - p_hB);
    r.Sec_ES = p_base.Sec_ES + double(t) * (p_tete.Sec_ES - p_base.Sec_ES);
    r.Sec_ML = interpoler(p_base.Sec_ML, p_tete.Sec_ML, t);
    r.Sec_kCisy = interpoler(p_base.Sec_kCisy, p_tete.Sec_kCisy, t);
    r.Sec_kCisz = interpoler(p_base.Sec_kCisz, p_tete.Sec_kCisz, t);
    r.Sec_BarySection = {interpoler(p_base.Sec_BarySection[0], p_tete.Sec_BarySection[0], t),
                         interpoler(p_base.Sec_BarySection[1], p_tete.Sec_BarySection[1], t)};
    // A negative thickness is a marker, not a size: blending -1 with 5 halfway would give a
    // plausible but meaningless 2.
    r.Sec_Thickness = (p_base.Sec_Thickness < 0 || p_tete.Sec_Thickness < 0)
                          ? -1.0f
                          : interpoler(p_base.Sec_Thickness, p_tete.Sec_Thickness, t);

    const float IyB = inertieY(p_dimB), IzB = inertieZ(p_dimB);
    const float IyA = inertieY(p_dimA), IzA = inertieZ(p_dimA);
    const float IyC = inertieY(p_dimC), IzC = inertieZ(p_dimC);
    r.Sec_EIy = raideurParSouplesse(p_base.Sec_EIy, p_tete.Sec_EIy, IyB, IyA, IyC, t);
    r.Sec_EIz = raideurParSouplesse(p_base.Sec_EIz, p_tete.Sec_EIz, IzB, IzA, IzC, t);
    // Torsion takes the sum of both inertias as its reference.
    r.Sec_GJ = raideurParSouplesse(p_base.Sec_GJ, p_tete.Sec_GJ, IyB + IzB, IyA + IzA,
                                   IyC + IzC, t);
  }
  // Set for the copied cases too, so the result carries the height asked for and not that of the
  // record it came from.
  r.Sec_Height = p_h;
  return r;
}
