// The fibre-script record of the design stream and the zone's script list record.

#include <memory>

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

struct t_gateScript {
  const t_chaine8& version;
  bool operator()(const char* p_date) const { return VersionPosterieureA(p_date, version); }
};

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
  s.f_tapeEndSeuilFlecheDouglasPeucker = -1;
  s.f_customMode = 0;
}

// ---- Fields 1 to 13 ----

void lireCourbesRefScript(t_ScriptStringSail& s, TStream& p_stream, const t_gateScript& apres,
                          t_ReelTypeEnum p_reelType) {
  const bool avecExtensions = apres("03082011");
  s.f_liste_RefCurveStringSailScript->vider();
  const int32_t m = ReadIntegerFromStream(p_stream);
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

void lirePointsCourbeScript(t_liste_vect2& pv_courbe, TStream& p_stream, t_ReelTypeEnum p_reelType) {
  const int32_t k = ReadIntegerFromStream(p_stream);
  VerifierCompteFibres(p_stream, k, 2 * int64_t(ReelSize(p_reelType)));
  for (int32_t i = 0; i < k; ++i) {
    t_vect2 point{0, 0};
    ReadVect2FromStream(p_stream, p_reelType, point);
    pv_courbe.Ajouter(point);
  }
}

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
  VerifierCompteFibres(p_stream, c, 4 + (avecPositions ? int64_t(ReelSize(p_reelType)) : 0));
  for (int32_t i = 0; i < c; ++i) {
    auto courbe = std::make_unique<t_polygone_2d>();
    lirePointsCourbeScript(*courbe, p_stream, p_reelType);
    s.f_densityCurves->Ajouter(std::move(courbe));
    float position = positionCourbeDensiteParDefaut(i, c);
    if (avecPositions) position = ReadReelFromStream(p_stream, p_reelType);
    s.f_densityCurvesPos->Ajouter(position);
  }
}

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
  s.f_VariableNbPassesReel = apres("15022015") ? LireTexteFibres(p_stream, p_version) : std::string();
  s.f_NbPassesRepresentation = ReadIntegerFromStream(p_stream);
}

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

void lireChamps17a23Script(t_ScriptStringSail& s, TStream& p_stream, const t_gateScript& apres,
                           t_ReelTypeEnum p_reelType) {
  s.f_MinimumWidth = ReadReelFromStream(p_stream, p_reelType);
  s.f_Identificateur = ReadShortStringAsStringFromStream(p_stream);
  s.f_Head_NbFibers = ReadIntegerFromStream(p_stream);
  s.f_Head_FixedSpaceBetweenFibers = ReadBooleanFromStream(p_stream);
  s.f_Head_SpaceBetweenFibers = ReadReelFromStream(p_stream, p_reelType);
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

// One body for the reader and the writer: the reader reads a present field or sets its
// absent value, the writer writes a present field. The order here is the stream's.
template <class Flux>
void parcourirChamps24a41Script(Flux& f) {
  auto& s = f.script;
  f.booleen("22102008", s.f_GeodesikFibrePasses, false);
  f.booleen("25012009", s.f_AllowFibreOutsideOutline, true);
  f.booleen("03022010", s.f_IsConstructionLine, false);
  f.booleen("24042013", s.f_PlotOnPatches, false);
  f.booleen("12042011", s.f_UseShapeCurvesLimitedToZoneOutline, false);
  f.reel("01032010", s.f_EquivalentModulusLong, 0);
  if (f.present("13062016")) {
    f.reel(s.f_EquivalentModulusLongTapeFibre1);
    f.reel(s.f_EquivalentModulusLongTapeFibre2);
  } else {
    f.absent(s.f_EquivalentModulusLongTapeFibre1, 0.0f);
    f.absent(s.f_EquivalentModulusLongTapeFibre2, 0.0f);
  }
  if (f.present("22012018")) {
    f.texteCourt(s.f_NatureTapeFibre1);
    f.texteCourt(s.f_NatureTapeFibre2);
  } else {
    f.absent(s.f_NatureTapeFibre1, std::string("N/A"));
    f.absent(s.f_NatureTapeFibre2, std::string("N/A"));
  }
  f.reel("31052016", s.f_ResinWeightRatio, 0);
  f.booleen("18122013", s.f_Scrim, false);
  f.entier("08112015", s.f_ScrimMode, 0);
  f.booleen("15072014", s.f_OffsetPathOnSailOutline, true);
  f.booleen("06052015", s.f_IsScriptSangles, false);
  if (f.present("10052015")) f.texteCourt(s.f_SanglesGroupeTissu);
  else f.absent(s.f_SanglesGroupeTissu, std::string());
  f.booleen("11052015", s.f_SanglesSurCoutures, false);
  if (f.present("12052015")) {
    f.reel(s.f_LargeurSangle);
    f.texteVariable(s.f_VariableLargeurSangle);
  } else {
    // Older webbings were as wide as the head spacing.
    f.absent(s.f_LargeurSangle, s.f_Head_SpaceBetweenFibers);
    f.absent(s.f_VariableLargeurSangle, std::string());
  }
  f.entier("11042018", s.f_QteExportSangle, 2);
  f.entier("07022024", s.f_ModeOddEven, 0);
}

template <class Flux>
void parcourirChamps43a63Script(Flux& f) {
  auto& s = f.script;
  if (f.present("25082014")) {
    f.reel(s.f_tapeScarfOverlap);
    f.reel(s.f_tapeScarfOffset);
    f.entier(s.f_tapeScarfMode);
    f.entier(s.f_tapeLayerIndex);
  } else {
    f.absent(s.f_tapeScarfOverlap, 0.0f);
    f.absent(s.f_tapeScarfOffset, 0.0f);
    f.absent(s.f_tapeScarfMode, 0);
    f.absent(s.f_tapeLayerIndex, 0);
  }
  if (f.present("16072015")) f.texteCourt(s.f_tapeLayerID);
  else f.absent(s.f_tapeLayerID, std::string());
  f.reel("02092014", s.f_tapeConnexionThreshold, 0.1f);
  f.entier("15042015", s.f_tapeNbPathMax, -1);
  if (f.present("08062015")) {
    f.booleen(s.f_tapeOptimiseCnx);
    f.entier(s.f_tapeKeepPasses);
  } else {
    f.absent(s.f_tapeOptimiseCnx, true);
    f.absent(s.f_tapeKeepPasses, 0);
  }
  f.booleen("11062015", s.f_tapeAdjustToZoneOutline, true);
  if (f.present("29092014")) f.vect4(s.f_tapeZoneOutlineMargins);
  else f.absent(s.f_tapeZoneOutlineMargins, t_vect4{0, 0, 0, 0});
  f.reel("01092015", s.f_tapeGlobalOutlineMargin, 0);
  if (f.present("02062015")) {
    f.reel(s.f_tapeRosettePositionSurCourbe);
    f.entier(s.f_tapeRosettePositionSurCourbeMode);
    f.reel(s.f_tapeRosetteAngleIni);
    f.reel(s.f_tapeRosetteAngleFin);
    f.reel(s.f_tapeRosetteRadius);
  } else {
    f.absent(s.f_tapeRosettePositionSurCourbe, 0.5f);
    f.absent(s.f_tapeRosettePositionSurCourbeMode, 1);
    f.absent(s.f_tapeRosetteAngleIni, 0.0f);
    f.absent(s.f_tapeRosetteAngleFin, kTourCompletFluxScript);
    f.absent(s.f_tapeRosetteRadius, 0.1f);
  }
  f.reel("26042017", s.f_tapeRosetteExcentricity, 0);
  f.reel("13062019", s.f_tapeRosetteOffset, 0);
  f.booleen("22022022", s.f_tapeRosetteAutoAlignOnSailOutline, false);
  f.booleen("07062015", s.f_tapeRosetteAutoAdjustDensity, false);
  if (f.present("16042018")) {
    f.reel(s.f_tapeRosetteRayonFctLongueurLatte);
    f.reel(s.f_tapeRosetteLongueurLatteRef);
  } else {
    f.absent(s.f_tapeRosetteRayonFctLongueurLatte, 0.0f);
    f.absent(s.f_tapeRosetteLongueurLatteRef, 0.0f);
  }
  if (f.present("30062015")) {
    f.entier(s.f_tapeAttachToType);
    f.entier(s.f_tapeAttachToIndex);
    f.reel(s.f_tapeAttachToPos);
  } else {
    f.absent(s.f_tapeAttachToType, -1);
    f.absent(s.f_tapeAttachToIndex, -1);
    f.absent(s.f_tapeAttachToPos, 0.0f);
  }
  f.reel("16072015", s.f_tapeAttachToPos2, 1);
  if (f.present("08042018")) {
    f.reel(s.f_tapeDegressionRadius);
    f.reel(s.f_tapeDegressionFactor);
  } else {
    f.absent(s.f_tapeDegressionRadius, 0.0f);
    f.absent(s.f_tapeDegressionFactor, 0.0f);
  }
  f.reel("10042018", s.f_tapeDegressionRandomNess, 0);
  if (f.present("15042018")) {
    f.booleen(s.f_tapeLightSkin);
    f.reel(s.f_tapeLightSkinFactor1);
    f.reel(s.f_tapeLightSkinFactor2);
  } else {
    f.absent(s.f_tapeLightSkin, false);
    f.absent(s.f_tapeLightSkinFactor1, 0.39f);
    f.absent(s.f_tapeLightSkinFactor2, 0.39f);
  }
  if (f.present("26012023")) {
    f.booleen(s.f_JellyFish);
    f.entier(s.f_JellyfishAttachToType);
    f.entier(s.f_JellyfishAttachToIndex);
    f.reel(s.f_JellyfishAttachToPos);
    f.reel(s.f_JellyfishDiameter);
    f.reel(s.f_JellyfishDiameter2);
    f.reel(s.f_JellyfishLongueurLatteRef);
    f.reel(s.f_JellyfishAngleIni);
    f.reel(s.f_JellyfishAngleFin);
    f.booleen(s.f_JellyfishAutoAlignOnSailOutline);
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
  f.entier("22082024", s.f_customMode, 0);
}

struct t_lecteurChampsScript {
  t_ScriptStringSail& script;
  TStream& stream;
  const t_chaine8& version;
  t_ReelTypeEnum reelType;

  bool present(const char* p_date) const { return VersionPosterieureA(p_date, version); }
  void booleen(bool& v) { v = ReadBooleanFromStream(stream); }
  void entier(int32_t& v) { v = ReadIntegerFromStream(stream); }
  void reel(float& v) { v = ReadReelFromStream(stream, reelType); }
  void vect4(t_vect4& v) { ReadVect4FromStream(stream, reelType, v); }
  void texteCourt(std::string& v) { v = ReadShortStringAsStringFromStream(stream); }
  void texteVariable(std::string& v) { v = LireTexteFibres(stream, version); }
  template <class T>
  void absent(T& v, const T& p_valeur) {
    v = p_valeur;
  }
  void booleen(const char* p_date, bool& v, bool p_absent) { present(p_date) ? booleen(v) : absent(v, p_absent); }
  void entier(const char* p_date, int32_t& v, int32_t p_absent) { present(p_date) ? entier(v) : absent(v, p_absent); }
  void reel(const char* p_date, float& v, float p_absent) { present(p_date) ? reel(v) : absent(v, p_absent); }
};

struct t_ecrivainChampsScript {
  const t_ScriptStringSail& script;
  TStream& stream;
  const t_chaine8& version;
  t_ReelTypeEnum reelType;

  bool present(const char* p_date) const { return VersionPosterieureA(p_date, version); }
  void booleen(bool v) { WriteBooleanToStream(stream, v); }
  void entier(int32_t v) { WriteIntegerToStream(stream, v); }
  void reel(float v) { WriteReelToStream(stream, reelType, v); }
  void vect4(const t_vect4& v) { WriteVect4ToStream(stream, reelType, v); }
  void texteCourt(const std::string& v) { WriteStringAsShortStringToStream(stream, v); }
  void texteVariable(const std::string& v) { EcrireTexteFibres(stream, version, v); }
  template <class T, class U>
  void absent(const T&, const U&) {}
  void booleen(const char* p_date, bool v, bool) {
    if (present(p_date)) booleen(v);
  }
  void entier(const char* p_date, int32_t v, int32_t) {
    if (present(p_date)) entier(v);
  }
  void reel(const char* p_date, float v, float) {
    if (present(p_date)) reel(v);
  }
};

// ---- Field 42: the tape block ----

void lireBlocTapeScript(t_ScriptStringSail& s, TStream& p_stream, const t_gateScript& apres,
                        t_ReelTypeEnum p_reelType) {
  s.f_tapeDensities->vider();
  s.f_tapeDensitiesPos->vider();
  s.f_tapeDensitiesMode->vider();
  if (!apres("30072014")) {
    s.f_tapeScriptMode = -1;
    s.f_tapeWidth = 0.1f;
    s.f_tapeEndAngle = 0.09f;
    s.f_tapeEndSeuilFlecheDouglasPeucker = -1;
    s.f_tapeMinLength = 0.1f;
    s.f_tapeOverlap = 0;
    s.f_tapeOffset = 0;
    return;
  }
  s.f_tapeScriptMode = ReadIntegerFromStream(p_stream);
  s.f_tapeWidth = ReadReelFromStream(p_stream, p_reelType);
  s.f_tapeEndAngle = ReadReelFromStream(p_stream, p_reelType);
  if (apres("23042015")) s.f_tapeEndSeuilFlecheDouglasPeucker = ReadReelFromStream(p_stream, p_reelType);
  s.f_tapeMinLength = ReadReelFromStream(p_stream, p_reelType);
  s.f_tapeOverlap = ReadReelFromStream(p_stream, p_reelType);
  s.f_tapeOffset = ReadReelFromStream(p_stream, p_reelType);
  const int64_t tailleReel = int64_t(ReelSize(p_reelType));
  const int32_t stations = ReadIntegerFromStream(p_stream);
  VerifierCompteFibres(p_stream, stations, tailleReel + 8);
  for (int32_t i = 0; i < stations; ++i) {
    s.f_tapeDensitiesPos->Ajouter(ReadReelFromStream(p_stream, p_reelType));
    s.f_tapeDensitiesMode->ajouter(ReadIntegerFromStream(p_stream));
    const int32_t n = ReadIntegerFromStream(p_stream);
    VerifierCompteFibres(p_stream, n, tailleReel);
    auto valeurs = std::make_unique<t_liste_reels>();
    for (int32_t j = 0; j < n; ++j) valeurs->Ajouter(ReadReelFromStream(p_stream, p_reelType));
    s.f_tapeDensities->ajouter(std::move(valeurs));
  }
}

void ecrireBlocTapeScript(const t_ScriptStringSail& s, TStream& p_stream, const t_gateScript& apres,
                          t_ReelTypeEnum p_reelType) {
  if (!apres("30072014")) return;
  WriteIntegerToStream(p_stream, s.f_tapeScriptMode);
  WriteReelToStream(p_stream, p_reelType, s.f_tapeWidth);
  WriteReelToStream(p_stream, p_reelType, s.f_tapeEndAngle);
  if (apres("23042015")) WriteReelToStream(p_stream, p_reelType, s.f_tapeEndSeuilFlecheDouglasPeucker);
  WriteReelToStream(p_stream, p_reelType, s.f_tapeMinLength);
  WriteReelToStream(p_stream, p_reelType, s.f_tapeOverlap);
  WriteReelToStream(p_stream, p_reelType, s.f_tapeOffset);
  // The station count is the positions'; a mode or value list it lacks is written as 0 / empty.
  const int32_t stations = s.f_tapeDensitiesPos->Count();
  WriteIntegerToStream(p_stream, stations);
  for (int32_t i = 0; i < stations; ++i) {
    WriteReelToStream(p_stream, p_reelType, s.f_tapeDensitiesPos->GET_valeur(i));
    WriteIntegerToStream(p_stream, i < s.f_tapeDensitiesMode->Count() ? s.f_tapeDensitiesMode->Items()[size_t(i)] : 0);
    const t_liste_reels* valeurs = i < s.f_tapeDensities->Count() ? s.f_tapeDensities->Items()[size_t(i)].get()
                                                                   : nullptr;
    const int32_t n = valeurs ? valeurs->Count() : 0;
    WriteIntegerToStream(p_stream, n);
    for (int32_t j = 0; j < n; ++j) WriteReelToStream(p_stream, p_reelType, valeurs->GET_valeur(j));
  }
}

}  // namespace

// ---- t_ScriptStringSail ----

void t_ScriptStringSail::Lire_Stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  const t_gateScript apres{p_version};
  preselectionnerChampsScript(*this);
  if (!apres("16052004")) return;
  lireChamps1a13Script(*this, p_stream, apres, p_reelType, p_version);
  if (apres("24052004")) {
    f_FiberColor = ReadColorFromStream(p_stream);
    f_FiberName = ReadShortStringAsStringFromStream(p_stream);
    f_FiberId = ReadIntegerFromStream(p_stream);
    if (apres("02082005")) {
      lireChamps17a23Script(*this, p_stream, apres, p_reelType);
      t_lecteurChampsScript lecteur{*this, p_stream, p_version, p_reelType};
      parcourirChamps24a41Script(lecteur);
      lireBlocTapeScript(*this, p_stream, apres, p_reelType);
      parcourirChamps43a63Script(lecteur);
    } else {
      appliquerGroupe02082005Script(*this);
    }
  }
  f_FibreList->Lire_Stream(p_stream, p_version, p_reelType);
}

void t_ScriptStringSail::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                           t_ReelTypeEnum p_reelType) const {
  const t_gateScript apres{p_version};
  ecrireChamps1a13Script(*this, p_stream, apres, p_reelType, p_version);
  ecrireChamps14a23Script(*this, p_stream, p_reelType);
  t_ecrivainChampsScript ecrivain{*this, p_stream, p_version, p_reelType};
  parcourirChamps24a41Script(ecrivain);
  ecrireBlocTapeScript(*this, p_stream, apres, p_reelType);
  parcourirChamps43a63Script(ecrivain);
  f_FibreList->ecrire_sur_stream(p_stream, p_version, p_reelType);
}

// ---- t_liste_ScriptStringSail ----

void t_liste_ScriptStringSail::Lire_Stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  if (!VersionPosterieureA("16052004", p_version)) return;
  vider();
  const int32_t n = ReadIntegerFromStream(p_stream);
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
  WriteIntegerToStream(p_stream, Count());
  for (const auto& script : Items()) {
    if (script) script->ecrire_sur_stream(p_stream, p_version, p_reelType);
    else t_ScriptStringSail().ecrire_sur_stream(p_stream, p_version, p_reelType);
  }
}
