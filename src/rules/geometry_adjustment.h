#pragma once
// The engine of the geometry adjustment: it moves a sail's corner points (and, later, its
// outline coefficients) until chosen measurement-rule values reach their targets. The
// adjustment window owns one and drives it; automatic callers use it without a window.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_decla.h"
#include "rules/mrules_adjustment.h"
#include "sail/shape/triangle_voile.h"

class t_VoileSk;
class t_gaugeParameters;

class t_geometryAdjustment {
public:
  // A measured value meets its target within kTolerance (internal unit: metres, radians);
  // "almost" is within ten times that.
  static constexpr float kTolerance = 0.001f;
  static constexpr float kAlmostFactor = 10.0f;
  // The first step of a corner turn: 5 degrees.
  static constexpr float kTurnStep = 0.08726646f;
  // The symmetric rebuild brackets its length by half-metre steps.
  static constexpr float kSymmetricStep = 0.5f;
  static constexpr int32_t kMaxIterationsCorner = 1000;

  enum t_typeDicho : int32_t { DICHO_TOURNER = 0, DICHO_SYMETRIQUE = 1, DICHO_GLISSER = 2 };

  // ---- Set by the owner
  t_gaugeParameters* f_GaugeParameters = nullptr;
  t_VoileSk* f_voileSk = nullptr;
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
  t_triangle f_previousTriangle{};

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

  // ---- The passes
  // Runs the working list on the sail, pass after pass, and leaves the result in
  // f_resAjustement. Corner-point and support adjustments only: a curve-coefficient
  // adjustment fails.
  int32_t GoUpdateSail();
  // Puts back the corner triangle the last successful run started from.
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

  // The target's current value through a fresh rule object holding only its actions.
  bool MesurerCible(const std::string& p_nom, float& pv_valeur, t_TypeMesure& pv_type);
  // "Loop n: name = value unit".
  std::string TexteProgression(const std::string& p_nom, float p_valeur, t_TypeMesure p_type) const;
  void ShowStatus(const std::string& p_texte);

  // The frame, initial angles, normals and length of a turn or slide of p_ajustement,
  // taken from p_triangle.
  void PrepareCornerSearch(const t_MRulesAjustement& p_ajustement, const t_triangle& p_triangle);
};
