#pragma once
// Fibre scripts: one family of fibre passes or tapes that the string-sail layout lays on
// a zone (its end points, shape and density curves, pass count, fibre or tape, pass head,
// the webbing, jellyfish, rosette and tape parameters, and the results written back),
// and the owning script list of a zone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "sail/zones/liste_coquille.h"

class TStream;
class t_liste_vect2;
class t_liste_polygone_2d;
class t_liste_reels;
class t_liste_liste_reels;
class t_liste_indice;
class t_FibreList;
class t_CatalogueTape;
struct t_VariableTableCollect;
struct t_VariableTableResolve;

// A point of a zone object; unset when any value is negative.
struct t_RefPointStringSailScript {
  int32_t RefObjetType = -1;
  int32_t RefObjectId = -1;
  int32_t PointIdOnRefObject = -1;

  bool IsSet() const { return RefObjetType >= 0 && RefObjectId >= 0 && PointIdOnRefObject >= 0; }
  bool operator==(const t_RefPointStringSailScript&) const = default;
};

// A shape curve: a stretch of the zone outline (type 0, from corner RefObjectId to the
// next) or the zone's shape curve RefObjectId, extended at both ends.
struct t_RefCurveStringSailScript {
  int32_t RefObjectType = 0;
  int32_t RefObjectId = 0;
  float CurveExtStart = 0;  // 1e-6 or less in magnitude: no extension
  float CurveExtEnd = 0;
  int32_t CurveExtStartUnit = 0;  // 0: a length, otherwise a fraction of the developed length
  int32_t CurveExtEndUnit = 0;

  bool operator==(const t_RefCurveStringSailScript&) const = default;
};

class t_liste_RefCurveStringSailScript : public t_valueList<t_RefCurveStringSailScript> {
public:
  int32_t ajouter(const t_RefCurveStringSailScript& p_curve) { return add(p_curve); }
  t_RefCurveStringSailScript get_RefCurve(int32_t p_indice) const { return get(p_indice); }
  void SupprimerRefCurve(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};

// Published fields: a getter of the field's name without "f_" and a setter "Set" + name.
#define TRIMORA_SCRIPT_PROPRIETE(Type, Nom) \
  Type Nom() const { return f_##Nom; }      \
  void Set##Nom(Type p_valeur) { f_##Nom = p_valeur; }
#define TRIMORA_SCRIPT_TEXTE(Nom)                      \
  const std::string& Nom() const { return f_##Nom; } \
  void Set##Nom(const std::string& p_valeur) { f_##Nom = p_valeur; }
#define TRIMORA_SCRIPT_LISTE(Type, Nom)          \
  Type& Nom() { return *f_##Nom; }               \
  const Type& Nom() const { return *f_##Nom; }

class t_ScriptStringSail {
public:
  // An identifier is a short string.
  static constexpr size_t kLongueurMaxIdentificateur = 255;

  bool f_Active = true;  // not stored
  t_RefPointStringSailScript f_StartPointA;
  t_RefPointStringSailScript f_StartPointB;
  t_RefPointStringSailScript f_EndPointA;
  t_RefPointStringSailScript f_EndPointB;
  std::unique_ptr<t_liste_RefCurveStringSailScript> f_liste_RefCurveStringSailScript;  // shape curves
  std::unique_ptr<t_liste_vect2> f_densityCurve;          // (relative position, density factor)
  std::unique_ptr<t_liste_polygone_2d> f_densityCurves;   // multi-curve mode
  std::unique_ptr<t_liste_reels> f_densityCurvesPos;      // one per curve of f_densityCurves
  bool f_MultiDensityCurvesMode = false;
  int32_t f_NbPassesReel = 20;
  std::string f_VariableNbPassesReel;  // parametric text of the pass count
  int32_t f_NbPassesRepresentation = 10;
  TColor f_FiberColor = 0;
  std::string f_FiberName;  // a tape script: the tape's catalogue line
  float f_FiberDenier = 0;
  int32_t f_FiberId = -1;
  float f_EquivalentModulusLong = 0;
  float f_EquivalentModulusLongTapeFibre1 = 0;
  float f_EquivalentModulusLongTapeFibre2 = 0;
  std::string f_NatureTapeFibre1 = "N/A";
  std::string f_NatureTapeFibre2 = "N/A";
  float f_ResinWeightRatio = 0;
  float f_MinimumWidth = -1;
  bool f_AllowFibreOutsideOutline = false;
  std::string f_Identificateur;  // at most 255 characters
  int32_t f_Head_NbFibers = 1;   // 0: the fibres of the fibre mix
  bool f_Head_FixedSpaceBetweenFibers = true;
  float f_Head_SpaceBetweenFibers = 0.01f;
  bool f_IncludePathAtBeginningOfGroup = true;
  bool f_IncludePathAtEndOfGroup = true;
  bool f_GeodesikFibrePasses = false;
  bool f_IsConstructionLine = false;
  bool f_PlotOnPatches = false;
  bool f_Scrim = false;
  int32_t f_ScrimMode = 0;
  bool f_UseShapeCurvesLimitedToZoneOutline = false;
  bool f_OffsetPathOnSailOutline = true;
  bool f_IsScriptSangles = false;  // the passes become webbings
  std::string f_SanglesGroupeTissu;
  bool f_SanglesSurCoutures = false;
  float f_LargeurSangle = 0.02f;
  std::string f_VariableLargeurSangle;  // parametric text of the webbing width
  int32_t f_QteExportSangle = 2;
  int32_t f_ModeOddEven = 0;
  int32_t f_customMode = 0;  // 1: the zone keeps its laid passes at a rebuild
  std::unique_ptr<t_FibreList> f_FibreList;
  bool f_JellyFish = false;
  int32_t f_JellyfishAttachToType = -1;
  int32_t f_JellyfishAttachToIndex = -1;
  float f_JellyfishAttachToPos = 0;
  float f_JellyfishDiameter = 0;
  float f_JellyfishDiameter2 = -1;
  float f_JellyfishLongueurLatteRef = 0;
  float f_JellyfishAngleIni = 0;  // radians
  float f_JellyfishAngleFin = 6.2831855f;
  bool f_JellyfishAutoAlignOnSailOutline = false;
  // 0 or less: a fibre script; 2 parallel tapes, 3 rosette, other positive values density cuts.
  int32_t f_tapeScriptMode = -1;
  float f_tapeWidth = 0.1f;
  float f_tapeEndAngle = 0.09f;  // radians
  float f_tapeEndSeuilFlecheDouglasPeucker = -1;  // negative: no simplification
  float f_tapeMinLength = 0.1f;
  float f_tapeOverlap = 0;
  float f_tapeOffset = 0;
  std::unique_ptr<t_liste_liste_reels> f_tapeDensities;  // one list per density station
  std::unique_ptr<t_liste_reels> f_tapeDensitiesPos;
  std::unique_ptr<t_liste_indice> f_tapeDensitiesMode;
  float f_tapeScarfOverlap = 0;
  float f_tapeScarfOffset = 0;
  int32_t f_tapeScarfMode = 0;  // 0: tape lines are cut at scarf joints
  int32_t f_tapeLayerIndex = 0;
  std::string f_tapeLayerID;
  float f_tapeConnexionThreshold = 0.1f;
  int32_t f_tapeNbPathMax = -1;  // below 1: no limit
  bool f_tapeOptimiseCnx = true;
  int32_t f_tapeKeepPasses = 0;
  bool f_tapeAdjustToZoneOutline = true;
  t_vect4 f_tapeZoneOutlineMargins{0, 0, 0, 0};
  float f_tapeGlobalOutlineMargin = 0;
  float f_tapeRosettePositionSurCourbe = 0.5f;
  int32_t f_tapeRosettePositionSurCourbeMode = 1;  // 0: a length, otherwise a fraction
  float f_tapeRosetteAngleIni = 0;
  float f_tapeRosetteAngleFin = 6.2831855f;
  float f_tapeRosetteRadius = 0.1f;
  float f_tapeRosetteExcentricity = 0;
  float f_tapeRosetteOffset = 0;
  bool f_tapeRosetteAutoAlignOnSailOutline = false;
  bool f_tapeRosetteAutoAdjustDensity = false;
  float f_tapeRosetteRayonFctLongueurLatte = 0;
  float f_tapeRosetteLongueurLatteRef = 0;
  int32_t f_tapeAttachToType = -1;  // 0 a batten, 1 a slide
  int32_t f_tapeAttachToIndex = -1;
  float f_tapeAttachToPos = 0;
  float f_tapeAttachToPos2 = 1;
  float f_tapeDegressionRadius = 0;
  float f_tapeDegressionFactor = 0;
  float f_tapeDegressionRandomNess = 0;
  bool f_tapeLightSkin = false;
  float f_tapeLightSkinFactor1 = 0.39f;
  float f_tapeLightSkinFactor2 = 0.39f;
  std::string f_tapeDebug;  // ";"-separated tape line numbers; not stored
  // Results of the layout, not stored; Reset leaves the five fibre results alone.
  std::string f_Output_FibreIdent;
  int32_t f_Output_FibreNumberPerPass = 0;
  float f_Output_FibreAverageDenier = 0;
  float f_Output_TotalPassLength = 0;
  float f_Output_TotalFibreLength = 0;
  int32_t f_OutputTapeQtyCote0Percent = 0;
  int32_t f_OutputTapeQtyCote100Percent = 0;
  t_vect3 f_OutputTapePtConvergenceCote0Percent{0, 0, 0};
  t_vect3 f_OutputTapePtConvergenceCote100Percent{0, 0, 0};
  bool f_scriptVisible3D = true;     // not stored
  t_vect10 f_tapeMechProperties{};  // not stored

  t_ScriptStringSail();
  virtual ~t_ScriptStringSail();
  t_ScriptStringSail(const t_ScriptStringSail&) = delete;
  t_ScriptStringSail& operator=(const t_ScriptStringSail&) = delete;

  void Reset();

  bool IsTapeScript() const { return f_tapeScriptMode >= 1; }
  // The failed tests' messages joined by CR LF.
  bool IsValid(std::string& pv_erreur) const;

  int32_t GetNbFibreOnHead() const;
  float GetHeadWidth() const;
  float GetPosFibreOnHead(int32_t p_idFibre) const;
  float GetAverageSpaceBetweenFiberOnHead() const;
  // A tape script looks its tape up in the catalogue (none: 0).
  float GetTotalDenier(const t_CatalogueTape* p_CatalogueTapes) const;

  // Publishes the pass count as p_reference + "_PassNumber" and the webbing width as
  // p_reference + "_WebbingWidth", each when its parametric text is set.
  void FillVariableList(const t_VariableTableCollect& p_table, const std::string& p_reference) const;
  void UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc);
  void RenameVariable(const std::string& p_oldName, const std::string& p_newName);

  // The script record of the design stream, its fibre mix last. Reading starts from the
  // script's current values; a failed read leaves it partly read.
  void Lire_Stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;

  TRIMORA_SCRIPT_PROPRIETE(bool, Active)
  TRIMORA_SCRIPT_PROPRIETE(t_RefPointStringSailScript, StartPointA)
  TRIMORA_SCRIPT_PROPRIETE(t_RefPointStringSailScript, StartPointB)
  TRIMORA_SCRIPT_PROPRIETE(t_RefPointStringSailScript, EndPointA)
  TRIMORA_SCRIPT_PROPRIETE(t_RefPointStringSailScript, EndPointB)
  TRIMORA_SCRIPT_LISTE(t_liste_RefCurveStringSailScript, liste_RefCurveStringSailScript)
  TRIMORA_SCRIPT_LISTE(t_liste_vect2, densityCurve)
  TRIMORA_SCRIPT_LISTE(t_liste_polygone_2d, densityCurves)
  TRIMORA_SCRIPT_LISTE(t_liste_reels, densityCurvesPos)
  TRIMORA_SCRIPT_PROPRIETE(bool, MultiDensityCurvesMode)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, NbPassesReel)
  TRIMORA_SCRIPT_TEXTE(VariableNbPassesReel)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, NbPassesRepresentation)
  TRIMORA_SCRIPT_PROPRIETE(TColor, FiberColor)
  TRIMORA_SCRIPT_TEXTE(FiberName)
  TRIMORA_SCRIPT_PROPRIETE(float, FiberDenier)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, FiberId)
  TRIMORA_SCRIPT_PROPRIETE(float, EquivalentModulusLong)
  TRIMORA_SCRIPT_PROPRIETE(float, EquivalentModulusLongTapeFibre1)
  TRIMORA_SCRIPT_PROPRIETE(float, EquivalentModulusLongTapeFibre2)
  TRIMORA_SCRIPT_TEXTE(NatureTapeFibre1)
  TRIMORA_SCRIPT_TEXTE(NatureTapeFibre2)
  TRIMORA_SCRIPT_PROPRIETE(float, ResinWeightRatio)
  TRIMORA_SCRIPT_PROPRIETE(float, MinimumWidth)
  TRIMORA_SCRIPT_PROPRIETE(bool, AllowFibreOutsideOutline)
  const std::string& Identificateur() const { return f_Identificateur; }
  // Cut to its first 255 characters.
  void SetIdentificateur(const std::string& p_valeur);
  TRIMORA_SCRIPT_PROPRIETE(int32_t, Head_NbFibers)
  TRIMORA_SCRIPT_PROPRIETE(bool, Head_FixedSpaceBetweenFibers)
  TRIMORA_SCRIPT_PROPRIETE(float, Head_SpaceBetweenFibers)
  TRIMORA_SCRIPT_PROPRIETE(bool, IncludePathAtBeginningOfGroup)
  TRIMORA_SCRIPT_PROPRIETE(bool, IncludePathAtEndOfGroup)
  TRIMORA_SCRIPT_PROPRIETE(bool, GeodesikFibrePasses)
  TRIMORA_SCRIPT_PROPRIETE(bool, IsConstructionLine)
  TRIMORA_SCRIPT_PROPRIETE(bool, PlotOnPatches)
  TRIMORA_SCRIPT_PROPRIETE(bool, Scrim)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, ScrimMode)
  TRIMORA_SCRIPT_PROPRIETE(bool, UseShapeCurvesLimitedToZoneOutline)
  TRIMORA_SCRIPT_PROPRIETE(bool, OffsetPathOnSailOutline)
  TRIMORA_SCRIPT_PROPRIETE(bool, IsScriptSangles)
  TRIMORA_SCRIPT_TEXTE(SanglesGroupeTissu)
  TRIMORA_SCRIPT_PROPRIETE(bool, SanglesSurCoutures)
  TRIMORA_SCRIPT_PROPRIETE(float, LargeurSangle)
  TRIMORA_SCRIPT_TEXTE(VariableLargeurSangle)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, QteExportSangle)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, ModeOddEven)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, customMode)
  TRIMORA_SCRIPT_LISTE(t_FibreList, FibreList)
  TRIMORA_SCRIPT_PROPRIETE(bool, JellyFish)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, JellyfishAttachToType)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, JellyfishAttachToIndex)
  TRIMORA_SCRIPT_PROPRIETE(float, JellyfishAttachToPos)
  TRIMORA_SCRIPT_PROPRIETE(float, JellyfishDiameter)
  TRIMORA_SCRIPT_PROPRIETE(float, JellyfishDiameter2)
  TRIMORA_SCRIPT_PROPRIETE(float, JellyfishLongueurLatteRef)
  TRIMORA_SCRIPT_PROPRIETE(float, JellyfishAngleIni)
  TRIMORA_SCRIPT_PROPRIETE(float, JellyfishAngleFin)
  TRIMORA_SCRIPT_PROPRIETE(bool, JellyfishAutoAlignOnSailOutline)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, tapeScriptMode)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeWidth)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeEndAngle)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeEndSeuilFlecheDouglasPeucker)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeMinLength)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeOverlap)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeOffset)
  TRIMORA_SCRIPT_LISTE(t_liste_liste_reels, tapeDensities)
  TRIMORA_SCRIPT_LISTE(t_liste_reels, tapeDensitiesPos)
  TRIMORA_SCRIPT_LISTE(t_liste_indice, tapeDensitiesMode)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeScarfOverlap)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeScarfOffset)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, tapeScarfMode)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, tapeLayerIndex)
  TRIMORA_SCRIPT_TEXTE(tapeLayerID)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeConnexionThreshold)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, tapeNbPathMax)
  TRIMORA_SCRIPT_PROPRIETE(bool, tapeOptimiseCnx)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, tapeKeepPasses)
  TRIMORA_SCRIPT_PROPRIETE(bool, tapeAdjustToZoneOutline)
  TRIMORA_SCRIPT_PROPRIETE(t_vect4, tapeZoneOutlineMargins)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeGlobalOutlineMargin)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeRosettePositionSurCourbe)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, tapeRosettePositionSurCourbeMode)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeRosetteAngleIni)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeRosetteAngleFin)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeRosetteRadius)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeRosetteExcentricity)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeRosetteOffset)
  TRIMORA_SCRIPT_PROPRIETE(bool, tapeRosetteAutoAlignOnSailOutline)
  TRIMORA_SCRIPT_PROPRIETE(bool, tapeRosetteAutoAdjustDensity)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeRosetteRayonFctLongueurLatte)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeRosetteLongueurLatteRef)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, tapeAttachToType)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, tapeAttachToIndex)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeAttachToPos)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeAttachToPos2)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeDegressionRadius)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeDegressionFactor)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeDegressionRandomNess)
  TRIMORA_SCRIPT_PROPRIETE(bool, tapeLightSkin)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeLightSkinFactor1)
  TRIMORA_SCRIPT_PROPRIETE(float, tapeLightSkinFactor2)
  TRIMORA_SCRIPT_TEXTE(tapeDebug)
  TRIMORA_SCRIPT_TEXTE(Output_FibreIdent)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, Output_FibreNumberPerPass)
  TRIMORA_SCRIPT_PROPRIETE(float, Output_FibreAverageDenier)
  TRIMORA_SCRIPT_PROPRIETE(float, Output_TotalPassLength)
  TRIMORA_SCRIPT_PROPRIETE(float, Output_TotalFibreLength)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, OutputTapeQtyCote0Percent)
  TRIMORA_SCRIPT_PROPRIETE(int32_t, OutputTapeQtyCote100Percent)
  TRIMORA_SCRIPT_PROPRIETE(t_vect3, OutputTapePtConvergenceCote0Percent)
  TRIMORA_SCRIPT_PROPRIETE(t_vect3, OutputTapePtConvergenceCote100Percent)
  TRIMORA_SCRIPT_PROPRIETE(bool, scriptVisible3D)
  TRIMORA_SCRIPT_PROPRIETE(t_vect10, tapeMechProperties)
};

#undef TRIMORA_SCRIPT_PROPRIETE
#undef TRIMORA_SCRIPT_TEXTE
#undef TRIMORA_SCRIPT_LISTE

class t_liste_ScriptStringSail : public t_listeCoquille<t_ScriptStringSail> {
public:
  t_ScriptStringSail* get_ScriptStringSail(int32_t p_indice) const { return get(p_indice); }
  void SupprimerScript(int32_t p_indice) { remove(p_indice); }
  // At least one script has f_customMode 1.
  bool CustomMode() const;
  // The count then the scripts. A failed read keeps the scripts read before it.
  void Lire_Stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};
