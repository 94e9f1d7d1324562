#pragma once
// What the measurement rules keep between lookups and between actions: the index of the
// markings' names and of the curves associated with each point, and the searches of the
// actions made once per sail state. Private to the rules library.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/ke_decla.h"
#include "rules/UnitGaugeParameters.h"

class t_VoileSk;

// Follows the two marking lists: a replace or a clear of a list (its Remplacements count)
// makes it start again, appended records are taken as they come. Names are the records'
// own and never change in place; associated point names do (copies of a curve share its
// list), so that part is trusted only within one evaluation of the actions, where every
// addition goes through associerPoint.
struct t_gaugeParameters::t_indexMarkages {
  static constexpr uint64_t kJamais = std::numeric_limits<uint64_t>::max();
  uint64_t remplacementsPoints = kJamais, remplacementsCourbes = kJamais;
  int32_t nbPoints = 0, nbCourbes = 0;
  std::unordered_map<std::string, int32_t> points;                // exact name -> first index
  // Exact name -> first and last curve of that name; each curve's next of the same name (-1).
  std::unordered_map<std::string, std::pair<int32_t, int32_t>> courbes;
  std::vector<int32_t> homonymeSuivant;
  std::unordered_map<std::string, int32_t> courbesSansCasse;      // lower-case name -> first index
  // Point name -> the curves listing it among their associated points, and those of them
  // whose name finds a curve on the mould with a polyline (what a geodesic between two
  // points may follow; appending never changes what a name finds first); and the curves
  // holding each associated list. Indices increase along each vector.
  bool associes = false;
  int32_t nbCourbesAssociees = 0;
  std::vector<bool> suivables;
  std::unordered_map<std::string, std::vector<int32_t>> courbesDuPoint;
  std::unordered_map<std::string, std::vector<int32_t>> courbesSuivablesDuPoint;
  std::unordered_map<const TStringList*, std::vector<int32_t>> porteurs;
};

// The searches of the actions that read only the sail and the geometry of their inputs,
// by the bytes of those inputs. Forgotten whenever the sail is attached or changes. The
// polylines found are shared by the records of identical actions, as a record's copies
// share its polyline: records are never changed in place.
struct t_gaugeParameters::t_memoRecherches {
  const t_VoileSk* voile = nullptr;
  uint64_t stamp = 0;  // the sail's change stamp
  const t_plan_de_coupe* plan = nullptr;

  // Kind 0, by the two points: the geodesic (nil: none) and its off-sail tests, the last
  // one made when first asked (-1: not yet).
  struct t_geodesique {
    std::shared_ptr<t_polygone_3d> geo;
    bool horsDebut = false, horsFin = false;
    int8_t peutSortir = -1;
  };
  std::unordered_map<std::string, t_geodesique> geodesiques;
  // Kind 2, by the point, the curve and the accuracy.
  struct t_versCourbe {
    std::shared_ptr<t_polygone_3d> geo;
    int32_t indice = 0;
    bool horsDebut = false;
  };
  std::unordered_map<std::string, t_versCourbe> versCourbes;
  // Kind 6, by the reference point, the curve and the distance: the distance along it.
  std::unordered_map<std::string, float> distances;
  // Kind 7, by the two curves.
  struct t_plusLongue {
    t_vect3 A{}, B{};
    std::shared_ptr<t_polygone_3d> geo;
  };
  std::unordered_map<std::string, t_plusLongue> plusLongues;
  // Kind 8 developed, by the four points and whether the first points are one.
  std::unordered_map<std::string, double> angles;
  // Kind 9, by the two curves.
  struct t_croisement {
    t_vect3 point{}, C1{}, C2{};
    bool trouve = false;
  };
  std::unordered_map<std::string, t_croisement> croisements;
};
