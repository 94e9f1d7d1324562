// The spreader's parameter block: defaults, the element record, the description line
// and the mean linear mass.

#include "rig/bdf_params.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "foundation/record_walk.h"
#include "foundation/stream_primitives.h"
#include "platform/text_basics.h"
#include "rig/champs_params.h"
#include "scene/des_valeurs.h"

namespace {

// Section areas and inertias are written in the text scaled to mm²-like magnitudes.
constexpr double kEchelleProprietesBdf = 1000000.0;
// Values read when the description line stops early.
constexpr float kMasseLineaireLueBdf = 0.1f;
constexpr double kESLuBdf = 5e9;
constexpr double kEILuBdf = 1e9;
constexpr float kBarycentreLuBdf = 1e10f;
// A mean over records whose heights span less than this is 0.
constexpr float kEtendueHauteursMinBdf = 1e-6f;
// Trimming values and axis stiffnesses are in streams from these stamps on.
constexpr const char* kVersionReglageAxesBdf = "19082025";
constexpr const char* kVersionEAAxesBdf = "26082025";

double versDegresBdf(float p_radians) { return double(p_radians) * 180.0 / std::numbers::pi; }
// Computed in double and narrowed once at the end, to limit the drift of angles that are written
// in degrees and read back.
float versRadiansBdf(float p_degres) { return float(double(p_degres) * std::numbers::pi / 180.0); }

// The values of the description line, taken off its front one after the other.
class LecteurDescriptionBdf {
public:
  // Works on a copy, so the caller's line is left intact. Whatever precedes the first equals sign
  // is dropped; a line without one is read from its start.
  explicit LecteurDescriptionBdf(const std::string& p_ligne) : f_reste(p_ligne) {
    const size_t egal = f_reste.find('=');
    if (egal != std::string::npos) f_reste.erase(0, egal + 1);
  }
  // Each of these readers takes its value off the front of f_reste, so the order of the calls is
  // the format itself: one call added, dropped or moved shifts the values after it.
  float reel(float p_defaut) { return PrendreReelDES(f_reste, p_defaut); }
  double reel8(double p_defaut) { return LireDoubleApresEgal(f_reste, false, true, p_defaut); }
  int32_t entier(int32_t p_defaut) { return PrendreEntierDES(f_reste, p_defaut); }
  bool booleen(bool p_defaut) { return LireBoolApresEgal(f_reste, p_defaut, false); }
  std::string texte() { return LireJetonParentheses(f_reste); }
  // Degrees in the text; a missing value takes the default as it is (radians).
  float angle(float p_defautRadians) {
    // NaN marks a missing value, because any ordinary number could be a real angle. Returning the
    // default unconverted matters for kBdfNonDonne, which the degree conversion would turn into
    // another number that no longer reads as not given.
    const float lu = reel(std::numeric_limits<float>::quiet_NaN());
    return std::isnan(lu) ? p_defautRadians : versRadiansBdf(lu);
  }
  // A record count cannot exceed the values left on the line, so that a corrupted
  // count cannot make up records without end.
  int32_t nombreRecords() {
    // The remaining commas bound the count: with three left, a count of 5000 is cut to 3. A
    // negative count becomes 0.
    const int32_t n = entier(0);
    const auto valeursRestantes = int32_t(std::count(f_reste.begin(), f_reste.end(), ','));
    return std::clamp(n, 0, valeursRestantes);
  }

private:
  std::string f_reste;
};

// Makes the single record of a block that has no section list. Height, areas and inertias keep the
// values of a fresh t_sectionProperties, and a thickness of -1 is also what the line reader uses
// when none is given.
t_sectionProperties recordParDefautBdf(double p_ES, double p_EIy, double p_EIz, double p_GJ,
                                       float p_ML, float p_kCisy, float p_kCisz) {
  t_sectionProperties r;
  r.Sec_ES = p_ES;
  r.Sec_EIy = p_EIy;
  r.Sec_EIz = p_EIz;
  r.Sec_GJ = p_GJ;
  r.Sec_ML = p_ML;
  r.Sec_kCisy = p_kCisy;
  r.Sec_kCisz = p_kCisz;
  r.Sec_BarySection = {0, 0};
  r.Sec_Thickness = -1.0f;
  return r;
}

// One axis of the spreader: its trimming values and stiffness only in streams stamped
// after their dates (absent: no trimming mode, zero).
template <class Flux, class Reel, class Entier>
void parcourirAxeBdf(Flux& f, Reel& p_pos, Reel& p_angle, Reel& p_longueurInt, Reel& p_longueurExt,
                     Entier& p_modeReglage, Reel& p_valeurReglage, Reel& p_EA) {
  // Called once for the front axis and once for the aft one, so both share one layout. The last
  // three fields carry a version stamp and a fallback; the first four are in every stream.
  f.R(p_pos);
  f.R(p_angle);
  f.R(p_longueurInt);
  f.R(p_longueurExt);
  f.I(kVersionReglageAxesBdf, p_modeReglage, -1);
  f.R(kVersionReglageAxesBdf, p_valeurReglage, 0);
  f.R(kVersionEAAxesBdf, p_EA, 0.0f);
}

// The spreader's fields after the base block, in stream order.
template <class Flux, class Bdf>
void parcourirBdf(Flux& f, Bdf& m) {
  // The reading constructor and WriteToStream both run this one walk, which keeps the two orders
  // identical. A field inserted here without a version stamp would shift everything after it in
  // streams already written.
  f.R(m.CoeffDilaHoriz);
  f.R(m.CoeffDilaVerti);
  f.R(m.Longueur);
  f.P(m.SectionBase);
  f.P(m.SectionSommet);
  // The point count is handled with the same upper limit that DES_InitFromLigneDescription applies
  // to the text.
  f.IMax(m.Npoints, kNpointsMaxBdf);
  f.R(m.Ecartement);
  f.V3(m.DecalageAngulaire);
  f.I(m.ModeCalculDecalageAngulaire);
  f.I(m.f_BDFStructureRotationMode);
  f.R(m.f_BDFStructureAttachmentRotationStiffnessCoeff);
  f.I(m.f_BDFStructureDeformationMode);
  f.I(m.f_BDFStructureSubElemNumber);
  f.B(m.f_ExcludedFromTrimmingPreProcess);
  parcourirAxeBdf(f, m.f_FrontAxisPos, m.f_FrontAxisAngle, m.f_FrontAxisIntLength,
                  m.f_FrontAxisExtLength, m.f_FrontAxisTrimmingDT_mode,
                  m.f_FrontAxisTrimmingDT_value, m.f_FrontAxisEA);
  parcourirAxeBdf(f, m.f_AftAxisPos, m.f_AftAxisAngle, m.f_AftAxisIntLength,
                  m.f_AftAxisExtLength, m.f_AftAxisTrimmingDT_mode, m.f_AftAxisTrimmingDT_value,
                  m.f_AftAxisEA);
  f.B(m.f_UseCompressionCablesForConAxis);
  f.I(m.f_ReleaseDOFOnAxis);
  f.I(m.f_AxisCalculationMode);
  f.D(m.f_ES);
  f.D(m.f_EIy);
  f.D(m.f_EIz);
  f.D(m.f_GJ);
  f.R(m.f_kCisy);
  f.R(m.f_kCisz);
  f.liste(m.f_sectionsProperties);
  f.R(m.f_StructureCalculateDragCd0);
  f.I(m.f_StructureCalculateDragNGauss);
  ParcourirPointReference(f, m);
  f.B(m.f_UseRefOrientation);
  f.R(m.f_cintreMax);
  f.R(m.f_posCintreMax);
  // The cached unit circle travels with its validity flag; PointSectionBdf trusts the pair as long
  // as the point count fits, and rebuilds the circle otherwise.
  f.etendu(m.f_polySection2D);
  f.B(m.f_polySection2D_ok);
  f.L(m.f_Qel_System);
}

}  // namespace

// ---- Construction

t_pBdf::t_pBdf() {
  teinte = {50, 50, 50};
  // A new block starts with one record copied from its own stiffnesses, so the list is not empty
  // and the mean linear mass is 0.1 from the start.
  f_sectionsProperties.ajouter(
      recordParDefautBdf(f_ES, f_EIy, f_EIz, f_GJ, kMasseLineaireLueBdf, f_kCisy, f_kCisz));
}

t_pBdf::t_pBdf(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  t_LectureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirBdf(f, *this);
}

void t_pBdf::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                           t_ReelTypeEnum p_reelType) const {
  // The base part goes first because the reading constructor lets its base class take its share
  // before the walk begins.
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  t_EcritureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirBdf(f, *this);
}

// ---- Mean linear mass

float t_pBdf::get_MasseLineaireMoyenne() const {
  // Works on copies: sorting must not disturb the stored order, which GetLigneDescription writes
  // out and which decides the record that supplies the block's stiffnesses on reading. Empty
  // entries are skipped.
  std::vector<t_sectionProperties> records;
  for (const auto& r : f_sectionsProperties.Items())
    if (r) records.push_back(*r);
  if (records.empty()) return 0;
  // A lone record has no height span to average over, so its own mass is the answer.
  if (records.size() == 1) return records[0].Sec_ML;
  // Records may be stored in any order, but the sum below needs rising heights. Those at equal
  // heights keep their relative order.
  std::stable_sort(records.begin(), records.end(),
                   [](const t_sectionProperties& a, const t_sectionProperties& b) {
                     return a.Sec_Height < b.Sec_Height;
                   });
  // Area under the mass curve by trapezoids, divided by the total height. Heights 0, 1 and 3 with
  // masses 2, 4 and 4 give 1 * 3 + 2 * 4 = 11, hence a mean of 11 / 3 = 3.67. Two records at the
  // same height add nothing for that step.
  double somme = 0;
  for (size_t i = 1; i < records.size(); ++i)
    somme += (double(records[i].Sec_Height) - records[i - 1].Sec_Height) *
             (double(records[i - 1].Sec_ML) + records[i].Sec_ML) / 2;
  const float etendue = records.back().Sec_Height - records.front().Sec_Height;
  return etendue > kEtendueHauteursMinBdf ? float(somme / etendue) : 0.0f;
}

// ---- Description line

std::string t_pBdf::GetLigneDescription() const {
  // Values carry no label, so this sequence must match DES_InitFromLigneDescription call for call.
  // New values belong at the end, where a shorter line simply falls back on the reader's defaults.
  t_ecrivainDescriptionDES e;
  e.reel(Longueur);
  e.reel(SectionBase[0]);
  e.reel(SectionBase[1]);
  e.reel(SectionSommet[0]);
  e.reel(SectionSommet[1]);
  e.entier(Npoints);
  e.reel(Ecartement);
  // The block holds radians and the line degrees; the reader's angle() converts back.
  for (float a : DecalageAngulaire) e.reel8(versDegresBdf(a));
  e.ajouter(f_RefPt1);
  e.ajouter(f_RefInternePt1);
  e.entier(f_BDFStructureRotationMode);
  e.entier(f_BDFStructureDeformationMode);
  e.booleen(f_ExcludedFromTrimmingPreProcess);
  e.booleen(f_UseRefOrientation);
  e.reel(f_cintreMax);
  e.reel(f_posCintreMax);
  e.reel(get_MasseLineaireMoyenne());
  e.entier(ModeCalculDecalageAngulaire);
  e.reel8(f_ES);
  e.reel8(f_EIy);
  e.reel8(f_EIz);
  e.reel8(f_GJ);
  e.reel(f_kCisy);
  e.reel(f_kCisz);
  e.reel(f_BDFStructureAttachmentRotationStiffnessCoeff);
  e.ajouter(f_Qel_System);
  e.reel(f_StructureCalculateDragCd0);
  e.reel(f_FrontAxisPos);
  e.reel(f_AftAxisPos);
  e.reel8(versDegresBdf(f_FrontAxisAngle));
  e.reel(f_FrontAxisIntLength);
  e.reel(f_FrontAxisExtLength);
  const auto& records = f_sectionsProperties.Items();
  // The count precedes the records because the reader needs it to know where they stop and the
  // following fields begin.
  e.entier(int32_t(records.size()));
  for (const auto& r : records) {
    e.reel(r->Sec_Height);
    for (float v : {r->Sec_Area, r->Sec_I1, r->Sec_I2, r->Sec_I12, r->Sec_J})
      e.reel8(double(v) * kEchelleProprietesBdf);
    for (double v : {r->Sec_ES, r->Sec_EIy, r->Sec_EIz, r->Sec_GJ}) e.reel8(v);
    e.reel(r->Sec_ML);
    e.reel(r->Sec_kCisy);
    e.reel(r->Sec_kCisz);
    e.reel(r->Sec_BarySection[0]);
    e.reel(r->Sec_BarySection[1]);
  }
  e.booleen(f_UseCompressionCablesForConAxis);
  // The aft angle and lengths sit after the records, apart from the front ones, and the reader
  // takes them at this same place.
  e.reel8(versDegresBdf(f_AftAxisAngle));
  e.reel(f_AftAxisIntLength);
  e.reel(f_AftAxisExtLength);
  e.entier(f_ReleaseDOFOnAxis);
  // Thicknesses form a separate run after the axis fields, not part of each record. They follow
  // the record order, which is how the reader matches them up again.
  for (const auto& r : records) e.reel(r->Sec_Thickness);
  e.entier(f_StructureCalculateDragNGauss);
  e.entier(f_BDFStructureSubElemNumber);
  e.entier(f_AxisCalculationMode);
  e.entier(f_FrontAxisTrimmingDT_mode);
  e.reel(f_FrontAxisTrimmingDT_value);
  e.entier(f_AftAxisTrimmingDT_mode);
  e.reel(f_AftAxisTrimmingDT_value);
  e.reel(f_FrontAxisEA);
  e.reel(f_AftAxisEA);
  return e.ligne();
}

void t_pBdf::DES_InitFromLigneDescription(std::string& p_ligne) {
  LecteurDescriptionBdf l(p_ligne);
  // Reference names are trimmed and put in upper case, so that case and stray blanks in the line
  // make no difference. f_Qel_System below is kept as written.
  auto reference = [&l] { return UpperCase(Trim(l.texte())); };
  Longueur = l.reel(0);
  // Braces evaluate their elements from left to right, so the two values are taken in line order.
  // Passing the same calls as ordinary function arguments would not guarantee that.
  SectionBase = {l.reel(0), l.reel(0)};
  SectionSommet = {l.reel(0), l.reel(0)};
  Npoints = l.entier(0);
  // Too large a count reads as an unreadable one: a spreader drawn as its axis.
  if (Npoints > kNpointsMaxBdf) Npoints = 0;
  Ecartement = l.reel(0);
  for (float& a : DecalageAngulaire) a = l.angle(0);
  f_RefPt1 = reference();
  f_RefInternePt1 = reference();
  f_BDFStructureRotationMode = l.entier(0);
  f_BDFStructureDeformationMode = l.entier(0);
  f_ExcludedFromTrimmingPreProcess = l.entier(0) == 1;
  f_UseRefOrientation = l.booleen(false);
  f_cintreMax = l.reel(0);
  f_posCintreMax = l.reel(0.5f);
  // Always taken off the line, even when records follow and it goes unused, because skipping it
  // would shift the fields after it.
  const float masseLineaire = l.reel(kMasseLineaireLueBdf);
  // Older lines stop before the method: they read 0, not the 1 of a new block.
  ModeCalculDecalageAngulaire = l.entier(0);
  f_ES = l.reel8(kESLuBdf);
  f_EIy = l.reel8(kEILuBdf);
  f_EIz = l.reel8(kEILuBdf);
  f_GJ = l.reel8(kEILuBdf);
  f_kCisy = l.reel(0.5f);
  f_kCisz = l.reel(0.5f);
  f_BDFStructureAttachmentRotationStiffnessCoeff = l.reel(0);
  f_Qel_System = l.texte();
  f_StructureCalculateDragCd0 = l.reel(0);
  // A missing position or length stays marked as not given, which lets CalculerPointsAxesConnexion
  // derive it from the root section when the axes are built.
  f_FrontAxisPos = l.reel(kBdfNonDonne);
  f_AftAxisPos = l.reel(kBdfNonDonne);
  f_FrontAxisAngle = l.angle(kBdfNonDonne);
  f_FrontAxisIntLength = l.reel(kBdfNonDonne);
  f_FrontAxisExtLength = l.reel(kBdfNonDonne);

  // Removes the record made by the constructor or left by an earlier read, so that only this
  // line's records remain.
  f_sectionsProperties.vider();
  const int32_t n = l.nombreRecords();
  for (int32_t i = 0; i < n; ++i) {
    t_sectionProperties r;
    r.Sec_Height = l.reel(0);
    // Undoes the scaling applied on writing: an area of 0.0001 is written as 100 and divided back
    // here.
    for (float* v : {&r.Sec_Area, &r.Sec_I1, &r.Sec_I2, &r.Sec_I12, &r.Sec_J})
      *v = float(l.reel8(0) / kEchelleProprietesBdf);
    for (double* v : {&r.Sec_ES, &r.Sec_EIy, &r.Sec_EIz, &r.Sec_GJ}) *v = l.reel8(0);
    r.Sec_ML = l.reel(0);
    r.Sec_kCisy = l.reel(0.5f);
    r.Sec_kCisz = l.reel(0.5f);
    r.Sec_BarySection = {l.reel(kBarycentreLuBdf), l.reel(kBarycentreLuBdf)};
    // A placeholder until the later loop, since the thicknesses come further along the line.
    r.Sec_Thickness = -1.0f;
    f_sectionsProperties.ajouter(r);
  }
  if (n > 0) {
    // The first record, in line order and not by height, overrides the block stiffnesses read just
    // above. The two sets therefore agree after reading.
    const t_sectionProperties premier = f_sectionsProperties.get_element(0);
    f_ES = premier.Sec_ES;
    f_EIy = premier.Sec_EIy;
    f_EIz = premier.Sec_EIz;
    f_GJ = premier.Sec_GJ;
    f_kCisy = premier.Sec_kCisy;
    f_kCisz = premier.Sec_kCisz;
  } else {
    // The mean linear mass of the line serves only here.
    f_sectionsProperties.ajouter(
        recordParDefautBdf(f_ES, f_EIy, f_EIz, f_GJ, masseLineaire, f_kCisy, f_kCisz));
  }

  f_UseCompressionCablesForConAxis = l.booleen(true);
  // The aft axis defaults to the front one just read.
  f_AftAxisAngle = l.angle(f_FrontAxisAngle);
  // These defaults rely on the front values being read first. If the front length is itself not
  // given, the aft one inherits that mark and is derived from the section in turn.
  f_AftAxisIntLength = l.reel(f_FrontAxisIntLength);
  f_AftAxisExtLength = l.reel(f_FrontAxisExtLength);
  f_ReleaseDOFOnAxis = l.entier(2);
  // One thickness per record read from the line (none for the made-up record).
  for (int32_t i = 0; i < n; ++i) {
    // The record is edited as a local copy, so it has to be put back for the thickness to be kept.
    // The bound n, not the list size, leaves out the record made up for a line without any.
    t_sectionProperties r = f_sectionsProperties.get_element(i);
    r.Sec_Thickness = l.reel(-1.0f);
    f_sectionsProperties.set_element(i, r);
  }
  f_StructureCalculateDragNGauss = l.entier(5);
  f_BDFStructureSubElemNumber = l.entier(-1);
  // Older lines read 0, not the 1 of a new block.
  f_AxisCalculationMode = l.entier(0);
  f_FrontAxisTrimmingDT_mode = l.entier(-1);
  f_FrontAxisTrimmingDT_value = l.reel(0);
  f_AftAxisTrimmingDT_mode = l.entier(-1);
  f_AftAxisTrimmingDT_value = l.reel(0);
  f_FrontAxisEA = l.reel(0);
  f_AftAxisEA = l.reel(0);
  // Npoints may have changed, so the cached circle is declared stale and PointSectionBdf resamples
  // it at its next call.
  f_polySection2D_ok = false;
}
