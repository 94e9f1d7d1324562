#pragma once
// The panel width the cutting-script layout measures, and the width iteration that one
// width-driven seam goes through before it is kept.

#include <cstdint>
#include <functional>

class t_arbre_zones;
class t_reference_decoupe;

// The width of panel p_panneau (mode 0, no debug file); it may raise. Every width the
// layout measures goes through here.
float Script_LargeurPanneau(t_arbre_zones& p_zone, int32_t p_panneau, t_reference_decoupe* p_reference);

// Replaces the measure (tests, benchmarks); an empty hook measures by flattening again.
// Returns the hook it replaces.
using ScriptPanelWidthHook = std::function<float(t_arbre_zones&, int32_t, t_reference_decoupe*)>;
ScriptPanelWidthHook SetScriptPanelWidthHook(ScriptPanelWidthHook p_hook);

// A trial seam added or removed invalidates its zone's panels and that seam only: the
// other seams' polylines do not depend on it. True forces every seam of the zone to be
// redone at each trial, as a reference for tests; returns the previous setting.
bool SetScriptFullTrialInvalidation(bool p_complete);

// The bracket-and-secant correction of one width-driven seam: the correction c moves
// between a narrow side (lower bracket e, wl) and a wide side (upper bracket f, wh).
struct ScriptWidthIteration {
  // Width tolerance: a panel is kept at or below its target and within this of it.
  static constexpr float kToleranceLargeur = 0.001f;
  // Bracket widths closer than this stop the secant.
  static constexpr float kToleranceFourchette = 1e-8f;
  // Secant steps only before this iteration.
  static constexpr int32_t kIterationSecanteMax = 15;
  static constexpr int32_t kIterationsMax = 30;

  int32_t o = 0;
  float c = 0;
  bool basPose = false, basMesure = false;
  float e = 0, wl = 0;
  bool hautPose = false, hautMesure = false;
  float f = 0, wh = 0;
  float u = 1e8f, t = 1e8f;
  bool meilleurPose = false, utiliserMeilleur = false;
  float meilleurC = 0, meilleurW = 0;
  bool D = false, F = false;  // custom blocks: last panel, range test
  bool coutureNecessaire = true;
  bool largeurRestanteConnue = false;

  // A seam was laid and its panel measures W against the target T; true when kept.
  // p_premiereCoutureCrossCut: a cross-cut block laying the zone's first seam.
  bool AvecCouture(float p_W, float p_T, bool p_premiereCoutureCrossCut);
  // The seam just tried was removed; false when the step ends without a seam.
  bool ApresRetrait();
  // No seam was found on a separation-by-width block after the first iteration; false
  // when the step ends.
  bool SansCoutureSuite(float p_T);
  // The secant or the middle of the brackets, and the new span.
  void PasSecante(float p_T);
};
