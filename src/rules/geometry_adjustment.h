#pragma once
// The engine of the geometry adjustment: it moves a sail's corner points and changes the
// coefficients of its outline and profile curves until chosen measurement-rule values reach
// their targets. The adjustment window owns one and drives it; automatic callers (the
// measurement-sheet adjuster, the report) use it without a window.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_decla.h"
#include "rules/mrules_adjustment.h"
#include "sail/shape/triangle_voile.h"

class TMemoryStream;
class TStringList;
class t_VoileSk;
class t_bateau;
class t_courbe_cubik;
class t_gaugeParameters;
class t_skeleton;
struct t_sailEdgesMeasurements;

// The camber, its position and the two shape coefficients of one cubic curve.
struct t_coefCubikAjustable {
  float Va = 0;
  float Po = 0;
  float C1 = 0;
  float C2 = 0;
};

// The roach and twist curves of foot, luff, leech and head, then one entry per control
// section in section order.
struct t_coefsCubikAjustableVoile {
  t_coefCubikAjustable CoefBordureRond, CoefBordureDevers, CoefGuindantRond, CoefGuindantDevers, CoefChuteRond,
      CoefChuteDevers, CoefCorneRond, CoefCorneDevers;
  std::vector<t_coefCubikAjustable> CoefsProfiles;
};

// The edge measurements the automatic entry points measure on a sail.
struct t_mesuresAretesVoile {
  float guindant = 0, chute = 0, bordure = 0, tetiere = 0, angleTetiere = 0, twistTetiere = 0, largeur = 0;
  float pointeEcoute = 0;  // clew to throat, gaff sails
};

class t_geometryAdjustment {
public:
  t_geometryAdjustment();
  virtual ~t_geometryAdjustment();
  t_geometryAdjustment(const t_geometryAdjustment&) = delete;
  t_geometryAdjustment& operator=(const t_geometryAdjustment&) = delete;

  // A measured value meets its target within kTolerance (internal unit: metres, radians);
  // "almost" is within ten times that.
  static constexpr float kTolerance = 0.001f;
  static constexpr float kAlmostFactor = 10.0f;
  // The first step of a corner turn: 5 degrees.
  static constexpr float kTurnStep = 0.08726646f;
  // The symmetric rebuild brackets its length by half-metre steps.
  static constexpr float kSymmetricStep = 0.5f;
  static constexpr int32_t kMaxIterationsCorner = 1000;
  // The coefficient search: stepping then halving, each phase with its own limit.
  static constexpr int32_t kMaxIterationsPas = 40;
  static constexpr int32_t kMaxIterationsDicho = 20;
  // The pass limit of the automatic entry points.
  static constexpr int32_t kNbBouclesAuto = 7;

  enum t_typeDicho : int32_t { DICHO_TOURNER = 0, DICHO_SYMETRIQUE = 1, DICHO_GLISSER = 2 };

  // ---- Set by the owner
  t_gaugeParameters* f_GaugeParameters = nullptr;
  t_VoileSk* f_voileSk = nullptr;
  t_bateau* f_Bateau = nullptr;
  // After the sail was detached from a boat geometry.
  std::function<void()> f_OnAdapteInterfaceSailSelected;
  // After a run asked for a refresh.
  std::function<void()> f_OnRefreshInterface;
  // The window refreshes itself from the sail and its rules (automatic entry points).
  std::function<void()> f_OnMAJFormMRulesAjustement;
  // The working list or the pass limit changed outside the window's controls.
  std::function<void()> f_OnListeModifiee;
  // 1 asks the running search to stop.
  int32_t f_sortieBoucle = 0;
  bool f_modeAuto = false;
  // Called after each measurement of a search when set (the window lets messages run).
  std::function<void()> f_OnProcessMessages;
  std::function<void(const std::string&)> f_OnShowStatus;
  // Replaces measuring through the rules when set: false when the value cannot be had.
  std::function<bool(const std::string& p_nom, float& pv_valeur, t_TypeMesure& pv_type)> f_OnMesurer;

  // ---- The run
  t_MRulesAjustementList f_MRulesAjustementList;  // the working list
  int32_t f_nbBouclesMax = 1;                      // the pass limit ("Max loops number:")
  int32_t f_resAjustement = 0;                     // 0 failed, 1 solved, 2 almost solved
  bool f_enCours = false;                          // a run is going: a second one returns at once
  bool f_useCustomMRulesAdjustements = false;      // the working list is the sail's custom one
  t_triangle f_previousTriangle{};
  t_coefsCubikAjustableVoile f_previousCoefAjustableCubikVoile;
  // The sail as it was before the automatic callers changed it, its plans reloaded from it.
  std::unique_ptr<TMemoryStream> f_LayoutsMemoryStream;

  // ---- State of one corner-point search
  t_MRulesAjustement f_MRulesAjustementPourDicho;
  int32_t f_typeDicho = DICHO_TOURNER;
  t_vect3 f_normaleAmureDrisseEcoutePourDicho{};
  t_vect3 f_UAmureDrisseEcoutePourDicho{};
  t_vect3 f_VAmureDrisseEcoutePourDicho{};
  float f_angleTriangu1IniPourDicho = 0;
  float f_angleTriangu2IniPourDicho = 0;
  t_vect3 f_normaleTriangu1IniPourDicho{};
  t_vect3 f_normaleTriangu2IniPourDicho{};
  float f_longueurIniPourDicho = 0;
  int32_t f_idLoopPourDicho = 0;
  // The corner triangle worked on when there is no sail (tests and previews).
  t_triangle f_triangleSansVoile{};

  // ---- Triangle helpers
  static float EdgeLengthOfTriangle(const t_triangle& p_triangle, const std::string& p_arete);
  static void CornerNormalOfTriangle(const t_triangle& p_triangle, const std::string& p_coin, t_vect3& pv_normale);
  // In the initial sail plane of the search (its U and V axes).
  float CornerAngleOfTriangle(const t_triangle& p_triangle, const std::string& p_coin,
                              const std::string& p_arete) const;
  static void MoveTriangleToTack(const t_triangle& p_triangle, t_triangle& pv_triangle);
  // A luff shorter than half the spread of the head gives a flat triangle.
  static void BuildSymmetricTriangle(t_triangle& pv_triangle, float p_tete, float p_guindant, float p_bordure);
  void ApplyTriangleToSail(t_VoileSk* p_voile, const t_triangle& p_triangle, t_gaugeParameters* p_regles);
  // The sail's corner triangle, or f_triangleSansVoile without a sail.
  t_triangle TriangleCourant() const;

  // ---- Moves
  void TurnPointAboutPivot(t_vect3 p_pivot, t_vect3 p_reference, t_vect3& pv_point, bool p_projeter, float p_a,
                           float p_b, const t_vect3& p_mobile, const t_vect3& p_axe) const;
  void TurnMovingCorners(const t_triangle& p_triangle, t_triangle& pv_triangle, float p_x) const;
  void SlideMovingCorner(const t_triangle& p_triangle, t_triangle& pv_triangle, float p_x) const;

  // ---- Cubic coefficients
  static void CaptureCubicCoefficients(t_coefCubikAjustable& pv_coef, const t_courbe_cubik& p_courbe);
  static void ApplyCubicCoefficients(t_courbe_cubik& p_courbe, const t_coefCubikAjustable& p_coef);
  // Outline curves that are cubic curves, and the profiles when their count matches.
  static void RestoreCubicCoefficients(t_skeleton& p_skeleton, const t_coefsCubikAjustableVoile& p_coefs);
  static t_coefsCubikAjustableVoile CaptureSailCoefficients(const t_skeleton& p_skeleton);

  // ---- The sail around a run
  void TakeSailSnapshot(t_VoileSk* p_voile);
  void FreeSailSnapshot();
  // The working list to or from the sail's custom list (p_custom) or its default one.
  void StoreAdjustmentsInSail(bool p_custom);
  void LoadAdjustmentsFromSail(bool p_custom);
  // Detaches the current sail from its boat geometry before corner points move.
  void PrepareSailIfAlreadyAssociatedToAGeometry();
  // The skeleton triangle replaced by that of a chord geometry fitted to it.
  static void NormalizeTriangleByChords(t_VoileSk* p_voile);

  // ---- The passes
  // Runs the working list on the sail, pass after pass, and leaves the result in
  // f_resAjustement. Virtual for the automatic entry points' tests.
  virtual int32_t GoUpdateSail(bool p_refreshInterface = false, bool p_customMRulesAdjustements = false);
  // Puts back the corner triangle and coefficients the last successful run started from.
  void RestorePreviousParameters();
  bool f_previousOk = false;  // a successful run left f_previousTriangle
  // 0 failed, 1 solved, 2 almost solved.
  int32_t SolveMRulesAjustement(int32_t p_passe, int32_t p_indice, float p_tolerance, int32_t& pv_changements,
                                const t_MRulesAjustement& p_ajustement, bool p_symetrique);

  // ---- Searches
  // The value of the adjusted measurement once the move of the current search is made with x.
  float EvaluateGeometryParameter(float p_x);
  // Only "GeometryHeadTwist" does anything; always true.
  bool ApplySupportParameter(t_gaugeParameters* p_regles, float p_valeurCible, const std::string& p_nomCible);
  // The corner-point branch: 0 failed, 1 solved, 2 almost solved.
  int32_t SolveCornerPoints(const t_MRulesAjustement& p_ajustement, float p_tolerance, int32_t& pv_changements,
                            bool p_symetrique);
  // The curve-coefficient branch, same results.
  int32_t SolveCurveCoefficient(const t_MRulesAjustement& p_ajustement, float p_tolerance, int32_t& pv_changements,
                                bool p_symetrique);
  // Counted by phase: iterations of the stepping and of the halving phase of the last
  // coefficient search.
  int32_t f_iterationsPas = 0, f_iterationsDicho = 0;

  // The target's current value through a fresh rule object holding only its actions.
  bool MesurerCible(const std::string& p_nom, float& pv_valeur, t_TypeMesure& pv_type);
  // "Loop n: name = value unit".
  std::string TexteProgression(const std::string& p_nom, float p_valeur, t_TypeMesure p_type) const;
  float f_meilleurEcartMontre = -1;  // the best difference shown by the running search
  void ShowStatus(const std::string& p_texte);

  // The frame, initial angles, normals and length of a turn or slide of p_ajustement,
  // taken from p_triangle.
  void PrepareCornerSearch(const t_MRulesAjustement& p_ajustement, const t_triangle& p_triangle);

  // ---- Automatic adjustment to edge lengths (edge_adjustment.cpp)
  // Lengths in metres, angles in radians. 0 failed, 1 solved, 2 already met.
  int32_t SimpleGeometryAdjustement(t_VoileSk* p_VoileSk, t_gaugeParameters* p_GaugeParameters, bool p_LuffGeo,
                                    bool p_HeadGeo, int32_t p_FootMode, int32_t p_LeechMode, float p_luff,
                                    float p_leech, float p_foot, float p_head, float p_headAngle, float p_headTwist,
                                    int32_t p_widthAdjustementMode, float p_widthTarget, bool p_Mesures_iLt,
                                    bool p_refreshInterface);
  int32_t GaffSailGeometryAdjustement(t_VoileSk* p_VoileSk, t_gaugeParameters* p_GaugeParameters, bool p_LuffGeo,
                                      bool p_FootGeo, bool p_HeadGeo, bool p_LeechGeo, float p_luff, float p_foot,
                                      float p_clewThroat, float p_head, float p_leech, float p_headTwist,
                                      bool p_refreshInterface);
  // Empty the rules, add the edge measurements, attach the sail; nothing without a sail.
  static void BuildSailEdgeMeasurementRules(t_VoileSk* p_voile, t_gaugeParameters* p_regles, bool p_luffGeo,
                                            bool p_iLt, int32_t p_widthMode, int32_t p_leechMode,
                                            int32_t p_footMode, bool p_headGeo);
  static void BuildGaffSailMeasurementRules(t_VoileSk* p_voile, t_gaugeParameters* p_regles, bool p_luffGeo,
                                            bool p_leechGeo, bool p_headGeo, bool p_footGeo);
  static t_mesuresAretesVoile GetSailEdgeMeasurements(t_VoileSk* p_voile, t_gaugeParameters* p_regles,
                                                      bool p_luffGeo, bool p_iLt, int32_t p_widthMode,
                                                      int32_t p_leechMode, int32_t p_footMode, bool p_headGeo);
  static t_mesuresAretesVoile GetGaffSailEdgeMeasurements(t_VoileSk* p_voile, t_gaugeParameters* p_regles,
                                                          bool p_luffGeo, bool p_leechGeo, bool p_headGeo,
                                                          bool p_footGeo);
  // The chords the direct placement of a simple sail gives the chord geometry: head and
  // foot (inside the luff tape with iLt), the leech chord (clew to head-fwd) and the foot
  // chord; not feasible when a square root has no real value or a length is out of range.
  struct t_cordesCibles {
    float tete = 0, bordure = 0, cordeChute = 0, cordeBordure = 0;
    bool faisable = true;
  };
  static t_cordesCibles CordesCibles(bool p_symetrique, bool p_iLt, float p_decalageLuffTape, int32_t p_leechMode,
                                     int32_t p_footMode, float p_luff, float p_leech, float p_foot, float p_head);
  // The direct placement of a gaff sail: tack, clew, the throat by Heron's formula, the peak
  // turned about the clew, then placed by the head twist. pv_picAvantTwist gets the peak
  // before the twist placement. False when the lengths make no triangle.
  static bool PlaceGaffTriangle(float p_luff, float p_foot, float p_clewThroat, float p_head, float p_leech,
                                float p_headTwist, t_triangle& pv_triangle, t_vect3* pv_picAvantTwist);
  // The report lines of the sail's edges; nothing without a sail.
  static void FillSailEdgeLengthsTexts(t_VoileSk* p_voile, TStringList& p_liste);

private:
  // The common start of both entry points: the sail and the rules kept; the sail's skeleton,
  // nil without a sail or rules.
  t_skeleton* CommencerAjustementAuto(t_VoileSk* p_voile, t_gaugeParameters* p_regles);
  // Automatic mode on and announced, with an empty list.
  void OuvrirModeAuto();
  // Before the corners move: the sail's snapshot, the loop count of a run, the list announced
  // and the sail prepared.
  void PreparerBoucleAuto(t_VoileSk* p_voile);
  // The corners set to the triangle and the sail updated; the adjustment's result.
  int32_t PoserTriangleAuto(t_VoileSk* p_voile, t_skeleton& p_sk, const t_triangle& p_triangle, bool p_refresh);
  // The common ending of both entry points: record stored, automatic mode off, loop count
  // restored, list emptied.
  int32_t TerminerAjustementAuto(t_VoileSk* p_voile, const t_sailEdgesMeasurements& p_record, int32_t p_nbBoucles,
                                 int32_t p_resultat);
};
