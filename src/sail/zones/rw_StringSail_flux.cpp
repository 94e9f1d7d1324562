// The fibre-script record of the design stream and the zone's script list record.

#include <memory>

#include "foundation/record_walk.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/text_encoding.h"
#include "sail/zones/fibre_mix.h"
#include "sail/zones/flux_fibres.h"
#include "sail/zones/rw_StringSail.h"

namespace {

// 2π as a single, the full turn of the rosettes and jellyfish.
constexpr float kTourCompletFluxScript = 6.2831855f;
// Fields 1 to 4 (twelve Int32) and the four counts and pass counts always present.
constexpr int64_t kOctetsMinScript = 4 * 12 + 4 * 4;

// The values a script holds before anything is read, whatever the stamp.
void preselectionnerChampsScript(t_ScriptStringSail& s) {
  // These match the values Reset gives. Setting them before every read keeps a script that is read
  // again from holding on to values the new stream is too old to carry.
  s.f_Scrim = false;
  s.f_ScrimMode = 0;
  s.f_IsScriptSangles = false;
  s.f_SanglesGroupeTissu.clear();
  s.f_SanglesSurCoutures = false;
  s.f_LargeurSangle = 0.02f;
  s.f_VariableLargeurSangle.clear();
  s.f_QteExportSangle = 2;
  s.f_ModeOddEven = 0;
  s.f_OffsetPathOnSailOutline = true;
  s.f_VariableNbPassesReel.clear();
  // The tape block relies on this: it has no absent value for the threshold when the block is
  // present but predates that field.
  s.f_tapeEndSeuilFlecheDouglasPeucker = -1;
  s.f_customMode = 0;
}

// A variable text of a fibre script, in the form of the stream's stamp.
template <class Flux, class Texte>
void texteVariableScript(Flux& f, Texte& v) {
  // The branch must be chosen at compile time, since the writer passes a const text that could not
  // be assigned.
  if constexpr (Flux::kLecture) v = LireTexteFibres(f.stream, f.version);
  else EcrireTexteFibres(f.stream, f.version, v);
}

// The record itself and fields 14 to 23 are written whatever the target stamp; only the
// reader gates them by date.
template <class Flux>
bool presentALaLectureScript(const Flux& f, const char* p_date) {
  // For the writer this is true without looking at the stamp; for the reader it is the ordinary
  // date test.
  return !Flux::kLecture || f.present(p_date);
}

// ---- Fields 1 to 13 ----

template <class Flux, class Point>
void pointRefScript(Flux& f, Point& p) {
  // Three Int32, 12 bytes a point; the script's four points make up the first 48 bytes counted in
  // kOctetsMinScript.
  f.I(p.RefObjetType);
  f.I(p.RefObjectId);
  f.I(p.PointIdOnRefObject);
}

// The count comes first, then one entry per curve. The reader replaces the whole list, and because
// it empties the list before checking the count, a rejected count leaves no curves.
template <class Flux, class Script>
void courbesRefScript(Flux& f, Script& s) {
  const bool avecExtensions = f.present("03082011");
  auto& courbes = *s.f_liste_RefCurveStringSailScript;
  int32_t m = courbes.Count();
  f.I(m);
  if constexpr (Flux::kLecture) {
    courbes.vider();
    // The last argument is the exact size of one entry: 8 bytes for the two Int32, plus two reals
    // and two unit Int32 when extensions are stored, so 24 bytes with 4-byte reals.
    VerifierCompteFibres(f.stream, m, 8 + (avecExtensions ? 2 * int64_t(ReelSize(f.reelType)) + 8 : 0));
  }
  for (int32_t i = 0; i < m; ++i) {
    // A fresh entry each time, so a stream without extensions leaves both at 0, which means no
    // extension.
    t_RefCurveStringSailScript lue;
    // Gives one name to either the local entry being filled or the list's own element being
    // written, so the field order below is stated once for both directions.
    auto& courbe = [&]() -> auto& {
      if constexpr (Flux::kLecture) return lue;
      else return courbes.Items()[size_t(i)];
    }();
    f.I(courbe.RefObjectType);
    f.I(courbe.RefObjectId);
    if (avecExtensions) {
      f.R(courbe.CurveExtStart);
      f.R(courbe.CurveExtEnd);
      f.I(courbe.CurveExtStartUnit);
      f.I(courbe.CurveExtEndUnit);
    }
    if constexpr (Flux::kLecture) courbes.ajouter(lue);
  }
}

// A density curve's points; the writer writes an empty curve for a missing one, the
// reader appends to the curve it is given.
template <class Flux, class Liste>
void pointsCourbeScript(Flux& f, Liste* p_courbe) {
  // For the reader this is only a starting value that the next line overwrites with the stored
  // count.
  int32_t k = p_courbe ? p_courbe->Count() : 0;
  f.I(k);
  if constexpr (Flux::kLecture) VerifierCompteFibres(f.stream, k, 2 * int64_t(ReelSize(f.reelType)));
  for (int32_t i = 0; i < k; ++i) {
    if constexpr (Flux::kLecture) {
      t_vect2 point{0, 0};
      f.P(point);
      p_courbe->Ajouter(point);
    } else {
      f.P(p_courbe->Items()[size_t(i)]);
    }
  }
}

// Curve i of c sits at i / (c - 1) unless a position is stored; a lone curve sits at 0.
float positionCourbeDensiteParDefaut(int32_t i, int32_t c) { return c > 1 ? float(i) / float(c - 1) : 0.0f; }

// Curves and positions are rebuilt side by side, one position per curve, even when the stream
// stores no positions.
template <class Flux, class Script>
void courbesDensiteScript(Flux& f, Script& s) {
  const bool avecPositions = f.present("12022014");
  int32_t c = s.f_densityCurves->Count();
  f.I(c);
  if constexpr (Flux::kLecture) {
    s.f_densityCurves->vider();
    s.f_densityCurvesPos->vider();
    // An entry takes at least its own point count, 4 bytes, plus its position if stored; its
    // points are checked separately once that count is known.
    VerifierCompteFibres(f.stream, c, 4 + (avecPositions ? int64_t(ReelSize(f.reelType)) : 0));
  }
  for (int32_t i = 0; i < c; ++i) {
    // Stays in force for a stream without positions: three curves get 0, 0.5 and 1, the same as
    // after Reset.
    float position = positionCourbeDensiteParDefaut(i, c);
    if constexpr (Flux::kLecture) {
      auto courbe = std::make_unique<t_polygone_2d>();
      pointsCourbeScript(f, courbe.get());
      s.f_densityCurves->Ajouter(std::move(courbe));
    } else {
      pointsCourbeScript(f, s.f_densityCurves->get_element(i));
      // A position list shorter than the curves gives the positions a reader would.
      if (i < s.f_densityCurvesPos->Count()) position = s.f_densityCurvesPos->GET_valeur(i);
    }
    // The position follows the curve's points, so it can only be read once the whole curve has
    // been.
    if (avecPositions) f.R(position);
    if constexpr (Flux::kLecture) s.f_densityCurvesPos->Ajouter(position);
  }
}

// The opening part of the record, in stream order. Only the curve extensions, the multi-curve
// group and the parametric text depend on the stamp; everything else here is written and read
// unconditionally.
template <class Flux, class Script>
void parcourirChamps1a13Script(Flux& f, Script& s) {
  pointRefScript(f, s.f_StartPointA);
  pointRefScript(f, s.f_StartPointB);
  pointRefScript(f, s.f_EndPointA);
  pointRefScript(f, s.f_EndPointB);
  courbesRefScript(f, s);
  // A new script already holds the flat curve (0, 1), (1, 1), and the point reader appends, so
  // without this the stored points would follow those two.
  if constexpr (Flux::kLecture) s.f_densityCurve->vider();
  pointsCourbeScript(f, s.f_densityCurve.get());
  // There is no absent branch: a stream without this group leaves the script's density curves,
  // positions and mode as they were.
  if (f.present("25082010")) {
    courbesDensiteScript(f, s);
    f.B(s.f_MultiDensityCurvesMode);
  }
  f.I(s.f_NbPassesReel);
  if (f.present("15022015")) texteVariableScript(f, s.f_VariableNbPassesReel);
  else f.absent(s.f_VariableNbPassesReel, std::string());
  f.I(s.f_NbPassesRepresentation);
}

// ---- Fields 14 to 23 ----

// A stream of 02082005 or before holds no pass head and nothing after field 16.
void appliquerGroupe02082005Script(t_ScriptStringSail& s) {
  // Several of these differ from Reset on purpose of matching old data: minimum width 0 instead of
  // -1, head spacing 0 instead of 0.01, and fibres allowed outside the outline. The tape, rosette
  // and jellyfish fields are not touched here, apart from the simplification threshold reset
  // below.
  s.f_MinimumWidth = 0;
  s.f_Identificateur.clear();
  s.f_Head_NbFibers = 1;
  s.f_Head_FixedSpaceBetweenFibers = true;
  s.f_Head_SpaceBetweenFibers = 0;
  s.f_IncludePathAtBeginningOfGroup = true;
  s.f_IncludePathAtEndOfGroup = true;
  s.f_GeodesikFibrePasses = false;
  s.f_IsConstructionLine = false;
  s.f_PlotOnPatches = false;
  s.f_EquivalentModulusLong = 0;
  s.f_EquivalentModulusLongTapeFibre1 = 0;
  s.f_EquivalentModulusLongTapeFibre2 = 0;
  s.f_NatureTapeFibre1 = "N/A";
  s.f_NatureTapeFibre2 = "N/A";
  s.f_ResinWeightRatio = 0;
  s.f_AllowFibreOutsideOutline = true;
  s.f_UseShapeCurvesLimitedToZoneOutline = false;
  s.f_FiberDenier = 0;
  // Scrim, offset and webbing values as before anything was read.
  preselectionnerChampsScript(s);
}

// The colour goes through its own pair of functions, so the direction is chosen here rather than
// inside the flux object.
template <class Flux, class Script>
void parcourirChamps14a16Script(Flux& f, Script& s) {
  if constexpr (Flux::kLecture) s.f_FiberColor = ReadColorFromStream(f.stream);
  else WriteColorToStream(f.stream, s.f_FiberColor);
  f.S(s.f_FiberName);
  f.I(s.f_FiberId);
}

// Holds the pass head. The writer cuts a copy of the identifier, because the field is public and
// may have been set without SetIdentificateur; the script itself is unchanged.
template <class Flux, class Script>
void parcourirChamps17a23Script(Flux& f, Script& s) {
  f.R(s.f_MinimumWidth);
  // The identifier is held to 255 characters.
  if constexpr (Flux::kLecture) f.S(s.f_Identificateur);
  else f.S(Utf8Left(s.f_Identificateur, t_ScriptStringSail::kLongueurMaxIdentificateur));
  f.I(s.f_Head_NbFibers);
  f.B(s.f_Head_FixedSpaceBetweenFibers);
  // This must be read before the webbing width, which falls back on it in older streams.
  f.R(s.f_Head_SpaceBetweenFibers);
  // The two flags share one date test, so they are read or defaulted together.
  if (presentALaLectureScript(f, "06122005")) {
    f.B(s.f_IncludePathAtBeginningOfGroup);
    f.B(s.f_IncludePathAtEndOfGroup);
  } else {
    f.absent(s.f_IncludePathAtBeginningOfGroup, true);
    f.absent(s.f_IncludePathAtEndOfGroup, true);
  }
  if (presentALaLectureScript(f, "16012007")) f.R(s.f_FiberDenier);
  else f.absent(s.f_FiberDenier, 0.0f);
}

// ---- Fields 24 to 63 ----

// One body for the reader and the writer: the reader reads a present field or sets its
// absent value, the writer writes a present field. The order here is the stream's.
template <class Flux, class Script>
void parcourirChamps24a41Script(Flux& f, Script& s) {
  // The three-argument calls combine the test, the field and its absent value. The dates are not
  // in ascending order: a new field goes where the stream has it, not where its date would sort.
  f.B("22102008", s.f_GeodesikFibrePasses, false);
  f.B("25012009", s.f_AllowFibreOutsideOutline, true);
  f.B("03022010", s.f_IsConstructionLine, false);
  f.B("24042013", s.f_PlotOnPatches, false);
  f.B("12042011", s.f_UseShapeCurvesLimitedToZoneOutline, false);
  f.R("01032010", s.f_EquivalentModulusLong, 0);
  // Grouped fields are written out with explicit absent calls because one date governs both; a
  // separate date for either would change the layout.
  if (f.present("13062016")) {
    f.R(s.f_EquivalentModulusLongTapeFibre1);
    f.R(s.f_EquivalentModulusLongTapeFibre2);
  } else {
    f.absent(s.f_EquivalentModulusLongTapeFibre1, 0.0f);
    f.absent(s.f_EquivalentModulusLongTapeFibre2, 0.0f);
  }
  if (f.present("22012018")) {
    f.S(s.f_NatureTapeFibre1);
    f.S(s.f_NatureTapeFibre2);
  } else {
    f.absent(s.f_NatureTapeFibre1, std::string("N/A"));
    f.absent(s.f_NatureTapeFibre2, std::string("N/A"));
  }
  f.R("31052016", s.f_ResinWeightRatio, 0);
  f.B("18122013", s.f_Scrim, false);
  f.I("08112015", s.f_ScrimMode, 0);
  f.B("15072014", s.f_OffsetPathOnSailOutline, true);
  f.B("06052015", s.f_IsScriptSangles, false);
  if (f.present("10052015")) f.S(s.f_SanglesGroupeTissu);
  else f.absent(s.f_SanglesGroupeTissu, std::string());
  f.B("11052015", s.f_SanglesSurCoutures, false);
  // Width and parametric text appeared together. Without them the width is copied from the head
  // spacing read earlier, so a head spacing of 0.015 gives a webbing of 0.015, replacing the 0.02
  // set before reading.
  if (f.present("12052015")) {
    f.R(s.f_LargeurSangle);
    texteVariableScript(f, s.f_VariableLargeurSangle);
  } else {
    // Older webbings were as wide as the head spacing.
    f.absent(s.f_LargeurSangle, s.f_Head_SpaceBetweenFibers);
    f.absent(s.f_VariableLargeurSangle, std::string());
  }
  f.I("11042018", s.f_QteExportSangle, 2);
  f.I("07022024", s.f_ModeOddEven, 0);
}

// The rest of the record after the tape block. These fields are present for fibre scripts as well,
// because only the stamp decides, not f_tapeScriptMode; skipping them for a fibre script would
// shift every field that follows.
template <class Flux, class Script>
void parcourirChamps43a63Script(Flux& f, Script& s) {
  if (f.present("25082014")) {
    f.R(s.f_tapeScarfOverlap);
    f.R(s.f_tapeScarfOffset);
    f.I(s.f_tapeScarfMode);
    f.I(s.f_tapeLayerIndex);
  } else {
    f.absent(s.f_tapeScarfOverlap, 0.0f);
    f.absent(s.f_tapeScarfOffset, 0.0f);
    f.absent(s.f_tapeScarfMode, 0);
    f.absent(s.f_tapeLayerIndex, 0);
  }
  if (f.present("16072015")) f.S(s.f_tapeLayerID);
  else f.absent(s.f_tapeLayerID, std::string());
  f.R("02092014", s.f_tapeConnexionThreshold, 0.1f);
  f.I("15042015", s.f_tapeNbPathMax, -1);
  if (f.present("08062015")) {
    f.B(s.f_tapeOptimiseCnx);
    f.I(s.f_tapeKeepPasses);
  } else {
    f.absent(s.f_tapeOptimiseCnx, true);
    f.absent(s.f_tapeKeepPasses, 0);
  }
  f.B("11062015", s.f_tapeAdjustToZoneOutline, true);
  if (f.present("29092014")) f.V4(s.f_tapeZoneOutlineMargins);
  else f.absent(s.f_tapeZoneOutlineMargins, t_vect4{0, 0, 0, 0});
  f.R("01092015", s.f_tapeGlobalOutlineMargin, 0);
  // Offset, eccentricity and the automatic options came under other dates and are therefore tested
  // one by one after this group.
  if (f.present("02062015")) {
    f.R(s.f_tapeRosettePositionSurCourbe);
    f.I(s.f_tapeRosettePositionSurCourbeMode);
    f.R(s.f_tapeRosetteAngleIni);
    f.R(s.f_tapeRosetteAngleFin);
    f.R(s.f_tapeRosetteRadius);
  } else {
    f.absent(s.f_tapeRosettePositionSurCourbe, 0.5f);
    f.absent(s.f_tapeRosettePositionSurCourbeMode, 1);
    f.absent(s.f_tapeRosetteAngleIni, 0.0f);
    f.absent(s.f_tapeRosetteAngleFin, kTourCompletFluxScript);
    f.absent(s.f_tapeRosetteRadius, 0.1f);
  }
  f.R("26042017", s.f_tapeRosetteExcentricity, 0);
  f.R("13062019", s.f_tapeRosetteOffset, 0);
  f.B("22022022", s.f_tapeRosetteAutoAlignOnSailOutline, false);
  f.B("07062015", s.f_tapeRosetteAutoAdjustDensity, false);
  // The radius factor and its reference length share a date, so a reader never gets one without
  // the other.
  if (f.present("16042018")) {
    f.R(s.f_tapeRosetteRayonFctLongueurLatte);
    f.R(s.f_tapeRosetteLongueurLatteRef);
  } else {
    f.absent(s.f_tapeRosetteRayonFctLongueurLatte, 0.0f);
    f.absent(s.f_tapeRosetteLongueurLatteRef, 0.0f);
  }
  if (f.present("30062015")) {
    f.I(s.f_tapeAttachToType);
    f.I(s.f_tapeAttachToIndex);
    f.R(s.f_tapeAttachToPos);
  } else {
    f.absent(s.f_tapeAttachToType, -1);
    f.absent(s.f_tapeAttachToIndex, -1);
    f.absent(s.f_tapeAttachToPos, 0.0f);
  }
  // The second attachment position has a later date than the group above; alone it defaults to 1,
  // the far end from the first position's 0.
  f.R("16072015", s.f_tapeAttachToPos2, 1);
  if (f.present("08042018")) {
    f.R(s.f_tapeDegressionRadius);
    f.R(s.f_tapeDegressionFactor);
  } else {
    f.absent(s.f_tapeDegressionRadius, 0.0f);
    f.absent(s.f_tapeDegressionFactor, 0.0f);
  }
  f.R("10042018", s.f_tapeDegressionRandomNess, 0);
  if (f.present("15042018")) {
    f.B(s.f_tapeLightSkin);
    f.R(s.f_tapeLightSkinFactor1);
    f.R(s.f_tapeLightSkinFactor2);
  } else {
    f.absent(s.f_tapeLightSkin, false);
    f.absent(s.f_tapeLightSkinFactor1, 0.39f);
    f.absent(s.f_tapeLightSkinFactor2, 0.39f);
  }
  // All ten jellyfish fields stand or fall together; when absent, the angles cover a full turn,
  // from 0 to 2π.
  if (f.present("26012023")) {
    f.B(s.f_JellyFish);
    f.I(s.f_JellyfishAttachToType);
    f.I(s.f_JellyfishAttachToIndex);
    f.R(s.f_JellyfishAttachToPos);
    f.R(s.f_JellyfishDiameter);
    f.R(s.f_JellyfishDiameter2);
    f.R(s.f_JellyfishLongueurLatteRef);
    f.R(s.f_JellyfishAngleIni);
    f.R(s.f_JellyfishAngleFin);
    f.B(s.f_JellyfishAutoAlignOnSailOutline);
  } else {
    f.absent(s.f_JellyFish, false);
    f.absent(s.f_JellyfishAttachToType, -1);
    f.absent(s.f_JellyfishAttachToIndex, -1);
    f.absent(s.f_JellyfishAttachToPos, 0.0f);
    f.absent(s.f_JellyfishDiameter, 0.0f);
    f.absent(s.f_JellyfishDiameter2, -1.0f);
    f.absent(s.f_JellyfishLongueurLatteRef, 0.0f);
    f.absent(s.f_JellyfishAngleIni, 0.0f);
    f.absent(s.f_JellyfishAngleFin, kTourCompletFluxScript);
    f.absent(s.f_JellyfishAutoAlignOnSailOutline, false);
  }
  // Last field before the fibre mix. Absent, it is 0, so an older script does not put its zone in
  // custom mode.
  f.I("22082024", s.f_customMode, 0);
}

// ---- Field 42: the tape block ----

// The reader empties the density lists first and reads them back station by station;
// the writer writes as many stations as positions, a mode or value list it lacks as 0 or
// empty.
template <class Flux, class Script>
void parcourirBlocTapeScript(Flux& f, Script& s) {
  constexpr bool lecture = Flux::kLecture;
  // Emptied before the date test, so a stream without the tape block also ends up with no stations
  // rather than those of an earlier read.
  if constexpr (lecture) {
    s.f_tapeDensities->vider();
    s.f_tapeDensitiesPos->vider();
    s.f_tapeDensitiesMode->vider();
  }
  if (!f.present("30072014")) {
    f.absent(s.f_tapeScriptMode, -1);
    f.absent(s.f_tapeWidth, 0.1f);
    f.absent(s.f_tapeEndAngle, 0.09f);
    f.absent(s.f_tapeEndSeuilFlecheDouglasPeucker, -1.0f);
    f.absent(s.f_tapeMinLength, 0.1f);
    f.absent(s.f_tapeOverlap, 0.0f);
    f.absent(s.f_tapeOffset, 0.0f);
    return;
  }
  f.I(s.f_tapeScriptMode);
  f.R(s.f_tapeWidth);
  f.R(s.f_tapeEndAngle);
  // When the block is present without this field, the reader keeps the -1 set before reading,
  // which means no simplification.
  if (f.present("23042015")) f.R(s.f_tapeEndSeuilFlecheDouglasPeucker);
  f.R(s.f_tapeMinLength);
  f.R(s.f_tapeOverlap);
  f.R(s.f_tapeOffset);
  const int64_t tailleReel = int64_t(ReelSize(f.reelType));
  // The position list decides how many stations are written; modes or value lists beyond its
  // length are not stored.
  int32_t stations = lecture ? 0 : s.f_tapeDensitiesPos->Count();
  f.I(stations);
  // A station takes at least a position, a mode and a value count, so 12 bytes with 4-byte reals;
  // the values are checked station by station below.
  if constexpr (lecture) VerifierCompteFibres(f.stream, stations, tailleReel + 8);
  // With 3 positions, 2 modes and 1 value list, the third station is written with mode 0, and the
  // second and third with no values. Reading that back gives three lists of equal length.
  for (int32_t i = 0; i < stations; ++i) {
    float position = lecture ? 0.0f : s.f_tapeDensitiesPos->GET_valeur(i);
    f.R(position);
    if constexpr (lecture) s.f_tapeDensitiesPos->Ajouter(position);
    int32_t mode = 0;
    if constexpr (!lecture) mode = i < s.f_tapeDensitiesMode->Count() ? s.f_tapeDensitiesMode->Items()[size_t(i)] : 0;
    f.I(mode);
    if constexpr (lecture) s.f_tapeDensitiesMode->ajouter(mode);
    // Stays null for the reader, and for a writer whose list is short or has an empty slot, which
    // makes the count below 0.
    const t_liste_reels* valeurs = nullptr;
    if constexpr (!lecture)
      valeurs = i < s.f_tapeDensities->Count() ? s.f_tapeDensities->Items()[size_t(i)].get() : nullptr;
    int32_t n = valeurs ? valeurs->Count() : 0;
    f.I(n);
    if constexpr (lecture) {
      VerifierCompteFibres(f.stream, n, tailleReel);
      auto lues = std::make_unique<t_liste_reels>();
      for (int32_t j = 0; j < n; ++j) {
        float v = 0;
        f.R(v);
        lues->Ajouter(v);
      }
      // Added even when it has no values, so that list i keeps matching position i and mode i.
      s.f_tapeDensities->ajouter(std::move(lues));
    } else {
      for (int32_t j = 0; j < n; ++j) f.R(valeurs->GET_valeur(j));
    }
  }
}

// The whole script: the reader stops at a gate the writer passes (see presentALaLectureScript).
template <class Flux, class Script>
void parcourirScript(Flux& f, Script& s) {
  // The reader returns without touching the stream, so not even the fibre mix is read.
  if (!presentALaLectureScript(f, "16052004")) return;
  parcourirChamps1a13Script(f, s);
  // Between these two stamps only the first fields exist; colour, fibre name and the rest keep the
  // values the script had, apart from those preset before reading.
  if (presentALaLectureScript(f, "24052004")) {
    parcourirChamps14a16Script(f, s);
    if (presentALaLectureScript(f, "02082005")) {
      parcourirChamps17a23Script(f, s);
      parcourirChamps24a41Script(f, s);
      parcourirBlocTapeScript(f, s);
      parcourirChamps43a63Script(f, s);
    } else {
      // Reached only by the reader, since the writer passes the gate above whatever its stamp.
      if constexpr (Flux::kLecture) appliquerGroupe02082005Script(s);
    }
  }
  // The mix closes the record and is reached from every branch above except the early return, so
  // it must directly follow the last field of each.
  if constexpr (Flux::kLecture) s.f_FibreList->Lire_Stream(f.stream, f.version, f.reelType);
  else s.f_FibreList->ecrire_sur_stream(f.stream, f.version, f.reelType);
}

}  // namespace

// ---- t_ScriptStringSail ----

void t_ScriptStringSail::Lire_Stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  // Done before any date test, so it applies even when the stamp is too old for a script to be
  // read.
  preselectionnerChampsScript(*this);
  t_LectureEnregistrement lecteur{p_stream, p_version, p_reelType};
  parcourirScript(lecteur, *this);
}

void t_ScriptStringSail::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                           t_ReelTypeEnum p_reelType) const {
  // The script is const here, so the shared functions are instantiated with a const Script and can
  // only read its fields.
  t_EcritureEnregistrement ecrivain{p_stream, p_version, p_reelType};
  parcourirScript(ecrivain, *this);
}

// ---- t_liste_ScriptStringSail ----

void t_liste_ScriptStringSail::Lire_Stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  // With an older stamp no count is read, and the list keeps the scripts it already has.
  if (!VersionPosterieureA("16052004", p_version)) return;
  vider();
  const int32_t n = ReadIntegerFromStream(p_stream);
  // The smallest script is 64 bytes: four points at 12 bytes, two list counts and two pass counts.
  VerifierCompteFibres(p_stream, n, kOctetsMinScript);
  for (int32_t i = 0; i < n; ++i) {
    // A script that fails to read is freed here; those before it stay.
    auto script = std::make_unique<t_ScriptStringSail>();
    script->Lire_Stream(p_stream, p_version, p_reelType);
    // The list takes ownership only after a complete read.
    ajouter(std::move(script));
  }
}

void t_liste_ScriptStringSail::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                                 t_ReelTypeEnum p_reelType) const {
  WriteIntegerToStream(p_stream, Count());
  // The count above includes null entries, so each one is written as a default script; skipping it
  // would leave the reader expecting one record too many.
  for (const auto& script : Items()) {
    if (script) script->ecrire_sur_stream(p_stream, p_version, p_reelType);
    else t_ScriptStringSail().ecrire_sur_stream(p_stream, p_version, p_reelType);
  }
}
