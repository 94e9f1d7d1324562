// The fibre-script record of the design stream and the zone's script list record.

#include <memory>

#include "foundation/record_walk.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/text_encoding.h"
#include "sail/fibres/fibre_mix.h"
#include "sail/fibres/flux_fibres.h"
#include "sail/fibres/rw_StringSail.h"

namespace {

// 2π as a single, the full turn of the rosettes and jellyfish.
constexpr float kTourCompletFluxScript = 6.2831855f;
// Fields 1 to 4 (twelve Int32) and the four counts and pass counts always present.
constexpr int64_t kOctetsMinScript = 4 * 12 + 4 * 4;

// Answers whether the stream's stamp is later than a given one, which decides if a field is
// present. It keeps a reference, so the stamp must outlive the gate.
struct t_gateScript {
  const t_chaine8& version;
  bool operator()(const char* p_date) const { return VersionPosterieureA(p_date, version); }
};

// Three Int32 in a fixed order, 12 bytes. The four points that open each script make up the first
// 48 bytes of its least size.
t_RefPointStringSailScript lirePointRefScript(TStream& p_stream) {
  t_RefPointStringSailScript point;
  point.RefObjetType = ReadIntegerFromStream(p_stream);
  point.RefObjectId = ReadIntegerFromStream(p_stream);
  point.PointIdOnRefObject = ReadIntegerFromStream(p_stream);
  return point;
}

void ecrirePointRefScript(TStream& p_stream, const t_RefPointStringSailScript& p_point) {
  WriteIntegerToStream(p_stream, p_point.RefObjetType);
  WriteIntegerToStream(p_stream, p_point.RefObjectId);
  WriteIntegerToStream(p_stream, p_point.PointIdOnRefObject);
}

// The values a script holds before anything is read, whatever the stamp.
void preselectionnerChampsScript(t_ScriptStringSail& s) {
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
  // Needed before the reading: the tape block has a form without this field, and its reader then
  // leaves the value as it stands.
  s.f_tapeEndSeuilFlecheDouglasPeucker = -1;
  s.f_customMode = 0;
}

// ---- Fields 1 to 13 ----

void lireCourbesRefScript(t_ScriptStringSail& s, TStream& p_stream, const t_gateScript& apres,
                          t_ReelTypeEnum p_reelType) {
  // One stamp governs the four extension values of a curve. When they are missing, the curve keeps
  // the values it was constructed with.
  const bool avecExtensions = apres("03082011");
  s.f_liste_RefCurveStringSailScript->vider();
  const int32_t m = ReadIntegerFromStream(p_stream);
  // The check gets the bytes one curve takes: 8 for type and id, and with extensions two reals and
  // two more Int32. With 4-byte reals that is 8 + 8 + 8 = 24.
  VerifierCompteFibres(p_stream, m, 8 + (avecExtensions ? 2 * int64_t(ReelSize(p_reelType)) + 8 : 0));
  for (int32_t i = 0; i < m; ++i) {
    t_RefCurveStringSailScript courbe;
    courbe.RefObjectType = ReadIntegerFromStream(p_stream);
    courbe.RefObjectId = ReadIntegerFromStream(p_stream);
    if (avecExtensions) {
      courbe.CurveExtStart = ReadReelFromStream(p_stream, p_reelType);
      courbe.CurveExtEnd = ReadReelFromStream(p_stream, p_reelType);
      courbe.CurveExtStartUnit = ReadIntegerFromStream(p_stream);
      courbe.CurveExtEndUnit = ReadIntegerFromStream(p_stream);
    }
    s.f_liste_RefCurveStringSailScript->ajouter(courbe);
  }
}

// Adds to the curve without emptying it, so the caller must pass an empty one: the single density
// curve is emptied first, and the others are newly made.
void lirePointsCourbeScript(t_liste_vect2& pv_courbe, TStream& p_stream, t_ReelTypeEnum p_reelType) {
  const int32_t k = ReadIntegerFromStream(p_stream);
  VerifierCompteFibres(p_stream, k, 2 * int64_t(ReelSize(p_reelType)));
  for (int32_t i = 0; i < k; ++i) {
    t_vect2 point{0, 0};
    ReadVect2FromStream(p_stream, p_reelType, point);
    pv_courbe.Ajouter(point);
  }
}

// A missing curve is written as a count of 0 and so reads back as a curve without points.
void ecrirePointsCourbeScript(const t_liste_vect2* p_courbe, TStream& p_stream, t_ReelTypeEnum p_reelType) {
  const int32_t k = p_courbe ? p_courbe->Count() : 0;
  WriteIntegerToStream(p_stream, k);
  for (int32_t i = 0; i < k; ++i) WriteVect2ToStream(p_stream, p_reelType, p_courbe->Items()[size_t(i)]);
}

// Curve i of c sits at i / (c - 1) unless a position is stored; a lone curve sits at 0.
float positionCourbeDensiteParDefaut(int32_t i, int32_t c) { return c > 1 ? float(i) / float(c - 1) : 0.0f; }

void lireCourbesDensiteScript(t_ScriptStringSail& s, TStream& p_stream, const t_gateScript& apres,
                              t_ReelTypeEnum p_reelType) {
  const bool avecPositions = apres("12022014");
  s.f_densityCurves->vider();
  s.f_densityCurvesPos->vider();
  const int32_t c = ReadIntegerFromStream(p_stream);
  // The least a density curve can take is its own 4-byte point count, plus its position when the
  // stream has one; an empty curve is valid.
  VerifierCompteFibres(p_stream, c, 4 + (avecPositions ? int64_t(ReelSize(p_reelType)) : 0));
  for (int32_t i = 0; i < c; ++i) {
    auto courbe = std::make_unique<t_polygone_2d>();
    lirePointsCourbeScript(*courbe, p_stream, p_reelType);
    s.f_densityCurves->Ajouter(std::move(courbe));
    // Five curves without stored positions are spread over 0, 0.25, 0.5, 0.75 and 1.
    float position = positionCourbeDensiteParDefaut(i, c);
    // The position follows the points of its own curve, so it can only be read here and not in a
    // loop of its own.
    if (avecPositions) position = ReadReelFromStream(p_stream, p_reelType);
    s.f_densityCurvesPos->Ajouter(position);
  }
}

// Reads the fields in stream order. Nothing in the record marks where a field begins, so a gate
// that differs from the writer's would shift all that follows.
void lireChamps1a13Script(t_ScriptStringSail& s, TStream& p_stream, const t_gateScript& apres,
                          t_ReelTypeEnum p_reelType, const t_chaine8& p_version) {
  s.f_StartPointA = lirePointRefScript(p_stream);
  s.f_StartPointB = lirePointRefScript(p_stream);
  s.f_EndPointA = lirePointRefScript(p_stream);
  s.f_EndPointB = lirePointRefScript(p_stream);
  lireCourbesRefScript(s, p_stream, apres, p_reelType);
  s.f_densityCurve->vider();
  lirePointsCourbeScript(*s.f_densityCurve, p_stream, p_reelType);
  if (apres("25082010")) {
    lireCourbesDensiteScript(s, p_stream, apres, p_reelType);
    s.f_MultiDensityCurvesMode = ReadBooleanFromStream(p_stream);
  }
  s.f_NbPassesReel = ReadIntegerFromStream(p_stream);
  // The text stands between the two pass counts. An older stream has none, and the value is
  // emptied so that no earlier text remains.
  s.f_VariableNbPassesReel = apres("15022015") ? LireTexteFibres(p_stream, p_version) : std::string();
  s.f_NbPassesRepresentation = ReadIntegerFromStream(p_stream);
}

// The mirror of lireChamps1a13Script: the same order and the same stamps. A field added to one has
// to be added to the other at the same place.
void ecrireChamps1a13Script(const t_ScriptStringSail& s, TStream& p_stream, const t_gateScript& apres,
                            t_ReelTypeEnum p_reelType, const t_chaine8& p_version) {
  ecrirePointRefScript(p_stream, s.f_StartPointA);
  ecrirePointRefScript(p_stream, s.f_StartPointB);
  ecrirePointRefScript(p_stream, s.f_EndPointA);
  ecrirePointRefScript(p_stream, s.f_EndPointB);
  const t_liste_RefCurveStringSailScript& courbesRef = *s.f_liste_RefCurveStringSailScript;
  WriteIntegerToStream(p_stream, courbesRef.Count());
  for (const t_RefCurveStringSailScript& courbe : courbesRef.Items()) {
    WriteIntegerToStream(p_stream, courbe.RefObjectType);
    WriteIntegerToStream(p_stream, courbe.RefObjectId);
    if (apres("03082011")) {
      WriteReelToStream(p_stream, p_reelType, courbe.CurveExtStart);
      WriteReelToStream(p_stream, p_reelType, courbe.CurveExtEnd);
      WriteIntegerToStream(p_stream, courbe.CurveExtStartUnit);
      WriteIntegerToStream(p_stream, courbe.CurveExtEndUnit);
    }
  }
  ecrirePointsCourbeScript(s.f_densityCurve.get(), p_stream, p_reelType);
  if (apres("25082010")) {
    // The number of curves rules the loop, not the number of positions, because the reader expects
    // one position for each curve.
    const int32_t c = s.f_densityCurves->Count();
    WriteIntegerToStream(p_stream, c);
    for (int32_t i = 0; i < c; ++i) {
      ecrirePointsCourbeScript(s.f_densityCurves->get_element(i), p_stream, p_reelType);
      if (apres("12022014")) {
        // A position list shorter than the curves gives the positions a reader would.
        const float position = i < s.f_densityCurvesPos->Count() ? s.f_densityCurvesPos->GET_valeur(i)
                                                                 : positionCourbeDensiteParDefaut(i, c);
        WriteReelToStream(p_stream, p_reelType, position);
      }
    }
    WriteBooleanToStream(p_stream, s.f_MultiDensityCurvesMode);
  }
  WriteIntegerToStream(p_stream, s.f_NbPassesReel);
  if (apres("15022015")) EcrireTexteFibres(p_stream, p_version, s.f_VariableNbPassesReel);
  WriteIntegerToStream(p_stream, s.f_NbPassesRepresentation);
}

// ---- Fields 14 to 23 ----

// A stream of 02082005 or before holds no pass head and nothing after field 16.
void appliquerGroupe02082005Script(t_ScriptStringSail& s) {
  s.f_MinimumWidth = 0;
  s.f_Identificateur.clear();
  // A head of one fibre makes the report describe the script by its fibre name and not by its mix.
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
  // With a denier of 0 the report works out a mass of 0 for such a script.
  s.f_FiberDenier = 0;
  // Scrim, offset and webbing values as before anything was read.
  preselectionnerChampsScript(s);
}

void lireChamps17a23Script(t_ScriptStringSail& s, TStream& p_stream, const t_gateScript& apres,
                           t_ReelTypeEnum p_reelType) {
  s.f_MinimumWidth = ReadReelFromStream(p_stream, p_reelType);
  s.f_Identificateur = ReadShortStringAsStringFromStream(p_stream);
  s.f_Head_NbFibers = ReadIntegerFromStream(p_stream);
  s.f_Head_FixedSpaceBetweenFibers = ReadBooleanFromStream(p_stream);
  s.f_Head_SpaceBetweenFibers = ReadReelFromStream(p_stream, p_reelType);
  // Both flags came in with the same stamp. Without them a group keeps its first and last path.
  const bool avecInclusions = apres("06122005");
  s.f_IncludePathAtBeginningOfGroup = avecInclusions ? ReadBooleanFromStream(p_stream) : true;
  s.f_IncludePathAtEndOfGroup = avecInclusions ? ReadBooleanFromStream(p_stream) : true;
  s.f_FiberDenier = apres("16012007") ? ReadReelFromStream(p_stream, p_reelType) : 0.0f;
}

// Written whatever the target stamp.
void ecrireChamps14a23Script(const t_ScriptStringSail& s, TStream& p_stream, t_ReelTypeEnum p_reelType) {
  WriteColorToStream(p_stream, s.f_FiberColor);
  WriteStringAsShortStringToStream(p_stream, s.f_FiberName);
  WriteIntegerToStream(p_stream, s.f_FiberId);
  WriteReelToStream(p_stream, p_reelType, s.f_MinimumWidth);
  // The identifier is held to 255 characters.
  WriteStringAsShortStringToStream(p_stream,
                                   Utf8Left(s.f_Identificateur, t_ScriptStringSail::kLongueurMaxIdentificateur));
  WriteIntegerToStream(p_stream, s.f_Head_NbFibers);
  WriteBooleanToStream(p_stream, s.f_Head_FixedSpaceBetweenFibers);
  WriteReelToStream(p_stream, p_reelType, s.f_Head_SpaceBetweenFibers);
  WriteBooleanToStream(p_stream, s.f_IncludePathAtBeginningOfGroup);
  WriteBooleanToStream(p_stream, s.f_IncludePathAtEndOfGroup);
  WriteReelToStream(p_stream, p_reelType, s.f_FiberDenier);
}

// ---- Fields 24 to 63 ----

// A variable text of a fibre script, in the form of the stream's stamp.
template <class Flux, class Texte>
void texteVariableScript(Flux& f, Texte& v) {
  // The branch is chosen at compile time because the writer receives a const script, for which the
  // assignment would not compile.
  if constexpr (Flux::kLecture) v = LireTexteFibres(f.stream, f.version);
  else EcrireTexteFibres(f.stream, f.version, v);
}

// One body for the reader and the writer: the reader reads a present field or sets its
// absent value, the writer writes a present field. The order here is the stream's.
template <class Flux, class Script>
void parcourirChamps24a41Script(Flux& f, Script& s) {
  // Each call carries the stamp of its field and the value used when it is absent. The stamps do
  // not rise from line to line: a field added later may stand before an older one, so a line must
  // not be moved to sort them.
  f.B("22102008", s.f_GeodesikFibrePasses, false);
  f.B("25012009", s.f_AllowFibreOutsideOutline, true);
  f.B("03022010", s.f_IsConstructionLine, false);
  f.B("24042013", s.f_PlotOnPatches, false);
  f.B("12042011", s.f_UseShapeCurvesLimitedToZoneOutline, false);
  f.R("01032010", s.f_EquivalentModulusLong, 0);
  // The two tape moduli share one stamp and are either both present or both absent; the same
  // pattern serves the other groups below.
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
  // The default of 0 counts as no ratio in the production report, which then shows N/A and gives
  // up its resin total.
  f.R("31052016", s.f_ResinWeightRatio, 0);
  f.B("18122013", s.f_Scrim, false);
  f.I("08112015", s.f_ScrimMode, 0);
  f.B("15072014", s.f_OffsetPathOnSailOutline, true);
  f.B("06052015", s.f_IsScriptSangles, false);
  if (f.present("10052015")) f.S(s.f_SanglesGroupeTissu);
  else f.absent(s.f_SanglesGroupeTissu, std::string());
  f.B("11052015", s.f_SanglesSurCoutures, false);
  // The fallback uses the head spacing, which fields 17 to 23 must have filled before this walk.
  // It replaces the 0.02 set in advance: a spacing of 0.05 gives a webbing of 0.05.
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

// Continues the stream right after the tape block, again with one body for both directions. The
// rosette, attachment, degression and jellyfish groups each have their own stamp, so one can be
// missing while a later one is present.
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
  // Read on its own although it follows the layer index, because it came with a later stamp than
  // the group above.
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
  // Without the group a rosette sits at 0.5 on its curve, with angles running from 0 to 2π, a full
  // turn.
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
  // The second attachment position has its own stamp. It falls back to 1 where the first falls
  // back to 0, so an older script runs from one end value to the other.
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
  // Ten values under one stamp. The absent branch must set all ten, or a script that is read again
  // would keep values of its earlier state.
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
  // The last field of the script itself; the fibre mix record follows directly in the stream.
  f.I("22082024", s.f_customMode, 0);
}

// ---- Field 42: the tape block ----

// The reader empties the density lists first and reads them back station by station;
// the writer writes as many stations as positions, a mode or value list it lacks as 0 or
// empty.
template <class Flux, class Script>
void parcourirBlocTapeScript(Flux& f, Script& s) {
  constexpr bool lecture = Flux::kLecture;
  // Done before the stamp is tested, so a stream without the tape block also leaves the script
  // without density stations.
  if constexpr (lecture) {
    s.f_tapeDensities->vider();
    s.f_tapeDensitiesPos->vider();
    s.f_tapeDensitiesMode->vider();
  }
  // The early return skips the stations as well: for such a stamp the reader takes nothing from
  // the stream and the writer puts nothing into it.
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
  // No absent value is given here, unlike the other fields: the -1 set before the reading stands.
  if (f.present("23042015")) f.R(s.f_tapeEndSeuilFlecheDouglasPeucker);
  f.R(s.f_tapeMinLength);
  f.R(s.f_tapeOverlap);
  f.R(s.f_tapeOffset);
  const int64_t tailleReel = int64_t(ReelSize(f.reelType));
  // For the writer this is the count to store; for the reader it is a placeholder that the next
  // call replaces with the stored count.
  int32_t stations = lecture ? 0 : s.f_tapeDensitiesPos->Count();
  f.I(stations);
  // A station takes at least one real for its position and two Int32, its mode and its number of
  // values, hence the 8.
  if constexpr (lecture) VerifierCompteFibres(f.stream, stations, tailleReel + 8);
  for (int32_t i = 0; i < stations; ++i) {
    // The local value serves both directions: the writer loads it from the list before the call,
    // the reader stores it in the list after. Position, mode and values are added once per
    // station, so the three lists share their index.
    float position = lecture ? 0.0f : s.f_tapeDensitiesPos->GET_valeur(i);
    f.R(position);
    if constexpr (lecture) s.f_tapeDensitiesPos->Ajouter(position);
    int32_t mode = 0;
    if constexpr (!lecture) mode = i < s.f_tapeDensitiesMode->Count() ? s.f_tapeDensitiesMode->Items()[size_t(i)] : 0;
    f.I(mode);
    if constexpr (lecture) s.f_tapeDensitiesMode->ajouter(mode);
    // A station without a value list stays null here and is written with a count of 0.
    const t_liste_reels* valeurs = nullptr;
    if constexpr (!lecture)
      valeurs = i < s.f_tapeDensities->Count() ? s.f_tapeDensities->Items()[size_t(i)].get() : nullptr;
    int32_t n = valeurs ? valeurs->Count() : 0;
    f.I(n);
    // The values are gathered in a list of their own, which passes to the script only once all of
    // them are read.
    if constexpr (lecture) {
      VerifierCompteFibres(f.stream, n, tailleReel);
      auto lues = std::make_unique<t_liste_reels>();
      for (int32_t j = 0; j < n; ++j) {
        float v = 0;
        f.R(v);
        lues->Ajouter(v);
      }
      s.f_tapeDensities->ajouter(std::move(lues));
    } else {
      for (int32_t j = 0; j < n; ++j) f.R(valeurs->GET_valeur(j));
    }
  }
}

}  // namespace

// ---- t_ScriptStringSail ----

void t_ScriptStringSail::Lire_Stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  const t_gateScript apres{p_version};
  // Comes before the stamp test, so a script from a stream too old to hold one still has these
  // values defined.
  preselectionnerChampsScript(*this);
  // Leaves without taking a byte from the stream, the fibre mix included.
  if (!apres("16052004")) return;
  lireChamps1a13Script(*this, p_stream, apres, p_reelType, p_version);
  // The stamps are nested from oldest to newest: the first adds colour, name and fibre id, the
  // second all the rest. A stream between the two gets fixed values for that rest.
  if (apres("24052004")) {
    f_FiberColor = ReadColorFromStream(p_stream);
    f_FiberName = ReadShortStringAsStringFromStream(p_stream);
    f_FiberId = ReadIntegerFromStream(p_stream);
    if (apres("02082005")) {
      lireChamps17a23Script(*this, p_stream, apres, p_reelType);
      // One reader goes through the three walks in turn, and the tape block has to stay between
      // the other two, as field 42 lies there in the stream.
      t_LectureEnregistrement lecteur{p_stream, p_version, p_reelType};
      parcourirChamps24a41Script(lecteur, *this);
      parcourirBlocTapeScript(lecteur, *this);
      parcourirChamps43a63Script(lecteur, *this);
    } else {
      appliquerGroupe02082005Script(*this);
    }
  }
  // Outside the stamp tests because the mix closes the record in the short forms as well as in the
  // full one.
  f_FibreList->Lire_Stream(p_stream, p_version, p_reelType);
}

void t_ScriptStringSail::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                           t_ReelTypeEnum p_reelType) const {
  // The parts follow the order of Lire_Stream, but fields 14 to 23 are written without a stamp
  // test; only the other parts consult the target stamp.
  const t_gateScript apres{p_version};
  ecrireChamps1a13Script(*this, p_stream, apres, p_reelType, p_version);
  ecrireChamps14a23Script(*this, p_stream, p_reelType);
  t_EcritureEnregistrement ecrivain{p_stream, p_version, p_reelType};
  parcourirChamps24a41Script(ecrivain, *this);
  parcourirBlocTapeScript(ecrivain, *this);
  parcourirChamps43a63Script(ecrivain, *this);
  f_FibreList->ecrire_sur_stream(p_stream, p_version, p_reelType);
}

// ---- t_liste_ScriptStringSail ----

void t_liste_ScriptStringSail::Lire_Stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  // Returns before the list is emptied, so with a stamp this old the scripts already held stay.
  if (!VersionPosterieureA("16052004", p_version)) return;
  vider();
  const int32_t n = ReadIntegerFromStream(p_stream);
  // The least size of a script is 4 * 12 + 4 * 4 = 64 bytes: four points, then the counts of
  // reference curves and density points and the two pass counts.
  VerifierCompteFibres(p_stream, n, kOctetsMinScript);
  for (int32_t i = 0; i < n; ++i) {
    // A script that fails to read is freed here; those before it stay.
    auto script = std::make_unique<t_ScriptStringSail>();
    script->Lire_Stream(p_stream, p_version, p_reelType);
    ajouter(std::move(script));
  }
}

void t_liste_ScriptStringSail::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                                 t_ReelTypeEnum p_reelType) const {
  // The count includes null entries, so each of them must also produce a full record. A default
  // script is written in its place; leaving it out would make the reader take the data that
  // follows for a script.
  WriteIntegerToStream(p_stream, Count());
  for (const auto& script : Items()) {
    if (script) script->ecrire_sur_stream(p_stream, p_version, p_reelType);
    else t_ScriptStringSail().ecrire_sur_stream(p_stream, p_version, p_reelType);
  }
}
