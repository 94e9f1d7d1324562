// The car: its parameter block (description line, element record), copies, references
// and DES text.

#include "rig/glissement.h"

#include <algorithm>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "platform/text_basics.h"
#include "scene/element_rig_outils.h"

namespace {

// Each call takes the next value off the front of p_texte, so the calls must follow the order of
// the values on the line. An empty value gives an empty name.
std::string lireReferenceGlissement(std::string& p_texte) {
  return Trim(UpperCase(LireJetonParentheses(p_texte)));
}

}  // namespace

// ---- Parameter block

t_pGlissement::t_pGlissement() {
  // One empty entry goes into each list, so both start at the same length: index i in one belongs
  // to index i in the other.
  f_listeRefPt.Add("");
  f_listeRefInternePt.Add("");
}

t_pGlissement::t_pGlissement(const t_pGlissement& p_source) = default;

// The base block is read by the base constructor, then the fields in exactly the order
// WriteToStream writes them. A change to one side needs the same change on the other, or every
// later value is misread.
t_pGlissement::t_pGlissement(TStream& p_stream, const t_chaine8& p_version,
                             t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  f_ExcludedFromTrimmingPreProcess = ReadBooleanFromStream(p_stream);
  f_LinkingCoeff = ReadReelFromStream(p_stream, p_reelType);
  f_RefTrack = ReadStringFromStream(p_stream);
  LireNomsDepuisStream(p_stream, f_listeRefPt);
  LireNomsDepuisStream(p_stream, f_listeRefInternePt);
}

void t_pGlissement::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                  t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  WriteBooleanToStream(p_stream, f_ExcludedFromTrimmingPreProcess);
  WriteReelToStream(p_stream, p_reelType, f_LinkingCoeff);
  WriteStringToStream(p_stream, f_RefTrack);
  EcrireNomsDansStream(p_stream, f_listeRefPt);
  EcrireNomsDansStream(p_stream, f_listeRefInternePt);
}

void t_pGlissement::DES_InitFromLigneDescription(std::string& p_ligne) {
  // Removes the empty pair set by the default constructor, or the points of an earlier reading;
  // otherwise the new points would be added after them.
  f_listeRefPt.Clear();
  f_listeRefInternePt.Clear();
  CouperAvantParenthese(p_ligne);
  f_RefTrack = lireReferenceGlissement(p_ligne);
  const int32_t nLu = LireEntierApresEgalOption(p_ligne, false, 0, false);
  // A point takes two values: the count cannot exceed the pairs left on the line.
  const int32_t valeursRestantes = int32_t(std::count(p_ligne.begin(), p_ligne.end(), ','));
  // If "A, P, B, Q, 0,1000" is left after the count, it holds 5 commas, so at most 5 / 2 = 2
  // points are read even when the count says 50. A negative count becomes 0.
  const int32_t n = std::clamp(nLu, 0, valeursRestantes / 2);
  for (int32_t i = 0; i < n; ++i) {
    f_listeRefPt.Add(lireReferenceGlissement(p_ligne));
    f_listeRefInternePt.Add(lireReferenceGlissement(p_ligne));
  }
  // Only the value 1 excludes the car; a missing value reads 0 and leaves it included.
  f_ExcludedFromTrimmingPreProcess = LireEntierApresEgalOption(p_ligne, false, 0, false) == 1;
  f_LinkingCoeff = LireReelApresEgalPoint(p_ligne, false, true, 1000000.0f);
}

std::string t_pGlissement::GetLigneDescription() const {
  std::string ligne = "description=(" + f_RefTrack + ", " + std::to_string(f_listeRefPt.Count());
  for (int32_t i = 0; i < f_listeRefPt.Count(); ++i) {
    // A point without an anchorage entry still writes an empty name, because the reader takes two
    // values per point.
    const std::string interne = i < f_listeRefInternePt.Count() ? f_listeRefInternePt[i] : std::string();
    ligne += ", " + f_listeRefPt[i] + ", " + interne;
  }
  return ligne + ", " + BoolToStr01(f_ExcludedFromTrimmingPreProcess) + "," +
         ReelToStrPoint(f_LinkingCoeff) + ")";
}

// ---- Element: construction and copy

t_Glissement::t_Glissement() : t_Glissement(std::make_unique<t_pGlissement>()) {}

// A null block is replaced by a default one, so the methods below can dereference f_pGlissement
// without a test.
t_Glissement::t_Glissement(std::unique_ptr<t_pGlissement> p_pGlissement)
    : f_pGlissement(p_pGlissement ? std::move(p_pGlissement) : std::make_unique<t_pGlissement>()) {
  InitialiserGlissement();
}

t_Glissement::~t_Glissement() = default;

void t_Glissement::InitialiserGlissement() {
  DemarrerElementRig(*this, GLISSEMENT, "GLISSEMENT", /*p_global=*/true);
}

void t_Glissement::copie(const t_element3D& p_elt) {
  t_elementABloc::copie(p_elt);
  f_positionnementGlobal = true;
}

// ---- Element record and DES text

void t_Glissement::LignesDES(TStringList& p_liste) const {
  EcrireLignesDESBloc(*f_pGlissement, [&](const std::string& l) { p_liste.Add(l); });
  p_liste.Add(f_pGlissement->GetLigneDescription());
}

// ---- References

t_referencesRig t_Glissement::ReferencesRig() {
  // The table points into the block's own strings: adding or clearing points afterwards leaves its
  // pointers stale. Point i sits at position i + 1, after the track.
  t_pGlissement& b = *f_pGlissement;
  t_referencesRig table{{{&b.f_RefTrack}}, {{}}, b.nom};
  for (std::string& ref : b.f_listeRefPt.Lines()) table.refs.push_back({&ref});
  for (std::string& ref : b.f_listeRefInternePt.Lines()) table.internes.push_back({&ref});
  return table;
}

void t_Glissement::ConstruireMaillage() {
  // The base invalidation runs first, so the flag set after it is what remains.
  t_ElementRig::invalider3D();
  f_maillage_Ok = true;
}
