// The fibre-script, fibre-mix and script-list stream records: round trips at each real
// width, the exact bytes of a small script, the values of fields older streams lack,
// long and short texts, and damaged streams.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/fibre_mix.h"
#include "sail/zones/rw_StringSail.h"

namespace script_flux_test {

// The stamp of the newest layout, under which the full record is written. The older stamps in the
// tests are eight digits read as day, month and year, so 17052004 is the day after 16052004, and
// comparing them as plain text would not put them in date order.
const t_chaine8 kProgramme = kVersionFichierVoile;
// One full turn in radians, kept as a float on purpose: r8 widens it to a double, and a
// double-precision constant here would give different bytes from a float field holding the same
// angle.
constexpr float kTour = 6.2831855f;

// ---- Expected bytes, laid out by hand ----

struct Octets {
  // The bytes laid down so far. Tests read this vector directly and also append whole scripts to
  // it, so it must stay a plain concatenation with no header of its own.
  std::vector<uint8_t> b;
  size_t taille() const { return b.size(); }
  // Copies the value's memory as it is, so integers and reals come out in the byte order of the
  // machine running the test.
  void brut(const void* p, size_t n) {
    const auto* o = static_cast<const uint8_t*>(p);
    b.insert(b.end(), o, o + n);
  }
  void i32(int32_t v) { brut(&v, 4); }
  void i64(int64_t v) { brut(&v, 8); }
  // A boolean weighs one byte, 1 or 0, unlike the small modes and types, which take a four-byte
  // integer.
  void booleen(bool v) { b.push_back(v ? 1 : 0); }
  // Width 8.
  void r8(float v) {
    // The float is widened before it is copied, so 0.1f gives the double equal to that float and
    // not the double nearest to 0.1. Expected values must therefore be written with the f suffix
    // when they are not exact in binary.
    const double d = v;
    brut(&d, 8);
  }
  // ASCII only.
  void court(const std::string& t) {
    // A short text is a fixed block of 256 bytes: one length byte, the characters, then zeros.
    // "Fi" gives 2, 'F', 'i' and 253 zeros. The text may have at most 255 bytes, since one more
    // would run past the block and wrap the length byte.
    std::vector<uint8_t> bloc(256, 0);
    bloc[0] = uint8_t(t.size());
    std::memcpy(bloc.data() + 1, t.data(), t.size());
    b.insert(b.end(), bloc.begin(), bloc.end());
  }
  // A long text is its length in eight bytes followed by the characters, with no padding or
  // terminator, so "P" takes 9 bytes where a short text takes 256.
  void texteLong(const std::string& t) {
    i64(int64_t(t.size()));
    brut(t.data(), t.size());
  }
};

// Gives a stream positioned at its first byte, so the readers can start without a Seek. The
// caller's bytes are copied first, because SetBytes is handed a vector to take over and several
// tests use the same bytes again.
TMemoryStream fluxDe(const std::vector<uint8_t>& p_octets) {
  TMemoryStream s;
  std::vector<uint8_t> copie = p_octets;
  s.SetBytes(std::move(copie));
  return s;
}

// Writes into a fresh stream, so the size of the result is the length of the record alone. The
// length and stamp comparisons depend on that.
std::vector<uint8_t> ecrireScript(const t_ScriptStringSail& p_script, const t_chaine8& p_version,
                                  t_ReelTypeEnum p_reel) {
  TMemoryStream s;
  p_script.ecrire_sur_stream(s, p_version, p_reel);
  return s.Bytes();
}

// Reads a whole stream into a new script; every byte must be consumed.
std::unique_ptr<t_ScriptStringSail> lireScript(const std::vector<uint8_t>& p_octets, const t_chaine8& p_version,
                                               t_ReelTypeEnum p_reel) {
  TMemoryStream s = fluxDe(p_octets);
  auto script = std::make_unique<t_ScriptStringSail>();
  script->Lire_Stream(s, p_version, p_reel);
  // Catches a reader that skips a field at the end or takes a real too narrowly, even when the
  // values it did read look right. It is an EXPECT because gtest's ASSERT macros need a function
  // returning void, and the caller still wants the script for its own comparisons.
  EXPECT_EQ(s.Position(), s.Size()) << "bytes left at " << p_version.Text();
  return script;
}

// ---- Fixtures ----

void remplirMelange(t_FibreList& m, const std::vector<std::string>& p_noms, const std::vector<float>& p_deniers,
                    const std::vector<float>& p_espaces) {
  // All three lists are emptied so that the mix holds exactly what is passed. The normal shape is
  // one denier per name and one spacing fewer, as with three names and two spacings; nothing here
  // checks it, and one test passes a surplus spacing deliberately.
  m.listeFibreName().Clear();
  m.listeFibreDenier().vider();
  m.listeSpaceBetweenFibre().vider();
  for (const std::string& nom : p_noms) m.listeFibreName().Add(nom);
  for (float d : p_deniers) m.listeFibreDenier().Ajouter(d);
  for (float e : p_espaces) m.listeSpaceBetweenFibre().Ajouter(e);
}

// Returns a separately owned polygon because the density-curve list takes over each one it is
// given.
std::unique_ptr<t_polygone_2d> courbe(const std::vector<t_vect2>& p_points) {
  auto c = std::make_unique<t_polygone_2d>();
  for (const t_vect2& p : p_points) c->Ajouter(p);
  return c;
}

void remplirDensites(t_ScriptStringSail& s, const std::vector<std::vector<t_vect2>>& p_courbes,
                     const std::vector<float>& p_positions) {
  s.densityCurves().vider();
  s.densityCurvesPos().vider();
  for (const auto& points : p_courbes) s.densityCurves().Ajouter(courbe(points));
  for (float p : p_positions) s.densityCurvesPos().Ajouter(p);
}

// A station is spread over three parallel lists, so position, mode and values must be added
// together to keep the same index. Nothing is emptied here: calls add up, starting from the empty
// lists of a new script.
void ajouterStation(t_ScriptStringSail& s, float p_position, int32_t p_mode, const std::vector<float>& p_valeurs) {
  s.tapeDensitiesPos().Ajouter(p_position);
  s.tapeDensitiesMode().ajouter(p_mode);
  auto valeurs = std::make_unique<t_liste_reels>();
  for (float v : p_valeurs) valeurs->Ajouter(v);
  s.tapeDensities().ajouter(std::move(valeurs));
}

// Every stored field away from its reset value; the fields that are not stored too.
void remplirScriptComplet(t_ScriptStringSail& s) {
  s.f_StartPointA = {1, 2, 3};
  s.f_StartPointB = {4, 5, 6};
  s.f_EndPointA = {7, 8, 9};
  s.f_EndPointB = {10, 11, 12};
  // The last two members take the pairs 0/1, 1/0 and 1/1 over the three curves, so a reader that
  // swaps them or copies one into the other fails the comparison.
  s.f_liste_RefCurveStringSailScript->ajouter({0, 1, 0.25f, 0.5f, 0, 1});
  s.f_liste_RefCurveStringSailScript->ajouter({1, 2, 0.125f, 0.75f, 1, 0});
  s.f_liste_RefCurveStringSailScript->ajouter({1, 3, 1.5f, 2.5f, 1, 1});
  s.f_densityCurve->vider();
  for (t_vect2 p : {t_vect2{0, 0.5f}, t_vect2{0.5f, 1.5f}, t_vect2{1, 0.75f}}) s.f_densityCurve->Ajouter(p);
  // The curves have two and three points so that each must be read with its own count; with equal
  // lengths, a reader using the first count for both would pass.
  remplirDensites(s, {{{0, 1}, {1, 2}}, {{0, 3}, {0.5f, 4}, {1, 5}}}, {0.2f, 0.8f});
  s.f_MultiDensityCurvesMode = true;
  s.f_NbPassesReel = 33;
  // The length of this text counts in the length test, which allows 8 + 8 bytes for it. The same
  // holds for "W+1" and "Three fibres" below: change one of them and that sum must follow.
  s.f_VariableNbPassesReel = "Passes*2";
  s.f_NbPassesRepresentation = 7;
  s.f_FiberColor = 0x123456;
  s.f_FiberName = "Aramid 1500";
  s.f_FiberDenier = 1500.5f;
  s.f_FiberId = 4;
  s.f_EquivalentModulusLong = 12.5f;
  s.f_EquivalentModulusLongTapeFibre1 = 3.25f;
  s.f_EquivalentModulusLongTapeFibre2 = 4.75f;
  s.f_NatureTapeFibre1 = "Carbon";
  s.f_NatureTapeFibre2 = "Aramid";
  s.f_ResinWeightRatio = 0.375f;
  s.f_MinimumWidth = 0.0625f;
  s.f_AllowFibreOutsideOutline = true;
  s.f_Identificateur = "Script one";
  s.f_Head_NbFibers = 0;
  s.f_Head_FixedSpaceBetweenFibers = false;
  s.f_Head_SpaceBetweenFibers = 0.03125f;
  s.f_IncludePathAtBeginningOfGroup = false;
  s.f_IncludePathAtEndOfGroup = false;
  s.f_GeodesikFibrePasses = true;
  s.f_IsConstructionLine = true;
  s.f_PlotOnPatches = true;
  s.f_Scrim = true;
  s.f_ScrimMode = 2;
  s.f_UseShapeCurvesLimitedToZoneOutline = true;
  s.f_OffsetPathOnSailOutline = false;
  s.f_IsScriptSangles = true;
  s.f_SanglesGroupeTissu = "Webbing";
  s.f_SanglesSurCoutures = true;
  s.f_LargeurSangle = 0.045f;
  s.f_VariableLargeurSangle = "W+1";
  s.f_QteExportSangle = 3;
  s.f_ModeOddEven = 1;
  s.f_customMode = 1;
  s.f_FibreList->SetIdentMix("Mix A");
  s.f_FibreList->SetCommentMix("Three fibres");
  remplirMelange(*s.f_FibreList, {"F1", "F2", "F3"}, {1000, 1500, 2000}, {0.002f, 0.003f});
  s.f_JellyFish = true;
  s.f_JellyfishAttachToType = 1;
  s.f_JellyfishAttachToIndex = 2;
  s.f_JellyfishAttachToPos = 0.25f;
  s.f_JellyfishDiameter = 0.5f;
  s.f_JellyfishDiameter2 = 0.75f;
  s.f_JellyfishLongueurLatteRef = 1.25f;
  s.f_JellyfishAngleIni = 0.5f;
  s.f_JellyfishAngleFin = 3.0f;
  s.f_JellyfishAutoAlignOnSailOutline = true;
  s.f_tapeScriptMode = 3;
  s.f_tapeWidth = 0.05f;
  s.f_tapeEndAngle = 0.125f;
  s.f_tapeEndSeuilFlecheDouglasPeucker = 0.01f;
  s.f_tapeMinLength = 0.2f;
  s.f_tapeOverlap = 0.015f;
  s.f_tapeOffset = 0.0078125f;
  ajouterStation(s, 0.25f, 1, {1, 2});
  ajouterStation(s, 0.75f, 2, {3, 4, 5});
  s.f_tapeScarfOverlap = 0.5f;
  s.f_tapeScarfOffset = 0.25f;
  s.f_tapeScarfMode = 1;
  s.f_tapeLayerIndex = 2;
  s.f_tapeLayerID = "L2";
  s.f_tapeConnexionThreshold = 0.2f;
  s.f_tapeNbPathMax = 5;
  s.f_tapeOptimiseCnx = false;
  s.f_tapeKeepPasses = 2;
  s.f_tapeAdjustToZoneOutline = false;
  s.f_tapeZoneOutlineMargins = {0.1f, 0.2f, 0.3f, 0.4f};
  s.f_tapeGlobalOutlineMargin = 0.05f;
  s.f_tapeRosettePositionSurCourbe = 0.25f;
  // Zero is a real change for this field: an untouched script writes 1 here, as the bytes of the
  // small script show.
  s.f_tapeRosettePositionSurCourbeMode = 0;
  s.f_tapeRosetteAngleIni = 0.5f;
  s.f_tapeRosetteAngleFin = 3.5f;
  s.f_tapeRosetteRadius = 0.2f;
  s.f_tapeRosetteExcentricity = 0.125f;
  s.f_tapeRosetteOffset = 0.0625f;
  s.f_tapeRosetteAutoAlignOnSailOutline = true;
  s.f_tapeRosetteAutoAdjustDensity = true;
  s.f_tapeRosetteRayonFctLongueurLatte = 0.5f;
  s.f_tapeRosetteLongueurLatteRef = 1.75f;
  // Zero differs from the reset value here too, since an untouched script writes -1 for both the
  // type and the index.
  s.f_tapeAttachToType = 0;
  s.f_tapeAttachToIndex = 2;
  s.f_tapeAttachToPos = 0.3f;
  s.f_tapeAttachToPos2 = 0.9f;
  s.f_tapeDegressionRadius = 0.4f;
  s.f_tapeDegressionFactor = 0.6f;
  s.f_tapeDegressionRandomNess = 2.0f;
  s.f_tapeLightSkin = true;
  s.f_tapeLightSkinFactor1 = 0.5f;
  s.f_tapeLightSkinFactor2 = 0.6f;
  // Not stored.
  s.f_Active = false;
  // These values are set on the script being written so that one slipping into the record would
  // show: the script read back would then differ from a new one in
  // attendreChampsNonStockesAuReset.
  s.f_tapeDebug = "0;1";
  s.f_scriptVisible3D = false;
  s.f_tapeMechProperties.fill(7);
  s.f_Output_FibreIdent = "out";
  s.f_Output_FibreNumberPerPass = 3;
  s.f_Output_FibreAverageDenier = 2;
  s.f_Output_TotalPassLength = 3;
  s.f_Output_TotalFibreLength = 4;
  s.f_OutputTapeQtyCote0Percent = 5;
  s.f_OutputTapeQtyCote100Percent = 6;
  s.f_OutputTapePtConvergenceCote0Percent = {1, 2, 3};
  s.f_OutputTapePtConvergenceCote100Percent = {4, 5, 6};
}

// Expects the two scripts to be named a and b in the function that uses it, and adds the member's
// name to the failure text. It is undefined again after the second of those functions.
#define CHAMP_EGAL(f) EXPECT_EQ(a.f, b.f) << #f

void attendreChampsStockesEgaux(const t_ScriptStringSail& a, const t_ScriptStringSail& b) {
  // Reals are compared exactly, here and below, with no tolerance. A float widened to a larger
  // real and narrowed again gives the same float, so any difference is a fault in the record and
  // not rounding.
  CHAMP_EGAL(f_StartPointA);
  CHAMP_EGAL(f_StartPointB);
  CHAMP_EGAL(f_EndPointA);
  CHAMP_EGAL(f_EndPointB);
  EXPECT_TRUE(a.f_liste_RefCurveStringSailScript->Items() == b.f_liste_RefCurveStringSailScript->Items());
  CHAMP_EGAL(f_densityCurve->Items());
  // The counts must agree before the loop indexes both lists. ASSERT_EQ leaves this helper only,
  // so the calling test goes on, but the fields after this point are then not compared.
  ASSERT_EQ(a.f_densityCurves->Count(), b.f_densityCurves->Count());
  for (int32_t i = 0; i < a.f_densityCurves->Count(); ++i)
    EXPECT_EQ(a.f_densityCurves->get_element(i)->Items(), b.f_densityCurves->get_element(i)->Items()) << i;
  CHAMP_EGAL(f_densityCurvesPos->Items());
  CHAMP_EGAL(f_MultiDensityCurvesMode);
  // The comparisons largely follow the order of the record, as with rows 14 to 23. When a field is
  // read at the wrong place, the first name reported is therefore close to where reader and writer
  // part. A new stored field needs a line here and a value in remplirScriptComplet.
  CHAMP_EGAL(f_NbPassesReel);
  CHAMP_EGAL(f_VariableNbPassesReel);
  CHAMP_EGAL(f_NbPassesRepresentation);
  CHAMP_EGAL(f_FiberColor);
  CHAMP_EGAL(f_FiberName);
  CHAMP_EGAL(f_FiberId);
  CHAMP_EGAL(f_MinimumWidth);
  CHAMP_EGAL(f_Identificateur);
  CHAMP_EGAL(f_Head_NbFibers);
  CHAMP_EGAL(f_Head_FixedSpaceBetweenFibers);
  CHAMP_EGAL(f_Head_SpaceBetweenFibers);
  CHAMP_EGAL(f_IncludePathAtBeginningOfGroup);
  CHAMP_EGAL(f_IncludePathAtEndOfGroup);
  CHAMP_EGAL(f_FiberDenier);
  CHAMP_EGAL(f_GeodesikFibrePasses);
  CHAMP_EGAL(f_AllowFibreOutsideOutline);
  CHAMP_EGAL(f_IsConstructionLine);
  CHAMP_EGAL(f_PlotOnPatches);
  CHAMP_EGAL(f_UseShapeCurvesLimitedToZoneOutline);
  CHAMP_EGAL(f_EquivalentModulusLong);
  CHAMP_EGAL(f_EquivalentModulusLongTapeFibre1);
  CHAMP_EGAL(f_EquivalentModulusLongTapeFibre2);
  CHAMP_EGAL(f_NatureTapeFibre1);
  CHAMP_EGAL(f_NatureTapeFibre2);
  CHAMP_EGAL(f_ResinWeightRatio);
  CHAMP_EGAL(f_Scrim);
  CHAMP_EGAL(f_ScrimMode);
  CHAMP_EGAL(f_OffsetPathOnSailOutline);
  CHAMP_EGAL(f_IsScriptSangles);
  CHAMP_EGAL(f_SanglesGroupeTissu);
  CHAMP_EGAL(f_SanglesSurCoutures);
  CHAMP_EGAL(f_LargeurSangle);
  CHAMP_EGAL(f_VariableLargeurSangle);
  CHAMP_EGAL(f_QteExportSangle);
  CHAMP_EGAL(f_ModeOddEven);
  CHAMP_EGAL(f_tapeScriptMode);
  CHAMP_EGAL(f_tapeWidth);
  CHAMP_EGAL(f_tapeEndAngle);
  CHAMP_EGAL(f_tapeEndSeuilFlecheDouglasPeucker);
  CHAMP_EGAL(f_tapeMinLength);
  CHAMP_EGAL(f_tapeOverlap);
  CHAMP_EGAL(f_tapeOffset);
  CHAMP_EGAL(f_tapeDensitiesPos->Items());
  CHAMP_EGAL(f_tapeDensitiesMode->Items());
  ASSERT_EQ(a.f_tapeDensities->Count(), b.f_tapeDensities->Count());
  // The outer list holds its inner lists by pointer, so comparing the outer items would compare
  // addresses. The values have to be compared one station at a time.
  for (int32_t i = 0; i < a.f_tapeDensities->Count(); ++i)
    EXPECT_EQ(a.f_tapeDensities->Items()[size_t(i)]->Items(), b.f_tapeDensities->Items()[size_t(i)]->Items()) << i;
  CHAMP_EGAL(f_tapeScarfOverlap);
  CHAMP_EGAL(f_tapeScarfOffset);
  CHAMP_EGAL(f_tapeScarfMode);
  CHAMP_EGAL(f_tapeLayerIndex);
  CHAMP_EGAL(f_tapeLayerID);
  CHAMP_EGAL(f_tapeConnexionThreshold);
  CHAMP_EGAL(f_tapeNbPathMax);
  CHAMP_EGAL(f_tapeOptimiseCnx);
  CHAMP_EGAL(f_tapeKeepPasses);
  CHAMP_EGAL(f_tapeAdjustToZoneOutline);
  CHAMP_EGAL(f_tapeZoneOutlineMargins);
  CHAMP_EGAL(f_tapeGlobalOutlineMargin);
  CHAMP_EGAL(f_tapeRosettePositionSurCourbe);
  CHAMP_EGAL(f_tapeRosettePositionSurCourbeMode);
  CHAMP_EGAL(f_tapeRosetteAngleIni);
  CHAMP_EGAL(f_tapeRosetteAngleFin);
  CHAMP_EGAL(f_tapeRosetteRadius);
  CHAMP_EGAL(f_tapeRosetteExcentricity);
  CHAMP_EGAL(f_tapeRosetteOffset);
  CHAMP_EGAL(f_tapeRosetteAutoAlignOnSailOutline);
  CHAMP_EGAL(f_tapeRosetteAutoAdjustDensity);
  CHAMP_EGAL(f_tapeRosetteRayonFctLongueurLatte);
  CHAMP_EGAL(f_tapeRosetteLongueurLatteRef);
  CHAMP_EGAL(f_tapeAttachToType);
  CHAMP_EGAL(f_tapeAttachToIndex);
  CHAMP_EGAL(f_tapeAttachToPos);
  CHAMP_EGAL(f_tapeAttachToPos2);
  CHAMP_EGAL(f_tapeDegressionRadius);
  CHAMP_EGAL(f_tapeDegressionFactor);
  CHAMP_EGAL(f_tapeDegressionRandomNess);
  CHAMP_EGAL(f_tapeLightSkin);
  CHAMP_EGAL(f_tapeLightSkinFactor1);
  CHAMP_EGAL(f_tapeLightSkinFactor2);
  CHAMP_EGAL(f_JellyFish);
  CHAMP_EGAL(f_JellyfishAttachToType);
  CHAMP_EGAL(f_JellyfishAttachToIndex);
  CHAMP_EGAL(f_JellyfishAttachToPos);
  CHAMP_EGAL(f_JellyfishDiameter);
  CHAMP_EGAL(f_JellyfishDiameter2);
  CHAMP_EGAL(f_JellyfishLongueurLatteRef);
  CHAMP_EGAL(f_JellyfishAngleIni);
  CHAMP_EGAL(f_JellyfishAngleFin);
  CHAMP_EGAL(f_JellyfishAutoAlignOnSailOutline);
  CHAMP_EGAL(f_customMode);
  CHAMP_EGAL(f_FibreList->f_identMix);
  CHAMP_EGAL(f_FibreList->f_commentMix);
  CHAMP_EGAL(f_FibreList->listeFibreName().Lines());
  CHAMP_EGAL(f_FibreList->listeFibreDenier().Items());
  CHAMP_EGAL(f_FibreList->listeSpaceBetweenFibre().Items());
}

void attendreChampsNonStockesAuReset(const t_ScriptStringSail& b) {
  // A newly built script serves as the reference, so this check follows the constructor's defaults
  // and needs no edit when one of them changes.
  const t_ScriptStringSail a;
  CHAMP_EGAL(f_Active);
  CHAMP_EGAL(f_tapeDebug);
  CHAMP_EGAL(f_scriptVisible3D);
  CHAMP_EGAL(f_tapeMechProperties);
  CHAMP_EGAL(f_Output_FibreIdent);
  CHAMP_EGAL(f_Output_FibreNumberPerPass);
  CHAMP_EGAL(f_Output_FibreAverageDenier);
  CHAMP_EGAL(f_Output_TotalPassLength);
  CHAMP_EGAL(f_Output_TotalFibreLength);
  CHAMP_EGAL(f_OutputTapeQtyCote0Percent);
  CHAMP_EGAL(f_OutputTapeQtyCote100Percent);
  CHAMP_EGAL(f_OutputTapePtConvergenceCote0Percent);
  CHAMP_EGAL(f_OutputTapePtConvergenceCote100Percent);
}

#undef CHAMP_EGAL

// ---- Round trips ----

class ScriptFluxLargeur : public ::testing::TestWithParam<t_ReelTypeEnum> {};

// The same width goes to the writer and the reader because the record carries no mark of it. Read
// at another width, the bytes would be split wrongly from the first real on.
TEST_P(ScriptFluxLargeur, EveryStoredFieldComesBackAndTheOthersAtReset) {
  t_ScriptStringSail script;
  remplirScriptComplet(script);
  const std::unique_ptr<t_ScriptStringSail> lu = lireScript(ecrireScript(script, kProgramme, GetParam()), kProgramme,
                                                            GetParam());
  attendreChampsStockesEgaux(script, *lu);
  attendreChampsNonStockesAuReset(*lu);
}

// Rows of the record and what they weigh: every real takes the width, nothing else does.
TEST_P(ScriptFluxLargeur, LengthIsTheTableWithEveryRealInTheWidth) {
  t_ScriptStringSail script;
  remplirScriptComplet(script);
  const int64_t R = int64_t(ReelSize(GetParam()));
  // Each term is one group of rows, with R for a real. Row 9 is a curve count, then per curve a
  // point count, two reals per point and the position: 4 + (4 + 5R) + (4 + 7R). A station in row
  // 42 is a position, a mode, a value count and the values, so two values weigh 8 + 3R. The points
  // of rows 1 to 4 are twelve integers and keep 48 bytes at any width. At R = 8 the total is 3475
  // bytes.
  const int64_t attendu = 48                                 // 1-4 the four points
                          + 4 + 3 * (8 + 2 * R + 8)          // 5-6 three shape curves with extensions
                          + 4 + 3 * 2 * R                    // 7-8 three density points
                          + 4 + (4 + 4 * R + R) + (4 + 6 * R + R)  // 9 two curves, 2 and 3 points, positions
                          + 1 + 4 + (8 + 8) + 4              // 10-13, "Passes*2" as a long text
                          + 4 + 256 + 4 + R + 256 + 4 + 1 + R + 2 + R  // 14-23
                          + 5 + R + 2 * R + 512 + R          // 24-32
                          + 1 + 4 + 1 + 1 + 256 + 1          // 33-38
                          + R + (8 + 3) + 4 + 4              // 39-41, "W+1" as a long text
                          + 4 + 6 * R + 4 + (R + 8 + 2 * R) + (R + 8 + 3 * R)  // 42 the tape block, two stations
                          + 2 * R + 8 + 256 + R + 4 + 5 + 1 + 4 * R + R  // 43-50
                          + (4 * R + 4) + R + R + 1 + 1 + 2 * R  // 51-56
                          + (8 + R) + R + 2 * R + R + (1 + 2 * R)  // 57-61
                          + (1 + 8 + 6 * R + 1) + 4          // 62-63
                          + 256 + (8 + 12) + 4 + 3 * (256 + R) + 2 * R;  // 64 the mix of three fibres
  EXPECT_EQ(int64_t(ecrireScript(script, kProgramme, GetParam()).size()), attendu);
}

// The cases are named by their size in bytes. Gtest wants distinct names within a suite, so two
// kinds of real with the same size could not both be listed this way.
INSTANTIATE_TEST_SUITE_P(Largeurs, ScriptFluxLargeur, ::testing::Values(rtSingle, rtDouble, rtExtended),
                         [](const auto& info) { return std::to_string(ReelSize(info.param)); });

TEST(ScriptFluxListe, TwoScriptsComeBackInOrderAndReplaceTheList) {
  t_liste_ScriptStringSail liste;
  // The two scripts differ in their pass count alone, 11 and 22, and that is what reveals a
  // swapped order in the final comparison.
  for (int32_t passes : {11, 22}) {
    auto script = std::make_unique<t_ScriptStringSail>();
    remplirScriptComplet(*script);
    script->f_NbPassesReel = passes;
    liste.ajouter(std::move(script));
  }
  TMemoryStream s;
  liste.ecrire_sur_stream(s, kProgramme, rtDouble);
  s.Seek(0, soBeginning);
  // The list record opens with its number of scripts as a four-byte integer, and the scripts
  // follow.
  EXPECT_EQ(ReadIntegerFromStream(s), 2);

  t_liste_ScriptStringSail lue;
  // The target list already holds one script, so a reader that appended instead of replacing would
  // end with three.
  lue.ajouter(std::make_unique<t_ScriptStringSail>());
  // Reading the count above moved the stream by four bytes, and the list reader needs that count
  // itself.
  s.Seek(0, soBeginning);
  lue.Lire_Stream(s, kProgramme, rtDouble);
  EXPECT_EQ(s.Position(), s.Size());
  ASSERT_EQ(lue.Count(), 2);
  for (int32_t i = 0; i < 2; ++i) attendreChampsStockesEgaux(*liste.get_ScriptStringSail(i), *lue.get_ScriptStringSail(i));
}

TEST(ScriptFluxListe, StampOf16052004ReadsNothingAndKeepsTheList) {
  t_liste_ScriptStringSail liste;
  liste.ajouter(std::make_unique<t_ScriptStringSail>());
  liste.get_ScriptStringSail(0)->f_NbPassesReel = 5;
  // Four zero bytes are a valid list of no scripts. The older stamp must leave them unread, with
  // the position still at 0, so that the second call can read the same bytes from the same stream.
  TMemoryStream s = fluxDe({0, 0, 0, 0});
  liste.Lire_Stream(s, "16052004", rtSingle);
  EXPECT_EQ(s.Position(), 0);
  ASSERT_EQ(liste.Count(), 1);
  EXPECT_EQ(liste.get_ScriptStringSail(0)->f_NbPassesReel, 5);
  // The next day the list record is there.
  liste.Lire_Stream(s, "17052004", rtSingle);
  // The script kept by the first call is gone: a count of zero still replaces the list's content.
  EXPECT_EQ(liste.Count(), 0);
}

// ---- Exact bytes ----

void remplirScriptPetit(t_ScriptStringSail& s) {
  // These values must match octetsScriptPetit row by row. Whatever is not set here is written at
  // its reset value, so changing a default in the script class also changes the expected bytes.
  s.f_StartPointA = {1, 2, 3};
  s.f_StartPointB = {4, 5, 6};
  s.f_EndPointA = {7, 8, 9};
  s.f_EndPointB = {10, 11, 12};
  s.f_liste_RefCurveStringSailScript->ajouter({1, 2, 0.5f, 0.25f, 1, 0});
  s.f_densityCurve->vider();
  s.f_densityCurve->Ajouter({0.5f, 2});
  remplirDensites(s, {{{1, 3}}}, {0.75f});
  s.f_MultiDensityCurvesMode = true;
  s.f_NbPassesReel = 9;
  s.f_VariableNbPassesReel = "P";
  s.f_NbPassesRepresentation = 8;
  // The bytes of this number all differ, so a wrong byte order shows up.
  s.f_FiberColor = 0x00AABBCC;
  s.f_FiberName = "Fi";
  s.f_FiberId = 5;
  s.f_MinimumWidth = 0.125f;
  s.f_Identificateur = "Id";
  s.f_Head_NbFibers = 2;
  s.f_Head_FixedSpaceBetweenFibers = false;
  s.f_Head_SpaceBetweenFibers = 0.25f;
  s.f_IncludePathAtEndOfGroup = false;
  s.f_FiberDenier = 100;
  s.f_SanglesGroupeTissu = "G";
  s.f_VariableLargeurSangle = "V";
  s.f_tapeLayerID = "T";
  s.f_customMode = 3;
  ajouterStation(s, 0.5f, 1, {0.75f});
  s.f_FibreList->SetIdentMix("M");
  s.f_FibreList->SetCommentMix("C");
  remplirMelange(*s.f_FibreList, {"A", "B"}, {10, 20}, {0.5f});
}

// Where the counts of the small script sit in its bytes.
struct PositionsComptes {
  // Each offset is measured from the start of the script and taken just before the count is laid
  // down, so a test can overwrite the four bytes there. The first ones are 48, 84, 104 and 108.
  size_t courbesRef = 0, pointsDensite = 0, courbesDensite = 0, pointsCourbe = 0, stations = 0, valeurs = 0,
         fibres = 0;
};

// Lays out the small script at the newest stamp in width 8, without using the writer. The numbers
// at the line ends are the rows of the record. The offsets are handed back only when a non-null
// pointer is given.
std::vector<uint8_t> octetsScriptPetit(PositionsComptes* pv_positions = nullptr) {
  PositionsComptes pos;
  Octets o;
  for (int32_t v = 1; v <= 12; ++v) o.i32(v);  // 1-4
  pos.courbesRef = o.taille();
  o.i32(1);  // 5
  // The comma operator evaluates from left to right, so the bytes land in the written order.
  // Passing these calls as function arguments would not guarantee that.
  o.i32(1), o.i32(2), o.r8(0.5f), o.r8(0.25f), o.i32(1), o.i32(0);  // 6
  pos.pointsDensite = o.taille();
  o.i32(1), o.r8(0.5f), o.r8(2);  // 7-8
  pos.courbesDensite = o.taille();
  o.i32(1);
  pos.pointsCourbe = o.taille();
  // In the stream a curve's position comes right after its points, although the script keeps
  // curves and positions in two separate lists.
  o.i32(1), o.r8(1), o.r8(3), o.r8(0.75f);  // 9
  o.booleen(true);  // 10
  o.i32(9), o.texteLong("P"), o.i32(8);  // 11-13
  o.i32(0x00AABBCC), o.court("Fi"), o.i32(5);  // 14-16
  o.r8(0.125f), o.court("Id"), o.i32(2), o.booleen(false), o.r8(0.25f);  // 17-21
  o.booleen(true), o.booleen(false), o.r8(100);  // 22-23
  o.booleen(false), o.booleen(false), o.booleen(false), o.booleen(false), o.booleen(false);  // 24-28
  // Untouched texts still cost their full block: the two "N/A" values take 512 bytes together.
  o.r8(0), o.r8(0), o.r8(0), o.court("N/A"), o.court("N/A"), o.r8(0);  // 29-32
  o.booleen(false), o.i32(0), o.booleen(true), o.booleen(false), o.court("G"), o.booleen(false);  // 33-38
  o.r8(0.02f), o.texteLong("V"), o.i32(2), o.i32(0);  // 39-41
  o.i32(-1), o.r8(0.1f), o.r8(0.09f), o.r8(-1), o.r8(0.1f), o.r8(0), o.r8(0);  // 42
  pos.stations = o.taille();
  // The three parallel lists are interleaved in the stream: position, mode, value count and values
  // for one station, then the next station.
  o.i32(1), o.r8(0.5f), o.i32(1);
  pos.valeurs = o.taille();
  o.i32(1), o.r8(0.75f);
  o.r8(0), o.r8(0), o.i32(0), o.i32(0);  // 43
  o.court("T"), o.r8(0.1f), o.i32(-1), o.booleen(true), o.i32(0), o.booleen(true);  // 44-48
  o.r8(0), o.r8(0), o.r8(0), o.r8(0), o.r8(0);  // 49-50
  o.r8(0.5f), o.i32(1), o.r8(0), o.r8(kTour), o.r8(0.1f);  // 51
  o.r8(0), o.r8(0), o.booleen(false), o.booleen(false), o.r8(0), o.r8(0);  // 52-56
  o.i32(-1), o.i32(-1), o.r8(0), o.r8(1), o.r8(0), o.r8(0), o.r8(0);  // 57-60
  o.booleen(false), o.r8(0.39f), o.r8(0.39f);  // 61
  o.booleen(false), o.i32(-1), o.i32(-1), o.r8(0), o.r8(0), o.r8(-1), o.r8(0), o.r8(0), o.r8(kTour);  // 62
  o.booleen(false);
  o.i32(3);  // 63
  o.court("M"), o.texteLong("C");  // 64
  pos.fibres = o.taille();
  // Each fibre is its name and denier, followed by the spacing to the next one. The last fibre has
  // no spacing, which gives A, 10, 0.5, B, 20 here.
  o.i32(2), o.court("A"), o.r8(10), o.r8(0.5f), o.court("B"), o.r8(20);
  if (pv_positions) *pv_positions = pos;
  return o.b;
}

TEST(ScriptFluxOctets, SmallScriptInWidth8IsTheWrittenOutBytes) {
  t_ScriptStringSail script;
  remplirScriptPetit(script);
  const std::vector<uint8_t> ecrits = ecrireScript(script, kProgramme, rtDouble);
  const std::vector<uint8_t> attendus = octetsScriptPetit();
  // The sizes must agree before the loop, which indexes both vectors. ASSERT_EQ inside the loop
  // then stops at the first wrong byte, since one shifted field would make nearly everything after
  // it differ.
  ASSERT_EQ(ecrits.size(), attendus.size());
  for (size_t i = 0; i < ecrits.size(); ++i) ASSERT_EQ(ecrits[i], attendus[i]) << "byte " << i;

  t_ScriptStringSail lu;
  // Reading starts from the bytes laid out by hand, not from the writer's output. A mistake made
  // the same way in both the writer and the reader would survive a round trip but not this.
  TMemoryStream s = fluxDe(attendus);
  lu.Lire_Stream(s, kProgramme, rtDouble);
  EXPECT_EQ(s.Position(), s.Size());
  attendreChampsStockesEgaux(script, lu);
}

TEST(ScriptFluxOctets, ReadingOverAFilledScriptEmptiesItsListsFirst) {
  t_ScriptStringSail petit;
  remplirScriptPetit(petit);
  t_ScriptStringSail lu;
  // The target starts with more of everything: three shape curves against one, two stations
  // against one, three fibres against two. Leftovers from any list would show in the comparison.
  remplirScriptComplet(lu);
  TMemoryStream s = fluxDe(octetsScriptPetit());
  lu.Lire_Stream(s, kProgramme, rtDouble);
  attendreChampsStockesEgaux(petit, lu);
}

// ---- Older stamps ----

// Fields 1 to 13 as a stream of 25082010 or before holds them: no extensions, no
// density-curve block, no parametric pass count.
Octets octetsChamps1a13Anciens() {
  Octets o;
  for (int32_t v = 1; v <= 12; ++v) o.i32(v);
  // Without extensions a shape curve is two integers, 8 bytes instead of 32 in width 8. Together
  // with the four points, the density points and the two pass counts the whole block is 104 bytes.
  o.i32(1), o.i32(1), o.i32(4);  // one shape curve
  o.i32(2), o.r8(0), o.r8(0.5f), o.r8(1), o.r8(2);  // two density points
  o.i32(12), o.i32(6);
  return o;
}

TEST(ScriptFluxAnciens, StampOf24052004LeavesFields14OnAtResetAndReadsTheMixNext) {
  const Octets o = octetsChamps1a13Anciens();
  // lireScript also checks that the 104 bytes are used up exactly, so a reader looking for a fibre
  // mix in the stream at this stamp would fail here.
  const std::unique_ptr<t_ScriptStringSail> lu = lireScript(o.b, "24052004", rtDouble);
  EXPECT_EQ(lu->f_EndPointB, (t_RefPointStringSailScript{10, 11, 12}));
  EXPECT_EQ(lu->f_liste_RefCurveStringSailScript->Items(),
            (std::vector<t_RefCurveStringSailScript>{{1, 4, 0, 0, 0, 0}}));
  EXPECT_EQ(lu->f_densityCurve->Items(), (std::vector<t_vect2>{{0, 0.5f}, {1, 2}}));
  EXPECT_EQ(lu->f_NbPassesReel, 12);
  EXPECT_EQ(lu->f_NbPassesRepresentation, 6);
  // Fields 14 on: the reset values (the mix of that stamp holds nothing).
  t_ScriptStringSail reset;
  // The expected script is a new one with just the thirteen old fields copied in or set, so the
  // full comparison also covers the later fields without listing them.
  reset.f_StartPointA = lu->f_StartPointA;
  reset.f_StartPointB = lu->f_StartPointB;
  reset.f_EndPointA = lu->f_EndPointA;
  reset.f_EndPointB = lu->f_EndPointB;
  reset.f_liste_RefCurveStringSailScript->ajouter({1, 4, 0, 0, 0, 0});
  reset.f_densityCurve->vider();
  reset.f_densityCurve->Ajouter({0, 0.5f});
  reset.f_densityCurve->Ajouter({1, 2});
  reset.f_NbPassesReel = 12;
  reset.f_NbPassesRepresentation = 6;
  attendreChampsStockesEgaux(reset, *lu);
}

TEST(ScriptFluxAnciens, StampOf02082005SetsTheHeadGroupValues) {
  Octets o = octetsChamps1a13Anciens();
  o.i32(0x0000FF), o.court("Old fibre"), o.i32(7);  // 14-16
  // The target is filled with values unlike the defaults before reading. In a new script, a field
  // set by the reader could not be told from one it left alone, which is why lireScript is not
  // used here.
  t_ScriptStringSail lu;
  lu.f_Head_NbFibers = 4;
  lu.f_MinimumWidth = 0.5f;
  lu.f_AllowFibreOutsideOutline = false;
  lu.f_Head_SpaceBetweenFibers = 0.3f;
  lu.f_FiberDenier = 900;
  lu.f_Identificateur = "kept?";
  lu.f_NatureTapeFibre1 = "X";
  lu.f_LargeurSangle = 0.7f;
  lu.f_tapeWidth = 0.4f;  // outside the group: kept
  TMemoryStream s = fluxDe(o.b);
  lu.Lire_Stream(s, "02082005", rtDouble);
  EXPECT_EQ(s.Position(), s.Size());
  EXPECT_EQ(lu.f_FiberColor, 0x0000FF);
  EXPECT_EQ(lu.f_FiberName, "Old fibre");
  EXPECT_EQ(lu.f_FiberId, 7);
  EXPECT_EQ(lu.f_Head_NbFibers, 1);
  // The stream ends after the fibre number, so this value and the ones below come from the reader
  // itself: the 0.5 set above has to be replaced by 0, and the false flag by true.
  EXPECT_EQ(lu.f_MinimumWidth, 0);
  EXPECT_TRUE(lu.f_AllowFibreOutsideOutline);
  EXPECT_EQ(lu.f_Head_SpaceBetweenFibers, 0);
  EXPECT_EQ(lu.f_FiberDenier, 0);
  EXPECT_EQ(lu.f_Identificateur, "");
  EXPECT_EQ(lu.f_NatureTapeFibre1, "N/A");
  EXPECT_EQ(lu.f_LargeurSangle, 0.02f);
  // The tape width is also missing from the stream but is left as it was, so a missing field is
  // not reset as a general rule. Reading an old stream over a used script keeps such values.
  EXPECT_EQ(lu.f_tapeWidth, 0.4f);
}

// One row of the table below: the stamp, a label for failure messages, a step run before writing
// and a check run after reading.
struct CasPorte {
  const char* version;
  const char* champ;
  std::function<void(t_ScriptStringSail&)> preparer;  // values the stream would not keep
  std::function<void(const t_ScriptStringSail&)> verifier;
};

// A stream at each stamp, laid out by the writer (past 16012007 it writes what a reader
// of that stamp reads), read into a new script.
TEST(ScriptFluxAnciens, FieldsAbsentAtAStampTakeTheirAbsentValues) {
  // The lambdas take auto parameters and become functions on a script when stored in the row. Each
  // preparation gives the field a value unlike the one expected, so a check cannot pass merely
  // because nothing was changed.
  const std::vector<CasPorte> cas = {
      {"25012009", "f_AllowFibreOutsideOutline", [](auto& s) { s.f_AllowFibreOutsideOutline = false; },
       [](const auto& s) { EXPECT_TRUE(s.f_AllowFibreOutsideOutline); }},
      {"12052015", "f_LargeurSangle",
       [](auto& s) {
         // This value matters to the check below: when the width is absent it is taken from the
         // head spacing, so 0.25 is expected and neither the 0.7 set next nor the reset value
         // 0.02.
         s.f_Head_SpaceBetweenFibers = 0.25f;
         s.f_LargeurSangle = 0.7f;
         s.f_VariableLargeurSangle = "V";
       },
       [](const auto& s) {
         EXPECT_EQ(s.f_LargeurSangle, 0.25f);
         EXPECT_EQ(s.f_VariableLargeurSangle, "");
       }},
      {"23042015", "f_tapeEndSeuilFlecheDouglasPeucker",
       [](auto& s) {
         s.f_tapeScriptMode = 2;
         s.f_tapeEndSeuilFlecheDouglasPeucker = 0.5f;
       },
       [](const auto& s) {
         // The script mode must still come back as 2: the tape block is present at this stamp,
         // with just the one real missing from it, and that real takes -1.
         EXPECT_EQ(s.f_tapeScriptMode, 2);
         EXPECT_EQ(s.f_tapeEndSeuilFlecheDouglasPeucker, -1);
       }},
      {"03082011", "CurveExtStart",
       [](auto& s) { s.f_liste_RefCurveStringSailScript->ajouter({1, 2, 0.5f, 0.25f, 1, 1}); },
       [](const auto& s) {
         // The first two numbers of the curve survive and the other four become 0, since the
         // stream has no place for them.
         EXPECT_EQ(s.f_liste_RefCurveStringSailScript->Items(),
                   (std::vector<t_RefCurveStringSailScript>{{1, 2, 0, 0, 0, 0}}));
       }},
      {"29072014", "tape block",
       [](auto& s) {
         s.f_tapeWidth = 0.5f;
         ajouterStation(s, 0.5f, 1, {1});
       },
       [](const auto& s) {
         // Here the whole tape block is missing, so the width is back at 0.1 and the station lists
         // stay empty.
         EXPECT_EQ(s.f_tapeWidth, 0.1f);
         EXPECT_EQ(s.f_tapeDensities->Count(), 0);
         EXPECT_EQ(s.f_tapeDensitiesPos->Count(), 0);
       }},
      {"21082024", "f_customMode", [](auto& s) { s.f_customMode = 1; },
       [](const auto& s) { EXPECT_EQ(s.f_customMode, 0); }},
      {"25012023", "f_JellyFish",
       [](auto& s) {
         s.f_JellyFish = true;
         s.f_JellyfishDiameter2 = 3;
       },
       [](const auto& s) {
         EXPECT_FALSE(s.f_JellyFish);
         EXPECT_EQ(s.f_JellyfishDiameter2, -1);
       }},
      {"15022015", "f_VariableNbPassesReel", [](auto& s) { s.f_VariableNbPassesReel = "N"; },
       [](const auto& s) { EXPECT_EQ(s.f_VariableNbPassesReel, ""); }},
  };
  for (const CasPorte& c : cas) {
    // Puts the stamp and the label on every failure raised in this pass of the loop, which the
    // checks alone would not identify.
    SCOPED_TRACE(std::string(c.version) + " " + c.champ);
    t_ScriptStringSail script;
    c.preparer(script);
    // Writer and reader get the same stamp. With two different ones they would disagree on which
    // fields are there, and the bytes would be read out of step.
    const std::unique_ptr<t_ScriptStringSail> lu = lireScript(ecrireScript(script, c.version, rtDouble), c.version,
                                                              rtDouble);
    c.verifier(*lu);
  }
}

TEST(ScriptFluxAnciens, Stamp13022025KeepsShortTextsForTheVariablesAndTheComment) {
  t_ScriptStringSail script;
  script.f_VariableNbPassesReel = "NbP";
  script.f_VariableLargeurSangle = "Larg";
  script.f_FibreList->SetCommentMix("Comment");
  const size_t ancien = ecrireScript(script, "13022025", rtDouble).size();
  const size_t nouveau = ecrireScript(script, "14022025", rtDouble).size();
  // The two records differ only in how three texts are stored. "NbP" goes from 256 bytes to 8 + 3,
  // "Larg" to 8 + 4 and "Comment" to 8 + 7, which saves 245 + 244 + 241 = 730 bytes.
  EXPECT_EQ(ancien - nouveau, size_t((256 - (8 + 3)) + (256 - (8 + 4)) + (256 - (8 + 7))));
  const std::unique_ptr<t_ScriptStringSail> lu = lireScript(ecrireScript(script, "13022025", rtDouble), "13022025",
                                                            rtDouble);
  EXPECT_EQ(lu->f_VariableNbPassesReel, "NbP");
  EXPECT_EQ(lu->f_VariableLargeurSangle, "Larg");
  EXPECT_EQ(lu->f_FibreList->f_commentMix, "Comment");
}

// ---- Density-curve positions ----

TEST(ScriptFluxDensites, CurvesWithoutStoredPositionsAreSpreadFrom0To1) {
  struct Cas {
    int32_t courbes;
    std::vector<float> positions;
  };
  // With n curves the expected position of curve i is i / (n - 1), so three curves give 0, 0.5 and
  // 1. A single curve would divide by zero under that rule and is expected at 0.
  for (const Cas& c : {Cas{2, {0, 1}}, Cas{3, {0, 0.5f, 1}}, Cas{1, {0}}}) {
    SCOPED_TRACE(c.courbes);
    t_ScriptStringSail script;
    // The curves are all given position 0.3, a value found in none of the expected lists, so the
    // positions read back must have been computed.
    remplirDensites(script, std::vector<std::vector<t_vect2>>(size_t(c.courbes), {{0, 2}, {1, 3}}),
                    std::vector<float>(size_t(c.courbes), 0.3f));
    const std::unique_ptr<t_ScriptStringSail> lu = lireScript(ecrireScript(script, "12022014", rtSingle), "12022014",
                                                              rtSingle);
    EXPECT_EQ(lu->f_densityCurvesPos->Items(), c.positions);
    ASSERT_EQ(lu->f_densityCurves->Count(), c.courbes);
    EXPECT_EQ(lu->f_densityCurves->get_element(0)->Items(), (std::vector<t_vect2>{{0, 2}, {1, 3}}));
  }
}

TEST(ScriptFluxDensites, StampOf25082010LeavesTheThreeResetCurves) {
  t_ScriptStringSail script;
  remplirDensites(script, {{{0, 2}}, {{0, 4}}}, {0.1f, 0.2f});
  script.f_MultiDensityCurvesMode = true;
  const std::unique_ptr<t_ScriptStringSail> lu = lireScript(ecrireScript(script, "25082010", rtSingle), "25082010",
                                                            rtSingle);
  // The two curves written at this stamp have no place in the record. What is found is the set a
  // new script starts with, untouched by the reader.
  EXPECT_EQ(lu->f_densityCurves->Count(), 3);
  EXPECT_EQ(lu->f_densityCurvesPos->Items(), (std::vector<float>{0, 0.5f, 1}));
  EXPECT_FALSE(lu->f_MultiDensityCurvesMode);
}

// ---- Fibre mix ----

TEST(FibreListFlux, OneFibreWritesItsNameAndDenierAndNoSpacing) {
  t_FibreList mix;
  // The mix is given a spacing although a single fibre has no neighbour. The expected bytes below
  // end at the denier, so the surplus value must be dropped by the writer.
  remplirMelange(mix, {"Solo"}, {250}, {0.5f});
  TMemoryStream s;
  mix.ecrire_sur_stream(s, kProgramme, rtDouble);
  Octets o;
  o.court(""), o.texteLong(""), o.i32(1), o.court("Solo"), o.r8(250);
  EXPECT_EQ(s.Bytes(), o.b);
}

TEST(FibreListFlux, ListsAreReplacedOnlyWhenTheFibrePartIsThere) {
  t_FibreList ecrit;
  remplirMelange(ecrit, {"A", "B"}, {1, 2}, {0.25f});
  ecrit.SetIdentMix("New");
  // Two successive days: on the first the mix writes nothing at all, on the second it writes its
  // fibres but not yet its identifier.
  for (const char* version : {"27082008", "28082008"}) {
    SCOPED_TRACE(version);
    TMemoryStream s;
    ecrit.ecrire_sur_stream(s, version, rtSingle);
    s.Seek(0, soBeginning);
    t_FibreList lu;
    // The target is filled beforehand, so content that is kept can be told from content that is
    // replaced.
    remplirMelange(lu, {"Old"}, {9}, {});
    lu.SetIdentMix("Old");
    lu.Lire_Stream(s, version, rtSingle);
    EXPECT_EQ(s.Position(), s.Size());
    if (std::string(version) == "27082008") {
      EXPECT_EQ(s.Size(), 0);
      // An empty record leaves the old lists alone; a reader that cleared them before looking at
      // the stamp would fail here.
      EXPECT_EQ(lu.listeFibreName().Lines(), (std::vector<std::string>{"Old"}));
      EXPECT_EQ(lu.listeFibreDenier().Items(), (std::vector<float>{9}));
      EXPECT_EQ(lu.IdentMix(), "Old");
    } else {
      EXPECT_EQ(lu.listeFibreName().Lines(), (std::vector<std::string>{"A", "B"}));
      EXPECT_EQ(lu.listeFibreDenier().Items(), (std::vector<float>{1, 2}));
      EXPECT_EQ(lu.listeSpaceBetweenFibre().Items(), (std::vector<float>{0.25f}));
      EXPECT_EQ(lu.IdentMix(), "Old");  // the identifier came a day later
    }
  }
}

// ---- Long and short texts ----

TEST(ScriptFluxTextes, LongCommentNeedsTheLongTextStamp) {
  t_FibreList mix;
  // Three hundred characters exceed the 255 a short text can count, so this comment can be stored
  // only as a long text.
  mix.SetCommentMix(std::string(300, 'c'));
  TMemoryStream s;
  mix.ecrire_sur_stream(s, kProgramme, rtSingle);
  s.Seek(0, soBeginning);
  t_FibreList lu;
  lu.Lire_Stream(s, kProgramme, rtSingle);
  EXPECT_EQ(lu.CommentMix(), std::string(300, 'c'));

  TMemoryStream ancien;
  EXPECT_THROW(mix.ecrire_sur_stream(ancien, "13022025", rtSingle), EShortStringConvertError);
  // The identifier goes out before the comment, so its block is already in the stream when the
  // comment fails. A failed write leaves those bytes behind, and the caller must discard the
  // stream.
  EXPECT_EQ(ancien.Size(), 256);  // the identifier only
}

TEST(ScriptFluxTextes, FibreNameIsAShortTextAtEveryStamp) {
  t_ScriptStringSail script;
  // One character more than the length byte can express. The writer must refuse it, not cut it
  // short, at an old stamp and a recent one alike.
  script.f_FiberName = std::string(256, 'n');
  for (const char* version : {"01012006", "11122025"}) {
    TMemoryStream s;
    EXPECT_THROW(script.ecrire_sur_stream(s, version, rtSingle), EShortStringConvertError) << version;
  }
  std::string e255;
  // Each pass adds one accented letter, which takes two bytes in UTF-8. The text reaches 510 bytes
  // but 255 characters and must still be accepted, so the limit applies to the converted text with
  // one byte per character.
  for (int i = 0; i < 255; ++i) e255 += "\xC3\xA9";
  script.f_FiberName = e255;
  const std::vector<uint8_t> octets = ecrireScript(script, kProgramme, rtSingle);
  EXPECT_EQ(lireScript(octets, kProgramme, rtSingle)->f_FiberName, e255);
}

// ---- Damaged streams ----

TEST(ScriptFluxAbime, ATruncatedScriptIsAReadErrorWhereverItIsCut) {
  t_liste_ScriptStringSail liste;
  auto script = std::make_unique<t_ScriptStringSail>();
  remplirScriptComplet(*script);
  liste.ajouter(std::move(script));
  TMemoryStream complet;
  liste.ecrire_sur_stream(complet, kProgramme, rtDouble);
  const std::vector<uint8_t> octets = complet.Bytes();
  // Tries every length from an empty stream to one byte short of the whole, 3479 cuts in all. The
  // first four fall inside the script count and the rest inside the script. The full length is
  // left out because it reads correctly.
  for (size_t coupe = 0; coupe < octets.size(); ++coupe) {
    TMemoryStream s = fluxDe(std::vector<uint8_t>(octets.begin(), octets.begin() + std::ptrdiff_t(coupe)));
    t_liste_ScriptStringSail lue;
    EXPECT_THROW(lue.Lire_Stream(s, kProgramme, rtDouble), EReadError) << "cut at " << coupe;
    // The script being read when the stream ends must not stay in the list half filled.
    EXPECT_EQ(lue.Count(), 0) << "cut at " << coupe;
  }
}

TEST(ScriptFluxAbime, AFailedScriptLeavesTheOnesReadBefore) {
  t_ScriptStringSail premier;
  remplirScriptPetit(premier);
  Octets o;
  o.i32(2);
  const std::vector<uint8_t> script = octetsScriptPetit();
  o.b.insert(o.b.end(), script.begin(), script.end());
  // The second script stops after 100 bytes, in the middle of its density point, which occupies
  // bytes 88 to 103. The announced count of 2 is thus only half met.
  o.b.insert(o.b.end(), script.begin(), script.begin() + 100);
  TMemoryStream s = fluxDe(o.b);
  t_liste_ScriptStringSail liste;
  EXPECT_THROW(liste.Lire_Stream(s, kProgramme, rtDouble), EReadError);
  // Reading a list is not all or nothing: after the exception the scripts already completed
  // remain, and a caller that wants none of them has to empty the list.
  ASSERT_EQ(liste.Count(), 1);
  attendreChampsStockesEgaux(premier, *liste.get_ScriptStringSail(0));
}

TEST(ScriptFluxAbime, NegativeOrOversizedCountsAreReadErrors) {
  PositionsComptes pos;
  const std::vector<uint8_t> bon = octetsScriptPetit(&pos);
  const std::vector<std::pair<const char*, size_t>> comptes = {
      {"shape curves", pos.courbesRef}, {"density points", pos.pointsDensite},
      {"density curves", pos.courbesDensite}, {"points of a curve", pos.pointsCourbe},
      {"stations", pos.stations}, {"values", pos.valeurs}, {"fibres", pos.fibres}};
  for (const auto& [nom, position] : comptes) {
    // The three values cover a negative count, one too large for the stream and the largest
    // integer. The script has 2963 bytes, while 1000 of even the smallest item, an 8-byte value,
    // would need 8000.
    for (int32_t mauvais : {-1, 1000, 0x7FFFFFFF}) {
      std::vector<uint8_t> octets = bon;
      // Just the four bytes of the count change, so the rest of the script stays valid and the
      // error can come from that count alone.
      std::memcpy(octets.data() + position, &mauvais, 4);
      TMemoryStream s = fluxDe(octets);
      t_ScriptStringSail lu;
      EXPECT_THROW(lu.Lire_Stream(s, kProgramme, rtDouble), EReadError) << nom << " " << mauvais;
    }
  }
  // The same for the number of scripts in a list: -1 is refused outright, and 2 fails because a
  // single script follows and the second finds no bytes.
  for (int32_t mauvais : {-1, 2}) {
    Octets o;
    o.i32(mauvais);
    o.b.insert(o.b.end(), bon.begin(), bon.end());
    TMemoryStream s = fluxDe(o.b);
    t_liste_ScriptStringSail liste;
    EXPECT_THROW(liste.Lire_Stream(s, kProgramme, rtDouble), EReadError) << "scripts " << mauvais;
  }
}

}  // namespace script_flux_test
